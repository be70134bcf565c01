/*
 * Builds the pop-up menus from which a scope is chosen, and the button that shows the choice as
 * its title. A concrete button supplies the scopes and handlers in fillScopesMenu, which passes
 * them to fillMenu. The button's rebuildMenu then reads its title back from the checked item, so
 * the title and the menu agree. It runs each time the menu is about to show, and whenever a
 * subclass sees a change.
 */
#include "app/Lists/Scopes/ScopeMenus.h"

#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/FetchRequest.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QCollator>
#include <QMenu>

#include <algorithm>

namespace ScopeMenus {

QList<Scope *> scopesOfEntity(ManagedObjectContext *context, const QString &entityName)
{
    QList<Scope *> scopes;
    if (!context)
        return scopes;
    // The cast drops objects that are not scopes, and the entity name keeps out scopes made for
    // other kinds of objects. No context gives an empty list.
    for (ManagedObject *object : context->objectsOfEntity(Scope::entityNameOfClass()))
        if (auto *scope = dynamic_cast<Scope *>(object);
            scope && scope->isAlive() && scope->scopeEntity() == entityName)
            scopes.append(scope);
    sortByName(scopes);
    return scopes;
}

void sortByName(QList<Scope *> &scopes)
{
    QCollator collator;
    std::stable_sort(scopes.begin(), scopes.end(), [&collator](const Scope *a, const Scope *b) {
        return collator.compare(a->scopeName(), b->scopeName()) < 0;
    });
}

QAction *fillMenu(QMenu *menu, const QList<Scope *> &scopes, const Scope *current, const Actions &actions)
{
    // The old items go later: one of them may be the item being chosen right now.
    for (QAction *old : menu->actions()) {
        menu->removeAction(old);
        // Only items the menu owns are deleted; an action that belongs to something else is just
        // taken out.
        if (old->parent() == menu)
            old->deleteLater();
    }
    QAction *active = nullptr;
    for (Scope *scope : scopes) {
        QAction *item = menu->addAction(scope->scopeNameToDisplay());
        const QString uniqueID = scope->uniqueID();
        item->setObjectName(QStringLiteral("scope_") + uniqueID);
        item->setData(uniqueID);
        item->setCheckable(true);
        item->setChecked(scope == current);
        if (scope == current)
            active = item;
        // The handler holds copies of the callback and the identifier, because the callers'
        // Actions is a local that is gone by the time of the click.
        QObject::connect(item, &QAction::triggered, menu, [choose = actions.choose, uniqueID] {
            if (choose)
                choose(uniqueID);
        });
    }
    menu->addSeparator();
    QAction *none = menu->addAction(
        L(QStringLiteral("CoreScopes"), QStringLiteral("_Scopes_ScopeSelectionMenu_NoScope")));
    none->setObjectName(QStringLiteral("noScope"));
    none->setCheckable(true);
    // Tests the match, not current itself: with scopes A and B listed and C current, no row is
    // checked, so this item is.
    none->setChecked(!active);
    if (!active)
        active = none;
    QObject::connect(none, &QAction::triggered, menu, [choose = actions.choose] {
        if (choose)
            choose(QString());
    });
    menu->addSeparator();
    if (actions.editScopes) {
        QAction *edit = menu->addAction(
            L(QStringLiteral("CoreScopes"), QStringLiteral("_Scopes_ScopeSelectionMenu_EditScopes")));
        edit->setObjectName(QStringLiteral("editScopes"));
        QObject::connect(edit, &QAction::triggered, menu, actions.editScopes);
    }
    return active;
}

} // namespace ScopeMenus

ScopeSelectionBasePopUpButton::ScopeSelectionBasePopUpButton(QWidget *parent)
    : QPushButton(parent)
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("scopesMenu"));
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &ScopeSelectionBasePopUpButton::rebuildMenu);
}

// The constructor can't call this, since fillScopesMenu is still pure virtual there; subclasses
// make the first call.
void ScopeSelectionBasePopUpButton::rebuildMenu()
{
    fillScopesMenu(m_menu);
    QString title;
    for (QAction *item : m_menu->actions())
        if (item->isCheckable() && item->isChecked()) {
            title = item->text();
            break;
        }
    setText(title);
}
