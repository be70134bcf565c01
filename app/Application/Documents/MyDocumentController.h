#pragma once

#include "app/Application/Documents/DocumentError.h"
#include "app/Application/Preferences/BRPreferenceWindowController.h"
#include "app/MainWindow/WindowDocumentController.h"
#include "platform/Widgets/ResponderChain.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDelegate.h"
#include "KinweaveCore/Gedcom/GedcomTextDecoder.h"
#include "KinweaveCore/Stats/BRAdsDelegateProtocol.h"
#include "KinweaveCore/Stats/BrelinStatsDelegateProtocol.h"
#include "KinweaveCore/Support/Message.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class BrelinStats;
template<class Owner>
class CommandTable;
class FrameworkServices;
class GedcomImporter;
class HandoffController;
class MyDocument;
class NavigationMenuController;
class QTimer;
class UserActivity;
class QWidget;
class SystemServices;

// What the document controller works with besides itself; what is left empty gets the standard one.
struct MyDocumentControllerCollaborators
{
    std::shared_ptr<FrameworkServices> framework;
    std::shared_ptr<SystemServices> system;
    std::shared_ptr<NavigationMenuController> navigationMenu; // empty: the registered one
    std::shared_ptr<HandoffController> handoff; // empty: the registered one
    BRPreferenceWindowController *preferenceWindowController = nullptr; // none: an own one
};

