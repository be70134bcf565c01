/*
 * Keeps one open package in step with its CouchDB database. A sync is a chain of asynchronous
 * answers: sync() and begin() start it, checkDatabase() asks after the database, downloadChanges()
 * takes the feed page by page, media files follow, collectUploads() and uploadNextBatch() send
 * what changed here, and finish() ends it. Answers compare m_generation with the number they
 * started under, so raising it makes late ones return unused. m_entries holds per record the
 * revision and content hash last agreed with the server; comparing both with the present tells
 * which side changed. It is kept on disk as a snapshot followed by appended pieces.
 */
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandlerDelegate.h"
#include "KinweaveCore/CloudKit/CloudKitLogging.h"
#include "KinweaveCore/CloudKit/CloudKitMessages.h"
#include "KinweaveCore/CloudKit/CloudKitRecordCoder.h"
#include "KinweaveCore/CloudKit/ConflictResolutionController.h"
#include "KinweaveCore/CloudKit/CouchClient.h"
#include "KinweaveCore/Media/MediaKinds.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/MediaFiles.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/JsonReader.h"
#include "KinweaveCore/Support/JsonWriter.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>
#include <QMutex>
#include <QNetworkReply>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>
#include <optional>

using namespace CloudKitMessages;

namespace {
// The most lines asked of the changes feed at once. downloadChanges() takes an answer with this
// many lines as a sign that more may follow and asks again, so a feed of exactly 2000 lines costs
// one further, empty answer.
constexpr int downloadBatch = 2000;
// Bulk writes of this many documents: each request costs the client far more than its documents
// (a thousand a batch spent a fifth of a first upload on requests).
constexpr int uploadBatch = 4000;
// How long the server holds a waiting request open when nothing changes. The client's own limit in
// startLongPoll() is five seconds more (30 s against 25 s), so that a quiet wait ends with the
// server's answer and not as a network failure.
constexpr int longPollSeconds = 25;
constexpr quint32 stateFileMagic = 0x4b574353; // "KWCS"
// 2: whether a medium's files went up with its document.
constexpr qint32 stateFileVersion = 2;
// A medium's file larger than this stays on its computer: files travel inside their records'
// documents, held in memory while they do.
constexpr qint64 maximumAttachment = qint64(64) * 1024 * 1024;
// Documents go up in batches of at most this many bytes of files (and at least one document).
constexpr qint64 attachmentBatchBytes = qint64(32) * 1024 * 1024;

const QString kId = QStringLiteral("_id");
const QString kRev = QStringLiteral("_rev");
const QString kDeleted = QStringLiteral("_deleted");
const QString kModifiedBy = QStringLiteral("modifiedBy");

// Leaves the record's own fields: the server's underscore keys and the writer's name go, so two
// documents that differ only in revision or writer get the same content hash. For example _id,
// _rev, modifiedBy and entity become entity alone.
QJsonObject contentOf(const QJsonObject &document)
{
    QJsonObject content = document;
    for (const QString &key : document.keys()) {
        if (key.startsWith(QLatin1Char('_')) || key == kModifiedBy)
            content.remove(key);
    }
    return content;
}

QString idOf(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces);
}

// The same as bytes in room kept between calls (a bulk write names thousands).
QByteArrayView idText(const QUuid &uuid)
{
    // The view returned points into this buffer: it holds until the next call on the same thread
    // and must be used or copied before then. It is 36 characters without a terminating zero,
    // hence the explicit length.
    thread_local char text[36];
    CloudKitRecordCoder::writeUuidText(uuid, text);
    return QByteArrayView(text, sizeof text);
}

// The change log is each computer's own record of what changed in its copy (synced changes
// included): it does not travel, or every computer would list every change twice.
bool travels(const QString &entityName)
{
    return entityName != QLatin1String("ChangeLogEntry") && entityName != QLatin1String("ChangeLogSubEntry");
}

// The token as it goes back into a request: a string as is, anything else as its JSON.
QString tokenForQuery(const QString &token)
{
    // QJsonDocument reads only an object or an array at the top level, so the token is wrapped in
    // brackets first. The token "12-ab", stored with its quotes, goes into the query as 12-ab
    // without them; a stored 12 is a number and goes as it is.
    const QJsonDocument document = QJsonDocument::fromJson("[" + token.toUtf8() + "]");
    const QJsonValue value = document.array().at(0);
    return value.isString() ? value.toString() : token;
}

QString tokenFromValue(const QJsonValue &value)
{
    // The reverse of the wrapping in tokenForQuery(): the value is written as a one-element array
    // and the two brackets are cut off. A string keeps its quotes, so ["12-ab"] leaves "12-ab",
    // and a later reading can still tell a string from a number.
    QJsonArray wrapper {value};
    QByteArray json = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// The function the server runs on each write to the tree's database; %1 becomes the writer role.
// Deletions need no modifiedBy, which is why uploadNextBatch() can end a deletion after its
// identifier and revision. For other documents the name must match the session's, so m_userName
// has to be the account that is signed in.
QString validationFunction(const QString &writerRole)
{
    // The design document is the owner's; the server's administrators alone change it.
    // Writes need the tree's writer role (or the server's administrator) and must name their writer.
    return QStringLiteral("function (newDoc, oldDoc, userCtx) {"
                          " if (newDoc._id.indexOf('_design/') === 0) return;"
                          " var roles = userCtx.roles || [];"
                          " if (roles.indexOf('_admin') === -1 && roles.indexOf('%1') === -1)"
                          "  throw({forbidden: 'This account may only read this family tree.'});"
                          " if (!newDoc._deleted && newDoc.modifiedBy !== userCtx.name)"
                          "  throw({forbidden: 'modifiedBy must name the writer.'});"
                          "}")
        .arg(writerRole);
}
} // namespace

CloudKitCoordinatorDatabaseHandler::CloudKitCoordinatorDatabaseHandler(
    CoreDataPackageController *packageController, QObject *parent)
    : CloudKitCoordinatorDatabaseHandler(
        CloudKitCoordinator::sharedCloudKitCoordinator(), packageController, parent)
{
}

// Wires the handler to its package, the package's context and the coordinator, either of which may
// be null. The connections use this object as their receiver and so end with it. Nothing is read
// from disk or asked of the server here: the state is loaded by the first sync.
CloudKitCoordinatorDatabaseHandler::CloudKitCoordinatorDatabaseHandler(
    CloudKitCoordinator *coordinator, CoreDataPackageController *packageController, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_packageController(packageController)
    , m_conflicts(new ConflictResolutionController(packageController, this))
{
    m_timer.setInterval(syncIntervalMilliseconds);
    // The regular sync calls sync() directly. When one is already running, sync() only notes that
    // another is wanted.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (isCloudKitSyncEnabled())
            sync();
    });
    if (packageController) {
        connect(packageController, &CoreDataPackageController::didSave, this,
            &CloudKitCoordinatorDatabaseHandler::packageDidSave);
        if (ManagedObjectContext *context = packageController->managedObjectContext()) {
            connect(context, &ManagedObjectContext::objectsDidChange, this,
                &CloudKitCoordinatorDatabaseHandler::objectsDidChange);
            // As the tree closes, the pieces that outgrew the state they amend are folded in (a
            // program of before them reads the state alone).
            connect(context, &ManagedObjectContext::willBeDestroyed, this, [this] {
                // Without a loaded state m_entries says nothing about what the file holds, so it
                // must not be written out as if it were the state.
                if (!m_stateLoaded || !m_packageController || !isCloudKitSyncEnabled())
                    return;
                // With 1000 records in the snapshot, 1001 journal records lead to a rewrite and
                // 1000 do not. Setting m_rewriteState makes the saveState() below write the whole
                // state in place of another piece.
                if (m_journalEntries > m_snapshotEntries)
                    m_rewriteState = true;
                saveState();
            });
        }
        if (isCloudKitSyncEnabled())
            m_timer.start();
    }
    if (coordinator) {
        connect(coordinator, &CloudKitCoordinator::accountStatusChanged, this, [this] {
            if (m_coordinator && m_coordinator->isCloudKitAvailable()) {
                // Signing out replaces whatever m_server held, Gone and OtherAccount included, so
                // after the next sign-in it starts again as Unknown. That matters because
                // canSync(), which the scheduled sync asks, refuses a tree marked Gone or
                // OtherAccount.
                if (m_server == Server::SignedOut)
                    m_server = Server::Unknown;
                if (isCloudKitSyncEnabled())
                    scheduleSync(0);
            } else {
                // The running sync is ended before m_server is changed, so its delegates hear of
                // the end first and the new state is announced after it, below.
                cancelSync();
                m_server = Server::SignedOut;
            }
            tellDelegatesDidChangeState();
        });
    }
}

CloudKitCoordinatorDatabaseHandler::~CloudKitCoordinatorDatabaseHandler()
{
    ++m_generation;
    if (m_longPoll)
        m_longPoll->abort();
}

CoreDataPackageController *CloudKitCoordinatorDatabaseHandler::coreDataPackageController() const
{
    return m_packageController;
}

CloudKitCoordinator *CloudKitCoordinatorDatabaseHandler::coordinator() const
{
    return m_coordinator;
}

// MARK: state

bool CloudKitCoordinatorDatabaseHandler::isCloudKitSyncEnabled() const
{
    // Both the flag and the zone prefix are needed. While sync is being turned on the prefix is
    // already in the metadata and the flag is not, so the tree does not count as synchronised
    // until the last step of enableSteps().
    return m_packageController && m_packageController->isCloudKitSyncEnabled() && !zonePrefix().isEmpty();
}

QString CloudKitCoordinatorDatabaseHandler::zonePrefix() const
{
    return m_packageController ? m_packageController
                                     ->metadataValueForKey(QLatin1String(
                                         PackageKeys::coreDataPackageController_MetadataCloudKitZonePrefix))
                                     .toString()
                               : QString();
}

// The order of the tests decides which state wins. TurningOn comes first because the tree does not
// yet count as enabled then; a tree gone from the server or refused to the account hides any
// phase; a running phase hides Paused. A server still Unknown is not Paused: with a session open
// it shows as FirstUploadPending or Synchronised.
int CloudKitCoordinatorDatabaseHandler::state() const
{
    if (m_phase == Phase::TurningOn)
        return TurningOn;
    if (!isCloudKitSyncEnabled())
        return NotSynchronised;
    if (m_server == Server::Gone)
        return GoneOnServer;
    if (m_server == Server::OtherAccount)
        return OtherAccount;
    if (m_phase == Phase::Downloading)
        return m_localChangesWaitDuringDownload ? DownloadingAndUploading : Downloading;
    if (m_phase == Phase::Uploading)
        return Uploading;
    if (m_server == Server::Unreachable || m_server == Server::SignedOut || !m_coordinator
        || !m_coordinator->isCloudKitAvailable())
        return Paused;
    if (!m_firstUploadDone)
        return FirstUploadPending;
    return Synchronised;
}

QString CloudKitCoordinatorDatabaseHandler::localizedSyncState() const
{
    switch (m_phase) {
    case Phase::Idle:
        return QString();
    case Phase::TurningOn:
        return text("_CloudKit_SyncState_TurningOn");
    case Phase::Downloading:
        return m_downloaded > 0
            ? Message::make("CoreCloudKit", "_CloudKit_SyncState_DownloadingCount", m_downloaded).text()
            : text("_CloudKit_SyncState_Downloading");
    case Phase::Uploading:
        // The test keeps the division from a total of zero. The percentage is cut, not rounded:
        // 4000 of 12000 records show 33, and 999 of 1000 still show 99, so 100 appears only once
        // every record has been passed.
        if (m_uploadTotal > 0)
            return Message::make("CoreCloudKit", "_CloudKit_SyncState_UploadingPercent",
                int(100.0 * m_uploadDone / m_uploadTotal))
                .text();
        return text("_CloudKit_SyncState_Uploading");
    }
    return QString();
}

// Builds the text line by line: first what state() says, then whatever applies besides it, namely
// refused writes, waiting conflicts and the last error. NotSynchronised has no line of its own and
// falls to the default case.
QString CloudKitCoordinatorDatabaseHandler::localizedStateToDisplay() const
{
    QStringList lines;
    const QString server = m_coordinator ? m_coordinator->serverAddress().host() : QString();
    switch (state()) {
    case FirstUploadPending:
        lines << text("_CloudKit_State_FirstUploadPending");
        break;
    case TurningOn:
        lines << text("_CloudKit_SyncState_TurningOn");
        break;
    case Synchronised:
        lines << Message::make("CoreCloudKit", "_CloudKit_State_Synchronised", server).text();
        break;
    case Downloading:
    case Uploading:
    case DownloadingAndUploading:
        lines << localizedSyncState();
        break;
    case Paused:
        // Two reasons lead to a pause and need different words: no session, which the user can
        // mend by signing in, or a server that could not be reached, where the last error is part
        // of the text.
        lines << (m_coordinator && !m_coordinator->isCloudKitAvailable()
                ? text("_CloudKit_State_PausedSignedOut")
                : Message::make("CoreCloudKit", "_CloudKit_State_PausedUnreachable", m_lastError.text())
                      .text());
        break;
    case GoneOnServer:
        lines << text("_CloudKit_DatabaseGoneOnServer");
        break;
    case OtherAccount:
        lines << text("_CloudKit_DatabaseOfOtherAccount");
        break;
    default:
        break;
    }
    if (m_readOnly && isCloudKitSyncEnabled())
        lines << text("_CloudKit_State_ReadOnly");
    if (const int conflicts = waitingConflictCount())
        lines << Message::make("CoreCloudKit", "_CloudKit_State_ConflictsWaiting", conflicts).text();
    // While paused the error is left out here, because the line for an unreachable server already
    // contains it.
    if (!m_lastError.isEmpty() && state() != Paused && isCloudKitSyncEnabled())
        lines << m_lastError.text();
    return lines.join(QLatin1Char('\n'));
}

