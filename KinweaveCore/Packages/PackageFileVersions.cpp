/*
 * Presents what the cloud drive knows about a package as plain version values. The lookups copy
 * the drive's data into a PackageFileVersion, and its later calls go back to the shared drive with
 * the stored package path and identifier. An empty identifier marks the current version, which can
 * be neither removed nor left unresolved. Each value is a snapshot, so a change made through one
 * does not show in copies taken earlier.
 */
#include "KinweaveCore/Packages/PackageFileVersions.h"

#include "KinweaveCore/Packages/CloudDrive.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Store/DatabaseMessages.h"

#include <QFileInfo>

void PackageFileVersion::setResolved(bool resolved)
{
    // Resolving goes one way: passing false, or resolving twice, does nothing and does not reach
    // the drive.
    if (isCurrent() || !resolved || m_resolved)
        return;
    CloudDrive::sharedCloudDrive()->setResolved(m_packagePath, m_identifier);
    m_resolved = true;
}

bool PackageFileVersion::replaceItemAtURL(const QString &target, Message *error) const
{
    // A version whose files already lie at target needs no copy, which would otherwise have the
    // same package as source and destination.
    if (QFileInfo(m_path).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return true;
    if (!DatabasesManager::copyItemReplacing(m_path, target)) {
        if (error)
            *error = DatabaseMessages::make(DatabaseMessages::VersionNotCopied,
                QFileInfo(m_packagePath).completeBaseName(),
                DatabasesManager::readableFileName(QFileInfo(target).absolutePath()))
                         .withDetail(target);
        return false;
    }
    CloudDrive *drive = CloudDrive::sharedCloudDrive();
    // A target outside the drive is just a copy; the drive is told only of packages it holds.
    if (drive->contains(target))
        drive->packageWasReplaced(target);
    return true;
}

bool PackageFileVersion::removeAndReturnError(Message *error) const
{
    // Refused before the drive is asked, so error is left untouched here.
    if (isCurrent())
        return false;
    return CloudDrive::sharedCloudDrive()->removeVersion(m_packagePath, m_identifier, error);
}

PackageFileVersion PackageFileVersions::currentVersionOfItemAtURL(const QString &path)
{
    CloudDrive *drive = CloudDrive::sharedCloudDrive();
    if (!drive->contains(path) || !QFileInfo(path).isDir())
        return {};
    const CloudDrive::Version current = drive->currentVersion(path);
    // The identifier stays empty, which is what makes isCurrent() true.
    PackageFileVersion version;
    version.m_packagePath = current.path;
    version.m_path = current.path;
    version.m_savingComputer = current.savingComputer;
    version.m_savedAt = current.savedAt;
    version.m_resolved = true;
    return version;
}

QList<PackageFileVersion> PackageFileVersions::unresolvedConflictVersionsOfItemAtURL(const QString &path)
{
    QList<PackageFileVersion> list;
    for (const PackageFileVersion &version : otherVersionsOfItemAtURL(path))
        if (!version.isResolved())
            list.append(version);
    return list;
}

QList<PackageFileVersion> PackageFileVersions::otherVersionsOfItemAtURL(const QString &path)
{
    QList<PackageFileVersion> list;
    CloudDrive *drive = CloudDrive::sharedCloudDrive();
    if (!drive->contains(path))
        return list;
    const QString package = QFileInfo(path).absoluteFilePath();
    for (const CloudDrive::Version &found : drive->conflictVersions(path)) {
        PackageFileVersion version;
        version.m_packagePath = package;
        version.m_path = found.path;
        version.m_identifier = found.identifier;
        version.m_savingComputer = found.savingComputer;
        version.m_savedAt = found.savedAt;
        version.m_resolved = found.resolved;
        list.append(version);
    }
    return list;
}
