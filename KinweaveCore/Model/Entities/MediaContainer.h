#pragma once

#include "KinweaveCore/Model/Entities/NoteContainer.h"

#include <QImage>
#include <QSize>

class BaseMedia;
class MediaAudio;
class MediaPDF;
class MediaPicture;
class MediaURL;
class MediaVideo;
class MediaRelation;

// Records that carry media, in the order of their media relations.
class MediaContainer : public NoteContainer
{
public:
    KW_ENTITY(MediaContainer)
    QList<MediaRelation *> mediaRelations() const;
    // The relations sorted by their "order".
    QList<MediaRelation *> orderedMediaRelations() const;
    QList<BaseMedia *> allMedia() const;
    bool hasMedia() const override { return countOf(QStringLiteral("mediaRelations")) > 0; }

    // Media from files. A file can become a medium when it is a readable file of a kind the program
    // keeps: a picture it can read, a PDF document, a sound or a video (told by its contents, then
    // by its name's extension). The file is copied into the database's media folder under a fresh
    // name of the program's own (a picture of a database without a folder keeps its bytes in the
    // database); the new medium, titled after the file, is linked at the end of the order. None when
    // the file cannot become a medium of the kind asked for, or the copy fails.
    bool canCreateNewMediaWithPath(const QString &path) const;
    BaseMedia *createNewMediaWithPath(const QString &path);
    MediaPicture *createNewMediaPictureWithPath(const QString &path);
    MediaPDF *createNewMediaPDFWithPath(const QString &path);
    MediaAudio *createNewMediaAudioWithPath(const QString &path);
    // Videos are copied as they are: no conversion.
    MediaVideo *createNewMediaVideoWithPath(const QString &path);
    // An empty picture linked at the end, for its maker to fill (setPictureJPEGData).
    MediaPicture *createNewMediaPicture();
    // A picture of the image bytes (any format the program reads), kept like a picture file; none
    // when the bytes are no picture.
    MediaPicture *createNewMediaPicture(const QByteArray &imageData);
    // An empty web link linked at the end.
    MediaURL *createNewMediaURL();

    // Links an existing medium at the end of the order.
    MediaRelation *addMedia(BaseMedia *media);
    void removeMedia(BaseMedia *media);
    void removeMediaRelation(MediaRelation *relation);
    void removeMediaRelationAndMediaIfEmpty(MediaRelation *relation);
    void orderMediaToIndex(BaseMedia *media, int index);
    void orderMediaToFront(BaseMedia *media) { orderMediaToIndex(media, 0); }
    void orderMediaToBack(BaseMedia *media);
    bool isMediaFrontMedia(BaseMedia *media) const;

    // The picture that stands for the record: the first picture in the media order, or null.
    MediaPicture *findBestMediaPictureRepresentation() const;
    // That picture scaled to fit size (never enlarged), or a null image without a readable one.
    QImage bestThumbnailImageWithSize(const QSize &size) const;

    static void registerDerivedKeys();

private:
    BaseMedia *createNewMediaOfKindWithPath(const QString &path, int kind);
    BaseMedia *createNewMediaFromBytesOrFile(const QString &entity, const QString &title,
        const QByteArray &bytes, const QString &path, const QString &suffix);
};
