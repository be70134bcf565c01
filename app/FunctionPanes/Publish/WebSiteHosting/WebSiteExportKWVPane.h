/*
 * Ties together the server controller, the web-site generator and the sheets for one account's web
 * space. A sheet fetches the server controller through the pane, hands it the typed values, and
 * the outcome comes back through the delegate overrides, as a success call or as one that carries
 * an error. Generating the site and sending it up report progress through two separate sets of
 * calls, one for each delegate protocol. The pane tracks the sheets, the controllers and its views
 * with QPointer, so any of them can be destroyed without leaving a dangling pointer here.
 */
#pragma once

#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Publish/WebSiteHosting/WebSiteExportKWVInstructionsView.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/ProgressWindow.h"

#include "KinweaveCore/WebSite/WebSiteExportControllerDelegateProtocol.h"
#include "KinweaveCore/WebSite/WebSiteExportKWVServerController.h"
#include "KinweaveCore/WebSite/WebSiteExportKWVServerControllerDelegateProtocol.h"

#include <QPointer>
#include <QString>
#include <QTableWidget>

class QMessageBox;
class WebSiteExportController;
class WebSiteExportKWVEditTreeSheet;
class WebSiteExportKWVEditUserSheet;
class WebSiteExportKWVLoginSheet;
class WebSiteExportKWVRegisterNewTreeSheet;
class WebSiteExportKWVRegisterNewUserSheet;
class WebSiteExportKWVTreeObject;

namespace WebSiteExportKWVPaneKeys {
// These strings are shared between whoever stores a value and whoever reads it back, so both sides
// should go through the constants: a changed string on one side alone makes the lookup miss.
inline constexpr char ServerControllerSettingsKey[] = "KWV_UPLOAD_SERVER_CONTROLLER_SETTINGS_KEY";
inline constexpr char WebSiteExportControllerKey[] = "KWV_UPLOAD_WEBSITE_EXPORT_CONTROLLER_KEY";
inline constexpr char UploadTreeKey[] = "KWV_UPLOAD_WEBSITE_DICTIONARY_KEY";
// The sheets hand this table name to L() for their titles, labels and messages, so a text key used
// there has to exist in this table.
inline constexpr char TextTable[] = "CoreWebSiteExport";
// The folder inside the program's temporary folder that the site is written to before it goes up.
inline constexpr char BaseFolderName[] = "WebSpaceUpload";
inline constexpr char SiteFolderName[] = "KinweaveUpload";
} // namespace WebSiteExportKWVPaneKeys

