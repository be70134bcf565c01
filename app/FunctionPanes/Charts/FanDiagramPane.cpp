/*
 * Plugs the fan chart into the person-select pane base by answering its questions about name,
 * icon, generator and options, and counts a use when the pane has been added.
 */
#include "app/FunctionPanes/Charts/FanDiagramPane.h"

#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"
#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/FanDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(FanDiagramPane)

FanDiagramPane::FanDiagramPane(const FunctionPaneDescription &description)
    : BasePersonSelectDiagramFunctionPaneController(description)
{
}

QString FanDiagramPane::displayNameOfChart()
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_FanDiagramPaneName");
}

QImage FanDiagramPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FanDiagramMaskIcon"));
}

std::unique_ptr<DiagramGeneratorClass> FanDiagramPane::generatorClass() const
{
    // The template argument alone decides which chart this pane makes; the returned wrapper
    // belongs to the caller.
    return std::make_unique<DiagramGeneratorClassOf<FanDiagramGenerator>>();
}

void FanDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    // The base's handling runs first and must stay, since the override hides it; the count
    // follows.
    BasePersonSelectDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

QString FanDiagramPane::optionsNibName() const
{
    return QStringLiteral("FanDiagramOptionsPresenter");
}

OptionsPresenter *FanDiagramPane::createOptionsPresenter(BaseOptionsController *controller)
{
    // The general presenter type serves here, so only the nib name sets the fan's options apart.
    return new DiagramOptionsPresenter(controller, optionsNibName());
}
