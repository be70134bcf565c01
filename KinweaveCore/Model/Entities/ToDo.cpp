#include "KinweaveCore/Model/Entities/ToDo.h"

#include "KinweaveCore/Model/Entities/ToDoRelation.h"

KW_MANAGED_OBJECT_CLASS(ToDo)

QList<ToDoRelation *> ToDo::toDoRelations() const
{
    return toManyAs<ToDoRelation>(KW_RELATIONSHIP_INDEX("toDoRelations"));
}

void ToDo::registerDerivedKeys() { }
