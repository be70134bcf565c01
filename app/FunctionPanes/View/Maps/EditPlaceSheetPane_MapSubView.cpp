/*
 * Shows the places that have a coordinate as pins on a map, the selected one in green, and offers
 * a lookup when the selected place has none. A new selection and a change to the selected place's
 * coordinate both lead to rebuildWithPreviouslySelectedPlace, which fetches the places, updates
 * the annotations, orders the pins and moves the camera. m_placeObjectIDToAnnotationMap owns the
 * annotations, while m_onMap holds plain pointers to them in pin order, so an entry must leave
 * m_onMap before it leaves the map. A click on a callout travels the other way, from the pin's
 * index to the place and on to the list.
 */
#include "app/FunctionPanes/View/Maps/EditPlaceSheetPane_MapSubView.h"

#include "app/Controls/GUIAnimations.h"
#include "app/EditSheets/SharedContent/PlaceCoordinatesLookup.h"
#include "app/FunctionPanes/View/Maps/MapsTileSource.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/MainWindow/BaseFunctionPaneController.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/MapView.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

KW_REGISTER_SUBVIEW_CONTROLLER(EditPlaceSheetPane_MapSubView)

namespace {

QString text(const char *key)
{
    return L(EditPlaceKeys::TextTable, key);
}

// The relation is watched as well as its two numbers, so adding or removing a coordinate counts as
// a change just as editing one does.
const QStringList &coordinateKeyPaths()
{
    static const QStringList paths {QStringLiteral("coordinate"), QStringLiteral("coordinate.latitude"),
        QStringLiteral("coordinate.longitude")};
    return paths;
}

// Watches the content's size: the map fills it, the hint stays centred.
class ResizeFilter : public QObject
{
public:
    ResizeFilter(QObject *parent, std::function<void()> resized)
        : QObject(parent)
        , m_resized(std::move(resized))
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_resized();
        // The event is only observed; returning false lets the content handle its own resize.
        return false;
    }

private:
    std::function<void()> m_resized;
};

} // namespace

EditPlaceSheetPane_MapSubView::EditPlaceSheetPane_MapSubView(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

// teardown may already have run by now; its flag makes this second call do nothing.
EditPlaceSheetPane_MapSubView::~EditPlaceSheetPane_MapSubView()
{
    teardown();
}

bool EditPlaceSheetPane_MapSubView::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("EditPlaceSheetPane_MapSubViewContent"));
    m_content = content;
    // The canvas and the tile source belong to this controller, while the map view and the hint
    // panel belong to the content.
    m_canvas = new MapCanvas(this);
    m_tileSource = new MapsTileSource(this);
    m_canvas->setTileSource(m_tileSource);
    m_mapView = new MapView(m_canvas, content);
    m_mapView->setObjectName(QStringLiteral("mapView"));
    connect(m_mapView, &MapView::calloutAccessoryClicked, this, [this] { calloutButtonClicked(); });

    // The hint and the lookup over the dimmed map of a place without coordinate.
    m_hintPanel = new QWidget(content);
    m_hintPanel->setObjectName(QStringLiteral("noCoordinateHint"));
    // A light panel keeps the text readable over the dimmed map.
    m_hintPanel->setAttribute(Qt::WA_StyledBackground);
    // The rule names the panel itself, so the label and the button inside do not take on its
    // background.
    m_hintPanel->setStyleSheet(
        QStringLiteral("#noCoordinateHint { background: rgba(255, 255, 255, 220); border-radius: 8px; }"));
    auto *column = new QVBoxLayout(m_hintPanel);
    column->setContentsMargins(14, 12, 14, 12);
    m_noCoordinateAvailableLabel = new QLabel(text("_MapSubView_NoCoordinateText"), m_hintPanel);
    m_noCoordinateAvailableLabel->setObjectName(QStringLiteral("noCoordinateAvailableLabel"));
    m_noCoordinateAvailableLabel->setAlignment(Qt::AlignCenter);
    m_noCoordinateAvailableLabel->setWordWrap(true);
    column->addWidget(m_noCoordinateAvailableLabel);
    m_lookupCoordinatesButton = new QPushButton(text("_MapSubView_LookupCoordinatesButton"), m_hintPanel);
    m_lookupCoordinatesButton->setObjectName(QStringLiteral("lookupCoordinatesButton"));
    column->addWidget(m_lookupCoordinatesButton, 0, Qt::AlignHCenter);
    connect(m_lookupCoordinatesButton, &QPushButton::clicked, this,
        [this] { lookupCoordinates(m_lookupCoordinatesButton); });
    // Both stay hidden until a rebuild finds a selected place without a coordinate.
    m_noCoordinateAvailableLabel->hide();
    m_lookupCoordinatesButton->hide();
    // The filter is a child of the content and goes with it, so it does not call layoutViews for a
    // content that no longer exists.
    content->installEventFilter(new ResizeFilter(content, [this] { layoutViews(); }));
    setContentView(content);
    return true;
}

