/*
 * Tests the map popover and the bare map view inside it, using a small family database that
 * fillAnnAndBob() creates afresh for each test. A test opens an editor or the interactive tree,
 * clicks its map button, waits for the popover and then checks the handed-over objects, the pins
 * and the state of the map. Pin colours follow the events at a place: red for a birth, purple for
 * a marriage, green for both or for a place handed over itself. Animations are switched off before
 * each test and the topmost popover is closed after it, so one test's popover isn't mistaken for
 * the next one's.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/InteractiveTreeTestData.h"
#include "tests/app/FunctionPanes/View/Maps/MapsTestData.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/EditEventSheetPanes/BaseEventEditSheetPane.h"
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/View/Globe/OSMTileLoadingController.h"
#include "app/FunctionPanes/View/Maps/MapKitWidget.h"
#include "app/FunctionPanes/View/Maps/MapsTileSource.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "platform/UserDefaults.h"

#include <QLabel>

namespace {

// Taken from the event itself, so the expected subtitles hold in whatever language the test runs.
QString kind(Event *event)
{
    return event->conclusionType()->localizedTypeNameStringForDisplay();
}

// Returns the first person with that first name, or null. The test data uses each first name once,
// which makes the result unambiguous.
Person *named(ManagedObjectContext *context, const QString &first)
{
    for (Person *person : context->objectsOfEntityAs<Person>(QStringLiteral("Person")))
        if (person->firstName() == first)
            return person;
    return nullptr;
}

Place *placeNamed(ManagedObjectContext *context, const QString &name)
{
    for (Place *place : context->objectsOfEntityAs<Place>(QStringLiteral("Place")))
        if (place->place() == name)
            return place;
    return nullptr;
}

// Ann, born 1850 in Hamburg, married Bob (born 1848 in Lyon) in Hamburg in 1872; Carl and Dora
// married 1890 at a place without coordinate. Ann is the start person.
void fillAnnAndBob(ManagedObjectContext *context)
{
    // The standard types have to exist before the type lambda looks up birth and marriage by their
    // identifiers.
    ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
    const auto type = [context](const char *identifier) {
        return context->findConclusionTypeForIdentifier(QLatin1String(identifier));
    };
    const auto place = [context](const char *name, double latitude, double longitude) {
        Place *made = context->createNewPlace();
        made->setPlace(QString::fromLatin1(name));
        Coordinate *coordinate = made->createCoordinate();
        coordinate->setLatitude(latitude);
        coordinate->setLongitude(longitude);
        return made;
    };
    Place *hamburg = place("Hamburg", 53.55, 10.0);
    Place *lyon = place("Lyon", 45.76, 4.84);
    // Made without the place lambda, because that one always creates a coordinate and this place
    // must have none.
    Place *nowhere = context->createNewPlace();
    nowhere->setPlace(QStringLiteral("Nowhere"));
    const auto person = [&](const char *first, const char *born, Place *at) {
        Person *made = context->createNewPerson();
        made->setFirstName(QString::fromLatin1(first));
        // A null date means no birth event at all, so Carl and Dora appear only through their
        // marriage.
        if (born) {
            PersonEvent *birth = made->createNewPersonEvent();
            birth->setConclusionType(type(ModelKeys::PersonEventBirthIdentifier));
            birth->setDate(QString::fromLatin1(born));
            birth->setAssignedPlace(at);
        }
        return made;
    };
    // The man comes first. The marriage event belongs to the family and not to either person, so a
    // person's map has to reach it through the families.
    const auto marry = [&](Person *man, Person *woman, const char *date, Place *at) {
        Family *family = context->createNewFamily();
        family->setMan(man);
        family->setWoman(woman);
        FamilyEvent *marriage = family->createNewFamilyEvent();
        marriage->setConclusionType(type(ModelKeys::FamilyEventMarriageIdentifier));
        marriage->setDate(QString::fromLatin1(date));
        marriage->setAssignedPlace(at);
    };
    // Kept in a variable because Ann is needed twice more, as the wife in the first marriage and
    // as the start person.
    Person *ann = person("Ann", "1850", hamburg);
    marry(person("Bob", "1848", lyon), ann, "1872", hamburg);
    marry(person("Carl", nullptr, nullptr), person("Dora", nullptr, nullptr), "1890", nowhere);
    // The interactive tree takes its person from here; its test waits until the buttons refer to
    // Ann.
    context->setStartPerson(ann);
}

// The map popover once it is open.
MapKitWidget *openMapWidget()
{
    MapKitWidget *widget = nullptr;
    EditorPaneTestDatabase::waitUntil([&widget] {
        // The cast gives null while another kind of widget is on top. The popover can report
        // itself open before its window is on screen, so the window's visibility is part of the
        // condition, and clicks are sent only after that.
        widget = qobject_cast<MapKitWidget *>(BaseFloatingWidget::currentTopmostWidget());
        return widget && widget->isOpen() && widget->popoverWindow() && widget->popoverWindow()->isVisible();
    });
    return widget;
}

// The picture once the tiles it asks for have come.
void grabPopover(MapKitWidget *widget, const QString &name)
{
    if (qEnvironmentVariableIsEmpty("KW_SCREENSHOT_DIR"))
        return;
    OSMTileLoadingController *loader = widget->mapView()->tileSource()->loader();
    // Painting the map is what makes it ask for tiles, so each round grabs once and waits until no
    // download or decoding is left. A repaint with new tiles may ask for more, hence three rounds
    // before the picture is saved.
    for (int round = 0; round < 3; ++round) {
        (void)widget->popoverWindow()->grab();
        EditorPaneTestDatabase::waitUntil([loader] {
            return loader->pendingConnectionCount() == 0 && loader->runningDecodeCount() == 0
                && loader->waitingDecodeCount() == 0;
        });
    }
    EditorPaneTestDatabase::saveScreenshot(widget->popoverWindow(), name);
}

// Records what the map tells its delegate.
class PlaceRecorder : public MapKitViewDelegate
{
public:
    void mapKitViewDidSelectPlace(MapKitView *, Place *place) override { places.append(place); }
    // Keeps the order and any repeats, so a callout reported twice would show up in the
    // comparison.
    QList<Place *> places;
};

} // namespace

class TestMapKitWidget : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Runs before each test and each data row. Without animations the panes and popovers reach
        // their final place sooner, which the clicks depend on.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }
    // Also runs after a failed test, where the popover would otherwise still be the topmost one
    // when the next test calls openMapWidget().
    void cleanup() { BaseFloatingWidget::closeCurrentTopmostWidget(); }

    // The person editor's map button: one green pin for the birth and the marriage at one place; its
    // callout opens that place in the place editor.
    void personEditorShowsThePlacesOfThePerson()
    {
        EditorPaneTestDatabase db(QStringLiteral("MapAnnAndBob"), fillAnnAndBob);
        QVERIFY(db.window && QTest::qWaitForWindowExposed(db.window));
        Person *ann = named(db.context(), QStringLiteral("Ann"));
        ObjectEditDescriptions::showEditorOfObject(db.controller(), ann);
        // The editor opens asynchronously. The click needs a visible button at its final position,
        // so the pane's animations must have ended too.
        QVERIFY(EditorPaneTestDatabase::waitUntil([&db] {
            EditPersonSheetPane *pane = db.pane<EditPersonSheetPane>();
            return pane && pane->showMapWidgetButton() && pane->showMapWidgetButton()->isVisible()
                && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        QTest::mouseClick(db.pane<EditPersonSheetPane>()->showMapWidgetButton(), Qt::LeftButton);
        MapKitWidget *widget = openMapWidget();
        QVERIFY(widget);
        MapKitView *view = widget->mapView();
        QCOMPARE(view->objectsForPlaces(), QList<ManagedObject *> {ann});
        // Ann's birth and her marriage are both in Hamburg, so they share one pin. Two kinds of
        // events at one place make it green.
        QCOMPARE(pinsByTitle(view->canvas()), QStringList {QStringLiteral("Hamburg green")});
        PersonEvent *birth = ann->events().value(0);
        FamilyEvent *marriage = ann->familiesWithPersonAsParent().value(0)->events().value(0);
        // The subtitle lists the events by year, each as date and kind, joined with commas: "1850
        // - " with the birth's name, then ", 1872 - " with the marriage's.
        QCOMPARE(view->canvas()->pins().at(0).subtitle,
            QStringLiteral("1850 - ") + kind(birth) + QStringLiteral(", 1872 - ") + kind(marriage));
        QVERIFY(!view->noDataHelpLabel()->isVisible());
        QVERIFY(view->mapView()->isInteractionEnabled());
        // The map fills the popover; a single pin is seen from at least 200 km.
        QCOMPARE(view->size(), widget->contentView()->size());
        QVERIFY(view->canvas()->camera().altitude >= MapKitView::minimumAltitude);
        grabPopover(widget, QStringLiteral("MapKitWidget"));

        QVERIFY(clickPinAndItsCallout(view->mapView(), 0));
        // The click on the callout only starts the change of panes. First the place editor has to
        // appear, and then it has to show Hamburg.
        QVERIFY(
            EditorPaneTestDatabase::waitUntil([&db] { return db.pane<EditPlaceSheetPane>() != nullptr; }));
        QTRY_COMPARE(db.pane<EditPlaceSheetPane>()->currentPlace(),
            placeNamed(db.context(), QStringLiteral("Hamburg")));
    }

    // Each map button hands its object over: the pins follow the kinds of events at each place, and a
    // family event at a place without coordinate leaves the map empty, dimmed and frozen.
    void eachEditorsMapButton_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QStringList>("pins");
        // The family brings both partners' births and the marriage. Hamburg has Ann's birth and
        // the wedding, so it is green; Lyon has only Bob's birth, so it is red.
        QTest::newRow("family editor: her birth and their marriage, his birth") << QStringLiteral(
            "family") << QStringList {QStringLiteral("Hamburg green"), QStringLiteral("Lyon red")};
        QTest::newRow("person-event editor")
            << QStringLiteral("birth") << QStringList {QStringLiteral("Lyon red")};
        // The marriage by itself makes Hamburg purple; the birth in the same place plays no part,
        // as only the event was handed over.
        QTest::newRow("family-event editor")
            << QStringLiteral("marriage") << QStringList {QStringLiteral("Hamburg purple")};
        QTest::newRow("family event without coordinate") << QStringLiteral("nowhere") << QStringList();
        QTest::newRow("interactive tree")
            << QStringLiteral("tree") << QStringList {QStringLiteral("Hamburg green")};
    }
    void eachEditorsMapButton()
    {
        QFETCH(QString, opener);
        QFETCH(QStringList, pins);
        EditorPaneTestDatabase db(QStringLiteral("MapAnnAndBob"), fillAnnAndBob);
        QVERIFY(db.window && QTest::qWaitForWindowExposed(db.window));
        Person *ann = named(db.context(), QStringLiteral("Ann"));
        Person *bob = named(db.context(), QStringLiteral("Bob"));
        Family *family = ann->familiesWithPersonAsParent().value(0);
        Family *other = named(db.context(), QStringLiteral("Carl"))->familiesWithPersonAsParent().value(0);
        // Stays null for the tree, which isn't opened for an object. That null selects the other
        // branch further down.
        ManagedObject *object = nullptr;
        if (opener == QLatin1String("family"))
            object = family;
        else if (opener == QLatin1String("birth"))
            object = bob->events().value(0);
        else if (opener == QLatin1String("marriage"))
            object = family->events().value(0);
        else if (opener == QLatin1String("nowhere"))
            object = other->events().value(0);

        // Serves both as the condition of the wait and as the getter for the click. It gives null
        // while panes are moving, while another kind of pane is current or while the button is
        // hidden. The birth and marriage editors are both reached through their common base class.
        const auto mapButton = [&db]() -> ButtonBarButton * {
            if (db.controller()->areAnyPaneAnimationsInProgress())
                return nullptr;
            BaseFunctionPaneController *pane = db.controller()->currentPaneController();
            ButtonBarButton *button = nullptr;
            if (auto *family = qobject_cast<EditFamilySheetPane *>(pane))
                button = family->showMapWidgetButton();
            else if (auto *event = qobject_cast<BaseEventEditSheetPane *>(pane))
                button = event->showMapWidgetButton();
            else if (auto *tree = qobject_cast<InteractiveTreePane *>(pane))
                button = tree->showMapWidgetButton();
            return button && button->isVisible() ? button : nullptr;
        };
        if (object) {
            db.controller()->appendFunctionPaneWithFunctionPaneDescription(
                ObjectEditDescriptions::objectEditFunctionPaneDescription(object));
        } else {
            InteractiveTreePane *tree = InteractiveTreeTestData::openTree(db);
            QVERIFY(tree);
            // The tree's button acts on the person its bottom bar refers to, so the click waits
            // until that is Ann. She then becomes the object expected in the map view.
            QTRY_COMPARE(tree->personToUseForBottomBarButtons(), ann);
            object = ann;
        }
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] { return mapButton() != nullptr; }));
        QTest::mouseClick(mapButton(), Qt::LeftButton);
        MapKitWidget *widget = openMapWidget();
        QVERIFY(widget);
        MapKitView *view = widget->mapView();
        QCOMPARE(view->objectsForPlaces(), QList<ManagedObject *> {object});
        QCOMPARE(pinsByTitle(view->canvas()), pins);
        // The help text, the opacity and the interaction all depend on whether there are pins, so
        // the expected list alone decides the three checks.
        QCOMPARE(view->noDataHelpLabel()->isVisible(), pins.isEmpty());
        QCOMPARE(view->mapView()->mapOpacity(), pins.isEmpty() ? MapKitView::emptyMapOpacity : 1.0);
        QCOMPARE(view->mapView()->isInteractionEnabled(), !pins.isEmpty());
        if (pins.isEmpty()) {
            // The text is centred on the map.
            QCOMPARE(view->noDataHelpLabel()->geometry().center().x(), view->rect().center().x());
            // Centres are whole pixels, so an odd difference in height can shift the label by one.
            // That much is accepted.
            QVERIFY(qAbs(view->noDataHelpLabel()->geometry().center().y() - view->rect().center().y()) <= 1);
            grabPopover(widget, QStringLiteral("MapKitWidgetEmpty"));
        }
    }

    // The bare map as another view embeds it: a place handed over itself, objects it cannot show, the
    // same list again, and the popover's map type setting.
    void bareMapView()
    {
        EditorPaneTestDatabase db(QStringLiteral("MapAnnAndBob"), fillAnnAndBob);
        QVERIFY(db.window);
        Place *hamburg = placeNamed(db.context(), QStringLiteral("Hamburg"));
        Place *nowhere = placeNamed(db.context(), QStringLiteral("Nowhere"));
        QWidget panel;
        panel.resize(400, 300);
        auto *view = new MapKitView(panel.rect(), db.context());
        // The panel owns the view from here on and deletes it, and the panel itself goes before
        // the database declared above it.
        view->setParent(&panel);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        PlaceRecorder recorder;
        view->setDelegate(&recorder);

        // Kinds it cannot show and a place without coordinate add nothing.
        const QList<ManagedObject *> nothing {nowhere, named(db.context(), QStringLiteral("Carl"))};
        // Carl has no birth event, and his marriage took place at Nowhere, so he adds no pin
        // either.
        view->setObjectsForPlaces(nothing);
        QVERIFY(view->annotations().isEmpty());
        QVERIFY(view->noDataHelpLabel()->isVisible());

        // A place itself: a green pin without subtitle whose callout reports the place.
        const QList<ManagedObject *> place {hamburg};
        // The list is kept in a variable because the later steps need to hand over this very list
        // again.
        view->setObjectsForPlaces(place);
        QCOMPARE(pinsByTitle(view->canvas()), QStringList {QStringLiteral("Hamburg green")});
        QVERIFY(view->canvas()->pins().at(0).subtitle.isEmpty());
        QVERIFY(clickPinAndItsCallout(view->mapView(), 0));
        QCOMPARE(recorder.places, QList<Place *> {hamburg});

        // The same list again leaves the map as the user moved it; an equal list made anew rebuilds.
        const MapCanvas::Camera fitted = view->canvas()->camera();
        // Far away from the fitted view, so that a map left alone and a map fitted anew give
        // clearly different cameras.
        view->canvas()->setCamera({0, 0, 20'000'000});
        view->setObjectsForPlaces(place);
        QCOMPARE(view->canvas()->camera(), (MapCanvas::Camera {0, 0, 20'000'000}));
        // This temporary list has the same content as the one before but its own storage. The view
        // treats it as new and fits the camera again, back to the first position.
        view->setObjectsForPlaces(QList<ManagedObject *> {hamburg});
        QCOMPARE(view->canvas()->camera(), fitted);
    }

    void popoverMapTypeFromItsSetting()
    {
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        const QString key = QString::fromLatin1(MapKitWidgetKeys::MapTypeKey);
        // Written before the popover is constructed, so the new map has the setting to start from.
        defaults->setIntegerForKey(2, key);
        // Removes the setting on every way out, including an early return after a failed check, so
        // that the other tests see the standard map type.
        auto standard = qScopeGuard([&] { defaults->removeObjectForKey(key); });
        EditorPaneTestDatabase db(QStringLiteral("MapAnnAndBob"), fillAnnAndBob);
        QVERIFY(db.window && QTest::qWaitForWindowExposed(db.window));
        auto *widget = new MapKitWidget({named(db.context(), QStringLiteral("Ann"))}, db.context(), nullptr);
        widget->showAttachedToView(db.window, QSizeF(), BaseFloatingWidget::MinYEdge);
        // Waits for the popover to open and also confirms that the topmost one is the widget
        // created here.
        QVERIFY(openMapWidget() == widget);
        QCOMPARE(widget->mapView()->tileSource()->mapType(), 2);
    }
};

KW_TEST_MAIN(TestMapKitWidget)
#include "tst_mapkitwidget.moc"
