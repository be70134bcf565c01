/*
 * Plays the sound or video of a medium through a MediaPlaybackBackend and keeps the buttons,
 * slider and time labels in step with it. The back end works in milliseconds, the slider and
 * labels in whole seconds, so values are divided or multiplied by 1000 on the way. Back-end
 * signals arrive in statusChanged and positionChanged, which update the widgets with the slider's
 * signals blocked; user input goes the other way through play, stop and timeSliderChanged. The two
 * subclasses supply the kind of back end, the file path and the layout. The back end must exist
 * before layOut runs, and its signals are connected before the file is loaded.
 */
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/MediaPlaybackSubViews.h"

#include "app/FunctionPanes/Edit/EditMediaSheetPanes/BaseEditMediaSheetPane.h"

#include "KinweaveCore/Model/Entities/MediaAudio.h"
#include "KinweaveCore/Model/Entities/MediaVideo.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

KW_REGISTER_SUBVIEW_CONTROLLER(EditVideoMediaSheetPane_VideoSubView)
KW_REGISTER_SUBVIEW_CONTROLLER(EditAudioMediaSheetPane_AudioSubView)

namespace {
const QString zeroTime = QStringLiteral("00:00");
} // namespace

BaseMediaPlaybackSubView::BaseMediaPlaybackSubView(FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

BaseMediaPlaybackSubView::~BaseMediaPlaybackSubView() = default;

// Negative input counts as zero, and minutes are not folded into hours: 3725 seconds gives
// "62:05".
QString BaseMediaPlaybackSubView::timeString(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    return QString::asprintf("%02lld:%02lld", seconds / 60, seconds % 60);
}

bool BaseMediaPlaybackSubView::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("playerContentView"));
    auto *controls = new QWidget(content);
    controls->setObjectName(QStringLiteral("playerControls"));
    auto *row = new QHBoxLayout(controls);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(8);

    // The label set here as the accessible name is read back in statusChanged as the ordinary tool
    // tip.
    auto button = [controls](const char *name, QStyle::StandardPixmap icon, const char *label) {
        auto *made = new QToolButton(controls);
        made->setObjectName(QString::fromLatin1(name));
        made->setIcon(controls->style()->standardIcon(icon));
        made->setIconSize(QSize(20, 20));
        made->setAutoRaise(true);
        made->setAccessibleName(L(EditMediaPaneKeys::TextTable, label));
        return made;
    };
    m_playButton = button("playButton", QStyle::SP_MediaPlay, "_PlayButton");
    // Carries the pause icon because stop() pauses and keeps the position.
    m_stopButton = button("stopButton", QStyle::SP_MediaPause, "_StopButton");
    m_timeSlider = new QSlider(Qt::Horizontal, controls);
    m_timeSlider->setObjectName(QStringLiteral("timeSlider"));
    // With tracking on, valueChanged fires during a drag, so each new second seeks at once.
    m_timeSlider->setTracking(true);
    m_currentTimeTextField = new QLabel(zeroTime, controls);
    m_currentTimeTextField->setObjectName(QStringLiteral("currentTimeTextField"));
    m_endTimeTextField = new QLabel(zeroTime, controls);
    m_endTimeTextField->setObjectName(QStringLiteral("endTimeTextField"));
    for (QLabel *label : {m_currentTimeTextField.data(), m_endTimeTextField.data()}) {
        label->setAlignment(Qt::AlignCenter);
        // Leaves room for three minute digits, so the row does not shift when the time passes from
        // "99:59" to "100:00".
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("000:00")) + 4);
    }
    row->addWidget(m_playButton);
    row->addWidget(m_stopButton);
    row->addWidget(m_currentTimeTextField);
    row->addWidget(m_timeSlider, 1);
    row->addWidget(m_endTimeTextField);

    connect(m_playButton, &QToolButton::clicked, this, &BaseMediaPlaybackSubView::play);
    connect(m_stopButton, &QToolButton::clicked, this, &BaseMediaPlaybackSubView::stop);
    connect(m_timeSlider, &QSlider::valueChanged, this, &BaseMediaPlaybackSubView::timeSliderChanged);

    // Created before layOut, since the video layout asks the back end for its picture widget. A
    // null result is tolerated: the controls then stay disabled.
    m_backend = MediaPlaybackBackend::create(kind());
    layOut(content, controls);
    setContentView(content);
    // Puts the controls into their not-ready state even when there is no back end to send a
    // signal.
    statusChanged();
    if (m_backend) {
        MediaPlaybackBackend *backend = m_backend.get();
        connect(
            backend, &MediaPlaybackBackend::statusChanged, this, &BaseMediaPlaybackSubView::statusChanged);
        // A duration that arrives after the file is ready must also renew the slider range and the
        // end time, so it takes the same path as a status change.
        connect(
            backend, &MediaPlaybackBackend::durationChanged, this, &BaseMediaPlaybackSubView::statusChanged);
        connect(backend, &MediaPlaybackBackend::positionChanged, this,
            &BaseMediaPlaybackSubView::positionChanged);
        connect(backend, &MediaPlaybackBackend::reachedEnd, this, &BaseMediaPlaybackSubView::stop);
        // The back end is asked again because a late report of a pause may arrive when it is
        // already playing once more.
        connect(backend, &MediaPlaybackBackend::playingChanged, this, [this](bool playing) {
            // The back end stopping by itself (the end, an error) puts the buttons back.
            if (!playing && m_playing && !m_seeking && m_backend && !m_backend->isPlaying())
                setPlayingButtons(false);
        });
        // Comes last so that a status or failure reported during the load itself already finds its
        // handlers connected.
        backend->load(mediaFilePath());
    }
    return true;
}

