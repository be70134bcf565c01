/*
 * Tests three ways to choose a scope: a pop-up button tied to a list controller, one tied to a
 * chart's options by a binding, and a sheet that reports to a delegate. Before each test init
 * builds a new context with three persons, two Person scopes and one Place scope, and cleanup
 * removes it again. A menu choice runs from the triggered action to the controller or to the bound
 * options. In the other direction, changes start in the context and show in menus after
 * processPendingChanges, and in the sheet's table after a short delay.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Lists/ListsTestFixtures.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Lists/Scopes/ScopeSelectionOptionsPresenterPopUpButton.h"
#include "app/Lists/Scopes/ScopeSelectionPopupButton.h"
#include "app/Lists/Scopes/ScopeSelectionSheet.h"
#include "app/Lists/Scopes/ScopesEditSheet.h"
#include "app/Lists/Scopes/ScopesListModel.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/Scopes/ScopeFilters.h"

#include "platform/Widgets/Binding.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// The menu as the user reads it: titles, "-" for separators, a "*" before the checked item.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->isSeparator()
                ? QStringLiteral("-")
                : (action->isChecked() ? QStringLiteral("*") : QString()) + action->text());
    return texts;
}

// Compares the bare title, without the "*" that menuTexts adds. The first match wins, and a title
// that is not in the menu gives nullptr.
QAction *actionTitled(QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

// Answers the button's question from showEdit, which a test sets before it configures the button,
// and keeps the controllers handed over with edit requests, in order.
class TestPopupDelegate : public ScopeSelectionPopupButtonDelegateProtocol
{
public:
    bool scopeSelectionPopupButtonShouldShowEditScopesMenuEntry(ScopeSelectionPopupButton *) override
    {
        return showEdit;
    }
    void scopeSelectionPopupButtonOpenScopesEditSheetWithSectionedListController(
        ScopeSelectionPopupButton *, SectionedListController *controller) override
    {
        editRequests.append(controller);
    }
    bool showEdit = true;
    QList<SectionedListController *> editRequests;
};

// The options of a chart, as its options view binds them.
class TestChartOptions : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(QVariant selectedScopeUniqueID READ selectedScopeUniqueID WRITE setSelectedScopeUniqueID)
public:
    QObject *asQObject() override { return this; }
    QVariant selectedScopeUniqueID() const { return m_uniqueID; }
    void setSelectedScopeUniqueID(const QVariant &uniqueID)
    {
        // Each call counts as a write, even one with the same value, which is how a test can tell
        // that showing a bound value did not write it back. The notification comes after the new
        // value is stored, so an observer that reads it gets the new one.
        m_uniqueID = uniqueID;
        ++writes;
        didChangeValueForKey(QStringLiteral("selectedScopeUniqueID"));
    }
    int writes = 0;

private:
    QVariant m_uniqueID;
};

class TestSheetDelegate : public ScopeSelectionSheetDelegateProtocol
{
public:
    void scopeSelectionSheetDidSelectScope(ScopeSelectionSheet *, Scope *scope) override
    {
        // Appends rather than replaces, so chosen keeps the choices of several sheets opened one
        // after the other.
        chosen.append(scope);
    }
    Scope *initialScopeToSelectForScopeSelectionSheet(ScopeSelectionSheet *) override { return initial; }
    Scope *initial = nullptr;
    QList<Scope *> chosen;
};

// The scope names of a table, top to bottom.
QStringList rowTexts(QAbstractItemModel *model)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, 0).data().toString());
    return texts;
}

const QString noScope = QStringLiteral("No Scope");
const QString editScopes = QStringLiteral("Edit Scopes…");

} // namespace

class TestScopeChoosers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void popupOffersScopesByNameAndKeepsTheChoice();
    void popupFollowsRenamesAndDeletions();
    void popupWithoutEditEntryKeepsBothSeparators();
    void optionsPopUpWritesTheBoundOptions();
    void selectionSheetOffersTheEntitysScopes();
    void selectionSheetRefreshesOnceAfterABurst();

private:
    SectionedListController *makeController();
    // Created by init and deleted by cleanup, so no person or scope passes from one test to the
    // next.
    ManagedObjectContext *m_context = nullptr;
    ListsTestControllers m_controllers;
    // Both scopes live in m_context and are set again by init. Some tests delete one of them,
    // after which its pointer must not be followed.
    Scope *m_men = nullptr;
    Scope *m_women = nullptr;
};

void TestScopeChoosers::init()
{
    m_context = new ManagedObjectContext;
    // Two women and one man: a list narrowed to the scope "women" holds two of the three persons.
    addPerson(m_context, QStringLiteral("Ada"), QStringLiteral("Lind"))->setGender(int(Gender::Female));
    addPerson(m_context, QStringLiteral("Bert"), QStringLiteral("Lind"))->setGender(int(Gender::Male));
    addPerson(m_context, QStringLiteral("Cora"), QStringLiteral("Stein"))->setGender(int(Gender::Female));
    // Names alike but for their case sort together, by the reader's language.
    m_women = addGenderScope(m_context, QStringLiteral("women"), "female");
    m_men = addGenderScope(m_context, QStringLiteral("Men"), "male");
    // Belongs to another entity, so it must not appear among the scopes offered for Person.
    addGenderScope(m_context, QStringLiteral("Places"), nullptr, QStringLiteral("Place"));
    m_context->processPendingChanges();
}

void TestScopeChoosers::cleanup()
{
    // The controllers were made on this context, so they go before it does.
    m_controllers.clear();
    delete m_context;
    m_context = nullptr;
}

SectionedListController *TestScopeChoosers::makeController()
{
    return m_controllers.make(m_context);
}

void TestScopeChoosers::popupOffersScopesByNameAndKeepsTheChoice()
{
    // Holds the settings that outlive one list: the same owner is given to three buttons in turn,
    // and the choice travels between them through its scopeUniqueID value.
    ListsTestPreferences owner;
    TestPopupDelegate delegate;
    SectionedListController *controller = makeController();
    ScopeSelectionPopupButton button;
    button.configureWithSectionedListController(controller, &owner, &delegate);
    QVERIFY(!controller->scope());
    QCOMPARE(
        menuTexts(button.scopesMenu()), QStringList({"Men", "women", "-", "*" + noScope, "-", editScopes}));
    QCOMPARE(button.text(), noScope);

    // Choosing narrows the list and is stored by the scope's identifier.
    actionTitled(button.scopesMenu(), QStringLiteral("women"))->trigger();
    QCOMPARE(controller->scope(), m_women);
    QCOMPARE(controller->numberOfObjects(), 2);
    QCOMPARE(owner.values.value(QStringLiteral("scopeUniqueID")).toString(), m_women->uniqueID());
    // The check mark moves and does not add up: No Scope loses it as "women" gains it.
    QCOMPARE(menuTexts(button.scopesMenu()), QStringList({"Men", "*women", "-", noScope, "-", editScopes}));
    QCOMPARE(button.text(), QStringLiteral("women"));
    const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        button.resize(180, button.sizeHint().height());
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QDir().mkpath(folder);
        QVERIFY(button.grab().save(folder + QStringLiteral("/scope-popup-button.png")));
        // popup returns at once, unlike exec, so the test can wait for the menu and grab it.
        button.scopesMenu()->popup(button.mapToGlobal(QPoint(0, button.height())));
        QVERIFY(QTest::qWaitForWindowExposed(button.scopesMenu()));
        QVERIFY(button.scopesMenu()->grab().save(folder + QStringLiteral("/scope-popup-menu.png")));
        button.scopesMenu()->close();
    }

    // The next list of the same owner opens with that scope.
    SectionedListController *next = makeController();
    ScopeSelectionPopupButton nextButton;
    nextButton.configureWithSectionedListController(next, &owner, &delegate);
    // Nothing but configuring has happened here: the controller took the scope from the stored
    // identifier, without a click.
    QCOMPARE(next->scope(), m_women);
    QCOMPARE(nextButton.selectedScope(), m_women);

    // No scope is stored as nil, and the next list opens without one.
    actionNamed(nextButton.scopesMenu(), QStringLiteral("noScope"))->trigger();
    QVERIFY(!next->scope());
    // These are two separate facts: the key is present, and its value is nil. Removing the key
    // would fail the first check.
    QVERIFY(owner.values.contains(QStringLiteral("scopeUniqueID")));
    QVERIFY(kvcIsNil(owner.values.value(QStringLiteral("scopeUniqueID"))));
    SectionedListController *third = makeController();
    ScopeSelectionPopupButton thirdButton;
    thirdButton.configureWithSectionedListController(third, &owner, &delegate);
    QVERIFY(!third->scope());
    QCOMPARE(third->numberOfObjects(), 3);

    // The edit entry goes to the delegate with the list's controller.
    actionNamed(thirdButton.scopesMenu(), QStringLiteral("editScopes"))->trigger();
    QCOMPARE(delegate.editRequests, QList<SectionedListController *>({third}));
}

void TestScopeChoosers::popupFollowsRenamesAndDeletions()
{
    ListsTestPreferences owner;
    // The choice is stored before the button exists, so configuring must apply it.
    owner.values.insert(QStringLiteral("scopeUniqueID"), m_men->uniqueID());
    TestPopupDelegate delegate;
    SectionedListController *controller = makeController();
    ScopeSelectionPopupButton button;
    button.configureWithSectionedListController(controller, &owner, &delegate);
    QCOMPARE(controller->scope(), m_men);
    QCOMPARE(button.text(), QStringLiteral("Men"));

    m_men->setScopeName(QStringLiteral("Sons"));
    m_context->processPendingChanges();
    // The test makes no call to the button here: the new name arrives through the context's change
    // processing.
    QCOMPARE(button.text(), QStringLiteral("Sons"));
    QCOMPARE(menuTexts(button.scopesMenu()).first(), QStringLiteral("*Sons"));

    // A deleted scope leaves the list without one; its stored identifier then chooses none.
    m_context->deleteObject(m_men);
    m_context->processPendingChanges();
    QVERIFY(!controller->scope());
    // Men is gone, so the check mark falls back to No Scope and just "women" is left above the
    // first separator.
    QCOMPARE(menuTexts(button.scopesMenu()), QStringList({"women", "-", "*" + noScope, "-", editScopes}));
    SectionedListController *next = makeController();
    ScopeSelectionPopupButton nextButton;
    nextButton.configureWithSectionedListController(next, &owner, &delegate);
    QVERIFY(!next->scope());
    QCOMPARE(nextButton.text(), noScope);
}

void TestScopeChoosers::popupWithoutEditEntryKeepsBothSeparators()
{
    ListsTestPreferences owner;
    TestPopupDelegate delegate;
    delegate.showEdit = false;
    // A list of an entity without scopes.
    SectionedListController *controller = m_controllers.make(m_context, QStringLiteral("Family"));
    ScopeSelectionPopupButton button;
    button.configureWithSectionedListController(controller, &owner, &delegate);
    // Both separators stay, although there is nothing above the first and nothing below the last.
    QCOMPARE(menuTexts(button.scopesMenu()), QStringList({"-", "*" + noScope, "-"}));

    // A torn-down button no longer changes the list.
    button.teardown();
    button.selectScope(nullptr);
    // On a live button the choice of no scope stores nil under scopeUniqueID, so the empty map
    // shows that this one wrote nothing.
    QVERIFY(owner.values.isEmpty());
}

void TestScopeChoosers::optionsPopUpWritesTheBoundOptions()
{
    TestChartOptions options;
    options.setSelectedScopeUniqueID(m_men->uniqueID());
    // The setup itself counted as a write, so the counter starts again before the button is bound.
    options.writes = 0;
    QWidget window;
    window.resize(900, 500);
    // The window owns the button. It is declared after options, so at the end of the test the
    // window and its button are destroyed first.
    auto &button = *new ScopeSelectionOptionsPresenterPopUpButton(&window);
    button.setEntityName(QStringLiteral("Person"));
    button.setManagedObjectContext(m_context);
    // The button is given its entity and context before the binding, so the identifier can be
    // looked up when the bound value arrives.
    QVERIFY(Binding::bind(
        &button, QStringLiteral("selectedScopeUniqueID"), &options, QStringLiteral("selectedScopeUniqueID")));
    // The bound value shows; showing it writes nothing back.
    QCOMPARE(button.selectedScopeUniqueID(), m_men->uniqueID());
    QCOMPARE(menuTexts(button.scopesMenu()), QStringList({"*Men", "women", "-", noScope, "-", editScopes}));
    QCOMPARE(button.text(), QStringLiteral("Men"));
    QCOMPARE(options.writes, 0);

    // The user's choice reaches the options, no scope as nil.
    actionTitled(button.scopesMenu(), QStringLiteral("women"))->trigger();
    QCOMPARE(options.selectedScopeUniqueID().toString(), m_women->uniqueID());
    QCOMPARE(options.writes, 1);
    actionNamed(button.scopesMenu(), QStringLiteral("noScope"))->trigger();
    QVERIFY(kvcIsNil(options.selectedScopeUniqueID()));
    QCOMPARE(options.writes, 2);

    // Options changed elsewhere show here.
    options.setSelectedScopeUniqueID(m_women->uniqueID());
    QCOMPARE(button.text(), QStringLiteral("women"));

    // Deleting the chosen scope elsewhere leaves the no-scope item checked.
    m_context->deleteObject(m_women);
    m_context->processPendingChanges();
    QCOMPARE(menuTexts(button.scopesMenu()), QStringList({"Men", "-", "*" + noScope, "-", editScopes}));
    QCOMPARE(button.text(), noScope);
    QVERIFY(!button.selectedScope());

    // An identifier of another entity's scope, or of none, counts as no scope.
    const QString placeScope =
        static_cast<Scope *>(ScopeMenus::scopesOfEntity(m_context, QStringLiteral("Place")).first())
            ->uniqueID();
    options.setSelectedScopeUniqueID(placeScope);
    QCOMPARE(button.text(), noScope);

    // Unbound, a choice changes only the button.
    Binding::unbind(&button, QStringLiteral("selectedScopeUniqueID"));
    // The counter also rose with the direct calls above, so the test compares with a value taken
    // now and not with a fixed number.
    const int writes = options.writes;
    actionTitled(button.scopesMenu(), QStringLiteral("Men"))->trigger();
    QCOMPARE(button.selectedScopeUniqueID(), m_men->uniqueID());
    QCOMPARE(options.writes, writes);

    // The edit entry opens the scopes editor; closing it offers what was added there.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    actionNamed(button.scopesMenu(), QStringLiteral("editScopes"))->trigger();
    QPushButton *add = nullptr;
    // Triggering the action does not return the editor, so it is found through its visible add
    // button; hidden widgets of that name are passed over. If several are visible, the last one
    // wins.
    for (QWidget *widget : QApplication::allWidgets())
        if (widget->objectName() == QStringLiteral("addScopeButton") && widget->isVisible())
            add = qobject_cast<QPushButton *>(widget);
    QVERIFY(add);
    auto *editor = qobject_cast<QDialog *>(add->window());
    QVERIFY(editor);
    QCOMPARE(editor->parentWidget(), &window);
    addGenderScope(m_context, QStringLiteral("Lind family"), nullptr);
    m_context->processPendingChanges();
    editor->reject();
    QCoreApplication::processEvents();
    // "Lind family" sorts before "Men", so it must be the first item once the editor has closed.
    QCOMPARE(menuTexts(button.scopesMenu()).first(), QStringLiteral("Lind family"));
}

void TestScopeChoosers::selectionSheetOffersTheEntitysScopes()
{
    QWidget window;
    window.resize(900, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // An initial scope of another entity selects no row.
    TestSheetDelegate delegate;
    // The sheet offers Person scopes, so this Place scope has no row to select, and the select
    // button starts disabled.
    delegate.initial = ScopeMenus::scopesOfEntity(m_context, QStringLiteral("Place")).first();
    QPointer<ScopeSelectionSheet> sheet = new ScopeSelectionSheet(QStringLiteral("Person"), m_context);
    sheet->setDelegate(&delegate);
    sheet->openAsSheetModalForWindow(&window);
    // The test gives up its hold while the sheet is open. The sheet lives on until it closes, and
    // the QPointer turning null then shows that it was destroyed.
    sheet->release();
    QCOMPARE(rowTexts(sheet->scopesModel()), QStringList({"Men", "women"}));
    QVERIFY(sheet->scopesTableView()->selectionModel()->selectedRows().isEmpty());
    QVERIFY(!sheet->selectScopeButton()->isEnabled());
    // A click below the rows chooses nothing; the sheet stays.
    sheet->selectScopeAtRow(5);
    QVERIFY(sheet && sheet->isOpen());

    // Edit Scopes opens the scopes editor on top of the sheet.
    QTest::mouseClick(
        sheet->sheet()->findChild<QPushButton *>(QStringLiteral("editScopesButton")), Qt::LeftButton);
    auto *editor = sheet->sheet()->findChild<QDialog *>(QStringLiteral("ScopesEditSheet"));
    QVERIFY(editor && editor->isVisible());
    editor->reject();
    QCoreApplication::processEvents();
    QVERIFY(sheet && sheet->isOpen());

    // Cancel tells the delegate nothing.
    QTest::mouseClick(
        sheet->sheet()->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(delegate.chosen.isEmpty());
    // The destruction may come a little after the click, so the test waits for it instead of
    // checking once.
    QTRY_VERIFY(!sheet);

    // An initial scope of the entity selects its row; the header sorts; Select hands over the row.
    delegate.initial = m_women;
    sheet = new ScopeSelectionSheet(QStringLiteral("Person"), m_context);
    sheet->setDelegate(&delegate);
    sheet->openAsSheetModalForWindow(&window);
    sheet->release();
    // value(0) gives an invalid index with row -1 when nothing is selected, so a missing selection
    // fails the comparison and does not read past the end of the list.
    QCOMPARE(sheet->scopesTableView()->selectionModel()->selectedRows().value(0).row(), 1);
    QVERIFY(sheet->selectScopeButton()->isEnabled());
    sheet->scopesTableView()->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(rowTexts(sheet->scopesModel()), QStringList({"women", "Men"}));
    // The selection follows the scope, not the row number: "women" moves from row 1 to row 0 and
    // stays selected.
    QCOMPARE(sheet->scopesTableView()->selectionModel()->selectedRows().value(0).row(), 0);
    const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QVERIFY(sheet->sheet()->grab().save(folder + QStringLiteral("/scope-selection-sheet.png")));
    }
    QTest::mouseClick(sheet->selectScopeButton(), Qt::LeftButton);
    QCOMPARE(delegate.chosen, QList<Scope *>({m_women}));
    QCoreApplication::processEvents();
    QTRY_VERIFY(!sheet);

    // A double click chooses the clicked row.
    delegate.initial = nullptr;
    sheet = new ScopeSelectionSheet(QStringLiteral("Person"), m_context);
    sheet->setDelegate(&delegate);
    sheet->openAsSheetModalForWindow(&window);
    sheet->release();
    AquaSelectionInfoTableView *table = sheet->scopesTableView();
    const QPoint at = table->visualRect(table->model()->index(0, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(delegate.chosen, QList<Scope *>({m_women, m_men}));
    QTRY_VERIFY(!sheet);
}

void TestScopeChoosers::selectionSheetRefreshesOnceAfterABurst()
{
    QWidget window;
    window.resize(900, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TestSheetDelegate delegate;
    QPointer<ScopeSelectionSheet> sheet = new ScopeSelectionSheet(QStringLiteral("Person"), m_context);
    sheet->setDelegate(&delegate);
    sheet->openAsSheetModalForWindow(&window);
    sheet->release();
    ScopesListModel *model = sheet->scopesModel();
    // A refresh may show as a reset or as changed data, so both signals are counted and later
    // added up.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy updates(model, &QAbstractItemModel::dataChanged);

    // Other changes are not looked at.
    m_context->createNewPerson()->setFirstName(QStringLiteral("Dora"));
    m_context->processPendingChanges();
    QVERIFY(!model->isRefreshPending());

    // Renames in several passes within 0.1 s: the rows are read once, after the last of them.
    QElapsedTimer clock;
    clock.start();
    m_men->setScopeName(QStringLiteral("Sons"));
    m_context->processPendingChanges();
    m_women->setScopeName(QStringLiteral("Daughters"));
    m_context->processPendingChanges();
    // A pass with no change before it must not cause a further reading.
    m_context->processPendingChanges();
    // A scope of another entity in the same burst must not add a row to this sheet.
    addGenderScope(m_context, QStringLiteral("Places too"), nullptr, QStringLiteral("Place"));
    m_context->processPendingChanges();
    QVERIFY(model->isRefreshPending());
    // Still in the old order until then.
    QCOMPARE(model->scopeAtRow(0), m_men);
    // On a slow run the delay may already be over, so silence is demanded only while less time
    // than refreshDelay has passed.
    if (clock.elapsed() < ScopesListModel::refreshDelay)
        QCOMPARE(resets.count() + updates.count(), 0);
    // Waiting runs the event loop, which lets the delayed refresh happen. Daughters comes first
    // now, so the two scopes have changed places.
    QTRY_COMPARE(rowTexts(model), QStringList({"Daughters", "Sons"}));
    // Read once, and nothing more to come.
    QCoreApplication::processEvents();
    QVERIFY(!model->isRefreshPending());
    // Reading the rows after each pass would have given several signals; a sum of 1 shows that the
    // changes were gathered into one refresh.
    QCOMPARE(resets.count() + updates.count(), 1);
    sheet->cancel();
}

KW_TEST_MAIN(TestScopeChoosers)
#include "tst_scopechoosers.moc"
