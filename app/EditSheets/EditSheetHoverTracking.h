#pragma once

#include <QCursor>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Follows whether the pointer is over a widget, as the rows of the edit-sheet lists do: the enter and
// leave events, and a fresh look whenever the widget moves, resizes or shows, because a widget that
// moves under a resting pointer gets no enter event. Reports changes only.
class EditSheetHoverTracking : public QObject
{
public:
    EditSheetHoverTracking(QWidget *widget, std::function<void(bool inside)> changed)
        : QObject(widget)
        , m_widget(widget)
        , m_changed(std::move(changed))
    {
        widget->setAttribute(Qt::WA_Hover);
        widget->installEventFilter(this);
    }

    bool isInside() const { return m_inside; }

    // Looks at where the pointer is now.
    void updateTrackingAreas()
    {
        if (m_widget)
            setInside(m_widget->isVisible() && m_widget->underMouse());
    }

    // A popup or popover that held the pointer can close with the pointer elsewhere and the widget
    // never told it left: this asks where the pointer is and gives the missed leave.
    void confirmPointerInside()
    {
        if (m_inside && m_widget
            && !(m_widget->isVisible() && m_widget->rect().contains(m_widget->mapFromGlobal(QCursor::pos()))))
            setInside(false);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget) {
            switch (event->type()) {
            case QEvent::Enter:
                setInside(true);
                break;
            case QEvent::Leave:
            case QEvent::Hide:
                setInside(false);
                break;
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
                updateTrackingAreas();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void setInside(bool inside)
    {
        if (inside == m_inside)
            return;
        m_inside = inside;
        if (m_changed)
            m_changed(inside);
    }

    QPointer<QWidget> m_widget;
    std::function<void(bool)> m_changed;
    bool m_inside = false;
};
