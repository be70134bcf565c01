#pragma once

// The working state of GedcomInterpreter, shared by the files it is made of; nothing outside the
// interpreter includes it.
//
//   GedcomInterpreter.cpp            the driver: records in order, or ranges of them on several
//                                    threads joined in file order
//   GedcomInterpreterIssues.cpp      what was not taken, and the pointer checks
//   GedcomInterpreterRecords.cpp     the records: HEAD, INDI, FAM, SOUR, REPO, NOTE, OBJE, SUBM
//   GedcomInterpreterStructures.cpp  the structures within them: names, events, addresses, notes,
//                                    citations, associates, family and child links
//   GedcomInterpreterPlaces.cpp      places: one per name, split into jurisdictions, coordinates
//   GedcomInterpreterMedia.cpp       media links and files
//   GedcomInterpreterLinks.cpp       the repair of family links named on one side only
//   GedcomInterpreterStream.cpp      a file read record by record, its persons handed out as read

#include "KinweaveCore/Gedcom/GedcomData.h"
#include "KinweaveCore/Gedcom/GedcomDocument.h"
#include "KinweaveCore/Gedcom/GedcomInterpreter.h"
#include "KinweaveCore/Gedcom/GedcomReader.h"
#include "KinweaveCore/Gedcom/GedcomTags.h"
#include "KinweaveCore/Model/TextSharing.h"
#include "KinweaveCore/Support/Prefetch.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

// Cross-reference identifiers are looked up for every link: by a plain FNV hash over the short
// identifiers, much cheaper than the general string hash, in a flat table. Its slots hold part of
// each hash and where the entry is; the entries lie in the order they came, so the few records that
// nearly every link names (the sources of a large file) keep their slots and entries in the cache,
// where a map of nodes reaches through a node of some other identifier for each of them.
template<class T>
class GedcomXrefMap
{
public:
    struct Entry
    {
        QStringView first;
        T second;
    };
    using iterator = Entry *;
    using const_iterator = const Entry *;

    bool empty() const { return m_entries.empty(); }
    size_t size() const { return m_entries.size(); }
    iterator begin() { return m_entries.data(); }
    iterator end() { return m_entries.data() + m_entries.size(); }
    const_iterator begin() const { return m_entries.data(); }
    const_iterator end() const { return m_entries.data() + m_entries.size(); }
    void clear()
    {
        m_entries.clear();
        m_slots.clear();
    }
    void reserve(size_t count)
    {
        m_entries.reserve(count);
        if (4 * count > 3 * m_slots.size())
            rehash(count);
    }
    // As std::unordered_map::emplace: an identifier already there keeps its value. Entries move
    // when the table grows: hold none across an insertion.
    std::pair<iterator, bool> emplace(QStringView key, T value)
    {
        const quint64 hash = gedcomTagKey(key);
        if (Entry *found = lookUp(key, hash))
            return {found, false};
        if (4 * (m_entries.size() + 1) > 3 * m_slots.size())
            rehash(std::max<size_t>(m_entries.size() + 1, 2 * m_entries.size()));
        m_entries.push_back(Entry {key, std::move(value)});
        place(hash, quint32(m_entries.size()));
        return {&m_entries.back(), true};
    }
    iterator find(QStringView key)
    {
        Entry *found = lookUp(key, gedcomTagKey(key));
        return found ? found : end();
    }
    const_iterator find(QStringView key) const
    {
        const Entry *found = const_cast<GedcomXrefMap *>(this)->lookUp(key, gedcomTagKey(key));
        return found ? found : end();
    }
    // Asks for the slot a look-up of a key starts at, for a look-up soon after; then, once the slot
    // came, for the entry it names and the entry's text: a link's record is rarely in the cache.
    // Both take the key's hash.
    static quint64 hashOf(QStringView key) { return gedcomTagKey(key); }
    void prefetchSlot(quint64 hash) const
    {
        if (!m_slots.empty())
            prefetchForRead(&m_slots[start(hash) & (m_slots.size() - 1)]);
    }
    void prefetchSlot(QStringView key) const { prefetchSlot(hashOf(key)); }
    void prefetchEntry(quint64 hash) const
    {
        if (m_slots.empty())
            return;
        const Slot &slot = m_slots[start(hash) & (m_slots.size() - 1)];
        if (slot.entry != 0 && slot.check == quint32(hash >> 32)) {
            const Entry &entry = m_entries[slot.entry - 1];
            prefetchForRead(&entry);
            prefetchForRead(entry.first.utf16());
        }
    }
    void prefetchEntry(QStringView key) const { prefetchEntry(hashOf(key)); }
    const T &at(QStringView key) const
    {
        const const_iterator it = find(key);
        if (it == end())
            throw std::out_of_range("GedcomXrefMap::at");
        return it->second;
    }

private:
    struct Slot
    {
        quint32 check = 0; // the hash's upper half
        quint32 entry = 0; // 1 + the entry's position; 0 for an empty slot
    };
    static size_t start(quint64 hash) { return size_t(hash ^ (hash >> 29)); }
    Entry *lookUp(QStringView key, quint64 hash)
    {
        if (m_slots.empty())
            return nullptr;
        const size_t mask = m_slots.size() - 1;
        const auto check = quint32(hash >> 32);
        for (size_t i = start(hash) & mask;; i = (i + 1) & mask) {
            const Slot &slot = m_slots[i];
            if (slot.entry == 0)
                return nullptr;
            if (slot.check == check) {
                Entry &entry = m_entries[slot.entry - 1];
                if (gedcomSameText(entry.first, key))
                    return &entry;
            }
        }
    }
    void place(quint64 hash, quint32 entry)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = start(hash) & mask;
        while (m_slots[i].entry != 0)
            i = (i + 1) & mask;
        m_slots[i] = {quint32(hash >> 32), entry};
    }
    // A power of two of slots, at most three quarters of them taken by `count` entries.
    void rehash(size_t count)
    {
        size_t size = 16;
        while (3 * size < 4 * count)
            size *= 2;
        m_slots.assign(size, Slot());
        for (size_t e = 0; e < m_entries.size(); ++e)
            place(gedcomTagKey(m_entries[e].first), quint32(e + 1));
    }

    std::vector<Entry> m_entries;
    std::vector<Slot> m_slots;
};

