#pragma once

#include "KinweaveCore/Model/AttributeSlot.h"

#include <QByteArrayView>
#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>

#include <array>
#include <cstring>
#include <mutex>
#include <vector>

// Equal short texts stored once: a database holds the same surnames, given names, dates, places,
// occupations and citation pages many times over. A text handed in is replaced by an equal one
// seen before (both then share one storage), or remembered for the next. Used while many objects
// are made at once (loading, bulk changes); dropped after, so it costs nothing the rest of the time.
//
// The texts seen are kept in one open table in one block of memory: hundreds of thousands of
// small blocks would stay in the allocator's caches once dropped, where one large block goes
// back to the system.
class TextSharing
{
public:
    // Longer texts (notes, descriptions) rarely repeat and are kept as they are.
    static constexpr qsizetype maximumLength = 48;

    // The tables' hashes are computed inline: the texts of a tree are short, and a call into the
    // library's general hash cost several times the hashing itself. Both are seeded per process, as
    // the library's own, so that no file can be made to crowd one place of the tables.
    static constexpr quint64 hashMultiplier = 0x9e3779b97f4a7c15ull;
    static quint64 hashSeed()
    {
        static const quint64 seed = quint64(QHashSeed::globalSeed()) * hashMultiplier + 1;
        return seed;
    }
    // Spreads the last words mixed in over every bit, as the low bits pick a table's place.
    static size_t finishedHash(quint64 h)
    {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        return size_t(h);
    }

