#include "KinweaveCore/Model/Entities/MediaPicture.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/MediaFiles.h"

#include <QFile>

KW_MANAGED_OBJECT_CLASS(MediaPicture)

QImage MediaPicture::thumbnailWithSize(const QSize &size) const
{
    if (size.isEmpty())
        return QImage();
    QByteArray data = pictureData();
    if (data.isEmpty()) {
        // Pictures kept as files live in the package's media folder.
        const QString folder = managedObjectContext() ? managedObjectContext()->mediaFolderPath() : QString();
        const QString path =
            folder.isEmpty() ? QString() : MediaFiles::mediaFilePath(folder, pictureFileIdentifier());
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            return QImage();
        data = file.readAll();
    }
    QImage image = QImage::fromData(data);
    if (image.isNull())
        return QImage();
    if (image.width() > size.width() || image.height() > size.height())
        image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void MediaPicture::registerDerivedKeys() { }
