#pragma once

#include "app/FunctionPanes/Charts/BaseDiagramEditViewInspectorView.h"

// The chart editor's inspector view of boxes: fill, border and corners.
class DiagramEditViewInspectorBoxObjectView : public BaseDiagramEditViewInspectorView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DiagramEditViewInspectorBoxObjectView(QWidget *parent = nullptr);
};
