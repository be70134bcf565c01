#pragma once

#include "app/FunctionPanes/Charts/BaseDiagramEditViewInspectorView.h"

class QComboBox;

// The chart editor's inspector view of persons of fan charts: colouring and background.
class DiagramEditViewInspectorFanPersonObjectView : public BaseDiagramEditViewInspectorView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DiagramEditViewInspectorFanPersonObjectView(QWidget *parent = nullptr);

    void nibDidLoad() override;
    QComboBox *backgroundModePopUpButton() const { return m_backgroundModePopUpButton; }

private:
    QComboBox *m_backgroundModePopUpButton = nullptr;
};
