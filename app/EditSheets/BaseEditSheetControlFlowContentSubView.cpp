/*
 * Draws small icon buttons and arranges a block's controls in lines that wrap and are centred. A
 * button turns hover and press events into two flags that decide its look, then calls hooks: one
 * subclass runs an action on release, the other opens a menu on press. A rebuild of the block
 * drops the old views, takes new ones from generateControlViews and binds them by index. One
 * routine both measures and places them, so requiredHeightForWidth and layoutContentViews wrap by
 * the same rule.
 */
#include "app/EditSheets/BaseEditSheetControlFlowContentSubView.h"

#include "app/Controls/TintColorAdditions.h"
#include "app/EditSheets/EditSheetGeometry.h"
#include "app/EditSheets/EditSheetHoverTracking.h"
#include "app/EditSheets/EditSheetViewContentView.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// ---- icon buttons

BaseEditSheetControlFlowContentSubView_BaseIconButton::BaseEditSheetControlFlowContentSubView_BaseIconButton(
    QWidget *parent)
    : QWidget(parent)
{
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle; without its white fill the corners outside the rounded hover shape would keep
    // stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_trackingArea = new EditSheetHoverTracking(this, [this](bool inside) {
        if (inside)
            mouseEntered();
        else
            mouseExited();
    });
}

QFont BaseEditSheetControlFlowContentSubView_BaseIconButton::fontForTitle()
{
    return BRDrawing_FontsHelper::defaultPlattformFontOfSize(11);
}

int BaseEditSheetControlFlowContentSubView_BaseIconButton::widthForTitleWidth(qreal titleWidth)
{
    // A title 40.3 wide gives 41 + 14 = 55, one 10 wide still gives 32 + 14 = 46. paintEvent takes
    // 4 off each side of that.
    return int(std::ceil(std::max<qreal>(32, titleWidth))) + 6 + 8;
}

void BaseEditSheetControlFlowContentSubView_BaseIconButton::sizeToFit()
{
    const qreal titleWidth = BRDrawing_StringDrawingHelper::sizeOfString(m_title, fontForTitle()).width();
    resize(widthForTitleWidth(titleWidth), 56);
}

qreal BaseEditSheetControlFlowContentSubView_BaseIconButton::backgroundBlend() const
{
    if (!m_mouseIsInside)
        return 1.0;
    return m_mouseIsDown ? 0.8 : 0.9;
}

void BaseEditSheetControlFlowContentSubView_BaseIconButton::mouseEntered()
{
    m_mouseIsInside = true;
    update();
}

void BaseEditSheetControlFlowContentSubView_BaseIconButton::mouseExited()
{
    m_mouseIsInside = false;
    update();
}

void BaseEditSheetControlFlowContentSubView_BaseIconButton::clearPressedAndHoverState()
{
    m_mouseIsInside = false;
    m_mouseIsDown = false;
    update();
}

void BaseEditSheetControlFlowContentSubView_BaseIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    painter.fillRect(bounds, Qt::white);
    if (m_mouseIsInside) {
        QPainterPath path;
        path.addRoundedRect(bounds, 6, 6);
        painter.fillPath(path,
            BRDrawing_ColorsHelper::blendedColorWithFraction(
                TintColorAdditions::tintColorIfAvailableOrDefaultColor(this), float(backgroundBlend()),
                Qt::white));
    }
    const QRectF inner = bounds.adjusted(4, 4, -4, -4);
    BRDrawing_StringDrawingHelper::drawString(&painter, m_title,
        QRectF(inner.x(), inner.y() + inner.height() - 14, inner.width(), 14), fontForTitle(), Qt::black,
        BRDrawing_StringDrawingHelper::AlignmentCenter,
        BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle);
    if (m_icon.isNull())
        return;
    const QRect iconRect = EditSheetGeometry::integral(BRDrawing_GeometryHelper::fittedRectInBounds(
        QRectF(inner.x(), inner.y(), inner.width(), inner.height() - 18),
        BRDrawing_ImagesHelper::sizeOfPlattformImage(m_icon)));
    // The icon's opacity is 0.6 at rest, 0.8 while hovered and 1.0 while hovered and pressed.
    painter.setOpacity(0.6 + (m_mouseIsInside ? 0.2 : 0) + (m_mouseIsDown ? 0.2 : 0));
    painter.drawImage(iconRect, m_icon);
}

