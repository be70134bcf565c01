/*
 * Declares the playback back end over Qt's media player, keeping the multimedia headers out of its
 * users through forward declarations. The status and error are stored here and change through
 * setStatus, while position, duration and the playing state are asked of the player.
 */
#pragma once

#include "platform/Media/MediaPlaybackBackend.h"

#include <QPointer>

class QAudioOutput;
class QMediaPlayer;
class QVideoFrame;
class QVideoSink;
class QVideoWidget;

// The system's playback: a media player with an audio output and, for video, a video widget whose
// frames also give the first picture.
class QtMediaPlaybackBackend : public MediaPlaybackBackend
{
    Q_OBJECT
public:
    explicit QtMediaPlaybackBackend(Kind kind, QObject *parent = nullptr);
    ~QtMediaPlaybackBackend() override;

    void load(const QString &path) override;
    Status status() const override { return m_status; }
    QString errorString() const override { return m_error; }
    qint64 duration() const override;
    qint64 position() const override;
    bool isPlaying() const override;
    void play() override;
    void pause() override;
    void setPosition(qint64 milliseconds) override;
    QWidget *videoWidget() override;

private:
    void setStatus(Status status, const QString &error = QString());
    void mediaStatusChanged();
    void frameArrived(const QVideoFrame &frame);

    Kind m_kind;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    // Null for sound, and also once a window that held the widget has deleted it.
    QPointer<QVideoWidget> m_videoWidget;
    // Belongs to the video widget and is not deleted here.
    QVideoSink *m_sink = nullptr;
    Status m_status = Status::Loading;
    QString m_error;
    // Reset by load, so a newly loaded video sends its first picture again.
    bool m_sentFirstFrame = false;
};
