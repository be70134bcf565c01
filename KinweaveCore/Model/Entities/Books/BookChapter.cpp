/*
 * Gives a chapter its colours, its numbered title, its default title by kind, and its rule for
 * what may be dropped into it. Colours pass through BookStoredColor in both directions, so the
 * attributes hold text while callers work with QColor. The title and the warnings are worked out
 * from the book and the children on each call.
 */
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"

#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"

#include "KinweaveCore/Books/BookStoredColor.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"

KW_MANAGED_OBJECT_CLASS(BookChapter)

QColor BookChapter::chapterPagePlatformColor() const
{
    return BookStoredColor::fromStored(chapterPageColor());
}

void BookChapter::setChapterPagePlatformColor(const QColor &color)
{
    setChapterPageColor(BookStoredColor::toStored(color));
}

QColor BookChapter::chapterHighlightPlatformColor() const
{
    return BookStoredColor::fromStored(chapterHighlightColor());
}

void BookChapter::setChapterHighlightPlatformColor(const QColor &color)
{
    setChapterHighlightColor(BookStoredColor::toStored(color));
}

// With three children an index from -1 to 3 passes and 4 fails. One unsuitable item refuses the
// whole drop: a null, this chapter itself, an item directly under a book, or one whose parent is
// not a chapter.
bool BookChapter::isValidDropTargetForItems(const QList<BookBaseItem *> &items, int childIndex) const
{
    // Sections only: not chapters, and not what lives inside a section.
    if (items.isEmpty() || childIndex < -1 || childIndex > int(orderedChildren().size()))
        return false;
    for (const BookBaseItem *item : items) {
        if (!item || item->parentBook() || item == this)
            return false;
        const BookBaseItem *parent = item->parentItem();
        if (!parent || !dynamic_cast<const BookChapter *>(parent))
            return false;
    }
    return true;
}

QString BookChapter::bookContentsListTitle() const
{
    const QString title = BookBaseItem::bookContentsListTitle();
    const Book *book = containingBook();
    // Outside a book, or when the numeral comes back empty, the plain title is returned. Otherwise
    // two spaces separate them, so "2" and "Childhood" give "2  Childhood".
    const QString numeral = book ? BookReportContainer::chapterNumeral(
                                book->chapterNumeralType(), BookReportContainer::chapterNumberOfChapter(this))
                                 : QString();
    return numeral.isEmpty() ? title : numeral + QStringLiteral("  ") + title;
}

QString BookChapter::defaultTitle() const
{
    switch (chapterKind()) {
    case PrefaceChapter:
        return L(BookTexts::Table, "_BookChapter_DefaultTitle_Preface");
    case AppendixChapter:
        return L(BookTexts::Table, "_BookChapter_DefaultTitle_Appendix");
    // Also catches a stored number that matches no kind.
    default:
        return L(BookTexts::Table, "_BookChapter_DefaultTitle_Content");
    }
}

QImage BookChapter::bookContentsListIconForSize(const QSize &) const
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("BookChapterMaskIcon"));
}

QList<BookItemWarning> BookChapter::warnings() const
{
    // Only direct children count; whether they print anything is not looked at.
    if (orderedChildren().isEmpty())
        return {{QStringLiteral("_BookBaseItemWarning_No_Chapter_Content"), BookItemResolveAction::None}};
    return {};
}

void BookChapter::registerDerivedKeys() { }
