#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataModelHelper.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Store/SQLiteStore.h"
#include "KinweaveCore/Support/SystemMemory.h"

#include "platform/Logging.h"
#include "platform/NotificationCenter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QUuid>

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
    if (!info.isDir())
        return fail(
            error, path + QStringLiteral(": not a folder"), DatabaseMessages::NotAPackage, info.fileName());
    return SQLiteStore::isValidStoreFile(path + QLatin1Char('/') + QLatin1String(storeFileName), error);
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
    return m_path + QLatin1Char('/') + QLatin1String(mediaFolderName);
}

bool CoreDataPackageController::open(Message *error)
{
    if (m_context)
        return true;
    const QFileInfo info(m_path);
    const bool exists = info.exists();
    if (exists && !info.isDir())
        return fail(
            error, m_path + QStringLiteral(": not a folder"), DatabaseMessages::NotAPackage, info.fileName());
    // A link that leads nowhere is something in the way, not room for a new store.
    const QFileInfo storeInfo(storePath());
    const bool storeExists = storeInfo.exists() || storeInfo.isSymLink();
    if (exists && !storeExists && !QDir(m_path).isEmpty()) {
        // A folder with other content: never write into it.
        return fail(error, m_path + QStringLiteral(": a folder with other files and no store"),
            DatabaseMessages::NotAPackage, info.fileName());
    }
    m_readOnly = !isWritableLocation(m_path);
    if (!storeExists && m_readOnly)
        return fail(error, m_path, DatabaseMessages::FolderReadOnly, info.fileName());
    if (!storeExists && !QDir().mkpath(m_path))
        return fail(error, QString(), DatabaseMessages::CannotCreateFolder, m_path);
    auto store = std::make_unique<SQLiteStore>();
    if (!store->open(storePath(), m_readOnly, !storeExists, error)) {
        if (!storeExists)
            QDir(m_path).removeRecursively(); // nothing of a failed creation stays behind
        return false;
    }
    if (!m_readOnly)
        QDir().mkpath(mediaFolderPath());
    auto *context = new ManagedObjectContext(this);
    context->setCoreDataPackageController(this);
    // Asked each time, as the package's folder moves when it is saved under another name.
    context->setMediaFolderPathSource([this] { return mediaFolderPath(); });
    if (!store->loadInto(context, error)) {
        delete context;
        return false;
    }
    // What loading needed on the side goes back to the system.
    SystemMemory::releaseFreeMemory();
    // Loading is not an edit.
    context->undoManager()->removeAllActions();
    context->setReadOnly(m_readOnly);
    m_metadata = store->metadata();
    m_store = std::move(store);
    m_context = context;
    return true;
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
    QVariantMap metadata = m_metadata;
    metadata.insert(QLatin1String(PackageKeys::coreDataPackageController_MetadataPersonCount),
        m_context->personCountInContext());
    metadata.insert(QLatin1String(PackageKeys::coreDataPackageController_MetadataFamilyCount),
        m_context->familyCountInContext());
    metadata.insert(QLatin1String(PackageKeys::coreDataPackageController_MetadataModelVersion),
        CoreDataModelHelper::currentDatabaseVersion());
    const bool ok = m_store->save(m_context, metadata, error);
    m_saving = false;
    if (!ok)
        return false;
    m_metadata = metadata;
    m_metadataChanged = false;
    post(PackageKeys::CoreDataPackageControllerDidSave);
    emit didSave();
    return true;
}

void CoreDataPackageController::close()
{
    delete m_context;
    m_context = nullptr;
    m_store.reset();
    if (m_temporary)
        QDir(m_path).removeRecursively();
}

void CoreDataPackageController::changeURLTo(const QString &path)
{
    if (path == m_path)
        return;
    const QString oldKey = registryKey(m_path);
    m_store.reset();
    m_path = path;
    m_temporary = false;
    if (m_context) {
        auto store = std::make_unique<SQLiteStore>();
        m_readOnly = !isWritableLocation(m_path);
        // The store logs why it cannot open.
        if (store->open(storePath(), m_readOnly, false, nullptr))
            m_store = std::move(store);
        else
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
    // Written beside the target first, so a failed copy never costs what was there.
    const QString staging = target + QStringLiteral(".partial");
    QDir(staging).removeRecursively();
    bool ok = DatabasesManager::copyItem(m_path, staging);
    if (ok && !includingResources)
        ok = QDir(staging + QLatin1Char('/') + QLatin1String(mediaFolderName)).removeRecursively();
    if (ok && QFileInfo::exists(target))
        ok = QFileInfo(target).isDir() ? QDir(target).removeRecursively() : QFile::remove(target);
    if (ok)
        ok = QDir().rename(staging, target);
    if (!ok) {
        QDir(staging).removeRecursively();
        return fail(error, m_path + QStringLiteral(" → ") + target, DatabaseMessages::CannotCopy, name);
    }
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
    m_moving = true;
    // The copy holds the last saved state; the changes are then saved into it, so the old package
    // is never written and stays whole whatever happens on the way.
    if (!DatabasesManager::copyItem(m_path, target)) {
        m_moving = false;
        return fail(error, m_path + QStringLiteral(" → ") + target, DatabaseMessages::CannotMove, name);
    }
    auto store = std::make_unique<SQLiteStore>();
    if (!store->open(target + QLatin1Char('/') + QLatin1String(storeFileName), false, false, error)) {
        QDir(target).removeRecursively();
        m_moving = false;
        return false;
    }
    std::swap(m_store, store);
    const bool wasReadOnly = m_readOnly;
    m_readOnly = false;
    m_context->setReadOnly(false);
    const QString oldPath = m_path;
    m_path = target;
    const bool saved = save(error);
    if (!saved) {
        std::swap(m_store, store);
        m_path = oldPath;
        m_readOnly = wasReadOnly;
        m_context->setReadOnly(wasReadOnly);
        store.reset();
        QDir(target).removeRecursively();
        m_moving = false;
        return false;
    }
    store.reset();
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
    delete m_context;
    m_context = nullptr;
    m_store.reset();
    // Only a package folder is removed: never a folder that merely was given as a path.
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink() && info.suffix() == QLatin1String(packageExtension))
        QDir(path).removeRecursively();
    else if (info.exists())
        qCWarning(lcPackages).noquote() << "Not removed, it is no package:" << path;
}
