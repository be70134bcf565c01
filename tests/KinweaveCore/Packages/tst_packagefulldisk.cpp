/*
 * Makes a healthy package on a two-megabyte tmpfs, fills the remaining space and then tries both
 * to open that package and to make another. The order matters: the package must be saved and its
 * controller removed while there is still room, and the listing of the disk is taken after it is
 * full. The existing package must still open, for reading, and the new one must fail without a
 * trace.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Support/Message.h"

#include <QDir>
#include <QFile>
#include <QProcess>

// A disk with no room left: the lock file cannot be written. That is said as it is (no other
// Kinweave holds the database), and a database that cannot be made leaves nothing behind.
class TestPackageFullDisk : public QObject
{
    Q_OBJECT

    QString m_disk;

private slots:
    void initTestCase()
    {
        // A small disk of its own, which only an administrator can mount.
        m_disk = TestEnvironment::current()->path() + QStringLiteral("/small-disk");
        QVERIFY(QDir().mkpath(m_disk));
        // Any result but 0 counts as no disk, whether mount refused or could not be started. A
        // skip here skips the test below as well, which would otherwise fill the real disk.
        if (QProcess::execute(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                    QStringLiteral("size=2m"), QStringLiteral("tmpfs"), m_disk})
            != 0)
            QSKIP("A small disk cannot be mounted here (not an administrator)");
    }
    void cleanupTestCase() { QProcess::execute(QStringLiteral("umount"), {m_disk}); }

    void aFullDiskIsSaidAndNothingIsLeftBehind()
    {
        const QString existing = m_disk + QStringLiteral("/Existing.kwvpkg");
        {
            CoreDataPackageController *made =
                CoreDataPackageController::getOrCreatePackageControllerForURL(existing);
            QVERIFY(made->open());
            made->managedObjectContext()->createNewPerson()->setLastName(QStringLiteral("Berg"));
            QVERIFY(made->save());
            CoreDataPackageController::removePackageController(made);
        }
        // The rest of the disk taken.
        QFile filler(m_disk + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // The flush is what finds the disk full: write alone may just fill QFile's buffer and
        // report success. The loop ends at the first block that does not get through.
        while (filler.write(block) == block.size() && filler.flush()) { }
        filler.close();
        const QStringList before =
            QDir(m_disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        CoreDataPackageController *opened =
            CoreDataPackageController::getOrCreatePackageControllerForURL(existing);
        Message error;
        // Opening succeeds although the lock cannot be written; the package falls back to
        // read-only mode, gives the full disk as its reason and still shows its 1 person.
        QVERIFY2(opened->open(&error), qPrintable(error.logLine()));
        QVERIFY(opened->isInReadOnlyMode());
        QCOMPARE(opened->readOnlyReason().key(), QLatin1String(DatabaseMessages::DiskFullForOpen));
        QCOMPARE(opened->managedObjectContext()->personCountInContext(), 1);
        CoreDataPackageController::removePackageController(opened);

        const QString fresh = m_disk + QStringLiteral("/Fresh.kwvpkg");
        CoreDataPackageController *created =
            CoreDataPackageController::getOrCreatePackageControllerForURL(fresh);
        error = Message();
        QVERIFY(!created->open(&error));
        QCOMPARE(error.key(), QLatin1String(DatabaseMessages::DiskFullForOpen));
        CoreDataPackageController::removePackageController(created);
        // Hidden entries are part of both listings, so a half-made package under a dotted name
        // would show up as well.
        QCOMPARE(QDir(m_disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
};

KW_TEST_MAIN(TestPackageFullDisk)
#include "tst_packagefulldisk.moc"
