#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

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

    static void registerDerivedKeys();
};
