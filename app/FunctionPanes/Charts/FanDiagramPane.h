#pragma once

#include "app/FunctionPanes/Charts/BasePersonSelectDiagramFunctionPaneController.h"

// Charts ▸ Fan: the chosen person's ancestors in rings.
class FanDiagramPane : public BasePersonSelectDiagramFunctionPaneController
{
    Q_OBJECT
public:
    static constexpr char HandoffIdentifier[] = "FanDiagramPane";

    explicit FanDiagramPane(const FunctionPaneDescription &description);

    static QString displayNameOfChart();
    static QString displayNameWithDescription(const FunctionPaneDescription &description)
    {
        return displayNameWithDescriptionOfChart(displayNameOfChart(), description);
    }
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static QString handoffFunctionPaneIdentifier() { return QString::fromLatin1(HandoffIdentifier); }

    std::unique_ptr<DiagramGeneratorClass> generatorClass() const override;
    QString optionsNibName() const override;
    OptionsPresenter *createOptionsPresenter(BaseOptionsController *controller) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;

    // Small outer segments need a closer look than boxes.
    float maximumZoomFactor() const override { return 3.5f; }
    // A segment brought forward would cover its neighbours' edges: segments stay in their ring.
    bool shouldBringDiagramObjectToFrontIfMouseOver(BaseDiagramObject *) const override { return false; }
};
