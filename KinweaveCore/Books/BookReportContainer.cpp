#include "KinweaveCore/Books/BookReportContainer.h"

#include "KinweaveCore/Books/TableOfContentsReportGenerator.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectSection.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookFamilyBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonBasedReportGeneratorSection.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

namespace {
constexpr char textTable[] = "CoreBooks";
// Room above a section heading that follows other content, in points.
constexpr qreal sectionHeadingSpacingBefore = 18;

BookChapter *chapterOfItem(BookBaseItem *item)
{
    for (BookBaseItem *current = item; current; current = current->parentItem()) {
        if (auto *chapter = dynamic_cast<BookChapter *>(current))
            return chapter;
    }
    return nullptr;
}

bool isSection(const BookBaseItem *item)
{
    return dynamic_cast<const BookBaseReportGeneratorSection *>(item)
        || dynamic_cast<const BookBaseObjectSection *>(item);
}

// Person and family sections and the report sections about several persons or families make one
// report per entry.
bool makesReportPerEntry(const BookBaseItem *item)
{
    return dynamic_cast<const BookBaseObjectSection *>(item)
        || dynamic_cast<const BookPersonBasedReportGeneratorSection *>(item)
        || dynamic_cast<const BookFamilyBasedReportGeneratorSection *>(item);
}

// The entries such a section makes its reports of.
QList<BookBaseItem *> entriesOfItem(BookBaseItem *item)
{
    QList<BookBaseItem *> entries;
    if (auto *section = dynamic_cast<BookBaseObjectSection *>(item)) {
        for (BookBaseObjectReportGenerator *entry : section->orderedBaseObjectReportGenerators())
            entries << entry;
    } else if (dynamic_cast<BookPersonBasedReportGeneratorSection *>(item)
        || dynamic_cast<BookFamilyBasedReportGeneratorSection *>(item)) {
        entries = item->orderedChildren();
    }
    return entries;
}

// One report: the item's edits, else what its generator makes now.
ReportElementList reportOfItem(BookBaseItem *item, Message *error)
{
    if (item->isEdited()) {
        ReportElementList edited = item->editedReportElements();
        if (edited.isEmpty())
            failWith(error, Message::make(textTable, "_BookReport_Error_EditsUnreadable"));
        return edited;
    }
    BaseReportGenerator *generator = item->configuredReportGenerator();
    if (!generator) {
        failWith(error, Message::make(textTable, "_BookReport_Error_NoReport"));
        return {};
    }
    return generator->generateReportElementsWithError(error);
}
} // namespace

std::unique_ptr<BookReportContainer> BookReportContainer::bookReportContainerForBookItem(
    BookBaseItem *item, Book *book, int reportGeneratorMode)
{
    if (!item || !book)
        return nullptr;
    std::shared_ptr<BaseReportGeneratorBaseStyle> style =
        BaseReportGeneratorBaseStyle::newStyleWithIdentifier(book->style());
    if (book->styleFontScaling() > 0)
        style->setFontScaling(book->styleFontScaling());
    auto renderer = std::make_shared<ReportPageBackgroundRenderer>();
    renderer->setLocalizationManager(
        LocalizationManager::localizationManagerForIdentifier(book->localizationIdentifier()));
    renderer->setShowPageNumber(true);
    if (book->pageBackgroundPageNumberAlignment() > 0)
        renderer->setPageNumberAlignment(book->pageBackgroundPageNumberAlignment());
    return std::unique_ptr<BookReportContainer>(
        new BookReportContainer(item, book, reportGeneratorMode, std::move(renderer), std::move(style)));
}

BookReportContainer::BookReportContainer(BookBaseItem *item, Book *book, int mode,
    std::shared_ptr<ReportPageBackgroundRenderer> renderer,
    std::shared_ptr<BaseReportGeneratorBaseStyle> style)
    : ReportContainer(std::move(renderer), std::move(style))
    , m_bookItem(item)
    , m_book(book)
    , m_mode(mode)
{
}

BookReportContainer::~BookReportContainer() = default;

BookBaseItem *BookReportContainer::containingSection() const
{
    for (BookBaseItem *current = m_bookItem; current; current = current->parentItem()) {
        if (isSection(current))
            return current;
    }
    return nullptr;
}

bool BookReportContainer::opensChapter() const
{
    if (m_opensChapter >= 0)
        return m_opensChapter == 1;
    BookChapter *chapter = chapterOfItem(m_bookItem);
    return chapter && (chapter == m_bookItem || chapter->orderedChildren().value(0) == containingSection());
}

ReportElementList BookReportContainer::reportElements(Message *error)
{
    return reportElements(error, true);
}

