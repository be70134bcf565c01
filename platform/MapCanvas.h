#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVariant>

#include <functional>

class QPainter;
class QPaintDevice;

// Where a map gets its Web-Mercator tiles (256 pixels, x from −180°, y from the northern edge).
// Asking never waits: a tile that is not there yet answers a null image and is fetched; the source
// calls tileArrived when one comes, so that the map paints again. A failed tile may answer a
// stand-in (the offline map) and reports the failure once through tileFailed.
class MapTileSource
{
public:
    virtual ~MapTileSource() = default;
    virtual QImage tile(int z, int x, int y) = 0;
    // Called by the map once a paint has asked for every tile it needs: tiles not asked for in
    // this paint may be let go.
    virtual void paintDidEnd() { }
    virtual int maximumZoomLevel() const { return 19; }

    std::function<void()> tileArrived;
    std::function<void()> tileFailed;
};

// A pin on the map: its place, its colour, the callout's texts and whether the callout offers an
// accessory (a button that asks for more about the pin).
struct MapPin
{
    enum Color { Red, Green, Purple };
    double latitude = 0;
    double longitude = 0;
    Color color = Red;
    QString title;
    QString subtitle;
    bool hasAccessory = false;
    QVariant userData;
};

struct MapPolyline
{
    QList<QPointF> coordinates; // (longitude, latitude) in degrees
    QColor color = QColor(0, 90, 200, 170);
    qreal width = 2;
};

// A 2-D slippy map without widgets: a camera (centre and altitude, never below a floor) over
// Web-Mercator tiles from a tile source, with pins, callouts and polylines, painted with QPainter
// into any paint device. The widget that shows it (platform/Widgets/MapView) turns the user's input
// into camera moves; a report draws it into a picture.
//
// Nothing runs while the map is left alone: it paints only when told, and asks its owner to paint
// (changed) only when the camera, its contents or a tile changes.
class MapCanvas : public QObject
{
    Q_OBJECT
public:
    static constexpr int tileSize = 256;
    // Metres of the equator per pixel at zoom level 0.
    static constexpr double metresPerPixelAtZoom0 = 156543.03392;
    static constexpr double minimumAltitude = 300;
    static constexpr double maximumAltitude = 40'000'000;
    static constexpr qreal pinRadius = 6;

    struct Camera
    {
        double latitude = 20;
        double longitude = 0;
        double altitude = 30'000'000; // metres seen from top to bottom of the view
        bool operator==(const Camera &) const = default;
    };

    explicit MapCanvas(QObject *parent = nullptr);
    ~MapCanvas() override;

    void setTileSource(MapTileSource *source);
    MapTileSource *tileSource() const { return m_tileSource; }

    QSize viewportSize() const { return m_viewportSize; }
    void setViewportSize(const QSize &size);

    Camera camera() const { return m_camera; }
    // The altitude is held between the floor and the whole world; the latitude within the map.
    void setCamera(const Camera &camera);
    double zoomLevel() const;
    // The altitude of a zoom level at this viewport, and the other way round.
    static double altitudeForZoom(double zoom, int viewportHeight);
    static double zoomForAltitude(double altitude, int viewportHeight);

    // The camera that shows every coordinate (longitude, latitude) with a margin of padding points:
    // the world for none, the floor's altitude for one, the shorter way round across the date line.
    static Camera cameraFitting(const QList<QPointF> &coordinates, const QSize &viewport, int padding = 40);
    void fitToPins(int padding = 40);
    void fitToCoordinates(const QList<QPointF> &coordinates, int padding = 40);

    void setPins(const QList<MapPin> &pins);
    const QList<MapPin> &pins() const { return m_pins; }
    void setPolylines(const QList<MapPolyline> &lines);
    const QList<MapPolyline> &polylines() const { return m_polylines; }
    // The pin whose callout shows; -1 for none.
    int selectedPin() const { return m_selectedPin; }
    void setSelectedPin(int index);
    // A dot at the user's position; none while invalid.
    void setUserPosition(const QPointF &longitudeLatitude, bool valid);
    bool hasUserPosition() const { return m_hasUserPosition; }

    // Points of the viewport and coordinates (longitude, latitude).
    QPointF pointForCoordinate(double longitude, double latitude) const;
    QPointF coordinateForPoint(const QPointF &point) const;
    // Moves the map with the pointer: what was under the point moves by delta.
    void panBy(const QPointF &delta);
    // Zooms by factor (2 is one level in) keeping what is under anchor where it is.
    void zoomBy(double factor, const QPointF &anchor);

    // The topmost pin under the point, or -1; and the shown callout's rectangles.
    int pinAt(const QPointF &point) const;
    QRectF calloutRect() const;
    QRectF calloutAccessoryRect() const;

    // Paints the map into the painter's rectangle of the viewport's size at the painter's origin.
    void paint(QPainter &painter);
    // A picture of the map at that size (the report's map).
    QImage renderImage(const QSize &size);

    // How many pins the last paint drew (pins sharing a few points are drawn once).
    int lastDrawnPinCount() const { return m_lastDrawnPinCount; }

signals:
    void changed();

private:
    QPointF worldPixelForCoordinate(double longitude, double latitude, double zoom) const;
    void paintTiles(QPainter &painter, double zoom);
    void paintCallout(QPainter &painter);

    MapTileSource *m_tileSource = nullptr;
    QSize m_viewportSize {400, 300};
    Camera m_camera;
    QList<MapPin> m_pins;
    QList<MapPolyline> m_polylines;
    int m_selectedPin = -1;
    QPointF m_userPosition;
    bool m_hasUserPosition = false;
    int m_lastDrawnPinCount = 0;
};
