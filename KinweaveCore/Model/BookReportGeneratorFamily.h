/*
 * A report generator for families that reaches its object through the inherited baseObject().
 */
#pragma once

#include "BookBaseObjectReportGenerator.h"

class BookReportGeneratorFamily : public BookBaseObjectReportGenerator
{
public:

    static void registerDerivedKeys();
};
