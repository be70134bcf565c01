#pragma once

#include "KinweaveCore/Support/Message.h"
#include "KinweaveCore/Support/UuidTable.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUuid>
#include <QVariantMap>

#include <cstring>
#include <functional>

class CloudKitCoordinator;
class CloudKitCoordinatorDatabaseHandlerDelegate;
class ConflictResolutionController;
class CoreDataPackageController;
class ManagedObject;
class ManagedObjectContext;
class QNetworkReply;
struct ObjectsChange;

// The tree's place on the server as the views ask for it.
struct CloudKitZoneGroup
{
    bool zonesAreInSharedDatabase = false;
    bool zonesAreReadOnly = false; // the account may read the tree but its writes are refused
    QString zonePrefix;
};

// The cloud side of one database package: a database of the server ("kinweave-" and the zone
// prefix kept in the package) holding a document per object, kept in step both ways.
//
// Upload sends, in bulk batches, each object that changed since it was last synchronised with the
// revision it was last synchronised at; download follows the server's changes feed from the last
// token (opaque, as the server gave it). An object changed on both sides is a conflict: it waits,
// unsynchronised, with both versions in the conflict resolution controller until it is resolved.
// What was synchronised (each object's revision and content hash, the token) is kept in the file
// "CloudSync.state" of the package, so a restart neither uploads nor downloads everything again.
//
// A failed request never changes the local database: the state pauses (changes kept) or tells
// what the server said, and the next sync starts again from what was synchronised. Answers and
// delegate calls come on the main thread.
class CloudKitCoordinatorDatabaseHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
public:
    enum State : int {
        NotSynchronised = 0,
        FirstUploadPending = 1,
        MustSaveFirst = 2,
        TurningOn = 3,
        GoneOnServer = 4,
        OtherAccount = 5,
        Synchronised = 6,
        Downloading = 7,
        Uploading = 8,
        DownloadingAndUploading = 9,
        Paused = 10,
    };
    enum RepairMode : int { ReplaceLocalWithServer = 1, ReplaceServerWithLocal = 2, VerifyIntegrity = 3 };
    static constexpr char stateFileName[] = "CloudSync.state";

    // A handler of the shared coordinator (or of the one given).
    explicit CloudKitCoordinatorDatabaseHandler(
        CoreDataPackageController *packageController = nullptr, QObject *parent = nullptr);
    CloudKitCoordinatorDatabaseHandler(CloudKitCoordinator *coordinator,
        CoreDataPackageController *packageController, QObject *parent = nullptr);
    ~CloudKitCoordinatorDatabaseHandler() override;

    CoreDataPackageController *coreDataPackageController() const;
    CloudKitCoordinator *coordinator() const;

    virtual int state() const;
    // A short text while a sync runs (for the toolbar), none otherwise.
    virtual QString localizedSyncState() const;
    // The state in a sentence (for the popover): empty when there is nothing to say.
    virtual QString localizedStateToDisplay() const;
    virtual bool isCloudKitSyncEnabled() const;
    virtual bool isCurrentlySyncing() const { return m_phase != Phase::Idle; }
    bool initialDownloadIsInProgress() const { return m_initialDownload; }
    virtual bool canSync() const;
    virtual bool canCancelSync() const { return isCurrentlySyncing(); }
    // Whether the tree may be shared now (or, for a participant, its share shown).
    virtual bool canShare() const;
    virtual bool canRepair() const;
    virtual bool canEnableCloudKitSync() const;
    // As last read from the server (the share controller and the limits keep it current).
    virtual bool sharingIsEnabled() const { return m_sharingEnabled; }
    void setSharingIsEnabled(bool enabled) { m_sharingEnabled = enabled; }
    CloudKitZoneGroup zoneGroup() const;
    // What the last failed step said; empty after a sync that went through.
    Message lastError() const { return m_lastError; }

    virtual void sync();
    virtual void cancelSync();
    virtual void enterRepairMode(int mode, bool andSync);
    virtual void enableCloudKitSync();
    virtual void detachFromCloudKit();
    // Whether the shared database has grown past what sharing allows; answered once, later, on the
    // main thread (no: nothing is shared).
    virtual void shouldDisplaySharingWarningWhenOpeningFamilyTreeWithCompletionHandler(
        std::function<void(bool)> completion);

    // How much of what sharing allows the tree uses: the participants, the records and the bytes of
    // files against the "limits" of the tree's design document (defaults where it has none). The
    // completion gets whether some use reached its limit, one entry per limit ("name", "used",
    // "limit", "usedText", "limitText", "percentText"), the largest fraction used, a message and a
    // recovery suggestion (none when there is nothing to say); once, later, on the main thread.
    using SharingLimitsCompletion = std::function<void(bool limitReached, const QList<QVariantMap> &usages,
        double largestFraction, const QString &message, const QString &recoverySuggestion)>;
    virtual void evalulateSharingLimitsWithCompletionHandler(SharingLimitsCompletion completion);
    // Past this fraction of a limit, opening the shared tree warns.
    static constexpr double sharingWarningFraction = 0.9;
    // The limits a tree's design document gets when sync is turned on.
    static QJsonObject defaultSharingLimits();
    // The validation of writes of a tree's design document: only holders of the tree's writer role
    // (and the server's administrators) write, and each write names its writer.
    static QString validationFunctionForZonePrefix(const QString &zonePrefix);

    // The records changed here and on the server, waiting.
    ConflictResolutionController *conflictResolutionController() const { return m_conflicts; }
    int waitingConflictCount() const;
    // Objects changed here that the server has not got yet (as far as known without a full check).
    int pendingUploadCount() const { return int(m_dirty.size()); }

    // A download of the whole tree into this (new, empty) package; done gets the outcome.
    void startInitialDownload(const QString &zonePrefix, std::function<void(const Message &error)> done);

    // Delegates are not owned; each removes itself before it goes away.
    void addDelegate(CloudKitCoordinatorDatabaseHandlerDelegate *delegate);
    void removeDelegate(CloudKitCoordinatorDatabaseHandlerDelegate *delegate);
    QList<CloudKitCoordinatorDatabaseHandlerDelegate *> delegates() const { return m_delegates; }

    // How often a sync runs by itself while synchronisation is on, in milliseconds.
    static constexpr int syncIntervalMilliseconds = 60000;

