/*
 * Draws a chart as a tree of layers and lets the user scroll, zoom, drag and click it. The state
 * its methods share is the current view rect, the visible part of the chart in zoomed coordinates
 * with y pointing up. Scrollers, wheel, drags, zooming and resizing change that rect and then run
 * updateContainerTransformAnimated(), which measures the view, limits the rect, sets the
 * scrollers, draws the layers in sight and shifts the container layer. Flags keep the scrollers
 * and the view's own resizing from starting that pass again from inside it. Clicks and hovering
 * reach the delegate as chart objects.
 */
#include "app/FunctionPanes/Charts/DiagramView.h"

#include "app/Controls/ErrorBadgeLayer.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/OverlayScroller.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include "platform/Deferred.h"

#include <QNativeGestureEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// Scrollers work in whole steps; this many make the whole way of the knob.
constexpr int scrollerResolution = 100000;
// The key of the delayed call: starting, cancelling and asking after the badge must use the same
// name to mean the same call.
const QString errorBadgeCallName = QStringLiteral("presentErrorBadge");

// Halves away from zero, as the transform asks.
double roundedToWholePoint(double value)
{
    return std::round(value);
}

// Scales the position as well as the size, so a rect keeps its place relative to the chart's
// origin: (10, 20, 30, 40) by 2 gives (20, 40, 60, 80).
QRectF scaledRect(const QRectF &rect, double factor)
{
    return QRectF(rect.x() * factor, rect.y() * factor, rect.width() * factor, rect.height() * factor);
}
} // namespace

DiagramView::DiagramView(QWidget *parent)
    : BaseCALayerNSView(parent)
    , m_objectsContainerLayer(std::make_unique<DrawingLayer>())
{
    setFocusPolicy(Qt::StrongFocus);
    layer()->setBackgroundColor(Qt::white);
    m_objectsContainerLayer->setFrame(layer()->bounds());
    m_objectsContainerLayer->setMasksToBounds(true);
    m_objectsContainerLayer->inheritContentScaleFromLayer(layer());
    // The tree gets a plain pointer; the unique_ptr member stays the owner of the container layer.
    layer()->addSublayer(m_objectsContainerLayer.get());
}

DiagramView::~DiagramView()
{
    // Goes first: the delayed badge call captures this and must not run on a view that is being
    // destroyed.
    Deferred::cancelAll(this);
    if (m_transformAnimation)
        m_transformAnimation->stop();
    // The scrollers are children of the superview, not of this view, so they would outlive it if
    // they were not deleted here.
    delete m_verticalScroller;
    delete m_horizontalScroller;
    if (m_objectsContainer)
        m_objectsContainer->removeDelegate(this);
    // The objects' layers belong to the objects; they leave the tree here.
    if (m_objectsContainer) {
        for (BaseDiagramObject *object : m_objectsContainer->objects()) {
            if (BaseDiagramObjectLayer *objectLayer = object->existingLayer()) {
                objectLayer->setDiagramLayerView(nullptr);
                objectLayer->removeFromSuperlayer();
            }
        }
    }
}

// MARK: the container

void DiagramView::setObjectsContainer(DiagramObjectsContainer *container)
{
    if (container == m_objectsContainer)
        return;
    if (DiagramObjectsContainer *old = m_objectsContainer) {
        old->removeDelegate(this);
        // The old objects may live on after the switch, so their layers must leave the tree and
        // forget this view; otherwise the former chart would stay on screen behind the new one.
        for (BaseDiagramObject *object : old->objects()) {
            if (BaseDiagramObjectLayer *objectLayer = object->existingLayer()) {
                objectLayer->setDiagramLayerView(nullptr);
                objectLayer->removeFromSuperlayer();
            }
        }
    }
    m_objectsContainer = container;
    if (container)
        container->addDelegate(this);
    objectsPropertiesDidChange({});
}

// The set of changed objects is ignored: bounds, layers and scrollers are worked out for the whole
// chart. That is why setObjectsContainer() can pass an empty set, also after the container became
// null.
void DiagramView::objectsPropertiesDidChange(const QSet<BaseDiagramObject *> &)
{
    m_boundsOfObjects = m_objectsContainer ? m_objectsContainer->boundsForAllObjects() : QRectF();
    // A null QRectF can still carry a position; resetting it puts the scroll area of a chart
    // without extent around the origin.
    if (m_boundsOfObjects.isNull())
        m_boundsOfObjects = QRectF();
    updateContainerTransformAnimated(animationsEnabled() && GUIAnimations::animateGUIElements());
}

