/*
 * Supplies what sets the descendant chart apart from other charts of one person: its name, icon,
 * generator class and options presenter. Choosing the person, laying out the list and filling the
 * generator are left to the base class.
 */
#include "app/FunctionPanes/Charts/DescendantDiagramPane.h"

#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"
#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/DescendantDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(DescendantDiagramPane)

DescendantDiagramPane::DescendantDiagramPane(const FunctionPaneDescription &description)
    : BasePersonSelectDiagramFunctionPaneController(description)
{
}

QString DescendantDiagramPane::displayNameOfChart()
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_DescendantDiagramPaneName");
}

QImage DescendantDiagramPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("DescendantDiagramMaskIcon"));
}

std::unique_ptr<DiagramGeneratorClass> DescendantDiagramPane::generatorClass() const
{
    // The caller gets ownership of an object that stands for the generator's class, not a
    // generator.
    return std::make_unique<DiagramGeneratorClassOf<DescendantDiagramGenerator>>();
}

void DescendantDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    // The base finishes adding the pane first; only then is its use counted.
    BasePersonSelectDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

QString DescendantDiagramPane::optionsNibName() const
{
    return QStringLiteral("DescendantDiagramOptionsPresenter");
}

OptionsPresenter *DescendantDiagramPane::createOptionsPresenter(BaseOptionsController *controller)
{
    return new DescendantDiagramOptionsPresenter(controller, optionsNibName());
}
