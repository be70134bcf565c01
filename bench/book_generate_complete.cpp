// Generating the complete-database book of a 100,000-person database (or N persons): a chapter per
// initial of the surname with one report per person, the couples' list and the appendix, as the
// library does after the new-book assistant, and its tile's thumbnail. Also the time-based book of the
// same database, and a duplicate of the complete book.
#include "KinweaveCore/Books/BookGenerator.h"
#include "KinweaveCore/Books/BooksController.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    const int personCount = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;

    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    context.processPendingChanges();
    // As in a document window: every change undoable.
    UndoManager undo;
    context.setUndoManager(&undo);
    BooksController controller(&context);

    const auto timed = [&](int bookType, Book **made) {
        BookGenerator *generator =
            controller.configuredBookGeneratorWithTemplateClassName(QStringLiteral("ClassicBookTemplate"));
        generator->setBookType(bookType);
        generator->setStartPerson(context.startPerson());
        QElapsedTimer timer;
        timer.start();
        *made = generator->generateBook();
        context.processPendingChanges();
        return timer.nsecsElapsed() / 1e6;
    };
    const int itemsBefore = context.countForEntity(QStringLiteral("BookBaseItem"));
    Book *complete = nullptr;
    const double completeMs = timed(BookGenerator::CompleteBook, &complete);
    figure("book_generate_complete_items",
        context.countForEntity(QStringLiteral("BookBaseItem")) - itemsBefore, "items");
    figure("book_generate_complete_chapters", complete->bookChapters().size(), "chapters");
    figureWithin("book_generate_complete", completeMs, 3000, "ms");

    // The library's tile of the new book: its first page.
    QElapsedTimer thumbnailTimer;
    thumbnailTimer.start();
    const QImage thumbnail = complete->thumbnailFittingInSize(QSize(392, 382));
    figureWithin("book_thumbnail_complete", thumbnailTimer.nsecsElapsed() / 1e6, 100, "ms");
    if (thumbnail.isNull())
        return 1;

    Book *timeBased = nullptr;
    const double timeMs = timed(BookGenerator::TimeBasedBook, &timeBased);
    figure("book_generate_timebased_chapters", timeBased->bookChapters().size(), "chapters");
    figureWithin("book_generate_timebased", timeMs, 1000, "ms");

    QElapsedTimer timer;
    timer.start();
    Book *copy = complete->createCopyInTargetContext(&context);
    context.processPendingChanges();
    const bool ok = copy && figureWithin("book_duplicate_complete", timer.nsecsElapsed() / 1e6, 3000, "ms");
    figure("book_generate_peak_memory", peakMegabytes(), "MiB");
    context.setUndoManager(nullptr);
    return ok && completeMs < 3000 ? 0 : 1;
}
