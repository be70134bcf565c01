/*
 * Runs the account side of publishing a tree: logging in or registering, listing the account's
 * trees, and editing, deleting, replacing or uploading one. Requests go to m_server, whose answers
 * come back through the delegate methods here and change a sheet, an alert, the table or the
 * content state. A new or replaced tree takes a detour: a web-site pane is appended with a mode,
 * and a configured export controller later arrives in this pane's attributes and starts the
 * registration or the export. The export writes the site to a temporary folder, and only a
 * successful one is uploaded.
 */
#include "app/FunctionPanes/Publish/WebSiteHosting/WebSiteExportKWVPane.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ChoiceQuestion.h"
#include "app/FunctionPanes/Publish/WebSiteHosting/WebSiteExportKWVInstructionsView.h"
#include "app/FunctionPanes/Publish/WebSiteHosting/WebSiteExportKWVSheets.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportKWVServerController.h"
#include "KinweaveCore/WebSite/WebSiteExportKWVTreeObject.h"

#include "platform/Localization.h"

#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

KW_REGISTER_FUNCTION_PANE(WebSiteExportKWVPane)

namespace K = WebSiteExportKWVPaneKeys;

namespace {

QString latin(const char *text)
{
    return QLatin1String(text);
}

QString text(const char *key)
{
    return L(K::TextTable, key);
}

QString ok()
{
    return L("CoreCommon", "_Common_OKButton");
}

QString cancel()
{
    return L("CoreCommon", "_Common_CancelButton");
}

// Each shown tree: its name, whether its site is online, hidden, protected, from this database.
enum Column { NameColumn, StatusColumn, HiddenColumn, ProtectedColumn, DatabaseColumn, ColumnCount };

} // namespace

// The server controller starts from the settings that storeSettings left in the description, so an
// account logged in earlier can be taken up again. After a log-out the attribute is gone and the
// settings map is empty.
WebSiteExportKWVPane::WebSiteExportKWVPane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
    makeServerController(
        description.localFunctionPaneAttribute(latin(K::ServerControllerSettingsKey)).toMap());
}

WebSiteExportKWVPane::~WebSiteExportKWVPane()
{
    // Inside a destructor the call reaches this class's own teardown, which detaches the pane as
    // the server's delegate while its members still exist.
    teardown();
}

QString WebSiteExportKWVPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_KWVWebSitePaneName");
}

QImage WebSiteExportKWVPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("WebSiteKWVMaskIcon"));
}

// Also replaces a controller that is already there, as logging out does. The delegate is cleared
// before the handlers are stopped, so nothing that stopping sets off can report back to this pane.
// deleteLater leaves the old object alive until control returns to the event loop, in case its
// code is still on the call stack.
void WebSiteExportKWVPane::makeServerController(const QVariantMap &settings)
{
    if (m_server) {
        m_server->setWebSiteExportKWVServerControllerDelegate(nullptr);
        m_server->stopAllKWVServerHandlers();
        m_server->deleteLater();
    }
    m_server = new WebSiteExportKWVServerController(settings, this);
    m_server->setWebSiteExportKWVServerControllerDelegate(this);
}

bool WebSiteExportKWVPane::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("webSiteExportKWVPaneContentView"));
    // The four pages share one stacked layout and showState picks the visible one. It finds the
    // stack again through the layout of m_content, so this layout must stay the content widget's
    // own.
    auto *stack = new QStackedLayout(content);

    m_treesTableView = new QTableWidget(0, ColumnCount, content);
    m_treesTableView->setObjectName(QStringLiteral("treesTableView"));
    m_treesTableView->setHorizontalHeaderLabels({text("_WebSiteExport_KWVTreesColumn_Name"),
        text("_WebSiteExport_KWVTreesColumn_Status"), text("_WebSiteExport_KWVTreesColumn_Hidden"),
        text("_WebSiteExport_KWVTreesColumn_Protected"), text("_WebSiteExport_KWVTreesColumn_Database")});
    m_treesTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most can be selected, which lets selectedTree look at the first selected row
    // alone.
    m_treesTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_treesTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_treesTableView->verticalHeader()->hide();
    m_treesTableView->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_treesTableView->setAlternatingRowColors(true);
    stack->addWidget(m_treesTableView);

    m_loginView = new QWidget(content);
    m_loginView->setObjectName(QStringLiteral("loginView"));
    {
        auto *layout = new QVBoxLayout(m_loginView);
        layout->addStretch();
        auto *icon = new QLabel(m_loginView);
        icon->setPixmap(
            QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("LargeWebSiteIcon"))
                                   .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        icon->setAlignment(Qt::AlignCenter);
        layout->addWidget(icon);
        auto *message = new QLabel(text("_WebSiteExport_KWVLoginView_Message"), m_loginView);
        message->setObjectName(QStringLiteral("loginViewMessage"));
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        message->setFixedWidth(520);
        // A word-wrapped label's height depends on its width. With the width fixed at 520, the
        // height needed for it is set as the minimum, so the layout cannot squeeze the message and
        // cut off its last lines.
        message->setMinimumHeight(message->heightForWidth(520));
        layout->addWidget(message, 0, Qt::AlignHCenter);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        auto *login = new QPushButton(text("_WebSiteExport_KWVLoginView_LoginButton"), m_loginView);
        login->setObjectName(QStringLiteral("loginUserButton"));
        connect(login, &QPushButton::clicked, this, &WebSiteExportKWVPane::loginUserAction);
        buttons->addWidget(login);
        auto *registerButton =
            new QPushButton(text("_WebSiteExport_KWVLoginView_RegisterButton"), m_loginView);
        registerButton->setObjectName(QStringLiteral("registerNewUserButton"));
        connect(registerButton, &QPushButton::clicked, this, &WebSiteExportKWVPane::registerNewUserAction);
        buttons->addWidget(registerButton);
        buttons->addStretch();
        layout->addLayout(buttons);
        layout->addStretch();
    }
    stack->addWidget(m_loginView);

    m_loadingTreesView = new QWidget(content);
    m_loadingTreesView->setObjectName(QStringLiteral("loadingTreesView"));
    {
        auto *layout = new QVBoxLayout(m_loadingTreesView);
        layout->addStretch();
        auto *label = new QLabel(text("_WebSiteExport_KWVLoadingTrees"), m_loadingTreesView);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        auto *busy = new QProgressBar(m_loadingTreesView);
        // An equal minimum and maximum of 0 makes Qt show a busy indicator instead of a
        // percentage, as the length of the download is not known here.
        busy->setRange(0, 0);
        busy->setMaximumWidth(240);
        layout->addWidget(busy, 0, Qt::AlignHCenter);
        layout->addStretch();
    }
    stack->addWidget(m_loadingTreesView);

    m_instructionView = new WebSiteExportKWVInstructionsView(content);
    stack->addWidget(m_instructionView);
    // Must be set before showState below, which returns early while m_content is null and would
    // then leave the stack on its first page, the table.
    m_content = content;
    setContentView(content);
    showState(ContentState::LoggedOut);
    return true;
}

