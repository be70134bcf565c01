#include "KinweaveCore/Model/Entities/MediaRelation.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/Entities/MediaRelationAssignmentPicture.h"

KW_MANAGED_OBJECT_CLASS(MediaRelation)

BaseMedia *MediaRelation::baseMedia() const
{
    return static_cast<BaseMedia *>(toOne(KW_RELATIONSHIP_INDEX("baseMedia")));
}

void MediaRelation::setBaseMedia(BaseMedia *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("baseMedia"), value);
}

MediaContainer *MediaRelation::mediaContainer() const
{
    return static_cast<MediaContainer *>(toOne(KW_RELATIONSHIP_INDEX("mediaContainer")));
}

void MediaRelation::setMediaContainer(MediaContainer *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("mediaContainer"), value);
}

MediaRelationAssignmentPicture *MediaRelation::mediaRelationAssignment() const
{
    return static_cast<MediaRelationAssignmentPicture *>(
        toOne(KW_RELATIONSHIP_INDEX("mediaRelationAssignment")));
}

void MediaRelation::setMediaRelationAssignment(MediaRelationAssignmentPicture *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("mediaRelationAssignment"), value);
}

void MediaRelation::registerDerivedKeys() { }
