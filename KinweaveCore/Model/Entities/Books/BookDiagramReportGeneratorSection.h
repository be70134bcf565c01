#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"

class BookDiagramReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:
    KW_ENTITY(BookDiagramReportGeneratorSection)

    static void registerDerivedKeys();
};
