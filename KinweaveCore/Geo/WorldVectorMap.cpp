/*
 * Decodes a compact binary world map into polygons and lines in Web-Mercator units and paints
 * square tiles from them. Loading runs from shared through fromFile and fromData to read, which
 * pulls every value through one bounds-checked Reader and joins shared arcs into land rings and
 * border lines. Load failures give an empty map rather than a null pointer, so callers can draw
 * without a check and get sea. Drawing picks one scale for the zoom, skips shapes whose bounds
 * miss the tile, and clips land rings in pixel space before filling them as one path.
 */
#include "KinweaveCore/Geo/WorldVectorMap.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

Q_LOGGING_CATEGORY(lcWorldMap, "kinweave.geo.worldmap")

namespace {

constexpr double pi = 3.14159265358979323846;
// Far more than the files hold; a count beyond it means the file is damaged.
constexpr quint64 maximumCount = 10'000'000;

// A cursor over the bytes whose failure flag is sticky: once m_ok is false nothing sets it back,
// so callers may read several values and test ok() afterwards. m_position never passes m_size,
// which keeps the unsigned subtraction m_size - m_position from wrapping.
class Reader
{
public:
    // Keeps a pointer into the array without copying it, so the array must outlive the reader and
    // stay unchanged.
    explicit Reader(const QByteArray &data)
        : m_data(reinterpret_cast<const unsigned char *>(data.constData()))
        , m_size(size_t(data.size()))
    {
    }
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_position == m_size; }
    // Seven bits a byte, lowest group first, the high bit meaning that more follow: AC 02 gives
    // 0x2C + (2 << 7) = 300. Data that ends early, or a tenth byte that still asks for more, fails
    // and yields 0.
    quint64 varint()
    {
        quint64 value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_position >= m_size)
                break;
            const unsigned char byte = m_data[m_position++];
            value |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return value;
        }
        m_ok = false;
        return 0;
    }
    // Undoes zigzag coding, which keeps small negative numbers short: 0, 1, 2, 3 become 0, -1, 1,
    // -2.
    qint64 signedVarint()
    {
        const quint64 value = varint();
        return (value & 1) ? -qint64(value >> 1) - 1 : qint64(value >> 1);
    }
    // A count that the rest of the data can hold, at one byte an item at least.
    quint64 count()
    {
        const quint64 value = varint();
        if (value > maximumCount || value > m_size - m_position)
            m_ok = false;
        // After any earlier failure this is 0 too, so loops and allocations sized by a count do
        // nothing on damaged data.
        return m_ok ? value : 0;
    }
    double float64()
    {
        double value = 0;
        if (m_size - m_position < sizeof value) {
            m_ok = false;
            return 0;
        }
        // Copied because the position need not be aligned for a double; the bytes are taken in the
        // machine's own order.
        memcpy(&value, m_data + m_position, sizeof value);
        m_position += sizeof value;
        return value;
    }
    // Moves on only when the text matches; a mismatch leaves the position where it was and marks
    // the reader failed.
    bool expect(const char *text)
    {
        const size_t length = strlen(text);
        if (m_size - m_position < length || memcmp(m_data + m_position, text, length) != 0)
            return m_ok = false;
        m_position += length;
        return true;
    }
    void fail() { m_ok = false; }

private:
    const unsigned char *m_data;
    size_t m_size;
    size_t m_position = 0;
    bool m_ok = true;
};

QRectF boundsOf(const std::vector<QPolygonF> &rings)
{
    // A default rectangle is null, and uniting with a null rectangle gives the other one, so the
    // origin does not creep into the bounds.
    QRectF bounds;
    for (const QPolygonF &ring : rings)
        bounds = bounds.united(ring.boundingRect());
    return bounds;
}

