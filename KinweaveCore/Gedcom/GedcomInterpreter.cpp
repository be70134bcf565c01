/*
 * Turns the record tree of a read document into GedcomData, in one pass or with several workers on
 * ranges of about equal line counts. Workers write persons and families straight into stretches of
 * the final vectors; what else they make stays in their own data until merge() joins it in range
 * order. Place numbers are local to a worker and are mapped to the joined list there. The order of
 * steps matters: the header first, then the records, the indexes, the link repairs and the primary
 * photos, and the issues last.
 */
#include "KinweaveCore/Gedcom/GedcomInterpreter.h"
#include "KinweaveCore/Gedcom/GedcomInterpretation.h"
#include "KinweaveCore/Gedcom/GedcomTags.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Support/Parallel.h"

namespace Tag = GedcomTags;

// Both limits are plain statics shared by every interpretation and not guarded, so change them
// only while none is running.
int GedcomInterpretation::s_parallelThreshold = 2000;
int GedcomInterpretation::s_recordsPerWorker = 1000;

GedcomInterpretation::GedcomInterpretation(const GedcomDocument &document)
    : m_document(&document)
    , m_gedcom7(document.isGedcom7())
{
}

GedcomInterpretation::GedcomInterpretation(GedcomRecordStream &stream)
    : m_stream(&stream)
    , m_gedcom7(stream.document().isGedcom7())
{
}

// One worker's part of `main`. It keeps a pointer to main, which must outlive it. The suffix is
// empty for the first range, then "~1", "~2" and so on.
GedcomInterpretation::GedcomInterpretation(const GedcomInterpretation &main, const QString &idSuffix)
    : m_document(main.m_document)
    , m_stream(main.m_stream)
    , m_gedcom7(main.m_gedcom7)
    , m_main(&main)
    , m_idSuffix(idSuffix)
{
    // Copied as it stands now, so the header has to be interpreted before the parts are made.
    m_placeForm = main.m_placeForm;
    m_seenHeader = true;
}

// Moves m_data out at the end, so an interpretation can be run only once.
GedcomData GedcomInterpretation::run()
{
    indexRecords();
    const std::vector<GedcomNode> &records = m_document->records;
    const int workers = workerCount();
    // More than one worker implies at least two records, so front() exists. A file that does not
    // start with a usable header goes through in one pass.
    if (workers > 1 && records.front().tagKey == Tag::HEAD && !isSkipped(records.front())) {
        // The header first: its place form applies to every record after it.
        interpretRecord(records.front());
        interpretInParallel(1, workers);
    } else {
        interpretRange(0, records.size());
    }
    // The persons' links go aside for the repairs and come back repaired.
    m_personLinks.reserve(m_data.persons.size());
    // Entry i of m_personLinks belongs to person i: the lists are moved back by position below, so
    // no person may be added, removed or reordered in between.
    for (GedcomPerson &person : m_data.persons) {
        PersonLinks links;
        links.xref = person.xref;
        links.gender = person.gender;
        links.asChild = std::move(person.familiesAsChild);
        links.asPartner = std::move(person.familiesAsPartner);
        for (const GedcomEvent &event : person.events) {
            // The repairs do not see the events, so the families named by adoptions are noted
            // here. A link to such a family without a pedigree and with relation type 0 then gets
            // type 1.
            if (event.tag == Tag::ADOP.name() && !event.details().familyXref.isEmpty())
                links.adoptions.append(event.details().familyXref);
        }
        m_personLinks.push_back(std::move(links));
    }
    repairFamilyLinks();
    for (size_t i = 0; i < m_data.persons.size(); ++i) {
        m_data.persons[i].familiesAsChild = std::move(m_personLinks[i].asChild);
        m_data.persons[i].familiesAsPartner = std::move(m_personLinks[i].asPartner);
    }
    m_personLinks = {};
    markPrimaryMedia();
    // Comes last because the repairs add issues too.
    collectIssues(m_document->issues);
    return std::move(m_data);
}

// The range is half-open, so an empty one (begin == end) does nothing.
void GedcomInterpretation::interpretRange(size_t begin, size_t end)
{
    const std::vector<GedcomNode> &records = m_document->records;
    for (size_t i = begin; i < end; ++i) {
        if (!isSkipped(records[i]))
            interpretRecord(records[i]);
    }
}

int GedcomInterpretation::workerCount() const
{
    const size_t records = m_document->records.size();
    // The test for two records also holds when the threshold is set to 0 or 1. With the defaults,
    // 1999 records stay in one range and 2000 are left to Parallel to divide.
    if (records < 2 || records < size_t(s_parallelThreshold))
        return 1;
    return Parallel::workerCount(qint64(records), s_recordsPerWorker);
}

