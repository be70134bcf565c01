#include "tests/support/TestSupport.h"

#include "tests/app/Application/DocumentTestFixtures.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Application/Menus/MainMenu.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/GUIAnimations.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPaneContentViews.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

namespace {

Person *newPerson(ManagedObjectContext *context, const char *first, const char *last, int gender)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QString::fromUtf8(first));
    person->setLastName(QString::fromUtf8(last));
    person->setGender(gender);
    return person;
}

Person *named(ManagedObjectContext *context, const char *first)
{
    for (Person *p : context->allPersonsInContext())
        if (p->firstName() == QLatin1String(first))
            return p;
    return nullptr;
}

// Lina, the start person, her parents Erik and Eva and Erik's parents Gustav and Greta.
void threeGenerations(ManagedObjectContext *context)
{
    Person *gustav = newPerson(context, "Gustav", "Berg", 0), *greta = newPerson(context, "Greta", "Berg", 1);
    Person *erik = newPerson(context, "Erik", "Berg", 0), *eva = newPerson(context, "Eva", "Lund", 1);
    Person *lina = newPerson(context, "Lina", "Berg", 1);
    Family *old = context->createNewFamily();
    old->setMan(gustav);
    old->setWoman(greta);
    old->addChildToFamily(erik);
    Family *young = context->createNewFamily();
    young->setMan(erik);
    young->setWoman(eva);
    young->addChildToFamily(lina);
    context->setStartPerson(lina);
}

// Families that decide what the Touch Bar offers (see touchBarFollowsTheFamily).
void touchBarFamilies(ManagedObjectContext *context)
{
    Person *alone = newPerson(context, "Alone", "A", 0);
    context->setStartPerson(alone);
    // Only a father in the one parents' family, no partner.
    Person *fatherOnly = newPerson(context, "FatherOnly", "B", 1);
    Family *b = context->createNewFamily();
    b->setMan(newPerson(context, "Bfather", "B", 0));
    b->addChildToFamily(fatherOnly);
    // Two parents' families that both have a father.
    Person *twoFathers = newPerson(context, "TwoFathers", "C", 0);
    for (const char *father : {"Cfather", "Cstepfather"}) {
        Family *c = context->createNewFamily();
        c->setMan(newPerson(context, father, "C", 0));
        c->addChildToFamily(twoFathers);
    }
    // One partner, and two.
    Person *onePartner = newPerson(context, "OnePartner", "D", 0);
    Family *d = context->createNewFamily();
    d->setMan(onePartner);
    d->setWoman(newPerson(context, "Dwife", "D", 1));
    Person *twoPartners = newPerson(context, "TwoPartners", "E", 1);
    for (const char *husband : {"Ehusband", "Esecond"}) {
        Family *e = context->createNewFamily();
        e->setWoman(twoPartners);
        e->setMan(newPerson(context, husband, "E", 0));
    }
    // A man alone in his only family as a parent; a woman without a family.
    Family *f = context->createNewFamily();
    f->setMan(newPerson(context, "LoneHusband", "F", 0));
    newPerson(context, "LoneWoman", "G", 1);
}

// Opens Edit ▸ Persons from the start page and waits until it stands still on a person (or, in an
// empty database, on the placeholder).
EditPersonSheetPane *openPersons(EditorPaneTestDatabase &db, bool expectPerson = true)
{
    if (!db.window || !QTest::qWaitFor([&] { return db.window->findChild<PlaceholderPaneContentView *>(); }))
        return nullptr;
    if (!db.openFunction(QStringLiteral("EditPersonSheet")))
        return nullptr;
    (void)QTest::qWaitFor([&] {
        EditPersonSheetPane *pane = db.pane<EditPersonSheetPane>();
        return pane && !db.controller()->areAnyPaneAnimationsInProgress()
            && (!expectPerson || pane->currentPerson());
    });
    return db.pane<EditPersonSheetPane>();
}

// The further-actions menu as a press of its button shows it.
QMenu *furtherActions(EditPersonSheetPane *pane)
{
    ButtonBarPopUpButton *button = pane ? pane->furtherActionsButton() : nullptr;
    return button && button->isEnabled() ? button->menuToShow() : nullptr;
}

