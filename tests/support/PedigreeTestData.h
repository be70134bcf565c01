#pragma once

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"

#include <QList>

// A pedigree of four generations in ancestor numbering: person 1 is the start person, the father of
// person n is 2n and the mother 2n + 1, so persons 8 to 15 are the great-grandparents. Every person
// is born (with a place), the older ones have died, every couple married; person 1 also has a
// residence, which charts leave out unless asked. Answers the persons, index 0 being person 1.
inline QList<Person *> fillFourGenerationPedigree(ManagedObjectContext *context)
{
    ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
    auto type = [context](const char *identifier) {
        return context->findConclusionTypeForIdentifier(QLatin1String(identifier));
    };
    static const char *const firstNames[] = {"Emma", "Walter", "Clara", "Henry", "Agnes", "Louis", "Martha",
        "George", "Ida", "Frederick", "Rose", "Albert", "Helen", "Oscar", "Lydia"};
    static const char *const lastNames[] = {"Hartley", "Hartley", "Brandt", "Hartley", "Sommer", "Brandt",
        "Vogel", "Hartley", "Lind", "Sommer", "Krause", "Brandt", "Weiss", "Vogel", "Fischer"};
    Place *town = context->createNewPlace();
    town->setPlace(QStringLiteral("Millbrook"));
    QList<Person *> persons;
    for (int n = 1; n <= 15; ++n) {
        Person *person = context->createNewPerson();
        person->setFirstName(QString::fromLatin1(firstNames[n - 1]));
        person->setLastName(QString::fromLatin1(lastNames[n - 1]));
        person->setGender(n == 1 ? 1 : n % 2);
        const int generation = n >= 8 ? 3 : n >= 4 ? 2 : n >= 2 ? 1 : 0;
        const int born = 1960 - 28 * generation - n % 3;
        PersonEvent *birth = person->createNewPersonEvent();
        birth->setConclusionType(type(ModelKeys::PersonEventBirthIdentifier));
        birth->setDate(QStringLiteral("%1 MAR %2").arg(n).arg(born));
        birth->setAssignedPlace(town);
        if (generation >= 2) {
            PersonEvent *death = person->createNewPersonEvent();
            death->setConclusionType(type(ModelKeys::PersonEventDeathIdentifier));
            death->setDate(QString::number(born + 70));
        }
        persons.append(person);
    }
    PersonEvent *residence = persons.first()->createNewPersonEvent();
    residence->setConclusionType(type("_PersonEvent_Residence"));
    residence->setDate(QStringLiteral("1990"));
    for (int n = 1; n <= 7; ++n) {
        Family *family = context->createNewFamily();
        family->setMan(persons[2 * n - 1]);
        family->setWoman(persons[2 * n]);
        family->addChildToFamily(persons[n - 1]);
        FamilyEvent *marriage = family->createNewFamilyEvent();
        marriage->setConclusionType(type(ModelKeys::FamilyEventMarriageIdentifier));
        marriage->setDate(QStringLiteral("JUN %1").arg(1958 - 28 * (n >= 4 ? 2 : n >= 2 ? 1 : 0)));
    }
    context->setStartPerson(persons.first());
    context->processPendingChanges();
    return persons;
}