// Texts by index, found by a hash made once where the text is read: each slot keeps its text's
// hash, so a lookup compares texts only where the hashes agree. The joining thread takes the
// hashes the workers made with their places and neither hashes again nor follows every text along
// a probe sequence, as a table of texts would.
class GedcomTextIndex
{
public:
    static size_t hashOf(QStringView text) { return TextSharing::hashOf(text); }
    // The index of text among texts (the texts this index was given), or -1.
    int find(QStringView text, size_t hash, const std::vector<QString> &texts) const
    {
        if (m_slots.empty())
            return -1;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot &slot = m_slots[i];
            if (slot.index < 0)
                return -1;
            if (slot.hash == hash && texts[size_t(slot.index)] == text)
                return slot.index;
        }
    }
    // The text must not be in the index yet.
    void insert(size_t hash, int index)
    {
        if (2 * (m_count + 1) > m_slots.size())
            rehash(std::max<size_t>(64, 2 * m_slots.size()));
        place(hash, index);
        ++m_count;
    }

private:
    struct Slot
    {
        size_t hash = 0;
        int index = -1;
    };
    void place(size_t hash, int index)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = hash & mask;
        while (m_slots[i].index >= 0)
            i = (i + 1) & mask;
        m_slots[i] = {hash, index};
    }
    void rehash(size_t size)
    {
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
        for (const Slot &slot : old) {
            if (slot.index >= 0)
                place(slot.hash, slot.index);
        }
    }
    std::vector<Slot> m_slots; // a power of two, at most half full
    size_t m_count = 0;
};

class GedcomInterpretation
{
public:
    explicit GedcomInterpretation(const GedcomDocument &document);
    // A file read record by record (see GedcomInterpreter::interpretStream).
    explicit GedcomInterpretation(GedcomRecordStream &stream);

    GedcomData run();
    GedcomData runStream(GedcomStreamReceiver &receiver);

    static int s_parallelThreshold;
    static int s_recordsPerWorker;

    // Where a line sits: the chain of its parent lines up to the record.
    struct Context
    {
        const Context *parent;
        const GedcomNode *node;
    };

    static bool isOneOf(quint64 tagKey, std::initializer_list<quint64> tagKeys)
    {
        return std::find(tagKeys.begin(), tagKeys.end(), tagKey) != tagKeys.end();
    }
    static bool equalsIgnoringCase(QStringView a, const char *b)
    {
        return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
    }

private:
    // --- The driver and the parallel split (GedcomInterpreter.cpp) ----------------------------

