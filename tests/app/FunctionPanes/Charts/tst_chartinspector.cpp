/*
 * Exercises the chart inspector, the pane that shows editing controls for whatever is selected in
 * a chart's edit view. Most tests build an InspectedChart, add objects, select them, then work the
 * controls of the inspector's current view and check the chart objects and the undo stack. The
 * last test does the same in the running program, from opening the chart to clicking boxes in its
 * editor. A selection change replaces the inspector's view, so view and control pointers have to
 * be fetched again after each one. The colour and font panels are shared between tests, unlike the
 * charts.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/DocumentTestFixtures.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/PedigreeTestData.h"

#include "app/Controls/ColorWell.h"
#include "app/Controls/FontSelectorView.h"
#include "app/FunctionPanes/Charts/AncestorDiagramPane.h"
#include "app/FunctionPanes/Charts/BaseDiagramEditViewInspectorView.h"
#include "app/FunctionPanes/Charts/DiagramEditView.h"
#include "app/FunctionPanes/Charts/DiagramEditViewInspector.h"
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorBackdropObjectView.h"
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorPersonBoxObjectView.h"
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorProxy.h"
#include "app/FunctionPanes/Charts/DiagramEditViewSidebar.h"
#include "app/FunctionPanes/Charts/DiagramEditWindowController.h"
#include "app/MainWindow/MainWindowToolbarCategorySegmentedControl.h"

#include "KinweaveCore/Charts/DiagramBackdropObject.h"
#include "KinweaveCore/Charts/DiagramBoxObject.h"
#include "KinweaveCore/Charts/DiagramGridObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Charts/DiagramTextObject.h"
#include "KinweaveCore/Charts/FanDiagramPersonObject.h"
#include "KinweaveCore/Model/UndoManager.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {
// Runs the event loop as the program does (its deferred work waits for the loop to be about to
// block, which QTest's waits never reach) until the condition holds.
bool waitUntil(const std::function<bool()> &condition)
{
    // At most 500 rounds of 10 ms, so about five seconds before giving up. The condition is tested
    // before the first round, so one that already holds costs no wait.
    for (int i = 0; i < 500 && !condition(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asks once more, so that a change made in the last round still counts. Running out of time
    // only returns false; callers wrap the call in QVERIFY to make it a failure.
    return condition();
}

// A chart in an edit view with its inspector beside it, as the editor holds them.
struct InspectedChart
{
    // The inspector is created last, when the view already has its chart, and is shown because
    // tests check visibility and click in it.
    InspectedChart()
    {
        chart.setUndoManager(new UndoManager);
        view.resize(600, 400);
        view.setObjectsContainer(&chart);
        inspector = new DiagramEditViewInspector(&view);
        inspector->resize(260, 600);
        inspector->show();
    }
    // Runs before the members are destroyed: the inspector goes while the view it was built on
    // still exists, and the view lets go of the chart before either of them ends.
    ~InspectedChart()
    {
        delete inspector;
        view.setObjectsContainer(nullptr);
    }
    template<class T>
    T *add(T *object, const QRectF &frame = QRectF(0, 0, 100, 60))
    {
        // The frame is set before the object joins the chart, so it enters with its geometry in
        // place. The same typed pointer comes back, which lets tests create and add in one line.
        object->setFrame(frame);
        chart.addDiagramObject(object);
        return object;
    }
    void select(const QList<BaseDiagramObject *> &objects) { view.setSelectedObjects(objects); }
    // Gives the exact runtime class of the current view, so a subclass would not match its base
    // class name. Without a view it is an empty string, which the data rows use to mean "nothing
    // shown".
    QString viewClass() const
    {
        return inspector->currentView()
            ? QString::fromLatin1(inspector->currentView()->metaObject()->className())
            : QString();
    }
    // Finds a control by object name and type in the view shown at this moment. It is null when
    // there is no view or no such child, and the result belongs to that view, so it must not be
    // kept across a selection change.
    template<class T>
    T *control(const char *name) const
    {
        return inspector->currentView() ? inspector->currentView()->findChild<T *>(QString::fromLatin1(name))
                                        : nullptr;
    }

    // Declared before the view on purpose: members are destroyed in reverse order, so the chart
    // outlives the view.
    DiagramObjectsContainer chart;
    DiagramEditView view;
    // Deleted by the destructor above. A test that gives it a parent must take it out again before
    // that parent is destroyed.
    DiagramEditViewInspector *inspector = nullptr;
};

// Makes a box with two ticked events and an unticked fact and note. The tests count on this mix:
// the events are displayed from the start, while the fact and the note only appear once ticked.
DiagramPersonBoxObject *boxWithRows(const QString &name)
{
    auto *box = new DiagramPersonBoxObject;
    box->setName(name);
    box->setEventInfoDictionaries({{QStringLiteral("Birth"), QStringLiteral("1901, Ulm"), true},
        {QStringLiteral("Death"), QStringLiteral("1980, Bonn"), true}});
    box->setFactInfoDictionaries({{QStringLiteral("Occupation"), QStringLiteral("Baker"), false}});
    box->setNoteInfoDictionaries({{QStringLiteral("Note"), QStringLiteral("Emigrated in 1923"), false}});
    return box;
}

// The mouse in an edit view, as a user moves it.
void clickInView(DiagramEditView *view, BaseDiagramObject *object, Qt::KeyboardModifiers modifiers = {})
{
    const double zoom = view->zoomFactor();
    // Chart coordinates grow upwards and the layer's grow downwards, hence the minus sign. A frame
    // of (0, 0, 100, 60) has its centre at (50, 30); at zoom 2 this gives (100, -60).
    const QPointF middle(object->frame().center().x() * zoom, -object->frame().center().y() * zoom);
    // The layer's sublayer transform is applied first, then the layer's own position, which leads
    // to a point in the view's coordinates.
    const QPointF point = view->objectsContainerLayer()->sublayerTransform().map(middle)
        + view->objectsContainerLayer()->frame().topLeft();
    // Both events are delivered synchronously, so the selection can be checked as soon as this
    // returns. The held buttons differ: left during the press, none at the release, since by then
    // the button is up.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, view->mapToGlobal(point), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
        QApplication::sendEvent(view, &event);
    }
}
} // namespace

// Each test makes its own chart or database, so they can run alone or in any order. Tests that
// count undo steps first clear those left by their own setup.
class TestChartInspector : public QObject
{
    Q_OBJECT

private slots:
    void viewFollowsTheKindsSelected_data();
    void viewFollowsTheKindsSelected();
    void everySelectionChangeMakesANewView();
    void colourReachesEverySelectedBoxAsOneUndoStep();
    void personBoxTablesShowASingleBoxOnly();
    void untickingAnEventRowHidesItsLineInTheBox();
    void fontPanelReachesTextsAndBeepsWithoutAFont();
    void backdropImageFromTheOpenPanel();
    void editingInTheRunningEditor();
};

// Each row lists the kinds in the order they are selected and the view class expected. An empty
// class name means that the inspector shows no view at all, as for mixed kinds.
void TestChartInspector::viewFollowsTheKindsSelected_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing selected: the whole chart")
        << QStringList() << QStringLiteral("DiagramEditViewInspectorObjectsContainerView");
    QTest::newRow("a text and a box: nothing") << QStringList {"text", "box"} << QString();
    QTest::newRow("three boxes: one box view")
        << QStringList {"box", "box", "box"} << QStringLiteral("DiagramEditViewInspectorBoxObjectView");
    QTest::newRow("a fan person") << QStringList {"fan"}
                                  << QStringLiteral("DiagramEditViewInspectorFanPersonObjectView");
    QTest::newRow("a backdrop") << QStringList {"backdrop"}
                                << QStringLiteral("DiagramEditViewInspectorBackdropObjectView");
    QTest::newRow("two person boxes")
        << QStringList {"person", "person"} << QStringLiteral("DiagramEditViewInspectorPersonBoxObjectView");
    QTest::newRow("a line") << QStringList {"line"}
                            << QStringLiteral("DiagramEditViewInspectorShapeLineObjectView");
    QTest::newRow("a grid") << QStringList {"grid"}
                            << QStringLiteral("DiagramEditViewInspectorGridObjectView");
    QTest::newRow("a box after a person box: nothing") << QStringList {"person", "box"} << QString();
}

void TestChartInspector::viewFollowsTheKindsSelected()
{
    QFETCH(QStringList, kinds);
    QFETCH(QString, expected);
    InspectedChart chart;
    QList<BaseDiagramObject *> selection;
    for (const QString &kind : kinds) {
        // Stays null for a kind name that no branch knows, so a misspelt row fails at the check
        // below instead of testing a smaller selection.
        BaseDiagramObject *object = nullptr;
        if (kind == QLatin1String("text"))
            object = new DiagramTextObject(QStringLiteral("Title"));
        else if (kind == QLatin1String("box"))
            object = new DiagramBoxObject;
        else if (kind == QLatin1String("fan"))
            object = new FanDiagramPersonObject;
        else if (kind == QLatin1String("backdrop"))
            object = new DiagramBackdropObject;
        else if (kind == QLatin1String("person"))
            object = boxWithRows(kind);
        else if (kind == QLatin1String("grid"))
            object = new DiagramGridObject;
        else if (kind == QLatin1String("line")) {
            // The line gets both its points before add() sets a frame on it.
            auto *line = new DiagramShapeLineObject;
            line->addFromPoint(QPointF(0, 0));
            line->addToPoint(QPointF(80, 40));
            object = line;
        }
        QVERIFY(object);
        // Steps of 120 with a width of 100 leave a gap of 20, so three objects sit at 0, 120 and
        // 240 without overlapping.
        chart.add(object, QRectF(selection.size() * 120, 0, 100, 60));
        selection << object;
    }
    chart.select(selection);
    QCOMPARE(chart.viewClass(), expected);
    if (!expected.isEmpty()) {
        // The view sits in the pane, at the pane's width, with what it edits.
        QVERIFY(chart.inspector->currentView()->isVisibleTo(chart.inspector));
        // Compared with the viewport and not the pane, because a scroll bar or frame takes width
        // from the pane that the view cannot use.
        QCOMPARE(chart.inspector->currentView()->width(),
            chart.inspector->scrollViewForCurrentView()->viewport()->width());
        // With an empty selection the proxy still holds one object, since the view then edits the
        // chart as a whole. Three selected boxes must give three.
        QCOMPARE(chart.inspector->currentView()->proxy()->objects().size(),
            selection.isEmpty() ? qsizetype(1) : selection.size());
    }
}

void TestChartInspector::everySelectionChangeMakesANewView()
{
    InspectedChart chart;
    auto *first = chart.add(new DiagramBoxObject);
    auto *second = chart.add(new DiagramBoxObject, QRectF(200, 0, 100, 60));
    chart.select({first});
    // A QPointer turns null if the old view is deleted. The later check therefore accepts both
    // outcomes: the view is gone, or it still exists but has lost its proxy.
    QPointer<BaseDiagramEditViewInspectorView> before = chart.inspector->currentView();
    chart.select({second});
    QVERIFY(chart.inspector->currentView() != before.data());
    QCOMPARE(chart.inspector->currentView()->proxy()->object(), second);
    // The old view edits nothing any more: its bindings ended with it.
    QVERIFY(!before || !before->proxy());
    // An object deleted while shown leaves the view without it, and a new selection still works.
    chart.view.deleteDiagramObjects({second});
    // Deleting the only selected object empties the selection, so the inspector falls back to the
    // whole-chart view.
    QCOMPARE(chart.viewClass(), QStringLiteral("DiagramEditViewInspectorObjectsContainerView"));
    // Two boxes were added and one deleted, which leaves 1.
    QCOMPARE(chart.control<QLabel>("objectsCountField")->text(), QStringLiteral("1"));
}

void TestChartInspector::colourReachesEverySelectedBoxAsOneUndoStep()
{
    InspectedChart chart;
    QList<DiagramBoxObject *> boxes;
    // Three different widths, so that an undo which gave every box the first one's value would be
    // noticed.
    const QList<double> widths = {2, 4, 6};
    for (int i = 0; i < 3; ++i) {
        auto *box = chart.add(new DiagramBoxObject, QRectF(i * 150, 0, 100, 60));
        box->setBorderWidth(widths.at(i));
        box->setBackgroundColor(QColor(10 * (i + 1), 0, 0));
        boxes << box;
    }
    // Drops whatever the setup above registered, so the counts and undos below concern the
    // inspector's changes alone.
    chart.chart.undoManager()->removeAllActions();
    chart.select({boxes.at(0), boxes.at(1), boxes.at(2)});
    QCOMPARE(chart.viewClass(), QStringLiteral("DiagramEditViewInspectorBoxObjectView"));
    // The view shows the first box's values.
    auto *widthField = chart.control<QDoubleSpinBox>("borderWidthField");
    auto *well = chart.control<ColorWell>("backgroundColorWell");
    QVERIFY(widthField && well);
    QCOMPARE(widthField->value(), 2.0);
    QCOMPARE(well->color(), QColor(10, 0, 0));

    // The well opens the shared colour panel, with opacity; picking there reaches every box.
    QTest::mouseClick(well, Qt::LeftButton);
    QColorDialog *panel = ColorWell::sharedColorPanel();
    QVERIFY(panel->isVisible());
    QVERIFY(!panel->isModal());
    QVERIFY(panel->testOption(QColorDialog::ShowAlphaChannel));
    // The alpha of 128 makes the comparisons also prove that opacity gets through, not just the
    // colour.
    const QColor picked(30, 120, 200, 128);
    // Setting the current colour signals the change while the panel stays open, as picking in it
    // does.
    panel->setCurrentColor(picked);
    for (DiagramBoxObject *box : boxes)
        QCOMPARE(box->backgroundColor(), picked);
    QCOMPARE(well->color(), picked);
    // The step closes with the user's action (the event); the next change is a step of its own.
    QTRY_COMPARE(chart.chart.undoManager()->undoCount(), 1);
    // The width field still shows the first box, though the others differ.
    QCOMPARE(widthField->value(), 2.0);

    // A typed width also reaches all three.
    widthField->setValue(3.5);
    // The boxes started with 2, 4 and 6; typing in the field overwrites all of them, including
    // those whose value it never showed.
    for (DiagramBoxObject *box : boxes)
        QCOMPARE(box->borderWidth(), 3.5);

    // Each change is one step: one Undo brings back every box's width, the next every colour.
    chart.chart.undoManager()->undo();
    // The widths return to 2, 4 and 6, so the step has to remember a value for each box.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(boxes.at(i)->borderWidth(), widths.at(i));
    QCOMPARE(widthField->value(), 2.0);
    chart.chart.undoManager()->undo();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(boxes.at(i)->backgroundColor(), QColor(10 * (i + 1), 0, 0));
    // The view follows the undo.
    QCOMPARE(well->color(), QColor(10, 0, 0));
    // The panel is shared, so it would otherwise stay open over the tests that follow.
    panel->hide();
}

void TestChartInspector::personBoxTablesShowASingleBoxOnly()
{
    InspectedChart chart;
    auto *first = chart.add(boxWithRows(QStringLiteral("Anna")));
    auto *second = chart.add(boxWithRows(QStringLiteral("Bert")), QRectF(200, 0, 100, 60));
    chart.select({first, second});
    // The cast gives null for any other view class, so the check after it also proves which view
    // was chosen.
    auto *view = qobject_cast<DiagramEditViewInspectorPersonBoxObjectView *>(chart.inspector->currentView());
    QVERIFY(view);
    // Both boxes have rows of their own, yet with two selected the tables stay empty.
    for (QTableView *table : {view->notesTableView(), view->eventsTableView(), view->factsTableView()})
        QCOMPARE(table->model()->rowCount(), 0);
    // The menus offer every style and shadow, showing the first box's.
    QCOMPARE(view->stylePopUpButton()->count(), DiagramPersonBoxObject::allStyleEnumsAsNumbers().size());
    QCOMPARE(view->shadowPopUpButton()->count(), DiagramPersonBoxObject::allShadowEnumsAsNumbers().size());
    QCOMPARE(view->stylePopUpButton()->currentData().toInt(), first->style());

    chart.select({first});
    // Selecting again has replaced the view, so the earlier pointer and its tables must not be
    // used from here on.
    view = qobject_cast<DiagramEditViewInspectorPersonBoxObjectView *>(chart.inspector->currentView());
    QVERIFY(view);
    QAbstractItemModel *events = view->eventsTableView()->model();
    QCOMPARE(events->rowCount(), 2);
    // Column 0 carries the tick and column 1 the text.
    QCOMPARE(events->index(0, 1).data().toString(), QStringLiteral("Birth"));
    QCOMPARE(events->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(view->factsTableView()->model()->index(0, 1).data().toString(), QStringLiteral("Occupation"));
    // For notes column 1 shows the note's text, whereas events and facts show their type there.
    QCOMPARE(
        view->notesTableView()->model()->index(0, 1).data().toString(), QStringLiteral("Emigrated in 1923"));
    // Only the tick can be changed.
    QVERIFY(!events->setData(events->index(0, 1), QStringLiteral("Baptism"), Qt::EditRole));
    QCOMPARE(first->eventInfoDictionaries().first().localizedType, QStringLiteral("Birth"));
}

void TestChartInspector::untickingAnEventRowHidesItsLineInTheBox()
{
    InspectedChart chart;
    // The height is the one for two rows, matching the two ticked events. The checks on growth
    // further down depend on this starting size.
    auto *box = chart.add(boxWithRows(QStringLiteral("Anna")),
        QRectF(0, 0, 200, DiagramPersonBoxObject::heightForRowsCount(2, QFont())));
    chart.chart.undoManager()->removeAllActions();
    chart.select({box});
    auto *view = qobject_cast<DiagramEditViewInspectorPersonBoxObjectView *>(chart.inspector->currentView());
    QVERIFY(view);
    QVERIFY(box->displayedLines().contains(QStringLiteral("1901, Ulm")));

    // The user clicks the tick of the birth row.
    QTableView *table = view->eventsTableView();
    // The table must be on screen and laid out before its cell rectangles can be used for a click.
    QVERIFY(QTest::qWaitForWindowExposed(chart.inspector));
    table->scrollTo(table->model()->index(0, 0));
    const QRect cell = table->visualRect(table->model()->index(0, 0));
    // Where the tick is drawn depends on the platform's style, so the style is asked for its
    // rectangle. Without the HasCheckIndicator flag it would reserve no place for one.
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.rect = cell;
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect tick = table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
    // The click goes to the viewport, because visualRect() is given in viewport coordinates.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, tick.center());

    QCOMPARE(box->eventInfoDictionaries().at(0).enabled, false);
    QCOMPARE(box->eventInfoDictionaries().at(1).enabled, true);
    // The box was told: it draws the line no more.
    QVERIFY(!box->displayedLines().contains(QStringLiteral("1901, Ulm")));
    QVERIFY(box->displayedLines().contains(QStringLiteral("1980, Bonn")));
    QCOMPARE(table->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // Ticking a fact on makes room for its line; Undo takes both back.
    const double height = box->frame().height();
    // The upper edge as seen on screen: y grows upwards in the chart, so it is the frame's y plus
    // its height, while QRectF's top() is the lower edge.
    const double top = box->frame().top() + box->frame().height();
    QAbstractItemModel *facts = view->factsTableView()->model();
    QVERIFY(facts->setData(facts->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(box->displayedLines().contains(QStringLiteral("Baker")));
    QCOMPARE(box->frame().height(), height); // two lines shown again: no more room needed
    QAbstractItemModel *notes = view->notesTableView()->model();
    QVERIFY(notes->setData(notes->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    // Birth off and the fact on kept the count at two; the note makes a third line, for which the
    // box has no room.
    QVERIFY(box->frame().height() > height);
    // The upper edge stays and the box grows downwards. If the height went from 40 to 55, top()
    // would fall from 0 to -15 and the sum would stay 40.
    QCOMPARE(box->frame().top() + box->frame().height(), top);
    // One undo has to take back the tick and the growth that came with it.
    chart.chart.undoManager()->undo();
    QCOMPARE(box->noteInfoDictionaries().at(0).enabled, false);
    QCOMPARE(box->frame().height(), height);
}

void TestChartInspector::fontPanelReachesTextsAndBeepsWithoutAFont()
{
    InspectedChart chart;
    auto *first = chart.add(new DiagramTextObject(QStringLiteral("One")));
    auto *second = chart.add(new DiagramTextObject(QStringLiteral("Two")), QRectF(200, 0, 100, 60));
    QFont serif(QStringLiteral("Serif"), 20);
    first->setFont(serif);
    chart.select({first, second});
    BaseDiagramEditViewInspectorView *view = chart.inspector->currentView();
    QVERIFY(view);
    // The panel shows the first text's font and follows the view a moment later.
    QCOMPARE(FontSelectorView::sharedFontPanel()->currentFont().pointSizeF(), serif.pointSizeF());
    // The panel's target is set with a delay, so the test waits for it here; a font picked earlier
    // might not reach this view.
    QTRY_COMPARE(FontSelectorView::fontPanelTargetObject(), view);
    QFont picked = serif;
    picked.setPointSizeF(31);
    FontSelectorView::sharedFontPanel()->setCurrentFont(picked);
    QCOMPARE(first->font().pointSizeF(), 31.0);
    QCOMPARE(second->font().pointSizeF(), 31.0);

    // A grid has no font to take: the font goes nowhere.
    auto *grid = chart.add(new DiagramGridObject, QRectF(0, 200, 300, 100));
    chart.select({grid});
    // The old view is only compared by address here and not used, since the new selection has
    // replaced it.
    QVERIFY(FontSelectorView::fontPanelTargetObject() != view);
    QVERIFY(!chart.inspector->currentView()->fontDidChange());
    // The edit view's font changes go to the view on screen.
    chart.select({first});
    picked.setPointSizeF(12);
    // Only the first text is selected now, so it alone becomes 12 while the second keeps 31 from
    // the earlier pick.
    FontSelectorView::setPanelFont(picked);
    chart.view.changeFont();
    QCOMPARE(first->font().pointSizeF(), 12.0);
    QCOMPARE(second->font().pointSizeF(), 31.0);
}

void TestChartInspector::backdropImageFromTheOpenPanel()
{
    InspectedChart chart;
    auto *first = chart.add(new DiagramBackdropObject, QRectF(0, 0, 400, 300));
    auto *second = chart.add(new DiagramBackdropObject, QRectF(500, 0, 400, 300));
    chart.chart.undoManager()->removeAllActions();
    chart.select({first, second});
    auto *view = qobject_cast<DiagramEditViewInspectorBackdropObjectView *>(chart.inspector->currentView());
    QVERIFY(view);
    QWidget window;
    window.resize(300, 600);
    // The alert for an unreadable file is looked up below among this window's children, so the
    // inspector has to live inside it.
    chart.inspector->setParent(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTemporaryDir folder;
    // Width and height differ, so the size checks would notice if they were swapped.
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    const QString path = folder.filePath(QStringLiteral("meadow.png"));
    QVERIFY(picture.save(path));
    QFile damaged(folder.filePath(QStringLiteral("damaged.jpg")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The name has an image extension but the content is plain text, so the failure comes from
    // reading the file and not from its name.
    damaged.write("not a picture");
    damaged.close();

    // A damaged file says so and changes nothing.
    QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("selectImageButton")), Qt::LeftButton);
    QFileDialog *panel = view->openPanel();
    QVERIFY(panel && panel->isVisible());
    QVERIFY(panel->nameFilters().first().contains(QStringLiteral("*.tiff")));
    panel->selectFile(damaged.fileName());
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(panel, "accept");
    QTRY_VERIFY(window.findChild<QMessageBox *>(QStringLiteral("backdropImageUnreadableAlert")));
    window.findChild<QMessageBox *>(QStringLiteral("backdropImageUnreadableAlert"))->accept();
    QVERIFY(first->backdropImage().isNull());
    // A failed choice must not leave an empty step that Undo would offer.
    QVERIFY(!chart.chart.undoManager()->canUndo());

    QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("selectImageButton")), Qt::LeftButton);
    // The panel is asked for again, because the pointer from the first round may no longer be
    // valid.
    QTRY_VERIFY(view->openPanel());
    view->openPanel()->selectFile(path);
    QMetaObject::invokeMethod(view->openPanel(), "accept");
    QTRY_VERIFY(!first->backdropImage().isNull());
    QCOMPARE(first->backdropImage().size(), QSize(64, 32));
    QCOMPARE(second->backdropImage().size(), QSize(64, 32));
    QVERIFY(!view->findChild<QLabel *>(QStringLiteral("backdropImageView"))->pixmap().isNull());
    // A single undo has to clear the image from both backdrops.
    chart.chart.undoManager()->undo();
    QVERIFY(first->backdropImage().isNull());
    QVERIFY(second->backdropImage().isNull());
    // The window is declared after the chart and so destroyed before it. Still a child, the
    // inspector would be deleted with the window and then a second time by InspectedChart.
    chart.inspector->setParent(nullptr);
}

void TestChartInspector::editingInTheRunningEditor()
{
    EditorPaneTestDatabase database(
        QStringLiteral("ChartInspector"), [](ManagedObjectContext *c) { fillFourGenerationPedigree(c); });
    QVERIFY(database.window && QTest::qWaitForWindowExposed(database.window));
    // Charts ▸ Ancestor Chart ▸ Edit.
    auto *categories = database.window->paneCategorySegmentedControl();
    QTest::mouseClick(categories, Qt::LeftButton, {}, categories->rectOfSegment(1).center());
    QVERIFY(waitUntil([&] { return database.pane<BaseFunctionPaneController>() != nullptr; }));
    QVERIFY(database.openFunction(QStringLiteral("AncestorDiagram")));
    AncestorDiagramPane *pane = nullptr;
    // The pane is fetched anew in each round and the conditions run from left to right, so each
    // pointer is tested before use. Waiting for the animations keeps the button from moving away
    // under the click.
    QVERIFY(waitUntil([&] {
        return (pane = database.pane<AncestorDiagramPane>()) && pane->objectsContainer()
            && !pane->objectsContainer()->objects().isEmpty() && pane->editButton()
            && pane->editButton()->isEnabled() && !database.controller()->areAnyPaneAnimationsInProgress();
    }));
    QTest::mouseClick(pane->editButton(), Qt::LeftButton);
    DiagramEditWindowController *editor = nullptr;
    QVERIFY(waitUntil([&] {
        // Keeps the first editor found, also across rounds, and only its visibility is then waited
        // for.
        for (QObject *controller : database.document->windowControllers())
            editor = editor ? editor : qobject_cast<DiagramEditWindowController *>(controller);
        return editor && editor->window()->isVisible();
    }));
    QVERIFY(QTest::qWaitForWindowExposed(editor->window()));
    editor->window()->resize(1200, 800);

    auto *inspector = qobject_cast<DiagramEditViewInspector *>(editor->inspectorView());
    QVERIFY(inspector);
    QCOMPARE(editor->sidebarView()->contentViews().first(), inspector);
    QList<DiagramPersonBoxObject *> boxes;
    for (BaseDiagramObject *object : editor->container()->objects()) {
        if (auto *box = qobject_cast<DiagramPersonBoxObject *>(object))
            boxes << box;
    }
    // Two boxes are selected and the third must stay untouched.
    QVERIFY(boxes.size() >= 3);

    // The user clicks one box and shift-clicks another: the inspector comes to the front with
    // the person-box view for both.
    clickInView(editor->editView(), boxes.at(0));
    clickInView(editor->editView(), boxes.at(1), Qt::ShiftModifier);
    QCOMPARE(editor->editView()->selectedObjects().size(), qsizetype(2));
    QVERIFY(waitUntil([&] { return editor->sidebarView()->frontContentView() == inspector; }));
    auto *view = qobject_cast<DiagramEditViewInspectorPersonBoxObjectView *>(inspector->currentView());
    QVERIFY(view);
    QVERIFY(view->isVisible());

    // A new shadow from the menu reaches both boxes and the screen.
    const int other = boxes.at(0)->shadow() == DiagramPersonBoxObject::StrongShadow
        ? DiagramPersonBoxObject::NoShadow
        : DiagramPersonBoxObject::StrongShadow;
    const QImage before = editor->editView()->grab().toImage();
    QComboBox *shadow = view->shadowPopUpButton();
    // Setting the index in code does not emit activated(), which QComboBox sends only when a user
    // chooses, so it is emitted by hand.
    shadow->setCurrentIndex(shadow->findData(other));
    emit shadow->activated(shadow->currentIndex());
    QCOMPARE(boxes.at(0)->shadow(), other);
    QCOMPARE(boxes.at(1)->shadow(), other);
    QVERIFY(boxes.at(2)->shadow() != other);
    // Repainting may come after the change, so the picture is taken again until it differs from
    // the one before.
    QVERIFY(waitUntil([&] { return editor->editView()->grab().toImage() != before; }));
    // The editor's Undo takes it back for both.
    editor->undo();
    QVERIFY(boxes.at(0)->shadow() != other);
    QVERIFY(boxes.at(1)->shadow() != other);

    // A single box shows its lines; a look at the finished editor.
    clickInView(editor->editView(), boxes.at(2));
    // A click without Shift replaces the selection of two instead of adding to it.
    QCOMPARE(editor->editView()->selectedObjects(), QList<BaseDiagramObject *> {boxes.at(2)});
    view = qobject_cast<DiagramEditViewInspectorPersonBoxObjectView *>(inspector->currentView());
    QVERIFY(view && view->eventsTableView()->model()->rowCount() > 0);
    database.grab(QStringLiteral("chart-editor-inspector"));
    // The picture of the whole window is saved only when this variable names a folder; ordinary
    // runs write nothing here.
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
        editor->window()->grab().save(
            QString::fromLocal8Bit(folder) + QStringLiteral("/chart-editor-inspector-window.png"));
    // Nothing selected: the whole chart.
    editor->editView()->flushSelectedObjects();
    QCOMPARE(QString::fromLatin1(inspector->currentView()->metaObject()->className()),
        QStringLiteral("DiagramEditViewInspectorObjectsContainerView"));
    editor->discardChanges();
}

// The class uses Q_OBJECT in a source file, so its moc output has to be included here, after the
// class definition.
KW_TEST_MAIN(TestChartInspector)
#include "tst_chartinspector.moc"
