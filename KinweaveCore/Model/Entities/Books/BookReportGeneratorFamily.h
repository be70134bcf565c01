#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"

class BookReportGeneratorFamily : public BookBaseObjectReportGenerator
{
public:

    static void registerDerivedKeys();
};
