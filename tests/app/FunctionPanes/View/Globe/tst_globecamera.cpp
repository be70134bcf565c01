/*
 * Checks how the globe view turns, tilts, zooms, animates, lights itself and picks points, reading
 * the results back through getters instead of looking at pixels. Where time matters, a Camera
 * supplies a view whose clock is a plain number: the test raises the number and fires the timer,
 * so an animation takes no real waiting and runs alike each time. Tests of plain setters and
 * static functions do without it and use a bare view. The picking tests refresh the saved
 * modelview after moving the camera and before casting a ray.
 */
#include "tests/support/TestSupport.h"

#include "app/FunctionPanes/View/Globe/OSMOpenGLView.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

// The globe's camera, its animations, the level of detail and the picking rays, on a view that is
// never shown: nothing here needs OpenGL.
namespace {
constexpr float pi = 3.14159265f;

// The clock given to the view captures this, so a Camera must stay where it was built; a copy
// would leave the view reading the old object's now.
struct Camera
{
    Camera()
    {
        // A view in a window ticks; the window is never shown.
        view.resize(800, 600);
        view.setClock([this] { return now; });
        view.updateSavedModelview();
        tick(0);
        // Past the start, where a long step counts as none.
        tick(1.5);
    }
    // The clock is raised before the timer fires, so the view sees dt plus whatever a test has
    // added to now by hand. tick(0) fires the timer at an unchanged time.
    void tick(double dt)
    {
        now += dt;
        view.timerFired();
    }
    // Steps of 0.02 s stand for frames, so 1.1 s takes about 55 ticks.
    void animateFor(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.02)
            tick(0.02);
    }
    // The button is the left one for each event, moves included, while held gives the buttons
    // still down afterwards: none for a release. sendEvent delivers at once, so the view has
    // handled the event on return.
    void mouse(QEvent::Type type, const QPointF &at, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, at, view.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    // Declared before window and so destroyed after it: the view's clock can read it for as long
    // as the view exists.
    double now = 100;
    QWidget window;
    // Owned by window as its Qt parent, hence a reference and no delete. window has to be declared
    // first because it is passed here.
    OSMOpenGLView &view = *new OSMOpenGLView(&window);
};
} // namespace

class GlobeCameraTest : public QObject
{
    Q_OBJECT

private slots:
    // One turn at most is added or taken off: 190 − 360 = −170, but 600 − 360 = 240 stays above
    // 180. Tilt is cut at ±85. The bounds 180 and ±85 themselves pass unchanged.
    void rotationWrapsOnceAndTiltIsClamped_data()
    {
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("expectedX");
        QTest::addColumn<float>("y");
        QTest::addColumn<float>("expectedY");
        QTest::newRow("inside") << 170.f << 170.f << 40.f << 40.f;
        QTest::newRow("just over") << 190.f << -170.f << 90.f << 85.f;
        QTest::newRow("just under") << -190.f << 170.f << -90.f << -85.f;
        QTest::newRow("only once") << 600.f << 240.f << 85.f << 85.f;
        QTest::newRow("bounds stay") << 180.f << 180.f << -85.f << -85.f;
    }
    void rotationWrapsOnceAndTiltIsClamped()
    {
        QFETCH(float, x);
        QFETCH(float, y);
        OSMOpenGLView view;
        view.setXRot(x);
        view.setYRot(y);
        // QTEST compares with the named column of the current row, so the expected values need no
        // QFETCH.
        QTEST(view.xRot(), "expectedX");
        QTEST(view.yRot(), "expectedY");
    }

