/*
 * Declares the link object between a label and a record; it has no attributes of its own.
 */
#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class BaseObject;
class Label;

class LabelRelation : public ManagedObject
{
public:
    KW_ENTITY(LabelRelation)
    Label *label() const;
    void setLabel(Label *value);
    BaseObject *baseObject() const;
    void setBaseObject(BaseObject *value);

    static void registerDerivedKeys();
};
