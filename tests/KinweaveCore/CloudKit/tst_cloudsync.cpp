// The synchronisation engine against a real document server on this computer: two computers of
// one account (two coordinators, two packages), then the accounts that may not do everything.

#include "tests/support/CloudSignIn.h"
#include "tests/support/CouchTestServer.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandlerDelegate.h"
#include "KinweaveCore/CloudKit/CloudKitRecordCoder.h"
#include "KinweaveCore/CloudKit/ConflictResolutionController.h"
#include "KinweaveCore/CloudKit/CouchClient.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/ServiceAddress.h"

#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>

namespace {
using Handler = CloudKitCoordinatorDatabaseHandler;

using Computer = CloudTestComputer;

Handler *handlerOf(CoreDataPackageController *package)
{
    return package->cloudKitCoordinatorDatabaseHandler();
}

Person *personNamed(CoreDataPackageController *package, const QString &firstName)
{
    for (Person *person : package->managedObjectContext()->allPersonsInContext()) {
        if (person->firstName() == firstName)
            return person;
    }
    return nullptr;
}

// The objects that travel: all but each computer's own change log.
int objectCount(const ManagedObjectContext *context)
{
    int count = 0;
    for (const EntityDescription *entity : context->model().concreteEntities())
        if (!entity->name().startsWith(QLatin1String("ChangeLog")))
            count += int(context->objectsOfEntity(entity->name()).size());
    return count;
}

// Counts the syncs a handler ended, so a test waits for the one its step started.
struct SyncCounter : CloudKitCoordinatorDatabaseHandlerDelegate
{
    int ended = 0;
    void cloudKitCoordinatorDatabaseHandlerDidFinishSync(CloudKitCoordinatorDatabaseHandler *) override
    {
        ++ended;
    }
    void cloudKitCoordinatorDatabaseHandlerDidNotFinishSync(
        CloudKitCoordinatorDatabaseHandler *, const Message &) override
    {
        ++ended;
    }
};

SyncCounter &counterOf(Handler *handler)
{
    static QHash<Handler *, SyncCounter *> counters;
    SyncCounter *&counter = counters[handler];
    if (!counter) {
        counter = new SyncCounter;
        handler->addDelegate(counter);
        // A later handler may get the same address.
        QObject::connect(handler, &QObject::destroyed, [handler] { delete counters.take(handler); });
    }
    return *counter;
}

// Waits for the handler to settle in the state. When it is in that state already, a sync ending
// after this call is waited for first (the one the step started); otherwise reaching the state is
// enough, so a sync that ended before this call (started by opening or turning on) still counts.
bool waitForState(Handler *handler, int state, int milliseconds = 20000)
{
    const int before = counterOf(handler).ended;
    const bool alreadyThere = handler->state() == state;
    return QTest::qWaitFor(
               [&] {
                   return (!alreadyThere || counterOf(handler).ended > before)
                       && !handler->isCurrentlySyncing() && handler->state() == state;
               },
               milliseconds)
        && handler->state() == state;
}
} // namespace

class TestCloudSync : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CouchTestServer> m_server;
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".kwvpkg")); }

