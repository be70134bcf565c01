/*
 * Keeps the list of known databases and carries out the file work on them: copying, moving,
 * renaming, deleting and choosing names. Folder watching and cloud drive signals lead to a delayed
 * rescan, which compares the paths found with the info objects held, creates or drops objects and
 * renews the watches. A notification tells listeners of changes. Methods that change files end in
 * databasesChanged or finishCloudMove, so the list follows at once. Copies are built under a
 * hidden name and renamed, so a half-written database does not appear under its final name.
 */
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/CloudDrive.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"
#include "KinweaveCore/Packages/PackagesLogging.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Support/PackagePlaces.h"

#include "platform/Deferred.h"
#include "platform/NotificationCenter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The cleaned text is the key under which infos are stored and compared, so every path is brought
// to this form first: "/a/b/../c" becomes "/a/c". Links are not resolved.
QString cleanAbsolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Copies a file or a folder with everything in it. What inside it leads out of it (a link, another
// file system mounted there) stays behind: a package is copied, never what a link in it names.
// Nothing is left at target when the copy fails. The writer's lock of a package stays behind: the
// copy is no open package, and a lock naming this process would keep it read-only for as long as
// the process runs.
bool copyRecursively(const QString &source, const QString &target, const QString &root = QString())
{
    const QFileInfo info(source);
    // The first call has no root, so the item asked for is copied wherever it lies. Deeper calls
    // carry the first source as root. An entry that leads out counts as success, so one such link
    // does not fail the whole copy.
    if (!root.isEmpty() && !PackagePlaces::isOwn(root, source)) {
        qCWarning(lcPackages).noquote() << "Not copied, it leads out of the package:" << source;
        return true;
    }
    if (info.isSymLink())
        return QFile::link(info.symLinkTarget(), target);
    if (!info.isDir())
        return QFile::copy(source, target);
    // mkdir makes one level and fails when the folder exists, so a copy is never mixed into a
    // folder already there.
    if (!QDir().mkdir(target))
        return false;
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // The test is made at each level of the tree, but only for files: a folder that happens to
        // have this name is copied.
        if (entry.fileName() == QLatin1String(CoreDataPackageController::lockFileName) && entry.isFile())
            continue;
        if (!copyRecursively(entry.filePath(), target + QLatin1Char('/') + entry.fileName(),
                root.isEmpty() ? source : root)) {
            QDir(target).removeRecursively();
            return false;
        }
    }
    return true;
}

