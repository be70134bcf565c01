/*
 * Declares the family tree pane as a set of overrides on a person-selecting chart controller. The
 * static functions give name, icon and identifier without a pane object, while the virtual ones
 * serve a pane that exists.
 */
#pragma once

#include "app/FunctionPanes/Charts/BasePersonSelectDiagramFunctionPaneController.h"

// Charts ▸ Family Tree: the family around the chosen person, everyone shown once.
class TreeDiagramPane : public BasePersonSelectDiagramFunctionPaneController
{
    Q_OBJECT
public:
    static constexpr char HandoffIdentifier[] = "TreeDiagramPane";

    explicit TreeDiagramPane(const FunctionPaneDescription &description);

    static QString displayNameOfChart();
    // The base class's helper combines the chart's plain name with the description, so a change to
    // displayNameOfChart shows up here too.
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

    void diagramObjectHasBeenClicked(BaseDiagramObject *object) override;
    void mouseHasEnteredDiagramObject(BaseDiagramObject *object) override;
    void mouseHasExitedDiagramObject(BaseDiagramObject *object) override;
};