// Derives the whole control state from the back end, so it can be called at any time and
// repeatedly. Anything but Ready counts as not playing and shows zero times; only Failed supplies
// a reason for the tool tips.
void BaseMediaPlaybackSubView::statusChanged()
{
    const bool ready = m_backend && m_backend->status() == MediaPlaybackBackend::Status::Ready;
    const qint64 duration = ready ? m_backend->duration() : 0;
    const QString reason = m_backend && m_backend->status() == MediaPlaybackBackend::Status::Failed
        ? m_backend->errorString()
        : QString();
    if (!ready) {
        m_playing = false;
        if (m_currentTimeTextField)
            m_currentTimeTextField->setText(zeroTime);
        if (m_endTimeTextField)
            m_endTimeTextField->setText(zeroTime);
    } else if (m_endTimeTextField) {
        m_endTimeTextField->setText(timeString(duration / 1000));
    }
    if (m_timeSlider) {
        // A smaller range can clamp the slider's value, and the resulting valueChanged would be
        // taken for a seek by the user.
        const QSignalBlocker blocker(m_timeSlider);
        // Part seconds are dropped: a duration of 61900 ms gives a range of 0 to 61 and the end
        // time "01:01".
        m_timeSlider->setRange(0, int(std::max<qint64>(0, duration / 1000)));
        m_timeSlider->setEnabled(ready);
        m_timeSlider->setToolTip(reason);
    }
    for (QToolButton *button : {m_playButton.data(), m_stopButton.data()})
        if (button)
            button->setToolTip(reason.isEmpty() ? button->accessibleName() : reason);
    setPlayingButtons(ready && m_playing);
    if (ready)
        positionChanged(m_backend->position());
}

// Records the playing state as well as switching the buttons; while the back end is not ready both
// stay disabled, whatever is passed.
void BaseMediaPlaybackSubView::setPlayingButtons(bool playing)
{
    m_playing = playing;
    const bool ready = m_backend && m_backend->status() == MediaPlaybackBackend::Status::Ready;
    if (m_playButton)
        m_playButton->setEnabled(ready && !playing);
    if (m_stopButton)
        m_stopButton->setEnabled(ready && playing);
}

void BaseMediaPlaybackSubView::positionChanged(qint64 milliseconds)
{
    if (!m_backend || m_backend->status() != MediaPlaybackBackend::Status::Ready)
        return;
    // Both in milliseconds: at or past the end, playback is over.
    const qint64 duration = m_backend->duration();
    // A duration of zero is excluded, otherwise the first position report would end playback at
    // once.
    if (m_playing && duration > 0 && milliseconds >= duration)
        stop();
    if (m_timeSlider) {
        // Without the blocker, each report would seek back to the whole second: 12700 ms sets the
        // slider to 12, and timeSliderChanged would then move playback to 12000 ms.
        const QSignalBlocker blocker(m_timeSlider);
        m_timeSlider->setValue(int(milliseconds / 1000));
    }
    if (m_currentTimeTextField)
        m_currentTimeTextField->setText(timeString(milliseconds / 1000));
}

