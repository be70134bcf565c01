#include "KinweaveCore/Drawing/DrawingLayer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

DrawingLayer::DrawingLayer(QObject *parent)
    : QObject(parent)
{
}

DrawingLayer::~DrawingLayer()
{
    removeFromSuperlayer();
    for (DrawingLayer *sublayer : std::as_const(m_sublayers))
        sublayer->m_superlayer = nullptr;
}

void DrawingLayer::setFrame(const QRectF &frame)
{
    if (frame == m_frame)
        return;
    const bool resized = frame.size() != m_frame.size();
    m_frame = frame;
    // A new size changes what a drawing layer draws; a move only where it shows.
    if (resized && m_drawsContent)
        setNeedsDisplay();
    setNeedsRepaint();
}

void DrawingLayer::setPosition(const QPointF &position)
{
    QRectF frame = m_frame;
    frame.moveCenter(position);
    setFrame(frame);
}

void DrawingLayer::setSublayerTransform(const QTransform &transform)
{
    if (transform == m_sublayerTransform)
        return;
    m_sublayerTransform = transform;
    setNeedsRepaint();
}

void DrawingLayer::addSublayer(DrawingLayer *layer)
{
    if (!layer || layer == this || layer->m_superlayer == this)
        return;
    layer->removeFromSuperlayer();
    layer->m_superlayer = this;
    m_sublayers.append(layer);
    sublayerOrderDidChange();
}

void DrawingLayer::removeFromSuperlayer()
{
    DrawingLayer *superlayer = m_superlayer;
    if (!superlayer)
        return;
    m_superlayer = nullptr;
    // Looked for from the end: the layers added last (handles, say) are the ones that go first.
    if (const qsizetype index = superlayer->m_sublayers.lastIndexOf(this); index >= 0)
        superlayer->m_sublayers.removeAt(index);
    superlayer->sublayerOrderDidChange();
}

void DrawingLayer::sublayerOrderDidChange()
{
    m_zOrderIsValid = false;
    setNeedsRepaint();
}

const QList<DrawingLayer *> &DrawingLayer::zOrderedSublayers() const
{
    if (!m_zOrderIsValid) {
        m_zOrderedSublayers = m_sublayers;
        std::stable_sort(m_zOrderedSublayers.begin(), m_zOrderedSublayers.end(),
            [](const DrawingLayer *a, const DrawingLayer *b) { return a->m_zPosition < b->m_zPosition; });
        m_zOrderIsValid = true;
    }
    return m_zOrderedSublayers;
}

DrawingLayer *DrawingLayer::rootLayer()
{
    DrawingLayer *layer = this;
    while (layer->m_superlayer)
        layer = layer->m_superlayer;
    return layer;
}

void DrawingLayer::setZPosition(double zPosition)
{
    if (zPosition == m_zPosition)
        return;
    m_zPosition = zPosition;
    if (m_superlayer)
        m_superlayer->sublayerOrderDidChange();
}

void DrawingLayer::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    setNeedsRepaint();
}

void DrawingLayer::setOpacity(qreal opacity)
{
    opacity = std::clamp<qreal>(opacity, 0, 1);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    setNeedsRepaint();
}

void DrawingLayer::setBackgroundColor(const QColor &color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    setNeedsRepaint();
}

void DrawingLayer::setBorder(const QColor &color, qreal width)
{
    if (color == m_borderColor && width == m_borderWidth)
        return;
    m_borderColor = color;
    m_borderWidth = width;
    setNeedsRepaint();
}

void DrawingLayer::setCornerRadius(qreal radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    setNeedsRepaint();
}

void DrawingLayer::setMasksToBounds(bool masks)
{
    if (masks == m_masksToBounds)
        return;
    m_masksToBounds = masks;
    setNeedsRepaint();
}

void DrawingLayer::setContentsScale(qreal scale)
{
    if (!(scale > 0) || scale == m_contentsScale)
        return;
    m_contentsScale = scale;
    if (m_drawsContent)
        setNeedsDisplay();
}

void DrawingLayer::inheritContentScaleFromLayer(const DrawingLayer *layer)
{
    if (layer)
        setContentsScale(layer->contentsScale());
}

void DrawingLayer::setAndPropagateContentsScaleToSublayers(qreal scale)
{
    setContentsScale(scale);
    for (DrawingLayer *sublayer : std::as_const(m_sublayers))
        sublayer->setAndPropagateContentsScaleToSublayers(scale);
}

void DrawingLayer::setContents(const QImage &image)
{
    m_contents = image;
    m_drawsContent = false;
    m_needsDisplay = false;
    setNeedsRepaint();
}

void DrawingLayer::setNeedsDisplay()
{
    m_drawsContent = true;
    m_needsDisplay = true;
    m_contents = QImage();
    setNeedsRepaint();
}

void DrawingLayer::setCachesContents(bool caches)
{
    if (caches == m_cachesContents)
        return;
    m_cachesContents = caches;
    if (m_drawsContent)
        setNeedsDisplay();
}

