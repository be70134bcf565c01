#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>

class EntityDescription;
class Family;
class ManagedObject;
class ManagedObjectContext;
struct RelationshipDescription;

// Brings the records of one database into another as a merge decided them: a record merged with one
// of the target keeps that one and gains what the incoming one has (its events, facts, names,
// citations, notes, media, labels, to-dos and links, each once: what the record has already is not
// doubled), a dropped record and what belongs to it stay out, every other record is copied with
// what belongs to it. Event types, labels and repositories are found by identifier or name before
// they are copied; media files are copied into the target's media folder. The caller wraps the run
// in one change of the target (one undo step).
class MergeRecordCopier
{
public:
    MergeRecordCopier(ManagedObjectContext *from, ManagedObjectContext *into);

    void setMediaFolders(const QString &from, const QString &into)
    {
        m_fromMedia = from;
        m_intoMedia = into;
    }
    // The incoming record is the existing one.
    void mergeRecord(ManagedObject *incoming, ManagedObject *existing);
    void dropRecord(ManagedObject *incoming);
    // For a merged record: the value of key is the incoming record's.
    void takeIncomingValue(ManagedObject *incoming, const QString &key);

    void run();

    // Families merged with an existing one come in as copies, to be joined with it afterwards.
    const QList<QPair<Family *, Family *>> &familiesToJoin() const { return m_familiesToJoin; }
    ManagedObject *copyOf(ManagedObject *incoming) const { return m_map.value(incoming); }

    // The attributes two records of one entity have that a merge compares: what the user entered,
    // not the caches, the record dates or bookkeeping.
    static QList<int> comparedAttributes(const EntityDescription *entity);
    static bool isEmptyValue(const QVariant &value, const QVariant &defaultValue);

private:
    ManagedObject *map(ManagedObject *incoming);
    ManagedObject *findExisting(ManagedObject *incoming);
    ManagedObject *equivalentChild(
        ManagedObject *incoming, ManagedObject *owner, const RelationshipDescription *ownerRelation);
    ManagedObject *copy(
        ManagedObject *incoming, const RelationshipDescription *ownerRelation, ManagedObject *owner);
    void fillMergedRecord(ManagedObject *incoming, ManagedObject *existing);
    void copyMediaFiles(ManagedObject *incoming, ManagedObject *copy);
    bool sameTarget(ManagedObject *incomingTarget, ManagedObject *existingTarget);

    ManagedObjectContext *m_from;
    ManagedObjectContext *m_into;
    QString m_fromMedia;
    QString m_intoMedia;
    QHash<ManagedObject *, ManagedObject *> m_merged;
    QSet<ManagedObject *> m_dropped;
    QHash<ManagedObject *, QSet<QString>> m_incomingValues;
    QHash<ManagedObject *, ManagedObject *> m_map;
    QSet<ManagedObject *> m_skipped;
    QSet<ManagedObject *> m_created;
    QSet<ManagedObject *> m_inProgress;
    QList<QPair<Family *, Family *>> m_familiesToJoin;
    QHash<QString, ManagedObject *> m_labelsByTitle;
    QHash<QString, ManagedObject *> m_repositoriesByName;
};
