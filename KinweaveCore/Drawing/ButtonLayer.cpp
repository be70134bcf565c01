/*
 * Implements a push button that shows an image and runs an action when clicked. A press on the
 * enabled button sets m_pressed, and the release clears it and clicks only if the press was still
 * held and the pointer is inside. Hover, press and enabled state together decide how the image is
 * drawn, so each change of them asks for a redraw.
 */
#include "KinweaveCore/Drawing/ButtonLayer.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QPainter>

ButtonLayer::ButtonLayer(QObject *parent)
    : CALayerResponder(parent)
{
    setNeedsDisplay();
}

void ButtonLayer::setImage(const QImage &image)
{
    m_image = image;
    setNeedsDisplay();
}

void ButtonLayer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Drops a press in progress, so the release that follows does not click, even if the button is
    // enabled again before it.
    if (!enabled)
        m_pressed = false;
    setNeedsDisplay();
}

void ButtonLayer::performClick()
{
    if (m_enabled && m_action)
        m_action();
}

bool ButtonLayer::mouseDown(const QPointF &)
{
    // A disabled button swallows the press, so it reaches nothing beneath.
    if (m_enabled) {
        m_pressed = true;
        setNeedsDisplay();
    }
    return true;
}

bool ButtonLayer::mouseUp(const QPointF &, bool inside, bool)
{
    // The press is cleared before the action runs, so the action finds the button already
    // released.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    setNeedsDisplay();
    if (wasPressed && inside)
        performClick();
    return true;
}

// Clicks only if m_pressed is set when it arrives, as for a plain release.
bool ButtonLayer::mouseDoubleClick(const QPointF &point, bool inside, bool mouseDraggedAfterDown)
{
    // The second click of a double click is a click of its own.
    return mouseUp(point, inside, mouseDraggedAfterDown);
}

bool ButtonLayer::mouseEntered()
{
    m_hovered = true;
    setNeedsDisplay();
    return true;
}

bool ButtonLayer::mouseExited()
{
    m_hovered = false;
    setNeedsDisplay();
    return true;
}

qreal ButtonLayer::lookOpacity() const
{
    // Disabled wins over hover, which is still tracked meanwhile.
    if (!m_enabled)
        return 0.3;
    return m_hovered || m_pressed ? 1.0 : 0.8;
}

void ButtonLayer::drawImageInLook(QPainter *context, const QImage &image, const QRectF &rect) const
{
    if (image.isNull() || rect.isEmpty())
        return;
    const QRectF target = BRDrawing_GeometryHelper::fittedRectInBounds(
        rect, BRDrawing_ImagesHelper::sizeOfPlattformImage(image));
    context->save();
    context->setOpacity(lookOpacity());
    context->drawImage(target, image);
    if (m_pressed) {
        // Darkened where the image is, as a pressed button is.
        context->setCompositionMode(QPainter::CompositionMode_SourceAtop);
        context->fillRect(target, QColor(0, 0, 0, 90));
    }
    context->restore();
}

void ButtonLayer::drawInContext(QPainter *context)
{
    drawImageInLook(context, m_image, bounds());
}