// An unreachable server does not stand in the way, so a later try can find it again. sync() itself
// does not ask this: the timer therefore still checks a database that was found gone or refused,
// while scheduled syncs and the follow-up in finish() do not.
bool CloudKitCoordinatorDatabaseHandler::canSync() const
{
    return isCloudKitSyncEnabled() && !isCurrentlySyncing() && m_coordinator
        && m_coordinator->isCloudKitAvailable() && m_server != Server::Gone
        && m_server != Server::OtherAccount;
}

// Sharing needs a tree whose first upload is done or that is being exchanged with the server now;
// a paused one or one that waits for its first upload cannot be shared.
bool CloudKitCoordinatorDatabaseHandler::canShare() const
{
    const int now = state();
    return m_coordinator && m_coordinator->isCloudKitAvailable()
        && (now == Synchronised || now == Downloading || now == Uploading || now == DownloadingAndUploading);
}

bool CloudKitCoordinatorDatabaseHandler::canRepair() const
{
    return canSync() && !m_readOnly;
}

bool CloudKitCoordinatorDatabaseHandler::canEnableCloudKitSync() const
{
    return m_packageController && !m_packageController->isTemporaryURL()
        && !m_packageController->isInReadOnlyMode() && !isCloudKitSyncEnabled() && m_phase == Phase::Idle
        && m_coordinator && m_coordinator->isCloudKitAvailable();
}

CloudKitZoneGroup CloudKitCoordinatorDatabaseHandler::zoneGroup() const
{
    CloudKitZoneGroup group;
    group.zonePrefix = zonePrefix();
    group.zonesAreReadOnly = m_readOnly;
    // The account's list names an owner only for trees shared with it. A tree that is not in the
    // list, has no owner, or is owned by this very user keeps the defaults of an own tree.
    if (const CloudKitZone *zone = m_coordinator ? m_coordinator->zoneWithPrefix(group.zonePrefix) : nullptr;
        zone && !zone->owner.isEmpty() && zone->owner != m_coordinator->userName()) {
        group.zonesAreInSharedDatabase = true;
        // Without the writer role the server refuses every write: known before the first one.
        group.zonesAreReadOnly = m_readOnly
            || !m_coordinator->accountRoles().contains(
                CloudKitCoordinator::writerRoleForZonePrefix(group.zonePrefix));
    }
    return group;
}

int CloudKitCoordinatorDatabaseHandler::waitingConflictCount() const
{
    return int(m_conflicts->conflicts().size());
}

// The start of a sync is told only on the way out of Idle, so going from Downloading to Uploading
// counts as one sync and tells just the new state. m_phase is set before anyone is told, so a
// delegate that asks state() gets the new answer. The end is told by finish(), not here.
void CloudKitCoordinatorDatabaseHandler::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    const bool wasSyncing = m_phase != Phase::Idle;
    m_phase = phase;
    if (!wasSyncing && phase != Phase::Idle) {
        tellDelegatesDidStartToSync();
        if (m_coordinator)
            m_coordinator->tellDidStartSyncing(this);
    }
    tellDelegatesDidChangeState();
}

// MARK: what was synchronised

namespace {
// The value of each lower-case hexadecimal digit, -1 for any other byte.
struct HexDigits
{
    // Upper-case digits count as foreign bytes too. A revision holding them could not be given
    // back letter for letter from its 16 bytes, so it has to be kept as text.
    signed char value[256];
    constexpr HexDigits()
        : value()
    {
        for (int c = 0; c < 256; ++c)
            value[c] = c >= '0' && c <= '9' ? char(c - '0') : c >= 'a' && c <= 'f' ? char(c - 'a' + 10) : -1;
    }
};
constexpr HexDigits hexDigits;

// The texts of revisions of other forms than the usual, each kept once for the program's life.
struct UnusualRevisions
{
    QMutex mutex;
    // Place 0 holds the empty text, so number 0 means no revision and the first unusual text gets
    // number 1. Texts are only ever added, so a number handed out keeps its meaning while the
    // program runs.
    QList<QByteArray> texts {QByteArray()};
    QHash<QByteArray, quint32> numbers;
};

UnusualRevisions &unusualRevisions()
{
    static UnusualRevisions revisions;
    return revisions;
}

// Gives the same text the same number each time, so two such revisions can be compared by number.
// The lock covers both the search and the insertion; otherwise two threads could give one text two
// numbers.
quint32 unusualRevisionNumber(QByteArrayView text)
{
    if (text.isEmpty())
        return 0;
    UnusualRevisions &revisions = unusualRevisions();
    QMutexLocker lock(&revisions.mutex);
    const QByteArray bytes = text.toByteArray();
    const auto found = revisions.numbers.constFind(bytes);
    if (found != revisions.numbers.constEnd())
        return *found;
    const quint32 number = quint32(revisions.texts.size());
    revisions.texts.append(bytes);
    revisions.numbers.insert(bytes, number);
    return number;
}

QByteArray unusualRevisionText(quint32 number)
{
    UnusualRevisions &revisions = unusualRevisions();
    QMutexLocker lock(&revisions.mutex);
    return revisions.texts.value(qsizetype(number));
}
} // namespace

// Packs a usual revision into a 32-bit generation and 16 digest bytes, in place of a string per
// record. Anything else leaves the generation unset and puts a number from the table of unusual
// texts into the digest. A usual revision cannot be mistaken for that, since its first digit is
// not 0 and its generation is therefore at least 1.
CloudKitCoordinatorDatabaseHandler::Revision CloudKitCoordinatorDatabaseHandler::Revision::fromUtf8(
    QByteArrayView text)
{
    Revision revision;
    const char *const data = text.data();
    const qsizetype size = text.size();
    // The generation: digits without a leading zero, then '-', then the digest.
    qsizetype dash = 0;
    // Ten digits can reach 9999999999, more than 32 bits hold. The wider type lets the sum be
    // compared with the largest 32-bit number before it is narrowed.
    quint64 generation = 0;
    while (dash < size && dash < 10 && data[dash] >= '0' && data[dash] <= '9')
        generation = generation * 10 + quint64(data[dash++] - '0');
    // The tests run from left to right, so data[0] is read only when there was a digit, and
    // data[dash] only when the size is known to be right. The revision "3-" with 32 digits has
    // dash 1 and size 34, which is 1 + 33.
    bool usual =
        dash > 0 && data[0] != '0' && generation <= 0xffffffffu && size == dash + 33 && data[dash] == '-';
    if (usual) {
        const uchar *digits = reinterpret_cast<const uchar *>(data + dash + 1);
        int bad = 0;
        for (int i = 0; i < 16; ++i) {
            const int high = hexDigits.value[digits[2 * i]];
            const int low = hexDigits.value[digits[2 * i + 1]];
            // Values 0 to 15 never set the sign bit and -1 does, so one foreign byte among the 32
            // makes bad negative for good. A single test after the loop replaces one for each
            // digit.
            bad |= high | low;
            revision.m_digest[i] = uchar(high << 4 | low);
        }
        usual = bad >= 0;
    }
    if (usual) {
        revision.m_generation = quint32(generation);
    } else {
        // The loop may have filled part of the digest before a foreign byte was found. Clearing it
        // leaves nothing but the number, so equal texts give equal bytes.
        std::memset(revision.m_digest, 0, sizeof revision.m_digest);
        const quint32 number = unusualRevisionNumber(text);
        // The number means something only within this run of the program. What goes to disk or to
        // the server is the text, through appendUtf8().
        std::memcpy(revision.m_digest, &number, sizeof number);
    }
    return revision;
}

CloudKitCoordinatorDatabaseHandler::Revision CloudKitCoordinatorDatabaseHandler::Revision::fromString(
    const QString &text)
{
    return fromUtf8(text.toUtf8());
}

// Gives back exactly the text fromUtf8() read, which matters because the server compares revisions
// as text.
void CloudKitCoordinatorDatabaseHandler::Revision::appendUtf8(QByteArray &out) const
{
    if (!m_generation) {
        out.append(unusualRevisionText(textNumber()));
        return;
    }
    // Ten digits, the dash and 32 digest characters make at most 43 bytes. The generation is
    // written backwards so that it ends at place 10 and is then moved to the front: for 12 the
    // cursor stops at place 8, two digits are moved to places 0 and 1, and the dash goes to place
    // 2.
    char buffer[44];
    char *cursor = buffer + 10;
    quint32 generation = m_generation;
    do {
        *--cursor = char('0' + generation % 10);
        generation /= 10;
    } while (generation);
    const qsizetype digits = buffer + 10 - cursor;
    std::memmove(buffer, cursor, size_t(digits));
    cursor = buffer + digits;
    *cursor++ = '-';
    for (const uchar byte : m_digest) {
        *cursor++ = "0123456789abcdef"[byte >> 4];
        *cursor++ = "0123456789abcdef"[byte & 0xf];
    }
    out.append(buffer, cursor - buffer);
}

QString CloudKitCoordinatorDatabaseHandler::Revision::toString() const
{
    // A null string, not merely an empty one: saveState() writes no revision as a null text, and
    // both of its ways of writing must agree.
    if (isEmpty())
        return QString();
    QByteArray bytes;
    appendUtf8(bytes);
    return QString::fromUtf8(bytes);
}

QString CloudKitCoordinatorDatabaseHandler::databasePath() const
{
    return QLatin1Char('/')
        + CouchClient::segment(CloudKitCoordinator::databaseNameForZonePrefix(zonePrefix()));
}

// A package that is still temporary has no state file. The empty path makes loadState() and
// saveState() return without doing anything.
QString CloudKitCoordinatorDatabaseHandler::stateFilePath() const
{
    return m_packageController && !m_packageController->isTemporaryURL()
        ? m_packageController->url() + QLatin1Char('/') + QLatin1String(stateFileName)
        : QString();
}

// Reads the state once for this handler: the header, the snapshot that saveState() wrote, then the
// pieces that appendStatePiece() put after it. A missing file or one with a foreign header leaves
// no entries. The flag is set at the start, so a file that could not be used is not tried again.
void CloudKitCoordinatorDatabaseHandler::loadState()
{
    if (m_stateLoaded)
        return;
    m_stateLoaded = true;
    const QString path = stateFilePath();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    QDataStream in(bytes);
    quint32 magic = 0;
    qint32 version = 0;
    QString zone;
    in >> magic >> version;
    if (magic != stateFileMagic || version < 1 || version > stateFileVersion)
        return;
    qint64 count = 0;
    in >> zone >> m_token >> m_firstUploadDone >> count;
    if (zone != zonePrefix() || in.status() != QDataStream::Ok || count < 0) {
        // Another tree's, or damaged: everything is compared again, nothing is lost.
        m_token.clear();
        // The header was read straight into the members, so what came from a refused file has to
        // be taken back here.
        m_firstUploadDone = false;
        return;
    }
    // The count comes from the file and may be damaged, so the room reserved is also bounded by
    // the file's size. An entry with a usual revision takes at least 97 bytes (16 for the
    // identifier, 4 and 68 for the text, 8 for the hash, 1 for the flag), so the bound does not
    // cut short a sound file of such entries.
    m_entries.reserve(qMin(count, qint64(bytes.size() / 30)));
    for (qint64 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QUuid id;
        Entry entry;
        QString rev;
        in >> id >> rev >> entry.hash;
        entry.rev = Revision::fromString(rev);
        // A state of before media files travelled: they are sent now.
        entry.filesSent = false;
        if (version >= 2)
            in >> entry.filesSent;
        m_entries.insert(id, entry);
    }
    // The stream ended or broke among the entries. A partial list would make the missing records
    // look new to the server, so the list is dropped and, with the token gone, the feed is read
    // from its beginning.
    if (in.status() != QDataStream::Ok) {
        m_entries.clear();
        m_token.clear();
        return;
    }
    m_snapshotEntries = m_entries.size();
    // What changed since follows as appended pieces, each whole or not at all: a piece a crash
    // cut off ends the reading there and is cut off the file.
    const qsizetype snapshotEnd = qsizetype(in.device()->pos());
    const qsizetype end = readStateJournal(bytes, snapshotEnd);
    m_rewriteState = false;
    if (end < bytes.size()) {
        qCInfo(lcCloudKit).noquote() << "The synchronisation state ends in a damaged piece; it is cut off";
        // New pieces are appended, and reading stops at the first damaged one. Left in place, the
        // damaged piece would hide everything written after it; when the file cannot be shortened,
        // the next save therefore replaces it whole.
        QFile cut(path);
        if (!cut.resize(end))
            m_rewriteState = true;
    }
    // A journal longer than what it amends is folded in now, while nothing else runs.
    if (m_journalEntries > m_snapshotEntries + 10000) {
        // The allowance of 10000 keeps small trees from being rewritten at every opening: with a
        // snapshot of 2000 records, 12000 journal records stay as they are and 12001 are folded
        // in. The rule applied as the tree closes has no such allowance.
        m_rewriteState = true;
        saveState();
    }
}

