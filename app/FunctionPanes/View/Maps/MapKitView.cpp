/*
 * Turns a list of model objects into pins on a map canvas. Setting a new list, or putting the view
 * into another parent, runs rebuildAnnotations, which groups events by place, makes an annotation
 * for each place or picture, derives the pins from these and fits the camera. A pin carries the
 * index of its annotation, so pins and annotations have to be replaced together. A callout click
 * follows that index back to the annotation and finds the place again by its object ID before the
 * delegate hears of it. After teardown neither delegate nor context is left, and a click reports
 * nothing.
 */
#include "app/FunctionPanes/View/Maps/MapKitView.h"

#include "app/FunctionPanes/View/Maps/MapsTileSource.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"
#include "platform/MapCanvas.h"
#include "platform/Widgets/MapView.h"

#include <QEvent>
#include <QHash>
#include <QLabel>

#include <cmath>

namespace {

// The events of a person: its own, then those of the families it is a partner in.
void appendEventsOfPerson(Person *person, QList<Event *> &events)
{
    for (PersonEvent *event : person->events())
        events.append(event);
    // Family events count only where the person is a partner; the events of the family it is a
    // child in are not collected.
    for (Family *family : person->familiesWithPersonAsParent())
        for (FamilyEvent *event : family->events())
            events.append(event);
}

// A place handed in directly starts with an empty event list and may keep it; its pin then has no
// subtitle and is green.
struct PlaceGroup
{
    Place *place = nullptr;
    QList<ManagedObject *> events;
};

} // namespace

MapKitView::MapKitView(const QRect &frame, ManagedObjectContext *context, QWidget *parent)
    : QWidget(parent)
    , m_canvas(new MapCanvas(this))
    , m_tileSource(new MapsTileSource(this))
    , m_context(context)
{
    setObjectName(QStringLiteral("MapKitView"));
    setGeometry(frame);
    m_canvas->setTileSource(m_tileSource);
    m_mapView = new MapView(m_canvas, this);
    m_mapView->setObjectName(QStringLiteral("mapView"));
    connect(m_mapView, &MapView::calloutAccessoryClicked, this, [this] { calloutButtonClicked(); });

    m_noDataHelpLabel = new QLabel(L("Localizable", "MapWidgetView_NoPlacesText"), this);
    m_noDataHelpLabel->setObjectName(QStringLiteral("noDataHelpLabel"));
    m_noDataHelpLabel->setAlignment(Qt::AlignCenter);
    m_noDataHelpLabel->setWordWrap(true);
    QFont font = m_noDataHelpLabel->font();
    font.setPointSize(13);
    m_noDataHelpLabel->setFont(font);
    // The label lies over the map, so mouse events have to pass through it.
    m_noDataHelpLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_noDataHelpLabel->hide();
    // Laid out by hand, because a widget that is not yet shown gets its resize event only when it
    // is shown; until then map, canvas and label would have no useful size.
    layoutSubviews();
}

MapKitView::~MapKitView()
{
    teardown();
}

// Runs twice when MapKitWidget destroys the view, once from there and once from the destructor
// here, so each step must bear repeating. The pins go first, as their indexes refer to the
// annotations cleared after them.
void MapKitView::teardown()
{
    m_delegate = nullptr;
    if (m_canvas)
        m_canvas->setPins({});
    m_objectsForPlaces.clear();
    m_annotations.clear();
    m_context = nullptr;
}

void MapKitView::setObjectsForPlaces(const QList<ManagedObject *> &objects)
{
    if (objects.isSharedWith(m_objectsForPlaces))
        return;
    m_objectsForPlaces = objects;
    rebuildAnnotations();
}

void MapKitView::setMapType(int type)
{
    m_tileSource->setMapType(type);
}

int MapKitView::mapType() const
{
    return m_tileSource->mapType();
}

