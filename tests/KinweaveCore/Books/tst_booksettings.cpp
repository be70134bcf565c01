/*
 * Checks how the settings of a book reach its pages, from single colour and numeral rules up to
 * the written PDF. The small rules run as data tables against static functions or one controller
 * call, while the later tests build a SettingsBook and look at the heading elements or at the
 * pixels of rendered pages. A TemplateColor stands in for the templates' provider and must exist
 * before the renderer style is set, because its lookup is shared by the whole process. Colours go
 * through sameColor, since conversions and rendering shift the channels slightly.
 */
#include "tests/support/PedigreeTestData.h"
#include "tests/support/ReportText.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookPageBackgroundRenderer.h"
#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// The pedigree in a book of two content chapters, each with a person report section.
struct SettingsBook
{
    SettingsBook()
    {
        book = context.insertNew<Book>(QStringLiteral("Book"));
        book->setTitle(QStringLiteral("The Hartleys"));
        controller = std::make_unique<BookController>(book, &context);
        const char *names[] = {"Roots", "Branches"};
        for (int i = 0; i < 2; ++i) {
            BookChapter *chapter = controller->addContentChapterAtIndex(i);
            chapter->setName(QString::fromLatin1(names[i]));
            BookBaseReportGeneratorSection *section =
                controller->addPersonBasedReportGeneratorSectionInChapter(
                    chapter, QStringLiteral("PersonReportGenerator"), 0);
            section->setName(QStringLiteral("Portraits %1").arg(i + 1));
            // The first chapter covers persons 0 and 1, the second persons 2 and 3, so no person
            // is in both.
            controller->updateObjectBasedReportGeneratorSection(
                section, {persons[2 * i], persons[2 * i + 1]});
            // Kept in chapter order: sections.at(1) is the section "Portraits 2" in the chapter
            // "Branches".
            sections << section;
        }
    }
    BookChapter *chapter(int index) const { return book->bookChapters().at(index); }
    std::unique_ptr<BookReportContainer> container(BookBaseItem *item) const
    {
        return BookReportContainer::bookReportContainerForBookItem(
            item, book, BookReportContainer::previewAndEditingMode);
    }

    // Declared before persons, which is filled from it during initialisation, and so destroyed
    // after the controller that was given its address.
    ManagedObjectContext context;
    QList<Person *> persons = fillFourGenerationPedigree(&context);
    Book *book = nullptr;
    std::unique_ptr<BookController> controller;
    QList<BookBaseReportGeneratorSection *> sections;
};

// An invalid colour matches nothing, not even another invalid one, so an unset colour cannot pass
// by accident. The tolerance lets a channel be off by 2 of 255 (0.008) but not by 3 (0.012). Alpha
// is not compared.
bool sameColor(const QColor &a, const QColor &b)
{
    return a.isValid() && b.isValid() && std::abs(a.redF() - b.redF()) < 0.01
        && std::abs(a.greenF() - b.greenF()) < 0.01 && std::abs(a.blueF() - b.blueF()) < 0.01;
}

// The template's colour for the test, through the lookup the templates' provider sets.
struct TemplateColor
{
    explicit TemplateColor(const QColor &color)
    {
        // The colour is captured by value because the lambda outlives the constructor's argument.
        // Another template name gets an invalid colour, and so does the test's own name when the
        // row's colour is invalid.
        BookController::setTemplateHighlightColorLookup([color](const QString &name) {
            return name == QLatin1String("TestTemplate") ? color : QColor();
        });
    }
    // The lookup is static, so it would otherwise carry over into the next row. As a destructor
    // this also runs when a failed check returns early from the test.
    ~TemplateColor() { BookController::setTemplateHighlightColorLookup({}); }
};
} // namespace

