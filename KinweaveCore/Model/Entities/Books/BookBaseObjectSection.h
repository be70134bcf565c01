#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

class BookBaseObjectSection : public BookBaseItem
{
public:
    KW_ENTITY(BookBaseObjectSection)

    static void registerDerivedKeys();
};
