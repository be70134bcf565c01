/*
 * Runs a fixed set of checks over persons and families and gathers the findings without repeats.
 * Date texts become ranges of Julian days, and the checks compare the ends of those ranges that
 * speak most against a finding. analyze() picks the checks and objects, parses the dates of the
 * analysed persons, then runs the checks in pieces, each worker with its own PlausibilityDates and
 * each object with its own result list. The parsed table must be complete before the checks start,
 * as the workers read it without locks. A last pass on the calling thread drops excluded and
 * repeated findings.
 */
#include "KinweaveCore/Plausibility/PlausibilityAnalyzer.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Dates/GenealogicalDate.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/NameFormatter.h"
#include "KinweaveCore/Support/Parallel.h"

#include "platform/Localization.h"

#include <QHash>

#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

constexpr char TextTable[] = "CorePlausibility";
constexpr double daysPerYear = 365.2425;

// The fraction of a day is cut off: 5 years give 1826 days (from 1826.2), 12 years 4382 and 60
// years 21914.
qint64 days(double years)
{
    return qint64(years * daysPerYear);
}

// The days a date may stand for, as Julian day numbers; invalid for no date or one we cannot place.
struct Span
{
    // Both ends belong to the span. While valid is false the numbers mean nothing and must not be
    // compared, which is why the checks test valid first or go through before().
    qint64 first = 0;
    qint64 last = 0;
    bool valid = false;
    QString text;
};

// Turns a date text into the widest range of days it allows. Empty text, phrases and impossible
// calendar dates give an invalid span, which the checks pass over without a finding.
Span spanOfDate(const QString &text)
{
    Span span;
    if (text.trimmed().isEmpty())
        return span;
    const GenealogicalDate date = DateParser::genealogicalDateFromString(text);
    if (!date.isValid() || date.isPhraseOnly() || !date.isCalendarValid())
        return span;
    span.first = date.firstJulianDay();
    span.last = date.lastJulianDay();
    // A quarter of the largest number stands for an open end. The checks subtract span ends from
    // each other, and even the distance between two opposite open ends is then half the largest
    // number, so it cannot overflow.
    constexpr qint64 open = std::numeric_limits<qint64>::max() / 4;
    switch (date.qualifier()) {
    case GenealogicalDate::Qualifier::About:
    case GenealogicalDate::Qualifier::Estimated:
    case GenealogicalDate::Qualifier::Calculated:
        // Both ends move by 1826 days, so "ABT 1856" starts on 1 January 1851.
        span.first -= days(5);
        span.last += days(5);
        break;
    case GenealogicalDate::Qualifier::Before:
    case GenealogicalDate::Qualifier::To:
        // Just the lower end opens; the upper end still counts, so a birth with "BEF" can take
        // part in a finding that rests on its latest day.
        span.first = -open;
        break;
    case GenealogicalDate::Qualifier::After:
    case GenealogicalDate::Qualifier::From:
        span.last = open;
        break;
    default:
        break;
    }
    // A range whose end lies before its start cannot be placed and counts as no date.
    span.valid = span.first <= span.last;
    // As the user reads it: runs of spaces in the typed text ("ABT    1293") shown as one.
    span.text = text.simplified();
    return span;
}

struct PersonSpans
{
    Span birth;
    Span death;
};

PersonSpans spansOfPerson(const Person *person)
{
    return {spanOfDate(person->birthDate()), spanOfDate(person->deathDate())};
}

} // namespace

// The birth and death spans of the persons an analysis reads. Those of the analysed persons are
// parsed up front (on several threads for a large analysis) and shared read-only; a relative outside
// the analysed objects is parsed once into this worker's own table. Each worker has its own.
class PlausibilityDates
{
public:
    // The two tables are borrowed, not owned: they must outlive this object and stay unchanged
    // while it is in use.
    PlausibilityDates(const std::unordered_map<const Person *, size_t> *index,
        const std::vector<PersonSpans> *analysed, int maximumPersonAge)
        : m_index(index)
        , m_analysed(analysed)
        , m_maximumPersonAge(maximumPersonAge)
    {
    }

