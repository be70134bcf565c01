#include "KinweaveCore/Gedcom/GedcomInterpretation.h"
#include "KinweaveCore/Gedcom/GedcomTags.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Support/Parallel.h"
#include "KinweaveCore/Support/SystemMemory.h"

#include <QScopeGuard>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Tag = GedcomTags;

// A file read record by record: the note records first (links to them read their lines), then
// every other record but persons and families, then persons and families in chunks of records,
// each read on a worker and joined in file order, the persons handed out as each chunk is
// joined. The chunks ahead are read while the ones before are handed out, so the file's lines and
// persons exist a few chunks at a time.

bool GedcomInterpreter::canInterpretStream(const GedcomRecordStream &stream)
{
    const auto &records = stream.records();
    return stream.document().isOk() && !records.empty() && records.front().tagKey == Tag::HEAD;
}

GedcomData GedcomInterpreter::interpretStream(GedcomRecordStream &stream, GedcomStreamReceiver &receiver)
{
    if (!canInterpretStream(stream)) {
        GedcomData data;
        data.issues = stream.document().issues;
        return data;
    }
    return GedcomInterpretation(stream).runStream(receiver);
}

void GedcomInterpretation::indexStream()
{
    const auto &records = m_stream->records();
    m_recordNodes.reserve(records.size());
    int persons = 0;
    int families = 0;
    // Each identifier's slot lies anywhere in the table: asked for a few records ahead.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < records.size(); ++i) {
        if (i + kAhead < records.size() && !records[i + kAhead].xref.isEmpty())
            m_recordNodes.prefetchSlot(records[i + kAhead].xref);
        const GedcomRecordStream::Record &record = records[i];
        const bool person = record.tagKey == Tag::INDI;
        const bool family = record.tagKey == Tag::FAM;
        if (record.xref.isEmpty()) {
            persons += person;
            families += family;
            continue;
        }
        RecordRef ref {record.tagKey, &record.tag, nullptr};
        ref.rank = person ? persons : family ? families : -1;
        ref.xref = &record.xref;
        // The duplicates are reported when their lines are read.
        if (m_recordNodes.emplace(QStringView(record.xref), ref).second) {
            persons += person;
            families += family;
        } else {
            m_skippedRecords.insert(record.line);
        }
    }
}

void GedcomInterpretation::checkMadeAsRanked(size_t from, size_t to)
{
    // The ranks count the records the list of records shows; the persons and families are made of
    // the lines built for them. A chunk whose lines gave other records than the list shows (none is
    // known) would put every later person off its rank: then the repairs look links up by identifier.
    const auto &records = m_stream->records();
    const auto &skipped = m_main->m_skippedRecords;
    size_t person = 0;
    size_t family = 0;
    const std::span<GedcomPerson> persons = personsMade();
    const std::span<GedcomFamily> families = familiesMade();
    for (size_t i = from; i < to && m_madeAsRanked; ++i) {
        const GedcomRecordStream::Record &record = records[i];
        if ((record.tagKey != Tag::INDI && record.tagKey != Tag::FAM) || skipped.contains(record.line))
            continue;
        if (record.tagKey == Tag::INDI)
            m_madeAsRanked = person < persons.size() && persons[person++].line == record.line;
        else
            m_madeAsRanked = family < families.size() && families[family++].line == record.line;
    }
    m_madeAsRanked = m_madeAsRanked && person == persons.size() && family == families.size();
}

