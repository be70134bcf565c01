/*
 * Declares a full-size chart pane whose static members describe it before an instance exists,
 * while the overrides supply the generator and the options.
 */
#pragma once

#include "app/FunctionPanes/Charts/BaseFullsizeDiagramFunctionPaneController.h"

#include <QImage>

// Charts ▸ Name Distribution: the most frequent surnames and first names of the database.
class NameDistributionDiagramPane : public BaseFullsizeDiagramFunctionPaneController
{
    Q_OBJECT
public:
    // A literal apart from the class name: renaming the class leaves the handoff identifier as it
    // is.
    static constexpr char HandoffIdentifier[] = "NameDistributionDiagramPane";

    explicit NameDistributionDiagramPane(const FunctionPaneDescription &description);

    // Has no chart-name counterpart, as the title does not depend on the description.
    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static QString handoffFunctionPaneIdentifier() { return QString::fromLatin1(HandoffIdentifier); }

    std::unique_ptr<DiagramGeneratorClass> generatorClass() const override;
    QString optionsNibName() const override;
    OptionsPresenter *createOptionsPresenter(BaseOptionsController *controller) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
};