// In coordinates of zoom 1; updateViewFrameSize() scales it to the current zoom. An empty chart
// still gets an area, twice the margin wide and high.
QRectF DiagramView::smallestScrollAreaRect() const
{
    return m_boundsOfObjects.adjusted(
        -scrollAreaMargin, -scrollAreaMargin, scrollAreaMargin, scrollAreaMargin);
}

// MARK: geometry

void DiagramView::updateViewFrameSize()
{
    // Sets the size of the view rect but leaves its position alone, so callers have to limit or
    // centre it afterwards. The room kept for a hidden scroller that is not an overlay is taken
    // off here and put back by visibleRectForDisplay().
    const QRectF containerBounds = m_objectsContainerLayer->bounds();
    double width = containerBounds.width();
    double height = containerBounds.height();
    if (m_verticalScroller && m_verticalScroller->isHidden() && !m_verticalScroller->isOverlayScroller())
        width -= hiddenScrollerAllowance;
    if (m_horizontalScroller && m_horizontalScroller->isHidden()
        && !m_horizontalScroller->isOverlayScroller())
        height -= hiddenScrollerAllowance;
    m_currentViewRect.setSize(QSizeF(width, height));
    m_currentScrollArea = scaledRect(smallestScrollAreaRect(), m_zoomFactor);
}

// The one pass that brings everything in line with the view rect. The order matters: the size must
// be known before the position can be limited, and the limited position before scrollers, layers
// and transform can follow it.
void DiagramView::updateContainerTransformAnimated(bool animated)
{
    updateViewFrameSize();
    const double w = m_currentViewRect.width();
    const double h = m_currentViewRect.height();
    const QRectF area = m_currentScrollArea;
    double x = m_currentViewRect.x();
    double y = m_currentViewRect.y();
    // On each axis a chart smaller than the view is centred, and a larger one is kept from
    // scrolling past its edges. With an area from 0 to 1000 and a width of 400, x = 700 would end
    // at 1100 and is set back to 600. A locked view keeps its position even outside the area.
    if (!m_currentViewIsLocked) {
        if (w >= area.width()) {
            x = area.x() + area.width() / 2 - w / 2;
        } else {
            if (x < area.x())
                x = area.x();
            if (x + w > area.x() + area.width())
                x = area.x() + area.width() - w;
        }
        if (h >= area.height()) {
            y = area.y() + area.height() / 2 - h / 2;
        } else {
            if (y < area.y())
                y = area.y();
            if (y + h > area.y() + area.height())
                y = area.y() + area.height() - h;
        }
        m_currentViewRect.moveTo(x, y);
    }

    if (w >= area.width())
        setScrollerState(m_horizontalScroller, 1, 0);
    else
        setScrollerState(m_horizontalScroller, w / area.width(), (x - area.x()) / (area.width() - w));
    // The scroller counts from the top while y grows upwards, hence the 1 minus: the view at the
    // upper end of the area gives 0, at the lower end 1.
    if (h >= area.height())
        setScrollerState(m_verticalScroller, 1, 0);
    else
        setScrollerState(m_verticalScroller, h / area.height(), 1 - (y - area.y()) / (area.height() - h));

    rebuildLayersForObjects(nullptr, true);
    // May resize this view to make room for a scroller, so it has to run before the transform,
    // which uses the height.
    updateScrollerVisibilityAndPositions(h < area.height(), w < area.width());
    applyContainerTransform(animated);
    if (m_delegate)
        m_delegate->diagramViewDidScroll(this);
}

