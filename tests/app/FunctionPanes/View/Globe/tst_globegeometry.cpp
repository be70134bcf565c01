/*
 * Checks the globe's arithmetic with plain numbers: tiles and angles, polar and cartesian points,
 * longitudes across the date line, sun shading, rotations, easing and the rectangles around a
 * disk. It needs neither a window nor OpenGL. A slot ending in _data fills a table, and Qt Test
 * runs the slot of the same name once for each row. Float results mostly go through near(), while
 * tiles and other exact results use QCOMPARE. Several tests send a value through a function and
 * its inverse, so a change to one of a pair shows up even without a tabled number.
 */
#include "tests/support/TestSupport.h"

#include "app/FunctionPanes/View/Globe/OSMGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float pi = 3.14159265f;

// The tolerance is absolute, which suits values around 1; for angles it is about 0.06 degrees. A
// NaN fails, since any comparison with it is false.
bool near(float a, float b, float tolerance = 1e-3f)
{
    return std::fabs(a - b) <= tolerance;
}

bool near(const OSMVector3 &a, const OSMVector3 &b)
{
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}
} // namespace

// Lets OSMVector3 be a column of a test table; the macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(OSMVector3)

class TestGlobeGeometry : public QObject
{
    Q_OBJECT

private slots:
    // Angles are in radians. Columns count eastwards from -pi and rows count southwards from the
    // north, so a positive latitude gives the smaller row.
    void tilesOfAngles_data()
    {
        QTest::addColumn<bool>("column");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<float>("angle");
        QTest::addColumn<int>("tile");
        QTest::newRow("zoom 0, far west") << true << 0 << -3.1f << 0;
        QTest::newRow("zoom 0, far east") << true << 0 << 3.1f << 0;
        QTest::newRow("zoom 1, west of 0") << true << 1 << -0.1f << 0;
        QTest::newRow("zoom 1, east of 0") << true << 1 << 0.1f << 1;
        QTest::newRow("zoom 1, north of the equator") << false << 1 << 0.1f << 0;
        QTest::newRow("zoom 1, south of the equator") << false << 1 << -0.1f << 1;
        // Tells the Mercator projection from even spacing: ln(tan(70°)) is 1.011, (1 - 1.011 / pi)
        // / 2 is 0.339, and times 8 rows that is 2.71, so row 2. Evenly spaced latitudes would
        // give 1.78, so row 1.
        QTest::newRow("zoom 3, 50 degrees north") << false << 3 << 50 * pi / 180 << 2;
    }
    void tilesOfAngles()
    {
        QFETCH(bool, column);
        QFETCH(int, zoom);
        QFETCH(float, angle);
        QFETCH(int, tile);
        QCOMPARE(column ? OSMTileXForLongitude(zoom, angle) : OSMTileYForLatitude(zoom, angle), tile);
        const OSMTileAndFraction fraction = column ? OSMTileXAndFractionForLongitude(zoom, angle)
                                                   : OSMTileYAndFractionForLatitude(zoom, angle);
        QCOMPARE(fraction.tile, tile);
        // The range is half open: a fraction of 1 would already be the start of the next tile.
        QVERIFY(fraction.fraction >= 0 && fraction.fraction < 1);
    }

    void edgesOfTheGridAndTheirTilesAgree()
    {
        for (int zoom = 0; zoom <= 6; ++zoom) {
            const int n = 1 << zoom;
            // 1.4844 is atan(sinh(pi)), about 85.05 degrees, where the square Mercator map ends.
            // Index n names no tile; it is the far edge of tile n - 1.
            QVERIFY2(near(OSMLatitudeForTileY(0, zoom), 1.4844f), qPrintable(QString::number(zoom)));
            QVERIFY(near(OSMLatitudeForTileY(n, zoom), -1.4844f));
            QVERIFY(near(OSMLongitudeForTileX(0, zoom), -pi));
            QVERIFY(near(OSMLongitudeForTileX(n, zoom), pi));
            // The middle of each tile lies in that tile.
            for (int i = 0; i < n; i += std::max(1, n / 5)) {
                // Tiles on the diagonal stand for the whole grid. Up to zoom 3 the step is 1 and
                // each is visited; at zoom 6 it is 64 / 5 = 12, giving 0, 12, 24, 36, 48 and 60.
                const OSMAngularBounds bounds = OSMTileAngularBounds(i, i, zoom);
                QVERIFY(bounds.west < bounds.east && bounds.south < bounds.north);
                QCOMPARE(OSMTileXForLongitude(zoom, (bounds.west + bounds.east) / 2), i);
                // The middle is taken in tile units because rows are unevenly spaced in latitude;
                // the mean of south and north would be another point.
                QCOMPARE(OSMTileYForLatitude(zoom, OSMLatitudeForFractionalTileY(zoom, i + 0.5f)), i);
            }
        }
        QVERIFY(near(OSMLongitudeForFractionalTileX(2, 2.0f), 0));
    }

