/*
 * Tests the chart view through mouse and wheel events sent to a view in a shown window.
 * ViewFixture holds the window, the container of boxes and the Recorder, which acts as the view's
 * delegate and notes what it is told. Boxes added to the container reach the view by themselves,
 * and viewPointOf finds where in the view an event has to land. The visible rect and the scroll
 * area are chart coordinates multiplied by the zoom, with y pointing up. The timeline test swaps
 * in a TimelineDiagramView, with YearPane giving the year under a point and YearsWidget taking the
 * popover's place.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ErrorBadgeLayer.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Charts/DiagramView.h"
#include "app/FunctionPanes/Charts/TimelineDiagramView.h"

#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace {
// Answers the view's questions and keeps its reports in order. While refused is null, no box is
// turned down.
struct Recorder : DiagramViewDelegateProtocol
{
    QList<BaseDiagramObject *> clicked;
    QList<BaseDiagramObject *> entered;
    QList<BaseDiagramObject *> exited;
    BaseDiagramObject *refused = nullptr;
    int zoomChanges = 0;
    int scrolls = 0;
    float minimum = 0.01f;
    float maximum = 2.5f;
    bool diagramObjectValidForMouseDown(BaseDiagramObject *object) override { return object != refused; }
    void diagramObjectHasBeenClicked(BaseDiagramObject *object) override { clicked << object; }
    void mouseHasEnteredDiagramObject(BaseDiagramObject *object) override { entered << object; }
    void mouseHasExitedDiagramObject(BaseDiagramObject *object) override { exited << object; }
    void zoomFactorChanged() override { ++zoomChanges; }
    float minimumZoomFactor() const override { return minimum; }
    float maximumZoomFactor() const override { return maximum; }
    void diagramViewDidScroll(DiagramView *) override { ++scrolls; }
};

// A chart view of 400 × 300 in a window, as a chart pane holds it, over boxes placed in the test.
struct ViewFixture
{
    explicit ViewFixture(DiagramView *view = new DiagramView)
        : view(view)
    {
        window.resize(420, 320);
        // The window takes ownership of the view here, so a view passed in must be on the heap and
        // must not be deleted by the test.
        view->setParent(&window);
        view->setGeometry(10, 10, 400, 300);
        // Set before the container, so that whatever the view reports while taking the container
        // in already has a receiver.
        view->setDelegate(&delegate);
        window.show();
        view->setObjectsContainer(&container);
    }
    // The delegate is the last member and so the first to be destroyed, while the view lives until
    // the window deletes its children. The view has to let go of it before that.
    ~ViewFixture() { view->setDelegate(nullptr); }

    DiagramPersonBoxObject *addBox(const QRectF &frame, const QString &name = QStringLiteral("Box"))
    {
        auto *box = new DiagramPersonBoxObject;
        box->setName(name);
        box->setFrame(frame);
        container.addDiagramObject(box);
        return box;
    }
    // Where a chart point (object space, y up) is in the view.
    QPointF viewPointOf(const QPointF &chartPoint) const
    {
        // Scales the point, then measures x from the left edge of the visible rect and y down from
        // its top edge. With (0, 0, 400, 300) visible at zoom 1, chart point (100, 40) is at (100,
        // 260). The result depends on the scroll position, so it has to be worked out again after
        // panning.
        const QRectF visible = view->currentViewRect();
        const double zoom = view->zoomFactor();
        return QPointF(chartPoint.x() * zoom - std::round(visible.x()),
            std::round(visible.y()) + std::round(visible.height()) - chartPoint.y() * zoom);
    }
    // The buttons are those held after the event, so a release and a hovering move pass NoButton.
    // sendEvent handles the event before it returns, so results can be checked right away.
    void mouse(QEvent::Type type, const QPointF &point, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(type, point, view->mapToGlobal(point),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    // Turns the wheel over the middle of the view; 120 is one notch. The pixel delta stays empty,
    // as with a plain mouse wheel, so the angle is all the view has to go by.
    void wheel(const QPoint &angleDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF centre(200, 150);
        QWheelEvent event(centre, view->mapToGlobal(centre), QPoint(), angleDelta, Qt::NoButton, modifiers,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }

    QWidget window;
    DiagramObjectsContainer container;
    DiagramView *view;
    Recorder delegate;
};

// The history popover as a stand-in: it keeps the years it was made for.
class YearsWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    // The two ints match the argument types under which the timeline test registers this class.
    YearsWidget(int first, int last)
        : first(first)
        , last(last)
    {
        setContentView(new QWidget);
    }
    int first;
    int last;
};

struct YearPane : TimelineDiagramPaneProtocol
{
    std::optional<int> year;
    BaseDiagramObject *grid = nullptr;
    // Gives the year for the grid box alone; over another object there is none, whatever year
    // holds.
    std::optional<int> yearOfTimelineGridUnderPoint(
        TimelineDiagramView *, BaseDiagramObject *object, const QPointF &) override
    {
        return object == grid ? year : std::nullopt;
    }
};
} // namespace

class TestDiagramView : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and each data row. With the interface animations off, zoom
    // and scroll position can be read straight after they are set.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    void fittingFollowsTheMode_data()
    {
        // Modes 0, 10 and 11 fit the whole chart, its width and its height. The expected value
        // names the ratio that decides, or is the clamped zoom itself written as a number.
        QTest::addColumn<int>("mode");
        QTest::addColumn<float>("maximum");
        QTest::addColumn<float>("minimum");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole chart: the smaller ratio") << 0 << 2.5f << 0.01f << "min";
        QTest::newRow("width") << 10 << 2.5f << 0.01f << "width";
        QTest::newRow("height") << 11 << 2.5f << 0.01f << "height";
        QTest::newRow("clamped to the maximum") << 11 << 0.2f << 0.01f << "0.2";
        QTest::newRow("too large for the minimum") << 0 << 2.5f << 0.5f << "0.5";
    }

    void fittingFollowsTheMode()
    {
        QFETCH(int, mode);
        QFETCH(float, maximum);
        QFETCH(float, minimum);
        QFETCH(QString, expected);
        ViewFixture fixture;
        // With the margin of 20 the chart takes 1200 × 600 to fit.
        fixture.addBox(QRectF(-580, -280, 1160, 560));
        const QSizeF visible = fixture.view->currentViewRect().size();
        fixture.view->setZoomFactorToFitWithMaxZoomFactor(maximum, minimum, mode);
        // The factor 0.99 leaves a little room around the chart. If 400 × 300 were visible, the
        // width would give 400 / 1200 * 0.99 = 0.33 and the height 300 / 600 * 0.99 = 0.495. The
        // whole chart then takes 0.33, a maximum of 0.2 cuts the height's ratio, and a minimum of
        // 0.5 lifts the 0.33.
        const float width = float(visible.width() / 1200) * 0.99f;
        const float height = float(visible.height() / 600) * 0.99f;
        const float zoom = expected == QLatin1String("min") ? std::min(width, height)
            : expected == QLatin1String("width")            ? width
            : expected == QLatin1String("height")           ? height
                                                            : expected.toFloat();
        QCOMPARE(fixture.view->zoomFactor(), zoom);
        QVERIFY(fixture.delegate.zoomChanges > 0);
    }

    void aSmallChartIsCentredAndALargeOneScrolls()
    {
        ViewFixture fixture;
        // The scroll area adds 20 on each side of the objects, so 100 × 60 becomes 140 × 100 from
        // (-20, -20), with the box's own centre at (50, 30).
        fixture.addBox(QRectF(0, 0, 100, 60));
        DiagramView *view = fixture.view;
        // Smaller than the view in both directions: centred, both scrollers off with a full knob.
        QCOMPARE(view->currentScrollArea(), QRectF(-20, -20, 140, 100));
        QCOMPARE(view->currentViewRect().center(), QPointF(50, 30));
        QVERIFY(!view->horizontalScroller()->isEnabled() && !view->verticalScroller()->isEnabled());
        QCOMPARE(DiagramView::knobProportionOfScroller(view->horizontalScroller()), 1.0);

        // Wider than the view only: the horizontal scroller alone scrolls.
        fixture.addBox(QRectF(900, 0, 100, 60));
        QCOMPARE(view->currentScrollArea(), QRectF(-20, -20, 1040, 100));
        QVERIFY(view->horizontalScroller()->isEnabled() && view->horizontalScroller()->isVisible());
        QVERIFY(!view->verticalScroller()->isEnabled() && view->verticalScroller()->isHidden());
        // The knob's share is the visible length over the length of the scroll area, and 1 where
        // everything fits.
        QCOMPARE(DiagramView::knobProportionOfScroller(view->horizontalScroller()),
            view->currentViewRect().width() / 1040);

        // The scroll area grows with the zoom.
        view->setZoomFactor(2, false);
        // The margin is scaled along with the boxes: 20 becomes 40, and 1040 × 100 becomes 2080 ×
        // 200.
        QCOMPARE(view->currentScrollArea(), QRectF(-40, -40, 2080, 200));
    }

    void theWheelPansAndZoomsAboutTheMiddle()
    {
        ViewFixture fixture;
        // Larger than the view in both directions, since a chart that fits is centred and would
        // not pan.
        fixture.addBox(QRectF(0, 0, 2000, 2000));
        DiagramView *view = fixture.view;
        view->setZoomFactor(1, false);
        view->scrollToOrigin(QPointF(500, 500));
        // One notch is 15 points, panned one and a half times: up the chart, and left.
        fixture.wheel(QPoint(0, 120));
        // 15 * 1.5 = 22.5, added to y because y points up in the chart.
        QCOMPARE(view->currentViewRect().topLeft(), QPointF(500, 522.5));
        fixture.wheel(QPoint(120, 0));
        QCOMPARE(view->currentViewRect().topLeft(), QPointF(477.5, 522.5));
        // Far beyond the chart: it stops at the scroll area's edges, 20 outside the objects.
        for (int i = 0; i < 200; ++i)
            fixture.wheel(QPoint(-120, 120));
        // 200 notches of 22.5 would move 4500 points each way, more than the whole scroll area.
        const QRectF area = view->currentScrollArea();
        QCOMPARE(view->currentViewRect().right(), area.right());
        QCOMPARE(view->currentViewRect().bottom(), area.bottom());
        QCOMPARE(area.right(), 2020.0);

        // With Ctrl the wheel zooms by a notch's points over 300, about the middle of the view.
        view->scrollToOrigin(QPointF(800, 800));
        // Object space does not change with the zoom, so the middle can be compared before and
        // after. The origin (800, 800) keeps the view away from the edges, where stopping would
        // shift the middle.
        const QPointF centre = view->centerOfCurrentViewRectInObjectSpace();
        fixture.wheel(QPoint(0, 120), Qt::ControlModifier);
        // 15 / 300 = 0.05, so one notch takes the zoom from 1 to 1.05.
        QCOMPARE(view->zoomFactor(), 1.05f);
        QVERIFY((view->centerOfCurrentViewRectInObjectSpace() - centre).manhattanLength() < 1e-3);
        // Within the delegate's limits.
        for (int i = 0; i < 100; ++i)
            fixture.wheel(QPoint(0, 120), Qt::ControlModifier);
        QCOMPARE(view->zoomFactor(), 2.5f);
    }

    void aShortDragIsAClickAndDraggingPans_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<bool>("click");
        QTest::newRow("still") << 0.0 << true;
        QTest::newRow("4.9 points") << 4.9 << true;
        QTest::newRow("5 points") << 5.0 << false;
    }

    void aShortDragIsAClickAndDraggingPans()
    {
        QFETCH(double, distance);
        QFETCH(bool, click);
        ViewFixture fixture;
        DiagramPersonBoxObject *box = fixture.addBox(QRectF(0, 0, 200, 80));
        // A far box down to the left makes the chart larger than the view and leaves room to pan
        // that way. A chart that fits would stay centred and ignore the drag.
        fixture.addBox(QRectF(-2000, -2000, 10, 10));
        DiagramView *view = fixture.view;
        view->focusOnDiagramObject(box);
        const QPointF press = fixture.viewPointOf(QPointF(100, 40));
        // Panning starts with the first move, before the drag is long enough to rule out a click,
        // so even the click of 4.9 points shifts the chart.
        const QPointF origin = view->currentViewRect().topLeft();
        fixture.mouse(QEvent::MouseButtonPress, press);
        // In two moves, as the mouse reports it.
        fixture.mouse(QEvent::MouseMove, press + QPointF(distance / 2, 0), Qt::LeftButton);
        fixture.mouse(QEvent::MouseMove, press + QPointF(distance, 0), Qt::LeftButton);
        // The length adds up the moves: two of 2.5 points make 5 and so a drag, though neither
        // reaches the limit alone.
        QCOMPARE(view->totalDraggingLengthAfterMouseDown(), distance);
        fixture.mouse(QEvent::MouseButtonRelease, press + QPointF(distance, 0), Qt::NoButton);
        QCOMPARE(fixture.delegate.clicked.size(), click ? 1 : 0);
        // The drag moved the chart with the mouse.
        QCOMPARE(view->currentViewRect().topLeft(), origin - QPointF(distance, 0));

        // A box the delegate refuses is not clicked; the press pans.
        fixture.delegate.refused = box;
        // The chart has moved with the drag, so the place of the box is worked out again.
        const QPointF again = fixture.viewPointOf(QPointF(100, 40));
        fixture.mouse(QEvent::MouseButtonPress, again);
        fixture.mouse(QEvent::MouseButtonRelease, again, Qt::NoButton);
        QCOMPARE(fixture.delegate.clicked.size(), click ? 1 : 0);
    }

    void hoveringReportsEnteringAndLeaving()
    {
        ViewFixture fixture;
        DiagramPersonBoxObject *box = fixture.addBox(QRectF(0, 0, 200, 80));
        // Widens the chart to 310, so that x = 250 lies within it but over neither box.
        fixture.addBox(QRectF(300, 0, 10, 10));
        const QPointF inside = fixture.viewPointOf(QPointF(100, 40));
        fixture.mouse(QEvent::MouseMove, inside, Qt::NoButton);
        fixture.mouse(QEvent::MouseMove, inside + QPointF(5, 0), Qt::NoButton);
        // The second move stayed within the same box and must not report entering again.
        QCOMPARE(fixture.delegate.entered, QList<BaseDiagramObject *> {box});
        fixture.mouse(QEvent::MouseMove, fixture.viewPointOf(QPointF(250, 40)), Qt::NoButton);
        QCOMPARE(fixture.delegate.exited, QList<BaseDiagramObject *> {box});
    }

    void twoErrorsInAMomentShowOneBadge()
    {
        ViewFixture fixture;
        DiagramView *view = fixture.view;
        const Message first = Message::make("CoreDiagrams", "_DiagramPersonBoxObject_Style_Classic");
        const Message second = Message::make("CoreDiagrams", "_DiagramGenerator_Error_NoPerson");
        view->presentErrorBadgeWithError(first);
        view->presentErrorBadgeWithError(second);
        // Neither call makes a badge at once. It comes from the event loop, which QTRY_VERIFY
        // keeps running, so the second error can still replace the first.
        QVERIFY(!view->errorBadgeLayer());
        QTRY_VERIFY(!view->isErrorBadgePending());
        QCOMPARE(view->findChildren<ErrorBadgeLayer *>().size(), 1);
        QCOMPARE(view->errorBadgeLayer()->errorString(), second.text());
        // No error: the badge goes, a moment later.
        view->presentErrorBadgeWithError(Message());
        QVERIFY(view->errorBadgeLayer());
        QTRY_VERIFY(!view->errorBadgeLayer());
        QVERIFY(view->findChildren<ErrorBadgeLayer *>().isEmpty());
    }

    void onlyVisibleLayersDrawAfterAZoom()
    {
        ViewFixture fixture;
        QList<DiagramPersonBoxObject *> boxes;
        for (int i = 0; i < 40; ++i)
            boxes << fixture.addBox(QRectF(i * 250, 0, 200, 80), QStringLiteral("Box %1").arg(i));
        DiagramView *view = fixture.view;
        // Settles the drawing at zoom 1, so that the counts taken next are a base and 1.25 is a
        // real change of scale.
        view->setZoomFactor(1, false);
        view->scrollToOrigin(QPointF(-20, -200));
        QList<int> before;
        for (DiagramPersonBoxObject *box : boxes)
            before << box->existingLayer()->displayCount();
        view->setZoomFactor(1.25f, false);
        // Read after the zoom, because the rect is in zoomed coordinates, like
        // boundsForZoomFactor. The allowance extends it to the right and upwards, so a box that
        // shows just there counts as visible too.
        const QRectF visible = view->currentViewRect().adjusted(
            0, 0, DiagramView::hiddenScrollerAllowance, DiagramView::hiddenScrollerAllowance);
        int drawn = 0;
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            const bool shown = boxes[i]->boundsForZoomFactor(1.25).intersects(visible);
            QCOMPARE(boxes[i]->existingLayer()->displayCount() - before[i], shown ? 1 : 0);
            // A box outside the view holds no contents, even if it had been drawn at zoom 1.
            QCOMPARE(boxes[i]->existingLayer()->hasContents(), shown);
            drawn += shown;
        }
        // At 1.25 the boxes start 312.5 apart, so just a few fit. This keeps the loop from passing
        // with no box, or nearly all of them, in view.
        QVERIFY(drawn > 0 && drawn < 5);
    }

    void aTimelinePressOpensTheYearsAround_data()
    {
        // A first year of 0 means that no popover is expected.
        QTest::addColumn<std::optional<int>>("year");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Taken from the clock, so that the row is about a future year whenever the test runs.
        const int next = QDate::currentDate().year() + 1;
        QTest::newRow("1850: five years around") << std::optional<int>(1850) << true << 1845 << 1855;
        QTest::newRow("1900: still five") << std::optional<int>(1900) << true << 1895 << 1905;
        QTest::newRow("1950: two years around") << std::optional<int>(1950) << true << 1948 << 1952;
        QTest::newRow("next year: nothing") << std::optional<int>(next) << true << 0 << 0;
        QTest::newRow("no year under the point") << std::optional<int>() << true << 0 << 0;
        QTest::newRow("no history popover in the program") << std::optional<int>(1850) << false << 0 << 0;
    }

    void aTimelinePressOpensTheYearsAround()
    {
        QFETCH(std::optional<int>, year);
        QFETCH(bool, registered);
        QFETCH(int, first);
        QFETCH(int, last);
        // The registry is shared by the whole process, so the registration found here is kept and
        // put back at the end.
        const ClassRegistry::SavedRegistration saved =
            ClassRegistry::savedRegistration(QString::fromLatin1(ChartKeys::HistoryEventsWidgetClassName));
        // The view gets its popover through the registry by class name, so registering YearsWidget
        // under that name puts it in place, with the two ints as first and last year.
        if (registered)
            ClassRegistry::registerClass<YearsWidget, BaseFloatingWidget, int, int>(
                QString::fromLatin1(ChartKeys::HistoryEventsWidgetClassName));
        else
            ClassRegistry::unregisterClass(QString::fromLatin1(ChartKeys::HistoryEventsWidgetClassName));
        auto *view = new TimelineDiagramView;
        ViewFixture fixture(view);
        YearPane pane;
        pane.year = year;
        pane.grid = fixture.addBox(QRectF(0, 0, 300, 100));
        view->setTimelineDiagramPane(&pane);
        const QPointF point = fixture.viewPointOf(QPointF(150, 50));
        fixture.mouse(QEvent::MouseButtonPress, point);
        fixture.mouse(QEvent::MouseButtonRelease, point, Qt::NoButton);
        // The cast gives null when there is no popover, as the rows with a first year of 0 expect.
        auto *widget = qobject_cast<YearsWidget *>(view->historyEventsWidget());
        QCOMPARE(widget != nullptr, first != 0);
        if (widget) {
            QCOMPARE(widget->first, first);
            QCOMPARE(widget->last, last);
            widget->close();
            QTRY_VERIFY(!view->historyEventsWidget());
        }
        // The press still counts as a click on the chart.
        QVERIFY(!fixture.delegate.clicked.isEmpty());
        // The pane is declared after the fixture and so destroyed before it; the view has to drop
        // its pointer while both still exist.
        view->setTimelineDiagramPane(nullptr);
        ClassRegistry::restoreRegistration(saved);
    }
};

KW_TEST_MAIN(TestDiagramView)
#include "tst_diagramview.moc"
