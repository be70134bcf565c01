/*
 * Builds a small pictures folder on disk, with links that lead out of it, within it and back up,
 * and checks what the library shows of it. The test first lays out files and links, then sets the
 * folder through a static call, and then reads albums, images, thumbnails and dates through one
 * library object. Paths returned by the album walk feed the later image and thumbnail calls. The
 * folder setting belongs to the class, so the test resets it at the end.
 */
#include "tests/support/CameraPictures.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Media/PhotoLibraryProvider.h"

#include <QDir>
#include <QFile>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    // The destructor closes and flushes the file on return, so the library finds the bytes on
    // disk.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList names(const QList<PhotoLibraryProvider::Image> &images)
{
    QStringList result;
    for (const PhotoLibraryProvider::Image &image : images)
        result.append(image.name);
    return result;
}

} // namespace

// The pictures folder as a library: what it lists, and that it reads nothing outside itself.
class TestPhotoLibrary : public QObject
{
    Q_OBJECT

private slots:
    void albumsPicturesAndDatesStayInsideTheFolder()
    {
        const QString top = TestEnvironment::current()->path();
        const QString folder = top + QStringLiteral("/Pictures");
        QDir().mkpath(folder + QStringLiteral("/Family/Old"));
        QDir().mkpath(top + QStringLiteral("/Private"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // The camera picture is written first although it sorts after Plain, so the name check
        // below also covers the order of the list.
        write(folder + QStringLiteral("/Family/Taken.jpg"), CameraPictures::cameraJPEG(image, 59.3, 18.1));
        write(folder + QStringLiteral("/Family/Plain.png"), CameraPictures::encoded(image, "PNG"));
        write(folder + QStringLiteral("/Family/notes.txt"), "not a picture");
        write(top + QStringLiteral("/Private/Secret.png"), CameraPictures::encoded(image, "PNG"));
        // Links out of the folder, a link within it and a link back up that would go round for ever.
        QVERIFY(QFile::link(
            top + QStringLiteral("/Private/Secret.png"), folder + QStringLiteral("/Family/Secret.png")));
        QVERIFY(QFile::link(top + QStringLiteral("/Private"), folder + QStringLiteral("/Private")));
        QVERIFY(QFile::link(
            folder + QStringLiteral("/Family/Plain.png"), folder + QStringLiteral("/Family/Old/Again.png")));
        QVERIFY(QFile::link(folder + QStringLiteral("/Family"), folder + QStringLiteral("/Family/Old/Up")));

        PhotoLibraryProvider::setPicturesFolder(folder);
        QVERIFY(PhotoLibraryProvider::isAvailable());
        const PhotoLibraryProvider library;
        const PhotoLibraryProvider::Album root = library.rootAlbum();
        QCOMPARE(root.name, QStringLiteral("Pictures"));
        // Family alone counts: the link named Private leads out of the folder and must not show up
        // as an album.
        QCOMPARE(root.albums.size(), qsizetype(1));
        const PhotoLibraryProvider::Album &family = root.albums.first();
        QCOMPARE(family.identifier, QStringLiteral("Family"));
        QCOMPARE(family.albums.size(), qsizetype(1));
        QCOMPARE(family.albums.first().identifier, QStringLiteral("Family/Old"));
        QVERIFY(family.albums.first().albums.isEmpty());

        const QList<PhotoLibraryProvider::Image> pictures = library.images(family.path);
        QCOMPARE(names(pictures), (QStringList {QStringLiteral("Plain"), QStringLiteral("Taken")}));
        // A link whose target lies inside the folder is listed, under the link's own name and not
        // its target's.
        QCOMPARE(names(library.images(family.albums.first().path)), QStringList {QStringLiteral("Again")});
        QVERIFY(library.images(top + QStringLiteral("/Private")).isEmpty());
        QVERIFY(library.thumbnail(top + QStringLiteral("/Private/Secret.png"), QSize(20, 20)).isNull());
        // This path starts with the folder, but its target does not, so comparing path text alone
        // would let it through.
        QVERIFY(library.thumbnail(folder + QStringLiteral("/Family/Secret.png"), QSize(20, 20)).isNull());
        // 40 by 30 fitted into 20 by 20 is halved to 20 by 15, keeping its shape.
        QCOMPARE(library.thumbnail(pictures.first().filePath, QSize(20, 20)).size(), QSize(20, 15));

        // When it was taken, where the camera says so; else when the file was written.
        QCOMPARE(library.date(pictures.at(1)), QDateTime(QDate(1987, 6, 14), QTime(15, 30)));
        QCOMPARE(library.date(pictures.at(0)), QFileInfo(pictures.at(0).filePath).lastModified());

        PhotoLibraryProvider::setPicturesFolder(top + QStringLiteral("/Missing"));
        QVERIFY(!PhotoLibraryProvider::isAvailable());
        QVERIFY(PhotoLibraryProvider().rootAlbum().name.isEmpty());
        PhotoLibraryProvider::setPicturesFolder(QString());
    }
};

KW_TEST_MAIN(TestPhotoLibrary)
#include "tst_photolibrary.moc"
