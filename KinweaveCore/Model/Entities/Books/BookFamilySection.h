#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseObjectSection.h"

class Family;

class BookFamilySection : public BookBaseObjectSection
{
public:
    KW_ENTITY(BookFamilySection)
    Family *family() const;
    void setFamily(Family *value);

    static void registerDerivedKeys();
};
