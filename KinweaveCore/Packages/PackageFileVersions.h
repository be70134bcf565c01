#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The versions of a package of the cloud drive: its current version and the versions other
// computers (or this one) saved from a revision another had already replaced. A version is kept
// until it is removed; resolving it only says the user has seen to it.
class PackageFileVersion
{
public:
    PackageFileVersion() = default;
    bool isValid() const { return !m_packagePath.isEmpty(); }
    bool isCurrent() const { return m_identifier.isEmpty(); }
    // The package the version belongs to, and where the version's own files are.
    QString packagePath() const { return m_packagePath; }
    QString url() const { return m_path; }
    QString identifier() const { return m_identifier; }
    QString localizedNameOfSavingComputer() const { return m_savingComputer; }
    QDateTime modificationDate() const { return m_savedAt; }
    bool isResolved() const { return m_resolved; }
    bool operator==(const PackageFileVersion &other) const
    {
        return m_packagePath == other.m_packagePath && m_identifier == other.m_identifier;
    }

    // Marks the version resolved (a current version always is).
    void setResolved(bool resolved);
    // Writes the version's files at target (a package path), replacing what is there once the copy
    // is whole; a failure leaves target as it was and fills error.
    bool replaceItemAtURL(const QString &target, Message *error = nullptr) const;
    // Removes the version (its files here and its document on the server). The current version
    // cannot be removed.
    bool removeAndReturnError(Message *error = nullptr) const;

private:
    friend class PackageFileVersions;
    QString m_packagePath;
    QString m_path;
    QString m_identifier;
    QString m_savingComputer;
    QDateTime m_savedAt;
    bool m_resolved = true;
};

class PackageFileVersions
{
public:
    // None when path is not a package of the cloud drive.
    static PackageFileVersion currentVersionOfItemAtURL(const QString &path);
    static QList<PackageFileVersion> unresolvedConflictVersionsOfItemAtURL(const QString &path);
    // Every version but the current one, resolved or not.
    static QList<PackageFileVersion> otherVersionsOfItemAtURL(const QString &path);
};
