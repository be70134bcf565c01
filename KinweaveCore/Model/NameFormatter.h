#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <vector>

// Builds display and sorting names from the name parts, in one of the name formats of the settings.
class NameFormatter
{
public:
    enum Format {
        FirstMiddleLast = 0, // Prefix First Middle Last Suffix
        LastCommaFirst = 1, // Last, Prefix First Middle Suffix
        FirstMiddleLASTUpper = 2, // Prefix First Middle LAST Suffix
        LastFirstMiddle = 3, // Last First Middle
    };

    struct Parts
    {
        QString prefix, first, middle, last, suffix;
    };
    // The parts as views of texts that outlive the call: a name built of them copies no part.
    struct PartViews
    {
        QStringView prefix, first, middle, last, suffix;
    };
    static QString format(const Parts &parts, int format, bool includePrefix = true);
    static QString format(const PartViews &parts, int format, bool includePrefix = true);
    // In the formats of the settings.
    static QString displayName(const Parts &parts);
    static QString displayName(const PartViews &parts);
    static QString sortingName(const Parts &parts);

    // The formats of the display name and of the sorting name, from the settings. They are read on
    // first use and again after a setting changed, on the main thread.
    static int displayFormat();
    static int sortingFormat();
    static bool sortingIncludesPrefix();

    // Threads: other threads may ask for the formats and build names (displayName, sortingName)
    // while the main thread waits for them, provided the main thread called prepareForConcurrentUse
    // before starting them: it reads the settings now, so the workers only read what it read.
    static void prepareForConcurrentUse();

    // Names built before, by their parts: a tree repeats the same names over and over, and a name
    // built anew is an allocation of its own for every person that holds it, where names taken
    // from here share one. One thread's, for one way of building names (as one pass builds them).
    class Memo
    {
    public:
        struct Names
        {
            QString display, sorting;
        };
        // The parts as stored (prefix, first, middle, last, suffix), and which of them are stored at
        // all: a part not stored reads as its default, which may not be empty.
        struct Key
        {
            std::array<QStringView, 5> parts;
            unsigned stored = 0;
        };
        Memo();
        ~Memo();
        Memo(const Memo &) = delete;
        Memo &operator=(const Memo &) = delete;
        // The names added for an equal key, or null.
        const Names *find(const Key &key) const;
        // The parts read for the key and the names built of them; answers them as kept.
        const Names &add(const Key &key, Parts &&parts, Names &&names);

    private:
        struct Entry;
        static size_t hashOf(const Key &key);
        // The entries, by the low bits of their keys' hashes; the names kept, up to a few hundred.
        std::array<qint16, 4096> m_slots;
        std::vector<Entry> m_entries;
        size_t m_replaced = 0;
    };
};
