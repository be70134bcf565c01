#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/ChangeLogEntry.h"
#include "KinweaveCore/Model/Entities/ChangeLogSubEntry.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Store/DatabaseChangesController.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {
// The texts in the order of the sub-entries given, for comparing or for showing in a failure.
QStringList descriptions(const QList<ChangeLogSubEntry *> &subEntries)
{
    QStringList texts;
    for (ChangeLogSubEntry *sub : subEntries)
        texts.append(sub->changeDescription());
    return texts;
}

// A package open in a folder of the test's own.
struct OpenPackage
{
    QTemporaryDir dir;
    CoreDataPackageController *package = nullptr;
    explicit OpenPackage(const QString &name = QStringLiteral("Log.kwvpkg"))
    {
        package = CoreDataPackageController::getOrCreatePackageControllerForURL(dir.filePath(name));
        Message error;
        QVERIFY2(package->open(&error), qPrintable(error.text()));
    }
    // The body runs before the members are destroyed, so the package is released while its folder
    // still exists.
    ~OpenPackage()
    {
        if (package)
            CoreDataPackageController::removePackageController(package);
    }
    // Asked from the controller at each call, because reopen puts another controller in its place.
    ManagedObjectContext *context() const { return package->managedObjectContext(); }
    DatabaseChangesController *log() const { return package->databaseChangesController(); }
    // Releases the controller and gets one for the same path, so what is seen afterwards was read
    // from the file. Objects taken from the context before this belong to the old controller; keep
    // their uniqueID instead.
    void reopen()
    {
        // Copied first, since the controller may be gone after its release.
        const QString path = package->url();
        CoreDataPackageController::removePackageController(package);
        package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        Message error;
        QVERIFY2(package->open(&error), qPrintable(error.text()));
    }
};
} // namespace

