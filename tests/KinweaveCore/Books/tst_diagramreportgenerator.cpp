/*
 * Checks a pedigree chart as an element of a report, from the generator through to the finished
 * PDF page and through the report's archive. ChartReport supplies a filled context, a person and a
 * report generator whose chart is ready to draw. The page test writes a real PDF, has command-line
 * tools read back its pictures and text, and measures the ink of a 72 dpi raster against the
 * margins. The other tests send the elements through bytes and back, ask for a report with a part
 * left out, and load options from a map in memory.
 */
#include "tests/support/PedigreeTestData.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Books/DiagramReportGenerator.h"
#include "KinweaveCore/Charts/AncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramReportDrawing.h"
#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportDrawing.h"
#include "KinweaveCore/Reports/ReportDrawingElement.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QStandardPaths>

namespace {
// An options store in memory. A key that was not put in gives an invalid QVariant, which is how an
// unset option looks to the reader.
struct Options : OptionsSavingDelegateProtocol
{
    QVariantMap values;
    QVariant loadValueForKey(const QString &key) override { return values.value(key); }
    void saveValue(const QVariant &value, const QString &key) override { values.insert(key, value); }
};

// A4 with margins of an inch and a half: the content rectangle a chart must stay inside.
QPageLayout pageWithMargins()
{
    // The margins are in points, the default unit of QPageLayout. A4 is 595 by 842 points, so 108
    // on each side leaves a content rectangle of 379 by 626.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(108, 108, 108, 108));
}

QString runTool(const char *tool, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    // A tool that is not installed gives the same empty text as one that prints nothing. The
    // callers below expect text, so both cases fail their checks.
    if (path.isEmpty())
        return QString();
    QProcess process;
    process.start(path, arguments);
    // Blocks without an event loop until the tool ends, for half a minute at the longest; the
    // output is read after that.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What is drawn darker than the paper.
QRect inkBounds(const QImage &page)
{
    // Uniting a null rectangle with another gives the other one, so the first dark dot sets the
    // bounds and a blank page returns a null rectangle.
    QRect bounds;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // The threshold of 200 out of 255 leaves out pale tints and the faintest smoothed
            // edges, which would otherwise widen the bounds.
            if (qGray(page.pixel(x, y)) < 200)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The ancestors of the pedigree's first person as a chart of a book.
struct ChartReport
{
    ChartReport()
    {
        auto *chart = new AncestorDiagramGenerator(&context);
        // With the chart's own title off, no title text stands above the boxes to be measured
        // along with them.
        chart->setShowHeaderTitle(false);
        generator.setDiagramGenerator(chart);
        generator.setPerson(persons.first());
    }
    // The order of the members matters: they are initialised from top to bottom, the persons are
    // created in the context and the generator takes its address. On destruction the generator
    // goes before the context it points to.
    ManagedObjectContext context;
    QList<Person *> persons = fillFourGenerationPedigree(&context);
    DiagramReportGenerator generator {&context};
};
} // namespace

class TestDiagramReportGenerator : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function and again before each data row, so a language
    // set by one run does not reach the next.
    void init() { Localization::reset(); }
    void theChartIsOneSharpPageFittedAndTurned_data();
    void theChartIsOneSharpPageFittedAndTurned();
    void theChartSurvivesTheReportArchive();
    void whatIsMissingIsAReadableError();
    void theClassIsKnownByNameAndReadsItsOptions();
};

void TestDiagramReportGenerator::theChartIsOneSharpPageFittedAndTurned_data()
{
    // An even orientation keeps the chart's proportions and an odd one swaps width and height. The
    // aspect check at the end of the test tells the two apart.
    QTest::addColumn<int>("orientation");
    QTest::newRow("up") << int(DiagramReportGenerator::Up);
    QTest::newRow("right") << int(DiagramReportGenerator::Right);
}

void TestDiagramReportGenerator::theChartIsOneSharpPageFittedAndTurned()
{
    QFETCH(int, orientation);
    ChartReport report;
    report.generator.setOrientation(orientation);
    Message error;
    const ReportElementList elements = report.generator.generateReportElementsWithError(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error.logLine()));
    QCOMPARE(elements.size(), 1);
    // The raw pointer stays valid because the list it comes from lives until the end of the test.
    auto *element = dynamic_cast<ReportDrawingElement *>(elements.first().get());
    QVERIFY(element);
    QCOMPARE(element->quarterTurns(), orientation);
    // The natural size is that of the unturned drawing, so the turn has to be allowed for when it
    // is compared with the page.
    const QSizeF natural = element->drawing()->naturalSize();
    QVERIFY(!natural.isEmpty());