    // A worker for a range of the records: it shares the record index of the interpretation that
    // started it and names the records it makes up with a suffix of its own, so that the
    // identifiers of all workers stay apart.
    GedcomInterpretation(const GedcomInterpretation &main, const QString &idSuffix);

    // A record as the others see it: what its tag is, and its lines where a link reads them
    // (every record of a whole document; the note records of a stream).
    struct RecordRef
    {
        quint64 tagKey = 0;
        const QString *tag = nullptr;
        const GedcomNode *node = nullptr;
        // A source record's place among the sources, once a stream has read them: the citations
        // of the persons carry it, and the writing finds the source without hashing its identifier.
        int sourceIndex = -1;
        // A stream's INDI or FAM record: its place among the persons or the families, which are
        // made of those records in file order but for the ones skipped. The readers give each
        // link the place of what it names, and the repairs go there without an index of their own.
        int rank = -1;
        // A stream's record: its identifier as a string to keep, which the links to it share.
        const QString *xref = nullptr;
    };
    const GedcomXrefMap<RecordRef> &recordNodes() const
    {
        return m_main ? m_main->m_recordNodes : m_recordNodes;
    }
    // A record whose identifier an earlier record has (records are told apart by their lines).
    bool isSkipped(const GedcomNode &record) const
    {
        return (m_main ? m_main->m_skippedRecords : m_skippedRecords).contains(record.line);
    }

    void interpretRange(size_t begin, size_t end);
    // Large files: records are independent of each other once they are indexed, so ranges of
    // them are read on several threads and joined in file order, which gives what one thread
    // would have given (places named in several ranges become one, as they would).
    int workerCount() const;
    void interpretInParallel(size_t first, int workers);
    void merge(GedcomInterpretation &part);
    // The persons and families a worker made (in its slots of the final vectors, or in its own).
    std::span<GedcomPerson> personsMade();
    std::span<GedcomFamily> familiesMade();

    // --- Reading a stream (GedcomInterpreterStream.cpp) -----------------------------------------

    void indexStream();
    // Builds and interprets the records of [begin, end) that `take` accepts, in chunks that start
    // small and grow to a few hundred records; each chunk's worker goes to `done` in file order on
    // this thread as soon as it is read. At most mostReaders threads beside this one read the
    // chunks after the first, a few ahead of `done`, so that `done` starts early and little of the
    // file is held at once. done answers false to stop.
    void interpretChunks(size_t begin, size_t end, const std::function<bool(size_t)> &take,
        const std::function<bool(GedcomInterpretation &)> &done,
        int mostReaders = std::numeric_limits<int>::max());
    // listed: the stream's entries of the records built, where the lines are built from them.
    void interpretBuilt(GedcomLines &lines, std::span<const GedcomRecordStream::Record> listed = {});
    // The identifier of the record being read as the list of records has it, or null.
    const QString *m_listedXref = nullptr;
    // The lists' new entries join their identifier indexes.
    void indexNewRecords();
    // Identifiers made up go on from another interpretation's (one without a suffix).
    void takeCountersOf(const GedcomInterpretation &other);
    TextSharing m_texts;
    // A line's text kept beyond its lines: equal short texts of one interpretation share one
    // storage, as dates, places and pages repeat.
    QString keep(QStringView text) { return m_texts.shared(text); }
    // The identifier a pointer line names, as a string to keep: the record's own where the list of
    // records has one, so that a link makes no text of its own.
    QString keepXref(const RecordRef &record, const GedcomNode &node)
    {
        return record.xref ? *record.xref : keep(node.pointer);
    }
    int m_chunksRead = 0;
    bool m_linksByReaders = false; // each chunk's reader takes its persons' links
    // The persons and families are where their records' ranks say: every chunk read so far made
    // them of its INDI and FAM records, in order, none left out (a reader's check).
    bool m_ranked = false;
    bool m_madeAsRanked = true; // a reader's answer for its chunk
    void checkMadeAsRanked(size_t from, size_t to);

    bool m_suffixFree = false;
    size_t m_indexed[4] = {}; // sources, repositories, notes, media
    // The indexes of the joined vectors, built side by side with the ones the repairs use.
    void rebuildIndexes();
    // The reading issues, then the interpreter's, by line.
    void collectIssues(const GedcomIssueList &readingIssues);

