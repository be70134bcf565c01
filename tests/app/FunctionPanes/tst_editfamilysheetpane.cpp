/*
 * Drives the family editor in a real main window: choosing families, the list's splitter, the
 * menus, deletion and the Touch Bar. Most tests give EditorPaneTestDatabase a function that fills
 * the database, let openFamilies bring up the editor and then look up persons and families by
 * first name. Going to another family, another editor or another read-only state may put a
 * different pane in place, so the pane is fetched again after such steps. Choices show up later
 * and are polled, while changes to the model are compared at once. The test of the partners' dates
 * needs no window and works on a bare context.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/GUIAnimations.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/Lists/SectionedListView.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QScopeGuard>

namespace {

// The callers pass gender 0 for the persons they set as man and 1 for those they set as woman.
// Nothing here puts the person into a family.
Person *newPerson(ManagedObjectContext *context, const char *first, const char *last, int gender)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QString::fromUtf8(first));
    person->setLastName(QString::fromUtf8(last));
    person->setGender(gender);
    return person;
}

// Adam and Eve Smith with their son Cain, who has a family of his own with Awan; Lilith is alone in
// a family of her own. Adam is the start person.
void threeFamilies(ManagedObjectContext *context)
{
    // Gives five persons in three families, numbers the tests count on: the list shows 3, and
    // deleting one leaves 2.
    Person *adam = newPerson(context, "Adam", "Smith", 0);
    Person *eve = newPerson(context, "Eve", "Smith", 1);
    Person *cain = newPerson(context, "Cain", "Smith", 0);
    Family *first = context->createNewFamily();
    first->setMan(adam);
    first->setWoman(eve);
    // Cain is a child here and the man of the second family, so he is among the relatives of
    // Adam's family and also stands for a family himself.
    first->addChildToFamily(cain);
    Family *second = context->createNewFamily();
    second->setMan(cain);
    second->setWoman(newPerson(context, "Awan", "Smith", 1));
    // No man and no child: the case in which the Touch Bar offers to add a man and has no
    // relatives to jump to.
    Family *alone = context->createNewFamily();
    alone->setWoman(newPerson(context, "Lilith", "Moon", 1));
    // The start person decides which family the editor opens with, so the tests can expect Adam's
    // first.
    context->setStartPerson(adam);
}

// Returns the first match, or null without one. That is unambiguous because the first names in the
// test data differ.
Person *named(ManagedObjectContext *context, const char *first)
{
    for (Person *person : context->objectsOfEntityAs<Person>(QStringLiteral("Person")))
        if (person->firstName() == QLatin1String(first))
            return person;
    return nullptr;
}

// The family whose man (or, without one, woman) has that first name.
Family *familyOf(ManagedObjectContext *context, const char *first)
{
    // Children do not count: "Cain" finds the family he has with Awan, not the one he was born
    // into. A family without partners has no representative person and is passed over.
    for (Family *family : context->objectsOfEntityAs<Family>(QStringLiteral("Family")))
        if (family->representativePerson()
            && family->representativePerson()->firstName() == QLatin1String(first))
            return family;
    return nullptr;
}

// Opens Edit ▸ Families from the start page and waits until it stands still (showing a family when
// the database has one).
EditFamilySheetPane *openFamilies(EditorPaneTestDatabase &db)
{
    // Gives null when there is no window or the start page does not appear in time, so callers
    // check the result before using it.
    if (!db.window || !QTest::qWaitFor([&] { return db.window->findChild<PlaceholderPaneContentView *>(); }))
        return nullptr;
    if (!db.openFunction(QStringLiteral("EditFamilySheet")))
        return nullptr;
    (void)QTest::qWaitFor([&] {
        // The pane is asked for anew on each poll because it may not exist yet. In a database
        // without families nothing can become current, so there only the animations are waited
        // for. The outcome is dropped: after a timeout the caller gets whatever pane is current
        // and its own checks decide.
        EditFamilySheetPane *pane = db.pane<EditFamilySheetPane>();
        return pane && !db.controller()->areAnyPaneAnimationsInProgress()
            && (db.context()->familyCountInContext() == 0 || pane->currentFamily());
    });
    return db.pane<EditFamilySheetPane>();
}

// Menu items are found by object name, which does not depend on the language. A null menu gives a
// null item, so a chain of calls fails in the test's check.
QAction *item(QMenu *menu, const char *name)
{
    return menu ? menu->findChild<QAction *>(QLatin1String(name)) : nullptr;
}

// The relatives sit two levels down: the popover item has a bar of its own, and that bar holds the
// scrubber. If either level is absent the list stays empty, which also stands for having no
// relatives.
QStringList scrubberTitles(TouchBar *bar)
{
    QStringList titles;
    TouchBar *inner = bar ? bar->popoverTouchBarForIdentifier(QStringLiteral("jumpToRelatives")) : nullptr;
    TouchBarButtonScrubber *row =
        inner ? inner->scrubberForIdentifier(QStringLiteral("jumpToRelativesScrubber")) : nullptr;
    for (int i = 0; row && i < row->numberOfItems(); ++i)
        titles.append(row->buttonDictionaries().at(i).title);
    return titles;
}

} // namespace

// Each test fills a database of its own, but the user defaults are shared by all of them, so init
// has to reset what a test may have stored there.
class TestEditFamilySheetPane : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        auto *defaults = UserDefaults::standardUserDefaults();
        defaults->setBoolForKey(false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        // theMenusAndDeleting leaves this key set. Without the reset a later deletion would happen
        // unasked, and theTouchBarByState would wait in vain for its question.
        defaults->removeObjectForKey(QString::fromLatin1(ApplicationKeys::SuppressDeleteFamilyAlertKey));
    }

    // The function opens on the start person's family beside the list of all families; another
    // family chosen is a step Back returns to, the same one is none; family edit requests from other
    // editors show here.
    void theEditorFollowsTheFamilyTheUserChooses()
    {
        EditorPaneTestDatabase db(QStringLiteral("ThreeFamilies"), threeFamilies);
        EditFamilySheetPane *pane = openFamilies(db);
        QVERIFY(pane);
        ManagedObjectContext *context = db.context();
        Family *adams = familyOf(context, "Adam");
        Family *cains = familyOf(context, "Cain");
        QCOMPARE(pane->currentFamily(), adams);
        QVERIFY(db.sheetBlock<QWidget>(pane->editSheetView()));
        QCOMPARE(pane->editSheetView()->currentRootObject(), static_cast<ManagedObject *>(adams));
        auto *list =
            pane->sectionedFamilyListSubViewController()->contentView()->findChild<SectionedListView *>();
        QVERIFY(list);
        // Polled, because the list beside the editor may be filled after the family is already
        // shown.
        QTRY_COMPARE(list->sectionedListController()->numberOfObjects(), 3);
        // The path names the family, and Handoff carries it.
        QCOMPARE(FunctionPaneClass::displayTitle(db.navigation()->functionPaneDescriptions().last()),
            L("EditFamilySheetPane", "_EditFamilySheetPaneName") + u' ' + adams->familyName());
        QCOMPARE(
            pane->handoffUserInformation().value(QStringLiteral("familyID")).toString(), adams->uniqueID());

        // The baseline for both choices below: another family makes it one longer, and choosing
        // that same family again leaves it there.
        const qsizetype snapshots = db.navigation()->functionPaneDescriptionsHistory().size();
        pane->selectObject(cains);
        QTRY_COMPARE(pane->currentFamily(), cains);
        QCOMPARE(db.navigation()->functionPaneDescriptionsHistory().size(), snapshots + 1);
        // The path's description carries the family object itself. This is what lets a step back
        // name the family to show.
        QCOMPARE(BaseObjectEditSheetPane::validObjectOfDescription(
                     db.navigation()->functionPaneDescriptions().last(), QStringLiteral("familyObject")),
            static_cast<ManagedObject *>(cains));
        pane->selectObject(cains);
        QCOMPARE(db.navigation()->functionPaneDescriptionsHistory().size(), snapshots + 1);
        db.navigation()->goBackInHistory();
        // Both conditions are polled together, since the pane can be back before it shows Adam's
        // family again.
        QTRY_VERIFY(
            db.pane<EditFamilySheetPane>() && db.pane<EditFamilySheetPane>()->currentFamily() == adams);

        // The person editor (a bar's edit-family item, the events at a place) asks for a family: it
        // shows here; from here a person's request opens the person editor.
        db.controller()->replaceAllFunctionPanesWithFunctionPaneDescription(
            FunctionPaneDescription(QStringLiteral("EditPersonSheetPane"), context));
        // The person editor has to be current first, so that the request below is seen to change
        // the kind of pane and not just the family.
        QTRY_VERIFY(db.pane<EditPersonSheetPane>());
        QVERIFY(ObjectEditDescriptions::showEditorOfObject(db.controller(), cains, true));
        QTRY_VERIFY(
            db.pane<EditFamilySheetPane>() && db.pane<EditFamilySheetPane>()->currentFamily() == cains);
        pane = db.pane<EditFamilySheetPane>();
        pane->editSheetViewRequestsEditForObject(pane->editSheetView(), named(context, "Awan"));
        QTRY_VERIFY(db.pane<EditPersonSheetPane>()
            && db.pane<EditPersonSheetPane>()->currentPerson() == named(context, "Awan"));

        // A description of a deleted family is not shown again.
        FunctionPaneDescription naming(QStringLiteral("EditFamilySheetPane"), context);
        // A description that names no family is valid, since the editor then finds one by itself
        // or shows its message. The fact editor, in contrast, rejects a description without its
        // object.
        QVERIFY(EditFamilySheetPane::isPaneValidForFunctionPaneDescription(naming));
        naming.setLocalFunctionPaneAttribute(QStringLiteral("familyObject"), kvcVariant(cains));
        QVERIFY(EditFamilySheetPane::isPaneValidForFunctionPaneDescription(naming));
        context->removeFamily(cains);
        // Finishes the removal before the description is asked again. The same description thus
        // goes from valid to invalid only because its family was deleted.
        context->processPendingChanges();
        QVERIFY(!EditFamilySheetPane::isPaneValidForFunctionPaneDescription(naming));
    }

    // Both rows assume a width of 1000. The list begins one unit right of the splitter: at 500 it
    // has 1000 - 501 = 499 left, at 800 it has 1000 - 801 = 199.
    void theListSplitterStops_data()
    {
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qreal>("listWidth");
        QTest::newRow("far left") << qint64(-300) << qint64(500) << qreal(499);
        QTest::newRow("far right") << qint64(150) << qint64(800) << qreal(199);
    }

    void theListSplitterStops()
    {
        QFETCH(qint64, delta);
        QFETCH(qint64, position);
        QFETCH(qreal, listWidth);
        EditorPaneTestDatabase db(QStringLiteral("Splitter"), threeFamilies);
        EditFamilySheetPane *pane = openFamilies(db);
        QVERIFY(pane);
        auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
        FunctionPaneContainerViewSplitterView *splitter =
            container->splitterForIdentifier(QStringLiteral("familyListSplitter"));
        QVERIFY(splitter);
        // The splitter's user info keeps what a drag has set. It is cleared before the drag so
        // that both rows start alike, and again at the end even if a check fails. Being declared
        // after db, the guard runs while the splitter still exists.
        auto forget = qScopeGuard([&] { splitter->setUserInfo(QVariant()); });
        // Made-up bounds passed to the pane's methods directly, so the result does not depend on
        // the size of the window.
        const QRectF bounds(0, 0, 1000, 600);
        splitter->setUserInfo(QVariant());
        pane->splitterHasBeenDraggedByDelta(splitter, delta, bounds);
        // The drag returns nothing; its effect is read back through the method that the layout
        // asks for the position.
        QCOMPARE(pane->positionOfSplitter(splitter, nullptr, nullptr, bounds, container), position);
        // Set by hand because no layout is run with these bounds, and the list's rectangle is
        // computed from where the splitter stands.
        splitter->setPosition(position);
        const QRectF list =
            pane->rectOfSubViewController(pane->sectionedFamilyListSubViewController(), bounds, container);
        // Height and top come straight from the bounds; only the left edge and the width depend on
        // the splitter.
        QCOMPARE(list, QRectF(qreal(position + 1), 0, listWidth, 600));
    }

    // The bottom bar's menus: with a family shown every further view the program has and both
    // actions can be chosen; deleting asks, and Cancel with the box ticked keeps the family and
    // asks no more.
    void theMenusAndDeleting()
    {
        EditorPaneTestDatabase db(QStringLiteral("MenusAndDeleting"), threeFamilies);
        EditFamilySheetPane *pane = openFamilies(db);
        QVERIFY(pane);
        ManagedObjectContext *context = db.context();
        Family *adams = familyOf(context, "Adam");
        QCOMPARE(pane->currentFamily(), adams);
        ButtonBar *bar = db.controller()->bottomButtonBarForCurrentPane();
        QVERIFY(bar);
        QVERIFY(bar->rightViews().contains(pane->showLargeFamilyListWidgetButton()));
        QVERIFY(pane->showLargeFamilyListWidgetButton()->isEnabled());
        const QList<QWidget *> centre = bar->centerViews();
        // The button for further actions stands directly before the one for further views.
        QCOMPARE(
            centre.indexOf(pane->furtherActionsButton()) + 1, centre.indexOf(pane->furtherViewsButton()));
        QVERIFY(pane->furtherViewsButton()->isEnabled());

        QMenu *views = pane->furtherViewsMenu();
        QVERIFY(views);
        QCOMPARE(views->actions().size(), qsizetype(11));
        // Items get their enabled state from validation, so it has to run before they are asked;
        // the same goes for the menu of actions below.
        pane->validateFurtherViewsMenu();
        for (QAction *view : views->actions())
            QVERIFY2(pane->validateMenuItem(view), qPrintable(view->objectName()));
        // The interactive tree is part of the program: its item opens it on the family's man.
        QAction *tree = item(views, "showInInteractiveTreePane");
        QVERIFY(tree && tree->isEnabled());

        QMenu *actions = pane->furtherActionsMenu();
        QVERIFY(actions);
        pane->validateFurtherActionsMenu();
        QVERIFY(item(actions, "addFamily")->isEnabled());
        QVERIFY(item(actions, "deleteFamily")->isEnabled());

        item(actions, "deleteFamily")->trigger();
        // Triggering returns while the question is still open, which is why it can be fetched and
        // answered from here.
        QMessageBox *question = pane->currentDeleteQuestion();
        QVERIFY(question && question->checkBox());
        QCOMPARE(
            question->text(), LF("EditFamilySheetPane", "_DeleteFamilyAlertMessage", adams->familyName()));
        question->checkBox()->setChecked(true);
        QAbstractButton *cancel = nullptr;
        // Found by its role instead of its text, so the check works in any language.
        for (QAbstractButton *button : question->buttons())
            if (question->buttonRole(button) == QMessageBox::RejectRole)
                cancel = button;
        QVERIFY(cancel);
        cancel->click();
        QVERIFY(adams->isAlive());
        // The tick is kept although the answer was Cancel: the box and the decision about this
        // family are independent.
        QVERIFY(
            UserDefaults::standardUserDefaults()->boolForKey(QStringLiteral("SuppressDeleteFamilyAlert")));

        // Asked no more: the family goes at once, the persons stay, another family is shown.
        item(actions, "deleteFamily")->trigger();
        // The stored answer now lets the deletion through without a question, so its effects on
        // the model can be compared straight away.
        QVERIFY(!pane->currentDeleteQuestion());
        QVERIFY(!adams->isAlive());
        QVERIFY(named(context, "Adam")->isAlive());
        // Three families less Adam's. Adding one below makes it three again.
        QCOMPARE(context->familyCountInContext(), 2);
        // The deleted family's pointer is used here for comparison only; the editor moves on to
        // another family a little later.
        QTRY_VERIFY(pane->currentFamily() && pane->currentFamily() != adams);

        // Adding shows the new family.
        item(actions, "addFamily")->trigger();
        QCOMPARE(context->familyCountInContext(), 3);
        // A new family has no partners yet, so the missing representative person tells it from the
        // two others.
        QTRY_VERIFY(pane->currentFamily() && !pane->currentFamily()->representativePerson());

        // In a read-only database neither action can be chosen.
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        // Declared after db, so it runs before the database is torn down. The document is checked
        // because it may already be gone by then.
        auto writable = qScopeGuard([&] {
            if (db.document)
                db.document->coreDataPackageController()->setReadOnlyMode(false);
        });
        // The change of mode may bring a new pane with new menus, so both are awaited and fetched
        // again.
        QTRY_VERIFY(db.pane<EditFamilySheetPane>() && db.pane<EditFamilySheetPane>()->furtherActionsMenu());
        pane = db.pane<EditFamilySheetPane>();
        pane->validateFurtherActionsMenu();
        QVERIFY(!item(pane->furtherActionsMenu(), "addFamily")->isEnabled());
        QVERIFY(!item(pane->furtherActionsMenu(), "deleteFamily")->isEnabled());

        // The interactive tree's item leaves for the tree.
        QTRY_VERIFY(db.pane<EditFamilySheetPane>() && db.pane<EditFamilySheetPane>()->furtherViewsMenu());
        pane = db.pane<EditFamilySheetPane>();
        pane->validateFurtherViewsMenu();
        tree = item(pane->furtherViewsMenu(), "showInInteractiveTreePane");
        // The database is still read-only here. The item stays available since going to the tree
        // changes nothing.
        QVERIFY(tree && tree->isEnabled());
        tree->trigger();
        QTRY_COMPARE(db.navigation()->functionPaneDescriptions().last().functionPaneName(),
            QStringLiteral("InteractiveTreePane"));
    }

    // What the Touch Bar offers, by the family shown and the database's state.
    void theTouchBarByState()
    {
        EditorPaneTestDatabase db(QStringLiteral("TouchBarStates"), threeFamilies);
        EditFamilySheetPane *pane = openFamilies(db);
        QVERIFY(pane);
        ManagedObjectContext *context = db.context();
        // This entry closes each of the expected lists, whatever else is offered.
        const QString proxy = QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier);
        struct Case
        {
            const char *family;
            bool readOnly;
            QStringList identifiers;
        };
        // Lilith's family lacks a man, so it offers addMan, but no jump to relatives. Adam's is
        // the reverse. Read-only takes away what would change data, which leaves Lilith's family
        // with the proxy alone.
        const QList<Case> cases {
            {"Adam", false, {"addChild", "jumpToRelatives", "delete", proxy}},
            {"Lilith", false, {"addMan", "addChild", "delete", proxy}},
            {"Adam", true, {"jumpToRelatives", proxy}},
            {"Lilith", true, {proxy}},
        };
        for (const Case &c : cases) {
            // The mode is set before the family is chosen, and the pane is fetched after that,
            // because the change may replace it. Choosing a family works in a read-only database
            // as well.
            db.document->coreDataPackageController()->setReadOnlyMode(c.readOnly);
            QTRY_VERIFY(db.pane<EditFamilySheetPane>() && db.pane<EditFamilySheetPane>()->currentFamily());
            pane = db.pane<EditFamilySheetPane>();
            pane->selectObject(familyOf(context, c.family));
            QTRY_COMPARE(pane->currentFamily(), familyOf(context, c.family));
            TouchBar *bar = pane->currentTouchBar();
            QVERIFY(bar);
            QCOMPARE(bar->defaultItemIdentifiers(), c.identifiers);
            // With a family shown nothing is marked as principal; that place is used only by the
            // button for the first family.
            QVERIFY(bar->principalItemIdentifier().isEmpty());
        }
        // The last case leaves the database read-only, and the steps below add persons.
        db.document->coreDataPackageController()->setReadOnlyMode(false);
        QTRY_VERIFY(db.pane<EditFamilySheetPane>() && db.pane<EditFamilySheetPane>()->currentFamily());
        pane = db.pane<EditFamilySheetPane>();

        // The relatives of Adam by generation: his wife, then his son.
        pane->selectObject(familyOf(context, "Adam"));
        QTRY_COMPARE(pane->currentFamily(), familyOf(context, "Adam"));
        // Adam himself is not listed: the jump leads from him to others.
        QCOMPARE(scrubberTitles(pane->currentTouchBar()), (QStringList {"Eve Smith", "Cain Smith"}));
        TouchBar *inner =
            pane->currentTouchBar()->popoverTouchBarForIdentifier(QStringLiteral("jumpToRelatives"));
        // Index 1 is the second title, Cain Smith, whose editor must open.
        inner->scrubberForIdentifier(QStringLiteral("jumpToRelativesScrubber"))->didSelectItemAtIndex(1);
        QTRY_VERIFY(db.pane<EditPersonSheetPane>()
            && db.pane<EditPersonSheetPane>()->currentPerson() == named(context, "Cain"));
        db.navigation()->goBackInHistory();
        QTRY_VERIFY(db.pane<EditFamilySheetPane>() && db.pane<EditFamilySheetPane>()->currentFamily());
        pane = db.pane<EditFamilySheetPane>();

        // Lilith's family gets a man, who names himself after the family; the strip follows.
        Family *liliths = familyOf(context, "Lilith");
        pane->selectObject(liliths);
        QTRY_COMPARE(pane->currentFamily(), liliths);
        QVERIFY(pane->currentTouchBar()->pressItem(QStringLiteral("addMan")));
        // The man is in the model as soon as the item is pressed; the strip is rebuilt later and
        // therefore polled.
        QVERIFY(liliths->man());
        QCOMPARE(liliths->man()->gender(), 0);
        // With a man present addMan goes, and as there are now two partners the jump to relatives
        // appears.
        QTRY_COMPARE(pane->currentTouchBar()->defaultItemIdentifiers(),
            (QStringList {"addChild", "jumpToRelatives", "delete", proxy}));
        QVERIFY(pane->currentTouchBar()->pressItem(QStringLiteral("addChild")));
        QCOMPARE(liliths->allChildsInFamily().size(), qsizetype(1));
        // Delete asks first.
        QVERIFY(pane->currentTouchBar()->pressItem(QStringLiteral("delete")));
        QVERIFY(pane->currentDeleteQuestion());
        // Rejecting stands for Cancel, so the family must still be alive afterwards.
        pane->currentDeleteQuestion()->reject();
        QVERIFY(liliths->isAlive());
    }

    // A tree without families shows the message with its create button, which the Touch Bar offers
    // as its principal item; pressing it makes and shows the first family.
    void aTreeWithoutFamilies()
    {
        // One person but no family: the message depends on families being absent, not on the
        // database being empty.
        EditorPaneTestDatabase db(QStringLiteral("NoFamilies"), [](ManagedObjectContext *context) {
            context->setStartPerson(newPerson(context, "Ann", "Lee", 1));
        });
        EditFamilySheetPane *pane = openFamilies(db);
        QVERIFY(pane);
        QVERIFY(!pane->currentFamily());
        // The placeholder belongs to the sheet's content and may come after the pane, so it is
        // waited for.
        auto *placeholder = EditorPaneTestDatabase::waitForChild<EditFamilySheetPaneNoFamilyPlaceholderView>(
            pane->editSheetView());
        QVERIFY(placeholder && placeholder->createButton());
        TouchBar *bar = pane->currentTouchBar();
        QCOMPARE(bar->defaultItemIdentifiers(),
            (QStringList {
                "addFirstFamilyButton", QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier)}));
        QCOMPARE(bar->principalItemIdentifier(), QStringLiteral("addFirstFamilyButton"));
        // Further views need a family to show, so the button is off now and on again after the
        // first one is made.
        QVERIFY(!pane->furtherViewsButton()->isEnabled());
        QTest::mouseClick(placeholder->createButton(), Qt::LeftButton);
        QTRY_VERIFY(pane->currentFamily());
        QCOMPARE(db.context()->familyCountInContext(), 1);
        QVERIFY(pane->furtherViewsButton()->isEnabled());
    }

    // The partners' dates bound the ages beside the history of their years.
    void thePartnersLivesSpanTheirEvents()
    {
        // No package, document or window is needed: the dates are computed from the model alone.
        // The context is declared first because it has to outlive the objects made in it.
        ManagedObjectContext context;
        Family *family = context.createNewFamily();
        // Without partners there is no date to start from, and the result is an invalid date
        // instead of some default.
        QVERIFY(!family->eariestDateOfManAndWoman().isValid());
        Person *man = newPerson(&context, "Carl", "Berg", 0);
        Person *woman = newPerson(&context, "Dora", "Berg", 1);
        family->setMan(man);
        family->setWoman(woman);
        // The events get a date and no type, so the span cannot depend on a birth or death being
        // recorded.
        const auto event = [](Person *person, const char *date) {
            person->createNewPersonEvent()->setDate(QString::fromLatin1(date));
        };
        event(man, "12 MAR 1850");
        event(man, "1901");
        event(woman, "3 JUN 1855");
        event(woman, "ABT 1920");
        event(woman, "");
        // The man has 1850 and 1901, the woman 1855 and 1920. The earliest comes from him and the
        // latest from her, so both partners have to be searched. "ABT 1920" counts with its year,
        // and the empty date is passed over without spoiling the result.
        QCOMPARE(family->eariestDateOfManAndWoman().date().year(), 1850);
        QCOMPARE(family->latestDateOfManAndWoman().date().year(), 1920);
    }

    void familyEditorScreenshot()
    {
        EditorPaneTestDatabase db(QStringLiteral("Screenshot"), threeFamilies);
        QVERIFY(db.window);
        db.window->resize(1280, 820);
        EditFamilySheetPane *pane = openFamilies(db);
        QVERIFY(pane);
        QVERIFY(db.sheetBlock<QWidget>(pane->editSheetView()));
        // Two kinds of animation can still be running, those of the panes and that of the sheet,
        // and a picture taken during either would show a state in between.
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress()
            && !pane->editSheetView()->isAnimationRunning());
        QVERIFY(!db.window->grab().toImage().isNull());
        db.grab(QStringLiteral("editfamilies"));
    }
};

// Supplies the main function; the moc output follows because the test class with its Q_OBJECT is
// defined in this source file.
KW_TEST_MAIN(TestEditFamilySheetPane)
#include "tst_editfamilysheetpane.moc"
