/*
 * Drives the interactive tree pane through real mouse clicks and direct calls, then checks the
 * model, the view and the navigation history against each other. Tests that show a tree build
 * their own database from a small function that fills a context, open the pane on it and locate
 * cards on screen before clicking them. Helpers find actions in nested menus, replace the status
 * popover and expose a status setter. User defaults and the class registry outlive a single test,
 * so the defaults are reset before each one and the registry entry is put back by the test that
 * changes it.
 */
#include "tests/app/FunctionPanes/InteractiveTreeTestData.h"

#include "app/Controls/GUIAnimations.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView3DViewer.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"

#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoContainer.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewLocalPersonInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewTreeBuilder.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

namespace {

using namespace InteractiveTreeTestData;

// Searches depth first, so the first match in menu order wins, at whatever level it lies. An
// action without a submenu passes a null menu to the recursive call, which the check at the top
// turns into "not found".
QAction *findAction(QMenu *menu, const QString &identifier)
{
    // This also covers a right click that opened no menu, since chooseFromCardMenu() passes on the
    // result of findChild() unchecked.
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        if (action->objectName() == identifier)
            return action;
        if (QAction *sub = findAction(action->menu(), identifier))
            return sub;
    }
    return nullptr;
}

// Opens the card's menu with a right click and chooses an action of it, as the user does.
bool chooseFromCardMenu(InteractiveTreePane *pane, Person *p, const QString &identifier)
{
    // The click position is computed anew on each call, because adding or removing relatives can
    // move the cards between two calls.
    InteractiveTreeView3DViewer *viewer = pane->interactiveTreeView()->viewer();
    QTest::mouseClick(viewer, Qt::RightButton, {}, centreOf(pane, p));
    auto *menu =
        pane->interactiveTreeView()->findChild<QMenu *>(QStringLiteral("interactiveTreeContextMenu"));
    QAction *action = findAction(menu, identifier);
    // False tells the caller that the menu or the action was absent; true says only that the
    // action was triggered, so the tests check its effect themselves.
    if (!action)
        return false;
    // trigger() bypasses the menu's own mouse handling and so doesn't close it. Without the
    // close() that follows, the popup would stay open and could catch the next simulated click.
    action->trigger();
    menu->close();
    return true;
}

// Stands in for the FamilySearch status popover while it is registered for one test.
class StandInStatusPopover : public BaseFloatingWidget
{
public:
    // The parameter types must match the argument list given to ClassRegistry::registerClass() in
    // zoomToggleAndFamilySearchMatches(). The widget argument is accepted for that reason alone
    // and ignored.
    StandInStatusPopover(FamilySearchPersonStatusController *controller, QWidget *)
    {
        // Records which controller the popover was opened for; the test compares this address with
        // that of its own controller.
        shownFor = controller;
        setContentView(new QWidget);
    }
    // Static, because the test never gets hold of the popover instance that the registry creates.
    static inline FamilySearchPersonStatusController *shownFor = nullptr;
};

// Makes setState() callable from the test, so a match result can be simulated without running a
// query.
class SettableStatus : public FamilySearchPersonStatusController
{
public:
    using FamilySearchPersonStatusController::FamilySearchPersonStatusController;
    using FamilySearchPersonStatusController::setState;
};

// A queen with her husband and nine children, his parents and brother, her parents: a family
// wider than the view, with the third child, Alice, to re-root at.
void largeFamily(ManagedObjectContext *context)
{
    // The last argument is the gender: 0 for those entered as the man of a family below, 1 for
    // those entered as the woman.
    Person *victoria = person(context, "Victoria", "Hanover", 1),
           *albert = person(context, "Albert", "Coburg", 0);
    Person *ernst = person(context, "Ernst", "Coburg", 0), *luise = person(context, "Luise", "Gotha", 1);
    Person *brother = person(context, "Ernest", "Coburg", 0);
    Person *edward = person(context, "Edward", "Hanover", 0), *mary = person(context, "Mary", "Coburg", 1);
    // Victoria is a child in this family and the woman in the third one, as Albert is a child in
    // the second and the man in the third. These double roles join the three families into one
    // tree.
    Family *hers = context->createNewFamily();
    hers->setMan(edward);
    hers->setWoman(mary);
    hers->addChildToFamily(victoria);
    Family *his = context->createNewFamily();
    his->setMan(ernst);
    his->setWoman(luise);
    his->addChildToFamily(brother);
    his->addChildToFamily(albert);
    Family *theirs = context->createNewFamily();
    theirs->setMan(albert);
    theirs->setWoman(victoria);
    // The children are added in this order, which puts Alice third, with siblings on both sides of
    // her.
    const std::pair<const char *, int> children[] = {{"Vicky", 1}, {"Bertie", 0}, {"Alice", 1}, {"Alfred", 0},
        {"Helena", 1}, {"Louise", 1}, {"Arthur", 0}, {"Leopold", 0}, {"Beatrice", 1}};
    for (const auto &[name, gender] : children)
        theirs->addChildToFamily(person(context, name, "Coburg", gender));
    // The tree opens at the start person, so Alice begins as a child card and has to be
    // double-clicked to become the root.
    context->setStartPerson(victoria);
}

} // namespace

