#pragma once

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ProgressSpinner.h"
#include "app/FunctionPanes/Edit/WebSearch/WebPageView.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include <QLabel>
#include <QLineEdit>

#include <QPointer>
#include <QUrl>

class Person;
class QMenu;

// The result page of the web search, with back, forward, the address and the loading wheel above it.
// Text selected on the page goes into the person chosen in the list through the page's context menu
// (names, dates reformatted when they read as a date, places, a new note), each one undo step; a
// read-only database offers none. Every load keeps its address in the description as "lastUsedURL";
// coming back to the pane loads that address again as a plain request.
class WebSearchPane_WebView : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit WebSearchPane_WebView(FunctionPaneContainerView *functionPaneContainerView);
    ~WebSearchPane_WebView() override;

    // A plain request, or a form post of body.
    void loadURL(const QUrl &url, const QByteArray &body = {}, bool post = false);
    // The address field's action: an address without scheme gets "https://".
    void addressTextFieldChanged();
    Person *currentlySelectedPerson() const;
    // Fills the page's context menu for the selected text.
    void fillContextMenu(QMenu *menu, const QString &selectedText);
    // Writes value into the person under key ("firstName" … "deathPlace"), or as a new note for "note".
    void writeBack(const QString &key, const QString &value);
    bool printPage();

    WebPageView *webView() const { return m_webView; }
    ButtonBar *webButtonBar() const { return m_webButtonBar; }
    ButtonBarButton *backButton() const { return m_backButton; }
    ButtonBarButton *forwardButton() const { return m_forwardButton; }
    QLineEdit *addressTextField() const { return m_addressTextField; }
    ProgressSpinner *progressIndicator() const { return m_progressIndicator; }

    bool manuallyCreateContentView() override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void subViewWillBeRemoved() override;
    void teardown() override;
    QString subViewDisplayName() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateBackForward();
    void fitAddressField();
    void layOutWebBar();

    QPointer<WebPageView> m_webView;
    QPointer<QLabel> m_unavailableLabel;
    QPointer<ButtonBar> m_webButtonBar;
    QPointer<ButtonBarButton> m_backButton;
    QPointer<ButtonBarButton> m_forwardButton;
    QPointer<ProgressSpinner> m_progressIndicator;
    QPointer<QLineEdit> m_addressTextField;
};
