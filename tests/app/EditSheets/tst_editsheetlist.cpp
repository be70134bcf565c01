#include "tests/support/TestSupport.h"

#include "tests/app/EditSheets/EditSheetTestSheet.h"

#include "app/Controls/DateCheckTextField.h"
#include "app/Controls/GUIAnimations.h"
#include "app/EditSheets/BaseEditSheetListContentSubView.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetViewContentView.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalSpy>

// The persons of the test database with their last name, birth date, gender and a flag, as a user
// would edit them in a person's list.
class TestPersonList : public BaseEditSheetListContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetListContentSubView::BaseEditSheetListContentSubView;

    static inline QList<Person *> persons;
    static inline bool withButtons = false;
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
    QVariant representedObjectForRow(qint64 row) override { return QVariant::fromValue(persons.at(row)); }
    static Person *person(const QVariant &object) { return object.value<Person *>(); }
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
        if (column == 2)
            static_cast<EditSheetListPopUpMenuControl *>(control)->setMenu(
                {{QStringLiteral("unknown"), 0, {}}, {QStringLiteral("male"), 1, {}},
                    {QStringLiteral("female"), 2, {}}});
    }
    QList<QWidget *> buttonsForRow(const QVariant &) override
    {
        if (!withButtons)
            return {};
        auto *remove = new QPushButton(QStringLiteral("–"));
        remove->resize(18, 18);
        return {remove};
    }
    qint64 spaceForRowButtonsAtRight() override { return withButtons ? 28 : 0; }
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
        static const float widths[] = {0.4f, 0.25f, 0.2f, 0.15f};
        return column < 4 ? widths[column] : 0.0f;
    }
    QString placeholderStringForEmptyList() override { return QStringLiteral("No persons"); }
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override
    {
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
        BaseEditSheetListContentSubView::buildContentViews();
        reloadData();
    }
};

// Rows standing for strings and for plain objects, to see how rows are found again.
struct Thing
{
    int value;
    bool operator==(const Thing &other) const { return value == other.value; }
};
Q_DECLARE_METATYPE(Thing *)

class TestKeyList : public BaseEditSheetListContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetListContentSubView::BaseEditSheetListContentSubView;
    static inline QVariantList objects;
    qint64 numberOfRows() override { return objects.size(); }
    qint64 numberOfColumns() override { return 1; }
    bool shouldShowHeaders() override { return false; }
    QVariant representedObjectForRow(qint64 row) override { return objects.at(row); }
    EditSheetListControlFactory controlClassForRow(const QVariant &, qint64) override
    {
        return [](auto *row) {
            return new EditSheetListLabelControl(row);
        };
    }
    QVariant valueForRow(const QVariant &object, qint64) override
    {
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

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(TestPersonList)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(TestKeyList)

namespace {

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
        TestPersonList::persons = {personA, personB, personC};
        pane.readOnly = readOnly;
        pane.blockNames = {QStringLiteral("TestPersonList")};
        show(personA);
    }
    TestPersonList *list() const { return block<TestPersonList>(); }
    BaseEditSheetListContentSubViewRowView *row(Person *p) const
    {
        return list()->findRowForRepresentedObject(QVariant::fromValue(p));
    }
    template<class T>
    T *cell(Person *p, int column) const
    {
        return qobject_cast<T *>(row(p)->controls().at(column));
    }
    void clickHeader(int column)
    {
        QTest::mouseClick(list()->headerRowView()->headerViews().at(column), Qt::LeftButton);
        KW_RUN_UNTIL(!list()->isRowAnimationRunning());
    }
    // The last names from top to bottom, as the screen shows them.
    QStringList namesOnScreen() const
    {
        QList<BaseEditSheetListContentSubViewRowView *> rows = list()->rowViews();
        std::sort(rows.begin(), rows.end(), [](auto *a, auto *b) { return a->y() < b->y(); });
        QStringList names;
        for (auto *r : rows)
            names.append(
                qobject_cast<EditSheetListTextFieldControl *>(r->controls().at(0))->textField()->text());
        return names;
    }
    Person *personC = nullptr;
};

const QString columnKey = QStringLiteral("TestPersonList_sorting_sortColumnIndex");
const QString ascendingKey = QStringLiteral("TestPersonList_sorting_sortAscending");

} // namespace