// Sutherland–Hodgman against one side of the clip rectangle: the part of the ring on the inner side
// of the line, with points on the line where edges cross it. The winding number of every point
// inside the rectangle is kept, so rings clipped one by one fill as the whole rings would.
template<class Inside, class Cross>
QPolygonF clipSide(const QPolygonF &ring, Inside inside, Cross cross)
{
    QPolygonF result;
    if (ring.isEmpty())
        return result;
    result.reserve(ring.size() + 4);
    // Starting from the last point makes the first step handle the closing edge, so the ring need
    // not repeat its first point.
    QPointF previous = ring.last();
    bool previousInside = inside(previous);
    for (const QPointF &point : ring) {
        const bool pointInside = inside(point);
        // The crossing goes in before the point: an edge coming in adds crossing and point, an
        // edge going out only the crossing. Since cross is called only when the two ends lie on
        // different sides, its divisor is not zero.
        if (pointInside != previousInside)
            result.append(cross(previous, point));
        if (pointInside)
            result.append(point);
        previous = point;
        previousInside = pointInside;
    }
    return result;
}

// Cuts the ring by the four sides in turn, each pass working on what the last one left; a ring
// wholly outside one side comes out empty. The crossings are found by linear interpolation: for
// the left side at -2, the edge from (-6, 10) to (2, 30) is cut halfway, at (-2, 20).
QPolygonF clipRing(const QPolygonF &ring, const QRectF &clip)
{
    const auto atX = [](double x) {
        return [x](const QPointF &a, const QPointF &b) {
            return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
        };
    };
    const auto atY = [](double y) {
        return [y](const QPointF &a, const QPointF &b) {
            return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
        };
    };
    const double left = clip.left(), right = clip.right(), top = clip.top(), bottom = clip.bottom();
    QPolygonF result = clipSide(
        ring, [left](const QPointF &p) { return p.x() >= left; }, atX(left));
    result = clipSide(
        result, [right](const QPointF &p) { return p.x() <= right; }, atX(right));
    result = clipSide(
        result, [top](const QPointF &p) { return p.y() >= top; }, atY(top));
    return clipSide(
        result, [bottom](const QPointF &p) { return p.y() <= bottom; }, atY(bottom));
}

} // namespace

QPointF WorldVectorMap::mercator(double longitude, double latitude)
{
    // Keeps the tangent and cosine away from the poles, where the result would run off to
    // infinity. Longitude 0, latitude 0 gives (0.5, 0.5), while 89° north gives a y of about
    // -0.25, above the unit square.
    const double phi = std::clamp(latitude, -89.0, 89.0) * pi / 180;
    return {(longitude + 180) / 360, (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / pi) / 2};
}

std::shared_ptr<const WorldVectorMap> WorldVectorMap::shared()
{
    static std::shared_ptr<const WorldVectorMap> map;
    static std::once_flag once;
    // Threads that arrive during the first load wait here until it has finished, so each caller
    // sees the completed map.
    std::call_once(once, [] {
        QString error;
        map = fromFile(QStringLiteral(":/data/WorldMap.kwmap"), &error);
        // Dereferencing is fine even after a failure, as fromFile answers with an empty map and
        // not with null.
        if (map->isEmpty())
            qCWarning(lcWorldMap) << "The world map cannot be read:" << error;
    });
    return map;
}

std::shared_ptr<const WorldVectorMap> WorldVectorMap::fromFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::make_shared<const WorldVectorMap>();
    }
    return fromData(file.readAll(), error);
}

std::shared_ptr<const WorldVectorMap> WorldVectorMap::fromData(const QByteArray &data, QString *error)
{
    auto map = std::make_shared<WorldVectorMap>();
    // Scales read before the damage was found are thrown away, so a map is either complete or
    // empty.
    if (!map->read(data, error))
        map->m_scales.clear();
    return map;
}

