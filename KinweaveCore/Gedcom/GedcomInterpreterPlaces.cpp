#include "KinweaveCore/Gedcom/GedcomInterpretation.h"
#include "KinweaveCore/Gedcom/GedcomTags.h"
#include "KinweaveCore/Model/PlaceNameParts.h"

#include <charconv>
#include <cmath>

namespace Tag = GedcomTags;

namespace {

using Context = GedcomInterpretation::Context;

// A plain decimal number ("38.895", "-12,5") without the allocations of QString::toDouble.
std::optional<double> parseDecimal(QStringView text)
{
    // A text of 64 characters or more is turned away, so the copy below cannot overrun the buffer.
    char buffer[64];
    if (text.isEmpty() || text.size() >= qsizetype(sizeof buffer))
        return std::nullopt;
    qsizetype start = 0;
    // std::from_chars does not accept a leading plus sign.
    if (text.front() == u'+')
        start = 1;
    qsizetype length = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x80)
            return std::nullopt;
        buffer[length++] = c == u',' ? '.' : char(c);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + length, value);
    // The whole text must be used up: "1,234.5" becomes "1.234.5", stops at the second point and
    // is refused. The isfinite test drops "inf" and "nan", which from_chars accepts.
    if (error != std::errc() || end != buffer + length || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "N38.895", "W77.0367", "-12.5", "38°53'42\"N", "38 53 42 N".
std::optional<double> parseCoordinate(const QString &text, bool latitude)
{
    QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    double sign = 1;
    // A hemisphere letter is looked for at the front and, failing that, at the back, so at most
    // one is removed. Taking S or W flips the sign. After a lone "N" nothing is left and the
    // result is empty.
    auto takeHemisphere = [&](QChar c) {
        const QChar upper = c.toUpper();
        if (upper == u'N' || upper == u'E')
            return true;
        if (upper == u'S' || upper == u'W') {
            sign = -sign;
            return true;
        }
        return false;
    };
    if (takeHemisphere(t.front()))
        t = t.mid(1).trimmed();
    else if (takeHemisphere(t.back()))
        t = t.chopped(1).trimmed();
    std::optional<double> value = parseDecimal(t);
    if (!value && !t.isEmpty()) {
        // Degrees, minutes and seconds.
        QString cleaned = t.toString();
        for (QChar mark : {QChar(0x00B0), QChar(u'\''), QChar(u'"')})
            cleaned.replace(mark, u' ');
        const QStringList parts = cleaned.split(u' ', Qt::SkipEmptyParts);
        if (parts.isEmpty() || parts.size() > 3)
            return std::nullopt;
        // For "38 53 42" the sum is 38 + 53/60 + 42/3600 = 38.895, with the divisor going 1, 60,
        // 3600. A minus may stand on the degrees alone and is set aside until the end: "-12 30"
        // must give -12.5, while adding 30/60 to -12 would give -11.5.
        double sum = 0;
        double divisor = 1;
        bool negative = false;
        for (const QString &part : parts) {
            std::optional<double> number = parseDecimal(part);
            if (!number || (divisor > 1 && *number < 0))
                return std::nullopt;
            if (divisor == 1 && *number < 0) {
                negative = true;
                *number = -*number;
            }
            sum += *number / divisor;
            divisor *= 60;
        }
        value = negative ? -sum : sum;
    }
    if (!value)
        return std::nullopt;
    const double degrees = *value * sign;
    // The limits are inclusive; a value beyond them makes the coordinate invalid instead of being
    // clamped.
    if (std::fabs(degrees) > (latitude ? 90.0 : 180.0))
        return std::nullopt;
    return degrees;
}

// The order is relied on: splitPlaceName uses the values as indices into byJurisdiction and lists
// its fields in the same order, so a new value needs the arrays of 4 widened too.
enum class Jurisdiction { Place, County, State, Country };

// A name in none of the sets, such as "city", counts as Place, so several small units can end up
// there together.
Jurisdiction jurisdictionForFormName(const QString &name)
{
    const QString n = name.trimmed().toLower();
    static const QSet<QString> counties = {"county", "district", "kreis", "landkreis", "borough", "shire",
        "arrondissement", "comarca", "parish county"};
    static const QSet<QString> states = {"state", "province", "region", "land", "bundesland", "department",
        "departement", "canton", "territory", "prefecture"};
    static const QSet<QString> countries = {"country", "nation", "land/country", "staat"};
    if (counties.contains(n))
        return Jurisdiction::County;
    if (states.contains(n))
        return Jurisdiction::State;
    if (countries.contains(n))
        return Jurisdiction::Country;
    return Jurisdiction::Place;
}

// The comma-separated jurisdictions of PLAC, smallest first. With a FORM of as many parts, the
// form names the parts; otherwise they are counted from the right as a place typed on one line is.
void splitPlaceName(GedcomPlace &place, const QString &text, const QStringList &form)
{
    if (text.isEmpty())
        return;
    // Counted from the right, the parts are the fields themselves; nearly every event of a large
    // file names a place, so the parts are only made into lists where a FORM names them.
    const qsizetype partCount = text.count(u',') + 1;
    if (form.size() != partCount || form.size() < 2) {
        PlaceNameParts counted = PlaceNameParts::fromText(text);
        place.place = std::move(counted.place);
        place.county = std::move(counted.county);
        place.state = std::move(counted.state);
        place.country = std::move(counted.country);
        return;
    }
    QStringList parts = text.split(u',');
    for (QString &part : parts)
        part = part.trimmed();
    QStringList byJurisdiction[4];
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!parts.at(i).isEmpty())
            byJurisdiction[int(jurisdictionForFormName(form.at(i)))].append(parts.at(i));
    }
    const QString separator = QStringLiteral(", ");
    place.place = byJurisdiction[int(Jurisdiction::Place)].join(separator);
    place.county = byJurisdiction[int(Jurisdiction::County)].join(separator);
    place.state = byJurisdiction[int(Jurisdiction::State)].join(separator);
    place.country = byJurisdiction[int(Jurisdiction::Country)].join(separator);
}

} // namespace

