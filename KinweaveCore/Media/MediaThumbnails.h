#pragma once

#include "KinweaveCore/Media/MediaPictureReading.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>

class ManagedObjectContext;
class MediaPicture;

// The thumbnails and EXIF facts of pictures, made once and kept. A thumbnail is made on the shared
// workers the first time it is asked for; until it is ready the answer is the previous thumbnail (or
// none), and when it is, the picture announces a change of "thumbnail", so that tiles fill in as their
// pictures arrive. A picture whose bytes or file change gets a new one. Main thread only.
class MediaThumbnails : public QObject
{
    Q_OBJECT
public:
    // The longest side of a thumbnail, in pixels.
    static constexpr int edge = 256;

    static MediaThumbnails &shared();

    QImage thumbnailFor(const MediaPicture *picture);
    // The thumbnail when it is ready, made on the calling thread when it is not (printing, exports).
    QImage thumbnailForNow(const MediaPicture *picture);
    bool hasThumbnailReady(const MediaPicture *picture) const;
    MediaPictureReading::ExifFacts exifFactsFor(const MediaPicture *picture);

    // The thumbnails kept take at most about this many bytes; the least recently used go first.
    void setMemoryBudget(qint64 bytes) { m_budget = bytes; }
    // Blocks until every thumbnail asked for has been made and handed over (tests, benchmarks).
    void waitForPendingThumbnails();

private:
    MediaThumbnails();

    // What a picture is read from: its bytes (kept, so that the same buffer cannot come back as a
    // different picture) or its file with its size and time.
    struct Source
    {
        QByteArray bytes;
        QString path;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Source &other) const;
    };
    struct Entry
    {
        Source source;
        QImage image;
        bool pending = false;
        bool ready = false;
        quint64 generation = 0;
        quint64 lastUse = 0;
        bool exifRead = false;
        Source exifSource;
        MediaPictureReading::ExifFacts exif;
    };
    using Entries = QHash<const MediaPicture *, Entry>;

    static Source sourceOf(const MediaPicture *picture);
    Entry *entryFor(const MediaPicture *picture, bool create);
    void refresh(const MediaPicture *picture, Entry &entry);
    void deliver(
        ManagedObjectContext *context, const MediaPicture *picture, quint64 generation, QImage image);
    void keepWithinBudget();

    QHash<const ManagedObjectContext *, Entries> m_entries;
    quint64 m_generation = 0;
    quint64 m_useClock = 0;
    qint64 m_bytes = 0;
    qint64 m_budget = 512LL * 1024 * 1024;
    int m_pending = 0;
};
