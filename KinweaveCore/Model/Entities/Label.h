#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class LabelRelation;

class Label : public ManagedObject
{
public:
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("Label", "title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Label", "title"), value); }
    QString colorString() const { return attributeValue(KW_ATTRIBUTE_INDEX("Label", "colorString")).toString(); }
    void setColorString(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Label", "colorString"), value); }
    QList<LabelRelation *> labelRelations() const;

    static void registerDerivedKeys();
};
