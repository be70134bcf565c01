#pragma once

#include "platform/MapCanvas.h"

#include <QPointer>
#include <QWidget>

// The map on screen: a MapCanvas painted in a widget, moved by the user (drag to pan, wheel and
// double click to zoom, a click on a pin opens its callout, a click on the callout's accessory is
// reported). Interaction can be switched off (the map then only shows), and the whole map drawn
// at an opacity. It paints only when the map changed: an idle map costs nothing.
class QGeoPositionInfoSource;

class MapView : public QWidget
{
    Q_OBJECT
public:
    // Shows canvas (not owned; it must outlive the view), or a map of its own without one.
    explicit MapView(MapCanvas *canvas = nullptr, QWidget *parent = nullptr);
    ~MapView() override;

    MapCanvas *canvas() const { return m_canvas; }

    bool isInteractionEnabled() const { return m_interactionEnabled; }
    void setInteractionEnabled(bool enabled) { m_interactionEnabled = enabled; }
    qreal mapOpacity() const { return m_opacity; }
    void setMapOpacity(qreal opacity);

    // The user's position as a dot on the map, from the system's default position source or from
    // the one given (not owned unless parented to the view). No source, or none answering, shows no dot.
    void setShowsUserLocation(bool shows);
    bool showsUserLocation() const { return m_showsUserLocation; }
    void setPositionSource(QGeoPositionInfoSource *source);
    // Whether some position source of this program has told a position: the default source exists
    // even where nothing answers, so only an answer means the computer knows where it is.
    static bool locationServicesEnabled();

    // Where the pin's head is drawn, in the view's coordinates (to attach a popover to).
    QRect rectOfPin(int index) const;

signals:
    void pinSelected(int index);
    void calloutAccessoryClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void startUpdatingLocation();

    MapCanvas *m_canvas;
    QPointer<QGeoPositionInfoSource> m_positionSource;
    bool m_showsUserLocation = false;
    bool m_interactionEnabled = true;
    qreal m_opacity = 1;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    bool m_dragging = false;
    bool m_pressed = false;
};
