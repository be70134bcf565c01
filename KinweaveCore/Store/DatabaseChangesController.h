#pragma once

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/Message.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <vector>

class ChangeLogEntry;
class ChangeLogSubEntry;
class ManagedObject;

namespace ChangeLogKeys {
inline constexpr char Table[] = "CoreChangeLog";
} // namespace ChangeLogKeys

// The change log of one database: before each save, one ChangeLogEntry per changed record (found
// again by the record's identifier on later saves) gets a ChangeLogSubEntry per change: the record
// made, each changed attribute with its old and new value, the record deleted. Merges, imports and
// synchronised changes reach the database through the same save and are logged alike.
//
// Purging and deleting change the log only: they save at once through the package's saver, and when
// that fails the log is put back as it was, so a failure changes nothing.
class DatabaseChangesController : public QObject
{
    Q_OBJECT
public:
    explicit DatabaseChangesController(ManagedObjectContext *context, QObject *parent = nullptr);
    ~DatabaseChangesController() override;

    ManagedObjectContext *managedObjectContext() const { return m_context; }
    // What writes the database after a purge or a delete (the package's save).
    void setSaver(std::function<bool(Message *)> saver) { m_saver = std::move(saver); }
    // What finds, while the log's rows are still in the file (an open left them there), the entries
    // of records by their identifiers, so that a save extends them without reading the whole log.
    // Answers false when it cannot; the whole log is read then.
    using EntryFinder = std::function<bool(const QStringList &identifiers, QList<ManagedObject *> *entries)>;
    void setEntryFinder(EntryFinder finder) { m_entryFinder = std::move(finder); }

    // Called by the package just before it writes: adds the log of the unsaved records. A change
    // logged already since the last save (a save that failed and is tried again) is not logged twice.
    void recordChangesOfUnsavedObjects();
    // Called by the package once a save was written.
    void changesWereSaved()
    {
        m_recordedSinceSave.clear();
        m_recordedNow.clear();
    }

    // The top-level entries and the sub-entries of one object, newest first.
    QList<ChangeLogEntry *> allChangeLogEntries() const;
    ChangeLogEntry *changeLogEntryForObject(const ManagedObject *object) const;
    QList<ChangeLogSubEntry *> fetchAllChangeLogSubEntriesForObject(const ManagedObject *object) const;

    // Each answers false with the message when the database could not be written (nothing changed).
    // A null date purges every entry.
    bool purgeAllChangesBeforeDate(const QDateTime &date, Message *error = nullptr);
    bool purgeAllChangeLogEntriesOfAlreadyDeletedObjects(Message *error = nullptr);
    bool deleteChangeLogEntry(ChangeLogEntry *entry, Message *error = nullptr);
    bool deleteChangeLogSubEntry(ChangeLogSubEntry *subEntry, Message *error = nullptr);
    // Several records of the log at once, entries and sub-entries mixed (others are skipped).
    bool deleteChangeLogRecords(const QList<ManagedObject *> &records, Message *error = nullptr);

    // Whether a record's changes are logged: every record of the database (not the log itself, nor
    // labels, types and other bookkeeping).
    static bool isLoggedObject(const ManagedObject *object);

private:
    bool removeAndSave(const QList<ManagedObject *> &records, Message *error);
    // The record's entry (by its identifier), made when it has none, named and dated for the changes
    // about to join it.
    // The texts are taken (they were made on other threads for this entry alone).
    // Times in milliseconds since 1970.
    ChangeLogEntry *entryToExtend(const ManagedObject *object, QString &&id, QString &&name, qint64 when);
    // A new entry of the record, not yet in the index.
    ChangeLogEntry *newEntry(const ManagedObject *object, QString &&id, QString &&name, qint64 when);
    // Builds the index again when entries were made outside it.
    void indexMadeEntries() const;
    void addSubEntry(ChangeLogEntry *entry, const QString &text, qint64 when);
    void buildIndex() const;
    // Makes sure the index has the entries of these records, whatever it holds of others.
    void findEntries(const std::vector<ManagedObject *> &records);

    QPointer<ManagedObjectContext> m_context;
    std::function<bool(Message *)> m_saver;
    EntryFinder m_entryFinder;
    // The entries by the logged record's identifier, kept up to date: every entry once built (on
    // first use), before that those that saves looked for in the file or made.
    mutable QHash<QUuid, ChangeLogEntry *> m_entries;
    mutable bool m_indexBuilt = false;
    // Whether entries were made, when the log had none (a first save), without joining the index:
    // it is built again from the entries when first looked in.
    mutable bool m_unindexedEntries = false;
    QList<ManagedObject *> m_madeNow; // the log's objects of the recording under way
    // What was logged since the last save, by the record's identifier: what the last recording
    // logged, joined to the rest only when a save failed and the next recording begins.
    QHash<QUuid, QStringList> m_recordedSinceSave;
    std::vector<std::pair<QUuid, QStringList>> m_recordedNow;
};
