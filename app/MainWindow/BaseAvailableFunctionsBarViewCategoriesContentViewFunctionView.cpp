/*
 * Draws one button of the category strip and turns raw mouse events into hover changes and clicks.
 * Enter and leave events, and a cursor check after each move or resize, lead to one setter that
 * repaints and calls the enter or exit hook. A left release inside the button is passed to the
 * strip, which is held weakly. Painting goes from back to front: bar gradient, highlight, icon,
 * title, count badge. It asks the virtual getters for title, icon and count on each paint, so a
 * subclass whose values change has to trigger an update itself.
 */
#include "app/MainWindow/BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView.h"

#include "app/Controls/TintColorAdditions.h"
#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/AvailableFunctionsBarViewBaseContentView.h"
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentView.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Registry/PaneCategory.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
using Strings = BRDrawing_StringDrawingHelper;

QColor blend(const QColor &tint, double fraction, double grey)
{
    return BRDrawing_ColorsHelper::blendedColorWithFraction(
        tint, fraction, QColor::fromRgbF(grey, grey, grey));
}

// Draws what passes the painter's shadow offset twice: once as a dark copy, then the real thing.
template<class Draw>
void withShadow(QPainter *painter, bool shadow, Draw draw)
{
    if (shadow) {
        painter->save();
        painter->translate(0, 1);
        // The opacity is multiplied, not set, so one already on the painter still counts; save and
        // restore keep the shift and the fading away from the real drawing.
        painter->setOpacity(painter->opacity() * 0.25);
        draw(true);
        painter->restore();
    }
    draw(false);
}
} // namespace

BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::
    BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView(
        const QRect &frame, AvailableFunctionsBarViewCategoriesContentView *strip)
    : QWidget(strip)
    , m_strip(strip)
{
    setGeometry(frame);
    setMouseTracking(true);
    // A click on the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::
    ~BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView() = default;

AvailableFunctionsBarViewCategoriesContentView *
BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::categoriesContentView() const
{
    return m_strip;
}

void BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::setIsSelected(bool selected)
{
    if (m_isSelected == selected)
        return;
    m_isSelected = selected;
    update();
}

int BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::requiredWidth() const
{
    // A title 30 wide gives 48 + 8 = 56, one 70 wide gives 78.
    return int(std::max<qreal>(48, Strings::sizeOfString(title(), titleFont()).width()) + 8);
}

QString BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::title() const
{
    return QStringLiteral("NO TITLE");
}

QImage BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::iconMask() const
{
    return {};
}

int BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::countNumberToDisplay() const
{
    return -1;
}

QFont BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::titleFont() const
{
    QFont font;
    font.setPointSizeF(10);
    return font;
}

void BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::mouseUp()
{
    // The weak pointer is null once the strip is gone; the click is then dropped.
    if (m_strip)
        m_strip->functionViewHasBeenClicked(this);
}

void BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::setMouseInside(bool inside)
{
    // Repeated reports of the same state stop here, so the enter and exit hooks alternate. This
    // matters because the cursor check and Qt's own enter event can both report the same arrival.
    if (m_mouseInside == inside)
        return;
    // Stored before the hooks run, so a hook that asks mouseInside() gets the new answer.
    m_mouseInside = inside;
    update();
    if (inside)
        mouseDidEnter();
    else
        mouseDidExit();
}

void BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::updateMouseInsideFromCursor()
{
    if (!isVisible() || !window())
        return;
    const QPoint global = QCursor::pos();
    // A child window over the button (its own name overlay) keeps the mouse away from it.
    for (QWidget *child : window()->findChildren<QWidget *>()) {
        // Dialogs and popups parented to this window are found as children too. For a window,
        // frameGeometry is already in screen coordinates and includes its frame. Returning here
        // leaves the hover state as it was; it does not end it.
        if (child->isWindow() && child->isVisible() && child->frameGeometry().contains(global))
            return;
        // An ordinary child widget's geometry is relative to its parent, so it is mapped to the
        // screen first. Only widgets that carry this property count as covering the button;
        // otherwise the button itself and its parents would match.
        if (child->property("kwOverlaysFunctionViews").toBool() && child->isVisible()
            && QRect(child->mapToGlobal(QPoint(0, 0)), child->size()).contains(global))
            return;
    }
    const bool inside = rect().contains(mapFromGlobal(global));
    if (inside != m_mouseInside)
        setMouseInside(inside);
}

void BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setMouseInside(true);
}

void BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setMouseInside(false);
}

void BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        mouseDown();
}

void BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::mouseReleaseEvent(QMouseEvent *event)
{
    // Released elsewhere after pressing here is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        mouseUp();
}

void BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    updateMouseInsideFromCursor();
}

void BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMouseInsideFromCursor();
}

bool BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::event(QEvent *event)
{
    // Qt passes these events on from the window to its child widgets. The painted colours depend
    // on whether the window is active, so the button has to be redrawn. The event still goes on to
    // QWidget.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        update();
        keyWindowChanged();
    }
    return QWidget::event(event);
}

void BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool main = window() && window()->isActiveWindow();
    const QColor tint = TintColorAdditions::tintColorIfAvailableOrDefaultColor(this);
    const QRectF bounds = rect();

    // The strip's own gradient, so that the button blends into it.
    AvailableFunctionsBarViewBaseContentView::drawBarBackground(&painter, bounds, tint, main, height() + 1);

    // Leaves the bottom row of pixels to the bar background; highlight, icon and title are all
    // placed from this shorter rectangle.
    const QRectF r = bounds.adjusted(0, 0, 0, -1);
    if (m_isSelected || m_mouseInside) {
        QColor start, end;
        // Selection is tested before hover, so a selected button looks the same with and without
        // the mouse over it. Each state has a second pair of colours for an inactive window.
        if (main && m_isSelected) {
            start = blend(tint, 0.7, 0.7);
            end = blend(tint, 0.75, 0.5);
        } else if (main) {
            start = blend(tint, 0.9, 1.0);
            end = blend(tint, 0.8, 1.0);
        } else if (m_isSelected) {
            start = blend(tint, 0.8, 0.9);
            end = blend(tint, 0.8, 0.8);
        } else {
            start = blend(tint, 0.925, 1.0);
            end = blend(tint, 0.875, 1.0);
        }
        QPainterPath clip;
        clip.addRoundedRect(r.adjusted(1, 2, -1, -2), 6, 6);
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, start);
        gradient.setColorAt(1, end);
        painter.fillPath(clip, gradient);
    }

    QRectF icon = r.adjusted(4, 4, -4, -4);
    const QImage mask = iconMask();
    if (!mask.isNull()) {
        // Gives up the 13 points the title takes. In a button 60 high, r ends at 59, the icon area
        // runs from 4 to 55 and is cut to 42, which is where the title's rectangle begins. Without
        // an icon the area stays uncut, and the badge is placed from that.
        icon.setBottom(icon.bottom() - 13);
        // Widened to whole pixels, so the image's edges do not fall between two of them.
        icon = BRDrawing_GeometryHelper::fittedRectInBounds(icon, QSizeF(mask.size())).toAlignedRect();
        // A selected button gets the icon's shape filled with white; otherwise the mask is drawn
        // with its own colours.
        const QImage image = m_isSelected ? BRDrawing_ImagesHelper::createColorFilledImage(
                                 BRDrawing_ImagesHelper::createImageRefFromPlattformImage(mask), Qt::white)
                                          : mask;
        const qreal opacity = (m_mouseInside || m_isSelected) ? 1.0 : 0.7;
        withShadow(&painter, m_isSelected, [&](bool shadow) {
            painter.save();
            // Multiplied onto the painter's opacity, so the quarter strength set for the shadow
            // pass is kept.
            painter.setOpacity(painter.opacity() * opacity);
            painter.drawImage(
                icon, shadow ? BRDrawing_ImagesHelper::createColorFilledImage(image, Qt::black) : image);
            painter.restore();
        });
    }

    const QColor titleColor = m_isSelected ? QColor::fromRgbF(1, 1, 1, 0.9)
        : m_mouseInside                    ? QColor::fromRgbF(0.35, 0.35, 0.35)
                                           : QColor::fromRgbF(0.5, 0.5, 0.5);
    const QRectF titleRect(0, r.bottom() - 4 - 13, r.width(), 13);
    withShadow(&painter, m_isSelected, [&](bool shadow) {
        Strings::drawString(&painter, title(), titleRect, titleFont(), shadow ? Qt::black : titleColor,
            Strings::AlignmentCenter, Strings::LineBreakByTruncatingMiddle);
    });

    const int count = countNumberToDisplay();
    // Zero is a count like any other and gets a badge; only a negative number leaves it out.
    if (count >= 0) {
        QFont font;
        font.setPointSizeF(10);
        const QString text = QString::number(count);
        const QSizeF size = Strings::sizeOfString(text, font);
        // Near the lower right corner of the icon.
        const QRectF textRect(
            icon.right() - size.width() + 6, icon.bottom() - 5 - size.height(), size.width(), size.height());
        QPainterPath badge;
        badge.addRoundedRect(textRect.adjusted(-3, -2, 3, 2), 4, 4);
        painter.save();
        // The badge's shadow is the same shape one point lower and to the right, painted first so
        // that the red covers all but its edge.
        painter.translate(1, 1);
        painter.fillPath(badge, QColor::fromRgbF(0, 0, 0, 0.3));
        painter.restore();
        painter.fillPath(badge, Qt::red);
        // The outline is centred on the badge's edge, so one of its two points lies outside the
        // red.
        painter.setPen(QPen(Qt::white, 2));
        painter.drawPath(badge);
        Strings::drawString(
            &painter, text, textRect, font, Qt::white, Strings::AlignmentRight, Strings::LineBreakByClipping);
    }
}