    // Keyed by views of the records' own identifiers: built once the vectors are complete.
    template<class Record>
    static void indexByXref(GedcomXrefMap<Record *> &index, std::vector<Record> &records)
    {
        if (!index.empty())
            return;
        index.reserve(records.size());
        for (Record &record : records)
            index.emplace(QStringView(record.xref), &record);
    }

    // --- Issues (GedcomInterpreterIssues.cpp) -------------------------------------------------

    GedcomIssue makeIssue(GedcomIssue::Kind kind, const char *key, const GedcomNode &node,
        const Context *parent, const QStringList &arguments = {});
    void report(GedcomIssue::Kind kind, const char *key, const GedcomNode &node, const Context *parent,
        const QStringList &arguments = {});
    // The line (and all below it) is not taken.
    void notTaken(const GedcomNode &node, const Context &parent);
    void invalidValue(const GedcomNode &node, const Context &parent);
    // A pointer line: true when it names a record of one of the tags. A "@VOID@" pointer points
    // nowhere on purpose (false, no issue but for the lines below it).
    bool checkPointer(const GedcomNode &node, const Context &parent, std::initializer_list<quint64> tags)
    {
        return pointedRecord(node, parent, tags) != nullptr;
    }
    // The same, with the record pointed to (null where checkPointer is false).
    const RecordRef *pointedRecord(
        const GedcomNode &node, const Context &parent, std::initializer_list<quint64> tags);
    // A line whose value must be a pointer (FAMC, FAMS, CHIL, ASSO): the same, and a value that is
    // none is an invalid value.
    const RecordRef *checkLink(
        const GedcomNode &node, const Context &parent, std::initializer_list<quint64> tags);
    // A value the model keeps once: the first line gives it, a further one is not taken.
    void takeFirst(QString &field, const GedcomNode &node, const Context &parent);
    void takeNoChildren(const GedcomNode &node, const Context &parent);

    // --- Records (GedcomInterpreterRecords.cpp) -----------------------------------------------

    void indexRecords();
    // The record's identifier as a string to keep (the list of records' own where it has one).
    QString recordXref(const GedcomNode &record);
    // Identifiers for records the file gives none: "#S1", "#M2" …; a pointer never begins with
    // "#", but a record's own identifier might, so those are skipped.
    QString generatedXref(const QString &prefix, int &counter) const;
    void interpretRecord(const GedcomNode &record);
    // A record of a kind the model has no place for, with or without an identifier.
    void reportRecordNotTaken(const GedcomNode &record, const char *key, const char *keyWithoutXref);
    void interpretHeader(const GedcomNode &record);
    void interpretPerson(const GedcomNode &record);
    void readGender(GedcomPerson &person, const GedcomNode &node, const Context &context);
    void interpretFamily(const GedcomNode &record);
    void interpretSource(const GedcomNode &record);
    void readSourceRepository(GedcomSource &source, const GedcomNode &node, const Context &parent);
    void interpretRepository(const GedcomNode &record);
    void interpretNoteRecord(const GedcomNode &record);
    void interpretMediaRecord(const GedcomNode &record);
    void interpretSubmitter(const GedcomNode &record);

    // --- Structures (GedcomInterpreterStructures.cpp) -----------------------------------------

    // What every record may carry. Returns true when the line was taken.
    bool takeCommon(
        GedcomRecord &record, const GedcomNode &child, const Context &context, bool withLinks = true);
    void readRestriction(const GedcomNode &node, const Context &parent, bool &isPrivate, bool &isLocked);
    void readChangeDate(GedcomChangeDate &change, const GedcomNode &node, const Context &parent);
    static GedcomName nameFromText(const QString &value);
    GedcomName readName(const GedcomNode &node, const Context &parent, QList<GedcomName> &extra);
    void readPersonFamilyLink(GedcomPerson &person, const GedcomNode &node, const Context &parent);
    // listed: the xrefs of the family's children, gathered once they are many (a family may have tens
    // of thousands).
    void readChild(
        GedcomFamily &family, QSet<QString> &listed, const GedcomNode &node, const Context &parent);
    std::optional<GedcomAssociate> readAssociate(const GedcomNode &node, const Context &parent);
    // Into a newly made event, where it stays: an event is large, and a person has a few.
    void readEvent(
        GedcomEvent &event, const GedcomNode &node, const GedcomEventType &type, const Context &parent);
    // An event line whose value is "N" says the event did not happen ("1 DIV N"): it is reported as
    // not taken and no event is made of it.
    bool saysEventDidNotHappen(const GedcomNode &node, const GedcomEventType &type, const Context &parent);
    void readAge(const GedcomNode &node, const Context &parent, QString &age, QString &phrase);
    // ADDR with its parts, and the PHON, EMAIL, FAX and WWW lines beside it.
    bool takeAddressPart(GedcomAddress &address, const GedcomNode &node, const Context &parent);
    // The same for an address that is made only when the line is one of its parts.
    template<class AddressOf>
    bool takeAddressPart(const AddressOf &addressOf, const GedcomNode &node, const Context &parent);
    std::optional<GedcomNoteLink> readNoteLink(const GedcomNode &node, const Context &parent);
    void readQuality(GedcomCitation &citation, const GedcomNode &node, const Context &parent);
    // A citation at the end of the list, unless the line makes none. readCitation reads it into a
    // citation made for it (false where the line makes none).
    void appendCitation(QList<GedcomCitation> &citations, const GedcomNode &node, const Context &parent);
    bool readCitation(GedcomCitation &citation, const GedcomNode &node, const Context &parent);
    static void appendLine(QString &text, QStringView line);

