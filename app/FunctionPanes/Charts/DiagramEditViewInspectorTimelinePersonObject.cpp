/*
 * Registers the life bars' inspector view and adds no behaviour of its own to the base view's.
 */
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorTimelinePersonObject.h"

#include "platform/ClassRegistry.h"

KW_REGISTER_CLASS(DiagramEditViewInspectorTimelinePersonObject, BaseDiagramEditViewInspectorView)

DiagramEditViewInspectorTimelinePersonObject::DiagramEditViewInspectorTimelinePersonObject(QWidget *parent)
    : BaseDiagramEditViewInspectorView(parent)
{
}
