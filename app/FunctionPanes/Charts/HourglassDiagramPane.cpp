/*
 * Registers the hourglass pane and fills in what the shared person chart base asks of it: title,
 * icon, generator and options presenter. The pane draws nothing here itself; it names the
 * generator type and leaves the rest to the base.
 */
#include "app/FunctionPanes/Charts/HourglassDiagramPane.h"

#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"
#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/HourglassDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(HourglassDiagramPane)

HourglassDiagramPane::HourglassDiagramPane(const FunctionPaneDescription &description)
    : BasePersonSelectDiagramFunctionPaneController(description)
{
}

QString HourglassDiagramPane::displayNameOfChart()
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_HourglassDiagramPaneName");
}

QImage HourglassDiagramPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("HourglassDiagramMaskIcon"));
}

std::unique_ptr<DiagramGeneratorClass> HourglassDiagramPane::generatorClass() const
{
    return std::make_unique<DiagramGeneratorClassOf<HourglassDiagramGenerator>>();
}

// The base handles the event first, then the usage is counted.
void HourglassDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BasePersonSelectDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

QString HourglassDiagramPane::optionsNibName() const
{
    return QStringLiteral("HourglassDiagramOptionsPresenter");
}

// This chart has a presenter class of its own. The nib name comes from the virtual method, so a
// subclass can change it without replacing this one.
OptionsPresenter *HourglassDiagramPane::createOptionsPresenter(BaseOptionsController *controller)
{
    return new HourglassDiagramOptionsPresenter(controller, optionsNibName());
}
