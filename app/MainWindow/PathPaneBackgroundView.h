#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

// The background behind a pane (and the loading screen), by mode:
//   0, 12  the edit-sheet background: the tint blended 96 % toward white
//   10     white
//   11     white at the top, a touch of the tint toward the bottom
//   500    a soft tinted backdrop with the content inside it
//   600    a light translucent material with the content inside it
//   601    as 600, with a tinted overlay behind the content
//   other  nothing: what lies behind shows through
// The tint is the window's; the views are built when the background enters a window and again when
// the window's tint is no longer the one they were built with.
class PathPaneBackgroundView : public QWidget
{
    Q_OBJECT
public:
    enum Mode : int {
        EditSheetMode = 0,
        WhiteMode = 10,
        GradientMode = 11,
        EditSheetAlternateMode = 12,
        BlobsMode = 500,
        VisualEffectMode = 600,
        VisualEffectWithOverlayMode = 601,
        TransparentMode = 1000,
    };

    PathPaneBackgroundView(const QRect &frame, int mode, QWidget *parent = nullptr);
    ~PathPaneBackgroundView() override;

    int mode() const { return m_mode; }
    // The view the pane's content (or the loading spinner) goes into.
    QWidget *viewForSubviews();
    void setBackgroundMode(int mode);
    void updateForChangedTintColor();
    QColor lastKnownTintColor() const { return m_lastKnownTintColor; }
    bool hasBuiltViews() const { return m_hasBuiltViews; }
    // The views of the current mode, none when the mode has none.
    QWidget *blobsBackgroundView() const { return m_blobsBackgroundView; }
    QWidget *visualEffectView() const { return m_visualEffectView; }
    QWidget *gradientOverlayView() const { return m_gradientOverlayView; }

    bool isFlipped() const { return true; }
    bool mouseDownCanMoveWindow() const { return false; }

    static void drawEditSheetViewBackgroundInRect(
        QPainter *painter, const QRectF &rect, const QColor &tintColor);
    static QColor editSheetViewBackgroundColor(const QColor &tintColor);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    int m_mode = EditSheetMode;
    QPointer<QWidget> m_viewForSubviews;
    QPointer<QWidget> m_blobsBackgroundView;
    QPointer<QWidget> m_visualEffectView;
    QPointer<QWidget> m_gradientOverlayView;
    QColor m_lastKnownTintColor;
    bool m_hasBuiltViews = false;
};

// The tinted overlay of mode 601: a gradient from the start colour at the bottom to the end colour
// at the top.
class PathPaneBackgroundViewGradientOverlayView : public QWidget
{
    Q_OBJECT
public:
    PathPaneBackgroundViewGradientOverlayView(
        const QRect &frame, const QColor &startColor, const QColor &endColor, QWidget *parent = nullptr);

    QColor startColor() const { return m_startColor; }
    QColor endColor() const { return m_endColor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_startColor;
    QColor m_endColor;
};
