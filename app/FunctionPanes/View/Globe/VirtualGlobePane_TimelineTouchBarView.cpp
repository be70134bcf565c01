/*
 * Draws the globe's dated events along a strip of years and turns a drag on it into the selection
 * of an event. Positions are normalized: 0 is the left end of the strip inside its inset, 1 the
 * right end, and painting, hit testing and snapping share this measure. A press shows pointer and
 * year, moves set both from the mouse position, and the release looks up the nearest dated event
 * and hands it to the pin controller. Painting reads the events anew from the pin controller, so
 * no copy of them is held here.
 */
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_TimelineTouchBarView.h"

#include "app/FunctionPanes/View/Globe/OSMOpenGLView.h"
#include "app/FunctionPanes/View/Globe/OSMPinController.h"
#include "app/FunctionPanes/View/Globe/OSMTimelineLayer.h"

#include "KinweaveCore/Drawing/BRDrawing_CGContextPathHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

// The end is stored one year later, so that an event late in the last year still lies inside the
// strip. With 1900 and 1950 the strip runs to 1951, which is also what lastEventYear() returns.
VirtualGlobePane_TimelineTouchBarView::VirtualGlobePane_TimelineTouchBarView(
    const QRect &frame, int firstEventYear, int lastEventYear, OSMOpenGLView *openGLView, QWidget *parent)
    : QWidget(parent)
    , m_openGLView(openGLView)
    , m_firstEventYear(firstEventYear)
    , m_lastEventYear(lastEventYear + 1)
{
    setGeometry(frame);
    setObjectName(QStringLiteral("timeline"));
}

// A controller that was set wins over the globe's. The globe is held by a QPointer, so this gives
// null once it is gone, and callers have to check.
OSMPinController *VirtualGlobePane_TimelineTouchBarView::pinController() const
{
    if (m_pinController)
        return m_pinController;
    return m_openGLView ? m_openGLView->pinController() : nullptr;
}

double VirtualGlobePane_TimelineTouchBarView::floatYearDateForDate(
    const QDateTime &date, bool normalized) const
{
    return normalized ? OSMNormalizedYearPosition(date, m_firstEventYear, m_lastEventYear)
                      : OSMFractionalYear(date);
}

// Without a selected event, or with one that has no valid date, the pointer is hidden and its old
// position kept.
void VirtualGlobePane_TimelineTouchBarView::updatePointerPosition()
{
    OSMPinController *pins = pinController();
    const OSMObjectPtr selected = pins ? pins->selectedEventObject() : OSMObjectPtr();
    const QDateTime date = selected ? selected->eventDate() : QDateTime();
    m_hidePointer = !date.isValid();
    if (date.isValid())
        m_normalizedPointerPosition = floatYearDateForDate(date, true);
}

// The inverse of the mapping in paintEvent: at a width of 204 with insets of 2, x 102 gives 0.5.
// The result isn't clamped, so a mouse outside the strip gives values below 0 or above 1.
double VirtualGlobePane_TimelineTouchBarView::positionOf(const QPointF &at) const
{
    const qreal w = width() - 2 * m_horizontalGradientInset;
    return w > 0 ? (at.x() - m_horizontalGradientInset) / w : 0;
}

void VirtualGlobePane_TimelineTouchBarView::dragPointerToNormalizedPosition(double p)
{
    p = std::clamp(p, 0.0, 1.0);
    // From 1900 to 1951, position 0.5 is 1925.5 and shows as 1926.
    m_yearString = QString::number(
        int(std::round(float(m_firstEventYear) + float(m_lastEventYear - m_firstEventYear) * float(p))));
    m_normalizedPointerPosition = p;
}

void VirtualGlobePane_TimelineTouchBarView::snapPointerToNearestEventForNormalizedPosition(double p)
{
    OSMPinController *pins = pinController();
    if (!pins || !pins->personDicts() || pins->personDicts()->isEmpty())
        return;
    OSMObjectPtr event, person;
    double position = 0;
    // Without a dated event there is nothing to snap to, so the pointer left by the drag is
    // hidden.
    if (!OSMNearestDatedEvent(pins, m_firstEventYear, m_lastEventYear, p, &event, &person, &position)) {
        m_hidePointer = true;
        return;
    }
    m_normalizedPointerPosition = position;
    pins->selectEventInPersonSelection(event, person);
}

