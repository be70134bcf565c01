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
    // The parts of one axis (0 latitude, else longitude) in whole degrees, minutes and seconds:
    // texts, empty for a part of 0; the hemisphere is south (west) for a negative value.
    struct Parts
    {
        QString degrees;
        QString minutes;
        QString seconds;
        bool isNegative = false;
    };
    Parts partsOf(int axis) const;
    // Sets one part by key ("latitudeDegrees", "longitudeIsWest" …): the other parts stay, degrees
    // are held within ±90 (±180), minutes and seconds below 60. Answers false for another key.
    bool setPart(const QString &key, const QVariant &value);
    // Nothing but 0 was written: a coordinate that was made and never given a position. (The
    // point where the equator meets the prime meridian is no place anyone lived.)
    bool isEmpty() const { return latitude() == 0 && longitude() == 0; }
    static QString userReadableLongitude(float degrees);

    static void registerDerivedKeys();
};