// QFileInfo::exists follows links and says false for one whose target is gone. The second test
// finds such a link, which still occupies the name.
bool exists(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// A hidden name beside target, short whatever target is called: any name the folder can hold can be
// copied to.
QString stagingPathBeside(const QString &target)
{
    // Being in the same folder, the staged copy can be renamed into place without copying again.
    // The name has 34 characters, and its leading dot keeps it out of the list of databases.
    return QFileInfo(target).absolutePath() + QStringLiteral("/.kinweave-")
        + QUuid::createUuid().toString(QUuid::Id128).left(16) + QStringLiteral(".partial");
}

// Whether the bytes of a file name come back as they are from the text Qt makes of them.
bool roundTrips(const QByteArray &name)
{
    // With UTF-8 file names, a lone byte E9 decodes to the replacement character, which encodes as
    // EF BF BD. The bytes differ, so the name does not survive the trip.
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

// The names in a folder as the file system holds them.
QList<QByteArray> rawNamesIn(const QString &folder)
{
    // The C functions are used because they give the bytes untouched. A folder that cannot be
    // opened yields an empty list, the same as an empty one.
    QList<QByteArray> names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

// A name in another encoding than UTF-8, as the user most likely wrote it: older systems and
// archives write Latin-1.
QString readableName(const QByteArray &name)
{
    return roundTrips(name) ? QFile::decodeName(name) : QString::fromLatin1(name);
}

// A link to a folder is removed as a link. Treating it as a folder would empty the place it points
// to.
void removeItem(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}
} // namespace

bool DatabasesManager::copyItem(const QString &source, const QString &target)
{
    // An existing target is never overwritten here; copyItemReplacing is the method for that.
    if (exists(target) || !exists(source))
        return false;
    const QString staging = stagingPathBeside(target);
    if (!copyRecursively(source, staging)) {
        removeItem(staging);
        return false;
    }
    // Looked at again because copying can take long and something may have taken the name
    // meanwhile. The staged copy is then thrown away.
    if (exists(target) || !QDir().rename(staging, target)) {
        removeItem(staging);
        return false;
    }
    return true;
}

// Works in three steps: a full copy is staged, the old target is renamed aside, and the copy is
// renamed into its place. The old target is deleted only at the end, so a failed copy costs
// nothing.
bool DatabasesManager::copyItemReplacing(
    const QString &source, const QString &target, const QString &leaveOut)
{
    if (!exists(source))
        return false;
    const QString staging = stagingPathBeside(target);
    bool ok = copyRecursively(source, staging);
    // The part to leave out is removed from the staged copy, before anything at target is touched.
    // If that fails, the whole replacement is given up.
    if (ok && !leaveOut.isEmpty() && exists(staging + QLatin1Char('/') + leaveOut))
        ok = PackagePlaces::removeOwnFolder(staging, staging + QLatin1Char('/') + leaveOut);
    // What was at target moves aside until the copy has taken its place.
    const QString aside = exists(target) ? stagingPathBeside(target) : QString();
    if (ok && !aside.isEmpty())
        ok = QDir().rename(target, aside);
    // When the second rename fails, the old item gets its name back, so target is not left empty
    // by a failed replacement.
    if (ok && !QDir().rename(staging, target)) {
        ok = false;
        if (!aside.isEmpty())
            QDir().rename(aside, target);
    }
    if (!ok) {
        removeItem(staging);
        return false;
    }
    if (!aside.isEmpty())
        removeItem(aside);
    return true;
}

// Gives a name for display only. The text returned may not lead back to the file, so it must not
// be used as a path.
QString DatabasesManager::readableFileName(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // A name without the replacement character was decoded whole. One whose path exists really
    // contains that character, so it is right as it stands.
    if (!name.contains(QChar(QChar::ReplacementCharacter)) || info.exists())
        return name;
    // The folder is searched for raw bytes that decode to the same damaged text. If several do,
    // the first one found decides.
    for (const QByteArray &raw : rawNamesIn(info.absolutePath())) {
        if (!roundTrips(raw) && QFile::decodeName(raw) == name)
            return readableName(raw);
    }
    return name;
}

bool DatabasesManager::isNameReadInAnotherEncoding(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // All three tests rule out a name that can be reached as it is. Only a path that leads nowhere
    // is worth comparing with the raw names.
    if (!name.contains(QChar(QChar::ReplacementCharacter)) || info.exists() || info.isSymLink())
        return false;
    const QList<QByteArray> raw = rawNamesIn(info.absolutePath());
    return std::any_of(raw.cbegin(), raw.cend(),
        [&name](const QByteArray &entry) { return !roundTrips(entry) && QFile::decodeName(entry) == name; });
}

// A rename is tried first, as it is quick and leaves no moment with two copies. Whichever way
// succeeds, an existing target is refused beforehand.
bool DatabasesManager::moveItem(const QString &source, const QString &target)
{
    if (exists(target) || !exists(source))
        return false;
    if (QDir().rename(source, target))
        return true;
    // Another file system: copy, and remove the original only when the copy is whole.
    if (!copyItem(source, target))
        return false;
    removeItem(source);
    return true;
}

QString DatabasesManager::firstFreePath(
    const QString &folder, const QString &baseName, const QString &extension)
{
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    // A name that fills the file system's limit is shortened to make room for its number.
    const auto named = [&](const QString &number) {
        // Each try starts again from the full base name, because a longer number may need more
        // room. Characters are cut from the end until the encoded name fits, and a surrogate pair
        // is removed as a whole.
        QString base = baseName;
        while (!base.isEmpty() && QFile::encodeName(base + number + suffix).size() > maximumFileNameBytes)
            base.chop(base.size() >= 2 && base.back().isLowSurrogate() ? 2 : 1);
        return folder + QLatin1Char('/') + base + number + suffix;
    };
    QString path = named(QString());
    // Numbering starts at 2, since the plain name counts as the first: "Family", then "Family 2",
    // then "Family 3". A dangling link also makes a name taken.
    for (int number = 2; exists(path); ++number)
        path = named(QLatin1Char(' ') + QString::number(number));
    return path;
}

DatabasesManager *DatabasesManager::sharedDatabasesManager()
{
    // Created on first use and never deleted, so it stays valid while other objects are torn down
    // at exit.
    static DatabasesManager *shared = new DatabasesManager;
    return shared;
}

DatabasesManager::DatabasesManager() = default;

DatabasesManager::~DatabasesManager() = default;

void DatabasesManager::startup()
{
    // This and the next call are made for their side effect: both folders are created if missing,
    // and the paths returned are not needed.
    pathToKinweaveTempFolder();
    localDatabasesURL();
    // Guarded so that a second startup neither makes another watcher nor connects its signal
    // twice.
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(
            m_watcher, &QFileSystemWatcher::directoryChanged, this, &DatabasesManager::folderContentChanged);
    }
    m_started = true;
    static bool followsDrive = false;
    // The flag is static, so the connection is made once for the process however often startup
    // runs.
    if (!followsDrive) {
        // Transfers and versions of the drive change what the list shows.
        followsDrive = true;
        connect(CloudDrive::sharedCloudDrive(), &CloudDrive::changed, this, [this] {
            // The notification is posted whatever rescan answers, because a transfer's state can
            // change while the paths and infos stay the same.
            Deferred::call(this, QStringLiteral("driveChanged"), 50, [this] {
                rescan();
                NotificationCenter::defaultCenter()->post(
                    QLatin1String(PackageKeys::AvailableDatabasesChangedNotification));
            });
        });
    }
    rescan();
}

// Returns an empty string when no private folder can be had, so callers must test the result
// before building a path from it.
QString DatabasesManager::pathToKinweaveTempFolder()
{
    const QString base =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Kinweave");
    const QString path = base + QStringLiteral("/Temporary Files");
    if (!QDir().mkpath(base)) {
        qCWarning(lcPackages).noquote() << "The temporary folder cannot be created in" << base;
        return QString();
    }
    const QByteArray native = QFile::encodeName(path);
    // The mode is given at creation, so the folder is never open to others in between. One that
    // already exists is accepted here and examined below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        qCWarning(lcPackages).noquote() << "The temporary folder cannot be created:" << path;
        return QString();
    }
    // Only a real folder of this user will do: never a link someone placed there.
    struct stat status;
    // lstat looks at the name itself, where stat would follow a link and judge the folder behind
    // it.
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::geteuid()) {
        qCWarning(lcPackages).noquote()
            << "The temporary folder is not a private folder of this user:" << path;
        return QString();
    }
    // The mask includes the special bits as well as the permissions. A folder of mode 0755 is
    // brought to 0700, and one that cannot be changed is refused.
    if ((status.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        qCWarning(lcPackages).noquote() << "The temporary folder cannot be made private:" << path;
        return QString();
    }
    return path;
}

