/*
 * Drives the large list popovers as a user would, with clicks and keys on headers, rows, buttons
 * and menus, and checks what the list shows, what is stored and what the editor is told. A typical
 * test fills m_context, opens a popover by class name through open() and reads the result through
 * helpers such as rowTexts(). The popover writes options to m_owner, reports choices to m_receiver
 * and keeps its layout and recent searches in UserDefaults. These outlive a popover, so a test can
 * close one, open another and compare; init() clears them so that tests do not affect each other.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/RecentsSearchField.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidget.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnFamilyListWidget.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnPersonListWidget.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnPlaceListWidget.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnSourceListWidget.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnToDoListWidget.h"
#include "app/Lists/LargeLists/SectionedMultiColumnListView.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/Scopes/ScopeFilters.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What an editor keeps the popover's options in.
class Owner : public KeyValueCoding
{
public:
    // An unset key gives an invalid QVariant, so a popover opened right after init() finds no
    // option set.
    QVariant valueForKey(const QString &key) const override { return values.value(key); }
    void setValueForKey(const QVariant &value, const QString &key) override { values.insert(key, value); }
    QVariantMap values;
};

// What an editor hears from the popover.
class Receiver : public LargeSectionedMultiColumnBaseListWidgetDelegate
{
public:
    void largeSectionedMultiColumnBaseListWidgetDidSelectObject(
        BaseFloatingWidget *, KeyValueCoding *object) override
    {
        chosen.append(object);
        // A section lives only as long as its list: look at it now.
        sections.append(dynamic_cast<SectionedListSection *>(object) != nullptr);
    }
    // Plain pointers, not owned. The list of flags below has one entry for each of them, so a test
    // clears both together.
    QList<KeyValueCoding *> chosen;
    QList<bool> sections;
};

// The rows as text: "[section]", or the object's title or description.
QStringList rowTexts(SectionedMultiColumnListView *list)
{
    QStringList texts;
    SectionedMultiColumnListTableViewConnector *connector = list->tableViewConnector();
    for (int row = 0; row < connector->rowCount(); ++row) {
        KeyValueCoding *item = connector->itemAtRow(row);
        // A section has its name under a key of its own. An object is asked for its title first
        // and for its description when the title is empty, so the same function serves lists with
        // and without titles. Sources under a label section read "[No Label]", "Census 1901" and
        // so on.
        if (connector->isSectionRow(row))
            texts.append(QLatin1Char('[') + item->valueForKey(QStringLiteral("sectionName")).toString()
                + QLatin1Char(']'));
        else if (const QString title = item->valueForKey(QStringLiteral("title")).toString();
                 !title.isEmpty())
            texts.append(title);
        else
            texts.append(item->valueForKey(QStringLiteral("objectDescription")).toString());
    }
    return texts;
}

// Picks the names out of rowTexts() by the bracket: "[990]" has five characters, so mid(1, 3)
// gives "990". An object whose own text begins with a bracket would be taken for a section, so
// test data must avoid that.
QStringList sectionNames(SectionedMultiColumnListView *list)
{
    QStringList names;
    for (const QString &row : rowTexts(list)) {
        if (row.startsWith(QLatin1Char('[')))
            names.append(row.mid(1, row.size() - 2));
    }
    return names;
}

void clickHeader(SectionedMultiColumnListView *list, const QString &identifier)
{
    QHeaderView *header = list->tableView()->horizontalHeader();
    const int column = list->tableViewConnector()->columnOfIdentifier(identifier);
    // Scroll first: the header moves with the table, and the position read below is relative to
    // the visible part. The click goes to the middle of the section, since near an edge the header
    // would take it as the start of a resize. A section at 200 that is 100 wide is clicked at 250.
    // With no rows the index is invalid and nothing scrolls.
    list->tableView()->scrollTo(list->tableView()->model()->index(0, column));
    const QPoint at(
        header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// The rectangle is read after scrolling, because visualRect() is in viewport coordinates.
// Qt::ControlModifier adds the row to the selection, where a plain click replaces it.
void clickRow(SectionedMultiColumnListView *list, int row, Qt::KeyboardModifiers modifiers = {})
{
    QTableView *table = list->tableView();
    table->scrollTo(table->model()->index(row, 7));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers,
        table->visualRect(table->model()->index(row, 7)).center());
}

// For lists that may begin with a section row. Returns -1 when there is no object row at or after
// the starting row.
int firstObjectRow(SectionedMultiColumnListView *list, int from = 0)
{
    for (int row = from; row < list->tableViewConnector()->rowCount(); ++row) {
        if (!list->tableViewConnector()->isSectionRow(row))
            return row;
    }
    return -1;
}

// Closes a popover as its owner does and waits until it is gone: a closed popover without a parent
// deletes itself once the event that closed it is over.
bool closeAndWaitUntilGone(BaseFloatingWidget *widget)
{
    // A QPointer turns null when the widget is deleted, which a plain pointer could not show. A
    // null widget counts as gone, so cleanup() can pass on whatever it is given. A popover that
    // has a parent is not waited for, as it does not delete itself.
    QPointer<BaseFloatingWidget> closing(widget);
    if (closing)
        closing->close();
    return QTest::qWaitFor([&closing] { return !closing || closing->parent(); });
}

} // namespace

// init() and cleanup() run around each test function and each of its data rows, so every run has
// its own context and window. The owner and the receiver are members and not locals because a
// popover opened with their addresses can still be open when the test function returns; cleanup()
// closes it then.
class TestLargeListWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void thousandPersonsByBirthDecadeKeepTheirLayout();
    void storedLayoutWithNewAndUnknownColumns();
    void preferredSize_data();
    void preferredSize();
    void buttonStates_data();
    void buttonStates();
    void choosingReportsAndCloses();
    void deleteRemovesTheSelectionInOneUndoStep();
    void addedPersonBecomesStartPerson();
    void placePopoverOffersNoAddingOrDeleting();
    void familyHeadersFollowTheSetting();
    void searchAndRecentSearches();
    void scopesNarrowTheListAndAreEditedOnTheEditorsWindow();
    void screenshotWithColumnOptions();

private:
    LargeSectionedMultiColumnBaseListWidget *open(
        const QString &className, bool multi = true, bool readOnly = false);
    // Passes null on, so that a failed open() shows up in the test's own check of the list and not
    // as a crash here.
    SectionedMultiColumnListView *listOf(LargeSectionedMultiColumnBaseListWidget *widget)
    {
        return widget ? widget->sectionedMultiColumnListView() : nullptr;
    }
    void makePersons(int count);

    ManagedObjectContext *m_context = nullptr;
    QWidget *m_window = nullptr;
    QPushButton *m_anchor = nullptr;
    Owner m_owner;
    Receiver m_receiver;
};

// Animation is switched off once for the whole run: the tests ask for isOpen() straight after a
// click, with no waiting in between.
void TestLargeListWidgets::initTestCase()
{
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
}

void TestLargeListWidgets::init()
{
    m_context = new ManagedObjectContext;
    ConclusionType::addOrUpdateStandardConclusionTypes(m_context, false);
    m_window = new QWidget;
    m_window->resize(1400, 860);
    auto *layout = new QVBoxLayout(m_window);
    m_anchor = new QPushButton(QStringLiteral("All…"), m_window);
    layout->addWidget(m_anchor, 0, Qt::AlignBottom | Qt::AlignHCenter);
    m_window->show();
    // The simulated clicks need a window that is really on screen. If it does not appear in time,
    // this check fails and Qt Test skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_owner.values.clear();
    m_receiver.chosen.clear();
    m_receiver.sections.clear();
    // Each test starts from lists never used before.
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    // Layout keys have the class name in front, as in
    // "LargeSectionedMultiColumnPersonListWidgetTableView_columns", so contains() catches the
    // columns and the sort column of whichever list was used. Recent searches are matched by the
    // ending of their key.
    for (const QString &key : defaults->allKeys()) {
        if (key.contains(QLatin1String("TableView_")) || key.endsWith(QLatin1String("_recentSearches")))
            defaults->removeObjectForKey(key);
    }
    m_receiver.sections.clear();
}

// The popover is closed and waited for first, because it was opened on m_context and on a button
// inside m_window; deleting those under it would leave it with dangling pointers. A test may
// therefore end with its popover open.
void TestLargeListWidgets::cleanup()
{
    QVERIFY(closeAndWaitUntilGone(BaseFloatingWidget::currentTopmostWidget()));
    delete m_window;
    m_window = nullptr;
    delete m_context;
    m_context = nullptr;
}

// Passes nullptr as the object selected at the start; a test that needs one calls
// LargeListWidgetOpening::open() itself. Events are processed once so that work queued during
// opening is done before the first click. The result is null when no popover came or when it is of
// another class.
LargeSectionedMultiColumnBaseListWidget *TestLargeListWidgets::open(
    const QString &className, bool multi, bool readOnly)
{
    BaseFloatingWidget *widget = LargeListWidgetOpening::open(
        className, m_context, nullptr, &m_owner, multi, readOnly, &m_receiver, m_anchor, QSizeF());
    QCoreApplication::processEvents();
    return qobject_cast<LargeSectionedMultiColumnBaseListWidget *>(widget);
}

// Makes the same persons each time, so that counts can be worked out beforehand. Every tenth is
// undated, starting with index 0: 1000 persons give 100 without a date and 900 with one. Index 12
// becomes Given12 Family0012, born 13 JAN 1824, as 12 * 37 = 444 and 444 % 320 = 124.
void TestLargeListWidgets::makePersons(int count)
{
    static const char *const months[] = {
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int i = 0; i < count; ++i) {
        Person *person = m_context->createNewPerson();
        person->setFirstName(QStringLiteral("Given%1").arg(i % 37));
        // Padded to four digits so that the names sort as text in the order of their index:
        // Family0002 before Family0010.
        person->setLastName(QStringLiteral("Family%1").arg(i, 4, 10, QLatin1Char('0')));
        if (i % 10 == 0)
            continue; // undated
        // Years from 990 to 2019, so decades with three and four digits meet.
        const int year = i % 97 == 1 ? 990 + i % 10 : 1700 + (i * 37) % 320;
        // Index 1 gives "2 FEB 991" and index 98 a date in 998. The day stops at 28, so that it
        // exists in February too.
        person->setBirthDate(
            QStringLiteral("%1 %2 %3").arg(1 + i % 28).arg(QLatin1String(months[i % 12])).arg(year));
    }
    // Processed once for the whole batch, before a popover is opened on it.
    m_context->processPendingChanges();
}

void TestLargeListWidgets::thousandPersonsByBirthDecadeKeepTheirLayout()
{
    makePersons(1000);
    const QString className = QStringLiteral("LargeSectionedMultiColumnPersonListWidget");
    LargeSectionedMultiColumnBaseListWidget *widget = open(className);
    QVERIFY(widget && widget->isOpen());
    SectionedMultiColumnListView *list = listOf(widget);
    QVERIFY(list);
    // A list never used before starts by last name, in sections.
    QCOMPARE(list->sortColumnIdentifier(), QStringLiteral("LastName"));
    QCOMPARE(list->sectionedListController()->numberOfObjects(), 1000);

    // The first click on a column that is not the sorted one sorts by it, ascending; another click
    // on the same column turns the order round.
    clickHeader(list, QStringLiteral("BirthDate"));
    QCOMPARE(list->sortColumnIdentifier(), QStringLiteral("BirthDate"));
    QVERIFY(list->sortAscending());
    const QString undated =
        L("CoreSectionedList", "_SectionedList_PersonList_Section_By_BirthDate_NoSection");
    QStringList sections = sectionNames(list);
    QCOMPARE(sections.first(), QStringLiteral("990"));
    QCOMPARE(sections.last(), undated);
    // Compared as numbers, since as text "1700" comes before "990". The loop stops before the last
    // entry, the undated group, whose name is not a decade.
    for (int s = 1; s + 1 < sections.size(); ++s)
        QVERIFY2(
            sections[s - 1].toInt() < sections[s].toInt(), qPrintable(sections[s - 1] + " " + sections[s]));
    // Within a decade by date; the undated group holds every undated person.
    SectionedListController *controller = list->sectionedListController();
    for (int s = 0; s < controller->numberOfSections(); ++s) {
        const QList<ManagedObject *> objects = controller->sectionAtIndex(s)->objects();
        for (qsizetype i = 1; i < objects.size(); ++i) {
            const QDateTime a = static_cast<Person *>(objects[i - 1])->cached_birthDateAsDate();
            const QDateTime b = static_cast<Person *>(objects[i])->cached_birthDateAsDate();
            // Undated persons have no valid date, so the pairs in their group pass; in a decade no
            // date may be later than the next.
            QVERIFY(!a.isValid() || a <= b);
        }
    }
    // Indexes 0, 10, 20 and so on up to 990: one hundred persons without a date.
    QCOMPARE(controller->sectionAtIndex(controller->numberOfSections() - 1)->numberOfObjects(), 100);
    // Section rows span the table and are lower than object rows.
    QVERIFY(list->tableViewConnector()->isSectionRow(0));
    // Row 0 is the heading of the 990s and row 1 the first person under it.
    QCOMPARE(list->tableView()->rowHeight(0), 16);
    QCOMPARE(list->tableView()->rowHeight(1), 24);

    // A second click reverses the decades and the order in them; undated persons stay last.
    clickHeader(list, QStringLiteral("BirthDate"));
    QVERIFY(!list->sortAscending());
    QVERIFY(controller->useReversedSorting());
    sections = sectionNames(list);
    // The latest year makePersons() can give is 1700 + 319 = 2019, so the decade 2010 leads now.
    QCOMPARE(sections.first(), QStringLiteral("2010"));
    QCOMPARE(sections[sections.size() - 2], QStringLiteral("990"));
    QCOMPARE(sections.last(), undated);

    // The user narrows a column, drags another to the front and hides one.
    QHeaderView *header = list->tableView()->horizontalHeader();
    // A logical index: it stays the same when columns are dragged, so it serves for the widths.
    // moveSection() wants visual positions instead, hence the call of visualIndex() below.
    const int lastName = list->tableViewConnector()->columnOfIdentifier(QStringLiteral("LastName"));
    header->resizeSection(lastName, 260);
    // Too narrow on purpose: the stored width checked below is 100, not 10.
    header->resizeSection(list->tableViewConnector()->columnOfIdentifier(QStringLiteral("FirstName")), 10);
    header->moveSection(header->visualIndex(lastName), 0);
    auto *persons = qobject_cast<LargeSectionedMultiColumnPersonListWidget *>(widget);
    QVERIFY(persons);
    persons->setShowColumnForKekuleNumber(false);
    // Order and rows are kept for comparison with the second popover, which has to come up just
    // the same.
    const QStringList order = list->visibleColumnOrder();
    const QStringList rows = rowTexts(list);
    QCOMPARE(order.first(), QStringLiteral("LastName"));
    // The layout is stored readably by column identifier.
    const QStringList stored = UserDefaults::standardUserDefaults()->stringArrayForKey(
        QStringLiteral("LargeSectionedMultiColumnPersonListWidgetTableView_columns"));
    // An entry is the identifier, the width and, for a hidden column, the word "hidden", joined by
    // colons. A hidden column keeps its width in the store, here 50.
    QVERIFY(stored.contains(QStringLiteral("LastName:260")));
    QVERIFY(stored.contains(QStringLiteral("FirstName:100"))); // never narrower than its minimum
    QVERIFY(stored.contains(QStringLiteral("KekuleNumber:50:hidden")));
    QVERIFY(closeAndWaitUntilGone(widget));

    widget = open(className);
    list = listOf(widget);
    QVERIFY(list);
    QCOMPARE(list->sortColumnIdentifier(), QStringLiteral("BirthDate"));
    QVERIFY(!list->sortAscending());
    QCOMPARE(rowTexts(list), rows);
    QCOMPARE(list->visibleColumnOrder(), order);
    header = list->tableView()->horizontalHeader();
    QCOMPARE(
        header->sectionSize(list->tableViewConnector()->columnOfIdentifier(QStringLiteral("LastName"))), 260);
    QCOMPARE(list->getHiddenColumns(), QSet<QString>({QStringLiteral("KekuleNumber")}));
    // The list has restored the column as hidden, but the property of the new popover still says
    // true. Only updateColumnVisibility() brings the property in line with the list, as the check
    // after it shows.
    QCOMPARE(
        qobject_cast<LargeSectionedMultiColumnPersonListWidget *>(widget)->showColumnForKekuleNumber(), true);
    widget->updateColumnVisibility();
    QCOMPARE(qobject_cast<LargeSectionedMultiColumnPersonListWidget *>(widget)->showColumnForKekuleNumber(),
        false);

    // The list follows changes: a new birth date moves the person into its decade at once.
    SectionedListController *reopened = list->sectionedListController();
    // The first of the undated persons, so the change takes it out of the last group. 1066 falls
    // into the decade 1060, which makePersons() never produces, so the section has to appear anew.
    auto *moved =
        static_cast<Person *>(reopened->sectionAtIndex(reopened->numberOfSections() - 1)->objects().first());
    QVERIFY(moved);
    moved->setBirthDate(QStringLiteral("3 MAR 1066"));
    m_context->processPendingChanges();
    QVERIFY(sectionNames(list).contains(QStringLiteral("1060")));
    // The section number of the controller must agree with the position of the heading among the
    // rows shown.
    QCOMPARE(list->sectionedListController()->indexPathForObject(moved).section(),
        int(sectionNames(list).indexOf(QStringLiteral("1060"))));

    // Another list keeps its own layout.
    QVERIFY(closeAndWaitUntilGone(widget));
    // The layout keys begin with the class name, so nothing done to the person list may show up
    // here.
    widget = open(QStringLiteral("LargeSectionedMultiColumnSourceListWidget"));
    QCOMPARE(listOf(widget)->sortColumnIdentifier(), QStringLiteral("Title"));
    QVERIFY(listOf(widget)->getHiddenColumns().isEmpty());
}

void TestLargeListWidgets::storedLayoutWithNewAndUnknownColumns()
{
    // A layout stored before "Age" and "FamilyCount" existed, with a column since dropped and an
    // entry that is not a column at all.
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    // Nickname is the dropped column, "junk" has no width, FirstName is far too wide and LastName
    // is hidden. An entry that cannot be used must not cost the ones after it, which is why Label
    // comes last.
    defaults->setObjectForKey(QStringList({"Nickname:120", "BirthDate:150", "LastName:240:hidden", "junk",
                                  "FirstName:90000", "Label:24"}),
        QStringLiteral("LargeSectionedMultiColumnPersonListWidgetTableView_columns"));
    // No direction is stored with it; the list is expected to sort ascending then.
    defaults->setObjectForKey(QStringLiteral("Nickname"),
        QStringLiteral("LargeSectionedMultiColumnPersonListWidgetTableView_sortColumn"));
    LargeSectionedMultiColumnBaseListWidget *widget =
        open(QStringLiteral("LargeSectionedMultiColumnPersonListWidget"));
    SectionedMultiColumnListView *list = listOf(widget);
    QVERIFY(list);
    // Hidden columns have a place in this order too, whatever the method's name suggests: LastName
    // is hidden here and is still found, and the count of 16 includes it.
    const QStringList order = list->visibleColumnOrder();
    // The stored columns keep their order; columns the store does not know keep their own places.
    const auto at = [&order](const char *identifier) {
        return order.indexOf(QLatin1String(identifier));
    };
    // A missing column would give -1. As BirthDate is checked to be first, at 0, this chain also
    // proves that the other three are there.
    QVERIFY(at("BirthDate") < at("LastName") && at("LastName") < at("FirstName")
        && at("FirstName") < at("Label"));
    QCOMPARE(order.first(), QStringLiteral("BirthDate"));
    // Age and FamilyCount are not in the store and take the places 14 and 15, the last two of
    // sixteen.
    QCOMPARE(at("Age"), 14);
    QCOMPARE(order.size(), 16);
    QCOMPARE(QSet<QString>(order.cbegin(), order.cend()).size(), 16);
    QCOMPARE(order.last(), QStringLiteral("FamilyCount"));
    QHeaderView *header = list->tableView()->horizontalHeader();
    const auto width = [&](const char *identifier) {
        return header->sectionSize(list->tableViewConnector()->columnOfIdentifier(QLatin1String(identifier)));
    };
    QCOMPARE(width("BirthDate"), 150);
    QCOMPARE(width("FirstName"), 700); // within the column's maximum
    QCOMPARE(width("Age"), 75);
    QCOMPARE(list->getHiddenColumns(), QSet<QString>({QStringLiteral("LastName")}));
    // A sort column that is gone: the default column.
    QCOMPARE(list->sortColumnIdentifier(), QStringLiteral("LastName"));
    QVERIFY(list->sortAscending());
}

// In these rows the height is 100 less than the smaller of the screen's and the window's: 800
// gives 700, and a window of 1000 on a screen of 900 gives 800. The width for persons is 1280, cut
// to 1024 by the small screen but not to the 1000 of the window on it.
void TestLargeListWidgets::preferredSize_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QSizeF>("expected");
    // Qt Test stores a plain string literal as a QString, so it fits the type of the className
    // column.
    QTest::newRow("person, large screen") << "LargeSectionedMultiColumnPersonListWidget" << QSizeF(1440, 900)
                                          << QSizeF(1200, 800) << QSizeF(1280, 700);
    QTest::newRow("person, small screen") << "LargeSectionedMultiColumnPersonListWidget" << QSizeF(1024, 768)
                                          << QSizeF(1000, 700) << QSizeF(1024, 600);
    QTest::newRow("window taller than the screen")
        << "LargeSectionedMultiColumnPersonListWidget" << QSizeF(1440, 900) << QSizeF(1200, 1000)
        << QSizeF(1280, 800);
    QTest::newRow("to-do") << "LargeSectionedMultiColumnToDoListWidget" << QSizeF(1440, 900)
                           << QSizeF(1200, 800) << QSizeF(800, 700);
    QTest::newRow("family") << "LargeSectionedMultiColumnFamilyListWidget" << QSizeF(1440, 900)
                            << QSizeF(1200, 800) << QSizeF(1200, 700);
}

void TestLargeListWidgets::preferredSize()
{
    QFETCH(QString, className);
    QFETCH(QSizeF, screen);
    QFETCH(QSizeF, window);
    QFETCH(QSizeF, expected);
    // Created through the registry and never opened, so the unique_ptr has to own it: no closing
    // will make it delete itself.
    std::unique_ptr<BaseFloatingWidget> widget(
        ClassRegistry::create<BaseFloatingWidget, ManagedObjectContext *, ManagedObject *, KeyValueCoding *>(
            className, m_context, nullptr, &m_owner));
    auto *large = qobject_cast<LargeSectionedMultiColumnBaseListWidget *>(widget.get());
    QVERIFY(large);
    QCOMPARE(large->preferredSizeForScreenSize(screen, window), expected);
    // The static function gives the size by class name alone; both ways must agree.
    QCOMPARE(LargeListWidgetOpening::preferredSize(className, screen, window), expected);
}

// Each row says what is clicked and which buttons must then be enabled. Select needs exactly one
// chosen object and delete at least one; read-only turns off adding and deleting but not choosing.
void TestLargeListWidgets::buttonStates_data()
{
    QTest::addColumn<QString>("selection"); // rows to click: "", "one", "two", "section"
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("remove");
    QTest::newRow("no row") << "" << false << false << true << false;
    QTest::newRow("one row") << "one" << false << true << true << true;
    QTest::newRow("two rows") << "two" << false << false << true << true;
    // Section rows cannot be chosen: the row chosen before stays.
    QTest::newRow("a section row") << "section" << false << true << true << true;
    QTest::newRow("one row, read-only") << "one" << true << true << false << false;
    QTest::newRow("two rows, read-only") << "two" << true << false << false << false;
}

void TestLargeListWidgets::buttonStates()
{
    QFETCH(QString, selection);
    QFETCH(bool, readOnly);
    QFETCH(bool, select);
    QFETCH(bool, add);
    QFETCH(bool, remove);
    for (const char *title : {"Census 1901", "Church book", "Letters"})
        m_context->createNewSource()->setTitle(QLatin1String(title));
    m_context->processPendingChanges();
    LargeSectionedMultiColumnBaseListWidget *widget =
        open(QStringLiteral("LargeSectionedMultiColumnSourceListWidget"), true, readOnly);
    SectionedMultiColumnListView *list = listOf(widget);
    QVERIFY(list);
    clickHeader(list, QStringLiteral("Label")); // sections: every source in "No Label"
    QVERIFY(list->tableViewConnector()->isSectionRow(0));
    // Row 0 is the section and rows 1 to 3 are the sources. "one" clicks row 1, "two" adds row 2
    // with Control, and "section" clicks row 1 and then the heading, which must leave row 1
    // chosen.
    if (!selection.isEmpty())
        clickRow(list, 1);
    if (selection == QLatin1String("two"))
        clickRow(list, 2, Qt::ControlModifier);
    if (selection == QLatin1String("section"))
        clickRow(list, 0);
    QCOMPARE(widget->selectObjectButton()->isEnabled(), select);
    QCOMPARE(widget->addObjectButton()->isEnabled(), add);
    QCOMPARE(widget->deleteObjectButton()->isEnabled(), remove);
    // The delete key deletes nothing, in any mode.
    QTest::keyClick(list->tableView(), Qt::Key_Delete);
    // All three sources are still there, also in the cases where the delete button is enabled.
    QCOMPARE(m_context->sourceCountInContext(), 3);
}

void TestLargeListWidgets::choosingReportsAndCloses()
{
    for (const char *title : {"Alpha", "Beta"})
        m_context->createNewSource()->setTitle(QLatin1String(title));
    m_context->processPendingChanges();
    // Select: the one chosen row.
    LargeSectionedMultiColumnBaseListWidget *widget =
        open(QStringLiteral("LargeSectionedMultiColumnSourceListWidget"));
    SectionedMultiColumnListView *list = listOf(widget);
    // Looked up by its text, so that the test does not depend on the sort order.
    const int beta = int(rowTexts(list).indexOf(QStringLiteral("Beta")));
    clickRow(list, beta);

    // A click below the last row keeps the choice: the selection never becomes empty.
    QTest::mouseClick(list->tableView()->viewport(), Qt::LeftButton, {},
        QPoint(40, list->tableView()->viewport()->height() - 5));
    // Tries again until a timeout, so the selection may come back shortly after the click and not
    // only during it.
    QTRY_COMPARE(list->tableView()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(list->selectedObjects().size(), 1);
    QTest::mouseClick(widget->selectObjectButton(), Qt::LeftButton);
    QCOMPARE(m_receiver.chosen.size(), 1);
    QCOMPARE(
        m_receiver.chosen.first()->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("Beta"));
    QVERIFY(!widget->isOpen());

    // A double click on a row.
    m_receiver.chosen.clear();
    m_receiver.sections.clear();
    widget = open(QStringLiteral("LargeSectionedMultiColumnSourceListWidget"));
    list = listOf(widget);
    const QRect alpha = list->tableView()->visualRect(
        list->tableView()->model()->index(int(rowTexts(list).indexOf(QStringLiteral("Alpha"))), 3));
    QTest::mouseClick(list->tableView()->viewport(), Qt::LeftButton, {}, alpha.center());
    // A double click follows a single one, as with a real mouse; the object must still be reported
    // only once.
    QTest::mouseDClick(list->tableView()->viewport(), Qt::LeftButton, {}, alpha.center());
    QCOMPARE(m_receiver.chosen.size(), 1);
    QCOMPARE(
        m_receiver.chosen.first()->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("Alpha"));
    QVERIFY(!widget->isOpen());

    // Return on the selected row; on a section row a double click reports the section.
    m_receiver.chosen.clear();
    m_receiver.sections.clear();
    widget = open(QStringLiteral("LargeSectionedMultiColumnSourceListWidget"));
    list = listOf(widget);
    clickHeader(list, QStringLiteral("Label"));
    QVERIFY(list->tableViewConnector()->isSectionRow(0));
    const QRect section = list->tableView()->visualRect(list->tableView()->model()->index(0, 3));
    QTest::mouseClick(list->tableView()->viewport(), Qt::LeftButton, {}, section.center());
    QTest::mouseDClick(list->tableView()->viewport(), Qt::LeftButton, {}, section.center());
    QCOMPARE(m_receiver.chosen.size(), 1);
    // Only the recorded flag is looked at: the popover has closed, and the section that chosen
    // points to may be gone with its list.
    QCOMPARE(m_receiver.sections, QList<bool>({true}));
    QVERIFY(!widget->isOpen());

    m_receiver.chosen.clear();
    m_receiver.sections.clear();
    widget = open(QStringLiteral("LargeSectionedMultiColumnSourceListWidget"));
    list = listOf(widget);
    // Without a selection, Return must not report anything, and the popover has to stay usable for
    // the click that follows.
    QTest::keyClick(list->tableView(), Qt::Key_Return);
    QVERIFY(m_receiver.chosen.isEmpty()); // nothing selected: not handled
    // The sorting by Label from the previous popover is stored with the layout, so row 0 is a
    // section row again and the first source has to be looked for.
    clickRow(list, firstObjectRow(list));
    QTest::keyClick(list->tableView(), Qt::Key_Return);
    QCOMPARE(m_receiver.chosen.size(), 1);
    QVERIFY(!widget->isOpen());
}

void TestLargeListWidgets::deleteRemovesTheSelectionInOneUndoStep()
{
    for (const char *title : {"Census", "Deeds", "Letters"})
        m_context->createNewSource()->setTitle(QLatin1String(title));
    m_context->processPendingChanges();
    // Empties the undo stack, so that the undo() below can meet nothing but the deletion.
    m_context->undoManager()->removeAllActions();
    LargeSectionedMultiColumnBaseListWidget *widget =
        open(QStringLiteral("LargeSectionedMultiColumnSourceListWidget"));
    SectionedMultiColumnListView *list = listOf(widget);
    clickRow(list, int(rowTexts(list).indexOf(QStringLiteral("Census"))));
    // Control keeps Census selected while Letters is added.
    clickRow(list, int(rowTexts(list).indexOf(QStringLiteral("Letters"))), Qt::ControlModifier);
    QCOMPARE(list->selectedObjects().size(), 2);
    QTest::mouseClick(widget->deleteObjectButton(), Qt::LeftButton);
    // Gone at once, without a question; the popover stays open.
    QCOMPARE(m_context->sourceCountInContext(), 1);
    QCOMPARE(rowTexts(list), QStringList({"Deeds"}));
    QVERIFY(widget->isOpen());
    // The selected rows went with their objects, so there is nothing left to delete.
    QVERIFY(!widget->deleteObjectButton()->isEnabled());
    QVERIFY(m_receiver.chosen.isEmpty());
    // One undo brings both back.
    m_context->undoManager()->undo();
    m_context->processPendingChanges();
    // Three again after a single undo(): had each source been a step of its own, the count would
    // be 2.
    QCOMPARE(m_context->sourceCountInContext(), 3);
    QCOMPARE(rowTexts(list), QStringList({"Census", "Deeds", "Letters"}));
}

void TestLargeListWidgets::addedPersonBecomesStartPerson()
{
    // The first half of the test depends on a new context having no start person.
    QVERIFY(!m_context->startPerson());
    LargeSectionedMultiColumnBaseListWidget *widget =
        open(QStringLiteral("LargeSectionedMultiColumnPersonListWidget"));
    QTest::mouseClick(widget->addObjectButton(), Qt::LeftButton);
    QCOMPARE(m_receiver.chosen.size(), 1);
    // The receiver knows only KeyValueCoding, so the cast also checks that the new object is a
    // person.
    auto *added = dynamic_cast<Person *>(m_receiver.chosen.first());
    QVERIFY(added);
    QCOMPARE(m_context->startPerson(), added);
    QVERIFY(!widget->isOpen());

    // With a start person, a new person leaves it alone.
    m_receiver.chosen.clear();
    m_receiver.sections.clear();
    widget = open(QStringLiteral("LargeSectionedMultiColumnPersonListWidget"));
    QTest::mouseClick(widget->addObjectButton(), Qt::LeftButton);
    QCOMPARE(m_receiver.chosen.size(), 1);
    QVERIFY(m_receiver.chosen.first() != added);
    QCOMPARE(m_context->startPerson(), added);
    // Two buttons clicked, two persons kept: the second report was not the first person again.
    QCOMPARE(m_context->personCountInContext(), 2);
}

void TestLargeListWidgets::placePopoverOffersNoAddingOrDeleting()
{
    Place *place = m_context->createNewPlace();
    place->setPlace(QStringLiteral("Lyon"));
    m_context->processPendingChanges();
    // Called directly, since open() passes no object to start with. The two false values are for
    // multiple selection and read-only, so the buttons are missing here although the popover is
    // not read-only.
    BaseFloatingWidget *opened =
        LargeListWidgetOpening::open(QStringLiteral("LargeSectionedMultiColumnPlaceListWidget"), m_context,
            place, &m_owner, false, false, &m_receiver, m_anchor);
    auto *widget = qobject_cast<LargeSectionedMultiColumnBaseListWidget *>(opened);
    QVERIFY(widget);
    // isHidden() asks whether the button itself was hidden; isVisible() would also be false if
    // only a parent were not shown.
    QVERIFY(widget->addObjectButton()->isHidden());
    QVERIFY(widget->deleteObjectButton()->isHidden());
    // The place the editor shows starts selected.
    QCOMPARE(listOf(widget)->selectedObjects(), QVariantList({kvcVariant(place)}));
    // The choice can be confirmed at once, with no click on a row.
    QVERIFY(widget->selectObjectButton()->isEnabled());
    QCOMPARE(listOf(widget)->sortColumnIdentifier(), QStringLiteral("Place"));
}

void TestLargeListWidgets::familyHeadersFollowTheSetting()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    // The setting is written before the popover is made, and each round closes its own popover, so
    // the next one builds its headers with the new value.
    for (const int style : {0, 1}) {
        defaults->setIntegerForKey(style, QLatin1String(ListsKeys::familyMemberLabelDisplayStyle));
        LargeSectionedMultiColumnBaseListWidget *widget =
            open(QStringLiteral("LargeSectionedMultiColumnFamilyListWidget"));
        SectionedMultiColumnListView *list = listOf(widget);
        const auto title = [list](const char *identifier) {
            return list->tableView()
                ->model()
                ->headerData(
                    list->tableViewConnector()->columnOfIdentifier(QLatin1String(identifier)), Qt::Horizontal)
                .toString();
        };
        // Style 0 expects the texts for man and woman, style 1 those for the first and second
        // partner.
        QCOMPARE(title("ManName"), L("CoreCommon", style ? "_Common_Partner1" : "_Common_Man"));
        QCOMPARE(title("WomanName"), L("CoreCommon", style ? "_Common_Partner2" : "_Common_Woman"));
        QVERIFY(closeAndWaitUntilGone(widget));
    }
    // Removed so that the tests after this one find the setting untouched.
    defaults->removeObjectForKey(QLatin1String(ListsKeys::familyMemberLabelDisplayStyle));
}

void TestLargeListWidgets::searchAndRecentSearches()
{
    makePersons(30);
    LargeSectionedMultiColumnBaseListWidget *widget =
        open(QStringLiteral("LargeSectionedMultiColumnPersonListWidget"));
    SectionedMultiColumnListView *list = listOf(widget);
    // Typed in lower case while the name is Family0012, so the search must ignore case. The thirty
    // names run from Family0000 to Family0029, so just one matches.
    QTest::keyClicks(widget->searchField(), QStringLiteral("family0012"));
    QCOMPARE(list->sectionedListController()->numberOfObjects(), 1);
    QTest::keyClick(widget->searchField(), Qt::Key_Return);
    QCOMPARE(widget->searchField()->recentSearches(), QStringList({"family0012"}));
    QVERIFY(closeAndWaitUntilGone(widget));

    // The next popover of that kind offers it again; choosing it searches.
    widget = open(QStringLiteral("LargeSectionedMultiColumnPersonListWidget"));
    list = listOf(widget);
    // The text typed before does not come back with the new popover: all thirty persons are listed
    // until a recent search is chosen.
    QCOMPARE(list->sectionedListController()->numberOfObjects(), 30);
    // Made without a parent, so the unique_ptr has to delete it.
    std::unique_ptr<QMenu> menu(widget->searchField()->createSearchMenu(nullptr));
    QStringList items;
    QAction *recent = nullptr;
    for (QAction *action : menu->actions()) {
        // Separators become "-", so that one comparison covers the entries, their order and their
        // grouping.
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->property("kwRecentSearch").toBool())
            recent = action;
    }
    QCOMPARE(items,
        QStringList({L("CoreCommon", "_Common_Search_Options"), "-", L("CoreCommon", "_Common_Search_Clear"),
            "-", L("CoreCommon", "_Common_Search_Recent"), "family0012"}));
    QVERIFY(recent);
    recent->trigger();
    QCOMPARE(widget->searchField()->text(), QStringLiteral("family0012"));
    QCOMPARE(list->sectionedListController()->numberOfObjects(), 1);
    // The search options open beside the field.
    widget->openSearchOptionsWidget();
    QVERIFY(widget->searchOptionsWidget() && widget->searchOptionsWidget()->isOpen());
    // Another kind of popover keeps its own recent searches.
    QVERIFY(widget->searchField()->recentsAutosaveName().startsWith(
        QStringLiteral("LargeSectionedMultiColumnPersonListWidget")));
}

void TestLargeListWidgets::scopesNarrowTheListAndAreEditedOnTheEditorsWindow()
{
    // The values 0 and 1 take turns, three persons each, so the scope made below must find three.
    for (int i = 0; i < 6; ++i)
        m_context->createNewPerson()->setGender(i % 2);
    auto *women = m_context->insertNew<Scope>();
    women->setScopeEntity(QStringLiteral("Person"));
    women->setScopeName(QStringLiteral("Women"));
    // The filter is filled in and appended before saveChanges(), so that the scope is complete
    // when it is saved.
    ScopeFilterPointer filter =
        women->filterOfClass(QString::fromLatin1(ScopeFilterClass::Gender), QStringLiteral("gender"));
    filter->selectionDictionary().insert(QStringLiteral("gender"), QStringLiteral("female"));
    women->scopeFilters().append(filter);
    women->saveChanges();
    m_context->processPendingChanges();

    // Finds an entry by object name, which for a scope is "scope_" followed by its unique ID. The
    // nullptr for no match is also used to prove that an entry is absent.
    const auto actionNamed = [](QMenu *menu, const QString &name) -> QAction * {
        for (QAction *action : menu->actions()) {
            if (action->objectName() == name)
                return action;
        }
        return nullptr;
    };
    // Read-only: scopes can be chosen, not edited.
    LargeSectionedMultiColumnBaseListWidget *widget =
        open(QStringLiteral("LargeSectionedMultiColumnPersonListWidget"), true, true);
    ScopeSelectionPopupButton *scopes = widget->scopeSelectionPopupButton();
    QVERIFY(scopes);
    QVERIFY(!actionNamed(scopes->scopesMenu(), QStringLiteral("editScopes")));
    actionNamed(scopes->scopesMenu(), QStringLiteral("scope_") + women->uniqueID())->trigger();
    QCOMPARE(listOf(widget)->sectionedListController()->numberOfObjects(), 3);
    // The owner keeps the choice by unique ID, which is how the next popover can start with the
    // same scope.
    QCOMPARE(m_owner.values.value(QStringLiteral("scopeUniqueID")).toString(), women->uniqueID());
    QVERIFY(closeAndWaitUntilGone(widget));

    // The owner's choice comes back; the edit entry opens the scopes sheet on the editor's window.
    widget = open(QStringLiteral("LargeSectionedMultiColumnPersonListWidget"));
    QCOMPARE(listOf(widget)->sectionedListController()->numberOfObjects(), 3);
    QAction *edit =
        actionNamed(widget->scopeSelectionPopupButton()->scopesMenu(), QStringLiteral("editScopes"));
    QVERIFY(edit);
    edit->trigger();
    QDialog *sheet = nullptr;
    // The sheet may appear only after trigger() has returned, so the search is repeated until it
    // is found and visible. Looking for it below m_window shows that it belongs to the editor's
    // window.
    QTRY_VERIFY((sheet = m_window->findChild<QDialog *>()) && sheet->isVisible());
    // The plain pointer would dangle once the dialog is deleted. The QPointer turns null instead,
    // which is what the last check waits for.
    QPointer<QDialog> closing(sheet);
    sheet->reject();
    QTRY_VERIFY(!closing);
}

void TestLargeListWidgets::screenshotWithColumnOptions()
{
    makePersons(400);
    LargeSectionedMultiColumnBaseListWidget *widget =
        open(QStringLiteral("LargeSectionedMultiColumnPersonListWidget"));
    SectionedMultiColumnListView *list = listOf(widget);
    clickHeader(list, QStringLiteral("BirthDate"));
    // Row 0 is the heading of the 990s. Indexes 1, 98, 195, 292 and 389 were born in 991, 998,
    // 995, 992 and 999, so in order of date row 3 is Family0195, born in 995.
    clickRow(list, 3);
    // The row clicked is the one chosen, with section rows above it.
    QCOMPARE(list->selectedObjects(), QVariantList({kvcVariant(list->tableViewConnector()->itemAtRow(3))}));
    QTest::mouseClick(widget->optionsButton(), Qt::LeftButton);
    QVERIFY(widget->optionsWidget() && widget->optionsWidget()->isOpen());
    // Each optional column has its box, ticked while it is shown.
    auto *box = widget->optionsView()->findChild<QCheckBox *>(QStringLiteral("showColumnForAge"));
    QVERIFY(box && box->isChecked());
    // Clicked near the left edge, on the tick box itself: a check box can be wider than its label
    // and does not react in the empty space beyond it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(list->getHiddenColumns().contains(QStringLiteral("Age")));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(list->getHiddenColumns().isEmpty());
    // Sections off and on through the options, kept by the owner.
    auto *sections = widget->optionsView()->findChild<QCheckBox *>(QStringLiteral("useSectionsCheckBox"));
    QTest::mouseClick(sections, Qt::LeftButton, {}, QPoint(8, sections->height() / 2));
    QVERIFY(!list->tableViewConnector()->isSectionRow(0));
    // The value must be present and false: an unset key would give an invalid QVariant, which does
    // not equal QVariant(false).
    QCOMPARE(m_owner.values.value(QStringLiteral("useSections")), QVariant(false));
    QTest::mouseClick(sections, Qt::LeftButton, {}, QPoint(8, sections->height() / 2));
    QVERIFY(list->tableViewConnector()->isSectionRow(0));
    QCoreApplication::processEvents();
    // The options popover must have outlasted the clicks in it, as it is needed for the picture.
    QVERIFY(widget->optionsWidget()->isOpen());

    // The editor's window, the large popover, then the options popover above it.
    QImage picture = m_window->grab().toImage();
    {
        // The painter lives in a block of its own so that it has finished with the picture before
        // save() is called.
        QPainter painter(&picture);
        // Painted in this order, the options lie over the list. Each offset is the difference of
        // two global positions: a popover at (340, 120) over a window at (300, 100) is drawn at
        // (40, 20).
        for (QWidget *popover : {widget->popoverWindow(), widget->optionsWidget()->popoverWindow()})
            popover->render(&painter,
                popover->mapToGlobal(QPoint(0, 0)) - m_window->mapToGlobal(QPoint(0, 0)), QRegion(),
                QWidget::DrawChildren);
    }
    // mkpath() makes missing parent folders too and is content when the folder exists; save() does
    // not create one.
    QDir().mkpath(QStringLiteral(KW_BINARY_DIR "/screenshots"));
    QVERIFY(picture.save(QStringLiteral(KW_BINARY_DIR "/screenshots/large-person-list.png")));
    // The list is drawn: plenty of dark pixels in the table.
    const QImage table = list->tableView()->viewport()->grab().toImage();
    // Every second pixel in both directions is looked at, about a quarter of the picture, and a
    // gray value below 128 counts as dark. A table left blank and white would give 0.
    int inked = 0;
    for (int y = 0; y < table.height(); y += 2)
        for (int x = 0; x < table.width(); x += 2)
            inked += qGray(table.pixel(x, y)) < 128 ? 1 : 0;
    QVERIFY2(inked > 500, qPrintable(QString::number(inked)));
}

// The moc output is included below because the class with Q_OBJECT is declared in this .cpp file
// and not in a header.
KW_TEST_MAIN(TestLargeListWidgets)
#include "tst_largelistwidgets.moc"
