#include "tests/support/TestSupport.h"

#include "tests/app/Lists/ListsTestFixtures.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Lists/SectionedListSortAndSectioningView.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/Lists/SectionedListTableViewConnector.h"
#include "app/Lists/SectionedListView.h"
#include "app/Lists/SegmentedInspectorSectionedListContentViews.h"
#include "app/Lists/SegmentedInspectorSelectionView.h"
#include "app/Lists/SegmentedInspectorView.h"
#include "app/Lists/SegmentedInspectorViewSelectionDelegateProtocol.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneContainerView.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// TestScopeBar reads and writes this bare key. In a pane the value ends up in the user defaults
// behind a pane and list prefix, so the pane test looks it up as prefix + scopeKey.
const QString scopeKey = QStringLiteral("ScopesScopeUniqueIDSelectionKeyForPreferences");

// Stands in for the scope bar: restores the stored scope into the list and stores the one chosen.
class TestScopeBar : public QLabel
{
public:
    // Preferences may be null here, and then the controller keeps the scope it has. choose() has
    // no such check and needs both preferences and a scope.
    TestScopeBar(KeyValueCoding *preferences, SectionedListController *controller)
        : m_preferences(preferences)
        , m_controller(controller)
    {
        if (preferences)
            controller->setScope(controller->scopeForUniqueID(preferences->valueForKey(scopeKey).toString()));
        // Read after the restore above, so the label shows the restored scope and not the one the
        // controller started with.
        setText(controller->scope() ? controller->scope()->scopeName() : QStringLiteral("No Scope"));
    }
    void choose(Scope *scope)
    {
        m_controller->setScope(scope);
        // The unique ID is stored and not the object, so that a bar built later on another
        // controller can look the scope up again.
        m_preferences->setValueForKey(scope->uniqueID(), scopeKey);
        setText(scope->scopeName());
    }
    KeyValueCoding *m_preferences;
    SectionedListController *m_controller;
};

// A host that answers every question of the inspector as told and records what it hears.
class TestHost : public SegmentedInspectorViewSelectionDelegateProtocol
{
public:
    // The answers can be changed between inspectors. personContextMenu builds a new inspector
    // after each change and does not expect an existing one to notice.
    bool multi = true;
    bool readOnly = false;
    bool deletion = true;
    // One entry for each delete request, holding the objects of that request. Two persons deleted
    // together make one entry of two, not two entries.
    QList<QVariantList> deletions;
    bool segmentedInspectorViewShouldAllowMultiSelection(SegmentedInspectorView *) override { return multi; }
    bool segmentedInspectorViewShouldAllowEmptySelection(SegmentedInspectorView *) override { return true; }
    bool segmentedInspectorViewShouldRunInReadOnlyMode(SegmentedInspectorView *) override { return readOnly; }
    bool segmentedInspectorViewShouldAllowDeletion(SegmentedInspectorView *) override { return deletion; }
    // Only records the request and removes nothing from the context, so the persons of
    // personContextMenu can still be used after their delete item was triggered.
    void segmentedInspectorViewDeleteSelectedObjects(
        SegmentedInspectorView *, const QVariantList &objects) override
    {
        deletions.append(objects);
    }
};

// The place editor's list beside nothing else.
class EditPlaceSheetPane : public BaseFunctionPaneController, public TestHost
{
    Q_OBJECT
public:
    using BaseFunctionPaneController::BaseFunctionPaneController;
    // Null until manuallyCreateContentView() has set a container, so ShownPane calls it only after
    // the content view was initialized.
    FunctionPaneContainerView *container() const
    {
        return qobject_cast<FunctionPaneContainerView *>(contentView());
    }
    // The container learns its pane before it becomes the content view, and container() later
    // casts that same view back.
    bool manuallyCreateContentView() override
    {
        auto *view = new FunctionPaneContainerView;
        view->setFunctionPaneController(this);
        setContentView(view);
        return true;
    }
    // The same string is the key for looking the controller up again in ShownPane::list(), so both
    // places must change together.
    QStringList subViewControllerClassNames() const override
    {
        return {QStringLiteral("SectionedPlaceListSubViewController")};
    }
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *, const QRectF &bounds,
        FunctionPaneContainerView *) override
    {
        return bounds;
    }
};

// Lists places with the same controller class under another pane name, which shows that settings
// are kept for each pane and not for each list class.
class OtherPlaceListPane : public EditPlaceSheetPane
{
    Q_OBJECT
public:
    using EditPlaceSheetPane::EditPlaceSheetPane;
};

