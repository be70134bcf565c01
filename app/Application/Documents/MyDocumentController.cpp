/*
 * Runs the application from launch to quit and holds the list of open documents that the rest of
 * the code works on. Start-up has two parts: awakeFromNib writes missing settings and starts
 * auto-save and the cloud hooks, while applicationWillFinishLaunching starts the services and
 * follows the chosen startup action. Opening a database goes through
 * openDocumentWithContentsOfURL, which adds it to m_documents; removing the last one can bring the
 * welcome window back after a short delay. Quitting goes from terminate through a question about
 * running syncs and one about each open document to finishTermination. The flags
 * m_terminationPending, m_reviewingDocuments and m_didTerminate keep these paths from crossing.
 * Menu commands arrive by action name and are looked up in one static table.
 */
#include "app/Application/Documents/MyDocumentController.h"

#include "app/Application/Menus/MainMenu.h"

#include "app/Application/ApplicationAlerts.h"
#include "app/Application/ApplicationBundle.h"
#include "app/Application/ApplicationUserDefaultsKeys.h"
#include "app/Application/Documents/MyDocument.h"
#include "app/Application/FrameworkServices.h"
#include "app/Application/HandoffController.h"
#include "app/Application/Menus/NavigationMenuController.h"
#include "app/Application/Preferences/BRPreferenceWindowController.h"
#include "app/Application/Preferences/PreferencePaneDatabase.h"
#include "app/Application/SystemServices.h"
#include "app/Application/WelcomeWindow/WelcomeWindowController.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/EditSheets/EditSheetUserDefaultsKeys.h"
#include "app/FunctionPanes/Charts/ChartsUserDefaultsKeys.h"

#include "app/Application/ApplicationLogging.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ValueTransformers/CoordinateLatitudeValueTransformer.h"
#include "app/Controls/ValueTransformers/CoordinateLongitudeValueTransformer.h"
#include "app/Controls/ValueTransformers/LocalizedStringForKeyValueTransformer.h"
#include "app/Controls/ValueTransformers/MultiplyByFiveValueTransformer.h"
#include "app/Controls/ValueTransformers/NumberFromStringValueTransformer.h"
#include "app/MainWindow/ProgressWindow.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/CloudKit/CloudKitManageShareController.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Stats/BRAds.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/Deferred.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserActivity.h"
#include "platform/UserDefaults.h"
#include "platform/ValueTransformer.h"
#include "platform/Widgets/CommandTable.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QWindow>

namespace {
// Set by the constructor and cleared by the destructor only if it still points to the same object,
// so sharedDocumentController returns null when no controller exists.
MyDocumentController *g_shared = nullptr;

// Applied when a path is noted, not when the list is read.
constexpr int kMaximumRecentDocuments = 10;
// QTimer counts milliseconds in an int.
constexpr qint64 kLongestAutoSaveIntervalMinutes = std::numeric_limits<int>::max() / 60000;

// The pages of the project that the help menu opens.
constexpr const char *kVideoTutorialsAddress = "https://kinweave.example/videos";
constexpr const char *kFAQsAddress = "https://kinweave.example/support";
constexpr const char *kFeedbackAddress = "https://kinweave.example/contact";

UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// Tests whether the key exists, not what it holds, so a stored false or 0 counts as a value and is
// left alone.
void writeIfMissing(const char *key, const QVariant &value)
{
    if (!defaults()->hasKey(QLatin1String(key)))
        defaults()->setObjectForKey(value, QLatin1String(key));
}

// Gives one spelling per path so that paths can be compared as strings: with /home/u as the
// working directory, "a/../b" becomes "/home/u/b". The file need not exist, and symbolic links are
// not resolved.
QString cleanAbsolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A named image when the program has one; no message when it has none (yet).
QImage imageIfPresent(const QString &name)
{
    // The extension serves the existence test alone; the image itself is fetched by its bare name.
    for (const char *extension : {".svg", ".png"}) {
        if (QFile::exists(QStringLiteral(":/images/") + name + QLatin1String(extension)))
            return BRDrawing_ImagesHelper::imageNamed(name);
    }
    // A null image is a valid answer, and the preference panes are registered with it.
    return QImage();
}

// Only what a file name extension is made of: no separators, no leading dots.
QString safeSuffix(const QString &suffix)
{
    // For "../pdf" the loop drops the slash and leaves "..pdf"; removing the leading dots then
    // gives "pdf". A suffix with no permitted character ends up empty, which the caller treats as
    // no extension.
    QString safe;
    for (const QChar c : suffix) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.'))
            safe.append(c);
    }
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    // The cut comes last, so the 32 characters count what is left after filtering.
    return safe.left(32);
}

// The visibility test matters because Qt also lists top-level widgets that exist but are hidden.
bool hasVisibleTopLevelWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *w) { return w->isVisible(); });
}
} // namespace

// Collaborators that were passed in are used as they are, and the ones left null are replaced by
// the regular implementations. Later code therefore calls m_framework and m_system without
// checking them.
MyDocumentController::MyDocumentController(Collaborators collaborators, QObject *parent)
    : QObject(parent)
    , m_collaborators(std::move(collaborators))
{
    m_framework =
        m_collaborators.framework ? m_collaborators.framework : std::make_shared<FrameworkServices>();
    m_system = m_collaborators.system ? m_collaborators.system : std::make_shared<SystemServices>();
    // The destructor takes this registration back, so the responder chain does not keep a pointer
    // to a dead controller.
    ResponderChain::setApplicationDelegate(this);
    m_navigationMenu = m_collaborators.navigationMenu ? m_collaborators.navigationMenu
                                                      : NavigationMenuController::create(this);
    m_handoff = m_collaborators.handoff ? m_collaborators.handoff : HandoffController::create(this);
    m_preferenceWindowController = m_collaborators.preferenceWindowController
        ? m_collaborators.preferenceWindowController
        : new BRPreferenceWindowController(this);
    g_shared = this;
    setShared(this);
    // There may be no application object when the controller is made; it then works without
    // activation events.
    if (qApp) {
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                applicationDidBecomeActive();
        });
    }
}

// Undoes the registrations while m_framework and m_system are still there, because the teardown
// methods call both. The documents come last, after timers, observers and cloud callbacks have
// been cut.
MyDocumentController::~MyDocumentController()
{
    // Another controller may have registered since; its entry is left in place.
    if (ResponderChain::applicationDelegate() == this)
        ResponderChain::setApplicationDelegate(nullptr);
    terminateAutoSave();
    NotificationCenter::defaultCenter()->removeObserver(this);
    m_temporaryFilePaths.clear();
    teardownKeyboardNavigation();
    teardownCloudKit();
    m_framework->removeAdsDelegate(this);
    // The delegate is cleared before the reset, so the statistics object cannot call back into a
    // controller that is being destroyed.
    if (m_stats)
        m_stats->setDelegate(nullptr);
    m_stats.reset();
    // The documents go with the controller; they must not report back to it on their way out.
    const QList<MyDocument *> documents = m_documents;
    // With the list already empty, a removeDocument call from a dying document finds nothing to
    // remove and returns before it emits a signal or schedules the welcome window. The local copy
    // keeps the pointers for the deletion.
    m_documents.clear();
    qDeleteAll(documents);
    // Guards against wiping out the entry of a controller made after this one.
    if (g_shared == this) {
        g_shared = nullptr;
        setShared(nullptr);
    }
}

MyDocumentController *MyDocumentController::sharedDocumentController()
{
    return g_shared;
}

// MARK: start-up

