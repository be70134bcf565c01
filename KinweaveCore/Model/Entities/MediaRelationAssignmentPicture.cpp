/*
 * Connects a picture region to its media relation: both accessors go through the relationship slot
 * named "mediaRelation", and the full MediaRelation type is included because their pointer
 * conversions need it.
 */
#include "KinweaveCore/Model/Entities/MediaRelationAssignmentPicture.h"

#include "KinweaveCore/Model/Entities/MediaRelation.h"

KW_MANAGED_OBJECT_CLASS(MediaRelationAssignmentPicture)

MediaRelation *MediaRelationAssignmentPicture::mediaRelation() const
{
    return static_cast<MediaRelation *>(toOne(KW_RELATIONSHIP_INDEX("mediaRelation")));
}

void MediaRelationAssignmentPicture::setMediaRelation(MediaRelation *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("mediaRelation"), value);
}

void MediaRelationAssignmentPicture::registerDerivedKeys() { }