// Objects that are not events are skipped, and an event without a type gives its date alone. Dated
// "1900" with kind "Birth", followed by an undated "Residence", the result is "1900 - Birth,
// Residence".
QString MapKitView::subtitleForEvents(const QList<ManagedObject *> &events)
{
    QStringList parts;
    for (ManagedObject *object : events) {
        auto *event = dynamic_cast<Event *>(object);
        if (!event)
            continue;
        const QString date = event->date().trimmed();
        ConclusionType *type = event->conclusionType();
        const QString kind = type ? type->localizedTypeNameStringForDisplay() : QString();
        if (date.isEmpty())
            parts.append(kind);
        else if (kind.isEmpty())
            parts.append(date);
        else
            parts.append(date + QStringLiteral(" - ") + kind);
    }
    return parts.join(QStringLiteral(", "));
}

// Works in three steps: collect groups and pictures, write the annotations, make the pins. The
// annotation list must be complete before the pins are made, since a pin stores the position of
// its annotation.
void MapKitView::rebuildAnnotations()
{
    // Places in the order they are first met, each with the events at it.
    QList<PlaceGroup> groups;
    // Maps an object ID to a position in groups. Positions stay right when the list grows, whereas
    // pointers to its elements would not.
    QHash<QString, qsizetype> groupIndex;
    const auto groupOf = [&](Place *place) -> PlaceGroup * {
        // Also takes a null place, so that addEvents can pass on an event without one. Dead places
        // and those without coordinate get no group and thus no pin.
        if (!place || !place->isAlive() || !place->hasCoordinate())
            return nullptr;
        const QString key = place->objectIDString();
        auto found = groupIndex.constFind(key);
        if (found == groupIndex.constEnd()) {
            found = groupIndex.insert(key, groups.size());
            groups.append(PlaceGroup {place, {}});
        }
        // Valid only until the next group is appended, which may move the list's storage;
        // addEvents uses it at once and does not keep it.
        return &groups[*found];
    };
    const auto addEvents = [&](const QList<Event *> &events) {
        for (Event *event : events)
            if (event && event->isAlive())
                if (PlaceGroup *group = groupOf(event->assignedPlace()))
                    group->events.append(event);
    };
    QList<MediaPicture *> pictures;
    for (ManagedObject *object : std::as_const(m_objectsForPlaces)) {
        if (!object || !object->isAlive())
            continue;
        if (auto *person = dynamic_cast<Person *>(object)) {
            QList<Event *> events;
            appendEventsOfPerson(person, events);
            addEvents(events);
        } else if (auto *family = dynamic_cast<Family *>(object)) {
            QList<Event *> events;
            // Only the members' own events are taken here. Unlike for a single person, the events
            // of other families in which a member is a partner stay out.
            for (Person *member : family->allPersonsInFamily())
                for (PersonEvent *event : member->events())
                    events.append(event);
            for (FamilyEvent *event : family->events())
                events.append(event);
            addEvents(events);
        } else if (auto *place = dynamic_cast<Place *>(object)) {
            // The call is made for its side effect: it creates the group, so the place gets a pin
            // even without events.
            groupOf(place);
        } else if (auto *event = dynamic_cast<Event *>(object)) {
            addEvents({event});
        } else if (auto *picture = dynamic_cast<MediaPicture *>(object)) {
            // Pictures wait in a list of their own, which puts their annotations behind those of
            // the places whatever the order of the given objects.
            if (picture->hasCoordinateFromExif())
                pictures.append(picture);
        }
    }

    m_annotations.clear();
    for (const PlaceGroup &group : std::as_const(groups)) {
        MapKitViewPointAnnotation annotation;
        annotation.place = group.place;
        annotation.placeObjectID = group.place->objectIDString();
        annotation.title = group.place->locationString();
        annotation.subtitle = subtitleForEvents(group.events);
        // Used without a null check, relying on groupOf having let in only places with a
        // coordinate.
        const Coordinate *coordinate = group.place->coordinate();
        annotation.latitude = coordinate->latitude();
        annotation.longitude = coordinate->longitude();
        for (ManagedObject *event : group.events) {
            annotation.hasPersonEvents = annotation.hasPersonEvents || dynamic_cast<PersonEvent *>(event);
            annotation.hasFamilyEvents = annotation.hasFamilyEvents || dynamic_cast<FamilyEvent *>(event);
        }
        m_annotations.append(annotation);
    }
    // A picture's annotation keeps its null place, empty ID and unset flags. It therefore gets a
    // green pin without callout button, and calloutButtonClicked would stop at the empty ID.
    for (MediaPicture *picture : std::as_const(pictures)) {
        MapKitViewPointAnnotation annotation;
        annotation.title = picture->title();
        annotation.latitude = picture->latitudeFromExifData();
        annotation.longitude = picture->longitudeFromExifData();
        m_annotations.append(annotation);
    }

    QList<MapPin> pins;
    QList<QPointF> coordinates;
    pins.reserve(m_annotations.size());
    for (qsizetype i = 0; i < m_annotations.size(); ++i) {
        const MapKitViewPointAnnotation &annotation = m_annotations.at(i);
        MapPin pin;
        pin.latitude = annotation.latitude;
        pin.longitude = annotation.longitude;
        pin.title = annotation.title;
        pin.subtitle = annotation.subtitle;
        // Person events only red, family events only purple, both or neither green.
        pin.color = annotation.hasPersonEvents == annotation.hasFamilyEvents
            ? MapPin::Green
            : (annotation.hasPersonEvents ? MapPin::Red : MapPin::Purple);
        // A picture's pin has nothing more to show.
        pin.hasAccessory = annotation.place != nullptr;
        pin.userData = int(i);
        pins.append(pin);
        // Longitude is x and latitude is y, the reverse of the order in which the two are usually
        // spoken.
        coordinates.append(QPointF(annotation.longitude, annotation.latitude));
    }
    m_canvas->setPins(pins);
    // Brings the canvas's viewport size up to date first, because the camera is fitted to that
    // size in the next step.
    layoutSubviews();
    MapCanvas::Camera camera = MapCanvas::cameraFitting(coordinates, m_canvas->viewportSize());
    // Keeps a single pin, or pins close together, from zooming in too far: a fit at 50000 is
    // raised to 200000, one at 900000 stays.
    camera.altitude = std::max(camera.altitude, minimumAltitude);
    m_canvas->setCamera(camera);

    const bool empty = m_annotations.isEmpty();
    m_noDataHelpLabel->setVisible(empty);
    m_mapView->setMapOpacity(empty ? emptyMapOpacity : 1.0);
    m_mapView->setInteractionEnabled(!empty);
}

