/*
 * Counts the comma-separated parts before filling any field, since which field a part belongs to
 * depends on how many there are.
 */
#include "KinweaveCore/Model/PlaceNameParts.h"

#include <QStringTokenizer>
#include <QVarLengthArray>

PlaceNameParts PlaceNameParts::fromText(const QString &text)
{
    PlaceNameParts result;
    if (QStringView(text).trimmed().isEmpty())
        return result;
    // Views of the trimmed parts: an import splits the place name of nearly every event, and only
    // the parts kept become strings.
    QVarLengthArray<QStringView, 8> parts;
    // Empty parts are kept here and still count: "Köln,,Germany" has three, so Germany is the
    // country and the state stays empty.
    for (const QStringView part : QStringView(text).tokenize(u','))
        parts.append(part.trimmed());
    const qsizetype n = parts.size();
    const auto add = [&parts](QString &field, qsizetype i) {
        if (!parts[i].isEmpty())
            field = parts[i].toString();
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
        // Four parts or more: for "A, , B, C, D, E" n is 6, so the loop joins parts 0 to 2 into
        // "A, B" and C becomes the county.
        bool first = true;
        for (qsizetype i = 0; i < n - 3; ++i) {
            if (parts[i].isEmpty())
                continue;
            // Depends on what was written, not on i, so blank leading parts leave no separator in
            // front.
            if (!first)
                result.place += QStringLiteral(", ");
            result.place += parts[i];
            first = false;
        }
        add(result.county, n - 3);
        add(result.state, n - 2);
        add(result.country, n - 1);
    }
    return result;
}
