/*
 * Runs an application controller through launch, document handling and quitting, with test doubles
 * standing in for the system around it. Most tests build a ControllerFixture, prepare settings or
 * files, drive the controller, then check its state and the calls that the doubles wrote to the
 * fixture's log. Order matters in two ways: what a launch is to find must be in place before the
 * launch runs, and the log is cleared before a step whose calls are checked alone. Settings, the
 * databases folder and the history database are shared by the whole process, so init() and
 * cleanup() reset them around each test. brokenOrder() checks sequences as pairs of steps, which
 * lets unrelated calls appear in between.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesDatabaseFileView.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesView.h"

#include "app/Application/ApplicationBundle.h"
#include "app/Application/ApplicationUserDefaultsKeys.h"
#include "app/Application/Documents/MyDocument.h"
#include "app/Application/Preferences/BRPreferencePane.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"

#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/History/HistoryDatabase.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Research/ResearchAssistant.h"
#include "KinweaveCore/Stats/BRAds.h"

#include "platform/Deferred.h"
#include "platform/Localization.h"
#include "platform/ValueTransformer.h"

#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {
UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// Tests leave boxes open on purpose or when a check fails half-way, so this takes every top-level
// QMessageBox, whoever made it.
void closeMessageBoxes()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget))
            box->deleteLater();
    }
    // deleteLater() only posts an event, which would otherwise wait for an event loop to run.
    // Sending those events here destroys the boxes before the next test starts, so it can't find
    // an old one among the top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Orders the start-up must keep, as pairs (earlier, later). Steps in between, before or after do not
// matter, so a new step elsewhere leaves them alone; each step named must happen once.
using CallOrder = QList<QPair<QString, QString>>;

// Each step of steps before the next.
CallOrder inSequence(const QStringList &steps)
{
    // The steps a, b, c give the pairs (a, b) and (b, c), which together also fix a before c. An
    // empty list or a single step gives no pairs, so nothing would be checked for it, not even
    // that the step happened.
    CallOrder pairs;
    for (qsizetype i = 1; i < steps.size(); ++i)
        pairs.append({steps.at(i - 1), steps.at(i)});
    return pairs;
}

// The first pair the calls break, or an empty string when they keep all.
QString brokenOrder(const QStringList &calls, const CallOrder &pairs)
{
    // The pairs are tried in the order given and the first failure is returned, with the whole
    // call list in the text, so a failing test shows what really happened.
    for (const auto &[earlier, later] : pairs) {
        for (const QString &step : {earlier, later}) {
            // The count has to be checked before the positions. indexOf() gives -1 for a step that
            // never happened, and -1 is smaller than any position, so a missing earlier step would
            // otherwise pass as being in order. For a repeated step indexOf() would see only the
            // first call.
            if (calls.count(step) != 1)
                return QStringLiteral("%1 happened %2 times in %3")
                    .arg(step)
                    .arg(calls.count(step))
                    .arg(calls.join(QStringLiteral(", ")));
        }
        if (calls.indexOf(earlier) > calls.indexOf(later))
            return QStringLiteral("%1 came after %2 in %3")
                .arg(earlier, later, calls.join(QStringLiteral(", ")));
    }
    return QString();
}

// These are the eleven pane steps in the order they must be logged. launchRunsInOrder() splices
// the list into its sequence and uses the first entry as the moment when the panes begin, so
// moving or adding a pane at the front also moves that check.
const QStringList kPreferencePanes = {
    QStringLiteral("preferences:PreferencePaneGeneral"),
    QStringLiteral("preferences:PreferencePaneCategoryConfigurations"),
    QStringLiteral("preferences:PreferencePaneDatabase"),
    QStringLiteral("preferences:PreferencePaneColors"),
    QStringLiteral("preferences:PreferencePaneMaps"),
    QStringLiteral("preferences:PreferencePaneDateFormats"),
    QStringLiteral("preferences:PreferencePaneNameFormat"),
    QStringLiteral("preferences:PreferencePanePDF"),
    QStringLiteral("preferences:PreferencePaneFamilySearch"),
    QStringLiteral("preferences:PreferencePaneHistory"),
    QStringLiteral("preferences:PreferencePaneDefaultValues"),
};
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so rows don't
    // see each other's settings or files.
    void init()
    {
        removeAllSettings();
        ApplicationBundle::resetResourceSearchPaths();
        // This has to come before the folder is removed: databasesFolder() follows a folder chosen
        // at launch, as launchRunsInOrder() checks, and the removal is meant for the standard one.
        DatabasesManager::sharedDatabasesManager()->resetCustomLocalDatabaseURLToContainer();
        QDir(databasesFolder()).removeRecursively();
    }

    // Qt Test calls this even when a check has failed and left the test early. The fixture is a
    // local of the test, so it is already gone by now.
    void cleanup()
    {
        closeMessageBoxes();
        // Most tests launch without terminating, which leaves the shared history database open.
        // After a test that did terminate it is closed already, and this call comes on top of
        // that.
        HistoryDatabase::closeHistoryDatabase();
    }

    // Each row holds a key, the value a first launch must write, and a user's value. The user's
    // value has to differ from the standard one, or the second half of the test couldn't tell a
    // kept value from one that was overwritten.
    void missingSettingsAreWritten_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("standard");
        QTest::addColumn<QVariant>("users");
        // The key doubles as the row's name, so a failure names the setting, and a key can't
        // sensibly be listed twice.
        auto row = [](const char *key, const QVariant &standard, const QVariant &users) {
            QTest::newRow(key) << QString::fromLatin1(key) << standard << users;
        };
        row("maxPersonAge", 100, 0);
        row("showHelpTextInEmptyList", true, false);
        row("alwaysSizeToFitCharts", true, false);
        row("adjustDateDateFormat", QStringLiteral("MM/dd/yyyy"), QStringLiteral("yyyy"));
        row("AutoCompletitionEnabled", true, false);
        row("showCompleteLocationString", true, false);
        // The standard value is asked for at run time, because the expected format isn't a fixed
        // text here.
        row("dateFormatForDatePicker", DateParser::standardSystemDateFormat(), QStringLiteral("yyyy-mm-dd"));
        row(ModelKeys::coreDataPackageController_NameFormatUserDefaultsKey, 0, 3);
        row(ModelKeys::coreDataPackageController_NameFormatForSortingIncludesNamePrefixUserDefaultsKey, true,
            false);
        row("reopenStartupWindowOnLastDocumentClose", true, false);
        row("imagesViewerReflectionEnabled", true, false);
        row("EditSheetView_ShowCounts", true, false);
        row("automaticallyAddLastNamesToInsertedChildrenAndParents", true, false);
        row("automaticallyAddLastNamesToInsertedPartners", true, false);
        row(ModelKeys::personAdditionalNamePreferenceConfigurationUserDefaultsKey, 1, 0);
        row("EditSheetViewAutomaticallySetFirstResponder", true, false);
        row("AnimateGUIElements", true, false);
        row("editSheetBaseFontSize", 12, 0);
        row("editSheetHideAddButtons", true, false);
        row("editSheetBorderBarViewsHeight", 40, 0);
        row("familySearchStartBackgroundTaskMatch", true, false);
        row("familySearchStartBackgroundTaskCheckUpdate", true, false);
        row("familySearchStartBackgroundTaskCheckFurtherInfo", true, false);
        row("familySearchStartBackgroundTaskOrdinances", true, false);
        row("familySearchBackgroundTaskCheckFurtherInfoParents", true, false);
        row("familySearchBackgroundTaskCheckFurtherInfoParters", true, false);
        row("familySearchBackgroundTaskCheckFurtherInfoEvents", true, false);
        // This row and the next have false as their standard value, so only the hasKey() check
        // shows that it was written: an absent flag would read as false too.
        row("familySearchOnlyShowPendingRecordMatchesCount", false, true);
        row("AutoSaveActive", false, true);
        row("AutoSaveInterval", 10, 0);
        row("CreateAutomaticBackups", true, false);
        // The framework's own settings come with them.
        row("manColor", QVariant(), QStringLiteral("1 0 0 1"));
        row(ResearchAssistant::questionBatchSizeKey, 50, 0);
    }

    void missingSettingsAreWritten()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, standard);
        QFETCH(QVariant, users);
        {
            // The inner block ends the first controller's life before the second one is made, as
            // if the program had quit and been started again. Only the stored settings carry over.
            ControllerFixture fixture;
            fixture.controller->setStandardUserDefaults();
            QVERIFY(defaults()->hasKey(key));
            // A row with an invalid standard value, such as manColor, checks only that the key
            // exists. The others are compared as text, so 100 and "100" count as equal and the
            // stored type doesn't matter.
            if (standard.isValid())
                QCOMPARE(defaults()->objectForKey(key).toString(), standard.toString());
        }
        // A value the user set stays at the next launch, even NO or 0.
        defaults()->setObjectForKey(users, key);
        defaults()->synchronize();
        ControllerFixture fixture;
        fixture.controller->setStandardUserDefaults();
        // For maxPersonAge the first launch wrote 100 and the user then set 0. A second launch
        // that tested the value instead of the key's presence would take 0 for missing and put 100
        // back.
        QCOMPARE(defaults()->objectForKey(key).toString(), users.toString());
    }

    void settingsThatAreNotWritten()
    {
        ControllerFixture fixture;
        fixture.controller->setStandardUserDefaults();
        // Absent, these read as 0.
        QVERIFY(!defaults()->hasKey(QLatin1String(ApplicationKeys::StartupActionKey)));
        QVERIFY(!defaults()->hasKey(QLatin1String(ApplicationKeys::LaunchCountKey)));
        // The date-format list is set up between the first setting and the second.
        QVERIFY(!DateParser::dateFormats().isEmpty());
        // Besides the order, this demands that each of the two steps was logged exactly once.
        const QString broken = brokenOrder(fixture.log.calls,
            {{QStringLiteral("dateFormats.ifNecessary"), QStringLiteral("dateFormats.validate")}});
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
    }

    void sortingFollowsTheUsersNameFormat()
    {
        // No row of the settings table uses 4 for this key, whose standard value is 0. Finding 4
        // under the sorting key therefore shows that it was taken from the user's format and not
        // from the standard.
        defaults()->setIntegerForKey(
            4, QLatin1String(ModelKeys::coreDataPackageController_NameFormatUserDefaultsKey));
        ControllerFixture fixture;
        fixture.controller->setStandardUserDefaults();
        QCOMPARE(defaults()->integerForKey(
                     QLatin1String(ModelKeys::coreDataPackageController_NameFormatForSortingUserDefaultsKey)),
            4);
    }

    void launchRunsInOrder()
    {
        // A databases folder the user chose at an earlier run.
        QTemporaryDir chosenFolder;
        // The setting has to be stored before the launch that reads it. chosenFolder is declared
        // ahead of the fixture, so the directory outlives the controller that works in it.
        defaults()->setObjectForKey(
            chosenFolder.path(), QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey));
        ControllerFixture fixture;
        // Each of these variables starts with a value that its check further down rejects: an
        // empty folder, -1, or the opposite flag. If a step never happens, its branch in the hook
        // never runs and the test fails instead of passing by default.
        QString folderAtNavigation;
        bool transformersBeforePanes = false;
        bool persistenceOffFirst = false;
        qint64 launchCountAtDateParser = -1;
        bool sampleTreeBeforeWelcome = true;
        bool sampleTreeBeforeAds = false;
        bool dateFormatsAfterMaxPersonAge = false;
        bool dateFormatsBeforeHelpText = false;
        // The hook runs in the middle of the launch, as each call is logged, and notes the state
        // at that moment. Afterwards it would be too late: the settings are all written and the
        // sample tree is copied, whatever the order was.
        fixture.log.onCall = [&](const QString &call) {
            if (call == QLatin1String("dateFormats.ifNecessary")) {
                // Together with the next branch this pins the date formats between two settings:
                // the maximum age is already stored when they are set up, and the help-text
                // setting isn't yet when they are validated.
                dateFormatsAfterMaxPersonAge =
                    defaults()->hasKey(QLatin1String(ModelKeys::MaxPersonAgeUserDefaultsKey));
            } else if (call == QLatin1String("dateFormats.validate")) {
                dateFormatsBeforeHelpText =
                    !defaults()->hasKey(QLatin1String(ApplicationKeys::ShowHelpTextInEmptyListKey));
            } else if (call == QLatin1String("dateParser.init")) {
                persistenceOffFirst =
                    defaults()->boolForKey(QLatin1String(ApplicationKeys::ApplePersistenceIgnoreStateKey));
                // The launch must already be counted when the date parser starts, so on fresh
                // settings this reads 1, not 0.
                launchCountAtDateParser =
                    defaults()->integerForKey(QLatin1String(ApplicationKeys::LaunchCountKey));
            } else if (call == QLatin1String("navigation.update")) {
                // The chosen folder has to be in force before the navigation is updated, or the
                // navigation would work from the standard folder.
                folderAtNavigation = databasesFolder();
            } else if (call == kPreferencePanes.first()) {
                // One of the five transformers checked below stands for them all here; it must be
                // registered before the first pane is loaded.
                transformersBeforePanes = ValueTransformer::valueTransformerForName(
                                              QStringLiteral("CoordinateLongitudeValueTransformer"))
                    != nullptr;
            } else if (call == QLatin1String("welcome.open")) {
                // The flag must still be false when the welcome window opens and true by the time
                // the announcements run, so the copying of the sample tree falls between these two
                // steps.
                sampleTreeBeforeWelcome =
                    defaults()->boolForKey(QLatin1String(ApplicationKeys::SampleTreeHasBeenCopiedKey));
            } else if (call == QLatin1String("ads")) {
                sampleTreeBeforeAds =
                    defaults()->boolForKey(QLatin1String(ApplicationKeys::SampleTreeHasBeenCopiedKey));
            }
        };
        fixture.launch();

        // Wake-up: the framework's colours and the research assistant's settings (in either order),
        // then the date formats between the settings, the date picker's format among the later
        // settings, then the navigation. Finishing the launch: each step in its turn.
        QStringList sequence {QStringLiteral("dateFormats.ifNecessary"),
            QStringLiteral("dateFormats.validate"), QStringLiteral("dateFormats.system"),
            QStringLiteral("navigation.init"), QStringLiteral("dateParser.init"),
            QStringLiteral("databases.startup"), QStringLiteral("navigation.update")};
        sequence += kPreferencePanes;
        sequence += {QStringLiteral("history.initialize"), QStringLiteral("cloudkit.start"),
            QStringLiteral("welcome.open"), QStringLiteral("ads"), QStringLiteral("remoteNotifications:0"),
            QStringLiteral("stats.make:YES")};
        // The sequence has 7 steps, then 11 panes, then 6 more: 24 steps, which give 23 pairs. The
        // two pairs added next bring it to 25.
        CallOrder launchOrder = inSequence(sequence);
        // Colours and research assistant are each tied only to the date formats, not to each
        // other, so either may come first.
        launchOrder += {{QStringLiteral("colors:NO"), QStringLiteral("dateFormats.ifNecessary")},
            {QStringLiteral("researchAssistant:NO"), QStringLiteral("dateFormats.ifNecessary")}};
        QString broken = brokenOrder(fixture.log.calls, launchOrder);
        QVERIFY2(broken.isEmpty(), qPrintable(broken));

        QVERIFY(dateFormatsAfterMaxPersonAge);
        QVERIFY(dateFormatsBeforeHelpText);
        QVERIFY(persistenceOffFirst);
        QCOMPARE(launchCountAtDateParser, 1);
        QCOMPARE(folderAtNavigation, QDir::cleanPath(chosenFolder.path()));
        QVERIFY(transformersBeforePanes);
        QVERIFY(!sampleTreeBeforeWelcome);
        QVERIFY(sampleTreeBeforeAds);
        // The sample tree is a package, which is a directory on disk, and it must land in the
        // folder the user chose.
        QVERIFY(QFileInfo(chosenFolder.path() + QStringLiteral("/Sample Tree.kwvpkg")).isDir());

        // What the launch set up.
        for (const char *name : {"MultiplyByFiveValueTransformer", "LocalizedStringForKeyValueTransformer",
                 "NumberFromStringValueTransformer", "CoordinateLatitudeValueTransformer",
                 "CoordinateLongitudeValueTransformer"})
            QVERIFY2(ValueTransformer::valueTransformerForName(QLatin1String(name)), name);
        // The controller must be registered as a delegate to hear about syncs;
        // syncsKeepTheDisplayAwake() relies on this.
        QVERIFY(fixture.cloudKit.delegates().contains(fixture.controller.get()));
        QVERIFY(fixture.cloudKit.isStarted());
        QVERIFY(HistoryDatabase::sharedHistoryDatabase());
        QVERIFY(HistoryDatabase::sharedHistoryDatabase()->managedObjectContext());
        QVERIFY(fixture.controller->stats());
        QCOMPARE(BrelinStats::sharedStats(), fixture.controller->stats());
        const QList<BRPreferencePane *> panes = fixture.preferences.panes();
        QCOMPARE(panes.size(), 11);
        QCOMPARE(panes.first()->nibName(), QStringLiteral("PreferencePaneGeneral"));
        QCOMPARE(panes.first()->paneName(), QStringLiteral("General"));
        // The lookup by name must give the same object as the list, here at index 1 because no
        // cloud pane was added in front of it.
        QCOMPARE(fixture.preferences.paneForNibName(QStringLiteral("PreferencePaneCategoryConfigurations")),
            panes.at(1));

        // And the end, in order: nothing of it is left afterwards.
        const QString temporaryFile =
            fixture.controller->createTemporaryFileForData("data", QStringLiteral("txt"));
        // The file has to be seen here first, or its absence after the quit would prove nothing.
        QVERIFY(QFile::exists(temporaryFile));
        // Without this the launch's calls would stay in the list, and the order check below would
        // cover the launch as well as the quit.
        fixture.log.calls.clear();
        fixture.controller->terminate();
        // The cloud connection goes first and the quit itself last, so each part is shut down
        // while the program is still running.
        broken = brokenOrder(fixture.log.calls,
            inSequence({QStringLiteral("cloudkit.teardown"), QStringLiteral("stats.appWillTerminate"),
                QStringLiteral("history.close"), QStringLiteral("tempFolder.cleanup"),
                QStringLiteral("quit")}));
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
        QVERIFY(!fixture.cloudKit.isStarted());
        QVERIFY(!fixture.controller->stats());
        QVERIFY(!HistoryDatabase::sharedHistoryDatabase());
        QVERIFY(!QFile::exists(temporaryFile));
        // A second request changes nothing.
        fixture.log.calls.clear();
        // Both ways into the shutdown are tried after it has finished, since a system may call the
        // second one on its own. Neither may tear anything down twice.
        fixture.controller->terminate();
        fixture.controller->applicationWillTerminate();
        QVERIFY(fixture.log.calls.isEmpty());
    }

    void theWelcomeWindowShowsTheSampleTree()
    {
        ControllerFixture fixture;
        // The program's own welcome window this time.
        WelcomeWindowController::setSharedWelcomeWindowController(nullptr);
        WelcomeWindowController *welcome = WelcomeWindowController::sharedWelcomeWindowController();
        fixture.launch();
        QVERIFY(welcome->isOpen());
        WelcomeWindowDatabasesView *list = welcome->databasesView();
        QVERIFY(list && list->window() == welcome->window());
        // The sample tree arrives in the folder after the window opened; the window follows the folder.
        QTRY_COMPARE(list->currentFileViews().size(), 3);
        // The sample tree is the middle one of the three views. The cast gives null if another
        // kind of view stands there, which the next check catches.
        auto *tile = qobject_cast<WelcomeWindowDatabasesDatabaseFileView *>(list->currentFileViews().at(1));
        QVERIFY(tile);
        QCOMPARE(tile->name(), QStringLiteral("Sample Tree"));

        auto *quit = welcome->window()->findChild<QAbstractButton *>(QStringLiteral("quitButton"));
        QVERIFY(quit);
        QTest::mouseClick(quit, Qt::LeftButton);
        // The click has to go through the controller's whole shutdown, which ends with this entry.
        QCOMPARE(fixture.log.calls.last(), QStringLiteral("quit"));
        welcome->close();
        // The window may only disappear once events have run, so the test waits for it rather than
        // leave it open for the next one.
        QTRY_VERIFY(!welcome->window());
    }

    void theCloudPaneOnlyWhereTheSystemSupportsIt()
    {
        ControllerFixture fixture;
        // This must be set before the launch, as the panes are made during it.
        fixture.cloudKit.compatible = true;
        fixture.launch();
        const QList<BRPreferencePane *> panes = fixture.preferences.panes();
        // The eleven usual panes plus the cloud one. It is placed second, behind the general pane,
        // and moves the others up by one.
        QCOMPARE(panes.size(), 12);
        QCOMPARE(panes.at(1)->nibName(), QStringLiteral("PreferencePaneCloudKit"));
    }

    void launchesAreCounted()
    {
        // A new controller is made each time round while the settings stay, so the count grows 1,
        // 2, 3. Questions are refused at counts 1 and 2 and allowed from 3.
        for (int launch = 1; launch <= 3; ++launch) {
            ControllerFixture fixture;
            fixture.launch();
            QCOMPARE(defaults()->integerForKey(QLatin1String(ApplicationKeys::LaunchCountKey)), launch);
            // The user is asked questions only after the first launches.
            QCOMPARE(fixture.controller->isUserQuestAllowedNow(), launch > 2);
        }
    }

    // Action 0 and an absent setting show the welcome window, 1 opens the recent document, and 2
    // opens nothing. With 1 the welcome window is the fallback whenever no document can be opened,
    // so the user isn't left without a window.
    void startupAction_data()
    {
        QTest::addColumn<QVariant>("startupAction");
        QTest::addColumn<QString>("recent"); // "", "existing", "vanished", "damaged"
        QTest::addColumn<bool>("welcomeOpens");
        QTest::addColumn<bool>("documentOpens");
        QTest::newRow("absent") << QVariant() << "existing" << true << false;
        QTest::newRow("0") << QVariant(0) << "existing" << true << false;
        QTest::newRow("1 without recent") << QVariant(1) << "" << true << false;
        QTest::newRow("1 with recent") << QVariant(1) << "existing" << false << true;
        QTest::newRow("1 with a vanished recent") << QVariant(1) << "vanished" << true << false;
        QTest::newRow("1 with a damaged recent") << QVariant(1) << "damaged" << true << false;
        QTest::newRow("2") << QVariant(2) << "existing" << false << false;
    }

    void startupAction()
    {
        QFETCH(QVariant, startupAction);
        QFETCH(QString, recent);
        QFETCH(bool, welcomeOpens);
        QFETCH(bool, documentOpens);
        defaults()->setObjectForKey(startupAction, QLatin1String(ApplicationKeys::StartupActionKey));
        // No sample tree here: it would only add a database to the folder.
        defaults()->setBoolForKey(true, QLatin1String(ApplicationKeys::SampleTreeHasBeenCopiedKey));
        QTemporaryDir folder(databasesFolderTemplate());
        const QString path = folder.path() + QStringLiteral("/Recent.kwvpkg");
        // A vanished document has no branch here: its path goes into the recent list, but nothing
        // is made on disk.
        if (recent == QLatin1String("existing")) {
            makePackage(path, 2);
        } else if (recent == QLatin1String("damaged")) {
            // The package directory and its store file both exist, so looking for the path isn't
            // enough to notice the damage. Opening has to fail on the content and lead back to the
            // welcome window.
            QVERIFY(QDir().mkpath(path));
            QFile store(path + QStringLiteral("/Database.sqlite"));
            QVERIFY(store.open(QIODevice::WriteOnly));
            store.write("this is no database");
        }
        // An empty name leaves the recent list unset, which is the case of a user who has never
        // opened a document.
        if (!recent.isEmpty())
            defaults()->setObjectForKey(
                QStringList {path}, QLatin1String(ApplicationKeys::RecentDocumentURLsKey));

        ControllerFixture fixture;
        fixture.launch();
        QCOMPARE(fixture.welcome.opens, welcomeOpens ? 1 : 0);
        QCOMPARE(fixture.controller->documents().size(), documentOpens ? 1 : 0);
        if (documentOpens) {
            MyDocument *document = fixture.controller->documents().first();
            QCOMPARE(document->fileURL(), path);
            QVERIFY(document->managedObjectContext());
            // The two people are those makePackage() put in, so the store was really read and not
            // merely an empty document created.
            QCOMPARE(document->managedObjectContext()->personCountInContext(), 2);
        }
    }

    void nothingOpensWhenADocumentIsOpenAlready()
    {
        QTemporaryDir folder(databasesFolderTemplate());
        const QString path = folder.path() + QStringLiteral("/Open.kwvpkg");
        makePackage(path, 1);
        ControllerFixture fixture;
        // The launch is done in its two halves by hand, because the document has to be open after
        // the wake-up and before the launch finishes.
        fixture.controller->awakeFromNib();
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        QCOMPARE(fixture.controller->documents().size(), 1);
        fixture.controller->applicationWillFinishLaunching();
        QCOMPARE(fixture.welcome.opens, 0);
        // Opening it again finds the open document.
        bool wasOpen = false;
        // The second opening succeeds through its callback, which reports the document as open
        // already. The counts below show that neither a second document nor a second recent entry
        // came of it.
        fixture.controller->openDocumentWithContentsOfURL(path, true,
            [&](MyDocument *, bool alreadyOpen, const DocumentError &) { wasOpen = alreadyOpen; });
        QVERIFY(wasOpen);
        QCOMPARE(fixture.controller->documents().size(), 1);
        QCOMPARE(fixture.controller->recentDocumentURLs(), QStringList({path}));
    }

    void recentDocumentsKeepTheNewestTen()
    {
        ControllerFixture fixture;
        QTemporaryDir folder(databasesFolderTemplate());
        // Twelve entries, 0 to 11, are noted, which leaves 11 down to 2. Noting 5 again moves it
        // to the front, giving 5, 11, 10, 9, 8, 7, 6, 4, 3, 2: still ten, with 5 only once.
        for (int i = 0; i < 12; ++i) {
            QVERIFY(QDir().mkpath(folder.path() + QStringLiteral("/%1.kwvpkg").arg(i)));
            fixture.controller->noteNewRecentDocumentURL(folder.path() + QStringLiteral("/%1.kwvpkg").arg(i));
        }
        fixture.controller->noteNewRecentDocumentURL(folder.path() + QStringLiteral("/5.kwvpkg"));
        const QStringList recent = fixture.controller->recentDocumentURLs();
        QCOMPARE(recent.size(), 10);
        QCOMPARE(recent.first(), folder.path() + QStringLiteral("/5.kwvpkg"));
        QCOMPARE(recent.at(1), folder.path() + QStringLiteral("/11.kwvpkg"));
        QCOMPARE(recent.count(folder.path() + QStringLiteral("/5.kwvpkg")), 1);
        fixture.controller->clearRecentDocuments();
        QVERIFY(fixture.controller->recentDocumentURLs().isEmpty());
    }

    // The window returns only if the setting asks for it and no document is open when the delayed
    // check has run.
    void closingTheLastDocumentReopensTheWelcomeWindow_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::addColumn<bool>("anotherOpensMeanwhile");
        QTest::addColumn<bool>("welcomeOpens");
        QTest::newRow("asked for") << true << false << true;
        QTest::newRow("another document opened meanwhile") << true << true << false;
        QTest::newRow("not asked for") << false << false << false;
    }

    void closingTheLastDocumentReopensTheWelcomeWindow()
    {
        QFETCH(bool, reopen);
        QFETCH(bool, anotherOpensMeanwhile);
        QFETCH(bool, welcomeOpens);
        QTemporaryDir folder(databasesFolderTemplate());
        makePackage(folder.path() + QStringLiteral("/A.kwvpkg"), 1);
        makePackage(folder.path() + QStringLiteral("/B.kwvpkg"), 1);
        ControllerFixture fixture;
        fixture.controller->awakeFromNib();
        // This is stored after the wake-up, which fills in missing settings, so the controller has
        // to read it later than that.
        defaults()->setBoolForKey(
            reopen, QLatin1String(ApplicationKeys::ReopenStartupWindowOnLastDocumentCloseKey));
        fixture.controller->openDocumentWithContentsOfURL(
            folder.path() + QStringLiteral("/A.kwvpkg"), true, {});
        QCOMPARE(fixture.controller->documents().size(), 1);

        fixture.controller->documents().first()->close();
        QVERIFY(fixture.controller->documents().isEmpty());
        QCOMPARE(fixture.welcome.opens, 0); // not at once
        const QString check = QStringLiteral("delayedCheckStartupWindowNeedsReopening");
        // With the setting off nothing is scheduled at all; with it on, the check waits under the
        // controller and this name.
        QCOMPARE(Deferred::isPending(fixture.controller.get(), check), reopen);
        if (anotherOpensMeanwhile) {
            // The look may come while the other database is still being read (reading lets events
            // run, and a slow disk makes it longer than the delay): here it comes then for sure.
            QTimer::singleShot(0, fixture.controller.get(),
                [&fixture] { fixture.controller->delayedCheckStartupWindowNeedsReopening(); });
            fixture.controller->openDocumentWithContentsOfURL(
                folder.path() + QStringLiteral("/B.kwvpkg"), true, {});
            QCOMPARE(fixture.controller->documents().size(), 1);
        }
        // The count means something only once the check is no longer pending. When it was never
        // scheduled this passes at once.
        QTRY_VERIFY(!Deferred::isPending(fixture.controller.get(), check));
        QCOMPARE(fixture.welcome.opens, welcomeOpens ? 1 : 0);
    }

    void quittingDuringASyncAsksFirst()
    {
        ControllerFixture fixture;
        fixture.cloudKit.syncing = true;
        fixture.launch();
        // From here on, an entry in the log can only come from the attempt to quit.
        fixture.log.calls.clear();

        // The call returns while the question is still open, so the answer comes later, through a
        // click. Until then the shutdown is only pending and nothing may be torn down.
        fixture.controller->terminate();
        QMessageBox *alert = visibleMessageBox(QStringLiteral("SyncInProgressAskIfQuitAlert"));
        QVERIFY(alert);
        QCOMPARE(alert->windowModality(), Qt::ApplicationModal);
        QCOMPARE(alert->text(), ApplicationTexts::mainTableText("_CloudKit_SyncInProgressAskIfQuitMessage"));
        QVERIFY(fixture.controller->isTerminationPending());
        QVERIFY(fixture.log.calls.isEmpty());
        // Asking again while the question is open asks nothing more.
        fixture.controller->terminate();

        QAbstractButton *cancel = buttonTitled(alert, L("CoreCommon", "_Common_CancelButton"));
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // The answer may be handled only after the click, when events run, hence the wait.
        // Cancelling must leave the cloud connection running and allow a later attempt to quit.
        QTRY_VERIFY(!fixture.controller->isTerminationPending());
        QVERIFY(fixture.log.calls.isEmpty());
        QVERIFY(fixture.cloudKit.isStarted());

        fixture.controller->terminate();
        // The question has to be looked up again, since the first box was answered and the old
        // pointer no longer stands for an open one.
        alert = visibleMessageBox(QStringLiteral("SyncInProgressAskIfQuitAlert"));
        QVERIFY(alert);
        QAbstractButton *quit = buttonTitled(alert, L("CoreCommon", "_Common_QuitButton"));
        QVERIFY(quit);
        QTest::mouseClick(quit, Qt::LeftButton);
        QTRY_VERIFY(fixture.log.calls.contains(QStringLiteral("quit")));
        QCOMPARE(fixture.log.calls.first(), QStringLiteral("cloudkit.teardown"));
        QCOMPARE(fixture.log.calls.last(), QStringLiteral("quit"));
    }

    void syncsKeepTheDisplayAwake()
    {
        ControllerFixture fixture;
        fixture.launch();
        fixture.log.calls.clear();
        fixture.cloudKit.syncing = true;
        for (CloudKitCoordinatorDelegate *delegate : fixture.cloudKit.delegates())
            delegate->cloudKitDatabaseHandlerDidStartSyncing(nullptr);
        // The controller was already told as one of the delegates in the loop, so this is its
        // second start message. It must keep the one assertion it holds instead of creating
        // another that nobody would release.
        fixture.controller->cloudKitDatabaseHandlerDidStartSyncing(nullptr);
        QCOMPARE(
            fixture.log.calls.count(QStringLiteral("powerAssertion.create:Prevent Sleep for CloudKit Sync")),
            1);
        const quint32 assertion = fixture.controller->cloudKitPreventSleepAssertionID();
        QVERIFY(assertion != 0);
        // One sync ends while another still runs: the assertion stays.
        fixture.controller->cloudKitDatabaseHandlerDidFinishSyncing(nullptr, QString());
        QCOMPARE(fixture.controller->cloudKitPreventSleepAssertionID(), assertion);
        // The coordinator now reports that no sync is running, so this finish message releases the
        // assertion and the ID goes back to 0, which stands for none held. The release must name
        // the same ID that was created.
        fixture.cloudKit.syncing = false;
        fixture.controller->cloudKitDatabaseHandlerDidFinishSyncing(nullptr, QString());
        QCOMPARE(fixture.controller->cloudKitPreventSleepAssertionID(), 0u);
        QVERIFY(fixture.log.calls.contains(QStringLiteral("powerAssertion.release:%1").arg(assertion)));
    }

    void reactivationWithoutWindowsShowsTheWelcomeWindow()
    {
        ControllerFixture fixture;
        // The argument says whether windows are visible. With true nothing is opened, with false
        // the welcome window is, and the answer is false both times.
        QVERIFY(!fixture.controller->applicationShouldHandleReopen(true));
        QCOMPARE(fixture.welcome.opens, 0);
        QVERIFY(!fixture.controller->applicationShouldHandleReopen(false));
        QCOMPARE(fixture.welcome.opens, 1);
        QVERIFY(!fixture.controller->applicationShouldOpenUntitledFile());
    }

    void theUserGuideOpens()
    {
        ControllerFixture fixture;
        // A guide installed with the program is handed over as a private copy.
        QTemporaryDir resources;
        QFile guide(resources.path() + QStringLiteral("/manual_EN.pdf"));
        QVERIFY(guide.open(QIODevice::WriteOnly));
        guide.write("%PDF-1.4 the guide");
        guide.close();
        ApplicationBundle::setResourceSearchPaths({resources.path()});
        fixture.controller->openQuickstartGuide();
        const QString copy = DatabasesManager::pathToKinweaveTempFolder() + QStringLiteral("/manual_EN.pdf");
        // The whole list is compared, so this also shows that nothing else was opened and that the
        // address is the copy's, not the installed file's.
        QCOMPARE(
            fixture.log.calls, QStringList({QStringLiteral("open:") + QUrl::fromLocalFile(copy).toString()}));
        QFile copied(copy);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("%PDF-1.4 the guide"));
        QCOMPARE(BrelinStats::sharedStats()->counterForStatsKey(QStringLiteral("Open User Guide")), 1);

        // A configured location is opened as it is.
        fixture.log.calls.clear();
        defaults()->setObjectForKey(QStringLiteral("https://kinweave.example/guide"),
            QLatin1String(ApplicationKeys::UserGuideLocationKey));
        // Help leads to the guide as well. The installed guide is still in the search path at this
        // point, so the configured location must win over it.
        fixture.controller->showHelp();
        QCOMPARE(fixture.log.calls, QStringList({QStringLiteral("open:https://kinweave.example/guide")}));

        // Without any guide the user is told so, and nothing opens.
        fixture.log.calls.clear();
        defaults()->removeObjectForKey(QLatin1String(ApplicationKeys::UserGuideLocationKey));
        // The configured location was removed and the search path is now empty, so neither source
        // is left.
        ApplicationBundle::setResourceSearchPaths({});
        fixture.controller->openQuickstartGuide();
        QVERIFY(fixture.log.calls.isEmpty());
        QVERIFY(visibleMessageBox(QString()));
        closeAlerts();

        // With nothing on the computer to open a link, the user is told, and given the link.
        fixture.system->opensURLs = false;
        fixture.controller->openFAQs();
        QMessageBox *told = visibleMessageBox(QStringLiteral("LinkNotOpenedAlert"));
        QVERIFY(told);
        // The link is given in the message itself, so the user can still copy it and open it
        // elsewhere.
        QVERIFY(told->informativeText().startsWith(QStringLiteral("https://")));
    }

    void announcementsOfTheConfiguredSourceAreShown()
    {
        QTemporaryDir folder(databasesFolderTemplate());
        QFile source(folder.path() + QStringLiteral("/ads.json"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("{\"announcements\": [{\"identifier\": \"a1\", \"title\": \"New charts\", "
                     "\"message\": \"Try them.\", \"link\": \"https://kinweave.example/charts\", "
                     "\"application\": \"Kinweave 8\"}]}");
        // Closing writes the buffered text to disk, which must happen before the launch reads the
        // file.
        source.close();
        defaults()->setObjectForKey(source.fileName(), QLatin1String(BRAds::sourceKey));
        ControllerFixture fixture;
        // The launch returns with the announcement still on screen, so it can't be a box that
        // blocks until it is answered.
        fixture.launch();
        QMessageBox *box = visibleMessageBox(QStringLiteral("AnnouncementBox"));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("New charts"));
        QCOMPARE(box->informativeText(), QStringLiteral("Try them."));
        QAbstractButton *more = buttonTitled(
            box, ApplicationTexts::mainTableText("_MyDocumentController_AnnouncementMoreButton"));
        QVERIFY(more);
        QTest::mouseClick(more, Qt::LeftButton);
        // The button has to pass on the link from the source file, and it does so within the
        // click, as nothing waits here.
        QVERIFY(fixture.log.calls.contains(QStringLiteral("open:https://kinweave.example/charts")));
    }
};

// The test class is declared in this source file, so the moc output has to be included after it;
// without that its meta-object, through which Qt Test finds the slots, would be missing.
KW_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
