/*
 * Shared base of the report sections, which inherit BookBaseItem's attributes and links through
 * it.
 */
#pragma once

#include "BookBaseItem.h"

class BookBaseReportGeneratorSection : public BookBaseItem
{
public:

    static void registerDerivedKeys();
};