// Turns the view rect into the container's translation, at once or by an animation. For x = 600, y
// = 200 and h = 300 it is (-600, 500): the chart's y = 500 lies at -500 in the mirrored layers and
// so lands at 0, the top of the view.
void DiagramView::applyContainerTransform(bool animated)
{
    // Layers lie mirrored (y down); the visible part's top edge, y + h, goes to the top of the view.
    const QRectF view = m_currentViewRect;
    m_targetTransform = QTransform::fromTranslate(
        -roundedToWholePoint(view.x()), roundedToWholePoint(view.y()) + std::round(view.height()));
    // The scale left by setZoomFactor() serves one pass and is reset at once; a later plain scroll
    // would otherwise animate as if the zoom had changed again.
    const double previousScale = m_scaleOfPreviousZoom;
    m_scaleOfPreviousZoom = 1;
    // A running animation stops where it is. The container keeps the transform of its last frame,
    // from which the next animation starts.
    if (m_transformAnimation) {
        m_transformAnimation->stop();
        delete m_transformAnimation;
    }
    const bool animates =
        animated && animationsEnabled() && GUIAnimations::animateGUIElements() && isVisible();
    if (!animates) {
        m_objectsContainerLayer->setSublayerTransform(m_targetTransform);
        return;
    }
    // From what is on screen now: the former transform, in the new zoom's space.
    const QTransform from =
        QTransform::fromScale(previousScale, previousScale) * m_objectsContainerLayer->sublayerTransform();
    const QTransform to = m_targetTransform;
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(transformAnimationMilliseconds);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, from, to](const QVariant &value) {
        const double t = value.toDouble();
        const double scale = from.m11() + (to.m11() - from.m11()) * t;
        m_objectsContainerLayer->setSublayerTransform(QTransform(scale, 0, 0, scale,
            from.dx() + (to.dx() - from.dx()) * t, from.dy() + (to.dy() - from.dy()) * t));
    });
    // Ends on the exact target, with no rounding left over from the interpolation.
    connect(animation, &QVariantAnimation::finished, this,
        [this] { m_objectsContainerLayer->setSublayerTransform(m_targetTransform); });
    m_transformAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The origin is the lower left corner in zoomed coordinates; the pass that follows may move it to
// stay within the scroll area.
void DiagramView::scrollToOrigin(const QPointF &origin)
{
    m_currentViewRect.moveTo(origin);
    updateContainerTransformAnimated(false);
}

QRectF DiagramView::visibleRectForDisplay() const
{
    QRectF visible = m_currentViewRect;
    if (!m_verticalScroller || m_verticalScroller->isHidden())
        visible.setWidth(visible.width() + hiddenScrollerAllowance);
    if (!m_horizontalScroller || m_horizontalScroller->isHidden())
        visible.setHeight(visible.height() + hiddenScrollerAllowance);
    return visible;
}

QRectF DiagramView::currentlyVisibleRectForDiagramObjectLayer(BaseDiagramObjectLayer *)
{
    return visibleRectForDisplay();
}

// The result is in the container layer's own space, before its translation is applied; a null
// layer gives an empty rect.
QRectF DiagramView::onScreenRectOfDiagramObjectLayer(BaseDiagramObjectLayer *objectLayer)
{
    return objectLayer ? objectLayer->convertRect(objectLayer->bounds(), m_objectsContainerLayer.get())
                       : QRectF();
}

// A null list means all objects of the container. Layers join the tree the first time they are
// met; with the display flag set, those touching the visible rect are drawn and the others drop
// their contents, so the view rect has to be up to date before this is called.
void DiagramView::rebuildLayersForObjects(
    const QList<BaseDiagramObject *> *objects, bool andDisplayVisibleLayers)
{
    if (!m_objectsContainer)
        return;
    const QList<BaseDiagramObject *> all = objects ? *objects : m_objectsContainer->objects();
    const QRectF visible = visibleRectForDisplay();
    for (BaseDiagramObject *object : all) {
        BaseDiagramObjectLayer *objectLayer = object->layerForZoomFactor(m_zoomFactor);
        if (!objectLayer->superlayer()) {
            m_objectsContainerLayer->addSublayer(objectLayer);
            objectLayer->inheritContentScaleFromLayer(m_objectsContainerLayer.get());
            objectLayer->setDiagramLayerView(this);
        }
        if (andDisplayVisibleLayers) {
            if (object->boundsForZoomFactor(m_zoomFactor).intersects(visible))
                object->displayLayer();
            else
                object->discardLayerContents();
        }
    }
}

// The container layer follows the new size even while suspended; only the full pass is held back,
// because the code that suspended it is itself part of that pass.
void DiagramView::viewFrameDidChange()
{
    BaseCALayerNSView::viewFrameDidChange();
    m_objectsContainerLayer->setFrame(layer()->bounds());
    if (!m_viewFrameDidChangeSuspended)
        updateContainerTransformAnimated(false);
}