// The state is stored even when no content exists yet, because populateBottomButtonBar reads it
// when the bar is filled. Any state but the three tested ones shows the table.
void WebSiteExportKWVPane::showState(ContentState state)
{
    m_state = state;
    auto *stack = m_content ? qobject_cast<QStackedLayout *>(m_content->layout()) : nullptr;
    if (!stack)
        return;
    QWidget *shown = state == ContentState::LoggedOut ? m_loginView.data()
        : state == ContentState::Loading              ? m_loadingTreesView.data()
        : state == ContentState::NoTrees              ? static_cast<QWidget *>(m_instructionView.data())
                                                      : m_treesTableView.data();
    stack->setCurrentWidget(shown);
    // The enabled flag does more than grey the table out: selectedTree returns null for a disabled
    // table, so no tree can be acted on while a list is loading or the account is logged out.
    if (m_treesTableView)
        m_treesTableView->setEnabled(state == ContentState::List);
    setBottomButtonBarHidden(state == ContentState::LoggedOut);
}

// Each button is made once, kept in m_buttons under its name and added again whenever the bar is
// refilled. The names here are the ones updateBottomBarButtons and bottomButtonNamed look up, so a
// renamed entry has to be renamed there too.
void WebSiteExportKWVPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseFunctionPaneController::populateBottomButtonBar(bar);
    struct Entry
    {
        const char *name;
        const char *image;
        const char *key;
        void (WebSiteExportKWVPane::*action)();
        int position;
    };
    static const Entry entries[] = {
        {"newTreeButton", "LargeAddButton", "_WebSiteExport_NewTreeButton",
            &WebSiteExportKWVPane::newTreeButtonAction, ButtonBar::PositionCenter},
        {"deleteTreeButton", "LargeRemoveButton", "_WebSiteExport_DeleteTreeButton",
            &WebSiteExportKWVPane::deleteTreeButtonAction, ButtonBar::PositionCenter},
        {"replaceTreeButton", "WebSiteExport_Replace", "_WebSiteExport_ReplaceTreeButton",
            &WebSiteExportKWVPane::replaceTreeButtonAction, ButtonBar::PositionCenter},
        {"editTreeButton", "WebSiteExport_EditTree", "_WebSiteExport_EditTreeButton",
            &WebSiteExportKWVPane::editTreeButtonAction, ButtonBar::PositionCenter},
        {"openInBrowserButton", "WebSiteExport_OpenInBrowser", "_WebSiteExport_OpenInBrowserButton",
            &WebSiteExportKWVPane::openInBrowserButtonAction, ButtonBar::PositionCenter},
        {"editUserButton", "UserProfileButton", "_WebSiteExport_EditUserButton",
            &WebSiteExportKWVPane::editUserButtonAction, ButtonBar::PositionRight},
        {"logoutButton", "LogoutButton", "_WebSiteExport_LogoutButton",
            &WebSiteExportKWVPane::logoutButtonAction, ButtonBar::PositionRight},
    };
    for (const Entry &entry : entries) {
        // For an unknown name the map inserts an empty pointer, and the reference lets the
        // assignment below fill it in place. A button deleted elsewhere has become null through
        // its QPointer and is built anew.
        QPointer<ButtonBarButton> &button = m_buttons[latin(entry.name)];
        if (!button) {
            // The member function pointer is copied into the lambda and called on this pane with
            // each click, so one loop serves all the actions.
            const auto action = entry.action;
            button = new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(latin(entry.image)),
                text(entry.key), text(entry.key), this, [this, action](QWidget *) { (this->*action)(); });
            button->setObjectName(latin(entry.name));
        }
        bar->addView(button, true, entry.position);
    }
    // New buttons know nothing of the current state, so visibility and enabling are applied again
    // after the loop.
    setBottomButtonBarHidden(m_state == ContentState::LoggedOut);
    updateBottomBarButtons();
}

