#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class Place;

class Coordinate : public ManagedObject
{
public:
    KW_ENTITY(Coordinate)
    double latitude() const { return attributeValue(KW_ATTRIBUTE_INDEX("latitude")).toDouble(); }
    void setLatitude(double value) { setAttributeValue(KW_ATTRIBUTE_INDEX("latitude"), value); }
    double longitude() const { return attributeValue(KW_ATTRIBUTE_INDEX("longitude")).toDouble(); }
    void setLongitude(double value) { setAttributeValue(KW_ATTRIBUTE_INDEX("longitude"), value); }
    Place *place() const;
    void setPlace(Place *value);

    // A latitude or longitude in degrees as readable text: whole degrees, minutes and seconds with
    // the hemisphere ("51° 30' 26\" N"); empty for a value beyond ±90 (latitude) or ±180
    // (longitude) and for one that is not a number.
    static QString userReadableLatitude(float degrees);
    static QString userReadableLongitude(float degrees);

    static void registerDerivedKeys();
};
