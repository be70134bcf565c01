/*
 * Implements the mediaRelation link by passing its key to the generic to-one access of
 * ManagedObject.
 */
#include "MediaRelationAssignmentPicture.h"

#include "MediaRelation.h"

KW_MANAGED_OBJECT_CLASS(MediaRelationAssignmentPicture)

MediaRelation *MediaRelationAssignmentPicture::mediaRelation() const
{
    // The cast is unchecked; it relies on the table naming MediaRelation as this key's target.
    return static_cast<MediaRelation *>(toOne(QStringLiteral("mediaRelation")));
}

void MediaRelationAssignmentPicture::setMediaRelation(MediaRelation *value)
{
    setToOne(QStringLiteral("mediaRelation"), value);
}

void MediaRelationAssignmentPicture::registerDerivedKeys()
{
}