void BaseMediaPlaybackSubView::play()
{
    if (!m_backend || m_backend->status() != MediaPlaybackBackend::Status::Ready || m_playing)
        return;
    // Playback left at the end starts over; from any other position it continues.
    const qint64 duration = m_backend->duration();
    if (duration > 0 && m_backend->position() >= duration)
        m_backend->setPosition(0);
    // Set before the back end starts, so that a failure reported from within play() finds
    // m_playing true and can put the buttons back.
    setPlayingButtons(true);
    m_backend->play();
}

void BaseMediaPlaybackSubView::stop()
{
    if (m_backend)
        m_backend->pause();
    setPlayingButtons(false);
}

// Reached only by a change of the slider that is not blocked, so position reports do not come
// through here.
void BaseMediaPlaybackSubView::timeSliderChanged(int seconds)
{
    if (!m_backend || m_backend->status() != MediaPlaybackBackend::Status::Ready)
        return;
    // Read before the pause, which would otherwise hide that playback has to go on after the seek.
    const bool resume = m_backend->isPlaying();
    // The pause of a seek is no stop: the buttons stay as they are.
    m_seeking = true;
    if (resume)
        m_backend->pause();
    // Widened before multiplying, as the product could overflow an int in a very long file.
    m_backend->setPosition(qint64(seconds) * 1000);
    if (m_currentTimeTextField)
        m_currentTimeTextField->setText(timeString(seconds));
    if (resume)
        m_backend->play();
    m_seeking = false;
}

void BaseMediaPlaybackSubView::subViewWillBeRemoved()
{
    BaseFunctionPaneContainerSubViewController::subViewWillBeRemoved();
    stop();
}

void BaseMediaPlaybackSubView::didBeginOrderOutPaneAnimation()
{
    BaseFunctionPaneContainerSubViewController::didBeginOrderOutPaneAnimation();
    // The pane is leaving: nothing plays on behind the next one.
    stop();
}

void BaseMediaPlaybackSubView::teardown()
{
    stop();
    if (m_backend) {
        // Cut off before destruction, so no signal sent while the back end shuts down reaches this
        // half-dismantled view.
        m_backend->disconnect(this);
        m_backend.reset();
    }
    BaseFunctionPaneContainerSubViewController::teardown();
}

QString EditVideoMediaSheetPane_VideoSubView::mediaFilePath() const
{
    // The cast gives null for a missing medium or one of another type; the path is then empty.
    auto *video = dynamic_cast<MediaVideo *>(
        BaseEditMediaSheetPane::mediaObjectOfDescription(functionPaneDescription()));
    return video ? video->videoFilePath() : QString();
}

void EditVideoMediaSheetPane_VideoSubView::layOut(QWidget *content, QWidget *controls)
{
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *movie = new QWidget(content);
    movie->setObjectName(QStringLiteral("movieViewSuperView"));
    // Without this the widget would not paint its black palette colour.
    movie->setAutoFillBackground(true);
    QPalette palette = movie->palette();
    palette.setColor(QPalette::Window, Qt::black);
    movie->setPalette(palette);
    auto *inside = new QVBoxLayout(movie);
    inside->setContentsMargins(0, 0, 0, 0);
    // With no back end or no picture widget, the black area stays empty above the controls.
    if (QWidget *picture = backend() ? backend()->videoWidget() : nullptr)
        inside->addWidget(picture);
    m_movieViewSuperView = movie;
    // The stretch gives the picture all spare height, while the controls keep their own.
    column->addWidget(movie, 1);
    column->addWidget(controls);
}

QString EditAudioMediaSheetPane_AudioSubView::mediaFilePath() const
{
    auto *audio = dynamic_cast<MediaAudio *>(
        BaseEditMediaSheetPane::mediaObjectOfDescription(functionPaneDescription()));
    return audio ? audio->audioFilePath() : QString();
}

void EditAudioMediaSheetPane_AudioSubView::layOut(QWidget *content, QWidget *controls)
{
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // Equal stretches above and below keep the controls row vertically centred.
    column->addStretch(1);
    column->addWidget(controls);
    column->addStretch(1);
}
