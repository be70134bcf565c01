#pragma once

#include "KinweaveCore/Model/Entities/SourceContainer.h"

class Coordinate;
class Event;

// A place with four name parts (place, county, state, country) and an optional coordinate.
class Place : public SourceContainer
{
public:
    KW_ENTITY(Place)
    QString place() const { return attributeValue(KW_ATTRIBUTE_INDEX("place")).toString(); }
    void setPlace(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("place"), value); }
    QString county() const { return attributeValue(KW_ATTRIBUTE_INDEX("county")).toString(); }
    void setCounty(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("county"), value); }
    QString state() const { return attributeValue(KW_ATTRIBUTE_INDEX("state")).toString(); }
    void setState(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("state"), value); }
    QString country() const { return attributeValue(KW_ATTRIBUTE_INDEX("country")).toString(); }
    void setCountry(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("country"), value); }
    Coordinate *coordinate() const;
    void setCoordinate(Coordinate *value);
    QList<Event *> events() const;

    // The readable name: all four parts when "showCompleteLocationString" is on, else the place name
    // (or the first part present).
    QString locationString() const;
    QString locationStringWithoutPlaceName() const;
    QString completeLocationString() const;
    bool hasCoordinate() const { return coordinate() != nullptr; }
    // Gives the place a coordinate and answers it (the existing one when there is one).
    Coordinate *createCoordinate();
    void removeCoordinate();
    int objectsCount() const { return countOf(QStringLiteral("events")); }

    QString objectDescription() const override { return locationString(); }
    bool isEmpty() const override;

    static void registerDerivedKeys();
};