namespace {
// A piece is this mark, the length of its body, the body and a checksum of the body (4, 4, length
// and 8 bytes, numbers big-endian). The body is the token, one byte for the first upload, the
// number of records and the records. A record is 16 bytes of identifier and one of flags,
// followed, unless it is a removal, by the revision and the hash.
constexpr quint32 journalPieceMagic = 0x4b57434a; // "KWCJ"
constexpr uchar journalFilesSent = 1;
constexpr uchar journalRemoved = 2;

// A checksum of a piece's bytes, the same on every computer (Qt's own hashes are seeded).
quint64 pieceChecksum(const char *data, qsizetype size)
{
    // The bytes go in one after the other, and the product wraps at 64 bits. The result is stored
    // in the file: changing the calculation would make readStateJournal() refuse the pieces
    // already on disk, and loadState() would cut them off.
    quint64 hash = 0xcbf29ce484222325ULL;
    for (qsizetype i = 0; i < size; ++i)
        hash = (hash ^ uchar(data[i])) * 0x100000001b3ULL;
    return hash;
}

// A text as its UTF-8 after its length (revisions and tokens are short ASCII).
void putText(QByteArray &out, const QString &text)
{
    // The length is not known until the text is written, as its UTF-8 may be longer than the text.
    // Four bytes are left open and filled in at the end.
    const qsizetype at = out.size();
    out.resize(at + 4);
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        for (const QChar c : text)
            out.append(char(c.unicode()));
    } else {
        out.append(text.toUtf8());
    }
    // The address is taken only now, because appending may have moved the array.
    qToBigEndian(quint32(out.size() - at - 4), out.data() + at);
}

// Takes one length and its bytes, or returns false when the piece is too short. The view points
// into the file's bytes and holds as long as they do. After a failure the cursor may already stand
// behind the length, so the caller gives up the whole piece.
bool takeBytes(const char *&cursor, const char *end, QByteArrayView &bytes)
{
    if (end - cursor < 4)
        return false;
    const quint32 size = qFromBigEndian<quint32>(cursor);
    cursor += 4;
    if (end - cursor < qsizetype(size))
        return false;
    bytes = QByteArrayView(cursor, size);
    cursor += size;
    return true;
}

bool takeText(const char *&cursor, const char *end, QString &text)
{
    QByteArrayView bytes;
    if (!takeBytes(cursor, end, bytes))
        return false;
    text = QString::fromUtf8(bytes);
    return true;
}

// A text's UTF-8 after its length.
void putBytes(QByteArray &out, auto append)
{
    // The same layout as putText(), for a text that can write itself into the array: the revision
    // goes in without a temporary string, and its length is measured afterwards.
    const qsizetype at = out.size();
    out.resize(at + 4);
    append(out);
    qToBigEndian(quint32(out.size() - at - 4), out.data() + at);
}
} // namespace

// Applies the appended pieces from position at on and returns the position behind the last sound
// one, where loadState() cuts the file. The first piece that fails a test ends the reading, since
// the start of the next one is known only from the length of this one.
qsizetype CloudKitCoordinatorDatabaseHandler::readStateJournal(const QByteArray &bytes, qsizetype at)
{
    m_journalEntries = 0;
    const char *const data = bytes.constData();
    const qsizetype size = bytes.size();
    while (size - at >= 8) {
        if (qFromBigEndian<quint32>(data + at) != journalPieceMagic)
            break;
        const quint32 length = qFromBigEndian<quint32>(data + at + 4);
        // After the 8 bytes of the head there must be room for the body and the 8 bytes of its
        // checksum: a length of 100 needs 108 more bytes. Testing this first keeps the checksum
        // from reading beyond the file.
        if (size - at - 8 < qsizetype(length) + 8)
            break;
        const char *cursor = data + at + 8;
        const char *const end = cursor + length;
        if (pieceChecksum(cursor, length) != qFromBigEndian<quint64>(end))
            break;
        QString token;
        // After the token come at least five bytes: one for the first upload and four for the
        // number of records.
        if (!takeText(cursor, end, token) || end - cursor < 5)
            break;
        const bool firstUploadDone = *cursor++ != 0;
        const quint32 count = qFromBigEndian<quint32>(cursor);
        cursor += 4;
        // Checked whole before anything is taken; a removal has no entry.
        QList<std::pair<QUuid, std::optional<Entry>>> records;
        // The smallest record, a removal, has 17 bytes, so a body of 1700 bytes cannot hold more
        // than 100. A count beyond that does not lead to a large reservation.
        records.reserve(qMin<qsizetype>(count, length / 17));
        bool whole = true;
        for (quint32 i = 0; i < count && whole; ++i) {
            if (end - cursor < 17) {
                whole = false;
                break;
            }
            QUuid id;
            id.data1 = qFromBigEndian<quint32>(cursor);
            id.data2 = qFromBigEndian<quint16>(cursor + 4);
            id.data3 = qFromBigEndian<quint16>(cursor + 6);
            std::memcpy(id.data4, cursor + 8, 8);
            const uchar flags = uchar(cursor[16]);
            cursor += 17;
            if (flags & journalRemoved) {
                records.append({id, std::nullopt});
                continue;
            }
            Entry entry;
            entry.filesSent = flags & journalFilesSent;
            QByteArrayView rev;
            if (!takeBytes(cursor, end, rev) || end - cursor < 8) {
                whole = false;
                break;
            }
            entry.rev = Revision::fromUtf8(rev);
            entry.hash = qFromBigEndian<quint64>(cursor);
            cursor += 8;
            records.append({id, entry});
        }
        // A body must be used up exactly. Bytes left over mean that the records were not what the
        // count said, and then none of them is applied.
        if (!whole || cursor != end)
            break;
        // In the order written: the last word on a record holds.
        for (const auto &[id, entry] : std::as_const(records)) {
            if (entry)
                m_entries.insert(id, *entry);
            else
                m_entries.remove(id);
        }
        // Every piece carries the token as it stood when the piece was written, so the last sound
        // piece gives the one that fits the entries.
        m_token = token;
        m_firstUploadDone = firstUploadDone;
        m_journalEntries += count;
        at += 8 + qsizetype(length) + 8;
    }
    // Noted even when there was no piece at all: saveState() compares with these two to see
    // whether anything but the records has changed.
    m_savedToken = m_token;
    m_savedFirstUploadDone = m_firstUploadDone;
    return at;
}

// Each change is written into the next piece as it is made (no second look-up when it is written).
void CloudKitCoordinatorDatabaseHandler::setEntry(const QUuid &uuid, const Entry &entry)
{
    m_entries.insert(uuid, entry);
    // While the whole state is due to be written again, the entry travels in that, and a journal
    // record for it would be superfluous. Entries must be changed through these methods: a change
    // made to m_entries directly would not reach the journal.
    if (!m_rewriteState)
        putJournalRecord(uuid, &entry);
}

void CloudKitCoordinatorDatabaseHandler::removeEntry(const QUuid &uuid)
{
    // A removal is recorded only when there was an entry; for an unknown record the file has
    // nothing to take back.
    if (m_entries.remove(uuid) && !m_rewriteState)
        putJournalRecord(uuid, nullptr);
}

// The waiting records amended the state that is now dropped, so they go as well, and the next save
// replaces the file. Appending after a clearing would leave the old entries in the file.
void CloudKitCoordinatorDatabaseHandler::clearEntries()
{
    m_entries.clear();
    m_pieceRecords.clear();
    m_pieceRecordCount = 0;
    m_rewriteState = true;
}

// Adds one record to the waiting piece. A usual entry with a revision of 34 characters takes 17 +
// 4 + 34 + 8 = 63 bytes, a removal 17. A record changed twice is written and counted twice; on
// reading, the later one replaces the earlier.
void CloudKitCoordinatorDatabaseHandler::putJournalRecord(const QUuid &id, const Entry *entry)
{
    char raw[25];
    qToBigEndian(id.data1, raw);
    qToBigEndian(id.data2, raw + 4);
    qToBigEndian(id.data3, raw + 6);
    std::memcpy(raw + 8, id.data4, 8);
    ++m_pieceRecordCount;
    if (!entry) {
        raw[16] = char(journalRemoved);
        m_pieceRecords.append(raw, 17);
        return;
    }
    raw[16] = char(entry->filesSent ? journalFilesSent : 0);
    m_pieceRecords.append(raw, 17);
    putBytes(m_pieceRecords, [entry](QByteArray &out) { entry->rev.appendUtf8(out); });
    qToBigEndian(entry->hash, raw);
    m_pieceRecords.append(raw, 8);
}

void CloudKitCoordinatorDatabaseHandler::saveState()
{
    const QString path = stateFilePath();
    // When the package's folder is gone, nothing is written, rather than a file where no package
    // stands.
    if (path.isEmpty() || !QFileInfo(path).dir().exists())
        return;
    // What changed goes at the end of the file as one piece: a million records are written once
    // each, not again with every sync. The whole state is written again when it was cleared, or
    // when the pieces hold more records than the state they amend (then on reading, or when the
    // handler ends, so the first upload of a large tree does not write it twice).
    if (!m_rewriteState && QFileInfo::exists(path)) {
        // Nothing changed since the last writing: no records wait, and the token and the mark of
        // the first upload are those already in the file.
        if (m_pieceRecordCount == 0 && m_token == m_savedToken && m_firstUploadDone == m_savedFirstUploadDone)
            return;
        appendStatePiece(path);
        return;
    }
    // The new content goes into a temporary file that takes the old one's place in commit(), so a
    // crash or a full disk leaves the earlier state readable.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcCloudKit).noquote()
            << "The synchronisation state cannot be written:" << file.errorString();
        return;
    }
    QDataStream out(&file);
    out << stateFileMagic << stateFileVersion << zonePrefix() << m_token << m_firstUploadDone
        << qint64(m_entries.size());
    // The entries in the bytes QDataStream writes for them (big-endian, texts as UTF-16 after their
    // length in bytes), written in large pieces: a large tree has a million of them.
    constexpr qsizetype piece = qsizetype(256) * 1024;
    QByteArray bytes(piece + 64, Qt::Uninitialized);
    char *const start = bytes.data();
    char *cursor = start;
    // Writes a number big-endian, as QDataStream does, and moves on by its size. The types of the
    // values passed therefore decide the file's layout: a wider one would shift all that follows.
    const auto put = [&cursor](auto value) {
        qToBigEndian(value, cursor);
        cursor += sizeof value;
    };
    QByteArray rev;
    m_entries.forEach([&](const QUuid &id, const Entry &entry) {
        rev.resize(0);
        entry.rev.appendUtf8(rev);
        // Revisions are ASCII: anything else is written as QDataStream writes any text.
        const bool ascii = std::all_of(rev.cbegin(), rev.cend(), [](char c) { return uchar(c) < 0x80; });
        // Each character of the revision takes two bytes in UTF-16.
        const qsizetype revBytes = rev.size() * 2;
        // Besides its revision an entry takes 29 bytes (16, 4, 8 and 1), for which 64 are allowed.
        // When the buffer might not hold the entry it is emptied first; a revision too long for
        // it, or not plain ASCII, then goes through the stream, behind everything written before
        // it.
        if ((cursor - start) + revBytes + 64 > piece || !ascii) {
            out.writeRawData(start, int(cursor - start));
            cursor = start;
            if (revBytes + 64 > piece || !ascii) {
                out << id << entry.rev.toString() << entry.hash << entry.filesSent;
                return;
            }
        }
        put(id.data1);
        put(id.data2);
        put(id.data3);
        std::memcpy(cursor, id.data4, sizeof id.data4);
        cursor += sizeof id.data4;
        // QDataStream marks a null text with this length and no bytes after it, and the stream's
        // way of writing an entry does the same for an empty revision.
        if (entry.rev.isEmpty()) {
            put(quint32(0xffffffff));
        } else {
            put(quint32(revBytes));
            for (const char c : std::as_const(rev))
                put(quint16(uchar(c)));
        }
        put(entry.hash);
        *cursor++ = entry.filesSent ? 1 : 0;
    });
    out.writeRawData(start, int(cursor - start));
    // A failed write before this makes commit() fail too, so the writes need no test of their own.
    // The notes below are reset only after success: after a failure the waiting records and the
    // wish for a rewrite are still there for the next attempt.
    if (!file.commit()) {
        qCWarning(lcCloudKit).noquote()
            << "The synchronisation state cannot be written:" << file.errorString();
        return;
    }
    m_rewriteState = false;
    m_pieceRecords.clear();
    m_pieceRecordCount = 0;
    m_snapshotEntries = m_entries.size();
    m_journalEntries = 0;
    m_savedToken = m_token;
    m_savedFirstUploadDone = m_firstUploadDone;
}

// Builds one piece in memory and writes it in a single call to the end of the file. A piece
// without records is valid as well: it carries a new token or the mark that the first upload is
// done.
void CloudKitCoordinatorDatabaseHandler::appendStatePiece(const QString &path)
{
    QByteArray piece;
    piece.reserve(qsizetype(64) + m_token.size() + m_pieceRecords.size());
    // Room for the mark and the length, which are filled in when the body is complete. Neither is
    // part of the checksum, which covers the body alone.
    piece.resize(8);
    putText(piece, m_token);
    piece.append(char(m_firstUploadDone ? 1 : 0));
    char raw[8];
    qToBigEndian(quint32(m_pieceRecordCount), raw);
    piece.append(raw, 4);
    piece.append(m_pieceRecords);
    const quint32 length = quint32(piece.size() - 8);
    qToBigEndian(journalPieceMagic, piece.data());
    qToBigEndian(length, piece.data() + 4);
    qToBigEndian(pieceChecksum(piece.constData() + 8, length), raw);
    piece.append(raw, 8);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(piece) != piece.size()
        || !file.flush()) {
        // Written whole next time.
        qCWarning(lcCloudKit).noquote()
            << "The synchronisation state cannot be written:" << file.errorString();
        // The file may now end in part of this piece. Replacing it whole removes that part, and
        // the records are not lost, since they are in m_entries.
        m_rewriteState = true;
        return;
    }
    m_journalEntries += m_pieceRecordCount;
    m_pieceRecords.clear();
    m_pieceRecordCount = 0;
    m_savedToken = m_token;
    m_savedFirstUploadDone = m_firstUploadDone;
}

