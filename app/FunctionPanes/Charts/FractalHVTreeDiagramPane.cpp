/*
 * Registers the HV-tree ancestor chart as a function pane and supplies its localized title and the
 * two orientations it permits.
 */
#include "app/FunctionPanes/Charts/FractalHVTreeDiagramPane.h"

#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(FractalHVTreeDiagramPane)

FractalHVTreeDiagramPane::FractalHVTreeDiagramPane(const FunctionPaneDescription &description)
    : BaseFractalAncestorDiagramPane(description)
{
}

QString FractalHVTreeDiagramPane::displayNameOfChart()
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_FractalHVTreeDiagramPaneName");
}

// These are the HV values of the generator's enum, distinct from its H-tree values; horizontal
// comes before vertical.
QList<int> FractalHVTreeDiagramPane::allowedFractalDiagramAlignModeEnumNumbers() const
{
    return {FractalAncestorDiagramGenerator::HorizontalHVTreeAlignMode,
        FractalAncestorDiagramGenerator::VerticalHVTreeAlignMode};
}