QAction *item(QMenu *menu, const char *action)
{
    return menu ? menu->findChild<QAction *>(QLatin1String(action)) : nullptr;
}

bool choose(EditPersonSheetPane *pane, const char *action)
{
    QAction *found = item(furtherActions(pane), action);
    if (!found || !found->isEnabled())
        return false;
    found->trigger();
    return true;
}

QMap<QString, qint64> numbers(ManagedObjectContext *context)
{
    QMap<QString, qint64> result;
    for (Person *p : context->allPersonsInContext())
        if (p->hasKekule())
            result.insert(p->firstName(), p->kekule());
    return result;
}

QStringList scrubberTitles(TouchBar *bar, const char *popover, const char *scrubber)
{
    QStringList titles;
    TouchBar *inner = bar ? bar->popoverTouchBarForIdentifier(QLatin1String(popover)) : nullptr;
    TouchBarButtonScrubber *row = inner ? inner->scrubberForIdentifier(QLatin1String(scrubber)) : nullptr;
    if (row)
        for (const TouchBarButtonScrubber::Entry &entry : row->buttonDictionaries())
            titles.append(entry.title);
    return titles;
}

// An item of a menu of the window's menu bar, as the menu shows it when opened.
QAction *menuItem(QWidget *window, const QString &menu, const char *action)
{
    QMenu *found = window ? menuOf(window, menu) : nullptr;
    if (!found)
        return nullptr;
    emit found->aboutToShow();
    return found->findChild<QAction *>(QLatin1String(action));
}

QString personText(const char *key)
{
    return L(EditPersonKeys::TextTable, key);
}

// A signed-in account for the status of the edited person, and status controllers that record how
// they were run.
class SignedIn : public FamilySearchCoordinator
{
public:
    using FamilySearchCoordinator::FamilySearchCoordinator;
    bool isLoggedIn() const override { return true; }
};

class RecordedStatus : public FamilySearchPersonStatusController
{
public:
    using FamilySearchPersonStatusController::FamilySearchPersonStatusController;
    using FamilySearchPersonStatusController::setState;
    void start() override
    {
        FamilySearchPersonStatusController::start();
        events->append(QStringLiteral("start ") + person()->firstName());
    }
    void stop() override
    {
        FamilySearchPersonStatusController::stop();
        events->append(QStringLiteral("stop ") + person()->firstName());
    }
    QStringList *events = nullptr;
};

class SignedInPersonPane : public EditPersonSheetPane
{
public:
    using EditPersonSheetPane::EditPersonSheetPane;
    FamilySearchCoordinator *familySearchCoordinator() const override { return coordinator; }
    FamilySearchPersonStatusController *makeFamilySearchPersonStatusController(
        Person *person, FamilySearchCoordinator *with) override
    {
        auto *status = new RecordedStatus(person, with);
        status->events = &events;
        return status;
    }
    FamilySearchCoordinator *coordinator = nullptr;
    QStringList events;
};

} // namespace

