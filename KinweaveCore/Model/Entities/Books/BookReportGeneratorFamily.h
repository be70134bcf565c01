#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"

class BookReportGeneratorFamily : public BookBaseObjectReportGenerator
{
public:
    KW_ENTITY(BookReportGeneratorFamily)

    static void registerDerivedKeys();
};
