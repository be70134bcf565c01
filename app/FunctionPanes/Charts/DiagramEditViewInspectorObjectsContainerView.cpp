/*
 * Registers the view under the name that DiagramEditViewInspector::ObjectsContainerViewClassName
 * holds; the two must stay the same.
 */
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorObjectsContainerView.h"

#include "platform/ClassRegistry.h"

KW_REGISTER_CLASS(DiagramEditViewInspectorObjectsContainerView, BaseDiagramEditViewInspectorView)

DiagramEditViewInspectorObjectsContainerView::DiagramEditViewInspectorObjectsContainerView(QWidget *parent)
    : BaseDiagramEditViewInspectorView(parent)
{
}
