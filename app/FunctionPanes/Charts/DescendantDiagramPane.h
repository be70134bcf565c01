/*
 * Declares the descendant chart as a thin layer of static answers about the pane class and
 * overrides that pick its generator and options.
 */
#pragma once

#include "app/FunctionPanes/Charts/BasePersonSelectDiagramFunctionPaneController.h"

// Charts ▸ Descendants: the chosen person's descendants with their partners, a row per generation.
class DescendantDiagramPane : public BasePersonSelectDiagramFunctionPaneController
{
    Q_OBJECT
public:
    // A constant of its own, so the identifier does not change when the class is renamed.
    static constexpr char HandoffIdentifier[] = "DescendantDiagramPane";

    explicit DescendantDiagramPane(const FunctionPaneDescription &description);

    static QString displayNameOfChart();
    // Static functions are not virtual, so this class's own chart name has to be passed in; the
    // base's would be "NO NAME SET".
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
