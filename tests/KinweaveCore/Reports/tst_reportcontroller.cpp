/*
 * Drives a ReportController through the life of a report: elements go in with setReportElements,
 * layoutWithPageFormats splits them into pieces on pages, and the tests then inspect, hit-test,
 * draw, edit and archive the result. The helpers make text and blocks of predictable size and find
 * where an element ended up by comparing addresses, so a test has to keep the very element it
 * handed over. For the archive reader, craftedTableReport writes a small report field by field, so
 * that a single field can be put out of range. Each test builds its own controller, so no state
 * passes from one to the next.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Reports/BaseReportGeneratorClassicStyle.h"
#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportControllerDelegateProtocol.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportImageElement.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"
#include "KinweaveCore/Reports/ReportSectionElement.h"
#include "KinweaveCore/Reports/ReportTableCellElement.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"
#include "KinweaveCore/Reports/ReportTextLines.h"

#include <QDataStream>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

#include <limits>

namespace {
using R = ReportTextRole;

// The margins passed in are zero. Tests that check positions read contentRect() from the same list
// they laid out with, so they do not depend on what the content rectangle turns out to be.
QList<ReportPageFormat> a4()
{
    return ReportPageFormat::defaultPageFormatsWithPrintInfo(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

ReportTextRun body()
{
    return BaseReportGeneratorLightStyle().runForRole(R::Body);
}

// Cycles through seven words, so the same count gives the same text and the same line breaks in
// each run: words(9) is the seven words followed by "parish records". A count of 0 gives an empty
// string.
QString words(int count)
{
    static const QStringList some = {QStringLiteral("parish"), QStringLiteral("records"),
        QStringLiteral("of"), QStringLiteral("the"), QStringLiteral("family"), QStringLiteral("mention"),
        QStringLiteral("children")};
    QStringList text;
    for (int i = 0; i < count; ++i)
        text << some.at(i % some.size());
    return text.join(QLatin1Char(' '));
}

// The spacing of 6 lies after the element and is not part of the height of its lines.
std::shared_ptr<ReportTextElement> paragraph(int wordCount)
{
    auto element = std::make_shared<ReportTextElement>(ReportRichText(words(wordCount), body()));
    element->setSpacingAfter(6);
    return element;
}

// A block exactly that tall, which does not break.
std::shared_ptr<ReportImageElement> filler(qreal height)
{
    // QImage leaves the pixels of a new image uninitialised, hence the fill. The 10 by 10 pixels
    // do not matter for the layout; the size given to the element does.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return std::make_shared<ReportImageElement>(image, QSizeF(10, height));
}

// Gives the first page holding a piece of the element, even if it goes on over several, and -1 if
// no page has one. The comparison is by address, so a deep copy of the element is not found.
int pageOfElement(ReportController &controller, const ReportBaseElement *element)
{
    for (int page = 0; page < controller.pageCount(); ++page) {
        for (const ReportPagePiece &piece : controller.piecesOfPage(page)) {
            if (piece.layout->element() == element)
                return page;
        }
    }
    return -1;
}

// The pointers lead into the list the controller hands out, so use them before the report is
// changed or laid out again. They keep the order of the pieces on the page; an element that is not
// on the page gives an empty list.
QList<const ReportPagePiece *> piecesOf(
    ReportController &controller, int page, const ReportBaseElement *element)
{
    QList<const ReportPagePiece *> found;
    for (const ReportPagePiece &piece : controller.piecesOfPage(page)) {
        if (piece.layout->element() == element)
            found << &piece;
    }
    return found;
}

// Counts the calls the controller makes. Nothing resets the counters, so a test that draws twice
// sets them back itself between the two.
struct RecordingDelegate : ReportControllerDelegateProtocol
{
    int changes = 0;
    int drawn = 0;
    void reportControllerDidChangeElement(ReportController *, ReportBaseElement *) override { ++changes; }
    void reportControllerDrawAdditionalBordersForElement(
        ReportController *, ReportBaseElement *, const QSizeF &, QPainter *) override
    {
        ++drawn;
    }
};

// A saved report of one table with one cell holding one text, written field by field as the
// program writes it, with the values another program or a damaged file may put in their place.
struct CraftedTable
{
    // One width is written whatever this says, so a larger count promises entries the data does
    // not hold.
    quint32 widthCount = 1; // the count the list of column widths claims
    qint32 columnSpan = 1;
    // The first byte of a colour as QColor streams it. It is kept as a plain number because a
    // QColor object could not be given a model that does not exist.
    qint8 backgroundSpec = qint8(QColor::Rgb);
    double fontSize = 12;
    double cellSpacing = 2;
    quint32 attributeListCount = 1; // the count a list in the cell's attribute claims
};

// The order of the writes is the format: the report's header, the table, its cell, and the text
// within the cell. Nothing in the stream names a field, so moving, adding or resizing one shifts
// the meaning of all that follows. A change of the archive format has to be followed here, or the
// unaltered row of refusesCraftedArchives fails.
QByteArray craftedTableReport(const CraftedTable &crafted)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    // The stream version decides how Qt's own types, such as QString and QVariant, are encoded, so
    // it has to suit the one the reader uses.
    stream.setVersion(QDataStream::Qt_6_4);
    // Raw, because operator<< for a byte string would put a length before the four bytes.
    stream.writeRawData(ReportController::archiveMagic, 4);
    stream << ReportController::archiveVersion << false << false << qint32(1) << qint32(1);
    // Each element begins with its kind and the number of its attributes. Whoever passes a number
    // above 0 must write that many attributes straight afterwards.
    const auto common = [&](ReportBaseElement::Kind kind, qint32 attributes) {
        stream << qint32(kind) << attributes;
    };
    const auto spacing = [&] {
        stream << 0.0 << 0.0 << false << false;
    };
    // Imitates QColor's stream form: the model, then five 16-bit values, which for Rgb are alpha,
    // red, green, blue and padding. Alpha 0xffff is opaque.
    const auto color = [&](qint8 spec) {
        stream << spec << quint16(0xffff) << quint16(0x1000) << quint16(0x2000) << quint16(0x3000)
               << quint16(0);
    };
    common(ReportBaseElement::Kind::Table, 0);
    spacing();
    // The list of widths is a count followed by its values. Here the single value 1.0 follows
    // whatever widthCount claims, and a reader believing a larger count would take the cell
    // spacing and the later fields for widths.
    stream << qint32(0) << crafted.widthCount << 1.0 << crafted.cellSpacing << 0.0 << qint32(1) << qint32(1);
    // The 1 announces the attribute written next. A streamed QVariant is its type number, a null
    // flag and the value; writing these by hand lets the inner list's count disagree with the one
    // entry that follows, which a real QVariantList could not do.
    common(ReportBaseElement::Kind::TableCell, 1);
    // One attribute: {"ids": [1]}, as a QVariantMap holding a QVariantList.
    stream << quint32(1) << QStringLiteral("ids") << quint32(QMetaType::QVariantList) << qint8(0)
           << crafted.attributeListCount << QVariant(1);
    spacing();
    color(crafted.backgroundSpec);
    stream << QMarginsF(1, 1, 1, 1) << qint32(1);
    // The text stands in the middle of its cell's record. The cell's second set of margins, four
    // side colours and column span come after it, so a reader must get through the whole child
    // before it meets the span.
    common(ReportBaseElement::Kind::Text, 0);
    spacing();
    stream << qint32(1) << QStringLiteral("Anna") << QStringLiteral("Serif") << crafted.fontSize
           << qint32(400) << false;
    color(qint8(QColor::Rgb));
    stream << qint32(Qt::AlignLeft) << qint32(0);
    stream << QMarginsF(0.5, 0.5, 0.5, 0.5);
    for (int side = 0; side < 4; ++side)
        color(qint8(QColor::Rgb));
    stream << crafted.columnSpan;
    return data;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data only supplies rows, and
// its partner runs once for each of them, fetching the columns by name.
class TestReportController : public QObject
{
    Q_OBJECT
private slots:
    // The paragraphs grow from 60 to 333 words, so the page ends fall at many different places
    // within them.
    void paragraphsBreakBetweenLinesInsideTheContent()
    {
        ReportController controller;
        ReportElementList elements;
        for (int i = 0; i < 40; ++i)
            elements << paragraph(60 + i * 7);
        controller.setReportElements(elements);
        QList<ReportPageFormat> formats = a4();
        controller.layoutWithPageFormats(formats);
        QVERIFY(controller.pageCount() > 3);
        const QRectF content = formats.first().contentRect();
        for (const std::shared_ptr<ReportBaseElement> &element : elements) {
            auto *text = static_cast<ReportTextElement *>(element.get());
            // Asks for the lines at the full content width, the width these paragraphs get as they
            // stand in no container. With another width the lines would break elsewhere and their
            // tops could not be compared with the pieces.
            std::shared_ptr<const ReportTextLines> lines = text->linesForWidth(content.width());
            // Holds how far down the text has been placed so far. The from and to of a piece are
            // measured from the top of the element, whereas its rect lies on the page; only the
            // rect can be held against the content's bottom.
            qreal covered = 0;
            for (int page = 0; page < controller.pageCount(); ++page) {
                for (const ReportPagePiece *piece : piecesOf(controller, page, text)) {
                    // Parts follow each other without gap or overlap, each beginning at a line.
                    QCOMPARE(piece->from, covered);
                    QVERIFY(std::any_of(lines->lines().cbegin(), lines->lines().cend(),
                        [piece](const ReportTextLines::Line &line) {
                            return qAbs(line.top - piece->from) < 0.01;
                        }));
                    QVERIFY2(piece->rect.bottom() <= content.bottom() + 0.01,
                        qPrintable(QStringLiteral("page %1 runs to %2").arg(page).arg(piece->rect.bottom())));
                    covered = piece->to;
                }
            }
            // The last piece has to end at the text's full height, otherwise lines were lost at
            // the end.
            QCOMPARE(covered, lines->height());
        }
    }

    // In each row the paragraph is expected to begin on page 1, although one of its lines would
    // still fit on page 0: a single first line is not left behind. What varies is the heading. It
    // fits on page 0 and stays there, unless it is kept with the paragraph or begins a page of its
    // own.
    void keepRulesChooseWhereAPageEnds_data()
    {
        QTest::addColumn<bool>("headingKeptWithNext");
        QTest::addColumn<bool>("forcedPage");
        QTest::addColumn<int>("headingPage");
        QTest::addColumn<int>("paragraphPage");
        QTest::newRow("a heading goes on with its text") << true << false << 1 << 1;
        QTest::newRow("a plain line stays where it fits") << false << false << 0 << 1;
        QTest::newRow("a page begun on purpose") << false << true << 1 << 1;
    }
    void keepRulesChooseWhereAPageEnds()
    {
        QFETCH(bool, headingKeptWithNext);
        QFETCH(bool, forcedPage);
        QFETCH(int, headingPage);
        QFETCH(int, paragraphPage);
        QList<ReportPageFormat> formats = a4();
        // The filler takes all of this but 40, so the page end falls in the same place relative to
        // the heading whatever the content height is.
        const qreal room = formats.first().contentRect().height();
        ReportElementsBuilder builder(std::make_shared<BaseReportGeneratorLightStyle>(),
            LocalizationManager::localizationManagerForIdentifier(QStringLiteral("en")));
        // Room for the heading and for one line of the paragraph below the filler.
        builder.addElement(filler(room - 40));
        std::shared_ptr<ReportTextElement> heading = builder.addHeading(QStringLiteral("Children"));
        // These calls override what the builder gave the heading, so they come after addHeading.
        // Spacing above the heading would use up part of the 40 left on the page and could push it
        // to page 1 without either rule being at work.
        heading->setSpacingBefore(0);
        heading->setKeepWithNext(headingKeptWithNext);
        heading->setStartsNewPage(forcedPage);
        std::shared_ptr<ReportTextElement> text = paragraph(200);
        builder.addElement(text);
        ReportController controller;
        // The report takes the builder's list, while heading and text remain as shared pointers to
        // the same elements, by which they are found on the pages below.
        controller.setReportElements(builder.takeElements());
        controller.layoutWithPageFormats(formats);
        QCOMPARE(pageOfElement(controller, heading.get()), headingPage);
        QCOMPARE(pageOfElement(controller, text.get()), paragraphPage);
    }

    void tablesGoOnWithTheirHeaderRows()
    {
        ReportElementsBuilder builder(std::make_shared<BaseReportGeneratorLightStyle>(),
            LocalizationManager::localizationManagerForIdentifier(QStringLiteral("en")));
        // The column titles become row 0 of the table, so the first row added below is row 1.
        std::shared_ptr<ReportTableElement> table =
            builder.addTable({QStringLiteral("Event"), QStringLiteral("Date")}, {1, 1});
        for (int row = 0; row < 150; ++row)
            builder.addTableRow(table.get(),
                {builder.text(QStringLiteral("Residence %1").arg(row), R::TableBody),
                    builder.text(QStringLiteral("%1").arg(1800 + row), R::TableBody)});
        // A last row taller than a page: it breaks between the lines of its longest cell.
        builder.addTableRow(table.get(),
            {builder.text(QStringLiteral("Note"), R::TableBody), builder.text(words(2500), R::TableBody)});
        ReportController controller;
        controller.setReportElements(builder.takeElements());
        QList<ReportPageFormat> formats = a4();
        controller.layoutWithPageFormats(formats);
        // The bound only makes sure that the table breaks several times; the exact number depends
        // on the fonts installed.
        QVERIFY(controller.pageCount() >= 5);
        // The header is not copied for later pages: the same cell elements get a further piece on
        // each, so one address finds them all.
        const QList<ReportTableCellElement *> header = table->cellsOfRow(0);
        const QRectF content = formats.first().contentRect();
        for (int page = 0; page < controller.pageCount(); ++page) {
            const std::vector<ReportPagePiece> &pieces = controller.piecesOfPage(page);
            // The table's piece, then its header's cells at the top of the content.
            QCOMPARE(pieces.at(0).layout->element(), table.get());
            QCOMPARE(pieces.at(1).layout->element(), header.at(0));
            QCOMPARE(pieces.at(1).rect.top(), content.top());
            for (const ReportPagePiece &piece : pieces)
                QVERIFY(piece.rect.bottom() <= content.bottom() + 0.01);
        }
        // The header appears on every page and nowhere else in the body.
        int headerPieces = 0;
        // The sum alone could hide a page with two headers and another with none. As the loop
        // above has found one on each page, a sum equal to the page count means exactly one on
        // each.
        for (int page = 0; page < controller.pageCount(); ++page)
            headerPieces += int(piecesOf(controller, page, header.at(0)).size());
        QCOMPARE(headerPieces, controller.pageCount());
    }

    // Nests section, table, cell and text, and puts one object on the section and another on a
    // single word, so that the answer shows how far out the search had to go.
    void hitsTheInnermostElementAndTheNearestAttributes()
    {
        ReportElementsBuilder builder(std::make_shared<BaseReportGeneratorLightStyle>(),
            LocalizationManager::localizationManagerForIdentifier(QStringLiteral("en")));
        std::shared_ptr<ReportSectionElement> section = builder.beginSection(true);
        section->addObjectIDAttribute(QStringLiteral("section-object"));
        // Without column titles there is no header row, and row 0 is the row of data added below.
        std::shared_ptr<ReportTableElement> table = builder.addTable({}, {1, 3});
        ReportRichText link = builder.text(QStringLiteral("Father: "), R::TableBody);
        // Only this run carries the attribute. The words "Father: " before it form a segment of
        // their own, which is why the name is segment 1 further down.
        ReportTextRun run = builder.look(R::Link);
        run.attributes << ReportBaseElement::objectIDAttribute(QStringLiteral("father-object"));
        link.append(QStringLiteral("Wilhelm"), run);
        builder.addTableRow(table.get(), {builder.text(QStringLiteral("Parent"), R::TableBody), link});
        builder.endSection();
        ReportController controller;
        controller.setReportElements(builder.takeElements());
        QList<ReportPageFormat> formats = a4();
        controller.layoutWithPageFormats(formats);

        ReportTableCellElement *cell = table->cellsOfRow(0).at(1);
        auto *text = static_cast<ReportTextElement *>(cell->elements().first().get());
        const ReportPagePiece *textPiece = piecesOf(controller, 0, text).first();
        // The lines are asked for at the width the piece has on the page, so that the x of a
        // segment matches where it is drawn.
        std::shared_ptr<const ReportTextLines> lines = text->linesForWidth(textPiece->rect.width());
        const ReportTextLines::Segment &name = lines->segments().at(1);
        // The middle of the name, 5 below the top of the text and so within its first line.
        const QPointF onName = textPiece->rect.topLeft() + QPointF(name.x + name.width / 2, 5);
        // Filled by elementAtPosition with the nearest attributes first, so value(0) is what a
        // click on that point acts on.
        QList<QVariantMap> attributes;
        QCOMPARE(controller.elementAtPosition(onName, 0, &attributes), text);
        QCOMPARE(
            attributes.value(0).value(QString::fromLatin1(ReportElementKeys::ObjectIDAttribute)).toString(),
            QStringLiteral("father-object"));
        // Beside the words: still the text, but what a click opens is the section's object.
        QCOMPARE(
            controller.elementAtPosition(textPiece->rect.topLeft() + QPointF(2, 5), 0, &attributes), text);
        // Neither "Father: " nor the text, the cell or the table was given an object here, so the
        // first one met on the way outwards is the section's.
        QCOMPARE(
            attributes.value(0).value(QString::fromLatin1(ReportElementKeys::ObjectIDAttribute)).toString(),
            QStringLiteral("section-object"));
        // In the cell's padding the cell is innermost.
        const ReportPagePiece *cellPiece = piecesOf(controller, 0, cell).first();
        QCOMPARE(
            controller.elementAtPosition(cellPiece->rect.topLeft() + QPointF(1, 1), 0, &attributes), cell);
        // The point lies in the page's margin. The list still holds what the previous call found,
        // so its being empty afterwards shows that a miss clears it.
        QCOMPARE(controller.elementAtPosition(QPointF(2, 2), 0, &attributes), nullptr);
        QVERIFY(attributes.isEmpty());
        // A page number beyond the last gives nullptr as well; a single table row comes nowhere
        // near six pages.
        QCOMPARE(controller.elementAtPosition(onName, 5, &attributes), nullptr);
    }

    // An editor works on copies of the elements, so each copy has to lead back to the element held
    // by the report, and a deletion asked of the copy has to take effect there.
    void copiesLeadBackToTheElementToEdit()
    {
        auto section = std::make_shared<ReportSectionElement>();
        auto text = paragraph(5);
        section->addElement(text);
        ReportController controller;
        controller.setReportElements({section});
        RecordingDelegate delegate;
        controller.setReportControllerDelegate(&delegate);

        std::shared_ptr<ReportBaseElement> shown = section->deepCopyElementAndSetOriginalElement(true);
        ReportBaseElement *shownText = shown->childElements().first();
        // The link is set for the children too, not just for the element the copy was asked of.
        QCOMPARE(shown->originalElementForEditing(), section.get());
        QCOMPARE(shownText->originalElementForEditing(), text.get());
        QCOMPARE(shownText->originalContainingElement(), section.get());
        // A copy of a copy leads to the first original; a copy of its own leads to itself.
        std::shared_ptr<ReportBaseElement> again = shown->deepCopyElementAndSetOriginalElement(true);
        // Had the second copy pointed at the first one, edits made through it would change a copy
        // and never reach the report.
        QCOMPARE(again->childElements().first()->originalElementForEditing(), text.get());
        std::shared_ptr<ReportBaseElement> own = shown->deepCopyElementAndSetOriginalElement(false);
        QCOMPARE(own->originalElementForEditing(), own.get());

        // Deleting through the copy removes the original from its container, then the section from
        // the report.
        shownText->deleteElementForEditing();
        // The test's own shared pointers keep section and text alive after their removal, so the
        // section can still be asked for its elements.
        QVERIFY(section->elements().isEmpty());
        // Checked before the second deletion, so the count stands for the first one alone.
        QCOMPARE(delegate.changes, 1);
        shown->deleteElementForEditing();
        QVERIFY(controller.reportElements().isEmpty());
        QCOMPARE(controller.pageCount(), 0);
    }

    void anEditIsLaidOutAgainWithTheLastFormats()
    {
        auto text = paragraph(10);
        ReportController controller;
        controller.setReportElements({text});
        QList<ReportPageFormat> formats = a4();
        controller.layoutWithPageFormats(formats);
        QCOMPARE(controller.pageCount(), 1);
        // The test does not call layoutWithPageFormats again. The edit has to reach the controller
        // by itself, which then lays out with the formats it was given before; otherwise the page
        // count would still be 1.
        text->setText(ReportRichText(words(5000), body()));
        QVERIFY(controller.pageCount() > 3);
    }

    // With an unbounded height nothing forces a break, so the whole report goes on one page, whose
    // height is known only after the layout. Without elements there is no page at all, rather than
    // an empty one.
    void aContinuousPageIsAsTallAsItsContent()
    {
        ReportController controller;
        QList<ReportPageFormat> formats = {
            ReportPageFormat(QSizeF(500, ReportPageFormat::unboundedPageHeight))};
        controller.layoutWithPageFormats(formats);
        QCOMPARE(controller.pageCount(), 0);
        controller.setReportElements({paragraph(3000), filler(80)});
        controller.layoutWithPageFormats(formats);
        QCOMPARE(controller.pageCount(), 1);
        const ReportPageFormat page = controller.pageFormatOfPage(0);
        // The limits only show that the unbounded height has been replaced by a computed one that
        // holds 3000 words at a width of 500.
        QVERIFY(page.pageSize().height() > 1000 && page.pageSize().height() < 1e6);
        const std::vector<ReportPagePiece> &pieces = controller.piecesOfPage(0);
        // The filler was added last, so its piece is the last one and its bottom is the end of the
        // content; the page ends one margin below it.
        QCOMPARE(
            pieces.back().rect.bottom() + ReportPageFormat::continuousPageMargin, page.pageSize().height());
    }

    // Sets a value of its own for each part of the report that is checked later, so that a setting
    // left out when writing or reading shows up as a difference.
    void archivesAndRestoresTheWholeReport()
    {
        ReportElementsBuilder builder(std::make_shared<BaseReportGeneratorClassicStyle>(),
            LocalizationManager::localizationManagerForIdentifier(QStringLiteral("de")));
        QImage picture(40, 20, QImage::Format_ARGB32);
        // Partly transparent, so the alpha channel has to survive the archive too.
        picture.fill(QColor(10, 200, 30, 120));
        builder.addTitle(builder.text(QStringLiteral("Anna"), R::Title), QStringLiteral("Bericht"), picture);
        std::shared_ptr<ReportTableElement> table = builder.addTable({QStringLiteral("A")}, {1});
        builder.addTableRow(table.get(), {builder.text(QStringLiteral("1"), R::TableBody)});
        ReportController controller;
        controller.setReportElements(builder.takeElements());
        auto style = std::make_shared<BaseReportGeneratorClassicStyle>();
        style->setFontScaling(1.3);
        controller.setStyle(style);
        controller.setStartPageNumber(7);
        controller.pageBackgroundRenderer()->setPageBorder(ReportPageBackgroundRenderer::DoubleLineBorder);
        controller.pageBackgroundRenderer()->setWatermarkImage(picture);
        controller.pageBackgroundRenderer()->setTopOrnamentIdentifier(QStringLiteral("ornament.vine"));

        const QByteArray data = controller.dataFromReportController();
        std::unique_ptr<ReportController> restored = ReportController::reportControllerFromData(data);
        QVERIFY(restored);
        // Writing the restored report again must give the same bytes, which also covers fields
        // that have no check of their own below.
        QCOMPARE(restored->dataFromReportController(), data);
        // The style has to come back as the right kind of object and not only with the right
        // values.
        QCOMPARE(restored->style()->identifier(),
            QString::fromLatin1(BaseReportGeneratorClassicStyle::styleIdentifier));
        QCOMPARE(restored->style()->fontScaling(), 1.3);
        QCOMPARE(restored->startPageNumber(), 7);
        QCOMPARE(
            restored->pageBackgroundRenderer()->topOrnamentIdentifier(), QStringLiteral("ornament.vine"));
        QCOMPARE(restored->reportElements().size(), controller.reportElements().size());

        // What the user sees again is the same page, pixel for pixel.
        QList<ReportPageFormat> formats = a4();
        controller.layoutWithPageFormats(formats);
        QList<ReportPageFormat> restoredFormats = a4();
        restored->layoutWithPageFormats(restoredFormats);
        QCOMPARE(restored->pageCount(), controller.pageCount());
        // Draws the first page at one pixel per unit of page size, on white, so that two reports
        // can be compared as images.
        auto pageImage = [](ReportController &report) {
            const QSizeF size = report.pageFormatOfPage(0).pageSize();
            QImage image(size.toSize(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            report.drawPage(0, QRectF(), &painter);
            return image;
        };
        const QImage original = pageImage(controller);
        QCOMPARE(pageImage(*restored), original);
        // Two empty images would be equal as well, so the page is also compared with a blank one
        // of the same size and format.
        QVERIFY2(
            original !=
                [&] {
                    QImage blank(original.size(), original.format());
                    blank.fill(Qt::white);
                    return blank;
                }(),
            "the page shows the report");
    }

    void refusesDataThatIsNoReportOfOurs_data()
    {
        QTest::addColumn<QByteArray>("data");
        ReportController controller;
        controller.setReportElements({paragraph(30), paragraph(40)});
        const QByteArray good = controller.dataFromReportController();
        QByteArray newer = good;
        // Bytes 0 to 3 are the magic and 4 to 7 the version, written high byte first, so byte 7 is
        // its lowest and raising it makes the version one higher.
        newer[7] = char(ReportController::archiveVersion + 1);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a report") << QByteArray("not a report at all");
        // Half of the data still has a valid magic and version, so the reader gets well into the
        // elements before the data runs out.
        QTest::newRow("cut short") << good.left(good.size() / 2);
        QTest::newRow("newer version") << newer;
        QTest::newRow("only the magic") << good.left(4);
    }

    void refusesDataThatIsNoReportOfOurs()
    {
        QFETCH(QByteArray, data);
        // One line in the log says why, and there is no report.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Report data not read")));
        QVERIFY(!ReportController::reportControllerFromData(data));
    }

    // A saved report (or a book's stored page) from someone else: counts, sizes and kinds out of
    // what the program writes are refused before anything is allocated or drawn.
    void refusesCraftedArchives_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("read");
        // Starts from a well-formed table and alters it through the function passed in. As each
        // row changes one field, a refusal can only come from that field.
        const auto with = [](auto change) {
            CraftedTable crafted;
            change(crafted);
            return craftedTableReport(crafted);
        };
        // The control row: it shows that the handwritten layout is right, so that the refusals
        // below are not caused by a mistake in the writing.
        QTest::newRow("as the program writes it") << craftedTableReport({}) << true;
        // At 8 bytes for each width, the claimed count would ask for about 32 GiB.
        QTest::newRow("column widths counting 4 billion")
            << with([](CraftedTable &c) { c.widthCount = 0xfffffff0u; }) << false;
        // The largest qint32: adding even 1 to it, as when working out the column after the cell,
        // would overflow.
        QTest::newRow("a cell spanning 2 billion columns")
            << with([](CraftedTable &c) { c.columnSpan = std::numeric_limits<qint32>::max(); }) << false;
        QTest::newRow("a colour of no colour model")
            << with([](CraftedTable &c) { c.backgroundSpec = 42; }) << false;
        // Finite as a double but above the largest float, about 3.4e38, so a check for infinity
        // alone would let it through.
        QTest::newRow("a font of 3e39 points") << with([](CraftedTable &c) { c.fontSize = 3e39; }) << false;
        // Every ordering comparison with NaN is false, so a test such as size <= 0 would not catch
        // it.
        QTest::newRow("a font of no size")
            << with([](CraftedTable &c) { c.fontSize = std::numeric_limits<double>::quiet_NaN(); }) << false;
        // Infinity is greater than 0, so a check for negative spacing would not catch it, and any
        // width or position it is added to becomes infinite.
        QTest::newRow("spacing of infinity")
            << with([](CraftedTable &c) { c.cellSpacing = std::numeric_limits<double>::infinity(); })
            << false;
        QTest::newRow("an attribute list counting 4 billion")
            << with([](CraftedTable &c) { c.attributeListCount = 0xffffffffu; }) << false;
    }
    void refusesCraftedArchives()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, read);
        if (!read)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Report data not read")));
        std::unique_ptr<ReportController> controller = ReportController::reportControllerFromData(data);
        QCOMPARE(bool(controller), read);
        if (!controller)
            return;
        // What is read lays out and draws the text.
        QList<ReportPageFormat> formats = a4();
        controller->layoutWithPageFormats(formats);
        QCOMPARE(controller->pageCount(), 1);
        // value(0) gives a null pointer if the list is empty, so a report without elements fails
        // the next check instead of crashing the test.
        auto *table = dynamic_cast<ReportTableElement *>(controller->reportElements().value(0));
        QVERIFY(table);
        QCOMPARE(table->columnCount(), 1);
    }

    // The delegate is asked once for each element drawn, so its count tells how many elements were
    // not skipped.
    void drawsOnlyWhatMeetsTheDirtyRect()
    {
        ReportController controller;
        controller.setReportElements({paragraph(40), paragraph(40), paragraph(40)});
        QList<ReportPageFormat> formats = a4();
        controller.layoutWithPageFormats(formats);
        RecordingDelegate delegate;
        controller.setReportControllerDelegate(&delegate);
        QImage image(595, 842, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        controller.drawPage(0, QRectF(0, 0, 595, 842), &painter);
        QCOMPARE(delegate.drawn, 3);
        delegate.drawn = 0;
        // A strip from y 800 to 840 near the foot of the page. Three paragraphs of 40 words stay
        // at the top, so none of them meets it.
        controller.drawPage(0, QRectF(0, 800, 595, 40), &painter);
        QCOMPARE(delegate.drawn, 0);
    }

    // Saved reports name their ornament by its identifier. Renaming one would leave such reports
    // with a name that finds nothing, as "gone" does below.
    void ornamentsKeepTheirIdentifiers()
    {
        const QList<QVariantMap> ornaments = ReportPageBackgroundRenderer::allAvailableOrnaments();
        QVERIFY(ornaments.size() >= 4);
        QSet<QString> identifiers;
        for (const QVariantMap &ornament : ornaments) {
            const QString identifier = ornament.value(QStringLiteral("identifier")).toString();
            identifiers << identifier;
            QVERIFY(!ornament.value(QStringLiteral("name")).toString().isEmpty());
            const QPainterPath path = ReportPageBackgroundRenderer::ornamentPathForIdentifier(identifier);
            QVERIFY(!path.isEmpty());
            // A gap in the middle for the page number.
            QVERIFY(!path.contains(QPointF(0, 0)));
        }
        // A set drops duplicates, so equal sizes mean that no two ornaments share an identifier.
        QCOMPARE(identifiers.size(), ornaments.size());
        QVERIFY(identifiers.contains(QStringLiteral("ornament.flourish")));
        QVERIFY(ReportPageBackgroundRenderer::ornamentPathForIdentifier(QStringLiteral("gone")).isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included here, after the class.
KW_TEST_MAIN(TestReportController)
#include "tst_reportcontroller.moc"
