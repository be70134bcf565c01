#pragma once

#include "app/FunctionPanes/Charts/BaseDiagramEditViewInspectorView.h"

// The chart editor's inspector view of texts: the text, its font, colour and alignment.
class DiagramEditViewInspectorTextObjectView : public BaseDiagramEditViewInspectorView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DiagramEditViewInspectorTextObjectView(QWidget *parent = nullptr);

    void nibDidLoad() override;
    QVariant initialFont() const override;
    bool fontDidChange() override;
};
