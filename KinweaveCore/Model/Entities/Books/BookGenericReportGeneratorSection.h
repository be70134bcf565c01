#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"

class BookGenericReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:
    QString type() const { return attributeValue(KW_ATTRIBUTE_INDEX("BookGenericReportGeneratorSection", "type")).toString(); }
    void setType(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("BookGenericReportGeneratorSection", "type"), value); }

    static void registerDerivedKeys();
};
