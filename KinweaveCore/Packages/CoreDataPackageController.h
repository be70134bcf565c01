#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <memory>

#include "KinweaveCore/Support/Message.h"

class BaseMedia;
class CloudKitCoordinatorDatabaseHandler;
class DatabaseChangesController;
class DatabasesManagerDatabaseInfo;
class ManagedObjectContext;
class QLockFile;
class SQLiteStore;

namespace PackageKeys {
inline constexpr char CoreDataPackageControllerDidSave[] = "CoreDataPackageControllerDidSave";
inline constexpr char CoreDataPackageControllerURLDidChange[] = "CoreDataPackageControllerURLDidChange";
inline constexpr char CoreDataPackageControllerDidChangeReadOnlyState[] =
    "CoreDataPackageControllerDidChangeReadOnlyState";

inline constexpr char coreDataPackageController_MetadataDatabaseIDKey[] =
    "coreDataPackageController_MetadataDatabaseIDKey";
inline constexpr char coreDataPackageController_MetadataPersonCount[] =
    "coreDataPackageController_MetadataPersonCount";
inline constexpr char coreDataPackageController_MetadataFamilyCount[] =
    "coreDataPackageController_MetadataFamilyCount";
inline constexpr char coreDataPackageController_MetadataCloudKitEnabled[] =
    "coreDataPackageController_MetadataCloudKitEnabled";
inline constexpr char coreDataPackageController_MetadataCloudKitInitialDownloadDone[] =
    "coreDataPackageController_MetadataCloudKitInitialDownloadDone";
// The tree's zone on the cloud server (the database there is named after it).
inline constexpr char coreDataPackageController_MetadataCloudKitZonePrefix[] =
    "coreDataPackageController_MetadataCloudKitZonePrefix";
inline constexpr char coreDataPackageController_MetadataSuggestedCloudKitMigrationDate[] =
    "coreDataPackageController_MetadataSuggestedCloudKitMigrationDate";
} // namespace PackageKeys

// One database package: a folder with the extension "kwvpkg" holding the SQLite store
// ("Database.sqlite", with the package metadata inside it) and the media folder ("Media").
// The whole object graph is loaded when the package opens and written back, changed objects only,
// in one transaction per save. Failures answer false with a message of the table "CoreDatabase",
// already logged.
//
// One writer at a time: a writable open holds the lock file "Database.lock" in the package for as
// long as the package is open, from this process or any other (two users of a shared folder). An
// open that finds the lock held opens read-only and says who holds it; a lock left by a process
// that ended without giving it back is taken over once the process is found gone.
class CoreDataPackageController : public QObject
{
    Q_OBJECT
public:
    static constexpr char packageExtension[] = "kwvpkg";
    static constexpr char storeFileName[] = "Database.sqlite";
    static constexpr char mediaFolderName[] = "Media";
    static constexpr char lockFileName[] = "Database.lock";

    // A controller for the package at path: the one already registered for it, or a new one (an
    // empty path gives a temporary package for an untitled document). Each call is balanced by
    // removePackageController.
    static CoreDataPackageController *getOrCreatePackageControllerForURL(const QString &path);
    static CoreDataPackageController *getPackageControllerForURL(const QString &path);
    static void removePackageController(CoreDataPackageController *controller);
    static bool isAnyPackageControllerInUse();
    // Checks a package without opening it for writing.
    static bool isValidCoreDataPackageAtURL(const QString &path, Message *error = nullptr);
    static QVariantMap metadataForPackageAtURL(const QString &path);
    // What the list of databases shows of a package without opening it: the time its store last
    // changed, its size on disk in bytes (links not followed), and its icon at a size in pixels
    // (the document icon, with a lock when the database is read-only).
    static QDateTime changeDateOfDatabaseFileOfPackageAtURL(const QString &path);
    static qint64 byteSizeOfPackageAtURL(const QString &path);
    static QImage generateIconForPackageControllerForDatabaseInfo(
        const DatabasesManagerDatabaseInfo *info, const QSize &size);