void DrawingLayer::display()
{
    if (!m_drawsContent || !m_needsDisplay || !m_cachesContents)
        return;
    m_needsDisplay = false;
    const QSizeF size = m_frame.size() * m_contentsScale;
    const QSize pixels(int(std::ceil(size.width())), int(std::ceil(size.height())));
    if (pixels.isEmpty()) {
        m_contents = QImage();
        return;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(m_contentsScale);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        drawInContext(&painter);
    }
    ++m_displayCount;
    m_contents = image;
    setNeedsRepaint();
}

void DrawingLayer::discardContents()
{
    if (!m_drawsContent || m_contents.isNull())
        return;
    m_contents = QImage();
    m_needsDisplay = true;
}

void DrawingLayer::drawInContext(QPainter *) { }

void DrawingLayer::setNeedsRepaint()
{
    DrawingLayer *root = this;
    while (root->m_superlayer)
        root = root->m_superlayer;
    emit root->needsRepaint();
}

void DrawingLayer::paintOwnContents(QPainter *painter)
{
    const QRectF bounds = this->bounds();
    QPainterPath shape;
    if (m_cornerRadius > 0)
        shape.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    if (m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0) {
        if (m_cornerRadius > 0)
            painter->fillPath(shape, m_backgroundColor);
        else
            painter->fillRect(bounds, m_backgroundColor);
    }
    if (m_drawsContent && !m_cachesContents) {
        painter->save();
        drawInContext(painter);
        ++m_displayCount;
        painter->restore();
    } else {
        if (m_drawsContent && m_needsDisplay)
            display();
        if (!m_contents.isNull())
            painter->drawImage(bounds, m_contents);
    }
    if (m_borderWidth > 0 && m_borderColor.isValid()) {
        painter->save();
        painter->setPen(QPen(m_borderColor, m_borderWidth));
        painter->setBrush(Qt::NoBrush);
        // The border lies inside the bounds, as a layer's border does.
        const qreal inset = m_borderWidth / 2;
        const QRectF inner = bounds.adjusted(inset, inset, -inset, -inset);
        if (m_cornerRadius > 0)
            painter->drawRoundedRect(inner, m_cornerRadius, m_cornerRadius);
        else
            painter->drawRect(inner);
        painter->restore();
    }
}

void DrawingLayer::render(QPainter *painter, const QRectF &clip)
{
    if (m_hidden || m_opacity <= 0)
        return;
    // Without sublayers, or cut at its bounds, nothing of a layer shows outside its frame.
    if ((m_masksToBounds || m_sublayers.isEmpty()) && !clip.intersects(m_frame))
        return;
    painter->save();
    painter->translate(m_frame.topLeft());
    if (m_opacity < 1)
        painter->setOpacity(painter->opacity() * m_opacity);
    QRectF ownClip = clip.translated(-m_frame.topLeft());
    if (m_masksToBounds) {
        ownClip &= bounds();
        painter->setClipRect(bounds(), Qt::IntersectClip);
    }
    paintOwnContents(painter);
    if (!m_sublayers.isEmpty()) {
        painter->setTransform(m_sublayerTransform, true);
        bool invertible = false;
        const QTransform inverse = m_sublayerTransform.inverted(&invertible);
        const QRectF sublayerClip = invertible ? inverse.mapRect(ownClip) : ownClip;
        for (DrawingLayer *sublayer : zOrderedSublayers())
            sublayer->render(painter, sublayerClip);
    }
    painter->restore();
}

bool DrawingLayer::containsPoint(const QPointF &point) const
{
    return bounds().contains(point);
}

DrawingLayer *DrawingLayer::hitTest(const QPointF &point)
{
    if (m_hidden)
        return nullptr;
    const QPointF own = point - m_frame.topLeft();
    if (m_masksToBounds && !bounds().contains(own))
        return nullptr;
    if (!m_sublayers.isEmpty()) {
        bool invertible = false;
        const QTransform inverse = m_sublayerTransform.inverted(&invertible);
        if (invertible) {
            const QPointF inSublayerSpace = inverse.map(own);
            const QList<DrawingLayer *> &ordered = zOrderedSublayers();
            for (auto it = ordered.crbegin(); it != ordered.crend(); ++it) {
                if (DrawingLayer *hit = (*it)->hitTest(inSublayerSpace))
                    return hit;
            }
        }
    }
    return containsPoint(own) ? this : nullptr;
}

QTransform DrawingLayer::transformToRoot() const
{
    // Own space to the superlayer's own space: the frame's offset, then the superlayer's sublayer
    // transform; and so on up the tree, ending in the root's superlayer space.
    QTransform transform = QTransform::fromTranslate(m_frame.x(), m_frame.y());
    for (const DrawingLayer *layer = m_superlayer; layer; layer = layer->m_superlayer) {
        transform *= layer->m_sublayerTransform;
        transform *= QTransform::fromTranslate(layer->m_frame.x(), layer->m_frame.y());
    }
    return transform;
}

QTransform DrawingLayer::transformToLayer(const DrawingLayer *other) const
{
    QTransform transform = transformToRoot();
    if (other)
        transform *= other->transformToRoot().inverted();
    return transform;
}

QPointF DrawingLayer::convertPoint(const QPointF &point, const DrawingLayer *toLayer) const
{
    return transformToLayer(toLayer).map(point);
}

QRectF DrawingLayer::convertRect(const QRectF &rect, const DrawingLayer *toLayer) const
{
    return transformToLayer(toLayer).mapRect(rect);
}
