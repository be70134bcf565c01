#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

class BookBaseObjectSection : public BookBaseItem
{
public:

    static void registerDerivedKeys();
};
