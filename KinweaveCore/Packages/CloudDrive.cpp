/*
 * Keeps the packages in a local folder in step with documents in the account's CouchDB database,
 * one document per package with its files as attachments. Signing in finds or creates the
 * database, then a fetch compares the digests on disk, the saved state and the server's revisions
 * to decide what goes up and what comes down; a package that is saved goes up at once. When both
 * sides have changed, the local package is kept as a conflict version with a document of its own.
 * The state file carries revisions, digests and unfinished version changes from one run to the
 * next.
 */
#include "KinweaveCore/Packages/CloudDrive.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CouchClient.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/PackagesLogging.h"
#include "KinweaveCore/Store/DatabaseMessages.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include <memory>
#include <utility>

namespace {
// Wins over the standard drive wherever it is set. Nothing here deletes it, so its owner must call
// setSharedCloudDrive with null before destroying it.
CloudDrive *g_replacement = nullptr;
CloudDrive *g_standard = nullptr; // the standard shared one, once made

// The two prefixes tell the documents of the database apart: "package:Tree.kwvpkg" is the package
// itself, "conflict:Tree.kwvpkg:" followed by a UUID is one kept version of it. Stored documents
// carry them, so they can't change without losing sight of those.
constexpr char packagePrefix[] = "package:";
constexpr char conflictPrefix[] = "conflict:";
constexpr char stateFolderName[] = ".drive";

QString cleanPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The server's form of an attachment's digest, so a file is compared with what the server holds.
QString digestOfFile(const QString &path)
{
    // A file that can't be opened gives an empty digest, and upload never treats an empty digest
    // as a match. The file is read through the device, so a large one isn't held in memory whole.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&file);
    return QStringLiteral("md5-") + QString::fromLatin1(hash.result().toBase64());
}

// The files of a package by their names inside it ("Database.sqlite", "Media/a.jpg"): links and
// the writer's lock stay out, as they do from every copy.
QHash<QString, QString> filesOfPackage(const QString &package)
{
    QHash<QString, QString> files;
    // The root ends with a slash so that cutting off its length leaves a relative name:
    // "/d/Tree.kwvpkg/Media/a.jpg" without "/d/Tree.kwvpkg/" is "Media/a.jpg".
    const QString root = cleanPath(package) + QLatin1Char('/');
    QDirIterator it(package, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            continue;
        const QString name = cleanPath(info.filePath()).mid(root.size());
        if (name == QLatin1String(CoreDataPackageController::lockFileName))
            continue;
        files.insert(name, info.filePath());
    }
    return files;
}

// The result has the same shape as the "files" entry of the state, name to digest, so a plain
// comparison of the two objects tells whether a package has changed since it was last sent or
// fetched.
QJsonObject digestsOfPackage(const QString &package)
{
    QJsonObject digests;
    const QHash<QString, QString> files = filesOfPackage(package);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        digests.insert(it.key(), digestOfFile(it.value()));
    return digests;
}

// A file name inside a package from the server (outside input): plain parts only, so no name can
// lead out of the package or hide a file.
bool isSafeFileNameInPackage(const QString &name)
{
    // The total length is counted in characters, while each part below is measured in UTF-8 bytes,
    // because that is how file systems commonly limit a name.
    if (name.isEmpty() || name.size() > 1024 || name.startsWith(QLatin1Char('/')))
        return false;
    // Splitting keeps empty parts, so "a//b" and "a/" are refused along with "../x". Control
    // characters and backslashes are refused in every part.
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")
            || part.contains(QLatin1Char('\\'))
            || part.toUtf8().size() > DatabasesManager::maximumFileNameBytes)
            return false;
        for (const QChar c : part)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return false;
    }
    // The lock belongs to whoever has the package open here; a server file of that name must not
    // take its place.
    return name != QLatin1String(CoreDataPackageController::lockFileName);
}

