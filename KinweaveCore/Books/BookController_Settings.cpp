/*
 * Decides the colours and defaults that a book's template and page style bring with them. The
 * template's highlight colour comes from a replaceable lookup or from the template class itself,
 * and the page background style uses it to decide which text colours turn grey. New items get the
 * book's present defaults written into their own generator options, down through their children.
 * The lookup is shared by all controllers, while the other settings live in the book and its
 * items.
 */
#include "KinweaveCore/Books/BookController.h"

#include "KinweaveCore/Books/BookBaseTemplate.h"
#include "KinweaveCore/Books/BookItemOptions.h"
#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"

#include <cmath>

namespace {
BookController::TemplateHighlightColorLookup &templateLookup()
{
    // A function static is constructed on first use, so the lookup can be set or read at any point
    // of program start.
    static BookController::TemplateHighlightColorLookup lookup;
    return lookup;
}
} // namespace

bool BookController::colorIsBlackOrWhite(const QColor &color)
{
    if (!color.isValid())
        return false;
    qreal components[4] = {0, 0, 0, 0};
    BRDrawing_ColorsHelper::getRGBAComponents(components, color);
    const qreal sum = components[0] + components[1] + components[2];
    // One step of one 8-bit channel. Pure red sums to 1 and is neither black nor white; alpha is
    // left out of the sum.
    constexpr qreal tolerance = 1.0 / 255.0;
    return std::abs(sum) <= tolerance || std::abs(sum - 3.0) <= tolerance;
}

void BookController::setTemplateHighlightColorLookup(TemplateHighlightColorLookup lookup)
{
    templateLookup() = std::move(lookup);
}

QColor BookController::templateHighlightColorForBook(const Book *book)
{
    if (!book || book->templateClassName().isEmpty())
        return QColor();
    // A lookup that is set answers alone: an invalid colour from it does not fall back to the
    // template class.
    if (templateLookup())
        return templateLookup()(book->templateClassName());
    // The program's own templates.
    const auto bookTemplate = BookBaseTemplate::bookTemplateWithClassName(book->templateClassName());
    return bookTemplate ? bookTemplate->chapterHighlightPlatformColorForChapter(nullptr) : QColor();
}

bool BookController::setPageBackgroundRendererStyle(int style)
{
    Book *current = editableBook();
    if (!current)
        return false;
    const bool templateIsBlackOrWhite = colorIsBlackOrWhite(templateHighlightColor());
    bool textColors = false;
    bool pageNumberColor = false;
    switch (style) {
    case 0:
        textColors = pageNumberColor = true;
        break;
    case 1:
    case 3:
        textColors = pageNumberColor = templateIsBlackOrWhite;
        break;
    case 4:
        pageNumberColor = templateIsBlackOrWhite;
        break;
    // Style 2 changes no text colour, but the style itself is still stored below.
    default:
        break;
    }
    const QColor grey = BRDrawing_ColorsHelper::plattformColorBrightness(0.5, 1.0);
    bool changed = false;
    // Writes only where the colour differs, so a book whose texts are already grey reports no
    // change.
    const auto setGrey = [&](QColor (Book::*read)() const, void (Book::*write)(const QColor &)) {
        if ((current->*read)() != grey) {
            (current->*write)(grey);
            changed = true;
        }
    };
    if (textColors) {
        setGrey(&Book::pageBackgroundChapterTitlePlatformColor,
            &Book::setPageBackgroundChapterTitlePlatformColor);
        setGrey(&Book::pageBackgroundChapterNumberPlatformColor,
            &Book::setPageBackgroundChapterNumberPlatformColor);
        setGrey(&Book::pageBackgroundSectionTitlePlatformColor,
            &Book::setPageBackgroundSectionTitlePlatformColor);
    }
    if (pageNumberColor)
        setGrey(
            &Book::pageBackgroundPageNumberPlatformColor, &Book::setPageBackgroundPageNumberPlatformColor);
    // A new style alone does not count in the answer: false can also mean that the style changed
    // and the colours stayed.
    if (current->pageBackgroundRendererStyle() != style)
        current->setPageBackgroundRendererStyle(style);
    return changed;
}

void BookController::storeBookDefaultsInNewItem(BookBaseItem *item) const
{
    Book *current = book();
    if (!item || !current)
        return;
    if (const std::unique_ptr<ReportGeneratorClass> generatorClass =
            ReportGeneratorClass::generatorClassNamed(item->reportGeneratorClassName())) {
        QVariantMap options = item->generatorOptions();
        const QString textual = QString::fromLatin1(ReportGeneratorKeys::UseTextualStyleOption);
        const QString citations = QString::fromLatin1(BookItemOptions::IncludeCitationsOption);
        // A generator with textual style alone gets true whatever the book says, one with both
        // styles gets the book's default, and one without textual style gets false. Options
        // already present are kept.
        if (!options.contains(textual))
            options.insert(textual,
                generatorClass->supportsTextualStyle()
                    && (!generatorClass->supportsGraphicalStyle() || current->useTextualStyleAsDefault()));
        if (!options.contains(citations))
            options.insert(citations, current->includeCitationsAsDefault());
        item->setGeneratorOptions(options);
    }
    // Children are visited even when the item names no generator class, so the reports inside a
    // person or family section get their options too.
    for (BookBaseItem *child : item->orderedChildren())
        storeBookDefaultsInNewItem(child);
}
