/*
 * Drives the selection tables and outlines with synthetic clicks, keys and context menu events and
 * compares their state, their delegates' records or grabbed pixels with what is expected. The
 * views built here are children of a window that init creates and cleanup deletes, so a view
 * outlives the slot that made it. The delegates are recorders on the stack of a slot: they log
 * what a view asks and answer as their fields tell them. A slot therefore takes its delegate off
 * the view before it returns. Some slots need no view and check the drawing helpers' geometry and
 * fonts directly.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Controls/ControlsTestFixtures.h"

#include "app/Controls/AquaSelectionContextualMenuDelegate.h"
#include "app/Controls/AquaSelectionContextualOutlineView.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/AquaSelectionDrawing.h"
#include "app/Controls/AquaSelectionKeyboardDelegate.h"
#include "app/Controls/AquaSelectionTopicTableView.h"
#include "app/Controls/AquaSelectionTopicTableViewDelegate.h"
#include "app/Controls/AquaSelectionTopicTableViewRows.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>

namespace {

// Answers as its public fields say and records each request, so a test can switch one answer and
// see where the key goes next. By default it accepts deletions and consumes no other key.
class KeyboardDelegate : public AquaSelectionKeyboardDelegate
{
public:
    bool respondsToPerformDeleteAction() const override { return deletes; }
    bool aquaSelectionContextualTableViewPerformDeleteAction() override
    {
        // Counted before the answer is given, so a refused deletion raises the count too.
        ++deleteRequests;
        return handlesDelete;
    }
    bool keyPressed(const QString &characters) override
    {
        // Logged whether or not the key is consumed; the tests tell the two cases apart by what
        // the view does afterwards.
        keys.append(characters);
        return consumesKeys;
    }
    bool deletes = true;
    bool handlesDelete = true;
    bool consumesKeys = false;
    int deleteRequests = 0;
    QStringList keys;
};

// Plays both steps of the menu: first it names the selected objects, then it hands out the menu
// for them. A view that stops after the first step leaves asked empty, which is how the tests see
// that no menu was requested.
class MenuDelegate : public AquaSelectionContextualMenuDelegate
{
public:
    QMenu *menuForSelectedObjects(const QVariantList &objects) override
    {
        asked.append(objects);
        return &menu;
    }
    std::optional<QVariantList> selectedObjectsForContextualMenu() override
    {
        // No table set means no answer at all, which differs from an empty list. The table view
        // then shows no menu, while the outline test leaves this null and still gets a menu for
        // the objects held in its model.
        if (!table)
            return std::nullopt;
        QVariantList rows;
        // Row numbers serve as the objects, so a test can compare the list directly with the rows
        // it expects to be selected.
        for (const QModelIndex &index : table->selectionModel()->selectedRows())
            rows.append(index.row());
        return rows;
    }
    QTableView *table = nullptr;
    // One entry for each menu request, holding the objects passed with it; last() is the latest
    // request.
    QList<QVariantList> asked;
    // Owned by the delegate. Tests compare its address with what menuForEvent returns, so a null
    // result and this menu cannot be confused.
    QMenu menu;
};

class TopicDelegate : public AquaSelectionTopicTableViewDelegate
{
public:
    bool shouldSelectRow(AquaSelectionTopicTableView_BaseRow *row) override
    {
        // Lets person rows through and refuses topic headings. The cast gives null for a null row
        // as well, so that is refused too.
        return dynamic_cast<AquaSelectionTopicTableView_PersonRow *>(row) != nullptr;
    }
    // Null is recorded as well: the view reports it when new items leave no row selected.
    void selectedRow(AquaSelectionTopicTableView_BaseRow *row) override { selected.append(row); }
    QList<AquaSelectionTopicTableView_BaseRow *> selected;
};

// Rows made up on request, counting what the view reads.
class CountingModel : public QAbstractTableModel
{
public:
    // The model keeps just the number of rows and makes the texts when asked, so 100000 rows cost
    // no memory for cells.
    explicit CountingModel(int rows)
        : m_rows(rows)
    {
    }
    // A valid parent has no children, as a flat table model must answer; otherwise the cells would
    // seem to hold tables of their own.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Counts calls, not cells: one drawn cell is asked for several roles and adds one for
        // each, even where the answer is an empty QVariant.
        ++reads;
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Person %1").arg(index.row())) : QVariant();
    }
    // Mutable because data() is const. The test sets it back to 0 before each scroll.
    mutable qint64 reads = 0;

private:
    int m_rows;
};

// Builds a two-column model owned by parent. With rows 0 it still has its columns but no row,
// which is what the empty list tests need.
QStandardItemModel *namesModel(QObject *parent, int rows)
{
    auto *model = new QStandardItemModel(0, 2, parent);
    for (int i = 0; i < rows; ++i) {
        auto *name = new QStandardItem(QStringLiteral("Person %1").arg(i));
        // Just the first column carries the object; the outline's menu test expects to get "object
        // 2" back for row 2.
        name->setData(QStringLiteral("object %1").arg(i), AquaSelectionOutlineView::ObjectRole);
        // Gives year-like texts: row 0 holds "1810" and row 2 holds "1812". The model takes
        // ownership of both items.
        model->appendRow({name, new QStandardItem(QStringLiteral("18%1").arg(10 + i))});
    }
    return model;
}

// Takes a position in viewport coordinates and adds the matching screen position, as a real event
// carries both. sendEvent returns after the event is handled, so callers can check the result at
// once.
void rightClick(QAbstractItemView *view, const QPoint &pos)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(view->viewport(), &event);
}

// Whether a picture shows dark text pixels in the middle third.
bool showsTextInTheMiddle(const QImage &picture)
{
    // Looks at the middle third of the height and the middle half of the width, and stops at the
    // first dark pixel. In a 400 by 300 picture that is x 100 to 299 and y 100 to 199. White and
    // pale stripes stay above the grey limit and do not count as text.
    for (int y = picture.height() / 3; y < picture.height() * 2 / 3; ++y) {
        for (int x = picture.width() / 4; x < picture.width() * 3 / 4; ++x) {
            if (qGray(picture.pixel(x, y)) < 100)
                return true;
        }
    }
    return false;
}

} // namespace

// init and cleanup run around each slot and also around each row of a data-driven slot, so no view
// or window is carried from one case to the next.
class TestSelectionTables : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void emptyListTextWaitsForTheCheck();
    void emptyListTextStaysHidden_data();
    void emptyListTextStaysHidden();
    void emptyListTextNeedsRoomAndPicksItsFont();
    void returnRunsTheDoubleAction();
    void deleteAndKeysGoToTheKeyboardDelegate();
    void outlineDeletesOnlyWithBackspace();
    void rightClickSelectsTheRowForTheMenu();
    void outlineRefusedItemGivesNoMenu();
    void stripesGoOnPastTheRows_data();
    void stripesGoOnPastTheRows();
    void selectionAndStripesAreTinted();
    void topicTableSelectsWhatTheDelegateAllows();
    void largeTableReadsOnlyTheRowsItShows();

private:
    // Parent of the views under test; it also supplies the tint they draw with.
    TintedPaneWindow *m_window = nullptr;
};

void TestSelectionTables::init()
{
    // Written anew each time because emptyListTextStaysHidden stores other values under the same
    // key.
    UserDefaults::standardUserDefaults()->setBoolForKey(
        true, QString::fromUtf8(ApplicationKeys::ShowHelpTextInEmptyListKey));
    m_window = new TintedPaneWindow();
    m_window->resize(400, 300);
}

void TestSelectionTables::cleanup()
{
    // Takes the child views along, and with them the models that were parented to a view.
    delete m_window;
    m_window = nullptr;
}

// The view does not claim to be empty at once: a check runs first, and the text appears when it
// ends. Both the flag and the drawn pixels are compared, before and after the check.
void TestSelectionTables::emptyListTextWaitsForTheCheck()
{
    auto *table = new AquaSelectionContextualTableView(m_window);
    table->setGeometry(0, 0, 400, 300);
    auto *model = namesModel(table, 0);
    table->setModel(model);
    table->setEmptyListInformativeString(QStringLiteral("No persons match the filter."));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // This and the two checks after it hold just while the first check is running, so nothing that
    // waits may be put between the exposure and here.
    QVERIFY(table->isCheckPending());
    QVERIFY(!table->shouldDrawEmptyInformationString());
    QVERIFY(!showsTextInTheMiddle(table->viewport()->grab().toImage()));
    // Runs the event loop so that the check can end, and goes on as soon as the flag turns true;
    // 2000 ms is the limit, not a fixed delay.
    QTRY_VERIFY_WITH_TIMEOUT(table->shouldDrawEmptyInformationString(), 2000);
    QVERIFY(showsTextInTheMiddle(table->viewport()->grab().toImage()));

    // A reload that fills the list before the check ends never shows the text.
    table->reloadData();
    // The text was showing a moment ago, so this proves that a reload takes it away at once rather
    // than when the next check ends.
    QVERIFY(!table->shouldDrawEmptyInformationString());
    model->appendRow(new QStandardItem(QStringLiteral("Anna")));
    // Waits for the end of the check before looking again. While it is pending the text is hidden
    // anyway, and the next line would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!table->isCheckPending(), 2000);
    QVERIFY(!table->shouldDrawEmptyInformationString());
    QVERIFY(!showsTextInTheMiddle(table->viewport()->grab().toImage()));
}

// Each row breaks one of three conditions and keeps the other two: the user setting, a text that
// is not empty, and the view's own switch. A failure thus names the condition that was ignored.
void TestSelectionTables::emptyListTextStaysHidden_data()
{
    QTest::addColumn<bool>("setting");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("show");
    QTest::newRow("setting off") << false << "No places yet." << true;
    QTest::newRow("empty text") << true << "" << true;
    QTest::newRow("not to be shown") << true << "No places yet." << false;
}

void TestSelectionTables::emptyListTextStaysHidden()
{
    QFETCH(bool, setting);
    QFETCH(QString, text);
    QFETCH(bool, show);
    // Replaces the value that init stored, before the view exists; the next init puts it back to
    // true.
    UserDefaults::standardUserDefaults()->setBoolForKey(
        setting, QString::fromUtf8(ApplicationKeys::ShowHelpTextInEmptyListKey));
    auto *outline = new AquaSelectionContextualOutlineView(m_window);
    outline->setGeometry(0, 0, 400, 300);
    outline->setModel(namesModel(outline, 0));
    outline->setEmptyListInformativeString(text);
    outline->setShowEmptyListInformativeString(show);
    m_window->show();
    // A pending check hides the text as well, so the flag is read after the check has ended;
    // otherwise the slot would pass for the wrong reason.
    QTRY_VERIFY_WITH_TIMEOUT(!outline->isCheckPending(), 2000);
    QVERIFY(!outline->shouldDrawEmptyInformationString());
    QVERIFY(!showsTextInTheMiddle(outline->viewport()->grab().toImage()));
}

// Calls the drawing helpers without a view. The returned rectangle tells whether the text was
// drawn: empty means that the room was too small.
void TestSelectionTables::emptyListTextNeedsRoomAndPicksItsFont()
{
    QImage canvas(600, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    const QString threeLines =
        QStringLiteral("There are no sources.\nAdd one with the plus button.\nOr import a file.");
    // Three lines do not fit into a height of 60, so nothing is drawn; the same text at the same
    // width fits into 300.
    QVERIFY(AquaSelectionDrawing::drawEmptyListInformationString(
        &painter, threeLines, QRect(0, 0, 400, 60), -1, Qt::blue, true)
                .isEmpty());
    QVERIFY(!AquaSelectionDrawing::drawEmptyListInformationString(
        &painter, threeLines, QRect(0, 0, 400, 300), -1, Qt::blue, true)
                 .isEmpty());

    // The size -1 leaves the choice to the helper. An area of 501 by 501 gets the large light
    // font, while a width of 500 gets the standard one even at a height of 800, so the limit must
    // be passed, not just reached.
    const QFont large = AquaSelectionDrawing::emptyListFont(QRect(0, 0, 501, 501), -1);
    QCOMPARE(BRDrawing_FontsHelper::sizeOfPlattformFont(large), 22.0);
    QVERIFY(large.weight() < QFont::Normal);
    const QFont standard = AquaSelectionDrawing::emptyListFont(QRect(0, 0, 500, 800), -1);
    QVERIFY(BRDrawing_FontsHelper::sizeOfPlattformFont(standard) < 22);
    QCOMPARE(standard.weight(), QFont::Normal);
    // A size that is given wins over the area: 800 by 800 would be enough for 22, yet 15 is used.
    QCOMPARE(BRDrawing_FontsHelper::sizeOfPlattformFont(
                 AquaSelectionDrawing::emptyListFont(QRect(0, 0, 800, 800), 15)),
        15.0);
}

// Return and a double click share one action. The first Return is sent before an action is set,
// and the later count of 1 shows that it was not kept and run afterwards.
void TestSelectionTables::returnRunsTheDoubleAction()
{
    auto *table = new AquaSelectionContextualTableView(m_window);
    table->setGeometry(0, 0, 400, 300);
    table->setModel(namesModel(table, 3));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    table->setFocus();
    table->selectRow(1);
    // Without a double action Return is the table's own key.
    QTest::keyClick(table, Qt::Key_Return);

    int runs = 0;
    QObject target;
    // The action captures runs by reference, so runs and target must stay alive while keys and
    // clicks are sent.
    table->setDoubleAction(&target, [&runs] { ++runs; });
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(runs, 1);
    const QRect row = table->visualRect(table->model()->index(2, 0));
    // An item view accepts a double click on a row that was pressed before, so a single click goes
    // first. The count rises from 1 to 2, not to 3, so the single click does not run the action.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QCOMPARE(runs, 2);
}

// Follows a key through its stations: the deletion request first, then keyPressed, then the
// table's own handling. Each station is reached when the one before it declines.
void TestSelectionTables::deleteAndKeysGoToTheKeyboardDelegate()
{
    auto *table = new AquaSelectionContextualTableView(m_window);
    table->setModel(namesModel(table, 3));
    m_window->show();
    table->setFocus();
    // With no keyboard delegate there is nobody to delete, so the command is disabled.
    QVERIFY(!table->validateMenuItem(QStringLiteral("delete:")));

    KeyboardDelegate delegate;
    table->setKeyboardDelegate(&delegate);
    QTest::keyClick(table, Qt::Key_Backspace);
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(delegate.deleteRequests, 2);
    // A deletion that was handled ends there; the two keys are not offered a second time through
    // keyPressed.
    QVERIFY(delegate.keys.isEmpty());
    QVERIFY(table->validateMenuItem(QStringLiteral("delete:")));
    QVERIFY(table->validateMenuItem(QStringLiteral("copy:")));
    // The menu command takes the same way to the delegate as the keys and raises the count from 2
    // to 3.
    table->performDeleteCommand();
    QCOMPARE(delegate.deleteRequests, 3);

    // A refused deletion is offered as a key; a key nobody consumes moves the selection as usual.
    delegate.handlesDelete = false;
    QTest::keyClick(table, Qt::Key_Backspace);
    // Backspace arrives as the character 0x7f, and further down the Delete key arrives as 0xf728,
    // so a delegate can tell the two apart.
    QCOMPARE(delegate.keys, QStringList({QString(QChar(0x7f))}));
    table->selectRow(0);
    // The delegate sees the key but does not consume it, so the table moves from row 0 to row 1.
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(delegate.keys.last(), QString());
    QCOMPARE(table->currentIndex().row(), 1);
    delegate.consumesKeys = true;
    QTest::keyClick(table, Qt::Key_Down);
    // Now the key is consumed: the row stays 1 instead of becoming 2.
    QCOMPARE(table->currentIndex().row(), 1);

    // A delegate that does not delete disables the command and gets Delete as a key.
    delegate.deletes = false;
    QVERIFY(!table->validateMenuItem(QStringLiteral("delete:")));
    // The refused Backspace above has also been counted, so the comparison uses the current number
    // rather than a fixed one.
    const int before = delegate.deleteRequests;
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(delegate.deleteRequests, before);
    QCOMPARE(delegate.keys.last(), QString(QChar(0xf728)));
    // The delegate is destroyed at the end of this slot while the table lives until cleanup, so
    // the pointer must not stay behind.
    table->setKeyboardDelegate(nullptr);
}

// Unlike the table, where both keys delete, the outline passes Delete on as an ordinary key and
// asks for a deletion on Backspace alone.
void TestSelectionTables::outlineDeletesOnlyWithBackspace()
{
    auto *outline = new AquaSelectionContextualOutlineView(m_window);
    outline->setModel(namesModel(outline, 3));
    m_window->show();
    outline->setFocus();
    KeyboardDelegate delegate;
    outline->setKeyboardDelegate(&delegate);
    QTest::keyClick(outline, Qt::Key_Delete);
    QCOMPARE(delegate.deleteRequests, 0);
    QCOMPARE(delegate.keys, QStringList({QString(QChar(0xf728))}));
    QTest::keyClick(outline, Qt::Key_Backspace);
    QCOMPARE(delegate.deleteRequests, 1);
    outline->setKeyboardDelegate(nullptr);
}

// The order matters here: the right click first settles the selection, then the delegate is asked
// for the objects, then for the menu. The objects passed on must be those selected after the
// click.
void TestSelectionTables::rightClickSelectsTheRowForTheMenu()
{
    auto *table = new AquaSelectionContextualTableView(m_window);
    table->setGeometry(0, 0, 400, 300);
    table->setModel(namesModel(table, 5));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Works out the position at each call, in viewport coordinates, after the window has been laid
    // out.
    const auto rowCentre = [table](int row) {
        return table->visualRect(table->model()->index(row, 0)).center();
    };

    // No delegate, no menu; the selection still follows the click.
    table->selectRow(1);
    QVERIFY(!table->menuForEvent(rowCentre(3)));
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), 3);

    MenuDelegate menus;
    table->setContextualMenuDelegate(&menus);
    // The delegate names no objects: no menu.
    QVERIFY(!table->menuForEvent(rowCentre(2)));
    // The view stopped after the first question; menuForSelectedObjects was not called with an
    // empty list.
    QVERIFY(menus.asked.isEmpty());

    menus.table = table;
    table->selectRow(1);
    // Sends a real event instead of calling menuForEvent, so that opening the menu is covered too.
    // Row 1 was selected before, and the delegate gets {4}.
    rightClick(table, rowCentre(4));
    QCOMPARE(menus.asked.last(), QVariantList({4}));
    QVERIFY(menus.menu.isVisible());
    // Closes the popup before the next steps, which call menuForEvent directly.
    menus.menu.hide();

    // Two selected rows stay selected; below the last row the selection stays too.
    table->selectionModel()->select(
        table->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->selectionModel()->select(
        table->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Row 4 is not part of the selection {0, 2}, yet the click does not replace it: a selection of
    // several rows is kept for the menu.
    QCOMPARE(table->menuForEvent(rowCentre(4)), &menus.menu);
    QCOMPARE(menus.asked.last(), QVariantList({0, 2}));
    table->selectRow(1);
    // This point hits no row, so row 1 stays selected and is what the menu is asked for.
    table->menuForEvent(QPoint(10, 290));
    QCOMPARE(menus.asked.last(), QVariantList({1}));
    table->setContextualMenuDelegate(nullptr);
}

// A click on an item that cannot be selected must not bring up a menu for the row selected
// earlier, because the user would then act on a row that was not clicked.
void TestSelectionTables::outlineRefusedItemGivesNoMenu()
{
    auto *outline = new AquaSelectionContextualOutlineView(m_window);
    outline->setGeometry(0, 0, 400, 300);
    auto *model = namesModel(outline, 3);
    // Enabled alone leaves out the selectable flag, so the outline cannot move its selection to
    // row 1.
    model->item(1)->setFlags(Qt::ItemIsEnabled);
    outline->setModel(model);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    MenuDelegate menus;
    outline->setContextualMenuDelegate(&menus);
    outline->setCurrentIndex(model->index(0, 0));
    QVERIFY(!outline->menuForEvent(outline->visualRect(model->index(1, 0)).center()));
    QVERIFY(menus.asked.isEmpty());
    QCOMPARE(outline->selectionModel()->selectedRows().first().row(), 0);

    // The delegate has no table set and names no objects, so the outline takes them from
    // ObjectRole in its model: "object 2" for row 2.
    QCOMPARE(outline->menuForEvent(outline->visualRect(model->index(2, 0)).center()), &menus.menu);
    QCOMPARE(menus.asked.last(), QVariantList({QStringLiteral("object 2")}));
    outline->setContextualMenuDelegate(nullptr);
}

// Rows are 19 high and the odd ones are striped, counted on from the real rows. The expected tops
// are those of the striped rows that touch the clip.
void TestSelectionTables::stripesGoOnPastTheRows_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("edge");
    QTest::addColumn<QRect>("clip");
    QTest::addColumn<bool>("below");
    QTest::addColumn<QList<int>>("tops");
    // Three rows end at 3 * 19 = 57. Row 3 is odd, so a stripe starts right there and then at each
    // second row, 38 further down; the next one at 209 lies outside the clip.
    QTest::newRow("odd count below") << 3 << 57 << QRect(0, 0, 100, 200) << true
                                     << QList<int>({57, 95, 133, 171});
    // Two rows end at 38. Row 2 is even and stays plain, so the first stripe is row 3 at 57.
    QTest::newRow("even count below") << 2 << 38 << QRect(0, 0, 100, 100) << true << QList<int>({57, 95});
    QTest::newRow("empty list") << 0 << 0 << QRect(0, 0, 100, 60) << true << QList<int>({19, 57});
    // Row 53 starts at 53 * 19 = 1007. Row 51 ends at 988, before the clip, and row 55 starts at
    // 1045, after it.
    QTest::newRow("far below") << 1 << 19 << QRect(0, 1000, 100, 40) << true << QList<int>({1007});
    // Counting goes on upwards: row -1 starts at -19 and row -3 at -57. The latter is partly above
    // the clip at -50 but keeps its full height.
    QTest::newRow("above row 0") << 4 << 0 << QRect(0, -50, 100, 250) << false << QList<int>({-19, -57});
    // The clip starts at the edge itself, so there is no room above row 0 and the list stays
    // empty.
    QTest::newRow("nothing above") << 4 << 0 << QRect(0, 0, 100, 250) << false << QList<int>();
}

void TestSelectionTables::stripesGoOnPastTheRows()
{
    QFETCH(int, rowCount);
    QFETCH(int, edge);
    QFETCH(QRect, clip);
    QFETCH(bool, below);
    QFETCH(QList<int>, tops);
    // Stripes above need no row count, since they are counted from row 0, which is plain.
    const QList<QRect> stripes = below ? AquaSelectionDrawing::stripesBelowLastRow(rowCount, edge, clip, 19)
                                       : AquaSelectionDrawing::stripesAboveFirstRow(edge, clip, 19);
    QList<int> actual;
    for (const QRect &stripe : stripes) {
        QCOMPARE(stripe.height(), 19);
        QCOMPARE(stripe.x(), clip.x());
        QCOMPARE(stripe.width(), clip.width());
        actual.append(stripe.y());
    }
    // Compares the order as well: downwards below the rows, upwards above them.
    QCOMPARE(actual, tops);
}

// Reads single pixels in the middle of rows near the right end, where no text disturbs the colour.
// Row 0 is selected, row 1 striped and row 2 plain; rows 3 and 4 do not exist but go on with the
// pattern.
void TestSelectionTables::selectionAndStripesAreTinted()
{
    auto *table = new AquaSelectionContextualTableView(m_window);
    table->setGeometry(0, 0, 400, 300);
    table->setModel(namesModel(table, 3));
    // Exists to take the focus away from the table later in the slot.
    auto *other = new QWidget(m_window);
    other->setFocusPolicy(Qt::StrongFocus);
    m_window->show();
    // Waits for an active window, not just an exposed one, because keyboard focus depends on it
    // and the selection colour depends on the focus.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    table->setFocus();
    table->selectRow(0);
    const int h = table->rowHeight(0);
    const QColor tint = m_window->tintColor();
    const QColor stripe = table->alternateBackgroundColor();
    QCOMPARE(stripe, AquaSelectionDrawing::alternateBackgroundColor(m_window));
    // If the stripe were white, the comparisons of striped and plain rows below could not tell
    // them apart.
    QVERIFY(stripe != QColor(Qt::white));
    // The cell text does not reach the right end of the rows.
    const int x = table->viewport()->width() - 3;
    QImage picture = table->viewport()->grab().toImage();
    // The sample points are h / 2 plus a multiple of h. A row height of 19 would give y 9, 28, 47,
    // 66 and 85 for rows 0 to 4.
    QCOMPARE(picture.pixelColor(x, h / 2).rgb(), AquaSelectionDrawing::selectionColor(tint, true).rgb());
    QCOMPARE(picture.pixelColor(x, h + h / 2).rgb(), stripe.rgb());
    QCOMPARE(picture.pixelColor(x, 2 * h + h / 2).rgb(), QColor(Qt::white).rgb());
    // Past the last row the stripes go on: row 3 is striped, row 4 is not.
    QCOMPARE(picture.pixelColor(x, 3 * h + h / 2).rgb(), stripe.rgb());
    QCOMPARE(picture.pixelColor(x, 4 * h + h / 2).rgb(), QColor(Qt::white).rgb());

    other->setFocus();
    picture = table->viewport()->grab().toImage();
    QCOMPARE(picture.pixelColor(x, h / 2).rgb(), AquaSelectionDrawing::selectionColor(tint, false).rgb());
    // With the switch off the selection keeps its focused colour, although the other widget still
    // has the focus.
    table->setUseAlternateColorIfNotFirstResponder(false);
    picture = table->viewport()->grab().toImage();
    QCOMPARE(picture.pixelColor(x, h / 2).rgb(), AquaSelectionDrawing::selectionColor(tint, true).rgb());
}

// Whether a row can be selected is decided by the delegate, and the delegate is told about the
// result, including the moment when the selection goes away.
void TestSelectionTables::topicTableSelectsWhatTheDelegateAllows()
{
    ManagedObjectContext context;
    Person *anna = context.createNewPerson();
    anna->setFirstName(QStringLiteral("Anna"));
    anna->setLastName(QStringLiteral("Berg"));
    anna->setBirthDate(QStringLiteral("12 MAR 1850"));
    auto *table = new AquaSelectionTopicTableView(m_window);
    table->setGeometry(0, 0, 400, 300);
    // The table shares ownership of the rows, and each row is given the table it belongs to. A
    // heading is 14 high and a person row 19.
    table->setItems({std::make_shared<AquaSelectionTopicTableView_TopicRow>(table, QStringLiteral("Parents")),
        std::make_shared<AquaSelectionTopicTableView_PersonRow>(table, anna)});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(table->rowHeight(0), 14);
    QCOMPARE(table->rowHeight(1), 19);
    const auto clickRow = [table](int row) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
            table->visualRect(table->model()->index(row, 0)).center());
    };
    // Without a delegate nothing can be selected.
    clickRow(1);
    QVERIFY(table->selectionModel()->selectedRows().isEmpty());

    TopicDelegate delegate;
    table->setTopicTableViewDelegate(&delegate);
    // The delegate refuses headings, so this click selects nothing, although a delegate is now
    // set.
    clickRow(0);
    QVERIFY(table->selectionModel()->selectedRows().isEmpty());
    clickRow(1);
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(delegate.selected.last(), table->itemAtRow(1));
    // The static cast is sound because shouldSelectRow lets nothing but person rows through.
    QCOMPARE(static_cast<AquaSelectionTopicTableView_PersonRow *>(delegate.selected.last())->person(), anna);

    // New items leave no row selected.
    table->setItems({std::make_shared<AquaSelectionTopicTableView_PersonRow>(table, anna)});
    QVERIFY(table->selectionModel()->selectedRows().isEmpty());
    // The delegate hears of the lost selection as a null row, so it need not hold on to a row of
    // the old items.
    QCOMPARE(delegate.selected.last(), nullptr);

    // The row's text: gender icon, name, then the birth date part.
    const AttributedDisplayString name = AquaSelectionTopicTableView_PersonRow::nameStringForPerson(anna);
    QVERIFY(name.parts().first().isImage());
    // The icon is a part of its own, so the plain string starts with the space that separates it
    // from the name.
    QCOMPARE(name.string(), QStringLiteral(" Anna Berg"));
    QVERIFY(AquaSelectionTopicTableView_PersonRow::dateStringForPerson(anna).string().contains(
        QStringLiteral("1850")));
    Person *undated = context.createNewPerson();
    // No birth date gives an empty text rather than a placeholder.
    QVERIFY(AquaSelectionTopicTableView_PersonRow::dateStringForPerson(undated).isEmpty());
    // Delegate and persons are destroyed with this slot, before the table is.
    table->removeDelegateAndDataSource();
}

// Guards against anything that walks through the whole list while scrolling or drawing. The limit
// is loose on purpose, since it has to tell one screen from 100000 rows, not to fix an exact
// number of reads.
void TestSelectionTables::largeTableReadsOnlyTheRowsItShows()
{
    CountingModel model(100000);
    auto *table = new AquaSelectionContextualTableView(m_window);
    table->setGeometry(0, 0, 400, 300);
    table->setModel(&model);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Draws once beforehand so that reads made for the first picture do not fall into the counted
    // part.
    table->viewport()->grab();
    // Scrolling far and drawing again reads the cells of about one screen, not the whole list.
    const int visibleRows = table->viewport()->height() / table->rowHeight(0) + 2;
    for (int value : {table->verticalScrollBar()->maximum() / 2, table->verticalScrollBar()->maximum()}) {
        // Set back before the scroll bar moves, so reads caused by scrolling itself are counted
        // too.
        model.reads = 0;
        table->verticalScrollBar()->setValue(value);
        table->viewport()->grab();
        QVERIFY2(model.reads < qint64(visibleRows) * 2 * 12, qPrintable(QString::number(model.reads)));
        // Without this, a view that drew no cells would pass the upper limit.
        QVERIFY(model.reads > 0);
    }
    // The model is on the stack and goes away before the table does.
    table->setModel(nullptr);
}

KW_TEST_MAIN(TestSelectionTables)
#include "tst_selectiontables.moc"
