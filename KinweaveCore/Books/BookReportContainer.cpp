/*
 * Assembles the report elements of one book item, with the chapter and section headings that
 * belong above them, and sets up the page background from the book's settings. The factory builds
 * style and renderer and hands them to the container; reportElements then collects the content
 * through appendContentOfItem, puts headings in front and sets the page breaks. Edits made by hand
 * take the place of generated reports throughout. The table of contents methods find the contents
 * generators inside the item and pass them the pages of the book's parts.
 */
#include "KinweaveCore/Books/BookReportContainer.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookPageBackgroundRenderer.h"
#include "KinweaveCore/Books/BookTitlePageReportGenerator.h"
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
// The ground of a chapter that has no colour of its own and no template to take one from.
const QColor defaultChapterColor = QColor(70, 110, 160);

BookChapter *chapterOfItem(BookBaseItem *item)
{
    // The walk starts at the item itself, so a chapter is its own chapter; null means the item
    // stands outside any chapter.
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
        // These sections have no typed entry list, so their ordered children serve as the entries.
        entries = item->orderedChildren();
    }
    return entries;
}

// The colour of a chapter's ground: its own highlight, else its page colour, else the template's.
QColor chapterGroundColor(BookChapter *chapter, Book *book)
{
    // An invalid colour makes the renderer's groundRect empty, so items outside a chapter get no
    // ground. With a chapter the result is a valid colour, at the latest the default one.
    if (!chapter)
        return QColor();
    for (const QColor &color : {chapter->chapterHighlightPlatformColor(), chapter->chapterPagePlatformColor(),
             BookController::templateHighlightColorForBook(book)}) {
        if (color.isValid())
            return color;
    }
    return defaultChapterColor;
}

QString romanNumeral(int number)
{
    // The steps must stay in descending order with pairs such as CM among them, because the loop
    // takes the largest that still fits: 1994 gives M, CM, XC, IV.
    static const QList<QPair<int, const char *>> steps = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
        {100, "C"}, {90, "XC"}, {50, "L"}, {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}};
    QString text;
    for (const auto &[value, numeral] : steps) {
        for (; number >= value; number -= value)
            text += QLatin1String(numeral);
    }
    return text;
}

QString letterNumeral(int number)
{
    // A … Z, then AA, AB …
    QString text;
    // The 1 is subtracted because there is no letter for zero. For 28, 27 % 26 is 1 and gives B,
    // then 27 / 26 is 1 and gives A in front, so the result is AB; 26 gives Z and stops.
    for (; number > 0; number = (number - 1) / 26)
        text.prepend(QChar(u'A' + (number - 1) % 26));
    return text;
}
} // namespace

QString BookReportContainer::chapterNumeral(int numeralType, int number)
{
    // chapterNumberOfChapter answers 0 for preface and appendix chapters, so those get an empty
    // numeral whatever the type.
    if (number <= 0)
        return QString();
    switch (numeralType) {
    case ArabicChapterNumerals:
        return QString::number(number);
    case RomanChapterNumerals:
        return romanNumeral(number);
    case LetterChapterNumerals:
        return letterNumeral(number);
    default:
        return QString();
    }
}

int BookReportContainer::chapterNumberOfChapter(const BookChapter *chapter)
{
    Book *book = chapter ? chapter->containingBook() : nullptr;
    if (!book || chapter->isPrefaceChapter() || chapter->isAppendixChapter())
        return 0;
    // Preface and appendix chapters are passed over without counting: in a book of preface,
    // chapter, chapter, appendix, the second chapter has number 2. A chapter the book does not
    // list gets 0.
    int number = 0;
    for (BookChapter *each : book->bookChapters()) {
        if (each->isPrefaceChapter() || each->isAppendixChapter())
            continue;
        ++number;
        if (each == chapter)
            return number;
    }
    return 0;
}

