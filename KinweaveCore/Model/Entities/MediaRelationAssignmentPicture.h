/*
 * Stores a rectangle on a picture as four separate number attributes and links it to one media
 * relation. The single accessors and the QRectF pair work on the same attributes, so either way of
 * writing shows up in both ways of reading.
 */
#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

#include <QRectF>

class MediaRelation;

class MediaRelationAssignmentPicture : public ManagedObject
{
public:
    KW_ENTITY(MediaRelationAssignmentPicture)
    double rectX() const { return attributeValue(KW_ATTRIBUTE_INDEX("rectX")).toDouble(); }
    void setRectX(double value) { setAttributeValue(KW_ATTRIBUTE_INDEX("rectX"), value); }
    double rectY() const { return attributeValue(KW_ATTRIBUTE_INDEX("rectY")).toDouble(); }
    void setRectY(double value) { setAttributeValue(KW_ATTRIBUTE_INDEX("rectY"), value); }
    double rectWidth() const { return attributeValue(KW_ATTRIBUTE_INDEX("rectWidth")).toDouble(); }
    void setRectWidth(double value) { setAttributeValue(KW_ATTRIBUTE_INDEX("rectWidth"), value); }
    double rectHeight() const { return attributeValue(KW_ATTRIBUTE_INDEX("rectHeight")).toDouble(); }
    void setRectHeight(double value) { setAttributeValue(KW_ATTRIBUTE_INDEX("rectHeight"), value); }
    // The region in fractions of the picture's width and height, the origin at its lower left.
    QRectF rect() const { return QRectF(rectX(), rectY(), rectWidth(), rectHeight()); }
    // Writes the four numbers as given, without clamping. With 0.25, 0.5, 0.5, 0.25 on an 800 by
    // 600 picture, the region spans 200 to 600 across and 300 to 450 up from the bottom.
    void setRect(const QRectF &value)
    {
        setRectX(value.x());
        setRectY(value.y());
        setRectWidth(value.width());
        setRectHeight(value.height());
    }
    MediaRelation *mediaRelation() const;
    void setMediaRelation(MediaRelation *value);

    static void registerDerivedKeys();
};
