#pragma once

#include "app/Controls/ValueTransformers/AttributedDisplayString.h"

class ConclusionType;
class Person;

// The age a person reached, for the age column of person lists. Persons answer it under the key
// "attributedAgeStringWithIcon" as well (no value when there is no age).
namespace PersonAgeString {
// Empty when birth or death is unknown. Otherwise the age text, raised by 3 points, behind the
// 16 × 16 icon of the death event type for a person who is not living (no icon when the type has
// none).
AttributedDisplayString attributedAgeStringWithIcon(const Person *person);
// The icon of an event type: the user's own picture of the type, else the program's image named
// like the type's identifier; a null image when there is neither.
QImage platformIconOfConclusionType(const ConclusionType *type);
} // namespace PersonAgeString