    // --- Places (GedcomInterpreterPlaces.cpp) -------------------------------------------------

    int readPlace(const GedcomNode &node, const Context &parent);
    static QStringList splitForm(const QString &form);
    // The place's text into its jurisdictions by the form (see readPlace).
    static void splitPlace(GedcomPlace &place, const QStringList &form);
    static void addPlaceNotes(GedcomPlace &place, const QList<GedcomNoteLink> &notes);

    // --- Media (GedcomInterpreterMedia.cpp) ---------------------------------------------------

    std::optional<GedcomMediaLink> readMediaLink(const GedcomNode &node, const Context &parent);
    // The parts a medium has both as a record and written in place.
    bool takeMediaPart(GedcomMedia &medium, QString &format, const GedcomNode &child, const Context &here);
    GedcomMediaFile readMediaFile(const GedcomNode &node, const Context &parent);
    static void finishMedium(GedcomMedia &medium, const QString &recordFormat);

    // --- Link repair (GedcomInterpreterLinks.cpp) ---------------------------------------------

    // Both sides of every family link must agree: a child or partner named on one side only is
    // added to the other. The person's PEDI decides the child relation; the family's own
    // relation tags count when the person gives none. Works on the persons' links (m_personLinks,
    // by person index), which a stream keeps once its persons are handed out.
    void repairFamilyLinks();
    struct PersonLinks
    {
        QString xref;
        int gender = 2;
        QList<GedcomFamilyLink> asChild;
        QList<GedcomFamilyLink> asPartner;
        QStringList adoptions; // the families ADOP events name, in event order
    };
    static PersonLinks linksOf(const GedcomPerson &person);
    std::vector<PersonLinks> m_personLinks;
    GedcomXrefMap<int> m_personLinkByXref;
    // path: the tags from the record down to the line the repair is reported at.
    void reportRepair(const char *key, int line, std::initializer_list<GedcomTag> path,
        const QString &recordXref, const QStringList &arguments);
    PersonLinks *mutablePerson(const QString &xref);
    // The person a link names: by its rank where the persons are ranked, else by its identifier.
    PersonLinks *linkedPerson(int rank, const QString &xref);
    GedcomFamily *linkedFamily(int rank, const QString &xref);
    int personIndexOf(const PersonLinks *person) const { return int(person - m_personLinks.data()); }
    GedcomFamily *mutableFamily(const QString &xref);
    // _PHOTO names the person's picture: mark that link as the primary one (adding the link when
    // the person does not list the medium otherwise).
    void markPrimaryMedia();
    // True when the person gains a link to the medium.
    static bool markPrimaryMedium(GedcomPerson &person, const QString &mediumXref);

