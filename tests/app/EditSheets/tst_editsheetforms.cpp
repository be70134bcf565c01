/*
 * Checks the building blocks of the edit sheets: the grid of form controls, the flow of views, the
 * placeholder shown instead of an editor, and the bars with their buttons. Small subclasses feed
 * chosen content into the base classes and count or record the calls they get back. Blocks and
 * bars that belong to a sheet are built by the sheet itself, so tests steer them through static
 * members and the pane, which must be set before the sheet opens or its bars are reset. Settings
 * and some of these statics outlive a test; init() puts back those that a test might not set for
 * itself. Menus and animations need a running event loop, so the tests either queue a closing step
 * before the click or wait until the sheet is at rest.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/EditSheets/EditSheetTestSheet.h"

#include "app/Controls/GUIAnimations.h"
#include "app/Controls/LightBorderedAutoCompletitionComboBox.h"
#include "app/Controls/LightBorderedDateCheckTextField.h"
#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/Controls/LightBorderedTextField.h"
#include "app/EditSheets/BaseEditSheetBorderBarView.h"
#include "app/EditSheets/BaseEditSheetControlFlowContentSubView.h"
#include "app/EditSheets/BaseEditSheetControlMatrixContentSubView.h"
#include "app/EditSheets/BaseEditSheetViewPlaceholderView.h"
#include "app/EditSheets/BorderBarViewButton.h"
#include "app/EditSheets/BorderBarViewConfigurationPopUpButton.h"
#include "app/EditSheets/BorderBarViewPopUpButton.h"
#include "app/EditSheets/EditSheetBorderBarViewBackgroundView.h"
#include "app/EditSheets/EditSheetUserDefaultsKeys.h"

#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "platform/SoftCheck.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

// A form as the editors build it: each cell names the control it holds.
class TestFormGrid : public BaseEditSheetControlMatrixContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetControlMatrixContentSubView::BaseEditSheetControlMatrixContentSubView;
    // What a cell holds. None yields a null control, which is how the tests make a hole in the
    // grid.
    enum Kind { None, Label, Text, Combo, Date, PopUp };

    // Rows of columns. Static because the sheet creates the block from its registered name, so a
    // test has no constructor call through which to pass the layout. The column count is taken
    // from the first row, and controlForRow() indexes every row up to it, so no row may be shorter
    // than the first.
    static inline QList<QList<Kind>> cells;
    // Empty: the label column takes its labels' width.
    static inline QList<float> shares;
    // Bounds last handed to each cell, keyed by row and column. A new layout overwrites the old
    // entry, so a test that resizes the grid must lay it out again before reading this.
    QHash<QPair<qint64, qint64>, QRectF> cellBounds;
    // Counts every bind call, including those for cells without a control; emptyBinds counts just
    // the latter. With 8 cells of which one is None, the two end at 8 and 1.
    int binds = 0;
    int emptyBinds = 0;
    int unbinds = 0;

    QString title() const override { return QStringLiteral("Details"); }
    qint64 numberOfControlColumns() override { return cells.isEmpty() ? 0 : cells.first().size(); }
    qint64 numberOfControlRows() override { return cells.size(); }
    // Makes a fresh control on each call, through the base class's standard factories, so the
    // tests see the same controls as a real form. The label's text carries the row number.
    QWidget *controlForRow(qint64 row, qint64 column) override
    {
        switch (cells.at(row).at(column)) {
        case Label:
            return standardLabelTextFieldWithLabel(QStringLiteral("Label %1").arg(row));
        case Text:
            return standardTextField();
        case Combo:
            return standardAutoCompletitionComboBox();
        case Date:
            return standardDateTextField();
        case PopUp: {
            // The two actions give the pop-up its items; popUpOffersTheMenusItems() relies on
            // their order, with Death at index 1.
            auto *menu = new QMenu;
            menu->addAction(QStringLiteral("Birth"));
            menu->addAction(QStringLiteral("Death"));
            return standardPopUpButtonWithMenu(menu);
        }
        case None:
            break;
        }
        return nullptr;
    }
    void bindControl(QWidget *control, qint64, qint64) override
    {
        ++binds;
        emptyBinds += control ? 0 : 1;
    }
    void unbindControl(QWidget *, qint64, qint64) override { ++unbinds; }
    // Uses the fixed shares if a test gave some, otherwise the base class's rule that sizes the
    // first column by its labels. A column past the end of the list gets 0, because QList::value()
    // returns a default instead of failing.
    float percentageWidthOfColumn(qint64 column, qint64 width) override
    {
        return shares.isEmpty() ? labelColumnPercentageWidthOfColumn(column, width) : shares.value(column);
    }
    // Notes the bounds before delegating, so tests can compare the exact fractional cell with the
    // whole-point frame the control ends up with.
    QRectF controlFrameOfControl(QWidget *control, const QRectF &bounds, qint64 row, qint64 column) override
    {
        cellBounds.insert({row, column}, bounds);
        return labelColumnControlFrame(control, bounds, column);
    }
    // Typed access to a cell's control. The result is null both for an empty cell and for a
    // control of another class, so asking for QWidget accepts whatever control is there.
    template<class T>
    T *at(qint64 row, qint64 column) const
    {
        return qobject_cast<T *>(getControlAtRow(row, column));
    }
};
// Makes the class available to the sheet by name; OpenGrid puts the same name in pane.blockNames,
// and the two must stay equal.
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(TestFormGrid)

// Plain views of given sizes, flowed.
class TestFlow : public BaseEditSheetControlFlowContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetControlFlowContentSubView::BaseEditSheetControlFlowContentSubView;
    // One plain view is made per entry, each 56 points high. The expected row positions in
    // flowPlacesViewsLikeWords_data() depend on that height.
    static inline QList<int> widths;
    static inline bool stretchLastInRow = false;
    QString title() const override { return QStringLiteral("Actions"); }
    QList<QWidget *> generateControlViews() override
    {
        QList<QWidget *> views;
        for (int width : std::as_const(widths)) {
            auto *view = new QWidget;
            view->resize(width, 56);
            views.append(view);
        }
        return views;
    }
    // With stretching on, the last view of a line takes the room left less 4 points: 84 left gives
    // a width of 80. The view's own height is kept, so the line does not grow.
    QSize sizeForControlViewThatIsLastInThisRow(QWidget *view, qint64 index, qint64 remaining) override
    {
        if (stretchLastInRow)
            return QSize(int(remaining - 4), view->height());
        return BaseEditSheetControlFlowContentSubView::sizeForControlViewThatIsLastInThisRow(
            view, index, remaining);
    }
};

// Bar that reports how the sheet treats it: how often its content was built, whether the sheet was
// already reachable then, and the width it was laid out for.
class TestToolbar : public BaseEditSheetBorderBarView
{
    Q_OBJECT
public:
    // Static so that a second build shows up even if the sheet made a new bar for it. The count
    // runs on across tests, so a test that reads it sets it to 0 first.
    static inline int built = 0;
    static inline bool sheetKnownWhileBuilding = false;
    static inline qint64 barHeight = 30;
    // Starts at -1, a width no layout would pass, so a bar that was never laid out cannot be
    // mistaken for one laid out at 0.
    qint64 laidOutForWidth = -1;
    using BaseEditSheetBorderBarView::BaseEditSheetBorderBarView;
    void buildContentViews() override
    {
        ++built;
        // Content views may want to ask the sheet for its person or settings, so the sheet must be
        // set before this call and not after it.
        sheetKnownWhileBuilding = editSheetView() != nullptr;
    }
    void layoutSubviewsForWidth(qint64 width) override { laidOutForWidth = width; }
    qint64 requiredHeightForWidth(qint64) override { return barHeight; }
};

class TestPlaceholder : public BaseEditSheetViewPlaceholderView
{
    Q_OBJECT
public:
    using BaseEditSheetViewPlaceholderView::BaseEditSheetViewPlaceholderView;
    // Read again at each call of placeholderText(), so a test can change the message of a
    // placeholder that already exists. It is separate from the text given to the constructor,
    // which decides about the button.
    QString text;
    QString placeholderText() const override { return text; }
};

namespace {

// Opens a sheet on personA whose only block is a TestFormGrid with the given cells.
struct OpenGrid : OpenSheet
{
    OpenGrid(const QList<QList<TestFormGrid::Kind>> &cells, bool readOnly = false)
    {
        // The cells and the pane must be in place before show(), which builds the grid from them.
        // Changing the cells later has no effect until rebuildControls() is called.
        TestFormGrid::cells = cells;
        pane.blockNames = {QStringLiteral("TestFormGrid")};
        pane.readOnly = readOnly;
        show(personA);
    }
    TestFormGrid *grid() const { return block<TestFormGrid>(); }
};

QWidget *focused()
{
    return QApplication::focusWidget();
}

// True if the focus is on the control or on something inside it. Compound controls such as the
// date field give the focus to an inner text field, so comparing with the control alone would
// fail. A null control or no focus at all counts as false.
bool hasFocusWithin(QWidget *control)
{
    QWidget *focus = focused();
    return focus && control && (focus == control || control->isAncestorOf(focus));
}

// What clickForMenu() saw while the menu was open. If no popup appeared, the fields keep these
// defaults and opened stays false.
struct MenuSeen
{
    bool opened = false;
    QPoint shownAt;
    bool pressedWhileOpen = false;
};

// Clicks the button and notes where its menu opened and whether the button looked pressed meanwhile.
template<class Button>
MenuSeen clickForMenu(Button *button, QMenu *menu, const QPoint &at)
{
    MenuSeen seen;
    // Queued before the click because an open menu runs its own event loop and mouseClick() does
    // not return until the menu is closed. The zero timer fires inside that loop, takes its notes
    // and closes the menu; queued after the click it would never get its turn.
    QTimer::singleShot(0, button, [&] {
        QWidget *popup = QApplication::activePopupWidget();
        // Compared with the expected menu, so a different popup leaves opened false but is still
        // closed below, and the click can return.
        seen.opened = popup == menu;
        if (!popup)
            return;
        seen.shownAt = popup->pos();
        seen.pressedWhileOpen = button->mouseIsDown();
        popup->close();
    });
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
    return seen;
}

// Writes the picture only if KW_SCREENSHOT_DIR is set, so ordinary runs leave no files behind. The
// name is joined to the folder with a slash and its suffix picks the image format.
void keepScreenshot(const QImage &picture, const QString &name)
{
    const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        picture.save(folder + QLatin1Char('/') + name);
}

// Counts pixels with a grey value below 200. White is 255 and does not count, nor do the palest
// edge pixels of smoothed text, so the number stands for visible ink and not for each touched
// pixel.
int darkPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
    return count;
}

} // namespace

class TestEditSheetForms : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. Without it,
    // shares or settings from one test would change the sizes the next one expects.
    void init()
    {
        resetSheetSettings();
        TestFormGrid::shares.clear();
        TestFlow::stretchLastInRow = false;
    }

    // ---- grid

    void gridMeasuresFollowTheBaseSize_data()
    {
        QTest::addColumn<double>("baseFontSize");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("twoRowsHeight");
        QTest::newRow("base 10") << 10.0 << 19 << 23 + 2 * 19 + 2 * 4;
        // The total is the title plus, for each row, its height and a gap of 4, with a gap below
        // the last row too. Here that is 28 + 2 * 22 + 2 * 4 = 80; the other rows spell out the
        // same sum with titles of 23 and 37.
        QTest::newRow("base 12") << 12.0 << 22 << 80;
        QTest::newRow("base 16") << 16.0 << 26 << 37 + 2 * 26 + 2 * 4;
    }

    void gridMeasuresFollowTheBaseSize()
    {
        QFETCH(double, baseFontSize);
        QFETCH(int, rowHeight);
        QFETCH(int, twoRowsHeight);
        // Set before the sheet opens, so the grid takes its first measures from this size.
        setDefault(ApplicationKeys::EditSheetBaseFontSizeKey, baseFontSize);
        TestFormGrid::shares = {0.3f, 0.7f};
        OpenGrid open({{TestFormGrid::Label, TestFormGrid::Text}, {TestFormGrid::Label, TestFormGrid::Date}});
        TestFormGrid *grid = open.grid();
        QVERIFY(grid);
        QCOMPARE(grid->heightOfRow(0), rowHeight);
        QCOMPARE(grid->requiredHeightForWidth(600), twoRowsHeight);
        QCOMPARE(grid->height(), twoRowsHeight);

        // Columns share 600 points less one gap; the second starts a gap after the first.
        grid->resize(600, grid->height());
        // Laid out by hand so that cellBounds holds the cells for a width of 600, not those of the
        // width the sheet gave the grid.
        grid->layoutContentViews();
        const QRectF first = grid->cellBounds.value({0, 0});
        const QRectF second = grid->cellBounds.value({0, 1});
        // 600 less the gap of 12 leaves 588 to share: 0.3 of it is 176.4, the second column starts
        // at 176.4 + 12 = 188.4 and takes 0.7, which is 411.6. Shares are floats, hence the
        // tolerance.
        QVERIFY(qAbs(first.width() - 176.4) < 1e-3);
        QVERIFY(qAbs(second.x() - 188.4) < 1e-3);
        QVERIFY(qAbs(second.width() - 411.6) < 1e-3);
        QCOMPARE(first.height(), qreal(rowHeight));
        // Rows follow each other with 4 points between them, under the title.
        QCOMPARE(grid->cellBounds.value({1, 1}).y(), second.y() + rowHeight + 4);
        QCOMPARE(second.y(), qreal(grid->titleHeight()));
        // Frames are whole points covering the cell.
        QCOMPARE(
            grid->at<LightBorderedTextField>(0, 1)->geometry(), QRect(188, int(second.y()), 412, rowHeight));
        // The label keeps its own size, at the left of its cell and centred in its height.
        QLabel *label = grid->at<QLabel>(0, 0);
        // One point of slack in the check below, since centring a label in a cell may land on half
        // a point.
        QCOMPARE(label->x(), 0);
        QVERIFY(qAbs(label->geometry().center().y() - first.center().y()) <= 1);
    }

    void columnSharesBeyondTheWholeAreCutAtTheEdge()
    {
        // The first column gets 0.5 * 588 = 294, so the second starts at 294 + 12 = 306. Its share
        // of 0.8 would be 470.4 points and end past 776, but it must stop at the grid's edge at
        // 600.
        TestFormGrid::shares = {0.5f, 0.8f};
        OpenGrid open({{TestFormGrid::Text, TestFormGrid::Text}});
        TestFormGrid *grid = open.grid();
        grid->resize(600, grid->height());
        grid->layoutContentViews();
        const QWidget *second = grid->getControlAtRow(0, 1);
        QCOMPARE(second->x() + second->width(), 600);
        QCOMPARE(second->x(), 306);
    }

    void labelColumnTakesItsLabelsWidth()
    {
        // No shares are set, so the widths come from the label column rule. The third column is
        // empty in both rows, which makes it a column with nothing to measure.
        OpenGrid open({{TestFormGrid::Label, TestFormGrid::Text, TestFormGrid::None},
            {TestFormGrid::Label, TestFormGrid::Text, TestFormGrid::None}});
        TestFormGrid *grid = open.grid();
        const qint64 labels = grid->optimalWidthOfColumn(0);
        QCOMPARE(labels, qint64(grid->at<QLabel>(0, 0)->sizeHint().width()));
        // A column without controls has no width to offer.
        QCOMPARE(grid->optimalWidthOfColumn(2), -1);
        // The fields begin one gap of 12 after the widest label's column.
        QCOMPARE(grid->at<QWidget>(1, 1)->x(), int(labels) + 12);
        // The fields take the rest, short of the gap before the empty last column.
        QCOMPARE(grid->at<QWidget>(1, 1)->x() + grid->at<QWidget>(1, 1)->width(), grid->width() - 12);
    }

    void tabWalksTheFieldsInReadingOrder()
    {
        // Mixes every kind of control with one hole in the label column, so the walk has to pass
        // labels and an empty cell on its way down.
        OpenGrid open({{TestFormGrid::Label, TestFormGrid::Text}, {TestFormGrid::Label, TestFormGrid::Date},
            {TestFormGrid::None, TestFormGrid::Combo}, {TestFormGrid::Label, TestFormGrid::PopUp}});
        TestFormGrid *grid = open.grid();
        // The empty cell still had its binding call.
        QCOMPARE(grid->binds, 8);
        QCOMPARE(grid->emptyBinds, 1);
        auto *text = grid->at<LightBorderedTextField>(0, 1);
        QCOMPARE(grid->firstRespondsView(), text);
        // The last responder is the combo box in row 2, not the pop-up button below it, although
        // Tab does go on to that button at the end of this test.
        QCOMPARE(grid->lastResponderView(), grid->at<QWidget>(2, 1));
        // Focus needs an active window, which may take a moment to arrive; the check below
        // therefore retries instead of looking once.
        text->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(text->hasFocus());
        // The date control is represented by its inner text field, because that is the widget that
        // receives the keys.
        const QList<QWidget *> expected {
            grid->at<LightBorderedDateCheckTextField>(1, 1)->textFieldForBindings(), grid->at<QWidget>(2, 1),
            grid->at<QWidget>(3, 1)};
        for (QWidget *next : expected) {
            // Each key goes to whatever has the focus now, not to a fixed widget, so a wrong step
            // makes the following ones fail as well. The message names the class that got the
            // focus.
            QTest::keyClick(focused(), Qt::Key_Tab);
            QVERIFY2(
                hasFocusWithin(next), qPrintable(focused() ? focused()->metaObject()->className() : "none"));
        }
    }

    void tabCrossesRowsWhileFocusStartsInTheFirstColumn()
    {
        // A label at the top left separates two orders: Tab goes row by row, while the search for
        // the first field goes down the first column before it looks at the second.
        OpenGrid open({{TestFormGrid::Label, TestFormGrid::Text}, {TestFormGrid::Text, TestFormGrid::Text}});
        TestFormGrid *grid = open.grid();
        // The first field searched column by column is the one below the label.
        QCOMPARE(grid->firstRespondsView(), grid->at<QWidget>(1, 0));
        QCOMPARE(grid->lastResponderView(), grid->at<QWidget>(1, 1));
        // Starts at the end of the first row, so the first Tab has to cross into row 1 and land on
        // its first column.
        grid->at<QWidget>(0, 1)->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(grid->at<QWidget>(0, 1)->hasFocus());
        QTest::keyClick(focused(), Qt::Key_Tab);
        QVERIFY(grid->at<QWidget>(1, 0)->hasFocus());
        QTest::keyClick(focused(), Qt::Key_Tab);
        QVERIFY(grid->at<QWidget>(1, 1)->hasFocus());
    }

    void readOnlyForms_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("editable") << false;
        QTest::newRow("read-only") << true;
    }

    void readOnlyForms()
    {
        QFETCH(bool, readOnly);
        // One row with every editable kind, so a single grid shows how each of them takes the
        // pane's read-only flag.
        OpenGrid open(
            {{TestFormGrid::Text, TestFormGrid::Combo, TestFormGrid::Date, TestFormGrid::PopUp}}, readOnly);
        TestFormGrid *grid = open.grid();
        QCOMPARE(grid->at<LightBorderedTextField>(0, 0)->isEnabled(), !readOnly);
        QCOMPARE(grid->at<LightBorderedAutoCompletitionComboBox>(0, 1)->isEnabled(), !readOnly);
        QCOMPARE(grid->at<LightBorderedPopUpButton>(0, 3)->isEnabled(), !readOnly);
        // A read-only date can still be selected and copied.
        auto *date = grid->at<LightBorderedDateCheckTextField>(0, 2);
        QVERIFY(date->isEnabled());
        QCOMPARE(date->isEditable(), !readOnly);
        // When read-only, the text field and the combo box before the date are disabled and cannot
        // take the focus, so the search passes them and ends at the date's inner field.
        QCOMPARE(
            grid->firstRespondsView(), readOnly ? date->textFieldForBindings() : grid->at<QWidget>(0, 0));
        // The fields sit on the paper's colour.
        QCOMPARE(grid->at<LightBorderedTextField>(0, 0)->backgroundColor(), QColor(Qt::white));
    }

    void popUpOffersTheMenusItems()
    {
        OpenGrid open(QList<QList<TestFormGrid::Kind>> {{TestFormGrid::PopUp}});
        auto *popUp = open.grid()->at<LightBorderedPopUpButton>(0, 0);
        QCOMPARE(popUp->count(), 2);
        QCOMPARE(popUp->itemText(1), QStringLiteral("Death"));
        auto *menu = popUp->findChild<QMenu *>();
        QVERIFY(menu);
        int deaths = 0;
        // Listens on the menu's own action, because picking an item in the button has to trigger
        // the action behind it and not just change the shown text.
        connect(menu->actions().at(1), &QAction::triggered, this, [&] { ++deaths; });
        popUp->setCurrentIndex(1);
        // Emitted by hand to play the part of a user's choice; setting the index from code is not
        // one.
        emit popUp->activated(1);
        QCOMPARE(deaths, 1);
    }

    void rebuildingReplacesTheWholeGrid()
    {
        OpenGrid open({{TestFormGrid::Label, TestFormGrid::Text}});
        TestFormGrid *grid = open.grid();
        // Clears itself when the widget is deleted, so the test can tell a replaced control from
        // one that is still alive.
        QPointer<QWidget> old = grid->getControlAtRow(0, 1);
        const int before = grid->height();
        TestFormGrid::cells = {{TestFormGrid::Label, TestFormGrid::Text},
            {TestFormGrid::Label, TestFormGrid::Text}, {TestFormGrid::Label, TestFormGrid::Text}};
        // Every old cell is unbound and every new one bound: 2 unbinds for the old row, and 2
        // binds from opening plus 6 for the three new rows.
        grid->rebuildControls();
        QCOMPARE(grid->unbinds, 2);
        QCOMPARE(grid->binds, 2 + 6);
        QCOMPARE(grid->storedNumberOfRows(), 3);
        QVERIFY(grid->getControlAtRow(0, 1) != old);
        // Retried with the event loop running, so the old control may be deleted later and need
        // not be gone as soon as the rebuild returns.
        QTRY_VERIFY(!old);
        // Two more rows, each 22 high at the default base size with its gap of 4, add 52 points.
        QCOMPARE(grid->height(), before + 2 * (22 + 4));
        QVERIFY(grid->getControlAtRow(2, 1)->isVisible());
    }

    void cellsOutsideTheGridAnswerNone()
    {
        OpenGrid open({{TestFormGrid::Label, TestFormGrid::Text}});
        // The counter runs for the whole program, so the test compares with its value now and not
        // with zero.
        const int failures = kwSoftCheckFailureCount();
        // Each ignoreMessage() covers one message and fails the test if that message does not
        // come. It is therefore repeated before each of the two bad lookups: a row past the end
        // and a negative column.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Check failed")));
        QCOMPARE(open.grid()->getControlAtRow(1, 0), nullptr);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Check failed")));
        QCOMPARE(open.grid()->getControlAtRow(0, -1), nullptr);
        QCOMPARE(kwSoftCheckFailureCount(), failures + 2);
    }

    void emptyGridShowsOnlyItsTitle()
    {
        // With no rows the column count is 0 as well, so cells.first() is never reached.
        OpenGrid open(QList<QList<TestFormGrid::Kind>> {});
        TestFormGrid *grid = open.grid();
        QCOMPARE(grid->requiredHeightForWidth(600), grid->titleHeight());
        QCOMPARE(grid->firstRespondsView(), nullptr);
    }

    // ---- flow

    void flowPlacesViewsLikeWords_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<QList<QRect>>("frames");
        QTest::addColumn<int>("bottom");
        // Lines have 4 points between views and 2 above and below. Two views need 60 + 4 + 60 =
        // 124 of 150, so the line is centred at 13 and the next view starts at 77. The third
        // wraps, is centred at 45, and sits at 2 + 56 + 4 = 62; the bottom is 62 + 56 + 2 = 120.
        QTest::newRow("three in 150")
            << QList<int> {60, 60, 60} << false
            << QList<QRect> {QRect(13, 2, 60, 56), QRect(77, 2, 60, 56), QRect(45, 62, 60, 56)} << 120;
        // The second view grows to 80, so its line is 60 + 4 + 80 = 144 wide and starts at 3. The
        // third view ends the whole flow and not a wrapped line, so it keeps its 60 points.
        QTest::newRow("last of a wrapped line resized")
            << QList<int> {60, 60, 60} << true
            << QList<QRect> {QRect(3, 2, 60, 56), QRect(67, 2, 80, 56), QRect(45, 62, 60, 56)} << 120;
        QTest::newRow("one line") << QList<int> {60, 60} << false
                                  << QList<QRect> {QRect(13, 2, 60, 56), QRect(77, 2, 60, 56)} << 60;
        // Never shrunk: alone on its line, centred past both edges.
        QTest::newRow("wider than the room")
            << QList<int> {200} << false << QList<QRect> {QRect(-25, 2, 200, 56)} << 60;
        // Without views there is no line, so not even the margins of 2 are added.
        QTest::newRow("no views") << QList<int> {} << false << QList<QRect> {} << 0;
    }

    void flowPlacesViewsLikeWords()
    {
        QFETCH(QList<int>, widths);
        QFETCH(bool, stretch);
        QFETCH(QList<QRect>, frames);
        QFETCH(int, bottom);
        TestFlow::widths = widths;
        TestFlow::stretchLastInRow = stretch;
        // The flow is used without a sheet or a parent, so nothing sets it up; initializeSubView()
        // has to be called before it is measured.
        TestFlow flow(nullptr, nullptr);
        flow.initializeSubView();
        // The required height includes the title, while the layout below starts at the top of the
        // given rectangle and returns the bottom without it. Both must agree, or the block would
        // be too short for its views.
        QCOMPARE(flow.requiredHeightForWidth(150), flow.titleHeight() + bottom);
        QCOMPARE(flow.layoutControlViewsInRect(QRect(0, 0, 150, 1000), true), bottom);
        QList<QRect> placed;
        for (QWidget *view : flow.currentControlViews())
            placed.append(view->geometry());
        QCOMPARE(placed, frames);
    }

    void iconButtonWidthFollowsItsTitle_data()
    {
        QTest::addColumn<qreal>("titleWidth");
        QTest::addColumn<int>("buttonWidth");
        // The width is the title plus 14, rounded up, and at least 46. So 31.5 gives 45.5 and then
        // 46, 100 gives 114, and 100.2 gives 114.2 and then 115. Rounding down would cut the end
        // of the title.
        QTest::newRow("narrow title") << 20.0 << 46;
        QTest::newRow("just under the minimum") << 31.5 << 46;
        QTest::newRow("wide title") << 100.0 << 114;
        QTest::newRow("fraction rounds up") << 100.2 << 115;
    }

    void iconButtonWidthFollowsItsTitle()
    {
        QFETCH(qreal, titleWidth);
        QFETCH(int, buttonWidth);
        QCOMPARE(BaseEditSheetControlFlowContentSubView_BaseIconButton::widthForTitleWidth(titleWidth),
            buttonWidth);
    }

    void iconButtonFitsItsTitleInPlace()
    {
        BaseEditSheetControlFlowContentSubView_ActionIconButton button;
        button.move(5, 7);
        button.setTitle(QStringLiteral("Add a new partner"));
        // Only the size may change here: the button stays at 5, 7 and takes the fixed height of
        // 56.
        button.sizeToFit();
        const qreal title = BRDrawing_StringDrawingHelper::sizeOfString(
            button.title(), BaseEditSheetControlFlowContentSubView_BaseIconButton::fontForTitle())
                                .width();
        QCOMPARE(button.geometry(),
            QRect(
                5, 7, BaseEditSheetControlFlowContentSubView_BaseIconButton::widthForTitleWidth(title), 56));
    }

    void actionIconButtonActsOnlyOnReleaseInside()
    {
        QWidget window;
        window.resize(200, 100);
        auto *button = new BaseEditSheetControlFlowContentSubView_ActionIconButton(&window);
        button->setTitle(QStringLiteral("Edit"));
        button->sizeToFit();
        int actions = 0;
        // The action gets the button that was clicked. Nothing else is counted, so actions shows
        // exactly how many clicks went through.
        button->setAction([&](auto *sender) {
            QCOMPARE(sender, button);
            ++actions;
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Wherever the pointer was left by earlier tests, start outside.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        // The blend tells the three looks apart: 1.0 with the pointer outside, 0.9 with it inside,
        // and 0.8 while pressed.
        QCOMPARE(button->backgroundBlend(), 1.0);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(button, &enter);
        QCOMPARE(button->backgroundBlend(), 0.9);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(button->backgroundBlend(), 0.8);
        QCOMPARE(actions, 0);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(actions, 1);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        // This point is below the button, which is 56 high, so letting go there cancels the click.
        // The pressed state must end all the same.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 80));
        QCOMPARE(actions, 1);
        QVERIFY(!button->mouseIsDown());
        // Without an action a click does nothing at all.
        button->setAction(nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(actions, 1);
    }

    void popupIconButtonOpensItsMenuAtItsCentre()
    {
        QWidget window;
        window.resize(200, 100);
        auto *button = new BaseEditSheetControlFlowContentSubView_PopupIconButton(&window);
        button->setTitle(QStringLiteral("Relatives"));
        button->sizeToFit();
        button->move(20, 10);
        auto *menu = new QMenu;
        menu->addAction(QStringLiteral("Add father"));
        // The button becomes the menu's parent and so deletes it with itself; the test never frees
        // the menu.
        button->setMenu(menu);
        QCOMPARE(menu->parent(), button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
        // Sent by hand so that the button counts as hovered before the click. The last check needs
        // this, as it would otherwise hold without the button doing anything.
        QApplication::sendEvent(button, &enter);
        const MenuSeen seen = clickForMenu(button, menu, QPoint(10, 10));
        QVERIFY(seen.opened);
        QVERIFY(seen.pressedWhileOpen);
        QCOMPARE(seen.shownAt, button->mapToGlobal(button->rect().center()));
        QVERIFY(!button->mouseIsDown());
        // The test sends no leave event, so the button itself has to drop the hover when the menu
        // closes, or it would stay highlighted.
        QVERIFY(!button->mouseIsInside());
    }

    // ---- placeholder

    void placeholderButtonOnlyWithActionAndText_data()
    {
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasButton");
        // A button needs both something to do and a title, so only this one of the four
        // combinations creates it.
        QTest::newRow("both") << true << QStringLiteral("New Place") << true;
        QTest::newRow("no text") << true << QString() << false;
        QTest::newRow("no action") << false << QStringLiteral("New Place") << false;
        QTest::newRow("neither") << false << QString() << false;
    }

    void placeholderButtonOnlyWithActionAndText()
    {
        QFETCH(bool, withAction);
        QFETCH(QString, text);
        QFETCH(bool, hasButton);
        int created = 0;
        TestPlaceholder placeholder(withAction
                ? BaseEditSheetViewPlaceholderView::ButtonAction([&] { ++created; })
                : BaseEditSheetViewPlaceholderView::ButtonAction(),
            text);
        // The size a placeholder has before anyone resizes it.
        QCOMPARE(placeholder.size(), QSize(400, 400));
        QCOMPARE(placeholder.createButton() != nullptr, hasButton);
        QCOMPARE(placeholder.findChildren<QPushButton *>().size(), hasButton ? 1 : 0);
        if (!hasButton)
            return;
        placeholder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&placeholder));
        // Sized before the placeholder, because the button is placed when the placeholder is
        // resized and its own width enters the sum: (800 - 120) / 2 = 340 across, and 480 of 600
        // down.
        placeholder.createButton()->resize(120, 26);
        placeholder.resize(800, 600);
        QCOMPARE(placeholder.createButton()->pos(), QPoint(340, 480));
        placeholder.text = QStringLiteral("No place selected. Choose one in the list or create a new one.");
        keepScreenshot(placeholder.grab().toImage(), QStringLiteral("editor-placeholder.png"));
        QTest::mouseClick(placeholder.createButton(), Qt::LeftButton);
        QCOMPARE(created, 1);
    }

    void placeholderDrawsItsMessageOnly()
    {
        TestPlaceholder placeholder;
        placeholder.resize(600, 400);
        QImage picture(placeholder.size(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        // Rendered without the window background flag, so the white fill stays and only what the
        // placeholder paints itself can add dark pixels.
        placeholder.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(darkPixels(picture), 0);
        placeholder.text = QStringLiteral("No place selected");
        picture.fill(Qt::white);
        placeholder.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        // The message sits in the upper middle, nowhere else.
        const QRect text = placeholder.rectForText().toAlignedRect();
        QVERIFY(darkPixels(picture.copy(text)) > 0);
        // Equal counts for the whole picture and for the text's rectangle mean that no ink lies
        // outside it.
        QCOMPARE(darkPixels(picture), darkPixels(picture.copy(text)));
        QVERIFY(placeholder.textFont().weight() <= QFont::ExtraLight);
    }

    // ---- bars

    void barButtonSizeAndClicks()
    {
        QWidget window;
        window.resize(200, 60);
        auto *button = new BorderBarViewButton(&window);
        button->setTitle(QStringLiteral("Add"));
        const QSize required = button->requiredSize();
        // The title's width rounded up, plus 16 points, at a fixed height of 18. It is measured
        // with the button's own bold font, as a plain one would give a narrower result.
        QCOMPARE(required,
            QSize(int(std::ceil(
                      BRDrawing_StringDrawingHelper::sizeOfString(QStringLiteral("Add"), button->font())
                          .width()))
                    + 16,
                18));
        QVERIFY(button->font().bold());
        button->setGeometry(QRect(QPoint(10, 10), required));
        int actions = 0;
        button->setAction([&](BorderBarViewButton *) { ++actions; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(actions, 1);
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(button->mouseIsDown());
        // The point is relative to the button and lies outside it, so the press ends without a
        // second action.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 40));
        QCOMPARE(actions, 1);
        QVERIFY(!button->mouseIsDown());
    }

    void barMenuButtonOpensBelowItsTitle()
    {
        QWidget window;
        window.resize(200, 60);
        auto *button = new BorderBarViewPopUpButton(&window);
        button->setTitle(QStringLiteral("Parents"));
        button->setGeometry(QRect(QPoint(10, 10), button->requiredSize()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Without a menu the click only flashes.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->mouseIsDown());
        auto *menu = new QMenu;
        menu->addAction(QStringLiteral("Add mother"));
        button->setMenu(menu);
        const MenuSeen seen = clickForMenu(button, menu, QPoint(10, 10));
        QVERIFY(seen.opened);
        QVERIFY(seen.pressedWhileOpen);
        QVERIFY(!button->mouseIsDown());
        // A fixed spot inside the button, unlike the icon button, whose menu opens at its centre;
        // where the click landed plays no part in either.
        QCOMPARE(seen.shownAt, button->mapToGlobal(QPoint(12, 15)));
    }

    void sheetBuildsItsBarOnceWithTheSheetKnown()
    {
        TestToolbar::built = 0;
        TestToolbar::barHeight = 30;
        OpenGrid open({{TestFormGrid::Label, TestFormGrid::Text}});
        // The pane had no bar to offer when the sheet opened, so nothing may have been built yet.
        QCOMPARE(TestToolbar::built, 0);
        open.pane.makeTopBar = [] {
            return new TestToolbar;
        };
        // Resetting makes the sheet ask the pane for its bars again, and the next call moves them
        // into place. Sizes are final only when the animation has ended, so every check waits for
        // that.
        open.sheet()->resetBorderViews();
        open.sheet()->animateForChangedBorderBarViews();
        KW_RUN_UNTIL(!open.sheet()->isAnimationRunning());
        auto *bar = qobject_cast<TestToolbar *>(open.sheet()->topBorderView());
        QVERIFY(bar);
        QCOMPARE(TestToolbar::built, 1);
        QVERIFY(TestToolbar::sheetKnownWhileBuilding);
        QCOMPARE(bar->laidOutForWidth, open.sheet()->width());
        QCOMPARE(bar->height(), 30);
        QVERIFY(open.sheet()->topBorderViewBackgroundView()->isVisible());

        // A bar that needs no height hides its strip.
        open.pane.makeTopBar = [] {
            // The plain base class stands for a bar without content. The bar itself still exists
            // afterwards; only its background is hidden, and the scroll view moves up to 0.
            return new BaseEditSheetBorderBarView;
        };
        open.sheet()->resetBorderViews();
        open.sheet()->animateForChangedBorderBarViews();
        KW_RUN_UNTIL(!open.sheet()->isAnimationRunning());
        QVERIFY(open.sheet()->topBorderView());
        QVERIFY(open.sheet()->topBorderViewBackgroundView()->isHidden());
        QCOMPARE(open.sheet()->currentScrollView()->y(), 0);
    }

    void barBackgroundsFadeWhenTheWindowIsNotActive()
    {
        TestToolbar::barHeight = 30;
        OpenGrid open({{TestFormGrid::Label, TestFormGrid::Text}});
        // Set after opening, so the bars appear only with the reset below.
        open.pane.makeTopBar = [] {
            return new TestToolbar;
        };
        open.pane.bottomBarHeight = 30;
        open.sheet()->resetBorderViews();
        open.sheet()->animateForChangedBorderBarViews();
        KW_RUN_UNTIL(!open.sheet()->isAnimationRunning());
        QWidget *backgrounds[] = {
            open.sheet()->topBorderViewBackgroundView(), open.sheet()->bottomBorderViewBackgroundView()};
        // The first pictures must show the active look, so the test waits for the window to be
        // active before it takes them.
        QTRY_VERIFY(open.window.isActiveWindow());
        QList<QImage> active;
        for (QWidget *background : backgrounds) {
            QVERIFY(background->isVisible());
            active.append(background->grab().toImage());
        }
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // Another window of the same program takes the activation, which is what makes the sheet's
        // window inactive.
        other.activateWindow();
        QTRY_VERIFY(!open.window.isActiveWindow());
        // Index 0 is the top bar, whose content lies below it, so the pixel is taken near its
        // bottom edge; the bottom bar is read near its top edge.
        for (int i = 0; i < 2; ++i) {
            const QImage faded = backgrounds[i]->grab().toImage();
            // Against the content the tint is strongest; without the window's focus it pales there.
            const QPoint edge(faded.width() / 2, i == 0 ? faded.height() - 2 : 1);
            QVERIFY(faded != active.at(i));
            QVERIFY(QColor(faded.pixel(edge)).saturation() < QColor(active.at(i).pixel(edge)).saturation());
        }
        open.window.activateWindow();
        QTRY_VERIFY(open.window.isActiveWindow());
        // An exact match shows that the fade is fully undone and leaves no trace of the inactive
        // state.
        QCOMPARE(backgrounds[0]->grab().toImage(), active.at(0));
    }

    void configurationButtonOpensTheDelegatesMenuFirst()
    {
        // Answers with whatever menu is set. It is declared before the window, so it outlives the
        // button that is later given a pointer to it.
        struct Delegate : ImagePopUpButtonDelegate
        {
            QMenu *menu = nullptr;
            QMenu *menuForImagePopUpButton(ImagePopUpButton *) override { return menu; }
        } delegate;
        QWidget window;
        window.resize(200, 60);
        auto *button = new BorderBarViewConfigurationPopUpButton(&window);
        QVERIFY(!button->image().isNull());
        button->setGeometry(20, 10, 16, 16);
        QMenu own;
        own.addAction(QStringLiteral("Show siblings"));
        button->setMenu(&own);
        QMenu given;
        given.addAction(QStringLiteral("Show half-siblings"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        struct Seen
        {
            QWidget *menu = nullptr;
            QPoint at;
        };
        // Notes which popup opened instead of comparing it with one menu, since the same click is
        // tried with two. As in clickForMenu(), the timer is queued first because the click
        // returns only after the menu has closed.
        const auto clickAndSee = [&] {
            Seen seen;
            QTimer::singleShot(0, button, [&] {
                seen.menu = QApplication::activePopupWidget();
                if (seen.menu) {
                    seen.at = seen.menu->pos();
                    seen.menu->close();
                }
            });
            QTest::mouseClick(button, Qt::LeftButton);
            return seen;
        };
        Seen seen = clickAndSee();
        QCOMPARE(seen.menu, &own);
        QVERIFY(!button->isDown());
        QCOMPARE(seen.at, button->mapToGlobal(button->menuPositionInButton()));
        // The button keeps its own menu, so the second click shows that the delegate's menu wins
        // when both are there.
        delegate.menu = &given;
        button->setImagePopUpButtonDelegate(&delegate);
        seen = clickAndSee();
        QCOMPARE(seen.menu, &given);
    }

    void barTileHeightSetting()
    {
        // The default is 40. The second read follows the changed setting at once, so the value
        // must not be remembered between calls.
        QCOMPARE(BaseEditSheetBorderBarView::borderBarViewsHeight(), 40);
        setDefault(ApplicationKeys::EditSheetBorderBarViewsHeightKey, 52);
        QCOMPARE(BaseEditSheetBorderBarView::borderBarViewsHeight(), 52);
    }
};

KW_TEST_MAIN(TestEditSheetForms)
#include "tst_editsheetforms.moc"
