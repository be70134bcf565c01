#pragma once

#include "KinweaveCore/Model/Entities/Event.h"

class Family;

class FamilyEvent : public Event
{
public:
    KW_ENTITY(FamilyEvent)
    Family *family() const;
    void setFamily(Family *value);

    static void registerDerivedKeys();
};
