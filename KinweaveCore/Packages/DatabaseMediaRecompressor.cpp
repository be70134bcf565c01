/*
 * Finds pictures that exceed a pixel or byte limit and encodes them again when that saves space.
 * One loop over the picture objects serves both the check after a conversion and the real run, and
 * a flag decides whether it only counts or also changes them. Pictures are taken from the database
 * object or, if it holds no bytes, from the media folder. New bytes are set on the objects, and
 * recompressMedia then saves the package unless told not to.
 */
#include "KinweaveCore/Packages/DatabaseMediaRecompressor.h"

#include "KinweaveCore/Media/MediaPictureReading.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/MediaFiles.h"
#include "KinweaveCore/Packages/CoreDataModelHelper.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/PackagesLogging.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QUuid>

namespace {
// Empty data and data whose image size cannot be read count as not oversized, so unknown formats
// are left alone.
bool isOversized(const QByteArray &data)
{
    if (data.isEmpty())
        return false;
    QBuffer buffer;
    buffer.setData(data);
    // QImageReader opens the buffer itself, and size() usually needs only the header, so testing a
    // picture is much cheaper than decoding it.
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid())
        return false;
    // Either limit is enough: a picture 3000 pixels wide with 5 MB of data is oversized by its
    // bytes, and one of 3001 pixels by its width.
    return std::max(size.width(), size.height()) > DatabaseMediaRecompressor::maximumPixelSize
        || data.size() > DatabaseMediaRecompressor::maximumByteSize;
}

} // namespace

DatabaseMediaRecompressor::DatabaseMediaRecompressor(const QString &databasePath)
    : m_path(databasePath)
{
}

QByteArray DatabaseMediaRecompressor::recompressedPictureData(const QByteArray &data)
{
    if (!isOversized(data))
        return QByteArray();
    // Turned upright first: the new bytes carry no EXIF orientation to turn them by.
    QImage image = MediaPictureReading::read(data, QString());
    if (image.isNull())
        return QByteArray();
    // A picture over the byte limit only keeps its dimensions. One of 6000 by 4000 pixels becomes
    // 3000 by 2000.
    if (std::max(image.width(), image.height()) > maximumPixelSize)
        image =
            image.scaled(maximumPixelSize, maximumPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // Transparency needs a format that keeps it.
    const bool ok = image.hasAlphaChannel() ? image.save(&buffer, "PNG") : image.save(&buffer, "JPEG", 85);
    // A result that is not strictly smaller is dropped, since replacing the picture would lose
    // quality and gain nothing.
    if (!ok || encoded.isEmpty() || encoded.size() >= data.size())
        return QByteArray();
    return encoded;
}

int DatabaseMediaRecompressor::oversizedPictureCount(
    ManagedObjectContext *context, const QString &mediaFolder, bool recompress, int *evaluated)
{
    int count = 0;
    for (MediaPicture *picture :
        context->objectsOfEntityAs<MediaPicture>(MediaPicture::entityNameOfClass())) {
        // Counted before any test, so pictures without readable data are included.
        if (evaluated)
            ++*evaluated;
        const QByteArray stored = picture->pictureData();
        if (!stored.isEmpty()) {
            // Counting looks at size alone and does not try the encoding. It can therefore report
            // more pictures than a real run changes.
            if (!recompress) {
                count += isOversized(stored) ? 1 : 0;
                continue;
            }
            const QByteArray smaller = recompressedPictureData(stored);
            if (!smaller.isEmpty()) {
                picture->setPictureData(smaller);
                ++count;
            }
            continue;
        }
        // Reached only when the object holds no bytes itself. An empty path or a missing or
        // unreadable file skips this picture and the loop goes on.
        const QString file = MediaFiles::mediaFilePath(mediaFolder, picture->pictureFileIdentifier());
        if (file.isEmpty() || !QFileInfo(file).isFile())
            continue;
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = in.readAll();
        in.close();
        if (!recompress) {
            count += isOversized(data) ? 1 : 0;
            continue;
        }
        const QByteArray smaller = recompressedPictureData(data);
        if (smaller.isEmpty())
            continue;
        // The new bytes go into the context under a new file name, as an edited picture's do: the old
        // file stays until the package is saved, so reverting the document keeps the old picture.
        const bool png = smaller.startsWith("\x89PNG");
        // The extension follows the format recompressedPictureData chose, which the leading bytes
        // of a PNG reveal. A former PNG without transparency thus gets a .jpg name.
        picture->setPictureData(smaller);
        picture->setPictureFileIdentifier(QUuid::createUuid().toString(QUuid::WithoutBraces)
            + (png ? QStringLiteral(".png") : QStringLiteral(".jpg")));
        ++count;
    }
    return count;
}

bool DatabaseMediaRecompressor::needsToRecompressMediaForDatabaseAtPath(
    const QString &path, int migratedFromVersion)
{
    // Only databases that came from an earlier model are examined. For others the package is not
    // even opened.
    if (migratedFromVersion >= CoreDataModelHelper::currentDatabaseVersion())
        return false;
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    // Remembered before open(), so a package that was already in use is not closed under its user
    // at the end.
    const bool wasOpen = package->isOpen();
    bool needed = false;
    if (package->open())
        needed =
            oversizedPictureCount(package->managedObjectContext(), package->mediaFolderPath(), false, nullptr)
            > 0;
    if (!wasOpen)
        package->close();
    CoreDataPackageController::removePackageController(package);
    return needed;
}

int DatabaseMediaRecompressor::recompressMedia()
{
    m_evaluated = 0;
    CoreDataPackageController *package =
        CoreDataPackageController::getOrCreatePackageControllerForURL(m_path);
    const bool wasOpen = package->isOpen();
    int count = 0;
    // A read-only package is left untouched, and the result is then 0 with nothing evaluated.
    if (package->open() && !package->isInReadOnlyMode()) {
        count = oversizedPictureCount(
            package->managedObjectContext(), package->mediaFolderPath(), true, &m_evaluated);
        // Nothing is written when no picture changed, so the file's date stays as it was.
        if (count > 0 && m_saveAfterRecompress)
            package->save();
    }
    if (!wasOpen)
        package->close();
    CoreDataPackageController::removePackageController(package);
    return count;
}
