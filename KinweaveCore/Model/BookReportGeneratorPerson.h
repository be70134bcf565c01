/*
 * A report generator for persons that reaches its object through the inherited baseObject().
 */
#pragma once

#include "BookBaseObjectReportGenerator.h"

class BookReportGeneratorPerson : public BookBaseObjectReportGenerator
{
public:

    static void registerDerivedKeys();
};
