// The sheet that chooses the persons of a book's report section, over a generated tree of N persons
// (default 100,000): opening it, and each keystroke of its search until the persons' table is
// painted again, each with the limit it must stay under. Usage: book_sheet_search [persons].
// Lines starting with "#" explain.
#include "app/Controls/AquaSelectionTableView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookObjectBasedReportGeneratorSectionItemConfigurationSheet.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonBasedReportGeneratorSection.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>

int main(int argc, char *argv[])
{
    // A platform set from outside is kept, so the sheet can also be watched on a screen. This must
    // come before the QApplication, which reads the variable when it is made.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    // No argument gives 100,000. Text that isn't a number becomes 0 through atoi and is raised to
    // 100, as is any smaller number.
    const int personCount = argc > 1 ? std::max(100, atoi(argv[1])) : 100000;

    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    auto *book = context.insertNew<Book>();
    BookController controller(book, &context);
    BookChapter *chapter = controller.addContentChapterAtIndex(0);
    BookBaseReportGeneratorSection *section = controller.addPersonBasedReportGeneratorSectionInChapter(
        chapter, QStringLiteral("PersonReportGenerator"), 0);
    // The changes from building the tree and the book are processed now, so that they don't count
    // as time for opening the sheet.
    context.processPendingChanges();
    if (!section) {
        std::printf("# no section\n");
        return 1;
    }
    std::printf("# %d persons\n", personCount);

    QWidget window;
    window.resize(1200, 800);
    // The parent window is shown before the timer starts, which keeps its own cost out of the
    // figure.
    window.show();
    QElapsedTimer timer;
    timer.start();
    auto *sheet = new BookObjectBasedReportGeneratorSectionItemConfigurationSheet(section, &controller);
    sheet->openAsSheetModalForWindow(&window);
    // The sheet is still used until the end of main, so this relies on the opened sheet staying
    // alive without the creator's hold. The release therefore has to follow the opening.
    sheet->release();
    // repaint draws at once, whereas update would only queue the drawing for an event loop that
    // never runs here. The figure thus includes the painted table.
    sheet->availableObjectsTableView()->viewport()->repaint();
    figureWithin("sheet_open", timer.elapsed(), 1000, "ms");
    std::printf("# %lld persons listed\n", qlonglong(sheet->availableObjects().size()));

    // A user typing a name, then a second word, then taking it back.
    const QStringList typed = {QStringLiteral("m"), QStringLiteral("mu"), QStringLiteral("mül"),
        QStringLiteral("müll"), QStringLiteral("mülle"), QStringLiteral("müller"), QStringLiteral("müller "),
        QStringLiteral("müller a"), QStringLiteral("müller an"), QStringLiteral("müller ann"),
        QStringLiteral("müller an"), QStringLiteral("müller"), QStringLiteral("mü"), QString()};
    double slowest = 0;
    double total = 0;
    for (const QString &text : typed) {
        timer.restart();
        // setText emits textChanged before it returns, so whatever is connected directly to that
        // signal runs inside the timed stretch.
        sheet->availableObjectsSearchField()->setText(text);
        sheet->availableObjectsTableView()->viewport()->repaint();
        // Nanoseconds keep the fractions of a millisecond that elapsed() would cut off. The time
        // is taken before printing, so console output isn't measured.
        const double elapsed = timer.nsecsElapsed() / 1e6;
        slowest = std::max(slowest, elapsed);
        total += elapsed;
        std::printf("# \"%s\": %.1f ms, %lld shown\n", qPrintable(text), elapsed,
            qlonglong(sheet->availableObjects().size()));
    }
    // The limit applies to the slowest keystroke, so one slow step can't hide behind a good mean,
    // which is printed only as an explaining line.
    figureWithin("search_keystroke_slowest", slowest, 50, "ms");
    std::printf("# search_keystroke_mean: %.1f ms\n", total / typed.size());
    sheet->close();
    return 0;
}
