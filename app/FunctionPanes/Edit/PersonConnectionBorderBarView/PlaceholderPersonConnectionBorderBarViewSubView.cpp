/*
 * Paints a dashed, rounded outline round centred text and moves the dashes while the pointer is
 * over a tile that has an action. Entering starts a timer and fades the pop-up in; each tick adds
 * the distance for the elapsed time to the border phase and asks for a repaint, and painting turns
 * that phase into the dash offset. Leaving such a tile, hiding it and destroying it all end in the
 * same stop routine, which keeps the phase, so the outline goes on from where it stood.
 */
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PlaceholderPersonConnectionBorderBarViewSubView.h"

#include "app/Controls/ImagePopUpButton.h"
#include "app/Controls/ViewAlpha.h"
#include "app/EditSheets/BaseEditSheetBorderBarView.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace {
using Strings = BRDrawing_StringDrawingHelper;

// Sets only how smooth the motion is. The distance comes from the measured time, so late ticks do
// not slow the march.
constexpr int marchIntervalMs = 50;
constexpr float marchPointsPerSecond = 25.0f;
// The period aimed at; the one drawn is stretched so that whole periods fill the outline.
constexpr float dashPeriod = 8.0f;
constexpr float lineWidth = 2.0f;
} // namespace

PlaceholderPersonConnectionBorderBarViewSubView::PlaceholderPersonConnectionBorderBarViewSubView(
    PersonConnectionBorderBarView *bar)
    : BasePersonConnectionBorderBarViewSubView(bar)
{
    setObjectName(QStringLiteral("placeholderTile"));
}

PlaceholderPersonConnectionBorderBarViewSubView::~PlaceholderPersonConnectionBorderBarViewSubView()
{
    stopMarching();
}

void PlaceholderPersonConnectionBorderBarViewSubView::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

qint64 PlaceholderPersonConnectionBorderBarViewSubView::defaultHeight() const
{
    return BaseEditSheetBorderBarView::borderBarViewsHeight();
}

// On a tile 200 wide the button spans x 178 to 194. It stays clear of the text, which keeps 24
// points free at either end.
void PlaceholderPersonConnectionBorderBarViewSubView::placeActionsPopUpButton()
{
    // At the right end, centred vertically.
    if (ImagePopUpButton *popUp = actionsPopUpButton())
        popUp->setGeometry(width() - 22, height() / 2 - 8, 16, 16);
}

void PlaceholderPersonConnectionBorderBarViewSubView::resizeEvent(QResizeEvent *event)
{
    BasePersonConnectionBorderBarViewSubView::resizeEvent(event);
    placeActionsPopUpButton();
}

bool PlaceholderPersonConnectionBorderBarViewSubView::isMarching() const
{
    // The timer is null until the first hover over a tile with an action.
    return m_animationTimer && m_animationTimer->isActive();
}

void PlaceholderPersonConnectionBorderBarViewSubView::mouseEntered()
{
    BasePersonConnectionBorderBarViewSubView::mouseEntered();
    if (!hasTargetAndAction())
        return;
    if (ImagePopUpButton *popUp = actionsPopUpButton(); popUp && ViewAlpha::alphaValue(popUp) < 1)
        ViewAlpha::animateAlphaValue(popUp, 1);
    // Created on the first hover and then reused, so the connection is made only once.
    if (!m_animationTimer) {
        m_animationTimer = new QTimer(this);
        m_animationTimer->setInterval(marchIntervalMs);
        connect(m_animationTimer, &QTimer::timeout, this,
            &PlaceholderPersonConnectionBorderBarViewSubView::animationTimerFired);
    }
    // Starting a running timer would begin its interval anew and delay the next tick.
    if (!m_animationTimer->isActive())
        m_animationTimer->start();
}

void PlaceholderPersonConnectionBorderBarViewSubView::mouseExited()
{
    if (hasTargetAndAction()) {
        // Fades only downwards, so a pop-up already at its resting alpha starts no animation.
        if (ImagePopUpButton *popUp = actionsPopUpButton();
            popUp && ViewAlpha::alphaValue(popUp) > restingActionsPopUpButtonAlpha())
            ViewAlpha::animateAlphaValue(popUp, restingActionsPopUpButtonAlpha());
        stopMarching();
    }
    BasePersonConnectionBorderBarViewSubView::mouseExited();
}