void GedcomInterpretation::interpretBuilt(
    GedcomLines &lines, std::span<const GedcomRecordStream::Record> listed)
{
    // The records the links of the next records name are asked for while this one is read: the
    // slots of the links of the record after next, then, a record later, the entries they name.
    // Each record's links are found and hashed once for both.
    const GedcomXrefMap<RecordRef> &targets = recordNodes();
    const auto hashLinks = [](const GedcomNode &record, std::vector<quint64> &hashes) {
        hashes.clear();
        for (const GedcomNode &child : record.children) {
            if (child.isPointer())
                hashes.push_back(GedcomXrefMap<RecordRef>::hashOf(child.pointer));
            for (const GedcomNode &sub : child.children) {
                if (sub.isPointer())
                    hashes.push_back(GedcomXrefMap<RecordRef>::hashOf(sub.pointer));
            }
        }
    };
    const std::vector<GedcomNode> &records = lines.records;
    std::vector<quint64> nextLinks; // of record i + 1
    std::vector<quint64> laterLinks; // of record i + 2
    if (records.size() > 1)
        hashLinks(records[1], nextLinks);
    for (size_t i = 0; i < records.size(); ++i) {
        laterLinks.clear();
        if (i + 2 < records.size()) {
            hashLinks(records[i + 2], laterLinks);
            for (const quint64 hash : laterLinks)
                targets.prefetchSlot(hash);
        }
        for (const quint64 hash : nextLinks)
            targets.prefetchEntry(hash);
        nextLinks.swap(laterLinks);
        const GedcomNode &record = records[i];
        // Built in the list's order: the list's entry is this record's where their lines agree.
        m_listedXref = i < listed.size() && listed[i].line == record.line ? &listed[i].xref : nullptr;
        if (isSkipped(record))
            report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::DuplicateXref, record, nullptr,
                {record.xref.toString(), record.tagString()});
        else
            interpretRecord(record);
    }
    m_listedXref = nullptr;
    lines = {};
}