// A pane whose person list shows FamilySearch information.
class PersonListPane : public EditPlaceSheetPane
{
    Q_OBJECT
public:
    using EditPlaceSheetPane::EditPlaceSheetPane;
    // With this pane the default name in ShownPane::list() does not fit. inspector() and tab()
    // rely on that default, so tests of this pane pass the person list's name and go on from the
    // controller they get.
    QStringList subViewControllerClassNames() const override
    {
        return {QStringLiteral("SectionedPersonListSubViewController")};
    }
    // Q_INVOKABLE lets the method be called by name through the meta-object. The place pane above
    // has no such method, and its list is expected to report false.
    Q_INVOKABLE bool showFamilySearchInformation() const { return true; }
};

// A pane in a window, built and laid out as the path controller does it.
template<class Pane>
struct ShownPane
{
    // The order of the steps matters: the pane gets a parent, then its content view, and the
    // container is told that it was added only once the host is shown. Tests can use list() and
    // tab() as soon as this returns.
    ShownPane(ManagedObjectContext *context, const char *name)
        : pane(FunctionPaneDescription(QString::fromLatin1(name), context))
    {
        // A real size is needed because clickSegment() computes its click point from the width the
        // selection bar was given.
        host.resize(320, 560);
        pane.addAsSubViewToContainerView(&host);
        pane.performContentViewInitialization();
        host.show();
        pane.container()->pathPaneContainerControllerDidFinishAddingPane();
    }
    // Runs before the members are destroyed. This is the moment the selected tab is stored, so
    // tests close the block around a ShownPane before they look for the stored tab.
    ~ShownPane() { pane.teardown(); }
    SectionedListSubViewController *list(const char *name = "SectionedPlaceListSubViewController") const
    {
        return qobject_cast<SectionedListSubViewController *>(
            pane.container()->functionPaneSubViewControllerWithName(QString::fromLatin1(name)));
    }
    SegmentedInspectorView *inspector() const { return list()->segmentedInspectorView(); }
    // Returns the tab selected at the time of the call. After clickSegment() it has to be called
    // again, since a pointer kept from before still means the old tab.
    SegmentedInspectorSectionedBaseListContentView *tab() const
    {
        return qobject_cast<SegmentedInspectorSectionedBaseListContentView *>(
            inspector()->selectedSegmentedInspectorContentView());
    }
    // Sends a real press and release to the middle of the segment, so the bar's own mouse handling
    // makes the switch. With two tabs on a bar 320 wide, index 1 covers x 160 to 319 and the click
    // lands at 239.
    void clickSegment(int index) const
    {
        SegmentedInspectorSelectionView *bar = inspector()->segmentedInspectorSelectionView();
        const QRect segment = SegmentedInspectorSelectionView::rectOfSegment(
            index, int(inspector()->segmentedInspectorContentViews().size()), bar->rect());
        QTest::mouseClick(bar, Qt::LeftButton, {}, segment.center());
    }
    // Members are destroyed in reverse order, so the pane goes before the widget that holds its
    // view.
    QWidget host;
    Pane pane;
};

// Collects the values in display order without the section rows, so a test can compare order as
// well as content.
QStringList listedNames(SectionedListView *list, const QString &key)
{
    QStringList names;
    SectionedListTableViewConnector *connector = list->tableViewConnector();
    for (int row = 0; row < connector->rowCount(); ++row) {
        if (!connector->isSectionRow(row))
            names.append(connector->itemAtRow(row)->valueForKey(key).toString());
    }
    return names;
}

// The result counts section rows too. It is a row of the table, fit for a model index, and not a
// position in listedNames(). An object that is not listed gives -1.
int rowOf(SectionedListView *list, KeyValueCoding *object)
{
    SectionedListTableViewConnector *connector = list->tableViewConnector();
    for (int row = 0; row < connector->rowCount(); ++row) {
        if (connector->itemAtRow(row) == object)
            return row;
    }
    return -1;
}

// Uses object names because the texts change with the state of the selection, such as "Remove
// Bookmark" for a bookmarked person. Separators appear as "-", so the grouping is checked too.
QStringList itemNames(QMenu *menu)
{
    QStringList names;
    for (QAction *action : menu->actions())
        names.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

} // namespace

