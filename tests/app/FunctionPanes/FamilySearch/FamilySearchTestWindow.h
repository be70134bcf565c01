#pragma once

// What the FamilySearch window tests share: the loopback service set up and taken down around each
// test, alerts waited for by name, screenshots kept for a look, and the login as a user types it in
// the login pane or straight through the coordinator; and the small steps of a user: a row clicked,
// a button found by its title, the popover on top, the requests the service saw.

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/FakeFamilySearchServer.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchLoginPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchStartPane.h"

#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <initializer_list>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace FamilySearchTestWindow {

// Once a test program: passwords kept in memory only, no animations to wait for.
inline void setUpTestProgram()
{
    SecretStore::setUsesMemoryStore(true);
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
}

// Before a test: a fresh loopback service with the settings pointing at it, and (where the login
// asks) the password never kept. False when the service did not start.
inline bool startService(FakeFamilySearchServer *&server, QObject *parent, bool neverStorePassword)
{
    server = new FakeFamilySearchServer(parent);
    if (!server->start())
        return false;
    server->pointSettingsHere();
    if (neverStorePassword)
        UserDefaults::standardUserDefaults()->setBoolForKey(
            true, QLatin1String(FamilySearchKeys::NeverStorePasswordInKeyChainKey));
    return true;
}

// After a test that logged in through the login pane: what the login remembered (and moreKeys)
// forgotten, and the service gone.
inline void stopServiceForgettingLogin(
    FakeFamilySearchServer *&server, std::initializer_list<const char *> moreKeys = {})
{
    namespace K = FamilySearchKeys;
    for (const char *key :
        {K::NeverStorePasswordInKeyChainKey, K::LastUsedAccountNameKey, K::LastUsedAccountNamesOfTreesKey})
        UserDefaults::standardUserDefaults()->removeObjectForKey(QLatin1String(key));
    for (const char *key : moreKeys)
        UserDefaults::standardUserDefaults()->removeObjectForKey(QLatin1String(key));
    delete server;
    server = nullptr;
}

inline QMessageBox *waitForAlert(QWidget *window, const QString &name)
{
    QMessageBox *found = nullptr;
    EditorPaneTestDatabase::waitUntil([&] {
        QMessageBox *box = visibleMessageBoxIn(window);
        found = box && box->objectName() == name ? box : nullptr;
        return found != nullptr;
    });
    return found;
}

inline void keepScreenshot(QWidget *widget, const QString &name)
{
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty() && widget)
        widget->grab().save(
            QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Edit ▸ FamilySearch, the loopback service's user and password typed and sent, and Later to the
// question of keeping the password. False when the login pane never showed.
inline bool typeTheLogin(EditorPaneTestDatabase &db)
{
    if (!db.openFunction(QStringLiteral("FamilySearchIntegration")))
        return false;
    if (!EditorPaneTestDatabase::waitUntil([&db] {
            FamilySearchLoginPane *pane = db.pane<FamilySearchLoginPane>();
            return pane && pane->userNameTextField() && pane->userNameTextField()->isVisible();
        }))
        return false;
    FamilySearchLoginPane *login = db.pane<FamilySearchLoginPane>();
    login->userNameTextField()->clear();
    login->passwordTextField()->clear();
    QTest::keyClicks(login->userNameTextField(), QStringLiteral("ann.kinweave"));
    QTest::keyClicks(login->passwordTextField(), QStringLiteral("p&ss+w=rd"));
    QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    if (QMessageBox *question = waitForAlert(db.window, QStringLiteral("FamilySearchStorePasswordQuestion")))
        QTest::mouseClick(buttonTitled(question, QStringLiteral("Later")), Qt::LeftButton);
    return true;
}

// The login, then the dashboard once it has come to rest.
inline FamilySearchStartPane *logInFromTheWindow(EditorPaneTestDatabase &db)
{
    if (!typeTheLogin(db))
        return nullptr;
    EditorPaneTestDatabase::waitUntil([&db] {
        return db.pane<FamilySearchStartPane>() && !db.controller()->areAnyPaneAnimationsInProgress();
    });
    return db.pane<FamilySearchStartPane>();
}

// Edit ▸ Persons once the window has set up its panes, resting on the start person; null when it
// did not open.
inline EditPersonSheetPane *openPersonEditor(EditorPaneTestDatabase &db)
{
    if (!db.window || !QTest::qWaitFor([&] { return db.window->findChild<PlaceholderPaneContentView *>(); }))
        return nullptr;
    if (!db.openFunction(QStringLiteral("EditPersonSheet")))
        return nullptr;
    (void)QTest::qWaitFor([&] {
        EditPersonSheetPane *pane = db.pane<EditPersonSheetPane>();
        return pane && !db.controller()->areAnyPaneAnimationsInProgress() && pane->currentPerson();
    });
    return db.pane<EditPersonSheetPane>();
}

// Signs the document in without the login pane, for tests whose window stays where it is.
inline bool logInDirectly(FamilySearchCoordinator *coordinator)
{
    class Login : public FamilySearchLoginDelegate
    {
    public:
        QString loginUserName() const override { return QStringLiteral("ann.kinweave"); }
        QString loginPassword() const override { return QStringLiteral("p&ss+w=rd"); }
    };
    static Login login;
    coordinator->loginWithDelegate(&login);
    return EditorPaneTestDatabase::waitUntil([coordinator] { return coordinator->isLoggedIn(); });
}

// How many requests of method to path the service has answered.
inline int requestCount(FakeFamilySearchServer *server, const QByteArray &method, const QString &path)
{
    int count = 0;
    for (const LoopbackHttpServer::Request &request : server->requests())
        count += request.method == method && request.path == path;
    return count;
}

// The floating widget of this class once it is on top and open.
template<class Widget>
Widget *topmost()
{
    Widget *found = nullptr;
    EditorPaneTestDatabase::waitUntil([&] {
        found = qobject_cast<Widget *>(BaseFloatingWidget::currentTopmostWidget());
        return found && found->isOpen();
    });
    return found;
}

inline QPushButton *buttonTitledIn(QWidget *root, const QString &title)
{
    if (!root)
        return nullptr;
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        if (button->text() == title && button->isVisible())
            return button;
    }
    return nullptr;
}

inline void clickRow(AquaSelectionInfoTableView *table, int row)
{
    table->scrollTo(table->model()->index(row, 0));
    QTest::mouseClick(
        table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
}

} // namespace FamilySearchTestWindow
