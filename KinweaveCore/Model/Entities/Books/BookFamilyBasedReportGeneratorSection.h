#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"

class BookFamilyBasedReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:
    KW_ENTITY(BookFamilyBasedReportGeneratorSection)

    static void registerDerivedKeys();
};
