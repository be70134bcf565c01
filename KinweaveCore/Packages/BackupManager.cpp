/*
 * Keeps dated copies of databases, one folder per tree, and restores or deletes them. A backup's
 * file name carries its time and kind, and listing, sorting and the check whether an automatic
 * backup is due read that name alone. Restoring and deleting first look the given path up in the
 * listing, so they act only on what the listing would show. Failures go through failWith with a
 * message and come back as an empty path or false.
 */
#include "KinweaveCore/Packages/BackupManager.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Packages/CoreDataModelHelper.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/PackagesLogging.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Store/SQLiteStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <algorithm>

namespace {
// Writing and parsing share this format, so a change to it makes the backups already on disk
// unreadable to parseBackupName, and they drop out of every list.
constexpr char kDateFormat[] = "yyyyMMdd-HHmmss-zzz";
constexpr char kAutomatic[] = "auto";
constexpr char kManual[] = "manual";

QString cleanAbsolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// "20260102-030405-006-auto": the date part and the kind.
bool parseBackupName(const QString &backup, QDateTime *date, bool *automatic)
{
    const QString base = QFileInfo(backup).completeBaseName();
    // The date holds dashes itself, so the split is at the last one: "20260102-030405-006-auto"
    // gives "20260102-030405-006" and "auto".
    const int dash = base.lastIndexOf(QLatin1Char('-'));
    if (dash < 0)
        return false;
    const QString kind = base.mid(dash + 1);
    if (kind != QLatin1String(kAutomatic) && kind != QLatin1String(kManual))
        return false;
    const QDateTime parsed = QDateTime::fromString(base.left(dash), QLatin1String(kDateFormat));
    if (!parsed.isValid())
        return false;
    // Both results are optional and are written only after the whole name has parsed; a caller
    // that just tests a name passes null for them.
    if (date)
        *date = parsed;
    if (automatic)
        *automatic = kind == QLatin1String(kAutomatic);
    return true;
}
} // namespace

BackupManager *BackupManager::sharedBackupManager()
{
    static BackupManager *shared = new BackupManager;
    return shared;
}

QString BackupManager::backupsFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Kinweave/Backups");
}

QString BackupManager::treeNameForURL(const QString &path)
{
    // The tree's folder name must stay inside the backups folder, like a database name does.
    const QString safe =
        DatabasesManager::safeDatabaseFileName(QFileInfo(cleanAbsolutePath(path)).completeBaseName());
    return QFileInfo(safe).completeBaseName();
}

QDateTime BackupManager::now() const
{
    // A time set for testing replaces the clock as long as it is valid; it then stands still for
    // every call.
    return m_now.isValid() ? m_now : QDateTime::currentDateTime();
}

QString BackupManager::copyDatabaseAtURLToBackup(const QString &path, bool automatic, Message *error)
{
    const QFileInfo source(cleanAbsolutePath(path));
    const QString folder = backupsFolderPath() + QLatin1Char('/') + treeNameForURL(path);
    if (!source.exists() || !QDir().mkpath(folder)) {
        failWith(error,
            DatabaseMessages::make(DatabaseMessages::CannotBackUp, source.fileName()).withDetail(folder),
            lcPackages());
        return QString();
    }
    const QString base = now().toString(QLatin1String(kDateFormat)) + QLatin1Char('-')
        + QLatin1String(automatic ? kAutomatic : kManual);
    QString target = folder + QLatin1Char('/') + base + QLatin1Char('.') + source.suffix();
    // Two backups within the same millisecond: the later one waits for the next free stamp.
    for (int step = 1; QFileInfo::exists(target); ++step) {
        // The stamp moves ahead by step milliseconds: with the clock standing at 006 and that name
        // taken, 007 is tried, then 008. Kind and suffix stay the same, so an automatic and a
        // manual backup may share a stamp.
        target = folder + QLatin1Char('/') + now().addMSecs(step).toString(QLatin1String(kDateFormat))
            + QLatin1Char('-') + QLatin1String(automatic ? kAutomatic : kManual) + QLatin1Char('.')
            + source.suffix();
    }
    if (!DatabasesManager::copyItem(source.filePath(), target)) {
        failWith(error,
            DatabaseMessages::make(DatabaseMessages::CannotBackUp, source.fileName())
                .withDetail(source.filePath() + QStringLiteral(" → ") + target),
            lcPackages());
        return QString();
    }
    return target;
}

bool BackupManager::isAutomaticBackupForTreeAtURLNecessary(const QString &path, int thresholdInMinutes) const
{
    // The product is taken in 64 bits so that a large threshold can't overflow an int. At 12:00
    // with a threshold of 60 the limit is 11:00.
    const QDateTime limit = now().addSecs(-qint64(thresholdInMinutes) * 60);
    for (const QString &backup : backupURLsForTreeName(treeNameForURL(path))) {
        QDateTime date;
        bool automatic = false;
        // Manual backups don't count. The comparison is strict: with a limit of 11:00:00.000, a
        // backup made at that moment no longer holds off a new one, while one made a millisecond
        // later does.
        if (parseBackupName(backup, &date, &automatic) && automatic && date > limit)
            return false;
    }
    return true;
}

bool BackupManager::createAutomaticBackupForTreeAtURLIfNecessary(const QString &path, int thresholdInMinutes)
{
    if (!isAutomaticBackupForTreeAtURLNecessary(path, thresholdInMinutes))
        return false;
    // False therefore has two meanings here, that no backup was due or that the copy failed; the
    // reason for a failure isn't passed on.
    return !copyDatabaseAtURLToBackup(path, true).isEmpty();
}

