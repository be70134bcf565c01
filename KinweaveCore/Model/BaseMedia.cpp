/*
 * Answers the media's relations as typed pointers, finding the relationship by index rather than
 * by name string.
 */
#include "BaseMedia.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(BaseMedia)

#include "MediaRelation.h"

QList<MediaRelation *> BaseMedia::mediaContainerRelations() const
{
    return toManyAs<MediaRelation>(KW_RELATIONSHIP_INDEX("BaseMedia", "mediaContainerRelations"));
}

void BaseMedia::registerDerivedKeys()
{
}
