#include "tests/support/TestSupport.h"

#include "tests/app/Lists/ListsTestFixtures.h"

#include "app/Lists/ListsPreferenceKeys.h"
#include "app/Lists/SectionedListScopeSelectionView.h"
#include "app/Lists/SectionedListSortAndSectioningView.h"
#include "app/Lists/SectionedListTableViewConnector.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/Scopes/ScopeFilters.h"
#include "platform/ClassRegistry.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Written out as a literal: if the bar read another key, a stored scope would go unnoticed and the
// "a stored scope" row would fail with Men instead of Women.
const char scopeKey[] = "ScopesScopeUniqueIDSelectionKeyForPreferences";
// Kept in place of an identifier when the user picks No Scope. An absent key means something else:
// then the bar takes the first scope by name.
const char noScopeMarker[] = "ScopesNoScopeSelectedValueForPreferences";

// Stands in for the scopes editor: it opens, and the test closes it with or without a new scope.
class StandInScopesEditSheet : public BaseSheet
{
public:
    StandInScopesEditSheet(const QString &entityName, ManagedObjectContext *)
    {
        openedFor = entityName;
        lastOpened = this;
        // Called from this constructor, where virtual calls already reach this class's overrides;
        // from the BaseSheet constructor they would not.
        init();
    }
    ~StandInScopesEditSheet() override
    {
        // A newer sheet may have replaced this one. If sheet A is destroyed after B was opened,
        // the pointer has to stay on B.
        if (lastOpened == this)
            lastOpened = nullptr;
    }
    static inline StandInScopesEditSheet *lastOpened = nullptr;
    static inline QString openedFor;

protected:
    QWidget *manuallyCreateContentView() override { return new QWidget; }
};

// A separator becomes "-", so one comparison checks the texts, the order and the grouping of a
// menu.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

class TestScopeSelectionView : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after each test function and each data row, so
    // every run gets new persons and scopes.
    void init();
    void cleanup();
    void firstChoiceFollowsWhatIsStored_data();
    void firstChoiceFollowsWhatIsStored();
    void choosingFromTheMenuIsKept();
    void renamingTheChosenScopeUpdatesTheBar();
    void editEntryOnlyWithAnEditorAndNotReadOnly();
    void aScopeAddedInTheEditorIsChosen();
    void screenshotOfTheScopeBar();

private:
    SectionedListController *makeController();
    ManagedObjectContext *m_context = nullptr;
    Scope *m_women = nullptr;
    Scope *m_men = nullptr;
    ListsTestControllers m_controllers;
};

void TestScopeSelectionView::init()
{
    m_context = new ManagedObjectContext;
    // Three women and two men: the count is 3 with the women's scope, 2 with the men's and 5 with
    // none. As the three differ, numberOfObjects() alone tells which filter is active.
    const struct
    {
        const char *first, *last;
        Gender gender;
    } people[] = {{"Ada", "Lind", Gender::Female}, {"Bert", "Lind", Gender::Male},
        {"Cora", "Stein", Gender::Female}, {"Dirk", "Stein", Gender::Male}, {"Elke", "Voss", Gender::Female}};
    for (const auto &p : people)
        addPerson(m_context, QString::fromLatin1(p.first), QString::fromLatin1(p.last))
            ->setGender(int(p.gender));
    // "Women" sorts after "Men": the first by name is the men's scope.
    m_women = addGenderScope(m_context, QStringLiteral("Women"), "female");
    m_men = addGenderScope(m_context, QStringLiteral("Men"), "male");
    // Flushes the inserts now, so that they are not still pending when a test starts to make its
    // own changes.
    m_context->processPendingChanges();
}

void TestScopeSelectionView::cleanup()
{
    // The controllers go first, because they were made on the context that is deleted next.
    m_controllers.clear();
    delete m_context;
    m_context = nullptr;
}

SectionedListController *TestScopeSelectionView::makeController()
{
    return m_controllers.make(m_context);
}

