/*
 * Rates from 0 to 1 how well two person records agree and finds the best matches for a person in a
 * context. The constructors reduce persons to folded names, date ranges and relatives' given
 * names, and file them in blocks by surname sound and given initial. candidatesFor reduces the
 * wanted person in the same way and scores it against its own block, so a match from another block
 * can come only from a shared unique identifier. Contradicting gender, dates or names and close
 * kinship give 0; otherwise a weighted sum decides. Features are a snapshot: a later edit of a
 * candidate does not reach an existing scorer.
 */
#include "KinweaveCore/Merge/PersonMatchScorer.h"

#include "KinweaveCore/Dates/GenealogicalDateParser.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/StringFolding.h"

#include <QSet>

#include <algorithm>

namespace {
constexpr StringFolding::Options folding =
    StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive;
// Leap days are left out: thirty years are 10,950 days, about a week short, which is small against
// the tolerances built from it.
constexpr qint64 daysPerYear = 365;

QString folded(const QString &text)
{
    return StringFolding::fold(text.trimmed(), folding);
}

// The days a date text may mean, widened for the vague ones; none for an empty or unreadable text.
struct DayRange
{
    // With last below first an untouched range counts as unknown, so the early returns of rangeOf
    // need no flag.
    qint64 first = 0;
    qint64 last = -1;
    bool fullDate = false;
    int year = 0;
    bool isKnown() const { return last >= first; }
};

DayRange rangeOf(const GenealogicalDateParser &parser, const QString &text)
{
    DayRange range;
    if (text.trimmed().isEmpty())
        return range;
    const GenealogicalDate date = parser.parse(text);
    // Unreadable dates become unknown, not contradictions, so a badly typed date cannot rule out a
    // match.
    if (!date.isValid() || date.isPhraseOnly() || !date.isCalendarValid())
        return range;
    using Q = GenealogicalDate::Qualifier;
    range.first = date.firstJulianDay();
    range.last = date.lastJulianDay();
    range.year = date.first().year;
    switch (date.qualifier()) {
    case Q::About:
    case Q::Calculated:
    case Q::Estimated:
        // Widened by 730 days at each end, so an estimate for 1850 reaches roughly from the start
        // of 1848 to the end of 1852.
        range.first -= 2 * daysPerYear;
        range.last += 2 * daysPerYear;
        break;
    case Q::Before:
        // Just the open side grows; the stated date stays the limit on the other.
        range.first -= 30 * daysPerYear;
        break;
    case Q::After:
        range.last += 30 * daysPerYear;
        break;
    default:
        // Stays false for the qualifiers widened above, so an approximate date cannot score as the
        // same day even if it names one.
        range.fullDate = date.isFullDate() && !date.hasSecond();
        break;
    }
    return range;
}

// How well two dates agree: 1 the same day, 0.8 the same year, 0.6 overlapping, 0.5 unknown, 0.3
// near (within two years); below 0 they contradict.
double dateAgreement(const DayRange &a, const DayRange &b)
{
    // A missing date neither supports nor rules out a match.
    if (!a.isKnown() || !b.isKnown())
        return 0.5;
    if (a.fullDate && b.fullDate && a.first == b.first)
        return 1;
    const bool overlap = a.first <= b.last && b.first <= a.last;
    // A year alone and a full date within it land here. Year 0 means that no year is known and
    // must not count as an equal one.
    if (overlap && a.year == b.year && a.year != 0)
        return 0.8;
    if (overlap)
        return 0.6;
    // Measured between the nearest ends. From 31 December 1850 to 1 January 1852 are 366 days,
    // which gives 0.3; to 1 January 1853 are 732, above the 730 allowed, which gives −1.
    const qint64 gap = a.first > b.last ? a.first - b.last : b.first - a.last;
    return gap <= 2 * daysPerYear ? 0.3 : -1;
}

QStringList givenNames(const QString &firstName)
{
    return folded(firstName).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The tests run from the strongest agreement to the weakest and the first that holds decides, so
// their order is part of the result.
double givenNameAgreement(const QStringList &a, const QStringList &b)
{
    if (a.isEmpty() || b.isEmpty())
        return 0.4;
    if (a == b)
        return 1;
    if (a.first() == b.first())
        return 0.8;
    // Catches a person recorded under a middle name: "john william" and "william henry" share one
    // and get 0.7.
    for (const QString &name : a) {
        if (b.contains(name))
            return 0.7;
    }
    if (PersonMatchScorer::soundKey(a.first()) == PersonMatchScorer::soundKey(b.first()))
        return 0.6;
    // Covers initials and short forms: "j" and "john" have the sound keys j000 and j500, but one
    // begins the other.
    if (a.first().startsWith(b.first()) || b.first().startsWith(a.first()))
        return 0.5;
    return 0;
}

// The share of one list of relatives' names found in the other; 0.5 when either side has none.
double relativesAgreement(const QStringList &a, const QStringList &b)
{
    if (a.isEmpty() || b.isEmpty())
        return 0.5;
    int found = 0;
    for (const QString &name : a) {
        if (b.contains(name))
            ++found;
    }
    // Dividing by the longer list makes surplus names count against the match: one name found,
    // with two on one side and one on the other, gives 0.5.
    return double(found) / double(std::max(a.size(), b.size()));
}

QStringList firstGivenNamesOf(const QList<Person *> &persons)
{
    QStringList names;
    for (const Person *person : persons) {
        const QStringList given = givenNames(person->firstName());
        // Persons without a given name are left out; if that empties the list, relativesAgreement
        // treats it as unknown.
        if (!given.isEmpty())
            names.append(given.first());
    }
    return names;
}
} // namespace

// What a comparison needs from one person, prepared once so that dates are not parsed and names
// not folded again for each pair.
struct PersonMatchScorer::Features
{
    const Person *person = nullptr;
    QString lastName;
    QString lastNameSound;
    QStringList given;
    // The value 2 takes no part in the gender check of score.
    int gender = 2;
    DayRange birth;
    DayRange death;
    QString birthPlace;
    QStringList parents;
    QStringList partners;
};

PersonMatchScorer::PersonMatchScorer(ManagedObjectContext *candidates)
    : m_context(candidates)
{
    // Without a context there are no blocks, but two given persons can still be scored.
    if (!m_context)
        return;
    const QList<Person *> persons = m_context->allPersonsInContext();
    m_features.reserve(size_t(persons.size()));
    for (const Person *person : persons)
        add(person);
}

// Holds just the named blocks. For a person whose block was not named, candidatesFor can find
// nothing but a record with the same unique identifier.
PersonMatchScorer::PersonMatchScorer(ManagedObjectContext *candidates, const QSet<QString> &blocks)
    : m_context(candidates)
{
    if (!m_context)
        return;
    QHash<QString, QString> sounds;
    for (const Person *person : m_context->allPersonsInContext()) {
        if (blocks.contains(blockKeyOf(person, &sounds)))
            add(person);
    }
}

void PersonMatchScorer::add(const Person *person)
{
    // Each entry is allocated on its own, so the plain pointers kept in the blocks stay valid when
    // m_features grows.
    m_features.push_back(std::make_unique<Features>(featuresOf(person)));
    m_blocks[blockKey(*m_features.back())].push_back(m_features.back().get());
}

// Defined here because destroying the owned Features needs the complete type.
PersonMatchScorer::~PersonMatchScorer() = default;

// Gives the first letter and up to three digits, so "Robert" and "Rupert" both become r163. A name
// without a letter from a to z gives an empty key.
QString PersonMatchScorer::soundKey(const QString &name)
{
    // Letters of one group sound alike; vowels and h, w, y separate and do not count.
    static const char codes[] = "01230120022455012623010202";
    const QString text = folded(name);
    QString key;
    char previous = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < u'a' || u > u'z')
            continue;
        const char code = codes[u - u'a'];
        // The first letter is kept as itself, but its group is remembered: in "Pfister" the f
        // belongs to the group of p and is skipped, which gives p236.
        if (key.isEmpty()) {
            key.append(QChar(u));
            previous = code;
            continue;
        }
        if (code != '0' && code != previous)
            key.append(QLatin1Char(code));
        // h and w do not separate two letters of one group.
        if (u != u'h' && u != u'w')
            previous = code;
        if (key.size() == 4)
            break;
    }
    // Short names are padded to the full length: "Lee" becomes l000.
    if (!key.isEmpty())
        key = key.leftJustified(4, QLatin1Char('0'));
    return key;
}