void GedcomInterpretation::interpretInParallel(size_t first, int workers)
{
    const std::vector<GedcomNode> &records = m_document->records;
    // Ranges of about equal numbers of lines.
    const int firstLine = records[first].line;
    const int lines = std::max(1, m_document->lineCount - firstLine);
    std::vector<size_t> bounds {first};
    for (int k = 1; k < workers; ++k) {
        const int line = firstLine + int(qint64(lines) * k / workers);
        // The search starts at the previous bound, so bounds never go back. One very long record
        // can make two bounds equal, which leaves an empty range.
        const auto it = std::lower_bound(records.begin() + ptrdiff_t(bounds.back()), records.end(), line,
            [](const GedcomNode &record, int l) { return record.line < l; });
        bounds.push_back(size_t(it - records.begin()));
    }
    bounds.push_back(records.size());
    // Every person and family record makes one entry: each worker fills its own stretch of the
    // final vectors, so the large records are never moved.
    std::vector<std::unique_ptr<GedcomInterpretation>> parts;
    size_t persons = 0;
    size_t families = 0;
    // Counts where each part's stretch begins: if the first range holds 300 persons, the second
    // part starts at slot 300. The skip test must stay the same as in interpretRange(), or the
    // stretches no longer fit what the workers make.
    for (int k = 0; k < workers; ++k) {
        auto part = std::unique_ptr<GedcomInterpretation>(
            new GedcomInterpretation(*this, k == 0 ? QString() : QStringLiteral("~%1").arg(k)));
        part->m_firstPerson = persons;
        part->m_firstFamily = families;
        for (size_t i = bounds[size_t(k)]; i < bounds[size_t(k) + 1]; ++i) {
            if (isSkipped(records[i]))
                continue;
            persons += records[i].tagKey == Tag::INDI;
            families += records[i].tagKey == Tag::FAM;
        }
        parts.push_back(std::move(part));
    }
    // Sized before the slot pointers are taken. Growing either vector while parts still use their
    // slots would leave those pointers dangling.
    m_data.persons.resize(persons);
    m_data.families.resize(families);
    for (const auto &part : parts) {
        part->m_personSlots = m_data.persons.data() + part->m_firstPerson;
        part->m_familySlots = m_data.families.data() + part->m_firstFamily;
    }
    // The workers read dates: the parser is prepared here, on the calling thread, before they start.
    DateParser::prepareForConcurrentUse();
    Parallel::forEachPiece(workers, workers, [&parts, &bounds](int k, int) {
        parts[size_t(k)]->interpretRange(bounds[size_t(k)], bounds[size_t(k) + 1]);
    });
    const auto reserve = [&parts](auto &to, auto member) {
        size_t total = to.size();
        for (const auto &part : parts)
            total += (part->m_data.*member).size();
        to.reserve(total);
    };
    reserve(m_data.sources, &GedcomData::sources);
    reserve(m_data.notes, &GedcomData::notes);
    reserve(m_data.media, &GedcomData::media);
    // Merged one after another in range order, which keeps the appended lists in file order.
    for (const auto &part : parts)
        merge(*part);
    rebuildIndexes();
}