void GedcomInterpretation::interpretChunks(size_t begin, size_t end, const std::function<bool(size_t)> &take,
    const std::function<bool(GedcomInterpretation &)> &done, int mostReaders)
{
    // Chunks of about the same number of records taken, from the first to the last taken. The
    // first ones are small, so that `done` has work soon; then they grow to the full size.
    std::vector<std::pair<size_t, size_t>> chunks;
    // Small chunks keep little of the file in memory at once.
    constexpr size_t kRecordsPerChunk = 256;
    constexpr size_t kFirstChunk = 16;
    const size_t perChunk = size_t(std::clamp(s_recordsPerWorker, 1, int(kRecordsPerChunk)));
    size_t chunkSize = std::min(kFirstChunk, perChunk);
    size_t inChunk = 0;
    for (size_t i = begin; i < end; ++i) {
        if (!take(i))
            continue;
        if (chunks.empty() || inChunk == chunkSize) {
            if (!chunks.empty())
                chunkSize = std::min(chunkSize * 2, perChunk);
            chunks.emplace_back(i, i + 1);
            inChunk = 0;
        }
        ++inChunk;
        chunks.back().second = i + 1;
    }
    if (chunks.empty())
        return;
    // The first chunk of a pass continues this interpretation's own identifiers; the others make
    // theirs apart with a suffix.
    const auto &records = m_stream->records();
    const int firstNumber = m_chunksRead;
    m_chunksRead += int(chunks.size());
    // The places known so far, for the readers; published again as the joining adds more.
    std::shared_ptr<const KnownPlaces> knownPlaces = publishedPlaces(nullptr);
    const auto read = [&](size_t c, std::shared_ptr<const KnownPlaces> known) {
        auto worker = std::unique_ptr<GedcomInterpretation>(new GedcomInterpretation(
            *this, c == 0 ? QString() : QStringLiteral("~%1").arg(firstNumber + int(c))));
        if (c == 0)
            worker->takeCountersOf(*this);
        worker->m_knownPlaces = std::move(known);
        const auto [from, to] = chunks[c];
        // Sized once: a person is large, and a growing vector would move every one made so far.
        size_t persons = 0, families = 0;
        for (size_t i = from; i < to; ++i) {
            persons += records[i].tagKey == Tag::INDI;
            families += records[i].tagKey == Tag::FAM;
        }
        worker->m_data.persons.reserve(persons);
        worker->m_data.families.reserve(families);
        for (size_t i = from; i < to;) {
            if (!take(i)) {
                ++i;
                continue;
            }
            size_t j = i + 1;
            while (j < to && take(j))
                ++j;
            GedcomLines built;
            m_stream->build(i, j, built);
            worker->interpretBuilt(built, std::span(records).subspan(i, j - i));
            i = j;
        }
        if (m_linksByReaders)
            worker->checkMadeAsRanked(from, to);
        worker->findPlaceMentions();
        // Read: the chunk no longer keeps the places published for it alive.
        worker->m_knownPlaces.reset();
        // The links the repairs work on and the persons' counts, taken where the persons were
        // made: the joining thread only moves them.
        if (m_linksByReaders) {
            worker->m_personLinks.reserve(worker->m_data.persons.size());
            for (const GedcomPerson &person : worker->m_data.persons) {
                worker->m_personLinks.push_back(linksOf(person));
                GedcomData::countPerson(worker->m_data.handedOutPersonCounts, person);
            }
        }
        return worker;
    };
    const auto hand = [&](GedcomInterpretation &worker) {
        if (worker.m_suffixFree)
            takeCountersOf(worker);
        return done(worker);
    };
    const int readers = std::min({mostReaders, Parallel::maximumWorkers() - 1, int(chunks.size()) - 1});
    if (readers < 1) {
        for (size_t c = 0; c < chunks.size(); ++c) {
            if (!hand(*read(c, knownPlaces)))
                return;
            knownPlaces = publishedPlaces(knownPlaces);
        }
        return;
    }
    // Readers beside this thread take the chunks after the first in order, at most `window` ahead
    // of the one this thread hands out, so that only a few chunks of lines and persons exist at once.
    const size_t window = 2 * size_t(readers);
    std::vector<std::unique_ptr<GedcomInterpretation>> results(chunks.size());
    std::mutex mutex;
    std::condition_variable readerWake;
    std::condition_variable chunkRead;
    size_t next = 1; // the first is read here, while the readers start
    size_t handed = 0;
    bool stopping = false;
    // Chunks handed out are freed by the readers as they take their next chunk, not by the
    // thread that hands them out, which every chunk waits on.
    std::vector<std::unique_ptr<GedcomInterpretation>> handedOut;
    // Where no thread could be started the readers run on this thread, before anything is handed.
    const std::thread::id handingThread = std::this_thread::get_id();
    const auto readChunks = [&](int, int) {
        const bool alone = std::this_thread::get_id() == handingThread;
        int freed = 0;
        std::unique_lock lock(mutex);
        for (;;) {
            readerWake.wait(
                lock, [&] { return stopping || alone || next >= chunks.size() || next < handed + window; });
            if (stopping || next >= chunks.size())
                return;
            const size_t c = next++;
            std::vector<std::unique_ptr<GedcomInterpretation>> freeing = std::move(handedOut);
            handedOut.clear();
            std::shared_ptr<const KnownPlaces> known = knownPlaces;
            lock.unlock();
            // Freed here into this thread's cache, where the chunk it reads next takes the
            // memory again. Every few chunks the cache goes back to the shared heap, where the
            // writing thread's objects take it: handed back after every chunk, it had to be
            // fetched again for the next; never handed back, the writing thread takes new memory
            // in its place.
            if (!freeing.empty()) {
                freeing.clear();
                if (++freed % 4 == 0)
                    SystemMemory::releaseThreadCache();
            }
            std::unique_ptr<GedcomInterpretation> worker = read(c, std::move(known));
            lock.lock();
            results[c] = std::move(worker);
            chunkRead.notify_all();
        }
    };
    Parallel::BackgroundTask reading([&] { Parallel::forEachPiece(readers, readers, readChunks); });
    bool going = hand(*read(0, knownPlaces));
    // Only this thread changes the places and what is published of them.
    std::shared_ptr<const KnownPlaces> joinedPlaces = publishedPlaces(knownPlaces);
    {
        const std::lock_guard lock(mutex);
        knownPlaces = joinedPlaces;
    }
    for (size_t c = 1; c < chunks.size() && going; ++c) {
        std::unique_ptr<GedcomInterpretation> worker;
        {
            std::unique_lock lock(mutex);
            chunkRead.wait(lock, [&] { return results[c] != nullptr; });
            worker = std::move(results[c]);
            handed = c + 1;
        }
        readerWake.notify_all();
        going = hand(*worker);
        joinedPlaces = publishedPlaces(joinedPlaces);
        const std::lock_guard lock(mutex);
        handedOut.push_back(std::move(worker));
        knownPlaces = joinedPlaces;
    }
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    readerWake.notify_all();
    reading.wait();
}

std::shared_ptr<const GedcomInterpretation::KnownPlaces> GedcomInterpretation::publishedPlaces(
    const std::shared_ptr<const KnownPlaces> &last) const
{
    // Made again once the places grew by a quarter: a few times in all, however many there are.
    const size_t count = m_data.places.size();
    const size_t published = last ? last->size() : 0;
    if (count == published || (last && 4 * (count - published) < count))
        return last;
    auto known = std::make_shared<KnownPlaces>(count);
    for (size_t i = 0; i < count; ++i)
        known->insert(m_placeHashes[i], m_placeKeys[i], int(i));
    return known;
}

