#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"

class BookGenericReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:
    KW_ENTITY(BookGenericReportGeneratorSection)
    QString type() const { return attributeValue(KW_ATTRIBUTE_INDEX("type")).toString(); }
    void setType(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("type"), value); }

    static void registerDerivedKeys();
};
