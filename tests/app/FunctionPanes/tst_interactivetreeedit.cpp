/*
 * Tests the editor that sits beside an interactive family tree: which person or family it shows,
 * what typing in it changes, and what the Touch Bar and the FamilySearch button do for the
 * selection. Each test opens a tree pane on a database of its own, selects something by click or
 * by call, waits until the inline edit sheet has that object as its root, and then looks up the
 * sheet's blocks. The pane updates through the event loop, so the helpers poll for a state before
 * a test reads it. A rebuild or a new pane replaces views, so pointers to blocks have to be
 * fetched again afterwards.
 */
#include "tests/app/FunctionPanes/InteractiveTreeTestData.h"

#include "tests/app/EditSheets/EditSheetTestSheet.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView3DViewer.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetListPersonControl.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPaneContentViews.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane_InlineEditorBlocks.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane_SectionedPersonListView.h"
#include "app/Lists/SegmentedInspectorView.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewFamilyInfo.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

using namespace InteractiveTreeTestData;

namespace {
using EditTab = InteractiveTreePane_SectionedPersonListView_EditContentView;
using Placeholder = InteractiveTreePane_SectionedPersonListView_EditContentView_NoRootObjectPlaceholderView;
using CompactPersonEvents =
    InteractiveTreePane_SectionedPersonListView_EditContentView_PersonEventsContentView;
using CompactPersonFamilyEvents =
    InteractiveTreePane_SectionedPersonListView_EditContentView_PersonFamilyEventsContentView;
using CompactFamilyEvents =
    InteractiveTreePane_SectionedPersonListView_EditContentView_FamilyEventsContentView;
using CompactPersonFacts = InteractiveTreePane_SectionedPersonListView_EditContentView_PersonFactsContentView;
using ParentRelationshipType =
    InteractiveTreePane_SectionedPersonListView_EditContentView_ParentRelationshipType;

// Gives null when the pane's list view is absent or of another type, so a test can verify the
// result and a polling helper can simply try again.
EditTab *editTabOf(InteractiveTreePane *pane)
{
    auto *list = qobject_cast<InteractiveTreePane_SectionedPersonListView *>(pane->sectionedPersonListView());
    return list ? list->editContentView() : nullptr;
}

// Looks the sheet up afresh on each call and gives null while there is no edit tab, which lets it
// stand inside a wait condition.
EditSheetView *inlineSheet(InteractiveTreePane *pane)
{
    EditTab *tab = editTabOf(pane);
    return tab ? tab->editSheetView() : nullptr;
}

// The inline editor shows root (after its rebuild).
bool showsRoot(InteractiveTreePane *pane, ManagedObject *root)
{
    // The root alone is not enough: while a rebuild is pending, the blocks need not belong to the
    // new root yet. Waiting for both lets callers look up blocks straight after this returns true.
    return runLoopUntil([&] {
        EditSheetView *sheet = inlineSheet(pane);
        return sheet && !sheet->isRebuildPending() && sheet->currentRootObject() == root;
    });
}

// Waits until the sheet has no root object and shows a placeholder of the expected class. The
// result of the wait is dropped because the pointer carries it: null means that the time ran out.
Placeholder *shownPlaceholder(InteractiveTreePane *pane)
{
    Placeholder *found = nullptr;
    (void)runLoopUntil([&] {
        EditSheetView *sheet = inlineSheet(pane);
        // Assigned anew at each poll, so a placeholder seen earlier is not returned once the sheet
        // has a root again.
        found = sheet && !sheet->currentRootObject()
            ? qobject_cast<Placeholder *>(sheet->currentPlaceholderView())
            : nullptr;
        return found != nullptr;
    });
    return found;
}

QStringList headerTitles(BaseEditSheetListContentSubView *list)
{
    QStringList titles;
    for (qint64 column = 0; column < list->numberOfColumns(); ++column)
        titles.append(list->headerTitleForColumn(column));
    return titles;
}

// Asks for each column's share at a list width of 400 and rounds it to two decimals, so that it
// can be compared with literals: a share of 0.3333 would become 0.33.
QList<float> widths(BaseEditSheetListContentSubView *list)
{
    QList<float> shares;
    for (qint64 column = 0; column < list->numberOfColumns(); ++column)
        shares.append(std::round(list->columnWidthPercentageOfColumn(column, 400) * 100) / 100);
    return shares;
}

// Reports a login without any sign-in, so code that asks the coordinator takes the signed-in path
// during the test.
class SignedIn : public FamilySearchCoordinator
{
public:
    using FamilySearchCoordinator::FamilySearchCoordinator;
    bool isLoggedIn() const override { return true; }
};

// The status of a person as the test sets it; it records being stopped.
class SettableStatus : public FamilySearchPersonStatusController
{
public:
    using FamilySearchPersonStatusController::FamilySearchPersonStatusController;
    using FamilySearchPersonStatusController::setReadyOrdinancesResults;
    using FamilySearchPersonStatusController::setState;
    void stop() override
    {
        // The pointer is optional; a status whose test does not care about stopping leaves it
        // null.
        if (stopped)
            *stopped = true;
        FamilySearchPersonStatusController::stop();
    }
    // Points to a bool owned by the test, which must live at least until stop() has run. The flag
    // lies outside the object so that the test can read it even when the controller itself is
    // gone.
    bool *stopped = nullptr;
};

// Eva Lund with two husbands; a marriage to each, a residence in the first.
void twoMarriages(ManagedObjectContext *context)
{
    // Of the family events only the marriage has a ready row.
    for (ConclusionType *type :
        context->allConclusionTypesWithEntityName(QStringLiteral("ConclusionFamilyEventType")))
        type->setShowAsPlaceholder(type->identifier() == QLatin1String("_FamilyEvent_Marriage"));
    Person *eva = person(context, "Eva", "Lund", 1);
    // The tests that use this family fetch Eva back through startPerson() instead of searching for
    // her by name.
    context->setStartPerson(eva);
    for (const char *name : {"Anton", "Bengt"}) {
        Family *family = context->createNewFamily();
        family->setMan(person(context, name, "Ek", 0));
        family->setWoman(eva);
        FamilyEvent *marriage = family->createNewFamilyEvent();
        marriage->setConclusionType(
            context->findConclusionTypeForIdentifier(QStringLiteral("_FamilyEvent_Marriage")));
        // Different years tell the marriages apart: Anton's is 1920 and Bengt's is 1935.
        marriage->setDate(name[0] == 'A' ? QStringLiteral("1920") : QStringLiteral("1935"));
    }
    // The test of the marriage dates takes the first family in the same way and expects 1920
    // there, so this has to be the family with Anton.
    Family *first = eva->familiesWithPersonAsParent().first();
    // The residence gets a type but no date. Eva's list therefore has three rows, of which two
    // show a date.
    FamilyEvent *residence = first->createNewFamilyEvent();
    residence->setConclusionType(
        context->findConclusionTypeForIdentifier(QStringLiteral("_FamilyEvent_Residence")));
}
} // namespace