    void theGlobeTurnsTheShortWayAndLandsOnItsTarget()
    {
        Camera camera;
        camera.view.setXRot(170);
        // Centring longitude 170 means xRot −170: through 180, 20° the short way.
        camera.view.setXRotTYRotT(170, 88, 1);
        camera.tick(0);
        float furthest = 0;
        // Sixty ticks of 0.02 s make 1.2 s at most, so an animation that never ends fails the
        // check after the loop instead of hanging the test.
        for (int i = 0; i < 60 && camera.view.isAnimating(); ++i) {
            camera.tick(0.02);
            const float x = camera.view.xRot();
            // The long way round would pass 0, so the absolute value must not drop below 170 on
            // any frame. The 0.01 leaves room for float rounding.
            QVERIFY2(std::fabs(x) >= 169.99f, qPrintable(QString::number(x)));
            furthest = std::max(furthest, std::fabs(x));
        }
        QVERIFY(!camera.view.isAnimating());
        QCOMPARE(camera.view.xRot(), -170.f);
        // Some frame has to land within a degree of the seam, which shows that the globe turned
        // across it and did not jump to the end.
        QVERIFY(furthest > 179);
        // A tilt beyond the limit stops at it, and the animation ends all the same.
        QCOMPARE(camera.view.yRot(), -85.f);
    }

    // The first flag blocks enlarging, the second shrinking, and each leaves the other direction
    // open. With the first set, 2 is ignored and the scale stays 1, yet 0.5 is taken; with the
    // second set, 0.25 is ignored.
    void zoomingIsRefusedAtTheLimits()
    {
        OSMOpenGLView view;
        view.setScale(1);
        view.setLimitsReached(true, false);
        view.setScale(2);
        QCOMPARE(view.scale(), 1.f);
        view.setScale(0.5f);
        QCOMPARE(view.scale(), 0.5f);
        view.setLimitsReached(false, true);
        view.setScale(0.25f);
        QCOMPARE(view.scale(), 0.5f);
        // Ten notches out from 1 without limits.
        view.setLimitsReached(false, false);
        view.setScale(1);
        for (int i = 0; i < 10; ++i) {
            // The empty pixel delta marks a wheel with notches, where 120 units make one notch.
            // Each notch out divides the scale by 1.1, so ten give 1 / 2.594, about 0.386.
            QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&view, &wheel);
        }
        QVERIFY(std::fabs(view.scale() - 1 / std::pow(1.1f, 10.f)) < 1e-4f);
        // A precise delta of any size is one small step.
        QWheelEvent precise(QPointF(10, 10), QPointF(10, 10), QPoint(0, 40), QPoint(0, 40), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        const float before = view.scale();
        QApplication::sendEvent(&view, &precise);
        QVERIFY(std::fabs(view.scale() - before * 1.02f) < 1e-5f);
    }