    ReportPDFWriter writer({std::make_shared<ReportContainer>(elements, nullptr, nullptr)},
        ReportPageFormat::defaultPageFormatsWithPrintInfo(pageWithMargins()));
    const QByteArray pdf = writer.generatePDFData();
    QVERIFY(pdf.startsWith("%PDF"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    // Closing flushes what is still buffered; the tools below open the file from their own
    // processes and could otherwise read a shortened PDF.
    file.close();
    // A missing tool fails the test with a message that names the remedy, instead of showing up
    // later as a puzzling wrong count.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QFAIL("poppler-utils are missing: run scripts/setup");
    QCOMPARE(pdfFilePageCount(path), 1);

    // Drawn as vectors: the page holds no picture, and the names are text.
    const QString images = runTool("pdfimages", {QStringLiteral("-list"), path});
    QCOMPARE(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2); // the list's two header lines
    QVERIFY(runTool("pdftotext", {path, QStringLiteral("-")}).contains(QLatin1String("Emma")));

    // At 72 dots per inch a dot is a point: the chart lies inside the margins and fills the page's
    // width or its height less the room kept for headings, its proportions those of the chart,
    // turned.
    const QImage page = rasterisedPdfPage(path, 1, 72);
    QVERIFY(!page.isNull());
    // The data tag in the name keeps the rows from overwriting one another: the first is saved as
    // BookChartPage-up.png, the second as BookChartPage-right.png.
    if (!qEnvironmentVariableIsEmpty("KW_SCREENSHOT_DIR"))
        page.save(qEnvironmentVariable("KW_SCREENSHOT_DIR")
            + QStringLiteral("/BookChartPage-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
    // One dot is one point here, so the margins of 108 points can be taken off the image directly,
    // 216 for both sides together.
    const QRect content = QRect(108, 108, page.width() - 216, page.height() - 216);
    const QRect ink = inkBounds(page);
    // Two dots of slack allow for rounding to whole dots and for smoothed edges that spill over
    // the border.
    QVERIFY2(content.adjusted(-2, -2, 2, 2).contains(ink),
        qPrintable(
            QStringLiteral("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    const qreal roomHeight = content.height() - DiagramReportGenerator::reservedPageHeightForHeadings;
    // A chart that keeps its proportions can fill one direction only, so the larger of the two
    // ratios counts. A chart twice as wide as high, 379 by about 190, reaches 1.0 in width and far
    // less in height.
    QVERIFY(qMax(qreal(ink.width()) / content.width(), qreal(ink.height()) / roomHeight) > 0.95);
    QVERIFY(ink.height() <= roomHeight + 2);
    const qreal expectedAspect =
        orientation % 2 == 0 ? natural.width() / natural.height() : natural.height() / natural.width();
    // The deviation is relative: with 1.50 expected, a measured 1.44 is off by 0.04 and passes,
    // while 1.40 is off by 0.067 and fails.
    QVERIFY(qAbs(qreal(ink.width()) / ink.height() - expectedAspect) / expectedAspect < 0.06);
}

void TestDiagramReportGenerator::theChartSurvivesTheReportArchive()
{
    ChartReport report;
    report.generator.setOrientation(DiagramReportGenerator::Left);
    const ReportElementList made = report.generator.generateReportElementsWithError(nullptr);
    QCOMPARE(made.size(), 1);
    // Both the original and its container are compared with the copy further down, so the list
    // that holds them has to outlive the reading.
    auto *original = dynamic_cast<const DiagramReportDrawing *>(
        static_cast<ReportDrawingElement *>(made.first().get())->drawing().get());
    QVERIFY(original);
    ReportController controller;
    controller.setReportElements(made);
    std::unique_ptr<ReportController> read =
        ReportController::reportControllerFromData(controller.dataFromReportController());
    QVERIFY(read);
    QCOMPARE(read->reportElementList().size(), 1);
    auto *element = dynamic_cast<ReportDrawingElement *>(read->reportElementList().first().get());
    QVERIFY(element);
    // Left is stored as three quarter turns.
    QCOMPARE(element->quarterTurns(), 3);
    auto *chart = dynamic_cast<const DiagramReportDrawing *>(element->drawing().get());
    QVERIFY(chart);
    // An equal number of objects and an equal natural size stand for the whole chart here; single
    // objects are compared record by record in the chart kinds test.
    QCOMPARE(chart->container()->objectsCount(), original->container()->objectsCount());
    QCOMPARE(chart->naturalSize(), original->naturalSize());

    // A drawing of a kind this program does not know leaves an empty place; the rest of the report
    // still reads.
    QVERIFY(!ReportDrawing::drawingFromData(QStringLiteral("NoSuchDrawing"), QByteArray("x")));
    // Has to be announced before the call that logs. If no matching warning arrives, Qt Test fails
    // the function, so the warning itself is being checked too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read")));
    QVERIFY(!ReportDrawing::drawingFromData(
        QString::fromLatin1(DiagramReportDrawing::kindName), QByteArray("x")));
}

void TestDiagramReportGenerator::whatIsMissingIsAReadableError()
{
    ManagedObjectContext context;
    DiagramReportGenerator withoutChart(&context);
    Message error;
    QVERIFY(!withoutChart.canGenerate(&error));
    QCOMPARE(error.key(), QStringLiteral("_DiagramReport_Error_NoChart"));
    // A text equal to its key would mean that no translation was found.
    QVERIFY(error.text() != error.key());

    DiagramReportGenerator withoutPerson(&context);
    withoutPerson.setDiagramGenerator(new AncestorDiagramGenerator(&context));
    // Starts from an empty message again, so that the key compared below can only come from the
    // second generator.
    error = Message();
    QVERIFY(withoutPerson.generateReportElementsWithError(&error).isEmpty());
    QCOMPARE(error.key(), QStringLiteral("_DiagramGenerator_Error_NoPerson"));
}

void TestDiagramReportGenerator::theClassIsKnownByNameAndReadsItsOptions()
{
    std::unique_ptr<ReportGeneratorClass> generatorClass =
        ReportGeneratorClass::generatorClassNamed(QStringLiteral("DiagramReportGenerator"));
    QVERIFY(generatorClass);
    // This report has a graphical style only, which is why the textual style asked for in the
    // options further down has no effect.
    QVERIFY(!generatorClass->supportsTextualStyle());
    QVERIFY(generatorClass->supportsGraphicalStyle());

    ChartReport report;
    Options options;
    // An orientation of 6 is out of range on purpose: four quarter turns are a full circle, so 6
    // comes back as 2. The class name replaces the ancestor chart that ChartReport had set.
    options.values = {
        {QStringLiteral("diagramGeneratorClassName"), QStringLiteral("DescendantDiagramGenerator")},
        {QStringLiteral("orientation"), 6}, {QStringLiteral("useTextualStyle"), true}};
    BaseOptionsController controller(&report.generator, &report.context);
    controller.setOptionsSavingDelegate(&options);
    report.generator.configureWithOptionsController(&controller);
    QCOMPARE(report.generator.diagramGeneratorClassName(), QStringLiteral("DescendantDiagramGenerator"));
    QCOMPARE(report.generator.orientation(), 2);
    QVERIFY(!report.generator.useTextualStyle());
    QCOMPARE(report.generator.reportName(), report.generator.diagramGenerator()->diagramName());

    // A class no chart is registered under leaves no chart, and says so.
    QVERIFY(!report.generator.setDiagramGeneratorClassName(QStringLiteral("NoSuchDiagramGenerator")));
    QVERIFY(!report.generator.canGenerate(nullptr));
}

// The moc output is included in the source because the class with Q_OBJECT is declared here and
// not in a header.
KW_TEST_MAIN(TestDiagramReportGenerator)
#include "tst_diagramreportgenerator.moc"
