/*
 * Lists couples as a table with one row per family. couplesInOrder picks and sorts the families,
 * and buildReportElements derives the columns from the options and the data before it fills the
 * rows. Headers, widths and cells are appended under the same conditions and in the same order, so
 * a new column has to be added in all three places. Partners, marriages and divorces are checked
 * with isHiddenAsPrivate before their text reaches a cell.
 */
#include "KinweaveCore/Reports/MarriageListReportGenerator.h"

#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/DeniedDivorce.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QCollator>

#include <algorithm>

KW_REGISTER_REPORT_GENERATOR(MarriageListReportGenerator)

namespace {
using R = ReportTextRole;
} // namespace

MarriageListReportGenerator::MarriageListReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseListReportGenerator(context, parent)
{
}

QString MarriageListReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void MarriageListReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseListReportGenerator::configureWithOptionsController(controller);
    // These strings are the names of the class's Q_PROPERTY entries, so a renamed property must be
    // renamed here too.
    readOptionProperties(controller, {"sortOrder", "showPlaces", "showChildrenCount"});
}

QList<Family *> MarriageListReportGenerator::couplesInOrder() const
{
    // Holds the sort keys of one family, worked out once so that the comparisons need not parse
    // dates or collate names again.
    struct Keyed
    {
        Family *family;
        qint64 date;
        QCollatorSortKey name;
    };
    QCollator collator(localizationManager()->locale());
    // Must be set before the first sortKey call, as the keys are made with the collator's current
    // settings.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<Keyed> keyed;
    for (Family *family : objectsToListAs<Family>(QStringLiteral("Family"))) {
        if (!family->man() && !family->woman())
            continue;
        // When sorting by name all dates are 0, so the comparison falls through to the name. Any
        // order other than SortByMarriageDate acts this way.
        keyed.push_back(
            {family, m_sortOrder == SortByMarriageDate ? sortKeyOfDate(family->marriageDate()) : 0,
                collator.sortKey(family->familyName())});
    }
    // Couples with equal date keys are ordered by name, regardless of case: "adam" comes before
    // "Berg". Full ties keep the order in which the families were listed.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.name.compare(b.name) < 0;
    });
    QList<Family *> ordered;
    ordered.reserve(qsizetype(keyed.size()));
    for (const Keyed &entry : keyed)
        ordered << entry.family;
    return ordered;
}

ReportElementList MarriageListReportGenerator::buildReportElements(Message *)
{
    const QString entity = QStringLiteral("Family");
    const QList<Family *> couples = couplesInOrder();
    if (couples.isEmpty())
        return nothingToListReport(entity);

    // Gives null both for an event that is absent and for one hidden as private, so the two look
    // the same in the table.
    const auto eventOf = [this](const Family *family, const char *identifier) -> const FamilyEvent * {
        const bool divorce = qstrcmp(identifier, ModelKeys::FamilyEventDivorceIdentifier) == 0;
        const FamilyEvent *event = divorce ? DeniedDivorce::divorceOf(family)
                                           : family->firstEventWithIdentifier(QLatin1String(identifier));
        return event && !isHiddenAsPrivate(event) ? event : nullptr;
    };
    // The divorce column only when some couple has one.
    const bool divorces = std::any_of(couples.cbegin(), couples.cend(), [&eventOf](const Family *family) {
        // Uses the same filter as the cells, so a divorce hidden as private does not bring up the
        // column.
        return eventOf(family, ModelKeys::FamilyEventDivorceIdentifier) != nullptr;
    });

    ReportElementsBuilder builder(style(), localizationManager());
    addListTitle(builder,
        countText(
            couples.size(), "_Output_MarriageListReport_OneCouple", "_Output_MarriageListReport_Couples"),
        entity);
    QStringList headers {localizedText("_Output_MarriageListReport_Partner"),
        localizedText("_Output_MarriageListReport_Partner"),
        localizedText("_Output_MarriageListReport_Married")};
    // Event columns are wider when they hold a place beside the date.
    const qreal eventWidth = m_showPlaces ? 3.0 : 1.8;
    QList<qreal> widths {3.0, 3.0, eventWidth};
    if (divorces) {
        headers << localizedText("_Output_MarriageListReport_Divorced");
        widths << eventWidth;
    }
    if (m_showChildrenCount) {
        headers << localizedText("_Output_Report_Children");
        widths << 1.2;
    }
    std::shared_ptr<ReportTableElement> table = builder.addTable(headers, widths);
    // A missing partner yields an empty cell, so the other columns stay in position. A private one
    // yields a neutral text without name or link.
    const auto partner = [this, &builder](Person *person) {
        if (!person)
            return builder.text(QString(), R::TableBody);
        if (isHiddenAsPrivate(person))
            return builder.text(localizedText("_Output_ListReport_PrivatePerson"), R::TableBody);
        return builder.linkText(nameOf(person), person, R::TableBody);
    };
    for (Family *family : couples) {
        QList<ReportRichText> cells {partner(family->man()), partner(family->woman()),
            builder.text(
                dateAndPlaceOfEvent(eventOf(family, ModelKeys::FamilyEventMarriageIdentifier), m_showPlaces),
                R::TableBody)};
        // Depends on the column, not on this couple: a family without a divorce still needs its
        // cell.
        if (divorces)
            cells << builder.text(
                dateAndPlaceOfEvent(eventOf(family, ModelKeys::FamilyEventDivorceIdentifier), m_showPlaces),
                R::TableBody);
        if (m_showChildrenCount) {
            const int children = family->numberOfChildren();
            // No children gives an empty cell instead of a 0.
            cells << builder.text(children > 0 ? QString::number(children) : QString(), R::TableBody);
        }
        builder.addTableRow(table.get(), cells, family);
    }
    return builder.takeElements();
}
