/*
 * Projects a Web-Mercator map and paints it with its pins, lines and callout into a QPainter.
 * Coordinates go through mercator into a unit square, are scaled to world pixels at the current
 * zoom, and are then placed relative to the camera's centre; input points travel the same way
 * back. The camera stores an altitude, and the zoom level is derived from it and the viewport
 * height, so the two must change together. Moves and fits end in setCamera, which enforces the
 * limits. State changes emit changed, and painting happens only when paint or renderImage is
 * called.
 */
#include "platform/MapCanvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {
// At this latitude mercator gives y = 0, and at its negative y = 1, so the map is a square. The
// projection runs to infinity at the poles, hence the clamp there.
constexpr double maximumLatitude = 85.05112878;
constexpr double pi = 3.14159265358979323846;
// A single pin is shown from this high: close enough to see the town, far enough to see where it is.
constexpr double singlePinAltitude = 100'000;
const QColor seaColor(166, 198, 222);

// Maps degrees to a unit square: x grows eastward from 0 at −180°, y grows southward from 0 at the
// northern edge. Longitude 0, latitude 0 gives (0.5, 0.5). Latitudes beyond the map are taken as
// its edge; longitudes are not wrapped.
QPointF mercator(double longitude, double latitude)
{
    const double lat = std::clamp(latitude, -maximumLatitude, maximumLatitude) * pi / 180;
    const double x = (longitude + 180) / 360;
    const double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / pi) / 2;
    return {x, y};
}

QPointF inverseMercator(const QPointF &unit)
{
    double longitude = unit.x() * 360 - 180;
    // An x outside 0 … 1 is a neighbouring copy of the world and is wrapped back: x = 1.25 gives
    // 270°, then fmod(810, 360) − 180 = −90°. The result is −180 or more and below 180, so 180
    // itself comes out as −180.
    longitude = std::fmod(longitude + 540, 360) - 180;
    const double n = pi * (1 - 2 * unit.y());
    const double latitude = std::atan(std::sinh(n)) * 180 / pi;
    return {longitude, latitude};
}

QColor pinColor(MapPin::Color color);

// The pin as drawn: a head of pinRadius on a short needle whose tip is the bottom centre.
QImage makePinSprite(MapPin::Color color, qreal ratio)
{
    // With a radius of 6 the picture is 16 by 21 points, the tip at (8, 20) and the head's centre
    // at (8, 8). paint and pinAt rely on these proportions, so a change here must be carried over
    // to them.
    const qreal r = MapCanvas::pinRadius;
    const QSizeF size(2 * r + 4, 3 * r + 3);
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    // From here on the painter works in points while the image holds ratio times as many pixels:
    // 32 by 42 at ratio 2.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor c = pinColor(color);
    const QPointF tip(size.width() / 2, size.height() - 1);
    const QPointF head = tip - QPointF(0, 2 * r);
    painter.setPen(QPen(c.darker(160), 1.2));
    painter.drawLine(tip, head);
    painter.setBrush(c);
    painter.drawEllipse(head, r, r);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(head - QPointF(2, 2), r / 3, r / 3);
    return image;
}

// Keeps one picture per colour and redraws it when the device pixel ratio differs from the one it
// was made for. The starting ratio of 0 matches no real device, so the first use draws it. The
// reference points into the cache, and its picture is replaced when the same colour is asked for
// at another ratio.
const QImage &pinSprite(MapPin::Color color, qreal ratio)
{
    static QImage sprites[3];
    static qreal ratios[3] = {0, 0, 0};
    const int index = std::clamp(int(color), 0, 2);
    if (ratios[index] != ratio) {
        sprites[index] = makePinSprite(color, ratio);
        ratios[index] = ratio;
    }
    return sprites[index];
}

QColor pinColor(MapPin::Color color)
{
    switch (color) {
    case MapPin::Green:
        return QColor(40, 170, 60);
    case MapPin::Purple:
        return QColor(140, 60, 190);
    case MapPin::Red:
        break;
    }
    // Red and any value outside the enum end here.
    return QColor(215, 40, 40);
}
} // namespace

