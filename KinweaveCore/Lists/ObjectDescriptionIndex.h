#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class ManagedObject;
class ManagedObjectContext;
struct ObjectsChange;

// Every object of one entity with its description, in the order of the descriptions (the
// language-neutral collation of a localized sort, stable), made once and kept while the context's
// changes leave the descriptions alone. Lists that show some of those objects in that order, narrowed
// by a test and a search, read them from here without fetching, describing or sorting again: a list
// of a large tree refilled on each keystroke costs a pass over the entries, not a fetch and a sort.
class ObjectDescriptionIndex : public QObject
{
    Q_OBJECT
public:
    // Called on several threads for a large list: it may only read objects (names and dates
    // included).
    using DescriptionFunction = std::function<QString(ManagedObject *)>;
    struct Entry
    {
        ManagedObject *object = nullptr;
        QString description;
        // The description folded for a search that ignores case and diacritics.
        QString folded;
    };

    // unchangingKeys: keys that never change a description (a flag the lists filter on); a change of
    // only those keeps the entries, any other change of the context makes them again when next read.
    ObjectDescriptionIndex(ManagedObjectContext *context, const QString &entityName,
        DescriptionFunction describe, const QSet<QString> &unchangingKeys = {}, QObject *parent = nullptr);

    // In description order; made again when stale.
    const std::vector<Entry> &entries();
    // The entries that pass test and whose description contains the search text ignoring case and
    // diacritics (an empty search lets every entry through), in description order. A large index is
    // gone through on several threads: test only reads.
    std::vector<const Entry *> entriesMatching(
        const QString &search, const std::function<bool(const ManagedObject *)> &test);
    bool isStale() const { return m_stale; }

private:
    void contextChanged(const ObjectsChange &change);
    void rebuild();

    QPointer<ManagedObjectContext> m_context;
    QString m_entityName;
    DescriptionFunction m_describe;
    QSet<QString> m_unchangingKeys;
    std::vector<Entry> m_entries;
    bool m_stale = true;
};
