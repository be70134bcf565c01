#pragma once

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>

class BaseFunctionPaneController;
class ButtonBar;
class LayerAwareScrollView;
class PathPaneBackgroundView;
class PathPaneContainerControllerOuterPaneView_ShadowView;
class QVariantAnimation;

// The frame around one pane on screen: it owns the pane, builds the pane's background, an optional
// vertical scroll view and the 48-point bottom bar the pane fills, shows a loading screen while a
// slow pane is built, and draws a fading shadow strip along the leading edge while the pane slides in.
// A bar without items is hidden and the background takes the whole view; a pane may have the bar
// placed inside one of its named parts instead.
//
// Coordinates have their origin at the top left; the shadow strip may lie outside the view (it is
// drawn by a sibling that follows the view).
class PathPaneContainerControllerOuterPaneView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor customTintColor READ customTintColor WRITE setCustomTintColor)
public:
    static constexpr int bottomButtonBarHeight = 48;
    static constexpr int loadingIndicatorSize = 32;
    static constexpr int shadowWidth = 16;
    static constexpr int loadingScreenBackgroundMode = 601;

    PathPaneContainerControllerOuterPaneView(
        const QRect &frame, BaseFunctionPaneController *controller, QWidget *parent = nullptr);
    ~PathPaneContainerControllerOuterPaneView() override;

    void buildViews();
    bool displayLoadingScreenIfNeccessary();
    void removeLoadingScreenIfNeccessary();
    void didBeginOrderInPaneAnimation(int animationType);
    void didEndOrderInPaneAnimation();

    QColor customTintColor() const { return m_customTintColor; }
    void setCustomTintColor(const QColor &color);

    BaseFunctionPaneController *paneController() const;
    PathPaneBackgroundView *backgroundView() const;
    LayerAwareScrollView *scrollView() const;
    ButtonBar *bottomButtonBar() const;
    bool isBottomButtonBarShown() const { return m_bottomButtonBarShown; }
    PathPaneBackgroundView *backgroundViewForLoadingScreen() const;
    QWidget *loadingProgressIndicator() const;

    // The shadow strip of the running slide-in: its frame in this view's coordinates and the
    // gradient's start and end in unit coordinates of the strip (darkest at the start); an empty
    // frame when there is none or the type places none.
    bool hasShadow() const;
    QRect shadowFrame() const { return m_shadowFrame; }
    QPointF shadowStartPoint() const { return m_shadowStartPoint; }
    QPointF shadowEndPoint() const { return m_shadowEndPoint; }
    double shadowOpacity() const;

    // The pane's Touch Bar, asked again after the pane announces a new one.
    QObject *makeTouchBar();

    void teardown();

signals:
    void touchBarDidChange();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOutSubviews();
    void placeShadow();

    QPointer<BaseFunctionPaneController> m_paneController;
    QPointer<PathPaneBackgroundView> m_backgroundView;
    QPointer<LayerAwareScrollView> m_scrollView;
    QPointer<ButtonBar> m_bottomButtonBar;
    bool m_bottomButtonBarShown = false;
    bool m_bottomButtonBarAttachedToSubView = false;
    QColor m_customTintColor;
    QPointer<PathPaneContainerControllerOuterPaneView_ShadowView> m_shadowView;
    QPointer<QVariantAnimation> m_shadowFade;
    QRect m_shadowFrame;
    QPointF m_shadowStartPoint;
    QPointF m_shadowEndPoint;
    QPointer<PathPaneBackgroundView> m_backgroundViewForLoadingScreen;
    QPointer<QWidget> m_loadingProgressIndicator;
    QPointer<QObject> m_touchBar;
    bool m_touchBarMade = false;
    bool m_isBeingDestroyed = false;
};
