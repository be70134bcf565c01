#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

class BookBaseReportGeneratorSection : public BookBaseItem
{
public:
    KW_ENTITY(BookBaseReportGeneratorSection)

    static void registerDerivedKeys();
};