// Qt Test runs each private slot below as a test of its own, except init(), which it calls before
// every one of them.
class TestInteractiveTreePane : public QObject
{
    Q_OBJECT

private slots:
    // Turns animation off, so that zoom and camera changes can be compared right after the call
    // that makes them. A test that wants animation switches it on itself.
    void init()
    {
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        defaults->setBoolForKey(false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        // relativesFromTheCardMenu() sets this to true by ticking the box; left set, a later
        // delete would go through without the question.
        defaults->setBoolForKey(false, QStringLiteral("SuppressDeletePersonAlert"));
        // Each test starts from the standard settings of the tree.
        for (const QString &key : defaults->allKeys()) {
            // Values left under this prefix by an earlier test would break the checks for standard
            // values, such as the 4 ancestor levels in settingsReachTheTree().
            if (key.startsWith(QLatin1String("InteractiveTreePane_")))
                defaults->removeObjectForKey(key);
        }
    }

    // The start person is the root; a double click on a grandparent re-roots with one step of
    // history; Back brings root, zoom and camera back; re-rooting at the root changes nothing.
    void reRootingAndBack()
    {
        EditorPaneTestDatabase db(QStringLiteral("ThreeGenerations"), threeGenerations);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        QCOMPARE(rootOf(pane), db.context()->startPerson());
        // The root is also the selection when the pane opens.
        QCOMPARE(pane->interactiveTreeView()->selectedObjects(), QVariantList {kvcVariant(rootOf(pane))});
        InteractiveTreeView3DViewer *viewer = pane->interactiveTreeView()->viewer();
        // Zoom and camera get unusual values before the re-rooting, so that finding them again
        // after Back can't be a coincidence with the standard ones.
        viewer->setZoom(1.6f);
        viewer->setCameraFocusPositionInSceneRelativeToRootObject(QVector3D(40, 0, -60));
        QCOMPARE(pane->valueForKey(QStringLiteral("zoom")).toFloat(), 1.6f);
        // Taken after the pane is open, so that the steps made by opening it don't count; the
        // double click must then add exactly one.
        const qsizetype history = db.navigation()->functionPaneDescriptionsHistory().size();

        Person *gustav = named(db.context(), "Gustav");
        QTest::mouseDClick(viewer, Qt::LeftButton, {}, centreOf(pane, gustav));
        QTRY_COMPARE(rootOf(pane), gustav);
        QCOMPARE(db.navigation()->functionPaneDescriptionsHistory().size(), history + 1);
        // The newest description must carry the new root itself, since that is what lets the
        // history return to it later.
        QCOMPARE(
            kvcObjectAs<Person>(db.navigation()->functionPaneDescriptions().last().localFunctionPaneAttribute(
                QStringLiteral("rootObject"))),
            gustav);
        // Again at the root: no step.
        pane->updateForChangedRootObjectOfInteractiveTree(kvcVariant(gustav));
        QCOMPARE(db.navigation()->functionPaneDescriptionsHistory().size(), history + 1);

        // Changes the zoom once more at Gustav. If Back left the zoom alone, 0.5 would remain, so
        // the 1.6 expected below must come from the stored step.
        viewer->setZoom(0.5f);
        db.navigation()->goBackInHistory();
        // The pane is looked up again through the database helper, because going back may put
        // another pane object in place; the old pointer isn't used from here on.
        QTRY_COMPARE(rootOf(db.pane<InteractiveTreePane>()), named(db.context(), "Lina"));
        pane = db.pane<InteractiveTreePane>();
        viewer = pane->interactiveTreeView()->viewer();
        QCOMPARE(viewer->zoom(), 1.6f);
        // Only x and z are compared, the two coordinates that were given values other than zero
        // above.
        const QVector3D camera = viewer->cameraFocusPositionInSceneRelativeToRootObject();
        QCOMPARE(QPointF(camera.x(), camera.z()), QPointF(40, -60));
        db.grab(QStringLiteral("InteractiveTreePane"));

        // Handoff names the root; another device's person re-roots here; an unknown one is refused.
        Person *lina = named(db.context(), "Lina");
        QCOMPARE(
            pane->handoffUserInformation(), (QVariantMap {{QStringLiteral("personID"), lina->uniqueID()}}));
        // The same kind of map that handoffUserInformation() returns, here with Gustav's ID, so
        // the format is checked in both directions.
        const QVariantMap toGustav {{QStringLiteral("personID"), gustav->uniqueID()}};
        QVERIFY(InteractiveTreePane::canUpdateWithHandoffUserInformation(toGustav, db.document));
        QVERIFY(!InteractiveTreePane::canUpdateWithHandoffUserInformation(
            {{QStringLiteral("personID"), QStringLiteral("no such person")}}, db.document));
        // The root is compared immediately afterwards without waiting, so this call has to re-root
        // before it returns.
        pane->updateWithHandoffUserInformation(toGustav);
        QCOMPARE(rootOf(pane), gustav);
    }

    // A double click re-roots at Alice: she comes to the middle of the tree's room, her own
    // parents side by side just above her however wide their ancestors are.
    void reRootingCentresTheNewRootUnderItsParents()
    {
        EditorPaneTestDatabase db(QStringLiteral("LargeFamily"), largeFamily);
        QVERIFY(db.window);
        // Fixed before the tree opens, so that the layout is made for this size and the click
        // position doesn't shift later.
        db.window->resize(1400, 900);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        InteractiveTreeView *tree = pane->interactiveTreeView();
        InteractiveTreeView3DViewer *viewer = tree->viewer();
        Person *alice = named(db.context(), "Alice");
        // A card still in motion would have left the computed point by the time of the click.
        QTRY_VERIFY(!viewer->isAnimating());
        db.grab(QStringLiteral("interactive-tree-before"));
        const QPoint onAlice = centreOf(pane, alice);
        // Alice must be visible before the re-rooting, otherwise the double click would land
        // outside the viewer. The message gives the point and the viewer's size to explain a
        // failure.
        QVERIFY2(viewer->rect().contains(onAlice),
            qPrintable(QStringLiteral("%1,%2 in %3x%4")
                           .arg(onAlice.x())
                           .arg(onAlice.y())
                           .arg(viewer->width())
                           .arg(viewer->height())));
        QTest::mouseDClick(viewer, Qt::LeftButton, {}, onAlice);
        QTRY_COMPARE(rootOf(pane), alice);
        // Looks up the person's info and rectangle afresh on each call, so the waiting check below
        // sees the current layout and not that of its first attempt.
        const auto rectOf = [&](const char *name) {
            return viewer->rectOfInfo(tree->infoContainer()->infoForPerson(named(db.context(), name)));
        };
        const QRectF room = viewer->roomForCards();
        // The tolerance is a tenth of the room's width on either side: in a room 1000 wide,
        // Alice's centre may be up to 100 from the middle.
        QTRY_VERIFY2(qAbs(rectOf("Alice").center().x() - room.center().x()) < room.width() / 10,
            qPrintable(QStringLiteral("%1 in %2..%3")
                           .arg(rectOf("Alice").center().x())
                           .arg(room.left())
                           .arg(room.right())));
        const QRectF father = rectOf("Albert"), mother = rectOf("Victoria"), root = rectOf("Alice");
        // A null rectangle would make the distance checks below meaningless, so both parents must
        // have a card first.
        QVERIFY(!father.isNull() && !mother.isNull());
        // The gap between the parents must be under half a card: with cards 200 wide, less than
        // 100. This fails if the parents are pushed apart to make room for their own ancestors.
        QVERIFY2(mother.left() - father.right() < father.width() / 2,
            qPrintable(QStringLiteral("%1 apart").arg(mother.left() - father.right())));
        QVERIFY(father.left() < root.center().x() && root.center().x() < mother.right());
        // Widget coordinates grow downwards, so a smaller bottom edge means that the father's card
        // ends above Alice's.
        QVERIFY(father.bottom() < root.top());
        db.grab(QStringLiteral("interactive-tree-rerooted"));
    }

    // An empty writable database: the panel; the first person is made there, becomes root and
    // selection, and is in the database.
    void firstPersonOfAnEmptyDatabase()
    {
        // The filling function does nothing, which leaves the database without people.
        EditorPaneTestDatabase db(QStringLiteral("EmptyTree"), [](ManagedObjectContext *) {});
        InteractiveTreePane *pane = openTree(db, false);
        QVERIFY(pane);
        InteractiveTreeView *tree = pane->interactiveTreeView();
        QTRY_VERIFY(tree->createFirstPersonOverlayView()->isVisible());
        QVERIFY(tree->createFirstPersonButton()->isEnabled());
        QTest::mouseClick(tree->createFirstPersonButton(), Qt::LeftButton);
        // The person must exist as soon as the click returns; only the hiding of the panel is
        // given time, at the end.
        QCOMPARE(db.context()->personCountInContext(), 1);
        Person *first = db.context()->anyPersonInContext();
        // One and the same object has to be the start person, the root and the selection.
        QCOMPARE(db.context()->startPerson(), first);
        QCOMPARE(rootOf(pane), first);
        QCOMPARE(tree->selectedObjects(), QVariantList {kvcVariant(first)});
        QTRY_VERIFY(!tree->createFirstPersonOverlayView()->isVisible());
    }

    // A mother and a partner added from the card's menu land in the right families with the right
    // genders; delete with the box ticked and Cancel keeps the person and silences the next question.
    void relativesFromTheCardMenu()
    {
        EditorPaneTestDatabase db(QStringLiteral("Relatives"), [](ManagedObjectContext *context) {
            Person *solo = person(context, "Solo", "Ek", 0);
            context->setStartPerson(solo);
        });
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        Person *solo = rootOf(pane);
        QVERIFY(chooseFromCardMenu(pane, solo, QStringLiteral("addMother")));
        // Read from the model straight away, without waiting for the tree to lay out the new card.
        QCOMPARE(solo->allParents().size(), qsizetype(1));
        Person *mother = solo->allParents().first();
        QCOMPARE(mother->gender(), 1);
        // Being a parent isn't enough: she must fill the woman's place in the family in which Solo
        // is the child.
        QCOMPARE(solo->familiesWithPersonAsChild().first()->woman(), mother);
        // The new mother is selected, as the setting "automaticallySelectInsertedObjects" says.
        QCOMPARE(pane->interactiveTreeView()->selectedObjects(), QVariantList {kvcVariant(mother)});

        QVERIFY(chooseFromCardMenu(pane, solo, QStringLiteral("addPartner")));
        QCOMPARE(solo->allPartners().size(), qsizetype(1));
        Person *partner = solo->allPartners().first();
        // Solo has gender 0, so the partner is created with gender 1 and takes the woman's place
        // in the new family.
        QCOMPARE(partner->gender(), 1);
        Family *marriage = solo->familiesWithPersonAsParent().first();
        QCOMPARE(marriage->man(), solo);
        QCOMPARE(marriage->woman(), partner);

        // The next right click needs the partner's card, which exists only once the tree has taken
        // her in.
        QTRY_VERIFY(pane->interactiveTreeView()->infoContainer()->infoForPerson(partner));
        QVERIFY(chooseFromCardMenu(pane, partner, QStringLiteral("delete")));
        // The action's trigger() has already returned here, so the question must be shown without
        // blocking; a blocking dialog would hold the test inside chooseFromCardMenu().
        QMessageBox *question = pane->currentQuestion();
        QVERIFY(question);
        question->checkBox()->setChecked(true);
        // Cancel is found by its role and not by its label, so the wording or language of the
        // button doesn't matter.
        for (QAbstractButton *button : question->buttons()) {
            if (question->buttonRole(button) == QMessageBox::RejectRole)
                button->click();
        }
        QVERIFY(partner->isAlive());
        // The ticked box counts even though the deletion itself was refused.
        QVERIFY(
            UserDefaults::standardUserDefaults()->boolForKey(QStringLiteral("SuppressDeletePersonAlert")));
        // The first question must be gone before the second deletion, or the check that no
        // question appears would find the old one.
        QTRY_VERIFY(!pane->currentQuestion());
        QVERIFY(chooseFromCardMenu(pane, partner, QStringLiteral("delete")));
        QVERIFY(!pane->currentQuestion());
        // With the question silenced, the deletion takes effect at once. The object has to remain
        // usable after it, since isAlive() is still called on it.
        QVERIFY(!partner->isAlive());
        QVERIFY(solo->isAlive() && mother->isAlive());
    }

    // Nested action descriptions become nested menus. An empty list gives no menu at all rather
    // than an empty one.
    void menuFromInfoActions()
    {
        QCOMPARE(InteractiveTreePane::menuFromInfoActions({}), static_cast<QMenu *>(nullptr));
        int ran = 0;
        QObject target;
        // The trailing 5 is the action's user value: it must show up as the data of the menu entry
        // and be passed to the callback, which adds it to the counter.
        InteractiveTreeViewInfoAction inner(
            QStringLiteral("inner"), QStringLiteral("Inner"), &target,
            [&](const QVariant &user) { ran += user.toInt(); }, 5);
        const QList<InteractiveTreeViewInfoAction> actions {
            InteractiveTreeViewInfoAction(
                QStringLiteral("first"), QStringLiteral("First"), &target, [&](const QVariant &) { ++ran; }),
            InteractiveTreeViewInfoAction::separator(),
            InteractiveTreeViewInfoAction::group(QStringLiteral("outer"), QStringLiteral("Outer"),
                {InteractiveTreeViewInfoAction::group(
                    QStringLiteral("middle"), QStringLiteral("Middle"), {inner})}),
        };
        // The caller owns the returned menu. It is declared after the counter and the target, so
        // it is destroyed before them.
        std::unique_ptr<QMenu> menu(InteractiveTreePane::menuFromInfoActions(actions));
        QVERIFY(menu);
        // Only the top level counts here: the first action, the separator and the outer group.
        QCOMPARE(menu->actions().size(), qsizetype(3));
        QVERIFY(menu->actions().at(1)->isSeparator());
        QMenu *outer = menu->actions().at(2)->menu();
        QVERIFY(outer && outer->actions().first()->menu());
        // The path runs from outer to middle to inner, two submenus below the top menu.
        QAction *deepest = outer->actions().first()->menu()->actions().first();
        QCOMPARE(deepest->text(), QStringLiteral("Inner"));
        QCOMPARE(deepest->data(), QVariant(5));
        menu->actions().at(0)->trigger();
        deepest->trigger();
        // The first action adds 1 and the inner one its user value 5, which makes 6. A lost user
        // value would leave 1.
        QCOMPARE(ran, 6);
    }

    // A double click into empty space toggles between the standard zoom and three quarters of the
    // largest; with the status of the person at "matches found" an upload is refused and the
    // status popover opens instead.
    void zoomToggleAndFamilySearchMatches()
    {
        EditorPaneTestDatabase db(QStringLiteral("ThreeGenerations"), threeGenerations);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        InteractiveTreeView3DViewer *viewer = pane->interactiveTreeView()->viewer();
        QCOMPARE(viewer->zoom(), InteractiveTreeView3DViewer::defaultZoom());
        // Twelve pixels in from the lower left corner; the next check makes sure that no card lies
        // there, as a double click on a card re-roots instead of zooming.
        const QPoint empty(12, viewer->height() - 12);
        QVERIFY(!viewer->infoAtPoint(empty));
        QTest::mouseDClick(viewer, Qt::LeftButton, {}, empty);
        QCOMPARE(viewer->zoom(), 0.75f * InteractiveTreeView3DViewer::maximumZoom());
        // The slider counts in whole percent, so a zoom of 1.5 stands at 150. It may follow a
        // little later than the viewer, hence the waiting comparison.
        QTRY_COMPARE(pane->zoomSlider()->value(), int(std::round(viewer->zoom() * 100)));
        QCOMPARE(pane->valueForKey(QStringLiteral("zoom")).toFloat(), viewer->zoom());
        QTest::mouseDClick(viewer, Qt::LeftButton, {}, QPoint(viewer->width() - 12, viewer->height() - 12));
        QCOMPARE(viewer->zoom(), InteractiveTreeView3DViewer::defaultZoom());
        // The slider moves the tree.
        pane->zoomSlider()->setValue(150);
        QCOMPARE(viewer->zoom(), 1.5f);
        // Animated, the camera moves there over several frames, the slider following.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            true, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        // The zoom is 1.5 after the slider step, so this double click goes back to the standard
        // zoom.
        QTest::mouseDClick(viewer, Qt::LeftButton, {}, empty);
        // Checked directly after the click: the movement must have begun but can't be over yet.
        QVERIFY(viewer->isAnimating());
        QTRY_COMPARE(viewer->zoom(), InteractiveTreeView3DViewer::defaultZoom());
        QTRY_VERIFY(!viewer->isAnimating());
        // Read only after the animation has ended. The value 100 corresponds to a standard zoom of
        // 1.0.
        QCOMPARE(pane->zoomSlider()->value(), 100);
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));

