/*
 * Lets a test act as the system's player without real media. While a FakePlayback guard lives, its
 * factory builds the back ends, and the newest is reached through a shared pointer, by which the
 * test reports readiness, failure and movement. What the player asks for is noted in order, and
 * playing, pausing and seeking emit their signals before the call returns.
 */
#pragma once

#include "platform/Media/MediaPlaybackBackend.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

// Playback that the test drives: it becomes ready, fails, moves and ends when told, and writes down
// what the player asked of it.
class FakeMediaPlaybackBackend : public MediaPlaybackBackend
{
public:
    explicit FakeMediaPlaybackBackend(Kind kind)
        : m_kind(kind)
    {
        // The newest back end takes over; once it is destroyed this reads null, even if an older
        // one still lives.
        last = this;
    }
    ~FakeMediaPlaybackBackend() override { delete m_picture.data(); }

    void load(const QString &path) override
    {
        // The file is not opened and the status does not change: it starts as Loading until the
        // test calls becomeReady or fail.
        loadedPath = path;
        calls.append(QStringLiteral("load"));
    }
    Status status() const override { return m_status; }
    QString errorString() const override { return m_error; }
    qint64 duration() const override { return m_duration; }
    qint64 position() const override { return m_position; }
    bool isPlaying() const override { return m_playing; }
    void play() override
    {
        calls.append(QStringLiteral("play"));
        m_playing = true;
        emit playingChanged(true);
    }
    void pause() override
    {
        // A pause while nothing plays leaves neither a note nor a signal, whereas play leaves both
        // each time.
        if (!m_playing)
            return;
        calls.append(QStringLiteral("pause"));
        m_playing = false;
        emit playingChanged(false);
    }
    void setPosition(qint64 milliseconds) override
    {
        calls.append(QStringLiteral("seek %1").arg(milliseconds));
        m_position = milliseconds;
        emit positionChanged(milliseconds);
    }
    QWidget *videoWidget() override
    {
        if (m_kind == Kind::Video && !m_picture)
            m_picture = new QWidget;
        return m_picture;
    }

    // What the test makes happen.
    void becomeReady(qint64 milliseconds)
    {
        // Duration and status are both set before the first signal, so a listener to
        // durationChanged already sees Ready.
        m_duration = milliseconds;
        m_status = Status::Ready;
        emit durationChanged(milliseconds);
        emit statusChanged();
    }
    void fail(const QString &reason)
    {
        m_status = Status::Failed;
        m_error = reason;
        emit statusChanged();
    }
    void playTo(qint64 milliseconds)
    {
        // Not noted in calls, unlike setPosition, so the seeks listed there are the player's own.
        m_position = milliseconds;
        emit positionChanged(milliseconds);
    }

    static inline QPointer<FakeMediaPlaybackBackend> last;
    QString loadedPath;
    QStringList calls;

private:
    Kind m_kind;
    Status m_status = Status::Loading;
    QString m_error;
    qint64 m_duration = 0;
    qint64 m_position = 0;
    bool m_playing = false;
    QPointer<QWidget> m_picture;
};

// Puts the fake in place of the system's playback while it lives.
struct FakePlayback
{
    FakePlayback()
    {
        MediaPlaybackBackend::setFactory(
            [](MediaPlaybackBackend::Kind kind) { return std::make_unique<FakeMediaPlaybackBackend>(kind); });
    }
    ~FakePlayback() { MediaPlaybackBackend::setFactory({}); }
};
