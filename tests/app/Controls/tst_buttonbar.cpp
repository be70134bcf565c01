/*
 * Checks how a ButtonBar places its left, centre and right groups, what it does when they do not
 * fit, and what becomes of its items when it is refilled. Items are added between beginPopulating
 * and endPopulating; the layout runs at endPopulating and again when the bar is resized. Where
 * space runs out, groups are hidden and a more button offers them in a menu. Most positions can be
 * worked out by hand, as makeBar fills the bar with items of known width and no gaps. The
 * remaining tests cover delegates, nested populating, the release of items and redrawing on window
 * activation.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarDelegate.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ButtonBarSpacer.h"
#include "app/Controls/ButtonBarViewProtocol.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace {

// An item of a fixed wanted width.
class WidthItem : public QWidget, public ButtonBarViewProtocol
{
public:
    WidthItem(const QString &name, qint64 width)
        : m_width(width)
    {
        setObjectName(name);
        // The height of 20 matters where an item is added without height adjustment: the bar then
        // keeps it and centres the item.
        resize(int(width), 20);
    }
    qint64 requiredWidth() const override { return m_width; }

private:
    qint64 m_width;
};

QList<int> widths(const QString &text)
{
    QList<int> result;
    // Empty parts are skipped so that an empty text gives a group without items, not one item of
    // width 0. "60,10" gives 60 and 10.
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        result.append(part.trimmed().toInt());
    return result;
}

// Names of the collapsed items, "|" for a separator.
QString collapsedNames(const ButtonBar &bar)
{
    QStringList names;
    for (QWidget *view : bar.collapsedViews())
        names.append(view ? view->objectName() : QStringLiteral("|"));
    return names.join(QLatin1Char(' '));
}

// Records what it is asked and moves nothing, so a custom item that changes place can only have
// been moved by the bar.
class CustomLayoutDelegate : public ButtonBarDelegate
{
public:
    void buttonBarWantsToLayoutCustomViews(
        ButtonBar *, const QList<QWidget *> &views, const QRect &bounds) override
    {
        ++calls;
        lastViews = views;
        lastBounds = bounds;
    }
    int calls = 0;
    QList<QWidget *> lastViews;
    QRect lastBounds;
};

class MenuDelegate : public ButtonBarPopUpButtonDelegateProtocol
{
public:
    // Gives the same menu, which stays empty, to whichever button asks.
    QMenu *menuForButtonBarPopUpButton(ButtonBarPopUpButton *) override { return &menu; }
    QMenu menu;
};

} // namespace

class TestButtonBar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layoutOfTheGroups_data();
    void layoutOfTheGroups();
    void moreButtonAppearsOneUnitPastTheFit();
    void rightItemsStandInReverseOrder();
    void heightsAndVerticalPlacement();
    void overflowMenuOffersTheCollapsedItems();
    void choosingFromTheMoreButtonRunsTheAction();
    void widerBarPutsEverythingBack();
    void customItemsAreTheDelegates();
    void populatingBlocks();
    void refillingReleasesTheBarsOwnItems();
    void theBarFollowsItsWindowsActivation();

private:
    ButtonBar *makeBar(int width, const QList<int> &left, const QList<int> &center, const QList<int> &right);
    QWidget *m_window = nullptr;
    ButtonBar *m_bar = nullptr;
};

void TestButtonBar::init()
{
    m_window = new QWidget();
    m_window->resize(800, 200);
    m_bar = new ButtonBar(m_window);
    m_bar->setGeometry(0, 152, 800, 48);
    m_window->show();
    // Being exposed is enough for the layout tests. The one test that depends on activation
    // activates the window itself.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestButtonBar::cleanup()
{
    // The bar and the items still parented to it are deleted along with the window.
    delete m_window;
    m_window = nullptr;
    m_bar = nullptr;
}

// Refills the one bar from init and returns it; no second bar is made. Items are named by group
// and index, l0, c0 or r0, which is how the collapsed lists in the test data refer to them.
ButtonBar *TestButtonBar::makeBar(
    int width, const QList<int> &left, const QList<int> &center, const QList<int> &right)
{
    m_bar->beginPopulating();
    // Without gaps a group is as wide as the sum of its items, which keeps the expected positions
    // easy to check.
    m_bar->setSpaceBetweenViews(0);
    auto add = [this](const QList<int> &group, const char *prefix, int position) {
        for (qsizetype i = 0; i < group.size(); ++i)
            m_bar->addView(
                new WidthItem(QString::fromUtf8(prefix) + QString::number(i), group.at(i)), true, position);
    };
    add(left, "l", ButtonBar::PositionLeft);
    add(center, "c", ButtonBar::PositionCenter);
    // Right items go in front of their group; add them from the last so that r0 stands leftmost.
    for (qsizetype i = right.size() - 1; i >= 0; --i)
        m_bar->addView(new WidthItem(QStringLiteral("r") + QString::number(i), right.at(i)), true,
            ButtonBar::PositionRight);
    // Resized inside the block, so the layout at endPopulating already works with the final width.
    m_bar->resize(width, 48);
    m_bar->endPopulating();
    return m_bar;
}

void TestButtonBar::layoutOfTheGroups_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("center");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("more");
    QTest::addColumn<int>("leftX");
    QTest::addColumn<int>("centerX"); // -1: collapsed; -2: at the more button's formula
    QTest::addColumn<int>("rightX");
    QTest::addColumn<QString>("collapsed");

    // The centre group is centred in the gap between its neighbours, not in the bar: the gap runs
    // from 6 + 100 = 106 to 400 - 6 - 60 = 334, its middle is 220, and 220 - 80 / 2 = 180.
    QTest::newRow("everything fits") << 400 << "100"
                                     << "80"
                                     << "60" << false << 6 << 180 << 334 << "";
    // 6 + 100 + 80 + 60 + 6 = 252 leaves no spare unit, and everything is still shown.
    QTest::newRow("fits exactly") << 252 << "100"
                                  << "80"
                                  << "60" << false << 6 << 106 << 186 << "";
    // The gap runs from 46 to 394 with its middle at 220, so the centre starts at 220 - 50 = 170,
    // well left of the bar's own middle.
    QTest::newRow("centre between unequal sides") << 600 << "40"
                                                  << "100"
                                                  << "200" << false << 6 << 170 << 394 << "";
    QTest::newRow("several items") << 500 << "30,40"
                                   << "50,50"
                                   << "20" << false << 6 << 225 << 474 << "";
    // Groups collapse from the right: first the right group, then the centre, then the left. A
    // group goes as a whole, so one missing unit hides all of r0.
    QTest::newRow("one unit too narrow") << 251 << "100"
                                         << "80"
                                         << "60" << true << 6 << -2 << -1 << "r0";
    QTest::newRow("centre collapses too") << 200 << "100"
                                          << "80"
                                          << "60" << true << 6 << -1 << -1 << "c0 | r0";
    QTest::newRow("everything collapses") << 100 << "100"
                                          << "80"
                                          << "60,10" << true << -1 << -1 << -1 << "l0 | c0 | r0 r1";
    // The empty centre still leaves a separator on both sides between l0 and r0, while the lone
    // right group in the next row gets none.
    QTest::newRow("empty centre, two separators") << 100 << "100"
                                                  << ""
                                                  << "60" << true << -1 << -1 << -1 << "l0 | | r0";
    QTest::newRow("only a right group") << 50 << ""
                                        << ""
                                        << "60" << true << -1 << -1 << -1 << "r0";
}

void TestButtonBar::layoutOfTheGroups()
{
    QFETCH(int, width);
    QFETCH(QString, left);
    QFETCH(QString, center);
    QFETCH(QString, right);
    QFETCH(bool, more);
    QFETCH(int, leftX);
    QFETCH(int, centerX);
    QFETCH(int, rightX);
    QFETCH(QString, collapsed);
    ButtonBar *bar = makeBar(width, widths(left), widths(center), widths(right));

    // The more button exists only while something is collapsed, so it is null in the rows that
    // fit.
    ButtonBarPopUpButton *moreButton = bar->morePopupButtonForCollapsedViews();
    QCOMPARE(moreButton != nullptr, more);
    if (moreButton) {
        // It takes the right group's place: flush with the right margin of 6 and as high as the
        // bar.
        QCOMPARE(moreButton->geometry(),
            QRect(width - int(moreButton->requiredWidth()) - 6, 0, int(moreButton->requiredWidth()), 48));
        QVERIFY(moreButton->isVisible());
    }
    auto check = [&](const QList<QWidget *> &group, int expectedX) {
        if (group.isEmpty())
            return;
        // A collapsed group is hidden item by item; its positions no longer mean anything and are
        // not checked.
        if (expectedX == -1) {
            for (QWidget *view : group)
                QVERIFY2(view->isHidden(), qPrintable(view->objectName()));
            return;
        }
        // The more button's width depends on how it is drawn, so the centre is computed from it
        // and not written into the table. M stands in for the right group's width. Were M 40, a
        // bar of 251 with L = 100 and C = 80 would give 125.5 - 40 + 30 = 115.5, cut to 115.
        if (expectedX == -2) {
            const qint64 L = bar->widthOfCurrentLeftViews();
            const qint64 C = bar->widthOfCurrentCenterViews();
            const qint64 M = moreButton->width();
            expectedX = int(std::trunc(width / 2.0 - C / 2 - (M - L) / 2));
        }
        QCOMPARE(group.first()->x(), expectedX);
        int x = expectedX;
        for (QWidget *view : group) {
            QVERIFY(view->isVisible());
            QCOMPARE(view->x(), x);
            // As makeBar sets the gaps to 0, an item starts exactly where the one before it ends.
            x += view->width();
        }
    };
    check(bar->leftViews(), leftX);
    check(bar->centerViews(), centerX);
    check(bar->rightViews(), rightX);
    QCOMPARE(collapsedNames(*bar), collapsed);
}

void TestButtonBar::moreButtonAppearsOneUnitPastTheFit()
{
    // Groups of 100, 80 and 60 with gaps of 16 inside the left group: 100 + 16 + 20 = 136, total 276.
    m_bar->beginPopulating();
    // Filled by hand because makeBar would set the gaps to 0, and the default gap is what counts
    // here.
    m_bar->addView(new WidthItem(QStringLiteral("l0"), 100), true, ButtonBar::PositionLeft);
    m_bar->addView(new WidthItem(QStringLiteral("l1"), 20), true, ButtonBar::PositionLeft);
    m_bar->addView(new WidthItem(QStringLiteral("c0"), 80), true, ButtonBar::PositionCenter);
    m_bar->addView(new WidthItem(QStringLiteral("r0"), 60), true, ButtonBar::PositionRight);
    m_bar->endPopulating();
    QCOMPARE(m_bar->spaceBetweenViews(), qint64(16));
    QCOMPARE(m_bar->widthOfCurrentLeftViews(), qint64(136));
    int firstWidthWithMore = -1;
    // Shrinks one unit at a time, as a user dragging the window edge would, and stops at the first
    // width that brings the more button.
    for (int width = 300; width >= 270; --width) {
        m_bar->resize(width, 48);
        if (m_bar->morePopupButtonForCollapsedViews()) {
            firstWidthWithMore = width;
            break;
        }
    }
    // With two margins of 6 the items need 276 + 12 = 288, so 287 is the first width that is too
    // small.
    QCOMPARE(firstWidthWithMore, 276 + 11);
}

void TestButtonBar::rightItemsStandInReverseOrder()
{
    m_bar->beginPopulating();
    for (const char *name : {"A", "B", "C"})
        m_bar->addView(new WidthItem(QString::fromUtf8(name), 40), true, ButtonBar::PositionRight);
    m_bar->endPopulating();
    // A right item is put in front of those already there: adding A, B, C gives C, B, A from left
    // to right. The item added first therefore keeps its place at the edge.
    const QList<QWidget *> right = m_bar->rightViews();
    QCOMPARE(right.size(), 3);
    QCOMPARE(right[0]->objectName(), QStringLiteral("C"));
    QCOMPARE(right[2]->objectName(), QStringLiteral("A"));
    QVERIFY(right[0]->x() < right[1]->x() && right[1]->x() < right[2]->x());
    // A ends at the right margin, 800 - 6 = 794.
    QCOMPARE(right[2]->x() + right[2]->width(), 800 - 6);
}

// The second argument of addView decides the height: with true the item is stretched to the bar's
// 48, with false it keeps its own height and is centred.
void TestButtonBar::heightsAndVerticalPlacement()
{
    m_bar->beginPopulating();
    auto *adjusted = new WidthItem(QStringLiteral("adjusted"), 40);
    auto *small = new WidthItem(QStringLiteral("small"), 40);
    auto *tall = new WidthItem(QStringLiteral("tall"), 40);
    // Centring this one would give 48 / 2 - 60 / 2 = -6 and push its top out of the bar; the bar
    // puts it at 0 instead.
    tall->resize(40, 60);
    m_bar->addView(adjusted, true, ButtonBar::PositionLeft);
    m_bar->addView(small, false, ButtonBar::PositionCenter);
    m_bar->addView(tall, false, ButtonBar::PositionCenter);
    ButtonBarSpacer *spacer = m_bar->addSpacerWithWidth(24, ButtonBar::PositionCenter);
    // It can live on the stack because the bar must refuse it and not become its parent.
    WidthItem ignored(QStringLiteral("ignored"), 40);
    m_bar->addView(&ignored, true, 7); // not a position: the bar does not take it
    m_bar->endPopulating();
    QCOMPARE(adjusted->geometry(), QRect(6, 0, 40, 48));
    QCOMPARE(small->y(), 14); // 48 / 2 - 20 / 2
    QCOMPARE(tall->y(), 0); // taller than the bar: not centred
    QCOMPARE(spacer->geometry().size(), QSize(24, 48));
    QCOMPARE(m_bar->centerViews().size(), 3);
    QCOMPARE(ignored.parentWidget(), nullptr);
    // The spacer counts as an item of its own, with the usual gap of 16 before it: 136 in all.
    QCOMPARE(m_bar->widthOfCurrentCenterViews(), qint64(40 + 16 + 40 + 16 + 24));
}

void TestButtonBar::overflowMenuOffersTheCollapsedItems()
{
    const QImage mask = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SearchMaskIcon"));
    m_bar->beginPopulating();
    auto *print = new ButtonBarButton(mask, QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("print"));
    auto *disabled = new ButtonBarButton(mask, QStringLiteral("Delete"));
    disabled->setEnabled(false);
    auto *style = new ButtonBarPopUpButton(mask, QStringLiteral("Style"));
    QMenu styleMenu;
    styleMenu.addAction(QStringLiteral("Classic"));
    styleMenu.addAction(QStringLiteral("Modern"));
    // A menu set on the button itself turns into a submenu of the overflow menu. The button with
    // just a delegate is listed as a plain entry.
    style->setMenu(&styleMenu);
    auto *delegated = new ButtonBarPopUpButton(mask, QStringLiteral("Format"));
    MenuDelegate delegate;
    delegated->setDelegate(&delegate);
    auto *label = new QLabel(QStringLiteral("Status"));
    label->resize(60, 20);
    m_bar->addView(print, true, ButtonBar::PositionLeft);
    m_bar->addView(disabled, true, ButtonBar::PositionCenter);
    m_bar->addSpacerWithWidth(10, ButtonBar::PositionCenter);
    m_bar->addView(label, true, ButtonBar::PositionCenter);
    m_bar->addView(delegated, true, ButtonBar::PositionRight);
    m_bar->addView(style, true, ButtonBar::PositionRight);
    // At 60 units no group fits beside the more button, so all three end up in the menu.
    m_bar->resize(60, 48);
    m_bar->endPopulating();
    ButtonBarPopUpButton *more = m_bar->morePopupButtonForCollapsedViews();
    QVERIFY(more);

    // Has to stand before the call that warns. Qt Test also fails the test if the announced
    // message does not come, so this checks that the label is reported as well as left out.
    QTest::ignoreMessage(QtWarningMsg, "ButtonBar unhandled view class QLabel");
    QMenu *menu = m_bar->menuForButtonBarPopUpButton(more);
    QVERIFY(menu);
    // Turns the menu into a flat list: "|" is a separator, ">" marks an entry with a submenu and
    // "(off)" a disabled one.
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            entries.append(QStringLiteral("|"));
        else
            entries.append(action->text() + (action->menu() ? QStringLiteral(">") : QString())
                + (action->isEnabled() ? QString() : QStringLiteral("(off)")));
    }
    // Left, centre (no spacer, no label), right as it stands: Style, then Format.
    QCOMPARE(entries, (QStringList {"Print", "|", "Delete(off)", "|", "Style>", "Format"}));
    // Index 4 counts the separators too: Print, separator, Delete, separator, Style.
    QMenu *submenu = menu->actions().at(4)->menu();
    QCOMPARE(submenu->actions().size(), 2);
    QCOMPARE(submenu->actions().at(1)->text(), QStringLiteral("Modern"));
    // Other pop-up buttons are asked for no menu.
    QCOMPARE(m_bar->menuForButtonBarPopUpButton(style), nullptr);
}

void TestButtonBar::choosingFromTheMoreButtonRunsTheAction()
{
    QObject target;
    QList<QWidget *> senders;
    const QImage mask = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SearchMaskIcon"));
    auto *print = new ButtonBarButton(mask, QStringLiteral("Print"), QString(), &target,
        [&senders](QWidget *sender) { senders.append(sender); });
    m_bar->beginPopulating();
    m_bar->addView(new WidthItem(QStringLiteral("l0"), 100), true, ButtonBar::PositionLeft);
    m_bar->addView(print, true, ButtonBar::PositionCenter);
    // The spacer alone is as wide as the bar will be, which forces the centre group with the print
    // button to collapse.
    m_bar->addSpacerWithWidth(200, ButtonBar::PositionCenter);
    m_bar->resize(200, 48);
    m_bar->endPopulating();
    QVERIFY(print->isHidden());
    ButtonBarPopUpButton *more = m_bar->morePopupButtonForCollapsedViews();
    QVERIFY(more);

    // The user presses the more button and picks the entry from the menu that opens.
    QString openedMenu;
    // Set up before the press, because the press does not return until the menu is closed; the
    // timer fires inside the menu's event loop.
    QTimer::singleShot(0, this, [&] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(popup);
        openedMenu = popup->objectName();
        // The entry is triggered first and the menu closed after it, so that the waiting press can
        // return.
        popup->actions().first()->trigger();
        popup->close();
    });
    QTest::mousePress(more, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(more, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(openedMenu, QStringLiteral("ButtonBarOverflowMenu"));
    // While the print button is hidden, the action is given the more button as its sender: the
    // widget on screen that the user pressed. Code that places something next to the sender relies
    // on that.
    QCOMPARE(senders, QList<QWidget *> {more});
    QVERIFY(!more->isDown());

    // A click on the button itself names the button.
    m_bar->resize(800, 48);
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(senders.last(), print);
}

void TestButtonBar::widerBarPutsEverythingBack()
{
    makeBar(100, {100}, {80}, {60});
    // A guarded pointer, as the bar drops the more button below and a plain one could not tell
    // whether it still exists.
    QPointer<ButtonBarPopUpButton> more = m_bar->morePopupButtonForCollapsedViews();
    QVERIFY(more);
    // The same widths and groups as in the row "everything fits", so the positions must again be
    // 6, 180 and 334, with no trace of the narrow layout.
    m_bar->resize(400, 48);
    QCOMPARE(m_bar->morePopupButtonForCollapsedViews(), nullptr);
    QVERIFY(m_bar->collapsedViews().isEmpty());
    QCOMPARE(m_bar->leftViews().first()->pos(), QPoint(6, 0));
    QCOMPARE(m_bar->centerViews().first()->pos(), QPoint(180, 0));
    QCOMPARE(m_bar->rightViews().first()->pos(), QPoint(334, 0));
    for (QWidget *view : m_bar->leftViews() + m_bar->centerViews() + m_bar->rightViews())
        QVERIFY(view->isVisible());
    // The bar stops reporting the button at once, but its deletion may need the event loop, so
    // this check waits.
    QTRY_VERIFY(more.isNull());
}

void TestButtonBar::customItemsAreTheDelegates()
{
    CustomLayoutDelegate delegate;
    m_bar->setDelegate(&delegate);
    m_bar->beginPopulating();
    QVERIFY(!m_bar->hasItems());
    auto *custom = new WidthItem(QStringLiteral("custom"), 50);
    // An arbitrary place that no layout of the bar would produce, used below to show that the item
    // was not touched.
    custom->move(123, 4);
    m_bar->addView(custom, false, ButtonBar::PositionCustom);
    m_bar->endPopulating();
    QVERIFY(m_bar->hasItems());
    // One populating block leads to one call, made at its end.
    QCOMPARE(delegate.calls, 1);
    QCOMPARE(delegate.lastViews, QList<QWidget *> {custom});
    QCOMPARE(delegate.lastBounds, QRect(0, 0, 800, 48));
    QCOMPARE(custom->pos(), QPoint(123, 4)); // the bar leaves it where it is
    m_bar->resize(700, 48);
    // A resize asks the delegate again, since it alone places custom items.
    QCOMPARE(delegate.calls, 2);
    QCOMPARE(m_bar->morePopupButtonForCollapsedViews(), nullptr);
    // The delegate lives on this stack while the bar lasts until cleanup, so the bar must not keep
    // a pointer to it.
    m_bar->setDelegate(nullptr);
}

void TestButtonBar::populatingBlocks()
{
    // An end without a begin is ignored: the depth stays 0 and does not drop to -1, which would
    // upset the next block.
    m_bar->endPopulating(); // without a block: nothing
    QCOMPARE(m_bar->populatingDepth(), 0);
    auto *kept = new WidthItem(QStringLiteral("kept"), 40);
    m_bar->beginPopulating();
    m_bar->addView(kept, true, ButtonBar::PositionCenter);
    QVERIFY(kept->isHidden()); // no layout yet
    // A nested begin empties the bar as the first one did. The item added before is out again, so
    // it has to be added a second time.
    m_bar->beginPopulating();
    QCOMPARE(m_bar->populatingDepth(), 2);
    QVERIFY(!m_bar->hasItems());
    m_bar->addView(kept, true, ButtonBar::PositionCenter);
    m_bar->endPopulating();
    // The inner end already lays out and shows the item, although the depth is still 1.
    QVERIFY(kept->isVisible());
    m_bar->endPopulating();
    QCOMPARE(m_bar->populatingDepth(), 0);

    // Taken out by a new block, an item is hidden but stays the bar's.
    m_bar->beginPopulating();
    // Beginning a block takes the items out and hides them straight away, not just at its end.
    QVERIFY(kept->isHidden());
    QCOMPARE(kept->parentWidget(), m_bar);
    m_bar->endPopulating();
    QVERIFY(kept->isHidden());
}

// Refilled 50 times with new buttons, the bar holds only the last ones; what it is given again, and
// what belongs to another parent, stays.
void TestButtonBar::refillingReleasesTheBarsOwnItems()
{
    const QImage mask = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SearchMaskIcon"));
    auto *kept = new ButtonBarButton(mask, QStringLiteral("Kept"));
    // Giving the item a parent before it is added marks it as someone else's, which is what later
    // keeps the bar from deleting it.
    QWidget foreignOwner;
    auto *foreign = new WidthItem(QStringLiteral("foreign"), 40);
    foreign->setParent(&foreignOwner);
    QList<QPointer<ButtonBarButton>> old;
    for (int refill = 0; refill < 50; ++refill) {
        m_bar->beginPopulating();
        m_bar->addView(kept, true, ButtonBar::PositionLeft);
        // Added in the first round only, so the second round takes it out and the other 48 could
        // wrongly release it.
        if (refill == 0)
            m_bar->addView(foreign, true, ButtonBar::PositionRight);
        for (int i = 0; i < 3; ++i) {
            auto *button = new ButtonBarButton(mask, QStringLiteral("Button %1").arg(i));
            // Glow and indicator give the button running timers, so that there is something to
            // stop when it is released.
            button->setGlows(true);
            button->setDisplayLoadingIndicator(true);
            old.append(button);
            m_bar->addView(button, true, ButtonBar::PositionCenter);
        }
        m_bar->endPopulating();
    }
    // The released buttons stopped redrawing at once.
    QVERIFY(!old.first()->glowTimerIsRunning());
    // Released buttons wait for deferred deletion, which processEvents() would not carry out here,
    // so these events are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The kept button and the three from the last round.
    QCOMPARE(m_bar->findChildren<ButtonBarButton *>(QString(), Qt::FindDirectChildrenOnly).size(), 4);
    // Of the 150 buttons made, 147 must be gone; the guarded pointers turn null when their button
    // is deleted.
    QCOMPARE(std::count_if(old.cbegin(), old.cend(), [](const auto &button) { return !button.isNull(); }), 3);
    QCOMPARE(kept->parentWidget(), m_bar);
    QVERIFY(kept->isVisible());
    // Adding the item made the bar its parent, and taking it out did not hand it back to
    // foreignOwner: it is hidden but alive.
    QCOMPARE(foreign->parentWidget(), m_bar);
    QVERIFY(!foreign->isVisible());
    delete foreign;
}

// The bar and its buttons are drawn a little stronger in the active window: both are redrawn when
// the window changes (an empty bar too, as nothing else would redraw it).
void TestButtonBar::theBarFollowsItsWindowsActivation()
{
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    };
    // With the same palette in both states (as desktop themes have it) Qt redraws nothing itself.
    const auto samePaletteInBothStates = [](QWidget *widget) {
        QPalette same = widget->palette();
        // Copies the brush of the active state over the inactive one for all colour roles.
        // Otherwise Qt could repaint on the palette change and the test would pass without the bar
        // doing anything.
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            same.setBrush(QPalette::Inactive, QPalette::ColorRole(role),
                same.brush(QPalette::Active, QPalette::ColorRole(role)));
        widget->setPalette(same);
    };
    auto *emptyBar = new ButtonBar(m_window);
    samePaletteInBothStates(emptyBar);
    emptyBar->setGeometry(0, 0, 800, 48);
    // A child created after its window was shown stays hidden until it is shown itself, and a
    // hidden bar would get no paint events.
    emptyBar->show();
    const QImage mask = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SearchMaskIcon"));
    m_bar->beginPopulating();
    auto *button = new ButtonBarButton(mask, QStringLiteral("Search"));
    m_bar->addView(button, true, ButtonBar::PositionCenter);
    m_bar->endPopulating();
    samePaletteInBothStates(button);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Paints left over from showing and activating are delivered before the counters are
    // installed, so what is counted later comes from the change of window.
    QCoreApplication::processEvents();
    PaintCounter barCounter;
    emptyBar->installEventFilter(&barCounter);
    PaintCounter buttonCounter;
    button->installEventFilter(&buttonCounter);

    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(barCounter.paints > 0);
    QTRY_VERIFY(buttonCounter.paints > 0);
    // Starts again from 0, so that the last check needs a new redraw when the window becomes
    // active again, not the one from losing activation.
    barCounter.paints = 0;
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTRY_VERIFY(barCounter.paints > 0);
}

KW_TEST_MAIN(TestButtonBar)
#include "tst_buttonbar.moc"
