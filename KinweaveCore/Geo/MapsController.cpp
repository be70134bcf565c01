/*
 * Turns a tree's events into map pins, connecting lines, a legend and a year-by-year slideshow.
 * start() reads the events once into flat vectors that refer to each other by index, then creates
 * the data sources, whose year ranges are computed from that index. Choosing a data source, or
 * changing its span, leads to rebuild(), which filters the index, groups the hits by place, hands
 * pins and lines to the canvas and gives the data source a new legend. The slideshow has no
 * drawing path of its own: each tick moves the span of the current data source, and the data
 * source calls back into the controller to rebuild.
 */
#include "KinweaveCore/Geo/MapsController.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>

namespace {
const char *const table = MapsController::textTable;

QString text(const char *key)
{
    return L(table, key);
}

// Red leaves the switch and shares the final return, so a value outside the enum would also come
// out red.
QColor colorOfPin(MapPin::Color color)
{
    switch (color) {
    case MapPin::Green:
        return QColor(40, 170, 60);
    case MapPin::Purple:
        return QColor(140, 60, 190);
    case MapPin::Red:
        break;
    }
    return QColor(215, 40, 40);
}

// These two lists decide which event types can start or end a person's way. buildIndex() gives
// person numbers to these types alone, and the migrations data source is made from both lists
// joined, so a type added here reaches both.
const QStringList beginnings {QStringLiteral("_PersonEvent_Birth"),
    QStringLiteral("_PersonEvent_Christening"), QStringLiteral("_PersonEvent_Baptism")};
const QStringList endings {QStringLiteral("_PersonEvent_Death"), QStringLiteral("_PersonEvent_Burial"),
    QStringLiteral("_PersonEvent_Cremation")};

// The legend lists this many places with the most events.
constexpr int legendPlaces = 12;
} // namespace

// MARK: legend layer

BaseMapsControllerLegendLayer::BaseMapsControllerLegendLayer(QList<Line> lines, QObject *parent)
    : DrawingLayer(parent)
    , m_lines(std::move(lines))
{
    setNeedsDisplay();
}

int BaseMapsControllerLegendLayer::requiredHeightForWidth(int) const
{
    // One line each: long place names are shortened, not wrapped.
    return int(m_lines.size()) * lineHeight;
}

// Uses the same half-unit tolerance as drawInContext(), so the answer agrees with whether drawing
// leaves lines out. With three lines the legend needs 54; bounds of 53.6 still count as enough,
// bounds of 50 do not.
bool BaseMapsControllerLegendLayer::canShowMoreInformationForCurrentBounds() const
{
    return requiredHeightForWidth(int(bounds().width())) > bounds().height() + 0.5;
}

