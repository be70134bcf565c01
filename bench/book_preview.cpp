// The book editor's preview of a person report section of about 50 A4 pages in a database of 20,000
// persons: the section's reports made, handed to the report view, laid out on the pages of the page
// setup and the first screenful drawn, as the preview does after its request has waited its tenth of
// a second. With --png FILE the first screenful is also written to FILE, to look at.
#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/FunctionPanes/Reports/ReportViewContainerView.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/ReportController.h"

#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/BookBenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPageLayout>
#include <QPageSize>
#include <QScrollArea>
#include <QTemporaryDir>

#include <algorithm>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    QString pngPath;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--png") == 0)
            pngPath = QString::fromLocal8Bit(argv[i + 1]);
    }

    ManagedObjectContext context;
    BenchTree::generate(&context, 20000);
    const QList<Person *> persons = context.objectsOfEntityAs<Person>(QStringLiteral("Person"));

    auto *book = context.insertNew<Book>(QStringLiteral("Book"));
    book->setTitle(QStringLiteral("Bench"));
    BookController controller(book, &context);
    BookChapter *chapter = controller.addContentChapterAtIndex(0);
    BookBaseReportGeneratorSection *section = controller.addPersonBasedReportGeneratorSectionInChapter(
        chapter, QStringLiteral("PersonReportGenerator"), 0);

    ReportViewContainerView container;
    container.resize(900, 1100);
    ReportView *view = container.reportView();
    view->setUseDelayedUpdate(false);
    view->setPrintInfo(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    container.show();
    QImage screen(container.scrollView()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);

    // As many persons as make 50 pages.
    int covered = 40;
    BookItemShown shown {0, 0};
    for (int tries = 0; tries < 6; ++tries) {
        QList<BaseObject *> objects;
        for (int i = 0; i < covered && i < persons.size(); ++i)
            objects << persons[i];
        controller.updateObjectBasedReportGeneratorSection(section, objects);
        shown = showBookItemAsThePreviewDoes(section, book, container, screen);
        if (shown.pages >= 50)
            break;
        covered = covered * 52 / std::max(1, shown.pages);
    }

    QList<double> runs;
    for (int run = 0; run < 7; ++run) {
        // A changed option: the section's reports are made anew, as after every change of the book.
        section->reportGeneratorOptionsChanged();
        runs << showBookItemAsThePreviewDoes(section, book, container, screen).milliseconds;
    }
    std::sort(runs.begin(), runs.end());
    if (!pngPath.isEmpty())
        screen.save(pngPath);
    figure("book_preview_section_pages", shown.pages, "pages");
    figure("book_preview_section_persons", covered, "persons");
    const bool ok = figureWithin("book_preview_section_shown_median", runs.at(runs.size() / 2), 300, "ms");
    return ok ? 0 : 1;
}
