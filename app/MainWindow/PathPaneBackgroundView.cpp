/*
 * Draws a pane's background according to a numeric mode, partly by painting and partly with child
 * views. Nothing is built in the constructor; the first parent change or show inside a window
 * builds the views, because the tint is needed for them. The content host is one lasting widget
 * that moves between this view and the current mode's backdrop, so the pane's content survives a
 * change of mode. Painting asks for the tint each time, while the child views keep the colours
 * they were built with and are rebuilt when the tint differs.
 */
#include "app/MainWindow/PathPaneBackgroundView.h"

#include "app/Controls/TintColorAdditions.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace {

// A view whose children all cover it and follow its size.
class PathPaneBackgroundView_FillingView : public QWidget
{
public:
    PathPaneBackgroundView_FillingView(const QColor &fill, QWidget *parent)
        : QWidget(parent)
        , m_fill(fill)
    {
        // An opaque fill covers every pixel, so Qt need not paint what lies behind. A translucent
        // or invalid colour must not promise that.
        if (m_fill.isValid() && m_fill.alpha() == 255)
            setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_fill.isValid())
            return;
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
    }

    bool event(QEvent *event) override
    {
        // Also reacts to a new child, so that a view added between two resizes covers the area at
        // once. Child windows keep their own geometry.
        if (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded) {
            for (QObject *child : children()) {
                if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
                    widget->setGeometry(rect());
            }
        }
        return QWidget::event(event);
    }

private:
    QColor m_fill;
};

// The fraction is the share of white: 0.96 leaves 4 % of the tint.
QColor blended(const QColor &tint, float fraction)
{
    return BRDrawing_ColorsHelper::blendedColorWithFraction(tint, fraction, Qt::white);
}

// Takes the colour by value, so the caller's tint keeps its alpha.
QColor withAlpha(QColor color, float alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// The light material of modes 600 and 601; the window system offers no blur here.
const QColor materialColor = QColor::fromRgbF(0.965f, 0.965f, 0.97f, 1);

} // namespace

PathPaneBackgroundView::PathPaneBackgroundView(const QRect &frame, int mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setGeometry(frame);
}

PathPaneBackgroundView::~PathPaneBackgroundView() = default;

QWidget *PathPaneBackgroundView::viewForSubviews()
{
    // Made on first use, so content can be put in before the background has entered a window.
    // setBackgroundMode later moves this same widget and keeps its children.
    if (!m_viewForSubviews) {
        m_viewForSubviews = new QWidget(this);
        m_viewForSubviews->setObjectName(QStringLiteral("viewForSubviews"));
        m_viewForSubviews->setGeometry(rect());
        m_viewForSubviews->show();
    }
    return m_viewForSubviews;
}

void PathPaneBackgroundView::setBackgroundMode(int mode)
{
    m_mode = mode;
    // The colour is stored as it was answered, even when invalid, and the fallback goes only into
    // the local tint. updateForChangedTintColor compares against the same kind of answer, so a
    // tint that stays unavailable causes no rebuild.
    m_lastKnownTintColor = TintColorAdditions::tintColorIfAvailableOrDefaultColor(this);
    const QColor tint = m_lastKnownTintColor.isValid() ? m_lastKnownTintColor
                                                       : TintColorAdditions::fallbackDefaultTintColor();
    QWidget *content = viewForSubviews();
    // The content host leaves the old views first; its own subviews stay with it.
    content->setParent(this);
    // Deleting a widget deletes its children, which is why the content had to leave before this.
    // The guarded pointers become null, so the accessors answer none for views the new mode does
    // not make.
    delete m_gradientOverlayView.data();
    delete m_visualEffectView.data();
    delete m_blobsBackgroundView.data();
    m_hasBuiltViews = true;
    // Modes without a backdrop view keep the content directly in this view and rely on paintEvent
    // alone.
    QWidget *host = this;
    if (mode == BlobsMode) {
        m_blobsBackgroundView = new PathPaneBackgroundView_FillingView(blended(tint, 0.95f), this);
        m_blobsBackgroundView->setObjectName(QStringLiteral("BlobsBackgroundView"));
        host = m_blobsBackgroundView;
    } else if (mode == VisualEffectMode || mode == VisualEffectWithOverlayMode) {
        m_visualEffectView = new PathPaneBackgroundView_FillingView(materialColor, this);
        m_visualEffectView->setObjectName(QStringLiteral("VisualEffectView"));
        if (mode == VisualEffectWithOverlayMode)
            m_gradientOverlayView = new PathPaneBackgroundViewGradientOverlayView(
                rect(), withAlpha(tint, 0.04f), withAlpha(tint, 0.15f), m_visualEffectView);
        host = m_visualEffectView;
    }
    if (host != this) {
        host->setGeometry(rect());
        host->show();
        host->lower();
    }
    // Changing the parent hides the content, so it is shown again. Raising it puts it above the
    // overlay, which is a child of the same host in mode 601.
    content->setParent(host);
    content->setGeometry(rect());
    content->show();
    content->raise();
    update();
}

