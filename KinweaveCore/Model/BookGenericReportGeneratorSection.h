/*
 * Adds a text attribute that tells generic report sections apart by value instead of by subclass;
 * nothing here limits the values.
 */
#pragma once

#include "BookBaseReportGeneratorSection.h"

class BookGenericReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:
    QString type() const { return attributeValue(QStringLiteral("type")).toString(); }
    void setType(const QString &value) { setAttributeValue(QStringLiteral("type"), value); }

    static void registerDerivedKeys();
};