    void polarAndCartesian_data()
    {
        QTest::addColumn<OSMVector3>("cartesian");
        QTest::addColumn<float>("r");
        QTest::addColumn<float>("phi");
        QTest::addColumn<float>("theta");
        QTest::newRow("longitude 0 on +z") << OSMVector3 {0, 0, 2} << 2.f << 0.f << 0.f;
        QTest::newRow("90 degrees east on +x") << OSMVector3 {1, 0, 0} << 1.f << pi / 2 << 0.f;
        QTest::newRow("90 degrees west on -x") << OSMVector3 {-1, 0, 0} << 1.f << -pi / 2 << 0.f;
        // The expected sign matters: near() does not wrap angles, so -pi would fail here although
        // it is the same direction.
        QTest::newRow("behind, on -z") << OSMVector3 {0, 0, -1} << 1.f << pi << 0.f;
        // At a pole every longitude fits; the conversion has to settle on 0.
        QTest::newRow("north pole on +y") << OSMVector3 {0, 3, 0} << 3.f << 0.f << pi / 2;
        // Both x and z are negative here, so the longitude is found only if the signs of both are
        // used.
        QTest::newRow("south west, behind")
            << OSMCartesianFromPolar(1, -2.5f, -0.7f) << 1.f << -2.5f << -0.7f;
    }
    void polarAndCartesian()
    {
        QFETCH(OSMVector3, cartesian);
        QFETCH(float, r);
        QFETCH(float, phi);
        QFETCH(float, theta);
        const OSMPolarPoint polar = OSMPolarFromCartesian(cartesian);
        QVERIFY(near(polar.r, r) && near(polar.phi, phi) && near(polar.theta, theta));
        QVERIFY(near(OSMCartesianFromPolar(polar), cartesian));
        // The centre has no direction. Exact zeros are expected, where dividing by r would give
        // NaN.
        const OSMPolarPoint centre = OSMPolarFromCartesian({0, 0, 0});
        QVERIFY(centre.r == 0 && centre.phi == 0 && centre.theta == 0);
    }

    void longitudesAcrossTheSeam()
    {
        // The difference is -6, and adding 2 pi gives 0.2832: the short way leads east over the
        // seam. Eastward is positive.
        QVERIFY(near(OSMShortestAngleDelta(3.0f, -3.0f), 0.2832f));
        QVERIFY(near(OSMShortestAngleDelta(-3.0f, 3.0f), -0.2832f));
        QVERIFY(near(OSMShortestAngleDelta(0.5f, 2.5f), 2.0f));
        QVERIFY(near(OSMShortestAngleDelta(-1.0f, 1.0f), 2.0f));
        // West is the end from which the short way leads east, not the smaller number: from 3.0 it
        // is 0.2832 to -3.0, so 3.0 is the western one.
        QCOMPARE(OSMWesternLongitudeOfPair(3.0f, -3.0f), 3.0f);
        QCOMPARE(OSMEasternLongitudeOfPair(3.0f, -3.0f), -3.0f);
        QCOMPARE(OSMWesternLongitudeOfPair(-1.0f, 1.0f), -1.0f);
        QCOMPARE(OSMEasternLongitudeOfPair(-1.0f, 1.0f), 1.0f);
        QVERIFY(near(OSMEastwardAngleSpan(3.0f, -3.0f), 0.2832f));
        QVERIFY(near(OSMLongitudeSpan(3.0f, -3.0f), OSMEastwardAngleSpan(3.0f, -3.0f)));
        // A start greater than the end means the range wraps: it runs from 3.0 to pi and on from
        // -pi to -3.0, leaving out 0.
        QVERIFY(OSMAngleInWrappedRange(3.1f, 3.0f, -3.0f) && OSMAngleInWrappedRange(-3.1f, 3.0f, -3.0f));
        QVERIFY(!OSMAngleInWrappedRange(0, 3.0f, -3.0f));
        QVERIFY(OSMAngleInWrappedRange(0, -1, 1) && !OSMAngleInWrappedRange(2, -1, 1));
        const auto inBox = [](float phi) {
            return OSMIsInsideAngularBox({1, phi, 0}, 3.0f, -3.0f, -1, 1);
        };
        QVERIFY(inBox(3.1f) && inBox(-3.1f) && !inBox(0));
        // The longitude lies in the box, so only the latitude of 1.2, above the limit of 1, can
        // reject the point.
        QVERIFY(!OSMIsInsideAngularBox({1, 3.1f, 1.2f}, 3.0f, -3.0f, -1, 1));
    }

