/*
 * Stores a rectangle for one MediaRelation, as four doubles that start at 0.0 in the table. The
 * accessors keep no members of their own: they read and write by key, so each string must match
 * its entry in ModelTable.cpp. The setters neither clamp nor combine values, so moving and
 * resizing a rectangle takes four separate writes.
 */
#pragma once

#include "ManagedObject.h"

class MediaRelation;

class MediaRelationAssignmentPicture : public ManagedObject
{
public:
    double rectX() const { return attributeValue(QStringLiteral("rectX")).toDouble(); }
    void setRectX(double value) { setAttributeValue(QStringLiteral("rectX"), value); }
    double rectY() const { return attributeValue(QStringLiteral("rectY")).toDouble(); }
    void setRectY(double value) { setAttributeValue(QStringLiteral("rectY"), value); }
    double rectWidth() const { return attributeValue(QStringLiteral("rectWidth")).toDouble(); }
    void setRectWidth(double value) { setAttributeValue(QStringLiteral("rectWidth"), value); }
    double rectHeight() const { return attributeValue(QStringLiteral("rectHeight")).toDouble(); }
    void setRectHeight(double value) { setAttributeValue(QStringLiteral("rectHeight"), value); }
    MediaRelation *mediaRelation() const;
    void setMediaRelation(MediaRelation *value);

    static void registerDerivedKeys();
};
