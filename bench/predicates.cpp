// Filtering and sorting 100,000 objects in memory with predicates and sort descriptors.
// Usage: predicates [part of a figure's name]. Each figure is the median of several runs, or the
// fastest run with KW_BENCH_BEST set (steadier on a busy machine). Lines starting with "#" explain.
#include "KinweaveCore/Model/Predicates/Predicate.h"
#include "KinweaveCore/Model/SortDescriptor.h"
#include "platform/KeyValueCoding.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Plays two parts in the path assignedPlace.place: an event answers the first key with its place,
// and that place, another Event, answers the second with its name. Other keys give an invalid
// value.
class Event : public KeyValueCoding
{
public:
    QVariant valueForKey(const QString &key) const override
    {
        if (key == QLatin1String("assignedPlace"))
            return kvcVariant(place);
        if (key == QLatin1String("place"))
            return placeName;
        return QVariant();
    }
    // Borrowed: it points into the places of main, which are neither moved nor resized while
    // events refer to them.
    const Event *place = nullptr; // a place is an event without place here: it only answers "place"
    QString placeName;
};

// A plain object with two names and nothing else: one cache line each.
class Name : public KeyValueCoding
{
public:
    QVariant valueForKey(const QString &key) const override
    {
        if (key == QLatin1String("lastName"))
            return lastName;
        if (key == QLatin1String("firstName"))
            return firstName;
        return QVariant();
    }
    QString firstName, lastName;
};

// Keys are compared in the order written, so a later one costs more before it is answered: the
// birth date comes after three failed comparisons. Figures on different keys therefore do not
// start from quite the same floor.
class Person : public KeyValueCoding
{
public:
    QVariant valueForKey(const QString &key) const override
    {
        if (key == QLatin1String("lastName"))
            return lastName;
        if (key == QLatin1String("firstName"))
            return firstName;
        if (key == QLatin1String("cached_fullName"))
            return fullName;
        if (key == QLatin1String("cached_birthDateAsDate"))
            return birth;
        if (key == QLatin1String("events"))
            return events;
        return QVariant();
    }
    QString firstName, lastName, fullName;
    // Stays invalid for persons without a birth date, about one in ten.
    QVariant birth;
    QVariant events;
};

// Runs work the given number of times, at least once, and returns milliseconds. With 21 runs the
// sorted index is 10, which leaves ten faster and ten slower runs; with 5 it is 2. For an even
// number it is the upper of the two middle ones.
double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    if (qEnvironmentVariableIsSet("KW_BENCH_BEST"))
        return times.front();
    return times[times.size() / 2];
}

QString g_only; // runs only the figures whose name contains it (first argument)

bool wanted(const char *name)
{
    return g_only.isEmpty() || QString::fromLatin1(name).contains(g_only);
}

