#pragma once

#include <QMetaType>
#include <QPointF>
#include <QTransform>

// The transform of a drawing layer, kept as its parts so that an animation between two of them turns,
// scales and moves smoothly (a matrix blended entry by entry would shrink a turning picture). The
// parts apply to a point of the layer, relative to the layer's centre, in this order: the
// translation, the scale, the turn about the vertical axis (seen in perspective), then the turn in
// the plane. Angles are in radians; a positive turn in the plane goes clockwise on screen (y grows
// downwards), a negative turn about the vertical axis brings the right edge towards the viewer.
struct LayerTransform
{
    // The eye's distance from the plane of the layers: a perspective of 1/1000.
    static constexpr qreal perspectiveDistance = 1000;

    qreal rotationZ = 0;
    qreal rotationY = 0;
    QPointF scale {1, 1};
    QPointF translation;

    static LayerTransform identity() { return {}; }
    bool isIdentity() const;
    // The matrix about the origin (the layer's centre), seen from an eye in front of the point eye
    // (relative to the same centre): a layer beside the eye shows the side that faces it.
    QTransform toTransform(const QPointF &eye = QPointF()) const;
    static LayerTransform interpolated(const LayerTransform &from, const LayerTransform &to, qreal progress);

    bool operator==(const LayerTransform &other) const = default;
};

Q_DECLARE_METATYPE(LayerTransform)
