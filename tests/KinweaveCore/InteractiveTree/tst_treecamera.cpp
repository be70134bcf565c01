#include "tests/support/TestSupport.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeCamera.h"

namespace {
bool near(const QPointF &a, const QPointF &b, qreal tolerance = 0.01)
{
    return qAbs(a.x() - b.x()) < tolerance && qAbs(a.y() - b.y()) < tolerance;
}
bool near(const QVector3D &a, const QVector3D &b, float tolerance = 0.01f)
{
    return (a - b).length() < tolerance;
}
} // namespace

class TestTreeCamera : public QObject
{
    Q_OBJECT

private slots:
    void projection_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<QSizeF>("viewport");
        QTest::newRow("top down") << 0 << 1.0f << QSizeF(800, 600);
        QTest::newRow("tilted, zoomed in") << 1 << 2.5f << QSizeF(1200, 500);
        QTest::newRow("steep, zoomed out") << 2 << 0.3f << QSizeF(300, 900);
    }
    void projection()
    {
        QFETCH(int, mode);
        QFETCH(float, zoom);
        QFETCH(QSizeF, viewport);
        InteractiveTreeCamera camera;
        camera.setViewportSize(viewport);
        camera.setMode(mode);
        camera.setZoom(zoom);
        camera.setFocus(QVector3D(120, 0, -340));
        // The focus is in the middle, a scene unit there is as many pixels as the zoom says.
        const InteractiveTreeCamera::Projection focus = camera.project(camera.focus());
        QVERIFY(focus.inFront);
        QVERIFY(near(focus.point, QPointF(viewport.width() / 2, viewport.height() / 2)));
        QVERIFY(qAbs(focus.pixelsPerUnit - zoom) < 1e-3f);
        // Further along x is further right; towards the ancestors (negative z) is up the screen.
        QVERIFY(camera.project(camera.focus() + QVector3D(50, 0, 0)).point.x() > focus.point.x());
        const InteractiveTreeCamera::Projection far = camera.project(camera.focus() + QVector3D(0, 0, -200));
        QVERIFY(far.point.y() < focus.point.y());
        // Straight down everything on the ground is the same size; tilted, far rows are smaller.
        if (mode == 0)
            QVERIFY(qAbs(far.pixelsPerUnit - focus.pixelsPerUnit) < 1e-3f);
        else
            QVERIFY(far.pixelsPerUnit < focus.pixelsPerUnit);
        // The ground point under a projected point is the point itself.
        for (const QVector3D &p : {QVector3D(0, 0, 0), QVector3D(-400, 0, 180), QVector3D(300, 0, -600)}) {
            const InteractiveTreeCamera::Projection projected = camera.project(p);
            if (!projected.inFront)
                continue;
            const std::optional<QVector3D> back = camera.groundPointAtViewportPoint(projected.point);
            QVERIFY(back);
            QVERIFY2(
                near(*back, p, 0.05f), qPrintable(QStringLiteral("%1 %2").arg(back->x()).arg(back->z())));
        }
    }

    // A drag keeps the ground point under the pointer, in every mode.
    void panFollowsThePointer()
    {
        for (int mode : {0, 1, 2}) {
            InteractiveTreeCamera camera;
            camera.setViewportSize(QSizeF(640, 480));
            camera.setMode(mode);
            const QPointF from(200, 300), to(420, 120);
            const std::optional<QVector3D> grabbed = camera.groundPointAtViewportPoint(from);
            QVERIFY(grabbed);
            camera.panFromViewportPoint(from, to);
            QVERIFY(near(camera.project(*grabbed).point, to, 0.05));
            QCOMPARE(camera.focus().y(), 0.0f);
        }
        // Above the horizon of the steep view the pointer finds no ground and nothing moves.
        InteractiveTreeCamera camera;
        camera.setViewportSize(QSizeF(640, 480));
        camera.setMode(InteractiveTreeCamera::Steep);
        camera.setZoom(InteractiveTreeCamera::minimumZoom);
        const QVector3D before = camera.focus();
        if (!camera.groundPointAtViewportPoint(QPointF(320, -5000))) {
            camera.panFromViewportPoint(QPointF(320, -5000), QPointF(320, 240));
            QCOMPARE(camera.focus(), before);
        }
    }

    void zoomLimits()
    {
        InteractiveTreeCamera camera;
        QCOMPARE(camera.zoom(), InteractiveTreeCamera::defaultZoom);
        camera.setZoom(100);
        QCOMPARE(camera.zoom(), InteractiveTreeCamera::maximumZoom);
        camera.setZoom(0);
        QCOMPARE(camera.zoom(), InteractiveTreeCamera::minimumZoom);
        camera.setZoom(std::numeric_limits<float>::quiet_NaN());
        QCOMPARE(camera.zoom(), InteractiveTreeCamera::defaultZoom);
        QVERIFY(InteractiveTreeCamera::minimumZoom < InteractiveTreeCamera::defaultZoom);
        QVERIFY(InteractiveTreeCamera::defaultZoom < InteractiveTreeCamera::maximumZoom);
        // An unknown camera mode reads as the standard one.
        camera.setMode(7);
        QCOMPARE(camera.mode(), int(InteractiveTreeCamera::Tilted));
    }

    void animatedMoves()
    {
        const InteractiveTreeCamera::State from {QVector3D(0, 0, 0), 0.5f};
        const InteractiveTreeCamera::State to {QVector3D(100, 0, -50), 2.0f};
        const InteractiveTreeCameraAnimation move(from, to, 0.75);
        QCOMPARE(move.stateAt(0), from);
        QCOMPARE(move.stateAt(0.75), to);
        QCOMPARE(move.stateAt(3), to);
        QVERIFY(move.isFinishedAt(0.75) && !move.isFinishedAt(0.7));
        // Halfway in time is halfway along the way, and the zoom is halfway in its logarithm.
        const InteractiveTreeCamera::State middle = move.stateAt(0.375);
        QVERIFY(near(middle.focus, QVector3D(50, 0, -25)));
        QVERIFY(qAbs(middle.zoom - 1.0f) < 1e-4f);
        // Easing: slow at the ends, never backwards.
        double previous = 0;
        for (int i = 1; i <= 20; ++i) {
            const double e = InteractiveTreeCameraAnimation::ease(i / 20.0);
            QVERIFY(e >= previous);
            previous = e;
        }
        QVERIFY(InteractiveTreeCameraAnimation::ease(0.05) < 0.05);
        // No duration: there at once.
        QCOMPARE(InteractiveTreeCameraAnimation(from, to, 0).stateAt(0), to);
        QVERIFY(InteractiveTreeCameraAnimation(from, to, -1).isNull());
    }
};

KW_TEST_MAIN(TestTreeCamera)
#include "tst_treecamera.moc"
