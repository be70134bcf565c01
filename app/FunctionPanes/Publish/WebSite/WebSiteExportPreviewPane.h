#pragma once

#include "app/Controls/AquaSelectionTableView.h"
#include "app/Controls/BaseFloatingWidgetDelegate.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarTextWithSubtitle.h"
#include "app/Controls/DropTargetImageView.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPaneTableViewController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPropertiesViewController.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/ProgressWindow.h"

#include "platform/DiscBurnService.h"

#include "KinweaveCore/WebSite/WebSiteExportControllerDelegateProtocol.h"

#include <QCheckBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStackedWidget>
#include <QTextEdit>
#include <QUrl>

#include <optional>

#include <memory>

class BaseFloatingWidget;
class DiscBurnService;
class Message;
class Person;
class WebSiteExportController;
class WebSiteExportPaneTableViewController;
class WebSiteExportPreviewPaneThemesListObject;

namespace WebSiteExportPreviewPaneKeys {
inline constexpr char PaneName[] = "WebSiteExportPreviewPane";
inline constexpr char UploadTreeKey[] = "KWV_UPLOAD_WEBSITE_DICTIONARY_KEY";
// The settings, each under the database identifier, an underscore and the key.
inline constexpr char Theme[] = "Theme";
inline constexpr char WebSiteTitle[] = "WebSiteTitle";
inline constexpr char StartPersonObjectIDString[] = "StartPersonObjectIDString";
inline constexpr char EmblemImageData[] = "EmblemImageData";
inline constexpr char LanguagesToExportDictionaries[] = "LanguagesToExportDictionaries";
inline constexpr char PersonPageSubsectionDictionaries[] = "PersonPageSubsectionDictionaries";
inline constexpr char FamilyPageSubsectionDictionaries[] = "FamilyPageSubsectionDictionaries";
inline constexpr char StatisticsPageContentsDictionaries[] = "StatisticsPageContentsDictionaries";
inline constexpr char Comment[] = "Comment";
inline constexpr char ContactInformationName[] = "ContactInformationName";
inline constexpr char ContactInformationAddress[] = "ContactInformationAddress";
inline constexpr char ContactInformationCity[] = "ContactInformationCity";
inline constexpr char ContactInformationEMail[] = "ContactInformationEMail";
inline constexpr char ContactInformationPhoneNumber[] = "ContactInformationPhoneNumber";
inline constexpr char HideLivingPersonDetails[] = "HideLivingPersonDetails";
inline constexpr char HideInformationsMarkedAsPrivate[] = "HideInformationsMarkedAsPrivate";
} // namespace WebSiteExportPreviewPaneKeys

