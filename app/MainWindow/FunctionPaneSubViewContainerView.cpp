/*
 * Paints the frame of one pane part in layers: content background, header tab with the name, then
 * whatever the part draws itself. paintEvent() asks the controller for mode, margins, name and tab
 * each time, and takes its areas from the two rectFor methods, so layout and painting agree.
 * Without a controller it still paints a white content area and an empty tab. The two animation
 * rectangles are only stored here, behind a mutex, and play no part in painting.
 */
#include "app/MainWindow/FunctionPaneSubViewContainerView.h"

#include "app/Controls/MainWindowStatus.h"
#include "app/Controls/TintColorAdditions.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/PanesLogging.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMutexLocker>
#include <QPainter>

#include <cmath>

FunctionPaneSubViewContainerView::FunctionPaneSubViewContainerView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
}

FunctionPaneSubViewContainerView::~FunctionPaneSubViewContainerView() = default;

// The guard turns null when the controller is destroyed, while the typed pointer beside it would
// dangle. Code in this class therefore asks here instead of reading m_controller.
BaseFunctionPaneContainerSubViewController *FunctionPaneSubViewContainerView::controller() const
{
    return m_controllerGuard ? m_controller : nullptr;
}

void FunctionPaneSubViewContainerView::setController(BaseFunctionPaneContainerSubViewController *controller)
{
    m_controllerGuard = controller;
    m_controller = controller;
    // An opaque widget is not erased by Qt before paintEvent(). The mode is read once, at this
    // call; with no controller or mode 0 the attribute is off.
    setAttribute(Qt::WA_OpaquePaintEvent, controller && controller->backgroundMode() != 0);
}

// The lock keeps a reader from seeing a half-written rectangle. Each call locks separately, so the
// current and target rectangles read one after the other may belong to different steps.
QRectF FunctionPaneSubViewContainerView::animationCurrentRect() const
{
    QMutexLocker lock(&m_rectMutex);
    return m_animationCurrentRect;
}

void FunctionPaneSubViewContainerView::setAnimationCurrentRect(const QRectF &rect)
{
    QMutexLocker lock(&m_rectMutex);
    m_animationCurrentRect = rect;
}

QRectF FunctionPaneSubViewContainerView::animationTargetRect() const
{
    QMutexLocker lock(&m_rectMutex);
    return m_animationTargetRect;
}

void FunctionPaneSubViewContainerView::setAnimationTargetRect(const QRectF &rect)
{
    QMutexLocker lock(&m_rectMutex);
    m_animationTargetRect = rect;
}

QRectF FunctionPaneSubViewContainerView::rectForTopBarWithStyle(int) const
{
    const qreal m = controller() ? controller()->marginsForContent() : 0;
    return QRectF(0, m, width() - 2 * m, headerTabHeight);
}

// Example: a 300 by 200 view with margin 5 and a tab gives x 5, y 5 + 23 = 28, width 290 and
// height 200 - 10 - 23 = 167. Without the tab it is y 5 and height 190.
QRectF FunctionPaneSubViewContainerView::rectForContentWithStyle(int) const
{
    BaseFunctionPaneContainerSubViewController *part = controller();
    const qreal m = part ? part->marginsForContent() : 0;
    const qreal tab = (!part || part->showHeaderTab()) ? headerTabHeight : 0;
    return QRectF(m, m + tab, width() - 2 * m, height() - 2 * m - tab);
}

void FunctionPaneSubViewContainerView::paintEvent(QPaintEvent *)
{
    BaseFunctionPaneContainerSubViewController *part = controller();
    BaseFunctionPaneController *pane = part ? part->functionPane() : nullptr;
    const int style = pane ? pane->functionPaneContainerViewStyle() : 0;
    // Only style 0 is drawn, which is also what a missing part or pane counts as.
    if (style != 0) {
        qCWarning(lcPanes, "Unknown Function Pane Container View Style");
        return;
    }
    QPainter painter(this);
    QColor tint = TintColorAdditions::tintColorIfAvailableOrDefaultColor(this);
    if (!tint.isValid())
        tint = TintColorAdditions::fallbackDefaultTintColor();
    if (!MainWindowStatus::isMainWindow(this))
        tint = BRDrawing_ColorsHelper::blendedColorWithFraction(tint, 0.7f, Qt::white);

    const QRectF content = rectForContentWithStyle(style);
    // Modes 10 and 11 both start from white; other modes leave the content area unfilled. No part
    // counts as 10.
    const int mode = part ? part->backgroundMode() : 10;
    if (mode == 10 || mode == 11)
        painter.fillRect(content, Qt::white);
    if (mode == 11) {
        const QColor light = BRDrawing_ColorsHelper::blendedColorWithFraction(
            BRDrawing_ColorsHelper::blendedColorWithFraction(tint, 0.8f, Qt::white), 0.4f, Qt::white);
        // Upwards: the tinted colour at the bottom, white at the top.
        QLinearGradient gradient(content.bottomLeft(), content.topLeft());
        gradient.setColorAt(0, light);
        gradient.setColorAt(1, Qt::white);
        painter.fillRect(content, gradient);
    }
    const QRectF tab = rectForTopBarWithStyle(style);
    if (!part || part->showHeaderTab()) {
        QLinearGradient gradient(tab.topLeft(), tab.bottomLeft());
        gradient.setColorAt(0, BRDrawing_ColorsHelper::blendedColorWithFraction(tint, 0.99f, Qt::white));
        gradient.setColorAt(1, BRDrawing_ColorsHelper::blendedColorWithFraction(tint, 0.98f, Qt::white));
        painter.fillRect(tab, gradient);
        // QRectF::bottom() is the exact lower edge. With margin 0 that is 23, so the line runs at
        // 22.5, the middle of the tab's last pixel row.
        painter.setPen(QColor::fromRgbF(0, 0, 0, 0.075f));
        // The line under the tab, where the content begins.
        painter.drawLine(QPointF(tab.left(), tab.bottom() - 0.5), QPointF(tab.right(), tab.bottom() - 0.5));
        if (part) {
            // A copy of the widget's font, so only the size differs. The text box starts 3 below
            // the tab's top and is 16 high, which leaves 4 beneath it.
            QFont font = this->font();
            font.setPointSizeF(12);
            BRDrawing_StringDrawingHelper::drawString(&painter, part->subViewDisplayName(),
                QRectF(tab.x(), tab.y() + 3, tab.width(), 16), font, QColor::fromRgbF(0, 0, 0, 0.85f),
                BRDrawing_StringDrawingHelper::AlignmentCenter,
                BRDrawing_StringDrawingHelper::LineBreakByClipping);
        }
    }
    // Comes last so the part draws over the background and the tab. It is called with the tab's
    // rectangle even when the part shows no tab.
    if (part)
        part->customDrawingForFunctionPaneSubViewContainerViewInRect(&painter, tab);
}

// update() only schedules a repaint; paintEvent() then asks for the window's state again. The
// event still goes on to QWidget.
bool FunctionPaneSubViewContainerView::event(QEvent *event)
{
    // The tab is drawn lighter when the window is not the one in use.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return QWidget::event(event);
}
