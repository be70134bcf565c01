/*
 * Fits the ancestor chart into the shared person chart pane: the class supplies a title, an icon,
 * a generator class and an options presenter, and leaves choosing the person, building and drawing
 * to its base classes. The base controller calls generatorClass() when it first needs a generator,
 * and again when it fills the bottom bar.
 */
#include "app/FunctionPanes/Charts/AncestorDiagramPane.h"

#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"
#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/AncestorDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(AncestorDiagramPane)

AncestorDiagramPane::AncestorDiagramPane(const FunctionPaneDescription &description)
    : BasePersonSelectDiagramFunctionPaneController(description)
{
}

QString AncestorDiagramPane::displayNameOfChart()
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_AncestorDiagramPaneName");
}

QImage AncestorDiagramPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("AncestorDiagramMaskIcon"));
}

std::unique_ptr<DiagramGeneratorClass> AncestorDiagramPane::generatorClass() const
{
    // Wraps only the generator's type, so callers can ask what the chart supports before a
    // generator exists.
    return std::make_unique<DiagramGeneratorClassOf<AncestorDiagramGenerator>>();
}

void AncestorDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BasePersonSelectDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

QString AncestorDiagramPane::optionsNibName() const
{
    return QStringLiteral("AncestorDiagramOptionsPresenter");
}

OptionsPresenter *AncestorDiagramPane::createOptionsPresenter(BaseOptionsController *controller)
{
    return new AncestorDiagramOptionsPresenter(controller, optionsNibName());
}