void TestScopeSelectionView::firstChoiceFollowsWhatIsStored_data()
{
    QTest::addColumn<QString>("stored"); // "" for nothing stored; "$women", "$deleted" stand for identifiers
    QTest::addColumn<QString>("expectedScope");
    QTest::addColumn<int>("expectedCount");
    QTest::newRow("nothing stored: the first by name") << ""
                                                       << "Men" << 2;
    QTest::newRow("the no-scope marker") << noScopeMarker << "" << 5;
    QTest::newRow("a stored scope") << "$women"
                                    << "Women" << 3;
    // An identifier that leads to no scope counts as no scope. Falling back to the first by name
    // would give Men and 2 instead.
    QTest::newRow("a deleted scope") << "$deleted"
                                     << "" << 5;
}

void TestScopeSelectionView::firstChoiceFollowsWhatIsStored()
{
    QFETCH(QString, stored);
    QFETCH(QString, expectedScope);
    QFETCH(int, expectedCount);
    ListsTestPreferences preferences;
    // Qt Test calls the data function before init() has made the scopes for a row, so the table
    // can hold placeholders but no identifiers. They are replaced here.
    if (stored == QLatin1String("$women")) {
        stored = m_women->uniqueID();
    } else if (stored == QLatin1String("$deleted")) {
        Scope *gone = addGenderScope(m_context, QStringLiteral("Gone"), "unknown");
        // The identifier is read before the deletion, while the object may still be used.
        stored = gone->uniqueID();
        m_context->deleteObject(gone);
        m_context->processPendingChanges();
    }
    // For "nothing stored" the key must be missing altogether, not present with an empty value.
    if (!stored.isEmpty())
        preferences.values.insert(QLatin1String(scopeKey), stored);
    const QVariantMap before = preferences.values;
    SectionedListController *controller = makeController();
    SectionedListScopeSelectionView bar(&preferences, controller);
    bar.resize(280, 28);
    // The bar has chosen by the end of its constructor; no show() or event loop is needed. Without
    // a scope a null QString is compared with the "" of the table, and QString treats the two as
    // equal.
    QCOMPARE(controller->scope() ? controller->scope()->scopeName() : QString(), expectedScope);
    QCOMPARE(bar.selectedScope(), controller->scope());
    QCOMPARE(controller->numberOfObjects(), expectedCount);
    QCOMPARE(bar.textField()->text(), expectedScope.isEmpty() ? QStringLiteral("No Scope") : expectedScope);
    QCOMPARE(bar.scopeIconFraction(), expectedScope.isEmpty() ? 0.5 : 1.0);
    // Opening a list writes nothing.
    QCOMPARE(preferences.values, before);
}

void TestScopeSelectionView::choosingFromTheMenuIsKept()
{
    ListsTestPreferences preferences;
    SectionedListController *controller = makeController();
    // On the heap, so that this bar can be destroyed halfway through and a second one opened on
    // the same preferences.
    auto bar = std::make_unique<SectionedListScopeSelectionView>(&preferences, controller);
    bar->resize(280, 28);
    bar->show();
    QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
    // A click opens the menu with the current choice checked.
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, QPoint(140, 14));
    QMenu *menu = bar->scopesMenu();
    QVERIFY(menu);
    // The first four entries fix the indices used below: 0 is Men, 1 is Women, 2 the separator and
    // 3 No Scope. What follows them depends on whether an editor is registered.
    QCOMPARE(menuTexts(menu).mid(0, 4), (QStringList {"Men", "Women", "-", "No Scope"}));
    QVERIFY(menu->actions().at(0)->isChecked());
    menu->actions().at(1)->trigger();
    // Triggering an action from code does not close the menu as a click would.
    menu->close();
    QCOMPARE(controller->scope(), m_women);
    QCOMPARE(preferences.values.value(QLatin1String(scopeKey)).toString(), m_women->uniqueID());
    QCOMPARE(bar->textField()->text(), QStringLiteral("Women"));
    QCOMPARE(controller->numberOfObjects(), 3);

    QAction *active = nullptr;
    // This builds the menu without showing it and reports the checked entry through the pointer.
    // The menu is the caller's to delete.
    QMenu *second = bar->menuForScopesReturnActiveScopeMenuItemPointer(&active);
    QCOMPARE(active, second->actions().at(1));
    second->actions().at(3)->trigger();
    delete second;
    QVERIFY(!controller->scope());
    // The marker is written instead of removing the key. Without the key the next bar would choose
    // Men again.
    QCOMPARE(
        preferences.values.value(QLatin1String(scopeKey)).toString(), QString::fromLatin1(noScopeMarker));
    QCOMPARE(controller->numberOfObjects(), 5);

    // A later opening keeps no scope although scopes exist.
    bar.reset();
    // A new controller as well, so that the missing scope can come from the preferences alone.
    SectionedListScopeSelectionView reopened(&preferences, makeController());
    QVERIFY(!reopened.selectedScope());
    QCOMPARE(reopened.textField()->text(), QStringLiteral("No Scope"));
}

