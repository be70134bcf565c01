/*
 * Draws an image as a button that acts on the press instead of the click. mousePressEvent() shows
 * it darkened, takes a menu from menuToShow() and runs it in place, and the button comes up again
 * once the menu closes. The release event is swallowed, so the mouse produces no clicked() signal
 * here.
 */
#include "app/Controls/ImagePopUpButton.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

ImagePopUpButton::ImagePopUpButton(const QImage &image, QWidget *parent)
    : QAbstractButton(parent)
    , m_image(image)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void ImagePopUpButton::setImage(const QImage &image)
{
    m_image = image;
    update();
}

QSize ImagePopUpButton::sizeHint() const
{
    const QSizeF size = BRDrawing_ImagesHelper::sizeOfPlattformImage(m_image);
    return size.isEmpty() ? QSize(16, 16) : size.toSize();
}

QMenu *ImagePopUpButton::menuToShow()
{
    if (m_delegate)
        if (QMenu *menu = m_delegate->menuForImagePopUpButton(this))
            return menu;
    // m_menu is held weakly, so a menu deleted by its owner reads as null and a press then opens
    // nothing.
    return m_menu;
}

void ImagePopUpButton::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = BRDrawing_GeometryHelper::fittedRectInBounds(
        QRectF(rect()), BRDrawing_ImagesHelper::sizeOfPlattformImage(m_image).boundedTo(QSizeF(size())));
    painter.drawImage(target, m_image);
    if (isDown()) {
        // Highlighted: the image's own shape darkened.
        painter.setOpacity(0.35);
        painter.drawImage(target, BRDrawing_ImagesHelper::createColorFilledImage(m_image, Qt::black));
    }
}

void ImagePopUpButton::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // exec() runs its own event loop, in which a menu action may delete this button; no member may
    // be touched afterwards unless self is still set.
    QPointer<ImagePopUpButton> self(this);
    setDown(true);
    // repaint() draws the pressed look before exec() takes over.
    repaint();
    if (QMenu *menu = menuToShow()) {
        menu->setFont(
            BRDrawing_FontsHelper::defaultPlattformFontOfSize(BRDrawing_FontsHelper::standardSystemFontSize));
        menu->exec(mapToGlobal(menuPosition()));
    }
    if (!self)
        return;
    setDown(false);
    repaint();
}

void ImagePopUpButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The menu answered the press.
    event->accept();
}
