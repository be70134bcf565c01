#pragma once

#include "KinweaveCore/Drawing/CALayerResponder.h"

#include <QPointer>

class BaseDiagramObject;
class BaseDiagramObjectLayer;

// What a chart object's layer asks the view that shows it.
class BaseDiagramObjectLayerViewProtocol
{
public:
    virtual ~BaseDiagramObjectLayerViewProtocol() = default;
    // The part of the zoomed chart on screen, in the view's zoomed space (y up).
    virtual QRectF currentlyVisibleRectForDiagramObjectLayer(BaseDiagramObjectLayer *layer) = 0;
    // Where the layer is on screen, in the space of the layer that holds the chart.
    virtual QRectF onScreenRectOfDiagramObjectLayer(BaseDiagramObjectLayer *layer) = 0;
};

// The layer of one chart object at one zoom. Layers of a chart lie in the zoomed chart mirrored top
// to bottom, so that their space keeps y growing downwards: an object whose zoomed bounds are
// (x, y, w, h) with y up has the layer frame (x, −(y + h), w, h), made whole on the outside. The
// view's sublayer transform puts the visible part on screen.
class BaseDiagramObjectLayer : public CALayerResponder
{
    Q_OBJECT
public:
    explicit BaseDiagramObjectLayer(BaseDiagramObject *object);

    BaseDiagramObject *diagramObject() const { return m_object; }
    double zoomFactor() const { return m_zoomFactor; }
    // Places the layer for the object's drawing at the zoom.
    void placeForZoomFactor(double zoomFactor);

    BaseDiagramObjectLayerViewProtocol *diagramLayerView() const { return m_view; }
    void setDiagramLayerView(BaseDiagramObjectLayerViewProtocol *view) { m_view = view; }

    // The mirrored layer frame of zoomed chart bounds (y up), before it is made whole.
    static QRectF layerRectForZoomedRect(const QRectF &zoomed);
    static QRectF zoomedRectForLayerRect(const QRectF &layerRect);

    bool containsPoint(const QPointF &point) const override;

protected:
    void drawInContext(QPainter *context) override;

private:
    // The object's own top-left corner in the layer's space, in device-independent units.
    QPointF objectOrigin() const;

    BaseDiagramObject *m_object;
    double m_zoomFactor = 0;
    BaseDiagramObjectLayerViewProtocol *m_view = nullptr;
};
