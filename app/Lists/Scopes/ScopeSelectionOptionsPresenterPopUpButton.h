#pragma once

#include "app/Lists/Scopes/ScopeMenus.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QMetaObject>
#include <QPointer>

class KeyValueCoding;
class Scope;
struct ObjectsChange;

// The scope pop-up of the options of list reports and charts: the entity's scopes by name, "No
// Scope" and the edit entry. It holds the chosen scope's "uniqueID" (empty for none) as the
// bindable value "selectedScopeUniqueID"; a choice of the user is written to the bound object at
// the bound key path (nil for no scope).
class ScopeSelectionOptionsPresenterPopUpButton : public ScopeSelectionBasePopUpButton
{
    Q_OBJECT
    // Without a change signal: the binding shows the options' value here, and the button writes
    // the user's choice back itself, so a value set from the options is never written back.
    Q_PROPERTY(QString selectedScopeUniqueID READ selectedScopeUniqueID WRITE setSelectedScopeUniqueID)
public:
    explicit ScopeSelectionOptionsPresenterPopUpButton(QWidget *parent = nullptr);
    ~ScopeSelectionOptionsPresenterPopUpButton() override;

    QString entityName() const { return m_entityName; }
    // Stores only; the menu follows with the next context or identifier.
    void setEntityName(const QString &entityName) { m_entityName = entityName; }
    ManagedObjectContext *managedObjectContext() const { return m_context; }
    void setManagedObjectContext(ManagedObjectContext *context);
    QString selectedScopeUniqueID() const { return m_selectedScopeUniqueID; }
    void setSelectedScopeUniqueID(const QString &uniqueID);
    // The chosen scope while it is a living scope of the context; none otherwise.
    Scope *selectedScope() const;

    // How an options view wires the pop-up: the entity, then the context, then "selectedScopeUniqueID"
    // bound to keyPath of bindings; unbindSelectedScope ends that binding.
    void bindSelectedScope(const QString &entityName, ManagedObjectContext *context, KeyValueCoding *bindings,
        const QString &keyPath);
    void unbindSelectedScope();

    void changeScope(const QString &uniqueID);
    void editScopes();
    void teardown();

protected:
    void fillScopesMenu(QMenu *menu) override;

private:
    void contextChanged(const ObjectsChange &change);

    QString m_entityName;
    QPointer<ManagedObjectContext> m_context;
    QString m_selectedScopeUniqueID;
    QMetaObject::Connection m_contextConnection;
};