PersonMatchScorer::Features PersonMatchScorer::featuresOf(const Person *person)
{
    static const GenealogicalDateParser parser;
    Features f;
    f.person = person;
    f.lastName = folded(person->lastName());
    f.lastNameSound = soundKey(person->lastName());
    f.given = givenNames(person->firstName());
    f.gender = person->gender();
    f.birth = rangeOf(parser, person->birthDate());
    f.death = rangeOf(parser, person->deathDate());
    f.birthPlace = folded(person->birthPlace());
    f.parents = firstGivenNamesOf(person->allParents());
    f.partners = firstGivenNamesOf(person->allPartners());
    return f;
}

// Gives the key of blockKey without building all features. Both have to agree for every person, or
// persons would be filed or counted under a key that candidatesFor does not look up. Rupert as
// surname and Anna as given name make "r163|a".
QString PersonMatchScorer::blockKeyOf(const Person *person, QHash<QString, QString> *soundCache)
{
    const QString lastName = person->lastName();
    QString sound;
    if (soundCache) {
        auto known = soundCache->constFind(lastName);
        sound = known != soundCache->cend() ? *known : *soundCache->insert(lastName, soundKey(lastName));
    } else {
        sound = soundKey(lastName);
    }
    // The given name's initial, folded as givenNames folds the whole name.
    const QString first = person->firstName().trimmed();
    // Cut to one character again, because folding may turn one character into several.
    return sound + QLatin1Char('|') + (first.isEmpty() ? QString() : folded(first.left(1)).left(1));
}

