#pragma once

#include "app/Controls/ValueTransformers/AttributedDisplayString.h"

class Person;

// The name of a person behind the icon of the person's gender, for lists and tables. Persons answer
// it under the key "fullNameWithGenderIcon" as well.
namespace PersonGenderIcons {
// The 14 × 14 gender icon, a blank and the name with its ancestor number, followed by the birth date
// in brackets when includeBirthDate is set and the person has one; the text is raised by 3 points
// and a long line is shortened in the middle.
AttributedDisplayString fullNameWithGenderIconAndIncludeBirthDate(
    const Person *person, bool includeBirthDate);
AttributedDisplayString fullNameWithGenderIcon(const Person *person);
// The icon of a gender (0 male, 1 female, anything else unknown).
QImage genderIcon(int gender);
} // namespace PersonGenderIcons
