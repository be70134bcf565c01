#include "KinweaveCore/Books/BookPageReportGenerator.h"

#include "KinweaveCore/Model/Entities/Books/Book.h"

BookPageReportGenerator::BookPageReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseReportGenerator(context, parent)
{
}

Book *BookPageReportGenerator::book() const
{
    return m_book && m_book->isAlive() ? m_book : nullptr;
}

void BookPageReportGenerator::setBook(Book *book)
{
    m_book = book;
}

bool BookPageReportGenerator::canGenerate(Message *error) const
{
    if (!BaseReportGenerator::canGenerate(error))
        return false;
    if (book())
        return true;
    failWith(error, Message::make("CoreBooks", "_BookPage_Error_NoBook"));
    return false;
}
