#include "KinweaveCore/Model/Entities/Books/Book.h"

#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

KW_MANAGED_OBJECT_CLASS(Book)

QList<BookBaseItem *> Book::orderedChildren() const
{
    return toManyAs<BookBaseItem>(KW_RELATIONSHIP_INDEX("orderedChildren"));
}

void Book::registerDerivedKeys() { }