// The change log written with each save, read back, purged and deleted.
class TestChangeLog : public QObject
{
    Q_OBJECT

private slots:
    void recordsCreationChangesOfKeysAndPartsAndDeletion()
    {
        OpenPackage db;
        QVERIFY(db.log());
        Person *anna = db.context()->createNewPerson();
        anna->setFirstName(QStringLiteral("Anna"));
        anna->setLastName(QStringLiteral("Smith"));
        // Logged before a save that failed, then saved: logged once.
        db.log()->recordChangesOfUnsavedObjects();
        QVERIFY(db.package->save());
        // The types a new database starts with are no records: only the person is logged.
        QCOMPARE(db.log()->allChangeLogEntries().size(), 1);
        // A new record is logged as one "Created"; the names set before its first save get no
        // lines of their own.
        QCOMPARE(descriptions(db.log()->fetchAllChangeLogSubEntriesForObject(anna)), QStringList {"Created"});

        anna->setFirstName(QStringLiteral("Anne"));
        anna->setFirstName(QStringLiteral("Annie")); // the saved value is the old one, not "Anne"
        anna->setLastName(QStringLiteral("Smith")); // unchanged: nothing to log
        // The event is a part of the person, so adding it is logged under the person and shows as
        // "Added" there.
        anna->createNewPersonEvent()->setDate(QStringLiteral("1900"));
        QVERIFY(db.package->save());
        QStringList texts = descriptions(db.log()->fetchAllChangeLogSubEntriesForObject(anna));
        // Two renames between saves give one line, from the saved value "Anna" to the final
        // "Annie".
        QVERIFY2(
            texts.contains(QStringLiteral("First name: \"Anna\" → \"Annie\"")), qPrintable(texts.join('|')));
        QVERIFY2(!texts.join('|').contains(QStringLiteral("Last name")), qPrintable(texts.join('|')));
        QVERIFY2(texts.join('|').contains(QStringLiteral("Added")), qPrintable(texts.join('|')));
        // The entry keeps the name and class of its object as values of its own, so it can still
        // tell them when the object is gone.
        ChangeLogEntry *entry = db.log()->changeLogEntryForObject(anna);
        QCOMPARE(entry->objectName(), anna->valueForKey("objectDescription").toString());
        QCOMPARE(entry->objectClassName(), QStringLiteral("Person"));
        QVERIFY(entry->valueForKey("isObjectStillPresent").toBool());

        // The log is no edit of the user's: undo takes back the rename, not the log.
        db.context()->undoManager()->undo();
        QCOMPARE(db.log()->allChangeLogEntries().size(), 1);

        // Read before the removal, as the person cannot be asked after the reopen.
        const QString id = anna->uniqueID();
        db.context()->removePerson(anna);
        QVERIFY(db.package->save());
        db.reopen();
        const QList<ChangeLogEntry *> entries = db.log()->allChangeLogEntries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first()->objectUniqueID(), id);
        // The entry outlives its person and says so: the flag that was true above is false now,
        // and "Deleted" is among its changes.
        QVERIFY(!entries.first()->valueForKey("isObjectStillPresent").toBool());
        QVERIFY(descriptions(entries.first()->subEntries()).contains(QStringLiteral("Deleted")));
    }

    void aLargeSaveNamesEveryEntryAfterItsRecord()
    {
        // Enough records for their names to be made in several pieces: each entry still gets the
        // name and identifier of its own record, its white space simplified.
        OpenPackage db;
        QList<Person *> persons;
        const QString spaced[] = {QStringLiteral("Anna\tMaria"), QStringLiteral("Anna  Maria"),
            QStringLiteral("Anna\u00a0Maria"), QStringLiteral("Anna\nMaria")};
        db.context()->beginBulkChanges();
        for (int i = 0; i < 5000; ++i) {
            Person *p = db.context()->createNewPerson();
            p->setFirstName(i % 500 < 4 ? spaced[i % 500] : QStringLiteral("Given%1").arg(i));
            p->setLastName(QStringLiteral("Family%1").arg(i % 97));
            persons.append(p);
        }
        db.context()->endBulkChanges();
        QVERIFY(db.package->save());
        for (Person *p : std::as_const(persons)) {
            ChangeLogEntry *entry = db.log()->changeLogEntryForObject(p);
            QVERIFY(entry);
            QCOMPARE(entry->objectUniqueID(), p->uniqueID());
            QCOMPARE(entry->objectName(), p->fullName().simplified());
        }
        QCOMPARE(db.log()->changeLogEntryForObject(persons[1])->objectName(),
            QStringLiteral("Anna Maria Family1"));
        // A later save of the same session extends the entries the first save made.
        persons[4321]->setFirstName(QStringLiteral("Renamed"));
        QVERIFY(db.package->save());
        QCOMPARE(db.log()->allChangeLogEntries().size(), 5000);
        QCOMPARE(descriptions(db.log()->fetchAllChangeLogSubEntriesForObject(persons[4321])).size(), 2);
    }

    void recordsOfOneIdentifierShareTheirEntryInAFirstSave()
    {
        // Into a log of no entries, as into one of many: the second record's changes join the
        // entry of the first.
        for (const bool logged : {false, true}) {
            OpenPackage db;
            if (logged) {
                db.context()->createNewPerson();
                QVERIFY(db.package->save());
            }
            Person *first = db.context()->createNewPerson();
            db.context()->createNewPerson();
            Person *twin = db.context()->createNewPerson();
            twin->setUniqueUuid(first->uniqueUuid());
            QVERIFY(db.package->save());
            QCOMPARE(db.log()->allChangeLogEntries().size(), logged ? 3 : 2);
            QCOMPARE(descriptions(db.log()->fetchAllChangeLogSubEntriesForObject(first)),
                (QStringList {"Created", "Created"}));
        }
    }

    void whoeverListensHearsOfTheLogsNewRecords()
    {
        // Heard while the save makes them: each new entry and change is in the notice. Made while
        // no one listened: whoever listens before the notice goes hears that anything changed.
        for (const bool listening : {true, false}) {
            OpenPackage db;
            Person *anna = db.context()->createNewPerson();
            anna->setFirstName(QStringLiteral("Anna"));
            ObjectsChange heard;
            const auto listen = [&] {
                return QObject::connect(db.context(), &ManagedObjectContext::objectsDidChange,
                    [&heard](const ObjectsChange &change) { heard = change; });
            };
            QMetaObject::Connection connection;
            if (listening)
                connection = listen();
            QVERIFY(db.package->save());
            if (!listening)
                connection = listen();
            db.context()->processPendingChanges();
            QObject::disconnect(connection);
            ChangeLogEntry *entry = db.log()->changeLogEntryForObject(anna);
            QVERIFY(entry);
            const QList<ChangeLogSubEntry *> subEntries = entry->subEntries();
            QCOMPARE(subEntries.size(), 1);
            QCOMPARE(subEntries.first()->entry(), entry);
            if (listening) {
                QVERIFY(!heard.invalidatedAll);
                QVERIFY(heard.inserted.contains(entry));
                QVERIFY(heard.inserted.contains(subEntries.first()));
            } else {
                QVERIFY(heard.invalidatedAll);
            }
        }
    }

    void purgesByDateAndDeletedObjectsAndDeletesRecords()
    {
        OpenPackage db;
        Person *kept = db.context()->createNewPerson();
        kept->setFirstName(QStringLiteral("Kept"));
        Person *gone = db.context()->createNewPerson();
        gone->setFirstName(QStringLiteral("Gone"));
        QVERIFY(db.package->save());
        db.context()->removePerson(gone);
        QVERIFY(db.package->save());
        QCOMPARE(db.log()->allChangeLogEntries().size(), 2);

        // Nothing is older than an hour.
        QVERIFY(db.log()->purgeAllChangesBeforeDate(QDateTime::currentDateTimeUtc().addSecs(-3600)));
        QCOMPARE(db.log()->allChangeLogEntries().size(), 2);
        QVERIFY(db.log()->purgeAllChangeLogEntriesOfAlreadyDeletedObjects());
        QCOMPARE(db.log()->allChangeLogEntries().size(), 1);
        // The purge of deleted objects took the entry of "Gone" and left that of the person still
        // present.
        QVERIFY(db.log()->changeLogEntryForObject(kept));

        kept->setFirstName(QStringLiteral("Still kept"));
        QVERIFY(db.package->save());
        QList<ChangeLogSubEntry *> subs = db.log()->fetchAllChangeLogSubEntriesForObject(kept);
        // Two sub-entries: "Created" from the first save and the rename from this one.
        QCOMPARE(subs.size(), 2);
        QVERIFY(db.log()->deleteChangeLogSubEntry(subs.first()));
        QCOMPARE(db.log()->fetchAllChangeLogSubEntriesForObject(kept).size(), 1);
        // A null date sets no limit, so everything in the log goes.
        QVERIFY(db.log()->purgeAllChangesBeforeDate(QDateTime()));
        QVERIFY(db.log()->allChangeLogEntries().isEmpty());
        // No save is called after the purge; the log still empty after a reopen shows that the
        // purge wrote the file itself.
        db.reopen();
        QVERIFY(db.log()->allChangeLogEntries().isEmpty());
    }

    // An open leaves the log's rows in the file until something asks for them; whatever asks
    // first (a save with edits, the log's views, a package moved meanwhile) gets the whole log.
    void theLogIsReadWhenFirstAskedFor()
    {
        OpenPackage db;
        Person *anna = db.context()->createNewPerson();
        anna->setFirstName(QStringLiteral("Anna"));
        Person *ben = db.context()->createNewPerson();
        ben->setFirstName(QStringLiteral("Ben"));
        QVERIFY(db.package->save());
        anna->setFirstName(QStringLiteral("Anne"));
        QVERIFY(db.package->save());
        const QString annaID = anna->uniqueID();
        const QString benID = ben->uniqueID();
        db.reopen();
        QVERIFY(db.context()->hasObjectsToLoad());
        QStringList texts;

        // The first saves with an edit find the entry already there instead of making another,
        // reading only that entry; the rest of the log joins it when asked for.
        auto *benAgain =
            static_cast<Person *>(db.context()->objectForUniqueID(benID, QStringLiteral("Person")));
        QVERIFY(benAgain);
        QVERIFY(db.context()->hasObjectsToLoad());
        benAgain->setFirstName(QStringLiteral("Benjamin"));
        QVERIFY(db.package->save());
        benAgain->setFirstName(QStringLiteral("Benny"));
        QVERIFY(db.package->save());
        QVERIFY(db.context()->hasObjectsToLoad());
        QCOMPARE(db.log()->allChangeLogEntries().size(), 2);
        QVERIFY(!db.context()->hasObjectsToLoad());
        texts = descriptions(db.log()->fetchAllChangeLogSubEntriesForObject(benAgain));
        QCOMPARE(texts.size(), 3);
        QVERIFY2(
            texts.contains(QStringLiteral("Created")) && texts.join('|').contains(QStringLiteral("Benny")),
            qPrintable(texts.join('|')));

        // Reopened (the saved checksums must match the rows), then moved before anything asked for
        // more than the entry a save extends.
        db.reopen();
        QVERIFY(db.context()->hasObjectsToLoad());
        static_cast<Person *>(db.context()->objectForUniqueID(benID, QStringLiteral("Person")))
            ->setFirstName(QStringLiteral("Ben"));
        QVERIFY(db.package->save());
        QVERIFY(db.context()->hasObjectsToLoad());
        const QString moved = QFileInfo(db.package->url()).absolutePath() + QStringLiteral("/Moved.kwvpkg");
        Message error;
        QVERIFY2(db.package->moveToURLAndSave(moved, true, &error), qPrintable(error.text()));
        const QList<ChangeLogEntry *> entries = db.log()->allChangeLogEntries();
        QCOMPARE(entries.size(), 2);
        QStringList ids;
        for (ChangeLogEntry *entry : entries)
            ids.append(entry->objectUniqueID());
        ids.sort();
        QStringList expected {annaID, benID};
        expected.sort();
        QCOMPARE(ids, expected);
        ManagedObject *annaNow = db.context()->objectForUniqueID(annaID, QStringLiteral("Person"));
        texts = descriptions(db.log()->fetchAllChangeLogSubEntriesForObject(annaNow));
        QCOMPARE(texts.size(), 2);
        QVERIFY2(
            texts.contains(QStringLiteral("Created")) && texts.join('|').contains(QStringLiteral("Anne")),
            qPrintable(texts.join('|')));
        // A log entry is found by its identifier before the log was read, too.
        const QString entryID = entries.first()->uniqueID();
        db.reopen();
        ManagedObject *found = db.context()->objectForUniqueID(QUuid::fromString(entryID));
        QVERIFY(found);
        QCOMPARE(found->entityName(), QStringLiteral("ChangeLogEntry"));
    }

    void aFailedPurgeIsToldAndChangesNothing()
    {
        OpenPackage db;
        db.context()->createNewPerson()->setFirstName(QStringLiteral("Anna"));
        QVERIFY(db.package->save());
        // Kept to show below that this very object survives the failed purge. The value is null if
        // there is no entry.
        ChangeLogEntry *entry = db.log()->allChangeLogEntries().value(0);
        QVERIFY(entry);
        // The write under the purge fails.
        db.log()->setSaver([](Message *error) {
            *error = Message(QStringLiteral("CoreDatabase"), QStringLiteral("_Database_Error_CannotSave"));
            return false;
        });
        Message error;
        QVERIFY(!db.log()->purgeAllChangesBeforeDate(QDateTime(), &error));
        QVERIFY(!error.text().isEmpty());
        // The purge marks are taken back: the entry is alive, still listed and still has its
        // sub-entry, so memory and file agree.
        QVERIFY(!entry->isDeleted());
        QCOMPARE(db.log()->allChangeLogEntries().size(), 1);
        QCOMPARE(entry->subEntries().size(), 1);
        QVERIFY(!db.log()->deleteChangeLogEntry(entry, &error));
        QVERIFY(!entry->isDeleted());
    }

    void aReadOnlyDatabaseRefusesPurging()
    {
        OpenPackage db;
        db.context()->createNewPerson();
        QVERIFY(db.package->save());
        // Set after the save, so that there is an entry which the refused purge could have taken.
        db.package->setReadOnlyMode(true);
        Message error;
        QVERIFY(!db.log()->purgeAllChangesBeforeDate(QDateTime(), &error));
        QVERIFY(!error.text().isEmpty());
        QCOMPARE(db.log()->allChangeLogEntries().size(), 1);
    }
};

KW_TEST_MAIN(TestChangeLog)
#include "tst_changelog.moc"