ButtonBarButton *WebSiteExportKWVPane::bottomButtonNamed(const QString &name) const
{
    return m_buttons.value(name);
}

// Hides this pane's buttons one by one and leaves the bar itself alone. Buttons that no longer
// exist are skipped.
void WebSiteExportKWVPane::setBottomButtonBarHidden(bool hidden)
{
    for (const QPointer<ButtonBarButton> &button : std::as_const(m_buttons))
        if (button)
            button->setVisible(!hidden);
}

// A table row is an index into m_trees, since downloadedTrees fills both in the same order; the
// bounds check covers a list shorter than the table. The next download replaces the list, so
// replacing, deleting and the double-click copy the name or the map before they ask a question.
WebSiteExportKWVTreeObject *WebSiteExportKWVPane::selectedTree() const
{
    if (!m_treesTableView || !m_treesTableView->isEnabled())
        return nullptr;
    const QModelIndexList rows = m_treesTableView->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= m_trees.size())
        return nullptr;
    return m_trees.at(rows.first().row());
}

// Replacing, editing and deleting need only a selected tree, while opening in the browser also
// needs status 1, the one the table shows as online. A selected tree with status 0 can thus be
// edited but not opened. Names without a button are passed over, so this may run before the bar is
// filled.
void WebSiteExportKWVPane::updateBottomBarButtons()
{
    const WebSiteExportKWVTreeObject *tree = selectedTree();
    const auto enable = [this](const char *name, bool on) {
        if (ButtonBarButton *button = m_buttons.value(latin(name)))
            button->setEnabled(on);
    };
    enable("newTreeButton", true);
    enable("replaceTreeButton", tree);
    enable("editTreeButton", tree);
    enable("deleteTreeButton", tree);
    enable("openInBrowserButton", tree && tree->status() == 1);
    enable("editUserButton", true);
    enable("logoutButton", true);
}

QWidget *WebSiteExportKWVPane::windowForAlerts() const
{
    if (contentView())
        return contentView()->window();
    return nullptr;
}

// Gives an empty string when the pane has no container or the container has no document.
QString WebSiteExportKWVPane::packageDatabaseIdentifier() const
{
    PathPaneContainerController *container = pathPaneContainerController();
    WindowDocument *document = container ? container->document() : nullptr;
    return document ? document->databaseIdentifier() : QString();
}

// The callback receives 1000 plus the index of the pressed button: with {ok, cancel}, OK gives
// 1000 and Cancel 1001. A negative index, meaning no button was chosen, is not passed on, so
// callers treat silence as no. The answer may come after the pane is gone, which is why callers
// capture a QPointer to it.
void WebSiteExportKWVPane::alert(const QString &message, const QString &informative,
    const QStringList &buttons, std::function<void(int)> answered)
{
    QMessageBox *box = askChoiceQuestion(
        windowForAlerts(), message, informative, buttons, [answered = std::move(answered)](int index) {
            if (answered && index >= 0)
                answered(1000 + index);
        });
    if (box) {
        box->setObjectName(QStringLiteral("webSpaceAlert"));
        box->setIconPixmap(
            QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("LargeWebSiteIcon"))
                                   .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    // Kept so that teardown can close a question that is still open. A later alert overwrites the
    // pointer without closing the earlier box.
    m_alert = box;
}

// MARK: appearing

void WebSiteExportKWVPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
    if (m_treesTableView) {
        // The unique connection type keeps a second call of this method from connecting twice,
        // which would open two questions for one double-click.
        connect(m_treesTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WebSiteExportKWVPane::updateBottomBarButtons, Qt::UniqueConnection);
        connect(m_treesTableView, &QTableWidget::cellDoubleClicked, this,
            &WebSiteExportKWVPane::treesTableViewDoubleAction, Qt::UniqueConnection);
    }
    const FunctionPaneDescription &description = functionPaneDescription();
    QVariantMap &attributes = description.localFunctionPaneAttributes();
    // Taking the entry out of the attributes makes the hand-over a one-time event: if the pane
    // appears again, it does not start the same export once more. A missing entry gives a null
    // pointer and leads to the plain list or login below.
    QObject *handed = attributes.take(latin(K::WebSiteExportControllerKey)).value<QObject *>();
    m_configuredController = qobject_cast<WebSiteExportController *>(handed);
    if (m_configuredController) {
        // Ours now: the web-site pane that configured it is gone.
        m_configuredController->setParent(this);
        m_server->getTrees();
        showState(ContentState::Loading);
        // The mode is the one appendWebSitePane put into the description: 2 uploads over an
        // existing tree, 1 registers a new one first. With any other value the pane just loads the
        // list.
        const int mode = attributes.take(latin(MainWindowKeys::WebSiteExportPreviewPaneModeKey)).toInt();
        if (mode == 2) {
            WebSiteExportKWVTreeObject tree;
            tree.setFromMap(attributes.take(latin(K::UploadTreeKey)).toMap());
            // The export and the upload both read the tree's name from the server controller and
            // not from this local object, so it has to be set before exportTree.
            m_server->setTreeName(tree.treeName());
            m_server->setStatus(tree.status());
            m_server->setUniqueDatabaseIdentifier(packageDatabaseIdentifier());
            exportTree();
        } else if (mode == 1) {
            registerNewTreeAction();
        }
        return;
    }
    // Without a handed controller the pane only shows the account: the list if the settings still
    // hold a login, otherwise the login page.
    if (m_server->loggedIn()) {
        showState(ContentState::Loading);
        m_server->getTrees();
    } else {
        showState(ContentState::LoggedOut);
    }
}