    const Span &birthOf(const Person *person) { return spansOf(person).birth; }
    const Span &deathOf(const Person *person) { return spansOf(person).death; }
    // Read once per analysis: the settings are not read from other threads.
    int maximumPersonAge() const { return m_maximumPersonAge; }

private:
    const PersonSpans &spansOf(const Person *person)
    {
        // A missing person gets a shared pair of invalid spans, so callers need no null test
        // before asking for a date.
        static const PersonSpans none;
        if (!person)
            return none;
        // The index gives the person's position in the analysed table. Looking it up changes
        // nothing, so several workers may do so at once.
        const auto found = m_index->find(person);
        if (found != m_index->end())
            return (*m_analysed)[found->second];
        // Inserting needs no lock, because this table belongs to one worker.
        auto other = m_others.find(person);
        if (other == m_others.end())
            other = m_others.emplace(person, spansOfPerson(person)).first;
        return other->second;
    }

    const std::unordered_map<const Person *, size_t> *m_index;
    const std::vector<PersonSpans> *m_analysed;
    // Checks hold a reference to one person's span while asking for another's, and that second
    // call may insert here. std::unordered_map keeps references to its elements valid when it
    // grows; a container that moves its elements would leave the first reference dangling.
    std::unordered_map<const Person *, PersonSpans> m_others;
    int m_maximumPersonAge;
};

