/*
 * Runs the family editor's sheet on small families built in memory and checks the partner blocks,
 * the events block and the bars for parents and children. A test creates persons and a family in
 * the sheet's context, shows the family, then acts through clicks, menu actions or direct calls.
 * It reads the model straight after the action, but waits in the event loop for the views, which
 * follow the model later. Requests to edit another person or family are collected in the pane's
 * editRequests instead of opening an editor. Layout tests call the bars' layout for a given width
 * and compare tile positions in numbers.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/EditSheets/EditSheetTestSheet.h"

#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane_ChildsBorderBarView.h"
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane_FamilyEventsContentView.h"
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane_ParentsBorderBarView.h"
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane_PartnerContentView.h"
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane_TitleContentView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/ConnectionPersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PlaceholderPersonConnectionBorderBarViewSubView.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

// The declaration is enough because makeBar() passes a null pointer of this type and uses nothing
// else of the class.
class EditFamilySheetPane;

namespace {

// The names serve twice: the pane makes the blocks from them, and partner() finds a block again by
// the same class name.
const QString titleBlock = QStringLiteral("EditFamilySheetPane_TitleContentView");
const QString manBlock = QStringLiteral("EditFamilySheetPane_ManContentView");
const QString womanBlock = QStringLiteral("EditFamilySheetPane_WomanContentView");
const QString eventsBlock = QStringLiteral("EditFamilySheetPane_FamilyEventsContentView");

// Gender is 0 for a man, 1 for a woman and 2 for unknown, as the rows of partnerTitles_data use
// it. Without a birth argument the birth date is not set at all.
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

// Either partner may be null; that place in the family then stays empty and its block shows the
// placeholder.
Family *newFamily(ManagedObjectContext *context, Person *man, Person *woman)
{
    Family *family = context->createNewFamily();
    family->setMan(man);
    family->setWoman(woman);
    return family;
}

// A click the tile takes: the user does not click a bar the very moment it appears.
void clickTile(BasePersonConnectionBorderBarViewSubView *tile, Qt::MouseButton button = Qt::LeftButton)
{
    // Backdating the tile by one second spares a real wait before each click. The time must be set
    // before the click is sent, because the tile judges the click by it.
    tile->setCreationTime(QDateTime::currentMSecsSinceEpoch() - 1000);
    QTest::mouseClick(tile, button, {}, tile->rect().center());
}

// Finds the action by its object name, so the checks do not depend on the translated text.
// findChild() also searches submenus. Without a menu, or without such an action, the result is
// null.
QAction *menuItem(QMenu *menu, const char *name)
{
    return menu ? menu->findChild<QAction *>(QLatin1String(name)) : nullptr;
}

// The family editor's sheet without the editor: its blocks and both bars, made by their names, on a
// family as root.
struct FamilySheet : OpenSheet
{
    // The width goes to the sheet's content. The default suits the tests that set bar widths
    // themselves; the screenshot asks for 900.
    explicit FamilySheet(bool readOnly = false, int contentWidth = 760)
        : OpenSheet(contentWidth)
    {
        pane.blockNames = {titleBlock, manBlock, womanBlock, eventsBlock};
        pane.readOnly = readOnly;
        // Both functions capture this, so a FamilySheet has to stay where it was constructed and
        // must not be copied or moved.
        pane.makeTopBar = [this] {
            return makeBar("EditFamilySheetPane_ParentsBorderBarView");
        };
        pane.makeBottomBar = [this] {
            return makeBar("EditFamilySheetPane_ChildsBorderBarView");
        };
    }
    BaseEditSheetBorderBarView *makeBar(const char *name)
    {
        // The sheet's root object comes first. shownFamily stands in while there is no sheet yet,
        // or while its root is not a family.
        auto *family = sheet() ? dynamic_cast<Family *>(sheet()->currentRootObject()) : nullptr;
        if (!family)
            family = shownFamily;
        // The template arguments after the base class spell out the constructor's parameters:
        // sheet, editor pane and family. The pane is null because the sheet runs here without its
        // editor.
        return ClassRegistry::create<BaseEditSheetBorderBarView, EditSheetView *, EditFamilySheetPane *,
            Family *>(QString::fromLatin1(name), sheet(), nullptr, family);
    }
    // Call this once the family is complete enough to show. shownFamily is set before show(),
    // since a bar may be made while the sheet has no root yet. Pending changes are processed
    // first, so the sheet starts from settled objects. The final wait lets callers use
    // parentsBar() and childsBar() straight away.
    void showFamily(Family *family)
    {
        shownFamily = family;
        context.processPendingChanges();
        show(family);
        KW_RUN_UNTIL(sheet()->topBorderView() && sheet()->bottomBorderView());
    }
    // Both partner blocks share one base class, so one accessor serves the man and the woman. The
    // result is null before the content exists or when the name belongs to another kind of block,
    // such as the title.
    EditFamilySheetPane_ParentContentView *partner(const QString &name) const
    {
        return content() ? qobject_cast<EditFamilySheetPane_ParentContentView *>(
                   content()->subViewWithClass(name.toLatin1().constData()))
                         : nullptr;
    }
    EditFamilySheetPane_ParentsBorderBarView *parentsBar() const
    {
        return qobject_cast<EditFamilySheetPane_ParentsBorderBarView *>(sheet()->topBorderView());
    }
    // Fetch the bar anew after children come or go instead of keeping the pointer, because the
    // sheet may have put another bar in its place. Like parentsBar(), it needs a sheet that is
    // already shown.
    EditFamilySheetPane_ChildsBorderBarView *childsBar() const
    {
        return qobject_cast<EditFamilySheetPane_ChildsBorderBarView *>(sheet()->bottomBorderView());
    }
    // Two things must agree: the placeholder is visible on screen and the block holds no rows.
    // isVisible() is also false while a parent widget is hidden, so the sheet's window has to be
    // shown for this to hold.
    bool showsPlaceholder(const QString &name) const
    {
        EditFamilySheetPane_ParentContentView *view = partner(name);
        return view && view->placeholderView() && view->placeholderView()->isVisible()
            && view->storedNumberOfRows() == 0;
    }
    QString fieldText(const QString &name, const char *key) const
    {
        // A missing box yields "<no field>" rather than an empty string. A check for an empty
        // field, such as the one on marriedName, therefore fails if the field is not there at all.
        auto *box = partner(name) ? partner(name)->findChild<QComboBox *>(QLatin1String(key)) : nullptr;
        return box ? box->currentText() : QStringLiteral("<no field>");
    }
    Family *shownFamily = nullptr;
};

} // namespace

// Each test makes its own FamilySheet on the stack, so persons and families do not pass from one
// test to the next. Settings outlive the sheet, which is why init() resets them; QtTest calls it
// before each test function and before each data row.
class TestFamilyBlocks : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetSheetSettings(); }

    // Takes the man's place through its whole cycle: empty, filled, undone, filled again, deletion
    // cancelled, removed. The woman's place is then emptied and filled by its add button. Each
    // step starts from the state the one before it left, so the order matters.
    void partnerBlocksFollowTheFamily()
    {
        FamilySheet open;
        Person *anna = newPerson(&open.context, "Anna", "Lind", 1);
        Person *erik = newPerson(&open.context, "Erik", "Berg", 0);
        // Erik exists in the context but does not belong to the family yet, so he can be offered
        // as its man.
        Family *family = newFamily(&open.context, nullptr, anna);
        open.showFamily(family);

        // The man's placeholder beside the woman's names.
        QVERIFY(open.showsPlaceholder(manBlock));
        // With no rows to measure, the placeholder gives the block its height, here 200 at a width
        // of 300.
        QCOMPARE(open.partner(manBlock)->requiredHeightForWidth(300), qint64(200));
        QVERIFY(open.partner(manBlock)->addParentButton()->isEnabled());
        auto *picture =
            open.partner(manBlock)->findChild<QLabel *>(QStringLiteral("parentPlaceholderImageView"));
        QVERIFY(picture && !picture->pixmap().isNull());
        QCOMPARE(open.partner(manBlock)->title(), L("CoreCommon", "_Common_Man"));
        QVERIFY(!open.showsPlaceholder(womanBlock));
        QCOMPARE(open.fieldText(womanBlock, "firstName"), QStringLiteral("Anna"));
        QVERIFY(open.fieldText(womanBlock, "marriedName").isEmpty());
        // An equal y means the two blocks stand side by side, although one shows a placeholder and
        // the other fields.
        QCOMPARE(open.partner(manBlock)->geometry().y(), open.partner(womanBlock)->geometry().y());

        // Choose an existing man: the family's own members are not offered.
        QTest::mouseClick(open.partner(manBlock)->addExistingParentButton(), Qt::LeftButton);
        auto *picker = qobject_cast<PersonSelectionWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(picker);
        // filteredPersons() holds the persons left out of the choice: Anna is in it because she is
        // the family's woman, Erik is not and can be picked.
        QVERIFY(picker->filteredPersons().contains(anna));
        QVERIFY(!picker->filteredPersons().contains(erik));
        picker->close();
        // The picker is closed and its answer is given by calling the handler directly. Pending
        // changes are processed before that, so the selection stands as a change of its own for
        // the undo further down.
        open.context.processPendingChanges();
        open.partner(manBlock)->addExistingParentWidgetDidSelectPerson(erik);
        QCOMPARE(family->man(), erik);
        KW_RUN_UNTIL(!open.showsPlaceholder(manBlock));
        QCOMPARE(open.fieldText(manBlock, "firstName"), QStringLiteral("Erik"));
        // The same pointer is read again after the undo, so the title block has to stay alive and
        // update itself in place.
        auto *title = open.block<EditFamilySheetPane_TitleContentView>();
        QVERIFY(title && title->title().contains(QStringLiteral("Berg")));
        QVERIFY(open.partner(manBlock)->optionsPopUpButton());
        QVERIFY(open.partner(manBlock)->editPersonButton());

        // Undo takes him out again.
        open.context.processPendingChanges();
        open.context.undoManager()->undo();
        QVERIFY(!family->man());
        KW_RUN_UNTIL(open.showsPlaceholder(manBlock));
        QVERIFY(!title->title().contains(QStringLiteral("Berg")));

        // Back in: deleting him from the pop-up asks first, and Cancel keeps him.
        family->setMan(erik);
        open.context.processPendingChanges();
        KW_RUN_UNTIL(!open.showsPlaceholder(manBlock));
        // trigger() returns while the question is still open; the message box is then fetched from
        // the block and answered by clicking its buttons.
        menuItem(open.partner(manBlock)->optionsPopUpButton()->menu(), "deletePerson")->trigger();
        QMessageBox *question = open.partner(manBlock)->currentDeleteQuestion();
        QVERIFY(question);
        QVERIFY(question->text().contains(QStringLiteral("Erik")));
        QVERIFY(erik->isAlive());
        // button() gives null when the box has no standard Cancel button; the last button in its
        // list is then the one that refuses.
        question->button(QMessageBox::Cancel) ? question->button(QMessageBox::Cancel)->click()
                                              : question->buttons().last()->click();
        QVERIFY(erik->isAlive());
        QCOMPARE(family->man(), erik);

        // Removing him from the family keeps the person.
        menuItem(open.partner(manBlock)->optionsPopUpButton()->menu(), "deletePersonFromFamily")->trigger();
        QVERIFY(!family->man());
        QVERIFY(erik->isAlive());
        KW_RUN_UNTIL(open.showsPlaceholder(manBlock));

        // A new woman replaces a removed one; the new person names herself from the family.
        family->setWoman(nullptr);
        KW_RUN_UNTIL(open.showsPlaceholder(womanBlock));
        // The click creates the woman in the model at once, so she is checked before the wait for
        // her block. The comparison with Anna shows that a new person was made and the removed one
        // was not put back.
        QTest::mouseClick(open.partner(womanBlock)->addParentButton(), Qt::LeftButton);
        QVERIFY(family->woman() && family->woman() != anna);
        QCOMPARE(family->woman()->gender(), 1);
        KW_RUN_UNTIL(!open.showsPlaceholder(womanBlock));
    }

    // The other answer to the question that partnerBlocksFollowTheFamily cancels: confirming
    // deletes the person, and a ticked check box is remembered in the settings.
    void deletingAfterTheQuestion()
    {
        FamilySheet open;
        Person *erik = newPerson(&open.context, "Erik", "Berg", 0);
        Family *family = newFamily(&open.context, erik, nullptr);
        open.showFamily(family);
        menuItem(open.partner(manBlock)->optionsPopUpButton()->menu(), "deletePerson")->trigger();
        QMessageBox *question = open.partner(manBlock)->currentDeleteQuestion();
        QVERIFY(question);
        // The box is ticked before the button is clicked, because the click answers the question
        // and the tick is stored with that answer. The first button is the one that confirms.
        question->checkBox()->setChecked(true);
        question->buttons().first()->click();
        QVERIFY(!erik->isAlive());
        QVERIFY(defaults()->boolForKey(QStringLiteral("SuppressDeletePersonAlert")));
        KW_RUN_UNTIL(open.showsPlaceholder(manBlock));
    }

    // Style 0 names the partner by gender and style 1 by place; style 5 leaves the title empty. A
    // gender of -1 stands for no person, and an empty key for no title. With style 0 a woman in
    // the man's block is titled as a woman, while an empty woman's block falls back to its own
    // place.
    void partnerTitles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("block");
        QTest::addColumn<int>("gender");
        QTest::addColumn<QString>("key");
        QTest::newRow("gender of a woman in the man's place") << 0 << manBlock << 1 << "_Common_Woman";
        QTest::newRow("unknown gender") << 0 << womanBlock << 2 << "_Common_UnknownGender";
        QTest::newRow("no partner") << 0 << womanBlock << -1 << "_Common_Woman";
        QTest::newRow("first partner whatever the gender") << 1 << manBlock << 1 << "_Common_Partner1";
        QTest::newRow("second partner") << 1 << womanBlock << 0 << "_Common_Partner2";
        QTest::newRow("no title") << 5 << manBlock << 0 << "";
    }

    void partnerTitles()
    {
        QFETCH(int, style);
        QFETCH(QString, block);
        QFETCH(int, gender);
        QFETCH(QString, key);
        FamilySheet open;
        Person *person = gender < 0 ? nullptr : newPerson(&open.context, "Kim", "Ott", gender);
        // The block under test decides which place the person takes; the other place stays empty.
        const bool asMan = block == manBlock;
        Family *family = newFamily(&open.context, asMan ? person : nullptr, asMan ? nullptr : person);
        open.showFamily(family);
        // The style changes while the sheet is already open, and no event loop runs before the
        // comparisons. Both the block's title() and the title view must therefore show the new
        // style at once.
        setDefault(ListsKeys::familyMemberLabelDisplayStyle, style);
        const QString expected = key.isEmpty() ? QString() : L("CoreCommon", key.toLatin1().constData());
        QCOMPARE(open.partner(block)->title(), expected);
        QCOMPARE(open.partner(block)->titleView()->title(), expected);
    }

    // Read-only keeps the button that opens the person but drops the options menu and disables
    // both add buttons.
    void readOnlyPartners()
    {
        FamilySheet open(true);
        Person *erik = newPerson(&open.context, "Erik", "Berg", 0);
        open.showFamily(newFamily(&open.context, erik, nullptr));
        QVERIFY(!open.partner(manBlock)->optionsPopUpButton());
        QVERIFY(open.partner(manBlock)->editPersonButton());
        QVERIFY(open.showsPlaceholder(womanBlock));
        QVERIFY(!open.partner(womanBlock)->addParentButton()->isEnabled());
        QVERIFY(!open.partner(womanBlock)->addExistingParentButton()->isEnabled());
        // Read-only, the bars offer nothing to add.
        QVERIFY(open.parentsBar()->manParents().isEmpty());
        QVERIFY(open.childsBar()->childSubViews().isEmpty());
    }

    void familyEvents()
    {
        FamilySheet open;
        ConclusionType::addOrUpdateStandardConclusionTypes(&open.context, false, QString());
        // Marriage stays the one type shown as a placeholder, which is what makes exactly one
        // ready row below. Any other type left switched on would add a row and break the count.
        for (ConclusionType *type :
            open.context.allConclusionTypesWithEntityName(QStringLiteral("ConclusionFamilyEventType")))
            type->setShowAsPlaceholder(
                type->identifier() == QLatin1String(ModelKeys::FamilyEventMarriageIdentifier));
        Family *family = newFamily(&open.context, newPerson(&open.context, "Erik", "Berg", 0), nullptr);
        open.showFamily(family);
        auto *events = open.block<EditFamilySheetPane_FamilyEventsContentView>();
        QVERIFY(events);
        QCOMPARE(events->numberOfColumns(), qint64(8));
        // The place is last and the widest.
        float widest = 0;
        qint64 widestColumn = -1;
        for (qint64 column = 0; column < 8; ++column) {
            const float share = events->columnWidthPercentageOfColumn(column, 800);
            // The comparison is strict, so of two equal widths the lower column keeps the lead. A
            // last column wins only if it is wider than all those before it.
            if (share > widest) {
                widest = share;
                widestColumn = column;
            }
        }
        QCOMPARE(widestColumn, EditFamilySheetPane_FamilyEventsContentView::placeColumn);
        // The date column gets a fifth of the width less 48 points: at 800 that is 160 - 48 = 112
        // points, a share of 0.14.
        QCOMPARE(events->columnWidthPercentageOfColumn(
                     EditFamilySheetPane_FamilyEventsContentView::dateColumn, 800),
            0.2f - 48.0f / 800.0f);
        // One ready row, no count; a date makes the event.
        QCOMPARE(events->numberOfRows(), 1);
        QVERIFY(events->countDisplayString().isEmpty());
        // The ready row has a represented object of its own. Writing a date to it creates the
        // event, and the family's marriage date then reads back the same value.
        const QVariant row = events->representedObjectForRow(0);
        events->setValueOfRow(
            QStringLiteral("1901"), row, EditFamilySheetPane_FamilyEventsContentView::dateColumn);
        QCOMPARE(family->events().size(), qsizetype(1));
        QCOMPARE(family->marriageDate(), QStringLiteral("1901"));
        KW_RUN_UNTIL(events->countDisplayString() == QStringLiteral("1"));
    }

    // The unit is the room for one tile with its margins: 200 up to ten children, 140 from eleven
    // on. The add-child tile does not count towards that limit, so ten children with it keep 200.
    // firstXs lists the expected left edges from the first tile on, and may be short or empty; a
    // secondLineX of -1 means that no second line is checked.
    void childrenLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("children");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QList<int>>("firstXs");
        QTest::addColumn<int>("secondLineX");
        // Four tiles take 4 * 200 = 800 of 816, which leaves 8 at each side; with 4 more inside
        // the unit the first tile starts at 12.
        QTest::newRow("three and the placeholder")
            << 816 << 3 << false << 200 << QList<int> {12, 212, 412, 612} << -1;
        // The fifth tile is centred alone on its line: (816 - 200) / 2 + 4 = 312.
        QTest::newRow("a fifth tile on a second line")
            << 816 << 4 << false << 200 << QList<int> {12, 212, 412, 612} << 312;
        QTest::newRow("ten children and the placeholder")
            << 816 << 10 << false << 200 << QList<int> {12} << -1;
        QTest::newRow("eleven children") << 816 << 11 << false << 140 << QList<int> {} << -1;
        QTest::newRow("eleven read-only") << 816 << 11 << true << 140 << QList<int> {} << -1;
        QTest::newRow("ten read-only") << 816 << 10 << true << 200 << QList<int> {12} << -1;
        // A width of 10 holds not even one tile, yet the column count must still be at least 1.
        QTest::newRow("too narrow") << 10 << 2 << false << 200 << QList<int> {} << -1;
    }

    void childrenLayout()
    {
        QFETCH(int, width);
        QFETCH(int, children);
        QFETCH(bool, readOnly);
        QFETCH(int, unit);
        QFETCH(QList<int>, firstXs);
        QFETCH(int, secondLineX);
        FamilySheet open(readOnly);
        Family *family = newFamily(&open.context, newPerson(&open.context, "Erik", "Berg", 0), nullptr);
        for (int i = 0; i < children; ++i)
            family->addChildToFamily(newPerson(&open.context, "Child", "Berg", 2));
        open.showFamily(family);
        EditFamilySheetPane_ChildsBorderBarView *bar = open.childsBar();
        QVERIFY(bar);
        QCOMPARE(bar->childCount(), qint64(children));
        // An editable bar has one tile more than there are children, the one that adds a child.
        QCOMPARE(bar->childSubViews().size(), qsizetype(children + (readOnly ? 0 : 1)));
        const auto columns = EditFamilySheetPane_ChildsBorderBarView::childColumnsForWidth(width, children);
        QCOMPARE(columns.unit, qint64(unit));
        QVERIFY(columns.count >= 1);
        // The bar is laid out directly for the width of the row, whatever the width of the sheet
        // it sits in.
        bar->layoutSubviewsForWidth(width);
        const auto &tiles = bar->childSubViews();
        for (int i = 0; i < firstXs.size(); ++i)
            QCOMPARE(tiles.at(i)->geometry().x(), firstXs.at(i));
        // A tile is 8 narrower than its unit, 200 - 8 = 192, which leaves the gap to its
        // neighbour.
        if (width == 816 && unit == 200)
            QCOMPARE(tiles.first()->geometry().width(), 192);
        if (secondLineX >= 0) {
            // Index 4 is the fifth tile, so a row that sets secondLineX needs at least five: four
            // children and the add-child tile.
            QCOMPARE(tiles.at(4)->geometry().x(), secondLineX);
            QVERIFY(tiles.at(4)->geometry().y() > tiles.at(0)->geometry().y());
        }
        // Every line stays on the bar where it fits.
        if (width > 200)
            for (const auto &tile : tiles)
                QVERIFY(tile->geometry().x() >= 0 && tile->geometry().right() < width);
    }

    void childrenOrderAndRelationType()
    {
        FamilySheet open;
        Family *family = newFamily(&open.context, newPerson(&open.context, "Erik", "Berg", 0), nullptr);
        Person *older = newPerson(&open.context, "Bo", "Berg", 0, "1990");
        Person *youngest = newPerson(&open.context, "Cai", "Berg", 0, "1995");
        Person *oldest = newPerson(&open.context, "Ada", "Berg", 1, "1985");
        // The children are added neither by age nor in reverse, so the expected order, youngest
        // first (1995, 1990, 1985), cannot come from the order of adding.
        for (Person *child : {older, youngest, oldest})
            family->addChildToFamily(child);
        open.showFamily(family);
        EditFamilySheetPane_ChildsBorderBarView *bar = open.childsBar();
        QList<Person *> shown;
        // The cast keeps the tiles that show a person; the add-child tile at the end is of another
        // class and drops out.
        for (const auto &tile : bar->childSubViews())
            if (auto *person = qobject_cast<PersonConnectionBorderBarViewSubView *>(tile.data()))
                shown.append(person->person());
        QCOMPARE(shown, (QList<Person *> {youngest, older, oldest}));

        // Adopted: the check mark moves, the bar stays.
        BasePersonConnectionBorderBarViewSubView *tile = bar->childSubViews().first();
        QMenu *types = tile->actionsMenu()->findChild<QMenu *>(QStringLiteral("childRelationMenu"));
        QVERIFY(types && types->actions().at(0)->isChecked());
        types->actions().at(1)->trigger();
        QCOMPARE(family->childRelationForChild(youngest)->type(), 1);
        // The menu is asked for again, because the check marks have to reflect the relation as it
        // is now and not as it was when the first menu was fetched.
        QMenu *fresh = tile->actionsMenu()->findChild<QMenu *>(QStringLiteral("childRelationMenu"));
        QVERIFY(fresh && fresh->actions().at(1)->isChecked() && !fresh->actions().at(0)->isChecked());
        QCOMPARE(open.childsBar(), bar);

        // Removing the child takes only the relation; deleting the person happens at once.
        menuItem(tile->actionsMenu(), "actionsMenuRemovePersonFromFamily")->trigger();
        QVERIFY(youngest->isAlive());
        QVERIFY(!family->allChildsInFamily().contains(youngest));
        KW_RUN_UNTIL(open.childsBar() && open.childsBar()->childCount() == 2);
        // With Cai gone, the first tile is Bo, the next youngest, so it is he who gets deleted.
        menuItem(open.childsBar()->childSubViews().first()->actionsMenu(), "actionsMenuDeletePerson")
            ->trigger();
        QVERIFY(!older->isAlive());
        KW_RUN_UNTIL(open.childsBar() && open.childsBar()->childCount() == 1);

        // A right click asks for the child's editor; the add-child tile makes a child here.
        clickTile(open.childsBar()->childSubViews().first(), Qt::RightButton);
        QCOMPARE(open.pane.editRequests, (QList<ManagedObject *> {oldest}));
        clickTile(open.childsBar()->childSubViews().last());
        QCOMPARE(family->allChildsInFamily().size(), qsizetype(2));
        KW_RUN_UNTIL(open.childsBar() && open.childsBar()->childCount() == 2);
    }

    // Anna is a child in two families and Erik in none, so the right side gets two columns of
    // parents and the left side a single placeholder.
    void parentsBarColumns()
    {
        FamilySheet open;
        Person *erik = newPerson(&open.context, "Erik", "Berg", 0);
        Person *anna = newPerson(&open.context, "Anna", "Lind", 1);
        Family *family = newFamily(&open.context, erik, anna);
        Family *birth = newFamily(&open.context, newPerson(&open.context, "Nils", "Lind", 0),
            newPerson(&open.context, "Greta", "Lind", 1));
        Family *adoptive = newFamily(&open.context, newPerson(&open.context, "Olof", "Holm", 0), nullptr);
        birth->addChildToFamily(anna);
        adoptive->addChildToFamily(anna);
        open.showFamily(family);
        EditFamilySheetPane_ParentsBorderBarView *bar = open.parentsBar();
        QVERIFY(bar);
        const int width = 900;
        bar->layoutSubviewsForWidth(width);

        // Right: father, mother, then 16 points further the second family's father and its mother
        // placeholder, named after her.
        QCOMPARE(bar->womanParents().size(), qsizetype(2));
        // Joined in family order, the tiles are Nils, Greta, Olof and the placeholder for the
        // missing mother; the indexes below rely on this.
        QList<BasePersonConnectionBorderBarViewSubView *> tiles =
            bar->womanParents().at(0).tiles() + bar->womanParents().at(1).tiles();
        QCOMPARE(tiles.size(), qsizetype(4));
        const int columnWidth = width / 3;
        for (BasePersonConnectionBorderBarViewSubView *tile : tiles) {
            // The tiles sit 8 from the right edge: 900 - 8 - 300 = 592. On the left side the same
            // margin gives x = 8.
            QCOMPARE(tile->geometry().x(), width - 8 - columnWidth);
            QCOMPARE(tile->geometry().width(), columnWidth);
        }
        // QRect's bottom() is the last row inside the tile, so 1 is added to get the true gap: 8
        // within a family, 16 between two families.
        QCOMPARE(tiles.at(1)->geometry().y() - (tiles.at(0)->geometry().bottom() + 1), 8);
        QCOMPARE(tiles.at(2)->geometry().y() - (tiles.at(1)->geometry().bottom() + 1), 16);
        auto *missingMother = qobject_cast<PlaceholderPersonConnectionBorderBarViewSubView *>(tiles.at(3));
        QVERIFY(missingMother);
        QVERIFY(missingMother->text().contains(anna->fullName()));

        // One line through all four, down to the bottom of the longer column.
        const QList<QList<QPointF>> lines = bar->womanParentsConnection()->lines();
        QCOMPARE(lines.size(), qsizetype(4));
        // The last point lies 16 below the last tile. The man's line must reach the same y
        // although his side has one tile, so that both lines arrive at the same height.
        QCOMPARE(lines.last().last().y(), qreal(tiles.last()->geometry().bottom() + 1 + 8 + 8));
        // The man without parents gets the placeholder that adds them; his line ends as low.
        QCOMPARE(bar->manParents().size(), qsizetype(1));
        BasePersonConnectionBorderBarViewSubView *addParents = bar->manParents().first().placeholder;
        QVERIFY(addParents);
        QCOMPARE(addParents->geometry().x(), 8);
        QCOMPARE(bar->manParentsConnection()->lines().last().last().y(), lines.last().last().y());

        // A click on a parent asks to edit the parents' family; a right click the parent.
        clickTile(tiles.at(0));
        // Requests pile up in the order of the clicks. value() gives null for a missing entry, so
        // a click that asks for nothing fails the comparison instead of stopping the program.
        QCOMPARE(open.pane.editRequests.value(0), birth);
        clickTile(tiles.at(0), Qt::RightButton);
        QCOMPARE(open.pane.editRequests.value(1), birth->man());
    }

    void addingParents()
    {
        FamilySheet open;
        Person *erik = newPerson(&open.context, "Erik", "Berg", 0);
        Family *family = newFamily(&open.context, erik, nullptr);
        open.showFamily(family);
        EditFamilySheetPane_ParentsBorderBarView *bar = open.parentsBar();
        // There is no woman, so there is nobody to add parents for and her side stays empty,
        // without even a placeholder.
        QVERIFY(bar->womanParents().isEmpty());
        auto *placeholder = qobject_cast<PlaceholderPersonConnectionBorderBarViewSubView *>(
            bar->manParents().value(0).placeholder);
        QVERIFY(placeholder);
        QCOMPARE(placeholder->text(),
            LF("EditFamilySheetPane", "_EditFamilySheetPane_ParentsBorderBarView_AddParents",
                erik->fullName()));
        clickTile(placeholder);
        // The click itself creates the parents' family, with Erik as its child and both parent
        // places empty, and then asks for that family to be edited.
        QCOMPARE(erik->familiesWithPersonAsChild().size(), qsizetype(1));
        Family *parents = erik->familiesWithPersonAsChild().first();
        QCOMPARE(parents->allPersonsInFamily(), (QList<Person *> {erik}));
        QCOMPARE(open.pane.editRequests, (QList<ManagedObject *> {parents}));
    }

    // Both bars on a small family, as a picture (kept with KW_SCREENSHOT_DIR).
    void screenshotOfBothBars()
    {
        FamilySheet open(false, 900);
        Person *erik = newPerson(&open.context, "Erik", "Berg", 0, "1950");
        Person *anna = newPerson(&open.context, "Anna", "Lind", 1, "1952");
        Family *family = newFamily(&open.context, erik, anna);
        // Erik gets parents and Anna none, so the picture shows parent tiles on one side and the
        // placeholder on the other.
        newFamily(&open.context, newPerson(&open.context, "Nils", "Berg", 0, "1920"),
            newPerson(&open.context, "Greta", "Berg", 1, "1922"))
            ->addChildToFamily(erik);
        for (const char *birth : {"1975", "1978", "1981"})
            family->addChildToFamily(newPerson(&open.context, "Child", "Berg", 2, birth));
        open.showFamily(family);
        // Gives the sheet a moment in the event loop to lay out and paint before the window is
        // grabbed.
        runLoopFor(100);
        const QImage picture = open.window.grab().toImage();
        QVERIFY(!picture.isNull());
        // Without the variable nothing is written, and the test checks just that the picture
        // exists and both bars have a height.
        const QString directory = qEnvironmentVariable("KW_SCREENSHOT_DIR");
        if (!directory.isEmpty())
            QVERIFY(picture.save(directory + QStringLiteral("/familyblocks.png")));
        QVERIFY(open.parentsBar()->height() > 0 && open.childsBar()->height() > 0);
    }
};

KW_TEST_MAIN(TestFamilyBlocks)
#include "tst_familyblocks.moc"
