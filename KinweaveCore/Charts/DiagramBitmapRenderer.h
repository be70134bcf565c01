#pragma once

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSize>

class DiagramObjectsContainer;

// An image of a whole chart: every object drawn as on paper (no marks of editing) on white, at
// scalingFactorForImage pixels per chart unit (1 gives 72 dots per inch, as a chart unit is a
// printed point).
class DiagramBitmapRenderer
{
public:
    // Beyond this many pixels an image is not made (it would take gigabytes).
    static constexpr qint64 maximumPixels = 16384LL * 16384LL;

    explicit DiagramBitmapRenderer(DiagramObjectsContainer *container);

    DiagramObjectsContainer *objectsContainer() const { return m_container; }
    float scalingFactorForImage() const { return m_scalingFactorForImage; }
    void setScalingFactorForImage(float factor);
    // What the image shows, in chart coordinates: all the objects' drawings.
    QRectF chartRect() const;
    // The image's size in pixels; empty for an empty chart.
    QSize resultImageSize() const;
    // The image; a null image for an empty chart or one beyond maximumPixels (logged).
    QImage generateImage() const;

private:
    QPointer<DiagramObjectsContainer> m_container;
    float m_scalingFactorForImage = 1;
};
