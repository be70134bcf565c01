// Writes the pin meshes: a needle standing on the globe with a ball for a head (two balls for a pin
// that stands for several), in unit space: the tip at y = −0.5 on the ground, the head up to 0.5.

#include "KinweaveCore/Geo/GLEngine3DSMeshImporter.h"
#include "KinweaveCore/Geo/PinMeshNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr float pi = 3.14159265f;

struct Face
{
    QVector3D a, b, c, color;
    QVector3D normal() const { return QVector3D::normal(a, b, c); }
};

struct Mesh
{
    QList<Face> faces;

    // A triangle facing away from centre.
    void triangle(QVector3D a, QVector3D b, QVector3D c, const QVector3D &centre, const QVector3D &color)
    {
        if (QVector3D::dotProduct(QVector3D::normal(a, b, c), (a + b + c) / 3 - centre) < 0)
            std::swap(b, c);
        faces.append({a, b, c, color});
    }

    // Returns the radius of the largest sphere about centre inside the ball's facets.
    float ball(const QVector3D &centre, float radius, const QVector3D &color)
    {
        const int rings = PinMeshNames::headRings, segments = PinMeshNames::headSegments;
        const auto at = [&](int ring, int segment) {
            const float theta = pi * float(ring) / rings - pi / 2;
            const float phi = 2 * pi * float(segment) / segments;
            return centre
                + radius
                * QVector3D(
                    std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi));
        };
        const qsizetype first = faces.size();
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                const QVector3D a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
                if (r != rings - 1)
                    triangle(a, b, c, centre, color);
                if (r != 0)
                    triangle(a, c, d, centre, color);
            }
        float inner = radius;
        for (qsizetype f = first; f < faces.size(); ++f)
            inner = std::min(inner, QVector3D::dotProduct(faces[f].normal(), faces[f].a - centre));
        return inner;
    }

    void needle(float top, float radius, const QVector3D &color)
    {
        const int segments = 8;
        // The reference point sits on the axis halfway up, at y = -0.15 for a top of 0.2, inside
        // the cone as triangle() needs.
        const QVector3D tip(0, -0.5f, 0), axis(0, (top - 0.5f) / 2, 0);
        // The cone has no lid: its rim at 0.2 is hidden in the head, which reaches from 0.1 to
        // 0.5.
        for (int s = 0; s < segments; ++s) {
            const float a = 2 * pi * float(s) / segments, b = 2 * pi * float(s + 1) / segments;
            const QVector3D p(radius * std::cos(a), top, radius * std::sin(a));
            const QVector3D q(radius * std::cos(b), top, radius * std::sin(b));
            triangle(tip, p, q, axis, color);
        }
    }

    // Leaves out the faces from first on that lie wholly inside the sphere: inside the other ball of
    // a cluster pin, where no view sees them.
    void removeInside(qsizetype first, const QVector3D &centre, float radius)
    {
        const auto inside = [&](const QVector3D &v) {
            return (v - centre).length() < radius * 0.999f;
        };
        faces.erase(std::remove_if(faces.begin() + first, faces.end(),
                        [&](const Face &f) { return inside(f.a) && inside(f.b) && inside(f.c); }),
            faces.end());
    }

    // Leaves out the faces that face away from every view in the cell, with a margin. The cell's
    // directions are sampled a degree or less apart, which the margin covers.
    void keepFacingViewsIn(const PinMeshNames::ViewCell &cell)
    {
        QList<QVector3D> views;
        const int tilts = int(std::ceil(cell.tiltTo - cell.tiltFrom)) + 1;
        const int azimuths = int(std::ceil(cell.azimuthTo - cell.azimuthFrom)) + 1;
        for (int t = 0; t < tilts; ++t)
            for (int a = 0; a < azimuths; ++a) {
                const float tilt =
                    (cell.tiltFrom + (cell.tiltTo - cell.tiltFrom) * t / (tilts - 1)) * pi / 180;
                const float azimuth =
                    (cell.azimuthFrom + (cell.azimuthTo - cell.azimuthFrom) * a / (azimuths - 1)) * pi / 180;
                views.append(QVector3D(
                    std::sin(tilt) * std::cos(azimuth), std::cos(tilt), std::sin(tilt) * std::sin(azimuth)));
            }
        const float limit = -std::sin(PinMeshNames::marginDegrees * pi / 180);
        faces.erase(std::remove_if(faces.begin(), faces.end(),
                        [&](const Face &f) {
                            const QVector3D n = f.normal();
                            return std::none_of(views.begin(), views.end(),
                                [&](const QVector3D &v) { return QVector3D::dotProduct(n, v) >= limit; });
                        }),
            faces.end());
    }

    QByteArray write() const
    {
        QList<float> positions, colors;
        for (const Face &f : faces) {
            for (const QVector3D &v : {f.a, f.b, f.c})
                positions << v.x() << v.y() << v.z();
            colors << f.color.x() << f.color.y() << f.color.z();
        }
        return GLEngine3DSMeshImporter::write3DS(positions, colors);
    }
};

// view < 0: for every view.
QByteArray pin(bool cluster, bool selected, int view)
{
    using namespace PinMeshNames;
    Mesh mesh;
    const QVector3D head = headColor(cluster, selected);
    mesh.needle(needleTop, needleRadius, needleColor());
    if (cluster) {
        const QVector3D left(-headApart, headY, 0), right(headApart, headY, 0);
        const qsizetype leftFaces = mesh.faces.size();
        const float leftInner = mesh.ball(left, headRadius, head);
        const qsizetype rightFaces = mesh.faces.size();
        const float rightInner = mesh.ball(right, headRadius, head);
        // Each ball's cap inside the other is hidden from every side. The right ball's faces are
        // tested first, against the whole left ball.
        Mesh rightBall;
        rightBall.faces = mesh.faces.mid(rightFaces);
        mesh.faces.resize(rightFaces);
        rightBall.removeInside(0, left, leftInner);
        mesh.removeInside(leftFaces, right, rightInner);
        mesh.faces += rightBall.faces;
    } else {
        mesh.ball(QVector3D(0, headY, 0), headRadius, head);
    }
    if (view >= 0)
        mesh.keepFacingViewsIn(viewCell(view));
    return mesh.write();
}

QByteArray needle()
{
    Mesh mesh;
    mesh.needle(PinMeshNames::needleTop, PinMeshNames::needleRadius, PinMeshNames::needleColor());
    return mesh.write();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kw_pin_mesh_generator <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const auto writeFile = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder + QLatin1Char('/') + name + QLatin1String(".3ds"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return false;
        }
        return true;
    };
    const auto write = [&](bool cluster, bool selected, int view) {
        return writeFile(PinMeshNames::name(cluster, selected, view), pin(cluster, selected, view));
    };
    if (!writeFile(PinMeshNames::needleName(), needle()))
        return 1;
    for (const bool cluster : {false, true}) {
        if (!write(cluster, false, -1) || !write(cluster, true, -1))
            return 1;
        for (int view = 0; view < PinMeshNames::viewCount; ++view)
            if (!write(cluster, false, view))
                return 1;
    }
    return 0;
}
