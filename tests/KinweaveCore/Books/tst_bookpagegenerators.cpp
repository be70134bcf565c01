/*
 * Exercises the generators behind a book's title, text, picture and gallery pages, from
 * registration and settings to the elements and page background they produce. Most tests build a
 * small book, add a section for a generator class and set values on the generator that the section
 * holds. The results are then read in one of three ways: straight from the generator, through a
 * report container for the section, or from a second section fed the first one's stored data. The
 * gallery test needs no book and works on the persons of a pedigree. Each test builds its own
 * context, so no model data passes from one to another.
 */
#include "tests/support/PedigreeTestData.h"
#include "tests/support/ReportText.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Books/BookCommentReportGenerator.h"
#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Books/BookIntroductionReportGenerator.h"
#include "KinweaveCore/Books/BookMediaPageReportGenerator.h"
#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Books/BookTitlePageReportGenerator.h"
#include "KinweaveCore/Books/MediaGalleryReportGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectsBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/BaseReportGeneratorClassicStyle.h"
#include "KinweaveCore/Reports/ReportImageElement.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QPainter>
#include <QTextDocument>

namespace {
// A book with a title and an author and one content chapter.
struct BookFixture
{
    // The order matters: the controller is built on the finished book and its context, and the
    // chapter can only come from the controller. Pages added later all go into this one chapter.
    BookFixture()
    {
        book = context.insertNew<Book>(QStringLiteral("Book"));
        book->setTitle(QStringLiteral("The Hartleys of Leeds"));
        book->setAuthor(QStringLiteral("Ann Hartley"));
        controller = std::make_unique<BookController>(book, &context);
        chapter = controller->addContentChapterAtIndex(0);
        chapter->setName(QStringLiteral("Our Family"));
    }
    // Appends the page, since the index is the number of children the chapter has already: the
    // first page gets 0, the second 1. Tests that add several pages therefore never displace an
    // earlier one.
    BookGenericReportGeneratorSection *addPage(const char *generatorClass)
    {
        return controller->addGenericReportGeneratorSectionInChapter(
            chapter, QString::fromLatin1(generatorClass), int(chapter->orderedChildren().size()));
    }
    template<class Generator>
    Generator *generatorOf(BookGenericReportGeneratorSection *section)
    {
        // The cast gives null when the section's generator is of another class, so a caller can
        // check the class and the pointer in one step.
        return qobject_cast<Generator *>(section->reportGenerator());
    }
    // Builds a new container on every call, so changes made to the section beforehand are there
    // when it is built. The caller owns the result.
    std::unique_ptr<BookReportContainer> containerOf(BookBaseItem *item)
    {
        return BookReportContainer::bookReportContainerForBookItem(
            item, book, BookReportContainer::previewAndEditingMode);
    }

    // Declared first so that it is destroyed last: the controller holds a pointer to this context
    // and must go before it. The book and chapter are plain pointers that the fixture never
    // deletes.
    ManagedObjectContext context;
    Book *book = nullptr;
    std::unique_ptr<BookController> controller;
    BookChapter *chapter = nullptr;
};

// A photograph-like picture: a gradient, so its PNG is not trivially small.
QImage photo(int width, int height, QColor tint = QColor(40, 90, 160))
{
    // A new QImage holds undefined pixels. The gradient fill below covers the whole rectangle, so
    // nothing undefined is left in the result.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, tint);
    gradient.setColorAt(1, tint.lighter(180));
    painter.fillRect(image.rect(), gradient);
    // Painting has to be finished before the image is handed out, so the painter is ended here
    // rather than by its destructor.
    painter.end();
    return image;
}

// Gives tests the encoded bytes that the picture setters take, so that stored data can later be
// compared with them byte for byte.
QByteArray pngOf(const QImage &image)
{
    return BRDrawing_ImagesHelper::pngDataFromPlatformImage(image);
}

// A style that names no colour for books.
class BareStyle : public BaseReportGeneratorBaseStyle
{
public:
    // The class overrides nothing, so a colour lookup gets whatever the base style has under a
    // key. The colour test uses it to reach the last fallback, black.
    BareStyle()
        : BaseReportGeneratorBaseStyle("BareTestStyle")
    {
    }
};

// Keeps the order of the elements, so one comparison checks their number, kinds and sequence
// together.
QList<ReportBaseElement::Kind> kindsOf(const ReportElementList &elements)
{
    QList<ReportBaseElement::Kind> kinds;
    for (const auto &element : elements)
        kinds << element->kind();
    return kinds;
}
} // namespace