void MyDocumentController::awakeFromNib()
{
    m_temporaryFilePaths.clear();
    // Must come before initAutoSave, which reads the active flag and the interval that are written
    // here when missing.
    setStandardUserDefaults();
    initAutoSave();
    initKeyboardNavigation();
    initCloudKit();
    // Key and main window are one here: the window with the focus.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &MyDocumentController::keyWindowChanged,
            Qt::UniqueConnection);
}

void MyDocumentController::setStandardUserDefaults()
{
    // The workarounds of other platforms for their data store and date formatter have nothing to do
    // here; the framework's own settings come first.
    m_framework->setStandardColorsOverwritingExistingColors(false);
    m_framework->setResearchAssistantStandardPreferences(false);

    // Each setting is written only when it has no value: a value the user chose, even NO or 0, stays.
    writeIfMissing(ModelKeys::MaxPersonAgeUserDefaultsKey, 100);
    m_framework->setStandardDateFormatsIfNecessary();
    m_framework->validateStandardDateFormatsIfNecessary();
    writeIfMissing(ApplicationKeys::ShowHelpTextInEmptyListKey, true);
    writeIfMissing(ApplicationKeys::AlwaysSizeToFitChartsKey, true);
    writeIfMissing(ApplicationKeys::AdjustDateDateFormatKey, QStringLiteral("MM/dd/yyyy"));
    writeIfMissing(ApplicationKeys::AutoCompletitionEnabledKey, true);
    writeIfMissing(ModelKeys::ShowCompleteLocationStringUserDefaultsKey, true);
    // The outer test looks doubled but spares a call: writeIfMissing would have its argument, the
    // system date format, worked out even when the key already has a value.
    if (!defaults()->hasKey(QLatin1String(ApplicationKeys::DateFormatForDatePickerKey)))
        writeIfMissing(ApplicationKeys::DateFormatForDatePickerKey, m_framework->standardSystemDateFormat());
    // Has to be written before the sorting format below, which takes its first value from this
    // key.
    writeIfMissing(ModelKeys::coreDataPackageController_NameFormatUserDefaultsKey, 0);
    // Sorting follows the display format until the user chooses otherwise.
    const QString nameFormatKey =
        QLatin1String(ModelKeys::coreDataPackageController_NameFormatUserDefaultsKey);
    // If the display format is 2 and no sorting format is stored, sorting gets 2 as well. A
    // sorting format that is already stored stays as it is.
    if (defaults()->hasKey(nameFormatKey))
        writeIfMissing(ModelKeys::coreDataPackageController_NameFormatForSortingUserDefaultsKey,
            defaults()->objectForKey(nameFormatKey));
    writeIfMissing(
        ModelKeys::coreDataPackageController_NameFormatForSortingIncludesNamePrefixUserDefaultsKey, true);
    writeIfMissing(ApplicationKeys::ReopenStartupWindowOnLastDocumentCloseKey, true);
    writeIfMissing(ApplicationKeys::ImagesViewerReflectionEnabledKey, true);
    writeIfMissing(ApplicationKeys::EditSheetViewShowCountsKey, true);
    writeIfMissing(ModelKeys::AutomaticallyAddLastNamesToInsertedChildrenAndParentsKey, true);
    writeIfMissing(ModelKeys::AutomaticallyAddLastNamesToInsertedPartnersKey, true);
    writeIfMissing(ModelKeys::personAdditionalNamePreferenceConfigurationUserDefaultsKey, 1);
    writeIfMissing(ApplicationKeys::EditSheetViewAutomaticallySetFirstResponderKey, true);
    writeIfMissing(ApplicationKeys::AnimateGUIElementsKey, true);
    writeIfMissing(ApplicationKeys::EditSheetBaseFontSizeKey, 12);
    writeIfMissing(ApplicationKeys::EditSheetHideAddButtonsKey, true);
    writeIfMissing(ApplicationKeys::EditSheetBorderBarViewsHeightKey, 40);
    writeIfMissing(ApplicationKeys::FamilySearchStartBackgroundTaskMatchKey, true);
    writeIfMissing(ApplicationKeys::FamilySearchStartBackgroundTaskCheckUpdateKey, true);
    writeIfMissing(ApplicationKeys::FamilySearchStartBackgroundTaskCheckFurtherInfoKey, true);
    writeIfMissing(ApplicationKeys::FamilySearchStartBackgroundTaskOrdinancesKey, true);
    writeIfMissing(ApplicationKeys::FamilySearchBackgroundTaskCheckFurtherInfoParentsKey, true);
    writeIfMissing(ApplicationKeys::FamilySearchBackgroundTaskCheckFurtherInfoPartersKey, true);
    writeIfMissing(ApplicationKeys::FamilySearchBackgroundTaskCheckFurtherInfoEventsKey, true);
    writeIfMissing(ApplicationKeys::FamilySearchOnlyShowPendingRecordMatchesCountKey, false);
    // The service's production addresses, shown (and changeable) in the FamilySearch preferences.
    writeIfMissing(FamilySearchKeys::APIAddressKey, QString::fromLatin1(FamilySearchKeys::DefaultAPIAddress));
    writeIfMissing(
        FamilySearchKeys::IdentityAddressKey, QString::fromLatin1(FamilySearchKeys::DefaultIdentityAddress));
    writeIfMissing(
        FamilySearchKeys::WebSiteAddressKey, QString::fromLatin1(FamilySearchKeys::DefaultWebSiteAddress));
    writeIfMissing(FamilySearchKeys::UseFamilySearchKey, true);
    // Auto-save starts switched off, but the interval is stored with it, so switching it on gives
    // a period of 10 minutes at once.
    writeIfMissing(ApplicationKeys::AutoSaveActiveKey, false);
    writeIfMissing(ApplicationKeys::AutoSaveIntervalKey, 10);
    writeIfMissing(ApplicationKeys::CreateAutomaticBackupsKey, true);
}

// The order matters in several places: the launch is counted before the statistics object is made,
// the custom database path is restored before a database may be opened, and the cloud coordinator
// is started before the startup action is followed.
void MyDocumentController::applicationWillFinishLaunching()
{
    // There is no window restoration to switch off here; the setting is kept for the other parts
    // that read it.
    defaults()->setBoolForKey(true, QLatin1String(ApplicationKeys::ApplePersistenceIgnoreStateKey));
    // Counted up early in the launch. With 2 stored, this launch writes 3, and from then on
    // isUserQuestAllowedNow returns true.
    defaults()->setIntegerForKey(
        defaults()->integerForKey(QLatin1String(ApplicationKeys::LaunchCountKey)) + 1,
        QLatin1String(ApplicationKeys::LaunchCountKey));
    m_framework->initDateParser();
    m_framework->startupDatabasesManager();
    PreferencePaneDatabase::restoreCustomDatabasePath();
    updateNavigationMenu();
    registerValueTransformers();
    registerPreferencePanes();
    // Curves are always drawn smoothly here: there is no path flatness to set.
    m_framework->initializeHistoryDatabase();
    m_framework->cloudKitCoordinator()->start();
    // A document may already be open by now, for instance one passed in at launch; the startup
    // action would then put a second window in front of it.
    if (m_documents.isEmpty())
        followStartupAction();
    copySampleTreeIfNecessary();
    m_framework->checkAndShowAdsWithDelegate(this);
    m_system->registerForRemoteNotificationTypes(0);
    // The controller is handed over as the delegate, which is why both applicationWillTerminate
    // and the destructor detach it before dropping the object.
    m_stats = m_framework->makeStats(this, true);
}