// Sheets and progress windows go first, then the server is silenced before its handlers are
// stopped, so no late answer reaches a pane that is being taken apart. The base class comes last,
// after this class has let go of its own objects.
void WebSiteExportKWVPane::teardown()
{
    closeAllSheets();
    m_exportProgressWindow.reset();
    if (m_server) {
        m_server->setWebSiteExportKWVServerControllerDelegate(nullptr);
        m_server->stopAllKWVServerHandlers();
    }
    if (m_alert)
        m_alert->close();
    // The buttons are deleted here explicitly. Deleting the null pointer of one that is already
    // gone does nothing, and clearing the map afterwards leaves no stale entries for a second run.
    for (const QPointer<ButtonBarButton> &button : std::as_const(m_buttons))
        delete button.data();
    m_buttons.clear();
    m_trees.clear();
    BaseFunctionPaneController::teardown();
}

// Writes the attribute that the constructor reads. It has to be called after each change of the
// login data, as loggedInUser and editedUser do, or a pane rebuilt from the description would
// start with the old ones.
void WebSiteExportKWVPane::storeSettings()
{
    functionPaneDescription().setLocalFunctionPaneAttribute(
        latin(K::ServerControllerSettingsKey), m_server->getSettingsDictionary());
}

// MARK: list

void WebSiteExportKWVPane::downloadedTrees(const QList<WebSiteExportKWVTreeObject *> &trees)
{
    // Replaced before the table is touched, because clearing the selection can call
    // updateBottomBarButtons: the blocker silences the table widget but not its selection model,
    // which is an object of its own.
    m_trees = trees;
    if (m_treesTableView) {
        const QSignalBlocker blocker(m_treesTableView);
        // A selection is only a row number. Kept across a refresh, row 2 could come to stand for a
        // different tree, and the next delete or replace would hit that one.
        m_treesTableView->clearSelection();
        m_treesTableView->setRowCount(int(trees.size()));
        const QString yes = text("_WebSiteExport_KWVTrees_Yes");
        for (int row = 0; row < trees.size(); ++row) {
            const WebSiteExportKWVTreeObject *tree = trees.at(row);
            // One value per column in the order of the Column enum. The hidden column says yes for
            // a tree that is not public. The protected column tests for a null password, so an
            // empty one that is not null still counts as protection.
            const QString values[ColumnCount] = {tree->treeName(),
                tree->status() == 1 ? text("_WebSiteExport_KWVTrees_Online")
                                    : text("_WebSiteExport_KWVTrees_NotUploaded"),
                tree->isPublic() ? QString() : yes, tree->treePassword().isNull() ? QString() : yes,
                tree->isFromSameDatabase() ? yes : QString()};
            // setItem hands the new item to the table, which deletes the one it replaces, so
            // nothing has to be freed here.
            for (int column = 0; column < ColumnCount; ++column)
                m_treesTableView->setItem(row, column, new QTableWidgetItem(values[column]));
        }
        m_treesTableView->resizeColumnsToContents();
        m_treesTableView->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    }
    showState(trees.isEmpty() ? ContentState::NoTrees : ContentState::List);
    // With the selection cleared above, this turns off the buttons that need a tree until a row is
    // chosen.
    updateBottomBarButtons();
}

void WebSiteExportKWVPane::getTreesFailedWithError(const WebSiteExportKWVError &error)
{
    alert(text("_WebSiteExport_KWVExport_Get_Trees_Failed"), error.localizedDescription, {ok()});
}

// MARK: log in, register, log out

void WebSiteExportKWVPane::loginUserAction()
{
    closeAllSheets();
    m_loginSheet = new WebSiteExportKWVLoginSheet(this);
    m_loginSheet->openAsSheetModalForWindow(windowForAlerts());
}

// The sheet stays open and shows the error itself, so the user can correct the entries and try
// again.
void WebSiteExportKWVPane::loginFailedWithError(const WebSiteExportKWVError &error)
{
    if (m_loginSheet)
        m_loginSheet->presentError(error);
}

void WebSiteExportKWVPane::loggedInUser(const QString &, const QString &)
{
    if (m_loginSheet) {
        WebSiteExportKWVLoginSheet *sheet = m_loginSheet;
        // The member is cleared before close, so that anything run by the closing finds no open
        // sheet to cancel; the local pointer still serves for release. The other sheets are
        // dismissed in the same way after a success.
        m_loginSheet = nullptr;
        sheet->close();
        sheet->release();
    }
    showState(ContentState::Loading);
    storeSettings();
    m_server->getTrees();
}

