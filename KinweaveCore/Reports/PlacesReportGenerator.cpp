/*
 * Turns place records into a report with one subheading and one three-column table per place.
 * placesWithEvents picks the events, drops places left without one and does both sorts.
 * buildReportElements keeps that order and only lays the result out, so the title counts the
 * places shown, not those in scope.
 */
#include "KinweaveCore/Reports/PlacesReportGenerator.h"

#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QCollator>
#include <QHash>

#include <algorithm>

KW_REGISTER_REPORT_GENERATOR(PlacesReportGenerator)

namespace {
using R = ReportTextRole;
} // namespace

PlacesReportGenerator::PlacesReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseListReportGenerator(context, parent)
{
}

QString PlacesReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

QList<QPair<Place *, QList<Event *>>> PlacesReportGenerator::placesWithEvents() const
{
    // The name is kept beside the place so that the sort below compares stored strings instead of
    // building the location string again for each comparison.
    struct Entry
    {
        QString name;
        Place *place;
        QList<Event *> events;
    };
    std::vector<Entry> entries;
    for (Place *place : objectsToListAs<Place>(QStringLiteral("Place"))) {
        QList<QPair<qint64, Event *>> dated;
        for (Event *event : place->events()) {
            if (event->isAlive() && isEventTypeEnabled(event->typeIdentifier()) && !isHiddenAsPrivate(event))
                dated << qMakePair(sortKeyOfDate(event->date()), event);
        }
        // Tested after the filters, so a place whose events are all of disabled types or hidden as
        // private is left out like one without events.
        if (dated.isEmpty())
            continue;
        // Events with equal date keys fall back to their natural order. Keys and orders (5, 2),
        // (5, 1), (3, 9) come out as (3, 9), (5, 1), (5, 2). Full ties keep the order of
        // place->events().
        std::stable_sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) {
            if (a.first != b.first)
                return a.first < b.first;
            return a.second->naturalSortingOrder() < b.second->naturalSortingOrder();
        });
        QList<Event *> events;
        for (const auto &[key, event] : std::as_const(dated))
            events << event;
        entries.push_back({place->completeLocationString().trimmed(), place, events});
    }
    QCollator collator(localizationManager()->locale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers, so "Ward 2" comes before "Ward 10".
    collator.setNumericMode(true);
    std::stable_sort(entries.begin(), entries.end(),
        [&collator](const Entry &a, const Entry &b) { return collator.compare(a.name, b.name) < 0; });
    QList<QPair<Place *, QList<Event *>>> result;
    result.reserve(qsizetype(entries.size()));
    // The entries are not used again, so their event lists are moved out instead of copied.
    for (Entry &entry : entries)
        result << qMakePair(entry.place, std::move(entry.events));
    return result;
}

ReportElementList PlacesReportGenerator::buildReportElements(Message *)
{
    const QString entity = QStringLiteral("Place");
    const QList<QPair<Place *, QList<Event *>>> places = placesWithEvents();
    if (places.isEmpty())
        return nothingToListReport(entity);
    ReportElementsBuilder builder(style(), localizationManager());
    addListTitle(builder,
        countText(places.size(), "_Output_PlacesReport_OnePlace", "_Output_PlacesReport_Places"), entity);
    QHash<QString, QString> typeNames;
    for (const auto &[place, events] : places) {
        // Trimmed as in the sort, so a name of nothing but spaces counts as empty and gets the
        // placeholder heading.
        const QString name = place->completeLocationString().trimmed();
        builder.addHeading(
            name.isEmpty() ? localizedText("_Output_PlacesReport_NoName") : name, ReportTextRole::Subheading);
        std::shared_ptr<ReportTableElement> table =
            builder.addTable({localizedText("_Output_Report_Date"), localizedText("_Output_Report_Event"),
                                 localizedText("_Output_ListReport_Who")},
                {2.2, 2.4, 5.4});
        for (const Event *event : events) {
            const QString type = typeNameOfEvent(event, typeNames);
            builder.addTableRow(table.get(),
                {builder.text(dateString(event->date().trimmed()), R::TableBody),
                    builder.linkText(type, event, R::TableBody), ownerOfEvent(builder, event, R::TableBody)});
        }
    }
    return builder.takeElements();
}