namespace {

// Certainly earlier: every day a may mean lies before every day b may mean.
bool before(const Span &a, const Span &b)
{
    // The comparison is strict, so spans that share even one day are not ordered. A death in 1850
    // is before a birth "ABT 1856", whose first day is 1 January 1851, but not before one "ABT
    // 1855", which reaches back into 1850. An invalid span is never before anything.
    return a.valid && b.valid && a.last < b.first;
}

QString nameOf(const Person *person)
{
    // A missing person and a blank name both get the localized placeholder, so no message is left
    // with a gap.
    const QString name = person ? person->fullName().trimmed() : QString();
    return name.isEmpty() ? L(TextTable, "_Plausibility_UnnamedPerson") : name;
}

QString text(const char *key)
{
    return L(TextTable, key);
}

constexpr double youngestParentAge = 12;
constexpr double oldestMotherAge = 60;
// A child may be born this long after the father died.
constexpr qint64 daysAfterFatherDeath = 300;

// Checks that pair a parent with a child of one family.
class ParentChildAnalyzer : public BaseSubPlausibilityAnalyzer
{
public:
    // Called for each parent of the family with each child, whichever of them is being analysed.
    // The family is passed so that a check for one parent alone can tell whether this parent is
    // the one it means.
    virtual void analyzeParentAndChild(Family *family, Person *parent, Person *child,
        PlausibilityDates &dates, QList<PlausibilityResult> &results) const = 0;
};

class DeathBeforeBirthPlausibilityAnalyzer final : public BaseSubPlausibilityAnalyzer
{
public:
    QString className() const override { return QStringLiteral("DeathBeforeBirthPlausibilityAnalyzer"); }
    QString displayName() const override { return text("_PlausibilityCheck_DeathBeforeBirth"); }
    void analyzePerson(
        Person *person, PlausibilityDates &dates, QList<PlausibilityResult> &results) const override
    {
        const Span &birth = dates.birthOf(person), &death = dates.deathOf(person);
        // Death and birth in the same year, given as bare years, overlap and raise nothing.
        if (before(death, birth))
            results.append(
                {LF(TextTable, "_Plausibility_DeathBeforeBirth", nameOf(person), death.text, birth.text),
                    {person}, className()});
    }
};

class EventBeforeBirthPlausibilityAnalyzer final : public BaseSubPlausibilityAnalyzer
{
public:
    QString className() const override { return QStringLiteral("EventBeforeBirthPlausibilityAnalyzer"); }
    QString displayName() const override { return text("_PlausibilityCheck_EventBeforeBirth"); }
    void analyzePerson(
        Person *person, PlausibilityDates &dates, QList<PlausibilityResult> &results) const override
    {
        const Span &birth = dates.birthOf(person);
        // Without a usable birth no event could be found too early, so the event dates need not be
        // parsed.
        if (!birth.valid)
            return;
        for (PersonEvent *event : person->events()) {
            const QString type = event->typeIdentifier();
            // A death before the birth is a check of its own.
            if (type == QLatin1String(ModelKeys::PersonEventBirthIdentifier)
                || type == QLatin1String(ModelKeys::PersonEventDeathIdentifier))
                continue;
            // Event dates are parsed on the spot, as PlausibilityDates keeps births and deaths
            // alone. An event without a usable date yields an invalid span and no finding.
            const Span when = spanOfDate(event->date());
            if (before(when, birth))
                results.append({LF(TextTable, "_Plausibility_EventBeforeBirth", event->objectDescription(),
                                    nameOf(person), when.text, birth.text),
                    {person}, className()});
        }
    }
};

class MaximumAgePlausibilityAnalyzer final : public BaseSubPlausibilityAnalyzer
{
public:
    QString className() const override { return QStringLiteral("MaximumAgePlausibilityAnalyzer"); }
    QString displayName() const override { return text("_PlausibilityCheck_MaximumAge"); }
    void analyzePerson(
        Person *person, PlausibilityDates &dates, QList<PlausibilityResult> &results) const override
    {
        const Span &birth = dates.birthOf(person), &death = dates.deathOf(person);
        if (!birth.valid || !death.valid)
            return;
        const int maximum = dates.maximumPersonAge();
        // Measures the shortest life the dates allow, from the last possible birth day to the
        // first possible death day. With a maximum of 110, a birth in 1800 and a death in 1910
        // give just over 109 years and pass; a death in 1920 gives just over 119 and is reported.
        if (death.first - birth.last > days(maximum))
            results.append(
                {LF(TextTable, "_Plausibility_MaximumAge", nameOf(person), maximum, birth.text, death.text),
                    {person}, className()});
    }
};

class ParentTooYoungPlausibilityAnalyzer final : public ParentChildAnalyzer
{
public:
    QString className() const override { return QStringLiteral("ParentTooYoungPlausibilityAnalyzer"); }
    QString displayName() const override { return text("_PlausibilityCheck_ParentTooYoung"); }
    void analyzeParentAndChild(Family *, Person *parent, Person *child, PlausibilityDates &dates,
        QList<PlausibilityResult> &results) const override
    {
        const Span &parentBirth = dates.birthOf(parent), &childBirth = dates.birthOf(child);
        if (!parentBirth.valid || !childBirth.valid)
            return;
        // Takes the greatest age the parent can have had, from the earliest parent birth to the
        // latest child birth. A parent born in 1880 with a child of 1890 was under 11 at most,
        // which is reported; a child of 1892 allows almost 13 and passes. An open end on either of
        // these sides makes the difference huge, so it passes too.
        if (childBirth.last - parentBirth.first >= days(youngestParentAge))
            return;
        // A parent born after the child is not young but misplaced: say so.
        const QString description = before(childBirth, parentBirth)
            ? LF(TextTable, "_Plausibility_ParentBornAfterChild", nameOf(parent), parentBirth.text,
                nameOf(child), childBirth.text)
            : LF(TextTable, "_Plausibility_ParentTooYoung", nameOf(child), childBirth.text, nameOf(parent),
                parentBirth.text, int(youngestParentAge));
        // The child comes first whether the pair was reached from the child, the parent or the
        // family. The findings then carry the same text and objects, which lets analyze()
        // recognise them as repeats.
        results.append({description, {child, parent}, className()});
    }
};

class MotherTooOldPlausibilityAnalyzer final : public ParentChildAnalyzer
{
public:
    QString className() const override { return QStringLiteral("MotherTooOldPlausibilityAnalyzer"); }
    QString displayName() const override { return text("_PlausibilityCheck_MotherTooOld"); }
    void analyzeParentAndChild(Family *family, Person *parent, Person *child, PlausibilityDates &dates,
        QList<PlausibilityResult> &results) const override
    {
        // The pairs include every parent of the family, so the others are turned away here.
        if (parent != family->woman())
            return;
        const Span &motherBirth = dates.birthOf(parent), &childBirth = dates.birthOf(child);
        // Uses the youngest age the mother can have had. A mother born in 1800 was at least just
        // over 59 for a child of 1860, which passes, and just over 61 for a child of 1862, which
        // is reported.
        if (motherBirth.valid && childBirth.valid
            && childBirth.first - motherBirth.last > days(oldestMotherAge))
            results.append({LF(TextTable, "_Plausibility_MotherTooOld", nameOf(child), childBirth.text,
                                nameOf(parent), motherBirth.text, int(oldestMotherAge)),
                {child, parent}, className()});
    }
};

class ChildBornAfterMotherDeathPlausibilityAnalyzer final : public ParentChildAnalyzer
{
public:
    QString className() const override
    {
        return QStringLiteral("ChildBornAfterMotherDeathPlausibilityAnalyzer");
    }
    QString displayName() const override { return text("_PlausibilityCheck_ChildBornAfterMotherDeath"); }
    void analyzeParentAndChild(Family *family, Person *parent, Person *child, PlausibilityDates &dates,
        QList<PlausibilityResult> &results) const override
    {
        if (parent != family->woman())
            return;
        const Span &death = dates.deathOf(parent), &birth = dates.birthOf(child);
        // A birth on the very day of the mother's death passes, since before() needs the death to
        // lie wholly earlier.
        if (before(death, birth))
            results.append({LF(TextTable, "_Plausibility_ChildBornAfterMotherDeath", nameOf(child),
                                birth.text, nameOf(parent), death.text),
                {child, parent}, className()});
    }
};

class ChildBornAfterFatherDeathPlausibilityAnalyzer final : public ParentChildAnalyzer
{
public:
    QString className() const override
    {
        return QStringLiteral("ChildBornAfterFatherDeathPlausibilityAnalyzer");
    }
    QString displayName() const override { return text("_PlausibilityCheck_ChildBornAfterFatherDeath"); }
    void analyzeParentAndChild(Family *family, Person *parent, Person *child, PlausibilityDates &dates,
        QList<PlausibilityResult> &results) const override
    {
        if (parent != family->man())
            return;
        const Span &death = dates.deathOf(parent), &birth = dates.birthOf(child);
        // Counts from the last possible death day to the first possible birth day. After a death
        // on 1 March 1900, a birth on 20 December is 294 days later and passes; one on 31 December
        // is 305 days later and is reported.
        if (death.valid && birth.valid && birth.first - death.last > daysAfterFatherDeath)
            results.append({LF(TextTable, "_Plausibility_ChildBornAfterFatherDeath", nameOf(child),
                                birth.text, nameOf(parent), death.text),
                {child, parent}, className()});
    }
};

class PartnerTooYoungPlausibilityAnalyzer final : public BaseSubPlausibilityAnalyzer
{
public:
    QString className() const override { return QStringLiteral("PartnerTooYoungPlausibilityAnalyzer"); }
    QString displayName() const override { return text("_PlausibilityCheck_PartnerTooYoung"); }
    void analyzeFamily(
        Family *family, PlausibilityDates &dates, QList<PlausibilityResult> &results) const override
    {
        // The type of the event is not looked at: every family event with a usable date is held
        // against every partner.
        for (FamilyEvent *event : family->events()) {
            const Span when = spanOfDate(event->date());
            if (!when.valid)
                continue;
            for (Person *partner : family->allParentsInFamily()) {
                const Span &birth = dates.birthOf(partner);
                // Compares the greatest age the partner can have had at the event. A birth in 1850
                // and an event in 1860 give less than 11 years and a finding. A partner born after
                // the event gives a negative number and is reported here as well.
                if (birth.valid && when.last - birth.first < days(youngestParentAge))
                    results.append({LF(TextTable, "_Plausibility_PartnerTooYoung", nameOf(partner),
                                        int(youngestParentAge), event->objectDescription(), when.text),
                        {partner, family}, className()});
            }
        }
    }
};

// Tells whether the object's own list excludes the check. The list is fetched once per object and
// kept in the caller's cache, as one person may appear in many findings. Objects that are not a
// BaseObject exclude nothing.
bool excludes(
    const ManagedObject *object, const QString &className, QHash<const ManagedObject *, QStringList> &cache)
{
    auto *record = dynamic_cast<const BaseObject *>(object);
    if (!record)
        return false;
    auto it = cache.find(object);
    if (it == cache.end())
        it = cache.insert(object, record->excludedPlausibilityAnalyzerClassNames());
    return it->contains(className);
}

// Covers the text, the check's name and the affected objects by address and in order. It serves to
// narrow the search for repeats; the decision is left to operator==, so two findings sharing a
// hash are not mistaken for one.
size_t hashOfResult(const PlausibilityResult &result)
{
    size_t hash =
        qHashMulti(0, result.localizedDescription(), result.responsibleSubPlausibilityAnalyzerClassName());
    for (const ManagedObject *object : result.affectedObjects())
        hash = qHashMulti(hash, object);
    return hash;
}

} // namespace

