#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(BookBaseItem)

#include "KinweaveCore/Model/Entities/Books/Book.h"

Book *BookBaseItem::parentBook() const
{
    return static_cast<Book *>(toOne(KW_RELATIONSHIP_INDEX("parentBook")));
}

void BookBaseItem::setParentBook(Book *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("parentBook"), value);
}

BookBaseItem *BookBaseItem::parentItem() const
{
    return static_cast<BookBaseItem *>(toOne(KW_RELATIONSHIP_INDEX("parentItem")));
}

void BookBaseItem::setParentItem(BookBaseItem *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("parentItem"), value);
}

QList<BookBaseItem *> BookBaseItem::orderedChildren() const
{
    return toManyAs<BookBaseItem>(KW_RELATIONSHIP_INDEX("orderedChildren"));
}

void BookBaseItem::registerDerivedKeys() { }
