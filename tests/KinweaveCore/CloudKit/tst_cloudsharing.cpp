// Sharing a synchronised tree between accounts of one document server on this computer: the owner
// invites one relative who may write and one who may only read, both accept by the link, an outsider
// reads nothing; then removal and the end of sharing take the tree away again.

#include "tests/support/CloudSignIn.h"
#include "tests/support/CouchTestServer.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/CloudKit/CloudKitManageShareController.h"
#include "KinweaveCore/CloudKit/CouchClient.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include <QJsonArray>

namespace {
using Handler = CloudKitCoordinatorDatabaseHandler;
using Share = CloudKitManageShareController;

// One relative's or owner's computer. It puts the callback steps of taking part in a share behind
// calls that wait, so a test reads from top to bottom. The using line keeps the base class's
// signIn visible; without it the overload declared here would hide the one with a password that it
// calls.
struct Computer : CloudTestComputer
{
    using CloudTestComputer::signIn;
    // Relies on the convention of this test's accounts: the password is the user name followed by
    // "-pw", so "boris" signs in with "boris-pw". An account created with another password needs
    // the base overload.
    bool signIn(const QUrl &server, const QString &user)
    {
        return signIn(server, user, user + QStringLiteral("-pw"));
    }
    // Accepts by the link and downloads the tree into path.
    CoreDataPackageController *accept(const QUrl &link, const QString &path)
    {
        // A non-empty placeholder, so that "not answered yet" differs from the empty message that
        // means success. The wait below ends once the callback has replaced it.
        Message accepted(QStringLiteral("x"), QStringLiteral("pending"));
        coordinator.acceptCKShareWithCKShareMetadatas(
            {Share::shareMetadataFromURL(link)}, [&](const Message &error) { accepted = error; });
        // Two ways to fail share one exit: no answer within ten seconds, or an answer that carries
        // an error. Callers get a null package for both.
        if (!QTest::qWaitFor([&] { return accepted.key() != QLatin1String("pending"); }, 10000)
            || !accepted.isEmpty())
            return nullptr;
        // The zone is read from the link itself, as it would be on a relative's computer, and not
        // handed over from the owner's side.
        const QString zone = Share::shareMetadataFromURL(link).value(QStringLiteral("zone")).toString();
        // Set only by an answer without error. A download that fails therefore looks like one that
        // never ends: the wait runs its full 20 seconds and the result is null.
        bool downloaded = false;
        coordinator.startInitialDownloadOfCloudKitDatabaseWithZonePrefix(
            zone, [&](const Message &error) { downloaded = error.isEmpty(); }, path);
        if (!QTest::qWaitFor([&] { return downloaded; }, 20000))
            return nullptr;
        QTest::qWait(50); // the download gives its package back after answering
        return open(path);
    }
};

// Waits until the handler is idle and in the given state. It returns at once if both hold already,
// so after asking for a new sync it could take the previous result for the new one; use syncs()
// there.
bool settles(Handler *handler, int state)
{
    return QTest::qWaitFor(
        [&] { return !handler->isCurrentlySyncing() && handler->state() == state; }, 20000);
}

// Syncs once and waits for the end of that sync.
bool syncs(Handler *handler, int state)
{
    handler->sync();
    // Gives the requested sync time to get under way. Without this pause a handler still in the
    // wanted state from its last sync could satisfy settles() before the new one began.
    QTest::qWait(50);
    return settles(handler, state);
}

// Turns an operation that answers through a completion into a call that waits and returns its
// error, empty on success. A separate flag marks the answer, because an empty message is a valid
// one. Running out of time gives a non-empty message, so a caller that checks isEmpty() fails
// instead of passing.
Message waitFor(const std::function<void(Share::Completion)> &operation)
{
    bool done = false;
    Message result;
    operation([&](const Message &error) {
        result = error;
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 15000);
    return done ? result : Message(QStringLiteral("test"), QStringLiteral("timed out"));
}

// Looks an account up by phone number or by e-mail and waits for the answer. After a timeout the
// pair is still as default-constructed, which is why callers check the error key or the user name
// too and not just that the error is empty.
std::pair<Message, CloudKitShareParticipant> lookUp(Share *share, bool byPhone, const QString &address)
{
    bool done = false;
    std::pair<Message, CloudKitShareParticipant> result;
    auto completion = [&](const Message &error, const CloudKitShareParticipant &participant) {
        result = {error, participant};
        done = true;
    };
    if (byPhone)
        share->lookupParticipantForPhoneNumber(address, completion);
    else
        share->lookupParticipantForEmail(address, completion);
    (void)QTest::qWaitFor([&] { return done; }, 15000);
    return result;
}

// Returns the first match, or null when nobody has that first name. The tests keep first names
// distinct within a tree, so the order of the persons does not matter.
Person *personNamed(CoreDataPackageController *package, const QString &firstName)
{
    for (Person *person : package->managedObjectContext()->allPersonsInContext()) {
        if (person->firstName() == firstName)
            return person;
    }
    return nullptr;
}

// Returns a copy taken at the time of the call, or a default participant if the name is not there.
// To see a later acceptance, call it again; the retrying comparison in the sharing test does so
// because it evaluates the whole expression on each try.
CloudKitShareParticipant participantNamed(Share *share, const QString &userName)
{
    for (const CloudKitShareParticipant &participant : share->allParticipants()) {
        if (participant.userName == userName)
            return participant;
    }
    return {};
}
} // namespace

class TestCloudSharing : public QObject
{
    Q_OBJECT

private:
    // Made anew by init() for the tests that need a server, so accounts and databases do not carry
    // over from one to the next. The directory, by contrast, lives as long as the test object, so
    // package names must differ between tests.
    std::unique_ptr<CouchTestServer> m_server;
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".kwvpkg")); }

    // An account with the contact fields its user document gives.
    bool addUser(const QString &name, const QString &field = {}, const QString &value = {})
    {
        if (!m_server->createUser(name, name + QStringLiteral("-pw")))
            return false;
        if (field.isEmpty())
            return true;
        const QString docPath = QStringLiteral("/_users/org.couchdb.user:") + name;
        // The stored document is read and sent back whole with one field added. It carries the
        // current _rev, without which CouchDB answers 409, and the roles and password data that a
        // document built from scratch would lose.
        QJsonObject document = m_server->call("GET", docPath).second.object();
        document.insert(field, value);
        return m_server->call("PUT", docPath, QJsonDocument(document).toJson()).first == 201;
    }
    // Asks the server on each call, so the role and invitation checks see what is stored there now
    // and not what a client remembers.
    QJsonObject userDocument(const QString &name)
    {
        return m_server->call("GET", QStringLiteral("/_users/org.couchdb.user:") + name).second.object();
    }