void MapKitView::calloutButtonClicked()
{
    const int selected = m_canvas->selectedPin();
    if (selected < 0 || selected >= m_canvas->pins().size())
        return;
    // The way back from pin to annotation; it is range-checked because the index is only as good
    // as the list it was made from.
    const int index = m_canvas->pins().at(selected).userData.toInt();
    if (index < 0 || index >= m_annotations.size())
        return;
    // The place may have been deleted since the pins were made: it is looked up again.
    const MapKitViewPointAnnotation &annotation = m_annotations.at(index);
    if (annotation.placeObjectID.isEmpty() || !m_delegate || !m_context)
        return;
    auto *place = dynamic_cast<Place *>(m_context->objectForID(annotation.placeObjectID));
    if (!place || !place->isAlive())
        return;
    m_delegate->mapKitViewDidSelectPlace(this, place);
}

// The change is also reported when the view loses its parent; the check for a parent leaves that
// case without a rebuild.
bool MapKitView::event(QEvent *event)
{
    // Put into another view: the objects may have changed meanwhile.
    if (event->type() == QEvent::ParentChange && parentWidget())
        rebuildAnnotations();
    return QWidget::event(event);
}

void MapKitView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void MapKitView::layoutSubviews()
{
    const QRect bounds = rect();
    m_mapView->setGeometry(bounds);
    m_canvas->setViewportSize(bounds.size());
    // The text keeps 20 points from each edge and is centred in height. In a view of 200 by 200
    // the inset is 160 by 160, and a label 40 high lands at y = 20 + (160 - 40) / 2 = 80. In a
    // view lower than 40 the inset height turns negative, and the label's height is held at 0.
    const QRect inset = bounds.adjusted(20, 20, -20, -20);
    const int height = std::min(inset.height(), m_noDataHelpLabel->heightForWidth(inset.width()));
    m_noDataHelpLabel->setGeometry(inset.x(), int(std::floor(inset.y() + (inset.height() - height) / 2.0)),
        inset.width(), std::max(height, 0));
}
