/*
 * Draws the globe's timeline: a panel whose diagram has year labels on the left and, on the right,
 * a coloured column with a line for each dated event and a pointer that can be dragged. A date
 * becomes a fractional year and then a position, 0 at the bottom for the first year and 1 at the
 * top for the last, and the frames, the event lines and the search for the nearest event all use
 * that scale. Changes of the year range enter through setFirstAndLastEventYear, which places the
 * panel before the diagram, as the diagram takes its sizes from its own bounds. Mouse input goes
 * from the column to the diagram, which follows the drag and on release selects the nearest event
 * through the pin controller. The view holds the dragging flag, and layout leaves the pointer
 * alone while it is set.
 */
#include "app/FunctionPanes/View/Globe/OSMTimelineLayer.h"

#include "app/FunctionPanes/View/Globe/OSMOpenGLView.h"
#include "app/FunctionPanes/View/Globe/OSMPinController.h"

#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Drawing/TextLayer.h"
#include "KinweaveCore/Model/Entities/Event.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

// The day counts as a whole share of its month, so a year's last day reaches the next whole
// number: 31 December 1900 gives 1900 + (11 + 31/31) / 12 = 1901.0, and 1 January 1900 gives about
// 1900.003.
double OSMFractionalYear(const QDateTime &date)
{
    const QDate d = date.date();
    return d.year() + ((d.month() - 1) + double(d.day()) / d.daysInMonth()) / 12;
}

// Needs first and last to differ, as it divides by their distance. Nothing is clamped: with 1900
// to 2000, 31 December 1949 lies at 0.5, and dates outside the range fall below 0 or above 1.
double OSMNormalizedYearPosition(const QDateTime &date, int first, int last)
{
    return (OSMFractionalYear(date) - first) / double(last - first);
}

// Walks through the events of all persons and compares positions, not dates, with t. The three
// results are written only when an event is found; on false they keep what the caller put there.
// Events without a valid date are passed over.
bool OSMNearestDatedEvent(const OSMPinController *controller, int first, int last, double t,
    std::shared_ptr<OSMCoreDataObject> *event, std::shared_ptr<OSMCoreDataObject> *person, double *position)
{
    const PersonEventsDictList dicts = controller ? controller->personDicts() : PersonEventsDictList();
    if (!dicts)
        return false;
    // Only a strictly nearer event replaces the best, so of equally near ones the first met wins.
    double best = 2;
    bool found = false;
    for (const PersonEventsDictPtr &dict : *dicts)
        for (const OSMObjectPtr &wrapper : dict->events) {
            const QDateTime date = wrapper->eventDate();
            if (!date.isValid())
                continue;
            const double p = OSMNormalizedYearPosition(date, first, last);
            if (std::abs(p - t) < best) {
                best = std::abs(p - t);
                *event = wrapper;
                *person = dict->person;
                *position = p;
                found = true;
            }
        }
    return found;
}

namespace {
TextLayer *makeYearLayer(QObject *parent)
{
    auto *layer = new TextLayer(parent);
    QFont font = QGuiApplication::font();
    // The same 15 as the diagram's m_textHeight, which sets the height of the labels' frames;
    // change the two together.
    font.setPixelSize(15);
    layer->setFont(font);
    layer->setForegroundColor(Qt::white);
    layer->setAlignment(int(BRDrawing_StringDrawingHelper::AlignmentCenter));
    return layer;
}
} // namespace

// MARK: panel

OSMTimelineLayer::OSMTimelineLayer(
    int firstEventYear, int lastEventYear, OSMOpenGLView *view, QObject *parent)
    : DrawingLayer(parent)
    , m_firstEventYear(firstEventYear)
    , m_lastEventYear(lastEventYear)
    , m_openGLView(view)
{
    setObjectName(QStringLiteral("timelineLayer"));
    setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.4f));
    setBorder(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.8f), 2);
    setCornerRadius(5);
    // Has to exist before frameForViewBounds, placeDiagram or a layout runs, as they use it
    // without a check.
    m_diagramLayer = new OSMTimelineDiagramLayer(this);
    addSublayer(m_diagramLayer);
}

