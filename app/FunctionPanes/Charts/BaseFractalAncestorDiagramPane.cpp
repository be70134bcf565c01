#include "app/FunctionPanes/Charts/BaseFractalAncestorDiagramPane.h"

#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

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
    auto *generator = qobject_cast<FractalAncestorDiagramGenerator *>(diagramGenerator());
    const QList<int> allowed = allowedFractalDiagramAlignModeEnumNumbers();
    if (!generator || allowed.isEmpty())
        return;
    const QVariant stored = valueForKey(
        QString::fromLatin1(FractalAncestorDiagramGeneratorKeys::AlignModeOption));
    if (!stored.isValid())
        generator->setAlignMode(allowed.first());
}

QObject *BaseFractalAncestorDiagramPane::optionsObject() const
{
    applyDefaultAlignMode();
    return BasePersonSelectDiagramFunctionPaneController::optionsObject();
}

BaseDiagramGenerator *BaseFractalAncestorDiagramPane::configuredDiagramGenerator()
{
    BaseDiagramGenerator *generator = BasePersonSelectDiagramFunctionPaneController::configuredDiagramGenerator();
    applyDefaultAlignMode();
    return generator;
}

void BaseFractalAncestorDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BasePersonSelectDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}
