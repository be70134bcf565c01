/*
 * Follows pictures and other media from a file or bytes into a package and out again as
 * thumbnails, positions and stored files. Tests that concern stored files open a Package, add
 * media through a Person, and then save, close or reopen it to see what lasts. Thumbnails may come
 * later than they are asked for, so they are read through readyThumbnail(). Test pictures are red
 * on one side and blue on the other, which makes a wrong turn visible in a single pixel.
 */
#include "tests/support/TestSupport.h"

#include "tests/support/CameraPictures.h"

#include "KinweaveCore/Media/MediaPictureReading.h"
#include "KinweaveCore/Media/MediaThumbnails.h"
#include "KinweaveCore/Model/Entities/MediaAudio.h"
#include "KinweaveCore/Model/Entities/MediaPDF.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaRelationAssignmentPicture.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/MediaVideo.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabaseMediaRecompressor.h"
#include "KinweaveCore/Support/Message.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <cstring>

using CameraPictures::cameraJPEG;
using CameraPictures::encoded;
using CameraPictures::pngDeclaring;

namespace {

// A picture whose left half is red and right half blue.
QImage halves(int width, int height)
{
    // The two colours show which way up a picture stands after turning and scaling. Tests sample
    // well away from the edge between them, where JPEG compression and scaling blend the colours.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixelColor(x, y, Qt::red);
    return image;
}

// True only if the file could be opened and took the full number of bytes. An existing file of
// that name is replaced.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Puts a file outside any package, as a user's own file would be, and returns its path, or an
// empty string if writing failed. The folder must exist even for a name that starts with "../",
// since the path is resolved through it.
QString outsideFile(const QString &name, const QByteArray &data)
{
    const QString folder = TestEnvironment::current()->path() + QStringLiteral("/outside");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    return writeFile(path, data) ? path : QString();
}

// Waits for a picture's thumbnail to be ready, as a tile does: for the change notice.
QImage readyThumbnail(MediaPicture *picture)
{
    // The observer is added before the thumbnail is first asked for, so a notice that comes at
    // once is not missed. The flag is declared before the owner because the callback writes to it.
    bool announced = false;
    QObject owner;
    picture->addObserver(QStringLiteral("thumbnail"), &owner, [&] { announced = true; });
    QImage thumbnail = picture->thumbnail();
    // Waits only when the thumbnail is not ready yet. If no notice comes before qWaitFor gives up,
    // the null image makes the caller's size check fail.
    if (!MediaThumbnails::shared().hasThumbnailReady(picture) && !QTest::qWaitFor([&] { return announced; }))
        return QImage();
    // Asked for again, because the image from the first call may date from before the thumbnail
    // was ready.
    return picture->thumbnail();
}

// Keeps a package open for as long as the object lives. The path depends on the name alone, so a
// second Package of the same name in the same test environment opens what the first one saved.
// Leaving the scope closes without saving, which several tests rely on.
struct Package
{
    QString path;
    CoreDataPackageController *controller = nullptr;
    explicit Package(const QString &name)
        : path(TestEnvironment::current()->path() + QLatin1Char('/') + name + QStringLiteral(".kwvpkg"))
    {
        open();
    }
    ~Package() { close(); }
    // Also used to open the package again after close(). The controller may then be a new one, so
    // objects and contexts from before must be fetched anew.
    bool open()
    {
        controller = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        Message error;
        const bool opened = controller->open(&error);
        if (!opened)
            qWarning().noquote() << error.logLine();
        return opened;
    }
    // Sets the pointer to null, so a test may close early and the destructor then does nothing
    // more.
    void close()
    {
        if (controller)
            CoreDataPackageController::removePackageController(controller);
        controller = nullptr;
    }
    // This and the two methods below go through the controller and so may be called only between
    // open() and close().
    ManagedObjectContext *context() const { return controller->managedObjectContext(); }
    QString media() const { return controller->mediaFolderPath(); }
    bool save() const
    {
        Message error;
        const bool saved = controller->save(&error);
        if (!saved)
            qWarning().noquote() << error.logLine();
        return saved;
    }
};

// Finds the picture again after reopening, when old pointers no longer serve. None and more than
// one both give null, so a stray duplicate fails the test as well.
MediaPicture *onlyPicture(ManagedObjectContext *context)
{
    const QList<MediaPicture *> pictures =
        context->objectsOfEntityAs<MediaPicture>(QStringLiteral("MediaPicture"));
    return pictures.size() == 1 ? pictures.first() : nullptr;
}

} // namespace

