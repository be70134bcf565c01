#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/ChangeLogEntry.h"
#include "KinweaveCore/Model/Entities/ChangeLogSubEntry.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/MediaFiles.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataModelHelper.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/PackagesLogging.h"
#include "KinweaveCore/Store/DatabaseChangesController.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Store/SQLiteStore.h"
#include "KinweaveCore/Support/PackagePlaces.h"
#include "KinweaveCore/Support/SystemMemory.h"

#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QUuid>

#include <utility>

namespace {
QHash<QString, CoreDataPackageController *> &registry()
{
    static QHash<QString, CoreDataPackageController *> controllers;
    return controllers;
}

QString registryKey(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isWritableLocation(const QString &packagePath)
{
    const QFileInfo package(packagePath);
    if (package.exists()) {
        if (!package.isWritable())
            return false;
        const QFileInfo store(
            packagePath + QLatin1Char('/') + QLatin1String(CoreDataPackageController::storeFileName));
        return !store.exists() || store.isWritable();
    }
    return QFileInfo(package.absolutePath()).isWritable();
}

template<class... Args>
bool fail(Message *error, const QString &detail, const char *key, const Args &...args)
{
    return failWith(error, DatabaseMessages::make(key, args...).withDetail(detail), lcPackages());
}

// A package is made only under a name the file system keeps as given: one it can hold (255 bytes),
// and not a name read in another encoding, whose replacement characters would make a second, empty
// package beside the real one. A name the user wrote with U+FFFD in it is made as given.
bool checkNewName(const QString &path, Message *error)
{
    const QString name = QFileInfo(path).fileName();
    if (DatabasesManager::isNameReadInAnotherEncoding(path))
        return fail(error, path, DatabaseMessages::NameNotText, DatabasesManager::readableFileName(path));
    if (QFile::encodeName(name).size() > DatabasesManager::maximumFileNameBytes)
        return fail(error, path, DatabaseMessages::NameTooLong, name);
    return true;
}

// Whether the file system of path has no room left for a small file (such as the lock).
bool isDiskFull(const QString &path)
{
    const QStorageInfo storage(path);
    return storage.isValid() && storage.bytesAvailable() < 64 * 1024;
}

// The first of a package's places (store, journals, media folders) that leads out of it; empty when
// none does. A damaged package's copy reads the original's media through the link this program made,
// which must be the original's own.
QString placeLeadingOut(const QString &packagePath, bool damagedCopy)
{
    const QString store =
        packagePath + QLatin1Char('/') + QLatin1String(CoreDataPackageController::storeFileName);
    for (const QString &place : {store, store + QStringLiteral("-journal"), store + QStringLiteral("-wal"),
             store + QStringLiteral("-shm")}) {
        const QString out = PackagePlaces::wayOut(packagePath, place);
        if (!out.isEmpty())
            return out;
    }
    QString media =
        packagePath + QLatin1Char('/') + QLatin1String(CoreDataPackageController::mediaFolderName);
    QString package = packagePath;
    if (damagedCopy && QFileInfo(media).isSymLink()) {
        media = QFileInfo(media).symLinkTarget();
        package = QFileInfo(media).absolutePath();
    }
    for (const QString &place : {media, media + QStringLiteral("/.removed")}) {
        const QString out = PackagePlaces::wayOut(package, place);
        if (!out.isEmpty())
            return out;
    }
    return QString();
}

bool failLeadingOut(Message *error, const QString &packagePath, const QString &out)
{
    return fail(error, out + QStringLiteral(": leads out of the package"),
        DatabaseMessages::LeadsOutOfPackage, QFileInfo(packagePath).completeBaseName(),
        QDir(packagePath).relativeFilePath(out));
}

QString lockPathOf(const QString &packagePath)
{
    return packagePath + QLatin1Char('/') + QLatin1String(CoreDataPackageController::lockFileName);
}

// Whether the package folder holds nothing but perhaps the lock of an open that ended before its
// store was made.
bool holdsNothingButALock(const QString &packagePath)
{
    const QStringList entries =
        QDir(packagePath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return entries.isEmpty()
        || (entries.size() == 1 && entries.first() == QLatin1String(CoreDataPackageController::lockFileName));
}

// A lock of this process that came along when the package folder was moved while open.
void removeOwnMovedLock(const QString &packagePath)
{
    QLockFile lock(lockPathOf(packagePath));
    qint64 pid = 0;
    QString host;
    QString program;
    if (lock.getLockInfo(&pid, &host, &program) && pid == QCoreApplication::applicationPid()
        && host == QSysInfo::machineHostName())
        QFile::remove(lockPathOf(packagePath));
}
} // namespace

CoreDataPackageController::CoreDataPackageController(const QString &path)
    : m_path(path)
{
    if (m_path.isEmpty()) {
        m_temporary = true;
        m_path = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/Kinweave-")
            + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.')
            + QLatin1String(packageExtension);
    }
}

CoreDataPackageController::~CoreDataPackageController()
{
    close();
}

CoreDataPackageController *CoreDataPackageController::getOrCreatePackageControllerForURL(const QString &path)
{
    const QString key = registryKey(path);
    CoreDataPackageController *controller = key.isEmpty() ? nullptr : registry().value(key);
    if (!controller) {
        controller = new CoreDataPackageController(key);
        registry().insert(registryKey(controller->m_path), controller);
    }
    ++controller->m_useCount;
    return controller;
}

CoreDataPackageController *CoreDataPackageController::getPackageControllerForURL(const QString &path)
{
    return registry().value(registryKey(path));
}

void CoreDataPackageController::removePackageController(CoreDataPackageController *controller)
{
    if (!controller)
        return;
    if (--controller->m_useCount > 0)
        return;
    for (auto it = registry().begin(); it != registry().end();) {
        if (it.value() == controller)
            it = registry().erase(it);
        else
            ++it;
    }
    delete controller;
}

bool CoreDataPackageController::isAnyPackageControllerInUse()
{
    return !registry().isEmpty();
}

bool CoreDataPackageController::isValidCoreDataPackageAtURL(const QString &path, Message *error)
{
    const QFileInfo info(path);
    if (DatabasesManager::isNameReadInAnotherEncoding(path))
        return fail(error, path + QStringLiteral(": a name that is not UTF-8"), DatabaseMessages::NameNotText,
            DatabasesManager::readableFileName(path));
    if (!info.isDir())
        return fail(
            error, path + QStringLiteral(": not a folder"), DatabaseMessages::NotAPackage, info.fileName());
    const QFileInfo store(path + QLatin1Char('/') + QLatin1String(storeFileName));
    if (!store.exists() && !store.isSymLink())
        return fail(
            error, path + QStringLiteral(": no store"), DatabaseMessages::NotAPackage, info.fileName());
    const QString out = placeLeadingOut(path, false);
    if (!out.isEmpty())
        return failLeadingOut(error, path, out);
    return SQLiteStore::isValidStoreFile(store.filePath(), error);
}

QVariantMap CoreDataPackageController::metadataForPackageAtURL(const QString &path)
{
    return SQLiteStore::readMetadata(path + QLatin1Char('/') + QLatin1String(storeFileName));
}

QString CoreDataPackageController::storePath() const
{
    return m_path + QLatin1Char('/') + QLatin1String(storeFileName);
}

QString CoreDataPackageController::mediaFolderPath() const
{
    const QString folder = m_path + QLatin1Char('/') + QLatin1String(mediaFolderName);
    if (m_readingDamagedCopy) {
        // The copy's media folder is the link this program made to the original's, which must be
        // the original's own.
        const QFileInfo link(folder);
        if (link.isSymLink()) {
            const QString target = link.symLinkTarget();
            return PackagePlaces::isOwn(QFileInfo(target).absolutePath(), target) ? target : QString();
        }
    }
    // Asked before every use, as a folder can be replaced while the package is open.
    if (!PackagePlaces::isOwn(m_path, folder)) {
        qCWarning(lcPackages).noquote() << "The media folder leads out of the package:" << folder;
        return QString();
    }
    return folder;
}

bool CoreDataPackageController::open(Message *error)
{
    if (m_context)
        return true;
    m_readOnlyReason = Message();
    const QFileInfo info(m_path);
    const bool exists = info.exists() || info.isSymLink();
    if (exists && !info.isDir())
        return fail(
            error, m_path + QStringLiteral(": not a folder"), DatabaseMessages::NotAPackage, info.fileName());
    // A link that leads nowhere is something in the way, not room for a new store.
    const QFileInfo storeInfo(storePath());
    const bool storeExists = storeInfo.exists() || storeInfo.isSymLink();
    if (exists && !storeExists && !holdsNothingButALock(m_path)) {
        // A folder with other content: never write into it.
        return fail(error, m_path + QStringLiteral(": a folder with other files and no store"),
            DatabaseMessages::NotAPackage, info.fileName());
    }
    if (!exists && !checkNewName(m_path, error))
        return false;
    // Before anything of it is read, written or removed.
    if (exists) {
        const QString out = placeLeadingOut(m_path, m_readingDamagedCopy);
        if (!out.isEmpty())
            return failLeadingOut(error, m_path, out);
    }
    // The user's answer holds for this open only.
    const ChangesElsewhere changesElsewhere = std::exchange(m_changesElsewhere, ChangesElsewhere::Refuse);
    m_readOnly = !isWritableLocation(m_path) || m_readingDamagedCopy
        || changesElsewhere == ChangesElsewhere::OpenReadOnly;
    if (changesElsewhere == ChangesElsewhere::OpenReadOnly)
        m_readOnlyReason =
            DatabaseMessages::make(DatabaseMessages::ChangedElsewhereReadOnly, info.completeBaseName());
    if (m_readingDamagedCopy) {
        if (!storeExists)
            return fail(error, m_path, DatabaseMessages::FileMissing, storePath());
        m_readOnlyReason = DatabaseMessages::make(DatabaseMessages::DamagedCopy, info.completeBaseName());
    }
    if (!storeExists && m_readOnly)
        return fail(error, m_path, DatabaseMessages::FolderReadOnly, info.fileName());
    if (!storeExists && !QDir().mkpath(m_path))
        return fail(error, QString(), DatabaseMessages::CannotCreateFolder, m_path);
    // The lock comes first: no other writer may start between the checks of the store and its use.
    std::unique_ptr<QLockFile> lock;
    if (!m_readOnly) {
        lock = takeLock(m_path, &m_readOnlyReason);
        if (!lock && !storeExists) {
            // Another process is making this very package, or there is no room for it: a folder
            // this open made stays only while another holds it.
            if (!exists && m_readOnlyReason.key() != QLatin1String(DatabaseMessages::InUse)
                && m_readOnlyReason.key() != QLatin1String(DatabaseMessages::InUseOnOtherComputer))
                QDir(m_path).removeRecursively();
            const Message reason = m_readOnlyReason;
            m_readOnlyReason = Message();
            return failWith(error, reason);
        }
        m_readOnly = !lock;
    }
    auto store = std::make_unique<SQLiteStore>();
    store->setSalvaging(m_readingDamagedCopy);
    store->setTakesChangesMadeElsewhere(changesElsewhere != ChangesElsewhere::Refuse);
    store->setLeavesChangeLogRows(true);
    auto *context = new ManagedObjectContext(this);
    context->setCoreDataPackageController(this);
    // Asked each time, as the package's folder moves when it is saved under another name.
    context->setMediaFolderPathSource([this] { return mediaFolderPath(); });
    if (!store->openAndLoad(storePath(), m_readOnly, !storeExists, context, error)) {
        delete context;
        lock.reset();
        if (!storeExists)
            QDir(m_path).removeRecursively(); // nothing of a failed creation stays behind
        m_readOnlyReason = Message();
        return false;
    }
    // What loading needed on the side goes back to the system, the table of keys it linked the
    // objects through among it.
    context->releaseKeyTable();
    SystemMemory::releaseFreeMemory();
    if (!m_readOnly) {
        const QString media = mediaFolderPath();
        if (!media.isEmpty())
            QDir().mkpath(media);
        // Files held back by a session that ended without closing the package.
        PackagePlaces::removeOwnFolder(m_path, removedMediaFolderPath());
    }
    const bool seedsStandardTypes = !storeExists && !m_readOnly;
    if (seedsStandardTypes)
        ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
    // Loading is not an edit.
    context->undoManager()->removeAllActions();
    context->setReadOnly(m_readOnly);
    m_metadata = store->metadata();
    m_store = std::move(store);
    m_lock = std::move(lock);
    m_context = context;
    // The change log is read from whichever store holds the package by then (a move opens another).
    const QStringList left = m_store->leftEntityNames();
    if (!left.isEmpty()) {
        context->setObjectsLoadedOnDemand(left, [this] {
            Message loadError;
            if (!m_store || !m_context || !m_store->loadLeftRows(m_context, &loadError))
                qCWarning(lcPackages).noquote()
                    << "The change log could not be read:" << m_path << loadError.logLine();
        });
    }
    // Settings kept per database (the web site's, among others) are told apart by this identifier:
    // a package made here, or one written by a version that gave none, gets its own now.
    const QString idKey = QLatin1String(PackageKeys::coreDataPackageController_MetadataDatabaseIDKey);
    const bool needsIdentifier = !m_readOnly && m_metadata.value(idKey).toString().isEmpty();
    if (needsIdentifier) {
        m_metadata.insert(idKey, QUuid::createUuid().toString(QUuid::WithoutBraces));
        m_metadataChanged = true;
    }
    m_changes = new DatabaseChangesController(context, context);
    m_changes->setSaver([this](Message *saveError) { return save(saveError); });
    // A save extends the entries of what it logs without reading the rest of the log.
    m_changes->setEntryFinder([this](const QStringList &identifiers, QList<ManagedObject *> *entries) {
        Message findError;
        if (!m_store || !m_context
            || !m_store->loadLeftRowsMatching(m_context, QStringLiteral("ChangeLogEntry"),
                QStringLiteral("objectUniqueID"), identifiers, entries, &findError)) {
            if (!findError.text().isEmpty())
                qCWarning(lcPackages).noquote()
                    << "The change log could not be read:" << m_path << findError.logLine();
            return false;
        }
        return true;
    });
    // A new database starts with the standard event and fact types, written with it, so that it is
    // not edited before the user did anything.
    if (seedsStandardTypes && !save(error)) {
        close();
        QDir(m_path).removeRecursively();
        return false;
    }
    // Changes the user took are the database's own from now on: recorded at once, so that the next
    // open does not ask again.
    if (changesElsewhere == ChangesElsewhere::Take && !m_readOnly) {
        m_metadataChanged = true;
        if (!save(error)) {
            close();
            return false;
        }
    }
    // A new identifier is written at once so that the next open finds the same; when that fails
    // (a full disk) the package still opens and the next save writes it.
    if (needsIdentifier && m_metadataChanged) {
        Message ignored;
        if (!save(&ignored))
            qCInfo(lcPackages).noquote()
                << "The database identifier waits for the next save:" << ignored.logLine();
    }
    return true;
}

QString CoreDataPackageController::copyDamagedPackageForReading(const QString &path, Message *error)
{
    const QFileInfo info(path);
    const QString temporary = DatabasesManager::pathToKinweaveTempFolder();
    const QString target = temporary.isEmpty() ? QString()
                                               : DatabasesManager::firstFreePath(temporary,
                                                   info.completeBaseName(), QLatin1String(packageExtension));
    const QString store = path + QLatin1Char('/') + QLatin1String(storeFileName);
    bool ok = !target.isEmpty() && QDir().mkpath(target)
        && QFile::copy(store, target + QLatin1Char('/') + QLatin1String(storeFileName));
    // A journal left by a save cut short belongs to the store: the copy rolls it back, not the original.
    if (ok && QFileInfo(store + QStringLiteral("-journal")).isFile())
        ok = QFile::copy(store + QStringLiteral("-journal"),
            target + QLatin1Char('/') + QLatin1String(storeFileName) + QStringLiteral("-journal"));
    if (ok && QFileInfo(path + QLatin1Char('/') + QLatin1String(mediaFolderName)).isDir())
        QFile::link(path + QLatin1Char('/') + QLatin1String(mediaFolderName),
            target + QLatin1Char('/') + QLatin1String(mediaFolderName));
    if (!ok) {
        if (!target.isEmpty())
            QDir(target).removeRecursively();
        fail(error, path + QStringLiteral(" → ") + target, DatabaseMessages::CannotCopy, info.fileName());
        return QString();
    }
    return target;
}

std::unique_ptr<QLockFile> CoreDataPackageController::takeLock(const QString &path, Message *reason)
{
    auto lock = std::make_unique<QLockFile>(lockPathOf(path));
    // Held for as long as the package is open, so never taken for stale by its age: only once the
    // process that holds it is found gone (which QLockFile can tell for processes of this computer).
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    const QString name = QFileInfo(path).completeBaseName();
    qint64 pid = 0;
    QString host;
    QString program;
    Message message;
    if (lock->error() == QLockFile::LockFailedError && lock->getLockInfo(&pid, &host, &program)) {
        const bool here = host.isEmpty() || host == QSysInfo::machineHostName();
        message = here
            ? DatabaseMessages::make(DatabaseMessages::InUse, name, QSysInfo::machineHostName(), pid)
            : DatabaseMessages::make(
                DatabaseMessages::InUseOnOtherComputer, name, host, pid, QString::fromLatin1(lockFileName));
        message = message.withDetail(QStringLiteral("%1: held by %2 (process %3 on %4)")
                                         .arg(lockPathOf(path), program)
                                         .arg(pid)
                                         .arg(host));
    } else if (isDiskFull(path)) {
        // No other Kinweave holds it: the lock file cannot be written, and no save could be either.
        message = DatabaseMessages::make(DatabaseMessages::DiskFullForOpen, name)
                      .withDetail(lockPathOf(path) + QStringLiteral(": the disk is full"));
    } else {
        message = DatabaseMessages::make(DatabaseMessages::CannotLock, name)
                      .withDetail(lockPathOf(path) + QStringLiteral(": error %1").arg(int(lock->error())));
    }
    qCInfo(lcPackages).noquote() << message.logLine();
    if (reason)
        *reason = message;
    return nullptr;
}

bool CoreDataPackageController::save(Message *error)
{
    if (!m_context || !m_store)
        return fail(error, m_path, DatabaseMessages::NotOpen);
    if (m_readOnly)
        return fail(error, m_path, DatabaseMessages::ReadOnly);
    if (!m_context->hasChanges() && !m_metadataChanged)
        return true;
    m_saving = true;
    m_context->processPendingChanges();
    // The log is made while the rest is written, unless making it reads the log's rows from the file.
    const bool logAlongside = m_changes && !m_context->hasObjectsToLoad();
    if (m_changes && !logAlongside)
        m_changes->recordChangesOfUnsavedObjects();
    QVariantMap metadata = m_metadata;
    metadata.insert(QLatin1String(PackageKeys::coreDataPackageController_MetadataPersonCount),
        m_context->personCountInContext());
    metadata.insert(QLatin1String(PackageKeys::coreDataPackageController_MetadataFamilyCount),
        m_context->familyCountInContext());
    metadata.insert(QLatin1String(PackageKeys::coreDataPackageController_MetadataModelVersion),
        CoreDataModelHelper::currentDatabaseVersion());
    // The media saved now, before the store marks them saved.
    // Told by the entity: a cast of each of a large import's objects costs more than the media's files.
    QList<BaseMedia *> media;
    const EntityDescription *mediaEntity = m_context->model().entity(QStringLiteral("BaseMedia"));
    const EntityDescription *seen = nullptr;
    bool seenIsMedia = false;
    for (ManagedObject *object : m_context->unsavedObjects()) {
        if (object->entity() != seen) {
            seen = object->entity();
            seenIsMedia = !mediaEntity || seen->isKindOfEntity(mediaEntity);
        }
        if (!seenIsMedia)
            continue;
        if (auto *medium = dynamic_cast<BaseMedia *>(object))
            media.append(medium);
    }
    const bool ok = logAlongside
        ? m_store->save(m_context, metadata, error, [this]() { m_changes->recordChangesOfUnsavedObjects(); },
            {ChangeLogEntry::entityNameOfClass(), ChangeLogSubEntry::entityNameOfClass()})
        : m_store->save(m_context, metadata, error);
    m_saving = false;
    if (!ok)
        return false;
    keepMediaFilesInStepWithSavedObjects(media);
    if (m_changes)
        m_changes->changesWereSaved();
    m_metadata = metadata;
    m_metadataChanged = false;
    post(PackageKeys::CoreDataPackageControllerDidSave);
    emit didSave();
    return true;
}

void CoreDataPackageController::keepMediaFilesInStepWithSavedObjects(const QList<BaseMedia *> &media)
{
    const QString folderPath = mediaFolderPath();
    if (folderPath.isEmpty() || media.isEmpty() || !PackagePlaces::isOwn(m_path, removedMediaFolderPath()))
        return;
    const QDir folder(folderPath);
    const QDir removed(removedMediaFolderPath());
    for (BaseMedia *medium : media) {
        for (const QString &identifier : medium->storedFileIdentifiers()) {
            // Only plain names of the folder: identifiers come from stored data.
            if (MediaFiles::mediaFilePath(folder.path(), identifier).isEmpty())
                continue;
            const QString kept = folder.filePath(identifier);
            const QString held = removed.filePath(identifier);
            if (medium->isDeleted()) {
                if (!QFileInfo::exists(kept))
                    continue;
                QDir().mkpath(removed.path());
                QFile::remove(held);
                if (!QFile::rename(kept, held))
                    qCWarning(lcPackages).noquote() << "A deleted medium's file stays:" << kept;
            } else if (!QFileInfo::exists(kept) && QFileInfo::exists(held)) {
                QFile::rename(held, kept);
            }
        }
    }
}

QString CoreDataPackageController::removedMediaFolderPath() const
{
    // A name no medium's identifier can take (those never begin with a dot).
    return m_path + QLatin1Char('/') + QLatin1String(mediaFolderName) + QStringLiteral("/.removed");
}

void CoreDataPackageController::close()
{
    if (m_context && !m_readOnly)
        PackagePlaces::removeOwnFolder(m_path, removedMediaFolderPath());
    m_changes = nullptr;
    delete m_context;
    m_context = nullptr;
    m_store.reset();
    m_lock.reset();
    if (m_temporary)
        QDir(m_path).removeRecursively();
}

void CoreDataPackageController::changeURLTo(const QString &path)
{
    if (path == m_path)
        return;
    const QString oldKey = registryKey(m_path);
    const std::unique_ptr<SQLiteStore> previous = std::move(m_store);
    // The lock went along with a moved folder, or stays behind with the folder a copy was made of.
    m_lock.reset();
    m_path = path;
    m_temporary = false;
    if (m_context) {
        auto store = std::make_unique<SQLiteStore>();
        m_readOnly = !isWritableLocation(m_path);
        if (!m_readOnly) {
            removeOwnMovedLock(m_path);
            m_lock = takeLock(m_path, &m_readOnlyReason);
            m_readOnly = !m_lock;
        }
        // The store logs why it cannot open. Its content is what this controller had open.
        if (store->open(storePath(), m_readOnly, false, nullptr, SQLiteStore::ContentCheck::TrustContent)) {
            if (previous)
                store->takeRowChecksumsOf(*previous);
            m_store = std::move(store);
        } else
            qCWarning(lcPackages).noquote() << "The moved database cannot be reopened:" << m_path;
        m_context->setReadOnly(m_readOnly);
    }
    if (registry().value(oldKey) == this) {
        registry().remove(oldKey);
        registry().insert(registryKey(m_path), this);
    }
    post(PackageKeys::CoreDataPackageControllerURLDidChange);
    emit urlDidChange();
}

void CoreDataPackageController::setReadOnlyMode(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    // Writable again only where this open may write and holds the lock: a package another process
    // held may have changed meanwhile, and must be opened afresh.
    if (!readOnly && m_context && (!m_lock || !m_store || m_store->isReadOnly())) {
        qCInfo(lcPackages).noquote() << "The database stays read-only, it was opened so:" << m_path;
        return;
    }
    m_readOnly = readOnly;
    if (m_context)
        m_context->setReadOnly(readOnly);
    post(PackageKeys::CoreDataPackageControllerDidChangeReadOnlyState);
    emit didChangeReadOnlyState();
}

void CoreDataPackageController::setMetadataValue(const QVariant &value, const QString &key)
{
    if (value.isValid())
        m_metadata.insert(key, value);
    else
        m_metadata.remove(key);
    m_metadataChanged = true;
}

void CoreDataPackageController::post(const char *name)
{
    NotificationCenter::defaultCenter()->post(QLatin1String(name), this);
}

bool CoreDataPackageController::copyToURL(const QString &path, bool includingResources, Message *error) const
{
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString name = QFileInfo(m_path).fileName();
    if (target == m_path || target.startsWith(m_path + QLatin1Char('/')))
        return fail(error, m_path + QStringLiteral(" → ") + target, DatabaseMessages::CannotCopy, name);
    if (!checkNewName(target, error))
        return false;
    // Written beside the target first, so a failed copy never costs what was there.
    if (!DatabasesManager::copyItemReplacing(
            m_path, target, includingResources ? QString() : QLatin1String(mediaFolderName)))
        return fail(error, m_path + QStringLiteral(" → ") + target, DatabaseMessages::CannotCopy, name);
    return true;
}

bool CoreDataPackageController::isCloudKitSyncEnabled() const
{
    return m_metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitEnabled))
        .toBool();
}

