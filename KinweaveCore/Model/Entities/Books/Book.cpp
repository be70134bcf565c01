#include "KinweaveCore/Model/Entities/Books/Book.h"

#include "KinweaveCore/Books/BookStoredColor.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"

KW_MANAGED_OBJECT_CLASS(Book)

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
    // -1: onto the book itself, at its end.
    if (childIndex == -1)
        childIndex = int(children.size());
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
    return BookStoredColor::fromStored(pageBackgroundChapterTitleColor());
}

void Book::setPageBackgroundChapterTitlePlatformColor(const QColor &color)
{
    setPageBackgroundChapterTitleColor(BookStoredColor::toStored(color));
}

QColor Book::pageBackgroundChapterNumberPlatformColor() const
{
    return BookStoredColor::fromStored(pageBackgroundChapterNumberColor());
}

void Book::setPageBackgroundChapterNumberPlatformColor(const QColor &color)
{
    setPageBackgroundChapterNumberColor(BookStoredColor::toStored(color));
}

QColor Book::pageBackgroundSectionTitlePlatformColor() const
{
    return BookStoredColor::fromStored(pageBackgroundSectionTitleColor());
}

void Book::setPageBackgroundSectionTitlePlatformColor(const QColor &color)
{
    setPageBackgroundSectionTitleColor(BookStoredColor::toStored(color));
}

QColor Book::pageBackgroundSectionNumberPlatformColor() const
{
    return BookStoredColor::fromStored(pageBackgroundSectionNumberColor());
}

void Book::setPageBackgroundSectionNumberPlatformColor(const QColor &color)
{
    setPageBackgroundSectionNumberColor(BookStoredColor::toStored(color));
}

QColor Book::pageBackgroundPageNumberPlatformColor() const
{
    return BookStoredColor::fromStored(pageBackgroundPageNumberColor());
}

void Book::setPageBackgroundPageNumberPlatformColor(const QColor &color)
{
    setPageBackgroundPageNumberColor(BookStoredColor::toStored(color));
}

void Book::registerDerivedKeys() { }
