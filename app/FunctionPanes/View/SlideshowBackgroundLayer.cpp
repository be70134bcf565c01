/*
 * Paints the backdrop of a slideshow, reading the view's background setting anew at each drawing.
 */
#include "app/FunctionPanes/View/SlideshowBackgroundLayer.h"

#include "app/FunctionPanes/View/SlideshowView.h"

#include <QLinearGradient>
#include <QPainter>

SlideshowBackgroundLayer::SlideshowBackgroundLayer(SlideshowView *slideshowView)
    : DrawingLayer(slideshowView)
    , m_slideshowView(slideshowView)
{
    setNeedsDisplay();
}

void SlideshowBackgroundLayer::drawInContext(QPainter *context)
{
    const QRectF bounds = this->bounds();
    const int background = m_slideshowView ? m_slideshowView->background() : 0;
    if (background == 1) {
        context->fillRect(bounds, Qt::black);
        return;
    }
    // Any value other than 1 or 2 gives grey, as does a view that is gone. The shade lies over it:
    // white drops to about 191 at the top and 127 at the bottom.
    context->fillRect(bounds, background == 2 ? QColor(Qt::white) : QColor(64, 64, 64));
    QLinearGradient shade(bounds.topLeft(), bounds.bottomLeft());
    shade.setColorAt(0, QColor(0, 0, 0, 64));
    shade.setColorAt(0.5, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 128));
    context->fillRect(bounds, shade);
}
