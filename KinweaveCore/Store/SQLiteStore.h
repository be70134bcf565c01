#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>

#include <memory>

struct sqlite3;
class ManagedObjectContext;
class EntityDescription;
class Message;
class QTemporaryDir;

// The SQLite file of a database package: one table per concrete entity (columns from the entity
// table), relationships as keys on the to-one side, and the package metadata in the same file so a
// save writes data and metadata in one transaction. Every statement is prepared with bound values.
// An operation that fails answers false with a message of the table "CoreDatabase"
// (DatabaseMessages.h), already logged through the store's category.
class SQLiteStore
{
public:
    // Version of the file layout; files of a newer version are refused, never changed.
    static constexpr int formatVersion = 1;

    SQLiteStore();
    ~SQLiteStore();
    SQLiteStore(const SQLiteStore &) = delete;
    SQLiteStore &operator=(const SQLiteStore &) = delete;

    // Opens an existing store file, or creates a new one when create is set and none exists.
    bool open(const QString &path, bool readOnly, bool create, Message *error);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const { return m_readOnly; }
    QString path() const { return m_path; }

    QUuid storeIdentifier() const { return m_storeIdentifier; }
    QVariantMap metadata() const { return m_metadata; }

    // Loads every object of the store into an empty context.
    bool loadInto(ManagedObjectContext *context, Message *error);
    // Writes the context's unsaved objects and the metadata in one transaction; on failure nothing
    // of it reaches the file and the context keeps its changes.
    bool save(ManagedObjectContext *context, const QVariantMap &metadata, Message *error);

    // Checks a file without changing it: an SQLite file of this program, not of a newer version.
    static bool isValidStoreFile(const QString &path, Message *error = nullptr);
    static QVariantMap readMetadata(const QString &path, Message *error = nullptr);

private:
    // Runs sql; on failure answers false with SQLite's message (for a message's detail).
    bool exec(const char *sql, QString *sqliteMessage);
    // A new file gets every table; an existing one gets the columns of keys added since.
    bool prepareSchema(bool isNew, Message *error);
    bool readMetadataTable(Message *error);
    bool checkFile(Message *error) const;
    bool readFirst(Message *error);
    bool recoverInterruptedSave(Message *error);
    bool checkSchema(Message *error);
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

    bool m_readOnly = false;
    QUuid m_storeIdentifier;
    QVariantMap m_metadata;
};
