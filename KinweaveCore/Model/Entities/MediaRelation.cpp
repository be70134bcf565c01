/*
 * Joins a medium to the record that carries it and may mark a region of the picture. The region is
 * an object of its own, and its presence is the whole state behind hasMediaRelationAssignment:
 * setting the flag makes or deletes that object. The derived key lets the flag be read and written
 * by name.
 */
#include "KinweaveCore/Model/Entities/MediaRelation.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/Entities/MediaRelationAssignmentPicture.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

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

void MediaRelation::setHasMediaRelationAssignment(bool value)
{
    ManagedObjectContext *context = managedObjectContext();
    // Setting the flag to its present value does nothing, so a region the user has moved is not
    // replaced by a fresh one.
    if (!context || !isAlive() || value == hasMediaRelationAssignment())
        return;
    if (!value) {
        context->deleteObject(mediaRelationAssignment());
        return;
    }
    auto *region = context->insertNew<MediaRelationAssignmentPicture>();
    if (!region)
        return;
    // The sides are fractions of the picture: 0.25 + 0.5 = 0.75, which leaves a quarter free on
    // each side.
    region->setRectX(0.25);
    region->setRectY(0.25);
    region->setRectWidth(0.5);
    region->setRectHeight(0.5);
    // The region is linked once its rectangle is complete.
    setMediaRelationAssignment(region);
}

void MediaRelation::registerDerivedKeys()
{
    ManagedObjectModel::registerDerivedKey(
        entityNameOfClass(), QStringLiteral("hasMediaRelationAssignment"),
        [](const ManagedObject *o) {
            return QVariant(static_cast<const MediaRelation *>(o)->hasMediaRelationAssignment());
        },
        {QStringLiteral("mediaRelationAssignment")},
        [](ManagedObject *o, const QVariant &value) {
            // Writing the key takes the same path as the setter, so it too creates or deletes the
            // region.
            static_cast<MediaRelation *>(o)->setHasMediaRelationAssignment(value.toBool());
        });
}
