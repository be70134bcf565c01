// The book editor's outline over a generated book of N items (default 2,000): opening the editor on
// it until every row is laid out and painted, and following one added section, each with the limit
// it must stay under. Usage: book_editor_outline [items].
// Lines starting with "#" explain.
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineModel.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/MainWindow/FunctionPaneContainerView.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>

// Builds the book in memory first, then times the editor pane on it without ever entering the
// event loop, which is why initialization and painting are called for directly. The exit status is
// 1 only when the pane has no outline; a missed limit does not change it.
int main(int argc, char *argv[])
{
    // Must happen before QApplication is constructed, which picks its platform plugin then. A
    // platform already set in the environment is kept, so the run can also be watched on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    // Keeps the run from reading or changing the user's own settings.
    UserDefaults::setStorageFolder(settings.path());
    // Text that is not a number counts as 0 and so becomes 20.
    const int itemCount = argc > 1 ? std::max(20, atoi(argv[1])) : 2000;

    ManagedObjectContext context;
    Person *person = context.createNewPerson();
    person->setFirstName(QStringLiteral("Anna"));
    auto *book = context.insertNew<Book>();
    book->setTitle(QStringLiteral("Generated"));
    {
        // Chapters of 49 person sections each: 50 items a chapter.
        BookController builder(book, &context);
        // Integer division: 2000 items give 40 chapters, 120 give 2, and anything below 50 still
        // gives one full chapter.
        const int chapters = std::max(1, itemCount / 50);
        for (int c = 0; c < chapters; ++c) {
            BookChapter *chapter = builder.addContentChapterAtIndex(c);
            chapter->setName(QStringLiteral("Chapter %1").arg(c + 1));
            for (int s = 0; s < 49; ++s)
                builder.addPersonSectionInChapter(chapter, s)->setPerson(person);
        }
        // Handles the changes from building the book here, so that they do not fall into the timed
        // opening.
        context.processPendingChanges();
    }
    std::printf("# a book of %d items\n", itemCount);

    FunctionPaneDescription description(QString::fromLatin1(BookEditorKeys::PaneName), &context);
    description.setLocalFunctionPaneAttribute(QString::fromLatin1(BookEditorKeys::BookKey), kvcVariant(book));

    QElapsedTimer timer;
    timer.start();
    // Processor time is taken beside the clock, to tell work from waiting.
    double cpu = processorMilliseconds();
    auto *pane = new BookEditorPane(description);
    pane->loadNib();
    QWidget *container = pane->contentView();
    container->resize(1100, 800);
    container->show();
    QMetaObject::invokeMethod(container, "performContentViewInitialization");
    pane->pathPaneContainerControllerDidFinishAddingPane();
    BookContentsListSubViewController *list = pane->bookContentsListSubViewController();
    if (!list) {
        std::printf("# no outline\n");
        return 1;
    }
    BookContentsListOutlineView *outline = list->bookContentsListOutlineView();
    outline->expandAll();
    // repaint() paints before it returns, whereas update() would only queue the painting for an
    // event loop that never runs here.
    outline->viewport()->repaint();
    figureWithin("outline_open", timer.elapsed(), 100, "ms");
    std::printf("# outline_open: processor %.0f ms, %d top rows\n", processorMilliseconds() - cpu,
        list->outlineModel()->rowCount());

    // One section added in the middle of the book, as the add menu does, and the outline painted.
    BookChapter *middle =
        static_cast<BookChapter *>(book->orderedChildren().at(book->orderedChildren().size() / 2));
    list->revealItem(middle, true);
    outline->viewport()->repaint();
    double worst = 0;
    double total = 0;
    const int rounds = 20;
    for (int i = 0; i < rounds; ++i) {
        // Only the insertion and its painting are timed. The reading is taken before revealItem
        // goes back to the chapter for the next round, so that step is not counted. The book grows
        // by one section per round.
        timer.restart();
        list->addPersonSection();
        outline->viewport()->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        worst = std::max(worst, ms);
        total += ms;
        list->revealItem(middle, true);
    }
    // The mean is held against the limit: 80 ms over 20 rounds counts as 4 ms. The worst round is
    // only printed.
    figureWithin("outline_follow_insertion", total / rounds, 5, "ms");
    std::printf("# outline_follow_insertion: worst of %d %.2f ms\n", rounds, worst);
    // The pane is told of its removal while it is still whole, and deleted while the book and the
    // context, which live on the stack, still exist.
    pane->paneWillBeRemoved();
    delete pane;
    return 0;
}
