/*
 * Tests the bars above and below the person editor's sheet, with parents on top and partners and
 * children underneath, and the tiles and placeholders that fill them. Tests that need a rebuild, a
 * question or undo open a database window through openPersonEditor; the layout and menu tests
 * build a bar on a HandMadeSheet with a context of their own. In the window a family change
 * replaces both bars rather than updating them, so they are fetched again with parentsBar and
 * partnersBar after waitUntil has let the event loop run. Tiles ignore clicks right after their
 * creation, which clickTile gets round by setting their creation time back.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/ImagePopUpButton.h"
#include "app/EditSheets/BorderBarViewConfigurationPopUpButton.h"
#include "app/EditSheets/BorderBarViewPopUpButton.h"
#include "app/EditSheets/EditSheetUserDefaultsKeys.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane_ParentsBorderBarView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane_PartnersAndChildsBorderBarView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/ConnectionPersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarTextSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PlaceholderPersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonEditWidget/PersonEditWidget.h"
#include "app/Lists/SectionedListTableViewConnector.h"
#include "app/Lists/SectionedListView.h"
#include "app/Lists/SegmentedInspectorSectionedBaseListContentView.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/Deferred.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QCursor>
#include <QDateTime>
#include <QMenu>
#include <QMessageBox>

namespace {

// Gender is 0 for a man and 1 for a woman throughout these tests. The birth date is text as a user
// would type it; without one the person has no birth date set.
Person *newPerson(ManagedObjectContext *context, const char *first, const char *last, int gender,
    const char *birth = nullptr)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QString::fromUtf8(first));
    person->setLastName(QString::fromUtf8(last));
    person->setGender(gender);
    if (birth)
        person->setBirthDate(QString::fromLatin1(birth));
    return person;
}

// Returns the first match, so first names have to be unique within a fixture. Being alive is asked
// before the name, so a deleted person is skipped without reading its name. Null when nobody fits.
Person *personNamed(ManagedObjectContext *context, const QString &first)
{
    for (Person *person : context->objectsOfEntityAs<Person>(QStringLiteral("Person")))
        if (person->isAlive() && person->firstName() == first)
            return person;
    return nullptr;
}

// Goes through the same text table as the editor, so a comparison holds whatever language the test
// runs in.
QString personText(const char *key)
{
    return L(EditPersonKeys::TextTable, key);
}

// Lets the event loop run (the sheet rebuilds when it is about to wait) until done holds.
bool waitUntil(const std::function<bool()> &done)
{
    // At most 250 rounds of 20 ms, about five seconds. The condition is tested before each round,
    // so one that already holds costs no wait.
    for (int i = 0; i < 250 && !done(); ++i) {
        // A nested loop that really blocks between events, which processEvents with its default
        // flags would not do. The timer ends it after 20 ms even if nothing else happens.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asks once more after the last round, so false means that the time ran out. A condition that
    // stores something, as some callers' do, is therefore run again after it has succeeded.
    return done();
}

// A click the tile takes: the user does not click a bar the very moment it appears.
void clickTile(BasePersonConnectionBorderBarViewSubView *tile, Qt::MouseButton button = Qt::LeftButton)
{
    // Makes the tile one second old. tilesTakeClicksOnlyWhenMeant shows a new tile ignoring a
    // click and one of 600 ms taking it, so 1000 leaves some margin.
    tile->setCreationTime(QDateTime::currentMSecsSinceEpoch() - 1000);
    QTest::mouseClick(tile, button, {}, tile->rect().center());
}

// Searches by object name and, as findChild is recursive, through submenus too. Callers that
// trigger the result at once count on the item being there.
QAction *menuItem(QMenu *menu, const char *name)
{
    return menu ? menu->findChild<QAction *>(QLatin1String(name)) : nullptr;
}

// Picks out the registered subviews of one class. The cast yields null for a line, for another
// kind of tile and for a tile already deleted, so all of these are left out.
template<class Tile>
QList<Tile *> tilesOf(const PersonConnectionBorderBarView *bar)
{
    QList<Tile *> tiles;
    for (const auto &tile : bar->subViews())
        if (auto *typed = qobject_cast<Tile *>(tile.data()))
            tiles.append(typed);
    return tiles;
}

// Opens Edit ▸ Persons on the person and waits until both bars are there.
EditPersonSheetPane *openPersonEditor(EditorPaneTestDatabase &db, Person *person)
{
    // The function is opened only after the start page's placeholder has appeared. No window, or
    // no placeholder within qWaitFor's default of five seconds, gives null.
    if (!db.window || !QTest::qWaitFor([&] { return db.window->findChild<PlaceholderPaneContentView *>(); }))
        return nullptr;
    if (!db.openFunction(QStringLiteral("EditPersonSheet")))
        return nullptr;
    (void)waitUntil([&] {
        // Looked up again in each round, because the pane does not exist until the function has
        // opened.
        auto *pane = db.pane<EditPersonSheetPane>();
        return pane && pane->currentPerson() && !db.controller()->areAnyPaneAnimationsInProgress();
    });
    // The outcome of the wait is dropped on purpose: a missing pane is caught here, and any other
    // delay shows up in the caller's own checks.
    auto *pane = db.pane<EditPersonSheetPane>();
    if (!pane)
        return nullptr;
    // Nothing is selected when the start person is already the one wanted. The person should not
    // be null: the wait below compares it with the person shown and would run to its full five
    // seconds.
    if (person && pane->currentPerson() != person)
        pane->selectObject(person);
    (void)waitUntil([&] {
        EditSheetView *sheet = pane->editSheetView();
        // A sheet with a rebuild pending may still hold bars that are about to be replaced.
        // Returning then would leave the caller with pointers that die at the next turn of the
        // event loop.
        return pane->currentPerson() == person && sheet && !sheet->isRebuildPending()
            && !sheet->isAnimationRunning() && sheet->topBorderView() && sheet->bottomBorderView();
    });
    return pane;
}

// Gives the bar that is there at this moment, or null if the top border holds another class. After
// a family change the pointer is stale: call again, or keep a QPointer to notice the deletion. The
// pane must already have its sheet.
EditPersonSheetPane_ParentsBorderBarView *parentsBar(EditPersonSheetPane *pane)
{
    return pane
        ? qobject_cast<EditPersonSheetPane_ParentsBorderBarView *>(pane->editSheetView()->topBorderView())
        : nullptr;
}

// The counterpart of parentsBar for the lower border, with the same conditions and the same short
// life of the result.
EditPersonSheetPane_PartnersAndChildsBorderBarView *partnersBar(EditPersonSheetPane *pane)
{
    return pane ? qobject_cast<EditPersonSheetPane_PartnersAndChildsBorderBarView *>(
               pane->editSheetView()->bottomBorderView())
                : nullptr;
}

// A sheet for bars made by hand, read-only when asked.
class BarSheetDelegate : public EditSheetViewDelegate
{
public:
    explicit BarSheetDelegate(bool readOnly)
        : readOnly(readOnly)
    {
    }
    QStringList contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *) override
    {
        // No content classes, so the sheet is asked to show nothing between its borders.
        return {};
    }
    // Both borders stay empty because the tests construct the bar themselves and merely hand it
    // the sheet.
    BaseEditSheetBorderBarView *topBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    BaseEditSheetBorderBarView *bottomBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    // The bars' behaviour depends on this answer: in read-only mode they make no placeholders, no
    // quick edit buttons and no options pop-up.
    bool isEditSheetViewInReadOnlyMode(EditSheetView *) override { return readOnly; }
    bool readOnly;
};

// Swallows the leave events of the widget it filters, as a popover holding the pointer does.
struct LeaveEater : QObject
{
    // Returning true ends the event's delivery, so the widget's own leave handling does not run.
    // Other events pass through.
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Leave; }
};

// Bundles a sheet with the delegate it needs. The delegate is declared first, so it is built
// before the sheet and destroyed after it. A bar made on the sheet has to be destroyed before this
// object, which holds when it is declared later in the same scope.
struct HandMadeSheet
{
    explicit HandMadeSheet(bool readOnly = false)
        : delegate(readOnly)
    {
        sheet.setEditSheetViewDelegate(&delegate);
    }
    BarSheetDelegate delegate;
    EditSheetView sheet;
};

// Adds a dated marriage to the family; the partners' bar orders its rows by this date.
void marry(Family *family, const char *date)
{
    ManagedObjectContext *context = family->managedObjectContext();
    // The lookup below goes by identifier, so the standard family event types have to be in this
    // context first.
    ConclusionType::addOrUpdateStandardConclusionTypes(
        context, false, QStringLiteral("ConclusionFamilyEventType"));
    FamilyEvent *marriage = family->createNewFamilyEvent();
    marriage->setConclusionType(
        context->findConclusionTypeForIdentifier(QStringLiteral("_FamilyEvent_Marriage")));
    marriage->setDate(QString::fromLatin1(date));
}

// Ann Adams with her marriages and children, for the layout of the bar below her.
Person *annWithFamilies(ManagedObjectContext *context, int childCount)
{
    Person *ann = newPerson(context, "Ann", "Adams", 1);
    // The 1990 marriage is created before the one of 1975. A bar that listed families in order of
    // creation would show Bob first, so the tests can tell sorting by date from no sorting.
    Family *later = context->createNewFamily();
    later->setWoman(ann);
    later->setMan(newPerson(context, "Bob", "Baker", 0));
    marry(later, "1990");
    Family *earlier = context->createNewFamily();
    earlier->setWoman(ann);
    earlier->setMan(newPerson(context, "Carl", "Cole", 0));
    marry(earlier, "1975");
    // The first two years are out of order for the same reason: Child0 is born in 2001 and Child1
    // in 1999, so Child1 has to come first in the bar.
    const char *years[] = {"2001", "1999", "2003", "2005", "2007"};
    // Genders alternate, starting with 0 for Child0. The children all go to the 1975 family, so
    // the later one has none. From the sixth child on the years would repeat.
    for (int i = 0; i < childCount; ++i)
        earlier->addChildToFamily(newPerson(
            context, QStringLiteral("Child%1").arg(i).toLatin1().constData(), "Cole", i % 2, years[i % 5]));
    // Handles the fixture's own changes before a bar is built on these families.
    context->processPendingChanges();
    return ann;
}

} // namespace

// The test functions build their own context or database. A function ending in _data fills the
// table for the one of the same name, which Qt then runs once per row.
class TestPersonBorderBars : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs this before each test function and each data row, so a value left in the shared user
    // defaults does not reach the next one.
    void init()
    {
        auto *defaults = UserDefaults::standardUserDefaults();
        // Without animation the widgets stand at their final places at once, which the exact
        // geometry checks and the waits rely on.
        defaults->setBoolForKey(false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        // A bar height stored earlier would otherwise carry over into these tests.
        defaults->removeObjectForKey(QString::fromLatin1(ApplicationKeys::EditSheetBorderBarViewsHeightKey));
    }

    // The road a user takes: a person without parents, a click on the father's placeholder.
    void theFatherPlaceholderMakesTheFatherAndTheEditorMovesToHim()
    {
        // The lambda fills the new database. The test then looks Kim up by name in the opened
        // database's context instead of keeping the lambda's pointer.
        EditorPaneTestDatabase db(QStringLiteral("Orphan"), [](ManagedObjectContext *context) {
            Person *kim = newPerson(context, "Kim", "Smith", 1);
            context->setStartPerson(kim);
        });
        Person *kim = personNamed(db.context(), QStringLiteral("Kim"));
        EditPersonSheetPane *pane = openPersonEditor(db, kim);
        QVERIFY(pane);
        EditPersonSheetPane_ParentsBorderBarView *bar = parentsBar(pane);
        QVERIFY(bar);
        // One entry, though Kim has no father: where relatives can be added, the placeholder takes
        // the place of the missing tile in the same list.
        QCOMPARE(bar->fatherSubViews().size(), qsizetype(1));
        auto *placeholder =
            qobject_cast<PlaceholderPersonConnectionBorderBarViewSubView *>(bar->fatherSubViews().first());
        QVERIFY(placeholder && placeholder->isVisible());
        QCOMPARE(placeholder->text(),
            LF(EditPersonKeys::TextTable, "_EditPersonSheetPane_ParentsBorderBarView_AddFatherWithName",
                "Kim Smith"));
        // Without a parent there is nothing to open the ancestors or the options from.
        QVERIFY(!bar->oldestAncestorsButton() && !bar->parentsOptionsPopUpButton());
        // The line from the parents' row down to Kim is there for placeholders as well.
        QVERIFY(!bar->bottomToTopConnection()->isHidden());

        // A click the moment the bar appeared does nothing.
        QTest::mouseClick(placeholder, Qt::LeftButton, {}, placeholder->rect().center());
        QCOMPARE(db.context()->personCountInContext(), 1);
        clickTile(placeholder);
        // The model changes during the click itself, so this needs no wait. Only the editor's move
        // to the new person and the new bars come later.
        QCOMPARE(db.context()->personCountInContext(), 2);
        QCOMPARE(kim->familiesWithPersonAsChild().size(), qsizetype(1));
        Family *family = kim->familiesWithPersonAsChild().first();
        Person *father = family->man();
        QVERIFY(father && father != kim);
        QCOMPARE(father->gender(), 0);
        // The new father takes over the child's last name. The mother's place in the new family
        // stays empty.
        QCOMPARE(father->lastName(), QStringLiteral("Smith"));
        QVERIFY(!family->woman());
        // Two separate waits: the pane changes its person first, and the bar for him may follow
        // only when the sheet has been rebuilt.
        QVERIFY(waitUntil([&] { return pane->currentPerson() == father; }));
        QVERIFY(waitUntil([&] {
            // Fetched inside the condition, since the bar found in one round may be gone in the
            // next.
            auto *below = partnersBar(pane);
            return below && below->person() == father;
        }));
        // His bar below shows Kim as his child.
        EditPersonSheetPane_PartnersAndChildsBorderBarView *below = partnersBar(pane);
        QCOMPARE(below->partnerInfoDictionaries().size(), qsizetype(1));
        // value(0) gives an empty pointer for an empty list, so a missing tile fails the check
        // below instead of crashing. Role 2 is that of a child, the role colorForPerson tints
        // towards the child colour.
        auto *kimTile = qobject_cast<PersonConnectionBorderBarViewSubView *>(
            below->partnerInfoDictionaries().first().childs.value(0).data());
        QVERIFY(kimTile && kimTile->person() == kim && kimTile->role() == 2);

        // Three changes of his families within a tenth of a second give one new pair of bars.
        QPointer<PersonConnectionBorderBarView> oldTop = parentsBar(pane);
        // Both pointers turn null when their bars are deleted, which is how the test knows that
        // the bars were replaced and not merely updated.
        QPointer<PersonConnectionBorderBarView> oldBottom = below;
        family->setWoman(newPerson(db.context(), "Mia", "Smith", 1));
        family->addChildToFamily(newPerson(db.context(), "Sam", "Smith", 0));
        family->createNewFamilyEvent()->setDate(QStringLiteral("1960"));
        // Checked before the event loop runs again: the new mother, the new child and the event
        // have been gathered into a single pending report.
        QCOMPARE(Deferred::pendingCount(oldBottom), 1);
        QVERIFY(waitUntil([&] { return !oldBottom && !oldTop; }));
        below = partnersBar(pane);
        // The new bars start with nothing to report. If they had picked up the old changes, they
        // would cause a second rebuild.
        QVERIFY(below && !below->isFamilyChangeReportPending()
            && !parentsBar(pane)->isFamilyChangeReportPending());
        // Kim, Sam and the placeholder for a further child.
        QCOMPARE(below->partnerInfoDictionaries().first().childs.size(), qsizetype(3));
    }

    // Tiles and placeholders of the bar above, row by row.
    void theParentsBarLaysOutItsRows_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("fathers");
        QTest::addColumn<QStringList>("mothers");
        QTest::addColumn<int>("joinedRows");
        // A writable bar fills both places with placeholders, and the two are joined by a line as
        // real parents would be.
        QTest::newRow("no parents") << "none" << false << QStringList {"placeholder"}
                                    << QStringList {"placeholder"} << 1;
        // Read-only leaves nothing to show, not even placeholders, so the test ends at the zero
        // height.
        QTest::newRow("no parents, read-only") << "none" << true << QStringList() << QStringList() << 0;
        QTest::newRow("father only") << "father" << false << QStringList {"John"}
                                     << QStringList {"placeholder"} << 1;
        QTest::newRow("two families, read-only")
            << "two" << true << QStringList {"John", "Paul"} << QStringList {"Rita"} << 1;
    }

    void theParentsBarLaysOutItsRows()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, fathers);
        QFETCH(QStringList, mothers);
        QFETCH(int, joinedRows);
        ManagedObjectContext context;
        Person *kim = newPerson(&context, "Kim", "Smith", 1);
        // "father" makes John's family without a mother. "two" adds Paul and Rita as a second
        // pair, so that Kim is a child in both families.
        if (fixture != QLatin1String("none")) {
            Family *first = context.createNewFamily();
            first->setMan(newPerson(&context, "John", "Smith", 0));
            first->addChildToFamily(kim);
            if (fixture == QLatin1String("two")) {
                Family *second = context.createNewFamily();
                second->setMan(newPerson(&context, "Paul", "Jones", 0));
                second->setWoman(newPerson(&context, "Rita", "Jones", 1));
                second->addChildToFamily(kim);
            }
        }
        context.processPendingChanges();
        HandMadeSheet made(readOnly);
        // The null second argument means that no pane stands behind the bar; it works from the
        // sheet and the person alone.
        EditPersonSheetPane_ParentsBorderBarView bar(&made.sheet, nullptr, kim);
        bar.layoutSubviewsForWidth(616);
        const auto names = [](const QList<QPointer<BasePersonConnectionBorderBarViewSubView>> &column) {
            QStringList names;
            for (const auto &tile : column) {
                // A tile that is not a person's can only be a placeholder in these two columns.
                if (auto *person = qobject_cast<PersonConnectionBorderBarViewSubView *>(tile.data()))
                    names.append(person->person()->firstName());
                else
                    names.append(QStringLiteral("placeholder"));
            }
            return names;
        };
        QCOMPARE(names(bar.fatherSubViews()), fathers);
        QCOMPARE(names(bar.motherSubViews()), mothers);
        if (fathers.isEmpty() && mothers.isEmpty()) {
            // An empty bar takes no height at all, not even its margins. The test has to return
            // here, because the checks below take the first tile of each column.
            QCOMPARE(bar.requiredHeightForWidth(616), qint64(0));
            return;
        }
        // Fathers left, mothers in the right third; rows 54 points apart.
        const QRect firstFather = bar.fatherSubViews().first()->geometry();
        // Of the 616 points 8 go to each side, leaving 600 and three thirds of 200. Fathers fill
        // the first third from 8; mothers start at 8 + 2 * 200 = 408.
        QCOMPARE(firstFather, QRect(8, 8, 200, 40));
        QCOMPARE(bar.motherSubViews().first()->geometry().x(), 408);
        if (fathers.size() > 1)
            QCOMPARE(bar.fatherSubViews().at(1)->geometry().y(), 62);
        // Rows pair by their place in the two columns: the first father joins the first mother.
        const QList<QList<QPointF>> joins = bar.fatherToMotherConnection()->lines();
        // In the "two" fixture John comes from the family without a mother and Rita from Paul's.
        // The single line still runs from John to Rita, since it follows the rows and not the
        // couples; Paul, in the second row, has no neighbour to join.
        QCOMPARE(joins.size(), qsizetype(joinedRows));
        // The line keeps 2 points away from the tiles: it starts at 8 + 200 + 2 = 210 and ends at
        // 408 - 2 = 406. Its height of 28 is the middle of a 40 point tile that starts at 8.
        QCOMPARE(joins.first().first(), QPointF(210, 28));
        QCOMPARE(joins.first().last(), QPointF(406, 28));
        // One line for each tile towards the person below, placeholders included: two for a single
        // row, three for John, Paul and Rita.
        QCOMPARE(bar.bottomToTopConnection()->lines().size(), qsizetype(fathers.size() + mothers.size()));
        // The buttons come with a parent; the options pop-up only where relatives can be added.
        const bool withParent = fixture != QLatin1String("none");
        QCOMPARE(bool(bar.parentsOptionsPopUpButton()), withParent && !readOnly);
        // One row needs 8 + 40 + 13 + 2 = 63 points and two rows 117. Counting the fathers is
        // enough here, as no fixture has more mothers than fathers.
        QCOMPARE(bar.requiredHeightForWidth(616), qint64(8 + 54 * (fathers.size() - 1) + 40 + 13 + 2));
        for (const auto &tile : bar.fatherSubViews() + bar.motherSubViews())
            if (auto *person = qobject_cast<PersonConnectionBorderBarViewSubView *>(tile.data()))
                QCOMPARE(bool(person->quickEditButton()), !readOnly);
    }

    // The bar below: rows by marriage, children by birth, wrapping in columns of the room left.
    void thePartnersBarLaysOutItsChildren()
    {
        const EditPersonSheetPane_PartnersAndChildsBorderBarView::ChildColumns columns =
            EditPersonSheetPane_PartnersAndChildsBorderBarView::childColumnsForWidth(816);
        // 816 less 8 on each side is 800. The partner's 200 and a gap of 8 leave 592 for the
        // children. A third of that is 197 in whole points, and less a gap of 8 each child gets
        // 189.
        QCOMPARE(columns.w, qint64(800));
        QCOMPARE(columns.room, qint64(592));
        QCOMPARE(columns.count, qint64(3));
        QCOMPARE(columns.childWidth, qint64(189));

        ManagedObjectContext context;
        Person *ann = annWithFamilies(&context, 4);
        HandMadeSheet made;
        EditPersonSheetPane_PartnersAndChildsBorderBarView bar(&made.sheet, nullptr, ann);
        bar.layoutSubviewsForWidth(816);
        const auto &rows = bar.partnerInfoDictionaries();
        QCOMPARE(rows.size(), qsizetype(2));
        auto *firstPartner = qobject_cast<PersonConnectionBorderBarViewSubView *>(rows.at(0).partner.data());
        QVERIFY(firstPartner);
        // Carl's marriage of 1975 puts him before Bob of 1990, although his family was created
        // second.
        QCOMPARE(firstPartner->person()->firstName(), QStringLiteral("Carl"));
        // The partner starts at 22, just below the caption, which covers 8 to 21.
        QCOMPARE(firstPartner->geometry(), QRect(8, 22, 200, 40));
        QStringList births;
        for (const auto &tile : rows.at(0).childs)
            if (auto *child = qobject_cast<PersonConnectionBorderBarViewSubView *>(tile.data()))
                births.append(child->person()->birthDate());
        QCOMPARE(births, (QStringList {"1999", "2001", "2003", "2005"}));
        // Three to a line; the fourth child starts the second line.
        QCOMPARE(rows.at(0).childs.at(0)->geometry(), QRect(216, 42, 189, 40));
        // Columns are 189 + 8 = 197 points apart, so the third begins at 216 + 2 * 197 = 610.
        QCOMPARE(rows.at(0).childs.at(2)->geometry(), QRect(610, 42, 189, 40));
        // Lines of children are 48 points apart, the tile's 40 and a gap of 8: 42 + 48 = 90.
        QCOMPARE(rows.at(0).childs.at(3)->geometry(), QRect(216, 90, 189, 40));
        // Four children and the placeholder, then the later marriage below them.
        QVERIFY(
            qobject_cast<PlaceholderPersonConnectionBorderBarViewSubView *>(rows.at(0).childs.at(4).data()));
        // The placeholder is the fifth entry and shares the second line with the fourth child, so
        // it adds no height. The next marriage starts 8 points below that line, at 138.
        QCOMPARE(rows.at(1).partner->geometry().y(), 90 + 40 + 8);
        QCOMPARE(bar.partnersText()->geometry(), QRect(16, 8, 200, 13));
        QVERIFY(bar.addFurtherPartnerButton());

        // A sheet far too narrow still gets one column of children, each on its own line.
        bar.layoutSubviewsForWidth(200);
        // The same tiles are moved, so the reference to the rows still holds. By the sums above,
        // 200 points would leave 200 - 16 - 208 = -24 for the children; the layout has to keep
        // their width positive all the same.
        for (const auto &tile : rows.at(0).childs)
            QVERIFY(tile->width() > 0);
        QCOMPARE(rows.at(0).childs.at(1)->geometry().x(), 216);
        QVERIFY(rows.at(0).childs.at(1)->geometry().y() > rows.at(0).childs.at(0)->geometry().y());
        QVERIFY(bar.requiredHeightForWidth(200) > 0);
    }

    // Covers both answers for someone without a family: a row of placeholders that can create one,
    // and no bar at all in read-only mode. The inner block ends the first bar and its sheet before
    // the second begins.
    void aPersonWithoutPartnersGetsOneRowOfPlaceholders()
    {
        ManagedObjectContext context;
        Person *kim = newPerson(&context, "Kim", "Smith", 1);
        context.processPendingChanges();
        {
            HandMadeSheet made;
            EditPersonSheetPane_PartnersAndChildsBorderBarView bar(&made.sheet, nullptr, kim);
            bar.layoutSubviewsForWidth(816);
            QCOMPARE(bar.partnerInfoDictionaries().size(), qsizetype(1));
            const auto &row = bar.partnerInfoDictionaries().first();
            // No family exists behind the row yet. It is made when one of the placeholders is
            // used.
            QVERIFY(!row.family);
            QVERIFY(qobject_cast<PlaceholderPersonConnectionBorderBarViewSubView *>(row.partner.data()));
            QCOMPARE(row.childs.size(), qsizetype(1));
            QVERIFY(bar.partnersText() && bar.partnerConnection());
            // Both buttons need something to start from: there are no descendants to show, and a
            // first partner comes from the placeholder instead of the button for further ones.
            QVERIFY(!bar.youngestDescendantsButton() && !bar.addFurtherPartnerButton());

            // The child placeholder's menu adds a child without moving anywhere: a new family of Kim's.
            auto *placeholder =
                qobject_cast<PlaceholderPersonConnectionBorderBarViewSubView *>(row.childs.first().data());
            menuItem(placeholder->actionsMenu(), "actionsMenuAddNewChild")->trigger();
            QCOMPARE(kim->familiesWithPersonAsParent().size(), qsizetype(1));
            Family *family = kim->familiesWithPersonAsParent().first();
            // Kim's gender is 1, so she takes the woman's place in the family made for the child.
            QCOMPARE(family->woman(), kim);
            QCOMPARE(family->allChildsInFamily().size(), qsizetype(1));
            // The bar has noticed the family that its own menu created. The report is still
            // outstanding because no event loop has run since.
            QVERIFY(bar.isFamilyChangeReportPending());
        }
        HandMadeSheet readOnly(true);
        Person *lee = newPerson(&context, "Lee", "Smith", 0);
        EditPersonSheetPane_PartnersAndChildsBorderBarView bar(&readOnly.sheet, nullptr, lee);
        bar.layoutSubviewsForWidth(816);
        // Lee has no family either, but read-only mode turns the row of placeholders into an empty
        // bar without height.
        QCOMPARE(bar.requiredHeightForWidth(816), qint64(0));
    }

    // The menus of the bar below act on the model at once.
    void thePartnersBarMenusAct()
    {
        ManagedObjectContext context;
        Person *ann = annWithFamilies(&context, 2);
        HandMadeSheet made;
        // Made with new so that the test decides when it goes. A bar shows the families as they
        // were at its construction, so later steps build a new one to see their effect.
        auto *bar = new EditPersonSheetPane_PartnersAndChildsBorderBarView(&made.sheet, nullptr, ann);
        // A reference into the bar's own list, not to be used once the bar is deleted. Row 0 is
        // the marriage of 1975, the one with the children.
        const auto &row = bar->partnerInfoDictionaries().at(0);
        auto *child = qobject_cast<PersonConnectionBorderBarViewSubView *>(row.childs.at(0).data());
        QVERIFY(child);
        QMenu *menu = child->actionsMenu();
        QVERIFY(menu);
        // The relation types, with the present one ticked.
        QMenu *types = menu->findChild<QMenu *>(QStringLiteral("childRelationMenu"));
        QVERIFY(types);
        // The position in this menu is also the relation's stored value: the fourth entry, index
        // 3, sets type 3, as checked below.
        QCOMPARE(types->actions().size(), qsizetype(4));
        QVERIFY(types->actions().at(0)->isChecked());
        types->actions().at(3)->trigger();
        QCOMPARE(row.family->childRelationForChild(child->person())->type(), 3);
        delete bar;

        // A further partner from the pop-up comes in a family of the couple's own.
        bar = new EditPersonSheetPane_PartnersAndChildsBorderBarView(&made.sheet, nullptr, ann);
        BorderBarViewPopUpButton *further = bar->addFurtherPartnerButton();
        QVERIFY(further && further->menu());
        // Choosing an existing partner never offers Ann herself, nor her partners and children.
        menuItem(further->menu(), "addExistingPersonAsPartner")->trigger();
        // The menu action hands nothing back, so the picker is found as the topmost floating
        // widget. This has to happen before anything else opens one.
        auto *picker = qobject_cast<PersonSelectionWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(picker);
        // filteredPersons holds those who are left out of the list, not those offered. Containing
        // Ann therefore means that she cannot be chosen.
        QVERIFY(picker->filteredPersons().contains(ann));
        for (Person *related : ann->allDirectlyRelatedPersons())
            QVERIFY(picker->filteredPersons().contains(related));
        picker->close();
        menuItem(further->menu(), "actionsMenuAddNewPartner")->trigger();
        // Ann's two marriages and the new one. The partner does not go into an existing family,
        // and he gets gender 0 because Ann holds the woman's place.
        QCOMPARE(ann->familiesWithPersonAsParent().size(), qsizetype(3));
        Family *newest = ann->familiesWithPersonAsParent().last();
        QCOMPARE(newest->woman(), ann);
        QVERIFY(newest->man() && newest->man()->gender() == 0);
        // The child's tile deletes at once and the bar shows the change without waiting.
        auto *rebuilt = new EditPersonSheetPane_PartnersAndChildsBorderBarView(&made.sheet, nullptr, ann);
        // The pop-up button belongs to this bar and must not be used from here on.
        delete bar;
        // The new family has no marriage date: it comes first, before the marriages of 1975 and 1990.
        QCOMPARE(rebuilt->partnerInfoDictionaries().size(), qsizetype(3));
        QCOMPARE(rebuilt->partnerInfoDictionaries().first().family, newest);
        // The undated family has moved the marriage of 1975 from row 0 to row 1.
        const auto &withChildren = rebuilt->partnerInfoDictionaries().at(1);
        auto *first = qobject_cast<PersonConnectionBorderBarViewSubView *>(withChildren.childs.at(0).data());
        auto *second = qobject_cast<PersonConnectionBorderBarViewSubView *>(withChildren.childs.at(1).data());
        QVERIFY(first && second);
        // The person is read before the menu acts, so the check afterwards does not have to go
        // through a tile whose person has just left the family.
        Person *gone = first->person();
        menuItem(first->actionsMenu(), "actionsMenuRemovePersonFromFamily")->trigger();
        // Taking a child out of the family leaves the person in the database, without parents. The
        // delete item below ends the person altogether.
        QVERIFY(gone->isAlive() && gone->familiesWithPersonAsChild().isEmpty());
        Person *deleted = second->person();
        menuItem(second->actionsMenu(), "actionsMenuDeletePerson")->trigger();
        QVERIFY(!deleted->isAlive());
        delete rebuilt;
    }

    // Choosing an existing mother where her partner's other family is the same couple.
    void aDuplicateFamilyIsOfferedForMerging()
    {
        EditorPaneTestDatabase db(QStringLiteral("Duplicate"), [](ManagedObjectContext *context) {
            Person *john = newPerson(context, "John", "Smith", 0);
            Person *kim = newPerson(context, "Kim", "Smith", 1);
            // John's family with Kim, Sam and an event has no mother, while his family with Mary
            // has no children. Choosing Mary as Kim's mother gives two families of the same
            // couple.
            Family *edited = context->createNewFamily();
            edited->setMan(john);
            edited->addChildToFamily(kim);
            edited->addChildToFamily(newPerson(context, "Sam", "Smith", 0));
            // Gives the edited family an event of its own, so that the merge can be seen to carry
            // it over.
            edited->createNewFamilyEvent()->setDate(QStringLiteral("1950"));
            Family *other = context->createNewFamily();
            other->setMan(john);
            other->setWoman(newPerson(context, "Mary", "Smith", 1));
            context->setStartPerson(kim);
        });
        Person *kim = personNamed(db.context(), QStringLiteral("Kim"));
        Person *mary = personNamed(db.context(), QStringLiteral("Mary"));
        Person *john = personNamed(db.context(), QStringLiteral("John"));
        EditPersonSheetPane *pane = openPersonEditor(db, kim);
        QVERIFY(pane);
        EditPersonSheetPane_ParentsBorderBarView *bar = parentsBar(pane);
        QVERIFY(bar && bar->parentsOptionsPopUpButton());
        auto *placeholder = qobject_cast<PlaceholderPersonConnectionBorderBarViewSubView *>(
            bar->motherSubViews().value(0).data());
        QVERIFY(placeholder);
        menuItem(placeholder->actionsMenu(), "actionsMenuAddExistingPerson")->trigger();
        auto *picker = qobject_cast<PersonSelectionWidget *>(BaseFloatingWidget::currentTopmostWidget());
        // As with the partner picker, the filtered persons are the ones held back.
        QVERIFY(picker && picker->isOpen());
        // Kim herself is not offered.
        QVERIFY(picker->filteredPersons().contains(kim));
        SectionedListView *list = picker->tabs().first()->sectionedListView();
        SectionedListTableViewConnector *connector = list->tableViewConnector();
        // Stays -1 until the list has been filled and shows Mary, which takes some turns of the
        // event loop. Section rows are passed over because they hold no person.
        int row = -1;
        QVERIFY(waitUntil([&] {
            for (int r = 0; r < connector->rowCount(); ++r)
                if (!connector->isSectionRow(r) && connector->itemAtRow(r) == mary)
                    row = r;
            return row >= 0;
        }));
        AquaSelectionContextualTableView *table = list->tableView();
        // visualRect answers in the viewport's coordinates, which is why the clicks go to the
        // viewport and not to the table.
        const QPoint maryRow = table->visualRect(table->model()->index(row, 0)).center();
        // The click selects Mary's row and the double click then chooses her.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, maryRow);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, maryRow);
        QMessageBox *question = nullptr;
        QVERIFY(waitUntil([&] {
            // The single equals sign is meant: the lambda stores the question it finds and returns
            // whether there is one.
            return (question = db.window->findChild<QMessageBox *>(QStringLiteral("choiceQuestion")));
        }));
        QVERIFY(question->informativeText().contains(QStringLiteral("John Smith")));
        QAbstractButton *merge = nullptr;
        // The question offers several buttons, so the one for merging is found by its text in the
        // current language.
        for (QAbstractButton *button : question->buttons())
            if (button->text()
                == personText("_EditPersonSheetPane_ParentsBorderBarView_DuplicateFamilyMergeButton"))
                merge = button;
        QVERIFY(merge);
        // Runs what the choice has queued before the merge begins. The checks below expect the two
        // as separate undo steps.
        QCoreApplication::processEvents();
        merge->click();

        // One family of the couple with both children of the edited one and its marriage.
        QList<Family *> families = db.context()->allFamiliesWithManAndWoman(john, mary);
        QCOMPARE(families.size(), qsizetype(1));
        QCOMPARE(families.first()->allChildsInFamily().size(), qsizetype(2));
        QCOMPARE(families.first()->events().size(), qsizetype(1));
        // Compares the whole list, so it would also fail if Kim were still a child in the family
        // that was merged away.
        QCOMPARE(kim->familiesWithPersonAsChild(), families);
        // Undo brings both families back: the merge, then the choice.
        QCoreApplication::processEvents();
        db.context()->undoManager()->undo();
        db.context()->processPendingChanges();
        // One step back the merge is undone but the choice still stands: the edited family has
        // Mary as its mother, beside the couple's other family.
        QCOMPARE(db.context()->allFamiliesWithManAndWoman(john, mary).size(), qsizetype(2));
        db.context()->undoManager()->undo();
        db.context()->processPendingChanges();
        // After the second step Mary is out of the edited family. John has one family with her and
        // one without a woman, found by passing null, and that one again holds Kim and Sam.
        QCOMPARE(db.context()->allFamiliesWithManAndWoman(john, mary).size(), qsizetype(1));
        QCOMPARE(db.context()->allFamiliesWithManAndWoman(john, nullptr).size(), qsizetype(1));
        QCOMPARE(db.context()->allFamiliesWithManAndWoman(john, nullptr).first()->allChildsInFamily().size(),
            qsizetype(2));

        // With three families of the couple nothing is offered.
        Family *third = db.context()->createNewFamily();
        third->setMan(john);
        third->setWoman(mary);
        Family *edited = db.context()->allFamiliesWithManAndWoman(john, nullptr).first();
        edited->setWoman(mary);
        // Setting the mother directly on the model above goes past the bar, so the check is called
        // by hand. It now finds three families of John and Mary: the old one, the third and the
        // edited one.
        EditPersonSheetPane_ParentsBorderBarView::checkForDuplicateFamiliesWithEditedFamily(
            edited, db.window);
        QVERIFY(!db.window->findChild<QMessageBox *>(QStringLiteral("choiceQuestion")));
    }

    // For a look at the finished editor: KW_SCREENSHOT_DIR=/some/folder.
    void sampleTreeScreenshot()
    {
        {
            // The fixture lives just long enough to copy the sample tree and is gone before the
            // database below is opened.
            ControllerFixture copying;
            copying.controller->copySampleTreeIfNecessary();
        }
        // The lambda adds nobody, so the persons found below are those of the sample tree.
        EditorPaneTestDatabase db(QStringLiteral("Sample Tree"), [](ManagedObjectContext *) {});
        QVERIFY(db.window);
        db.window->resize(1280, 860);
        // Someone with parents, a partner and children, as the tree's middle generation has.
        Person *shown = nullptr;
        // Takes the first person who fits; the test of shown keeps later ones from replacing it.
        for (Person *person : db.context()->objectsOfEntityAs<Person>(QStringLiteral("Person")))
            if (!shown && person->allParents().size() == 2 && !person->allPartners().isEmpty()
                && person->allChildren().size() >= 2)
                shown = person;
        QVERIFY(shown);
        EditPersonSheetPane *pane = openPersonEditor(db, shown);
        QVERIFY(pane);
        EditPersonSheetPane_PartnersAndChildsBorderBarView *below = partnersBar(pane);
        // At least two children and the placeholder.
        QVERIFY(below && below->partnerInfoDictionaries().first().childs.size() >= 3);
        EditPersonSheetPane_ParentsBorderBarView *above = parentsBar(pane);
        QCOMPARE(tilesOf<PersonConnectionBorderBarViewSubView>(above).size(), qsizetype(2));
        auto *child = qobject_cast<PersonConnectionBorderBarViewSubView *>(
            below->partnerInfoDictionaries().first().childs.first().data());
        QVERIFY(child);
        // The pointer rests on the first child; its quick editor is open.
        QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
        // Sent directly, so the hover does not depend on where the real pointer is.
        QApplication::sendEvent(child, &enter);
        QVERIFY(child->mouseIsInside() && child->quickEditButton()->isVisible());
        clickTile(child, Qt::RightButton);
        // Held weakly, since the test does not own the widget.
        QPointer<PersonEditWidget> widget = child->currentPersonEditWidget();
        QVERIFY(widget && QTest::qWaitFor([&] { return widget->isOpen(); }));
        QVERIFY(waitUntil([&] { return !pane->editSheetView()->isAnimationRunning(); }));
        // Drawn even when no folder is set, so an ordinary run exercises the drawing as well; only
        // the saving depends on the variable.
        const QImage picture = compositeWithPopovers(db.window);
        QVERIFY(!picture.isNull());
        const QString folder = QString::fromLocal8Bit(qgetenv("KW_SCREENSHOT_DIR"));
        if (!folder.isEmpty()) {
            picture.save(folder + QStringLiteral("/person-bars-sample.png"));
            // The popover's other tabs, each at its own size.
            for (int tab = 1; tab < widget->tabView()->count(); ++tab) {
                // Begins at tab 1, tab 0 being taken as the one in the picture above.
                widget->tabView()->setCurrentIndex(tab);
                compositeWithPopovers(db.window).save(
                    folder + QStringLiteral("/person-bars-popover-%1.png").arg(tab));
            }
        }
        widget->close();
    }

    // The tiles themselves.
    void tilesTakeClicksOnlyWhenMeant()
    {
        ManagedObjectContext context;
        Person *kim = newPerson(&context, "Kim", "Smith", 1);
        context.processPendingChanges();
        QWidget host;
        host.resize(300, 100);
        // Made without a bar, which a tile allows. The host widget becomes its parent and deletes
        // it.
        auto *tile = new PersonConnectionBorderBarViewSubView(kim, 0, nullptr, false);
        tile->setParent(&host);
        tile->setGeometry(10, 10, 200, 40);
        int clicks = 0;
        tile->setTarget(&host);
        tile->setAction([&clicks](BasePersonConnectionBorderBarViewSubView *) { ++clicks; });
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(clicks, 0);
        // The same click now counts: 600 ms is old enough, while the tile of a moment ago was not.
        tile->setCreationTime(QDateTime::currentMSecsSinceEpoch() - 600);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(clicks, 1);
        // Pressed inside, let go outside: nothing.
        QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(20, 20));
        // The tile is 200 points wide, so x = 250 lies outside it.
        QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(250, 20));
        QCOMPARE(clicks, 1);
        // The pressed state has to end on a release outside too, or the tile would go on looking
        // pressed.
        QVERIFY(!tile->mouseIsDownInside());
        // A right click opens the quick editor; a read-only tile has none.
        QVERIFY(tile->quickEditButton());
        QTest::mouseClick(tile, Qt::RightButton, {}, QPoint(20, 20));
        QVERIFY(tile->currentPersonEditWidget() && tile->currentPersonEditWidget()->isOpen());
        tile->currentPersonEditWidget()->close();
        // The last argument makes the tile read-only, which takes away the quick edit button and
        // the right click together.
        PersonConnectionBorderBarViewSubView readOnly(kim, 0, nullptr, true);
        QVERIFY(!readOnly.quickEditButton() && !readOnly.hasRightMouseAction());
    }

    // Kim has three events to show: birth, christening and death. The bars lay out their tiles 40
    // points high, where two fit; one point more makes room for the third.
    void tilesShowWhatFitsTheirHeight()
    {
        ManagedObjectContext context;
        Person *kim = newPerson(&context, "Kim", "Smith", 1, "1 JAN 1900");
        PersonEvent *christening = kim->createNewPersonEvent();
        christening->setConclusionType(
            context.findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Christening")));
        christening->setDate(QStringLiteral("9 JAN 1900"));
        kim->setDeathDate(QStringLiteral("1980"));
        context.processPendingChanges();
        QCOMPARE(PersonConnectionBorderBarViewSubView::eventsToDisplay(kim, 40).size(), qsizetype(2));
        QCOMPARE(PersonConnectionBorderBarViewSubView::eventsToDisplay(kim, 41).size(), qsizetype(3));
        // The christening of 9 January 1900 stands between the birth and the death, in order of
        // date.
        QCOMPARE(PersonConnectionBorderBarViewSubView::eventsToDisplay(kim, 41).at(1), christening);
        // A child of the edited person is tinted towards the child colour; gender 0 and 1 differ.
        const QColor plain = PersonConnectionBorderBarViewSubView::colorForPerson(kim, 0);
        // Role 0 leaves the colour of the gender as it is; role 2, for children, mixes in a
        // quarter of the child colour.
        QCOMPARE(plain, CommonColorsHelper::womanColor());
        QCOMPARE(PersonConnectionBorderBarViewSubView::colorForPerson(kim, 2),
            BRDrawing_ColorsHelper::blendedColorWithFraction(plain, 0.25, CommonColorsHelper::childColor()));
        // A role without a colour of its own gives an invalid colour rather than a default one.
        QVERIFY(!PersonConnectionBorderBarViewSubView::colorForPerson(kim, 5).isValid());
    }

    void placeholderOutlinesHaveWholeDashes_data()
    {
        QTest::addColumn<float>("length");
        QTest::addColumn<int>("count");
        QTest::addColumn<float>("period");
        // A dash and its gap aim at 8 points. 100 / 8 = 12.5 becomes 12 periods, stretched to 100
        // / 12 = 8.33 points each, so the outline closes without a cut dash. 96 fits exactly, and
        // 6 points still get one period, shortened to 6.
        QTest::newRow("100 points") << 100.0f << 12 << 100.0f / 12;
        QTest::newRow("exactly 12 periods") << 96.0f << 12 << 8.0f;
        QTest::newRow("6 points") << 6.0f << 1 << 6.0f;
    }

    void placeholderOutlinesHaveWholeDashes()
    {
        QFETCH(float, length);
        QFETCH(int, count);
        QFETCH(float, period);
        int periods = 0;
        // The call also writes the number of periods, so it has to come before the check of that
        // number.
        QCOMPARE(
            PlaceholderPersonConnectionBorderBarViewSubView::dashPeriodForOutlineLength(length, &periods),
            period);
        QCOMPARE(periods, count);
    }

    void placeholdersMarchOnlyWhileHoveredAndShown()
    {
        QWidget host;
        host.resize(300, 100);
        auto *placeholder = new PlaceholderPersonConnectionBorderBarViewSubView(nullptr);
        placeholder->setParent(&host);
        placeholder->setGeometry(10, 10, 200, 40);
        placeholder->setText(QStringLiteral("Add Father"));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QEnterEvent enter(QPointF(20, 20), QPointF(30, 30), QPointF(30, 30));
        QEvent leave(QEvent::Leave);
        // Without an action the outline does not march.
        QApplication::sendEvent(placeholder, &enter);
        // Being hovered is noted even without an action. The marching tells the user that a click
        // would do something, so it waits for one.
        QVERIFY(placeholder->mouseIsInside() && !placeholder->isMarching());
        QApplication::sendEvent(placeholder, &leave);
        placeholder->setTarget(&host);
        placeholder->setAction([](BasePersonConnectionBorderBarViewSubView *) {});
        // The real pointer has to be over the placeholder as well: each step of the march looks at
        // its position, and the sent enter event alone would not keep it going.
        QCursor::setPos(placeholder->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(placeholder, &enter);
        QVERIFY(placeholder->isMarching());
        QTRY_VERIFY(placeholder->borderPhase() > 0);
        // A popover that held the pointer can close with it elsewhere and no leave sent: the next
        // step of the march finds the pointer gone and stops.
        {
            // Filters the placeholder for this block alone. Qt drops a filter object from the
            // widgets it watches when it is destroyed.
            LeaveEater eater;
            placeholder->installEventFilter(&eater);
            // Inside the host but outside the placeholder, which covers x from 10 to 210 and y
            // from 10 to 50. Moving the pointer may produce a leave event, which the filter
            // swallows.
            QCursor::setPos(host.mapToGlobal(QPoint(280, 90)));
            QTRY_VERIFY(!placeholder->isMarching());
            // The step that stops the march also clears the hover, so a later enter event can
            // start it again.
            QVERIFY(!placeholder->mouseIsInside());
        }
        QCursor::setPos(placeholder->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(placeholder, &enter);
        QVERIFY(placeholder->isMarching());
        // Hidden (its bar replaced under the pointer), it stops.
        placeholder->hide();
        // No wait here: hiding stops the march at once, not at its next step.
        QVERIFY(!placeholder->isMarching());
    }

    void theBarCountsOnlyShownRegisteredTiles()
    {
        ManagedObjectContext context;
        Person *kim = newPerson(&context, "Kim", "Smith", 1);
        HandMadeSheet made;
        PersonConnectionBorderBarView bar(&made.sheet);
        bar.setBottomSpacing(8);
        // With no tiles the height is 0 and the bottom spacing does not count.
        QCOMPARE(bar.requiredHeightForWidth(500), qint64(0));
        auto *line = new ConnectionPersonConnectionBorderBarViewSubView(&bar);
        auto *tile = new PersonConnectionBorderBarViewSubView(kim, 0, &bar, false);
        bar.addPersonConnectionBorderBarSubView(tile);
        // Registering the same tile twice has no effect, so the list below holds just the tile and
        // the line.
        bar.addPersonConnectionBorderBarSubView(tile);
        bar.addPersonConnectionBorderBarSubView(line);
        // Registering the line last must still leave it before the tile among the children, as Qt
        // draws later siblings on top.
        QCOMPARE(bar.subViews().size(), qsizetype(2));
        // Lines go under the tiles registered before them.
        QVERIFY(bar.children().indexOf(line) < bar.children().indexOf(tile));
        tile->setGeometry(8, 10, 100, 40);
        // The lower edge of the tile at 10 + 40 = 50 and the bottom spacing of 8.
        QCOMPARE(bar.requiredHeightForWidth(500), qint64(58));
        tile->hide();
        // A hidden tile adds nothing, but the spacing remains, unlike in a bar where no tile was
        // registered.
        QCOMPARE(bar.requiredHeightForWidth(500), qint64(8));
        // Watching again adds nothing.
        Family *family = context.createNewFamily();
        family->addChildToFamily(kim);
        bar.observeAllFamiliesOfPersonForChanges(kim);
        bar.observeAllFamiliesOfPersonForChanges(kim);
        // The second call must not watch the family or Kim again, or one change would be reported
        // twice.
        QCOMPARE(bar.observedFamilyCount(), 1);
        QCOMPARE(bar.observedPersonCount(), 1);
        bar.teardown();
        // Teardown cuts the tile's link back to the bar, although the tile itself still exists.
        QVERIFY(!tile->borderBarView());
    }
};

KW_TEST_MAIN(TestPersonBorderBars)
#include "tst_personborderbars.moc"
