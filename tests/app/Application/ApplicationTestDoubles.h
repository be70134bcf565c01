/*
 * Surrounds a MyDocumentController with observable collaborators and gives tests the means to
 * prepare packages and settings and to deal with the windows that come up. The recorders for the
 * framework, CloudKit, statistics and preferences pass their noted calls on to the base class, so
 * the real work still happens. Those for the system, the navigation menu and the welcome window
 * replace the behaviour, so nothing reaches the desktop. ControllerFixture owns the log and the
 * recorders, hands them to the controller and ends the controller before them. The free functions
 * further down work without a fixture.
 */
#pragma once

// Recorders in place of the document controller's collaborators: each call is written to one log,
// so a test sees what the controller did and in which order.

#include "app/Application/Documents/MyDocumentController.h"
#include "app/Application/FrameworkServices.h"
#include "app/Application/Menus/NavigationMenuController.h"
#include "app/Application/Preferences/BRPreferenceWindowController.h"
#include "app/Application/SystemServices.h"
#include "app/Application/WelcomeWindow/WelcomeWindowController.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Stats/BrelinStats.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/UserDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QtTest>

#include <functional>
#include <memory>

// The recorders hold plain pointers to this log, so it has to outlive them. Entries are text, with
// an argument after a colon where one matters, as in stats.make:YES, so a test can compare them
// directly.
struct CallLog
{
    QStringList calls;
    // Runs at each call, so a test can look at the state of things at that moment.
    std::function<void(const QString &)> onCall;
    void add(const QString &call)
    {
        // Appended before onCall runs, so the callback finds the current call as the last entry. A
        // callback that makes a recorded call itself comes back in here and must not do so without
        // end.
        calls.append(call);
        if (onCall)
            onCall(call);
    }
};

// Answers the questions about the service from public fields that a test may change at any moment,
// even from the log's callback. Starting, teardown and migration are done by the base class.
class RecordingCloudKit : public CloudKitCoordinator
{
public:
    explicit RecordingCloudKit(CallLog *log)
        : m_log(log)
    {
    }
    void start() override
    {
        // Noted before the base class acts, so whatever that work causes to be logged comes after
        // this entry. The other recorders that pass calls on keep the same order.
        m_log->add(QStringLiteral("cloudkit.start"));
        CloudKitCoordinator::start();
    }
    void teardown() override
    {
        m_log->add(QStringLiteral("cloudkit.teardown"));
        CloudKitCoordinator::teardown();
    }
    bool systemVersionIsCompatible() const override { return compatible; }
    bool isCloudKitAvailable() const override { return available; }
    bool isAnyDatabaseHandlerSyncing() const override { return syncing; }
    // One field answers both this question and the narrower one above, so a test cannot present a
    // handler that is marked to sync again while none is syncing.
    bool isAnyDatabaseHandlerSyncingOrMarkedToSyncAgain() const override { return syncing; }
    QList<CloudKitCoordinatorDatabaseHandler *> databaseHandlers() const override { return handlers; }
    Message migrateDatabaseFromiCloudToCloudKit(const QString &path, QString *newPath) override
    {
        // Only the file name goes into the log, because temporary folders have a different path at
        // each run: a package at /tmp/x/Tree.kwvpkg is noted as cloudkit.migrate:Tree.kwvpkg.
        m_log->add(QStringLiteral("cloudkit.migrate:") + QFileInfo(path).fileName());
        return CloudKitCoordinator::migrateDatabaseFromiCloudToCloudKit(path, newPath);
    }
    bool compatible = false;
    // The service's answers stay those of this system (not available) unless a test says otherwise.
    bool available = false;
    bool syncing = false;
    // Handed out as it stands. This class deletes none of the handlers, so a test that puts one in
    // has to keep it alive and delete it.
    QList<CloudKitCoordinatorDatabaseHandler *> handlers;

private:
    CallLog *m_log;
};

// Made by RecordingFramework::makeStats, so the end of the statistics shows up in the same log as
// the controller's other steps. The base constructor runs before m_log is set, and virtual calls
// made during it do not reach this class.
class RecordingStats : public BrelinStats
{
public:
    RecordingStats(CallLog *log, BrelinStatsDelegateProtocol *delegate, bool quests)
        : BrelinStats(delegate, quests)
        , m_log(log)
    {
    }
    void appWillTerminate() override
    {
        m_log->add(QStringLiteral("stats.appWillTerminate"));
        BrelinStats::appWillTerminate();
    }

private:
    CallLog *m_log;
};

