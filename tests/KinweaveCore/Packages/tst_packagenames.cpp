/*
 * Follows package names of awkward length and encoding through making, copying, backing up,
 * restoring, moving and listing. The work goes through package controllers and the two shared
 * managers, and the outcome is read back in two ways: lastNamesIn opens a package and returns its
 * persons, while rawEntries lists a folder as plain bytes. Each test starts with an empty
 * databases folder and no backups, because several of them compare complete folder contents.
 * Refusals are told apart by the key of the message and must leave the folder as it was.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/BackupManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Support/Message.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <dirent.h>

// The names of packages through everything the program does with them: any name it makes itself
// can be copied, backed up, restored beside the original and moved, and names it cannot take are
// refused with a message that says so.
namespace {
DatabasesManager *manager()
{
    return DatabasesManager::sharedDatabasesManager();
}

// A name whose file name (with ".kwvpkg") is exactly `bytes` long, with letters of two bytes in it.
QString nameOfBytes(int bytes)
{
    // The start has 11 characters but 13 bytes, as Å and ü take two each; with the 7 bytes of the
    // extension that makes 20. For 207 the loop adds 187 times "x", and as each is one byte it
    // lands exactly on the number. Below 20 the name would come out longer than asked.
    QString name = QStringLiteral("Åsa Müller ");
    while (QFile::encodeName(name + QStringLiteral(".kwvpkg")).size() < bytes)
        name += QLatin1Char('x');
    return name;
}

// Reports failure as a result instead of checking inside, so the QVERIFY around the call stops the
// test itself. The controller is removed on either path.
bool makePackage(const QString &path, const QString &lastName)
{
    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    Message error;
    bool ok = controller->open(&error);
    if (ok) {
        controller->managedObjectContext()->createNewPerson()->setLastName(lastName);
        ok = controller->save(&error);
    }
    if (!ok)
        qWarning().noquote() << error.logLine();
    CoreDataPackageController::removePackageController(controller);
    return ok;
}

// Sorted, because the order in which the context returns persons is not part of what is tested. A
// package that does not open gives an empty list and a warning, so a comparison with expected
// names fails.
QStringList lastNamesIn(const QString &path)
{
    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    QStringList names;
    Message error;
    if (controller->open(&error)) {
        for (Person *p : controller->managedObjectContext()->allPersonsInContext())
            names.append(p->lastName());
    } else {
        qWarning().noquote() << error.logLine();
    }
    CoreDataPackageController::removePackageController(controller);
    names.sort();
    return names;
}

// Everything in a folder, hidden names and names Qt cannot read included, as the file system has it.
QList<QByteArray> rawEntries(const QString &folder)
{
    QList<QByteArray> names;
    // Read with readdir because the names must stay bytes: turned into QString, one that is not
    // UTF-8 could not be compared or might be left out. A folder that cannot be opened gives the
    // same empty list as an empty one.
    if (DIR *dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.append(name);
        }
        ::closedir(dir);
    }
    // readdir promises no order, so the names are sorted to make two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

class TestPackageNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { manager()->startup(); }

    // Runs before every data row too, which is why the test below can expect exactly two packages
    // in the folder at its end.
    void init()
    {
        QDir(manager()->localDatabasesURL()).removeRecursively();
        QDir().mkpath(manager()->localDatabasesURL());
        QDir(BackupManager::backupsFolderPath()).removeRecursively();
    }

    void everyNameTheProgramMakesCanBeCopiedRestoredAndMoved_data()
    {
        QTest::addColumn<int>("bytes");
        // 255 is the longest file name that common file systems take, so in that row there is no
        // room for anything added to the name.
        for (const int bytes : {207, 212, 214, 255})
            QTest::addRow("%d bytes", bytes) << bytes;
    }
    void everyNameTheProgramMakesCanBeCopiedRestoredAndMoved()
    {
        QFETCH(int, bytes);
        const QString folder = manager()->localDatabasesURL();
        const QString path = manager()->urlForLocalDatabaseName(nameOfBytes(bytes));
        const QString fileName = QFileInfo(path).fileName();
        // Names up to the limit must come through urlForLocalDatabaseName uncut; a shortened one
        // would make the row test another length than it says.
        QCOMPARE(QFile::encodeName(fileName).size(), bytes);
        QVERIFY(makePackage(path, QStringLiteral("Original")));
        // The environment's folder lasts over all rows, so each length gets a target folder of its
        // own and the listing at the end finds nothing from the row before.
        const QString elsewhere =
            TestEnvironment::current()->path() + QStringLiteral("/Elsewhere %1").arg(bytes);
        QVERIFY(QDir().mkpath(elsewhere));

        // A copy exported to another folder.
        CoreDataPackageController *controller =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        QVERIFY(controller->open());
        Message error;
        const QString copy = elsewhere + QLatin1Char('/') + fileName;
        QVERIFY2(controller->copyToURL(copy, true, &error), qPrintable(error.logLine()));

        // A backup, restored beside the original under a name of its own.
        const QString backup =
            BackupManager::sharedBackupManager()->copyDatabaseAtURLToBackup(path, false, &error);
        QVERIFY2(!backup.isEmpty(), qPrintable(error.logLine()));
        const QString restored =
            BackupManager::sharedBackupManager()->restoreBackupFromDatabaseURL(backup, &error);
        QVERIFY2(!restored.isEmpty(), qPrintable(error.logLine()));
        QCOMPARE(QFileInfo(restored).absolutePath(), QFileInfo(path).absolutePath());
        // The original still occupies its name, so the restored package needs another. With 255
        // bytes already in use that cannot be done by adding to the name alone, and the next line
        // checks that the result still fits.
        QVERIFY(restored != path);
        QVERIFY(QFile::encodeName(QFileInfo(restored).fileName()).size() <= 255);

        // The open package moved away, with a change saved into it.
        controller->managedObjectContext()->createNewPerson()->setLastName(QStringLiteral("Moved"));
        const QString moved = elsewhere + QStringLiteral("/moved/") + fileName;
        QVERIFY(QDir().mkpath(QFileInfo(moved).absolutePath()));
        QVERIFY2(controller->moveToURLAndSave(moved, false, &error), qPrintable(error.logLine()));
        CoreDataPackageController::removePackageController(controller);

        QCOMPARE(lastNamesIn(copy), QStringList {QStringLiteral("Original")});
        QCOMPARE(lastNamesIn(restored), QStringList {QStringLiteral("Original")});
        // Both persons are here, the saved one and the one that was still pending, while the
        // package at the old path stays and holds just the first.
        QCOMPARE(lastNamesIn(moved), (QStringList {QStringLiteral("Moved"), QStringLiteral("Original")}));
        QCOMPARE(lastNamesIn(path), QStringList {QStringLiteral("Original")});
        // Nothing half-made stays anywhere, and no lock went with a copy.
        QList<QByteArray> expected = {QFile::encodeName(fileName), "moved"};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(rawEntries(elsewhere), expected);
        // The original and the restored package.
        QCOMPARE(rawEntries(folder).size(), 2);
        for (const QString &package : {copy, restored, moved, backup})
            QVERIFY2(!QFileInfo::exists(package + QStringLiteral("/Database.lock")), qPrintable(package));
    }

    void aNameTooLongIsRefusedAndSaysSo()
    {
        const QString path = manager()->urlForLocalDatabaseName(QStringLiteral("Short"));
        QVERIFY(makePackage(path, QStringLiteral("Original")));
        const QString folder = TestEnvironment::current()->path() + QStringLiteral("/Long targets");
        QVERIFY(QDir().mkpath(folder));
        // 249 letters and the 7 bytes of ".kwvpkg" make 256, one more than a file name may have.
        const QString tooLong =
            folder + QLatin1Char('/') + QString(249, QLatin1Char('y')) + QStringLiteral(".kwvpkg");
        CoreDataPackageController *controller =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        QVERIFY(controller->open());
        Message error;
        QVERIFY(!controller->copyToURL(tooLong, true, &error));
        QCOMPARE(error.key(), QLatin1String(DatabaseMessages::NameTooLong));
        QVERIFY2(error.text().contains(QStringLiteral("too long")), qPrintable(error.text()));
        error = Message();
        // Tried on the same controller as the copy, so a refused copy must leave the package open
        // and usable.
        QVERIFY(!controller->moveToURLAndSave(tooLong, false, &error));
        QCOMPARE(error.key(), QLatin1String(DatabaseMessages::NameTooLong));
        CoreDataPackageController::removePackageController(controller);
        CoreDataPackageController *made =
            CoreDataPackageController::getOrCreatePackageControllerForURL(tooLong);
        QVERIFY(!made->open(&error));
        QCOMPARE(error.key(), QLatin1String(DatabaseMessages::NameTooLong));
        CoreDataPackageController::removePackageController(made);
        // Three attempts, copying, moving and making, and none may leave even a hidden entry
        // behind.
        QVERIFY(rawEntries(folder).isEmpty());
    }

    // U+FFFD is a character like any other (a name taken from a badly decoded file has it): a
    // database of that name is made, listed as healthy and opened.
    void aNameWithTheReplacementCharacterIsAName()
    {
        // The name encodes as valid UTF-8, so finding this character in a path is no proof that
        // the file name failed to decode.
        const QString name = QStringLiteral("Tr\uFFFDe");
        const QString path = manager()->urlForLocalDatabaseName(name);
        QVERIFY(makePackage(path, QStringLiteral("Replaced")));
        QCOMPARE(lastNamesIn(path), QStringList {QStringLiteral("Replaced")});
        Message error;
        QVERIFY2(CoreDataPackageController::isValidCoreDataPackageAtURL(path, &error),
            qPrintable(error.logLine()));
        DatabasesManagerDatabaseInfo *listed = nullptr;
        for (DatabasesManagerDatabaseInfo *info :
            manager()->allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases())
            listed = info->databaseName() == name ? info : listed;
        QVERIFY(listed);
        QVERIFY2(!listed->isDamaged(), qPrintable(listed->damageMessage().logLine()));
    }

    void aNameInAnotherEncodingIsListedAndNeverCreatedAgain()
    {
        // "été" as an old archive or a memory stick writes it: Latin-1, which is no UTF-8.
        const QString folder = manager()->localDatabasesURL();
        const QString utf8 = folder + QStringLiteral("/été.kwvpkg");
        QVERIFY(makePackage(utf8, QStringLiteral("Old")));
        // Put together as bytes, because QFile::encodeName would turn é into its two UTF-8 bytes
        // again. Here it is the single byte 0xE9.
        const QByteArray latin1 = QFile::encodeName(folder) + "/\xe9t\xe9.kwvpkg";
        // std::rename takes the bytes as they are, while Qt's own rename takes a QString, which
        // cannot express this name.
        QCOMPARE(std::rename(QFile::encodeName(utf8).constData(), latin1.constData()), 0);
        const QList<QByteArray> before = rawEntries(folder);

        DatabasesManagerDatabaseInfo *listed = nullptr;
        // The list must show the name readably as "été", though it is marked as damaged with a
        // message of its own about the name.
        for (DatabasesManagerDatabaseInfo *info :
            manager()->allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases())
            listed = info->databaseName() == QStringLiteral("été") ? info : listed;
        QVERIFY(listed);
        QVERIFY(listed->isDamaged());
        QCOMPARE(listed->damageMessage().key(), QLatin1String(DatabaseMessages::NameNotText));
        QVERIFY2(listed->damageMessage().text().contains(QStringLiteral("“été.kwvpkg”")),
            qPrintable(listed->damageMessage().text()));

        // Opening it by the name the list has says why it cannot, and makes nothing beside it.
        Message error;
        QVERIFY(!CoreDataPackageController::isValidCoreDataPackageAtURL(listed->databaseURL(), &error));
        QCOMPARE(error.key(), QLatin1String(DatabaseMessages::NameNotText));
        QVERIFY(!error.text().contains(QChar(QChar::ReplacementCharacter)));
        CoreDataPackageController *controller =
            CoreDataPackageController::getOrCreatePackageControllerForURL(listed->databaseURL());
        error = Message();
        // The path from the list is readable text and does not encode to the bytes on the disk.
        // Taken for a package that does not exist yet, it would be created as a second "été"
        // beside the first; the open has to refuse instead.
        QVERIFY(!controller->open(&error));
        QCOMPARE(error.key(), QLatin1String(DatabaseMessages::NameNotText));
        CoreDataPackageController::removePackageController(controller);
        // Compared as bytes, since the two spellings of the name could look alike as text.
        QCOMPARE(rawEntries(folder), before);

        // Renamed into UTF-8 it is an ordinary database again.
        QCOMPARE(std::rename(latin1.constData(), QFile::encodeName(utf8).constData()), 0);
        // The person saved at the beginning is still there, so the refused attempts did no harm to
        // the content.
        QCOMPARE(lastNamesIn(utf8), QStringList {QStringLiteral("Old")});
    }
};

KW_TEST_MAIN(TestPackageNames)
#include "tst_packagenames.moc"