void DiagramView::viewDidChangeBackingProperties()
{
    BaseCALayerNSView::viewDidChangeBackingProperties();
    // The contents were drawn for the former screen resolution, so the visible layers are drawn
    // again.
    rebuildLayersForObjects(nullptr, true);
}

// MARK: zoom

float DiagramView::clampedZoomFactor(float zoomFactor) const
{
    // The minimum is applied last and wins if the delegate's limits contradict each other.
    if (m_delegate) {
        zoomFactor = std::min(zoomFactor, m_delegate->maximumZoomFactor());
        zoomFactor = std::max(zoomFactor, m_delegate->minimumZoomFactor());
    }
    // A chart has no size at zoom 0.
    return std::max(zoomFactor, 0.0001f);
}

// Zooms about the middle of the view. From zoom 1 to 2 with x = 100 and a width of 400, the centre
// 300 becomes 600 and x becomes 400. The old zoom must be read before it is replaced, since both
// the new position and the starting scale of the animation depend on it.
void DiagramView::setZoomFactor(float zoomFactor, bool animated)
{
    const float z = clampedZoomFactor(zoomFactor);
    const double old = m_zoomFactor;
    const QSizeF size = m_currentViewRect.size();
    m_currentViewRect.moveTo(z * (m_currentViewRect.x() + size.width() / 2) / old - size.width() / 2,
        z * (m_currentViewRect.y() + size.height() / 2) / old - size.height() / 2);
    m_scaleOfPreviousZoom = old / z;
    m_zoomFactor = z;
    updateContainerTransformAnimated(animated);
    if (m_delegate)
        m_delegate->zoomFactorChanged();
}

void DiagramView::setZoomFactorToFitWithMaxZoomFactor(float maxZoomFactor, float minZoomFactor, int mode)
{
    updateViewFrameSize();
    const QRectF area = smallestScrollAreaRect();
    if (mode == FitWholeChart)
        m_currentViewRect.moveTo(area.x() + area.width() / 2, area.y() + area.height() / 2);
    // The area is taken at zoom 1, so the ratio is the zoom itself: a view of 800 x 600 on an area
    // of 1600 x 800 gives 0.5 and 0.75, and fitting the whole chart takes the smaller, 0.5, before
    // the margin factor. setZoomFactor() then applies the delegate's limits on top of the ones
    // given here.
    const float rx = float(m_currentViewRect.width() / area.width());
    const float ry = float(m_currentViewRect.height() / area.height());
    float factor = mode == FitWidth ? rx : mode == FitHeight ? ry : std::min(rx, ry);
    factor *= fitMargin;
    if (factor > maxZoomFactor)
        factor = maxZoomFactor;
    else if (factor < minZoomFactor)
        factor = minZoomFactor;
    setZoomFactor(factor, true);
}

// Puts the middle of the object in the middle of the view, as far as the scroll area allows. A
// null object leaves the frame empty, which aims at the chart's origin.
void DiagramView::focusOnDiagramObject(BaseDiagramObject *object)
{
    QRectF frame;
    if (object) {
        BaseDiagramObjectLayer *objectLayer = object->layerForZoomFactor(0);
        frame = BaseDiagramObjectLayer::zoomedRectForLayerRect(objectLayer->frame());
    }
    const QSizeF size = m_currentViewRect.size();
    m_currentViewRect.moveTo(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2);
    updateContainerTransformAnimated(true);
}

// Dividing by the zoom gives a point that stays valid when the zoom changes: 600 at zoom 2 is 300
// in the chart.
QPointF DiagramView::centerOfCurrentViewRectInObjectSpace() const
{
    return m_currentViewRect.center() / m_zoomFactor;
}

QRectF DiagramView::currentViewRectInObjectSpace() const
{
    return scaledRect(m_currentViewRect, 1.0 / m_zoomFactor);
}

// MARK: error badge

void DiagramView::presentErrorBadgeWithError(const Message &error)
{
    // Each new error restarts the delay and replaces the waiting one, so of several errors in
    // quick succession only the last is shown.
    Deferred::cancel(this, errorBadgeCallName);
    m_errorToDisplayAfterDelay = error;
    Deferred::call(
        this, errorBadgeCallName, errorBadgeDelayMilliseconds, [this] { presentPendingErrorBadge(); });
}

