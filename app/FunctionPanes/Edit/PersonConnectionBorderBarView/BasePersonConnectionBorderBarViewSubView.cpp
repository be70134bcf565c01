#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/BasePersonConnectionBorderBarViewSubView.h"

#include "app/EditSheets/EditSheetHoverTracking.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarView.h"

#include <QApplication>
#include <QDateTime>
#include <QMouseEvent>

BasePersonConnectionBorderBarViewSubView::BasePersonConnectionBorderBarViewSubView(
    PersonConnectionBorderBarView *bar)
    : m_borderBarView(bar)
    , m_creationTime(QDateTime::currentMSecsSinceEpoch())
{
    m_boundsTrackingArea = new EditSheetHoverTracking(this, [this](bool inside) {
        if (inside)
            mouseEntered();
        else
            mouseExited();
    });
}

BasePersonConnectionBorderBarViewSubView::~BasePersonConnectionBorderBarViewSubView() = default;

PersonConnectionBorderBarView *BasePersonConnectionBorderBarViewSubView::borderBarView() const
{
    return m_borderBarView;
}

void BasePersonConnectionBorderBarViewSubView::setBorderBarView(PersonConnectionBorderBarView *bar)
{
    m_borderBarView = bar;
}

void BasePersonConnectionBorderBarViewSubView::updateTrackingAreas()
{
    m_boundsTrackingArea->updateTrackingAreas();
}

void BasePersonConnectionBorderBarViewSubView::mouseEntered()
{
    m_mouseIsInside = true;
    update();
}

void BasePersonConnectionBorderBarViewSubView::mouseExited()
{
    m_mouseIsInside = false;
    update();
}

void BasePersonConnectionBorderBarViewSubView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    m_mouseIsDownInside = true;
    update();
}

void BasePersonConnectionBorderBarViewSubView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool left = event->button() == Qt::LeftButton;
    if (!left && event->button() != Qt::RightButton)
        return;
    if (QDateTime::currentMSecsSinceEpoch() - m_creationTime < clickGuardMs)
        return;
    QPointer<BasePersonConnectionBorderBarViewSubView> self(this);
    if (rect().contains(event->position().toPoint())) {
        if (left) {
            // A field being edited elsewhere commits first.
            if (QWidget *focus = QApplication::focusWidget(); focus && focus->window() == window())
                focus->clearFocus();
            if (m_target && m_action)
                m_action(this);
        } else if (m_rightMouseTarget && m_rightMouseAction) {
            m_rightMouseAction(this);
        }
    }
    if (!self)
        return;
    m_mouseIsDownInside = false;
    update();
}