    void tilesOverlappingAVisibleRange_data()
    {
        QTest::addColumn<QList<int>>("tile"); // x, y, z
        // The range is counted in tiles of zoom t. With minX greater than maxX it wraps: 6 to 1 at
        // zoom 3 means columns 6, 7, 0 and 1.
        QTest::addColumn<QList<int>>("range"); // t, minX, maxX, minY, maxY
        QTest::addColumn<bool>("overlaps");
        QTest::newRow("root, one tile at zoom 0") << QList {0, 0, 0} << QList {0, 0, 0, 0, 0} << true;
        QTest::newRow("root, a corner at zoom 5") << QList {0, 0, 0} << QList {5, 31, 31, 31, 31} << true;
        QTest::newRow("root, across the seam") << QList {0, 0, 0} << QList {4, 14, 1, 3, 5} << true;
        QTest::newRow("seam range, middle tile") << QList {3, 0, 3} << QList {3, 6, 1, 0, 7} << false;
        QTest::newRow("seam range, eastern end") << QList {7, 0, 3} << QList {3, 6, 1, 0, 7} << true;
        QTest::newRow("seam range, western end") << QList {0, 5, 3} << QList {3, 6, 1, 0, 7} << true;
        // Tile 1, 0 at zoom 1 covers columns 4 to 7 and rows 0 to 3 at zoom 3, so it shares
        // columns 6 and 7 with the range.
        QTest::newRow("parent of an eastern part") << QList {1, 0, 1} << QList {3, 6, 1, 0, 7} << true;
        QTest::newRow("north of the rows") << QList {1, 0, 2} << QList {3, 0, 7, 4, 7} << false;
        QTest::newRow("south of the rows") << QList {1, 3, 2} << QList {3, 0, 7, 0, 3} << false;
        // Its area lies within the range, but a tile of a zoom beyond t never counts as
        // overlapping.
        QTest::newRow("deeper than the target") << QList {0, 0, 4} << QList {3, 0, 7, 0, 7} << false;
    }
    void tilesOverlappingAVisibleRange()
    {
        QFETCH(QList<int>, tile);
        QFETCH(QList<int>, range);
        QFETCH(bool, overlaps);
        QCOMPARE(OSMTileOverlapsVisibleRange(
                     tile[0], tile[1], tile[2], range[0], range[1], range[2], range[3], range[4]),
            overlaps);
    }

    void shadingFromDayToNight_data()
    {
        // c is the cosine of the angle between the surface normal and the sun. The expected shades
        // run beyond 0 to 1, so these functions must not clamp them.
        QTest::addColumn<float>("c");
        QTest::addColumn<float>("grey");
        QTest::addColumn<float>("blue");
        QTest::newRow("facing the sun") << 1.f << 1.16f << 1.24f;
        QTest::newRow("terminator") << 0.f << 0.48f << 0.6f;
        QTest::newRow("opposite the sun") << -1.f << -0.04f << 0.2f;
    }
    void shadingFromDayToNight()
    {
        QFETCH(float, c);
        QFETCH(float, grey);
        QFETCH(float, blue);
        // The second vector has length 1 for any c from -1 to 1, and its dot product with +z is c.
        const OSMShadeColor byAngle = OSMShadeColorForSunAngle({0, 0, 1}, {0, std::sqrt(1 - c * c), c});
        QVERIFY(near(byAngle.red, grey) && near(byAngle.green, grey) && near(byAngle.blue, blue));
        // A vertex on a globe of radius 2 is divided by the radius.
        const OSMShadeColor byVertex = OSMShadeColorForVertex({0, 0, 2}, {0, std::sqrt(1 - c * c), c}, 2);
        QVERIFY(near(byVertex.red, grey) && near(byVertex.blue, blue));
    }

    void rotationsAreUndoneByTheirPairs_data()
    {
        QTest::addColumn<float>("xRot");
        QTest::addColumn<float>("yRot");
        QTest::newRow("none") << 0.f << 0.f;
        QTest::newRow("turned east") << 35.f << 0.f;
        QTest::newRow("tilted north") << 0.f << 40.f;
        QTest::newRow("both") << -120.f << -25.f;
    }
    void rotationsAreUndoneByTheirPairs()
    {
        QFETCH(float, xRot);
        QFETCH(float, yRot);
        for (const OSMVector3 &v :
            {OSMVector3 {1, 0, 0}, OSMVector3 {0, 1, 0}, OSMVector3 {0.3f, -0.5f, 0.8f}}) {
            // Each function is applied first once, so both orders of the pair must give v back.
            // Rotations are in degrees.
            QVERIFY(near(OSMViewDirectionOnGlobe(OSMSunDirectionInViewSpace(v, xRot, yRot), xRot, yRot), v));
            QVERIFY(near(OSMSunDirectionInViewSpace(OSMViewDirectionOnGlobe(v, xRot, yRot), xRot, yRot), v));
            // Deliberately not of length 1, so the rotation has to normalise its axis; the axis of
            // length 2 below asks the same.
            const OSMVector3 axis {0.2f, 1, -0.4f};
            QVERIFY(
                near(OSMRotateVectorAroundAxis(OSMRotateVectorAroundAxis(v, axis, 0.9f), axis, -0.9f), v));
        }
        // A quarter turn about y carries +z to +x (right-handed).
        QVERIFY(near(OSMRotateVectorAroundAxis({0, 0, 1}, {0, 2, 0}, pi / 2), OSMVector3 {1, 0, 0}));
    }