void PathPaneBackgroundView::updateForChangedTintColor()
{
    // Before the first build there is nothing to refresh; the build itself will read the tint.
    if (!m_hasBuiltViews)
        return;
    if (TintColorAdditions::tintColorIfAvailableOrDefaultColor(this) != m_lastKnownTintColor)
        setBackgroundMode(m_mode);
}

QColor PathPaneBackgroundView::editSheetViewBackgroundColor(const QColor &tintColor)
{
    return blended(tintColor, 0.96f);
}

void PathPaneBackgroundView::drawEditSheetViewBackgroundInRect(
    QPainter *painter, const QRectF &rect, const QColor &tintColor)
{
    if (!painter)
        return;
    // The painter may be the caller's own, so its state is put back afterwards.
    painter->save();
    painter->fillRect(rect, editSheetViewBackgroundColor(tintColor));
    painter->restore();
}

void PathPaneBackgroundView::paintEvent(QPaintEvent *)
{
    // Asked afresh, not taken from the stored colour, because painting may come before the views
    // are built or after the tint has changed.
    QColor tint = TintColorAdditions::tintColorIfAvailableOrDefaultColor(this);
    if (!tint.isValid())
        tint = TintColorAdditions::fallbackDefaultTintColor();
    QPainter painter(this);
    const QRectF bounds(rect());
    switch (m_mode) {
    case EditSheetMode:
    case EditSheetAlternateMode:
        drawEditSheetViewBackgroundInRect(&painter, bounds, tint);
        break;
    case WhiteMode:
        painter.fillRect(bounds, Qt::white);
        break;
    case GradientMode: {
        // At 270 degrees: the first colour at the top.
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, Qt::white);
        // The second white stop keeps the upper half plain: at a height of 400 the tint starts to
        // show below y 200.
        gradient.setColorAt(0.5, Qt::white);
        gradient.setColorAt(1, blended(tint, 0.96f));
        painter.fillRect(bounds, gradient);
        break;
    }
    case BlobsMode: {
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, blended(tint, 0.875f));
        gradient.setColorAt(0.5, blended(tint, 0.98f));
        gradient.setColorAt(1, blended(tint, 0.75f));
        painter.fillRect(bounds, gradient);
        break;
    }
    // The material modes are covered by their child view, and unknown modes stay see-through.
    default:
        break;
    }
}

bool PathPaneBackgroundView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // Only direct children are sized here. A backdrop view passes the new size on to its own
        // children, so the content host follows in either place.
        for (QObject *child : children()) {
            if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
                widget->setGeometry(rect());
        }
        break;
    // Both events are watched because a view can enter a window by getting a parent or by being
    // shown. The flag limits this to the first build.
    case QEvent::ParentChange:
    case QEvent::Show:
        // The tint is known only in a window.
        if (!m_hasBuiltViews && TintColorAdditions::isInWindow(this))
            setBackgroundMode(m_mode);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

PathPaneBackgroundViewGradientOverlayView::PathPaneBackgroundViewGradientOverlayView(
    const QRect &frame, const QColor &startColor, const QColor &endColor, QWidget *parent)
    : QWidget(parent)
    , m_startColor(startColor)
    , m_endColor(endColor)
{
    setGeometry(frame);
    // Lets clicks pass through, as the overlay is only decoration.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PathPaneBackgroundViewGradientOverlayView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    // From the bottom edge up.
    QLinearGradient gradient(bounds.bottomLeft(), bounds.topLeft());
    // Position 0 is the bottom edge. Mode 601 passes the tint at 4 % opacity for it and at 15 %
    // for the top, so the tint grows stronger upward.
    gradient.setColorAt(0, m_startColor);
    gradient.setColorAt(1, m_endColor);
    painter.fillRect(bounds, gradient);
}