void EditPlaceSheetPane_MapSubView::layoutViews()
{
    if (!m_content)
        return;
    const QRect bounds = m_content->rect();
    m_mapView->setGeometry(bounds);
    // Leaves 20 pixels on each side and stops growing at 380: a content 300 wide gives a panel of
    // 260 at x 20, one 600 wide gives 380 at x 110.
    const int width = std::min(bounds.width() - 40, 380);
    // The label wraps, so the height depends on the width. A layout that cannot answer for a width
    // returns -1, and the size hint is used instead.
    const int height = m_hintPanel->layout()->heightForWidth(width) > 0
        ? m_hintPanel->layout()->heightForWidth(width)
        : m_hintPanel->sizeHint().height();
    // A content narrower than 40 pixels makes the computed width negative, so it is held at 0.
    m_hintPanel->setGeometry(
        (bounds.width() - width) / 2, (bounds.height() - height) / 2, std::max(width, 0), height);
}

// Null when the pane is of another kind, so callers have to check.
EditPlaceSheetPane *EditPlaceSheetPane_MapSubView::placePane() const
{
    return qobject_cast<EditPlaceSheetPane *>(functionPane());
}

void EditPlaceSheetPane_MapSubView::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneContainerSubViewController::pathPaneContainerControllerDidFinishAddingPane();
    // The stored connection also marks that this part has run: a repeated call does not connect
    // twice, it only rebuilds.
    if (!m_mapTypeConnection) {
        // A change made anywhere in the program switches the map at once.
        m_mapTypeConnection = connect(UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged, this,
            [this](const QString &key) {
                if (key == QLatin1String(EditPlaceMapKeys::MapTypeKey))
                    applyMapType();
            });
        applyMapType();
    }
    rebuildWithPreviouslySelectedPlace(nullptr);
}

void EditPlaceSheetPane_MapSubView::applyMapType()
{
    if (m_tileSource)
        m_tileSource->setMapType(int(UserDefaults::standardUserDefaults()->integerForKey(
            QLatin1String(EditPlaceMapKeys::MapTypeKey))));
    if (m_mapView)
        m_mapView->update();
}

void EditPlaceSheetPane_MapSubView::subViewWillBeRemoved()
{
    // Callout clicks are cut off before the base class goes on with the removal.
    if (m_mapView)
        disconnect(m_mapView, nullptr, this, nullptr);
    BaseFunctionPaneContainerSubViewController::subViewWillBeRemoved();
}

void EditPlaceSheetPane_MapSubView::teardown()
{
    if (m_tornDown)
        return;
    // Set first, so that a rebuild triggered during the steps below returns at once.
    m_tornDown = true;
    // Deselecting releases the observed place, and false skips a rebuild that would serve no
    // purpose now.
    setSelectedPlace(nullptr, false);
    if (m_cameraAnimation)
        m_cameraAnimation->stop();
    // The plain pointers go before the map that owns the annotations.
    m_onMap.clear();
    m_placeObjectIDToAnnotationMap.clear();
    if (m_mapTypeConnection)
        disconnect(m_mapTypeConnection);
    BaseFunctionPaneContainerSubViewController::teardown();
}

