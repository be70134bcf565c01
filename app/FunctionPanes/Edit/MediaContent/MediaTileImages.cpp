#include "app/FunctionPanes/Edit/MediaContent/MediaTileImages.h"

#include "app/FunctionPanes/View/AddMediaControllerOperations.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaRelationAssignmentPicture.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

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

bool MediaTileImages::hasMediaRelationAssignment(const MediaRelation *relation)
{
    return relation && relation->isAlive() && relation->mediaRelationAssignment();
}

void MediaTileImages::setHasMediaRelationAssignment(MediaRelation *relation, bool hasAssignment)
{
    ManagedObjectContext *context =
        relation && relation->isAlive() ? relation->managedObjectContext() : nullptr;
    if (!context || hasAssignment == hasMediaRelationAssignment(relation))
        return;
    if (!hasAssignment) {
        context->deleteObject(relation->mediaRelationAssignment());
        return;
    }
    auto *region =
        context->insertNew<MediaRelationAssignmentPicture>(QStringLiteral("MediaRelationAssignmentPicture"));
    if (!region)
        return;
    region->setRectX(0.25);
    region->setRectY(0.25);
    region->setRectWidth(0.5);
    region->setRectHeight(0.5);
    relation->setMediaRelationAssignment(region);
}

void MediaTileImages::connectAddMediaController(AddMediaControllerOperations *controller,
    std::function<void(const QList<BaseMedia *> &)> didAddMedia, QWidget *anchor)
{
    if (auto *hooks = dynamic_cast<AddMediaControllerHooks *>(controller)) {
        hooks->setDidAddMediaCallback(std::move(didAddMedia));
        hooks->setWidgetRelationView(anchor);
    }
}
