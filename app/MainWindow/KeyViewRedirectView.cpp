#include "app/MainWindow/KeyViewRedirectView.h"

#include <QApplication>
#include <QPointer>

KeyViewRedirectView::KeyViewRedirectView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    // Only the application knows where the focus came from.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (now != this)
            return;
        QPointer<QWidget> previous = old;
        if (m_redirectAction)
            m_redirectAction(this);
        // The view refuses the focus: where the action put none, it goes back where it came from.
        if (hasFocus()) {
            if (previous && previous != this)
                previous->setFocus(Qt::OtherFocusReason);
            else
                clearFocus();
        }
    });
}

void KeyViewRedirectView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
}