class TestPersonActions : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        defaults->setBoolForKey(false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        defaults->removeObjectForKey(QString::fromLatin1(ApplicationKeys::SuppressDeletePersonAlertKey));
    }

    // From the further-actions menu the ancestors of the person on screen are numbered; the title
    // shows the number; the Edit menu's reset clears them; the document's command numbers from the
    // person shown whatever number it passes.
    void ancestorNumbersFromTheMenus()
    {
        EditorPaneTestDatabase db(QStringLiteral("AncestorNumbers"), threeGenerations);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        ManagedObjectContext *context = db.context();
        QCOMPARE(pane->currentPerson(), named(context, "Lina"));
        QVERIFY(choose(pane, "setKekuleNumber"));
        const QMap<QString, qint64> expected {{QStringLiteral("Lina"), 1}, {QStringLiteral("Erik"), 2},
            {QStringLiteral("Eva"), 3}, {QStringLiteral("Gustav"), 4}, {QStringLiteral("Greta"), 5}};
        QCOMPARE(numbers(context), expected);
        auto *title = db.sheetBlock<EditPersonSheetPane_TitleContentView>(pane->editSheetView());
        QVERIFY(title);
        QTRY_COMPARE(title->title(), QStringLiteral("Lina Berg (1)"));

        // The Edit menu's reset item clears every number.
        QAction *reset = menuItem(db.window, QStringLiteral("EditMenu"), MainMenu::resetKekuleNumbersAction);
        QVERIFY(reset && reset->isEnabled());
        reset->trigger();
        QVERIFY(numbers(context).isEmpty());
        QTRY_COMPARE(title->title(), QStringLiteral("Lina Berg"));

        // The document's command reaches the pane: Erik on screen is 1, his parents 2 and 3.
        pane->selectObject(named(context, "Erik"));
        QTRY_COMPARE(pane->currentPerson(), named(context, "Erik"));
        QVERIFY(db.document->canSetKekuleNumber());
        QVERIFY(db.document->setKekuleNumber(77));
        QCOMPARE(numbers(context),
            (QMap<QString, qint64> {
                {QStringLiteral("Erik"), 1}, {QStringLiteral("Gustav"), 2}, {QStringLiteral("Greta"), 3}}));
        // The pane's reset item clears them too.
        QVERIFY(choose(pane, "resetKekuleNumber"));
        QVERIFY(numbers(context).isEmpty());
    }

    // The menu is made as it opens: bookmark text, start person; a read-only database disables all.
    void theMenuFollowsThePerson()
    {
        EditorPaneTestDatabase db(QStringLiteral("PersonActionsMenu"), threeGenerations);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        Person *lina = pane->currentPerson();
        QMenu *menu = furtherActions(pane);
        QStringList actions;
        for (QAction *action : menu->actions())
            actions.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
        QCOMPARE(actions,
            (QStringList {"addPerson", "-", "deletePerson", "-", "markAsStartPerson", "toggleBookmark", "-",
                "searchForDuplicatePersons", "-", "showReferenceNumbers", "-", "setKekuleNumber",
                "resetKekuleNumber"}));
        // Lina is the start person already.
        QVERIFY(!item(menu, "markAsStartPerson")->isEnabled());
        QCOMPARE(item(menu, "toggleBookmark")->text(),
            L("SharedEditSheetContentSubViews", "_AddBookmarkMenuItem"));
        item(menu, "toggleBookmark")->trigger();
        QVERIFY(lina->isBookmarked());
        QCOMPARE(item(furtherActions(pane), "toggleBookmark")->text(),
            L("SharedEditSheetContentSubViews", "_RemoveBookmarkMenuItem"));
        QVERIFY(choose(pane, "toggleBookmark"));
        QVERIFY(!lina->isBookmarked());

        Person *eva = named(db.context(), "Eva");
        pane->selectObject(eva);
        QTRY_COMPARE(pane->currentPerson(), eva);
        QVERIFY(choose(pane, "markAsStartPerson"));
        QCOMPARE(db.context()->startPerson(), eva);

        // The bottom bar: the large person list on the right, the actions before the further views.
        ButtonBar *bar = db.controller()->bottomButtonBarForCurrentPane();
        QVERIFY(bar);
        QVERIFY(bar->rightViews().contains(pane->showLargePersonListWidgetButton()));
        QVERIFY(pane->showLargePersonListWidgetButton()->isEnabled());
        const QList<QWidget *> centre = bar->centerViews();
        QCOMPARE(
            centre.indexOf(pane->furtherActionsButton()) + 1, centre.indexOf(pane->furtherViewsButton()));

        db.grab(QStringLiteral("personactions-bottombar"));

        db.document->coreDataPackageController()->setReadOnlyMode(true);
        auto writable = qScopeGuard([&] {
            if (db.document)
                db.document->coreDataPackageController()->setReadOnlyMode(false);
        });
        // The window may build the pane anew for the read-only database.
        QTRY_VERIFY(db.pane<EditPersonSheetPane>() && furtherActions(db.pane<EditPersonSheetPane>()));
        for (QAction *action : furtherActions(db.pane<EditPersonSheetPane>())->actions())
            QVERIFY2(action->isSeparator() || !action->isEnabled(), qPrintable(action->objectName()));
    }

    // The question before deleting: Cancel with the box ticked keeps the person and asks no more;
    // one of several persons makes way for the list's next; the last leaves the placeholder.
    void deletingPersons()
    {
        EditorPaneTestDatabase db(QStringLiteral("DeletingPersons"), [](ManagedObjectContext *context) {
            Person *adam = newPerson(context, "Adam", "Smith", 0);
            Family *family = context->createNewFamily();
            family->setMan(adam);
            family->addChildToFamily(newPerson(context, "Beth", "Smith", 1));
            context->setStartPerson(adam);
        });
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        ManagedObjectContext *context = db.context();
        Person *adam = named(context, "Adam");
        QCOMPARE(pane->currentPerson(), adam);

        QVERIFY(choose(pane, "deletePerson"));
        QMessageBox *question = pane->currentDeleteQuestion();
        QVERIFY(question && question->checkBox());
        QCOMPARE(question->text(),
            LF(EditPersonKeys::TextTable, "_DeletePersonAlertMessage",
                adam->fullNameWithBirthDateIfAvailable()));
        question->checkBox()->setChecked(true);
        QAbstractButton *cancel = nullptr;
        for (QAbstractButton *button : question->buttons())
            if (question->buttonRole(button) == QMessageBox::RejectRole)
                cancel = button;
        QVERIFY(cancel);
        cancel->click();
        QVERIFY(adam->isAlive());
        QVERIFY(UserDefaults::standardUserDefaults()->boolForKey(
            QString::fromLatin1(ApplicationKeys::SuppressDeletePersonAlertKey)));

        // Asked no more: Adam goes at once and Beth is shown.
        QVERIFY(choose(pane, "deletePerson"));
        QVERIFY(!pane->currentDeleteQuestion());
        QVERIFY(!adam->isAlive());
        Person *beth = named(context, "Beth");
        QTRY_COMPARE(pane->currentPerson(), beth);
        QTRY_VERIFY(db.pane<EditPersonSheetPane>()->editSheetView());

        // The last person leaves the placeholder with its create button.
        QVERIFY(choose(pane, "deletePerson"));
        QVERIFY(!beth->isAlive());
        QTRY_VERIFY(!pane->currentPerson());
        QVERIFY(EditorPaneTestDatabase::waitForChild<EditPersonSheetPaneNoPersonsPlaceholderView>(
            pane->editSheetView()));
        // Without a person only adding is offered; the first person becomes the start person.
        QMenu *menu = furtherActions(pane);
        QVERIFY(!menu || item(menu, "addPerson")->isEnabled());
        pane->addPerson();
        QTRY_VERIFY(pane->currentPerson());
        QCOMPARE(context->startPerson(), pane->currentPerson());
    }

    // What the Touch Bar offers follows the person's family; the scrubbers add relatives through
    // the shared relative rules and jump to them.
    void touchBarFollowsTheFamily()
    {
        EditorPaneTestDatabase db(QStringLiteral("TouchBarFamilies"), touchBarFamilies);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        ManagedObjectContext *context = db.context();
        const QString proxy = QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier);
        const QString father = personText("_EditPersonSheetPane_ParentsBorderBarView_AddFather");
        const QString mother = personText("_EditPersonSheetPane_ParentsBorderBarView_AddMother");
        const QString partner = personText("_EditPersonSheetPane_PartnersAndChildsBorderBarView_AddPartner");
        const QString child = personText("_EditPersonSheetPane_PartnersAndChildsBorderBarView_AddChild");
        const auto show = [&](const char *name) {
            if (pane->currentPerson() == named(context, name))
                return true;
            QPointer<TouchBar> old = pane->currentTouchBar();
            pane->selectObject(named(context, name));
            // The strip is made anew a moment after the change.
            return pane->currentPerson() == named(context, name) && QTest::qWaitFor([&] { return !old; });
        };
        struct Case
        {
            const char *person;
            QStringList identifiers;
            QStringList addButtons;
        };
        const QList<Case> cases {
            {"Alone", {"addRelatives", "delete", proxy}, {father, mother, partner, child}},
            {"FatherOnly", {"addRelatives", "jumpToRelatives", "delete", proxy}, {mother, partner, child}},
            {"TwoFathers", {"addRelatives", "jumpToRelatives", "delete", proxy}, {partner, child}},
            {"OnePartner", {"addRelatives", "jumpToRelatives", "delete", proxy}, {father, mother, child}},
            {"TwoPartners", {"addRelatives", "jumpToRelatives", "delete", proxy}, {father, mother}},
        };
        for (const Case &c : cases) {
            QVERIFY2(show(c.person), c.person);
            TouchBar *bar = pane->currentTouchBar();
            QCOMPARE(bar->defaultItemIdentifiers(), c.identifiers);
            QVERIFY(bar->principalItemIdentifier().isEmpty());
            QCOMPARE(scrubberTitles(bar, "addRelatives", "addRelativesScrubber"), c.addButtons);
            QCOMPARE(bar->itemForIdentifier(QStringLiteral("addRelatives"))->title,
                personText("_EditPersonSheet_TouchBar_AddRelatives"));
        }

        // Jumping: the father's button shows him.
        QVERIFY(show("FatherOnly"));
        QCOMPARE(scrubberTitles(pane->currentTouchBar(), "jumpToRelatives", "jumpToRelativesScrubber"),
            QStringList {QStringLiteral("Bfather B")});
        pane->currentTouchBar()
            ->popoverTouchBarForIdentifier(QStringLiteral("jumpToRelatives"))
            ->scrubberForIdentifier(QStringLiteral("jumpToRelativesScrubber"))
            ->didSelectItemAtIndex(0);
        QTRY_COMPARE(pane->currentPerson(), named(context, "Bfather"));

        // A partner for a man alone in his only family takes its "woman" place, as a woman.
        QVERIFY(show("LoneHusband"));
        Person *husband = pane->currentPerson();
        Family *own = husband->familiesWithPersonAsParent().value(0);
        const auto press = [&](const QString &title) {
            TouchBar *inner =
                pane->currentTouchBar()->popoverTouchBarForIdentifier(QStringLiteral("addRelatives"));
            TouchBarButtonScrubber *row =
                inner->scrubberForIdentifier(QStringLiteral("addRelativesScrubber"));
            for (int i = 0; i < row->numberOfItems(); ++i)
                if (row->buttonDictionaries().at(i).title == title) {
                    row->didSelectItemAtIndex(i);
                    return true;
                }
            return false;
        };
        QVERIFY(press(partner));
        QTRY_VERIFY(pane->currentPerson() != husband);
        QCOMPARE(own->woman(), pane->currentPerson());
        QCOMPARE(own->woman()->gender(), 1);
        QCOMPARE(husband->familiesWithPersonAsParent().size(), qsizetype(1));

        // A child of a woman without a family: a new family with her as "woman" and the child.
        QVERIFY(show("LoneWoman"));
        Person *woman = pane->currentPerson();
        QVERIFY(press(child));
        QTRY_VERIFY(pane->currentPerson() != woman);
        QCOMPARE(woman->familiesWithPersonAsParent().size(), qsizetype(1));
        Family *made = woman->familiesWithPersonAsParent().first();
        QCOMPARE(made->woman(), woman);
        QCOMPARE(made->allChildsInFamily(), QList<Person *> {pane->currentPerson()});

        // A partner for a person without any family makes one holding both.
        QVERIFY(show("Alone"));
        Person *alone = pane->currentPerson();
        QVERIFY(press(partner));
        QTRY_VERIFY(pane->currentPerson() != alone);
        QCOMPARE(alone->familiesWithPersonAsParent().size(), qsizetype(1));
        QCOMPARE(alone->familiesWithPersonAsParent().first()->partnerForPerson(alone), pane->currentPerson());

        // The Touch Bar's delete asks as the menu does.
        QVERIFY(pane->currentTouchBar()->pressItem(QStringLiteral("delete")));
        QVERIFY(pane->currentDeleteQuestion());
        pane->currentDeleteQuestion()->reject();
    }

    // An empty database offers the first person (principal) where it is writable, nothing when not.
    void touchBarOfAnEmptyDatabase()
    {
        EditorPaneTestDatabase db(QStringLiteral("NoPersonsTouchBar"), [](ManagedObjectContext *) {});
        EditPersonSheetPane *pane = openPersons(db, false);
        QVERIFY(pane);
        const QString proxy = QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier);
        TouchBar *bar = pane->currentTouchBar();
        QCOMPARE(
            bar->defaultItemIdentifiers(), (QStringList {QStringLiteral("addFirstPersonButton"), proxy}));
        QCOMPARE(bar->principalItemIdentifier(), QStringLiteral("addFirstPersonButton"));
        QCOMPARE(bar->itemForIdentifier(QStringLiteral("addFirstPersonButton"))->title,
            personText("_EditPersonSheet_CreatePersonButton"));

        db.document->coreDataPackageController()->setReadOnlyMode(true);
        auto writable = qScopeGuard([&] {
            if (db.document)
                db.document->coreDataPackageController()->setReadOnlyMode(false);
        });
        // The window may build the pane anew for the read-only database: always ask for the current one.
        const auto identifiers = [&db] {
            EditPersonSheetPane *shown = db.pane<EditPersonSheetPane>();
            return shown ? shown->currentTouchBar()->defaultItemIdentifiers() : QStringList();
        };
        db.pane<EditPersonSheetPane>()->updateTouchBar();
        QTRY_COMPARE(identifiers(), QStringList {proxy});
        QVERIFY(db.pane<EditPersonSheetPane>()->currentTouchBar()->principalItemIdentifier().isEmpty());
        db.document->coreDataPackageController()->setReadOnlyMode(false);
        db.pane<EditPersonSheetPane>()->updateTouchBar();
        QTRY_COMPARE(identifiers().size(), qsizetype(2));
        pane = db.pane<EditPersonSheetPane>();
        QVERIFY(pane->currentTouchBar()->pressItem(QStringLiteral("addFirstPersonButton")));
        QTRY_VERIFY(pane->currentPerson());
        QCOMPARE(db.context()->startPerson(), pane->currentPerson());
    }

    // While signed in, the status of the edited person runs: kept for the same person, stopped
    // before another's starts, none without a person.
    void familySearchStatusFollowsThePerson()
    {
        ManagedObjectContext context;
        Person *ann = newPerson(&context, "Ann", "A", 1), *bob = newPerson(&context, "Bob", "B", 0);
        SignedIn account(&context);
        SignedInPersonPane pane(FunctionPaneDescription(QStringLiteral("EditPersonSheetPane"), &context));
        pane.updateFamilySearchStateWithNewPerson(ann);
        QVERIFY(pane.events.isEmpty()); // signed out: nothing runs
        pane.coordinator = &account;
        pane.updateFamilySearchStateWithNewPerson(ann);
        FamilySearchPersonStatusController *first = pane.familySearchPersonStatusController();
        QVERIFY(first && first->isRunning());
        pane.updateFamilySearchStateWithNewPerson(ann);
        QCOMPARE(pane.familySearchPersonStatusController(), first);
        pane.updateFamilySearchStateWithNewPerson(bob);
        QVERIFY(pane.familySearchPersonStatusController() != first);
        pane.updateFamilySearchStateWithNewPerson(nullptr);
        QVERIFY(!pane.familySearchPersonStatusController());
        QCOMPARE(pane.events, (QStringList {"start Ann", "stop Ann", "start Bob", "stop Bob"}));

        // The button glows as the state says.
        ButtonBar bar;
        ButtonBarButton *button = pane.familySearchButton();
        QVERIFY(button);
        pane.updateFamilySearchStateWithNewPerson(ann);
        auto *status = static_cast<RecordedStatus *>(pane.familySearchPersonStatusController());
        status->setState(FamilySearchPersonStatusController::PinnedAndUpdated);
        QVERIFY(button->glows());
        status->setState(FamilySearchPersonStatusController::NotFound);
        QVERIFY(!button->glows());
        status->setState(FamilySearchPersonStatusController::Processing);
        QVERIFY(button->displayLoadingIndicator());
        pane.teardown();
        QVERIFY(!pane.familySearchPersonStatusController());
    }
};

KW_TEST_MAIN(TestPersonActions)
#include "tst_personactions.moc"