void CloudKitCoordinatorDatabaseHandler::saveStateNowAndThen()
{
    // Each batch's records go on the end of the state as they are taken or sent, so a crash loses
    // at most one batch; a batch that changed none (this computer's own records coming back) only
    // moves the token, which the end of the sync writes.
    if (m_pieceRecordCount > 0 || m_rewriteState)
        saveState();
}

// Notes the identifiers of what changed in the open tree, for the next collectUploads().
// Identifiers are kept, not objects, because a deleted object may be gone by then. The change need
// not be saved yet; saving is what starts the sync.
void CloudKitCoordinatorDatabaseHandler::objectsDidChange(const ObjectsChange &change)
{
    // While server records are being applied, the changes are the server's own and must not count
    // as edits made here.
    if (m_applying)
        return;
    // Such a notice names no objects, so the next sync has to compare every one.
    if (change.invalidatedAll) {
        m_fullCheck = true;
        return;
    }
    for (ManagedObject *object : change.inserted)
        if (travels(object->entityName()))
            m_dirty.insert(object->uniqueUuid());
    for (ManagedObject *object : change.deleted)
        if (travels(object->entityName()))
            m_dirty.insert(object->uniqueUuid());
    for (auto it = change.updated.cbegin(); it != change.updated.cend(); ++it)
        if (travels(it.key()->entityName()))
            m_dirty.insert(it.key()->uniqueUuid());
}

void CloudKitCoordinatorDatabaseHandler::packageDidSave()
{
    // The sync saves the package itself after taking records; without the flag each of those saves
    // would ask for another sync. A save by the user starts one as soon as the event loop is
    // reached, after the save has returned.
    if (!m_savingOurselves && isCloudKitSyncEnabled())
        scheduleSync(0);
}

void CloudKitCoordinatorDatabaseHandler::scheduleSync(int milliseconds)
{
    // Whether a sync is possible is asked when the time has come, not when it was ordered. If one
    // is running by then, the wish is kept for its end; if none is possible, nothing happens.
    QTimer::singleShot(milliseconds, this, [this] {
        if (isCurrentlySyncing())
            m_syncAgain = true;
        else if (canSync())
            sync();
    });
}

// MARK: sync

void CloudKitCoordinatorDatabaseHandler::sync()
{
    if (isCurrentlySyncing()) {
        m_syncAgain = true;
        return;
    }
    if (!isCloudKitSyncEnabled() || !m_coordinator)
        return;
    if (!m_coordinator->isCloudKitAvailable()) {
        m_server = Server::SignedOut;
        tellDelegatesDidChangeState();
        return;
    }
    ManagedObjectContext *context = m_packageController->managedObjectContext();
    if (!context)
        return;
    // Unsaved edits go with the save that follows them (which syncs again); replacing them with
    // the server's contents is what a repair of this database is for.
    if (context->hasEdits() && m_requestedRepairMode != ReplaceLocalWithServer)
        return;
    loadState();
    m_repairMode = m_requestedRepairMode;
    m_requestedRepairMode = 0;
    begin(Phase::Downloading);
}

// Common start of a sync and of the first download. Raising the generation first makes answers to
// earlier requests return without touching the counters and lists reset here.
void CloudKitCoordinatorDatabaseHandler::begin(Phase phase)
{
    ++m_generation;
    if (m_longPoll)
        m_longPoll->abort();
    m_syncAgain = false;
    m_downloaded = 0;
    m_uploadDone = m_uploadTotal = 0;
    m_uploads.clear();
    // The name is taken once, so all documents of this sync name the same writer, whatever becomes
    // of the account while it runs.
    m_userName = m_coordinator->userName();
    m_localChangesWaitDuringDownload = !m_dirty.isEmpty() || m_fullCheck;
    setPhase(phase);
    checkDatabase(false);
}

// Asks for the database itself, which shows whether it exists and is open to this account, and
// gives its present sequence. sessionRenewed is true on the second try, so a 401 can lead to one
// renewal only and not to an endless round.
void CloudKitCoordinatorDatabaseHandler::checkDatabase(bool sessionRenewed)
{
    const int generation = m_generation;
    m_coordinator->client()->get(
        databasePath(), [this, generation, sessionRenewed](const CouchClient::Reply &reply) {
            if (generation != m_generation)
                return;
            if (reply.status == 401 && !sessionRenewed) {
                // Refused to the account, or the server forgot the session: the session tells which.
                m_coordinator->client()->get(
                    QStringLiteral("/_session"), [this, generation](const CouchClient::Reply &session) {
                        if (generation != m_generation)
                            return;
                        const QString name = session.object()
                                                 .value(QStringLiteral("userCtx"))[QStringLiteral("name")]
                                                 .toString();
                        // The session still names this account, so the refusal concerns this tree
                        // and not the login. An expired session comes back without the name and is
                        // renewed below.
                        if (session.ok() && name == m_coordinator->userName()) {
                            handleFailure(401, false, QString());
                            return;
                        }
                        m_coordinator->renewSession([this, generation](const Message &error) {
                            if (generation != m_generation)
                                return;
                            if (!error.isEmpty()) {
                                m_server = Server::SignedOut;
                                finish(error);
                                return;
                            }
                            checkDatabase(true);
                        });
                    });
                return;
            }
            if (handleFailure(reply.status, reply.networkFailed, reply.reason))
                return;
            m_server = Server::Reachable;
            // Taken before the documents are listed: a change that reaches the server during the
            // listing lies after this point and is found by the next download.
            m_tokenAtStart = tokenFromValue(reply.object().value(QStringLiteral("update_seq")));
            if (m_repairMode == ReplaceServerWithLocal) {
                readAllDocuments([this](const QJsonArray &rows) {
                    // Every object goes up over the server's revision; documents not here are deleted.
                    clearEntries();
                    for (const QJsonValue &row : rows) {
                        const QUuid id(row[QStringLiteral("id")].toString());
                        if (!id.isNull())
                            setEntry(id,
                                {Revision::fromString(
                                     row[QStringLiteral("value")][QStringLiteral("rev")].toString()),
                                    0});
                    }
                    m_token = m_tokenAtStart;
                    m_fullCheck = true;
                    collectUploads();
                });
                return;
            }
            if (m_repairMode == ReplaceLocalWithServer || m_repairMode == VerifyIntegrity) {
                // Without a token the feed is read from its beginning. When only verifying,
                // records with a known revision are still passed over, and the full check finds
                // what differs on this side; when the server replaces this copy, known ones are
                // looked at too.
                m_token.clear();
                m_fullCheck = true;
            }
            downloadChanges();
        });
}

// Turns a failed answer into the server's state and the end of the sync. It returns true when it
// has called finish(), and the caller must then return at once, because the sync it belonged to is
// over. Answers from 200 to 299 give false.
bool CloudKitCoordinatorDatabaseHandler::handleFailure(int status, bool networkFailed, const QString &reason)
{
    if (networkFailed) {
        m_server = Server::Unreachable;
        finish(message("_CloudKit_ServerUnreachable", reason));
        return true;
    }
    if (status == 404) {
        m_server = Server::Gone;
        finish(message("_CloudKit_DatabaseGoneOnServer"));
        return true;
    }
    // Both mean that the account may not read this tree. Refused writes must not end up here:
    // uploadNextBatch() tests for 401 and 403 itself before it asks this method.
    if (status == 401 || status == 403) {
        m_server = Server::OtherAccount;
        finish(message("_CloudKit_DatabaseOfOtherAccount"));
        return true;
    }
    if (status < 200 || status >= 300) {
        finish(message("_CloudKit_ServerAnswered", reason.isEmpty() ? QString::number(status) : reason));
        return true;
    }
    return false;
}

// Lists identifiers and revisions of all documents, without their contents. After a failure done
// is not called, since the sync has then ended.
void CloudKitCoordinatorDatabaseHandler::readAllDocuments(std::function<void(const QJsonArray &rows)> done)
{
    const int generation = m_generation;
    m_coordinator->client()->get(databasePath() + QStringLiteral("/_all_docs"),
        [this, generation, done](const CouchClient::Reply &reply) {
            if (generation != m_generation || handleFailure(reply.status, reply.networkFailed, reply.reason))
                return;
            done(reply.object().value(QStringLiteral("rows")).toArray());
        });
}

void CloudKitCoordinatorDatabaseHandler::downloadChanges()
{
    // Identifiers and revisions only: the feed brings back every record this computer sent, and
    // those are known by their revision; only the documents of the others are fetched.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("limit"), QString::number(downloadBatch));
    // No token means no starting point, and the feed comes from its beginning.
    if (!m_token.isEmpty())
        query.addQueryItem(QStringLiteral("since"), tokenForQuery(m_token));
    const int generation = m_generation;
    m_coordinator->client()->getRaw(
        databasePath() + QStringLiteral("/_changes"),
        [this, generation](const CouchClient::Reply &reply) {
            if (generation != m_generation || handleFailure(reply.status, reply.networkFailed, reply.reason))
                return;
            qsizetype count = 0;
            QJsonValue lastSeq;
            // count is the number of lines in the feed, those passed over included, and -1 when
            // the answer could not be read. The returned list can be empty while count is full.
            QList<ServerChange> changes = unknownChanges(reply.data, &count, &lastSeq);
            if (count < 0) {
                finish(message("_CloudKit_ServerAnswered", QStringLiteral("no JSON")));
                return;
            }
            fetchDocuments(std::move(changes), [this, count, lastSeq](const QList<ServerChange> &fetched) {
                // The order matters: records are applied, the package is saved, and only then does
                // the token move on and the state get written. A token ahead of the package would
                // stand for records that never reached the disk.
                takeChanges(fetched);
                if (!saveTakenChanges())
                    return;
                m_token = tokenFromValue(lastSeq);
                // Only records taken change what is kept; this computer's own coming back change nothing.
                saveStateNowAndThen();
                // A full page may not be the last. Media files are looked for only after the last
                // one, when all the records that name them have been taken.
                if (count >= downloadBatch) {
                    downloadChanges();
                    return;
                }
                collectAttachmentDownloads();
                downloadNextAttachment();
            });
        },
        query);
}

// Gets the documents for the given changes in one request. Deleted ones need none and are handed
// on as they are; when there are no others, done is called at once, within this call.
void CloudKitCoordinatorDatabaseHandler::fetchDocuments(
    QList<ServerChange> changes, std::function<void(const QList<ServerChange> &)> done)
{
    QJsonArray keys;
    for (const ServerChange &change : std::as_const(changes)) {
        if (!change.deleted)
            keys.append(idOf(change.uuid));
    }
    if (keys.isEmpty()) {
        done(changes);
        return;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("include_docs"), QStringLiteral("true"));
    // Makes the server add _conflicts to a document that has several competing revisions;
    // takeChanges() looks for it.
    query.addQueryItem(QStringLiteral("conflicts"), QStringLiteral("true"));
    const int generation = m_generation;
    m_coordinator->client()->request("POST", databasePath() + QStringLiteral("/_all_docs"), query,
        QJsonDocument(QJsonObject {{QStringLiteral("keys"), keys}}),
        [this, generation, changes = std::move(changes), done](const CouchClient::Reply &reply) mutable {
            if (generation != m_generation || handleFailure(reply.status, reply.networkFailed, reply.reason))
                return;
            // Each document as it is now (it may have moved on since the feed's line: the later
            // line then names the revision taken here and is passed over).
            QHash<QUuid, qsizetype> byId;
            for (qsizetype i = 0; i < changes.size(); ++i)
                byId.insert(changes.at(i).uuid, i);
            QList<bool> answered(changes.size(), false);
            const QJsonArray rows = reply.object().value(QStringLiteral("rows")).toArray();
            for (const QJsonValue &row : rows) {
                const auto at = byId.constFind(QUuid(row[QStringLiteral("key")].toString()));
                // A row with an error stands for a document the server cannot give; it stays
                // unanswered and is left out below. Rows for identifiers that were not asked for
                // are ignored.
                if (at == byId.constEnd() || row[QStringLiteral("error")].isString())
                    continue;
                ServerChange &change = changes[*at];
                const QJsonObject value = row[QStringLiteral("value")].toObject();
                const QString rev = value.value(QStringLiteral("rev")).toString();
                if (!rev.isEmpty())
                    change.rev = Revision::fromString(rev);
                // A document deleted after the feed was read comes back with this mark and without
                // contents, and is then treated like a deletion from the feed.
                change.deleted = value.value(QStringLiteral("deleted")).toBool();
                change.document = row[QStringLiteral("doc")].toObject();
                answered[*at] = true;
            }
            // A document the server no longer has at all is passed over, as the feed would.
            QList<ServerChange> fetched;
            fetched.reserve(changes.size());
            for (qsizetype i = 0; i < changes.size(); ++i) {
                if (changes.at(i).deleted || answered.at(i))
                    fetched.append(std::move(changes[i]));
            }
            done(fetched);
        });
}

QString CloudKitCoordinatorDatabaseHandler::attachmentPath(const QUuid &uuid, const QString &identifier) const
{
    // Only a file the medium's record names, by the media folder's own rule (a plain name, no link,
    // not on another file system): a server, or another computer of the account, cannot place or
    // read files anywhere else.
    ManagedObjectContext *context = m_packageController->managedObjectContext();
    const auto *medium = dynamic_cast<BaseMedia *>(context->objectForUniqueID(uuid));
    // An empty path means that the file must be neither read nor written; all callers test for it.
    // The record is looked up anew at each call, so a name taken out of the record in the meantime
    // is refused too.
    if (!medium || !medium->isAlive() || !medium->storedFileIdentifiers().contains(identifier))
        return QString();
    return MediaFiles::mediaFilePath(context->mediaFolderPath(), identifier);
}

