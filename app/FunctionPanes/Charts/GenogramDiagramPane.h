/*
 * Declares a person chart pane whose static members describe it before an instance exists, while
 * the overrides supply the generator and the options to a living pane.
 */
#pragma once

#include "app/FunctionPanes/Charts/BasePersonSelectDiagramFunctionPaneController.h"

// Charts ▸ Genogram: the chosen person's family in symbols.
class GenogramDiagramPane : public BasePersonSelectDiagramFunctionPaneController
{
    Q_OBJECT
public:
    // A literal apart from the class name: renaming the class leaves the handoff identifier as it
    // is.
    static constexpr char HandoffIdentifier[] = "GenogramDiagramPane";

    explicit GenogramDiagramPane(const FunctionPaneDescription &description);

    static QString displayNameOfChart();
    // The title starts from the chart's name; the inherited helper combines it with the
    // description.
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
};
