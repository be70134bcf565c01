#pragma once

#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include "platform/Media/MediaPlaybackBackend.h"

#include <QPointer>

#include <memory>

class QLabel;
class QSlider;
class QToolButton;

// The player of a sound or video medium: play and stop (never both enabled), a slider in whole
// seconds, the elapsed and the total time as minutes and seconds. The controls wait until the file is
// ready; one that cannot be played keeps them off, with the reason as their tool tip. Playback stops
// at the end (a later play starts from the beginning) and when the part leaves the pane; a seek
// while playing pauses, seeks and plays on.
class BaseMediaPlaybackSubView : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit BaseMediaPlaybackSubView(FunctionPaneContainerView *functionPaneContainerView);
    ~BaseMediaPlaybackSubView() override;

    // "%02d:%02d": whole minutes, as many digits as they take, and the seconds left.
    static QString timeString(qint64 seconds);

    MediaPlaybackBackend *backend() const { return m_backend.get(); }
    QToolButton *playButton() const { return m_playButton; }
    QToolButton *stopButton() const { return m_stopButton; }
    QSlider *timeSlider() const { return m_timeSlider; }
    QLabel *currentTimeTextField() const { return m_currentTimeTextField; }
    QLabel *endTimeTextField() const { return m_endTimeTextField; }

    void play();
    void stop();
    // The slider moved to seconds.
    void timeSliderChanged(int seconds);

    bool manuallyCreateContentView() override;
    void subViewWillBeRemoved() override;
    void didBeginOrderOutPaneAnimation() override;
    void teardown() override;
    int backgroundMode() const override { return 11; }
    bool showHeaderTab() const override { return false; }

protected:
    virtual MediaPlaybackBackend::Kind kind() const = 0;
    virtual QString mediaFilePath() const = 0;
    // Lays out the controls row (and the picture, for video) in content.
    virtual void layOut(QWidget *content, QWidget *controls) = 0;

private:
    void statusChanged();
    void positionChanged(qint64 milliseconds);
    void setPlayingButtons(bool playing);

    std::unique_ptr<MediaPlaybackBackend> m_backend;
    QPointer<QToolButton> m_playButton;
    QPointer<QToolButton> m_stopButton;
    QPointer<QSlider> m_timeSlider;
    QPointer<QLabel> m_currentTimeTextField;
    QPointer<QLabel> m_endTimeTextField;
    bool m_playing = false;
    bool m_seeking = false;
};

class EditVideoMediaSheetPane_VideoSubView : public BaseMediaPlaybackSubView
{
    Q_OBJECT
public:
    using BaseMediaPlaybackSubView::BaseMediaPlaybackSubView;
    QString nibName() const override { return QStringLiteral("EditVideoMediaSheetPane_VideoSubView"); }
    // Where the picture is shown.
    QWidget *movieViewSuperView() const { return m_movieViewSuperView; }

protected:
    MediaPlaybackBackend::Kind kind() const override { return MediaPlaybackBackend::Kind::Video; }
    QString mediaFilePath() const override;
    void layOut(QWidget *content, QWidget *controls) override;

private:
    QPointer<QWidget> m_movieViewSuperView;
};

class EditAudioMediaSheetPane_AudioSubView : public BaseMediaPlaybackSubView
{
    Q_OBJECT
public:
    using BaseMediaPlaybackSubView::BaseMediaPlaybackSubView;
    QString nibName() const override { return QStringLiteral("EditAudioMediaSheetPane_AudioSubView"); }

protected:
    MediaPlaybackBackend::Kind kind() const override { return MediaPlaybackBackend::Kind::Sound; }
    QString mediaFilePath() const override;
    void layOut(QWidget *content, QWidget *controls) override;
};