// Qt Test runs the private slots as tests, with init() before each one and before each data row.
// The slot ending in _data is not a test itself: it supplies the rows for the slot of the same
// name without that ending.
class TestBookPageGenerators : public QObject
{
    Q_OBJECT
private slots:
    // Some tests look at texts and message keys, so each starts from the same reset localization
    // whatever ran before it.
    void init() { Localization::reset(); }
    void theBookPagesAreRegisteredAndOffered();
    void titlePageColoursFallBackToTheStyleThenBlack();
    void titlePageComposesTitleAuthorAndPicture_data();
    void titlePageComposesTitleAuthorAndPicture();
    void titlePageSettingsAreKeptWithTheItem();
    void titlePageGivesItsPageItsBackground();
    void picturesAreKeptAtPrintResolution();
    void textPagesKeepRichTextAndShowThePlaceholderUntilWritten();
    void damagedTextDataIsNoText();
    void mediaPageShowsItsPictureAndDescription();
    void galleryShowsEachRecordsPicturesInAGrid();
};

void TestBookPageGenerators::theBookPagesAreRegisteredAndOffered()
{
    const QStringList pages = BookGenericReportGeneratorSection::availableBookPageGeneratorClasses();
    for (const char *name : {"BookTitlePageReportGenerator", "BookIntroductionReportGenerator",
             "BookCommentReportGenerator", "BookMediaPageReportGenerator"}) {
        QVERIFY2(pages.contains(QLatin1String(name)), name);
        const QString reportName = BookGeneratorClasses::reportName(QLatin1String(name));
        // The message keys in these tests begin with an underscore. A name that begins with one is
        // therefore taken for a key that was shown in place of its text.
        QVERIFY2(!reportName.isEmpty() && !reportName.startsWith(QLatin1Char('_')), qPrintable(reportName));
        QVERIFY2(!BookGeneratorClasses::reportMaskIcon(QLatin1String(name)).isNull(), name);
    }
    // The gallery is looked up in the list of the other section class, because it is made from
    // chosen records and not from settings alone.
    QVERIFY(BookBaseObjectsBasedReportGeneratorSection::availableReportGeneratorClasses().contains(
        QStringLiteral("MediaGalleryReportGenerator")));

    BookFixture fixture;
    const QList<std::pair<const char *, const char *>> types = {
        {"BookTitlePageReportGenerator", "BookTitlePageType"},
        {"BookIntroductionReportGenerator", "BookIntroductionType"},
        {"BookCommentReportGenerator", "BookCommentType"},
        {"BookMediaPageReportGenerator", "BookMediaPageType"}};
    for (const auto &[generatorClass, type] : types) {
        BookGenericReportGeneratorSection *section = fixture.addPage(generatorClass);
        QVERIFY(section);
        // The section's type follows from the generator class it was created with; the test never
        // sets it.
        QCOMPARE(section->type(), QLatin1String(type));
        // The four generators are checked through their common base class, which is also where the
        // page gives the book it belongs to.
        auto *page = qobject_cast<BookPageReportGenerator *>(section->reportGenerator());
        QVERIFY2(page, generatorClass);
        QCOMPARE(page->book(), fixture.book);
    }
}

