#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/SavedChart.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Store/SQLiteStore.h"
#include "KinweaveCore/Support/Message.h"
#include "KinweaveCore/Support/Parallel.h"

#include <QProcess>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <sys/types.h>

namespace {
struct Package
{
    explicit Package(const QString &path)
        : controller(CoreDataPackageController::getOrCreatePackageControllerForURL(path))
    {
    }
    ~Package() { CoreDataPackageController::removePackageController(controller); }
    CoreDataPackageController *controller;
    ManagedObjectContext *context() const { return controller->managedObjectContext(); }
};

QString packagePath(const QString &name)
{
    return TestEnvironment::current()->path() + QLatin1Char('/') + name + QStringLiteral(".kwvpkg");
}

int runChildSave(const QString &path, const QString &newName);

// Every object of the context as one line: entity, identity, attributes and links by identity
// (to-many links sorted unless ordered), sorted, so two loads can be compared whole.
QStringList describeGraph(ManagedObjectContext *context)
{
    QStringList lines;
    for (const EntityDescription *entity : context->model().concreteEntities()) {
        for (ManagedObject *object : context->objectsOfEntity(entity->name())) {
            if (object->entity() != entity)
                continue;
            QString line;
            QDebug out(&line);
            out.nospace() << entity->name() << ' ' << object->uniqueID();
            for (const AttributeDescription &a : entity->attributes())
                out << ' ' << a.name << '=' << object->attributeValue(a.index);
            for (const RelationshipDescription &r : entity->relationships()) {
                QStringList targets;
                if (r.toMany) {
                    for (ManagedObject *target : object->toMany(r.index))
                        targets.append(target->uniqueID());
                    if (!r.ordered)
                        targets.sort();
                } else if (ManagedObject *target = object->toOne(r.index)) {
                    targets.append(target->uniqueID());
                }
                out << ' ' << r.name << "->" << targets.join(QLatin1Char(','));
            }
            lines.append(line);
        }
    }
    lines.sort();
    return lines;
}

// SQLite's own fault injection: while set, every write of the store fails as on a full disk.
std::atomic<bool> g_diskFull {false};
sqlite3_syscall_ptr g_realWrite = nullptr;
sqlite3_syscall_ptr g_realPwrite = nullptr;
sqlite3_syscall_ptr g_realPwrite64 = nullptr;

ssize_t fullWrite(int fd, const void *data, size_t size)
{
    if (g_diskFull) {
        errno = ENOSPC;
        return -1;
    }
    return reinterpret_cast<ssize_t (*)(int, const void *, size_t)>(g_realWrite)(fd, data, size);
}
template<sqlite3_syscall_ptr *real>
ssize_t fullPwrite(int fd, const void *data, size_t size, off_t offset)
{
    if (g_diskFull) {
        errno = ENOSPC;
        return -1;
    }
    return reinterpret_cast<ssize_t (*)(int, const void *, size_t, off_t)>(*real)(fd, data, size, offset);
}
} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void everyAttributeTypeSurvivesAReopen()
    {
        const QString path = packagePath(QStringLiteral("RoundTrip"));
        const QDateTime when = QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58, 123), Qt::UTC);
        QString personId, uuid;
        {
            Package package(path);
            QVERIFY(package.controller->open());
            ManagedObjectContext *context = package.context();
            ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
            Person *p = context->createNewPerson();
            p->setFirstName(QStringLiteral("Zoë 😀")); // string with non-Latin text
            p->setGender(1); // integer 32
            p->setKekule(8589934592LL); // integer 64
            p->setIsBookmarked(true); // boolean
            p->setCreationDate(when); // date
            p->setKnownBadFamilySearchMatchIDs(QByteArray("\0\1\2", 3)); // data
            Place *place = context->createNewPlace();
            place->createCoordinate()->setLatitude(-33.8675); // double
            PersonEvent *e = p->createNewPersonEvent();
            e->setAssignedPlace(place);
            e->setConclusionType(
                context->findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Birth")));
            e->setDate(QStringLiteral("ABT 1850"));
            Family *f = context->createNewFamily();
            f->setWoman(p);
            // An ordered relationship keeps its order.
            Book *book = context->insertNew<Book>(QStringLiteral("Book"));
            for (const char *name : {"c", "a", "b"}) {
                auto *chapter = context->insertNew<BookChapter>(QStringLiteral("BookChapter"));
                chapter->setName(QString::fromLatin1(name));
                book->insertIntoMany(QStringLiteral("orderedChildren"), chapter, 0);
            }
            package.controller->setMetadataValue(QStringLiteral("db-1"),
                QLatin1String(PackageKeys::coreDataPackageController_MetadataDatabaseIDKey));
            QSignalSpy saved(package.controller, &CoreDataPackageController::didSave);
            Message error;
            QVERIFY2(package.controller->save(&error), qPrintable(error.logLine()));
            QCOMPARE(saved.count(), 1);
            QVERIFY(!context->hasChanges());
            personId = p->objectIDString();
            uuid = p->uniqueID();
        }
        const QVariantMap metadata = CoreDataPackageController::metadataForPackageAtURL(path);
        QCOMPARE(
            metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataPersonCount)).toInt(),
            1);
        QCOMPARE(metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataDatabaseIDKey))
                     .toString(),
            QStringLiteral("db-1"));

        Package package(path);
        Message error;
        QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
        ManagedObjectContext *context = package.context();
        auto *p = static_cast<Person *>(context->objectForID(personId));
        QVERIFY(p);
        QCOMPARE(p->uniqueID(), uuid);
        QCOMPARE(p->firstName(), QStringLiteral("Zoë 😀"));
        QCOMPARE(p->gender(), 1);
        QCOMPARE(p->kekule(), 8589934592LL);
        QVERIFY(p->isBookmarked());
        QVERIFY(!p->isPrivate());
        QCOMPARE(p->creationDate(), when);
        QCOMPARE(p->knownBadFamilySearchMatchIDs(), QByteArray("\0\1\2", 3));
        QCOMPARE(p->events().size(), 1);
        QCOMPARE(p->birthDate(), QStringLiteral("ABT 1850"));
        QCOMPARE(p->cached_birthDate(), QStringLiteral("ABT 1850"));
        QCOMPARE(p->events().first()->assignedPlace()->coordinate()->latitude(), -33.8675);
        QCOMPARE(p->familiesAsWoman().size(), 1);
        QCOMPARE(context->personCountInContext(), 1);
        auto *book = static_cast<Book *>(context->anyObjectOfEntity(QStringLiteral("Book")));
        QStringList names;
        for (ManagedObject *o : book->toMany(QStringLiteral("orderedChildren")))
            names.append(static_cast<BookChapter *>(o)->name());
        QCOMPARE(names, QStringList({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
        QCOMPARE(package.controller->metadataValueForKey(
                     QLatin1String(PackageKeys::coreDataPackageController_MetadataDatabaseIDKey)),
            QVariant(QStringLiteral("db-1")));
    }

    void savesWriteChangesAndDeletions()
    {
        const QString path = packagePath(QStringLiteral("Changes"));
        QString keptId, deletedId;
        {
            Package package(path);
            QVERIFY(package.controller->open());
            Person *kept = package.context()->createNewPerson();
            Person *deleted = package.context()->createNewPerson();
            QVERIFY(package.controller->save());
            kept->setLastName(QStringLiteral("Changed"));
            package.context()->deleteObject(deleted);
            keptId = kept->objectIDString();
            deletedId = deleted->objectIDString();
            QVERIFY(package.controller->save());
        }
        Package package(path);
        QVERIFY(package.controller->open());
        QCOMPARE(package.context()->personCountInContext(), 1);
        QCOMPARE(static_cast<Person *>(package.context()->objectForID(keptId))->lastName(),
            QStringLiteral("Changed"));
        QVERIFY(!package.context()->objectForID(deletedId));
    }

    void badPackagesAreRefusedAndLeftUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a plain file") << "file";
        QTest::newRow("a folder with other files") << "folder";
        QTest::newRow("a store that is not SQLite") << "garbage";
        QTest::newRow("an SQLite file of another program") << "foreign";
        QTest::newRow("a store of a newer version") << "newer";
    }
    void badPackagesAreRefusedAndLeftUntouched()
    {
        QFETCH(QString, kind);
        const QString path = packagePath(QStringLiteral("Bad-") + kind);
        const QString store = path + QStringLiteral("/Database.sqlite");
        if (kind == QLatin1String("file")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("hello");
        } else {
            QDir().mkpath(path);
            if (kind == QLatin1String("folder")) {
                QFile f(path + QStringLiteral("/notes.txt"));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("mine");
            } else if (kind == QLatin1String("garbage")) {
                QFile f(store);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(QByteArray(4096, 'x'));
            } else {
                sqlite3 *db = nullptr;
                QCOMPARE(sqlite3_open(store.toUtf8().constData(), &db), SQLITE_OK);
                sqlite3_exec(db, "CREATE TABLE other (a)", nullptr, nullptr, nullptr);
                if (kind == QLatin1String("newer"))
                    sqlite3_exec(db,
                        QByteArray(
                            "PRAGMA user_version=" + QByteArray::number(SQLiteStore::formatVersion + 1))
                            .constData(),
                        nullptr, nullptr, nullptr);
                sqlite3_close(db);
            }
        }
        const auto snapshot = [&]() {
            QStringList entries;
            QDirIterator it(QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath(), QDir::Files,
                QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                QFile f(file);
                f.open(QIODevice::ReadOnly);
                entries.append(file + QLatin1Char(':')
                    + QString::fromLatin1(
                        QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()));
            }
            entries.sort();
            return entries;
        };
        const QStringList before = snapshot();
        Message error;
        QVERIFY(!CoreDataPackageController::isValidCoreDataPackageAtURL(path, &error));
        Package package(path);
        QVERIFY(!package.controller->open(&error));
        QVERIFY2(!error.text().isEmpty(), "a refused package gets a message");
        if (kind == QLatin1String("newer"))
            QVERIFY(error.text().contains(QStringLiteral("newer")));
        QCOMPARE(snapshot(), before);
    }

    void aReadOnlyLocationOpensReadOnly()
    {
        const QString path = packagePath(QStringLiteral("Locked"));
        {
            Package package(path);
            QVERIFY(package.controller->open());
            package.context()->createNewPerson()->setFirstName(QStringLiteral("Locked"));
            QVERIFY(package.controller->save());
        }
        QFile::setPermissions(
            path + QStringLiteral("/Database.sqlite"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(
                path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QFile::setPermissions(
                path + QStringLiteral("/Database.sqlite"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });
        if (QFileInfo(path).isWritable())
            QSKIP("Running with rights that ignore file permissions");
        Package package(path);
        QVERIFY(package.controller->open());
        QVERIFY(package.controller->isInReadOnlyMode());
        QCOMPARE(package.context()->allPersonsInContext().first()->firstName(), QStringLiteral("Locked"));
        Message error;
        QVERIFY(!package.controller->save(&error));
        QCOMPARE(error.key(), QLatin1String(DatabaseMessages::ReadOnly));
        QVERIFY(error.text().contains(QStringLiteral("read-only")));
    }

    void aFullDiskKeepsTheLastSavedStateAndSaysSo()
    {
        const QString path = packagePath(QStringLiteral("Full"));
        Package package(path);
        QVERIFY(package.controller->open());
        package.context()->createNewPerson()->setLastName(QStringLiteral("Saved"));
        QVERIFY(package.controller->save());

        package.context()->beginBulkChanges();
        for (int i = 0; i < 2000; ++i)
            package.context()->createNewPerson()->setLastName(QStringLiteral("Unsaved"));
        package.context()->endBulkChanges();
        sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
        g_realWrite = vfs->xGetSystemCall(vfs, "write");
        g_realPwrite = vfs->xGetSystemCall(vfs, "pwrite");
        g_realPwrite64 = vfs->xGetSystemCall(vfs, "pwrite64");
        const auto fake = [&](const char *name, sqlite3_syscall_ptr real, sqlite3_syscall_ptr replacement) {
            if (real)
                vfs->xSetSystemCall(vfs, name, replacement);
        };
        fake("write", g_realWrite, reinterpret_cast<sqlite3_syscall_ptr>(&fullWrite));
        fake("pwrite", g_realPwrite, reinterpret_cast<sqlite3_syscall_ptr>(&fullPwrite<&g_realPwrite>));
        fake("pwrite64", g_realPwrite64, reinterpret_cast<sqlite3_syscall_ptr>(&fullPwrite<&g_realPwrite64>));
        const auto restore = qScopeGuard([&] {
            g_diskFull = false;
            vfs->xSetSystemCall(vfs, nullptr, nullptr); // every system call back to its default
        });

        g_diskFull = true;
        Message error;
        QVERIFY(!package.controller->save(&error));
        g_diskFull = false;
        QCOMPARE(error.key(), QLatin1String(DatabaseMessages::DiskFull));
        QVERIFY2(error.text().contains(QStringLiteral("disk is full")), qPrintable(error.text()));
        QVERIFY(package.context()->hasChanges()); // nothing of the edit is lost

        // Once there is room again the same changes are saved.
        QVERIFY2(package.controller->save(&error), qPrintable(error.logLine()));
        package.controller->close();
        QVERIFY(package.controller->open());
        QCOMPARE(package.context()->personCountInContext(), 2001);
    }

    void loadingOnOneThreadGivesTheSameGraph()
    {
        // More keys than one piece of a table holds, so the big tables are split, too.
        const QString path = packagePath(QStringLiteral("Threads"));
        {
            Package package(path);
            QVERIFY(package.controller->open());
            ManagedObjectContext *context = package.context();
            ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
            ConclusionType *birth =
                context->findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Birth"));
            context->beginBulkChanges();
            QList<Place *> places;
            for (int i = 0; i < 40; ++i) {
                places.append(context->createNewPlace());
                places.last()->setPlace(QStringLiteral("Town %1").arg(i));
            }
            Person *previous = nullptr;
            for (int i = 0; i < 18000; ++i) {
                Person *p = context->createNewPerson();
                p->setFirstName(QStringLiteral("Person %1").arg(i));
                p->setGender(i % 3);
                PersonEvent *e = p->createNewPersonEvent();
                e->setConclusionType(birth);
                e->setDate(QStringLiteral("%1").arg(1700 + i % 300));
                e->setAssignedPlace(places.at(i % places.size()));
                if (i % 2 == 1) {
                    Family *f = context->createNewFamily();
                    f->setMan(previous);
                    f->setWoman(p);
                }
                previous = p;
            }
            Book *book = context->insertNew<Book>(QStringLiteral("Book"));
            for (int i = 0; i < 5; ++i) {
                auto *chapter = context->insertNew<BookChapter>(QStringLiteral("BookChapter"));
                chapter->setName(QString::number(i));
                book->insertIntoMany(QStringLiteral("orderedChildren"), chapter, 0);
            }
            context->endBulkChanges();
            QVERIFY(package.controller->save());
        }
        const auto load = [&](int workerLimit) {
            Parallel::setWorkerLimit(workerLimit);
            const auto reset = qScopeGuard([] { Parallel::setWorkerLimit(0); });
            Package package(path);
            Message error;
            if (!package.controller->open(&error)) {
                qWarning().noquote() << error.logLine();
                return QStringList();
            }
            return describeGraph(package.context());
        };
        const QStringList serial = load(1);
        QVERIFY(serial.size() > 45000);
        QCOMPARE(load(0), serial);
    }

    void readOnlyStateIsAnnounced()
    {
        Package package(packagePath(QStringLiteral("Announce")));
        QVERIFY(package.controller->open());
        QSignalSpy spy(package.controller, &CoreDataPackageController::didChangeReadOnlyState);
        package.controller->setReadOnlyMode(true);
        QCOMPARE(spy.count(), 1);
        QVERIFY(package.context()->isReadOnly());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("read-only"));
        QVERIFY(!package.context()->createNewPerson());
        Message error;
        QVERIFY(!package.controller->save(&error));
        QCOMPARE(error.text(), L(DatabaseMessages::Table, DatabaseMessages::ReadOnly));
        QVERIFY(error.text().contains(QStringLiteral("read-only")));
    }

    void oneControllerPerPackage()
    {
        const QString path = packagePath(QStringLiteral("Shared"));
        CoreDataPackageController *a = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        CoreDataPackageController *b =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path + QStringLiteral("/"));
        QCOMPARE(a, b);
        QCOMPARE(CoreDataPackageController::getPackageControllerForURL(path), a);
        CoreDataPackageController::removePackageController(a);
        QCOMPARE(CoreDataPackageController::getPackageControllerForURL(path), a);
        CoreDataPackageController::removePackageController(b);
        QVERIFY(!CoreDataPackageController::getPackageControllerForURL(path));
        // An untitled document gets a temporary package that goes away when it closes.
        CoreDataPackageController *temporary =
            CoreDataPackageController::getOrCreatePackageControllerForURL(QString());
        QVERIFY(temporary->isTemporaryURL());
        QVERIFY(temporary->open());
        const QString temporaryPath = temporary->url();
        QVERIFY(QFileInfo::exists(temporaryPath));
        CoreDataPackageController::removePackageController(temporary);
        QVERIFY(!QFileInfo::exists(temporaryPath));
    }

    void aKilledSaveLeavesTheLastSavedState()
    {
#if defined(__SANITIZE_THREAD__)
        // QProcess starts children with clone(CLONE_VM | CLONE_VFORK); the ThreadSanitizer runtime of
        // this compiler then marks the parent itself as a forked child, stops checking its main thread
        // and ends the process at the next thread it starts. Nothing here is about threads.
        QSKIP("QProcess and ThreadSanitizer's clone interception do not go together");
#endif
        const QString path = packagePath(QStringLiteral("Killed"));
        const int count = 30000;
        {
            Package package(path);
            QVERIFY(package.controller->open());
            package.context()->beginBulkChanges();
            for (int i = 0; i < count; ++i)
                package.context()->createNewPerson()->setLastName(QStringLiteral("Old"));
            package.context()->endBulkChanges();
            QVERIFY(package.controller->save());
        }
        // Kill the child at different moments of its save; each time the package must hold either
        // every old name or every new one.
        int sawOld = 0, sawNew = 0;
        const int delays[] = {0, 10, 40, 100, 250, -1}; // -1: let the save finish
        for (int attempt = 0; attempt < 6; ++attempt) {
            const QString newName = QStringLiteral("New%1").arg(attempt);
            QProcess child;
            child.start(
                QCoreApplication::applicationFilePath(), {QStringLiteral("--child-save"), path, newName});
            QVERIFY(child.waitForStarted());
            QVERIFY(child.waitForReadyRead(30000));
            QVERIFY(child.readAll().contains("saving"));
            if (delays[attempt] >= 0) {
                QTest::qWait(delays[attempt]);
                child.kill();
            }
            if (child.state() != QProcess::NotRunning)
                QVERIFY(child.waitForFinished(60000));

            Package package(path);
            Message error;
            QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
            QSet<QString> names;
            for (Person *p : package.context()->allPersonsInContext())
                names.insert(p->lastName());
            QCOMPARE(package.context()->personCountInContext(), count);
            QCOMPARE(names.size(), 1);
            if (names.contains(newName))
                ++sawNew;
            else
                ++sawOld;
            // Make the next attempt's old state this one.
            package.context()->beginBulkChanges();
            for (Person *p : package.context()->allPersonsInContext())
                p->setLastName(QStringLiteral("Old"));
            package.context()->endBulkChanges();
            QVERIFY(package.controller->save());
        }
        qInfo() << "killed saves left the old state" << sawOld << "times and the new state" << sawNew
                << "times";
        QVERIFY(sawNew >= 1); // the save that was not killed
    }
};

namespace {
int runChildSave(const QString &path, const QString &newName)
{
    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    if (!controller->open())
        return 2;
    ManagedObjectContext *context = controller->managedObjectContext();
    context->beginBulkChanges();
    for (Person *p : context->allPersonsInContext())
        p->setLastName(newName);
    context->endBulkChanges();
    fputs("saving\n", stdout);
    fflush(stdout);
    return controller->save() ? 0 : 1;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--child-save") == 0) {
        QCoreApplication app(argc, argv);
        return runChildSave(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    TestEnvironment environment;
    QApplication app(argc, argv);
    kwTestApplicationStarted();
    TestPackage tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_package.moc"
