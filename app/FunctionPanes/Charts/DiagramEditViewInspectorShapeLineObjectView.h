#pragma once

#include "app/FunctionPanes/Charts/BaseDiagramEditViewInspectorView.h"

// The chart editor's inspector view of lines: style, colour and width.
class DiagramEditViewInspectorShapeLineObjectView : public BaseDiagramEditViewInspectorView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DiagramEditViewInspectorShapeLineObjectView(QWidget *parent = nullptr);

    void nibDidLoad() override;
    bool colorPanelShowsAlpha() const override { return false; }
};
