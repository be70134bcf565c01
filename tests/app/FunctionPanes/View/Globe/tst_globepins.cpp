#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/View/Globe/GlobeFamilyData.h"

#include "app/FunctionPanes/View/Globe/OSMPinController.h"
#include "app/FunctionPanes/View/Globe/OSMTimelineLayer.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_PersonSelection.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_TimelineTouchBarView.h"
#include "app/MainWindow/FunctionPaneContainerView.h"

#include "KinweaveCore/Drawing/TextLayer.h"
#include "KinweaveCore/Geo/GLEngine3DSMeshImporter.h"

#include <QLineEdit>
#include <QMatrix4x4>
#include <QMouseEvent>
#include <QSet>

#include <algorithm>
#include <cmath>

// The globe's pins, their clusters, the timeline, the Touch Bar strip, the pin meshes and the
// person list, without drawing: the list runs in the pane the window opens (this test runs
// offscreen, so the pane shows no globe), the rest on a globe of its own.
namespace {
constexpr float pi = 3.14159265f;

bool readPinMesh(const QString &name, GLEngine3DSMeshData *mesh)
{
    QFile file(QStringLiteral(":/PinMeshes/%1.3ds").arg(name));
    return file.open(QIODevice::ReadOnly) && GLEngine3DSMeshImporter::readMesh(file.readAll(), mesh, name);
}

// A facet by its three corners.
QByteArray faceKey(const GLEngine3DSMeshData &mesh, int face)
{
    return QByteArray(reinterpret_cast<const char *>(mesh.positions.constData() + face * 9), 36);
}

QSet<QByteArray> faceKeys(const GLEngine3DSMeshData &mesh)
{
    QSet<QByteArray> keys;
    for (int f = 0; f < mesh.vertexCount() / 3; ++f)
        keys.insert(faceKey(mesh, f));
    return keys;
}

QVector3D normalOf(const GLEngine3DSMeshData &mesh, int face)
{
    return QVector3D(mesh.normals[face * 9], mesh.normals[face * 9 + 1], mesh.normals[face * 9 + 2]);
}

// A globe seen whole with everything inside its box, or turned as a test wants.
struct Globe : OSMPinHost
{
    float earthRadius() const override { return 2; }
    float scale() const override { return 1; }
    float hiDPiScale() const override { return 1; }
    float xRot() const override { return xRotation; }
    float yRot() const override { return 0; }
    bool intersects() const override { return boxed; }
    float phiMin() const override { return -pi; }
    float phiMax() const override { return pi; }
    float thetaMin() const override { return -pi / 2; }
    float thetaMax() const override { return pi / 2; }
    int pinOption(const char *, int fallback) const override { return fallback; }
    void setPinInfoText(const QString &text) override { infoText = text; }
    void pinsDidChange() override { ++rebuilds; }

    bool boxed = true;
    float xRotation = 0;
    QString infoText;
    int rebuilds = 0;
};

OSMPin *addPin(OSMPinController &controller, float longitudeDegrees, float latitudeDegrees)
{
    auto *pin = new OSMPin({2, longitudeDegrees * pi / 180, latitudeDegrees * pi / 180}, &controller, 2);
    controller.addPin(pin);
    return pin;
}

QStringList rowNames(const VirtualGlobePane_PersonSelection *list)
{
    QStringList names;
    for (int row = 1; row < list->model()->rowCount(); ++row)
        names << list->model()->index(row, 0).data().toString();
    return names;
}

QDateTime day(int year, int month, int d)
{
    return QDateTime(QDate(year, month, d), QTime(12, 0));
}
} // namespace

