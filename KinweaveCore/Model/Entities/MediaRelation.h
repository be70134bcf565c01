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

    static void registerDerivedKeys();
};
