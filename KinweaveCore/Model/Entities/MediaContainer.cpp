/*
 * Keeps a record's media in order and makes new media from files or image bytes. Links are
 * MediaRelation objects: their order number sets the sequence, and a medium can outlive a link.
 * The methods that take a path or bytes check their input, then meet in
 * createNewMediaFromBytesOrFile, which stores the content first, inserts the medium next and links
 * it last through addMedia. Reading goes the other way, from sorted relations to media to the
 * first picture.
 */
#include "KinweaveCore/Model/Entities/MediaContainer.h"

#include "KinweaveCore/Media/MediaKinds.h"
#include "KinweaveCore/Media/MediaPictureReading.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaAudio.h"
#include "KinweaveCore/Model/Entities/MediaPDF.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/MediaVideo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

KW_MANAGED_OBJECT_ABSTRACT_CLASS(MediaContainer)

namespace {
// The extension a copy keeps: the original's when it is a plain one, else the kind's own. Nothing
// else of the outside name reaches the media folder.
QString copySuffix(const QString &path, MediaKinds::Kind kind)
{
    // The test runs on the lower-cased suffix: "Scan.JPEG" keeps "jpeg", while a suffix with other
    // signs or more than eight characters gives way to the kind's first known extension.
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,8}$"));
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (plain.match(suffix).hasMatch())
        return suffix;
    const QStringList known = MediaKinds::extensions(kind);
    return known.isEmpty() ? QString() : known.first();
}

QString freshIdentifier(const QString &suffix)
{
    // A new UUID for each copy lets the same file be added twice without the copies meeting in the
    // folder.
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
}
} // namespace

QList<MediaRelation *> MediaContainer::mediaRelations() const
{
    return toManyAs<MediaRelation>(KW_RELATIONSHIP_INDEX("mediaRelations"));
}

QList<MediaRelation *> MediaContainer::orderedMediaRelations() const
{
    QList<MediaRelation *> relations = mediaRelations();
    // Relations with equal order numbers keep the sequence in which the relationship gives them.
    std::stable_sort(relations.begin(), relations.end(),
        [](MediaRelation *a, MediaRelation *b) { return a->order() < b->order(); });
    return relations;
}

QList<BaseMedia *> MediaContainer::allMedia() const
{
    QList<BaseMedia *> media;
    for (MediaRelation *relation : orderedMediaRelations()) {
        // A relation without a medium is skipped, so positions in this list may differ from those
        // in orderedMediaRelations().
        if (BaseMedia *m = relation->baseMedia())
            media.append(m);
    }
    return media;
}

bool MediaContainer::canCreateNewMediaWithPath(const QString &path) const
{
    const ManagedObjectContext *context = managedObjectContext();
    if (!context || !isAlive())
        return false;
    const MediaKinds::Kind kind = MediaKinds::kindOfFile(path);
    // Only pictures fit into the database itself.
    return kind == MediaKinds::Kind::Picture
        || (kind != MediaKinds::Kind::None && !context->mediaFolderPath().isEmpty());
}

BaseMedia *MediaContainer::createNewMediaWithPath(const QString &path)
{
    // This also turns away files of no known kind before the kind is passed on.
    if (!canCreateNewMediaWithPath(path))
        return nullptr;
    return createNewMediaOfKindWithPath(path, int(MediaKinds::kindOfFile(path)));
}

MediaPicture *MediaContainer::createNewMediaPictureWithPath(const QString &path)
{
    // The cast holds because the kind passed here also chooses the entity that is inserted; the
    // three methods below rely on the same rule.
    return static_cast<MediaPicture *>(createNewMediaOfKindWithPath(path, int(MediaKinds::Kind::Picture)));
}

MediaPDF *MediaContainer::createNewMediaPDFWithPath(const QString &path)
{
    return static_cast<MediaPDF *>(createNewMediaOfKindWithPath(path, int(MediaKinds::Kind::PDF)));
}

