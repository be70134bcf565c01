#include "KinweaveCore/Model/Entities/BaseMedia.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(BaseMedia)

#include "KinweaveCore/Model/Entities/MediaRelation.h"

QList<MediaRelation *> BaseMedia::mediaContainerRelations() const
{
    return toManyAs<MediaRelation>(KW_RELATIONSHIP_INDEX("mediaContainerRelations"));
}

void BaseMedia::registerDerivedKeys() { }
