/*
 * Turns persons, families or places into a title and, for each subject, a line of counts, a map
 * picture where one can be drawn, and a table of places. Both canGenerate and buildReportElements
 * start from liveBaseObjects, so they agree on which subjects count. placesOfSubject collects the
 * events, sorts them by date and groups them by place; the counts, the map and the table all read
 * that one result. The option for places without coordinates has to be set before the report is
 * built, because placesOfSubject reads it then. The map availability flag is process-wide and
 * plays no part in building.
 */
#include "KinweaveCore/Reports/MapReportGenerator.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Geo/OfflineMapTileSource.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportImageElement.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QHash>

#include <algorithm>

KW_REGISTER_REPORT_GENERATOR(MapReportGenerator)

namespace {
namespace K = ReportGeneratorKeys;
using R = ReportTextRole;

// Returns a reference to one flag for the whole process, so the setter changes the value that
// later calls read.
bool &mapKitAvailable()
{
    static bool available = true;
    return available;
}

// A person's own events come first, then those of the families; the stable sort in placesOfSubject
// keeps this order among equal dates. A null subject, or one that is neither person nor family,
// gives an empty list.
QList<Event *> eventsOfSubject(BaseObject *subject)
{
    QList<Event *> events;
    if (auto *person = dynamic_cast<Person *>(subject)) {
        for (PersonEvent *event : person->events())
            events << event;
        for (Family *family : person->familiesWithPersonAsParent()) {
            if (family->isAlive())
                for (FamilyEvent *event : family->events())
                    events << event;
        }
    } else if (auto *family = dynamic_cast<Family *>(subject)) {
        for (FamilyEvent *event : family->events())
            events << event;
    }
    return events;
}

// The subject's places with coordinates as pins on the offline world map, fitted to them.
QImage mapOfPlaces(const QList<MapReportGenerator::PlaceEvents> &places)
{
    QList<MapPin> pins;
    for (const MapReportGenerator::PlaceEvents &entry : places) {
        // A place without a coordinate gets no pin but stays in the list, so the table still shows
        // it.
        if (const Coordinate *coordinate = entry.place->coordinate()) {
            MapPin pin;
            pin.latitude = coordinate->latitude();
            pin.longitude = coordinate->longitude();
            pins.append(pin);
        }
    }
    // The null image tells buildReportElements to leave the picture out.
    if (pins.isEmpty())
        return {};
    // Declared before the canvas, which gets a pointer to it: locals are destroyed in reverse
    // order, so the tile source outlives the canvas.
    OfflineMapTileSource tiles;
    MapCanvas map;
    map.setTileSource(&tiles);
    map.setViewportSize(MapReportGenerator::mapSize);
    map.setPins(pins);
    // The fit is given neither size nor pins as arguments, so both must be set on the canvas
    // before this call.
    map.fitToPins(30);
    // Not closer than a region: the offline map shows coasts and borders, not streets.
    MapCanvas::Camera camera = map.camera();
    // Raises a low camera and leaves a high one alone: 500,000 becomes 3,000,000, while 8,000,000
    // stays. The camera is a local copy, so it has to be set on the map again.
    camera.altitude = std::max(camera.altitude, 3'000'000.0);
    map.setCamera(camera);
    return map.renderImage(MapReportGenerator::mapSize);
}

QString subjectName(BaseObject *subject)
{
    if (auto *place = dynamic_cast<Place *>(subject))
        return place->completeLocationString();
    return subject->objectDescription().trimmed();
}
} // namespace

bool MapReportGenerator::appleMapKitIsAvailable()
{
    return mapKitAvailable();
}

void MapReportGenerator::setAppleMapKitAvailable(bool available)
{
    mapKitAvailable() = available;
}

MapReportGenerator::MapReportGenerator(ManagedObjectContext *context, QObject *parent)
    : PersonRecordReportGenerator(context, parent)
{
}

QString MapReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void MapReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    // The base class sees the controller first, even a null one; the null check guards just the
    // option read below.
    PersonRecordReportGenerator::configureWithOptionsController(controller);
    if (!controller)
        return;
    const QVariant include =
        controller->valueForKey(QString::fromLatin1(MapReportKeys::IncludePlacesWithoutCoordinatesOption));
    // An invalid variant means the controller has no value, and the current setting stays, which
    // is true unless the setter changed it.
    if (include.isValid())
        m_includeWithoutCoordinates = include.toBool();
}

// Keeps the order in which the objects were set and skips null pointers as well as objects that
// are no longer alive.
QList<BaseObject *> MapReportGenerator::liveBaseObjects() const
{
    QList<BaseObject *> live;
    for (BaseObject *object : m_baseObjects) {
        if (object && object->isAlive())
            live << object;
    }
    return live;
}

bool MapReportGenerator::canGenerate(Message *error) const
{
    // A refusal by the base class returns at once, so whatever message it left is not overwritten
    // by the one below.
    if (!PersonRecordReportGenerator::canGenerate(error))
        return false;
    if (!liveBaseObjects().isEmpty())
        return true;
    if (error)
        *error = Message::make(K::TextTable, "_Report_Error_NoPersonSelected");
    return false;
}

