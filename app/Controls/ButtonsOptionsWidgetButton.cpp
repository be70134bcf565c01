/*
 * Paints one choice of a list by hand in the palette's colours and passes its click on to a stored
 * action. The enter and leave events keep the hover state, while the pressed state comes from the
 * base class; both only change the fill.
 */
#include "app/Controls/ButtonsOptionsWidgetButton.h"

#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QPainter>
#include <QStyleOptionButton>

ButtonsOptionsWidgetButton::ButtonsOptionsWidgetButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A null m_target alone could mean a target that was deleted or one that was never given.
        // m_hadTarget tells them apart: the action is dropped in the first case and runs in the
        // second.
        if (m_action && (!m_hadTarget || m_target))
            m_action(this);
    });
}

void ButtonsOptionsWidgetButton::setTargetAndAction(QObject *target, Action action)
{
    m_target = target;
    m_hadTarget = target != nullptr;
    m_action = std::move(action);
}

QSize ButtonsOptionsWidgetButton::sizeHint() const
{
    // Hints at the present width, because the list that holds the button decides it.
    return QSize(width(), 30);
}

void ButtonsOptionsWidgetButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ButtonsOptionsWidgetButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ButtonsOptionsWidgetButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a unit, so that the border, 1 wide, lies wholly inside the widget instead
    // of being cut at its edges.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPalette &colors = palette();
    QColor fill = colors.color(QPalette::Button);
    // Pressed wins over hovered, and a disabled button shows no hover.
    if (isDown())
        fill = fill.darker(115);
    else if (m_hovered && isEnabled())
        fill = fill.lighter(104);
    painter.setPen(QPen(colors.color(QPalette::Mid), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds, 3, 3);

    // The icon stands left of the title, scaled down to fit the button's height when larger.
    qreal x = 6;
    if (!icon().isNull()) {
        // At a height of 30 the limit is 22 by 22. An icon of 16 by 16 is drawn at x 6, y 7, and
        // the title then starts at 28; without an icon it starts at 6.
        const QSize size = iconSize().boundedTo(QSize(height() - 8, height() - 8));
        const QRect iconRect(int(x), (height() - size.height()) / 2, size.width(), size.height());
        icon().paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        x += size.width() + 6;
    }
    const QColor textColor =
        colors.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    const QSizeF textSize = BRDrawing_StringDrawingHelper::sizeOfString(text(), font());
    const QRectF textRect(x, (height() - textSize.height()) / 2, width() - x - 6, textSize.height());
    BRDrawing_StringDrawingHelper::drawString(&painter, text(), textRect, font(), textColor,
        BRDrawing_StringDrawingHelper::AlignmentLeft,
        BRDrawing_StringDrawingHelper::LineBreakByTruncatingTail);
}
