/*
 * Drives the scope sheets and the scope editor through their real widgets and checks what reaches
 * the context, the stored filter data and the people lists. Before each test, init fills a fresh
 * context with three people and two labels; cleanup closes open dialogs and drops the controllers
 * before it deletes that context. Widgets are looked up by object name among those now visible, so
 * the tests depend on which sheet is on screen at each step. Filters take effect on the scope
 * object while it is edited but reach its stored data only on saving, and several tests check both
 * sides of that line.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Lists/ListsTestFixtures.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Lists/Scopes/ScopeEditView.h"
#include "app/Lists/Scopes/ScopesEditSheet.h"
#include "app/Lists/SectionedListScopeSelectionView.h"
#include "app/Lists/SectionedListView.h"
#include "app/Lists/SegmentedInspectorSectionedListContentViews.h"
#include "app/Lists/SegmentedInspectorView.h"
#include "app/Lists/SelectionWidgets.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/DateCheckTextField.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/Scopes/ScopeFilterComponents.h"
#include "KinweaveCore/Model/Scopes/ScopeFilters.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Message.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

namespace {

// The widget of that name in whichever window shows it.
template<class T>
T *findShown(const QString &name)
{
    // The order of allWidgets() is unspecified, so a name must be unique among visible widgets of
    // the type T. The visibility check also skips a closed sheet whose widgets have not been
    // destroyed yet.
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *found = qobject_cast<T *>(widget);
            found && found->objectName() == name && found->isVisible())
            return found;
    // Null is a normal answer: the tests also use it to show that a widget has gone.
    return nullptr;
}

// Asks the context rather than the sheet's model, so a test can tell what really exists from what
// the table lists. The cast relies on the query naming Scope's own entity, and the isAlive() check
// leaves out deleted scopes.
QList<Scope *> personScopes(ManagedObjectContext *context)
{
    QList<Scope *> scopes;
    for (ManagedObject *object : context->objectsOfEntity(Scope::entityNameOfClass()))
        if (auto *scope = static_cast<Scope *>(object); scope->isAlive() && scope->scopeEntity() == "Person")
            scopes.append(scope);
    return scopes;
}

// A filter with one component of each kind that stores typed values, none chosen at first.
class EveryComponentFilter : public ScopeBaseFilter
{
public:
    // The invalid QVariant given with each component means "nothing chosen", which lets a test
    // tell an untouched component from one holding an empty string or zero.
    EveryComponentFilter()
        : ScopeBaseFilter(QStringLiteral("EveryComponentFilter"), QStringLiteral("name"))
    {
        addComponent(std::make_shared<ScopeFilterSelectionComponent>(QStringLiteral("match"),
                         QStringList {QStringLiteral("contains"), QStringLiteral("is")}),
            QVariant());
        addComponent(std::make_shared<ScopeFilterNumberComponent>(
                         QStringLiteral("count"), QStringLiteral("_Scopes_Placeholder_Text")),
            QVariant());
        addComponent(std::make_shared<ScopeFilterDateComponent>(QStringLiteral("from")), QVariant());
    }
    // An empty test is enough, since this filter is only used to look at stored values and never
    // to select people.
    ScopeObjectTest makeTest(ManagedObjectContext *) const override { return {}; }
};

} // namespace

// Qt Test calls init and cleanup around every other private slot, so each test gets its own
// context and no scopes from the one before.
class TestScopesEditSheet : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aScopeMadeFromTheBarNarrowsTheList();
    void aSavedScopeNarrowsAfterReopening();
    void cancelAfterAddLeavesNothing();
    void deletingAsksUnlessSuppressed();
    void componentsStoreWhatTheyShow();
    void aDateRowStoresWhatItShows();
    void eachComponentStoresAsItShould();
    void theObjectChooserStoresThePickedPerson();

private:
    // The returned pointer is borrowed: the test uses the sheet while it is open and does not
    // release it again.
    ScopesEditSheet *openSheet();
    ManagedObjectContext *m_context = nullptr;
    // Inserted by init and compared by its unique ID; it is valid only until cleanup deletes the
    // context.
    Label *m_family = nullptr;
    // These controllers work on m_context, so they have to be cleared before it is deleted.
    ListsTestControllers m_controllers;
};

void TestScopesEditSheet::init()
{
    // User defaults outlive a single test. A suppression left set would make the delete test find
    // no question to answer.
    UserDefaults::standardUserDefaults()->removeObjectForKey(QStringLiteral("SuppressDeleteScopesAlert"));
    m_context = new ManagedObjectContext;
    // Ada and Cora get the "Family" label below and Bert does not, so a filter on it must bring
    // the list from 3 people to 2.
    Person *ada = addPerson(m_context, QStringLiteral("Ada"), QStringLiteral("Lind"));
    addPerson(m_context, QStringLiteral("Bert"), QStringLiteral("Lind"));
    Person *cora = addPerson(m_context, QStringLiteral("Cora"), QStringLiteral("Stein"));
    // "Family" sorts before "Work": the first label is the one the new filter takes.
    m_family = m_context->insertNew<Label>();
    m_family->setTitle(QStringLiteral("Family"));
    m_context->insertNew<Label>()->setTitle(QStringLiteral("Work"));
    ada->addLabel(m_family);
    cora->addLabel(m_family);
    // Settles the insertions and label changes before a test builds lists or sheets on the
    // context.
    m_context->processPendingChanges();
}

void TestScopesEditSheet::cleanup()
{
    // A failed check returns from its test at once and can leave sheets open. They would still
    // work on the context deleted below, and findShown could pick their widgets in the next test.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            dialog->reject();
    QCoreApplication::processEvents();
    // Controllers go before the context they read from; the other way round they would hold a
    // dangling pointer.
    m_controllers.clear();
    delete m_context;
    m_context = nullptr;
    UserDefaults::standardUserDefaults()->removeObjectForKey(QStringLiteral("SuppressDeleteScopesAlert"));
}

ScopesEditSheet *TestScopesEditSheet::openSheet()
{
    auto *sheet = new ScopesEditSheet(QStringLiteral("Person"), m_context);
    sheet->openAsSheetModalForWindow(nullptr);
    // Gives up the reference that came with new. Callers go on using the pointer, so they rely on
    // the open sheet keeping itself alive, and must not touch it once it has closed.
    sheet->release();
    return sheet;
}

void TestScopesEditSheet::aScopeMadeFromTheBarNarrowsTheList()
{
    // Declared before the window on purpose: locals are destroyed in reverse order, so the window
    // takes its child bar with it while the preferences given to the bar still exist.
    ListsTestPreferences preferences;
    QWidget window;
    window.resize(500, 400);
    SectionedListController *controller = m_controllers.make(m_context);
    auto *bar = new SectionedListScopeSelectionView(&preferences, controller, &window);
    bar->resize(280, 28);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The starting count with no scope chosen, against which the narrowing at the end is measured.
    QCOMPARE(controller->numberOfObjects(), 3);

    // The bar's menu opens the editor.
    std::unique_ptr<QMenu> menu(bar->menuForScopesReturnActiveScopeMenuItemPointer(nullptr));
    QAction *edit = actionNamed(menu.get(), QStringLiteral("editScopes"));
    QVERIFY(edit);
    // Triggering the action runs what a click would run without showing the menu, whose own event
    // loop would hold up the test.
    edit->trigger();
    QCoreApplication::processEvents();
    auto *add = findShown<QPushButton>(QStringLiteral("addScopeButton"));
    QVERIFY(add);
    auto *table = findShown<AquaSelectionInfoTableView>(QStringLiteral("scopesTableView"));
    QVERIFY(table);
    // The context starts without scopes. The table pointer is kept, because the same table is read
    // again once the editor has closed.
    QCOMPARE(table->model()->rowCount(), 0);
    QTest::mouseClick(add, Qt::LeftButton);
    QCoreApplication::processEvents();

    // The scope's editor: a label filter takes the first label at once.
    auto *addFilter = findShown<QPushButton>(QStringLiteral("addFilterButton"));
    QVERIFY(addFilter);
    QVERIFY(findShown<ScopeNoFiltersMessageView>(QStringLiteral("noFiltersMessage")));
    QAction *labelFilter = actionNamed(addFilter->menu(), QStringLiteral("addFilter_label"));
    QVERIFY(labelFilter);
    labelFilter->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!findShown<ScopeNoFiltersMessageView>(QStringLiteral("noFiltersMessage")));
    auto *labels = findShown<QComboBox>(QStringLiteral("component_label"));
    QVERIFY(labels);
    QCOMPARE(labels->currentText(), QStringLiteral("Family"));

    // Emptying the name disables Done; a name enables it again.
    auto *name = findShown<QLineEdit>(QStringLiteral("scopeNameTextField"));
    auto *done = findShown<QPushButton>(QStringLiteral("doneButton"));
    QVERIFY(name && done);
    // A new scope has no name of its own, so the field shows the display text that Scope gives for
    // an empty name.
    QCOMPARE(name->text(), Scope::scopeNameToDisplayForName(QString()));
    // Without selecting everything first, Backspace would remove only the last character and the
    // field would not become empty.
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    QVERIFY(!done->isEnabled());
    QTest::keyClicks(name, QStringLiteral("Family members"));
    QVERIFY(done->isEnabled());
    QTest::mouseClick(done, Qt::LeftButton);
    QCoreApplication::processEvents();

    // Back in the list of scopes: the new one is listed; closing chooses it in the bar.
    QTRY_COMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("Family members"));
    auto *close = findShown<QPushButton>(QStringLiteral("closeButton"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(controller->scope());
    QCOMPARE(controller->scope()->scopeName(), QStringLiteral("Family members"));
    // The controller may refetch after the scope has been set, so the count is polled. Ada and
    // Cora remain; Bert has no label.
    QTRY_COMPARE(controller->numberOfObjects(), 2);
    QCOMPARE(bar->textField()->text(), QStringLiteral("Family members"));

    // What is stored reads back as the same filter.
    const QList<ScopeFilterPointer> stored =
        Scope::filtersFromData(controller->scope()->scopeFiltersData(), QStringLiteral("Person"));
    QCOMPARE(stored.size(), 1);
    // The filter holds the label's unique ID, not the title that the combo box shows.
    QCOMPARE(stored.first()->selectedString(QStringLiteral("label")), m_family->uniqueID());
}

void TestScopesEditSheet::aSavedScopeNarrowsAfterReopening()
{
    const QString path = TestEnvironment::current()->path() + QStringLiteral("/Scopes.kinweave");
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    QVERIFY(package->open());
    ManagedObjectContext *context = package->managedObjectContext();
    // One of two people gets the only label here, so a filter that works gives 1, while one lost
    // on the way to disk would give 2.
    Person *ada = addPerson(context, QStringLiteral("Ada"), QStringLiteral("Lind"));
    addPerson(context, QStringLiteral("Bert"), QStringLiteral("Lind"));
    auto *family = context->insertNew<Label>();
    family->setTitle(QStringLiteral("Family"));
    ada->addLabel(family);
    context->processPendingChanges();

    // Made in the editor as the user makes it: Add, a label filter, a name, Done.
    {
        // The inner block ends the window's life before the package and its context are dropped
        // further down.
        QWidget window;
        window.resize(500, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *sheet = new ScopesEditSheet(QStringLiteral("Person"), context);
        sheet->openAsSheetModalForWindow(&window);
        sheet->release();
        // The clicks follow one another without waiting, so each sheet has to show its widgets by
        // the time the previous click returns.
        QTest::mouseClick(findShown<QPushButton>(QStringLiteral("addScopeButton")), Qt::LeftButton);
        auto *addFilter = findShown<QPushButton>(QStringLiteral("addFilterButton"));
        QVERIFY(addFilter);
        actionNamed(addFilter->menu(), QStringLiteral("addFilter_label"))->trigger();
        auto *name = findShown<QLineEdit>(QStringLiteral("scopeNameTextField"));
        // The field already shows a default name; selecting it makes the typed text replace it
        // instead of adding to it.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Kin"));
        QTest::mouseClick(findShown<QPushButton>(QStringLiteral("doneButton")), Qt::LeftButton);
        QTest::mouseClick(findShown<QPushButton>(QStringLiteral("closeButton")), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    Message error;
    QVERIFY2(package->save(&error), qPrintable(error.text()));
    // With the old controller dropped, asking for the same path again has to read the package from
    // disk instead of returning the one in memory. The people and the label made above belong to
    // the old context and must not be used from here on.
    CoreDataPackageController::removePackageController(package);

    package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    QVERIFY(package->open());
    context = package->managedObjectContext();
    SectionedListController controller(context, QStringLiteral("Person"), {});
    controller.setShouldUseSections(false);
    QCOMPARE(controller.numberOfObjects(), 2);
    QCOMPARE(controller.availableScopes().size(), 1);
    // The scope is set by hand; the test is about what the scope itself kept, not about which one
    // was chosen before.
    controller.setScope(controller.availableScopes().first());
    QCOMPARE(controller.scope()->scopeName(), QStringLiteral("Kin"));
    QCOMPARE(controller.numberOfObjects(), 1);
    // The controller is a local and outlives the next call, so it has to let go of the context
    // before the package is removed.
    controller.teardown();
    CoreDataPackageController::removePackageController(package);
}

void TestScopesEditSheet::cancelAfterAddLeavesNothing()
{
    ScopesEditSheet *sheet = openSheet();
    // Add inserts the scope into the context at once, before the editor is confirmed, which is why
    // the count is already 1 below and why Cancel has to delete it again.
    sheet->addScope();
    QCoreApplication::processEvents();
    QVERIFY(sheet->openScopeEditSheet());
    QCOMPARE(personScopes(m_context).size(), 1);
    // Gives Cancel an edit to throw away as well as the new scope.
    sheet->openScopeEditSheet()->scopeEditView()->addScopeFilter(
        QString::fromLatin1(ScopeFilterClass::Gender), QStringLiteral("gender"));
    auto *cancel = findShown<QPushButton>(QStringLiteral("cancelButton"));
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCoreApplication::processEvents();
    m_context->processPendingChanges();
    QVERIFY(personScopes(m_context).isEmpty());
    // The sheet must also forget the ID it noted on Add, or it would go on naming a scope that no
    // longer exists.
    QVERIFY(sheet->addedScopeUniqueID().isEmpty());

    // Escape in the editor of an existing scope forgets its edits too.
    auto *kept = m_context->insertNew<Scope>();
    kept->setScopeEntity(QStringLiteral("Person"));
    kept->setScopeName(QStringLiteral("Kept"));
    m_context->processPendingChanges();
    // This scope was made without the sheet, so its model has to notice it by itself; polling
    // gives it time. As the only person scope left, it must be at row 0.
    QTRY_COMPARE(sheet->scopesModel()->rowOfObject(kept), 0);
    sheet->editScopeAtRow(0);
    QVERIFY(sheet->openScopeEditSheet());
    sheet->openScopeEditSheet()->scopeEditView()->addScopeFilter(
        QString::fromLatin1(ScopeFilterClass::Gender), QStringLiteral("gender"));
    // The filter is on the scope object as soon as its row is added, so rejecting has to undo it
    // there and not merely skip the saving.
    QCOMPARE(kept->scopeFilters().size(), 1);
    // QDialog turns Escape into reject(), so this takes the same path as the key.
    sheet->openScopeEditSheet()->sheet()->reject();
    QCoreApplication::processEvents();
    QVERIFY(kept->isAlive());
    QCOMPARE(kept->scopeFilters().size(), 0);
    // Untouched data and data that holds an empty list of filters are both accepted, as they mean
    // the same.
    QVERIFY(kept->scopeFiltersData().isEmpty()
        || Scope::filtersFromData(kept->scopeFiltersData(), QStringLiteral("Person")).isEmpty());
}

void TestScopesEditSheet::deletingAsksUnlessSuppressed()
{
    auto addNamed = [this](const QString &name) {
        auto *scope = m_context->insertNew<Scope>();
        scope->setScopeEntity(QStringLiteral("Person"));
        scope->setScopeName(name);
        return scope;
    };
    addNamed(QStringLiteral("A"));
    addNamed(QStringLiteral("B"));
    // A scope of another entity is never listed.
    m_context->insertNew<Scope>()->setScopeEntity(QStringLiteral("Place"));
    m_context->processPendingChanges();
    ScopesEditSheet *sheet = openSheet();
    QTRY_COMPARE(sheet->scopesModel()->rowCount(), 2);
    const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    // Pictures are taken only when the variable names a folder; an ordinary run skips this block.
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QVERIFY(sheet->sheet()->grab().save(folder + QStringLiteral("/scopes-sheet.png")));
    }
    auto *remove = findShown<QPushButton>(QStringLiteral("deleteScopeButton"));
    // Delete is disabled until a row is selected, so it cannot be pressed without a scope to act
    // on.
    QVERIFY(remove && !remove->isEnabled());
    sheet->scopesTableView()->selectRow(0);
    QVERIFY(remove->isEnabled());

    // Cancel with the box ticked keeps the scope but stores the box.
    QTest::mouseClick(remove, Qt::LeftButton);
    // The click has returned while the question is still open, so the box does not block and the
    // test can answer it here.
    QMessageBox *question = sheet->openQuestion();
    QVERIFY(question);
    QVERIFY(question->checkBox());
    question->checkBox()->setChecked(true);
    // Cancel is found by its role because the text on the button can depend on the language.
    for (QAbstractButton *button : question->buttons())
        if (question->buttonRole(button) == QMessageBox::RejectRole)
            button->click();
    QCoreApplication::processEvents();
    QCOMPARE(personScopes(m_context).size(), 2);
    QVERIFY(UserDefaults::standardUserDefaults()->boolForKey(QStringLiteral("SuppressDeleteScopesAlert")));

    // Now it deletes without asking.
    sheet->scopesTableView()->selectRow(0);
    QTest::mouseClick(remove, Qt::LeftButton);
    // With the suppression stored by the cancelled question, the click deletes directly and no
    // message box exists.
    QVERIFY(!sheet->openQuestion());
    m_context->processPendingChanges();
    QCOMPARE(personScopes(m_context).size(), 1);
    // Row 0 held "A", so "B" is left. The "Place" scope is not counted, because personScopes
    // checks the entity.
    QCOMPARE(personScopes(m_context).first()->scopeName(), QStringLiteral("B"));
    QTRY_COMPARE(sheet->scopesModel()->rowCount(), 1);
}

void TestScopesEditSheet::componentsStoreWhatTheyShow()
{
    auto *scope = m_context->insertNew<Scope>();
    scope->setScopeEntity(QStringLiteral("Person"));
    // The view stands alone without its sheet, so there is no Done button and the test calls
    // saveChanges itself.
    ScopeEditView view(scope);
    view.resize(800, 400);
    view.addScopeFilter(QString::fromLatin1(ScopeFilterClass::Text), QStringLiteral("name"));
    view.addScopeFilter(QString::fromLatin1(ScopeFilterClass::Label), QStringLiteral("label"));
    view.addScopeFilter(QString::fromLatin1(ScopeFilterClass::Relative), QStringLiteral("relative"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Added as Text, Label, Relative and listed from the top, the rows read Relative (0), Label
    // (1), Text (2). The list is a copy, which lets the loop further down delete rows while
    // walking over it.
    const QList<ScopeFilterStackView *> rows = view.scopeStackView()->filterStackViews();
    QCOMPARE(rows.size(), 3);
    // New filters go to the top.
    QCOMPARE(rows.at(0)->filter()->filterClass(), QString::fromLatin1(ScopeFilterClass::Relative));
    QCOMPARE(rows.at(1)->filter()->selectedString(QStringLiteral("label")), m_family->uniqueID());
    auto *text = qobject_cast<QLineEdit *>(rows.at(2)->viewForComponentKey(QStringLiteral("text")));
    QVERIFY(text);
    QTest::keyClicks(text, QStringLiteral("Li"));
    // The text reaches the filter as it is typed, without Enter or a change of focus.
    QCOMPARE(rows.at(2)->filter()->selectedString(QStringLiteral("text")), QStringLiteral("Li"));
    // Nothing is stored until saved; Done saves what the rows show.
    QVERIFY(scope->scopeFiltersData().isEmpty()
        || Scope::filtersFromData(scope->scopeFiltersData(), QStringLiteral("Person")).isEmpty());
    view.saveChanges();
    // All three are stored, including the Relative filter for which nobody has been picked.
    QCOMPARE(Scope::filtersFromData(scope->scopeFiltersData(), QStringLiteral("Person")).size(), 3);

    // Deleting a row removes its filter at once; once the rows have closed up after the last one,
    // the message is back.
    for (ScopeFilterStackView *row : rows)
        row->deleteFilter();
    // The filters and the list of rows are empty at once; only the message waits for the closing
    // animation, so it alone is polled.
    QCOMPARE(scope->scopeFilters().size(), 0);
    QVERIFY(view.scopeStackView()->filterStackViews().isEmpty());
    QTRY_VERIFY(view.scopeStackView()->messageView());

    // On screen a new row makes room, then fades in until it is drawn as any other.
    view.addScopeFilter(QString::fromLatin1(ScopeFilterClass::Gender), QStringLiteral("gender"));
    // value(0) gives null for an empty list where at(0) would assert, so a missing row fails the
    // check below instead of stopping the program.
    ScopeFilterStackView *fading = view.scopeStackView()->filterStackViews().value(0);
    QVERIFY(fading && fading->graphicsEffect());
    QVERIFY(!view.scopeStackView()->messageView());
    QTRY_VERIFY(!fading->graphicsEffect());
    // QWIDGETSIZE_MAX is Qt's "no limit". A height cap left over from making room would keep the
    // row from growing later.
    QCOMPARE(fading->maximumHeight(), QWIDGETSIZE_MAX);
    fading->deleteFilter();
    QTRY_VERIFY(view.scopeStackView()->messageView());

    // Without animations a new row stands opaque at once, and the message returns at once.
    UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    view.addScopeFilter(QString::fromLatin1(ScopeFilterClass::Gender), QStringLiteral("gender"));
    ScopeFilterStackView *plain = view.scopeStackView()->filterStackViews().value(0);
    QVERIFY(plain && !plain->graphicsEffect());
    QVERIFY(!view.scopeStackView()->messageView());
    plain->deleteFilter();
    QVERIFY(view.scopeStackView()->messageView());
    // Removing the key, rather than setting it to true, goes back to the default for the tests
    // that follow.
    UserDefaults::standardUserDefaults()->removeObjectForKey(QStringLiteral("AnimateGUIElements"));

    const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        // The editor as the user sees it, once its rows have faded in.
        auto *editor = new ScopeEditSheet(scope);
        editor->openAsSheetModalForWindow(nullptr);
        editor->release();
        ScopeEditView *shown = editor->scopeEditView();
        QVERIFY(QTest::qWaitForWindowExposed(editor->sheet()));
        QCoreApplication::processEvents();
        QDir().mkpath(folder);
        QVERIFY(editor->sheet()->grab().save(folder + QStringLiteral("/scope-editor-empty.png")));
        shown->addScopeFilter(QString::fromLatin1(ScopeFilterClass::Text), QStringLiteral("name"));
        shown->addScopeFilter(QString::fromLatin1(ScopeFilterClass::Label), QStringLiteral("label"));
        shown->addScopeFilter(QString::fromLatin1(ScopeFilterClass::Relative), QStringLiteral("relative"));
        // The first row is the newest one, so its fade is the one to wait for before taking the
        // picture.
        QTRY_VERIFY(!shown->scopeStackView()->filterStackViews().first()->graphicsEffect());
        QVERIFY(editor->sheet()->grab().save(folder + QStringLiteral("/scope-editor.png")));
        // Closes the editor without saving the filters added for the picture.
        editor->cancel();
    }
}

void TestScopesEditSheet::aDateRowStoresWhatItShows()
{
    auto *scope = m_context->insertNew<Scope>();
    scope->setScopeEntity(QStringLiteral("Person"));
    ScopeEditView view(scope);
    view.addScopeFilter(QString::fromLatin1(ScopeFilterClass::Event), QStringLiteral("personEvent"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    ScopeFilterStackView *row = view.scopeStackView()->filterStackViews().value(0);
    QVERIFY(row);
    auto *from = qobject_cast<QLineEdit *>(row->viewForComponentKey(QStringLiteral("fromDate")));
    QVERIFY(from);
    QVERIFY(!from->text().isEmpty());
    // The filter selects by the date the row shows.
    QCOMPARE(row->filter()->selectedString(QStringLiteral("fromDate")), from->text());
    // Kept apart because the field is overwritten next, while the filter must go on holding this
    // date.
    const QString shown = from->text();
    // Text that is no date is not written; emptying the field is.
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("not a date at all"));
    QCOMPARE(row->filter()->selectedString(QStringLiteral("fromDate")), shown);
    from->selectAll();
    QTest::keyClick(from, Qt::Key_Backspace);
    // An empty field is a valid entry that clears the date, unlike unreadable text, which leaves
    // the last good one in place.
    QCOMPARE(row->filter()->selectedString(QStringLiteral("fromDate")), QString());
}

void TestScopesEditSheet::eachComponentStoresAsItShould()
{
    auto *scope = m_context->insertNew<Scope>();
    scope->setScopeEntity(QStringLiteral("Person"));
    ScopeEditView view(scope);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto filter = std::make_shared<EveryComponentFilter>();
    filter->setScope(scope);
    // addScopeFilter builds filters from a class name and cannot know a class local to this test,
    // so the filter goes straight to the stack view.
    view.scopeStackView()->addFilter(filter);
    ScopeFilterStackView *row = view.scopeStackView()->filterStackViews().value(0);
    QVERIFY(row);
    // Held by reference, so each later check sees what the components have written since.
    const QVariantMap &stored = filter->selectionDictionary();

    // A choice shows no item and stores nothing until the user chooses.
    auto *match = row->findChild<QComboBox *>(QStringLiteral("component_match"));
    QVERIFY(match);
    QCOMPARE(match->currentIndex(), -1);
    QVERIFY(!stored.value(QStringLiteral("match")).isValid());
    // Setting the index from code does not emit activated(), which QComboBox keeps for choices by
    // the user, so the signal is sent by hand. Index 1 of "contains", "is" is "is".
    match->setCurrentIndex(1);
    emit match->activated(1);
    QCOMPARE(stored.value(QStringLiteral("match")).toString(), QStringLiteral("is"));

    // A number field takes digits only and stores a number.
    auto *count = qobject_cast<QLineEdit *>(row->viewForComponentKey(QStringLiteral("count")));
    QVERIFY(count && count->text().isEmpty());
    // The "x" is refused and the digits around it stay, so "4x2" becomes "42".
    QTest::keyClicks(count, QStringLiteral("4x2"));
    QCOMPARE(count->text(), QStringLiteral("42"));
    // The type is checked by itself because toLongLong() would also turn a stored string "42" into
    // 42.
    QCOMPARE(stored.value(QStringLiteral("count")).typeId(), QMetaType::LongLong);
    QCOMPARE(stored.value(QStringLiteral("count")).toLongLong(), 42);

    // A new date row stores the date it shows; its calendar button stands right of it, opaque.
    auto *from = qobject_cast<DateCheckTextField *>(row->viewForComponentKey(QStringLiteral("from")));
    QVERIFY(from && !from->text().isEmpty());
    QCOMPARE(stored.value(QStringLiteral("from")).toString(), from->text());
    // The fade acts on the whole row through a graphics effect, so the row is settled before the
    // button is examined.
    QTRY_VERIFY(!row->graphicsEffect());
    QVERIFY(from->datePickerButton());
    QCOMPARE(from->alphaValueOfPickerButton(), 1.0);
    // geometry() is relative to the parent, so these comparisons need the field and both buttons
    // to share one. QRect's right() is left + width - 1: a field at 100 with width 80 ends at 179,
    // and the button may start at 180.
    QVERIFY(from->datePickerButton()->geometry().left() > from->geometry().right());
    QVERIFY(from->datePickerButton()->geometry().right()
        < row->findChild<QToolButton *>(QStringLiteral("deleteFilterButton"))->geometry().left());
}

void TestScopesEditSheet::theObjectChooserStoresThePickedPerson()
{
    auto *scope = m_context->insertNew<Scope>();
    scope->setScopeEntity(QStringLiteral("Person"));
    ScopeEditView view(scope);
    view.resize(800, 600);
    view.addScopeFilter(QString::fromLatin1(ScopeFilterClass::Relative), QStringLiteral("relative"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    ScopeFilterStackView *row = view.scopeStackView()->filterStackViews().value(0);
    // Searched by type without a name, which finds the one chooser that a Relative row is expected
    // to have.
    auto *chooser = row->findChild<ScopeFilterBaseObjectSelectionComponentView *>();
    QVERIFY(chooser);
    QVERIFY(row->filter()->selectedString(QStringLiteral("person")).isEmpty());
    QTest::mouseClick(chooser, Qt::LeftButton);
    // The picker is asked for only after the click, which is what opens it.
    auto *picker = qobject_cast<PersonSelectionWidget *>(chooser->selectionWidget());
    QVERIFY(picker && picker->isOpen());
    SectionedListView *list = picker->tabs().first()->sectionedListView();
    AquaSelectionContextualTableView *table = list->tableView();
    // Double-click the first person row (section rows choose nothing).
    for (int r = 0; r < table->model()->rowCount(); ++r) {
        const QPoint at = table->visualRect(table->model()->index(r, 0)).center();
        // The single click is a probe: on a section row selectedPerson() stays null and the loop
        // moves on to the next row.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        if (picker->selectedPerson()) {
            // The double click takes the person. The loop has to end here, since the picker need
            // not still be showing the table afterwards.
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
            break;
        }
    }
    const QString stored = row->filter()->selectedString(QStringLiteral("person"));
    QVERIFY(!stored.isEmpty());
    // Looking the stored value up as a Person proves that it is a unique ID and not the name on
    // display.
    auto *person = m_context->objectForUniqueID(stored, QStringLiteral("Person"));
    QVERIFY(person);
    QCOMPARE(chooser->textField()->text(),
        ScopeFilterBaseObjectSelectionComponent::displayNameForSelectedObjectInFilter(
            row->filter().get(), QStringLiteral("person")));
}

// Q_OBJECT is used in a .cpp file, so the moc output has to be included after the class; without
// it the test would not link.
KW_TEST_MAIN(TestScopesEditSheet)
#include "tst_scopeseditsheet.moc"
