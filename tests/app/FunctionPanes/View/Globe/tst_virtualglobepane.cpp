/*
 * Runs a live window on the sample tree and checks the globe pane through its getters, the pixels
 * of its framebuffer and the stored settings. A SampleTree opens the pane and waits until the
 * globe is drawn and still; the free functions then send events straight to a view, and the test
 * reads back angles, scale or timers. Waiting between input and check matters, since glides and
 * double-click zooms run on after the event. Events are placed in points and pictures read in
 * pixels, two to a point. Pane options kept in UserDefaults outlive a test, so those the tests
 * change are cleared before the next one.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/View/Globe/OSMOpenGLView.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_MainView.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Drawing/ObjectInfoLayer.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Support/NonRetainingTimer.h"

#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <cmath>

// The globe pane as a user has it: View ▸ Virtual Globe in the sample tree's window, on a display
// with two pixels per point. The globe is dragged, scrolled and double-clicked, and its picture read
// back from the screen.
namespace {
// Before the application starts: every point is two pixels.
const bool twoPixelsPerPoint = [] {
    // Qt reads this variable when the application object is created. A namespace constant is
    // initialised before main, which is early enough; setting it in initTestCase would be too
    // late.
    qputenv("QT_SCALE_FACTOR", "2");
    return true;
}();

// Turns the radians of OSMPolarPoint into the degrees of xRot and yRot.
constexpr float pi = 3.14159265f;

// The callback that could fill the tree is empty, because the people come from the copied sample.
// copySample therefore has to run before the first SampleTree is built.
struct SampleTree : EditorPaneTestDatabase
{
    SampleTree()
        : EditorPaneTestDatabase(QStringLiteral("Sample Tree"), [](ManagedObjectContext *) {})
    {
        // A set size keeps the points the tests click, such as 60 right of and 40 above the
        // centre, at the same place on the globe from run to run.
        if (window)
            window->resize(800, 580);
    }
    static void copySample()
    {
        // The fixture is local, so its controller is gone again before a test opens the tree.
        ControllerFixture copying;
        copying.controller->copySampleTreeIfNecessary();
    }
    VirtualGlobePane *globePane() const { return pane<VirtualGlobePane>(); }
    // Null while another pane is in place. Ask again after leaving the pane rather than keeping
    // the pointer, since the view may not outlive its pane.
    OSMOpenGLView *globe() const { return globePane() ? globePane()->openGLView() : nullptr; }
    // The pane is in place and its globe drawn and still.
    bool globeSettled() const
    {
        // The globe is looked up on each poll and tested for null first, because the pane may not
        // be there yet when the waiting begins.
        return waitUntil([this] {
            return globe() && !controller()->areAnyPaneAnimationsInProgress() && globe()->drewGlobe()
                && !globe()->isAnimating() && !globe()->isGliding();
        });
    }
    bool openGlobe() const
    {
        if (!openFunction(QStringLiteral("NewVirtualGlobe")) || !globeSettled())
            return false;
        // The window takes hover and double clicks while it is the active one; without a window
        // manager nothing gives it back its activation after the loading screen.
        window->activateWindow();
        // The result counts as part of opening: a window that does not become active makes
        // openGlobe fail here, not some later hover or double click.
        return QTest::qWaitForWindowActive(window);
    }
};

// The held buttons are the state after the event: the left button for a press, none for a release,
// and none for a move that only hovers. sendEvent delivers before it returns, so a test can check
// the effect on its next line.
void mouse(QWidget *view, QEvent::Type type, const QPointF &at, Qt::MouseButtons held,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, at, at, view->mapToGlobal(at), Qt::LeftButton, held, modifiers);
    QApplication::sendEvent(view, &event);
}

// Follows the order in which Qt reports a double click: the second press arrives as
// MouseButtonDblClick, after a complete single click. The view thus handles an ordinary press and
// release at the same point first.
void doubleClick(QWidget *view, const QPointF &at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    mouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
    mouse(view, QEvent::MouseButtonDblClick, at, Qt::LeftButton, modifiers);
    mouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
}

void wheel(QWidget *view, int notch)
{
    const QPointF at(view->width() / 2.0, view->height() / 2.0);
    // Qt counts a wheel in eighths of a degree, and 120 is one notch of 15 degrees. The pixel
    // delta stays empty and there is no scroll phase, as with a plain mouse wheel, so the view has
    // just the angle to go by.
    QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, notch * 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

// Lets a few frames pass.
void frames(int milliseconds = 120)
{
    // qWait keeps the event loop running, so timers fire and frames are drawn meanwhile; a plain
    // sleep would stop them.
    QTest::qWait(milliseconds);
}

// Measured in points, and kept as a fraction: a view 801 wide has its centre at 400.5.
QPointF centre(QWidget *view)
{
    return QPointF(view->width() / 2.0, view->height() / 2.0);
}

// The plain mean of the three channels, from 0 to 255, rounded down. A pure blue pixel gives 85.
int brightness(QRgb pixel)
{
    return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
}

// Lit pixels in a square of the picture.
int litPixels(const QImage &picture, const QRect &square)
{
    int lit = 0;
    // bottom() and right() are the last row and column inside a QRect, hence <=. The square at 4,
    // 4 with side 120 covers 4 to 123, and it has to lie within the picture.
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            lit += brightness(picture.pixel(x, y)) > 40;
    return lit;
}

void saveScreenshot(const QImage &picture, const QString &name)
{
    // Nothing is written unless the variable names a folder. The folder must exist already, as
    // saving an image does not create it.
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
        picture.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// One pin at a place, standing for a person.
struct OnePin : OSMGlobePinSource
{
    void handle(float) override { }
    void drawPins(QOpenGLFunctions_2_1 *) override { }
    float pinHeight() const override { return 0.02f; }
    float pinRadius() const override { return 0.05f; }
    // Hands out the address of its own member, so the OnePin must live as long as a view uses it.
    // The distance is taken flat in the two angles, which is enough for a pin placed right under
    // the pointer.
    QList<const OSMGlobePin *> pinsWithin(const OSMPolarPoint &point, float radius) const override
    {
        const float d = std::hypot(point.phi - pin.location.phi, point.theta - pin.location.theta);
        return d <= radius ? QList<const OSMGlobePin *> {&pin} : QList<const OSMGlobePin *> {};
    }
    std::optional<OSMAngularBounds> boxForPersons() const override { return std::nullopt; }
    void selectEventObject(ManagedObject *event, ManagedObject *person) override
    {
        // Keeps the last selection for the test to read; both pointers stay null until a pin is
        // clicked.
        selected = {event, person};
    }
    OSMGlobePin pin;
    std::pair<ManagedObject *, ManagedObject *> selected {nullptr, nullptr};
};
} // namespace

// The test functions each build their own SampleTree, so they share no window or pane and can be
// run singly.
class VirtualGlobePaneTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(twoPixelsPerPoint);
        SampleTree::copySample();
    }

    // QtTest calls this before each test function. Without it the minimum year 1600 and the hidden
    // stars left by the picture test would reach the options test, which expects 1500 and a ticked
    // box.
    void init()
    {
        for (const char *option : {"showStars", "showLights", "mapLanguage", "minYearString"})
            UserDefaults::standardUserDefaults()->removeObjectForKey(
                QStringLiteral("VirtualGlobePane_") + QLatin1String(option));
    }

    // The stages build on one another: the wheel, double-click and Shift stages each bring the
    // scale to the value that the next one starts from.
    void theGlobeTurnsGlidesAndZoomsUnderTheMouse()
    {
        SampleTree db;
        QVERIFY(db.window);
        QVERIFY(db.openGlobe());
        OSMOpenGLView *globe = db.globe();
        QCOMPARE(globe->hiDPIScaling(), 2.0);
        // Nothing saved: the first frame frames all pins, at scale 1.
        QCOMPARE(globe->scale(), 1.f);

        // Dragging 50 points right and 20 down turns the globe by 2 × d / 5 / scale degrees.
        const QPointF start = centre(globe);
        // The first frame chooses the angles from the pins, so the drag is checked against where
        // it began and not against fixed numbers.
        const float x0 = globe->xRot(), y0 = globe->yRot();
        mouse(globe, QEvent::MouseButtonPress, start, Qt::LeftButton);
        for (int step = 1; step <= 5; ++step)
            mouse(globe, QEvent::MouseMove, start + QPointF(10 * step, 4 * step), Qt::LeftButton);
        // At scale 1, 50 points right give 2 × 50 / 5 = 20 degrees more, and 20 points down give 2
        // × 20 / 5 = 8 degrees less. The tolerance allows for float rounding over five moves.
        QVERIFY(std::fabs(globe->xRot() - (x0 + 20)) < 1e-3f);
        QVERIFY(std::fabs(globe->yRot() - (y0 - 8)) < 1e-3f);
        // Released at once, it glides on and slows to a stop.
        mouse(globe, QEvent::MouseButtonRelease, start + QPointF(50, 20), Qt::NoButton);
        QVERIFY(globe->isGliding());
        const float released = globe->xRot();
        frames();
        QVERIFY(globe->xRot() > released + 0.5f);
        QVERIFY(db.waitUntil([&] { return !globe->isGliding(); }));

        // Released after a rest, it stays.
        mouse(globe, QEvent::MouseButtonPress, start, Qt::LeftButton);
        mouse(globe, QEvent::MouseMove, start + QPointF(30, 0), Qt::LeftButton);
        // The pause makes the last move old by the time the button is released, so no speed is
        // left to glide with.
        QTest::qWait(250);
        mouse(globe, QEvent::MouseButtonRelease, start + QPointF(30, 0), Qt::NoButton);
        QVERIFY(!globe->isGliding());
        const float rested = globe->xRot();
        frames();
        QCOMPARE(globe->xRot(), rested);

        // A wheel notch zooms by 1.1 either way.
        wheel(globe, 1);
        // Read straight after the event, without waiting: a notch changes the scale at once, from
        // 1 to 1.1, and the notch back divides by 1.1 again.
        QVERIFY(std::fabs(globe->scale() - 1.1f) < 1e-5f);
        wheel(globe, -1);
        QVERIFY(std::fabs(globe->scale() - 1.f) < 1e-5f);

        // A double click brings the point under it to the centre and zooms in twice as close.
        frames();
        const QPointF clicked = start + QPointF(60, -40);
        // A line through the view cuts the sphere twice. The second entry is the point on the side
        // facing the viewer, which is the one a click means.
        OSMVector3 hits[2];
        // The point is taken on the sphere through the pins' heads.
        const float pinHeight = globe->pinSource() ? globe->pinSource()->pinHeight() : 0;
        QVERIFY(globe->intersectionPoints(hits, clicked, {0, 0, 0}, (1 + pinHeight) * globe->earthRadius()));
        // Worked out before the double click, because the same screen position lies over another
        // place once the globe has turned.
        const OSMPolarPoint target = OSMPolarFromCartesian(hits[1]);
        doubleClick(globe, clicked);
        QVERIFY(globe->isAnimating());
        QVERIFY(db.globeSettled());
        QVERIFY(std::fabs(globe->scale() - 2.f) < 1e-4f);
        // A centred point has the rotation opposite to its own angle: with phi at 0.35 radians,
        // xRot ends near -20.05 degrees.
        QVERIFY(std::fabs(globe->xRot() + target.phi * 180 / pi) < 0.01f);
        QVERIFY(std::fabs(globe->yRot() + target.theta * 180 / pi) < 0.01f);
        // With Shift it moves away by half.
        doubleClick(globe, centre(globe), Qt::ShiftModifier);
        QVERIFY(db.globeSettled());
        QVERIFY(std::fabs(globe->scale() - 1.f) < 1e-4f);

        // Out to the limit: there another notch changes nothing.
        for (int i = 0; i < 80 && !globe->minScaleReached(); ++i) {
            wheel(globe, -1);
            frames(40);
        }
        QVERIFY(globe->minScaleReached());
        const float smallest = globe->scale();
        wheel(globe, -1);
        QCOMPARE(globe->scale(), smallest);
        QVERIFY(globe->zoomLevel() == 0);
        db.grab(QStringLiteral("virtualglobe-zoomed-out"));
    }

    void leavingThePaneKeepsTheCameraForBack()
    {
        SampleTree db;
        QVERIFY(db.openGlobe());
        OSMOpenGLView *globe = db.globe();
        // The setter takes the angle of the place to look at, so -20 ends up as an xRot of 20, as
        // checked below.
        globe->setXRotTYRotT(-20, 35, 0.2);
        globe->setScaleT(1.7f, 0.2);
        QVERIFY(db.globeSettled());
        // Taken once the globe has settled, so these are final values and not ones passed on the
        // way.
        const float x = globe->xRot(), y = globe->yRot(), s = globe->scale();
        QCOMPARE(x, 20.f);

        // To a person's editor and back.
        db.globePane()->personSelectionDoubleClickedPerson(db.context()->allPersonsInContext().value(0));
        QVERIFY(db.waitUntil([&] {
            return db.pane<EditPersonSheetPane>() && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        db.navigation()->goBackInHistory();
        QVERIFY(db.globeSettled());
        // Looked up afresh through db, since the old pointer belongs to the pane that was left.
        QCOMPARE(db.globe()->xRot(), x);
        QCOMPARE(db.globe()->yRot(), y);
        QCOMPARE(db.globe()->scale(), s);
    }

    void thePictureShowsStarsAnAtmosphereAndTheGlobe()
    {
        SampleTree db;
        QVERIFY(db.openGlobe());
        OSMOpenGLView *globe = db.globe();
        // Longitude 10 east, latitude 50 north: Europe, land, in the middle.
        globe->setXRotTYRotT(10, 50, 0.1);
        QVERIFY(db.globeSettled());
        // globeSettled covers movement and the first drawing; the view must report itself idle as
        // well before its pixels are judged.
        QVERIFY(db.waitUntil([&] { return globe->isIdle(); }));
        QImage picture = globe->grabFramebuffer();
        QCOMPARE(picture.size(), globe->size() * 2);
        saveScreenshot(picture, QStringLiteral("virtualglobe-framebuffer"));
        db.grab(QStringLiteral("virtualglobe-window"));
        const QPoint middle(picture.width() / 2, picture.height() / 2);
        const QRgb land = picture.pixel(middle);
        // Above 40 rules out bare sky and below 250 a blank white area. On failure the colour is
        // printed in hexadecimal.
        QVERIFY2(brightness(land) > 40 && brightness(land) < 250, qPrintable(QString::number(land, 16)));
        // Sky in the corner: dark, with some stars.
        const QRect corner(4, 4, 120, 120);
        QVERIFY(brightness(picture.pixel(corner.center())) < 120);
        const int stars = litPixels(picture, corner);
        // At most just under a quarter of the square, 3600 of 14400 pixels, may be lit; more would
        // be a bright sky and not single stars.
        QVERIFY(stars > 0 && stars < corner.width() * corner.height() / 4);
        // The atmosphere brightens the sky just outside the rim above the centre.
        OSMVector3 hits[2];
        // Walks up from the centre, one point at a time, until the line through the view misses
        // the sphere. intersectionPoints wants points and the picture pixels, so the middle is
        // halved here and the row doubled below.
        int rim = int(middle.y() / 2);
        while (rim > 0 && globe->intersectionPoints(hits, QPointF(middle.x() / 2.0, rim), {0, 0, 0}, 2))
            --rim;
        QVERIFY(rim > 4);
        // Two points above the first miss: a rim at 50 reads pixel row 96. The check for more than
        // 4 keeps this row inside the picture.
        const QRgb glow = picture.pixel(middle.x(), (rim - 2) * 2);
        QVERIFY2(qBlue(glow) > 60, qPrintable(QString::number(glow, 16)));

        // Without stars the sky is black; the option shows in the next frame.
        QSignalSpy rebuilds(db.globePane(), &VirtualGlobePane::personSelectionRebuildRequested);
        db.globePane()->setValueForKey(false, QStringLiteral("showStars"));
        QVERIFY(db.waitUntil([&] { return litPixels(globe->grabFramebuffer(), corner) == 0; }));
        QCOMPARE(rebuilds.count(), 0);
        db.globePane()->setValueForKey(QStringLiteral("1600"), QStringLiteral("minYearString"));
        QCOMPARE(rebuilds.count(), 1);
        // The value is stored as the string it was given, under the pane's prefix and the option's
        // key, the same form that init clears.
        QCOMPARE(UserDefaults::standardUserDefaults()->objectForKey(
                     QStringLiteral("VirtualGlobePane_minYearString")),
            QVariant(QStringLiteral("1600")));
    }

    // Guards against a frame timer that runs on over an unchanged picture and costs power for
    // nothing.
    void aStillGlobeDrawsNoFrames()
    {
        SampleTree db;
        QVERIFY(db.openGlobe());
        OSMOpenGLView *globe = db.globe();
        QVERIFY(db.waitUntil([&] { return !globe->frameTimer()->isRunning(); }));
        // Input starts them again, and they stop once it is still again.
        wheel(globe, 1);
        // Checked without waiting, so the input itself has to start the timer.
        QVERIFY(globe->frameTimer()->isRunning());
        QVERIFY(db.waitUntil([&] { return !globe->frameTimer()->isRunning(); }));
        globe->zoomOut();
        QVERIFY(globe->frameTimer()->isRunning());
        QVERIFY(db.waitUntil([&] { return !globe->isAnimating() && !globe->frameTimer()->isRunning(); }));
    }

    void resting_on_a_pin_shows_its_names_until_the_pointer_leaves()
    {
        SampleTree db;
        QVERIFY(db.openGlobe());
        OSMOpenGLView *globe = db.globe();
        Person *person = db.context()->allPersonsInContext().value(0);
        QVERIFY(person);
        OnePin pins;
        OSMVector3 hits[2];
        // Places the pin on the surface exactly under the centre of the view, where the pointer
        // will be.
        QVERIFY(globe->intersectionPoints(hits, centre(globe), {0, 0, 0}, globe->earthRadius()));
        pins.pin.location = OSMPolarFromCartesian(hits[1]);
        pins.pin.relatedPersonObject = person;
        // The same person twice, so that the name layer has a duplicate to drop.
        pins.pin.namedObjects = {person, person};
        globe->setPinSource(&pins);
        mouse(globe, QEvent::MouseMove, centre(globe), Qt::NoButton);
        QVERIFY(db.waitUntil([&] { return globe->pinUnderMouse() == &pins.pin; }));
        // Finding the pin and showing names are separate steps: the pin is known first, and the
        // layer follows after the pointer has rested.
        QVERIFY(!globe->nameLayer());
        QVERIFY(db.waitUntil([&] { return globe->nameLayer() != nullptr; }));
        // Each object once.
        QCOMPARE(globe->nameLayer()->shownTitles(), QStringList {person->objectDescription()});
        // A click on the pin selects its event in the list.
        mouse(globe, QEvent::MouseButtonPress, centre(globe), Qt::LeftButton);
        mouse(globe, QEvent::MouseButtonRelease, centre(globe), Qt::NoButton);
        QCOMPARE(pins.selected.second, person);

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(globe, &leave);
        QVERIFY(!globe->nameLayer());
        QVERIFY(!globe->pinUnderMouse());
        // pins is destroyed before db, being declared later, so the view has to let go of it while
        // it still exists.
        globe->setPinSource(nullptr);
    }

    void theSplitterKeepsTheListBetween199And499Points()
    {
        SampleTree db;
        QVERIFY(db.openGlobe());
        VirtualGlobePane *pane = db.globePane();
        auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
        FunctionPaneContainerViewSplitterView *splitter =
            container->splitterForIdentifier(QStringLiteral("personSelectionSplitter"));
        QVERIFY(splitter);
        for (const QRectF bounds : {QRectF(0, 0, 900, 600), QRectF(0, 0, 1600, 600)}) {
            // Drags far beyond either end, so that the limits decide the result: left widens the
            // list to 499, right narrows it to 199.
            for (const auto &[delta, listWidth] : {std::pair {-5000, 499}, std::pair {5000, 199}}) {
                pane->splitterHasBeenDraggedByDelta(splitter, delta, bounds);
                const qint64 p = pane->positionOfSplitter(splitter, nullptr, nullptr, bounds, container);
                // The position counts from the left and the divider takes one point. At width 900
                // the two ends are 400 and 700, since 900 - 400 - 1 = 499 and 900 - 700 - 1 = 199;
                // at 1600 they are 1100 and 1400.
                QCOMPARE(bounds.width() - p - 1, qreal(listWidth));
            }
        }
        pane->splitterHasBeenDraggedByDelta(splitter, -100, QRectF(0, 0, 900, 600));
        QCOMPARE(splitter->userInfo().toMap().value(QStringLiteral("offset")).toInt(), 0);
        // The globe takes the rest.
        QCOMPARE(pane->mainView()->contentView()->width(),
            int(pane->positionOfSplitter(splitter, nullptr, nullptr, QRectF(container->rect()), container)));
    }

    void theBarsZoomAndTheTouchBarIsRenewedOnce()
    {
        SampleTree db;
        QVERIFY(db.openGlobe());
        VirtualGlobePane *pane = db.globePane();
        OSMOpenGLView *globe = db.globe();
        QVERIFY(pane->zoomInButton() && pane->zoomInButton()->isVisible());
        // The buttons zoom by a factor of two, from 1 to 2 and back, unlike the 1.1 of a wheel
        // notch, and the globe has to settle before the scale is read.
        QTest::mouseClick(pane->zoomInButton(), Qt::LeftButton);
        QVERIFY(db.globeSettled());
        QCOMPARE(globe->scale(), 2.f);
        QTest::mouseClick(pane->zoomOutButton(), Qt::LeftButton);
        QVERIFY(db.globeSettled());
        QCOMPARE(globe->scale(), 1.f);

        auto *bar = qobject_cast<TouchBar *>(pane->touchBar());
        QVERIFY(bar);
        QCOMPARE(bar->defaultItemIdentifiers(),
            (QStringList {QStringLiteral("zoomIn"), QStringLiteral("zoomOut"), QStringLiteral("timeline")}));
        QVERIFY(bar->viewForIdentifier(QStringLiteral("timeline")));
        QVERIFY(!bar->itemForIdentifier(QStringLiteral("zoomIn"))->image.isNull());
        QVERIFY(bar->pressItem(QStringLiteral("zoomIn")));
        QVERIFY(db.globeSettled());
        QCOMPARE(globe->scale(), 2.f);

        QSignalSpy renewed(pane, &BaseFunctionPaneController::touchBarDidChange);
        QElapsedTimer clock;
        pane->updateTouchBar();
        QTest::qWait(50);
        pane->updateTouchBar();
        // Started after the second call. A delay counted from the first call would end some 50 ms
        // too soon and fail the limit of 95, so this shows that a repeated call begins the wait
        // again.
        clock.start();
        QVERIFY(renewed.wait(1000));
        QVERIFY(clock.elapsed() >= 95);
        // Leaves time for a second signal to turn up, so that the count of one means both calls
        // were merged.
        QTest::qWait(200);
        QCOMPARE(renewed.count(), 1);

        // Before the pane has its main view the strip has no timeline.
        VirtualGlobePane early(FunctionPaneDescription(QStringLiteral("VirtualGlobePane"), db.context()));
        auto *earlyBar = qobject_cast<TouchBar *>(early.touchBar());
        QVERIFY(earlyBar->itemForIdentifier(QStringLiteral("zoomIn")));
        QVERIFY(!earlyBar->itemForIdentifier(QStringLiteral("timeline")));
        QVERIFY(!early.timeline());
    }

    void theOptionsPopoverSetsTheGlobesOptions()
    {
        SampleTree db;
        QVERIFY(db.openGlobe());
        VirtualGlobePane *pane = db.globePane();
        // The default follows the calendar, one year past the current one: in 2030 it reads 2031.
        QCOMPARE(pane->valueForKey(QStringLiteral("maxYearString")).toString(),
            QString::number(QDate::currentDate().year() + 1));
        QCOMPARE(pane->valueForKey(QStringLiteral("showConnectionLines")).toInt(), 1);
        QVERIFY(pane->optionsButton());
        QTest::mouseClick(pane->optionsButton(), Qt::LeftButton);
        QVERIFY(db.waitUntil([&] { return pane->optionsWidget() && pane->optionsWidget()->isOpen(); }));
        QWidget *options = pane->optionsWidget()->contentView();
        auto *stars = options->findChild<QCheckBox *>(QStringLiteral("showStarsCheckbox"));
        auto *lights = options->findChild<QCheckBox *>(QStringLiteral("showLightsCheckbox"));
        auto *minYear = options->findChild<QLineEdit *>(QStringLiteral("minYearField"));
        // findChild gives null when no child has that name and type, so this comes before the
        // widgets are used.
        QVERIFY(stars && lights && minYear);
        QVERIFY(stars->isChecked());
        QVERIFY(!lights->isChecked());
        QCOMPARE(minYear->text(), QStringLiteral("1500"));
        QCOMPARE(stars->text(), L("VirtualGlobePane", "_VirtualGlobeOptions_ShowStars"));
        QImage popover = compositeWithPopovers(db.window);
        saveScreenshot(popover, QStringLiteral("virtualglobe-options"));
        stars->click();
        // Read right after the click, so the box has to write its setting at once and not when the
        // popover closes.
        QCOMPARE(UserDefaults::standardUserDefaults()
                     ->objectForKey(QStringLiteral("VirtualGlobePane_showStars"))
                     .toBool(),
            false);
    }

    void aDoubleClickedPersonOpensTheEditor()
    {
        SampleTree db;
        QVERIFY(db.openGlobe());
        VirtualGlobePane *pane = db.globePane();
        // Without a person there is nothing to edit, and the globe pane must stay in place.
        pane->personSelectionDoubleClickedPerson(nullptr);
        QCOMPARE(db.globePane(), pane);
        Person *person = db.context()->allPersonsInContext().value(0);
        pane->personSelectionDoubleClickedPerson(person);
        QVERIFY(db.waitUntil([&] {
            return db.pane<EditPersonSheetPane>()
                && db.pane<EditPersonSheetPane>()->currentPerson() == person;
        }));
    }
};

// The test class is declared in a .cpp, so its generated meta-object code has to be included
// below, or linking fails.
KW_TEST_MAIN(VirtualGlobePaneTest)
#include "tst_virtualglobepane.moc"