MapCanvas::MapCanvas(QObject *parent)
    : QObject(parent)
{
}

// The source is not owned, but its callbacks are cleared through the pointer, so it must still be
// alive here. Without this, a tile arriving later would call into a destroyed canvas through the
// captured this.
MapCanvas::~MapCanvas()
{
    if (m_tileSource) {
        m_tileSource->tileArrived = nullptr;
        m_tileSource->tileFailed = nullptr;
    }
}

void MapCanvas::setTileSource(MapTileSource *source)
{
    if (m_tileSource == source)
        return;
    // The old source is written to before it is let go, so it must outlive this call. Passing null
    // detaches the canvas and leaves plain sea.
    if (m_tileSource)
        m_tileSource->tileArrived = nullptr;
    m_tileSource = source;
    if (m_tileSource)
        m_tileSource->tileArrived = [this] {
            emit changed();
        };
    emit changed();
}

void MapCanvas::setViewportSize(const QSize &size)
{
    // At least one pixel each way, so that images and zoom calculations never meet an empty view.
    const QSize valid(std::max(1, size.width()), std::max(1, size.height()));
    if (valid == m_viewportSize)
        return;
    // The zoom level stays: a larger view shows more of the map, not a larger map.
    const double zoom = zoomLevel();
    m_viewportSize = valid;
    // Altitude spans the view from top to bottom, so at an unchanged zoom a height going from 300
    // to 600 doubles it. setCamera then applies the limits for the new height. As the altitude is
    // already stored, setCamera stays silent unless a limit alters it, which is why changed is
    // emitted below as well.
    m_camera.altitude = altitudeForZoom(zoom, m_viewportSize.height());
    setCamera(m_camera);
    emit changed();
}

// The scale halves with each zoom level, and the altitude is that scale times the view's height:
// zoom 1 at 300 pixels gives about 23,481,455 metres. The equator's scale is used at every
// latitude.
double MapCanvas::altitudeForZoom(double zoom, int viewportHeight)
{
    return metresPerPixelAtZoom0 / std::pow(2.0, zoom) * std::max(1, viewportHeight);
}

// Inverse of altitudeForZoom for altitudes of 1 metre or more; smaller ones count as 1, which
// keeps the logarithm finite.
double MapCanvas::zoomForAltitude(double altitude, int viewportHeight)
{
    return std::log2(metresPerPixelAtZoom0 * std::max(1, viewportHeight) / std::max(1.0, altitude));
}

double MapCanvas::zoomLevel() const
{
    return zoomForAltitude(m_camera.altitude, m_viewportSize.height());
}

void MapCanvas::setCamera(const Camera &camera)
{
    Camera held = camera;
    const int maxZoom = m_tileSource ? m_tileSource->maximumZoomLevel() : 19;
    // The upper limit is the lower of the fixed maximum and the altitude of zoom 0. At a height of
    // 300 zoom 0 would need about 47,000 km, so the fixed 40,000 km holds; at a height of 100 zoom
    // 0 holds, at about 15,650 km.
    const double highest = std::min(maximumAltitude, altitudeForZoom(0, m_viewportSize.height()));
    const double lowest = std::max(minimumAltitude, altitudeForZoom(maxZoom, m_viewportSize.height()));
    // std::clamp cannot repair NaN, so values that are not finite are replaced first: the altitude
    // by the highest allowed, latitude and longitude by 0.
    held.altitude = std::clamp(std::isfinite(held.altitude) ? held.altitude : highest, lowest, highest);
    held.latitude =
        std::clamp(std::isfinite(held.latitude) ? held.latitude : 0, -maximumLatitude, maximumLatitude);
    // Wraps past the date line: 190 becomes fmod(730, 360) − 180 = −170.
    held.longitude = std::isfinite(held.longitude) ? std::fmod(held.longitude + 540, 360) - 180 : 0;
    // Compared after the limits are applied, so pushing against a limit emits nothing and causes
    // no repaint.
    if (held == m_camera)
        return;
    m_camera = held;
    emit changed();
}

