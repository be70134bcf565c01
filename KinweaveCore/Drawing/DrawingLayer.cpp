/*
 * Keeps a tree of rectangles, paints it, finds the layer under a point and animates layer
 * properties. Setters ignore a value that is already set; a real change travels up the
 * superlayers, and the root emits needsRepaint for the host. The host then calls render, which
 * descends from back to front and has layers with stale contents draw themselves into an image on
 * the way. hitTest descends through the same transforms, inverted, from front to back. Animations
 * call the ordinary setters on each step, so they cause repaints in the same way.
 */
#include "KinweaveCore/Drawing/DrawingLayer.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
QVariant interpolateLayerTransform(const LayerTransform &from, const LayerTransform &to, qreal progress)
{
    return QVariant::fromValue(LayerTransform::interpolated(from, to, progress));
}

// Each matrix entry moves in a straight line: a shift m31 going from 0 to 100 stands at 25 when
// progress is 0.25. Between two rotations this would distort the shape on the way, so it suits
// shifts and scales.
QVariant interpolateTransform(const QTransform &from, const QTransform &to, qreal progress)
{
    const auto blend = [progress](qreal a, qreal b) {
        return a + (b - a) * progress;
    };
    return QVariant::fromValue(
        QTransform(blend(from.m11(), to.m11()), blend(from.m12(), to.m12()), blend(from.m13(), to.m13()),
            blend(from.m21(), to.m21()), blend(from.m22(), to.m22()), blend(from.m23(), to.m23()),
            blend(from.m31(), to.m31()), blend(from.m32(), to.m32()), blend(from.m33(), to.m33())));
}

void registerInterpolators()
{
    // The initialiser of a function's static runs once, so repeated calls cost next to nothing.
    // QVariantAnimation has no built-in way to blend these two types and needs the functions
    // before such an animation starts.
    static const bool registered = [] {
        qRegisterAnimationInterpolator<LayerTransform>(interpolateLayerTransform);
        qRegisterAnimationInterpolator<QTransform>(interpolateTransform);
        return true;
    }();
    Q_UNUSED(registered);
}

// Moves the centre to the origin, applies the transform and moves back; QTransform products apply
// the left factor first. With size 100 by 40 and a scale of 2, the corner (0, 0) goes to (-50,
// -20), then (-100, -40), then (-50, -20), so the layer grows evenly on all sides.
QTransform aboutCentre(const QTransform &transform, const QSizeF &size)
{
    const QPointF centre(size.width() / 2, size.height() / 2);
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * transform
        * QTransform::fromTranslate(centre.x(), centre.y());
}
} // namespace

DrawingLayer::DrawingLayer(QObject *parent)
    : QObject(parent)
{
}

