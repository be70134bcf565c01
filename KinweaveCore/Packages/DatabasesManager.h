#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class DatabasesManagerDatabaseInfo;
class Message;
class QFileSystemWatcher;

namespace PackageKeys {
// Posted (no object) when the databases in the databases folder changed: one added, removed,
// renamed or saved.
inline constexpr char AvailableDatabasesChangedNotification[] = "AvailableDatabasesChangedNotification";
} // namespace PackageKeys

// The databases folder, the program's temporary folder and the list of databases.
//
// The databases folder is "Kinweave/Databases" in the user's data folder ($XDG_DATA_HOME, usually
// ~/.local/share), unless the user chose another one for this run (setCustomLocalDatabaseURL). The
// temporary folder lives in the user's cache folder and is private to the user (mode 0700).
//
// The list holds the databases folder's databases and those of the cloud drive. Main thread only.
class DatabasesManager : public QObject
{
    Q_OBJECT
public:
    static DatabasesManager *sharedDatabasesManager();

    // Creates the folders and starts following the databases folder. Safe to call again.
    void startup();
    bool isStarted() const { return m_started; }

    // The temporary folder, created when missing and made private to the user. An empty string when
    // no private folder can be had there (the path is a link, or belongs to someone else): callers
    // then write nothing.
    static QString pathToKinweaveTempFolder();
    // Removes everything inside the temporary folder; links are removed, never followed.
    static void cleanupKinweaveTempFolder();

    // The databases folder (created when missing).
    QString localDatabasesURL() const;
    static QString standardLocalDatabasesPath();
    // Uses folder as the databases folder from now on; with migrate, the databases of the current
    // folder are moved there first (a database whose name is taken there stays where it was).
    // Answers false, changing nothing, when folder cannot be created or written to. When some
    // databases could not be moved it answers true and still fills error.
    bool setCustomLocalDatabaseURL(const QString &folder, bool migrate, Message *error = nullptr);
    void resetCustomLocalDatabaseURLToContainer();
    bool hasCustomLocalDatabaseURL() const { return !m_customFolder.isEmpty(); }
    bool isRunningInSandbox() const { return false; }

    // The cloud drive: whole packages kept in the cloud account's private database, their local
    // copies in the drive's folder (CloudDrive). Available while signed in and the private database
    // is found.
    void checkIfICloudAccountChanged() { }
    bool iCloudAvailable() const;
    // Why the drive cannot be used now; empty while it can.
    QString iCloudNotAvailableReason() const;
    QString urlToDatabasesFolderInUbiquityContainer() const;
    bool isURLInICloudContainer(const QString &path) const;
    bool isDatabaseAtURLInICloud(const QString &path) const;
    bool isDatabaseAtURLInOldICloud(const QString &) const { return false; }
    // Moves the package into the drive (it is sent at once) or out of it into the databases folder
    // (its copy leaves the server), the open package controller along. On failure nothing moved and
    // error says why.
    bool moveDatabaseAtURLToiCloud(const QString &path, QString *newPath, Message *error = nullptr);
    bool moveDatabaseAtURLFromiCloud(const QString &path, QString *newPath, Message *error = nullptr);

    // A database of the first releases (a single file, "kwv" or "kwvsql"): it is copied into the
    // databases folder and converted, never moved, so the file stays usable where it was.
    bool isDatabaseURLFromOldVersion(const QString &path) const;
    // Bring a database into the databases folder under its own name (or the first free one after
    // it: "Name 2", "Name 3"...). The new path, or an empty string when nothing was copied or moved;
    // a failure leaves the original as it was.
    QString copyDatabaseAtURLtoContainer(const QString &path);
    QString moveDatabaseAtURLtoContainer(const QString &path);
    bool isInDatabasesFolder(const QString &path) const;