bool DiagramView::isErrorBadgePending() const
{
    return Deferred::isPending(const_cast<DiagramView *>(this), errorBadgeCallName);
}

void DiagramView::presentPendingErrorBadge()
{
    // The old badge goes even when the message is empty; presenting an empty error is thus the way
    // to clear the badge after the delay.
    delete m_errorBadgeLayer;
    if (m_errorToDisplayAfterDelay.isEmpty())
        return;
    m_errorBadgeLayer = ErrorBadgeLayer::showErrorBadgeWithString(m_errorToDisplayAfterDelay.text(), this);
    m_errorToDisplayAfterDelay = Message();
}

// MARK: scrollers

void DiagramView::createMissingScrollers()
{
    // The scrollers are made once and then follow the view from one superview to the next. They
    // are its siblings, so that they can lie beside it in the room it gives up.
    QWidget *superview = parentWidget();
    if (!superview) {
        // Parentless scrollers would be windows of their own.
        for (OverlayScroller *scroller : {m_verticalScroller.data(), m_horizontalScroller.data()}) {
            if (scroller) {
                scroller->hide();
                scroller->setParent(nullptr);
            }
        }
        return;
    }
    if (!m_verticalScroller) {
        auto *scroller = new OverlayScroller(Qt::Vertical);
        scroller->resize(16, 100);
        setVerticalScroller(scroller);
    }
    if (!m_horizontalScroller) {
        auto *scroller = new OverlayScroller(Qt::Horizontal);
        scroller->resize(100, 16);
        setHorizontalScroller(scroller);
    }
    for (OverlayScroller *scroller : {m_verticalScroller.data(), m_horizontalScroller.data()}) {
        if (scroller->parentWidget() != superview) {
            scroller->setParent(superview);
            // Changing the parent hides a widget in Qt, so the visibility has to be set again.
            scroller->setVisible(isVisible());
        }
        scroller->raise();
    }
}

// Takes over the scroller and deletes the former one. The connection is to actionTriggered, which
// Qt emits before the slider's value changes, so the slot can still read the old value and correct
// the new position.
void DiagramView::setVerticalScroller(OverlayScroller *scroller)
{
    if (scroller == m_verticalScroller)
        return;
    delete m_verticalScroller;
    m_verticalScroller = scroller;
    if (scroller) {
        scroller->setObjectName(QStringLiteral("verticalScroller"));
        connect(scroller, &QAbstractSlider::actionTriggered, this, &DiagramView::verticalScrollerChanged);
    }
}

void DiagramView::setHorizontalScroller(OverlayScroller *scroller)
{
    if (scroller == m_horizontalScroller)
        return;
    delete m_horizontalScroller;
    m_horizontalScroller = scroller;
    if (scroller) {
        scroller->setObjectName(QStringLiteral("horizontalScroller"));
        connect(scroller, &QAbstractSlider::actionTriggered, this, &DiagramView::horizontalScrollerChanged);
    }
}

double DiagramView::knobProportionOfScroller(const OverlayScroller *scroller)
{
    return scroller ? scroller->knobProportion() : 1;
}

double DiagramView::valueOfScroller(const OverlayScroller *scroller)
{
    return scroller ? scroller->proportionalValue() : 0;
}

// Shows a knob share and a position from 0 to 1. A share of 1 or more means there is nothing to
// scroll and disables the scroller.
void DiagramView::setScrollerState(OverlayScroller *scroller, double proportion, double value)
{
    if (!scroller)
        return;
    m_updatingScrollers = true;
    // Moving the slider from code can count as an action in Qt; the blocker and the flag keep it
    // from coming back as a scroll by the user.
    const QSignalBlocker blocker(scroller);
    if (proportion >= 1) {
        scroller->setRange(0, 0);
        scroller->setPageStep(1);
        scroller->setEnabled(false);
    } else {
        // The knob takes pageStep / (range + pageStep) of the track.
        const int page = std::max(1, int(std::lround(proportion * scrollerResolution / (1 - proportion))));
        scroller->setRange(0, scrollerResolution);
        scroller->setPageStep(page);
        scroller->setSingleStep(
            std::max(1, int(std::lround(m_zoomFactor * scrollerLineStep * scrollerResolution))));
        scroller->setSliderPosition(int(std::lround(std::clamp(value, 0.0, 1.0) * scrollerResolution)));
        scroller->setEnabled(true);
    }
    m_updatingScrollers = false;
}

