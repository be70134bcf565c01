#pragma once

#include "app/Lists/SectionedListView.h"
#include "app/Lists/SectionedListViewDelegateProtocol.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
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
    QMenu *sectionedListViewMenuForSelectedObjects(SectionedListView *, const QVariantList &objects) override
    {
        menuObjects = objects;
        return &menu;
    }
    QList<QVariantList> selections;
    QList<KeyValueCoding *> opened;
    QList<QVariantList> deletions;
    QVariantList menuObjects;
    QMenu menu;
};

inline Person *addPerson(ManagedObjectContext *context, const QString &first, const QString &last)
{
    Person *person = context->createNewPerson();
    person->setFirstName(first);
    person->setLastName(last);
    return person;
}
