/*
 * Builds the three certainty menus with one loop, which asks SourceRelation for the title of each
 * code and stores the code in the action, so a choice is read by its number and not by its
 * wording.
 */
#include "app/FunctionPanes/Edit/SourceRelationMenus.h"

#include "KinweaveCore/Model/Entities/SourceRelation.h"

#include <QAction>
#include <QMenu>

namespace {
QMenu *menuOfCodes(int highestCode, QString (*title)(int))
{
    auto *menu = new QMenu;
    // The highest code is included: 2 gives three items.
    for (int code = 0; code <= highestCode; ++code) {
        QAction *item = menu->addAction(title(code));
        item->setData(code);
    }
    return menu;
}
} // namespace

QMenu *SourceRelationMenus::sourceRelationQualityMenu()
{
    return menuOfCodes(2, &SourceRelation::localizedStringForSourceRelationQuality);
}

QMenu *SourceRelationMenus::sourceRelationInformationMenu()
{
    return menuOfCodes(2, &SourceRelation::localizedStringForSourceRelationInformation);
}

QMenu *SourceRelationMenus::sourceRelationEvidenceMenu()
{
    return menuOfCodes(3, &SourceRelation::localizedStringForSourceRelationEvidence);
}
