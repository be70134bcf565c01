/*
 * Tests how the person and family cells of an edit sheet list behave when records change, when a
 * row has no record and when their jump buttons are clicked. A static table of entries feeds a
 * two-column list, and a fixture fills that table, builds a sheet with the list in a real window
 * and waits until both rows exist. The tests then fetch cells by row and column, change the
 * records or send mouse clicks, and read the results from the cells, from a counter of value reads
 * and from the pane's log of edit requests. The table and counter are static, so they outlive a
 * single test and each fixture sets them again before building its sheet.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/EditSheets/EditSheetTestSheet.h"

#include "app/EditSheets/BaseEditSheetListContentSubView.h"
#include "app/EditSheets/EditSheetListFamilyControl.h"
#include "app/EditSheets/EditSheetListPersonControl.h"
#include "app/EditSheets/EditSheetViewContentView.h"

#include "KinweaveCore/Model/Entities/Family.h"

// One row per entry: a person cell (with a placeholder where the entry has no person) and a family
// cell. Counts how often the list reads its values, to tell a cell's own update from a reload.
class TestRecordList : public BaseEditSheetListContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetListContentSubView::BaseEditSheetListContentSubView;
    struct Entry
    {
        // Either pointer may be null, which stands for a cell without a record.
        Person *person;
        Family *family;
    };
    static inline QList<Entry> entries;
    static inline int valueReads = 0;

    QString title() const override { return QStringLiteral("Relatives"); }
    qint64 numberOfRows() override { return entries.size(); }
    qint64 numberOfColumns() override { return 2; }
    bool shouldShowHeaders() override { return false; }
    // A row is identified by its index as text: row 1 becomes "1", valueForRow() turns that back
    // into entries.at(1), and the fixture's cell() searches with the same string. All three must
    // agree on this form.
    QVariant representedObjectForRow(qint64 row) override { return QString::number(row); }
    EditSheetListControlFactory controlClassForRow(const QVariant &, qint64 column) override
    {
        if (column == 0)
            return [](auto *row) {
                auto *cell = new EditSheetListPersonControl(row);
                cell->setPlaceholderStringIfNoPersonPresent(QStringLiteral("Nobody yet"));
                return cell;
            };
        return [](auto *row) {
            return new EditSheetListFamilyControl(row);
        };
    }
    QVariant valueForRow(const QVariant &object, qint64 column) override
    {
        ++valueReads;
        const Entry &entry = entries.at(object.toString().toInt());
        // A missing record still gives a valid QVariant, one that holds a typed null pointer.
        return column == 0 ? QVariant::fromValue(entry.person) : QVariant::fromValue(entry.family);
    }
    float columnWidthPercentageOfColumn(qint64, qint64) override { return 0.5f; }
    void buildContentViews() override
    {
        BaseEditSheetListContentSubView::buildContentViews();
        reloadData();
    }
};

// The fixture refers to this class by the string "TestRecordList" in blockNames and
// subViewWithClass(), so a rename has to reach those strings too.
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(TestRecordList)

namespace {

// The test pane, remembering what its sheet was asked to open.
class RecordingPane : public EditSheetTestPane
{
public:
    using EditSheetTestPane::EditSheetTestPane;
    QList<ManagedObject *> editRequests;
    // Only logs the object and does not call the base class; the order of the clicks is kept in
    // the list.
    void editSheetViewRequestsEditForObject(EditSheetView *, ManagedObject *object) override
    {
        editRequests.append(object);
    }
};

struct OpenRecords
{
    OpenRecords()
        : pane(&context)
    {
        anna = context.createNewPerson();
        anna->setFirstName(QStringLiteral("Anna"));
        anna->setLastName(QStringLiteral("Amsel"));
        anna->setBirthDate(QStringLiteral("1901"));
        bert = context.createNewPerson();
        bert->setFirstName(QStringLiteral("Bert"));
        bert->setLastName(QStringLiteral("Brandt"));
        family = context.createNewFamily();
        family->setMan(bert);
        family->setWoman(anna);
        // Filled before the sheet is rebuilt, because the list takes its row count and values from
        // here. Row 0 has both records, row 1 has neither.
        TestRecordList::entries = {{anna, family}, {nullptr, nullptr}};
        TestRecordList::valueReads = 0;
        pane.blockNames = {QStringLiteral("TestRecordList")};
        window.resize(700, 500);
        pane.addAsSubViewToContainerView(&window);
        pane.performContentViewInitialization();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        pane.sheet()->rebuildWithRootObject(anna);
        KW_RUN_UNTIL(!pane.sheet()->isRebuildPending() && !pane.sheet()->isAnimationRunning());
        // list() is null until a content view with the list exists, so it is tested before the
        // rows are counted.
        KW_RUN_UNTIL(list() && list()->rowViews().size() == 2);
    }
    TestRecordList *list() const
    {
        EditSheetViewContentView *content = pane.sheet()->currentContentView();
        return content ? qobject_cast<TestRecordList *>(content->subViewWithClass("TestRecordList"))
                       : nullptr;
    }
    // Gives null if the row is not found or the control is not a T. The list itself must exist and
    // column must be 0 or 1, as neither is checked here.
    template<class T>
    T *cell(int row, int column) const
    {
        auto *rowView = list()->findRowForRepresentedObject(QString::number(row));
        return rowView ? qobject_cast<T *>(rowView->controls().at(column)) : nullptr;
    }
    // Points at the cell, then clicks its jump button where a user would.
    void clickJumpButton(EditSheetListObjectControl *cell)
    {
        cell->setHovered(true);
        // The button's rectangle is relative to the cell, but the click goes to the row view, so
        // the cell's offset is added. With a cell at x 350 and a button centre at x 330, the click
        // lands at x 680.
        const QPoint button = cell->jumpButtonRect().center() + cell->geometry().topLeft();
        QTest::mouseClick(cell->rowView(), Qt::LeftButton, {}, button);
    }

    // Declared before the pane, which receives its address on construction; members are destroyed
    // in reverse, so the pane goes before both the window and the context.
    ManagedObjectContext context;
    QWidget window;
    RecordingPane pane;
    Person *anna = nullptr;
    Person *bert = nullptr;
    Family *family = nullptr;
};

} // namespace

class TestEditSheetRecordCells : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, so settings changed by one test do not carry
    // over to the next.
    void init() { resetSheetSettings(); }

    void personCellFollowsRenameWithoutReload()
    {
        OpenRecords open;
        auto *cell = open.cell<EditSheetListPersonControl>(0, 0);
        QVERIFY(cell);
        QCOMPARE(cell->labelString(), open.anna->fullNameWithBirthDateIfAvailable());
        QVERIFY(cell->labelString().contains(QStringLiteral("Anna")));
        // Loading the list has its own reads, so the later check compares with this count and not
        // with zero.
        const int readsBefore = TestRecordList::valueReads;

        open.anna->setFirstName(QStringLiteral("Annegret"));
        // Checked straight after the setter without running the event loop, so the cell has to
        // update within the call.
        QVERIFY(cell->labelString().contains(QStringLiteral("Annegret")));
        open.anna->setBirthDate(QStringLiteral("1902"));
        QVERIFY(cell->labelString().contains(QStringLiteral("1902")));
        // The family's name is made of the partners' names and follows as well.
        auto *familyCell = open.cell<EditSheetListFamilyControl>(0, 1);
        QCOMPARE(familyCell->labelString(), open.family->familyName());
        open.bert->setLastName(QStringLiteral("Berger"));
        QVERIFY(familyCell->labelString().contains(QStringLiteral("Berger")));
        // Gives a reload that was merely queued the chance to run and show up in the read count.
        runLoopFor(50);
        QCOMPARE(TestRecordList::valueReads, readsBefore);
    }

    void cellsWithoutRecordShowNoJumpButton()
    {
        OpenRecords open;
        auto *person = open.cell<EditSheetListPersonControl>(1, 0);
        auto *family = open.cell<EditSheetListFamilyControl>(1, 1);
        QCOMPARE(person->labelString(), QStringLiteral("Nobody yet"));
        QVERIFY(person->icon().isNull());
        QVERIFY(person->isJumpButtonHidden());
        QVERIFY(family->labelString().isEmpty());
        QVERIFY(family->isJumpButtonHidden());
        // Clicks where the button would be, to show that a hidden button does not react either.
        open.clickJumpButton(person);
        open.clickJumpButton(family);
        QVERIFY(open.pane.editRequests.isEmpty());

        // With a person set the button is there; switching the picture off leaves only the name.
        person->setPerson(open.bert);
        // The person was set on the cell directly; the list's entry for this row is still null.
        QVERIFY(!person->isJumpButtonHidden());
        QVERIFY(!person->icon().isNull());
        person->setShowIconOfPerson(false);
        QVERIFY(person->icon().isNull());
    }

    void jumpButtonsAskTheSheetToEdit()
    {
        OpenRecords open;
        auto *person = open.cell<EditSheetListPersonControl>(0, 0);
        auto *family = open.cell<EditSheetListFamilyControl>(0, 1);
        QCOMPARE(person->jumpButtonAlpha(), 0.0);
        person->setHovered(true);
        // The button fades in and out, so the test waits for the exact end values instead of
        // reading the alpha at once.
        KW_RUN_UNTIL(person->jumpButtonAlpha() == 1.0);
        person->setHovered(false);
        KW_RUN_UNTIL(person->jumpButtonAlpha() == 0.0);

        open.clickJumpButton(person);
        open.clickJumpButton(family);
        // Expects the objects in click order. The outer parentheses keep the macro from splitting
        // the braced list at its comma.
        QCOMPARE(open.pane.editRequests,
            (QList<ManagedObject *> {static_cast<ManagedObject *>(open.anna), open.family}));
        // A click on the name is not a jump.
        QTest::mouseClick(person->rowView(), Qt::LeftButton, {}, person->textRect().center());
        QCOMPARE(open.pane.editRequests.size(), 2);
    }
};

// The classes with Q_OBJECT are defined in this .cpp, so the moc output has to be included at its
// end.
KW_TEST_MAIN(TestEditSheetRecordCells)
#include "tst_editsheetrecordcells.moc"