namespace {
// The scroller's value after the user's action, by the rules of the chart view: a page is the knob's
// share, a line a small step that grows with the zoom.
double valueAfterAction(const OverlayScroller *scroller, int action, double before, float zoomFactor)
{
    const double knob = DiagramView::knobProportionOfScroller(scroller);
    // The page step was chosen to size the knob and is too long as a distance: with a share of 0.4
    // Qt would move by about 0.67 of the range. Pages and lines are therefore counted from the old
    // value, while other actions, such as dragging, take the scroller's own position.
    switch (action) {
    case QAbstractSlider::SliderPageStepSub:
        return before - knob;
    case QAbstractSlider::SliderPageStepAdd:
        return before + knob;
    case QAbstractSlider::SliderSingleStepSub:
        return before - zoomFactor * DiagramView::scrollerLineStep;
    case QAbstractSlider::SliderSingleStepAdd:
        return before + zoomFactor * DiagramView::scrollerLineStep;
    default:
        return DiagramView::valueOfScroller(scroller);
    }
}
} // namespace

// Maps the scroller's 0 to 1 onto the way the view can travel, the area's width less the view's:
// with 1000 and 400, a value of 0.65 gives x = 390. The pass that follows writes the position back
// to the scroller.
void DiagramView::horizontalScrollerChanged(int action)
{
    if (m_updatingScrollers || !m_horizontalScroller)
        return;
    const double before = double(m_horizontalScroller->value()) / scrollerResolution;
    const double value =
        std::clamp(valueAfterAction(m_horizontalScroller, action, before, m_zoomFactor), 0.0, 1.0);
    const QRectF area = m_currentScrollArea;
    m_currentViewRect.moveLeft(area.x() + (area.width() - m_currentViewRect.width()) * value);
    updateContainerTransformAnimated(false);
}

void DiagramView::verticalScrollerChanged(int action)
{
    if (m_updatingScrollers || !m_verticalScroller)
        return;
    const double before = double(m_verticalScroller->value()) / scrollerResolution;
    const double value =
        std::clamp(valueAfterAction(m_verticalScroller, action, before, m_zoomFactor), 0.0, 1.0);
    const QRectF area = m_currentScrollArea;
    // Turned round as in the pass itself: the value 0 is the upper end of the area, where y is
    // greatest.
    m_currentViewRect.moveTop(area.y() + (area.height() - m_currentViewRect.height()) * (1 - value));
    updateContainerTransformAnimated(false);
}

