/*
 * Checks that a ReportPDFWriter turns a list of report containers into one PDF whose pages match
 * those a ReportController lays out from the same elements. The writer gets its containers and
 * page formats when it is made, then its document information and delegate, and generatePDFData
 * does the work, reporting each page to the delegate, which may cancel. The finished bytes are
 * examined directly and, where the poppler tools are installed, through pdfinfo and pdftoppm. An
 * empty result stands for cancellation or failure.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPDFWriterDelegateProtocol.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include "platform/Localization.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

QList<ReportPageFormat> a5()
{
    return ReportPageFormat::defaultPageFormatsWithPrintInfo(
        QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

// Builds new elements on each call, so the reference controller and the writer share none. The
// number in the text makes paragraphs, and so pages, tell apart.
ReportElementList paragraphs(int count)
{
    const ReportTextRun run = BaseReportGeneratorLightStyle().runForRole(ReportTextRole::Body);
    ReportElementList elements;
    for (int i = 0; i < count; ++i) {
        auto element = std::make_shared<ReportTextElement>(ReportRichText(
            QStringLiteral("Paragraph %1 of the parish records, with the baptisms of the children.").arg(i),
            run));
        element->setSpacingAfter(8);
        elements << element;
    }
    return elements;
}

// The page number is shown because its running on from report to report is part of what is drawn,
// and the border puts lines near the page edges.
std::shared_ptr<ReportPageBackgroundRenderer> numberedPages()
{
    auto renderer = std::make_shared<ReportPageBackgroundRenderer>();
    renderer->setShowPageNumber(true);
    renderer->setPageBorder(ReportPageBackgroundRenderer::ThinLineBorder);
    return renderer;
}

// Gives an empty string if the program is not on the PATH, which the caller uses to skip.
QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Waits up to 30 seconds and returns only the standard output. A program that does not start gives
// an empty string, so callers notice a failure by the missing text or file.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct CountingDelegate : ReportPDFWriterDelegateProtocol
{
    int started = 0;
    int checkpoints = 0;
    int finished = 0;
    // Below any real progress, so a writer that never reports is told apart from one that reports
    // 0.
    float lastProgress = -1;
    // The count is raised before it is compared and so is at least 1: with -1 the writer is never
    // cancelled, with 1 it is cancelled at the first checkpoint, from within its own callback.
    int cancelAtCheckpoint = -1;
    void reportPDFWriterDidStartCreatingPagesForReportContainer(ReportPDFWriter *, ReportContainer *) override
    {
        ++started;
    }
    void reportPDFWriterDidReachLayoutCheckpoint(ReportPDFWriter *writer, float progress, int, int) override
    {
        lastProgress = progress;
        if (++checkpoints == cancelAtCheckpoint)
            writer->cancelPDFGeneration();
    }
    void reportPDFWriterDidFinishedCreatingPagesForReportContainer(
        ReportPDFWriter *, ReportContainer *) override
    {
        ++finished;
    }
};

} // namespace

class TestReportPDFWriter : public QObject
{
    Q_OBJECT
private slots:
    // The extension is added unless the title already ends in ".pdf" in whatever case, dot
    // included. A slash would separate directories, so a space takes its place.
    void namesAPDFFile_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << QStringLiteral("Smith") << QStringLiteral("Smith.pdf");
        QTest::newRow("extension in capitals") << QStringLiteral("Smith.PDF") << QStringLiteral("Smith.PDF");
        QTest::newRow("ends in pdf without a dot")
            << QStringLiteral("Smithpdf") << QStringLiteral("Smithpdf.pdf");
        QTest::newRow("slash") << QStringLiteral("A/B") << QStringLiteral("A B.pdf");
        // An empty title falls back on the translated name, looked up here as well so that the row
        // holds in any language.
        QTest::newRow("no title") << QString()
                                  << L("CoreCommon", "_Common_UnnamedTitle") + QStringLiteral(".pdf");
    }

    void namesAPDFFile()
    {
        QFETCH(QString, title);
        QFETCH(QString, fileName);
        QCOMPARE(ReportPDFWriter::pdfFileName(title), fileName);
    }

    // A pasted or imported title may hold characters XML does not allow: the metadata stays
    // well-formed XML and keeps the rest of the text.
    void metadataStaysWellFormedWhateverTheText()
    {
        auto style = std::make_shared<BaseReportGeneratorLightStyle>();
        ReportPDFWriter writer(
            {std::make_shared<ReportContainer>(paragraphs(1), numberedPages(), style)}, a5());
        // U+0001 and U+001B are control characters XML 1.0 forbids even as references, so they
        // have to be dropped, while & and < must be kept and escaped.
        writer.setPdfInfo_Title(QStringLiteral("Anna\x01 Berg\x1b & <Söhne>"));
        writer.setPdfInfo_Author(QStringLiteral("Karl \uFFFE'Berg'") + QChar(0xD800));
        const QByteArray data = writer.generatePDFData();
        // The metadata is searched for in the raw bytes, so it must stand uncompressed in the
        // file. The 12 added below is the length of the closing tag, which belongs to the piece
        // cut out.
        const qsizetype begin = data.indexOf("<x:xmpmeta");
        const qsizetype end = data.indexOf("</x:xmpmeta>");
        QVERIFY(begin >= 0 && end > begin);
        QXmlStreamReader xml(data.mid(begin, end - begin + 12));
        QStringList texts;
        // atEnd() is also true after an error, so the loop ends on malformed XML too, and
        // hasError() afterwards tells the two apart.
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace())
                texts << xml.text().toString();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY2(texts.contains(QStringLiteral("Anna Berg & <Söhne>")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("Karl 'Berg'")), qPrintable(texts.join(u'|')));
    }

    // The PDF holds the pages the report controller lays out, drawn as the screen draws them, with
    // the page numbers running on from one report to the next.
    void writesEveryPageOfEveryReport()
    {
        // The reference report gets the same elements, style, background and formats as the
        // writer's first container, so page counts and drawings can be compared.
        const QList<ReportPageFormat> formats = a5();
        ReportController reference;
        reference.setReportElements(paragraphs(60));
        reference.setStyle(std::make_shared<BaseReportGeneratorLightStyle>());
        reference.setPageBackgroundRenderer(numberedPages());
        QList<ReportPageFormat> referenceFormats = formats;
        reference.layoutWithPageFormats(referenceFormats);
        const int firstPages = reference.pageCount();
        // The comparison further down needs a second page, and one that is full rather than the
        // last.
        QVERIFY(firstPages >= 3);

        auto style = std::make_shared<BaseReportGeneratorLightStyle>();
        ReportPDFWriter writer({std::make_shared<ReportContainer>(paragraphs(60), numberedPages(), style),
                                   std::make_shared<ReportContainer>(paragraphs(5), numberedPages(), style)},
            formats);
        writer.setPdfInfo_Title(QStringLiteral("Anna Berg"));
        writer.setPdfInfo_Author(QStringLiteral("Karl Berg"));
        writer.setPdfInfo_Creator(QStringLiteral("Kinweave"));
        CountingDelegate delegate;
        writer.setReportPDFWriterDelegate(&delegate);
        const QByteArray data = writer.generatePDFData();
        QVERIFY(data.startsWith("%PDF"));
        // The second report's five paragraphs fit on one page. If the first makes 4 pages, the PDF
        // has 5, with 5 checkpoints but only 2 starts and 2 finishes.
        QCOMPARE(writer.pageCount(), firstPages + 1);
        QCOMPARE(delegate.started, 2);
        QCOMPARE(delegate.finished, 2);
        QCOMPARE(delegate.checkpoints, firstPages + 1);
        // Progress runs over all the reports together and reaches 1 with the last page.
        QCOMPARE(delegate.lastProgress, 1.0f);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();
        // Placed after the checks that need no tools, so those still run where poppler is missing.
        if (tool("pdfinfo").isEmpty() || tool("pdftoppm").isEmpty())
            QSKIP("poppler-utils is installed by the setup");
        const QString info = run(tool("pdfinfo"), {path});
        // The line break in the pattern ends the number, so that 5 pages are not found in 50.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(firstPages + 1))),
            qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Anna Berg"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Kinweave"))), qPrintable(info));
        // A5 in whole points.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+4(19|20)[.\\d]* x 595"))),
            qPrintable(info));
        QVERIFY(run(tool("pdfinfo"), {QStringLiteral("-meta"), path}).contains(QStringLiteral("Karl Berg")));

        // The second page of the PDF looks like the controller's second page.
        run(tool("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"), QStringLiteral("-singlefile"),
                path, dir.filePath(QStringLiteral("page"))});
        const QImage printed(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!printed.isNull());
        QImage drawn(printed.size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            // The braces end the painter before the image's pixels are read.
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            // Pages count from 0 here and from 1 in pdftoppm, so page 1 is the second page. The
            // null rectangle sets no limit to what is drawn.
            reference.drawPage(1, QRectF(), &painter);
        }
        const QImage a = printed.convertToFormat(QImage::Format_RGB32);
        qint64 difference = 0;
        int inked = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                difference += qAbs(qGray(a.pixel(x, y)) - qGray(drawn.pixel(x, y)));
                // Counts dark pixels of the printed page. Two nearly blank pages would also differ
                // little, so the small difference below means something only if there is ink.
                inked += qGray(a.pixel(x, y)) < 128;
            }
        }
        QVERIFY2(inked > 500, "the page is not blank");
        const double mean = double(difference) / (a.width() * a.height());
        // Out of 255 grey levels. Poppler and QPainter smooth the edges of letters differently, so
        // the images are close but not equal.
        QVERIFY2(mean < 6, qPrintable(QStringLiteral("mean difference %1").arg(mean)));
        if (const QByteArray shots = qgetenv("KW_SCREENSHOT_DIR"); !shots.isEmpty())
            printed.save(QString::fromLocal8Bit(shots) + QStringLiteral("/report-pdf-page2.png"));
    }

    void aCancelledWriterGivesNoData()
    {
        ReportPDFWriter writer(
            {std::make_shared<ReportContainer>(paragraphs(60), numberedPages(), nullptr)}, a5());
        CountingDelegate delegate;
        // Cancels at the first of several pages; the checkpoint count of 1 below shows that no
        // further page was reported.
        delegate.cancelAtCheckpoint = 1;
        writer.setReportPDFWriterDelegate(&delegate);
        QVERIFY(writer.generatePDFData().isEmpty());
        QVERIFY(writer.pdfGenerationHasBeenCanceled());
        QCOMPARE(delegate.checkpoints, 1);
    }

    // Three ways to have nothing to write: a generator that is null, a report without elements,
    // and no report at all. Each must end in empty data and a warning rather than a PDF without
    // pages.
    void aReportThatCannotBeMadeGivesNoData()
    {
        // A generator that is gone, and a report without elements.
        ReportPDFWriter gone({std::make_shared<ReportContainer>(
                                 static_cast<BaseReportGenerator *>(nullptr), numberedPages(), nullptr)},
            a5());
        // Two warnings are expected here, one of any wording and then the writer's own; Qt Test
        // fails the test if either is missing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^PDF not written")));
        QVERIFY(gone.generatePDFData().isEmpty());
        QVERIFY(!gone.lastError().isEmpty());

        ReportPDFWriter empty(
            {std::make_shared<ReportContainer>(ReportElementList(), nullptr, nullptr)}, a5());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^PDF not written")));
        QVERIFY(empty.generatePDFData().isEmpty());
        QVERIFY(!empty.lastError().isEmpty());

        ReportPDFWriter nothing({}, a5());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
        QVERIFY(nothing.generatePDFData().isEmpty());
    }
};

KW_TEST_MAIN(TestReportPDFWriter)
#include "tst_reportpdfwriter.moc"
