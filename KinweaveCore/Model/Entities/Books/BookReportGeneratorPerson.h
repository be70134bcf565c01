#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"

class BookReportGeneratorPerson : public BookBaseObjectReportGenerator
{
public:
    KW_ENTITY(BookReportGeneratorPerson)

    static void registerDerivedKeys();
};