QStringList BackupManager::allBackupTreeNames() const
{
    QStringList names;
    const QFileInfoList folders =
        QDir(backupsFolderPath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &folder : folders) {
        // A folder without a single recognised backup is left out, so every name returned has
        // something to list.
        if (!backupURLsForTreeName(folder.fileName()).isEmpty())
            names.append(folder.fileName());
    }
    return names;
}

QStringList BackupManager::backupURLsForTreeName(const QString &treeName) const
{
    QStringList backups;
    // The name becomes one folder below the backups folder; a slash or a leading dot (as in "..")
    // could lead elsewhere, so such names list nothing.
    if (treeName.isEmpty() || treeName.contains(QLatin1Char('/')) || treeName.startsWith(QLatin1Char('.')))
        return backups;
    const QDir folder(backupsFolderPath() + QLatin1Char('/') + treeName);
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        // Both tests must hold: the extension of a database and a name that parses. Other files in
        // the folder are passed over, and each backup that remains has a valid date to sort by.
        if (DatabasesManager::isDatabaseFileName(entry.fileName())
            && parseBackupName(entry.fileName(), nullptr, nullptr))
            backups.append(cleanAbsolutePath(entry.filePath()));
    }
    std::sort(backups.begin(), backups.end(),
        [this](const QString &a, const QString &b) { return backupDateForURL(a) > backupDateForURL(b); });
    return backups;
}

QImage BackupManager::displayIconForURL(const QString &) const
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("DocIcon"));
}

QString BackupManager::displayNameForURL(const QString &backup) const
{
    // The tree's name is the name of the folder around the backup, so
    // ".../Backups/Smith/20260102-030405-006-auto.kwvpkg" gives "Smith".
    return QFileInfo(QFileInfo(backup).absolutePath()).fileName();
}

QDateTime BackupManager::backupDateForURL(const QString &backup) const
{
    QDateTime date;
    parseBackupName(backup, &date, nullptr);
    // Stays an invalid date when the name doesn't parse.
    return date;
}

QString BackupManager::displayBackupDateForURL(const QString &backup) const
{
    return QLocale().toString(backupDateForURL(backup), QLocale::ShortFormat);
}

QString BackupManager::displayKWVVersionForURL(const QString &backup) const
{
    const QFileInfo info(backup);
    // A backup that is a single file instead of a package folder has no metadata to read and
    // counts as the first database version.
    if (!info.isDir())
        return QString::number(CoreDataModelHelper::firstDatabaseVersion);
    const QVariant version = CoreDataPackageController::metadataForPackageAtURL(backup).value(
        QLatin1String(PackageKeys::coreDataPackageController_MetadataModelVersion));
    return QString::number(
        version.isValid() ? version.toInt() : CoreDataModelHelper::currentDatabaseVersion());
}

bool BackupManager::isAutomaticBackup(const QString &backup) const
{
    bool automatic = false;
    return parseBackupName(backup, nullptr, &automatic) && automatic;
}

bool BackupManager::isStoredBackup(const QString &backup) const
{
    const QString clean = cleanAbsolutePath(backup);
    // The listing holds clean absolute paths, so the given path is brought to the same form before
    // the lookup. A file elsewhere whose parent folder merely has a tree's name isn't found,
    // because the listing is built from the backups folder.
    return backupURLsForTreeName(displayNameForURL(clean)).contains(clean);
}

QString BackupManager::restoreBackupFromDatabaseURL(const QString &backup, Message *error)
{
    const QString name = QFileInfo(backup).fileName();
    if (!isStoredBackup(backup)) {
        failWith(error, DatabaseMessages::make(DatabaseMessages::NotABackup, name).withDetail(backup),
            lcPackages());
        return QString();
    }
    DatabasesManager *manager = DatabasesManager::sharedDatabasesManager();
    // The restored copy takes the tree's name, not the dated one, and firstFreePath picks a path
    // not yet in use, so an existing database of that name isn't replaced.
    const QString target = DatabasesManager::firstFreePath(cleanAbsolutePath(manager->localDatabasesURL()),
        displayNameForURL(backup), QFileInfo(backup).suffix());
    if (!DatabasesManager::copyItem(cleanAbsolutePath(backup), target)) {
        failWith(error, DatabaseMessages::make(DatabaseMessages::CannotRestore, name).withDetail(target),
            lcPackages());
        return QString();
    }
    // Told only after the copy is complete, so that whoever lists the databases then finds the
    // restored one.
    manager->databasesChanged();
    return target;
}

bool BackupManager::deleteBackupAtURL(const QString &backup, Message *error)
{
    const QString name = QFileInfo(backup).fileName();
    if (!isStoredBackup(backup))
        return failWith(error, DatabaseMessages::make(DatabaseMessages::NotABackup, name).withDetail(backup),
            lcPackages());
    const QFileInfo info(cleanAbsolutePath(backup));
    // isDir follows links, hence the second test: a link to a folder is removed as a link, and the
    // folder it points to keeps its contents.
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(info.filePath()).removeRecursively()
                                                           : QFile::remove(info.filePath());
    if (!removed)
        return failWith(error,
            DatabaseMessages::make(DatabaseMessages::CannotRestore, name).withDetail(backup), lcPackages());
    return true;
}
