/*
 * Holds at most one borrowed picture widget in a layout with a margin of four points. The dark
 * rounded frame is painted behind it, so it shows as a border around the picture, or as the whole
 * view while there is none.
 */
#include "app/FunctionPanes/Edit/RecordSheets/RecordPreviewView.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

RecordPreviewView::RecordPreviewView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recordPreviewView"));
    setMinimumSize(320, 240);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
}

void RecordPreviewView::setPreview(QWidget *preview)
{
    if (m_preview == preview)
        return;
    if (m_preview) {
        layout()->removeWidget(m_preview);
        m_preview->hide();
        // Unparented because a child widget would be deleted together with this view.
        m_preview->setParent(nullptr);
    }
    m_preview = preview;
    if (preview) {
        layout()->addWidget(preview);
        preview->show();
    }
}

void RecordPreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(frame, QColor(18, 18, 20));
    painter.setPen(QColor(0, 0, 0, 90));
    painter.drawPath(frame);
}
