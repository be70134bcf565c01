/*
 * Drives edit sheet lists with mouse, key and hover events and checks what reaches the model, what
 * the rows show and what is stored in the defaults. One list subclass shows persons in four
 * columns of different cell kinds, the other shows arbitrary keys in a single column. The sheet
 * builds a list from its class name, so the tests configure the lists through static members,
 * which have to be set before the sheet is shown. An edit goes from a cell to setValueOfRow, which
 * records it; the person list then changes the model and reloads itself. Defaults and statics
 * outlive a test, so they are reset before the next one.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/EditSheets/EditSheetTestSheet.h"

#include "app/Controls/DateCheckTextField.h"
#include "app/Controls/DatePickerWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/EditSheets/BaseEditSheetListContentSubView.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetViewContentView.h"

#include "KinweaveCore/Dates/DateParser.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>

// The persons of the test database with their last name, birth date, gender and a flag, as a user
// would edit them in a person's list.
class TestPersonList : public BaseEditSheetListContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetListContentSubView::BaseEditSheetListContentSubView;

    // Static because the sheet creates the list itself and a test has no instance to hand the rows
    // to beforehand. A test that adds or removes persons later has to call reloadData for the rows
    // to follow.
    static inline QList<Person *> persons;
    // Read by both buttonsForRow and spaceForRowButtonsAtRight, so a row has a button exactly when
    // it also keeps room for one. Tests set it before opening the sheet.
    static inline bool withButtons = false;
    // One call of setValueOfRow. Tests count these to tell an edit that sent an unchanged value
    // from an edit that sent nothing, which the model alone could not show.
    struct Write
    {
        QVariant value;
        Person *person;
        qint64 column;
    };
    QList<Write> writes;
    QList<Person *> doubleClicked;

    QString title() const override { return QStringLiteral("Persons"); }
    QString countDisplayString() const override { return QString::number(persons.size()); }
    qint64 numberOfRows() override { return persons.size(); }
    qint64 numberOfColumns() override { return 4; }
    // Rows are numbered in the order of persons, whatever the sorting. The order on screen is made
    // by the base class from the values of sortingValueForRow.
    QVariant representedObjectForRow(qint64 row) override { return QVariant::fromValue(persons.at(row)); }
    static Person *person(const QVariant &object) { return object.value<Person *>(); }
    // The column alone decides the kind of cell, and the default branch serves column 3.
    // configureControl and the tests cast cells to these kinds, so a change here has to be made
    // there too.
    EditSheetListControlFactory controlClassForRow(const QVariant &, qint64 column) override
    {
        switch (column) {
        case 0:
            return [](auto *row) {
                return new EditSheetListTextFieldControl(row);
            };
        case 1:
            return [](auto *row) {
                return new EditSheetListDateControl(row);
            };
        case 2:
            return [](auto *row) {
                return new EditSheetListPopUpMenuControl(row);
            };
        default:
            return [](auto *row) {
                return new EditSheetListCheckboxControl(row);
            };
        }
    }
    void configureControl(BaseEditSheetListControl *control, const QVariant &, qint64 column) override
    {
        // The cast is unchecked and holds because controlClassForRow makes a pop-up cell for
        // column 2. The second field of an entry is the gender value it stands for: a person with
        // gender 1 shows "male", and choosing "female" sends 2.
        if (column == 2)
            static_cast<EditSheetListPopUpMenuControl *>(control)->setMenu(
                {{QStringLiteral("unknown"), 0, {}, {}}, {QStringLiteral("male"), 1, {}, {}},
                    {QStringLiteral("female"), 2, {}, {}}});
    }
    QList<QWidget *> buttonsForRow(const QVariant &) override
    {
        if (!withButtons)
            return {};
        auto *remove = new QPushButton(QStringLiteral("–"));
        remove->resize(18, 18);
        return {remove};
    }
    // Leaves the 18 wide button 10 points of air in its strip.
    qint64 spaceForRowButtonsAtRight() override { return withButtons ? 28 : 0; }
    // Gives the value in the form the column's cell takes: a string for the name and the date, the
    // menu entry's number for the gender, and 0 or 1 for the check box.
    QVariant valueForRow(const QVariant &object, qint64 column) override
    {
        Person *p = person(object);
        switch (column) {
        case 0:
            return p->lastName();
        case 1:
            return p->birthDate();
        case 2:
            return p->gender();
        default:
            return p->isStartPerson() ? 1 : 0;
        }
    }
    // Flags are not ordered here: their column does not sort.
    QVariant sortingValueForRow(const QVariant &object, qint64 column) override
    {
        // The invalid variant is what makes a header click on column 3 leave the present sorting
        // alone. The other columns sort by the value they show, so a birth date is handed over as
        // its text and not as a parsed date.
        return column == 3 ? QVariant() : valueForRow(object, column);
    }
    QString headerTitleForColumn(qint64 column) override
    {
        static const QStringList titles {QStringLiteral("Last name"), QStringLiteral("Born"),
            QStringLiteral("Gender"), QStringLiteral("Start")};
        return titles.at(column);
    }
    float columnWidthPercentageOfColumn(qint64 column, qint64) override
    {
        // The four shares add up to 1, so the columns fill the width given to them. A column
        // beyond the table gets no width instead of reading past its end.
        static const float widths[] = {0.4f, 0.25f, 0.2f, 0.15f};
        return column < 4 ? widths[column] : 0.0f;
    }
    QString placeholderStringForEmptyList() override { return QStringLiteral("No persons"); }
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override
    {
        // Recorded before the model changes, so the entry is there even though the reload below
        // runs while the cell is still handing on its value.
        writes.append({value, person(object), column});
        Person *p = person(object);
        switch (column) {
        case 0:
            p->setLastName(value.toString());
            break;
        case 1:
            p->setBirthDate(value.toString());
            break;
        case 2:
            p->setGender(value.toInt());
            break;
        default:
            p->setAttributeValue(QStringLiteral("isStartPerson"), value.toBool());
        }
        // What the subclass's change observer does once the model changed.
        reloadData();
    }
    void rowHasBeenDoubleClicked(const QVariant &object) override { doubleClicked.append(person(object)); }
    void buildContentViews() override
    {
        // The base class builds its views first; the reload then fills them with the rows.
        BaseEditSheetListContentSubView::buildContentViews();
        reloadData();
    }
};

// Rows standing for strings and for plain objects, to see how rows are found again.
struct Thing
{
    int value;
    // Makes two distinct things equal by value. The tests use such pairs to show that rows and
    // menu entries go by the pointer: a lookup comparing values would mix them up.
    bool operator==(const Thing &other) const { return value == other.value; }
};
// Registers the pointer, so a QVariant carries the address of a thing and not a copy of its value.
Q_DECLARE_METATYPE(Thing *)

// Receives the clicks of label and image cells.
class ClickTarget : public QObject
{
    Q_OBJECT
public:
    QList<BaseEditSheetListControl *> clicked;
    // Counts the calls of both methods without a cell. Should a cell's click wrongly reach
    // wantsAWidget, it would show up here, where the data table expects 0.
    int plainClicks = 0;
    // Invokable so that it can be found at run time by its bare name, which is how the tests give
    // the action.
    Q_INVOKABLE void cellClicked(BaseEditSheetListControl *cell) { clicked.append(cell); }
    Q_INVOKABLE void clickedWithoutCell() { ++plainClicks; }
    // Takes a kind of object that no cell is: it does not answer a cell's click.
    Q_INVOKABLE void wantsAWidget(QWidget *) { ++plainClicks; }
};

// Shows one column over strings and Thing pointers, with the kind of cell chosen by a static. Its
// records are static as well, so they have to be cleared between tests, unlike those of
// TestPersonList, which go with the list.
class TestKeyList : public BaseEditSheetListContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetListContentSubView::BaseEditSheetListContentSubView;
    enum Kind { Label, MultiLineText, Image };
    static inline QVariantList objects;
    static inline Kind kind = Label;
    // A guarded pointer: it turns null when a test deletes the target, so a cell made afterwards
    // gets null and not a dangling address.
    static inline QPointer<ClickTarget> target;
    static inline QByteArray action;
    static inline QVariantList writes;
    static inline QVariantList doubleClicked;
    qint64 numberOfRows() override { return objects.size(); }
    qint64 numberOfColumns() override { return 1; }
    bool shouldShowHeaders() override { return false; }
    QVariant representedObjectForRow(qint64 row) override { return objects.at(row); }
    // The lambdas capture nothing and read target and action when they run. Both therefore have to
    // be set before the cell is made; a later change does not reach an existing cell through here.
    EditSheetListControlFactory controlClassForRow(const QVariant &, qint64) override
    {
        switch (kind) {
        case MultiLineText:
            return [](auto *row) {
                return new EditSheetListTextControl(row);
            };
        case Image:
            return [](auto *row) {
                auto *cell = new EditSheetListImageControl(row);
                cell->setTarget(target);
                cell->setAction(action);
                return cell;
            };
        default:
            return [](auto *row) {
                auto *cell = new EditSheetListLabelControl(row);
                cell->setTarget(target);
                cell->setAction(action);
                return cell;
            };
        }
    }
    // Records the value and changes nothing else, because a row's object is its key and editing it
    // would make it another row.
    void setValueOfRow(const QVariant &value, const QVariant &, qint64) override { writes.append(value); }
    void rowHasBeenDoubleClicked(const QVariant &object) override { doubleClicked.append(object); }
    QVariant valueForRow(const QVariant &object, qint64) override
    {
        if (kind == Image) {
            QImage image(40, 20, QImage::Format_ARGB32);
            // A new QImage has undefined pixels until it is filled.
            image.fill(Qt::darkBlue);
            return image;
        }
        // The text cell starts without a value, so what a test types is the whole text.
        if (kind == MultiLineText)
            return QVariant();
        // Anything but a string is taken for a Thing pointer and dereferenced unchecked, so
        // objects may hold only strings and valid Thing pointers.
        return object.typeId() == QMetaType::QString
            ? object
            : QVariant(QString::number(object.value<Thing *>()->value));
    }
    void buildContentViews() override
    {
        BaseEditSheetListContentSubView::buildContentViews();
        reloadData();
    }
};

// OpenList and OpenKeyList ask for the lists by these class names in pane.blockNames.
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(TestPersonList)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(TestKeyList)

namespace {

// Moves the pointer to a point of a widget. The offscreen platform only moves the cursor, so the
// move is delivered to the widget under it as a window system would.
void hover(QWidget *widget, const QPoint &point)
{
    // Goes through global coordinates because the widget found at the point may be a child of the
    // one given, and the event needs the position in the receiver's own coordinates.
    const QPoint global = widget->mapToGlobal(point);
    QCursor::setPos(global);
    QWidget *under = QApplication::widgetAt(global);
    // With no widget of the application at the point nothing is sent. A test notices that by its
    // following wait running out.
    if (!under)
        return;
    QMouseEvent move(QEvent::MouseMove, QPointF(under->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &move);
}

// A sheet with a list of three persons. They are given in an order that is sorted neither by name
// nor by birth date (Brandt 1901, Amsel 1950, Cramer 1923), so a sort by either column visibly
// moves rows. Everything is set up before show, because the list loads its rows while it is being
// built.
struct OpenList : OpenSheet
{
    explicit OpenList(bool readOnly = false)
    {
        personC = context.createNewPerson();
        personA->setLastName(QStringLiteral("Brandt"));
        personA->setBirthDate(QStringLiteral("1901"));
        personA->setGender(1);
        personB->setLastName(QStringLiteral("Amsel"));
        personB->setBirthDate(QStringLiteral("1950"));
        personB->setGender(2);
        personC->setLastName(QStringLiteral("Cramer"));
        personC->setBirthDate(QStringLiteral("1923"));
        // Replaces the whole list, since the static still holds the persons of the test before.
        TestPersonList::persons = {personA, personB, personC};
        pane.readOnly = readOnly;
        pane.blockNames = {QStringLiteral("TestPersonList")};
        show(personA);
    }
    TestPersonList *list() const { return block<TestPersonList>(); }
    // Gives null for a person without a row. cell() dereferences the result unchecked, so it may
    // be asked only for persons the list shows.
    BaseEditSheetListContentSubViewRowView *row(Person *p) const
    {
        return list()->findRowForRepresentedObject(QVariant::fromValue(p));
    }
    template<class T>
    T *cell(Person *p, int column) const
    {
        // Controls are taken by column number. Asking for a kind that controlClassForRow does not
        // make for the column gives null.
        return qobject_cast<T *>(row(p)->controls().at(column));
    }
    // Clicks a cell where a user would, in the middle.
    void click(BaseEditSheetListControl *cell, Qt::KeyboardModifiers modifiers = {}) const
    {
        // The click goes to the row view, in the row's coordinates, because an idle cell is
        // painted by its row and has no widget of its own to receive it.
        QTest::mouseClick(cell->rowView(), Qt::LeftButton, modifiers, cell->centerInRow());
    }
    // Clicks a text cell and answers its editing widget once it has the keyboard.
    QWidget *edit(BaseEditSheetListControl *cell) const
    {
        click(cell);
        // The editing widget and its focus come through the event loop, so both are waited for. If
        // the wait runs out the answer is null, which callers have to check before sending keys.
        if (!runLoopUntil([cell] { return cell->keyView() && cell->keyView()->hasFocus(); }))
            return nullptr;
        return cell->keyView();
    }
    void clickHeader(int column)
    {
        QTest::mouseClick(list()->headerRowView()->headerViews().at(column), Qt::LeftButton);
        // Rows are still moving right after the click. namesOnScreen goes by their positions and
        // would read a mixed order before the movement ends.
        KW_RUN_UNTIL(!list()->isRowAnimationRunning());
    }
    // The last names from top to bottom, as the screen shows them.
    QStringList namesOnScreen() const
    {
        QList<BaseEditSheetListContentSubViewRowView *> rows = list()->rowViews();
        // Sorts by the position on screen and not by the list's own idea of the order, so a test
        // notices rows that were sorted but not moved.
        std::sort(rows.begin(), rows.end(), [](auto *a, auto *b) { return a->y() < b->y(); });
        QStringList names;
        for (auto *r : rows)
            names.append(qobject_cast<EditSheetListTextFieldControl *>(r->controls().at(0))->text());
        return names;
    }
    Person *personC = nullptr;
};

// The key list in a sheet, over the given objects.
struct OpenKeyList : OpenSheet
{
    explicit OpenKeyList(const QVariantList &objects)
    {
        // Has to come before show, as building the list already reads the objects.
        TestKeyList::objects = objects;
        pane.blockNames = {QStringLiteral("TestKeyList")};
        show(personA);
    }
    TestKeyList *list() const { return block<TestKeyList>(); }
};

// The stored keys start with the class name of the list, so renaming TestPersonList changes them
// as well.
const QString columnKey = QStringLiteral("TestPersonList_sorting_sortColumnIndex");
const QString ascendingKey = QStringLiteral("TestPersonList_sorting_sortAscending");

} // namespace

// A slot with a _data twin runs once for each row of its table, and init runs before each of those
// runs.
class TestEditSheetList : public QObject
{
    Q_OBJECT

private slots:
    // The rows of both lists are left out here, because OpenList and OpenKeyList replace them
    // whenever a sheet is opened.
    void init()
    {
        // A stored sort column would otherwise carry over and change the row order of the next
        // test.
        for (const QString &key : defaults()->allKeys())
            defaults()->removeObjectForKey(key);
        // Keeps waiting times short. Sliding rows and fading buttons move all the same, so the
        // tests still wait for those.
        setDefault(GUIAnimations::animateGUIElementsKey, false);
        TestPersonList::withButtons = false;
        TestKeyList::kind = TestKeyList::Label;
        TestKeyList::target = nullptr;
        TestKeyList::action.clear();
        TestKeyList::writes.clear();
        TestKeyList::doubleClicked.clear();
    }

    void headersSortAndTheOrderIsKept()
    {
        {
            // The block ends the life of the first sheet. The second one further down can then
            // know the sorting only from the defaults.
            OpenList open;
            TestPersonList *list = open.list();
            QVERIFY(list);
            // -1 stands for an unsorted list, which shows the persons in the order given.
            QCOMPARE(list->sortedByColumn(), -1);
            QCOMPARE(open.namesOnScreen(), QStringList({"Brandt", "Amsel", "Cramer"}));

            open.clickHeader(0);
            QCOMPARE(open.namesOnScreen(), QStringList({"Amsel", "Brandt", "Cramer"}));
            QCOMPARE(defaults()->objectForKey(columnKey).toInt(), 0);
            QCOMPARE(defaults()->objectForKey(ascendingKey).toBool(), true);

            open.clickHeader(0);
            QCOMPARE(open.namesOnScreen(), QStringList({"Cramer", "Brandt", "Amsel"}));
            QCOMPARE(defaults()->objectForKey(ascendingKey).toBool(), false);

            // Another column starts ascending; dates sort as the list gives them.
            open.clickHeader(1);
            QCOMPARE(open.namesOnScreen(), QStringList({"Brandt", "Cramer", "Amsel"}));
            // Coming from column 1, the first click sorts by name ascending and the second turns
            // it to descending. The unequal pair of column 0 and descending is what the reopened
            // sheet has to restore.
            open.clickHeader(0);
            open.clickHeader(0);

            // Flags have no order: the click changes nothing.
            open.clickHeader(3);
            QCOMPARE(list->sortedByColumn(), 0);
            QCOMPARE(open.namesOnScreen(), QStringList({"Cramer", "Brandt", "Amsel"}));
            QCOMPARE(defaults()->objectForKey(columnKey).toInt(), 0);

            // Only the sorted column's header draws the arrow.
            const auto headers = list->headerRowView()->headerViews();
            QVERIFY(headers.at(0)->drawsArrow());
            QVERIFY(!headers.at(1)->drawsArrow());
        }
        OpenList again;
        QCOMPARE(again.list()->sortedByColumn(), 0);
        QCOMPARE(again.list()->sortedAscending(), false);
        QCOMPARE(again.namesOnScreen(), QStringList({"Cramer", "Brandt", "Amsel"}));

        // Unsorting reloads but keeps the stored order.
        again.list()->sortByColumn(-1, true);
        QCOMPARE(defaults()->objectForKey(columnKey).toInt(), 0);
    }

    // Each row says what the user does in a name cell holding "Brandt" and which values should be
    // sent. With clear off and nothing typed the field is merely opened and left.
    void handingOnATypedText_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("modelChangesWhileTyping");
        QTest::addColumn<QStringList>("expectedWrites");
        QTest::addColumn<QString>("expectedName");

        QTest::newRow("unchanged") << false << QString() << false << QStringList() << "Brandt";
        // The text differs from the model while it is being typed and equals it again at the end.
        // No write is expected, so the comparison has to be made when the edit ends.
        QTest::newRow("retyped the same") << true << "Brandt" << false << QStringList() << "Brandt";
        QTest::newRow("cleared") << true << QString() << false << QStringList({""}) << "";
        QTest::newRow("changed") << true << "Berg" << false << QStringList({"Berg"}) << "Berg";
        QTest::newRow("model changed while typing")
            << true << "Berg" << true << QStringList({"Berg"}) << "Berg";
    }

    void handingOnATypedText()
    {
        QFETCH(bool, clear);
        QFETCH(QString, typed);
        QFETCH(bool, modelChangesWhileTyping);
        QFETCH(QStringList, expectedWrites);
        QFETCH(QString, expectedName);

        OpenList open;
        auto *cell = open.cell<EditSheetListTextFieldControl>(open.personA, 0);
        // An idle cell is painted: its editing widget comes with the click.
        QVERIFY(!cell->keyView());
        QWidget *field = open.edit(cell);
        QVERIFY(field);
        if (clear) {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Backspace);
        }
        QTest::keyClicks(field, typed);
        if (modelChangesWhileTyping) {
            // Changes the name behind the open field and reloads. The typed text has to survive
            // that, and ending the edit then replaces "Pushed" by "Berg".
            open.personA->setLastName(QStringLiteral("Pushed"));
            open.list()->reloadData();
            QCOMPARE(cell->text(), typed);
        }
        QTest::keyClick(field, Qt::Key_Return);
        // Leaving the field ends the edit a second time; that sends nothing more.
        open.click(open.cell<EditSheetListTextFieldControl>(open.personB, 0));
        // Waits for the end of the edit and also for the widget to go, so that the text compared
        // below is that of the idle cell.
        KW_RUN_UNTIL(!cell->isEditing() && !cell->keyView());

        QStringList sent;
        for (const auto &write : std::as_const(open.list()->writes)) {
            QCOMPARE(write.person, open.personA);
            QCOMPARE(write.column, 0);
            sent.append(write.value.toString());
        }
        QCOMPARE(sent, expectedWrites);
        QCOMPARE(open.personA->lastName(), expectedName);
        QCOMPARE(cell->text(), expectedName);

        // Clearing an already empty cell again sends nothing.
        if (expectedName.isEmpty()) {
            QWidget *again = open.edit(cell);
            QVERIFY(again);
            QTest::keyClick(again, Qt::Key_Return);
            // Still the single write of the first clearing.
            QCOMPARE(open.list()->writes.size(), 1);
        }
    }

    // Walks one cell of each remaining kind through a change by the user. The steps build on each
    // other in one sheet, and the cell pointers stay usable throughout because a reload keeps the
    // rows and cells of persons who are still listed.
    void otherCellsHandOnTheirChoice()
    {
        OpenList open;
        auto *popUp = open.cell<EditSheetListPopUpMenuControl>(open.personA, 2);
        QCOMPARE(popUp->currentText(), QStringLiteral("male"));
        open.click(popUp);
        QMenu *menu = popUp->openMenu();
        QVERIFY(menu);
        KW_RUN_UNTIL(menu->isVisible());
        QCOMPARE(menu->actions().size(), 3);
        QVERIFY(menu->actions().at(1)->isChecked());
        // Entry 2 is "female" with the number 2. Triggering an action from code does not close the
        // menu, so it is closed by hand afterwards.
        menu->actions().at(2)->trigger();
        menu->close();
        QCOMPARE(open.personA->gender(), 2);
        QCOMPARE(popUp->currentText(), QStringLiteral("female"));

        auto *check = open.cell<EditSheetListCheckboxControl>(open.personB, 3);
        // The check box is hit on its indicator. indicatorRect is in the cell's coordinates, so
        // the cell's corner in the row is added to get the row's.
        QTest::mouseClick(check->rowView(), Qt::LeftButton, {},
            check->indicatorRect().center() + check->geometry().topLeft());
        QVERIFY(open.personB->isStartPerson());
        QCOMPARE(check->checkState(), Qt::Checked);
        // A mixed state counts as checked; a click turns it on.
        check->setValue(-1);
        QCOMPARE(check->checkState(), Qt::PartiallyChecked);
        QCOMPARE(check->value(), QVariant(true));

        auto *date = open.cell<EditSheetListDateControl>(open.personC, 1);
        QWidget *field = open.edit(date);
        QVERIFY(field);
        QCOMPARE(field, date->dateField());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // Typing replaces the selected text, so no separate deleting is needed.
        QTest::keyClicks(field, QStringLiteral("12 MAR 1924"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(open.personC->birthDate(), QStringLiteral("12 MAR 1924"));
        QVERIFY(date->dateField()->dateIsValid());

        // An unreadable date keeps as typed and carries the alert sign once the cell is idle again.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("sometime"));
        open.click(open.cell<EditSheetListTextFieldControl>(open.personC, 0));
        KW_RUN_UNTIL(!date->keyView());
        QCOMPARE(open.personC->birthDate(), QStringLiteral("sometime"));
        QVERIFY(!date->dateIsValid());

        // A cell edit in a row on its way out reaches nobody.
        const qsizetype writes = open.list()->writes.size();
        // Only tells the row that it is leaving and does not take it out, so its cells can still
        // be clicked and shown to send nothing.
        open.row(open.personA)->rowWillBeRemoved();
        open.click(popUp);
        QVERIFY(popUp->openMenu());
        // Would set the gender to 0 if it were handed on; the count of writes would then grow by
        // one.
        popUp->openMenu()->actions().at(0)->trigger();
        popUp->openMenu()->close();
        QCOMPARE(open.list()->writes.size(), writes);
    }

    void aRowLeavingWhileItsCellIsEditedSendsNothing()
    {
        OpenList open;
        auto *cell = open.cell<EditSheetListTextFieldControl>(open.personC, 0);
        // The reload destroys the field while the test still refers to it. The guarded pointer
        // turns null at that moment, which is what the wait below looks for.
        QPointer<QWidget> field = open.edit(cell);
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("x"));
        // personC is last in persons, so this drops the person whose name is being edited. The "x"
        // was typed without Return and is still pending at that point.
        TestPersonList::persons.removeLast();
        open.list()->reloadData();
        KW_RUN_UNTIL(!field);
        QVERIFY(open.list()->writes.isEmpty());
        // The keyboard does not jump to another cell.
        QVERIFY(!open.list()->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(open.personC->lastName(), QStringLiteral("Cramer"));
        QCOMPARE(open.list()->rowViews().size(), 2);
    }

    void popUpMenuRefreshKeepsTheChoice()
    {
        OpenList open;
        auto *popUp = open.cell<EditSheetListPopUpMenuControl>(open.personA, 2);
        int refreshes = 0;
        // Called when the cell is clicked, before its menu opens. The new list drops "unknown" and
        // puts "female" first, so the menu shrinks from three entries to two, and "male" with the
        // number 1 has to be ticked in it.
        popUp->setUpdateMenuBeforeOpenAction([&]() -> std::optional<QList<EditSheetListMenuItem>> {
            ++refreshes;
            return QList<EditSheetListMenuItem>(
                {{QStringLiteral("female"), 2, {}, {}}, {QStringLiteral("male"), 1, {}, {}}});
        });
        open.click(popUp);
        QVERIFY(popUp->openMenu());
        QCOMPARE(refreshes, 1);
        // The refreshed menu opens with the same entry chosen.
        QCOMPARE(popUp->openMenu()->actions().size(), 2);
        QVERIFY(popUp->openMenu()->actions().at(1)->isChecked());
        popUp->openMenu()->close();
        QCOMPARE(popUp->currentText(), QStringLiteral("male"));
        // The value is the number of the chosen entry, which is 1 for "male".
        QCOMPARE(popUp->value(), QVariant(1));

        // Represented objects match by identity.
        Thing one {1};
        Thing equal {1};
        popUp->setValueMode(EditSheetListPopUpMenuControl::RepresentedObjectMode);
        popUp->setMenu({{QStringLiteral("a"), 0, QVariant::fromValue(&equal), {}},
            {QStringLiteral("b"), 0, QVariant::fromValue(&one), {}}});
        popUp->setValue(QVariant::fromValue(&one));
        QCOMPARE(popUp->currentIndex(), 1);
        popUp->setValue(QVariant::fromValue(&equal));
        QCOMPARE(popUp->currentIndex(), 0);
        // Equal in value to both entries but represented by neither: the index reads 0 as it did
        // before.
        Thing stranger {1};
        popUp->setValue(QVariant::fromValue(&stranger));
        QCOMPARE(popUp->currentIndex(), 0);
    }

    void rowsAreFoundByKey()
    {
        Thing first {7};
        Thing second {7};
        // Four objects and three rows: the two strings "new" fall together, while the two things,
        // both 7, keep a row each.
        OpenKeyList open({QStringLiteral("new"), QStringLiteral("new"), QVariant::fromValue(&first),
            QVariant::fromValue(&second)});
        auto *list = open.list();
        QVERIFY(list);
        // Equal strings share a row; equal but distinct objects do not.
        QCOMPARE(list->rowViews().size(), 3);
        // Remembers the row and its cell to check after the next reload that they are the very
        // same views and were not merely rebuilt alike. An open edit depends on that.
        BaseEditSheetListContentSubViewRowView *kept =
            list->findRowForRepresentedObject(QVariant::fromValue(&second));
        BaseEditSheetListControl *keptCell = kept->controls().at(0);

        TestKeyList::objects = {QVariant::fromValue(&second)};
        list->reloadData();
        QCOMPARE(list->rowViews().size(), 1);
        QCOMPARE(list->findRowForRepresentedObject(QVariant::fromValue(&second)), kept);
        QCOMPARE(kept->controls().at(0), keptCell);
        QVERIFY(!list->findRowForRepresentedObject(QStringLiteral("new")));

        // New rows come after the existing ones in an unsorted list.
        TestKeyList::objects = {QStringLiteral("a"), QVariant::fromValue(&second)};
        list->reloadData();
        QCOMPARE(list->sortedRowViews().first(), kept);
        // The new row slides in, so positions are compared once it has arrived.
        KW_RUN_UNTIL(!list->isRowAnimationRunning());
        QVERIFY(list->findRowForRepresentedObject(QStringLiteral("a"))->y() > kept->y());

        // An empty list shows its placeholder text.
        TestKeyList::objects = {};
        list->reloadData();
        QVERIFY(list->rowViews().isEmpty());

        // Labels do not take the keyboard: Tab passes the list by.
        list->setFocus(Qt::TabFocusReason);
        KW_RUN_UNTIL(QApplication::focusWidget() && QApplication::focusWidget() != list);
        QVERIFY(!list->isAncestorOf(QApplication::focusWidget()));
    }

    void countIsAnnouncedAroundEachReload()
    {
        OpenList open;
        // The spies are set after the sheet is open, so the reload made while building is not
        // counted.
        QSignalSpy will(open.list(), &BaseEditSheetListContentSubView::countDisplayStringWillChange);
        QSignalSpy did(open.list(), &BaseEditSheetListContentSubView::countDisplayStringDidChange);
        TestPersonList::persons.removeLast();
        open.list()->reloadData();
        QCOMPARE(will.size(), 1);
        QCOMPARE(did.size(), 1);
        // The title shows the count of now, which has to be fetched after the persons changed: two
        // of the three are left.
        QCOMPARE(open.list()->titleView()->count(), QStringLiteral("2"));
        QCOMPARE(open.list()->rowViews().size(), 2);

        TestPersonList::persons.clear();
        open.list()->reloadData();
        QCOMPARE(open.list()->placeholderText(), QStringLiteral("No persons"));
        // The header row stays and is counted.
        QVERIFY(open.list()->headerRowView());
        // Without rows the height still has to cover the headers, or the placeholder would share
        // their space.
        const qint64 height = open.list()->requiredHeightForWidth(open.list()->width());
        QVERIFY(height >= open.list()->headerRowView()->requiredHeightForHeaders());
    }

    // The expected rectangles follow from one rule: a step covers ten times dt of the way that is
    // left, and at most the whole way. With dt 0.025 that is a quarter, so x goes from -400 to
    // -300 on its way to 0.
    void animationStep_data()
    {
        QTest::addColumn<QRect>("current");
        QTest::addColumn<QRect>("target");
        QTest::addColumn<double>("dt");
        QTest::addColumn<QRect>("expected");

        QTest::newRow("first tick stays")
            << QRect(-500, 40, 500, 24) << QRect(0, 40, 500, 24) << 0.0 << QRect(-500, 40, 500, 24);
        QTest::newRow("a quarter of the way")
            << QRect(-400, 40, 500, 24) << QRect(0, 40, 500, 24) << 0.025 << QRect(-300, 40, 500, 24);
        // With dt 0.05 each part goes half its way: x 0 to 20, y 0 to 40, width 100 to 80, height
        // 20 to 30.
        QTest::newRow("every edge at once")
            << QRect(0, 0, 100, 20) << QRect(40, 80, 60, 40) << 0.05 << QRect(20, 40, 80, 30);
        // Ten times 0.5 would be five times the way; the step ends at the target.
        QTest::newRow("no overshoot")
            << QRect(0, 0, 100, 20) << QRect(0, 100, 100, 20) << 0.5 << QRect(0, 100, 100, 20);
        // A quarter of the 2 points left is half a point. The step goes straight to the target
        // instead, so that a movement comes to an end.
        QTest::newRow("snaps when close")
            << QRect(0, 98, 100, 20) << QRect(0, 100, 100, 20) << 0.025 << QRect(0, 100, 100, 20);
        QTest::newRow("moves upward")
            << QRect(0, 100, 100, 20) << QRect(0, 0, 100, 20) << 0.025 << QRect(0, 75, 100, 20);
    }

    void animationStep()
    {
        QFETCH(QRect, current);
        QFETCH(QRect, target);
        QFETCH(double, dt);
        QFETCH(QRect, expected);
        // The step is a static function of its arguments, so it is checked without a sheet or a
        // running timer.
        QCOMPARE(BaseEditSheetListContentSubView::animationStep(current, target, dt), expected);
    }

    void newRowsSlideInWithoutAnimationsSetting()
    {
        OpenList open;
        auto *list = open.list();
        Person *added = open.context.createNewPerson();
        added->setLastName(QStringLiteral("Dorn"));
        TestPersonList::persons.append(added);
        list->reloadData();
        auto *row = open.row(added);
        // The row exists as soon as reloadData returns. Its starting state is checked before the
        // event loop runs again, since the first ticks would already move and reveal it.
        QVERIFY(list->isRowAnimationRunning());
        QCOMPARE(row->alpha(), 0.0);
        // New rows come in from the left of their place.
        QVERIFY(row->x() < row->targetAnimationFrame().x());
        KW_RUN_UNTIL(!list->isRowAnimationRunning());
        QCOMPARE(row->geometry(), row->targetAnimationFrame());
        QCOMPARE(row->alpha(), 1.0);
        QCOMPARE(open.namesOnScreen().last(), QStringLiteral("Dorn"));
    }

    // Lists the expected measures in points for four font sizes, with 12 as scale 1. The two
    // smaller sizes lie on different sides of the pop-up's limit: at 11 only the check box is
    // mini, at 10 the pop-up is as well.
    void measuresFollowTheFontSize_data()
    {
        QTest::addColumn<double>("baseFontSize");
        QTest::addColumn<int>("headerRowHeight");
        QTest::addColumn<int>("cellHeight");
        QTest::addColumn<int>("arrowRoom");
        QTest::addColumn<int>("popUpTitleXWithImage");
        QTest::addColumn<bool>("miniPopUp");
        QTest::addColumn<bool>("miniCheckbox");

        QTest::newRow("scale 1") << 12.0 << 22 << 24 << 13 << 22 << false << false;
        QTest::newRow("scale 1.5") << 18.0 << 30 << 31 << 20 << 32 << false << false;
        QTest::newRow("small") << 11.0 << 21 << 22 << 12 << 20 << false << true;
        QTest::newRow("mini") << 10.0 << 20 << 21 << 11 << 18 << true << true;
    }

    void measuresFollowTheFontSize()
    {
        QFETCH(double, baseFontSize);
        QFETCH(int, headerRowHeight);
        QFETCH(int, cellHeight);
        QFETCH(int, arrowRoom);
        QFETCH(int, popUpTitleXWithImage);
        QFETCH(bool, miniPopUp);
        QFETCH(bool, miniCheckbox);
        // Stored before the sheet is opened, so that the list is laid out with this size from the
        // start.
        setDefault("editSheetBaseFontSize", baseFontSize);
        OpenList open;
        auto *list = open.list();
        QCOMPARE(list->headerRowView()->requiredHeightForHeaders(), headerRowHeight);
        QCOMPARE(list->headerRowView()->height(), headerRowHeight);
        auto *checkbox = open.cell<EditSheetListCheckboxControl>(open.personA, 3);
        // The qualified name calls the base class version directly and passes by any version the
        // check box has of its own.
        QCOMPARE(checkbox->BaseEditSheetListControl::minimumRequiredHeightForWidth(100), cellHeight);
        // These insets are the same for all the font sizes here: 4 at the sides, 3 above and 5
        // below.
        QCOMPARE(checkbox->rectForContent(), checkbox->rect().adjusted(4, 3, -4, -5));

        // Sorts by the first column so that its header has to make room for the arrow, to compare
        // with an unsorted header beside it.
        open.clickHeader(0);
        auto *sorted = list->headerRowView()->headerViews().at(0);
        auto *other = list->headerRowView()->headerViews().at(1);
        QCOMPARE(other->rectForContent(), other->rect().adjusted(6, 1, -6, -1));
        // 12 is the inset of 6 on both sides, and the arrow takes its room on top of that: at size
        // 12 the title gets 12 + 13 = 25 less than the header's width.
        QCOMPARE(sorted->rectForContent().width(), sorted->width() - 12 - arrowRoom);
        // Headers follow the columns of the rows.
        QCOMPARE(other->x(), open.cell<EditSheetListDateControl>(open.personA, 1)->x());

        // Small fonts get smaller controls: the pop-up at 10 points and less, the check box below 12.
        auto *popUp = open.cell<EditSheetListPopUpMenuControl>(open.personA, 2);
        QCOMPARE(popUp->isMiniControlSize(), miniPopUp);
        QCOMPARE(popUp->buttonRect().top(), miniPopUp ? 3 : 2);
        QCOMPARE(popUp->buttonRect().width(), popUp->width() - 8);
        QCOMPARE(checkbox->isMiniControlSize(), miniCheckbox);
        // Asks the style for its normal indicator width, so the comparison does not depend on the
        // platform's look.
        const int regularBox = checkbox->paintingWidget()->style()->pixelMetric(QStyle::PM_IndicatorWidth);
        QCOMPARE(checkbox->indicatorRect().width() < regularBox, miniCheckbox);

        // The pop-up's title stands right of the chosen entry's image, or at the left without one,
        // centred in the button (a point higher below 12 points).
        QCOMPARE(popUp->titleRect().x(), 1);
        // The conversion cuts off the fraction: a button 19 high with a title 14 high gives 9.5 -
        // 7 = 2.5, so 2.
        const int titleY = int(popUp->buttonRect().height() / 2.0 - popUp->titleRect().height() / 2.0);
        QCOMPARE(popUp->titleRect().y(), titleY - (baseFontSize < 12 ? 1 : 0));
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        popUp->setMenu({{QStringLiteral("with image"), 0, {}, image}});
        // The room for the image follows the font size: the title moves from 1 to 22 at size 12
        // and to 32 at size 18.
        QCOMPARE(popUp->titleRect().x(), popUpTitleXWithImage);
        QCOMPARE(popUp->imageRect().x(), 0);
    }

    void longTextsWrap()
    {
        OpenList open;
        auto *cell = open.cell<EditSheetListTextFieldControl>(open.personA, 0);
        // Taken while the name is short, as the measure of a single line.
        const int oneLine = open.row(open.personA)->height();
        open.personA->setLastName(
            QStringLiteral("Brandt von und zu Hohenstein-Ernstthal an der Weißen Elster"));
        open.list()->reloadData();
        KW_RUN_UNTIL(open.row(open.personA)->height() > oneLine);
        // 8 is the upper and lower inset together (3 and 5). A one-line row of 24 leaves 16 for
        // the text, so the wrapped cell has to ask for 32 or more.
        QVERIFY(cell->minimumRequiredHeightForWidth(cell->width()) >= 2 * (oneLine - 8));
        // The editing widget wraps the same way and ends with Return without breaking the line.
        QWidget *field = open.edit(cell);
        QVERIFY(qobject_cast<EditSheetListFieldEditor *>(field));
        // Plain End would stop at the end of the wrapped line the cursor is in; with Control it
        // goes to the end of the text.
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral(" Ost"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(open.personA->lastName(),
            QStringLiteral("Brandt von und zu Hohenstein-Ernstthal an der Weißen Elster Ost"));
    }

    // Goes through the cell kinds in a read-only sheet. Clicking, typing and hovering have to
    // leave the values alone, and writes has to stay empty.
    void readOnlyCells()
    {
        OpenList open(true);
        auto *text = open.cell<EditSheetListTextFieldControl>(open.personA, 0);
        auto *date = open.cell<EditSheetListDateControl>(open.personA, 1);
        auto *popUp = open.cell<EditSheetListPopUpMenuControl>(open.personA, 2);
        auto *check = open.cell<EditSheetListCheckboxControl>(open.personA, 3);
        auto *row = open.row(open.personA);

        // The text field is disabled: a click makes no editing widget and Tab passes it by.
        open.click(text);
        // Editing starts through the event loop, so the absence of a widget says something only
        // after a little time has passed.
        runLoopFor(50);
        QVERIFY(!text->keyView());
        QVERIFY(!text->hasKeyView());
        QVERIFY(!open.list()->keyboardStops().contains(text));
        // The date can be selected but not changed, and never shows its calendar button.
        hover(row, date->centerInRow());
        KW_RUN_UNTIL(date->isHovered());
        QVERIFY(!date->dateField());
        QWidget *field = open.edit(date);
        QVERIFY(field);
        QVERIFY(date->dateField()->isReadOnly());
        QCOMPARE(date->dateField()->alphaValueOfPickerButton(), 0.0);
        QTest::keyClicks(field, QStringLiteral("1999"));
        QCOMPARE(date->dateField()->text(), QStringLiteral("1901"));
        // The pop-up and the check box take no clicks.
        open.click(popUp);
        QVERIFY(!popUp->openMenu());
        QTest::mouseClick(
            row, Qt::LeftButton, {}, check->indicatorRect().center() + check->geometry().topLeft());
        QCOMPARE(check->checkState(), Qt::Unchecked);
        QVERIFY(open.list()->writes.isEmpty());

        // The kinds without a column here, made in a row of the same read-only list.
        EditSheetListTextControl multi(row);
        QVERIFY(multi.beginEditing(Qt::OtherFocusReason));
        QVERIFY(multi.textView()->isReadOnly());
        EditSheetListLabelControl label(row);
        // A number is neither a text nor an image, so the label shows nothing for it.
        label.setValue(42);
        QVERIFY(label.labelString().isEmpty());
        QVERIFY(label.icon().isNull());
        label.setHasPlaceholderColoring(true);
        QCOMPARE(label.textColor(), QColor(Qt::lightGray));
        QCOMPARE(label.iconOpacity(), 0.3);
    }

    void multiLineTextAddsLinesOnReturn()
    {
        // Has to precede the opening, since the kind is read when the cells are made.
        TestKeyList::kind = TestKeyList::MultiLineText;
        OpenKeyList open({QStringLiteral("note")});
        auto *list = open.list();
        QVERIFY(list);
        auto *row = list->findRowForRepresentedObject(QStringLiteral("note"));
        auto *multi = qobject_cast<EditSheetListTextControl *>(row->controls().at(0));
        const int oneLine = row->height();
        QTest::mouseClick(row, Qt::LeftButton, {}, multi->centerInRow());
        KW_RUN_UNTIL(multi->textView() && multi->textView()->hasFocus());
        QTest::keyClicks(multi->textView(), QStringLiteral("ab"));
        QTest::keyClick(multi->textView(), Qt::Key_Return);
        QTest::keyClicks(multi->textView(), QStringLiteral("c"));
        QCOMPARE(multi->value().toString(), QStringLiteral("ab\nc"));
        // Every keystroke is handed on, and the row grows with the lines.
        QCOMPARE(TestKeyList::writes.size(), 4);
        QCOMPARE(TestKeyList::writes.last().toString(), QStringLiteral("ab\nc"));
        KW_RUN_UNTIL(row->height() > oneLine);
    }

    void clicksOnLabelsAndImagesGoToAnsweringTargets_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<bool>("withTarget");
        QTest::addColumn<int>("cellClicks");
        QTest::addColumn<int>("plainClicks");

        // The columns of a test table are typed, so the enum values are turned into int here and
        // back into a Kind in the test.
        const int label = TestKeyList::Label;
        const int image = TestKeyList::Image;
        QTest::newRow("label, action taking the cell")
            << label << QByteArray("cellClicked") << true << 1 << 0;
        QTest::newRow("label, action taking nothing")
            << label << QByteArray("clickedWithoutCell") << true << 0 << 1;
        QTest::newRow("label, action the target lacks")
            << label << QByteArray("noSuchAction") << true << 0 << 0;
        // The name exists on the target but takes a QWidget, which a cell is not, so the call has
        // to be left out instead of being made with a wrong argument.
        QTest::newRow("label, action for other objects")
            << label << QByteArray("wantsAWidget") << true << 0 << 0;
        QTest::newRow("label, target gone") << label << QByteArray("cellClicked") << false << 0 << 0;
        QTest::newRow("image, action taking the cell")
            << image << QByteArray("cellClicked") << true << 1 << 0;
        QTest::newRow("image, action the target lacks")
            << image << QByteArray("noSuchAction") << true << 0 << 0;
    }

    // Makes a cell with the given target and action, clicks it once and then double-clicks it. The
    // first click shows who is called, the double click shows whether the row still gets what the
    // cell did not use.
    void clicksOnLabelsAndImagesGoToAnsweringTargets()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, action);
        QFETCH(bool, withTarget);
        QFETCH(int, cellClicks);
        QFETCH(int, plainClicks);
        QPointer<ClickTarget> target = new ClickTarget;
        TestKeyList::kind = TestKeyList::Kind(kind);
        TestKeyList::target = target;
        TestKeyList::action = action;
        OpenKeyList open({QStringLiteral("label")});
        auto *list = open.list();
        QVERIFY(list);
        auto *row = list->findRowForRepresentedObject(QStringLiteral("label"));
        BaseEditSheetListControl *cell = row->controls().at(0);
        // Deleted after the cell was made, so the cell was given a target that was alive and has
        // to notice that it is gone.
        if (!withTarget)
            delete target.data();
        QTest::mouseClick(row, Qt::LeftButton, {}, cell->centerInRow());
        if (withTarget) {
            QCOMPARE(target->clicked.size(), cellClicks);
            if (cellClicks)
                QCOMPARE(target->clicked.first(), cell);
            QCOMPARE(target->plainClicks, plainClicks);
        }
        // A click nobody answers is the row's: a double click reports the row.
        QTest::mouseDClick(row, Qt::LeftButton, {}, cell->centerInRow());
        // The sum is the condition: with "noSuchAction" it is 0 and the row reports one double
        // click, with "cellClicked" it is 1 and the row reports none.
        QCOMPARE(TestKeyList::doubleClicked.size(), cellClicks + plainClicks ? 0 : 1);
        // Also right after the target was deleted above: the pointer is null then, and deleting
        // null does nothing.
        delete target.data();
    }

    void hoverButtonsFadeAndDoubleClicks()
    {
        // Has to be set before the sheet opens, as the buttons are asked for when the rows are
        // made.
        TestPersonList::withButtons = true;
        OpenList open;
        auto *row = open.row(open.personB);
        QCOMPARE(row->buttons().size(), 1);
        QWidget *button = row->buttons().first();
        QVERIFY(!button->isVisible());
        // Enter and leave are sent to the row directly, so this part does not depend on where the
        // pointer really is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(row, &enter);
        QVERIFY(button->isVisible());
        QVERIFY(button->isEnabled());
        // The button fades in, also with the animation setting off.
        QVERIFY(BaseEditSheetListContentSubViewRowView::buttonAlpha(button) < 1.0);
        KW_RUN_UNTIL(BaseEditSheetListContentSubViewRowView::buttonAlpha(button) == 1.0);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(row, &leave);
        // The button is disabled at once but stays visible while it fades, so it takes no click on
        // its way out.
        QVERIFY(!button->isEnabled());
        QVERIFY(button->isVisible());
        KW_RUN_UNTIL(!button->isVisible());

        // A row laid out under a resting pointer shows its buttons.
        QCursor::setPos(row->mapToGlobal(row->rect().center()));
        KW_RUN_UNTIL(row->underMouse());
        // Called directly to stand for a layout that happens while the pointer rests on the row,
        // without an enter event of its own.
        row->layoutControls();
        QVERIFY(row->buttonsRevealed());

        // Lies in the strip of 28 that is kept for buttons, 5 from the right edge, so the click
        // meets the row and no cell.
        const QPoint empty(row->width() - 5, row->height() / 2);
        QTest::mouseClick(row, Qt::LeftButton, {}, empty);
        QVERIFY(open.list()->doubleClicked.isEmpty());
        QTest::mouseDClick(row, Qt::LeftButton, {}, empty);
        QCOMPARE(open.list()->doubleClicked, QList<Person *>({open.personB}));
    }

    void dateCellShowsItsCalendarButtonUnderThePointer()
    {
        OpenList open;
        auto *row = open.row(open.personA);
        auto *date = open.cell<EditSheetListDateControl>(open.personA, 1);
        QVERIFY(!date->dateField());
        hover(row, date->centerInRow());
        // The field is made by hovering, so it is checked for first; the wait then goes on until
        // the button is fully faded in and can be used.
        KW_RUN_UNTIL(date->dateField() && date->dateField()->alphaValueOfPickerButton() == 1.0);
        QVERIFY(date->dateField()->datePickerButton()->isEnabled());
        // Away from the cell the button goes, and with it the field.
        hover(row, open.cell<EditSheetListTextFieldControl>(open.personA, 0)->centerInRow());
        KW_RUN_UNTIL(!date->dateField());
    }

    void aDatePickedInTheCellIsHandedOnAtOnce()
    {
        OpenList open;
        auto *row = open.row(open.personB);
        auto *date = open.cell<EditSheetListDateControl>(open.personB, 1);
        hover(row, date->centerInRow());
        KW_RUN_UNTIL(date->dateField() && date->dateField()->alphaValueOfPickerButton() == 1.0);
        QTest::mouseClick(date->dateField()->datePickerButton(), Qt::LeftButton);
        DatePickerWidget *picker = date->dateField()->currentPicker();
        QVERIFY(picker);
        // The button, and the field with it, stay while the picker is open, wherever the pointer goes.
        hover(row, open.cell<EditSheetListTextFieldControl>(open.personB, 0)->centerInRow());
        // A fixed time in which the button would fade and the field would go if the open picker
        // did not hold them.
        runLoopFor(400);
        QVERIFY(date->dateField());
        QCOMPARE(date->dateField()->alphaValueOfPickerButton(), 1.0);

        picker->setDate(QDate(1950, 6, 1));
        // Setting the date only selects it in the picker; the commit button is what hands it on.
        QTest::mouseClick(picker->commitButton(), Qt::LeftButton);
        // Built with the same parser, so the test does not fix the default date format.
        const QString expected = DateParser::stringFromDateInDefaultFormat(QDate(1950, 6, 1));
        QCOMPARE(open.personB->birthDate(), expected);
        // Exactly one write: neither the closing picker nor the field going away may send the date
        // again.
        QCOMPARE(open.list()->writes.size(), 1);
        // Closed away from the cell, the picker takes the field's button and the field along.
        KW_RUN_UNTIL(!date->dateField());
        QCOMPARE(date->text(), expected);
    }

    void tabGoesThroughTheCellsInReadingOrder()
    {
        // Sorts by name, with no direction stored, which gives ascending order. Amsel then stands
        // above Brandt, so Tab has to follow the screen and not the order of persons.
        setDefault("TestPersonList_sorting_sortColumnIndex", 0);
        OpenList open;
        auto *first = open.cell<EditSheetListTextFieldControl>(open.personB, 0);
        auto *date = open.cell<EditSheetListDateControl>(open.personB, 1);
        auto *next = open.cell<EditSheetListTextFieldControl>(open.personA, 0);
        QWidget *field = open.edit(first);
        QVERIFY(field);
        // "Amselx" still sorts before "Brandt", so the reload after this edit leaves the rows
        // where they are.
        QTest::keyClicks(field, QStringLiteral("x"));
        QTest::keyClick(field, Qt::Key_Tab);
        KW_RUN_UNTIL(date->keyView() && date->keyView()->hasFocus());
        // Leaving by Tab ends the edit like any other way out.
        QCOMPARE(open.personB->lastName(), QStringLiteral("Amselx"));
        KW_RUN_UNTIL(!first->keyView());
        // From the date the keyboard goes to the name in the next row: the pop-up and the check
        // box in between are no stops.
        QTest::keyClick(date->keyView(), Qt::Key_Tab);
        KW_RUN_UNTIL(next->keyView() && next->keyView()->hasFocus());
        QTest::keyClick(next->keyView(), Qt::Key_Backtab);
        KW_RUN_UNTIL(date->keyView() && date->keyView()->hasFocus());

        // The last cell hands the keyboard on out of the list.
        auto *last = open.cell<EditSheetListDateControl>(open.personC, 1);
        QWidget *lastField = open.edit(last);
        QVERIFY(lastField);
        QTest::keyClick(lastField, Qt::Key_Tab);
        KW_RUN_UNTIL(!last->isEditing());
        KW_RUN_UNTIL(QApplication::focusWidget() && !open.list()->isAncestorOf(QApplication::focusWidget()));
        // Tab into the list starts at its first cell.
        open.list()->setFocus(Qt::TabFocusReason);
        KW_RUN_UNTIL(first->keyView() && first->keyView()->hasFocus());
    }

    // A long list keeps only the rows near the shown part of the sheet on screen; scrolling brings the
    // others, and a far row whose cell takes the keyboard comes at once.
    void rowsFarFromTheShownPartComeWhenScrolledTo()
    {
        OpenList open;
        QList<Person *> many = TestPersonList::persons;
        for (int i = 0; i < 300; ++i) {
            Person *p = open.context.createNewPerson();
            // Padding the number to three digits gives names of equal length, so these rows are
            // equally high and can be compared with the wrapped one later.
            p->setLastName(QStringLiteral("Person %1").arg(i, 3, 10, QLatin1Char('0')));
            many.append(p);
        }
        TestPersonList::persons = many;
        open.list()->reloadData();
        QScrollArea *area = open.sheet()->currentScrollView();
        // The scroll range comes with the new height of the list, some turns of the event loop
        // after the reload.
        KW_RUN_UNTIL(area->verticalScrollBar()->maximum() > 0);
        // Being visible is not enough, since rows a little outside the shown part are kept visible
        // as well. The row also has to meet the viewport in the viewport's coordinates.
        auto onScreen = [&](Person *p) {
            auto *row = open.row(p);
            if (!row || !row->isVisible())
                return false;
            const QRect shown(row->mapTo(area->viewport(), QPoint(0, 0)), row->size());
            return area->viewport()->rect().intersects(shown);
        };
        Person *first = many.first();
        Person *last = many.last();
        KW_RUN_UNTIL(onScreen(first));
        QVERIFY(!open.row(last)->isVisible());
        const int shown = int(std::count_if(open.list()->rowViews().cbegin(), open.list()->rowViews().cend(),
            [](auto *row) { return row->isVisible(); }));
        // A loose limit, about half of the 303 rows, so that the test does not depend on how many
        // rows are kept around the shown part.
        QVERIFY(shown < 150);

        // A far row changed meanwhile: scrolled to the end, the last rows are there with their values
        // of now, the first ones gone.
        last->setLastName(QStringLiteral("Person 299, a name long enough to wrap onto a second line here"));
        open.list()->reloadData();
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        KW_RUN_UNTIL(onScreen(last));
        QCOMPARE(open.cell<EditSheetListTextFieldControl>(last, 0)->text(), last->lastName());
        // Its row grew with the text, and the list with it.
        KW_RUN_UNTIL(open.row(last)->height() > open.row(many.at(many.size() - 2))->height());
        // If the list kept its old height, the grown last row would be cut off at the bottom.
        KW_RUN_UNTIL(open.list()->rect().contains(open.row(last)->geometry()));
        QVERIFY(!open.row(first)->isVisible());

        // Back at the top, a focus request for the last row's cell shows it and gives it the keyboard.
        area->verticalScrollBar()->setValue(0);
        KW_RUN_UNTIL(onScreen(first) && !open.row(last)->isVisible());
        // The request waits for the next rebuild, so it has to be made before the reload.
        open.list()->setRowWithRepresentedObjectToMakeFirstResponderOnNextRebuild(QVariant::fromValue(last));
        open.list()->reloadData();
        auto *cell = open.cell<EditSheetListTextFieldControl>(last, 0);
        KW_RUN_UNTIL(cell->keyView() && cell->keyView()->hasFocus());
        QVERIFY(open.row(last)->isVisible());
        KW_RUN_UNTIL(onScreen(last));
        // Typing there hands the text on as anywhere else.
        QTest::keyClicks(cell->keyView(), QStringLiteral("x"));
        QTest::keyClick(cell->keyView(), Qt::Key_Return);
        // The old text ends in "here": the typed letter has to land at its end.
        QVERIFY(last->lastName().endsWith(QStringLiteral("herex")));
    }

    void screenshot_data()
    {
        QTest::addColumn<double>("baseFontSize");
        QTest::addColumn<QString>("name");
        QTest::newRow("regular") << 12.0 << "editsheet_list";
        // Mini pop-ups and check boxes.
        QTest::newRow("small fonts") << 10.0 << "editsheet_list_small";
    }

    // Saves pictures to be judged by eye. The test itself checks that they could be written and
    // that the row's button and the calendar button were showing, and compares no pixels.
    void screenshot()
    {
        QFETCH(double, baseFontSize);
        QFETCH(QString, name);
        setDefault("editSheetBaseFontSize", baseFontSize);
        TestPersonList::withButtons = true;
        setDefault("TestPersonList_sorting_sortColumnIndex", 0);
        OpenList open;
        // Not a readable date, so that the picture includes the alert sign.
        open.personB->setBirthDate(QStringLiteral("about then"));
        // A name too long for its column wraps onto a second line.
        open.personC->setLastName(QStringLiteral("Cramer-Hohenstein von der Weißen Elster"));
        open.personA->setAttributeValue(QStringLiteral("isStartPerson"), true);
        open.list()->reloadData();
        auto *row = open.row(open.personC);
        auto *date = open.cell<EditSheetListDateControl>(open.personC, 1);
        // Editing the date and hovering over the same row brings the field, its calendar button
        // and the row's button into one picture.
        QVERIFY(open.edit(date));
        hover(row, date->centerInRow());
        // Gives the fades and the layout time to finish, so that the picture does not catch them
        // halfway.
        runLoopFor(400);
        const QImage image = open.window.grab().toImage();
        const QString folder = QStringLiteral(KW_BINARY_DIR "/");
        QVERIFY(image.save(folder + name + QStringLiteral(".png")));
        // A close-up of the block, to judge the cells by.
        const QImage block = open.list()->grab().toImage();
        QVERIFY(block.scaled(block.size() * 2).save(folder + name + QStringLiteral("_block.png")));
        QVERIFY(row->buttons().first()->isVisible());
        QVERIFY(date->dateField()->datePickerButton()->isVisible());
    }
};

// Classes with Q_OBJECT declared in a source file need their moc output included there, after
// their definitions; without it the program does not link.
KW_TEST_MAIN(TestEditSheetList)
#include "tst_editsheetlist.moc"
