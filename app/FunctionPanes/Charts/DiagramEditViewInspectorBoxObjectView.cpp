/*
 * Registers the box view by class name for creation through ClassRegistry; its behaviour comes
 * from the base class.
 */
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorBoxObjectView.h"

#include "platform/ClassRegistry.h"

KW_REGISTER_CLASS(DiagramEditViewInspectorBoxObjectView, BaseDiagramEditViewInspectorView)

DiagramEditViewInspectorBoxObjectView::DiagramEditViewInspectorBoxObjectView(QWidget *parent)
    : BaseDiagramEditViewInspectorView(parent)
{
}