DrawingLayer::~DrawingLayer()
{
    // The animations are children and go with the layer; their completions are not called.
    m_animations.clear();
    removeFromSuperlayer();
    // Sublayers are not owned and may outlive this layer, so their pointers back to it must not
    // stay behind.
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

void DrawingLayer::setBounds(const QRectF &bounds)
{
    // Only the size is taken over. A frame at (10, 10) sized 100 by 50 has its centre at (60, 35);
    // given 40 by 20 it becomes a frame at (40, 25) with the same centre.
    QRectF frame(QPointF(), bounds.size());
    frame.moveCenter(m_frame.center());
    setFrame(frame);
}

void DrawingLayer::setTransform(const LayerTransform &transform)
{
    if (transform == m_transform)
        return;
    m_transform = transform;
    setNeedsRepaint();
}

void DrawingLayer::setSublayersShareOneEye(bool share)
{
    if (share == m_sublayersShareOneEye)
        return;
    m_sublayersShareOneEye = share;
    setNeedsRepaint();
}

QTransform DrawingLayer::frameTransform() const
{
    const QTransform offset = QTransform::fromTranslate(m_frame.x(), m_frame.y());
    if (m_transform.isIdentity())
        return offset;
    QPointF eye;
    // The eye matters only for a turn about the vertical axis. In the other cases it stays at (0,
    // 0), which is this layer's own centre.
    if (m_superlayer && m_superlayer->m_sublayersShareOneEye && m_transform.rotationY != 0) {
        // The superlayer's centre in its sublayer space, relative to this layer's centre.
        bool invertible = false;
        const QTransform inverse = m_superlayer->m_sublayerTransform.inverted(&invertible);
        if (invertible)
            eye = inverse.map(m_superlayer->bounds().center()) - m_frame.center();
    }
    // The turn happens in the layer's own space first and the frame's offset comes last; the other
    // way round, the layer would swing about a point away from its centre.
    return aboutCentre(m_transform.toTransform(eye), m_frame.size()) * offset;
}

QRectF DrawingLayer::visibleFrame() const
{
    return m_transform.isIdentity() ? m_frame : frameTransform().mapRect(bounds());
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
    // A layer that is already a sublayer here keeps its place in the order; to bring it to the end
    // of its z position it has to be removed first.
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
    // Cleared before the superlayer is told, so the repaint request below has to start from the
    // superlayer: this layer is now a root of its own and its signal would not reach the old
    // tree's host.
    m_superlayer = nullptr;
    // Looked for from the end: the layers added last (handles, say) are the ones that go first.
    if (const qsizetype index = superlayer->m_sublayers.lastIndexOf(this); index >= 0)
        superlayer->m_sublayers.removeAt(index);
    superlayer->sublayerOrderDidChange();
}

void DrawingLayer::sublayerOrderDidChange()
{
    // Sorting waits until the order is next asked for, so adding many layers in a row costs one
    // sort.
    m_zOrderIsValid = false;
    setNeedsRepaint();
}

// The reference is to the cached list itself, which is filled anew on the first call after a
// change of the order. A loop over it must therefore not add, remove or reorder sublayers and ask
// for the order again.
const QList<DrawingLayer *> &DrawingLayer::zOrderedSublayers() const
{
    if (!m_zOrderIsValid) {
        m_zOrderedSublayers = m_sublayers;
        // The stable sort keeps sublayers of equal z position in the order they were added, so the
        // later one is painted on top.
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
    // The order is cached in the superlayer, so that is where it must be invalidated. A root has
    // no siblings, and its z position changes nothing on screen.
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
    // Clamped before the comparison, so that 1.5 on a layer already at 1 counts as no change.
    opacity = std::clamp<qreal>(opacity, 0, 1);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    setNeedsRepaint();
}

void DrawingLayer::setBrightness(qreal brightness)
{
    // The contents are not drawn again for a new brightness; shownContents notices the difference
    // and adjusts the kept image.
    brightness = std::clamp<qreal>(brightness, -1, 1);
    if (brightness == m_brightness)
        return;
    m_brightness = brightness;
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
    // Written as a negation so that NaN is turned away together with zero and negative scales.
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
    // Switches the layer from drawing to showing a given image: a pending display is cancelled,
    // and drawInContext is not called again until setNeedsDisplay.
    m_contents = image;
    m_drawsContent = false;
    m_needsDisplay = false;
    setNeedsRepaint();
}

// Also what turns a layer into one that draws; until the first call drawInContext is never
// reached. Several calls before a paint lead to a single drawing, because only the flag is set
// here.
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
    // The image from the former mode is dropped, so that turning the cache back on cannot bring up
    // an old drawing.
    if (m_drawsContent)
        setNeedsDisplay();
}

void DrawingLayer::display()
{
    // A layer that does not cache keeps its stale flag; paintOwnContents draws it straight to the
    // painter instead.
    if (!m_drawsContent || !m_needsDisplay || !m_cachesContents)
        return;
    m_needsDisplay = false;
    const QSizeF size = m_frame.size() * m_contentsScale;
    // Rounded up so that a fraction of a pixel at the edge gets a place: a width of 10.3 at scale
    // 2 is 20.6 and gives 21 pixels.
    const QSize pixels(int(std::ceil(size.width())), int(std::ceil(size.height())));
    if (pixels.isEmpty()) {
        m_contents = QImage();
        return;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Lets drawInContext work in layer units while the image holds the device's pixels.
    image.setDevicePixelRatio(m_contentsScale);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is shared with m_contents below.
        QPainter painter(&image);
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        drawInContext(&painter);
    }
    ++m_displayCount;
    m_contents = image;
    setNeedsRepaint();
}

// Frees memory without asking for a repaint, since the look has not changed. An image given
// through setContents stays, as the layer could not draw it again; its brightness-adjusted copy
// goes, because that can be rebuilt.
void DrawingLayer::discardContents()
{
    m_adjustedContents = QImage();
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

// Paints background, contents and border in that order, so the border lies over the contents. The
// corner radius rounds the background and the border; the contents fill the whole rectangle.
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
        // Saved and restored so that a pen, clip or transform set in drawInContext does not leak
        // into the border and the sublayers.
        painter->save();
        drawInContext(painter);
        ++m_displayCount;
        painter->restore();
    } else {
        if (m_drawsContent && m_needsDisplay)
            display();
        if (const QImage &contents = shownContents(); !contents.isNull())
            painter->drawImage(bounds, contents);
    }
    if (m_borderWidth > 0 && m_borderColor.isValid()) {
        painter->save();
        painter->setPen(QPen(m_borderColor, m_borderWidth));
        painter->setBrush(Qt::NoBrush);
        // The border lies inside the bounds, as a layer's border does.
        const qreal inset = m_borderWidth / 2;
        // A pen is centred on its line. A border 4 wide is drawn on a rectangle moved in by 2, so
        // it covers the outermost 4 units of the bounds and nothing beyond them.
        const QRectF inner = bounds.adjusted(inset, inset, -inset, -inset);
        if (m_cornerRadius > 0)
            painter->drawRoundedRect(inner, m_cornerRadius, m_cornerRadius);
        else
            painter->drawRect(inner);
        painter->restore();
    }
}

