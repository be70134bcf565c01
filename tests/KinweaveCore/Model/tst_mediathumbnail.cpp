/*
 * Checks which picture represents a person and how its thumbnail is sized. The first test keeps
 * pictures as bytes in the records and changes their order. The second stores only a file
 * identifier and lets the package's media folder supply the bytes, with identifiers that may and
 * may not be followed. Both read the result through bestThumbnailImageWithSize(), where a null
 * image means that there is nothing to show.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Message.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

namespace {

// Encodes a plain image of one colour in memory. The buffer writes straight into data, which is
// complete once save() returns.
QByteArray png(int width, int height, const QColor &color = QColor(90, 120, 150))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

// The picture that stands for a record, as editors and tiles show it.
class TestMediaThumbnail : public QObject
{
    Q_OBJECT

private slots:
    void firstPictureInTheOrderStandsForTheRecord()
    {
        ManagedObjectContext context;
        Person *person = context.createNewPerson();
        QVERIFY(!person->findBestMediaPictureRepresentation());
        QVERIFY(person->bestThumbnailImageWithSize(QSize(128, 128)).isNull());

        // A link is no picture; the first picture after it is.
        auto *link = context.insertNew<MediaURL>();
        person->addMedia(link);
        auto *wide = context.insertNew<MediaPicture>();
        // Fitted into a square of 128, the width of 300 becomes 128 and the height 200 * 128 / 300
        // = 85.3, hence the 85 expected below.
        wide->setPictureData(png(300, 200));
        person->addMedia(wide);
        auto *tall = context.insertNew<MediaPicture>();
        tall->setPictureData(png(20, 40, Qt::red));
        person->addMedia(tall);
        QCOMPARE(person->findBestMediaPictureRepresentation(), wide);
        QCOMPARE(person->valueForKey(QStringLiteral("findBestMediaPictureRepresentation")), kvcVariant(wide));
        // Fitted into the size, proportions kept.
        QCOMPARE(person->bestThumbnailImageWithSize(QSize(128, 128)).size(), QSize(128, 85));

        // The order of the media decides, not the order in which they were added: tall came last
        // and now stands first.
        person->orderMediaToFront(tall);
        QCOMPARE(person->findBestMediaPictureRepresentation(), tall);
        // Small pictures are not enlarged.
        const QImage small = person->bestThumbnailImageWithSize(QSize(128, 128));
        QCOMPARE(small.size(), QSize(20, 40));
        // The red pixel proves that the image comes from tall, since wide has the default colour.
        QCOMPARE(small.pixelColor(5, 5), QColor(Qt::red));

        // Data that is no image gives no thumbnail.
        tall->setPictureData(QByteArray("not a picture"));
        // tall is still first in the order. Its unreadable data gives a null image, with no
        // fallback to wide.
        QVERIFY(person->bestThumbnailImageWithSize(QSize(128, 128)).isNull());
    }

    void picturesKeptAsFilesAreReadOnlyFromTheMediaFolder_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("found");
        // The only identifier to be accepted is a plain, visible file name that exists directly in
        // the media folder.
        QTest::newRow("file in the media folder") << QStringLiteral("portrait.png") << true;
        QTest::newRow("missing file") << QStringLiteral("gone.png") << false;
        QTest::newRow("path out of the folder") << QStringLiteral("../outside.png") << false;
        QTest::newRow("path into a subfolder") << QStringLiteral("sub/inner.png") << false;
        QTest::newRow("hidden file") << QStringLiteral(".portrait.png") << false;
        QTest::newRow("no identifier") << QString() << false;
    }

    void picturesKeptAsFilesAreReadOnlyFromTheMediaFolder()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, found);
        const QString path = TestEnvironment::current()->path() + QStringLiteral("/Thumbnails.kwvpkg");
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        Message error;
        QVERIFY2(package->open(&error), qPrintable(error.logLine()));
        const QString media = package->mediaFolderPath();
        // The hidden file and the one in the subfolder really exist as valid pictures. Their rows
        // therefore fail because of the identifier and not because the file is absent.
        QVERIFY(QDir().mkpath(media + QStringLiteral("/sub")));
        QVERIFY(writeFile(media + QStringLiteral("/portrait.png"), png(64, 48)));
        QVERIFY(writeFile(media + QStringLiteral("/.portrait.png"), png(64, 48)));
        QVERIFY(writeFile(media + QStringLiteral("/sub/inner.png"), png(64, 48)));
        QVERIFY(writeFile(path + QStringLiteral("/outside.png"), png(64, 48)));

        ManagedObjectContext *context = package->managedObjectContext();
        Person *person = context->createNewPerson();
        auto *picture = context->insertNew<MediaPicture>();
        picture->setPictureFileIdentifier(identifier);
        person->addMedia(picture);
        const QImage thumbnail = person->bestThumbnailImageWithSize(QSize(32, 32));
        // A refused identifier shows only as a null image; no error is reported to the caller.
        QCOMPARE(!thumbnail.isNull(), found);
        if (found)
            QCOMPARE(thumbnail.size(), QSize(32, 24));
        // The next row opens the same path again, so this row gives its controller up.
        CoreDataPackageController::removePackageController(package);
    }
};

KW_TEST_MAIN(TestMediaThumbnail)
#include "tst_mediathumbnail.moc"
