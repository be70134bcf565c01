#pragma once

#include "KinweaveCore/Model/Entities/Event.h"

class Person;

class PersonEvent : public Event
{
public:
    KW_ENTITY(PersonEvent)
    Person *person() const;
    void setPerson(Person *value);

    // The person's age at the event as text ("42 years"), empty when unknown or before the birth;
    // the same never beyond the death, as text and as years (none when unknown).
    QString ageOfPersonAtEventString() const;
    QString ageOfPersonAtEventStringClampedAtDeath() const;
    QVariant ageOfPersonAtEventClampedAtDeath() const;

    // Where events of the type sort among the others before any event of it exists: the standard
    // type's order, else the order of the user's own types.
    static double baseNaturalSortingOrderForEventIdentifier(const QString &identifier);

    static void registerDerivedKeys();
};