CloudKitCoordinatorDatabaseHandler *CoreDataPackageController::cloudKitCoordinatorDatabaseHandler() const
{
    return qobject_cast<CloudKitCoordinatorDatabaseHandler *>(m_cloudKitHandler.data());
}

void CoreDataPackageController::setCloudKitCoordinatorDatabaseHandler(
    CloudKitCoordinatorDatabaseHandler *handler)
{
    m_cloudKitHandler = handler;
}

void CoreDataPackageController::detachFromCloudKit()
{
    const QStringList keys = m_metadata.keys();
    for (const QString &key : keys) {
        if (key.startsWith(QLatin1String("coreDataPackageController_MetadataCloudKit")))
            m_metadata.remove(key);
    }
    setMetadataValue(false, QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitEnabled));
}

bool CoreDataPackageController::moveToURLAndSave(const QString &path, bool deleteOldPackage, Message *error)
{
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (target == m_path)
        return save(error);
    if (!m_context || !m_store)
        return fail(error, m_path, DatabaseMessages::NotOpen);
    const QString name = QFileInfo(target).fileName();
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return fail(error, target + QStringLiteral(": something is there already"),
            DatabaseMessages::CannotMove, name);
    if (!checkNewName(target, error))
        return false;
    m_moving = true;
    // The copy holds the last saved state; the changes are then saved into it, so the old package
    // is never written and stays whole whatever happens on the way.
    if (!DatabasesManager::copyItem(m_path, target)) {
        m_moving = false;
        return fail(error, m_path + QStringLiteral(" → ") + target, DatabaseMessages::CannotMove, name);
    }
    Message lockReason;
    std::unique_ptr<QLockFile> lock = takeLock(target, &lockReason);
    auto store = std::make_unique<SQLiteStore>();
    // The copy is of the store this controller checked when it opened it.
    if (!lock
        || !store->open(target + QLatin1Char('/') + QLatin1String(storeFileName), false, false, error,
            SQLiteStore::ContentCheck::TrustContent)) {
        if (!lock)
            failWith(error, lockReason);
        lock.reset();
        QDir(target).removeRecursively();
        m_moving = false;
        return false;
    }
    store->takeRowChecksumsOf(*m_store);
    std::swap(m_store, store);
    std::swap(m_lock, lock);
    const bool wasReadOnly = m_readOnly;
    m_readOnly = false;
    m_context->setReadOnly(false);
    const QString oldPath = m_path;
    m_path = target;
    const bool saved = save(error);
    if (!saved) {
        std::swap(m_store, store);
        std::swap(m_lock, lock);
        m_path = oldPath;
        m_readOnly = wasReadOnly;
        m_context->setReadOnly(wasReadOnly);
        store.reset();
        lock.reset();
        QDir(target).removeRecursively();
        m_moving = false;
        return false;
    }
    store.reset();
    lock.reset(); // the old package's
    m_readOnlyReason = Message();
    const bool wasTemporary = m_temporary;
    m_temporary = false;
    const QString oldKey = registryKey(oldPath);
    if (registry().value(oldKey) == this) {
        registry().remove(oldKey);
        registry().insert(registryKey(m_path), this);
    }
    if (deleteOldPackage || wasTemporary) {
        if (!QDir(oldPath).removeRecursively())
            qCWarning(lcPackages).noquote() << "The old package could not be removed:" << oldPath;
    }
    m_moving = false;
    post(PackageKeys::CoreDataPackageControllerURLDidChange);
    emit urlDidChange();
    return true;
}

void CoreDataPackageController::deletePackage()
{
    const QString path = m_path;
    m_changes = nullptr;
    delete m_context;
    m_context = nullptr;
    m_store.reset();
    m_lock.reset();
    // Only a package folder is removed: never a folder that merely was given as a path.
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink() && info.suffix() == QLatin1String(packageExtension))
        QDir(path).removeRecursively();
    else if (info.exists())
        qCWarning(lcPackages).noquote() << "Not removed, it is no package:" << path;
}
