/*
 * Tests the toolbar's small controls by sending them mouse and key events and recording which
 * callbacks run. Click handling is checked through logs and counters, so a callback that fires
 * twice, or alongside another, is caught as well as a missing one. Widths and positions are
 * compared with exact pixels, partly through static functions that need no widget at all. The
 * segmented control is sized to fit before its segments are used, and the focus test needs an
 * active window before it sends Tab.
 */
#include "tests/support/TestSupport.h"

#include "app/MainWindow/KeyViewRedirectView.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/MainWindowToolbarCategorySegmentedControl.h"
#include "app/MainWindow/ToolbarLongpressNSButton.h"
#include "app/MainWindow/TouchBarButtonScrubber.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

class TestToolbarControls : public QObject
{
    Q_OBJECT

private slots:
    // The segment under the release decides, not the one pressed: pressing 1 and releasing on 3
    // sends "change" and selects 3. Releasing on the segment already selected sends "reselect"
    // instead, and releasing outside sends nothing and keeps the old selection. A selection of -1
    // means none, so any segment then counts as a change.
    void categoryClicks_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("pressOn");
        QTest::addColumn<int>("releaseOn"); // -1: right of every segment
        QTest::addColumn<QString>("sent");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("another segment") << 0 << 1 << 1 << "change" << 1;
        QTest::newRow("the selected one") << 2 << 2 << 2 << "reselect" << 2;
        QTest::newRow("pressed on one, released on another") << 0 << 1 << 3 << "change" << 3;
        QTest::newRow("released outside") << 0 << 1 << -1 << "" << 0;
        QTest::newRow("none selected") << -1 << 0 << 0 << "change" << 0;
    }

    void categoryClicks()
    {
        QFETCH(int, selected);
        QFETCH(int, pressOn);
        QFETCH(int, releaseOn);
        QFETCH(QString, sent);
        QFETCH(int, selectedAfter);
        const PaneCategoryList categories =
            MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(nullptr, nullptr);
        QWidget window;
        window.resize(900, 60);
        MainWindowToolbarCategorySegmentedControl control(QRect(0, 0, 100, 24), categories, &window);
        // Replaces the 100 pixel starting width with the sum of the segment widths, so the points
        // computed below lie inside the control.
        control.sizeToFit();
        window.show();
        QStringList log;
        control.setAction([&log](auto *) { log.append(QStringLiteral("change")); });
        control.setActionForDoubleSelect([&log](auto *) { log.append(QStringLiteral("reselect")); });
        control.setSelectedIndex(selected);
        const QPoint press = control.rectOfSegment(pressOn).center();
        // Ten pixels past the right edge at mid height, a point that belongs to no segment.
        const QPoint release = releaseOn < 0 ? QPoint(control.width() + 10, control.height() / 2)
                                             : control.rectOfSegment(releaseOn).center();
        QTest::mousePress(&control, Qt::LeftButton, {}, press);
        // The pressed segment is remembered only between press and release; after the release it
        // is back to -1, even when that happened outside.
        QCOMPARE(control.mouseDownIndex(), pressOn);
        QTest::mouseRelease(&control, Qt::LeftButton, {}, release);
        // Comparing the whole log also shows that the two actions exclude each other: one click
        // gives at most one entry.
        QCOMPARE(log, sent.isEmpty() ? QStringList() : QStringList {sent});
        QCOMPARE(control.selectedIndex(), selectedAfter);
        QCOMPARE(control.mouseDownIndex(), -1);
    }

    void segmentsAreAsWideAsTheirTitles()
    {
        const PaneCategoryList categories =
            MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(nullptr, nullptr);
        MainWindowToolbarCategorySegmentedControl control(QRect(0, 0, 100, 24), categories);
        control.sizeToFit();
        // Measures with the control's own segment font, so the expected widths hold whatever font
        // the machine provides.
        const QFontMetricsF metrics(MainWindowToolbarCategorySegmentedControl::fontForSegments());
        int x = 0;
        for (int i = 0; i < categories.size(); ++i) {
            // Each segment is its title's advance plus 32, cut down to whole pixels: an advance of
            // 43.7 gives 75. Because x adds up the cut values, segments must join without gaps and
            // the control must be exactly their sum.
            const int width = int(metrics.horizontalAdvance(categories.at(i)->title()) + 32);
            QCOMPARE(control.rectOfSegment(i), QRect(x, 0, width, 32));
            x += width;
        }
        QCOMPARE(control.size(), QSize(x, 32));
        QCOMPARE(control.indexOfSegmentAtPoint(QPoint(x + 1, 5)), -1);
        QCOMPARE(control.rectOfSegment(-1), QRect());
        // The last pixel column still belongs to the last segment. Index 5 ties this line to a
        // list of six categories, so adding or removing a category means changing it.
        QCOMPARE(control.indexOfSegmentAtPoint(QPoint(x - 1, 5)), 5);
    }

    // Positions are relative to the left edge of the space. The first row centres on the window:
    // (1000 - 400) / 2 = 300, less the space's start at 100, gives 200. In the second, 300 would
    // end at 700 in a space of 500, so it is pulled back to 100. In the third the right edge wins
    // even though the result is -100. In the last, 450 - 480 = -30 is raised to 0.
    void theControlStaysCentred_data()
    {
        QTest::addColumn<int>("spaceX");
        QTest::addColumn<int>("spaceWidth");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("controlWidth");
        QTest::addColumn<int>("x");
        QTest::newRow("centred on the window") << 100 << 800 << 1000 << 400 << 200;
        QTest::newRow("right edge of its space") << 0 << 500 << 1000 << 400 << 100;
        QTest::newRow("wider than its space") << 0 << 300 << 1000 << 400 << -100;
        QTest::newRow("left end of a narrow toolbar") << 480 << 600 << 1000 << 100 << 0;
    }

    void theControlStaysCentred()
    {
        QFETCH(int, spaceX);
        QFETCH(int, spaceWidth);
        QFETCH(int, windowWidth);
        QFETCH(int, controlWidth);
        QFETCH(int, x);
        QCOMPARE(MainWindowToolbarCategorySegmentedControlToolbarItemContentView::centredControlX(
                     spaceX, spaceWidth, windowWidth, controlWidth),
            x);
    }

    void theLongPressButtonTellsAClickFromAPress()
    {
        QWidget window;
        auto *button = new ToolbarLongpressNSButton(&window);
        button->setGeometry(10, 10, 34, 27);
        window.show();
        int clicks = 0;
        int menus = 0;
        button->setAction([&clicks](auto *) { ++clicks; });
        // Stays null throughout, so the long press callback is counted without a menu popping up
        // and holding the test.
        QMenu *nextMenu = nullptr;
        button->setLongPressMenuReturnAction([&](auto *) {
            ++menus;
            return nextMenu;
        });

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
        QVERIFY(!button->isLongPressPending());

        // Released outside: nothing, and the highlight is gone.
        QTest::mousePress(button, Qt::LeftButton);
        // The button is 34 by 27, so this point is well outside it.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(clicks, 1);
        QVERIFY(!button->isDown());

        // Held with no menu to show: nothing shows and the release sends nothing.
        QTest::mousePress(button, Qt::LeftButton);
        // The hold has to last until the button asks for its menu, so this waits in the event loop
        // with the mouse still down.
        QTRY_COMPARE(menus, 1);
        QTest::mouseRelease(button, Qt::LeftButton);
        // Still 1: once the long press has fired, the release that follows no longer counts as a
        // click.
        QCOMPARE(clicks, 1);

        // Disabled, it ignores the press.
        button->setEnabled(false);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
        QVERIFY(!button->isLongPressPending());

        // Without a menu callback it is a plain button.
        button->setEnabled(true);
        // An empty callback turns long presses off, so the press below leaves nothing pending and
        // its release clicks at once.
        button->setLongPressMenuReturnAction({});
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(!button->isLongPressPending());
        QTest::mouseRelease(button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
    }

    // The parts do not simply add up. An icon beside the 43.2 title widens the button by 32, from
    // 60 to 92, while an icon alone takes 50.
    void scrubberButtonWidths_data()
    {
        QTest::addColumn<double>("titleWidth");
        QTest::addColumn<bool>("hasTitle");
        QTest::addColumn<bool>("hasIcon");
        QTest::addColumn<int>("width");
        QTest::newRow("title") << 43.2 << true << false << 60;
        QTest::newRow("title and icon") << 43.2 << true << true << 92;
        QTest::newRow("icon") << 0.0 << false << true << 50;
    }

    void scrubberButtonWidths()
    {
        QFETCH(double, titleWidth);
        QFETCH(bool, hasTitle);
        QFETCH(bool, hasIcon);
        QFETCH(int, width);
        QCOMPARE(TouchBarButtonScrubber::widthForTitleWidth(titleWidth, hasTitle, hasIcon), width);
    }

    void scrubberEntries()
    {
        TouchBarButtonScrubber scrubber(QStringLiteral("functionsScrubber"));
        QObject target;
        QImage coloured(40, 20, QImage::Format_ARGB32);
        coloured.fill(Qt::red);
        QImage mask = coloured;
        // Marks only the copy. The image named coloured must stay unmarked, since the first entry
        // added below is expected not to be a template.
        TouchBarButtonScrubber::setTemplateImage(mask, true);
        QVariantList chosen;
        const auto record = [&chosen](const TouchBarButtonScrubber::Entry &entry) {
            chosen.append(entry.contextInfo);
        };
        // Three calls that must add nothing: one with neither title nor icon, one without a target
        // and one with an empty action name.
        scrubber.addButtonWithTitle(QString(), QImage(), QColor(), &target, QStringLiteral("open:"), record);
        scrubber.addButtonWithTitle(
            QStringLiteral("Tree"), coloured, QColor(), nullptr, QStringLiteral("open:"), record);
        scrubber.addButtonWithTitle(QStringLiteral("Tree"), coloured, QColor(), &target, QString(), record);
        QCOMPARE(scrubber.numberOfItems(), 0);

        scrubber.addButtonWithTitle(
            QString(), coloured, QColor(), &target, QStringLiteral("open:"), record, 1);
        scrubber.addButtonWithTitle(
            QStringLiteral("Fan"), mask, Qt::blue, &target, QStringLiteral("open:"), record, 2);
        QCOMPARE(scrubber.numberOfItems(), 2);
        QCOMPARE(scrubber.sizeForItemAtIndex(0), QSize(50, 30));
        // The stored icon is 19 by 19 although the source is 40 by 20, so entries hold a converted
        // image and not the one passed in. The template mark has to survive that conversion.
        QCOMPARE(scrubber.buttonDictionaries().at(0).icon.size(), QSize(19, 19));
        QVERIFY(!TouchBarButtonScrubber::isTemplateImage(scrubber.buttonDictionaries().at(0).icon));
        QVERIFY(TouchBarButtonScrubber::isTemplateImage(scrubber.buttonDictionaries().at(1).icon));
        QVERIFY(TouchBarButtonScrubber::isTemplateImage(
            TouchBarButtonScrubber::makeIconSuiteableForTouchBarButtonFromImage(coloured, true)));

        scrubber.didSelectItemAtIndex(1);
        // Choosing the same entry twice must report it twice, which works because the selection
        // falls back to -1 after each choice. The recorded 2 is the entry's context value, not its
        // index 1.
        scrubber.didSelectItemAtIndex(1);
        QCOMPARE(chosen, QVariantList({2, 2}));
        QCOMPARE(scrubber.selectedIndex(), -1);
    }

    void tabbingOntoTheRedirectViewMovesTheFocusOn()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *first = new QLineEdit(&window);
        // Created between the two line edits because Qt's default tab order follows creation
        // order, so Tab from the first field reaches this view next.
        auto *redirect = new KeyViewRedirectView(&window);
        auto *last = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(redirect);
        layout->addWidget(last);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());

        // Without an action the view still refuses the focus.
        QTest::keyClick(first, Qt::Key_Tab);
        QTRY_VERIFY(first->hasFocus());

        int redirects = 0;
        redirect->setRedirectAction([&](KeyViewRedirectView *) {
            ++redirects;
            // The view does not pick a target itself; the action moves the focus. A count of 1
            // shows that doing so from inside the action does not trigger it again.
            last->setFocus();
        });
        QTest::keyClick(first, Qt::Key_Tab);
        QTRY_VERIFY(last->hasFocus());
        QCOMPARE(redirects, 1);
    }
};

KW_TEST_MAIN(TestToolbarControls)
#include "tst_toolbarcontrols.moc"
