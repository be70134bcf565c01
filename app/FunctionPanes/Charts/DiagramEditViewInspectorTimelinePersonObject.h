#pragma once

#include "app/FunctionPanes/Charts/BaseDiagramEditViewInspectorView.h"

// The chart editor's inspector view of the life bars of timelines: their colour.
class DiagramEditViewInspectorTimelinePersonObject : public BaseDiagramEditViewInspectorView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DiagramEditViewInspectorTimelinePersonObject(QWidget *parent = nullptr);
};
