// A book of about 500 A4 pages from a database of 100,000 persons written as one PDF, as Save as PDF
// does: the contents first (so every part is laid out before the first page is drawn), ten chapters
// of person reports and the sources the book cites. Gives the time and the longest stretch without a
// word to the progress window, which turns the event loop only when it hears from the writer.
// With --pdf FILE the book is also written to FILE, to look at.
#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPDFWriterDelegateProtocol.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>

#include <algorithm>

namespace {
// Notes the longest time between two words of the writer.
struct Listener : ReportPDFWriterDelegateProtocol
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    int words = 0;
    void heard()
    {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        ++words;
    }
    void reportPDFWriterDidStartCreatingPagesForReportContainer(ReportPDFWriter *, ReportContainer *) override
    {
        heard();
    }
    void reportPDFWriterDidReachLayoutCheckpoint(ReportPDFWriter *, float, int, int) override { heard(); }
    void reportPDFWriterDidFinishedCreatingPagesForReportContainer(
        ReportPDFWriter *, ReportContainer *) override
    {
        heard();
    }
};
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    QString pdfPath;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--pdf") == 0)
            pdfPath = QString::fromLocal8Bit(argv[i + 1]);
    }

    ManagedObjectContext context;
    BenchTree::generate(&context, 100000);
    const QList<Person *> persons = context.objectsOfEntityAs<Person>(QStringLiteral("Person"));

    auto *book = context.insertNew<Book>(QStringLiteral("Book"));
    book->setTitle(QStringLiteral("Bench"));
    BookController controller(book, &context);
    BookChapter *preface = controller.addPrefaceChapter();
    controller.addGenericReportGeneratorSectionInChapter(
        preface, QStringLiteral("TableOfContentsReportGenerator"), 0);
    QList<BookBaseReportGeneratorSection *> sections;
    for (int c = 0; c < 10; ++c) {
        BookChapter *chapter = controller.addContentChapterAtIndex(c + 1);
        chapter->setName(QStringLiteral("Generation %1").arg(c + 1));
        sections << controller.addPersonBasedReportGeneratorSectionInChapter(
            chapter, QStringLiteral("PersonReportGenerator"), 0);
    }
    BookChapter *appendix = controller.addAppendixChapter();
    controller.addGenericReportGeneratorSectionInChapter(
        appendix, QStringLiteral("CitationsReportGenerator"), 0);

    const QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // As many persons in each chapter as make about 500 pages in all.
    int perChapter = 20;
    int pages = 0;
    double milliseconds = 0;
    qint64 longest = 0;
    QByteArray data;
    for (int tries = 0; tries < 4; ++tries) {
        for (int c = 0; c < sections.size(); ++c) {
            QList<BaseObject *> objects;
            for (int i = 0; i < perChapter; ++i)
                objects << persons.at((c * 7919 + i * 13) % persons.size());
            controller.updateObjectBasedReportGeneratorSection(sections.at(c), objects);
        }
        ReportPDFWriter writer(controller.currentBookReportContainers(), formats);
        writer.setReportPDFWriterMode(ReportPDFWriter::bookMode);
        Listener listener;
        writer.setReportPDFWriterDelegate(&listener);
        QElapsedTimer timer;
        timer.start();
        listener.clock.start();
        data = writer.generatePDFData();
        listener.heard();
        milliseconds = timer.nsecsElapsed() / 1e6;
        pages = writer.pageCount();
        longest = listener.longest;
        if (pages >= 480 || pages == 0)
            break;
        perChapter = perChapter * 510 / std::max(1, pages);
    }
    if (!pdfPath.isEmpty()) {
        QFile file(pdfPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(data);
    }
    figure("book_pdf_pages", pages, "pages");
    figure("book_pdf_persons_per_chapter", perChapter, "persons");
    figure("book_pdf_megabytes", data.size() / 1e6, "MB");
    figure("book_pdf_peak_memory", peakMegabytes(), "MB");
    bool ok = figureWithin("book_pdf_written", milliseconds, 30000, "ms");
    ok = figureWithin("book_pdf_longest_silence", longest / 1e6, 200, "ms") && ok;
    return ok && pages > 0 ? 0 : 1;
}
