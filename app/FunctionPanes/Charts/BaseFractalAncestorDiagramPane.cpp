/*
 * Binds the person chart base to the fractal ancestor generator and carries a kind's list of
 * allowed alignment modes to the two places that need it. The generator receives the first allowed
 * mode both when the options object is asked for and when it is configured for a build, so neither
 * path shows a mode the other lacks. The options presenter receives the list before it is
 * presented.
 */
#include "app/FunctionPanes/Charts/BaseFractalAncestorDiagramPane.h"

#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"

BaseFractalAncestorDiagramPane::BaseFractalAncestorDiagramPane(const FunctionPaneDescription &description)
    : BasePersonSelectDiagramFunctionPaneController(description)
{
}

QImage BaseFractalAncestorDiagramPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FractalAncestorDiagramMaskIcon"));
}

std::unique_ptr<DiagramGeneratorClass> BaseFractalAncestorDiagramPane::generatorClass() const
{
    return std::make_unique<DiagramGeneratorClassOf<FractalAncestorDiagramGenerator>>();
}

void BaseFractalAncestorDiagramPane::applyDefaultAlignMode() const
{
    // The cast gives null when there is no generator or it is of another class; then, as with an
    // empty list, the mode is left alone.
    auto *generator = qobject_cast<FractalAncestorDiagramGenerator *>(diagramGenerator());
    const QList<int> allowed = allowedFractalDiagramAlignModeEnumNumbers();
    if (!generator || allowed.isEmpty())
        return;
    // Only what is stored counts: the default shown for an option is the generator's own value.
    const QString key = QString::fromLatin1(FractalAncestorDiagramGeneratorKeys::AlignModeOption);
    // With allowed modes {2, 5} and nothing stored, the generator gets 2; once 5 is stored, the
    // generator is not touched here.
    const QVariant stored = dictionaryForKey(key)->valueForKey(globalKeyForKey(key));
    if (!stored.isValid())
        generator->setAlignMode(allowed.first());
}

QObject *BaseFractalAncestorDiagramPane::optionsObject() const
{
    // Runs before the base call, so the object handed out already carries the default mode.
    applyDefaultAlignMode();
    return BasePersonSelectDiagramFunctionPaneController::optionsObject();
}

BaseDiagramGenerator *BaseFractalAncestorDiagramPane::configuredDiagramGenerator()
{
    BaseDiagramGenerator *generator =
        BasePersonSelectDiagramFunctionPaneController::configuredDiagramGenerator();
    // Runs after the base configuration, so the first allowed mode has the last word while none is
    // stored.
    applyDefaultAlignMode();
    return generator;
}

void BaseFractalAncestorDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BasePersonSelectDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

QString BaseFractalAncestorDiagramPane::optionsNibName() const
{
    return QStringLiteral("FractalAncestorDiagramOptionsPresenter");
}

OptionsPresenter *BaseFractalAncestorDiagramPane::createOptionsPresenter(BaseOptionsController *controller)
{
    return new FractalAncestorDiagramOptionsPresenter(controller, optionsNibName());
}

void BaseFractalAncestorDiagramPane::prepareOptionPresenterForPresentation(OptionsPresenter *presenter)
{
    BasePersonSelectDiagramFunctionPaneController::prepareOptionPresenterForPresentation(presenter);
    if (auto *fractal = qobject_cast<FractalAncestorDiagramOptionsPresenter *>(presenter)) {
        const QList<int> allowed = allowedFractalDiagramAlignModeEnumNumbers();
        // An empty list means no restriction, so it goes on as nullopt and not as a list of zero
        // modes.
        fractal->setAllowedAlignModes(allowed.isEmpty() ? std::nullopt : std::optional<QList<int>>(allowed));
    }
}
