// Writes the pin meshes: a needle standing on the globe with a ball for a head (two balls for a pin
// that stands for several), in unit space: the tip at y = −0.5 on the ground, the head up to 0.5.

#include "KinweaveCore/Geo/GLEngine3DSMeshImporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QVector3D>

#include <cmath>
#include <cstdio>

namespace {
constexpr float pi = 3.14159265f;

struct Mesh
{
    QList<float> positions, colors;

    // A triangle facing away from centre.
    void triangle(QVector3D a, QVector3D b, QVector3D c, const QVector3D &centre, const QVector3D &color)
    {
        if (QVector3D::dotProduct(QVector3D::normal(a, b, c), (a + b + c) / 3 - centre) < 0)
            std::swap(b, c);
        for (const QVector3D &v : {a, b, c})
            positions << v.x() << v.y() << v.z();
        colors << color.x() << color.y() << color.z();
    }

    void ball(const QVector3D &centre, float radius, const QVector3D &color)
    {
        // A head is a dozen pixels across on screen: six rings of ten facets look round there, and
        // each vertex is lit on the drawing thread of a software renderer for every pin in view.
        const int rings = 6, segments = 10;
        const auto at = [&](int ring, int segment) {
            const float theta = pi * float(ring) / rings - pi / 2;
            const float phi = 2 * pi * float(segment) / segments;
            return centre
                + radius
                * QVector3D(
                    std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi));
        };
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                const QVector3D a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
                if (r != rings - 1)
                    triangle(a, b, c, centre, color);
                if (r != 0)
                    triangle(a, c, d, centre, color);
            }
    }

    void needle(float top, float radius, const QVector3D &color)
    {
        const int segments = 8;
        const QVector3D tip(0, -0.5f, 0), axis(0, (top - 0.5f) / 2, 0);
        for (int s = 0; s < segments; ++s) {
            const float a = 2 * pi * float(s) / segments, b = 2 * pi * float(s + 1) / segments;
            const QVector3D p(radius * std::cos(a), top, radius * std::sin(a));
            const QVector3D q(radius * std::cos(b), top, radius * std::sin(b));
            triangle(tip, p, q, axis, color);
        }
    }
};

QByteArray pin(bool cluster, bool selected)
{
    Mesh mesh;
    const QVector3D steel(0.75f, 0.75f, 0.78f);
    const QVector3D head = selected ? QVector3D(1.0f, 0.85f, 0.1f)
        : cluster                   ? QVector3D(0.95f, 0.5f, 0.05f)
                                    : QVector3D(0.85f, 0.1f, 0.1f);
    mesh.needle(0.2f, 0.05f, steel);
    if (cluster) {
        mesh.ball(QVector3D(-0.12f, 0.3f, 0), 0.2f, head);
        mesh.ball(QVector3D(0.12f, 0.3f, 0), 0.2f, head);
    } else {
        mesh.ball(QVector3D(0, 0.3f, 0), 0.2f, head);
    }
    return GLEngine3DSMeshImporter::write3DS(mesh.positions, mesh.colors);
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
    const struct
    {
        const char *name;
        bool cluster, selected;
    } pins[] = {{"single_pin", false, false}, {"multiple_pin", true, false},
        {"single_pin_selected", false, true}, {"multiple_pin_selected", true, true}};
    for (const auto &p : pins) {
        QFile file(folder + QLatin1Char('/') + QString::fromLatin1(p.name) + QLatin1String(".3ds"));
        if (!file.open(QIODevice::WriteOnly) || file.write(pin(p.cluster, p.selected)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
