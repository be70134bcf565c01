#pragma once

#include "platform/Media/MediaPlaybackBackend.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>

class MediaVideo;

// The first pictures of videos, for their tiles: taken one video at a time by the playback back end,
// kept while the file keeps its size and time. Until a picture is there (and for files the back end
// cannot open) the answer is a null image; when it arrives the video announces a new "thumbnail".
// Main thread only.
class VideoFirstFrames : public QObject
{
    Q_OBJECT
public:
    // The longest side of a kept picture, in pixels.
    static constexpr int edge = 256;
    // A video that gives no picture within this time gets none.
    static constexpr int timeoutMilliseconds = 10000;

    static VideoFirstFrames &shared();

    QImage frameFor(MediaVideo *video);

private:
    VideoFirstFrames();

    struct Frame
    {
        qint64 size = -1;
        QDateTime modified;
        QImage image;
        bool taken = false;
    };
    struct Waiting
    {
        MediaVideo *video = nullptr;
        QString path;
        int destruction = 0;
    };

    void takeNext();
    void finish(const QImage &image);

    QHash<QString, Frame> m_frames;
    QList<Waiting> m_waiting;
    std::unique_ptr<MediaPlaybackBackend> m_backend;
    QString m_takingPath;
    QTimer m_timeout;
};