QString attachmentPath(const QString &database, const QString &documentId, const QString &name)
{
    // Each part is encoded by itself, so the slashes between folders stay separators in the
    // request path while special characters inside a part are escaped.
    QStringList parts;
    for (const QString &part : name.split(QLatin1Char('/')))
        parts.append(CouchClient::segment(part));
    return QLatin1Char('/') + CouchClient::segment(database) + QLatin1Char('/')
        + CouchClient::segment(documentId) + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

// The folder of a version's files: named by a hash of its document, whatever the server calls it.
QString versionFolderName(const QString &identifier)
{
    // The identifier holds colons and comes partly from the server; the hash turns it into 40 hex
    // digits that can serve as a folder name anywhere. The same identifier always gives the same
    // folder, so the path needs no place in the state.
    return QString::fromLatin1(
        QCryptographicHash::hash(identifier.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// A text as a JSON string, quotes and escapes included.
QByteArray jsonString(const QString &text)
{
    // The text is wrapped in an array of one, and the first and last byte, the brackets, are cut
    // off again: ["a"] becomes "a" with its quotes kept.
    QByteArray array = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

Message serverError(const QString &name, const CouchClient::Reply &reply)
{
    // The longer reason is preferred; the short error code stands in when the server gave none.
    // The HTTP status goes into the detail.
    const QString reason = reply.reason.isEmpty() ? reply.error : reply.reason;
    return DatabaseMessages::make(DatabaseMessages::DriveRefused, name, reason)
        .withDetail(QString::number(reply.status));
}

// Open packages are left alone by fetch and download, since replacing files under a live
// controller would pull the database away from it.
bool isOpenHere(const QString &path)
{
    return CoreDataPackageController::getPackageControllerForURL(path) != nullptr;
}

// Moves a package, its controller along when it is open.
bool movePackage(const QString &from, const QString &to, Message *error)
{
    // An open package must be moved by its controller, which would otherwise go on working with
    // the old path. Only a closed one is moved as a plain folder.
    if (CoreDataPackageController *package = CoreDataPackageController::getPackageControllerForURL(from))
        return package->moveToURLAndSave(to, true, error);
    if (DatabasesManager::moveItem(from, to))
        return true;
    if (error)
        *error =
            DatabaseMessages::make(DatabaseMessages::CannotMove, QFileInfo(from).fileName()).withDetail(to);
    return false;
}
} // namespace

CloudDrive *CloudDrive::sharedCloudDrive()
{
    if (g_replacement)
        return g_replacement;
    // The static makes the drive once, at the first call without a replacement. g_standard is set
    // along with it so that tellChanged can compare against the standard drive without causing it
    // to be made.
    static CloudDrive *shared = [] {
        g_standard = new CloudDrive(
            CloudKitCoordinator::sharedCloudKitCoordinator(), standardFolder(), standardComputerName());
        return g_standard;
    }();
    return shared;
}

void CloudDrive::setSharedCloudDrive(CloudDrive *drive)
{
    g_replacement = drive;
}

CloudDrive::CloudDrive(
    CloudKitCoordinator *coordinator, const QString &folder, const QString &computerName, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_folder(cleanPath(folder))
    , m_computerName(computerName)
{
    // The state is read before anything is connected, because the first fetch or upload already
    // depends on the revisions in it.
    loadState();
    if (coordinator) {
        connect(coordinator, &CloudKitCoordinator::accountStatusChanged, this, [this] {
            if (isSignedIn()) {
                if (m_databaseName.isEmpty())
                    connectAccount();
            } else {
                // Signing out forgets only the database's name. The saved state stays, so signing
                // in to the same account again goes on from the known revisions.
                m_databaseName.clear();
                tellChanged();
            }
        });
    }
    // An account signed in before the drive was made connects as well.
    if (isSignedIn())
        QTimer::singleShot(0, this, [this] {
            // The call is put off to the event loop, after the constructor has returned; by then
            // an account change may already have connected or signed out, so both conditions are
            // tested again.
            if (m_databaseName.isEmpty() && isSignedIn())
                connectAccount();
        });
    // Each save of a package of the drive is sent.
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(PackageKeys::CoreDataPackageControllerDidSave),
        [this](const Notification &notification) {
            auto *package = notification.objectAs<CoreDataPackageController>();
            // A save while the drive isn't available is skipped here; the next fetch finds it
            // because the digests on disk differ from those in the state.
            if (package && contains(package->url()) && isAvailable())
                upload(package->url());
        });
}

CloudDrive::~CloudDrive()
{
    // The observer's function holds this drive's pointer, so it must not outlive the drive.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

QString CloudDrive::standardFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Kinweave/Cloud Drive");
}

QString CloudDrive::standardComputerName()
{
    const QString name = UserDefaults::standardUserDefaults()->stringForKey(QLatin1String(computerNameKey));
    // A name of spaces counts as none; then the host's name is used, and a fixed word if that is
    // empty as well.
    if (!name.trimmed().isEmpty())
        return name.trimmed();
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("Computer") : host;
}

CloudKitCoordinator *CloudDrive::coordinator() const
{
    return m_coordinator;
}

QString CloudDrive::folder() const
{
    // Asking for the folder creates it. packagePaths doesn't, so merely listing an unused drive
    // leaves nothing on disk.
    if (!QFileInfo(m_folder).isDir())
        QDir().mkpath(m_folder);
    return m_folder;
}

bool CloudDrive::contains(const QString &path) const
{
    // The added slash keeps a neighbour such as "Cloud Drive 2" from counting as inside "Cloud
    // Drive". What lies in the state folder is excluded, so that saving a kept version doesn't
    // send it as a package of the drive.
    return !path.isEmpty() && cleanPath(path).startsWith(m_folder + QLatin1Char('/'))
        && !cleanPath(path).startsWith(stateFolder() + QLatin1Char('/'));
}

QStringList CloudDrive::packagePaths() const
{
    QStringList paths;
    if (!QFileInfo(m_folder).isDir())
        return paths;
    const QFileInfoList entries = QDir(m_folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        if (entry.suffix() == QLatin1String(CoreDataPackageController::packageExtension))
            paths.append(cleanPath(entry.filePath()));
    return paths;
}

QString CloudDrive::notAvailableReason() const
{
    return notAvailableMessage().text();
}

Message CloudDrive::notAvailableMessage() const
{
    // The order matters: a missing account comes before a problem with its database, and the
    // search counts as still running only if neither applies. An empty message means that nothing
    // stands in the way.
    if (!isSignedIn())
        return Message::make(DatabaseMessages::Table, DatabaseMessages::DriveNeedsAccount);
    if (!m_databaseProblem.isEmpty())
        return m_databaseProblem;
    if (m_databaseName.isEmpty())
        return Message::make(DatabaseMessages::Table, DatabaseMessages::DriveLooking);
    return Message();
}

bool CloudDrive::isSignedIn() const
{
    return m_coordinator && m_coordinator->isCloudKitAvailable() && m_coordinator->client();
}

CouchClient *CloudDrive::client() const
{
    return m_coordinator ? m_coordinator->client() : nullptr;
}

QString CloudDrive::databasePath() const
{
    return QLatin1Char('/') + CouchClient::segment(m_databaseName);
}

QString CloudDrive::key(const QString &path) const
{
    return QFileInfo(path).fileName();
}

QString CloudDrive::pathOf(const QString &name) const
{
    return m_folder + QLatin1Char('/') + name;
}

QString CloudDrive::stateFolder() const
{
    return m_folder + QLatin1Char('/') + QLatin1String(stateFolderName);
}

QString CloudDrive::packageNameOfDocument(const QString &identifier)
{
    QString name;
    if (identifier.startsWith(QLatin1String(packagePrefix)))
        name = identifier.mid(int(qstrlen(packagePrefix)));
    else if (identifier.startsWith(QLatin1String(conflictPrefix)))
        name = identifier.mid(int(qstrlen(conflictPrefix))).section(QLatin1Char(':'), 0, -2);
    // The identifier comes from the server and the name becomes a path below the drive's folder. A
    // name that safeDatabaseFileName would alter, one with another extension or one starting with
    // a dot is refused, and the caller skips the document.
    if (name.isEmpty() || DatabasesManager::safeDatabaseFileName(name) != name
        || QFileInfo(name).suffix() != QLatin1String(CoreDataPackageController::packageExtension)
        || name.startsWith(QLatin1Char('.')))
        return QString();
    return name;
}

QJsonObject CloudDrive::entry(const QString &name) const
{
    return m_state.value(name).toObject();
}

// The whole entry is replaced and written to disk at once. Callers therefore read the entry,
// change their copy and set it back, and must read it again after any step that may have changed
// it in between.
void CloudDrive::setEntry(const QString &name, const QJsonObject &entry)
{
    m_state.insert(name, entry);
    saveState();
}

void CloudDrive::loadState()
{
    QFile file(stateFolder() + QStringLiteral("/state.json"));
    // A missing or damaged file leaves an empty state. No package then has a known revision or
    // digests, so fetch treats each one with files in it as changed here.
    if (file.open(QIODevice::ReadOnly))
        m_state = QJsonDocument::fromJson(file.readAll()).object();
}

void CloudDrive::saveState()
{
    QDir().mkpath(stateFolder());
    // QSaveFile writes beside the old file and replaces it only on commit, so a failed write
    // leaves the earlier state readable. The change still holds in memory and goes out with the
    // next save.
    QSaveFile file(stateFolder() + QStringLiteral("/state.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(m_state).toJson()) < 0 || !file.commit())
        qCWarning(lcPackages).noquote() << "The cloud drive's state cannot be written:" << file.fileName();
}

void CloudDrive::tellChanged()
{
    emit changed();
    // The list shows the shared drive's packages (made only where the program uses it).
    if (this == g_standard || this == g_replacement)
        DatabasesManager::sharedDatabasesManager()->databasesChanged();
}

void CloudDrive::ended(const Completion &completion, const Message &error)
{
    // Operations report their end through here or by handing their completion on, so an error is
    // logged even when nobody waits for it; a completion may be empty.
    if (!error.isEmpty())
        qCWarning(lcPackages).noquote() << error.text() << error.detail();
    if (completion)
        completion(error);
}

// MARK: the private database

void CloudDrive::connectAccount(Completion completion)
{
    // One search at a time: a second caller waits for the first's answer.
    m_connectWaiters.append(std::move(completion));
    if (m_connecting)
        return;
    m_connecting = true;
    findDatabase([this](const Message &error) {
        m_connecting = false;
        // The list is taken out and the flag cleared before anyone is called, so a waiter that
        // asks to connect again starts a new search instead of changing the list being walked. On
        // success this runs only after the first fetch, because useDatabase hands the completion
        // on to it.
        const QList<Completion> waiters = std::exchange(m_connectWaiters, {});
        for (const Completion &waiter : waiters)
            if (waiter)
                waiter(error);
    });
}

void CloudDrive::findDatabase(Completion completion)
{
    m_databaseProblem = Message();
    if (!isSignedIn()) {
        ended(completion, Message::make(DatabaseMessages::Table, DatabaseMessages::DriveNeedsAccount));
        return;
    }
    const QString user = client()->userName();
    // The name CouchDB's per-user databases have, the user name in hex: "ann" gives
    // "userdb-616e6e". It is tried first, and any failed reply, not just 404, leads on to the
    // drive's own database.
    const QString perUser = QStringLiteral("userdb-") + QString::fromLatin1(user.toUtf8().toHex());
    // Replies may arrive after the drive is gone; the guarded pointer is then null and the
    // callback returns without touching it or calling the completion.
    QPointer<CloudDrive> self(this);
    client()->get(QLatin1Char('/') + CouchClient::segment(perUser),
        [self, user, perUser, completion](const CouchClient::Reply &reply) {
            if (!self)
                return;
            if (reply.ok()) {
                self->useDatabase(perUser, completion);
                return;
            }
            // A name the server accepts for a database: the user's own when it is one, else its hex.
            static const QRegularExpression plain(QStringLiteral("^[a-z0-9_$()+-]+$"));
            // "ann" fits the pattern and gives "kinweave-drive-ann"; "Ann" has a capital, which
            // CouchDB doesn't allow in a database name, and gives "kinweave-drive-416e6e".
            const QString own = QStringLiteral("kinweave-drive-")
                + (plain.match(user).hasMatch() ? user : QString::fromLatin1(user.toUtf8().toHex()));
            const QString ownPath = QLatin1Char('/') + CouchClient::segment(own);
            self->client()->get(
                ownPath, [self, user, own, ownPath, completion](const CouchClient::Reply &found) {
                    if (!self)
                        return;
                    if (found.ok()) {
                        self->useDatabase(own, completion);
                        return;
                    }
                    const QString server = self->client()->server().host();
                    // Only a plain 404 means that the database may be created. Another status,
                    // such as a refused login or a server error, says nothing about whether it
                    // exists and is reported as it is.
                    if (found.status != 404 || !self->m_coordinator->canCreateDatabases()) {
                        self->m_databaseProblem = found.status == 404 ? Message::make(DatabaseMessages::Table,
                                                      DatabaseMessages::DriveNoDatabase, user, server)
                                                                      : serverError(own, found);
                        self->tellChanged();
                        self->ended(completion, self->m_databaseProblem);
                        return;
                    }
                    self->client()->put(
                        ownPath, {}, [self, user, own, ownPath, completion](const CouchClient::Reply &made) {
                            if (!self)
                                return;
                            // 412 is CouchDB's answer for a database that already exists, for
                            // instance because another computer made it since the check; that is
                            // as good as having made it.
                            if (!made.ok() && made.status != 412) {
                                self->m_databaseProblem = serverError(own, made);
                                self->tellChanged();
                                self->ended(completion, self->m_databaseProblem);
                                return;
                            }
                            // Only the account reads and writes it.
                            const QJsonObject names {{QStringLiteral("names"), QJsonArray {user}},
                                {QStringLiteral("roles"), QJsonArray {}}};
                            const QJsonObject security {
                                {QStringLiteral("admins"), names}, {QStringLiteral("members"), names}};
                            self->client()->put(ownPath + QStringLiteral("/_security"),
                                QJsonDocument(security),
                                [self, own, completion](const CouchClient::Reply &secured) {
                                    if (!self)
                                        return;
                                    // The database is taken into use only after its access rules
                                    // are set, so no package is sent to it before that.
                                    if (!secured.ok()) {
                                        self->m_databaseProblem = serverError(own, secured);
                                        self->tellChanged();
                                        self->ended(completion, self->m_databaseProblem);
                                        return;
                                    }
                                    self->useDatabase(own, completion);
                                });
                        });
                });
        });
}

void CloudDrive::useDatabase(const QString &name, const Completion &completion)
{
    // Keys starting with "@" belong to the drive itself; all others are package names. This one
    // records which database the revisions in the state come from.
    if (m_state.value(QStringLiteral("@database")).toString() != name) {
        // Another account's database: what the state knew of revisions belongs to it.
        const QJsonObject old = m_state;
        m_state = QJsonObject {{QStringLiteral("@database"), name}};
        for (auto it = old.begin(); it != old.end(); ++it) {
            if (it.key().startsWith(QLatin1Char('@')))
                continue;
            QJsonObject entry = it.value().toObject();
            // Without revision and digests a package counts as never sent. If the new database has
            // a document of that name, the next fetch keeps the local package as a version before
            // it brings the server's; otherwise the package goes up in full.
            entry.remove(QStringLiteral("rev"));
            entry.remove(QStringLiteral("files"));
            m_state.insert(it.key(), entry);
        }
        saveState();
    }
    // The name must be set before the fetch, which builds its request paths from it.
    m_databaseName = name;
    tellChanged();
    fetch(completion);
}

// MARK: moving

bool CloudDrive::moveIn(const QString &path, QString *newPath, Message *error)
{
    if (newPath)
        newPath->clear();
    // Checked before anything moves, so a package doesn't land in a drive that has no database to
    // send it to.
    if (!isAvailable()) {
        if (error)
            *error = notAvailableMessage();
        return false;
    }
    const QFileInfo info(path);
    const QString target = DatabasesManager::firstFreePath(folder(), info.completeBaseName(), info.suffix());
    if (!movePackage(cleanPath(path), target, error))
        return false;
    if (newPath)
        *newPath = target;
    QJsonObject e = entry(QFileInfo(target).fileName());
    // An entry may be left from an earlier package of this name; its mark of content already kept
    // as a version must not speak for the package that has just arrived.
    e.remove(QStringLiteral("localKept"));
    setEntry(QFileInfo(target).fileName(), e);
    upload(target);
    return true;
}

bool CloudDrive::moveOut(const QString &path, const QString &folder, QString *newPath, Message *error)
{
    if (newPath)
        newPath->clear();
    const QString name = QFileInfo(path).fileName();
    // Only a package folder inside the drive can move out; the test comes first because
    // firstFreePath and the move would work on other paths as well.
    if (!contains(path) || !QFileInfo(path).isDir()) {
        if (error)
            *error = DatabaseMessages::make(DatabaseMessages::NotInDrive, QFileInfo(path).completeBaseName())
                         .withDetail(path);
        return false;
    }
    const QFileInfo info(path);
    const QString target = DatabasesManager::firstFreePath(folder, info.completeBaseName(), info.suffix());
    if (!movePackage(cleanPath(path), target, error))
        return false;
    if (newPath)
        *newPath = target;
    // Its document leaves the server; its versions stay (moved in again, it finds them).
    QJsonObject e = entry(name);
    e.remove(QStringLiteral("rev"));
    e.remove(QStringLiteral("files"));
    // The entry is written before the server is asked, so the package is without a revision here
    // whatever the reply; its "versions" remain in it.
    setEntry(name, e);
    removeServerDocument(name);
    tellChanged();
    return true;
}

// MARK: upload

void CloudDrive::upload(const QString &path, Completion completion)
{
    const QString name = QFileInfo(path).fileName();
    if (!isAvailable()) {
        ended(completion, notAvailableMessage());
        return;
    }
    if (m_uploads.contains(name)) {
        // Saved again while sending: sent again once the first is through.
        if (!m_uploadAgain.contains(name))
            m_uploadAgain.append(name);
        // This caller is answered at once, without waiting for the second sending. The name is
        // queued just once, so several saves during one upload lead to a single further one.
        ended(completion, Message());
        return;
    }
    const QJsonObject e = entry(name);
    // The digests the server holds for the known revision. They are stored together with that
    // revision, and the stubs below rely on the two belonging together.
    const QJsonObject sent = e.value(QStringLiteral("files")).toObject();
    const QHash<QString, QString> files = filesOfPackage(path);
    QJsonObject digests;
    const QDateTime savedAt = QDateTime::currentDateTimeUtc();

    // Written by hand: a package's files may be large, and building a document of them costs more
    // than sending them.
    QByteArray body = "{\"_id\":" + jsonString(QLatin1String(packagePrefix) + name);
    // CouchDB accepts a change only with the current revision. A package never sent goes without
    // one, and if a document of that name exists after all, the answer is 409 and the local
    // package is kept as a version.
    if (!e.value(QStringLiteral("rev")).toString().isEmpty())
        body += ",\"_rev\":" + jsonString(e.value(QStringLiteral("rev")).toString());
    body += ",\"savingComputer\":" + jsonString(m_computerName);
    body += ",\"savedAt\":" + jsonString(savedAt.toString(Qt::ISODateWithMs)) + ",\"_attachments\":{";
    bool first = true;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString digest = digestOfFile(it.value());
        digests.insert(it.key(), digest);
        body += (first ? "" : ",") + jsonString(it.key()) + ':';
        first = false;
        // A stub tells CouchDB to keep the attachment it has, so only new or changed files travel.
        // Files not named at all are dropped from the document, which is how a local deletion
        // reaches the server. An empty digest never matches, so an unreadable file goes on to the
        // open below and is reported there.
        if (sent.value(it.key()).toString() == digest && !digest.isEmpty()) {
            body += "{\"stub\":true}";
            continue;
        }
        QFile file(it.value());
        if (!file.open(QIODevice::ReadOnly)) {
            ended(completion, DatabaseMessages::make(DatabaseMessages::FileUnreadable, it.value()));
            return;
        }
        body +=
            "{\"content_type\":\"application/octet-stream\",\"data\":\"" + file.readAll().toBase64() + "\"}";
    }
    body += "}}";

    // Being in this map marks the name as under way, which is what the check at the top looks for;
    // the value is the progress in percent.
    m_uploads.insert(name, 0.0f);
    tellChanged();
    QPointer<CloudDrive> self(this);
    const QString baseRevision = e.value(QStringLiteral("rev")).toString();
    QNetworkReply *reply = client()->requestData("PUT",
        databasePath() + QLatin1Char('/') + CouchClient::segment(QLatin1String(packagePrefix) + name), {},
        body, QStringLiteral("application/json"),
        [self, name, path, digests, savedAt, baseRevision, completion](const CouchClient::Reply &reply) {
            if (!self)
                return;
            self->m_uploads.remove(name);
            auto again = [self, name, path] {
                // removeAll both asks whether a save came in meanwhile and clears the request. It
                // runs after the new revision is stored, so the second upload builds on it and
                // isn't refused.
                if (self && self->m_uploadAgain.removeAll(name) > 0)
                    self->upload(path);
            };
            if (reply.ok()) {
                QJsonObject e = self->entry(name);
                e.insert(QStringLiteral("rev"), reply.object().value(QStringLiteral("rev")).toString());
                // The digests are those taken while the body was built, not fresh ones. If the
                // package was saved again since, they differ from the disk and the change is still
                // noticed.
                e.insert(QStringLiteral("files"), digests);
                e.insert(QStringLiteral("savingComputer"), self->m_computerName);
                e.insert(QStringLiteral("savedAt"), savedAt.toString(Qt::ISODateWithMs));
                e.remove(QStringLiteral("localKept"));
                self->setEntry(name, e);
                self->tellChanged();
                self->ended(completion, Message());
                again();
                return;
            }
            if (reply.status == 409) {
                // Another computer saved first: this one's package is kept as a version of it.
                self->m_uploadAgain.removeAll(name);
                self->keepConflict(name, digests, baseRevision, completion);
                self->tellChanged();
                return;
            }
            self->tellChanged();
            self->ended(completion, serverError(name, reply));
            again();
        });
    // The request may give no reply object, hence the test.
    if (reply) {
        connect(reply, &QNetworkReply::uploadProgress, this, [self, name](qint64 sent, qint64 total) {
            // A late progress signal must not put a finished upload back into the map. 30 of 120
            // bytes show as 25 percent.
            if (self && total > 0 && self->m_uploads.contains(name)) {
                self->m_uploads.insert(name, float(100.0 * double(sent) / double(total)));
                emit self->changed();
            }
        });
    }
}

void CloudDrive::keepConflict(
    const QString &name, const QJsonObject &files, const QString &baseRevision, const Completion &completion)
{
    // The fresh UUID lets several versions of one package exist side by side, also from different
    // computers, without their documents colliding.
    const QString identifier = QLatin1String(conflictPrefix) + name + QLatin1Char(':')
        + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString target = stateFolder() + QStringLiteral("/versions/") + versionFolderName(identifier);
    QDir().mkpath(target);
    // The copy comes before any change to the state, so the state never names a version whose
    // files weren't copied. On failure the server's package isn't brought over the local one,
    // since fetch goes on to the download only without an error.
    if (!DatabasesManager::copyItem(pathOf(name), target + QLatin1Char('/') + name)) {
        // The package stays as it is here and is sent again at the next fetch.
        ended(completion, DatabaseMessages::make(DatabaseMessages::CannotCopy, name).withDetail(target));
        return;
    }
    QJsonObject e = entry(name);
    QJsonObject versions = e.value(QStringLiteral("versions")).toObject();
    versions.insert(identifier,
        QJsonObject {{QStringLiteral("savingComputer"), m_computerName},
            {QStringLiteral("savedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
            {QStringLiteral("baseRevision"), baseRevision}, {QStringLiteral("resolved"), false},
            {QStringLiteral("sent"), false}});
    e.insert(QStringLiteral("versions"), versions);
    // This content is safe as a version now: a fetch may bring the server's package over it.
    e.insert(QStringLiteral("localKept"),
        QString::fromLatin1(QJsonDocument(files).toJson(QJsonDocument::Compact).toBase64()));
    setEntry(name, e);
    sendConflictDocument(name, identifier, completion);
}

void CloudDrive::sendConflictDocument(
    const QString &name, const QString &identifier, const Completion &completion)
{
    // The details are read from the state, not passed in, so a version that couldn't be sent
    // earlier can be sent again with just its name and identifier, as syncVersionStates does.
    const QJsonObject version =
        entry(name).value(QStringLiteral("versions")).toObject().value(identifier).toObject();
    const QString folder = stateFolder() + QStringLiteral("/versions/") + versionFolderName(identifier)
        + QLatin1Char('/') + name;
    QJsonObject attachments;
    const QHash<QString, QString> files = filesOfPackage(folder);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(it.value());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        attachments.insert(it.key(),
            QJsonObject {{QStringLiteral("content_type"), QStringLiteral("application/octet-stream")},
                {QStringLiteral("data"), QString::fromLatin1(file.readAll().toBase64())}});
    }
    QJsonObject document {{QStringLiteral("_id"), identifier},
        {QStringLiteral("conflictOf"), QLatin1String(packagePrefix) + name},
        {QStringLiteral("savingComputer"), version.value(QStringLiteral("savingComputer"))},
        {QStringLiteral("savedAt"), version.value(QStringLiteral("savedAt"))},
        {QStringLiteral("baseRevision"), version.value(QStringLiteral("baseRevision"))},
        {QStringLiteral("resolved"), version.value(QStringLiteral("resolved"))},
        {QStringLiteral("_attachments"), attachments}};
    QPointer<CloudDrive> self(this);
    client()->put(databasePath() + QLatin1Char('/') + CouchClient::segment(identifier),
        QJsonDocument(document), [self, name, identifier, completion](const CouchClient::Reply &reply) {
            if (!self)
                return;
            // The identifier is unique and no revision is sent, so 409 means that the document is
            // already there, as when an earlier try arrived but its answer was lost. The version
            // counts as sent, though without a revision to note.
            if (reply.ok() || reply.status == 409) {
                // The entry is read again here because it may have changed while the request was
                // under way; writing back an older copy would lose that change.
                QJsonObject e = self->entry(name);
                QJsonObject versions = e.value(QStringLiteral("versions")).toObject();
                QJsonObject version = versions.value(identifier).toObject();
                version.insert(QStringLiteral("sent"), true);
                if (reply.ok())
                    version.insert(
                        QStringLiteral("rev"), reply.object().value(QStringLiteral("rev")).toString());
                versions.insert(identifier, version);
                e.insert(QStringLiteral("versions"), versions);
                self->setEntry(name, e);
            }
            // Kept here in any case; an unsent version goes at the next fetch.
            self->ended(completion, Message());
        });
}

// MARK: fetch

void CloudDrive::fetch(Completion completion)
{
    if (!isAvailable()) {
        ended(completion, notAvailableMessage());
        return;
    }
    ++m_fetching;
    QUrlQuery query;
    // With the documents included, one request brings every revision, digest and version state;
    // the attachments come as stubs without their data.
    query.addQueryItem(QStringLiteral("include_docs"), QStringLiteral("true"));
    QPointer<CloudDrive> self(this);
    client()->get(
        databasePath() + QStringLiteral("/_all_docs"),
        [self, completion](const CouchClient::Reply &reply) {
            if (!self)
                return;
            if (!reply.ok()) {
                --self->m_fetching;
                self->ended(completion, serverError(self->m_databaseName, reply));
                emit self->fetched();
                return;
            }
            QHash<QString, QJsonObject> packages;
            QHash<QString, QJsonObject> conflicts; // by name: identifier → document
            for (const QJsonValue &row : reply.object().value(QStringLiteral("rows")).toArray()) {
                const QJsonObject document = row.toObject().value(QStringLiteral("doc")).toObject();
                const QString id = document.value(QStringLiteral("_id")).toString();
                const QString name = packageNameOfDocument(id);
                // Documents of other kinds, or with names not fit for a package, are passed over
                // without an error.
                if (name.isEmpty())
                    continue;
                if (id.startsWith(QLatin1String(packagePrefix)))
                    packages.insert(name, document);
                else
                    conflicts[name].insert(id, document);
            }

            // Every step that goes to the server counts; the fetch ends with the last.
            auto pending = std::make_shared<int>(1);
            auto firstError = std::make_shared<Message>();
            auto step = [self, pending, firstError, completion](const Message &error) {
                // Only the first error is handed on. The other packages still run to their end, so
                // one failure doesn't stop the rest.
                if (!error.isEmpty() && firstError->isEmpty())
                    *firstError = error;
                if (--*pending > 0 || !self)
                    return;
                --self->m_fetching;
                self->tellChanged();
                self->ended(completion, *firstError);
                emit self->fetched();
            };

            // Names come from the server, the disk and the state. The last are needed for packages
            // in neither of the others that may still have versions to bring in line. The list is
            // a copy, since the steps in the loop change the state.
            QStringList names = packages.keys();
            for (const QString &path : self->packagePaths())
                if (!names.contains(QFileInfo(path).fileName()))
                    names.append(QFileInfo(path).fileName());
            for (auto it = self->m_state.constBegin(); it != self->m_state.constEnd(); ++it)
                if (!it.key().startsWith(QLatin1Char('@')) && !names.contains(it.key()))
                    names.append(it.key());

            for (const QString &name : names) {
                const QString path = self->pathOf(name);
                QJsonObject e = self->entry(name);
                const bool here = QFileInfo(path).isDir();
                const QJsonObject local = here ? digestsOfPackage(path) : QJsonObject();
                // Compared with the digests last agreed with the server, not with the server's
                // document, so a change made here can be told from one made there.
                const bool changedHere = here && local != e.value(QStringLiteral("files")).toObject();
                const bool keptAsVersion = changedHere
                    && e.value(QStringLiteral("localKept")).toString()
                        == QString::fromLatin1(
                            QJsonDocument(local).toJson(QJsonDocument::Compact).toBase64());

                if (packages.contains(name)) {
                    const QJsonObject document = packages.value(name);
                    const QString revision = document.value(QStringLiteral("_rev")).toString();
                    // With the same revision the server has nothing new and only a local change
                    // matters. Say the state knows "2-a": if the server has "2-a", changed files
                    // go up; if it has "3-b", the package comes down, and changed files are first
                    // kept as a version.
                    if (revision == e.value(QStringLiteral("rev")).toString()) {
                        if (changedHere && !isOpenHere(path)) {
                            ++*pending;
                            self->upload(path, step); // saved here, not sent yet
                        }
                    } else if (!isOpenHere(path)) {
                        ++*pending;
                        // Content already kept after a refused upload isn't kept a second time;
                        // the server's package can come over it directly.
                        if (changedHere && !keptAsVersion) {
                            // Changed here and on the server: this computer's package becomes a version.
                            self->keepConflict(name, local, e.value(QStringLiteral("rev")).toString(),
                                [self, name, document, step](const Message &error) {
                                    if (!self || !error.isEmpty()) {
                                        // Without a kept copy the download must not start, as it
                                        // would replace the only one. The step ends here, so that
                                        // the count still reaches 0.
                                        step(error);
                                        return;
                                    }
                                    self->download(name, document, step);
                                });
                        } else {
                            self->download(name, document, step);
                        }
                    }
                } else if (here && !isOpenHere(path)) {
                    // Not on the server (never sent, or taken off elsewhere): this computer's goes up.
                    e.remove(QStringLiteral("rev"));
                    e.remove(QStringLiteral("files"));
                    self->setEntry(name, e);
                    ++*pending;
                    self->upload(path, step);
                }

                // What this sends isn't counted as a step, so the fetch may end before those
                // requests do.
                self->syncVersionStates(name, conflicts.value(name));
                // Read after the sync, which may have dropped versions. One marked as removed is
                // still in the list until the server confirms it, and so isn't fetched back here.
                const QJsonObject known = self->entry(name).value(QStringLiteral("versions")).toObject();
                const QJsonObject serverVersions = conflicts.value(name);
                for (auto v = serverVersions.constBegin(); v != serverVersions.constEnd(); ++v) {
                    if (known.contains(v.key()))
                        continue;
                    ++*pending;
                    self->downloadVersion(name, v.value().toObject(), step);
                }
            }
            step(Message());
        },
        query);
}

void CloudDrive::syncVersionStates(const QString &name, const QJsonObject &serverDocuments)
{
    QJsonObject e = entry(name);
    QJsonObject versions = e.value(QStringLiteral("versions")).toObject();
    bool changed = false;
    for (const QString &identifier : versions.keys()) {
        QJsonObject version = versions.value(identifier).toObject();
        const QJsonObject document = serverDocuments.value(identifier).toObject();
        // This test must come before the one for a missing document: a version not sent yet is
        // missing on the server too, and would otherwise be taken for one removed elsewhere and
        // lose its files.
        if (!version.value(QStringLiteral("sent")).toBool()) {
            sendConflictDocument(name, identifier, {});
            continue;
        }
        // A change made here and not confirmed yet is sent again instead of being judged by the
        // server's older document.
        if (version.value(QStringLiteral("removed")).toBool()
            || version.value(QStringLiteral("unpushed")).toBool()) {
            pushVersionState(name, identifier);
            continue;
        }
        if (document.isEmpty()) {
            // Resolved and removed on another computer.
            QDir(stateFolder() + QStringLiteral("/versions/") + versionFolderName(identifier))
                .removeRecursively();
            versions.remove(identifier);
            changed = true;
        } else if (document.value(QStringLiteral("resolved")).toBool()
            && !version.value(QStringLiteral("resolved")).toBool()) {
            version.insert(QStringLiteral("resolved"), true);
            versions.insert(identifier, version);
            changed = true;
        }
    }
    if (changed) {
        e.insert(QStringLiteral("versions"), versions);
        setEntry(name, e);
    }
}

void CloudDrive::download(const QString &name, const QJsonObject &document, const Completion &completion)
{
    const QString staging = stateFolder() + QStringLiteral("/incoming/") + name;
    QDir(staging).removeRecursively();
    QDir().mkpath(QFileInfo(staging).absolutePath());
    const QString path = pathOf(name);
    // Starting from a copy of the present package means that fetchAttachments has to ask only for
    // files that differ. The package itself isn't touched until all of them have arrived.
    if (QFileInfo(path).isDir() ? !DatabasesManager::copyItem(path, staging) : !QDir().mkpath(staging)) {
        ended(completion, DatabaseMessages::make(DatabaseMessages::CannotCopy, name).withDetail(staging));
        return;
    }
    const QJsonObject attachments = document.value(QStringLiteral("_attachments")).toObject();
    for (auto it = attachments.constBegin(); it != attachments.constEnd(); ++it) {
        // One refused name ends the whole download. This runs before the first request, and the
        // names are joined to the staging path without a further test later.
        if (!isSafeFileNameInPackage(it.key())) {
            QDir(staging).removeRecursively();
            ended(completion, DatabaseMessages::make(DatabaseMessages::ForeignContent, name, it.key()));
            return;
        }
    }
    // What the server's package no longer holds goes from the copy.
    const QHash<QString, QString> files = filesOfPackage(staging);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (!attachments.contains(it.key()))
            QFile::remove(it.value());
    m_downloads.insert(name, 0.0f);
    tellChanged();
    QPointer<CloudDrive> self(this);
    const QString revision = document.value(QStringLiteral("_rev")).toString();
    const QJsonObject meta {
        {QStringLiteral("savingComputer"), document.value(QStringLiteral("savingComputer"))},
        {QStringLiteral("savedAt"), document.value(QStringLiteral("savedAt"))}};
    fetchAttachments(document.value(QStringLiteral("_id")).toString(), attachments, staging, name,
        [self, name, staging, path, revision, attachments, meta, completion](const Message &error) {
            if (!self)
                return;
            self->m_downloads.remove(name);
            // The package may have been opened while the files were coming. The download is then
            // dropped without an error, and since the revision isn't noted, the next fetch finds
            // the same difference and tries again.
            if (!error.isEmpty() || isOpenHere(path)) {
                QDir(staging).removeRecursively();
                self->tellChanged();
                self->ended(completion, error);
                return;
            }
            const QString old = self->stateFolder() + QStringLiteral("/replaced-") + name;
            QDir(old).removeRecursively();
            const bool hadOne = QFileInfo(path).isDir();
            // The present package is set aside instead of deleted, so that it can be put back if
            // the new one can't take its place. It is removed only once the new one is there.
            if ((hadOne && !DatabasesManager::moveItem(path, old))
                || !DatabasesManager::moveItem(staging, path)) {
                if (hadOne && !QFileInfo(path).exists())
                    DatabasesManager::moveItem(old, path);
                self->ended(
                    completion, DatabaseMessages::make(DatabaseMessages::CannotMove, name).withDetail(path));
                return;
            }
            QDir(old).removeRecursively();
            QJsonObject e = self->entry(name);
            QJsonObject digests;
            for (auto it = attachments.constBegin(); it != attachments.constEnd(); ++it)
                digests.insert(it.key(), it.value().toObject().value(QStringLiteral("digest")).toString());
            // Revision and digests are noted together, after the swap. From now on the package
            // counts as unchanged until a file in it differs from these digests.
            e.insert(QStringLiteral("rev"), revision);
            e.insert(QStringLiteral("files"), digests);
            e.insert(QStringLiteral("savingComputer"), meta.value(QStringLiteral("savingComputer")));
            e.insert(QStringLiteral("savedAt"), meta.value(QStringLiteral("savedAt")));
            e.remove(QStringLiteral("localKept"));
            self->setEntry(name, e);
            self->tellChanged();
            self->ended(completion, Message());
        });
}

void CloudDrive::downloadVersion(
    const QString &name, const QJsonObject &document, const Completion &completion)
{
    const QString identifier = document.value(QStringLiteral("_id")).toString();
    const QString folder = stateFolder() + QStringLiteral("/versions/") + versionFolderName(identifier);
    const QString target = folder + QLatin1Char('/') + name;
    // What an earlier, broken-off try left behind is cleared, so the folder holds just the files
    // of this document.
    QDir(folder).removeRecursively();
    QDir().mkpath(target);
    const QJsonObject attachments = document.value(QStringLiteral("_attachments")).toObject();
    for (auto it = attachments.constBegin(); it != attachments.constEnd(); ++it) {
        if (!isSafeFileNameInPackage(it.key())) {
            QDir(folder).removeRecursively();
            ended(completion, DatabaseMessages::make(DatabaseMessages::ForeignContent, name, it.key()));
            return;
        }
    }
    QPointer<CloudDrive> self(this);
    // The empty base name means that no progress is shown for versions; the count of downloads
    // covers packages only.
    fetchAttachments(identifier, attachments, target, QString(),
        [self, name, identifier, folder, document, completion](const Message &error) {
            if (!self)
                return;
            if (!error.isEmpty()) {
                QDir(folder).removeRecursively();
                self->ended(completion, error);
                return;
            }
            QJsonObject e = self->entry(name);
            QJsonObject versions = e.value(QStringLiteral("versions")).toObject();
            // The version enters the state only when all its files are there, so one that failed
            // is still unknown at the next fetch and is tried again. It is marked as sent because
            // it came from the server.
            versions.insert(identifier,
                QJsonObject {{QStringLiteral("savingComputer"),
                                 document.value(QStringLiteral("savingComputer")).toString()},
                    {QStringLiteral("savedAt"), document.value(QStringLiteral("savedAt")).toString()},
                    {QStringLiteral("resolved"), document.value(QStringLiteral("resolved")).toBool()},
                    {QStringLiteral("rev"), document.value(QStringLiteral("_rev")).toString()},
                    {QStringLiteral("sent"), true}});
            e.insert(QStringLiteral("versions"), versions);
            self->setEntry(name, e);
            self->ended(completion, Message());
        });
}

void CloudDrive::fetchAttachments(const QString &documentId, const QJsonObject &attachments,
    const QString &target, const QString &base, const Completion &completion)
{
    // Only the files that differ from what the copy holds are asked for.
    QStringList wanted;
    qint64 total = 0;
    for (auto it = attachments.constBegin(); it != attachments.constEnd(); ++it) {
        const QString file = target + QLatin1Char('/') + it.key();
        // The digest is compared, not the size or date, so a file with the same content is kept no
        // matter when it was written.
        if (QFileInfo(file).isFile()
            && digestOfFile(file) == it.value().toObject().value(QStringLiteral("digest")).toString())
            continue;
        wanted.append(it.key());
        total += it.value().toObject().value(QStringLiteral("length")).toInteger();
    }
    if (wanted.isEmpty()) {
        // Called directly, before this method returns; callers must have set up what their
        // completion uses by then.
        completion(Message());
        return;
    }
    auto remaining = std::make_shared<int>(int(wanted.size()));
    auto received = std::make_shared<qint64>(0);
    // The first failure is kept. The replies after it are no longer written to disk but are still
    // counted, so the completion runs once, after the last of them.
    auto failed = std::make_shared<Message>();
    QPointer<CloudDrive> self(this);
    for (const QString &name : wanted) {
        const QJsonObject attachment = attachments.value(name).toObject();
        const qint64 length = attachment.value(QStringLiteral("length")).toInteger();
        client()->requestData(
            "GET", attachmentPath(m_databaseName, documentId, name), {}, {}, QString(),
            [self, name, target, base, attachment, length, total, remaining, received, failed, completion](
                const CouchClient::Reply &reply) {
                if (!self)
                    return;
                if (failed->isEmpty()) {
                    const QString file = target + QLatin1Char('/') + name;
                    QDir().mkpath(QFileInfo(file).absolutePath());
                    QSaveFile out(file);
                    if (!reply.ok()) {
                        *failed = serverError(name, reply);
                    } else if (!out.open(QIODevice::WriteOnly) || out.write(reply.data) != reply.data.size()
                        || !out.commit()) {
                        *failed = DatabaseMessages::make(DatabaseMessages::CannotCopy, name).withDetail(file);
                    } else if (digestOfFile(file) != attachment.value(QStringLiteral("digest")).toString()) {
                        *failed = DatabaseMessages::make(DatabaseMessages::Damaged).withDetail(file);
                    }
                    *received += length;
                    if (!base.isEmpty() && total > 0 && self->m_downloads.contains(base)) {
                        // Progress moves in whole files by the lengths the document states: with
                        // files of 100 and 300 bytes, the first to arrive, if it is the small one,
                        // gives 25 percent.
                        self->m_downloads.insert(base, float(100.0 * double(*received) / double(total)));
                        emit self->changed();
                    }
                }
                if (--*remaining == 0)
                    completion(*failed);
            },
            length + 1024 * 1024);
    }
}

// MARK: versions

CloudDrive::Version CloudDrive::currentVersion(const QString &path) const
{
    const QJsonObject e = entry(QFileInfo(path).fileName());
    Version version;
    version.path = cleanPath(path);
    // A package never sent has no such entry; it can only have been saved here, so this computer's
    // name stands in, and below the folder's own date for a missing time.
    version.savingComputer = e.value(QStringLiteral("savingComputer")).toString(m_computerName);
    version.savedAt = QDateTime::fromString(e.value(QStringLiteral("savedAt")).toString(), Qt::ISODateWithMs);
    if (!version.savedAt.isValid())
        version.savedAt = QFileInfo(path).lastModified();
    version.resolved = true;
    return version;
}

QList<CloudDrive::Version> CloudDrive::conflictVersions(const QString &path) const
{
    QList<Version> list;
    const QString name = QFileInfo(path).fileName();
    const QJsonObject versions = entry(name).value(QStringLiteral("versions")).toObject();
    for (auto it = versions.constBegin(); it != versions.constEnd(); ++it) {
        const QJsonObject v = it.value().toObject();
        // A removed version stays in the state until the server confirms it, but is no longer
        // shown.
        if (v.value(QStringLiteral("removed")).toBool())
            continue;
        Version version;
        version.identifier = it.key();
        version.path = stateFolder() + QStringLiteral("/versions/") + versionFolderName(it.key())
            + QLatin1Char('/') + name;
        version.savingComputer = v.value(QStringLiteral("savingComputer")).toString();
        version.savedAt =
            QDateTime::fromString(v.value(QStringLiteral("savedAt")).toString(), Qt::ISODateWithMs);
        version.resolved = v.value(QStringLiteral("resolved")).toBool();
        // A version whose files aren't on disk can't be opened and is left out.
        if (QFileInfo(version.path).isDir())
            list.append(version);
    }
    // Oldest first.
    std::sort(
        list.begin(), list.end(), [](const Version &a, const Version &b) { return a.savedAt < b.savedAt; });
    return list;
}

void CloudDrive::setResolved(const QString &path, const QString &identifier)
{
    const QString name = QFileInfo(path).fileName();
    QJsonObject e = entry(name);
    QJsonObject versions = e.value(QStringLiteral("versions")).toObject();
    if (!versions.contains(identifier))
        return;
    QJsonObject version = versions.value(identifier).toObject();
    // Resolving goes one way only and happens once; a second call sends nothing.
    if (version.value(QStringLiteral("resolved")).toBool())
        return;
    version.insert(QStringLiteral("resolved"), true);
    // The mark is saved before the server is asked and taken off when the change has arrived. If
    // that fails or the drive is offline, syncVersionStates sees it at the next fetch and tries
    // again.
    version.insert(QStringLiteral("unpushed"), true);
    versions.insert(identifier, version);
    e.insert(QStringLiteral("versions"), versions);
    setEntry(name, e);
    pushVersionState(name, identifier);
}

bool CloudDrive::removeVersion(const QString &path, const QString &identifier, Message *error)
{
    const QString name = QFileInfo(path).fileName();
    QJsonObject e = entry(name);
    QJsonObject versions = e.value(QStringLiteral("versions")).toObject();
    // A version that isn't known counts as removed already, so calling this twice does no harm.
    if (!versions.contains(identifier))
        return true;
    const QString folder = stateFolder() + QStringLiteral("/versions/") + versionFolderName(identifier);
    // If the files can't be deleted, the state stays as it was and the version remains in the
    // list. A folder that is already gone doesn't count as a failure.
    if (QFileInfo(folder).exists() && !QDir(folder).removeRecursively()) {
        if (error)
            *error = DatabaseMessages::make(DatabaseMessages::CannotDelete, name).withDetail(folder);
        return false;
    }
    QJsonObject version = versions.value(identifier).toObject();
    // The entry itself stays as a note that the server's document still has to go. Without it the
    // next fetch would take that document for a new version and bring it back.
    version.insert(QStringLiteral("removed"), true);
    versions.insert(identifier, version);
    e.insert(QStringLiteral("versions"), versions);
    setEntry(name, e);
    pushVersionState(name, identifier);
    return true;
}

void CloudDrive::pushVersionState(const QString &name, const QString &identifier, int attempts)
{
    if (!isAvailable())
        return; // at the next fetch
    const QJsonObject known = entry(name).value(QStringLiteral("versions")).toObject();
    if (!known.contains(identifier))
        return;
    const QJsonObject version = known.value(identifier).toObject();
    if (!version.value(QStringLiteral("sent")).toBool()
        && version.value(QStringLiteral("removed")).toBool()) {
        // Never reached the server: nothing to take off it.
        forgetVersion(name, identifier);
        return;
    }
    const QString documentPath = databasePath() + QLatin1Char('/') + CouchClient::segment(identifier);
    QPointer<CloudDrive> self(this);
    // A resolve and a removal of one version may cross: a refused revision is read again, and the
    // state asked for then is what goes.
    auto retry = [self, name, identifier, attempts](const CouchClient::Reply &reply) {
        // Each retry starts with a fresh read of the document, and after the fifth count no
        // further one follows. The marks in the state stay, so the next fetch takes the matter up
        // again.
        if (self && reply.status == 409 && attempts < 5)
            self->pushVersionState(name, identifier, attempts + 1);
    };
    client()->get(
        documentPath, [self, name, identifier, documentPath, retry](const CouchClient::Reply &found) {
            if (!self)
                return;
            // The state is read anew when the reply is in: a version resolved and then removed in
            // the meantime is deleted at once instead of being marked first.
            const QJsonObject version =
                self->entry(name).value(QStringLiteral("versions")).toObject().value(identifier).toObject();
            if (version.isEmpty())
                return;
            const bool removing = version.value(QStringLiteral("removed")).toBool();
            // A document that isn't there needs no removal, so the version can be forgotten.
            if (found.status == 404) {
                if (removing)
                    self->forgetVersion(name, identifier);
                return;
            }
            if (!found.ok())
                return; // tried again at the next fetch
            QJsonObject document = found.object();
            if (removing) {
                QUrlQuery query;
                // CouchDB deletes only the revision it is given, here the one just read. If the
                // document changed since, the answer is 409 and leads to a retry.
                query.addQueryItem(QStringLiteral("rev"), document.value(QStringLiteral("_rev")).toString());
                self->client()->remove(
                    documentPath,
                    [self, name, identifier, retry](const CouchClient::Reply &reply) {
                        if (self && (reply.ok() || reply.status == 404))
                            self->forgetVersion(name, identifier);
                        else
                            retry(reply);
                    },
                    query);
                return;
            }
            // The document goes back as it was read, with its _rev, which the server requires, and
            // its attachment stubs, which keep the version's files on the server.
            document.insert(QStringLiteral("resolved"), true);
            self->client()->put(documentPath, QJsonDocument(document),
                [self, name, identifier, retry](const CouchClient::Reply &reply) {
                    if (!self)
                        return;
                    if (!reply.ok()) {
                        retry(reply);
                        return;
                    }
                    QJsonObject e = self->entry(name);
                    QJsonObject versions = e.value(QStringLiteral("versions")).toObject();
                    if (!versions.contains(identifier))
                        return;
                    QJsonObject version = versions.value(identifier).toObject();
                    // Only this mark is taken off, in an entry read afresh, so a removal asked for
                    // while the request was running keeps its own mark.
                    version.remove(QStringLiteral("unpushed"));
                    versions.insert(identifier, version);
                    e.insert(QStringLiteral("versions"), versions);
                    self->setEntry(name, e);
                });
        });
}

void CloudDrive::forgetVersion(const QString &name, const QString &identifier)
{
    QJsonObject e = entry(name);
    QJsonObject versions = e.value(QStringLiteral("versions")).toObject();
    versions.remove(identifier);
    e.insert(QStringLiteral("versions"), versions);
    setEntry(name, e);
}

void CloudDrive::removeServerDocument(const QString &name)
{
    if (!isAvailable())
        return;
    const QString documentPath =
        databasePath() + QLatin1Char('/') + CouchClient::segment(QLatin1String(packagePrefix) + name);
    QPointer<CloudDrive> self(this);
    // The revision is asked of the server and not taken from the state, because the callers have
    // already dropped it there.
    client()->get(documentPath, [self, name, documentPath](const CouchClient::Reply &found) {
        if (!self || !found.ok())
            return;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("rev"), found.object().value(QStringLiteral("_rev")).toString());
        self->client()->remove(
            documentPath,
            [name](const CouchClient::Reply &reply) {
                if (!reply.ok())
                    qCWarning(lcPackages).noquote()
                        << "The drive's copy stays on the server:" << name << reply.reason;
            },
            query);
    });
}

void CloudDrive::packageWasRenamed(const QString &oldPath, const QString &newPath)
{
    const QString oldName = QFileInfo(oldPath).fileName();
    const QString newName = QFileInfo(newPath).fileName();
    QJsonObject e = entry(oldName);
    m_state.remove(oldName);
    // The server names documents after the package, so the new name has no revision yet and every
    // file must be sent in full. The document of the old name is removed separately.
    e.remove(QStringLiteral("rev"));
    e.remove(QStringLiteral("files"));
    setEntry(newName, e);
    removeServerDocument(oldName);
    if (isAvailable())
        upload(newPath);
}

void CloudDrive::packageWasRemoved(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    m_state.remove(name);
    saveState();
    removeServerDocument(name);
}

void CloudDrive::packageWasReplaced(const QString &path)
{
    tellChanged();
    // The entry is left as it is, so the upload carries the known revision and sends only the
    // files whose digests have changed.
    if (isAvailable())
        upload(path);
}