// A controller set on the panel itself goes before the view's; with neither the result is null,
// which callers have to expect.
OSMPinController *OSMTimelineLayer::pinController() const
{
    if (m_pinController)
        return m_pinController;
    return m_openGLView ? m_openGLView->pinController() : nullptr;
}

// Bounds given explicitly win over the view's rectangle. Without a view the null rectangle itself
// comes back.
QRectF OSMTimelineLayer::viewBounds() const
{
    if (!m_viewBounds.isNull() || !m_openGLView)
        return m_viewBounds;
    return QRectF(m_openGLView->rect());
}

// Depends on m_timelineHidden, so set that first. In a view of 800 × 600, h0 is 280: the shown
// panel is 280 high with its top at 310, the hidden one 140 high with its top at 380, and both are
// centred on 450.
QRectF OSMTimelineLayer::frameForViewBounds(const QRectF &bounds)
{
    setCornerRadius(5);
    setBorder(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.8f), 2);
    const qreal h0 = bounds.height() * 0.5 - 20;
    const qreal x = bounds.x() + bounds.width() - 100 - 10;
    // Layer points run downward: the panel stands 10 above the view's bottom edge.
    const qreal height = m_timelineHidden ? 0.5 * h0 : h0;
    const qreal bottomGap = m_timelineHidden ? 10 + 0.25 * h0 : 10;
    m_diagramLayer->updateSizes();
    return QRectF(x, bounds.bottom() - bottomGap - height, 100, height);
}

void OSMTimelineLayer::placeDiagram()
{
    // The end labels are centred on the diagram's top and bottom edges and stick out by half their
    // height, 7.5; the margin of 8 inside the border leaves room for that.
    m_diagramLayer->setFrame(bounds().adjusted(10, 8 + border, -10, -(8 + border)));
}

// Takes the years of the first and last events and hides the panel when they are the same.
void OSMTimelineLayer::setFirstAndLastEventYear(int first, int last)
{
    m_firstEventYear = first;
    // The scale ends where the year after the last one begins, so events late in the last year
    // still fit: for 1900 to 1950 it runs to 1951, and 31 December 1950 lands exactly at 1. It
    // also keeps the span at 1 or more while last is not before first, so positions never divide
    // by zero.
    m_lastEventYear = last + 1;
    if (first == last) {
        // Only on the change to hidden: the new frame is derived from the current one, so doing it
        // again would move the panel each time.
        if (!m_timelineHidden) {
            m_timelineHidden = true;
            const QRectF f = frame();
            setFrame(QRectF(f.x(), f.y() + f.height() * 0.5 - 50, f.width(), 50));
            animate(DrawingLayer::AnimatedProperty::Opacity, 0.0, {});
        }
    } else {
        // Cleared before the frame is computed, as frameForViewBounds would otherwise return the
        // smaller hidden one.
        m_timelineHidden = false;
        setFrame(frameForViewBounds(viewBounds()));
        // The panel fades out and in.
        animate(DrawingLayer::AnimatedProperty::Opacity, 1.0, {});
    }
    // First the diagram's frame, then its contents: animateSublayersToNewState derives the column
    // width from the diagram's new bounds.
    placeDiagram();
    m_diagramLayer->animateSublayersToNewState();
}

// Without a controller the panel keeps the range it has.
void OSMTimelineLayer::updateLayer()
{
    if (OSMPinController *controller = pinController())
        setFirstAndLastEventYear(controller->firstEventYear(), controller->lastEventYear());
}

void OSMTimelineLayer::layoutSublayers()
{
    placeDiagram();
    m_diagramLayer->layoutSublayers();
}

double OSMTimelineLayer::floatYearDateForDate(const QDateTime &date, bool normalized) const
{
    return normalized ? OSMNormalizedYearPosition(date, m_firstEventYear, m_lastEventYear)
                      : OSMFractionalYear(date);
}

