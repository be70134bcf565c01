/*
 * Drives the person editor in a real main window and compares what it shows with the model, the
 * navigation path and the history. A window test fills an EditorPaneTestDatabase through a
 * callback, opens a pane, acts on it as a user would and then reads the pane, its sheet blocks and
 * the path's descriptions. The user interface follows later in the event loop, so checks after an
 * action wait, and the pane is fetched anew after Back because navigation may replace it. User
 * defaults and the class registry outlive a single test: init() resets the defaults, and
 * PaneRegistration puts a replaced pane class back.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/CheckBoxSelectionView.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/ImagePopUpButton.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPaneContentViews.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane_AdditionalNamesContentView.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane_EventsContentView.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane.h"
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaContentView.h"
#include "app/FunctionPanes/Edit/PersonContext/SharedSubView_PersonContext.h"
#include "app/Lists/SectionedListSearchView.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/Lists/SectionedListView.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/ObjectEditDescriptions.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

namespace {

// Stands in for the panes the further views open, which come with their own releases.
class StandInPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    using BaseFunctionPaneController::BaseFunctionPaneController;
    // An empty widget is enough, because the tests that open this pane look at the description it
    // was opened with and not at its content.
    bool manuallyCreateContentView() override
    {
        setContentView(new QWidget);
        return true;
    }
};

// The interactive tree shares the further views; until it is built a pane of its name stands in.
// A pane class registered under a name for one test only.
struct PaneRegistration
{
    // The old registration is read in the initializer list, before the body overwrites it. Tests
    // declare this object ahead of their database, so it is destroyed after the window and the
    // name stays registered as long as a pane may use it.
    explicit PaneRegistration(const QString &name)
        : saved(ClassRegistry::savedRegistration(name))
    {
        ClassRegistry::registerClass<FunctionPaneClassOf<StandInPane>, FunctionPaneClass>(name);
    }
    // Runs also when a failed QVERIFY leaves the test early, so a replaced class does not leak
    // into the next test.
    ~PaneRegistration() { ClassRegistry::restoreRegistration(saved); }
    ClassRegistry::SavedRegistration saved;
};

// In these fixtures gender 0 is used for men, 1 for women and 2 where the gender is unknown; the
// expected texts about fathers, daughters and children depend on it.
Person *newPerson(ManagedObjectContext *context, const char *first, const char *last, int gender)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QString::fromUtf8(first));
    person->setLastName(QString::fromUtf8(last));
    person->setGender(gender);
    return person;
}

// Adam Smith, the start person, and his daughter Beth.
void fatherAndDaughter(ManagedObjectContext *context)
{
    Person *adam = newPerson(context, "Adam", "Smith", 0);
    Person *beth = newPerson(context, "Beth", "Smith", 1);
    // The family has a man and a child but no woman, so Adam is Beth's one recorded parent and a
    // subtitle about her origin can name just him.
    Family *family = context->createNewFamily();
    family->setMan(adam);
    family->addChildToFamily(beth);
    // The editor opens on the start person, so the tests that use this fixture count on seeing
    // Adam first.
    context->setStartPerson(adam);
}

// The fixture callback returns nothing, so the tests fetch their people from the database's
// context by first name. The first match wins, which is why each fixture gives everybody a
// different first name; an unknown name gives nullptr.
Person *personNamed(ManagedObjectContext *context, const QString &first)
{
    for (Person *person : context->objectsOfEntityAs<Person>(QStringLiteral("Person")))
        if (person->firstName() == first)
            return person;
    return nullptr;
}

// Reads the person through the panes' own check of a description instead of the raw attribute, so
// a test sees the object that a pane would accept.
ManagedObject *describedPerson(const FunctionPaneDescription &description)
{
    return BaseObjectEditSheetPane::validObjectOfDescription(
        description, QString::fromLatin1(MainWindowKeys::PersonObjectAttributeKey));
}

// Opens Edit ▸ Persons from the start page and waits until it shows a person (or, in an empty
// database, stands still).
EditPersonSheetPane *openPersons(EditorPaneTestDatabase &db, bool expectPerson = true)
{
    // The start page has to be there before a function is chosen. Without a window, or when the
    // placeholder does not appear in time, the result is nullptr and the caller's QVERIFY reports
    // it.
    if (!db.window || !QTest::qWaitFor([&] { return db.window->findChild<PlaceholderPaneContentView *>(); }))
        return nullptr;
    if (!db.openFunction(QStringLiteral("EditPersonSheet")))
        return nullptr;
    (void)QTest::qWaitFor([&] {
        // The pane is looked up on every poll, because it does not exist yet when the wait begins.
        // The result of the wait is dropped on purpose: after a timeout the caller still gets
        // whatever pane there is and its own checks decide.
        EditPersonSheetPane *pane = db.pane<EditPersonSheetPane>();
        // With expectPerson false the last condition is already met, so an empty database does not
        // use up the whole waiting time for a person who never comes.
        return pane && !db.controller()->areAnyPaneAnimationsInProgress()
            && (!expectPerson || pane->currentPerson());
    });
    return db.pane<EditPersonSheetPane>();
}

// Finds an entry by its object name, which does not change with the language as its text does. A
// null menu gives nullptr.
QAction *menuItem(QMenu *menu, const char *action)
{
    return menu ? menu->findChild<QAction *>(QLatin1String(action)) : nullptr;
}

QString personText(const char *key)
{
    return L(EditPersonKeys::TextTable, key);
}

// Lets the event loop wait, as the sheet's and the model's deferred work needs, until done.
bool waitUntil(const std::function<bool()> &done)
{
    // At most 250 rounds of 20 ms, so about five seconds. The condition is tested before each
    // round, so one that already holds costs no waiting.
    for (int i = 0; i < 250 && !done(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asked once more after the loop, so that a condition met during the last round still counts
    // as success.
    return done();
}

// Clicks a text cell of a list row and waits until its field has the keyboard.
QWidget *editCell(BaseEditSheetListContentSubViewRowView *row, int column)
{
    // A missing row or a column beyond the controls gives a null cell and ends here, so callers
    // need to check just the returned field.
    BaseEditSheetListControl *cell = row ? row->controls().value(column) : nullptr;
    if (!cell)
        return nullptr;
    // The click goes to the row at the middle of the cell, as a user's would, and the row has to
    // work out which cell was meant.
    QTest::mouseClick(row, Qt::LeftButton, {}, cell->centerInRow());
    // The cell may have no key view until editing has begun, so it is asked for again on each poll
    // before its focus is read.
    if (!QTest::qWaitFor([cell] { return cell->keyView() && cell->keyView()->hasFocus(); }))
        return nullptr;
    return cell->keyView();
}

} // namespace

// Qt Test runs each private slot as a test of its own, except init() and the slots ending in
// _data, which supply the rows for the slot of the same name.
class TestEditPersonSheetPane : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and before every data row, so a row that
    // changes one of these settings does not influence the next.
    void init()
    {
        auto *defaults = UserDefaults::standardUserDefaults();
        // Without animations the panes change at once, which keeps the waits short and the
        // pictures still.
        defaults->setBoolForKey(false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        // The keys are removed instead of being set to a value, so each test starts from what the
        // program does when the user has chosen nothing.
        for (const char *key :
            {EditPersonKeys::ShowPersonContextInEditSheetViewsKey, EditPersonKeys::PersonNumberDisplayModeKey,
                EditPersonKeys::PlaceholderNameTypesKey, ApplicationKeys::SuppressDeletePersonAlertKey})
            defaults->removeObjectForKey(QLatin1String(key));
    }

    // Walks through the ways to change the shown person: the list, a search, Back and a request
    // from a block of the sheet. After each one the pane, the title and the navigation have to
    // agree.
    void theEditorFollowsThePersonTheUserChooses()
    {
        EditorPaneTestDatabase db(QStringLiteral("FatherAndDaughter"), fatherAndDaughter);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        Person *adam = personNamed(db.context(), QStringLiteral("Adam"));
        Person *beth = personNamed(db.context(), QStringLiteral("Beth"));
        // The start person is shown; both are listed.
        QCOMPARE(pane->currentPerson(), adam);
        auto *list =
            pane->sectionedPersonListSubViewController()->contentView()->findChild<SectionedListView *>();
        QVERIFY(list);
        // The list fills after the pane is up, so its count is waited for and not read once.
        QTRY_COMPARE(list->sectionedListController()->numberOfObjects(), 2);
        auto *title = db.sheetBlock<EditPersonSheetPane_TitleContentView>(pane->editSheetView());
        QVERIFY(title);
        QCOMPARE(title->title(), QStringLiteral("Adam Smith"));
        // Adam was opened from the start page and not from another person, so there is nobody to
        // name in the subtitle.
        QVERIFY(title->subTitle().isEmpty());

        // Choosing Beth is a step of its own; her title says whom the user came from.
        const qsizetype snapshots = db.navigation()->functionPaneDescriptionsHistory().size();
        pane->selectObject(beth);
        // Changing the person happens after selectObject() has returned, so the history and the
        // title are read once the pane reports Beth.
        QTRY_COMPARE(pane->currentPerson(), beth);
        QCOMPARE(db.navigation()->functionPaneDescriptionsHistory().size(), snapshots + 1);
        // The block is looked up again instead of reusing the first pointer, so the check does not
        // depend on the title surviving the change of person.
        title = db.sheetBlock<EditPersonSheetPane_TitleContentView>(pane->editSheetView());
        QVERIFY(title);
        QCOMPARE(title->title(), QStringLiteral("Beth Smith"));
        QCOMPARE(title->subTitle(),
            LF(EditPersonKeys::TextTable, "_PreviousPerson_FromFather_Daugther", "Adam Smith"));
        // The last description of the path belongs to the pane on screen. It has to name Beth as
        // well, because Back and the window's path work from descriptions and not from the pane.
        const FunctionPaneDescription shown = db.navigation()->functionPaneDescriptions().last();
        QCOMPARE(describedPerson(shown), static_cast<ManagedObject *>(beth));
        // The shown title is the pane's name, a space and the person's full name.
        QCOMPARE(FunctionPaneClass::displayTitle(shown),
            personText("_EditPersonSheetPaneName") + QStringLiteral(" Beth Smith"));
        // Choosing her again is no new step.
        pane->selectObject(beth);
        // A second entry for the same person would make the user press Back once without seeing a
        // change.
        QCOMPARE(db.navigation()->functionPaneDescriptionsHistory().size(), snapshots + 1);

        // A search that hides everybody leaves Beth on screen and in the path.
        auto *search = pane->sectionedPersonListSubViewController()
                           ->contentView()
                           ->findChild<SectionedListSearchView *>();
        QVERIFY(search);
        // Neither Adam Smith nor Beth Smith contains this text, so the filter empties the list.
        QTest::keyClicks(search->textField(), QStringLiteral("zzzz"));
        QTRY_COMPARE(list->sectionedListController()->numberOfObjects(), 0);
        // An empty list must not be taken for a change of selection; otherwise typing in the
        // search field would take away the person being edited.
        QCOMPARE(pane->currentPerson(), beth);
        QCOMPARE(describedPerson(db.navigation()->functionPaneDescriptions().last()),
            static_cast<ManagedObject *>(beth));
        // Select all and Backspace clear the search through the keyboard, so the filter is lifted
        // the same way a user lifts it.
        QTest::keyClick(search->textField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(search->textField(), Qt::Key_Backspace);
        QTRY_COMPARE(list->sectionedListController()->numberOfObjects(), 2);

        // Back shows Adam again.
        db.navigation()->goBackInHistory();
        QTRY_VERIFY(
            db.pane<EditPersonSheetPane>() && db.pane<EditPersonSheetPane>()->currentPerson() == adam);
        // The index is compared with the size the history had before Beth was chosen, so Back has
        // to land on exactly that entry.
        QCOMPARE(db.navigation()->currentIndexInHistory(), int(snapshots));

        // A block asking to edit another person (an associate, say) shows her here, as one step.
        pane = db.pane<EditPersonSheetPane>();
        // This is the call a block of the sheet makes through its sheet view, so the request comes
        // from inside the sheet and not from the list.
        pane->editSheetViewRequestsEditForObject(pane->editSheetView(), beth);
        QTRY_VERIFY(
            db.pane<EditPersonSheetPane>() && db.pane<EditPersonSheetPane>()->currentPerson() == beth);
        // The path still holds one pane: the other person takes the place of the shown one and is
        // not opened in a second pane beside it. One step Back then brings Adam again.
        QCOMPARE(db.navigation()->functionPaneDescriptions().size(), qsizetype(1));
        db.navigation()->goBackInHistory();
        QTRY_VERIFY(
            db.pane<EditPersonSheetPane>() && db.pane<EditPersonSheetPane>()->currentPerson() == adam);
    }

    // A history entry may name a person who has since been removed. The test asks the pane class
    // about such a description and then goes Back through it.
    void aDeletedPersonsDescriptionIsDropped()
    {
        EditorPaneTestDatabase db(QStringLiteral("DeletedPerson"), fatherAndDaughter);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        Person *adam = personNamed(db.context(), QStringLiteral("Adam"));
        Person *beth = personNamed(db.context(), QStringLiteral("Beth"));
        // The pane class answers the shared test of the person-aware panes.
        std::unique_ptr<FunctionPaneClass> paneClass =
            FunctionPaneClass::functionPaneClassNamed(QStringLiteral("EditPersonSheetPane"));
        QVERIFY(paneClass);
        // The same description is asked three times: without a person and with a living one it is
        // valid, with a removed one it is not.
        FunctionPaneDescription naming(QStringLiteral("EditPersonSheetPane"), db.context());
        QVERIFY(paneClass->isPaneValidForFunctionPaneDescription(naming));
        naming.setLocalFunctionPaneAttribute(QStringLiteral("personObject"), kvcVariant(beth));
        QVERIFY(paneClass->isPaneValidForFunctionPaneDescription(naming));

        pane->selectObject(beth);
        QTRY_COMPARE(pane->currentPerson(), beth);
        // Away to the places, Beth goes, and Back: the editor opens on the start person.
        db.controller()->replaceAllFunctionPanesWithFunctionPaneDescription(
            FunctionPaneDescription(QStringLiteral("EditPlaceSheetPane"), db.context()));
        // Waits until the person editor is really gone, so that Beth is removed while just the
        // history and the test's description still name her.
        QTRY_VERIFY(!db.pane<EditPersonSheetPane>() && db.controller()->currentPaneController());
        db.context()->removePerson(beth);
        // The removal is processed before the description is asked again, so the answer rests on
        // the settled state of the model.
        db.context()->processPendingChanges();
        QVERIFY(!paneClass->isPaneValidForFunctionPaneDescription(naming));
        db.navigation()->goBackInHistory();
        // The entry Back returns to named Beth. As she no longer exists, the editor opens as if no
        // person were named, which is on the start person.
        QTRY_VERIFY(
            db.pane<EditPersonSheetPane>() && db.pane<EditPersonSheetPane>()->currentPerson() == adam);
    }

    // Goes from a place to one of its events and on to that event's person, so the person editor
    // is reached from another editor and Back has to return there.
    void aPersonOpenedFromThePlaceEditorShowsHere()
    {
        // Beth gets a single event at the place, so the place editor's list has exactly one row to
        // work with.
        EditorPaneTestDatabase db(QStringLiteral("PersonAtAPlace"), [](ManagedObjectContext *context) {
            fatherAndDaughter(context);
            Place *church = context->createNewPlace();
            church->setPlace(QStringLiteral("St Mary"));
            PersonEvent *baptism = personNamed(context, QStringLiteral("Beth"))->createNewPersonEvent();
            baptism->setDate(QStringLiteral("2 MAY 1850"));
            baptism->setAssignedPlace(church);
        });
        // openPersons() is no help here, as the test starts in the place editor, so it waits for
        // the start page itself.
        QVERIFY(db.window
            && QTest::qWaitFor([&] { return db.window->findChild<PlaceholderPaneContentView *>(); }));
        QVERIFY(db.openFunction(QStringLiteral("EditPlaceSheet")));
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>() && db.pane<EditPlaceSheetPane>()->currentObject());
        EditPlaceSheetPane *places = db.pane<EditPlaceSheetPane>();
        auto *events = db.sheetBlock<EditPlaceSheetPane_EventsContentView>(places->editSheetView());
        QVERIFY(events && events->events().size() == 1);
        Event *baptism = events->events().first();
        // The row's menu offers the person, and a double click opens her here.
        auto *row = events->findRowForRepresentedObject(kvcVariant(baptism));
        // The menu button is the row's first button. A missing row or a button of another type
        // both end in nullptr and fail at the next check.
        auto *button = row ? qobject_cast<ImagePopUpButton *>(row->buttons().value(0)) : nullptr;
        QVERIFY(button);
        QMenu *menu = events->menuForImagePopUpButton(button);
        QVERIFY(menu && menu->actions().first()->isEnabled());
        // The list's handler is called directly with the event the row stands for, so the test
        // does not depend on where the row lies on screen.
        events->rowHasBeenDoubleClicked(kvcVariant(baptism));
        QTRY_VERIFY(db.pane<EditPersonSheetPane>()
            && db.pane<EditPersonSheetPane>()->currentPerson()
                == personNamed(db.context(), QStringLiteral("Beth")));
        db.navigation()->goBackInHistory();
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
    }

    // Follows three entries of the menu to their panes and checks what each description carries: a
    // person for the tree chart and the interactive tree, a family for the group report.
    void furtherViewsOpenTheirPanesForThePerson()
    {
        // Both names are registered before the window is built and stay registered until it is
        // gone, because locals are destroyed in reverse order.
        PaneRegistration tree(QStringLiteral("TreeDiagramPane"));
        PaneRegistration report(QStringLiteral("FamilyGroupReportPane"));
        EditorPaneTestDatabase db(QStringLiteral("FurtherViews"), fatherAndDaughter);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        Person *adam = pane->currentPerson();
        QMenu *menu = pane->furtherViewsMenu();
        QVERIFY(menu);
        QStringList actions;
        for (QAction *item : menu->actions())
            actions.append(item->objectName());
        // Compares object names and their order, so an entry that is missing, added or moved fails
        // the test whatever the language of the texts.
        QCOMPARE(actions,
            (QStringList {"showInInteractiveTreePane", "createTreeChart", "createHourglassChart",
                "createAncestorChart", "createDescendantChart", "createFanChart", "createGenogramChart",
                "createVirtualTreeChart", "createPersonReport", "createFamilyGroupReport", "openWebSearch"}));
        QCOMPARE(
            menu->actions().at(1)->text(), L("Localizable", "_BasePersonAwareEditPane_CreateTreeChartMenu"));
        // As it opens, the menu offers what this program has, while a person is shown.
        emit menu->aboutToShow();
        // The entries are checked after aboutToShow() has been emitted, since that is when the
        // menu brings their enabled state up to date.
        QVERIFY(menuItem(menu, "createTreeChart")->isEnabled());
        QVERIFY(menuItem(menu, "createFamilyGroupReport")->isEnabled());
        QVERIFY(menuItem(menu, "showInInteractiveTreePane")->isEnabled());
        // The button ends the pane's own buttons, before the to-do and change-log buttons.
        ButtonBar *bar = db.controller()->bottomButtonBarForCurrentPane();
        QVERIFY(bar && pane->furtherViewsButton() && pane->furtherViewsButton()->isEnabled());
        const QList<QWidget *> centre = bar->centerViews();
        // indexOf() gives -1 for a missing button. That is checked first, because the two
        // neighbours are found by counting on from this index.
        const qsizetype further = centre.indexOf(pane->furtherViewsButton());
        QVERIFY(further >= 0);
        QCOMPARE(centre.value(further + 1)->objectName(), QStringLiteral("AddToDoButton"));
        QCOMPARE(centre.value(further + 2)->objectName(), QStringLiteral("ChangeLogButton"));

        menuItem(menu, "createTreeChart")->trigger();
        QTRY_COMPARE(db.navigation()->functionPaneDescriptions().last().functionPaneName(),
            QStringLiteral("TreeDiagramPane"));
        // The chart has to be opened for the person shown in the editor, carried over in the new
        // description.
        QCOMPARE(describedPerson(db.navigation()->functionPaneDescriptions().last()),
            static_cast<ManagedObject *>(adam));
        db.navigation()->goBackInHistory();
        QTRY_VERIFY(
            db.pane<EditPersonSheetPane>() && db.pane<EditPersonSheetPane>()->currentPerson() == adam);
        db.pane<EditPersonSheetPane>()->createFamilyGroupReport();
        QTRY_COMPARE(db.navigation()->functionPaneDescriptions().last().functionPaneName(),
            QStringLiteral("FamilyGroupReportPane"));
        // A family group report is about a family, so the description carries the person's
        // representative family instead of the person. For Adam that is the one he has with Beth.
        QCOMPARE(db.navigation()->functionPaneDescriptions().last().localFunctionPaneAttribute(
                     QStringLiteral("familyObject")),
            kvcVariant(adam->representativeFamily()));

        // The interactive tree opens rooted at the person.
        db.navigation()->goBackInHistory();
        QTRY_VERIFY(
            db.pane<EditPersonSheetPane>() && db.pane<EditPersonSheetPane>()->currentPerson() == adam);
        // The menu is taken from the pane now on screen, because the one read at the start
        // belonged to the pane that was left for the chart.
        menuItem(db.pane<EditPersonSheetPane>()->furtherViewsMenu(), "showInInteractiveTreePane")->trigger();
        QTRY_VERIFY(db.pane<InteractiveTreePane>() && db.pane<InteractiveTreePane>()->interactiveTreeView());
        // The tree's root comes as a generic object and is converted back to a person for the
        // comparison.
        QCOMPARE(
            kvcObjectAs<Person>(db.pane<InteractiveTreePane>()->interactiveTreeView()->rootObject()), adam);

        // In the interactive tree the menu starts with the tree chart; the pane class finds the
        // shared validity test.
        InteractiveTreePane treePane(
            FunctionPaneDescription(QStringLiteral("InteractiveTreePane"), db.context()));
        // This pane is made without a window, and a bar of its own is enough to have it build the
        // button and the menu.
        ButtonBar treeBar;
        treePane.addFurtherViewsButtonToBottomButtonBar(&treeBar);
        // The editor's menu has 11 entries. Here the first of them, which leads to the interactive
        // tree, is left out, so 10 remain.
        QCOMPARE(treePane.furtherViewsMenu()->actions().size(), 10);
        QCOMPARE(
            treePane.furtherViewsMenu()->actions().first()->objectName(), QStringLiteral("createTreeChart"));
        FunctionPaneDescription gone(QStringLiteral("InteractiveTreePane"), db.context());
        Person *beth = personNamed(db.context(), QStringLiteral("Beth"));
        gone.setLocalFunctionPaneAttribute(QStringLiteral("personObject"), kvcVariant(beth));
        // Beth is removed after the description was made, so the pane class has to notice that the
        // person it names is gone.
        db.context()->removePerson(beth);
        db.context()->processPendingChanges();
        QVERIFY(!FunctionPaneClassOf<InteractiveTreePane>().isPaneValidForFunctionPaneDescription(gone));
        // No container looks after this pane, so the test tears it down itself before it goes out
        // of scope.
        treePane.teardown();

        // Menu images are shown within 24 points; the image handed in keeps its size.
        QImage wide(48, 24, QImage::Format_ARGB32_Premultiplied);
        // The longer side is brought to 24 and the shape is kept: 48 × 24 is halved to 24 × 12.
        // The argument is measured again afterwards to show that it was not changed.
        const QImage shownWide = BasePersonAwareEditPane::resizeImageForFurtherViewsMenu(wide);
        QCOMPARE(BRDrawing_ImagesHelper::sizeOfPlattformImage(shownWide), QSizeF(24, 12));
        QCOMPARE(BRDrawing_ImagesHelper::sizeOfPlattformImage(wide), QSizeF(48, 24));
    }

    // Covers a database without people: the further views are there but disabled, a chart opened
    // all the same names nobody, and the placeholder leads to the first person.
    void withoutAPersonTheFurtherViewsCarryNone()
    {
        PaneRegistration tree(QStringLiteral("TreeDiagramPane"));
        EditorPaneTestDatabase db(QStringLiteral("NobodyYet"), [](ManagedObjectContext *) {});
        // Tells openPersons() not to wait for a person, as there is none to come.
        EditPersonSheetPane *pane = openPersons(db, false);
        QVERIFY(pane);
        QVERIFY(!pane->currentPerson());
        QVERIFY(EditorPaneTestDatabase::waitForChild<EditPersonSheetPaneNoPersonsPlaceholderView>(
            pane->editSheetView()));
        // The button is shown even without a person and merely disabled, so the bar does not
        // change its layout when the first person is made.
        QVERIFY(pane->furtherViewsButton() && !pane->furtherViewsButton()->isEnabled());
        emit pane->furtherViewsMenu()->aboutToShow();
        QVERIFY(!menuItem(pane->furtherViewsMenu(), "createTreeChart")->isEnabled());
        // Called directly, past the disabled entry, to see what description the pane makes when it
        // has no person.
        pane->createTreeChart();
        QTRY_COMPARE(db.navigation()->functionPaneDescriptions().last().functionPaneName(),
            QStringLiteral("TreeDiagramPane"));
        // The attribute has to be absent altogether. An entry holding a null object would not pass
        // this check.
        QVERIFY(!db.navigation()->functionPaneDescriptions().last().localFunctionPaneAttributes().contains(
            QStringLiteral("personObject")));

        // Back in the editor, the placeholder's button makes the first person, the start person.
        db.navigation()->goBackInHistory();
        QTRY_VERIFY(db.pane<EditPersonSheetPane>());
        pane = db.pane<EditPersonSheetPane>();
        // The placeholder may appear after the pane itself, so it is waited for, and it is looked
        // up anew because the pane may have been replaced on the way Back.
        auto *placeholder = EditorPaneTestDatabase::waitForChild<EditPersonSheetPaneNoPersonsPlaceholderView>(
            pane->editSheetView());
        QVERIFY(placeholder && placeholder->createButton());
        db.grab(QStringLiteral("editpersons-empty"));
        QTest::mouseClick(placeholder->createButton(), Qt::LeftButton);
        // The person is made during the click, so the count is compared at once; the pane shows
        // the new person later and is waited for.
        QCOMPARE(db.context()->personCountInContext(), 1);
        QTRY_VERIFY(pane->currentPerson());
        QCOMPARE(db.context()->startPerson(), pane->currentPerson());
        QTRY_VERIFY(db.sheetBlock<EditPersonSheetPane_NameContentView>(pane->editSheetView()));
    }

    // Each row gives the settings, how far the splitters are dragged and the resulting rectangles.
    // A width of -1 marks a hidden part whose width is not compared, and an empty context means
    // that there is none.
    void layoutOfTheParts_data()
    {
        QTest::addColumn<bool>("withContext");
        QTest::addColumn<bool>("listHidden");
        QTest::addColumn<qint64>("listDelta");
        QTest::addColumn<qint64>("contextDelta");
        QTest::addColumn<QRectF>("sheet");
        QTest::addColumn<QRectF>("list");
        QTest::addColumn<QRectF>("context");
        // Bounds 1000 × 600 without stored offsets: the list 299 wide from 701, the context 200 high.
        QTest::newRow("list") << false << false << qint64(0) << qint64(0) << QRectF(0, 0, 700, 600)
                              << QRectF(701, 0, 299, 600) << QRectF();
        // 150 to the right would put the line at 850 and leave the list 149 wide. The drag stops
        // at 800, so the list keeps 199 and starts at 801, after the line's one point.
        QTest::newRow("list dragged right") << false << false << qint64(150) << qint64(0)
                                            << QRectF(0, 0, 800, 600) << QRectF(801, 0, 199, 600) << QRectF();
        // 300 to the left would put the line at 400. It stops at 500, which leaves half of the
        // width to the sheet and 499 to the list.
        QTest::newRow("list dragged left") << false << false << qint64(-300) << qint64(0)
                                           << QRectF(0, 0, 500, 600) << QRectF(501, 0, 499, 600) << QRectF();
        // With the list hidden the sheet takes the full width, and the list lies just past the
        // right edge at x 1000.
        QTest::newRow("hidden list") << false << true << qint64(0) << qint64(0) << QRectF(0, 0, 1000, 600)
                                     << QRectF(1000, 0, -1, 600) << QRectF();
        // The context takes the top 200 points and the line one more, so the list starts at 201
        // and keeps 600 - 201 = 399.
        QTest::newRow("context") << true << false << qint64(0) << qint64(0) << QRectF(0, 0, 700, 600)
                                 << QRectF(701, 201, 299, 399) << QRectF(701, 0, 299, 200);
        // 200 - 300 would be negative. The context stops at a height of 100, and the list gets 600
        // - 101 = 499.
        QTest::newRow("context dragged up")
            << true << false << qint64(0) << qint64(-300) << QRectF(0, 0, 700, 600)
            << QRectF(701, 101, 299, 499) << QRectF(701, 0, 299, 100);
        // 200 + 300 = 500 would leave the list 99 high. The context stops at 400, which leaves
        // 199.
        QTest::newRow("context dragged down")
            << true << false << qint64(0) << qint64(300) << QRectF(0, 0, 700, 600)
            << QRectF(701, 401, 299, 199) << QRectF(701, 0, 299, 400);
        // Both parts move past the right edge together and keep their heights, so the division
        // between them is the same as when they are visible.
        QTest::newRow("hidden list with context")
            << true << true << qint64(0) << qint64(0) << QRectF(0, 0, 1000, 600) << QRectF(1000, 201, -1, 399)
            << QRectF(1000, 0, -1, 200);
    }

    // Asks the pane for its layout with made-up bounds of 1000 × 600, so the numbers do not depend
    // on the size of the real window.
    void layoutOfTheParts()
    {
        QFETCH(bool, withContext);
        QFETCH(bool, listHidden);
        QFETCH(qint64, listDelta);
        QFETCH(qint64, contextDelta);
        QFETCH(QRectF, sheet);
        QFETCH(QRectF, list);
        QFETCH(QRectF, context);
        // Set before the window is opened, so that the pane is built with or without the context
        // from the start.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            withContext, QString::fromLatin1(EditPersonKeys::ShowPersonContextInEditSheetViewsKey));
        EditorPaneTestDatabase db(QStringLiteral("Layout"), fatherAndDaughter);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
        const QString listName = pane->listSubViewControllerName();
        // Hiding the list is remembered in the user defaults under a key that init() does not
        // clear. The guard removes it while the container still exists, as it is destroyed before
        // the database.
        auto showList = qScopeGuard([&] {
            UserDefaults::standardUserDefaults()->removeObjectForKey(
                container->keyForSubViewControllerIsHidden(listName));
        });
        if (listHidden)
            container->hideSubViewControllerWithName(listName);
        FunctionPaneContainerViewSplitterView *listSplitter =
            container->splitterForIdentifier(QString::fromLatin1(EditPersonKeys::PersonListSplitter));
        FunctionPaneContainerViewSplitterView *contextSplitter =
            container->splitterForIdentifier(QString::fromLatin1(EditPersonKeys::ContextSplitter));
        // A hidden list has no splitter and a pane without a context has none for it, so both
        // pointers may be null from here on.
        QCOMPARE(bool(listSplitter), !listHidden);
        QCOMPARE(bool(contextSplitter), withContext);
        const QRectF bounds(0, 0, 1000, 600);
        // Dragged offsets are kept as the splitter's user info. They are cleared at the end as
        // well, so that this row's drag is not left behind.
        auto forget = qScopeGuard([&] {
            for (FunctionPaneContainerViewSplitterView *splitter : {listSplitter, contextSplitter})
                if (splitter)
                    splitter->setUserInfo(QVariant());
        });
        if (listSplitter) {
            // Starts the row from the default position, whatever offset the splitter brought
            // along.
            listSplitter->setUserInfo(QVariant());
            if (listDelta)
                pane->splitterHasBeenDraggedByDelta(listSplitter, listDelta, bounds);
            // The bounds are not those of the container, so the position worked out for them is
            // set by hand. The context's line is compared with it further down.
            listSplitter->setPosition(
                pane->positionOfSplitter(listSplitter, nullptr, nullptr, bounds, container));
            // The line begins where the sheet ends, so its position equals the sheet's width, 700
            // in the undragged case.
            QCOMPARE(listSplitter->position(), qint64(sheet.width()));
        }
        if (contextSplitter) {
            contextSplitter->setUserInfo(QVariant());
            if (contextDelta)
                pane->splitterHasBeenDraggedByDelta(contextSplitter, contextDelta, bounds);
            // -1 is not an expected result, so the comparison below fails if the pane leaves this
            // output unset.
            qint64 minimumRay = -1;
            // The height expected for the context is also the position of its line, which runs
            // directly below it.
            QCOMPARE(pane->positionOfSplitter(contextSplitter, &minimumRay, nullptr, bounds, container),
                qint64(context.height()));
            // The line starts at the list's left edge.
            QCOMPARE(minimumRay, listSplitter ? listSplitter->position() : 0);
        }

        auto *sheetPart = container->functionPaneSubViewControllerWithName(
            QString::fromLatin1(EditPaneKeys::EditSheetSubViewControllerName));
        QCOMPARE(pane->rectOfSubViewController(sheetPart, bounds, container), sheet);
        // A failed QCOMPARE in here leaves just the lambda, but Qt Test still records the failure
        // for the test.
        const auto check = [&](BaseFunctionPaneContainerSubViewController *part, const QRectF &expected) {
            const QRectF rect = pane->rectOfSubViewController(part, bounds, container);
            // A hidden part keeps its own width beyond the right edge.
            const QRectF compared =
                expected.width() < 0 ? QRectF(rect.x(), rect.y(), -1, rect.height()) : rect;
            QCOMPARE(compared, expected);
        };
        check(pane->sectionedPersonListSubViewController(), list);
        QCOMPARE(bool(pane->personContext()), withContext);
        if (withContext) {
            check(pane->personContext(), context);
            // The context is told whom the editor shows.
            QCOMPARE(qobject_cast<SharedSubView_PersonContext *>(pane->personContext())->person(),
                pane->currentPerson());
        }
    }

    // Two events replace the whole pane: changing the context setting and signing in to
    // FamilySearch. In both cases the new pane has to show the same person as before.
    void theSettingsThatShapeThePaneRebuildIt()
    {
        EditorPaneTestDatabase db(QStringLiteral("Settings"), fatherAndDaughter);
        // A QPointer turns null when its pane is destroyed, so "!pane" proves that the old pane is
        // gone and was not merely changed.
        QPointer<EditPersonSheetPane> pane = openPersons(db);
        QVERIFY(pane);
        QVERIFY(!pane->personContext());
        Person *adam = pane->currentPerson();
        // Turning the context on makes the pane anew, with the context above the list.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            true, QString::fromLatin1(EditPersonKeys::ShowPersonContextInEditSheetViewsKey));
        QTRY_VERIFY(!pane && db.pane<EditPersonSheetPane>());
        pane = db.pane<EditPersonSheetPane>();
        // The person arrives after the new pane does, so both conditions are waited for together.
        QTRY_VERIFY(pane->personContext() && pane->currentPerson() == adam);
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(EditPersonKeys::ShowPersonContextInEditSheetViewsKey));
        QTRY_VERIFY(!pane && db.pane<EditPersonSheetPane>());
        pane = db.pane<EditPersonSheetPane>();
        QVERIFY(!pane->personContext());

        // A FamilySearch sign-in builds the pane once more, and only once.
        QTRY_VERIFY(pane->currentPerson() == adam && !db.controller()->areAnyPaneAnimationsInProgress());
        int builds = 0;
        // Counts changes of the path while the old pane lives, as the pane is the connection's
        // context object. The pane is to be built anew from the same descriptions, so the count
        // stays at 0.
        QObject::connect(db.controller()->functionPaneDescriptionContainer(),
            &FunctionPaneDescriptionsContainer::functionPaneDescriptionsDidChange, pane, [&] { ++builds; });
        QPointer<EditPersonSheetPane> before = pane;
        // Only the notification is posted and nobody signs in. That is why the pane still reports
        // no FamilySearch details at the end.
        NotificationCenter::defaultCenter()->post(
            QString::fromLatin1(FamilySearchKeys::FamilySearchDidLogInNotificationName));
        QTRY_VERIFY(!before && db.pane<EditPersonSheetPane>());
        QPointer<EditPersonSheetPane> after = db.pane<EditPersonSheetPane>();
        // Gives a second rebuild, had one been queued, the chance to run before the pane is
        // compared with the one found first.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(db.pane<EditPersonSheetPane>(), after.data());
        QTRY_COMPARE(after->currentPerson(), adam);
        QCOMPARE(builds, 0);
        // The list asks the pane whether to show FamilySearch details: not while signed out.
        QVERIFY(!after->showFamilySearchInformation());
    }

    // Each row names the person shown, the one the user came from, the number mode and the whole
    // subtitle. An empty second name means that there was no previous person.
    void subtitleTellsWhereTheUserCameFrom_data()
    {
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<qint64>("numberMode");
        QTest::addColumn<QString>("expected");
        // Builds the expected text from the program's own text table, so a row states which
        // wording is chosen and not how it reads.
        const auto came = [](const char *key, const char *name) {
            return LF(EditPersonKeys::TextTable, key, QString::fromLatin1(name));
        };
        // The wording depends on the direction and on both genders, so there are separate rows for
        // father, mother, son and daughter.
        QTest::newRow("from the father to a daughter")
            << "Dora"
            << "Frank" << qint64(0) << came("_PreviousPerson_FromFather_Daugther", "Frank Lee");
        QTest::newRow("from the mother to a son")
            << "Sam"
            << "Mary" << qint64(0) << came("_PreviousPerson_FromMother_Son", "Mary Lee");
        QTest::newRow("from a son to his mother")
            << "Mary"
            << "Sam" << qint64(0) << came("_PreviousPerson_FromSon_Mother", "Sam Lee");
        QTest::newRow("from a daughter to her father")
            << "Frank"
            << "Dora" << qint64(0) << came("_PreviousPerson_FromDaughter_Father", "Dora Lee");
        QTest::newRow("from a husband")
            << "Mary"
            << "Frank" << qint64(0) << came("_PreviousPerson_MalePartner", "Frank Lee");
        // Dora is both Sam's sister and his wife. Being brother and sister comes before being
        // partners.
        QTest::newRow("partner and brother at once")
            << "Dora"
            << "Sam" << qint64(0) << came("_PreviousPerson_SisterOf", "Sam Lee");
        // Having come from Frank says nothing useful when Uma is no relative of Dora's, so the
        // subtitle stays empty.
        QTest::newRow("not related") << "Dora"
                                     << "Uma" << qint64(0) << "";
        // Ross is born in 1900 and dies in 1942, which makes 42 years.
        const QString age = personText("_AgeDisplayString") + QStringLiteral(": 42 years");
        QTest::newRow("age and reference number") << "Ross"
                                                  << "" << qint64(3) << age + QStringLiteral(" - ID: R7");
        QTest::newRow("no number shown") << "Ross"
                                         << "" << qint64(0) << age;
        // Ross was given no number of the kind that mode 1 shows, so the separator is left out
        // together with the number.
        QTest::newRow("empty number") << "Ross"
                                      << "" << qint64(1) << age;
        // Uma has no dates, so there is no age and the number stands alone without a separator in
        // front.
        QTest::newRow("number alone") << "Uma"
                                      << "" << qint64(3) << "ID: U1";
        // The origin comes first and the age second, joined by the same separator that stands
        // before a number.
        QTest::newRow("came from and age")
            << "Ross"
            << "Frank" << qint64(0) << came("_PreviousPerson_FromFather_Son", "Frank Lee") + " - " + age;
    }

    // Works on a bare context without a window, as the subtitle is made by a static method from
    // two persons and the number setting.
    void subtitleTellsWhereTheUserCameFrom()
    {
        QFETCH(QString, person);
        QFETCH(QString, previous);
        QFETCH(qint64, numberMode);
        QFETCH(QString, expected);
        UserDefaults::standardUserDefaults()->setIntegerForKey(
            numberMode, QString::fromLatin1(EditPersonKeys::PersonNumberDisplayModeKey));
        // Frank and Mary with Sam, Dora and Ross; Dora also married Sam; Uma is no relative.
        ManagedObjectContext context;
        Person *frank = newPerson(&context, "Frank", "Lee", 0);
        Person *mary = newPerson(&context, "Mary", "Lee", 1);
        Person *sam = newPerson(&context, "Sam", "Lee", 0);
        Person *dora = newPerson(&context, "Dora", "Lee", 1);
        Person *ross = newPerson(&context, "Ross", "Lee", 0);
        ross->setBirthDate(QStringLiteral("1900"));
        ross->setDeathDate(QStringLiteral("1942"));
        ross->setReferenceNumberID(QStringLiteral("R7"));
        newPerson(&context, "Uma", "Ray", 1)->setReferenceNumberID(QStringLiteral("U1"));
        Family *parents = context.createNewFamily();
        parents->setMan(frank);
        parents->setWoman(mary);
        // All three children join one family, so they are brothers and sisters of one another as
        // well as children of both parents.
        for (Person *child : {sam, dora, ross})
            parents->addChildToFamily(child);
        // The second family makes a couple of two people who are already brother and sister, which
        // the row with both relations needs.
        Family *couple = context.createNewFamily();
        couple->setMan(sam);
        couple->setWoman(dora);
        context.processPendingChanges();
        // An empty name becomes a null previous person, the case in which the user did not come
        // from anybody.
        QCOMPARE(EditPersonSheetPane_TitleContentView::subTitleForPerson(personNamed(&context, person),
                     previous.isEmpty() ? nullptr : personNamed(&context, previous)),
            expected);
    }

    // Follows a single preset row through its life: empty and grey, filled by typing, and empty
    // again. The row itself has to stay the same throughout.
    void typingIntoThePresetRowMakesTheName()
    {
        EditorPaneTestDatabase db(QStringLiteral("MarriedName"), [](ManagedObjectContext *context) {
            context->setStartPerson(newPerson(context, "Ann", "Lee", 1));
        });
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        Person *ann = pane->currentPerson();
        auto *names = db.sheetBlock<EditPersonSheetPane_AdditionalNamesContentView>(pane->editSheetView());
        QVERIFY(names);
        // One greyed row for the married name, and no count.
        QCOMPARE(names->rows(), QVariantList {3});
        QVERIFY(names->countDisplayString().isEmpty());
        BaseEditSheetListContentSubViewRowView *row = names->findRowForRepresentedObject(3);
        QVERIFY(row);
        auto *type = qobject_cast<EditSheetListLabelControl *>(row->controls().value(0));
        QVERIFY(type && type->labelString() == AdditionalName::typeStringForType(3));
        // The grey is kept instead of being compared with a fixed colour, so the test can later
        // tell that the row has returned to its empty look.
        const QColor grey = type->textColor();
        QVERIFY(grey != QColor(Qt::black));

        db.window->activateWindow();
        // A widget gets the keyboard focus only in an active window, and editCell() waits for that
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(db.window));
        QWidget *field = editCell(row, 1);
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("Maria"));
        // Return ends the editing and writes the value. The name exists right after this key, so
        // the model is checked without waiting.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(ann->additionalNames().size(), qsizetype(1));
        AdditionalName *married = ann->additionalNames().first();
        QCOMPARE(married->type(), 3);
        QCOMPARE(married->firstName(), QStringLiteral("Maria"));
        QCOMPARE(names->countDisplayString(), QStringLiteral("1"));
        // The same row shows it, no longer greyed; the name has no row of its own.
        QVERIFY(waitUntil([&] { return type->textColor() == QColor(Qt::black); }));
        QCOMPARE(names->findRowForRepresentedObject(3), row);
        QCOMPARE(names->rows(), QVariantList {3});

        // Clearing the name removes it; the row stays.
        field = editCell(row, 1);
        QVERIFY(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(ann->additionalNames().isEmpty());
        // The pointer is kept past the removal to ask the object itself whether it still lives; an
        // empty list alone would not show that.
        QVERIFY(!married->isAlive());
        QVERIFY(names->countDisplayString().isEmpty());
        QVERIFY(waitUntil([&] { return type->textColor() == grey; }));
        // The row found is compared by pointer, so a new row that merely looks the same would fail
        // here.
        QCOMPARE(names->findRowForRepresentedObject(3), row);
        QCOMPARE(names->rows(), QVariantList {3});
        // An empty write into the empty row makes nothing.
        names->setValueOfRow(QString(), 3, 2);
        QVERIFY(ann->additionalNames().isEmpty());
    }

    // With two married names and one preset row for them, the row takes one name and the other
    // keeps its own. Switching the preset type off has to give the taken name back without losing
    // it.
    void presetRowsAdoptOneNameAndLetItGo()
    {
        EditorPaneTestDatabase db(QStringLiteral("TwoMarriedNames"), [](ManagedObjectContext *context) {
            Person *ann = newPerson(context, "Ann", "Lee", 1);
            context->setStartPerson(ann);
            for (const char *last : {"Jones", "Brown"}) {
                AdditionalName *name = ann->addAdditionName();
                name->setType(3);
                name->setLastName(QString::fromLatin1(last));
            }
            AdditionalName *nickname = ann->addAdditionName();
            nickname->setType(7);
            nickname->setFirstName(QStringLiteral("Annie"));
        });
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        auto *names = db.sheetBlock<EditPersonSheetPane_AdditionalNamesContentView>(pane->editSheetView());
        QVERIFY(names);
        // The count is of names and not of rows, so the name in the preset row is included.
        QCOMPARE(names->countDisplayString(), QStringLiteral("3"));
        // One married name sits in the preset row, the other and the nickname have rows of their own.
        AdditionalName *adopted =
            dynamic_cast<AdditionalName *>(names->placeholderRows().objectForPlaceholderType(3));
        // The test does not assume which of the two was taken; everything below uses the name
        // found here.
        QVERIFY(adopted && adopted->type() == 3);
        // Three rows for three names: the preset row with the taken name, the other married name
        // and the nickname.
        QCOMPARE(names->rows().size(), qsizetype(3));
        QVERIFY(names->rows().contains(QVariant(3)));
        // The taken name must not be listed a second time under its own object.
        QVERIFY(!names->rows().contains(kvcVariant(adopted)));
        QCOMPARE(names->valueForRow(3, 2), QVariant(adopted->lastName()));

        // Unticking the married name in the options frees the adopted name.
        QPushButton *options = nullptr;
        // The block offers several buttons without a direct accessor for this one, so it is
        // recognised by its type and its localised text.
        for (QWidget *button : names->buttons())
            if (auto *push = qobject_cast<QPushButton *>(button);
                push && push->text() == L("Localizable", "_EditSheetContentSubView_OptionsButton"))
                options = push;
        QVERIFY(options);
        options->click();
        // The click opens the options at once, so the topmost floating widget is theirs.
        BaseFloatingWidget *popover = BaseFloatingWidget::currentTopmostWidget();
        QVERIFY(popover);
        auto *types =
            popover->contentView() ? popover->contentView()->findChild<CheckBoxSelectionView *>() : nullptr;
        QVERIFY(types);
        // -1 stands for "not found", so a missing type fails the check below instead of ticking
        // the wrong row.
        int marriedRow = -1;
        for (int i = 0; i < types->tableView()->rowCount(); ++i)
            if (types->tableView()->item(i, CheckBoxSelectionView::LabelColumn)->text()
                == AdditionalName::typeStringForType(3))
                marriedRow = i;
        QVERIFY(marriedRow >= 0);
        clickTableCell(types->tableView(), marriedRow, CheckBoxSelectionView::CheckboxColumn);
        QVERIFY(waitUntil([&] { return !names->rows().contains(QVariant(3)); }));
        // The number stays at three, because the preset row goes and the freed name gets a row of
        // its own.
        QCOMPARE(names->rows().size(), qsizetype(3));
        QVERIFY(names->rows().contains(kvcVariant(adopted)));
        // Type 3 was the one preset type, so the stored list of types is empty once it is
        // unticked.
        QCOMPARE(UserDefaults::standardUserDefaults()
                     ->valueForKey(QString::fromLatin1(EditPersonKeys::PlaceholderNameTypesKey))
                     .toList()
                     .size(),
            qsizetype(0));
        // Closed before going on, so the popover neither covers the list nor stays topmost for
        // later steps.
        BaseFloatingWidget::closeCurrentTopmostWidget();

        // The row menu removes a name; a preset row without a name offers nothing.
        auto *row = names->findRowForRepresentedObject(kvcVariant(adopted));
        auto *button = row ? qobject_cast<ImagePopUpButton *>(row->buttons().value(0)) : nullptr;
        QVERIFY(button);
        QMenu *menu = names->menuForImagePopUpButton(button);
        QCOMPARE(menu->actions().size(), 1);
        menu->actions().first()->trigger();
        QVERIFY(!adopted->isAlive());
        // The model and the count change at once, while the row disappears with a later update and
        // is waited for.
        QCOMPARE(names->countDisplayString(), QStringLiteral("2"));
        QVERIFY(waitUntil([&] { return names->rows().size() == 2; }));
    }

    // Handoff passes the pane and its person to another device as an identifier and a small map.
    // The test sends such maps back into the same pane, one with a known and one with an unknown
    // person.
    void handoffNamesTheShownPerson()
    {
        EditorPaneTestDatabase db(QStringLiteral("HandoffPersons"), fatherAndDaughter);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        Person *adam = personNamed(db.context(), QStringLiteral("Adam"));
        Person *beth = personNamed(db.context(), QStringLiteral("Beth"));
        // The identifier is not the class name "EditPersonSheetPane" that the descriptions use, so
        // the two must not be mixed up.
        QCOMPARE(EditPersonSheetPane::handoffFunctionPaneIdentifier(), QStringLiteral("EditPersonPane"));
        const QVariantMap info = pane->handoffUserInformation();
        // The map holds the person's unique ID, a text that still has a meaning outside this
        // process, which a pointer would not have.
        QCOMPARE(info, (QVariantMap {{QStringLiteral("personID"), adam->uniqueID()}}));
        QVERIFY(EditPersonSheetPane::canUpdateWithHandoffUserInformation(info, db.document));
        const QVariantMap unknown {{QStringLiteral("personID"), QStringLiteral("no-such-person")}};
        QVERIFY(!EditPersonSheetPane::canUpdateWithHandoffUserInformation(unknown, db.document));
        pane->updateWithHandoffUserInformation(unknown);
        // A person this database does not have is ignored and the shown one stays.
        QCOMPARE(pane->currentPerson(), adam);
        pane->updateWithHandoffUserInformation({{QStringLiteral("personID"), beth->uniqueID()}});
        QTRY_COMPARE(pane->currentPerson(), beth);
        QCOMPARE(
            pane->handoffUserInformation().value(QStringLiteral("personID")).toString(), beth->uniqueID());
    }

    // In read-only mode the sheet still shows everything, but its fields, buttons and menus offer
    // no change, and a write that reaches the model's side directly has no effect.
    void aReadOnlyDatabaseIsShownNotEdited()
    {
        EditorPaneTestDatabase db(QStringLiteral("ReadOnlyPersons"), [](ManagedObjectContext *context) {
            fatherAndDaughter(context);
            AdditionalName *name = personNamed(context, QStringLiteral("Adam"))->addAdditionName();
            name->setType(7);
            name->setFirstName(QStringLiteral("Ad"));
        });
        QVERIFY(db.document);
        // Switched before the pane is opened, because its blocks decide while being built which
        // fields and buttons they offer.
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        // Declared after the database, so it runs first and the document can be written again by
        // the time the database is taken down.
        auto writable = qScopeGuard([&] {
            if (db.document)
                db.document->coreDataPackageController()->setReadOnlyMode(false);
        });
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane && pane->isInReadOnlyMode());
        auto *grid = db.sheetBlock<EditPersonSheetPane_NameContentView>(pane->editSheetView());
        QVERIFY(grid);
        // Each field carries its property name as object name. QVERIFY2 prints the name, so a
        // failure says which field is missing or can still be edited.
        for (const char *key :
            {"firstName", "lastName", "nameMiddle", "namePrefix", "nameSuffix", "gender"}) {
            auto *field = grid->findChild<QWidget *>(QLatin1String(key));
            QVERIFY2(field && !field->isEnabled(), key);
        }
        // No add button or options in the names, their menus offer nothing; no to-do button.
        auto *names = db.sheetBlock<EditPersonSheetPane_AdditionalNamesContentView>(pane->editSheetView());
        QVERIFY(names && !names->addAdditionalNameButton() && names->buttons().isEmpty());
        auto *row = names->findRowForRepresentedObject(names->rows().value(0));
        auto *button = row ? qobject_cast<ImagePopUpButton *>(row->buttons().value(0)) : nullptr;
        QVERIFY(button);
        QMenu *menu = names->menuForImagePopUpButton(button);
        // The menu is not empty: it holds one entry, and that one is disabled.
        QCOMPARE(menu->actions().size(), 1);
        QVERIFY(!menu->actions().first()->isEnabled());
        ButtonBar *bar = db.controller()->bottomButtonBarForCurrentPane();
        // The further views do not change the database, so their button stays in the bar while the
        // to-do button is left out.
        QVERIFY(bar && bar->centerViews().contains(pane->furtherViewsButton()));
        for (QWidget *view : bar->centerViews())
            QVERIFY(view->objectName() != QLatin1String("AddToDoButton"));
        // Writes into a preset row are dropped.
        names->setValueOfRow(QStringLiteral("Maria"), 3, 1);
        QCOMPARE(pane->currentPerson()->additionalNames().size(), qsizetype(1));
    }

    // How one came to a person, for a child and a brother or sister whose gender is not known, and
    // the subtitle following the father's name through an undo.
    void theSubtitleSaysChildOfWhenTheGenderIsUnknown()
    {
        EditorPaneTestDatabase db(QStringLiteral("ChildOf"), [](ManagedObjectContext *context) {
            fatherAndDaughter(context);
            // Gender 2 is neither of the two the other fixtures use, so the text has to fall back
            // to "Child" and "Sibling".
            Person *kim = newPerson(context, "Kim", "Smith", 2);
            context->allFamiliesInContext().first()->addChildToFamily(kim);
        });
        Person *adam = personNamed(db.context(), QStringLiteral("Adam"));
        Person *beth = personNamed(db.context(), QStringLiteral("Beth"));
        Person *kim = personNamed(db.context(), QStringLiteral("Kim"));
        // The first argument is the person shown and the second the one the user came from: Kim,
        // reached from Adam, is his child.
        QCOMPARE(EditPersonSheetPane_TitleContentView::cameFromText(kim, adam),
            QStringLiteral("Child of Adam Smith"));
        QCOMPARE(EditPersonSheetPane_TitleContentView::cameFromText(beth, adam),
            QStringLiteral("Daughter of Adam Smith"));
        QCOMPARE(EditPersonSheetPane_TitleContentView::cameFromText(kim, beth),
            QStringLiteral("Sibling of Beth Smith"));

        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        // Adam is chosen and the test waits for his title before moving on to Kim, so that he is
        // firmly the person the user came from.
        pane->selectObject(adam);
        QVERIFY(waitUntil([&] {
            auto *shown = db.sheetBlock<EditPersonSheetPane_TitleContentView>(pane->editSheetView());
            return shown && shown->objectToBookmark() == adam;
        }));
        pane->selectObject(kim);
        QTRY_COMPARE(pane->currentPerson(), kim);
        EditPersonSheetPane_TitleContentView *title = nullptr;
        QVERIFY(waitUntil([&] {
            // The pointer found in the last round is kept, so the later checks watch this same
            // block change its text.
            title = db.sheetBlock<EditPersonSheetPane_TitleContentView>(pane->editSheetView());
            return title && title->subTitle().startsWith(QStringLiteral("Child of Adam Smith"));
        }));
        QCoreApplication::processEvents();
        // The changed person is the one named in the subtitle and not the one shown, so the title
        // has to follow changes of both.
        adam->setFirstName(QStringLiteral("Abel"));
        db.context()->processPendingChanges();
        QTRY_VERIFY(title->subTitle().startsWith(QStringLiteral("Child of Abel Smith")));
        db.context()->undoManager()->undo();
        QCOMPARE(adam->firstName(), QStringLiteral("Adam"));
        // Undo restores the model at once; the subtitle follows it in the event loop.
        QTRY_VERIFY2(title->subTitle().startsWith(QStringLiteral("Child of Adam Smith")),
            qPrintable(title->subTitle()));
    }

    // A medium added far down the sheet leaves the sheet where it was, the media in view.
    void aNewMediumKeepsTheSheetWhereItWas()
    {
        EditorPaneTestDatabase db(QStringLiteral("MediumInView"), fatherAndDaughter);
        QVERIFY(db.window);
        // The window is kept low so that the sheet is higher than its view and can be scrolled.
        db.window->resize(1100, 620);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        Person *adam = pane->currentPerson();
        auto *media = db.sheetBlock<SharedEditSheetContentSubView_MediaContentView>(pane->editSheetView());
        QScrollArea *area = pane->editSheetView()->currentScrollView();
        QVERIFY(media && area);
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        area->ensureWidgetVisible(media, 0, 0);
        // The scroll position is remembered before the change and is the measure for everything
        // after it.
        const int scrolled = area->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        const auto mediaInView = [&] {
            // The block's rectangle is moved into the viewport's coordinates; touching the visible
            // area at all counts as in view.
            const QRect shown(media->mapTo(area->viewport(), QPoint(0, 0)), media->size());
            return area->viewport()->rect().intersects(shown);
        };
        QVERIFY(mediaInView());
        adam->createNewMediaURL()->setTitle(QStringLiteral("Parish register"));
        db.context()->processPendingChanges();
        // The new medium makes the sheet build itself again. The position counts only after that
        // is done, because that is when it could jump.
        QTRY_VERIFY(!pane->editSheetView()->isRebuildPending());
        QCoreApplication::processEvents();
        // The sheet may end up further down, as it has grown by a medium, but it must not jump
        // back towards the top.
        QVERIFY2(area->verticalScrollBar()->value() >= scrolled,
            qPrintable(QString::number(area->verticalScrollBar()->value())));
        // The scroll bar and the content have to agree: at a value of 300 the content lies at y =
        // -300. A bar with the right value over content that has not moved fails here.
        QCOMPARE(area->widget()->y(), -area->verticalScrollBar()->value());
        QVERIFY(mediaInView());
    }

    // Opens the sample tree that comes with the program, moves from a father to his child and
    // takes pictures once everything has come to rest.
    void sampleTreeScreenshot()
    {
        // The sample tree as a new user gets it.
        {
            // The fixture has a scope of its own, so its controller is gone before the database
            // opens the copied tree.
            ControllerFixture copying;
            copying.controller->copySampleTreeIfNecessary();
        }
        // The callback adds nothing, as the content comes from the copy of that name.
        EditorPaneTestDatabase db(QStringLiteral("Sample Tree"), [](ManagedObjectContext *) {});
        QVERIFY(db.window);
        db.window->resize(1280, 820);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        QVERIFY(db.context()->personCountInContext() > 5);
        // A person with parents, reached from the father, as a user walks the tree.
        Person *child = nullptr;
        // Takes the first person who has a father as first parent and a birth date. The list of
        // parents is tested for being empty before first() is called, which must not be used on an
        // empty list.
        for (Person *person : db.context()->objectsOfEntityAs<Person>(QStringLiteral("Person")))
            if (!child && !person->allParents().isEmpty() && person->allParents().first()->gender() == 0
                && !person->birthDate().isEmpty())
                child = person;
        QVERIFY(child);
        Person *father = child->allParents().first();
        pane->selectObject(father);
        // The father's title has to be on screen before the child is chosen, otherwise he might
        // not count as the person the user came from.
        QVERIFY(waitUntil([&] {
            auto *shown = db.sheetBlock<EditPersonSheetPane_TitleContentView>(pane->editSheetView());
            return shown && shown->objectToBookmark() == father;
        }));
        pane->selectObject(child);
        QTRY_COMPARE(pane->currentPerson(), child);
        auto *title = db.sheetBlock<EditPersonSheetPane_TitleContentView>(pane->editSheetView());
        QVERIFY(title);
        // Just the beginning is compared, because the age or a number may follow the origin.
        QVERIFY(
            title->subTitle().startsWith(EditPersonSheetPane_TitleContentView::cameFromText(child, father)));
        // Every text starts with an empty one, so the check above says something only if the
        // origin is not empty.
        QVERIFY(!EditPersonSheetPane_TitleContentView::cameFromText(child, father).isEmpty());
        QVERIFY(db.sheetBlock<EditPersonSheetPane_NameContentView>(pane->editSheetView()));
        QVERIFY(db.sheetBlock<EditPersonSheetPane_AdditionalNamesContentView>(pane->editSheetView()));
        // The pictures wait for the panes, for a pending rebuild and for the sheet's own
        // animation, so that they do not catch a half-built sheet.
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress()
            && !pane->editSheetView()->isRebuildPending() && !pane->editSheetView()->isAnimationRunning());
        const QImage picture = db.window->grab().toImage();
        QVERIFY(!picture.isNull());
        db.grab(QStringLiteral("editpersons-sample"));
        // The whole sheet, also the part below the window's edge.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            pane->editSheetView()->currentContentView()->grab().save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/editpersons-sample-sheet.png"));
    }
};

// Classes with Q_OBJECT are declared in this source and not in a header, so the code that moc
// makes for them is included after it.
KW_TEST_MAIN(TestEditPersonSheetPane)
#include "tst_editpersonsheetpane.moc"
