#pragma once

#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include <QPointer>

class DiagramView;

// The chart part of the charts of a chosen person: a chart view of the class its pane asks for,
// filling the part.
class PersonSelectDiagramFunctionPaneControllerDiagram : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit PersonSelectDiagramFunctionPaneControllerDiagram(
        FunctionPaneContainerView *functionPaneContainerView);
    ~PersonSelectDiagramFunctionPaneControllerDiagram() override;

    DiagramView *diagramView() const { return m_diagramView; }

    bool manuallyCreateContentView() override;
    static bool canBeClosed() { return false; }
    int backgroundMode() const override { return 0; }
    bool showHeaderTab() const override { return false; }

    // A chart view of the class in parent, filling it and following its size.
    static DiagramView *newDiagramViewOfClass(const QMetaObject *viewClass, QWidget *parent);

private:
    QPointer<DiagramView> m_diagramView;
};
