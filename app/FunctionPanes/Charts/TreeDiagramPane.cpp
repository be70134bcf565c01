/*
 * Registers the family tree chart as a function pane and supplies what its base class asks for:
 * generator, name, icon and options presenter. The base class handles each click and hover first;
 * the overrides then deal with the branch badges, moving the view to a badge's other box and
 * raising or lowering the badges of the box under the mouse.
 */
#include "app/FunctionPanes/Charts/TreeDiagramPane.h"

#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"
#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/BaseDiagramObjectLayer.h"
#include "KinweaveCore/Charts/TreeDiagramBox.h"
#include "KinweaveCore/Charts/TreeDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(TreeDiagramPane)

TreeDiagramPane::TreeDiagramPane(const FunctionPaneDescription &description)
    : BasePersonSelectDiagramFunctionPaneController(description)
{
}

QString TreeDiagramPane::displayNameOfChart()
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_TreeDiagramPaneName");
}

QImage TreeDiagramPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("TreeDiagramMaskIcon"));
}

std::unique_ptr<DiagramGeneratorClass> TreeDiagramPane::generatorClass() const
{
    return std::make_unique<DiagramGeneratorClassOf<TreeDiagramGenerator>>();
}

void TreeDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    // Counted once the pane has been added, so a pane that is merely constructed does not count as
    // used here.
    BasePersonSelectDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

void TreeDiagramPane::diagramObjectHasBeenClicked(BaseDiagramObject *object)
{
    BasePersonSelectDiagramFunctionPaneController::diagramObjectHasBeenClicked(object);
    // A badge leads to the other place of its person.
    if (auto *badge = qobject_cast<TreeDiagramBranchLinkNumberBadge *>(object)) {
        // Without another box to go to, or without a view, the click ends with what the base class
        // did.
        if (BaseDiagramObject *next = badge->nextBoxToFocus(); next && diagramView())
            diagramView()->focusOnDiagramObject(next);
    }
}

void TreeDiagramPane::mouseHasEnteredDiagramObject(BaseDiagramObject *object)
{
    BasePersonSelectDiagramFunctionPaneController::mouseHasEnteredDiagramObject(object);
    // The hovered box comes up to 1000; its badges stay just above it.
    if (auto *box = qobject_cast<TreeDiagramBox *>(object)) {
        for (TreeDiagramBranchLinkNumberBadge *badge : box->separateBranchesLinkNumberBadges())
            badge->layerForZoomFactor(0)->setZPosition(1001);
    }
}

void TreeDiagramPane::mouseHasExitedDiagramObject(BaseDiagramObject *object)
{
    BasePersonSelectDiagramFunctionPaneController::mouseHasExitedDiagramObject(object);
    if (auto *box = qobject_cast<TreeDiagramBox *>(object)) {
        // Each badge raised on entering is put back here; left at 1001 it would cover boxes
        // hovered later, which only come up to 1000.
        for (TreeDiagramBranchLinkNumberBadge *badge : box->separateBranchesLinkNumberBadges())
            badge->layerForZoomFactor(0)->setZPosition(TreeDiagramBranchLinkNumberBadge::standardZPosition);
    }
}

QString TreeDiagramPane::optionsNibName() const
{
    return QStringLiteral("TreeDiagramOptionsPresenter");
}

OptionsPresenter *TreeDiagramPane::createOptionsPresenter(BaseOptionsController *controller)
{
    // The presenter gets its name from optionsNibName, so the two cannot drift apart.
    return new DiagramOptionsPresenterWithEventSelection(controller, optionsNibName());
}
