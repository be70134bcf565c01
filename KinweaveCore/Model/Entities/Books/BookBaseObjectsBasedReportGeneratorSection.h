#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"

class BookBaseObjectsBasedReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:
    KW_ENTITY(BookBaseObjectsBasedReportGeneratorSection)

    static void registerDerivedKeys();
};
