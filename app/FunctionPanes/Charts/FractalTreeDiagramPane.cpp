/*
 * Registers the plain tree ancestor chart as a function pane and supplies its localized title and
 * its one align mode.
 */
#include "app/FunctionPanes/Charts/FractalTreeDiagramPane.h"

#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(FractalTreeDiagramPane)

FractalTreeDiagramPane::FractalTreeDiagramPane(const FunctionPaneDescription &description)
    : BaseFractalAncestorDiagramPane(description)
{
}

QString FractalTreeDiagramPane::displayNameOfChart()
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_FractalTreeDiagramPaneName");
}

// A list of one, so the plain tree has no alternative mode to switch to.
QList<int> FractalTreeDiagramPane::allowedFractalDiagramAlignModeEnumNumbers() const
{
    return {FractalAncestorDiagramGenerator::TreeAlignMode};
}
