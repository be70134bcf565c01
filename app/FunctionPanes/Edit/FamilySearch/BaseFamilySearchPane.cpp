/*
 * Gives FamilySearch panes their document's coordinator, tree name and icon. Coordinator and name
 * are looked up through container and document at each call, and a missing link gives null or an
 * empty string.
 */
#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchPane.h"

#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QFileInfo>

BaseFamilySearchPane::BaseFamilySearchPane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
}

BaseFamilySearchPane::~BaseFamilySearchPane() = default;

FamilySearchCoordinator *BaseFamilySearchPane::coordinator() const
{
    PathPaneContainerController *controller = pathPaneContainerController();
    WindowDocument *document = controller ? controller->document() : nullptr;
    return document ? document->familySearchCoordinator() : nullptr;
}

QString BaseFamilySearchPane::treeName() const
{
    PathPaneContainerController *controller = pathPaneContainerController();
    WindowDocument *document = controller ? controller->document() : nullptr;
    // An unsaved document has no file to take a name from.
    if (!document || document->isUntitled() || document->fileURL().isEmpty())
        return QString();
    // Only the last extension is cut: "smith.old.tree" gives "smith.old".
    return QFileInfo(document->fileURL()).completeBaseName();
}

QImage BaseFamilySearchPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    // The description is ignored, so the icon is the same for all.
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FamilySearchMaskIcon"));
}
