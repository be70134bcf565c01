/*
 * Reduces a person's birth and death dates to years and joins them around an en dash, leaving a
 * side blank when its date is not valid.
 */
#pragma once

#include "KinweaveCore/Model/Entities/Person.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The years of a person's life as the charts write them: "1850–1912", "1850–", "–1912".
namespace DiagramLifeYears {
// The person must not be null, as it is used unchecked here and in the functions below.
inline std::optional<int> birthYear(const Person *person)
{
    const QDateTime date = person->birthDateAsDate();
    return date.isValid() ? std::optional<int>(date.date().year()) : std::nullopt;
}

inline std::optional<int> deathYear(const Person *person)
{
    const QDateTime date = person->deathDateAsDate();
    return date.isValid() ? std::optional<int>(date.date().year()) : std::nullopt;
}

inline QString text(const Person *person)
{
    const std::optional<int> born = birthYear(person);
    const std::optional<int> died = deathYear(person);
    // With neither year known the text is empty rather than a lone dash.
    if (!born && !died)
        return QString();
    return (born ? QString::number(*born) : QString()) + QChar(0x2013)
        + (died ? QString::number(*died) : QString());
}
} // namespace DiagramLifeYears