// Overlay scrollers lie on top of the view; others stand beside it, and the view gives up a strip
// for them. The two inset flags record whether a strip has been given, so that repeated passes
// neither take it twice nor hand it back twice.
void DiagramView::updateScrollerVisibilityAndPositions(bool verticalVisible, bool horizontalVisible)
{
    if (!m_verticalScroller || !m_horizontalScroller || !parentWidget())
        return;
    // The geometry changes below send events to this view, and those would start the whole pass
    // again from inside itself.
    m_viewFrameDidChangeSuspended = true;
    const bool overlay = OverlayScroller::systemPrefersOverlayScrollers();
    m_verticalScroller->setIsOverlayScroller(overlay);
    m_horizontalScroller->setIsOverlayScroller(overlay);
    const int t = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_verticalScroller);
    // The room given stays what it was when it was given.
    if (!m_verticalScrollerDidInsetView && !m_horizontalScrollerDidInsetView)
        m_scrollerInset = t;
    const bool shown = !isHidden();
    m_verticalScroller->setVisible(verticalVisible && shown);
    m_horizontalScroller->setVisible(horizontalVisible && shown);

    QRect frame = geometry();
    if (!overlay && verticalVisible && !m_verticalScrollerDidInsetView) {
        frame.setWidth(frame.width() - m_scrollerInset);
        m_verticalScrollerDidInsetView = true;
    } else if ((overlay || !verticalVisible) && m_verticalScrollerDidInsetView) {
        frame.setWidth(frame.width() + m_scrollerInset);
        m_verticalScrollerDidInsetView = false;
    }
    if (!overlay && horizontalVisible && !m_horizontalScrollerDidInsetView) {
        frame.setHeight(frame.height() - m_scrollerInset);
        m_horizontalScrollerDidInsetView = true;
    } else if ((overlay || !horizontalVisible) && m_horizontalScrollerDidInsetView) {
        frame.setHeight(frame.height() + m_scrollerInset);
        m_horizontalScrollerDidInsetView = false;
    }
    if (frame != geometry()) {
        setGeometry(frame);
        // The visible part follows the new size at once.
        m_objectsContainerLayer->setFrame(layer()->bounds());
    }

    // With both overlay scrollers showing, each stops short of the corner so that they do not
    // cross.
    const QRect horizontal = overlay
        ? QRect(frame.x(), frame.y() + frame.height() - t, frame.width() - (verticalVisible ? t : 0), t)
        : QRect(frame.x(), frame.y() + frame.height(), frame.width(), t);
    const QRect vertical = overlay
        ? QRect(frame.x() + frame.width() - t, frame.y(), t, frame.height() - (horizontalVisible ? t : 0))
        : QRect(frame.x() + frame.width(), frame.y(), t, frame.height());
    if (m_horizontalScroller->geometry() != horizontal)
        m_horizontalScroller->setGeometry(horizontal);
    if (m_verticalScroller->geometry() != vertical)
        m_verticalScroller->setGeometry(vertical);
    m_verticalScroller->raise();
    m_horizontalScroller->raise();
    m_viewFrameDidChangeSuspended = false;
    // Giving or taking back a strip changed the size measured at the start of the pass, and
    // applyContainerTransform() needs the new height to place the top edge.
    if (frame.size() != m_currentViewRect.size().toSize())
        updateViewFrameSize();
}

void DiagramView::scrollerStyleDidChange()
{
    updateContainerTransformAnimated(false);
}

bool DiagramView::event(QEvent *event)
{
    switch (event->type()) {
    // The event filter still sits on the former superview and has to move to the new one before
    // the scrollers are brought over and laid out.
    case QEvent::ParentChange:
        if (m_fillsSuperview)
            setFillsSuperview(true);
        createMissingScrollers();
        updateContainerTransformAnimated(false);
        break;
    // The scrollers are not children of this view, so they do not move, show or hide along with
    // it; these cases make them follow.
    case QEvent::Move:
        if (!m_viewFrameDidChangeSuspended && m_verticalScroller)
            updateContainerTransformAnimated(false);
        break;
    case QEvent::Show:
    case QEvent::Hide:
        if (m_verticalScroller && !m_viewFrameDidChangeSuspended)
            updateContainerTransformAnimated(false);
        break;
    case QEvent::StyleChange:
        scrollerStyleDidChange();
        break;
    case QEvent::NativeGesture: {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's value is added to the zoom, not multiplied: 1.0 and 0.05 give 1.05.
            setZoomFactor(m_zoomFactor + float(gesture->value()), false);
            event->accept();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return BaseCALayerNSView::event(event);
}

// Also called again after a change of parent, so it drops the former superview's filter before it
// looks up the current one. Switching it off leaves the geometry as it is.
void DiagramView::setFillsSuperview(bool fills)
{
    m_fillsSuperview = fills;
    if (m_observedSuperview)
        m_observedSuperview->removeEventFilter(this);
    m_observedSuperview = fills ? parentWidget() : nullptr;
    if (m_observedSuperview) {
        m_observedSuperview->installEventFilter(this);
        fillSuperview();
    }
}

void DiagramView::fillSuperview()
{
    if (!m_observedSuperview)
        return;
    const QSize size = m_observedSuperview->size();
    // Leaves out the strips given to scrollers: a superview of 800 x 600 with a vertical strip of
    // 16 gives 784 x 600. Filling the whole size would put the view over its own scroller while
    // the flag still says the strip was given.
    const QRect frame(0, 0,
        std::max(0, size.width() - (m_verticalScrollerDidInsetView ? m_scrollerInset : 0)),
        std::max(0, size.height() - (m_horizontalScrollerDidInsetView ? m_scrollerInset : 0)));
    if (frame != geometry())
        setGeometry(frame);
}

bool DiagramView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_observedSuperview && event->type() == QEvent::Resize)
        fillSuperview();
    return BaseCALayerNSView::eventFilter(watched, event);
}

// MARK: wheel and mouse

