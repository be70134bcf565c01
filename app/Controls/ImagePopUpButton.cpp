#include "app/Controls/ImagePopUpButton.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"

#include "platform/NotificationCenter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ImagePopUpButton::ImagePopUpButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_menuFont(
          BRDrawing_FontsHelper::defaultPlattformFontOfSize(BRDrawing_FontsHelper::standardSystemFontSize))
{
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
}

ImagePopUpButton::ImagePopUpButton(const QRect &frame, const QImage &image, QWidget *parent)
    : ImagePopUpButton(parent)
{
    setGeometry(frame);
    setImage(image);
}

void ImagePopUpButton::setImage(const QImage &image)
{
    m_image = image;
    update();
}

QSize ImagePopUpButton::sizeHint() const
{
    return m_image.isNull() ? QSize(16, 16) : m_image.size().boundedTo(QSize(32, 32));
}

QPoint ImagePopUpButton::menuPositionInButton() const
{
    return QPoint(qRound(m_menuOffset.x()), qRound(m_menuOffset.y()) + (height() - 15));
}

QMenu *ImagePopUpButton::menuToShow()
{
    if (m_delegate) {
        if (QMenu *menu = m_delegate->menuForImagePopUpButton(this))
            return menu;
    }
    return m_menu;
}

bool ImagePopUpButton::execMenu(QMenu *menu, const QPointF &offset)
{
    // The menu may remove the button's row; the button stays until the menu is done.
    QPointer<ImagePopUpButton> guard(this);
    const QPoint position(qRound(offset.x()), qRound(offset.y()) + (height() - 15));
    menu->setFont(m_menuFont);
    m_openMenu = menu;
    menu->exec(mapToGlobal(position));
    if (!guard)
        return false;
    m_openMenu = nullptr;
    return true;
}

bool ImagePopUpButton::popUpMenu()
{
    QMenu *menu = menuToShow();
    if (!menu)
        return false;
    if (m_highlightsWhenDown) {
        m_highlighted = true;
        update();
    }
    if (!execMenu(menu, m_menuOffset))
        return true;
    m_highlighted = false;
    update();
    return true;
}

void ImagePopUpButton::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaled down to fit, never up.
    QSizeF size = m_image.size();
    if (size.width() > width() || size.height() > height())
        size = BRDrawing_GeometryHelper::proportionallyScaleSize(size, QSizeF(this->size()));
    const QRectF target(
        (width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    if (!isEnabled())
        painter.setOpacity(0.4);
    if (!m_highlighted) {
        painter.drawImage(target, m_image);
        return;
    }
    // Darkens only the image's own pixels, not the ground around them.
    QImage darkened = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter tint(&darkened);
    tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    tint.fillRect(darkened.rect(), QColor(0, 0, 0, 110));
    tint.end();
    painter.drawImage(target, darkened);
}

void ImagePopUpButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    event->accept();
    popUpMenu();
}

void ImagePopUpButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The menu is the button's only answer.
    event->accept();
}

void ImagePopUpButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        event->accept();
        popUpMenu();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ImagePopUpButton::keyReleaseEvent(QKeyEvent *event)
{
    // The inherited release of Space would click the button.
    if (event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

MyImagePopUpButton::MyImagePopUpButton(QWidget *parent)
    : ImagePopUpButton(parent)
{
    setHighlightsWhenDown(false);
}

MyImagePopUpButton::MyImagePopUpButton(const QRect &frame, const QImage &image, QWidget *parent)
    : ImagePopUpButton(frame, image, parent)
{
    setHighlightsWhenDown(false);
}

bool MyImagePopUpButton::popUpMenu()
{
    if (!menu())
        return false;
    QPointer<MyImagePopUpButton> guard(this);
    NotificationCenter::defaultCenter()->post(
        QString::fromLatin1(ControlKeys::MyImagePopUpButtonWillPopUpNotification),
        notificationObject(static_cast<QObject *>(this)));
    if (!guard || !menu())
        return false;
    execMenu(menu(), QPointF(12, 6));
    return true;
}
