#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class Book;
class BookGenerator;
class ManagedObjectContext;

// The books of one database: lists and deletes them and configures the generator of new ones.
class BooksController : public QObject
{
    Q_OBJECT
public:
    explicit BooksController(ManagedObjectContext *context, QObject *parent = nullptr);
    ~BooksController() override;

    ManagedObjectContext *context() const;
    // Every book of the database, unsaved ones included, in no particular order.
    QList<Book *> books() const;
    // Deletes the book with everything in it, as one step to undo; nothing in a read-only database.
    void deleteBook(Book *book);
    // A new generator for the template, which the controller keeps as bookGenerator until the next
    // one; none without a context.
    BookGenerator *configuredBookGeneratorWithTemplateClassName(const QString &templateClassName);
    BookGenerator *bookGenerator() const;

private:
    QPointer<ManagedObjectContext> m_context;
    QPointer<BookGenerator> m_bookGenerator;
};