// Reached from the login page. A login sheet still open is cancelled first, so the two sheets
// never stand over the window together.
void WebSiteExportKWVPane::registerNewUserAction()
{
    if (m_loginSheet)
        m_loginSheet->cancelAction();
    m_registerNewUserSheet = new WebSiteExportKWVRegisterNewUserSheet(this);
    m_registerNewUserSheet->openAsSheetModalForWindow(windowForAlerts());
}

void WebSiteExportKWVPane::registerNewUserFailedWithError(const WebSiteExportKWVError &error)
{
    if (m_registerNewUserSheet)
        m_registerNewUserSheet->presentError(error);
}

void WebSiteExportKWVPane::registeredNewUser(const QString &user, const QString &password, const QString &)
{
    if (m_registerNewUserSheet) {
        WebSiteExportKWVRegisterNewUserSheet *sheet = m_registerNewUserSheet;
        m_registerNewUserSheet = nullptr;
        sheet->close();
        sheet->release();
    }
    // Registering does not log in by itself here: the same name and password are used for a login,
    // and loggedInUser then stores the settings and loads the list.
    m_server->loginUser(user, password);
}

// Forgets the account in the description as well as in memory, so a pane made again from it does
// not log in with the old settings. The waiting export controller and tree go too, since they were
// meant for that account.
void WebSiteExportKWVPane::logoutButtonAction()
{
    closeAllSheets();
    QVariantMap &attributes = functionPaneDescription().localFunctionPaneAttributes();
    attributes.remove(latin(K::WebSiteExportControllerKey));
    attributes.remove(latin(K::ServerControllerSettingsKey));
    attributes.remove(latin(K::UploadTreeKey));
    if (m_configuredController)
        m_configuredController->deleteLater();
    m_configuredController = nullptr;
    m_trees.clear();
    if (m_treesTableView)
        m_treesTableView->setRowCount(0);
    // Empty settings give a controller without the old login. The previous one is detached on the
    // way, so answers to its running requests no longer arrive here.
    makeServerController({});
    showState(ContentState::LoggedOut);
}

// MARK: trees

void WebSiteExportKWVPane::appendWebSitePane(int mode, const WebSiteExportKWVTreeObject *tree)
{
    PathPaneContainerController *container = pathPaneContainerController();
    WindowDocument *document = container ? container->document() : nullptr;
    if (!container || !document)
        return;
    FunctionPaneDescription description(
        QStringLiteral("WebSiteExportPreviewPane"), document->managedObjectContext());
    description.setLocalFunctionPaneAttribute(latin(MainWindowKeys::WebSiteExportPreviewPaneModeKey), mode);
    // Removed first so that a call without a tree, as for a new one, cannot carry an earlier tree
    // along.
    description.localFunctionPaneAttributes().remove(latin(K::UploadTreeKey));
    if (tree)
        description.setLocalFunctionPaneAttribute(latin(K::UploadTreeKey), tree->toMap());
    container->appendFunctionPaneWithFunctionPaneDescription(description);
}

void WebSiteExportKWVPane::newTreeButtonAction()
{
    if (!m_server->loggedIn())
        return;
    appendWebSitePane(1, nullptr);
}

void WebSiteExportKWVPane::replaceTreeButtonAction()
{
    WebSiteExportKWVTreeObject *tree = selectedTree();
    if (!m_server->loggedIn() || !tree)
        return;
    const QString informative = tree->isFromSameDatabase()
        ? text("_WebSiteExport_KWVExport_Replace_Tree_With_Name").arg(tree->treeName())
        : text("_WebSiteExport_KWVExport_Replace_Tree_With_Name_From_Other_Database").arg(tree->treeName());
    // The tree is copied as a map, because the object in m_trees may be replaced by a refresh
    // while the question is open. The callback rebuilds a tree from the copy.
    const QVariantMap chosen = tree->toMap();
    QPointer<WebSiteExportKWVPane> self = this;
    alert(text("_WebSiteExport_KWVExport_Replace_Tree"), informative, {ok(), cancel()},
        [self, chosen](int code) {
            if (!self || code != 1000)
                return;
            WebSiteExportKWVTreeObject tree;
            tree.setFromMap(chosen);
            self->appendWebSitePane(2, &tree);
        });
}

void WebSiteExportKWVPane::treesTableViewDoubleAction()
{
    WebSiteExportKWVTreeObject *tree = selectedTree();
    if (!tree)
        return;
    QPointer<WebSiteExportKWVPane> self = this;
    const QString name = tree->treeName();
    // Cancel comes first here, so it gives 1000 and needs no branch; replace, open and edit give
    // 1001, 1002 and 1003. A change to this order must be made in the callback as well. Opening
    // uses the captured name, while replacing and editing work on the row selected when the answer
    // comes.
    alert(text("_WebSiteExport_KWVExport_Double_Action").arg(name),
        text("_WebSiteExport_KWVExport_Double_Action_Informative_Text").arg(name),
        {cancel(), text("_WebSiteExport_ReplaceTreeButton"), text("_WebSiteExport_OpenInBrowserButton"),
            text("_WebSiteExport_EditTreeButton")},
        [self, name](int code) {
            if (!self)
                return;
            // The alert is gone by now; the next one may open.
            if (code == 1001)
                self->replaceTreeButtonAction();
            else if (code == 1002)
                self->openTreeInBrowserWithName(name);
            else if (code == 1003)
                self->editTreeButtonAction();
        });
}