// Publish ▸ Online Website: the trees on the user's own web space (a WebDAV folder the user rents or
// runs). The user logs in, sees the trees hosted there, puts the open database online as a new tree
// or in place of one (the site is designed in the web-site pane, which hands its configured
// generator back here), renames, hides, protects by a password or deletes a tree, opens it in the
// browser, changes the account and logs out.
class WebSiteExportKWVPane : public BaseFunctionPaneController,
                             public WebSiteExportKWVServerControllerDelegateProtocol,
                             public WebSiteExportControllerDelegateProtocol
{
    Q_OBJECT
public:
    // Exactly one state holds at a time, kept in m_state. It starts as LoggedOut, so
    // contentState() has a valid answer even before the first showState().
    enum class ContentState { LoggedOut, Loading, List, NoTrees };

    explicit WebSiteExportKWVPane(const FunctionPaneDescription &description);
    ~WebSiteExportKWVPane() override;

    // Static like the two functions after it: they can be asked with the description alone, or
    // with nothing, before any pane exists.
    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool canBeDeferedFromMainWindow() { return false; }

    bool manuallyCreateContentView() override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    void teardown() override;
    int pathPaneBackgroundMode() const override { return 500; }
    // A QTableWidget is a scroll area of its own, so an outer scroll view around the pane would
    // nest one scrolling region inside another.
    bool outerScrollViewForPane() const override { return false; }

    // Actions.
    void newTreeButtonAction();
    void replaceTreeButtonAction();
    void editTreeButtonAction();
    void deleteTreeButtonAction();
    void openInBrowserButtonAction();
    void editUserButtonAction();
    void logoutButtonAction();
    void treesTableViewDoubleAction();
    void loginUserAction();
    void registerNewUserAction();
    void registerNewTreeAction();

    void setBottomButtonBarHidden(bool hidden);
    void updateBottomBarButtons();
    void openTreeInBrowserWithName(const QString &treeName);
    void exportTree();
    void delayedExportTree();
    void uploadTreeLocatedAt(const QString &folder);
    // A sheet that closes calls its setter here with null, so the sheet pointers can change while
    // this runs. Take a local copy of a pointer before closing through it.
    void closeAllSheets();
    // Where the site is written before it goes up (empty when no temporary folder can be made).
    static QString uploadBaseFolder();

    // For the sheets.
    WebSiteExportKWVServerController *KWVServerController() const { return m_server; }
    // The sheet for a new tree reads the site title through this to propose a name. It is null
    // before a generator has been configured and again once that generator is destroyed, so test
    // it first.
    WebSiteExportController *configuredWebSiteExportController() const { return m_configuredController; }
    // A closing sheet compares itself with this pointer and passes null to the setter only on a
    // match. A sheet that has already been replaced therefore leaves its successor registered. The
    // other four getter and setter pairs below work the same way, so each setter has to accept
    // null.
    WebSiteExportKWVLoginSheet *loginSheet() const { return m_loginSheet; }
    void setLoginSheet(WebSiteExportKWVLoginSheet *sheet);
    WebSiteExportKWVRegisterNewUserSheet *registerNewUserSheet() const { return m_registerNewUserSheet; }
    void setRegisterNewUserSheet(WebSiteExportKWVRegisterNewUserSheet *sheet);
    WebSiteExportKWVRegisterNewTreeSheet *registerNewTreeSheet() const { return m_registerNewTreeSheet; }
    void setRegisterNewTreeSheet(WebSiteExportKWVRegisterNewTreeSheet *sheet);
    WebSiteExportKWVEditTreeSheet *editTreeSheet() const { return m_editTreeSheet; }
    void setEditTreeSheet(WebSiteExportKWVEditTreeSheet *sheet);
    WebSiteExportKWVEditUserSheet *editUserSheet() const { return m_editUserSheet; }
    void setEditUserSheet(WebSiteExportKWVEditUserSheet *sheet);
    // The sheet for a new tree passes this as the last argument of registerNewTree, which ties the
    // hosted tree to the open database.
    QString packageDatabaseIdentifier() const override;

    // For tests and the screen.
    ContentState contentState() const { return m_state; }
    // Null whenever the table does not exist, since the member is a QPointer that follows the
    // widget's lifetime.
    QTableWidget *treesTableView() const { return m_treesTableView; }
    ButtonBarButton *bottomButtonNamed(const QString &name) const;
    // The list is a copy but its elements are plain pointers to the objects the pane itself holds.
    // A change made through one is seen by the pane, and nothing resets the pointer if the tree is
    // deleted, so do not keep the list across a new download.
    QList<WebSiteExportKWVTreeObject *> trees() const { return m_trees; }
    WebSiteExportKWVTreeObject *selectedTree() const;
    QWidget *loginView() const { return m_loginView; }
    QWidget *loadingTreesView() const { return m_loadingTreesView; }
    WebSiteExportKWVInstructionsView *instructionView() const { return m_instructionView; }
    QWidget *windowForAlerts() const;
    // Hands out a bare pointer without sharing ownership; m_uploadProgressWindow keeps hold of the
    // window.
    ProgressWindow *uploadProgressWindow() const { return m_uploadProgressWindow.get(); }

    // WebSiteExportKWVServerControllerDelegateProtocol.
    void loginFailedWithError(const WebSiteExportKWVError &error) override;
    void loggedInUser(const QString &user, const QString &password) override;
    void getTreesFailedWithError(const WebSiteExportKWVError &error) override;
    void downloadedTrees(const QList<WebSiteExportKWVTreeObject *> &trees) override;
    void registerNewUserFailedWithError(const WebSiteExportKWVError &error) override;
    void registeredNewUser(const QString &user, const QString &password, const QString &email) override;
    void getUserProfileFailedWithError(const WebSiteExportKWVError &error) override;
    void downloadedUserProfile(const QVariantMap &profile) override;
    void editUserFailedWithError(const WebSiteExportKWVError &error) override;
    void editedUser(const QString &user, const QString &password, const QString &email) override;
    void deleteTreeFailedWithError(const WebSiteExportKWVError &error) override;
    void deletedTree(const QString &treeName) override;
    void registerNewTreeFailedWithError(const WebSiteExportKWVError &error) override;
    void registeredNewTree(const QString &treeName, const QString &password, bool treePublic) override;
    void editTreeFailedWithError(const WebSiteExportKWVError &error) override;
    void editedTree(const QString &treeName) override;
    void uploadFailedWithError(const WebSiteExportKWVError &error) override;
    void uploadDidReachLevel(float level) override;
    void uploadDidBeginLongTask() override;
    void uploadDidEndLongTask() override;
    void uploadDidReachProgressInformativeText(const QString &text) override;
    void uploadDidReachProgressTextUnderIndicator(const QString &text) override;
    void uploadedTree(const QString &treeName) override;
    // This and the next three carry only an error. Unlike the ...FailedWithError calls above they
    // do not say which request failed, so the reaction has to be worked out from the pane's own
    // state.
    void receivedServerError(const WebSiteExportKWVError &error) override;
    void receivedClientError(const WebSiteExportKWVError &error) override;
    void receivedUnknownError(const WebSiteExportKWVError &error) override;
    void receivedConnectionError(const WebSiteExportKWVError &error) override;
    // WebSiteExportControllerDelegateProtocol.
    void exportDidReachLevel(float level) override;
    void exportDidReachProgressInformativeText(const QString &text) override;
    void exportDidReachProgressTextUnderIndicator(const QString &text) override;

private:
    void showState(ContentState state);
    void makeServerController(const QVariantMap &settings);
    // The default for answered is an empty std::function, and calling an empty one throws
    // std::bad_function_call, so it must be tested before it is called.
    void alert(const QString &message, const QString &informative, const QStringList &buttons,
        std::function<void(int)> answered = {});
    void errorAlertThenLogOut(const QString &message, const QString &informative);
    void appendWebSitePane(int mode, const WebSiteExportKWVTreeObject *tree);
    void storeSettings();
    ProgressWindow::Pointer makeProgressWindow();

    // The QPointer members observe and do not own: each turns null when its object is destroyed.
    // Code that uses one after returning to the event loop has to test it again.
    QPointer<WebSiteExportKWVServerController> m_server;
    QPointer<WebSiteExportController> m_configuredController;
    QPointer<WebSiteExportKWVLoginSheet> m_loginSheet;
    QPointer<WebSiteExportKWVRegisterNewUserSheet> m_registerNewUserSheet;
    QPointer<WebSiteExportKWVRegisterNewTreeSheet> m_registerNewTreeSheet;
    QPointer<WebSiteExportKWVEditTreeSheet> m_editTreeSheet;
    QPointer<WebSiteExportKWVEditUserSheet> m_editUserSheet;
    // Upload and export each have their own window, matching the uploadDid... and exportDid...
    // calls, so one can be let go without touching the other.
    ProgressWindow::Pointer m_uploadProgressWindow;
    ProgressWindow::Pointer m_exportProgressWindow;
    QList<WebSiteExportKWVTreeObject *> m_trees;
    ContentState m_state = ContentState::LoggedOut;
    QPointer<QWidget> m_content;
    QPointer<QTableWidget> m_treesTableView;
    QPointer<QWidget> m_loginView;
    QPointer<QWidget> m_loadingTreesView;
    QPointer<WebSiteExportKWVInstructionsView> m_instructionView;
    // Look buttons up with value(): an unknown name then gives a null pointer, whereas operator[]
    // would insert an empty entry.
    QHash<QString, QPointer<ButtonBarButton>> m_buttons;
    QPointer<QMessageBox> m_alert;
};
