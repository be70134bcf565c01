/*
 * Connects a scope pop-up to a list controller, which holds the scope in force. Configuring
 * restores the stored choice into the controller and then listens to the controller and its
 * context. A menu choice passes through selectScope to the controller and the preferences, and the
 * title follows when the controller reports the change. Opening the editor is left to the
 * delegate.
 */
#include "app/Lists/Scopes/ScopeSelectionPopupButton.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChange.h"

#include "platform/KeyValueCoding.h"

// The menu is not filled here, so the button has no title until it is configured or its menu
// opens.
ScopeSelectionPopupButton::ScopeSelectionPopupButton(QWidget *parent)
    : ScopeSelectionBasePopUpButton(parent)
{
    setObjectName(QStringLiteral("scopeSelectionPopupButton"));
}

ScopeSelectionPopupButton::~ScopeSelectionPopupButton()
{
    teardown();
}

void ScopeSelectionPopupButton::configureWithSectionedListController(SectionedListController *controller,
    KeyValueCoding *objectForHandlingPreferences, ScopeSelectionPopupButtonDelegateProtocol *delegate)
{
    // Drops the connections to an earlier controller, which would otherwise go on refreshing this
    // button.
    teardown();
    m_controller = controller;
    m_preferences = objectForHandlingPreferences;
    m_delegate = delegate;
    if (m_controller) {
        // A stored scope that no longer exists gives no scope.
        const QVariant stored = m_preferences
            ? m_preferences->valueForKey(QLatin1String(ScopesKeys::ScopeUniqueIDKey))
            : QVariant();
        const QString uniqueID = kvcIsNil(stored) ? QString() : stored.toString();
        // The scope is restored before scopeChanged is connected, so this call does not come back
        // through controllerScopeChanged; the assignment and rebuild at the end do that work once.
        // The stored preference is left as it is even when its scope is not found.
        m_controller->setScope(uniqueID.isEmpty() ? nullptr : m_controller->scopeForUniqueID(uniqueID));
        m_scopeConnection = connect(m_controller, &SectionedListController::scopeChanged, this,
            &ScopeSelectionPopupButton::controllerScopeChanged);
        if (ManagedObjectContext *context = m_controller->managedObjectContext())
            m_contextConnection = connect(context, &ManagedObjectContext::objectsDidChange, this,
                &ScopeSelectionPopupButton::contextChanged);
    }
    m_selectedScope = m_controller ? m_controller->scope() : nullptr;
    rebuildMenu();
}

void ScopeSelectionPopupButton::teardown()
{
    disconnect(m_scopeConnection);
    disconnect(m_contextConnection);
    m_preferences = nullptr;
    m_selectedScope = nullptr;
    m_controller = nullptr;
}

Scope *ScopeSelectionPopupButton::selectedScope() const
{
    return m_selectedScope && m_selectedScope->isAlive() ? m_selectedScope : nullptr;
}

void ScopeSelectionPopupButton::fillScopesMenu(QMenu *menu)
{
    QList<Scope *> scopes = m_controller ? m_controller->availableScopes() : QList<Scope *>();
    ScopeMenus::sortByName(scopes);
    ScopeMenus::Actions actions;
    actions.choose = [this](const QString &uniqueID) {
        chooseScopeWithUniqueID(uniqueID);
    };
    // The delegate is asked at each fill, so the edit entry can come and go between two openings
    // of the menu.
    if (m_delegate && m_delegate->scopeSelectionPopupButtonShouldShowEditScopesMenuEntry(this))
        actions.editScopes = [this] {
            editScopes();
        };
    // The check mark follows the controller's scope, not m_selectedScope, so the menu shows what
    // the list really uses.
    ScopeMenus::fillMenu(menu, scopes, m_controller ? m_controller->scope() : nullptr, actions);
}

void ScopeSelectionPopupButton::chooseScopeWithUniqueID(const QString &uniqueID)
{
    if (!m_controller)
        return;
    if (uniqueID.isEmpty()) {
        selectScope(nullptr);
        return;
    }
    // A scope deleted while the menu was open chooses nothing.
    if (Scope *scope = m_controller->scopeForUniqueID(uniqueID))
        selectScope(scope);
    else
        rebuildMenu();
}

void ScopeSelectionPopupButton::selectScope(Scope *scope)
{
    if (!m_controller)
        return;
    // Nothing here updates the title; that is left to scopeChanged, which arrives in
    // controllerScopeChanged.
    m_controller->setScope(scope);
    // No scope is stored as an invalid QVariant, which configuring reads back as an empty
    // identifier and so as no scope.
    if (m_preferences)
        m_preferences->setValueForKey(
            scope ? QVariant(scope->uniqueID()) : QVariant(), QLatin1String(ScopesKeys::ScopeUniqueIDKey));
}

void ScopeSelectionPopupButton::editScopes()
{
    if (m_delegate && m_controller)
        m_delegate->scopeSelectionPopupButtonOpenScopesEditSheetWithSectionedListController(
            this, m_controller);
}

void ScopeSelectionPopupButton::controllerScopeChanged()
{
    m_selectedScope = m_controller ? m_controller->scope() : nullptr;
    rebuildMenu();
}

void ScopeSelectionPopupButton::contextChanged(const ObjectsChange &change)
{
    // The title follows a rename of the chosen scope, and a deleted scope leaves it.
    if (change.invalidatedAll || change.containsEntity(Scope::entityNameOfClass())) {
        // The pointer is read anew from the controller before the menu is rebuilt, so both reflect
        // the scope it holds after the change.
        m_selectedScope = m_controller ? m_controller->scope() : nullptr;
        rebuildMenu();
    }
}
