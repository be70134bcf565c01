#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"

class BookReportGeneratorPerson : public BookBaseObjectReportGenerator
{
public:

    static void registerDerivedKeys();
};
