/*
 * Offers the bar and pie forms in the chart style pop-up, then lets the base class finish loading.
 */
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorNameFlowObject.h"

#include "KinweaveCore/Charts/DiagramBarChartObject.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QComboBox>

KW_REGISTER_CLASS(DiagramEditViewInspectorNameFlowObject, BaseDiagramEditViewInspectorView)

DiagramEditViewInspectorNameFlowObject::DiagramEditViewInspectorNameFlowObject(QWidget *parent)
    : BaseDiagramEditViewInspectorView(parent)
{
}

void DiagramEditViewInspectorNameFlowObject::nibDidLoad()
{
    fillPopUp(outlet<QComboBox>("chartStylePopUpButton"),
        {DiagramBarChartObject::BarChartStyle, DiagramBarChartObject::PieChartStyle}, [](int style) {
            // Any style other than PieChartStyle gets the bar chart title, so a third style in the
            // list needs a case of its own here.
            return L(TextTable,
                style == DiagramBarChartObject::PieChartStyle ? "_DiagramEditViewInspector_PieChart"
                                                              : "_DiagramEditViewInspector_BarChart");
        });
    BaseDiagramEditViewInspectorView::nibDidLoad();
}
