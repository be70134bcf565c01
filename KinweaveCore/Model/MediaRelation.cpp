/*
 * Gives typed access to three to-one relationships by passing their names to toOne and setToOne.
 * The getters downcast with static_cast, which checks nothing at run time, so each relationship's
 * objects must really be of the class returned. No derived keys are registered.
 */
#include "MediaRelation.h"

#include "BaseMedia.h"
#include "MediaContainer.h"
#include "MediaRelationAssignmentPicture.h"

KW_MANAGED_OBJECT_CLASS(MediaRelation)

BaseMedia *MediaRelation::baseMedia() const
{
    // A null result stays null through the cast.
    return static_cast<BaseMedia *>(toOne(QStringLiteral("baseMedia")));
}

void MediaRelation::setBaseMedia(BaseMedia *value)
{
    setToOne(QStringLiteral("baseMedia"), value);
}

MediaContainer *MediaRelation::mediaContainer() const
{
    return static_cast<MediaContainer *>(toOne(QStringLiteral("mediaContainer")));
}

void MediaRelation::setMediaContainer(MediaContainer *value)
{
    setToOne(QStringLiteral("mediaContainer"), value);
}

MediaRelationAssignmentPicture *MediaRelation::mediaRelationAssignment() const
{
    return static_cast<MediaRelationAssignmentPicture *>(toOne(QStringLiteral("mediaRelationAssignment")));
}

void MediaRelation::setMediaRelationAssignment(MediaRelationAssignmentPicture *value)
{
    setToOne(QStringLiteral("mediaRelationAssignment"), value);
}

void MediaRelation::registerDerivedKeys()
{
}
