/*
 * A report section for diagrams that relies wholly on inherited accessors.
 */
#pragma once

#include "BookBaseReportGeneratorSection.h"

class BookDiagramReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:

    static void registerDerivedKeys();
};