class GlobePinsTest : public QObject
{
    Q_OBJECT

private slots:
    void aLeafSplitsAtItsTwentyFirstDistinctLocationOnly()
    {
        Globe globe;
        OSMPinController controller(&globe);
        for (int i = 0; i < 20; ++i)
            addPin(controller, 10 + i * 0.1f, 20);
        QVERIFY(!controller.rootPinQuadTreeNode()->hasChildren());
        QCOMPARE(controller.rootPinQuadTreeNode()->differentPins(), 20);
        addPin(controller, -50, -30);
        OSMPinQuadTreeNode *root = controller.rootPinQuadTreeNode();
        QVERIFY(root->hasChildren());
        QVERIFY(root->nodePins().isEmpty());
        // The twenty lie north-east, the last one south-west.
        QCOMPARE(root->child(3)->nodePins().size(), 0);
        QCOMPARE(root->child(2)->nodePins().size(), 1);
        QVERIFY(root->child(1)->hasChildren() || root->child(1)->nodePins().size() == 20);

        // Any number at one place never splits.
        controller.removeAllPins();
        for (int i = 0; i < 50; ++i)
            addPin(controller, 13.4f, 52.5f);
        QVERIFY(!controller.rootPinQuadTreeNode()->hasChildren());
        QCOMPARE(controller.rootPinQuadTreeNode()->nodePins().size(), 50);
        QCOMPARE(controller.rootPinQuadTreeNode()->differentPins(), 1);
    }

    void pinsWithinTheRadiusMergeIntoTheFirstVisibleOne_data()
    {
        QTest::addColumn<float>("first");
        QTest::addColumn<float>("second");
        QTest::addColumn<float>("radius");
        QTest::addColumn<bool>("merged");
        // On the equator with a globe radius of 2, 0.125 radians apart is a distance of exactly 0.25.
        QTest::newRow("exactly r apart") << 0.f << 0.125f << 0.25f << true;
        QTest::newRow("a hair more than r") << 0.f << 0.125f << 0.2499f << false;
        // No cluster reaches across the date line, however close.
        QTest::newRow("across the date line") << 179.9f * pi / 180 << -179.9f * pi / 180 << 1.f << false;
    }

    void pinsWithinTheRadiusMergeIntoTheFirstVisibleOne()
    {
        QFETCH(float, first);
        QFETCH(float, second);
        QFETCH(float, radius);
        QFETCH(bool, merged);
        Globe globe;
        OSMPinController controller(&globe);
        auto *a = new OSMPin({2, first, 0}, &controller, 2);
        auto *b = new OSMPin({2, second, 0}, &controller, 2);
        controller.addPin(a);
        controller.addPin(b);
        const QList<OSMPin *> drawn = controller.getPinsForQueryRadius(radius);
        QCOMPARE(drawn.size(), merged ? 1 : 2);
        QCOMPARE(drawn.first(), a);
        QCOMPARE(a->isClusterPin(), merged);
        QCOMPARE(b->representingPin, merged ? a : nullptr);
    }

    void aClusterIsSelectedWithItsMembersAndThePassSkipsTheFarSide()
    {
        Globe globe;
        globe.boxed = false;
        // The view's centre shows longitude −xRot: 0° here, so 180° is on the far side.
        OSMPinController controller(&globe);
        OSMPin *near = addPin(controller, 0, 0);
        OSMPin *member = addPin(controller, 0.5f, 0);
        OSMPin *far = addPin(controller, 180, 0);
        OSMPin *besideFar = addPin(controller, 179.5f, 0);
        member->eventWrapper = OSMCoreDataObject::objectWithManagedObject(nullptr);
        controller.setSelectedEventObject(member->eventWrapper);
        const QList<OSMPin *> drawn = controller.getPinsForQueryRadius(0.1f);
        QCOMPARE(drawn, QList<OSMPin *>({near}));
        QVERIFY(near->isSelected);
        QCOMPARE(near->representedPins, QList<OSMPin *>({member}));
        QVERIFY(!far->visibleOnScreen && !besideFar->visibleOnScreen);
        QVERIFY(!far->isClusterPin() && !besideFar->representingPin);

        // Picking finds the cluster pin, never its absorbed member nor a hidden pin.
        QList<const OSMGlobePin *> found = controller.pinsWithin({2, 0.4f * pi / 180, 0}, 0.1f);
        QCOMPARE(found, QList<const OSMGlobePin *>({near}));
        QVERIFY(controller.pinsWithin({2, pi, 0}, 0.1f).isEmpty());
    }