// The application delegate and document controller: starts the application, writes its missing
// settings, sets up the application-wide services, keeps the list of open documents and the list of
// recent ones, saves automatically, and ends the application in order.
//
// The program makes one at start (KinweaveApplication); sharedDocumentController answers it. Its
// collaborators can be replaced, which tests do to follow start-up and shut-down.
class MyDocumentController : public QObject,
                             public CloudKitCoordinatorDelegate,
                             public BrelinStatsDelegateProtocol,
                             public BRAdsDelegateProtocol,
                             public Responder,
                             public WindowDocumentController
{
    Q_OBJECT
public:
    using Collaborators = MyDocumentControllerCollaborators;

    enum class TerminateReply { TerminateCancel = 0, TerminateNow = 1, TerminateLater = 2 };

    explicit MyDocumentController(Collaborators collaborators = {}, QObject *parent = nullptr);
    ~MyDocumentController() override;

    static MyDocumentController *sharedDocumentController();

    // Start-up, in this order: awakeFromNib, then applicationWillFinishLaunching.
    void awakeFromNib();
    void setStandardUserDefaults();
    void applicationWillFinishLaunching();

    // Shut-down. terminate asks applicationShouldTerminate and, when the answer allows it, closes
    // the documents one after the other (each asking to save its changes), then runs
    // applicationWillTerminate and quits; while a sync runs the user is asked first. Cancel at a
    // document's question ends this quit; the next one starts afresh.
    void terminate();
    TerminateReply applicationShouldTerminate();
    void replyToApplicationShouldTerminate(bool shouldTerminate);
    // Safe to call more than once: the sequence runs once.
    void applicationWillTerminate();
    bool isTerminationPending() const { return m_terminationPending; }
    // Whether closing the last window of the program ends it (the program's own instance).
    void setQuitsWhenLastWindowCloses(bool quits);

    // Activation.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    bool applicationShouldOpenUntitledFile() const { return false; }
    void applicationDidBecomeActive();

    // Temporary files: each gets a new name no one can guess, in the user's private temporary
    // folder, and is listed. An empty path when the file could not be written.
    QString createTemporaryFileForData(const QByteArray &data, const QString &suffix) override;
    WindowDocument *documentWithPackageController(const QObject *packageController) const override;
    void addPathToTemporaryFiles(const QString &path);
    QStringList temporaryFilePaths() const { return m_temporaryFilePaths; }

    // Automatic saving, following "AutoSaveActive" and "AutoSaveInterval" (minutes).
    void initAutoSave();
    void updateAutoSave();
    void terminateAutoSave();
    void autoSaveTimerFired();
    QTimer *autoSaveTimer() const { return m_autoSaveTimer; }

    // Documents.
    QList<MyDocument *> documents() const { return m_documents; }
    MyDocument *documentForURL(const QString &path) const;
    // The controller becomes the document's parent.
    void addDocument(MyDocument *document);
    virtual void removeDocument(MyDocument *document);
    using OpenCompletion =
        std::function<void(MyDocument *document, bool documentWasAlreadyOpen, const DocumentError &error)>;
    // Opens the database or GEDCOM file at path as a document (or finds it open) and, with display,
    // shows it.
    void openDocumentWithContentsOfURL(const QString &path, bool display, const OpenCompletion &completion);
    // Makes the document of a file: a database package by its extension ("kwv", "kwvsql",
    // "kwvpkg", compared exactly), anything else a GEDCOM file to import into a new database. None
    // with an empty error when the user stopped the open.
    virtual MyDocument *makeDocumentWithContentsOfURL(const QString &path, DocumentError *error);
    MyDocument *makeDocumentWithKWVDatabaseAtPath(const QString &path, DocumentError *error);
    // For a package refused as damaged: offers a read-only copy with what it still holds, and
    // opens it when the user takes the offer.
    MyDocument *makeDocumentWithCopyOfDamagedDatabaseAtPath(
        const QString &path, const Message &damage, DocumentError *error);
    MyDocument *makeDocumentWithGEDCOMFileAtPath(const QString &path, DocumentError *error);
    MyDocument *makeUntitledDocument(DocumentError *error);
    // The new-database command: an untitled document, shown.
    void newDocument();
    static bool isDatabasePackagePath(const QString &path);
    // Whether the package can open now: one of the cloud drive with unresolved versions opens the
    // versions dialog 0.1 s later instead (and opens from there when one version is kept).
    bool checkForiCloudConflictsOfDatabaseAtURL(const QString &path);
    void delayedOpeniCloudConflictsSheet(const QString &path);
    // Opens files given from outside (the command line, a second start of the program); errors are
    // shown, and the welcome window opens when nothing else is on screen.
    void openFiles(const QStringList &paths);
    // Copies the package at source to target as it is on disk, behind a progress window; the copy
    // is detached from cloud synchronisation, so it never shares the source's cloud data.
    static bool exportKWVFileAtURL(const QString &source, const QString &target, Message *error = nullptr);
    // The import command: an open panel for GEDCOM files.
    void importGedcomFile();
    // Shows what an import that brought data in could not take, and applies what the user chose.
    void runGedcomImportAnalyzerForImporter(GedcomImporter *importer);
    // Asks which character set a GEDCOM file is in; None when the user cancels.
    static GedcomEncoding askForCustomGEDCOMEncoding(GedcomEncoding proposed, GedcomEncoding previous);
    // Shows the error (its underlying one when it has one); conflicts are never shown. Answers
    // whether it was shown.
    bool presentError(const DocumentError &error);
    // The file's name as progress windows show it: without folder and extension.
    static QString fileNameForProgress(const QString &path);

    // The program always has a window on screen: with nothing else, the welcome window opens.
    void ensureAWindowIsShown();
    // The end of the session or a termination signal: open documents are saved as auto-save does,
    // then the program ends in order without asking.
    void saveDocumentsForTermination();
    void terminateWithoutAsking();

    // Recent documents (existing ones only, the most recent first; at most ten are kept).
    QStringList recentDocumentURLs() const;
    void noteNewRecentDocumentURL(const QString &path);
    void clearRecentDocuments();

    // A while after the last document closed: the welcome window opens when no document is left.
    // A database being opened then (its opening lets events run) counts, and the look waits for it.
    void delayedCheckStartupWindowNeedsReopening();
    void checkIfStartupWindowShouldBeOpened();

    // The application's menu commands, as the last responder of every window.
    static const CommandTable<MyDocumentController> &commands();
    bool respondsToAction(const QString &action) const override;
    void performAction(const QString &action, QObject *sender) override;
    bool validateAction(const QString &action) const override;
    // The open command: a panel for family trees and GEDCOM files.
    void openDocument();

    // Menu actions.
    void showStartupWindow();
    void showBackupManager(QObject *sender);
    void openQuickstartGuide();
    void showHelp() { openQuickstartGuide(); }
    void openVideoTutorials();
    void openFAQs();
    void sendFeedback();

    void copySampleTreeIfNecessary();

    // The navigation menu.
    void initKeyboardNavigation();
    void teardownKeyboardNavigation();
    void updateNavigationMenu();
    void updateShortcutsForWindow(QWidget *window) override;
    NavigationMenuController *navigationMenuController() const { return m_navigationMenu.get(); }

    // Handoff: publishes once for repeated calls within 0.1 s.
    void updateHandoffState() override;
    void delayedUpdateHandoffState();
    HandoffController *handoffController() const { return m_handoff.get(); }
    // Continues the activity written as JSON in the file at path (the command line's
    // "--continue-activity"); answers false as the system expects.
    bool continueUserActivityFromFile(const QString &path);
    // The answers the system is given about activities: every type may be continued; a failed
    // continuation and an activity updated elsewhere only beep.
    bool willContinueUserActivityWithType(const QString &) const { return true; }
    bool continueUserActivity(const UserActivity &activity);
    void didFailToContinueUserActivityWithType(const QString &type, const Message &error);
    void didUpdateUserActivity(const UserActivity &activity);

    // CloudKit hooks.
    void initCloudKit();
    void teardownCloudKit();
    void cloudKitDatabaseHandlerDidStartSyncing(CloudKitCoordinatorDatabaseHandler *handler) override;
    void cloudKitDatabaseHandlerDidFinishSyncing(
        CloudKitCoordinatorDatabaseHandler *handler, const QString &error) override;
    void startPreventSleepForCloudKit();
    void stopPreventSleepForCloudKit();
    quint32 cloudKitPreventSleepAssertionID() const { return m_cloudKitPreventSleepAssertionID; }
    // A remote notice of changes goes to the coordinator (none reaches this system yet).
    void didReceiveRemoteNotification(const QVariantMap &userInfo);
    // The machine is about to sleep: every sync that can be cancelled is.
    void willSleep();
    // The user accepted an invitation to a shared database (the share's metadata as given).
    void userDidAcceptCloudKitShareWithMetadata(const QVariantMap &metadata);
    // A share link ("kinweave://share?server=…&zone=…"): accepted when it is sound, else the user
    // is told why not.
    void openShareLink(const QString &link);
    // File ▸ Open Shared Tree…: asks for the link, then opens it.
    void openSharedTree();
    // The command that removes every database of the user from the cloud, after asking.
    void hardResetCloudTree();

    BRPreferenceWindowController *preferenceWindowController() const { return m_preferenceWindowController; }
    BrelinStats *stats() const { return m_stats.get(); }

    // Statistics delegate.
    bool isUserQuestAllowedNow() override;
    QObject *windowForUserQuestAlert() override;
    void updateStatisticValuesBeforeFinishedForStats(BrelinStats *) override { }

    // Announcements delegate.
    QString applicationIdentifierForAds(BRAds *ads) override;
    QString applicationVersionForAds(BRAds *ads) override;
    QString applicationLanguageIdentifierForAds(BRAds *ads) override;
    void presentAnnouncementForAds(BRAds *ads, const BRAdsAnnouncement &announcement) override;

signals:
    void documentsChanged();

private:
    void keyWindowChanged();
    void registerValueTransformers();
    void registerPreferencePanes();
    void followStartupAction();
    void finishTermination();
    // Closes the next open document after its question, then the one after; quits after the last.
    void reviewDocumentsAndTerminate();
    void quitWhenNoWindowIsLeft();
    bool copySampleTree(const QString &resource, const QString &target);
    void openWebPage(const char *address);
    // Opens a link in the desktop's browser or viewer; says so when nothing could.
    bool openLink(const QUrl &url);
    // The fatal errors of the cloud coordinator, which it leaves to the application to show.
    void presentFatalCloudKitError(const Message &error);
    // A progress sheet on the welcome window for a cloud operation; the completion closes it.
    CloudKitCoordinator::Completion showCloudKitProgressOnWelcomeWindow(
        const char *headline, const char *informative);

    Collaborators m_collaborators;
    std::shared_ptr<FrameworkServices> m_framework;
    std::shared_ptr<SystemServices> m_system;
    std::shared_ptr<NavigationMenuController> m_navigationMenu;
    std::shared_ptr<HandoffController> m_handoff;
    QPointer<BRPreferenceWindowController> m_preferenceWindowController;
    QStringList m_temporaryFilePaths;
    QTimer *m_autoSaveTimer = nullptr;
    QList<int> m_autoSaveObservations;
    std::unique_ptr<BrelinStats> m_stats;
    quint32 m_cloudKitPreventSleepAssertionID = 0;
    QList<MyDocument *> m_documents;
    // Documents being read by openDocumentWithContentsOfURL, not yet in m_documents.
    int m_documentsBeingOpened = 0;
    QMetaObject::Connection m_fatalCloudKitErrors;
    bool m_cloudKitInitialized = false;
    bool m_terminationPending = false;
    bool m_reviewingDocuments = false;
    bool m_didTerminate = false;
    bool m_quitsWhenLastWindowCloses = false;
};
