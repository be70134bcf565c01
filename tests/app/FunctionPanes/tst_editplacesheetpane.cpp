#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/View/Maps/MapsTestData.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Application/HandoffController.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/ImagePopUpButton.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/SharedContent/PlaceCoordinatesLookup.h"
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_LabelsContentView.h"
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPaneContentViews.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane_EventsContentView.h"
#include "app/FunctionPanes/View/Maps/CoordinateControlView.h"
#include "app/FunctionPanes/View/Maps/EditPlaceSheetPane_MapSubView.h"
#include "app/FunctionPanes/View/Maps/MapsTileSource.h"
#include "app/Lists/SectionedListSearchView.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/Lists/SectionedListView.h"
#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/PathPaneContainerWindow.h"
#include "app/MainWindow/PlaceholderPaneContentView.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Reports/MapReportGenerator.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidgetDelegate.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnPlaceListWidget.h"
#include "app/Lists/LargeLists/SectionedMultiColumnListTableViewConnector.h"
#include "app/Lists/LargeLists/SectionedMultiColumnListView.h"
#include "app/MainWindow/TouchBar.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/ResponderChain.h"

#include "KinweaveCore/Model/UndoManager.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// The default content. Neither place gets a coordinate, county, state or country: the tests of the
// Touch Bar, the lookup and the dimmed map start from that, and the list search needs names that
// differ from the first letter on.
void twoPlaces(ManagedObjectContext *context)
{
    context->createNewPlace()->setPlace(QStringLiteral("A-town"));
    context->createNewPlace()->setPlace(QStringLiteral("B-ville"));
}

// Hamburg, Lyon and Boston with coordinates, Atlantis without.
void fillPlacesForTheMap(ManagedObjectContext *context)
{
    // Makes a place with a coordinate. The name is read as Latin-1, so characters outside that set
    // need another conversion. The creation order, Hamburg, Lyon, Boston, differs from the title
    // order in which the map test expects the pins.
    const auto place = [context](const char *name, double latitude, double longitude) {
        Place *made = context->createNewPlace();
        made->setPlace(QString::fromLatin1(name));
        Coordinate *coordinate = made->createCoordinate();
        coordinate->setLatitude(latitude);
        coordinate->setLongitude(longitude);
    };
    place("Hamburg", 53.55, 10.0);
    place("Lyon", 45.76, 4.84);
    // Longitudes west of Greenwich are negative, so the data also covers a coordinate with a minus
    // sign.
    place("Boston", 42.36, -71.06);
    // The one place without a coordinate: it gets no pin until the map test gives it one through
    // the lookup.
    context->createNewPlace()->setPlace(QStringLiteral("Atlantis"));
}

// A database (by default with the places A-town and B-ville), open in its main window.
struct OpenPlaces
{
    // A synced database takes part in Handoff.
    explicit OpenPlaces(const QString &name = QStringLiteral("Places"),
        const std::function<void(ManagedObjectContext *)> &fill = twoPlaces, bool synced = false)
    {
        // The name alone identifies the database. An existing package is opened as it is and fill
        // is not run, so different contents need different names, as "Places", "NoPlaces" and
        // "PlaceEvents" have here.
        path = QDir::cleanPath(DatabasesManager::sharedDatabasesManager()->localDatabasesURL())
            + QLatin1Char('/') + name + QStringLiteral(".kwvpkg");
        if (!QFileInfo::exists(path)) {
            CoreDataPackageController *package =
                CoreDataPackageController::getOrCreatePackageControllerForURL(path);
            // Ann is in every package made here, whatever fill adds. The large list test needs her
            // as an object that is not a place.
            Message error;
            package->open(&error);
            package->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Ann"));
            fill(package->managedObjectContext());
            package->save(&error);
            // The flag goes into the package's metadata, apart from the saved objects, and is
            // written while the package is being created. Passing synced for a name whose package
            // already exists changes nothing.
            if (synced) {
                package->setMetadataValue(
                    true, QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitEnabled));
                package->writeMetadataToPackage();
            }
            // Save and metadata come before this, because what fill made has to be on disk when
            // the document below opens the same path.
            CoreDataPackageController::removePackageController(package);
        }
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        document = fixture.controller->documentForURL(path);
        // If opening fails, document and window stay null and the constructor reports nothing.
        // openEditor() then returns false; a test that goes another way has to check window or
        // document itself before it uses context() or controller().
        window = document ? document->mainWindow() : nullptr;
    }
    ManagedObjectContext *context() const { return document->managedObjectContext(); }
    PathPaneContainerController *controller() const { return window->pathPaneContainerController(); }
    // Null whenever another pane is current, such as the placeholder page or the family editor.
    // Tests ask again after going back in the history instead of keeping the old pointer, since
    // the pane shown then need not be the same object.
    EditPlaceSheetPane *pane() const
    {
        return qobject_cast<EditPlaceSheetPane *>(controller()->currentPaneController());
    }
    // Returns the first place whose own name equals name exactly, or null. It compares place(),
    // not the composed title: after the lookup in the map test the name is "Stockholm" while the
    // pin reads "Stockholm, Sweden". A renamed place is no longer found under its former name.
    Place *placeNamed(const QString &name) const
    {
        for (ManagedObject *object : context()->objectsOfEntity(QStringLiteral("Place"))) {
            if (auto *place = dynamic_cast<Place *>(object); place && place->place() == name)
                return place;
        }
        return nullptr;
    }
    // Opens Edit ▸ Places and waits until it stands.
    bool openEditor() const
    {
        if (!window || !QTest::qWaitForWindowExposed(window))
            return false;
        // The function to click lies on the placeholder page, so that page has to exist before
        // openPlaces() can find anything.
        if (!QTest::qWaitFor([this] { return window->findChild<PlaceholderPaneContentView *>() != nullptr; }))
            return false;
        if (!openPlaces())
            return false;
        // Waits for the end of the animations as well as for the pane, so that clicks which follow
        // do not hit controls still on the move.
        return QTest::qWaitFor([this] { return pane() && !controller()->areAnyPaneAnimationsInProgress(); });
    }
    // Sends the click and no more: true means that the function was found, not that the pane is
    // open. Callers wait for pane() afterwards.
    bool openPlaces() const
    {
        auto *page = window->findChild<PlaceholderPaneContentView *>();
        if (!page)
            return false;
        auto *function = page->findChild<QWidget *>(QStringLiteral("EditPlaceSheet"));
        if (!function)
            return false;
        QTest::mouseClick(function, Qt::LeftButton);
        return true;
    }
    // The sheet rebuilds when the event loop is about to wait, as in the program.
    template<class T>
    T *sheetBlock() const
    {
        // Gives the pending rebuild up to 50 rounds of 10 ms, about half a second, in a nested
        // loop that really goes to wait. Returns null when there is no sheet, the rebuild is still
        // pending or the sheet has no block of type T. The pane must be current, as pane() is used
        // unchecked. Fetch the block again after choosing another place, because the rebuild may
        // have replaced it.
        EditSheetView *sheet = pane()->editSheetView();
        for (int i = 0; i < 50 && sheet && sheet->isRebuildPending(); ++i) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return sheet && !sheet->isRebuildPending() ? sheet->findChild<T *>() : nullptr;
    }

    // Declared first, so it exists before the constructor body uses it and is destroyed after the
    // pointers below.
    ControllerFixture fixture;
    QString path;
    // Guarded pointers: they turn null when the document or window is destroyed, so a clean-up
    // step can ask whether there is still something to reset.
    QPointer<MyDocument> document;
    QPointer<MainWindow> window;
};

// Stands in for the coordinate lookup: it records the names it was asked about and answers the
// proposal the test chose, as the real one answers the user's choice.
class StandInCoordinatesLookup : public BaseFloatingWidget, public CoordinatesSelectionResult
{
public:
    // The arguments are four strings in the order place, country, state, county. A swap among them
    // would still compile, so this order has to match the one in which the editor passes them;
    // names keeps it for the tests to compare.
    StandInCoordinatesLookup(const QString &place, const QString &country, const QString &state,
        const QString &county, ManagedObjectContext *context)
        : names {place, country, state, county}
        , context(context)
    {
        auto *content = new QWidget;
        content->resize(240, 160);
        setContentView(content);
        // The editor creates the widget through the registry, so the test never receives it
        // directly and picks it up here instead.
        last = this;
    }
    ~StandInCoordinatesLookup() override
    {
        // Cleared only by the widget that is still the latest. If a second lookup opens before the
        // first is destroyed, the late destructor of the first must not erase the pointer to the
        // second.
        if (last == this)
            last = nullptr;
    }
    // An empty proposal stands for a lookup that ended without a choice.
    std::optional<CoordinatesSelectionProposal> selectedProposal() const override { return proposal; }
    bool shouldAlsoSetPlaceNameComponents() const override { return alsoNames; }