// MARK: column and pointer

OSMGradientLayer::OSMGradientLayer(OSMTimelineDiagramLayer *diagram)
    : OSMResponderLayer(diagram)
    , m_timelineDiagramLayer(diagram)
{
}

bool OSMGradientLayer::containsPoint(const QPointF &point) const
{
    // A hidden panel takes no mouse.
    return !m_timelineDiagramLayer->timelineLayer()->timelineHidden()
        && OSMResponderLayer::containsPoint(point);
}

// Points run downward but positions count from the bottom, so y is flipped. The column starts at
// the diagram's top and is as high as the diagram, so no conversion is needed.
qreal OSMGradientLayer::heightInDiagram(const QPointF &point) const
{
    return frame().height() - point.y();
}

// The pointer is a low strip that moves along the column, so a point in it says nothing about the
// height until it is converted to the diagram.
qreal OSMPointerLayer::heightInDiagram(const QPointF &point) const
{
    const QPointF inDiagram = convertPoint(point, m_timelineDiagramLayer);
    return m_timelineDiagramLayer->bounds().height() - inDiagram.y();
}

void OSMGradientLayer::selectionDownAtPoint(const QPointF &point)
{
    // Set before the pointer moves, so that a layout during the drag does not put it back at the
    // selected event.
    m_timelineDiagramLayer->setDragging(true);
    m_timelineDiagramLayer->dragPointerToPosition(heightInDiagram(point));
}

void OSMGradientLayer::selectionDraggedToPoint(const QPointF &point)
{
    m_timelineDiagramLayer->dragPointerToPosition(heightInDiagram(point));
}

void OSMGradientLayer::selectionUpAtPoint(const QPointF &point)
{
    // Cleared before snapping, so that layouts from here on place the pointer by the selected
    // event again.
    m_timelineDiagramLayer->setDragging(false);
    m_timelineDiagramLayer->snapPointerToNearestEventForPosition(heightInDiagram(point));
}

void OSMGradientLayer::drawInContext(QPainter *context)
{
    m_timelineDiagramLayer->drawColumn(context, bounds());
}

// MARK: diagram

OSMTimelineDiagramLayer::OSMTimelineDiagramLayer(OSMTimelineLayer *timelineLayer)
    : DrawingLayer(timelineLayer)
    , m_timelineLayer(timelineLayer)
    , m_firstYearTextLayer(makeYearLayer(this))
    , m_currentYearTextLayer(makeYearLayer(this))
    , m_lastYearTextLayer(makeYearLayer(this))
    , m_gradientLayer(new OSMGradientLayer(this))
    , m_pointerLayer(new OSMPointerLayer(this))
{
    m_pointerLayer->setBackgroundColor(QColor::fromRgbF(0.102f, 0.345f, 0.678f, 0.9f));
    m_pointerLayer->setBorder(QColor::fromRgbF(1, 1, 1, 0.9f), 2);
    m_pointerLayer->setCornerRadius(2);
    addSublayer(m_firstYearTextLayer);
    addSublayer(m_currentYearTextLayer);
    addSublayer(m_lastYearTextLayer);
    addSublayer(m_gradientLayer);
    addSublayer(m_pointerLayer);
}

// The frame functions below read these values, so this has to run first whenever the diagram's
// bounds have changed.
void OSMTimelineDiagramLayer::updateSizes()
{
    m_textHeight = 15;
    m_columnWidth = bounds().width() / 3;
    m_pointerLayerHeight = 5;
}

// The first year stands at the bottom and the last at the top, each centred on its end of the
// column. Labels take the left two thirds of the width, the column the right third.
void OSMTimelineDiagramLayer::placeFixedLayers()
{
    const qreal h = bounds().height();
    m_firstYearTextLayer->setFrame(QRectF(0, h - 0.5 * m_textHeight, 2 * m_columnWidth, m_textHeight));
    m_lastYearTextLayer->setFrame(QRectF(0, -0.5 * m_textHeight, 2 * m_columnWidth, m_textHeight));
    m_gradientLayer->setFrame(QRectF(2 * m_columnWidth, 0, m_columnWidth, h));
}

