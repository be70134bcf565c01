/*
 * Gives a label its links as LabelRelation objects, through which its records are reached.
 */
#include "KinweaveCore/Model/Entities/Label.h"

#include "KinweaveCore/Model/Entities/LabelRelation.h"

KW_MANAGED_OBJECT_CLASS(Label)

QList<LabelRelation *> Label::labelRelations() const
{
    return toManyAs<LabelRelation>(KW_RELATIONSHIP_INDEX("labelRelations"));
}

void Label::registerDerivedKeys() { }
