/*
 * Takes the merge wizard through its courses as a user would and tests its pages, its sheet and
 * its drop area on their own. The full runs write package files, open one, trigger the Edit menu's
 * command, then take turns waiting for the next visible step and clicking its buttons. At the end
 * they compare the tree with what was noted before. The page tests build a query by hand and give
 * it to a view, so no merge has to run. Animations are switched off before each test, so a step
 * stands in its place as soon as it is shown.
 */
#include "tests/app/Application/DocumentTestFixtures.h"
#include "tests/app/EditSheets/EditSheetTestSheet.h"
#include "tests/support/TestSupport.h"

#include "app/Application/Menus/MainMenu.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/FunctionPanes/Edit/Merge/MergeConflictView.h"
#include "app/FunctionPanes/Edit/Merge/MergeFailedView.h"
#include "app/FunctionPanes/Edit/Merge/MergeFinishedView.h"
#include "app/FunctionPanes/Edit/Merge/MergeImportGedcomProgressView.h"
#include "app/FunctionPanes/Edit/Merge/MergeProgressView.h"
#include "app/FunctionPanes/Edit/Merge/MergeQueryMatchingObjectView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSelectCorrectObjectView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSelectFileURLDropFileView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSelectFileURLView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSelectGedcomMediaFolderURLView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSelectMergeModeView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSheet.h"
#include "app/MainWindow/ConflictResolutionControllerMacUserInterfaceConflictView.h"

#include "KinweaveCore/Merge/MergeController.h"
#include "KinweaveCore/Merge/MergeUserQuery.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView3DViewer.h"
#include "app/FunctionPanes/View/Maps/MapKitView.h"
#include "app/Lists/SegmentedInspectorView.h"
#include "app/Lists/SelectionWidgets.h"

#include "platform/KeyValueCoding.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/ResponderChain.h"

#include <QDialog>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {
// Given to Anna in both packages of a test, so that the merge takes the two as one record without
// asking. Without it she would be just a person with a similar name.
const QUuid annaUuid = QUuid::fromString(QStringLiteral("{0f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a}"));

// Dates go in as text, as a user writes them ("ABT 1850"), because several tests depend on how
// close two such dates are.
Person *addPerson(
    ManagedObjectContext *context, const char *first, const char *last, int gender, const char *birth)
{
    Person *p = context->createNewPerson();
    p->setFirstName(QString::fromUtf8(first));
    p->setLastName(QString::fromUtf8(last));
    p->setGender(gender);
    // An empty text leaves the person without a birth date, and so without one in its row on the
    // question page. The pointer itself must not be null, as its first character is read.
    if (*birth)
        p->setBirthDate(QString::fromUtf8(birth));
    return p;
}

// What the tests compare before a merge and after its undo: each person with its events.
QStringList contentsOf(ManagedObjectContext *context)
{
    QStringList lines;
    // Names and event dates are what gets compared. A change to a name prefix or an identifier
    // does not show here, so tests that care about those check them separately.
    for (Person *person : context->allPersonsInContext()) {
        QStringList events;
        for (PersonEvent *event : person->events())
            events << event->date();
        // Sorted, as the lines are further down, because a merge or its undo may hand the same
        // records back in another order.
        events.sort();
        // Anna Berg, born 1900 and died 1980, becomes "Anna Berg:1900,1980".
        lines << person->firstName() + QLatin1Char(' ') + person->lastName() + QLatin1Char(':')
                + events.join(QLatin1Char(','));
    }
    lines.sort();
    return lines;
}

// Does nothing unless KW_SCREENSHOT_DIR names a folder, so calls can stand anywhere in a test. The
// name "mode" is saved as "merge-mode.png" in that folder; a failed save is passed over.
void screenshot(QWidget *window, const char *name)
{
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty() && window)
        window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/merge-") + QLatin1String(name)
            + QStringLiteral(".png"));
}

// Finds the command by the action name kept in the item's property, so the test does not depend on
// the item's wording or language. Answers null if no menu has it.
QAction *mergeItem(QWidget *window)
{
    QMenu *edit = menuOf(window, QStringLiteral("EditMenu"));
    // Where no menu of that name is found, the window's other menus are searched instead.
    QList<QMenu *> menus = edit ? QList<QMenu *> {edit} : window->findChildren<QMenu *>();
    for (QMenu *menu : menus) {
        // Sent by hand because the menu is never really opened, so that whatever is set up on
        // opening has been done before its items are read.
        emit menu->aboutToShow();
        for (QAction *item : menu->actions()) {
            if (item->property(ResponderChain::actionPropertyName).toString()
                == QLatin1String(MainMenu::openMergeSheetAction))
                return item;
        }
    }
    return nullptr;
}

// Buttons of steps already left can still exist, hidden, under the same name, so just a visible
// one counts. Null means that no such button is on offer, which tests use to show that a step has
// no Cancel.
QPushButton *bottomButton(QDialog *dialog, const char *name)
{
    QPushButton *found = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>(QLatin1String(name))) {
        if (button->isVisible())
            found = button;
    }
    return found;
}

// Drops a file or folder onto the drop area as a file manager would.
bool drop(QWidget *area, const QString &path)
{
    // The events are delivered before sendEvent returns, so the data can live on the stack.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &enter);
    // A widget that refuses the drag never gets the drop, as with the window system. A refusal at
    // either stage answers false.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &dropped);
    return dropped.isAccepted();
}

// Runs the event loop until a step of this type is visible and has its controller, which also lets
// the merge go on meanwhile. Pages without a controller are passed over. A base class finds its
// subclasses too. Answers null when the waiting time runs out, so callers check the result before
// they rely on it.
template<class View>
View *waitForStep(QDialog *dialog)
{
    View *found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (View *view : dialog->findChildren<View *>()) {
            if (view->isVisible() && view->mergeController())
                found = view;
        }
        return found != nullptr;
    });
    return found;
}

} // namespace