void GedcomInterpretation::findPlaceMentions()
{
    const auto find = [this](QList<GedcomEvent> &events) {
        for (GedcomEvent &event : events) {
            if (event.placeIndex >= 0)
                m_ownPlaceMentions.push_back(&event.placeIndex);
            else if (event.placeIndex < -1)
                event.placeIndex = -2 - event.placeIndex;
        }
    };
    for (GedcomPerson &person : m_data.persons) {
        find(person.events);
        find(person.facts);
    }
    for (GedcomFamily &family : m_data.families)
        find(family.events);
    m_placeMentionsFound = true;
}

void GedcomInterpretation::indexNewRecords()
{
    const auto index = [](QHash<QString, int> &to, const auto &records, size_t &indexed) {
        for (; indexed < records.size(); ++indexed)
            to.insert(records[indexed].xref, int(indexed));
    };
    index(m_data.sourceIndex, m_data.sources, m_indexed[0]);
    index(m_data.repositoryIndex, m_data.repositories, m_indexed[1]);
    index(m_data.noteIndex, m_data.notes, m_indexed[2]);
    index(m_data.mediaIndex, m_data.media, m_indexed[3]);
}

void GedcomInterpretation::takeCountersOf(const GedcomInterpretation &other)
{
    m_generatedIds = other.m_generatedIds;
    m_inlineSources = other.m_inlineSources;
    m_inlineMedia = other.m_inlineMedia;
    m_inlineRepositories = other.m_inlineRepositories;
    m_suffixFree = true;
}