// The strings are the names by which transformers are looked up, so changing one here breaks the
// lookups that use the old name.
void MyDocumentController::registerValueTransformers()
{
    ValueTransformer::setValueTransformerForName(
        std::make_shared<MultiplyByFiveValueTransformer>(), QStringLiteral("MultiplyByFiveValueTransformer"));
    ValueTransformer::setValueTransformerForName(std::make_shared<LocalizedStringForKeyValueTransformer>(),
        QStringLiteral("LocalizedStringForKeyValueTransformer"));
    ValueTransformer::setValueTransformerForName(std::make_shared<NumberFromStringValueTransformer>(),
        QStringLiteral("NumberFromStringValueTransformer"));
    ValueTransformer::setValueTransformerForName(std::make_shared<CoordinateLatitudeValueTransformer>(),
        QStringLiteral("CoordinateLatitudeValueTransformer"));
    ValueTransformer::setValueTransformerForName(std::make_shared<CoordinateLongitudeValueTransformer>(),
        QStringLiteral("CoordinateLongitudeValueTransformer"));
}

void MyDocumentController::registerPreferencePanes()
{
    struct Pane
    {
        const char *nibName;
        // Key of the translated title. It cannot be derived from the nib name: some keys end in
        // "Name", others have "Name" in the middle or not at all.
        const char *nameKey;
        // Usually the same as the nib name, but the colors pane uses "PreferencePaneColor" without
        // the final s.
        const char *icon;
        const char *className;
    };
    // The panes are registered in the order of this table.
    static const Pane panes[] = {
        {"PreferencePaneGeneral", "_PreferencePaneGeneralName", "PreferencePaneGeneral",
            "PreferencePaneGeneral"},
        {"PreferencePaneCloudKit", "_PreferencePaneCloudKitName", "PreferencePaneCloudKit",
            "PreferencePaneCloudKit"},
        {"PreferencePaneCategoryConfigurations", "_PreferencePaneCategoryConfigurations",
            "PreferencePaneCategoryConfigurations", "PreferencePaneCategoryConfigurations"},
        {"PreferencePaneDatabase", "_PreferencePaneNameDatabase", "PreferencePaneDatabase",
            "PreferencePaneDatabase"},
        {"PreferencePaneColors", "_PreferencePaneColorName", "PreferencePaneColor", "PreferencePaneColors"},
        {"PreferencePaneMaps", "_PreferencePaneMapsName", "PreferencePaneMaps", "PreferencePaneMaps"},
        {"PreferencePaneDateFormats", "_PreferencePaneDateFormatsName", "PreferencePaneDateFormats",
            "PreferencePaneDateFormats"},
        {"PreferencePaneNameFormat", "_PreferencePaneNameFormatName", "PreferencePaneNameFormat",
            "PreferencePaneNameFormat"},
        {"PreferencePanePDF", "_PreferencePaneNamePDF", "PreferencePanePDF", "PreferencePanePDF"},
        {"PreferencePaneFamilySearch", "_PreferencePaneNameFamilySearch", "PreferencePaneFamilySearch",
            "PreferencePaneFamilySearch"},
        {"PreferencePaneHistory", "_PreferencePaneNameHistory", "PreferencePaneHistory",
            "PreferencePaneHistory"},
        {"PreferencePaneDefaultValues", "_PreferencePaneDefaultValues", "PreferencePaneDefaultValues",
            "PreferencePaneDefaultValues"},
    };
    if (!m_preferenceWindowController)
        return;
    // Asked once before the loop, since the answer concerns the system and not a single pane.
    const bool cloudKitPane = m_framework->cloudKitCoordinator()->systemVersionIsCompatible();
    for (const Pane &pane : panes) {
        const QString nibName = QLatin1String(pane.nibName);
        // On a system that cannot use the cloud the pane is left out altogether instead of being
        // shown without function.
        if (nibName == QLatin1String("PreferencePaneCloudKit") && !cloudKitPane)
            continue;
        // The title is translated at this moment, so it has the language that is in use during
        // launch. A missing icon is passed on as a null image.
        m_preferenceWindowController->addPreferencePaneFromNibFileNamed(nibName,
            ApplicationTexts::mainTableText(pane.nameKey), imageIfPresent(QLatin1String(pane.icon)),
            QLatin1String(pane.className ? pane.className : "BRPreferencePane"));
    }
}

// Setting 0 opens the welcome window, 1 the most recent database, and any other value opens
// nothing.
void MyDocumentController::followStartupAction()
{
    WelcomeWindowController *welcome = WelcomeWindowController::sharedWelcomeWindowController();
    switch (defaults()->integerForKey(QLatin1String(ApplicationKeys::StartupActionKey))) {
    case 0:
        welcome->open();
        break;
    case 1: {
        // Paths whose files are gone have been filtered out, so the first entry is the latest
        // database that still exists, which need not be the last one used.
        const QStringList recent = recentDocumentURLs();
        if (recent.isEmpty()) {
            welcome->open();
            break;
        }
        // Without the database the user would be left with no window at all.
        openDocumentWithContentsOfURL(
            recent.first(), true, [this](MyDocument *document, bool, const DocumentError &error) {
                // A null document means that opening failed. The check that follows shows the
                // welcome window if no other document is open.
                if (!document) {
                    qCWarning(lcApplication).noquote()
                        << "The most recent database could not be opened:" << error.description.logLine();
                    checkIfStartupWindowShouldBeOpened();
                }
            });
        break;
    }
    default:
        break;
    }
}

// MARK: shut-down

void MyDocumentController::setQuitsWhenLastWindowCloses(bool quits)
{
    // Returning when nothing changes keeps one connection at most: two calls with true in a row
    // would otherwise connect the signal twice. Without an application object the setting is not
    // stored either.
    if (quits == m_quitsWhenLastWindowCloses || !qApp)
        return;
    m_quitsWhenLastWindowCloses = quits;
    if (quits) {
        // The welcome window may come back shortly after the last document closed: look again once
        // that has had its chance.
        connect(qApp, &QGuiApplication::lastWindowClosed, this, [this] {
            Deferred::call(
                this, QStringLiteral("quitWhenNoWindowIsLeft"), 250, [this] { quitWhenNoWindowIsLeft(); });
        });
    } else {
        disconnect(qApp, &QGuiApplication::lastWindowClosed, this, nullptr);
    }
}

// Runs 250 ms after the last window closed, later than the 100 ms after which a removed document
// may bring the welcome window back. If that window is up by now, the program stays. The flags
// keep it from starting a second quit while one is under way.
void MyDocumentController::quitWhenNoWindowIsLeft()
{
    if (!hasVisibleTopLevelWindow() && !m_terminationPending && !m_reviewingDocuments && !m_didTerminate)
        terminate();
}

// Entry point for quitting, from the menu as well as from the last closed window. A call made
// while the sync question is open, while documents are being reviewed or after the clean-up does
// nothing.
void MyDocumentController::terminate()
{
    if (m_didTerminate || m_terminationPending || m_reviewingDocuments)
        return;
    switch (applicationShouldTerminate()) {
    case TerminateReply::TerminateNow:
        reviewDocumentsAndTerminate();
        break;
    case TerminateReply::TerminateLater:
        // Setting the flag after the question was shown is early enough: the alert is opened
        // without blocking, so its answer arrives through the event loop later.
        // replyToApplicationShouldTerminate clears the flag.
        m_terminationPending = true;
        break;
    case TerminateReply::TerminateCancel:
        break;
    }
}