void TestBookPageGenerators::titlePageColoursFallBackToTheStyleThenBlack()
{
    BookFixture fixture;
    auto *page =
        fixture.generatorOf<BookTitlePageReportGenerator>(fixture.addPage("BookTitlePageReportGenerator"));
    QVERIFY(page);
    auto classic = BaseReportGeneratorBaseStyle::newStyleWithIdentifier(
        QLatin1String(BaseReportGeneratorClassicStyle::styleIdentifier));
    // The title borrows the style's chapter title colour and the author, below, its section title
    // colour. The keys differ, so the two fallbacks are checked apart.
    const QColor classicTitle =
        classic->colorWithKey(QLatin1String(ReportStyleKeys::BookChapterTitleColorKey));
    const QColor classicAuthor =
        classic->colorWithKey(QLatin1String(ReportStyleKeys::BookSectionTitleColorKey));
    // Guards the comparisons below: if the classic colour were black or invalid, a page that
    // ignored its style could still pass.
    QVERIFY(classicTitle.isValid() && classicTitle != QColor(Qt::black));
    // Not the light style's, which every unknown style falls back to.
    QVERIFY(classicTitle
        != BaseReportGeneratorBaseStyle::newStyleWithIdentifier(QString())->colorWithKey(
            QLatin1String(ReportStyleKeys::BookChapterTitleColorKey)));

    page->setStyle(classic);
    QCOMPARE(page->effectiveTitleTextColor(), classicTitle);
    QCOMPARE(page->effectiveAuthorTextColor(), classicAuthor);
    // Neither colour has been chosen on the page and this style names none, so both lookups have
    // to go on to black.
    page->setStyle(std::make_shared<BareStyle>());
    QCOMPARE(page->effectiveTitleTextColor(), QColor(Qt::black));
    QCOMPARE(page->effectiveAuthorTextColor(), QColor(Qt::black));
    // A colour chosen on the page wins over both style and black. It is set last because the
    // fallbacks can only be seen while no colour is chosen.
    page->setTitleTextColor(QColor(200, 10, 10));
    QCOMPARE(page->effectiveTitleTextColor(), QColor(200, 10, 10));

    // The colour the title is drawn in is the one chosen.
    const ReportElementList elements = page->generateReportElementsWithError(nullptr);
    // With no picture set, the title is the second element. value() gives an empty entry for a
    // list that is too short, so the check below fails cleanly instead of reading past the end.
    auto *title = dynamic_cast<ReportTextElement *>(elements.value(1).get());
    QVERIFY(title);
    QCOMPARE(title->text().plainText(), QStringLiteral("The Hartleys of Leeds"));
    QCOMPARE(title->text().runs().first().color, QColor(200, 10, 10));

    // The static lookup needs only a style identifier and no page. It must agree with what a page
    // using that style shows.
    QCOMPARE(BookTitlePageReportGenerator::defaultTitleTextColorOfStyle(
                 QLatin1String(BaseReportGeneratorClassicStyle::styleIdentifier)),
        classicTitle);
}

void TestBookPageGenerators::titlePageComposesTitleAuthorAndPicture_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("withPicture");
    // One letter for each visible element from top to bottom: T for the title, P for the picture,
    // A for the author.
    QTest::addColumn<QString>("order");
    // The position still asks for a picture above the title, but without picture data it has no
    // effect.
    QTest::newRow("no picture") << int(BookTitlePageReportGenerator::ImageAboveTitle) << false << "TA";
    QTest::newRow("above") << int(BookTitlePageReportGenerator::ImageAboveTitle) << true << "PTA";
    QTest::newRow("between") << int(BookTitlePageReportGenerator::ImageBetweenTitleAndAuthor) << true
                             << "TPA";
    QTest::newRow("below") << int(BookTitlePageReportGenerator::ImageBelowAuthor) << true << "TAP";
    // 17 is none of the named positions, and it gives the same order as a picture below the
    // author.
    QTest::newRow("unknown code") << 17 << true << "TAP";
}

