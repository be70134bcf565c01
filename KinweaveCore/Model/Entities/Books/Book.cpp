#include "KinweaveCore/Model/Entities/Books/Book.h"

#include "KinweaveCore/Model/Entities/Books/BookChapter.h"

KW_MANAGED_OBJECT_CLASS(Book)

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

QList<BookBaseItem *> Book::orderedChildren() const
{
    return toManyAs<BookBaseItem>(KW_RELATIONSHIP_INDEX("orderedChildren"));
}

QList<BookChapter *> Book::bookChapters() const
{
    return toManyAs<BookChapter>(KW_RELATIONSHIP_INDEX("orderedChildren"));
}

BookChapter *Book::prefaceChapter() const
{
    for (BookChapter *chapter : bookChapters()) {
        if (chapter->isPrefaceChapter())
            return chapter;
    }
    return nullptr;
}

BookChapter *Book::appendixChapter() const
{
    for (BookChapter *chapter : bookChapters()) {
        if (chapter->isAppendixChapter())
            return chapter;
    }
    return nullptr;
}

bool Book::isValidDropTargetForItems(const QList<BookBaseItem *> &items, int childIndex) const
{
    const QList<BookBaseItem *> children = orderedChildren();
    if (items.isEmpty() || childIndex < 0 || childIndex > int(children.size()))
        return false;
    for (const BookBaseItem *item : items) {
        const auto *chapter = dynamic_cast<const BookChapter *>(item);
        if (!chapter || chapter->chapterKind() != BookChapter::ContentChapter
            || chapter->parentBook() != this)
            return false;
    }
    // Never before the preface nor after the appendix.
    if (const BookChapter *preface = prefaceChapter(); preface && childIndex <= children.indexOf(preface))
        return false;
    if (const BookChapter *appendix = appendixChapter(); appendix && childIndex > children.indexOf(appendix))
        return false;
    return true;
}

QColor Book::pageBackgroundChapterTitlePlatformColor() const
{
    return colorFromString(pageBackgroundChapterTitleColor());
}

void Book::setPageBackgroundChapterTitlePlatformColor(const QColor &color)
{
    setPageBackgroundChapterTitleColor(stringFromColor(color));
}

QColor Book::pageBackgroundChapterNumberPlatformColor() const
{
    return colorFromString(pageBackgroundChapterNumberColor());
}

void Book::setPageBackgroundChapterNumberPlatformColor(const QColor &color)
{
    setPageBackgroundChapterNumberColor(stringFromColor(color));
}

QColor Book::pageBackgroundSectionTitlePlatformColor() const
{
    return colorFromString(pageBackgroundSectionTitleColor());
}

void Book::setPageBackgroundSectionTitlePlatformColor(const QColor &color)
{
    setPageBackgroundSectionTitleColor(stringFromColor(color));
}

QColor Book::pageBackgroundSectionNumberPlatformColor() const
{
    return colorFromString(pageBackgroundSectionNumberColor());
}

void Book::setPageBackgroundSectionNumberPlatformColor(const QColor &color)
{
    setPageBackgroundSectionNumberColor(stringFromColor(color));
}

QColor Book::pageBackgroundPageNumberPlatformColor() const
{
    return colorFromString(pageBackgroundPageNumberColor());
}

void Book::setPageBackgroundPageNumberPlatformColor(const QColor &color)
{
    setPageBackgroundPageNumberColor(stringFromColor(color));
}

void Book::registerDerivedKeys() { }