    void theFarSideFacesAwayFromTheViewer()
    {
        // The point's longitude is in radians, but the two rotations are in degrees. Unturned, the
        // viewer faces longitude 0.
        QVERIFY(!OSMIsOnFarSide({2, 0, 0}, 0, 0));
        QVERIFY(OSMIsOnFarSide({2, pi, 0}, 0, 0));
        // Turning the globe by 180 degrees brings the back to the front.
        QVERIFY(!OSMIsOnFarSide({2, pi, 0}, 180, 0));
        QVERIFY(OSMIsOnFarSide({2, 0, 0}, 180, 0));
    }

    void smoothstepEnds()
    {
        QCOMPARE(OSMSmoothstepInterpolate(0, 10, 0.5, 1), 5.0f);
        // Time past the duration stays at the end value; unclamped, 3t² - 2t³ at t = 2 would give
        // -40.
        QCOMPARE(OSMSmoothstepInterpolate(0, 10, 2, 1), 10.0f);
        QCOMPARE(OSMSmoothstepInterpolate(3, 10, 0, 1), 3.0f);
        QVERIFY(OSMSmoothstepInterpolate(0, 10, 0.25, 1) < 2.5f); // eased, slow at the start
    }

    // The sky behind the globe is drawn in these rectangles only: a pixel they miss that the disk
    // does not wholly cover would stay black.
    void rectanglesOutsideADisk_data()
    {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("band");
        QTest::addColumn<bool>("leavesOutCentre");
        // Half the diagonal is about 75.5, a little more than the radius of 70, so only the
        // corners of the view show sky.
        QTest::newRow("corners of a zoomed view") << QSize(128, 80) << QPointF(64, 40) << 70.0 << 7 << true;
        QTest::newRow("a small globe, odd centre")
            << QSize(97, 61) << QPointF(40.3, 33.7) << 20.5 << 5 << true;
        QTest::newRow("a disk past the top") << QSize(60, 40) << QPointF(30, 50) << 25.0 << 16 << true;
        // With radius 0 no pixel is covered, so the rectangles must fill the view, its centre
        // included.
        QTest::newRow("no disk") << QSize(30, 20) << QPointF(15, 10) << 0.0 << 4 << false;
        QTest::newRow("a disk beyond the view") << QSize(40, 30) << QPointF(20, 15) << 100.0 << 9 << true;
    }

    void rectanglesOutsideADisk()
    {
        QFETCH(QSize, view);
        QFETCH(QPointF, centre);
        QFETCH(double, radius);
        QFETCH(int, band);
        QFETCH(bool, leavesOutCentre);
        const QList<QRect> rects = OSMRectsOutsideDisk(view.width(), view.height(), centre, radius, band);
        const auto inside = [&](double x, double y) {
            return std::hypot(x - centre.x(), y - centre.y()) <= radius;
        };
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x) {
                int hits = 0;
                for (const QRect &rect : rects)
                    hits += rect.contains(x, y) ? 1 : 0;
                QVERIFY2(hits <= 1, qPrintable(QStringLiteral("pixel %1, %2 drawn twice").arg(x).arg(y)));
                // A pixel is the square from x, y to x + 1, y + 1. A disk is convex, so four
                // corners inside mean the whole pixel is inside. Such a pixel may be drawn or left
                // out; any other must be drawn exactly once.
                const bool covered =
                    inside(x, y) && inside(x + 1, y) && inside(x, y + 1) && inside(x + 1, y + 1);
                if (!covered)
                    QVERIFY2(hits == 1, qPrintable(QStringLiteral("pixel %1, %2 missed").arg(x).arg(y)));
            }
        for (const QRect &rect : rects)
            QVERIFY(QRect(QPoint(0, 0), view).contains(rect));
        // The pixel of the view nearest the disk's centre.
        const QPoint middle(std::clamp(int(centre.x()), 0, view.width() - 1),
            std::clamp(int(centre.y()), 0, view.height() - 1));
        // One rectangle over the whole view would pass the checks above, so this one asks that the
        // disk's middle is really spared. An empty list counts as leaving it out.
        QCOMPARE(std::none_of(rects.begin(), rects.end(), [&](const QRect &r) { return r.contains(middle); }),
            leavesOutCentre);
    }
};

KW_TEST_MAIN(TestGlobeGeometry)
#include "tst_globegeometry.moc"