void WebSiteExportKWVPane::openInBrowserButtonAction()
{
    if (const WebSiteExportKWVTreeObject *tree = selectedTree())
        openTreeInBrowserWithName(tree->treeName());
}

void WebSiteExportKWVPane::openTreeInBrowserWithName(const QString &treeName)
{
    QDesktopServices::openUrl(m_server->URLForTree(treeName));
}

void WebSiteExportKWVPane::deleteTreeButtonAction()
{
    const WebSiteExportKWVTreeObject *tree = selectedTree();
    if (!tree)
        return;
    const QString name = tree->treeName();
    QPointer<WebSiteExportKWVPane> self = this;
    alert(text("_WebSiteExport_KWVExport_Delete_Tree"),
        text("_WebSiteExport_KWVExport_Delete_Tree_With_Name").arg(name), {ok(), cancel()},
        [self, name](int code) {
            // Deletion goes by the captured name and not by row, so a list refreshed in the
            // meantime cannot redirect it to another tree.
            if (self && code == 1000)
                self->m_server->deleteTree(name);
        });
}

void WebSiteExportKWVPane::deletedTree(const QString &)
{
    // The list is fetched again rather than one row removed, so the table follows the server's own
    // account of what is left.
    m_server->getTrees();
}

void WebSiteExportKWVPane::deleteTreeFailedWithError(const WebSiteExportKWVError &error)
{
    alert(text("_WebSiteExport_KWVExport_Delete_Tree_Failed"), error.localizedDescription, {ok()});
    m_server->getTrees();
}

void WebSiteExportKWVPane::editTreeButtonAction()
{
    const WebSiteExportKWVTreeObject *tree = selectedTree();
    if (!tree)
        return;
    // A sheet that is still open belongs to an earlier choice and is cancelled, so one tree at a
    // time is being edited.
    if (m_editTreeSheet)
        m_editTreeSheet->cancelAction();
    m_editTreeSheet = new WebSiteExportKWVEditTreeSheet(this, tree);
    m_editTreeSheet->openAsSheetModalForWindow(windowForAlerts());
}

void WebSiteExportKWVPane::editedTree(const QString &treeName)
{
    if (m_editTreeSheet) {
        WebSiteExportKWVEditTreeSheet *sheet = m_editTreeSheet;
        m_editTreeSheet = nullptr;
        sheet->close();
        sheet->release();
    }
    m_server->getTrees();
    // A changed protection took the hosted site down: it goes up again, written for the new one.
    if (m_server->lastEditNeedsUpload()) {
        QPointer<WebSiteExportKWVPane> self = this;
        alert(text("_WebSiteExport_KWVExport_Upload_Again"),
            text("_WebSiteExport_KWVExport_Upload_Again_Informative_Text").arg(treeName), {ok(), cancel()},
            [self, treeName](int code) {
                if (!self || code != 1000)
                    return;
                // If the list read at the time of the answer does not hold the tree, only its name
                // is sent along. Otherwise the full map is used, with whatever the refresh
                // requested above has brought by then.
                WebSiteExportKWVTreeObject tree;
                tree.setTreeName(treeName);
                for (const WebSiteExportKWVTreeObject *known : self->m_server->trees())
                    if (known->treeName() == treeName)
                        tree.setFromMap(known->toMap());
                // Mode 2 takes the same way as a replacement: through the web-site pane, which
                // sets up the export, and not straight to an upload.
                self->appendWebSitePane(2, &tree);
            });
    }
}

void WebSiteExportKWVPane::editTreeFailedWithError(const WebSiteExportKWVError &error)
{
    if (m_editTreeSheet)
        m_editTreeSheet->presentError(error);
}

void WebSiteExportKWVPane::registerNewTreeAction()
{
    if (m_registerNewTreeSheet)
        m_registerNewTreeSheet->cancelAction();
    m_registerNewTreeSheet = new WebSiteExportKWVRegisterNewTreeSheet(this);
    m_registerNewTreeSheet->openAsSheetModalForWindow(windowForAlerts());
}

// An answer without an open sheet is ignored and starts no export. The arguments are unused,
// because the export takes the tree's name from m_server.
void WebSiteExportKWVPane::registeredNewTree(const QString &, const QString &, bool)
{
    if (!m_registerNewTreeSheet)
        return;
    WebSiteExportKWVRegisterNewTreeSheet *sheet = m_registerNewTreeSheet;
    m_registerNewTreeSheet = nullptr;
    sheet->close();
    sheet->release();
    exportTree();
}

void WebSiteExportKWVPane::registerNewTreeFailedWithError(const WebSiteExportKWVError &error)
{
    if (m_registerNewTreeSheet)
        m_registerNewTreeSheet->presentError(error);
}

// MARK: account

void WebSiteExportKWVPane::editUserButtonAction()
{
    if (m_editUserSheet)
        m_editUserSheet->cancelAction();
    m_server->getUserProfile();
}

void WebSiteExportKWVPane::downloadedUserProfile(const QVariantMap &profile)
{
    // Checked again although the button already cancelled one: two quick clicks can bring two
    // answers, and the second then replaces the first one's sheet.
    if (m_editUserSheet)
        m_editUserSheet->cancelAction();
    m_editUserSheet = new WebSiteExportKWVEditUserSheet(this, profile);
    m_editUserSheet->openAsSheetModalForWindow(windowForAlerts());
}