qsizetype PersonMatchScorer::blockSize(const QString &blockKey) const
{
    const auto block = m_blocks.constFind(blockKey);
    return block == m_blocks.cend() ? 0 : qsizetype(block->size());
}

QString PersonMatchScorer::blockKey(const Features &features)
{
    const QString given = features.given.isEmpty() ? QString() : features.given.first().left(1);
    return features.lastNameSound + QLatin1Char('|') + given;
}

double PersonMatchScorer::score(const Features &a, const Features &b) const
{
    if (a.gender != 2 && b.gender != 2 && a.gender != b.gender)
        return 0;
    const double birth = dateAgreement(a.birth, b.birth);
    const double death = dateAgreement(a.death, b.death);
    // A contradiction ends the comparison here; the negative value must not reach the sum, where
    // good names could outweigh it.
    if (birth < 0 || death < 0)
        return 0;
    // Born after the other died, or died before the other was born.
    if ((a.birth.isKnown() && b.death.isKnown() && a.birth.first > b.death.last)
        || (b.birth.isKnown() && a.death.isKnown() && b.birth.first > a.death.last))
        return 0;
    // Stays 0 when both surnames are present but neither spelling nor sound agrees, which rejects
    // the pair below.
    double surname = 0;
    if (a.lastName == b.lastName)
        surname = 1;
    else if (!a.lastNameSound.isEmpty() && a.lastNameSound == b.lastNameSound)
        surname = 0.7;
    else if (a.lastName.isEmpty() || b.lastName.isEmpty())
        surname = 0.3;
    const double given = givenNameAgreement(a.given, b.given);
    // Names that disagree reject the pair however well dates and relatives fit.
    if (surname == 0 || given == 0)
        return 0;
    // Different birthplaces lower the score but do not reject, since one place may be written in
    // several ways.
    double place = 0.5;
    if (!a.birthPlace.isEmpty() && !b.birthPlace.isEmpty())
        place = a.birthPlace == b.birthPlace ? 1 : 0.2;
    const double relatives =
        (relativesAgreement(a.parents, b.parents) + relativesAgreement(a.partners, b.partners)) / 2;
    // The weights add up to 1. Equal names with nothing else known give 0.3 + 0.25 + 0.1 + 0.05 +
    // 0.025 + 0.05 = 0.775.
    return 0.3 * surname + 0.25 * given + 0.2 * birth + 0.1 * death + 0.05 * place + 0.1 * relatives;
}

