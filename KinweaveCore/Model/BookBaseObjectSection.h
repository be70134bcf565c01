/*
 * Shared base of the person and family sections, without attributes of its own.
 */
#pragma once

#include "BookBaseItem.h"

class BookBaseObjectSection : public BookBaseItem
{
public:

    static void registerDerivedKeys();
};
