// A book of 2,000 items (18 chapters of person sections with their reports, report sections with the
// persons they cover, and charts, with a preface and an appendix): how long reading the whole tree
// as the contents outline does takes (children, types, titles, leaf and counter state), how long the
// rows' warnings take if every row were shown at once, and how long one insertion and one deletion
// take through the book controller, its view calls and its following of the context included.
#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookControllerViewDelegateProtocol.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/Message.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {
// A view that keeps the tree's rows as counts, as an outline's model does.
class CountingView : public BookControllerViewDelegateProtocol
{
public:
    // Insertions and deletions add one for each index they carry, moves and reloads one for each
    // call. Calls that change no rows leave the count alone.
    int changes = 0;
    void bookContentsWillChange() override { }
    void reloadData() override { ++changes; }
    void reloadBookItem(BookBaseItem *) override { }
    void rowHeightChangedForItem(BookBaseItem *) override { }
    void insertItemsAtIndexes(const QList<int> &indexes, ManagedObject *) override
    {
        changes += int(indexes.size());
    }
    void moveItemAtIndex(int, ManagedObject *, int, ManagedObject *) override { ++changes; }
    void removeItemsAtIndexes(const QList<int> &indexes, ManagedObject *) override
    {
        changes += int(indexes.size());
    }
    void redrawAllRowViews() override { }
    void addedNewBookItem(BookBaseItem *, bool, bool) override { }
    void expandItems(const QList<BookBaseItem *> &) override { }
    void revealItem(BookBaseItem *, bool) override { }
    void bookContentsDidChange() override { }
};

// What the outline reads of every row: children, type, titles, leaf and counter state.
int readTree(const QList<BookBaseItem *> &items, qint64 &checksum)
{
    int rows = 0;
    for (BookBaseItem *item : items) {
        ++rows;
        // The lengths go into the checksum that main prints, so the result of each call is used
        // and the reading can't be dropped as dead work.
        checksum += item->type().size() + item->bookContentsListTitle().size()
            + item->bookContentsListSubTitle().size();
        checksum += item->isLeafNode() ? 1 : 0;
        if (item->showCounter())
            checksum += item->orderedChildren().size();
        // Depth first: the call returns the number of all rows below this item, while the checksum
        // is shared by reference through all levels. An empty child list returns 0 and ends the
        // descent.
        rows += readTree(item->orderedChildren(), checksum);
    }
    return rows;
}

