#pragma once

#include "app/Application/Documents/DocumentError.h"
#include "app/MainWindow/CustomSaveSheetController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandlerDelegate.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class BaseDiagramGenerator;
class BaseSheet;
class BaseReportGeneratorBaseStyle;
class CloudKitCoordinatorDatabaseHandler;
class CoreDataPackageController;
class FamilySearchCoordinator;
class ManagedObjectContext;
class MainWindow;
class Message;
class Person;
class PaneCategory;
class PathPaneContainerController;
class PathPaneDeferedWindowController;
class DiagramObjectsContainer;
class ReportBaseElement;
class ReportController;
class ReportPageBackgroundRenderer;
class SavedChart;
class SavedReport;
class WindowController;
template<class Owner>
class CommandTable;
#include "KinweaveCore/Registry/FunctionPaneDescription.h"
#include "platform/Widgets/Responder.h"
class PageRangePrintingProtocol;
class QPageLayout;
class QPrinter;
class QWidget;

namespace MyDocumentKeys {
// The editor windows of charts and reports, made by these names as WindowController with the
// arguments of the document's openers below:
//   (DiagramObjectsContainer *, ManagedObjectContext *, SavedChart *, const QString &proposedName,
//    BaseDiagramGenerator *), and
//   (const QList<ReportBaseElement *> &, BaseReportGeneratorBaseStyle *,
//    ReportPageBackgroundRenderer *, SavedReport *).
inline constexpr char DiagramEditWindowControllerClassName[] = "DiagramEditWindowController";
inline constexpr char ReportEditorWindowControllerClassName[] = "ReportEditorWindowController";
} // namespace MyDocumentKeys