ReportElementList BookReportContainer::reportElements(Message *error, bool addBookChapterAndSectionElements)
{
    if (!m_bookItem || m_bookItem->isDeleted()) {
        failWith(error, Message::make(textTable, "_BookReport_Error_NoReport"));
        return {};
    }
    ReportElementList content;
    Message reason;
    // A section edited by hand shows its edits for every entry inside it.
    BookBaseItem *section = containingSection();
    BookBaseItem *source = section && section != m_bookItem && section->isEdited() ? section : m_bookItem;
    if (!appendContentOfItem(source, content, &reason)) {
        if (error)
            *error = reason;
        return {};
    }
    if (!addBookChapterAndSectionElements)
        return content;
    ReportElementList elements;
    BookChapter *chapter = chapterOfItem(m_bookItem);
    const bool withChapterHeading = chapter && (m_mode != wholeBookMode || opensChapter());
    if (withChapterHeading)
        appendHeading(chapter, true, elements);
    if (section)
        appendHeading(section, false, elements);
    elements << content;
    if (m_mode == wholeBookMode && withChapterHeading && !elements.isEmpty()) {
        const QList<BookBaseItem *> topLevel = m_book->orderedChildren();
        if (!topLevel.isEmpty() && topLevel.first() != chapter)
            elements.first()->setStartsNewPage(true);
    }
    return elements;
}

bool BookReportContainer::appendContentOfItem(
    BookBaseItem *item, ReportElementList &elements, Message *error) const
{
    Message firstError;
    bool made = false;
    if (dynamic_cast<BookChapter *>(item)) {
        // A chapter shows its sections, each under its heading.
        for (BookBaseItem *child : item->orderedChildren()) {
            ReportElementList part;
            Message reason;
            if (!appendContentOfItem(child, part, &reason)) {
                if (firstError.isEmpty())
                    firstError = reason;
                continue;
            }
            ReportElementList heading;
            appendHeading(child, false, heading);
            if (made && !heading.isEmpty())
                heading.first()->setSpacingBefore(sectionHeadingSpacingBefore);
            elements << heading << part;
            made = true;
        }
    } else if (!item->isEdited() && makesReportPerEntry(item)) {
        const bool newPageForEntries = item->alwaysWantsNewPageForItems();
        const QList<BookBaseItem *> entries = entriesOfItem(item);
        for (qsizetype index = 0; index < entries.size(); ++index) {
            BookBaseItem *entry = entries.at(index);
            if (!reportMakingProgress(float(index) / float(entries.size())))
                break;
            Message reason;
            ReportElementList report = reportOfItem(entry, &reason);
            if (report.isEmpty()) {
                if (firstError.isEmpty())
                    firstError = reason;
                continue;
            }
            if (made && newPageForEntries)
                report.first()->setStartsNewPage(true);
            elements << report;
            made = true;
        }
        if (!made && firstError.isEmpty())
            firstError = Message::make(textTable, "_BookReport_Error_SectionEmpty");
    } else {
        ReportElementList report = reportOfItem(item, &firstError);
        made = !report.isEmpty();
        elements << report;
    }
    if (!made) {
        if (firstError.isEmpty())
            firstError = Message::make(textTable, "_BookReport_Error_NoReport");
        if (error)
            *error = firstError;
    }
    return made;
}

void BookReportContainer::appendHeading(BookBaseItem *item, bool chapter, ReportElementList &elements) const
{
    const QString title = item ? item->localizedSectionTitle() : QString();
    if (title.isEmpty())
        return;
    const std::shared_ptr<BaseReportGeneratorBaseStyle> look = style();
    const ReportTextRole role = chapter ? ReportTextRole::Title : ReportTextRole::Heading;
    ReportTextRun run = look->runForRole(role);
    const QColor color = look->colorWithKey(QString::fromLatin1(
        chapter ? ReportStyleKeys::BookChapterTitleColorKey : ReportStyleKeys::BookSectionTitleColorKey));
    if (color.isValid())
        run.color = color;
    auto heading = std::make_shared<ReportTextElement>(ReportRichText(title, run));
    heading->setKeepWithNext(true);
    heading->addAttribute(
        {{QString::fromLatin1(ReportElementKeys::BookPartAttribute), QVariant(item->objectIDString())}});
    heading->setSpacingAfter(look->spacingAfterRole(role));
    elements << heading;
}

QList<TableOfContentsReportGenerator *> BookReportContainer::tableOfContentsGenerators() const
{
    QList<TableOfContentsReportGenerator *> generators;
    QList<BookBaseItem *> pending;
    if (m_bookItem && m_bookItem->isAlive())
        pending << m_bookItem;
    while (!pending.isEmpty()) {
        BookBaseItem *item = pending.takeFirst();
        // An item edited by hand shows its edits, not a new contents.
        if (item->type() == QLatin1String(BookItemType::TableOfContents) && !item->isEdited()) {
            if (auto *contents =
                    qobject_cast<TableOfContentsReportGenerator *>(item->configuredReportGenerator()))
                generators << contents;
        }
        // Contents stand in chapters; the entries of a section never hold one.
        if (dynamic_cast<BookChapter *>(item))
            pending << item->orderedChildren();
    }
    return generators;
}

bool BookReportContainer::showsPagesOfBookParts() const
{
    return !tableOfContentsGenerators().isEmpty();
}

void BookReportContainer::setPagesOfBookParts(const QHash<QString, int> &pages)
{
    for (TableOfContentsReportGenerator *contents : tableOfContentsGenerators())
        contents->setPagesOfBookParts(pages);
}