    QStringList names;
    ManagedObjectContext *context = nullptr;
    std::optional<CoordinatesSelectionProposal> proposal;
    bool alsoNames = false;
    static inline StandInCoordinatesLookup *last = nullptr;
};

struct CoordinatesLookupRegistration
{
    CoordinatesLookupRegistration()
        : saved(ClassRegistry::savedRegistration(
            QString::fromLatin1(PlaceCoordinatesKeys::SelectionWidgetClassName)))
    {
        ClassRegistry::registerClass<StandInCoordinatesLookup, BaseFloatingWidget, QString, QString, QString,
            QString, ManagedObjectContext *>(
            QString::fromLatin1(PlaceCoordinatesKeys::SelectionWidgetClassName));
    }
    ~CoordinatesLookupRegistration() { ClassRegistry::restoreRegistration(saved); }
    ClassRegistry::SavedRegistration saved;
};

// Commits the open lookup with the proposal; nothing chosen when proposal is empty.
bool commitLookup(std::optional<CoordinatesSelectionProposal> proposal, bool alsoNames = false)
{
    // Null when no lookup is open, which a caller sees as false: the button that should have
    // opened it did nothing.
    StandInCoordinatesLookup *lookup = StandInCoordinatesLookup::last;
    if (!lookup)
        return false;
    // Both answers are set before commit(), because the receiver reads them through
    // CoordinatesSelectionResult once the lookup is committed. The widget is not touched after
    // commit(), which may end its life.
    lookup->proposal = proposal;
    lookup->alsoNames = alsoNames;
    lookup->commit();
    return true;
}

// Stand in for the duplicate search and the search for missing coordinates: they record what they
// were opened for.
class StandInDuplicateSearchSheet : public BaseSheet
{
public:
    explicit StandInDuplicateSearchSheet(Place *place)
    {
        // Recorded statically, so the place can still be compared whatever becomes of the sheet.
        // It also keeps its value after closing, so test lastOpened first to know that a sheet was
        // opened at all.
        openedFor = place;
        lastOpened = this;
        // Called in this constructor rather than a base one: from here on a virtual call reaches
        // the manuallyCreateContentView() of this class.
        init();
    }
    // Turning lastOpened back to null is how the test learns that the closed sheet has really been
    // destroyed. As with the lookup, a sheet that is no longer the latest leaves the pointer
    // alone.
    ~StandInDuplicateSearchSheet() override
    {
        if (lastOpened == this)
            lastOpened = nullptr;
    }
    static inline StandInDuplicateSearchSheet *lastOpened = nullptr;
    static inline Place *openedFor = nullptr;

protected:
    QWidget *manuallyCreateContentView() override { return new QWidget; }
};

// The same pattern for the search over the whole database, which is opened with the context
// instead of a single place.
class StandInFindMissingCoordinatesSheet : public BaseSheet
{
public:
    explicit StandInFindMissingCoordinatesSheet(ManagedObjectContext *context)
    {
        openedFor = context;
        lastOpened = this;
        init();
    }
    ~StandInFindMissingCoordinatesSheet() override
    {
        if (lastOpened == this)
            lastOpened = nullptr;
    }
    static inline StandInFindMissingCoordinatesSheet *lastOpened = nullptr;
    static inline ManagedObjectContext *openedFor = nullptr;

protected:
    QWidget *manuallyCreateContentView() override { return new QWidget; }
};

