/*
 * Adds a level below BookBaseReportGeneratorSection without any accessors of its own.
 */
#pragma once

#include "BookBaseReportGeneratorSection.h"

class BookBaseObjectsBasedReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:

    static void registerDerivedKeys();
};
