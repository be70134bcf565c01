#include "app/FunctionPanes/Edit/MediaContent/MediaTileImages.h"

#include "KinweaveCore/Media/PDFFirstPages.h"
#include "app/FunctionPanes/Edit/MediaContent/VideoFirstFrames.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaPDF.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaVideo.h"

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
    // A document shows its first page once the workers have rendered it.
    if (auto *pdf = dynamic_cast<MediaPDF *>(media)) {
        QImage image = PDFFirstPages::shared().pageFor(pdf);
        if (!image.isNull())
            return image;
    }
    // A video shows its first picture once the playback back end has given one.
    if (auto *video = dynamic_cast<MediaVideo *>(media)) {
        QImage image = VideoFirstFrames::shared().frameFor(video);
        if (!image.isNull())
            return image;
    }
    // Otherwise the tile shows what kind of medium it is: a note for a sound, a film for a video.
    return media->icon();
}

QStringList MediaTileImages::thumbnailKeyPathsOfRelation()
{
    // "thumbnail" is announced when a video's first picture arrives.
    return {QStringLiteral("baseMedia.pictureData"), QStringLiteral("baseMedia.pictureFileIdentifier"),
        QStringLiteral("baseMedia.thumbnail")};
}
