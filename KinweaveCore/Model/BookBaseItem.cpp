/*
 * Resolves an item's links to its book, its parent item and its children by relationship name,
 * casting the generic objects to their model types.
 */
#include "BookBaseItem.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(BookBaseItem)

#include "Book.h"

Book *BookBaseItem::parentBook() const
{
    // The cast isn't checked at run time, so the relationship must lead to a Book; null stays
    // null.
    return static_cast<Book *>(toOne(QStringLiteral("parentBook")));
}

void BookBaseItem::setParentBook(Book *value)
{
    setToOne(QStringLiteral("parentBook"), value);
}

BookBaseItem *BookBaseItem::parentItem() const
{
    return static_cast<BookBaseItem *>(toOne(QStringLiteral("parentItem")));
}

void BookBaseItem::setParentItem(BookBaseItem *value)
{
    setToOne(QStringLiteral("parentItem"), value);
}

QList<BookBaseItem *> BookBaseItem::orderedChildren() const
{
    return toManyAs<BookBaseItem>(QStringLiteral("orderedChildren"));
}

void BookBaseItem::registerDerivedKeys()
{
}
