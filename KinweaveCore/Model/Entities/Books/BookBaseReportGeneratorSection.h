#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

class BookBaseReportGeneratorSection : public BookBaseItem
{
public:

    static void registerDerivedKeys();
};
