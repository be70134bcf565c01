/*
 * Lists the events of the chosen persons and their families as one table ordered by date. The
 * private sort gathers the events through the base class and reads each date once; both the public
 * list and the table builder take their order from it, so the two agree. The builder then writes
 * one row per event, reusing packed cell texts that repeat.
 */
#include "KinweaveCore/Reports/EventsReportGenerator.h"

#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QHash>

#include <algorithm>

KW_REGISTER_REPORT_GENERATOR(EventsReportGenerator)

namespace {
using R = ReportTextRole;
} // namespace

EventsReportGenerator::EventsReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseListReportGenerator(context, parent)
{
}

QString EventsReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

QList<Event *> EventsReportGenerator::listedEvents() const
{
    QList<Event *> sorted;
    const std::vector<Listed> listed = sortedEvents();
    sorted.reserve(qsizetype(listed.size()));
    for (const Listed &entry : listed)
        sorted << entry.event;
    return sorted;
}

std::vector<EventsReportGenerator::Listed> EventsReportGenerator::sortedEvents() const
{
    // Scope and privacy are applied while the persons are gathered, event types while their events
    // are. An object that isn't a Person would be dropped silently by the cast in objectsToListAs.
    const QList<Event *> events = eventsOfPersons(objectsToListAs<Person>(QStringLiteral("Person")));
    // Each date is read once: sorting compares far more often than there are events.
    struct Entry
    {
        qint64 date;
        double typeOrder;
        Listed listed;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(events.size()));
    for (Event *event : events) {
        QString date = event->date();
        // The key must be taken before the string is moved into the entry on the next line.
        const qint64 key = sortKeyOfDate(date);
        entries.push_back({key, event->naturalSortingOrder(), {event, std::move(date)}});
    }
    // Undated events end up last because their key is later than every date. With equal dates the
    // type's order decides: orders 2 and 1 on one day come out as 1, 2. Full ties keep the order
    // in which eventsOfPersons gave them.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.typeOrder < b.typeOrder;
    });
    std::vector<Listed> sorted;
    sorted.reserve(entries.size());
    // The reference is not const, so the date strings are moved rather than copied.
    for (Entry &entry : entries)
        sorted.push_back(std::move(entry.listed));
    return sorted;
}

ReportElementList EventsReportGenerator::buildReportElements(Message *)
{
    const QString entity = QStringLiteral("Person");
    const std::vector<Listed> events = sortedEvents();
    if (events.empty())
        return nothingToListReport(entity);
    ReportElementsBuilder builder(style(), localizationManager());
    addListTitle(builder,
        countText(qsizetype(events.size()), "_Output_EventsReport_OneEvent", "_Output_EventsReport_Events"),
        entity);
    std::shared_ptr<ReportTableElement> table =
        builder.addTable({localizedText("_Output_Report_Date"), localizedText("_Output_Report_Event"),
                             localizedText("_Output_ListReport_Who"), localizedText("_Output_Report_Place")},
            {2.2, 2.2, 3.6, 3.6});
    // The texts of types, persons, families and places are made and packed once each: a person has
    // several events, a place many.
    using Packed = ReportTableElement::PackedText;
    QHash<QString, QString> typeNames;
    QHash<const ManagedObject *, Packed> owners;
    QHash<const Place *, Packed> places;
    const ReportTextRun body = builder.look(R::TableBody);
    const ReportTextRun link = builder.linkLook(R::TableBody);
    // Events in the order of their dates: one date often follows itself.
    QString lastDate;
    Packed lastDateText;
    for (const auto &[event, date] : events) {
        const QString type = typeNameOfEvent(event, typeNames);
        const ManagedObject *ownerObject = ownerObjectOfEvent(event);
        auto owner = owners.constFind(ownerObject);
        if (owner == owners.cend())
            owner = owners.insert(ownerObject, table->packText(ownerOfEvent(builder, event, R::TableBody)));
        const Place *placeObject = event->assignedPlace();
        auto place = places.constFind(placeObject);
        if (place == places.cend())
            place = places.insert(placeObject, table->packText(event->locationString().trimmed(), body));
        // A run count of 0 means no date is packed yet, so a first event with an empty date, equal
        // to the initial lastDate, still gets its text. Raw strings are compared: "1850", "1850",
        // "1851" pack twice.
        if (lastDateText.runCount == 0 || date != lastDate) {
            lastDate = date;
            lastDateText = table->packText(dateString(date.trimmed()), body);
        }
        // Cells follow the header's order. The type text is packed for each row because it carries
        // that event's own ID for its link.
        table->addPackedRow({lastDateText, table->packText(type, link, event->objectIDString()),
            owner.value(), place.value()});
    }
    return builder.takeElements();
}