// Without a running sync the answer is immediate. Otherwise a question is put up and
// TerminateLater returned, and the quit goes on or ends in replyToApplicationShouldTerminate.
MyDocumentController::TerminateReply MyDocumentController::applicationShouldTerminate()
{
    if (!m_framework->cloudKitCoordinator()->isAnyDatabaseHandlerSyncing())
        return TerminateReply::TerminateNow;
    auto *alert = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(),
        ApplicationTexts::mainTableText("_CloudKit_SyncInProgressAskIfQuitMessage"));
    alert->setObjectName(QStringLiteral("SyncInProgressAskIfQuitAlert"));
    alert->setInformativeText(
        ApplicationTexts::mainTableText("_CloudKit_SyncInProgressAskIfQuitInformative"));
    QPushButton *quit = alert->addButton(L("CoreCommon", "_Common_QuitButton"), QMessageBox::AcceptRole);
    QPushButton *cancel = alert->addButton(L("CoreCommon", "_Common_CancelButton"), QMessageBox::RejectRole);
    // Return quits and Escape cancels; closing the window counts as Escape.
    alert->setDefaultButton(quit);
    alert->setEscapeButton(cancel);
    alert->setWindowModality(Qt::ApplicationModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // The box deletes itself on closing, but that deletion is deferred, so the clicked button can
    // still be read here. Whatever is not the quit button counts as a no.
    connect(alert, &QMessageBox::finished, this,
        [this, alert, quit] { replyToApplicationShouldTerminate(alert->clickedButton() == quit); });
    alert->show();
    return TerminateReply::TerminateLater;
}

// The flag is cleared whatever the answer was; after a cancel it would otherwise block later
// attempts to quit.
void MyDocumentController::replyToApplicationShouldTerminate(bool shouldTerminate)
{
    m_terminationPending = false;
    if (shouldTerminate)
        reviewDocumentsAndTerminate();
}

// Handles one document per pass and schedules itself for the next, because the question about
// unsaved changes is answered asynchronously. With three open documents there are four passes:
// three that close one each, and a last one that finds none and finishes.
void MyDocumentController::reviewDocumentsAndTerminate()
{
    if (m_didTerminate)
        return;
    MyDocument *next = nullptr;
    for (MyDocument *document : std::as_const(m_documents)) {
        // A closed document can still be in the list; asking it again would keep the review from
        // ending.
        if (!document->isClosed()) {
            next = document;
            break;
        }
    }
    if (!next) {
        // From here m_didTerminate, which finishTermination sets first of all, takes over the job
        // of holding back the welcome window and further quits.
        m_reviewingDocuments = false;
        finishTermination();
        return;
    }
    // Set before the question, since the answer may come at once and clears the flag on a cancel.
    // While it is set, a second quit is refused and the welcome window does not return as
    // documents close.
    m_reviewingDocuments = true;
    // The document may be deleted while its question is open; the pointer then turns null and the
    // close is skipped.
    const QPointer<MyDocument> guarded(next);
    next->canCloseDocument([this, guarded](bool shouldClose) {
        if (!shouldClose) {
            // Cancel (or a save that failed): this quit ends here, and the program goes on.
            m_reviewingDocuments = false;
            return;
        }
        if (guarded)
            guarded->close();
        // The next document's question once this one's window has gone.
        QTimer::singleShot(0, this, [this] {
            // Checked again because the review may have been ended between the scheduling and this
            // call.
            if (m_reviewingDocuments)
                reviewDocumentsAndTerminate();
        });
    });
}

// The clean-up comes before the request to quit, so it does not depend on what still runs once the
// event loop is asked to end.
void MyDocumentController::finishTermination()
{
    applicationWillTerminate();
    m_system->quitApplication();
}

// Closes down the services once, however often it is called. The flag is not reset afterwards, so
// a controller that has been through this cannot be used for another session.
void MyDocumentController::applicationWillTerminate()
{
    if (m_didTerminate)
        return;
    m_didTerminate = true;
    m_framework->cloudKitCoordinator()->teardown();
    if (m_stats) {
        // The statistics object hears of the quit while it still has its delegate, and is detached
        // and dropped after that.
        m_stats->appWillTerminate();
        m_stats->setDelegate(nullptr);
        m_stats.reset();
    }
    m_framework->closeHistoryDatabase();
    // Comes last, after the services that might still have files in the folder have been closed.
    m_framework->cleanupKinweaveTempFolder();
}

// MARK: activation

bool MyDocumentController::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    // With a window on screen there is nothing to open; the welcome window is the fallback for a
    // program running without one.
    if (!hasVisibleWindows)
        WelcomeWindowController::sharedWelcomeWindowController()->open();
    return false;
}

// The account may have been changed in the system while another program was in front, so the
// return to this one is the moment to look.
void MyDocumentController::applicationDidBecomeActive()
{
    m_framework->databasesManager()->checkIfICloudAccountChanged();
}

void MyDocumentController::keyWindowChanged()
{
    updateHandoffState();
}

// MARK: temporary files

WindowDocument *MyDocumentController::documentWithPackageController(const QObject *packageController) const
{
    // Without this test a null argument would match the first document that has no package
    // controller.
    if (!packageController)
        return nullptr;
    for (MyDocument *document : m_documents) {
        // Compared by address as plain QObject pointers, so a caller needs no knowledge of the
        // controller's real type.
        if (document
            && static_cast<const QObject *>(document->coreDataPackageController()) == packageController)
            return document;
    }
    return nullptr;
}

// Returns the path of a complete, closed file, or an empty string if something failed. Callers
// must check for the empty string, since failures are otherwise only logged.
QString MyDocumentController::createTemporaryFileForData(const QByteArray &data, const QString &suffix)
{
    const QString folder = DatabasesManager::pathToKinweaveTempFolder();
    if (folder.isEmpty())
        return QString();
    const QString extension = safeSuffix(suffix);
    // The name comes from the system's random source and the file is created only when nothing is
    // there yet (not even a link), so nobody can guess the name or place something in its way.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The random number is written as 16 hexadecimal digits, padded with zeros: the number 42
        // with the suffix "pdf" gives "Temp000000000000002a.pdf". An empty suffix leaves out the
        // dot as well.
        const QString name = QStringLiteral("Temp")
            + QString::number(QRandomGenerator::system()->generate64(), 16)
                  .rightJustified(16, QLatin1Char('0'))
            + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
        const QString path = folder + QLatin1Char('/') + name;
        QFile file(path);
        // NewOnly makes the check for an existing file and its creation one step. The permissions
        // are passed to open, so the file does not exist with wider ones for a moment.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            // A taken name is worth another try; other errors, such as a folder without write
            // access, would come back each time and end the attempt. The link test is needed
            // because exists follows links and says no for one whose target is gone.
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                continue;
            qCWarning(lcApplication).noquote() << "A temporary file cannot be created:" << file.errorString();
            return QString();
        }
        // Data may sit in a buffer after write, so a full disk can show up only at the flush. A
        // file that is not whole is removed and its path is not given out.
        if (file.write(data) != data.size() || !file.flush()) {
            qCWarning(lcApplication).noquote() << "A temporary file cannot be written:" << file.errorString();
            file.close();
            file.remove();
            return QString();
        }
        file.close();
        addPathToTemporaryFiles(path);
        return path;
    }
    qCWarning(lcApplication).noquote() << "No free name for a temporary file in" << folder;
    return QString();
}

// Only keeps the path; clearing the list, as awakeFromNib and the destructor do, deletes no file.
void MyDocumentController::addPathToTemporaryFiles(const QString &path)
{
    m_temporaryFilePaths.append(path);
}

// MARK: auto-save

void MyDocumentController::initAutoSave()
{
    // The observers are registered once, even if this is called again, whereas the timer is set up
    // afresh each time.
    if (m_autoSaveObservations.isEmpty()) {
        for (const char *key : {ApplicationKeys::AutoSaveActiveKey, ApplicationKeys::AutoSaveIntervalKey})
            m_autoSaveObservations.append(
                defaults()->addObserver(QLatin1String(key), this, [this] { updateAutoSave(); }));
    }
    updateAutoSave();
}

