#pragma once

#include "KinweaveCore/Reports/BaseReportGenerator.h"

#include <QPointer>

class Book;

// The base of the generators of a book's own pages (its contents, the sources it cites): they
// report on the book they are part of, which the book's section gives them.
class BookPageReportGenerator : public BaseReportGenerator
{
    Q_OBJECT
public:
    explicit BookPageReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    Book *book() const;
    void setBook(Book *book);

    // Without a book (or with a deleted one) there is nothing to report on.
    bool canGenerate(Message *error) const override;

private:
    Book *m_book = nullptr;
};
