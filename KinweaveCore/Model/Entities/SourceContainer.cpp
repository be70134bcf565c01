/*
 * Gives citing records their list of citations and publishes hasSources as a derived key.
 */
#include "KinweaveCore/Model/Entities/SourceContainer.h"

#include "KinweaveCore/Model/Entities/SourceRelation.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(SourceContainer)

QList<SourceRelation *> SourceContainer::sourceRelations() const
{
    return toManyAs<SourceRelation>(KW_RELATIONSHIP_INDEX("sourceRelations"));
}

void SourceContainer::registerDerivedKeys()
{
    // The key is computed from sourceRelations, which is why that relationship is named as its
    // dependency; keep the two in step if hasSources changes.
    ManagedObjectModel::registerDerivedKey(entityNameOfClass(), QStringLiteral("hasSources"),
        [](const ManagedObject *o) {
            return QVariant(static_cast<const SourceContainer *>(o)->hasSources());
        },
        {QStringLiteral("sourceRelations")});
}
