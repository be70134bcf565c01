/*
 * Declares the link entity between to-dos and objects; the model's relationships are not
 * many-to-many.
 */
#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class BaseObject;
class ToDo;

class ToDoRelation : public ManagedObject
{
public:
    KW_ENTITY(ToDoRelation)
    ToDo *toDo() const;
    void setToDo(ToDo *value);
    BaseObject *baseObject() const;
    void setBaseObject(BaseObject *value);

    static void registerDerivedKeys();
};
