#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/BackupManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Support/Message.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// A package from outside may hold links (absolute or relative) that lead out of it: whatever the
// program reads, writes, moves or removes in a package, a file outside the package stays as it was.
namespace {
enum class Where {
    HeldBackFolderAbsoluteLink, // Media/.removed → outside, opened for writing
    HeldBackFolderRelativeLink, // Media/.removed → ../../../../outside, opened for writing
    MediaFolderLink, // Media → outside, opened for writing
    StoreLink, // the store → a file outside
    HeldBackFolderLinkedWhileOpen, // Media/.removed becomes a link, then the package closes
    MediaFolderLinkedWhileOpen, // Media becomes a link, then a medium is added and one deleted
    MediaFileLink, // a medium's file is a link to a file outside
    CopyWithoutMedia, // a copy without media of a package whose Media became a link
    Backup, // a backup of a package with a link inside
};

QString write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Every file below folder with its content: what must stay as it was.
QMap<QString, QByteArray> contentOf(const QString &folder)
{
    QMap<QString, QByteArray> content;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        content.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return content;
}

// A package's controller for as long as it lives (closed with it).
struct Controller
{
    explicit Controller(const QString &path)
        : controller(CoreDataPackageController::getOrCreatePackageControllerForURL(path))
    {
    }
    ~Controller() { CoreDataPackageController::removePackageController(controller); }
    Controller(const Controller &) = delete;
    Controller &operator=(const Controller &) = delete;
    CoreDataPackageController &operator*() const { return *controller; }
    CoreDataPackageController *controller;
};

const QByteArray kPicture = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");
} // namespace

class TestPackagePlaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { DatabasesManager::sharedDatabasesManager()->startup(); }

    void nothingOutsideThePackageIsTouched_data()
    {
        QTest::addColumn<Where>("place");
        QTest::addColumn<bool>("opens");
        QTest::newRow("held-back folder, absolute link") << Where::HeldBackFolderAbsoluteLink << false;
        QTest::newRow("held-back folder, relative link") << Where::HeldBackFolderRelativeLink << false;
        QTest::newRow("media folder link") << Where::MediaFolderLink << false;
        QTest::newRow("store link") << Where::StoreLink << false;
        QTest::newRow("held-back folder linked while open") << Where::HeldBackFolderLinkedWhileOpen << true;
        QTest::newRow("media folder linked while open") << Where::MediaFolderLinkedWhileOpen << true;
        QTest::newRow("medium's file a link") << Where::MediaFileLink << true;
        QTest::newRow("copy without media") << Where::CopyWithoutMedia << true;
        QTest::newRow("backup") << Where::Backup << true;
    }
    void nothingOutsideThePackageIsTouched()
    {
        QFETCH(Where, place);
        QFETCH(bool, opens);
        // <root>/outside/… is what a link names; <root>/Trees/Databases/X.kwvpkg the package.
        const QString root =
            TestEnvironment::current()->path() + QStringLiteral("/places-%1").arg(int(place));
        const QString outside = root + QStringLiteral("/outside");
        write(outside + QStringLiteral("/letter.txt"), "keep me");
        write(outside + QStringLiteral("/photos/a.jpg"), kPicture);
        const QString package = root + QStringLiteral("/Trees/Databases/X.kwvpkg");
        const QString media = package + QStringLiteral("/Media");
        QVERIFY(QDir().mkpath(QFileInfo(package).absolutePath()));

        // The package is made whole first, with one medium.
        QString mediumFile;
        {
            const Controller controller(package);
            CoreDataPackageController &made = *controller;
            QVERIFY(made.open());
            Person *person = made.managedObjectContext()->createNewPerson();
            MediaPicture *picture = person->createNewMediaPicture(kPicture);
            QVERIFY(picture);
            mediumFile = picture->pictureFilePath();
            QVERIFY(!mediumFile.isEmpty());
            QVERIFY(made.save());
        }
        switch (place) {
        case Where::HeldBackFolderAbsoluteLink:
            QVERIFY(QFile::link(outside, media + QStringLiteral("/.removed")));
            break;
        case Where::HeldBackFolderRelativeLink:
            QVERIFY(QFile::link(QStringLiteral("../../../../outside"), media + QStringLiteral("/.removed")));
            break;
        case Where::MediaFolderLink:
            QVERIFY(QDir(media).removeRecursively());
            QVERIFY(QFile::link(outside + QStringLiteral("/photos"), media));
            break;
        case Where::StoreLink: {
            const QString store =
                package + QLatin1Char('/') + QLatin1String(CoreDataPackageController::storeFileName);
            QVERIFY(QFile::rename(store, outside + QStringLiteral("/store")));
            QVERIFY(QFile::link(outside + QStringLiteral("/store"), store));
            break;
        }
        case Where::MediaFileLink:
            QVERIFY(QFile::remove(mediumFile));
            QVERIFY(QFile::link(outside + QStringLiteral("/letter.txt"), mediumFile));
            break;
        case Where::MediaFolderLinkedWhileOpen:
            // A file of the same name as the medium's, which its deletion would move away.
            write(outside + QStringLiteral("/photos/") + QFileInfo(mediumFile).fileName(), "outside");
            break;
        default:
            break;
        }
        const QMap<QString, QByteArray> outsideBefore = contentOf(outside);

        const Controller opened(package);
        CoreDataPackageController &controller = *opened;
        Message error;
        QCOMPARE(controller.open(&error), opens);
        if (!opens) {
            QCOMPARE(error.key(), QLatin1String(DatabaseMessages::LeadsOutOfPackage));
            QVERIFY2(error.text().contains(QStringLiteral("X")), qPrintable(error.text()));
        } else {
            ManagedObjectContext *context = controller.managedObjectContext();
            auto pictures = context->objectsOfEntityAs<MediaPicture>(MediaPicture::entityNameOfClass());
            QCOMPARE(pictures.size(), 1);
            switch (place) {
            case Where::HeldBackFolderLinkedWhileOpen:
                QVERIFY(QDir(media + QStringLiteral("/.removed")).removeRecursively());
                QVERIFY(QFile::link(outside, media + QStringLiteral("/.removed")));
                context->deleteObject(pictures.first());
                QVERIFY(controller.save());
                break;
            case Where::MediaFolderLinkedWhileOpen: {
                QVERIFY(QFile::rename(media, package + QStringLiteral("/Media-aside")));
                QVERIFY(QFile::link(outside + QStringLiteral("/photos"), media));
                context->deleteObject(pictures.first());
                context->createNewPerson()->createNewMediaPicture(kPicture);
                QVERIFY(controller.save());
                break;
            }
            case Where::MediaFileLink:
                // Read through, the letter would show as the picture (and leave with the tree).
                QVERIFY(pictures.first()->pictureFilePath().isEmpty());
                break;
            case Where::CopyWithoutMedia:
                QVERIFY(QFile::rename(media, package + QStringLiteral("/Media-aside")));
                QVERIFY(QFile::link(outside + QStringLiteral("/photos"), media));
                QVERIFY(controller.copyToURL(root + QStringLiteral("/Copy.kwvpkg"), false, &error));
                break;
            case Where::Backup: {
                QVERIFY(QFile::link(outside, media + QStringLiteral("/elsewhere")));
                const QString backup =
                    BackupManager::sharedBackupManager()->copyDatabaseAtURLToBackup(package, false, &error);
                QVERIFY2(!backup.isEmpty(), qPrintable(error.logLine()));
                // What the link names is not in the backup, nor the link.
                QVERIFY(!QFileInfo(backup + QStringLiteral("/Media/elsewhere")).isSymLink());
                QVERIFY(!QFileInfo::exists(backup + QStringLiteral("/Media/elsewhere/letter.txt")));
                break;
            }
            default:
                break;
            }
            controller.close();
        }
        QCOMPARE(contentOf(outside), outsideBefore);
    }
};

KW_TEST_MAIN(TestPackagePlaces)
#include "tst_packageplaces.moc"