// Start-up and both observers lead here, so a change of either setting replaces the timer and the
// waiting time begins anew.
void MyDocumentController::updateAutoSave()
{
    delete m_autoSaveTimer;
    m_autoSaveTimer = nullptr;
    if (!defaults()->boolForKey(QLatin1String(ApplicationKeys::AutoSaveActiveKey)))
        return;
    // Less than a minute would save without pause.
    const qint64 minutes =
        std::clamp<qint64>(defaults()->integerForKey(QLatin1String(ApplicationKeys::AutoSaveIntervalKey)), 1,
            kLongestAutoSaveIntervalMinutes);
    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setObjectName(QStringLiteral("autoSaveTimer"));
    // An interval of 0 was raised to 1 and gives 60000 ms; 10 gives 600000. The upper limit is
    // 35791 minutes, or 2147460000 ms, which still fits an int. The product is formed in 64 bits
    // before the cast.
    m_autoSaveTimer->setInterval(int(minutes * 60 * 1000));
    connect(m_autoSaveTimer, &QTimer::timeout, this, &MyDocumentController::autoSaveTimerFired);
    m_autoSaveTimer->start();
}

void MyDocumentController::terminateAutoSave()
{
    delete m_autoSaveTimer;
    m_autoSaveTimer = nullptr;
    // An observer left behind would call updateAutoSave on the next change of a setting and could
    // start a new timer. Clearing the ids afterwards lets initAutoSave register again.
    for (int id : std::as_const(m_autoSaveObservations))
        KeyValueCoding::removeObserver(id);
    m_autoSaveObservations.clear();
}

void MyDocumentController::autoSaveTimerFired()
{
    // A document may close while another saves: each is asked only while it is still open, and
    // none is passed over because the list became shorter.
    QList<QPointer<MyDocument>> documents;
    for (MyDocument *document : std::as_const(m_documents))
        documents.append(document);
    for (const QPointer<MyDocument> &document : std::as_const(documents)) {
        // Two tests for two cases: the pointer is null when the document was deleted, and the list
        // lacks it when it was closed but its object still exists.
        if (document && m_documents.contains(document.data()))
            document->autosaveDocument();
    }
}

// MARK: documents

MyDocument *MyDocumentController::documentForURL(const QString &path) const
{
    const QString clean = cleanAbsolutePath(path);
    for (MyDocument *document : m_documents) {
        // A plain string comparison, so it relies on documents holding their path in the clean
        // absolute form in which openDocumentWithContentsOfURL passes it on.
        if (document->fileURL() == clean)
            return document;
    }
    return nullptr;
}

// The controller becomes the parent and with that the owner. Null or a document already in the
// list changes nothing and emits no signal.
void MyDocumentController::addDocument(MyDocument *document)
{
    if (!document || m_documents.contains(document))
        return;
    document->setParent(this);
    m_documents.append(document);
    emit documentsChanged();
}

// Takes the document off the list but does not delete it. A document that is not listed is
// ignored, which also makes a second call for the same one harmless to the delayed check.
void MyDocumentController::removeDocument(MyDocument *document)
{
    if (!m_documents.removeAll(document))
        return;
    emit documentsChanged();
    if (defaults()->boolForKey(QLatin1String(ApplicationKeys::ReopenStartupWindowOnLastDocumentCloseKey))) {
        // The delay gives a following open the chance to add its document, so the welcome window
        // does not flash up between two databases.
        Deferred::call(this, QStringLiteral("delayedCheckStartupWindowNeedsReopening"), 100,
            [this] { delayedCheckStartupWindowNeedsReopening(); });
    }
}

// Everything happens before the call returns, and a given completion is called once on each path.
// Its second argument is true when the database was open already; a null document means failure,
// with the reason in the error.
void MyDocumentController::openDocumentWithContentsOfURL(
    const QString &path, bool display, const OpenCompletion &completion)
{
    const QString clean = cleanAbsolutePath(path);
    // A database that is open is brought to the front and not loaded again, so two documents do
    // not work on the same file.
    if (MyDocument *open = documentForURL(clean)) {
        if (display)
            open->showWindows();
        if (completion)
            completion(open, true, DocumentError());
        return;
    }
    DocumentError error;
    // Tells the delayed welcome window check that a document is on its way. It is a counter and
    // not a flag, so one opening inside another does not end the outer one's protection.
    ++m_documentsBeingOpened;
    MyDocument *document = makeDocumentWithContentsOfURL(clean, &error);
    if (document)
        addDocument(document);
    // Lowered after the document was added: there is no moment at which neither the counter nor
    // the list shows that something is open.
    --m_documentsBeingOpened;
    if (!document) {
        if (completion)
            completion(nullptr, false, error);
        return;
    }
    // The document's own path is noted, not the requested one, and a document without a file is
    // left out.
    if (!document->fileURL().isEmpty())
        noteNewRecentDocumentURL(document->fileURL());
    if (display) {
        document->makeWindowControllers();
        document->showWindows();
    }
    if (completion)
        completion(document, false, DocumentError());
}

// Filters the answer but leaves the stored list as it is, so a database on a drive that is not
// connected shows up again once the drive is back.
QStringList MyDocumentController::recentDocumentURLs() const
{
    QStringList existing;
    for (const QString &path :
        defaults()->stringArrayForKey(QLatin1String(ApplicationKeys::RecentDocumentURLsKey))) {
        if (!path.isEmpty() && QFileInfo::exists(path))
            existing.append(path);
    }
    return existing;
}

void MyDocumentController::noteNewRecentDocumentURL(const QString &path)
{
    const QString clean = cleanAbsolutePath(path);
    QStringList recent = defaults()->stringArrayForKey(QLatin1String(ApplicationKeys::RecentDocumentURLsKey));
    // Removing the old entry first turns a repeat into a move: after A, B, C, opening C gives C,
    // A, B. This works because entries are stored in the cleaned form used here.
    recent.removeAll(clean);
    recent.prepend(clean);
    // Drops from the end, where the entry opened longest ago stands.
    while (recent.size() > kMaximumRecentDocuments)
        recent.removeLast();
    defaults()->setObjectForKey(recent, QLatin1String(ApplicationKeys::RecentDocumentURLsKey));
}

void MyDocumentController::clearRecentDocuments()
{
    defaults()->removeObjectForKey(QLatin1String(ApplicationKeys::RecentDocumentURLsKey));
}

void MyDocumentController::delayedCheckStartupWindowNeedsReopening()
{
    // A quit closes the last document on its way out: nothing to come back to.
    if (m_reviewingDocuments || m_didTerminate)
        return;
    // While a database is loading the check puts itself off by another 100 ms, until the opening
    // has succeeded or failed.
    if (m_documentsBeingOpened > 0) {
        Deferred::call(this, QStringLiteral("delayedCheckStartupWindowNeedsReopening"), 100,
            [this] { delayedCheckStartupWindowNeedsReopening(); });
        return;
    }
    checkIfStartupWindowShouldBeOpened();
}

// Looks at the list at the time of the call, so a document opened during the delay keeps the
// welcome window away.
void MyDocumentController::checkIfStartupWindowShouldBeOpened()
{
    if (m_documents.isEmpty())
        WelcomeWindowController::sharedWelcomeWindowController()->open();
}

// MARK: menu actions

void MyDocumentController::showStartupWindow()
{
    WelcomeWindowController::sharedWelcomeWindowController()->open();
}

void MyDocumentController::showBackupManager(QObject *sender)
{
    WelcomeWindowController::sharedWelcomeWindowController()->manageBackups(sender);
}

