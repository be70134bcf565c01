/*
 * Turns the parts of a book into a two-column table of titles and page numbers. entries() walks
 * the book two levels deep, filters the parts and looks up their pages in the stored map;
 * buildReportElements then lays out one row per entry. Since the map both supplies the numbers and
 * decides which parts are dropped, it has to be set before the elements are built.
 */
#include "KinweaveCore/Books/TableOfContentsReportGenerator.h"

#include "KinweaveCore/Books/BookItemTypes.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

KW_REGISTER_REPORT_GENERATOR(TableOfContentsReportGenerator)

namespace {
using R = ReportTextRole;

// The book's own front pages are not listed in its contents.
bool isListed(const BookBaseItem *item)
{
    const QString type = item->type();
    return type != QLatin1String(BookItemType::TableOfContents)
        && type != QLatin1String(BookItemType::TitlePage);
}
} // namespace

TableOfContentsReportGenerator::TableOfContentsReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BookPageReportGenerator(context, parent)
{
}

QString TableOfContentsReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void TableOfContentsReportGenerator::setPagesOfBookParts(const QHash<QString, int> &pages)
{
    m_pages = pages;
    // An empty map returns to the state without pages, in which entries() keeps parts whose page
    // is unknown.
    m_hasPages = !pages.isEmpty();
}

QList<TableOfContentsReportGenerator::Entry> TableOfContentsReportGenerator::entries() const
{
    QList<Entry> entries;
    Book *book = this->book();
    if (!book)
        return entries;
    const auto add = [&](BookBaseItem *item, int level) {
        if (!item->isAlive() || !isListed(item))
            return false;
        const QString title = item->localizedSectionTitle().trimmed();
        if (title.isEmpty())
            return false;
        // value() gives 0 for an ID that is not in the map. With the map {A: 3}, part B gets page
        // 0 and is dropped below; with an empty map both A and B stay, each with page 0.
        const int page = m_pages.value(item->objectIDString());
        if (m_hasPages && page <= 0)
            return false;
        entries << Entry {item, level, title, page};
        return true;
    };
    for (BookBaseItem *top : book->orderedChildren()) {
        add(top, 0);
        // Only chapters are opened. The filters of a chapter do not reach its sections: below a
        // chapter without a title, titled sections are still listed at level 1.
        if (dynamic_cast<BookChapter *>(top)) {
            for (BookBaseItem *section : top->orderedChildren())
                add(section, 1);
        }
    }
    return entries;
}

ReportElementList TableOfContentsReportGenerator::buildReportElements(Message *)
{
    ReportElementsBuilder builder(style(), localizationManager());
    const QList<Entry> list = entries();
    if (list.isEmpty()) {
        builder.addParagraph(builder.text(localizedText("_Output_TableOfContentsReport_Empty"), R::Body));
        return builder.takeElements();
    }
    std::shared_ptr<ReportTableElement> table = builder.addTable({}, {12, 1.6});
    for (const Entry &entry : list) {
        ReportTextRun look = builder.look(R::TableBody);
        if (entry.level == 0)
            look.weight = QFont::DemiBold;
        const QString indent = entry.level > 0 ? QStringLiteral("\u2003\u2003") : QString();
        // Copied after the weight is set, so that a chapter's number is as bold as its title.
        ReportTextRun pageLook = look;
        pageLook.alignment = Qt::AlignRight;
        // An unknown page leaves its cell blank instead of printing 0.
        builder.addTableRow(table.get(),
            {ReportRichText(indent + entry.title, look),
                ReportRichText(entry.page > 0 ? QString::number(entry.page) : QString(), pageLook)});
    }
    return builder.takeElements();
}