MediaAudio *MediaContainer::createNewMediaAudioWithPath(const QString &path)
{
    return static_cast<MediaAudio *>(createNewMediaOfKindWithPath(path, int(MediaKinds::Kind::Audio)));
}

MediaVideo *MediaContainer::createNewMediaVideoWithPath(const QString &path)
{
    return static_cast<MediaVideo *>(createNewMediaOfKindWithPath(path, int(MediaKinds::Kind::Video)));
}

BaseMedia *MediaContainer::createNewMediaOfKindWithPath(const QString &path, int kindValue)
{
    const auto kind = MediaKinds::Kind(kindValue);
    ManagedObjectContext *context = managedObjectContext();
    // The file must match the kind asked for, so a PDF passed to the picture method gives null and
    // no record.
    if (!context || !isAlive() || !MediaKinds::fileIsOfKind(path, kind))
        return nullptr;
    // completeBaseName() drops just the last extension: "Summer.2019.jpg" gets the title
    // "Summer.2019". The empty byte array tells the next method to take its content from the path.
    const QFileInfo info(path);
    return createNewMediaFromBytesOrFile(MediaKinds::entityName(kind), info.completeBaseName(), QByteArray(),
        info.absoluteFilePath(), copySuffix(path, kind));
}

MediaPicture *MediaContainer::createNewMediaPicture()
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || !isAlive())
        return nullptr;
    auto *picture = context->insertNew<MediaPicture>();
    if (picture)
        addMedia(picture);
    return picture;
}

MediaPicture *MediaContainer::createNewMediaPicture(const QByteArray &imageData)
{
    // The bytes must prove to be a picture before they are passed on, since the shared method
    // takes an empty array to mean a file, and there is no path here.
    if (!managedObjectContext() || !isAlive()
        || !MediaPictureReading::shownSize(imageData, QString()).isValid())
        return nullptr;
    QBuffer buffer;
    buffer.setData(imageData);
    buffer.open(QIODevice::ReadOnly);
    QString suffix = QString::fromLatin1(QImageReader::imageFormat(&buffer)).toLower();
    // Qt names the format "jpeg"; the copy gets the shorter extension.
    if (suffix == QLatin1String("jpeg"))
        suffix = QStringLiteral("jpg");
    return static_cast<MediaPicture *>(createNewMediaFromBytesOrFile(
        QStringLiteral("MediaPicture"), QString(), imageData, QString(), suffix));
}

MediaURL *MediaContainer::createNewMediaURL()
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || !isAlive())
        return nullptr;
    auto *link = context->insertNew<MediaURL>();
    if (link)
        addMedia(link);
    return link;
}

// Content comes from bytes, or from path when bytes is empty. The context is used unchecked, so
// callers must have tested it. Storing comes before inserting, so a failed copy or read returns
// null with no record made.
BaseMedia *MediaContainer::createNewMediaFromBytesOrFile(const QString &entity, const QString &title,
    const QByteArray &bytes, const QString &path, const QString &suffix)
{
    ManagedObjectContext *context = managedObjectContext();
    const bool isPicture = entity == QLatin1String("MediaPicture");
    const QString folder = context->mediaFolderPath();
    QString identifier;
    QByteArray pictureBytes;
    if (!folder.isEmpty()) {
        identifier = freshIdentifier(suffix);
        const QString target = QDir(folder).filePath(identifier);
        QDir().mkpath(folder);
        if (bytes.isEmpty()) {
            // The copy goes through a temporary file of its own: a full disk leaves nothing half made.
            if (!QFile::copy(path, target))
                return nullptr;
        } else {
            // QSaveFile puts the target in place at commit(), so a short write leaves no partial
            // file under the new name.
            QSaveFile file(target);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                return nullptr;
        }
    } else if (!isPicture) {
        // This returns null for a PDF, sound or video when the database has no media folder.
        return nullptr; // only pictures fit into the database itself
    } else if (bytes.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        pictureBytes = file.readAll();
    } else {
        pictureBytes = bytes;
    }
    auto *media = context->insertNew<BaseMedia>(entity);
    if (!media) {
        // The copy is already in the folder; without its record nothing would refer to it, so it
        // is removed again.
        if (!identifier.isEmpty())
            QFile::remove(QDir(folder).filePath(identifier));
        return nullptr;
    }
    if (!title.isEmpty())
        media->setTitle(title);
    if (!identifier.isEmpty())
        media->setFileIdentifier(identifier);
    if (isPicture) {
        auto *picture = static_cast<MediaPicture *>(media);
        // An empty identifier means there was no folder, so the bytes go into the record.
        // Otherwise the picture gets the file's name a second time, as pictureFilePath() looks it
        // up under that attribute.
        if (identifier.isEmpty())
            picture->setPictureData(pictureBytes);
        else
            picture->setPictureFileIdentifier(identifier);
    }
    addMedia(media);
    return media;
}