PlausibilityAnalyzer::PlausibilityAnalyzer(ManagedObjectContext *context)
    : m_context(context)
{
}

// The checks are built on the first call and live until the program ends, so the pointers handed
// out here stay valid. They hold no data of their own, which lets all workers share them. The
// order of the list also orders the findings of each object, so a new check's place in it matters.
const QList<const BaseSubPlausibilityAnalyzer *> &PlausibilityAnalyzer::allAnalyzerClasses()
{
    static const DeathBeforeBirthPlausibilityAnalyzer deathBeforeBirth {};
    static const EventBeforeBirthPlausibilityAnalyzer eventBeforeBirth {};
    static const MaximumAgePlausibilityAnalyzer maximumAge {};
    static const ParentTooYoungPlausibilityAnalyzer parentTooYoung {};
    static const MotherTooOldPlausibilityAnalyzer motherTooOld {};
    static const ChildBornAfterMotherDeathPlausibilityAnalyzer afterMotherDeath {};
    static const ChildBornAfterFatherDeathPlausibilityAnalyzer afterFatherDeath {};
    static const PartnerTooYoungPlausibilityAnalyzer partnerTooYoung {};
    static const QList<const BaseSubPlausibilityAnalyzer *> all = {&deathBeforeBirth, &eventBeforeBirth,
        &maximumAge, &parentTooYoung, &motherTooOld, &afterMotherDeath, &afterFatherDeath, &partnerTooYoung};
    return all;
}