void TestBookPageGenerators::titlePageComposesTitleAuthorAndPicture()
{
    QFETCH(int, position);
    QFETCH(bool, withPicture);
    QFETCH(QString, order);
    BookFixture fixture;
    BookGenericReportGeneratorSection *section = fixture.addPage("BookTitlePageReportGenerator");
    auto *page = fixture.generatorOf<BookTitlePageReportGenerator>(section);
    // The position is passed as a plain int, which lets the row with the unknown code reach the
    // generator.
    page->setImagePosition(position);
    if (withPicture)
        page->setTitlePageImagePNGData(pngOf(photo(400, 300)));
    // The title page stands alone: no chapter or section heading above it.
    Message error;
    // Goes through the container and not straight to the generator, because headings would be
    // added around the page. Any text that is neither blank nor the title counts as A below, so a
    // chapter heading such as "Our Family" would add a letter and fail the comparison.
    const ReportElementList elements = fixture.containerOf(section)->reportElements(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error.logLine()));
    QString shown;
    for (const auto &element : elements) {
        if (auto *text = dynamic_cast<ReportTextElement *>(element.get())) {
            // Blank lines only make room.
            if (!text->text().plainText().trimmed().isEmpty())
                shown +=
                    text->text().plainText() == fixture.book->title() ? QLatin1Char('T') : QLatin1Char('A');
        } else if (auto *image = dynamic_cast<ReportImageElement *>(element.get())) {
            // The 400 by 300 picture comes out at 300 by 225, a factor of 0.75 on both sides.
            shown += QLatin1Char('P');
            // Scale 1 fits the picture into its standard box, proportions kept.
            QCOMPARE(image->elementSize(), QSizeF(300, 225));
        }
    }
    QCOMPARE(shown, order);
}

void TestBookPageGenerators::titlePageSettingsAreKeptWithTheItem()
{
    BookFixture fixture;
    BookGenericReportGeneratorSection *section = fixture.addPage("BookTitlePageReportGenerator");
    auto *page = fixture.generatorOf<BookTitlePageReportGenerator>(section);
    const QByteArray picture = pngOf(photo(120, 80));
    // Differs from the title picture in size and tint, so mixing up the two stored pictures would
    // show in the comparisons.
    const QByteArray watermark = pngOf(photo(60, 60, Qt::darkGreen));
    page->setTitleTextColor(QColor(10, 20, 30));
    page->setTitlePageImagePNGData(picture);
    page->setImageScale(0.75);
    page->setImagePosition(BookTitlePageReportGenerator::ImageBelowAuthor);
    page->setWatermarkPNGData(watermark);
    page->setWatermarkScale(1.4);
    page->setWatermarkOpacity(0.3);
    page->setWatermarkPosition(7);
    page->setPageBorder(ReportPageBackgroundRenderer::DoubleLineBorder);
    page->setTopOrnamentIdentifier(QStringLiteral("ornament.flourish"));
    page->setTopOrnamentOpacity(0.8);
    // The setters act on the generator, so the section is told of the change before its stored
    // data is read. The other tests that store settings keep the same order.
    section->reportGeneratorOptionsChanged();

    // Another title page given the stored data reads back every setting: nothing lives only in the
    // generator, and the pictures are kept once, as they were given.
    BookGenericReportGeneratorSection *copy = fixture.addPage("BookTitlePageReportGenerator");
    copy->setGeneratorOptionsData(section->generatorOptionsData());
    auto *read = fixture.generatorOf<BookTitlePageReportGenerator>(copy);
    // The two generators must be different objects; otherwise the comparisons below would only
    // read back the values just set.
    QVERIFY(read && read != page);
    QCOMPARE(read->titleTextColor(), QColor(10, 20, 30));
    // The author colour was never chosen and must come back as invalid. Storing the fallback
    // colour instead would tie the page to the style it had when it was saved.
    QVERIFY(!read->authorTextColor().isValid());
    QCOMPARE(read->titlePageImagePNGData(), picture);
    QCOMPARE(read->imageScale(), 0.75);
    QCOMPARE(read->imagePosition(), int(BookTitlePageReportGenerator::ImageBelowAuthor));
    QCOMPARE(read->watermarkPNGData(), watermark);
    QCOMPARE(read->watermarkScale(), 1.4);
    QCOMPARE(read->watermarkOpacity(), 0.3);
    QCOMPARE(read->watermarkPosition(), 7);
    QCOMPARE(read->pageBorder(), int(ReportPageBackgroundRenderer::DoubleLineBorder));
    QCOMPARE(read->topOrnamentIdentifier(), QStringLiteral("ornament.flourish"));
    QCOMPARE(read->topOrnamentOpacity(), 0.8);
    QVERIFY(read->bottomOrnamentIdentifier().isEmpty());
    const QByteArray data = section->generatorOptionsData();
    // Searches the stored data for the exact bytes of the picture. One hit shows both that it was
    // not encoded anew and that there is no second copy.
    QCOMPARE(data.count(picture), 1);
}

