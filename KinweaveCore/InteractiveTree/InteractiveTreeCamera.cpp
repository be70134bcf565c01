/*
 * Maps between a viewport in pixels and a scene lying on the ground plane y = 0, seen by a
 * perspective camera. The state is just a focus on the ground and a zoom; eye, distance and matrix
 * are derived from it, the mode and the viewport. Setters only invalidate these values, and
 * updateCache works them out at the next question. The animation class blends two states over time
 * without touching a camera.
 */
#include "KinweaveCore/InteractiveTree/InteractiveTreeCamera.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

float InteractiveTreeCamera::clampedZoom(float zoom)
{
    // std::clamp would let a NaN through, so anything not finite falls back to the default first.
    if (!std::isfinite(zoom))
        return defaultZoom;
    return std::clamp(zoom, minimumZoom, maximumZoom);
}

// Degrees away from looking straight down; an unknown mode gets the same angle as the default
// case.
float InteractiveTreeCamera::tiltOfMode(int mode)
{
    switch (mode) {
    case TopDown:
        return 0;
    case Steep:
        return 52;
    default:
        return 28;
    }
}

void InteractiveTreeCamera::setMode(int mode)
{
    m_mode = mode == TopDown || mode == Steep ? mode : Tilted;
    invalidate();
}

void InteractiveTreeCamera::setViewportSize(const QSizeF &size)
{
    m_viewport = size;
    invalidate();
}

void InteractiveTreeCamera::setZoom(float zoom)
{
    m_state.zoom = clampedZoom(zoom);
    invalidate();
}

void InteractiveTreeCamera::setState(const State &state)
{
    setFocus(state.focus);
    setZoom(state.zoom);
}

void InteractiveTreeCamera::setFocus(const QVector3D &focus)
{
    // The height is dropped because the focus always lies on the ground.
    m_state.focus = QVector3D(focus.x(), 0, focus.z());
    invalidate();
}

void InteractiveTreeCamera::updateCache() const
{
    if (m_cacheValid)
        return;
    const float height = float(std::max<qreal>(1, m_viewport.height()));
    const float tanHalf = std::tan(qDegreesToRadians(fieldOfView) / 2);
    // Chosen so that one unit at the focus covers zoom pixels. With a height of 800, a zoom of 2
    // and a half-angle tangent of 1 the distance is 200; project then gets 400 / 200 = 2 pixels
    // per unit there.
    m_distance = height / (2 * zoom() * tanHalf);
    m_halfHeightFactor = height / (2 * tanHalf);
    const float tilt = qDegreesToRadians(tiltOfMode(m_mode));
    // A tilt of 0 puts the eye right above the focus; larger tilts lower it towards positive z at
    // the same distance.
    m_eye = m_state.focus + m_distance * QVector3D(0, std::cos(tilt), std::sin(tilt));
    m_forward = (m_state.focus - m_eye).normalized();
    const float aspect =
        float(std::max<qreal>(1, m_viewport.width()) / std::max<qreal>(1, m_viewport.height()));
    QMatrix4x4 projection;
    projection.perspective(fieldOfView, aspect, m_distance * 0.02f, m_distance * 60);
    QMatrix4x4 view;
    // Up on the screen is away from the viewer along the ground: the ancestors' side.
    view.lookAt(m_eye, m_state.focus, QVector3D(0, 0, -1));
    m_viewProjection = projection * view;
    m_cacheValid = true;
}

float InteractiveTreeCamera::distance() const
{
    updateCache();
    return m_distance;
}

QVector3D InteractiveTreeCamera::eyePosition() const
{
    updateCache();
    return m_eye;
}

QMatrix4x4 InteractiveTreeCamera::viewProjectionMatrix() const
{
    updateCache();
    return m_viewProjection;
}