// Returns one of two members by reference, so the result is good only until the contents or the
// brightness change. The cache key tells whether the contents are still the image that was
// adjusted.
const QImage &DrawingLayer::shownContents()
{
    if (m_brightness == 0 || m_contents.isNull())
        return m_contents;
    // The adjusted image is kept while neither the contents nor the brightness change, so that a
    // still layer costs one image drawing.
    if (m_adjustedContents.isNull() || m_adjustedContentsKey != m_contents.cacheKey()
        || m_adjustedBrightness != m_brightness) {
        m_adjustedContents = BRDrawing_ImagesHelper::createBrightnessAdjustedImage(m_contents, m_brightness);
        m_adjustedContents.setDevicePixelRatio(m_contents.devicePixelRatio());
        m_adjustedContentsKey = m_contents.cacheKey();
        m_adjustedBrightness = m_brightness;
    }
    return m_adjustedContents;
}

// The clip is carried down in each layer's own space. With a frame at (100, 50), a clip at (120,
// 60) becomes one at (20, 10) here, and then goes through the inverse of the sublayer transform. A
// layer that does not mask and has sublayers is not skipped by its frame, because they may show
// outside it.
void DrawingLayer::render(QPainter *painter, const QRectF &clip)
{
    if (m_hidden || m_opacity <= 0)
        return;
    // Without sublayers, or cut at its bounds, nothing of a layer shows outside its frame.
    if ((m_masksToBounds || m_sublayers.isEmpty()) && !clip.intersects(visibleFrame()))
        return;
    painter->save();
    QRectF ownClip;
    if (m_transform.isIdentity()) {
        painter->translate(m_frame.topLeft());
        ownClip = clip.translated(-m_frame.topLeft());
    } else {
        const QTransform transform = frameTransform();
        painter->setTransform(transform, true);
        // A turn in perspective has no sensible inverse for far points: the whole layer is painted.
        ownClip = transform.isAffine() ? transform.inverted().mapRect(clip) : bounds();
    }
    // Multiplied with what the superlayers left in the painter: 0.5 inside 0.5 gives 0.25. It
    // applies to each thing painted and not to the layer as a whole, so a background shows through
    // a sublayer over it.
    if (m_opacity < 1)
        painter->setOpacity(painter->opacity() * m_opacity);
    if (m_masksToBounds) {
        ownClip &= bounds();
        // Intersected, so that the clips of masking superlayers stay in force.
        painter->setClipRect(bounds(), Qt::IntersectClip);
    }
    paintOwnContents(painter);
    if (!m_sublayers.isEmpty()) {
        // Applied after the layer's own contents, so scrolling moves the sublayers but not the
        // background or the border, which is already painted.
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

// Sublayers are asked before the layer itself, since they lie over it, and they can be hit outside
// its bounds unless it masks. Opacity plays no part: a fully transparent layer is still hit, while
// a hidden one is passed over with its whole subtree.
DrawingLayer *DrawingLayer::hitTest(const QPointF &point)
{
    if (m_hidden)
        return nullptr;
    bool frameInvertible = true;
    const QPointF own = m_transform.isIdentity() ? point - m_frame.topLeft()
                                                 : frameTransform().inverted(&frameInvertible).map(point);
    // A layer squeezed to a line, by a scale of 0 for instance, has no inverse and covers no area
    // to hit.
    if (!frameInvertible)
        return nullptr;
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
    // Asked through the virtual containsPoint, so a subclass can narrow the area that counts as
    // the layer.
    return containsPoint(own) ? this : nullptr;
}

QTransform DrawingLayer::transformToRoot() const
{
    // Own space to the superlayer's own space: the frame's offset, then the superlayer's sublayer
    // transform; and so on up the tree, ending in the root's superlayer space.
    QTransform transform = frameTransform();
    for (const DrawingLayer *layer = m_superlayer; layer; layer = layer->m_superlayer) {
        transform *= layer->m_sublayerTransform;
        transform *= layer->frameTransform();
    }
    return transform;
}

// Goes up to the root's superlayer space and down again into the other layer. With plain frames, a
// layer at (10, 5) in a root at (100, 100) maps its origin to (110, 105), and from there to (10,
// 5) in the root's own space.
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
    // For a turned layer the result is the upright rectangle around the mapped corners, larger
    // than the shape itself.
    return transformToLayer(toLayer).mapRect(rect);
}

// The type put into the variant is also the type the animation blends in, so it must match what
// setValueOfAnimatedProperty reads back.
QVariant DrawingLayer::valueOfAnimatedProperty(AnimatedProperty property) const
{
    switch (property) {
    case AnimatedProperty::Position:
        return position();
    case AnimatedProperty::Bounds:
        return bounds();
    case AnimatedProperty::Opacity:
        return m_opacity;
    case AnimatedProperty::Transform:
        return QVariant::fromValue(m_transform);
    case AnimatedProperty::Brightness:
        return m_brightness;
    case AnimatedProperty::SublayerTransform:
        return QVariant::fromValue(m_sublayerTransform);
    }
    return QVariant();
}

void DrawingLayer::setValueOfAnimatedProperty(AnimatedProperty property, const QVariant &value)
{
    switch (property) {
    case AnimatedProperty::Position:
        setPosition(value.toPointF());
        break;
    case AnimatedProperty::Bounds:
        setBounds(value.toRectF());
        break;
    case AnimatedProperty::Opacity:
        setOpacity(value.toReal());
        break;
    case AnimatedProperty::Transform:
        setTransform(value.value<LayerTransform>());
        break;
    case AnimatedProperty::Brightness:
        setBrightness(value.toReal());
        break;
    case AnimatedProperty::SublayerTransform:
        setSublayerTransform(value.value<QTransform>());
        break;
    }
}

void DrawingLayer::animate(AnimatedProperty property, const QVariant &to, const AnimationOptions &options,
    AnimationCompletion completion)
{
    // The present value is read before the running animation is removed, so a replacement sets out
    // from where the layer shows now.
    animate(property, valueOfAnimatedProperty(property), to, options, std::move(completion));
}

void DrawingLayer::animate(AnimatedProperty property, const QVariant &from, const QVariant &to,
    const AnimationOptions &options, AnimationCompletion completion)
{
    const bool wasAnimating = isAnimating(property);
    // A completion may start another animation of the property: that one gives way as well.
    while (isAnimating(property))
        removeAnimation(property);
    // Nothing to move: done at once, and no animation is made (a row of many layers of which a few
    // move stays cheap).
    if (!wasAnimating && from == to && valueOfAnimatedProperty(property) == to) {
        if (completion)
            completion(true);
        return;
    }
    // The value is set before the completion runs, so the completion already sees the final state.
    if (!options.animated || options.durationMs <= 0) {
        setValueOfAnimatedProperty(property, to);
        if (completion)
            completion(true);
        return;
    }
    registerInterpolators();
    // Both ends of one type, or the animation cannot blend them (an opacity given as 0, say).
    QVariant end = to;
    if (end.metaType() != from.metaType())
        end.convert(from.metaType());
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(end);
    animation->setDuration(options.durationMs);
    animation->setEasingCurve(options.easing);
    connect(animation, &QVariantAnimation::valueChanged, this,
        [this, property](const QVariant &value) { setValueOfAnimatedProperty(property, value); });
    connect(animation, &QVariantAnimation::finished, this, [this, property, animation] {
        const auto running = m_animations.find(property);
        // Guards against an animation that has since been replaced: its end must not remove the
        // new entry or call the new completion.
        if (running == m_animations.end() || running->animation != animation)
            return;
        AnimationCompletion done = std::move(running->completion);
        // The entry goes before the completion is called, so that the completion can start the
        // property's next animation without finding this one still running.
        m_animations.erase(running);
        // Deletion waits for the event loop, because the animation is still sending this signal
        // and its end value is read below.
        animation->deleteLater();
        // The last frame may fall short of the end: the value lands where it was sent.
        setValueOfAnimatedProperty(property, animation->endValue());
        if (done)
            done(true);
    });
    m_animations.insert(property, RunningAnimation {animation, std::move(completion)});
    // Shows the starting value at once, which matters when from differs from what the layer had.
    setValueOfAnimatedProperty(property, from);
    animation->start();
}

void DrawingLayer::removeAnimation(AnimatedProperty property)
{
    const auto running = m_animations.find(property);
    if (running == m_animations.end())
        return;
    // Taken out of the table before anything is called, so a completion that starts a new
    // animation of the property does not have its entry erased.
    RunningAnimation taken = std::move(*running);
    m_animations.erase(running);
    taken.animation->stop();
    taken.animation->deleteLater();
    if (taken.completion)
        taken.completion(false);
}

void DrawingLayer::removeAllAnimations()
{
    // Starts from the beginning each time, because a completion can add or remove entries and
    // would leave an iterator invalid.
    while (!m_animations.isEmpty())
        removeAnimation(m_animations.begin().key());
}
