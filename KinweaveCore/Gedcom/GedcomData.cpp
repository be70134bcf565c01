/*
 * Gives the plain GEDCOM structures their behaviour: building display text from parts, turning
 * QUAY values and name types into the model's codes, finding records and counting content. Lookups
 * by cross-reference go through the hashes in GedcomData, which hold positions in its vectors, so
 * hashes and vectors must change together. Counting starts in GedcomData::counts, which takes
 * vector sizes first and then walks the records, the helpers adding what hangs on each one to the
 * same GedcomCounts.
 */
#include "KinweaveCore/Gedcom/GedcomData.h"

#include <QRegularExpression>

GedcomCitationQuality GedcomCitation::qualityForQuay(int quay)
{
    switch (quay) {
    case 0:
        return {0, 0, 0};
    case 1:
        return {1, 0, 0};
    case 2:
        return {2, 2, 0};
    case 3:
        return {2, 1, 1};
    default:
        // Any other value, including the -1 of a citation without QUAY, leaves all three qualities
        // at -1, so isSet() is false.
        return {};
    }
}

// Contact lines count here but not in fullText(): an address with only a phone number is not
// empty, yet its full text is.
bool GedcomAddress::isEmpty() const
{
    return text.isEmpty() && line1.isEmpty() && line2.isEmpty() && line3.isEmpty() && city.isEmpty()
        && state.isEmpty() && postalCode.isEmpty() && country.isEmpty() && phones.isEmpty()
        && emails.isEmpty() && faxes.isEmpty() && webPages.isEmpty();
}

QString GedcomAddress::fullText() const
{
    // Nearly every event has no address.
    if (text.isEmpty() && line1.isEmpty() && line2.isEmpty() && line3.isEmpty() && city.isEmpty()
        && state.isEmpty() && postalCode.isEmpty() && country.isEmpty())
        return QString();
    // ADDR text made only of white space falls through to the structured parts.
    if (!text.trimmed().isEmpty())
        return text.trimmed();
    QStringList lines;
    for (const QString &part : {line1, line2, line3})
        if (!part.isEmpty())
            lines.append(part);
    // The trim removes the joining space when one half is missing: "" and "Leiden" join to "
    // Leiden" and become "Leiden", while "2311" and "Leiden" give "2311 Leiden".
    const QString cityLine = QStringList({postalCode, city}).join(QLatin1Char(' ')).trimmed();
    if (!cityLine.isEmpty())
        lines.append(cityLine);
    if (!state.isEmpty())
        lines.append(state);
    if (!country.isEmpty())
        lines.append(country);
    return lines.join(QLatin1Char('\n'));
}

// A value "Teacher" with the descriptor "village school" gives "Teacher (village school)"; when
// both texts are the same, it is given once.
QString GedcomEvent::description() const
{
    const QString &descriptor = details().descriptor;
    if (value.isEmpty())
        return descriptor;
    if (descriptor.isEmpty() || descriptor == value)
        return value;
    return value + QStringLiteral(" (") + descriptor + QLatin1Char(')');
}

const GedcomEventDetails &GedcomEvent::details() const
{
    // One shared empty object stands in for events without details, so reading them allocates
    // nothing.
    static const GedcomEventDetails none;
    return m_details ? *m_details : none;
}

// Creates the details on first use, so call it only when there is something to store; plain
// reading belongs to details().
GedcomEventDetails &GedcomEvent::editDetails()
{
    if (!m_details)
        m_details = new GedcomEventDetails;
    // The non-const access detaches: if a copy of this event shares the details, this event gets
    // its own before the caller writes to them.
    return *m_details;
}

// Looks at the parts only, so a name that has just its written text still counts as empty.
bool GedcomName::isEmpty() const
{
    return given.isEmpty() && surname.isEmpty() && prefix.isEmpty() && suffix.isEmpty()
        && surnamePrefix.isEmpty() && nickname.isEmpty();
}

QString GedcomName::fullSurname() const
{
    if (surnamePrefix.isEmpty())
        return surname;
    if (surname.isEmpty())
        return surnamePrefix;
    return surnamePrefix + QLatin1Char(' ') + surname;
}

