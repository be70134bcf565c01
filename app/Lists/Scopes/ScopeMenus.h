#pragma once

#include <QList>
#include <QPushButton>
#include <QString>

#include <functional>

class ManagedObjectContext;
class QMenu;
class Scope;

namespace ScopeMenus {

// The living scopes of an entity, by name in the reader's language.
QList<Scope *> scopesOfEntity(ManagedObjectContext *context, const QString &entityName);
// In place, by name in the reader's language (a stable sort: equal names keep their order).
void sortByName(QList<Scope *> &scopes);

// What a scope menu does with the user's choice. Scopes are handed back by "uniqueID" (empty for
// no scope), since a scope may be deleted while the menu is open.
struct Actions
{
    std::function<void(const QString &uniqueID)> choose;
    std::function<void()> editScopes; // none: no edit entry
};

// Fills menu (emptied first): one checkable item per scope in the given order, the current one
// checked; a separator; "No Scope", checked when there is no current scope; a separator; the edit
// entry when actions.editScopes is set. Answers the checked item.
QAction *fillMenu(QMenu *menu, const QList<Scope *> &scopes, const Scope *current, const Actions &actions);

} // namespace ScopeMenus

// A pop-up button over a scope menu: it shows the checked item's title, and the menu is filled
// again right before it opens, so scopes added or renamed meanwhile are offered as they are.
class ScopeSelectionBasePopUpButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ScopeSelectionBasePopUpButton(QWidget *parent = nullptr);
    QMenu *scopesMenu() const { return m_menu; }
    // Fills the menu again and shows its choice.
    void rebuildMenu();

protected:
    virtual void fillScopesMenu(QMenu *menu) = 0;

private:
    QMenu *m_menu = nullptr;
};