// Works in the unit square, finds the smallest box around the points and derives the zoom that
// fits it inside the padding. The result is not held to the tile source's limits, since a static
// method knows no source; fitToCoordinates passes it through setCamera for that.
MapCanvas::Camera MapCanvas::cameraFitting(
    const QList<QPointF> &coordinates, const QSize &viewport, int padding)
{
    Camera camera;
    const int width = std::max(1, viewport.width()), height = std::max(1, viewport.height());
    if (coordinates.isEmpty()) {
        camera.latitude = 20;
        camera.longitude = 0;
        // With no coordinates, the zoom makes the whole world as wide as the view's shorter side,
        // but never goes below level 0.
        camera.altitude = altitudeForZoom(std::max(0.0, std::log2(std::min(width, height) / 256.0)), height);
        return camera;
    }
    std::vector<double> xs;
    xs.reserve(size_t(coordinates.size()));
    // The bounds start inverted, so the first point sets both of them.
    double minY = 1, maxY = 0;
    for (const QPointF &c : coordinates) {
        const QPointF m = mercator(c.x(), c.y());
        xs.push_back(m.x());
        minY = std::min(minY, m.y());
        maxY = std::max(maxY, m.y());
    }
    std::sort(xs.begin(), xs.end());
    // The span is the world minus its widest empty gap; the gap around the date line is one of them.
    double gap = 1 - (xs.back() - xs.front());
    double west = xs.front(), east = xs.back();
    // For longitudes 170 and −170, x is 0.972 and 0.028. The gap between them, 0.944, beats the
    // 0.056 across the date line, so west becomes 0.972 and east 1.028. The centre is then x = 1,
    // the date line, and the span only 20°. The sort above is needed for neighbours to be
    // adjacent.
    for (size_t i = 1; i < xs.size(); ++i) {
        if (xs[i] - xs[i - 1] > gap) {
            gap = xs[i] - xs[i - 1];
            west = xs[i];
            east = xs[i - 1] + 1;
        }
    }
    const double spanX = east - west, spanY = maxY - minY;
    const QPointF centre = inverseMercator(QPointF((west + east) / 2, (minY + maxY) / 2));
    camera.longitude = centre.x();
    camera.latitude = centre.y();
    // One point, or several at the same place, has no span to fit and would divide by nothing, so
    // a fixed altitude is used.
    if (spanX <= 1e-9 && spanY <= 1e-9) {
        camera.altitude = singlePinAltitude;
        return camera;
    }
    // Padding larger than half the view leaves one pixel of room instead of none or a negative
    // amount.
    const double roomX = std::max(1, width - 2 * padding), roomY = std::max(1, height - 2 * padding);
    // The width in pixels the whole world may have for both spans to fit. A span of 0.1 in 320
    // pixels of room allows 3200, which is zoom log2(3200 / 256) ≈ 3.64. An axis without extent
    // sets no practical limit, which is what 1e12 expresses.
    const double worldPixels = std::min(spanX > 0 ? roomX / spanX : 1e12, spanY > 0 ? roomY / spanY : 1e12);
    const double zoom = std::log2(worldPixels / tileSize);
    // Points lying very close together bring the view no nearer than 25 km.
    camera.altitude = std::max(singlePinAltitude / 4, altitudeForZoom(zoom, height));
    return camera;
}

void MapCanvas::fitToCoordinates(const QList<QPointF> &coordinates, int padding)
{
    setCamera(cameraFitting(coordinates, m_viewportSize, padding));
}

void MapCanvas::fitToPins(int padding)
{
    QList<QPointF> coordinates;
    coordinates.reserve(m_pins.size());
    for (const MapPin &pin : std::as_const(m_pins))
        coordinates.append(QPointF(pin.longitude, pin.latitude));
    fitToCoordinates(coordinates, padding);
}

