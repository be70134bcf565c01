/*
 * Paints a near-opaque light fill through a child widget that follows this view's size, and keeps
 * a mode and a state that map to material numbers. The fill is the same whichever values are set.
 */
#include "app/MainWindow/BlurredBackgroundView.h"

#include "platform/ClassRegistry.h"

#include <QPainter>
#include <QResizeEvent>

namespace {
// The stand-in of the translucent material: a light fill over whatever lies behind.
class BlurredBackgroundView_EffectView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgbF(0.97f, 0.97f, 0.975f, 0.92f));
    }
};
} // namespace

BlurredBackgroundView::BlurredBackgroundView(QWidget *parent)
    : QWidget(parent)
{
    m_backgroundView = new BlurredBackgroundView_EffectView(this);
    m_backgroundView->setGeometry(rect());
    // The effect view starts with material 0 and state 0; mode 1 then picks material 1.
    m_mode = 0;
    m_material = 0;
    // Takes effect because m_mode was just put to 0; with its default of 1, setMode would return
    // early and leave the material at 0.
    setMode(1);
    setState(0);
}

void BlurredBackgroundView::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    if (mode == 1)
        m_material = 1;
    else if (mode == 0)
        m_material = 3;
}

void BlurredBackgroundView::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (state == 0 || state == 1)
        m_effectState = state;
}

void BlurredBackgroundView::paintEvent(QPaintEvent *)
{
    // The effect child covers the whole view, so the plain white is drawn just when that child is
    // gone.
    if (m_backgroundView)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void BlurredBackgroundView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_backgroundView)
        m_backgroundView->setGeometry(rect());
}

KW_REGISTER_CLASS(BlurredBackgroundView, QWidget, QWidget *)
