/*
 * Offers every style DiagramShapeLineObject lists in the line style pop-up, each under its
 * localized title, and leaves the remaining set-up to the base view.
 */
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorShapeLineObjectView.h"

#include "KinweaveCore/Charts/DiagramShapeLineObject.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QComboBox>

KW_REGISTER_CLASS(DiagramEditViewInspectorShapeLineObjectView, BaseDiagramEditViewInspectorView)

DiagramEditViewInspectorShapeLineObjectView::DiagramEditViewInspectorShapeLineObjectView(QWidget *parent)
    : BaseDiagramEditViewInspectorView(parent)
{
}

void DiagramEditViewInspectorShapeLineObjectView::nibDidLoad()
{
    fillPopUp(outlet<QComboBox>("lineStylePopUpButton"), DiagramShapeLineObject::allStyleEnumsAsNumbers(),
        &DiagramShapeLineObject::localizedTitleOfStyle);
    // Called last, so the base class finds the pop-up already filled.
    BaseDiagramEditViewInspectorView::nibDidLoad();
}
