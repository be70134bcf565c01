/*
 * Adds one ancestor chart to the fractal family by supplying its title and its permitted align
 * modes.
 */
#pragma once

#include "app/FunctionPanes/Charts/BaseFractalAncestorDiagramPane.h"

// Charts ▸ the chosen person's ancestors as a tree to both sides.
class FractalSymmetricalTreeDiagramPane : public BaseFractalAncestorDiagramPane
{
    Q_OBJECT
public:
    explicit FractalSymmetricalTreeDiagramPane(const FunctionPaneDescription &description);

    static QString displayNameOfChart();
    // Passes the chart's bare name along with the description; the inherited helper makes the full
    // title from both.
    static QString displayNameWithDescription(const FunctionPaneDescription &description)
    {
        return displayNameWithDescriptionOfChart(displayNameOfChart(), description);
    }
    QList<int> allowedFractalDiagramAlignModeEnumNumbers() const override;
};