void DatabasesManager::cleanupKinweaveTempFolder()
{
    const QString folder = pathToKinweaveTempFolder();
    // With an empty path QDir would mean the current folder, and the loop below would delete its
    // contents.
    if (folder.isEmpty())
        return;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // QDir::removeRecursively removes links inside the folder without following them.
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        if (!removed)
            qCWarning(lcPackages).noquote() << "A temporary file cannot be removed:" << entry.filePath();
    }
}

QString DatabasesManager::standardLocalDatabasesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Kinweave/Databases");
}

// The folder is created on demand, which is why callers can list it right away. The path is
// returned even if creation failed; the failure is only logged.
QString DatabasesManager::localDatabasesURL() const
{
    const QString folder = m_customFolder.isEmpty() ? standardLocalDatabasesPath() : m_customFolder;
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        qCWarning(lcPackages).noquote() << "The databases folder cannot be created:" << folder;
    return folder;
}

// True means that the new folder is in use, not that every database was moved. The caller has to
// look at error as well, since it is also filled when some stayed behind.
bool DatabasesManager::setCustomLocalDatabaseURL(const QString &folder, bool migrate, Message *error)
{
    const QString target = cleanAbsolutePath(folder);
    // The folder is created if needed and must be writable. Nothing has changed yet, so a refusal
    // leaves the former folder in use.
    if (target.isEmpty() || (!QFileInfo(target).isDir() && !QDir().mkpath(target))
        || !QFileInfo(target).isWritable()) {
        return failWith(error,
            DatabaseMessages::make(DatabaseMessages::FolderUnusable, folder).withDetail(target),
            lcPackages());
    }
    const QString current = cleanAbsolutePath(localDatabasesURL());
    if (target == current)
        return true;
    bool allMoved = true;
    if (migrate) {
        for (const QString &path : databasePathsInFolder()) {
            const QString destination = target + QLatin1Char('/') + QFileInfo(path).fileName();
            // moveItem refuses a destination that exists, so a database whose name is taken in the
            // new folder stays where it was. The loop goes on with the others.
            if (!moveItem(path, destination)) {
                allMoved = false;
                qCWarning(lcPackages).noquote()
                    << "The database could not be moved to the new folder:" << path;
            }
        }
    }
    // The standard folder is stored as an empty string, which is how localDatabasesURL and the
    // reset recognise that no custom folder is set.
    m_customFolder = target == cleanAbsolutePath(standardLocalDatabasesPath()) ? QString() : target;
    if (m_started) {
        rescan();
        NotificationCenter::defaultCenter()->post(
            QLatin1String(PackageKeys::AvailableDatabasesChangedNotification));
    }
    if (!allMoved) {
        // The folder is in use all the same; the message tells what stayed behind.
        failWith(
            error, DatabaseMessages::make(DatabaseMessages::NotAllMoved).withDetail(target), lcPackages());
    }
    return true;
}

