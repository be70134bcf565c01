/*
 * Fills the two pop-ups of the fan person view with the values FanDiagramPersonObject offers, then
 * lets the base class finish loading.
 */
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorFanPersonObjectView.h"

#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/FanDiagramPersonObject.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QComboBox>

KW_REGISTER_CLASS(DiagramEditViewInspectorFanPersonObjectView, BaseDiagramEditViewInspectorView)

DiagramEditViewInspectorFanPersonObjectView::DiagramEditViewInspectorFanPersonObjectView(QWidget *parent)
    : BaseDiagramEditViewInspectorView(parent)
{
}

void DiagramEditViewInspectorFanPersonObjectView::nibDidLoad()
{
    // The fan's colourings carry the person box's titles.
    fillPopUp(outlet<QComboBox>("coloringPopUpButton"), FanDiagramPersonObject::allColoringEnumsAsNumbers(),
        &DiagramPersonBoxObject::localizedTitleOfColoring);
    // Kept in a member because backgroundModePopUpButton() hands it out; the colouring pop-up is
    // needed only while it is filled.
    m_backgroundModePopUpButton = outlet<QComboBox>("backgroundModePopUpButton");
    fillPopUp(m_backgroundModePopUpButton, FanDiagramPersonObject::allBackgroundModeEnumsAsNumbers(),
        &FanDiagramPersonObject::localizedTitleOfBackgroundMode);
    // The base class runs last, so it finds both pop-ups with their items in place.
    BaseDiagramEditViewInspectorView::nibDidLoad();
}
