#include "KinweaveCore/Model/Entities/ToDo.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/ToDoRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QSet>

KW_MANAGED_OBJECT_CLASS(ToDo)

QList<ToDoRelation *> ToDo::toDoRelations() const
{
    return toManyAs<ToDoRelation>(KW_RELATIONSHIP_INDEX("toDoRelations"));
}

QList<BaseObject *> ToDo::objectsInToDo() const
{
    // A to-do can hold thousands of entries: keep the first-seen order without a quadratic search.
    QList<BaseObject *> objects;
    // The set answers whether an object was seen, and the list keeps the order; relations without
    // an object are skipped.
    QSet<BaseObject *> seen;
    for (ToDoRelation *relation : toDoRelations())
        if (BaseObject *object = relation->baseObject(); object && !seen.contains(object)) {
            seen.insert(object);
            objects.append(object);
        }
    return objects;
}

void ToDo::addObjectsToToDo(const QList<BaseObject *> &objects)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || !isAlive())
        return;
    const QList<BaseObject *> existing = objectsInToDo();
    // Starts with the objects already assigned and grows below, so an object given twice in the
    // same call also gets one relation.
    QSet<BaseObject *> assigned(existing.cbegin(), existing.cend());
    for (BaseObject *object : objects) {
        // Unsuitable objects are skipped one by one; the rest of the list is still added.
        if (!object || !object->isAlive() || object->managedObjectContext() != context
            || assigned.contains(object))
            continue;
        auto *relation =
            dynamic_cast<ToDoRelation *>(context->insertNewObject(ToDoRelation::entityNameOfClass()));
        if (!relation)
            continue;
        relation->setToDo(this);
        relation->setBaseObject(object);
        assigned.insert(object);
    }
}

void ToDo::removeObjectFromToDo(BaseObject *object)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || !object)
        return;
    for (ToDoRelation *relation : toDoRelations())
        if (relation->baseObject() == object)
            context->deleteObject(relation);
}

QString ToDo::titleOrUnnamedString() const
{
    const QString name = title();
    return name.isEmpty() ? L("CoreCommon", "_Common_UnnamedTitle") : name;
}

void ToDo::registerDerivedKeys() { }

bool ToDo::isEmpty() const
{
    // Blanks count as empty, but a single relation makes the to-do non-empty, even one without an
    // object.
    return title().trimmed().isEmpty() && dueDate().trimmed().isEmpty() && note().trimmed().isEmpty()
        && toDoRelations().isEmpty();
}
