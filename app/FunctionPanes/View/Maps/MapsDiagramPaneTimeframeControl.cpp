/*
 * Keeps two pairs of years: the targets, whole numbers set by new data or the mouse, and the drawn
 * years, floats that a timer moves towards them. Painting and hit testing use the same knob
 * rectangles, built from the drawn years, so a knob can be grabbed where it is seen. A press sets
 * at most one of four hit flags, a move drags the flagged knob, and the release reports the new
 * year or the jump to the delegate.
 */
#include "app/FunctionPanes/View/Maps/MapsDiagramPaneTimeframeControl.h"

#include "KinweaveCore/Geo/MapsController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

MapsDiagramPaneTimeframeControl::MapsDiagramPaneTimeframeControl(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MapsDiagramPaneTimeframeControl"));
    resize(400, 40);
    m_animationTimer.setInterval(glideIntervalMs);
    connect(&m_animationTimer, &QTimer::timeout, this, &MapsDiagramPaneTimeframeControl::animationTimerFired);
}

MapsDiagramPaneTimeframeControl::~MapsDiagramPaneTimeframeControl() = default;

// MARK: arithmetic (single precision, as the knobs are drawn)

float MapsDiagramPaneTimeframeControl::xPositionForYear(float year, qint64 minYear, qint64 maxYear, int width)
{
    // With the years 1900 to 2000 and a width of 400 the track is 300 wide, so 1950 lands at 50 +
    // 50 / (100 / 300) = 200.
    const float track = float(width - 2 * leftRightSpacing);
    // A single year, or a control no wider than its two margins, would lead to a division by zero,
    // so every year then sits at the left margin.
    if (maxYear == minYear || track <= 0)
        return float(leftRightSpacing);
    return float(leftRightSpacing) + (year - float(minYear)) / (float(maxYear - minYear) / track);
}

// The inverse of xPositionForYear: for 1900 to 2000 and a width of 400, x = 200 gives 1900 + 100 *
// (150 / 300) = 1950. The cast drops the fraction, so x = 202, which is 1950.67, gives 1950 too.
qint64 MapsDiagramPaneTimeframeControl::yearForXPosition(
    int x, qint64 minYear, qint64 maxYear, int width, bool clampYearToRange)
{
    const int track = width - 2 * leftRightSpacing;
    if (track <= 0)
        return minYear;
    float year = float(minYear) + float(maxYear - minYear) * (float(x - leftRightSpacing) / float(track));
    if (clampYearToRange)
        year = std::clamp(year, float(minYear), float(maxYear));
    return qint64(year);
}

float MapsDiagramPaneTimeframeControl::xPositionForYear(float year) const
{
    return xPositionForYear(year, m_years.minYear, m_years.maxYear, width());
}

qint64 MapsDiagramPaneTimeframeControl::yearForXPosition(int x, bool clampYearToRange) const
{
    return yearForXPosition(x, m_years.minYear, m_years.maxYear, width(), clampYearToRange);
}

bool MapsDiagramPaneTimeframeControl::jumpBackEnabled(const Years &years)
{
    const qint64 span = years.toYear - years.fromYear, range = years.maxYear - years.minYear;
    // The span must be under half the range and a whole step must fit. Within 1900 to 2000, 1920
    // to 1940 may go back, since 20 < 50 and 1920 - 20 just reaches 1900; 1910 to 1930 may not.
    return span < range / 2 && years.fromYear - span >= years.minYear;
}

bool MapsDiagramPaneTimeframeControl::jumpNextEnabled(const Years &years)
{
    const qint64 span = years.toYear - years.fromYear, range = years.maxYear - years.minYear;
    return span < range / 2 && years.toYear + span <= years.maxYear;
}

bool MapsDiagramPaneTimeframeControl::jumpBackControlEnabled() const
{
    return jumpBackEnabled(m_years) && delegateAllowsChanges();
}

bool MapsDiagramPaneTimeframeControl::jumpNextControlEnabled() const
{
    return jumpNextEnabled(m_years) && delegateAllowsChanges();
}

