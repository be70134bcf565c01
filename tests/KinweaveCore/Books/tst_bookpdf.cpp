#include "tests/support/PedigreeTestData.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Books/CitationsReportGenerator.h"
#include "KinweaveCore/Books/TableOfContentsReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include "platform/Localization.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
QList<ReportPageFormat> a4()
{
    return ReportPageFormat::defaultPageFormatsWithPrintInfo(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

QString run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every page's text, in order.
QStringList pageTexts(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .split(QLatin1Char('\f'));
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QString chapterName(int index)
{
    return QStringLiteral("Chapter %1").arg(index + 1);
}

// A book of the pedigree: a preface with the contents, many chapters of one person each (so that the
// contents fill more than one page), and an appendix with the sources the book cites. Emma is cited
// twice from one parish book, her father once from a census; Lydia, who is in no chapter, cites a
// letter that the book must not list.
struct ContentsBook
{
    explicit ContentsBook(int chapters)
    {
        book = context.insertNew<Book>(QStringLiteral("Book"));
        book->setTitle(QStringLiteral("The Hartleys"));
        controller = std::make_unique<BookController>(book, &context);
        BookChapter *preface = controller->addPrefaceChapter();
        preface->setName(QStringLiteral("Front Matter"));
        contents = controller->addGenericReportGeneratorSectionInChapter(
            preface, QStringLiteral("TableOfContentsReportGenerator"), 0);
        for (int i = 0; i < chapters; ++i) {
            BookChapter *chapter = controller->addContentChapterAtIndex(i + 1);
            chapter->setName(chapterName(i));
            BookPersonSection *section = controller->addPersonSectionInChapter(chapter, 0);
            section->setPerson(persons.at(i % 14));
        }
        BookChapter *appendix = controller->addAppendixChapter();
        appendix->setName(QStringLiteral("Appendix"));
        citations = controller->addGenericReportGeneratorSectionInChapter(
            appendix, QStringLiteral("CitationsReportGenerator"), 0);

        cite(persons.at(0), "Parish book of Millbrook", "p. 12");
        cite(persons.at(0)->events().first(), "Parish book of Millbrook", "p. 12");
        cite(persons.at(1), "Census of 1930", "");
        cite(persons.at(14), "A letter from Lydia", "");
        context.processPendingChanges();
    }
    void cite(SourceContainer *record, const char *title, const char *page)
    {
        Source *&source = sources[QString::fromUtf8(title)];
        if (!source) {
            source = context.createNewSource();
            source->setTitle(QString::fromUtf8(title));
        }
        SourceRelation *citation = context.createNewSourceRelation();
        citation->setSource(source);
        citation->setSourceContainer(record);
        citation->setPage(QString::fromUtf8(page));
    }
    QByteArray write(ReportPDFWriter &writer)
    {
        writer.setReportPDFWriterMode(ReportPDFWriter::bookMode);
        return writer.generatePDFData();
    }

    ManagedObjectContext context;
    QList<Person *> persons = fillFourGenerationPedigree(&context);
    QHash<QString, Source *> sources;
    Book *book = nullptr;
    std::unique_ptr<BookController> controller;
    BookGenericReportGeneratorSection *contents = nullptr;
    BookGenericReportGeneratorSection *citations = nullptr;
};
} // namespace

class TestBookPDF : public QObject
{
    Q_OBJECT
private slots:
    void init() { Localization::reset(); }

    // The contents list every chapter with the page its heading is printed on, also where the
    // contents themselves take several pages and so move every chapter after them; the sources
    // the book cites follow, numbered, and nothing else.
    void theContentsGiveThePagesOfTheChapters()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("the poppler tools are missing");
        const int chapters = 60;
        ContentsBook fixture(chapters);
        ReportPDFWriter writer(fixture.controller->currentBookReportContainers(), a4());
        const QByteArray data = fixture.write(writer);
        QVERIFY2(!data.isEmpty(), qPrintable(writer.lastError().logLine()));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
        QVERIFY(writeFile(pdf, data));
        // For a look at the pages: KW_SCREENSHOT_DIR=/some/folder.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            QFile::copy(pdf, QString::fromLocal8Bit(folder) + QStringLiteral("/book-contents.pdf"));
        const QStringList pages = pageTexts(pdf);
        QVERIFY(pages.size() >= writer.pageCount());

        // Where each chapter's heading stands, and what the contents say about it.
        QHash<QString, int> headingPage;
        QHash<QString, int> listedPage;
        int contentsPages = 0;
        static const QRegularExpression entry(QStringLiteral("^\\s*(Chapter \\d+)\\s{2,}(\\d+)\\s*$"));
        for (int page = 0; page < writer.pageCount(); ++page) {
            bool listsChapters = false;
            for (const QString &line : pages.at(page).split(QLatin1Char('\n'))) {
                const QRegularExpressionMatch match = entry.match(line);
                if (match.hasMatch()) {
                    listedPage.insert(match.captured(1), match.captured(2).toInt());
                    listsChapters = true;
                } else if (line.trimmed().startsWith(QStringLiteral("Chapter "))
                    && !headingPage.contains(line.trimmed())) {
                    headingPage.insert(line.trimmed(), page + 1);
                }
            }
            contentsPages += listsChapters ? 1 : 0;
        }
        QVERIFY2(contentsPages >= 2, "the contents should take more than one page");
        QCOMPARE(listedPage.size(), chapters);
        for (int i = 0; i < chapters; ++i) {
            const QString name = chapterName(i);
            QVERIFY2(headingPage.value(name) > contentsPages, qPrintable(name));
            QCOMPARE(listedPage.value(name), headingPage.value(name));
        }
        // The page numbers printed at the foot run through the book.
        QVERIFY(pages.at(writer.pageCount() - 1).contains(QString::number(writer.pageCount())));

        // The sources of the book's persons, one number per source and page; not Lydia's letter.
        const QString sourcesPage = pages.at(writer.pageCount() - 1);
        QVERIFY(sourcesPage.contains(QStringLiteral("Appendix")));
        QCOMPARE(sourcesPage.count(QStringLiteral("Parish book of Millbrook")), 1);
        QVERIFY(sourcesPage.contains(QStringLiteral("Census of 1930")));
        QVERIFY(!sourcesPage.contains(QStringLiteral("A letter from Lydia")));

        // Outside a PDF the contents know no pages again (the preview shows none).
        auto *generator =
            qobject_cast<TableOfContentsReportGenerator *>(fixture.contents->configuredReportGenerator());
        QVERIFY(generator);
        QVERIFY(!generator->hasPagesOfBookParts());
        QVERIFY(generator->entries().size() > chapters);
        QCOMPARE(generator->entries().first().page, 0);

        // Every page kind renders: the contents, a chapter, the sources.
        for (int page : {1, contentsPages + 1, writer.pageCount()}) {
            const QImage image = rasterisedPdfPage(pdf, page, 40);
            QVERIFY2(!image.isNull(), qPrintable(QStringLiteral("page %1").arg(page)));
            bool inked = false;
            for (int y = 0; y < image.height() && !inked; ++y) {
                for (int x = 0; x < image.width() && !inked; ++x)
                    inked = qGray(image.pixel(x, y)) < 128;
            }
            QVERIFY2(inked, qPrintable(QStringLiteral("page %1 is blank").arg(page)));
        }
        QCOMPARE(pdfFilePageCount(pdf), writer.pageCount());
    }

    // A part that cannot be made is left out of the book (the user went on past the error check),
    // and the pages drawn on another device are the PDF's, page for page.
    void aBookPartThatCannotBeMadeIsLeftOutAndAnyDeviceGetsTheSamePages()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("the poppler tools are missing");
        ContentsBook fixture(3);
        BookChapter *chapter = fixture.book->bookChapters().at(1);
        BookPersonSection *nobody = fixture.controller->addPersonSectionInChapter(chapter, 1);
        nobody->setName(QStringLiteral("Nobody Yet"));
        nobody->setPerson(nullptr);
        QList<std::shared_ptr<ReportContainer>> containers;
        for (BookChapter *each : fixture.book->bookChapters()) {
            for (BookBaseItem *section : each->orderedChildren())
                containers << std::shared_ptr<ReportContainer>(
                    BookReportContainer::bookReportContainerForBookItem(
                        section, fixture.book, BookReportContainer::previewAndEditingMode));
        }
        ReportPDFWriter writer(containers, a4());
        const QByteArray data = fixture.write(writer);
        QVERIFY2(!data.isEmpty(), qPrintable(writer.lastError().logLine()));
        // The same containers as one ordinary report stop at the part.
        ReportPDFWriter strict(containers, a4());
        QVERIFY(strict.generatePDFData().isEmpty());
        QVERIFY(!strict.lastError().isEmpty());

        // At 300 dots an inch, as a printer takes them.
        QByteArray printed;
        QBuffer buffer(&printed);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter device(&buffer);
            device.setResolution(300);
            ReportPDFWriter printing(containers, a4());
            printing.setReportPDFWriterMode(ReportPDFWriter::bookMode);
            QVERIFY(printing.drawPagesOnDevice(&device));
            QCOMPARE(printing.pageCount(), writer.pageCount());
        }
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
        const QString drawn = dir.filePath(QStringLiteral("drawn.pdf"));
        QVERIFY(writeFile(saved, data));
        QVERIFY(writeFile(drawn, printed));
        const QStringList savedPages = pageTexts(saved);
        QVERIFY(!savedPages.join(QString()).contains(QStringLiteral("Nobody Yet")));
        QVERIFY(savedPages.join(QString()).contains(QStringLiteral("Chapter 3")));
        QCOMPARE(pageTexts(drawn), savedPages);
    }
};

KW_TEST_MAIN(TestBookPDF)
#include "tst_bookpdf.moc"
