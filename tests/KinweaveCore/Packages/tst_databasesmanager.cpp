/*
 * Runs the shared manager of local databases against real folders and SQLite packages inside the
 * test environment. The manager is one object for the whole run, so startup comes once, and before
 * each test init returns it to its standard folder and empties that. Tests that need content write
 * it with makePackage, which goes through a package controller as the program would. They then
 * look at the paths the manager computes, at its list of info objects or at the file system
 * itself. Changes that arrive later, such as announcements and damage checks, are awaited with the
 * QTRY macros, which keep the event loop turning.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Store/SQLiteStore.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/Deferred.h"
#include "platform/NotificationCenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <sys/stat.h>
#include <unistd.h>

namespace {
DatabasesManager *manager()
{
    return DatabasesManager::sharedDatabasesManager();
}

QString environmentPath(const char *sub)
{
    return TestEnvironment::current()->path() + QLatin1Char('/') + QLatin1String(sub);
}

// Adds to whatever the package already holds and makes the package first if there is none: 1
// person and then 2 more on the same path leave 3, which changesOfTheFolderAreAnnounced counts on.
// A failed QVERIFY2 returns from this helper alone, so the calling test is marked as failed but
// runs on.
void makePackage(const QString &path, int persons, int families)
{
    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    Message error;
    QVERIFY2(controller->open(&error), qPrintable(error.logLine()));
    for (int i = 0; i < persons; ++i)
        controller->managedObjectContext()->createNewPerson()->setFirstName(
            QStringLiteral("Person %1").arg(i));
    for (int i = 0; i < families; ++i)
        controller->managedObjectContext()->createNewFamily();
    QVERIFY2(controller->save(&error), qPrintable(error.logLine()));
    CoreDataPackageController::removePackageController(controller);
}

// lstat looks at the entry itself, so for a link this is the mode of the link and not of its
// target. The mask drops the file type and keeps the permission bits, so a folder with 040755
// gives 0755. A missing entry gives -1, which equals no mode a test asks for.
int modeOf(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// Keeps the order of the list, so a comparison with an expected QStringList checks the order and
// the absence of further entries as well as the names.
QStringList namesOf(const QList<DatabasesManagerDatabaseInfo *> &infos)
{
    QStringList names;
    for (const DatabasesManagerDatabaseInfo *info : infos)
        names.append(info->databaseName());
    return names;
}
} // namespace

// Qt Test calls the private slots in the order they stand here, with init before each test and
// each data row. A slot ending in _data fills the table from which the slot of the same name
// fetches its values.
class TestDatabasesManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { manager()->startup(); }

    void init()
    {
        // The reset has to come before the folder is asked for: after a test that ended with a
        // chosen folder still set, localDatabasesURL would name that one, and the standard folder
        // would keep its old packages.
        manager()->resetCustomLocalDatabaseURLToContainer();
        QDir folder(manager()->localDatabasesURL());
        folder.removeRecursively();
        QDir().mkpath(folder.path());
        // The list is asked for its effect and the result dropped: the manager sees the emptied
        // folder now, and the events that follow from it are delivered before the test puts up
        // observers of its own.
        manager()->allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases();
        QCoreApplication::processEvents();
    }

    void foldersLiveInTheUsersFolders()
    {
        QCOMPARE(manager()->localDatabasesURL(), environmentPath("data/Kinweave/Databases"));
        QVERIFY(QFileInfo(manager()->localDatabasesURL()).isDir());
        const QString temp = DatabasesManager::pathToKinweaveTempFolder();
        QVERIFY(temp.startsWith(environmentPath("cache") + QLatin1Char('/')));
        // The folder for temporary files must be closed to other users and belong to the user
        // running the program, so both the mode and the owner are compared.
        QCOMPARE(modeOf(temp), 0700);
        QCOMPARE(QFileInfo(temp).ownerId(), uint(::geteuid()));
        // The cloud drive's copies live beside the databases; signed out it is not available.
        QVERIFY(!manager()->iCloudAvailable());
        // Whoever is told that the cloud drive is not available must also be given a reason to
        // show.
        QVERIFY(!manager()->iCloudNotAvailableReason().isEmpty());
        QCOMPARE(manager()->urlToDatabasesFolderInUbiquityContainer(),
            environmentPath("data/Kinweave/Cloud Drive"));
        // A.kwvpkg is made in neither folder, so the answer has to come from the path alone: the
        // same file name is outside the cloud drive in one folder and inside it in the other.
        QVERIFY(!manager()->isDatabaseAtURLInICloud(
            manager()->localDatabasesURL() + QStringLiteral("/A.kwvpkg")));
        QVERIFY(manager()->isDatabaseAtURLInICloud(
            manager()->urlToDatabasesFolderInUbiquityContainer() + QStringLiteral("/A.kwvpkg")));
    }

    void temporaryFolderIsKeptPrivate()
    {
        const QString temp = DatabasesManager::pathToKinweaveTempFolder();
        // The rights are loosened behind the manager's back. Asking for the path again must return
        // the same folder with its mode back at 0700, so the rights are put right on a later call
        // too and not just when the folder is made.
        QVERIFY(::chmod(QFile::encodeName(temp).constData(), 0755) == 0);
        QCOMPARE(DatabasesManager::pathToKinweaveTempFolder(), temp);
        QCOMPARE(modeOf(temp), 0700);

        // Someone put a link where the folder belongs: it is refused and its target left alone.
        QTemporaryDir elsewhere;
        // QTemporaryDir makes its folder with 0700, the very mode the manager sets. With 0755 a
        // change made through the link would show.
        QVERIFY(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755) == 0);
        QVERIFY(QDir(temp).removeRecursively());
        QVERIFY(QFile::link(elsewhere.path(), temp));
        // An empty path is how the refusal is reported, so callers have to check for it before
        // they append a file name.
        QVERIFY(DatabasesManager::pathToKinweaveTempFolder().isEmpty());
        QCOMPARE(modeOf(elsewhere.path()), 0755);
        // This removes the link and not the folder behind it. With the place free again, the next
        // call makes a real folder there.
        QVERIFY(QFile::remove(temp));
        QCOMPARE(DatabasesManager::pathToKinweaveTempFolder(), temp);
        QVERIFY(!QFileInfo(temp).isSymLink());
    }

    void cleanupEmptiesTheFolderWithoutFollowingLinks()
    {
        const QString temp = DatabasesManager::pathToKinweaveTempFolder();
        QTemporaryDir outside;
        QFile keep(outside.path() + QStringLiteral("/keep.txt"));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("the user's file");
        keep.close();
        QVERIFY(QDir().mkpath(temp + QStringLiteral("/sub/deeper")));
        QFile inner(temp + QStringLiteral("/sub/deeper/file.tmp"));
        QVERIFY(inner.open(QIODevice::WriteOnly));
        inner.close();
        // One link lies directly in the folder and one a level deeper, since a removal could treat
        // its first level differently from its recursion. Following either of them would delete
        // keep.txt.
        QVERIFY(QFile::link(outside.path(), temp + QStringLiteral("/linkToOutside")));
        QVERIFY(QFile::link(outside.path(), temp + QStringLiteral("/sub/nestedLink")));
        QFile hidden(temp + QStringLiteral("/.hidden"));
        QVERIFY(hidden.open(QIODevice::WriteOnly));
        hidden.close();

        DatabasesManager::cleanupKinweaveTempFolder();

        QVERIFY(QFileInfo(temp).isDir());
        // The hidden and system flags are needed for the check to mean something: without them
        // entryList would pass over .hidden, and over links whose target is gone, and an unclean
        // folder would look empty.
        QVERIFY(QDir(temp)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                    .isEmpty());
        QVERIFY(QFile::exists(outside.path() + QStringLiteral("/keep.txt")));
    }

    // The expected names follow a few rules. Slashes and backslashes become "-", dots at the start
    // become "_", control characters vanish, and ".kwvpkg" is added unless the name already ends
    // in it or in ".kwv". So "../../etc/passwd" turns into "__-..-etc-passwd.kwvpkg": the two dots
    // in the middle may stay, as they no longer stand alone between separators.
    void hostileNamesStayInsideTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "Smith Family"
                               << "Smith Family.kwvpkg";
        QTest::newRow("with extension") << "Smith.kwvpkg"
                                        << "Smith.kwvpkg";
        QTest::newRow("older kind") << "Old Tree.kwv"
                                    << "Old Tree.kwv";
        QTest::newRow("other extension") << "Tree.txt"
                                         << "Tree.txt.kwvpkg";
        QTest::newRow("parent") << ".."
                                << "__.kwvpkg";
        QTest::newRow("current") << "."
                                 << "_.kwvpkg";
        QTest::newRow("climbing") << "../../etc/passwd"
                                  << "__-..-etc-passwd.kwvpkg";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "-etc-passwd.kwvpkg";
        QTest::newRow("backslashes") << "..\\..\\x"
                                     << "__-..-x.kwvpkg";
        QTest::newRow("hidden") << ".secret"
                                << "_secret.kwvpkg";
        // The leading dot is replaced before the ending counts, so what looked like an extension
        // becomes the name itself and gets an extension of its own.
        QTest::newRow("only extension") << ".kwvpkg"
                                        << "_kwvpkg.kwvpkg";
        QTest::newRow("control characters")
            << QStringLiteral("a\nb\tc") + QChar(0) + QStringLiteral("d") << "abcd.kwvpkg";
        // A name with nothing visible in it still has to give a usable file name, so blank and
        // empty names both end up as a single underscore.
        QTest::newRow("blank") << "   "
                               << "_.kwvpkg";
        QTest::newRow("empty") << ""
                               << "_.kwvpkg";
    }

    void hostileNamesStayInsideTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        const QString path = manager()->urlForLocalDatabaseName(name);
        const QFileInfo info(path);
        // The file has to lie directly in the databases folder: a separator left in the name would
        // make the parent a deeper folder or another one altogether.
        QCOMPARE(info.absolutePath(), QDir::cleanPath(manager()->localDatabasesURL()));
        QCOMPARE(info.fileName(), fileName);
        // A path that cleanPath leaves as it is holds no "..", no "." and no doubled separator
        // that could lead elsewhere when it is resolved.
        QCOMPARE(QDir::cleanPath(path), path);
    }

    // Each long row is over the limit in bytes, whatever its count of characters. With 255 bytes
    // for a file name and 7 for ".kwvpkg", 248 remain for the name: at most 124 of the two-byte
    // letters in the first row, or 82 of the three-byte ones in the second. A cut made at a fixed
    // byte could split a character.
    void longNamesFitTheFileSystem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::newRow("accented") << QString(300, QChar(0x00e9)) + QStringLiteral("😀")
                                  << QString(QChar(0x00e9));
        QTest::newRow("four-byte characters")
            << QString(100, QChar(0x263a)) + QStringLiteral("😀😀😀😀😀😀😀😀") << QString(QChar(0x263a));
        // Half characters would reach the file system as three-byte replacement characters.
        QString halves;
        // The halves alternate between low and high, and the "a" before each keeps two of them
        // from meeting and forming a valid pair. What must remain is a row of plain "a", hence the
        // expected start "aa".
        for (int i = 0; i < 300; ++i)
            halves += QStringLiteral("a") + QChar(i % 2 ? 0xd800 : 0xdc00);
        QTest::newRow("unpaired surrogates") << halves << QStringLiteral("aa");
        // Short enough to need no cut, so this row shows that the halves are dropped for their own
        // sake. The dot in the expected start shows that nothing stays between the name and its
        // extension.
        QTest::newRow("short with unpaired surrogates")
            << QStringLiteral("Smith") + QChar(0xd83d) + QStringLiteral(" tree") + QChar(0xde00)
            << QStringLiteral("Smith tree.");
    }
    void longNamesFitTheFileSystem()
    {
        QFETCH(QString, name);
        QFETCH(QString, start);
        const QString path = manager()->urlForLocalDatabaseName(name);
        const QString fileName = QFileInfo(path).fileName();
        // The limit applies to encoded bytes and not to the characters QString counts, so the name
        // is measured as it goes to the file system.
        QVERIFY2(QFile::encodeName(fileName).size() <= 255,
            qPrintable(QString::number(QFile::encodeName(fileName).size())));
        QVERIFY(fileName.endsWith(QLatin1String(".kwvpkg")));
        QVERIFY(fileName.startsWith(start));
        // Surrogates are accepted only where the whole emoji is in the name; a cut through the
        // middle of the pair would leave a half and fail here.
        for (const QChar c : fileName)
            QVERIFY(!c.isSurrogate() || fileName.contains(QStringLiteral("😀")));
        // A name cut short is still a name that can be created, and read back as it was made.
        QVERIFY(QDir().mkdir(path));
        QVERIFY(QDir(manager()->localDatabasesURL()).entryList().contains(fileName));
        // The full name is asked for, not the shortened one, so the look-up has to shorten it in
        // the same way as urlForLocalDatabaseName did.
        QVERIFY(manager()->isDatabaseNameAlreadyInUse(name));
    }

    // A name counts as taken without regard to case or to which of the two extensions it carries,
    // so "smith" and "Smith.kwv" both collide with Smith.kwvpkg. The whole name is compared:
    // "Smith Jones" stays free although it begins with a taken one.
    void namesInUse()
    {
        makePackage(manager()->urlForLocalDatabaseName(QStringLiteral("Smith")), 1, 0);
        QVERIFY(manager()->isDatabaseNameAlreadyInUse(QStringLiteral("Smith")));
        QVERIFY(manager()->isDatabaseNameAlreadyInUse(QStringLiteral("Smith.kwvpkg")));
        QVERIFY(manager()->isDatabaseNameAlreadyInUse(QStringLiteral("smith")));
        QVERIFY(manager()->isDatabaseNameAlreadyInUse(QStringLiteral("Smith.kwv")));
        QVERIFY(!manager()->isDatabaseNameAlreadyInUse(QStringLiteral("Jones")));
        QVERIFY(!manager()->isDatabaseNameAlreadyInUse(QStringLiteral("Smith Jones")));
    }

    void listsTheDatabasesOfTheFolder()
    {
        const QString folder = manager()->localDatabasesURL();
        makePackage(folder + QStringLiteral("/Older.kwvpkg"), 3, 1);
        makePackage(folder + QStringLiteral("/Newer.kwvpkg"), 5, 2);
        // The date is set on the store inside the package, which is where the list takes it from.
        // Two packages saved one right after the other could otherwise have dates too close to
        // compare. setFileTime needs an open file, and nothing is written to it.
        QFile older(folder + QStringLiteral("/Older.kwvpkg/Database.sqlite"));
        QVERIFY(older.open(QIODevice::ReadWrite));
        QVERIFY(
            older.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
        older.close();
        // Not databases: another file, a hidden folder, a package that is not a folder.
        QFile other(folder + QStringLiteral("/notes.txt"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // A folder whose name starts with a dot and lacks the package extension must stay out of
        // the list even though it is a folder; Fake.kwvpkg below is the reverse case, the right
        // extension on a plain file.
        QVERIFY(QDir().mkdir(folder + QStringLiteral("/.copy.partial")));
        QFile fake(folder + QStringLiteral("/Fake.kwvpkg"));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        fake.close();

        const auto infos =
            manager()->allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases();
        QCOMPARE(namesOf(infos), QStringList({QStringLiteral("Newer"), QStringLiteral("Older")}));
        const DatabasesManagerDatabaseInfo *newer = infos.at(0);
        QCOMPARE(newer->databaseURL(), folder + QStringLiteral("/Newer.kwvpkg"));
        // The path serves as the identifier of a local database, so a package that is renamed gets
        // another identifier.
        QCOMPARE(newer->databaseInfoIdentifier(), newer->databaseURL());
        QCOMPARE(newer->databaseType(), int(DatabasesManagerDatabaseInfo::LocalDatabase));
        QCOMPARE(newer->personCount(), 5);
        QCOMPARE(newer->familyCount(), 2);
        QCOMPARE(infos.at(1)->personCount(), 3);
        QVERIFY(newer->modificationDate() > infos.at(1)->modificationDate());
        QVERIFY(newer->isInValidContainer());
        QVERIFY(!newer->isReadOnlyDatabase());
        QVERIFY(!newer->isSyncing());
        QVERIFY(newer->isDownloaded() && !newer->isDownloading() && !newer->isUploading());
        // The keys views observe answer by key-value coding too.
        QCOMPARE(const_cast<DatabasesManagerDatabaseInfo *>(newer)
                     ->valueForKey(QStringLiteral("personCount"))
                     .toInt(),
            5);
        // A slash at the end must not matter: the look-up returns the very object that is in the
        // list, not an equal one. An unknown path gives null, so callers have to test the result.
        QCOMPARE(manager()->databaseInfoForDatabaseURL(folder + QStringLiteral("/Newer.kwvpkg/")), newer);
        QVERIFY(!manager()->databaseInfoForDatabaseURL(folder + QStringLiteral("/Missing.kwvpkg")));
    }

    void readOnlyDatabasesAreMarked()
    {
        // Permission bits do not hold back the superuser, so the file locked below would still be
        // writable and the expectation could not be met.
        if (::geteuid() == 0)
            QSKIP("Everything is writable for the superuser.");
        const QString path = manager()->localDatabasesURL() + QStringLiteral("/Locked.kwvpkg");
        makePackage(path, 1, 0);
        // Just the store file loses its write permission while the package folder stays writable,
        // so the mark has to come from the file inside.
        QVERIFY(QFile::setPermissions(path + QStringLiteral("/Database.sqlite"), QFileDevice::ReadOwner));
        const auto infos =
            manager()->allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases();
        QCOMPARE(infos.size(), 1);
        QVERIFY(infos.first()->isReadOnlyDatabase());
        QFile::setPermissions(
            path + QStringLiteral("/Database.sqlite"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void changesOfTheFolderAreAnnounced()
    {
        // Counts calls, but the test asks only for more than zero: one save may touch several
        // files in the folder, and how many announcements come of that is not fixed.
        int announcements = 0;
        QObject observer;
        NotificationCenter::defaultCenter()->addObserver(&observer,
            QLatin1String(PackageKeys::AvailableDatabasesChangedNotification),
            [&](const Notification &) { ++announcements; });
        const QString path = manager()->localDatabasesURL() + QStringLiteral("/Added.kwvpkg");
        makePackage(path, 1, 0);
        QTRY_VERIFY(announcements > 0);
        auto infos =
            manager()->allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases();
        QCOMPARE(namesOf(infos), QStringList({QStringLiteral("Added")}));
        // A QPointer becomes null when its object is deleted. That lets the test see later whether
        // the info outlived the rescan or was replaced by a new one.
        QPointer<DatabasesManagerDatabaseInfo> info = infos.first();
        QCOMPARE(info->personCount(), 1);

        // A save of the database changes the same object in place, and observers hear of it.
        int countChanges = 0;
        info->addObserver(QStringLiteral("personCount"), &observer, [&] { ++countChanges; });
        // The first change has settled: no further look at the folder is to come of it.
        QCoreApplication::processEvents();
        // The counter may be set back to zero only once the delayed rescan is done. Otherwise a
        // late announcement of the first save would end the next wait too early, and the count
        // would still be read as 1.
        QTRY_VERIFY(!Deferred::isPending(manager(), QStringLiteral("rescan")));
        announcements = 0;
        makePackage(path, 2, 0);
        QTRY_VERIFY(announcements > 0);
        QVERIFY(info);
        // The package held 1 person and makePackage added 2.
        QCOMPARE(info->personCount(), 3);
        QVERIFY(countChanges > 0);
        // Asking for the list again must hand out the same object, since views keep observing the
        // one they were given.
        QCOMPARE(manager()
                     ->allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases()
                     .first(),
            info.data());

        // Renamed and removed databases are announced too.
        announcements = 0;
        // Renaming the package folder changes nothing inside it, so this must be noticed from the
        // databases folder itself.
        QVERIFY(QDir().rename(path, manager()->localDatabasesURL() + QStringLiteral("/Renamed.kwvpkg")));
        QTRY_VERIFY(announcements > 0);
        QCOMPARE(
            namesOf(manager()
                        ->allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases()),
            QStringList({QStringLiteral("Renamed")}));
        announcements = 0;
        QVERIFY(QDir(manager()->localDatabasesURL() + QStringLiteral("/Renamed.kwvpkg")).removeRecursively());
        QTRY_VERIFY(announcements > 0);
        QVERIFY(manager()
                    ->allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases()
                    .isEmpty());
        // The callback holds references to local variables and the observer is a local object too,
        // so it has to be removed before the function returns.
        NotificationCenter::defaultCenter()->removeObserver(&observer);
    }

    void damagedDatabasesAreMarkedAsAnOpenWouldFindThem()
    {
        // One whole package, one with a name changed in a row, one with a page of persons gone: the
        // list shows the damaged ones as damaged with the open's message, and changes none of them.
        const QString folder = manager()->localDatabasesURL();
        const QString whole = folder + QStringLiteral("/Whole.kwvpkg");
        const QString changedRow = folder + QStringLiteral("/Changed row.kwvpkg");
        const QString lostPage = folder + QStringLiteral("/Lost page.kwvpkg");
        // With 400 persons numbered from 0 to 399 the name looked for below exists, and no longer
        // number begins with 123. The rows also take up enough of the file for its end to be worth
        // destroying.
        for (const QString &path : {whole, changedRow, lostPage})
            makePackage(path, 400, 10);
        const auto store = [](const QString &path) {
            return path + QStringLiteral("/Database.sqlite");
        };
        {
            QFile file(store(changedRow));
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QByteArray bytes = file.readAll();
            const qsizetype at = bytes.indexOf("Person 123");
            QVERIFY(at > 0);
            file.seek(at);
            // The new text has the same length, so the size and layout of the file stay as they
            // were and the row is still readable. Only a check of the content can tell that
            // something was altered.
            file.write("Person 124");
        }
        {
            QFile file(store(lostPage));
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The last 8192 bytes are overwritten with zeros and not cut off, so the file keeps
            // its size and the loss cannot be seen from that.
            file.seek(file.size() - 8192);
            file.write(QByteArray(8192, '\0'));
        }
        const auto bytesOf = [&](const QString &path) {
            QFile file(store(path));
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        };
        const QByteArray changedBefore = bytesOf(changedRow);
        const QByteArray lostBefore = bytesOf(lostPage);
        // The waits below run the event loop, in which infos could be deleted. The pointers then
        // become null, and the conditions test for that before they use them.
        QHash<QString, QPointer<DatabasesManagerDatabaseInfo>> infos;
        for (DatabasesManagerDatabaseInfo *info :
            manager()->allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases())
            infos.insert(info->databaseName(), info);
        QCOMPARE(infos.size(), 3);
        // The list may be returned before a store has been checked, so the mark is waited for and
        // not expected at once.
        QTRY_VERIFY(infos.value(QStringLiteral("Changed row"))
            && infos.value(QStringLiteral("Changed row"))->isDamaged());
        QTRY_VERIFY(infos.value(QStringLiteral("Lost page"))
            && infos.value(QStringLiteral("Lost page"))->isDamaged());
        // An info that has not been checked yet is not marked as damaged either. Waiting for the
        // result Whole makes the next line speak of a finished check.
        QTRY_COMPARE(SQLiteStore::knownCheckResult(store(whole)), SQLiteStore::CheckResult::Whole);
        QVERIFY(!infos.value(QStringLiteral("Whole"))->isDamaged());
        for (const QString &name : {QStringLiteral("Changed row"), QStringLiteral("Lost page")}) {
            const Message damage = infos.value(name)->damageMessage();
            QCOMPARE(damage.key(), QLatin1String(DatabaseMessages::Damaged));
            CoreDataPackageController *controller =
                CoreDataPackageController::getOrCreatePackageControllerForURL(
                    infos.value(name)->databaseURL());
            Message error;
            // The open must fail with the same text as the list shows, so the user does not read
            // two explanations of one damage.
            QVERIFY(!controller->open(&error));
            QCOMPARE(error.text(), damage.text());
            CoreDataPackageController::removePackageController(controller);
        }
        // Compared byte for byte after both the check and the refused open, so neither may repair
        // or touch a damaged store.
        QCOMPARE(bytesOf(changedRow), changedBefore);
        QCOMPARE(bytesOf(lostPage), lostBefore);
    }

    void aChosenFolderTakesTheDatabasesAlong()
    {
        makePackage(manager()->localDatabasesURL() + QStringLiteral("/Moving.kwvpkg"), 2, 0);
        QTemporaryDir chosen;
        Message error;
        // With true as the second argument the packages move with the setting: below,
        // Moving.kwvpkg is in the chosen folder and gone from the standard one.
        QVERIFY2(
            manager()->setCustomLocalDatabaseURL(chosen.path(), true, &error), qPrintable(error.logLine()));
        QCOMPARE(manager()->localDatabasesURL(), QDir::cleanPath(chosen.path()));
        QVERIFY(QFileInfo(chosen.path() + QStringLiteral("/Moving.kwvpkg/Database.sqlite")).isFile());
        QVERIFY(!QFileInfo::exists(
            DatabasesManager::standardLocalDatabasesPath() + QStringLiteral("/Moving.kwvpkg")));
        const auto infos =
            manager()->allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases();
        QCOMPARE(namesOf(infos), QStringList({QStringLiteral("Moving")}));
        QCOMPARE(infos.first()->personCount(), 2);

        // The way back takes nothing along. The package stays in the chosen folder, so the
        // standard folder is empty afterwards.
        manager()->resetCustomLocalDatabaseURLToContainer();
        QCOMPARE(manager()->localDatabasesURL(), DatabasesManager::standardLocalDatabasesPath());
        QVERIFY(manager()
                    ->allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases()
                    .isEmpty());

        // A folder that cannot be made is refused and changes nothing.
        QVERIFY(!manager()->setCustomLocalDatabaseURL(
            QStringLiteral("/proc/kinweave-cannot-be-here"), false, &error));
        QCOMPARE(manager()->localDatabasesURL(), DatabasesManager::standardLocalDatabasesPath());
    }
};

KW_TEST_MAIN(TestDatabasesManager)
#include "tst_databasesmanager.moc"
