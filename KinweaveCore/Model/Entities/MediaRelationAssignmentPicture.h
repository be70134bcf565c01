#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class MediaRelation;

class MediaRelationAssignmentPicture : public ManagedObject
{
public:
    double rectX() const { return attributeValue(KW_ATTRIBUTE_INDEX("MediaRelationAssignmentPicture", "rectX")).toDouble(); }
    void setRectX(double value) { setAttributeValue(KW_ATTRIBUTE_INDEX("MediaRelationAssignmentPicture", "rectX"), value); }
    double rectY() const { return attributeValue(KW_ATTRIBUTE_INDEX("MediaRelationAssignmentPicture", "rectY")).toDouble(); }
    void setRectY(double value) { setAttributeValue(KW_ATTRIBUTE_INDEX("MediaRelationAssignmentPicture", "rectY"), value); }
    double rectWidth() const { return attributeValue(KW_ATTRIBUTE_INDEX("MediaRelationAssignmentPicture", "rectWidth")).toDouble(); }
    void setRectWidth(double value) { setAttributeValue(KW_ATTRIBUTE_INDEX("MediaRelationAssignmentPicture", "rectWidth"), value); }
    double rectHeight() const { return attributeValue(KW_ATTRIBUTE_INDEX("MediaRelationAssignmentPicture", "rectHeight")).toDouble(); }
    void setRectHeight(double value) { setAttributeValue(KW_ATTRIBUTE_INDEX("MediaRelationAssignmentPicture", "rectHeight"), value); }
    MediaRelation *mediaRelation() const;
    void setMediaRelation(MediaRelation *value);

    static void registerDerivedKeys();
};
