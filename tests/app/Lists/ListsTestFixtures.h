/*
 * Supplies list tests with preferences and a delegate that keep whatever the list hands them in
 * plain members, so that a test can compare it afterwards. The inline functions put persons and
 * scopes into a ManagedObjectContext, and ListsTestControllers makes controllers without sections
 * over that context. The controllers are owned by that object and go with it.
 */
#pragma once

#include "app/Lists/SectionedListView.h"
#include "app/Lists/SectionedListViewDelegateProtocol.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/Scopes/ScopeFilters.h"
#include "platform/KeyValueCoding.h"

#include <QMenu>
#include <QVariantMap>

// What a pane keeps its list settings in.
class ListsTestPreferences : public KeyValueCoding
{
public:
    QVariant valueForKey(const QString &key) const override { return values.value(key); }
    void setValueForKey(const QVariant &value, const QString &key) override { values.insert(key, value); }
    QVariantMap values;
};

// Records what the list tells its delegate.
class ListsTestDelegate : public SectionedListViewDelegateProtocol
{
public:
    void sectionedListViewDidSelectObjects(SectionedListView *, const QVariantList &objects) override
    {
        selections.append(objects);
    }
    void sectionedListViewDidDoubleClickObject(SectionedListView *, KeyValueCoding *object) override
    {
        opened.append(object);
    }
    void sectionedListViewDeleteObjects(SectionedListView *, const QVariantList &objects) override
    {
        deletions.append(objects);
    }
    // Keeps only the latest selection, unlike the other callbacks, which append. The menu is a
    // member: each call hands out the same one, and it stays owned by the delegate.
    QMenu *sectionedListViewMenuForSelectedObjects(SectionedListView *, const QVariantList &objects) override
    {
        menuObjects = objects;
        return &menu;
    }
    QList<QVariantList> selections;
    QList<KeyValueCoding *> opened;
    QList<QVariantList> deletions;
    QVariantList menuObjects;
    // A QMenu is a widget, so a delegate can be made only once a QApplication exists.
    QMenu menu;
};

inline Person *addPerson(ManagedObjectContext *context, const QString &first, const QString &last)
{
    Person *person = context->createNewPerson();
    person->setFirstName(first);
    person->setLastName(last);
    return person;
}

// A saved scope of the entity; with a gender ("male", "female", "unknown") it keeps only those.
inline Scope *addGenderScope(ManagedObjectContext *context, const QString &name, const char *gender,
    const QString &entity = QStringLiteral("Person"))
{
    auto *scope = context->insertNew<Scope>();
    scope->setScopeEntity(entity);
    scope->setScopeName(name);
    // A null gender leaves the scope without a filter, and saveChanges() is then not called.
    if (gender) {
        ScopeFilterPointer filter =
            scope->filterOfClass(QString::fromLatin1(ScopeFilterClass::Gender), QStringLiteral("gender"));
        filter->selectionDictionary().insert(QStringLiteral("gender"), QString::fromLatin1(gender));
        scope->scopeFilters().append(filter);
        scope->saveChanges();
    }
    return scope;
}

// Matches the object name and not the visible text, and looks only at the menu's own entries, not
// into submenus; nullptr when none matches.
inline QAction *actionNamed(QMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// The person lists a test makes, torn down with it.
class ListsTestControllers
{
public:
    ~ListsTestControllers() { clear(); }
    // The returned controller stays owned here: the caller must not delete it, and it is invalid
    // after clear().
    SectionedListController *make(
        ManagedObjectContext *context, const QString &entity = QStringLiteral("Person"))
    {
        auto *controller = new SectionedListController(context, entity, {});
        controller->setShouldUseSections(false);
        m_controllers.append(controller);
        return controller;
    }
    void clear()
    {
        for (SectionedListController *controller : std::as_const(m_controllers)) {
            controller->teardown();
            delete controller;
        }
        // Emptied so that the destructor, which calls clear() too, does not delete the same
        // controllers again.
        m_controllers.clear();
    }

private:
    QList<SectionedListController *> m_controllers;
};