// The strip is wider than the column by its border on both sides. With a column 30 wide and 200
// high, p = 0.25 is centred on y = 150, giving x 58, top 147.5, width 34 and height 5.
QRectF OSMTimelineDiagramLayer::pointerLayerFrameForPosition(double p) const
{
    const qreal h = bounds().height(), borderWidth = 2;
    return QRectF(2 * m_columnWidth - borderWidth, h * (1 - p) - 0.5 * m_pointerLayerHeight,
        m_columnWidth + 2 * borderWidth, m_pointerLayerHeight);
}

QRectF OSMTimelineDiagramLayer::currentYearTextLayerFrameForPosition(double p) const
{
    const qreal h = bounds().height();
    return QRectF(0, h * (1 - p) - 0.5 * m_textHeight, 2 * m_columnWidth, m_textHeight);
}

void OSMTimelineDiagramLayer::layoutSublayers()
{
    updateSizes();
    OSMOpenGLView *view = m_timelineLayer->openGLView();
    if (view && view->timelineDragging())
        return;
    placeFixedLayers();
    OSMPinController *controller = pinController();
    const OSMObjectPtr selected = controller ? controller->selectedEventObject() : OSMObjectPtr();
    const QDateTime date = selected ? selected->eventDate() : QDateTime();
    if (date.isValid()) {
        m_currentYearTextLayer->setString(QString::number(Event::yearOfDate(date)));
        // A pointer that was hidden comes back at the middle; updatePointerPosition makes it
        // visible, so the next layout moves it to the date.
        updatePointerPosition(
            m_pointerLayer->opacity() != 0 ? m_timelineLayer->floatYearDateForDate(date, true) : 0.5, false);
    } else {
        updatePointerPosition(0.5, false);
        // After updatePointerPosition, which turns the pointer's opacity to 1 and may do the same
        // for the label.
        m_pointerLayer->setOpacity(0);
        m_currentYearTextLayer->setOpacity(0);
    }
}

void OSMTimelineDiagramLayer::animateSublayersToNewState()
{
    updateSizes();
    m_firstYearTextLayer->setString(QString::number(m_timelineLayer->firstEventYear()));
    m_lastYearTextLayer->setString(QString::number(m_timelineLayer->lastEventYear()));
    placeFixedLayers();
    // The event lines are drawn into the column by their place in the range, so a new range needs
    // a new drawing.
    m_gradientLayer->setNeedsDisplay();
    if (m_timelineLayer->timelineHidden()) {
        m_pointerPosition = 0.5;
        // A glide still under way is ended first, so that the frames set below are what counts.
        m_pointerLayer->removeAnimation(DrawingLayer::AnimatedProperty::Position);
        m_currentYearTextLayer->removeAnimation(DrawingLayer::AnimatedProperty::Position);
        m_pointerLayer->setFrame(pointerLayerFrameForPosition(0.5));
        m_currentYearTextLayer->setFrame(currentYearTextLayerFrameForPosition(0.5));
        return;
    }
    setOpacity(1);
    OSMPinController *controller = pinController();
    const OSMObjectPtr selected = controller ? controller->selectedEventObject() : OSMObjectPtr();
    const QDateTime date = selected ? selected->eventDate() : QDateTime();
    if (date.isValid()) {
        m_currentYearTextLayer->setString(QString::number(Event::yearOfDate(date)));
        updatePointerPosition(m_timelineLayer->floatYearDateForDate(date, true), true);
    } else {
        m_pointerLayer->setOpacity(0);
        m_currentYearTextLayer->setOpacity(0);
    }
}

