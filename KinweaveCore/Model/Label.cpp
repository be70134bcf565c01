/*
 * Lists the relations joining a label to objects, through "labelRelations".
 */
#include "Label.h"

#include "LabelRelation.h"

KW_MANAGED_OBJECT_CLASS(Label)

QList<LabelRelation *> Label::labelRelations() const
{
    return toManyAs<LabelRelation>(QStringLiteral("labelRelations"));
}

void Label::registerDerivedKeys()
{
}
