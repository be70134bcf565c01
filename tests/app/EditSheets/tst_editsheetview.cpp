/*
 * Checks the sheet that shows the editor of one root object: how blocks flow into rows, when it
 * rebuilds, its placeholder and bars, and how it handles the pointer, focus, drops and the fly-in.
 * Each test opens an OpenSheet window and compares what is on screen with counters and settings
 * kept by its pane. Rebuild requests are only carried out later in the event loop, so tests wait
 * for the pending state to end before they look. init() clears the stored settings and turns
 * animations off, which lets content be measured as soon as a rebuild is done.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/EditSheets/EditSheetTestSheet.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/EditSheets/EditSheetBorderBarViewBackgroundView.h"
#include "app/EditSheets/EditSheetUserDefaultsKeys.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/EditSheetViewContentViewSeparator.h"

#include "platform/UserDefaults.h"

#include <QElapsedTimer>
#include <QEnterEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QScrollArea>
#include <QTimer>

// A sheet finds blocks by registered name and leaves out names it does not know, so these have to
// be registered before a test opens a sheet.
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(HalfTestBlock)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(SecondHalfTestBlock)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(FullTestBlock)

class TestEditSheetView : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Settings outlive a single test, so all of them are removed; otherwise a font size or a
        // switch set by one test would shift the numbers expected by the next.
        for (const QString &key : defaults()->allKeys())
            defaults()->removeObjectForKey(key);
        setDefault(GUIAnimations::animateGUIElementsKey, false);
    }

    void blocksFlowIntoRows()
    {
        OpenSheet open;
        open.show(open.personA);
        // Three blocks show although the pane names one more, and two of them are narrow enough to
        // share the first row.
        QVERIFY(open.content());
        // The block not registered yet is left out; the others keep their order.
        QCOMPARE(open.content()->contentSubViews().size(), 3);
        const QRect r = open.content()->rectForContent();
        QCOMPARE(r.width(), 600);
        const QRect first = open.block<HalfTestBlock>()->geometry();
        const QRect second = open.block<SecondHalfTestBlock>()->geometry();
        const QRect full = open.block<FullTestBlock>()->geometry();
        // The 600 of content less a gap of 32 leaves 568, so each half is 284 wide and the second
        // one starts at 284 + 32 = 316.
        QCOMPARE(first, QRect(r.x(), r.y(), 284, first.height()));
        QCOMPARE(second, QRect(r.x() + 316, r.y(), 284, second.height()));
        // The next row starts below the taller of the two halves plus the same gap of 32, so
        // neither half can overlap it.
        QCOMPARE(full.topLeft(), QPoint(r.x(), r.y() + std::max(first.height(), second.height()) + 32));
        QCOMPARE(full.width(), 600);
        // The paper fills the visible height when the blocks need less.
        QCOMPARE(open.content()->height(), open.sheet()->currentScrollView()->viewport()->height());
        // Without bars neither background nor separator shows, and the content starts at the top.
        QVERIFY(open.sheet()->topBorderViewBackgroundView()->isHidden());
        QVERIFY(open.sheet()->topScrollViewSeparatorView()->isHidden());
        QCOMPARE(open.sheet()->currentScrollView()->y(), 0);
        QVERIFY(!open.sheet()->firstRebuildProgressIndicator());
    }

    void requestsOfOnePassCoalesce()
    {
        OpenSheet open;
        open.sheet()->rebuildWithRootObject(open.personA);
        open.sheet()->rebuildWithRootObject(open.personB);
        open.sheet()->rebuildWithRootObject(open.personA);
        // No question yet proves that the requests were only noted; the work starts once the event
        // loop runs.
        QCOMPARE(open.pane.classNameAsks, 0);
        KW_RUN_UNTIL(!open.sheet()->isRebuildPending());
        QCOMPARE(open.pane.classNameAsks, 1);
        // The last request wins. Person B, asked for in between, is never built.
        QCOMPARE(open.pane.lastAskedRoot, open.personA);
        QCOMPARE(open.sheet()->currentRootObject(), open.personA);

        // Asking again for what is shown builds nothing.
        QPointer<EditSheetViewContentView> content = open.content();
        open.show(open.personA);
        QCOMPARE(open.pane.classNameAsks, 1);
        QCOMPARE(open.content(), content.data());
    }

    void noRootObjectShowsThePlaceholder()
    {
        OpenSheet open;
        open.show(open.personA);
        QVERIFY(!open.sheet()->currentPlaceholderView());
        open.show(nullptr);
        QVERIFY(!open.content());
        // The sheet remembers what it showed before, although the content for it is already gone.
        QCOMPARE(open.sheet()->previousRootObject(), open.personA);
        KW_RUN_UNTIL(open.sheet()->currentPlaceholderView());
        QCOMPARE(open.pane.placeholdersMade, 1);
        QVERIFY(open.sheet()->currentPlaceholderView()->isVisible());
        // The placeholder keeps 32 points free on each side of the sheet.
        QCOMPARE(open.sheet()->currentPlaceholderView()->geometry(),
            open.sheet()->rect().adjusted(32, 32, -32, -32));
        // With no control left to take the focus, the sheet holds it itself.
        QVERIFY(open.sheet()->hasFocus());

        // An object takes the placeholder's place.
        open.show(open.personB);
        KW_RUN_UNTIL(!open.sheet()->currentPlaceholderView());
        // Still one: the count would rise if the switch to person B had made another placeholder
        // on the way.
        QCOMPARE(open.pane.placeholdersMade, 1);
    }

    void teardownCancelsAPendingRebuild()
    {
        OpenSheet open;
        open.sheet()->rebuildWithRootObject(open.personA);
        open.sheet()->teardown();
        // The second call checks that tearing down twice does no harm.
        open.sheet()->teardown();
        // Gives a rebuild that was not cancelled the time to run and be counted.
        runLoopFor(50);
        QCOMPARE(open.pane.classNameAsks, 0);
        QVERIFY(!open.content());
        // A request after teardown is refused too.
        open.sheet()->rebuildWithRootObject(open.personB);
        runLoopFor(20);
        QCOMPARE(open.pane.classNameAsks, 0);
    }

    void marginsFollowTheBaseFontSize_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("sheetMargins");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("padding");
        // The values at 12 are scaled by base / 12 and cut to whole points: at 10 the gap is 32 *
        // 10 / 12 = 26.7, so 26, and at 14 the padding is 16 * 14 / 12 = 18.7, so 18.
        QTest::newRow("10") << 10 << 9 << 26 << 13;
        QTest::newRow("12") << 12 << 11 << 32 << 16;
        QTest::newRow("14") << 14 << 12 << 37 << 18;
    }

    void marginsFollowTheBaseFontSize()
    {
        QFETCH(int, base);
        QFETCH(int, sheetMargins);
        QFETCH(int, gap);
        QFETCH(int, padding);
        OpenSheet open;
        open.show(open.personA);
        QPointer<BaseEditSheetContentSubView> before = open.block<FullTestBlock>();
        // Changed while the sheet is open: its blocks are built again at the new size.
        setDefault(ApplicationKeys::EditSheetBaseFontSizeKey, base);
        QCOMPARE(open.content()->sheetMargins(), sheetMargins);
        QCOMPARE(open.content()->contentSubViewMargins(), gap);
        QCOMPARE(open.content()->innerSheetPadding(), padding);
        // One question for the first build and one for the change of size.
        QCOMPARE(open.pane.classNameAsks, 2);
        QVERIFY(open.block<FullTestBlock>());
        // The old block must be gone, not resized. The QPointer keeps this comparison valid after
        // the old block has been deleted.
        QVERIFY(open.block<FullTestBlock>() != before.data());
        const QRect r = open.content()->rectForContent();
        QCOMPARE(r.x(), sheetMargins + padding);
        const QRect first = open.block<HalfTestBlock>()->geometry();
        const QRect second = open.block<SecondHalfTestBlock>()->geometry();
        // QRect::right() is the last column inside the rectangle, one less than x plus width,
        // hence the extra 1: at size 12 this is 316 - 283 - 1 = 32.
        QCOMPARE(second.x() - first.right() - 1, gap);
        // The title line scales with the size.
        QCOMPARE(open.block<HalfTestBlock>()->titleHeight(), qint64(base / 12.0f * 28));
    }

    void barsGetAThirdOfTheSheetAtMost_data()
    {
        QTest::addColumn<int>("sheetHeight");
        QTest::addColumn<int>("allowance");
        QTest::addColumn<bool>("scrolls");
        // The bar wants 500. A sheet of 900 allows 900 / 3 = 300, so the bar has to scroll; one of
        // 1500 allows exactly 500, the limit at which no scrolling is needed yet.
        QTest::newRow("900: scrolls in 300") << 900 << 300 << true;
        QTest::newRow("1500: all of it") << 1500 << 500 << false;
    }

    void barsGetAThirdOfTheSheetAtMost()
    {
        QFETCH(int, sheetHeight);
        QFETCH(int, allowance);
        QFETCH(bool, scrolls);
        OpenSheet open(600, sheetHeight);
        QCOMPARE(open.sheet()->height(), sheetHeight);
        // Set before the sheet is shown, because the pane is asked for its bar while the sheet is
        // being built.
        open.pane.bottomBarHeight = 500;
        open.show(open.personA);
        EditSheetView *sheet = open.sheet();
        QVERIFY(sheet->bottomBorderView());
        // bottom() is the last row inside the rectangle, so adding 1 gives the edge where the
        // bar's area begins: 900 - 300 = 600.
        QCOMPARE(sheet->currentScrollView()->geometry().bottom() + 1, sheetHeight - allowance);
        QCOMPARE(sheet->bottomBorderViewBackgroundView()->height(), allowance);
        QVERIFY(sheet->bottomBorderViewBackgroundView()->isVisible());
        QVERIFY(sheet->bottomScrollViewSeparatorView()->isVisible());
        QCOMPARE(bool(sheet->bottomBorderViewScrollView()), scrolls);
        // The bar keeps its full height in both rows; only the part that can be seen at once is
        // limited.
        QCOMPARE(sheet->bottomBorderView()->height(), 500);
        if (scrolls)
            QCOMPARE(sheet->bottomBorderViewScrollView()->height(), allowance);
        // The bar is asked for again with every new object.
        QPointer<BaseEditSheetBorderBarView> bar = sheet->bottomBorderView();
        open.show(open.personB);
        QVERIFY(sheet->bottomBorderView() != bar.data());
    }

    void separatorAlphaByScrolledDistance_data()
    {
        QTest::addColumn<float>("distance");
        QTest::addColumn<float>("alpha");
        // The expected alpha is 0.8 at rest and changes by 0.01 per point, held between 0.7 and
        // 1.0. The limits are reached at -10 and at 20, and the two far rows show that it goes no
        // further.
        QTest::newRow("nothing under it") << 0.0f << 0.8f;
        QTest::newRow("10") << 10.0f << 0.9f;
        QTest::newRow("20") << 20.0f << 1.0f;
        QTest::newRow("far") << 400.0f << 1.0f;
        QTest::newRow("pulled past the top") << -10.0f << 0.7f;
        QTest::newRow("far past the top") << -300.0f << 0.7f;
    }

    void separatorAlphaByScrolledDistance()
    {
        QFETCH(float, distance);
        QFETCH(float, alpha);
        // Compared with a tolerance because values such as 0.9 have no exact float form.
        QVERIFY(qAbs(EditSheetViewContentViewSeparator::alphaForScrolledDistance(distance) - alpha) < 1e-6f);
    }

    void easing()
    {
        QCOMPARE(EditSheetView::easedProgress(0.0f), 0.0f);
        QVERIFY(qAbs(EditSheetView::easedProgress(0.5f) - 0.5f) < 1e-6f);
        QVERIFY(qAbs(EditSheetView::easedProgress(1.0f) - 1.0f) < 1e-6f);
        // The start has to be slower than a straight line, which the fixed points at 0, 0.5 and 1
        // alone would not show.
        QVERIFY(EditSheetView::easedProgress(0.1f) < 0.1f);
    }

    void countBadgeFollowsTheSetting()
    {
        OpenSheet open;
        open.show(open.personA);
        // The same title view is used to the end, so switching the counts has to update it in
        // place; a change of the base font size, in contrast, builds new blocks.
        BaseEditSheetTitledContentSubViewTitleView *title = open.block<HalfTestBlock>()->titleView();
        QCOMPARE(title->count(), QStringLiteral("12"));
        QVERIFY(title->showsBadge());
        const qreal withBadge = title->requiredSize().width();
        // The text and the room for the badge have to go together, otherwise the title would keep
        // an empty gap.
        setDefault(ApplicationKeys::EditSheetViewShowCountsKey, false);
        QVERIFY(title->count().isEmpty());
        QVERIFY(!title->showsBadge());
        QVERIFY(title->requiredSize().width() < withBadge);
        setDefault(ApplicationKeys::EditSheetViewShowCountsKey, true);
        QCOMPARE(title->count(), QStringLiteral("12"));
        // A block without a count reserves no room for one.
        QVERIFY(!open.block<SecondHalfTestBlock>()->titleView()->showsBadge());
    }

    void addButtonsShowUnderThePointer()
    {
        OpenSheet open;
        QVERIFY(QTest::qWaitForWindowActive(&open.window));
        open.show(open.personA);
        HalfTestBlock *block = open.block<HalfTestBlock>();
        QCOMPARE(block->buttons().size(), 1);
        QWidget *add = block->buttons().first();
        // Hidden while the pointer is elsewhere.
        KW_RUN_UNTIL(!block->buttonsVisible());
        // The row's state and the button's own visibility are waited for separately, since the
        // button may be hidden a little later than the state changes.
        KW_RUN_UNTIL(add->isHidden());

        // Sent by hand, so the test does not depend on the real pointer's position.
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), block->mapToGlobal(QPointF(10, 10)));
        QApplication::sendEvent(block, &enter);
        KW_RUN_UNTIL(block->buttonsVisible());
        QVERIFY(add->isVisible());
        // The row starts after the title and its badge.
        QCOMPARE(add->x(), int(block->titleView()->requiredSize().width() + 8));

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(block, &leave);
        QVERIFY(block->buttonsVisible()); // not at once: a quick pass does not flicker
        KW_RUN_UNTIL(!block->buttonsVisible());
        KW_RUN_UNTIL(add->isHidden());

        // With the setting off the row stays, pointer or not.
        setDefault(ApplicationKeys::EditSheetHideAddButtonsKey, false);
        QVERIFY(block->buttonsVisible());
        KW_RUN_UNTIL(add->isVisible());
    }

    void anOpenOptionsPopoverKeepsTheRow()
    {
        OpenSheet open;
        QVERIFY(QTest::qWaitForWindowActive(&open.window));
        open.show(open.personA);
        SecondHalfTestBlock *block = open.block<SecondHalfTestBlock>();
        QCOMPARE(block->buttons().size(), 1);
        auto *options = qobject_cast<QPushButton *>(block->buttons().first());
        QVERIFY(options);
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), block->mapToGlobal(QPointF(10, 10)));
        QApplication::sendEvent(block, &enter);
        KW_RUN_UNTIL(options->isVisible());
        QTest::mouseClick(options, Qt::LeftButton);
        KW_RUN_UNTIL(BaseFloatingWidget::isAnyWidgetVisible());
        QVERIFY(block->options.isVisible());

        // The pointer goes over to the popover: the row stays while it is open...
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(block, &leave);
        // Leaving a block hides its row with a delay, so the check has to wait a while before it
        // can tell that the open popover held the row back.
        runLoopFor(250);
        QVERIFY(block->buttonsVisible());
        // ...and goes once it has closed.
        QVERIFY(BaseFloatingWidget::closeCurrentTopmostWidget());
        KW_RUN_UNTIL(!BaseFloatingWidget::isAnyWidgetVisible());
        KW_RUN_UNTIL(!block->buttonsVisible());
    }

    void placeholderTextClick()
    {
        OpenSheet open;
        open.show(open.personA);
        FullTestBlock *block = open.block<FullTestBlock>();
        QVERIFY(block->placeholderTextField());
        QVERIFY(block->placeholderTextField()->isVisible());
        // Taken while the text is there, to show later that removing it also gives back its
        // height.
        const qint64 withText = block->requiredHeightForWidth(block->width());
        QTest::mouseClick(block, Qt::LeftButton, {}, block->rectForContent().center());
        QCOMPARE(block->placeholderClicks, 1);
        // Above the content rectangle (where the text field is) a click is no placeholder click.
        QTest::mouseClick(block, Qt::LeftButton, {}, QPoint(block->width() - 2, 2));
        QCOMPARE(block->placeholderClicks, 1);
        block->setPlaceholderText(QString());
        QVERIFY(!block->placeholderTextField());
        QVERIFY(block->requiredHeightForWidth(block->width()) < withText);
        // The required height drops at once, but the block gets its new geometry from a later
        // layout, so this has to be waited for.
        KW_RUN_UNTIL(block->height() == 30);
    }

    void focusGoesToTheFirstControlButNotFromTheUser()
    {
        OpenSheet open;
        QVERIFY(QTest::qWaitForWindowActive(&open.window));
        open.show(open.personA);
        KW_RUN_UNTIL(open.block<FullTestBlock>()->field->hasFocus());

        // A field of the user's outside the sheet keeps the focus.
        auto *own = new QLineEdit(&open.window);
        own->setGeometry(0, 0, 50, 20);
        own->show();
        own->setFocus();
        KW_RUN_UNTIL(own->hasFocus());
        open.show(open.personB);
        // Waits long enough for a focus change that follows the rebuild with a delay to show up.
        runLoopFor(150);
        QVERIFY(own->hasFocus());
    }

    void dropsGoToTheBlockTakingTheirType()
    {
        OpenSheet open;
        open.show(open.personA);
        EditSheetViewContentView *content = open.content();
        QVERIFY(content->acceptDrops());
        const auto drop = [content](const QString &type) {
            // Drag and drop events only point to their data, so it has to live until both events
            // have been sent.
            QMimeData data;
            data.setData(type, QByteArray("source-1"));
            // The position is the same for both types, so the outcome depends on the type alone.
            const QPoint at(40, 40);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(content, &enter);
            // A refused enter ends the attempt, just as Qt sends no drop to a widget that has not
            // accepted the drag.
            if (!enter.isAccepted())
                return false;
            QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(content, &dropped);
            return dropped.isAccepted();
        };
        QVERIFY(!drop(QStringLiteral("text/plain")));
        QCOMPARE(open.block<FullTestBlock>()->drops, 0);
        QVERIFY(drop(QString::fromLatin1(FullTestBlock::sourceMimeType)));
        QCOMPARE(open.block<FullTestBlock>()->drops, 1);
    }

    void flyIn()
    {
        OpenSheet open;
        open.show(open.personA);
        // Turned on only after the first person is shown, so the first build is plain and the
        // change to person B is the one that is animated.
        setDefault(GUIAnimations::animateGUIElementsKey, true);
        open.pane.bottomBarHeight = 44;
        open.sheet()->rebuildWithRootObjectAndAnimateContentViewFromRect(
            open.personB, QRectF(20, 20, 60, 40));
        KW_RUN_UNTIL(!open.sheet()->isRebuildPending());
        QVERIFY(open.sheet()->isAnimationRunning());
        QVERIFY(open.content()->isAnimating());
        // The real scroll view stays hidden while the content flies in, and takes over once the
        // animation has ended.
        QVERIFY(open.sheet()->currentScrollView()->isHidden());
        QVERIFY(open.sheet()->scrollViewRectAnimationProgress() < 1.0f);
        // Waits for a point well inside the animation, so the picture saved next shows the content
        // on its way.
        KW_RUN_UNTIL(open.sheet()->scrollViewRectAnimationProgress() > 0.4f);
        if (qEnvironmentVariableIsSet("KW_SCREENSHOT_DIR"))
            open.window.grab().save(QDir(qEnvironmentVariable("KW_SCREENSHOT_DIR"))
                                        .filePath(QStringLiteral("editsheet-flyin.png")));
        KW_RUN_UNTIL(!open.sheet()->isAnimationRunning());
        QCOMPARE(open.sheet()->currentRootObject(), open.personB);
        QVERIFY(!open.content()->isAnimating());
        QVERIFY(open.sheet()->currentScrollView()->isVisible());
        // Only the sheet's own views are left: no picture of either content stays behind.
        for (QWidget *child : open.sheet()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(child->isHidden() || qobject_cast<QScrollArea *>(child)
                    || qobject_cast<EditSheetBorderBarViewBackgroundView *>(child)
                    || qobject_cast<EditSheetViewContentViewSeparator *>(child),
                child->metaObject()->className());
        // The focus reaches the first control only after the fly-in, so it is waited for again.
        KW_RUN_UNTIL(open.block<FullTestBlock>()->field->hasFocus());
        const QString path =
            QDir(TestEnvironment::current()->path()).filePath(QStringLiteral("editsheet.png"));
        // Saved into the test's own folder on every run, whether or not a screenshot folder is
        // set.
        QVERIFY(open.window.grab().save(path));
        if (qEnvironmentVariableIsSet("KW_SCREENSHOT_DIR"))
            open.window.grab().save(
                QDir(qEnvironmentVariable("KW_SCREENSHOT_DIR")).filePath(QStringLiteral("editsheet.png")));

        // With animations off the rectangle is forgotten and the content swaps at once.
        setDefault(GUIAnimations::animateGUIElementsKey, false);
        // The rectangle is passed exactly as before, so the setting is the only reason why no
        // animation runs.
        open.sheet()->rebuildWithRootObjectAndAnimateContentViewFromRect(
            open.personA, QRectF(20, 20, 60, 40));
        KW_RUN_UNTIL(!open.sheet()->isRebuildPending());
        QVERIFY(!open.sheet()->isAnimationRunning());
        QVERIFY(open.sheet()->currentScrollView()->isVisible());
    }
};

KW_TEST_MAIN(TestEditSheetView)
#include "tst_editsheetview.moc"
