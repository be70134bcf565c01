#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
class ManagedObject;
class ManagedObjectContext;
class EntityDescription;
class Message;
class QTemporaryDir;

// The SQLite file of a database package: one table per concrete entity (columns from the entity
// table), relationships as keys on the to-one side, and the package metadata in the same file so a
// save writes data and metadata in one transaction. Every statement is prepared with bound values.
// An operation that fails answers false with a message of the table "CoreDatabase"
// (DatabaseMessages.h), already logged through the store's category.
//
// Nothing is written to an existing file before it has been found whole: its schema exactly as this
// program writes it, and every page of it readable (StorePages.h), so that a damaged store is
// refused unchanged instead of opening with tables missing and being saved so.
class SQLiteStore
{
public:
    // Version of the file layout; files of a newer version are refused, never changed.
    static constexpr int formatVersion = 1;
    // Keys count up from 1, one for every object ever made in the database; a store holds none
    // beyond this, so a save that would write one is refused (an open would refuse the file).
    static constexpr qint64 largestKey = qint64(1) << 48;

    // Whether an existing file's pages are checked at open. A file this program has just checked
    // or written (a package moved or copied while open) need not be read twice.
    enum class ContentCheck { Whole, TrustContent };
    // What the last check of a store file found while the file is as it was then.
    enum class CheckResult { Unknown, Whole, Damaged };

    SQLiteStore();
    ~SQLiteStore();
    SQLiteStore(const SQLiteStore &) = delete;
    SQLiteStore &operator=(const SQLiteStore &) = delete;

    // Opens an existing store file, or creates a new one when create is set and none exists.
    bool open(const QString &path, bool readOnly, bool create, Message *error,
        ContentCheck check = ContentCheck::Whole);
    // The same, loading every object into an empty context; the check of the pages runs beside
    // the load, and the open fails (the context keeps what was loaded) when either fails.
    bool openAndLoad(
        const QString &path, bool readOnly, bool create, ManagedObjectContext *context, Message *error);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const { return m_readOnly; }
    QString path() const { return m_path; }

    QUuid storeIdentifier() const { return m_storeIdentifier; }
    QVariantMap metadata() const { return m_metadata; }

    // Loads every object of the store into an empty context.
    bool loadInto(ManagedObjectContext *context, Message *error);
    // An open that loads leaves the change log's rows in the file (they are still read once for
    // their checksums) until loadLeftRows is asked for them: a tree's log is a third of its rows,
    // and only the log's own views, the first save with edits and a purge read it.
    void setLeavesChangeLogRows(bool leaves) { m_leavesChangeLogRows = leaves; }
    // The entities of the rows the load left; empty once loaded (or when it left none).
    QStringList leftEntityNames() const;
    // Loads the rows the open left (as they were then: a save since only wrote objects the context
    // already has) into the context the open filled.
    bool loadLeftRows(ManagedObjectContext *context, Message *error);
    // Loads, of the rows the open left of one entity, those whose text key holds one of the values
    // (a row loaded before is not loaded again) and answers them, with those loaded before. Their
    // links to rows still left are made when those are loaded. False when the entity's rows are not
    // left, or could not be read (the message says so).
    bool loadLeftRowsMatching(ManagedObjectContext *context, const QString &entityName, const QString &key,
        const QStringList &values, QList<ManagedObject *> *found, Message *error);
    // Writes the context's unsaved objects and the metadata in one transaction; on failure nothing
    // of it reaches the file and the context keeps its changes.
    bool save(ManagedObjectContext *context, const QVariantMap &metadata, Message *error);
    // The same, running alongside on this thread what makes or changes the objects of the entities
    // named (a change log made for this save) and reads the others only: the rows of the others are
    // written on another thread meanwhile, theirs after it. The work alongside must not read the
    // file (no rows left to load).
    bool save(ManagedObjectContext *context, const QVariantMap &metadata, Message *error,
        const std::function<void()> &alongside, const QStringList &entitiesMadeAlongside);
    // Whether the first save of a large tree into tables that hold no row writes their pages itself
    // (in a new file that replaces the old whole) rather than through SQLite's insert: on unless a
    // test compares the two.
    static void setWritesFirstSaveAsPages(bool writes);
    // Whether the open's load reads the rows from the tables' pages itself where the check of the
    // pages reads the file (SQLite's statements read the others): on unless a test compares the two.
    static void setLoadReadsPages(bool reads);
    // Takes what another store knows of its rows, for a copy of its file opened without a load.
    void takeRowChecksumsOf(const SQLiteStore &other);
    // For a copy of a damaged store, opened read-only: damage no longer refuses the file, and a
    // load takes every row that can still be read (each damage is logged).
    void setSalvaging(bool salvaging) { m_salvaging = salvaging; }
    // Rows that differ from what this program last saved, in a file another program has changed
    // since (its change counter moved), refuse the open with ChangedElsewhere; taking them opens the
    // file as it is, and the next save records them as the file's.
    void setTakesChangesMadeElsewhere(bool takes) { m_takesChangesElsewhere = takes; }

