/*
 * Turns the sources of the database into a table with one row each and a count of their citations.
 * The options are read first; sourcesInOrder then filters and sorts by them, and
 * buildReportElements puts the ordered list into a title, a summary and the table. What counts as
 * a citation is decided in citationCount alone, so the filter, the order, the total and the last
 * column agree with each other.
 */
#include "KinweaveCore/Reports/SourcesReportGenerator.h"

#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceContainer.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QCollator>

#include <algorithm>

KW_REGISTER_REPORT_GENERATOR(SourcesReportGenerator)

namespace {
using R = ReportTextRole;
} // namespace

SourcesReportGenerator::SourcesReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseListReportGenerator(context, parent)
{
}

QString SourcesReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void SourcesReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseListReportGenerator::configureWithOptionsController(controller);
    readOptionProperties(controller, {"sortOrder", "showAuthor", "hideUncited"});
}

int SourcesReportGenerator::citationCount(const Source *source) const
{
    int count = 0;
    for (const SourceRelation *citation : source->sourceRelations()) {
        const SourceContainer *record = citation->sourceContainer();
        // A relation without a record, to a deleted record or to one hidden as private does not
        // count: five relations of which one leads to a deleted and one to a hidden record give 3.
        if (record && record->isAlive() && !isHiddenAsPrivate(record))
            ++count;
    }
    return count;
}

QList<Source *> SourcesReportGenerator::sourcesInOrder() const
{
    // Count and collation key are computed once per source, so the sort compares ready values and
    // does not walk the relations again for each comparison.
    struct Keyed
    {
        Source *source;
        int citations;
        QCollatorSortKey title;
    };
    QCollator collator(localizationManager()->locale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers: "Book 9" comes before "Book 10".
    collator.setNumericMode(true);
    std::vector<Keyed> keyed;
    for (Source *source : objectsToListAs<Source>(QStringLiteral("Source"))) {
        const int citations = citationCount(source);
        // A source cited by hidden records alone has a count of 0 and is dropped here too.
        if (m_hideUncited && citations == 0)
            continue;
        keyed.push_back({source, citations, collator.sortKey(source->title().trimmed())});
    }
    const bool byCitations = m_sortOrder == SortByCitations;
    // Counts 3, 7, 3 with titles B, C, A give C, A, B when sorting by citations: the larger count
    // first, equal counts by title. Sources equal in both keep the order in which they were
    // fetched.
    std::stable_sort(keyed.begin(), keyed.end(), [byCitations](const Keyed &a, const Keyed &b) {
        if (byCitations && a.citations != b.citations)
            return a.citations > b.citations;
        return a.title.compare(b.title) < 0;
    });
    QList<Source *> ordered;
    ordered.reserve(qsizetype(keyed.size()));
    for (const Keyed &entry : keyed)
        ordered << entry.source;
    return ordered;
}

ReportElementList SourcesReportGenerator::buildReportElements(Message *)
{
    const QString entity = QStringLiteral("Source");
    const QList<Source *> sources = sourcesInOrder();
    if (sources.isEmpty())
        return nothingToListReport(entity);

    ReportElementsBuilder builder(style(), localizationManager());
    int total = 0;
    // Runs parallel to sources: the row loop reads counts.at(i) for sources.at(i), so neither list
    // may be reordered or filtered on its own.
    QList<int> counts;
    counts.reserve(sources.size());
    for (const Source *source : sources) {
        counts << citationCount(source);
        total += counts.constLast();
    }
    addListTitle(builder,
        countText(sources.size(), "_Output_SourcesReport_OneSource", "_Output_SourcesReport_Sources")
            + QStringLiteral(" · ")
            + countText(total, "_Output_SourcesReport_OneCitation", "_Output_SourcesReport_Citations"),
        entity);
    // A column that no listed source fills stays out.
    const auto anySource = [&sources](QString (Source::*field)() const) {
        return std::any_of(sources.cbegin(), sources.cend(),
            [field](const Source *source) { return !(source->*field)().trimmed().isEmpty(); });
    };
    const bool authors = m_showAuthor && anySource(&Source::author);
    const bool dates = anySource(&Source::date);
    const bool references = anySource(&Source::referenceNumber);
    QStringList headers {localizedText("_Output_SourcesReport_Source")};
    QList<qreal> widths {4.4};
    const auto column = [&headers, &widths](bool shown, const QString &header, qreal width) {
        // Header and width are added together or not at all, and the row loop tests the same flags
        // in the same order; otherwise cells would land under the wrong header.
        if (shown) {
            headers << header;
            widths << width;
        }
    };
    column(authors, localizedText("_Output_SourcesReport_Author"), 2.8);
    column(dates, localizedText("_Output_Report_Date"), 1.7);
    column(references, localizedText("_Output_SourcesReport_ReferenceNumber"), 1.7);
    column(true, localizedText("_Output_SourcesReport_Cited"), 1.1);
    std::shared_ptr<ReportTableElement> table = builder.addTable(headers, widths);
    for (qsizetype i = 0; i < sources.size(); ++i) {
        Source *source = sources.at(i);
        const QString name = source->title().trimmed();
        QList<ReportRichText> cells {builder.linkText(
            name.isEmpty() ? localizedText("_Output_SourcesReport_Untitled") : name, source, R::TableBody)};
        if (authors)
            cells << builder.text(source->author().trimmed(), R::TableBody);
        if (dates)
            cells << builder.text(dateString(source->date().trimmed()), R::TableBody);
        if (references)
            cells << builder.text(source->referenceNumber().trimmed(), R::TableBody);
        cells << builder.text(QString::number(counts.at(i)), R::TableBody);
        builder.addTableRow(table.get(), cells, source);
    }
    return builder.takeElements();
}