void TestScopeSelectionView::renamingTheChosenScopeUpdatesTheBar()
{
    ListsTestPreferences preferences;
    preferences.values.insert(QLatin1String(scopeKey), m_women->uniqueID());
    SectionedListController *controller = makeController();
    SectionedListScopeSelectionView bar(&preferences, controller);
    bar.resize(280, 28);
    m_women->setScopeName(QStringLiteral("All the women"));
    m_context->processPendingChanges();
    QCOMPARE(bar.textField()->text(), QStringLiteral("All the women"));
    // An empty name shows the default text; deleting the scope leaves no scope.
    m_women->setScopeName(QString());
    m_context->processPendingChanges();
    QCOMPARE(bar.textField()->text(), QStringLiteral("Unnamed Scope"));
    m_context->deleteObject(m_women);
    m_context->processPendingChanges();
    QVERIFY(!bar.selectedScope());
    QCOMPARE(bar.textField()->text(), QStringLiteral("No Scope"));
    // The filter goes with the deleted scope: all five persons are back, and Men is not chosen as
    // a replacement.
    QCOMPARE(controller->numberOfObjects(), 5);
}

void TestScopeSelectionView::editEntryOnlyWithAnEditorAndNotReadOnly()
{
    // Without the application's scopes editor.
    ClassRegistry::unregisterClass(QStringLiteral("ScopesEditSheet"));
    ListsTestPreferences preferences;
    SectionedListScopeSelectionView bar(&preferences, makeController());
    // The separator after No Scope is there even when no edit entry follows it.
    const QStringList withoutEdit {"Men", "Women", "-", "No Scope", "-"};
    std::unique_ptr<QMenu> menu(bar.menuForScopesReturnActiveScopeMenuItemPointer(nullptr));
    QCOMPARE(menuTexts(menu.get()), withoutEdit);
    ClassRegistry::registerClass<StandInScopesEditSheet, BaseSheet, QString, ManagedObjectContext *>(
        QStringLiteral("ScopesEditSheet"));
    menu.reset(bar.menuForScopesReturnActiveScopeMenuItemPointer(nullptr));
    // The same bar gains the entry, so the registry is asked each time a menu is built and not
    // once in the constructor.
    QCOMPARE(menuTexts(menu.get()), withoutEdit + QStringList {"Edit Scopes…"});
    bar.setShowEditScopesMenuEntry(false);
    menu.reset(bar.menuForScopesReturnActiveScopeMenuItemPointer(nullptr));
    QCOMPARE(menuTexts(menu.get()), withoutEdit);
    // The registry outlives the test function; an editor left in it would add the entry to menus
    // in later tests.
    ClassRegistry::unregisterClass(QStringLiteral("ScopesEditSheet"));
}

