#include "KinweaveCore/Model/Entities/MediaContainer.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/MediaFiles.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>

KW_MANAGED_OBJECT_ABSTRACT_CLASS(MediaContainer)

QList<MediaRelation *> MediaContainer::mediaRelations() const
{
    return toManyAs<MediaRelation>(KW_RELATIONSHIP_INDEX("mediaRelations"));
}

QList<MediaRelation *> MediaContainer::orderedMediaRelations() const
{
    QList<MediaRelation *> relations = mediaRelations();
    std::stable_sort(relations.begin(), relations.end(),
        [](MediaRelation *a, MediaRelation *b) { return a->order() < b->order(); });
    return relations;
}

QList<BaseMedia *> MediaContainer::allMedia() const
{
    QList<BaseMedia *> media;
    for (MediaRelation *relation : orderedMediaRelations()) {
        if (BaseMedia *m = relation->baseMedia())
            media.append(m);
    }
    return media;
}

MediaRelation *MediaContainer::addMedia(BaseMedia *media)
{
    if (!media || !managedObjectContext())
        return nullptr;
    int next = 0;
    for (MediaRelation *relation : mediaRelations()) {
        if (relation->baseMedia() == media)
            return relation;
        next = std::max(next, relation->order() + 1);
    }
    auto *relation = createChild<MediaRelation, "mediaContainer">();
    if (!relation)
        return nullptr;
    relation->setOrder(next);
    relation->setBaseMedia(media);
    return relation;
}

void MediaContainer::removeMedia(BaseMedia *media)
{
    for (MediaRelation *relation : mediaRelations()) {
        if (relation->baseMedia() == media)
            removeMediaRelation(relation);
    }
}

void MediaContainer::removeMediaRelation(MediaRelation *relation)
{
    removeChild<MediaRelation, "mediaContainer">(relation);
}

void MediaContainer::removeMediaRelationAndMediaIfEmpty(MediaRelation *relation)
{
    if (!relation || relation->mediaContainer() != this || !managedObjectContext())
        return;
    BaseMedia *media = relation->baseMedia();
    managedObjectContext()->deleteObject(relation);
    if (media && media->mediaContainerRelations().isEmpty())
        managedObjectContext()->deleteObject(media);
}

void MediaContainer::orderMediaToIndex(BaseMedia *media, int index)
{
    QList<MediaRelation *> relations = orderedMediaRelations();
    MediaRelation *moved = nullptr;
    for (MediaRelation *relation : relations) {
        if (relation->baseMedia() == media)
            moved = relation;
    }
    if (!moved)
        return;
    relations.removeOne(moved);
    relations.insert(std::clamp(index, 0, int(relations.size())), moved);
    for (int i = 0; i < relations.size(); ++i)
        relations[i]->setOrder(i);
}

void MediaContainer::orderMediaToBack(BaseMedia *media)
{
    orderMediaToIndex(media, int(mediaRelations().size()));
}

bool MediaContainer::isMediaFrontMedia(BaseMedia *media) const
{
    const QList<BaseMedia *> media_ = allMedia();
    return !media_.isEmpty() && media_.first() == media;
}

MediaPicture *MediaContainer::findBestMediaPictureRepresentation() const
{
    for (BaseMedia *media : allMedia())
        if (media->isKindOfEntity(MediaPicture::entityNameOfClass()))
            return static_cast<MediaPicture *>(media);
    return nullptr;
}

QImage MediaContainer::bestThumbnailImageWithSize(const QSize &size) const
{
    const MediaPicture *picture = findBestMediaPictureRepresentation();
    if (!picture || size.isEmpty())
        return QImage();
    QByteArray data = picture->pictureData();
    if (data.isEmpty()) {
        // Pictures kept as files live in the package's media folder.
        const QString folder = managedObjectContext() ? managedObjectContext()->mediaFolderPath() : QString();
        const QString path = folder.isEmpty()
            ? QString()
            : MediaFiles::mediaFilePath(folder, picture->pictureFileIdentifier());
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

void MediaContainer::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("hasMedia"),
        [](const ManagedObject *o) { return QVariant(static_cast<const MediaContainer *>(o)->hasMedia()); },
        {QStringLiteral("mediaRelations")});
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("allMedia"),
        [](const ManagedObject *o) {
            QVariantList list;
            for (BaseMedia *m : static_cast<const MediaContainer *>(o)->allMedia())
                list.append(kvcVariant(m));
            return QVariant(list);
        },
        {QStringLiteral("mediaRelations"), QStringLiteral("mediaRelations.order")});
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("findBestMediaPictureRepresentation"),
        [](const ManagedObject *o) {
            return kvcVariant(static_cast<const MediaContainer *>(o)->findBestMediaPictureRepresentation());
        },
        {QStringLiteral("mediaRelations"), QStringLiteral("mediaRelations.order"),
            QStringLiteral("mediaRelations.baseMedia"),
            QStringLiteral("mediaRelations.baseMedia.pictureData")});
}
