#pragma once

#include "app/FunctionPanes/Charts/BaseDiagramEditViewInspectorView.h"

// The chart editor's inspector view of the name charts: title and form.
class DiagramEditViewInspectorNameFlowObject : public BaseDiagramEditViewInspectorView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DiagramEditViewInspectorNameFlowObject(QWidget *parent = nullptr);

    void nibDidLoad() override;
    bool colorPanelShowsAlpha() const override { return false; }
};
