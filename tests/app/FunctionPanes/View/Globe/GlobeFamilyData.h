/*
 * Fills an object context with a three-person family whose events cover the awkward cases for a
 * globe: a crossing of the 180° meridian, a missing coordinate, a missing place and a missing
 * date. The helpers then work on that context: one finds a person by first name, the other wraps a
 * person and the date-sorted events for the globe code. The context has to be filled before a
 * lookup can find anyone.
 */
#pragma once

#include "app/FunctionPanes/View/Globe/OSMPinController.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"

// Anna Müller with two events in Berlin; Ben with one at 170° E (Suva) and one at 170° W (Apia);
// Carl with an undated event nowhere and a dated one at a place without a coordinate.
inline void fillGlobeFamily(ManagedObjectContext *context)
{
    // The two lookups below search the context by identifier, so the standard types have to be
    // added first.
    ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
    ConclusionType *birth =
        context->findConclusionTypeForIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier));
    ConclusionType *death =
        context->findConclusionTypeForIdentifier(QLatin1String(ModelKeys::PersonEventDeathIdentifier));
    // Without a pair no Coordinate is created, which differs from one at 0, 0: that would be a
    // real point on the globe.
    const auto place = [context](const char *name, std::optional<std::pair<double, double>> at) {
        Place *made = context->createNewPlace();
        made->setPlace(QString::fromUtf8(name));
        if (at) {
            Coordinate *coordinate = made->createCoordinate();
            coordinate->setLatitude(at->first);
            coordinate->setLongitude(at->second);
        }
        return made;
    };
    Place *berlin = place("Berlin", std::pair {52.52, 13.40});
    Place *suva = place("Suva", std::pair {-18.0, 170.0});
    // From 170 to −170 the numbers differ by 340, but the way across the 180° meridian is only 20
    // degrees.
    Place *apia = place("Apia", std::pair {-14.0, -170.0});
    Place *nowhere = place("Nowhere", std::nullopt);
    const auto person = [context](const char *first, const char *last) {
        Person *made = context->createNewPerson();
        made->setFirstName(QString::fromUtf8(first));
        made->setLastName(QString::fromUtf8(last));
        return made;
    };
    const auto event = [](Person *who, ConclusionType *type, const char *date, Place *where) {
        PersonEvent *made = who->createNewPersonEvent();
        made->setConclusionType(type);
        made->setDate(QString::fromLatin1(date));
        made->setAssignedPlace(where);
        return made;
    };
    Person *anna = person("Anna", "Müller");
    event(anna, birth, "1 JAN 1850", berlin);
    event(anna, death, "1900", berlin);
    Person *ben = person("Ben", "Sailor");
    event(ben, birth, "1880", suva);
    event(ben, death, "31 DEC 1920", apia);
    Person *carl = person("Carl", "Unplaced");
    event(carl, birth, "", nullptr);
    event(carl, death, "1840", nowhere);
    context->setStartPerson(anna);
}

// A record of a person's events in date order, as the person list makes them.
inline PersonEventsDictPtr recordOf(Person *person)
{
    auto record = std::make_shared<PersonEventsDict>();
    record->person = OSMCoreDataObject::objectWithManagedObject(person);
    QList<PersonEvent *> events = person->events();
    // Undated events go before dated ones, and the stable sort keeps the order of events with
    // equal dates or none. Carl's undated birth thus precedes his death of 1840.
    std::stable_sort(events.begin(), events.end(), [](PersonEvent *a, PersonEvent *b) {
        return a->dateAsDate().isValid() && b->dateAsDate().isValid()
            ? a->dateAsDate() < b->dateAsDate()
            : !a->dateAsDate().isValid() && b->dateAsDate().isValid();
    });
    for (PersonEvent *event : events)
        record->events.append(OSMCoreDataObject::objectWithManagedObject(event));
    return record;
}

// Returns the first person whose first name matches exactly, or null when there is none.
inline Person *personNamed(ManagedObjectContext *context, const QString &firstName)
{
    for (Person *person : context->objectsOfEntityAs<Person>(QStringLiteral("Person")))
        if (person->firstName() == firstName)
            return person;
    return nullptr;
}
