/*
 * Fetches one still picture per video file without blocking the caller. frameFor() answers at once
 * from the cache and queues the video when its entry is absent or out of date; takeNext() loads
 * the first queued file, and finish() ends that load whatever the outcome (picture, failure or
 * timeout), stores the result and starts the next. m_backend is set just while a load runs, which
 * keeps the loads one at a time.
 */
#include "app/FunctionPanes/Edit/MediaContent/VideoFirstFrames.h"

#include "KinweaveCore/Model/Entities/MediaVideo.h"

#include <QFileInfo>

VideoFirstFrames::VideoFirstFrames()
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(timeoutMilliseconds);
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish(QImage()); });
}

VideoFirstFrames &VideoFirstFrames::shared()
{
    static VideoFirstFrames *frames = new VideoFirstFrames;
    return *frames;
}

QImage VideoFirstFrames::frameFor(MediaVideo *video)
{
    const QString path = video ? video->videoFilePath() : QString();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return QImage();
    // An entry with a null image is an answer too, so a file that gave no picture is not tried
    // again until its size or time changes.
    auto found = m_frames.find(path);
    if (found != m_frames.end() && found->size == info.size() && found->modified == info.lastModified())
        return found->image;
    // A video already in the queue is not added twice; until the new picture arrives it gets the
    // outdated one, if there is one.
    for (const Waiting &waiting : std::as_const(m_waiting))
        if (waiting.video == video)
            return found != m_frames.end() ? found->image : QImage();
    Waiting waiting {video, path, 0};
    // A video deleted while it waits is forgotten.
    waiting.destruction = video->observeDestruction(this, [this, video] {
        for (qsizetype i = m_waiting.size() - 1; i >= 0; --i)
            if (m_waiting.at(i).video == video)
                m_waiting.removeAt(i);
    });
    m_waiting.append(waiting);
    if (!m_backend)
        takeNext();
    return found != m_frames.end() ? found->image : QImage();
}

void VideoFirstFrames::takeNext()
{
    if (m_backend || m_waiting.isEmpty())
        return;
    m_takingPath = m_waiting.first().path;
    m_backend = MediaPlaybackBackend::create(MediaPlaybackBackend::Kind::Video);
    if (!m_backend) {
        finish(QImage());
        return;
    }
    connect(m_backend.get(), &MediaPlaybackBackend::firstFrameAvailable, this,
        [this](const QImage &frame) { finish(frame); });
    connect(m_backend.get(), &MediaPlaybackBackend::statusChanged, this, [this] {
        if (m_backend && m_backend->status() == MediaPlaybackBackend::Status::Failed)
            finish(QImage());
    });
    m_timeout.start();
    m_backend->load(m_takingPath);
}

void VideoFirstFrames::finish(const QImage &image)
{
    m_timeout.stop();
    if (m_backend) {
        // Signals are cut first, so that a late frame or status change of this back end cannot end
        // the next load.
        m_backend->disconnect(this);
        // The back end may be in the middle of a signal: it goes once that has returned.
        m_backend.release()->deleteLater();
    }
    const QFileInfo info(m_takingPath);
    Frame frame;
    frame.size = info.size();
    frame.modified = info.lastModified();
    frame.image =
        image.isNull() ? QImage() : image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    frame.taken = true;
    m_frames.insert(m_takingPath, frame);
    // Videos that share the file are all served by this one load; counting down keeps the indexes
    // right while entries go.
    QList<MediaVideo *> announce;
    for (qsizetype i = m_waiting.size() - 1; i >= 0; --i) {
        if (m_waiting.at(i).path != m_takingPath)
            continue;
        KeyValueCoding::removeObserver(m_waiting.at(i).destruction);
        announce.append(m_waiting.at(i).video);
        m_waiting.removeAt(i);
    }
    m_takingPath.clear();
    if (!frame.image.isNull())
        for (MediaVideo *video : announce)
            video->didChangeValueForKey(QStringLiteral("thumbnail"));
    takeNext();
}