// Follows the direct lines only, so siblings and cousins are not in the list. An ancestor reached
// by two paths appears twice, which does no harm where the callers just test for membership. The
// fixed depth also ends the walk if parent links form a circle.
QList<const Person *> PersonMatchScorer::relativesOf(const Person *person) const
{
    // Four generations up and down: the father and son, or grandfather and grandson, of one name.
    constexpr int generations = 4;
    QList<const Person *> relatives;
    QList<const Person *> up {person};
    QList<const Person *> down {person};
    for (int generation = 0; generation < generations; ++generation) {
        QList<const Person *> nextUp, nextDown;
        for (const Person *p : std::as_const(up)) {
            for (Person *parent : p->allParents())
                nextUp.append(parent);
        }
        for (const Person *p : std::as_const(down)) {
            for (Person *child : p->allChildren())
                nextDown.append(child);
        }
        // Both lists have to be added before they are moved from below.
        relatives += nextUp;
        relatives += nextDown;
        up = std::move(nextUp);
        down = std::move(nextDown);
    }
    return relatives;
}

double PersonMatchScorer::score(const Person *person, const Person *candidate) const
{
    if (!person || !candidate || person == candidate)
        return 0;
    for (const Person *relative : relativesOf(person)) {
        // A relative from another context is a different object from its record here, so it is
        // compared through m_counterpart; without that function such kinship is not noticed.
        const Person *counterpart = relative->managedObjectContext() == candidate->managedObjectContext()
            ? relative
            : (m_counterpart ? m_counterpart(relative) : nullptr);
        if (counterpart == candidate)
            return 0;
    }
    // Checked after kinship, so a relative stays at 0, and before the features, so a shared
    // identifier gives 1 even if names or dates were changed.
    if (!person->uniqueUuid().isNull() && person->uniqueUuid() == candidate->uniqueUuid())
        return 1;
    return score(featuresOf(person), featuresOf(candidate));
}

QList<PersonMatchCandidate> PersonMatchScorer::candidatesFor(const Person *person, double minimumScore) const
{
    QList<PersonMatchCandidate> result;
    if (!person)
        return result;
    const Features wanted = featuresOf(person);
    QSet<const Person *> excluded {person};
    for (const Person *relative : relativesOf(person)) {
        if (relative->managedObjectContext() == m_context)
            excluded.insert(relative);
        else if (m_counterpart) {
            if (const Person *counterpart = m_counterpart(relative))
                excluded.insert(counterpart);
        }
    }
    // The same record brought again from elsewhere.
    const Person *same = nullptr;
    // Limited to a person from another context, because within the same one the lookup would lead
    // back to the person itself.
    if (m_context && person->managedObjectContext() != m_context && !person->uniqueUuid().isNull()) {
        same = dynamic_cast<const Person *>(m_context->objectForUniqueID(person->uniqueUuid()));
        // Needs no common block, so the record is found even if its name has been changed.
        if (same && !excluded.contains(same))
            result.append({const_cast<Person *>(same), 1});
    }
    const auto block = m_blocks.constFind(blockKey(wanted));
    // Returns the result gathered so far, which may hold the match by identifier.
    if (block == m_blocks.cend())
        return result;
    for (const Features *features : *block) {
        // Listed above with score 1 already; scoring it again would list it twice.
        if (features->person == same)
            continue;
        if (excluded.contains(features->person))
            continue;
        const double s = score(wanted, *features);
        // The second test keeps rejected pairs out even when the caller passes a minimum of 0.
        if (s >= minimumScore && s > 0)
            result.append({const_cast<Person *>(features->person), s});
    }
    // The stable sort keeps equal scores in the order they were added, so a match by identifier
    // stays ahead of others that reach 1.
    std::stable_sort(result.begin(), result.end(),
        [](const PersonMatchCandidate &a, const PersonMatchCandidate &b) { return a.score > b.score; });
    return result;
}
