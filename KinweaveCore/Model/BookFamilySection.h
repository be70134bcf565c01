/*
 * Ties a book section to one family through a relationship.
 */
#pragma once

#include "BookBaseObjectSection.h"

class Family;

class BookFamilySection : public BookBaseObjectSection
{
public:
    Family *family() const;
    void setFamily(Family *value);

    static void registerDerivedKeys();
};
