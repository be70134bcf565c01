#pragma once

#include "app/FunctionPanes/Charts/DiagramEditView.h"
#include "app/FunctionPanes/Charts/DiagramEditViewPageConfiguration.h"
#include "app/FunctionPanes/Charts/DiagramEditViewSidebar.h"
#include "app/MainWindow/ControlledEditorWindow.h"
#include "app/MainWindow/EditorWindowController.h"
#include "app/MainWindow/ViewForPrintingProtocol.h"

#include "platform/Widgets/Responder.h"

#include <QList>
#include <QPointer>
#include <QSlider>
#include <QToolBar>

#include <functional>

class BaseDiagramGenerator;
class DiagramObjectsContainer;
class ManagedObjectContext;
class SavedChart;
class ToolbarItemCustomViewValidationToolbarItem;
class UndoManager;
class WindowDocument;
class DiagramEditWindowController;

// The chart editor's window: the toolbar over the edit view. Closing asks its controller first.
class DiagramEditWindow : public ControlledEditorWindow
{
    Q_OBJECT
public:
    explicit DiagramEditWindow(DiagramEditWindowController *controller);
};

// The window in which the user edits a chart by hand and keeps it as a saved chart: the chart on
// its pages, objects added, moved, resized, stacked and deleted with undo, printed, exported as PNG
// or PDF. Opened by the document for a chart of a chart pane (with the pane's name and generator)
// or of a saved chart; the controller owns the chart. Closing offers to save it: Save makes one saved
// chart, or updates the one the editor was opened with.
class DiagramEditWindowController : public EditorWindowController,
                                    public ViewForPrintingProtocol,
                                    public Responder,
                                    public DiagramObjectsContainerDelegateProtocol,
                                    public DiagramViewDelegateProtocol,
                                    public DiagramEditViewDelegateProtocol
{
    Q_OBJECT
public:
    static constexpr float minimumEditZoomFactor = 0.0025f;
    static constexpr float maximumEditZoomFactor = 2.5f;
    static constexpr int zoomSliderSteps = 10000;
    static constexpr double newObjectSize = 200;
    static constexpr double newTextFontSize = 64;

    DiagramEditWindowController(DiagramObjectsContainer *container, ManagedObjectContext *context,
        SavedChart *savedChart, const QString &proposedName, BaseDiagramGenerator *generator);
    ~DiagramEditWindowController() override;

    QWidget *window() const override { return m_window; }
    DiagramObjectsContainer *container() const { return m_container; }
    DiagramEditView *editView() const { return m_editView; }
    SavedChart *savedChart() const { return m_savedChart; }
    QString proposedName() const { return m_proposedName; }
    QSlider *zoomSlider() const { return m_zoomSlider; }
    // The sidebar beside the chart, its inspector (none when no inspector class is registered) and
    // its page configuration.
    DiagramEditViewSidebar *sidebarView() const { return m_sidebarView; }
    DiagramEditViewSidebarBaseContentView *inspectorView() const { return m_inspectorView; }
    DiagramEditViewPageConfiguration *pageConfiguration() const { return m_pageConfiguration; }

    // The set-up, run when the window first shows.
    void windowDidLoad();
    // Detaches from the chart and closes the window.
    void close();
    // Edits made since the editor opened that closing would lose.
    bool hasUnsavedEdits() const;
    // No time to ask: edits are kept in the saved chart (a new one under the proposed name).
    void keepUnsavedChangesWithoutAsking() override;
    QString windowTitle() const;

    // Toolbar actions.
    void addTextObject();
    void addBoxObject();
    void addLineObject() { addLineAndSetArrow(false); }
    void addLineArrowObject() { addLineAndSetArrow(true); }
    void deleteSelectedObjects();
    void bringToFront();
    void sendToBack();
    void undo();
    void redo();
    void zoomSliderChanged();
    void sizeToFit();
    void saveAsPNG();
    void saveAsPDF();
    void print();
    void pageSetup();
    void validateToolbarItems();
    bool validateToolbarItem(ToolbarItemCustomViewValidationToolbarItem *item) const;

    // ViewForPrintingProtocol.
    QObject *objectForPrinting() override;
    // Responder: the Edit menu's Undo and Redo act on the chart, Close asks first.
    bool respondsToAction(const QString &action) const override;
    void performAction(const QString &action, QObject *sender) override;
    bool validateAction(const QString &action) const override;
    // DiagramObjectsContainerDelegateProtocol.
    void objectsPropertiesDidChange(const QSet<BaseDiagramObject *> &objects) override;
    void pagesDidChange() override;
    // DiagramViewDelegateProtocol.
    void zoomFactorChanged() override;
    float minimumZoomFactor() const override { return minimumEditZoomFactor; }
    float maximumZoomFactor() const override { return maximumEditZoomFactor; }
    // DiagramEditViewDelegateProtocol.
    bool handleKeyDownEvent(QKeyEvent *event) override;
    // CustomSaveSheetControllerDelegate.
    using CustomSaveSheetControllerDelegate::discardChanges;
    void saveChanges(CustomSaveSheetController *sheet) override;
    void saveChanges() override;
    void discardChanges() override;

protected:
    // EditorWindowController: the chart's question, and an edited chart to ask about.
    bool askBeforeClosing() override;
    bool hasWorkToReview() const override { return hasUnsavedEdits(); }

private:
    void addLineAndSetArrow(bool arrow);
    void addNewObject(BaseDiagramObject *object);
    void buildToolbar();
    ToolbarItemCustomViewValidationToolbarItem *addToolbarButton(const char *identifier, const char *labelKey,
        const char *imageName, void (DiagramEditWindowController::*action)());
    // An item whose state follows the selection and the undo stack.
    void addValidatedToolbarItem(ToolbarItemCustomViewValidationToolbarItem *item, const QString &label);
    void printInfoChanged();
    void selectionChanged();
    WindowDocument *document() const;
    bool savedChartIsInReadOnlyDatabase() const;

    QPointer<DiagramObjectsContainer> m_container;
    QPointer<ManagedObjectContext> m_context;
    // Not a QObject; a saved chart deleted meanwhile is no longer alive, and saving makes a new one.
    SavedChart *m_savedChart = nullptr;
    QString m_proposedName;
    bool m_generatorFillsPagesAcross = false;
    QPointer<DiagramEditWindow> m_window;
    QPointer<DiagramEditView> m_editView;
    QPointer<QSlider> m_zoomSlider;
    QPointer<DiagramEditViewSidebar> m_sidebarView;
    QPointer<DiagramEditViewSidebarBaseContentView> m_inspectorView;
    QPointer<DiagramEditViewPageConfiguration> m_pageConfiguration;
    QString m_saveName;
    bool m_didLoad = false;
    int m_printInfoObserver = 0;
};
