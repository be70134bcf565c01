/*
 * Offers the known databases in a window that exists only while it is wanted. open() builds it
 * when m_window is null, and buildWindow() ends by filling the list, which every later change
 * notification refills. The window deletes itself after closing; both QPointers then turn null,
 * which tells the other methods that there is nothing to act on.
 */
#include "app/Application/WelcomeWindowController.h"

#include "app/Application/MyDocument.h"
#include "app/Application/MyDocumentController.h"

#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {
QPointer<WelcomeWindowController> g_replacement;
} // namespace

WelcomeWindowController *WelcomeWindowController::sharedWelcomeWindowController()
{
    // Checked before the static below, so the standard controller is not built while a replacement
    // stands. The QPointer turns null if the replacement is destroyed, and the standard one is
    // used again.
    if (g_replacement)
        return g_replacement;
    // Built on first use. The static holds a plain pointer, so no destructor runs for the
    // controller at program exit.
    static WelcomeWindowController *shared = new WelcomeWindowController;
    return shared;
}

void WelcomeWindowController::setSharedWelcomeWindowController(WelcomeWindowController *controller)
{
    g_replacement = controller;
}

WelcomeWindowController::WelcomeWindowController()
{
    // The block captures this, so the destructor has to take the observer away; a later
    // notification would otherwise call into a destroyed object.
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(PackageKeys::AvailableDatabasesChangedNotification),
        [this](const Notification &) { reloadDatabases(); });
}

WelcomeWindowController::~WelcomeWindowController()
{
    NotificationCenter::defaultCenter()->removeObserver(this);
    // The window has no parent that would delete it. After a close the pointer is null and this
    // does nothing.
    delete m_window;
}

QWidget *WelcomeWindowController::window() const
{
    return m_window;
}

bool WelcomeWindowController::isOpen() const
{
    QWidget *shown = window();
    // A window closed a moment ago lives until the event loop deletes it, so a pointer that is not
    // null does not yet mean open.
    return shown && shown->isVisible();
}

void WelcomeWindowController::buildWindow()
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("WelcomeWindow"));
    window->setWindowTitle(ApplicationTexts::mainTableText("_WelcomeWindow_Title"));
    auto *layout = new QVBoxLayout(window);
    auto *title = new QLabel(ApplicationTexts::mainTableText("_WelcomeWindow_Title"), window);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    m_databasesList = new QListWidget(window);
    m_databasesList->setObjectName(QStringLiteral("databasesList"));
    layout->addWidget(m_databasesList, 1);
    // The connection goes away with the list, so building the window again does not leave a second
    // one behind.
    connect(m_databasesList, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem *item) {
        MyDocumentController *controller = MyDocumentController::sharedDocumentController();
        if (!controller || !item)
            return;
        controller->openDocumentWithContentsOfURL(item->data(Qt::UserRole).toString(), true,
            [controller](MyDocument *document, bool, const DocumentError &error) {
                // An error is presented only when no document came back and the error says
                // something; an empty one ends the attempt silently.
                if (!document && !error.isEmpty())
                    controller->presentError(error);
            });
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *quit = new QPushButton(L("CoreCommon", "_Common_QuitButton"), window);
    quit->setObjectName(QStringLiteral("quitButton"));
    connect(quit, &QPushButton::clicked, this, [] {
        if (MyDocumentController *controller = MyDocumentController::sharedDocumentController())
            controller->terminate();
    });
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    window->resize(560, 420);
    m_window = window;
    // Notifications tell only of changes, so the first contents have to be fetched here.
    reloadDatabases();
}

void WelcomeWindowController::reloadDatabases()
{
    // Notifications also arrive while no window is built.
    if (!m_databasesList)
        return;
    // Emptied before the check below, so a manager that is not started leaves an empty list
    // instead of old entries.
    m_databasesList->clear();
    DatabasesManager *manager = DatabasesManager::sharedDatabasesManager();
    if (!manager->isStarted())
        return;
    const auto infos =
        manager->allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases();
    for (const DatabasesManagerDatabaseInfo *info : infos) {
        // Giving the list as parent appends the item and hands it over; clear() deletes it.
        auto *item = new QListWidgetItem(info->databaseName(), m_databasesList);
        item->setData(Qt::UserRole, info->databaseURL());
        item->setToolTip(info->databaseURL());
    }
}

void WelcomeWindowController::open()
{
    if (!m_window)
        buildWindow();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void WelcomeWindowController::close()
{
    if (m_window)
        m_window->close();
}

void WelcomeWindowController::manageBackups(QObject *)
{
    if (!isOpen())
        open();
}
