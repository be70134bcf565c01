/*
 * Implements the link between one to-do and one object as two to-one relationships, reached by
 * index.
 */
#include "KinweaveCore/Model/Entities/ToDoRelation.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/ToDo.h"

KW_MANAGED_OBJECT_CLASS(ToDoRelation)

ToDo *ToDoRelation::toDo() const
{
    return static_cast<ToDo *>(toOne(KW_RELATIONSHIP_INDEX("toDo")));
}

void ToDoRelation::setToDo(ToDo *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("toDo"), value);
}

BaseObject *ToDoRelation::baseObject() const
{
    return static_cast<BaseObject *>(toOne(KW_RELATIONSHIP_INDEX("baseObject")));
}

void ToDoRelation::setBaseObject(BaseObject *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("baseObject"), value);
}

// KW_MANAGED_OBJECT_CLASS calls this at load time, so it must exist even with nothing to register.
void ToDoRelation::registerDerivedKeys() { }