class TestInteractiveTreeEdit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row, so a row starts from
    // the same settings as the first one did.
    void init()
    {
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        // Without animations the cards do not travel to their places, which matters to tests that
        // click at a card's centre or compare pictures of it.
        defaults->setBoolForKey(false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        for (const QString &key : defaults->allKeys()) {
            // Stored settings outlive a pane. Clearing those with this prefix keeps one test's
            // choices from deciding how the next test's pane opens.
            if (key.startsWith(QLatin1String("InteractiveTreePane_")))
                defaults->removeObjectForKey(key);
        }
    }

    // A click on a card edits that person beside the tree; a typed first name reaches the database
    // and the card; a family shows the family's blocks; two selected or none show the placeholder;
    // Back from another function brings the selection back.
    void editingBesideTheTree()
    {
        EditorPaneTestDatabase db(QStringLiteral("TreeEditPath"), threeGenerations);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        EditTab *tab = editTabOf(pane);
        QVERIFY(tab);
        // The inspector beside the tree has three tabs. No tab is chosen here and the stored
        // settings are cleared, so the Edit tab has to be the one that comes up by itself.
        QCOMPARE(pane->segmentedInspectorView()->segmentedInspectorContentViews().size(), qsizetype(3));
        KW_RUN_UNTIL(tab->isVisible());
        QCOMPARE(tab->title(), QStringLiteral("Edit"));
        Person *lina = named(db.context(), "Lina"), *erik = named(db.context(), "Erik");
        // Before any click the editor already shows Lina, the root of the tree.
        QVERIFY(showsRoot(pane, lina));

        InteractiveTreeView *tree = pane->interactiveTreeView();
        InteractiveTreeView3DViewer *viewer = tree->viewer();
        // Erik's card must be laid out first, because the click below needs the centre of that
        // card.
        KW_RUN_UNTIL(tree->infoContainer()->infoForPerson(erik));
        QTest::mouseClick(viewer, Qt::LeftButton, {}, centreOf(pane, erik));
        QVERIFY(showsRoot(pane, erik));
        // A click changes what is edited but leaves the root of the tree alone.
        QCOMPARE(rootOf(pane), lina);
        // The narrow column: base font 10, every block at full width, no bars.
        EditSheetView *sheet = inlineSheet(pane);
        QVERIFY(!sheet->topBorderView() && !sheet->bottomBorderView());
        // Finding the compact class shows that the narrow editor uses its own block for events and
        // not the one of the full editor.
        QVERIFY(db.sheetBlock<CompactPersonEvents>(sheet));
        QVERIFY(db.sheetBlock<ParentRelationshipType>(sheet));
        auto *names = db.sheetBlock<EditPersonSheetPane_NameContentView>(sheet);
        QVERIFY(names);
        QCOMPARE(names->baseFontSize(), 10.0f);

        // The card's rectangle is kept and used for both pictures, so a difference between them
        // comes from what is drawn in the same place.
        const QRect card = viewer->rectOfInfo(tree->infoContainer()->infoForPerson(erik)).toRect();
        const QImage before = viewer->grab(card).toImage();
        auto *first = names->findChild<QWidget *>(QStringLiteral("firstName"));
        QVERIFY(first);
        // The first name may be a combo box or a plain field. With an editable combo box the keys
        // have to go to its inner line edit; otherwise the widget itself is used.
        auto *combo = qobject_cast<QComboBox *>(first);
        QWidget *field = combo && combo->lineEdit() ? combo->lineEdit() : first;
        // A widget gets the keyboard focus only in an active window, so the window has to be
        // active before the wait for hasFocus() can succeed.
        db.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(db.window));
        field->setFocus();
        KW_RUN_UNTIL(field->hasFocus());
        // Selects the old name so that the typed one replaces it; without this the new letters
        // would be added to what is already there.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("Erich"));
        // Return ends the editing, which makes the field hand its text to the person.
        QTest::keyClick(field, Qt::Key_Return);
        // The name has to arrive in the database first and then on the card; both are polled, as
        // neither needs to have happened when the key click returns.
        KW_RUN_UNTIL((erik->firstName()) == (QStringLiteral("Erich")));
        KW_RUN_UNTIL(viewer->grab(card).toImage() != before);
        db.grab(QStringLiteral("InteractiveTreeInlineEditor"));

        // A family: its partners and events.
        Family *young = erik->familiesWithPersonAsParent().first();
        // Selects the family through the tree's own call instead of a click on a card.
        tree->setSelectedObjects({kvcVariant(young)});
        QVERIFY(showsRoot(pane, young));
        // The sheet view is the same as for Erik, but its blocks now follow the family: the
        // family's events are there and the person's events are gone.
        QVERIFY(db.sheetBlock<CompactFamilyEvents>(sheet));
        QVERIFY(!db.sheetBlock<CompactPersonEvents>(sheet));

        // None selected: the request to select someone; two selected: a blank placeholder.
        QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(12, viewer->height() - 12));
        // The click lies 12 pixels in from the lower left corner. That the selection becomes empty
        // confirms that there is no card at that point.
        KW_RUN_UNTIL(tree->selectedObjects().isEmpty());
        Placeholder *placeholder = shownPlaceholder(pane);
        QVERIFY(placeholder);
        // State 1 carries a message, state 0 is the blank one without a text field; the two cases
        // below differ in just this.
        QCOMPARE(placeholder->state(), 1);
        QVERIFY(placeholder->stateMessageTextField());
        QVERIFY(placeholder->stateMessageTextField()->text().startsWith(QStringLiteral("Select a person")));
        // Selecting Lina in between makes the first placeholder go away. Otherwise
        // shownPlaceholder() could return at once with the one left from the empty selection.
        tree->setSelectedObjects({kvcVariant(lina)});
        QVERIFY(showsRoot(pane, lina));
        tree->setSelectedInfos(
            {tree->infoContainer()->infoForPerson(erik), tree->infoContainer()->infoForPerson(lina)});
        placeholder = shownPlaceholder(pane);
        QVERIFY(placeholder);
        QCOMPARE(placeholder->state(), 0);
        QVERIFY(!placeholder->stateMessageTextField());

        // Leave for the person editor and come back: Eva is selected again.
        Person *eva = named(db.context(), "Eva");
        // Eva is not the root, so finding her selected after the return shows that the selection
        // was restored and not just reset to the root, Lina.
        QTest::mouseClick(viewer, Qt::LeftButton, {}, centreOf(pane, eva));
        QVERIFY(showsRoot(pane, eva));
        QVERIFY(db.chooseFunction(QStringLiteral("EditPersonSheet")));
        // The old pane has to be gone first; otherwise the wait after going back could be met by
        // the pane that is being left.
        KW_RUN_UNTIL(!db.pane<InteractiveTreePane>());
        db.navigation()->goBackInHistory();
        // A pane can exist before its tree view does, so the condition asks for both before the
        // tree is used.
        KW_RUN_UNTIL(db.pane<InteractiveTreePane>() && db.pane<InteractiveTreePane>()->interactiveTreeView());
        // The return makes a new pane. The earlier pane, tree, viewer, sheet and tab pointers
        // belong to the former one and must not be used from here on.
        pane = db.pane<InteractiveTreePane>();
        KW_RUN_UNTIL((pane->interactiveTreeView()->selectedObjects()) == (QVariantList {kvcVariant(eva)}));
        QVERIFY(showsRoot(pane, eva));
        QCOMPARE(rootOf(pane), lina);

        // Asking to edit a record from inside opens its full editor; selecting one only beeps.
        tab = editTabOf(pane);
        // The tab is asked directly, as the sheet would ask it. After a request to select, the
        // same pane is still there; after a request to edit, the full person editor takes its
        // place.
        tab->editSheetViewRequestsSelectionOfObjct(inlineSheet(pane), lina);
        QCOMPARE(db.pane<InteractiveTreePane>(), pane);
        tab->editSheetViewRequestsEditForObject(inlineSheet(pane), eva);
        KW_RUN_UNTIL(db.pane<EditPersonSheetPane>());
    }

    // With the editor visible, the first person of an empty database (made in another window)
    // roots the tree; the Touch Bar's button of an empty database makes the start person.
    void anEmptyDatabaseGetsItsFirstPerson()
    {
        EditorPaneTestDatabase db(QStringLiteral("EmptyTree"), [](ManagedObjectContext *) {});
        InteractiveTreePane *pane = openTree(db, false);
        QVERIFY(pane);
        EditTab *tab = editTabOf(pane);
        QVERIFY(tab);
        // The tab must be observing the database before a person is added, or the insertion could
        // pass unnoticed and the wait below would not end well.
        KW_RUN_UNTIL(tab->isVisible() && tab->isObservingContext());
        Placeholder *placeholder = shownPlaceholder(pane);
        QVERIFY(placeholder);
        // Nothing is selected here either, but with no person to choose from the placeholder is
        // the blank one, not the request to select someone.
        QCOMPARE(placeholder->state(), 0);

        auto *bar = qobject_cast<TouchBar *>(pane->touchBar());
        QVERIFY(bar);
        // An empty database offers a single button of its own, followed by the proxy that stands
        // for the items of other responders.
        QCOMPARE(bar->defaultItemIdentifiers(),
            (QStringList {QStringLiteral("addFirstPersonButton"),
                QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier)}));
        QCOMPARE(bar->principalItemIdentifier(), QStringLiteral("addFirstPersonButton"));

        // The person is created in the database without going through the pane, so the tree can
        // learn of it only by observing the change.
        Person *elsewhere = person(db.context(), "Ida", "Holm", 1);
        KW_RUN_UNTIL((rootOf(pane)) == (elsewhere));
        QVERIFY(showsRoot(pane, elsewhere));

        // Once there are persons, the button does nothing.
        pane->createFirstPersonFromTouchBar();
        // The count is still 1, the person made elsewhere; a second one would mean that the button
        // had ignored that the database is no longer empty.
        QCOMPARE(db.context()->personCountInContext(), 1);

        // The button acts only on an empty database and the first one now has a person, so a
        // second database is needed to see it work.
        EditorPaneTestDatabase fresh(QStringLiteral("EmptyTreeTouchBar"), [](ManagedObjectContext *) {});
        // From here on the pane pointer stands for the second database's pane, and the Touch Bar
        // has to be fetched from it again.
        pane = openTree(fresh, false);
        QVERIFY(pane);
        bar = qobject_cast<TouchBar *>(pane->touchBar());
        QVERIFY(bar && bar->pressItem(QStringLiteral("addFirstPersonButton")));
        QCOMPARE(fresh.context()->personCountInContext(), 1);
        Person *made = fresh.context()->anyPersonInContext();
        // The person made by the button has to take on each role at once: start person, root of
        // the tree, selection and root of the inline editor.
        QCOMPARE(fresh.context()->startPerson(), made);
        QCOMPARE(rootOf(pane), made);
        QCOMPARE(pane->interactiveTreeView()->selectedObjects(), QVariantList {kvcVariant(made)});
        QVERIFY(showsRoot(pane, made));
    }

    // A click on another card hands the keyboard to the first field of the editor beside the tree.
    void aClickOnACardPutsTheKeyboardIntoTheEditor()
    {
        EditorPaneTestDatabase db(QStringLiteral("ThreeGenerations"), threeGenerations);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        db.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(db.window));
        InteractiveTreeView3DViewer *viewer = pane->interactiveTreeView()->viewer();
        // The keyboard starts in the tree, so finding it in the sheet later proves that the click
        // moved it.
        viewer->setFocus();
        Person *erik = named(db.context(), "Erik");
        QTest::mouseClick(viewer, Qt::LeftButton, {}, centreOf(pane, erik));
        QTRY_COMPARE(pane->interactiveTreeView()->selectedObjects(), QVariantList {kvcVariant(erik)});
        // The wait includes the rebuild because the focus has to land in a field of Erik's blocks,
        // not in one that the rebuild is about to replace.
        KW_RUN_UNTIL(inlineSheet(pane) && inlineSheet(pane)->currentRootObject() == erik
            && !inlineSheet(pane)->isRebuildPending());
        EditSheetView *sheet = inlineSheet(pane);
        // Accepts focus in a widget inside the sheet; which field it is shows below, where the
        // typed text must arrive as the first name.
        KW_RUN_UNTIL(QApplication::focusWidget() && sheet->isAncestorOf(QApplication::focusWidget()));
        // What is typed goes into the person's first name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // The keys go to whatever widget has the focus and not to a field found by name. Focus in
        // another field would leave the first name unchanged and fail the test.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Erich"));
        // Leaving the field with Tab stores the text too; the first test ends its input with
        // Return instead.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(erik->firstName(), QStringLiteral("Erich"));
    }

    // The compact lists' columns: their headers, shares of the width and the full list's columns.
    void compactColumns_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QList<float>>("shares");
        // Holds, for each compact column, the index of the column it stands for in the full list.
        // The compact lists have fewer columns, so their own indexes cannot be used there.
        QTest::addColumn<QList<qint64>>("fullColumns");
        const QString type = QStringLiteral("Type"), date = QStringLiteral("Date"),
                      place = QStringLiteral("Place");
        QTest::newRow("person events") << QStringLiteral("PersonEvents") << QStringList {type, date, place}
                                       << QList<float> {0.3f, 0.35f, 0.35f} << QList<qint64> {4, 5, 6};
        // Has a fourth column, Partner, because a person's events can come from several families.
        // The four shares, 0.22, 0.3, 0.24 and 0.24, add up to the full width.
        QTest::newRow("person's family events")
            << QStringLiteral("PersonFamilyEvents")
            << QStringList {type, date, place, QStringLiteral("Partner")}
            << QList<float> {0.22f, 0.3f, 0.24f, 0.24f} << QList<qint64> {4, 5, 6, 7};
        // The mapping is not a plain offset: compact columns 0, 1 and 2 stand for 4, 5 and 7, so
        // full column 6 is passed over.
        QTest::newRow("family events") << QStringLiteral("FamilyEvents") << QStringList {type, date, place}
                                       << QList<float> {0.28f, 0.3f, 0.42f} << QList<qint64> {4, 5, 7};
        QTest::newRow("facts") << QStringLiteral("PersonFacts") << QStringList {type, QStringLiteral("Value")}
                               << QList<float> {0.5f, 0.5f} << QList<qint64> {4, 5};
    }

    void compactColumns()
    {
        QFETCH(QString, block);
        QFETCH(QStringList, headers);
        QFETCH(QList<float>, shares);
        QFETCH(QList<qint64>, fullColumns);
        EditorPaneTestDatabase db(QStringLiteral("TreeEditColumns"), threeGenerations);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        Person *erik = named(db.context(), "Erik");
        // The block of family events belongs to a family as root; the other three blocks belong to
        // a person, so here Erik himself is selected.
        if (block == QLatin1String("FamilyEvents"))
            pane->interactiveTreeView()->setSelectedObjects(
                {kvcVariant(erik->familiesWithPersonAsParent().first())});
        else
            pane->interactiveTreeView()->setSelectedObjects({kvcVariant(erik)});
        EditSheetView *sheet = inlineSheet(pane);
        KW_RUN_UNTIL(sheet && sheet->currentRootObject());
        BaseEditSheetListContentSubView *list = nullptr;
        QList<qint64> mapped;
        // Takes any of the four block classes, because the column mapping is read through the
        // concrete class while the shared checks use the base pointer. A null block leaves the
        // mapping empty and is caught by the check of the list below.
        const auto take = [&](auto *found) {
            list = found;
            if (found)
                for (qint64 column = 0; column < found->numberOfColumns(); ++column)
                    mapped.append(found->fullColumnOf(column));
        };
        if (block == QLatin1String("PersonEvents"))
            take(db.sheetBlock<CompactPersonEvents>(sheet));
        else if (block == QLatin1String("PersonFamilyEvents"))
            take(db.sheetBlock<CompactPersonFamilyEvents>(sheet));
        else if (block == QLatin1String("FamilyEvents"))
            take(db.sheetBlock<CompactFamilyEvents>(sheet));
        else
            take(db.sheetBlock<CompactPersonFacts>(sheet));
        QVERIFY(list);
        QCOMPARE(headerTitles(list), headers);
        QCOMPARE(widths(list), shares);
        QCOMPARE(mapped, fullColumns);
        // The compact headers consist of text alone, so no column may deliver an image.
        for (qint64 column = 0; column < list->numberOfColumns(); ++column)
            QVERIFY(list->headerImageForColumn(column).isNull());
        // A list that nobody has sorted yet is ordered by its first column, the type.
        QCOMPARE(list->sortedByColumn(), qint64(0));
    }

    // The type pop-up's "Foster" stores 3; a relation added in the family editor shows at once; a
    // person without parents shows the empty text.
    void childRelationTypes()
    {
        EditorPaneTestDatabase db(QStringLiteral("TreeEditRelations"), threeGenerations);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        Person *lina = named(db.context(), "Lina");
        QVERIFY(showsRoot(pane, lina));
        auto *list = db.sheetBlock<ParentRelationshipType>(inlineSheet(pane));
        QVERIFY(list);
        // Lina starts with one relation, to the family of her parents; the second one is added
        // further down.
        QCOMPARE(list->childRelations().size(), qsizetype(1));
        QCOMPARE(list->countDisplayString(), QStringLiteral("1"));
        ChildRelation *relation = list->childRelations().first();
        // Rows are found by the object they represent, so the test does not depend on their order.
        BaseEditSheetListContentSubViewRowView *row = list->findRowForRepresentedObject(kvcVariant(relation));
        QVERIFY(row);
        // The pop-up is the second control of the row. value() gives null for an index that does
        // not exist, so a shorter row fails the check below instead of reading past the end.
        auto *popUp = qobject_cast<EditSheetListPopUpMenuControl *>(row->controls().value(1));
        QVERIFY(popUp);
        QCOMPARE(popUp->currentText(), L("CoreChildRelations", "_ChildRelationType_Biological"));
        QCOMPARE(popUp->menu().size(), qsizetype(4));
        QCOMPARE(popUp->menu().at(3).title, QStringLiteral("Foster"));
        // The menu is asked for after the pop-up has been shown, as there has to be an open one to
        // pick from.
        popUp->showPopup();
        QMenu *menu = popUp->openMenu();
        QVERIFY(menu);
        // Triggering the action runs it but does not close the menu, hence the call after it. The
        // entry at index 3 is the last of the four, and its index equals the type that is stored.
        menu->actions().at(3)->trigger();
        menu->close();
        QCOMPARE(relation->type(), 3);

        // Another family takes her in as a child, as the family editor does.
        Family *foster = db.context()->createNewFamily();
        foster->setMan(person(db.context(), "Olof", "Ek", 0));
        // The change is made in the model alone. The list is not told, and has to go from one
        // relation to two by itself.
        foster->addChildToFamily(lina);
        KW_RUN_UNTIL((list->childRelations().size()) == (qsizetype(2)));
        // The new row is awaited separately, as the list can know of the relation before it has a
        // row for it.
        KW_RUN_UNTIL(list->findRowForRepresentedObject(kvcVariant(foster->childRelationForChild(lina))));
        QCOMPARE(list->countDisplayString(), QStringLiteral("2"));

        Person *gustav = named(db.context(), "Gustav");
        // Gustav is made the root directly, without a click on his card.
        pane->updateForChangedRootObjectOfInteractiveTree(kvcVariant(gustav));
        QVERIFY(showsRoot(pane, gustav));
        // The sheet has been rebuilt for another person, so the list is fetched again; the old
        // pointer belonged to Lina's blocks.
        list = db.sheetBlock<ParentRelationshipType>(inlineSheet(pane));
        QVERIFY(list && list->childRelations().isEmpty());
        // With no relations the count is an empty text and not "0".
        QVERIFY(list->countDisplayString().isEmpty());
        QCOMPARE(list->placeholderStringForEmptyList(), QStringLiteral("No parents entered"));
    }

    // The narrow editor shows every marriage's date, for the person and for the family, in full.
    void theCompactListsShowTheMarriageDates()
    {
        EditorPaneTestDatabase db(QStringLiteral("MarriageDates"), twoMarriages);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        Person *eva = db.context()->startPerson();
        QVERIFY(showsRoot(pane, eva));
        auto *list = db.sheetBlock<CompactPersonFamilyEvents>(inlineSheet(pane));
        QVERIFY(list);
        // Three rows are two marriages and one residence.
        KW_RUN_UNTIL((list->rows().size()) == (qsizetype(3)));
        QStringList dates;
        for (BaseEditSheetListContentSubViewRowView *row : list->rowViews()) {
            auto *date = qobject_cast<EditSheetListDateControl *>(row->controls().value(1));
            QVERIFY(date);
            // The undated residence is skipped. The dates here are bare years, so the width is
            // measured with a longer sample, a day, month and year, which needs more room than the
            // text in the row.
            if (!date->text().isEmpty()) {
                dates.append(date->text());
                // Wide enough for the date as it is drawn.
                QVERIFY2(QFontMetrics(list->cellFont()).horizontalAdvance(QStringLiteral("12 MAR 1840"))
                        <= date->rectForContent().width(),
                    qPrintable(QString::number(date->rectForContent().width())));
            }
        }
        // Sorting makes the comparison independent of the order of the rows. The full lists are
        // compared, so a marriage shown twice or not at all would fail.
        dates.sort();
        QCOMPARE(dates, (QStringList {QStringLiteral("1920"), QStringLiteral("1935")}));

        Family *first = eva->familiesWithPersonAsParent().first();
        pane->interactiveTreeView()->setSelectedObjects({kvcVariant(first)});
        // The new blocks are those of the family; the person's list from above must not be used
        // after this.
        KW_RUN_UNTIL(inlineSheet(pane) && inlineSheet(pane)->currentRootObject() == first
            && !inlineSheet(pane)->isRebuildPending());
        auto *familyList = db.sheetBlock<CompactFamilyEvents>(inlineSheet(pane));
        QVERIFY(familyList);
        QStringList familyDates;
        for (BaseEditSheetListContentSubViewRowView *row : familyList->rowViews())
            if (auto *date = qobject_cast<EditSheetListDateControl *>(row->controls().value(1)))
                familyDates.append(date->text());
        // The list may hold empty texts for undated rows, so it is searched for the year and not
        // compared as a whole. On failure the message shows all collected texts.
        QVERIFY2(familyDates.contains(QStringLiteral("1920")), qPrintable(familyDates.join(u'|')));
        db.grab(QStringLiteral("inline-editor-family-events"));
    }

    // The compact family events of a person: sorting by partner groups each family; a ready row and
    // an event of neighbouring types sort in type order; without a partner the no-partner text.
    void familyEventsOfAPerson()
    {
        EditorPaneTestDatabase db(QStringLiteral("TwoMarriages"), twoMarriages);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        Person *eva = db.context()->startPerson();
        QVERIFY(showsRoot(pane, eva));
        auto *list = db.sheetBlock<CompactPersonFamilyEvents>(inlineSheet(pane));
        QVERIFY(list);
        KW_RUN_UNTIL((list->rows().size()) == (qsizetype(3)));
        // Column 3 is the partner, the column that the compact list of a person has and the one of
        // a family does not.
        list->sortByColumn(3, true);
        QList<Family *> order;
        // A family is added when it differs from the one before it, so the list counts runs and
        // not families. Rows in the order A, A, B give 2; the order A, B, A would give 3 and show
        // that a family was torn apart.
        for (BaseEditSheetListContentSubViewRowView *row : list->sortedRowViews())
            if (order.isEmpty() || order.last() != list->familyOfRow(row->representedObject()))
                order.append(list->familyOfRow(row->representedObject()));
        QCOMPARE(order.size(), qsizetype(2));
        auto *partner =
            qobject_cast<EditSheetListPersonControl *>(list->rowViews().first()->controls().value(3));
        // The narrow column leaves out the person's icon.
        QVERIFY(partner && !partner->showIconOfPerson());
        QCOMPARE(partner->placeholderStringIfNoPersonPresent(), L("EditPersonSheetPane", "_NoPartnerFound"));

        // The marriage type just before the residence type: type order, unrounded, for ready rows
        // and events alike.
        ConclusionType *marriage =
            db.context()->findConclusionTypeForIdentifier(QStringLiteral("_FamilyEvent_Marriage"));
        ConclusionType *residence =
            db.context()->findConclusionTypeForIdentifier(QStringLiteral("_FamilyEvent_Residence"));
        // The fixture gave the marriage type its ready row; the placeholder checks below depend on
        // it.
        QVERIFY(marriage->showAsPlaceholder());
        // The two orders are chosen to be lost by any conversion to whole numbers: 30.6 and 30.7
        // both round to 31 and both cut off to 30. Only the unrounded values put the marriage
        // first.
        marriage->setNaturalSortingOrder(30.6);
        residence->setNaturalSortingOrder(30.7);
        Family *first = eva->familiesWithPersonAsParent().first();
        // The marriage row is addressed by family and type, not by the event. This key finds the
        // row although the family has a dated marriage.
        const QVariant marriageRow = list->eventKeyForFamily(first, marriage->identifier());
        // Changing the types' order can cause the rows to be made again, so the row is awaited
        // before its values are read.
        KW_RUN_UNTIL(list->findRowForRepresentedObject(marriageRow));
        QVERIFY(list->isPlaceholderRow(marriageRow));
        // Column 0 sorts by type, so the value has to be the type's own order, 30.6.
        const double readyRow = list->sortingValueForRow(marriageRow, 0).toDouble();
        FamilyEvent *residenceEvent = nullptr;
        // The family has a marriage too, so the residence is picked out by its type.
        for (FamilyEvent *event : first->events())
            if (event->conclusionType() == residence)
                residenceEvent = event;
        QVERIFY(residenceEvent);
        const double eventRow = list->sortingValueForRow(kvcVariant(residenceEvent), 0).toDouble();
        QCOMPARE(readyRow, 30.6);
        QCOMPARE(eventRow, 30.7);
        list->sortByColumn(0, true);
        QVariantList sorted;
        for (BaseEditSheetListContentSubViewRowView *row : list->sortedRowViews())
            if (list->familyOfRow(row->representedObject()) == first)
                sorted.append(row->representedObject());
        // The first family contributes two rows, marriage and residence. A third would mean that
        // the marriage appeared both under its key and as an event.
        QCOMPARE(sorted.size(), qsizetype(2));
        QVERIFY(BaseEditSheetListContentSubView::isSameObject(sorted.at(0), marriageRow));
        QCOMPARE(list->placeholderStringForEmptyList(),
            L("EditPersonSheetPane", "_NoFamilyEventsFoundPlaceholder"));

        // A child without a family of their own: the no-partner text.
        Person *single = person(db.context(), "Sven", "Ek", 0);
        // Sven now belongs to a family as a child but has none as a parent, which is the case that
        // asks for the other empty text.
        first->addChildToFamily(single);
        pane->updateForChangedRootObjectOfInteractiveTree(kvcVariant(single));
        QVERIFY(showsRoot(pane, single));
        // Fetched again because the sheet now has Sven as its root.
        list = db.sheetBlock<CompactPersonFamilyEvents>(inlineSheet(pane));
        QVERIFY(list);
        QCOMPARE(list->placeholderStringForEmptyList(), QStringLiteral("No partner entered yet"));
    }

    // The Touch Bar by state; the slider moves the bottom bar's and the zoom.
    void touchBarByState()
    {
        EditorPaneTestDatabase db(QStringLiteral("TreeEditTouchBar"), threeGenerations);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        InteractiveTreeView *tree = pane->interactiveTreeView();
        Person *lina = named(db.context(), "Lina");
        KW_RUN_UNTIL(tree->infoContainer()->infoForPerson(lina));
        InteractiveTreeViewBaseInfo *info = tree->infoContainer()->infoForPerson(lina);
        tree->setSelectedInfos({info});
        // The Touch Bar is built for the pane's current card, so that has to be Lina's before the
        // bar is read.
        KW_RUN_UNTIL((pane->currentInfoForTouchBar()) == (info));
        const QString proxy = QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier);

        // The engine's own actions: their identifiers in order, the looks of the special three.
        KW_RUN_UNTIL(qobject_cast<TouchBar *>(pane->touchBar()));
        auto *bar = qobject_cast<TouchBar *>(pane->touchBar());
        QStringList engineIdentifiers;
        // An action without an identifier has nothing to name an item by and is left out of the
        // expected list.
        for (const InteractiveTreeViewInfoAction &action : info->availableActions())
            if (!action.identifier().isEmpty())
                engineIdentifiers.append(action.identifier());
        QCOMPARE(bar->defaultItemIdentifiers(), engineIdentifiers + QStringList {proxy});
        // The colours are checked where the item exists, as which actions the engine offers for
        // this card is not fixed here.
        if (const TouchBar::Item *add = bar->itemForIdentifier(QStringLiteral("addRelative")))
            QCOMPARE(add->bezelColor, CommonColorsHelper::addTouchBarButtonBezelColor());
        if (const TouchBar::Item *remove = bar->itemForIdentifier(QStringLiteral("delete")))
            QCOMPARE(remove->bezelColor, CommonColorsHelper::deleteTouchBarButtonBezelColor());

        // Actions of the test's own: nested sub-actions depth first, the hidden ones left out.
        QObject target;
        QStringList ran;
        // Uses the identifier as title as well, so the titles in the scrubber and the record of
        // what ran can be compared with the same words. The callback refers to locals of this test
        // and may run only while they exist.
        const auto act = [&](const char *id, bool hidden = false) {
            const QString name = QString::fromLatin1(id);
            InteractiveTreeViewInfoAction action {name, name, &target, [&ran, name](const QVariant &) {
                                                      ran.append(name);
                                                  }};
            action.setHideInfoActionInOverlayMenu(hidden);
            return action;
        };
        // One group inside another, with a hidden action in the inner one, covers the flattening
        // and the leaving out in a single tree.
        const QList<InteractiveTreeViewInfoAction> actions {
            InteractiveTreeViewInfoAction::group(QStringLiteral("addRelative"), QStringLiteral("Add"),
                {act("addFather"),
                    InteractiveTreeViewInfoAction::group(QStringLiteral("more"), QStringLiteral("More"),
                        {act("addMother"), act("addSecret", true)}),
                    act("addChild")}),
            act("setAsRoot"),
            act("delete"),
        };
        info->setAvailableActions(actions);
        // Called directly so that the new actions take effect now. The bar is then fetched again,
        // as the update may have put another one in its place.
        pane->delayedUpdateTouchBar();
        bar = qobject_cast<TouchBar *>(pane->touchBar());
        QCOMPARE(bar->defaultItemIdentifiers(),
            (QStringList {QStringLiteral("addRelative"), QStringLiteral("setAsRoot"),
                QStringLiteral("delete"), proxy}));
        // A group becomes an item that opens a bar of its own, while the plain actions beside it
        // remain buttons.
        QCOMPARE(bar->itemForIdentifier(QStringLiteral("addRelative"))->kind, TouchBar::Kind::Popover);
        QCOMPARE(bar->itemForIdentifier(QStringLiteral("addRelative"))->bezelColor,
            CommonColorsHelper::addTouchBarButtonBezelColor());
        QCOMPARE(bar->itemForIdentifier(QStringLiteral("setAsRoot"))->visibilityPriority, -1000);
        QCOMPARE(bar->itemForIdentifier(QStringLiteral("delete"))->bezelColor,
            CommonColorsHelper::deleteTouchBarButtonBezelColor());
        TouchBar *popover = bar->popoverTouchBarForIdentifier(QStringLiteral("addRelative"));
        QVERIFY(popover);
        // The opened bar holds a single scrubber, named by the prefix "scrubber###" and the
        // identifier of its group. The same naming leads from an item back to its action.
        QCOMPARE(popover->defaultItemIdentifiers(), QStringList {QStringLiteral("scrubber###addRelative")});
        TouchBarButtonScrubber *scrubber =
            popover->scrubberForIdentifier(QStringLiteral("scrubber###addRelative"));
        QVERIFY(scrubber);
        QStringList titles;
        for (const TouchBarButtonScrubber::Entry &entry : scrubber->buttonDictionaries())
            titles.append(entry.title);
        // The inner group keeps an entry of its own ahead of its children, and the hidden
        // addSecret takes no place. The indexes are 0 addFather, 1 More, 2 addMother and 3
        // addChild.
        QCOMPARE(titles,
            (QStringList {QStringLiteral("addFather"), QStringLiteral("More"), QStringLiteral("addMother"),
                QStringLiteral("addChild")}));
        // Index 2 counts in the flattened list and therefore runs addMother, although that action
        // sits one level deeper than its neighbours.
        scrubber->didSelectItemAtIndex(2);
        QVERIFY(bar->pressItem(QStringLiteral("delete")));
        QCOMPARE(ran, (QStringList {QStringLiteral("addMother"), QStringLiteral("delete")}));
        // An unknown identifier gives no item; a scrubber of an unknown action is empty.
        TouchBar scratch;
        QVERIFY(!pane->touchBarMakeItemForIdentifier(&scratch, QStringLiteral("noSuchAction")));
        // A scrubber's identifier is accepted by its prefix, so an item is made even when no such
        // action exists; it then has no entries.
        QVERIFY(pane->touchBarMakeItemForIdentifier(&scratch, QStringLiteral("scrubber###noSuchAction")));
        QCOMPARE(
            scratch.scrubberForIdentifier(QStringLiteral("scrubber###noSuchAction"))->numberOfItems(), 0);

        // Without actions: the zoom slider, in step with the bottom bar's.
        info->setAvailableActions({});
        pane->delayedUpdateTouchBar();
        bar = qobject_cast<TouchBar *>(pane->touchBar());
        QCOMPARE(bar->defaultItemIdentifiers(), (QStringList {QStringLiteral("zoomSlider"), proxy}));
        // The Touch Bar's slider takes its starting value from the slider in the bottom bar.
        QCOMPARE(
            bar->itemForIdentifier(QStringLiteral("zoomSlider"))->value, double(pane->zoomSlider()->value()));
        // The sliders count in percent and the viewer in factors: 150 on the Touch Bar becomes 150
        // in the bottom bar and a zoom of 1.5.
        QVERIFY(bar->setSliderValue(QStringLiteral("zoomSlider"), 150));
        QCOMPARE(pane->zoomSlider()->value(), 150);
        QCOMPARE(tree->viewer()->zoom(), 1.5f);
        // The other direction: a zoom of 0.8 set in the viewer has to bring the Touch Bar's slider
        // to 80.
        tree->viewer()->setZoom(0.8f);
        QCOMPARE(bar->itemForIdentifier(QStringLiteral("zoomSlider"))->value, 80.0);

        // A read-only database without persons offers nothing.
        EditorPaneTestDatabase empty(QStringLiteral("EmptyReadOnly"), [](ManagedObjectContext *) {});
        pane = openTree(empty, false);
        QVERIFY(pane);
        // An empty database would otherwise offer the button for the first person, which cannot be
        // made while the database is read-only.
        empty.document->coreDataPackageController()->setReadOnlyMode(true);
        pane->delayedUpdateTouchBar();
        bar = qobject_cast<TouchBar *>(pane->touchBar());
        QVERIFY(bar->defaultItemIdentifiers().isEmpty());
        QVERIFY(bar->principalItemIdentifier().isEmpty());
        empty.document->coreDataPackageController()->setReadOnlyMode(false);
    }

    // The FamilySearch button glows in states 4 to 6, and otherwise while ordinance results are ready.
    void familySearchGlow_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("glows");
        // Six states, each with and without results, make twelve rows. State 3 glows with results
        // and stays dark without them; state 4 glows in both cases.
        for (int state = 1; state <= 6; ++state)
            for (bool ready : {false, true})
                QTest::addRow("state %d%s", state, ready ? " with results" : "")
                    << state << ready << (state >= 4 || ready);
    }

    void familySearchGlow()
    {
        QFETCH(int, state);
        QFETCH(bool, ready);
        QFETCH(bool, glows);
        EditorPaneTestDatabase db(QStringLiteral("TreeEditStatus"), threeGenerations);
        SignedIn coordinator(nullptr);
        // Set before the pane is opened, so the pane meets a signed-in coordinator from its start.
        db.document->setFamilySearchCoordinator(&coordinator);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        ButtonBarButton *button = pane->familySearchButton();
        QVERIFY(button);
        Person *lina = named(db.context(), "Lina");
        auto *status = new SettableStatus(lina, &coordinator);
        bool stopped = false;
        status->stopped = &stopped;
        // Puts the test's own status in the place of the one the pane would use, so the state can
        // be set by hand.
        pane->adoptFamilySearchPersonStatusController(status);
        // The results are set before the state, so both are known when the glow is read directly
        // after the last change.
        if (ready)
            status->setReadyOrdinancesResults({QStringLiteral("baptism")});
        status->setState(state);
        QCOMPARE(button->glows(), glows);

        // The same person again keeps the check; a family stops it and the glow.
        pane->updateFamilySearchStateWithNewObject(kvcVariant(lina));
        // The pointer itself is compared: an equal but new controller would mean that the check
        // had been started over.
        QCOMPARE(pane->familySearchPersonStatusController(),
            static_cast<FamilySearchPersonStatusController *>(status));
        Family *young = named(db.context(), "Erik")->familiesWithPersonAsParent().first();
        pane->interactiveTreeView()->setSelectedObjects({kvcVariant(young)});
        // A family has no person status, so the pane must drop the controller. The local flag then
        // tells that it was stopped, without touching the controller again.
        KW_RUN_UNTIL(!pane->familySearchPersonStatusController());
        QVERIFY(stopped);
        QVERIFY(!button->glows());
        // The coordinator was declared after the database and is destroyed before it, so the
        // document has to let go of the pointer here.
        db.document->setFamilySearchCoordinator(nullptr);
    }
};

// The test class with Q_OBJECT is defined in a source file and not in a header, so its moc output
// has to be included after the class.
KW_TEST_MAIN(TestInteractiveTreeEdit)
#include "tst_interactivetreeedit.moc"