    // The hash by which UTF-8 bytes are found.
    static size_t hashUtf8(const char *utf8, qsizetype size)
    {
        constexpr quint64 multiplier = hashMultiplier;
        const quint64 seed = hashSeed();
        const auto load64 = [](const char *p) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            return word;
        };
        const auto load32 = [](const char *p) {
            quint32 word;
            std::memcpy(&word, p, sizeof word);
            return quint64(word);
        };
        quint64 h = seed ^ (quint64(size) * multiplier);
        const auto mix = [&h](quint64 word) {
            h = (h ^ word) * multiplier;
            h ^= h >> 29;
        };
        const char *p = utf8;
        qsizetype left = size;
        for (; left > 8; p += 8, left -= 8)
            mix(load64(p));
        // The last one to eight bytes, read in at most two overlapping loads.
        if (size >= 8)
            mix(load64(utf8 + size - 8));
        else if (left >= 4)
            mix(load32(p) | load32(p + left - 4) << 32);
        else if (left > 0)
            mix(quint64(uchar(p[0])) | quint64(uchar(p[left / 2])) << 8 | quint64(uchar(p[left - 1])) << 16);
        return finishedHash(h);
    }

    // Whether the text is the one the UTF-8 bytes give. Texts of a tree are mostly ASCII, whose
    // bytes compare with the text directly, far quicker than decoded on the way.
    static bool equalsUtf8(QStringView text, const char *utf8, qsizetype size)
    {
        if (text.size() == size) {
            // Bytes below 0x80 are each a character of their own: compared directly as far as they go.
            const char16_t *chars = text.utf16();
            for (qsizetype i = 0; i < size; ++i) {
                const auto byte = uchar(utf8[i]);
                if (byte >= 0x80)
                    return QtPrivate::equalStrings(text, QUtf8StringView(utf8, size));
                if (chars[i] != byte)
                    return false;
            }
            return true;
        }
        return QtPrivate::equalStrings(text, QUtf8StringView(utf8, size));
    }

    // The hash share() and shared() find texts by, four characters mixed at a time.
    static size_t hashOf(QStringView text)
    {
        constexpr quint64 mix = 0xff51afd7ed558ccdull;
        const char16_t *p = text.utf16();
        qsizetype n = text.size();
        quint64 hash = hashSeed() ^ (quint64(n) * hashMultiplier);
        for (; n >= 4; p += 4, n -= 4) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            hash = (hash ^ word) * mix;
            hash ^= hash >> 32;
        }
        if (n > 0) {
            quint64 word = p[0];
            if (n > 1)
                word |= quint64(p[1]) << 16;
            if (n > 2)
                word |= quint64(p[2]) << 32;
            hash = (hash ^ word) * mix;
        }
        return finishedHash(hash);
    }

    void share(QString &text)
    {
        // Texts that do not own their characters (literals, raw data) are left alone.
        if (text.size() > maximumLength || text.isEmpty() || !text.data_ptr().d_ptr())
            return;
        Entry &entry = entryOf(text);
        if (!entry.text.isNull()) {
            text = entry.text;
            return;
        }
        entry.text = text;
        ++m_count;
    }
    // The text of a view, as an equal text handed in before gave it: a view seen before makes no
    // text of its own.
    QString shared(QStringView text)
    {
        if (text.size() > maximumLength || text.isEmpty())
            return text.toString();
        Entry &entry = entryOf(text);
        if (entry.text.isNull()) {
            entry.text = text.toString();
            ++m_count;
        }
        return entry.text;
    }
    // The text of UTF-8 bytes, as equal bytes gave it before: bytes seen before make no text of their
    // own. A table is filled by this or by share() alone, as they find texts by different hashes.
    // `added`, where given, is set when the bytes were not seen before.
    QString shareUtf8(const char *utf8, qsizetype size, bool *added = nullptr)
    {
        // A UTF-16 text is never longer than its UTF-8 bytes, and at most three times shorter.
        if (size > maximumLength * 3 || size <= 0)
            return fresh(utf8, size, added);
        return shareUtf8(utf8, size, hashUtf8(utf8, size), added);
    }
    // The same, given the bytes' hash as hashUtf8() gives it.
    QString shareUtf8(const char *utf8, qsizetype size, size_t hash, bool *added = nullptr)
    {
        if (size > maximumLength * 3 || size <= 0)
            return fresh(utf8, size, added);
        if ((m_count + 1) * 4 > m_entries.size() * 3)
            grow();
        const size_t mask = m_entries.size() - 1;
        size_t i = hash & mask;
        for (;; i = (i + 1) & mask) {
            const Entry &entry = m_entries[i];
            if (entry.text.isNull())
                break;
            if (entry.hash == hash && equalsUtf8(entry.text, utf8, size))
                return entry.text;
        }
        QString text = fresh(utf8, size, added);
        if (text.size() <= maximumLength && !text.isEmpty()) {
            m_entries[i].hash = hash;
            m_entries[i].text = text;
            ++m_count;
        }
        return text;
    }
    // The slot of a text attribute of UTF-8 bytes, its text shared so.
    AttributeSlot slotOfUtf8(int index, const char *utf8, qsizetype size, bool *added = nullptr)
    {
        return AttributeSlot(index, shareUtf8(utf8, size, added));
    }
    void clear()
    {
        m_entries = {};
        m_count = 0;
    }
    bool isEmpty() const { return m_count == 0; }

    static QString fresh(const char *utf8, qsizetype size, bool *added)
    {
        if (added)
            *added = true;
        return QString::fromUtf8(utf8, size);
    }

private:
    struct Entry
    {
        size_t hash = 0;
        QString text; // null while the entry is free
    };

    // The entry of a text equal to this one, or the free entry, with the text's hash, where it goes.
    Entry &entryOf(QStringView text)
    {
        if ((m_count + 1) * 4 > m_entries.size() * 3)
            grow();
        const size_t hash = hashOf(text);
        const size_t mask = m_entries.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Entry &entry = m_entries[i];
            if (entry.text.isNull()) {
                entry.hash = hash;
                return entry;
            }
            if (entry.hash == hash && QStringView(entry.text) == text)
                return entry;
        }
    }

    void grow()
    {
        std::vector<Entry> old;
        old.swap(m_entries);
        m_entries.resize(old.empty() ? 1024 : old.size() * 2);
        const size_t mask = m_entries.size() - 1;
        for (Entry &entry : old) {
            if (entry.text.isNull())
                continue;
            size_t i = entry.hash & mask;
            while (!m_entries[i].text.isNull())
                i = (i + 1) & mask;
            m_entries[i] = std::move(entry);
        }
    }

    std::vector<Entry> m_entries; // a power of two in size, at most three quarters used
    size_t m_count = 0;
};