void DiagramView::wheelEvent(QWheelEvent *event)
{
    if (ignoreScrollWheelEvents()) {
        event->ignore();
        return;
    }
    // Points of delta: exact where the device gives them, else a step of the wheel per notch.
    const QPointF delta = !event->pixelDelta().isNull()
        ? QPointF(event->pixelDelta())
        : QPointF(event->angleDelta()) / 120.0 * wheelPointsPerStep;
    if (event->modifiers() & Qt::ControlModifier) {
        setZoomFactor(m_zoomFactor + float(delta.y() / wheelZoomDivisor), false);
    } else {
        const QRectF area = m_currentScrollArea;
        double x = m_currentViewRect.x() - wheelPanFactor * delta.x();
        double y = m_currentViewRect.y() + wheelPanFactor * delta.y();
        // The limits are applied here as well because the pass skips them for a locked view. If
        // the chart is smaller than the view, the pass centres it again, unless the view is
        // locked.
        x = std::max(x, area.x());
        y = std::max(y, area.y());
        x = std::min(x, area.x() + area.width() - m_currentViewRect.width());
        y = std::min(y, area.y() + area.height() - m_currentViewRect.height());
        m_currentViewRect.moveTo(x, y);
        updateContainerTransformAnimated(false);
    }
    event->accept();
}

// The view rect moves against the pointer so that the chart goes along with it; y has the other
// sign because it points up in the rect. The length adds up the path, not the distance from the
// start: 3 by 4 and back again counts as 10.
void DiagramView::mouseDraggedWithDelta(const QPointF &delta)
{
    m_totalDraggingLengthAfterMouseDown += std::hypot(delta.x(), delta.y());
    m_currentViewRect.translate(-delta.x(), delta.y());
    updateContainerTransformAnimated(false);
}

// Starts a new count of the dragged length. The press is accepted if it hit a chart object's layer
// and the delegate, when there is one, agrees to that object.
bool DiagramView::mouseDown(const QPointF &, CALayerResponder *inLayer)
{
    m_totalDraggingLengthAfterMouseDown = 0;
    auto *objectLayer = qobject_cast<BaseDiagramObjectLayer *>(inLayer);
    if (!objectLayer)
        return false;
    return !m_delegate || m_delegate->diagramObjectValidForMouseDown(objectLayer->diagramObject());
}

// A click needs the release inside the layer and a drag, if any, shorter than the limit, so that a
// slight tremor of the hand still counts as a click.
bool DiagramView::mouseUp(const QPointF &, CALayerResponder *inLayer, bool inside, bool mouseDraggedAfterDown)
{
    auto *objectLayer = qobject_cast<BaseDiagramObjectLayer *>(inLayer);
    if (!inside || !objectLayer
        || (mouseDraggedAfterDown && m_totalDraggingLengthAfterMouseDown >= clickDragLimit))
        return false;
    if (m_delegate)
        m_delegate->diagramObjectHasBeenClicked(objectLayer->diagramObject());
    return true;
}

bool DiagramView::mouseEnteredInLayer(CALayerResponder *layer)
{
    auto *objectLayer = qobject_cast<BaseDiagramObjectLayer *>(layer);
    if (!objectLayer)
        return false;
    if (m_delegate)
        m_delegate->mouseHasEnteredDiagramObject(objectLayer->diagramObject());
    return true;
}

bool DiagramView::mouseExitedInLayer(CALayerResponder *layer)
{
    auto *objectLayer = qobject_cast<BaseDiagramObjectLayer *>(layer);
    if (!objectLayer)
        return false;
    if (m_delegate)
        m_delegate->mouseHasExitedDiagramObject(objectLayer->diagramObject());
    return true;
}

bool DiagramView::mouseDownWithoutResponderHit(const QPointF &)
{
    // Pressing on empty ground begins a drag too, so the length left from an earlier one must go.
    m_totalDraggingLengthAfterMouseDown = 0;
    return true;
}

bool DiagramView::mouseDraggedInLayer(CALayerResponder *, const QPointF &, const QPointF &delta)
{
    mouseDraggedWithDelta(delta);
    return true;
}

bool DiagramView::mouseDraggedWithoutResponderHit(const QPointF &, const QPointF &delta)
{
    mouseDraggedWithDelta(delta);
    return true;
}