QList<MapReportGenerator::PlaceEvents> MapReportGenerator::placesOfSubject(BaseObject *subject) const
{
    QList<PlaceEvents> places;
    // A place as subject is its own single entry without events. It is returned before the
    // coordinate option is looked at, so it is listed even when places without coordinates are
    // excluded.
    if (auto *place = dynamic_cast<Place *>(subject)) {
        places.append(PlaceEvents {place, {}});
        return places;
    }
    QList<Event *> events = eventsOfSubject(subject);
    std::stable_sort(events.begin(), events.end(), [](const Event *a, const Event *b) {
        const QDateTime da = a->dateAsDate(), db = b->dateAsDate();
        // If just one date is valid, that event goes first. Two invalid dates compare as equal,
        // which keeps the ordering consistent for the sort: 1900, undated, 1850 becomes 1850,
        // 1900, undated.
        if (da.isValid() != db.isValid())
            return da.isValid();
        return da.isValid() && da < db;
    });
    // Holds positions in the list rather than pointers to entries, because appending may move the
    // entries in memory.
    QHash<Place *, qsizetype> indexOfPlace;
    for (Event *event : std::as_const(events)) {
        Place *place = event->isAlive() ? event->assignedPlace() : nullptr;
        if (!place || !place->isAlive())
            continue;
        if (!m_includeWithoutCoordinates && !place->hasCoordinate())
            continue;
        auto found = indexOfPlace.constFind(place);
        // The first event at a place fixes the place's position and later ones join it: A in 1850,
        // B in 1860 and A in 1870 give A with two events, then B with one.
        if (found == indexOfPlace.cend()) {
            // The size is read before the append, so it is the index the new entry is about to
            // get.
            indexOfPlace.insert(place, places.size());
            places.append(PlaceEvents {place, {event}});
        } else {
            places[*found].events.append(event);
        }
    }
    return places;
}

ReportElementList MapReportGenerator::buildReportElements(Message *)
{
    ReportElementsBuilder builder(style(), localizationManager());
    const QList<BaseObject *> subjects = liveBaseObjects();
    BaseObject *first = subjects.value(0);
    // A single subject gives the title its name and link. With several, the title is the report's
    // name and each subject gets a heading in the loop below.
    ReportRichText title = subjects.size() == 1 ? builder.linkText(subjectName(first), first, R::Title)
                                                : builder.text(reportName(), R::Title);
    // Gives the linked and the plain title the same colour.
    title.setColor(builder.look(R::Title).color);
    builder.addTitle(title, reportName());

    for (BaseObject *subject : subjects) {
        if (subjects.size() > 1)
            builder.addHeading(subjectName(subject));
        const QList<PlaceEvents> places = placesOfSubject(subject);
        if (places.isEmpty()) {
            builder.addParagraph(builder.text(localizedText("_Output_MapReport_NoPlaces"), R::Body));
            continue;
        }
        int withCoordinates = 0;
        for (const PlaceEvents &entry : places)
            withCoordinates += entry.place->hasCoordinate() ? 1 : 0;
        // The first value fills %1 and the second %2: five places, three of them with coordinates,
        // pass 5 and then 3.
        builder.addParagraph(builder.text(localizedText("_Output_MapReport_PlacesWithCoordinates")
                                              .arg(places.size())
                                              .arg(withCoordinates),
                                 R::Small),
            R::Small);
        const QImage map = mapOfPlaces(places);
        if (!map.isNull()) {
            auto picture = std::make_shared<ReportImageElement>(map, QSizeF(mapSize));
            picture->setHorizontalElementWidth(ReportImageElement::FullWidth);
            builder.addElement(picture);
        }
        std::shared_ptr<ReportTableElement> table = builder.addTable(
            {localizedText("_Output_Report_Place"), localizedText("_Output_MapReport_Latitude"),
                localizedText("_Output_MapReport_Longitude"), localizedText("_Output_Report_Events")},
            {3.6, 2.0, 2.0, 3.4});
        for (const PlaceEvents &entry : places) {
            QString latitude, longitude;
            if (const Coordinate *coordinate = entry.place->coordinate()) {
                // Two lines in one cell: the readable form, then the decimal degrees with five
                // places, so 52.52 ends as 52.52000. The float conversion affects the readable
                // line alone.
                latitude = QStringLiteral("%1\n%2")
                               .arg(Coordinate::userReadableLatitude(float(coordinate->latitude())))
                               .arg(coordinate->latitude(), 0, 'f', 5);
                longitude = QStringLiteral("%1\n%2")
                                .arg(Coordinate::userReadableLongitude(float(coordinate->longitude())))
                                .arg(coordinate->longitude(), 0, 'f', 5);
            } else {
                // The note stands in the latitude column, and the longitude cell stays empty.
                latitude = localizedText("_Output_MapReport_NoCoordinates");
            }
            QStringList happenings;
            for (const Event *event : entry.events) {
                const QString date = event->date().trimmed();
                // An undated event is listed by its type name alone, without a trailing space.
                happenings << (date.isEmpty() ? typeNameOfEvent(event)
                                              : typeNameOfEvent(event) + QLatin1Char(' ') + dateString(date));
            }
            builder.addTableRow(table.get(),
                {builder.linkText(entry.place->completeLocationString(), entry.place, R::TableBody),
                    builder.text(latitude, R::TableBody), builder.text(longitude, R::TableBody),
                    builder.text(happenings.join(QStringLiteral("; ")), R::TableBody)},
                entry.place);
        }
    }
    return builder.takeElements();
}
