#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

struct WorldVectorMapStyle
{
    QColor sea {166, 198, 222};
    QColor land {232, 226, 206};
    QColor coast {110, 134, 156};
    QColor border {150, 126, 140};
};

// The world as land, sea and country borders (Natural Earth at 1:110m, 1:50m and 1:10m, made by
// tools/WorldMapData into resources/data/WorldMap.kwmap), drawn as Web-Mercator map tiles: the
// map the program shows where no tile server is set, or while it cannot be reached.
//
// Drawing only reads the map, so one map serves every thread at once.
class WorldVectorMap
{
public:
    using Style = WorldVectorMapStyle;

    // The map compiled into the program (":/data/WorldMap.kwmap"), read on first use; an empty map
    // (all sea, logged) when the program was built without it.
    static std::shared_ptr<const WorldVectorMap> shared();
    // A map from the bytes of a map file; empty, with the reason in *error, when they are not one.
    static std::shared_ptr<const WorldVectorMap> fromData(const QByteArray &data, QString *error = nullptr);
    static std::shared_ptr<const WorldVectorMap> fromFile(const QString &path, QString *error = nullptr);

    bool isEmpty() const { return m_scales.empty(); }
    // Scale denominators in millions, coarsest first (110, 50, 10).
    std::vector<int> scales() const;

    // Tile x (column from longitude −180°), y (row from the northern edge) of zoom level z, drawn
    // into the square of `pixels` at the painter's origin. Tiles outside 0 … 2^z − 1 are sea.
    void drawTile(QPainter &painter, int z, int x, int y, int pixels = 256, const Style &style = {}) const;
    // The same as an opaque RGBA image (8 bits a channel, the byte order OpenGL uploads as RGBA).
    QImage tileImage(int z, int x, int y, int pixels = 256, const Style &style = {}) const;

    // Web-Mercator position of a longitude and latitude in degrees: the world is the unit square,
    // x eastward from −180°, y southward from 85.05°; latitudes towards the poles are held at ±89°.
    static QPointF mercator(double longitude, double latitude);

private:
    struct Shape
    {
        std::vector<QPolygonF> rings; // land: one polygon, holes included (odd-even); borders: one line
        QRectF bounds;
    };
    struct Scale
    {
        int denominator = 0;
        std::vector<Shape> land;
        std::vector<Shape> borders;
    };
    bool read(const QByteArray &data, QString *error);
    const Scale &scaleForZoom(int z) const;

    std::vector<Scale> m_scales;
};