// Since the base class does its work after each noted call, a launch in a test really writes the
// standard settings and starts the databases manager. The log and the coordinator are borrowed and
// must outlive this object.
class RecordingFramework : public FrameworkServices
{
public:
    RecordingFramework(CallLog *log, CloudKitCoordinator *coordinator)
        : m_log(log)
        , m_coordinator(coordinator)
    {
    }
    void setStandardColorsOverwritingExistingColors(bool overwrite) override
    {
        // The flag is part of the entry, so a test can tell colors:YES, which replaces existing
        // colours, from colors:NO, which leaves them.
        m_log->add(QStringLiteral("colors:%1").arg(overwrite ? "YES" : "NO"));
        FrameworkServices::setStandardColorsOverwritingExistingColors(overwrite);
    }
    void setResearchAssistantStandardPreferences(bool overwrite) override
    {
        m_log->add(QStringLiteral("researchAssistant:%1").arg(overwrite ? "YES" : "NO"));
        FrameworkServices::setResearchAssistantStandardPreferences(overwrite);
    }
    void setStandardDateFormatsIfNecessary() override
    {
        m_log->add(QStringLiteral("dateFormats.ifNecessary"));
        FrameworkServices::setStandardDateFormatsIfNecessary();
    }
    void validateStandardDateFormatsIfNecessary() override
    {
        m_log->add(QStringLiteral("dateFormats.validate"));
        FrameworkServices::validateStandardDateFormatsIfNecessary();
    }
    QString standardSystemDateFormat() override
    {
        m_log->add(QStringLiteral("dateFormats.system"));
        return FrameworkServices::standardSystemDateFormat();
    }
    void initDateParser() override
    {
        m_log->add(QStringLiteral("dateParser.init"));
        FrameworkServices::initDateParser();
    }
    void startupDatabasesManager() override
    {
        m_log->add(QStringLiteral("databases.startup"));
        FrameworkServices::startupDatabasesManager();
    }
    void cleanupKinweaveTempFolder() override
    {
        m_log->add(QStringLiteral("tempFolder.cleanup"));
        FrameworkServices::cleanupKinweaveTempFolder();
    }
    void initializeHistoryDatabase() override
    {
        m_log->add(QStringLiteral("history.initialize"));
        FrameworkServices::initializeHistoryDatabase();
    }
    void closeHistoryDatabase() override
    {
        m_log->add(QStringLiteral("history.close"));
        FrameworkServices::closeHistoryDatabase();
    }
    // Leaves no entry in the log, so the recorded order does not depend on how often the
    // coordinator is asked for.
    CloudKitCoordinator *cloudKitCoordinator() override { return m_coordinator; }
    void checkAndShowAdsWithDelegate(BRAdsDelegateProtocol *delegate) override
    {
        m_log->add(QStringLiteral("ads"));
        FrameworkServices::checkAndShowAdsWithDelegate(delegate);
    }
    // The caller owns the new object, which keeps a pointer to the log and therefore has to be
    // gone before the log is.
    std::unique_ptr<BrelinStats> makeStats(BrelinStatsDelegateProtocol *delegate, bool quests) override
    {
        m_log->add(QStringLiteral("stats.make:%1").arg(quests ? "YES" : "NO"));
        return std::make_unique<RecordingStats>(m_log, delegate, quests);
    }

private:
    CallLog *m_log;
    CloudKitCoordinator *m_coordinator;
};

// Calls nothing in SystemServices: no browser opens, the computer is not kept awake, and a request
// to quit does not end the test program.
class RecordingSystem : public SystemServices
{
public:
    explicit RecordingSystem(CallLog *log)
        : m_log(log)
    {
    }
    void registerForRemoteNotificationTypes(int types) override
    {
        m_log->add(QStringLiteral("remoteNotifications:%1").arg(types));
    }
    quint32 createPowerAssertion(const QString &, int, const QString &name) override
    {
        m_log->add(QStringLiteral("powerAssertion.create:%1").arg(name));
        // Counts up before returning, so the first identifier is 1 and each assertion has its own.
        // A test can thus match powerAssertion.release:1 with the first creation in the log.
        return ++m_lastAssertion;
    }
    void releasePowerAssertion(quint32 identifier) override
    {
        m_log->add(QStringLiteral("powerAssertion.release:%1").arg(identifier));
    }
    bool openURL(const QUrl &url) override
    {
        m_log->add(QStringLiteral("open:") + url.toString());
        // The link is in the log whether or not it is taken, so a test can set the answer to false
        // and still see what was tried.
        return opensURLs;
    }
    // Keeps the handler so that a test can call willSleep() and play the computer going to sleep.
    // A second registration replaces the first, and before any registration the function is empty
    // and must not be called.
    void observeWillSleep(std::function<void()> handler) override { willSleep = std::move(handler); }
    void quitApplication() override { m_log->add(QStringLiteral("quit")); }
    void beep() override { m_log->add(QStringLiteral("beep")); }