// Moves the observer to the new place and, if asked, rebuilds with the old place passed along for
// the pin order. Choosing the same place again does nothing.
void EditPlaceSheetPane_MapSubView::setSelectedPlace(Place *place, bool rebuild)
{
    if (place == m_selectedPlace)
        return;
    Place *previous = m_selectedPlace;
    // The old place is released before the pointer changes, so its later edits no longer cause
    // rebuilds.
    if (m_placeObserver)
        m_placeObserver->flushObservedObjects();
    m_selectedPlace = place;
    if (place) {
        // The observer is made for the first selected place and reused afterwards. A coordinate
        // change does not alter the selection, so its rebuild names no previous place.
        if (!m_placeObserver)
            m_placeObserver = new ObjectsChangeObserver(
                this,
                [this](ManagedObject *, const QString &) { rebuildWithPreviouslySelectedPlace(nullptr); },
                this);
        m_placeObserver->setObjectsToObserve({place}, coordinateKeyPaths());
    }
    if (rebuild)
        rebuildWithPreviouslySelectedPlace(previous);
}

// The place must still be alive, because its identifier is read. The annotation belongs to the map
// and can be gone after the next rebuild.
const EditPlaceSheetPane_MapSubViewAnnotation *EditPlaceSheetPane_MapSubView::annotationForPlace(
    const Place *place) const
{
    if (!place)
        return nullptr;
    auto found = m_placeObjectIDToAnnotationMap.constFind(place->objectIDString());
    return found == m_placeObjectIDToAnnotationMap.constEnd() ? nullptr : found->get();
}

bool EditPlaceSheetPane_MapSubView::isCameraAnimating() const
{
    return m_cameraAnimation && m_cameraAnimation->state() == QAbstractAnimation::Running;
}