void CloudKitCoordinatorDatabaseHandler::collectAttachmentDownloads()
{
    // Every medium whose file this computer lacks and the server may hold: the server's copy of
    // each is asked for once per session.
    m_attachmentDownloads.clear();
    ManagedObjectContext *context = m_packageController->managedObjectContext();
    // Without a media folder there is nowhere to put files; the list stays empty and the sync goes
    // on.
    if (context->mediaFolderPath().isEmpty())
        return;
    for (const MediaKinds::Kind kind : {MediaKinds::Kind::Picture, MediaKinds::Kind::PDF,
             MediaKinds::Kind::Audio, MediaKinds::Kind::Video, MediaKinds::Kind::URL}) {
        const QString entity = MediaKinds::entityName(kind);
        for (ManagedObject *object : context->objectsOfEntity(entity)) {
            const auto *medium = dynamic_cast<BaseMedia *>(object);
            // A medium without an entry has never been agreed with the server, so the server has
            // no file of it to give.
            if (!medium || !m_entries.contains(medium->uniqueUuid()))
                continue;
            for (const QString &identifier : medium->storedFileIdentifiers()) {
                const QString path = attachmentPath(medium->uniqueUuid(), identifier);
                const QString key = idOf(medium->uniqueUuid()) + QLatin1Char('/') + identifier;
                if (!path.isEmpty() && !QFileInfo::exists(path)
                    && !m_attachmentsMissingOnServer.contains(key))
                    m_attachmentDownloads.append({medium->uniqueUuid(), identifier});
            }
        }
    }
}

// Fetches one file after the other: each answer starts the next, and the empty list leads on to
// downloadFinished(). Not more than one file is thus held in memory at a time.
void CloudKitCoordinatorDatabaseHandler::downloadNextAttachment()
{
    if (m_attachmentDownloads.isEmpty()) {
        downloadFinished();
        return;
    }
    const auto [uuid, identifier] = m_attachmentDownloads.takeFirst();
    const int generation = m_generation;
    m_coordinator->client()->requestData(
        "GET",
        databasePath() + QLatin1Char('/') + CouchClient::segment(idOf(uuid)) + QLatin1Char('/')
            + CouchClient::segment(identifier),
        {}, QByteArray(), QStringLiteral("application/json"),
        [this, generation, uuid, identifier](const CouchClient::Reply &reply) {
            if (generation != m_generation)
                return;
            // Here 404 means that this file is not there. It must be caught before
            // handleFailure(), which would take it for the whole database being gone. The file is
            // remembered under the same key that collectAttachmentDownloads() tests.
            if (reply.status == 404) {
                m_attachmentsMissingOnServer.insert(idOf(uuid) + QLatin1Char('/') + identifier);
                downloadNextAttachment();
                return;
            }
            if (handleFailure(reply.status, reply.networkFailed, reply.reason))
                return;
            // The record may have changed while the file came: it is written only where it still
            // belongs, and never over a file that arrived meanwhile.
            const QString path = attachmentPath(uuid, identifier);
            if (!path.isEmpty() && !QFileInfo::exists(path)) {
                QDir().mkpath(QFileInfo(path).absolutePath());
                // The file appears under its name only when it is complete. A partial one would
                // count as present at the next sync and not be fetched again.
                QSaveFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write(reply.data) != reply.data.size()
                    || !file.commit()) {
                    finish(message("_CloudKit_MediaFileNotWritten", file.errorString()));
                    return;
                }
                if (ManagedObject *object =
                        m_packageController->managedObjectContext()->objectForUniqueID(uuid)) {
                    // The arrival of a file changes none of the record's values, so the two keys
                    // that depend on it are announced by hand.
                    object->didChangeValueForKey(QStringLiteral("thumbnail"));
                    object->didChangeValueForKey(QStringLiteral("picture"));
                }
            }
            downloadNextAttachment();
        },
        maximumAttachment);
}

// Decides what follows the download. When the server's contents replace this copy, what the server
// lacks is removed here and the sync ends without an upload; otherwise the upload is prepared.
void CloudKitCoordinatorDatabaseHandler::downloadFinished()
{
    if (m_repairMode == ReplaceLocalWithServer) {
        // What the server does not hold goes from here too.
        ManagedObjectContext *context = m_packageController->managedObjectContext();
        QList<CloudKitRecordCoder::IncomingRecord> removals;
        for (const EntityDescription *entity : context->model().concreteEntities()) {
            if (!travels(entity->name()))
                continue;
            for (ManagedObject *object : context->objectsOfEntity(entity->name())) {
                // By now the records taken from the server have their entries, so an object
                // without one is unknown there. Kinds that do not travel were left out above, or
                // the local change log would be deleted with the rest.
                if (!m_entries.contains(object->uniqueUuid()))
                    removals.append({object->uniqueUuid(), true, {}});
            }
        }
        if (!removals.isEmpty()) {
            m_applying = true;
            CloudKitRecordCoder::apply(context, removals);
            m_applying = false;
            if (!saveTakenChanges())
                return;
        }
        // Edits noted before belonged to the contents just replaced. Left in place, they would be
        // considered for upload at the next sync.
        m_dirty.clear();
        m_fullCheck = false;
        m_firstUploadDone = true;
        finish(Message());
        return;
    }
    collectUploads();
}

// Reads the feed's answer as a stream, so that thousands of known lines cost no JSON objects. It
// sets *count to the number of lines, or to -1 when the answer is no readable JSON, and then the
// returned list must not be used.
QList<CloudKitCoordinatorDatabaseHandler::ServerChange> CloudKitCoordinatorDatabaseHandler::unknownChanges(
    const QByteArray &answer, qsizetype *count, QJsonValue *lastSeq) const
{
    // The feed brings back every record this computer sent: those, known by their revision, are
    // passed over.
    const bool serverWins = m_repairMode == ReplaceLocalWithServer;
    QList<ServerChange> changes;
    *count = 0;
    JsonReader reader(answer);
    if (!reader.beginObject()) {
        *count = -1;
        return {};
    }
    QByteArray id;
    QByteArray text;
    while (reader.nextKey()) {
        if (reader.key() == "last_seq") {
            // The sequence may be a string or a number, depending on the server. Reading it from
            // its raw bytes keeps which of the two it was.
            const QByteArray raw = reader.skip().toByteArray();
            *lastSeq = QJsonDocument::fromJson("[" + raw + "]").array().at(0);
            continue;
        }
        if (reader.key() != "results" || !reader.beginArray()) {
            reader.skip();
            continue;
        }
        while (reader.nextElement()) {
            // Counted before any line is passed over. A page of 2000 lines, all sent by this
            // computer, gives an empty list but must still lead to the next page.
            ++*count;
            if (!reader.beginObject()) {
                reader.skip();
                continue;
            }
            // Its identifier, whether it is deleted, and its revision: the first of its changes,
            // which is the winning one.
            id.resize(0);
            ServerChange change;
            bool anyChange = false;
            while (reader.nextKey()) {
                if (reader.key() == "id") {
                    reader.readUtf8(id);
                } else if (reader.key() == "deleted") {
                    change.deleted = reader.readBool();
                } else if (reader.key() == "changes" && !anyChange && reader.beginArray()) {
                    while (reader.nextElement()) {
                        if (anyChange || !reader.beginObject()) {
                            reader.skip();
                            continue;
                        }
                        anyChange = true;
                        while (reader.nextKey()) {
                            if (reader.key() != "rev")
                                reader.skip();
                            else if (reader.readUtf8(text))
                                change.rev = Revision::fromUtf8(text);
                        }
                    }
                } else {
                    reader.skip();
                }
            }
            change.uuid = QUuid::fromString(QLatin1StringView(id));
            if (change.uuid.isNull())
                continue; // the design document and anything not ours
            // When the server wins, known revisions are handed on as well, because the local
            // object may have been edited since and has to be compared again.
            const Entry *entry = m_entries.find(change.uuid);
            if (!serverWins && entry && entry->rev == change.rev)
                continue; // what this database sent, or took before
            changes.append(std::move(change));
        }
    }
    if (reader.failed())
        *count = -1;
    return changes;
}

// Decides for each changed record between taking the server's version, keeping ours and leaving
// both as a conflict. What is to be taken is gathered first and applied together; deletions, equal
// contents and conflicts are settled in the loop. Our version counts as changed when its present
// hash differs from the one in its entry.
void CloudKitCoordinatorDatabaseHandler::takeChanges(const QList<ServerChange> &changes)
{
    ManagedObjectContext *context = m_packageController->managedObjectContext();
    QList<CloudKitRecordCoder::IncomingRecord> records;
    QHash<QUuid, Revision> revisions;
    const bool serverWins = m_repairMode == ReplaceLocalWithServer;
    for (const ServerChange &change : changes) {
        const QUuid uuid = change.uuid;
        const QJsonObject &document = change.document;
        const bool deleted = change.deleted || document.value(kDeleted).toBool();
        const QString documentRev = document.value(kRev).toString();
        // The document's own revision goes before the feed's, since the contents taken are those
        // of the document.
        const Revision rev = documentRev.isEmpty() ? change.rev : Revision::fromString(documentRev);
        const Entry *entry = m_entries.find(uuid);
        const bool known = entry != nullptr;
        if (known && entry->rev == rev && !serverWins)
            continue; // what this database sent, or took before
        ManagedObject *local = context->objectForUniqueID(uuid);
        const bool alive = local && local->isAlive();
        const QByteArray localContent = alive ? CloudKitRecordCoder::encodeBytes(local) : QByteArray();
        const quint64 localHash = alive ? CloudKitRecordCoder::contentHash(localContent) : 0;
        // Reached with an equal revision only when the server wins. If the object is still as it
        // was agreed, or as gone as the server says, there is nothing to replace.
        if (known && entry->rev == rev && (deleted ? !alive : alive && localHash == entry->hash))
            continue;
        // With entry hash 7 and present hash 9 the record was changed here; with no entry, a
        // living object counts as changed, as it was never agreed with the server. When the server
        // wins, nothing counts as changed, and its version is taken.
        const bool changedHere = !serverWins && (known ? (!alive || localHash != entry->hash) : alive);
        if (deleted) {
            if (changedHere && alive) {
                // Changed here, deleted there: the change goes up again as a new document.
                removeEntry(uuid);
                m_dirty.insert(uuid);
            } else {
                removeEntry(uuid);
                if (alive)
                    records.append({uuid, true, {}});
            }
            continue;
        }
        const QJsonObject content = contentOf(document);
        const quint64 hash = CloudKitRecordCoder::contentHash(content);
        const bool serverConflicts = !document.value(QStringLiteral("_conflicts")).toArray().isEmpty();
        // Both sides arrived at the same contents. Only the revision needs noting; there is
        // nothing to apply and nothing to ask the user.
        if (changedHere && hash == localHash && !serverConflicts) {
            setEntry(uuid, {rev, hash});
            continue;
        }
        // The entry is left as it was, so the record is not taken as agreed while it waits.
        // Competing revisions on the server lead here even when nothing was changed on this
        // computer.
        if ((changedHere && alive) || (serverConflicts && !serverWins)) {
            addConflict(uuid, QJsonDocument::fromJson(localContent).object(), document);
            continue;
        }
        if (changedHere && !alive) {
            // Deleted here, changed there: the server's version comes back.
            m_dirty.remove(uuid);
        }
        records.append({uuid, false, content});
        revisions.insert(uuid, rev);
    }
    if (records.isEmpty())
        return;
    // The flag surrounds the call alone, so that objectsDidChange() ignores just the server's
    // changes.
    m_applying = true;
    const QList<ManagedObject *> touched = CloudKitRecordCoder::apply(context, records);
    m_applying = false;
    for (ManagedObject *object : touched) {
        const QUuid uuid = object->uniqueUuid();
        // The hash is that of the object as it is encoded here after applying, not of the server's
        // document. collectUploads() compares with this encoding later, and a field the object
        // does not keep would otherwise make the record look edited at every sync.
        setEntry(uuid,
            {revisions.value(uuid),
                CloudKitRecordCoder::contentHash(CloudKitRecordCoder::encodeBytes(object))});
        m_dirty.remove(uuid);
    }
    m_downloaded += int(records.size());
    tellDelegatesDidChangeState();
}

// Returns true also when there was nothing to save. After false the sync has been ended through
// finish(), and the caller must return.
bool CloudKitCoordinatorDatabaseHandler::saveTakenChanges()
{
    ManagedObjectContext *context = m_packageController->managedObjectContext();
    if (!context || !context->hasChanges())
        return true;
    m_savingOurselves = true;
    Message error;
    const bool saved = m_packageController->save(&error);
    m_savingOurselves = false;
    if (!saved) {
        finish(error);
        return false;
    }
    return true;
}