// The values are taken by copy, so sorting leaves the caller's order alone. The list must not be
// empty. With 9 runs index 4 is taken, with 21 runs index 10, the true middle; an even count would
// give the upper of the two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    // Settings go to a temporary folder that is deleted when main ends, so a run neither reads nor
    // changes the user's own.
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());

    ManagedObjectContext context;
    QList<Person *> persons;
    for (int i = 0; i < 500; ++i) {
        Person *person = context.createNewPerson();
        person->setFirstName(QStringLiteral("Person %1").arg(i));
        person->setLastName(QStringLiteral("Lind"));
        persons << person;
    }
    context.setStartPerson(persons.first());
    Book *book = context.insertNew<Book>();
    BookController controller(book, &context);
    controller.addPrefaceChapter();
    controller.addAppendixChapter();
    // Counting every report and covered person as an item, a chapter has 1 + 20 × 3 + 10 × 4 + 10
    // = 111 items. Eighteen chapters make 1,998, and preface and appendix bring the book to 2,000.
    for (int c = 0; c < 18; ++c) {
        // The index is one higher than the counter because the preface was added before.
        BookChapter *chapter = controller.addContentChapterAtIndex(c + 1);
        for (int s = 0; s < 20; ++s) {
            BookPersonSection *section = controller.addPersonSectionInChapter(chapter, s);
            // The highest index is 17 × 20 + 19 = 359, below the 500 persons, so no two sections
            // share a person.
            section->setPerson(persons[(c * 20 + s) % persons.size()]);
            controller.updateBaseObjectSection(section,
                {QStringLiteral("PersonReportGenerator"), QStringLiteral("NarrativeReportGenerator")});
        }
        for (int s = 0; s < 10; ++s) {
            auto *section = controller.addPersonBasedReportGeneratorSectionInChapter(
                chapter, QStringLiteral("AhnentafelReportGenerator"), 20 + s);
            // Each section takes the next three persons: s = 0 covers 0 to 2, s = 9 covers 27 to
            // 29. The same thirty return in every chapter.
            controller.updateObjectBasedReportGeneratorSection(
                section, {persons[(s * 3) % 500], persons[(s * 3 + 1) % 500], persons[(s * 3 + 2) % 500]});
        }
        for (int s = 0; s < 10; ++s)
            controller.addDiagramReportGeneratorSectionInChapter(
                chapter, QStringLiteral("AncestorDiagramGenerator"), 30 + s);
    }
    // Pending changes from building the book are worked off here, so that they don't fall into the
    // first timed stretch.
    context.processPendingChanges();

    qint64 checksum = 0;
    int rows = 0;
    std::vector<double> reads;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer timer;
        timer.start();
        rows = readTree(book->orderedChildren(), checksum);
        reads.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // The checksum isn't reset between runs, so it is the sum over all nine readings, while rows
    // holds the count of the last one.
    std::printf("book items %d (checksum %lld)\n", rows, static_cast<long long>(checksum));
    figureWithin("book_outline_read_tree_ms", median(reads), 100, "ms");

    {
        QElapsedTimer timer;
        timer.start();
        QMap<QString, int> problems;
        // A std::function rather than a plain auto lambda, because the body calls itself by name
        // to go down the tree.
        std::function<void(const QList<BookBaseItem *> &)> check = [&](const QList<BookBaseItem *> &items) {
            for (BookBaseItem *item : items) {
                Message error;
                // An item is counted at most once in a pass, under its first warning. Only an item
                // without warnings that has a report generator is asked whether it can generate.
                if (!item->warnings().isEmpty())
                    ++problems[item->type() + QLatin1Char(' ') + item->warnings().first().warningKey];
                else if (item->configuredReportGenerator() && !item->canGenerate(&error))
                    ++problems[item->type() + QLatin1Char(' ') + error.key()];
                check(item->orderedChildren());
            }
        };
        check(book->orderedChildren());
        figure("book_rows_warnings_all_items_first_ms", double(timer.nsecsElapsed()) / 1e6, "ms");
        // The second pass counts into the same map and would double every number, so the counts of
        // the first are kept here for printing.
        const QMap<QString, int> found = problems;
        timer.restart();
        check(book->orderedChildren());
        figure("book_rows_warnings_all_items_again_ms", double(timer.nsecsElapsed()) / 1e6, "ms");
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            std::printf("items with a problem: %d %s\n", it.value(), qPrintable(it.key()));
    }

    CountingView view;
    // The view is attached only after the book is built, so its count covers just the insertions
    // and deletions below.
    controller.setBookControllerViewDelegate(&view);
    std::vector<double> insertions;
    std::vector<double> deletions;
    BookChapter *middle = book->bookChapters().value(9);
    for (int run = 0; run < 21; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Index 15 lies among the chapter's forty sections, so the insertion has later siblings to
        // move along.
        BookPersonSection *section = controller.addPersonSectionInChapter(middle, 15);
        // Processing the changes inside the timed stretch makes the controller's following of the
        // context part of the figure.
        context.processPendingChanges();
        insertions.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        // Deleting the section just inserted gives the next run a chapter of the same size again.
        controller.deleteItems({section});
        context.processPendingChanges();
        deletions.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    figureWithin("book_outline_one_insertion_ms", median(insertions), 5, "ms");
    figureWithin("book_outline_one_deletion_ms", median(deletions), 5, "ms");
    std::printf("view changes %d\n", view.changes);
    return 0;
}
