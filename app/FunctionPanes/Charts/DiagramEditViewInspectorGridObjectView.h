#pragma once

#include "app/FunctionPanes/Charts/BaseDiagramEditViewInspectorView.h"

// The chart editor's inspector view of the time grid behind timelines.
class DiagramEditViewInspectorGridObjectView : public BaseDiagramEditViewInspectorView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DiagramEditViewInspectorGridObjectView(QWidget *parent = nullptr);
};