        // The registry is shared by the whole test program, so the present entry is kept and put
        // back at the end of this test.
        const ClassRegistry::SavedRegistration saved =
            ClassRegistry::savedRegistration(QStringLiteral("FamilySearchPersonStatusViewWidget"));
        // The template arguments are the class to create, the base it is handed out as, and then
        // the constructor's parameter types.
        ClassRegistry::registerClass<StandInStatusPopover, BaseFloatingWidget,
            FamilySearchPersonStatusController *, QWidget *>(
            QStringLiteral("FamilySearchPersonStatusViewWidget"));
        Person *lina = rootOf(pane);
        auto *status = new SettableStatus(lina, nullptr);
        // The status is set only after the pane has taken the controller, so the pane works with
        // the state as it is when the upload is asked for.
        pane->adoptFamilySearchPersonStatusController(status);
        status->setState(FamilySearchPersonStatusController::MatchQueryResultsAvailable);
        QVERIFY(!pane->interactiveTreeViewWantsToUploadLocalPersonAndShouldProceed(
            pane->interactiveTreeView(), lina, pane->zoomSlider()));
        // QCOMPARE needs both sides to have the same type, hence the cast to the base class.
        QCOMPARE(StandInStatusPopover::shownFor, static_cast<FamilySearchPersonStatusController *>(status));
        // Another person, or another state: the upload goes ahead.
        QVERIFY(pane->interactiveTreeViewWantsToUploadLocalPersonAndShouldProceed(
            pane->interactiveTreeView(), named(db.context(), "Erik"), nullptr));
        // Same person and same controller as in the refused case, so the state alone must make the
        // difference.
        status->setState(FamilySearchPersonStatusController::NotFound);
        QVERIFY(pane->interactiveTreeViewWantsToUploadLocalPersonAndShouldProceed(
            pane->interactiveTreeView(), lina, nullptr));
        // The popover opened by the refused upload is still showing and is closed before the
        // registry entry is restored.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        ClassRegistry::restoreRegistration(saved);
    }

    // The settings reach the tree, through the options view's controls as well.
    void settingsReachTheTree()
    {
        EditorPaneTestDatabase db(QStringLiteral("ThreeGenerations"), threeGenerations);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        InteractiveTreeView *tree = pane->interactiveTreeView();
        // Both values are the standard ones and hold only because init() has removed the stored
        // settings.
        QCOMPARE(tree->builder()->maximumAncestorsLevel(), 4);
        QCOMPARE(tree->viewer()->generationBandMode(), 2);
        pane->setValueForKey(1, QStringLiteral("maximumAncestorsLevel"));
        QCOMPARE(tree->builder()->maximumAncestorsLevel(), 1);
        // The factor is the reciprocal of the speed: 4 gives 1 / 4 = 0.25, so a higher speed means
        // a smaller factor.
        pane->setValueForKey(4.0, QStringLiteral("animationSpeed"));
        QCOMPARE(tree->viewer()->animationSpeedFactor(), 0.25);
        QVERIFY(pane->optionsButton() && pane->cameraOptionsButton() && pane->generationsOptionsButton());
        QTest::mouseClick(pane->optionsButton(), Qt::LeftButton);
        QVERIFY(pane->optionsWidget());
        // The box is found by its object name within the popover's content, so its place in the
        // layout may change.
        auto *kinships = pane->optionsWidget()->contentView()->findChild<QCheckBox *>(
            QStringLiteral("displayKinshipsBox"));
        QVERIFY(kinships);
        QCOMPARE(kinships->text(), QStringLiteral("Kinship to the root person"));
        // A real click on the box, not a call to the pane. The change must reach the viewer and
        // also be readable from the pane under its key.
        kinships->click();
        QVERIFY(tree->viewer()->displayKinships());
        // Saved only when the environment variable names a folder; an ordinary run writes no
        // picture here.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            compositeWithPopovers(db.window).save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/InteractiveTreeOptions.png"));
        QVERIFY(pane->valueForKey(QStringLiteral("displayKinships")).toBool());
        BaseFloatingWidget::closeCurrentTopmostWidget();
        // The side list stands beside the tree, behind its splitter.
        auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
        QVERIFY(container);
        QVERIFY(pane->sectionedPersonListView());
        // The caller owns the splitters it is handed (the container parents them).
        const QList<FunctionPaneContainerViewSplitterView *> splitters =
            pane->subViewControllerSplittersForBounds(QRectF(container->rect()));
        QCOMPARE(splitters.size(), qsizetype(1));
        qDeleteAll(splitters);
        QVERIFY(tree->width() < container->width());
        // The list's splitter keeps the list between 300 and 600 wide (400 at first).
        FunctionPaneContainerViewSplitterView splitter(
            QStringLiteral("personListSplitter"), FunctionPaneContainerViewSplitterView::Vertical, pane);
        const QRectF bounds(0, 0, 1000, 700);
        // The position is measured from the left while the list lies on the right: 1000 - 400 =
        // 600.
        QCOMPARE(pane->positionOfSplitter(&splitter, nullptr, nullptr, bounds, container), qint64(600));
        // Dragging right narrows the list: 400 - 500 would be negative, so it stops at 300 and the
        // splitter stands at 1000 - 300 = 700.
        pane->splitterHasBeenDraggedByDelta(&splitter, 500, bounds);
        QCOMPARE(pane->positionOfSplitter(&splitter, nullptr, nullptr, bounds, container), qint64(700));
        // From 300, dragging 900 to the left would ask for 1200; the list stops at 600, which puts
        // the splitter at 1000 - 600 = 400.
        pane->splitterHasBeenDraggedByDelta(&splitter, -900, bounds);
        QCOMPARE(pane->positionOfSplitter(&splitter, nullptr, nullptr, bounds, container), qint64(400));
    }

    // Imports a complete GEDCOM file and takes a picture of the result, so the pane is also tried
    // with data that isn't made by hand.
    void sampleTreeLooksFinished()
    {
        EditorPaneTestDatabase db(QStringLiteral("SampleCopy"), [](ManagedObjectContext *context) {
            GedcomImporter importer(context);
            importer.importFileAtPath(
                testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")));
            // The file's first person is the tree's start person, as in the shipped sample.
            for (Person *p : context->allPersonsInContext()) {
                if (p->gedcomID() == QLatin1String("I1"))
                    context->setStartPerson(p);
            }
        });
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        // The cards must be there as soon as the pane is open. The number is a lower bound, so the
        // sample may grow without breaking the test.
        QVERIFY(pane->interactiveTreeView()->engine()->scene().cards.size() > 10);
        // Waits until no rebuild is pending, so that the picture shows the final layout.
        QTRY_VERIFY(!pane->interactiveTreeView()->engine()->needsRebuild());
        QVERIFY(pane->interactiveTreeView()->isVisible());
        db.grab(QStringLiteral("InteractiveTreePaneSampleTree"));
    }
};

// The moc file included below is needed because the Q_OBJECT class is declared in this source file
// and not in a header.
KW_TEST_MAIN(TestInteractiveTreePane)
#include "tst_interactivetreepane.moc"
