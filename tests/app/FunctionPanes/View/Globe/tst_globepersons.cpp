#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/View/Globe/GlobeFamilyData.h"

#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/View/Globe/OSMOpenGLView.h"
#include "app/FunctionPanes/View/Globe/OSMPinController.h"
#include "app/FunctionPanes/View/Globe/OSMTimelineLayer.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_PersonSelection.h"
#include "app/MainWindow/FunctionPaneContainerView.h"

#include "KinweaveCore/Drawing/TextLayer.h"
#include "KinweaveCore/Model/Entities/Event.h"

#include <QMouseEvent>
#include <QSignalSpy>

#include <cmath>

// The family on the globe as a user has it: View ▸ Virtual Globe in the window of a small family,
// persons and events chosen in the list beside the globe, the timeline dragged, a person opened by
// a double click; what the globe draws is read back from the screen.
namespace {
constexpr float pi = 3.14159265f;

struct GlobeFamily : EditorPaneTestDatabase
{
    GlobeFamily()
        : EditorPaneTestDatabase(QStringLiteral("Globe Family"), fillGlobeFamily)
    {
        if (window)
            window->resize(1000, 640);
    }
    VirtualGlobePane *globePane() const { return pane<VirtualGlobePane>(); }
    OSMOpenGLView *globe() const { return globePane() ? globePane()->openGLView() : nullptr; }
    VirtualGlobePane_PersonSelection *list() const
    {
        auto *container =
            globePane() ? qobject_cast<FunctionPaneContainerView *>(globePane()->contentView()) : nullptr;
        return container ? qobject_cast<VirtualGlobePane_PersonSelection *>(
                   container->functionPaneSubViewControllerWithName(
                       QStringLiteral("VirtualGlobePane_PersonSelection")))
                         : nullptr;
    }
    OSMPinController *pins() const { return globe() ? globe()->pinController() : nullptr; }
    bool settled() const
    {
        return waitUntil([this] {
            return globe() && list() && !controller()->areAnyPaneAnimationsInProgress()
                && globe()->drewGlobe() && !globe()->isAnimating() && !globe()->isGliding();
        });
    }
    // A click on a row of the list, as the user gives it.
    void click(const QModelIndex &index, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTreeView *outline = list()->personOutlineView();
        outline->scrollTo(index);
        QTest::mouseClick(
            outline->viewport(), Qt::LeftButton, modifiers, outline->visualRect(index).center());
    }
    QModelIndex row(int r, int child = -1) const
    {
        const QModelIndex parent = list()->model()->index(r, 0);
        return child < 0 ? parent : list()->model()->index(child, 0, parent);
    }
};

void mouse(QWidget *view, QEvent::Type type, const QPointF &at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, at, view->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// Whether a pixel of that hue lies within a few points of a view point.
bool hueNear(const QImage &picture, const QPointF &at, qreal dpr, bool red)
{
    const QPoint centre = (at * dpr).toPoint();
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            const QPoint p = centre + QPoint(dx, dy);
            if (!picture.rect().contains(p))
                continue;
            const QColor c = picture.pixelColor(p);
            const int a = red ? c.red() : c.blue(), b = red ? c.blue() : c.red();
            if (a > 120 && a > b + 60 && c.green() < 100)
                return true;
        }
    return false;
}
} // namespace

class GlobePersonsTest : public QObject
{
    Q_OBJECT

private slots:
    void theChosenPersonsStandOnTheGlobe()
    {
        if (!GLEngineView::openGLIsAvailable())
            QSKIP("This display offers no OpenGL");
        GlobeFamily db;
        QVERIFY(db.window);
        QVERIFY(db.openFunction(QStringLiteral("NewVirtualGlobe")));
        QVERIFY(db.settled());
        db.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(db.window));
        OSMOpenGLView *globe = db.globe();
        OSMPinController *pins = db.pins();
        VirtualGlobePane_PersonSelection *list = db.list();