void PlaceholderPersonConnectionBorderBarViewSubView::hideEvent(QHideEvent *event)
{
    // A hidden tile (its bar replaced under the pointer) gets no leave event to stop on.
    stopMarching();
    BasePersonConnectionBorderBarViewSubView::hideEvent(event);
}

void PlaceholderPersonConnectionBorderBarViewSubView::stopMarching()
{
    if (m_animationTimer)
        m_animationTimer->stop();
    // The next hover's first tick then finds no valid clock and adds nothing. Without this the
    // time between two hovers would count as marching and the dashes would jump.
    m_lastFireDate.invalidate();
}

void PlaceholderPersonConnectionBorderBarViewSubView::animationTimerFired()
{
    // The outline marches only under the pointer, also when a popover took the leave away.
    confirmPointerInside();
    // The check above can end the hover and so stop the timer. Going on would start the clock
    // again after it was invalidated, and the next hover would count the pause.
    if (!isMarching())
        return;
    // A tick after 50 ms adds 25 * 50 / 1000 = 1.25 points. The first tick of a hover only starts
    // the clock.
    if (m_lastFireDate.isValid())
        m_borderPhase += marchPointsPerSecond * float(m_lastFireDate.elapsed()) / 1000.0f;
    m_lastFireDate.start();
    update();
}

// The outline lies 4 points inside the tile, as in paintEvent; inset and radius must change in
// both places. Each straight side loses 8 points to its corners, 32 in all. A 200 by 60 tile gives
// 384 + 104 - 32 + 25.13, about 481.1. A tiny tile can give a negative length.
float PlaceholderPersonConnectionBorderBarViewSubView::outlineLengthForSize(const QSizeF &size)
{
    const float width = float(size.width()) - 8.0f;
    const float height = float(size.height()) - 8.0f;
    // The straight sides and the four quarter circles of radius 4.
    return 2.0f * width + 2.0f * height - 32.0f + 8.0f * std::numbers::pi_v<float>;
}

// For a length of 481.1 the count is 60 and the period about 8.02. A length of 5 gives a count of
// 0, raised to 1, and a period of 5. Whole periods keep the pattern free of a cut dash where the
// outline closes.
float PlaceholderPersonConnectionBorderBarViewSubView::dashPeriodForOutlineLength(
    float length, int *periodCount)
{
    // At least one dash, also round a tile too small for one of the standard length.
    const int count = std::max(1, int(std::floor(length / dashPeriod)));
    if (periodCount)
        *periodCount = count;
    return length / float(count);
}

void PlaceholderPersonConnectionBorderBarViewSubView::paintEvent(QPaintEvent *)
{
    // With a null text neither text nor outline is painted.
    if (m_text.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    const QColor color = QColor::fromRgbF(0, 0, 0, mouseIsInside() ? 0.8f : 0.55f);

    const float length = outlineLengthForSize(bounds.size());
    // A tile too small for the outline has no positive length, hence no usable dash pattern, but
    // its text is still drawn.
    if (length > 0) {
        const float period = dashPeriodForOutlineLength(length);
        QPainterPath outline;
        outline.addRoundedRect(bounds.adjusted(4, 4, -4, -4), 4, 4);
        QPen pen(color, lineWidth);
        // Square or round caps would lengthen each dash by 1 point at both ends and eat into the
        // gap of about 3.2 points.
        pen.setCapStyle(Qt::FlatCap);
        // The pattern counts in line widths.
        pen.setDashPattern({0.6 * period / lineWidth, 0.4 * period / lineWidth});
        // The offset counts in line widths too: a phase of 1.25 points becomes 0.625.
        pen.setDashOffset(m_borderPhase / lineWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
    }

    const QFont font = BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(11);
    const qreal room = std::trunc(bounds.width() - 48);
    const QSizeF measured = Strings::sizeOfString(m_text, font, 12, QSizeF(room, bounds.height()));
    // Text too tall for the tile is limited to 13 points less than its height. In a tile 60 high,
    // text of 28.4 gets a box at y 16 (15.8 rounded) that is 28 high.
    const qreal height = std::min(bounds.height() - 13, measured.height());
    const QRectF box(std::round(24.0), std::round(bounds.height() / 2 - height / 2),
        std::round(bounds.width() - 48), std::round(height));
    Strings::drawString(
        &painter, m_text, box, font, color, Strings::AlignmentCenter, Strings::LineBreakByWordWrapping, 12);
}
