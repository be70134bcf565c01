/*
 * Reduces a person record to single strings: one name, one date, one place. The lookups return
 * pointers into the entry's own lists, so a pointer holds only while that list stays unchanged,
 * and a missing name or fact ends as null or an empty string.
 */
#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"

#include <QStringList>

QString FamilySearchName::displayText() const
{
    if (!fullText.isEmpty())
        return fullText;
    QStringList parts;
    for (const QString &part : {prefix, given, surname, suffix}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

const FamilySearchName *PersonFamilySearchEntry::preferredName() const
{
    // With no name flagged, the first one stands in, so null means only that the list is empty.
    for (const FamilySearchName &name : names) {
        if (name.preferred)
            return &name;
    }
    return names.isEmpty() ? nullptr : &names.first();
}

const FamilySearchFact *PersonFamilySearchEntry::factOfType(const QString &type) const
{
    for (const FamilySearchFact &fact : facts) {
        if (fact.type == type)
            return &fact;
    }
    return nullptr;
}

QString PersonFamilySearchEntry::displayFullName() const
{
    const FamilySearchName *name = preferredName();
    return name ? name->displayText() : QString();
}

namespace {
QString dateText(const FamilySearchFact *fact)
{
    if (!fact)
        return QString();
    // The text as entered wins; the formal date, such as +1850-03-12, appears only when that text
    // is empty.
    return fact->date.original.isEmpty() ? fact->date.formal : fact->date.original;
}
} // namespace

QString PersonFamilySearchEntry::displayBirthDate() const
{
    return dateText(factOfType(QLatin1String(FamilySearchTypes::Birth)));
}

QString PersonFamilySearchEntry::displayBirthPlace() const
{
    const FamilySearchFact *birth = factOfType(QLatin1String(FamilySearchTypes::Birth));
    return birth ? birth->place : QString();
}

QString PersonFamilySearchEntry::displayDeathDate() const
{
    return dateText(factOfType(QLatin1String(FamilySearchTypes::Death)));
}
