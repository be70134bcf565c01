/*
 * Registers the name distribution pane and supplies its title, icon, generator and options
 * presenter. It builds on the full-size chart base instead of the person chart base, so no person
 * list or person in the title is dealt with here.
 */
#include "app/FunctionPanes/Charts/NameDistributionDiagramPane.h"

#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"
#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/NameDistributionDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(NameDistributionDiagramPane)

NameDistributionDiagramPane::NameDistributionDiagramPane(const FunctionPaneDescription &description)
    : BaseFullsizeDiagramFunctionPaneController(description)
{
}

// The description is ignored: the title is the same for every description.
QString NameDistributionDiagramPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_NameDistributionDiagramPaneName");
}

QImage NameDistributionDiagramPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("NameDistributionDiagramMaskIcon"));
}

std::unique_ptr<DiagramGeneratorClass> NameDistributionDiagramPane::generatorClass() const
{
    return std::make_unique<DiagramGeneratorClassOf<NameDistributionDiagramGenerator>>();
}

// The base handles the event first, then the usage is counted.
void NameDistributionDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFullsizeDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

QString NameDistributionDiagramPane::optionsNibName() const
{
    return QStringLiteral("NameDistributionDiagramOptionsPresenter");
}

// The plain options presenter is enough here; its nib name comes from the virtual method above.
OptionsPresenter *NameDistributionDiagramPane::createOptionsPresenter(BaseOptionsController *controller)
{
    return new DiagramOptionsPresenter(controller, optionsNibName());
}
