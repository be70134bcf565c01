/*
 * Shows a MapCanvas in a widget and turns mouse and wheel input into calls on it. The canvas holds
 * the pins, selection and position; each change or user action goes to it, and its changed signal
 * schedules the repaint that paints it again. A press starts a gesture, moves may turn it into a
 * drag, and the release ends the drag or is handled as a click. Positions from a geo source reach
 * the canvas only while the user's location is shown.
 */
#include "platform/Widgets/MapView.h"

#include <QGeoPositionInfoSource>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {
// A press that moves less than this is a click, not a drag.
constexpr qreal clickSlop = 4;
// One flag for all views: the first valid position sets it, and nothing here clears it again.
bool &someSourceAnswered()
{
    static bool answered = false;
    return answered;
}
} // namespace

bool MapView::locationServicesEnabled()
{
    return someSourceAnswered();
}

void MapView::setShowsUserLocation(bool shows)
{
    if (shows == m_showsUserLocation)
        return;
    // Set before updates start, because setPositionSource() and the position handler both read it.
    m_showsUserLocation = shows;
    if (!shows) {
        if (m_positionSource)
            m_positionSource->stopUpdates();
        m_canvas->setUserPosition({}, false);
        return;
    }
    startUpdatingLocation();
}

void MapView::setPositionSource(QGeoPositionInfoSource *source)
{
    if (m_positionSource)
        m_positionSource->stopUpdates();
    m_positionSource = source;
    if (!source)
        return;
    connect(source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
        if (!info.isValid())
            return;
        someSourceAnswered() = true;
        if (m_showsUserLocation)
            m_canvas->setUserPosition(
                QPointF(info.coordinate().longitude(), info.coordinate().latitude()), true);
    });
    if (m_showsUserLocation)
        source->startUpdates();
}

void MapView::startUpdatingLocation()
{
    if (!m_positionSource) {
        // The system's source; without one there is simply no dot.
        if (QGeoPositionInfoSource *source = QGeoPositionInfoSource::createDefaultSource(this))
            setPositionSource(source);
    }
    if (m_positionSource)
        m_positionSource->startUpdates();
}

MapView::MapView(MapCanvas *canvas, QWidget *parent)
    : QWidget(parent)
    , m_canvas(canvas ? canvas : new MapCanvas(this))
{
    setObjectName(QStringLiteral("MapView"));
    // Qt then does not erase the background, so paintEvent() has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    m_canvas->setViewportSize(size());
    connect(m_canvas, &MapCanvas::changed, this, qOverload<>(&QWidget::update));
    // A map that goes first (its owner closed) leaves an empty one: the view never paints a dead map.
    if (canvas) {
        connect(canvas, &QObject::destroyed, this, [this] {
            // The replacement is a child of the view and needs the size and the repaint connection
            // anew, as those of the old map went with it.
            m_canvas = new MapCanvas(this);
            m_canvas->setViewportSize(size());
            connect(m_canvas, &MapCanvas::changed, this, qOverload<>(&QWidget::update));
        });
    }
}

MapView::~MapView() = default;

void MapView::setMapOpacity(qreal opacity)
{
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    update();
}

QRect MapView::rectOfPin(int index) const
{
    if (index < 0 || index >= m_canvas->pins().size())
        return {};
    const MapPin &pin = m_canvas->pins().at(index);
    const QPointF p = m_canvas->pointForCoordinate(pin.longitude, pin.latitude);
    const qreal r = MapCanvas::pinRadius;
    // The head ends one radius above the coordinate's point: with radius 5 and the point at (100,
    // 100), the square runs from 95 to 105 across and from 85 to 95 down.
    return QRectF(p.x() - r, p.y() - 3 * r, 2 * r, 2 * r).toAlignedRect();
}

void MapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A translucent map would mix with stale pixels, so the window colour goes underneath first.
    if (m_opacity < 1) {
        painter.fillRect(rect(), palette().window());
        painter.setOpacity(m_opacity);
    }
    m_canvas->paint(painter);
}

void MapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_canvas->setViewportSize(size());
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (!m_interactionEnabled || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressPoint = m_lastPoint = event->position();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    // The last point stays at the press until the slop is passed, so no distance is lost: moves of
    // 3 and then 6 pixels from the press pan nothing, then 6. Once dragging, coming back near the
    // press does not make it a click again.
    if (!m_dragging && QLineF(m_pressPoint, event->position()).length() < clickSlop)
        return;
    m_dragging = true;
    setCursor(Qt::ClosedHandCursor);
    m_canvas->panBy(event->position() - m_lastPoint);
    m_lastPoint = event->position();
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    unsetCursor();
    if (m_dragging) {
        m_canvas->panBy(event->position() - m_lastPoint);
        m_dragging = false;
        return;
    }
    const QPointF point = event->position();
    const int selected = m_canvas->selectedPin();
    if (selected >= 0 && m_canvas->calloutAccessoryRect().contains(point)) {
        emit calloutAccessoryClicked(selected);
        return;
    }
    // A click elsewhere on the open callout stops here, so it neither selects a pin beneath nor
    // changes the selection.
    if (selected >= 0 && m_canvas->calloutRect().contains(point))
        return;
    const int pin = m_canvas->pinAt(point);
    m_canvas->setSelectedPin(pin);
    if (pin >= 0)
        emit pinSelected(pin);
}

void MapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_interactionEnabled || event->button() != Qt::LeftButton)
        return;
    // m_pressed stays false here, so the release that follows a double click is not taken for
    // another click.
    m_canvas->zoomBy(2, event->position());
}

void MapView::wheelEvent(QWheelEvent *event)
{
    if (!m_interactionEnabled) {
        event->ignore();
        return;
    }
    const double steps = event->angleDelta().y() / 120.0;
    // One notch of 120 zooms by the square root of 2, about 1.41, and two notches double the
    // scale; turning back gives the inverse. A purely horizontal scroll has no steps and is
    // accepted without zooming.
    if (steps != 0)
        m_canvas->zoomBy(std::pow(2.0, steps / 2), event->position());
    event->accept();
}