// Linking a medium that is already here returns its present relation and leaves its place
// unchanged, so repeated calls make no second link.
MediaRelation *MediaContainer::addMedia(BaseMedia *media)
{
    if (!media || !managedObjectContext())
        return nullptr;
    int next = 0;
    for (MediaRelation *relation : mediaRelations()) {
        if (relation->baseMedia() == media)
            return relation;
        // One past the highest number in use, gaps included: orders 0, 1 and 5 give 6, and a
        // record without media starts at 0.
        next = std::max(next, relation->order() + 1);
    }
    auto *relation = createChild<MediaRelation, "mediaContainer">();
    if (!relation)
        return nullptr;
    relation->setOrder(next);
    relation->setBaseMedia(media);
    return relation;
}

// Removes the links alone and does not delete the medium here. The loop walks a list returned by
// value, so taking relations away does not disturb it.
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
    // A relation that belongs to another container is left alone.
    if (!relation || relation->mediaContainer() != this || !managedObjectContext())
        return;
    // The medium is fetched before its relation is deleted, as it is needed afterwards to see
    // whether another record still links it.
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
    // The index counts places after the moved relation is taken out. With A, B, C, moving A to 2
    // leaves B, C and gives B, C, A; an index of 9 is clamped to 2, a negative one to 0.
    relations.insert(std::clamp(index, 0, int(relations.size())), moved);
    // Renumbering every relation from 0 closes gaps and parts equal numbers, so the new sequence
    // is the one that sorting gives back.
    for (int i = 0; i < relations.size(); ++i)
        relations[i]->setOrder(i);
}

void MediaContainer::orderMediaToBack(BaseMedia *media)
{
    // The full count is one too high once the relation is taken out; the clamp brings it to the
    // last place.
    orderMediaToIndex(media, int(mediaRelations().size()));
}

bool MediaContainer::isMediaFrontMedia(BaseMedia *media) const
{
    const QList<BaseMedia *> media_ = allMedia();
    // With no media the answer is false, even for a null argument.
    return !media_.isEmpty() && media_.first() == media;
}

MediaPicture *MediaContainer::findBestMediaPictureRepresentation() const
{
    // Media of other kinds are passed over: a PDF in front of two pictures yields the first of
    // those pictures.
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
    // The order is among the keys this value depends on, because moving a medium changes the list
    // without adding or removing a relation.
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("allMedia"),
        [](const ManagedObject *o) {
            QVariantList list;
            for (BaseMedia *m : static_cast<const MediaContainer *>(o)->allMedia())
                list.append(kvcVariant(m));
            return QVariant(list);
        },
        {QStringLiteral("mediaRelations"), QStringLiteral("mediaRelations.order")});
    // The answer can change with the links, their order, the medium behind a link or that
    // picture's bytes, so the dependencies reach through the relation to the medium.
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("findBestMediaPictureRepresentation"),
        [](const ManagedObject *o) {
            return kvcVariant(static_cast<const MediaContainer *>(o)->findBestMediaPictureRepresentation());
        },
        {QStringLiteral("mediaRelations"), QStringLiteral("mediaRelations.order"),
            QStringLiteral("mediaRelations.baseMedia"),
            QStringLiteral("mediaRelations.baseMedia.pictureData")});
}
