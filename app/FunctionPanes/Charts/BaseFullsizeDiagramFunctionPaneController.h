#pragma once

#include "app/FunctionPanes/Charts/BaseDiagramFunctionPaneController.h"

class WindowDocument;

// The base of the charts of the whole database: the chart fills the pane, built once the pane is in
// its window; no person is chosen and Handoff carries nothing.
class BaseFullsizeDiagramFunctionPaneController : public BaseDiagramFunctionPaneController
{
    Q_OBJECT
public:
    explicit BaseFullsizeDiagramFunctionPaneController(const FunctionPaneDescription &description);
    ~BaseFullsizeDiagramFunctionPaneController() override;

    static bool supportsHandoff() { return true; }
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &, WindowDocument *) { return true; }

    bool manuallyCreateContentView() override;
    DiagramView *diagramView() const override { return m_diagramView; }
    void pathPaneContainerControllerDidFinishAddingPane() override;
    QVariantMap handoffUserInformation() const override { return {}; }
    void updateWithHandoffUserInformation(const QVariantMap &) override { }
    void teardown() override;

private:
    QPointer<DiagramView> m_diagramView;
};