// Moves the contents out of `part`, which must not be merged twice or used for its data
// afterwards.
void GedcomInterpretation::merge(GedcomInterpretation &part)
{
    GedcomData &d = part.m_data;
    // Entry i is the joined number of the part's place i. If the joined list holds 5 places and
    // the part brings a known one, number 2, and then a new one, the map becomes {2, 5}.
    std::vector<int> placeMap(d.places.size());
    for (size_t i = 0; i < d.places.size(); ++i) {
        const QString &key = part.m_placeKeys[i];
        const size_t hash = part.m_placeHashes[i];
        int index = m_placeByText.find(key, hash, m_placeKeys);
        if (index < 0) {
            // Places, keys and hashes grow together, so one index fits all three.
            index = int(m_data.places.size());
            m_placeByText.insert(hash, index);
            m_placeKeys.push_back(key);
            m_placeHashes.push_back(hash);
            m_data.places.push_back(std::move(d.places[i]));
            if (part.m_main)
                splitPlace(m_data.places.back(), part.m_placeForms[i]);
        } else {
            // The place met before is read only where the worker's mention brings more than a use:
            // at a million persons its parts are rarely in the cache.
            GedcomPlace &place = m_data.places[size_t(index)];
            const GedcomPlace &more = d.places[i];
            place.useCount += more.useCount;
            // A coordinate already there wins; a later one only fills a gap.
            if (more.hasCoordinate() && !place.hasCoordinate()) {
                place.latitude = more.latitude;
                place.longitude = more.longitude;
            }
            if (!more.notes.isEmpty())
                addPlaceNotes(place, more.notes);
            if (!more.citations.isEmpty())
                place.citations.append(more.citations);
        }
        placeMap[i] = index;
    }
    if (part.m_placeMentionsFound) {
        // The part noted where its place numbers are stored, so they are rewritten in place
        // without walking the events.
        for (int *mention : part.m_ownPlaceMentions)
            *mention = placeMap[size_t(*mention)];
        // These numbers already refer to the joined list, so they bypass placeMap and are only
        // counted. The resize first gives places added since a count of 0.
        if (!part.m_knownPlaceUses.empty()) {
            m_joinedPlaceUses.resize(m_data.places.size());
            for (const int known : part.m_knownPlaceUses)
                ++m_joinedPlaceUses[size_t(known)];
        }
    } else {
        const auto remap = [&placeMap](QList<GedcomEvent> &events) {
            for (GedcomEvent &event : events) {
                // A negative index means no place and must stay as it is. The number is
                // overwritten, so each event may be remapped only once.
                if (event.placeIndex >= 0)
                    event.placeIndex = placeMap[size_t(event.placeIndex)];
            }
        };
        for (GedcomPerson &person : part.personsMade()) {
            remap(person.events);
            remap(person.facts);
        }
        for (GedcomFamily &family : part.familiesMade())
            remap(family.events);
    }
    const auto append = [](auto &to, auto &from) {
        std::move(from.begin(), from.end(), std::back_inserter(to));
        from.clear();
    };
    append(m_data.sources, d.sources);
    append(m_data.repositories, d.repositories);
    append(m_data.notes, d.notes);
    append(m_data.media, d.media);
    append(m_data.submitters, d.submitters);
    m_issues.append(part.m_issues);
    for (auto it = part.m_primaryPhotos.cbegin(); it != part.m_primaryPhotos.cend(); ++it)
        m_primaryPhotos.insert(it.key(), it.value());
}

// merge() leaves the indexes alone, so they are made anew from the finished vectors. The four
// tasks run without a lock: each container must be filled by one task only.
void GedcomInterpretation::rebuildIndexes()
{
    const auto index = [](QHash<QString, int> &to, const auto &records) {
        to.clear();
        to.reserve(qsizetype(records.size()));
        // When two records share an identifier the later one stays in the index, as insert
        // replaces the value.
        for (size_t i = 0; i < records.size(); ++i)
            to.insert(records[i].xref, int(i));
    };
    Parallel::forEach(4, [&](int task) {
        if (task == 0) {
            index(m_data.personIndex, m_data.persons);
        } else if (task == 1) {
            index(m_data.familyIndex, m_data.families);
            index(m_data.sourceIndex, m_data.sources);
            index(m_data.repositoryIndex, m_data.repositories);
            index(m_data.noteIndex, m_data.notes);
            index(m_data.mediaIndex, m_data.media);
        } else if (task == 2) {
            indexByXref(m_personByXref, m_data.persons);
        } else {
            indexByXref(m_familyByXref, m_data.families);
        }
    });
}

// A worker with slots has its persons in the main vector, and only the first m_personsMade of its
// stretch count; otherwise they are in its own m_data.
std::span<GedcomPerson> GedcomInterpretation::personsMade()
{
    if (m_personSlots)
        return std::span<GedcomPerson>(m_personSlots, m_personsMade);
    return std::span<GedcomPerson>(m_data.persons);
}

std::span<GedcomFamily> GedcomInterpretation::familiesMade()
{
    if (m_familySlots)
        return std::span<GedcomFamily>(m_familySlots, m_familiesMade);
    return std::span<GedcomFamily>(m_data.families);
}

void GedcomInterpretation::collectIssues(const GedcomIssueList &readingIssues)
{
    GedcomIssueList all = readingIssues;
    all.append(m_issues);
    std::stable_sort(
        all.begin(), all.end(), [](const GedcomIssue &a, const GedcomIssue &b) { return a.line < b.line; });
    m_data.issues = std::move(all);
}

void GedcomInterpreter::setParallelism(int minimumRecords, int recordsPerWorker)
{
    GedcomInterpretation::s_parallelThreshold = minimumRecords;
    GedcomInterpretation::s_recordsPerWorker = recordsPerWorker;
}

GedcomData GedcomInterpreter::interpret(const GedcomDocument &document)
{
    // A document that could not be read gives empty data with its reading issues; no record is
    // interpreted.
    if (!document.isOk()) {
        GedcomData data;
        data.issues = document.issues;
        return data;
    }
    return GedcomInterpretation(document).run();
}