// The tests run from top to bottom and the first match wins, so their order is part of the result:
// "professional family name" gives 5, because "family" is tested before "profession". Matching
// ignores case.
int GedcomName::additionalNameTypeForText(const QString &type)
{
    const QString text = type.toLower();
    // Splitting at everything that is not a letter lets tags and phrases share the tests: "_MARNM"
    // becomes the single word "marnm" and gives 3.
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}]+"));
    const QStringList words = text.split(separators, Qt::SkipEmptyParts);
    // Whole words only, for short words that also begin others: "pen" must not match "pending".
    auto has = [&](const char *word) {
        return words.contains(QLatin1String(word));
    };
    // Beginnings of words, to cover several forms: "marri" matches both "married" and "marriage".
    auto hasPrefix = [&](const char *prefix) {
        for (const QString &word : words) {
            if (word.startsWith(QLatin1String(prefix)))
                return true;
        }
        return false;
    };
    if (hasPrefix("maiden") || has("birth") || has("geburtsname"))
        return 0; // maiden name
    if (hasPrefix("marri") || hasPrefix("marnm"))
        return 3; // married name
    if (hasPrefix("nick"))
        return 7;
    if (hasPrefix("adopt"))
        return 8;
    if (hasPrefix("relig") || hasPrefix("baptism") || has("monastic"))
        return 10;
    if (hasPrefix("formal") || hasPrefix("official") || has("legal"))
        return 9;
    if (hasPrefix("double"))
        return 4; // double-barrelled name
    if (has("family") || has("clan") || has("tribal"))
        return 5;
    if (hasPrefix("profession") || hasPrefix("artist") || has("stage") || has("pen") || has("screen")
        || hasPrefix("pseudonym"))
        return 1; // artist's name
    // "also known" spans two words, so it is searched for in the whole text and not in the word
    // list.
    if (has("aka") || has("alias") || text.contains(QLatin1String("also known")) || hasPrefix("immigra")
        || hasPrefix("variant") || hasPrefix("variation") || has("spelling") || hasPrefix("romani")
        || hasPrefix("phonetic"))
        return 6; // name variation
    // Empty text ends here too, as it yields no words.
    return 2; // other
}

namespace {

// Returns a pointer into the vector, which holds only until that vector grows or is replaced. The
// stored position is used without a range check, so an index entry must never outlive its record.
template<class T>
const T *lookup(const std::vector<T> &items, const QHash<QString, int> &index, const QString &xref)
{
    const auto it = index.constFind(xref);
    if (it == index.constEnd())
        return nullptr;
    return &items[size_t(it.value())];
}

} // namespace

const GedcomPerson *GedcomData::person(const QString &xref) const
{
    return lookup(persons, personIndex, xref);
}

const GedcomFamily *GedcomData::family(const QString &xref) const
{
    return lookup(families, familyIndex, xref);
}

const GedcomSource *GedcomData::source(const QString &xref) const
{
    return lookup(sources, sourceIndex, xref);
}

const GedcomRepository *GedcomData::repository(const QString &xref) const
{
    return lookup(repositories, repositoryIndex, xref);
}

const GedcomNote *GedcomData::note(const QString &xref) const
{
    return lookup(notes, noteIndex, xref);
}

const GedcomMedia *GedcomData::medium(const QString &xref) const
{
    return lookup(media, mediaIndex, xref);
}

// Places are found by position, not by identifier. The placeIndex -1 of an event without a place
// gives null, so it can be passed as it is.
const GedcomPlace *GedcomData::place(int index) const
{
    if (index < 0 || size_t(index) >= places.size())
        return nullptr;
    return &places[size_t(index)];
}