void BaseEditSheetControlFlowContentSubView_BaseIconButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_mouseIsDown = true;
    // Painted at once instead of with update(), because mouseDown may not return for a while: the
    // popup button runs its menu inside it.
    repaint();
    mouseDown();
}

void BaseEditSheetControlFlowContentSubView_BaseIconButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_mouseIsDown)
        return;
    m_mouseIsDown = false;
    repaint();
    if (rect().contains(event->position().toPoint()))
        mouseUpInside();
    else
        mouseUpOutside();
}

void BaseEditSheetControlFlowContentSubView_ActionIconButton::mouseUpInside()
{
    BaseEditSheetControlFlowContentSubView_BaseIconButton::mouseUpInside();
    if (m_action)
        m_action(this);
}

void BaseEditSheetControlFlowContentSubView_PopupIconButton::setMenu(QMenu *menu)
{
    // Passing the menu's own window flags matters: setParent with a parent alone resets them, and
    // the menu would become an ordinary child widget instead of a popup.
    if (menu && !menu->parent())
        menu->setParent(this, menu->windowFlags());
    m_menu = menu;
}

void BaseEditSheetControlFlowContentSubView_PopupIconButton::mouseDown()
{
    // exec runs its own event loop, and the button may be deleted before it returns, so the guard
    // is checked before members are touched again.
    QPointer<BaseEditSheetControlFlowContentSubView_PopupIconButton> self(this);
    if (m_menu)
        m_menu->exec(mapToGlobal(rect().center()));
    // The press belonged to the menu: neither hover nor pressed look outlasts it.
    if (self)
        clearPressedAndHoverState();
}

// ---- flow

BaseEditSheetControlFlowContentSubView::~BaseEditSheetControlFlowContentSubView()
{
    // Virtual calls made from a destructor stop at this class. A subclass that relies on its own
    // unbindControlView has to run teardown earlier, while it is still whole.
    teardown();
}

QSize BaseEditSheetControlFlowContentSubView::sizeForControlView(QWidget *view, qint64, qint64)
{
    // The view is resized even when the caller only measures. A view that is no icon button and
    // has no valid size hint keeps the size it already has.
    if (auto *button = qobject_cast<BaseEditSheetControlFlowContentSubView_BaseIconButton *>(view))
        button->sizeToFit();
    else if (view->sizeHint().isValid())
        view->resize(view->sizeHint());
    return view->size();
}

QSize BaseEditSheetControlFlowContentSubView::sizeForControlViewThatIsLastInThisRow(
    QWidget *view, qint64 index, qint64 remainingWidth)
{
    return sizeForControlView(view, index, remainingWidth);
}

QMarginsF BaseEditSheetControlFlowContentSubView::spacingForView(QWidget *, qint64)
{
    return QMarginsF(2, 2, 2, 2);
}

void BaseEditSheetControlFlowContentSubView::rebuildControlsInitially(bool initially)
{
    removeAllControls();
    const QList<QWidget *> views = generateControlViews();
    for (QWidget *view : views) {
        // Null entries take no index: from A, null, B the second view bound is B, at index 1.
        if (!view)
            continue;
        m_currentControlViews.append(view);
        view->setParent(this);
        view->show();
        bindControlView(view, m_currentControlViews.size() - 1);
    }
    if (!initially) {
        layoutContentViews();
        if (EditSheetViewContentView *contentView = editSheetViewContentView())
            contentView->adjustFrameToRequiredSizeAndLayout();
    }
}

void BaseEditSheetControlFlowContentSubView::removeAllControls()
{
    // The list is taken out first, so an unbindControlView override that looks at
    // currentControlViews sees it empty, and a second call finds nothing. deleteLater keeps a view
    // alive when the removal starts from one of its own signals.
    const QList<QWidget *> views = std::move(m_currentControlViews);
    m_currentControlViews.clear();
    for (qsizetype i = 0; i < views.size(); ++i) {
        unbindControlView(views.at(i), i);
        views.at(i)->hide();
        views.at(i)->setParent(nullptr);
        views.at(i)->deleteLater();
    }
}

