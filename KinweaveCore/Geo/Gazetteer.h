#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QObject;

// The places shipped with the program (":/data/Gazetteer.kwgaz", made by tools/Gazetteer): name,
// position, country code, state and county of each, found by name without the network. Reading the
// file takes a moment, so the shared list is read once on another thread; lookups are then a hash
// probe. A read list is never changed and may be asked from any thread.
class Gazetteer
{
public:
    struct Entry
    {
        QString name;
        double latitude = 0;
        double longitude = 0;
        QString countryCode; // ISO 3166-1 alpha-2
        QString state;
        QString county;
    };
    struct Query
    {
        QString place;
        QString county;
        QString state;
        QString country; // a name in any language Qt knows, or a two-letter code
    };
    struct Answer
    {
        QList<Entry> entries;
        // The query's country was known and some entries lie in it (the others were dropped).
        bool didMatchCountry = false;
    };

    static std::shared_ptr<const Gazetteer> fromData(const QByteArray &compressed, QString *error = nullptr);
    // The shipped list when it has been read, else null (and the reading is started).
    static std::shared_ptr<const Gazetteer> sharedIfLoaded();
    // Calls done on receiver's thread (the main thread) once the shipped list is read, unless
    // receiver is gone by then; at once (queued) when it is read already.
    static void whenLoaded(QObject *receiver, std::function<void(std::shared_ptr<const Gazetteer>)> done);
    // Reads the shipped list on the calling thread when no one has yet (benchmarks, tools).
    static std::shared_ptr<const Gazetteer> sharedWaitingForLoad();

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

    // The places named query.place (case and accents ignored; the county, then the state stand in
    // for an empty place name), narrowed to the country, state and county asked for where that
    // leaves any; at most `limit`.
    Answer find(const Query &query, int limit = 200) const;

    // A country name or code as its two-letter code (empty when unknown), and a code as the country's
    // name.
    static QString countryCodeForName(const QString &country);
    static QString countryNameForCode(const QString &code);
    // The key names are compared by: lower case, without accents and surrounding spaces.
    static QString folded(const QString &text);

private:
    std::vector<Entry> m_entries;
    QHash<QString, std::vector<int>> m_byName;
};
