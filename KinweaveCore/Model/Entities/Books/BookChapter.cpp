#include "KinweaveCore/Model/Entities/Books/BookChapter.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"

KW_MANAGED_OBJECT_CLASS(BookChapter)

namespace {
QColor colorFromString(const QString &text)
{
    return text.isEmpty() ? QColor() : QColor::fromString(text);
}

QString stringFromColor(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexArgb) : QString();
}
} // namespace

QColor BookChapter::chapterPagePlatformColor() const
{
    return colorFromString(chapterPageColor());
}

void BookChapter::setChapterPagePlatformColor(const QColor &color)
{
    setChapterPageColor(stringFromColor(color));
}

QColor BookChapter::chapterHighlightPlatformColor() const
{
    return colorFromString(chapterHighlightColor());
}

void BookChapter::setChapterHighlightPlatformColor(const QColor &color)
{
    setChapterHighlightColor(stringFromColor(color));
}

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

QString BookChapter::defaultTitle() const
{
    switch (chapterKind()) {
    case PrefaceChapter:
        return L(BookTexts::Table, "_BookChapter_DefaultTitle_Preface");
    case AppendixChapter:
        return L(BookTexts::Table, "_BookChapter_DefaultTitle_Appendix");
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
    if (orderedChildren().isEmpty())
        return {{QStringLiteral("_BookBaseItemWarning_No_Chapter_Content"), BookItemResolveAction::None}};
    return {};
}

void BookChapter::registerDerivedKeys() { }
