/*
 * Builds the report part in code: a scroll container becomes the content view, and the report view
 * is reached through it.
 */
#include "app/FunctionPanes/Reports/PersonSelectReportFunctionPaneControllerDiagram.h"

#include "app/FunctionPanes/Reports/ReportViewContainerView.h"

#include "platform/ClassRegistry.h"

KW_REGISTER_SUBVIEW_CONTROLLER(PersonSelectReportFunctionPaneControllerDiagram)

PersonSelectReportFunctionPaneControllerDiagram::PersonSelectReportFunctionPaneControllerDiagram(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

PersonSelectReportFunctionPaneControllerDiagram::~PersonSelectReportFunctionPaneControllerDiagram() = default;

// Null until the content view is made, and again once the container has been destroyed, since the
// QPointer then clears itself.
ReportView *PersonSelectReportFunctionPaneControllerDiagram::reportView() const
{
    return m_reportViewContainerView ? m_reportViewContainerView->reportView() : nullptr;
}

bool PersonSelectReportFunctionPaneControllerDiagram::manuallyCreateContentView()
{
    // The container fills the part and follows its size.
    m_reportViewContainerView = new ReportViewContainerView;
    // Only a starting size, until the part sizes it.
    m_reportViewContainerView->resize(100, 100);
    setContentView(m_reportViewContainerView);
    return true;
}
