/*
 * Builds a pane around a single diagram view in a plain content widget and draws the chart only
 * once the pane has been added.
 */
#include "app/FunctionPanes/Charts/BaseFullsizeDiagramFunctionPaneController.h"

#include "app/FunctionPanes/Charts/PersonSelectDiagramFunctionPaneControllerDiagram.h"

BaseFullsizeDiagramFunctionPaneController::BaseFullsizeDiagramFunctionPaneController(
    const FunctionPaneDescription &description)
    : BaseDiagramFunctionPaneController(description)
{
}

BaseFullsizeDiagramFunctionPaneController::~BaseFullsizeDiagramFunctionPaneController()
{
    // Inside a destructor the call reaches this class's teardown, not an override in a subclass.
    teardown();
}

bool BaseFullsizeDiagramFunctionPaneController::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->resize(400, 400);
    m_diagramView =
        PersonSelectDiagramFunctionPaneControllerDiagram::newDiagramViewOfClass(diagramViewClass(), content);
    setContentView(content);
    return true;
}

void BaseFullsizeDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    rebuildAndSizeToFit(true);
}

void BaseFullsizeDiagramFunctionPaneController::teardown()
{
    BaseDiagramFunctionPaneController::teardown();
    // The QPointer is null if the view was never made or has already been destroyed, so teardown
    // can run more than once.
    if (m_diagramView)
        m_diagramView->setDelegate(nullptr);
}
