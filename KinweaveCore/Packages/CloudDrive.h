#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class CloudKitCoordinator;
class CouchClient;

// Whole database packages kept in the cloud account's private database on the document server
// (the account of the cloud preferences), with a local copy of each in the "Cloud Drive" folder
// of the user's data folder.
//
// The private database is the server's per-user database ("userdb-" and the hex of the user's name)
// where the server makes one, else "kinweave-drive-<user>", made once by an account with the
// administrator role; without either the drive is not available and says why. Each package is one
// document ("package:" and its file name) whose attachments are the package's files, with the
// computer that saved it ("savingComputer") and when ("savedAt"). An upload sends only the files
// that changed; the others stay stubs. The local copy is sent after each save and fetched when the
// account signs in (at start).
//
// An upload from a revision the server has moved on from (another computer saved first) is kept as
// a conflict document beside the package ("conflict:" and the file name and an identifier) with the
// whole package, and as a local version of it: nothing a computer saved is dropped. The versions
// are what PackageFileVersions shows and resolves.
//
// Main thread only; completions come once, on the main thread.
class CloudDrive : public QObject
{
    Q_OBJECT
public:
    static CloudDrive *sharedCloudDrive();
    // Puts another drive in the place of the shared one (none: the standard one again). The caller
    // keeps ownership.
    static void setSharedCloudDrive(CloudDrive *drive);

    // A drive of the given coordinator's account, its local copies in folder, saving as computer.
    CloudDrive(CloudKitCoordinator *coordinator, const QString &folder, const QString &computerName,
        QObject *parent = nullptr);
    ~CloudDrive() override;

    // "Kinweave/Cloud Drive" in the user's data folder.
    static QString standardFolder();
    // The settings' "CloudDriveComputerName", else this computer's host name.
    static QString standardComputerName();
    static constexpr char computerNameKey[] = "CloudDriveComputerName";

    QString folder() const;
    QString computerName() const { return m_computerName; }
    CloudKitCoordinator *coordinator() const;
    // Whether path lies in the drive's folder.
    bool contains(const QString &path) const;
    QStringList packagePaths() const;

    // Whether packages can be moved in now: signed in and the private database found.
    bool isAvailable() const { return !m_databaseName.isEmpty() && isSignedIn(); }
    // Why not, while not; empty while it is.
    QString notAvailableReason() const;
    Message notAvailableMessage() const;
    QString databaseName() const { return m_databaseName; }

    using Completion = std::function<void(const Message &error)>;
    // Finds (or makes) the private database, then fetches. Run when the account signs in.
    void connectAccount(Completion completion = {});

    // Moves the package at path into the drive (or out to folder), the package controller along
    // when it is open. Moving in uploads it; moving out takes its documents off the server.
    bool moveIn(const QString &path, QString *newPath, Message *error);
    bool moveOut(const QString &path, const QString &folder, QString *newPath, Message *error);

    // Sends the package's changed files. A stale revision keeps this computer's package as a
    // conflict version (the completion then has no error: nothing was lost).
    void upload(const QString &path, Completion completion = {});
    // Brings every package of the account and its conflict versions to this computer. A package
    // open here, or changed here since its last upload, is not overwritten.
    void fetch(Completion completion = {});
    bool isFetching() const { return m_fetching > 0; }

    // Transfers under way, 0–100.
    bool isUploading(const QString &path) const { return m_uploads.contains(key(path)); }
    float percentageUploaded(const QString &path) const { return m_uploads.value(key(path), 100.0f); }
    bool isDownloading(const QString &path) const { return m_downloads.contains(key(path)); }
    float percentageDownloaded(const QString &path) const { return m_downloads.value(key(path), 100.0f); }

    // A version of a package: the package itself (current) or one a computer saved from a revision
    // another had replaced.
    struct Version
    {
        QString identifier; // the conflict document's, empty for the current version
        QString path; // where its files are on this computer
        QString savingComputer;
        QDateTime savedAt;
        bool resolved = false;
        bool isCurrent() const { return identifier.isEmpty(); }
    };
    Version currentVersion(const QString &path) const;
    QList<Version> conflictVersions(const QString &path) const;
    // Marks the version resolved, here and on the server.
    void setResolved(const QString &path, const QString &identifier);
    // Removes the version's files here and its document on the server.
    bool removeVersion(const QString &path, const QString &identifier, Message *error);
    // Tells the drive that the package's files were replaced (by a version): it sends them.
    void packageWasReplaced(const QString &path);
    // A package of the drive renamed or deleted here: its document on the server follows.
    void packageWasRenamed(const QString &oldPath, const QString &newPath);
    void packageWasRemoved(const QString &path);

    // The file name made from the package's document identifier, or empty when it is not one the
    // drive would write (outside input: it must name a plain package file of the folder).
    static QString packageNameOfDocument(const QString &identifier);

signals:
    // Packages, transfers or versions changed.
    void changed();
    void fetched();

private:
    bool isSignedIn() const;
    CouchClient *client() const;
    QString databasePath() const;
    QString key(const QString &path) const;
    QString pathOf(const QString &name) const;
    QString stateFolder() const;
    QJsonObject entry(const QString &name) const;
    void setEntry(const QString &name, const QJsonObject &entry);
    void loadState();
    void saveState();
    void tellChanged();
    void findDatabase(Completion completion);
    void useDatabase(const QString &name, const Completion &completion);
    void keepConflict(const QString &name, const QJsonObject &files, const QString &baseRevision,
        const Completion &completion);
    void sendConflictDocument(const QString &name, const QString &identifier, const Completion &completion);
    void download(const QString &name, const QJsonObject &document, const Completion &completion);
    void downloadVersion(const QString &name, const QJsonObject &document, const Completion &completion);
    void fetchAttachments(const QString &documentId, const QJsonObject &attachments, const QString &target,
        const QString &base, const Completion &completion);
    void syncVersionStates(const QString &name, const QJsonObject &serverDocuments);
    void pushVersionState(const QString &name, const QString &identifier, int attempts = 0);
    void forgetVersion(const QString &name, const QString &identifier);
    // Deletes the package's document on the server, at whatever revision it has now.
    void removeServerDocument(const QString &name);
    void ended(const Completion &completion, const Message &error);

    QPointer<CloudKitCoordinator> m_coordinator;
    QString m_folder;
    QString m_computerName;
    QString m_databaseName;
    Message m_databaseProblem;
    QJsonObject m_state; // by package file name: rev, files (name → digest), versions
    QHash<QString, float> m_uploads;
    QHash<QString, float> m_downloads;
    QStringList m_uploadAgain; // saved again while an upload was under way
    int m_fetching = 0;
    bool m_connecting = false;
    QList<Completion> m_connectWaiters;
};