    // The databases of the databases folder, newest change first (then by name). The objects belong
    // to the manager and stay the same objects while their databases exist; they are refreshed
    // before they are answered. The object of a database that is gone is deleted in a later pass of
    // the event loop: hold it in a QPointer beyond that.
    QList<DatabasesManagerDatabaseInfo *>
    allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases();
    // The info of the database at path, made for it when it lies outside the databases folder (then
    // owned by the manager as well); none when nothing is at path.
    DatabasesManagerDatabaseInfo *databaseInfoForDatabaseURL(const QString &path);

    // Names. A name is made into a file name that stays inside the databases folder: path separators
    // become "-", control characters go, leading dots become "_", so "../x" or "a/b" can never leave
    // the folder or hide the file. A name without one of the database extensions gets "kwvpkg".
    bool isDatabaseNameAlreadyInUse(const QString &name) const;
    QString urlForLocalDatabaseName(const QString &name) const;
    static QString safeDatabaseFileName(const QString &name);
    // "kwvpkg", "kwv", "kwvsql".
    static QStringList databaseExtensions();
    static bool isDatabaseFileName(const QString &fileName);

    // Renames the database at path inside its folder, keeping its extension. The completion runs
    // once, before the call returns: with no error and success when renamed (or the name is its
    // own already), with no error and no success when another database has the name, and with an
    // error when the package could not be renamed (it is then left as it was).
    using RenameCompletion = std::function<void(const Message &error, bool success)>;
    void renameDatabaseAtURL(const QString &path, const QString &newName, const RenameCompletion &completion);
    // Removes the database at path (a package with everything in it; links are removed, never
    // followed). Only databases, by their extension, are removed.
    bool deleteDatabaseAtURL(const QString &path, Message *error = nullptr);
    // folder/baseName.extension, else the first of "baseName 2", "baseName 3"... that is free; the
    // base name is shortened where the number would make the name too long.
    static QString firstFreePath(const QString &folder, const QString &baseName, const QString &extension);

    // File names are limited to this many bytes, counted as the file system gets them.
    static constexpr int maximumFileNameBytes = 255;
    // The file name of path as the user reads it: its own, or for a name the file system holds in
    // another encoding than UTF-8 (which Qt cannot name) that name read as Latin-1.
    static QString readableFileName(const QString &path);
    // Whether path names nothing but is how Qt reads the name of an entry of its folder written in
    // another encoding than UTF-8 (its replacement characters stand for bytes that are not UTF-8).
    // A name the user wrote with U+FFFD in it is an ordinary name.
    static bool isNameReadInAnotherEncoding(const QString &path);

    // Copies a file or a folder with everything in it (links as links, a package's writer lock
    // left out) by way of a hidden name beside target, renamed when whole: a failed copy leaves
    // nothing at target.
    static bool copyItem(const QString &source, const QString &target);
    // The same, replacing what is at target once the copy is whole, and leaving out the item
    // leaveOut (a name inside source) when one is given. A failure leaves target as it was.
    static bool copyItemReplacing(
        const QString &source, const QString &target, const QString &leaveOut = QString());
    // Renames, or copies and then removes the original when target is on another file system.
    // Never replaces anything at target.
    static bool moveItem(const QString &source, const QString &target);

    // Reads the folder again and tells the views when anything changed.
    void databasesChanged();
    bool finishCloudMove(bool moved, const Message &reason, Message *error);

private:
    DatabasesManager();
    ~DatabasesManager() override;
    QStringList databasePathsInFolder() const;
    void watchFolder();
    void folderContentChanged();
    // Brings the list up to date; answers whether anything changed.
    bool rescan();

    // The trees of the cloud account not on this computer, by zone prefix.
    void updateCloudOnlyInfos();
    QHash<QString, DatabasesManagerDatabaseInfo *> m_cloudOnlyInfos;
    bool m_started = false;
    QString m_customFolder;
    QFileSystemWatcher *m_watcher = nullptr;
    QHash<QString, DatabasesManagerDatabaseInfo *> m_infos; // by path, databases of the folder
    QHash<QString, DatabasesManagerDatabaseInfo *> m_outsiders; // by path, databases elsewhere
};
