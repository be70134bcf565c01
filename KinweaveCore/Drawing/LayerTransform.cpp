#include "KinweaveCore/Drawing/LayerTransform.h"

#include <cmath>

bool LayerTransform::isIdentity() const
{
    return *this == LayerTransform();
}

QTransform LayerTransform::toTransform(const QPointF &eye) const
{
    // A point (x, y) of the plane, shifted and scaled, turns about the vertical axis into
    // (x·cos, y, −x·sin) in space, then in the plane by rotationZ; seen from the eye at the
    // distance, it shrinks towards the eye by w = 1 − depth / distance. As one plane-to-plane map:
    const qreal c = std::cos(rotationY);
    const qreal s = std::sin(rotationY);
    const qreal cz = std::cos(rotationZ);
    const qreal sz = std::sin(rotationZ);
    const qreal depth = s / perspectiveDistance;
    const QTransform turn(c * cz + eye.x() * depth, c * sz + eye.y() * depth, depth, -sz, cz, 0, 0, 0, 1);
    return QTransform::fromTranslate(translation.x(), translation.y())
        * QTransform::fromScale(scale.x(), scale.y()) * turn;
}

LayerTransform LayerTransform::interpolated(
    const LayerTransform &from, const LayerTransform &to, qreal progress)
{
    const auto blend = [progress](qreal a, qreal b) {
        return a + (b - a) * progress;
    };
    LayerTransform result;
    result.rotationZ = blend(from.rotationZ, to.rotationZ);
    result.rotationY = blend(from.rotationY, to.rotationY);
    result.scale = QPointF(blend(from.scale.x(), to.scale.x()), blend(from.scale.y(), to.scale.y()));
    result.translation = QPointF(
        blend(from.translation.x(), to.translation.x()), blend(from.translation.y(), to.translation.y()));
    return result;
}