// Only the setting is cleared. Databases in the custom folder are not moved and drop out of the
// list with the rescan.
void DatabasesManager::resetCustomLocalDatabaseURLToContainer()
{
    if (m_customFolder.isEmpty())
        return;
    m_customFolder.clear();
    if (m_started) {
        rescan();
        NotificationCenter::defaultCenter()->post(
            QLatin1String(PackageKeys::AvailableDatabasesChangedNotification));
    }
}

QStringList DatabasesManager::databaseExtensions()
{
    return {QLatin1String(CoreDataPackageController::packageExtension), QStringLiteral("kwv"),
        QStringLiteral("kwvsql")};
}

bool DatabasesManager::isDatabaseFileName(const QString &fileName)
{
    // Hidden names are refused first, which hides the staging and migration paths used while
    // copying and converting.
    if (fileName.startsWith(QLatin1Char('.')))
        return false;
    const QFileInfo info(fileName);
    // The suffix is what follows the last dot and is compared with case: "a.b.kwv" is a database
    // name, "a.KWV" is not.
    return !info.completeBaseName().isEmpty() && databaseExtensions().contains(info.suffix());
}

// Collects paths from three places: the normal folder listing, the raw names that Qt cannot
// represent, and the cloud drive. Each path appears once, as the later two check what is already
// there.
QStringList DatabasesManager::databasePathsInFolder() const
{
    QStringList paths;
    const QString folder = localDatabasesURL();
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!isDatabaseFileName(entry.fileName()))
            continue;
        // A current package is always a folder.
        if (entry.suffix() == QLatin1String(CoreDataPackageController::packageExtension) && !entry.isDir())
            continue;
        paths.append(cleanAbsolutePath(entry.filePath()));
    }
    // Names in another encoding are left out by the listing: they are shown all the same, as
    // databases that cannot be opened until renamed.
    for (const QByteArray &raw : rawNamesIn(folder)) {
        const QString name = QFile::decodeName(raw);
        const QString path = cleanAbsolutePath(folder + QLatin1Char('/') + name);
        // Two raw names can decode to the same damaged text. They share one path and therefore one
        // entry in the list.
        if (!roundTrips(raw) && isDatabaseFileName(name) && !paths.contains(path))
            paths.append(path);
    }
    // The cloud drive's packages are databases of the list as well.
    for (const QString &path : CloudDrive::sharedCloudDrive()->packagePaths())
        if (!paths.contains(path))
            paths.append(path);
    return paths;
}

void DatabasesManager::watchFolder()
{
    if (!m_watcher)
        return;
    // The watches are dropped and set anew each time, so folders of databases that are gone do not
    // stay watched and renamed ones are picked up.
    const QStringList watched = m_watcher->directories();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    // The folder tells of databases added, removed and renamed; a package folder tells of saves
    // (the store's journal comes and goes).
    QStringList paths {localDatabasesURL(), CloudDrive::sharedCloudDrive()->folder()};
    // Only package folders are added. The watcher's signal connected in startup is
    // directoryChanged, so a write inside a single-file database is not reported through it.
    for (auto it = m_infos.cbegin(); it != m_infos.cend(); ++it) {
        if (QFileInfo(it.key()).isDir())
            paths.append(it.key());
    }
    m_watcher->addPaths(paths);
}

