#pragma once

#include <QMarginsF>
#include <QObject>
#include <QRectF>
#include <QTransform>

#include <memory>

class BaseDiagramObjectLayer;
class DiagramObjectsContainer;
class Person;
class QPainter;

// One object of a chart: a person box, a line, a text. Charts use coordinates in which y grows
// upwards, so the frame's y() is its lowest edge; an object draws itself in its own space, with
// (0, 0) at its top-left corner and y growing downwards, which its transform for view drawing places
// on the chart.
//
// Screen, images, PDF files and printed pages all draw an object through drawObjectWithMode: on
// screen through the object's layer, which keeps the drawing as an image for the zoom it was placed
// for, elsewhere straight onto the page (drawInChartSpace).
class BaseDiagramObject : public QObject
{
    Q_OBJECT
public:
    // What a drawing is for: a printed or exported page never shows marks of editing.
    enum DrawingMode : int {
        ScreenDrawingMode = 0,
        PrintingDrawingMode = 3,
    };

    explicit BaseDiagramObject(const QRectF &frame = QRectF(), QObject *parent = nullptr);
    ~BaseDiagramObject() override;

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);
    // Moves the object over the chart; objects with points of their own move them along.
    virtual void moveBy(const QPointF &offset);
    // Objects with a higher position are drawn later, over the others.
    double zPosition() const { return m_zPosition; }
    void setZPosition(double zPosition);
    // Room around the frame that the drawing takes as well (a shadow, the caps of a line), in chart
    // units.
    virtual QMarginsF drawingMargins() const { return QMarginsF(); }

    // Maps the object's own space onto the chart: drawn through a view that flips the chart upright,
    // what the object draws stands upright as well.
    QTransform affineTransformForViewDrawing() const;
    // Draws the object in its own space; zoomFactor is how many device units one chart unit takes,
    // for the detail to draw (hairlines, text hinting).
    virtual void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) = 0;
    // Draws the object where it lies on the chart, onto a painter in chart space (y up).
    void drawInChartSpace(int mode, float zoomFactor, QPainter *context);
    // Whether a point of the object's own space is on the object (the default: anywhere in the frame).
    virtual bool containsPointInObjectSpace(const QPointF &point) const;

    // What the drawing covers at a zoom, in the zoomed chart (chart units × zoom, y up).
    QRectF boundsForZoomFactor(double zoomFactor) const;
    // The object's layer, placed for the zoom; 0 means the zoom it was last placed for (1 before
    // any). Made on first use; a new zoom makes its drawing stale.
    BaseDiagramObjectLayer *layerForZoomFactor(double zoomFactor);
    BaseDiagramObjectLayer *existingLayer() const { return m_layer.get(); }
    double layerZoomFactor() const { return m_layerZoomFactor; }
    // Draws the layer's contents now when they are stale, or drops them.
    void displayLayer();
    void discardLayerContents();
    // The object's look changed: the layer draws again and the chart reports the change.
    void objectPropertiesDidChange();

    // The person the object stands for, if any.
    virtual Person *person() const { return nullptr; }

    DiagramObjectsContainer *objectsContainer() const { return m_container; }

private:
    friend class DiagramObjectsContainer;
    void placeLayer();

    QRectF m_frame;
    double m_zPosition = 0;
    // Set while the object is on a chart; the chart clears it when it lets the object go.
    DiagramObjectsContainer *m_container = nullptr;
    std::unique_ptr<BaseDiagramObjectLayer> m_layer;
    double m_layerZoomFactor = 1;
};