// Publish ▸ Website Export: the family web site of the database, designed in the popovers of the
// bottom bar and shown live in a preview. Every change writes the site again into the preview
// folder (the system's temporary folder, the database identifier, "Kinweave") and reloads the page
// on screen. The preview shows the files of that folder only: web links, other files and new
// windows are refused with a message once per run, later with a beep.
//
// Each database keeps its own settings: every key begins with the database identifier.
class WebSiteExportPreviewPane : public BaseFunctionPaneController,
                                 public WebSiteExportControllerDelegateProtocol,
                                 public BaseFloatingWidgetDelegate,
                                 public DropTargetImageViewDelegate
{
    Q_OBJECT
public:
    explicit WebSiteExportPreviewPane(const FunctionPaneDescription &description);
    ~WebSiteExportPreviewPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool canBeDeferedFromMainWindow() { return false; }
    static bool displayLoadingScreenPriorToOpen() { return true; }

    bool manuallyCreateContentView() override;
    void nibDidLoad() override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    void paneWillBeRemoved() override;
    void teardown() override;
    int pathPaneBackgroundMode() const override { return 1000; }
    bool outerScrollViewForPane() const override { return false; }
    QVariant defaultValueForKey(const QString &key) const override;

    // Settings.
    QString keyForSavingInPaneUserDefaults(const QString &first, const QString &second = QString()) const;
    QVariant settingForKey(const char *key) const;
    void setSetting(const QVariant &value, const char *key);
    void initialzePreviewFromUserDefaults();
    void savePreviewUserDefaults();
    void initializeThemesManagerFromUserDefaultsForTheme(const QString &theme);
    void saveThemesManagerUserDefaultsForTheme(const QString &theme);
    // The stored rows of a table; none when nothing (or an empty list) is stored.
    std::optional<QList<QVariantMap>> mutableWebSiteExportPaneTableViewControllerDataForKey(
        const char *key) const;

    // The preview.
    void configureWebSiteExportControllerForPreview(bool preview);
    void updatePreview();
    QString previewFolder() const;
    // Whether the last preview was written whole.
    bool lastPreviewSucceeded() const { return m_lastPreviewSucceeded; }
    // The web view's deciding calls.
    Q_INVOKABLE bool acceptsPreviewNavigation(const QUrl &url);
    Q_INVOKABLE void previewRequestedNewWindow();
    static bool hasShownUnreachableLinkAlert();

    // Actions.
    void goBack();
    void goForward();
    void reload();
    void openPreviewInBrowser();
    void themeChanged();
    void showGeneralPreferencesExternalViewWidget(QWidget *sender);
    void showThemesExternalViewWidget(QWidget *sender);
    void showSubsectionOrderExternalViewWidget(QWidget *sender);
    void showContactExternalViewWidget(QWidget *sender);
    void showPropertiesExternalViewWidget(QWidget *sender);
    void showStartPersonSelectionWidget(QWidget *sender);
    void personSelectionWidgetDidCommit(BaseFloatingWidget *widget);
    void selectEmblem();
    void removeEmblem();
    void setEmblemImage(const QImage &image);
    void updateEmblemImageButtons();
    void openExportSheet();
    // Taking the site out (the export sheet's destinations).
    // The site's folder name inside the chosen folder: the title, percent escapes decoded, as one
    // safe path component; "Kinweave" when that leaves nothing.
    static QString exportFolderNameForTitle(const QString &title);
    void startExportTo(const QString &folder);
    void startBurnWithTitle(const QString &discName);
    bool startExportForFTPUploadTo(const QString &folder, QWidget *windowForProgress);
    QString ftpUploadFolder() const;
    QString burnFolderURL() const;
    QString htmlFolderURL() const;
    void cleanUpAfterBurn();
    DiscBurnService *discBurnService() const { return m_discBurnService; }
    // Modes 1 and 2: hands the configured generator back to the web-space pane below this one,
    // which uploads what it writes.
    void startKWVUpload();
    // A text field's or the comment's edit ended: a change refreshes the preview.
    void controlTextDidEndEditing();
    void textDidEndEditing();

    // WebSiteExportControllerDelegateProtocol.
    void exportDidReachLevel(float level) override;
    void exportDidReachProgressInformativeText(const QString &text) override;
    void exportDidReachProgressTextUnderIndicator(const QString &text) override;
    // BaseFloatingWidgetDelegate.
    void widgetDidClose(BaseFloatingWidget *widget) override;
    // DropTargetImageViewDelegate.
    bool dropTargetImageViewWantsToSetImageFromFilePath(
        DropTargetImageView *view, const QString &path) override;
    bool dropTargetImageViewWantsToSetImageFromData(
        DropTargetImageView *view, const QByteArray &data) override;

    int previewPaneMode() const { return m_previewPaneMode; }
    QString packageDatabaseIdentifier() const { return m_packageDatabaseIdentifier; }
    WebSiteExportController *webSiteExportController() const { return m_controller; }
    WebSiteExportPaneTableViewController *languagesToExportTableViewController() const
    {
        return m_languagesTable;
    }
    WebSiteExportPaneTableViewController *personTableViewController() const { return m_personTable; }
    WebSiteExportPaneTableViewController *familyTableViewController() const { return m_familyTable; }
    WebSiteExportPaneTableViewController *statisticsTableViewController() const { return m_statisticsTable; }
    QUrl currentPreviewURL() const { return m_currentPreviewURL; }
    QWidget *themePreviewWebView() const { return m_webView; }
    QLabel *previewMessageLabel() const { return m_previewMessage; }
    QLineEdit *webSiteTitleTextField() const { return m_titleField; }
    QTextEdit *commentTextView() const { return m_commentView; }
    QListWidget *themesListTableView() const { return m_themesList; }
    QList<WebSiteExportPreviewPaneThemesListObject> themesListObjects() const;
    DropTargetImageView *emblemImageView() const { return m_emblemView; }
    QWidget *removeEmblemButton() const { return m_removeEmblemButton; }
    QCheckBox *checkBoxForKey(const QString &key) const { return m_checkBoxes.value(key); }
    QLineEdit *contactFieldForKey(const QString &key) const { return m_contactFields.value(key); }
    QWidget *generalPreferencesView() const { return m_generalPreferencesView; }
    QWidget *themesView() const { return m_themesView; }
    QWidget *subsectionOrderView() const { return m_subsectionOrderView; }
    QWidget *contactView() const { return m_contactView; }
    ButtonBarButton *startButton() const { return m_startButton; }
    ButtonBarButton *bottomButtonNamed(const QString &name) const;
    ButtonBar *navigationTopButtonBar() const { return m_topBar; }
    // The main window of the pane: alerts and sheets open on it.
    QWidget *windowForAlerts() const;
    WebSiteExportPropertiesViewController *propertiesViewController() const
    {
        return m_propertiesViewController;
    }
    ExternalViewWidget *currentPopover() const { return m_popover; }

private slots:
    void webViewDidFinishLoading();

private:
    QWidget *buildGeneralPreferencesView();
    QWidget *buildThemesView();
    QWidget *buildSubsectionOrderView();
    QWidget *buildContactView();
    void setupThemesListTableView();
    void setupTables();
    WebSiteExportPaneTableViewController *makeTable(AquaSelectionTableView *view, const char *key,
        const QList<QVariantMap> &defaults, const QString &localizationTable);
    void showUnreachableLinkMessage();
    void showPopover(QWidget *content, QWidget *sender);
    void updateNavigationButtons();

    WebSiteExportController *m_controller = nullptr;
    int m_previewPaneMode = 0;
    QString m_packageDatabaseIdentifier;
    ProgressWindow::Pointer m_exportProgressWindow;
    QPointer<WebSiteExportPaneTableViewController> m_languagesTable;
    QPointer<WebSiteExportPaneTableViewController> m_personTable;
    QPointer<WebSiteExportPaneTableViewController> m_familyTable;
    QPointer<WebSiteExportPaneTableViewController> m_statisticsTable;
    QUrl m_currentPreviewURL;
    bool m_lastPreviewSucceeded = false;
    // Until the settings are in the controls, no preview is written.
    bool m_loading = true;
    QList<std::shared_ptr<WebSiteExportPreviewPaneThemesListObject>> m_themes;

    QPointer<ButtonBar> m_topBar;
    QPointer<QStackedWidget> m_previewStack;
    QPointer<QWidget> m_webView;
    QPointer<QLabel> m_previewMessage;
    QPointer<QWidget> m_generalPreferencesView;
    QPointer<QWidget> m_themesView;
    QPointer<QWidget> m_subsectionOrderView;
    QPointer<QWidget> m_contactView;
    QPointer<QLineEdit> m_titleField;
    QPointer<QTextEdit> m_commentView;
    QPointer<DropTargetImageView> m_emblemView;
    QPointer<QWidget> m_removeEmblemButton;
    QPointer<QListWidget> m_themesList;
    QHash<QString, QPointer<QCheckBox>> m_checkBoxes;
    QHash<QString, QPointer<QLineEdit>> m_contactFields;
    QPointer<AquaSelectionTableView> m_languagesView;
    QPointer<AquaSelectionTableView> m_personView;
    QPointer<AquaSelectionTableView> m_familyView;
    QPointer<AquaSelectionTableView> m_statisticsView;
    QPointer<ButtonBarButton> m_previousPageButton;
    QPointer<ButtonBarButton> m_nextPageButton;
    QPointer<ButtonBarButton> m_reloadPageButton;
    QPointer<ButtonBarButton> m_openInBrowserButton;
    QPointer<ButtonBarTextWithSubtitle> m_previewHeadlineText;
    QHash<QString, QPointer<ButtonBarButton>> m_bottomButtons;
    QPointer<ButtonBarButton> m_startButton;
    QPointer<ExternalViewWidget> m_popover;
    QPointer<WebSiteExportPropertiesViewController> m_propertiesViewController;
    QPointer<DiscBurnService> m_discBurnService;
    // Writes the site into target (which must not exist) through a folder beside it, so that a
    // failed export leaves nothing behind.
    bool exportWhole(const QString &target, QWidget *windowForProgress, Message *error);
    void burnStagedSite(const QString &discName);
    void writeDisc(const QString &discName, int target, const QString &where);
};
