#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

// One image drawn into a frame, scaled to the largest size of its proportions that fits and centred
// (see AdvancedTextLayer for what a layer is here), optionally with its mirror image hanging from its
// lower edge.
class ImageLayer
{
public:
    void setImage(const QImage &image) { m_image = image; }
    QImage image() const { return m_image; }
    void setFrame(const QRectF &frame) { m_frame = frame; }
    QRectF frame() const { return m_frame; }
    void setOpacity(qreal opacity) { m_opacity = opacity; }
    qreal opacity() const { return m_opacity; }
    // The mirror image is drawn under the image, outside the frame when the image fills it.
    void setReflectionEnabled(bool enabled) { m_reflectionEnabled = enabled; }
    bool isReflectionEnabled() const { return m_reflectionEnabled; }

    // Where the image lands inside the frame; empty without image.
    QRectF imageRect() const;
    void draw(QPainter *painter) const;

    // The mirror image of image drawn into imageRect (the image upside down, as in a pale floor under
    // it): a quarter of the picture over white, with the picture's alpha.
    static void drawReflection(QPainter *painter, const QImage &image, const QRectF &imageRect);
    // Where drawReflection draws for an image drawn into imageRect.
    static QRectF reflectionRect(const QRectF &imageRect)
    {
        return imageRect.translated(0, imageRect.height());
    }

private:
    QImage m_image;
    QRectF m_frame;
    qreal m_opacity = 1;
    bool m_reflectionEnabled = false;
};