    // The machine's announcement of sleep, as the controller asked to hear it.
    std::function<void()> willSleep;
    // Whether a browser or viewer takes the links handed to it.
    bool opensURLs = true;

private:
    CallLog *m_log;
    quint32 m_lastAssertion = 0;
};

// Builds no menu. Tests that need the real one ask ControllerFixture for it.
class RecordingNavigation : public NavigationMenuController
{
public:
    explicit RecordingNavigation(CallLog *log)
        : m_log(log)
    {
    }
    void initKeyboardNavigation() override { m_log->add(QStringLiteral("navigation.init")); }
    void teardownKeyboardNavigation() override { m_log->add(QStringLiteral("navigation.teardown")); }
    void updateNavigationMenu() override { m_log->add(QStringLiteral("navigation.update")); }

private:
    CallLog *m_log;
};

class RecordingWelcome : public WelcomeWindowController
{
public:
    explicit RecordingWelcome(CallLog *log)
        : m_log(log)
    {
    }
    void open() override
    {
        // Counted before the entry is made, so a callback on the log already sees this opening in
        // the number.
        ++opens;
        m_log->add(QStringLiteral("welcome.open"));
    }
    void close() override { m_log->add(QStringLiteral("welcome.close")); }
    // There is never a window behind this recorder, so code that asks for it has to cope with
    // null.
    QWidget *window() const override { return nullptr; }
    int opens = 0;

private:
    CallLog *m_log;
};

// The pane is still added by the base class; the log gets only the nib name, in the order in which
// the panes are added.
class RecordingPreferences : public BRPreferenceWindowController
{
public:
    explicit RecordingPreferences(CallLog *log)
        : m_log(log)
    {
    }
    BRPreferencePane *addPreferencePaneFromNibFileNamed(const QString &nibName, const QString &paneName,
        const QImage &icon, const QString &className) override
    {
        m_log->add(QStringLiteral("preferences:") + nibName);
        return BRPreferenceWindowController::addPreferencePaneFromNibFileNamed(
            nibName, paneName, icon, className);
    }

private:
    CallLog *m_log;
};

// A document controller whose collaborators all record. The welcome window recorder is the shared
// welcome window while the fixture lives.
struct ControllerFixture
{
    // The order of these members matters. The recorders take the address of the log, and the
    // framework also that of cloudKit, so both must be built earlier; as members are destroyed in
    // reverse, they also go later.
    CallLog log;
    RecordingCloudKit cloudKit {&log};
    RecordingWelcome welcome {&log};
    RecordingPreferences preferences {&log};
    std::shared_ptr<RecordingFramework> framework = std::make_shared<RecordingFramework>(&log, &cloudKit);
    std::shared_ptr<RecordingSystem> system = std::make_shared<RecordingSystem>(&log);
    std::shared_ptr<RecordingNavigation> navigation = std::make_shared<RecordingNavigation>(&log);
    std::unique_ptr<MyDocumentController> controller;

    // With realNavigation the program's navigation menu is used in place of the recorder.
    explicit ControllerFixture(bool realNavigation = false)
    {
        // Set before the controller is made, so that the shared welcome window is already the
        // recorder if the controller asks for it while being built.
        WelcomeWindowController::setSharedWelcomeWindowController(&welcome);
        MyDocumentControllerCollaborators collaborators;
        collaborators.framework = framework;
        collaborators.system = system;
        // With the real menu the navigation recorder still exists but is not handed over, so no
        // navigation entries appear in the log.
        if (realNavigation)
            collaborators.navigationMenu = std::make_shared<NavigationMenuController>();
        else
            collaborators.navigationMenu = navigation;
        collaborators.preferenceWindowController = &preferences;
        controller = std::make_unique<MyDocumentController>(collaborators);
    }
    ~ControllerFixture()
    {
        // The controller goes first, while its collaborators and the shared welcome window still
        // exist, so calls it makes at its end are logged as well. Then the shared pointer is
        // cleared, because it would otherwise point to a destroyed recorder.
        controller.reset();
        WelcomeWindowController::setSharedWelcomeWindowController(nullptr);
    }
    // Kept out of the constructor, so that a test can set the recorders' answers or add a callback
    // before the program starts. The order is the one in which an application calls these two.
    void launch()
    {
        controller->awakeFromNib();
        controller->applicationWillFinishLaunching();
    }
};

