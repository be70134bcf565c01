#include "app/FunctionPanes/Edit/MediaContent/MediaTileImages.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"

namespace {
// Tiles are 128 points; thumbnails are made for screens of twice the density.
const QSize thumbnailSize(256, 256);
} // namespace

QImage MediaTileImages::thumbnailForMedia(BaseMedia *media)
{
    if (!media || !media->isAlive())
        return QImage();
    if (auto *picture = dynamic_cast<MediaPicture *>(media)) {
        QImage image = picture->thumbnailWithSize(thumbnailSize);
        if (!image.isNull())
            return image;
    }
    return ListDisplayKeys::mediaIcon(media);
}

QStringList MediaTileImages::thumbnailKeyPathsOfRelation()
{
    return {QStringLiteral("baseMedia.pictureData"), QStringLiteral("baseMedia.pictureFileIdentifier")};
}