// Returns null for a name no check has, for example one stored in a record for a check that no
// longer exists.
const BaseSubPlausibilityAnalyzer *PlausibilityAnalyzer::analyzerClassNamed(const QString &className)
{
    for (const BaseSubPlausibilityAnalyzer *analyzer : allAnalyzerClasses())
        if (analyzer->className() == className)
            return analyzer;
    return nullptr;
}

QList<PlausibilityResult> PlausibilityAnalyzer::analyze() const
{
    QList<const BaseSubPlausibilityAnalyzer *> checks;
    // Runs parallel to checks: names.at(k) belongs to checks.at(k), so the name is not built again
    // for every object.
    QStringList names;
    for (const BaseSubPlausibilityAnalyzer *analyzer : allAnalyzerClasses()) {
        const QString name = analyzer->className();
        if (m_enabledAnalyzerClassNames.isEmpty() || m_enabledAnalyzerClassNames.contains(name)) {
            checks << analyzer;
            names << name;
        }
    }
    std::vector<ManagedObject *> objects;
    objects.reserve(size_t(m_objectsToAnalyze.size()));
    // Drops null and dead objects and everything that is neither person nor family. The code below
    // relies on this when it treats whatever is not a person as a family. An object listed twice
    // stays in twice, and its second set of findings falls to the removal of repeats.
    for (ManagedObject *object : m_objectsToAnalyze)
        if (object && object->isAlive() && (dynamic_cast<Person *>(object) || dynamic_cast<Family *>(object)))
            objects.push_back(object);
    if (objects.empty() || checks.isEmpty())
        return {};

    // The checks only read the model, so a whole database is checked in pieces on several threads,
    // each object's findings kept apart; repeats are then removed on this thread in the order of the
    // objects and the checks.
    constexpr size_t piece = 512;
    // Rounds up: 512 objects make one piece, 513 make two.
    const int pieces = int((objects.size() + piece - 1) / piece);
    // The parser and the formatter must be prepared before the first worker uses them; a single
    // piece does without.
    if (pieces > 1) {
        DateParser::prepareForConcurrentUse();
        NameFormatter::prepareForConcurrentUse();
    }
    const auto forEachObject = [&](int p, const std::function<void(size_t)> &work) {
        // The last piece may be shorter: of 1000 objects, piece 1 covers positions 512 to 999.
        const size_t end = std::min(objects.size(), size_t(p + 1) * piece);
        for (size_t i = size_t(p) * piece; i < end; ++i)
            work(i);
    };
    std::unordered_map<const Person *, size_t> index;
    index.reserve(objects.size());
    // A person listed twice keeps the first position; both slots receive the same dates, so either
    // would do.
    for (size_t i = 0; i < objects.size(); ++i)
        if (auto *person = dynamic_cast<const Person *>(objects[i]))
            index.emplace(person, i);
    // Sized up front so that each worker writes its own slots and the vector never moves. The
    // slots of families stay invalid and are not looked up, because the index holds persons alone.
    std::vector<PersonSpans> analysed(objects.size());
    Parallel::forEach(pieces, [&](int p) {
        forEachObject(p, [&](size_t i) {
            if (auto *person = dynamic_cast<const Person *>(objects[i]))
                analysed[i] = spansOfPerson(person);
        });
    });

    const int workers = Parallel::workerCount(pieces);
    // There is at least one table, even should the worker count be zero. The copies share the
    // pointers to index and analysed, which are locals of this call, and start with no other
    // persons. The highest age is read here, before the workers start.
    std::vector<PlausibilityDates> dates(
        size_t(std::max(1, workers)), PlausibilityDates(&index, &analysed, Person::maximumPersonAge()));
    // Findings are filed by the object's position, so the order of the result does not depend on
    // which worker finishes first.
    std::vector<QList<PlausibilityResult>> found(objects.size());
    Parallel::forEachPiece(pieces, workers, [&](int p, int worker) {
        forEachObject(p, [&](size_t i) {
            ManagedObject *object = objects[i];
            auto *person = dynamic_cast<Person *>(object);
            auto *family = dynamic_cast<Family *>(object);
            auto *record = dynamic_cast<const BaseObject *>(object);
            // Skips the checks this object itself excludes before any work is done. The exclusions
            // of the other persons in a finding are not known yet and are applied in the last
            // pass.
            const QStringList excluded =
                record ? record->excludedPlausibilityAnalyzerClassNames() : QStringList();
            PlausibilityDates &known = dates[size_t(worker)];
            QList<PlausibilityResult> &results = found[i];
            for (qsizetype k = 0; k < checks.size(); ++k) {
                if (excluded.contains(names.at(k)))
                    continue;
                const BaseSubPlausibilityAnalyzer *analyzer = checks.at(k);
                // Null for a check that does not compare parents with children. For one that does,
                // analyzePerson and analyzeFamily are the empty defaults, so calling them does no
                // harm.
                const auto *pairs = dynamic_cast<const ParentChildAnalyzer *>(analyzer);
                if (person) {
                    analyzer->analyzePerson(person, known, results);
                    if (pairs) {
                        // The person as a child of its parents, and as a parent of its children.
                        for (Family *f : person->familiesWithPersonAsChild())
                            for (Person *parent : f->allParentsInFamily())
                                pairs->analyzeParentAndChild(f, parent, person, known, results);
                        for (Family *f : person->familiesWithPersonAsParent())
                            for (Person *child : f->allChildsInFamily())
                                pairs->analyzeParentAndChild(f, person, child, known, results);
                    }
                } else {
                    analyzer->analyzeFamily(family, known, results);
                    // When a family, a parent and a child are all analysed, the same pair is
                    // checked from each of the three. That is needed because any one of them may
                    // be analysed alone; the extra findings are removed below.
                    if (pairs)
                        for (Person *parent : family->allParentsInFamily())
                            for (Person *child : family->allChildsInFamily())
                                pairs->analyzeParentAndChild(family, parent, child, known, results);
                }
            }
        });
    });

    QList<PlausibilityResult> results;
    QMultiHash<size_t, qsizetype> indexByHash;
    QHash<const ManagedObject *, QStringList> excluded;
    for (const QList<PlausibilityResult> &ofObject : found) {
        for (const PlausibilityResult &result : ofObject) {
            const QString name = result.responsibleSubPlausibilityAnalyzerClassName();
            bool ignored = false;
            // One affected object that excludes the check is enough to drop the finding. If a
            // child excludes it, a finding reached through the parent goes as well.
            for (const ManagedObject *affected : result.affectedObjects())
                ignored = ignored || excludes(affected, name, excluded);
            if (ignored)
                continue;
            // Repeats are found through a hash: a whole database gives tens of thousands of
            // findings, too many to compare each with all before it.
            const size_t hash = hashOfResult(result);
            bool repeated = false;
            // QMultiHash keeps entries with equal keys next to each other, so the loop ends at the
            // first other key. Each value is a position in results.
            for (auto it = indexByHash.constFind(hash); it != indexByHash.cend() && it.key() == hash; ++it)
                repeated = repeated || results.at(it.value()) == result;
            if (!repeated) {
                // Must come before the append: the size at this moment is the position the finding
                // is about to take.
                indexByHash.insert(hash, results.size());
                results.append(result);
            }
        }
    }
    return results;
}
