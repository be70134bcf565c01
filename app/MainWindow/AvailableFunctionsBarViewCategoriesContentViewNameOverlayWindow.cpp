/*
 * Draws the bubble with a function's full title and count that appears under its strip button. The
 * constructor measures the text, places the bubble inside the window and remembers how far it had
 * to move sideways, so that painting can keep the arrow on the button. With animations on, it is
 * created a little too low and showOrderInAnimation() lifts it into place while fading it in, so
 * that call has to follow the construction.
 */
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow.h"

#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentViewFunctionView.h"

#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include <cmath>

namespace {
using Strings = BRDrawing_StringDrawingHelper;
// Used for both the lowered start and the rise, which must cancel out for the bubble to end at its
// placed frame.
constexpr int riseDistance = 10;
} // namespace

AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow::
    AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow(const QPoint &focusPoint,
        PaneCategoryFunction *function,
        AvailableFunctionsBarViewCategoriesContentViewFunctionView *functionView)
    : QWidget(functionView ? functionView->window() : nullptr)
    , m_function(function)
    , m_functionView(functionView)
{
    setObjectName(QStringLiteral("NameOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The buttons under the bubble do not take the hover while it is over them.
    setProperty("kwOverlaysFunctionViews", true);
    const QSize size = requiredSizeForPaneCategoryFunction(function);
    const QRect bounds = parentWidget() ? parentWidget()->rect() : QRect();
    QRect frame = placedFrame(focusPoint, size, bounds, &m_arrowOffsetX);
    if (GUIAnimations::animateGUIElements())
        frame.translate(0, riseDistance);
    setGeometry(frame);
}

AvailableFunctionsBarViewCategoriesContentViewFunctionView *
AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow::functionView() const
{
    return m_functionView;
}

void AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow::setFunctionView(
    AvailableFunctionsBarViewCategoriesContentViewFunctionView *view)
{
    m_functionView = view;
}

QFont AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow::titleFont()
{
    QFont font;
    font.setPointSizeF(13);
    return font;
}

QFont AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow::countFont()
{
    QFont font;
    font.setPointSizeF(9);
    return font;
}

// A title of 90 by 16 with a count text 40 wide gives 90 + 28 by 16 + 12 + 20, so 118 by 48.
// Without a function just the margins remain.
QSize AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow::requiredSizeForPaneCategoryFunction(
    const PaneCategoryFunction *function)
{
    if (!function)
        return QSize(28, 20);
    const QSizeF title = Strings::sizeOfString(function->title(), titleFont());
    qreal width = std::round(title.width());
    qreal height = std::round(title.height());
    if (function->countToDisplay() >= 0) {
        width = std::max(width, Strings::sizeOfString(function->countTextString(), countFont()).width());
        height += 12;
    }
    return QSize(int(std::ceil(width + 28)), int(std::ceil(height + 20)));
}

// Centres the bubble on the focus point and pushes it back inside bounds; the offset is the
// distance moved, positive to the right. For a width of 118 and a focus x of 30 in bounds starting
// at 0, x would be -29, so it becomes 0 with offset 29. If bounds are invalid or do not contain
// the point, nothing is moved.
QRect AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow::placedFrame(
    const QPoint &focusPoint, const QSize &size, const QRect &bounds, int *arrowOffsetX)
{
    int x = int(std::round(focusPoint.x() - size.width() / 2.0));
    const int y = focusPoint.y() + 2;
    int offset = 0;
    if (bounds.isValid() && bounds.contains(focusPoint)) {
        if (bounds.left() > x) {
            offset = bounds.left() - x;
            x = bounds.left();
        } else if (x + size.width() > bounds.left() + bounds.width()) {
            const int overflow = x + size.width() - (bounds.left() + bounds.width());
            x -= overflow;
            offset = -overflow;
        }
    }
    if (arrowOffsetX)
        *arrowOffsetX = offset;
    return QRect(QPoint(x, y), size);
}

QPainterPath AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow::bezierPathForBackground(
    const QSizeF &size, int arrowOffsetX)
{
    const qreal bw = size.width() - 4;
    const qreal bh = size.height() - 12;
    const qreal r = std::min<qreal>(5, std::trunc(std::min(bw, bh) / 2));
    // Takes back the sideways move. For the 118 wide bubble with offset 29, t is 57 - 29 = 28, and
    // the final shift by 2 puts the tip at 30, the focus x again.
    const qreal t = bw / 2 - arrowOffsetX;
    QPainterPath path;
    path.moveTo(0, r);
    path.lineTo(0, bh - r);
    // Qt's arc angles run counter-clockwise from three o'clock, so the outline goes down the left
    // side, along the bottom, up the right and back over the top with its arrow.
    path.arcTo(QRectF(0, bh - 2 * r, 2 * r, 2 * r), 180, 90);
    path.lineTo(bw - r, bh);
    path.arcTo(QRectF(bw - 2 * r, bh - 2 * r, 2 * r, 2 * r), 270, 90);
    path.lineTo(bw, r);
    path.arcTo(QRectF(bw - 2 * r, 0, 2 * r, 2 * r), 0, 90);
    path.lineTo(t + 8, 0);
    path.lineTo(t, -8);
    path.lineTo(t - 8, 0);
    path.lineTo(r, 0);
    path.arcTo(QRectF(0, 0, 2 * r, 2 * r), 90, 90);
    path.closeSubpath();
    // The body was drawn from 0, 0 with the tip at y -8; the shift brings the tip to y 2 and
    // leaves 2 pixels around the outline for its pen.
    return path.translated(2, 10);
}

void AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow::showOrderInAnimation()
{
    show();
    raise();
    if (!GUIAnimations::animateGUIElements())
        return;
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0);
    setGraphicsEffect(effect);
    auto *group = new QParallelAnimationGroup(this);
    auto *fade = new QPropertyAnimation(effect, "opacity", group);
    // No start values are set, so both animations begin at the current state: opacity 0 from above
    // and the lowered position from the constructor.
    fade->setDuration(100);
    fade->setEndValue(1.0);
    auto *rise = new QPropertyAnimation(this, "pos", group);
    rise->setDuration(100);
    rise->setEndValue(pos() - QPoint(0, riseDistance));
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = bezierPathForBackground(size(), m_arrowOffsetX);
    // A light translucent body, faintly tinted towards the bottom in the category's colour.
    painter.fillPath(outline, QColor::fromRgbF(0.97, 0.97, 0.97, 0.96));
    const QColor tint =
        m_function && m_function->category() ? m_function->category()->color() : QColor(Qt::gray);
    QLinearGradient gradient(0, 0, 0, height());
    QColor start = tint, end = tint;
    start.setAlphaF(0);
    end.setAlphaF(0.075);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    painter.fillPath(outline, gradient);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.6), 1));
    painter.drawPath(outline);
    // Without a function the empty bubble is still painted, in the grey tint.
    if (!m_function)
        return;
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    Strings::drawString(&painter, m_function->title(),
        QRectF(r.x() + 12, r.y() + 11, r.width() - 23, r.height() - 12).toAlignedRect(), titleFont(),
        palette().color(QPalette::WindowText), Strings::AlignmentCenter, Strings::LineBreakByClipping);
    // The count takes the 12 pixels that requiredSizeForPaneCategoryFunction() adds under the same
    // condition; at a height of 48 it covers y 30 to 42. The two conditions and heights have to
    // change together.
    if (m_function->countToDisplay() >= 0)
        Strings::drawString(&painter, m_function->countTextString(),
            QRectF(r.x() + 12, r.y() + r.height() - 16, r.width() - 23, 12).toAlignedRect(), countFont(),
            palette().color(QPalette::PlaceholderText), Strings::AlignmentCenter,
            Strings::LineBreakByClipping);
}