// Brings the whole view in line with the data: first the look and the hint, then the annotations,
// the pin order and the camera. It can be called at any time, and does nothing after teardown or
// before the map view exists.
void EditPlaceSheetPane_MapSubView::rebuildWithPreviouslySelectedPlace(Place *previous)
{
    if (m_tornDown || !m_mapView)
        return;
    // A deleted place counts as no selection.
    Place *selected = m_selectedPlace && m_selectedPlace->isAlive() ? m_selectedPlace : nullptr;
    const bool selectedHasCoordinate = selected && selected->hasCoordinate();

    // The look: a coordinate; no place; a place without one (frozen, with the lookup).
    BaseFunctionPaneController *pane = functionPane();
    const bool readOnly = pane && pane->isInReadOnlyMode();
    const bool frozen = selected && !selectedHasCoordinate;
    m_mapView->setMapOpacity(selectedHasCoordinate ? 1.0 : dimmedMapOpacity);
    m_mapView->setInteractionEnabled(!frozen);
    // A read-only pane still freezes the map but gets no hint, since the lookup it offers would
    // store a coordinate.
    const bool showHint = frozen && !readOnly;
    m_noCoordinateAvailableLabel->setVisible(showHint);
    m_lookupCoordinatesButton->setVisible(showHint);
    m_hintPanel->setVisible(showHint);
    if (showHint) {
        m_hintPanel->raise();
        // The panel is otherwise placed only on a resize, so it needs its geometry when it
        // appears.
        layoutViews();
    }

    // Every place with a coordinate; their annotations are kept by identifier.
    QList<ManagedObject *> places;
    if (ManagedObjectContext *context = managedObjectContext()) {
        FetchRequest request(QStringLiteral("Place"));
        request.predicate = Predicate::predicateWithFormat(QStringLiteral("coordinate != NULL"));
        QString error;
        places = context->executeFetchRequest(request, &error);
        // A failed fetch counts as finding no places, so the steps below take every pin off the
        // map.
        if (!error.isEmpty())
            places.clear();
    }
    QSet<const EditPlaceSheetPane_MapSubViewAnnotation *> fetched;
    fetched.reserve(places.size());
    QList<EditPlaceSheetPane_MapSubViewAnnotation *> added;
    // Remembers what was on the map, so that only new annotations are appended and the others keep
    // their place in the order.
    const QSet<const EditPlaceSheetPane_MapSubViewAnnotation *> before(m_onMap.cbegin(), m_onMap.cend());
    EditPlaceSheetPane_MapSubViewAnnotation *selectedAnnotation = nullptr;
    for (ManagedObject *object : std::as_const(places)) {
        auto *place = dynamic_cast<Place *>(object);
        const Coordinate *coordinate = place ? place->coordinate() : nullptr;
        if (!coordinate)
            continue;
        // An unknown identifier gets an empty entry here, which is filled next. A known place
        // keeps its annotation object, so the pointer already in m_onMap stays valid. The
        // reference must not be used after this round, as the next insertion may move entries.
        std::shared_ptr<EditPlaceSheetPane_MapSubViewAnnotation> &annotation =
            m_placeObjectIDToAnnotationMap[place->objectIDString()];
        if (!annotation)
            annotation = std::make_shared<EditPlaceSheetPane_MapSubViewAnnotation>();
        annotation->title = place->locationString();
        annotation->latitude = coordinate->latitude();
        annotation->longitude = coordinate->longitude();
        annotation->place = place;
        fetched.insert(annotation.get());
        if (!before.contains(annotation.get()))
            added.append(annotation.get());
        if (place == selected)
            selectedAnnotation = annotation.get();
    }
    // Places that lost their coordinate (or went) leave the map and are forgotten.
    m_onMap.removeIf(
        [&](EditPlaceSheetPane_MapSubViewAnnotation *annotation) { return !fetched.contains(annotation); });
    // Erasing an entry frees its annotation, so this has to follow the removal from m_onMap, which
    // would otherwise keep dangling pointers.
    for (auto it = m_placeObjectIDToAnnotationMap.begin(); it != m_placeObjectIDToAnnotationMap.end();) {
        if (!fetched.contains(it->get()))
            it = m_placeObjectIDToAnnotationMap.erase(it);
        else
            ++it;
    }
    m_onMap.append(added);
    // The previously selected place and the selected one go on top, the selected one last, so that
    // the green pin is never hidden under a red one.
    const EditPlaceSheetPane_MapSubViewAnnotation *previousAnnotation =
        previous && previous->isAlive() ? annotationForPlace(previous) : nullptr;
    // With A, B, C, D on the map, B previous and C selected, moving B gives A, C, D, B and moving
    // C gives A, D, B, C.
    for (const EditPlaceSheetPane_MapSubViewAnnotation *annotation : {previousAnnotation,
             static_cast<const EditPlaceSheetPane_MapSubViewAnnotation *>(selectedAnnotation)}) {
        if (!annotation)
            continue;
        const qsizetype index = m_onMap.indexOf(annotation);
        if (index >= 0)
            m_onMap.append(m_onMap.takeAt(index));
    }
    updatePins();

    // Without a selected annotation the camera stays where it is.
    if (selectedAnnotation) {
        MapCanvas::Camera camera = m_canvas->camera();
        camera.latitude = selectedAnnotation->latitude;
        camera.longitude = selectedAnnotation->longitude;
        camera.altitude = selectedPlaceAltitude;
        moveCamera(camera, !m_isInitialRebuild);
    }
    // The first place with a coordinate is shown by a jump, later ones by a flight. Rebuilds
    // without such a place leave the flag set, so the jump is not used up by an empty start.
    if (selectedHasCoordinate)
        m_isInitialRebuild = false;
}

// Makes one pin for each entry of m_onMap in the same order. calloutButtonClicked turns a pin's
// index back into an entry, so leaving one out here would select the wrong place.
void EditPlaceSheetPane_MapSubView::updatePins()
{
    QList<MapPin> pins;
    pins.reserve(m_onMap.size());
    for (const EditPlaceSheetPane_MapSubViewAnnotation *annotation : std::as_const(m_onMap)) {
        MapPin pin;
        pin.latitude = annotation->latitude;
        pin.longitude = annotation->longitude;
        pin.title = annotation->title;
        pin.color = annotation->place == m_selectedPlace ? MapPin::Green : MapPin::Red;
        pin.hasAccessory = true;
        pins.append(pin);
    }
    m_canvas->setPins(pins);
}

