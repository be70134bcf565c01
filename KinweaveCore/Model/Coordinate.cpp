/*
 * Reads and sets the to-one link between a coordinate and its place by name.
 */
#include "Coordinate.h"

#include "Place.h"

KW_MANAGED_OBJECT_CLASS(Coordinate)

Place *Coordinate::place() const
{
    return static_cast<Place *>(toOne(QStringLiteral("place")));
}

void Coordinate::setPlace(Place *value)
{
    setToOne(QStringLiteral("place"), value);
}

void Coordinate::registerDerivedKeys()
{
}
