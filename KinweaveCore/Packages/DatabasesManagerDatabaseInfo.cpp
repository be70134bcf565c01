/*
 * Keeps one database's listed state in step with the disk. The constructor and later callers go
 * through refresh, which compares fresh values with the stored ones, writes the differences and
 * announces their keys. When the result of a whole check is not yet known, refresh starts one on a
 * background thread. That thread hands back no answer itself: it queues wholeCheckDidFinish, which
 * refreshes again and picks the result up from the store's record. Infos for trees on the cloud
 * only have no path and skip all of this.
 */
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"

#include "KinweaveCore/Packages/CloudDrive.h"

#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Store/SQLiteStore.h"
#include "KinweaveCore/Support/Parallel.h"

#include "platform/NotificationCenter.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString storePathOf(const QString &path)
{
    return path + QLatin1Char('/') + QLatin1String(CoreDataPackageController::storeFileName);
}

// Judged by the extension alone, without looking at the disk. In refresh this keeps older
// single-file databases from being read for metadata, so their counts stay 0.
bool isPackage(const QString &path)
{
    return QFileInfo(path).suffix() == QLatin1String(CoreDataPackageController::packageExtension);
}

// A zone still named in the metadata counts only while synchronisation is on; otherwise the answer
// is empty and databaseType reports a local database.
QString readZonePrefix(const QVariantMap &metadata)
{
    if (!metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitEnabled))
             .toBool())
        return QString();
    return metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitZonePrefix))
        .toString();
}
} // namespace

DatabasesManagerDatabaseInfo *DatabasesManagerDatabaseInfo::cloudOnlyInfo(
    const QString &zonePrefix, const QString &name, const QDateTime &modificationDate, QObject *parent)
{
    // The constructor already runs refresh, before m_cloudOnly is set, so the fields below are
    // filled in afterwards and replace what it left. From then on refresh returns at once and
    // cannot overwrite them.
    auto *info = new DatabasesManagerDatabaseInfo(QString(), false, parent);
    info->m_path.clear();
    info->m_name = name;
    info->m_zonePrefix = zonePrefix;
    info->m_cloudOnly = true;
    info->m_modificationDate = modificationDate;
    return info;
}

int DatabasesManagerDatabaseInfo::databaseType() const
{
    if (m_cloudOnly)
        return CloudKitOnlyDatabase;
    // Asked before the zone, so a package in the drive is reported as type 3 even when its
    // metadata also names a zone.
    if (CloudDrive::sharedCloudDrive()->contains(m_path))
        return ICloudDriveDatabase;
    return m_zonePrefix.isEmpty() ? LocalDatabase : LocalDatabaseSyncedWithCloudKit;
}

bool DatabasesManagerDatabaseInfo::isDownloading() const
{
    // m_path is empty for a cloud-only tree, so the drive is asked only about real packages; the
    // flag covers the tree's own download.
    return m_downloading || (!m_cloudOnly && CloudDrive::sharedCloudDrive()->isDownloading(m_path));
}

bool DatabasesManagerDatabaseInfo::isUploading() const
{
    return !m_cloudOnly && CloudDrive::sharedCloudDrive()->isUploading(m_path);
}

float DatabasesManagerDatabaseInfo::percentageDownloaded() const
{
    return m_cloudOnly ? 100.0f : CloudDrive::sharedCloudDrive()->percentageDownloaded(m_path);
}

float DatabasesManagerDatabaseInfo::percentageUploaded() const
{
    return m_cloudOnly ? 0.0f : CloudDrive::sharedCloudDrive()->percentageUploaded(m_path);
}

void DatabasesManagerDatabaseInfo::setDownloading(bool downloading)
{
    if (downloading == m_downloading)
        return;
    m_downloading = downloading;
    didChangeValueForKey(QStringLiteral("isDownloading"));
    // isSyncing is computed from isDownloading, so its observers must be told as well.
    didChangeValueForKey(QStringLiteral("isSyncing"));
}

// Only the last extension is dropped from the name: "Smith.2020.kwvpkg" is listed as "Smith.2020".
DatabasesManagerDatabaseInfo::DatabasesManagerDatabaseInfo(
    const QString &path, bool inDatabasesFolder, QObject *parent)
    : QObject(parent)
    , m_path(QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
    , m_name(QFileInfo(DatabasesManager::readableFileName(path)).completeBaseName())
    , m_inDatabasesFolder(inDatabasesFolder)
{
    refresh();
}

DatabasesManagerDatabaseInfo::~DatabasesManagerDatabaseInfo()
{
    // The check's thread ends before the object does, so its answer never reaches a dead object.
    m_check.reset();
}

QDateTime DatabasesManagerDatabaseInfo::modificationDateOfDatabaseAtPath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return info.lastModified();
    // A folder's own date does not move when a file inside it is rewritten, so the files are
    // asked. With the store saved at 10:00 and its "-wal" written at 10:05 the answer is 10:05;
    // the folder's date serves only when none of the three exists.
    QDateTime newest;
    const QString store = storePathOf(path);
    for (const QString &file : {store, store + QStringLiteral("-journal"), store + QStringLiteral("-wal")}) {
        const QFileInfo fileInfo(file);
        if (fileInfo.exists() && (!newest.isValid() || fileInfo.lastModified() > newest))
            newest = fileInfo.lastModified();
    }
    return newest.isValid() ? newest : info.lastModified();
}

