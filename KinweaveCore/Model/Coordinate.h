/*
 * Keeps a latitude and a longitude as model attributes and links them to a place. An attribute
 * without a number reads as 0, which is also a valid position.
 */
#pragma once

#include "ManagedObject.h"

class Place;

class Coordinate : public ManagedObject
{
public:
    double latitude() const { return attributeValue(QStringLiteral("latitude")).toDouble(); }
    void setLatitude(double value) { setAttributeValue(QStringLiteral("latitude"), value); }
    double longitude() const { return attributeValue(QStringLiteral("longitude")).toDouble(); }
    void setLongitude(double value) { setAttributeValue(QStringLiteral("longitude"), value); }
    Place *place() const;
    void setPlace(Place *value);

    static void registerDerivedKeys();
};
