#pragma once

#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"

#include "KinweaveCore/FamilySearch/FamilySearchRecords.h"

#include <QPointer>
#include <QUrl>

class AquaSelectionTableView;
class BaseFloatingWidget;
class FamilySearchCoordinator;
class InlineHelpWidgetButton;
class Person;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class WebPageView;

// The record hints of one linked person: the list, the selected record's page on the service's web
// site, its status, and the record as a local source (new, or attached to chosen ones) or as a
// source on the service (in the user's browser). A page that is no record page opens in the user's
// browser, and so does a link that asks for a new window. A record picture the page answers with
// opens the picture sheet, which keeps it with the person's sources.
class FamilySearchShowRecordsSheet : public BaseFamilySearchSheet
{
    Q_OBJECT
public:
    FamilySearchShowRecordsSheet(
        FamilySearchCoordinator *coordinator, const QString &personFamilySearchID, Person *person);
    ~FamilySearchShowRecordsSheet() override;

    using BaseFamilySearchSheet::openAsSheetModalForWindow;
    Q_INVOKABLE void openAsSheetModalForWindow(QWidget *window);

    FamilySearchShowRecordsController *controller() const { return m_controller; }
    AquaSelectionTableView *tableView() const { return m_tableView; }
    QWidget *tablesContentView() const { return m_tablesContentView; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }
    QLabel *refusalLabel() const { return m_refusalLabel; }
    QLineEdit *urlTextField() const { return m_urlTextField; }
    WebPageView *webView() const { return m_webView; }
    QProgressBar *webViewProgressIndicator() const { return m_webViewProgressIndicator; }
    QPushButton *webViewBackButton() const { return m_webViewBackButton; }
    QPushButton *webViewForwardButton() const { return m_webViewForwardButton; }
    QPushButton *openInBrowserButton() const { return m_openInBrowserButton; }
    QComboBox *changeStatusPopupButton() const { return m_changeStatusPopupButton; }
    QPushButton *addLocalSourcePopupButton() const { return m_addLocalSourcePopupButton; }
    QPushButton *attachAsSourceOnFamilySearchButton() const { return m_attachAsSourceOnFamilySearchButton; }
    BaseFloatingWidget *currentSourceSelectionWidget() const { return m_sourceSelectionWidget; }

    // The record selected in the list (the last one), or none.
    const FamilySearchRecordResult *selectedRecord() const;

    void openInBrowser();
    void attachAsSourceOnFamilySearch();
    // The local-source pop-up's items: 0 a new source from the record, 1 attach to chosen sources.
    void addLocalSource(int tag);
    // A navigation of the page: false keeps the page where it is (the browser shows it instead).
    bool pageWantsToNavigate(const QUrl &url);
    void pageWantsNewWindow(const QUrl &url);

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(800, 400); }
    void nibDidLoad() override;
    void sheetWillAppear() override;
    void sheetDidAppear() override;
    void sheetWillClose() override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void controllerStateDidChange(int state);
    void reloadList();
    void selectionDidChange();
    void webProgressDidChange(int percent);
    void pageDidFinishLoading();
    void openImageSheet(const QUrl &url);
    void statusChosen();
    void stopController();
    static void openInUsersBrowser(const QUrl &url);

    QPointer<FamilySearchShowRecordsController> m_controller;
    QPointer<QWidget> m_tablesContentView;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QLabel> m_refusalLabel;
    QPointer<AquaSelectionTableView> m_tableView;
    QPointer<QStandardItemModel> m_model;
    QPointer<QLineEdit> m_urlTextField;
    QPointer<QWidget> m_webContainer;
    QPointer<WebPageView> m_webView;
    QPointer<QProgressBar> m_webViewProgressIndicator;
    QPointer<QPushButton> m_webViewBackButton;
    QPointer<QPushButton> m_webViewForwardButton;
    QPointer<QPushButton> m_openInBrowserButton;
    QPointer<QComboBox> m_changeStatusPopupButton;
    QPointer<QPushButton> m_addLocalSourcePopupButton;
    QPointer<QPushButton> m_attachAsSourceOnFamilySearchButton;
    QPointer<InlineHelpWidgetButton> m_helpButton;
    QPointer<BaseFloatingWidget> m_sourceSelectionWidget;
    // The record whose page was asked for: a picture the page answers with belongs to it.
    QString m_shownRecordID;
    bool m_selectingStatus = false;
    // The first page of a record starts a fresh history once it has loaded.
    bool m_startFreshHistory = false;
    QUrl m_freshHistoryURL;
    QUrl m_pageBeforeFreshHistory;
};
