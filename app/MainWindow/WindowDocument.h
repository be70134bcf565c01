#pragma once

#include "platform/Widgets/Responder.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class BaseDiagramGenerator;
class BaseReportGeneratorBaseStyle;
class CoreDataPackageController;
class DiagramObjectsContainer;
class FamilySearchCoordinator;
class FunctionPaneDescription;
class MainWindow;
class ManagedObjectContext;
class PathPaneDeferedWindowController;
class QPageLayout;
class QWidget;
class ReportBaseElement;
class ReportController;
class ReportPageBackgroundRenderer;
class SavedChart;
class SavedReport;
class WindowController;

namespace WindowDocumentKeys {
// Posted with no object when a document's page setup changes.
inline constexpr char PrintInfoChanged[] = "PrintInfoChanged";
} // namespace WindowDocumentKeys

// What the windows and panes ask of the database document they show. The document lives on the
// floor above the window framework and implements this, so the framework never names it. Its
// commands reach it through the responder chain.
class WindowDocument : public QObject, public Responder
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~WindowDocument() override;

    virtual QString fileURL() const = 0;
    virtual bool isUntitled() const = 0;
    virtual bool isClosed() const = 0;
    virtual CoreDataPackageController *coreDataPackageController() const = 0;
    virtual ManagedObjectContext *managedObjectContext() const = 0;
    // The database's FamilySearch connection, made on first use; none without a context.
    virtual FamilySearchCoordinator *familySearchCoordinator() = 0;
    // The one window of the database.
    virtual MainWindow *mainWindow() const = 0;
    // The window sheets of the document are shown on.
    virtual QWidget *windowForSheet() const = 0;
    // Moves a pane into a window of its own.
    virtual PathPaneDeferedWindowController *newPathPaneDeferedWindowForFunctionPaneDescription(
        const FunctionPaneDescription &description) = 0;
    // Closing: asks whether to save changes (never for a read-only database), then answers.
    virtual void canCloseDocument(const std::function<void(bool shouldClose)> &done) = 0;
    virtual void close() = 0;

    // Printing: what the key window of the document shows, after the print dialog.
    virtual void printDocument() = 0;
    // The page format the document prints with.
    virtual QPageLayout printPageLayout() = 0;
    // Takes a page format as the document's own; posts "PrintInfoChanged".
    virtual void setPrintInfo(const QPageLayout &layout) = 0;
    // The page setup dialog; a confirmed change posts "PrintInfoChanged".
    virtual void runPageLayout() = 0;
    // The chart editor: whether the program has one, and one for a chart (a saved chart and the
    // generator that built it, or none), which takes the container; none while there is no editor.
    virtual bool canOpenDiagramEditor() const = 0;
    virtual WindowController *newDiagramEditWindowControllerForDiagramObjectsContainer(
        DiagramObjectsContainer *container, SavedChart *associatedSavedChart, const QString &proposedName,
        BaseDiagramGenerator *generator) = 0;

    // The report editor for what a report controller shows (its elements, style and page
    // background) and the saved report it edits, or none; none while the program has no editor.
    virtual WindowController *reportEditorForReportController(
        ReportController *controller, SavedReport *savedReport) = 0;
    // The same for elements, their style and page background, as a report pane shows them.
    virtual WindowController *reportEditorForReportElements(const QList<ReportBaseElement *> &reportElements,
        BaseReportGeneratorBaseStyle *style, ReportPageBackgroundRenderer *pageBackgroundRenderer,
        SavedReport *savedReport) = 0;

    // A copy of data in a new private temporary file with that suffix, for handing to another
    // program; removed when the program ends. Empty when none can be written.
    virtual QString createTemporaryFileForData(const QByteArray &data, const QString &suffix);

    // The database's identifier from its package's metadata (empty without a package): what keeps
    // the settings of one database apart from another's.
    QString databaseIdentifier() const;

    // Tells that the database cannot be changed, application-modal.
    static void showDatabaseIsReadOnlyAlert();
};
