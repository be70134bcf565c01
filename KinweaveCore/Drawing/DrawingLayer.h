#pragma once

#include "KinweaveCore/Drawing/LayerTransform.h"

#include <QColor>
#include <QEasingCurve>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QVariant>

#include <functional>

class QPainter;
class QVariantAnimation;

// One node of a tree of drawing layers: a rectangle in its superlayer that paints a background, its
// contents and a border, then its sublayers over it. Views that show many independent drawings (the
// chart views, picture viewers, galleries) keep them as a layer tree and paint it in their paint
// event; nothing here knows widgets.
//
// Coordinates follow Qt: y grows downwards. A layer's frame is in its superlayer's sublayer space;
// its own space has (0, 0) at the frame's top-left corner. The superlayer's sublayer transform maps
// the sublayers' space onto its own space, so moving a whole group (scrolling) is one change of
// that transform.
//
// Sublayers are painted back to front by z position (equal positions in the order they were added)
// and hit-tested front to back; hidden layers are neither painted nor hit. A layer that draws
// (drawInContext) keeps what it drew as an image at its contents scale (the device pixel ratio of
// the screen it shows on) until it is told that the drawing changed (setNeedsDisplay) or asked to
// drop it (discardContents); a layer with stale or no contents draws again when it is next painted.
//
// A layer may carry a transform of its own (turns, scale and shift about its centre, see
// LayerTransform); it moves where the layer shows and where it is hit, not its frame or position.
// Its position, bounds, opacity, transform, brightness and sublayer transform can be animated; a host
// that is told not to animate passes that on, and every change then lands at once.
//
// The tree does not own its layers: a layer leaves its superlayer when it is destroyed, and its
// sublayers are then left without one. Owners keep their layers (a QObject parent may own them).
class DrawingLayer : public QObject
{
    Q_OBJECT
public:
    explicit DrawingLayer(QObject *parent = nullptr);
    ~DrawingLayer() override;

