/*
 * Narrows the fractal ancestor pane base to its circular form, adding only a chart name and the
 * permitted align mode.
 */
#include "app/FunctionPanes/Charts/FractalCircularTreeDiagramPane.h"

#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(FractalCircularTreeDiagramPane)

FractalCircularTreeDiagramPane::FractalCircularTreeDiagramPane(const FunctionPaneDescription &description)
    : BaseFractalAncestorDiagramPane(description)
{
}

QString FractalCircularTreeDiagramPane::displayNameOfChart()
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_FractalCircularTreeDiagramPaneName");
}

QList<int> FractalCircularTreeDiagramPane::allowedFractalDiagramAlignModeEnumNumbers() const
{
    // With a single entry, circular is the one mode this pane allows; any further mode must be
    // listed here.
    return {FractalAncestorDiagramGenerator::CircularAlignMode};
}