namespace {

// Notes and media links on a citation count in the same totals as those attached directly to a
// record.
void countCitations(GedcomCounts &counts, const QList<GedcomCitation> &citations)
{
    counts.citations += int(citations.size());
    for (const GedcomCitation &citation : citations) {
        counts.notes += int(citation.notes.size());
        counts.mediaLinks += int(citation.media.size());
    }
}

// Associates have no total of their own; only their notes and citations are added.
void countAssociates(GedcomCounts &counts, const QList<GedcomAssociate> &associates)
{
    for (const GedcomAssociate &associate : associates) {
        counts.notes += int(associate.notes.size());
        countCitations(counts, associate.citations);
    }
}

// Leaves the event itself to the caller, which knows whether it belongs to the events or the
// facts.
void countEvent(GedcomCounts &counts, const GedcomEvent &event)
{
    counts.notes += int(event.notes.size());
    counts.mediaLinks += int(event.media.size());
    countCitations(counts, event.citations);
    countAssociates(counts, event.associates);
}

void countRecord(GedcomCounts &counts, const GedcomRecord &record)
{
    counts.notes += int(record.notes.size());
    counts.mediaLinks += int(record.media.size());
    countCitations(counts, record.citations);
}

} // namespace

// A field added to GedcomCounts needs a line here as well, or it is lost from summed counts.
void GedcomCounts::add(const GedcomCounts &other)
{
    persons += other.persons;
    families += other.families;
    events += other.events;
    facts += other.facts;
    places += other.places;
    sources += other.sources;
    citations += other.citations;
    repositories += other.repositories;
    notes += other.notes;
    noteRecords += other.noteRecords;
    media += other.media;
    mediaLinks += other.mediaLinks;
    submitters += other.submitters;
    issues += other.issues;
}

// Adds to the counts without resetting them, so repeated calls accumulate over several persons.
void GedcomData::countPerson(GedcomCounts &counts, const GedcomPerson &person)
{
    ++counts.persons;
    countRecord(counts, person);
    for (const GedcomEvent &event : person.events) {
        ++counts.events;
        countEvent(counts, event);
    }
    for (const GedcomEvent &fact : person.facts) {
        ++counts.facts;
        countEvent(counts, fact);
    }
    // The primary name is kept apart from additionalNames, so its citations and notes are added
    // separately.
    countCitations(counts, person.name.citations);
    counts.notes += int(person.name.notes.size());
    for (const GedcomName &name : person.additionalNames) {
        countCitations(counts, name.citations);
        counts.notes += int(name.notes.size());
    }
    for (const GedcomFamilyLink &link : person.familiesAsChild)
        counts.notes += int(link.notes.size());
    for (const GedcomFamilyLink &link : person.familiesAsPartner)
        counts.notes += int(link.notes.size());
    countAssociates(counts, person.associates);
}

// The number of persons is not taken from the vector's size, because countPerson() adds one for
// each; setting it here too would double it.
GedcomCounts GedcomData::counts() const
{
    GedcomCounts counts;
    counts.families = int(families.size());
    counts.places = int(places.size());
    counts.sources = int(sources.size());
    counts.repositories = int(repositories.size());
    counts.noteRecords = int(notes.size());
    counts.media = int(media.size());
    counts.submitters = int(submitters.size());
    counts.issues = int(issues.size());
    for (const GedcomPerson &person : persons)
        countPerson(counts, person);
    // The families themselves were counted by size above; this adds only what they carry.
    for (const GedcomFamily &family : families) {
        countRecord(counts, family);
        for (const GedcomEvent &event : family.events) {
            ++counts.events;
            countEvent(counts, event);
        }
        countAssociates(counts, family.associates);
    }
    for (const GedcomSource &source : sources)
        countRecord(counts, source);
    for (const GedcomMedia &medium : media)
        countRecord(counts, medium);
    for (const GedcomRepository &repository : repositories)
        countRecord(counts, repository);
    for (const GedcomSubmitter &submitter : submitters)
        countRecord(counts, submitter);
    // A place is no GedcomRecord and has no media, so countRecord() does not fit and its notes and
    // citations are added here.
    for (const GedcomPlace &place : places) {
        counts.notes += int(place.notes.size());
        countCitations(counts, place.citations);
    }
    return counts;
}

// Repositories, submitters and places do not matter here: data holding nothing else still counts
// as empty.
bool GedcomData::isEmpty() const
{
    return persons.empty() && families.empty() && sources.empty() && notes.empty() && media.empty();
}
