/*
 * Joins one label to one object through two to-one relationships, read with unchecked casts. Both
 * class headers are included because static_cast down from ManagedObject needs the complete types.
 */
#include "LabelRelation.h"

#include "BaseObject.h"
#include "Label.h"

KW_MANAGED_OBJECT_CLASS(LabelRelation)

Label *LabelRelation::label() const
{
    return static_cast<Label *>(toOne(QStringLiteral("label")));
}

void LabelRelation::setLabel(Label *value)
{
    setToOne(QStringLiteral("label"), value);
}

BaseObject *LabelRelation::baseObject() const
{
    return static_cast<BaseObject *>(toOne(QStringLiteral("baseObject")));
}

void LabelRelation::setBaseObject(BaseObject *value)
{
    setToOne(QStringLiteral("baseObject"), value);
}

void LabelRelation::registerDerivedKeys()
{
}
