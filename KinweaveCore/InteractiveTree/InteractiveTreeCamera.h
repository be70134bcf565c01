#pragma once

#include <QMatrix4x4>
#include <QPointF>
#include <QSizeF>
#include <QVector3D>

#include <optional>

// The camera of the interactive tree: it looks at a focus point on the ground plane (y = 0) from a
// distance set by the zoom, straight down or tilted so that the ancestors' rows recede. A scene
// unit at the focus is one pixel at zoom 1 in every mode and at every viewport size, so cards keep
// their size when the window grows.
class InteractiveTreeCamera
{
public:
    enum Mode {
        TopDown = 0, // straight down: the tree as a flat chart
        Tilted = 1, // leaning back: the far rows recede a little
        Steep = 2 // leaning further: a view along the tree
    };

    static constexpr float defaultZoom = 1.0f;
    static constexpr float minimumZoom = 0.1f;
    static constexpr float maximumZoom = 3.0f;
    static float clampedZoom(float zoom);
    // The angle between the line of sight and the vertical of a mode, in degrees.
    static float tiltOfMode(int mode);

    struct State
    {
        QVector3D focus;
        float zoom = defaultZoom;
        bool operator==(const State &) const = default;
    };

    InteractiveTreeCamera() = default;

    QSizeF viewportSize() const { return m_viewport; }
    void setViewportSize(const QSizeF &size);
    int mode() const { return m_mode; }
    void setMode(int mode);
    const State &state() const { return m_state; }
    void setState(const State &state);
    QVector3D focus() const { return m_state.focus; }
    // The focus stays on the ground.
    void setFocus(const QVector3D &focus);
    float zoom() const { return m_state.zoom; }
    void setZoom(float zoom);

    float distance() const;
    QVector3D eyePosition() const;
    QMatrix4x4 viewProjectionMatrix() const;

    struct Projection
    {
        QPointF point; // in the viewport, y down
        float pixelsPerUnit = 0; // the size of a scene unit there
        float depth = 0; // distance along the line of sight, for drawing far things first
        bool inFront = false; // false for points behind the eye
    };
    Projection project(const QVector3D &position) const;
    // The ground point under a viewport point; none when the ray misses the ground (the horizon).
    std::optional<QVector3D> groundPointAtViewportPoint(const QPointF &point) const;
    // Moves the focus so the ground point under from ends up under to (a drag).
    void panFromViewportPoint(const QPointF &from, const QPointF &to);
    // The state that brings the ground point under a viewport point to the middle.
    State stateFocusingViewportPoint(const QPointF &point) const;

    static constexpr float fieldOfView = 32.0f;

private:
    void invalidate() { m_cacheValid = false; }
    void updateCache() const;

    QSizeF m_viewport {800, 600};
    int m_mode = Tilted;
    State m_state;
    // Asked for every card of every frame: kept until the camera moves.
    mutable bool m_cacheValid = false;
    mutable QMatrix4x4 m_viewProjection;
    mutable QVector3D m_eye;
    mutable QVector3D m_forward;
    mutable float m_distance = 1;
    mutable float m_halfHeightFactor = 1;
};

// A camera move as a value over time: from one state to another within a duration, easing in and
// out; the zoom changes evenly in its logarithm so zooming in and out feel alike.
class InteractiveTreeCameraAnimation
{
public:
    InteractiveTreeCameraAnimation() = default;
    InteractiveTreeCameraAnimation(const InteractiveTreeCamera::State &from,
        const InteractiveTreeCamera::State &to, double durationSeconds);

    bool isNull() const { return m_duration <= 0; }
    double duration() const { return m_duration; }
    const InteractiveTreeCamera::State &from() const { return m_from; }
    const InteractiveTreeCamera::State &to() const { return m_to; }
    bool isFinishedAt(double elapsedSeconds) const { return elapsedSeconds >= m_duration; }
    InteractiveTreeCamera::State stateAt(double elapsedSeconds) const;
    // The eased share of the way at a share of the time.
    static double ease(double t);

private:
    InteractiveTreeCamera::State m_from;
    InteractiveTreeCamera::State m_to;
    double m_duration = 0;
};