InteractiveTreeCamera::Projection InteractiveTreeCamera::project(const QVector3D &position) const
{
    updateCache();
    Projection result;
    // Depth is measured along the view direction, not straight to the eye, as perspective scaling
    // depends on that alone.
    result.depth = QVector3D::dotProduct(position - m_eye, m_forward);
    result.inFront = result.depth > m_distance * 0.02f;
    // Nearer than the near plane or behind the eye the division by w has no useful result, so the
    // point and scale keep their defaults.
    if (!result.inFront)
        return result;
    const QVector4D clip = m_viewProjection * QVector4D(position, 1);
    const float w = clip.w();
    const qreal width = m_viewport.width(), height = m_viewport.height();
    // Clip coordinates run from -1 to 1 with y upwards, the viewport from 0 with y downwards,
    // hence the flipped sign.
    result.point = QPointF((clip.x() / w + 1) / 2 * width, (1 - clip.y() / w) / 2 * height);
    result.pixelsPerUnit = m_halfHeightFactor / result.depth;
    return result;
}

std::optional<QVector3D> InteractiveTreeCamera::groundPointAtViewportPoint(const QPointF &point) const
{
    const qreal width = std::max<qreal>(1, m_viewport.width()),
                height = std::max<qreal>(1, m_viewport.height());
    const float nx = float(point.x() / width * 2 - 1);
    const float ny = float(1 - point.y() / height * 2);
    bool invertible = false;
    const QMatrix4x4 inverse = viewProjectionMatrix().inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    // The same screen point on the near and the far plane gives two points of the ray through it.
    const QVector4D nearPoint = inverse * QVector4D(nx, ny, -1, 1);
    const QVector4D farPoint = inverse * QVector4D(nx, ny, 1, 1);
    const QVector3D a = nearPoint.toVector3DAffine(), b = farPoint.toVector3DAffine();
    const QVector3D direction = b - a;
    // Rays that run level with the ground or away from it meet it nowhere in front.
    if (direction.y() > -1e-6f)
        return std::nullopt;
    // Solves a.y + t * direction.y = 0: a start at height 10 with a fall of 40 gives t = 0.25. A
    // negative t means the ray starts below the ground.
    const float t = -a.y() / direction.y();
    if (t < 0)
        return std::nullopt;
    const QVector3D hit = a + t * direction;
    return QVector3D(hit.x(), 0, hit.z());
}

void InteractiveTreeCamera::panFromViewportPoint(const QPointF &from, const QPointF &to)
{
    const std::optional<QVector3D> a = groundPointAtViewportPoint(from);
    const std::optional<QVector3D> b = groundPointAtViewportPoint(to);
    if (!a || !b)
        return;
    // Moves the focus against the drag so that the ground under the first point comes to lie under
    // the second: 30 dragged to where 50 was moves the focus by -20. If either point shows no
    // ground, nothing moves.
    setFocus(m_state.focus + (*a - *b));
}

InteractiveTreeCamera::State InteractiveTreeCamera::stateFocusingViewportPoint(const QPointF &point) const
{
    // The zoom is kept, and so is the focus when the point shows no ground.
    State state = m_state;
    if (const std::optional<QVector3D> ground = groundPointAtViewportPoint(point))
        state.focus = *ground;
    return state;
}

InteractiveTreeCameraAnimation::InteractiveTreeCameraAnimation(
    const InteractiveTreeCamera::State &from, const InteractiveTreeCamera::State &to, double durationSeconds)
    : m_from(from)
    , m_to(to)
    , m_duration(std::isfinite(durationSeconds) ? std::max(0.0, durationSeconds) : 0)
{
}

double InteractiveTreeCameraAnimation::ease(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // Starts and ends with zero speed: 0.25 gives 0.15625, 0.5 gives 0.5.
    return t * t * (3 - 2 * t);
}

InteractiveTreeCamera::State InteractiveTreeCameraAnimation::stateAt(double elapsedSeconds) const
{
    // Catches a zero duration before the division and returns the target itself at the end, free
    // of rounding.
    if (m_duration <= 0 || elapsedSeconds >= m_duration)
        return m_to;
    const float e = float(ease(elapsedSeconds / m_duration));
    InteractiveTreeCamera::State state;
    state.focus = m_from.focus + (m_to.focus - m_from.focus) * e;
    const float z0 = InteractiveTreeCamera::clampedZoom(m_from.zoom),
                z1 = InteractiveTreeCamera::clampedZoom(m_to.zoom);
    // Blending logarithms changes the zoom by equal ratios: halfway from 1 to 4 is 2, not 2.5.
    state.zoom = std::exp(std::log(z0) + (std::log(z1) - std::log(z0)) * e);
    return state;
}