void WebSiteExportKWVPane::getUserProfileFailedWithError(const WebSiteExportKWVError &error)
{
    alert(text("_WebSiteExport_KWVExport_Get_User_Profile_Failed"), error.localizedDescription, {ok()});
}

// A null name or password means that it was not changed and the server controller keeps its own;
// an empty string that is not null would be set. Storing comes last so that the new values are the
// ones written.
void WebSiteExportKWVPane::editedUser(const QString &user, const QString &password, const QString &)
{
    if (m_editUserSheet) {
        WebSiteExportKWVEditUserSheet *sheet = m_editUserSheet;
        m_editUserSheet = nullptr;
        sheet->close();
        sheet->release();
    }
    if (!user.isNull())
        m_server->setUser(user);
    if (!password.isNull())
        m_server->setPassword(password);
    storeSettings();
}

void WebSiteExportKWVPane::editUserFailedWithError(const WebSiteExportKWVError &error)
{
    if (m_editUserSheet)
        m_editUserSheet->presentError(error);
}

// MARK: sheets

void WebSiteExportKWVPane::setLoginSheet(WebSiteExportKWVLoginSheet *sheet)
{
    m_loginSheet = sheet;
}

void WebSiteExportKWVPane::setRegisterNewUserSheet(WebSiteExportKWVRegisterNewUserSheet *sheet)
{
    m_registerNewUserSheet = sheet;
}

void WebSiteExportKWVPane::setRegisterNewTreeSheet(WebSiteExportKWVRegisterNewTreeSheet *sheet)
{
    m_registerNewTreeSheet = sheet;
}

void WebSiteExportKWVPane::setEditTreeSheet(WebSiteExportKWVEditTreeSheet *sheet)
{
    m_editTreeSheet = sheet;
}

void WebSiteExportKWVPane::setEditUserSheet(WebSiteExportKWVEditUserSheet *sheet)
{
    m_editUserSheet = sheet;
}

// Drops the upload's progress window and cancels whichever of the five sheets is open. The
// export's progress window is left alone and is dropped by teardown; an open alert stays too.
void WebSiteExportKWVPane::closeAllSheets()
{
    m_uploadProgressWindow.reset();
    if (m_editTreeSheet)
        m_editTreeSheet->cancelAction();
    if (m_registerNewTreeSheet)
        m_registerNewTreeSheet->cancelAction();
    if (m_loginSheet)
        m_loginSheet->cancelAction();
    if (m_registerNewUserSheet)
        m_registerNewUserSheet->cancelAction();
    if (m_editUserSheet)
        m_editUserSheet->cancelAction();
}

// MARK: export and upload

QString WebSiteExportKWVPane::uploadBaseFolder()
{
    const QString temp = DatabasesManager::pathToKinweaveTempFolder();
    if (temp.isEmpty())
        return QString();
    return QDir(temp).filePath(latin(K::BaseFolderName));
}

// Used for both the export and the upload. The window is already open when it is returned, and the
// caller drops its pointer when the work ends.
ProgressWindow::Pointer WebSiteExportKWVPane::makeProgressWindow()
{
    ProgressWindow::Pointer window = ProgressWindow::make(windowForAlerts());
    window->setHeadlineTextString(text("_WebSiteExport_ProgressWindow_Headline"));
    window->setInformativeTextString(text("_WebSiteSaveToDiskProgressWindow_Preparing"));
    window->setIcon(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("LargeWebSiteIcon")));
    window->setProgress(0);
    window->open();
    return window;
}

// Returns at once and starts the work 100 ms later from the event loop, after the caller has
// finished closing its sheet or adding the pane. The timer is bound to this pane and does not fire
// once the pane is destroyed.
void WebSiteExportKWVPane::exportTree()
{
    QPointer<WebSiteExportKWVPane> self = this;
    QTimer::singleShot(100, this, [self] {
        if (self)
            self->delayedExportTree();
    });
}

void WebSiteExportKWVPane::delayedExportTree()
{
    const QString base = uploadBaseFolder();
    if (base.isEmpty() || !m_configuredController)
        return;
    m_exportProgressWindow = makeProgressWindow();
    // The pane listens only while the export runs. The progress window exists before the delegate
    // is set and is dropped after it is cleared, so each progress call finds its window.
    m_configuredController->setWebSiteExportControllerDelegate(this);
    m_configuredController->setWebSiteTitle(m_server->treeName());
    // Online, hiding the living leaves them out: a name alone already tells who lives in the family.
    m_configuredController->setLeavesOutLivingPersons(m_configuredController->hideLivingPersonDetails());
    // Only a folder of ours inside the program's temporary folder is ever emptied.
    QDir(base).removeRecursively();
    const QString site = QDir(base).filePath(latin(K::SiteFolderName));
    Message error;
    // If the folder cannot be made, the export is not started and the error stays empty; the alert
    // below then falls back to the general text.
    const bool written = QDir().mkpath(site) && m_configuredController->startExportTo(site, &error);
    m_configuredController->setWebSiteExportControllerDelegate(nullptr);
    m_exportProgressWindow.reset();
    if (!written) {
        // A broken site never replaces the hosted one.
        alert(text("_WebSiteExport_KWVExport_Export_Failed"),
            error.isEmpty() ? text("_WebSiteExport_PreviewFailed") : error.text(), {ok()});
        m_server->getTrees();
        return;
    }
    uploadTreeLocatedAt(site);
}

