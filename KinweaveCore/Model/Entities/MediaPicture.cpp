/*
 * Finds a picture's content, in the database or in the media folder, and gives it out as full
 * image, thumbnail or EXIF facts. Full reads pass both the bytes and the path to
 * MediaPictureReading, while thumbnails and EXIF facts come from the shared MediaThumbnails. The
 * derived keys offer these results to the model and tie them to the two attributes that hold the
 * content.
 */
#include "KinweaveCore/Model/Entities/MediaPicture.h"

#include "KinweaveCore/Media/MediaPictureReading.h"
#include "KinweaveCore/Media/MediaThumbnails.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/MediaFiles.h"

KW_MANAGED_OBJECT_CLASS(MediaPicture)

QString MediaPicture::pictureFilePath() const
{
    const ManagedObjectContext *context = managedObjectContext();
    const QString folder = context ? context->mediaFolderPath() : QString();
    // Without a context or a media folder the path is empty, whatever the identifier says.
    return folder.isEmpty() ? QString() : MediaFiles::mediaFilePath(folder, pictureFileIdentifier());
}

QStringList MediaPicture::storedFileIdentifiers() const
{
    QStringList identifiers = BaseMedia::storedFileIdentifiers();
    const QString picture = pictureFileIdentifier();
    // The base class may already list this name, as MediaContainer stores one name under both
    // identifiers; it should appear once.
    if (!picture.isEmpty() && !identifiers.contains(picture))
        identifiers.append(picture);
    return identifiers;
}

QImage MediaPicture::thumbnail() const
{
    return MediaThumbnails::shared().thumbnailFor(this);
}

QImage MediaPicture::picture() const
{
    return MediaPictureReading::read(pictureData(), pictureFilePath());
}

QImage MediaPicture::thumbnailWithSize(const QSize &size) const
{
    // QSize counts as empty when either side is zero or less.
    if (size.isEmpty())
        return QImage();
    QImage image;
    // Both sides must fit within the thumbnail's edge; if one is larger, the picture itself is
    // read, with the wanted size passed along.
    if (size.width() <= MediaThumbnails::edge && size.height() <= MediaThumbnails::edge)
        image = MediaThumbnails::shared().thumbnailForNow(this);
    else
        image = MediaPictureReading::read(pictureData(), pictureFilePath(), size);
    if (image.isNull())
        return QImage();
    // Scaling only shrinks and keeps the proportions: 400 x 300 asked for at 200 x 200 becomes 200
    // x 150, while 100 x 50 stays as it is.
    if (image.width() > size.width() || image.height() > size.height())
        image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool MediaPicture::hasCoordinateFromExif() const
{
    return MediaThumbnails::shared().exifFactsFor(this).hasCoordinate;
}

double MediaPicture::latitudeFromExifData() const
{
    return MediaThumbnails::shared().exifFactsFor(this).latitude;
}

double MediaPicture::longitudeFromExifData() const
{
    return MediaThumbnails::shared().exifFactsFor(this).longitude;
}

QDateTime MediaPicture::dateFromExifData() const
{
    return MediaThumbnails::shared().exifFactsFor(this).date;
}

namespace {
const MediaPicture *asPicture(const ManagedObject *o)
{
    return static_cast<const MediaPicture *>(o);
}

QVariant image(const QImage &i)
{
    // A null image becomes an empty variant, so readers of the key see no value instead of a blank
    // image.
    return i.isNull() ? QVariant() : QVariant(i);
}
} // namespace

void MediaPicture::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    // Either attribute may supply the content, so a change to one of them must refresh every key
    // below.
    const QStringList source = {QStringLiteral("pictureData"), QStringLiteral("pictureFileIdentifier")};
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("thumbnail"),
        [](const ManagedObject *o) { return image(asPicture(o)->thumbnail()); }, source);
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("picture"), [](const ManagedObject *o) { return image(asPicture(o)->picture()); },
        source);
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("hasCoordinateFromExif"),
        [](const ManagedObject *o) { return QVariant(asPicture(o)->hasCoordinateFromExif()); }, source);
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("latitudeFromExifData"),
        [](const ManagedObject *o) { return QVariant(asPicture(o)->latitudeFromExifData()); }, source);
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("longitudeFromExifData"),
        [](const ManagedObject *o) { return QVariant(asPicture(o)->longitudeFromExifData()); }, source);
}
