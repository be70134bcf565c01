#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "app/Application/ApplicationUserDefaultsKeys.h"
#include "app/Application/MyDocument.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPaneContentViews.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/PlaceholderPaneContentView.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidgetDelegate.h"
#include "app/MainWindow/TouchBar.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

void twoPlaces(ManagedObjectContext *context)
{
    context->createNewPlace()->setPlace(QStringLiteral("A-town"));
    context->createNewPlace()->setPlace(QStringLiteral("B-ville"));
}

// A database (by default with the places A-town and B-ville), open in its main window.
struct OpenPlaces
{
    explicit OpenPlaces(const QString &name = QStringLiteral("Places"),
        const std::function<void(ManagedObjectContext *)> &fill = twoPlaces)
    {
        path = QDir::cleanPath(DatabasesManager::sharedDatabasesManager()->localDatabasesURL())
            + QLatin1Char('/') + name + QStringLiteral(".kwvpkg");
        if (!QFileInfo::exists(path)) {
            CoreDataPackageController *package =
                CoreDataPackageController::getOrCreatePackageControllerForURL(path);
            Message error;
            package->open(&error);
            package->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Ann"));
            fill(package->managedObjectContext());
            package->save(&error);
            CoreDataPackageController::removePackageController(package);
        }
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        document = fixture.controller->documentForURL(path);
        window = document ? document->mainWindow() : nullptr;
    }
    ManagedObjectContext *context() const { return document->managedObjectContext(); }
    PathPaneContainerController *controller() const { return window->pathPaneContainerController(); }
    EditPlaceSheetPane *pane() const
    {
        return qobject_cast<EditPlaceSheetPane *>(controller()->currentPaneController());
    }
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
        if (!QTest::qWaitFor([this] { return window->findChild<PlaceholderPaneContentView *>() != nullptr; }))
            return false;
        if (!openPlaces())
            return false;
        return QTest::qWaitFor([this] { return pane() && !controller()->areAnyPaneAnimationsInProgress(); });
    }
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
        EditSheetView *sheet = pane()->editSheetView();
        for (int i = 0; i < 50 && sheet && sheet->isRebuildPending(); ++i) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return sheet && !sheet->isRebuildPending() ? sheet->findChild<T *>() : nullptr;
    }

    ControllerFixture fixture;
    QString path;
    QPointer<MyDocument> document;
    QPointer<MainWindow> window;
};

// Stands in for the large place list: it records how the editor set it up and reports what the test
// chooses, as the real popover reports the user's double-click.
class StandInLargePlaceList : public BaseFloatingWidget, public LargeSectionedMultiColumnListWidgetSettings
{
public:
    StandInLargePlaceList(ManagedObjectContext *context, ManagedObject *first, KeyValueCoding *owner)
        : context(context)
        , first(first)
        , owner(owner)
    {
        auto *content = new QWidget;
        content->resize(300, 200);
        setContentView(content);
        last = this;
    }
    ~StandInLargePlaceList() override
    {
        if (last == this)
            last = nullptr;
    }
    void setAllowsMultiselect(bool allows) override { multiselect = allows; }
    void setRunInReadOnlyMode(bool value) override { readOnly = value; }
    void setLargeSectionedMultiColumnBaseListWidgetDelegate(
        LargeSectionedMultiColumnBaseListWidgetDelegate *value) override
    {
        delegate = value;
    }
    void choose(KeyValueCoding *object)
    {
        delegate->largeSectionedMultiColumnBaseListWidgetDidSelectObject(this, object);
        close();
    }

    ManagedObjectContext *context = nullptr;
    ManagedObject *first = nullptr;
    KeyValueCoding *owner = nullptr;
    bool multiselect = true;
    bool readOnly = true;
    LargeSectionedMultiColumnBaseListWidgetDelegate *delegate = nullptr;
    static inline StandInLargePlaceList *last = nullptr;
};

// Registered for one test only: without it the editor must do without the popover.
struct LargePlaceListRegistration
{
    LargePlaceListRegistration()
    {
        ClassRegistry::registerClass<StandInLargePlaceList, BaseFloatingWidget, ManagedObjectContext *,
            ManagedObject *, KeyValueCoding *>(QString::fromLatin1(EditPlaceKeys::LargePlaceListWidget));
    }
    ~LargePlaceListRegistration()
    {
        ClassRegistry::unregisterClass(QString::fromLatin1(EditPlaceKeys::LargePlaceListWidget));
    }
};

} // namespace

