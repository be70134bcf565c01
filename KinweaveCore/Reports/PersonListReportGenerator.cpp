/*
 * Builds a table of persons, one row each, under a title that carries their count. personsInOrder
 * fetches and sorts the persons; buildReportElements then walks that list once, so the count in
 * the title and the rows come from the same result. The option fields filled by
 * configureWithOptionsController decide both the sort and the columns. Headers, widths and cells
 * are built under the same conditions in the same order, which keeps each cell below its own
 * header.
 */
#include "KinweaveCore/Reports/PersonListReportGenerator.h"

#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QCollator>

#include <algorithm>

KW_REGISTER_REPORT_GENERATOR(PersonListReportGenerator)

namespace {
using R = ReportTextRole;
} // namespace

PersonListReportGenerator::PersonListReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseListReportGenerator(context, parent)
{
}

QString PersonListReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void PersonListReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseListReportGenerator::configureWithOptionsController(controller);
    readOptionProperties(controller, {"sortOrder", "showPlaces", "showAge", "showParents"});
}

QList<Person *> PersonListReportGenerator::personsInOrder() const
{
    const QList<Person *> persons = objectsToListAs<Person>(QStringLiteral("Person"));
    // Sort keys made once per person: a tree may hold a hundred thousand.
    struct Keyed
    {
        Person *person;
        qint64 date;
        QCollatorSortKey name;
    };
    // Names are compared by the rules of the report's language, without regard to case, and digits
    // by their value, so "Henry 2" comes before "Henry 10".
    QCollator collator(localizationManager()->locale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(persons.size()));
    for (Person *person : persons) {
        const QString name =
            m_sortOrder == SortByFirstName ? person->cached_fullName() : person->cached_fullNameForSorting();
        // Without the sort by birth every date key is 0, so the comparison below falls through to
        // the name. With it, persons of equal date keys are ordered by their sorting name, and
        // those equal in both stay as fetched.
        keyed.push_back(
            {person, m_sortOrder == SortByBirthDate ? sortKeyOfDate(person->cached_birthDate()) : 0,
                collator.sortKey(name)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.name.compare(b.name) < 0;
    });
    QList<Person *> ordered;
    ordered.reserve(persons.size());
    for (const Keyed &entry : keyed)
        ordered << entry.person;
    return ordered;
}

ReportElementList PersonListReportGenerator::buildReportElements(Message *)
{
    const QString entity = QStringLiteral("Person");
    const QList<Person *> persons = personsInOrder();
    if (persons.isEmpty())
        return nothingToListReport(entity);

    ReportElementsBuilder builder(style(), localizationManager());
    addListTitle(builder,
        countText(persons.size(), "_Output_ListReport_OnePerson", "_Output_ListReport_Persons"), entity);
    QStringList headers {localizedText("_Output_Report_Name"), localizedText("_Output_Report_Born"),
        localizedText("_Output_Report_Died")};
    // One relative width per header. The date columns need 3.0 when the place shares the cell and
    // 1.6 for the date alone.
    QList<qreal> widths {3.4, m_showPlaces ? 3.0 : 1.6, m_showPlaces ? 3.0 : 1.6};
    if (m_showAge) {
        headers << localizedText("_Output_PersonListReport_Age");
        widths << 1.2;
    }
    if (m_showParents) {
        headers << localizedText("_Output_Report_Parents");
        widths << 3.4;
    }
    std::shared_ptr<ReportTableElement> table = builder.addTable(headers, widths);
    // Looks at the first event of the type only. If it is absent or hidden as private the cell
    // stays empty, but the person keeps the row.
    const auto lifeEvent = [this](const Person *person, const char *identifier) {
        const PersonEvent *event = person->firstEventWithIdentifier(QLatin1String(identifier));
        return event && !isHiddenAsPrivate(event) ? dateAndPlaceOfEvent(event, m_showPlaces) : QString();
    };
    for (Person *person : persons) {
        QList<ReportRichText> cells {builder.linkText(nameOf(person), person, R::TableBody),
            builder.text(lifeEvent(person, ModelKeys::PersonEventBirthIdentifier), R::TableBody),
            builder.text(lifeEvent(person, ModelKeys::PersonEventDeathIdentifier), R::TableBody)};
        if (m_showAge)
            cells << builder.text(person->displayPersonAge(), R::TableBody);
        if (m_showParents) {
            ReportRichText parents = builder.text(QString(), R::TableBody);
            // Cleared only once a parent has been written, not after the first pass of the loop.
            // With a hidden father and a mother Anna the cell reads "Anna", without a leading
            // comma.
            bool first = true;
            for (Person *parent : person->allParents()) {
                if (isHiddenAsPrivate(parent))
                    continue;
                if (!first)
                    parents.append(builder.text(QStringLiteral(", "), R::TableBody));
                parents.append(builder.linkText(nameOf(parent), parent, R::TableBody));
                first = false;
            }
            cells << parents;
        }
        builder.addTableRow(table.get(), cells, person);
    }
    return builder.takeElements();
}
