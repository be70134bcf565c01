/*
 * Splits a place line at its commas, trims the parts and assigns them by their number. Blanks are
 * counted before they are dropped, so "Köln, , Germany" has three parts and gives a place and a
 * country with no state.
 */
#include "KinweaveCore/Model/PlaceNameParts.h"

#include <QStringList>

PlaceNameParts PlaceNameParts::fromText(const QString &text)
{
    PlaceNameParts result;
    QStringList parts = text.split(u',');
    for (QString &part : parts)
        part = part.trimmed();
    if (text.trimmed().isEmpty())
        return result;
    const qsizetype n = parts.size();
    QStringList places;
    const auto add = [&parts](QString &field, qsizetype i) {
        if (!parts.at(i).isEmpty())
            field = parts.at(i);
    };
    if (n == 1) {
        add(result.place, 0);
    } else if (n == 2) {
        add(result.place, 0);
        add(result.country, 1);
    } else if (n == 3) {
        add(result.place, 0);
        add(result.state, 1);
        add(result.country, 2);
    } else {
        // With "A, B, C, D, E" n is 5, so parts 0 and 1 become the place "A, B" and C the county.
        for (qsizetype i = 0; i < n - 3; ++i)
            if (!parts.at(i).isEmpty())
                places.append(parts.at(i));
        result.place = places.join(QStringLiteral(", "));
        add(result.county, n - 3);
        add(result.state, n - 2);
        add(result.country, n - 1);
    }
    return result;
}