bool DatabasesManagerDatabaseInfo::refresh()
{
    if (m_cloudOnly)
        return false;
    const QFileInfo info(m_path);
    const QDateTime date = modificationDateOfDatabaseAtPath(m_path);
    bool readOnly = !info.isWritable();
    // A writable package folder may still hold a store that cannot be written, which makes the
    // database read-only too.
    if (!readOnly && info.isDir()) {
        const QFileInfo store(storePathOf(m_path));
        readOnly = store.exists() && !store.isWritable();
    }

    QStringList changed;
    if (date != m_modificationDate) {
        m_modificationDate = date;
        changed << QStringLiteral("modificationDate");
    }
    if (readOnly != m_readOnly) {
        m_readOnly = readOnly;
        changed << QStringLiteral("isReadOnlyDatabase");
    }
    // The counts only change with the content, so the store is read again only then.
    const bool storeExists = isPackage(m_path) && QFileInfo::exists(storePathOf(m_path));
    // m_countsRead forces the first read even if date and read-only flag happen to equal the
    // members' initial values.
    if (!m_countsRead || !changed.isEmpty()) {
        m_countsRead = true;
        // Starting from 0 brings the counts back to 0 when the store has gone or records none.
        int persons = 0, families = 0;
        m_schemaDamage = Message();
        if (storeExists) {
            QVariantMap metadata = SQLiteStore::readMetadata(storePathOf(m_path), &m_schemaDamage);
            persons =
                metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataPersonCount))
                    .toInt();
            families =
                metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataFamilyCount))
                    .toInt();
            const QString zone = readZonePrefix(metadata);
            if (zone != m_zonePrefix) {
                // The type depends on whether the zone is empty (0 without, 2 with), so both keys
                // change together.
                m_zonePrefix = zone;
                changed << QStringLiteral("databaseType") << QStringLiteral("cloudKitZonePrefix");
            }
        } else if (DatabasesManager::isNameReadInAnotherEncoding(m_path)) {
            // Listed under a name in another encoding: it cannot be opened by that name.
            m_schemaDamage = DatabaseMessages::make(
                DatabaseMessages::NameNotText, DatabasesManager::readableFileName(m_path))
                                 .withDetail(m_path);
        }
        if (persons != m_personCount) {
            m_personCount = persons;
            changed << QStringLiteral("personCount");
        }
        if (families != m_familyCount) {
            m_familyCount = families;
            changed << QStringLiteral("familyCount");
        }
    }
    // The same answer an open would give: the schema read above, and the whole check of the pages,
    // which this process remembers for a store it checked or saved and runs aside for any other.
    Message damage = m_schemaDamage;
    // Damage found in the schema already settles the answer, so the pages are not checked on top
    // of it.
    if (damage.isEmpty() && storeExists) {
        switch (SQLiteStore::knownCheckResult(storePathOf(m_path), &damage)) {
        case SQLiteStore::CheckResult::Unknown:
            damage = m_damage; // the last answer stands until the check gives the new one
            startWholeCheck();
            break;
        case SQLiteStore::CheckResult::Whole:
            damage = Message();
            break;
        case SQLiteStore::CheckResult::Damaged:
            break;
        }
    }
    if (damage != m_damage) {
        // Taken before the assignment because isDamaged reads m_damage. One damage message
        // replacing another is stored without announcing the key.
        const bool wasDamaged = isDamaged();
        m_damage = damage;
        if (wasDamaged != isDamaged())
            changed << QStringLiteral("isDamaged");
    }
    // Announced only after every member is written, so an observer that reads other keys in its
    // callback finds them all up to date.
    for (const QString &key : std::as_const(changed))
        didChangeValueForKey(key);
    return !changed.isEmpty();
}

void DatabasesManagerDatabaseInfo::startWholeCheck()
{
    const QString store = storePathOf(m_path);
    // Not in the middle of a save: the next look at the folder, once it is done, checks.
    if (QFileInfo(store + QStringLiteral("-journal")).exists())
        return;
    // A check that could not give an answer (the store changed while it ran) is tried again only
    // once the store changes again.
    const QFileInfo file(store);
    // Size and time together identify the store's state: 4096 bytes changed at millisecond
    // 1700000000000 give "4096/1700000000000".
    const QString stamp = QString::number(file.size()) + QLatin1Char('/')
        + QString::number(file.lastModified().toMSecsSinceEpoch());
    if (m_check || stamp == m_checkedStamp)
        return;
    // Recorded before the check starts. If the result is still unknown afterwards, the refresh in
    // wholeCheckDidFinish meets the same stamp and stops here instead of checking in an endless
    // loop.
    m_checkedStamp = stamp;
    m_check = std::make_unique<Parallel::BackgroundTask>([this, store] {
        // The answer is kept by the store's record of checks, which refresh reads.
        SQLiteStore::checkStoreFile(store);
        // Queued so that it runs on this object's own thread, where the members may be changed and
        // the finished task destroyed.
        QMetaObject::invokeMethod(
            this, &DatabasesManagerDatabaseInfo::wholeCheckDidFinish, Qt::QueuedConnection);
    });
}

void DatabasesManagerDatabaseInfo::wholeCheckDidFinish()
{
    // Must come before refresh: while m_check is set startWholeCheck refuses to start, and a store
    // that changed during the check would not get its new one.
    m_check.reset();
    // A check that confirms what was already shown changes no key, so the list is not told to
    // update.
    if (refresh())
        NotificationCenter::defaultCenter()->post(
            QLatin1String(PackageKeys::AvailableDatabasesChangedNotification));
}