// Hands the server the written folder together with the list of persons. When living persons are
// hidden, they are taken out of the list just as they were left out of the pages: of 120 persons
// with 45 living, 75 are passed on. Without an export controller the list is empty.
void WebSiteExportKWVPane::uploadTreeLocatedAt(const QString &folder)
{
    m_uploadProgressWindow = makeProgressWindow();
    QList<Person *> persons =
        m_configuredController ? m_configuredController->personsToExport() : QList<Person *>();
    if (m_configuredController && m_configuredController->hideLivingPersonDetails())
        persons.removeIf([](const Person *person) { return person->isLiving(); });
    m_server->uploadTree(m_server->treeName(), folder, persons);
}

void WebSiteExportKWVPane::uploadedTree(const QString &treeName)
{
    m_uploadProgressWindow.reset();
    // Asked for before the alert, so the table can already show the tree's new status while the
    // question is open.
    m_server->getTrees();
    QPointer<WebSiteExportKWVPane> self = this;
    alert(text("_WebSiteExport_KWVExport_Successful"),
        text("_WebSiteExport_KWVExport_Successful_Informative_Text"),
        {ok(), text("_WebSiteExport_KWVExport_Open_In_Browser")}, [self, treeName](int code) {
            if (self && code == 1001)
                self->openTreeInBrowserWithName(treeName);
        });
}

void WebSiteExportKWVPane::uploadFailedWithError(const WebSiteExportKWVError &error)
{
    m_uploadProgressWindow.reset();
    m_server->getTrees();
    // The server controller may know a better text for the error. Null means that it has none, and
    // the error's own description is shown instead.
    const QString described = m_server->localizedErrorDescriptionForKWVError(error);
    alert(text("_WebSiteExport_KWVExport_Failed"),
        described.isNull() ? error.localizedDescription : described, {ok()});
}

void WebSiteExportKWVPane::uploadDidReachLevel(float level)
{
    if (m_uploadProgressWindow)
        m_uploadProgressWindow->setProgress(level);
}

// The level -1 is no share of the work; it marks a step without a measurable length.
void WebSiteExportKWVPane::uploadDidBeginLongTask()
{
    if (m_uploadProgressWindow)
        m_uploadProgressWindow->setProgress(-1.0);
}

// Nothing has to be undone, because the next call of uploadDidReachLevel overwrites the -1.
void WebSiteExportKWVPane::uploadDidEndLongTask() { }

void WebSiteExportKWVPane::uploadDidReachProgressInformativeText(const QString &text)
{
    if (m_uploadProgressWindow)
        m_uploadProgressWindow->setInformativeTextString(text);
}

void WebSiteExportKWVPane::uploadDidReachProgressTextUnderIndicator(const QString &text)
{
    if (m_uploadProgressWindow)
        m_uploadProgressWindow->setProgressTextUnderIndicator(text);
}

void WebSiteExportKWVPane::exportDidReachLevel(float level)
{
    if (m_exportProgressWindow)
        m_exportProgressWindow->setProgress(level);
}

void WebSiteExportKWVPane::exportDidReachProgressInformativeText(const QString &text)
{
    if (m_exportProgressWindow)
        m_exportProgressWindow->setInformativeTextString(text);
}

void WebSiteExportKWVPane::exportDidReachProgressTextUnderIndicator(const QString &text)
{
    if (m_exportProgressWindow)
        m_exportProgressWindow->setProgressTextUnderIndicator(text);
}

// MARK: failures that end the session

void WebSiteExportKWVPane::errorAlertThenLogOut(const QString &message, const QString &informative)
{
    closeAllSheets();
    QPointer<WebSiteExportKWVPane> self = this;
    alert(message, informative, {ok()}, [self](int code) {
        if (self && code == 1000)
            self->logoutButtonAction();
    });
}

void WebSiteExportKWVPane::receivedServerError(const WebSiteExportKWVError &error)
{
    // The server's own status and reason go with it.
    errorAlertThenLogOut(text("_WebSiteExport_KWVExport_Server_Error"),
        text("_WebSiteExport_KWVExport_Server_Error_Informative_Text").arg(error.localizedDescription));
}

void WebSiteExportKWVPane::receivedClientError(const WebSiteExportKWVError &error)
{
    errorAlertThenLogOut(text("_WebSiteExport_KWVExport_Client_Error"),
        text("_WebSiteExport_KWVExport_Client_Error_Informative_Text").arg(error.localizedDescription));
}

void WebSiteExportKWVPane::receivedUnknownError(const WebSiteExportKWVError &error)
{
    errorAlertThenLogOut(text("_WebSiteExport_KWVExport_Unknown_Error"),
        text("_WebSiteExport_KWVExport_Unknown_Error_Informative_Text").arg(error.localizedDescription));
}

void WebSiteExportKWVPane::receivedConnectionError(const WebSiteExportKWVError &error)
{
    // The error's code is put in brackets after its description: "Host not found" with code 3
    // reads "Host not found (3)".
    errorAlertThenLogOut(text("_WebSiteExport_KWVExport_Connection_Error"),
        QStringLiteral("%1 (%2)").arg(error.localizedDescription).arg(error.code));
}
