/*
 * Registers the symmetrical ancestor chart as a function pane and supplies its localized title and
 * its one align mode.
 */
#include "app/FunctionPanes/Charts/FractalSymmetricalTreeDiagramPane.h"

#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(FractalSymmetricalTreeDiagramPane)

FractalSymmetricalTreeDiagramPane::FractalSymmetricalTreeDiagramPane(
    const FunctionPaneDescription &description)
    : BaseFractalAncestorDiagramPane(description)
{
}

QString FractalSymmetricalTreeDiagramPane::displayNameOfChart()
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_FractalSymmetricalTreeDiagramPaneName");
}

// A list of one: this chart has no second orientation, but the signature still asks for a list.
QList<int> FractalSymmetricalTreeDiagramPane::allowedFractalDiagramAlignModeEnumNumbers() const
{
    return {FractalAncestorDiagramGenerator::SymmetricalAlignMode};
}
