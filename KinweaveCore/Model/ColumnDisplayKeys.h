#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

class BaseObject;
class ManagedObject;

// What the multi-column object lists show and sort by beyond the list cells' keys: icons of notes,
// citations and coordinates, decade section keys, label groups, parsed dates, counts and their
// texts. Each one is also a derived key of its entity under the same name, with the keys it is
// computed from, so the lists follow their changes.
namespace ColumnDisplayKeys {
// The decade of a date as text ("1950", "-10" for 19 to 10 B.C.); empty for an invalid date. Lists
// order these keys by their number.
QString decadeString(const QDateTime &date);
// One number per set of assigned labels (the same labels give the same number); no value without
// labels.
QVariant labelsSortingNumber(const BaseObject *object);
// The titles of the assigned labels in order, joined by commas.
QString labelsSortingString(const BaseObject *object);
// Whether some event of a person or family has a place without a coordinate.
bool hasEventsWithoutCoordinate(const ManagedObject *personOrFamily);
// The pin of a person or family: filled when every event place has a coordinate, hollow when one
// lacks it; a null image when no event has a place.
QImage hasCoordinatesImage(const ManagedObject *personOrFamily);
} // namespace ColumnDisplayKeys