// Registered for one test only: without it the editor must do without the popover.

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data supplies the rows for
// the one named before it. init() runs before each test and again before each row.
class TestEditPlaceSheetPane : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // With animations off most tests need not wait for movement. The map test switches them on
        // to watch the camera fly; this line undoes that for whatever runs next.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        // The first test ticks the box that suppresses the delete question, which is stored under
        // this key. Left there, a later deletion would happen without asking.
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QString::fromLatin1(ApplicationKeys::SuppressDeletePlaceAlertKey));
    }

    // One continuous session, so the steps depend on each other: B is deleted in the middle, which
    // leaves A as the sole place when a new one is added. The opening is spelled out step by step
    // here, so a failure points at the step that hung.
    void choosingTypingDeletingAndAddingPlaces()
    {
        OpenPlaces db;
        QVERIFY(db.window);
        db.window->resize(1100, 760);
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        QTRY_VERIFY(db.window->findChild<PlaceholderPaneContentView *>());
        QVERIFY(db.openPlaces());
        QTRY_VERIFY(db.pane());
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        EditPlaceSheetPane *pane = db.pane();
        Place *a = db.placeNamed(QStringLiteral("A-town"));
        Place *b = db.placeNamed(QStringLiteral("B-ville"));
        QVERIFY(a && b);

        // Choosing A, then B; Back shows A again and the path names it.
        pane->selectObject(a);
        // QCOMPARE wants both sides of one type, hence the cast of the Place pointer to the
        // ManagedObject pointer that currentObject() returns. The retry is needed because the
        // choice reaches the pane through the event loop.
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(a));
        pane->selectObject(b);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(b));
        db.controller()->functionPaneDescriptionContainer()->goBackInHistory();
        QTRY_VERIFY(db.pane() && db.pane()->currentObject() == a);
        // Going back may have put up another pane object, so the pointer is read again before it
        // is used further.
        pane = db.pane();
        QVERIFY(FunctionPaneClass::displayTitle(
            db.controller()->functionPaneDescriptionContainer()->functionPaneDescriptions().last())
                    .contains(QStringLiteral("A-town")));

        // Typing a county reaches the place and its title at once.
        QTRY_VERIFY(db.sheetBlock<EditPlaceSheetPane_TitleContentView>());
        // The county is an editable combo box, so the keys go to its inner line edit. The object
        // name of the field is the attribute's name.
        auto *county = db.sheetBlock<EditPlaceSheetPane_NameContentView>()->findChild<QComboBox *>(
            QStringLiteral("county"));
        QVERIFY(county && county->lineEdit());
        county->lineEdit()->setFocus();
        QTest::keyClicks(county->lineEdit(), QStringLiteral("Kent"));
        // Compared without waiting: the typed text has to reach the model with the keystrokes
        // themselves, while the title is allowed to follow through the event loop.
        QCOMPARE(a->county(), QStringLiteral("Kent"));
        QTRY_VERIFY(
            db.sheetBlock<EditPlaceSheetPane_TitleContentView>()->title().contains(QStringLiteral("Kent")));

        // Ticking the box and cancelling keeps B; the next deletion asks no more.
        pane->selectObject(b);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(b));
        QVERIFY(pane->removeButton() && pane->removeButton()->isEnabled());
        QTest::mouseClick(pane->removeButton(), Qt::LeftButton);
        // mouseClick() has already returned here, so the question must be shown without blocking.
        // If it ran its own modal loop, the test would hang on the click above.
        QMessageBox *question = pane->currentDeleteQuestion();
        QVERIFY(question);
        question->checkBox()->setChecked(true);
        QPushButton *cancel = nullptr;
        // Cancel is found by its role, since the label depends on the language.
        for (QAbstractButton *button : question->buttons()) {
            if (question->buttonRole(button) == QMessageBox::RejectRole)
                cancel = qobject_cast<QPushButton *>(button);
        }
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(b->isAlive());
        // The tick counts although the first question was cancelled, so this click deletes at once
        // and leaves no question open.
        QTest::mouseClick(pane->removeButton(), Qt::LeftButton);
        QVERIFY(!pane->currentDeleteQuestion());
        QVERIFY(!b->isAlive());
        // Two places at the start minus B leaves A alone; adding one below brings the count back
        // to 2.
        QCOMPARE(db.context()->placeCountInContext(), 1);

        // A new place is selected and shown.
        QTest::mouseClick(pane->addButton(), Qt::LeftButton);
        QCOMPARE(db.context()->placeCountInContext(), 2);
        // B is gone, so a current object that is neither null nor A can only be the new place.
        QTRY_VERIFY(pane->currentObject() && pane->currentObject() != a);
        QTRY_VERIFY(db.sheetBlock<EditPlaceSheetPane_TitleContentView>());
        // The title of a place whose name components are all empty is a fixed text, here in its
        // English wording.
        QCOMPARE(
            db.sheetBlock<EditPlaceSheetPane_TitleContentView>()->title(), QStringLiteral("Unnamed Place"));
        // For a look at the editor: KW_SCREENSHOT_DIR=/some/folder.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            db.window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/editplaces.png"));
    }

    // The editor moved into a window of its own closes with it, by its close box or the keys of Close.
    void thePaneInItsOwnWindowClosesWithIt_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("close box") << false;
        QTest::newRow("keys of Close") << true;
    }

    // Runs once per row: the close box calls close() on the window, the other row sends the
    // shortcut to the focused field, the harder way because the key has to travel from inside the
    // pane to the window's menu.
    void thePaneInItsOwnWindowClosesWithIt()
    {
        QFETCH(bool, byKeys);
        OpenPlaces db;
        QVERIFY(db.openEditor());
        // Typing in a field first, so that the focus stands inside the pane.
        auto *name = db.sheetBlock<EditPlaceSheetPane_NameContentView>()->findChild<QLineEdit *>(
            QStringLiteral("place"));
        QVERIFY(name);
        // Brings the toolbar items up to date now, so that the isEnabled() check below speaks of
        // the pane on screen.
        db.window->validateVisibleItems();
        auto *defer = db.window->toolbar()->findChild<QToolButton *>(QStringLiteral("DeferWindowItem"));
        QVERIFY(defer && defer->isEnabled());
        QTest::mouseClick(defer, Qt::LeftButton);
        // A guarded pointer, since the end of the test waits for the window to be destroyed and
        // not merely hidden.
        QPointer<PathPaneContainerWindow> own;
        // Nothing hands the new window out, so it is looked for among the top-level widgets by
        // object name. Invisible ones are passed over, and the static cast relies on that name
        // belonging to this window class alone.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("PathPaneDeferedWindow") && top->isVisible())
                own = static_cast<PathPaneContainerWindow *>(top);
        }
        QVERIFY(own);
        QVERIFY(QTest::qWaitForWindowExposed(own));
        // Keyboard shortcuts work in the active window, so it has to be activated before the keys
        // of Close are sent.
        own->activateWindow();
        QTRY_VERIFY(own->pathPaneContainerController()->currentPaneController());
        // The editor builds its blocks when the event loop is about to wait.
        QLineEdit *field = nullptr;
        // Looks up to 100 times, 20 ms apart, so about 2 seconds at most. The assignment inside
        // the condition ends the loop as soon as the field exists; otherwise field stays null and
        // the check below fails.
        for (int i = 0; i < 100 && !(field = own->findChild<QLineEdit *>(QStringLiteral("place"))); ++i) {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QVERIFY(field);
        field->setFocus();
        // The letter is expected at the end of the name. Which of the two places the pane opened
        // on is not assumed, so the last check accepts "A-townx" as well as "B-villex". It also
        // shows that closing the window keeps what was typed.
        QTest::keyClicks(field, QStringLiteral("x"));
        if (byKeys) {
            // The keys of File > Close as this platform gives them (Ctrl+W on the desktops).
            auto *closeItem = own->findChild<QAction *>(QStringLiteral("performClose:"));
            QVERIFY(closeItem && !closeItem->shortcut().isEmpty());
            // Nothing else in the window claims the same keys.
            QTest::failOnWarning(QRegularExpression(QStringLiteral("Ambiguous shortcut")));
            // Sent to the field, where the focus is, rather than to the window. The warning filter
            // above has to be in place before this, because Qt reports a doubly claimed shortcut
            // at the moment it is pressed.
            QTest::keySequence(field, closeItem->shortcut());
        } else {
            own->close();
        }
        // Null only once the window object has been deleted, which may take another turn of the
        // event loop after closing.
        QTRY_VERIFY(!own);
        // The tree's own window and editor go on as before.
        QVERIFY(db.window->isVisible());
        QVERIFY(db.pane());
        QCOMPARE(db.placeNamed(QStringLiteral("A-townx")) || db.placeNamed(QStringLiteral("B-villex")), true);
    }

    // Typing into a field is one undo step named after it; after Tab the document's undo takes the
    // whole word back, also from an empty field.
    void typingIsOneUndoStepOfItsField()
    {
        OpenPlaces db;
        QVERIFY(db.openEditor());
        auto *place = dynamic_cast<Place *>(db.pane()->currentObject());
        QVERIFY(place);
        const QString before = place->place();
        UndoManager *undo = db.context()->undoManager();
        // Empties the undo stack, so that the count of 1 further down covers the typing and
        // nothing from opening the editor.
        undo->removeAllActions();
        auto *names = db.sheetBlock<EditPlaceSheetPane_NameContentView>();
        auto *field = names->findChild<QLineEdit *>(QStringLiteral("place"));
        auto *county = names->findChild<QComboBox *>(QStringLiteral("county"));
        QVERIFY(field && county);
        field->setFocus();
        // Moves the cursor to the end without marking, so ABC is appended. With the text selected
        // it would replace the name, and the comparison with before + "ABC" would fail.
        field->end(false);
        QTest::keyClicks(field, QStringLiteral("ABC"));
        QTRY_VERIFY(undo->canUndo());
        QCOMPARE(place->place(), before + QStringLiteral("ABC"));
        // Leaving the field closes the typing step. Three keystrokes must then count as one undo
        // action, named after the field and not after a letter.
        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_COMPARE(undo->undoCount(), 1);
        QCOMPARE(undo->undoActionName(), QStringLiteral("Place"));
        // The focus is in the empty county box: Edit > Undo is there for the document.
        QTRY_VERIFY(county->hasFocus() || county->lineEdit()->hasFocus());
        QVERIFY(ResponderChain::validateAction(QStringLiteral("undo:"), db.window));
        // The key goes to the focused county box, which has an undo of its own. Being empty it has
        // nothing to take back, so the keys must pass on to the document and restore the name in
        // the other field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(place->place(), before);
        // The model is compared first, then the field: undo must also refresh the text on screen.
        QTRY_COMPARE(field->text(), before);

        // Cut and Copy reach the text selected in the box.
        QTest::keyClicks(county->lineEdit(), QStringLiteral("Kent"));
        county->lineEdit()->selectAll();
        QVERIFY(ResponderChain::validateAction(QStringLiteral("copy:"), db.window));
        QVERIFY(ResponderChain::validateAction(QStringLiteral("cut:"), db.window));
        // With no sender given, the action starts from the window and has to find its way to the
        // line edit inside the combo box. The next line reads the system clipboard, whose former
        // content this test overwrites.
        QVERIFY(ResponderChain::sendAction(QStringLiteral("cut:"), nullptr, db.window));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Kent"));
        QCOMPARE(county->lineEdit()->text(), QString());
    }

    void listSplitterClampsAndPlacesTheList_data()
    {
        // Worked for bounds 1000 wide, where the divider rests at 700: a drag of -300 would put it
        // at 400 and make the list 599 wide, so it stops at -200. The divider is then at 500 and
        // the list runs from 501, 499 wide.
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<qint64>("offset");
        // The list stays between 199 and 499 points wide.
        QTest::newRow("far left") << qint64(-300) << qint64(-200);
        // Without a drag the divider stays at 700 and the list takes 701 to 1000, 299 wide.
        QTest::newRow("none") << qint64(0) << qint64(0);
        // A drag of +150 would leave the list 149 wide, so it stops at +100: divider at 800, list
        // from 801, 199 wide.
        QTest::newRow("far right") << qint64(150) << qint64(100);
    }

    void listSplitterClampsAndPlacesTheList()
    {
        QFETCH(qint64, delta);
        QFETCH(qint64, offset);
        OpenPlaces db;
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        QTRY_VERIFY(db.window->findChild<PlaceholderPaneContentView *>());
        QVERIFY(db.openPlaces());
        QTRY_VERIFY(db.pane());
        EditPlaceSheetPane *pane = db.pane();
        auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
        QVERIFY(container);
        FunctionPaneContainerViewSplitterView *splitter =
            container->splitterForIdentifier(QStringLiteral("placeListSplitter"));
        QVERIFY(splitter);
        // The splitter keeps its offset in the user info. A stored value is dropped first, so that
        // the drag counts from the resting position, and again at the end so that this row leaves
        // nothing behind.
        splitter->setUserInfo(QVariant());
        // Fixed bounds are handed in, so the expected figures do not depend on the real size of
        // the window.
        const QRectF bounds(0, 0, 1000, 600);
        pane->splitterHasBeenDraggedByDelta(splitter, delta, bounds);
        QCOMPARE(splitter->userInfo().toMap().value(QStringLiteral("offset")).toLongLong(), offset);
        QCOMPARE(pane->positionOfSplitter(splitter, nullptr, nullptr, bounds, container), 700 + offset);
        // The divider takes one point, so the list starts one beyond it and loses what the offset
        // adds: for offset 100, x is 801 and the width 199.
        QCOMPARE(pane->rectOfSubViewController(pane->listSubViewController(), bounds, container),
            QRectF(701 + offset, 0, 299 - offset, 600));
        splitter->setUserInfo(QVariant());
    }

    void touchBarItemsFollowTheState_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("principal");
        const QString proxy = QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier);
        // With nothing to delete or look up, add is the only item of the pane itself and also the
        // principal one. As soon as there is a place, the principal identifier is empty.
        QTest::newRow("no place") << QStringLiteral("NoPlaces") << QStringList {QStringLiteral("add"), proxy}
                                  << QStringLiteral("add");
        QTest::newRow("place without a coordinate")
            << QStringLiteral("Places")
            << QStringList {QStringLiteral("add"), QStringLiteral("delete"), QStringLiteral("findCoords"),
                   proxy}
            << QString();
        // The coordinate removes the lookup item and nothing else; delete stays.
        QTest::newRow("place with a coordinate")
            << QStringLiteral("PlaceWithCoordinate")
            << QStringList {QStringLiteral("add"), QStringLiteral("delete"), proxy} << QString();
    }

    void touchBarItemsFollowTheState()
    {
        QFETCH(QString, database);
        QFETCH(QStringList, items);
        QFETCH(QString, principal);
        // The name selects the content. "NoPlaces" matches neither branch and so yields a database
        // with Ann and no place.
        OpenPlaces db(database, [database](ManagedObjectContext *context) {
            if (database == QLatin1String("Places"))
                twoPlaces(context);
            if (database == QLatin1String("PlaceWithCoordinate")) {
                Place *place = context->createNewPlace();
                place->setPlace(QStringLiteral("Greenwich"));
                Coordinate *coordinate = place->createCoordinate();
                coordinate->setLatitude(51.48);
                // Longitude 0 must count as a coordinate. If it were taken for an unset value, the
                // bar would still offer the lookup and this row would fail.
                coordinate->setLongitude(0.0);
            }
        });
        QVERIFY(db.openEditor());
        EditPlaceSheetPane *pane = db.pane();
        // Waits for a selected place, except in the empty database, where none will come and the
        // first half of the condition lets the test go on.
        QTRY_VERIFY(db.context()->placeCountInContext() == 0 || pane->currentObject());
        TouchBar *bar = pane->currentTouchBar();
        QVERIFY(bar);
        QCOMPARE(bar->defaultItemIdentifiers(), items);
        QCOMPARE(bar->principalItemIdentifier(), principal);
        QCOMPARE(
            bar->itemForIdentifier(QStringLiteral("add"))->title, L(EditPlaceKeys::TextTable, "_AddButton"));

        // The strip's add button adds and shows a place; the strip follows.
        const int before = db.context()->placeCountInContext();
        QVERIFY(bar->pressItem(QStringLiteral("add")));
        QCOMPARE(db.context()->placeCountInContext(), before + 1);
        // The place just added is recognised by its empty name, since the places from the fill all
        // have one.
        QTRY_VERIFY(pane->currentObject() && dynamic_cast<Place *>(pane->currentObject())->place().isEmpty());
        // Asks the pane for its bar again instead of using the earlier pointer, because a change
        // of state may produce a new bar. In the row without places this is also where delete
        // first appears.
        QTRY_VERIFY(pane->currentTouchBar()->defaultItemIdentifiers().contains(QStringLiteral("delete")));
    }

    void largePlaceListChoosesAPlace()
    {
        {
            // Without the popover's class the button is there but cannot be used.
            const ClassRegistry::SavedRegistration real =
                ClassRegistry::savedRegistration(QString::fromLatin1(EditPlaceKeys::LargePlaceListWidget));
            ClassRegistry::unregisterClass(real.name);
            OpenPlaces db;
            QVERIFY(db.openEditor());
            QVERIFY(db.pane()->largeListButton());
            QVERIFY(!db.pane()->largeListButton()->isEnabled());
            ClassRegistry::restoreRegistration(real);
        }
        StandInLargeList::Registration registration(QString::fromLatin1(EditPlaceKeys::LargePlaceListWidget));
        OpenPlaces db;
        QVERIFY(db.openEditor());
        EditPlaceSheetPane *pane = db.pane();
        Place *a = db.placeNamed(QStringLiteral("A-town"));
        Place *b = db.placeNamed(QStringLiteral("B-ville"));
        pane->selectObject(a);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(a));
        QVERIFY(pane->largeListButton()->isEnabled());
        QTest::mouseClick(pane->largeListButton(), Qt::LeftButton);
        QPointer<StandInLargeList> list = StandInLargeList::last;
        QVERIFY(list);
        QCOMPARE(list->context, db.context());
        // The popover must open on the place being edited and with the pane as owner, for single
        // choice and not read-only.
        QCOMPARE(list->first, static_cast<ManagedObject *>(a));
        QCOMPARE(list->owner, static_cast<KeyValueCoding *>(pane));
        QVERIFY(!list->multiselect);
        QVERIFY(!list->readOnly);

        // A row that is not a place (a section, a person) changes nothing.
        list->delegate->largeSectionedMultiColumnBaseListWidgetDidSelectObject(
            list, db.context()->objectsOfEntity(QStringLiteral("Person")).value(0));
        QCOMPARE(pane->currentObject(), static_cast<ManagedObject *>(a));
        // A place is the user's choice: shown, and Back returns to the one before.
        list->choose(b);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(b));
        db.controller()->functionPaneDescriptionContainer()->goBackInHistory();
        QTRY_VERIFY(db.pane() && db.pane()->currentObject() == a);
    }

    void largePlaceListDoubleClickShowsThePlace()
    {
        OpenPlaces db;
        QVERIFY(db.openEditor());
        EditPlaceSheetPane *pane = db.pane();
        Place *a = db.placeNamed(QStringLiteral("A-town"));
        Place *b = db.placeNamed(QStringLiteral("B-ville"));
        pane->selectObject(a);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(a));
        QVERIFY(pane->largeListButton()->isEnabled());
        QTest::mouseClick(pane->largeListButton(), Qt::LeftButton);
        // The popover is not handed out by the pane, so the topmost floating widget is taken and
        // its class checked; null means that something else or nothing opened.
        auto *widget = dynamic_cast<LargeSectionedMultiColumnPlaceListWidget *>(
            BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(widget);
        QTRY_VERIFY(widget->sectionedMultiColumnListView());
        SectionedMultiColumnListView *list = widget->sectionedMultiColumnListView();
        // The place popover neither adds nor deletes.
        QVERIFY(widget->addObjectButton()->isHidden());
        QVERIFY(widget->deleteObjectButton()->isHidden());
        SectionedMultiColumnListTableViewConnector *connector = list->tableViewConnector();
        // Searches for the row of B. Section rows are ruled out before the item is compared; -1
        // remains when B is not listed. The loop does not stop at a hit, so with several rows for
        // one place the last would be used.
        int row = -1;
        for (int at = 0; at < connector->rowCount(); ++at)
            if (!connector->isSectionRow(at) && connector->itemAtRow(at) == static_cast<KeyValueCoding *>(b))
                row = at;
        QVERIFY(row >= 0);
        QTableView *table = list->tableView();
        // visualRect() answers in the coordinates of the viewport, so the clicks have to go to the
        // viewport and not to the table, which would shift them by its headers.
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        // The plain click before it is how a user's double click begins. The double click must
        // then close the popover with B shown.
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
        QTRY_VERIFY(db.pane() && db.pane()->currentObject() == b);
        // One step back has to lead to A. The click and the double click together may therefore
        // leave a single entry in the history, not one each.
        db.controller()->functionPaneDescriptionContainer()->goBackInHistory();
        QTRY_VERIFY(db.pane() && db.pane()->currentObject() == a);
    }

    void coordinateLookupStoresWhatWasChosen()
    {
        CoordinatesLookupRegistration registration;
        OpenPlaces db;
        QVERIFY(db.openEditor());
        EditPlaceSheetPane *pane = db.pane();
        Place *a = db.placeNamed(QStringLiteral("A-town"));
        pane->selectObject(a);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(a));
        QTRY_VERIFY(db.sheetBlock<EditPlaceSheetPane_CoordinateContentView>());
        auto *coordinates = db.sheetBlock<EditPlaceSheetPane_CoordinateContentView>();
        auto *remove = coordinates->findChild<QPushButton *>(QStringLiteral("removeCoordinateButton"));
        auto *latitude = coordinates->findChild<CoordinateControlView *>(QStringLiteral("latitude"));
        QVERIFY(remove && latitude);
        // Without a coordinate there is nothing to remove, and the field stays blank rather than
        // showing 0, which would be a real latitude.
        QVERIFY(!remove->isEnabled());
        QVERIFY(latitude->displayedText().isEmpty());
        QVERIFY(coordinates->lookupCoordinateButton()->isEnabled());

        // The lookup asks about the place's names; choosing nothing leaves the place as it was.
        QTest::mouseClick(coordinates->lookupCoordinateButton(), Qt::LeftButton);
        QVERIFY(StandInCoordinatesLookup::last);
        QCOMPARE(StandInCoordinatesLookup::last->names,
            (QStringList {QStringLiteral("A-town"), QString(), QString(), QString()}));
        QCOMPARE(StandInCoordinatesLookup::last->context, db.context());
        QVERIFY(commitLookup(std::nullopt));
        QVERIFY(!a->hasCoordinate());

        // Latitude 0 is the equator, a coordinate like any other.
        QTest::mouseClick(coordinates->lookupCoordinateButton(), Qt::LeftButton);
        // The proposal holds latitude, then longitude, then the names. The names are empty and
        // alsoNames is false, so the coordinate changes while the place must stay "A-town".
        QVERIFY(commitLookup(CoordinatesSelectionProposal {0.0, 51.5, {}, {}, {}, {}}));
        QVERIFY(a->hasCoordinate());
        // QCOMPARE allows doubles a tolerance relative to their size; against 0.0 that tolerance
        // vanishes, so nothing but zero passes.
        QCOMPARE(a->coordinate()->latitude(), 0.0);
        QCOMPARE(a->coordinate()->longitude(), 51.5);
        QCOMPARE(a->place(), QStringLiteral("A-town"));
        // The same field pointer is used before the lookup, after it and after the removal. The
        // coordinate block therefore has to update its controls in place when the coordinate
        // changes; replacing them would leave this test with dangling pointers.
        QTRY_VERIFY(!latitude->displayedText().isEmpty());
        QVERIFY(remove->isEnabled());
        // A place with a coordinate offers no lookup on the Touch Bar.
        QTRY_VERIFY(
            !pane->currentTouchBar()->defaultItemIdentifiers().contains(QStringLiteral("findCoords")));

        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(!a->hasCoordinate());
        QTRY_VERIFY(latitude->displayedText().isEmpty());

        // Without a coordinate the Touch Bar offers the lookup, which opens on the coordinate block.
        QTRY_VERIFY(pane->currentTouchBar()->defaultItemIdentifiers().contains(QStringLiteral("findCoords")));
        QVERIFY(pane->currentTouchBar()->pressItem(QStringLiteral("findCoords")));
        QVERIFY(StandInCoordinatesLookup::last);
        QVERIFY(commitLookup(std::nullopt));

        // The bar's lookup for the chosen place may also take over the names.
        QVERIFY(pane->findMissingCoordinatesButton() && pane->findMissingCoordinatesButton()->isEnabled());
        QTest::mouseClick(pane->findMissingCoordinatesButton(), Qt::LeftButton);
        // Now longitude is the zero, and alsoNames is true: name, state and country are
        // overwritten along with the coordinate.
        QVERIFY(commitLookup(CoordinatesSelectionProposal {48.85, 0.0, QStringLiteral("Paris"),
                                 QStringLiteral("Ile-de-France"), QString(), QStringLiteral("France")},
            true));
        QCOMPARE(a->coordinate()->latitude(), 48.85);
        QCOMPARE(a->coordinate()->longitude(), 0.0);
        QCOMPARE(a->place(), QStringLiteral("Paris"));
        QCOMPARE(a->state(), QStringLiteral("Ile-de-France"));
        QCOMPARE(a->country(), QStringLiteral("France"));
        QTRY_VERIFY(
            db.sheetBlock<EditPlaceSheetPane_TitleContentView>()->title().contains(QStringLiteral("Paris")));
    }

    void mergeAndFindAllOpenTheirSheets()
    {
        const QString merge = QString::fromLatin1(EditPlaceKeys::DuplicateSearchSheet);
        const QString findAll =
            QString::fromLatin1(PlaceCoordinatesKeys::FindMissingCoordinatesSheetClassName);
        const ClassRegistry::SavedRegistration builtInMerge = ClassRegistry::savedRegistration(merge);
        const ClassRegistry::SavedRegistration builtInFindAll = ClassRegistry::savedRegistration(findAll);
        ClassRegistry::registerClass<StandInDuplicateSearchSheet, BaseSheet, Place *>(merge);
        ClassRegistry::registerClass<StandInFindMissingCoordinatesSheet, BaseSheet, ManagedObjectContext *>(
            findAll);
        auto unregister = qScopeGuard([&] {
            ClassRegistry::restoreRegistration(builtInMerge);
            ClassRegistry::restoreRegistration(builtInFindAll);
        });
        OpenPlaces db;
        QVERIFY(db.openEditor());
        EditPlaceSheetPane *pane = db.pane();
        Place *b = db.placeNamed(QStringLiteral("B-ville"));
        pane->selectObject(b);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(b));
        QVERIFY(pane->mergePlacesButton()->isEnabled());
        QTest::mouseClick(pane->mergePlacesButton(), Qt::LeftButton);
        QTRY_VERIFY(StandInDuplicateSearchSheet::lastOpened);
        // The sheet must be opened for the chosen place B. Had the pane passed on the place it
        // first opened with, A could appear here.
        QCOMPARE(StandInDuplicateSearchSheet::openedFor, b);
        // The first sheet is closed and its destruction awaited before the second is opened, so
        // the two do not stand over the window together.
        StandInDuplicateSearchSheet::lastOpened->close();
        QTRY_VERIFY(!StandInDuplicateSearchSheet::lastOpened);

        QVERIFY(pane->findMissingCoordinatesForAllPlacesButton()->isEnabled());
        QTest::mouseClick(pane->findMissingCoordinatesForAllPlacesButton(), Qt::LeftButton);
        QTRY_VERIFY(StandInFindMissingCoordinatesSheet::lastOpened);
        // The search over all places receives the context, not the selected place.
        QCOMPARE(StandInFindMissingCoordinatesSheet::openedFor, db.context());
        StandInFindMissingCoordinatesSheet::lastOpened->close();
        QTRY_VERIFY(!StandInFindMissingCoordinatesSheet::lastOpened);
    }

    void neighboursWithoutTheirClassesAreDisabled()
    {
        // The place merge is built in: taken away here, it is not offered.
        const QString merge = QString::fromLatin1(EditPlaceKeys::DuplicateSearchSheet);
        const ClassRegistry::SavedRegistration builtInMerge = ClassRegistry::savedRegistration(merge);
        ClassRegistry::unregisterClass(merge);
        // So are the coordinate lookup and the search for missing coordinates.
        const QString lookup = QString::fromLatin1(PlaceCoordinatesKeys::SelectionWidgetClassName);
        const QString findAll =
            QString::fromLatin1(PlaceCoordinatesKeys::FindMissingCoordinatesSheetClassName);
        const ClassRegistry::SavedRegistration builtInLookup = ClassRegistry::savedRegistration(lookup);
        const ClassRegistry::SavedRegistration builtInFindAll = ClassRegistry::savedRegistration(findAll);
        ClassRegistry::unregisterClass(lookup);
        ClassRegistry::unregisterClass(findAll);
        // Declared before the database, like the changes above it: the three classes are absent
        // for the whole life of the pane and return after it.
        auto restore = qScopeGuard([&] {
            ClassRegistry::restoreRegistration(builtInMerge);
            ClassRegistry::restoreRegistration(builtInLookup);
            ClassRegistry::restoreRegistration(builtInFindAll);
        });
        OpenPlaces db;
        QVERIFY(db.openEditor());
        EditPlaceSheetPane *pane = db.pane();
        QTRY_VERIFY(pane->currentObject());
        // The buttons still exist and are merely disabled. In a read-only database, by contrast,
        // they are not created at all.
        for (ButtonBarButton *button : {pane->findMissingCoordinatesButton(),
                 pane->findMissingCoordinatesForAllPlacesButton(), pane->mergePlacesButton()}) {
            QVERIFY(button);
            QVERIFY(!button->isEnabled());
        }
        // Deleting needs none of the three classes and must not be disabled along with them.
        QVERIFY(pane->removeButton()->isEnabled());
        QTRY_VERIFY(db.sheetBlock<EditPlaceSheetPane_CoordinateContentView>());
        QVERIFY(!db.sheetBlock<EditPlaceSheetPane_CoordinateContentView>()
                     ->lookupCoordinateButton()
                     ->isEnabled());
        // The map is under the sheet and holds the bar.
        QVERIFY(pane->isMapAvailable());
        QVERIFY(qobject_cast<EditPlaceSheetPane_MapSubView *>(pane->mapView()));
        QCOMPARE(pane->subViewControllerNameToAttachBottomButtonBarTo(),
            QString::fromLatin1(EditPlaceKeys::MapSubView));
    }

    void layoutOfTheParts_data()
    {
        // The expected rectangles share one sum: the parts plus one point per divider fill the
        // bounds. With list and map that is 700 + 1 + 299 across and 299 + 1 + 300 down. An empty
        // rectangle stands for the map that does not exist.
        QTest::addColumn<bool>("withMap");
        QTest::addColumn<bool>("listHidden");
        QTest::addColumn<QRectF>("sheet");
        QTest::addColumn<QRectF>("map");
        // Bounds 1000 × 600, no stored offsets: the list from 701, the map from 300.
        QTest::newRow("list, no map") << false << false << QRectF(0, 0, 700, 600) << QRectF();
        // Hiding the list gives the sheet its 299 points and the divider's one, so the width grows
        // from 700 to 1000.
        QTest::newRow("no list, no map") << false << true << QRectF(0, 0, 1000, 600) << QRectF();
        QTest::newRow("list and map") << true << false << QRectF(0, 0, 700, 299) << QRectF(0, 300, 700, 300);
        QTest::newRow("map, no list") << true << true << QRectF(0, 0, 1000, 299) << QRectF(0, 300, 1000, 300);
    }

    void layoutOfTheParts()
    {
        QFETCH(bool, withMap);
        QFETCH(bool, listHidden);
        QFETCH(QRectF, sheet);
        QFETCH(QRectF, map);
        const QString mapName = QString::fromLatin1(EditPlaceKeys::MapSubView);
        // Where maps cannot be shown the pane is laid out as one without the map.
        MapReportGenerator::setAppleMapKitAvailable(withMap);
        // The availability of maps is a global switch. It is set before the database is opened,
        // since the pane decides about its map when it is built, and the guard turns it on again
        // for the tests that follow.
        auto maps = qScopeGuard([] { MapReportGenerator::setAppleMapKitAvailable(true); });
        OpenPlaces db;
        QVERIFY(db.openEditor());
        EditPlaceSheetPane *pane = db.pane();
        auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
        const QString listName = pane->listSubViewControllerName();
        // Whether a part is hidden is remembered in the user defaults under a key from the
        // container. The guard removes it, as otherwise the list would stay hidden for later
        // tests.
        const QString hiddenKey = container->keyForSubViewControllerIsHidden(listName);
        auto showList =
            qScopeGuard([&] { UserDefaults::standardUserDefaults()->removeObjectForKey(hiddenKey); });
        if (listHidden)
            container->hideSubViewControllerWithName(listName);
        QCOMPARE(pane->isMapAvailable(), withMap);
        // Clears stored offsets, so that the resting positions are measured. The null check is
        // needed because the map splitter is missing in the rows without a map.
        for (const QString &identifier : {QString::fromLatin1(EditPlaceKeys::PlaceListSplitter),
                 QString::fromLatin1(EditPlaceKeys::MapViewSplitter)})
            if (FunctionPaneContainerViewSplitterView *splitter =
                    container->splitterForIdentifier(identifier))
                splitter->setUserInfo(QVariant());

        const QRectF bounds(0, 0, 1000, 600);
        auto *sheetPart = container->functionPaneSubViewControllerWithName(
            QString::fromLatin1(EditPaneKeys::EditSheetSubViewControllerName));
        QCOMPARE(pane->rectOfSubViewController(sheetPart, bounds, container), sheet);
        const QRectF list = pane->rectOfSubViewController(pane->listSubViewController(), bounds, container);
        // For the hidden list the position alone is checked: it starts at the right edge, 1000,
        // and so lies outside the visible part.
        if (listHidden) {
            QCOMPARE(list.x(), 1000.0);
        } else {
            QCOMPARE(list, QRectF(701, 0, 299, 600));
        }
        QCOMPARE(pane->rectOfSubViewController(pane->mapView(), bounds, container), map);
        QCOMPARE(bool(container->splitterForIdentifier(QString::fromLatin1(EditPlaceKeys::MapViewSplitter))),
            withMap);
        // The button bar belongs to the lowest part on the left, which is the map if there is one
        // and the sheet otherwise.
        QCOMPARE(pane->subViewControllerNameToAttachBottomButtonBarTo(),
            withMap ? mapName : QString::fromLatin1(EditPaneKeys::EditSheetSubViewControllerName));
        if (!withMap)
            return;
        // The map splitter keeps 200 points from the top and the bottom.
        FunctionPaneContainerViewSplitterView *splitter =
            container->splitterForIdentifier(QString::fromLatin1(EditPlaceKeys::MapViewSplitter));
        // From 300 a drag of -300 would reach 0 and is held at 200.
        pane->splitterHasBeenDraggedByDelta(splitter, -300, bounds);
        QCOMPARE(pane->positionOfSplitter(splitter, nullptr, nullptr, bounds, container), 200);
        splitter->setUserInfo(QVariant());
        // From 300 again, as the offset was cleared, +150 would reach 450 and is held at 400,
        // which is 200 short of the height of 600.
        pane->splitterHasBeenDraggedByDelta(splitter, 150, bounds);
        QCOMPARE(pane->positionOfSplitter(splitter, nullptr, nullptr, bounds, container), 400);
        splitter->setUserInfo(QVariant());
        // The map is told the place on screen.
        auto *mapPart = qobject_cast<EditPlaceSheetPane_MapSubView *>(pane->mapView());
        QTRY_VERIFY(mapPart && mapPart->selectedPlace() == pane->currentObject());
    }

    // Every place with a coordinate is on the map under the sheet, the edited one green; a place
    // without coordinate gets the lookup, and a pin's callout chooses its place in the list.
    void mapOfThePlaces()
    {
        CoordinatesLookupRegistration registration;
        // Overrides what init() set, because the test checks that the camera flies to another
        // place. It comes before the opening, so the pane sees it from the start.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            true, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        OpenPlaces db(QStringLiteral("PlacesOnTheMap"), fillPlacesForTheMap);
        QVERIFY(db.window && QTest::qWaitForWindowExposed(db.window));
        Place *atlantis = db.placeNamed(QStringLiteral("Atlantis"));
        // Opened on the place without coordinate, as from a list of places.
        ObjectEditDescriptions::showEditorOfObject(db.controller(), atlantis);
        QTRY_VERIFY(db.pane() && !db.controller()->areAnyPaneAnimationsInProgress());
        EditPlaceSheetPane *pane = db.pane();
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(atlantis));
        auto *map = qobject_cast<EditPlaceSheetPane_MapSubView *>(pane->mapView());
        QVERIFY(map && map->mapView()->isVisible());
        Place *hamburg = db.placeNamed(QStringLiteral("Hamburg"));
        Place *lyon = db.placeNamed(QStringLiteral("Lyon"));
        Place *boston = db.placeNamed(QStringLiteral("Boston"));

        // A place without coordinate: the map dimmed and frozen, with the hint and the lookup.
        QTRY_COMPARE(map->selectedPlace(), atlantis);
        QCOMPARE(map->mapView()->mapOpacity(), EditPlaceSheetPane_MapSubView::dimmedMapOpacity);
        QVERIFY(!map->mapView()->isInteractionEnabled());
        QVERIFY(map->noCoordinateAvailableLabel()->isVisible());
        QVERIFY(map->lookupCoordinatesButton()->isVisible());
        // Title and colour of the pins in title order. Atlantis is absent, and no pin is green
        // because the selected place has no coordinate.
        QCOMPARE(pinsByTitle(map->canvas()),
            (QStringList {
                QStringLiteral("Boston red"), QStringLiteral("Hamburg red"), QStringLiteral("Lyon red")}));
        EditorPaneTestDatabase::saveScreenshot(db.window, QStringLiteral("EditPlaceMapWithoutCoordinate"));

        // Looked up and committed with the names: the pin is green and the map shows it at once.
        QTest::mouseClick(map->lookupCoordinatesButton(), Qt::LeftButton);
        QVERIFY(StandInCoordinatesLookup::last);
        QCOMPARE(StandInCoordinatesLookup::last->names,
            (QStringList {QStringLiteral("Atlantis"), QString(), QString(), QString()}));
        QVERIFY(commitLookup(CoordinatesSelectionProposal {59.33, 18.07, QStringLiteral("Stockholm"), {}, {},
                                 QStringLiteral("Sweden")},
            true));
        QCOMPARE(atlantis->place(), QStringLiteral("Stockholm"));
        QCOMPARE(atlantis->country(), QStringLiteral("Sweden"));
        QTRY_COMPARE(map->mapView()->mapOpacity(), 1.0);
        QVERIFY(map->mapView()->isInteractionEnabled());
        QVERIFY(!map->noCoordinateAvailableLabel()->isVisible());
        QVERIFY(!map->lookupCoordinatesButton()->isVisible());
        QCOMPARE(pinsByTitle(map->canvas()),
            (QStringList {QStringLiteral("Boston red"), QStringLiteral("Hamburg red"),
                QStringLiteral("Lyon red"), QStringLiteral("Stockholm, Sweden green")}));
        // The place on screen stayed the same and merely received a coordinate, so the camera is
        // expected to be there at once, without a flight, even though animations are on.
        QVERIFY(!map->isCameraAnimating());
        QVERIFY(cameraLooksAt(map->canvas()->camera(), 59.33, 18.07, 200000));

        // Another place: the old pin turns red, the new one green, and the camera flies there.
        pane->selectObject(hamburg);
        QTRY_COMPARE(map->selectedPlace(), hamburg);
        // Asked as soon as the map knows the new place, while the flight is still under way; the
        // position is compared further down, once it has ended.
        QVERIFY(map->isCameraAnimating());
        QCOMPARE(pinsByTitle(map->canvas()),
            (QStringList {QStringLiteral("Boston red"), QStringLiteral("Hamburg green"),
                QStringLiteral("Lyon red"), QStringLiteral("Stockholm, Sweden red")}));
        QTRY_VERIFY(!map->isCameraAnimating());
        QVERIFY(cameraLooksAt(map->canvas()->camera(), 53.55, 10.0, 200000));
        QVERIFY(db.sheetBlock<EditPlaceSheetPane_NameContentView>());
        EditorPaneTestDatabase::saveScreenshot(db.window, QStringLiteral("EditPlaceMap"));

        // Another place's coordinate deleted: its pin goes at the next rebuild, and so does its annotation.
        QVERIFY(map->annotationForPlace(lyon));
        // Removed in the model, not through the pane, and Lyon is not the place on screen. The pin
        // has to be gone after the next choice, which rebuilds the pins.
        lyon->removeCoordinate();
        pane->selectObject(boston);
        QTRY_COMPARE(map->selectedPlace(), boston);
        QVERIFY(!map->annotationForPlace(lyon));
        QCOMPARE(pinsByTitle(map->canvas()),
            (QStringList {QStringLiteral("Boston green"), QStringLiteral("Hamburg red"),
                QStringLiteral("Stockholm, Sweden red")}));

        // Hamburg's callout chooses Hamburg in the list.
        QTRY_VERIFY(!map->isCameraAnimating());
        // The flight to Boston has to be over first, or it would carry on moving the camera. The
        // new view is far wider and centred on the Atlantic, so that Hamburg's pin can be clicked
        // although Boston is selected.
        map->canvas()->setCamera({45, -30, 12'000'000});
        QVERIFY(
            clickPinAndItsCallout(map->mapView(), pinIndexTitled(map->canvas(), QStringLiteral("Hamburg"))));
        // The click in the map must travel back to the pane: the list selection changes first and
        // the map then follows it like any other choice.
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(hamburg));
        QTRY_COMPARE(map->selectedPlace(), hamburg);
    }

    // The map type follows its setting wherever it is changed, at once.
    void mapTypeFollowsItsSetting()
    {
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        const QString key = QString::fromLatin1(EditPlaceMapKeys::MapTypeKey);
        // Set before the pane exists, to show that the stored type is read when the map is built.
        // The later changes show that it is also followed while the map is open.
        defaults->setIntegerForKey(1, key);
        auto standard = qScopeGuard([&] { defaults->removeObjectForKey(key); });
        OpenPlaces db;
        QVERIFY(db.openEditor());
        auto *map = qobject_cast<EditPlaceSheetPane_MapSubView *>(db.pane()->mapView());
        QVERIFY(map);
        QCOMPARE(map->tileSource()->mapType(), 1);
        defaults->setIntegerForKey(2, key);
        // No waiting here: the map has to take over the new value within the call that changes the
        // setting. Removing the key returns it to type 0.
        QCOMPARE(map->tileSource()->mapType(), 2);
        defaults->removeObjectForKey(key);
        QCOMPARE(map->tileSource()->mapType(), 0);
    }

    void readOnlyDatabaseOffersNoEditing()
    {
        OpenPlaces db;
        QVERIFY(db.document);
        // Switched before the editor opens, because the pane is expected to be built without its
        // editing buttons rather than to disable them later.
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        // Runs before db is destroyed, being declared after it, and checks the guarded pointer in
        // case the document has already gone.
        auto writable = qScopeGuard([&] {
            if (db.document)
                db.document->coreDataPackageController()->setReadOnlyMode(false);
        });
        QVERIFY(db.openEditor());
        EditPlaceSheetPane *pane = db.pane();
        QVERIFY(pane->isInReadOnlyMode());
        // Null, not disabled: a read-only pane does not create these buttons. The large list
        // remains, as it only chooses a place.
        QVERIFY(!pane->addButton() && !pane->removeButton() && !pane->mergePlacesButton()
            && !pane->findMissingCoordinatesButton() && !pane->findMissingCoordinatesForAllPlacesButton());
        QVERIFY(pane->largeListButton());
        QCOMPARE(pane->currentTouchBar()->defaultItemIdentifiers(),
            QStringList {QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier)});

        // The list still chooses; the fields of the chosen place cannot be changed.
        Place *b = db.placeNamed(QStringLiteral("B-ville"));
        pane->selectObject(b);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(b));
        QTRY_VERIFY(db.sheetBlock<EditPlaceSheetPane_NameContentView>());
        // The keys are the object names of the four fields. QVERIFY2 reports the key, so a failure
        // tells which field could still be edited.
        for (const char *key : {"place", "county", "state", "country"}) {
            auto *field = db.sheetBlock<EditPlaceSheetPane_NameContentView>()->findChild<QWidget *>(
                QString::fromLatin1(key));
            QVERIFY2(field && !field->isEnabled(), key);
        }
        QVERIFY(!db.sheetBlock<EditPlaceSheetPane_CoordinateContentView>()->lookupCoordinateButton());
        QVERIFY(!db.sheetBlock<EditPlaceSheetPane_CoordinateContentView>()->findChild<QPushButton *>(
            QStringLiteral("removeCoordinateButton")));
        // The map of a place without coordinate is dimmed and frozen but offers no lookup.
        auto *map = qobject_cast<EditPlaceSheetPane_MapSubView *>(pane->mapView());
        QVERIFY(map);
        QTRY_COMPARE(map->selectedPlace(), b);
        QCOMPARE(map->mapView()->mapOpacity(), EditPlaceSheetPane_MapSubView::dimmedMapOpacity);
        QVERIFY(!map->mapView()->isInteractionEnabled());
        QVERIFY(!map->noCoordinateAvailableLabel()->isVisible());
        QVERIFY(!map->lookupCoordinatesButton()->isVisible());
        // Calls the deletion directly, past the absent button. The pane itself has to refuse in
        // read-only mode.
        pane->deleteObjectWithSafetyQuestion(b);
        QVERIFY(b->isAlive());
    }

    void eventsAtThePlaceByDate()
    {
        // The later event is created first, and its text also sorts first, since the space in "1
        // JAN" comes before the 2 in "12 MAR". Neither creation order nor text order can therefore
        // pass for order by date.
        OpenPlaces db(QStringLiteral("PlaceEvents"), [](ManagedObjectContext *context) {
            Place *church = context->createNewPlace();
            church->setPlace(QStringLiteral("St Mary"));
            Person *person = context->createNewPerson();
            person->setFirstName(QStringLiteral("Bert"));
            PersonEvent *later = person->createNewPersonEvent();
            later->setDate(QStringLiteral("1 JAN 1900"));
            later->setAssignedPlace(church);
            Family *family = context->createNewFamily();
            FamilyEvent *earlier = family->createNewFamilyEvent();
            earlier->setDate(QStringLiteral("12 MAR 1850"));
            earlier->setAssignedPlace(church);
            // A second place without events, for the empty case at the end.
            context->createNewPlace()->setPlace(QStringLiteral("Nowhere"));
        });
        QVERIFY(db.openEditor());
        EditPlaceSheetPane *pane = db.pane();
        Place *church = db.placeNamed(QStringLiteral("St Mary"));
        pane->selectObject(church);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(church));
        QTRY_VERIFY(db.sheetBlock<EditPlaceSheetPane_EventsContentView>());
        auto *events = db.sheetBlock<EditPlaceSheetPane_EventsContentView>();
        QCOMPARE(events->countDisplayString(), QStringLiteral("2"));
        Event *later = nullptr;
        Event *earlier = nullptr;
        // Sorts the two events by the year at the end of the date: the conditional picks the
        // variable to assign to. If either is missing, its pointer stays null and the next check
        // fails.
        for (Event *event : events->events())
            (event->date().endsWith(QLatin1String("1900")) ? later : earlier) = event;
        QVERIFY(later && earlier);
        // By the date, not by how it reads ("1 JAN" before "12 MAR").
        BaseEditSheetListContentSubViewRowView *laterRow =
            events->findRowForRepresentedObject(kvcVariant(later));
        BaseEditSheetListContentSubViewRowView *earlierRow =
            events->findRowForRepresentedObject(kvcVariant(earlier));
        QVERIFY(laterRow && earlierRow);
        // The smaller y is higher up, so 1850 has to stand above 1900.
        QVERIFY(earlierRow->y() < laterRow->y());
        QCOMPARE(laterRow->buttons().size(), 1);

        // The row's menu opens the person, a family event's the family.
        auto *button = qobject_cast<ImagePopUpButton *>(laterRow->buttons().value(0));
        QVERIFY(button);
        // Asks the delegate for the menu instead of opening it, because a menu popped up by a
        // click could block the test.
        QMenu *menu = button->imagePopUpButtonDelegate()->menuForImagePopUpButton(button);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), L(EditPlaceKeys::TextTable, "_EditPersonButton"));
        QVERIFY(menu->actions().first()->isEnabled());
        // The cast holds because the event of 1900 was created as a PersonEvent above; the family
        // event is treated likewise further down.
        QCOMPARE(EditPlaceSheetPane_EventsContentView::objectToEditForEvent(later),
            static_cast<ManagedObject *>(static_cast<PersonEvent *>(later)->person()));
        auto *familyButton = qobject_cast<ImagePopUpButton *>(earlierRow->buttons().value(0));
        QVERIFY(familyButton);
        QAction *editFamily = familyButton->imagePopUpButtonDelegate()
                                  ->menuForImagePopUpButton(familyButton)
                                  ->actions()
                                  .first();
        QCOMPARE(editFamily->text(), L(EditPlaceKeys::TextTable, "_EditFamilyButton"));
        QVERIFY(editFamily->isEnabled());
        // A double-click on the family's event opens the family's editor; Back returns.
        Family *family = static_cast<FamilyEvent *>(earlier)->family();
        // Calls the handler for a double click directly, so this covers what it opens and not the
        // mouse handling of the row.
        events->rowHasBeenDoubleClicked(kvcVariant(earlier));
        // During the change the current pane may be of another class, for which the cast gives
        // null; the first half keeps the second from using it.
        QTRY_VERIFY(qobject_cast<EditFamilySheetPane *>(db.controller()->currentPaneController())
            && qobject_cast<EditFamilySheetPane *>(db.controller()->currentPaneController())->currentFamily()
                == family);
        db.controller()->functionPaneDescriptionContainer()->goBackInHistory();
        QTRY_VERIFY(db.pane() && db.pane()->currentObject() == church);
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());

        // A place without events shows neither rows nor a count.
        db.pane()->selectObject(db.placeNamed(QStringLiteral("Nowhere")));
        // The place before had two rows, so zero rows also shows that the block now belongs to the
        // new place.
        QTRY_VERIFY(db.sheetBlock<EditPlaceSheetPane_EventsContentView>()
            && db.sheetBlock<EditPlaceSheetPane_EventsContentView>()->numberOfRows() == 0);
        QVERIFY(db.sheetBlock<EditPlaceSheetPane_EventsContentView>()->countDisplayString().isEmpty());
    }

    void sampleTreeScreenshot()
    {
        // The test is skipped where the shared sample file is not available.
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/royal92.ged");
        OpenPlaces db(QStringLiteral("Royal92Places"), [](ManagedObjectContext *context) {
            GedcomImporter importer(context);
            Message error;
            importer.importFileAtPath(sharedTestDataPath(QStringLiteral("gedcom/royal92.ged")), &error);
        });
        QVERIFY(db.window);
        db.window->resize(1280, 820);
        QVERIFY(db.openEditor());
        EditPlaceSheetPane *pane = db.pane();
        // Shows that the import really filled the database, before a place is picked from it.
        QVERIFY(db.context()->placeCountInContext() > 100);
        Place *shown = nullptr;
        // Picks the place with the most events. The comparison is strict, so the first one found
        // wins a tie; with no place at all, shown would stay null.
        for (Place *place : db.context()->objectsOfEntityAs<Place>(QStringLiteral("Place")))
            if (!shown || place->events().size() > shown->events().size())
                shown = place;
        pane->selectObject(shown);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(shown));
        QTRY_VERIFY(db.sheetBlock<EditPlaceSheetPane_EventsContentView>());
        QVERIFY(db.sheetBlock<EditPlaceSheetPane_EventsContentView>()->numberOfRows() > 3);
        QVERIFY(db.sheetBlock<SharedEditSheetContentSubView_LabelsContentView>());
        // The title shows the whole location, not just the name.
        QCOMPARE(db.sheetBlock<EditPlaceSheetPane_TitleContentView>()->title(), shown->locationString());
        // For a look at the editor: KW_SCREENSHOT_DIR=/some/folder.
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress()
            && !pane->editSheetView()->isRebuildPending() && !pane->editSheetView()->isAnimationRunning());
        // Grabbed only after pane animations, rebuild and sheet animation have ended, so the
        // picture shows the finished editor. It is taken in every run and written to disk only
        // when the variable names a folder.
        const QImage picture = db.window->grab().toImage();
        QVERIFY(!picture.isNull());
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            picture.save(QString::fromLocal8Bit(folder) + QStringLiteral("/editplaces-sample.png"));
    }

    void searchingTheListKeepsThePlaceOnScreen()
    {
        OpenPlaces db;
        QVERIFY(db.openEditor());
        EditPlaceSheetPane *pane = db.pane();
        Place *a = db.placeNamed(QStringLiteral("A-town"));
        pane->selectObject(a);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(a));
        auto *search = pane->listSubViewController()->contentView()->findChild<SectionedListSearchView *>();
        QVERIFY(search);
        // Matches "B-ville" and not "A-town", so the place being edited is the one that drops out
        // of the list.
        QTest::keyClicks(search->textField(), QStringLiteral("B-vi"));
        auto *list = pane->listSubViewController()->contentView()->findChild<SectionedListView *>();
        QVERIFY(list);
        // An invalid index path means that the filtered list no longer holds A. Waiting is needed
        // because the filter is applied after the typing.
        QTRY_VERIFY(!list->sectionedListController()->indexPathForObject(a).isValid());
        // The list no longer shows A, but the sheet and the path still do.
        QCOMPARE(pane->currentObject(), static_cast<ManagedObject *>(a));
        // The pane's description is what the path and the history use. If it lost the object while
        // the list was filtered, going back would no longer find the place.
        QCOMPARE(BaseObjectEditSheetPane::validObjectOfDescription(pane->functionPaneDescription(),
                     QString::fromLatin1(MainWindowKeys::PlaceObjectAttributeKey)),
            static_cast<ManagedObject *>(a));
        search->textField()->clear();
    }

    void handoffPublishesTheChosenPlace()
    {
        // A name of its own, because the sync flag is written only when the package is created.
        OpenPlaces db(QStringLiteral("SyncedPlaces"), twoPlaces, true);
        QVERIFY(db.openEditor());
        EditPlaceSheetPane *pane = db.pane();
        Place *a = db.placeNamed(QStringLiteral("A-town"));
        Place *b = db.placeNamed(QStringLiteral("B-ville"));
        HandoffController *handoff = db.fixture.controller->handoffController();
        // Choices in quick succession publish once, the last one, a moment later.
        pane->selectObject(a);
        pane->selectObject(b);
        // There may be no activity yet, so the pointer is tested before its information is read.
        QTRY_VERIFY(handoff->currentHandoffActivity()
            && handoff->currentHandoffActivity()->userInfo().value(QStringLiteral("placeID"))
                == b->uniqueID());
        const QVariantMap info = handoff->currentHandoffActivity()->userInfo();
        QCOMPARE(
            info.value(QStringLiteral("functionPaneIdentifier")).toString(), QStringLiteral("EditPlacePane"));
        // The file is identified by name and extension, without its folder.
        QCOMPARE(info.value(QStringLiteral("fileName")).toString(), QStringLiteral("SyncedPlaces.kwvpkg"));
    }

    void handoffNamesTheShownPlace()
    {
        OpenPlaces db;
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        QTRY_VERIFY(db.window->findChild<PlaceholderPaneContentView *>());
        QVERIFY(db.openPlaces());
        QTRY_VERIFY(db.pane());
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        EditPlaceSheetPane *pane = db.pane();
        Place *a = db.placeNamed(QStringLiteral("A-town"));
        QVERIFY(a);
        pane->selectObject(a);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(a));
        // The information can be asked for although this database is not synced; only the
        // publishing test above needs a synced one.
        QCOMPARE(pane->handoffUserInformation().value(QStringLiteral("placeID")).toString(), a->uniqueID());
        pane->updateWithHandoffUserInformation(
            {{QStringLiteral("placeID"), QStringLiteral("no-such-place")}});
        // An unknown ID must leave the place on screen alone rather than clear the selection.
        QCOMPARE(pane->currentObject(), static_cast<ManagedObject *>(a));
        // The static check answers from the document alone, before any pane is involved: false for
        // an ID that no place has, true below for that of B.
        QVERIFY(!EditPlaceSheetPane::canUpdateWithHandoffUserInformation(
            {{QStringLiteral("placeID"), QStringLiteral("no-such-place")}}, db.document));
        // Continuing with another place's ID shows that place.
        Place *b = db.placeNamed(QStringLiteral("B-ville"));
        const QVariantMap other {{QStringLiteral("placeID"), b->uniqueID()}};
        QVERIFY(EditPlaceSheetPane::canUpdateWithHandoffUserInformation(other, db.document));
        pane->updateWithHandoffUserInformation(other);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(b));
    }
};

// The test class carries Q_OBJECT inside a .cpp file, so the code that moc generates for it has to
// be included here, after the class is complete.
KW_TEST_MAIN(TestEditPlaceSheetPane)
#include "tst_editplacesheetpane.moc"
