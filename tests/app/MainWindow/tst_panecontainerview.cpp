/*
 * Tests the container view that arranges a pane's parts, the splitters between them and the hiding
 * and showing of parts. A small test pane supplies a list and an editor and answers the
 * container's layout questions, while SplitPane puts that pane in a real host widget so the tests
 * can compare frames. Width, splitter data and hidden flags travel through the user defaults,
 * which is how a second pane built in the same test finds what the first one left. The defaults
 * are shared by all tests, so they are emptied before each one and animations are turned off.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/FunctionPaneSubViewContainerView.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

void setAnimations(bool on)
{
    defaults()->setBoolForKey(on, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
}

class ListTestPart : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    using BaseFunctionPaneContainerSubViewController::BaseFunctionPaneContainerSubViewController;
    bool manuallyCreateContentView() override
    {
        setContentView(new QLabel(QStringLiteral("List")));
        return true;
    }
    QString subViewDisplayName() const override { return QStringLiteral("Persons"); }
};

// A part with a button that takes the part out of its pane.
class ClosingTestPart : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    using BaseFunctionPaneContainerSubViewController::BaseFunctionPaneContainerSubViewController;
    // Must be set before the button is clicked, because calling an empty std::function throws.
    std::function<void()> onClose;
    QPushButton *button = nullptr;
    bool manuallyCreateContentView() override
    {
        auto *content = new QWidget;
        button = new QPushButton(QStringLiteral("Close"), content);
        button->setGeometry(10, 10, 80, 24);
        connect(button, &QPushButton::clicked, this, [this] { onClose(); });
        setContentView(content);
        return true;
    }
};

class EditorTestPart : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    using BaseFunctionPaneContainerSubViewController::BaseFunctionPaneContainerSubViewController;
    bool manuallyCreateContentView() override
    {
        setContentView(new QLabel(QStringLiteral("Editor")));
        return true;
    }
    // Without a tab the content fills the whole frame, which the placement test compares with the
    // list's content below its tab.
    bool showHeaderTab() const override { return false; }
};

} // namespace

// The pane lists its parts as strings, so a part class has to be registered under its name before
// the container can build it.
KW_REGISTER_SUBVIEW_CONTROLLER(ListTestPart)
KW_REGISTER_SUBVIEW_CONTROLLER(EditorTestPart)
KW_REGISTER_SUBVIEW_CONTROLLER(ClosingTestPart)

namespace {

// A list beside an editor with a splitter between them while the list shows; the splitter keeps the
// list's width in its data, between 100 and the width less 100. A hidden list waits left of the view.
class SplitTestPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    using BaseFunctionPaneController::BaseFunctionPaneController;
    // The third name has no registered class on purpose: the container has to skip it and still
    // build the other two. Tests replace this list and then rebuild the container to change the
    // parts.
    QStringList names {
        QStringLiteral("ListTestPart"), QStringLiteral("EditorTestPart"), QStringLiteral("NoSuchPart")};
    // Makes the pane answer with a null rectangle for the editor, to test how the container treats
    // a part without a frame.
    bool zeroEditorRect = false;

    // Null until the content view has been created, so callbacks that may run earlier check the
    // result first.
    FunctionPaneContainerView *container() const
    {
        return qobject_cast<FunctionPaneContainerView *>(contentView());
    }
    bool manuallyCreateContentView() override
    {
        auto *view = new FunctionPaneContainerView;
        view->setFunctionPaneController(this);
        setContentView(view);
        return true;
    }
    QStringList subViewControllerClassNames() const override { return names; }
    // Reads the width from the splitter's data rather than from a frame, so a stored drag counts
    // as soon as the splitter exists. Without a container, a splitter or an offset entry the width
    // is 250.
    qint64 listWidth() const
    {
        FunctionPaneContainerViewSplitterView *splitter =
            container() ? container()->splitterForIdentifier(QStringLiteral("listSplitter")) : nullptr;
        const QVariant offset =
            splitter ? splitter->userInfo().toMap().value(QStringLiteral("offset")) : QVariant();
        return offset.isValid() ? offset.toLongLong() : 250;
    }
    // Works from m_lastListWidth, so the splitter callbacks must have run first in the same layout
    // pass. At 1000 points wide and a list of 250, the list gets 0 to 250, the splitter the
    // one-point column at 250, and the editor starts at 251 with 749 points. A hidden list is put
    // at x = -250, its right edge touching the view, which gives the sliding animation its goal.
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *part, const QRectF &bounds,
        FunctionPaneContainerView *view) override
    {
        const bool listHidden = view->isSubViewControllerHidden(QStringLiteral("ListTestPart"));
        const qreal list = qreal(m_lastListWidth);
        if (qobject_cast<ListTestPart *>(part))
            return listHidden ? QRectF(-list, 0, list, bounds.height()) : QRectF(0, 0, list, bounds.height());
        if (zeroEditorRect)
            return QRectF();
        return listHidden ? bounds : QRectF(list + 1, 0, bounds.width() - list - 1, bounds.height());
    }
    // Resets the width to 250 before anything else. With a visible list, positionOfSplitter then
    // replaces it with the stored width; with a hidden list no splitter is returned, so the hidden
    // place is computed from 250 whatever the last drag was.
    QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &) override
    {
        m_lastListWidth = 250;
        if (container() && container()->isSubViewControllerHidden(QStringLiteral("ListTestPart")))
            return {};
        auto *splitter = new FunctionPaneContainerViewSplitterView(
            QStringLiteral("listSplitter"), FunctionPaneContainerViewSplitterView::Vertical, this);
        return {splitter};
    }
    // Records the width for rectOfSubViewController as well as returning it, so splitter and
    // frames agree within one layout. The two pointer arguments are left untouched.
    qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *, qint64 *, qint64 *, const QRectF &,
        FunctionPaneContainerView *) override
    {
        m_lastListWidth = listWidth();
        return m_lastListWidth;
    }
    void splitterHasBeenDraggedByDelta(
        FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &bounds) override
    {
        // The bounds must be at least 200 wide, since std::clamp needs its lower limit not to
        // exceed the upper one. In a 1000-point pane a list of 400 dragged by 590 would be 990 and
        // is held at 900.
        const qint64 width = std::clamp<qint64>(listWidth() + delta, 100, qint64(bounds.width()) - 100);
        splitter->setUserInfo(QVariantMap {{QStringLiteral("offset"), width}});
    }
    // The key arrives with the part's name in front but without the pane's name.
    QVariant classDefaultValueForKey(const QString &key) const override
    {
        return key == QLatin1String("ListTestPart_sortKey") ? QVariant(QStringLiteral("lastName"))
                                                            : QVariant();
    }

private:
    // Carries the list width from the splitter callbacks to the frame calculation of the same
    // layout.
    qint64 m_lastListWidth = 250;
};

// The pane placed in a 1000 × 600 host.
struct SplitPane
{
    SplitPane()
        : pane(FunctionPaneDescription(QStringLiteral("SplitTestPane"), nullptr))
    {
        // The host gets its size before the pane is added, so the first layout already works with
        // 1000 × 600.
        host.resize(1000, 600);
        pane.addAsSubViewToContainerView(&host);
        pane.performContentViewInitialization();
        host.show();
    }
    // Returns null for a name the pane has no part for, which the removal test relies on; a hidden
    // part is still found. frameOf doesn't check, so use it just for existing parts.
    BaseFunctionPaneContainerSubViewController *part(const char *name) const
    {
        return pane.container()->functionPaneSubViewControllerWithName(QString::fromLatin1(name));
    }
    QRect frameOf(const char *name) const { return part(name)->view()->geometry(); }

    // Declared before the pane so that it is destroyed after it: the pane goes while its host
    // widget still exists.
    QWidget host;
    SplitTestPane pane;
};

// Sends the events straight to the container, so the points are in its coordinates and no child
// widget under the mouse can take them. The release reports no pressed buttons, as Qt does once
// the last button is up.
void drag(QWidget *container, const QPoint &from, const QPoint &to)
{
    const auto send = [container](QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(pos), QPointF(container->mapToGlobal(pos)), Qt::LeftButton, buttons,
            Qt::NoModifier);
        QApplication::sendEvent(container, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

class TestPaneContainerView : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Widths, hidden flags and part settings left by an earlier test would change the starting
        // layout. The animation setting lives in the same defaults, so it has to be written after
        // the clearing.
        for (const QString &key : defaults()->allKeys())
            defaults()->removeObjectForKey(key);
        setAnimations(false);
    }

    // The rows fit a step of distance × 15 × dt with the distance capped at 100: 50 points at 0.01
    // give 7.5, and 1000 give 15. A remaining distance below one point lands on the target at
    // once, as 0.4 and 0.99 do. With dt 1.0 the step from 100 would be 1500, so the result stops
    // at 0 instead of passing it.
    void step_data()
    {
        QTest::addColumn<float>("current");
        QTest::addColumn<float>("target");
        QTest::addColumn<float>("dt");
        QTest::addColumn<float>("expected");
        QTest::newRow("lands within a point") << 0.0f << 0.4f << 0.01f << 0.4f;
        QTest::newRow("far, limited to 100") << 0.0f << 1000.0f << 0.01f << 15.0f;
        QTest::newRow("far backwards") << 0.0f << -1000.0f << 0.01f << -15.0f;
        QTest::newRow("proportional") << 0.0f << 50.0f << 0.01f << 7.5f;
        QTest::newRow("slow steps at least 15 per second") << 0.0f << 0.99f << 0.01f << 0.99f;
        QTest::newRow("overshoot lands on the target") << 100.0f << 0.0f << 1.0f << 0.0f;
        QTest::newRow("at the target") << 20.0f << 20.0f << 0.01f << 20.0f;
    }

    void step()
    {
        QFETCH(float, current);
        QFETCH(float, target);
        QFETCH(float, dt);
        QFETCH(float, expected);
        QCOMPARE(FunctionPaneContainerView::animateSubViewControllerCurrentFrameProperty(current, target, dt),
            expected);
    }

    // A strip is the one-point line widened by the threshold on both sides, so 3 gives 7 points.
    // At the minimum edges the line lies just outside the part: 100 - 1 - 3 = 96. At the maximum
    // edges it starts where the part ends: 300 - 3 = 297. The attached rows all pass orientation
    // 1, yet the y edges give lying strips, so the edge decides there. An unknown edge gives an
    // empty rectangle.
    void splitterStrips_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QRect>("strip");
        // Attached to a part at (100, 50, 200, 300); -1: not attached, position 400, rays 10 to 510.
        QTest::newRow("min x") << 0 << 1 << 3 << QRect(96, 50, 7, 300);
        QTest::newRow("min y") << 1 << 1 << 3 << QRect(100, 46, 200, 7);
        QTest::newRow("max x") << 2 << 1 << 3 << QRect(297, 50, 7, 300);
        QTest::newRow("max y") << 3 << 1 << 0 << QRect(100, 350, 200, 1);
        QTest::newRow("other edge") << 7 << 1 << 3 << QRect();
        QTest::newRow("vertical line") << -1 << 1 << 3 << QRect(397, 10, 7, 500);
        QTest::newRow("horizontal line") << -1 << 0 << 0 << QRect(10, 400, 500, 1);
    }

    void splitterStrips()
    {
        QFETCH(int, edge);
        QFETCH(int, orientation);
        QFETCH(int, threshold);
        QFETCH(QRect, strip);
        SplitPane split;
        // Declared after the pane it points to, so it is destroyed first.
        FunctionPaneContainerViewSplitterView splitter(QStringLiteral("test"), orientation, &split.pane);
        splitter.setPosition(400);
        splitter.setMinimumRay(10);
        splitter.setMaximumRay(510);
        // Position and rays are set in both cases; for an attached splitter the part's frame has
        // to win over them.
        if (edge >= 0) {
            BaseFunctionPaneContainerSubViewController *part = split.part("EditorTestPart");
            part->view()->setGeometry(100, 50, 200, 300);
            splitter.setAttachedSubViewControllerForVisualization(part);
            splitter.setAttachedSubViewControllerRectEdgeForVisualization(quint64(edge));
        }
        QCOMPARE(splitter.rectOfSplitterWithThreshold(threshold), strip);
    }

    void partsArePlacedWhereThePaneSays()
    {
        SplitPane split;
        // The part without a class is skipped.
        QCOMPARE(split.pane.container()->subViewControllers().size(), 2);
        QCOMPARE(split.frameOf("ListTestPart"), QRect(0, 0, 250, 600));
        QCOMPARE(split.frameOf("EditorTestPart"), QRect(251, 0, 749, 600));
        QCOMPARE(split.pane.container()->splitters().first()->geometry(), QRect(250, 0, 1, 600));
        // The list's content sits below its 23-point tab; the editor shows no tab.
        QCOMPARE(split.part("ListTestPart")->contentView()->geometry(), QRect(0, 23, 250, 577));
        QCOMPARE(split.part("EditorTestPart")->contentView()->geometry(), QRect(0, 0, 749, 600));
        FunctionPaneSubViewContainerView *frame = split.part("ListTestPart")->view();
        QCOMPARE(frame->rectForTopBarWithStyle(0), QRectF(0, 0, 250, 23));

        // Following the container's size.
        split.host.resize(1200, 500);
        // The list keeps its 250 points and the editor takes the rest: 1200 - 251 = 949.
        QCOMPARE(split.frameOf("EditorTestPart"), QRect(251, 0, 949, 500));
    }

    void aZeroRectangleLeavesThePartWhereItIs()
    {
        SplitPane split;
        split.pane.zeroEditorRect = true;
        // Has to be set up before the resize that causes the warning. Qt Test also fails the test
        // if the message doesn't come.
        QTest::ignoreMessage(QtWarningMsg, "No Frame for SubViewController EditorTestPart");
        split.host.resize(1200, 600);
        // The flag was set after the first layout, so the frame kept is the one for a 1000-point
        // host, not 949 wide.
        QCOMPARE(split.frameOf("EditorTestPart"), QRect(251, 0, 749, 600));
    }

    // A drag moves the splitter as far as the pane allows; a new container finds the position again.
    void splitterDragsAreKeptForTheNextContainer()
    {
        {
            // The inner scope destroys this pane before the next is built, so the second one can
            // learn the width just from the defaults.
            SplitPane split;
            // The press is one point right of the splitter at 250 and still grabs it. The list
            // ends at 400, not 399, so the movement counts from the splitter's position rather
            // than from the press. The change in y has no effect.
            drag(split.pane.container(), QPoint(251, 300), QPoint(400, 20));
            QCOMPARE(split.frameOf("ListTestPart"), QRect(0, 0, 400, 600));
            QCOMPARE(split.frameOf("EditorTestPart"), QRect(401, 0, 599, 600));
            // Beyond the pane's limit the splitter stops there.
            drag(split.pane.container(), QPoint(400, 300), QPoint(990, 300));
            QCOMPARE(split.frameOf("ListTestPart"), QRect(0, 0, 900, 600));
            // A press beside the strip drags nothing.
            drag(split.pane.container(), QPoint(500, 300), QPoint(300, 300));
            QCOMPARE(split.frameOf("ListTestPart"), QRect(0, 0, 900, 600));
            QVERIFY(!split.pane.container()->currentlyDraggingSplitter());
        }
        // The entry's key joins a prefix, the pane's name and the splitter's identifier, and it
        // holds the limited width, not the 990 the mouse reached.
        QCOMPARE(defaults()
                     ->dictionaryForKey("SplitterUserInfo_SplitTestPane_listSplitter")
                     .value("offset")
                     .toInt(),
            900);
        SplitPane again;
        QCOMPARE(again.frameOf("ListTestPart"), QRect(0, 0, 900, 600));

        // No data: no entry.
        again.pane.container()->splitterForIdentifier("listSplitter")->setUserInfo(QVariant());
        QVERIFY(!defaults()->hasKey("SplitterUserInfo_SplitTestPane_listSplitter"));
    }

    void hidingWithoutAnimationTakesThePartOutAtOnce()
    {
        {
            SplitPane split;
            FunctionPaneContainerView *container = split.pane.container();
            container->hideSubViewControllerWithName("ListTestPart");
            QVERIFY(!container->isSubViewControllerVisible("ListTestPart"));
            QVERIFY(container->isSubViewControllerHidden("ListTestPart"));
            // The editor also takes over the column the splitter had.
            QCOMPARE(split.frameOf("EditorTestPart"), QRect(0, 0, 1000, 600));
            // The splitter the pane offers only beside a visible list is gone.
            QVERIFY(container->splitters().isEmpty());
            QVERIFY(!container->isAnimationTimerRunning());
        }
        QVERIFY(defaults()->boolForKey("SubViewControllerIsHidden_SplitTestPane_ListTestPart"));
        SplitPane again;
        FunctionPaneContainerView *container = again.pane.container();
        // Hiding takes the part's view out of the container but keeps its controller, so it can be
        // shown again without a rebuild.
        QVERIFY(again.part("ListTestPart"));
        QVERIFY(!container->isSubViewControllerVisible("ListTestPart"));
        container->toggleSubViewControllerHiddenWithName("ListTestPart");
        QVERIFY(container->isSubViewControllerVisible("ListTestPart"));
        QCOMPARE(again.frameOf("ListTestPart"), QRect(0, 0, 250, 600));
    }

    // With animations the part slides to its hidden place and leaves the container once there.
    void hidingWithAnimationSlidesThePartOut()
    {
        setAnimations(true);
        SplitPane split;
        FunctionPaneContainerView *container = split.pane.container();
        container->hideSubViewControllerWithName("ListTestPart");
        QVERIFY(container->isAnimationTimerRunning());
        QVERIFY(container->isSubViewControllerVisible("ListTestPart"));
        // Calling the tick by hand gives a known time step. The list has 250 points to go, capped
        // at 100, so it moves 100 × 15 × 0.01 = 15.
        container->subViewControllerAnimationTimerFiredWithTimeDelta(0.01);
        // 15 points per tick at most (the step of 100 points per hundredth of a second).
        QCOMPARE(split.frameOf("ListTestPart").x(), -15);
        // The editor slides at the same pace: 251 - 15 = 236.
        QCOMPARE(split.frameOf("EditorTestPart").x(), 236);
        // From here the real timer finishes the slide; the macro keeps the event loop running
        // while it waits, for three seconds at most.
        QTRY_VERIFY_WITH_TIMEOUT(!container->isAnimationTimerRunning(), 3000);
        QVERIFY(!container->isSubViewControllerVisible("ListTestPart"));
        QCOMPARE(split.frameOf("EditorTestPart"), QRect(0, 0, 1000, 600));
        QVERIFY(container->splitters().isEmpty());
    }

    // A part whose own button removes it from the pane goes once the click is over.
    void aPartRemovedByItsOwnButtonGoesAfterTheClick()
    {
        SplitPane split;
        split.pane.names = {QStringLiteral("ClosingTestPart"), QStringLiteral("EditorTestPart")};
        split.pane.container()->rebuildSubViewControllersAndAnimate(false);
        auto *part = qobject_cast<ClosingTestPart *>(split.part("ClosingTestPart"));
        QVERIFY(part);
        // Becomes null when the part is deleted, which shows the moment of destruction without
        // touching a dead object.
        QPointer<ClosingTestPart> guard(part);
        // Runs inside the button's clicked signal, and the function object itself belongs to the
        // part. Deleting the part here would return into destroyed objects, so the rebuild may
        // take it out of the pane but has to put off its deletion.
        part->onClose = [&split] {
            split.pane.names = {QStringLiteral("EditorTestPart")};
            split.pane.container()->rebuildSubViewControllersAndAnimate(false);
        };
        QTest::mouseClick(part->button, Qt::LeftButton);
        QVERIFY(!split.part("ClosingTestPart"));
        QCOMPARE(split.pane.container()->subViewControllers().size(), 1);
        // The test doesn't return to the event loop here, so the pending deletion is delivered by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
    }

    void partSettingsUseThePaneNameAndThePanesDefaults()
    {
        SplitPane split;
        BaseFunctionPaneContainerSubViewController *list = split.part("ListTestPart");
        QCOMPARE(list->globalKeyForKey("sortKey"), QStringLiteral("SplitTestPane_ListTestPart_sortKey"));
        // Nothing is stored yet, so the value comes from the pane's classDefaultValueForKey.
        QCOMPARE(list->valueForKey("sortKey").toString(), QStringLiteral("lastName"));
        list->setValueForKey(QStringLiteral("firstName"), "sortKey");
        QCOMPARE(defaults()->stringForKey("SplitTestPane_ListTestPart_sortKey"), QStringLiteral("firstName"));
        QCOMPARE(list->functionPane(), &split.pane);
        QCOMPARE(list->subViewDisplayName(), QStringLiteral("Persons"));
        // The editor part doesn't override the display name, so the base class's text appears.
        QCOMPARE(split.part("EditorTestPart")->subViewDisplayName(), QStringLiteral("No Display Name set!"));
    }
};

// The moc output is included below because classes with Q_OBJECT defined in a source file need it
// compiled in the same unit.
KW_TEST_MAIN(TestPaneContainerView)
#include "tst_panecontainerview.moc"