bool MapsDiagramPaneTimeframeControl::delegateAllowsChanges() const
{
    // Without a delegate, changes are allowed. The cast is there because the delegate takes a
    // non-const control while this method is const.
    return !m_delegate
        || m_delegate->canTimeframeControlChangeTimeframe(
            const_cast<MapsDiagramPaneTimeframeControl *>(this));
}

QRectF MapsDiagramPaneTimeframeControl::trackRect() const
{
    return QRectF(leftRightSpacing, height() / 2.0 - 5, width() - 2 * leftRightSpacing, 10);
}

QRectF MapsDiagramPaneTimeframeControl::rectForFromControl() const
{
    return QRectF(int(xPositionForYear(m_displayFrom)) - 10, height() / 2.0 - 10, 20, 20);
}

QRectF MapsDiagramPaneTimeframeControl::rectForToControl() const
{
    return QRectF(int(xPositionForYear(m_displayTo)) - 10, height() / 2.0 - 10, 20, 20);
}

QRectF MapsDiagramPaneTimeframeControl::rectForJumpBackControl() const
{
    return QRectF(leftRightSpacing - 20, height() / 2.0 - 8, 16, 16);
}

QRectF MapsDiagramPaneTimeframeControl::rectForJumpNextControl() const
{
    return QRectF(width() - leftRightSpacing + 4, height() / 2.0 - 8, 16, 16);
}

bool MapsDiagramPaneTimeframeControl::showsToYearLabel() const
{
    // The extra 15 on each side means that the label appears once the knob centres are 35 apart,
    // 10 for each knob plus 15. The labels are 30 wide, so they do not overlap then.
    return !rectForFromControl().intersects(rectForToControl().adjusted(-15, 0, 15, 0));
}

// MARK: taking a data source, gliding

void MapsDiagramPaneTimeframeControl::updateWithDataSource(const BaseMapsControllerDataSource *dataSource)
{
    if (!dataSource)
        return;
    updateWithYears(
        {dataSource->minYear(), dataSource->maxYear(), dataSource->fromYear(), dataSource->toYear()});
}

void MapsDiagramPaneTimeframeControl::updateWithYears(const Years &years)
{
    m_years = years;
    m_fromYearKnobPosition = years.fromYear;
    m_toYearKnobPosition = years.toYear;
    // The first data source places the knobs at once; later ones let them glide.
    const auto take = [](float &drawn, qint64 target) {
        // A drawn year of 0 is the starting value and counts as not placed yet. A target of -1 is
        // also taken at once, without a glide.
        if (drawn <= 0)
            drawn = float(target);
        else if (target == -1)
            drawn = -1;
    };
    take(m_displayFrom, m_fromYearKnobPosition);
    take(m_displayTo, m_toYearKnobPosition);
    limitDisplayedPositions();
    update();
    startAnimation();
}

void MapsDiagramPaneTimeframeControl::limitDisplayedPositions()
{
    // When the range shrinks from 1900 to 2000 down to 1950 to 2000, a from knob drawn at 1900
    // starts its glide at 1950 and not left of the track.
    m_displayFrom = std::max(m_displayFrom, float(m_years.minYear));
    m_displayTo = std::min(m_displayTo, float(m_years.maxYear));
}

void MapsDiagramPaneTimeframeControl::startAnimation()
{
    // A running timer needs no restart, because each tick reads the targets afresh.
    if (m_animationTimer.isActive())
        return;
    if (m_displayFrom == float(m_fromYearKnobPosition) && m_displayTo == float(m_toYearKnobPosition))
        return;
    m_animationTimer.start();
}

void MapsDiagramPaneTimeframeControl::animationTimerFired()
{
    // The exact comparison works because glide ends by setting the drawn year to the target
    // itself. The timer stops on the tick after both knobs have arrived.
    if (m_displayFrom == float(m_fromYearKnobPosition) && m_displayTo == float(m_toYearKnobPosition))
        m_animationTimer.stop();
    const auto glide = [](float &drawn, qint64 target) {
        const float old = drawn, t = float(target);
        // From 1900 to 1950 the steps are 1910, 1918, 1924.4 and so on. Fifths of the rest never
        // use it up, so a knob less than 0.1 away is put on the target.
        drawn = old + (t - old) / 5;
        if (std::abs(old - t) < 0.1f)
            drawn = t;
    };
    glide(m_displayFrom, m_fromYearKnobPosition);
    glide(m_displayTo, m_toYearKnobPosition);
    limitDisplayedPositions();
    update();
}

