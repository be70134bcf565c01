/*
 * Links one label to one record, so that a label can mark many records and a record can carry many
 * labels. Both ends are to-one relationships, and the getters cast to the expected class
 * unchecked.
 */
#include "KinweaveCore/Model/Entities/LabelRelation.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Label.h"

KW_MANAGED_OBJECT_CLASS(LabelRelation)

Label *LabelRelation::label() const
{
    return static_cast<Label *>(toOne(KW_RELATIONSHIP_INDEX("label")));
}

void LabelRelation::setLabel(Label *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("label"), value);
}

BaseObject *LabelRelation::baseObject() const
{
    return static_cast<BaseObject *>(toOne(KW_RELATIONSHIP_INDEX("baseObject")));
}

void LabelRelation::setBaseObject(BaseObject *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("baseObject"), value);
}

void LabelRelation::registerDerivedKeys() { }
