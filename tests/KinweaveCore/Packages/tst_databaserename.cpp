/*
 * Renames and deletes real packages in the folder that the shared DatabasesManager uses and then
 * looks at what is left on disk. Every test starts with that folder empty and makes the packages
 * it needs through the package controller. Renaming reports through a callback that tells an error
 * apart from a plain refusal, while deleting returns a bool and can fill in a Message.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Support/Message.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
DatabasesManager *manager()
{
    return DatabasesManager::sharedDatabasesManager();
}

// Cleaned of a trailing slash, so that names can be appended with one, and so that absolutePath()
// of this folder gives its parent.
QString folder()
{
    return QDir::cleanPath(manager()->localDatabasesURL());
}

// Creates a package with one person, saves it and lets go of its controller. The path is returned
// whether or not opening worked.
QString makePackage(const QString &name)
{
    const QString path = folder() + QLatin1Char('/') + name;
    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    Message error;
    if (controller->open(&error)) {
        controller->managedObjectContext()->createNewPerson();
        controller->save(&error);
    }
    // Without this the package would still have a registered controller while a test renames or
    // deletes it. The pointer must not be used afterwards.
    CoreDataPackageController::removePackageController(controller);
    return path;
}

// Hidden and system entries are listed too, so leftover temporary files or broken links make a
// comparison fail.
QStringList folderEntries(const QString &path)
{
    return QDir(path).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}
} // namespace

// Renaming and deleting databases of the databases folder.
class TestDatabaseRename : public QObject
{
    Q_OBJECT

private slots:
    // Empties the whole folder that the manager names, so it must be a test location when this
    // runs. Creating it again gives each test and each table row a clean start.
    void init()
    {
        manager()->startup();
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
    }

    void renamesKeepTheFolderAndTheExtension_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("new name") << "Smith" << true << QStringList {"Other.kwvpkg", "Smith.kwvpkg"};
        QTest::newRow("its own name") << "Tree" << true << QStringList {"Other.kwvpkg", "Tree.kwvpkg"};
        // Where the file system ignores case, the new name already exists as the package itself;
        // that must not be taken for another database.
        QTest::newRow("only the case") << "TREE" << true << QStringList {"Other.kwvpkg", "TREE.kwvpkg"};
        // Refused although only the case differs from the existing package, and both packages keep
        // their names.
        QTest::newRow("another's name") << "other" << false << QStringList {"Other.kwvpkg", "Tree.kwvpkg"};
        // A name with a path in it stays a name inside the folder.
        QTest::newRow("a path out") << "../../Escape" << true
                                    << QStringList {"Other.kwvpkg",
                                           DatabasesManager::safeDatabaseFileName("../../Escape")};
        // The typed extension is replaced rather than kept or doubled: "Old.kwv" becomes
        // "Old.kwvpkg".
        QTest::newRow("another extension") << "Old.kwv" << true << QStringList {"Old.kwvpkg", "Other.kwvpkg"};
    }
    void renamesKeepTheFolderAndTheExtension()
    {
        QFETCH(QString, newName);
        QFETCH(bool, success);
        QFETCH(QStringList, entries);
        const QString tree = makePackage(QStringLiteral("Tree.kwvpkg"));
        makePackage(QStringLiteral("Other.kwvpkg"));
        int calls = 0;
        bool succeeded = false;
        Message error;
        // The callback has to run before the call returns, as the results are read directly below
        // and the lambda refers to local variables.
        manager()->renameDatabaseAtURL(tree, newName, [&](const Message &reported, bool done) {
            ++calls;
            error = reported;
            succeeded = done;
        });
        QCOMPARE(calls, 1);
        // Holds for the refused name too: a name already taken is told by the flag alone, without
        // an error.
        QVERIFY2(error.isEmpty(), qPrintable(error.logLine()));
        QCOMPARE(succeeded, success);
        QStringList found = folderEntries(folder());
        found.sort();
        // Both lists are sorted the same way, since the directory listing may order upper and
        // lower case differently from the table.
        entries.sort();
        QCOMPARE(found, entries);
        QVERIFY(!QFileInfo::exists(QFileInfo(folder()).absolutePath() + QStringLiteral("/Escape.kwvpkg")));
    }

    void renamingAMissingDatabaseReportsAnError()
    {
        Message error;
        // Starts as true, so the check below also proves that the callback was called.
        bool succeeded = true;
        manager()->renameDatabaseAtURL(folder() + QStringLiteral("/Gone.kwvpkg"), QStringLiteral("New"),
            [&](const Message &reported, bool done) {
                error = reported;
                succeeded = done;
            });
        QVERIFY(!error.isEmpty());
        QVERIFY(!succeeded);
    }

    void deletingRemovesThePackageButNothingItLinksTo()
    {
        const QString tree = makePackage(QStringLiteral("Tree.kwvpkg"));
        // A link inside the package to a folder outside it: the folder's content is not the package's.
        QTemporaryDir outside;
        QFile keep(outside.path() + QStringLiteral("/keep.txt"));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.close();
        QVERIFY(QFile::link(outside.path(), tree + QStringLiteral("/link")));
        Message error;
        QVERIFY2(manager()->deleteDatabaseAtURL(tree, &error), qPrintable(error.logLine()));
        QVERIFY(!QFileInfo::exists(tree));
        // The link goes with the package, but the deletion must not follow it and empty the outer
        // folder.
        QVERIFY(QFileInfo::exists(outside.path() + QStringLiteral("/keep.txt")));

        // A link named like a database is removed itself; what it points to stays.
        const QString target = makePackage(QStringLiteral("Target.kwvpkg"));
        QVERIFY(QFile::link(target, folder() + QStringLiteral("/Alias.kwvpkg")));
        QVERIFY(manager()->deleteDatabaseAtURL(folder() + QStringLiteral("/Alias.kwvpkg")));
        // Asks for the link itself, because exists() follows links and would report on the target
        // instead.
        QVERIFY(!QFileInfo(folder() + QStringLiteral("/Alias.kwvpkg")).isSymLink());
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/Database.sqlite")));
    }

    void deletingRefusesWhatIsNoDatabase()
    {
        const QString note = folder() + QStringLiteral("/notes.txt");
        QFile file(note);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Message error;
        QVERIFY(!manager()->deleteDatabaseAtURL(note, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo::exists(note));
        // The error argument can be left out; a missing package is still reported as false.
        QVERIFY(!manager()->deleteDatabaseAtURL(folder() + QStringLiteral("/Missing.kwvpkg")));
    }
};

KW_TEST_MAIN(TestDatabaseRename)
#include "tst_databaserename.moc"
