// The library of books in a database of 100,000 persons with 60 books: how long building the library
// takes (sections, tiles, grid), how long its first drawing takes (every tile asks its book for a
// thumbnail once), a drawing after that, and what a change of the context costs the library: a
// change that touches no book (it is passed over) and one that renames a book (a full rebuild).
#include "app/FunctionPanes/Publish/Books/BooksStartView.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BooksController.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());

    ManagedObjectContext context;
    BenchTree::generate(&context, 100000);
    const QList<Person *> persons = context.objectsOfEntityAs<Person>(Person::entityNameOfClass());
    for (int b = 0; b < 60; ++b) {
        auto *book = context.insertNew<Book>();
        book->setTitle(QStringLiteral("Book %1").arg(b));
        book->setDate(QDateTime(QDate(2000 + b / 12, b % 12 + 1, 1), QTime(12, 0)));
        BookController controller(book, &context);
        for (int c = 0; c < 3; ++c) {
            BookChapter *chapter = controller.addContentChapterAtIndex(c);
            for (int s = 0; s < 4; ++s)
                controller.addPersonSectionInChapter(chapter, s)
                    ->setPerson(persons.at((b * 12 + c * 4 + s) % persons.size()));
        }
    }
    context.processPendingChanges();
    std::printf("persons %lld, books 60\n", static_cast<long long>(persons.size()));

    BooksController books(&context);
    BooksStartView library(&books, QRect(0, 0, 1180, 800));
    QImage canvas(1180, 800, QImage::Format_ARGB32_Premultiplied);

    std::vector<double> builds;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        library.updateContents();
        library.resizeBooksStartViewForVisibleRect(QRectF(0, 0, 1180, 800));
        library.layoutSubviews();
        builds.push_back(milliseconds(timer));
    }
    figureWithin("book_library_build_ms", median(builds), 100, "ms");

    // The first drawing of the visible part: the tiles read their books' first pages.
    QElapsedTimer first;
    first.start();
    library.render(&canvas, QPoint(), QRegion(0, 0, 1180, 800));
    figure("book_library_first_draw_ms", milliseconds(first), "ms");
    std::vector<double> draws;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        library.render(&canvas, QPoint(), QRegion(0, 0, 1180, 800));
        draws.push_back(milliseconds(timer));
    }
    figureWithin("book_library_draw_ms", median(draws), 100, "ms");

    // A change that touches no book: 1,000 persons renamed at once.
    QElapsedTimer unrelated;
    unrelated.start();
    for (int i = 0; i < 1000; ++i)
        persons.at(i)->setFirstName(QStringLiteral("Renamed %1").arg(i));
    context.processPendingChanges();
    figureWithin("book_library_unrelated_change_ms", milliseconds(unrelated), 100, "ms");

    QElapsedTimer renamed;
    renamed.start();
    books.books().first()->setTitle(QStringLiteral("Renamed book"));
    context.processPendingChanges();
    figureWithin("book_library_book_change_ms", milliseconds(renamed), 100, "ms");
    return 0;
}
