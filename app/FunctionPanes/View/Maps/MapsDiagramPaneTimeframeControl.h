#pragma once

#include <QRectF>
#include <QTimer>
#include <QWidget>

class BaseMapsControllerDataSource;
class MapsDiagramPaneTimeframeControl;

class MapsDiagramPaneTimeframeControlDelegate
{
public:
    virtual ~MapsDiagramPaneTimeframeControlDelegate() = default;
    virtual void timeframeControlDidChangeFromYearTo(
        MapsDiagramPaneTimeframeControl *control, qint64 year) = 0;
    virtual void timeframeControlDidChangeToYearTo(MapsDiagramPaneTimeframeControl *control, qint64 year) = 0;
    // No freezes the control (while the slideshow runs).
    virtual bool canTimeframeControlChangeTimeframe(MapsDiagramPaneTimeframeControl *control) = 0;
};

// The year control of the map pane's bottom bar: a track for the data source's years with a from
// knob and a to knob marking the shown span, and two triangles that move the span by its own width.
// A click on the track moves the nearer knob there. New spans glide the knobs there, a fifth of the
// way every 0.05 s.
class MapsDiagramPaneTimeframeControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int leftRightSpacing = 50;
    static constexpr int glideIntervalMs = 50;
    // Years the knobs stand for, the range and the span (the arithmetic of positions).
    struct Years
    {
        qint64 minYear = 0, maxYear = 0, fromYear = 0, toYear = 0;
    };

    explicit MapsDiagramPaneTimeframeControl(QWidget *parent = nullptr);
    ~MapsDiagramPaneTimeframeControl() override;

    void setDelegate(MapsDiagramPaneTimeframeControlDelegate *delegate) { m_delegate = delegate; }
    MapsDiagramPaneTimeframeControlDelegate *delegate() const { return m_delegate; }
    void updateWithDataSource(const BaseMapsControllerDataSource *dataSource);
    void updateWithYears(const Years &years);

    // Between years and x in a control of width w.
    static float xPositionForYear(float year, qint64 minYear, qint64 maxYear, int width);
    static qint64 yearForXPosition(int x, qint64 minYear, qint64 maxYear, int width, bool clampYearToRange);
    float xPositionForYear(float year) const;
    qint64 yearForXPosition(int x, bool clampYearToRange = true) const;
    static bool jumpBackEnabled(const Years &years);
    static bool jumpNextEnabled(const Years &years);
    bool jumpBackControlEnabled() const;
    bool jumpNextControlEnabled() const;

    QRectF rectForFromControl() const;
    QRectF rectForToControl() const;
    QRectF rectForJumpBackControl() const;
    QRectF rectForJumpNextControl() const;
    QRectF trackRect() const;
    // Whether the to knob's year label is drawn (the knobs are at least 15 points apart).
    bool showsToYearLabel() const;

    Years years() const { return m_years; }
    qint64 fromYearKnobPosition() const { return m_fromYearKnobPosition; }
    qint64 toYearKnobPosition() const { return m_toYearKnobPosition; }
    float displayFromYearKnobPosition() const { return m_displayFrom; }
    float displayToYearKnobPosition() const { return m_displayTo; }
    bool didHitFromControl() const { return m_hitFrom; }
    bool didHitToControl() const { return m_hitTo; }
    bool isGliding() const { return m_animationTimer.isActive(); }

    void startAnimation();
    void stopAnimation();
    void animationTimerFired();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool delegateAllowsChanges() const;
    void limitDisplayedPositions();
    void dragTo(int x);
    void drawKnob(QPainter &painter, const QRectF &rect, bool grabbed, float year, bool showYear);

    Years m_years;
    qint64 m_fromYearKnobPosition = 0;
    qint64 m_toYearKnobPosition = 0;
    float m_displayFrom = 0;
    float m_displayTo = 0;
    bool m_hitFrom = false, m_hitTo = false, m_hitJumpNext = false, m_hitJumpBack = false;
    MapsDiagramPaneTimeframeControlDelegate *m_delegate = nullptr;
    QTimer m_animationTimer;
};