// The selection is an index into the list, so it is dropped with the old list; a caller that wants
// it kept must select again afterwards.
void MapCanvas::setPins(const QList<MapPin> &pins)
{
    m_pins = pins;
    m_selectedPin = -1;
    emit changed();
}

void MapCanvas::setPolylines(const QList<MapPolyline> &lines)
{
    m_polylines = lines;
    emit changed();
}

void MapCanvas::setSelectedPin(int index)
{
    // Keeps the rule that m_selectedPin is either −1 or a valid index, which calloutRect and
    // paintCallout depend on when they read the pin without a check of their own.
    const int valid = index >= 0 && index < m_pins.size() ? index : -1;
    if (valid == m_selectedPin)
        return;
    m_selectedPin = valid;
    emit changed();
}

void MapCanvas::setUserPosition(const QPointF &longitudeLatitude, bool valid)
{
    // While there is no valid position, a different coordinate changes nothing on screen and does
    // not cause a repaint.
    if (valid == m_hasUserPosition && (!valid || longitudeLatitude == m_userPosition))
        return;
    m_userPosition = longitudeLatitude;
    m_hasUserPosition = valid;
    emit changed();
}

QPointF MapCanvas::worldPixelForCoordinate(double longitude, double latitude, double zoom) const
{
    return mercator(longitude, latitude) * (tileSize * std::pow(2.0, zoom));
}

// Takes the distance from the camera's centre in world pixels and adds half the viewport. If the
// world is 1000 pixels wide, a point 900 to the right is moved to 100 on the left, so horizontally
// nothing lies further than half a world away.
QPointF MapCanvas::pointForCoordinate(double longitude, double latitude) const
{
    const double zoom = zoomLevel();
    const double world = tileSize * std::pow(2.0, zoom);
    const QPointF centre = worldPixelForCoordinate(m_camera.longitude, m_camera.latitude, zoom);
    QPointF p = worldPixelForCoordinate(longitude, latitude, zoom) - centre;
    // The copy of the world nearest the centre.
    p.setX(p.x() - world * std::round(p.x() / world));
    return p + QPointF(m_viewportSize.width() / 2.0, m_viewportSize.height() / 2.0);
}

QPointF MapCanvas::coordinateForPoint(const QPointF &point) const
{
    const double zoom = zoomLevel();
    const double world = tileSize * std::pow(2.0, zoom);
    const QPointF centre = worldPixelForCoordinate(m_camera.longitude, m_camera.latitude, zoom);
    const QPointF p = centre + point - QPointF(m_viewportSize.width() / 2.0, m_viewportSize.height() / 2.0);
    // Above or below the map the answer is the edge latitude. x needs no clamp because
    // inverseMercator wraps it.
    return inverseMercator(QPointF(p.x() / world, std::clamp(p.y() / world, 0.0, 1.0)));
}

void MapCanvas::panBy(const QPointF &delta)
{
    const QPointF centre(m_viewportSize.width() / 2.0, m_viewportSize.height() / 2.0);
    // Dragging right by delta brings to the centre what was delta to its left, hence the minus.
    const QPointF c = coordinateForPoint(centre - delta);
    Camera camera = m_camera;
    camera.longitude = c.x();
    camera.latitude = c.y();
    setCamera(camera);
}

void MapCanvas::zoomBy(double factor, const QPointF &anchor)
{
    // Written this way round so that NaN is refused along with zero and negative factors.
    if (!(factor > 0))
        return;
    const QPointF before = coordinateForPoint(anchor);
    Camera camera = m_camera;
    camera.altitude /= factor;
    // setCamera may stop short at an altitude limit. The anchor is therefore measured again from
    // the camera as it now stands, not computed from factor.
    setCamera(camera);
    // Back under the anchor.
    const QPointF now = pointForCoordinate(before.x(), before.y());
    panBy(anchor - now);
}

