#pragma once

#include "app/FunctionPanes/Charts/BaseDiagramEditViewInspectorView.h"

// The chart editor's inspector view of the whole chart, while nothing is selected.
class DiagramEditViewInspectorObjectsContainerView : public BaseDiagramEditViewInspectorView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DiagramEditViewInspectorObjectsContainerView(QWidget *parent = nullptr);

    bool colorPanelShowsAlpha() const override { return false; }
};