void DatabasesManager::folderContentChanged()
{
    // A save or a copy changes the folders many times in a row: look once it has settled.
    Deferred::call(this, QStringLiteral("rescan"), 100, [this] {
        // The notification depends on a real difference here, so a folder event that changed
        // nothing in the list does not make the views reload.
        if (rescan())
            NotificationCenter::defaultCenter()->post(
                QLatin1String(PackageKeys::AvailableDatabasesChangedNotification));
    });
}

// Brings m_infos in line with the paths found and tells whether anything differed. Objects for
// paths that remain are kept and refreshed, so pointers held by views stay good across a rescan.
bool DatabasesManager::rescan()
{
    const QStringList paths = databasePathsInFolder();
    bool changed = false;
    for (auto it = m_infos.begin(); it != m_infos.end();) {
        if (!paths.contains(it.key())) {
            // Views may still hold the object in this pass of the event loop.
            it.value()->deleteLater();
            it = m_infos.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    for (const QString &path : paths) {
        if (DatabasesManagerDatabaseInfo *info = m_infos.value(path)) {
            // refresh() stands first on purpose. With changed on the left, the short circuit of ||
            // would skip refreshing all infos after the first change.
            changed = info->refresh() || changed;
        } else {
            m_infos.insert(path, new DatabasesManagerDatabaseInfo(path, true, this));
            changed = true;
        }
    }
    // Comes last because watchFolder reads the keys of m_infos, which must already match the new
    // state.
    watchFolder();
    return changed;
}

QList<DatabasesManagerDatabaseInfo *>
DatabasesManager::allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases()
{
    // The order matters: updateCloudOnlyInfos compares the zones with the local infos, so these
    // have to be current first.
    rescan();
    updateCloudOnlyInfos();
    QList<DatabasesManagerDatabaseInfo *> infos = m_infos.values() + m_cloudOnlyInfos.values();
    std::sort(infos.begin(), infos.end(),
        [](const DatabasesManagerDatabaseInfo *a, const DatabasesManagerDatabaseInfo *b) {
            // Newest first, then by name, then by path. The last step separates databases with
            // equal dates and names, so their order does not change from call to call.
            if (a->modificationDate() != b->modificationDate())
                return a->modificationDate() > b->modificationDate();
            const int byName = QString::localeAwareCompare(a->databaseName(), b->databaseName());
            return byName != 0 ? byName < 0 : a->databaseURL() < b->databaseURL();
        });
    return infos;
}

void DatabasesManager::updateCloudOnlyInfos()
{
    CloudKitCoordinator *coordinator = CloudKitCoordinator::sharedCloudKitCoordinator();
    // Prefixes of zones that already have a local database. Such a zone is skipped below, so it is
    // not listed a second time as a cloud-only entry.
    QSet<QString> local;
    for (const DatabasesManagerDatabaseInfo *info : std::as_const(m_infos)) {
        if (!info->cloudKitZonePrefix().isEmpty())
            local.insert(info->cloudKitZonePrefix());
    }
    QSet<QString> listed;
    for (const CloudKitZone &zone : coordinator->zones()) {
        if (local.contains(zone.zonePrefix))
            continue;
        // Noted for existing and new infos alike, because the loop at the end drops every prefix
        // not in this set.
        listed.insert(zone.zonePrefix);
        DatabasesManagerDatabaseInfo *info = m_cloudOnlyInfos.value(zone.zonePrefix);
        if (!info) {
            info = DatabasesManagerDatabaseInfo::cloudOnlyInfo(
                zone.zonePrefix, zone.name, zone.modificationDate, this);
            m_cloudOnlyInfos.insert(zone.zonePrefix, info);
        }
        // Set on each pass, since a download can start or end while the info object remains the
        // same.
        info->setDownloading(coordinator->isDownloadingZone(zone.zonePrefix));
    }
    // Drops infos whose zone has vanished or has meanwhile become a local database. deleteLater
    // keeps the object valid until control returns to the event loop.
    for (auto it = m_cloudOnlyInfos.begin(); it != m_cloudOnlyInfos.end();) {
        if (!listed.contains(it.key())) {
            it.value()->deleteLater();
            it = m_cloudOnlyInfos.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns an info for any existing path, also outside the databases folder, or null when nothing
// is there. Infos stay owned by the manager, so callers must not delete them.
DatabasesManagerDatabaseInfo *DatabasesManager::databaseInfoForDatabaseURL(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    const QString key = cleanAbsolutePath(path);
    const bool exists = QFileInfo::exists(key);
    // An info in the list whose file is gone is not returned, but stays in m_infos. Removing it is
    // left to rescan, which then also reports the change.
    if (DatabasesManagerDatabaseInfo *info = m_infos.value(key)) {
        if (exists) {
            info->refresh();
            return info;
        }
    }
    if (DatabasesManagerDatabaseInfo *info = m_outsiders.value(key)) {
        if (exists) {
            info->refresh();
            return info;
        }
        // rescan does not look at m_outsiders, so a vanished database outside the folder has to be
        // dropped here.
        m_outsiders.remove(key);
        info->deleteLater();
    }
    if (!exists)
        return nullptr;
    // Only a direct child of the folder belongs to m_infos. Anything else there would be thrown
    // out by the next rescan, as its path is not among those listed.
    const bool inFolder = QFileInfo(key).absolutePath() == cleanAbsolutePath(localDatabasesURL());
    auto *info = new DatabasesManagerDatabaseInfo(key, inFolder, this);
    (inFolder ? m_infos : m_outsiders).insert(key, info);
    return info;
}

// Turns any text into a single file name with a database extension. Separators become hyphens and
// control characters vanish, so "Smith/Jones" gives "Smith-Jones" plus the package extension.
QString DatabasesManager::safeDatabaseFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // A valid pair is copied as a whole and the index moves past its second half, so the next
        // branch sees only halves that stand alone.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            safe.append(c);
            safe.append(name.at(++i));
        } else if (c.isSurrogate()) {
            // Half a character: the file system would get a replacement character, and the name
            // read back would no longer be the one made.
            continue;
        } else if (c == QLatin1Char('/') || c == QLatin1Char('\\')) {
            safe.append(QLatin1Char('-'));
        } else if (c.category() != QChar::Other_Control && c != QChar(QChar::Null)) {
            safe.append(c);
        }
    }
    // Trimmed before the dots are looked at, as a leading space would otherwise hide one. A name
    // of ".." then becomes "__".
    safe = safe.trimmed();
    // No leading dot: neither "." nor ".." nor a hidden file.
    for (qsizetype i = 0; i < safe.size() && safe.at(i) == QLatin1Char('.'); ++i)
        safe[i] = QLatin1Char('_');
    if (safe.isEmpty())
        safe = QStringLiteral("_");
    QString base = safe;
    QString extension = QLatin1String(CoreDataPackageController::packageExtension);
    const QFileInfo info(safe);
    // A known extension in the name is kept, so "Smith.kwv" stays as it is. Any other suffix
    // counts as part of the name, and the package extension is added behind it.
    if (databaseExtensions().contains(info.suffix()) && !info.completeBaseName().isEmpty()) {
        base = info.completeBaseName();
        extension = info.suffix();
    }
    // File names are limited to 255 bytes, counted as the file system gets them.
    const int limit = 255 - int(QFile::encodeName(extension).size()) - 1;
    // For "kwv" the limit is 255 - 3 - 1 = 251 bytes, the 1 being the dot. The size is measured
    // encoded, because a letter such as "ä" takes two bytes in UTF-8.
    while (QFile::encodeName(base).size() > limit) {
        base.chop(base.size() >= 2 && base.back().isLowSurrogate() ? 2 : 1);
    }
    // Cutting can leave a space at the end, so the base is trimmed once more.
    base = base.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("_");
    return base + QLatin1Char('.') + extension;
}

QString DatabasesManager::urlForLocalDatabaseName(const QString &name) const
{
    return cleanAbsolutePath(localDatabasesURL()) + QLatin1Char('/') + safeDatabaseFileName(name);
}

// Tests the name as it would be written to disk, after safeDatabaseFileName. Two different inputs
// that give the same file name are thus seen as a clash.
bool DatabasesManager::isDatabaseNameAlreadyInUse(const QString &name) const
{
    const QString fileName = safeDatabaseFileName(name);
    const QString folder = localDatabasesURL();
    const QString path = folder + QLatin1Char('/') + fileName;
    // The exact path is asked first, whatever lies there, including a dangling link. The loop
    // below considers only names of databases.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return true;
    // Two databases whose names differ only in case or extension would look the same in the lists.
    const QString baseName = QFileInfo(fileName).completeBaseName();
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo &entry : entries) {
        // Extensions are ignored in the comparison, so an old "Family.kwv" makes "family"
        // unavailable for a new package.
        if (isDatabaseFileName(entry.fileName())
            && entry.completeBaseName().compare(baseName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool DatabasesManager::isInDatabasesFolder(const QString &path) const
{
    // The slash at the end makes the prefix match whole folder names: "/x/Databases2/a" does not
    // count as inside "/x/Databases". The folder itself does not count either, while deeper
    // subfolders do.
    const QString folder = cleanAbsolutePath(localDatabasesURL()) + QLatin1Char('/');
    return cleanAbsolutePath(path).startsWith(folder);
}

bool DatabasesManager::iCloudAvailable() const
{
    return CloudDrive::sharedCloudDrive()->isAvailable();
}

QString DatabasesManager::iCloudNotAvailableReason() const
{
    return CloudDrive::sharedCloudDrive()->notAvailableReason();
}

QString DatabasesManager::urlToDatabasesFolderInUbiquityContainer() const
{
    return CloudDrive::sharedCloudDrive()->folder();
}

bool DatabasesManager::isURLInICloudContainer(const QString &path) const
{
    return CloudDrive::sharedCloudDrive()->contains(path);
}

bool DatabasesManager::isDatabaseAtURLInICloud(const QString &path) const
{
    return isURLInICloudContainer(path) && isDatabaseFileName(QFileInfo(path).fileName());
}

bool DatabasesManager::moveDatabaseAtURLToiCloud(const QString &path, QString *newPath, Message *error)
{
    Message reason;
    const bool moved = CloudDrive::sharedCloudDrive()->moveIn(cleanAbsolutePath(path), newPath, &reason);
    return finishCloudMove(moved, reason, error);
}

bool DatabasesManager::moveDatabaseAtURLFromiCloud(const QString &path, QString *newPath, Message *error)
{
    Message reason;
    const bool moved = CloudDrive::sharedCloudDrive()->moveOut(
        cleanAbsolutePath(path), cleanAbsolutePath(localDatabasesURL()), newPath, &reason);
    return finishCloudMove(moved, reason, error);
}

// A move into or out of the cloud folder always tells the lists, even before the manager has
// started, so that the welcome window follows the file at once.
bool DatabasesManager::finishCloudMove(bool moved, const Message &reason, Message *error)
{
    // On failure the drive's own reason is passed on and the list is left alone.
    if (!moved)
        return failWith(error, reason, lcPackages());
    // databasesChanged posts only after startup and only for a real difference. The post that
    // follows is unconditional, so listeners may hear of one move twice.
    databasesChanged();
    NotificationCenter::defaultCenter()->post(
        QLatin1String(PackageKeys::AvailableDatabasesChangedNotification));
    return true;
}

bool DatabasesManager::isDatabaseURLFromOldVersion(const QString &path) const
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix == QLatin1String("kwv") || suffix == QLatin1String("kwvsql");
}

// Returns the path of the copy, which can carry a number if the name was taken, or an empty string
// on failure. The original stays where it is.
QString DatabasesManager::copyDatabaseAtURLtoContainer(const QString &path)
{
    const QFileInfo info(cleanAbsolutePath(path));
    const QString target =
        firstFreePath(cleanAbsolutePath(localDatabasesURL()), info.completeBaseName(), info.suffix());
    if (!copyItem(info.filePath(), target)) {
        qCWarning(lcPackages).noquote()
            << "The database could not be copied into the databases folder:" << info.filePath();
        return QString();
    }
    databasesChanged();
    return target;
}

// Returns the new path, possibly numbered, or an empty string on failure. After success the old
// path is no longer valid.
QString DatabasesManager::moveDatabaseAtURLtoContainer(const QString &path)
{
    const QFileInfo info(cleanAbsolutePath(path));
    const QString target =
        firstFreePath(cleanAbsolutePath(localDatabasesURL()), info.completeBaseName(), info.suffix());
    if (!moveItem(info.filePath(), target)) {
        qCWarning(lcPackages).noquote()
            << "The database could not be moved into the databases folder:" << info.filePath();
        return QString();
    }
    databasesChanged();
    return target;
}

void DatabasesManager::databasesChanged()
{
    // Before startup nothing is scanned or posted, so file work done early does not build the list
    // or its watches.
    if (m_started && rescan())
        NotificationCenter::defaultCenter()->post(
            QLatin1String(PackageKeys::AvailableDatabasesChangedNotification));
}

// The result goes only to the completion, which is called before this method returns, also when
// nothing had to be done.
void DatabasesManager::renameDatabaseAtURL(
    const QString &path, const QString &newName, const RenameCompletion &completion)
{
    const QFileInfo old(cleanAbsolutePath(path));
    // Only the base of the cleaned name is used, and the old suffix is put back. A rename can
    // therefore not turn one kind of database into another.
    const QString base = QFileInfo(safeDatabaseFileName(newName)).completeBaseName();
    const QString target = old.absolutePath() + QLatin1Char('/') + base + QLatin1Char('.') + old.suffix();
    Message error;
    bool success = false;
    // An unchanged name is a success and touches no file. Without this case the target would exist
    // and look like a clash.
    if (target == old.filePath()) {
        success = true;
    } else if (!old.exists()) {
        failWith(
            &error, DatabaseMessages::make(DatabaseMessages::DoesNotExist, old.fileName()), lcPackages());
    } else {
        // A name that differs from its own only in case is free; any other database by that name is not.
        bool inUse =
            QFileInfo::exists(target) && base.compare(old.completeBaseName(), Qt::CaseInsensitive) != 0;
        // The database's own folder is searched, which need not be the databases folder.
        const QFileInfoList entries =
            QDir(old.absolutePath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        for (const QFileInfo &entry : entries) {
            // The database itself is left out, so changing "family" to "Family" does not clash
            // with its own old name.
            if (entry.fileName() != old.fileName() && isDatabaseFileName(entry.fileName())
                && entry.completeBaseName().compare(base, Qt::CaseInsensitive) == 0)
                inUse = true;
        }
        if (inUse) {
            // The error stays empty here. An empty message with success false is how the
            // completion can tell a name in use from a failed rename.
            qCInfo(lcPackages).noquote() << "Not renamed, the name is in use:" << target;
        } else if (QDir().rename(old.filePath(), target)) {
            success = true;
            // The drive's copy follows the name, so the old one is not fetched back.
            if (CloudDrive::sharedCloudDrive()->contains(target))
                CloudDrive::sharedCloudDrive()->packageWasRenamed(old.filePath(), target);
        } else {
            failWith(&error,
                DatabaseMessages::make(DatabaseMessages::CannotMove, old.completeBaseName())
                    .withDetail(target),
                lcPackages());
        }
    }
    if (success)
        databasesChanged();
    // Called after the list was brought up to date, so the receiver can already find the database
    // under its new path.
    if (completion)
        completion(error, success);
}

bool DatabasesManager::deleteDatabaseAtURL(const QString &path, Message *error)
{
    const QFileInfo info(cleanAbsolutePath(path));
    // A name that is not a database's is refused before anything is removed, so a wrong path
    // cannot delete an ordinary folder. A dangling link passes, so that it can be cleared away.
    if (!isDatabaseFileName(info.fileName()) || (!info.exists() && !info.isSymLink()))
        return failWith(
            error, DatabaseMessages::make(DatabaseMessages::DoesNotExist, info.fileName()), lcPackages());
    // A link is removed itself; what it points to is not the databases folder's.
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(info.filePath()).removeRecursively()
                                                           : QFile::remove(info.filePath());
    // Deleted from the drive as well, or the next fetch would bring it back.
    if (removed && CloudDrive::sharedCloudDrive()->contains(info.filePath()))
        CloudDrive::sharedCloudDrive()->packageWasRemoved(info.filePath());
    // Runs after a failure too, since a recursive removal may have deleted part of the package
    // before it stopped.
    databasesChanged();
    if (!removed)
        return failWith(error,
            DatabaseMessages::make(DatabaseMessages::CannotDelete, info.completeBaseName())
                .withDetail(info.filePath()),
            lcPackages());
    return true;
}