    // Geometry.
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);
    QRectF bounds() const { return QRectF(QPointF(), m_frame.size()); }
    // The frame's centre; setting it moves the frame.
    QPointF position() const { return m_frame.center(); }
    void setPosition(const QPointF &position);
    // The size about the position: the centre stays where it is (the origin is ignored).
    void setBounds(const QRectF &bounds);
    QTransform sublayerTransform() const { return m_sublayerTransform; }
    void setSublayerTransform(const QTransform &transform);
    LayerTransform transform() const { return m_transform; }
    void setTransform(const LayerTransform &transform);
    // Whether sublayers that turn about the vertical axis are seen from one eye in front of this
    // layer's centre, as a row of pictures is (each shows the side facing the middle), rather than
    // each from in front of its own centre.
    bool sublayersShareOneEye() const { return m_sublayersShareOneEye; }
    void setSublayersShareOneEye(bool share);
    // Maps the layer's own space onto its superlayer's sublayer space: the frame's offset and the
    // layer's transform about its centre.
    QTransform frameTransform() const;
    // Where the layer shows in its superlayer's sublayer space (its frame when not transformed).
    QRectF visibleFrame() const;

    // The tree.
    DrawingLayer *superlayer() const { return m_superlayer; }
    const QList<DrawingLayer *> &sublayers() const { return m_sublayers; }
    // Takes layer out of its former superlayer first.
    void addSublayer(DrawingLayer *layer);
    void removeFromSuperlayer();
    // Back to front.
    const QList<DrawingLayer *> &zOrderedSublayers() const;
    DrawingLayer *rootLayer();

    // Look.
    double zPosition() const { return m_zPosition; }
    void setZPosition(double zPosition);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);
    // Added to every colour channel of the contents (-1 to 1; 0 leaves them, 0.5 goes half way to
    // white). The adjusted contents are kept until the contents or the value change.
    qreal brightness() const { return m_brightness; }
    void setBrightness(qreal brightness);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    qreal borderWidth() const { return m_borderWidth; }
    void setBorder(const QColor &color, qreal width);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    // Sublayers (and the contents) are cut at the bounds, and a layer whose frame lies outside what
    // is painted is skipped with its sublayers.
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks);

    // Contents.
    qreal contentsScale() const { return m_contentsScale; }
    // A new scale makes drawn contents stale.
    void setContentsScale(qreal scale);
    void inheritContentScaleFromLayer(const DrawingLayer *layer);
    void setAndPropagateContentsScaleToSublayers(qreal scale);
    // An image shown as the contents, scaled into the bounds; a layer that draws replaces it.
    void setContents(const QImage &image);
    QImage contents() const { return m_contents; }
    bool hasContents() const { return !m_contents.isNull(); }
    // The layer draws (drawInContext) and what it drew changed: the contents are dropped and drawn
    // again when needed. A layer that never asks for display paints only background, image and border.
    void setNeedsDisplay();
    bool needsDisplay() const { return m_needsDisplay; }
    // Draws the contents now when they are stale.
    void display();
    // Drops drawn contents (the layer draws again when it is next painted).
    void discardContents();
    // Whether what the layer draws is kept as an image (the default) or drawn at every paint.
    bool cachesContents() const { return m_cachesContents; }
    void setCachesContents(bool caches);
    // How many times the layer has drawn its contents.
    int displayCount() const { return m_displayCount; }

    // Animations. Each moves one property from its present value (or from) to a value over the
    // duration and reports to completion whether it got there; a new animation of the property takes
    // over from the running one, which reports false. Without animation (animated false or no
    // duration) the value is set at once and completion runs before the call returns.
    enum class AnimatedProperty {
        Position, // QPointF
        Bounds, // QRectF, about the position
        Opacity, // qreal
        Transform, // LayerTransform
        Brightness, // qreal
        SublayerTransform, // QTransform, blended entry by entry (for shifts and scales)
    };
    struct AnimationOptions
    {
        int durationMs = 250;
        QEasingCurve easing = QEasingCurve::InOutQuad;
        bool animated = true;
    };
    using AnimationCompletion = std::function<void(bool finished)>;
    void animate(AnimatedProperty property, const QVariant &to, const AnimationOptions &options,
        AnimationCompletion completion = {});
    void animate(AnimatedProperty property, const QVariant &from, const QVariant &to,
        const AnimationOptions &options, AnimationCompletion completion = {});
    bool isAnimating(AnimatedProperty property) const { return m_animations.contains(property); }
    bool hasAnimations() const { return !m_animations.isEmpty(); }
    // Stops the animation where it is; its completion reports false.
    void removeAnimation(AnimatedProperty property);
    void removeAllAnimations();
    QVariant valueOfAnimatedProperty(AnimatedProperty property) const;
    void setValueOfAnimatedProperty(AnimatedProperty property, const QVariant &value);

    // Painting: the layer at its frame in the painter's space, which is the superlayer's sublayer
    // space; only what meets clip (in the same space) needs to be painted.
    void render(QPainter *painter, const QRectF &clip);

    // Hit testing, with a point in the superlayer's sublayer space: the frontmost visible layer in
    // the subtree that contains the point, or none.
    DrawingLayer *hitTest(const QPointF &point);
    // With a point in the layer's own space.
    virtual bool containsPoint(const QPointF &point) const;

    // Maps from the layer's own space to that of another layer of the same tree (or to the root's
    // superlayer space when other is none).
    QTransform transformToLayer(const DrawingLayer *other) const;
    QPointF convertPoint(const QPointF &point, const DrawingLayer *toLayer) const;
    QRectF convertRect(const QRectF &rect, const DrawingLayer *toLayer) const;

signals:
    // Sent by the root layer when something of the tree needs painting again.
    void needsRepaint();

protected:
    // Draws the layer's own contents in its own space (bounds()), at any scale the painter has.
    virtual void drawInContext(QPainter *context);
    bool drawsContent() const { return m_drawsContent; }
    void setNeedsRepaint();

private:
    struct RunningAnimation
    {
        QVariantAnimation *animation = nullptr;
        AnimationCompletion completion;
    };

    void sublayerOrderDidChange();
    void paintOwnContents(QPainter *painter);
    const QImage &shownContents();
    QTransform transformToRoot() const;

    QRectF m_frame;
    QTransform m_sublayerTransform;
    DrawingLayer *m_superlayer = nullptr;
    QList<DrawingLayer *> m_sublayers;
    mutable QList<DrawingLayer *> m_zOrderedSublayers;
    mutable bool m_zOrderIsValid = true;
    double m_zPosition = 0;
    bool m_hidden = false;
    qreal m_opacity = 1;
    qreal m_brightness = 0;
    LayerTransform m_transform;
    QImage m_adjustedContents;
    qint64 m_adjustedContentsKey = 0;
    qreal m_adjustedBrightness = 0;
    QHash<AnimatedProperty, RunningAnimation> m_animations;
    QColor m_backgroundColor;
    QColor m_borderColor;
    qreal m_borderWidth = 0;
    qreal m_cornerRadius = 0;
    bool m_masksToBounds = false;
    bool m_sublayersShareOneEye = false;
    qreal m_contentsScale = 1;
    QImage m_contents;
    bool m_drawsContent = false;
    bool m_needsDisplay = false;
    bool m_cachesContents = true;
    int m_displayCount = 0;
};