// Compares the saved contents with the entries and fills m_uploads. Without a full check only the
// records noted as changed are looked at. An empty result ends the sync and counts as a finished
// first upload.
void CloudKitCoordinatorDatabaseHandler::collectUploads()
{
    ManagedObjectContext *context = m_packageController->managedObjectContext();
    if (context->hasEdits()) {
        // Edited while the download ran: what goes up is what is saved, with the save's sync.
        m_syncAgain = true;
        finish(Message());
        return;
    }
    // Records that wait as conflicts stay here; found once, not once per record.
    QSet<QUuid> waiting;
    for (const ConflictResolutionControllerConflict *conflict : m_conflicts->conflicts())
        waiting.insert(conflict->recordIdentifier);
    m_uploads.clear();
    // The uploads point to objects of this context. uploadNextBatch() uses the pointers only while
    // the package still has the same one.
    m_uploadContext = context;
    // Four cases: a living object without an entry is new; one with an entry goes up if its hash
    // differs or its files were not sent; an entry without a living object becomes a deletion; and
    // with neither, such as something added and deleted between two syncs, there is nothing to do.
    const auto consider = [&](const QUuid &uuid, ManagedObject *object) {
        if (waiting.contains(uuid))
            return;
        const Entry *entry = m_entries.find(uuid);
        const bool known = entry != nullptr;
        Upload upload;
        upload.uuid = uuid;
        upload.object = object;
        if (object && object->isAlive() && !known) {
            // New to the server: nothing to compare, so it is written only as it is sent (a first
            // upload then never holds the whole tree as documents).
            upload.medium = dynamic_cast<const BaseMedia *>(object) != nullptr;
        } else if (object && object->isAlive()) {
            upload.content = CloudKitRecordCoder::encodeBytes(object);
            upload.hash = CloudKitRecordCoder::contentHash(upload.content);
            // Media whose files the server lacks (a state of before they travelled) go up again.
            const auto *medium = dynamic_cast<const BaseMedia *>(object);
            upload.medium = medium != nullptr;
            const bool filesMissing =
                known && !entry->filesSent && medium && !medium->storedFileIdentifiers().isEmpty();
            // Changed and changed back, or noted without a real difference: the record leaves the
            // list of changed ones and nothing is sent.
            if (known && !filesMissing && entry->hash == upload.hash) {
                m_dirty.remove(uuid);
                return;
            }
        } else if (known) {
            upload.deleted = true;
        } else {
            m_dirty.remove(uuid);
            return;
        }
        // The revision names the version this upload replaces. If the server has moved on since,
        // it answers with a conflict instead of overwriting.
        if (known)
            upload.rev = entry->rev;
        m_uploads.append(std::move(upload));
    };
    if (m_fullCheck) {
        // Every object that travels, then what the server holds of objects no longer here.
        for (const EntityDescription *entity : context->model().concreteEntities()) {
            if (!travels(entity->name()))
                continue;
            for (ManagedObject *object : context->objectsOfEntity(entity->name()))
                consider(object->uniqueUuid(), object);
        }
        // Objects that live and travel were considered above, so only the others are passed on
        // here and no record is listed twice.
        m_entries.forEach([&](const QUuid &id, const Entry &) {
            ManagedObject *object = context->objectForUniqueID(id);
            if (!object || !object->isAlive() || !travels(object->entityName()))
                consider(id, object);
        });
    } else {
        // A copy, because consider() takes records out of m_dirty while the list is being walked.
        const QList<QUuid> candidates = m_dirty.values();
        for (const QUuid &uuid : candidates)
            consider(uuid, context->objectForUniqueID(uuid));
    }
    // The answers add an entry for each new record.
    m_entries.reserve(m_entries.size() + m_uploads.size());
    m_fullCheck = false;
    m_uploadTotal = int(m_uploads.size());
    m_uploadDone = 0;
    if (m_uploads.isEmpty()) {
        m_firstUploadDone = true;
        finish(Message());
        return;
    }
    if (m_readOnly) {
        // Writes are refused to this account: they wait, and the state says why.
        finish(Message());
        return;
    }
    setPhase(Phase::Uploading);
    uploadNextBatch();
}

// Sends one bulk write; its answer leads back here until all uploads have been passed.
// m_uploadDone is both the progress shown and the place where the next batch begins.
void CloudKitCoordinatorDatabaseHandler::uploadNextBatch()
{
    if (m_uploadDone >= m_uploadTotal) {
        m_firstUploadDone = true;
        finish(Message());
        return;
    }
    // A medium's files go inside its document, so the server checks the writer of both at once
    // and never holds the one without the other.
    qint64 fileBytes = 0;
    ManagedObjectContext *context = m_packageController->managedObjectContext();
    // The body is written straight from the contents the sync compared: as much as it sends,
    // nothing more is built.
    QByteArray body;
    // Room for 4000 documents of about 320 bytes, 1280000 bytes in all, so that the body seldom
    // has to grow; files come on top of it.
    body.reserve(qsizetype(320) * uploadBatch);
    JsonWriter writer(body);
    writer.beginObject();
    writer.key(QLatin1StringView("docs"));
    writer.beginArray();
    const qsizetype first = m_uploadDone;
    qsizetype end = first;
    QByteArray revText;
    const bool sameContext = m_uploadContext == context;
    const auto objectOf = [&](const Upload &upload) -> ManagedObject * {
        // Spares a look-up for each record. The identifier is compared as well, and if the context
        // was exchanged the object is looked up in the present one.
        if (sameContext && upload.object && upload.object->uniqueUuid() == upload.uuid)
            return upload.object;
        return context->objectForUniqueID(upload.uuid);
    };
    for (; end < m_uploads.size() && end - first < uploadBatch; ++end) {
        Upload &upload = m_uploads[end];
        const ManagedObject *object = nullptr;
        // Empty contents mark a record new to the server, which is encoded only now, into the body
        // itself.
        if (!upload.deleted && upload.content.isEmpty()) {
            object = objectOf(upload);
            // Deleted since the sync began and never on the server: nothing to send.
            if (!object || !object->isAlive())
                continue;
        }
        // The files are written apart from the body: if they do not fit any more, the loop can
        // stop before this document has put a single byte into the body.
        QByteArray attachments;
        const auto *medium =
            upload.medium && !upload.deleted ? dynamic_cast<BaseMedia *>(objectOf(upload)) : nullptr;
        if (medium && medium->isAlive()) {
            JsonWriter files(attachments);
            files.beginObject();
            bool anyFile = false;
            bool full = false;
            for (const QString &identifier : medium->storedFileIdentifiers()) {
                const QString path = attachmentPath(upload.uuid, identifier);
                QFile file(path);
                if (path.isEmpty() || !file.exists())
                    continue;
                // The document still goes up, without this file. One file that cannot travel does
                // not hold back the record or the rest of the sync.
                if (file.size() > maximumAttachment || !file.open(QIODevice::ReadOnly)) {
                    qCInfo(lcCloudKit).noquote()
                        << "A medium's file stays on this computer:" << identifier
                        << (file.size() > maximumAttachment ? "too large" : "unreadable");
                    continue;
                }
                const QByteArray bytes = file.readAll();
                // With 20 MiB gathered, a file of 15 MiB would make 35 and exceeds the 32 allowed,
                // so its document opens the next batch. The first document of a batch is exempt:
                // refused there, it would be refused every time and the upload would never move
                // on.
                if (end > first && fileBytes + bytes.size() > attachmentBatchBytes) {
                    full = true;
                    break;
                }
                fileBytes += bytes.size();
                files.key(QStringView(identifier));
                files.beginObject();
                files.key(QLatin1StringView("content_type"));
                files.value(QLatin1StringView("application/octet-stream"));
                files.key(QLatin1StringView("data"));
                // Base64 contains no character that JSON would have to escape, so it goes in raw
                // between quotes. It makes four characters of three bytes, so a file takes a third
                // more room in the body than on disk.
                files.rawValue(QByteArray('"' + bytes.toBase64() + '"'));
                files.endObject();
                anyFile = true;
            }
            files.endObject();
            if (full)
                break;
            if (!anyFile)
                attachments.clear();
        }
        writer.beginObject();
        if (!attachments.isEmpty()) {
            writer.key(QLatin1StringView("_attachments"));
            writer.rawValue(attachments);
        }
        if (upload.deleted) {
            writer.key(QLatin1StringView("_deleted"));
            writer.value(true);
        }
        writer.key(QLatin1StringView("_id"));
        writer.value(QLatin1StringView(idText(upload.uuid)));
        if (!upload.rev.isEmpty()) {
            writer.key(QLatin1StringView("_rev"));
            revText.resize(0);
            upload.rev.appendUtf8(revText);
            if (std::all_of(revText.cbegin(), revText.cend(), [](char c) { return uchar(c) < 0x80; }))
                writer.value(QLatin1StringView(revText));
            else
                writer.value(QStringView(QString::fromUtf8(revText)));
        }
        // A deletion carries no contents and no writer; the validation function does not ask for a
        // name there.
        if (upload.deleted) {
            writer.endObject();
            continue;
        }
        writer.key(QLatin1StringView("modifiedBy"));
        writer.value(QStringView(m_userName));
        // The content's own keys follow in the same object: its bytes with a comma in place of
        // their opening brace.
        const qsizetype at = body.size();
        if (object) {
            CloudKitRecordCoder::encodeInto(body, object);
            // The hash is taken before the opening brace is replaced below; afterwards the bytes
            // would no longer be the contents that later syncs encode and compare.
            upload.hash = CloudKitRecordCoder::contentHash(QByteArrayView(body).sliced(at));
        } else {
            body.append(upload.content);
        }
        // After "modifiedBy":"ann" the contents {"entity":...} become ,"entity":... with their own
        // closing brace, which also closes the document. That is why no endObject() follows, and
        // why the contents must have at least one key.
        body[at] = ',';
    }
    writer.endArray();
    writer.endObject();
    // Includes records passed over in the loop because they were deleted meanwhile. The next batch
    // then starts behind them, but the answers can stand at earlier places than their uploads.
    const qsizetype count = end - first;
    const int generation = m_generation;
    m_coordinator->client()->postJson(databasePath() + QStringLiteral("/_bulk_docs"), body,
        [this, generation, first, count](const CouchClient::Reply &reply) {
            if (generation != m_generation)
                return;
            // The tree could be read until now, so this refuses writing only. The edits stay here,
            // and later syncs still download.
            if (reply.status == 401 || reply.status == 403) {
                m_readOnly = true;
                finish(message("_CloudKit_WritesRefused", reply.reason));
                return;
            }
            if (handleFailure(reply.status, reply.networkFailed, reply.reason))
                return;
            takeUploadAnswer(reply.data, first, count);
        });
}

void CloudKitCoordinatorDatabaseHandler::takeUploadAnswer(
    const QByteArray &answer, qsizetype first, qsizetype count)
{
    // The server answers in the order sent; an answer elsewhere is found by its identifier.
    QHash<QUuid, qsizetype> byId;
    const auto indexOf = [&](const QUuid &uuid, qsizetype position) -> qsizetype {
        // The expected place is tried first, which needs no table. The table is built at the first
        // miss, for instance after a record was left out of the batch, and serves the remaining
        // answers. An identifier that was not in the batch gives -1 and is ignored.
        if (position < count && m_uploads.at(first + position).uuid == uuid)
            return first + position;
        if (byId.isEmpty()) {
            for (qsizetype i = first; i < first + count; ++i)
                byId.insert(m_uploads.at(i).uuid, i);
        }
        return byId.value(uuid, -1);
    };
    QList<QUuid> conflicting;
    Message refusal;
    JsonReader reader(answer);
    qsizetype position = 0;
    if (reader.beginArray()) {
        QByteArray id;
        QByteArray rev;
        QString error;
        QString reason;
        // The entries are written in the order sent: the places of those a few answers ahead are
        // brought into the cache meanwhile (a large tree's table is far larger than the cache).
        constexpr qsizetype ahead = 12;
        // Prepares the first twelve; the loop then asks for the one twelve places ahead of each
        // answer. This is a matter of speed alone and changes no entry.
        for (qsizetype i = 0; i < qMin(ahead, count); ++i)
            m_entries.prefetch(m_uploads.at(first + i).uuid);
        for (; reader.nextElement(); ++position) {
            if (position + ahead < count)
                m_entries.prefetch(m_uploads.at(first + position + ahead).uuid);
            id.resize(0);
            rev.resize(0);
            error.clear();
            reason.clear();
            if (!reader.beginObject()) {
                reader.skip();
                continue;
            }
            while (reader.nextKey()) {
                const QByteArrayView key = reader.key();
                if (key == "id")
                    reader.readUtf8(id);
                else if (key == "rev")
                    reader.readUtf8(rev);
                else if (key == "error")
                    error = reader.readString();
                else if (key == "reason")
                    reason = reader.readString();
                else
                    reader.skip();
            }
            const QUuid uuid = QUuid::fromString(QLatin1StringView(id));
            const qsizetype index = uuid.isNull() ? -1 : indexOf(uuid, position);
            if (index < 0)
                continue;
            const Upload &upload = m_uploads.at(index);
            // Each record is answered for itself, so part of a batch can succeed. An accepted one
            // gets the new revision, the hash of what was sent and the mark that its files went
            // up. The mark is set even for a file that had to stay here, so such a medium is not
            // sent again at every sync.
            if (error.isEmpty()) {
                if (upload.deleted)
                    removeEntry(uuid);
                else
                    setEntry(uuid, {Revision::fromUtf8(rev), upload.hash, true});
                m_dirty.remove(uuid);
            } else if (error == QLatin1String("conflict")) {
                // The server holds another revision than the one replaced. These are gathered and
                // compared together in fetchConflicts().
                conflicting.append(uuid);
            } else if (error == QLatin1String("forbidden") || error == QLatin1String("unauthorized")) {
                m_readOnly = true;
                refusal = message("_CloudKit_WritesRefused", reason);
            } else {
                // Any other error concerns this record alone: it is noted as changed again, and
                // the remaining batches still go out.
                m_dirty.insert(uuid);
                refusal = message("_CloudKit_ServerAnswered", reason);
            }
        }
    }
    if (reader.failed()) {
        qCWarning(lcCloudKit).noquote() << "The server's answer to a bulk write is not JSON after" << position
                                        << "records; the rest is compared again later";
        // It is not known which of the remaining records the server took, so the next sync
        // compares everything.
        m_fullCheck = true;
    }
    m_uploadDone += int(count);
    saveStateNowAndThen();
    tellDelegatesDidChangeState();
    if (!refusal.isEmpty() && m_readOnly) {
        finish(refusal);
        return;
    }
    if (!refusal.isEmpty())
        m_lastError = refusal;
    // Conflicts are settled before the next batch; fetchConflicts() goes on with uploadNextBatch()
    // when it is done.
    if (!conflicting.isEmpty()) {
        fetchConflicts(conflicting);
        return;
    }
    uploadNextBatch();
}

