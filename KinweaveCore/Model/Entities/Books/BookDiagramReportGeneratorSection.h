#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"

class BookDiagramReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:

    static void registerDerivedKeys();
};
