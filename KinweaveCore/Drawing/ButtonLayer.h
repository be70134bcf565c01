#pragma once

#include "KinweaveCore/Drawing/CALayerResponder.h"

#include <QImage>

#include <functional>

// A button in a layer tree: an image fitted into its bounds that runs its action when a press on it
// is released over it. It looks paler while disabled, full while the pointer is over it and darker
// while pressed; a disabled button takes no press. The view that shows the tree delivers the mouse
// (see CALayerResponder).
class ButtonLayer : public CALayerResponder
{
    Q_OBJECT
public:
    explicit ButtonLayer(QObject *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    // Runs on a click; none does nothing.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    bool hasAction() const { return bool(m_action); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isHighlighted() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }
    // Runs the action as a click does (a disabled button does nothing).
    void performClick();

    bool mouseDown(const QPointF &point) override;
    bool mouseUp(const QPointF &point, bool inside, bool mouseDraggedAfterDown) override;
    bool mouseDoubleClick(const QPointF &point, bool inside, bool mouseDraggedAfterDown) override;
    bool mouseEntered() override;
    bool mouseExited() override;

protected:
    void drawInContext(QPainter *context) override;
    // How strongly the look is drawn: pale when disabled, full when hovered, dimmed when pressed.
    qreal lookOpacity() const;
    // Draws image fitted into rect in the button's current look.
    void drawImageInLook(QPainter *context, const QImage &image, const QRectF &rect) const;

private:
    QImage m_image;
    std::function<void()> m_action;
    bool m_enabled = true;
    bool m_hovered = false;
    bool m_pressed = false;
};
