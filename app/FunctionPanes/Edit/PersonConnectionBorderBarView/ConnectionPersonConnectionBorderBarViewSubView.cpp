/*
 * Collects points in the bar's coordinates, with an empty entry as the break between two lines,
 * and strokes the polylines they form. Adding points just stores them and schedules a repaint, so
 * adjustFrameToPoints has to follow once they are in: it sizes the widget to them and shows it.
 * Painting shifts the points by the widget's position into its own coordinates.
 */
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/ConnectionPersonConnectionBorderBarViewSubView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

ConnectionPersonConnectionBorderBarViewSubView::ConnectionPersonConnectionBorderBarViewSubView(
    PersonConnectionBorderBarView *bar)
    : BasePersonConnectionBorderBarViewSubView(bar)
{
    setObjectName(QStringLiteral("connectionTile"));
    // The frame also spans the empty space between the lines; without this it would catch clicks
    // meant for what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void ConnectionPersonConnectionBorderBarViewSubView::addPoint(const QPointF &point)
{
    m_points.append(QPointF(std::round(point.x()), std::round(point.y())));
    update();
}

void ConnectionPersonConnectionBorderBarViewSubView::addNewStartPoint()
{
    m_points.append(std::nullopt);
    update();
}

void ConnectionPersonConnectionBorderBarViewSubView::flushAllPoints()
{
    m_points.clear();
    update();
}

bool ConnectionPersonConnectionBorderBarViewSubView::hasPoints() const
{
    for (const std::optional<QPointF> &point : m_points)
        if (point)
            return true;
    return false;
}

// A break just sets a flag, and the next point opens the list. Breaks at the start, at the end or
// in a row therefore give no empty line, and paintEvent can call first() unchecked. A, B, break, C
// becomes [[A, B], [C]].
QList<QList<QPointF>> ConnectionPersonConnectionBorderBarViewSubView::lines() const
{
    QList<QList<QPointF>> lines;
    bool startsLine = true;
    for (const std::optional<QPointF> &point : m_points) {
        if (!point) {
            startsLine = true;
            continue;
        }
        if (startsLine)
            lines.append(QList<QPointF>());
        lines.last().append(*point);
        startsLine = false;
    }
    return lines;
}

void ConnectionPersonConnectionBorderBarViewSubView::adjustFrameToPoints()
{
    QRectF united;
    const qreal w = m_lineWidth;
    for (const std::optional<QPointF> &point : m_points) {
        if (!point)
            continue;
        // At width 2 the point (10, 20) gives the square from (9, 19) to (12, 22). The extra 1
        // keeps it from being null at width 0, which isNull below would take for no point yet.
        const QRectF square(point->x() - w / 2, point->y() - w / 2, w + 1, w + 1);
        united = united.isNull() ? square : united.united(square);
    }
    if (united.isNull()) {
        hide();
        return;
    }
    setGeometry(united.toAlignedRect());
    show();
}

void ConnectionPersonConnectionBorderBarViewSubView::setLineWidth(float width)
{
    m_lineWidth = width;
    update();
}

void ConnectionPersonConnectionBorderBarViewSubView::setOpacity(float opacity)
{
    m_opacity = opacity;
    update();
}

void ConnectionPersonConnectionBorderBarViewSubView::paintEvent(QPaintEvent *)
{
    QPainterPath path;
    // Points and geometry() are both in the parent's coordinates, while the painter starts at the
    // widget's own corner.
    const QPointF origin = geometry().topLeft();
    for (const QList<QPointF> &line : lines()) {
        path.moveTo(line.first() - origin);
        for (qsizetype i = 1; i < line.size(); ++i)
            path.lineTo(line.at(i) - origin);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The secondary text colour of the light appearance.
    QColor color = QColor::fromRgbF(0, 0, 0, 0.5f * m_opacity);
    QPen pen(color, m_lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}