    // From 0.6 to 1.4, ends included, the level holds. Above that it drops by one and below it
    // rises by one, however far off the measure is: 0.01 takes level 5 only to 6. At the ends of
    // the level range a limit is reported instead of a step, so level 12 with 0.5 sets maxReached
    // and level 0 with 3.0 sets minReached, while level 12 with 1.2 sets neither.
    void theLevelStepsOnceAFrameOutsideTheHysteresis_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<float>("measure");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("maxReached");
        QTest::addColumn<bool>("minReached");
        QTest::newRow("exactly 1.4") << 5 << 1.4f << 5 << false << false;
        QTest::newRow("above 1.4") << 5 << 1.41f << 4 << false << false;
        QTest::newRow("exactly 0.6") << 5 << 0.6f << 5 << false << false;
        QTest::newRow("below 0.6") << 5 << 0.59f << 6 << false << false;
        QTest::newRow("far below: one step") << 5 << 0.01f << 6 << false << false;
        QTest::newRow("deepest, finer than a texel") << 12 << 0.5f << 12 << true << false;
        QTest::newRow("deepest, coarse") << 12 << 1.2f << 12 << false << false;
        QTest::newRow("top, coarser than a texel") << 0 << 3.0f << 0 << false << true;
    }
    void theLevelStepsOnceAFrameOutsideTheHysteresis()
    {
        QFETCH(int, level);
        QFETCH(float, measure);
        OSMOpenGLView view;
        view.setZoomLevel(level);
        view.applyLevelOfDetail(measure);
        QTEST(view.zoomLevel(), "expected");
        QTEST(view.maxScaleReached(), "maxReached");
        QTEST(view.minScaleReached(), "minReached");
    }

    // The cases fit a mesh level three above the tile level with a floor of 6: level 2 gives 6, 5
    // gives 8 and 12 gives 15. Requests are clamped to 0 to 12 first, so 13 also gives 15.
    void theZoomLevelIsClampedAndSetsTheMeshDensity()
    {
        OSMOpenGLView view;
        const std::pair<int, std::pair<int, int>> cases[] = {
            {-1, {0, 6}}, {2, {2, 6}}, {5, {5, 8}}, {12, {12, 15}}, {13, {12, 15}}};
        for (const auto &[asked, expected] : cases) {
            view.setZoomLevel(asked);
            QCOMPARE(view.zoomLevel(), expected.first);
            QCOMPARE(view.gridZoomLevel(), expected.second);
        }
    }

    void theSunFollowsTheClock()
    {
        // The sun stands over longitude 0 at 12:00 UTC and moves west by 15° an hour, so 18:00
        // puts it at −90°. The last argument is the offset from UTC in seconds: 14:00 at two hours
        // ahead is noon UTC again.
        const float w = OSMOpenGLView::sunLongitudeForLocalTime(18, 0, 0);
        QVERIFY(std::fabs(w + pi / 2) < 1e-5f);
        QVERIFY(std::fabs(OSMOpenGLView::sunLongitudeForLocalTime(14, 0, 2 * 3600)) < 1e-5f);
        QVERIFY(std::fabs(OSMOpenGLView::sunLongitudeForLocalTime(12, 0, 0)) < 1e-5f);
        // Without the clock the light comes from the viewer: the centre of the view.
        OSMOpenGLView view;
        view.setXRot(-30);
        view.setYRot(-20);
        view.updateEarthShadowForDate(QDateTime::currentDateTime());
        // Both signs turn round: xRot −30 means that longitude 30 faces the viewer, and yRot −20
        // means latitude 20.
        QVERIFY(std::fabs(view.sunDirectionPolar().phi - 30 * pi / 180) < 1e-4f);
        QVERIFY(std::fabs(view.sunDirectionPolar().theta - 20 * pi / 180) < 1e-4f);
    }

    void aRayHitsTheGlobeUnderThePointAndAMissLeavesTheOutputAlone()
    {
        Camera camera;
        camera.view.setScale(1);
        camera.view.setXRot(-30);
        camera.view.setYRot(-20);
        camera.view.updateSavedModelview();
        OSMVector3 hits[2];
        // The view is 800 by 600, so (400, 300) is its centre. The last two arguments are the
        // centre and radius of the sphere. Both crossings are returned, the far one first.
        QVERIFY(camera.view.intersectionPoints(hits, QPointF(400, 300), {0, 0, 0}, 2));
        // The nearer point is the centre of the view: longitude 30, latitude 20.
        const OSMPolarPoint near = OSMPolarFromCartesian(hits[1]);
        QVERIFY(std::fabs(near.phi - 30 * pi / 180) < 1e-3f);
        QVERIFY(std::fabs(near.theta - 20 * pi / 180) < 1e-3f);
        QVERIFY(std::fabs(near.r - 2) < 1e-3f);
        QVERIFY(std::fabs(OSMPolarFromCartesian(hits[0]).r - 2) < 1e-3f);
        // The point projects back where the ray started.
        const QVector3D back = camera.view.getViewPositionForXYZ(hits[1]);
        QVERIFY(std::fabs(back.x() - 400) < 0.05f && std::fabs(back.y() - 300) < 0.05f);
        // A corner of a far-away globe is sky.
        camera.view.setScale(0.1f);
        camera.view.updateSavedModelview();
        // No point on a sphere of radius 2 has such coordinates, so finding them again shows that
        // a miss wrote nothing.
        OSMVector3 untouched[2] = {{7, 7, 7}, {8, 8, 8}};
        QVERIFY(!camera.view.intersectionPoints(untouched, QPointF(1, 1), {0, 0, 0}, 2));
        QCOMPARE(untouched[0].x, 7.f);
        QCOMPARE(untouched[1].z, 8.f);
        // The visible box keeps its last values when a corner misses.
        camera.view.setScale(4);
        camera.view.updateSavedModelview();
        QVERIFY(camera.view.mapBoundsForViewBounds(QRectF(0, 0, 800, 600)));
        const float west = camera.view.phiMin(), north = camera.view.thetaMax();
        QVERIFY(west < 30 * pi / 180 && north > 20 * pi / 180);
        camera.view.setScale(0.1f);
        camera.view.updateSavedModelview();
        QVERIFY(!camera.view.mapBoundsForViewBounds(QRectF(0, 0, 800, 600)));
        QCOMPARE(camera.view.phiMin(), west);
        QCOMPARE(camera.view.thetaMax(), north);
    }

    void aQuickReleaseGlidesAndARestedOneStops()
    {
        Camera camera;
        camera.view.setScale(1);
        camera.mouse(QEvent::MouseButtonPress, QPointF(300, 300), Qt::LeftButton);
        camera.mouse(QEvent::MouseMove, QPointF(350, 300), Qt::LeftButton);
        // 50 points to the right at scale 1 and one pixel per point: 10°.
        QVERIFY(std::fabs(camera.view.xRot() - (-160)) < 1e-4f);
        // now is raised without a tick, so only the pause between the last move and the release
        // grows. 0.05 s still counts as a flick, while the 0.2 s further down counts as a rest.
        camera.now += 0.05;
        camera.mouse(QEvent::MouseButtonRelease, QPointF(350, 300), Qt::NoButton);
        QVERIFY(camera.view.isGliding());
        // A tick of no length slows nothing, as 1 − 4 × 0 = 1, so the speed read next is the full
        // one. The 0.1 s after it leaves 0.6 of that.
        camera.tick(0);
        const float speed = camera.view.lastDeltaX();
        camera.tick(0.1);
        // Each tick turns by the speed and slows it by 1 − 4 dt.
        QVERIFY(std::fabs(camera.view.lastDeltaX() - speed * 0.6f) < 1e-4f);
        QVERIFY(camera.view.xRot() > -160);
        // 4 × 0.25 = 1 brings the factor down to 0, which ends the glide.
        camera.tick(0.25);
        QVERIFY(!camera.view.isGliding());

        camera.mouse(QEvent::MouseButtonPress, QPointF(300, 300), Qt::LeftButton);
        camera.mouse(QEvent::MouseMove, QPointF(320, 310), Qt::LeftButton);
        camera.now += 0.2;
        camera.mouse(QEvent::MouseButtonRelease, QPointF(320, 310), Qt::NoButton);
        QVERIFY(!camera.view.isGliding());
        const float x = camera.view.xRot();
        camera.tick(0.02);
        QCOMPARE(camera.view.xRot(), x);
    }

    void aSavedCameraIsTakenUpAndNoneFramesThePins()
    {
        Camera fresh;
        fresh.view.restoreCamera({});
        QVERIFY(fresh.view.firstRunInThisSession());

        Camera restored;
        restored.view.restoreCamera({{QStringLiteral("rotationX"), 40.0},
            {QStringLiteral("rotationY"), -10.0}, {QStringLiteral("scale"), 3.0}});
        QVERIFY(!restored.view.firstRunInThisSession());
        // It starts from the longitude mirrored at the prime meridian, with the saved tilt.
        QCOMPARE(restored.view.xRot(), -40.f);
        QCOMPARE(restored.view.yRot(), -10.f);
        restored.tick(0);
        // The turn from −40 to 40 has to be over within 1.1 s, after which rotation, tilt and
        // scale must all stand at the saved values.
        restored.animateFor(1.1);
        QVERIFY(!restored.view.isAnimating());
        QCOMPARE(restored.view.xRot(), 40.f);
        QCOMPARE(restored.view.yRot(), -10.f);
        QCOMPARE(restored.view.scale(), 3.f);
    }
};

KW_TEST_MAIN(GlobeCameraTest)
#include "tst_globecamera.moc"