// The layout is a tag, a version and a count of scales; each scale holds its denominator, the
// scaling and translation of its coordinates, its arcs, then land polygons and borders that refer
// to those arcs by index. Loops test reader.ok() so that damage ends them early, and the verdict
// is given once at the end.
bool WorldVectorMap::read(const QByteArray &data, QString *error)
{
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    Reader reader(data);
    if (!reader.expect("KWWM"))
        return failed(QStringLiteral("not a world map file"));
    if (reader.varint() != 1)
        return failed(QStringLiteral("a world map of another version"));
    const quint64 scaleCount = reader.count();
    for (quint64 s = 0; s < scaleCount && reader.ok(); ++s) {
        Scale scale;
        scale.denominator = int(reader.varint());
        const double scaleX = reader.float64(), scaleY = reader.float64();
        const double translateX = reader.float64(), translateY = reader.float64();
        // Arcs in Mercator units.
        std::vector<QPolygonF> arcs(reader.count());
        for (QPolygonF &arc : arcs) {
            const quint64 points = reader.count();
            // The count is no larger than the bytes left, which bounds this allocation.
            arc.reserve(qsizetype(points));
            // Points are stored as differences from the one before, starting at zero in every arc.
            // Steps of 10 and -4 give 10 and 6; with a scale of 0.5 and a translation of -180
            // these are longitudes -175 and -177.
            qint64 qx = 0, qy = 0;
            for (quint64 p = 0; p < points && reader.ok(); ++p) {
                qx += reader.signedVarint();
                qy += reader.signedVarint();
                arc.append(mercator(double(qx) * scaleX + translateX, double(qy) * scaleY + translateY));
            }
        }
        // Appends one arc to a ring or line. A reference of 0 or more is the index of an arc taken
        // forwards; a negative one means an arc taken backwards, with -1 for arc 0 and -3 for arc
        // 2. An index beyond the arcs fails the whole file.
        const auto arcFor = [&](qint64 reference, QPolygonF &ring) {
            const quint64 index = quint64(reference < 0 ? -1 - reference : reference);
            if (index >= arcs.size()) {
                reader.fail();
                return;
            }
            const QPolygonF &arc = arcs[index];
            // Consecutive arcs share their end point.
            const qsizetype start = ring.isEmpty() ? 0 : 1;
            if (reference >= 0) {
                for (qsizetype i = start; i < arc.size(); ++i)
                    ring.append(arc[i]);
            } else {
                // Backwards, the shared point is the arc's last one, so that is the one skipped.
                for (qsizetype i = arc.size() - 1 - start; i >= 0; --i)
                    ring.append(arc[i]);
            }
        };
        const quint64 polygons = reader.count();
        for (quint64 p = 0; p < polygons && reader.ok(); ++p) {
            Shape shape;
            const quint64 rings = reader.count();
            for (quint64 r = 0; r < rings && reader.ok(); ++r) {
                QPolygonF ring;
                const quint64 references = reader.count();
                for (quint64 a = 0; a < references && reader.ok(); ++a)
                    arcFor(reader.signedVarint(), ring);
                // Fewer than three points enclose no area.
                if (ring.size() >= 3)
                    shape.rings.push_back(std::move(ring));
            }
            // Land across the 180th meridian (east Siberia, Fiji) is one ring whose edges jump across
            // the world: it is laid out continuously past the edge, and drawn again a world away.
            // The edge along the bottom of Antarctica is no such jump.
            bool crosses = false;
            for (QPolygonF &ring : shape.rings) {
                double shift = 0;
                for (qsizetype i = 1; i < ring.size(); ++i) {
                    // This point has already been moved by the shift, so the difference compares
                    // neighbours in the continuous layout. From 0.99 to 0.01 the step is -0.98,
                    // the shift becomes 1 and the point lands at 1.01; a following 0.02 then lands
                    // at 1.02 with no new jump.
                    const QPointF previous = ring[i - 1];
                    const double dx = ring[i].x() + shift - previous.x();
                    const bool polar = ring[i].y() > 0.95 || previous.y() > 0.95 || ring[i].y() < 0.05
                        || previous.y() < 0.05;
                    if (std::abs(dx) > 0.5 && !polar) {
                        shift += dx > 0 ? -1 : 1;
                        crosses = true;
                    }
                    ring[i].rx() += shift;
                }
            }
            shape.bounds = boundsOf(shape.rings);
            if (crosses) {
                Shape copy = shape;
                // Moves the copy towards the side the shape did not spill over: bounds from 0.6 to
                // 1.05 get a copy from -0.4 to 0.05, whose end shows at the western edge. The copy
                // is made before the original is moved into the list.
                const double by = shape.bounds.left() < 0 ? 1 : -1;
                for (QPolygonF &ring : copy.rings)
                    ring.translate(by, 0);
                copy.bounds = boundsOf(copy.rings);
                scale.land.push_back(std::move(copy));
            }
            if (!shape.rings.empty())
                scale.land.push_back(std::move(shape));
        }
        const quint64 borders = reader.count();
        for (quint64 b = 0; b < borders && reader.ok(); ++b) {
            QPolygonF line;
            // Border references are read without zigzag coding, unlike those of rings: a stored 3
            // is arc 3 here, but would be -2 in a ring.
            arcFor(qint64(reader.varint()), line);
            // A border that crosses the 180th meridian jumps from one edge of the world to the other:
            // it is drawn as the two lines on either side.
            qsizetype start = 0;
            // Runs one past the last point so that the final piece is closed by the same code. For
            // x values 0.97, 0.99, 0.01, 0.03 the break at index 2 gives the pieces 0–1 and 2–3; a
            // piece of a single point is dropped.
            for (qsizetype i = 1; i <= line.size(); ++i) {
                if (i < line.size() && std::abs(line[i].x() - line[i - 1].x()) <= 0.5)
                    continue;
                if (i - start >= 2) {
                    Shape shape;
                    shape.rings.push_back(line.mid(start, i - start));
                    shape.bounds = boundsOf(shape.rings);
                    scale.borders.push_back(std::move(shape));
                }
                start = i;
            }
        }
        if (reader.ok())
            m_scales.push_back(std::move(scale));
    }
    // Bytes left over count as damage too, as does a file without scales.
    if (!reader.ok() || !reader.atEnd() || m_scales.empty())
        return failed(QStringLiteral("the world map file is damaged"));
    // scaleForZoom picks by position and relies on the coarsest scale coming first, whatever the
    // order in the file.
    std::sort(m_scales.begin(), m_scales.end(),
        [](const Scale &a, const Scale &b) { return a.denominator > b.denominator; });
    return true;
}