// Pictures, documents, sounds, films and links that records carry, and the files behind them.
class TestMediaPictures : public QObject
{
    Q_OBJECT

private slots:
    void aCameraPictureStandsUprightAndTellsWhereItWasTaken_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::newRow("north and east") << 59.3293 << 18.0686;
        // Negative values check the hemisphere: EXIF stores a position as unsigned numbers with a
        // letter for the direction, so the sign has to be put back on reading.
        QTest::newRow("south and west") << -34.6037 << -58.3816;
    }

    void aCameraPictureStandsUprightAndTellsWhereItWasTaken()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        Package package(QStringLiteral("Camera"));
        Person *person = package.context()->createNewPerson();
        // Stored 60 wide and 40 high, red on the left: shown upright it is 40 wide, red on top.
        const QString file =
            outsideFile(QStringLiteral("IMG_0001.JPG"), cameraJPEG(halves(600, 400), latitude, longitude));
        // The title comes from the file's name without its extension.
        MediaPicture *picture = person->createNewMediaPictureWithPath(file);
        QVERIFY(picture);
        QCOMPARE(picture->title(), QStringLiteral("IMG_0001"));

        const QImage thumbnail = readyThumbnail(picture);
        // Upright the picture is 400 by 600. Fitted into 256 the width is 400 * 256 / 600 = 170.7,
        // cut to 170. The samples at heights 20 and 235 lie on either side of the colour edge at
        // 128.
        QCOMPARE(thumbnail.size(), QSize(170, 256));
        QCOMPARE(QColor(thumbnail.pixel(85, 20)).red() > 200, true);
        QCOMPARE(QColor(thumbnail.pixel(85, 235)).blue() > 200, true);
        // Every other reading stands upright too.
        QCOMPARE(picture->picture().size(), QSize(400, 600));
        // The same cut applies at other sizes: 400 * 32 / 600 = 21.3 gives 21, and for 16 it is
        // 10.7, giving 10.
        QCOMPARE(picture->thumbnailWithSize(QSize(32, 32)).size(), QSize(21, 32));
        QCOMPARE(person->bestThumbnailImageWithSize(QSize(16, 16)).size(), QSize(10, 16));
        // Lists show it too, filling their square.
        const QImage cell = ListDisplayKeys::bestThumbnailImageWithSize(person, QSize(16, 16));
        // Asked for 16 by 16, the cell has 32 by 32 pixels and is a full square, unlike the narrow
        // 10 by 16 above. The sample near its top still has to be red.
        QCOMPARE(cell.size(), QSize(32, 32));
        QVERIFY(QColor(cell.pixel(16, 2)).red() > 200);

        QVERIFY(picture->hasCoordinateFromExif());
        // The position passes through fractions in the file and does not come back exactly, so a
        // small difference in degrees is allowed.
        QVERIFY(std::abs(picture->latitudeFromExifData() - latitude) < 1e-4);
        QVERIFY(std::abs(picture->longitudeFromExifData() - longitude) < 1e-4);
        // Reading by key must give the same answer as the method.
        QCOMPARE(picture->valueForKey(QStringLiteral("hasCoordinateFromExif")).toBool(), true);
        QCOMPARE(picture->dateFromExifData(), QDateTime(QDate(1987, 6, 14), QTime(15, 30)));

        // A picture without EXIF data has no position.
        MediaPicture *plain = person->createNewMediaPicture(encoded(halves(8, 8), "PNG"));
        QVERIFY(plain);
        QVERIFY(!plain->hasCoordinateFromExif());
    }

    // Making a large camera picture smaller keeps it upright, though the new bytes carry no EXIF.
    void aRecompressedCameraPictureStaysUpright()
    {
        // Stored 3200 by 2400, the picture is 2400 by 3200 upright. The longer side is brought
        // down to 3000, and the other becomes 2400 * 3000 / 3200 = 2250. Had the turn been lost,
        // the size would be 3000 by 2250 with red on the left.
        const QByteArray camera = cameraJPEG(halves(3200, 2400), 10, 10);
        const QImage smaller = QImage::fromData(DatabaseMediaRecompressor::recompressedPictureData(camera));
        QCOMPARE(smaller.size(), QSize(2250, 3000));
        QVERIFY(QColor(smaller.pixel(1125, 100)).red() > 200);
        QVERIFY(QColor(smaller.pixel(1125, 2900)).blue() > 200);
    }

    // Optimising leaves the stored file alone until the document is saved: a database closed
    // without saving (or reverted) keeps the old picture, a saved one shows the smaller copy.
    void optimisingWritesANewFileAndKeepsTheOldUntilSaved()
    {
        // This one has no turn to apply, so its reduced size is 3000 by 2250.
        const QByteArray big = encoded(halves(3200, 2400), "JPEG");
        QString stored;
        {
            Package package(QStringLiteral("Optimised"));
            Person *person = package.context()->createNewPerson();
            MediaPicture *picture =
                person->createNewMediaPictureWithPath(outsideFile(QStringLiteral("scan.jpg"), big));
            QVERIFY(picture);
            stored = picture->pictureFilePath();
            QVERIFY(package.save());

            // The recompressor is given just the path, yet the picture of the open package shows
            // the result below, so both work on the same open document.
            DatabaseMediaRecompressor recompressor(package.path);
            recompressor.setSaveAfterRecompress(false);
            QCOMPARE(recompressor.recompressMedia(), 1);
            QCOMPARE(recompressor.evaluatedMedia(), 1);
            // The file on disk keeps its old length while the picture in memory already answers
            // with the smaller bytes. That is what makes closing without saving harmless to the
            // old picture.
            QCOMPARE(QFile(stored).size(), qint64(big.size()));
            QCOMPARE(QImage::fromData(picture->pictureData()).size(), QSize(3000, 2250));
        } // closed without saving
        {
            Package package(QStringLiteral("Optimised"));
            MediaPicture *picture = onlyPicture(package.context());
            QVERIFY(picture);
            QCOMPARE(picture->pictureFilePath(), stored);
            QCOMPARE(QFile(stored).size(), qint64(big.size()));

            // Saving is left at its default here, so this pass writes the document itself and no
            // call to save() follows.
            DatabaseMediaRecompressor recompressor(package.path);
            QCOMPARE(recompressor.recompressMedia(), 1);
        }
        Package package(QStringLiteral("Optimised"));
        MediaPicture *picture = onlyPicture(package.context());
        QVERIFY(picture);
        // A new path shows that the smaller copy was written beside the old file and not over it.
        QVERIFY(picture->pictureFilePath() != stored);
        // The smaller bytes are what the saved picture holds now, as for an edited picture.
        QCOMPARE(QImage::fromData(picture->pictureData()).size(), QSize(3000, 2250));
        // A second pass finds nothing left to do.
        DatabaseMediaRecompressor again(package.path);
        // The picture is looked at again but is within 3000 already, so none is changed.
        // Compressing it anew on each pass would cost quality every time.
        QCOMPARE(again.recompressMedia(), 0);
        QCOMPARE(again.evaluatedMedia(), 1);
    }

    // The file goes into the package's media folder under a name of the program's own, stays there
    // across saving and reopening, and goes once its deletion is saved (not while it can be undone).
    void theStoredFileLivesAndGoesWithItsMedium()
    {
        auto package = std::make_unique<Package>(QStringLiteral("Stored"));
        Person *person = package->context()->createNewPerson();
        person->setFirstName(QStringLiteral("Ada"));
        // The name climbs out of the "outside" folder and holds the person's name, so the checks
        // below can tell that neither the path nor the name is taken over into the package.
        const QString original =
            outsideFile(QStringLiteral("../Ada at the fair.jpeg"), encoded(halves(40, 30), "JPEG"));
        MediaPicture *picture = person->createNewMediaPictureWithPath(original);
        QVERIFY(picture);
        const QString stored = picture->pictureFilePath();
        QCOMPARE(QFileInfo(stored).absolutePath(), QFileInfo(package->media()).absoluteFilePath());
        QVERIFY(!QFileInfo(stored).fileName().contains(QStringLiteral("Ada")));
        // The extension is the one part of the name that is kept, and the user's own file stays
        // where it was because the package holds a copy.
        QCOMPARE(QFileInfo(stored).suffix(), QStringLiteral("jpeg"));
        QVERIFY(QFileInfo::exists(original));
        QVERIFY(package->save());

        package->close();
        QVERIFY(package->open());
        // The old pointer belonged to the closed context, so the picture is looked up again.
        picture = onlyPicture(package->context());
        QVERIFY(picture);
        QCOMPARE(picture->pictureFilePath(), stored);
        QCOMPARE(readyThumbnail(picture).size(), QSize(40, 30));

        ManagedObjectContext *context = package->context();
        context->deleteObject(picture);
        context->processPendingChanges();
        QVERIFY(QFileInfo::exists(stored)); // not saved: the deletion can still be taken back
        // The deletion is undone before it was ever saved, so the save that follows must not
        // remove the file.
        context->undoManager()->undo();
        context->processPendingChanges();
        QVERIFY(package->save());
        QVERIFY(QFileInfo::exists(stored));

        context->deleteObject(picture);
        // This time the deletion itself is saved, and the file leaves its place.
        QVERIFY(package->save());
        QVERIFY(!QFileInfo::exists(stored));
        // Taken back after the save, the medium finds its file again.
        context->undoManager()->undo();
        QVERIFY(package->save());
        QVERIFY(QFileInfo::exists(stored));
        QVERIFY(!readyThumbnail(picture).isNull());

        // Deleted and saved once more, this time with no undo, so that closing can clear away what
        // was kept.
        context->deleteObject(picture);
        QVERIFY(package->save());
        package->close();
        // The folder is taken from the stored path, as media() needs an open controller. Hidden
        // files are listed too, so leftovers with a leading dot would be found; folders are not,
        // hence the separate check below.
        QVERIFY(QDir(QFileInfo(stored).absolutePath())
                    .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
        QVERIFY(package->open());
        QVERIFY(!onlyPicture(package->context()));
        QVERIFY(!QDir(package->media() + QStringLiteral("/.removed")).exists());
    }

    // The content and not the extension decides: a PNG named a.pdf is taken as a picture, while a
    // PDF named a.png is refused as one.
    void eachKindTakesOnlyItsFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("made");
        const QByteArray pdf("%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");
        // The length is given because the literal contains zero bytes, at the first of which it
        // would otherwise end. The header is 16 bytes and the zeros bring the file to 44.
        const QByteArray wav = QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + QByteArray(28, '\0');
        const QByteArray png = encoded(halves(4, 4), "PNG");
        QTest::newRow("picture") << "a.png" << png << "picture" << true;
        QTest::newRow("picture named as a document") << "a.pdf" << png << "picture" << true;
        QTest::newRow("document as a picture") << "a.png" << pdf << "picture" << false;
        QTest::newRow("document") << "a.pdf" << pdf << "pdf" << true;
        QTest::newRow("picture as a document") << "a.pdf" << png << "pdf" << false;
        QTest::newRow("sound") << "a.wav" << wav << "audio" << true;
        QTest::newRow("words named as a sound") << "a.mp3" << QByteArray("just words\n") << "audio" << false;
        // The literal is split after \x14 because the next letter, f, is also a hexadecimal digit
        // and would be read as part of the escape. The length of 20 is given for the zero bytes.
        QTest::newRow("film") << "a.mov"
                              << QByteArray("\0\0\0\x14"
                                            "ftypqt  \0\0\x02\0qt  ",
                                     20)
                + QByteArray(40, '\0')
                              << "video" << true;
        QTest::newRow("sound as a film") << "a.wav" << wav << "video" << false;
    }

    void eachKindTakesOnlyItsFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, kind);
        QFETCH(bool, made);
        Package package(QStringLiteral("Kinds"));
        Person *person = package.context()->createNewPerson();
        const QString file = outsideFile(name, content);
        // Stays null when the content is refused. Each branch also notes the entity that an
        // accepted file has to become.
        BaseMedia *media = nullptr;
        QString entity;
        if (kind == QLatin1String("picture"))
            media = person->createNewMediaPictureWithPath(file), entity = QStringLiteral("MediaPicture");
        else if (kind == QLatin1String("pdf"))
            media = person->createNewMediaPDFWithPath(file), entity = QStringLiteral("MediaPDF");
        else if (kind == QLatin1String("audio"))
            media = person->createNewMediaAudioWithPath(file), entity = QStringLiteral("MediaAudio");
        else
            media = person->createNewMediaVideoWithPath(file), entity = QStringLiteral("MediaVideo");
        QCOMPARE(media != nullptr, made);
        // A refused file must leave no empty medium behind on the person.
        QCOMPARE(person->allMedia().size(), qsizetype(made ? 1 : 0));
        // The checks below use the medium, which does not exist in the refused rows.
        if (!made)
            return;
        QCOMPARE(media->entityName(), entity);
        QVERIFY(QFileInfo::exists(media->storedFilePath()));
        // Equal lengths show that the content was stored as it came, without being encoded again.
        QCOMPARE(QFileInfo(media->storedFilePath()).size(), qint64(content.size()));
        // Kinds without pictures of their own show their kind's icon in tiles.
        QVERIFY(!media->thumbnail().isNull() || entity == QLatin1String("MediaPicture"));
        QVERIFY(!media->icon().isNull());
    }

    void pictureDataAndWebLinksBecomeMedia()
    {
        Package package(QStringLiteral("Data"));
        Person *person = package.context()->createNewPerson();
        person->setFirstName(QStringLiteral("Ada"));
        // Bytes that cannot be read as a picture give null, and the person keeps an empty list.
        QVERIFY(!person->createNewMediaPicture(QByteArray("no picture at all")));
        QVERIFY(person->allMedia().isEmpty());

        MediaPicture *picture = person->createNewMediaPicture(encoded(halves(20, 10), "PNG"));
        QVERIFY(picture);
        QVERIFY(QFileInfo::exists(picture->pictureFilePath()));
        // There is no file name to go by here, so the extension has to come from the format of the
        // bytes.
        QCOMPARE(QFileInfo(picture->pictureFilePath()).suffix(), QStringLiteral("png"));
        QCOMPARE(readyThumbnail(picture).size(), QSize(20, 10));
        QCOMPARE(picture->titleOrUnnamedString(), L("CoreCommon", "_Common_UnnamedTitle"));

        MediaURL *link = person->createNewMediaURL();
        QVERIFY(link);
        // The media come back in the order in which they were added.
        QCOMPARE(person->allMedia(), (QList<BaseMedia *> {picture, link}));
        QVERIFY(link->url().isEmpty());
        QCOMPARE(link->valueForKey(QStringLiteral("icon")).value<QImage>().isNull(), false);
        // With one holder, the text for all related holders is just that person's description.
        QCOMPARE(
            link->valueForKey(QStringLiteral("objectDescriptionsForAllRelatedMediaContainers")).toString(),
            person->objectDescription());

        // A new picture of its own replaces the thumbnail, which tells its tile.
        picture->setPictureData(encoded(QImage(QSize(12, 12), QImage::Format_RGB32), "PNG"));
        // Repeated until the size fits, since the thumbnail of the old picture may still count as
        // ready on the first try.
        QTRY_COMPARE(readyThumbnail(picture).size(), QSize(12, 12));
    }

    // A photograph as today's phones take it (48 million pixels) is read whole and at the size it is
    // shown; a file that declares more pixels than any picture has (a PNG of a few bytes claiming
    // 60000 × 60000) is refused before anything is decoded.
    void largePicturesAreReadAndBombsAreRefused()
    {
        QByteArray jpeg;
        {
            QImage photo(8000, 6000, QImage::Format_RGB32);
            photo.fill(QColor(40, 120, 200));
            jpeg = encoded(photo, "JPG");
        }
        // Starts with the opposite of the expected answer, so the reader has to set it and a flag
        // left untouched fails the test.
        bool refused = true;
        QCOMPARE(
            MediaPictureReading::read(jpeg, QString(), QSize(800, 800), &refused).size(), QSize(800, 600));
        QVERIFY(!refused);
        QCOMPARE(MediaPictureReading::read(jpeg, QString()).size(), QSize(8000, 6000));

        const QByteArray bomb = pngDeclaring(60000, 60000);
        // The declared size can be asked for without decoding. At four bytes a pixel, the 3600
        // million pixels claimed here would need 14.4 GB.
        QCOMPARE(MediaPictureReading::shownSize(bomb, QString()), QSize(60000, 60000));
        QVERIFY(MediaPictureReading::isTooLarge(QSize(60000, 60000)));
        QVERIFY(!MediaPictureReading::isTooLarge(QSize(8000, 6000)));
        // Tried with and without a size to fit, because asking for a small result must not get
        // round the limit on the declared size.
        for (const QSize &fit : {QSize(), QSize(100, 100)}) {
            refused = false;
            QVERIFY(MediaPictureReading::read(bomb, QString(), fit, &refused).isNull());
            QVERIFY(refused);
        }
    }

    // Needs no package: the relation between person and picture can be tested in a bare context.
    void aLinkMarkedAsARegionGetsOne()
    {
        ManagedObjectContext context;
        Person *person = context.createNewPerson();
        MediaPicture *picture = person->createNewMediaPicture(encoded(halves(20, 10), "PNG"));
        QVERIFY(picture);
        MediaRelation *relation = person->mediaRelations().first();
        QVERIFY(!relation->hasMediaRelationAssignment());
        // Setting the flag by key creates the region. The value is not merely stored, as the
        // object can be fetched right after.
        relation->setValueForKey(true, QStringLiteral("hasMediaRelationAssignment"));
        MediaRelationAssignmentPicture *region = relation->mediaRelationAssignment();
        QVERIFY(region);
        // The region is given as fractions of the picture, so left edge plus width may not pass 1.
        // It must also have some area, as an empty one could not be seen or taken hold of.
        QVERIFY(region->rectWidth() > 0 && region->rectX() + region->rectWidth() <= 1);
        QVERIFY(region->rectHeight() > 0 && region->rectY() + region->rectHeight() <= 1);
        QCOMPARE(relation->valueForKey(QStringLiteral("hasMediaRelationAssignment")).toBool(), true);
        // Clearing the flag detaches the region and deletes it as well, so it does not stay in the
        // context without a relation. The old pointer is used once more just to ask whether it is
        // deleted.
        relation->setHasMediaRelationAssignment(false);
        QVERIFY(!relation->mediaRelationAssignment());
        QVERIFY(region->isDeleted());
    }
};

KW_TEST_MAIN(TestMediaPictures)
#include "tst_mediapictures.moc"