// Moves pointer and label together and makes the pointer visible, so callers that want it hidden
// set the opacity afterwards. updateSizes and placeFixedLayers must have run, as the frames and
// the overlap test use their results.
void OSMTimelineDiagramLayer::updatePointerPosition(double p, bool animated)
{
    m_pointerPosition = p;
    const QRectF pointer = pointerLayerFrameForPosition(p);
    const QRectF label = currentYearTextLayerFrameForPosition(p);
    // The pointer and its year glide to a chosen event; without animation they land at once and
    // stop a glide that is under way.
    DrawingLayer::AnimationOptions options;
    options.animated = animated;
    using Property = DrawingLayer::AnimatedProperty;
    m_pointerLayer->setBounds(QRectF(QPointF(), pointer.size()));
    m_pointerLayer->animate(Property::Position, pointer.center(), options);
    m_currentYearTextLayer->setBounds(QRectF(QPointF(), label.size()));
    m_currentYearTextLayer->animate(Property::Position, label.center(), options);
    m_pointerLayer->setOpacity(1);
    // The end labels are never covered.
    const bool covers =
        label.intersects(m_firstYearTextLayer->frame()) || label.intersects(m_lastYearTextLayer->frame());
    // Decided by where the label will land, not by where it is during a glide. With labels 15 high
    // in a diagram 200 high, it is hidden below p = 0.075 and above 0.925.
    m_currentYearTextLayer->setOpacity(covers ? 0 : 1);
}

void OSMTimelineDiagramLayer::dragPointerToPosition(qreal y)
{
    m_pointerLayer->setOpacity(1);
    const qreal h = m_gradientLayer->frame().height();
    if (h <= 0)
        return;
    const int first = m_timelineLayer->firstEventYear(), last = m_timelineLayer->lastEventYear();
    // A column 200 high with y = 50 gives 0.25, which in a range of 1900 to 2000 is the year 1925.
    const double t = y / h;
    m_currentYearTextLayer->setString(QString::number(int(std::round(first + (last - first) * t))));
    // The mouse may leave the column during a drag; the pointer stops at its ends.
    updatePointerPosition(std::clamp(y, qreal(0), h) / h, false);
}

void OSMTimelineDiagramLayer::snapPointerToNearestEventForPosition(qreal y)
{
    OSMPinController *controller = pinController();
    const qreal h = m_gradientLayer->frame().height();
    if (!controller || !controller->personDicts() || controller->personDicts()->isEmpty() || h <= 0)
        return;
    OSMObjectPtr event, person;
    double position = 0;
    // When no event is found, the pointer stays where the drag left it and the selection does not
    // change.
    if (!OSMNearestDatedEvent(controller, m_timelineLayer->firstEventYear(), m_timelineLayer->lastEventYear(),
            y / h, &event, &person, &position))
        return;
    updatePointerPosition(position, true);
    controller->selectEventInPersonSelection(event, person);
}

void OSMTimelineDiagramLayer::setDragging(bool dragging)
{
    if (OSMOpenGLView *view = m_timelineLayer->openGLView())
        view->setTimelineDragging(dragging);
}

void OSMTimelineDiagramLayer::drawColumn(QPainter *painter, const QRectF &rect) const
{
    // From blue at the early end to red at the late one. The gradient is drawn even when there are
    // no events to mark.
    QLinearGradient gradient(rect.bottomLeft(), rect.topLeft());
    gradient.setColorAt(0, QColor::fromRgbF(0, 0, 1));
    gradient.setColorAt(1, QColor::fromRgbF(1, 0, 0));
    painter->fillRect(rect, gradient);
    OSMPinController *controller = pinController();
    const PersonEventsDictList dicts = controller ? controller->personDicts() : PersonEventsDictList();
    if (!dicts)
        return;
    // A pen of width 0 is cosmetic in Qt: the lines stay one pixel wide at any scale.
    painter->setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.7f), 0));
    for (const PersonEventsDictPtr &dict : *dicts)
        for (const OSMObjectPtr &wrapper : dict->events) {
            const QDateTime date = wrapper->eventDate();
            if (!date.isValid())
                continue;
            const qreal y = rect.height() * (1 - m_timelineLayer->floatYearDateForDate(date, true));
            painter->drawLine(QPointF(0, y), QPointF(rect.width(), y));
        }
}