class TestBookSettings : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and before each row of a data table, so no row
    // inherits the localization state of another.
    void init() { Localization::reset(); }

    void blackAndWhiteAreTestedWithinAStep_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("blackOrWhite");
        QTest::newRow("black") << QColor(Qt::black) << true;
        QTest::newRow("white") << QColor(Qt::white) << true;
        QTest::newRow("white of 0.9999") << QColor::fromRgbF(0.9999f, 0.9999f, 0.9999f) << true;
        QTest::newRow("white from CMYK") << QColor::fromCmykF(0, 0, 0, 0) << true;
        // This row is off by 0.002 in blue alone and counts as white; the next is off by 0.002 in
        // all three channels and does not count as black. A single margin per channel, the same at
        // both ends, cannot satisfy both rows.
        QTest::newRow("almost white, within a step") << QColor::fromRgbF(1, 1, 0.998f) << true;
        QTest::newRow("dark grey beyond a step") << QColor::fromRgbF(0.002f, 0.002f, 0.002f) << false;
        QTest::newRow("grey") << QColor::fromRgbF(0.5f, 0.5f, 0.5f) << false;
        QTest::newRow("red") << QColor(Qt::red) << false;
        // An invalid QColor reports red, green and blue as 0, so it would pass for black if
        // validity were not tested.
        QTest::newRow("none") << QColor() << false;
    }
    void blackAndWhiteAreTestedWithinAStep()
    {
        QFETCH(QColor, color);
        QFETCH(bool, blackOrWhite);
        QCOMPARE(BookController::colorIsBlackOrWhite(color), blackOrWhite);
    }

    // The renderer style turns the text colours grey by the table; the section number colour stays.
    void theRendererStyleResetsTheTextColours_data()
    {
        // The texts and the page number have separate columns because style 4 changes the page
        // number alone.
        QTest::addColumn<int>("style");
        QTest::addColumn<QColor>("templateColor");
        QTest::addColumn<bool>("textsGrey");
        QTest::addColumn<bool>("pageNumberGrey");
        const QColor almostWhite = QColor::fromRgbF(0.9999f, 0.9999f, 0.9999f);
        QTest::newRow("0 always") << 0 << QColor(Qt::darkGreen) << true << true;
        QTest::newRow("1 under 0.9999 grey, which counts as white") << 1 << almostWhite << true << true;
        QTest::newRow("1 under a colour") << 1 << QColor(Qt::darkGreen) << false << false;
        // Without a template colour there is nothing to call black or white, so style 1 leaves the
        // colours as they are.
        QTest::newRow("1 without a template") << 1 << QColor() << false << false;
        QTest::newRow("2 never") << 2 << QColor(Qt::black) << false << false;
        QTest::newRow("3 under black") << 3 << QColor(Qt::black) << true << true;
        QTest::newRow("4 under white: the page number alone") << 4 << QColor(Qt::white) << false << true;
        // A style outside the table changes no colour, even under black, but is still stored in
        // the book.
        QTest::newRow("an unknown style") << 7 << QColor(Qt::black) << false << false;
    }
    void theRendererStyleResetsTheTextColours()
    {
        QFETCH(int, style);
        QFETCH(QColor, templateColor);
        QFETCH(bool, textsGrey);
        QFETCH(bool, pageNumberGrey);
        // Has to stand before the style is set, which is when the lookup is asked; the template's
        // name set below must match the one it answers to.
        TemplateColor lookup(templateColor);
        SettingsBook fixture;
        Book *book = fixture.book;
        book->setTemplateClassName(QStringLiteral("TestTemplate"));
        // Red is far from the grey of the reset, so a colour that was changed and one that was
        // kept cannot be confused.
        const QColor red(Qt::red);
        book->setPageBackgroundChapterTitlePlatformColor(red);
        book->setPageBackgroundChapterNumberPlatformColor(red);
        book->setPageBackgroundSectionTitlePlatformColor(red);
        book->setPageBackgroundSectionNumberPlatformColor(red);
        book->setPageBackgroundPageNumberPlatformColor(red);
        // The result tells whether at least one colour was reset: style 4 under white returns true
        // although the titles stay red.
        QCOMPARE(fixture.controller->setPageBackgroundRendererStyle(style), textsGrey || pageNumberGrey);
        QCOMPARE(book->pageBackgroundRendererStyle(), style);
        const QColor grey = BRDrawing_ColorsHelper::plattformColorBrightness(0.5, 1.0);
        QVERIFY(sameColor(book->pageBackgroundChapterTitlePlatformColor(), textsGrey ? grey : red));
        QVERIFY(sameColor(book->pageBackgroundChapterNumberPlatformColor(), textsGrey ? grey : red));
        QVERIFY(sameColor(book->pageBackgroundSectionTitlePlatformColor(), textsGrey ? grey : red));
        QVERIFY(sameColor(book->pageBackgroundPageNumberPlatformColor(), pageNumberGrey ? grey : red));
        // Expected to stay red in every row, also where the other four turn grey.
        QVERIFY(sameColor(book->pageBackgroundSectionNumberPlatformColor(), red));
    }

    void chapterNumeralsFollowTheNumbering_data()
    {
        QTest::addColumn<int>("numerals");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("numeral");
        QTest::newRow("none") << 0 << 3 << QString();
        QTest::newRow("arabic") << 1 << 12 << QStringLiteral("12");
        // M is 1000, CM 900, XC 90 and IV 4, which covers three of the subtractive pairs in one
        // number.
        QTest::newRow("roman") << 2 << 1994 << QStringLiteral("MCMXCIV");
        QTest::newRow("roman four") << 2 << 4 << QStringLiteral("IV");
        QTest::newRow("letters") << 3 << 3 << QStringLiteral("C");
        // After Z the letters go on in pairs: 28 is 26 + 2, so A for the one full round and B for
        // the second letter.
        QTest::newRow("letters past Z") << 3 << 28 << QStringLiteral("AB");
        // The number 0 gives no numeral even though numbering is on, which is how a chapter that
        // is not counted stays without one.
        QTest::newRow("no number: the preface") << 1 << 0 << QString();
    }
    void chapterNumeralsFollowTheNumbering()
    {
        QFETCH(int, numerals);
        QFETCH(int, number);
        QFETCH(QString, numeral);
        QCOMPARE(BookReportContainer::chapterNumeral(numerals, number), numeral);
    }

    // The headings carry the numbers in their colours, the chapter title stands on a page of its own,
    // and the preface is not counted.
    void theHeadingsFollowTheBookSettings()
    {
        SettingsBook fixture;
        // Added after the two content chapters exist; if it were counted, "Branches" would become
        // III instead of II.
        fixture.controller->addPrefaceChapter()->setName(QStringLiteral("Foreword"));
        Book *book = fixture.book;
        book->setChapterNumeralType(BookReportContainer::RomanChapterNumerals);
        book->setPageBackgroundChapterNumberPlatformColor(Qt::red);
        book->setPageBackgroundSectionTitlePlatformColor(Qt::blue);
        Message error;
        ReportElementList elements = fixture.container(fixture.sections.at(1))->reportElements(&error);
        QVERIFY(error.isEmpty());
        QStringList lines = reportElementsText(elements).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // value() gives an empty string when a line is absent, so a short list fails the
        // comparison instead of stopping the program.
        QCOMPARE(lines.value(0), QStringLiteral("II  Branches"));
        // The section number is the chapter's numeral, a dot and the section's place in its
        // chapter, counted from 1 in arabic digits whatever the chapter's numerals are.
        QCOMPARE(lines.value(1), QStringLiteral("II.1  Portraits 2"));
        auto *chapterHeading = dynamic_cast<ReportTextElement *>(elements.at(0).get());
        QVERIFY(chapterHeading);
        // The number is the first run of a heading and the title the last. Here the chapter's
        // number was given a colour, and in the section heading below it is the title.
        QVERIFY(sameColor(chapterHeading->text().runs().first().color, Qt::red));
        auto *sectionHeading = dynamic_cast<ReportTextElement *>(elements.at(1).get());
        QVERIFY(sameColor(sectionHeading->text().runs().last().color, Qt::blue));
        QVERIFY(!elements.at(1)->startsNewPage());

        book->setChaptersOnSeparatePage(true);
        elements = fixture.container(fixture.sections.at(1))->reportElements(&error);
        QVERIFY(elements.at(1)->startsNewPage());
        // The chapter heading must also let go of what follows: kept with the next element, it
        // would contradict the page break that now stands between them.
        QVERIFY(!elements.at(0)->keepWithNext());
    }

    // The book's pages written as PDF, each chapter through its container: the renderer style's ground
    // in the chapter's colour, on the chapter page alone when asked.
    void colouredChaptersAreOnTheirPages()
    {
        SettingsBook fixture;
        Book *book = fixture.book;
        const QColor colors[] = {QColor(200, 40, 40), QColor(40, 90, 200)};
        for (int i = 0; i < 2; ++i)
            fixture.chapter(i)->setChapterHighlightPlatformColor(colors[i]);
        book->setChapterNumeralType(BookReportContainer::ArabicChapterNumerals);
        book->setPageBackgroundRendererStyle(BookPageBackgroundRenderer::BandStyle);
        book->setPageBackgroundChapterTitlePlatformColor(Qt::white);
        book->setPageBackgroundPageNumberPlatformColor(QColor(90, 90, 90));
        book->setChaptersOnSeparatePage(true);
        book->setOnlyColorizeChapterPages(true);
        QList<std::shared_ptr<ReportContainer>> containers;
        // The shared pointer takes over the container that release() gives up, so each container
        // still has one owner chain and is deleted once.
        for (BookBaseReportGeneratorSection *section : fixture.sections)
            containers << std::shared_ptr<ReportContainer>(fixture.container(section).release());
        ReportPDFWriter writer(containers,
            ReportPageFormat::defaultPageFormatsWithPrintInfo(
                QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36))));
        const QByteArray pdf = writer.generatePDFData();
        QVERIFY(pdf.startsWith("%PDF"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        // Closing flushes the data to disk; the page count and the images below are read from the
        // file by its path.
        file.close();

        // Each chapter: its title page, then its reports.
        const int pageCount = pdfFilePageCount(path);
        // A negative count means that the tools are missing. The test then fails and is not
        // skipped, so a bare machine does not look like a pass.
        if (pageCount < 0)
            QFAIL("poppler-utils are missing: run scripts/setup");
        QList<QImage> pages;
        for (int number = 1; number <= pageCount; ++number) {
            const QImage page = rasterisedPdfPage(path, number, 40);
            QVERIFY(!page.isNull());
            pages << page;
            // Saves the pages for a look by eye when the variable is set; the checks do not depend
            // on it.
            if (!qEnvironmentVariableIsEmpty("KW_SCREENSHOT_DIR"))
                page.save(qEnvironmentVariable("KW_SCREENSHOT_DIR")
                    + QStringLiteral("/BookColouredChapters-%1.png").arg(number));
        }
        // Two chapters with a title page and at least one page of reports each make four pages.
        QVERIFY2(pages.size() >= 4, qPrintable(QString::number(pages.size())));
        // Sampled half way across and four pixels below the top edge, where the band of a coloured
        // page lies.
        const auto bandColor = [](const QImage &page) {
            return page.pixelColor(page.width() / 2, 4);
        };
        const auto bodyColor = [](const QImage &page) {
            return page.pixelColor(page.width() / 2, page.height() / 2);
        };
        int chapterPages = 0;
        for (const QImage &page : pages) {
            const QColor band = bandColor(page);
            // A page counts as a chapter page by its band alone. Any other page must have a white
            // band, which is what colouring only the chapter pages promises.
            if (sameColor(band, colors[0]) || sameColor(band, colors[1])) {
                ++chapterPages;
                // The chapter page holds its title alone: nothing in the middle of the page.
                QVERIFY(sameColor(bodyColor(page), Qt::white));
            } else {
                QVERIFY2(sameColor(band, Qt::white), qPrintable(band.name()));
            }
        }
        QCOMPARE(chapterPages, 2);
        // The loop accepts either colour on a chapter page, so this ties the first page to the
        // first chapter's colour.
        QVERIFY(sameColor(bandColor(pages.first()), colors[0]));
    }
};

KW_TEST_MAIN(TestBookSettings)
#include "tst_booksettings.moc"
