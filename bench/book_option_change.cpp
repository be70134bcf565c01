// An option of a person report section of about 20 A4 pages changed in its popover, in a database of
// 20,000 persons: the option kept in the item through the popover's options controller, the
// section's reports made again, handed to the report view, laid out on the pages and the first
// screenful drawn, as the preview does once its request has waited its tenth of a second.
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOptionsSaving.h"
#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/FunctionPanes/Reports/ReportViewContainerView.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"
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
    container.reportView()->setUseDelayedUpdate(false);
    container.reportView()->setPrintInfo(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    container.show();
    QImage screen(container.scrollView()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);

    // As many persons as make 20 pages.
    int covered = 20;
    int pages = 0;
    for (int tries = 0; tries < 6; ++tries) {
        QList<BaseObject *> objects;
        for (int i = 0; i < covered && i < persons.size(); ++i)
            objects << persons[i];
        controller.updateObjectBasedReportGeneratorSection(section, objects);
        pages = showBookItemAsThePreviewDoes(section, book, container, screen).pages;
        if (pages >= 20 && pages <= 22)
            break;
        covered = std::max(1, covered * 21 / std::max(1, pages));
    }

    // The popover's road: the controller writes the option into the item, the row tells the item and
    // the preview shows the section again.
    BookContentsListOptionsSaving saving(section, [&](BaseOptionsController *) {
        controller.stopObservingContext();
        section->reportGeneratorOptionsChanged();
        controller.startObservingContext();
        showBookItemAsThePreviewDoes(section, book, container, screen);
    });
    BaseOptionsController options(section->reportGenerator(), &context);
    options.setOptionsSavingDelegate(&saving);
    QList<double> runs;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        options.setValueForKey(run % 2, QStringLiteral("personBoxShadow"));
        runs << timer.nsecsElapsed() / 1e6;
    }
    std::sort(runs.begin(), runs.end());
    figure("book_option_change_section_pages", pages, "pages");
    figure("book_option_change_section_persons", covered, "persons");
    const bool ok = figureWithin("book_option_change_rebuild_median", runs.at(runs.size() / 2), 200, "ms");
    return ok ? 0 : 1;
}