private slots:
    void init()
    {
        m_server = std::make_unique<CouchTestServer>();
        if (!m_server->isRunning())
            QSKIP(qPrintable(m_server->problem()));
        QVERIFY(m_server->createUser(
            QStringLiteral("alice"), QStringLiteral("alice-pw"), {QStringLiteral("_admin")}));
        QVERIFY(m_server->createUser(QStringLiteral("bob"), QStringLiteral("bob-pw")));
        QVERIFY(m_server->createUser(QStringLiteral("carol"), QStringLiteral("carol-pw")));
    }
    void cleanup() { m_server.reset(); }

    // Turn on at A, download at B, edits both ways, a conflict, and the copy deleted by B.
    void twoComputersOfOneAccount()
    {
        Computer a, b;
        QVERIFY(a.signIn(m_server->url(), QStringLiteral("alice"), QStringLiteral("alice-pw")));
        QVERIFY(b.signIn(m_server->url(), QStringLiteral("alice"), QStringLiteral("alice-pw")));
        CoreDataPackageController *packageA = a.open(path(QStringLiteral("Smith")));
        ManagedObjectContext *contextA = packageA->managedObjectContext();
        Person *ann = contextA->createNewPerson();
        ann->setFirstName(QStringLiteral("Ann"));
        ann->setLastName(QStringLiteral("Smith"));
        Person *tom = contextA->createNewPerson();
        tom->setFirstName(QStringLiteral("Tom"));
        Family *family = contextA->createNewFamily();
        family->setToOne(QStringLiteral("man"), tom);
        QVERIFY(packageA->save());

        Handler *handlerA = handlerOf(packageA);
        QCOMPARE(handlerA->state(), int(Handler::NotSynchronised));
        QVERIFY(handlerA->canEnableCloudKitSync());
        handlerA->enableCloudKitSync();
        QVERIFY(waitForState(handlerA, Handler::Synchronised));
        QVERIFY(handlerA->lastError().isEmpty());
        const QString zone = handlerA->zoneGroup().zonePrefix;
        QVERIFY(!zone.isEmpty());
        const auto info = m_server->call("GET", QStringLiteral("/kinweave-") + zone);
        QCOMPARE(info.first, 200);
        // Every object is a document, and the design document guards the writes.
        QCOMPARE(info.second.object().value(QStringLiteral("doc_count")).toInt(), objectCount(contextA) + 1);

        // B lists the tree and downloads it.
        b.coordinator.refreshZones();
        QTRY_VERIFY_WITH_TIMEOUT(!b.coordinator.zones().isEmpty(), 10000);
        QCOMPARE(b.coordinator.zones().first().zonePrefix, zone);
        QCOMPARE(b.coordinator.zones().first().name, QStringLiteral("Smith"));
        bool downloaded = false;
        Message downloadError;
        b.coordinator.startInitialDownloadOfCloudKitDatabaseWithZonePrefix(
            zone,
            [&](const Message &error) {
                downloadError = error;
                downloaded = true;
            },
            path(QStringLiteral("Smith at B")));
        QTRY_VERIFY_WITH_TIMEOUT(downloaded, 20000);
        QVERIFY2(downloadError.isEmpty(), qPrintable(downloadError.text()));
        QTest::qWait(0); // the download gives its package back
        CoreDataPackageController *packageB = b.open(path(QStringLiteral("Smith at B")));
        QVERIFY(packageB);
        Person *annAtB = personNamed(packageB, QStringLiteral("Ann"));
        QVERIFY(annAtB);
        QCOMPARE(annAtB->uniqueUuid(), ann->uniqueUuid());
        QCOMPARE(annAtB->lastName(), QStringLiteral("Smith"));
        Handler *handlerB = handlerOf(packageB);
        QVERIFY(waitForState(handlerB, Handler::Synchronised));
        QVERIFY(!packageB->managedObjectContext()->hasChanges());

        // A's edit reaches B (through B's wait on the changes feed).
        ann->setLastName(QStringLiteral("Smith-Jones"));
        QVERIFY(packageA->save());
        QTRY_COMPARE_WITH_TIMEOUT(annAtB->lastName(), QStringLiteral("Smith-Jones"), 20000);
        QVERIFY(!packageB->managedObjectContext()->hasChanges());
        // … and B's edit reaches A.
        Person *tomAtB = personNamed(packageB, QStringLiteral("Tom"));
        tomAtB->setLastName(QStringLiteral("Brown"));
        QVERIFY(packageB->save());
        QTRY_COMPARE_WITH_TIMEOUT(tom->lastName(), QStringLiteral("Brown"), 20000);

        // One field edited at both: B's version waits as a conflict with both values and A's author.
        QTRY_VERIFY(!handlerA->isCurrentlySyncing() && !handlerB->isCurrentlySyncing());
        ann->setFirstName(QStringLiteral("Anne"));
        annAtB->setFirstName(QStringLiteral("Annie"));
        QVERIFY(packageA->save());
        QVERIFY(waitForState(handlerA, Handler::Synchronised));
        QVERIFY(packageB->save());
        QTRY_COMPARE_WITH_TIMEOUT(handlerB->waitingConflictCount(), 1, 20000);
        ConflictResolutionControllerConflict *conflict =
            handlerB->conflictResolutionController()->conflicts().first();
        QCOMPARE(conflict->recordIdentifier, ann->uniqueUuid());
        QCOMPARE(conflict->rightSideUserIdentification, QStringLiteral("alice"));
        const auto properties = conflict->conflictPropertiesToPresent();
        QCOMPARE(properties.size(), 1);
        QCOMPARE(properties.first().key, QStringLiteral("firstName"));
        QCOMPARE(properties.first().valueToDisplayAtLeftSide.toString(), QStringLiteral("Annie"));
        QCOMPARE(properties.first().valueToDisplayAtRightSide.toString(), QStringLiteral("Anne"));
        QVERIFY(handlerB->localizedStateToDisplay().contains(QStringLiteral("wait unsynchronised")));
        QCOMPARE(annAtB->firstName(), QStringLiteral("Annie")); // nothing taken while it waits
        QTest::qWait(300);
        QCOMPARE(ann->firstName(), QStringLiteral("Anne")); // nor sent

        // Resolved for the server's value, the record is in step again.
        conflict->setResolution(
            QStringLiteral("firstName"), ConflictResolutionControllerConflict::Property::Right);
        QVERIFY(conflict->canBeResolved());
        conflict->markAsResolvedAndCallCompletionBlock();
        QTRY_COMPARE_WITH_TIMEOUT(annAtB->firstName(), QStringLiteral("Anne"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(handlerB->waitingConflictCount(), 0, 10000);

        // B deletes the server's copy; A finds it gone. (The test server, unlike CouchDB, brings a
        // database back when a write is under way while it is deleted: both computers settle first.)
        const auto idle = [&] {
            return !handlerA->isCurrentlySyncing() && !handlerB->isCurrentlySyncing();
        };
        QTRY_VERIFY(idle());
        QTest::qWait(300);
        QTRY_VERIFY(idle());
        bool removed = false;
        b.coordinator.removeCloudKitDatabaseOnCloudKitWithZonePrefix(zone, [&](const Message &error) {
            QVERIFY(error.isEmpty());
            removed = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(removed, 10000);
        QCOMPARE(m_server->call("GET", QStringLiteral("/kinweave-") + zone).first, 404);
        QVERIFY(b.coordinator.zones().isEmpty());
        handlerA->sync();
        QVERIFY(waitForState(handlerA, Handler::GoneOnServer));
        QVERIFY(!handlerA->canSync());
        // Detaching keeps the data and turns synchronisation off.
        handlerA->detachFromCloudKit();
        QCOMPARE(handlerA->state(), int(Handler::NotSynchronised));
        QVERIFY(!QFile::exists(packageA->url() + QStringLiteral("/CloudSync.state")));
        QCOMPARE(packageA->managedObjectContext()->personCountInContext(), 2);
    }

    // A medium's file goes up as an attachment of its record, comes down to the other computer,
    // goes up again when the record is written anew, and is never placed outside the media folder.
    void mediaFilesTravelAsAttachments()
    {
        Computer a, b;
        QVERIFY(a.signIn(m_server->url(), QStringLiteral("alice"), QStringLiteral("alice-pw")));
        QVERIFY(b.signIn(m_server->url(), QStringLiteral("alice"), QStringLiteral("alice-pw")));
        CoreDataPackageController *packageA = a.open(path(QStringLiteral("Pictures")));
        ManagedObjectContext *contextA = packageA->managedObjectContext();
        Person *ann = contextA->createNewPerson();
        ann->setFirstName(QStringLiteral("Ann"));
        QImage portrait(40, 30, QImage::Format_RGB32);
        portrait.fill(QColor(200, 30, 30));
        const QString source = m_dir.filePath(QStringLiteral("portrait.png"));
        QVERIFY(portrait.save(source));
        MediaPicture *picture = ann->createNewMediaPictureWithPath(source);
        QVERIFY(picture);
        QVERIFY(packageA->save());
        QFile stored(picture->storedFilePath());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray bytes = stored.readAll();
        QVERIFY(!bytes.isEmpty());
        const QString attachment = QStringLiteral("/%1/%2").arg(
            picture->uniqueUuid().toString(QUuid::WithoutBraces), picture->fileIdentifier());

        Handler *handlerA = handlerOf(packageA);
        handlerA->enableCloudKitSync();
        QVERIFY(waitForState(handlerA, Handler::Synchronised));
        const QString database = QStringLiteral("/kinweave-") + handlerA->zoneGroup().zonePrefix;
        QCOMPARE(m_server->rawCall("GET", database + attachment).second, bytes);

        // The other computer downloads the tree with the file.
        bool downloaded = false;
        b.coordinator.startInitialDownloadOfCloudKitDatabaseWithZonePrefix(
            handlerA->zoneGroup().zonePrefix, [&](const Message &) { downloaded = true; },
            path(QStringLiteral("Pictures at B")));
        QTRY_VERIFY_WITH_TIMEOUT(downloaded, 20000);
        QTest::qWait(0);
        CoreDataPackageController *packageB = b.open(path(QStringLiteral("Pictures at B")));
        QVERIFY(packageB);
        auto *pictureAtB = dynamic_cast<MediaPicture *>(
            packageB->managedObjectContext()->objectForUniqueID(picture->uniqueUuid()));
        QVERIFY(pictureAtB);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pictureAtB->storedFilePath()), 20000);
        QFile atB(pictureAtB->storedFilePath());
        QVERIFY(atB.open(QIODevice::ReadOnly));
        QCOMPARE(atB.readAll(), bytes);

        // A new title writes the document anew; its file goes with it again.
        Handler *handlerB = handlerOf(packageB);
        QTRY_VERIFY(!handlerA->isCurrentlySyncing() && !handlerB->isCurrentlySyncing());
        picture->setTitle(QStringLiteral("Ann, 1890"));
        QVERIFY(packageA->save());
        QVERIFY(waitForState(handlerA, Handler::Synchronised));
        QCOMPARE(m_server->rawCall("GET", database + attachment).second, bytes);
        QTRY_COMPARE_WITH_TIMEOUT(pictureAtB->title(), QStringLiteral("Ann, 1890"), 20000);

        // A record that names a file outside the media folder gets nothing from the server there.
        QTRY_VERIFY(!handlerA->isCurrentlySyncing() && !handlerB->isCurrentlySyncing());
        pictureAtB->setFileIdentifier(QStringLiteral("../escaped.png"));
        QVERIFY(packageB->save());
        QVERIFY(waitForState(handlerB, Handler::Synchronised));
        QTRY_COMPARE_WITH_TIMEOUT(picture->fileIdentifier(), QStringLiteral("../escaped.png"), 20000);
        QTRY_VERIFY(!handlerA->isCurrentlySyncing());
        QVERIFY(!QFile::exists(contextA->mediaFolderPath() + QStringLiteral("/../escaped.png")));
        QVERIFY(handlerA->lastError().isEmpty());
    }

    // Replacing the server with this database and then this database with the server leave equal
    // contents; a verify finds nothing to do.
    void repairs()
    {
        Computer a;
        QVERIFY(a.signIn(m_server->url(), QStringLiteral("alice"), QStringLiteral("alice-pw")));
        CoreDataPackageController *package = a.open(path(QStringLiteral("Repairs")));
        ManagedObjectContext *context = package->managedObjectContext();
        for (int i = 0; i < 5; ++i)
            context->createNewPerson()->setFirstName(QStringLiteral("P%1").arg(i));
        QVERIFY(package->save());
        Handler *handler = handlerOf(package);
        handler->enableCloudKitSync();
        QVERIFY(waitForState(handler, Handler::Synchronised));
        const QString db = QStringLiteral("/kinweave-") + handler->zoneGroup().zonePrefix;

        // Someone else's writes on the server while this computer is signed out, then repair 2: the
        // server holds this database again.
        a.coordinator.signOut();
        QCOMPARE(handler->state(), int(Handler::Paused));
        Person *p0 = personNamed(package, QStringLiteral("P0"));
        const QString id = p0->uniqueUuid().toString(QUuid::WithoutBraces);
        auto doc = m_server->call("GET", db + QLatin1Char('/') + id).second.object();
        QJsonObject attributes = doc.value(QStringLiteral("a")).toObject();
        attributes.insert(QStringLiteral("firstName"), QStringLiteral("Changed"));
        doc.insert(QStringLiteral("a"), attributes);
        doc.insert(QStringLiteral("modifiedBy"), QStringLiteral("admin"));
        QCOMPARE(m_server->call("PUT", db + QLatin1Char('/') + id, QJsonDocument(doc).toJson()).first, 201);
        const QString stray = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QCOMPARE(m_server
                     ->call("PUT", db + QLatin1Char('/') + stray,
                         R"({"entity":"Person","a":{"firstName":"Stray"},"modifiedBy":"admin"})")
                     .first,
            201);
        handler->enterRepairMode(Handler::ReplaceServerWithLocal, true);
        const int before = counterOf(handler).ended;
        QVERIFY(a.signIn(m_server->url(), QStringLiteral("alice"), QStringLiteral("alice-pw")));
        QTRY_VERIFY_WITH_TIMEOUT(counterOf(handler).ended > before && !handler->isCurrentlySyncing(), 20000);
        QCOMPARE(handler->state(), int(Handler::Synchronised));
        doc = m_server->call("GET", db + QLatin1Char('/') + id).second.object();
        QCOMPARE(
            doc.value(QStringLiteral("a"))[QStringLiteral("firstName")].toString(), QStringLiteral("P0"));
        QCOMPARE(m_server->call("GET", db + QLatin1Char('/') + stray).first, 404);

        // Local damage, then repair 1: this database holds the server's contents again.
        QTRY_VERIFY(!handler->isCurrentlySyncing());
        QTest::qWait(300); // the server's answers to its own upload come and go
        QTRY_VERIFY(!handler->isCurrentlySyncing());
        p0->setFirstName(QStringLiteral("Local only"));
        context->createNewPerson()->setFirstName(QStringLiteral("Extra"));
        context->processPendingChanges();
        handler->enterRepairMode(Handler::ReplaceLocalWithServer, true);
        QVERIFY(waitForState(handler, Handler::Synchronised));
        QCOMPARE(p0->firstName(), QStringLiteral("P0"));
        QVERIFY(!personNamed(package, QStringLiteral("Extra")));
        QCOMPARE(context->personCountInContext(), 5);
        QVERIFY(!context->hasChanges());

        handler->enterRepairMode(Handler::VerifyIntegrity, true);
        QVERIFY(waitForState(handler, Handler::Synchronised));
        QCOMPARE(context->personCountInContext(), 5);
        QCOMPARE(m_server->call("GET", db).second.object().value(QStringLiteral("doc_count")).toInt(),
            int(m_server->call("GET", db + QStringLiteral("/_all_docs"))
                    .second.object()
                    .value(QStringLiteral("rows"))
                    .toArray()
                    .size()));
    }

    // What was synchronised is kept in the package: each record's revision and the hash of its
    // content, which equals the hash of the server's copy read back. Opened again on a new start,
    // the tree sends nothing and waits on nothing.
    void whatWasSynchronisedSurvivesARestart()
    {
        const QString treePath = path(QStringLiteral("Restart"));
        QString db;
        {
            Computer a;
            QVERIFY(a.signIn(m_server->url(), QStringLiteral("alice"), QStringLiteral("alice-pw")));
            CoreDataPackageController *package = a.open(treePath);
            ManagedObjectContext *context = package->managedObjectContext();
            Person *ann = context->createNewPerson();
            ann->setFirstName(QStringLiteral("Ann \"Nan\" O\\Brien"));
            ann->setLastName(QString::fromUtf8("M\u00fcller \U0001F333\nline two\u2028"));
            Person *tom = context->createNewPerson();
            tom->setFirstName(QStringLiteral("Tom"));
            Family *family = context->createNewFamily();
            family->setToOne(QStringLiteral("man"), tom);
            family->setToOne(QStringLiteral("woman"), ann);
            QVERIFY(package->save());
            handlerOf(package)->enableCloudKitSync();
            QVERIFY(waitForState(handlerOf(package), Handler::Synchronised));
            db = QStringLiteral("/kinweave-") + handlerOf(package)->zoneGroup().zonePrefix;
        }

        // The state file, read as it always was.
        QFile file(treePath + QStringLiteral("/CloudSync.state"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDataStream in(&file);
        quint32 magic = 0;
        qint32 version = 0;
        QString zone, token;
        bool firstUploadDone = false;
        qint64 count = 0;
        in >> magic >> version >> zone >> token >> firstUploadDone >> count;
        QCOMPARE(magic, quint32(0x4b574353));
        QCOMPARE(version, 2);
        QCOMPARE(QStringLiteral("/kinweave-") + zone, db);
        QVERIFY(firstUploadDone && !token.isEmpty());
        QHash<QString, std::pair<QString, quint64>> kept;
        for (qint64 i = 0; i < count; ++i) {
            QUuid id;
            QString rev;
            quint64 hash = 0;
            bool filesSent = false;
            in >> id >> rev >> hash >> filesSent;
            kept.insert(id.toString(QUuid::WithoutBraces), {rev, hash});
        }
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        const auto all = m_server->call("GET", db + QStringLiteral("/_all_docs?include_docs=true"));
        QCOMPARE(all.first, 200);
        int documents = 0;
        QStringList revisions;
        for (const QJsonValue &row : all.second.object().value(QStringLiteral("rows")).toArray()) {
            QJsonObject doc = row[QStringLiteral("doc")].toObject();
            const QString id = doc.value(QStringLiteral("_id")).toString();
            if (id.startsWith(QLatin1String("_design/")))
                continue;
            ++documents;
            QVERIFY2(kept.contains(id), qPrintable(id));
            QCOMPARE(kept.value(id).first, doc.value(QStringLiteral("_rev")).toString());
            for (const QString &key : doc.keys())
                if (key.startsWith(QLatin1Char('_')) || key == QLatin1String("modifiedBy"))
                    doc.remove(key);
            QCOMPARE(kept.value(id).second, CloudKitRecordCoder::contentHash(doc));
            revisions.append(row[QStringLiteral("value")][QStringLiteral("rev")].toString());
        }
        QCOMPARE(documents, int(count));
        QVERIFY(documents >= 3);

        const auto serverRevisions = [&] {
            QStringList revs;
            for (const QJsonValue &row : m_server->call("GET", db + QStringLiteral("/_all_docs"))
                                             .second.object()
                                             .value(QStringLiteral("rows"))
                                             .toArray())
                if (!row[QStringLiteral("id")].toString().startsWith(QLatin1String("_design/")))
                    revs.append(row[QStringLiteral("value")][QStringLiteral("rev")].toString());
            return revs;
        };
        // A start syncs once by itself; whether it sent anything is seen in its states.
        const auto restart = [&](Computer &computer, bool *uploaded) -> CoreDataPackageController * {
            if (!computer.signIn(m_server->url(), QStringLiteral("alice"), QStringLiteral("alice-pw")))
                return nullptr;
            CoreDataPackageController *package = computer.open(treePath);
            if (!package)
                return nullptr;
            Handler *handler = handlerOf(package);
            QObject::connect(handler, &Handler::stateChanged, handler, [handler, uploaded] {
                if (handler->state() == Handler::Uploading)
                    *uploaded = true;
            });
            handler->sync();
            if (!waitForState(handler, Handler::Synchronised))
                return nullptr;
            return package;
        };

        // A new start: the sync finds everything in step and writes nothing. An edit then is
        // kept as a piece after the state's records.
        {
            Computer again;
            bool uploaded = false;
            CoreDataPackageController *package = restart(again, &uploaded);
            QVERIFY(package);
            Handler *handler = handlerOf(package);
            QVERIFY(!uploaded);
            QCOMPARE(handler->waitingConflictCount(), 0);
            QCOMPARE(handler->pendingUploadCount(), 0);
            QCOMPARE(serverRevisions(), revisions);
            personNamed(package, QStringLiteral("Tom"))->setFirstName(QStringLiteral("Thomas"));
            QVERIFY(package->save());
            QVERIFY(waitForState(handler, Handler::Synchronised));
            QCOMPARE(handler->pendingUploadCount(), 0);
            // The changes feed brings the edit back (so the next start has nothing to download).
            QVERIFY(waitForState(handler, Handler::Synchronised));
        }
        revisions = serverRevisions();
        QVERIFY(file.size() > 0);
        file.close();

        // A piece a crash cut off is passed over and cut off the file; what came before it holds.
        QFile state(treePath + QStringLiteral("/CloudSync.state"));
        const qint64 whole = state.size();
        QVERIFY(state.open(QIODevice::Append));
        state.write(QByteArray("KWCJ\x00\x00\x01\x00"
                               "cut off",
            15));
        state.close();
        Computer third;
        bool uploaded = false;
        CoreDataPackageController *package = restart(third, &uploaded);
        QVERIFY(package);
        QVERIFY2(!uploaded, "the edit's revision was not kept");
        QCOMPARE(handlerOf(package)->waitingConflictCount(), 0);
        QCOMPARE(serverRevisions(), revisions);
        QVERIFY(personNamed(package, QStringLiteral("Thomas")));
        QVERIFY(state.open(QIODevice::ReadOnly));
        const QByteArray bytes = state.readAll();
        QVERIFY(bytes.size() >= whole);
        QVERIFY(!bytes.contains("cut off"));
    }

    // Accounts that may not do everything: nothing is sent for one that may not create databases;
    // another account's tree answers state 5; a server that stopped pauses with the reason.
    void refusals()
    {
        const int databasesBefore =
            int(m_server->call("GET", QStringLiteral("/_all_dbs")).second.array().size());
        {
            Computer bob;
            QVERIFY(bob.signIn(m_server->url(), QStringLiteral("bob"), QStringLiteral("bob-pw")));
            QVERIFY(!bob.coordinator.canCreateDatabases());
            CoreDataPackageController *package = bob.open(path(QStringLiteral("Bob's")));
            package->managedObjectContext()->createNewPerson();
            QVERIFY(package->save());
            QTRY_COMPARE(bob.coordinator.client()->requestsUnderWay(), 0);
            QSignalSpy fatal(&bob.coordinator, &CloudKitCoordinator::fatalCloudKitErrorOccurred);
            handlerOf(package)->enableCloudKitSync();
            QCOMPARE(fatal.size(), 1); // told at once, before any request
            QCOMPARE(
                handlerOf(package)->lastError().key(), QStringLiteral("_CloudKit_CannotCreateDatabases"));
            QCOMPARE(handlerOf(package)->state(), int(Handler::NotSynchronised));
            QCOMPARE(bob.coordinator.client()->requestsUnderWay(), 0);
        }
        QCOMPARE(
            int(m_server->call("GET", QStringLiteral("/_all_dbs")).second.array().size()), databasesBefore);

        // Alice's tree, opened by Carol (a copy of the package): another account's.
        Computer alice;
        QVERIFY(alice.signIn(m_server->url(), QStringLiteral("alice"), QStringLiteral("alice-pw")));
        CoreDataPackageController *package = alice.open(path(QStringLiteral("Alice's")));
        package->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Kept"));
        QVERIFY(package->save());
        handlerOf(package)->enableCloudKitSync();
        QVERIFY(waitForState(handlerOf(package), Handler::Synchronised));
        QVERIFY(package->copyToURL(path(QStringLiteral("Carol's copy")), true));
        {
            Computer carol;
            QVERIFY(carol.signIn(m_server->url(), QStringLiteral("carol"), QStringLiteral("carol-pw")));
            CoreDataPackageController *copy = carol.open(path(QStringLiteral("Carol's copy")));
            QVERIFY(copy);
            handlerOf(copy)->sync();
            QVERIFY(waitForState(handlerOf(copy), Handler::OtherAccount));
            QVERIFY(!handlerOf(copy)->canSync());
        }

        // The server stops: a save keeps its data and the state says why.
        m_server.reset();
        personNamed(package, QStringLiteral("Kept"))->setLastName(QStringLiteral("Offline"));
        QVERIFY(package->save());
        QVERIFY(waitForState(handlerOf(package), Handler::Paused));
        QVERIFY(handlerOf(package)->localizedStateToDisplay().contains(QStringLiteral("cannot be reached")));
        QCOMPARE(personNamed(package, QStringLiteral("Kept"))->lastName(), QStringLiteral("Offline"));
        QVERIFY(!package->managedObjectContext()->hasChanges());
    }

    // The password lives in the secret store only: never in the settings nor in a log line.
    void passwordOnlyInTheSecretStore()
    {
        static QStringList logLines;
        logLines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { logLines.append(message); });
        QLoggingCategory::setFilterRules(QStringLiteral("kw.*=true\ncloud*=true"));
        CloudKitCoordinator coordinator; // the one that keeps the account in the settings
        bool done = false;
        coordinator.signIn(
            m_server->url(), QStringLiteral("alice"), QStringLiteral("alice-pw"), [&](const Message &error) {
                QVERIFY(error.isEmpty());
                done = true;
            });
        QTRY_VERIFY_WITH_TIMEOUT(done, 15000);
        // A refused sign-in is logged too.
        done = false;
        coordinator.signIn(
            m_server->url(), QStringLiteral("alice"), QStringLiteral("wrong-pw"), [&](const Message &error) {
                QVERIFY(!error.isEmpty());
                done = true;
            });
        QTRY_VERIFY_WITH_TIMEOUT(done, 15000);
        qInstallMessageHandler(previous);
        UserDefaults::standardUserDefaults()->synchronize();
        QFile settings(UserDefaults::storageFilePath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray stored = settings.readAll();
        QVERIFY(stored.contains("alice"));
        QVERIFY(!stored.contains("alice-pw"));
        QVERIFY(!logLines.join(QLatin1Char('\n')).contains(QStringLiteral("alice-pw")));
        QVERIFY(!logLines.join(QLatin1Char('\n')).contains(QStringLiteral("wrong-pw")));
        const SecretStore::Result secret =
            SecretStore::read(QLatin1String(CloudKitKeys::CloudKitSecretService),
                QStringLiteral("alice@") + ServiceAddress::loggable(m_server->url()));
        QVERIFY(secret.ok());
        QCOMPARE(secret.secret, QStringLiteral("alice-pw"));
        coordinator.signOut();
        QCOMPARE(SecretStore::read(QLatin1String(CloudKitKeys::CloudKitSecretService),
                     QStringLiteral("alice@") + ServiceAddress::loggable(m_server->url()))
                     .status,
            SecretStore::Status::NotFound);
    }
};

KW_TEST_MAIN(TestCloudSync)
#include "tst_cloudsync.moc"