// One open database package. The document owns the package controller of its package for as long
// as it is open, saves it (asking for a name the first time a new database is saved), makes the
// automatic backups after saves with changes, and removes what a new database that was never saved
// left behind when it closes.
class MyDocument : public WindowDocument,
                   public CustomSaveSheetControllerDelegate,
                   public CloudKitCoordinatorDatabaseHandlerDelegate
{
    Q_OBJECT
public:
    enum SaveOperation {
        SaveOperationType = 0,
        SaveAsOperation = 1,
        SaveToOperation = 2,
        AutosaveOperation = 3
    };
    static constexpr int automaticBackupThresholdMinutes = 30;
    static constexpr int maximumDisplayNameLength = 30;

    explicit MyDocument(QObject *parent = nullptr);
    ~MyDocument() override;

    // A new database in a package of its own at a temporary place, until it is saved under a name.
    bool initNewDatabase(Message *error = nullptr);
    // Opens the package at path; answers false with a reason when it cannot be opened.
    virtual bool readFromURL(const QString &path, Message *error = nullptr);
    // Reads a copy of a damaged package (CoreDataPackageController::copyDamagedPackageForReading)
    // read-only, with everything that can still be read.
    bool readDamagedCopyFromURL(const QString &path, Message *error = nullptr);

    QString fileURL() const override { return m_path; }
    void setFileURL(const QString &path);
    bool isUntitled() const override;
    CoreDataPackageController *coreDataPackageController() const override { return m_packageController; }
    ManagedObjectContext *managedObjectContext() const override;
    FamilySearchCoordinator *familySearchCoordinator() override;
    // A signed-in coordinator takes the place of the document's own (the document does not own it).
    void setFamilySearchCoordinator(FamilySearchCoordinator *coordinator);
    // The tree's name for FamilySearch: the file name without its extension; none while untitled.
    QString treeName() const;
    // Switching FamilySearch off in the preferences logs this document out.
    void preferencePaneFamilySearchDidDisableFamilySearch();
    bool isReadOnly() const;
    // Changes not saved yet, typed text a field has not written included.
    bool isDocumentEdited() const;
    // The main window or a pane window of this document.
    bool isWindowOfDocument(const QWidget *window) const;
    QString displayName() const;
    static QString displayNameForFileName(const QString &fileName, bool readOnly);

    virtual void makeWindowControllers();
    virtual void showWindows();
    MainWindow *mainWindow() const override;
    MainWindow *documentWindow() const { return mainWindow(); }
    PathPaneDeferedWindowController *newPathPaneDeferedWindowForFunctionPaneDescription(
        const FunctionPaneDescription &description) override;
    // The colour of the last category of categories that registers a function with that pane; none
    // when no category does.
    static QColor tintColorForPaneName(
        const QList<std::shared_ptr<PaneCategory>> &categories, const QString &paneName);
    // The chart editor for container (a saved chart and the generator that built it, or none),
    // over the main window and centred; none while the program has no chart editor.
    bool canOpenDiagramEditor() const override;
    WindowController *newDiagramEditWindowControllerForDiagramObjectsContainer(
        DiagramObjectsContainer *container, SavedChart *associatedSavedChart, const QString &proposedName,
        BaseDiagramGenerator *generator) override;
    WindowController *newDiagramEditWindowControllerForDiagramObjectsContainer(
        DiagramObjectsContainer *container, const QString &proposedName);
    // The report editor for report elements; none while the program has no report editor.
    WindowController *reportEditorForReportElements(const QList<ReportBaseElement *> &reportElements,
        BaseReportGeneratorBaseStyle *style, ReportPageBackgroundRenderer *pageBackgroundRenderer,
        SavedReport *savedReport) override;
    QString createTemporaryFileForData(const QByteArray &data, const QString &suffix) override;
    WindowController *reportEditorForReportController(
        ReportController *controller, SavedReport *savedReport) override;
    // The windows besides the main window; they close with the document.
    QList<QObject *> windowControllers() const;
    QWidget *windowForSheet() const override;

    // The document's commands on its database, one row each: the menus show them and the responder
    // chain hands them to the document of the window.
    static const CommandTable<MyDocument> &commands();
    bool respondsToAction(const QString &action) const override;
    void performAction(const QString &action, QObject *sender) override;
    bool validateAction(const QString &action) const override;

    // Saving. A new database asks for its name in a sheet; the save happens when the sheet ends.
    void saveDocument();
    bool saveToURL(const QString &path, SaveOperation operation, Message *error = nullptr);
    void runModalSavePanelForSaveOperation();
    void saveChanges(CustomSaveSheetController *sheet) override;
    // Saves the changes of a writable database that has a name, if there are any. Answers false
    // when a save failed.
    virtual bool autosaveDocument(Message *error = nullptr);
    void saveOnMainThreadIfHasChanges();
    // The name sheet of the current save, while it is open.
    CustomSaveSheetController *currentSaveSheet() const { return m_saveSheet; }

    // Another version of the package appeared (written by someone else): unsaved changes are saved
    // as a copy beside it first, then the document closes.
    void presentedItemDidGainVersion();

    // Closing: each chart editor of the database asks about its edits first; then whether to save
    // the database's changes (never for a read-only database).
    void canCloseDocument(const std::function<void(bool shouldClose)> &done) override;
    // The program ends without asking: the chart editors keep their edits in the database first.
    void keepUnsavedWindowChangesWithoutAsking();
    // Gives the package back and leaves the document controller's list; the document is deleted in
    // a later pass of the event loop.
    void close() override;
    bool isClosed() const override { return m_closed; }

    // Moving a database from the shared drive to cloud synchronisation is proposed again only after
    // fifteen days.
    static constexpr qint64 migrationProposalIntervalSeconds = 1296000;
    static bool isMigrationToCloudKitProposalDue(const QVariant &lastProposal, const QDateTime &now);
    void checkIfMigrationFromiCloudDriveToCloudKitShouldBeProposed();
    // The proposal's Migrate button: a failed move is told.
    void migrateToCloudKit();
    // A shared database that grew too large is warned of once per open document, a moment after
    // the window opened or a sync began.
    static constexpr int cloudKitCheckDelayMilliseconds = 3000;
    void checkIfCloudKitShareLimitWarningShouldBeDisplayed();
    bool alreadyDisplayedWarningOfSharingLimitsOnCloudKit() const
    {
        return m_alreadyDisplayedWarningOfSharingLimitsOnCloudKit;
    }
    bool isPreparingToDisplaySharingLimitsOnCloudKit() const
    {
        return m_isPreparingToDisplaySharingLimitsOnCloudKit;
    }
    void cloudKitCoordinatorDatabaseHandlerDidStartToSync(
        CloudKitCoordinatorDatabaseHandler *handler) override;
    bool cloudKitCoordinatorDatabaseHandlerShouldPresentErrorAndConflictUserInterface(
        CloudKitCoordinatorDatabaseHandler *) override
    {
        return true;
    }

    // Commands on the whole database. A sheet opens by its class name (made with the context) on
    // the window for sheets; answers false when no such sheet is built into the program.
    bool openSheetNamed(const QString &className);
    static bool canOpenSheetNamed(const QString &className);
    // The sheet of the event or fact types of one kind ("ConclusionPersonEventType" …).
    bool openConclusionTypesSheet(const QString &conclusionTypeEntityName);
    static bool canOpenConclusionTypesSheet();
    void selectFunctionInMainWindow(const QString &identifier);
    // A save panel for the copy; a failed copy is told.
    void exportKWV();
    // A manual backup of the package as saved; a failed one is told.
    bool createBackup();
    // GEDCOM into the open database: an open panel, then the import. Adding cannot be undone;
    // merging keeps the undo stack and then offers the pairs of an existing and an imported person
    // that look alike. A failed import is told.
    void addGedcomFile();
    void mergeGedcomFile();
    bool importGedcomFileIntoDatabase(
        const QString &path, bool merge, bool importMedia, const QString &mediaFolder);
    static bool canShowPersonDuplicateSearchSheet();
    // Ancestor numbers: all taken away, or one given to the pane on screen when it takes one.
    void resetKekuleNumbers();
    bool setKekuleNumber(qint64 number);
    bool canSetKekuleNumber() const;

    // Printing what the key window of the document shows.
    QPrinter *printInfo();
    QPageLayout printPageLayout() override;
    // Posts "PrintInfoChanged".
    void setPrintInfo(const QPageLayout &layout) override;
    void runPageLayout() override;
    bool checkIfCurrentViewHandlesPrintingWithoutDocument() const;
    QObject *findObjectForPrinting() const;
    void printDocument() override;
    void printDocumentWithSettings(bool showPrintPanel);
    // Prints view on printer, fitted as the window or pane asks; answers whether pages were made.
    bool printView(QWidget *view, QPrinter *printer);
    // Prints a view that lays itself out on pages, page by page.
    bool printPageRange(QWidget *view, PageRangePrintingProtocol *pages, QPrinter *printer);
    // Prints a chart across its pages or fitted on one; a failure is told.
    bool printDiagram(DiagramObjectsContainer *container, QPrinter *printer);

signals:
    void documentChanged();

private:
    // Logs the coordinator out and lets it go (teardown).
    void releaseFamilySearchCoordinator();
    void teardown();
    // One window after the other asks about its own work; done(false) at the first that keeps the
    // document open.
    // Asks about the work left in each open sheet (Save keeps it, Don't Save drops it, Cancel
    // keeps the database open).
    void reviewSheetsBeforeClosing(QList<QPointer<BaseSheet>> pending, const std::function<void(bool)> &done);
    void reviewWindowsBeforeClosing(
        QList<QPointer<WindowController>> pending, const std::function<void(bool)> &done);
    // The database's own question, once its windows have answered.
    void canCloseDatabase(const std::function<void(bool)> &done);
    void releasePackage();
    // Opens the package at the document's path, or a copy of a damaged one with what it holds.
    bool openPackage(bool damagedCopy, Message *error);
    void observePackage();
    void packageDidChange();
    void showReadOnlyReason();
    void showSaveError(const Message &error);
    void chooseGedcomFile(bool merge);
    // The duplicate persons of the database, or with a merge only pairs of a person of existing and
    // one that came after.
    void showPersonDuplicateSearchSheet(bool afterMerge, const QList<Person *> &existing);
    QWidget *keyWindowForPrinting() const;
    // The document keeps controller until its window goes, and the window's commands reach both.
    void addWindowController(QObject *controller, QWidget *window);

    QString m_path;
    CoreDataPackageController *m_packageController = nullptr;
    bool m_packageOpenedByDocument = false;
    bool m_isPreexistingDocument = false;
    bool m_closed = false;
    bool m_tornDown = false;
    bool m_closeAfterSave = false;
    QPointer<MainWindow> m_window;
    QPointer<FamilySearchCoordinator> m_familySearchCoordinator;
    QPointer<CustomSaveSheetController> m_saveSheet;
    QList<QMetaObject::Connection> m_packageConnections;
    std::unique_ptr<QPrinter> m_printInfo;
    QPointer<CloudKitCoordinatorDatabaseHandler> m_cloudKitHandler;
    QList<QPointer<QObject>> m_windowControllers;
    // Fields of its windows holding typed text they have not written yet.
    QList<QPointer<QWidget>> m_controlsWithUnwrittenEdits;
    bool m_alreadyDisplayedWarningOfSharingLimitsOnCloudKit = false;
    bool m_isPreparingToDisplaySharingLimitsOnCloudKit = false;
};