void BaseEditSheetControlFlowContentSubView::moveControlViews(const QList<QWidget *> &views, qint64 xDelta)
{
    for (QWidget *view : views)
        view->move(view->x() + int(xDelta), view->y());
}

// Walks the views once, with x as the right end of the current line. In a rect at 0 that is 200
// wide, views of 90 with spacing 2 end at 94 and 188; a third would need 282, so it starts a new
// line. The finished line is then shifted by (200 - 188) * 0.5 = 6. Without reallySetFrames the
// same steps run, but no view is moved.
qint64 BaseEditSheetControlFlowContentSubView::layoutControlViewsInRect(
    const QRect &rect, bool reallySetFrames)
{
    const qint64 x0 = rect.x();
    const double right = double(rect.x()) + rect.width();
    qint64 rowY = rect.y();
    qint64 x = x0;
    qint64 rowHeight = 0;
    QWidget *previous = nullptr;
    qint64 previousLeft = 0;
    QList<QWidget *> line;
    for (qsizetype i = 0; i < m_currentControlViews.size(); ++i) {
        QWidget *view = m_currentControlViews.at(i);
        const QSize size = sizeForControlView(view, i, rect.width());
        const QMarginsF e = spacingForView(view, i);
        if (double(x) + size.width() + e.left() + e.right() > right) {
            // With no previous view there is no line to close: a first view wider than the rect
            // stays on the first line, since rowHeight is still 0. A later one gets a line of its
            // own.
            if (previous) {
                const QMarginsF ePrevious = spacingForView(previous, i - 1);
                // The row height was already taken from the earlier size, so an override may widen
                // the view, but a taller answer does not push the next line down.
                const QSize last = sizeForControlViewThatIsLastInThisRow(
                    previous, i - 1, qint64(rect.width() - previousLeft));
                if (reallySetFrames) {
                    previous->resize(last);
                    const qint64 end = qint64(previous->x() + last.width() + ePrevious.right());
                    moveControlViews(line, qint64((rect.width() - end) * 0.5));
                }
                line.clear();
            }
            rowY += rowHeight;
            rowHeight = 0;
            x = x0;
        }
        const qint64 left = qint64(double(x) + e.left());
        previousLeft = left;
        if (reallySetFrames)
            view->setGeometry(int(left), int(double(rowY) + e.top()), size.width(), size.height());
        rowHeight = std::max(rowHeight, qint64(size.height() + e.top() + e.bottom()));
        line.append(view);
        x = qint64(double(left) + size.width() + e.right());
        previous = view;
    }
    // The last line is closed here without sizeForControlViewThatIsLastInThisRow, so its last view
    // keeps its normal size.
    if (reallySetFrames)
        moveControlViews(line, qint64((rect.width() - x) * 0.5));
    return rowY + rowHeight;
}

void BaseEditSheetControlFlowContentSubView::buildContentViews()
{
    BaseEditSheetTitledContentSubView::buildContentViews();
    rebuildControlsInitially(true);
}

void BaseEditSheetControlFlowContentSubView::layoutContentViews()
{
    BaseEditSheetTitledContentSubView::layoutContentViews();
    layoutControlViewsInRect(rectForContent(), true);
}

qint64 BaseEditSheetControlFlowContentSubView::requiredHeightForWidth(qint64 width)
{
    // Measured from y 0, the bottom of the last line is also the height. The 1000 has no effect,
    // as the layout reads only the rect's position and width.
    return BaseEditSheetTitledContentSubView::requiredHeightForWidth(width)
        + layoutControlViewsInRect(QRect(0, 0, int(width), 1000), false);
}

QWidget *BaseEditSheetControlFlowContentSubView::firstRespondsView()
{
    for (QWidget *view : std::as_const(m_currentControlViews))
        if (isTextFieldAcceptingFirstResponder(view))
            return view;
    return nullptr;
}

QWidget *BaseEditSheetControlFlowContentSubView::lastResponderView()
{
    for (auto it = m_currentControlViews.crbegin(); it != m_currentControlViews.crend(); ++it)
        if (isTextFieldAcceptingFirstResponder(*it))
            return *it;
    return nullptr;
}

void BaseEditSheetControlFlowContentSubView::teardown()
{
    removeAllControls();
    BaseEditSheetTitledContentSubView::teardown();
}
