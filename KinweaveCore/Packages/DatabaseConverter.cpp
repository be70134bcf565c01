/*
 * Decides whether a database has to be converted to the current data model, and does it on a copy.
 * The check reads the store's validity and recorded model version without opening a package. The
 * conversion copies the source to the target path, opens the copy as a package, records the
 * current version and saves. A failure after copying has begun removes the target again, so the
 * caller finds either a whole package there or nothing.
 */
#include "KinweaveCore/Packages/DatabaseConverter.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataModelHelper.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/PackagesLogging.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Store/SQLiteStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {
// A package folder holds its store under a fixed name, while an older database is the store file
// itself. Both kinds can then be checked through one path.
QString storeFileOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() ? path + QLatin1Char('/') + QLatin1String(CoreDataPackageController::storeFileName)
                        : path;
}
} // namespace

int DatabaseConverter::checkIfDatabaseAtPathNeedsMigration(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return -1;
    const QString store = storeFileOf(path);
    Message reason;
    // The reason's key tells a store of a newer layout from one that cannot be read. The newer one
    // is reported as current version plus one, which convertDatabaseAtPath refuses as too new.
    if (!SQLiteStore::isValidStoreFile(store, &reason)) {
        // A store of a newer layout is a database of a newer program, not a damaged one.
        if (reason.key() == QLatin1String(DatabaseMessages::NewerVersion))
            return CoreDataModelHelper::currentDatabaseVersion() + 1;
        return -1;
    }
    // A single file is taken to be of the first version without looking at its metadata. Only
    // package folders are asked for a recorded version.
    if (!info.isDir())
        return CoreDataModelHelper::firstDatabaseVersion;
    const QVariant recorded = SQLiteStore::readMetadata(store).value(
        QLatin1String(PackageKeys::coreDataPackageController_MetadataModelVersion));
    if (!recorded.isValid())
        return -1;
    bool ok = false;
    const int version = recorded.toInt(&ok);
    // Only an equal version means that nothing is to be done. A higher one is returned like a
    // lower one, so callers must compare it with the current version before converting.
    if (!ok || version == CoreDataModelHelper::currentDatabaseVersion())
        return -1;
    return version;
}

QString DatabaseConverter::changesStringForConversionFromVersion(int version)
{
    if (version == 0)
        return DatabaseMessages::make(DatabaseMessages::ChangesFromVersion0).text();
    return QString();
}

QString DatabaseConverter::randomIntermediateTargetPathForMigration()
{
    // The leading dot keeps the unfinished package out of the list, because
    // DatabasesManager::isDatabaseFileName refuses such names. The random part keeps two
    // conversions from sharing a path.
    return QDir::cleanPath(DatabasesManager::sharedDatabasesManager()->localDatabasesURL())
        + QStringLiteral("/.Migration-") + QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('.')
        + QLatin1String(CoreDataPackageController::packageExtension);
}

bool DatabaseConverter::convertDatabaseAtPath(
    const QString &path, int version, const QString &target, Message *error)
{
    const QString name = QFileInfo(path).fileName();
    auto failed = [&](const QString &detail) {
        QDir(target).removeRecursively();
        return failWith(error,
            DatabaseMessages::make(DatabaseMessages::CannotConvert, name).withDetail(detail), lcPackages());
    };
    if (version > CoreDataModelHelper::currentDatabaseVersion())
        return failed(path + QStringLiteral(": of a newer model"));
    // This answers with failWith directly and not through the lambda above, which would delete the
    // item already standing at target.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return failWith(error,
            DatabaseMessages::make(DatabaseMessages::CannotConvert, name)
                .withDetail(target + QStringLiteral(": exists")),
            lcPackages());

    // The old database is copied first, so converting never writes to it.
    if (QFileInfo(path).isDir()) {
        if (!DatabasesManager::copyItem(path, target))
            return failed(path + QStringLiteral(": cannot be copied to ") + target);
    } else {
        if (!QDir().mkpath(target))
            return failed(target + QStringLiteral(": cannot be created"));
        // An older single file becomes the store inside a new package folder, under the name the
        // package controller looks for.
        const QString store =
            target + QLatin1Char('/') + QLatin1String(CoreDataPackageController::storeFileName);
        if (!QFile::copy(path, store))
            return failed(path + QStringLiteral(": cannot be copied"));
        // An interrupted save of the old program left its journal: it belongs to the store.
        const QString journal = path + QStringLiteral("-journal");
        // SQLite finds a rollback journal by the store's name plus "-journal", so the copy has to
        // be renamed along with the store. Without it an interrupted transaction could not be
        // rolled back.
        if (QFileInfo::exists(journal) && !QFile::copy(journal, store + QStringLiteral("-journal")))
            return failed(journal + QStringLiteral(": cannot be copied"));
    }

    // Opening upgrades the store's tables to the current model; the save records the version.
    CoreDataPackageController *package =
        CoreDataPackageController::getOrCreatePackageControllerForURL(target);
    Message reason;
    bool ok = package->open(&reason);
    // A package in read-only mode cannot record the new version, so a successful open is not
    // enough.
    if (ok && package->isInReadOnlyMode())
        ok = false;
    if (ok) {
        package->setMetadataValue(CoreDataModelHelper::currentDatabaseVersion(),
            QLatin1String(PackageKeys::coreDataPackageController_MetadataModelVersion));
        ok = package->save(&reason);
    }
    package->close();
    // The controller is closed and removed before the folder is deleted below or renamed by the
    // caller, so no controller stays behind for the temporary path.
    CoreDataPackageController::removePackageController(package);
    if (!ok) {
        QDir(target).removeRecursively();
        Message message = DatabaseMessages::make(DatabaseMessages::CannotConvert, name)
                              .withDetail(reason.isEmpty() ? target : reason.logLine());
        return failWith(error, message, lcPackages());
    }
    return true;
}