void TestBookPageGenerators::titlePageGivesItsPageItsBackground()
{
    BookFixture fixture;
    BookGenericReportGeneratorSection *section = fixture.addPage("BookTitlePageReportGenerator");
    auto *page = fixture.generatorOf<BookTitlePageReportGenerator>(section);
    page->setWatermarkPNGData(pngOf(photo(200, 100)));
    page->setWatermarkScale(1.5);
    page->setWatermarkOpacity(0.4);
    page->setWatermarkPosition(3);
    page->setPageBorder(ReportPageBackgroundRenderer::ThinLineBorder);
    // Takes an identifier from the renderer's own list instead of a fixed one, so the test does
    // not depend on which ornaments exist. It does need the list to hold at least one.
    const QString ornament = ReportPageBackgroundRenderer::allAvailableOrnaments()
                                 .first()
                                 .value(QLatin1String(ReportPageBackgroundKeys::OrnamentIdentifierKey))
                                 .toString();
    page->setBottomOrnamentIdentifier(ornament);
    page->setBottomOrnamentOpacity(0.9);
    section->reportGeneratorOptionsChanged();

    const auto renderer = fixture.containerOf(section)->pageBackgroundRenderer();
    QVERIFY(renderer);
    // A title page carries no page number, while the introduction page below does.
    QVERIFY(!renderer->showPageNumber());
    QCOMPARE(renderer->pageBorder(), int(ReportPageBackgroundRenderer::ThinLineBorder));
    QCOMPARE(renderer->bottomOrnamentIdentifier(), ornament);
    QCOMPARE(renderer->bottomOrnamentOpacity(), 0.9);
    QVERIFY(renderer->topOrnamentIdentifier().isEmpty());
    // The watermark keeps its own pixel size here. Its scale is carried separately, in
    // watermarkSize().
    QCOMPARE(renderer->watermarkImage().size(), QSize(200, 100));
    QCOMPARE(renderer->watermarkOpacity(), 0.4);
    // The renderer's size is not the page's scale: the 1.5 set above arrives as 0.75, half of it.
    // Opacity and position are passed on unchanged.
    QCOMPARE(renderer->watermarkSize(), 0.75);
    QCOMPARE(renderer->watermarkPositon(), 3);

    // Other pages of the book keep the book's page background.
    BookGenericReportGeneratorSection *introduction = fixture.addPage("BookIntroductionReportGenerator");
    const auto other = fixture.containerOf(introduction)->pageBackgroundRenderer();
    QVERIFY(other->showPageNumber());
    QVERIFY(other->watermarkImage().isNull());
    QCOMPARE(other->pageBorder(), int(ReportPageBackgroundRenderer::NoBorder));
}

