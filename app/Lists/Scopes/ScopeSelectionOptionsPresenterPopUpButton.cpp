/*
 * Offers an entity's scopes as a pop-up whose value is an identifier that can be bound to an
 * options object. A value from outside enters through setSelectedScopeUniqueID, while a menu
 * choice goes through changeScope, which also writes it to the bound object. Both end in
 * rebuildMenu, which looks the identifier up again through selectedScope. Changes to scopes in the
 * context and the closing of the editor refresh the menu the same way.
 */
#include "app/Lists/Scopes/ScopeSelectionOptionsPresenterPopUpButton.h"

#include "app/Lists/Scopes/ScopesEditSheet.h"

#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChange.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Widgets/Binding.h"

namespace {
// Matches the property declared in the header. Bind, unbind and the write-back in changeScope must
// share this name to find the same binding.
const char selectedScopeUniqueIDBinding[] = "selectedScopeUniqueID";
}

ScopeSelectionOptionsPresenterPopUpButton::ScopeSelectionOptionsPresenterPopUpButton(QWidget *parent)
    : ScopeSelectionBasePopUpButton(parent)
{
    setObjectName(QStringLiteral("scopeSelectionOptionsPresenterPopUpButton"));
    // There is no context or entity yet, so this first fill lists no scopes and the title reads as
    // the "No Scope" item.
    rebuildMenu();
}

ScopeSelectionOptionsPresenterPopUpButton::~ScopeSelectionOptionsPresenterPopUpButton()
{
    teardown();
}

void ScopeSelectionOptionsPresenterPopUpButton::teardown()
{
    disconnect(m_contextConnection);
    m_context = nullptr;
    m_entityName.clear();
    m_selectedScopeUniqueID.clear();
}

void ScopeSelectionOptionsPresenterPopUpButton::setManagedObjectContext(ManagedObjectContext *context)
{
    // The old connection is dropped before the new one is made, so only the present context
    // triggers refreshes. The rebuild below runs even for the same context, because setEntityName
    // leaves the menu as it was.
    if (context != m_context) {
        disconnect(m_contextConnection);
        m_context = context;
        if (m_context)
            m_contextConnection = connect(m_context, &ManagedObjectContext::objectsDidChange, this,
                &ScopeSelectionOptionsPresenterPopUpButton::contextChanged);
    }
    rebuildMenu();
}

void ScopeSelectionOptionsPresenterPopUpButton::setSelectedScopeUniqueID(const QString &uniqueID)
{
    if (uniqueID != m_selectedScopeUniqueID)
        m_selectedScopeUniqueID = uniqueID;
    rebuildMenu();
}

Scope *ScopeSelectionOptionsPresenterPopUpButton::selectedScope() const
{
    // The identifier is kept even when it finds no scope. The menu then checks "No Scope", while
    // selectedScopeUniqueID still answers the stored text.
    if (!m_context || m_selectedScopeUniqueID.isEmpty())
        return nullptr;
    auto *scope = dynamic_cast<Scope *>(
        m_context->objectForUniqueID(m_selectedScopeUniqueID, Scope::entityNameOfClass()));
    // A scope deleted or of another entity counts as none.
    return scope && scope->isAlive() && scope->managedObjectContext() && scope->scopeEntity() == m_entityName
        ? scope
        : nullptr;
}

void ScopeSelectionOptionsPresenterPopUpButton::fillScopesMenu(QMenu *menu)
{
    ScopeMenus::Actions actions;
    actions.choose = [this](const QString &uniqueID) {
        changeScope(uniqueID);
    };
    actions.editScopes = [this] {
        editScopes();
    };
    ScopeMenus::fillMenu(menu, ScopeMenus::scopesOfEntity(m_context, m_entityName), selectedScope(), actions);
}

void ScopeSelectionOptionsPresenterPopUpButton::bindSelectedScope(const QString &entityName,
    ManagedObjectContext *context, KeyValueCoding *bindings, const QString &keyPath)
{
    // The entity and context come before the binding, since an identifier is looked up against
    // both.
    setEntityName(entityName);
    setManagedObjectContext(context);
    Binding::bind(this, QLatin1String(selectedScopeUniqueIDBinding), bindings, keyPath);
}

void ScopeSelectionOptionsPresenterPopUpButton::unbindSelectedScope()
{
    Binding::unbind(this, QLatin1String(selectedScopeUniqueIDBinding));
}

void ScopeSelectionOptionsPresenterPopUpButton::changeScope(const QString &uniqueID)
{
    // The button's own state and title are updated before the bound object is told, so whatever
    // reacts to the write already sees the new choice. No scope is written as an invalid QVariant,
    // not as an empty string.
    m_selectedScopeUniqueID = uniqueID;
    rebuildMenu();
    if (Binding *binding = Binding::binding(this, QLatin1String(selectedScopeUniqueIDBinding));
        binding && binding->isBound() && binding->object())
        binding->object()->setValueForKeyPath(
            uniqueID.isEmpty() ? QVariant() : QVariant(uniqueID), binding->keyPath());
}

void ScopeSelectionOptionsPresenterPopUpButton::contextChanged(const ObjectsChange &change)
{
    if (change.invalidatedAll || change.containsEntity(Scope::entityNameOfClass()))
        rebuildMenu();
}

void ScopeSelectionOptionsPresenterPopUpButton::editScopes()
{
    rebuildMenu();
    if (!m_context)
        return;
    // The options may sit in a sheet of their own: the editor goes on the outermost window.
    QWidget *outermost = window();
    // Climbs from window to parent window: a button in a sheet whose parent is the main window
    // starts at the sheet and ends at the main window.
    while (outermost && outermost->parentWidget())
        outermost = outermost->parentWidget()->window();
    auto *sheet = new ScopesEditSheet(m_entityName, m_context);
    // The editor may close after this button is gone, so the callback checks a guarded pointer
    // before it refreshes the names.
    QPointer<ScopeSelectionOptionsPresenterPopUpButton> self(this);
    sheet->openAsSheetModalForWindow(outermost, [self](int) {
        if (self)
            self->rebuildMenu();
    });
    sheet->release();
}

// Interface files place it by class name.
KW_REGISTER_CLASS(ScopeSelectionOptionsPresenterPopUpButton, QWidget, QWidget *)
