/*
 * Fetches the book's items by relationship name and hands them out as BookBaseItem pointers.
 */
#include "Book.h"

#include "BookBaseItem.h"

KW_MANAGED_OBJECT_CLASS(Book)

QList<BookBaseItem *> Book::orderedChildren() const
{
    return toManyAs<BookBaseItem>(QStringLiteral("orderedChildren"));
}

void Book::registerDerivedKeys()
{
}