    const GedcomDocument *m_document = nullptr; // a whole document, or
    GedcomRecordStream *m_stream = nullptr; // a stream
    const bool m_gedcom7;
    GedcomData m_data;
    GedcomIssueList m_issues;
    GedcomXrefMap<RecordRef> m_recordNodes; // keys are views of the document's or stream's own strings
    std::vector<GedcomLines> m_noteRecords; // of a stream, built first for the links to them
    GedcomXrefMap<GedcomPerson *> m_personByXref;
    GedcomXrefMap<GedcomFamily *> m_familyByXref;
    QSet<int> m_skippedRecords; // by their lines
    GedcomTextIndex m_placeByText; // over m_placeKeys
    std::vector<QString> m_placeKeys; // by index into the places
    std::vector<size_t> m_placeHashes; // of m_placeKeys
    std::vector<QStringList> m_placeForms; // a worker's: the form each place is split by on merging
    // The places the joined interpretation knew as a chunk's reader started, as it published them:
    // a chunk of a large file names few places its reader has not met there, and a mention that
    // brings nothing but the name is taken as the joined place at once, with no place of the
    // chunk's own to make and to join. Never changed once published; its texts are the joined
    // interpretation's keys, which stay where they are.
    class KnownPlaces
    {
    public:
        // Room for the first count places, which it then publishes.
        explicit KnownPlaces(size_t count)
            : m_count(count)
        {
            size_t size = 64;
            while (3 * size < 4 * count)
                size *= 2;
            m_slots.resize(size);
        }
        size_t size() const { return m_count; }
        // The text must not be in the table yet. A name longer than a slot tells is left out (its
        // mentions are read as places of the chunk's own).
        void insert(size_t hash, QStringView text, int index)
        {
            if (text.size() > std::numeric_limits<qint32>::max())
                return;
            const size_t mask = m_slots.size() - 1;
            size_t i = hash & mask;
            while (m_slots[i].index >= 0)
                i = (i + 1) & mask;
            m_slots[i] = {hash, text.utf16(), qint32(text.size()), index};
        }
        // Each slot shows its text: a look-up waits for the slot and the text, not for a list of
        // the texts between them.
        int find(QStringView text, size_t hash) const
        {
            const size_t mask = m_slots.size() - 1;
            for (size_t i = hash & mask;; i = (i + 1) & mask) {
                const Slot &slot = m_slots[i];
                if (slot.index < 0)
                    return -1;
                if (slot.hash == hash && slot.size == text.size()
                    && std::equal(slot.text, slot.text + slot.size, text.utf16()))
                    return slot.index;
            }
        }

    private:
        struct Slot
        {
            size_t hash = 0;
            const char16_t *text = nullptr;
            qint32 size = 0; // a place's name is far shorter
            int index = -1;
        };
        std::vector<Slot> m_slots; // a power of two, at most three quarters full
        size_t m_count = 0; // the places published
    };
    std::shared_ptr<const KnownPlaces> m_knownPlaces; // a reader's
    std::shared_ptr<const KnownPlaces> publishedPlaces(const std::shared_ptr<const KnownPlaces> &last) const;
    // A reader's mention of a known place, told apart from its own places until the chunk is read.
    static int knownPlaceMention(int joinedIndex) { return -2 - joinedIndex; }
    std::vector<int> m_knownPlaceUses; // a reader's: the known places its mentions name
    // A reader's events that name places of its own, found once its chunk is read: the join sets
    // their indexes, without a walk over every event.
    std::vector<int *> m_ownPlaceMentions;
    bool m_placeMentionsFound = false;
    void findPlaceMentions();
    std::vector<int> m_joinedPlaceUses; // the joined interpretation's uses by known mentions
    const GedcomInterpretation *m_main = nullptr; // the interpretation a worker reads for
    GedcomPerson *m_personSlots = nullptr; // a worker's stretch of the final persons
    GedcomFamily *m_familySlots = nullptr;
    size_t m_firstPerson = 0, m_firstFamily = 0;
    size_t m_personsMade = 0, m_familiesMade = 0;
    QString m_idSuffix;
    QHash<QString, QString> m_primaryPhotos; // person → medium
    QStringList m_placeForm;
    bool m_seenHeader = false;
    int m_generatedIds = 0;
    int m_inlineSources = 0;
    int m_inlineMedia = 0;
    int m_inlineRepositories = 0;
    // Citations and media written in place may hold each other without end (a source in a medium
    // in a source …), each level a call of its own: deeper than this they are not taken.
    static constexpr int maximumNesting = 100;
    int m_nesting = 0;
    // Counts one level of that nesting for as long as it lives; tooDeep once past the limit, after
    // reporting the line.
    class NestingLevel
    {
    public:
        NestingLevel(GedcomInterpretation &interpretation, const GedcomNode &node, const Context &parent);
        ~NestingLevel() { --m_nesting; }
        NestingLevel(const NestingLevel &) = delete;
        NestingLevel &operator=(const NestingLevel &) = delete;
        bool tooDeep() const { return m_tooDeep; }

    private:
        int &m_nesting;
        bool m_tooDeep = false;
    };
};
