/*
 * Paints the background shared by the contents of the function bar, a vertical gradient of a tint
 * mixed with white above a thin bottom line, and leaves the rest to virtual hooks. A resize or a
 * show ends in layoutViews(), where a subclass places its children, and painting asks
 * backgroundTint() for the colour, so a subclass can change either without touching the event
 * handlers.
 */
#include "app/MainWindow/AvailableFunctionsBarViewBaseContentView.h"

#include "app/Controls/TintColorAdditions.h"
#include "app/MainWindow/AvailableFunctionsBarView.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace {
QColor blend(const QColor &a, double fraction, const QColor &b)
{
    return BRDrawing_ColorsHelper::blendedColorWithFraction(a, fraction, b);
}
} // namespace

AvailableFunctionsBarViewBaseContentView::AvailableFunctionsBarViewBaseContentView(
    const QRect &frame, AvailableFunctionsBarView *bar)
    : QWidget(bar)
    , m_bar(bar)
{
    setGeometry(frame);
}

AvailableFunctionsBarViewBaseContentView::~AvailableFunctionsBarViewBaseContentView() = default;

// Declines the state and leaves *changed as it was; a subclass that can show the state overrides
// this and answers true.
bool AvailableFunctionsBarViewBaseContentView::updateWithFunctionPaneDescriptionsContainer(
    FunctionPaneDescriptionsContainer *, PaneCategory *, bool *)
{
    return false;
}

void AvailableFunctionsBarViewBaseContentView::layoutViews() { }

void AvailableFunctionsBarViewBaseContentView::willOrderOut() { }

void AvailableFunctionsBarViewBaseContentView::updateForChangedDisabledFunctionPaneDescriptions() { }

QColor AvailableFunctionsBarViewBaseContentView::backgroundTint() const
{
    return TintColorAdditions::tintColorIfAvailableOrDefaultColor(this);
}

void AvailableFunctionsBarViewBaseContentView::drawBarBackground(
    QPainter *painter, const QRectF &rect, const QColor &tint, bool mainWindow, qreal gradientHeight)
{
    // The gradient is anchored to the painter's y 0, not to rect, so filling a part of the bar
    // gives that part the colours it has in the whole.
    QLinearGradient gradient(0, 0, 0, gradientHeight);
    gradient.setColorAt(0, blend(tint, 0.99, Qt::white));
    gradient.setColorAt(1, blend(tint, mainWindow ? 0.92 : 0.97, Qt::white));
    painter->fillRect(rect, gradient);
}

void AvailableFunctionsBarViewBaseContentView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor tint = backgroundTint();
    const bool main = window() && window()->isActiveWindow();
    drawBarBackground(&painter, rect(), tint, main, height());
    // A pen of width 0 stays one pixel wide under any scaling, and half a pixel above the bottom
    // edge is the middle of the last pixel row.
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.25), 0));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

void AvailableFunctionsBarViewBaseContentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void AvailableFunctionsBarViewBaseContentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    layoutViews();
}

void AvailableFunctionsBarViewBaseContentView::changeEvent(QEvent *event)
{
    // The gradient is paler while the window is not the active one.
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}
