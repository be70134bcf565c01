/*
 * Tests the sectioned list from a change in the model to the table row, along with its search
 * view, its sort bar and its cells. SectionedListView::create() builds a list for one entity; its
 * controller orders, sections and filters the objects, and its connector turns sections and
 * objects into one run of table rows. The bars work on that controller, and with a preferences
 * store they keep their settings in it. Model changes are collected until processPendingChanges()
 * and then reach the table, so tests call it between an edit and the row checks. The cells are
 * also tried alone, with fixed frame sizes and their geometry compared in pixels.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Lists/ListsTestFixtures.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Lists/ListsPreferenceKeys.h"
#include "app/Lists/SectionedListFamilyCellView.h"
#include "app/Lists/SectionedListPersonCellView.h"
#include "app/Lists/SectionedListSearchView.h"
#include "app/Lists/SectionedListSectionCellView.h"
#include "app/Lists/SectionedListSortAndSectioningView.h"
#include "app/Lists/SectionedListTableViewConnector.h"
#include "app/MainWindow/OptionsPresenter.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Scope.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Reads the rows through key-value coding: a section gives its name in brackets, an object its
// "lastName". This suits lists of persons; the family test compares the items themselves.
QStringList rowTexts(SectionedListView *list)
{
    QStringList texts;
    SectionedListTableViewConnector *connector = list->tableViewConnector();
    for (int row = 0; row < connector->rowCount(); ++row) {
        KeyValueCoding *item = connector->itemAtRow(row);
        if (connector->isSectionRow(row))
            texts.append(QStringLiteral("[") + item->valueForKey(QStringLiteral("sectionName")).toString()
                + QLatin1Char(']'));
        else
            texts.append(item->valueForKey(QStringLiteral("lastName")).toString());
    }
    return texts;
}

// Counts what the table hears from its model.
struct ModelSpy
{
    // Counting starts at construction, so a test makes a new spy before each step and is not
    // disturbed by the signals of earlier ones.
    explicit ModelSpy(QAbstractItemModel *model)
        : inserted(model, &QAbstractItemModel::rowsInserted)
        , removed(model, &QAbstractItemModel::rowsRemoved)
        , moved(model, &QAbstractItemModel::rowsMoved)
        , changed(model, &QAbstractItemModel::dataChanged)
        , reset(model, &QAbstractItemModel::modelReset)
    {
    }
    // Zero means that the model announced no insertion, removal, move, change or reset.
    int total() const
    {
        return int(inserted.count() + removed.count() + moved.count() + changed.count() + reset.count());
    }
    QSignalSpy inserted, removed, moved, changed, reset;
};

} // namespace

class TestSectionedListView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sectionsAndObjectsBecomeRows();
    void changesArriveRowByRow();
    void relationKeysMoveFamilies();
    void typingFiltersAtOnceIgnoringCaseAndAccents();
    void sectioningAndDirectionSurviveNewBars();
    void sortBarLayout_data();
    void sortBarLayout();
    void sortBarClicksAndMenu();
    void searchViewHeightAndLayout();
    void cellGeometry();
    void keysAndMenu();
    void entityWithoutCellsHasNoList();
    void bulkChangesReloadAndScopesAreOffered();

private:
    SectionedListView *makeList(const QString &entity = QStringLiteral("Person"));
    ManagedObjectContext *m_context = nullptr;
    // Parent of the lists and bars in a test. Bars on the stack are destroyed at the end of the
    // test function, which takes them off the window before cleanup() deletes it.
    QWidget *m_window = nullptr;
};

void TestSectionedListView::init()
{
    m_context = new ManagedObjectContext;
    ConclusionType::addOrUpdateStandardConclusionTypes(m_context, false);
    m_window = new QWidget;
    m_window->resize(320, 480);
}

void TestSectionedListView::cleanup()
{
    // The window goes first, because the lists it owns work on the context that is deleted after
    // it.
    delete m_window;
    m_window = nullptr;
    delete m_context;
    m_context = nullptr;
}

SectionedListView *TestSectionedListView::makeList(const QString &entity)
{
    // The list becomes a child of m_window, so a test need not delete it.
    SectionedListView *list = SectionedListView::create({}, entity, m_context, m_window);
    list->setGeometry(0, 0, 320, 480);
    // Shown at once, because the tests send clicks to rows and need the table laid out.
    m_window->show();
    return list;
}

void TestSectionedListView::sectionsAndObjectsBecomeRows()
{
    // Entered out of order, so that the expected rows prove sorting within the sections too. The
    // first element names std::pair to give the braced list its type.
    for (const auto &[first, last] : {std::pair {"Anna", "Adams"}, {"Bob", "Allen"}, {"Carl", "Abbott"},
             {"Dan", "Brown"}, {"Eve", "Baker"}})
        addPerson(m_context, QLatin1String(first), QLatin1String(last));
    m_context->processPendingChanges();
    SectionedListView *list = makeList();
    QCOMPARE(rowTexts(list), QStringList({"[A]", "Abbott", "Adams", "Allen", "[B]", "Baker", "Brown"}));
    SectionedListTableViewConnector *connector = list->tableViewConnector();
    // Section A takes rows 0 to 3, its header and three persons, so the header of B is row 4.
    // Index path (1, 1) is the second person of B: 4 + 1 + 1 = 6.
    QCOMPARE(connector->rowForSectionAtIndex(1), 4);
    QCOMPARE(connector->rowForIndexPath(SectionedListIndexPath(1, 1)), 6);
    // Section rows are lower than object rows.
    QCOMPARE(list->tableView()->rowHeight(0), 24);
    QCOMPARE(list->tableView()->rowHeight(1), 40);
    QCOMPARE(list->tableView()->rowHeight(4), 24);

    // Without sections the objects alone.
    list->setShouldUseSections(false);
    QCOMPARE(rowTexts(list), QStringList({"Abbott", "Adams", "Allen", "Baker", "Brown"}));
    // Row 0 was a header of height 24 and is now Abbott, so the switch has to renew the row
    // heights as well as the contents.
    QCOMPARE(list->tableView()->rowHeight(0), 40);
}

void TestSectionedListView::changesArriveRowByRow()
{
    Person *adams = addPerson(m_context, QStringLiteral("Anna"), QStringLiteral("Adams"));
    addPerson(m_context, QStringLiteral("Bob"), QStringLiteral("Allen"));
    addPerson(m_context, QStringLiteral("Carl"), QStringLiteral("Abbott"));
    Person *brown = addPerson(m_context, QStringLiteral("Dan"), QStringLiteral("Brown"));
    Person *baker = addPerson(m_context, QStringLiteral("Eve"), QStringLiteral("Baker"));
    m_context->processPendingChanges();
    // The starting rows are 0 [A], 1 Abbott, 2 Adams, 3 Allen, 4 [B], 5 Baker, 6 Brown. The row
    // numbers below build on this.
    SectionedListView *list = makeList();
    ListsTestDelegate delegate;
    list->setSectionedListViewDelegate(&delegate);
    // The user picks Brown.
    QTest::mouseClick(list->tableView()->viewport(), Qt::LeftButton, {},
        list->tableView()->visualRect(list->tableView()->model()->index(6, 0)).center());
    QCOMPARE(list->selectedObjects(), QVariantList({kvcVariant(brown)}));
    // One click is one report to the delegate, not one for each step of the selection change.
    QCOMPARE(delegate.selections.size(), 1);

    ModelSpy spy(list->tableView()->model());
    addPerson(m_context, QStringLiteral("Fay"), QStringLiteral("Atkins"));
    m_context->processPendingChanges();
    QCOMPARE(spy.inserted.count(), 1);
    // rowsInserted carries the parent, the first and the last row, so at(1) is the first row.
    // Atkins follows Allen in row 4 and pushes [B] to 5 and Brown to 7.
    QCOMPARE(spy.inserted.first().at(1).toInt(), 4);
    QCOMPARE(spy.reset.count(), 0);
    QCOMPARE(
        rowTexts(list), QStringList({"[A]", "Abbott", "Adams", "Allen", "Atkins", "[B]", "Baker", "Brown"}));
    // The selection stays on Brown, one row further down.
    QCOMPARE(list->selectedObjects(), QVariantList({kvcVariant(brown)}));
    QCOMPARE(list->tableView()->selectionModel()->selectedRows().value(0).row(), 7);

    // A rename across sections is one move; the emptied section is not involved.
    ModelSpy renamed(list->tableView()->model());
    // Adams leaves row 2 of section A and, as Bell, comes to stand between Baker and Brown. The
    // number of rows stays at 8.
    adams->setLastName(QStringLiteral("Bell"));
    m_context->processPendingChanges();
    QCOMPARE(renamed.moved.count(), 1);
    QCOMPARE(renamed.inserted.count() + renamed.removed.count() + renamed.reset.count(), 0);
    QCOMPARE(
        rowTexts(list), QStringList({"[A]", "Abbott", "Allen", "Atkins", "[B]", "Baker", "Bell", "Brown"}));
    // Heights moved with the rows.
    QCOMPARE(list->tableView()->rowHeight(4), 24);
    // Before the move row 4 was Atkins, 40 high; now it is [B] with 24, and Atkins has gone up to
    // row 3.
    QCOMPARE(list->tableView()->rowHeight(3), 40);

    // A deletion is one removal; the last object of a section takes its section along.
    ModelSpy deleted(list->tableView()->model());
    m_context->removePerson(baker);
    m_context->processPendingChanges();
    QCOMPARE(deleted.removed.count(), 1);
    QCOMPARE(deleted.reset.count(), 0);
    QCOMPARE(rowTexts(list), QStringList({"[A]", "Abbott", "Allen", "Atkins", "[B]", "Bell", "Brown"}));
    // Brown becomes the only person of a new section C. The removal below therefore has to take
    // two rows away, [C] and Cole.
    brown->setLastName(QStringLiteral("Cole"));
    m_context->processPendingChanges();
    QCOMPARE(rowTexts(list), QStringList({"[A]", "Abbott", "Allen", "Atkins", "[B]", "Bell", "[C]", "Cole"}));
    m_context->removePerson(brown);
    m_context->processPendingChanges();
    QCOMPARE(rowTexts(list), QStringList({"[A]", "Abbott", "Allen", "Atkins", "[B]", "Bell"}));
    // The removed person was the one picked at the start. The selection ends up empty and does not
    // slide to a neighbouring row.
    QVERIFY(list->selectedObjects().isEmpty());

    // A key the list neither shows nor orders by sends nothing.
    ModelSpy quiet(list->tableView()->model());
    // This person is the row "Bell" by now, so the silence below is not due to the object being
    // absent from the list.
    adams->setReferenceNumberID(QStringLiteral("R-17"));
    adams->setIsBookmarked(true);
    m_context->processPendingChanges();
    QCOMPARE(quiet.total(), 0);
    // A shown one redraws its row only.
    adams->setBirthDate(QStringLiteral("1850"));
    m_context->processPendingChanges();
    // How often the row is announced is left open; what counts is that no row is inserted, removed
    // or moved.
    QVERIFY(quiet.changed.count() >= 1);
    QCOMPARE(quiet.inserted.count() + quiet.removed.count() + quiet.moved.count() + quiet.reset.count(), 0);
}

void TestSectionedListView::relationKeysMoveFamilies()
{
    Person *zoe = addPerson(m_context, QStringLiteral("Zoe"), QStringLiteral("Young"));
    Person *ann = addPerson(m_context, QStringLiteral("Ann"), QStringLiteral("Able"));
    Family *first = m_context->createNewFamily();
    first->setMan(zoe);
    Family *second = m_context->createNewFamily();
    second->setMan(ann);
    m_context->processPendingChanges();
    SectionedListView *list = makeList(QStringLiteral("Family"));
    SectionedListTableViewConnector *connector = list->tableViewConnector();
    // Two families in two sections: a header and Able's family, then a header and Young's family,
    // four rows in all.
    QCOMPARE(connector->rowCount(), 4);
    // The cast gives both sides of QCOMPARE the same pointer type, that of itemAtRow().
    QCOMPARE(connector->itemAtRow(1), static_cast<KeyValueCoding *>(second));
    // Renaming a partner re-sections the family through "man".
    ModelSpy spy(connector);
    // Young becomes Aaron, though neither family object is touched. The section of Y loses its
    // only family and goes, and Aaron's family is sorted before Able's: one header and two
    // families make three rows.
    zoe->setLastName(QStringLiteral("Aaron"));
    m_context->processPendingChanges();
    QCOMPARE(spy.reset.count(), 0);
    QCOMPARE(connector->rowCount(), 3);
    QCOMPARE(connector->itemAtRow(1), static_cast<KeyValueCoding *>(first));
    QCOMPARE(connector->itemAtRow(2), static_cast<KeyValueCoding *>(second));
}

void TestSectionedListView::typingFiltersAtOnceIgnoringCaseAndAccents()
{
    for (const char *last : {"Müller", "MUNDT", "Smith", "Humus", "Meyer"})
        addPerson(m_context, QStringLiteral("X"), QString::fromUtf8(last));
    m_context->processPendingChanges();
    SectionedListView *list = makeList();
    ListsTestPreferences preferences;
    // The search view is given the controller's own search options, so typing narrows the list
    // without any other connection.
    SectionedListSearchView search(
        &preferences, list->sectionedListController()->searchOptions(), m_context, m_window);
    search.setGeometry(0, 0, 320, 28);
    search.show();
    // isHidden() asks for the button's own state, whereas isVisible() would also depend on its
    // parents being shown.
    QVERIFY(search.clearButton()->isHidden());
    QCOMPARE(search.searchIconFraction(), 0.5);
    QCOMPARE(search.textField()->placeholderText(), QStringLiteral("Search"));

    // The two keys type "mü". With case and accents ignored this is "mu", found in Müller, in
    // MUNDT and in the middle of Humus, but not in Smith or Meyer: three persons. The ü is sent
    // with its text given, as it has no ASCII character.
    QTest::keyClick(search.textField(), Qt::Key_M);
    QTest::sendKeyEvent(
        QTest::Click, search.textField(), Qt::Key_Udiaeresis, QString::fromUtf8("ü"), Qt::NoModifier);
    // No wait: the list is narrowed with the keystroke.
    QCOMPARE(list->sectionedListController()->numberOfObjects(), 3);
    QStringList names;
    for (ManagedObject *o : list->sectionedListController()->objectsWhenNotUsingSections())
        names.append(o->valueForKey(QStringLiteral("lastName")).toString());
    // Sorted here so that the check does not depend on the list's order. This sort goes by
    // character code, which puts MUNDT before Müller.
    names.sort();
    QCOMPARE(names, QStringList({"Humus", "MUNDT", QString::fromUtf8("Müller")}));
    QVERIFY(!search.clearButton()->isHidden());
    QCOMPARE(search.searchIconFraction(), 1.0);

    // A person added while searching shows when it matches.
    addPerson(m_context, QStringLiteral("Y"), QStringLiteral("Mumford"));
    addPerson(m_context, QStringLiteral("Y"), QStringLiteral("Jones"));
    m_context->processPendingChanges();
    // Mumford contains "mu" and Jones does not: 3 + 1 = 4. Once the text is cleared, all 5 + 2 = 7
    // persons are back.
    QCOMPARE(list->sectionedListController()->numberOfObjects(), 4);

    QTest::mouseClick(search.clearButton(), Qt::LeftButton);
    QVERIFY(search.textField()->text().isEmpty());
    QVERIFY(search.clearButton()->isHidden());
    QCOMPARE(list->sectionedListController()->numberOfObjects(), 7);

    // Predicate syntax in the text is only text.
    QTest::keyClicks(search.textField(), QStringLiteral("' OR 1==1"));
    QCOMPARE(list->sectionedListController()->numberOfObjects(), 0);
    search.clearSearchString();

    // The search options: with the birth date searched too, a year finds its persons.
    Person *dated = addPerson(m_context, QStringLiteral("Z"), QStringLiteral("Dated"));
    dated->setBirthDate(QStringLiteral("1777"));
    m_context->processPendingChanges();
    QTest::keyClicks(search.textField(), QStringLiteral("1777"));
    // The birth date is not searched unless its option is on, so the year finds nobody at first.
    QCOMPARE(list->sectionedListController()->numberOfObjects(), 0);
    static_cast<KeyValueCoding *>(search.optionsController())
        ->setValueForKey(true, QStringLiteral("searchInBirthDate"));
    // Changing the option does two things at once: it is written to the preferences, and the text
    // already typed is searched again, which now finds the one dated person.
    QCOMPARE(preferences.values.value(QStringLiteral("searchInBirthDate")).toBool(), true);
    QCOMPARE(list->sectionedListController()->numberOfObjects(), 1);

    // The options popover binds the option to its box.
    search.openOptionsAttachedToView(search.optionsButton());
    QVERIFY(search.optionsWidget());
    auto *presenter = qobject_cast<OptionsPresenter *>(search.optionsController()->optionsPresenter());
    QVERIFY(presenter && presenter->optionsView());
    // The box is found by its object name, so renaming it in the options view would make this
    // lookup return null.
    auto *box =
        presenter->optionsView()->findChild<QAbstractButton *>(QStringLiteral("searchInBirthDateBox"));
    QVERIFY(box);
    // The binding has to work both ways: the box shows the value set above through its key, and
    // the click below writes false back, as far as the preferences and the list.
    QVERIFY(box->isChecked());
    QCOMPARE(box->text(), QStringLiteral("Birth date"));
    box->click();
    QCOMPARE(preferences.values.value(QStringLiteral("searchInBirthDate")).toBool(), false);
    QCOMPARE(list->sectionedListController()->numberOfObjects(), 0);
}

void TestSectionedListView::sectioningAndDirectionSurviveNewBars()
{
    Person *old = addPerson(m_context, QStringLiteral("Old"), QStringLiteral("Zed"));
    old->setBirthDate(QStringLiteral("1801"));
    Person *young = addPerson(m_context, QStringLiteral("Young"), QStringLiteral("Abe"));
    young->setBirthDate(QStringLiteral("1955"));
    m_context->processPendingChanges();
    // Declared outside the block, so the store outlives the first list and its bar. Whatever the
    // second pair shows without being told must come from here.
    ListsTestPreferences preferences;
    {
        SectionedListView *list = makeList();
        SectionedListSortAndSectioningView bar(&preferences, list->sectionedListController(), m_window);
        bar.resize(320, 24);
        bar.show();
        QCOMPARE(bar.textField()->text(), QStringLiteral("Last Name"));
        QVERIFY(!list->sectionedListController()->useReversedSorting());
        // The attribute is looked up by name among those the controller offers; the preferences
        // keep the name as well.
        for (const auto &information : list->sectionedListController()->objectAttributeInformations()) {
            if (information->name() == QLatin1String("Birth Decade"))
                bar.selectSectioning(information);
        }
        QTest::mouseClick(bar.sortButton(), Qt::LeftButton);
        QCOMPARE(bar.textField()->text(), QStringLiteral("Birth Decade"));
        // The list belongs to the window and would otherwise live on beside the second one until
        // cleanup().
        delete list;
    }
    QCOMPARE(preferences.values.value(QLatin1String(ListsKeys::sectioningName)).toString(),
        QStringLiteral("Birth Decade"));
    QCOMPARE(preferences.values.value(QLatin1String(ListsKeys::sectionedListControllerUseReversedSorting))
                 .toBool(),
        true);

    SectionedListView *list = makeList();
    // The constructor applies the stored sectioning and direction to the new controller; nothing
    // is selected or clicked from here on.
    SectionedListSortAndSectioningView bar(&preferences, list->sectionedListController(), m_window);
    QCOMPARE(list->currentObjectAttributeInformation()->name(), QStringLiteral("Birth Decade"));
    QVERIFY(list->sectionedListController()->useReversedSorting());
    QVERIFY(bar.sortButton()->isChecked());
    // Reversed: the newest decade first.
    QCOMPARE(list->tableViewConnector()->itemAtRow(1), static_cast<KeyValueCoding *>(young));
    // 1955 falls into the decade 1950 to 1959. The expected name has an en dash, not a hyphen,
    // hence fromUtf8().
    QCOMPARE(list->tableViewConnector()->itemAtRow(0)->valueForKey(QStringLiteral("sectionName")).toString(),
        QString::fromUtf8("1950 – 1959"));
}

void TestSectionedListView::sortBarLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("centred");
    QTest::newRow("room to spare") << 320 << true;
    QTest::newRow("narrow") << 90 << false;
}

void TestSectionedListView::sortBarLayout()
{
    QFETCH(int, width);
    QFETCH(bool, centred);
    SectionedListView *list = makeList();
    // The bar also works without preferences and then starts with "Last Name".
    SectionedListSortAndSectioningView bar(nullptr, list->sectionedListController(), m_window);
    bar.resize(width, 24);
    bar.show();
    const QRect field = bar.textField()->geometry();
    // The sum is 30. At width 320 this leaves 320 - 60 = 260 for the name; at width 90 it leaves
    // 90 - 60 = 30, too little for "Last Name".
    const int reserve = 10 + 12 + 4 + 4 + 0; // pop-up icon, sort button, border, spacing
    QCOMPARE(bar.sortButton()->geometry(), QRect(width - 4 - 12, 4, 12, 16));
    if (centred) {
        // The reserve is taken off on both sides, although the icon and the button are on the
        // right only. That keeps the name in the middle of the whole bar.
        const int room = width - 2 * reserve;
        QCOMPARE(field.x(), (room - field.width()) / 2 + reserve);
        QCOMPARE(field.width(),
            QFontMetrics(bar.textField()->font()).horizontalAdvance(QStringLiteral("Last Name")) + 2);
    } else {
        // Right-aligned against the reserve, cut at its tail.
        QCOMPARE(field.x() + field.width(), width - reserve);
        // At width 90 the field ends at 60. The name is either cut with an ellipsis or, where not
        // even that fits, left empty.
        QVERIFY(bar.textField()->text().endsWith(QChar(0x2026)) || bar.textField()->text().isEmpty());
    }
    // The pop-up marker follows the name.
    QCOMPARE(bar.popUpIconRect().left(), field.right() + 1);
}

void TestSectionedListView::sortBarClicksAndMenu()
{
    SectionedListView *list = makeList();
    SectionedListSortAndSectioningView bar(nullptr, list->sectionedListController(), m_window);
    bar.resize(320, 24);
    bar.show();
    // A click in the sort button's column opens no menu.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(320 - 4 - 6, 12));
    // The click at x = 310 falls into the sort button's columns 304 to 315, but it is sent to the
    // bar itself. So the bar has to leave that column out on its own and cannot rely on the button
    // to catch the click.
    QVERIFY(!bar.sectioningMenu());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(160, 12));
    QVERIFY(bar.sectioningMenu());
    const QList<QAction *> actions = bar.sectioningMenu()->actions();
    QStringList titles;
    for (QAction *a : actions)
        titles.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    // The separators group the entries: names, decades, then gender.
    QCOMPARE(titles,
        QStringList({"Last Name", "First Name", "Name (no sections)", "-", "Birth Decade", "Death Decade",
            "-", "Gender"}));
    QVERIFY(actions.first()->isChecked());
    // Entry 1 is First Name. The choice has to reach both the list and the bar's text.
    actions.at(1)->trigger();
    QCOMPARE(list->currentObjectAttributeInformation()->name(), QStringLiteral("First Name"));
    QCOMPARE(bar.textField()->text(), QStringLiteral("First Name"));
    bar.sectioningMenu()->close();
}

void TestSectionedListView::searchViewHeightAndLayout()
{
    SectionedListView *list = makeList();
    SectionedListSearchView search(
        nullptr, list->sectionedListController()->searchOptions(), m_context, m_window);
    search.resize(300, 28);
    // Two pixels above and below, plus the tallest of the 21 pixel icon, the text field and the 16
    // pixel buttons. The field's height depends on the font, so it is asked for and not written as
    // a number.
    const int minimal = 2 * 2 + std::max({21, search.textField()->sizeHint().height(), 16});
    QCOMPARE(search.minimalHeight(), minimal);
    search.resize(300, 5);
    // The view enforces its minimum itself: a request for 5 ends at the minimal height.
    QCOMPARE(search.height(), minimal);
    search.resize(300, 28);
    search.show();
    // Taken from the actual height, since a large font could lift the minimum above the 28 asked
    // for.
    const int y = (search.height() - 16) / 2;
    // The options button at the right border, the field after the magnifier.
    QCOMPARE(search.optionsButton()->geometry(), QRect(300 - 2 - 16, y, 16, 16));
    QCOMPARE(search.textField()->x(), 2 + 21 + 4);
    // Counted from the right: the options button starts at 300 - 2 - 16 = 282, and the clear
    // button a gap of 4 and its own 16 further left, at 262.
    QCOMPARE(search.clearButton()->geometry(), QRect(300 - 2 - 16 - 4 - 16, y, 16, 16));
    QCOMPARE(SectionedListSearchView::nibNameForEntityName(QStringLiteral("SourceContainer")),
        QStringLiteral("SectionedListBaseObjectSearchOptions"));
    // An empty name means that the entity has no search options of its own to show.
    // SourceContainer, by contrast, uses the set for base objects.
    QVERIFY(SectionedListSearchView::nibNameForEntityName(QStringLiteral("Label")).isEmpty());

    // With the first responder flag the field takes the focus when shown.
    auto *host = new QWidget;
    auto *focused = new SectionedListSearchView(nullptr, nullptr, m_context, host);
    // Set before show(), because the field takes the focus at the moment of showing.
    focused->setShouldMakeSearchFieldFirstResponder(true);
    host->show();
    // Keyboard focus needs an active window, and it may arrive a little later; QTRY_VERIFY
    // therefore keeps asking for a while instead of checking once.
    QVERIFY(QTest::qWaitForWindowActive(host));
    QTRY_VERIFY(focused->textField()->hasFocus());
    delete host;
}

void TestSectionedListView::cellGeometry()
{
    Person *person = addPerson(m_context, QStringLiteral("Anna"), QStringLiteral("Adams"));
    // The cell is used without a table: it is given a frame and an object, and null in place of
    // the list.
    SectionedListPersonCellView cell;
    cell.setupSectionedListBaseCellView();
    cell.setFrameSize(QSize(300, 40));
    cell.sectionedListViewConfigureCellViewWithObject(nullptr, person);
    // No thumbnail: the gender icon in the middle of the picture square; one centred name line.
    QVERIFY(!cell.hasThumbnailImage);
    // The picture square is 32 wide and starts at 4. A 16 pixel icon in its middle starts at 4 +
    // (32 - 16) / 2 = 12.
    QCOMPARE(cell.imageView().frame, QRect(4 + 8, 4 + 8, 16, 16));
    QCOMPARE(cell.textField().frame.x(), 4 + 32 + 6);
    // The separator starts where the name does: 4 + 32 + 6 = 42.
    QCOMPARE(cell.separatorLeftInset(), 42.0);
    QVERIFY(cell.additionalInfoTextField.hidden);
    // The label mark at the right; no FamilySearch icon.
    QCOMPARE(cell.labelImageView.frame, QRect(300 - 4 - 16, 12, 16, 16));
    QVERIFY(cell.familySearchImageView.frame.isEmpty());
    // A linked person shows the FamilySearch mark only where the list asks for it, and the name
    // gives way to it.
    person->setFamilySearchID(QStringLiteral("KWXY-123"));
    cell.sectionedListViewConfigureCellViewWithObject(nullptr, person);
    // With no list to ask, the cell leaves the mark out even for a linked person.
    QVERIFY(cell.familySearchImageView.frame.isEmpty());
    // Needed for its setting alone; the cell under test is not one of its rows.
    SectionedListView *list = makeList();
    list->setShowFamilySearchInformation(true);
    cell.sectionedListViewConfigureCellViewWithObject(list, person);
    // The mark takes the place at the right border, x = 280. The label moves left of it to 258,
    // and the name ends at 252.
    QCOMPARE(cell.familySearchImageView.frame, QRect(300 - 4 - 16, 12, 16, 16));
    QCOMPARE(cell.labelImageView.frame, QRect(300 - 4 - 16 - 6 - 16, 12, 16, 16));
    QCOMPARE(cell.textField().frame.right() + 1, 300 - 4 - 16 - 6 - 16 - 6);
    person->setFamilySearchID(QString());
    cell.sectionedListViewConfigureCellViewWithObject(list, person);
    // The same cell is configured again, so nothing of the linked state may remain: the label is
    // back at 280 and the name ends at 274.
    QCOMPARE(cell.textField().frame.right() + 1, 300 - 4 - 16 - 6);
    // With a birth date: two lines.
    person->setBirthDate(QStringLiteral("3 MAR 1850"));
    cell.sectionedListViewConfigureCellViewWithObject(nullptr, person);
    QCOMPARE(cell.textField().frame, QRect(42, 4, 300 - 4 - 16 - 6 - 42, 16));
    // The second line is placed from the bottom edge: 40 - 6 - 15 = 19.
    QCOMPARE(cell.additionalInfoTextField.frame, QRect(42, 40 - 6 - 15, 300 - 4 - 16 - 6 - 42, 15));
    // A long name is cut in the middle and shows itself as tool tip; a short one has none.
    QVERIFY(cell.toolTipAt(cell.textField().frame.center()).isEmpty());
    // Eighty wide letters are far too long for a field of 232 pixels.
    person->setFirstName(QString(80, QLatin1Char('W')));
    cell.sectionedListViewConfigureCellViewWithObject(nullptr, person);
    QCOMPARE(cell.toolTipAt(cell.textField().frame.center()), person->cached_fullName());
    QVERIFY(cell.textField().displayedText().contains(QChar(0x2026)));
    // Unnamed.
    Person *nobody = m_context->createNewPerson();
    cell.sectionedListViewConfigureCellViewWithObject(nullptr, nobody);
    QCOMPARE(cell.textField().text, QStringLiteral("Unnamed Person"));

    // A family without a woman, marriage and children: one centred row, the unknown partner.
    Family *family = m_context->createNewFamily();
    family->setMan(person);
    SectionedListFamilyCellView familyCell;
    familyCell.setupSectionedListBaseCellView();
    familyCell.setFrameSize(QSize(300, 48));
    familyCell.sectionedListViewConfigureCellViewWithObject(nullptr, family);
    // The frame was set to 48, and a family with a single row of content keeps this height.
    QCOMPARE(familyCell.height(), 48);
    QCOMPARE(familyCell.partner2TextField.text, QStringLiteral("Unknown Person"));
    QVERIFY(!familyCell.partner2ImageView.hasImage());
    QVERIFY(familyCell.additionalInfoTextField.hidden);
    // The width left over is shared by the two partners: (300 - 8 - 8 - 16) / 2 = 134 each. The
    // second partner's name then starts at 4 + 134 + 4 + 18 = 160.
    const int column = (300 - 8 - 8 - 16) / 2;
    QCOMPARE(familyCell.partner2TextField.frame.x(), 4 + column + 4 + 18);
    // With one row the icon is centred in the height: (48 - 16) / 2 = 16.
    QCOMPARE(familyCell.partner1ImageView.frame, QRect(4, 16, 16, 16));
    // With a child: two rows.
    Person *child = addPerson(m_context, QStringLiteral("Carl"), QStringLiteral("Adams"));
    family->addChildToFamily(child);
    familyCell.sectionedListViewConfigureCellViewWithObject(nullptr, family);
    QCOMPARE(familyCell.childrenTextField.text, QStringLiteral("Carl"));
    // The children's names start at 88 and are 208 wide, which ends them at 296, 4 short of the
    // right border. Their row is placed from the bottom edge: 48 - 8 - 12 = 28.
    QCOMPARE(familyCell.childrenTextField.frame, QRect(4 + 80 + 4, 48 - 8 - 12, 300 - 8 - 4 - 80, 12));
    // The partners have moved up from the centre to make room for the second row.
    QCOMPARE(familyCell.partner1TextField.frame.y(), 8);

    // A section without a name shows its image alone, centred.
    SectionedListSection section(
        QVariant(0), QStringLiteral("0"), QString(), QImage(16, 16, QImage::Format_ARGB32));
    SectionedListSectionCellView sectionCell;
    sectionCell.setupSectionedListBaseCellView();
    sectionCell.setFrameSize(QSize(300, 24));
    sectionCell.sectionedListViewConfigureCellViewWithObject(nullptr, &section);
    // Between margins of 2 the image starts at 2 + (300 - 4 - 16) / 2 = 142, so its middle is at
    // 150, the middle of the cell.
    QCOMPARE(sectionCell.imageView().frame, QRect(2 + (300 - 4 - 16) / 2, 4, 16, 16));
    QVERIFY(sectionCell.textField().hidden);
}

void TestSectionedListView::keysAndMenu()
{
    Person *adams = addPerson(m_context, QStringLiteral("Anna"), QStringLiteral("Adams"));
    m_context->processPendingChanges();
    SectionedListView *list = makeList();
    ListsTestDelegate delegate;
    list->setSectionedListViewDelegate(&delegate);
    // Allowed explicitly, as the backspace below is expected to reach the delegate as a request to
    // delete.
    list->setAllowsDeletion(true);
    AquaSelectionContextualTableView *table = list->tableView();
    table->setFocus();

    // Return with nothing selected is left to the table, which does nothing.
    QTest::keyClick(table, Qt::Key_Return);
    QVERIFY(delegate.opened.isEmpty());
    list->setSelectedObjects({kvcVariant(adams)});
    // The object is translated into its row; row 0 is the header [A], so Adams is row 1.
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 1);
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(delegate.opened, QList<KeyValueCoding *>({adams}));
    // A double click on a section row passes the section.
    const QPoint sectionRow = table->visualRect(table->model()->index(0, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, sectionRow);
    // A real double click begins with a single one, which is why mouseClick comes first.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, sectionRow);
    QVERIFY(dynamic_cast<SectionedListSection *>(delegate.opened.last()));

    // The clicks on the section row may have changed the selection, so Adams is selected again
    // before the delete key.
    list->setSelectedObjects({kvcVariant(adams)});
    QTest::keyClick(table, Qt::Key_Backspace);
    QCOMPARE(delegate.deletions.size(), 1);
    // The menu is the delegate's own, handed out for the row under the pointer; the delegate is
    // told which objects it is for.
    QCOMPARE(table->menuForEvent(table->visualRect(table->model()->index(1, 0)).center()), &delegate.menu);
    QCOMPARE(delegate.menuObjects, QVariantList({kvcVariant(adams)}));

    // Read-only: the delete keys are consumed and do nothing, and there is no menu; opening stays.
    list->setRunInReadOnlyMode(true);
    QTest::keyClick(table, Qt::Key_Delete);
    QTest::keyClick(table, Qt::Key_Backspace);
    // Still the one request from before read-only mode, although two more delete keys were sent.
    QCOMPARE(delegate.deletions.size(), 1);
    QVERIFY(!table->menuForEvent(table->visualRect(table->model()->index(1, 0)).center()));
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(delegate.opened.last(), static_cast<KeyValueCoding *>(adams));

    // The empty list says so.
    m_context->removePerson(adams);
    m_context->processPendingChanges();
    QCOMPARE(table->emptyListInformativeString(), QStringLiteral("No persons"));
}

void TestSectionedListView::entityWithoutCellsHasNoList()
{
    // create() returns null for an entity it has no cells for, so a caller has to check the result
    // before using it.
    QVERIFY(!SectionedListView::create({}, QStringLiteral("Label"), m_context, m_window));
    QVERIFY(SectionedListView::create({}, QStringLiteral("MediaContainer"), m_context, m_window));
}

void TestSectionedListView::bulkChangesReloadAndScopesAreOffered()
{
    QList<Person *> persons;
    // The change below has to exceed the limit, so the number of persons is derived from the
    // constant and follows it if it changes. All names begin with Z and share one section.
    for (int i = 0; i < SectionedListController::incrementalChangeLimit + 20; ++i)
        persons.append(addPerson(m_context, QStringLiteral("P"), QStringLiteral("Z%1").arg(i)));
    m_context->processPendingChanges();
    SectionedListView *list = makeList();
    ModelSpy spy(list->tableView()->model());
    for (Person *p : std::as_const(persons))
        p->setLastName(QStringLiteral("A") + p->lastName());
    m_context->processPendingChanges();
    // Too many at once: one reload instead of hundreds of moves.
    QCOMPARE(spy.reset.count(), 1);
    QCOMPARE(spy.moved.count(), 0);
    // The new names all begin with A, so there is again a single header: one row more than there
    // are persons.
    QCOMPARE(list->tableViewConnector()->rowCount(), persons.size() + 1);

    Scope *scope = m_context->insertNew<Scope>();
    scope->setScopeEntity(QStringLiteral("Person"));
    scope->setScopeName(QStringLiteral("Living"));
    // A scope for another entity, which must not turn up among the scopes of a person list.
    m_context->insertNew<Scope>()->setScopeEntity(QStringLiteral("Place"));
    m_context->processPendingChanges();
    SectionedListController *controller = list->sectionedListController();
    QCOMPARE(controller->availableScopes(), QList<Scope *>({scope}));
    QCOMPARE(controller->scopeForUniqueID(scope->uniqueID()), scope);
    // An unknown identifier gives null, which is how a stored scope that no longer exists can be
    // told apart.
    QVERIFY(!controller->scopeForUniqueID(QStringLiteral("none")));
    QSignalSpy scopeSpy(controller, &SectionedListController::scopeChanged);
    controller->setScope(scope);
    controller->setScope(scope);
    // Setting the same scope again is reported again, so whoever listens to scopeChanged must cope
    // with a signal that brings no new scope.
    QCOMPARE(scopeSpy.count(), 2);
    // A second spy, so that the count below covers the deletion alone.
    QSignalSpy cleared(controller, &SectionedListController::scopeChanged);
    m_context->deleteObject(scope);
    m_context->processPendingChanges();
    QVERIFY(!controller->scope());
    // Deleting the active scope sets the controller's scope to null and reports it once, without
    // any call to setScope() from outside.
    QCOMPARE(cleared.count(), 1);
}

KW_TEST_MAIN(TestSectionedListView)
#include "tst_sectionedlistview.moc"