std::vector<int> WorldVectorMap::scales() const
{
    std::vector<int> denominators;
    for (const Scale &scale : m_scales)
        denominators.push_back(scale.denominator);
    return denominators;
}

// The map must not be empty, or the size minus one would wrap around; drawTile returns before this
// for an empty map. With fewer scales than wanted the finest one there is serves: zoom 12 with two
// scales uses index 1.
const WorldVectorMap::Scale &WorldVectorMap::scaleForZoom(int z) const
{
    // A tile of 256 pixels at zoom z spans 360° / 2^z: 1:110m is fine to zoom 2, 1:50m to zoom 4.
    const size_t wanted = z <= 2 ? 0 : (z <= 4 ? 1 : 2);
    return m_scales[std::min(wanted, m_scales.size() - 1)];
}

void WorldVectorMap::drawTile(QPainter &painter, int z, int x, int y, int pixels, const Style &style) const
{
    const QRectF square(0, 0, pixels, pixels);
    // Comes before the checks, so an empty map or a tile outside the world still gives a full
    // square of sea.
    painter.fillRect(square, style.sea);
    // The range of z is tested before the shifts, which would be undefined for a negative or too
    // large count; 1 << 30 still fits an int.
    if (isEmpty() || z < 0 || z > 30 || x < 0 || y < 0 || x >= (1 << z) || y >= (1 << z))
        return;
    const double tiles = double(1 << z);
    // The tile in Mercator units, a little enlarged so that lines crossing its edge are drawn whole.
    const double margin = 2.0 / pixels;
    const QRectF tile(
        (x - margin) / tiles, (y - margin) / tiles, (1 + 2 * margin) / tiles, (1 + 2 * margin) / tiles);
    // The same two pixels beyond the tile. Clipping adds edges along this rectangle, and the coast
    // pen, at most one pixel wide, would show them if they lay on the tile's border.
    const QRectF clip(-2, -2, pixels + 4, pixels + 4);
    // Scales the world to whole tiles, then takes the part from this tile's corner: at zoom 1,
    // column 1, 256 pixels, x 0.75 becomes (1.5 - 1) * 256 = 128.
    const auto toPixels = [&](const QPolygonF &ring) {
        QPolygonF result(ring.size());
        for (qsizetype i = 0; i < ring.size(); ++i)
            result[i] = QPointF((ring[i].x() * tiles - x) * pixels, (ring[i].y() * tiles - y) * pixels);
        return result;
    };

    const Scale &scale = scaleForZoom(z);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath land;
    land.setFillRule(Qt::OddEvenFill);
    for (const Shape &shape : scale.land) {
        if (!shape.bounds.intersects(tile))
            continue;
        for (const QPolygonF &ring : shape.rings) {
            // Clipping keeps the coordinates given to the painter small; at deep zooms the far
            // points of a ring lie millions of pixels away.
            const QPolygonF clipped = clipRing(toPixels(ring), clip);
            if (clipped.size() >= 3) {
                land.moveTo(clipped.first());
                for (qsizetype i = 1; i < clipped.size(); ++i)
                    land.lineTo(clipped[i]);
                land.closeSubpath();
            }
        }
    }
    painter.setPen(QPen(style.coast, z >= 5 ? 1.0 : 0.6));
    painter.setBrush(style.land);
    // Land polygons never overlap, so odd-even over all of them fills each once.
    painter.drawPath(land);

    painter.setPen(QPen(style.border, z >= 4 ? 1.0 : 0.6));
    painter.setBrush(Qt::NoBrush);
    for (const Shape &shape : scale.borders) {
        if (!shape.bounds.intersects(tile))
            continue;
        // read gives each border shape exactly one line.
        const QPolygonF &line = shape.rings.front();
        // The runs of segments that come near the tile.
        QPolygonF run;
        for (qsizetype i = 1; i < line.size(); ++i) {
            // Widened a little: a segment along a meridian or parallel has an empty rectangle.
            const QRectF segment =
                QRectF(line[i - 1], line[i]).normalized().adjusted(-1e-12, -1e-12, 1e-12, 1e-12);
            if (segment.intersects(tile)) {
                // A new run needs the start of its first segment; later segments add only their
                // end, as they begin where the last one stopped.
                if (run.isEmpty())
                    run.append(line[i - 1]);
                run.append(line[i]);
                continue;
            }
            if (run.size() >= 2)
                painter.drawPolyline(toPixels(run));
            run.clear();
        }
        // Draws the run still open when the line ends near the tile.
        if (run.size() >= 2)
            painter.drawPolyline(toPixels(run));
    }
    painter.restore();
}

QImage WorldVectorMap::tileImage(int z, int x, int y, int pixels, const Style &style) const
{
    QImage image(pixels, pixels, QImage::Format_RGBA8888_Premultiplied);
    {
        // The new image's pixels are uninitialised until drawTile fills the square. The inner
        // scope ends the painter before the image is used again.
        QPainter painter(&image);
        drawTile(painter, z, x, y, pixels, style);
    }
    // Opaque, so premultiplied and straight RGBA are the same bytes.
    image.reinterpretAsFormat(QImage::Format_RGBA8888);
    return image;
}
