/*
 * A report section type that adds no family accessor of its own.
 */
#pragma once

#include "BookBaseReportGeneratorSection.h"

class BookFamilyBasedReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:

    static void registerDerivedKeys();
};