GedcomData GedcomInterpretation::runStream(GedcomStreamReceiver &receiver)
{
    const auto &records = m_stream->records();
    indexStream();
    DateParser::prepareForConcurrentUse();

    // The note records first, kept for the links to them.
    const auto isNoteRecord = [&](size_t i) {
        return Tag::isNote(records[i].tagKey) && !m_skippedRecords.contains(records[i].line);
    };
    {
        std::vector<std::pair<size_t, size_t>> runs;
        for (size_t i = 0; i < records.size();) {
            if (!isNoteRecord(i)) {
                ++i;
                continue;
            }
            size_t j = i + 1;
            while (j < records.size() && isNoteRecord(j))
                ++j;
            runs.emplace_back(i, j);
            i = j;
        }
        m_noteRecords.resize(runs.size());
        Parallel::forEach(int(runs.size()), [&](int r) {
            m_stream->build(runs[size_t(r)].first, runs[size_t(r)].second, m_noteRecords[size_t(r)]);
        });
        for (const GedcomLines &run : m_noteRecords) {
            for (const GedcomNode &note : run.records) {
                if (const auto it = m_recordNodes.find(note.xref); it != m_recordNodes.end())
                    it->second.node = &note;
            }
        }
    }

    // The header, then everything but persons and families; the notes are interpreted here, in
    // file order, from their kept lines.
    GedcomLines header;
    m_stream->build(0, 1, header);
    interpretBuilt(header);
    const auto isPersonOrFamily = [&](size_t i) {
        return records[i].tagKey == Tag::INDI || records[i].tagKey == Tag::FAM;
    };
    const auto isOther = [&](size_t i) {
        return !isPersonOrFamily(i) && !isNoteRecord(i);
    };
    interpretChunks(1, records.size(), isOther, [this](GedcomInterpretation &part) {
        merge(part);
        return true;
    });
    for (const GedcomLines &run : m_noteRecords) {
        for (const GedcomNode &note : run.records)
            interpretRecord(note);
    }
    indexNewRecords();
    receiver.recordsRead(m_data);
    // The citations read from here on name their source records by place as well.
    for (size_t i = 0; i < m_data.sources.size(); ++i) {
        const GedcomSource &source = m_data.sources[i];
        if (source.isInline)
            continue;
        if (const auto it = m_recordNodes.find(source.xref);
            it != m_recordNodes.end() && it->second.tagKey == Tag::SOUR)
            it->second.sourceIndex = int(i);
    }

    // Persons and families in file order; the persons go to the receiver chunk by chunk.
    size_t personCount = 0;
    size_t familyCount = 0;
    for (const GedcomRecordStream::Record &record : records) {
        personCount += record.tagKey == Tag::INDI;
        familyCount += record.tagKey == Tag::FAM;
    }
    m_personLinks.reserve(personCount);
    m_data.families.reserve(familyCount);
    // The persons' index is made beside the reading, a chunk's persons once they joined, so that
    // little of it is left for the end. The links stay where they are: room for all was made.
    const PersonLinks *const links = m_personLinks.data();
    m_data.personIndex.reserve(qsizetype(personCount));
    const auto indexPersons = [this, links](size_t &from, size_t to) {
        for (; from < to; ++from)
            m_data.personIndex.insert(links[from].xref, int(from));
    };
    std::mutex indexMutex;
    std::condition_variable indexWake;
    size_t personsJoined = 0;
    bool allJoined = false;
    size_t personsIndexed = 0; // the indexing thread's until it ends
    const std::thread::id joiningThread = std::this_thread::get_id();
    Parallel::BackgroundTask indexingPersons([&] {
        // Where no thread could be started, this thread makes the index once the persons are read.
        if (std::this_thread::get_id() == joiningThread)
            return;
        std::unique_lock lock(indexMutex);
        for (;;) {
            indexWake.wait(lock, [&] { return allJoined || personsJoined > personsIndexed; });
            const size_t upTo = personsJoined;
            const bool last = allJoined;
            lock.unlock();
            indexPersons(personsIndexed, upTo);
            lock.lock();
            if (last && personsIndexed == personsJoined)
                return;
        }
    });
    const auto tellJoined = [&](bool all) {
        {
            const std::lock_guard lock(indexMutex);
            personsJoined = m_personLinks.size();
            allJoined = allJoined || all;
        }
        indexWake.notify_one();
    };
    // Told even where the reading ends early, before the indexing thread is waited for.
    const auto endIndexing = qScopeGuard([&] { tellJoined(true); });
    size_t personsHandedOut = 0;
    m_linksByReaders = true;
    m_ranked = true;
    const auto joinPersons = [&](GedcomInterpretation &part) {
        m_ranked = m_ranked && part.m_madeAsRanked;
        merge(part);
        std::vector<GedcomPerson> &persons = part.m_data.persons;
        for (auto it = part.m_primaryPhotos.cbegin(); it != part.m_primaryPhotos.cend(); ++it) {
            for (GedcomPerson &person : persons) {
                if (person.xref == it.key()) {
                    if (markPrimaryMedium(person, it.value()))
                        ++part.m_data.handedOutPersonCounts.mediaLinks;
                    break;
                }
            }
        }
        std::move(part.m_personLinks.begin(), part.m_personLinks.end(), std::back_inserter(m_personLinks));
        part.m_personLinks.clear();
        tellJoined(false);
        std::move(
            part.m_data.families.begin(), part.m_data.families.end(), std::back_inserter(m_data.families));
        part.m_data.families.clear();
        indexNewRecords();
        m_data.handedOutPersonCounts = part.m_data.handedOutPersonCounts;
        const size_t first = personsHandedOut;
        personsHandedOut += persons.size();
        return receiver.personsRead(m_data, persons, first);
    };
    // A reader takes one and a half to two times as long for a chunk as the joining does: three
    // keep ahead of it. More would only wait for the joining, and the same work spread over more
    // threads costs more processor time.
    constexpr int kPersonReaders = 3;
    interpretChunks(1, records.size(), isPersonOrFamily, joinPersons, kPersonReaders);

    m_linksByReaders = false;
    m_data.handedOutPersonCounts = GedcomCounts();
    // Nothing links to the note records any more.
    for (auto &[xref, record] : m_recordNodes)
        record.node = nullptr;
    m_noteRecords = {};
    const GedcomDocument document = m_stream->finish();
    // Nothing reads the indexes of persons and families before the stream ends: the families' is
    // made beside the repairs, which change neither list's length nor identifiers.
    tellJoined(true);
    Parallel::BackgroundTask indexingFamilies([this] {
        m_data.familyIndex.clear();
        m_data.familyIndex.reserve(qsizetype(m_data.families.size()));
        for (size_t i = 0; i < m_data.families.size(); ++i)
            m_data.familyIndex.insert(m_data.families[i].xref, int(i));
    });
    repairFamilyLinks();
    indexingFamilies.wait();
    indexingPersons.wait();
    indexPersons(personsIndexed, m_personLinks.size());
    m_personLinks = {};
    collectIssues(document.issues);
    for (size_t i = 0; i < m_joinedPlaceUses.size(); ++i)
        m_data.places[i].useCount += m_joinedPlaceUses[i];
    m_joinedPlaceUses = {};
    return std::move(m_data);
}