// The same for several threads at once: equal texts that any of them reads share one storage, where
// a table for each thread would keep each text once a thread. The texts are spread over tables by
// their hash, each with a lock of its own, so threads seldom wait for each other.
class ConcurrentTextSharing
{
public:
    QString shareUtf8(const char *utf8, qsizetype size, bool *added = nullptr)
    {
        if (size > TextSharing::maximumLength * 3 || size <= 0)
            return TextSharing::fresh(utf8, size, added);
        // The table finds a text by the low bits of its hash; the high ones choose the table.
        return shareUtf8(utf8, size, TextSharing::hashUtf8(utf8, size), added);
    }
    QString shareUtf8(const char *utf8, qsizetype size, size_t hash, bool *added = nullptr)
    {
        Shard &shard = m_shards[(hash >> (8 * sizeof(size_t) - kShardBits)) % kShards];
        const std::lock_guard<std::mutex> lock(shard.mutex);
        return shard.texts.shareUtf8(utf8, size, hash, added);
    }

    // One thread's way in: the texts it met last are found again without taking a lock, as a tree
    // repeats its commonest texts throughout. It counts the slots it makes of each text and adds
    // their references to the text in one step when the text leaves it (or it goes): a count that
    // every thread raises for every slot keeps moving between their caches. It must go before the
    // tables are cleared, and before any slot it made goes.
    class Recent
    {
    public:
        explicit Recent(ConcurrentTextSharing &shared)
            : m_shared(&shared)
        {
        }
        Recent(const Recent &) = delete;
        Recent &operator=(const Recent &) = delete;
        ~Recent()
        {
            for (Entry &entry : m_entries)
                settle(entry);
        }
        // The slot of a text attribute, as AttributeSlot(index, shareUtf8(utf8, size, added)).
        AttributeSlot slotOfUtf8(int index, const char *utf8, qsizetype size, bool *added = nullptr)
        {
            if (size > TextSharing::maximumLength * 3 || size <= 0)
                return AttributeSlot(index, TextSharing::fresh(utf8, size, added));
            const size_t hash = TextSharing::hashUtf8(utf8, size);
            Entry &entry = m_entries[hash % kEntries];
            const auto tag = quint32(hash >> 32);
            if (entry.tag != tag || entry.text.isNull() || !TextSharing::equalsUtf8(entry.text, utf8, size)) {
                settle(entry);
                entry.tag = tag;
                entry.text = m_shared->shareUtf8(utf8, size, hash, added);
                entry.owed = AttributeSlot::holdsStorageOf(entry.text) ? 0 : kNotHeldInPlace;
            }
            if (entry.owed == kNotHeldInPlace)
                return AttributeSlot(index, QString(entry.text));
            ++entry.owed;
            return AttributeSlot::withUncountedStorage(index, entry.text);
        }

    private:
        // A tree's dates, pages and names each repeat a few hundred texts: a few hundred entries
        // lost most of them to each other and took the lock for every other text. Two entries a
        // cache line: half a megabyte, as much as a core keeps near it.
        static constexpr size_t kEntries = 16384;
        static constexpr qint32 kNotHeldInPlace = -1; // slots of the text take references of their own
        struct Entry
        {
            QString text;
            quint32 tag = 0; // the hash's high half: the low one chose the entry
            qint32 owed = 0; // references of slots made since, not yet added to the text's
        };
        static_assert(sizeof(Entry) == 32);
        // Adds the slots' references, less the entry's own, which its first slot takes over: a
        // text handed to one slot costs no further count.
        static void settle(Entry &entry)
        {
            if (entry.owed > 0) {
                QStringPrivate &d = entry.text.data_ptr();
                if (entry.owed > 1)
                    d.d_ptr()->ref_.fetchAndAddOrdered(entry.owed - 1);
                d.d = nullptr;
                d.ptr = nullptr;
                d.size = 0;
            }
            entry.owed = 0;
        }
        ConcurrentTextSharing *m_shared;
        std::array<Entry, kEntries> m_entries;
    };
    void clear()
    {
        for (Shard &shard : m_shards)
            shard.texts.clear();
    }

private:
    static constexpr int kShardBits = 8;
    static constexpr size_t kShards = size_t(1) << kShardBits;
    struct alignas(64) Shard
    {
        std::mutex mutex;
        TextSharing texts;
    };
    std::array<Shard, kShards> m_shards;
};