// Searches backwards because paint draws later pins over earlier ones. The hit area is a circle of
// 9 points around the head's centre, 12 above the coordinate. Pins that paint left out for sharing
// a cell are tested too.
int MapCanvas::pinAt(const QPointF &point) const
{
    for (qsizetype i = m_pins.size() - 1; i >= 0; --i) {
        const MapPin &pin = m_pins.at(i);
        const QPointF p = pointForCoordinate(pin.longitude, pin.latitude);
        // The head of the pin stands above its point.
        if (QLineF(p - QPointF(0, 2 * pinRadius), point).length() <= pinRadius + 3)
            return int(i);
    }
    return -1;
}

QRectF MapCanvas::calloutRect() const
{
    if (m_selectedPin < 0)
        return {};
    const MapPin &pin = m_pins.at(m_selectedPin);
    QFont titleFont;
    titleFont.setBold(true);
    QFont subtitleFont;
    subtitleFont.setPointSizeF(subtitleFont.pointSizeF() * 0.85);
    const double textWidth = std::max(QFontMetricsF(titleFont).horizontalAdvance(pin.title),
        QFontMetricsF(subtitleFont).horizontalAdvance(pin.subtitle));
    // The 20 matches the 10-point text insets in paintCallout, and the 28 makes room for the
    // accessory. A text 100 wide with an accessory gives 148; texts beyond the limit of 360 are
    // elided when painted.
    const double width = std::min(360.0, textWidth + 20 + (pin.hasAccessory ? 28 : 0));
    const double height = pin.subtitle.isEmpty() ? 28 : 44;
    const QPointF p = pointForCoordinate(pin.longitude, pin.latitude);
    // The box ends 8 points above the top of the pin's head, which is 3 radii above the
    // coordinate; paintCallout fills those 8 points with the arrow.
    return QRectF(p.x() - width / 2, p.y() - 3 * pinRadius - 8 - height, width, height);
}

QRectF MapCanvas::calloutAccessoryRect() const
{
    if (m_selectedPin < 0 || !m_pins.at(m_selectedPin).hasAccessory)
        return {};
    const QRectF callout = calloutRect();
    return QRectF(callout.right() - 26, callout.center().y() - 10, 20, 20);
}

void MapCanvas::paintTiles(QPainter &painter, double zoom)
{
    painter.fillRect(QRectF(QPointF(), QSizeF(m_viewportSize)), seaColor);
    if (!m_tileSource)
        return;
    const int maxZoom = m_tileSource->maximumZoomLevel();
    // Uses the nearest whole level and scales its tiles: zoom 3.4 draws level 3 at 1.32 times its
    // size, zoom 3.6 draws level 4 at 0.76 times.
    const int z = std::clamp(int(std::floor(zoom + 0.5)), 0, maxZoom);
    const double scale = std::pow(2.0, zoom - z);
    const double drawn = tileSize * scale;
    const int count = 1 << z;
    const QPointF centre = worldPixelForCoordinate(m_camera.longitude, m_camera.latitude, z);
    // In pixels of level z, so the viewport is divided by scale; the multiplication by scale in
    // target turns positions back into view points.
    const QPointF topLeft = centre - QPointF(m_viewportSize.width(), m_viewportSize.height()) / (2 * scale);
    const int firstX = int(std::floor(topLeft.x() / tileSize));
    // Rows stop at the map's edges, where the sea colour stays visible. Columns are left
    // unbounded, because the world repeats sideways.
    const int firstY = std::max(0, int(std::floor(topLeft.y() / tileSize)));
    const int lastX = int(std::floor((topLeft.x() + m_viewportSize.width() / scale) / tileSize));
    const int lastY =
        std::min(count - 1, int(std::floor((topLeft.y() + m_viewportSize.height() / scale) / tileSize)));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            // % keeps the sign in C++, so count is added before the second one: column −1 of 8
            // becomes 7.
            const int wrapped = ((x % count) + count) % count;
            const QRectF target(
                (x * tileSize - topLeft.x()) * scale, (y * tileSize - topLeft.y()) * scale, drawn, drawn);
            QImage image = m_tileSource->tile(z, wrapped, y);
            if (!image.isNull()) {
                // The extra half point makes neighbours overlap, which hides seams where scaled
                // tile edges fall between pixels.
                painter.drawImage(target.adjusted(0, 0, 0.5, 0.5), image);
                continue;
            }
            // Until it comes: the nearest coarser tile there is, enlarged.
            for (int up = 1; up <= z; ++up) {
                // Each level up halves the tile numbers. For column 13 two levels up, the parent
                // is 3, split into 4 parts per side; 13 % 4 = 1 picks the second part, pixels 64
                // to 128 of a 256-pixel tile. If no ancestor is there, the sea remains.
                const QImage parent = m_tileSource->tile(z - up, wrapped >> up, y >> up);
                if (parent.isNull())
                    continue;
                const int part = 1 << up;
                const double side = double(parent.width()) / part;
                const QRectF source((wrapped % part) * side, (y % part) * side, side, side);
                painter.drawImage(target.adjusted(0, 0, 0.5, 0.5), parent, source);
                break;
            }
        }
    }
    painter.restore();
    // Must follow the loops, since the source may drop tiles this paint did not ask for.
    m_tileSource->paintDidEnd();
}