// Gets the server's present version of the records it refused to replace, and compares each with
// ours. What really differs becomes a conflict for the user; afterwards the upload continues.
void CloudKitCoordinatorDatabaseHandler::fetchConflicts(const QList<QUuid> &ids)
{
    QJsonArray keys;
    for (const QUuid &id : ids)
        keys.append(idOf(id));
    const int generation = m_generation;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("include_docs"), QStringLiteral("true"));
    query.addQueryItem(QStringLiteral("conflicts"), QStringLiteral("true"));
    m_coordinator->client()->request("POST", databasePath() + QStringLiteral("/_all_docs"), query,
        QJsonDocument(QJsonObject {{QStringLiteral("keys"), keys}}),
        [this, generation](const CouchClient::Reply &reply) {
            if (generation != m_generation || handleFailure(reply.status, reply.networkFailed, reply.reason))
                return;
            ManagedObjectContext *context = m_packageController->managedObjectContext();
            for (const QJsonValue &row : reply.object().value(QStringLiteral("rows")).toArray()) {
                const QUuid uuid(row[QStringLiteral("id")].toString());
                const QJsonObject server = row[QStringLiteral("doc")].toObject();
                ManagedObject *object = context->objectForUniqueID(uuid);
                if (uuid.isNull() || server.isEmpty())
                    continue;
                const QJsonObject local =
                    object && object->isAlive() ? CloudKitRecordCoder::encode(object) : QJsonObject();
                const quint64 serverHash = CloudKitRecordCoder::contentHash(contentOf(server));
                // The contents agree after all, as when the server took an earlier write whose
                // answer did not arrive. The revision is noted and the user is not asked.
                if (!local.isEmpty() && serverHash == CloudKitRecordCoder::contentHash(local)) {
                    setEntry(uuid, {Revision::fromString(server.value(kRev).toString()), serverHash});
                    m_dirty.remove(uuid);
                    continue;
                }
                addConflict(uuid, local, server);
            }
            uploadNextBatch();
        });
}

// Sets up a conflict with our version on the left and the server's on the right. Either may be
// without contents, as local is for a record deleted here. Until it is resolved, collectUploads()
// leaves the record out.
void CloudKitCoordinatorDatabaseHandler::addConflict(
    const QUuid &id, const QJsonObject &local, const QJsonObject &server)
{
    // Set aside by the user for this very server version: it waits without asking again.
    if (ConflictResolutionControllerConflict *waiting = m_conflicts->conflictForRecord(id);
        waiting && waiting->isSetAside() && waiting->rightSideRevision == server.value(kRev).toString())
        return;
    auto *conflict = new ConflictResolutionControllerConflict;
    conflict->recordIdentifier = id;
    conflict->entityName = server.value(QStringLiteral("entity")).toString();
    conflict->leftSideUserIdentification = m_userName;
    conflict->rightSideUserIdentification = server.value(kModifiedBy).toString();
    conflict->rightSideRevision = server.value(kRev).toString();
    conflict->explanationString = text("_CloudKit_ConflictExplanation");
    // Undecided, the record waits with both versions.
    conflict->waitsWhenCancelled = true;
    if (m_packageController && m_packageController->managedObjectContext()) {
        ManagedObject *object = m_packageController->managedObjectContext()->objectForUniqueID(id);
        if (auto *person = dynamic_cast<Person *>(object); person && person->isAlive())
            conflict->leftSidePersonToUseForUserContextPresentation = person;
    }
    const QVariantMap left = CloudKitRecordCoder::displayValues(local);
    const QVariantMap right = CloudKitRecordCoder::displayValues(contentOf(server));
    // Keys of both sides together, so that a value only one side has is shown as well. Sorting
    // gives the properties the same order every time.
    QStringList keys = left.keys() + right.keys();
    keys.removeDuplicates();
    keys.sort();
    QList<ConflictResolutionControllerConflict::Property> properties;
    for (const QString &key : std::as_const(keys)) {
        if (left.value(key) == right.value(key))
            continue;
        ConflictResolutionControllerConflict::Property property;
        property.key = key;
        property.localizedPropertyDescription = key;
        property.valueToDisplayAtLeftSide = left.value(key);
        property.valueToDisplayAtRightSide = right.value(key);
        properties.append(property);
    }
    conflict->setProperties(properties);
    const QPointer<CloudKitCoordinatorDatabaseHandler> self(this);
    const QJsonObject serverContent = contentOf(server);
    // The user may answer long after this sync, even after the tree was closed, hence the guarded
    // pointer. The server's contents are copied into the function, so the answer applies to what
    // was shown.
    conflict->setCompletion([self, serverContent](ConflictResolutionControllerConflict *c, bool resolved) {
        if (!self || !resolved || !self->m_packageController)
            return;
        // The chosen server values are taken here; the result goes up over the server's revision.
        ManagedObjectContext *context = self->m_packageController->managedObjectContext();
        ManagedObject *object = context->objectForUniqueID(c->recordIdentifier);
        if (object && object->isAlive()) {
            const QVariantMap right = CloudKitRecordCoder::displayValues(serverContent);
            // Our object already holds the left values, so only properties decided for the right
            // are written, and only those that are attributes of the entity.
            for (const ConflictResolutionControllerConflict::Property &property :
                c->conflictPropertiesToPresent()) {
                if (property.resolution == ConflictResolutionControllerConflict::Property::Right
                    && object->entity()->attribute(property.key))
                    object->setAttributeValue(property.key, right.value(property.key));
            }
        }
        // The server's revision with hash 0 marks the record as known but different: the next
        // upload sends it and replaces just the revision the user saw. If the server has moved on
        // again, that upload leads to a new conflict.
        self->setEntry(c->recordIdentifier, {Revision::fromString(c->rightSideRevision), 0});
        self->m_dirty.insert(c->recordIdentifier);
        self->tellDelegatesDidChangeState();
        Message error;
        // m_savingOurselves is not set, so packageDidSave() treats this like a save by the user
        // and orders the sync that carries the decision to the server.
        self->m_packageController->save(&error);
    });
    m_conflicts->addConflict(conflict);
    qCInfo(lcCloudKit).noquote() << "Record" << idOf(id) << "changed here and by"
                                 << conflict->rightSideUserIdentification << "waits as a conflict";
    // A window that shows this tree asks the user; without one the record waits.
    const QList<CloudKitCoordinatorDatabaseHandlerDelegate *> delegates = m_delegates;
    // The first delegate that agrees is enough; the conflicts are presented once, however many
    // windows show the tree.
    for (CloudKitCoordinatorDatabaseHandlerDelegate *delegate : delegates) {
        if (delegate->cloudKitCoordinatorDatabaseHandlerShouldPresentErrorAndConflictUserInterface(this)) {
            m_conflicts->presentConflictsInUserInterface();
            break;
        }
    }
}

// The end of every sync, with an empty message for success. The state is saved and the phase set
// to Idle before anyone is told, so a listener finds the handler at rest. What follows is the
// completion of a first download, another sync if one was asked for, or waiting for news.
void CloudKitCoordinatorDatabaseHandler::finish(const Message &error)
{
    ++m_generation;
    const bool wasRepair = m_repairMode != 0;
    m_repairMode = 0;
    m_lastError = error;
    m_uploads.clear();
    saveState();
    setPhase(Phase::Idle);
    const QList<CloudKitCoordinatorDatabaseHandlerDelegate *> delegates = m_delegates;
    for (CloudKitCoordinatorDatabaseHandlerDelegate *delegate : delegates) {
        if (!m_delegates.contains(delegate))
            continue;
        if (error.isEmpty())
            delegate->cloudKitCoordinatorDatabaseHandlerDidFinishSync(this);
        else
            delegate->cloudKitCoordinatorDatabaseHandlerDidNotFinishSync(this, error);
    }
    if (m_coordinator)
        m_coordinator->tellDidFinishSyncing(this, error.isEmpty() ? QString() : error.text());
    if (m_initialDownloadDone) {
        // Moved out and cleared before the call, so that it runs once even if it leads to another
        // sync.
        auto done = std::move(m_initialDownloadDone);
        m_initialDownloadDone = {};
        m_initialDownload = false;
        done(error);
        return;
    }
    Q_UNUSED(wasRepair);
    // After an error no new sync follows at once, which would only repeat the failure; the timer
    // or the next save tries again. A requested repair stays noted until then.
    if ((m_syncAgain || m_requestedRepairMode) && error.isEmpty() && canSync()) {
        sync();
        return;
    }
    if (m_server == Server::Reachable)
        startLongPoll();
}

// Leaves a request open that the server answers when something changes after the token. One is
// open at a time, and it carries no records: it only tells that a sync is worthwhile.
void CloudKitCoordinatorDatabaseHandler::startLongPoll()
{
    if (m_longPoll || !isCloudKitSyncEnabled() || !m_coordinator || !m_coordinator->isCloudKitAvailable()
        || m_token.isEmpty())
        return;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("feed"), QStringLiteral("longpoll"));
    query.addQueryItem(QStringLiteral("since"), tokenForQuery(m_token));
    query.addQueryItem(QStringLiteral("timeout"), QString::number(longPollSeconds * 1000));
    // One line is enough to know that there is news; the sync it starts reads the feed itself from
    // the same token.
    query.addQueryItem(QStringLiteral("limit"), QStringLiteral("1"));
    const QPointer<CloudKitCoordinatorDatabaseHandler> self(this);
    m_longPoll = m_coordinator->client()->request(
        "GET", databasePath() + QStringLiteral("/_changes"), query, {},
        [self](const CouchClient::Reply &reply) {
            if (!self || reply.cancelled)
                return;
            // Cleared first, because startLongPoll() does nothing while a wait is noted.
            self->m_longPoll = nullptr;
            const bool changed = !reply.object().value(QStringLiteral("results")).toArray().isEmpty();
            if (changed)
                self->scheduleSync(0);
            else if (reply.ok() || reply.networkFailed)
                // Nothing came within the wait (or the wait was cut): wait again, unless unreachable.
                QTimer::singleShot(reply.ok() ? 0 : syncIntervalMilliseconds / 2, self, [self] {
                    if (self && !self->isCurrentlySyncing())
                        self->startLongPoll();
                });
        },
        (longPollSeconds + 5) * 1000);
    // A wait that ends without news is no failure worth a log line.
    if (m_longPoll)
        m_longPoll->setProperty("kwQuiet", true);
}

void CloudKitCoordinatorDatabaseHandler::cancelSync()
{
    if (!isCurrentlySyncing())
        return;
    // What came so far is kept; the rest is compared again at the next sync.
    m_syncAgain = false;
    m_initialDownloadDone = {};
    m_initialDownload = false;
    // Turning on is no sync and has no end to announce. The raised generation makes the answer to
    // the step under way return without starting the next.
    if (m_phase == Phase::TurningOn) {
        ++m_generation;
        setPhase(Phase::Idle);
        return;
    }
    // finish() empties the list of uploads, and a full check that produced it has already been
    // marked as done. Setting it again keeps the unsent records from being missed.
    m_fullCheck = true;
    finish(message("_CloudKit_SyncCancelled"));
}

void CloudKitCoordinatorDatabaseHandler::enterRepairMode(int mode, bool andSync)
{
    // The range test relies on the repair modes being numbered in a row from
    // ReplaceLocalWithServer to VerifyIntegrity.
    if (!isCloudKitSyncEnabled() || m_readOnly || m_server == Server::Gone || m_server == Server::OtherAccount
        || mode < ReplaceLocalWithServer || mode > VerifyIntegrity)
        return;
    // Taken by the next sync (the one under way finishes first).
    m_requestedRepairMode = mode;
    // The repair compares or replaces the records anew, and collectUploads() would leave out those
    // that still wait as conflicts.
    m_conflicts->removeAllConflicts();
    if (andSync)
        sync();
}

// MARK: turning on and off

void CloudKitCoordinatorDatabaseHandler::enableCloudKitSync()
{
    if (!canEnableCloudKitSync())
        return;
    if (!m_coordinator->canCreateDatabases()) {
        // Told before anything is sent: the server would refuse (or never answer) the creation.
        const Message error =
            Message::make("CoreCloudKit", "_CloudKit_CannotCreateDatabases", m_coordinator->userName());
        m_lastError = error;
        tellDelegatesDidChangeState();
        m_coordinator->handleFatalCloudKitError(error, this);
        return;
    }
    // The prefix must be in the metadata before the first step, since the database's path is made
    // from it. The flag that turns sync on follows only when all steps have succeeded.
    m_packageController->setMetadataValue(QUuid::createUuid().toString(QUuid::WithoutBraces),
        QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitZonePrefix));
    m_userName = m_coordinator->userName();
    ++m_generation;
    setPhase(Phase::TurningOn);
    enableSteps(0);
}

