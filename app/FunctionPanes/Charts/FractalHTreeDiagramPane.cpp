/*
 * Registers the H-tree ancestor chart as a function pane and supplies its localized title and the
 * two orientations it permits.
 */
#include "app/FunctionPanes/Charts/FractalHTreeDiagramPane.h"

#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(FractalHTreeDiagramPane)

FractalHTreeDiagramPane::FractalHTreeDiagramPane(const FunctionPaneDescription &description)
    : BaseFractalAncestorDiagramPane(description)
{
}

QString FractalHTreeDiagramPane::displayNameOfChart()
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_FractalHTreeDiagramPaneName");
}

// The enum values go out as plain ints, horizontal before vertical, since the signature is a
// QList<int>.
QList<int> FractalHTreeDiagramPane::allowedFractalDiagramAlignModeEnumNumbers() const
{
    return {FractalAncestorDiagramGenerator::HorizontalHTreeAlignMode,
        FractalAncestorDiagramGenerator::VerticalHTreeAlignMode};
}