    // Opens the package, creating it when nothing exists at its path. A package in a location the
    // user cannot write to, or that another open holds for writing, opens read-only (see
    // readOnlyReason). A damaged store is refused and left as it was.
    bool open(Message *error = nullptr);
    // Why the last open gave a read-only package although its location may be written (another
    // process holds it, or it is a copy of a damaged package); empty when it did not.
    Message readOnlyReason() const { return m_readOnlyReason; }
    // A copy of the store of a damaged package in the program's temporary folder (its media are
    // shown from the original), to be opened with setReadingDamagedCopy; its path, or an empty
    // string with the reason. The damaged package is only read.
    static QString copyDamagedPackageForReading(const QString &path, Message *error = nullptr);
    // Opens the package read-only with every row that can still be read, whatever damage it has.
    // Only for a copy: the original of a damaged package is never opened so, nor written.
    void setReadingDamagedCopy(bool reading) { m_readingDamagedCopy = reading; }
    // What the next open does with rows another program changed since the last save here (the
    // open refuses them with ChangedElsewhere unless told).
    enum class ChangesElsewhere { Refuse, OpenReadOnly, Take };
    void setChangesMadeElsewhere(ChangesElsewhere changes) { m_changesElsewhere = changes; }
    bool isOpen() const { return m_context != nullptr; }
    bool save(Message *error = nullptr);
    void close();
    bool isCurrentlySaving() const { return m_saving; }
    bool isCurrentlyMoving() const { return m_moving; }
    // Saves the package at path from now on: a copy of the last saved state is made there and the
    // changes are saved into it. With deleteOldPackage the package at the old path is removed
    // afterwards. On failure nothing changes: the old package stays as it was, nothing is left at
    // path, and the changes stay unsaved in the context.
    bool moveToURLAndSave(const QString &path, bool deleteOldPackage, Message *error = nullptr);
    // Copies the package as it is on disk to path (replacing what is there only once the copy is
    // whole); without resources the media files stay behind. Unsaved changes are not in the copy.
    bool copyToURL(const QString &path, bool includingResources, Message *error = nullptr) const;
    // Whether the package's metadata says it takes part in cloud synchronisation, and taking it out.
    bool isCloudKitSyncEnabled() const;
    void detachFromCloudKit();
    // The package's handler of the cloud coordinator, given by the coordinator while the package
    // takes part in synchronisation; none otherwise.
    CloudKitCoordinatorDatabaseHandler *cloudKitCoordinatorDatabaseHandler() const;
    void setCloudKitCoordinatorDatabaseHandler(CloudKitCoordinatorDatabaseHandler *handler);
    // Closes the package and removes its folder.
    void deletePackage();

    QString url() const { return m_path; }
    bool isTemporaryURL() const { return m_temporary; }
    QString storePath() const;
    // The package's media folder; empty while it leads out of the package (a link, another file
    // system), so that no medium is read, written or removed there.
    QString mediaFolderPath() const;
    // Moves where the package is written from now on (the caller moved or copied the folder).
    void changeURLTo(const QString &path);

    ManagedObjectContext *managedObjectContext() const { return m_context; }
    // The change log of the open database, written with every save; none while closed.
    DatabaseChangesController *databaseChangesController() const { return m_changes; }
    bool isInReadOnlyMode() const { return m_readOnly; }
    void setReadOnlyMode(bool readOnly);

    QVariant metadataValueForKey(const QString &key) const { return m_metadata.value(key); }
    void setMetadataValue(const QVariant &value, const QString &key);
    QVariantMap metadata() const { return m_metadata; }
    // Writes the metadata now (with any unsaved changes of the database).
    bool writeMetadataToPackage(Message *error = nullptr) { return save(error); }

signals:
    void didSave();
    void urlDidChange();
    void didChangeReadOnlyState();

private:
    explicit CoreDataPackageController(const QString &path);
    ~CoreDataPackageController() override;
    void post(const char *name);
    // The files of media whose deletion was just saved leave the media folder for a holding folder,
    // from which those of media brought back (an undo after the save) return; the holding folder
    // is emptied when the package closes.
    void keepMediaFilesInStepWithSavedObjects(const QList<BaseMedia *> &media);
    QString removedMediaFolderPath() const;
    // Takes the writer's lock of the package at path; on failure fills reason with who holds it.
    static std::unique_ptr<QLockFile> takeLock(const QString &path, Message *reason);

    QString m_path;
    bool m_temporary = false;
    bool m_readOnly = false;
    bool m_saving = false;
    bool m_moving = false;
    bool m_metadataChanged = false;
    bool m_readingDamagedCopy = false;
    ChangesElsewhere m_changesElsewhere = ChangesElsewhere::Refuse;
    int m_useCount = 0;
    ManagedObjectContext *m_context = nullptr;
    DatabaseChangesController *m_changes = nullptr; // a child of the context
    std::unique_ptr<SQLiteStore> m_store;
    std::unique_ptr<QLockFile> m_lock;
    Message m_readOnlyReason;
    QVariantMap m_metadata;
    QPointer<QObject> m_cloudKitHandler;
};