void TestBookPageGenerators::picturesAreKeptAtPrintResolution()
{
    BookFixture fixture;
    auto *page =
        fixture.generatorOf<BookMediaPageReportGenerator>(fixture.addPage("BookMediaPageReportGenerator"));
    // A camera's picture is kept at what a printed page needs, its proportions kept.
    const QImage camera = photo(4000, 3000);
    // Given as JPEG on purpose, so that the checks below cover the change of format as well as the
    // reduction.
    page->setImagePNGData(BRDrawing_ImagesHelper::jpegDataFromPlatformImage(camera));
    // The longer side is brought down to 2400 and the other follows: 4000 by 3000 times 0.6 gives
    // 2400 by 1800. For the upright picture below the height decides, and 1000 by 5000 times 0.48
    // gives 480 by 2400.
    QCOMPARE(BookPagePicture::pictureSizeOfData(page->imagePNGData()), QSize(2400, 1800));
    QVERIFY(page->imagePNGData().startsWith("\x89PNG"));
    QCOMPARE(page->image().size(), QSize(2400, 1800));
    // So is one given as an image, and one standing on end.
    QCOMPARE(BookPagePicture::pictureSizeOfData(BookPagePicture::pngDataAtPrintResolution(photo(1000, 5000))),
        QSize(480, 2400));
    // A picture small enough is kept byte for byte; what is no picture is none.
    const QByteArray small = pngOf(photo(300, 200));
    page->setImagePNGData(small);
    // Compares the bytes and not just the size, since even a lossless new encoding could change
    // them.
    QCOMPARE(page->imagePNGData(), small);
    // The page still holds the small picture at this point, so unreadable data has to clear it and
    // not leave the old one in place.
    page->setImagePNGData(QByteArrayLiteral("not a picture at all"));
    QVERIFY(page->imagePNGData().isEmpty());
    QVERIFY(page->image().isNull());
}

void TestBookPageGenerators::textPagesKeepRichTextAndShowThePlaceholderUntilWritten()
{
    BookFixture fixture;
    for (const char *generatorClass : {"BookIntroductionReportGenerator", "BookCommentReportGenerator"}) {
        BookGenericReportGeneratorSection *section = fixture.addPage(generatorClass);
        // Both page classes are handled through the text page class they share, so the same steps
        // hold for each.
        auto *page = fixture.generatorOf<BookTextPageReportGenerator>(section);
        QVERIFY(page);
        QVERIFY(!page->placeholder().isEmpty() && !page->placeholder().startsWith(QLatin1Char('_')));
        // Unwritten: the page shows its placeholder, quietly, and stores no text.
        QCOMPARE(reportElementsText(page->generateReportElementsWithError(nullptr)).trimmed(),
            page->placeholder());
        section->reportGeneratorOptionsChanged();
        // Checked after the section was told of a change, the moment at which a placeholder could
        // have been taken for text of the user's.
        QVERIFY(page->textData().isEmpty());
        // The placeholder is never printed: the error check names the page, which is left out.
        BookGenerateErrorInformation unwritten;
        // True means that an error was found, and the details are written to the last argument.
        // The call near the end of the loop passes null there, as only the answer matters.
        QVERIFY(BookController::generateErrorOfItem(section, false, &unwritten));
        QCOMPARE(unwritten.error.key(), QStringLiteral("_BookBaseItemWarning_Placeholder_Left"));
        QCOMPARE(unwritten.resolveAction, BookItemResolveAction::OpenConfiguration);
        QVERIFY(!unwritten.error.text().startsWith(QLatin1Char('_')));

        // Bold and coloured words, as a text editor makes them, come back as they were written.
        QTextDocument document;
        document.setHtml(QStringLiteral(
            "<p>We begin in <b>Leeds</b>, where <span style='color:#c00000'>Ann</span> was born.</p>"));
        page->setText(ReportRichText::fromTextDocument(document));
        section->reportGeneratorOptionsChanged();
        BookGenericReportGeneratorSection *copy = fixture.addPage(generatorClass);
        // Carries the formatted text over as stored bytes, so what is read below has been written
        // out and parsed again.
        copy->setGeneratorOptionsData(section->generatorOptionsData());
        auto *read = fixture.generatorOf<BookTextPageReportGenerator>(copy);
        QCOMPARE(read->text().plainText(), QStringLiteral("We begin in Leeds, where Ann was born."));
        bool bold = false;
        bool red = false;
        // Formatting splits the sentence into runs, such as "Leeds" and "Ann" on their own. The
        // loop looks for those two by their text, so it does not depend on how many runs there are
        // or where they stand.
        for (const ReportTextRun &run : read->text().runs()) {
            bold = bold || (run.text == QLatin1String("Leeds") && run.weight >= QFont::Bold);
            red = red || (run.text == QLatin1String("Ann") && run.color == QColor(0xc0, 0, 0));
        }
        QVERIFY(bold);
        QVERIFY(red);
        QCOMPARE(reportElementsText(read->generateReportElementsWithError(nullptr)).trimmed(),
            read->text().plainText());
        // The written page no longer counts as unfinished, so the check that named the unwritten
        // one finds nothing.
        QVERIFY(!BookController::generateErrorOfItem(copy, false, nullptr));
    }
}

