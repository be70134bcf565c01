#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

// One image drawn into a frame, scaled to the largest size of its proportions that fits and centred
// (see AdvancedTextLayer for what a layer is here).
class ImageLayer
{
public:
    void setImage(const QImage &image) { m_image = image; }
    QImage image() const { return m_image; }
    void setFrame(const QRectF &frame) { m_frame = frame; }
    QRectF frame() const { return m_frame; }
    void setOpacity(qreal opacity) { m_opacity = opacity; }
    qreal opacity() const { return m_opacity; }

    // Where the image lands inside the frame; empty without image.
    QRectF imageRect() const;
    void draw(QPainter *painter) const;

private:
    QImage m_image;
    QRectF m_frame;
    qreal m_opacity = 1;
};
