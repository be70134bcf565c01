/*
 * Drives the three-dimensional tree pane inside a document window and checks that its person list,
 * its scene, the navigation history, handoff, the touch bar and the stored options stay in step.
 * The tests that open the pane wait until its scene and list exist and then compare what is
 * selected in each, polling where a change arrives only after events have run. Choices travel in
 * both directions: a click in the list moves the scene, and a choice made for the scene moves the
 * list. Stored options outlive a single test, so they are cleared between tests. Checks that need
 * the drawn scene are skipped when its view isn't visible.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Application/HandoffController.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ErrorBadgeLayer.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane.h"
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane_MainOpenGLView.h"
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane_MainViewController.h"
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane_Navigation.h"
// (The table's header needs its rows and menu delegate declared first.)
#include "app/Controls/AquaSelectionContextualMenuDelegate.h"
#include "app/Controls/AquaSelectionTopicTableViewRows.h"
// clang-format off
#include "app/Controls/AquaSelectionTopicTableView.h"
// clang-format on
#include "app/Lists/PersonScopeWidget.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/Lists/SectionedListTableViewConnector.h"
#include "app/Lists/SectionedListView.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/OptionsPresenter.h"

#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Geo/VirtualTreeController.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// Everyone gets the surname Berg, which is why the tests can expect full names such as "Olaf
// Berg". In the family built below, gender 1 goes with the woman of a couple and 0 with the man;
// Carl has 0 too.
Person *person(ManagedObjectContext *context, const QString &first, int gender)
{
    Person *p = context->createNewPerson();
    p->setFirstName(first);
    p->setLastName(QStringLiteral("Berg"));
    p->setGender(gender);
    return p;
}

// Anna and Ben with their son Carl, and Anna's parents Olaf and Greta.
void annasFamily(ManagedObjectContext *context)
{
    Person *anna = person(context, QStringLiteral("Anna"), 1);
    Person *ben = person(context, QStringLiteral("Ben"), 0);
    Person *carl = person(context, QStringLiteral("Carl"), 0);
    Person *olaf = person(context, QStringLiteral("Olaf"), 0);
    Person *greta = person(context, QStringLiteral("Greta"), 1);
    // Anna stands in two families, as the woman of this one and as the child of the next. That
    // joins the persons into one tree of three generations: Olaf and Greta, then Anna and Ben,
    // then Carl.
    Family *couple = context->createNewFamily();
    couple->setMan(ben);
    couple->setWoman(anna);
    couple->addChildToFamily(carl);
    Family *parents = context->createNewFamily();
    parents->setMan(olaf);
    parents->setWoman(greta);
    parents->addChildToFamily(anna);
    // The pane falls back on the start person when nobody is named, so the tests that open it
    // without a person and then expect Anna depend on this line.
    context->setStartPerson(anna);
}

// Answers the first person with this first name, or null when nobody has it. The first names in
// Anna's family are all different, so there the answer is unambiguous.
Person *named(ManagedObjectContext *context, const QString &first)
{
    for (Person *p : context->allPersonsInContext())
        if (p->firstName() == first)
            return p;
    return nullptr;
}

// Adds to the test database the questions these tests ask of the tree pane. The helpers that read
// the list or the scene use tree() without checking it, so they may be called only after
// treeShown() has answered true.
struct TreeDatabase : EditorPaneTestDatabase
{
    using EditorPaneTestDatabase::EditorPaneTestDatabase;

    VirtualTreeDiagramPane *tree() const { return pane<VirtualTreeDiagramPane>(); }
    // The order of the conditions matters: the pane must exist before its scene and list can be
    // asked for. Waiting for the pane animations to end as well keeps later clicks and projections
    // from hitting a layout that is still moving.
    bool treeShown() const
    {
        return waitUntil([this] {
            return tree() && !controller()->areAnyPaneAnimationsInProgress()
                && tree()->virtualTreeController() && tree()->sectionedPersonList();
        });
    }
    // Null when nothing is selected, and also when the first selected object isn't a person,
    // because the dynamic cast then fails. Only the first object of a multiple selection counts.
    Person *listed() const
    {
        const QVariantList selected = tree()->sectionedPersonList()->selectedObjects();
        return selected.isEmpty() ? nullptr
                                  : dynamic_cast<Person *>(kvcObjectAs<ManagedObject>(selected.first()));
    }
    // The static cast is allowed only because isPersonObject() is asked first. With no selection,
    // or with an object of another kind selected, the answer is null.
    Person *inScene() const
    {
        VirtualTreeObject *object = tree()->virtualTreeController()->selectedObject();
        return object && object->isPersonObject()
            ? static_cast<VirtualTreePersonObject *>(object)->representedPerson()
            : nullptr;
    }
    qsizetype historySize() const { return navigation()->functionPaneDescriptionsHistory().size(); }
    // Chooses a person as a user would, with a real mouse event on the row, so that the whole way
    // from the table to the pane is exercised. Answers false when no list is visible or the person
    // has no row in it.
    bool clickPersonInList(Person *target) const
    {
        SectionedListView *list = nullptr;
        for (SectionedListView *candidate : tree()->contentView()->findChildren<SectionedListView *>())
            if (candidate->isVisible())
                list = candidate;
        if (!list)
            return false;
        SectionedListTableViewConnector *connector = list->tableViewConnector();
        for (int row = 0; row < connector->rowCount(); ++row) {
            // Section rows are ruled out first; only the remaining rows are compared with the
            // person wanted.
            if (!connector->isSectionRow(row) && connector->itemAtRow(row) == target) {
                QAbstractItemView *table = list->tableView();
                const QModelIndex index = table->model()->index(row, 0);
                // Scrolling comes before visualRect(), which gives the row's place in the viewport
                // as it stands now. For a row scrolled out of sight the click would otherwise land
                // outside the visible part of the table.
                table->scrollTo(index);
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
                return true;
            }
        }
        return false;
    }
    // The view point of a card's front face, at height `at` of the card (0 the centre).
    QPoint cardPoint(Person *p, float at = 0) const
    {
        VirtualTreeController *scene = tree()->virtualTreeController();
        VirtualTreePersonObject *card = scene->objectForPerson(p);
        // Adding the half depth moves the point from the card's centre to its front face, and `at`
        // runs from -1 at the bottom edge to 1 at the top. With a half height of 1.1, an `at` of
        // -0.8 lies 0.88 below the centre.
        const QPointF pixels =
            scene->projectedPoint(card->position + QVector3D(0, at * card->halfSize.y(), card->halfSize.z()));
        // The projection answers in device pixels while mouse events use widget coordinates. At a
        // scaling of 2, pixel (600, 400) becomes the point (300, 200).
        return (pixels / tree()->mainViewController()->mainOpenGLView()->hiDPIScaling()).toPoint();
    }
};

// Null as long as the pane has no main view controller. Callers treat null and an invisible view
// alike and skip the rest of their test.
VirtualTreeDiagramPane_MainOpenGLView *glView(const TreeDatabase &db)
{
    return db.tree()->mainViewController() ? db.tree()->mainViewController()->mainOpenGLView() : nullptr;
}

// Waits until the scene has stopped flying. A card's projected point is good for a click only
// after that, since it moves with the scene during a flight.
bool settled(const TreeDatabase &db)
{
    return EditorPaneTestDatabase::waitUntil(
        [&] { return !db.tree()->virtualTreeController()->isAnimating(); });
}

// Without `pixels` the event looks like a notched mouse wheel, which reports an angle only; with
// them it looks like a touchpad. It is sent, not posted, so it has been handled by the time this
// returns and the scale can be read at once.
void sendWheel(QWidget *view, const QPoint &at, const QPoint &angle, const QPoint &pixels = {})
{
    QWheelEvent wheel(
        at, view->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
}

// The events a widget receives for a double click: press, release, the second press as a double
// click, release.
void doubleClick(QWidget *view, const QPoint &at)
{
    const QPointF local(at), global(view->mapToGlobal(at));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // An event's buttons() are those still held after it, so a release carries none, although
        // button() still names the left one as the cause.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, local, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
}

} // namespace

// Each test that needs a tree opens a database of its own under a name of its own. The user
// defaults are what the tests share, so a test that stores an option has to leave it cleared, here
// or in init().
class VirtualTreePaneTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row. The first test stores 2
    // under both keys; left there, the next panes would start with another shape of card and fewer
    // generations than their checks assume.
    void init()
    {
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QStringLiteral("VirtualTreeDiagramPaneV2_collectMode"));
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QStringLiteral("VirtualTreeDiagramPaneV2_personObjectRepresentation"));
    }

    void theEditorOpensTheTreeForAnnaAndListAndSceneFollowEachOther()
    {
        // Two stored options show that the pane hands them over before the scene is built.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            2, QStringLiteral("VirtualTreeDiagramPaneV2_personObjectRepresentation"));
        TreeDatabase db(QStringLiteral("AnnasTree"), annasFamily);
        QVERIFY(db.window);
        QVERIFY(db.openFunction(QStringLiteral("EditPersonSheet")));
        QVERIFY(db.waitUntil([&] {
            return db.pane<EditPersonSheetPane>() && db.pane<EditPersonSheetPane>()->currentPerson()
                && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        Person *anna = named(db.context(), QStringLiteral("Anna"));
        Person *ben = named(db.context(), QStringLiteral("Ben"));
        Person *carl = named(db.context(), QStringLiteral("Carl"));
        QCOMPARE(db.pane<EditPersonSheetPane>()->currentPerson(), anna);
        QMenu *further = db.pane<EditPersonSheetPane>()->furtherViewsMenu();
        // The menu is never popped up here, so the signal is emitted by hand. Whatever prepares
        // the entries on aboutToShow has then run before the entry is looked up.
        emit further->aboutToShow();
        QAction *item = further->findChild<QAction *>(QStringLiteral("createVirtualTreeChart"));
        QVERIFY(item && item->isEnabled());
        item->trigger();
        QVERIFY(db.treeShown());
        VirtualTreeDiagramPane *pane = db.tree();
        VirtualTreeController *scene = pane->virtualTreeController();
        // The list may get its selection a little after the pane counts as shown, hence the
        // polling. Once Anna is selected there, the scene is compared without waiting.
        QTRY_COMPARE(db.listed(), anna);
        QCOMPARE(scene->rootPerson(), anna);
        QCOMPARE(db.inScene(), anna);
        QCOMPARE(scene->personObjectRepresentation(), 2);
        QCOMPARE(scene->objectForPerson(anna)->halfSize.y(), 1.1f); // built as pillars
        // All five are present because no collect mode is stored, which leaves the third entry,
        // all generations, in force; the menu check further down confirms it.
        QCOMPARE(scene->personObjects().size(), size_t(5));

        // Ben chosen in the list: one step of the history, and the scene flies to him.
        const qsizetype before = db.historySize();
        QVERIFY(db.clickPersonInList(ben));
        QTRY_COMPARE(db.inScene(), ben);
        QCOMPARE(db.listed(), ben);
        QCOMPARE(db.historySize(), before + 1);
        QCOMPARE(kvcObjectAs<ManagedObject>(pane->functionPaneDescription().localFunctionPaneAttribute(
                     QStringLiteral("personObject"))),
            static_cast<ManagedObject *>(ben));
        QCOMPARE(
            pane->handoffUserInformation(), (QVariantMap {{QStringLiteral("personID"), ben->uniqueID()}}));

        // Back (which keeps the path it leaves for Forward): Anna again, in the same pane, with no
        // snapshot of the pane's own.
        db.navigation()->goBackInHistory();
        const qsizetype atBack = db.historySize();
        QTRY_COMPARE(db.inScene(), anna);
        QCOMPARE(db.tree(), pane);
        QCOMPARE(db.listed(), anna);
        // A surplus history step could come late. The short wait gives it time to appear;
        // comparing at once could pass before it was added.
        QTest::qWait(50);
        QCOMPARE(db.historySize(), atBack);

        // The collect mode: stored, checked alone, handed to the scene once.
        QMenu *modes = pane->collectModeMenu();
        QVERIFY(modes);
        QStringList order;
        for (QAction *mode : modes->actions())
            order << mode->objectName();
        QCOMPARE(order,
            (QStringList {"_CollectMode_TwoGenerations", "_CollectMode_ThreeGenerations",
                "_CollectMode_AllGenerations"}));
        QVERIFY(modes->actions().at(2)->isChecked());
        const int builds = scene->rebuildCount();
        modes->actions().at(1)->trigger();
        QCOMPARE(UserDefaults::standardUserDefaults()
                     ->objectForKey(QStringLiteral("VirtualTreeDiagramPaneV2_collectMode"))
                     .toInt(),
            2);
        // The stored number isn't the entry's place in the menu: the second entry, at index 1,
        // stores 2. The count of rebuilds was taken before the trigger, so a second, needless
        // build would show as builds + 2.
        QCOMPARE(scene->collectMode(), 2);
        QCOMPARE(scene->rebuildCount(), builds + 1);
        QCOMPARE(modes->actions().at(0)->isChecked(), false);
        QCOMPARE(modes->actions().at(1)->isChecked(), true);
        QCOMPARE(modes->actions().at(2)->isChecked(), false);

        VirtualTreeDiagramPane_MainOpenGLView *view = glView(db);
        // Skipping ends the test function, so everything that can be checked without the drawn
        // scene has to stand above this point.
        if (!view || !view->isVisible())
            QSKIP("No OpenGL on this display: the mouse tests need the scene's view");
        QVERIFY(settled(db));

        // One wheel notch up scales by 1.1, one touchpad step down by 1 / 1.03.
        const double scale = scene->mouseScale();
        sendWheel(view, view->rect().center(), QPoint(0, 120));
        QCOMPARE(scene->mouseScale(), scale * 1.1);
        // The second step starts from the scale the first one left. From 1.0 the notch gives 1.1,
        // and the touchpad step then gives 1.1 / 1.03, about 1.068.
        sendWheel(view, view->rect().center(), QPoint(0, -30), QPoint(0, -4));
        QVERIFY(qAbs(scene->mouseScale() - scale * 1.1 / 1.03) < 1e-9);

        // A double click on Carl's card opens his editor.
        QVERIFY(settled(db));
        const QPoint atCarl = db.cardPoint(carl);
        // Makes sure the card is on screen, since a double click outside the view would say
        // nothing about opening the editor.
        QVERIFY(view->rect().contains(atCarl));
        doubleClick(view, atCarl);
        QVERIFY(db.waitUntil([&] {
            return db.pane<EditPersonSheetPane>() && db.pane<EditPersonSheetPane>()->currentPerson() == carl;
        }));
    }

    // That nothing happens can only be seen by giving it time. After the keys and the double click
    // near the corner the test waits 200 ms, then expects the very same pane and still five
    // persons, so Delete has removed nobody.
    void keysAreSwallowedAndDoubleClicksOnNothingOpenNothing()
    {
        TreeDatabase db(QStringLiteral("AnnasTreeKeys"), annasFamily);
        QVERIFY(db.chooseFunction(QStringLiteral("NewVirtualTree")));
        QVERIFY(db.treeShown());
        VirtualTreeDiagramPane_MainOpenGLView *view = glView(db);
        if (!view || !view->isVisible())
            QSKIP("No OpenGL on this display");
        QVERIFY(settled(db));
        VirtualTreeDiagramPane *pane = db.tree();
        QTest::keyClick(view, Qt::Key_Escape);
        QTest::keyClick(view, Qt::Key_Delete);
        doubleClick(view, QPoint(4, 4));
        QTest::qWait(200);
        QCOMPARE(db.tree(), pane);
        QCOMPARE(db.context()->personCountInContext(), 5);
        // While the scene flies the view draws 50 frames a second, at rest 30.
        QTest::mouseClick(
            view, Qt::LeftButton, {}, db.cardPoint(named(db.context(), QStringLiteral("Olaf"))));
        // Must follow the click directly. The click is handled before mouseClick() returns, so the
        // flight to Olaf has just begun; any wait in between could let it end and the rate fall
        // back to 30.
        QCOMPARE(view->foregroundFramesPerSecond(), 50);
        QVERIFY(settled(db));
        QCOMPARE(view->foregroundFramesPerSecond(), 30);
        QTRY_COMPARE(db.listed(), named(db.context(), QStringLiteral("Olaf")));

        // Holding the mouse still at the rotation control's right edge turns by 0.4 on every tick.
        auto *navigation = qobject_cast<VirtualTreeDiagramPane_Navigation *>(
            qobject_cast<FunctionPaneContainerView *>(pane->contentView())
                ->functionPaneSubViewControllerWithName(QStringLiteral("VirtualTreeDiagramPane_Navigation")));
        QVERIFY(navigation && navigation->rotationTrackingView()->isVisible());
        auto *rotation = navigation->rotationTrackingView();
        // Here x equals the full width, so the distance from the centre is half the width: 0.5
        // less the dead zone of 0.1 gives 0.4. The height is halved, which keeps the vertical part
        // inside the dead zone, so yRot must not change.
        const QPoint edge(rotation->width(), rotation->height() / 2);
        // The real pointer is brought to the same point as the press sent below, and its arrival
        // is awaited. Code that reads the cursor and code that reads the event then find the same
        // place.
        QCursor::setPos(rotation->mapToGlobal(edge));
        QTRY_COMPARE(rotation->mapFromGlobal(QCursor::pos()), edge);
        const double xRot = pane->virtualTreeController()->xRot(),
                     yRot = pane->virtualTreeController()->yRot();
        QTest::mousePress(rotation, Qt::LeftButton, {}, edge);
        QVERIFY(rotation->isTracking());
        QCOMPARE(pane->virtualTreeController()->xRot(), xRot); // nothing before the first tick
        // Waits for at least three ticks, a turn of 1.2; the tiny allowance absorbs the rounding
        // of repeated additions.
        QTRY_VERIFY(pane->virtualTreeController()->xRot() >= xRot + 3 * 0.4 - 1e-9);
        QTest::mouseRelease(rotation, Qt::LeftButton, {}, edge);
        const double turned = pane->virtualTreeController()->xRot() - xRot;
        // How many ticks fit in before the release depends on timing, so no fixed angle can be
        // expected. The turn must only be a whole number of steps: 1.6 / 0.4 = 4 passes, 1.5 / 0.4
        // = 3.75 does not.
        QVERIFY2(qAbs(turned / 0.4 - std::round(turned / 0.4)) < 1e-6, qPrintable(QString::number(turned)));
        QCOMPARE(pane->virtualTreeController()->yRot(), yRot);
        QVERIFY(!rotation->isTracking());
        QCOMPARE(rotation->lastTrackingPoint(), QPointF());
        // If ticks went on after the release, this pause would let some through and the turn would
        // no longer equal the one measured above.
        QTest::qWait(100);
        QCOMPARE(pane->virtualTreeController()->xRot() - xRot, turned);
    }

    // Follows the shown person through each source in turn: the start person, a description, a
    // handoff ID and, after deletions, a replacement. The steps build on one another: Anna must be
    // shown again before Greta is deleted, so that this deletion touches a person who isn't
    // selected.
    void theStartChainAndValidityOfDescriptions()
    {
        TreeDatabase db(QStringLiteral("AnnasTreeStart"), annasFamily);
        Person *anna = named(db.context(), QStringLiteral("Anna"));
        Person *greta = named(db.context(), QStringLiteral("Greta"));
        FunctionPaneDescription withGreta(QStringLiteral("VirtualTreeDiagramPane"), db.context());
        withGreta.setLocalFunctionPaneAttribute(QStringLiteral("personObject"), kvcVariant(greta));
        FunctionPaneDescription without(QStringLiteral("VirtualTreeDiagramPane"), db.context());
        QVERIFY(VirtualTreeDiagramPane::isPaneValidForFunctionPaneDescription(withGreta));
        QVERIFY(VirtualTreeDiagramPane::isPaneValidForFunctionPaneDescription(without));

        // No person named: the start person.
        QVERIFY(db.chooseFunction(QStringLiteral("NewVirtualTree")));
        QVERIFY(db.treeShown());
        QTRY_COMPARE(db.listed(), anna);
        // A new description for a person updates the same pane in place: the path's change is the
        // one step, the pane adds none.
        VirtualTreeDiagramPane *pane = db.tree();
        db.controller()->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(withGreta);
        const qsizetype atChange = db.historySize();
        QTRY_COMPARE(db.inScene(), greta);
        QCOMPARE(db.tree(), pane);
        QCOMPARE(db.listed(), greta);
        // The size was read after the path had changed, so the step made by the change itself is
        // already counted. Anything added during this wait would come from the pane.
        QTest::qWait(50);
        QCOMPARE(db.historySize(), atChange);

        // Handoff: the shown person, and back to one by its ID.
        const QVariantMap handoff = pane->handoffUserInformation();
        QCOMPARE(handoff, (QVariantMap {{QStringLiteral("personID"), greta->uniqueID()}}));
        QVERIFY(VirtualTreeDiagramPane::canUpdateWithHandoffUserInformation(
            QVariantMap {{QStringLiteral("personID"), anna->uniqueID()}}, db.document));
        QVERIFY(!VirtualTreeDiagramPane::canUpdateWithHandoffUserInformation(
            QVariantMap {{QStringLiteral("personID"), QStringLiteral("no such person")}}, db.document));
        // A selection made by code reaches the pane as the user's does: the scene follows it.
        pane->updateWithHandoffUserInformation(QVariantMap {{QStringLiteral("personID"), anna->uniqueID()}});
        QTRY_COMPARE(db.inScene(), anna);
        QCOMPARE(db.listed(), anna);

        // Greta deleted: a description naming her is refused; the scene keeps Anna.
        db.context()->deleteObject(greta);
        db.context()->processPendingChanges();
        // (The pane's description is the one handed in, now naming Anna: a new one names Greta.)
        FunctionPaneDescription gretaAgain(QStringLiteral("VirtualTreeDiagramPane"), db.context());
        // The pointer to Greta is used after her deletion on purpose: the description has to name
        // a person who is no longer valid. Hence the refusal here, where the same attribute was
        // accepted at the start of the test.
        gretaAgain.setLocalFunctionPaneAttribute(QStringLiteral("personObject"), kvcVariant(greta));
        QVERIFY(!VirtualTreeDiagramPane::isPaneValidForFunctionPaneDescription(gretaAgain));
        QVERIFY(!pane->canUpdateWithFunctionPaneDescription(gretaAgain));
        QTRY_VERIFY(!pane->virtualTreeController()->objectForPerson(greta));
        QCOMPARE(db.inScene(), anna);

        // Anna deleted while shown: the scene moves to the start person's stand-in, the list with it.
        db.context()->deleteObject(anna);
        db.context()->processPendingChanges();
        // The test leaves open who takes Anna's place. It asks only for a living person other than
        // her, and then for the list to have the same one selected.
        QTRY_VERIFY(db.inScene() && db.inScene() != anna && db.inScene()->isAlive());
        QTRY_COMPARE(db.listed(), db.inScene());
    }

    // Continuing on this machine what another showed: the 3-D tree opens with the person named.
    void handoffRestoresThePersonShown()
    {
        TreeDatabase db(QStringLiteral("AnnasTreeHandoff"), annasFamily);
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        Person *carl = named(db.context(), QStringLiteral("Carl"));
        const QVariantMap userInfo {
            {QLatin1String(HandoffKeys::FunctionPaneIdentifier), QStringLiteral("VirtualTreeDiagramPane")},
            {QStringLiteral("personID"), carl->uniqueID()}};
        QVERIFY(HandoffController::showActivityInDocument(userInfo, db.document));
        QVERIFY(db.treeShown());
        QTRY_COMPARE(db.listed(), carl);
        QTRY_COMPARE(db.inScene(), carl);
        // The scene must be built around Carl from the start. Opening it for Anna and then
        // selecting him would satisfy the two checks above but not this one.
        QCOMPARE(db.tree()->virtualTreeController()->rootPerson(), carl);
    }

    void theTouchBarOffersTheZoomAndTheRelativesByLevel()
    {
        TreeDatabase db(QStringLiteral("AnnasTreeTouchBar"), annasFamily);
        QVERIFY(db.chooseFunction(QStringLiteral("NewVirtualTree")));
        QVERIFY(db.treeShown());
        VirtualTreeDiagramPane *pane = db.tree();
        VirtualTreeController *scene = pane->virtualTreeController();
        Person *anna = named(db.context(), QStringLiteral("Anna"));
        QTRY_COMPARE(db.inScene(), anna);
        auto *bar = qobject_cast<TouchBar *>(pane->touchBar());
        QVERIFY(bar);
        QCOMPARE(bar->defaultItemIdentifiers(), (QStringList {"zoomSlider", "personScopeButton"}));
        const TouchBar::Item *slider = bar->itemForIdentifier(QStringLiteral("zoomSlider"));
        QCOMPARE(slider->minimumValue, scene->minScale());
        QCOMPARE(slider->maximumValue, scene->maxScale());
        QCOMPARE(slider->value, scene->mouseScale());
        QVERIFY(!slider->minimumValueAccessory.isNull() && !slider->maximumValueAccessory.isNull());
        // The slider and the scale follow each other.
        QVERIFY(bar->setSliderValue(QStringLiteral("zoomSlider"), 2.0));
        QCOMPARE(scene->mouseScale(), 2.0);
        // Changes the scale from the scene's side: 2.0 times 0.5 must come back as a slider value
        // of 1.0.
        scene->scaleBy(0.5);
        QCOMPARE(bar->itemForIdentifier(QStringLiteral("zoomSlider"))->value, 1.0);

        // Anna's relatives: parents a level up, her husband on hers, her son below, each colour halved.
        TouchBarButtonScrubber *scrubber =
            bar->popoverTouchBarForIdentifier(QStringLiteral("personScopeButton"))
                ->scrubberForIdentifier(QStringLiteral("personScopeScrubber"));
        QVERIFY(scrubber);
        auto *annaCard = scene->objectForPerson(anna);
        // Counts Anna's level from the youngest generation upwards. The three generations span 2
        // steps and she is one step from the top, so 2 - 1 = 1, with her parents on 2 and Carl on
        // 0. The expected colours below use these levels.
        const int level = annaCard->disjunctTree()->maxRelativeGeneration
            - annaCard->disjunctTree()->minRelativeGeneration - annaCard->absoluteGeneration();
        QCOMPARE(level, 1);
        QStringList titles;
        QList<QColor> colors;
        for (const TouchBarButtonScrubber::Entry &entry : scrubber->buttonDictionaries()) {
            titles << entry.title;
            colors << entry.color;
        }
        // Integer division drops the remainder, so a channel of 255 becomes 127. The colours are
        // compared exactly, which is why the halving is done on whole channel values.
        const auto halved = [](int l) {
            const QColor c = CommonColorsHelper::colorForHierarchicalLevel(l);
            return QColor(c.red() / 2, c.green() / 2, c.blue() / 2);
        };
        QCOMPARE(titles, (QStringList {"Olaf Berg", "Greta Berg", "Ben Berg", "Carl Berg"}));
        QCOMPARE(colors, (QList<QColor> {halved(2), halved(2), halved(1), halved(0)}));

        // Choosing Olaf selects him in the scene, the list follows, the bar is renewed a moment later.
        QPointer<TouchBar> old(bar);
        scrubber->didSelectItemAtIndex(0);
        Person *olaf = named(db.context(), QStringLiteral("Olaf"));
        QCOMPARE(db.inScene(), olaf);
        QTRY_COMPARE(db.listed(), olaf);
        // The old bar owns the items read so far, so the new one is fetched only once the old one
        // has been destroyed. Neither `bar` nor `scrubber` may be used after this line.
        QTRY_VERIFY(!old);
        auto *renewed = qobject_cast<TouchBar *>(pane->touchBar());
        TouchBarButtonScrubber *olafs =
            renewed->popoverTouchBarForIdentifier(QStringLiteral("personScopeButton"))
                ->scrubberForIdentifier(QStringLiteral("personScopeScrubber"));
        QStringList relatives;
        for (const TouchBarButtonScrubber::Entry &entry : olafs->buttonDictionaries())
            relatives << entry.title;
        // Olaf has no parents in the tree, so his wife comes first, then his daughter. Carl, two
        // generations away, isn't offered, so the scrubber reaches one generation only.
        QCOMPARE(relatives, (QStringList {"Greta Berg", "Anna Berg"}));
    }

    void theRelativesButtonChoosesAPersonForListAndScene()
    {
        TreeDatabase db(QStringLiteral("AnnasTreeScope"), annasFamily);
        QVERIFY(db.chooseFunction(QStringLiteral("NewVirtualTree")));
        QVERIFY(db.treeShown());
        VirtualTreeDiagramPane *pane = db.tree();
        QVERIFY(pane->personScopeButton() && pane->personScopeButton()->isVisible());
        QTest::mouseClick(pane->personScopeButton(), Qt::LeftButton);
        auto *scope = qobject_cast<PersonScopeWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(scope && scope->isOpen());
        QCOMPARE(scope->personForScope(), named(db.context(), QStringLiteral("Anna")));
        Person *carl = named(db.context(), QStringLiteral("Carl"));
        AquaSelectionTopicTableView_BaseRow *carlsRow = nullptr;
        // The table may also hold rows of other kinds; the cast passes over them, and only a row
        // that stands for Carl is kept.
        for (const auto &item : scope->tableView()->items())
            if (auto *row = dynamic_cast<AquaSelectionTopicTableView_PersonRow *>(item.get());
                row && row->person() == carl)
                carlsRow = row;
        QVERIFY(carlsRow);
        // Choosing a row closes the widget and leads to its destruction, so the guard is set up
        // beforehand. The raw pointer isn't used again after the choice.
        QPointer<PersonScopeWidget> guard(scope);
        scope->selectedRow(carlsRow);
        QTRY_COMPARE(db.listed(), carl);
        QTRY_COMPARE(db.inScene(), carl);
        // The popover is gone once it has closed, before its persons' database is.
        QTRY_VERIFY(!guard);
    }

    void anEmptyDatabaseShowsTheBadgeAndNoHandoff()
    {
        // The callback adds nobody, so there is no start person to fall back on either. The pane
        // must still build its scene and its list, because treeShown() asks for both.
        TreeDatabase db(QStringLiteral("EmptyTree"), [](ManagedObjectContext *) {});
        QVERIFY(db.chooseFunction(QStringLiteral("NewVirtualTree")));
        QVERIFY(db.treeShown());
        VirtualTreeDiagramPane *pane = db.tree();
        QTRY_VERIFY(pane->mainViewController()->noPersonsBadge());
        QCOMPARE(pane->mainViewController()->noPersonsBadge()->errorString(),
            L("VirtualTreeDiagramPane", "_NoPersonsFoundMessage"));
        QCOMPARE(pane->mainViewController()->noPersonsBadge()->textColor(), QColor(Qt::white));
        QCOMPARE(pane->handoffUserInformation(), QVariantMap());
        QVERIFY(pane->virtualTreeController()->personObjects().empty());
        auto *bar = qobject_cast<TouchBar *>(pane->touchBar());
        QCOMPARE(bar->popoverTouchBarForIdentifier(QStringLiteral("personScopeButton"))
                     ->scrubberForIdentifier(QStringLiteral("personScopeScrubber"))
                     ->numberOfItems(),
            0);
    }

    void theOptionsPopoverHandsItsChoicesToTheScene()
    {
        TreeDatabase db(QStringLiteral("AnnasTreeOptions"), annasFamily);
        QVERIFY(db.chooseFunction(QStringLiteral("NewVirtualTree")));
        QVERIFY(db.treeShown());
        VirtualTreeDiagramPane *pane = db.tree();
        auto *button = db.window->findChild<QWidget *>(QStringLiteral("optionsButton"));
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(pane->optionsWidget() && pane->optionsWidget()->isOpen());
        // The cast is unchecked: it holds only as long as the pane's options are presented by an
        // OptionsPresenter.
        QWidget *options = pane->optionsController()->optionsPresenter()
            ? static_cast<OptionsPresenter *>(pane->optionsController()->optionsPresenter())->optionsView()
            : nullptr;
        QVERIFY(options);
        // Ties a button, by its object name, to the option key it writes and the number expected
        // there. The key is given without the pane's common prefix, which is added when the value
        // is read.
        struct Choice
        {
            const char *button;
            const char *key;
            int value;
        };
        VirtualTreeController *scene = pane->virtualTreeController();
        for (const Choice &choice :
            {Choice {"personObjectRepresentationCubesButton", "personObjectRepresentation", 1},
                Choice {"backgroundColorModeWhiteButton", "backgroundColorMode", 1},
                Choice {"lightingModeNoneButton", "lightingMode", 0}}) {
            auto *radio = options->findChild<QAbstractButton *>(QLatin1String(choice.button));
            QVERIFY2(radio && radio->isVisible(), choice.button);
            // Text keys begin with an underscore, like "_NoPersonsFoundMessage". A label that
            // still does so has found no translation.
            QVERIFY(!radio->text().startsWith(QLatin1Char('_')));
            // Clicks near the left end, where the mark sits. A Qt radio button or checkbox reacts
            // only on its mark and label, so the middle of a wide one with a short label could
            // miss.
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
            QCOMPARE(
                UserDefaults::standardUserDefaults()
                    ->objectForKey(QStringLiteral("VirtualTreeDiagramPaneV2_") + QLatin1String(choice.key))
                    .toInt(),
                choice.value);
        }
        QCOMPARE(scene->personObjectRepresentation(), 1);
        QCOMPARE(scene->objectForPerson(named(db.context(), QStringLiteral("Anna")))->halfSize.x(), 0.6f);
        QCOMPARE(scene->backgroundColor(), QColor(Qt::white));
        QCOMPARE(scene->lightingMode(), 0);
        auto *pictures = options->findChild<QAbstractButton *>(QStringLiteral("viewPersonPicturesCheckbox"));
        // The box must start unchecked, because the click toggles it: only from that state does it
        // turn the pictures on.
        QVERIFY(pictures && !pictures->isChecked());
        QTest::mouseClick(pictures, Qt::LeftButton, {}, QPoint(8, pictures->height() / 2));
        QVERIFY(scene->viewPersonPictures());
        db.grab(QStringLiteral("virtualtree-options"));
        pane->optionsWidget()->close();
        // Of these four options init() clears only the first. The others have to be removed here,
        // or a later pane would open with, say, a white background.
        for (const char *k :
            {"personObjectRepresentation", "backgroundColorMode", "lightingMode", "viewPersonPictures"})
            UserDefaults::standardUserDefaults()->removeObjectForKey(
                QStringLiteral("VirtualTreeDiagramPaneV2_") + QLatin1String(k));
    }

    // The pointer's place in a 200 × 100 control: from its centre in fractions of its size, upwards
    // positive, less the dead zone on each axis.
    void theControlsReportThePointerBeyondTheirDeadZone_data()
    {
        QTest::addColumn<QPointF>("location");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("centre") << QPointF(100, 50) << QPointF(0, 0);
        // (119 - 100) / 200 = 0.095 across and (50 - 41) / 100 = 0.09 upwards. Both are below the
        // dead zone of 0.1, so both become 0.
        QTest::newRow("inside the dead zone") << QPointF(119, 41) << QPointF(0, 0);
        // (200 - 100) / 200 = 0.5, less 0.1, leaves 0.4. The value therefore grows from 0 at the
        // rim of the dead zone instead of jumping to 0.1.
        QTest::newRow("right edge") << QPointF(200, 50) << QPointF(0.4, 0);
        QTest::newRow("top left corner") << QPointF(0, 0) << QPointF(-0.4, 0.4);
        QTest::newRow("bottom") << QPointF(100, 100) << QPointF(0, -0.4);
        // The value isn't capped at the edge: (300 - 100) / 200 = 1.0, less 0.1, gives 0.9, so
        // pulling farther out turns faster.
        QTest::newRow("beyond the right edge") << QPointF(300, 50) << QPointF(0.9, 0);
    }
    void theControlsReportThePointerBeyondTheirDeadZone()
    {
        QFETCH(QPointF, location);
        QFETCH(QPointF, expected);
        // The control is never shown. Its size alone decides the answer, so resizing it is all the
        // preparation needed.
        VirtualTreeDiagramPane_Navigation_RotationTrackingView control;
        control.resize(200, 100);
        const QPointF point = control.trackingPointForLocation(location);
        QVERIFY2(qAbs(point.x() - expected.x()) < 1e-9 && qAbs(point.y() - expected.y()) < 1e-9,
            qPrintable(QStringLiteral("%1 %2").arg(point.x()).arg(point.y())));
    }

    void theLayoutKeepsTheListBetweenItsBoundsAndTheNavigationAbove()
    {
        TreeDatabase db(QStringLiteral("AnnasTreeLayout"), annasFamily);
        QVERIFY(db.chooseFunction(QStringLiteral("NewVirtualTree")));
        QVERIFY(db.treeShown());
        VirtualTreeDiagramPane *pane = db.tree();
        auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
        auto *splitter = container->splitterForIdentifier(QStringLiteral("personSelectionSplitter"));
        QVERIFY(splitter);
        const QRectF bounds(0, 0, 1000, 700);
        auto *main = container->functionPaneSubViewControllerWithName(
            QStringLiteral("VirtualTreeDiagramPane_MainViewController"));
        auto *list = container->functionPaneSubViewControllerWithName(
            QStringLiteral("SectionedPersonListSubViewController"));
        auto *navigation = container->functionPaneSubViewControllerWithName(
            QStringLiteral("VirtualTreeDiagramPane_Navigation"));
        // A negative drag moves the splitter left and so widens the list. The two extreme drags
        // are stopped at 499 and 249; -150 stays between them and is followed in full, from 299 to
        // 449.
        struct Row
        {
            qint64 drag;
            qreal listWidth;
        };
        for (const Row &row : {Row {-1000, 499}, Row {2000, 249}, Row {-150, 449}}) {
            // Forgets the place stored by the row before, so that each drag starts from the
            // splitter's initial position and the drags don't add up.
            splitter->setUserInfo(QVariantMap());
            pane->splitterHasBeenDraggedByDelta(splitter, row.drag, bounds);
            const QRectF listRect = pane->rectOfSubViewController(list, bounds, container);
            QCOMPARE(listRect.width(), row.listWidth);
            // The navigation takes the top 160 and one more unit separates it from the list, hence
            // 161. One unit also lies between the main view and the list, which the last check of
            // the loop subtracts.
            QCOMPARE(listRect.top(), 161.0);
            QCOMPARE(pane->rectOfSubViewController(navigation, bounds, container),
                QRectF(listRect.left(), 0, listRect.width(), 160));
            QCOMPARE(pane->rectOfSubViewController(main, bounds, container).width(), listRect.left() - 1);
        }
        // Hidden, the list and the navigation go over the right edge together.
        qobject_cast<SectionedListSubViewController *>(list)->toggleListVisibility();
        QCOMPARE(pane->rectOfSubViewController(main, bounds, container), bounds);
        QCOMPARE(pane->rectOfSubViewController(navigation, bounds, container).left(), 1000.0);
        QCOMPARE(pane->rectOfSubViewController(list, bounds, container).left(), 1000.0);
        // Shows the list again, so the pane is left as it was found.
        qobject_cast<SectionedListSubViewController *>(list)->toggleListVisibility();
    }

    void theSampleTreeInThreeDimensions()
    {
        TreeDatabase db(QStringLiteral("SampleTree3D"), [](ManagedObjectContext *context) {
            GedcomImporter importer(context);
            Message error;
            importer.importFileAtPath(QStringLiteral(KW_TEST_DATA_DIR)
                    + QStringLiteral("/../../resources/sample-tree/SampleTree.ged"),
                &error);
        });
        // The error message of the import isn't looked at; this count is what shows that the
        // sample file was found and read.
        QVERIFY(db.context()->personCountInContext() > 5);
        db.window->resize(1280, 820);
        QVERIFY(db.chooseFunction(QStringLiteral("NewVirtualTree")));
        QVERIFY(db.treeShown());
        VirtualTreeDiagramPane_MainOpenGLView *view = glView(db);
        if (!view || !view->isVisible())
            QSKIP("No OpenGL on this display");
        QVERIFY(settled(db));
        VirtualTreeController *scene = db.tree()->virtualTreeController();
        QVERIFY(scene->personObjects().size() > 5);
        QTest::qWait(200);
        const QImage frame = view->grabFramebuffer();
        QVERIFY(!frame.isNull());
        // Pictures are written only when the environment names a folder, so an ordinary run leaves
        // no files behind.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty()) {
            frame.save(QString::fromLocal8Bit(folder) + QStringLiteral("/virtualtree-sample-scene.png"));
            db.grab(QStringLiteral("virtualtree-sample-window"));
        }
        // Each visible card shows its gender's colour in the plain band below its text, lit a little.
        int checked = 0;
        // Two scalings are in use below: the frame's own ratio turns a view point into a pixel of
        // the grabbed picture, while the scene's hit test takes the view's scaling.
        const qreal ratio = frame.devicePixelRatio();
        for (const auto &card : scene->personObjects()) {
            const QPoint at = db.cardPoint(card->representedPerson(), -0.8f);
            // Leaves out cards whose sample point lies outside the view or within 10 units of its
            // border.
            if (!view->rect().adjusted(10, 10, -10, -10).contains(at))
                continue;
            // A card can be covered by another one. Only when the hit test finds this very card is
            // the pixel at that point its own; otherwise the colour would belong to the one in
            // front.
            VirtualTreeObject *front = scene->objectAt(QPointF(at) * view->hiDPIScaling());
            if (front != card.get())
                continue;
            const QColor seen = frame.pixelColor((QPointF(at) * ratio).toPoint());
            const QColor expected = card->color;
            // Hue is kept by the light; allow for its brightness.
            const auto ratioOf = [](int a, int b) {
                // Adding 8 to both sides avoids a division by zero for a channel of 0 and keeps
                // small differences in dark channels from counting too much.
                return double(a + 8) / double(b + 8);
            };
            const double r = ratioOf(seen.red(), expected.red()), g = ratioOf(seen.green(), expected.green()),
                         b = ratioOf(seen.blue(), expected.blue());
            // Light that dims all channels alike leaves the three ratios nearly equal. For an
            // expected (200, 100, 50) seen as (150, 75, 38) they are about 0.76, 0.77 and 0.79, a
            // spread of 1.04. A grey (100, 100, 100) in its place gives 0.52, 1.0 and 1.86, a
            // spread of about 3.6, and fails.
            QVERIFY2(std::max({r, g, b}) / std::min({r, g, b}) < 1.35,
                qPrintable(card->representedPerson()->fullName() + QStringLiteral(": ") + seen.name()
                    + QStringLiteral(" for ") + expected.name()));
            ++checked;
        }
        // Cards can be passed over above, so without a minimum the loop could succeed without
        // having compared a single colour.
        QVERIFY(checked >= 3);
        // Lines: the connection colours show between the layers.
        const QColor background = scene->backgroundColor();
        // Counts the pixels that differ from the background, taking every third one of each row;
        // cards count as well as lines. More than 1000 of them show that the frame isn't empty.
        int line = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); x += 3)
                if (frame.pixelColor(x, y) != background)
                    ++line;
        QVERIFY(line > 1000);
    }
};

KW_TEST_MAIN(VirtualTreePaneTest)
#include "tst_virtualtreepane.moc"