void MapsDiagramPaneTimeframeControl::stopAnimation()
{
    if (!m_animationTimer.isActive())
        return;
    m_animationTimer.stop();
    m_displayFrom = float(m_fromYearKnobPosition);
    m_displayTo = float(m_toYearKnobPosition);
    limitDisplayedPositions();
    update();
}

void MapsDiagramPaneTimeframeControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    stopAnimation();
}

// MARK: mouse

void MapsDiagramPaneTimeframeControl::mousePressEvent(QMouseEvent *event)
{
    // Cleared before the early return, so that a refused press leaves no knob grabbed and the
    // moves after it do nothing.
    m_hitFrom = m_hitTo = m_hitJumpNext = m_hitJumpBack = false;
    if (m_years.minYear == m_years.maxYear || !delegateAllowsChanges())
        return;
    // Ends the glide with the knobs on their targets, so the rectangles tested below are no longer
    // in motion.
    stopAnimation();
    const QPointF point(int(event->position().x()), int(event->position().y()));
    if (jumpBackControlEnabled() && rectForJumpBackControl().contains(point)) {
        m_hitJumpBack = true;
        update();
        return;
    }
    if (jumpNextControlEnabled() && rectForJumpNextControl().contains(point)) {
        m_hitJumpNext = true;
        update();
        return;
    }
    const bool overlap = rectForFromControl().intersects(rectForToControl());
    if (rectForFromControl().contains(point))
        m_hitFrom = true;
    else if (rectForToControl().contains(point))
        m_hitTo = true;
    // Knobs on one another: the one that can still move is taken.
    if (overlap) {
        // The from knob is tested first and so wins a shared point. With the span at 1900 to 1901
        // and the range starting at 1900 it could go nowhere, since dragTo keeps it below the to
        // year, so the to knob is taken instead.
        if (m_hitFrom && m_years.fromYear == m_years.minYear) {
            m_hitFrom = false;
            m_hitTo = true;
        } else if (m_hitTo && m_years.toYear == m_years.maxYear) {
            m_hitTo = false;
            m_hitFrom = true;
        }
    }
    if (m_hitFrom || m_hitTo)
        return;
    // Left unclamped, so that a press beyond the ends of the track gives a year outside the range
    // and is ignored.
    const qint64 e = yearForXPosition(int(point.x()), false);
    if (e < m_years.minYear || e > m_years.maxYear)
        return;
    const qint64 dFrom = std::abs(e - m_fromYearKnobPosition), dTo = std::abs(e - m_toYearKnobPosition);
    // With the knobs at 1920 and 1940, a press at 1928 is 8 from one and 12 from the other, so the
    // from knob moves. A press at 1930 is a tie and moves neither.
    if (e < m_fromYearKnobPosition || dTo > dFrom) {
        m_fromYearKnobPosition = e;
        m_displayFrom = float(e);
        m_hitFrom = true;
    } else if (e > m_toYearKnobPosition || dTo < dFrom) {
        m_toYearKnobPosition = e;
        m_displayTo = float(e);
        m_hitTo = true;
    }
    update();
}

void MapsDiagramPaneTimeframeControl::dragTo(int x)
{
    if (m_hitFrom) {
        // The knobs stay at least a year apart: with the to knob at 1940, dragging the from knob
        // to 1950 stops it at 1939. The drawn year is set as well, so the knob follows the mouse
        // without a glide.
        m_fromYearKnobPosition = std::min(yearForXPosition(x, true), m_toYearKnobPosition - 1);
        m_displayFrom = float(m_fromYearKnobPosition);
    } else if (m_hitTo) {
        m_toYearKnobPosition = std::max(yearForXPosition(x, true), m_fromYearKnobPosition + 1);
        m_displayTo = float(m_toYearKnobPosition);
    } else {
        return;
    }
    update();
}

void MapsDiagramPaneTimeframeControl::mouseMoveEvent(QMouseEvent *event)
{
    dragTo(int(event->position().x()));
}

void MapsDiagramPaneTimeframeControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (!delegateAllowsChanges())
        return;
    stopAnimation();
    const QPointF point(int(event->position().x()), int(event->position().y()));
    if (m_hitFrom) {
        // The delegate hears of a drag only here, once, with the final year.
        dragTo(int(point.x()));
        if (m_delegate)
            m_delegate->timeframeControlDidChangeFromYearTo(this, m_fromYearKnobPosition);
    } else if (m_hitTo) {
        dragTo(int(point.x()));
        if (m_delegate)
            m_delegate->timeframeControlDidChangeToYearTo(this, m_toYearKnobPosition);
    } else {
        qint64 shift = 0;
        bool jump = false;
        // The release must fall in the triangle that was pressed, so sliding off it before letting
        // go cancels the jump.
        if (m_hitJumpBack && jumpBackControlEnabled() && rectForJumpBackControl().contains(point)) {
            shift = -(m_years.toYear - m_years.fromYear);
            jump = true;
        } else if (m_hitJumpNext && jumpNextControlEnabled() && rectForJumpNextControl().contains(point)) {
            shift = m_years.toYear - m_years.fromYear;
            jump = true;
        }
        if (jump) {
            // Both years are worked out before the delegate is called and stored after it, so a
            // delegate that calls updateWithYears in between does not disturb them.
            const qint64 to = m_toYearKnobPosition + shift, from = m_fromYearKnobPosition + shift;
            // The new to year first, so that a span moving forward never has from after to.
            if (m_delegate) {
                m_delegate->timeframeControlDidChangeToYearTo(this, to);
                m_delegate->timeframeControlDidChangeFromYearTo(this, from);
            }
            m_toYearKnobPosition = to;
            m_fromYearKnobPosition = from;
            startAnimation();
        }
    }
    m_hitFrom = m_hitTo = m_hitJumpNext = m_hitJumpBack = false;
    update();
}

// MARK: drawing

void MapsDiagramPaneTimeframeControl::drawKnob(
    QPainter &painter, const QRectF &rect, bool grabbed, float year, bool showYear)
{
    const QRectF oval = rect.adjusted(2, 2, -2, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawEllipse(oval.translated(1, 1.5));
    if (grabbed) {
        painter.setBrush(QColor(255, 255, 255, 128));
        painter.setPen(QPen(Qt::white, 1.5));
    } else {
        painter.setBrush(Qt::white);
    }
    painter.drawEllipse(oval);
    if (!showYear)
        return;
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    const float labelX = xPositionForYear(year);
    const QRectF label(labelX - 15, height() - 16, 30, 16);
    const QString text = QString::number(int(year));
    painter.setPen(QColor(255, 255, 255, 150));
    painter.drawText(label.translated(0, 1), Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.setPen(QColor(0, 0, 0, 190));
    painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void MapsDiagramPaneTimeframeControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(trackRect(), 5, 5);
    painter.fillPath(track.translated(1, 1), QColor(255, 255, 255, 128));
    painter.fillPath(track, QColor(0, 0, 0, 64));

    const auto triangle = [&painter](const QRectF &box, bool left, bool pressed) {
        const QRectF r = box.adjusted(2, 2, -2, -2);
        QPolygonF shape;
        if (left)
            shape << QPointF(r.left(), r.center().y()) << r.topRight() << r.bottomRight();
        else
            shape << QPointF(r.right(), r.center().y()) << r.topLeft() << r.bottomLeft();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawPolygon(shape.translated(0, 1));
        painter.setBrush(QColor(0, 0, 0, pressed ? 153 : 102));
        painter.drawPolygon(shape);
    };
    // A jump that is not possible, or that the delegate does not allow, shows no triangle.
    if (jumpBackControlEnabled())
        triangle(rectForJumpBackControl(), true, m_hitJumpBack);
    if (jumpNextControlEnabled())
        triangle(rectForJumpNextControl(), false, m_hitJumpNext);
    // Without a range of years the knobs would have nothing to mark.
    if (m_years.maxYear < 1 || m_years.maxYear == m_years.minYear)
        return;
    drawKnob(painter, rectForFromControl(), m_hitFrom, m_displayFrom, true);
    drawKnob(painter, rectForToControl(), m_hitTo, m_displayTo, showsToYearLabel());
}
