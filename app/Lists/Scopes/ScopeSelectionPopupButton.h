#pragma once

#include "app/Lists/Scopes/ScopeMenus.h"

#include "KinweaveCore/Lists/SectionedListController.h"

#include <QMetaObject>
#include <QPointer>

class KeyValueCoding;
class Scope;
class ScopeSelectionPopupButton;

struct ObjectsChange;

class ScopeSelectionPopupButtonDelegateProtocol
{
public:
    virtual ~ScopeSelectionPopupButtonDelegateProtocol() = default;
    // Whether the menu ends with the entry that opens the scopes editor (not in read-only lists).
    virtual bool scopeSelectionPopupButtonShouldShowEditScopesMenuEntry(
        ScopeSelectionPopupButton *button) = 0;
    // The user chose the edit entry: open the scopes editor for the controller's entity.
    virtual void scopeSelectionPopupButtonOpenScopesEditSheetWithSectionedListController(
        ScopeSelectionPopupButton *button, SectionedListController *controller)
    {
        Q_UNUSED(button);
        Q_UNUSED(controller);
    }
};

// The scope pop-up of a large list: the entity's scopes by name, "No Scope" and (when the delegate
// wants it) the edit entry. The choice goes to the list's controller and is kept by the owner under
// "scopeUniqueID" ("uniqueID" of the scope, nil for none), which is applied again when a later
// list is configured with the same owner.
class ScopeSelectionPopupButton : public ScopeSelectionBasePopUpButton
{
    Q_OBJECT
public:
    explicit ScopeSelectionPopupButton(QWidget *parent = nullptr);
    ~ScopeSelectionPopupButton() override;

    // Once, before the button is used.
    void configureWithSectionedListController(SectionedListController *controller,
        KeyValueCoding *objectForHandlingPreferences, ScopeSelectionPopupButtonDelegateProtocol *delegate);
    void teardown();

    SectionedListController *sectionedListController() const { return m_controller; }
    // The controller's scope as last reported.
    Scope *selectedScope() const;
    // Applies the scope (none: no scope) and stores the choice.
    void selectScope(Scope *scope);
    void editScopes();

protected:
    void fillScopesMenu(QMenu *menu) override;

private:
    void controllerScopeChanged();
    void contextChanged(const ObjectsChange &change);
    void chooseScopeWithUniqueID(const QString &uniqueID);

    QPointer<SectionedListController> m_controller;
    Scope *m_selectedScope = nullptr;
    ScopeSelectionPopupButtonDelegateProtocol *m_delegate = nullptr;
    KeyValueCoding *m_preferences = nullptr;
    QMetaObject::Connection m_scopeConnection;
    QMetaObject::Connection m_contextConnection;
};

namespace ScopesKeys {
// Under this key the large lists' owners keep the chosen scope.
inline constexpr char ScopeUniqueIDKey[] = "scopeUniqueID";
} // namespace ScopesKeys
