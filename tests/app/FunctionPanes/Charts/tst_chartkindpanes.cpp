/*
 * Opens the chart panes of the main window on a generated family and checks what they show, store
 * and hand off. Each test builds its own database, chooses a function by name and polls until the
 * pane of the expected class has a chart with objects in it. Only then does it drive the pane
 * through mouse events, option controls or list selections and read the result from the diagram
 * generator, the layers or the user defaults. The defaults outlive a single test, so keys under
 * test are set or removed before the chart is opened and cleaned up afterwards.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/GeneratedFamilyTestData.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Charts/BaseFractalAncestorDiagramPane.h"
#include "app/FunctionPanes/Charts/ChartsUserDefaultsKeys.h"
#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"
#include "app/FunctionPanes/Charts/DiagramPrinter.h"
#include "app/FunctionPanes/Charts/FractalHTreeDiagramPane.h"
#include "app/FunctionPanes/Charts/FractalHVTreeDiagramPane.h"
#include "app/FunctionPanes/Charts/FractalTreeDiagramPane.h"
#include "app/FunctionPanes/Charts/HourglassDiagramPane.h"
#include "app/FunctionPanes/Charts/RelationshipDiagramPane.h"
#include "app/FunctionPanes/Charts/StatisticsDiagramPane.h"
#include "app/FunctionPanes/Charts/TimelineDiagramPane.h"
#include "app/FunctionPanes/Charts/TreeDiagramPane.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"

#include "KinweaveCore/Charts/BaseDiagramObjectLayer.h"
#include "KinweaveCore/Charts/DiagramGridObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/HourglassDiagramGenerator.h"
#include "KinweaveCore/Charts/RelationshipDiagramGenerator.h"
#include "KinweaveCore/Charts/StatisticsDiagramGenerator.h"
#include "KinweaveCore/Charts/TreeDiagramBox.h"
#include "KinweaveCore/Charts/TreeDiagramGenerator.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <random>

namespace {
// A test database whose family comes from fillGeneratedFamily, so the tests take their persons
// from the context instead of naming them.
struct GeneratedDatabase : EditorPaneTestDatabase
{
    GeneratedDatabase()
        : EditorPaneTestDatabase(
            QStringLiteral("Generated"), [](ManagedObjectContext *c) { fillGeneratedFamily(c, 3); })
    {
    }
    // Looks the pane up anew on each call. Choosing another function can put a different pane in
    // its place, so callers that wait must call this inside their condition and not keep an
    // earlier pointer.
    BaseDiagramFunctionPaneController *chart() const { return pane<BaseDiagramFunctionPaneController>(); }
};

// Polls while letting the event loop run, so timers and queued work can go on. It gives up after
// 300 rounds of 10 ms, about three seconds. The condition is evaluated once more for the return
// value, even after it has held, so it must be repeatable and free of side effects.
bool waitUntil(const std::function<bool()> &condition)
{
    for (int i = 0; i < 300 && !condition(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return condition();
}

// Compares the exact class name, so neither the pane of the previously chosen function nor a
// subclass counts as the expected one. The null checks come first because a waiting test may call
// this before a pane or its view exists. A pending error badge also counts as not ready, which
// lets a caller check afterwards whether a badge was really set.
bool chartIsShown(BaseDiagramFunctionPaneController *pane, const char *className)
{
    return pane && QLatin1String(pane->metaObject()->className()) == QLatin1String(className)
        && pane->diagramView() && !pane->objectsContainer()->objects().isEmpty()
        && !pane->diagramView()->isErrorBadgePending();
}

// For a look at the charts: KW_SCREENSHOT_DIR=/some/folder keeps a screenshot and a printed page.
void keepPictures(const GeneratedDatabase &db, BaseDiagramFunctionPaneController *pane, const QString &name)
{
    const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR");
    // Without the variable nothing is drawn or written, so an ordinary run leaves the chart's
    // print format untouched.
    if (folder.isEmpty())
        return;
    db.grab(name);
    const QString pdf = QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".pdf");
    {
        // The inner block matters: the painter is destroyed before the writer, and both are gone
        // at the closing brace, so the PDF is complete before pdftoppm reads it.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        // At 72 dots per inch one device unit equals one point.
        writer.setResolution(72);
        // The container needs the page layout before the page is printed, and the layout can only
        // be taken once size, orientation and resolution are set on the writer.
        pane->objectsContainer()->setLastUsedPrintInfo(writer.pageLayout());
        DiagramPrinter printer(pane->objectsContainer());
        QPainter painter(&writer);
        printer.printPage(1, &painter);
    }
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // The PNG of the page is an extra: where pdftoppm is not installed the PDF alone is kept and
    // no test fails.
    if (!pdftoppm.isEmpty())
        QProcess::execute(pdftoppm,
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                QStringLiteral("-singlefile"), pdf,
                QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral("-page")});
}
} // namespace

// The slots share nothing but the user defaults and the static random source of the relationship
// pane. A test that changes either must put it back, or the outcome of later tests depends on
// their order.
class TestChartKindPanes : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so a value changed by one
    // test does not reach the next. With animations off, the waits below do not have to sit
    // through them.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        UserDefaults::standardUserDefaults()->setBoolForKey(
            true, QString::fromLatin1(ApplicationKeys::AlwaysSizeToFitChartsKey));
    }

    void everyChartOfTheChartsCategoryOpensForTheStartPerson()
    {
        // What is expected of one chart function. The strings are stored identifiers, so a renamed
        // class must not silently change them.
        struct Row
        {
            const char *function;
            const char *pane;
            // The prefix of the pane's keys in the user defaults: "FractalHTreeDiagramPane_V2"
            // plus "_alignMode" gives the key used in the fractal tests below. Changing it would
            // leave users' stored settings unread.
            const char *preferences;
            // Differs from the pane's own name only for the fractal kinds, which all share
            // "FractalAncestorDiagramPane".
            const char *handoff;
            float minimumZoom;
            float maximumZoom;
            // True for charts whose generator is a TreeDiagramGenerator with a person at its root;
            // false for timeline, statistics and name distribution, which have no start person to
            // compare.
            bool ofAPerson;
        };
        const Row rows[] = {
            {"TreeDiagram", "TreeDiagramPane", "TreeDiagramPane_V2", "TreeDiagramPane", 0.01f, 2.5f, true},
            {"HourglassDiagram", "HourglassDiagramPane", "HourglassDiagramPane_V2", "HourglassDiagramPane",
                0.01f, 2.5f, true},
            {"AncestorDiagram", "AncestorDiagramPane", "AncestorDiagramPane_V2", "AncestorDiagramPane", 0.01f,
                2.5f, true},
            {"DoubleAncestorDiagram", "DoubleAncestorDiagramPane", "DoubleAncestorDiagramPane_V2",
                "DoubleAncestorDiagramPane", 0.01f, 2.5f, true},
            {"DescendantDiagram", "DescendantDiagramPane", "DescendantDiagramPane_V2",
                "DescendantDiagramPane", 0.01f, 2.5f, true},
            {"FanDiagram", "FanDiagramPane", "FanDiagramPane_V2", "FanDiagramPane", 0.01f, 3.5f, true},
            {"TimelineDiagram", "TimelineDiagramPane", "TimelineDiagramPane", "TimelineDiagramPane", 0.1f,
                2.0f, false},
            {"StatisticsDiagram", "StatisticsDiagramPane", "StatisticsDiagramPane", "StatisticsDiagramPane",
                0.1f, 2.0f, false},
            {"GenogramDiagram", "GenogramDiagramPane", "GenogramDiagramPane_V2", "GenogramDiagramPane", 0.01f,
                2.5f, true},
            {"FractalHTreeDiagram", "FractalHTreeDiagramPane", "FractalHTreeDiagramPane_V2",
                "FractalAncestorDiagramPane", 0.01f, 2.5f, true},
            {"FractalHVTreeDiagram", "FractalHVTreeDiagramPane", "FractalHVTreeDiagramPane_V2",
                "FractalAncestorDiagramPane", 0.01f, 2.5f, true},
            {"FractalTreeDiagram", "FractalTreeDiagramPane", "FractalTreeDiagramPane_V2",
                "FractalAncestorDiagramPane", 0.01f, 2.5f, true},
            {"FractalCircularTreeDiagram", "FractalCircularTreeDiagramPane",
                "FractalCircularTreeDiagramPane_V2", "FractalAncestorDiagramPane", 0.01f, 2.5f, true},
            {"FractalSymmetricalTreeDiagram", "FractalSymmetricalTreeDiagramPane",
                "FractalSymmetricalTreeDiagramPane_V2", "FractalAncestorDiagramPane", 0.01f, 2.5f, true},
            {"RelationshipDiagram", "RelationshipDiagramPane", "RelationshipDiagramPane_V2",
                "RelationshipDiagramPane", 0.01f, 2.5f, true},
            {"NameDistributionDiagram", "NameDistributionDiagramPane", "NameDistributionDiagramPane",
                "NameDistributionDiagramPane", 0.01f, 2.5f, false},
        };
        GeneratedDatabase db;
        QVERIFY(db.window);
        Person *start = db.context()->startPerson();
        QVERIFY(start);
        // All rows run in one window, so each one also tests the change from the chart before it.
        // The row's name is passed to QVERIFY2 because a failure would otherwise not tell which
        // chart broke.
        for (const Row &row : rows) {
            QVERIFY2(db.chooseFunction(QString::fromLatin1(row.function)), row.function);
            QVERIFY2(waitUntil([&] { return chartIsShown(db.chart(), row.pane); }), row.pane);
            // A chart can already have its objects while the panes are still moving, so this is a
            // separate wait before the pane is examined and the next function is chosen.
            QVERIFY(waitUntil([&] { return !db.controller()->areAnyPaneAnimationsInProgress(); }));
            BaseDiagramFunctionPaneController *pane = db.chart();
            QVERIFY2(!pane->diagramView()->errorBadgeLayer(), row.pane);
            QCOMPARE(pane->nameForSavingPreferences(), QString::fromLatin1(row.preferences));
            QCOMPARE(FunctionPaneClass::functionPaneClassNamed(QString::fromLatin1(row.pane))
                         ->handoffFunctionPaneIdentifier(),
                QString::fromLatin1(row.handoff));
            // The limits are float literals to match the type being compared; QCOMPARE compares
            // floats with a small tolerance, not bit by bit.
            QCOMPARE(pane->minimumZoomFactor(), row.minimumZoom);
            QCOMPARE(pane->maximumZoomFactor(), row.maximumZoom);
            QVERIFY(!FunctionPaneClass::displayTitle(pane->functionPaneDescription()).isEmpty());
            if (row.ofAPerson) {
                auto *generator = qobject_cast<TreeDiagramGenerator *>(pane->diagramGenerator());
                QVERIFY(generator);
                QCOMPARE(generator->person(), start);
                QVERIFY(generator->rootObject());
                // Checked as well as the generator's person, since a generator could know its
                // person and still have built the chart around another one.
                QCOMPARE(generator->rootObject()->person(), start);
            }
            keepPictures(db, pane, QString::fromLatin1(row.function));
        }
    }

    // A link badge with a person stands for a box drawn elsewhere in the tree. Clicking it must
    // scroll the view to that box, and the badge on the box itself must change its stacking order
    // together with the box.
    void theTreeBadgesLeadToTheBoxAndRiseWithIt()
    {
        GeneratedDatabase db;
        QVERIFY(db.chooseFunction(QStringLiteral("TreeDiagram")));
        QVERIFY(waitUntil([&] { return chartIsShown(db.chart(), "TreeDiagramPane"); }));
        auto *pane = db.pane<TreeDiagramPane>();
        TreeDiagramBranchLinkNumberBadge *standIn = nullptr;
        // There is no break, so the last matching badge wins; any badge with a person would do.
        // The generated family has to contain at least one, or the check after the loop fails.
        for (BaseDiagramObject *object : pane->objectsContainer()->objects()) {
            auto *badge = qobject_cast<TreeDiagramBranchLinkNumberBadge *>(object);
            if (badge && badge->person())
                standIn = badge;
        }
        QVERIFY(standIn);
        auto *box = qobject_cast<TreeDiagramBox *>(standIn->nextBoxToFocus());
        QVERIFY(box);
        pane->diagramObjectHasBeenClicked(standIn);
        // Retried, because the view may still be scrolling when the click returns.
        QTRY_VERIFY(pane->diagramView()->currentViewRectInObjectSpace().contains(box->frame().center()));
        // value(0) gives null for an empty list where at(0) would assert, so a box without badges
        // ends in a readable failure on the next line.
        TreeDiagramBranchLinkNumberBadge *corner = box->separateBranchesLinkNumberBadges().value(0);
        QVERIFY(corner);
        pane->mouseHasEnteredDiagramObject(box);
        // Above the value of 20 it returns to when the mouse leaves. If the badge stayed at 20, a
        // raised box could cover it.
        QCOMPARE(corner->layerForZoomFactor(0)->zPosition(), 1001.0);
        pane->mouseHasExitedDiagramObject(box);
        QCOMPARE(corner->layerForZoomFactor(0)->zPosition(), 20.0);
    }

    void theMouseBringsAPersonsBoxToTheFront_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("paneClass");
        QTest::addColumn<bool>("raised");
        QTest::newRow("ancestors") << QStringLiteral("AncestorDiagram")
                                   << QStringLiteral("AncestorDiagramPane") << true;
        QTest::newRow("tree") << QStringLiteral("TreeDiagram") << QStringLiteral("TreeDiagramPane") << true;
        // Segments stay in their ring.
        QTest::newRow("fan") << QStringLiteral("FanDiagram") << QStringLiteral("FanDiagramPane") << false;
    }

    void theMouseBringsAPersonsBoxToTheFront()
    {
        QFETCH(QString, function);
        QFETCH(QString, paneClass);
        QFETCH(bool, raised);
        GeneratedDatabase db;
        QVERIFY(db.chooseFunction(function));
        // Held in a local variable because the waiting lambda takes a raw pointer from it; the
        // pointer of a temporary would dangle.
        const QByteArray className = paneClass.toLatin1();
        QVERIFY(waitUntil([&] { return chartIsShown(db.chart(), className.constData()); }));
        BaseDiagramFunctionPaneController *pane = db.chart();
        DiagramView *view = pane->diagramView();
        // The point computed below depends on the view's final place and zoom, so nothing may
        // still be moving when it is read.
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        BaseDiagramObject *root = pane->diagramGenerator()->rootObject();
        QVERIFY(root && root->person());
        // The mouse moved over the root's box, as the user moves it, then away onto the page.
        auto moveTo = [view](const QPointF &point) {
            QMouseEvent event(QEvent::MouseMove, point, view->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        const double zoom = view->zoomFactor();
        // Chart coordinates grow upwards and view coordinates downwards, hence the minus sign. A
        // box centred at (100, 50) at zoom 0.5 gives (50, -25), which the container layer's
        // transform and offset then move into the view.
        const QPointF middle(root->frame().center().x() * zoom, -root->frame().center().y() * zoom);
        const QPointF over = view->objectsContainerLayer()->sublayerTransform().map(middle)
            + view->objectsContainerLayer()->frame().topLeft();
        // A point outside the view would hit no box, and the fan row, which expects no change,
        // would then pass without testing anything.
        QVERIFY(view->rect().contains(over.toPoint()));
        moveTo(over);
        BaseDiagramObjectLayer *layer = root->layerForZoomFactor(0);
        // For the fan the expected value is the root's own position, so that row proves that
        // hovering does not lift it.
        QCOMPARE(layer->zPosition(),
            raised ? BaseDiagramFunctionPaneController::hoveredZPosition : root->zPosition());
        // Close to the view's corner, away from the root's box, so that the move counts as leaving
        // it.
        moveTo(QPointF(2, 2));
        QCOMPARE(layer->zPosition(), root->zPosition());
    }

    void fractalKindsStartWithTheirFirstModeAndKeepAStoredOne()
    {
        auto *defaults = UserDefaults::standardUserDefaults();
        // Both keys are prepared before the database is opened, so the panes find them when they
        // start: one kind with nothing stored, the other with a 2.
        defaults->removeObjectForKey(QStringLiteral("FractalHTreeDiagramPane_V2_alignMode"));
        defaults->setObjectForKey(2, QStringLiteral("FractalHVTreeDiagramPane_V2_alignMode"));
        GeneratedDatabase db;
        QVERIFY(db.chooseFunction(QStringLiteral("FractalHTreeDiagram")));
        QVERIFY(waitUntil([&] { return chartIsShown(db.chart(), "FractalHTreeDiagramPane"); }));
        auto *hTree = db.pane<FractalHTreeDiagramPane>();
        // With nothing stored the first entry of this list is used, so the next check expects 5.
        QCOMPARE(hTree->allowedFractalDiagramAlignModeEnumNumbers(), (QList<int> {5, 6}));
        QCOMPARE(qobject_cast<FractalAncestorDiagramGenerator *>(hTree->diagramGenerator())->alignMode(), 5);
        // A stored mode stays, even one the kind does not offer; the other kind keeps its own.
        QVERIFY(db.chooseFunction(QStringLiteral("FractalHVTreeDiagram")));
        QVERIFY(waitUntil([&] { return chartIsShown(db.chart(), "FractalHVTreeDiagramPane"); }));
        auto *hvTree = db.pane<FractalHVTreeDiagramPane>();
        QCOMPARE(qobject_cast<FractalAncestorDiagramGenerator *>(hvTree->diagramGenerator())->alignMode(), 2);
        defaults->removeObjectForKey(QStringLiteral("FractalHVTreeDiagramPane_V2_alignMode"));
    }

    void theOptionsPopoverOffersWhatTheKindAllows()
    {
        auto *defaults = UserDefaults::standardUserDefaults();
        defaults->removeObjectForKey(QStringLiteral("FractalHTreeDiagramPane_V2_alignMode"));
        GeneratedDatabase db;
        // Options of a kind, as the user opens them with the options button.
        auto openOptions = [&db](const char *function, const char *pane) -> OptionsPresenter * {
            // Any failed step gives null, since QVERIFY cannot be used in a lambda that returns a
            // value. The caller's check on the pointer reports it.
            if (!db.chooseFunction(QString::fromLatin1(function))
                || !waitUntil([&] { return chartIsShown(db.chart(), pane); }) || !db.chart()->optionsButton())
                return nullptr;
            QTest::mouseClick(db.chart()->optionsButton(), Qt::LeftButton);
            return qobject_cast<OptionsPresenter *>(db.chart()->optionsController()->optionsPresenter());
        };
        auto *hTree = qobject_cast<FractalAncestorDiagramOptionsPresenter *>(
            openOptions("FractalHTreeDiagram", "FractalHTreeDiagramPane"));
        QVERIFY(hTree && hTree->optionsView());
        QCOMPARE(hTree->allowedAlignModes(), std::make_optional(QList<int> {5, 6}));
        QComboBox *modes = hTree->typePopupButton();
        QCOMPARE(modes->count(), 2);
        QCOMPARE(modes->itemData(0).toInt(), 5);
        QCOMPARE(modes->itemText(1), FractalAncestorDiagramGenerator::localizedTitleForAlignMode(6));
        QCOMPARE(modes->currentData().toInt(), 5);
        QVERIFY(!hTree->typePopupButton()->isHidden() && hTree->headerConfigurationView());
        // The header's switches show the chart's header options.
        auto *showTitle =
            hTree->headerConfigurationView()->findChild<QCheckBox *>(QStringLiteral("showHeaderTitleBox"));
        QVERIFY(showTitle && showTitle->isChecked());
        // The event selector lists facts too.
        QVERIFY(hTree->eventSelectorView());
        // Remembered as a number now, because the comparison with the one-figure kind comes after
        // the window has moved on to another chart.
        const int hTreeHeight = hTree->optionsView()->height();
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            hTree->optionsView()->grab().save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/fractal-options.png"));
        // Choosing the other figure rebuilds the chart in it and keeps it for the kind.
        modes->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so
        // the signal is sent by hand to reach the handler.
        emit modes->activated(1);
        QTRY_COMPARE(
            qobject_cast<FractalAncestorDiagramGenerator *>(db.chart()->diagramGenerator())->alignMode(), 6);
        QCOMPARE(defaults->objectForKey(QStringLiteral("FractalHTreeDiagramPane_V2_alignMode")).toInt(), 6);
        defaults->removeObjectForKey(QStringLiteral("FractalHTreeDiagramPane_V2_alignMode"));

        // A kind of one figure shows no pop-up and is shorter by its row.
        auto *tree = qobject_cast<FractalAncestorDiagramOptionsPresenter *>(
            openOptions("FractalTreeDiagram", "FractalTreeDiagramPane"));
        QVERIFY(tree && tree->optionsView());
        QVERIFY(tree->typePopupButton()->isHidden() && tree->typeLabel()->isHidden());
        // The hidden row must give up its space as well: the two views differ by exactly the
        // height of the type row.
        QCOMPARE(tree->optionsView()->height(), hTreeHeight - ChartOptionsKeys::FractalTypeRowHeight);

        // Generation sliders take whole numbers.
        auto *hourglass = qobject_cast<HourglassDiagramOptionsPresenter *>(
            openOptions("HourglassDiagram", "HourglassDiagramPane"));
        QVERIFY(hourglass && hourglass->optionsView());
        QVERIFY(!hourglass->parentGenerationsSlider()->allowsFloatValuesIfPossible());
        QVERIFY(!hourglass->childGenerationsSlider()->allowsFloatValuesIfPossible());
        // The test counts on a start value of 3. A different number left in the defaults would
        // break it, which is why the key is removed further down.
        QCOMPARE(hourglass->parentGenerationsSlider()->doubleValue(), 3.0);
        hourglass->parentGenerationsSlider()->setDoubleValue(1);
        // Sent by hand for the same reason as the pop-up's signal, so the test does not depend on
        // whether setDoubleValue announces a change made in code.
        emit hourglass->parentGenerationsSlider()->doubleValueChanged(1);
        QTRY_COMPARE(
            qobject_cast<HourglassDiagramGenerator *>(db.chart()->diagramGenerator())->parentGenerations(),
            1);
        defaults->removeObjectForKey(QStringLiteral("HourglassDiagramPane_V2_parentGenerations"));

        // A book's chart item makes the same presenters by their names, without the header section.
        std::unique_ptr<OptionsPresenter> byName(
            OptionsPresenter::presenterOfClassNamed(QStringLiteral("HourglassDiagramOptionsPresenter"),
                db.chart()->optionsController(), QStringLiteral("HourglassDiagramOptionsPresenter")));
        // Only a view of the presenter; byName owns it and deletes it at the end of the test.
        auto *named = qobject_cast<HourglassDiagramOptionsPresenter *>(byName.get());
        QVERIFY(named);
        // Switched off before the options view is first asked for. The missing
        // "showHeaderTitleBox", which the fractal options above do have, shows that the section
        // was left out.
        named->setShowHeaderConfigurationView(false);
        QVERIFY(named->optionsView() && named->parentGenerationsSlider());
        QVERIFY(!named->optionsView()->findChild<QCheckBox *>(QStringLiteral("showHeaderTitleBox")));
    }

    void theTimelineGridAnswersTheYearUnderAClick()
    {
        GeneratedDatabase db;
        QVERIFY(db.chooseFunction(QStringLiteral("TimelineDiagram")));
        QVERIFY(waitUntil([&] { return chartIsShown(db.chart(), "TimelineDiagramPane"); }));
        auto *pane = db.pane<TimelineDiagramPane>();
        auto *view = qobject_cast<TimelineDiagramView *>(pane->diagramView());
        QVERIFY(view);
        // The cast converts to the interface type, since QCOMPARE needs both sides to have the
        // same type.
        QCOMPARE(view->timelineDiagramPane(), static_cast<TimelineDiagramPaneProtocol *>(pane));
        // The pane fits the chart's width.
        QCOMPARE(pane->zoomFittingMode(), int(DiagramView::FitWidth));
        DiagramGridObject *grid = nullptr;
        for (BaseDiagramObject *object : pane->objectsContainer()->objects()) {
            auto *piece = qobject_cast<DiagramGridObject *>(object);
            // The grid is made of several objects, so the piece must both cover 1850 and carry
            // labels.
            if (piece && piece->firstYear() <= 1850 && piece->lastYear() >= 1850 && piece->showsLabels())
                grid = piece;
        }
        QVERIFY(grid);
        // A point of the view over the year 1850 in the grid.
        view->setZoomFactor(1, false);
        // The middle of the year keeps a rounding error from ending up in 1849 or 1851, and 4
        // units in from the edge keeps the point inside the grid's frame.
        const QPointF chartPoint(grid->xOfYear(1850.5), grid->frame().bottom() - 4);
        view->focusOnDiagramObject(grid);
        // Read only after the zoom is set and the grid is in focus, because both change the
        // visible part.
        const QRectF visible = view->currentViewRectInObjectSpace();
        // The vertical distance is measured from the visible top, y plus height, as the chart's
        // axis points up. With y 100, height 400 and a point at 480, the result is 20 below the
        // view's top at zoom 1.
        const QPointF inView((chartPoint.x() - visible.x()) * view->zoomFactor(),
            (visible.y() + visible.height() - chartPoint.y()) * view->zoomFactor());
        QCOMPARE(pane->yearOfTimelineGridUnderPoint(view, grid, inView), std::optional<int>(1850));
        // The range narrows for later years: five years either way around 1850, two around 1950,
        // and none for 2030, which lies beyond the second argument 2026.
        QCOMPARE(TimelineDiagramView::historyYearsAroundYear(1850, 2026),
            std::make_optional(std::make_pair(1845, 1855)));
        QCOMPARE(TimelineDiagramView::historyYearsAroundYear(1950, 2026),
            std::make_optional(std::make_pair(1948, 1952)));
        QCOMPARE(TimelineDiagramView::historyYearsAroundYear(2030, 2026), std::nullopt);
    }

    void theRelationshipPaneBuildsForPairsOnly()
    {
        // A fixed source picks the target the program would pick with it.
        std::mt19937 seeded(4);
        RelationshipDiagramPane::setRandomIndexSource(
            [&seeded](qsizetype count) { return qsizetype(seeded() % count); });
        // The source is static and its lambda refers to the local generator, so it must be taken
        // out before that generator dies. The guard also runs when a failed check returns early,
        // and it is destroyed first because it is declared later.
        auto reset = qScopeGuard([] { RelationshipDiagramPane::setRandomIndexSource({}); });
        GeneratedDatabase db;
        const QList<Person *> all = db.context()->allPersonsInContext();
        // The same seed yields the same first number, so this foretells the pane's choice. It
        // holds only while the pane draws once, before anything else, from the same list in the
        // same order.
        std::mt19937 expected(4);
        Person *target = all.at(qsizetype(expected() % all.size()));
        QVERIFY(db.chooseFunction(QStringLiteral("RelationshipDiagram")));
        QVERIFY(waitUntil([&] { return chartIsShown(db.chart(), "RelationshipDiagramPane"); }));
        auto *pane = db.pane<RelationshipDiagramPane>();
        auto *generator = qobject_cast<RelationshipDiagramGenerator *>(pane->diagramGenerator());
        QCOMPARE(generator->startPerson(), db.context()->startPerson());
        QCOMPARE(generator->targetPerson(), target);
        // Both lists make the chart: the bar offers to hide neither.
        QVERIFY(db.window->findChildren<QWidget *>(QStringLiteral("listToggleButton")).isEmpty());
        QCOMPARE(FunctionPaneClass::displayTitle(pane->functionPaneDescription()),
            RelationshipDiagramPane::displayNameOfChart() + QLatin1Char(' ')
                + db.context()->startPerson()->fullName() + QLatin1Char('/') + target->fullName());

        // The same pair again builds nothing; a new target builds once and is a step back.
        const int rebuilds = pane->rebuildCount();
        // Calls the list's callback directly with the target already shown, to prove that
        // selecting the same pair again is not treated as a change.
        pane->segmentedInspectorViewDidSelectObjects(
            pane->targetPersonList()->segmentedInspectorView(), {kvcVariant(target)});
        QCOMPARE(pane->rebuildCount(), rebuilds);
        Person *founder = nullptr;
        for (Person *person : all) {
            // Must differ from the present target, or the selection below would be no change and
            // the expected rebuild would not come. The last person without parents is taken.
            if (person->allParents().isEmpty() && person != target)
                founder = person;
        }
        const qsizetype history = db.navigation()->functionPaneDescriptionsHistory().size();
        pane->targetPersonList()->setSelectedObjects({kvcVariant(founder)});
        QTRY_COMPARE(generator->targetPerson(), founder);
        // Exactly one more: a selection that set off two rebuilds would show the right chart and
        // still fail here.
        QCOMPARE(pane->rebuildCount(), rebuilds + 1);
        QCOMPARE(db.navigation()->functionPaneDescriptionsHistory().size(), history + 1);

        // Handoff carries both persons and brings them back.
        const QVariantMap info = pane->handoffUserInformation();
        QCOMPARE(
            info.value(QStringLiteral("startPersonID")).toString(), db.context()->startPerson()->uniqueID());
        QCOMPARE(info.value(QStringLiteral("targetPersonID")).toString(), founder->uniqueID());
        QVERIFY(RelationshipDiagramPane::canUpdateWithHandoffUserInformation(info, db.document));
        // The persons are swapped, so both lists have to change; restoring only one of them would
        // be noticed.
        pane->updateWithHandoffUserInformation({{QStringLiteral("startPersonID"), founder->uniqueID()},
            {QStringLiteral("targetPersonID"), db.context()->startPerson()->uniqueID()}});
        QTRY_COMPARE(generator->startPerson(), founder);
        QCOMPARE(generator->targetPerson(), db.context()->startPerson());

        // With one list empty the former chart stays.
        const int before = pane->rebuildCount();
        const int objects = int(pane->objectsContainer()->objects().size());
        pane->targetPersonList()->setSelectedObjects({});
        // Asked for explicitly, so the unchanged counts show that the rebuild itself refuses an
        // incomplete pair, and not merely that no one requested it.
        pane->rebuildAndSizeToFit(true);
        QCOMPARE(pane->rebuildCount(), before);
        QCOMPARE(int(pane->objectsContainer()->objects().size()), objects);
    }

    void theStatisticsListChoosesTheStatistic()
    {
        auto *defaults = UserDefaults::standardUserDefaults();
        // Stored before the pane opens, and a number that none of the list's rows stands for.
        defaults->setObjectForKey(77, QStringLiteral("StatisticsDiagramPane_type"));
        GeneratedDatabase db;
        QVERIFY(db.chooseFunction(QStringLiteral("StatisticsDiagram")));
        QVERIFY(waitUntil([&] { return chartIsShown(db.chart(), "StatisticsDiagramPane"); }));
        auto *pane = db.pane<StatisticsDiagramPane>();
        // An unknown stored type selects no row, still builds and titles the chart alone.
        QListWidget *list = pane->typeSelection()->tableView();
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(list->count(), int(StatisticsDiagramGenerator::allAvailableTypes().size()));
        QCOMPARE(
            pane->diagramGenerator()->headerTitle(), StatisticsDiagramPane::displayNameWithDescription({}));
        // A click on a row chooses its statistic, stores it and names it in the header.
        const QRect row = list->visualItemRect(list->item(1));
        // The click goes to the viewport because visualItemRect answers in the viewport's
        // coordinates, not in those of the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        // Row 1 stores type 1, so here the row's index and the statistic's number agree; the
        // handoff check below relies on the same match for 2.
        QTRY_COMPARE(defaults->objectForKey(QStringLiteral("StatisticsDiagramPane_type")).toInt(), 1);
        QCOMPARE(pane->diagramGenerator()->headerTitle(),
            StatisticsDiagramPane::displayNameWithDescription({}) + QStringLiteral(" - ")
                + StatisticsDiagramGenerator::nameOfStatisticType(1));
        QCOMPARE(pane->handoffUserInformation().value(QStringLiteral("type")).toInt(), 1);
        // Handoff sets the type and the list follows.
        pane->updateWithHandoffUserInformation({{QStringLiteral("type"), 2}});
        QCOMPARE(list->currentRow(), 2);
        QCOMPARE(qobject_cast<StatisticsDiagramGenerator *>(pane->diagramGenerator())->type(), 2);
        defaults->removeObjectForKey(QStringLiteral("StatisticsDiagramPane_type"));
    }
};

// The moc file has to be included below because the class with Q_OBJECT is declared in this source
// file and not in a header.
KW_TEST_MAIN(TestChartKindPanes)
#include "tst_chartkindpanes.moc"
