#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

class Message;

// The stored backups of every tree, in "Kinweave/Backups" of the user's data folder: one folder per
// tree name, one copy of the database per backup, named by the time it was made and whether it was
// automatic ("20260102-030405-006-auto.kwvpkg"), so listing needs no database to be read.
class BackupManager : public QObject
{
    Q_OBJECT
public:
    static BackupManager *sharedBackupManager();

    static QString backupsFolderPath();
    // The name under which the backups of the database at path are kept: its file name without
    // the extension.
    static QString treeNameForURL(const QString &path);

    // Copies the database at path into a new backup; its path, or an empty string on failure.
    QString copyDatabaseAtURLToBackup(const QString &path, bool automatic, Message *error = nullptr);
    // Whether the newest automatic backup of the tree is older than the threshold (or there is none).
    bool isAutomaticBackupForTreeAtURLNecessary(const QString &path, int thresholdInMinutes) const;
    // Makes an automatic backup when one is necessary; answers whether one was made.
    bool createAutomaticBackupForTreeAtURLIfNecessary(const QString &path, int thresholdInMinutes);

    QStringList allBackupTreeNames() const;
    // Newest first.
    QStringList backupURLsForTreeName(const QString &treeName) const;
    QImage displayIconForURL(const QString &backup) const;
    QString displayNameForURL(const QString &backup) const;
    QDateTime backupDateForURL(const QString &backup) const;
    QString displayBackupDateForURL(const QString &backup) const;
    QString displayKWVVersionForURL(const QString &backup) const;
    bool isAutomaticBackup(const QString &backup) const;

    // Copies the backup into the databases folder under its tree's name (the first free one); the
    // restored database's path, or an empty string with the reason.
    QString restoreBackupFromDatabaseURL(const QString &backup, Message *error = nullptr);
    bool deleteBackupAtURL(const QString &backup, Message *error = nullptr);

    // Only to be used by tests: the time backups are dated with.
    void setCurrentDateTimeForTesting(const QDateTime &now) { m_now = now; }

private:
    BackupManager() = default;
    QDateTime now() const;
    bool isStoredBackup(const QString &backup) const;

    QDateTime m_now;
};
