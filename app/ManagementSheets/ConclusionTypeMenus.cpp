/*
 * Builds a popup menu from the live, enabled conclusion types of one entity, in name order, with
 * an optional edit command at the end. Types are read and sorted during the call, so the menu is a
 * snapshot and later changes to the types need a new menu.
 */
#include "app/ManagementSheets/ConclusionTypeMenus.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/ManagementSheets/ModelMenuItem.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QAction>
#include <QCollator>
#include <QMenu>

#include <algorithm>

QMenu *ConclusionTypeMenus::conclusionMenuInManageObjectContext(const QString &conclusionTypeEntityName,
    ManagedObjectContext *context, const std::function<void()> &editAction, const QString &editActionLabel,
    QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // Without a context no types are listed, but the edit action below is still offered.
    if (context) {
        QList<ConclusionType *> types = context->allConclusionTypesWithEntityName(conclusionTypeEntityName);
        QCollator collator;
        // Types whose names compare equal keep the order in which the context returned them.
        std::stable_sort(
            types.begin(), types.end(), [&collator](const ConclusionType *a, const ConclusionType *b) {
                return collator.compare(
                           a->localizedTypeNameStringForDisplay(), b->localizedTypeNameStringForDisplay())
                    < 0;
            });
        for (ConclusionType *type : types) {
            if (!type->isAlive() || !type->isEnabled())
                continue;
            QAction *item = menu->addAction(type->localizedTypeNameStringForDisplay());
            ModelMenuItem::setRepresentedObject(item, type);
            const QImage icon = type->platformIcon();
            if (!icon.isNull())
                item->setIcon(ModelMenuItem::menuIcon(icon));
        }
    }
    if (editAction) {
        menu->addSeparator();
        const QString title = editActionLabel.isEmpty()
            ? ApplicationTexts::mainTableText(QStringLiteral("_ConclusionType_Menus_ManageEventTypes"))
            : editActionLabel;
        QAction *edit = menu->addAction(title);
        // The action is its own connection context, so the callback is disconnected when the
        // action is destroyed.
        QObject::connect(edit, &QAction::triggered, edit, editAction);
    }
    return menu;
}
