#pragma once

#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"

#include "KinweaveCore/FamilySearch/FamilySearchOrdinances.h"

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>

class FamilySearchCoordinator;

// The service's ordinance policy, which the user accepts (or declines) before a reservation is
// made. The text is the service's HTML, shown without scripts; a link opens in the user's browser
// (http and https only) and never in the sheet.
class FamilySearchOrdinancesPolicySheet : public BaseFamilySearchSheet
{
    Q_OBJECT
public:
    FamilySearchOrdinancesPolicySheet(FamilySearchCoordinator *coordinator, int policyType);
    ~FamilySearchOrdinancesPolicySheet() override;

    bool hasBeenAccepted() const { return m_hasBeenAccepted; }
    FamilySearchOrdinancesPolicyController *policyController() const { return m_policyController; }
    QTextBrowser *webView() const { return m_webView; }
    QPushButton *acceptButton() const { return m_acceptButton; }
    QPushButton *declineButton() const { return m_declineButton; }
    QWidget *outerContentView() const { return m_outerContentView; }

    void accept();
    // A clicked link of the policy: the browser shows it, the sheet does not follow it.
    static bool openLinkInBrowser(const QUrl &url);

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    void sheetWillAppear() override;
    void sheetDidAppear() override;
    void sheetWillClose() override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void policyStateDidChange(int state);
    void stopController();

    QPointer<FamilySearchOrdinancesPolicyController> m_policyController;
    bool m_hasBeenAccepted = false;
    QPointer<QWidget> m_outerContentView;
    QPointer<QTextBrowser> m_webView;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QPushButton> m_acceptButton;
    QPointer<QPushButton> m_declineButton;
};