namespace {
// One report: the item's edits, else what its generator makes now.
ReportElementList reportOfItem(BookBaseItem *item, Message *error)
{
    if (item->isEdited()) {
        ReportElementList edited = item->editedReportElements();
        // Edits that yield no elements are an error and do not fall back to the generator, which
        // would silently show a report without the user's changes.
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

// A title page is a page of its own: no chapter or section heading above it, its own background.
const BookTitlePageReportGenerator *titlePageGeneratorOfItem(BookBaseItem *item)
{
    // The cast also gives null when the item has no generator, so callers need just one test.
    return item ? dynamic_cast<const BookTitlePageReportGenerator *>(item->configuredReportGenerator())
                : nullptr;
}
} // namespace

QColor BookReportContainer::chapterGroundColorOfChapter(BookChapter *chapter, Book *book)
{
    // Makes the file's own colour choice available outside, so that other users of a chapter's
    // colour agree with the page ground.
    return chapterGroundColor(chapter, book);
}

std::unique_ptr<BookReportContainer> BookReportContainer::bookReportContainerForBookItem(
    BookBaseItem *item, Book *book, int reportGeneratorMode)
{
    if (!item || !book)
        return nullptr;
    std::shared_ptr<BaseReportGeneratorBaseStyle> style =
        BaseReportGeneratorBaseStyle::newStyleWithIdentifier(book->style());
    // A scaling of 0 or less means the book sets none, and the style keeps its own.
    if (book->styleFontScaling() > 0)
        style->setFontScaling(book->styleFontScaling());
    auto renderer = std::make_shared<BookPageBackgroundRenderer>();
    renderer->setLocalizationManager(
        LocalizationManager::localizationManagerForIdentifier(book->localizationIdentifier()));
    renderer->setShowPageNumber(true);
    // Every alignment is a choice, the left one (0) too.
    renderer->setPageNumberAlignment(book->pageBackgroundPageNumberAlignment());
    renderer->setPageNumberPosition(book->pageBackgroundPageNumberPosition());
    renderer->setPageNumberColor(book->pageBackgroundPageNumberPlatformColor());
    renderer->setRendererStyle(book->pageBackgroundRendererStyle());
    BookChapter *chapter = chapterOfItem(item);
    renderer->setChapterColor(chapterGroundColor(chapter, book));
    // With the chapter title on a page of its own, that page alone may be coloured.
    if (chapter && book->chaptersOnSeparatePage() && book->onlyColorizeChapterPages())
        renderer->setColorizedPageCount(1);
    // This has to come after the book's settings above, because what the title page sets must
    // replace them.
    if (const BookTitlePageReportGenerator *titlePage = titlePageGeneratorOfItem(item)) {
        // The title page has a background of its own: no chapter colour, no page number.
        renderer->setRendererStyle(BookPageBackgroundRenderer::PlainStyle);
        titlePage->configurePageBackgroundRenderer(renderer.get());
    }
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
    // Starts at the item, so a section is its own containing section, while an item with no
    // section among itself and its parents gives null.
    for (BookBaseItem *current = m_bookItem; current; current = current->parentItem()) {
        if (isSection(current))
            return current;
    }
    return nullptr;
}

bool BookReportContainer::opensChapter() const
{
    // A value of 0 or 1 is a fixed answer; a negative one means it is worked out from the position
    // below.
    if (m_opensChapter >= 0)
        return m_opensChapter == 1;
    BookChapter *chapter = chapterOfItem(m_bookItem);
    // By position, an item opens its chapter if it is the chapter itself or stands in the
    // chapter's first section. This holds for every entry of that first section, not just the
    // first entry.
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
    // If the item is a person in a section that was edited as a whole, the section becomes the
    // source and its edits are shown, since they no longer divide into entries.
    BookBaseItem *source = section && section != m_bookItem && section->isEdited() ? section : m_bookItem;
    // The content is made before the headings, so a failure returns no elements at all instead of
    // a heading with nothing under it. A chapter of which some sections failed still succeeds
    // here, and the error is then left untouched.
    if (!appendContentOfItem(source, content, &reason)) {
        if (error)
            *error = reason;
        return {};
    }
    if (!addBookChapterAndSectionElements || titlePageGeneratorOfItem(m_bookItem))
        return content;
    ReportElementList elements;
    BookChapter *chapter = chapterOfItem(m_bookItem);
    // In the whole book the chapter title may appear once, so only the item that opens the chapter
    // carries it; in the other modes the item is shown by itself and gets the title of its
    // chapter.
    const bool withChapterHeading = chapter && (m_mode != wholeBookMode || opensChapter());
    if (withChapterHeading)
        appendHeading(chapter, true, elements);
    // This is 1 when a chapter heading was added and 0 when there is no chapter or its title is
    // empty. It is also the index of the first element after that heading.
    const int afterChapterHeading = int(elements.size());
    // A chapter normally has no containing section; the headings of its sections are already in
    // the content.
    if (section)
        appendHeading(section, false, elements);
    elements << content;
    // The chapter's title alone on its page.
    if (chapter && afterChapterHeading > 0 && afterChapterHeading < elements.size() && m_book
        && m_book->chaptersOnSeparatePage()) {
        // appendHeading ties a heading to what follows, which would contradict the page break, so
        // the tie is undone first. The title is then alone on the first page, the one that a
        // colorized page count of 1 covers.
        elements.at(afterChapterHeading - 1)->setKeepWithNext(false);
        elements.at(afterChapterHeading)->setStartsNewPage(true);
    }
    // In the whole book every chapter after the first begins on a new page.
    if (m_mode == wholeBookMode && withChapterHeading && !elements.isEmpty()) {
        // The first item of the book already starts on a fresh page, so its chapter gets no break.
        // Without a chapter title the break goes to whatever element comes first.
        const QList<BookBaseItem *> topLevel = m_book->orderedChildren();
        if (!topLevel.isEmpty() && topLevel.first() != chapter)
            elements.first()->setStartsNewPage(true);
    }
    return elements;
}

bool BookReportContainer::appendContentOfItem(
    BookBaseItem *item, ReportElementList &elements, Message *error) const
{
    // The first failure is kept and later ones are dropped; it reaches the caller only if nothing
    // at all could be made. Parts that fail beside others that succeed are left out of the result
    // without an error.
    Message firstError;
    bool made = false;
    if (dynamic_cast<BookChapter *>(item)) {
        // A chapter shows its sections, each under its heading.
        for (BookBaseItem *child : item->orderedChildren()) {
            // The section goes into a list of its own first, so that its heading is added only
            // once there is content to stand under it.
            ReportElementList part;
            Message reason;
            if (!appendContentOfItem(child, part, &reason)) {
                if (firstError.isEmpty())
                    firstError = reason;
                continue;
            }
            ReportElementList heading;
            appendHeading(child, false, heading);
            // The made flag is still false for the first section that succeeds, so its heading
            // gets no extra space, even if sections before it failed.
            if (made && !heading.isEmpty())
                heading.first()->setSpacingBefore(sectionHeadingSpacingBefore);
            elements << heading << part;
            made = true;
        }
    } else if (!item->isEdited() && makesReportPerEntry(item)) {
        // An edited section does not come here: it goes to the last branch and gives its edits as
        // one report.
        const bool newPageForEntries = item->alwaysWantsNewPageForItems();
        const QList<BookBaseItem *> entries = entriesOfItem(item);
        for (qsizetype index = 0; index < entries.size(); ++index) {
            BookBaseItem *entry = entries.at(index);
            // With four entries the progress values are 0, 0.25, 0.5 and 0.75. A false answer ends
            // the loop, and the reports made so far are kept.
            if (!reportMakingProgress(float(index) / float(entries.size())))
                break;
            Message reason;
            ReportElementList report = reportOfItem(entry, &reason);
            if (report.isEmpty()) {
                if (firstError.isEmpty())
                    firstError = reason;
                continue;
            }
            // The first report made gets no break, because it has to follow the section heading on
            // the same page.
            if (made && newPageForEntries)
                report.first()->setStartsNewPage(true);
            elements << report;
            made = true;
        }
        // A section without entries has no failure to pass on, so it gets a message of its own.
        if (!made && firstError.isEmpty())
            firstError = Message::make(textTable, "_BookReport_Error_SectionEmpty");
    } else {
        ReportElementList report = reportOfItem(item, &firstError);
        made = !report.isEmpty();
        elements << report;
    }
    if (!made) {
        // Reached without a reason for a chapter that has no children, for instance.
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
    // An untitled item adds nothing, not even its number, so callers must test the list before
    // they use its first element.
    if (title.isEmpty())
        return;
    const std::shared_ptr<BaseReportGeneratorBaseStyle> look = style();
    const ReportTextRole role = chapter ? ReportTextRole::Title : ReportTextRole::Heading;
    ReportTextRun run = look->runForRole(role);
    // The book's colour, else the style's.
    QColor color = m_book ? (chapter ? m_book->pageBackgroundChapterTitlePlatformColor()
                                     : m_book->pageBackgroundSectionTitlePlatformColor())
                          : QColor();
    if (!color.isValid())
        color = look->colorWithKey(QString::fromLatin1(
            chapter ? ReportStyleKeys::BookChapterTitleColorKey : ReportStyleKeys::BookSectionTitleColorKey));
    if (color.isValid())
        run.color = color;
    ReportRichText text;
    const QString number = headingNumber(item, chapter);
    if (!number.isEmpty()) {
        ReportTextRun numberRun = run;
        // No test of m_book is needed here, because headingNumber gives an empty text when there
        // is no book.
        const QColor numberColor = chapter ? m_book->pageBackgroundChapterNumberPlatformColor()
                                           : m_book->pageBackgroundSectionNumberPlatformColor();
        // Without a number colour of its own, the number keeps the colour chosen for the title,
        // since its run is a copy.
        if (numberColor.isValid())
            numberRun.color = numberColor;
        text.append(number + QStringLiteral("  "), numberRun);
    }
    text.append(title, run);
    auto heading = std::make_shared<ReportTextElement>(text);
    // Keeps the heading from standing alone at the foot of a page; reportElements undoes this for
    // a chapter title that gets its own page.
    heading->setKeepWithNext(true);
    // Ties the heading to its book item by the object ID, which its text alone could not do, since
    // two items may have the same title.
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
    // The list works as a queue: items are taken from the front and the children of chapters are
    // added at the end, so no recursion is needed.
    while (!pending.isEmpty()) {
        BookBaseItem *item = pending.takeFirst();
        // An item edited by hand shows its edits, not a new contents.
        if (item->type() == QLatin1String(BookItemType::TableOfContents) && !item->isEdited()) {
            // An item of this type whose generator is missing or of another class is passed over.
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
    // The answer is found by a new walk through the items, so it follows edits made since the last
    // call.
    return !tableOfContentsGenerators().isEmpty();
}

void BookReportContainer::setPagesOfBookParts(const QHash<QString, int> &pages)
{
    // The contents all receive the same table of pages; one that was edited by hand is not among
    // them and keeps its text as it is.
    for (TableOfContentsReportGenerator *contents : tableOfContentsGenerators())
        contents->setPagesOfBookParts(pages);
}

QString BookReportContainer::headingNumber(BookBaseItem *item, bool chapter) const
{
    if (!m_book || !item)
        return QString();
    const int numeralType = m_book->chapterNumeralType();
    auto *itsChapter = chapterOfItem(item);
    const QString chapterNumber = chapterNumeral(numeralType, chapterNumberOfChapter(itsChapter));
    // Sections of a preface or appendix chapter end here with no number, as their chapter has none
    // to put in front.
    if (chapterNumber.isEmpty() || chapter)
        return chapterNumber;
    // A section counts among its chapter's children.
    const int index = itsChapter ? int(itsChapter->orderedChildren().indexOf(item)) : -1;
    // The second child of chapter 3 is numbered 3.2, or III.2 with Roman numerals, as the part
    // after the point stays Arabic. The position counts children whose content could not be made
    // too, so a section left out leaves a gap. An item that is not a direct child of the chapter
    // gets no number.
    return index < 0 ? QString() : chapterNumber + QLatin1Char('.') + QString::number(index + 1);
}
