/*
 * Checks the year-range control of the maps pane and the panel that shows a map legend, without
 * the pane around them. Mouse events go straight to the control, a Recorder set as its delegate
 * notes the years it reports, and the notes are compared in order. Glides are stepped by calling
 * the timer's method, so those checks need no real time to pass. The legend test gives one data
 * source several layers in turn and reads off the panel's height, place and visibility.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/View/Maps/MapsDiagramPane.h"
#include "app/FunctionPanes/View/Maps/MapsDiagramPaneTimeframeControl.h"

#include <QMouseEvent>

using Years = MapsDiagramPaneTimeframeControl::Years;

namespace {

// Records what the control reports, in order ("from 1850", "to 1870").
struct Recorder : MapsDiagramPaneTimeframeControlDelegate
{
    // Both callbacks append to one list, so a test sees the order across the two knobs as well as
    // the years.
    QStringList calls;
    bool allows = true;
    void timeframeControlDidChangeFromYearTo(MapsDiagramPaneTimeframeControl *, qint64 year) override
    {
        calls << QStringLiteral("from %1").arg(year);
    }
    void timeframeControlDidChangeToYearTo(MapsDiagramPaneTimeframeControl *, qint64 year) override
    {
        calls << QStringLiteral("to %1").arg(year);
    }
    bool canTimeframeControlChangeTimeframe(MapsDiagramPaneTimeframeControl *) override { return allows; }
};

// sendEvent delivers at once, so whatever the control reports has been recorded when this returns.
void send(QWidget *widget, QEvent::Type type, int x, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const QPointF at(x, widget->height() / 2);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, {});
    QApplication::sendEvent(widget, &event);
}

// A press at one x, optionally a drag to another, and the release there.
void pressDragRelease(QWidget *widget, int x, int to)
{
    send(widget, QEvent::MouseButtonPress, x);
    if (to != x)
        send(widget, QEvent::MouseMove, to);
    // The buttons argument holds what is still down after the event, which at a release is
    // nothing.
    send(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

QStringList texts(std::initializer_list<const char *> list)
{
    QStringList made;
    for (const char *text : list)
        made << QString::fromLatin1(text);
    return made;
}

} // namespace

class TestMapsControls : public QObject
{
    Q_OBJECT
private slots:
    // A 400-point control over 1800…1900: x = 50 + 3 × (year − 1800).
    void yearControlMouse_data()
    {
        QTest::addColumn<Years>("years");
        QTest::addColumn<int>("pressYear");
        QTest::addColumn<int>("releaseYear");
        QTest::addColumn<QStringList>("calls");
        // A press at 1840 is 20 years from one knob and 40 from the other, so the nearer one,
        // from, takes it. 1850 is 30 years from both and moves neither.
        const Years span {1800, 1900, 1820, 1880};
        QTest::newRow("track left of from") << span << 1810 << 1810 << texts({"from 1810"});
        QTest::newRow("near from") << span << 1840 << 1840 << texts({"from 1840"});
        QTest::newRow("midway") << span << 1850 << 1850 << QStringList();
        QTest::newRow("near to") << span << 1870 << 1870 << texts({"to 1870"});
        QTest::newRow("track right of to") << span << 1895 << 1895 << texts({"to 1895"});
        // A knob stops one year short of the other: from ends at 1879 with to at 1880, and to at
        // 1821 with from at 1820. The press on the knob's own year reports nothing, so one call is
        // expected.
        QTest::newRow("from dragged past to") << span << 1820 << 1899 << texts({"from 1879"});
        QTest::newRow("to dragged before from") << span << 1880 << 1801 << texts({"to 1821"});
        // The knobs are 3 points apart here, so a press could mean either. At the lower end only
        // to has room to move, and at the upper end only from, so that knob has to win.
        QTest::newRow("overlap at min takes to")
            << Years {1800, 1900, 1800, 1801} << 1800 << 1850 << texts({"to 1850"});
        QTest::newRow("overlap at max takes from")
            << Years {1800, 1900, 1899, 1900} << 1900 << 1850 << texts({"from 1850"});
        QTest::newRow("one year only") << Years {1850, 1850, 1850, 1850} << 1850 << 1850 << QStringList();
    }
    void yearControlMouse()
    {
        QFETCH(Years, years);
        QFETCH(int, pressYear);
        QFETCH(int, releaseYear);
        QFETCH(QStringList, calls);
        MapsDiagramPaneTimeframeControl control;
        control.resize(400, 40);
        Recorder recorder;
        control.setDelegate(&recorder);
        control.updateWithYears(years);
        QVERIFY(!control.isGliding());
        // A point past the year's x, so that single-precision mapping lands on the year itself.
        const auto x = [&control](int year) {
            // Year 1850 lies at x = 200, so the press goes to 201, which maps back to 1800 + 151 /
            // 3 = 1850.33 and so to 1850.
            return int(std::floor(control.xPositionForYear(float(year)))) + 1;
        };
        pressDragRelease(&control, x(pressYear), x(releaseYear));
        QCOMPARE(recorder.calls, calls);
    }

    void yearControlArithmetic()
    {
        QCOMPARE(MapsDiagramPaneTimeframeControl::xPositionForYear(1850, 1800, 1900, 400), 200.f);
        QCOMPARE(MapsDiagramPaneTimeframeControl::yearForXPosition(200, 1800, 1900, 400, true), 1850);
        QCOMPARE(MapsDiagramPaneTimeframeControl::yearForXPosition(10, 1800, 1900, 400, true), 1800);
        // x = 10 gives 1800 − 40 / 3 = 1786.67, cut to 1786. With the last argument true the
        // result is held within the range, which makes it 1800.
        QCOMPARE(MapsDiagramPaneTimeframeControl::yearForXPosition(10, 1800, 1900, 400, false), 1786);
        // Half the range or more leaves no room to jump; going back needs a whole span before from.
        struct Case
        {
            Years years;
            bool back, next;
        };
        // The third case has 10 years before from and a span of 20, so back is off. The fourth has
        // 10 years left after to, so next is off.
        const Case cases[] = {
            {{1800, 1900, 1840, 1860}, true, true},
            {{1800, 1900, 1800, 1850}, false, false},
            {{1800, 1900, 1810, 1830}, false, true},
            {{1800, 1900, 1870, 1890}, true, false},
        };
        for (const Case &c : cases) {
            QCOMPARE(MapsDiagramPaneTimeframeControl::jumpBackEnabled(c.years), c.back);
            QCOMPARE(MapsDiagramPaneTimeframeControl::jumpNextEnabled(c.years), c.next);
        }
    }

    void aJumpReportsToFirstAndBothKnobsGlide()
    {
        MapsDiagramPaneTimeframeControl control;
        control.resize(400, 40);
        Recorder recorder;
        control.setDelegate(&recorder);
        control.updateWithYears({1800, 1900, 1840, 1860});
        // Qt holds back the resize event of a hidden widget, so the control must be shown for the
        // later resize to reach it at once.
        control.show();
        const int next = int(control.rectForJumpNextControl().center().x());
        pressDragRelease(&control, next, next);
        // The span of 20 years moves on by its own length. Were from reported first, the range
        // would for a moment be 1860 to 1860.
        QCOMPARE(recorder.calls, (texts({"to 1880", "from 1860"})));
        QVERIFY(control.isGliding());
        // The new years are already reported while the drawn knobs still stand at the old ones;
        // the first tick then moves each by 4 of the 20 years.
        QCOMPARE(control.displayFromYearKnobPosition(), 1840.f);
        control.animationTimerFired();
        QCOMPARE(control.displayFromYearKnobPosition(), 1844.f);
        QCOMPARE(control.displayToYearKnobPosition(), 1864.f);
        // A resize ends the glide where the knobs are going.
        control.resize(500, 40);
        QVERIFY(!control.isGliding());
        QCOMPARE(control.displayToYearKnobPosition(), 1880.f);
        // Jump back is refused while the delegate refuses, and so is every press.
        recorder.calls.clear();
        recorder.allows = false;
        // With 60 years before from and a span of 20 the jump would otherwise be possible, so the
        // refusal comes from the delegate alone.
        QVERIFY(!control.jumpBackControlEnabled());
        const int back = int(control.rectForJumpBackControl().center().x());
        pressDragRelease(&control, back, back);
        pressDragRelease(&control, 60, 60);
        QVERIFY(recorder.calls.isEmpty());
    }

    void aGlideSnapsAndALaterSourceGlides()
    {
        MapsDiagramPaneTimeframeControl control;
        control.resize(400, 40);
        control.updateWithYears({1800, 1900, 1800, 1900});
        QCOMPARE(control.displayFromYearKnobPosition(), 1800.f);
        control.updateWithYears({1800, 1900, 1850, 1900});
        QVERIFY(control.isGliding());
        int ticks = 0;
        // The limit turns a glide that never ends into a failed test instead of a hang.
        while (control.isGliding() && ticks < 200) {
            control.animationTimerFired();
            ++ticks;
        }
        QVERIFY(ticks < 200);
        QCOMPARE(control.displayFromYearKnobPosition(), 1850.f);
    }

    void theToLabelGivesWayToTheFromLabel()
    {
        MapsDiagramPaneTimeframeControl control;
        control.resize(400, 40);
        // Knobs closer than 35 points (about 12 years here) hide the to knob's year.
        control.updateWithYears({1800, 1900, 1850, 1861});
        // At 3 points a year, 11 years make 33 points and 12 make 36, one on each side of the
        // limit.
        QVERIFY(!control.showsToYearLabel());
        control.stopAnimation();
        // A second update of the first control would glide, while a new control places its knobs
        // at once.
        MapsDiagramPaneTimeframeControl wide;
        wide.resize(400, 40);
        wide.updateWithYears({1800, 1900, 1850, 1862});
        QVERIFY(wide.showsToYearLabel());
    }

    void legendPanelFollowsItsLegend()
    {
        // The panel adds 16 points to its legend and stops at 100: 30 gives 46, while 120 would
        // give 136 and is cut.
        QCOMPARE(MapsDiagramPane_MapView_LegendView::panelHeightForLegendHeight(120), 100);
        QCOMPARE(MapsDiagramPane_MapView_LegendView::panelHeightForLegendHeight(30), 46);

        QWidget map;
        map.resize(600, 400);
        // A child widget counts as visible only while its parents are shown, so the legend checks
        // depend on this.
        map.show();
        auto *legend = new MapsDiagramPane_MapView_LegendView(&map);
        legend->setGeometry(125, 330, 350, 60);
        BaseMapsControllerDataSource source(
            nullptr, QStringLiteral("births"), QStringLiteral("Births"), QString(), {}, MapPin::Green);
        const auto lines = [](int count) {
            QList<BaseMapsControllerLegendLayer::Line> made;
            for (int i = 0; i < count; ++i)
                made.append({QStringLiteral("Line %1").arg(i), QColor(), false});
            return made;
        };
        // One line: 18 high, the panel 34; ten lines: 180, the panel at its 100.
        source.setLegendLayer(new BaseMapsControllerLegendLayer(lines(1)));
        legend->updateWithDataSource(&source);
        QVERIFY(legend->isVisible());
        QCOMPARE(legend->height(), 34);
        // QRect::bottom is y + height − 1, here 330 + 60 − 1 = 389. The bottom edge stays and the
        // panel grows upwards, its top at 356 for height 34 and at 290 for 100.
        QCOMPARE(legend->geometry().bottom(), 389);
        // A legend that fits opens nothing.
        QTest::mouseClick(legend, Qt::LeftButton);
        QVERIFY(!legend->fullLegendPopover());

        // The panel is not handed the source again: a new layer set on the source has to reach it
        // by itself.
        source.setLegendLayer(new BaseMapsControllerLegendLayer(lines(10)));
        QCOMPARE(legend->height(), 100);
        QCOMPARE(legend->geometry().bottom(), 389);
        QVERIFY(legend->currentLegendLayer()->canShowMoreInformationForCurrentBounds());
        QTest::mouseClick(legend, Qt::LeftButton);
        QTRY_VERIFY(legend->fullLegendPopover() && legend->fullLegendPopover()->isOpen());
        legend->fullLegendPopover()->close();

        // An empty legend hides the panel but must leave it following the source, since the next
        // layer has to bring it back.
        source.setLegendLayer(new BaseMapsControllerLegendLayer({}));
        QVERIFY(!legend->isVisible());
        source.setLegendLayer(new BaseMapsControllerLegendLayer(lines(2)));
        QVERIFY(legend->isVisible());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so moc's output is included after it;
// without that the test would not link.
KW_TEST_MAIN(TestMapsControls)
#include "tst_mapscontrols.moc"