    // Checks a file without changing it: an SQLite file of this program, not of a newer version,
    // with the schema this program writes. The pages are not read (checkStoreFile does that).
    static bool isValidStoreFile(const QString &path, Message *error = nullptr);
    static QVariantMap readMetadata(const QString &path, Message *error = nullptr);
    // The whole check an open makes, without changing the file (safe on any thread).
    static bool checkStoreFile(const QString &path, Message *error = nullptr);
    // The answer of the last whole check (or save) of the file, while it has not changed since;
    // damage gives the message the open gives.
    static CheckResult knownCheckResult(const QString &path, Message *damage = nullptr);

private:
    class PreparedRows; // rows of a save made ready on several threads
    struct TableChecksum;
    // A save whose new rows of empty tables were laid down as pages in a new file: the save writes
    // the rest (of the objects given) into it through SQLite, and leaves the store's own state to
    // the caller, which replaces the old file by the new.
    struct RowsWritten
    {
        std::vector<ManagedObject *> remaining;
        QHash<QString, TableChecksum> *checksums = nullptr; // of the tables written; then of all
    };
    RowsWritten *m_rowsWritten = nullptr;
    enum class PagesSave { NotTaken, Saved, Failed };
    PagesSave saveAsPages(ManagedObjectContext *context, const QVariantMap &metadata, Message *error,
        const std::function<void()> &alongside, const std::vector<bool> &madeAlongside);
    // What a save that reached the file takes from it.
    void finishSave(ManagedObjectContext *context, const QVariantMap &metadata,
        const QHash<QString, TableChecksum> &checksums);
    // The connection settings of an open that may write.
    void settleWritingConnection();
    // Runs sql; on failure answers false with SQLite's message (for a message's detail) and its
    // extended code.
    bool exec(const char *sql, QString *sqliteMessage, int *code = nullptr);
    // Opens the connection and checks what can be checked without reading the tables.
    bool openFile(const QString &path, bool readOnly, bool create, Message *error);
    // Settles the connection for saving, and prepares the schema: the last step of an open.
    bool finishOpening(Message *error);
    // A new file gets every table; an existing one gets the columns of keys added since.
    bool prepareSchema(bool isNew, Message *error);
    bool readMetadataTable(Message *error);
    bool checkFile(Message *error) const;
    bool readFirst(Message *error);
    bool recoverInterruptedSave(Message *error);
    bool checkSchema(Message *error);
    bool checkTableColumns(Message *error);
    // Fails with the damaged-file message, unless the store is being read for what it holds.
    bool goOnDespiteDamage(Message *error, const QString &detail);
    // Rows of the tables differ from their recorded checksums: damage, or after a change by another
    // program ChangedElsewhere unless the user takes the changes.
    bool rowsMayDiffer(Message *error, const QStringList &tables);
    // Answers true for a whole file (code SQLITE_OK of the check of the pages); else fails with the
    // damaged-file message, or the cannot-open one when the check could not run.
    bool takeCheckResult(int code, const QString &problems, Message *error);
    // Fails with the damaged-file message, the result of SQLite's quick check in the detail.
    bool failDamaged(Message *error, const QString &detail);
    QString lastError() const;

    sqlite3 *m_db = nullptr;
    QString m_path;
    // The file SQLite reads: the store, or a private copy when the store could not be rolled back.
    QString m_filePath;
    std::unique_ptr<QTemporaryDir> m_privateCopy;
    QSet<QString> m_tables; // the entity tables in the file
    QStringList m_recordedTables; // the entity tables the store was given, as it says
    QVariantMap m_recordedColumns; // by table: the columns the store was given, as it says
    QHash<QString, QList<QPair<QString, QString>>> m_tableColumns; // by table: names and types in order

    // The rows of each table and the sum of their hashes: as the file says it holds them, and as
    // this store knows them from its load and its saves.
    struct TableChecksum
    {
        qint64 rows = 0;
        quint64 sum = 0;
        bool operator==(const TableChecksum &) const = default;
    };
    QVariantMap m_recordedChecksums;
    bool m_hasRecordedChecksums = false;
    QHash<QString, TableChecksum> m_checksums;
    bool m_checksumsKnown = false;
    qint64 m_recordedChangeCounter = -1;
    // What a transaction wrote of them, taken once it is committed.
    struct PendingChecksums
    {
        QVariantMap tables;
        qint64 changeCounter = -1;
        bool recorded = false;
    };
    std::optional<PendingChecksums> m_pendingChecksums;
    bool writeRowChecksums(const QHash<QString, TableChecksum> &checksums);
    // Compares every table's rows with the checksums the file records, as a load does.
    bool verifyRowChecksums(Message *error);
    void takeWrittenRowChecksums();

    // The tables the open left to load later, with the keys they held then.
    struct LeftTable
    {
        const EntityDescription *entity = nullptr;
        qint64 minKey = 0;
        qint64 maxKey = 0;
    };
    std::vector<LeftTable> m_leftTables;
    // The keys of left rows loaded already by what they hold, in order: the load of the rest skips
    // them, and adds to the sets they have by then.
    std::vector<qint64> m_loadedLeftKeys;
    bool m_leavesChangeLogRows = false;
    // Set while the open loads inside its read transaction, beside the check of every page.
    bool m_loadReadsPages = false;
    enum class LoadPart { Everything, AllButLeft, OnlyLeft, Keys };
    // The rows of one entity a LoadPart::Keys load reads, by their keys in order (none when given
    // as {}).
    struct KeyedRows
    {
        const EntityDescription *entity;
        const std::vector<qint64> *keys;
    };
    bool loadPart(ManagedObjectContext *context, Message *error, LoadPart part, const KeyedRows &keyed = {});

    bool m_readOnly = false;
    bool m_salvaging = false;
    bool m_takesChangesElsewhere = false;
    // The change counter differs from the one recorded with the checksums.
    bool m_changedElsewhere = false;
    bool m_isNew = false;
    // Whether the file was found whole (or made here), so that what a save leaves is whole too.
    bool m_checkedWhole = false;
    QUuid m_storeIdentifier;
    QVariantMap m_metadata;
};
