/*
 * Builds a small family with known places and years for map tests, and offers helpers that read
 * and click the pins of a map. fillMapFamily writes the people, events and places into a context.
 * The other functions work on a canvas or view that already shows pins: one finds a pin's index by
 * title, which can be passed on to the one that clicks it.
 */
#pragma once

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"

#include "platform/MapCanvas.h"
#include "platform/Widgets/MapView.h"

#include <QTest>

// Eleven births from 1850 to 1900 (one every five years) at three towns in turn, deaths of the
// first four elsewhere, and one marriage in 1872.
inline void fillMapFamily(ManagedObjectContext *context)
{
    // The lookups by identifier below need these types to exist in the context, so this comes
    // first.
    ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
    const auto type = [context](const char *identifier) {
        return context->findConclusionTypeForIdentifier(QLatin1String(identifier));
    };
    const auto place = [context](const char *name, double latitude, double longitude) {
        Place *made = context->createNewPlace();
        made->setPlace(QString::fromLatin1(name));
        Coordinate *coordinate = made->createCoordinate();
        coordinate->setLatitude(latitude);
        coordinate->setLongitude(longitude);
        return made;
    };
    Place *towns[] = {
        place("Hamburg", 53.55, 10.0), place("Lyon", 45.76, 4.84), place("Boston", 42.36, -71.06)};
    Place *deathPlaces[] = {place("New York", 40.71, -74.0), place("Chicago", 41.88, -87.63)};
    QList<Person *> persons;
    for (int i = 0; i < 11; ++i) {
        Person *person = context->createNewPerson();
        person->setFirstName(QStringLiteral("Child%1").arg(i));
        person->setLastName(QStringLiteral("Weaver"));
        PersonEvent *birth = person->createNewPersonEvent();
        birth->setConclusionType(type(ModelKeys::PersonEventBirthIdentifier));
        birth->setDate(QString::number(1850 + 5 * i));
        // Child7, for example, is born in 1885 at towns[1], Lyon. Hamburg and Lyon get four births
        // and Boston three.
        birth->setAssignedPlace(towns[i % 3]);
        if (i < 4) {
            PersonEvent *death = person->createNewPersonEvent();
            death->setConclusionType(type(ModelKeys::PersonEventDeathIdentifier));
            // The deaths fall in 1910, 1915, 1920 and 1925, in New York and Chicago by turns.
            death->setDate(QString::number(1910 + 5 * i));
            death->setAssignedPlace(deathPlaces[i % 2]);
        }
        persons << person;
    }
    Family *family = context->createNewFamily();
    family->setMan(persons.at(0));
    family->setWoman(persons.at(1));
    FamilyEvent *marriage = family->createNewFamilyEvent();
    marriage->setConclusionType(type(ModelKeys::FamilyEventMarriageIdentifier));
    marriage->setDate(QStringLiteral("1872"));
    // Child0 and Child1 marry in Hamburg, where births also lie, so one place carries events of
    // both a person and a family.
    marriage->setAssignedPlace(towns[0]);
}

// The map's pins as "title colour", sorted.
inline QStringList pinsByTitle(const MapCanvas *canvas)
{
    // Indexed by the pin's colour value, so the order must match those values and they must stay
    // within 0 to 2.
    static const char *colours[] = {"red", "green", "purple"};
    QStringList pins;
    for (const MapPin &pin : canvas->pins())
        pins.append(pin.title + QLatin1Char(' ') + QLatin1String(colours[pin.color]));
    // Sorting frees the expected lists from the order in which the canvas holds its pins.
    pins.sort();
    return pins;
}

// Gives the first match when titles repeat, and -1 when there is none, which clickPinAndItsCallout
// accepts.
inline int pinIndexTitled(const MapCanvas *canvas, const QString &title)
{
    for (qsizetype i = 0; i < canvas->pins().size(); ++i)
        if (canvas->pins().at(i).title == title)
            return int(i);
    return -1;
}

// Clicks the pin as the user does, then the button in its callout; false when either is not there.
inline bool clickPinAndItsCallout(MapView *view, int index)
{
    if (index < 0)
        return false;
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rectOfPin(index).center());
    // The first click must have selected this very pin, and not one lying over it, and its callout
    // must have a button; otherwise the second click would land elsewhere.
    if (view->canvas()->selectedPin() != index || view->canvas()->calloutAccessoryRect().isEmpty())
        return false;
    QTest::mouseClick(view, Qt::LeftButton, {}, view->canvas()->calloutAccessoryRect().center().toPoint());
    return true;
}

// Whether the camera looks at that point from that altitude (the map wraps longitudes in doubles).
inline bool cameraLooksAt(const MapCanvas::Camera &camera, double latitude, double longitude, double altitude)
{
    // Angles are in degrees and may differ by less than 1e-9, enough for rounding when a longitude
    // is wrapped but not for a different place.
    return qAbs(camera.latitude - latitude) < 1e-9 && qAbs(camera.longitude - longitude) < 1e-9
        && qAbs(camera.altitude - altitude) < 1e-6;
}
