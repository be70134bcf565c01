/*
 * Typed accessors for a label's title and colour, both kept as strings under string keys.
 * ListDisplayKeys turns the colour text into a QColor when it draws label dots.
 */
#pragma once

#include "ManagedObject.h"

class LabelRelation;

class Label : public ManagedObject
{
public:
    QString title() const { return attributeValue(QStringLiteral("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(QStringLiteral("title"), value); }
    QString colorString() const { return attributeValue(QStringLiteral("colorString")).toString(); }
    void setColorString(const QString &value) { setAttributeValue(QStringLiteral("colorString"), value); }
    QList<LabelRelation *> labelRelations() const;

    static void registerDerivedKeys();
};
