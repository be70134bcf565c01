#pragma once

#include "app/FunctionPanes/View/SlideshowBaseLayer.h"

#include <QImage>
#include <QPointer>

class BaseObject;
class SlideshowView;

// One picture of a slideshow on its white mount with a soft shadow, tilted by the small angle it was
// given. The picture itself comes decoded at screen size (see SlideshowView); until it is there,
// the layer draws nothing.
class SlideshowPictureLayer : public SlideshowBaseLayer
{
    Q_OBJECT
public:
    SlideshowPictureLayer(BaseObject *object, SlideshowView *slideshowView, qreal tilt);

    BaseObject *object() const { return m_object; }
    // The tilt about the layer's centre, in radians (clockwise on screen).
    qreal tilt() const { return m_tilt; }
    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    bool hasPicture() const { return m_hasPicture; }

    // The space the picture stands in (in the superlayer's space); the layer reaches past it, so
    // that the tilted corners still lie inside what it draws.
    void setSpace(const QRectF &space);
    // Where the mount and the picture lie in the layer, untilted.
    QRectF mountRect() const;
    QRectF pictureRect() const;

protected:
    void drawInContext(QPainter *context) override;

private:
    BaseObject *m_object;
    QPointer<SlideshowView> m_slideshowView;
    qreal m_tilt;
    qreal m_margin = 0;
    QImage m_picture;
    bool m_hasPicture = false;
};
