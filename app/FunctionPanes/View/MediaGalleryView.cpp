/*
 * Hosts the gallery layer in a widget and scrolls by moving the layer's frame. New contents, a
 * changed view frame or showing the view lead to frameChanged(), which sizes the layer for the
 * view's width and passes the old position through setScrollYOffset(). That method limits the
 * position, moves the layer and updates the scroller, so wheel steps go through it too. While a
 * preview is open, the wheel does nothing and the arrow and Escape keys steer the preview.
 */
#include "app/FunctionPanes/View/MediaGalleryView.h"

#include "app/Controls/GUIAnimations.h"
#include "app/Controls/OverlayScroller.h"

#include "KinweaveCore/Media/MediaGalleryLayer.h"
#include "KinweaveCore/Media/MediaGalleryPreviewContainerLayer.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include <cmath>

MediaGalleryView::MediaGalleryView(const QRect &frame, ManagedObjectContext *context, QWidget *parent)
    : BaseCALayerNSView(parent)
    , m_context(context)
    , m_mediaGalleryLayer(new MediaGalleryLayer(context, this))
{
    setObjectName(QStringLiteral("MediaGalleryView"));
    setGeometry(frame);
    layer()->setFrame(QRectF(QPointF(), frame.size()));
    layer()->setMasksToBounds(true);
    layer()->addSublayer(m_mediaGalleryLayer);
    m_mediaGalleryLayer->setFrame(QRectF(0, 0, frame.width(), 0));
    m_mediaGalleryLayer->setAnimatesChanges(GUIAnimations::animateGUIElements());
    GUIAnimations::observe(
        this, [this] { m_mediaGalleryLayer->setAnimatesChanges(GUIAnimations::animateGUIElements()); });
    // The view scrolls by itself; the base hands wheel events on to the view's parent otherwise.
    setIgnoreScrollWheelEvents(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(
        m_mediaGalleryLayer, &MediaGalleryLayer::contentsDidChange, this, &MediaGalleryView::frameChanged);
}

MediaGalleryView::~MediaGalleryView()
{
    // Cleared while the layer can still be used, so that it holds no delegate during the rest of
    // the teardown.
    m_mediaGalleryLayer->setMediaGalleryDelegate(nullptr);
}

ManagedObjectContext *MediaGalleryView::context() const
{
    return m_context;
}

OverlayScroller *MediaGalleryView::scroller() const
{
    return m_scroller;
}

void MediaGalleryView::setScroller(OverlayScroller *scroller)
{
    m_scroller = scroller;
}

void MediaGalleryView::setScrollYOffset(double offset)
{
    const qint64 layerHeight = qint64(std::llround(m_mediaGalleryLayer->frame().height()));
    const qint64 viewHeight = height();
    // Truncated, and kept within what a 64-bit position holds whatever the caller asks.
    qint64 value = std::isfinite(offset) ? qint64(std::clamp(offset, -9.0e15, 9.0e15)) : 0;
    // A gallery of 1000 in a view of 400 can take positions 0 to 600, so an offset of 700 becomes
    // 600. A gallery of 300 has the single position -100, whatever offset is asked for.
    if (layerHeight > viewHeight)
        value = std::clamp<qint64>(value, 0, layerHeight - viewHeight);
    else
        value = layerHeight - viewHeight;
    m_scrollYOffset = value;

    QRectF frame = m_mediaGalleryLayer->frame();
    // With 1000 in 400, position 600 puts the layer's top at 0; position 0 puts it at -600, which
    // shows the lower end.
    frame.moveTop(double(viewHeight - layerHeight + value));
    m_mediaGalleryLayer->setFrame(frame);
    m_mediaGalleryLayer->visibleRectHasBeenChanged();

    if (!m_scroller)
        return;
    // A gallery without height counts as wholly visible, which avoids a division by zero. A share
    // below 1 also means that the layer is taller than the view, so the divisor for the knob value
    // is above zero.
    const double proportion = layerHeight > 0 ? double(viewHeight) / double(layerHeight) : 1;
    if (proportion < 1) {
        m_scroller->setKnobProportionAndValue(
            proportion, 1.0 - double(value) / double(layerHeight - viewHeight));
        m_scroller->setEnabled(!m_mediaGalleryLayer->currentlyHasPreviewLayer());
        m_scroller->setVisible(true);
        m_scroller->raise();
    } else {
        m_scroller->setKnobProportionAndValue(1, 0);
        m_scroller->setVisible(false);
    }
}

QRectF MediaGalleryView::visibleRectOfGallery() const
{
    const double layerHeight = std::round(m_mediaGalleryLayer->frame().height());
    const double top = layerHeight - double(m_scrollYOffset) - height();
    return QRectF(0, top, width(), height());
}

void MediaGalleryView::frameChanged()
{
    // Only a view that stands in a window has a width to lay out for.
    if (window() == this)
        return;
    ++m_relayoutCount;
    const qreal h = std::floor(m_mediaGalleryLayer->requiredHeightForWidth(width()));
    m_mediaGalleryLayer->setFrame(QRectF(0, m_mediaGalleryLayer->frame().y(), width(), h));
    m_mediaGalleryLayer->align();
    m_mediaGalleryLayer->visibleRectHasBeenChanged();
    m_mediaGalleryLayer->setNeedsLayout();
    // The new height changes the range of positions, so the old one is limited again and the
    // layer's top, kept as it was above, is computed anew.
    setScrollYOffset(scrollYOffset());
    layer()->setMasksToBounds(true);
}

void MediaGalleryView::boundsDidChange()
{
    m_mediaGalleryLayer->visibleRectHasBeenChanged();
    m_mediaGalleryLayer->setNeedsLayout();
}

void MediaGalleryView::viewFrameDidChange()
{
    frameChanged();
}

void MediaGalleryView::showEvent(QShowEvent *event)
{
    BaseCALayerNSView::showEvent(event);
    // frameChanged() returns early while the view is its own window; showing it inside another one
    // makes up for layouts skipped until then.
    frameChanged();
}

void MediaGalleryView::wheelEvent(QWheelEvent *event)
{
    // Accepted even when nothing moves, so that the event does not travel on to a parent widget.
    event->accept();
    if (m_mediaGalleryLayer->currentlyHasPreviewLayer())
        return;
    double delta = 0;
    if (!event->pixelDelta().isNull()) {
        delta = event->pixelDelta().y();
    } else {
        // A notch of a wheel is a few lines, as the desktop sets it.
        const double lines = event->angleDelta().y() / 120.0 * QApplication::wheelScrollLines();
        // One notch of 120 at three lines gives 30 points; a positive delta raises the position,
        // towards the gallery's top.
        delta = lines * wheelPointsPerLine;
    }
    if (delta != 0)
        setScrollYOffset(scrollYOffset() + delta);
}

void MediaGalleryView::keyPressEvent(QKeyEvent *event)
{
    // The keys belong to the preview; without one they go on to the window.
    MediaGalleryPreviewContainerLayer *preview = m_mediaGalleryLayer->currentPreviewContainerLayer();
    if (preview) {
        switch (event->key()) {
        case Qt::Key_Escape:
            m_mediaGalleryLayer->removeCurrentPreviewLayer();
            event->accept();
            return;
        case Qt::Key_Left:
            preview->previous();
            event->accept();
            return;
        case Qt::Key_Right:
            preview->next();
            event->accept();
            return;
        default:
            break;
        }
    }
    BaseCALayerNSView::keyPressEvent(event);
}