signals:
    void stateChanged();

protected:
    // For the handler of a service: tells every delegate that a sync began.
    void tellDelegatesDidStartToSync();
    void tellDelegatesDidChangeState();

private:
    enum class Phase { Idle, TurningOn, Downloading, Uploading };
    enum class Server { Unknown, Reachable, Gone, OtherAccount, Unreachable, SignedOut };
    // A revision as the server wrote it, given back byte for byte. One of the usual form ("N-" and
    // 32 lower-case hexadecimal digits) is kept in 20 bytes and made without a text: a large tree
    // keeps a million of them, looked up by the million.
    class Revision
    {
    public:
        Revision() = default;
        static Revision fromUtf8(QByteArrayView text);
        static Revision fromString(const QString &text);
        QString toString() const;
        // Its bytes appended (UTF-8), and how many there are.
        void appendUtf8(QByteArray &out) const;
        bool isEmpty() const { return m_generation == 0 && textNumber() == 0; }
        bool operator==(const Revision &other) const
        {
            return m_generation == other.m_generation
                && std::memcmp(m_digest, other.m_digest, sizeof m_digest) == 0;
        }
        bool operator!=(const Revision &other) const { return !(*this == other); }

    private:
        quint32 textNumber() const
        {
            quint32 number;
            std::memcpy(&number, m_digest, sizeof number);
            return number;
        }

        quint32 m_generation = 0; // 0: empty, or another form
        // The digest; for another form (the servers of this protocol give none) its number among
        // such texts, each kept once while the program runs (0 for none), then zeros. The entries
        // stay small this way.
        uchar m_digest[16] {};
    };
    // 32 bytes: with its id, a table of a million of them keeps an entry within a cache line.
    struct Entry
    {
        Entry() = default;
        Entry(const Revision &rev, quint64 hash, bool filesSent = true)
            : rev(rev)
            , filesSent(filesSent)
            , hash(hash)
        {
        }

        Revision rev;
        // Whether the server holds the record's files (false for media of a state of before files
        // travelled: they go up again).
        bool filesSent = true;
        quint64 hash = 0;
    };
    // A document to send: its content as the record coder wrote it (none for a deletion, nor for
    // an object the server has never had, which is written as it is sent).
    struct Upload
    {
        QUuid uuid;
        // The object as it was found (the context keeps deleted objects while it lives), so the
        // upload need not look it up again.
        ManagedObject *object = nullptr;
        QByteArray content;
        quint64 hash = 0;
        Revision rev; // the one last synchronised, if any
        bool deleted = false;
        bool medium = false; // its files go inside it
    };

    QString databasePath() const;
    QString zonePrefix() const;
    QString stateFilePath() const;
    void loadState();
    // The pieces appended after the state's records from at on, taken in; answers where the last
    // whole one ends.
    qsizetype readStateJournal(const QByteArray &bytes, qsizetype at);
    // Writes what changed since the state was last written (at its end), or the whole state.
    void saveState();
    void appendStatePiece(const QString &path);
    // After changed records were taken or sent.
    void saveStateNowAndThen();
    // Every change of what was synchronised goes through these, so the state file can be amended.
    void setEntry(const QUuid &uuid, const Entry &entry);
    void removeEntry(const QUuid &uuid);
    void clearEntries();
    void putJournalRecord(const QUuid &id, const Entry *entry);
    void setPhase(Phase phase);
    void objectsDidChange(const ObjectsChange &change);
    void packageDidSave();
    void scheduleSync(int milliseconds);

    // The steps of a sync; generation drops the answers of a cancelled one.
    void begin(Phase phase);
    void checkDatabase(bool sessionRenewed);
    void downloadChanges();
    // A record the changes feed names: its winning revision, and its document once fetched.
    struct ServerChange
    {
        QUuid uuid;
        Revision rev;
        bool deleted = false;
        QJsonObject document;
    };
    // The results of a changes answer this computer does not hold yet; count gets how many results
    // there were (-1: the answer is no JSON), lastSeq the token.
    QList<ServerChange> unknownChanges(const QByteArray &answer, qsizetype *count, QJsonValue *lastSeq) const;
    // The documents of the changes that are not deletions, fetched in one request; done gets the
    // changes of documents the server still has.
    void fetchDocuments(QList<ServerChange> changes, std::function<void(const QList<ServerChange> &)> done);
    void takeChanges(const QList<ServerChange> &changes);
    void collectUploads();
    void uploadNextBatch();
    // The answer to the batch of the uploads from first on, count of them.
    void takeUploadAnswer(const QByteArray &answer, qsizetype first, qsizetype count);
    void fetchConflicts(const QList<QUuid> &ids);
    // Media files travel as attachments inside their records' documents; once the changes are down,
    // the files this computer lacks are fetched.
    void collectAttachmentDownloads();
    void downloadNextAttachment();
    void downloadFinished();
    QString attachmentPath(const QUuid &uuid, const QString &identifier) const;
    void finish(const Message &error);
    void startLongPoll();
    void addConflict(const QUuid &id, const QJsonObject &local, const QJsonObject &server);
    bool saveTakenChanges();
    // Server answers that end a sync: gone, another account's, unreachable.
    bool handleFailure(int status, bool networkFailed, const QString &reason);
    void readAllDocuments(std::function<void(const QJsonArray &rows)> done);
    void enableSteps(int step);

    QPointer<CloudKitCoordinator> m_coordinator;
    QPointer<CoreDataPackageController> m_packageController;
    QList<CloudKitCoordinatorDatabaseHandlerDelegate *> m_delegates;
    ConflictResolutionController *m_conflicts = nullptr;

    Phase m_phase = Phase::Idle;
    Server m_server = Server::Unknown;
    bool m_readOnly = false;
    bool m_sharingEnabled = false;
    bool m_syncAgain = false;
    bool m_applying = false;
    bool m_savingOurselves = false;
    bool m_fullCheck = true;
    bool m_stateLoaded = false;
    bool m_firstUploadDone = false;
    bool m_initialDownload = false;
    int m_repairMode = 0; // of the sync under way
    int m_requestedRepairMode = 0; // for the next sync
    int m_generation = 0;
    Message m_lastError;
    QString m_token; // the changes feed's last_seq, as the server wrote it (JSON)
    QString m_tokenAtStart; // for a repair: the database's update sequence when it began
    UuidTable<Entry> m_entries;
    QSet<QUuid> m_dirty;
    QList<Upload> m_uploads;
    QPointer<ManagedObjectContext> m_uploadContext; // the one the uploads' objects belong to
    QList<std::pair<QUuid, QString>> m_attachmentDownloads;
    QSet<QString> m_attachmentsMissingOnServer; // asked for in this session and not there
    int m_uploadTotal = 0;
    int m_uploadDone = 0;
    int m_downloaded = 0;
    bool m_localChangesWaitDuringDownload = false;
    QTimer m_timer;
    // The state file: whether it must be written whole, the records changed since it was last
    // written, how many records its whole part and its appended pieces hold, and the token and
    // first-upload flag it holds.
    bool m_rewriteState = true;
    QByteArray m_pieceRecords; // the records of the next piece, as written
    qsizetype m_pieceRecordCount = 0;
    qsizetype m_snapshotEntries = 0;
    qsizetype m_journalEntries = 0;
    QString m_savedToken;
    bool m_savedFirstUploadDone = false;
    QPointer<QNetworkReply> m_longPoll;
    std::function<void(const Message &)> m_initialDownloadDone;
    QString m_userName; // the account the last sync ran as
};