// Looks for the guide in a fixed order: the address in the settings, the guide in the user's
// language, then the one named manual_EN. The url stays empty if none can be had, and the user
// then gets a message.
void MyDocumentController::openQuickstartGuide()
{
    QUrl url;
    const QString configured =
        defaults()->stringForKey(QLatin1String(ApplicationKeys::UserGuideLocationKey)).trimmed();
    if (!configured.isEmpty()) {
        // A leading slash marks a path on this computer; other text is read as an address and
        // needs its scheme.
        url = configured.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(configured) : QUrl(configured);
    } else {
        // The file name itself is a translated text. It is split at the last dot, so
        // "Guide.en.pdf" gives "Guide.en" and "pdf".
        const QFileInfo name(ApplicationTexts::mainTableText("_QuickStartGuideFileName"));
        QString guide = ApplicationBundle::pathForResource(name.completeBaseName(), name.suffix());
        if (guide.isEmpty())
            guide = ApplicationBundle::pathForResource(QStringLiteral("manual_EN"), QStringLiteral("pdf"));
        if (!guide.isEmpty()) {
            // A guide inside the program cannot be opened by other programs: they get a copy, in the
            // user's private temporary folder.
            const QString folder = DatabasesManager::pathToKinweaveTempFolder();
            if (!folder.isEmpty()) {
                const QString copy = folder + QLatin1Char('/') + QFileInfo(guide).fileName();
                // QFile::copy does not overwrite, so a copy from an earlier call would make the
                // next line fail.
                QFile::remove(copy);
                if (QFile::copy(guide, copy)) {
                    // QFile::copy carries over the permissions of the original, which may be
                    // read-only; these replace them.
                    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                    url = QUrl::fromLocalFile(copy);
                }
            }
        }
    }
    // Reached for an unusable address in the settings as well as for a missing guide, a missing
    // temporary folder or a failed copy.
    if (!url.isValid() || url.isEmpty()) {
        auto *alert = new QMessageBox(QMessageBox::Information, QCoreApplication::applicationName(),
            ApplicationTexts::mainTableText("_MyDocumentController_UserGuideMissingMessage"));
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
        return;
    }
    openLink(url);
    BrelinStats::sharedStats()->incrementCounterForStatsKey(QStringLiteral("Open User Guide"));
}

void MyDocumentController::openWebPage(const char *address)
{
    openLink(QUrl(QLatin1String(address)));
}

// Returns whether the system accepted the link. On failure the message is opened without blocking,
// so the caller gets its answer while the message is still on screen.
bool MyDocumentController::openLink(const QUrl &url)
{
    if (m_system->openURL(url))
        return true;
    // No browser or viewer took it: the user is told, with the link to open by other means.
    auto *alert = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(),
        ApplicationTexts::mainTableText("_MyDocumentController_LinkNotOpenedMessage"));
    alert->setObjectName(QStringLiteral("LinkNotOpenedAlert"));
    alert->setInformativeText(
        url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString());
    // Lets the user select and copy the address shown in the message.
    alert->setTextInteractionFlags(Qt::TextSelectableByMouse);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
    return false;
}

void MyDocumentController::openVideoTutorials()
{
    openWebPage(kVideoTutorialsAddress);
}

void MyDocumentController::openFAQs()
{
    openWebPage(kFAQsAddress);
}

void MyDocumentController::sendFeedback()
{
    openWebPage(kFeedbackAddress);
}

// MARK: sample tree

void MyDocumentController::copySampleTreeIfNecessary()
{
    const QString flag = QLatin1String(ApplicationKeys::SampleTreeHasBeenCopiedKey);
    if (defaults()->boolForKey(flag))
        return;
    const QString resource =
        ApplicationBundle::pathForResource(QStringLiteral("Sample Tree"), QStringLiteral("kwvpkg"));
    // Leaves the flag unset, so the next launch looks for the sample again.
    if (resource.isEmpty())
        return;
    const QString target = m_framework->databasesManager()->urlForLocalDatabaseName(
        ApplicationTexts::mainTableText("_MyDocumentController_SampleTreeName"));
    if (!copySampleTree(resource, target))
        qCWarning(lcApplication).noquote() << "The sample tree could not be copied to" << target;
    // Set after a failed copy too, so the attempt is made once: a user who deletes the sample, or
    // has a database of that name, is not given it at a later launch.
    defaults()->setBoolForKey(true, flag);
}

