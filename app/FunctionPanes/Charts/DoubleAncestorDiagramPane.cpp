/*
 * Supplies what is particular to the double ancestor chart to the person-select pane base: its
 * name and icon, the generator class, and the nib and presenter for its options.
 */
#include "app/FunctionPanes/Charts/DoubleAncestorDiagramPane.h"

#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"
#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/DoubleAncestorDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(DoubleAncestorDiagramPane)

DoubleAncestorDiagramPane::DoubleAncestorDiagramPane(const FunctionPaneDescription &description)
    : BasePersonSelectDiagramFunctionPaneController(description)
{
}

QString DoubleAncestorDiagramPane::displayNameOfChart()
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_DoubleAncestorDiagramPaneName");
}

QImage DoubleAncestorDiagramPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("DoubleAncestorDiagramMaskIcon"));
}

std::unique_ptr<DiagramGeneratorClass> DoubleAncestorDiagramPane::generatorClass() const
{
    // Hands out the generator's type in a wrapper, not a generator; the caller owns the wrapper.
    return std::make_unique<DiagramGeneratorClassOf<DoubleAncestorDiagramGenerator>>();
}

void DoubleAncestorDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    // This override replaces the base version, so without this explicit call the base's own
    // handling would be skipped.
    BasePersonSelectDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

QString DoubleAncestorDiagramPane::optionsNibName() const
{
    return QStringLiteral("DoubleAncestorDiagramOptionsPresenter");
}

OptionsPresenter *DoubleAncestorDiagramPane::createOptionsPresenter(BaseOptionsController *controller)
{
    // This chart has its own presenter type, while the nib name comes through the virtual
    // optionsNibName(), so an override there takes effect here too.
    return new DoubleAncestorDiagramOptionsPresenter(controller, optionsNibName());
}
