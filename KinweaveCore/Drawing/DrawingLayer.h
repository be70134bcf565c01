#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QTransform>

class QPainter;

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
    QTransform sublayerTransform() const { return m_sublayerTransform; }
    void setSublayerTransform(const QTransform &transform);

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
    void sublayerOrderDidChange();
    void paintOwnContents(QPainter *painter);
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
    QColor m_backgroundColor;
    QColor m_borderColor;
    qreal m_borderWidth = 0;
    qreal m_cornerRadius = 0;
    bool m_masksToBounds = false;
    qreal m_contentsScale = 1;
    QImage m_contents;
    bool m_drawsContent = false;
    bool m_needsDisplay = false;
    bool m_cachesContents = true;
    int m_displayCount = 0;
};