// Copies a whole package folder, and returns true only if the complete copy stands under its final
// name. On failure the partial copy is removed.
bool MyDocumentController::copySampleTree(const QString &resource, const QString &target)
{
    // A database of the user that bears the name is never replaced.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return false;
    // The copy is made under a hidden name and renamed when whole, so the databases list never
    // shows half a package.
    const QFileInfo targetInfo(target);
    // Placed in the folder of the target, so the final step is a rename within one directory and
    // not a second copy.
    const QString staging = targetInfo.absolutePath() + QStringLiteral("/.")
        + QString::number(QRandomGenerator::system()->generate64(), 16) + QStringLiteral(".partial");
    bool ok = QDir().mkdir(staging);
    const QDir source(resource);
    // Folders are listed along with files so that empty ones are copied too, and hidden entries
    // are included because a package may contain them.
    QDirIterator it(resource, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
        QDirIterator::Subdirectories);
    while (ok && it.hasNext()) {
        const QString path = it.next();
        // The part of the path below the package is kept: "Contents/a" inside the resource becomes
        // "Contents/a" inside the staging folder.
        const QString destination = staging + QLatin1Char('/') + source.relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            ok = QDir().mkpath(destination);
        } else {
            // Files inside the program are read-only; the user's copy must not be.
            ok = QFile::copy(path, destination)
                && QFile::setPermissions(destination, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    // The one step that makes the package visible under its name; it is skipped once something
    // before it has failed.
    if (ok)
        ok = QDir().rename(staging, target);
    if (!ok)
        QDir(staging).removeRecursively();
    return ok;
}

// MARK: navigation menu and Handoff

void MyDocumentController::initKeyboardNavigation()
{
    m_navigationMenu->initKeyboardNavigation();
}

void MyDocumentController::teardownKeyboardNavigation()
{
    if (m_navigationMenu)
        m_navigationMenu->teardownKeyboardNavigation();
}

void MyDocumentController::updateNavigationMenu()
{
    m_navigationMenu->updateNavigationMenu();
}

void MyDocumentController::updateShortcutsForWindow(QWidget *window)
{
    m_navigationMenu->updateShortcutsForWindow(window);
}

// Puts the work off by 100 ms, so the handoff controller looks at the windows after a change of
// focus and not in the middle of it.
void MyDocumentController::updateHandoffState()
{
    Deferred::call(
        this, QStringLiteral("delayedUpdateHandoffState"), 100, [this] { delayedUpdateHandoffState(); });
}

void MyDocumentController::delayedUpdateHandoffState()
{
    m_handoff->delayedUpdateHandoffState();
}

// Reads the activity, asks whether its type will be taken on, and then hands it over. The result
// is false if one of these steps fails, but only an unreadable file brings up a message here.
bool MyDocumentController::continueUserActivityFromFile(const QString &path)
{
    QFile file(path);
    // Reads at most 1048576 bytes, so a huge file cannot fill the memory. A file that cannot be
    // opened gives a default activity and goes through the same validity test.
    const UserActivity activity =
        file.open(QIODevice::ReadOnly) ? UserActivity::fromJson(file.read(1 << 20)) : UserActivity();
    if (!activity.isValid()) {
        qCWarning(lcApplication).noquote() << "No activity could be read from" << path;
        QMessageBox alert(QMessageBox::Warning, QCoreApplication::applicationName(),
            ApplicationTexts::mainTableText(
                QStringLiteral("_MyDocumentController_ContinueActivityUnreadableMessage"))
                .arg(QFileInfo(path).fileName()));
        alert.setObjectName(QStringLiteral("ContinueActivityUnreadableAlert"));
        alert.addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
        alert.exec();
        // The type is empty because none could be read from the file.
        didFailToContinueUserActivityWithType(QString(), Message());
        return false;
    }
    if (!willContinueUserActivityWithType(activity.activityType()))
        return false;
    return continueUserActivity(activity);
}

bool MyDocumentController::continueUserActivity(const UserActivity &activity)
{
    return m_handoff->continueUserActivity(activity);
}

void MyDocumentController::didFailToContinueUserActivityWithType(const QString &, const Message &)
{
    m_system->beep();
}

void MyDocumentController::didUpdateUserActivity(const UserActivity &)
{
    m_system->beep();
}

// MARK: CloudKit

void MyDocumentController::initCloudKit()
{
    // Together with the same flag in teardownCloudKit this keeps registering and unregistering in
    // pairs, however often either is called.
    if (m_cloudKitInitialized)
        return;
    m_cloudKitInitialized = true;
    // The callback holds a bare pointer to this controller, which is why teardownCloudKit has to
    // replace it with an empty one.
    m_system->observeWillSleep([this] { willSleep(); });
    CloudKitCoordinator *coordinator = m_framework->cloudKitCoordinator();
    coordinator->addDelegate(this);
    // The connection is kept so that teardown can cut exactly this one.
    m_fatalCloudKitErrors = connect(coordinator, &CloudKitCoordinator::fatalCloudKitErrorOccurred, this,
        &MyDocumentController::presentFatalCloudKitError);
}

void MyDocumentController::teardownCloudKit()
{
    if (!m_cloudKitInitialized)
        return;
    m_cloudKitInitialized = false;
    m_system->observeWillSleep({});
    m_framework->cloudKitCoordinator()->removeDelegate(this);
    disconnect(m_fatalCloudKitErrors);
    // A sync may still be running at this point, and its finish will no longer be reported here;
    // without this call the computer would be kept awake with nobody left to release it.
    stopPreventSleepForCloudKit();
}

void MyDocumentController::didReceiveRemoteNotification(const QVariantMap &userInfo)
{
    m_framework->cloudKitCoordinator()->handleRemoteNotificationWithUserInfo(userInfo);
}

// Stops the syncs that can be stopped before the computer sleeps. Handlers that report they cannot
// cancel are left running.
void MyDocumentController::willSleep()
{
    for (CloudKitCoordinatorDatabaseHandler *handler :
        m_framework->cloudKitCoordinator()->databaseHandlers()) {
        if (handler && handler->canCancelSync())
            handler->cancelSync();
    }
}

// Shows the progress sheet at once and returns the function that ends it. The caller hands that
// function to the cloud operation, which must call it on success as well as on failure, or the
// sheet stays open.
CloudKitCoordinator::Completion MyDocumentController::showCloudKitProgressOnWelcomeWindow(
    const char *headline, const char *informative)
{
    WelcomeWindowController *welcome = WelcomeWindowController::sharedWelcomeWindowController();
    welcome->open();
    auto *progress = new ProgressWindow(welcome->window());
    progress->setHeadlineTextString(ApplicationTexts::mainTableText(QLatin1String(headline)));
    progress->setInformativeTextString(ApplicationTexts::mainTableText(QLatin1String(informative)));
    progress->setIcon(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("CloudKitLogo")));
    progress->open();
    progress->setProgress(-1);
    // The open sheet holds itself; the completion closes it once.
    const QPointer<ProgressWindow> guarded = progress;
    progress->release();
    const QPointer<MyDocumentController> self = this;
    // Both pointers are guarded because the operation may end after the sheet or the controller
    // has gone. An empty message means success. The sheet is closed before an error is passed on,
    // so it does not cover what is shown next.
    return [guarded, self](const Message &error) {
        if (guarded)
            guarded->close();
        if (self && !error.isEmpty())
            self->m_framework->cloudKitCoordinator()->handleFatalCloudKitError(error, nullptr);
    };
}

void MyDocumentController::userDidAcceptCloudKitShareWithMetadata(const QVariantMap &metadata)
{
    CloudKitCoordinator::Completion done =
        showCloudKitProgressOnWelcomeWindow("_CloudKit_ProgressWindow_AcceptingShareHeadline",
            "_CloudKit_ProgressWindow_AcceptingShareInformative");
    m_framework->cloudKitCoordinator()->acceptCKShareWithCKShareMetadatas({metadata}, std::move(done));
}

// Spaces and line breaks around a pasted link are removed first. A link without usable metadata is
// reported through the coordinator, as errors of the accepting step are, and no progress sheet is
// opened.
void MyDocumentController::openShareLink(const QString &link)
{
    const QVariantMap metadata = CloudKitManageShareController::shareMetadataFromURL(QUrl(link.trimmed()));
    if (metadata.isEmpty()) {
        WelcomeWindowController::sharedWelcomeWindowController()->open();
        m_framework->cloudKitCoordinator()->handleFatalCloudKitError(
            Message::make("CoreCloudKit", "_CloudKit_InvalidShareLink"), nullptr);
        return;
    }
    userDidAcceptCloudKitShareWithMetadata(metadata);
}

void MyDocumentController::openSharedTree()
{
    QInputDialog dialog;
    dialog.setObjectName(QStringLiteral("OpenSharedTreeDialog"));
    dialog.setWindowTitle(ApplicationTexts::mainTableText(QStringLiteral("_OpenSharedTree_Message")));
    dialog.setLabelText(ApplicationTexts::mainTableText(QStringLiteral("_OpenSharedTree_Informative")));
    dialog.setTextValue(QString());
    dialog.resize(520, dialog.sizeHint().height());
    dialog.setWindowModality(Qt::ApplicationModal);
    // An accepted dialog with nothing but spaces in it counts as cancelled, so it produces no
    // error about an invalid link.
    if (dialog.exec() != QDialog::Accepted || dialog.textValue().trimmed().isEmpty())
        return;
    openShareLink(dialog.textValue());
}

// Asks first and starts the reset only after the reset button was clicked. The reset itself runs
// asynchronously behind the progress sheet and reports through the completion.
void MyDocumentController::hardResetCloudTree()
{
    QMessageBox alert(QMessageBox::Warning, QCoreApplication::applicationName(),
        ApplicationTexts::mainTableText(QStringLiteral("_CloudKit_ResetCloudKitMessage")));
    alert.setObjectName(QStringLiteral("ResetCloudKitAlert"));
    alert.setInformativeText(
        ApplicationTexts::mainTableText(QStringLiteral("_CloudKit_ResetCloudKitInformative")));
    alert.setIconPixmap(QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("CloudKitLogo"))
                                               .scaled(64, 64, Qt::KeepAspectRatio)));
    QPushButton *cancel = alert.addButton(L("CoreCommon", "_Common_CancelButton"), QMessageBox::RejectRole);
    QPushButton *reset =
        alert.addButton(L("CoreCommon", "_Common_ResetButton"), QMessageBox::DestructiveRole);
    // Cancel is both the default and the escape button, so neither Return nor Escape can start the
    // reset.
    alert.setDefaultButton(cancel);
    alert.setEscapeButton(cancel);
    alert.setWindowModality(Qt::ApplicationModal);
    alert.exec();
    if (alert.clickedButton() != reset)
        return;
    CloudKitCoordinator::Completion done =
        showCloudKitProgressOnWelcomeWindow("_CloudKit_ProgressWindow_ResettingCloudKitMessage",
            "_CloudKit_ProgressWindow_ResettingCloudKitInformative");
    m_framework->cloudKitCoordinator()->hardResetCloudKitWithCompletionHandler(std::move(done));
}

