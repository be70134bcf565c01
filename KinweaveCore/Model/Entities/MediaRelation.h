#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class BaseMedia;
class MediaContainer;
class MediaRelationAssignmentPicture;

class MediaRelation : public ManagedObject
{
public:
    KW_ENTITY(MediaRelation)
    int order() const { return attributeValue(KW_ATTRIBUTE_INDEX("order")).toInt(); }
    void setOrder(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("order"), value); }
    BaseMedia *baseMedia() const;
    void setBaseMedia(BaseMedia *value);
    MediaContainer *mediaContainer() const;
    void setMediaContainer(MediaContainer *value);
    MediaRelationAssignmentPicture *mediaRelationAssignment() const;
    void setMediaRelationAssignment(MediaRelationAssignmentPicture *value);
    // Whether the link is marked as a region of its picture. Marking it makes a region in the middle
    // of the picture, half its width and height, for the user to move; unmarking deletes the region.
    bool hasMediaRelationAssignment() const { return mediaRelationAssignment() != nullptr; }
    void setHasMediaRelationAssignment(bool value);

    static void registerDerivedKeys();
};