// Draws from the top in steps of lineHeight until the next line would no longer fit. At a height
// of 50 the lines at 0 and 18 are drawn, and the third is left out because it would end at 54.
void BaseMapsControllerLegendLayer::drawInContext(QPainter *context)
{
    QFont font = context->font();
    font.setPointSizeF(10);
    QFont bold = font;
    bold.setBold(true);
    const double width = bounds().width();
    double y = 0;
    for (const Line &line : std::as_const(m_lines)) {
        // Whole lines only: what does not fit is for the full legend.
        if (y + lineHeight > bounds().height() + 0.5)
            break;
        double x = 0;
        if (line.swatch.isValid()) {
            context->setPen(Qt::NoPen);
            context->setBrush(line.swatch);
            context->drawEllipse(QRectF(0, y + 4, 10, 10));
            x = 16;
        }
        // The font must be set before the text is shortened: the metrics are taken from the
        // painter's font, and bold text is wider.
        context->setFont(line.bold ? bold : font);
        context->setPen(QColor(30, 30, 30));
        const QString shown = QFontMetricsF(context->font()).elidedText(line.text, Qt::ElideRight, width - x);
        context->drawText(QRectF(x, y, width - x, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, shown);
        y += lineHeight;
    }
}

// MARK: data source

BaseMapsControllerDataSource::BaseMapsControllerDataSource(MapsController *controller, QString identifier,
    QString name, QString explanation, QStringList typeIdentifiers, MapPin::Color color, Kind kind)
    : QObject(controller)
    , m_controller(controller)
    , m_identifier(std::move(identifier))
    , m_name(std::move(name))
    , m_explanation(std::move(explanation))
    , m_typeIdentifiers(std::move(typeIdentifiers))
    , m_color(color)
    , m_kind(kind)
{
}

QImage BaseMapsControllerDataSource::displayPlatformImage() const
{
    // A pin of the data source's colour (two for the way from birth to death).
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it has to be cleared before anything is painted
    // on it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stem is drawn first and the head over it, so the head, with radius 8, hides the upper
    // part of the 14 long stem.
    const auto pin = [&painter](QPointF at, QColor color) {
        painter.setPen(QPen(color.darker(160), 2));
        painter.drawLine(at, at + QPointF(0, 14));
        painter.setBrush(color);
        painter.drawEllipse(at, 8, 8);
    };
    if (m_kind == Kind::Migration) {
        painter.setPen(QPen(QColor(0, 90, 200), 2, Qt::DashLine));
        painter.drawLine(QPointF(10, 24), QPointF(30, 16));
        pin(QPointF(10, 16), colorOfPin(MapPin::Green));
        pin(QPointF(30, 10), colorOfPin(MapPin::Purple));
    } else {
        pin(QPointF(20, 14), colorOfPin(m_color));
    }
    return image;
}

// Sets the range and widens the span to all of it, without a signal or a rebuild. The upper end is
// raised to minYear if needed, because std::clamp in setFromAndToYear() requires its lower bound
// not to exceed the upper one.
void BaseMapsControllerDataSource::setYearRange(qint64 minYear, qint64 maxYear)
{
    m_minYear = minYear;
    m_maxYear = std::max(minYear, maxYear);
    m_fromYear = m_minYear;
    m_toYear = m_maxYear;
}

// Both ends are clamped first and swapped afterwards if reversed. In a range of 1800 to 1900, a
// call with 1950 and 1850 gives 1900 and 1850, which becomes the span 1850 to 1900.
void BaseMapsControllerDataSource::setFromAndToYear(qint64 from, qint64 to)
{
    from = std::clamp(from, m_minYear, m_maxYear);
    to = std::clamp(to, m_minYear, m_maxYear);
    if (from > to)
        std::swap(from, to);
    // An unchanged span ends here, which spares a full rebuild when a control reports the same
    // value again.
    if (from == m_fromYear && to == m_toYear)
        return;
    m_fromYear = from;
    m_toYear = to;
    emit fromAndToYearChanged();
    if (m_controller)
        m_controller->dataSourceDidChangeFromAndToYear(this);
}

// The year stops at the present upper end, so it cannot push that end along or trigger the swap.
// With a span of 1800 to 1850, asking for 1870 gives 1850 to 1850.
void BaseMapsControllerDataSource::setFromYear(qint64 year)
{
    setFromAndToYear(std::min(year, m_toYear), m_toYear);
}

void BaseMapsControllerDataSource::setToYear(qint64 year)
{
    setFromAndToYear(m_fromYear, std::max(year, m_fromYear));
}

// The data source becomes the parent of the new layer and so owns it. The old layer is deleted
// through the event loop, after the signal, so listeners still have a live object while they
// switch over.
void BaseMapsControllerDataSource::setLegendLayer(BaseMapsControllerLegendLayer *layer)
{
    if (m_legendLayer == layer)
        return;
    BaseMapsControllerLegendLayer *old = m_legendLayer;
    m_legendLayer = layer;
    if (layer)
        layer->setParent(this);
    emit legendLayerChanged();
    // The views that showed the old one let go of it in their update.
    if (old)
        old->deleteLater();
}

// The first line is the place name, bold and with the pin colour of the data source; one line per
// event follows, such as the event's description and its owner joined by a dot. The layer is
// created without a parent, so nothing here deletes it.
BaseMapsControllerLegendLayer *BaseMapsControllerDataSource::legendLayerForAnnotation(
    const MapsAnnotation *annotation) const
{
    if (!annotation || annotation->events.isEmpty())
        return nullptr;
    QList<BaseMapsControllerLegendLayer::Line> lines;
    lines.append({annotation->placeName, colorOfPin(m_color), true});
    for (const Event *event : annotation->events) {
        QString owner;
        if (auto *personEvent = dynamic_cast<const PersonEvent *>(event))
            owner = personEvent->person() ? personEvent->person()->objectDescription().trimmed() : QString();
        else if (auto *familyEvent = dynamic_cast<const FamilyEvent *>(event))
            owner = familyEvent->family() ? familyEvent->family()->objectDescription().trimmed() : QString();
        QStringList parts;
        // Empty parts are left out so that an event without an owner or description shows no stray
        // separator.
        for (const QString &part : {event->objectDescription().trimmed(), owner})
            if (!part.isEmpty())
                parts << part;
        lines.append({parts.join(QStringLiteral(" · ")), QColor(), false});
    }
    return new BaseMapsControllerLegendLayer(lines);
}

// MARK: controller

MapsController::MapsController(ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_map(new MapCanvas(this))
{
    // The timer gets its interval here but is not started; startSlideshow() does that.
    m_slideshowTimer.setInterval(int(m_stepDelay * 1000));
    connect(&m_slideshowTimer, &QTimer::timeout, this, &MapsController::advanceSlideshow);
}

MapsController::~MapsController() = default;

// Runs its work once; later calls return at once. The index must exist before the data sources are
// created, since their year ranges are read from it. A delegate has to be set before this call to
// choose the first data source or hear of the initial rebuild.
void MapsController::start()
{
    if (m_started)
        return;
    m_started = true;
    buildIndex();
    createDataSources();
    BaseMapsControllerDataSource *first =
        m_delegate ? m_delegate->mapsControllerRequestsDataSourceToSelectFirst(this) : nullptr;
    // A choice that is not one of this controller's data sources is ignored in favour of the first
    // in the list.
    if (!first || !m_dataSources.contains(first))
        first = m_dataSources.value(0);
    setCurrentDataSource(first);
}

// Flattens events and places into vectors linked by integer indexes, so that later filtering needs
// no walk through the model objects. Events without a living place that has coordinates are left
// out altogether, dated or not. The hashes serve to number places, types and persons and are
// dropped at the end.
void MapsController::buildIndex()
{
    m_events.clear();
    m_places.clear();
    m_lifeWays.clear();
    m_lifeWayYears.clear();
    if (!m_context)
        return;
    QHash<Place *, int> placeIndex;
    QHash<QString, int> typeIndex;
    QHash<Person *, int> personIndex;
    const auto indexOfPlace = [this, &placeIndex](Place *place) -> int {
        if (!place || !place->isAlive())
            return -1;
        if (const auto found = placeIndex.constFind(place); found != placeIndex.cend())
            return *found;
        const Coordinate *coordinate = place->coordinate();
        // A place without coordinates is remembered as -1, so its other events are turned away by
        // the hash lookup without asking for the coordinate again.
        if (!coordinate)
            return placeIndex.insert(place, -1).value();
        const int index = int(m_places.size());
        m_places.push_back({place, coordinate->latitude(), coordinate->longitude()});
        placeIndex.insert(place, index);
        return index;
    };
    const auto add = [&](Event *event, Person *person) {
        if (!event->isAlive())
            return;
        const int place = indexOfPlace(event->assignedPlace());
        if (place < 0)
            return;
        const QString type = event->typeIdentifier();
        auto found = typeIndex.constFind(type);
        if (found == typeIndex.cend()) {
            found = typeIndex.insert(type, int(m_typeNames.size()));
            m_typeNames.append(type);
        }
        int personNumber = -1;
        // Only events that start or end a life get a person number; others keep -1. The two
        // vectors grow together, so one number is valid in both m_lifeWays and m_lifeWayYears.
        if (person && (beginnings.contains(type) || endings.contains(type))) {
            auto p = personIndex.constFind(person);
            if (p == personIndex.cend()) {
                p = personIndex.insert(person, int(m_lifeWays.size()));
                m_lifeWays.push_back({-1, -1});
                m_lifeWayYears.push_back(0);
            }
            personNumber = *p;
        }
        // Year 0 stands for an undated event throughout this class.
        const int year = Event::yearOfDate(event->dateAsDate());
        m_events.push_back({event, place, year, *found, personNumber});
        if (personNumber >= 0) {
            // The first event found for each end wins, and the year kept is that of the beginning.
            // A birth at place 4 in 1820 and then a burial at place 7 give {4, 7} with year 1820;
            // a death at place 9 read afterwards changes nothing.
            auto &way = m_lifeWays[size_t(personNumber)];
            if (beginnings.contains(type) && way.first < 0) {
                way.first = place;
                m_lifeWayYears[size_t(personNumber)] = year;
            } else if (endings.contains(type) && way.second < 0) {
                way.second = place;
            }
        }
    };
    // The read order carries through to the map: pins appear in the order in which their places
    // first turn up in the index, person events before family events.
    for (ManagedObject *object : m_context->objectsOfEntity(QStringLiteral("PersonEvent"))) {
        auto *event = static_cast<PersonEvent *>(object);
        add(event, event->person());
    }
    // Family events pass no person, so they never take part in a life's way.
    for (ManagedObject *object : m_context->objectsOfEntity(QStringLiteral("FamilyEvent")))
        add(static_cast<FamilyEvent *>(object), nullptr);
}

// The order of the table is the order offered to the user, and its first row is the fallback that
// start() selects. Names and explanations are looked up here once and stored in the data source as
// finished text.
void MapsController::createDataSources()
{
    struct Entry
    {
        const char *identifier;
        const char *name;
        const char *explanation;
        QStringList types;
        MapPin::Color color;
        BaseMapsControllerDataSource::Kind kind;
    };
    using Kind = BaseMapsControllerDataSource::Kind;
    const Entry entries[] = {
        {"births", "_Maps_Births", "_Maps_Births_Explanation", {QStringLiteral("_PersonEvent_Birth")},
            MapPin::Green, Kind::Events},
        {"christenings", "_Maps_Christenings", "_Maps_Christenings_Explanation",
            {QStringLiteral("_PersonEvent_Christening"), QStringLiteral("_PersonEvent_Baptism")},
            MapPin::Green, Kind::Events},
        {"marriages", "_Maps_Marriages", "_Maps_Marriages_Explanation",
            {QStringLiteral("_FamilyEvent_Marriage")}, MapPin::Purple, Kind::Events},
        {"deaths", "_Maps_Deaths", "_Maps_Deaths_Explanation", {QStringLiteral("_PersonEvent_Death")},
            MapPin::Red, Kind::Events},
        {"burials", "_Maps_Burials", "_Maps_Burials_Explanation", {QStringLiteral("_PersonEvent_Burial")},
            MapPin::Red, Kind::Events},
        {"residences", "_Maps_Residences", "_Maps_Residences_Explanation",
            {QStringLiteral("_PersonEvent_Residence"), QStringLiteral("_FamilyEvent_Residence")},
            MapPin::Purple, Kind::Events},
        {"allEvents", "_Maps_AllEvents", "_Maps_AllEvents_Explanation", {}, MapPin::Red, Kind::Events},
        {"migrations", "_Maps_Migrations", "_Maps_Migrations_Explanation", beginnings + endings,
            MapPin::Green, Kind::Migration},
    };
    for (const Entry &entry : entries) {
        auto *source = new BaseMapsControllerDataSource(this, QString::fromLatin1(entry.identifier),
            text(entry.name), text(entry.explanation), entry.types, entry.color, entry.kind);
        updateYearRange(source);
        m_dataSources.append(source);
    }
}

// Tests a single event, for yearHasEvents(). rebuild() applies the same conditions through a table
// per type, so a change to the rule has to be made in both places.
bool MapsController::eventMatches(
    const IndexedEvent &event, const BaseMapsControllerDataSource *dataSource) const
{
    if (dataSource->typeIdentifiers().isEmpty())
        return true;
    if (dataSource->kind() == BaseMapsControllerDataSource::Kind::Migration && event.person < 0)
        return false;
    return dataSource->typeIdentifiers().contains(m_typeNames.at(event.type));
}

// Finds the earliest and latest year among the matching dated events and sets the span to that
// full range. Years 0, 1850 and 1790 give 1790 to 1850; with no dated match both ends stay 0.
void MapsController::updateYearRange(BaseMapsControllerDataSource *dataSource)
{
    // The type names are compared once per type here, and each event then costs one array access
    // instead of string comparisons.
    std::vector<char> matches(size_t(m_typeNames.size()), 0);
    for (qsizetype i = 0; i < m_typeNames.size(); ++i)
        matches[size_t(i)] = dataSource->typeIdentifiers().isEmpty()
            || dataSource->typeIdentifiers().contains(m_typeNames.at(i));
    int minYear = 0, maxYear = 0;
    for (const IndexedEvent &event : m_events) {
        if (event.year == 0 || !matches[size_t(event.type)])
            continue;
        if (minYear == 0 || event.year < minYear)
            minYear = event.year;
        if (maxYear == 0 || event.year > maxYear)
            maxYear = event.year;
    }
    dataSource->setYearRange(minYear, maxYear);
}

BaseMapsControllerDataSource *MapsController::dataSourceForIdentifier(const QString &identifier) const
{
    for (BaseMapsControllerDataSource *source : m_dataSources)
        if (source->dataSourceIdentifier() == identifier)
            return source;
    return nullptr;
}

// Accepts null, which empties the map, but ignores a data source that is not in the list. The
// slideshow is stopped before the switch, so its stop is announced while the old data source is
// still current.
void MapsController::setCurrentDataSource(BaseMapsControllerDataSource *dataSource)
{
    if (dataSource == m_currentDataSource || (dataSource && !m_dataSources.contains(dataSource)))
        return;
    stopSlideshow();
    m_currentDataSource = dataSource;
    emit currentDataSourceChanged();
    if (m_delegate)
        m_delegate->mapsControllerDidChangeCurrentDataSource(this, dataSource);
    // The first rebuild fits the map to the pins whatever the setting says; later switches keep
    // the visible section unless the setting asks for a fit.
    const bool fit = !m_firstRebuildDone || m_alwaysSizeToFit;
    rebuild(fit);
    if (!m_firstRebuildDone) {
        m_firstRebuildDone = true;
        if (m_delegate)
            m_delegate->mapsControllerDidFinishInitialRebuild(this, dataSource);
    }
    updateSlideshowPossible();
}

// The index works for both lists because rebuild() appends exactly one pin per annotation, in the
// same order. The pointer leads into m_annotations and is valid until the next rebuild clears that
// vector.
const MapsAnnotation *MapsController::annotationForPin(int index) const
{
    return index >= 0 && size_t(index) < m_annotations.size() ? &m_annotations[size_t(index)] : nullptr;
}

// Makes annotations, pins and lines anew from the index in one pass over the events and one over
// the places found. Without a current data source the lists stay empty, and passing them on clears
// the map.
void MapsController::rebuild(bool fit)
{
    m_annotations.clear();
    BaseMapsControllerDataSource *source = m_currentDataSource;
    QList<MapPin> pins;
    QList<MapPolyline> lines;
    int eventCount = 0;
    if (source) {
        // Undated events belong to no span: they show only while every year is shown.
        const bool allYears =
            source->fromYear() == source->minYear() && source->toYear() == source->maxYear();
        std::vector<char> matches(size_t(m_typeNames.size()), 0);
        for (qsizetype i = 0; i < m_typeNames.size(); ++i)
            matches[size_t(i)] =
                source->typeIdentifiers().isEmpty() || source->typeIdentifiers().contains(m_typeNames.at(i));
        const bool migration = source->kind() == BaseMapsControllerDataSource::Kind::Migration;
        // Maps each indexed place to its annotation, or -1 while it has none, so events of one
        // place gather in one pin without a search.
        std::vector<int> annotationOfPlace(m_places.size(), -1);
        for (const IndexedEvent &event : m_events) {
            if (!matches[size_t(event.type)] || (migration && event.person < 0))
                continue;
            if (event.year == 0 ? !allYears
                                : (event.year < source->fromYear() || event.year > source->toYear()))
                continue;
            int &slot = annotationOfPlace[size_t(event.place)];
            if (slot < 0) {
                slot = int(m_annotations.size());
                const IndexedPlace &place = m_places[size_t(event.place)];
                MapsAnnotation annotation;
                annotation.place = place.place;
                annotation.latitude = place.latitude;
                annotation.longitude = place.longitude;
                m_annotations.push_back(annotation);
            }
            // The reference is taken after the push_back above, which may move the vector's
            // contents.
            MapsAnnotation &annotation = m_annotations[size_t(slot)];
            annotation.events.append(event.event);
            // Undated events count towards the pin but leave its years alone. Because 0 means no
            // year yet, the first dated event sets firstYear directly; a plain minimum would stay
            // at 0.
            if (event.year != 0) {
                annotation.firstYear =
                    annotation.firstYear == 0 ? event.year : std::min(annotation.firstYear, event.year);
                annotation.lastYear = std::max(annotation.lastYear, event.year);
            }
            ++eventCount;
        }
        pins.reserve(qsizetype(m_annotations.size()));
        for (MapsAnnotation &annotation : m_annotations) {
            annotation.placeName = annotation.place->completeLocationString();
            MapPin pin;
            pin.latitude = annotation.latitude;
            pin.longitude = annotation.longitude;
            pin.color = source->pinColor();
            if (migration) {
                // The colour follows the first indexed event shown at the place, so a place with
                // both births and deaths still gets one colour. first() is valid because an
                // annotation is created together with its first event.
                const bool aBeginning = beginnings.contains(annotation.events.first()->typeIdentifier());
                pin.color = aBeginning ? MapPin::Green : MapPin::Purple;
            }
            pin.title = annotation.placeName;
            pin.subtitle = LF(table, annotation.events.size() == 1 ? "_Maps_OneEvent" : "_Maps_Events",
                int(annotation.events.size()));
            // Adds the years of the events shown, for example " (1790 – 1850)", or " (1850)" when
            // they all share one year. A place with undated events alone gets no years.
            if (m_displayMinimalOrMaximal && annotation.firstYear != 0)
                pin.subtitle += annotation.firstYear == annotation.lastYear
                    ? QStringLiteral(" (%1)").arg(annotation.firstYear)
                    : QStringLiteral(" (%1 – %2)").arg(annotation.firstYear).arg(annotation.lastYear);
            pin.hasAccessory = true;
            pins.append(pin);
        }
        if (migration && m_displayConnectionLines) {
            for (size_t i = 0; i < m_lifeWays.size(); ++i) {
                const auto [born, died] = m_lifeWays[i];
                // A line needs two known, different places; someone who was born and died in the
                // same place has none.
                if (born < 0 || died < 0 || born == died)
                    continue;
                // The year of the beginning alone decides. With a span of 1800 to 1850, a person
                // born in 1820 who died in 1890 keeps the line, even though the event of death is
                // filtered out.
                const int year = m_lifeWayYears[i];
                if (year == 0 ? !allYears : (year < source->fromYear() || year > source->toYear()))
                    continue;
                MapPolyline line;
                // The points hold longitude as x and latitude as y, the reverse of the usual
                // spoken order.
                line.coordinates = {
                    QPointF(m_places[size_t(born)].longitude, m_places[size_t(born)].latitude),
                    QPointF(m_places[size_t(died)].longitude, m_places[size_t(died)].latitude)};
                lines.append(line);
            }
        }
    }
    // The canvas gets its new pins before the optional fit, which would otherwise work on the
    // previous ones. The delegate is told last, when annotations, map and legend all agree.
    m_map->setPins(pins);
    m_map->setPolylines(lines);
    if (fit)
        sizeToFit();
    updateLegend(eventCount);
    if (m_delegate)
        m_delegate->mapsControllerDidFinishRebuild(this, source);
}

// Builds a heading with the span, the totals, a colour key for migrations and the places with the
// most events. When the span shows nothing the layer is still replaced, by one without lines, so
// no outdated legend remains.
void MapsController::updateLegend(int eventCount)
{
    BaseMapsControllerDataSource *source = m_currentDataSource;
    if (!source)
        return;
    QList<BaseMapsControllerLegendLayer::Line> lines;
    if (!m_annotations.empty()) {
        const QString years = source->minYear() == 0 ? QString()
            : source->fromYear() == source->toYear()
            ? QString::number(source->fromYear())
            : QStringLiteral("%1 – %2").arg(source->fromYear()).arg(source->toYear());
        lines.append(
            {years.isEmpty() ? source->displayName() : source->displayName() + QStringLiteral(", ") + years,
                colorOfPin(source->pinColor()), true});
        lines.append({LF(table, "_Maps_Legend_EventsAtPlaces", eventCount, int(m_annotations.size())),
            QColor(), false});
        if (source->kind() == BaseMapsControllerDataSource::Kind::Migration) {
            lines.append({text("_Maps_Legend_BirthPlaces"), colorOfPin(MapPin::Green), false});
            lines.append({text("_Maps_Legend_DeathPlaces"), colorOfPin(MapPin::Purple), false});
        }
        std::vector<const MapsAnnotation *> byCount;
        byCount.reserve(m_annotations.size());
        for (const MapsAnnotation &annotation : m_annotations)
            byCount.push_back(&annotation);
        // Caps the sorted part at the number of places present, since partial_sort needs its
        // middle to lie within the range. With 5 places all are sorted; with 300 just the top 12
        // are put in order. Places with equal counts come in no fixed order.
        const size_t shown = std::min(byCount.size(), size_t(legendPlaces));
        std::partial_sort(byCount.begin(), byCount.begin() + qsizetype(shown), byCount.end(),
            [](const MapsAnnotation *a, const MapsAnnotation *b) {
                return a->events.size() > b->events.size();
            });
        for (size_t i = 0; i < shown; ++i)
            lines.append({QStringLiteral("%1: %2").arg(byCount[i]->placeName).arg(byCount[i]->events.size()),
                QColor(), false});
    }
    source->setLegendLayer(new BaseMapsControllerLegendLayer(lines));
}

void MapsController::sizeToFit()
{
    m_map->fitToPins();
}

void MapsController::showAllYears()
{
    if (BaseMapsControllerDataSource *source = m_currentDataSource)
        source->setFromAndToYear(source->minYear(), source->maxYear());
}

// Changes to a data source that is not current are kept in it but need no redraw now; they take
// effect when it is selected. The visible section of the map stays, as rebuild() is called without
// a fit.
void MapsController::dataSourceDidChangeFromAndToYear(BaseMapsControllerDataSource *dataSource)
{
    if (dataSource != m_currentDataSource)
        return;
    if (m_delegate)
        m_delegate->mapsControllerDidFromAndToYear(this, dataSource);
    rebuild(false);
}

// The flag is never reset, so a run of failing tiles leads to one message in the controller's
// lifetime.
void MapsController::tilesFailedToLoad()
{
    if (m_reportedTileFailure)
        return;
    m_reportedTileFailure = true;
    if (m_delegate)
        m_delegate->mapsControllerDisplayMessage(this, text("_Maps_TilesFailed"));
}

// The delay is held at 0.1 seconds or more, because a QTimer interval of 0 would fire on every
// pass of the event loop. The default of 4.0 becomes 4000 milliseconds.
void MapsController::setSlideshowStepDelay(double seconds)
{
    m_stepDelay = std::max(0.1, seconds);
    m_slideshowTimer.setInterval(int(m_stepDelay * 1000));
}

// Switching off takes the position from the map at once; switching on just records the setting.
void MapsController::setShowUserPosition(bool show)
{
    m_showUserPosition = show;
    if (!show)
        m_map->setUserPosition({}, false);
}

void MapsController::setDisplayConnectionLinesIfPresent(bool display)
{
    if (m_displayConnectionLines == display)
        return;
    m_displayConnectionLines = display;
    // Before the first rebuild the stored value is enough, since that rebuild reads it.
    if (m_firstRebuildDone)
        rebuild(false);
}

void MapsController::setDisplayMinimalOrMaximalValuesIfPresent(bool display)
{
    if (m_displayMinimalOrMaximal == display)
        return;
    m_displayMinimalOrMaximal = display;
    if (m_firstRebuildDone)
        rebuild(false);
}

// Stepping needs at least two different years; a minYear of 0 means there is no dated event.
bool MapsController::slideshowPossible() const
{
    const BaseMapsControllerDataSource *source = m_currentDataSource;
    return source && source->minYear() > 0 && source->minYear() < source->maxYear();
}

// Keeps the last announced answer so that the signal goes out when the answer changes, not on
// every switch of data source.
void MapsController::updateSlideshowPossible()
{
    const bool possible = slideshowPossible();
    if (possible == m_slideshowPossible)
        return;
    m_slideshowPossible = possible;
    emit slideshowPossibleChanged(possible);
}

// Needs a current data source, which advanceSlideshow() has checked before calling. Both ends are
// inclusive, and undated events never count.
bool MapsController::yearHasEvents(qint64 from, qint64 to) const
{
    const BaseMapsControllerDataSource *source = m_currentDataSource;
    for (const IndexedEvent &event : m_events)
        if (event.year >= from && event.year <= to && event.year != 0 && eventMatches(event, source))
            return true;
    return false;
}

void MapsController::startSlideshow()
{
    if (slideshowRunning() || !slideshowPossible())
        return;
    BaseMapsControllerDataSource *source = m_currentDataSource;
    // The first picture: the current from year, or the very first year, with one step of years.
    const qint64 from = m_startAtCurrentFromYear ? source->fromYear() : source->minYear();
    // With the default step of 9, a range starting in 1800 opens with 1800 to 1809, ten years
    // counting both ends. Setting the span rebuilds the map, so the first picture is up before the
    // timer starts.
    source->setFromAndToYear(from, std::min(source->maxYear(), from + m_yearStep));
    if (m_sizeToFitWithEachStep)
        sizeToFit();
    m_slideshowTimer.start();
    emit slideshowRunningChanged(true);
    if (m_delegate)
        m_delegate->mapsControllerDidStartSlideshow(this);
}

void MapsController::stopSlideshow()
{
    if (!slideshowRunning())
        return;
    // slideshowRunning() reads the timer, so it must be stopped before the signal for listeners to
    // see the new state.
    m_slideshowTimer.stop();
    emit slideshowRunningChanged(false);
    if (m_delegate)
        m_delegate->mapsControllerDidStopSlideshow(this);
}

// Moves the upper end on by one step and stops at the last year. It also works as a single manual
// step while the timer is idle, as stopSlideshow() then does nothing.
void MapsController::advanceSlideshow()
{
    BaseMapsControllerDataSource *source = m_currentDataSource;
    if (!source || source->toYear() >= source->maxYear()) {
        stopSlideshow();
        return;
    }
    // From 1800 to 1809 the next end is 1818. If 1810 to 1818 holds no matching event, the end
    // moves to 1827 and 1810 to 1827 is tested, and so on; the step is at least 1, so maxYear ends
    // the search.
    qint64 to = std::min(source->maxYear(), source->toYear() + m_yearStep);
    // Steps that would show nothing new are skipped.
    while (m_jumpOverEmptyYears && to < source->maxYear() && !yearHasEvents(source->toYear() + 1, to))
        to = std::min(source->maxYear(), to + m_yearStep);
    // Either the start stays and the span grows, 1800 to 1818, or a window of one step moves
    // along, 1809 to 1818.
    const qint64 from =
        m_onlyIncreaseToYear ? source->fromYear() : std::max(source->minYear(), to - m_yearStep);
    source->setFromAndToYear(from, to);
    if (m_sizeToFitWithEachStep)
        sizeToFit();
    // Stopping together with the last picture saves an idle tick and reports the end straight
    // away.
    if (to >= source->maxYear())
        stopSlideshow();
}