void VirtualGlobePane_TimelineTouchBarView::touchesBegan(const QPointF &)
{
    m_hidePointer = false;
    m_hideYear = false;
    update();
}

void VirtualGlobePane_TimelineTouchBarView::touchesMoved(const QPointF &at)
{
    dragPointerToNormalizedPosition(positionOf(at));
    update();
}

void VirtualGlobePane_TimelineTouchBarView::touchesEnded(const QPointF &at)
{
    snapPointerToNearestEventForNormalizedPosition(positionOf(at));
    m_hideYear = true;
    update();
}

void VirtualGlobePane_TimelineTouchBarView::mousePressEvent(QMouseEvent *event)
{
    touchesBegan(event->position());
}

void VirtualGlobePane_TimelineTouchBarView::mouseMoveEvent(QMouseEvent *event)
{
    // A move event reports no single button of its own, so the buttons held down are asked.
    if (event->buttons() & Qt::LeftButton)
        touchesMoved(event->position());
}

void VirtualGlobePane_TimelineTouchBarView::mouseReleaseEvent(QMouseEvent *event)
{
    touchesEnded(event->position());
}

void VirtualGlobePane_TimelineTouchBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal x0 = m_horizontalGradientInset, w = width() - 2 * m_horizontalGradientInset;
    const qreal top = m_verticalGradientInset, h = height() - 2 * m_verticalGradientInset;
    for (int x = int(x0); x < x0 + w; ++x) {
        const double m = double(x) / width();
        painter.fillRect(QRectF(x, top, 1, h), QColor::fromRgbF(float(m), 0, float(1 - m)));
    }
    OSMPinController *pins = pinController();
    if (!pins || !pins->personDicts() || pins->personDicts()->isEmpty())
        return;
    QPainterPath ticks;
    for (const PersonEventsDictPtr &dict : *pins->personDicts())
        for (const OSMObjectPtr &wrapper : dict->events) {
            const QDateTime date = wrapper->eventDate();
            if (!date.isValid())
                continue;
            // The same mapping as the pointer's below, so the pointer of a snapped event stands on
            // its tick.
            const qreal x = x0 + w * floatYearDateForDate(date, true);
            ticks.moveTo(x, top);
            ticks.lineTo(x, height() - m_verticalGradientInset);
        }
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.6f), 1));
    painter.drawPath(ticks);
    const qreal px = x0 + w * m_normalizedPointerPosition;
    if (!m_hidePointer) {
        QPainterPath pointer;
        BRDrawing_CGContextPathHelper::appendRoundRectPathInCGContext(
            pointer, QRectF(px - 2, 1, 4, height() - 2), 2);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2));
        // No brush is set, so only the outline is drawn and the strip shows through the pointer.
        painter.drawPath(pointer);
    }
    if (!m_hideYear) {
        const bool right = m_normalizedPointerPosition > 0.5;
        // The year stands on the side with more room, 50 pixels off the pointer: at px 300 in the
        // right half the box runs from 150 to 250.
        const QRectF box(right ? px - 150 : px + 50, height() - 8 - 20, 100, 20);
        QFont font(QStringLiteral("Helvetica Neue"));
        font.setPixelSize(16);
        const int alignment = right ? BRDrawing_StringDrawingHelper::AlignmentRight
                                    : BRDrawing_StringDrawingHelper::AlignmentLeft;
        // A soft shadow keeps the year legible over the strip.
        BRDrawing_StringDrawingHelper::drawString(&painter, m_yearString, box.translated(1, 1), font,
            QColor::fromRgbF(0, 0, 0, 0.7f), alignment, 2);
        BRDrawing_StringDrawingHelper::drawString(&painter, m_yearString, box, font, Qt::white, alignment, 2);
    }
}