void TestScopeSelectionView::aScopeAddedInTheEditorIsChosen()
{
    ClassRegistry::registerClass<StandInScopesEditSheet, BaseSheet, QString, ManagedObjectContext *>(
        QStringLiteral("ScopesEditSheet"));
    ListsTestPreferences preferences;
    // Declared after the preferences and so destroyed before them: the window takes the bar, its
    // child, along while the store still exists.
    QWidget window;
    window.resize(400, 300);
    SectionedListController *controller = makeController();
    auto *bar = new SectionedListScopeSelectionView(&preferences, controller, &window);
    bar->resize(280, 28);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(controller->scope(), m_men);
    // Closed without adding: the choice stays.
    bar->editScopes();
    QVERIFY(StandInScopesEditSheet::lastOpened);
    QCOMPARE(StandInScopesEditSheet::openedFor, QStringLiteral("Person"));
    StandInScopesEditSheet::lastOpened->close();
    QCoreApplication::processEvents();
    QCOMPARE(controller->scope(), m_men);
    // Men was the default and not a choice of the user, and closing the editor does not turn it
    // into a stored one.
    QVERIFY(!preferences.values.contains(QLatin1String(scopeKey)));
    // Closed with a new scope: it is chosen and kept.
    bar->editScopes();
    QVERIFY(StandInScopesEditSheet::lastOpened);
    Scope *added = addGenderScope(m_context, QStringLiteral("Unknown gender"), "unknown");
    // The sheet hands its result over as the property "addedScope", which holds the new scope's
    // identifier. It has to be set before close(), since the bar acts on the closing.
    StandInScopesEditSheet::lastOpened->setProperty("addedScope", added->uniqueID());
    StandInScopesEditSheet::lastOpened->close();
    QCoreApplication::processEvents();
    QCOMPARE(controller->scope(), added);
    QCOMPARE(preferences.values.value(QLatin1String(scopeKey)).toString(), added->uniqueID());
    QCOMPARE(bar->textField()->text(), QStringLiteral("Unknown gender"));
    ClassRegistry::unregisterClass(QStringLiteral("ScopesEditSheet"));
}

void TestScopeSelectionView::screenshotOfTheScopeBar()
{
    ListsTestPreferences preferences;
    preferences.values.insert(QLatin1String(scopeKey), m_women->uniqueID());
    QWidget window;
    // The white background matters for the count of dark pixels below.
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::white));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    SectionedListView *list = SectionedListView::create({}, QStringLiteral("Person"), m_context, &window);
    // Both bars work on the list's own controller, so the stored scope narrows the list to 3
    // persons without further wiring.
    auto *scopeBar =
        new SectionedListScopeSelectionView(&preferences, list->sectionedListController(), &window);
    scopeBar->setFixedHeight(SectionedListScopeSelectionView::preferredHeight);
    auto *sortBar =
        new SectionedListSortAndSectioningView(&preferences, list->sectionedListController(), &window);
    sortBar->setFixedHeight(24);
    layout->addWidget(scopeBar);
    layout->addWidget(sortBar);
    layout->addWidget(list, 1);
    window.resize(300, 320);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QCOMPARE(list->sectionedListController()->numberOfObjects(), 3);
    QCOMPARE(scopeBar->textField()->text(), QStringLiteral("Women"));
    // The name sits right of the icon and leaves room for the pop-up marker.
    const QRect field = scopeBar->textField()->geometry();
    // The left edge is 2 + 21 + 4 = 27. At a bar width of 300 the right edge has to stay below 300
    // - 2 - 16 = 282.
    QCOMPARE(field.x(), 2 + 21 + 4);
    QVERIFY(field.right() < scopeBar->width() - 2 - 16);
    QVERIFY(field.width() > 200);
    const QImage picture = window.grab().toImage();
    // Counts pixels darker than grey 200 in columns 2 to 23 and rows 2 to 25, where the icon sits.
    // White background adds nothing, and asking for more than 20 keeps a few stray pixels from
    // passing as an icon.
    int inked = 0;
    for (int y = 2; y < 26; ++y)
        for (int x = 2; x < 24; ++x)
            inked += qGray(picture.pixel(x, y)) < 200 ? 1 : 0;
    QVERIFY2(inked > 20, "the scope icon is not drawn");
    // The picture is saved if the variable names a folder; the checks above run either way.
    const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QVERIFY(picture.save(folder + QStringLiteral("/scope-bar.png")));
    }
}

// The Q_OBJECT class is defined in this .cpp file, so its moc output has to be included after it.
KW_TEST_MAIN(TestScopeSelectionView)
#include "tst_scopeselectionview.moc"
