/*
 * Describes a label by a title, a colour kept as text and its links to records. The colour stays
 * text in the model and is parsed when the icon is drawn, so an unreadable value can still be
 * stored.
 */
#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

#include <QImage>

class LabelRelation;

class Label : public ManagedObject
{
public:
    KW_ENTITY(Label)
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("title"), value); }
    QString colorString() const { return attributeValue(KW_ATTRIBUTE_INDEX("colorString")).toString(); }
    void setColorString(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("colorString"), value); }
    QList<LabelRelation *> labelRelations() const;
    // A dot in the label's colour (grey without one), 16 x 16 points (LabelIcon.cpp).
    QImage icon() const;

    static void registerDerivedKeys();
};
