#pragma once

#include <QPointer>
#include <QScrollBar>
#include <QTimer>

class QPropertyAnimation;

// A scroll bar that, in overlay mode, draws only its knob and fades out 0.6 s after the last scroll
// or after the pointer left it; it shows again when the pointer enters or the position changes.
// The chart view and the media gallery switch overlay mode on when the style prefers it.
class OverlayScroller : public QScrollBar
{
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
public:
    static constexpr int fadeOutDelayMilliseconds = 600;
    static constexpr int fadeOutDurationMilliseconds = 250;

    explicit OverlayScroller(Qt::Orientation orientation, QWidget *parent = nullptr);
    explicit OverlayScroller(QWidget *parent = nullptr)
        : OverlayScroller(Qt::Vertical, parent)
    {
    }

    // Whether the style in use asks for scroll bars that show only while scrolling.
    static bool systemPrefersOverlayScrollers();

    // Always true: the chart view relies on it; the stored flag governs only drawing and fading.
    bool isOverlayScroller() const { return true; }
    void setIsOverlayScroller(bool overlay);
    bool drawsAsOverlay() const { return m_isOverlayScroller; }
    bool mouseIsInside() const { return m_mouseIsInside; }

    // Fully visible again, any pending or finished fade dropped.
    void forceShow();
    // Starts the delayed fade unless the pointer is inside, overlay mode is off or a fade is on.
    void checkIfShouldFadeOut();
    // Whether a fade is waiting, running or done (the scroller then stays invisible).
    bool hasFadeOut() const { return m_fadeState != FadeState::None; }
    // How long until a waiting fade begins, in milliseconds; -1 when none waits.
    int fadeOutDelayRemaining() const { return m_fadeDelay.isActive() ? m_fadeDelay.remainingTime() : -1; }

    // The scroller as a share of a whole, the way layer-hosting views scroll: the knob's share of the
    // track (1 when there is nothing to scroll) and the position from 0 to 1. Setting them keeps the
    // scroller quiet (no signals).
    static constexpr int proportionalResolution = 1000000;
    double knobProportion() const;
    double proportionalValue() const;
    void setKnobProportionAndValue(double proportion, double value);

    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    void mouseEntered();
    void mouseExited();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum class FadeState { None, Waiting, Running, Done };
    // Compares where the pointer is now with the bounds, as a move of the bounds would.
    void updateTrackingArea();

    bool m_isOverlayScroller = false;
    bool m_mouseIsInside = false;
    qreal m_opacity = 1;
    FadeState m_fadeState = FadeState::None;
    QTimer m_fadeDelay;
    QPointer<QPropertyAnimation> m_fadeAnimation;
};