void print(const char *name, double value, const char *unit)
{
    std::printf("%s %.3f %s\n", name, value, unit);
    // Each figure appears as soon as it is known, even when the output goes to a pipe or a file,
    // where it would otherwise be held back.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        g_only = QString::fromLocal8Bit(argv[1]);
    const int count = 100000;
    // The fixed seed gives the same names, dates and places in each run, so that figures can be
    // compared.
    QRandomGenerator random(1);
    // The order matters: the first 23 syllables are plain ASCII and the last three carry
    // diacritics. The number 23 below must change with the list.
    const QStringList syllables {"an", "ber", "chri", "da", "el", "fen", "gus", "hof", "ing", "jo", "kel",
        "lin", "mar", "ner", "ol", "pe", "ros", "sch", "ter", "ul", "von", "wag", "zim", "mül", "ång", "łu"};
    // Needs at least one part, since the first letter is made a capital without asking whether
    // there is one. "mar" and "ner" become "Marner".
    auto name = [&](int parts, bool ascii) {
        QString s;
        for (int i = 0; i < parts; ++i)
            s += syllables[random.bounded(ascii ? 23 : int(syllables.size()))];
        s[0] = s[0].toUpper();
        return s;
    };

    // Sized once and never resized, here and for events and people, because pointers to the
    // elements are handed out below.
    std::deque<Event> places(200);
    for (Event &p : places)
        p.placeName = name(2, false);
    std::deque<Event> events(size_t(count) * 2);
    std::deque<Person> people(count);
    QList<Person *> list;
    // Names are made first and then copied into the objects, so that each object's strings lie
    // together in memory as they would after loading a database.
    QStringList firstNames, lastNames;
    for (int i = 0; i < count; ++i) {
        // True for 85 of the 100 possible numbers. The others draw from all 26 syllables and may
        // still come out plain, so fewer than 15 in 100 names carry diacritics.
        const bool ascii = random.bounded(100) >= 15; // some names carry diacritics
        firstNames.append(name(1 + random.bounded(2), ascii));
        lastNames.append(name(2 + random.bounded(2), ascii));
    }
    for (int i = 0; i < count; ++i) {
        Person &p = people[size_t(i)];
        // Built from the characters and their count, the string gets memory of its own. A plain
        // assignment would share the one in the list, and the order in memory would be lost.
        p.firstName = QString(firstNames[i].constData(), firstNames[i].size());
        p.lastName = QString(lastNames[i].constData(), lastNames[i].size());
        p.fullName = p.firstName + QLatin1Char(' ') + p.lastName;
        // 0 comes up once in ten and leaves the date out. The others spread over 100,000 days from
        // 1700, which ends in 1973.
        if (random.bounded(10))
            p.birth = QDate(1700, 1, 1).addDays(random.bounded(100000));
        QVariantList own;
        for (int e = 0; e < 2; ++e) {
            // Person i owns the events 2i and 2i + 1, so person 7 has 14 and 15. No event is
            // shared, while the 200 places are.
            Event &ev = events[size_t(i) * 2 + size_t(e)];
            ev.place = &places[size_t(random.bounded(200))];
            own.append(kvcVariant(&ev));
        }
        p.events = own;
        list.append(&p);
    }
    firstNames.clear();
    lastNames.clear();

    auto filter = [&](const char *figure, const QString &format, const QVariantList &args) {
        if (!wanted(figure))
            return;
        // Parsed once and outside the timed work, so the figure is evaluation alone.
        const Predicate predicate = Predicate::predicateWithFormat(format, args);
        int hits = 0;
        const double ms = medianMs(21, [&] {
            int n = 0;
            for (const Person *p : list)
                n += predicate.evaluateWithObject(p);
            hits = n;
        });
        print(figure, ms, "ms");
        // The same over 10,000 objects that stay in the cache: the predicate's own cost per object.
        const QList<Person *> warm = list.mid(0, 10000);
        // Ten rounds over 10,000 objects make 100,000 evaluations, hence the divisor in the line
        // printed below.
        const double warmMs = medianMs(21, [&] {
            int n = 0;
            for (int r = 0; r < 10; ++r) {
                for (const Person *p : warm)
                    n += predicate.evaluateWithObject(p);
            }
            // Adds 0 whatever n is, so hits keeps the count from the pass over the whole list.
            hits += n & 0;
        });
        // Milliseconds times 1e6 are nanoseconds: 5 ms for 100,000 objects print as 50 ns each.
        std::printf("# %s: %d of %d match, %.1f ns per object, %.1f ns per object in cache\n", figure, hits,
            count, ms * 1e6 / count, warmMs * 1e6 / 100000);
    };

    if (wanted("kvc_100k_valueForKey")) {
        // The floor under every filter: reading the key once per object.
        const QString key = QStringLiteral("lastName");
        qsizetype total = 0;
        const double ms = medianMs(21, [&] {
            // The type ids are summed only to give each value read a use. One bit of the sum is
            // printed at the end.
            for (const Person *p : list)
                total += p->valueForKey(key).typeId();
        });
        print("kvc_100k_valueForKey", ms, "ms");
        const QList<Person *> warm = list.mid(0, 10000);
        const double warmMs = medianMs(21, [&] {
            for (int r = 0; r < 10; ++r) {
                for (const Person *p : warm)
                    total += p->valueForKey(key).typeId();
            }
        });
        std::printf("# kvc_100k_valueForKey: %.1f ns per object, %.1f ns per object in cache (%lld)\n",
            ms * 1e6 / count, warmMs * 1e6 / 100000, qlonglong(total & 1));
    }
    if (wanted("filter_100k_plain_ascii")) {
        std::deque<Name> names(count);
        QList<const Name *> plain;
        for (int i = 0; i < count; ++i) {
            // These draws advance the shared generator, so the 1,000 persons picked further down
            // differ when this block is left out.
            names[size_t(i)].firstName = name(1 + random.bounded(2), true);
            names[size_t(i)].lastName = name(2 + random.bounded(2), true);
            plain.append(&names[size_t(i)]);
        }
        const QString key = QStringLiteral("lastName");
        qsizetype total = 0;
        // Reading the key without a predicate. Taking this from the time below leaves the cost of
        // the comparison itself.
        const double floorMs = medianMs(21, [&] {
            for (const Name *n : plain)
                total += n->valueForKey(key).typeId();
        });
        // Only "mar" starts with these letters, so about one name in 23 matches, some 4,350 of
        // 100,000.
        const Predicate predicate = Predicate::predicateWithFormat("lastName BEGINSWITH[cd] %@", {"MA"});
        int hits = 0;
        const double ms = medianMs(21, [&] {
            int h = 0;
            for (const Name *n : plain)
                h += predicate.evaluateWithObject(n);
            hits = h;
        });
        print("filter_100k_plain_ascii_lastName_beginswith_cd", ms, "ms");
        std::printf(
            "# filter_100k_plain_ascii_lastName_beginswith_cd: %d match, %.1f ns per object, reading the key "
            "alone %.1f ns (%lld)\n",
            hits, ms * 1e6 / count, floorMs * 1e6 / count, qlonglong(total & 1));
    }
    // No syllable starts with a plain "mu", so the matches come from "mül" and depend on ignoring
    // the diacritic.
    filter("filter_100k_lastName_beginswith_cd", "lastName BEGINSWITH[cd] %@", {"mu"});
    // Without [cd] case counts, hence the capital that name() gives each name.
    filter("filter_100k_lastName_beginswith", "lastName BEGINSWITH %@", {"Mu"});
    // The syllables cannot form "anna", as a double n is followed by "er" at best. Nothing
    // matches, and each full name is searched to its end.
    filter("filter_100k_fullName_contains_cd", "cached_fullName CONTAINS[cd] %@", {"ANNA"});
    // 1850 begins 54,786 days after 1700, so about 45 percent of the persons with a date match.
    filter("filter_100k_birthdate_ge", "cached_birthDateAsDate >= %@", {QDate(1850, 1, 1)});
    QVariantList leftOut;
    // The same person may be drawn twice, so the list holds at most 1,000 different ones.
    for (int i = 0; i < 1000; ++i)
        leftOut.append(kvcVariant(list[random.bounded(count)]));
    // Wrapped in a QVariant, the list fills the single placeholder as one argument instead of
    // being taken for the arguments themselves.
    filter("filter_100k_not_self_in_1000", "!(self IN %@)", {QVariant(leftOut)});
    // The subquery matters only for persons whose name lacks "zim". It then follows two steps,
    // event to place to name, for up to two events.
    filter("filter_100k_name_or_event_place_subquery",
        "cached_fullName CONTAINS[cd] %@ OR (SUBQUERY(events, $e, $e.assignedPlace.place CONTAINS[cd] "
        "%@).@count > 0)",
        {"zim", "zim"});

    if (wanted("parse_search_predicate")) {
        QElapsedTimer parseTimer;
        parseTimer.start();
        for (int i = 0; i < 1000; ++i)
            Predicate::predicateWithFormat(
                "cached_fullName CONTAINS[cd] %@ OR (ANY notes.text CONTAINS[cd] %@)", {"a", "b"});
        // Nanoseconds for 1,000 parses, divided by 1,000 for one parse and again for microseconds:
        // 5,000,000 print as 5. This is an average, not a median.
        print("parse_search_predicate", double(parseTimer.nsecsElapsed()) / 1000.0 / 1000.0, "us");
    }

    auto sort = [&](const char *figure, const QList<SortDescriptor> &descriptors) {
        if (!wanted(figure))
            return;
        const double ms = medianMs(5, [&] {
            // Copied in each run so that each sort starts from the same unsorted order. The cost
            // of copying is part of the figure.
            QList<Person *> copy = list;
            SortDescriptor::sortObjects(copy, descriptors);
        });
        print(figure, ms, "ms");
    };
    const auto localized = SortDescriptor::Comparison::LocalizedCompare;
    sort("sort_100k_lastName_firstName_localized",
        {SortDescriptor("lastName", true, localized), SortDescriptor("firstName", true, localized)});
    // The same keys with the default comparison, to show what the localized one costs.
    sort("sort_100k_lastName_firstName_compare", {SortDescriptor("lastName"), SortDescriptor("firstName")});
    // About a tenth of the values are invalid, so their place in the order is part of the work.
    sort("sort_100k_birthdate", {SortDescriptor("cached_birthDateAsDate")});
    return 0;
}
