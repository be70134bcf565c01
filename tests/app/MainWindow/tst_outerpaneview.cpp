/*
 * Checks the view that surrounds a path window's pane: where bar, background and scroll view go,
 * the loading screen, the shadow strips of pane animations, the background modes and the routing
 * of mouse events. Most tests open a pane through PathWindow::show, whose attributes travel in the
 * description and are read back by LayoutTestPane's overrides, so a data row can choose a layout
 * without a class of its own. Spinner counts and the to-do widget's arguments are kept in statics,
 * because the objects that record them are made by the program and not by the test.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/MainWindow/PathWindowFixture.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/LayerAwareScrollView.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/BlurredBackgroundView.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/FunctionPaneSubViewContainerView.h"
#include "app/MainWindow/PathPaneBackgroundView.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/PathPaneContainerControllerOuterPaneView.h"
#include "app/MainWindow/PathPaneContainerWindow.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// Writes the shared standard defaults, so the setting lasts beyond one test; init sets it again
// before each.
void setAnimations(bool on)
{
    UserDefaults::standardUserDefaults()->setBoolForKey(
        on, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
}

// The row without attributes expects no bar and no items, so a key that was not set has to convert
// to false or 0.
QVariant attribute(const FunctionPaneDescription &description, const char *key)
{
    return description.localFunctionPaneAttribute(QString::fromLatin1(key));
}

// A part that takes the pane's bottom bar.
class BarTestPart : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    using BaseFunctionPaneContainerSubViewController::BaseFunctionPaneContainerSubViewController;
    bool manuallyCreateContentView() override
    {
        setContentView(new QLabel(QStringLiteral("Part")));
        return true;
    }
};

} // namespace

// Panes name their parts by string, so the registered class name must match the "BarTestPart"
// literals used below.
KW_REGISTER_SUBVIEW_CONTROLLER(BarTestPart)

namespace {

// The description's parameters say what the pane overrides: "buttons" (how many of its own),
// "toDo", "changeLog", "attach" (the bar goes into its one part), "scroll", "mode".
class LayoutTestPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    using BaseFunctionPaneController::BaseFunctionPaneController;
    // Stays null in these tests, which is the case the change-log button has to cope with.
    ManagedObject *changeLogObject = nullptr;

    bool attaches() const { return attribute(functionPaneDescription(), "attach").toBool(); }
    bool manuallyCreateContentView() override
    {
        // Parts live in a FunctionPaneContainerView, and the container needs the pane to ask it
        // for their names and rectangles. Without a part a plain label is enough, and its size can
        // be compared with the background's.
        if (attaches()) {
            auto *container = new FunctionPaneContainerView;
            container->setFunctionPaneController(this);
            setContentView(container);
        } else {
            setContentView(new QLabel(QStringLiteral("Pane content")));
        }
        return true;
    }
    QStringList subViewControllerClassNames() const override
    {
        return attaches() ? QStringList {QStringLiteral("BarTestPart")} : QStringList();
    }
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *, const QRectF &bounds,
        FunctionPaneContainerView *) override
    {
        // The single part fills the whole container, so its view has the same 1000 x 700 as the
        // window and the expected numbers need no offset.
        return bounds;
    }
    QString subViewControllerNameToAttachBottomButtonBarTo() const override
    {
        // The name has to be one that subViewControllerClassNames lists under the same condition,
        // since the bar is placed inside that part.
        return attaches() ? QStringLiteral("BarTestPart") : QString();
    }
    void populateBottomButtonBar(ButtonBar *bar) override
    {
        // Adds to the left group, which is one of the two groups that barAndBackground counts.
        for (int i = 0; i < attribute(functionPaneDescription(), "buttons").toInt(); ++i)
            bar->addView(new ButtonBarButton(QImage(), QStringLiteral("Button %1").arg(i)), true,
                ButtonBar::PositionLeft);
    }
    bool shouldShowAddToDoButtonInBottomBar() const override
    {
        return attribute(functionPaneDescription(), "toDo").toBool();
    }
    bool shouldShowChangeLogButtonInBottomBar() const override
    {
        return attribute(functionPaneDescription(), "changeLog").toBool();
    }
    ManagedObject *objectForChangeLog() const override { return changeLogObject; }
    bool outerScrollViewForPane() const override
    {
        return attribute(functionPaneDescription(), "scroll").toBool();
    }
    int pathPaneBackgroundMode() const override
    {
        // A row without "mode" gets 0, the same mode that a pane overriding nothing is expected to
        // have.
        return attribute(functionPaneDescription(), "mode").toInt();
    }
};

// Overrides nothing at all.
class PlainTestPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    using BaseFunctionPaneController::BaseFunctionPaneController;
};

// Paints of the loading screen's spinner so far, and how many there were when the pane loaded.
int s_spinnerPaints = 0;
// The -1 stands for "not loaded yet". The test asks for more than 0, so it fails both when the
// pane never loaded and when it loaded before the spinner was painted.
int s_spinnerPaintsWhenLoaded = -1;

// Behaves like LayoutTestPane but asks for a loading screen first, and copies the paint count at
// the moment it loads. The copy is what proves the order of the two, since the spinner is gone by
// the time the test can look.
class LoadingTestPane : public LayoutTestPane
{
    Q_OBJECT
public:
    using LayoutTestPane::LayoutTestPane;
    // Static, so it can be answered before any pane object exists, which is the point of showing
    // something first.
    static bool displayLoadingScreenPriorToOpen() { return true; }
    void nibDidLoad() override { s_spinnerPaintsWhenLoaded = s_spinnerPaints; }
};

// Counts paint events of the widget it is installed on. It declares no signals or slots and so
// does without Q_OBJECT.
struct SpinnerPaintCounter : QObject
{
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a paint and 0 for other events. Returning false lets the event
        // go on, so the spinner is still drawn.
        s_spinnerPaints += event->type() == QEvent::Paint;
        return false;
    }
};

// The to-do widget as it will be registered, recording what it was made with.
class TestAddToDoWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    // The parameter types must match the argument types listed where the class is registered,
    // because the widget is created by name through that registration.
    TestAddToDoWidget(ManagedObjectContext *context, const QList<ManagedObject *> &objects)
    {
        lastContext() = context;
        lastObjectCount() = int(objects.size());
        setContentView(new QLabel(QStringLiteral("New to-do")));
    }
    // Returns a reference to a static local, so the constructor can assign through it and the test
    // can read the value without holding the widget.
    static ManagedObjectContext *&lastContext()
    {
        static ManagedObjectContext *context = nullptr;
        return context;
    }
    // Starts at -1, which no list size can be, so an untouched count differs from an empty list.
    static int &lastObjectCount()
    {
        static int count = -1;
        return count;
    }
};

} // namespace

KW_REGISTER_FUNCTION_PANE(LayoutTestPane)
KW_REGISTER_FUNCTION_PANE(PlainTestPane)
KW_REGISTER_FUNCTION_PANE(LoadingTestPane)

namespace {

struct PathWindow : PathWindowFixture
{
    void show(
        const QString &className, const QVariantMap &attributes = {}, ManagedObjectContext *context = nullptr)
    {
        // The attributes are set before the description is handed over, because the pane reads
        // them while it is being built, for example to choose its content view. Without a context
        // the pane has none.
        FunctionPaneDescription description(className, context);
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            description.setLocalFunctionPaneAttribute(it.key(), it.value());
        controller->replaceAllFunctionPanesWithFunctionPaneDescription(description);
    }
};

} // namespace

class TestOuterPaneView : public QObject
{
    Q_OBJECT

private slots:
    void init() { setAnimations(false); }

    // The expected sizes follow from a 1000 x 700 window and a bar 48 high: a bar in the outer
    // view leaves 700 - 48 = 652 for the background.
    void barAndBackground_data()
    {
        QTest::addColumn<QVariantMap>("attributes");
        QTest::addColumn<bool>("barShown");
        QTest::addColumn<QRect>("background");
        QTest::addColumn<int>("barItems");
        // With nothing to show the bar is hidden and the background keeps the full height.
        QTest::newRow("empty bar") << QVariantMap {} << false << QRect(0, 0, 1000, 700) << 0;
        QTest::newRow("own buttons") << QVariantMap {{"buttons", 2}} << true << QRect(0, 0, 1000, 652) << 2;
        QTest::newRow("to-do and change log")
            << QVariantMap {{"toDo", true}, {"changeLog", true}} << true << QRect(0, 0, 1000, 652) << 2;
        // Here the bar takes its room from the part and not from the outer view, so it is shown
        // while the background stays 700 high.
        QTest::newRow("bar in a part")
            << QVariantMap {{"buttons", 1}, {"attach", true}} << true << QRect(0, 0, 1000, 700) << 1;
        QTest::newRow("scroll view") << QVariantMap {{"buttons", 1}, {"scroll", true}} << true
                                     << QRect(0, 0, 1000, 652) << 1;
    }

    void barAndBackground()
    {
        QFETCH(QVariantMap, attributes);
        QFETCH(bool, barShown);
        QFETCH(QRect, background);
        QFETCH(int, barItems);
        PathWindow w;
        w.show("LayoutTestPane", attributes);
        PathPaneContainerControllerOuterPaneView *outer = w.outer();
        QCOMPARE(outer->geometry(), QRect(0, 0, 1000, 700));
        QCOMPARE(outer->isBottomButtonBarShown(), barShown);
        QCOMPARE(outer->backgroundView()->geometry(), background);
        ButtonBar *bar = outer->bottomButtonBar();
        QCOMPARE(bar->isVisible(), barShown);
        // Counts the left and centre groups only, so the to-do and change-log buttons must be in
        // one of these to give the 2 that their row expects.
        QCOMPARE(int(bar->leftViews().size() + bar->centerViews().size()), barItems);
        auto *pane = qobject_cast<LayoutTestPane *>(w.controller->currentPaneController());
        if (attributes.value("attach").toBool()) {
            BaseFunctionPaneContainerSubViewController *part =
                qobject_cast<FunctionPaneContainerView *>(pane->contentView())
                    ->functionPaneSubViewControllerWithName("BarTestPart");
            // The bar becomes a child of the part's view. The geometry below is therefore relative
            // to the part, which gives the same numbers because the part fills the window.
            QCOMPARE(bar->parentWidget(), part->view());
            QCOMPARE(bar->geometry(), QRect(0, 652, 1000, 48));
            // The part's content ends where the bar begins: 23 + 629 = 652. The 23 at the top stay
            // outside the content.
            QCOMPARE(part->contentView()->geometry(), QRect(0, 23, 1000, 629));
        } else if (barShown) {
            QCOMPARE(bar->geometry(), QRect(0, 652, 1000, 48));
        }
        QCOMPARE(bool(outer->scrollView()), attributes.value("scroll").toBool());
        // With a scroll view the pane's content is its widget and may have a size of its own.
        // Otherwise the content must match the background, 700 high without a bar and 652 with
        // one. The attached case was checked through its part above.
        if (outer->scrollView())
            QCOMPARE(outer->scrollView()->widget(), pane->contentView());
        else if (!attributes.value("attach").toBool())
            QCOMPARE(pane->contentView()->size(), background.size());
    }

    void aPaneThatOverridesNothing()
    {
        PathWindow w;
        const FunctionPaneDescription description(QStringLiteral("PlainTestPane"), nullptr);
        QCOMPARE(
            FunctionPaneClass::displayTitle(description), QStringLiteral("No Display Name has been set"));
        QVERIFY(FunctionPaneClass::displayIcon(description).isNull());
        w.show("PlainTestPane");
        // A pane that asks for no loading screen must be in place as soon as show returns, so the
        // pane can be fetched without running the event loop.
        QVERIFY(!w.controller->isDelayedAddPending());
        BaseFunctionPaneController *pane = w.controller->currentPaneController();
        QCOMPARE(pane->orderInAnimation(), 0);
        QCOMPARE(pane->orderOutAnimation(), 0);
        QVERIFY(!w.outer()->isBottomButtonBarShown());
        QCOMPARE(w.outer()->backgroundView()->mode(), 0);
        QVERIFY(!pane->objectForPrinting());
        QVERIFY(!w.window.objectForPrinting());
        QCOMPARE(w.window.horizontalPagination(), 1u);
        QVERIFY(!pane->handlesPrintingWithoutDocument());

        // The field comes without an owner that would delete it, so the test takes it over.
        std::unique_ptr<QLineEdit> field(BaseFunctionPaneController::standardSearchFieldForBarWithWidth(180));
        QCOMPARE(field->size(), QSize(180, 22));
    }

    // Follows the loading screen from its first layout to its removal. The first group of checks
    // has to run before the event loop does, as the real pane replaces the screen from there.
    void theLoadingScreenSpinnerSitsInTheMiddle()
    {
        PathWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.show("LoadingTestPane", {{"buttons", 1}});
        PathPaneContainerControllerOuterPaneView *outer = w.outer();
        QVERIFY(outer->loadingProgressIndicator());
        QCOMPARE(outer->backgroundViewForLoadingScreen()->mode(), 601);
        QCOMPARE(outer->backgroundViewForLoadingScreen()->geometry(), QRect(0, 0, 1000, 700));
        // Centred in the window: (1000 - 32) / 2 = 484 and (700 - 32) / 2 = 334.
        QCOMPARE(outer->loadingProgressIndicator()->geometry(), QRect(484, 334, 32, 32));
        SpinnerPaintCounter counter;
        // Reset right before the filter is installed, so only paints from the running event loop
        // count.
        s_spinnerPaints = 0;
        outer->loadingProgressIndicator()->installEventFilter(&counter);
        // Built once the event loop has drawn the spinner.
        QVERIFY(!outer->backgroundView());
        // Lets the pending steps happen: the spinner is painted, then the pane is built and the
        // loading screen goes away.
        spinEventLoop(50);
        QVERIFY(s_spinnerPaintsWhenLoaded > 0);
        QVERIFY(!outer->loadingProgressIndicator());
        QVERIFY(outer->isBottomButtonBarShown());
    }

    // Frames are relative to an outer view of 1000 x 700, and a strip is 16 thick. Types 10, 12
    // and 13 put it outside the top, right and left edges, while 11 lies inside the bottom edge,
    // at 700 - 16 = 684. The points give the gradient's direction in fractions of the strip, so
    // (0, 1) to (0, 0) runs from bottom to top.
    void shadowStrips_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("end");
        QTest::newRow("10") << 10 << QRect(0, -16, 1000, 16) << QPointF(0, 1) << QPointF(0, 0);
        QTest::newRow("11") << 11 << QRect(0, 684, 1000, 16) << QPointF(0, 1) << QPointF(0, 0);
        QTest::newRow("12") << 12 << QRect(1000, 0, 16, 700) << QPointF(0, 0) << QPointF(1, 0);
        QTest::newRow("13") << 13 << QRect(-16, 0, 16, 700) << QPointF(1, 0) << QPointF(0, 0);
        // A type that is none of the four still gets a shadow, but with an empty frame and a
        // gradient that runs left to right.
        QTest::newRow("other") << 0 << QRect() << QPointF(0, 0.5) << QPointF(1, 0.5);
    }

    void shadowStrips()
    {
        QFETCH(int, type);
        QFETCH(QRect, frame);
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        QWidget parent;
        parent.resize(1200, 900);
        // Placed at (100, 100) in a larger parent, so that strips outside the view's edges still
        // fall within the parent.
        PathPaneContainerControllerOuterPaneView outer(QRect(100, 100, 1000, 700), nullptr, &parent);
        parent.show();
        outer.didBeginOrderInPaneAnimation(type);
        QVERIFY(outer.hasShadow());
        QCOMPARE(outer.shadowFrame(), frame);
        QCOMPARE(outer.shadowStartPoint(), start);
        QCOMPARE(outer.shadowEndPoint(), end);
        // The strip is drawn beside the view and moves with it.
        QWidget *strip = parent.findChild<QWidget *>("shadowGradientLayerForAnimation");
        QVERIFY(strip);
        // The strip belongs to the parent, so its position is the frame shifted by the view's own.
        // For type 10 that is (0, -16) moved to (100, 84), and (50, 84) after the move below.
        QCOMPARE(strip->geometry(), frame.translated(100, 100));
        outer.move(50, 100);
        QCOMPARE(strip->geometry(), frame.translated(50, 100));
        // Has to be read before the next line, whose polling runs the event loop and lets the
        // shadow fade.
        QCOMPARE(outer.shadowOpacity(), 1.0);
        QTRY_VERIFY(outer.shadowOpacity() < 0.01);
        // Ending the animation must remove both the recorded shadow and the strip widget, or the
        // strip would stay behind in the parent.
        outer.didEndOrderInPaneAnimation();
        QVERIFY(!outer.hasShadow());
        QVERIFY(!parent.findChild<QWidget *>("shadowGradientLayerForAnimation"));
    }

    // Each mode is described by which helper views it builds. Only 601 has two of them, the effect
    // view and the overlay; 0 and 1000 have none.
    void backgroundModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("effect");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<bool>("blobs");
        QTest::newRow("edit sheet") << 0 << false << false << false;
        QTest::newRow("material") << 600 << true << false << false;
        QTest::newRow("material with overlay") << 601 << true << true << false;
        QTest::newRow("blobs") << 500 << false << false << true;
        QTest::newRow("transparent") << 1000 << false << false << false;
    }

    // The pane's content stays in place whatever the mode and when the tint changes.
    void backgroundModes()
    {
        QFETCH(int, mode);
        QFETCH(bool, effect);
        QFETCH(bool, overlay);
        QFETCH(bool, blobs);
        QWidget window;
        window.resize(400, 300);
        // The tint is read from a property of the surrounding window, so the background has none
        // to use until it gets a parent.
        window.setProperty("tintColor", QColor(Qt::blue));
        PathPaneBackgroundView background(QRect(0, 0, 400, 300), mode);
        // Content is added before the background has built anything, which means viewForSubviews
        // must exist early and be the same view later.
        QLabel *content = new QLabel("content", background.viewForSubviews());
        background.updateForChangedTintColor();
        // A tint update without a window must not build the views, as they would be made without a
        // tint.
        QVERIFY(!background.hasBuiltViews());
        background.setParent(&window);
        window.show();
        QVERIFY(background.hasBuiltViews());
        QCOMPARE(bool(background.visualEffectView()), effect);
        QCOMPARE(bool(background.gradientOverlayView()), overlay);
        QCOMPARE(bool(background.blobsBackgroundView()), blobs);
        // A QPointer turns null when its widget is deleted, which is how the check below sees that
        // a new tint replaces the effect view and does not reuse it.
        QPointer<QWidget> effectBefore = background.visualEffectView();

        window.setProperty("tintColor", QColor(Qt::red));
        background.updateForChangedTintColor();
        QCOMPARE(background.lastKnownTintColor(), QColor(Qt::red));
        // The content must survive that replacement, so it may not be a child of the effect view
        // that gets deleted.
        QCOMPARE(content->parentWidget(), background.viewForSubviews());
        QVERIFY(content->isVisible());
        if (effect)
            QVERIFY(!effectBefore);
        QCOMPARE(background.viewForSubviews()->geometry(), QRect(0, 0, 400, 300));
    }

    void theEditSheetBackgroundIsAlmostWhite()
    {
        // Pure blue gives about 0.96, 0.96, 1.0, which is what 4 percent of the tint over white
        // amounts to: 1 - 0.04 = 0.96 for the two channels that blue lacks.
        const QColor blue = PathPaneBackgroundView::editSheetViewBackgroundColor(Qt::blue);
        QVERIFY(qAbs(blue.redF() - 0.96) < 0.01 && qAbs(blue.greenF() - 0.96) < 0.01 && blue.blueF() > 0.99);
    }

    // Mode 0 maps to material 3 and mode 1 to material 1. An unknown mode such as 7 falls back to
    // material 1 but is still reported by mode().
    void blurredBackgroundMaterials()
    {
        BlurredBackgroundView view;
        QCOMPARE(view.material(), 1);
        QCOMPARE(view.effectState(), 0);
        // Moves away from the initial material first, so that the following check for 1 shows a
        // real change.
        view.setMode(0);
        QCOMPARE(view.material(), 3);
        view.setMode(1);
        QCOMPARE(view.material(), 1);
        view.setMode(7);
        QCOMPARE(view.material(), 1);
        QCOMPARE(view.mode(), 7);
        view.setState(1);
        QCOMPARE(view.effectState(), 1);
    }

    // The to-do button hangs the to-do widget from itself, made by name with the pane's objects.
    void theToDoButtonOpensTheRegisteredWidget()
    {
        // Declared before the window, so it outlives the pane that refers to it.
        ManagedObjectContext context;
        PathWindow w;
        w.show("LayoutTestPane", {{"toDo", true}, {"changeLog", true}}, &context);
        auto *pane = qobject_cast<LayoutTestPane *>(w.controller->currentPaneController());
        // The program's own widget gives way to the stand-in while the test runs (the real one is
        // tested through the editors' to-do buttons).
        const QString name = QString::fromLatin1(MainWindowKeys::AddToDoWidgetClassName);
        // The registration has to be saved before it is removed, since restoring it later depends
        // on this copy.
        const ClassRegistry::SavedRegistration real = ClassRegistry::savedRegistration(name);
        ClassRegistry::unregisterClass(name);
        // Not registered: nothing opens.
        QTest::ignoreMessage(QtWarningMsg, "AddToDoWidget is not available");
        // The warning is announced beforehand because QTest also fails the test if an expected
        // message never comes, so both the refusal and its report are checked.
        QTest::mouseClick(pane->addToDoButtonBarButton(), Qt::LeftButton);
        QVERIFY(!BaseFloatingWidget::isAnyWidgetVisible());

        // The template arguments repeat the widget's constructor parameters. The button creates
        // the widget through the base class and the name alone.
        ClassRegistry::registerClass<TestAddToDoWidget, BaseFloatingWidget, ManagedObjectContext *,
            QList<ManagedObject *>>(QString::fromLatin1(MainWindowKeys::AddToDoWidgetClassName));
        QTest::mouseClick(pane->addToDoButtonBarButton(), Qt::LeftButton);
        QVERIFY(BaseFloatingWidget::isAnyWidgetVisible());
        QCOMPARE(TestAddToDoWidget::lastContext(), &context);
        // The widget must hang from the button that was clicked, not from the bar or the window.
        QCOMPARE(
            BaseFloatingWidget::currentTopmostWidget()->attachedToView(), pane->addToDoButtonBarButton());
        BaseFloatingWidget::closeCurrentTopmostWidget();
        ClassRegistry::restoreRegistration(real);

        // The change-log button does nothing without an object.
        QTest::mouseClick(pane->changeLogButtonBarButton(), Qt::LeftButton);
        QVERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
    }

    // Changing the additional-name configuration rebuilds the pane on screen.
    void theAdditionalNameSettingReloadsThePane()
    {
        PathWindow w;
        w.show("PlainTestPane");
        // The pointer turns null if the old pane is deleted. The comparison below then still
        // holds, because the new pane is not null.
        QPointer<BaseFunctionPaneController> before = w.controller->currentPaneController();
        UserDefaults::standardUserDefaults()->setIntegerForKey(
            2, "personAdditionalNamePreferenceConfigurationUserDefaultsKey");
        // No event loop runs in between, so the rebuild must happen within the call that changes
        // the setting. The animation type 0 after it means the new pane appears without a
        // transition.
        QVERIFY(w.controller->currentPaneController() != before.data());
        QCOMPARE(w.controller->lastAnimationType(), 0);
    }

    // A press on a splitter in the window captures the drag until the button is released.
    void aSplitterDragInTheWindowReachesTheSplitter();

    void screenshot()
    {
        PathWindow w;
        w.window.setProperty("tintColor", QColor::fromRgbF(0, 0.2f, 1));
        w.show("LoadingTestPane", {{"buttons", 3}, {"toDo", true}, {"changeLog", true}, {"mode", 601}});
        // Saving an image does not create directories, so the folder has to exist first.
        QDir(KW_BINARY_DIR).mkpath("screenshots");
        // Grabbed before the event loop has run, while the loading screen is still up. The second
        // picture comes after it and shows the finished pane with its bar.
        QVERIFY(w.window.grab().save(QStringLiteral(KW_BINARY_DIR "/screenshots/pane-loading.png")));
        spinEventLoop(50);
        QVERIFY(w.window.grab().save(QStringLiteral(KW_BINARY_DIR "/screenshots/pane-with-bar.png")));
    }
};

namespace {

// Two parts with a splitter between them at the pane's "offset".
class DragTestPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    using BaseFunctionPaneController::BaseFunctionPaneController;
    // The one value behind the whole layout: it is the part's width and the splitter's position,
    // and dragging changes it. A drag can therefore be checked by reading it.
    qint64 offset = 300;
    bool manuallyCreateContentView() override
    {
        auto *container = new FunctionPaneContainerView;
        container->setFunctionPaneController(this);
        setContentView(container);
        return true;
    }
    QStringList subViewControllerClassNames() const override { return {QStringLiteral("BarTestPart")}; }
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *, const QRectF &bounds,
        FunctionPaneContainerView *) override
    {
        // The part reaches from the left edge to the offset, so moving the splitter resizes it.
        return QRectF(0, 0, qreal(offset), bounds.height());
    }
    QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &) override
    {
        return {new FunctionPaneContainerViewSplitterView(QStringLiteral("drag"), 1, this)};
    }
    qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *, qint64 *, qint64 *, const QRectF &,
        FunctionPaneContainerView *) override
    {
        return offset;
    }
    void splitterHasBeenDraggedByDelta(
        FunctionPaneContainerViewSplitterView *, qint64 delta, const QRectF &) override
    {
        // Deltas add up, so the offset stays right when a drag arrives in several moves. Going
        // from 300 to 150 takes a total of -150.
        offset += delta;
    }
};

// Delivers the event directly and returns after it has been handled, so results can be checked on
// the next line. "button" is the one that changed, which is none for a move, and "buttons" are
// those held down afterwards, which is none for a release.
void sendMouse(
    QWidget *receiver, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(
        type, QPointF(pos), QPointF(receiver->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(receiver, &event);
}

} // namespace

KW_REGISTER_FUNCTION_PANE(DragTestPane)

void TestOuterPaneView::aSplitterDragInTheWindowReachesTheSplitter()
{
    // The body stands below the class because it needs DragTestPane, while the declaration inside
    // the class is what makes it a test slot.
    PathWindow w;
    w.show("DragTestPane");
    auto *pane = qobject_cast<DragTestPane *>(w.controller->currentPaneController());
    auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
    // Events go to the part's content, the widget under the pointer, and not to the container, so
    // the window has to do the redirecting.
    QWidget *part = container->functionPaneSubViewControllerWithName("BarTestPart")->contentView();
    // Pressed two points inside the part, on the splitter's strip: the part never hears of it.
    const QPoint onStrip = part->mapFrom(container, QPoint(298, 200));
    sendMouse(part, QEvent::MouseButtonPress, onStrip, Qt::LeftButton, Qt::LeftButton);
    // From here on the container receives the moves, even those that are far away from the strip.
    QCOMPARE(w.window.viewToRedirectMouseEvents(), container);
    // Dragged far beyond the strip, over the part.
    sendMouse(
        part, QEvent::MouseMove, part->mapFrom(container, QPoint(150, 200)), Qt::NoButton, Qt::LeftButton);
    // The press was at 298 and the move ends at 150, a distance of only 148, yet the offset goes
    // from 300 to 150. The splitter lands at the pointer itself and does not keep the two points
    // between them.
    QCOMPARE(pane->offset, 150);
    // The container has laid out its part again during the drag, without waiting for the release.
    QCOMPARE(container->functionPaneSubViewControllerWithName("BarTestPart")->view()->width(), 150);
    sendMouse(part, QEvent::MouseButtonRelease, part->mapFrom(container, QPoint(150, 200)), Qt::LeftButton,
        Qt::NoButton);
    // If the redirection stayed, later moves anywhere in the window would still reach the
    // container.
    QVERIFY(!w.window.viewToRedirectMouseEvents());
    // Moves after the release drag nothing.
    sendMouse(part, QEvent::MouseMove, QPoint(50, 50), Qt::NoButton, Qt::NoButton);
    // The move to (50, 50) came with no button held, so the offset keeps the value from the drag.
    QCOMPARE(pane->offset, 150);
}

KW_TEST_MAIN(TestOuterPaneView)
#include "tst_outerpaneview.moc"
