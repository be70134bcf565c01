#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Plays one sound or video file. Times are milliseconds. A back end starts loading at once, paused at
// the start; it reports Ready once duration and position mean something, or Failed with a reason
// (a file it cannot read, a codec or plugin the system lacks). Seeks are exact.
class MediaPlaybackBackend : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Sound, Video };
    enum class Status { Loading, Ready, Failed };

    using Factory = std::function<std::unique_ptr<MediaPlaybackBackend>(Kind kind)>;

    // The system's back end, or the one a test put in its place.
    static std::unique_ptr<MediaPlaybackBackend> create(Kind kind);
    // Replaces what create makes (tests); an empty factory brings the system's back again.
    static void setFactory(Factory factory);

    using QObject::QObject;
    ~MediaPlaybackBackend() override;

    virtual void load(const QString &path) = 0;
    virtual Status status() const = 0;
    // Why the file cannot be played; empty unless Failed.
    virtual QString errorString() const = 0;
    virtual qint64 duration() const = 0;
    virtual qint64 position() const = 0;
    virtual bool isPlaying() const = 0;
    virtual void play() = 0;
    // Keeps the position.
    virtual void pause() = 0;
    virtual void setPosition(qint64 milliseconds) = 0;
    // The picture of a video, owned by the back end; none for sound.
    virtual QWidget *videoWidget() { return nullptr; }

signals:
    void statusChanged();
    void durationChanged(qint64 milliseconds);
    // While playing, several times a second, and after every seek.
    void positionChanged(qint64 milliseconds);
    void playingChanged(bool playing);
    // Playback ran to the end of the file.
    void reachedEnd();
    // The first picture of a video, once it is decoded (sound files have none).
    void firstFrameAvailable(const QImage &frame);
};
