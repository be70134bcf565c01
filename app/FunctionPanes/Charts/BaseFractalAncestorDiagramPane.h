#pragma once

#include "app/FunctionPanes/Charts/BasePersonSelectDiagramFunctionPaneController.h"

namespace ChartPaneKeys {
inline constexpr char FractalHandoffIdentifier[] = "FractalAncestorDiagramPane";
} // namespace ChartPaneKeys

// The base of the five fractal ancestor charts: one generator drawing the ancestors as the figure
// of its alignment mode. Each kind allows some modes; a kind shown for the first time uses its first
// one, and a mode once chosen (stored under the kind's own preferences) stays.
class BaseFractalAncestorDiagramPane : public BasePersonSelectDiagramFunctionPaneController
{
    Q_OBJECT
public:
    explicit BaseFractalAncestorDiagramPane(const FunctionPaneDescription &description);

    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static QString handoffFunctionPaneIdentifier()
    {
        return QString::fromLatin1(ChartPaneKeys::FractalHandoffIdentifier);
    }

    // The modes the kind offers, in order; none: every mode.
    virtual QList<int> allowedFractalDiagramAlignModeEnumNumbers() const { return {}; }

    std::unique_ptr<DiagramGeneratorClass> generatorClass() const override;
    QString optionsNibName() const override;
    OptionsPresenter *createOptionsPresenter(BaseOptionsController *controller) override;
    // The presenter offers only the kind's modes.
    void prepareOptionPresenterForPresentation(OptionsPresenter *presenter) override;
    QObject *optionsObject() const override;
    BaseDiagramGenerator *configuredDiagramGenerator() override;
    void pathPaneContainerControllerDidFinishAddingPane() override;

private:
    // Gives the generator the first allowed mode while the kind has none stored.
    void applyDefaultAlignMode() const;
};