        // Carl, with nothing placed, is not listed; all persons' pins are shown at first.
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(db.row(1).data().toString(), QStringLiteral("Anna Müller"));
        QCOMPARE(db.row(2).data().toString(), QStringLiteral("Ben Sailor"));
        QCOMPARE(pins->pins().size(), 4);

        // Anna: two pins at one place, drawn as one cluster pin.
        db.click(db.row(1));
        QCOMPARE(pins->personDicts()->size(), 1);
        QCOMPARE(pins->pins().size(), 2);
        QVERIFY(db.settled());
        QVERIFY(db.waitUntil([&] { return pins->pins().first()->isClusterPin(); }));
        QCOMPARE(pins->pins().at(1)->representingPin, pins->pins().first());
        // Resting on the cluster pin names Anna once.
        const OSMPin *cluster = pins->pins().first();
        const QList<const OSMGlobePin *> found = pins->pinsWithin(cluster->location, pins->pinRadius());
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->namedObjects,
            QList<ManagedObject *>({personNamed(db.context(), QStringLiteral("Anna"))}));
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            globe->grabFramebuffer().save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/globe-family-anna.png"));

        // Ben: two pins joined across the date line; the globe centres there, not on the far side.
        db.click(db.row(2));
        QCOMPARE(pins->pins().size(), 2);
        QCOMPARE(pins->pins().at(1)->prevPin, pins->pins().first());
        QCOMPARE(
            qRound(OSMShortestAngleDelta(pins->pins().first()->location.phi, pins->pins().at(1)->location.phi)
                * 180 / pi),
            20);
        QVERIFY(db.settled());
        QVERIFY(std::fabs(std::fabs(globe->xRot()) - 180) < 1);
        // His line runs blue at the earlier pin to red at the later one.
        QTest::qWait(200);
        const QImage picture = globe->grabFramebuffer();
        const auto lineEnd = [&](const OSMPin *pin) {
            const float h = 0.1f * (pins->pinRadius() + pins->pinHeight());
            return globe
                ->getViewPositionForXYZ(
                    OSMCartesianFromPolar(globe->earthRadius() + h, pin->location.phi, pin->location.theta))
                .toPointF();
        };
        const qreal dpr = globe->devicePixelRatioF();
        QVERIFY(hueNear(picture, lineEnd(pins->pins().first()), dpr, false));
        QVERIFY(hueNear(picture, lineEnd(pins->pins().at(1)), dpr, true));

        // The globe keeps his line while nothing changes: its frames fill the line buffer no more.
        const int uploads = pins->lineCache().uploads;
        const quint64 frame = pins->lineCache().frame;
        for (int i = 0; i < 3; ++i)
            globe->grabFramebuffer();
        QVERIFY(pins->lineCache().frame >= frame + 3);
        QCOMPARE(pins->lineCache().uploads, uploads);

        // The wave runs along his line: a quarter of its period later the line is lit otherwise;
        // with the wave turned off, the same step changes nothing.
        const auto stepped = [&] {
            const QImage before = globe->grabFramebuffer();
            pins->handle(0.25f);
            return before != globe->grabFramebuffer();
        };
        QVERIFY(stepped());
        db.globePane()->setValueForKey(false, QStringLiteral("animateConnectionLines"));
        globe->grabFramebuffer();
        QVERIFY(!stepped());
        db.globePane()->setValueForKey(true, QStringLiteral("animateConnectionLines"));

        // At another scale the line is made anew: it still runs blue to red between his pins, not
        // along what its pins found of it before.
        globe->setScale(globe->scale() * 0.8f);
        globe->grabFramebuffer();
        const QImage rescaled = globe->grabFramebuffer();
        QVERIFY(hueNear(rescaled, lineEnd(pins->pins().first()), dpr, false));
        QVERIFY(hueNear(rescaled, lineEnd(pins->pins().at(1)), dpr, true));

        // Apia moved south in the model: chosen again, his line ends at its new place, and the line
        // the globe kept for the old place is gone.
        const QPointF oldEnd = lineEnd(pins->pins().at(1));
        Place *apia = pins->pins().at(1)->eventWrapper
            ? static_cast<Event *>(pins->pins().at(1)->eventWrapper->managedObject())->assignedPlace()
            : nullptr;
        QVERIFY(apia && apia->coordinate());
        apia->coordinate()->setLatitude(-32);
        db.context()->processPendingChanges();
        QVERIFY(db.waitUntil([&] { return pins->pins().size() == 4; }));
        db.click(db.row(2));
        QCOMPARE(pins->pins().size(), 2);
        QVERIFY(db.settled());
        QTest::qWait(200);
        const QImage moved = globe->grabFramebuffer();
        QVERIFY(hueNear(moved, lineEnd(pins->pins().first()), dpr, false));
        QVERIFY(hueNear(moved, lineEnd(pins->pins().at(1)), dpr, true));
        QVERIFY(!hueNear(moved, oldEnd, dpr, true));
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            moved.save(QString::fromLocal8Bit(folder) + QStringLiteral("/globe-family-moved.png"));

        // One of his events: that pin is selected and pulses; the globe turns to it.
        // The triangle left of his row opens his events.
        QTreeView *outline = list->personOutlineView();
        const QRect benRow = outline->visualRect(db.row(2));
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
            QPoint(
                benRow.left() - OSMPersonSelectionOutlineView::triangleIndentation / 2, benRow.center().y()));
        QVERIFY(outline->isExpanded(db.row(2)));
        db.click(db.row(2, 1));
        QCOMPARE(pins->selectedEventObject(), list->personDicts().at(1)->events.at(1));
        QVERIFY(db.waitUntil([&] { return pins->pins().at(1)->isSelected; }));
        const double time = pins->pins().at(1)->time;
        QVERIFY(db.waitUntil([&] { return pins->pins().at(1)->time > time + 0.1; }));
        QVERIFY(db.settled());
        QVERIFY(std::fabs(globe->xRot() - 170) < 0.5f);

        // All persons, and the timeline's pointer dragged past its top: the latest event is selected
        // under the all-persons row and the globe turns to it.
        db.click(db.row(0));
        QCOMPARE(pins->pins().size(), 4);
        QVERIFY(!pins->selectedEventObject());
        QVERIFY(db.settled());
        OSMTimelineLayer *timeline = globe->timelineLayer();
        QVERIFY(!timeline->timelineHidden());
        QCOMPARE(timeline->diagramLayer()->lastYearTextLayer()->string(), QStringLiteral("1921"));
        DrawingLayer *column = timeline->diagramLayer()->gradientLayer();
        const QRectF onView = column->convertRect(column->bounds(), nullptr);
        mouse(globe, QEvent::MouseButtonPress, onView.center(), Qt::LeftButton);
        mouse(globe, QEvent::MouseMove, QPointF(onView.center().x(), onView.top() - 40), Qt::LeftButton);
        QVERIFY(globe->timelineDragging());
        mouse(
            globe, QEvent::MouseButtonRelease, QPointF(onView.center().x(), onView.top() - 40), Qt::NoButton);
        QVERIFY(!globe->timelineDragging());
        const OSMObjectPtr latest = list->allEventObjectsDict()->events.last();
        QCOMPARE(pins->selectedEventObject(), latest);
        const QModelIndexList selected = list->personOutlineView()->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().parent(), db.row(0));
        QCOMPARE(list->model()->eventAt(selected.first()), latest);
        QVERIFY(db.settled());
        QVERIFY(std::fabs(globe->xRot() - 170) < 0.5f);
        QTest::qWait(300);
        db.grab(QStringLiteral("globe-family"));
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            globe->grabFramebuffer().save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/globe-family-globe.png"));

        // A double click on Anna opens her editor.
        const QPoint anna = outline->visualRect(db.row(1)).center();
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, anna);
        QSignalSpy doubleClicks(outline, &QAbstractItemView::doubleClicked);
        QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {}, anna);
        QCOMPARE(doubleClicks.size(), 1);
        QVERIFY(db.waitUntil([&] {
            return db.pane<EditPersonSheetPane>()
                && db.pane<EditPersonSheetPane>()->currentPerson()
                == personNamed(db.context(), QStringLiteral("Anna"));
        }));
    }

    // The pins' heads are drawn as balls by a shader; they look as the pins' meshes do, in place,
    // size, facets and light, and hide what lies behind them as the meshes do: Anna's cluster pin,
    // whose two balls cut into each other, and the end of Ben's line beneath his later pin's head.
    void thePinsHeadsLookAsTheirMeshes()
    {
        if (!GLEngineView::openGLIsAvailable())
            QSKIP("This display offers no OpenGL");
        GlobeFamily db;
        QVERIFY(db.window);
        QVERIFY(db.openFunction(QStringLiteral("NewVirtualGlobe")));
        QVERIFY(db.settled());
        OSMOpenGLView *globe = db.globe();
        OSMPinController *pins = db.pins();
        // The lines' wave would move between the two pictures.
        db.globePane()->setValueForKey(false, QStringLiteral("animateConnectionLines"));
        const qreal dpr = globe->devicePixelRatioF();
        for (const int person : {1, 2}) {
            db.click(db.row(person));
            QVERIFY(db.settled());
            QTest::qWait(200);
            globe->grabFramebuffer();
            QVERIFY(pins->drawsHeadsAsBalls());
            const QImage balls = globe->grabFramebuffer();
            pins->setHeadsAsBalls(false);
            const QImage meshes = globe->grabFramebuffer();
            pins->setHeadsAsBalls(true);
            if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty()) {
                balls.save(
                    QString::fromLocal8Bit(folder) + QStringLiteral("/globe-heads-%1.png").arg(person));
                meshes.save(
                    QString::fromLocal8Bit(folder) + QStringLiteral("/globe-meshes-%1.png").arg(person));
            }
            for (const OSMPin *pin : pins->pins()) {
                if (pin->representingPin)
                    continue;
                // The head's centre as the mesh stands: its base at 1 + s, the head 0.6 s above.
                const float s = pins->pinRadius();
                const QPoint head =
                    (globe->getViewPositionForXYZ(OSMCartesianFromPolar(globe->earthRadius() * (1 + 1.6f * s),
                                                      pin->location.phi, pin->location.theta))
                            .toPointF()
                        * dpr)
                        .toPoint();
                const int half = qRound(14 * dpr);
                // Blue is the colour of Ben's line at his earlier pin, whose head hides its end.
                int differing = 0, all = 0, blue[2] = {};
                double sums[2][3] = {};
                for (int y = head.y() - half; y <= head.y() + half; ++y)
                    for (int x = head.x() - half; x <= head.x() + half; ++x) {
                        if (!balls.rect().contains(x, y))
                            continue;
                        const QColor a = balls.pixelColor(x, y), b = meshes.pixelColor(x, y);
                        ++all;
                        differing += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                         std::abs(a.blue() - b.blue())})
                            > 48;
                        for (int i = 0; i < 2; ++i) {
                            const QColor &c = i ? b : a;
                            blue[i] += c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
                            sums[i][0] += c.red();
                            sums[i][1] += c.green();
                            sums[i][2] += c.blue();
                        }
                    }
                QVERIFY(all > half * half);
                const QString where = QStringLiteral("person %1, head at %2 %3: %4 of %5 pixels differ")
                                          .arg(person)
                                          .arg(head.x())
                                          .arg(head.y())
                                          .arg(differing)
                                          .arg(all);
                QVERIFY2(differing * 12 < all, qPrintable(where));
                QVERIFY2(std::abs(blue[0] - blue[1]) <= 3,
                    qPrintable(where + QStringLiteral(", %1 and %2 blue").arg(blue[0]).arg(blue[1])));
                for (int c = 0; c < 3; ++c)
                    QVERIFY2(std::abs(sums[0][c] - sums[1][c]) / all < 4,
                        qPrintable(where
                            + QStringLiteral(", mean colours %1 and %2 in channel %3")
                                  .arg(sums[0][c] / all)
                                  .arg(sums[1][c] / all)
                                  .arg(c)));
            }
        }
    }
};

KW_TEST_MAIN(GlobePersonsTest)
#include "tst_globepersons.moc"
