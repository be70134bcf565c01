/*
 * Registers the grid view by class name for creation through ClassRegistry; its behaviour comes
 * from the base class.
 */
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorGridObjectView.h"

#include "platform/ClassRegistry.h"

KW_REGISTER_CLASS(DiagramEditViewInspectorGridObjectView, BaseDiagramEditViewInspectorView)

DiagramEditViewInspectorGridObjectView::DiagramEditViewInspectorGridObjectView(QWidget *parent)
    : BaseDiagramEditViewInspectorView(parent)
{
}
