/*
 * Exercises the chart editor, the list of saved charts and the export helpers by acting as a user
 * would: mouse events, toolbar buttons, menus and sheets. Tests of windows and saving open a
 * pedigree database and reach the editor through its panes, while tests of selection, stacking and
 * page layout use a bare edit view on a small chart built here. Input goes through a helper that
 * turns chart positions into view points at the current zoom. Results are read from the live
 * chart, from the records in the context, or from the package opened again after the database has
 * closed. Windows and sheets come and go through the event loop, so steps wait for a condition
 * before touching what it promises.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/DocumentTestFixtures.h"
#include "tests/app/FunctionPanes/Charts/ChartEditorTestDatabase.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/PedigreeTestData.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Charts/AncestorDiagramPane.h"
#include "app/FunctionPanes/Charts/DiagramEditView.h"
#include "app/FunctionPanes/Charts/DiagramEditViewLayers.h"
#include "app/FunctionPanes/Charts/DiagramEditViewPageConfiguration.h"
#include "app/FunctionPanes/Charts/DiagramEditWindowController.h"
#include "app/FunctionPanes/Charts/DiagramExportPanels.h"
#include "app/FunctionPanes/Charts/SavedDiagramsPane.h"
#include "app/MainWindow/CustomSaveSheetController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/MainWindowToolbarCategorySegmentedControl.h"
#include "app/MainWindow/ToolbarItemCustomViewValidationToolbarItem.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Charts/DiagramBoxObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/DiagramShapeLineDockingConnectionObject.h"
#include "KinweaveCore/Charts/DiagramTextObject.h"
#include "KinweaveCore/Charts/SavedChartArchiveAndThumbnail.h"
#include "KinweaveCore/Model/Entities/SavedChart.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"

#include "platform/UserDefaults.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {
// Reads the context's own list of objects, so unsaved inserts count as well. Records that are no
// longer alive are skipped, which lets a test compare the size of the result directly after a
// deletion.
QList<SavedChart *> savedChartsOf(ManagedObjectContext *context)
{
    QList<SavedChart *> charts;
    for (ManagedObject *object : context->objectsOfEntity(SavedChart::entityNameOfClass())) {
        if (auto *chart = dynamic_cast<SavedChart *>(object); chart && chart->isAlive())
            charts << chart;
    }
    return charts;
}

// The mouse in an edit view, as a user moves it.
struct Mouse
{
    // Not owned. When a second editor is opened the helper has to be made anew with that editor's
    // view.
    DiagramEditView *view;
    void send(QEvent::Type type, const QPointF &point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Qt reports in buttons() the state after the event, so a release carries none, while a
        // move carries the held left button there and no button of its own. Without the held
        // button on the moves, a drag would look like plain hovering.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, view->mapToGlobal(point),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(view, &event);
    }
    void click(const QPointF &point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, point, modifiers);
        send(QEvent::MouseButtonRelease, point, modifiers);
    }
    // The moves are spread evenly and the last one lands exactly on the target: a drag by (60, 40)
    // in five steps moves by (12, 8) at a time. The release then repeats the target point and adds
    // no further distance. Distances are in view points, not in chart units.
    void drag(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
        int steps = 5)
    {
        send(QEvent::MouseButtonPress, from, modifiers);
        for (int step = 1; step <= steps; ++step)
            send(QEvent::MouseMove, from + (to - from) * step / steps, modifiers);
        send(QEvent::MouseButtonRelease, to, modifiers);
    }
    // Where an object shows in the view.
    QPointF pointOf(BaseDiagramObject *object) const
    {
        // The layer's coordinates are the chart's times the zoom, with y negated. A box framed
        // (300, 0, 100, 50) has its middle at (350, 25), which at zoom 0.5 becomes (175, -12.5)
        // before the layer's transform and offset are applied. The result holds for the current
        // zoom and scroll position, so ask again after either may have changed.
        const double zoom = view->zoomFactor();
        const QRectF frame = object->frame();
        // The middle of the frame (the drawing may reach further, for shadows).
        const QPointF middle(frame.center().x() * zoom, -frame.center().y() * zoom);
        return view->objectsContainerLayer()->sublayerTransform().map(middle)
            + view->objectsContainerLayer()->frame().topLeft();
    }
};

// Closes the editor's window as the user does, and answers the sheet it shows.
CustomSaveSheetController *closeAndGetSheet(DiagramEditWindowController *editor)
{
    editor->window()->close();
    // The outcome of the wait is not passed on, so the result may be null if no sheet came up in
    // time. Callers check it before use.
    waitUntil([editor] { return editor->saveSheet() && editor->saveSheet()->isOpen(); });
    return editor->saveSheet();
}

// The saved charts a package holds on disk, by title, with the chart read back from each.
QMap<QString, std::shared_ptr<DiagramObjectsContainer>> savedChartsInPackage(const QString &path)
{
    // The title is the key, so two charts of the same title would show up as one entry. Shared
    // pointers own the charts read back, because QMap copies its values and a unique pointer could
    // not be stored. A package that fails to open gives an empty map, as does one without charts.
    QMap<QString, std::shared_ptr<DiagramObjectsContainer>> charts;
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    Message error;
    if (package->open(&error)) {
        for (SavedChart *chart : savedChartsOf(package->managedObjectContext()))
            charts.insert(chart->title(),
                std::shared_ptr<DiagramObjectsContainer>(
                    SavedChartArchiveAndThumbnail::objectsContainerFromData(chart)));
    }
    // Comes after the loop because the records belong to the package's context. The decoded charts
    // are held separately by the map and outlive it.
    CoreDataPackageController::removePackageController(package);
    return charts;
}

// A menu item of the window's menu bar, as the user picks it.
bool chooseMenuItem(QWidget *window, const QString &menu, const QString &title)
{
    QMenu *items = menuOf(window, menu);
    if (!items)
        return false;
    // The menu is not really popped up, so the signal is sent by hand to let whatever listens to
    // it prepare the items before their titles and enabled state are read.
    emit items->aboutToShow();
    // An item with the right title that is disabled is passed over, so the result is false both
    // for a missing item and for one the user could not pick.
    for (QAction *item : items->actions()) {
        if (item->text() == title && item->isEnabled()) {
            item->trigger();
            return true;
        }
    }
    return false;
}

// A chart in an edit view of its own: boxes a, b, c, a docking line from a to b, on pages.
struct EditViewFixture
{
    // The boxes and the line are in the container before it gets its undo manager, so building the
    // chart leaves no steps there and the first undo in a test takes back the test's own action.
    // The view receives the chart last, when its objects and pages are complete.
    EditViewFixture()
    {
        window.resize(800, 600);
        view = new DiagramEditView(&window);
        view->resize(800, 600);
        a = box(QRectF(0, 0, 100, 50));
        b = box(QRectF(300, 0, 100, 50));
        c = box(QRectF(0, 300, 100, 50));
        docking = new DiagramShapeLineDockingConnectionObject;
        // The line runs from the middle of a's right edge at (100, 25) to the middle of b's left
        // edge at (300, 25), so it crosses the gap between the two boxes and lies within a band
        // drawn around both.
        docking->addFromPoint(DiagramShapeLineDockingConnectionObject::pointDockedToObject(
            QStringLiteral("child"), QPointF(100, 25), a, false));
        docking->addToPoint(DiagramShapeLineDockingConnectionObject::pointDockedToObject(
            QStringLiteral("father"), QPointF(300, 25), b, false));
        container.addDiagramObject(docking);
        container.setPaginationEnabled(true);
        // The objects cover 400 by 350 units. Pages of 250 by 250, two across and two down, give
        // 500 by 500 and so hold the whole chart.
        container.setPageSize(QSizeF(250, 250), 1, 2, 2);
        container.setUndoManager(new UndoManager);
        view->setObjectsContainer(&container);
        window.show();
        // The tests check what they need of the screen themselves.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&window);
        // Fitting the whole chart brings the three boxes into view, so that mouse events at their
        // middles can reach them. The zoom is capped at 1, and the distances used in the selection
        // test rely on that.
        view->setZoomFactorToFitWithMaxZoomFactor(1, 0.02f, DiagramView::FitWholeChart);
    }
    // Members are destroyed in reverse order of declaration: the container goes first, and the
    // window with its child view afterwards. Detaching the chart here keeps the view from holding
    // a pointer to a container that is already gone.
    ~EditViewFixture() { view->setObjectsContainer(nullptr); }
    // The frame is in chart units, where y has the opposite sign to the view's layers. The box is
    // added straight away, so the order of the calls in the constructor is also the order in which
    // the objects enter the container.
    DiagramBoxObject *box(const QRectF &frame)
    {
        auto *made = new DiagramBoxObject;
        made->setFrame(frame);
        made->setBackgroundColor(Qt::yellow);
        container.addDiagramObject(made);
        return made;
    }
    QWidget window;
    DiagramObjectsContainer container;
    DiagramEditView *view;
    DiagramBoxObject *a, *b, *c;
    DiagramShapeLineDockingConnectionObject *docking;
};
} // namespace

// The tests do not build on one another: each opens databases of its own or builds its own
// fixture. The slots whose names end in _data supply the rows for the test of the same name, which
// then runs once for each row.
class TestChartEditor : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function. The setting outlives a single test, and
    // deletingSavedChartsAsksUnlessSilenced turns it on, so a value left behind would silence the
    // question that test waits for.
    void init()
    {
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QStringLiteral("SuppressDeleteSavedViewsAlert"));
    }

    // One chart goes through its whole life here: edited, closed with Cancel, saved as a new
    // record, reopened from the list and saved again into the same record. The parts depend on
    // each other, since the second half needs the record made by the first.
    void editingAChartFromItsPaneAndKeepingIt()
    {
        OpenPedigree db(QStringLiteral("EditAndKeep"));
        QVERIFY(db.window);
        DiagramEditWindowController *editor = db.editAncestorChart();
        QVERIFY(editor);
        DiagramEditView *view = editor->editView();
        DiagramObjectsContainer *chart = editor->container();
        QCOMPARE(view->objectsContainer(), chart);
        // The chart lies on its pages; nothing to undo yet.
        QVERIFY(chart->paginationEnabled() && !view->pageLayers().isEmpty());
        QVERIFY(view->pageBackgroundLayer());
        QVERIFY(!editor->toolbarItem(QStringLiteral("Undo"))->isEnabled());
        QVERIFY(!editor->toolbarItem(QStringLiteral("Delete"))->isEnabled());
        QVERIFY(chart->boundsForAllPages().contains(chart->boundsForAllObjects()));

        // A box dragged moves; Undo puts it back in one step.
        Mouse mouse {view};
        DiagramPersonBoxObject *box = boxesOf(chart).first();
        const QRectF start = box->frame();
        // Taken once before the drag, so that start and target refer to the same place even though
        // the box moves under the pointer.
        const QPointF at = mouse.pointOf(box);
        mouse.drag(at, at + QPointF(60, 40));
        QVERIFY(box->frame() != start);
        QCOMPARE(view->selectedObjects(), QList<BaseDiagramObject *>({box}));
        QVERIFY(editor->toolbarItem(QStringLiteral("Delete"))->isEnabled());
        // Polled, because the toolbar item need not be enabled the moment the mouse is released.
        // The count after it shows that the five moves of the drag were gathered into a single
        // undo step.
        QTRY_VERIFY(editor->toolbarItem(QStringLiteral("Undo"))->isEnabled());
        QCOMPARE(chart->undoManager()->undoCount(), 1);
        QTest::mouseClick(editor->toolbarItem(QStringLiteral("Undo"))->view(), Qt::LeftButton);
        QCOMPARE(box->frame(), start);
        QVERIFY(!editor->toolbarItem(QStringLiteral("Undo"))->isEnabled());

        // Add ▸ Text: in the middle of the view, alone selected, in front of everything.
        auto *addButton = qobject_cast<QToolButton *>(editor->toolbarItem(QStringLiteral("Add"))->view());
        QVERIFY(addButton && addButton->menu());
        // The menu is not opened on screen, so its signal is sent by hand to give listeners the
        // chance to fill or update it before the action is looked up.
        emit addButton->menu()->aboutToShow();
        QAction *addText = addButton->menu()->findChild<QAction *>(QStringLiteral("addTextObject"));
        QVERIFY(addText);
        addText->trigger();
        QCOMPARE(view->selectedObjects().size(), 1);
        auto *text = qobject_cast<DiagramTextObject *>(view->selectedObjects().first());
        QVERIFY(text);
        // The distance is the sum of the differences in x and y, in chart units. Less than one
        // unit leaves room for rounding in the conversion from view to chart.
        QVERIFY(
            (text->frame().center() - view->centerOfCurrentViewRectInObjectSpace()).manhattanLength() < 1);
        for (BaseDiagramObject *object : chart->objects()) {
            if (object != text)
                QVERIFY(object->zPosition() < text->zPosition());
        }
        // Eight handles belong to the one selected text. A higher number would mean that handles
        // of the box dragged earlier had been left behind.
        QCOMPARE(view->handleLayers().size(), 8);
        // Move a box again, so the saved chart differs from the generated one.
        mouse.drag(mouse.pointOf(box), mouse.pointOf(box) + QPointF(-30, 0));
        // Kept to show after Cancel that the edit is still in the open chart. Only the fact of the
        // move is checked, since the distance in chart units depends on the zoom.
        const QRectF moved = box->frame();
        QVERIFY(moved != start);

        // Close: the sheet offers the pane's name. Cancel keeps the window and the edits.
        const QString paneName =
            FunctionPaneClass::displayTitle(db.pane<AncestorDiagramPane>()->functionPaneDescription());
        CustomSaveSheetController *sheet = closeAndGetSheet(editor);
        QVERIFY(sheet);
        QCOMPARE(sheet->saveNameField()->text(), paneName);
        sheet->cancelButton()->click();
        QVERIFY(waitUntil([editor] { return !editor->saveSheet(); }));
        QVERIFY(editor->window()->isVisible());
        QCOMPARE(box->frame(), moved);
        QVERIFY(chart->objects().contains(text));

        // Save: exactly one saved chart in the database, with a small picture.
        const qsizetype objectCount = chart->objects().size();
        // A QPointer turns null when the controller is destroyed, and the copy inside the lambda
        // does too. Waiting on the raw pointer could not tell a closed editor from a living one.
        QPointer<DiagramEditWindowController> guarded = editor;
        sheet = closeAndGetSheet(editor);
        QVERIFY(sheet);
        sheet->saveNameField()->setText(QStringLiteral("Emma's ancestors"));
        sheet->saveButton()->click();
        QVERIFY(waitUntil([guarded] { return !guarded; }));
        QList<SavedChart *> saved = savedChartsOf(db.context());
        QCOMPARE(saved.size(), 1);
        SavedChart *record = saved.first();
        QCOMPARE(record->title(), QStringLiteral("Emma's ancestors"));
        const QImage thumbnail = SavedChartArchiveAndThumbnail::thumbnail(record);
        QVERIFY(!thumbnail.isNull());
        // The picture fits into 128 by 128 with its longer side filling the limit. A chart twice
        // as wide as it is high, for example, would give 128 by 64.
        QVERIFY(thumbnail.width() <= 128 && thumbnail.height() <= 128);
        QVERIFY(thumbnail.width() == 128 || thumbnail.height() == 128);
        std::unique_ptr<DiagramObjectsContainer> kept(
            SavedChartArchiveAndThumbnail::objectsContainerFromData(record));
        QVERIFY(kept);
        QCOMPARE(kept->objects().size(), objectCount);
        const QList<BaseDiagramObject *> keptObjects = kept->objects();
        // The title and the text added.
        QCOMPARE(std::count_if(keptObjects.begin(), keptObjects.end(),
                     [](BaseDiagramObject *o) { return qobject_cast<DiagramTextObject *>(o) != nullptr; }),
            2);
        // The archive as first saved. Saving from the list has to replace it within the same
        // record, which the last check of the test compares.
        const QByteArray firstData = record->diagramObjectsContainerData();

        // Charts ▸ Saved Charts: open it, move a box, save: the same record changes.
        QVERIFY(db.openChartsFunction(QStringLiteral("SavedDiagram")));
        QVERIFY(waitUntil([&db] {
            auto *p = db.pane<SavedDiagramsPane>();
            return p && p->savedDiagramsArrayController()
                && p->savedDiagramsArrayController()->rowCount() == 1;
        }));
        SavedDiagramsPane *list = db.pane<SavedDiagramsPane>();
        QVERIFY(!list->editButton()->isEnabled());
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        db.grab(QStringLiteral("savedcharts"));
        AquaSelectionContextualTableView *table = list->savedDiagramsTableView();
        // A double click below the rows opens nothing.
        table->selectRow(0);
        QTest::mouseDClick(
            table->viewport(), Qt::LeftButton, {}, QPoint(20, table->viewport()->height() - 5));
        // Nothing is expected to happen, so there is no condition to wait for. The short pause
        // gives an editor the chance to appear before its absence is checked.
        QTest::qWait(50);
        QVERIFY(!db.editor());
        // Selected anew, because the click in the empty area may have cleared the selection and
        // the Edit button needs one.
        table->selectRow(0);
        QVERIFY(list->editButton()->isEnabled());
        QTest::mouseClick(list->editButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&db] { return db.editor() && db.editor()->window()->isVisible(); }));
        editor = db.editor();
        QCOMPARE(editor->savedChart(), record);
        QVERIFY(!editor->toolbarItem(QStringLiteral("Undo"))->isEnabled());
        view = editor->editView();
        // A zoom of zero would map every object to the same point, so positions are not asked for
        // until the view has been laid out.
        QVERIFY(waitUntil([view] { return view->zoomFactor() > 0 && view->isVisible(); }));
        mouse = Mouse {view};
        DiagramPersonBoxObject *again = boxesOf(editor->container()).first();
        const QRectF before = again->frame();
        mouse.drag(mouse.pointOf(again), mouse.pointOf(again) + QPointF(0, 50));
        QVERIFY(again->frame() != before);
        guarded = editor;
        sheet = closeAndGetSheet(editor);
        QVERIFY(sheet);
        QCOMPARE(sheet->saveNameField()->text(), QStringLiteral("Emma's ancestors"));
        sheet->saveButton()->click();
        QVERIFY(waitUntil([guarded] { return !guarded; }));
        saved = savedChartsOf(db.context());
        // Comparing the list with the very same record shows that saving neither added a second
        // record nor replaced the first by a new object.
        QCOMPARE(saved, QList<SavedChart *>({record}));
        QVERIFY(record->diagramObjectsContainerData() != firstData);
    }

    // The database is made read-only once it holds one chart. The test then tries the ways of
    // deleting that chart, and edits it in an editor whose changes can only be discarded.
    void aReadOnlyDatabaseKeepsItsSavedChartsAsTheyAre()
    {
        OpenPedigree db(QStringLiteral("ReadOnlyCharts"));
        QVERIFY(db.window);
        // A saved chart, made as the pane's share menu makes one.
        SavedChart *record = db.context()->insertNew<SavedChart>();
        record->setTitle(QStringLiteral("Kept"));
        record->setCreationDate(QDateTime::currentDateTime());
        {
            DiagramObjectsContainer chart;
            auto *box = new DiagramBoxObject;
            box->setFrame(QRectF(0, 0, 200, 100));
            box->setBackgroundColor(Qt::cyan);
            chart.addDiagramObject(box);
            SavedChartArchiveAndThumbnail::setDataWithDiagramObjectsContainer(record, &chart);
        }
        db.context()->processPendingChanges();
        // An independent copy of the bytes, compared at the end to show that editing and
        // discarding left the stored chart alone.
        const QByteArray data = record->diagramObjectsContainerData();
        // Switched on after the record has been made, and before the pane opens, so that the pane
        // comes up for a database that is already read-only.
        db.document->coreDataPackageController()->setReadOnlyMode(true);

        QVERIFY(db.openChartsFunction(QStringLiteral("SavedDiagram")));
        QVERIFY(waitUntil([&db] {
            auto *p = db.pane<SavedDiagramsPane>();
            return p && p->savedDiagramsArrayController()
                && p->savedDiagramsArrayController()->rowCount() == 1
                && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        SavedDiagramsPane *list = db.pane<SavedDiagramsPane>();
        // No deleting: no button, no menu item, and the Delete key is swallowed.
        QVERIFY(!list->removeButton());
        list->savedDiagramsTableView()->selectRow(0);
        QMenu *menu = list->menuForSelectedObjects({QVariant(1)});
        QVERIFY(menu && !menu->findChild<QAction *>(QStringLiteral("removeChart")));
        list->savedDiagramsTableView()->setFocus();
        QTest::keyClick(list->savedDiagramsTableView(), Qt::Key_Delete);
        // Gives a question the time to appear, since a check made at once would pass even if one
        // were on its way.
        QTest::qWait(50);
        QVERIFY(!visibleMessageBoxIn(db.window));
        QCOMPARE(savedChartsOf(db.context()).size(), 1);

        // Opening still works; closing an edited chart asks, Cancel keeps the edits.
        QTest::mouseClick(list->editButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&db] { return db.editor() && db.editor()->window()->isVisible(); }));
        DiagramEditWindowController *editor = db.editor();
        QVERIFY(QTest::qWaitForWindowExposed(editor->window()));
        DiagramEditView *view = editor->editView();
        Mouse mouse {view};
        // The chart has a single plain box, so the first object is that box. The helper for person
        // boxes would not serve here.
        BaseDiagramObject *box = editor->container()->objects().first();
        const QRectF start = box->frame();
        mouse.drag(mouse.pointOf(box), mouse.pointOf(box) + QPointF(40, 0));
        QVERIFY(box->frame() != start);
        editor->window()->close();
        QMessageBox *question = nullptr;
        // The lambda stores the box it finds, so the pointer is set as soon as the wait succeeds.
        // A read-only database asks with a message box instead of the sheet for a name, as the
        // next check confirms.
        QVERIFY(waitUntil([&] { return (question = visibleMessageBoxIn(editor->window())) != nullptr; }));
        QVERIFY(!editor->saveSheet());
        QAbstractButton *cancel = buttonTitled(question, L("CoreCommon", "_Common_CancelButton"));
        QVERIFY(cancel);
        cancel->click();
        QVERIFY(waitUntil([&] { return !visibleMessageBoxIn(editor->window()); }));
        QVERIFY(editor->window()->isVisible());
        QVERIFY(box->frame() != start);
        // Discard closes; nothing was written.
        QPointer<DiagramEditWindowController> guarded = editor;
        editor->window()->close();
        QVERIFY(waitUntil([&] { return (question = visibleMessageBoxIn(editor->window())) != nullptr; }));
        buttonTitled(question, L("CoreCommon", "_Common_DiscardButton"))->click();
        QVERIFY(waitUntil([guarded] { return !guarded; }));
        // Compares the bytes as well as the number of records, since an overwritten chart would
        // leave the number unchanged.
        QCOMPARE(record->diagramObjectsContainerData(), data);
        QCOMPARE(savedChartsOf(db.context()).size(), 1);
    }

    // Closing the database (its window, or quitting) while a chart is being edited asks about the
    // chart first: Cancel keeps the database and the edits; Save keeps the chart in the database,
    // whose own question follows.
    void closingTheDatabaseAsksAboutTheEditedChart()
    {
        OpenPedigree db(QStringLiteral("CloseWhileEditing"));
        QVERIFY(db.window);
        // Path and person count are taken while the database is open. The document may be gone
        // later, and the package is then read from disk through the path alone.
        const QString path = db.path;
        const int persons = personCountOf(path);
        DiagramEditWindowController *editor = db.editAncestorChart();
        QVERIFY(editor);
        Mouse mouse {editor->editView()};
        DiagramPersonBoxObject *box = boxesOf(editor->container()).first();
        mouse.drag(mouse.pointOf(box), mouse.pointOf(box) + QPointF(60, 40));
        const QRectF moved = box->frame();
        // Closing asks about the chart because of this state, so the test makes sure of it before
        // it closes the window.
        QTRY_VERIFY(editor->hasUnsavedEdits());

        // The database's window closed: the chart's sheet; Cancel keeps both windows and the edits.
        db.window->close();
        QVERIFY(waitUntil([editor] { return editor->saveSheet() && editor->saveSheet()->isOpen(); }));
        // The order of the questions matters: while the chart's sheet is open the database must
        // not ask yet, because saving the chart will itself change the database.
        QVERIFY(!visibleMessageBox(QStringLiteral("SaveChangesAlert")));
        editor->saveSheet()->cancelButton()->click();
        QVERIFY(waitUntil([editor] { return !editor->saveSheet(); }));
        // Time for a close that carried on despite Cancel to show itself, before the checks that
        // both windows are still there.
        QTest::qWait(50);
        QVERIFY(db.document && !db.document->isClosed());
        QVERIFY(db.window->isVisible() && editor->window()->isVisible());
        QCOMPARE(box->frame(), moved);
        QVERIFY(!visibleMessageBox(QStringLiteral("SaveChangesAlert")));

        // File ▸ Quit in the editor: the sheet again; Save keeps the chart, then the database asks
        // and Save writes it.
        QVERIFY(
            chooseMenuItem(editor->window(), QStringLiteral("FileMenu"), L("Localizable", "_MainMenu_Quit")));
        QVERIFY(waitUntil([editor] { return editor->saveSheet() && editor->saveSheet()->isOpen(); }));
        editor->saveSheet()->saveNameField()->setText(QStringLiteral("Moved at quit"));
        editor->saveSheet()->saveButton()->click();
        QVERIFY(answerAlert(QStringLiteral("SaveChangesAlert"), L("CoreCommon", "_Common_SaveButton")));
        // Exactly one entry is expected. The cancelled attempt before it closed a window and must
        // not have left one.
        QTRY_COMPARE(db.fixture.log.calls.count(QStringLiteral("quit")), 1);
        // The closed document may already have been destroyed or may still exist marked as closed,
        // and either counts.
        QVERIFY(!db.document || db.document->isClosed());

        const auto charts = savedChartsInPackage(path);
        QCOMPARE(charts.keys(), QStringList({QStringLiteral("Moved at quit")}));
        const std::shared_ptr<DiagramObjectsContainer> kept = charts.first();
        QVERIFY(kept);
        const QList<DiagramPersonBoxObject *> keptBoxes = boxesOf(kept.get());
        // Searches for the moved frame among the boxes instead of assuming that they come back in
        // the same order.
        QVERIFY(std::any_of(keptBoxes.begin(), keptBoxes.end(),
            [&moved](DiagramPersonBoxObject *b) { return b->frame() == moved; }));
        // The tree itself is as it was.
        QCOMPARE(personCountOf(path), persons);
    }

    // Don't Save loses the chart's edits only, and asks nothing more of an unchanged tree; an editor
    // holding no edits lets the database close without a word.
    void closingTheDatabaseWithoutKeepingTheChart()
    {
        // The unedited case runs first and has to close with no sheet at all. The edited case goes
        // through the sheet and discards. Both must end in the same state on disk: no saved chart
        // and the same number of persons.
        for (const bool edited : {false, true}) {
            OpenPedigree db(
                edited ? QStringLiteral("CloseDiscardingEdits") : QStringLiteral("CloseUnedited"));
            QVERIFY(db.window);
            const QString path = db.path;
            const int persons = personCountOf(path);
            DiagramEditWindowController *editor = db.editAncestorChart();
            QVERIFY(editor);
            if (edited) {
                Mouse mouse {editor->editView()};
                DiagramPersonBoxObject *box = boxesOf(editor->container()).first();
                mouse.drag(mouse.pointOf(box), mouse.pointOf(box) + QPointF(-50, 30));
                QTRY_VERIFY(editor->hasUnsavedEdits());
            }
            QPointer<DiagramEditWindowController> guarded = editor;
            db.window->close();
            if (edited) {
                QVERIFY(waitUntil([editor] { return editor->saveSheet() && editor->saveSheet()->isOpen(); }));
                editor->saveSheet()->discardButton()->click();
            }
            QVERIFY(waitUntil([&db] { return !db.document || db.document->isClosed(); }));
            // An editor that is already gone is as good as one without a sheet, so the null check
            // comes first.
            QVERIFY(!guarded || !guarded->saveSheet());
            QVERIFY(!visibleMessageBox(QStringLiteral("SaveChangesAlert")));
            QVERIFY(savedChartsInPackage(path).isEmpty());
            QCOMPARE(personCountOf(path), persons);
        }
    }

    // The session ending leaves no time to ask: the edited chart is kept under the pane's name and
    // saved with the tree.
    void theSessionEndingKeepsTheEditedChart()
    {
        OpenPedigree db(QStringLiteral("SessionEnds"));
        QVERIFY(db.window);
        const QString path = db.path;
        DiagramEditWindowController *editor = db.editAncestorChart();
        QVERIFY(editor);
        // Read before the session ends, as it is the title the kept chart is looked up by
        // afterwards.
        const QString paneName = editor->proposedName();
        QVERIFY(!paneName.isEmpty());
        Mouse mouse {editor->editView()};
        DiagramPersonBoxObject *box = boxesOf(editor->container()).first();
        mouse.drag(mouse.pointOf(box), mouse.pointOf(box) + QPointF(70, 0));
        const QRectF moved = box->frame();
        QTRY_VERIFY(editor->hasUnsavedEdits());
        db.fixture.controller->terminateWithoutAsking();
        // Checked without waiting, unlike the ordinary quit: when the call returns the shutdown
        // must have been carried through, since the session leaves no time for more.
        QCOMPARE(db.fixture.log.calls.count(QStringLiteral("quit")), 1);
        const auto charts = savedChartsInPackage(path);
        QCOMPARE(charts.keys(), QStringList({paneName}));
        QVERIFY(charts.first());
        const QList<DiagramPersonBoxObject *> keptBoxes = boxesOf(charts.first().get());
        QVERIFY(std::any_of(keptBoxes.begin(), keptBoxes.end(),
            [&moved](DiagramPersonBoxObject *b) { return b->frame() == moved; }));
    }

    // Another version of the database arrives and the database closes with no time to ask: the
    // edited chart is kept as Save would keep it, in the copy that holds what was done here.
    void anotherVersionKeepsTheEditedChartInTheCopy()
    {
        OpenPedigree db(QStringLiteral("AnotherVersion"));
        QVERIFY(db.window);
        const QString path = db.path;
        const QFileInfo info(path);
        // Worked out before the other version arrives, while the name is still free. Asked
        // afterwards, the function would pass over the copy just made and name the next free path.
        const QString copy = DatabasesManager::firstFreePath(info.absolutePath(), info.completeBaseName(),
            QLatin1String(CoreDataPackageController::packageExtension));
        DiagramEditWindowController *editor = db.editAncestorChart();
        QVERIFY(editor);
        const QString paneName = editor->proposedName();
        Mouse mouse {editor->editView()};
        DiagramPersonBoxObject *box = boxesOf(editor->container()).first();
        mouse.drag(mouse.pointOf(box), mouse.pointOf(box) + QPointF(40, 30));
        const QRectF moved = box->frame();
        QTRY_VERIFY(editor->hasUnsavedEdits());
        QPointer<DiagramEditWindowController> guarded = editor;

        db.document->presentedItemDidGainVersion();
        QVERIFY(waitUntil([&db] { return !db.document || db.document->isClosed(); }));
        QVERIFY(waitUntil([guarded] { return !guarded; }));
        // The original path must not hold the edited chart. Finding it in the copy alone shows
        // that local work was kept apart from the version that arrived.
        QVERIFY(savedChartsInPackage(path).isEmpty());
        const auto charts = savedChartsInPackage(copy);
        QCOMPARE(charts.keys(), QStringList({paneName}));
        QVERIFY(charts.first());
        const QList<DiagramPersonBoxObject *> keptBoxes = boxesOf(charts.first().get());
        QVERIFY(std::any_of(keptBoxes.begin(), keptBoxes.end(),
            [&moved](DiagramPersonBoxObject *b) { return b->frame() == moved; }));
    }

    // The page settings are part of the chart: changed alone, they are an edit that Undo takes back
    // and that the closing database asks about.
    void changedPageSettingsAreAnEditOfTheChart()
    {
        OpenPedigree db(QStringLiteral("PageSettingsEdit"));
        QVERIFY(db.window);
        DiagramEditWindowController *editor = db.editAncestorChart();
        QVERIFY(editor);
        DiagramObjectsContainer *chart = editor->container();
        DiagramEditViewPageConfiguration *pages = editor->pageConfiguration();
        QVERIFY(pages && pages->isVisible());
        auto *omit = pages->findChild<QCheckBox *>(QStringLiteral("omitEmptyPagesCheckBox"));
        auto *cutMarks = pages->findChild<QCheckBox *>(QStringLiteral("printCutMarksCheckBox"));
        auto *across = pages->findChild<QComboBox *>(QStringLiteral("pagesCountXPopupButton"));
        QVERIFY(omit && cutMarks && across);
        QVERIFY(!editor->hasUnsavedEdits());
        // The starting values are read from the chart instead of being assumed, so the test holds
        // whatever the defaults are.
        const bool omitted = chart->omitEmptyPagesWhenPrintingOrExporting();
        const bool marked = chart->printCutMarks();
        const int pagesAcross = chart->userEnteredPagesCountX();
        ToolbarItemCustomViewValidationToolbarItem *undo = editor->toolbarItem(QStringLiteral("Undo"));

        // Each control is an edit and a step of its own; Undo takes them back one by one and the
        // controls show what the chart holds again.
        UndoManager *steps = chart->undoManager();
        // A check box reacts to clicks on its indicator and label, not on the empty space of a
        // wide widget. Six pixels from the left at half height hits the indicator.
        QTest::mouseClick(omit, Qt::LeftButton, {}, QPoint(6, omit->height() / 2));
        QCOMPARE(chart->omitEmptyPagesWhenPrintingOrExporting(), !omitted);
        QVERIFY(editor->hasUnsavedEdits());
        // Polled, as the step need not be closed at the moment of the click. Waiting here before
        // the next control is used keeps two changes from falling into one step, so the count goes
        // 1, 2, 3.
        QTRY_COMPARE(steps->undoCount(), 1);
        QVERIFY(undo->isEnabled());
        QTest::mouseClick(cutMarks, Qt::LeftButton, {}, QPoint(6, cutMarks->height() / 2));
        QCOMPARE(chart->printCutMarks(), !marked);
        QTRY_COMPARE(steps->undoCount(), 2);
        across->setFocus();
        // The Down key moves to the next entry of the combo box, which here stands for one page
        // more than the current one.
        QTest::keyClick(across, Qt::Key_Down);
        QCOMPARE(chart->userEnteredPagesCountX(), pagesAcross + 1);
        QTRY_COMPARE(steps->undoCount(), 3);
        QTest::mouseClick(undo->view(), Qt::LeftButton);
        QCOMPARE(chart->userEnteredPagesCountX(), pagesAcross);
        // The number is held as the entry's data, so the check does not depend on the wording
        // shown to the user.
        QCOMPARE(across->currentData().toInt(), pagesAcross);
        QCOMPARE(chart->printCutMarks(), !marked);
        QTest::mouseClick(undo->view(), Qt::LeftButton);
        QCOMPARE(chart->printCutMarks(), marked);
        QCOMPARE(cutMarks->isChecked(), marked);
        QCOMPARE(chart->omitEmptyPagesWhenPrintingOrExporting(), !omitted);
        QTest::mouseClick(undo->view(), Qt::LeftButton);
        QCOMPARE(chart->omitEmptyPagesWhenPrintingOrExporting(), omitted);
        QCOMPARE(omit->isChecked(), omitted);
        // With the three steps undone the chart equals its starting state, so it must count as
        // unedited, not merely as having an empty undo stack.
        QVERIFY(!editor->hasUnsavedEdits());
        QVERIFY(!undo->isEnabled());
        // Redo, from the Edit menu's command, brings the last one undone back.
        editor->performAction(QStringLiteral("redo:"), nullptr);
        QCOMPARE(chart->omitEmptyPagesWhenPrintingOrExporting(), !omitted);
        QCOMPARE(omit->isChecked(), !omitted);

        // Only the page settings changed: closing the database asks about the chart.
        db.window->close();
        QVERIFY(waitUntil([editor] { return editor->saveSheet() && editor->saveSheet()->isOpen(); }));
        editor->saveSheet()->cancelButton()->click();
        QVERIFY(waitUntil([editor] { return !editor->saveSheet(); }));
        QVERIFY(db.document && !db.document->isClosed());
    }

    void deletingSavedChartsAsksUnlessSilenced()
    {
        OpenPedigree db(QStringLiteral("DeleteCharts"));
        QVERIFY(db.window);
        for (const char *title : {"First", "Second"}) {
            // No chart data is stored, because the list needs only the records and neither of them
            // is opened.
            SavedChart *record = db.context()->insertNew<SavedChart>();
            record->setTitle(QString::fromLatin1(title));
            record->setCreationDate(QDateTime::currentDateTime());
        }
        db.context()->processPendingChanges();
        QVERIFY(db.openChartsFunction(QStringLiteral("SavedDiagram")));
        QVERIFY(waitUntil([&db] {
            auto *p = db.pane<SavedDiagramsPane>();
            return p && p->savedDiagramsArrayController()
                && p->savedDiagramsArrayController()->rowCount() == 2 && p->removeButton()
                && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        SavedDiagramsPane *list = db.pane<SavedDiagramsPane>();
        list->savedDiagramsTableView()->selectRow(0);
        QVERIFY(list->removeButton()->isEnabled());
        // The box ticked and Cancel: nothing goes, and the next delete asks no more.
        QTest::mouseClick(list->removeButton(), Qt::LeftButton);
        QMessageBox *question = nullptr;
        QVERIFY(waitUntil([&] { return (question = visibleMessageBoxIn(db.window)) != nullptr; }));
        QVERIFY(question->checkBox());
        question->checkBox()->setChecked(true);
        buttonTitled(question, L("CoreCommon", "_Common_CancelButton"))->click();
        QVERIFY(waitUntil([&] { return !visibleMessageBoxIn(db.window); }));
        QCOMPARE(savedChartsOf(db.context()).size(), 2);
        // The choice is kept even though the question itself was cancelled, so the next deletion
        // goes ahead without one.
        QVERIFY(UserDefaults::standardUserDefaults()->boolForKey(
            QStringLiteral("SuppressDeleteSavedViewsAlert")));
        list->savedDiagramsTableView()->selectRow(0);
        list->savedDiagramsTableView()->setFocus();
        // Deletes by key this time, after the button, so the silenced question is shown to hold
        // for both ways. One of the two records goes and the other stays.
        QTest::keyClick(list->savedDiagramsTableView(), Qt::Key_Delete);
        QVERIFY(waitUntil([&db] { return savedChartsOf(db.context()).size() == 1; }));
        QVERIFY(!visibleMessageBoxIn(db.window));
    }

    void selectionFollowsTheMouse()
    {
        EditViewFixture f;
        Mouse mouse {f.view};
        using Objects = QList<BaseDiagramObject *>;
        mouse.click(mouse.pointOf(f.a));
        QCOMPARE(f.view->selectedObjects(), Objects({f.a}));
        // Shift adds, Shift on a selected one takes it off.
        mouse.click(mouse.pointOf(f.b), Qt::ShiftModifier);
        QCOMPARE(f.view->selectedObjects(), Objects({f.a, f.b}));
        mouse.click(mouse.pointOf(f.a), Qt::ShiftModifier);
        QCOMPARE(f.view->selectedObjects(), Objects({f.b}));
        mouse.click(mouse.pointOf(f.a), Qt::ShiftModifier);
        // A plain press on a selected object keeps the selection and drags all of it.
        const QRectF aStart = f.a->frame(), bStart = f.b->frame(), cStart = f.c->frame();
        mouse.drag(mouse.pointOf(f.a), mouse.pointOf(f.a) + QPointF(30, 0));
        // The list follows the order of selection. Since a was taken off and added again it now
        // stands after b, so {a, b} would not match.
        QCOMPARE(f.view->selectedObjects(), Objects({f.b, f.a}));
        // The drag of 30 is in view points, so the distance in chart units depends on the zoom and
        // is measured, not assumed. What matters is that b moved by the same amount and c not at
        // all.
        const double moved = f.a->frame().x() - aStart.x();
        QVERIFY(moved > 0);
        QCOMPARE(f.b->frame().x() - bStart.x(), moved);
        QCOMPARE(f.c->frame(), cStart);
        // One undo step for the whole drag of both.
        f.container.undoManager()->undo();
        QCOMPARE(f.a->frame(), aStart);
        QCOMPARE(f.b->frame(), bStart);
        // A plain press on another object selects it alone.
        mouse.click(mouse.pointOf(f.c));
        QCOMPARE(f.view->selectedObjects(), Objects({f.c}));

        // The band over a and b (and the docking line between them) selects the boxes only.
        const QPointF topLeft = mouse.pointOf(f.a) + QPointF(-80, -60);
        const QPointF bottomRight = mouse.pointOf(f.b) + QPointF(80, 60);
        mouse.send(QEvent::MouseButtonPress, topLeft);
        // Stops halfway, so that the band can be examined while the button is still held. It must
        // be gone again after the release.
        mouse.send(QEvent::MouseMove, (topLeft + bottomRight) / 2);
        QVERIFY(f.view->selectionRectLayer());
        QVERIFY(f.view->selectionRectLayer()->isRedrawing());
        mouse.send(QEvent::MouseMove, bottomRight);
        mouse.send(QEvent::MouseButtonRelease, bottomRight);
        QVERIFY(!f.view->selectionRectLayer());
        QCOMPARE(f.view->selectedObjects(), Objects({f.a, f.b}));
        // With Shift the band adds.
        const QPointF cPoint = mouse.pointOf(f.c);
        // Starts and ends 70 and 40 points from c's middle, outside its half size of at most 50 by
        // 25, so the band begins on empty space and encloses the box.
        mouse.drag(cPoint + QPointF(-70, -40), cPoint + QPointF(70, 40), Qt::ShiftModifier);
        QCOMPARE(f.view->selectedObjects(), Objects({f.a, f.b, f.c}));
        // A click on empty space clears, with Shift it keeps.
        const QPointF empty = cPoint + QPointF(300, 0);
        mouse.click(empty, Qt::ShiftModifier);
        QCOMPARE(f.view->selectedObjects().size(), 3);
        mouse.click(empty);
        QVERIFY(f.view->selectedObjects().isEmpty());
        QVERIFY(f.view->handleLayers().isEmpty());
        // A selection set as a whole replaces the one before, handles and all.
        f.view->setSelectedObjects({f.a, f.b, f.a});
        f.view->setSelectedObjects({f.c});
        QCOMPARE(f.view->selectedObjects(), Objects({f.c}));
        QVERIFY(!f.a->isEditSelected() && !f.b->isEditSelected() && f.c->isEditSelected());
        const QList<DiagramObjectEditHandleLayer *> handles = f.view->handleLayers();
        QVERIFY(!handles.isEmpty());
        QVERIFY(std::all_of(handles.begin(), handles.end(),
            [&f](DiagramObjectEditHandleLayer *handle) { return handle->diagramObject() == f.c; }));
        mouse.click(empty);

        // Select All takes the docking line too (it is an object of the chart); Delete through the
        // responder chain removes the selection and its handles.
        f.view->performAction(QStringLiteral("selectAll:"), nullptr);
        // The three boxes and the docking line make four, while the band above, drawn over the
        // line as well, took just the boxes.
        QCOMPARE(f.view->selectedObjects().size(), 4);
        mouse.click(empty);
        mouse.click(mouse.pointOf(f.c));
        QVERIFY(!f.view->handleLayers().isEmpty());
        QVERIFY(f.view->validateAction(QStringLiteral("delete:")));
        f.view->performAction(QStringLiteral("delete:"), nullptr);
        QVERIFY(!f.container.objects().contains(f.c));
        QVERIFY(f.view->selectedObjects().isEmpty() && f.view->handleLayers().isEmpty());
    }

    // Handles sit in the same layer coordinates as the objects: chart position times zoom, with y
    // negated. A handle at (400, 50) on the chart would belong at (120, -15) for zoom 0.3, so a
    // change of zoom has to move the handles already shown.
    void handlesFollowTheZoom()
    {
        EditViewFixture f;
        f.view->addToSelectedObjects(f.b);
        QCOMPARE(f.view->handleLayers().size(), 8);
        for (float zoom : {0.3f, 0.9f}) {
            f.view->setZoomFactor(zoom, false);
            for (DiagramObjectEditHandleLayer *handle : f.view->handleLayers()) {
                const QPointF point = f.b->editPositionOfHandleAtIndex(handle->index());
                QCOMPARE(handle->position(), QPointF(point.x() * zoom, -point.y() * zoom));
            }
        }
    }

    void stackingWithEverythingSelectedChangesNothing()
    {
        EditViewFixture f;
        f.a->setZPosition(3);
        f.b->setZPosition(-2);
        f.c->setZPosition(7);
        QList<double> before;
        for (BaseDiagramObject *o : f.container.objects())
            before << o->zPosition();
        // With the whole chart passed in there is no other object to go in front of or behind, so
        // the values must stay exactly as they were, gaps and negative numbers included.
        f.view->bringObjectsToFront(f.container.objects());
        f.view->sendObjectsToBack(f.container.objects());
        QList<double> after;
        for (BaseDiagramObject *o : f.container.objects())
            after << o->zPosition();
        QCOMPARE(after, before);
        // b to the front: one above the highest other (c at 7); a and c to the back keep their order.
        f.view->bringObjectsToFront({f.b});
        QCOMPARE(f.b->zPosition(), 8.0);
        // The objects keep their distance from one another: a at 3 and c at 7 stay four apart. As
        // c is the upper of the two, finding it below b and below the docking line is enough to
        // show the same for a.
        f.view->sendObjectsToBack({f.a, f.c});
        QVERIFY(f.c->zPosition() < f.b->zPosition());
        QCOMPARE(f.a->zPosition() - f.c->zPosition(), 3.0 - 7.0);
        QVERIFY(f.c->zPosition() < f.docking->zPosition());
    }

    // Layers run from the bottom row upwards and numbers from the top row downwards. With six
    // pages in three columns, layer 0 starts the bottom row and carries 4, while layer 3 starts
    // the top row and carries 1. Within a row both count from left to right.
    void pageNumbers_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<int>>("numbers");
        // A lone page gets no number, for which the function answers -1.
        QTest::newRow("one page") << 1 << 1 << QList<int>({-1});
        QTest::newRow("six in three columns") << 6 << 3 << QList<int>({4, 5, 6, 1, 2, 3});
        QTest::newRow("four in two columns") << 4 << 2 << QList<int>({3, 4, 1, 2});
        QTest::newRow("three in a row") << 3 << 3 << QList<int>({1, 2, 3});
    }

    void pageNumbers()
    {
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(QList<int>, numbers);
        QList<int> shown;
        for (int i = 0; i < count; ++i)
            shown << DiagramEditView::pageNumberForLayerIndex(i, count, columns);
        QCOMPARE(shown, numbers);
    }

    void thePagesShowTheirNumbers()
    {
        EditViewFixture f;
        // Two across, two down.
        QCOMPARE(f.view->pageLayers().size(), f.container.requiredPagesCount());
        QList<int> shown;
        for (DiagramEditViewPageLayer *page : f.view->pageLayers())
            shown << page->pageNumber();
        QList<int> expected;
        for (int i = 0; i < f.container.requiredPagesCount(); ++i)
            expected << DiagramEditView::pageNumberForLayerIndex(
                i, f.container.requiredPagesCount(), f.container.pagesCountX());
        QCOMPARE(shown, expected);
        // Each number stands on the page that prints with it: page n is the container's page n - 1,
        // counted row by row from the top.
        const double zoom = f.view->zoomFactor();
        for (DiagramEditViewPageLayer *page : f.view->pageLayers()) {
            // Page numbers start at 1 and the container's page indexes at 0. The rectangle is in
            // chart units and has to be scaled with y negated before it can be compared with a
            // layer's frame.
            const QRectF onChart = f.container.displayRectOfPageAtIndex(page->pageNumber() - 1);
            const QPointF middle(onChart.center().x() * zoom, -onChart.center().y() * zoom);
            QVERIFY2(page->frame().contains(middle), qPrintable(QString::number(page->pageNumber())));
        }
        // One page: no number.
        f.container.setPageSize(QSizeF(2000, 2000), 1, 1, 1);
        QCOMPARE(f.view->pageLayers().size(), 1);
        QCOMPARE(f.view->pageLayers().first()->pageNumber(), 0);
        QVERIFY(f.view->pageLayers().first()->pageNumberTextLayer()->isHidden());
    }

    // An extension counts when it follows a dot, in either case of letters, and the name is then
    // left as typed. A name that merely ends in the same letters, as Kampng does, still gets the
    // extension added.
    void exportNamesGetTheirExtensionOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << QStringLiteral("Chart") << QStringLiteral("pdf")
                               << QStringLiteral("Chart.pdf");
        QTest::newRow("upper case") << QStringLiteral("Chart.PDF") << QStringLiteral("pdf")
                                    << QStringLiteral("Chart.PDF");
        QTest::newRow("letters only")
            << QStringLiteral("Kampng") << QStringLiteral("png") << QStringLiteral("Kampng.png");
        QTest::newRow("png") << QStringLiteral("Family.png") << QStringLiteral("png")
                             << QStringLiteral("Family.png");
    }

    void exportNamesGetTheirExtensionOnce()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QFETCH(QString, fileName);
        QCOMPARE(DiagramExportPanels::fileNameWithExtension(name, extension), fileName);
    }

    void exportsWriteOrSayWhy()
    {
        EditViewFixture f;
        QTemporaryDir folder;
        const QString png = folder.filePath(QStringLiteral("chart.png"));
        QVERIFY(DiagramExportPanels::writePNG(&f.window, &f.container, png, QStringLiteral("144")));
        const QImage written(png);
        QVERIFY(!written.isNull());
        // The file stores the resolution in whole dots per metre. 144 dots per inch are about
        // 5669.3 per metre, stored as 5669, which gives 143.99 back, hence the rounding.
        QCOMPARE(qRound(written.dotsPerMeterX() * 0.0254), 144);
        QVERIFY(DiagramExportPanels::writePDF(
            &f.window, &f.container, folder.filePath(QStringLiteral("chart.pdf"))));
        // A folder that is not there: an alert, no success.
        bool told = false;
        // Queued before the call, because the alert may keep the call waiting in an event loop of
        // its own. The timer can fire inside that loop, whereas code after the call would come too
        // late to answer.
        QTimer::singleShot(0, &f.window, [&] {
            waitUntil([&] { return visibleMessageBoxIn(&f.window) != nullptr; });
            if (QMessageBox *box = visibleMessageBoxIn(&f.window)) {
                told = true;
                box->buttons().first()->click();
            }
        });
        QVERIFY(!DiagramExportPanels::writePDF(
            &f.window, &f.container, folder.filePath(QStringLiteral("missing/chart.pdf"))));
        // Makes sure the queued answer has run before the flag is reset for the next case, since
        // both lambdas share it by reference.
        QVERIFY(waitUntil([&] { return told; }));
        // Too large at that resolution: refused before writing.
        const QString huge = folder.filePath(QStringLiteral("huge.png"));
        told = false;
        QTimer::singleShot(0, &f.window, [&] {
            waitUntil([&] { return visibleMessageBoxIn(&f.window) != nullptr; });
            if (QMessageBox *box = visibleMessageBoxIn(&f.window)) {
                told = true;
                box->buttons().first()->click();
            }
        });
        QVERIFY(!DiagramExportPanels::writePNG(&f.window, &f.container, huge, QStringLiteral("20000")));
        QVERIFY(waitUntil([&] { return told; }));
        QVERIFY(!QFileInfo::exists(huge));
        // Text that is negative or not a number falls back to a factor of 1, so the chart comes
        // out in its plain size.
        QCOMPARE(DiagramExportPanels::scalingFactorForResolutionText(QStringLiteral("-3")), 1.0f);
        QCOMPARE(DiagramExportPanels::scalingFactorForResolutionText(QStringLiteral("abc")), 1.0f);
    }

    void screenshotOfAnEditorAtWork()
    {
        OpenPedigree db(QStringLiteral("EditorScreenshot"));
        QVERIFY(db.window);
        DiagramEditWindowController *editor = db.editAncestorChart();
        QVERIFY(editor);
        DiagramEditView *view = editor->editView();
        QList<DiagramPersonBoxObject *> boxes = boxesOf(editor->container());
        // Needs at least three person boxes in the generated chart. The list was taken before the
        // new box is added, so its positions do not shift.
        view->addToSelectedObjects(boxes.at(1));
        view->addToSelectedObjects(boxes.at(2));
        editor->addBoxObject();
        view->addToSelectedObjects(boxes.at(1));
        Mouse mouse {view};
        // A rubber band caught mid-drag.
        const QPointF from(view->width() * 0.55, view->height() * 0.2);
        mouse.send(QEvent::MouseButtonPress, from);
        mouse.send(QEvent::MouseMove, from + QPointF(120, 90));
        QVERIFY(view->selectionRectLayer());
        QVERIFY(!view->handleLayers().isEmpty());
        // The picture is written only when the variable names a folder. The checks around it run
        // either way.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            editor->window()->grab().save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/charteditor.png"));
        // Ends the band before the window is closed, so that the editor is not left in the middle
        // of a drag when its sheet appears.
        mouse.send(QEvent::MouseButtonRelease, from + QPointF(120, 90));
        // Leave without a question: discard.
        QPointer<DiagramEditWindowController> guarded = editor;
        CustomSaveSheetController *sheet = closeAndGetSheet(editor);
        QVERIFY(sheet);
        sheet->discardButton()->click();
        QVERIFY(waitUntil([guarded] { return !guarded; }));
        QVERIFY(savedChartsOf(db.context()).isEmpty());
    }
};

// The class uses Q_OBJECT inside a source file, so the code that moc generates for it has to be
// included here, after the class has been defined.
KW_TEST_MAIN(TestChartEditor)
#include "tst_charteditor.moc"
