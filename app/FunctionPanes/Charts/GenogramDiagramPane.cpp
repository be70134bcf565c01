/*
 * Registers the genogram pane and fills in what the shared person chart base asks of it: title,
 * icon, generator and options presenter. The pane draws nothing here itself; it names the
 * generator type and leaves the rest to the base.
 */
#include "app/FunctionPanes/Charts/GenogramDiagramPane.h"

#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"
#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/GenogramDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(GenogramDiagramPane)

GenogramDiagramPane::GenogramDiagramPane(const FunctionPaneDescription &description)
    : BasePersonSelectDiagramFunctionPaneController(description)
{
}

QString GenogramDiagramPane::displayNameOfChart()
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_GenogramDiagramPaneName");
}

QImage GenogramDiagramPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("GenogramDiagramMaskIcon"));
}

std::unique_ptr<DiagramGeneratorClass> GenogramDiagramPane::generatorClass() const
{
    return std::make_unique<DiagramGeneratorClassOf<GenogramDiagramGenerator>>();
}

// The base handles the event first, then the usage is counted.
void GenogramDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BasePersonSelectDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

QString GenogramDiagramPane::optionsNibName() const
{
    return QStringLiteral("GenogramDiagramOptionsPresenter");
}

// The nib name is asked through the virtual method, so a subclass can change it without replacing
// this one. The presenter used here is the variant with event selection.
OptionsPresenter *GenogramDiagramPane::createOptionsPresenter(BaseOptionsController *controller)
{
    return new DiagramOptionsPresenterWithEventSelection(controller, optionsNibName());
}
