/*
 * Drives the editors of single events and facts in a real main window and checks the model behind
 * them. OpenEvents saves a small database, opens it as a document and offers lookups into its
 * path, panes and sheet. A test puts an object's editor on the path, waits for the pane and its
 * animations, fetches sheet blocks by type and then clicks or types in them. Model values are
 * mostly compared at once, while titles, rows and panes are polled because they follow later. A
 * pane pointer holds only until the path changes, so it is fetched again after each such step.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/LightBorderedDateCheckInnerTextField.h"
#include "app/Controls/LightBorderedDateCheckTextField.h"
#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/Controls/LightBorderedTextField.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_PlaceContentView.h"
#include "app/FunctionPanes/Edit/EditEventSheetPanes/EditEventSheetPaneContentViews.h"
#include "app/FunctionPanes/Edit/EditEventSheetPanes/EditEventSheetPanes.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/PlaceholderPaneContentView.h"
#include "app/ManagementSheets/ModelMenuItem.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>

// Stands in for the map popover: it keeps what it was opened with.
class StandInMapWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    // The parameters must match the argument types listed in the registerClass call of
    // mapButtonFollowsTheMapPopover, because the registration constructs the widget with exactly
    // these.
    StandInMapWidget(
        const QList<ManagedObject *> &objects, ManagedObjectContext *context, MapKitWidgetDelegate *delegate)
    {
        auto *content = new QWidget;
        content->resize(200, 200);
        setContentView(content);
        shownObjects = objects;
        shownContext = context;
        shownDelegate = delegate;
    }
    // Static because the test never holds the instance: the pane has the popover made when its
    // button is clicked. The values stay after the popover closes and nothing resets them, so a
    // second test that reads them would have to clear them first.
    static inline QList<ManagedObject *> shownObjects;
    static inline ManagedObjectContext *shownContext = nullptr;
    static inline MapKitWidgetDelegate *shownDelegate = nullptr;
};

namespace {

// A database made for the test: Ann with a birth and an occupation, and her family with an LDS
// sealing, open in its main window.
struct OpenEvents
{
    // Works in two phases: fill and save a package, then open the same path as a document. If no
    // window comes of it, window stays null, which is why each test checks db.window before
    // anything else.
    explicit OpenEvents(const QString &name)
    {
        // The same string serves to create the package, to open it and to look up the document, so
        // it is built once and kept. Each test passes a name of its own, which keeps the packages
        // apart.
        path = QDir::cleanPath(DatabasesManager::sharedDatabasesManager()->localDatabasesURL())
            + QLatin1Char('/') + name + QStringLiteral(".kwvpkg");
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        Message error;
        package->open(&error);
        ManagedObjectContext *context = package->managedObjectContext();
        // The standard types have to exist before the lookups by identifier below, which would
        // otherwise find nothing to assign to the events and the fact.
        ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
        Person *ann = context->createNewPerson();
        ann->setFirstName(QStringLiteral("Ann"));
        PersonEvent *birth = ann->createNewPersonEvent();
        birth->setConclusionType(
            context->findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Birth")));
        // A bare year, so that the sheet's title is the type and the date as typed: "Birth 1900".
        birth->setDate(QStringLiteral("1900"));
        Place *london = context->createNewPlace();
        london->setPlace(QStringLiteral("London"));
        london->setCountry(QStringLiteral("England"));
        birth->setAssignedPlace(london);
        // The fact gets a type but no value. Typing "Miller" later therefore gives exactly that
        // value and the title "Occupation: Miller".
        PersonFact *fact = ann->createNewPersonFact();
        fact->setConclusionType(
            context->findConclusionTypeForIdentifier(QStringLiteral("_PersonFact_Occupation")));
        Family *family = context->createNewFamily();
        family->setWoman(ann);
        FamilyEvent *sealing = family->createNewFamilyEvent();
        sealing->setConclusionType(
            context->findConclusionTypeForIdentifier(QStringLiteral("_FamilyEvent_LDSSealingToSpouse")));
        package->save(&error);
        // Lets go of the package's controller before the document opens the same path. The objects
        // made above belong to this first context and are not used from here on; ann() and
        // family() look them up again in the document's context.
        CoreDataPackageController::removePackageController(package);

        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        document = fixture.controller->documentForURL(path);
        window = document ? document->mainWindow() : nullptr;
        if (!window)
            return;
        window->resize(1100, 800);
        // Tests append to the path, so the start page has to be in place first. A failing
        // QTRY_VERIFY returns from this constructor only: the failure is recorded, but the calling
        // test runs on.
        if (QTest::qWaitForWindowExposed(window))
            QTRY_VERIFY(window->findChild<PlaceholderPaneContentView *>());
    }
    // Dereferences the document unchecked, like the other lookups that go through it, so db.window
    // must have been verified before.
    ManagedObjectContext *context() const { return document->managedObjectContext(); }
    PathPaneContainerController *controller() const { return window->pathPaneContainerController(); }
    // Ann is the one person in this database, so the first is she. value(0) yields null instead of
    // asserting when the list is empty.
    Person *ann() const { return context()->objectsOfEntityAs<Person>(QStringLiteral("Person")).value(0); }
    Family *family() const { return context()->objectsOfEntityAs<Family>(QStringLiteral("Family")).value(0); }
    ConclusionType *type(const char *identifier) const
    {
        return context()->findConclusionTypeForIdentifier(QString::fromLatin1(identifier));
    }
    // Puts the object's editor on the path, as the person and family editors do.
    void openEditorOf(ManagedObject *object) const
    {
        // Appends rather than replaces, so the path grows by one step. The deletion test relies on
        // this: after the event is gone the path must have the length it had before this call.
        controller()->appendFunctionPaneWithFunctionPaneDescription(
            ObjectEditDescriptions::objectEditFunctionPaneDescription(object));
    }
    template<class Pane>
    Pane *pane() const
    {
        // Null while a pane of another class, or none, is current. That lets QTRY_VERIFY poll it
        // both for the arrival of an editor and for its departure.
        return qobject_cast<Pane *>(controller()->currentPaneController());
    }
    QString shownPaneTitle() const
    {
        return FunctionPaneClass::displayTitle(
            controller()->functionPaneDescriptionContainer()->functionPaneDescriptions().last());
    }
    // The sheet rebuilds when the event loop is about to wait, as in the program.
    template<class T>
    T *sheetBlock() const
    {
        // Works only while an editor derived from BaseEventEditSheetPane is current; with any
        // other pane the result is null.
        auto *host = qobject_cast<BaseEventEditSheetPane *>(controller()->currentPaneController());
        EditSheetView *sheet = host ? host->editSheetView() : nullptr;
        // At most 100 rounds of 10 ms, so roughly a second, after which the caller gets null
        // instead of hanging.
        for (int i = 0; i < 100 && sheet && (sheet->isRebuildPending() || !sheet->currentContentView());
             ++i) {
            // A nested loop really goes to sleep between its events, whereas a plain processEvents
            // call returns without waiting and so would not bring on the rebuild.
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // A block is handed out only when no rebuild is pending, since a pending one could replace
        // it right after the caller has taken the pointer.
        return sheet && !sheet->isRebuildPending() ? sheet->findChild<T *>() : nullptr;
    }

    // Declared first, so it is built before the constructor's body uses it and destroyed after the
    // members below. The QPointers turn null by themselves when the document or the window goes.
    ControllerFixture fixture;
    QString path;
    QPointer<MyDocument> document;
    QPointer<MainWindow> window;
};

// Chooses the entry with that title in a pop-up as a user does: open it and click the entry.
bool chooseInPopUp(QComboBox *popUp, const QString &title)
{
    // findText matches the whole text with its case by default and gives -1 when there is no such
    // entry, which ends the helper before a list is opened.
    const int index = popUp->findText(title);
    if (index < 0)
        return false;
    popUp->showPopup();
    QAbstractItemView *list = popUp->view();
    // The list has its final geometry only once its window is exposed; before that visualRect
    // could give a place the click would miss.
    if (!QTest::qWaitForWindowExposed(list->window()))
        return false;
    const QRect rect = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    // Also false when the click was handled but the pop-up went back to its former entry, as it
    // does with the entry that manages the types. Callers choosing that one have to ignore the
    // result.
    return popUp->currentIndex() == index;
}

// A free function, so a timeout records the failure and returns here while the calling test
// continues. Called after a change of the path, before the new pane is used.
void waitForPanes(const OpenEvents &db)
{
    QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
}

} // namespace

// Each test opens a database of its own. What they share is process-wide: the user defaults, the
// class registry and the static fields of StandInMapWidget.
class TestEditEventSheetPanes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, so every one starts with the animations off,
    // whatever was stored before.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    // The type decides the temple rows and the pane's title; deleting leaves the path, and one undo
    // brings the event back.
    void typeTempleRowsTitleAndDeletion()
    {
        OpenEvents db(QStringLiteral("Events"));
        QVERIFY(db.window);
        Person *ann = db.ann();
        QVERIFY(ann && ann->events().size() == 1);
        PersonEvent *birth = ann->events().first();
        // Measured before the editor opens, as the length the path must return to after the
        // deletion.
        const int pathLength =
            db.controller()->functionPaneDescriptionContainer()->functionPaneDescriptions().size();
        db.openEditorOf(birth);
        QTRY_VERIFY(db.pane<EditPersonEventSheetPane>());
        waitForPanes(db);
        EditPersonEventSheetPane *pane = db.pane<EditPersonEventSheetPane>();
        QCOMPARE(pane->personEvent(), birth);
        QCOMPARE(db.shownPaneTitle(), QStringLiteral("Event Birth – ") + ann->fullName());

        auto *grid = db.sheetBlock<EditPersonEventSheetPane_EventPropertiesContentView>();
        auto *title = db.sheetBlock<EditPersonEventSheetPane_TitleContentView>();
        QVERIFY(grid && title);
        // A birth has rows 0 to 5, the cause being the last. The two rows of an ordinance come
        // after them as rows 6 and 7, so the cause keeps its place.
        QCOMPARE(grid->storedNumberOfRows(), 6);
        QCOMPARE(title->title(), QStringLiteral("Birth 1900"));
        // Whose birth it is, below the title.
        QCOMPARE(title->subTitle(), ann->fullName());
        QCOMPARE(grid->typePopUp()->currentText(), QStringLiteral("Birth"));
        QVERIFY(db.sheetBlock<SharedEditSheetContentSubView_PlaceContentView>());
        // For a look at the editor: KW_SCREENSHOT_DIR=/some/folder.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            db.window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/editpersonevent.png"));

        // An LDS ordinance adds temple and status; the pane's and the sheet's titles follow.
        QVERIFY(chooseInPopUp(grid->typePopUp(), QStringLiteral("LDS Baptism")));
        // The event has its new type as soon as the click is handled, so this is compared
        // directly. The grid's rows and the pane's title follow later and are polled.
        QCOMPARE(birth->conclusionType(), db.type("_PersonEvent_LDSBaptism"));
        QTRY_COMPARE(grid->storedNumberOfRows(), 8);
        QTRY_COMPARE(db.shownPaneTitle(), QStringLiteral("Event LDS Baptism – ") + ann->fullName());
        // Still the title and grid pointers from before the change: the test counts on a change of
        // type updating these blocks in place instead of building new ones.
        QCOMPARE(title->title(), QStringLiteral("LDS Baptism 1900"));
        auto *temple = qobject_cast<LightBorderedPopUpButton *>(grid->getControlAtRow(6, 1));
        auto *status = qobject_cast<LightBorderedPopUpButton *>(grid->getControlAtRow(7, 1));
        QVERIFY(temple && status);
        // Without a chosen temple the pop-up shows the translated entry for none rather than an
        // empty text.
        QCOMPARE(
            temple->currentText(), ApplicationTexts::mainTableText(QStringLiteral("_Event_LDSNoTemple")));
        // The chosen entry's tag is the stored index: London is the twelfth temple code.
        QVERIFY(chooseInPopUp(temple, QStringLiteral("London, England (LONDO)")));
        QCOMPARE(birth->templeCodeIndex(), Event::ldsTempleCodes().indexOf(QStringLiteral("LONDO")));
        // The stored status is a position in the list for this kind of ordinance, so the expected
        // number is looked up in the list for LDS Baptism.
        const QStringList statuses = Event::statusKeysForLDSEvent(QStringLiteral("_PersonEvent_LDSBaptism"));
        QVERIFY(chooseInPopUp(status, Event::statusStringForLDSStatusKey(QStringLiteral("COMPLETED"))));
        QCOMPARE(birth->ldsStatus(), int(statuses.indexOf(QStringLiteral("COMPLETED"))));

        // Back to a birth: the rows go.
        QVERIFY(chooseInPopUp(grid->typePopUp(), QStringLiteral("Birth")));
        // Eight rows less temple and status are six again. The pointers to those two controls must
        // not be used after this.
        QTRY_COMPARE(grid->storedNumberOfRows(), 6);
        QTRY_COMPARE(db.shownPaneTitle(), QStringLiteral("Event Birth – ") + ann->fullName());

        // Typed fields reach the event when their editing ends.
        auto *cause = qobject_cast<LightBorderedTextField *>(grid->getControlAtRow(5, 1));
        QVERIFY(cause);
        cause->setFocus();
        QTest::keyClicks(cause, QStringLiteral("Fever"));
        // Return ends the editing while the focus stays in the field, which is what hands the text
        // to the event.
        QTest::keyClick(cause, Qt::Key_Return);
        QCOMPARE(birth->cause(), QStringLiteral("Fever"));

        // The sheet's edit requests open on top of the event editor; Back returns to it.
        pane->editSheetViewRequestsEditForObject(pane->editSheetView(), birth->assignedPlace());
        // The place editor is recognised by the name in its description. The controller is checked
        // for null on each poll, since there may be none during the switch.
        QTRY_VERIFY(db.controller()->currentPaneController()
            && db.controller()->currentPaneController()->functionPaneDescription().functionPaneName()
                == QLatin1String("EditPlaceSheetPane"));
        waitForPanes(db);
        db.controller()->functionPaneDescriptionContainer()->goBackInHistory();
        QTRY_VERIFY(db.pane<EditPersonEventSheetPane>());
        waitForPanes(db);
        // The editor shown after Back need not be the object from before, so the old pointer is
        // replaced before its event is checked.
        pane = db.pane<EditPersonEventSheetPane>();
        QCOMPARE(pane->personEvent(), birth);

        // Deleting: off the path, out of the person, back with one undo.
        QVERIFY(pane->furtherActionsButton() && pane->deleteEventItem());
        QVERIFY(pane->deleteEventItem()->isEnabled());
        QVERIFY(pane->showMapWidgetButton());
        UndoManager *undo = db.context()->undoManager();
        // Lets queued work of the earlier edits finish before the steps are counted, so that the
        // deletion alone accounts for the difference checked below.
        QCoreApplication::processEvents();
        const int undoSteps = undo->undoCount();
        pane->deleteEventItem()->trigger();
        QVERIFY(ann->events().isEmpty());
        // Deleting does not make the pointer unusable at once: the object can still be asked
        // whether it is alive. The person has lost the event by now, while the pane leaves the
        // path a little later.
        QVERIFY(!birth->isAlive());
        QTRY_VERIFY(!db.pane<EditPersonEventSheetPane>());
        waitForPanes(db);
        QCOMPARE(db.controller()->functionPaneDescriptionContainer()->functionPaneDescriptions().size(),
            pathLength);
        QCOMPARE(undo->undoCount(), undoSteps + 1);
        undo->undo();
        // The event is taken from Ann again instead of through birth, so the test does not depend
        // on undo reviving the same object. Its cause and type show that the contents came back
        // too.
        QCOMPARE(ann->events().size(), 1);
        QCOMPARE(ann->events().first()->cause(), QStringLiteral("Fever"));
        QCOMPARE(ann->events().first()->conclusionType(), db.type("_PersonEvent_Birth"));
    }

    // In a read-only database nothing of the event can be changed: every control, also the family
    // event's temple and status, and the deletion.
    void readOnlyDatabaseDisablesEveryControl()
    {
        OpenEvents db(QStringLiteral("ReadOnlyEvents"));
        QVERIFY(db.window);
        // Set before the editor is opened, so the controls are created for a database that is
        // already read-only.
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        FamilyEvent *sealing = db.family()->events().value(0);
        QVERIFY(sealing);
        db.openEditorOf(sealing);
        QTRY_VERIFY(db.pane<EditFamilyEventSheetPane>());
        waitForPanes(db);
        EditFamilyEventSheetPane *pane = db.pane<EditFamilyEventSheetPane>();
        // The pane and the sheet say whose event it is: the couple's.
        QVERIFY(!db.family()->objectDescription().isEmpty());
        QVERIFY(db.shownPaneTitle().endsWith(QStringLiteral(" – ") + db.family()->objectDescription()));
        QCOMPARE(db.sheetBlock<EditFamilyEventSheetPane_TitleContentView>()->subTitle(),
            db.family()->objectDescription());
        QVERIFY(pane->deleteEventItem());
        QVERIFY(!pane->deleteEventItem()->isEnabled());
        // Called directly, past the disabled menu item, because the method itself has to refuse in
        // a read-only database.
        pane->deleteEvent();
        QVERIFY(sealing->isAlive());

        auto *grid = db.sheetBlock<EditFamilyEventSheetPane_EventPropertiesContentView>();
        QVERIFY(grid);
        // The sealing is an LDS ordinance, so temple and status are there from the start: 6 + 2
        // rows.
        QCOMPARE(grid->storedNumberOfRows(), 8);
        for (qint64 row = 0; row < grid->storedNumberOfRows(); ++row) {
            QWidget *control = grid->getControlAtRow(row, 1);
            QVERIFY(control);
            // The date control is a compound whose inner text field becomes read-only, so that
            // field is asked instead of the enabled state of the whole.
            if (auto *date = qobject_cast<LightBorderedDateCheckTextField *>(control))
                QVERIFY2(date->textFieldForBindings()->isReadOnly(), "date");
            else
                QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        }
        // Nor any pop-up of the other blocks (the place block's names among them).
        QVERIFY(db.sheetBlock<SharedEditSheetContentSubView_PlaceContentView>());
        const QList<QComboBox *> popUps = pane->editSheetView()->findChildren<QComboBox *>();
        // Guards the loop below, which would pass without checking anything if the search found no
        // pop-ups.
        QVERIFY(popUps.size() >= 7);
        for (QComboBox *popUp : popUps)
            QVERIFY2(!popUp->isEnabled(), qPrintable(popUp->objectName()));
        // No item to manage the types either.
        LightBorderedPopUpButton *type = grid->typePopUp();
        for (int index = 0; index < type->count(); ++index)
            QVERIFY(type->itemText(index)
                != ApplicationTexts::mainTableText(QStringLiteral("_ConclusionType_Menus_ManageEventTypes")));
    }

    // The map button is there only while a map popover is registered; it shows the event's place.
    void mapButtonFollowsTheMapPopover()
    {
        OpenEvents db(QStringLiteral("MapEvents"));
        QVERIFY(db.window);
        PersonEvent *birth = db.ann()->events().value(0);
        const QString mapName = QString::fromLatin1(MapKitWidgetKeys::ClassName);
        const ClassRegistry::SavedRegistration saved = ClassRegistry::savedRegistration(mapName);
        // The registry outlives this test, so the former registration is put back at the end of
        // the scope, also when a failed check returns early.
        const auto restore = qScopeGuard([&saved] { ClassRegistry::restoreRegistration(saved); });
        // Done before the editor opens, and the registration further down likewise. An editor that
        // is already open is not expected here to follow the change.
        ClassRegistry::unregisterClass(mapName);
        db.openEditorOf(birth);
        QTRY_VERIFY(db.pane<EditPersonEventSheetPane>());
        QVERIFY(!db.pane<EditPersonEventSheetPane>()->showMapWidgetButton());
        // The first editor has to be gone before the next is opened; otherwise the check for its
        // arrival could be met by the old pane without the button.
        db.controller()->removeLastFunctionPane();
        QTRY_VERIFY(!db.pane<EditPersonEventSheetPane>());
        waitForPanes(db);

        ClassRegistry::registerClass<StandInMapWidget, BaseFloatingWidget, QList<ManagedObject *>,
            ManagedObjectContext *, MapKitWidgetDelegate *>(QString::fromLatin1(MapKitWidgetKeys::ClassName));
        db.openEditorOf(birth);
        QTRY_VERIFY(db.pane<EditPersonEventSheetPane>());
        waitForPanes(db);
        EditPersonEventSheetPane *pane = db.pane<EditPersonEventSheetPane>();
        ButtonBarButton *map = pane->showMapWidgetButton();
        QVERIFY(map && map->isVisible());
        QTest::mouseClick(map, Qt::LeftButton);
        // The popover receives the event itself, not its place; finding the place is left to the
        // widget.
        QCOMPARE(StandInMapWidget::shownObjects, QList<ManagedObject *> {birth});
        QCOMPARE(StandInMapWidget::shownContext, db.context());
        // The cast is needed for a fair comparison: the delegate can be a base at another address
        // within the pane.
        QCOMPARE(StandInMapWidget::shownDelegate, static_cast<MapKitWidgetDelegate *>(pane));
        // Closed before the database goes out of scope, because the popover was opened with the
        // pane as its delegate.
        BaseFloatingWidget::closeCurrentTopmostWidget();
    }

    // A fact's value reaches the model with every keystroke; its editor offers no event actions.
    void factValueAndTitle()
    {
        OpenEvents db(QStringLiteral("Facts"));
        QVERIFY(db.window);
        PersonFact *fact = db.ann()->facts().value(0);
        QVERIFY(fact);
        db.openEditorOf(fact);
        QTRY_VERIFY(db.pane<EditPersonFactSheetPane>());
        waitForPanes(db);
        EditPersonFactSheetPane *pane = db.pane<EditPersonFactSheetPane>();
        QVERIFY(!pane->furtherActionsButton());
        QCOMPARE(db.shownPaneTitle(), QStringLiteral("Fact Occupation – ") + db.ann()->fullName());
        auto *grid = db.sheetBlock<EditPersonFactSheetPane_FactPropertiesContentView>();
        auto *title = db.sheetBlock<EditPersonFactSheetPane_TitleContentView>();
        QVERIFY(grid && title);
        QCOMPARE(grid->storedNumberOfRows(), 2);
        auto *value = qobject_cast<LightBorderedTextField *>(grid->getControlAtRow(1, 1));
        QVERIFY(value);
        value->setFocus();
        QTest::keyClicks(value, QStringLiteral("Miller"));
        // No Return has been sent at this point, unlike for the cause of an event, so this shows
        // that typing alone is enough.
        QCOMPARE(fact->value(), QStringLiteral("Miller"));
        QTRY_COMPARE(title->title(), QStringLiteral("Occupation: Miller"));
        // The manage item opens the fact types on the window and keeps the fact's type.
        LightBorderedPopUpButton *type = grid->typePopUp();
        // The result is dropped on purpose: the pop-up returns to the fact's type, so the helper
        // reports false even when all went well. The checks below tell whether it worked.
        chooseInPopUp(
            type, ApplicationTexts::mainTableText(QStringLiteral("_ConclusionType_Menus_ManageFactTypes")));
        QDialog *types = nullptr;
        // Searched by object name among the window's dialogs and narrowed to a visible one, so a
        // hidden sheet of that name is not mistaken for the open one.
        for (QDialog *dialog : db.window->findChildren<QDialog *>(QStringLiteral("EditConclusionTypesSheet")))
            if (dialog->isVisible())
                types = dialog;
        QVERIFY(types);
        QCOMPARE(types->windowTitle(), QStringLiteral("Fact Types"));
        QCOMPARE(type->currentText(), QStringLiteral("Occupation"));
        QCOMPARE(fact->conclusionType(), db.type("_PersonFact_Occupation"));
        types->close();
        // A new type, taken back by undo: the pop-up follows the fact.
        QCoreApplication::processEvents();
        QVERIFY(chooseInPopUp(type, QStringLiteral("Education")));
        QCOMPARE(fact->conclusionType(), db.type("_PersonFact_Education"));
        // Separates the change of type from what follows, so that the undo takes back this choice.
        QCoreApplication::processEvents();
        db.context()->undoManager()->undo();
        QCOMPARE(fact->conclusionType(), db.type("_PersonFact_Occupation"));
        QTRY_COMPARE(type->currentText(), QStringLiteral("Occupation"));
        // A description without a fact names the bare pane and is not shown.
        const FunctionPaneDescription empty(QStringLiteral("EditPersonFactSheetPane"), db.context());
        QCOMPARE(EditPersonFactSheetPane::displayNameWithDescription(empty), QStringLiteral("Fact"));
        QVERIFY(!EditPersonFactSheetPane::isPaneValidForFunctionPaneDescription(empty));
        // A request to edit an object without an editor leaves the path as it is.
        const int length =
            db.controller()->functionPaneDescriptionContainer()->functionPaneDescriptions().size();
        // A conclusion type serves as the object without an editor.
        pane->editSheetViewRequestsEditForObject(pane->editSheetView(), db.type("_PersonFact_Occupation"));
        // Gives a queued change of the path the chance to happen, as an unchanged length would
        // prove little if compared at once.
        QCoreApplication::processEvents();
        QCOMPARE(
            db.controller()->functionPaneDescriptionContainer()->functionPaneDescriptions().size(), length);
    }
};

// Supplies the program's main function. The moc file is included after it because classes with
// Q_OBJECT are defined in this source file instead of a header.
KW_TEST_MAIN(TestEditEventSheetPanes)
#include "tst_editeventsheetpanes.moc"
