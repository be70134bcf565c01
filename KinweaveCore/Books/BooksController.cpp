/*
 * Lists and deletes the books of one database context and keeps the generator that was configured
 * last. Both the context and the generator sit in guarded pointers that turn null when their
 * object is destroyed, so the methods check the context before they use it. Nothing is cached: the
 * list is built anew from the context on each call.
 */
#include "KinweaveCore/Books/BooksController.h"

#include "KinweaveCore/Books/BookGenerator.h"
#include "KinweaveCore/Books/BooksLogging.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

BooksController::BooksController(ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

BooksController::~BooksController() = default;

ManagedObjectContext *BooksController::context() const
{
    return m_context;
}

QList<Book *> BooksController::books() const
{
    if (!m_context)
        return {};
    QList<Book *> result;
    for (ManagedObject *object : m_context->objectsOfEntity(Book::entityNameOfClass())) {
        if (auto *book = dynamic_cast<Book *>(object); book && book->isAlive())
            result.append(book);
    }
    return result;
}

void BooksController::deleteBook(Book *book)
{
    if (!m_context || !book || !book->isAlive() || book->managedObjectContext() != m_context)
        return;
    if (m_context->isReadOnly()) {
        qCWarning(lcBooks) << "A book of a read-only database cannot be deleted";
        return;
    }
    // The context may have no undo manager, so the same pointer guards both calls and the grouping
    // that was opened is also closed.
    UndoManager *undo = m_context->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    // The items go with the book (cascade).
    m_context->deleteObject(book);
    if (undo)
        undo->endUndoGrouping();
}

BookGenerator *BooksController::configuredBookGeneratorWithTemplateClassName(const QString &templateClassName)
{
    if (!m_context)
        return nullptr;
    // The assistant of the previous one may still be closing.
    if (m_bookGenerator)
        m_bookGenerator->deleteLater();
    // deleteLater destroys the previous generator only once control is back in the event loop, so
    // the two can exist side by side while bookGenerator() already returns the new one.
    m_bookGenerator = new BookGenerator(m_context, templateClassName, this);
    return m_bookGenerator;
}

BookGenerator *BooksController::bookGenerator() const
{
    return m_bookGenerator;
}