void MyDocumentController::presentFatalCloudKitError(const Message &error)
{
    showNonBlockingAlert(nullptr, QMessageBox::Warning, "CloudKitErrorAlert",
        ApplicationTexts::mainTableText(QStringLiteral("_CloudKit_FatalErrorMessage")), error.text());
}

void MyDocumentController::cloudKitDatabaseHandlerDidStartSyncing(CloudKitCoordinatorDatabaseHandler *)
{
    startPreventSleepForCloudKit();
}

// Keeps the computer awake until the last handler is done. With two syncing, the end of the first
// changes nothing; the end of the second releases it, unless a handler is marked to sync again.
void MyDocumentController::cloudKitDatabaseHandlerDidFinishSyncing(
    CloudKitCoordinatorDatabaseHandler *, const QString &)
{
    if (!m_framework->cloudKitCoordinator()->isAnyDatabaseHandlerSyncingOrMarkedToSyncAgain())
        stopPreventSleepForCloudKit();
}

// One assertion serves all handlers, so a start while one is held does nothing. The id 0 stands
// for none held, and if the system returns 0 the next start tries again.
void MyDocumentController::startPreventSleepForCloudKit()
{
    if (m_cloudKitPreventSleepAssertionID != 0)
        return;
    m_cloudKitPreventSleepAssertionID = m_system->createPowerAssertion(
        QStringLiteral("NoDisplaySleepAssertion"), 255, QStringLiteral("Prevent Sleep for CloudKit Sync"));
}

void MyDocumentController::stopPreventSleepForCloudKit()
{
    if (m_cloudKitPreventSleepAssertionID == 0)
        return;
    m_system->releasePowerAssertion(m_cloudKitPreventSleepAssertionID);
    // Resetting the id keeps a second stop from releasing the same assertion again and lets the
    // next sync request a new one.
    m_cloudKitPreventSleepAssertionID = 0;
}

// MARK: statistics and announcements

bool MyDocumentController::isUserQuestAllowedNow()
{
    // True from the third counted launch on; applicationWillFinishLaunching has already added the
    // current one.
    return defaults()->integerForKey(QLatin1String(ApplicationKeys::LaunchCountKey)) > 2;
}

QObject *MyDocumentController::windowForUserQuestAlert()
{
    return WelcomeWindowController::sharedWelcomeWindowController()->window();
}

QString MyDocumentController::applicationIdentifierForAds(BRAds *)
{
    return QStringLiteral("Kinweave 8");
}

QString MyDocumentController::applicationVersionForAds(BRAds *)
{
    return ApplicationBundle::shortVersionString();
}

QString MyDocumentController::applicationLanguageIdentifierForAds(BRAds *)
{
    // The first entry is the language the user prefers; value(0) gives an empty string if the
    // system lists none.
    return QLocale::system().uiLanguages().value(0);
}

// With a title, the title is the main text and the message goes below it. Without one, the message
// becomes the main text and the window bears the program's name. The box does not block and
// deletes itself on closing.
void MyDocumentController::presentAnnouncementForAds(BRAds *, const BRAdsAnnouncement &announcement)
{
    auto *box = new QMessageBox(QMessageBox::Information,
        announcement.title.isEmpty() ? QCoreApplication::applicationName() : announcement.title,
        announcement.title.isEmpty() ? announcement.message : announcement.title);
    box->setObjectName(QStringLiteral("AnnouncementBox"));
    if (!announcement.title.isEmpty())
        box->setInformativeText(announcement.message);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
    if (!announcement.link.isEmpty()) {
        QPushButton *more =
            box->addButton(ApplicationTexts::mainTableText("_MyDocumentController_AnnouncementMoreButton"),
                QMessageBox::ActionRole);
        // Copied into the handler, because the announcement is a reference that need not outlive
        // this call while the button can be clicked much later.
        const QUrl link(announcement.link);
        connect(more, &QPushButton::clicked, this, [this, link] { openLink(link); });
    }
    box->show();
}

// MARK: Menu commands

const CommandTable<MyDocumentController> &MyDocumentController::commands()
{
    using Controller = MyDocumentController;
    // Built at the first call and shared from then on. The handlers capture nothing and get the
    // controller as an argument, so the table is not tied to one instance. A row holds the action
    // name, the text key, the shortcut, the handler and an optional test of whether the command is
    // available.
    static const CommandTable<MyDocumentController> table = {
        {MainMenu::newDocumentAction, "_MainMenu_NewDatabase", QKeySequence::New,
            [](Controller &c, QObject *) { c.newDocument(); }, {}},
        {MainMenu::openDocumentAction, "_MainMenu_OpenDatabase", QKeySequence::Open,
            [](Controller &c, QObject *) { c.openDocument(); }, {}},
        {MainMenu::importGedcomFileAction, "_MainMenu_ImportGedcom",
            QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
            [](Controller &c, QObject *) { c.importGedcomFile(); }, {}},
        {MainMenu::terminateAction, "_MainMenu_Quit", QKeySequence::Quit,
            [](Controller &c, QObject *) { c.terminate(); }, {}},
        {MainMenu::showStartupWindowAction, "_MainMenu_ShowWelcomeWindow",
            QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_1),
            [](Controller &c, QObject *) { c.showStartupWindow(); }, {}},
        {MainMenu::showHelpAction, "_MainMenu_QuickstartGuide", QKeySequence::HelpContents,
            [](Controller &c, QObject *) { c.showHelp(); }, {}},
        {MainMenu::openVideoTutorialsAction, "_MainMenu_VideoTutorials", {},
            [](Controller &c, QObject *) { c.openVideoTutorials(); }, {}},
        {MainMenu::openFAQsAction, "_MainMenu_FAQs", {}, [](Controller &c, QObject *) { c.openFAQs(); }, {}},
        {MainMenu::sendFeedbackAction, "_MainMenu_SendFeedback", {},
            [](Controller &c, QObject *) { c.sendFeedback(); }, {}},
        {MainMenu::openSharedTreeAction, "_MainMenu_OpenSharedTree", {},
            [](Controller &c, QObject *) { c.openSharedTree(); }, {}},
        // Resetting the cloud needs the cloud.
        {MainMenu::hardResetCloudTreeAction, "_MainMenu_ResetCloudKit", {},
            [](Controller &c, QObject *) { c.hardResetCloudTree(); },
            [](const Controller &c) {
                // Evaluated whenever the command is validated, so the menu item follows the state
                // of the cloud while the program runs.
                return c.m_framework->cloudKitCoordinator()->isCloudKitAvailable();
            }},
        {MainMenu::showPreferencesAction, "_MainMenu_Preferences", QKeySequence::Preferences,
            [](Controller &c, QObject *sender) {
                // The preference window may be missing, as registerPreferencePanes also allows
                // for; the command then does nothing.
                if (c.preferenceWindowController())
                    c.preferenceWindowController()->open(sender);
            },
            {}},
        {MainMenu::showBackupManagerAction, "_MainMenu_BackupManager", {},
            [](Controller &c, QObject *sender) { c.showBackupManager(sender); }, {}},
    };
    return table;
}

// This and the two methods below answer from the same table, so a command added there is found,
// validated and performed without further changes here.
bool MyDocumentController::respondsToAction(const QString &action) const
{
    return commands().responds(action);
}

bool MyDocumentController::validateAction(const QString &action) const
{
    return commands().validate(*this, action);
}

void MyDocumentController::performAction(const QString &action, QObject *sender)
{
    commands().perform(*this, action, sender);
}