class TestEditPlaceSheetPane : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QString::fromLatin1(ApplicationKeys::SuppressDeletePlaceAlertKey));
    }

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
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(a));
        pane->selectObject(b);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(b));
        db.controller()->functionPaneDescriptionContainer()->goBackInHistory();
        QTRY_VERIFY(db.pane() && db.pane()->currentObject() == a);
        pane = db.pane();
        QVERIFY(FunctionPaneClass::displayTitle(
            db.controller()->functionPaneDescriptionContainer()->functionPaneDescriptions().last())
                    .contains(QStringLiteral("A-town")));

        // Typing a county reaches the place and its title at once.
        QTRY_VERIFY(db.sheetBlock<EditPlaceSheetPane_TitleContentView>());
        auto *county = db.sheetBlock<EditPlaceSheetPane_NameContentView>()->findChild<QComboBox *>(
            QStringLiteral("county"));
        QVERIFY(county && county->lineEdit());
        county->lineEdit()->setFocus();
        QTest::keyClicks(county->lineEdit(), QStringLiteral("Kent"));
        QCOMPARE(a->county(), QStringLiteral("Kent"));
        QTRY_VERIFY(
            db.sheetBlock<EditPlaceSheetPane_TitleContentView>()->title().contains(QStringLiteral("Kent")));

        // A looked-up latitude of 0 is a real one and is stored.
        auto *coordinates = db.sheetBlock<EditPlaceSheetPane_CoordinateContentView>();
        QVERIFY(coordinates);
        coordinates->setCoordinate(0.0, 51.5);
        QVERIFY(a->hasCoordinate());
        QCOMPARE(a->coordinate()->latitude(), 0.0);
        QCOMPARE(a->coordinate()->longitude(), 51.5);

        // Ticking the box and cancelling keeps B; the next deletion asks no more.
        pane->selectObject(b);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(b));
        QVERIFY(pane->removeButton() && pane->removeButton()->isEnabled());
        QTest::mouseClick(pane->removeButton(), Qt::LeftButton);
        QMessageBox *question = pane->currentDeleteQuestion();
        QVERIFY(question);
        question->checkBox()->setChecked(true);
        QPushButton *cancel = nullptr;
        for (QAbstractButton *button : question->buttons()) {
            if (question->buttonRole(button) == QMessageBox::RejectRole)
                cancel = qobject_cast<QPushButton *>(button);
        }
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(b->isAlive());
        QTest::mouseClick(pane->removeButton(), Qt::LeftButton);
        QVERIFY(!pane->currentDeleteQuestion());
        QVERIFY(!b->isAlive());
        QCOMPARE(db.context()->placeCountInContext(), 1);

        // A new place is selected and shown.
        QTest::mouseClick(pane->addButton(), Qt::LeftButton);
        QCOMPARE(db.context()->placeCountInContext(), 2);
        QTRY_VERIFY(pane->currentObject() && pane->currentObject() != a);
        QTRY_VERIFY(db.sheetBlock<EditPlaceSheetPane_TitleContentView>());
        QCOMPARE(
            db.sheetBlock<EditPlaceSheetPane_TitleContentView>()->title(), QStringLiteral("Unnamed Place"));
        // For a look at the editor: KW_SCREENSHOT_DIR=/some/folder.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            db.window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/editplaces.png"));
    }

    void listSplitterClampsAndPlacesTheList_data()
    {
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<qint64>("offset");
        // The list stays between 199 and 499 points wide.
        QTest::newRow("far left") << qint64(-300) << qint64(-200);
        QTest::newRow("none") << qint64(0) << qint64(0);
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
        splitter->setUserInfo(QVariant());
        const QRectF bounds(0, 0, 1000, 600);
        pane->splitterHasBeenDraggedByDelta(splitter, delta, bounds);
        QCOMPARE(splitter->userInfo().toMap().value(QStringLiteral("offset")).toLongLong(), offset);
        QCOMPARE(pane->positionOfSplitter(splitter, nullptr, nullptr, bounds, container), 700 + offset);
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
        QTest::newRow("no place") << QStringLiteral("NoPlaces") << QStringList {QStringLiteral("add"), proxy}
                                  << QStringLiteral("add");
        QTest::newRow("place with a coordinate")
            << QStringLiteral("PlaceWithCoordinate")
            << QStringList {QStringLiteral("add"), QStringLiteral("delete"), proxy} << QString();
    }

    void touchBarItemsFollowTheState()
    {
        QFETCH(QString, database);
        QFETCH(QStringList, items);
        QFETCH(QString, principal);
        OpenPlaces db(database, [database](ManagedObjectContext *context) {
            if (database == QLatin1String("PlaceWithCoordinate")) {
                Place *place = context->createNewPlace();
                place->setPlace(QStringLiteral("Greenwich"));
                Coordinate *coordinate = place->createCoordinate();
                coordinate->setLatitude(51.48);
                coordinate->setLongitude(0.0);
            }
        });
        QVERIFY(db.openEditor());
        EditPlaceSheetPane *pane = db.pane();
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
        QTRY_VERIFY(pane->currentObject() && dynamic_cast<Place *>(pane->currentObject())->place().isEmpty());
        QTRY_VERIFY(pane->currentTouchBar()->defaultItemIdentifiers().contains(QStringLiteral("delete")));
    }

    void largePlaceListChoosesAPlace()
    {
        {
            // Without the popover's class the button is there but cannot be used.
            OpenPlaces db;
            QVERIFY(db.openEditor());
            QVERIFY(db.pane()->largeListButton());
            QVERIFY(!db.pane()->largeListButton()->isEnabled());
        }
        LargePlaceListRegistration registration;
        OpenPlaces db;
        QVERIFY(db.openEditor());
        EditPlaceSheetPane *pane = db.pane();
        Place *a = db.placeNamed(QStringLiteral("A-town"));
        Place *b = db.placeNamed(QStringLiteral("B-ville"));
        pane->selectObject(a);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(a));
        QVERIFY(pane->largeListButton()->isEnabled());
        QTest::mouseClick(pane->largeListButton(), Qt::LeftButton);
        QPointer<StandInLargePlaceList> list = StandInLargePlaceList::last;
        QVERIFY(list);
        QCOMPARE(list->context, db.context());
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
        QCOMPARE(pane->handoffUserInformation().value(QStringLiteral("placeID")).toString(), a->uniqueID());
        pane->updateWithHandoffUserInformation(
            {{QStringLiteral("placeID"), QStringLiteral("no-such-place")}});
        QCOMPARE(pane->currentObject(), static_cast<ManagedObject *>(a));
    }
};

QTEST_MAIN(TestEditPlaceSheetPane)
#include "tst_editplacesheetpane.moc"
