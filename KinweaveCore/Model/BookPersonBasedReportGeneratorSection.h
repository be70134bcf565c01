/*
 * A report section type that adds no person accessor of its own.
 */
#pragma once

#include "BookBaseReportGeneratorSection.h"

class BookPersonBasedReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:

    static void registerDerivedKeys();
};