void TestBookPageGenerators::damagedTextDataIsNoText()
{
    BookFixture fixture;
    auto *page =
        fixture.generatorOf<BookTextPageReportGenerator>(fixture.addPage("BookIntroductionReportGenerator"));
    page->setText(ReportRichText(QStringLiteral("Kept"), ReportTextRun()));
    // Valid data taken from the page itself. It serves as the source of the truncated sample and,
    // at the end, as proof that the page can still read.
    const QByteArray good = page->textData();
    QVERIFY(!good.isEmpty());
    // The samples are a bare four-byte start, good data cut short by three bytes, data with a
    // different start, and twelve bytes ending in a very large number. The last one gives its
    // length because the text holds zero bytes, at the first of which the plain constructor would
    // stop.
    for (const QByteArray &bad : {QByteArrayLiteral("KWBT"), good.left(good.size() - 3),
             QByteArrayLiteral("XXXX\0\0\0\1\0\0\0\1"), QByteArray("KWBT\0\0\0\1\x7f\xff\xff\xff", 12)}) {
        // In the first round the page still holds "Kept", so damaged data must clear the text and
        // not merely leave it unchanged.
        page->setTextData(bad);
        QVERIFY(page->text().isEmpty());
    }
    // Good data is read again after all the damaged samples, so a failed read must leave nothing
    // behind that spoils the next one.
    page->setTextData(good);
    QCOMPARE(page->text().plainText(), QStringLiteral("Kept"));
}

void TestBookPageGenerators::mediaPageShowsItsPictureAndDescription()
{
    BookFixture fixture;
    BookGenericReportGeneratorSection *section = fixture.addPage("BookMediaPageReportGenerator");
    auto *page = fixture.generatorOf<BookMediaPageReportGenerator>(section);
    // Without a picture the page cannot be made, and its configuration mends it.
    Message error;
    int resolve = 0;
    // A refusal fills both outputs: the message with the reason, and the code of the action that
    // can put it right.
    QVERIFY(!section->canGenerate(&error, &resolve));
    QCOMPARE(error.key(), QStringLiteral("_BookReport_Error_NoPicture"));
    QCOMPARE(resolve, BookItemResolveAction::OpenConfiguration);

    page->setImagePNGData(pngOf(photo(800, 600)));
    page->setMediaDescription(QStringLiteral("The farm at Headingley, 1890"));
    // Each pair is a scale and the width expected from it: 1.0 gives 451 and 0.5 gives half,
    // 225.5. The scales 0.0 and 7.0 are out of range and count as full size, so the picture
    // neither vanishes nor outgrows the page. The first pair spells out its type because the loop
    // has to deduce it from the list.
    for (const auto &[scale, width] : {std::pair {1.0, 451.0}, {0.5, 225.5}, {0.0, 451.0}, {7.0, 451.0}}) {
        page->setImageScale(scale);
        const ReportElementList elements = page->generateReportElementsWithError(&error);
        // The page is a single image element. The description travels as that element's title,
        // checked below, and not as a text element of its own.
        QCOMPARE(kindsOf(elements), QList<ReportBaseElement::Kind> {ReportBaseElement::Kind::Image});
        auto *image = static_cast<ReportImageElement *>(elements.first().get());
        QCOMPARE(image->elementSize().width(), width);
        QCOMPARE(image->title().plainText(), QStringLiteral("The farm at Headingley, 1890"));
    }
}