    void aFramesLinesGoOutPieceByPieceWithoutJoiningTwoLines()
    {
        // Three strips of the kept vertices, the second covered by a later line between the same
        // places; the pieces come out as pairs of neighbours within the first and the third.
        OSMPinLineCache cache;
        cache.firsts = {0, 9, 18};
        cache.counts = {9, 0, 5};
        cache.takePieces();
        QCOMPARE(cache.firsts, std::vector<int>({0, 18}));
        std::vector<unsigned> expected;
        for (unsigned from : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 18u, 19u, 20u, 21u})
            expected.insert(expected.end(), {from, from + 1});
        QCOMPARE(cache.indices, expected);
        // A strip of one vertex (its visible stretch a single point) gives no piece.
        cache.firsts = {4};
        cache.counts = {1};
        cache.takePieces();
        QVERIFY(cache.indices.empty());
    }

    void aProbeAtAPoleFindsNothingOnceTheRootHasSplit()
    {
        Globe globe;
        OSMPinController controller(&globe);
        addPin(controller, 0, 90);
        QCOMPARE(controller.pinsWithin({2, 0, pi / 2}, 0.1f).size(), 1);
        for (int i = 0; i < 21; ++i)
            addPin(controller, -170 + i * 15.f, -60 + i * 5.f);
        QVERIFY(controller.rootPinQuadTreeNode()->hasChildren());
        // The pin at the pole is still there; the probe's longitude box has no width to search.
        controller.getPinsForQueryRadius(0.01f);
        QVERIFY(controller.pinsWithin({2, 0, pi / 2}, 0.1f).isEmpty());
    }

    void pinsComeFromTheRecordsWithTheYearsAndTheBoxAcrossTheDateLine()
    {
        ManagedObjectContext context;
        fillGlobeFamily(&context);
        Globe globe;
        OSMPinController controller(&globe);
        const PersonEventsDictPtr anna = recordOf(personNamed(&context, QStringLiteral("Anna")));
        const PersonEventsDictPtr ben = recordOf(personNamed(&context, QStringLiteral("Ben")));
        const PersonEventsDictPtr carl = recordOf(personNamed(&context, QStringLiteral("Carl")));
        QVERIFY(anna->events.size() == 2 && ben->events.size() == 2);
        QVERIFY(OSMEventDate(anna->events.first()->managedObject()).isValid());

        // Carl's 1840 event has no coordinate and so no pin, yet as the first dated one it sets the
        // range's start.
        const auto records = std::make_shared<const QList<PersonEventsDictPtr>>(QList {carl, anna, ben});
        controller.setPersonDicts(records);
        QCOMPARE(controller.pins().size(), 4);
        QCOMPARE(controller.firstEventYear(), 1840);
        QCOMPARE(controller.lastEventYear(), 1920);
        QVERIFY(globe.infoText.isEmpty());
        OSMPin *annaBirth = controller.pins().at(0), *annaDeath = controller.pins().at(1);
        QCOMPARE(annaDeath->prevPin, annaBirth);
        QCOMPARE(annaBirth->nextPin, annaDeath);
        QCOMPARE(controller.pins().at(2)->prevPin, nullptr);
        QCOMPARE(annaBirth->eventWrapper, anna->events.first());
        // Anna's two pins at one place are one cluster pin for her two events.
        const QList<OSMPin *> drawn = controller.getPinsForQueryRadius(0.12f);
        QCOMPARE(drawn.size(), 3);
        const QList<PersonEventsDict> information = annaBirth->pinInformation();
        QCOMPARE(information.size(), 1);
        QCOMPARE(information.first().events, anna->events);

        // The same list again builds nothing.
        const int rebuilds = globe.rebuilds;
        controller.setPersonDicts(records);
        QCOMPARE(globe.rebuilds, rebuilds);

        // Ben's box runs east from 170° E across the date line to 170° W.
        const OSMAngularBounds box = OSMPinController::boxForPersons({ben});
        QCOMPARE(box.west, 170 * pi / 180);
        QCOMPARE(box.east, -170 * pi / 180);
        QCOMPARE(qRound(OSMShortestAngleDelta(box.west, box.east) * 180 / pi), 20);

        // No records: no pins and the message.
        controller.setPersonDicts(std::make_shared<const QList<PersonEventsDictPtr>>());
        QVERIFY(controller.pins().isEmpty());
        QVERIFY(!globe.infoText.isEmpty());
    }

    void theTimelineSpansWholeYearsAndSnapsToTheNearestEvent()
    {
        QCOMPARE(OSMFractionalYear(day(1900, 12, 31)), 1901.0);
        QCOMPARE(OSMFractionalYear(day(1900, 3, 15)), 1900 + (2 + 15 / 31.0) / 12);

        ManagedObjectContext context;
        fillGlobeFamily(&context);
        Globe globe;
        OSMPinController controller(&globe);
        const PersonEventsDictPtr ben = recordOf(personNamed(&context, QStringLiteral("Ben")));
        const PersonEventsDictPtr anna = recordOf(personNamed(&context, QStringLiteral("Anna")));
        controller.setPersonDicts(std::make_shared<const QList<PersonEventsDictPtr>>(QList {anna, ben}));
        QList<std::pair<OSMObjectPtr, OSMObjectPtr>> chosen;
        controller.setSelectionHandler([&](const OSMObjectPtr &e, const OSMObjectPtr &p) {
            chosen.append({e, p});
        });

        OSMTimelineLayer timeline(0, 0, nullptr);
        timeline.setPinController(&controller);
        timeline.setViewBounds(QRectF(0, 0, 800, 600));
        timeline.setFirstAndLastEventYear(1850, 1920);
        OSMTimelineDiagramLayer *diagram = timeline.diagramLayer();
        QVERIFY(!timeline.timelineHidden());
        QCOMPARE(diagram->firstYearTextLayer()->string(), QStringLiteral("1850"));
        QCOMPARE(diagram->lastYearTextLayer()->string(), QStringLiteral("1921"));
        // 31 December of the last year lies at the very top; 1 January of the first just above the bottom.
        QCOMPARE(timeline.floatYearDateForDate(day(1920, 12, 31), true), 1.0);
        const double firstDay = timeline.floatYearDateForDate(day(1850, 1, 1), true);
        QVERIFY(firstDay > 0 && qFuzzyCompare(firstDay, 1 / 31.0 / 12 / 71));
        // The panel's frame at the lower right of the view, 100 wide, half the view high less 20.
        QCOMPARE(timeline.frame(), QRectF(690, 600 - 10 - 280, 100, 280));

        // Dragging above the top shows a year beyond the last, the pointer staying at the top;
        // releasing there picks the latest event, Ben's death.
        const qreal h = diagram->gradientLayer()->frame().height();
        auto *column = static_cast<OSMGradientLayer *>(diagram->gradientLayer());
        column->selectionDownAtPoint(QPointF(5, h / 2));
        column->selectionDraggedToPoint(QPointF(5, -h / 2));
        QCOMPARE(diagram->currentYearTextLayer()->string(), QString::number(qRound(1850 + 71 * 1.5)));
        QCOMPARE(diagram->pointerPosition(), 1.0);
        column->selectionUpAtPoint(QPointF(5, -h / 2));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first, ben->events.last());
        QCOMPARE(chosen.first().second, ben->person);
        // Releasing at the bottom picks the earliest, and the pointer glides down to it from the top.
        column->selectionUpAtPoint(QPointF(5, h));
        QCOMPARE(chosen.last().first, anna->events.first());
        const QRectF target = diagram->pointerLayerFrameForPosition(diagram->pointerPosition());
        QVERIFY(diagram->pointerPosition() < 0.01);
        QVERIFY(diagram->pointerLayer()->frame().center().y() < target.center().y() - h / 2);
        QTRY_COMPARE(diagram->pointerLayer()->frame(), target);
        // A drag takes the pointer at once, stopping a glide.
        column->selectionUpAtPoint(QPointF(5, -h / 2));
        column->selectionDraggedToPoint(QPointF(5, h / 2));
        QCOMPARE(diagram->pointerLayer()->frame(), diagram->pointerLayerFrameForPosition(0.5));

        // All in one year: the panel hides and takes no mouse.
        timeline.setFirstAndLastEventYear(1900, 1900);
        QVERIFY(timeline.timelineHidden());
        QTRY_COMPARE(timeline.opacity(), 0.0);
        QVERIFY(!column->containsPoint(QPointF(5, 5)));
    }

    void theTouchBarStripSnapsLikeThePanel()
    {
        ManagedObjectContext context;
        fillGlobeFamily(&context);
        Globe globe;
        OSMPinController controller(&globe);
        const PersonEventsDictPtr ben = recordOf(personNamed(&context, QStringLiteral("Ben")));
        const PersonEventsDictPtr anna = recordOf(personNamed(&context, QStringLiteral("Anna")));
        controller.setPersonDicts(std::make_shared<const QList<PersonEventsDictPtr>>(QList {anna, ben}));
        OSMObjectPtr chosen;
        controller.setSelectionHandler([&](const OSMObjectPtr &e, const OSMObjectPtr &) { chosen = e; });

        VirtualGlobePane_TimelineTouchBarView strip(QRect(0, 0, 104, 18), 1850, 1920, nullptr);
        strip.setPinController(&controller);
        QCOMPARE(strip.lastEventYear(), 1921);
        QVERIFY(strip.hidePointer() && strip.hideYear());
        // A finger beyond the right end keeps the pointer at the end, shows the year after the last
        // and, lifted, picks the latest event.
        QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(50, 9));
        QVERIFY(!strip.hidePointer() && !strip.hideYear());
        QMouseEvent move(
            QEvent::MouseMove, QPointF(300, 9), QPointF(300, 9), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&strip, &move);
        QCOMPARE(strip.normalizedPointerPosition(), 1.0);
        QCOMPARE(strip.yearString(), QStringLiteral("1921"));
        QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(300, 9));
        QCOMPARE(chosen, ben->events.last());
        QVERIFY(strip.hideYear());
        QCOMPARE(strip.normalizedPointerPosition(), 1.0);
        // Beyond the left end: the first year, and the earliest event.
        QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(1, 9));
        QMouseEvent left(
            QEvent::MouseMove, QPointF(-40, 9), QPointF(-40, 9), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&strip, &left);
        QCOMPARE(strip.yearString(), QStringLiteral("1850"));
        QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(-40, 9));
        QCOMPARE(chosen, anna->events.first());
        strip.grab();

        // Without records nothing is picked.
        controller.setPersonDicts(std::make_shared<const QList<PersonEventsDictPtr>>());
        chosen.reset();
        QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(50, 9));
        QVERIFY(!chosen);
    }

    void aDamagedMeshFileGivesNoMesh()
    {
        // One triangle, red.
        const QByteArray file = GLEngine3DSMeshImporter::write3DS({0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 0, 0});
        GLEngine3DSMeshData mesh;
        QVERIFY(GLEngine3DSMeshImporter::readMesh(file, &mesh, QStringLiteral("triangle")));
        QCOMPARE(mesh.vertexCount(), 3);
        QCOMPARE(mesh.colors.mid(0, 3), QList<float>({1, 0, 0}));
        QCOMPARE(mesh.normals.mid(0, 3), QList<float>({0, 0, 1}));
        QVERIFY(mesh.texCoords.isEmpty());
        for (const qsizetype cut : {qsizetype(0), qsizetype(5), file.size() / 2, file.size() - 1}) {
            GLEngine3DSMeshData damaged;
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("mesh")));
            QVERIFY2(!GLEngine3DSMeshImporter::readMesh(file.left(cut), &damaged, QStringLiteral("cut")),
                qPrintable(QString::number(cut)));
        }
        // A face naming a vertex that is not there.
        QByteArray wrongFace = file;
        const qsizetype faces = wrongFace.indexOf(QByteArray::fromHex("2041"));
        QVERIFY(faces > 0);
        wrongFace[faces + 8] = char(9);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("damaged")));
        QVERIFY(!GLEngine3DSMeshImporter::readMesh(wrongFace, &mesh, QStringLiteral("wrong face")));
        // The pins the build wrote are there and whole.
        for (const bool cluster : {false, true})
            for (int view = -1; view < PinMeshNames::viewCount; ++view)
                for (const bool selected : {false, true}) {
                    const QString name = PinMeshNames::name(cluster, selected && view < 0, view);
                    QVERIFY2(readPinMesh(name, &mesh), qPrintable(name));
                    QVERIFY(mesh.vertexCount() > 100 && mesh.colors.size() == mesh.positions.size());
                }
    }

    // A copy holds only facets of the whole mesh, and fewer; every facet that a view in its cell
    // sees is kept.
    void theCopiesForCellsOfViewsKeepEveryFacetSuchAViewSees()
    {
        for (const bool cluster : {false, true}) {
            GLEngine3DSMeshData whole;
            QVERIFY(readPinMesh(PinMeshNames::name(cluster, false), &whole));
            const QSet<QByteArray> wholeFaces = faceKeys(whole);
            for (int view = 0; view < PinMeshNames::viewCount; ++view) {
                const QString name = PinMeshNames::name(cluster, false, view);
                GLEngine3DSMeshData copy;
                QVERIFY(readPinMesh(name, &copy));
                const QSet<QByteArray> kept = faceKeys(copy);
                QVERIFY2(wholeFaces.contains(kept) && kept.size() < wholeFaces.size(), qPrintable(name));
                // Views across the cell, its corners and inside.
                const PinMeshNames::ViewCell cell = PinMeshNames::viewCell(view);
                for (const float t : {0.0f, 0.3f, 1.0f})
                    for (const float a : {0.0f, 0.6f, 1.0f}) {
                        const float tilt = (cell.tiltFrom + t * (cell.tiltTo - cell.tiltFrom)) * pi / 180;
                        const float azimuth =
                            (cell.azimuthFrom + a * (cell.azimuthTo - cell.azimuthFrom)) * pi / 180;
                        const QVector3D toEye(std::sin(tilt) * std::cos(azimuth), std::cos(tilt),
                            std::sin(tilt) * std::sin(azimuth));
                        for (int f = 0; f < whole.vertexCount() / 3; ++f)
                            if (QVector3D::dotProduct(normalOf(whole, f), toEye) > 0)
                                QVERIFY2(kept.contains(faceKey(whole, f)), qPrintable(name));
                    }
            }
        }
    }

    // Pins all over the globe seen from all round: the copy a pin is drawn with holds every facet
    // of its whole mesh that faces the eye, placed as the frame places it.
    void aPinIsDrawnWithACopyHoldingEveryFacetItShowsTheEye()
    {
        GLEngine3DSMeshData whole;
        QVERIFY(readPinMesh(PinMeshNames::name(true, false), &whole));
        OSMPinDrawState state;
        QCOMPARE(state.view(0, 0, {0, 0, 2.1f}), -1);
        const float earthRadius = 2, s = 0.06f, unit = 2 * s * earthRadius;
        QSet<int> viewsUsed;
        for (const float phiDegrees : {0.0f, 20.0f, 100.0f, -170.0f})
            for (const float thetaDegrees : {0.0f, 50.0f, -35.0f, 85.0f}) {
                const float phi = phiDegrees * pi / 180, theta = thetaDegrees * pi / 180;
                QMatrix4x4 model;
                model.rotate(phiDegrees, 0, 1, 0);
                model.rotate(90 - thetaDegrees, 1, 0, 0);
                model.translate(0, (s + 1) * earthRadius, 0);
                model.scale(unit);
                const QVector3D head = model.map(QVector3D(0, 0.3f, 0));
                const QVector3D up = model.mapVector(QVector3D(0, 1, 0)).normalized();
                const QVector3D across = model.mapVector(QVector3D(1, 0, 0)).normalized();
                const QVector3D along = QVector3D::crossProduct(up, across);
                for (const float tiltDegrees : {0.0f, 8.0f, 18.0f, 33.0f, 47.0f, 66.0f, 80.0f})
                    for (const float azimuthDegrees : {0.0f, 30.0f, 100.0f, 200.0f, 290.0f}) {
                        const float tilt = tiltDegrees * pi / 180, azimuth = azimuthDegrees * pi / 180;
                        const QVector3D direction = up * std::cos(tilt)
                            + std::sin(tilt) * (across * std::cos(azimuth) + along * std::sin(azimuth));
                        // The eye ten heads off, looking at the head.
                        const QVector3D eye = head + 0.5f * direction;
                        QMatrix4x4 modelView;
                        modelView.lookAt(eye, head, QVector3D::crossProduct(direction, across).normalized());
                        state.setModelView(modelView);
                        const int view = state.view(phi, theta, {head.x(), head.y(), head.z()});
                        const QByteArray row = QByteArray::number(phiDegrees) + ' '
                            + QByteArray::number(thetaDegrees) + ' ' + QByteArray::number(tiltDegrees) + ' '
                            + QByteArray::number(azimuthDegrees);
                        QCOMPARE(view<0, tiltDegrees> PinMeshNames::maxTilt);
                        if (view < 0)
                            continue;
                        viewsUsed.insert(view);
                        GLEngine3DSMeshData copy;
                        QVERIFY(readPinMesh(PinMeshNames::name(true, false, view), &copy));
                        const QSet<QByteArray> kept = faceKeys(copy);
                        for (int f = 0; f < whole.vertexCount() / 3; ++f) {
                            const QVector3D centre =
                                model.map(QVector3D(whole.positions[f * 9] + whole.positions[f * 9 + 3]
                                                  + whole.positions[f * 9 + 6],
                                              whole.positions[f * 9 + 1] + whole.positions[f * 9 + 4]
                                                  + whole.positions[f * 9 + 7],
                                              whole.positions[f * 9 + 2] + whole.positions[f * 9 + 5]
                                                  + whole.positions[f * 9 + 8])
                                    / 3);
                            if (QVector3D::dotProduct(model.mapVector(normalOf(whole, f)), eye - centre) > 0)
                                QVERIFY2(kept.contains(faceKey(whole, f)), row.constData());
                        }
                    }
            }
        // The table reaches the top cell and cells of every band.
        QVERIFY(viewsUsed.contains(0));
        for (int band = 0; band < PinMeshNames::bandCount; ++band)
            QVERIFY(std::any_of(viewsUsed.begin(), viewsUsed.end(),
                [&](int view) { return view > 0 && (view - 1) / PinMeshNames::sectorCount == band; }));
    }

    void theTimeFrameKeepsEventsFromFirstToLastJanuaryInclusive()
    {
        ManagedObjectContext context;
        fillGlobeFamily(&context);
        Person *ben = personNamed(&context, QStringLiteral("Ben"));
        Place *suva = ben->events().first()->assignedPlace();
        for (const char *date : {"2 JAN 1900", "sometime in spring"}) {
            PersonEvent *event = ben->createNewPersonEvent();
            event->setDate(QString::fromLatin1(date));
            event->setAssignedPlace(suva);
        }
        const auto dates = [](const PersonEventsDictPtr &record) {
            QStringList texts;
            for (const OSMObjectPtr &event : record->events)
                texts << static_cast<Event *>(event->managedObject())->date();
            return texts;
        };
        // 1 January 1850 and (the year alone) 1900 lie on the bounds and stay; a day later does not,
        // nor a date that does not parse.
        VirtualGlobePane_PersonSelection::Lists lists =
            VirtualGlobePane_PersonSelection::buildLists(&context, QString(), true, 1850, 1900);
        QCOMPARE(lists.personDicts.size(), 2);
        QCOMPARE(dates(lists.personDicts.at(0)), QStringList({"1 JAN 1850", "1900"}));
        QCOMPARE(dates(lists.personDicts.at(1)), QStringList({"1880"}));
        QCOMPARE(lists.allEventObjectsDict->events.size(), 3);
        // Set B holds wrappers of its own for the same events.
        QVERIFY(lists.allPersonDicts.at(1)->events.first() != lists.personDicts.at(1)->events.first());
        QCOMPARE(lists.allPersonDicts.at(1)->events.first()->managedObject(),
            lists.personDicts.at(1)->events.first()->managedObject());
        // Without the filter every placed event is listed, the undated first.
        lists = VirtualGlobePane_PersonSelection::buildLists(&context, QString(), false, 1850, 1900);
        QCOMPARE(dates(lists.personDicts.at(1)),
            QStringList({"sometime in spring", "1880", "2 JAN 1900", "31 DEC 1920"}));
    }

    void thePersonListSearchesNamesAndPlaces_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("nothing") << QString() << QStringList {"Anna Müller", "Ben Sailor"};
        QTest::newRow("name and place") << "anna berlin" << QStringList {"Anna Müller"};
        QTest::newRow("spaces only") << "   " << QStringList {"Anna Müller", "Ben Sailor"};
        QTest::newRow("without diacritics") << "muller" << QStringList {"Anna Müller"};
        QTest::newRow("repeated and doubled spaces") << "ben  ben" << QStringList {"Ben Sailor"};
        QTest::newRow("a place alone") << "APIA" << QStringList {"Ben Sailor"};
        QTest::newRow("no match") << "anna apia" << QStringList {};
    }

    void thePersonListSearchesNamesAndPlaces()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, listed);
        EditorPaneTestDatabase db(QStringLiteral("GlobePersonList"), fillGlobeFamily);
        QVERIFY(db.window);
        QVERIFY(db.openFunction(QStringLiteral("NewVirtualGlobe")));
        VirtualGlobePane_PersonSelection *list = nullptr;
        QVERIFY(db.waitUntil([&] {
            auto *pane = db.pane<VirtualGlobePane>();
            auto *container = pane ? qobject_cast<FunctionPaneContainerView *>(pane->contentView()) : nullptr;
            list = container ? qobject_cast<VirtualGlobePane_PersonSelection *>(
                       container->functionPaneSubViewControllerWithName(
                           QStringLiteral("VirtualGlobePane_PersonSelection")))
                             : nullptr;
            return list && !db.controller()->areAnyPaneAnimationsInProgress()
                && list->personOutlineView()->isVisible();
        }));
        // Carl has nothing placed and is not listed; the all-persons row counts every placed event.
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(list->allEventObjectsDict()->events.size(), 4);
        QVERIFY(list->personOutlineView()->selectionModel()->isSelected(list->model()->index(0, 0)));
        QTest::keyClicks(list->searchField(), search);
        QCOMPARE(rowNames(list), listed);
        // Still row 0 alone, after every rebuild.
        QCOMPARE(list->personOutlineView()->selectionModel()->selectedIndexes(),
            QModelIndexList {list->model()->index(0, 0)});
        if (!search.isEmpty())
            return;
        db.grab(QStringLiteral("globe-person-list"));

        // An event added through the model shows after one pass.
        Person *anna = personNamed(db.context(), QStringLiteral("Anna"));
        PersonEvent *event = anna->createNewPersonEvent();
        event->setDate(QStringLiteral("1875"));
        event->setAssignedPlace(anna->events().first()->assignedPlace());
        QVERIFY(db.waitUntil(
            [&] { return list->personDicts().value(0) && list->personDicts().first()->events.size() == 3; }));
        QCOMPARE(list->personDicts().first()->events.at(1)->managedObject(), event);
        db.context()->deleteObject(event);
        QVERIFY(db.waitUntil([&] { return list->personDicts().first()->events.size() == 2; }));
    }
};

KW_TEST_MAIN(GlobePinsTest)
#include "tst_globepins.moc"