void MapCanvas::paint(QPainter &painter)
{
    const double zoom = zoomLevel();
    painter.save();
    painter.setClipRect(QRectF(QPointF(), QSizeF(m_viewportSize)));
    paintTiles(painter, zoom);
    painter.setRenderHint(QPainter::Antialiasing, true);

    const QRectF visible = QRectF(QPointF(), QSizeF(m_viewportSize)).adjusted(-20, -30, 20, 10);
    for (const MapPolyline &line : std::as_const(m_polylines)) {
        if (line.coordinates.size() < 2)
            continue;
        QPolygonF polygon;
        polygon.reserve(line.coordinates.size());
        for (const QPointF &c : line.coordinates)
            polygon << pointForCoordinate(c.x(), c.y());
        // A level or upright line has a bounding box without height or width, which QRectF never
        // counts as intersecting; the extra point on each side gives it an area.
        if (!polygon.boundingRect().adjusted(-1, -1, 1, 1).intersects(visible))
            continue;
        painter.setPen(QPen(line.color, line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(polygon);
    }

    // Pins off the view are not drawn, and of pins that fall on the same few points only one: a
    // whole country's events at one zoom stay a few hundred shapes.
    const double world = tileSize * std::pow(2.0, zoom);
    const QPointF centre = mercator(m_camera.longitude, m_camera.latitude) * world;
    const QPointF middle(m_viewportSize.width() / 2.0, m_viewportSize.height() / 2.0);
    // Gives the same result as pointForCoordinate, but with the zoom and centre worked out once
    // for the whole list of pins.
    const auto project = [&](double longitude, double latitude) {
        QPointF p = mercator(longitude, latitude) * world - centre;
        p.setX(p.x() - world * std::round(p.x() / world));
        return p + middle;
    };
    QSet<quint64> cells;
    cells.reserve(m_pins.size());
    m_lastDrawnPinCount = 0;
    for (qsizetype i = 0; i < m_pins.size(); ++i) {
        const MapPin &pin = m_pins.at(i);
        const QPointF p = project(pin.longitude, pin.latitude);
        if (!visible.contains(p))
            continue;
        // Packs a 4 by 4 point cell into one key, x in the upper half and y in the lower. The 1000
        // keeps the slightly negative cells of the margin positive: x = −20 is cell −5, stored as
        // 995.
        const quint64 cell = (quint64(quint32(int(std::floor(p.x() / 4)) + 1000)) << 32)
            | quint32(int(std::floor(p.y() / 4)) + 1000);
        // The first pin in a cell wins, but the selected one is drawn regardless, so that its
        // callout never points at nothing.
        if (i != m_selectedPin && cells.contains(cell))
            continue;
        cells.insert(cell);
        ++m_lastDrawnPinCount;
        // A picture of the pin, drawn once per colour: thousands of pins are blits, not paths.
        const QImage &sprite =
            pinSprite(pin.color, painter.device() ? painter.device()->devicePixelRatioF() : 1);
        const QSizeF size = sprite.deviceIndependentSize();
        // Puts the sprite's tip, at (8, 20), on the coordinate. Rounding to whole points keeps the
        // copy sharp: (100.4, 50.3) places the corner at (92, 30).
        painter.drawImage(
            QPointF(std::round(p.x() - size.width() / 2), std::round(p.y() - size.height() + 1)), sprite);
    }

    if (m_hasUserPosition) {
        const QPointF p = pointForCoordinate(m_userPosition.x(), m_userPosition.y());
        painter.setPen(QPen(Qt::white, 2.5));
        painter.setBrush(QColor(20, 120, 250));
        painter.drawEllipse(p, 6, 6);
    }
    // Painted last, so neither pins nor the user's dot cover it.
    paintCallout(painter);
    painter.restore();
}

void MapCanvas::paintCallout(QPainter &painter)
{
    if (m_selectedPin < 0)
        return;
    const MapPin &pin = m_pins.at(m_selectedPin);
    const QRectF box = calloutRect();
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    const QPointF tip(box.center().x(), box.bottom() + 8);
    QPainterPath arrow;
    // The arrow starts one point inside the box so that the two shapes overlap and unite into one
    // outline, with no line drawn between them.
    arrow.moveTo(tip.x() - 8, box.bottom() - 1);
    arrow.lineTo(tip);
    arrow.lineTo(tip.x() + 8, box.bottom() - 1);
    arrow.closeSubpath();
    path = path.united(arrow);
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    painter.setBrush(QColor(255, 255, 255, 240));
    painter.drawPath(path);
    const QRectF text = box.adjusted(10, 4, pin.hasAccessory ? -32 : -10, -4);
    QFont titleFont = painter.font();
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    const int flags = Qt::AlignLeft | Qt::TextSingleLine;
    if (pin.subtitle.isEmpty()) {
        painter.drawText(text, flags | Qt::AlignVCenter,
            QFontMetricsF(titleFont).elidedText(pin.title, Qt::ElideRight, text.width()));
    } else {
        painter.drawText(QRectF(text.x(), text.y(), text.width(), text.height() / 2),
            flags | Qt::AlignVCenter,
            QFontMetricsF(titleFont).elidedText(pin.title, Qt::ElideRight, text.width()));
        QFont subtitleFont = titleFont;
        subtitleFont.setBold(false);
        subtitleFont.setPointSizeF(subtitleFont.pointSizeF() * 0.85);
        painter.setFont(subtitleFont);
        painter.setPen(QColor(70, 70, 70));
        painter.drawText(QRectF(text.x(), text.center().y(), text.width(), text.height() / 2),
            flags | Qt::AlignVCenter,
            QFontMetricsF(subtitleFont).elidedText(pin.subtitle, Qt::ElideRight, text.width()));
    }
    if (pin.hasAccessory) {
        // The same rectangle is offered to callers for hit testing, so the drawn button and the
        // area that answers stay together.
        const QRectF accessory = calloutAccessoryRect();
        painter.setPen(QPen(QColor(20, 110, 230), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(accessory.adjusted(1, 1, -1, -1));
        QFont font = titleFont;
        font.setItalic(true);
        painter.setFont(font);
        painter.drawText(accessory, Qt::AlignCenter, QStringLiteral("i"));
    }
}

// Resizes the canvas itself and leaves it at that size, with the zoom kept as far as the limits
// allow. Tiles not yet there appear as enlarged coarser ones or as sea.
QImage MapCanvas::renderImage(const QSize &size)
{
    setViewportSize(size);
    QImage image(m_viewportSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(seaColor);
    QPainter painter(&image);
    paint(painter);
    return image;
}
