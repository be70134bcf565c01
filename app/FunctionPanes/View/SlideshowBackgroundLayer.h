#pragma once

#include "KinweaveCore/Drawing/DrawingLayer.h"

#include <QPointer>

class SlideshowView;

// What a slideshow stands on: dark grey (0), plain black (1) or white (2); grey and white are
// shaded darker towards the top and, more, towards the bottom.
class SlideshowBackgroundLayer : public DrawingLayer
{
    Q_OBJECT
public:
    explicit SlideshowBackgroundLayer(SlideshowView *slideshowView);

protected:
    void drawInContext(QPainter *context) override;

private:
    QPointer<SlideshowView> m_slideshowView;
};
