/*
 * Drives the maps pane inside a real window over a small test database, much as a user would. Each
 * test opens a database, chooses the Maps function, waits in placedMaps for the pane to settle,
 * and then clicks rows, knobs, buttons and pins. The results are read from the controller behind
 * the pane: its current data source, pins, lines, years and camera. Settings are kept in the user
 * defaults, which outlast a pane and its database, so one test can see what an earlier one stored.
 * Effects that need the event loop are awaited with the QTRY macros; the others are checked
 * straight after the action.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/View/Maps/MapsTestData.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ErrorBadgeLayer.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/View/Maps/MapsDiagramPane.h"
#include "app/FunctionPanes/View/Maps/MapsTileSource.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/UserDefaults.h"
#include "platform/Widgets/MapView.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>

namespace K = MapsPaneKeys;

namespace {

// Returns null when the pane has not finished being added by the end of the wait, so callers
// verify the result first. The pane is looked up anew on every round because it may not exist yet
// when the wait begins. The pointer is good only until another function is chosen; after that the
// pane has to be fetched again.
MapsDiagramPane *placedMaps(EditorPaneTestDatabase &db)
{
    EditorPaneTestDatabase::waitUntil([&db] {
        MapsDiagramPane *pane = db.pane<MapsDiagramPane>();
        return pane && pane->didFinishAddingPane() && !db.controller()->areAnyPaneAnimationsInProgress();
    });
    MapsDiagramPane *pane = db.pane<MapsDiagramPane>();
    return pane && pane->didFinishAddingPane() ? pane : nullptr;
}

// A press, a move with the button held and a release, as the mouse sends them.
void drag(QWidget *widget, const QPoint &from, const QPoint &to)
{
    // Each event is delivered before the next is made, so the widget has handled the whole drag
    // when the function returns.
    const auto send = [widget](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The half-way point gives the widget two moves, so it also handles a position that is not the
    // final one.
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// The item's rectangle is in the viewport's coordinates, so the click goes to the viewport and not
// to the list, and the row must be scrolled into view first. A failed check returns from this
// helper only: the test is marked as failed, but its caller runs on.
void clickRowNamed(QListWidget *list, const QString &name)
{
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Without a current source the result is an empty string, so a comparison in a test fails with a
// message instead of crashing.
QString currentIdentifier(MapsDiagramPane *pane)
{
    BaseMapsControllerDataSource *source = pane->mapsController()->currentDataSource();
    return source ? source->dataSourceIdentifier() : QString();
}

} // namespace

class TestMapsPane : public QObject
{
    Q_OBJECT
private slots:
    // One long walk through the pane, in which later steps build on earlier ones: the years chosen
    // by the drag are the ones the slideshow starts from, and the map type set near the end is
    // looked for again after the pane has been closed and reopened.
    void birthsByYearsWithSlideshowAndMapType()
    {
        EditorPaneTestDatabase db(QStringLiteral("MapsFamily"), fillMapFamily);
        QVERIFY(db.window);
        QVERIFY(db.chooseFunction(QStringLiteral("Maps")));
        MapsDiagramPane *pane = placedMaps(db);
        QVERIFY(pane);
        MapsController *controller = pane->mapsController();
        QListWidget *list = pane->eventSelectionView()->outlineView();
        // The list has one row for each available data source, so rows and sources can be matched
        // by position.
        QCOMPARE(list->count(), controller->availableDataSources().size());

        // The list follows the choice; marriages show the one marriage, births the three towns.
        clickRowNamed(list, L("CoreMaps", "_Maps_Marriages"));
        QCOMPARE(currentIdentifier(pane), QStringLiteral("marriages"));
        QCOMPARE(controller->mapView()->pins().size(), 1);
        clickRowNamed(list, L("CoreMaps", "_Maps_Births"));
        QCOMPARE(currentIdentifier(pane), QStringLiteral("births"));
        const QList<MapPin> pins = controller->mapView()->pins();
        QCOMPARE(pins.size(), 3);
        QStringList titles;
        MapView *map = pane->mapView()->mapView();
        for (const MapPin &pin : pins) {
            titles << pin.title;
            // Fitted: every pin within the map on screen.
            QVERIFY(map->rect().contains(
                controller->mapView()->pointForCoordinate(pin.longitude, pin.latitude).toPoint()));
        }
        // Sorted because the order of the pins is not what is tested here.
        titles.sort();
        // The extra parentheses keep the commas within the braces from splitting the macro's
        // arguments.
        QCOMPARE(titles,
            (QStringList {QStringLiteral("Boston"), QStringLiteral("Hamburg"), QStringLiteral("Lyon")}));
        MapsDiagramPane_MapView_LegendView *legend = pane->mapView()->legendView();
        QTRY_VERIFY(legend->isVisible());
        QVERIFY(legend->currentLegendLayer()->hasAnyInformation());
        // With the full span of years chosen there is nothing to go back to; the button comes on
        // once the drag has narrowed the span.
        QVERIFY(!pane->showAllYearsButton()->isEnabled());

        // The from knob dragged to 1860.
        MapsDiagramPaneTimeframeControl *years = pane->timeframeControl();
        QVERIFY(years->isVisible());
        QCOMPARE(years->years().minYear, 1850);
        QCOMPARE(years->years().maxYear, 1900);
        const QPoint knob = years->rectForFromControl().center().toPoint();
        // Rounded up, since a whole point left of the year's x would still belong to the year
        // before: if 1860 lay at 212.4, x = 212 would give 1859 and 213 gives 1860.
        const QPoint at1860(int(std::ceil(years->xPositionForYear(1860))), knob.y());
        drag(years, knob, at1860);
        BaseMapsControllerDataSource *births = controller->currentDataSource();
        QCOMPARE(births->fromYear(), 1860);
        QCOMPARE(births->toYear(), 1900);
        QVERIFY(pane->showAllYearsButton()->isEnabled());
        // There were three pins before the drag as well, so the pin count alone does not describe
        // the new span. The events are therefore added up over all annotations.
        QCOMPARE(controller->mapView()->pins().size(), 3);
        int shownBirths = 0;
        for (const MapsAnnotation &annotation : controller->annotations())
            shownBirths += int(annotation.events.size());
        QCOMPARE(shownBirths, 9);

        // The slideshow: the button glows and reads Stop, the year control takes no mouse, the Touch
        // Bar offers stop.
        QVERIFY(pane->slideshowButton()->isEnabled());
        QTest::mouseClick(pane->slideshowButton(), Qt::LeftButton);
        QVERIFY(controller->slideshowRunning());
        QVERIFY(pane->slideshowButton()->glows());
        QCOMPARE(pane->slideshowButton()->label(), text("_MapDiagramPane_StopSlideshow"));
        // Read after the slideshow has started, in case the start itself changes the years, and
        // compared before the test waits again, so that a step of the slideshow cannot come in
        // between.
        const qint64 from = births->fromYear(), to = births->toYear();
        drag(years, years->rectForToControl().center().toPoint(),
            QPoint(int(years->xPositionForYear(1899)), knob.y()));
        QTest::mouseClick(years, Qt::LeftButton, {}, years->rectForJumpNextControl().center().toPoint());
        QCOMPARE(births->fromYear(), from);
        QCOMPARE(births->toYear(), to);
        // QTRY evaluates its whole expression on each try, so a touch bar that has been rebuilt
        // meanwhile is found. The item has to exist before the next check reads its image.
        QTRY_VERIFY(qobject_cast<TouchBar *>(pane->touchBar())
                        ->itemForIdentifier(key(K::TouchBarStartStopSlideshow)));
        QTRY_COMPARE(qobject_cast<TouchBar *>(pane->touchBar())
                         ->itemForIdentifier(key(K::TouchBarStartStopSlideshow))
                         ->image,
            BRDrawing_ImagesHelper::imageNamed(QStringLiteral("BottomBarStopButton")));
        QTest::mouseClick(pane->slideshowButton(), Qt::LeftButton);
        QVERIFY(!controller->slideshowRunning());
        QVERIFY(!pane->slideshowButton()->glows());
        // The knobs went with the slideshow's span.
        QTRY_VERIFY(!years->isGliding());
        QCOMPARE(qint64(years->displayFromYearKnobPosition()), births->fromYear());
        QCOMPARE(qint64(years->displayToYearKnobPosition()), births->toYear());

        // Satellite: stored, and the one item checked.
        QMenu *menu = pane->mapTypeMenu();
        // The position in the menu is also the stored map type: 0 is the standard map and 1 is
        // satellite.
        QAction *satellite = menu->actions().at(1);
        satellite->trigger();
        QCOMPARE(pane->valueForKey(key(K::MapType)).toInt(), 1);
        int checked = 0;
        for (QAction *item : menu->actions())
            checked += item->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
        QVERIFY(satellite->isChecked());
        // The choice has to reach the tile source too, not just the stored setting and the check
        // mark.
        QCOMPARE(pane->tileSource()->mapType(), 1);
        QTRY_VERIFY(!MapsTileSource::satellitePicture().isNull());
        // Gives the map time to paint the loaded picture before the window is grabbed; no check
        // depends on it.
        QTest::qWait(100);
        db.grab(QStringLiteral("maps_births"));

        // The choice is kept: back in the pane after another function, births again; then deaths.
        QVERIFY(db.chooseFunction(QStringLiteral("MediaGallery")));
        // Waits for the old pane to be gone, as placedMaps could otherwise return that one instead
        // of the new pane.
        QTRY_VERIFY(!db.pane<MapsDiagramPane>());
        QVERIFY(db.chooseFunction(QStringLiteral("Maps")));
        pane = placedMaps(db);
        QVERIFY(pane);
        QCOMPARE(currentIdentifier(pane), QStringLiteral("births"));
        QCOMPARE(pane->eventSelectionView()->outlineView()->currentRow(), 0);
        // The list is asked for again through the new pane, because the pointers taken at the
        // start belonged to the pane that was closed.
        clickRowNamed(pane->eventSelectionView()->outlineView(), L("CoreMaps", "_Maps_Deaths"));
        QVERIFY(db.chooseFunction(QStringLiteral("MediaGallery")));
        QTRY_VERIFY(!db.pane<MapsDiagramPane>());
        QVERIFY(db.chooseFunction(QStringLiteral("Maps")));
        pane = placedMaps(db);
        QVERIFY(pane);
        QCOMPARE(currentIdentifier(pane), QStringLiteral("deaths"));
        QCOMPARE(pane->valueForKey(key(K::MapType)).toInt(), 1);
    }

    // First opening: the settings' defaults reach the controller, the standard map is checked, the
    // location box waits for a position, the list is 200 to 350 points wide, and the badge shows a
    // message once.
    void firstOpeningDefaultsSplitterAndBadge()
    {
        // As a new user has it: nothing stored of the pane (the tests before stored some).
        QStringList keys = MapsDiagramPane::settingKeysInOrder();
        // The map type and the last source are added to the list of settings so that they are
        // forgotten too. Otherwise the satellite type stored by an earlier test would defeat the
        // check for type 0. All of this has to happen before the pane opens and reads its
        // settings.
        keys << key(K::MapType) << key(K::LastDataSourceIdentifier);
        for (const QString &k : std::as_const(keys))
            UserDefaults::standardUserDefaults()->removeObjectForKey(
                QStringLiteral("MapsDiagramPaneV2_") + k);
        EditorPaneTestDatabase db(QStringLiteral("MapsFirst"), fillMapFamily);
        QVERIFY(db.chooseFunction(QStringLiteral("Maps")));
        MapsDiagramPane *pane = placedMaps(db);
        QVERIFY(pane);
        MapsController *controller = pane->mapsController();
        QCOMPARE(controller->slideshowYearStep(), 9);
        QCOMPARE(controller->slideshowStepDelay(), 4.0);
        QVERIFY(controller->showUserPosition());
        QCOMPARE(pane->valueForKey(key(K::MapType)).toInt(), 0);
        QVERIFY(pane->mapTypeMenu()->actions().at(0)->isChecked());
        QVERIFY(!pane->mapTypeMenu()->actions().at(1)->isChecked());
        // A changed setting has to reach the open pane's controller at once, without reopening.
        pane->setValueForKey(3, key(K::SlideshowYearStep));
        QCOMPARE(controller->slideshowYearStep(), 3);

        QTest::mouseClick(pane->optionsButton(), Qt::LeftButton);
        QTRY_VERIFY(pane->optionsWidget() && pane->optionsWidget()->isOpen());
        auto *box = qobject_cast<OptionsPresenter *>(pane->optionsController()->optionsPresenter())
                        ->optionsView()
                        ->findChild<QCheckBox *>(QStringLiteral("showUserLocationButton"));
        QVERIFY(box);
        // Compared with what the machine offers, so the test holds with location services on or
        // off. The box is checked in either case, since the setting itself is on by default.
        QCOMPARE(box->isEnabled(), MapView::locationServicesEnabled());
        QVERIFY(box->isChecked());
        pane->optionsWidget()->close();

        auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
        FunctionPaneContainerViewSplitterView *splitter = container->splitterForIdentifier(key(K::Splitter));
        QVERIFY(splitter);
        // The bounds are made up, so the results do not depend on the window's size. The position
        // counts from the left and the list lies to its right: a drag far right stops at 1000 −
        // 200 = 800, and one far left at 1000 − 350 = 650.
        const QRectF bounds(0, 0, 1000, 600);
        pane->splitterHasBeenDraggedByDelta(splitter, 500, bounds);
        QCOMPARE(pane->positionOfSplitter(splitter, nullptr, nullptr, bounds, container), 800);
        pane->splitterHasBeenDraggedByDelta(splitter, -900, bounds);
        QCOMPARE(pane->positionOfSplitter(splitter, nullptr, nullptr, bounds, container), 650);

        MapsDiagramPane_MapView *map = pane->mapView();
        map->displayWarningMessage(QStringLiteral("Tiles failed"));
        // A QPointer turns null when its object is deleted, which shows below that the old badge
        // is really gone and not just replaced.
        QPointer<ErrorBadgeLayer> badge = map->errorBadgeLayer();
        QVERIFY(badge);
        // Repeating the same message must keep the badge that is there, while a different text
        // brings a new one and an empty message removes it.
        map->displayWarningMessage(QStringLiteral("Tiles failed"));
        QCOMPARE(map->errorBadgeLayer(), badge.data());
        map->displayWarningMessage(QStringLiteral("Another"));
        QTRY_VERIFY(!badge);
        QCOMPARE(map->errorBadgeLayer()->errorString(), QStringLiteral("Another"));
        map->displayWarningMessage(QString());
        QVERIFY(!map->errorBadgeLayer());
    }

    void migrationsShowLinesAndALegendThatOpensInFull()
    {
        EditorPaneTestDatabase db(QStringLiteral("MapsFamily"), fillMapFamily);
        QVERIFY(db.chooseFunction(QStringLiteral("Maps")));
        MapsDiagramPane *pane = placedMaps(db);
        QVERIFY(pane);
        clickRowNamed(pane->eventSelectionView()->outlineView(), L("CoreMaps", "_Maps_Migrations"));
        MapsController *controller = pane->mapsController();
        QCOMPARE(currentIdentifier(pane), QStringLiteral("migrations"));
        // Four lives from a town to a city: four lines; pins at three towns and two cities.
        QCOMPARE(controller->mapView()->polylines().size(), 4);
        QCOMPARE(controller->mapView()->pins().size(), 5);
        MapsDiagramPane_MapView_LegendView *legend = pane->mapView()->legendView();
        QTRY_VERIFY(legend->isVisible());
        // The legend has reached the panel's greatest height and is cut off, which is why the
        // click further down opens it in full.
        QCOMPARE(legend->height(), 100);
        QVERIFY(legend->currentLegendLayer()->canShowMoreInformationForCurrentBounds());
        QTest::mouseClick(pane->sizeToFitButton(), Qt::LeftButton);
        // Let the tiles come and the knobs settle for the picture.
        QTRY_VERIFY(!pane->timeframeControl()->isGliding());
        // This pause serves only the grabbed picture.
        QTest::qWait(800);
        db.grab(QStringLiteral("maps_migrations"));
        QTest::mouseClick(legend, Qt::LeftButton);
        QTRY_VERIFY(legend->fullLegendPopover() && legend->fullLegendPopover()->isOpen());
        legend->fullLegendPopover()->close();

        // A pin's callout and its events in a popover.
        MapView *map = pane->mapView()->mapView();
        QTest::mouseClick(map, Qt::LeftButton, {}, map->rectOfPin(0).center());
        QCOMPARE(controller->mapView()->selectedPin(), 0);
        QTRY_VERIFY(pane->annotationLegendPopover() && pane->annotationLegendPopover()->isOpen());
        db.grab(QStringLiteral("maps_callout"));

        // Connection lines switched off in the options.
        pane->setValueForKey(false, key(K::DisplayConnectionLinesIfPresent));
        // Checked without waiting: the lines have to be gone as soon as the setting changes.
        QVERIFY(controller->mapView()->polylines().isEmpty());
        // Put back because the setting is stored and would otherwise still be off the next time
        // the pane opens.
        pane->setValueForKey(true, key(K::DisplayConnectionLinesIfPresent));

        // The callout's accessory opens the place's editor; the popover over the map goes first. The
        // pin is brought to the middle, so that its callout is all on screen.
        MapCanvas::Camera camera = controller->mapView()->camera();
        camera.longitude = controller->mapView()->pins().at(0).longitude;
        camera.latitude = controller->mapView()->pins().at(0).latitude;
        controller->mapView()->setCamera(camera);
        // The pin's rectangle is asked for after the camera has moved; the one used for the first
        // click no longer applies.
        QTest::mouseClick(map, Qt::LeftButton, {}, map->rectOfPin(0).center());
        QCOMPARE(controller->mapView()->selectedPin(), 0);
        QTRY_VERIFY(pane->annotationLegendPopover() && pane->annotationLegendPopover()->isOpen());
        // Taken before the click, because the click leaves this pane for the editor. The editor
        // must then hold this same object, as the pointers are compared.
        Place *place = controller->annotationForPin(0)->place;
        QTest::mouseClick(
            map, Qt::LeftButton, {}, controller->mapView()->calloutAccessoryRect().center().toPoint());
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        QCOMPARE(db.pane<EditPlaceSheetPane>()->currentPlace(), place);
        QTRY_VERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
    }

    // One person without any event gives a database that is not empty but has nothing to place on
    // a map. The pane then has to show no pins, no legend and no error badge, with its slideshow
    // and all-years buttons off.
    void aDatabaseWithoutPlacedEventsShowsTheWorld()
    {
        EditorPaneTestDatabase db(QStringLiteral("MapsEmpty"), [](ManagedObjectContext *context) {
            context->createNewPerson()->setFirstName(QStringLiteral("Nobody"));
        });
        QVERIFY(db.chooseFunction(QStringLiteral("Maps")));
        MapsDiagramPane *pane = placedMaps(db);
        QVERIFY(pane);
        MapsController *controller = pane->mapsController();
        QVERIFY(controller->mapView()->pins().isEmpty());
        QVERIFY(!pane->mapView()->legendView()->isVisible());
        QVERIFY(!pane->mapView()->errorBadgeLayer());
        QVERIFY(!pane->slideshowButton()->isEnabled());
        QVERIFY(!pane->showAllYearsButton()->isEnabled());
        // Fitting an empty list of places gives the camera expected when there are no pins. It
        // needs the real viewport size, since the fit is worked out for that size.
        const MapCanvas::Camera world = MapCanvas::cameraFitting({}, controller->mapView()->viewportSize());
        QCOMPARE(controller->mapView()->camera().latitude, world.latitude);
        // Without a slideshow the Touch Bar has only the size-to-fit item.
        auto *bar = qobject_cast<TouchBar *>(pane->touchBar());
        QVERIFY(bar->itemForIdentifier(key(K::TouchBarSizeToFit)));
        QVERIFY(!bar->itemForIdentifier(key(K::TouchBarStartStopSlideshow)));
    }

private:
    static QString key(const char *k) { return QString::fromLatin1(k); }
    // Looks the label up in the same strings the program shows, so the comparison holds in
    // whatever language the tests run.
    static QString text(const char *k) { return L("Localizable", k); }
};

KW_TEST_MAIN(TestMapsPane)
#include "tst_mapspane.moc"