void EditPlaceSheetPane_MapSubView::moveCamera(const MapCanvas::Camera &target, bool animated)
{
    // A running flight is stopped first, or its next step would overwrite the new position. The
    // next flight then starts from wherever the camera has got to.
    if (m_cameraAnimation)
        m_cameraAnimation->stop();
    if (!animated || !GUIAnimations::animateGUIElements()) {
        m_canvas->setCamera(target);
        return;
    }
    // One animation serves all flights. It runs from 0 to 1, and each flight supplies its own end
    // points below.
    if (!m_cameraAnimation) {
        m_cameraAnimation = new QVariantAnimation(this);
        m_cameraAnimation->setDuration(cameraAnimationMs);
        m_cameraAnimation->setEasingCurve(QEasingCurve::InOutQuad);
        m_cameraAnimation->setStartValue(0.0);
        m_cameraAnimation->setEndValue(1.0);
    }
    // Flown in a straight line, the altitude changing evenly in its logarithm.
    const MapCanvas::Camera from = m_canvas->camera();
    // The last flight's handler still holds its old end points; left connected, it would move the
    // camera as well.
    disconnect(m_cameraAnimation, &QVariantAnimation::valueChanged, this, nullptr);
    connect(m_cameraAnimation, &QVariantAnimation::valueChanged, this,
        [this, from, target](const QVariant &value) {
            const double t = value.toDouble();
            MapCanvas::Camera camera;
            camera.latitude = from.latitude + (target.latitude - from.latitude) * t;
            // Takes the shorter way round the globe. From 170 to -170 the difference of -340
            // becomes 20; at three quarters the longitude is 185, which is brought back to -175.
            double longitudeDelta = target.longitude - from.longitude;
            if (longitudeDelta > 180)
                longitudeDelta -= 360;
            else if (longitudeDelta < -180)
                longitudeDelta += 360;
            camera.longitude = from.longitude + longitudeDelta * t;
            if (camera.longitude > 180)
                camera.longitude -= 360;
            else if (camera.longitude < -180)
                camera.longitude += 360;
            // Halfway between 1000000 and 10000 this gives 100000, so the zoom looks steady. Both
            // altitudes must be above zero for the logarithm.
            camera.altitude =
                std::exp(std::log(from.altitude) + (std::log(target.altitude) - std::log(from.altitude)) * t);
            // The last step uses the target itself, so rounding in the logarithm leaves no small
            // error.
            if (t >= 1.0)
                camera = target;
            m_canvas->setCamera(camera);
        });
    m_cameraAnimation->start();
}

void EditPlaceSheetPane_MapSubView::lookupCoordinates(QWidget *sender)
{
    Place *place = m_selectedPlace;
    BaseFunctionPaneController *pane = functionPane();
    // Checked here too and not only through the button's visibility, because the place or the mode
    // may have changed since the last rebuild.
    if (!place || !place->isAlive() || (pane && pane->isInReadOnlyMode()))
        return;
    // The callback may run after this object is gone, so it tests a guarded pointer before it
    // reads the selection. The map needs no update there: a stored coordinate reaches it through
    // the observer.
    QPointer<EditPlaceSheetPane_MapSubView> self(this);
    PlaceCoordinatesLookup::lookUp(place, sender, this, [self, place](BaseFloatingWidget *widget) {
        // Another place may have been chosen while the popover was open.
        if (self && self->m_selectedPlace == place && place->isAlive())
            PlaceCoordinatesLookup::storeSelection(widget, place);
    });
}

void EditPlaceSheetPane_MapSubView::calloutButtonClicked()
{
    const int selected = m_canvas->selectedPin();
    // The index may be negative or lie beyond the list, and then there is no place to select.
    if (selected < 0 || selected >= m_onMap.size())
        return;
    Place *place = m_onMap.at(selected)->place;
    EditPlaceSheetPane *pane = placePane();
    SectionedListSubViewController *list = pane ? pane->sectionedPlaceListSubViewController() : nullptr;
    if (!place || !place->isAlive() || !list)
        return;
    // The place is selected in the list and not set here directly, so the list and the map do not
    // show different selections.
    list->setSelectedObjects({kvcVariant(place)});
}