class TestEditSheetList : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        for (const QString &key : defaults()->allKeys())
            defaults()->removeObjectForKey(key);
        setDefault(GUIAnimations::animateGUIElementsKey, false);
        TestPersonList::withButtons = false;
    }

    void headersSortAndTheOrderIsKept()
    {
        {
            OpenList open;
            TestPersonList *list = open.list();
            QVERIFY(list);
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

    void handingOnATypedText_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("modelChangesWhileTyping");
        QTest::addColumn<QStringList>("expectedWrites");
        QTest::addColumn<QString>("expectedName");

        QTest::newRow("unchanged") << false << QString() << false << QStringList() << "Brandt";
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
        QLineEdit *field = open.cell<EditSheetListTextFieldControl>(open.personA, 0)->textField();
        field->setFocus();
        KW_RUN_UNTIL(field->hasFocus());
        if (clear) {
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
        }
        QTest::keyClicks(field, typed);
        if (modelChangesWhileTyping) {
            open.personA->setLastName(QStringLiteral("Pushed"));
            open.list()->reloadData();
            QCOMPARE(field->text(), typed);
        }
        QTest::keyClick(field, Qt::Key_Return);
        // Leaving the field ends the edit a second time; that sends nothing more.
        open.cell<EditSheetListTextFieldControl>(open.personB, 0)->textField()->setFocus();
        KW_RUN_UNTIL(!field->hasFocus());

        QStringList sent;
        for (const auto &write : std::as_const(open.list()->writes)) {
            QCOMPARE(write.person, open.personA);
            QCOMPARE(write.column, 0);
            sent.append(write.value.toString());
        }
        QCOMPARE(sent, expectedWrites);
        QCOMPARE(open.personA->lastName(), expectedName);
        QCOMPARE(field->text(), expectedName);

        // Clearing an already empty cell again sends nothing.
        if (expectedName.isEmpty()) {
            field->setFocus();
            KW_RUN_UNTIL(field->hasFocus());
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(open.list()->writes.size(), 1);
        }
    }

    void otherCellsHandOnTheirChoice()
    {
        OpenList open;
        auto *popUp = open.cell<EditSheetListPopUpMenuControl>(open.personA, 2);
        QCOMPARE(popUp->popUpButton()->currentText(), QStringLiteral("male"));
        popUp->popUpButton()->setCurrentIndex(2);
        emit popUp->popUpButton()->activated(2);
        QCOMPARE(open.personA->gender(), 2);

        auto *check = open.cell<EditSheetListCheckboxControl>(open.personB, 3);
        QTest::mouseClick(check->button(), Qt::LeftButton, {}, QPoint(7, check->button()->height() / 2));
        QVERIFY(open.personB->isStartPerson());
        // A mixed state counts as checked.
        check->setValue(-1);
        QCOMPARE(check->button()->checkState(), Qt::PartiallyChecked);
        QCOMPARE(check->value(), QVariant(true));

        auto *date = open.cell<EditSheetListDateControl>(open.personC, 1);
        date->textField()->setFocus();
        KW_RUN_UNTIL(date->textField()->hasFocus());
        date->textField()->selectAll();
        QTest::keyClicks(date->textField(), QStringLiteral("12 MAR 1924"));
        QTest::keyClick(date->textField(), Qt::Key_Return);
        QCOMPARE(open.personC->birthDate(), QStringLiteral("12 MAR 1924"));
        QVERIFY(date->dateField()->dateIsValid());

        // A cell edit in a row on its way out reaches nobody.
        const qsizetype writes = open.list()->writes.size();
        open.row(open.personA)->rowWillBeRemoved();
        emit popUp->popUpButton()->activated(0);
        QCOMPARE(open.list()->writes.size(), writes);
    }

    void popUpMenuRefreshKeepsTheChoice()
    {
        OpenList open;
        auto *popUp = open.cell<EditSheetListPopUpMenuControl>(open.personA, 2);
        int refreshes = 0;
        popUp->setUpdateMenuBeforeOpenAction([&]() -> std::optional<QList<EditSheetListMenuItem>> {
            ++refreshes;
            return QList<EditSheetListMenuItem>(
                {{QStringLiteral("female"), 2, {}}, {QStringLiteral("male"), 1, {}}});
        });
        popUp->popUpButton()->showPopup();
        popUp->popUpButton()->hidePopup();
        QCOMPARE(refreshes, 1);
        QCOMPARE(popUp->popUpButton()->currentText(), QStringLiteral("male"));
        QCOMPARE(popUp->value(), QVariant(1));

        // Represented objects match by identity.
        Thing one {1};
        Thing equal {1};
        popUp->setValueMode(EditSheetListPopUpMenuControl::RepresentedObjectMode);
        popUp->setMenu({{QStringLiteral("a"), 0, QVariant::fromValue(&equal)},
            {QStringLiteral("b"), 0, QVariant::fromValue(&one)}});
        popUp->setValue(QVariant::fromValue(&one));
        QCOMPARE(popUp->popUpButton()->currentIndex(), 1);
    }

    void rowsAreFoundByKey()
    {
        Thing first {7};
        Thing second {7};
        TestKeyList::objects = {QStringLiteral("new"), QStringLiteral("new"), QVariant::fromValue(&first),
            QVariant::fromValue(&second)};
        OpenSheet open;
        open.pane.blockNames = {QStringLiteral("TestKeyList")};
        open.show(open.personA);
        auto *list = open.block<TestKeyList>();
        QVERIFY(list);
        // Equal strings share a row; equal but distinct objects do not.
        QCOMPARE(list->rowViews().size(), 3);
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
        KW_RUN_UNTIL(!list->isRowAnimationRunning());
        QVERIFY(list->findRowForRepresentedObject(QStringLiteral("a"))->y() > kept->y());

        // An empty list shows its placeholder text.
        TestKeyList::objects = {};
        list->reloadData();
        QVERIFY(list->rowViews().isEmpty());
    }

    void countIsAnnouncedAroundEachReload()
    {
        OpenList open;
        QSignalSpy will(open.list(), &BaseEditSheetListContentSubView::countDisplayStringWillChange);
        QSignalSpy did(open.list(), &BaseEditSheetListContentSubView::countDisplayStringDidChange);
        TestPersonList::persons.removeLast();
        open.list()->reloadData();
        QCOMPARE(will.size(), 1);
        QCOMPARE(did.size(), 1);
        QCOMPARE(open.list()->titleView()->count(), QStringLiteral("2"));
        QCOMPARE(open.list()->rowViews().size(), 2);

        TestPersonList::persons.clear();
        open.list()->reloadData();
        QCOMPARE(open.list()->placeholderText(), QStringLiteral("No persons"));
        // The header row stays and is counted.
        QVERIFY(open.list()->headerRowView());
        const qint64 height = open.list()->requiredHeightForWidth(open.list()->width());
        QVERIFY(height >= open.list()->headerRowView()->requiredHeightForHeaders());
    }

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
        QTest::newRow("every edge at once")
            << QRect(0, 0, 100, 20) << QRect(40, 80, 60, 40) << 0.05 << QRect(20, 40, 80, 30);
        QTest::newRow("no overshoot")
            << QRect(0, 0, 100, 20) << QRect(0, 100, 100, 20) << 0.5 << QRect(0, 100, 100, 20);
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
        QVERIFY(list->isRowAnimationRunning());
        QCOMPARE(row->alpha(), 0.0);
        QVERIFY(row->x() < row->targetAnimationFrame().x());
        KW_RUN_UNTIL(!list->isRowAnimationRunning());
        QCOMPARE(row->geometry(), row->targetAnimationFrame());
        QCOMPARE(row->alpha(), 1.0);
        QCOMPARE(open.namesOnScreen().last(), QStringLiteral("Dorn"));
    }

    void measuresFollowTheFontSize_data()
    {
        QTest::addColumn<double>("baseFontSize");
        QTest::addColumn<int>("headerRowHeight");
        QTest::addColumn<int>("cellHeight");
        QTest::addColumn<int>("arrowRoom");

        QTest::newRow("scale 1") << 12.0 << 22 << 24 << 13;
        QTest::newRow("scale 1.5") << 18.0 << 30 << 31 << 20;
    }

    void measuresFollowTheFontSize()
    {
        QFETCH(double, baseFontSize);
        QFETCH(int, headerRowHeight);
        QFETCH(int, cellHeight);
        QFETCH(int, arrowRoom);
        setDefault("editSheetBaseFontSize", baseFontSize);
        OpenList open;
        auto *list = open.list();
        QCOMPARE(list->headerRowView()->requiredHeightForHeaders(), headerRowHeight);
        QCOMPARE(list->headerRowView()->height(), headerRowHeight);
        auto *checkbox = open.cell<EditSheetListCheckboxControl>(open.personA, 3);
        QCOMPARE(checkbox->BaseEditSheetListControl::minimumRequiredHeightForWidth(100), cellHeight);
        QCOMPARE(checkbox->rectForContent(), checkbox->rect().adjusted(4, 3, -4, -5));

        open.clickHeader(0);
        auto *sorted = list->headerRowView()->headerViews().at(0);
        auto *other = list->headerRowView()->headerViews().at(1);
        QCOMPARE(other->rectForContent(), other->rect().adjusted(6, 1, -6, -1));
        QCOMPARE(sorted->rectForContent().width(), sorted->width() - 12 - arrowRoom);
        // Headers follow the columns of the rows.
        QCOMPARE(other->x(), open.cell<EditSheetListDateControl>(open.personA, 1)->x());
    }

    void readOnlyCells()
    {
        OpenList open(true);
        auto *text = open.cell<EditSheetListTextFieldControl>(open.personA, 0);
        auto *date = open.cell<EditSheetListDateControl>(open.personA, 1);
        auto *popUp = open.cell<EditSheetListPopUpMenuControl>(open.personA, 2);
        auto *check = open.cell<EditSheetListCheckboxControl>(open.personA, 3);
        QVERIFY(!text->textField()->isEnabled());
        QVERIFY(date->textField()->isReadOnly());
        QVERIFY(!popUp->popUpButton()->isEnabled());
        QVERIFY(!check->button()->isEnabled());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(date, &enter);
        QCOMPARE(date->dateField()->alphaValueOfPickerButton(), 0.0);

        // The kinds without a column here, made in a row of the same read-only list.
        auto *row = open.row(open.personA);
        EditSheetListTextControl multi(row);
        QVERIFY(multi.textView()->isReadOnly());
        EditSheetListLabelControl label(row);
        label.setValue(42);
        QVERIFY(label.labelString().isEmpty());
        QVERIFY(label.icon().isNull());
        label.setHasPlaceholderColoring(true);
        QCOMPARE(label.textColor(), QColor(Qt::lightGray));
        QCOMPARE(label.iconOpacity(), 0.3);
    }

    void multiLineTextAddsLinesOnReturn()
    {
        EditSheetListTextControl multi(nullptr);
        multi.resize(200, 24);
        multi.show();
        multi.textView()->setFocus();
        const qint64 oneLine = multi.minimumRequiredHeightForWidth(200);
        QTest::keyClicks(multi.textView(), QStringLiteral("ab"));
        QTest::keyClick(multi.textView(), Qt::Key_Return);
        QTest::keyClicks(multi.textView(), QStringLiteral("c"));
        QCOMPARE(multi.value().toString(), QStringLiteral("ab\nc"));
        QVERIFY(multi.minimumRequiredHeightForWidth(200) > oneLine);
    }

    void hoverButtonsAndDoubleClicks()
    {
        TestPersonList::withButtons = true;
        OpenList open;
        auto *row = open.row(open.personB);
        QCOMPARE(row->buttons().size(), 1);
        QVERIFY(!row->buttons().first()->isVisible());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(row, &enter);
        QVERIFY(row->buttons().first()->isVisible());
        QVERIFY(row->buttons().first()->isEnabled());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(row, &leave);
        QVERIFY(!row->buttons().first()->isEnabled());

        // A row laid out under a resting pointer shows its buttons.
        QCursor::setPos(row->mapToGlobal(row->rect().center()));
        KW_RUN_UNTIL(row->underMouse());
        row->layoutControls();
        QVERIFY(row->buttonsRevealed());

        const QPoint empty(row->width() - 5, row->height() / 2);
        QTest::mouseClick(row, Qt::LeftButton, {}, empty);
        QVERIFY(open.list()->doubleClicked.isEmpty());
        QTest::mouseDClick(row, Qt::LeftButton, {}, empty);
        QCOMPARE(open.list()->doubleClicked, QList<Person *>({open.personB}));
    }

    void tabGoesThroughTheCellsInReadingOrder()
    {
        setDefault("TestPersonList_sorting_sortColumnIndex", 0);
        OpenList open;
        QWidget *first = open.cell<EditSheetListTextFieldControl>(open.personB, 0)->textField();
        QWidget *date = open.cell<EditSheetListDateControl>(open.personB, 1)->textField();
        QWidget *next = open.cell<EditSheetListTextFieldControl>(open.personA, 0)->textField();
        first->setFocus();
        KW_RUN_UNTIL(first->hasFocus());
        QTest::keyClick(first, Qt::Key_Tab);
        KW_RUN_UNTIL(date->hasFocus());
        QTest::keyClick(date, Qt::Key_Tab);
        KW_RUN_UNTIL(next->hasFocus());
    }

    void screenshot()
    {
        TestPersonList::withButtons = true;
        setDefault("TestPersonList_sorting_sortColumnIndex", 0);
        OpenList open;
        auto *row = open.row(open.personA);
        auto *date = open.cell<EditSheetListDateControl>(open.personC, 1);
        date->textField()->setFocus();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(date, &enter);
        QCoreApplication::sendEvent(row, &enter);
        runLoopFor(400);
        const QImage image = open.window.grab().toImage();
        const QString path = QStringLiteral(KW_BINARY_DIR "/editsheet_list.png");
        QVERIFY(image.save(path));
        QVERIFY(row->buttons().first()->isVisible());
    }
};

QTEST_MAIN(TestEditSheetList)
#include "tst_editsheetlist.moc"
