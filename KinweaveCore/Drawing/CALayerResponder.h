#pragma once

#include "KinweaveCore/Drawing/DrawingLayer.h"

// A layer that takes part in the mouse handling of the view that shows its tree: the view finds the
// responder under the pointer (the frontmost layer hit, or the nearest responder above it in the
// tree) and reports the press, the release, double clicks and the pointer entering and leaving to the
// view's hooks; what the view does not take goes to the responder's own operations below. Points are
// in the responder's own space. Each answers whether it took the event; the answers here take none.
class CALayerResponder : public DrawingLayer
{
    Q_OBJECT
public:
    using DrawingLayer::DrawingLayer;

    virtual bool mouseDown(const QPointF &) { return false; }
    // The release after a press on this layer: whether it was over the layer, and whether the mouse
    // moved while it was down.
    virtual bool mouseUp(const QPointF &, bool, bool) { return false; }
    // The release that ends a double click.
    virtual bool mouseDoubleClick(const QPointF &, bool, bool) { return false; }
    virtual bool mouseEntered() { return false; }
    virtual bool mouseExited() { return false; }
};
