// A long report keeps the pieces of a few pages only and its list tables as texts: what it shows,
// writes and answers must not change for it.
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"
#include "KinweaveCore/Reports/ReportTableCellElement.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
using R = ReportTextRole;

QList<ReportPageFormat> a5()
{
    return ReportPageFormat::defaultPageFormatsWithPrintInfo(
        QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

QString objectID(int number)
{
    return QStringLiteral("x-kw-object://0b7e/Person/p%1").arg(number);
}

// A list report: a title, a table of rows of one to several lines (some cells empty, some texts
// of several runs that open an object, the row opening another), paragraphs between, a second table.
// packed: the builder keeps the rows as texts (as the list reports do); else as cells. Every other row
// opens the person.
ReportElementList listReport(
    const std::shared_ptr<BaseReportGeneratorBaseStyle> &style, bool packed, const ManagedObject *person)
{
    ReportElementsBuilder builder(
        style, LocalizationManager::localizationManagerForIdentifier(QStringLiteral("en")));
    builder.addTitle(
        builder.text(QStringLiteral("Events of the parish"), R::Title), QStringLiteral("240 events"));
    const auto table = [&](int rows, int seed) {
        std::shared_ptr<ReportTableElement> made = builder.addTable(
            {QStringLiteral("Date"), QStringLiteral("Who"), QStringLiteral("Place")}, {2, 3, 3});
        if (!packed)
            made->setPackedCell(nullptr);
        for (int r = 0; r < rows; ++r) {
            const int n = r * 7 + seed;
            ReportRichText who =
                builder.linkText(QStringLiteral("Maria Öberg %1").arg(n), nullptr, R::TableBody);
            who.append(builder.text(QStringLiteral(" & "), R::TableBody));
            ReportTextRun link = builder.look(R::TableBody);
            link.attributes = {ReportBaseElement::objectIDAttribute(objectID(n))};
            who.append(QStringLiteral("Johann Müller"), link);
            const QString place = n % 5 == 0 ? QString()
                : n % 3 == 0 ? QStringLiteral("Heidelberg, Baden, Germany, by the old bridge over the river "
                                              "Neckar, in the house of the miller")
                             : QStringLiteral("Speyer");
            builder.addTableRow(made.get(),
                {builder.text(QStringLiteral("%1 MAR 18%2").arg(1 + n % 28).arg(n % 100), R::TableBody), who,
                    builder.text(place, R::TableBody)},
                r % 2 ? person : nullptr);
        }
        return made;
    };
    table(240, 1);
    builder.addParagraph(builder.text(QStringLiteral("The parish books of the later years were lost in a "
                                                     "fire; what follows is from the civil records."),
        R::Body));
    table(60, 3);
    return builder.takeElements();
}

// An events list whose rows share texts: a date of several events, an owner (a text of several runs
// that open objects) of three, three places (one empty, one of several lines). shared: each shared
// text is packed once into the table and its rows made of the packed texts; else every row is made
// of cells from its own rich texts.
ReportElementList eventsWithSharedTexts(
    const std::shared_ptr<BaseReportGeneratorBaseStyle> &style, bool shared, const ManagedObject *person)
{
    ReportElementsBuilder builder(
        style, LocalizationManager::localizationManagerForIdentifier(QStringLiteral("en")));
    std::shared_ptr<ReportTableElement> table = builder.addTable(
        {QStringLiteral("Date"), QStringLiteral("Event"), QStringLiteral("Who"), QStringLiteral("Place")},
        {2, 2, 3, 3});
    if (!shared)
        table->setPackedCell(nullptr);
    const QStringList places = {QString(), QStringLiteral("Speyer"),
        QStringLiteral("Heidelberg, Baden, Germany, by the old bridge over the river Neckar, in the house "
                       "of the miller")};
    const ReportTextRun body = builder.look(R::TableBody);
    const ReportTextRun link = builder.linkLook(R::TableBody);
    QHash<int, ReportTableElement::PackedText> packedOwners;
    QHash<int, ReportTableElement::PackedText> packedPlaces;
    for (int r = 0; r < 150; ++r) {
        const QString date = QStringLiteral("%1 MAR 1850").arg(1 + r / 4);
        const QString type = r % 2 ? QStringLiteral("Birth") : QStringLiteral("Christening");
        ReportRichText owner(QStringLiteral("Maria Öberg %1").arg(r / 3), link);
        owner.append(QStringLiteral(" & "), body);
        ReportTextRun partner = link;
        partner.attributes = {ReportBaseElement::objectIDAttribute(objectID(r / 3))};
        owner.append(QStringLiteral("Johann Müller"), partner);
        const QString &place = places.at(r % 3);
        const ManagedObject *rowObject = r % 2 ? person : nullptr;
        if (!shared) {
            ReportTextRun typeLook = link;
            typeLook.attributes = {ReportBaseElement::objectIDAttribute(objectID(1000 + r))};
            builder.addTableRow(table.get(),
                {ReportRichText(date, body), ReportRichText(type, typeLook), owner,
                    ReportRichText(place, body)},
                rowObject);
            continue;
        }
        if (!packedOwners.contains(r / 3))
            packedOwners.insert(r / 3, table->packText(owner));
        if (!packedPlaces.contains(r % 3))
            packedPlaces.insert(r % 3, table->packText(place, body));
        table->addPackedRow({table->packText(date, body), table->packText(type, link, objectID(1000 + r)),
                                packedOwners.value(r / 3), packedPlaces.value(r % 3)},
            rowObject ? rowObject->objectIDString() : QString());
    }
    return builder.takeElements();
}

QImage drawn(ReportController &controller, int page)
{
    const ReportPageFormat format = controller.pageFormatOfPage(page);
    QImage image((format.pageSize() * 0.75).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.75, 0.75);
    controller.drawPage(page, QRectF(), &painter);
    return image;
}

std::unique_ptr<ReportController> laidOut(const ReportElementList &elements)
{
    auto controller = std::make_unique<ReportController>();
    auto renderer = std::make_shared<ReportPageBackgroundRenderer>();
    renderer->setShowPageNumber(true);
    controller->setPageBackgroundRenderer(renderer);
    controller->setReportElements(elements);
    QList<ReportPageFormat> formats = a5();
    controller->layoutWithPageFormats(formats);
    return controller;
}

QString pdfText(const QString &pdf, int page)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
        {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

class TestReportStreaming : public QObject
{
    Q_OBJECT
    ManagedObjectContext m_context;
    Person *m_person = nullptr;

private slots:
    void initTestCase() { m_person = m_context.createNewPerson(); }

    // The rows kept as texts make the cells the builder would have made: the same archive, pages,
    // pictures of pages and answers to a click.
    void packedRowsAreTheCellsTheyStandFor()
    {
        auto style = std::make_shared<BaseReportGeneratorLightStyle>();
        const std::unique_ptr<ReportController> packed = laidOut(listReport(style, true, m_person));
        const std::unique_ptr<ReportController> stored = laidOut(listReport(style, false, m_person));
        QVERIFY(packed->pageCount() > 2 * ReportController::placedPagesKept);
        QCOMPARE(packed->pageCount(), stored->pageCount());
        for (int page = 0; page < packed->pageCount(); ++page) {
            QCOMPARE(drawn(*packed, page), drawn(*stored, page));
            // A click on the second column of the first body row of the page.
            const std::vector<ReportPagePiece> &pieces = packed->piecesOfPage(page);
            const auto text = std::find_if(pieces.cbegin(), pieces.cend(), [](const ReportPagePiece &piece) {
                return piece.layout->element()->kind() == ReportBaseElement::Kind::Text
                    && piece.layout->element()->containingElement() && piece.rect.left() > 100;
            });
            if (text == pieces.cend())
                continue;
            const QPointF point = text->rect.topLeft() + QPointF(text->rect.width() - 2, 8);
            QList<QVariantMap> packedAnswer;
            QList<QVariantMap> storedAnswer;
            packed->elementAtPosition(point, page, &packedAnswer);
            stored->elementAtPosition(point, page, &storedAnswer);
            QCOMPARE(packedAnswer, storedAnswer);
        }
        // Unpacking (an editor asks for the cells) changes nothing either.
        const QByteArray archive = packed->dataFromReportController();
        QCOMPARE(archive, stored->dataFromReportController());
        for (ReportBaseElement *element : packed->reportElements())
            element->childElements();
        QCOMPARE(packed->dataFromReportController(), archive);
    }

    // Rows made of texts packed once and shared make the rows of their own cells: the same pages,
    // pictures of pages and archive.
    void rowsOfSharedPackedTextsAreTheirCells()
    {
        auto style = std::make_shared<BaseReportGeneratorLightStyle>();
        const std::unique_ptr<ReportController> shared =
            laidOut(eventsWithSharedTexts(style, true, m_person));
        const std::unique_ptr<ReportController> cells =
            laidOut(eventsWithSharedTexts(style, false, m_person));
        QVERIFY(shared->pageCount() > 2);
        QCOMPARE(shared->pageCount(), cells->pageCount());
        for (int page = 0; page < shared->pageCount(); ++page)
            QCOMPARE(drawn(*shared, page), drawn(*cells, page));
        QCOMPARE(shared->dataFromReportController(), cells->dataFromReportController());
    }

    // Pages are laid out as they are asked for and let go after: a page drawn alone, or again after
    // many others, is the page drawn in sequence.
    void aPageDrawnAloneIsThePageDrawnInSequence()
    {
        auto style = std::make_shared<BaseReportGeneratorLightStyle>();
        const ReportElementList elements = listReport(style, true, m_person);
        const std::unique_ptr<ReportController> inSequence = laidOut(elements);
        QList<QImage> pages;
        for (int page = 0; page < inSequence->pageCount(); ++page)
            pages << drawn(*inSequence, page);

        ReportElementList copies;
        for (const std::shared_ptr<ReportBaseElement> &element : elements)
            copies << element->deepCopyElementAndSetOriginalElement(false);
        const std::unique_ptr<ReportController> alone = laidOut(copies);
        QCOMPARE(alone->pageCount(), int(pages.size()));
        const int last = alone->pageCount() - 1;
        for (const int page : {last, 3, last / 2, 0, 1, last - 1})
            QCOMPARE(drawn(*alone, page), pages.at(page));
        for (int page = last; page >= 0; --page)
            QCOMPARE(drawn(*alone, page), pages.at(page));
    }

    // The PDF holds, page by page, the text of the report drawn from its cells, with its page
    // numbers.
    void thePDFHoldsTheReportsTextPageByPage()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        auto style = std::make_shared<BaseReportGeneratorLightStyle>();
        auto renderer = std::make_shared<ReportPageBackgroundRenderer>();
        renderer->setShowPageNumber(true);
        QTemporaryDir dir;
        QStringList paths;
        QList<int> counts;
        for (const bool packed : {true, false}) {
            ReportPDFWriter writer(
                {std::make_shared<ReportContainer>(listReport(style, packed, m_person), renderer, style)},
                a5());
            const QByteArray pdf = writer.generatePDFData();
            QVERIFY(pdf.startsWith("%PDF"));
            counts << writer.pageCount();
            paths << dir.filePath(packed ? QStringLiteral("packed.pdf") : QStringLiteral("cells.pdf"));
            QFile file(paths.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pdf);
        }
        QCOMPARE(counts.at(0), counts.at(1));
        QCOMPARE(counts.at(0), laidOut(listReport(style, true, m_person))->pageCount());
        for (int page = 1; page <= counts.at(0); ++page) {
            const QString text = pdfText(paths.at(0), page);
            QCOMPARE(text, pdfText(paths.at(1), page));
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("(^|\\s)%1\\s*$").arg(page))),
                qPrintable(QStringLiteral("page %1 ends: %2").arg(page).arg(text.right(40))));
        }
        QVERIFY(pdfText(paths.at(0), 1).contains(QStringLiteral("Maria Öberg 1")));
        QVERIFY(pdfText(paths.at(0), counts.at(0)).contains(QStringLiteral("Johann Müller")));
    }
};

KW_TEST_MAIN(TestReportStreaming)
#include "tst_reportstreaming.moc"