// Qt Test runs the private slots as tests, except for the set-up slots and those ending in _data,
// which supply the rows for the slot of the same name.
class TestSegmentedInspector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The tests read geometry, labels and visibility straight after a call, so changes must
        // not be spread over time.
        defaults()->setBoolForKey(false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        // The factory is static and serves every scoped tab built afterwards, so it is installed
        // once before the first test runs. It hands out TestScopeBar, which is what the later
        // casts count on.
        SegmentedInspectorSectionedBaseListContentView::setScopeSelectionViewFactory(
            [](KeyValueCoding *preferences, SectionedListController *controller) -> QWidget * {
                return new TestScopeBar(preferences, controller);
            });
    }
    // Qt Test calls this before each test and before each data row, so no row sees what an earlier
    // one stored.
    void init()
    {
        for (const QString &key : defaults()->allKeys()) {
            // "Pane_" matches keys such as EditPlaceSheetPane_..., and "SelectionWidget_" those of
            // the pickers. Other keys stay, among them the animation switch set in initTestCase().
            if (key.contains(QLatin1String("Pane_")) || key.contains(QLatin1String("SelectionWidget_")))
                defaults()->removeObjectForKey(key);
        }
    }

    void segmentGeometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("even") << 300 << 3 << QList<int> {100, 100, 100};
        // 100 / 3 is 33 with 1 left over, and the last segment takes it: 33 + 33 + 34 = 100.
        QTest::newRow("rest to the last") << 100 << 3 << QList<int> {33, 33, 34};
        QTest::newRow("one") << 77 << 1 << QList<int> {77};
        // 251 / 2 is 125, so the last segment is 126 wide.
        QTest::newRow("two odd") << 251 << 2 << QList<int> {125, 126};
    }
    void segmentGeometry()
    {
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(QList<int>, widths);
        const QRect bounds(0, 0, width, 28);
        // Running left edge: each segment must begin where the one before ended, which rules out
        // gaps and overlaps. At the end it must equal the full width.
        int x = 0;
        for (int i = 0; i < count; ++i) {
            const QRect segment = SegmentedInspectorSelectionView::rectOfSegment(i, count, bounds);
            QCOMPARE(segment.x(), x);
            QCOMPARE(segment.width(), widths.at(i));
            QCOMPARE(segment.height(), 28);
            x += segment.width();
        }
        QCOMPARE(x, width);
        // Valid indexes run from 0 to count - 1. The index just past the end gives a null
        // rectangle instead of one outside the bar.
        QVERIFY(SegmentedInspectorSelectionView::rectOfSegment(count, count, bounds).isNull());
    }

    // The last pixel column belongs to the last segment for clicks too; no tabs, no segment.
    void clicksFollowTheSegments()
    {
        ManagedObjectContext context;
        TestHost host;
        // Starts without tabs, so the first checks cover an empty bar and an empty selection.
        SegmentedInspectorView inspector(QRect(0, 0, 100, 300));
        inspector.setInspectorViewSelectionDelegate(&host);
        QCOMPARE(inspector.segmentedInspectorSelectionView()->indexOfSegmentAtPoint(QPoint(50, 10)), -1);
        QVERIFY(inspector.selectedObjects().isEmpty());
        auto *all = new SegmentedInspectorSectionedPersonListContentView(
            inspector.rect(), &inspector, false, true, false, &context);
        // The first flag is true only here and makes this the scoped variant, which shows in its
        // identifier further down.
        auto *mid = new SegmentedInspectorSectionedPersonListContentView(
            inspector.rect(), &inspector, true, true, false, &context);
        auto *last = new SegmentedInspectorSectionedPlaceListContentView(
            inspector.rect(), &inspector, false, true, false, &context);
        inspector.setSegmentedInspectorContentViews({all, mid, last});
        inspector.show();
        QCOMPARE(inspector.selectedSegmentedInspectorContentView(), all);
        // Tabs never shown are never built.
        QVERIFY(!mid->subViewsAdded());
        SegmentedInspectorSelectionView *bar = inspector.segmentedInspectorSelectionView();
        // On a bar 100 wide the segments cover x 0 to 32, 33 to 65 and 66 to 99. Plain division by
        // 33 would give 3 for x 99, an index that does not exist, while 65 and 66 lie on either
        // side of a border.
        QCOMPARE(bar->indexOfSegmentAtPoint(QPoint(99, 10)), 2);
        QCOMPARE(bar->indexOfSegmentAtPoint(QPoint(65, 10)), 1);
        QCOMPARE(bar->indexOfSegmentAtPoint(QPoint(66, 10)), 2);
        // Pressing one segment and releasing over another picks the latter.
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 10));
        // The press only notes the segment. The selection changes on release.
        QCOMPARE(bar->mouseDownIndex(), 0);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(99, 10));
        QCOMPARE(inspector.selectedSegmentedInspectorContentView(), last);
        QCOMPARE(bar->mouseDownIndex(), -1);
        // Selecting the tab for the first time built its views, as opposed to mid, which was never
        // selected.
        QVERIFY(last->subViewsAdded());
        // Released outside every segment: nothing changes.
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(10, 200));
        QCOMPARE(inspector.selectedSegmentedInspectorContentView(), last);
        // The identifier is the class name, with a suffix for the scoped variant. It is the value
        // stored for the selected tab, so two tabs of one class must still differ in it.
        QCOMPARE(last->identifier(), QStringLiteral("SegmentedInspectorSectionedPlaceListContentView"));
        QCOMPARE(mid->identifier(),
            QStringLiteral("SegmentedInspectorSectionedPersonListContentView_WithScopeSelection"));
        // The same tabs again change nothing; new tabs replace the old ones and show the first.
        inspector.setSegmentedInspectorContentViews({all, mid, last});
        QCOMPARE(inspector.selectedSegmentedInspectorContentView(), last);
        // The pointer turns null when the tab is destroyed. Only last is handed over again below,
        // so all should go and last must survive.
        QPointer<SegmentedInspectorContentView> replaced(all);
        auto *fresh = new SegmentedInspectorSectionedPlaceListContentView(
            inspector.rect(), &inspector, true, true, false, &context);
        inspector.setSegmentedInspectorContentViews({fresh, last});
        QCOMPARE(inspector.selectedSegmentedInspectorContentView(), fresh);
        // Keeps the event loop running while it waits, as the old tab need not be gone when the
        // setter returns.
        QTRY_VERIFY(!replaced);
    }

    void restoresTheStoredTab_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shown");
        // An empty string means that the key is not written at all, so the first tab is shown by
        // default.
        QTest::newRow("nothing stored") << QString() << 0;
        QTest::newRow("the scoped tab")
            << "SegmentedInspectorSectionedPlaceListContentView_WithScopeSelection" << 1;
        // The identifier fits neither of the two tabs, and the inspector falls back to the first.
        QTest::newRow("a tab that is gone") << "SegmentedInspectorSectionedToDoListContentView" << 0;
    }
    void restoresTheStoredTab()
    {
        QFETCH(QString, stored);
        QFETCH(int, shown);
        ManagedObjectContext context;
        TestHost host;
        ListsTestPreferences preferences;
        const QString key = QStringLiteral("SegmentedInspectorView_SelectedContentViewIdentifier");
        if (!stored.isEmpty())
            preferences.values.insert(key, stored);
        SegmentedInspectorView inspector(QRect(0, 0, 200, 300));
        inspector.setInspectorViewSelectionDelegate(&host);
        // Must come before the tabs are set, because the stored identifier is looked up when they
        // arrive.
        inspector.setObjectForHandlingPreferences(&preferences);
        // Both tabs have the same class, so only the suffix of the identifier can tell them apart.
        const QList<SegmentedInspectorContentView *> tabs {
            new SegmentedInspectorSectionedPlaceListContentView(
                inspector.rect(), &inspector, false, true, false, &context),
            new SegmentedInspectorSectionedPlaceListContentView(
                inspector.rect(), &inspector, true, true, false, &context)};
        inspector.setSegmentedInspectorContentViews(tabs);
        QCOMPARE(inspector.selectedSegmentedInspectorContentView(), tabs.at(shown));
        // 1 - shown is the other of the two tabs: 0 becomes 1 and 1 becomes 0.
        inspector.setSelectedSegmentedInspectorContentView(tabs.at(1 - shown));
        // Switching leaves the stored value as it was, even the one that fits no tab. Only the
        // teardown below replaces it.
        QCOMPARE(preferences.values.value(key).toString(), stored);
        inspector.teardown();
        QCOMPARE(preferences.values.value(key).toString(), tabs.at(1 - shown)->identifier());
    }

    // The scoped tab, a scope and a sort order chosen in one place editor come back in the next;
    // another pane listing the same controller keeps its own.
    void paneRestoresTabScopeAndSort()
    {
        ManagedObjectContext context;
        for (const char *name : {"Zurich", "Bern", "Aarau"})
            context.createNewPlace()->setValueForKey(QString::fromLatin1(name), QStringLiteral("place"));
        auto *europe = context.insertNew<Scope>(QStringLiteral("Scope"));
        // The scope names the entity it is for, and here it has to suit a list of places.
        europe->setScopeEntity(QStringLiteral("Place"));
        europe->setScopeName(QStringLiteral("Europe"));
        context.processPendingChanges();
        // Built from the pane name and the name of the list controller. Two panes with the same
        // list controller therefore write to different keys.
        const QString prefix = QStringLiteral("EditPlaceSheetPane_SectionedPlaceListSubViewController_");
        {
            ShownPane<EditPlaceSheetPane> shown(&context, "EditPlaceSheetPane");
            QVERIFY(shown.list());
            QVERIFY(!shown.tab()->withScopeSelection());
            QVERIFY(!shown.tab()->scopeSelectionView());
            shown.clickSegment(1);
            QVERIFY(shown.tab()->withScopeSelection());
            // TestScopeBar has no Q_OBJECT macro, so dynamic_cast takes the place of qobject_cast.
            auto *bar = dynamic_cast<TestScopeBar *>(shown.tab()->scopeSelectionView());
            QVERIFY(bar);
            bar->choose(europe);
            // Taken after the scope was chosen, so that the sort button is the only difference
            // between the two lists.
            const QStringList before = listedNames(shown.tab()->sectionedListView(), QStringLiteral("place"));
            QTest::mouseClick(shown.tab()->sortAndGroupView()->sortButton(), Qt::LeftButton);
            const QStringList after = listedNames(shown.tab()->sectionedListView(), QStringLiteral("place"));
            QCOMPARE(after.size(), 3);
            // Compares with the reversed earlier list and not with fixed names, so the test does
            // not depend on which direction the list starts with. The size check before it keeps
            // two empty lists from passing.
            QCOMPARE(after, QStringList(before.rbegin(), before.rend()));
            // Switching tabs does not store the tab; leaving the pane does.
            QVERIFY(!defaults()
                         ->objectForKey(
                             prefix + QStringLiteral("SegmentedInspectorView_SelectedContentViewIdentifier"))
                         .isValid());
        }
        // The pane went out of scope just above, and its teardown stored the tab.
        QCOMPARE(defaults()
                     ->objectForKey(
                         prefix + QStringLiteral("SegmentedInspectorView_SelectedContentViewIdentifier"))
                     .toString(),
            QStringLiteral("SegmentedInspectorSectionedPlaceListContentView_WithScopeSelection"));
        QCOMPARE(defaults()->objectForKey(prefix + scopeKey).toString(), europe->uniqueID());
        QCOMPARE(defaults()
                     ->objectForKey(prefix + QStringLiteral("sectionedListControllerUseReversedSorting"))
                     .toBool(),
            true);
        {
            // No segment is clicked this time, so the scoped tab can only come from the stored
            // value.
            ShownPane<EditPlaceSheetPane> shown(&context, "EditPlaceSheetPane");
            QVERIFY(shown.tab()->withScopeSelection());
            SectionedListController *controller = shown.tab()->sectionedListView()->sectionedListController();
            QCOMPARE(controller->scope(), europe);
            QVERIFY(controller->useReversedSorting());
        }
        {
            ShownPane<OtherPlaceListPane> shown(&context, "OtherPlaceListPane");
            QVERIFY(!shown.tab()->withScopeSelection());
            QVERIFY(!shown.tab()->sectionedListView()->sectionedListController()->useReversedSorting());
            // Opening the scoped tab creates its scope bar, which finds nothing under this pane's
            // prefix and leaves the controller without a scope.
            shown.clickSegment(1);
            QVERIFY(!shown.tab()->sectionedListView()->sectionedListController()->scope());
        }
    }

    // The list toggle sits in the bottom bar and hides and shows the list; the person list asks the
    // pane about FamilySearch information.
    void listToggleAndFamilySearch()
    {
        ManagedObjectContext context;
        ShownPane<PersonListPane> shown(&context, "PersonListPane");
        SectionedListSubViewController *list = shown.list("SectionedPersonListSubViewController");
        QVERIFY(list);
        // Goes through the controller found above, because shown.tab() would look for the place
        // list.
        auto *tab = qobject_cast<SegmentedInspectorSectionedBaseListContentView *>(
            list->segmentedInspectorView()->selectedSegmentedInspectorContentView());
        QVERIFY(tab->showFamilySearchInformation());
        QVERIFY(tab->sectionedListView()->showFamilySearchInformation());

        ButtonBar bar;
        // The toggle button is read only after this call, which is given the bar to fill.
        list->populatePaneBottomButtonBar(&bar);
        QVERIFY(list->listToggleButton());
        // The label names what the next click will do, so a visible list reads "Hide List" and a
        // hidden one "Show List".
        QCOMPARE(list->listToggleButton()->label(), QStringLiteral("Hide List"));
        list->toggleListVisibility();
        QVERIFY(shown.pane.container()->isSubViewControllerHidden(
            QStringLiteral("SectionedPersonListSubViewController")));
        QCOMPARE(list->listToggleButton()->label(), QStringLiteral("Show List"));
        list->toggleListVisibility();
        QCOMPARE(list->listToggleButton()->label(), QStringLiteral("Hide List"));

        ShownPane<EditPlaceSheetPane> places(&context, "EditPlaceSheetPane");
        QVERIFY(!places.tab()->showFamilySearchInformation());
    }

    // Two persons selected: the bookmark item flips each; the start-person item only for one person
    // who is not already the start person; without deletion no delete item; read-only no menu.
    void personContextMenu()
    {
        ManagedObjectContext context;
        Person *anna = context.createNewPerson();
        anna->setFirstName(QStringLiteral("Anna"));
        // Anna starts with a bookmark and Bert without one. A mixed selection shows whether each
        // person is flipped or all are set to the same value.
        anna->setIsBookmarked(true);
        Person *bert = context.createNewPerson();
        bert->setFirstName(QStringLiteral("Bert"));
        context.processPendingChanges();
        TestHost host;
        SegmentedInspectorView inspector(QRect(0, 0, 300, 500));
        inspector.setInspectorViewSelectionDelegate(&host);
        auto *tab = new SegmentedInspectorSectionedPersonListContentView(
            inspector.rect(), &inspector, false, true, false, &context);
        inspector.setSegmentedInspectorContentViews({tab});
        inspector.show();
        SectionedListView *list = tab->sectionedListView();
        const QVariantList both {kvcVariant(anna), kvcVariant(bert)};
        inspector.setSelectedObjects(both);
        QCOMPARE(inspector.selectedObjects().size(), 2);

        QMenu *menu = list->menuForSelectedObjects(both);
        QVERIFY(menu);
        // With two persons selected there is no startPerson item, while the delete item is there
        // because the host allows deletion.
        QCOMPARE(itemNames(menu), QStringList({"isBookmarked", "isPrivate", "-", "labels", "-", "delete"}));
        // The text fits Anna, who is first in the selection, although the same click gives Bert a
        // bookmark.
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Remove Bookmark"));
        menu->actions().first()->trigger();
        QVERIFY(!anna->isBookmarked());
        QVERIFY(bert->isBookmarked());
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String("delete"))
                action->trigger();
        }
        // The host hears of both persons in one request.
        QCOMPARE(host.deletions, QList<QVariantList>({both}));

        menu = list->menuForSelectedObjects({kvcVariant(anna)});
        // Only the first two names are compared, as the rest of the menu is not in question here.
        QCOMPARE(itemNames(menu).mid(0, 2), QStringList({"isBookmarked", "startPerson"}));
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String("startPerson"))
                action->trigger();
        }
        QCOMPARE(context.startPerson(), anna);
        // The menu is built anew for the changed start person. Anna holds that place now, so the
        // item must be gone.
        menu = list->menuForSelectedObjects({kvcVariant(anna)});
        QVERIFY(!itemNames(menu).contains(QStringLiteral("startPerson")));

        // A new inspector for the other answers of the host.
        host.deletion = false;
        SegmentedInspectorView second(QRect(0, 0, 300, 500));
        second.setInspectorViewSelectionDelegate(&host);
        auto *noDelete = new SegmentedInspectorSectionedPersonListContentView(
            second.rect(), &second, false, true, false, &context);
        auto *toDos = new SegmentedInspectorSectionedToDoListContentView(
            second.rect(), &second, false, true, false, &context);
        second.setSegmentedInspectorContentViews({noDelete, toDos});
        // Only the delete item is left out. The separator in front of it stays and becomes the
        // last entry.
        QCOMPARE(itemNames(noDelete->sectionedListView()->menuForSelectedObjects(both)).last(),
            QStringLiteral("-"));
        second.setSelectedSegmentedInspectorContentView(toDos);
        QVERIFY(!toDos->sectionedListView()->menuForSelectedObjects(both));

        // Deletion is allowed again, so a missing menu can only come from the read-only answer.
        host.readOnly = true;
        host.deletion = true;
        SegmentedInspectorView third(QRect(0, 0, 300, 500));
        third.setInspectorViewSelectionDelegate(&host);
        auto *readOnly = new SegmentedInspectorSectionedPersonListContentView(
            third.rect(), &third, true, true, false, &context);
        third.setSegmentedInspectorContentViews({readOnly});
        QVERIFY(!readOnly->sectionedListView()->menuForSelectedObjects(both));
        readOnly->sectionedListView()->setSelectedObjects(both);
        // Calls the table's delete action directly, since there is no menu to trigger it from.
        // Read-only mode has to stop this path as well.
        readOnly->sectionedListView()->aquaSelectionContextualTableViewPerformDeleteAction();
        // The one entry is still that of the first inspector.
        QCOMPARE(host.deletions.size(), 1);
    }

    // The private item of the source list flips every selected source, as the bookmark item does.
    void sourcePrivateFlipsEverySource()
    {
        ManagedObjectContext context;
        Source *first = context.createNewSource();
        Source *second = context.createNewSource();
        // The two sources start with opposite values, so flipping each gives another result than
        // marking both private.
        second->setIsPrivate(true);
        context.processPendingChanges();
        TestHost host;
        SegmentedInspectorView inspector(QRect(0, 0, 300, 500));
        inspector.setInspectorViewSelectionDelegate(&host);
        auto *tab = new SegmentedInspectorSectionedSourceListContentView(
            inspector.rect(), &inspector, false, true, false, &context);
        inspector.setSegmentedInspectorContentViews({tab});
        QMenu *menu =
            tab->sectionedListView()->menuForSelectedObjects({kvcVariant(first), kvcVariant(second)});
        // The item at index 1 follows the bookmark item, in the same order as in the person menu.
        QAction *privateItem = menu->actions().at(1);
        // The first source is not private, and the text goes by it even though the second one is.
        QCOMPARE(privateItem->text(), QStringLiteral("Mark as Private"));
        privateItem->trigger();
        QVERIFY(first->isPrivate());
        QVERIFY(!second->isPrivate());
    }

    // Persons [A, B] with A filtered out list only B; a double click commits and the caller reads
    // the person. The widget keeps its visible tab under its own class name.
    void personPickerListsTheUnfilteredAndCommitsOnDoubleClick()
    {
        ManagedObjectContext context;
        Person *anna = context.createNewPerson();
        anna->setLastName(QStringLiteral("Adams"));
        Person *bert = context.createNewPerson();
        bert->setLastName(QStringLiteral("Brown"));
        context.processPendingChanges();
        // Without persons there is nothing to pick from, and the caller gets null instead of an
        // empty widget.
        QVERIFY(!PersonSelectionWidget::createWithPersonsToDisplay({}));

        QWidget window;
        window.resize(600, 700);
        auto *anchor = new QPushButton(QStringLiteral("Add"), &window);
        anchor->move(250, 20);
        window.show();
        // The popover is attached to a view of this window, so the window has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QObject owner;
        Person *chosen = nullptr;
        // The widget may be deleted once it closes. The guarded pointer turns null then, which the
        // check after the double click allows for.
        QPointer<PersonSelectionWidget> widget =
            PersonSelectionWidget::createWithPersonsToDisplay({anna, bert});
        widget->setFilteredPersons({anna});
        // The choice is read inside the action, while the widget that sends it still exists. The
        // variable is captured by reference, so it must outlive the widget's use of the action.
        widget->setCommitTargetAndAction(&owner, [&chosen](BaseFloatingWidget *sender) {
            chosen = static_cast<PersonSelectionWidget *>(sender)->selectedPerson();
        });
        widget->showAttachedToView(anchor, QSizeF(), BaseFloatingWidget::MaxYEdge);
        QVERIFY(widget->isOpen());
        QCOMPARE(widget->tabs().size(), 2);
        SectionedListView *list = widget->tabs().first()->sectionedListView();
        QVERIFY(list);
        QCOMPARE(listedNames(list, QStringLiteral("lastName")), QStringList({"Brown"}));
        // Nothing is selected when the picker opens, so there is nothing to confirm yet.
        QVERIFY(!widget->selectButton()->isEnabled());
        QVERIFY(!widget->selectedPerson());

        AquaSelectionContextualTableView *table = list->tableView();
        // The rectangle is in viewport coordinates, so the clicks below go to the viewport and not
        // to the table itself.
        const QPoint row = table->visualRect(table->model()->index(rowOf(list, bert), 0)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row);
        // A single click selects the row and enables the button, but the picker stays open.
        QVERIFY(widget->selectButton()->isEnabled());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row);
        QCOMPARE(chosen, bert);
        QTRY_VERIFY(!widget || !widget->isOpen());
        QCOMPARE(defaults()
                     ->objectForKey(QStringLiteral(
                         "PersonSelectionWidget_SegmentedInspectorView_SelectedContentViewIdentifier"))
                     .toString(),
            QStringLiteral("SegmentedInspectorSectionedPersonListContentView"));
    }

    // With select-any on, a deleted first choice gives way to the start person, then to any person.
    void personPickerInitialSelection()
    {
        ManagedObjectContext context;
        Person *gone = context.createNewPerson();
        Person *start = context.createNewPerson();
        Person *other = context.createNewPerson();
        context.setStartPerson(start);
        context.processPendingChanges();
        // The removal is processed before the picker is asked, so the picker faces a person
        // already deleted and not one about to be.
        context.removePerson(gone);
        context.processPendingChanges();
        PersonSelectionWidget widget(&context);
        widget.setPersonToSelectFirst(other);
        // No inspector is passed, so the answer rests on the widget's own settings and the context
        // alone.
        QCOMPARE(widget.objectsToSelectInitiallyForSegmentedInspectorView(nullptr),
            QVariantList({kvcVariant(other)}));
        widget.setPersonToSelectFirst(gone);
        // With select-any off, a deleted first choice gives an empty list. The start person is not
        // used in its place.
        QCOMPARE(widget.objectsToSelectInitiallyForSegmentedInspectorView(nullptr), QVariantList());
        widget.setInitiallySelectAnyPerson(true);
        QCOMPARE(widget.objectsToSelectInitiallyForSegmentedInspectorView(nullptr),
            QVariantList({kvcVariant(start)}));
        // Without a start person any living person will do. The test therefore checks for one
        // result that is alive and does not say which person it must be.
        context.setStartPerson(nullptr);
        const std::optional<QVariantList> any =
            widget.objectsToSelectInitiallyForSegmentedInspectorView(nullptr);
        QCOMPARE(any->size(), 1);
        QVERIFY(kvcObjectAs<Person>(any->first())->isAlive());
    }

    // The object picker for media containers without the media kinds lists the other containers.
    void objectPickerLeavesOutExcludedEntities()
    {
        ManagedObjectContext context;
        Person *person = context.createNewPerson();
        person->setLastName(QStringLiteral("Adams"));
        context.createNewSource();
        // Together with the person and the source this makes three media containers, one of them
        // of a kind that is excluded later.
        context.insertNewObject(QStringLiteral("MediaPicture"));
        context.processPendingChanges();
        QWidget window;
        window.resize(600, 700);
        auto *anchor = new QPushButton(QStringLiteral("Add"), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<ObjectSelectionWidget> widget = new ObjectSelectionWidget(&context);
        widget->setEntityNameToFetch(QStringLiteral("MediaContainer"));
        widget->showAttachedToView(anchor, QSizeF(), BaseFloatingWidget::MaxYEdge);
        QCOMPARE(widget->tabs().size(), 1);
        SectionedListController *controller =
            widget->tabs().first()->sectionedListView()->sectionedListController();
        // The picture is a media container too, until its kind is left out.
        QCOMPARE(controller->numberOfObjects(), 3);
        // Set while the picker is open. The controller fetched above must follow the change: 3
        // objects less the picture leaves 2.
        widget->setEntityNamesToExclude({"MediaPicture", "MediaPDF", "MediaAudio", "MediaVideo", "MediaURL"});
        QCOMPARE(controller->numberOfObjects(), 2);
        widget->cancel();
    }

    void screenshots()
    {
        ManagedObjectContext context;
        for (const char *name : {"Zurich", "Bern", "Aarau", "Basel", "Lausanne", "Geneva"})
            context.createNewPlace()->setValueForKey(QString::fromLatin1(name), QStringLiteral("place"));
        auto *scope = context.insertNew<Scope>(QStringLiteral("Scope"));
        scope->setScopeEntity(QStringLiteral("Place"));
        scope->setScopeName(QStringLiteral("Switzerland"));
        context.processPendingChanges();
        {
            ShownPane<EditPlaceSheetPane> shown(&context, "EditPlaceSheetPane");
            shown.clickSegment(1);
            dynamic_cast<TestScopeBar *>(shown.tab()->scopeSelectionView())->choose(scope);
            QVERIFY(shown.tab()->scopeSelectionView()->isVisible());
            // From top to bottom the order is scope bar, search field, sort and group bar. The
            // strict comparisons allow no shared pixel row.
            QVERIFY(shown.tab()->scopeSelectionView()->geometry().bottom()
                < shown.tab()->searchView()->geometry().top());
            QVERIFY(shown.tab()->sortAndGroupView()->geometry().top()
                > shown.tab()->searchView()->geometry().bottom());
            // The macro is joined to the file name as a string literal when compiling. The picture
            // is only written for viewing and is not compared with anything.
            shown.host.grab().save(QStringLiteral(KW_BINARY_DIR "/segmentedinspector.png"));
        }
        QWidget window;
        window.resize(700, 700);
        auto *anchor = new QPushButton(QStringLiteral("Place"), &window);
        anchor->move(300, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<PlaceSelectionWidget> widget = new PlaceSelectionWidget(&context);
        // No place was named as the first choice, so this setting is what brings about the single
        // selected place checked below.
        widget->setInitiallySelectAnyPlace(true);
        widget->showAttachedToView(anchor, QSizeF(), BaseFloatingWidget::MaxYEdge);
        QVERIFY(widget->isOpen());
        QCOMPARE(widget->selectedPlaces().size(), 1);
        // The popover has a window of its own, so grabbing the main window would not show it.
        widget->popoverWindow()->grab().save(QStringLiteral(KW_BINARY_DIR "/placeselectionwidget.png"));
        widget->cancel();
    }
};

// The moc file included below is needed because classes with Q_OBJECT are defined in this source
// file and not in a header.
KW_TEST_MAIN(TestSegmentedInspector)
#include "tst_segmentedinspector.moc"