private slots:
    void init()
    {
        // The link test only parses addresses, so it runs even where no document server can be
        // started. The server pointer stays null for it, which cleanup() accepts.
        if (QTest::currentTestFunction() == QByteArrayView("shareLinks"))
            return;
        m_server = std::make_unique<CouchTestServer>();
        if (!m_server->isRunning())
            QSKIP(qPrintable(m_server->problem()));
        // Olga is the tree's owner and a server administrator, which CouchDB requires for creating
        // databases and for changing other users' documents. The other three are ordinary
        // accounts; Boris and Clara have one contact field each for the lookups, and Dan has none
        // and is never invited.
        QVERIFY(m_server->createUser(
            QStringLiteral("olga"), QStringLiteral("olga-pw"), {QStringLiteral("_admin")}));
        QVERIFY(
            addUser(QStringLiteral("boris"), QStringLiteral("email"), QStringLiteral("boris@example.org")));
        QVERIFY(
            addUser(QStringLiteral("clara"), QStringLiteral("phone"), QStringLiteral("+41 79 555 01 02")));
        QVERIFY(addUser(QStringLiteral("dan")));
    }
    void cleanup() { m_server.reset(); }

    // One long story in which each stage builds on the server state left by the one before:
    // enable, invite, accept, edit, refuse, remove, end. A step moved or dropped changes what
    // later checks find, for example the participant counts.
    void ownerSharesWithAWriterAndAReader()
    {
        Computer owner;
        QVERIFY(owner.signIn(m_server->url(), QStringLiteral("olga")));
        CoreDataPackageController *tree = owner.open(path(QStringLiteral("Family")));
        tree->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Anna"));
        QVERIFY(tree->save());
        Handler *ownerHandler = tree->cloudKitCoordinatorDatabaseHandler();
        ownerHandler->enableCloudKitSync();
        QVERIFY(settles(ownerHandler, Handler::Synchronised));
        const QString zone = ownerHandler->zoneGroup().zonePrefix;
        // CouchDB allows no capital letters in database names, hence the lower case. The prefix
        // itself is used unchanged for zone lookups and for the role name.
        const QString database = QStringLiteral("/kinweave-") + zone.toLower();

        Share share(tree->url(), &owner.coordinator);
        share.start();
        // start() only begins asking the server, so the state is Busy right after it. The real
        // state comes with the answer and is waited for in the next line.
        QCOMPARE(share.state(), int(Share::Busy));
        QTRY_COMPARE_WITH_TIMEOUT(share.state(), int(Share::CanEnable), 10000);
        QVERIFY(!share.canManageShareParticipants());
        QVERIFY(waitFor([&](Share::Completion done) {
            share.enableSharingWithCompletionHandler(done);
        }).isEmpty());
        // Sharing is on but the owner is still alone; the state becomes Participants once somebody
        // has been added.
        QCOMPARE(share.state(), int(Share::NoParticipants));
        QVERIFY(share.canManageShareParticipants() && share.canDisableSharing());

        // Lookups: unknown addresses name the server; found accounts come with their address.
        const auto unknown = lookUp(&share, false, QStringLiteral("nobody@example.org"));
        QCOMPARE(unknown.first.key(), QStringLiteral("_CloudKitManageShareController_NoAccount"));
        QCOMPARE(unknown.first.text(), QStringLiteral("No account with this address on 127.0.0.1"));
        // The leading blank is deliberate: an address pasted with a space must still find the
        // account.
        auto [error, boris] = lookUp(&share, false, QStringLiteral(" boris@example.org"));
        QVERIFY2(error.isEmpty(), qPrintable(error.text()));
        QCOMPARE(boris.userName, QStringLiteral("boris"));
        // The permission has to be set before the participant is added, since adding is what
        // writes the rights to the server. The role checks further down show the difference
        // between the two relatives.
        boris.permission = CloudKitShareParticipant::PermissionReadWrite;
        QVERIFY(waitFor([&](Share::Completion done) { share.addParticipant(boris, done); }).isEmpty());
        auto [phoneError, clara] = lookUp(&share, true, QStringLiteral("+41 79 555 01 02"));
        QVERIFY2(phoneError.isEmpty(), qPrintable(phoneError.text()));
        QCOMPARE(clara.userName, QStringLiteral("clara"));
        clara.permission = CloudKitShareParticipant::PermissionReadOnly;
        QVERIFY(waitFor([&](Share::Completion done) { share.addParticipant(clara, done); }).isEmpty());
        QCOMPARE(share.state(), int(Share::Participants));
        // Olga, Boris and Clara: the owner counts as a participant and comes first.
        QCOMPARE(share.allParticipants().size(), 3);
        QVERIFY(share.allParticipants().first().isOwner);
        QCOMPARE(participantNamed(&share, QStringLiteral("boris")).acceptanceStatus,
            int(CloudKitShareParticipant::StatusPending));
        QCOMPARE(share.localizedParticipantAcceptanceStatusForParticipant(
                     participantNamed(&share, QStringLiteral("clara"))),
            QStringLiteral("Invited"));
        // On the server: both are members, only Boris holds the writer role.
        const QJsonObject security =
            m_server->call("GET", database + QStringLiteral("/_security")).second.object();
        // JSON arrays compare in order, so this also fixes the order of the names: the owner, then
        // the relatives as they were added.
        QCOMPARE(security[QStringLiteral("members")][QStringLiteral("names")].toArray(),
            (QJsonArray {QStringLiteral("olga"), QStringLiteral("boris"), QStringLiteral("clara")}));
        // A CouchDB member list does not tell readers from writers. The right to write is
        // therefore a role on the user's own document, named after the zone so that it holds for
        // this one tree.
        const QString writer = CloudKitCoordinator::writerRoleForZonePrefix(zone);
        QVERIFY(userDocument(QStringLiteral("boris"))[QStringLiteral("roles")].toArray().contains(writer));
        QVERIFY(!userDocument(QStringLiteral("clara"))[QStringLiteral("roles")].toArray().contains(writer));

        // Both accept by the link and download the tree.
        const QUrl link = share.representatitiveShareURL();
        QCOMPARE(link.scheme(), QStringLiteral("kinweave"));
        Computer b, c;
        QVERIFY(b.signIn(m_server->url(), QStringLiteral("boris")));
        QVERIFY(c.signIn(m_server->url(), QStringLiteral("clara")));
        CoreDataPackageController *bTree = b.accept(link, path(QStringLiteral("Boris")));
        QVERIFY(bTree);
        CoreDataPackageController *cTree = c.accept(link, path(QStringLiteral("Clara")));
        QVERIFY(cTree);
        QVERIFY(personNamed(bTree, QStringLiteral("Anna")) && personNamed(cTree, QStringLiteral("Anna")));
        // Accepting uses the invitation up: it is gone from the user document afterwards.
        QVERIFY(userDocument(QStringLiteral("boris"))[QStringLiteral("kinweave_invitations")]
                    .toArray()
                    .isEmpty());
        QVERIFY(b.coordinator.zoneWithPrefix(zone));
        QCOMPARE(b.coordinator.zoneWithPrefix(zone)->owner, QStringLiteral("olga"));
        Handler *bHandler = bTree->cloudKitCoordinatorDatabaseHandler();
        Handler *cHandler = cTree->cloudKitCoordinatorDatabaseHandler();
        QVERIFY(bHandler->zoneGroup().zonesAreInSharedDatabase && !bHandler->zoneGroup().zonesAreReadOnly);
        QVERIFY(cHandler->zoneGroup().zonesAreInSharedDatabase && cHandler->zoneGroup().zonesAreReadOnly);
        // The acceptances happened on other computers, so the share is started again to fetch them
        // from the server.
        share.start();
        QTRY_COMPARE_WITH_TIMEOUT(participantNamed(&share, QStringLiteral("boris")).acceptanceStatus,
            int(CloudKitShareParticipant::StatusAccepted), 10000);

        // Boris's change reaches the owner; Clara's save is refused by the server.
        personNamed(bTree, QStringLiteral("Anna"))->setLastName(QStringLiteral("Berg"));
        QVERIFY(bTree->save());
        // The order matters: Boris's sync must have sent the change before the owner's sync can
        // fetch it.
        QVERIFY(syncs(bHandler, Handler::Synchronised));
        QVERIFY(syncs(ownerHandler, Handler::Synchronised));
        QCOMPARE(personNamed(tree, QStringLiteral("Anna"))->lastName(), QStringLiteral("Berg"));
        // Clara first takes over "Berg", so her edit starts from the server's current revision.
        // What the server then refuses is her right to write, not an outdated record.
        QVERIFY(syncs(cHandler, Handler::Synchronised));
        personNamed(cTree, QStringLiteral("Anna"))->setLastName(QStringLiteral("Clarke"));
        QVERIFY(cTree->save());
        // syncs() would not fit here, as this sync is meant to end in an error; the test waits for
        // the error key instead.
        cHandler->sync();
        QTRY_COMPARE_WITH_TIMEOUT(
            cHandler->lastError().key(), QStringLiteral("_CloudKit_WritesRefused"), 15000);
        QVERIFY(cHandler->zoneGroup().zonesAreReadOnly);
        QCOMPARE(
            personNamed(cTree, QStringLiteral("Anna"))->lastName(), QStringLiteral("Clarke")); // kept here
        QVERIFY(syncs(ownerHandler, Handler::Synchronised));
        QCOMPARE(personNamed(tree, QStringLiteral("Anna"))->lastName(), QStringLiteral("Berg"));

        // An outsider reads nothing and has nothing to accept.
        Computer d;
        QVERIFY(d.signIn(m_server->url(), QStringLiteral("dan")));
        // Zero means no reply yet; a real HTTP status is never zero.
        int outsider = 0;
        d.coordinator.client()->get(
            database, [&](const CouchClient::Reply &reply) { outsider = reply.status; });
        QTRY_VERIFY(outsider != 0);
        QVERIFY2(outsider == 401 || outsider == 403, qPrintable(QString::number(outsider)));
        Message refused;
        d.coordinator.acceptCKShareWithCKShareMetadatas(
            {Share::shareMetadataFromURL(link)}, [&](const Message &e) { refused = e; });
        // The link is valid and is the one Boris and Clara used. Holding it is not enough: the
        // account must have been invited as well.
        QTRY_COMPARE(refused.key(), QStringLiteral("_CloudKit_NoInvitationForAccount"));
        QVERIFY(d.coordinator.zones().isEmpty());

        // Boris removed: member, role and tree go; his next sync finds the tree another's.
        QVERIFY(waitFor([&](Share::Completion done) {
            share.removeParticipant(participantNamed(&share, QStringLiteral("boris")), done);
        }).isEmpty());
        QCOMPARE(share.allParticipants().size(), 2);
        QVERIFY(!userDocument(QStringLiteral("boris"))[QStringLiteral("roles")].toArray().contains(writer));
        QVERIFY(userDocument(QStringLiteral("boris"))[QStringLiteral("kinweave_trees")].toArray().isEmpty());
        QVERIFY(syncs(bHandler, Handler::OtherAccount));

        // Sharing off: Clara loses the tree, the owner keeps it alone.
        QVERIFY(waitFor([&](Share::Completion done) {
            share.disableSharingWithCompletionHandler(done);
        }).isEmpty());
        // Back to the state from before sharing was enabled, so it could be turned on again.
        QCOMPARE(share.state(), int(Share::CanEnable));
        QCOMPARE(m_server->call("GET", database + QStringLiteral("/_security"))
                     .second[QStringLiteral("members")][QStringLiteral("names")]
                     .toArray(),
            QJsonArray {QStringLiteral("olga")});
        QVERIFY(syncs(cHandler, Handler::OtherAccount));
        QVERIFY(syncs(ownerHandler, Handler::Synchronised));
    }

    // The limits: the tree's design document holds them from the start; the uses are read from the
    // server; past 90 % of one, opening the shared tree warns.
    void limitsAndTheWarning()
    {
        Computer owner;
        QVERIFY(owner.signIn(m_server->url(), QStringLiteral("olga")));
        CoreDataPackageController *tree = owner.open(path(QStringLiteral("Limits")));
        for (const char *name : {"Ada", "Ben", "Cid"})
            tree->managedObjectContext()->createNewPerson()->setFirstName(QLatin1String(name));
        QVERIFY(tree->save());
        Handler *handler = tree->cloudKitCoordinatorDatabaseHandler();
        handler->enableCloudKitSync();
        QVERIFY(settles(handler, Handler::Synchronised));
        const QString design = QStringLiteral("/kinweave-") + handler->zoneGroup().zonePrefix.toLower()
            + QStringLiteral("/_design/kinweave");
        QJsonObject document = m_server->call("GET", design).second.object();
        QCOMPARE(document.value(QStringLiteral("limits")).toObject(), Handler::defaultSharingLimits());

        // Asks for the uses and waits. The largest use starts at -1 as a mark for "not answered",
        // since a real share of a limit is zero or more. After a timeout the -1 and the empty list
        // come back, and the checks on them fail.
        auto evaluate = [&] {
            QList<QVariantMap> usages;
            double largest = -1;
            QString message, suggestion;
            handler->evalulateSharingLimitsWithCompletionHandler(
                [&](bool, const QList<QVariantMap> &u, double l, const QString &m, const QString &s) {
                    usages = u;
                    largest = l;
                    message = m;
                    suggestion = s;
                });
            (void)QTest::qWaitFor([&] { return largest >= 0; }, 10000);
            return std::tuple {usages, largest, message, suggestion};
        };
        auto [usages, largest, message, suggestion] = evaluate();
        QCOMPARE(usages.size(), 3);
        // The second of the three entries is the count of records, the one whose limit the test
        // changes below.
        const int records = usages.at(1).value(QStringLiteral("used")).toInt();
        QVERIFY2(records >= 3, qPrintable(QString::number(records))); // the persons and what comes with them
        QVERIFY(largest < 0.9 && suggestion.isEmpty());

        // The owner lowers the record limit below what the tree holds, with sharing on.
        document.insert(
            QStringLiteral("limits"), QJsonObject {{QStringLiteral("records"), records + 0.05 * records}});
        document.insert(QStringLiteral("sharing"), true);
        QCOMPARE(m_server->call("PUT", design, QJsonDocument(document).toJson()).first, 201);
        std::tie(usages, largest, message, suggestion) = evaluate();
        QVERIFY(largest > 0.9 && largest < 1);
        QVERIFY(!suggestion.isEmpty());
        QCOMPARE(message, L("CoreCloudKit", "_CloudKit_SharingLimits_Near"));
        // Two flags, so that an answer of "no warning" can be told from no answer at all.
        bool warn = false, answered = false;
        handler->shouldDisplaySharingWarningWhenOpeningFamilyTreeWithCompletionHandler([&](bool w) {
            warn = w;
            answered = true;
        });
        QTRY_VERIFY(answered);
        QVERIFY(warn);

        // At the limit the tree is too large to share: the share sheet's state 3.
        document = m_server->call("GET", design).second.object();
        // With at least three records against a limit of one, the use is 3 or more. Sharing is
        // turned off as well, so the sheet is asked about a tree that is not shared yet.
        document.insert(QStringLiteral("limits"), QJsonObject {{QStringLiteral("records"), 1}});
        document.insert(QStringLiteral("sharing"), false);
        QCOMPARE(m_server->call("PUT", design, QJsonDocument(document).toJson()).first, 201);
        Share share(tree->url(), &owner.coordinator);
        share.start();
        QTRY_COMPARE_WITH_TIMEOUT(share.state(), int(Share::TooLargeToShare), 10000);
    }

    // Only links of ours naming a server the program may use, and a zone of the generated kind.
    void shareLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("accepted");
        const QString zone = QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427");
        QTest::newRow("ours")
            << Share::shareURL(QUrl(QStringLiteral("https://couch.example.org:6984")), zone).toString()
            << true;
        // Plain http is accepted for this computer itself, where nothing crosses a network; the
        // next row has the same scheme with a remote host and is refused.
        QTest::newRow("loopback http")
            << Share::shareURL(QUrl(QStringLiteral("http://127.0.0.1:5984")), zone).toString() << true;
        QTest::newRow("remote http")
            << Share::shareURL(QUrl(QStringLiteral("http://couch.example.org")), zone).toString() << false;
        QTest::newRow("user in server")
            << QStringLiteral("kinweave://share?server=https%3A%2F%2Fa%3Ab%40couch.example.org&zone=") + zone
            << false;
        // The zone becomes part of a database path, so one that could lead to another database,
        // here the users', has to be turned down.
        QTest::newRow("zone with a path")
            << Share::shareURL(QUrl(QStringLiteral("https://couch.example.org")), QStringLiteral("../_users"))
                   .toString()
            << false;
        // The server uses https and the zone is of the generated kind, which leaves the scheme as
        // the reason to refuse.
        QTest::newRow("other scheme")
            << QStringLiteral("https://share?server=https://couch.example.org&zone=") + zone << false;
    }
    void shareLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, accepted);
        const QVariantMap metadata = Share::shareMetadataFromURL(QUrl(link));
        // A refused link gives an empty map and no error message, so emptiness is the whole
        // verdict. For accepted links the zone must also come back unchanged.
        QCOMPARE(!metadata.isEmpty(), accepted);
        if (accepted)
            QCOMPARE(metadata.value(QStringLiteral("zone")).toString(),
                QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"));
    }
};

KW_TEST_MAIN(TestCloudSharing)
#include "tst_cloudsharing.moc"
