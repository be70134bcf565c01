/*
 * Declares the ancestor chart as a thin set of overrides on the person chart controller. The
 * static functions work from a description alone, without a pane, while the virtual ones serve a
 * pane that has been built.
 */
#pragma once

#include "app/FunctionPanes/Charts/BasePersonSelectDiagramFunctionPaneController.h"

// Charts ▸ Ancestors: the chosen person's ancestors, a column per generation.
class AncestorDiagramPane : public BasePersonSelectDiagramFunctionPaneController
{
    Q_OBJECT
public:
    // The same text as the class name with which the navigation popover of any chart asks for this
    // pane.
    static constexpr char HandoffIdentifier[] = "AncestorDiagramPane";

    explicit AncestorDiagramPane(const FunctionPaneDescription &description);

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
};