void TestBookPageGenerators::galleryShowsEachRecordsPicturesInAGrid()
{
    ManagedObjectContext context;
    QList<Person *> persons = fillFourGenerationPedigree(&context);
    // Gives the first person four pictures, one more than a grid row holds, so that the grid has
    // to start a second row. The second person gets none and the third just one.
    for (int i = 0; i < 4; ++i) {
        MediaPicture *picture = persons[0]->createNewMediaPicture(pngOf(photo(200 + i * 10, 150)));
        QVERIFY(picture);
        picture->setTitle(QStringLiteral("Picture %1").arg(i + 1));
    }
    persons[2]->createNewMediaPicture(pngOf(photo(100, 100)))->setTitle(QStringLiteral("Wedding"));

    MediaGalleryReportGenerator gallery(&context);
    Message error;
    // Nothing has been chosen yet, so the gallery refuses even though the context already holds
    // persons with pictures.
    QVERIFY(!gallery.canGenerate(&error));
    // A record without pictures has no place in it.
    gallery.setBaseObjects({persons[0], persons[1], persons[2]});
    QVERIFY(gallery.canGenerate(&error));
    const ReportElementList elements = gallery.generateReportElementsWithError(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error.logLine()));
    // Three records give two pairs of heading and grid. The second person has no pictures and so
    // leaves no heading behind either.
    QCOMPARE(kindsOf(elements),
        (QList<ReportBaseElement::Kind> {ReportBaseElement::Kind::Text, ReportBaseElement::Kind::Table,
            ReportBaseElement::Kind::Text, ReportBaseElement::Kind::Table}));
    QCOMPARE(static_cast<ReportTextElement *>(elements[0].get())->text().plainText(),
        persons[0]->objectDescription());
    auto *grid = static_cast<ReportTableElement *>(elements[1].get());
    // Four pictures at three to a row need two rows.
    QCOMPARE(grid->rowsCount(), 2);
    // Rows count from 0, so this is the second one. Only the fourth picture is left for it, yet it
    // still has three cells, which keeps the columns in line.
    QCOMPARE(grid->cellsOfRow(1).size(), 3);
    auto *first = dynamic_cast<ReportImageElement *>(grid->cellsOfRow(0).first()->elements().first().get());
    QVERIFY(first);
    // The pictures appear in the order in which they were added to the person.
    QCOMPARE(first->title().plainText(), QStringLiteral("Picture 1"));

    // Records all without pictures: a reason, not an empty page.
    gallery.setBaseObjects({persons[1]});
    // The new choice replaces the earlier one, so the pictures of the other two persons no longer
    // count.
    QVERIFY(gallery.generateReportElementsWithError(&error).isEmpty());
    QCOMPARE(error.key(), QStringLiteral("_BookReport_Error_NoPictures"));
}

// The .moc file is included after this because the test class, with its Q_OBJECT, is declared in a
// .cpp file. Without it the class's meta-object code would be missing and the program would not
// link.
KW_TEST_MAIN(TestBookPageGenerators)
#include "tst_bookpagegenerators.moc"