// The merge wizard, as the user opens it from the Edit menu and goes through it.
class TestMergeSheet : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The setting outlives a single test, and one test below switches it on, so it is written
        // afresh before each.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            false, QLatin1String(GUIAnimations::animateGUIElementsKey));
    }

    void aPackageMergesAndUndoRestoresTheTree()
    {
        const QString other = QDir(databasesFolder()).filePath(QStringLiteral("Cousins.kwvpkg"));
        // The incoming tree has one person for each course a merge can take: Anna is known by her
        // identifier, Jon is close to somebody and Peter is new.
        makePackageWith(other, [](ManagedObjectContext *context) {
            Person *anna = addPerson(context, "Anna", "Berg", 1, "1900");
            anna->setUniqueUuid(annaUuid);
            anna->setDeathDate(QStringLiteral("1980"));
            anna->setNamePrefix(QStringLiteral("Dr."));
            addPerson(context, "Jon", "Smith", 0, "ABT 1850");
            addPerson(context, "Peter", "Lund", 0, "1920");
        });
        const QString path = QDir(databasesFolder()).filePath(QStringLiteral("Mine.kwvpkg"));
        // The open tree holds the same Anna with another prefix, John as the near match for Jon,
        // and Mary, whom nothing incoming touches.
        makePackageWith(path, [](ManagedObjectContext *context) {
            Person *anna = addPerson(context, "Anna", "Berg", 1, "1900");
            anna->setUniqueUuid(annaUuid);
            anna->setNamePrefix(QStringLiteral("Prof."));
            addPerson(context, "John", "Smith", 0, "12 MAR 1850");
            addPerson(context, "Mary", "Jones", 1, "1855");
        });
        OpenDatabase db(QStringLiteral("Mine"));
        QVERIFY(db.window);
        ManagedObjectContext *context = db.document->managedObjectContext();
        // Noted before the wizard opens; the undo at the end has to lead back to exactly these
        // lines.
        const QStringList before = contentsOf(context);

        QAction *item = mergeItem(db.window);
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        item->trigger();
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
        QVERIFY(dialog);
        auto *mode = waitForStep<MergeSelectMergeModeView>(dialog);
        QVERIFY(mode);
        QVERIFY(bottomButton(dialog, "cancelButton"));
        screenshot(dialog, "mode");
        QTest::mouseClick(
            mode->findChild<QPushButton *>(QStringLiteral("packageModeButton")), Qt::LeftButton);

        auto *file = waitForStep<MergeSelectFileURLView>(dialog);
        QVERIFY(file);
        QPushButton *ok = bottomButton(dialog, "useSelectedFilePathButton");
        QVERIFY(ok);
        QVERIFY(!ok->isEnabled());
        // A GEDCOM file is not what this step takes; the package is.
        QVERIFY(!drop(file->dropFileView(), QFINDTESTDATA("../../../data/gedcom/sample.ged")));
        QVERIFY(drop(file->dropFileView(), other));
        QCOMPARE(file->findChild<QLabel *>(QStringLiteral("fileNameTextField"))->text(),
            QStringLiteral("Cousins.kwvpkg"));
        QVERIFY(ok->isEnabled());
        // OK is rightmost, Cancel left of it.
        QVERIFY(bottomButton(dialog, "cancelButton")->x() < ok->x());
        screenshot(dialog, "input");
        // Every question page the wizard puts on screen, once each.
        QList<QPointer<MergeQueryMatchingObjectView>> questions;
        // With an interval of zero the timer fires whenever the event loop has nothing else to do,
        // so a page that is up for a moment is noticed too.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            for (auto *step : dialog->findChildren<MergeQueryMatchingObjectView *>()) {
                if (step->isVisible() && step->userQuery() && !questions.contains(step))
                    questions.append(step);
            }
        });
        watch.start(0);
        QTest::mouseClick(ok, Qt::LeftButton);

        // Anna shares her identifier and Peter is new: only Jon, a near match of John, is asked about.
        auto *question = waitForStep<MergeQueryMatchingPersonView>(dialog);
        QVERIFY(question);
        // John is the one candidate: neither Anna nor Mary is offered for Jon.
        QCOMPARE(question->numberOfRows(), 1);
        QCOMPARE(question->cellForRow(0)->mainInfoTextField().text, QStringLiteral("John Smith"));
        QPushButton *merge = bottomButton(dialog, "mergeWithSelectedObjectButton");
        QVERIFY(merge && !merge->isEnabled());
        QVERIFY(bottomButton(dialog, "cancelButton")->x() < merge->x());
        AquaSelectionContextualTableView *candidates = question->possibleObjectsTableView();
        // An item view takes its mouse events on the viewport, and visualRect answers in the
        // viewport's coordinates, so the two go together.
        QTest::mouseClick(candidates->viewport(), Qt::LeftButton, {},
            candidates->visualRect(candidates->model()->index(0, 0)).center());
        QVERIFY(merge->isEnabled());
        // The editor on the right is built after the selection has changed. Waiting for it lets
        // the picture below show the finished page.
        KW_RUN_UNTIL(question->editSheetViewForSelectedPossibleObject()
            && !question->editSheetViewForSelectedPossibleObject()->isRebuildPending());
        screenshot(dialog, "question");
        QTest::mouseClick(merge, Qt::LeftButton);

        // Then the values that differ, Anna's prefix and the merged Jon's birth date: the open
        // database's are kept.
        for (int conflict = 0; conflict < 2; ++conflict) {
            // The two conflicts come one after the other, each on a conflict step. The left side
            // is the open database, so both answers keep its values.
            QVERIFY(waitForStep<MergeConflictView>(dialog));
            QTest::mouseClick(bottomButton(dialog, "useLeftVersionButton"), Qt::LeftButton);
        }
        auto *finished = waitForStep<MergeFinishedView>(dialog);
        // The timer's function looks through the dialog, so it is stopped before the dialog goes.
        watch.stop();
        QVERIFY(finished);
        QCOMPARE(questions.size(), qsizetype(1));
        // The merge is done by now, so the last page offers no Cancel.
        QVERIFY(!bottomButton(dialog, "cancelButton"));
        QTableWidget *table = finished->tableView();
        // Persons: added (Peter), merged (Anna, and Jon with John), dropped, and not asked: none.
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("1"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("2"));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("0"));
        QCOMPARE(table->item(0, 4)->text(), QStringLiteral("0"));
        screenshot(dialog, "finished");

        // Three persons were there, Peter makes four, and Jon went into John instead of being
        // added.
        QCOMPARE(context->personCountInContext(), 4);
        Person *anna = nullptr;
        for (Person *p : context->allPersonsInContext()) {
            if (p->uniqueUuid() == annaUuid)
                anna = p;
        }
        QVERIFY(anna);
        QCOMPARE(anna->birthDate(), QStringLiteral("1900"));
        // The open Anna had no death date, so the incoming one is filled in without a conflict.
        // That makes two events, birth and death: the birth they share was not doubled.
        QCOMPARE(anna->deathDate(), QStringLiteral("1980"));
        QCOMPARE(anna->events().size(), qsizetype(2));
        // The prefix did differ, and the left side was chosen for it.
        QCOMPARE(anna->namePrefix(), QStringLiteral("Prof."));

        QTest::mouseClick(bottomButton(dialog, "doneButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // Nothing was saved: the merge is an edit of the open database, taken back in one undo.
        QVERIFY(context->hasChanges());
        // One undo has to be enough. The pending changes are then processed so that the context is
        // up to date before it is read.
        context->undoManager()->undo();
        context->processPendingChanges();
        QCOMPARE(contentsOf(context), before);
    }

    void gedcomFileImportsThenMergesWithFamiliesLinked()
    {
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/royal92.ged");
        OpenDatabase db(QStringLiteral("Royals"));
        QVERIFY(db.window);
        ManagedObjectContext *context = db.document->managedObjectContext();
        // Counted instead of taken as zero, so the check further down holds whatever the database
        // starts with.
        const int personsBefore = context->personCountInContext();
        mergeItem(db.window)->trigger();
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
        QVERIFY(dialog);
        QTest::mouseClick(waitForStep<MergeSelectMergeModeView>(dialog)->findChild<QPushButton *>(
                              QStringLiteral("gedcomModeButton")),
            Qt::LeftButton);
        auto *file = waitForStep<MergeSelectFileURLView>(dialog);
        QVERIFY(file);
        QVERIFY(drop(file->dropFileView(), sharedTestDataPath(QStringLiteral("gedcom/royal92.ged"))));
        QTest::mouseClick(bottomButton(dialog, "useSelectedFilePathButton"), Qt::LeftButton);
        // The media step: skip.
        QTRY_VERIFY(bottomButton(dialog, "skipMediaImportButton"));
        // Both flags are set from the timer, because the import page comes and goes while
        // waitForStep is already waiting for the last page.
        bool importShown = false;
        bool cancelDuringImport = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            for (auto *view : dialog->findChildren<MergeImportGedcomProgressView *>()) {
                if (view->isVisible() && view->mergeController()) {
                    importShown = true;
                    // Once true it stays true, so a Cancel button that shows for a moment during
                    // the import still fails the test.
                    cancelDuringImport = cancelDuringImport || bottomButton(dialog, "cancelButton");
                    screenshot(dialog, "import");
                }
            }
        });
        watch.start(0);
        QTest::mouseClick(bottomButton(dialog, "skipMediaImportButton"), Qt::LeftButton);
        auto *finished = waitForStep<MergeFinishedView>(dialog);
        watch.stop();
        QVERIFY(finished);
        QVERIFY(importShown);
        QVERIFY(!cancelDuringImport);
        // A lower bound, not an exact count: it shows that the bulk of the file has arrived
        // without tying the test to the number of its records.
        QVERIFY(context->personCountInContext() > personsBefore + 3000);
        Person *victoria = nullptr;
        // The file may hold more than one Victoria, so the nine children pick out the one meant.
        // Counting children and partners also shows that families were linked and not just persons
        // added.
        for (Person *p : context->allPersonsInContext()) {
            if (p->firstName().startsWith(QLatin1String("Victoria")) && p->lastName().isEmpty() == false
                && p->allChildren().size() == 9)
                victoria = p;
        }
        QVERIFY(victoria);
        QCOMPARE(victoria->allPartners().size(), qsizetype(1));
        QTest::mouseClick(bottomButton(dialog, "doneButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    void cancelAtAQuestionLeavesTheTreeAsItWas()
    {
        const QString other = QDir(databasesFolder()).filePath(QStringLiteral("Near.kwvpkg"));
        // Peter needs no question and may already have been added when the one about Jon is on
        // screen, so Cancel can have something to take back.
        makePackageWith(other, [](ManagedObjectContext *context) {
            addPerson(context, "Peter", "Lund", 0, "1920");
            addPerson(context, "Jon", "Smith", 0, "ABT 1850");
        });
        const QString path = QDir(databasesFolder()).filePath(QStringLiteral("Kept.kwvpkg"));
        makePackageWith(
            path, [](ManagedObjectContext *context) { addPerson(context, "John", "Smith", 0, "1850"); });
        OpenDatabase db(QStringLiteral("Kept"));
        ManagedObjectContext *context = db.document->managedObjectContext();
        const QStringList before = contentsOf(context);
        // Compared at the end together with the contents: a cancelled merge must not leave a step
        // behind that the user could undo.
        const int steps = context->undoManager()->undoCount();
        mergeItem(db.window)->trigger();
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
        QTest::mouseClick(waitForStep<MergeSelectMergeModeView>(dialog)->findChild<QPushButton *>(
                              QStringLiteral("packageModeButton")),
            Qt::LeftButton);
        auto *file = waitForStep<MergeSelectFileURLView>(dialog);
        QVERIFY(drop(file->dropFileView(), other));
        QTest::mouseClick(bottomButton(dialog, "useSelectedFilePathButton"), Qt::LeftButton);
        auto *question = waitForStep<MergeQueryMatchingPersonView>(dialog);
        QVERIFY(question);
        QTest::mouseClick(bottomButton(dialog, "cancelButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(contentsOf(context), before);
        QCOMPARE(context->undoManager()->undoCount(), steps);
    }

    // The matching question on its own: the incoming John Smith (b. 1850) and two candidates of the
    // open database, answered in each way a user can.
    void theMatchingQuestionAnswersAsTheUserChooses()
    {
        // The two trees live in contexts of their own, without a document or a file. They are
        // declared before the controller and the queries that point to their persons, and so
        // outlive them.
        ManagedObjectContext open;
        Person *john = addPerson(&open, "John", "Smith", 0, "1850");
        Person *jon = addPerson(&open, "Jon", "Smith", 0, "");
        Person *mary = addPerson(&open, "Mary", "Jones", 1, "1855");
        ManagedObjectContext other;
        Person *incoming = addPerson(&other, "John", "Smith", 0, "1850");
        open.processPendingChanges();
        other.processPendingChanges();
        MergeController controller;
        controller.setPrimaryContext(&open);
        // A query keeps one answer, so each part of the test gets a new one with the same two
        // candidates: John at index 0 and Jon at index 1. The test owns them; the page gets plain
        // pointers.
        auto query = [&] {
            auto made = std::make_unique<MergeMatchingObjectUserQuery>(
                &controller, QStringLiteral("Person"), incoming);
            made->addCandidate(john, 0.92);
            made->addCandidate(jon, 0.61);
            return made;
        };
        auto first = query();
        QWidget window;
        window.resize(1024, 556);
        // The page is made from its registered class name, so that name and its constructor are
        // tested along with it. It is declared after the window and therefore deleted first,
        // before the parent it is given below could delete it as well.
        std::unique_ptr<MergeContentView> page(
            ClassRegistry::create<MergeContentView, QRect, MergeController *, MergeUserQuery *>(
                QLatin1String(MergeSheet::matchingQueryViewClassName), QRect(0, 0, 1024, 556), &controller,
                static_cast<MergeUserQuery *>(first.get())));
        QVERIFY(page);
        page->setParent(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *step = page->findChild<MergeQueryMatchingPersonView *>();
        QVERIFY(step);
        QCOMPARE(step->geometry(), window.rect());
        // There is no sheet around this page to lay out its bottom buttons, so the test shows them
        // itself; a hidden button could not be clicked.
        for (QAbstractButton *button : page->leftAlignedBottomButtons() + page->rightAlignedBottomButtons())
            button->show();

        // Scores and texts; the missing date leaves the name alone, centred in its row.
        QCOMPARE(step->numberOfRows(), 2);
        MergeComparisonCellView *cell = step->cellForRow(0);
        QCOMPARE(cell->mainInfoTextField().text, QStringLiteral("John Smith"));
        QCOMPARE(cell->additionalInfoTextField().text, QStringLiteral("1850"));
        // The score is kept as a float. 0.92 as a float is a little more than 0.92 as a double, so
        // the expected value takes the same way through float.
        QCOMPARE(cell->score(), double(0.92f));
        // A line is drawn below a row that has another one after it: row 0 of the two has it, row
        // 1 has not.
        QVERIFY(cell->drawSeparator());
        cell = step->cellForRow(1);
        QCOMPARE(cell->mainInfoTextField().text, QStringLiteral("Jon Smith"));
        QVERIFY(cell->additionalInfoTextField().text.isEmpty());
        QVERIFY(!cell->drawSeparator());
        cell->setFrameSize(QSize(300, 40));
        const QRect centred = cell->mainInfoTextField().frame;
        // QRect puts the centre of an even height at the upper of the two middle lines: a text 20
        // high in a cell 40 high covers 10 to 29, and (10 + 29) / 2 is 19.
        QCOMPARE(centred.center().y(), 19);
        QCOMPARE(cell->scoreBarFrame().x(), 24);
        QCOMPARE(centred.x(), 78);
        // The one cell paints every row: filled for another row, it is laid out for that row.
        cell = step->cellForRow(0);
        QVERIFY(cell->mainInfoTextField().frame != centred);
        QCOMPARE(cell->additionalInfoTextField().frame.y(), 22);

        // A long name is cut in the middle and only then gets the whole name as tool tip.
        cell->setTexts(
            QStringLiteral("Johann Friedrich Wilhelm Maximilian von Smithington-Huntington"), QString());
        QVERIFY(cell->mainInfoTextField().isTruncated());
        QCOMPARE(cell->mainInfoTextField().toolTip(), cell->mainInfoTextField().text);
        // U+2026 is the ellipsis, which stands where the middle of the name was taken out.
        QVERIFY(cell->mainInfoTextField().displayedText().contains(QChar(0x2026)));
        cell->setTexts(QStringLiteral("Jon"), QString());
        QVERIFY(cell->mainInfoTextField().toolTip().isEmpty());

        // Nothing selected: Merge is off, the right side shows the hint.
        QVERIFY(!step->mergeWithSelectedObjectButton()->isEnabled());
        QVERIFY(step->showsSelectDescription());
        QVERIFY(!step->topContainerViewForSelectedPossiblyMatchingObject()->isVisible());
        // The incoming person is shown on the left before anything is selected, but its editor is
        // filled a little later, hence the wait.
        KW_RUN_UNTIL(step->editSheetViewForObjectToMerge()
            && step->editSheetViewForObjectToMerge()->currentRootObject() == incoming);
        QVERIFY(step->editSheetViewForObjectToMerge()->isInReadOnlyMode());
        QVERIFY(step->interactiveTreeViewForObjectToMerge());
        QCOMPARE(step->interactiveTreeViewForObjectToMerge()->viewer()->zoom(), 1.25f);

        AquaSelectionContextualTableView *table = step->possibleObjectsTableView();
        // Works out the place at each call, so it stays right when the list gains rows.
        auto rowCentre = [table](int row) {
            return table->visualRect(table->model()->index(row, 0)).center();
        };
        // Jon is chosen first, so that the double click on John below has to move the selection
        // and cannot pass by finding the old one.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowCentre(1));
        QVERIFY(step->mergeWithSelectedObjectButton()->isEnabled());
        QVERIFY(!step->showsSelectDescription());
        QVERIFY(step->topContainerViewForSelectedPossiblyMatchingObject()->isVisible());
        KW_RUN_UNTIL(step->editSheetViewForSelectedPossibleObject()
            && step->editSheetViewForSelectedPossibleObject()->currentRootObject() == jon);
        QVERIFY(step->interactiveTreeViewForSelectedPossibleObject());
        // A double click answers at once with that row.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QCOMPARE(first->result(), int(MergeMatchingObjectUserQuery::Merge));
        QCOMPARE(first->selectedIndex(), 0);
        // An answered query is let go at once. The step shows none until it is given the next one.
        QVERIFY(!step->userQuery());

        // The next question of the same kind takes the step's place, its selection empty.
        auto second = query();
        // True means that the page could take the query over. The step found at the start stays
        // the same object, so the pointers to it and to its table remain good for the rest of the
        // test.
        QVERIFY(page->setUserQuery(second.get()));
        QCOMPARE(step->userQuery(), second.get());
        QVERIFY(!step->mergeWithSelectedObjectButton()->isEnabled());
        // Drop asks first; Cancel keeps the question open, the second button answers.
        auto answerAlert = [&](const char *button) {
            if (!QTest::qWaitFor(
                    [&] { return step->confirmationAlert() && step->confirmationAlert()->isVisible(); }))
                return false;
            QMessageBox *alert = step->confirmationAlert();
            if (!alert->informativeText().contains(QStringLiteral("John Smith")))
                return false;
            QTest::mouseClick(alert->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
            return QTest::qWaitFor([&] { return !step->confirmationAlert(); });
        };
        QTest::mouseClick(step->dropObjectButton(), Qt::LeftButton);
        QVERIFY(answerAlert("firstButton"));
        // The first button cancels, so neither an answer nor a change of query may have come from
        // it.
        QCOMPARE(second->result(), int(MergeMatchingObjectUserQuery::NoResult));
        QCOMPARE(step->userQuery(), second.get());
        QTest::mouseClick(step->dropObjectButton(), Qt::LeftButton);
        QVERIFY(answerAlert("secondButton"));
        QCOMPARE(second->result(), int(MergeMatchingObjectUserQuery::Drop));
        // Dropping picks no candidate, and an index of -1 says so. An index of 0 would mean John.
        QCOMPARE(second->selectedIndex(), -1);

        auto third = query();
        page->setUserQuery(third.get());
        // Adding as new goes through an alert too, and the second button again confirms.
        QTest::mouseClick(step->addAsNewObjectButton(), Qt::LeftButton);
        QVERIFY(answerAlert("secondButton"));
        QCOMPARE(third->result(), int(MergeMatchingObjectUserQuery::AddAsNew));

        // Select Other: Mary, picked in the popover, joins the list and the selection is cleared.
        auto fourth = query();
        page->setUserQuery(fourth.get());
        // A row is selected beforehand, otherwise nothing would show that adding Mary clears the
        // selection.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QVERIFY(step->mergeWithSelectedObjectButton()->isEnabled());
        QTest::mouseClick(step->selectOtherObjectButton(), Qt::LeftButton);
        auto *picker = qobject_cast<PersonSelectionWidget *>(step->selectOtherObjectWidget());
        QVERIFY(picker);
        KW_RUN_UNTIL(picker->isOpen() && picker->segmentedInspectorView());
        // Stands for a click in the popover's list. The popover's own button becomes available
        // once a person is chosen there.
        picker->segmentedInspectorView()->setSelectedObjects({kvcVariant(mary)});
        KW_RUN_UNTIL(picker->selectButton()->isEnabled());
        QTest::mouseClick(picker->selectButton(), Qt::LeftButton);
        // John and Jon make two rows and Mary comes last as row 2. She is a new candidate and not
        // yet an answer: the selection is empty, Merge is off again and the query is still open.
        QCOMPARE(step->numberOfRows(), 3);
        QCOMPARE(step->cellForRow(2)->mainInfoTextField().text, QStringLiteral("Mary Jones"));
        QCOMPARE(step->selectedRow(), -1);
        QVERIFY(!step->mergeWithSelectedObjectButton()->isEnabled());
        QCOMPARE(fourth->result(), int(MergeMatchingObjectUserQuery::NoResult));
        // The page still shows the fourth query, which is destroyed before it, as locals go in
        // reverse order. So the page is taken down while the query exists.
        page->teardown();
    }

    // The list takes floor(30 % of the width); the sides share the rest, the right one as wide as
    // the left one or one narrower; the step's own frames follow.
    void theColumnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        // 30 % of 600 is 180. The remaining 420 lose one pixel on each side of the list, which
        // leaves 418, or 209 for each side: 209 + 1 + 180 + 1 + 209 = 600.
        QTest::newRow("600") << 600 << 180 << 209 << 209;
        // 30 % of 601 is 180.3, cut to 180. That leaves 419 for the sides, and the odd pixel goes
        // to the left: 210 + 1 + 180 + 1 + 209 = 601.
        QTest::newRow("601") << 601 << 180 << 210 << 209;
        QTest::newRow("1000") << 1000 << 300 << 349 << 349;
    }
    void theColumnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, list);
        QFETCH(int, left);
        QFETCH(int, right);
        QCOMPARE(MergeComparisonView::possibleObjectsTableViewWidth(width), list);
        QCOMPARE(MergeComparisonView::leftColumnWidth(width), left);
        QCOMPARE(MergeComparisonView::rightColumnWidth(width), right);
        ManagedObjectContext other;
        // A source as the incoming record also shows that the view is picked by the query's
        // entity. No controller and no candidates are needed to lay out the columns.
        ManagedObject *source = other.createNewSource();
        MergeMatchingObjectUserQuery query(nullptr, QStringLiteral("Source"), source);
        std::unique_ptr<MergeQueryMatchingObjectView> step(
            MergeQueryMatchingObjectView::queryMatchingObjectViewForUserQuery(
                &query, QRect(0, 0, width, 400)));
        QVERIFY(qobject_cast<MergeQueryMatchingSourceView *>(step.get()));
        const int header = step->headerHeight();
        QVERIFY(header > 16);
        // For a width of 600 the left side covers 0 to 208, the list 210 to 389 and the right side
        // 391 to 599. The columns 209 and 390 stay free between them.
        QCOMPARE(step->topContainerViewForObjectToMerge()->geometry(), QRect(0, header, left, 400 - header));
        QCOMPARE(step->possibleObjectsTableView()->geometry(), QRect(left + 1, header, list, 400 - header));
        QCOMPARE(step->topContainerViewForSelectedPossiblyMatchingObject()->geometry(),
            QRect(width - right, header, right, 400 - header));
        // No candidates: the hint sits centred in the right column.
        const QRect hint = step->selectDescriptionRect();
        QVERIFY(hint.isValid());
        // For a width of 600 the right column starts at 391 and its middle is 391 + 104 = 495. One
        // pixel either way is allowed because a centre is rounded to whole pixels.
        QVERIFY(std::abs(hint.center().x() - (width - right + right / 2)) <= 1);
        step->teardown();
    }

    // Two places of the open database share the incoming place's name: the wizard asks which one
    // it is, with the event that uses it and its person beside the question.
    void thePlaceQuestionShowsTheChosenPlaceAlone()
    {
        const QString other = QDir(databasesFolder()).filePath(QStringLiteral("Travellers.kwvpkg"));
        makePackageWith(other, [](ManagedObjectContext *context) {
            Person *carl = addPerson(context, "Carl", "Berg", 0, "1870");
            Place *springfield = context->createNewPlace();
            springfield->setPlace(QStringLiteral("Springfield"));
            // Carl's birth event is there because he was given a birth date. It ties the incoming
            // place to an event and a person, which the question then shows as its context.
            carl->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier))
                ->setAssignedPlace(springfield);
        });
        const QString path = QDir(databasesFolder()).filePath(QStringLiteral("Towns.kwvpkg"));
        makePackageWith(path, [](ManagedObjectContext *context) {
            addPerson(context, "Mary", "Jones", 1, "1855");
            // Two places of one name that differ in their position, so the name alone cannot
            // settle which is meant.
            for (double longitude : {-89.65, -72.59}) {
                Place *place = context->createNewPlace();
                place->setPlace(QStringLiteral("Springfield"));
                Coordinate *coordinate = place->createCoordinate();
                // Pairs each longitude with its latitude: -89.65 lies below -80 and gets 39.8,
                // while -72.59 gets 42.1.
                coordinate->setLatitude(longitude < -80 ? 39.8 : 42.1);
                coordinate->setLongitude(longitude);
            }
        });
        OpenDatabase db(QStringLiteral("Towns"));
        QVERIFY(db.window);
        ManagedObjectContext *context = db.document->managedObjectContext();
        mergeItem(db.window)->trigger();
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
        QTest::mouseClick(waitForStep<MergeSelectMergeModeView>(dialog)->findChild<QPushButton *>(
                              QStringLiteral("packageModeButton")),
            Qt::LeftButton);
        QVERIFY(drop(waitForStep<MergeSelectFileURLView>(dialog)->dropFileView(), other));
        QTest::mouseClick(bottomButton(dialog, "useSelectedFilePathButton"), Qt::LeftButton);

        auto *question = waitForStep<MergeSelectCorrectObjectView>(dialog);
        QVERIFY(question);
        QCOMPARE(question->numberOfRows(), 2);
        QVERIFY(question->cellForRow(0)->mainInfoTextField().text.startsWith(QStringLiteral("Springfield")));
        // The event that uses the place in an editor, Carl in a tree.
        auto *event = qobject_cast<EditSheetView *>(question->topLeftView());
        QVERIFY(event);
        // The editor exists before it has been given its event, so the test waits for the event
        // and not just for the view.
        KW_RUN_UNTIL(dynamic_cast<PersonEvent *>(event->currentRootObject()));
        QVERIFY(event->isInReadOnlyMode());
        QVERIFY(qobject_cast<InteractiveTreeView *>(question->bottomLeftView()));
        QPushButton *select = bottomButton(dialog, "selectObjectButton");
        QVERIFY(select && !select->isEnabled());
        QVERIFY(question->showsSelectDescription());
        // With nothing selected there is no place to show, so the right corners have no views yet,
        // and the hint is there instead.
        QVERIFY(!question->topRightView() && !question->bottomRightView());

        AquaSelectionContextualTableView *table = question->possibleObjectsTableView();
        const QPoint second = table->visualRect(table->model()->index(1, 0)).center();
        // A double click only selects.
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, second);
        // The query is still open, unlike in the question about matching persons, where a double
        // click answers it.
        QVERIFY(question->userQuery());
        QVERIFY(select->isEnabled());
        const QList<Place *> places = context->objectsOfEntityAs<Place>(QStringLiteral("Place"));
        auto *editor = qobject_cast<EditSheetView *>(question->topRightView());
        QVERIFY(editor);
        KW_RUN_UNTIL(dynamic_cast<Place *>(editor->currentRootObject()));
        // The place is read from the editor, so the test need not know which of the two stands in
        // the second row. The map and, after the merge, Carl's birth are checked against this same
        // place.
        auto *chosen = static_cast<Place *>(editor->currentRootObject());
        auto *map = qobject_cast<MapKitView *>(question->bottomRightView());
        QVERIFY(map);
        // The other Springfield must not be on the map, or the user could not tell which one is
        // selected.
        QCOMPARE(map->objectsForPlaces(), (QList<ManagedObject *> {chosen}));
        QCOMPARE(map->annotations().size(), qsizetype(1));
        QVERIFY(!question->showsSelectDescription());
        screenshot(dialog, "place-question");

        QTest::mouseClick(select, Qt::LeftButton);
        QVERIFY(waitForStep<MergeFinishedView>(dialog));
        // The number of places has not grown: the incoming Springfield became the chosen one and
        // was not added beside it.
        QCOMPARE(context->objectsOfEntityAs<Place>(QStringLiteral("Place")).size(), places.size());
        Person *carl = nullptr;
        for (Person *p : context->allPersonsInContext()) {
            if (p->firstName() == QLatin1String("Carl"))
                carl = p;
        }
        QVERIFY(carl);
        QCOMPARE(carl->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier))
                     ->assignedPlace(),
            chosen);
        QTest::mouseClick(bottomButton(dialog, "doneButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    // A record in both databases with different values: the wizard shows both sides, the user
    // picks a value per property and resolves; Cancel at that step leaves the tree as it was.
    void conflictingValuesAreChosenPropertyByProperty()
    {
        const QString other = QDir(databasesFolder()).filePath(QStringLiteral("Theirs.kwvpkg"));
        // Surname and prefix differ from the open database, while the birth date is the same. Two
        // properties are therefore in conflict and the date is not.
        makePackageWith(other, [](ManagedObjectContext *context) {
            Person *anna = addPerson(context, "Anna", "Berg-Lund", 1, "1900");
            anna->setUniqueUuid(annaUuid);
            anna->setNamePrefix(QStringLiteral("Dr."));
        });
        const QString path = QDir(databasesFolder()).filePath(QStringLiteral("Ours.kwvpkg"));
        makePackageWith(path, [](ManagedObjectContext *context) {
            Person *anna = addPerson(context, "Anna", "Berg", 1, "1900");
            anna->setUniqueUuid(annaUuid);
            anna->setNamePrefix(QStringLiteral("Prof."));
        });
        OpenDatabase db(QStringLiteral("Ours"));
        ManagedObjectContext *context = db.document->managedObjectContext();
        const QStringList before = contentsOf(context);
        const int steps = context->undoManager()->undoCount();
        // Leads the wizard as far as the start of the merge. It is used twice, first for a run
        // that is cancelled and then for one that is resolved. It answers the dialog, so its steps
        // are not checked inside but by the caller, who waits for the conflict.
        const auto startMerge = [&]() -> QDialog * {
            mergeItem(db.window)->trigger();
            auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
            QTest::mouseClick(waitForStep<MergeSelectMergeModeView>(dialog)->findChild<QPushButton *>(
                                  QStringLiteral("packageModeButton")),
                Qt::LeftButton);
            auto *file = waitForStep<MergeSelectFileURLView>(dialog);
            (void)drop(file->dropFileView(), other);
            QTest::mouseClick(bottomButton(dialog, "useSelectedFilePathButton"), Qt::LeftButton);
            return dialog;
        };

        QDialog *dialog = startMerge();
        auto *step = waitForStep<MergeConflictView>(dialog);
        QVERIFY(step);
        ConflictResolutionControllerMacUserInterfaceConflictView *view = step->conflictView();
        QCOMPARE(view->geometry(), step->rect());
        // From the right: Resolve, the right version, the left version, then the wizard's Cancel.
        QPushButton *resolve = bottomButton(dialog, "resolveButton");
        QPushButton *right = bottomButton(dialog, "useRightVersionButton");
        QPushButton *left = bottomButton(dialog, "useLeftVersionButton");
        QPushButton *cancel = bottomButton(dialog, "cancelButton");
        QVERIFY(resolve && right && left && cancel);
        QVERIFY(cancel->x() < left->x() && left->x() < right->x() && right->x() < resolve->x());
        QVERIFY(!resolve->isEnabled());
        // Keyed by property, which lets the clicks below find a row by name. The keys of a QMap
        // come out sorted, so the comparison does not depend on the order of the rows on screen.
        QMap<QString, ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView *>
            rows;
        for (auto *row : view->propertiesTableView()->propertyViews())
            rows.insert(row->propertyKey(),
                qobject_cast<
                    ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView *>(
                    row));
        QCOMPARE(rows.keys(), (QStringList {QStringLiteral("lastName"), QStringLiteral("namePrefix")}));
        // Left is the open database and right the incoming one, the same sides as on the two
        // buttons.
        QCOMPARE(rows[QStringLiteral("namePrefix")]->leftValueLabel()->text(), QStringLiteral("Prof."));
        QCOMPARE(rows[QStringLiteral("namePrefix")]->rightValueLabel()->text(), QStringLiteral("Dr."));
        screenshot(dialog, "conflict");
        // Resizing the sheet keeps the conflict on the whole step.
        dialog->resize(dialog->width() + 120, dialog->height() + 60);
        // The step is laid out again after the resize, perhaps not at once, so the comparison is
        // repeated for a while.
        QTRY_COMPARE(view->geometry(), step->rect());

        // Cancel here: the merge ends and the tree is as it was.
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(contentsOf(context), before);
        // contentsOf does not look at prefixes, so the undo count adds a check that no edit was
        // left behind.
        QCOMPARE(context->undoManager()->undoCount(), steps);

        dialog = startMerge();
        step = waitForStep<MergeConflictView>(dialog);
        QVERIFY(step);
        view = step->conflictView();
        // The kept pointers belong to the dialog that has been closed, so they have to be replaced
        // by the rows of the new one before click() uses them.
        rows.clear();
        for (auto *row : view->propertiesTableView()->propertyViews())
            rows.insert(row->propertyKey(),
                qobject_cast<
                    ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView *>(
                    row));
        const int width = view->propertiesTableView()->width();
        // Clicks the middle of a column: a range that starts at 200 and is 100 wide is hit at x =
        // 250. The side is chosen by the column that is clicked.
        const auto click = [&](const QString &key, ConflictResolutionColumnRange range) {
            QWidget *row = rows[key];
            QTest::mouseClick(
                row, Qt::LeftButton, {}, QPoint(range.location + range.length / 2, row->height() / 2));
        };
        click(QStringLiteral("namePrefix"),
            ConflictResolutionControllerMacUserInterfacePropertiesTableView::
                viewXRangeForPropertyRightSideValueForWidth(width));
        resolve = bottomButton(dialog, "resolveButton");
        // One of the two properties is decided, which is not enough. Resolve becomes available
        // when the second one is chosen as well.
        QVERIFY(!resolve->isEnabled());
        click(QStringLiteral("lastName"),
            ConflictResolutionControllerMacUserInterfacePropertiesTableView::
                viewXRangeForPropertyLeftSideValueForWidth(width));
        QVERIFY(resolve->isEnabled());
        QTest::mouseClick(resolve, Qt::LeftButton);
        QVERIFY(waitForStep<MergeFinishedView>(dialog));
        Person *anna = nullptr;
        for (Person *p : context->allPersonsInContext()) {
            if (p->uniqueUuid() == annaUuid)
                anna = p;
        }
        QVERIFY(anna);
        // The prefix comes from the right and the surname from the left, so the values were taken
        // one by one and not as a whole side.
        QCOMPARE(anna->namePrefix(), QStringLiteral("Dr."));
        QCOMPARE(anna->lastName(), QStringLiteral("Berg"));
        QTest::mouseClick(bottomButton(dialog, "doneButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    // The person, family and source questions and the place question on the sample tree, as a user
    // sees them (saved with KW_SCREENSHOT_DIR).
    void questionsOnTheSampleTree()
    {
        {
            // The block ends the fixture and its controller before the database is opened below.
            ControllerFixture copying;
            copying.controller->copySampleTreeIfNecessary();
        }
        OpenDatabase db(QStringLiteral("Sample Tree"));
        QVERIFY(db.window);
        ManagedObjectContext *context = db.document->managedObjectContext();
        MergeController controller;
        controller.setPrimaryContext(context);
        const QList<Person *> persons = context->allPersonsInContext();
        const QList<Family *> families = context->objectsOfEntityAs<Family>(QStringLiteral("Family"));
        const QList<ManagedObject *> sources = context->objectsOfEntity(QStringLiteral("Source"));
        const QList<Place *> places = context->objectsOfEntityAs<Place>(QStringLiteral("Place"));
        // Makes sure of the indexes used below: three persons, three families and two places.
        // Sources are not asked for here, because the loop can do without them.
        QVERIFY(persons.size() > 3 && families.size() > 2 && places.size() > 1);
        context->processPendingChanges();
        // tryToEdit compares with this number each time, so nothing in this test may make an
        // undoable change of its own.
        const int undoSteps = context->undoManager()->undoCount();
        // A user who tries to change what a question shows: every block the step lists is there,
        // and typing into its fields changes nothing.
        auto tryToEdit = [&](EditSheetView *editor, MergeComparisonView *step) {
            EditSheetViewContentView *content = editor ? editor->currentContentView() : nullptr;
            if (!content || !editor->isInReadOnlyMode())
                return false;
            // The step names the blocks it wants for this record. A block that could not be made
            // would otherwise go unnoticed.
            if (content->contentSubViews().size()
                != step->contentSubViewClassNamesForEditSheetView(editor, content->rootObject()).size())
                return false;
            for (QWidget *field : content->findChildren<QWidget *>()) {
                // Hidden fields and other kinds of widget are passed over, since a user could not
                // type into them.
                if (!field->isVisible()
                    || !(qobject_cast<QLineEdit *>(field) || qobject_cast<QPlainTextEdit *>(field)
                        || qobject_cast<QTextEdit *>(field)))
                    continue;
                QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
                QTest::keyClicks(field, QStringLiteral("Zz"));
                // Return ends the input, as some fields may pass their text on just then.
                QTest::keyClick(field, Qt::Key_Return);
            }
            // A click may have opened a popover, which would lie over the next field or editor.
            BaseFloatingWidget::closeCurrentTopmostWidget();
            // Changes still pending might not be in the undo count yet, so they are processed
            // before it is read.
            context->processPendingChanges();
            return context->undoManager()->undoCount() == undoSteps;
        };
        // One question to show: the first object is the incoming record and the other two are its
        // candidates. The name serves both as the picture's file name and as the message of a
        // failed check.
        struct Shown
        {
            const char *name;
            QString entity;
            QList<ManagedObject *> objects;
        };
        QList<ManagedObject *> personObjects, familyObjects;
        for (Person *person : persons.mid(0, 3))
            personObjects.append(person);
        for (Family *family : families.mid(0, 3))
            familyObjects.append(family);
        const QList<Shown> shown = {{"person-question", QStringLiteral("Person"), personObjects},
            {"family-question", QStringLiteral("Family"), familyObjects},
            {"source-question", QStringLiteral("Source"), sources.mid(0, 3)}};
        for (const Shown &kind : shown) {
            // Persons and families were counted above, so sources alone may fall short of three,
            // and their question is then left out.
            if (kind.objects.size() < 3) {
                QCOMPARE(kind.entity, QStringLiteral("Source"));
                continue;
            }
            // All three records come from the same tree. That is enough to show a question,
            // because no merge is carried out.
            MergeMatchingObjectUserQuery query(&controller, kind.entity, kind.objects[0]);
            query.addCandidate(kind.objects[1], 0.8);
            query.addCandidate(kind.objects[2], 0.55);
            QWidget window;
            window.resize(1024, 556);
            // Declared after the query and the window, so the step goes first and is not left for
            // its parent to delete.
            std::unique_ptr<MergeQueryMatchingObjectView> step(
                MergeQueryMatchingObjectView::queryMatchingObjectViewForUserQuery(&query, window.rect()));
            QVERIFY(step);
            step->setParent(&window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            AquaSelectionContextualTableView *table = step->possibleObjectsTableView();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                table->visualRect(table->model()->index(0, 0)).center());
            KW_RUN_UNTIL(step->editSheetViewForSelectedPossibleObject()
                && !step->editSheetViewForSelectedPossibleObject()->isRebuildPending());
            // The trees move their camera onto the root first.
            QTest::qWait(800);
            screenshot(&window, kind.name);
            // The incoming record and the selected candidate have an editor each, and neither may
            // be open to changes.
            QVERIFY2(tryToEdit(step->editSheetViewForObjectToMerge(), step.get()), kind.name);
            QVERIFY2(tryToEdit(step->editSheetViewForSelectedPossibleObject(), step.get()), kind.name);
            // An empty block says so, without inviting a click that would write.
            for (QLabel *label : step->findChildren<QLabel *>())
                QVERIFY(!label->isVisible() || !label->text().contains(QStringLiteral("Click to")));
            step->teardown();
        }
        Place *first = places[0];
        PersonEvent *event = nullptr;
        for (Person *person : persons) {
            // The loops run on to the end, but the first event with a place is kept because event
            // is no longer null after it.
            for (PersonEvent *candidate : person->events()) {
                if (!event && candidate->assignedPlace())
                    event = candidate;
            }
        }
        QVERIFY(event);
        // Beside the two places to choose from, the query carries an event that uses a place and
        // the event's person. They fill the two corners on the left.
        MergeSelectCorrectObjectUserQuery query(
            &controller, first, {places[0], places[1]}, event, event->person());
        QWidget window;
        window.resize(1024, 556);
        MergeSelectCorrectObjectView step(window.rect(), &controller, &query);
        step.setParent(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(qobject_cast<EditSheetView *>(step.topLeftView()));
        QVERIFY(step.bottomLeftView());
        AquaSelectionContextualTableView *table = step.possibleObjectsTableView();
        QTest::mouseClick(
            table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
        QVERIFY(qobject_cast<MapKitView *>(step.bottomRightView()));
        auto *placeEditor = qobject_cast<EditSheetView *>(step.topRightView());
        // tryToEdit gives up on an editor without content, so both editors have to be built before
        // they are tried.
        KW_RUN_UNTIL(placeEditor->currentContentView() && !placeEditor->isRebuildPending());
        auto *eventEditor = qobject_cast<EditSheetView *>(step.topLeftView());
        KW_RUN_UNTIL(eventEditor->currentContentView() && !eventEditor->isRebuildPending());
        QTest::qWait(800);
        screenshot(&window, "place-question-sample");
        QVERIFY(tryToEdit(eventEditor, &step));
        QVERIFY(tryToEdit(placeEditor, &step));

        // Without context the left corners stay empty, and a place can still be chosen.
        MergeSelectCorrectObjectUserQuery bare(&controller, first, {places[0], places[1]}, nullptr, nullptr);
        MergeSelectCorrectObjectView plain(QRect(0, 0, 1024, 556), &controller, &bare);
        QVERIFY(!plain.topLeftView() && !plain.bottomLeftView());
        QVERIFY(!plain.selectObjectButton()->isEnabled());
        // This step is never shown, so the row is selected and the answer given by direct calls
        // instead of mouse clicks.
        plain.possibleObjectsTableView()->selectRow(1);
        QVERIFY(plain.selectObjectButton()->isEnabled());
        plain.selectObject();
        QCOMPARE(bare.selectedIndex(), 1);
        // As with the other questions, the step lets go of its query once it is answered.
        QVERIFY(!plain.userQuery());
        plain.teardown();
        step.teardown();
        // The step is a local and must not be deleted by its parent. Once detached, it no longer
        // matters which of the two goes first.
        step.setParent(nullptr);
    }

    void anUnreadableFileEndsOnTheFailedStep()
    {
        QTemporaryDir folder;
        const QString broken = folder.filePath(QStringLiteral("broken.GED"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file exists, can be opened and has a fitting extension, but holds nothing except
        // control characters. It therefore fails when it is read, not when it is chosen.
        file.write(QByteArray(200, '\x02'));
        file.close();
        OpenDatabase db(QStringLiteral("Failing"));
        ManagedObjectContext *context = db.document->managedObjectContext();
        const QStringList before = contentsOf(context);
        mergeItem(db.window)->trigger();
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
        QTest::mouseClick(waitForStep<MergeSelectMergeModeView>(dialog)->findChild<QPushButton *>(
                              QStringLiteral("gedcomModeButton")),
            Qt::LeftButton);
        auto *step = waitForStep<MergeSelectFileURLView>(dialog);
        // Chosen in the panel, with capitals in the extension.
        QTest::mouseClick(step->findChild<QPushButton *>(QStringLiteral("chooseButton")), Qt::LeftButton);
        auto *panel = waitForVisible<QFileDialog>(QStringLiteral("MergeSelectFilePanel"));
        QVERIFY(panel);
        panel->selectFile(broken);
        // QFileDialog::accept is protected, so it is called by name through the meta object.
        QMetaObject::invokeMethod(panel, "accept");
        QCOMPARE(step->fileURL(), broken);
        QCOMPARE(step->findChild<QLabel *>(QStringLiteral("fileNameTextField"))->text(),
            QStringLiteral("broken.GED"));
        QVERIFY(bottomButton(dialog, "useSelectedFilePathButton")->isEnabled());
        // Dropping the same file ends alike and changes nothing.
        QSignalSpy changes(step->dropFileView(), &MergeSelectFileURLDropFileView::fileURLChanged);
        QVERIFY(drop(step->dropFileView(), broken));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(step->dropFileView()->fileURL(), broken);
        QTest::mouseClick(bottomButton(dialog, "useSelectedFilePathButton"), Qt::LeftButton);
        // The contents are not looked at when the file is chosen, so the wizard goes on to the
        // media step as usual and fails later, during the import.
        QTRY_VERIFY(bottomButton(dialog, "skipMediaImportButton"));
        // A file is no media folder; the folder step has one header, its own.
        auto *folderStep = waitForStep<MergeSelectGedcomMediaFolderURLView>(dialog);
        QVERIFY(folderStep);
        QCOMPARE(folderStep->findChildren<QLabel *>(QStringLiteral("headerTextField")).size(), qsizetype(1));
        QVERIFY(!drop(folderStep->dropFileView(), broken));
        screenshot(dialog, "media");
        QTest::mouseClick(bottomButton(dialog, "skipMediaImportButton"), Qt::LeftButton);
        auto *failed = waitForStep<MergeFailedView>(dialog);
        QVERIFY(failed);
        // The message names the file, and the reason has to say something too. Its wording is left
        // open, as it can depend on where the reading stopped.
        QVERIFY(failed->findChild<QLabel *>(QStringLiteral("localizedErrorDescriptionTextField"))
                    ->text()
                    .contains(QStringLiteral("broken.GED")));
        QVERIFY(!failed->findChild<QLabel *>(QStringLiteral("localizedErrorFailureReasonTextField"))
                     ->text()
                     .isEmpty());
        // There is nothing left to cancel after a failure; Done closes the sheet.
        QVERIFY(!bottomButton(dialog, "cancelButton"));
        screenshot(dialog, "failed");
        QTest::mouseClick(bottomButton(dialog, "doneButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(contentsOf(context), before);
    }

    // The sheet's own rules, with the requests sent by the test in place of the controller's.
    void theSheetAnswersEachRequest()
    {
        OpenDatabase db(QStringLiteral("Scripted"));
        mergeItem(db.window)->trigger();
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
        QVERIFY(dialog);
        // The sheet is the controller's delegate. The test keeps hold of it and calls the
        // delegate's methods itself, in an order no real merge has to follow. With no sheet open,
        // value(0) answers null.
        auto *sheet = qobject_cast<MergeSheet *>(BaseSheet::openSheetsOnWindow(db.window).value(0));
        QVERIFY(sheet);
        MergeController *controller = sheet->mergeController();
        MergeContentView *first = sheet->currentContentView();
        QVERIFY(qobject_cast<MergeSelectMergeModeView *>(first));
        const QList<QAbstractButton *> buttons = sheet->rightAlignedBottomButtons();

        // The same class again changes nothing, not even the buttons.
        sheet->askDelegateForMergeModeForMergeController(controller);
        QCOMPARE(sheet->currentContentView(), first);
        QCOMPARE(sheet->rightAlignedBottomButtons(), buttons);
        // Progress while another step is shown is dropped.
        sheet->mergeControllerDidMerge(controller, 1, 2, QString(), QString(), true);
        QCOMPARE(sheet->currentContentView(), first);

        sheet->mergeControllerStartedMerging(controller);
        auto *progress = qobject_cast<MergeProgressView *>(sheet->currentContentView());
        QVERIFY(progress);
        sheet->mergeControllerDidMerge(controller, 37, 100, QString(), QString(), true);
        QCOMPARE(progress->indicatorValue(), 37);
        QCOMPARE(progress->findChild<QLabel *>(QStringLiteral("mergeProgressTextField"))->text(),
            QStringLiteral("37 of 100 ()"));
        screenshot(dialog, "progress");

        // The controller about to cancel removes the step at once; once it has cancelled, the sheet closes.
        const QPointer<MergeSheet> alive(sheet);
        sheet->mergeControllerWillCancelMerging(controller);
        // The dialog is still there at this moment, but without a step. It closes after the second
        // call, which says that the controller has finished cancelling.
        QVERIFY(!sheet->currentContentView());
        sheet->mergeControllerCanceledMerging(controller);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QTRY_VERIFY(!alive);
    }

    // With animations on, a step slides in for half a second; a request that arrives meanwhile waits
    // for the end of the move instead of starting another one inside it.
    void stepsSlideAndRequestsWaitForTheMove()
    {
        OpenDatabase db(QStringLiteral("Sliding"));
        mergeItem(db.window)->trigger();
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
        QVERIFY(dialog);
        auto *sheet = qobject_cast<MergeSheet *>(BaseSheet::openSheetsOnWindow(db.window).value(0));
        QVERIFY(sheet);
        MergeController *controller = sheet->mergeController();
        // Switched on after the wizard has opened, so its first page came up without a move and
        // the slide measured below is the one the test starts.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            true, QLatin1String(GUIAnimations::animateGUIElementsKey));
        QStringList seen;
        // Fires 100 ms into the slide. That can happen because the slide runs the event loop while
        // mergeControllerStartedMerging has not yet returned. The step is noted before and after
        // the request, so a switch made at once would show in the second entry.
        QTimer::singleShot(100, sheet, [&] {
            seen << QString::fromLatin1(sheet->currentContentView()->metaObject()->className());
            sheet->askDelegateForFileURLForMergeMode(0, controller);
            seen << QString::fromLatin1(sheet->currentContentView()->metaObject()->className());
        });
        QElapsedTimer clock;
        clock.start();
        sheet->mergeControllerStartedMerging(controller);
        // The call comes back when the move is over. The 50 ms below half a second leave room for
        // the timers' inexactness.
        QVERIFY(clock.elapsed() >= 450);
        // Switched off before the checks, so that closing the sheet at the end needs no slide, and
        // so that a failed check does not leave the animations on.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            false, QLatin1String(GUIAnimations::animateGUIElementsKey));
        // The file step came after the progress step had arrived, not in the middle of its move.
        QCOMPARE(seen, (QStringList {"MergeSelectMergeModeView", "MergeSelectMergeModeView"}));
        QVERIFY(qobject_cast<MergeSelectFileURLView *>(sheet->currentContentView()));
        // The waiting step has to fill the content area at the end and not stand where a slide was
        // broken off.
        QCOMPARE(sheet->currentContentView()->geometry(), sheet->contentView()->rect());
        sheet->cancelMerge();
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    void theImportDisplayThrottlesItsRedraws()
    {
        // The display does its own throttling, so it can be tested without a controller or a
        // wizard around it.
        MergeImportGedcomProgressView view(QRect(0, 0, 600, 400), nullptr);
        view.show();
        QVERIFY(view.shouldAddCancelButton() == false);
        // A negative value stands for progress of unknown extent and makes the bar run without a
        // value.
        view.setProgress(-1);
        QVERIFY(view.isIndeterminate());
        // The first update always redraws; the many that follow within a fifth of a second do not.
        QCOMPARE(view.redrawCount(), 1);
        for (int i = 0; i < 50; ++i)
            view.setInformativeTextString(QString::number(i));
        // The fifty texts come far quicker than the 200 ms between two redraws, so the count stays
        // at the one made by the first update.
        QCOMPARE(view.redrawCount(), 1);
        view.setProgress(0.5);
        QVERIFY(!view.isIndeterminate());
        // The value is taken over at once even though no redraw is due: the throttle holds back
        // the painting and not the state.
        QCOMPARE(view.progress(), 0.5);
        view.setProgress(-1);
        // The last value stays the progress while the bar runs without one.
        QCOMPARE(view.progress(), 0.5);
        // 250 ms is longer than the 200 ms between two redraws, so the next update is painted
        // again and brings the count to 2.
        QTest::qWait(250);
        view.setProgressTextUnderIndicator(QStringLiteral("later"));
        QCOMPARE(view.redrawCount(), 2);
        // The headline shows at once and leaves the throttle alone.
        view.setHeadlineTextString(QStringLiteral("Reading"));
        QCOMPARE(view.redrawCount(), 2);
    }

    void drops_data()
    {
        // The first two columns set up the drop area as a step would, the next two say what is
        // dropped, and the last says whether it is taken.
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<bool>("folders");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<bool>("accepted");
        const QStringList gedcom {"ged", "gedcom", "uged", "uged16", "txt"};
        const QStringList package {"kwv", "kwvsql", "kwvpkg"};
        // Extensions are compared without regard to capitals: "GED" passes for "ged".
        QTest::newRow("GED in capitals") << gedcom << false << "TREE.GED" << false << true;
        QTest::newRow("other extension") << gedcom << false << "tree.pdf" << false << false;
        QTest::newRow("folder on a file step") << gedcom << false << "pictures" << true << false;
        // A package is a folder on disk but counts as a file here because of its extension. That
        // is why it is taken where the plain folder "pictures" is refused, although folders is
        // false in both rows.
        QTest::newRow("package folder") << package << false << "Tree.kwvpkg" << true << true;
        QTest::newRow("file on the media step") << QStringList() << true << "tree.ged" << false << false;
        QTest::newRow("folder on the media step") << QStringList() << true << "pictures" << true << true;
        // With no extensions and no folders allowed there is nothing that fits, so an area set up
        // for no known mode takes nothing.
        QTest::newRow("unknown mode refuses all") << QStringList() << false << "tree.ged" << false << false;
    }
    void drops()
    {
        QFETCH(QStringList, extensions);
        QFETCH(bool, folders);
        QFETCH(QString, name);
        QFETCH(bool, isFolder);
        QFETCH(bool, accepted);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        // Whether the path is a file or a folder matters, so it has to exist on disk. The contents
        // do not, so the file stays empty.
        if (isFolder) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        MergeSelectFileURLDropFileView area;
        area.resize(200, 200);
        area.setAllowedExtensions(extensions);
        area.setOnlyAllowFolders(folders);
        QSignalSpy changes(&area, &MergeSelectFileURLDropFileView::fileURLChanged);
        QCOMPARE(drop(&area, path), accepted);
        // A refused drop leaves the area without a path, and the highlight of the drag must be
        // gone in either case.
        QCOMPARE(area.fileURL(), accepted ? path : QString());
        QVERIFY(!area.isHighlighted());
        // The same file again changes nothing.
        drop(&area, path);
        // Two drops of an accepted path report one change, because the second brings the path
        // already held. Refused ones report none.
        QCOMPARE(changes.count(), accepted ? 1 : 0);
    }

    void theCommandIsOffInAReadOnlyDatabase()
    {
        OpenDatabase db(QStringLiteral("ReadOnly"));
        QVERIFY(db.document);
        // Set on the database that is already open, so the command has to ask for the state each
        // time it is validated and cannot rely on what held at opening.
        db.document->managedObjectContext()->coreDataPackageController()->setReadOnlyMode(true);
        QAction *item = mergeItem(db.window);
        QVERIFY(item);
        // The item is still in the menu. Asking the document directly tests the rule itself,
        // without depending on when the menu last brought its items up to date.
        QVERIFY(!db.document->validateAction(QLatin1String(MainMenu::openMergeSheetAction)));
    }
};

KW_TEST_MAIN(TestMergeSheet)
#include "tst_mergesheet.moc"