// The visible window of class T named objectName (any name when empty) once it shows, or none
// after timeout milliseconds.
template<class T>
inline T *waitForVisible(const QString &objectName, int timeout = 5000)
{
    // qWaitFor handles events between its tries, so a window opened by a timer or a queued call
    // can appear meanwhile. When several windows match in one pass, the last in the list is
    // returned. A timeout does not fail the test by itself, so the caller has to check for null.
    T *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *candidate = qobject_cast<T *>(widget);
                if (candidate && candidate->isVisible()
                    && (objectName.isEmpty() || candidate->objectName() == objectName))
                    found = candidate;
            }
            return found != nullptr;
        },
        timeout);
    return found;
}

// Every setting gone, as on a computer where the program never ran.
inline void removeAllSettings()
{
    // A living controller reacts to changed settings, as its autosave timer does, so call this
    // before the fixture is made.
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    for (const QString &key : defaults->allKeys())
        defaults->removeObjectForKey(key);
}

// A saved package with the given number of persons.
// A temporary folder inside the databases folder: packages there open without being moved first.
inline QString databasesFolderTemplate()
{
    // Creates nothing: QTemporaryDir replaces the six X with random characters and makes the
    // folder.
    return DatabasesManager::sharedDatabasesManager()->localDatabasesURL() + QStringLiteral("/test-XXXXXX");
}

// A saved package with what fill makes in it.
inline void makePackageWith(const QString &path, const std::function<void(ManagedObjectContext *)> &fill)
{
    // The package controller is removed at the end, so that whoever opens the path later does not
    // start from the one used here. The QVERIFY2 lines return from this function only: the test is
    // marked as failed, but its caller goes on.
    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    Message error;
    QVERIFY2(controller->open(&error), qPrintable(error.logLine()));
    fill(controller->managedObjectContext());
    QVERIFY2(controller->save(&error), qPrintable(error.logLine()));
    CoreDataPackageController::removePackageController(controller);
}

// The persons are numbered from 0, so a count of 2 gives Person 0 and Person 1. A count of 0 still
// leaves a saved package, with nobody in it.
inline void makePackage(const QString &path, int persons)
{
    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    Message error;
    QVERIFY2(controller->open(&error), qPrintable(error.logLine()));
    for (int i = 0; i < persons; ++i)
        controller->managedObjectContext()->createNewPerson()->setFirstName(
            QStringLiteral("Person %1").arg(i));
    QVERIFY2(controller->save(&error), qPrintable(error.logLine()));
    CoreDataPackageController::removePackageController(controller);
}

// The databases folder, and emptying a folder between tests.
inline QString databasesFolder()
{
    // Cleaning removes doubled slashes and one at the end, so callers can append a slash and a
    // name and compare the result with other clean paths.
    return QDir::cleanPath(DatabasesManager::sharedDatabasesManager()->localDatabasesURL());
}

inline void clearFolder(const QString &path)
{
    // Hidden entries have to be asked for, as QDir leaves them out otherwise, and NoDotAndDotDot
    // keeps the loop away from the folder itself and its parent. The folder stays; one that does
    // not exist gives an empty list.
    for (const QFileInfo &entry :
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// The person count a package recorded at its last save.
inline int personCountOf(const QString &package)
{
    // Reads the package's metadata and not its persons, so changes that are not yet saved do not
    // count. A missing entry becomes 0, the same answer as for an empty tree.
    return CoreDataPackageController::metadataForPackageAtURL(package)
        .value(QLatin1String(PackageKeys::coreDataPackageController_MetadataPersonCount))
        .toInt();
}

// The visible alert of the given name (any, for an empty name), or none.
inline QMessageBox *visibleMessageBox(const QString &objectName)
{
    // Looks once and handles no events, so it suits a check that no alert is up; use
    // waitForVisible for one that is still to come.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(window);
        if (box && box->isVisible() && (objectName.isEmpty() || box->objectName() == objectName))
            return box;
    }
    return nullptr;
}

// Clicks the button of that text in the alert of that name once it shows; false when the alert
// or the button is not there.
inline bool answerAlert(const QString &objectName, const QString &button)
{
    QMessageBox *alert = waitForVisible<QMessageBox>(objectName);
    if (!alert)
        return false;
    for (QAbstractButton *each : alert->buttons()) {
        // The whole text has to match, including an & that marks a shortcut letter.
        if (each->text() == button) {
            QTest::mouseClick(each, Qt::LeftButton);
            // Returns at once, because the click may close the alert and the buttons still in the
            // list could go with it.
            return true;
        }
    }
    return false;
}

// Keeps an alert left over from one test from being taken for the next one's. Other windows stay
// open.
inline void closeAlerts()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(window) && window->isVisible())
            window->close();
    }
}
