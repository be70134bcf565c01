#pragma once

#include "KinweaveCore/Model/Entities/Event.h"

class Family;

class FamilyEvent : public Event
{
public:
    KW_ENTITY(FamilyEvent)
    Family *family() const;
    void setFamily(Family *value);

    // Where events of the type sort among the others before any event of it exists: the standard
    // type's order, else the order of the user's own types.
    static double baseNaturalSortingOrderForEventIdentifier(const QString &identifier);

    static void registerDerivedKeys();
};