// A note whose text the place already has is skipped, so a place that is named often does not
// gather copies.
void GedcomInterpretation::addPlaceNotes(GedcomPlace &place, const QList<GedcomNoteLink> &notes)
{
    for (const GedcomNoteLink &note : notes) {
        const bool known = std::any_of(place.notes.begin(), place.notes.end(),
            [&](const GedcomNoteLink &n) { return n.text == note.text; });
        if (!known)
            place.notes.append(note);
    }
}

void GedcomInterpretation::splitPlace(GedcomPlace &place, const QStringList &form)
{
    splitPlaceName(place, place.text, form);
}

// Empty parts stay in the list, because splitPlaceName compares its length with that of the name.
QStringList GedcomInterpretation::splitForm(const QString &form)
{
    QStringList parts = form.split(u',');
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

int GedcomInterpretation::readPlace(const GedcomNode &node, const Context &parent)
{
    const QStringView text = node.trimmedValue();
    if (m_knownPlaces && node.children.empty() && !text.isEmpty()) {
        const int known = m_knownPlaces->find(text, GedcomTextIndex::hashOf(text));
        if (known >= 0) {
            m_knownPlaceUses.push_back(known);
            return knownPlaceMention(known);
        }
    }
    // The header's form unless the place gives its own: not copied for every place, as its count
    // is shared by the workers of every thread.
    const QStringList *form = &m_placeForm;
    QStringList ownForm;
    std::optional<double> latitude;
    std::optional<double> longitude;
    QList<GedcomNoteLink> notes;
    QList<GedcomCitation> citations;
    const Context here {&parent, &node};
    for (const GedcomNode &child : node.children) {
        const quint64 tag = child.tagKey;
        const Context childContext {&here, &child};
        if (tag == Tag::FORM) {
            ownForm = splitForm(child.value.toString());
            form = &ownForm;
            takeNoChildren(child, here);
        } else if (tag == Tag::MAP) {
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == Tag::LATI || sub.tagKey == Tag::LONG) {
                    const bool isLatitude = sub.tagKey == Tag::LATI;
                    const std::optional<double> value = parseCoordinate(sub.value.toString(), isLatitude);
                    if (!value)
                        invalidValue(sub, childContext);
                    (isLatitude ? latitude : longitude) = value;
                    takeNoChildren(sub, childContext);
                } else {
                    notTaken(sub, childContext);
                }
            }
        } else if (Tag::isNote(tag)) {
            if (auto note = readNoteLink(child, here))
                notes.append(std::move(*note));
        } else if (tag == Tag::SOUR || tag == Tag::Vendor::SOUR) {
            // GEDCOM 7 places have no citations: we write them as _SOUR there.
            appendCitation(citations, child, here);
        } else {
            notTaken(child, here);
        }
    }
    if (text.isEmpty() && !(latitude && longitude))
        return -1;
    // Places are one record per name; a name seen again adds what it carries to the first.
    // Looked up by the line's own text: only a place met for the first time makes a string.
    const QString coordinates =
        text.isEmpty() ? QStringLiteral("\u0001%1,%2").arg(*latitude).arg(*longitude) : QString();
    const QStringView key = text.isEmpty() ? QStringView(coordinates) : text;
    const size_t hash = GedcomTextIndex::hashOf(key);
    int index = m_placeByText.find(key, hash, m_placeKeys);
    if (index < 0) {
        index = int(m_data.places.size());
        m_placeByText.insert(hash, index);
        GedcomPlace place;
        place.text = text.toString();
        m_placeKeys.push_back(text.isEmpty() ? coordinates : place.text);
        m_placeHashes.push_back(hash);
        place.line = node.line;
        // A worker's places join the main interpretation's, where nearly all of them are known
        // already: only the new ones are split, there, with the form this first mention gives.
        if (m_main)
            m_placeForms.push_back(*form);
        else
            splitPlaceName(place, place.text, *form);
        m_data.places.push_back(std::move(place));
    }
    GedcomPlace &place = m_data.places[size_t(index)];
    ++place.useCount;
    if (!place.hasCoordinate() && latitude && longitude) {
        place.latitude = latitude;
        place.longitude = longitude;
    }
    addPlaceNotes(place, notes);
    place.citations.append(citations);
    return index;
}
