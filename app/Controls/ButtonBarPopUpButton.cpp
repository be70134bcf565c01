/*
 * Opens a menu on a left press in place of the click's action. The press draws the button down,
 * asks for the menu, runs it and draws the button up again once the menu has closed. The
 * constructor may widen the mask for a triangle before the base class makes its images from it.
 */
#include "app/Controls/ButtonBarPopUpButton.h"

#include "app/Controls/ButtonBarPopUpButtonDelegateProtocol.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

ButtonBarPopUpButton::ButtonBarPopUpButton(const QImage &maskImage, const QString &label,
    const QString &toolTip, QObject *target, Action action, bool hasSmallDropDownTriangle, QWidget *parent)
    : ButtonBarButton(hasSmallDropDownTriangle ? maskImageWithDropDownTriangle(maskImage) : maskImage, label,
        toolTip, target, std::move(action), parent)
{
}

QImage ButtonBarPopUpButton::maskImageWithDropDownTriangle(const QImage &mask)
{
    if (mask.isNull())
        return mask;
    const QSizeF size = BRDrawing_ImagesHelper::sizeOfPlattformImage(mask);
    const qreal ratio = std::max<qreal>(1, mask.devicePixelRatio());
    // The triangle gets 16 more units at the right: a 24 by 24 mask becomes 40 by 24, with corners
    // at (38, 12) and (26, 12) and the tip at (32, 22).
    const QSizeF result(size.width() + 16, size.height());
    QImage image((result * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QRectF(QPointF(0, 0), size), mask);
    // 12 wide and 10 high, its top edge 12 above the image's bottom, tip down.
    const qreal w = result.width();
    const qreal h = result.height();
    const QPolygonF triangle({QPointF(w - 2, h - 12), QPointF(w - 14, h - 12), QPointF(w - 8, h - 2)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(triangle);
    return image;
}

QMenu *ButtonBarPopUpButton::menuToShow()
{
    if (m_delegate) {
        if (QMenu *menu = m_delegate->menuForButtonBarPopUpButton(this))
            return menu;
    }
    return m_menu;
}

void ButtonBarPopUpButton::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // The menu runs its own event loop, in which a chosen entry may delete this button. The
    // guarded pointer then turns null, and no member may be touched after that.
    QPointer<ButtonBarPopUpButton> self(this);
    setDown(true);
    // An update would wait for the event loop; this paints the pressed look before the menu
    // blocks.
    repaint();
    if (QMenu *menu = menuToShow()) {
        if (m_hasMenuFont)
            menu->setFont(m_menuFont);
        menu->exec(mapToGlobal(menuPosition()));
    }
    if (!self)
        return;
    setDown(false);
    repaint();
}

void ButtonBarPopUpButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The menu was the answer to the press; the button's own action is not sent.
    event->accept();
}
