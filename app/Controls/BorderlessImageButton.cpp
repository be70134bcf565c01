/*
 * A button that shows just its image, centred, shrunk when it is too large for the widget and
 * dimmed while pressed.
 */
#include "app/Controls/BorderlessImageButton.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"

#include <QPainter>

BorderlessImageButton::BorderlessImageButton(const QImage &image, QWidget *parent)
    : QAbstractButton(parent)
    , m_image(image)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void BorderlessImageButton::setImage(const QImage &image)
{
    m_image = image;
    update();
}

QSize BorderlessImageButton::sizeHint() const
{
    // Each side is capped separately, so a 48 by 20 image hints 32 by 20; painting still keeps the
    // fitted rectangle inside whatever size the widget gets.
    return m_image.isNull() ? QSize(16, 16) : m_image.size().boundedTo(QSize(32, 32));
}

void BorderlessImageButton::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // This fit stands only if the image exceeds the widget in width or height.
    QRectF target = BRDrawing_GeometryHelper::fittedRectInBounds(QRectF(rect()), QSizeF(m_image.size()));
    // Scaled down only, never up.
    if (m_image.width() <= width() && m_image.height() <= height())
        target =
            BRDrawing_GeometryHelper::centerRect(QRectF(QPointF(), QSizeF(m_image.size())), QRectF(rect()));
    if (isDown())
        painter.setOpacity(0.6);
    painter.drawImage(target, m_image);
}
