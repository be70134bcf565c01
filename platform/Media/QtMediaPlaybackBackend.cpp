/*
 * Plays a file with QMediaPlayer and translates its many media states into Loading, Ready and
 * Failed. load checks the file and the player and then sets the source; from there the player's
 * signals drive setStatus, the one place where the status changes. play and setPosition have an
 * effect only once the status is Ready. For a video, the widget's sink also supplies the first
 * picture, sent once per load.
 */
#include "platform/Media/QtMediaPlaybackBackend.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

QtMediaPlaybackBackend::QtMediaPlaybackBackend(Kind kind, QObject *parent)
    : MediaPlaybackBackend(parent)
    , m_kind(kind)
{
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
    if (m_kind == Kind::Video) {
        // Has no parent, so a window can take it in; the QPointer notices if that window deletes
        // it.
        m_videoWidget = new QVideoWidget;
        m_player->setVideoOutput(m_videoWidget.data());
        m_sink = m_videoWidget->videoSink();
        if (m_sink)
            connect(m_sink, &QVideoSink::videoFrameChanged, this, &QtMediaPlaybackBackend::frameArrived);
    }
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &QtMediaPlaybackBackend::mediaStatusChanged);
    // Signal to signal: duration and position pass on unchanged, as both sides count in
    // milliseconds.
    connect(m_player, &QMediaPlayer::durationChanged, this, &MediaPlaybackBackend::durationChanged);
    connect(m_player, &QMediaPlayer::positionChanged, this, &MediaPlaybackBackend::positionChanged);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        emit playingChanged(state == QMediaPlayer::PlayingState);
    });
    connect(
        m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &text) {
            if (error != QMediaPlayer::NoError)
                setStatus(Status::Failed,
                    text.isEmpty()
                        ? QCoreApplication::translate("MediaPlayback", "The file cannot be played.")
                        : text);
        });
}

QtMediaPlaybackBackend::~QtMediaPlaybackBackend()
{
    if (m_player) {
        // Disconnected before the stop, so the state changes that stopping causes do not emit
        // signals from an object being destroyed.
        m_player->disconnect(this);
        m_player->stop();
    }
    // The picture may sit in a window that outlives the player.
    delete m_videoWidget.data();
}

// The status is Failed on return when the file or the player is missing, and the player then keeps
// its former source.
void QtMediaPlaybackBackend::load(const QString &path)
{
    m_sentFirstFrame = false;
    if (!QFileInfo(path).isFile()) {
        setStatus(Status::Failed, QCoreApplication::translate("MediaPlayback", "The file is missing."));
        return;
    }
    if (!m_player->isAvailable()) {
        setStatus(Status::Failed,
            QCoreApplication::translate("MediaPlayback", "This system has no way to play sound or video."));
        return;
    }
    // Must come before setSource: after a failed file setStatus accepts nothing but Loading, so
    // the new file's reports would be dropped.
    setStatus(Status::Loading);
    m_player->setSource(QUrl::fromLocalFile(path));
}

qint64 QtMediaPlaybackBackend::duration() const
{
    return m_player->duration();
}

qint64 QtMediaPlaybackBackend::position() const
{
    return m_player->position();
}

bool QtMediaPlaybackBackend::isPlaying() const
{
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}

// A call before Ready is dropped, not remembered; the caller has to ask again after statusChanged.
void QtMediaPlaybackBackend::play()
{
    if (m_status == Status::Ready)
        m_player->play();
}

void QtMediaPlaybackBackend::pause()
{
    // A player that has stopped, for instance at the end, is left stopped and not turned to
    // paused.
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
}

void QtMediaPlaybackBackend::setPosition(qint64 milliseconds)
{
    if (m_status == Status::Ready)
        m_player->setPosition(milliseconds);
}

QWidget *QtMediaPlaybackBackend::videoWidget()
{
    return m_videoWidget.data();
}

void QtMediaPlaybackBackend::setStatus(Status status, const QString &error)
{
    // A failure is final: later reports of the same file change nothing.
    if (m_status == Status::Failed && status != Status::Loading)
        return;
    // Keeps statusChanged to real changes: LoadedMedia followed by BufferedMedia sets Ready twice
    // but signals once.
    if (m_status == status && m_error == error)
        return;
    m_status = status;
    m_error = status == Status::Failed ? error : QString();
    emit statusChanged();
}

// Once the media is loaded, buffering and stalling still count as Ready, because duration and
// position keep their meaning. NoMedia and LoadingMedia change nothing, as load has set Loading
// itself.
void QtMediaPlaybackBackend::mediaStatusChanged()
{
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::StalledMedia:
        setStatus(Status::Ready);
        break;
    case QMediaPlayer::EndOfMedia:
        setStatus(Status::Ready);
        emit reachedEnd();
        break;
    case QMediaPlayer::InvalidMedia:
        setStatus(Status::Failed,
            m_player->errorString().isEmpty()
                ? QCoreApplication::translate("MediaPlayback", "The file cannot be played.")
                : m_player->errorString());
        break;
    case QMediaPlayer::NoMedia:
    case QMediaPlayer::LoadingMedia:
        break;
    }
}

// The flag is set after the conversion succeeds, so a frame that gives no image leaves the chance
// to the next one. It is set before the signal, so a frame that arrives during a slot is not sent
// as a second first picture.
void QtMediaPlaybackBackend::frameArrived(const QVideoFrame &frame)
{
    if (m_sentFirstFrame || !frame.isValid())
        return;
    QImage image = frame.toImage();
    if (image.isNull())
        return;
    m_sentFirstFrame = true;
    emit firstFrameAvailable(image);
}

// The back end of the media part ("kwplatform_qtmedia"), which the program loads when it first plays
// a file.
extern "C" Q_DECL_EXPORT MediaPlaybackBackend *kwMakeMediaPlaybackBackend(int kind)
{
    // The number must be one that MediaPlaybackBackend::create made from a Kind; the caller owns
    // the result.
    return new QtMediaPlaybackBackend(MediaPlaybackBackend::Kind(kind));
}