// Runs one step after the other, each started by the answer to the one before: create the
// database, set who may use it, store the validation function and the limits, enter the tree in
// the account's list. Step 4 has no request; it marks the package and starts the first sync.
void CloudKitCoordinatorDatabaseHandler::enableSteps(int step)
{
    const int generation = m_generation;
    const QString zone = zonePrefix();
    // Takes the prefix back, so the package is as unsynchronised as before and a new attempt
    // begins with a fresh one. The error goes to the coordinator because no caller waits for it.
    auto failed = [this](const Message &error) {
        m_packageController->setMetadataValue(
            QVariant(), QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitZonePrefix));
        m_lastError = error;
        ++m_generation;
        setPhase(Phase::Idle);
        m_coordinator->handleFatalCloudKitError(error, this);
    };
    auto next = [this, generation, step, failed](const CouchClient::Reply &reply) {
        if (generation != m_generation)
            return;
        // CouchDB answers 412 when the database exists already, which is as good as having created
        // it. In later steps the same number is an error.
        if (!reply.ok() && !(step == 0 && reply.status == 412)) {
            failed(reply.networkFailed ? message("_CloudKit_ServerUnreachable", reply.reason)
                                       : message("_CloudKit_ServerAnswered", reply.reason));
            return;
        }
        enableSteps(step + 1);
    };
    CouchClient *client = m_coordinator->client();
    switch (step) {
    case 0:
        client->put(databasePath(), {}, next);
        return;
    case 1: {
        // The owner administers the tree; those it is shared with join its members by name.
        const QJsonObject security {{QStringLiteral("admins"),
                                        QJsonObject {{QStringLiteral("names"), QJsonArray {m_userName}},
                                            {QStringLiteral("roles"), QJsonArray {}}}},
            {QStringLiteral("members"),
                QJsonObject {{QStringLiteral("names"), QJsonArray {m_userName}},
                    {QStringLiteral("roles"), QJsonArray {}}}}};
        client->put(databasePath() + QStringLiteral("/_security"), QJsonDocument(security), next);
        return;
    }
    case 2: {
        const QJsonObject design {
            {QStringLiteral("validate_doc_update"), validationFunctionForZonePrefix(zone)},
            {QStringLiteral("limits"), defaultSharingLimits()}, {QStringLiteral("sharing"), false}};
        client->put(databasePath() + QStringLiteral("/_design/kinweave"), QJsonDocument(design), next);
        return;
    }
    case 3: {
        const QString name = QFileInfo(m_packageController->url()).completeBaseName();
        m_coordinator->addZoneToAccount({zone, name, QDateTime::currentDateTimeUtc(), QString()},
            [this, generation, failed](const Message &error) {
                if (generation != m_generation)
                    return;
                if (!error.isEmpty()) {
                    failed(error);
                    return;
                }
                enableSteps(4);
            });
        return;
    }
    default:
        break;
    }
    m_packageController->setMetadataValue(
        true, QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitEnabled));
    m_savingOurselves = true;
    Message error;
    m_packageController->writeMetadataToPackage(&error);
    m_savingOurselves = false;
    // The tree starts with an empty state. It counts as loaded, so the first sync does not read a
    // file left from an earlier time, and the full check sends every object that travels.
    clearEntries();
    m_token.clear();
    m_stateLoaded = true;
    m_firstUploadDone = false;
    m_fullCheck = true;
    m_server = Server::Reachable;
    m_readOnly = false;
    ++m_generation;
    setPhase(Phase::Idle);
    m_timer.start();
    sync();
}

// Turns sync off on this computer only: nothing is sent to the server here. Raising the generation
// stops a running sync without finish(), which would write the state again and might start another
// sync.
void CloudKitCoordinatorDatabaseHandler::detachFromCloudKit()
{
    if (!m_packageController)
        return;
    ++m_generation;
    if (m_longPoll)
        m_longPoll->abort();
    m_phase = Phase::Idle;
    m_timer.stop();
    m_packageController->detachFromCloudKit();
    m_savingOurselves = true;
    Message error;
    m_packageController->writeMetadataToPackage(&error);
    m_savingOurselves = false;
    if (!stateFilePath().isEmpty())
        QFile::remove(stateFilePath());
    clearEntries();
    m_dirty.clear();
    m_token.clear();
    m_firstUploadDone = false;
    // If sync is turned on again later, nothing recorded so far can be relied on, and every object
    // has to be compared.
    m_fullCheck = true;
    m_readOnly = false;
    m_server = Server::Unknown;
    m_lastError = Message();
    m_conflicts->removeAllConflicts();
    tellDelegatesDidChangeState();
    if (!error.isEmpty() && m_coordinator)
        m_coordinator->handleFatalCloudKitError(error, this);
}

// Fills a new package from the server. It goes straight to begin() in the mode where the server
// wins, which takes everything and uploads nothing. The state counts as loaded because a new
// package has none. done is kept for finish().
void CloudKitCoordinatorDatabaseHandler::startInitialDownload(
    const QString &zonePrefix, std::function<void(const Message &error)> done)
{
    m_packageController->setMetadataValue(
        zonePrefix, QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitZonePrefix));
    m_packageController->setMetadataValue(
        true, QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitEnabled));
    m_initialDownload = true;
    m_initialDownloadDone = std::move(done);
    m_stateLoaded = true;
    m_repairMode = ReplaceLocalWithServer;
    m_userName = m_coordinator->userName();
    begin(Phase::Downloading);
}

void CloudKitCoordinatorDatabaseHandler::
    shouldDisplaySharingWarningWhenOpeningFamilyTreeWithCompletionHandler(
        std::function<void(bool)> completion)
{
    if (!completion)
        return;
    if (!canShare()) {
        // Later, as a service would answer, so callers never depend on an answer inside the call.
        QTimer::singleShot(0, this, [completion = std::move(completion)] { completion(false); });
        return;
    }
    evalulateSharingLimitsWithCompletionHandler(
        [self = QPointer<CloudKitCoordinatorDatabaseHandler>(this), completion](
            bool, const QList<QVariantMap> &, double largest, const QString &, const QString &) {
            // A warning is due only if the tree is shared and its fullest limit lies above the
            // warning fraction. m_sharingEnabled was set just before, from the same answers.
            completion(self && self->m_sharingEnabled && largest > sharingWarningFraction);
        });
}

// The limits that hold where the tree's design document names no others. The bytes, 10737418240,
// exceed a 32-bit integer and are given as a double, which holds them exactly.
QJsonObject CloudKitCoordinatorDatabaseHandler::defaultSharingLimits()
{
    return {{QStringLiteral("participants"), 50}, {QStringLiteral("records"), 1000000},
        {QStringLiteral("bytes"), double(10LL * 1024 * 1024 * 1024)}};
}

QString CloudKitCoordinatorDatabaseHandler::validationFunctionForZonePrefix(const QString &zonePrefix)
{
    return validationFunction(CloudKitCoordinator::writerRoleForZonePrefix(zonePrefix));
}

// Asks for the design document, the database's figures and its members at the same time and works
// out the result when the third answer is in. The order of the answers does not matter.
void CloudKitCoordinatorDatabaseHandler::evalulateSharingLimitsWithCompletionHandler(
    SharingLimitsCompletion completion)
{
    if (!completion)
        return;
    if (!m_coordinator || !m_coordinator->isCloudKitAvailable() || !isCloudKitSyncEnabled()) {
        const QString reason = m_coordinator && !m_coordinator->isCloudKitAvailable()
            ? m_coordinator->notAvailableError().text()
            : text("_CloudKit_SharingLimits_NotSynchronised");
        QTimer::singleShot(0, this, [completion, reason] { completion(false, {}, 0, reason, QString()); });
        return;
    }
    struct Reading
    {
        QJsonObject design, info, security;
        int answers = 0;
        QString failure;
    };
    // Shared by the three answers, which outlive this call; the last of them to go frees it.
    auto reading = std::make_shared<Reading>();
    const QPointer<CloudKitCoordinatorDatabaseHandler> self(this);
    auto done = [self, reading, completion] {
        if (++reading->answers < 3 || !self)
            return;
        if (!reading->failure.isEmpty()) {
            completion(false, {}, 0, reading->failure, QString());
            return;
        }
        self->m_sharingEnabled = reading->design.value(QStringLiteral("sharing")).toBool();
        QJsonObject limits = defaultSharingLimits();
        const QJsonObject given = reading->design.value(QStringLiteral("limits")).toObject();
        // A limit of zero, a negative one or one that is no number leaves the default in force.
        for (auto it = given.begin(); it != given.end(); ++it) {
            if (it.value().toDouble() > 0)
                limits.insert(it.key(), it.value());
        }
        const QString owner =
            reading->security[QStringLiteral("admins")][QStringLiteral("names")].toArray().at(0).toString();
        // The owner is among the members too, as enableSteps() enters them there, but does not
        // count as a participant: owner and two others make 2.
        int participants = 0;
        for (const QJsonValue &name :
            reading->security[QStringLiteral("members")][QStringLiteral("names")].toArray())
            participants += name.toString() != owner ? 1 : 0;
        // The design document is no record of the tree.
        const double records = qMax(0.0, reading->info.value(QStringLiteral("doc_count")).toDouble() - 1);
        double bytes = reading->info[QStringLiteral("sizes")][QStringLiteral("external")].toDouble();
        if (bytes <= 0 && self->m_packageController) {
            // Without the server's sizes: the files travel as attachments, all of them from here.
            const QString folder = self->m_packageController->mediaFolderPath();
            if (!folder.isEmpty()) {
                QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
                while (files.hasNext())
                    bytes += double(files.nextFileInfo().size());
            }
        }
        struct Use
        {
            const char *key;
            const char *name;
            double used;
        };
        const Use uses[] = {{"participants", "_CloudKit_SharingLimits_Participants", double(participants)},
            {"records", "_CloudKit_SharingLimits_Records", records},
            {"bytes", "_CloudKit_SharingLimits_Bytes", bytes}};
        QList<QVariantMap> usages;
        double largest = 0;
        const QLocale locale;
        for (const Use &use : uses) {
            const double limit = limits.value(QLatin1String(use.key)).toDouble();
            const double fraction = limit > 0 ? use.used / limit : 0;
            // The fullest of the three decides: 40 of 50 participants (0.8) and 250000 of 1000000
            // records (0.25) give 0.8, and that share is compared with the warning and with 1.
            largest = qMax(largest, fraction);
            const bool isBytes = qstrcmp(use.key, "bytes") == 0;
            usages.append({{QStringLiteral("key"), QLatin1String(use.key)},
                {QStringLiteral("name"), text(use.name)}, {QStringLiteral("used"), use.used},
                {QStringLiteral("limit"), limit},
                {QStringLiteral("usedText"),
                    isBytes ? locale.formattedDataSize(qint64(use.used)) : locale.toString(qint64(use.used))},
                {QStringLiteral("limitText"),
                    isBytes ? locale.formattedDataSize(qint64(limit)) : locale.toString(qint64(limit))},
                {QStringLiteral("percentText"), locale.toString(100 * fraction, 'f', 1) + QLatin1Char('%')}});
        }
        const bool reached = largest >= 1;
        QString message = text(reached             ? "_CloudKit_SharingLimits_Reached"
                : largest > sharingWarningFraction ? "_CloudKit_SharingLimits_Near"
                                                   : "_CloudKit_SharingLimits_Within");
        QString suggestion =
            largest > sharingWarningFraction ? text("_CloudKit_SharingLimits_Suggestion") : QString();
        completion(reached, usages, largest, message, suggestion);
    };
    CouchClient *client = m_coordinator->client();
    // Makes the receiver for one request: it stores the answer in the given field and reports to
    // done() whether it succeeded or not, or the count of three would never be reached. The first
    // failure is the one shown. Only the design document may be missing, and the default limits
    // then apply.
    auto take = [reading, done](QJsonObject Reading::*field, bool optional) {
        return [reading, done, field, optional](const CouchClient::Reply &reply) {
            if (reply.ok())
                (*reading).*field = reply.object();
            else if (!(optional && reply.status == 404) && reading->failure.isEmpty())
                reading->failure = (reply.networkFailed ? message("_CloudKit_ServerUnreachable", reply.reason)
                                                        : message("_CloudKit_ServerAnswered", reply.reason))
                                       .text();
            done();
        };
    };
    client->get(databasePath() + QStringLiteral("/_design/kinweave"), take(&Reading::design, true));
    client->get(databasePath(), take(&Reading::info, false));
    client->get(databasePath() + QStringLiteral("/_security"), take(&Reading::security, false));
}

// MARK: delegates

void CloudKitCoordinatorDatabaseHandler::addDelegate(CloudKitCoordinatorDatabaseHandlerDelegate *delegate)
{
    // Null and a delegate already listed are ignored, so each is told once however often it was
    // added.
    if (delegate && !m_delegates.contains(delegate))
        m_delegates.append(delegate);
}

void CloudKitCoordinatorDatabaseHandler::removeDelegate(CloudKitCoordinatorDatabaseHandlerDelegate *delegate)
{
    m_delegates.removeAll(delegate);
}

void CloudKitCoordinatorDatabaseHandler::tellDelegatesDidStartToSync()
{
    // A delegate may remove itself while being told.
    const QList<CloudKitCoordinatorDatabaseHandlerDelegate *> delegates = m_delegates;
    for (CloudKitCoordinatorDatabaseHandlerDelegate *delegate : delegates) {
        if (m_delegates.contains(delegate))
            delegate->cloudKitCoordinatorDatabaseHandlerDidStartToSync(this);
    }
}

void CloudKitCoordinatorDatabaseHandler::tellDelegatesDidChangeState()
{
    emit stateChanged();
    // The loop runs over a copy and asks the list itself before each call, so one delegate may
    // remove another while being told.
    const QList<CloudKitCoordinatorDatabaseHandlerDelegate *> delegates = m_delegates;
    for (CloudKitCoordinatorDatabaseHandlerDelegate *delegate : delegates) {
        if (m_delegates.contains(delegate))
            delegate->cloudKitCoordinatorDatabaseHandlerDidChangeState(this);
    }
}
