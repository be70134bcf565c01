#include "KinweaveCore/Model/Entities/MediaContainer.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QUuid>

#include <algorithm>

KW_MANAGED_OBJECT_ABSTRACT_CLASS(MediaContainer)

namespace {
// The entity a file becomes, or none.
const char *mediaEntityForFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        return nullptr;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    const QString name = type.name();
    if (name.startsWith(QLatin1String("image/")))
        // Only pictures the program can show; the reader looks at the contents.
        return QImageReader(path).canRead() ? "MediaPicture" : nullptr;
    if (type.inherits(QStringLiteral("application/pdf")))
        return "MediaPDF";
    if (name.startsWith(QLatin1String("audio/")))
        return "MediaAudio";
    if (name.startsWith(QLatin1String("video/")))
        return "MediaVideo";
    return nullptr;
}
} // namespace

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

bool MediaContainer::canCreateNewMediaWithPath(const QString &path) const
{
    const ManagedObjectContext *context = managedObjectContext();
    const char *entity = context && isAlive() ? mediaEntityForFile(path) : nullptr;
    if (!entity)
        return false;
    // Only pictures fit into the database itself.
    return !context->mediaFolderPath().isEmpty() || qstrcmp(entity, "MediaPicture") == 0;
}

BaseMedia *MediaContainer::createNewMediaWithPath(const QString &path)
{
    if (!canCreateNewMediaWithPath(path))
        return nullptr;
    ManagedObjectContext *context = managedObjectContext();
    const QString entity = QString::fromLatin1(mediaEntityForFile(path));
    const QFileInfo info(path);
    const bool isPicture = entity == QLatin1String("MediaPicture");
    const QString folder = context->mediaFolderPath();
    QString identifier;
    QByteArray pictureBytes;
    if (!folder.isEmpty()) {
        // The copy gets a name of its own; the original name only gives the extension.
        const QString suffix =
            info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix().toLower();
        identifier = QUuid::createUuid().toString(QUuid::WithoutBraces) + suffix;
        QDir().mkpath(folder);
        if (!QFile::copy(info.absoluteFilePath(), QDir(folder).filePath(identifier)))
            return nullptr;
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        pictureBytes = file.readAll();
    }
    auto *media = context->insertNew<BaseMedia>(entity);
    if (!media)
        return nullptr;
    media->setTitle(info.completeBaseName());
    if (!identifier.isEmpty())
        media->setFileIdentifier(identifier);
    if (isPicture) {
        auto *picture = static_cast<MediaPicture *>(media);
        if (identifier.isEmpty())
            picture->setPictureData(pictureBytes);
        else
            picture->setPictureFileIdentifier(identifier);
    }
    addMedia(media);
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
    return picture ? picture->thumbnailWithSize(size) : QImage();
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
