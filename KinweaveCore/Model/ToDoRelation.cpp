/*
 * Gives typed access to the two to-one links of a relation, the to-do and the object it belongs
 * to, both stored by name through toOne and setToOne.
 */
#include "ToDoRelation.h"

#include "BaseObject.h"
#include "ToDo.h"

KW_MANAGED_OBJECT_CLASS(ToDoRelation)

ToDo *ToDoRelation::toDo() const
{
    // Nothing checks this cast.
    return static_cast<ToDo *>(toOne(QStringLiteral("toDo")));
}

void ToDoRelation::setToDo(ToDo *value)
{
    setToOne(QStringLiteral("toDo"), value);
}

BaseObject *ToDoRelation::baseObject() const
{
    return static_cast<BaseObject *>(toOne(QStringLiteral("baseObject")));
}

void ToDoRelation::setBaseObject(BaseObject *value)
{
    setToOne(QStringLiteral("baseObject"), value);
}

void ToDoRelation::registerDerivedKeys()
{
}
