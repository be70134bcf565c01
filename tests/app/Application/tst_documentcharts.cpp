/*
 * Prints charts through the real File menu and print dialog into PDF files, then reads the page
 * sizes back from those files to see how many pages came out and on what paper. One test shows a
 * pane whose printable object is a chart; the other opens a chart editor and a report editor from
 * a document and checks that both are destroyed with it. A print always runs in the same order:
 * output format and file name on the document's print info, menu refresh, trigger, dialog. The
 * class registry outlives a single test, so the entry replaced there is put back at the end.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/DocumentTestFixtures.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Application/Menus/MainMenu.h"
#include "app/FunctionPanes/Charts/DiagramEditWindowController.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/ViewForPrintingProtocol.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"

#include "platform/ClassRegistry.h"
#include "platform/Widgets/WindowController.h"

#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>

class BaseDiagramGenerator;
class BaseReportGeneratorBaseStyle;
class ReportBaseElement;
class ReportPageBackgroundRenderer;

namespace {
class FilledBox : public BaseDiagramObject
{
public:
    using BaseDiagramObject::BaseDiagramObject;
    void drawObjectWithMode(int, float, QPainter *context) override
    {
        // The rectangle starts at the origin and takes only its size from the frame, so the box
        // lands in its place only when the painter has already been moved to the frame's corner.
        context->fillRect(QRectF(QPointF(), frame().size()), Qt::darkBlue);
    }
};

// Two boxes far apart: on a grid of 3 × 2 pages they reach two pages.
void fillChart(DiagramObjectsContainer &chart)
{
    // With the 200 × 300 pages of the paginated row, this box covers 10 to 60 both ways and lies
    // on the first page. The next starts at x 450 and y 400, which is the third column and the
    // second row. Neither crosses a page edge, so exactly two of the six pages have content.
    chart.addDiagramObject(new FilledBox(QRectF(10, 10, 50, 50)));
    chart.addDiagramObject(new FilledBox(QRectF(450, 400, 50, 50)));
}

// A chart pane: what it prints is its chart.
class PrintedChartPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    explicit PrintedChartPane(const FunctionPaneDescription &description)
        : BaseFunctionPaneController(description)
    {
        fillChart(chart);
    }
    bool manuallyCreateContentView() override
    {
        setContentView(new QLabel(QStringLiteral("Chart")));
        return true;
    }
    // The label is only what the screen shows; printing gets the chart itself. The pointer leads
    // to a member, so it is good only as long as the pane lives.
    QObject *objectForPrinting() override { return &chart; }
    DiagramObjectsContainer chart;
};

// The editor windows as the program would make them by name, telling what they were made with.
class TestReportEditor : public WindowController
{
    Q_OBJECT
public:
    // The parameter types have to stay the same as the list given to registerClass below, because
    // the editor is created by name with exactly these four arguments.
    TestReportEditor(const QList<ReportBaseElement *> &elements, BaseReportGeneratorBaseStyle *style,
        ReportPageBackgroundRenderer *renderer, SavedReport *savedReport)
        : elements(elements)
        , style(style)
        , renderer(renderer)
        , savedReport(savedReport)
        , m_window(new QWidget)
    {
    }
    // The window has no parent that would delete it. The QPointer turns null if the window has
    // gone earlier, and deleting null does nothing.
    ~TestReportEditor() override { delete m_window.data(); }
    QWidget *window() const override { return m_window; }

    QList<ReportBaseElement *> elements;
    BaseReportGeneratorBaseStyle *style;
    ReportPageBackgroundRenderer *renderer;
    SavedReport *savedReport;
    QPointer<QWidget> m_window;
};

// The page sizes of a PDF file, in points.
QList<QSizeF> pdfPageSizes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 turns each byte into one character, so the binary parts of the PDF pass through
    // without upsetting the search for the page boxes.
    const QString data = QString::fromLatin1(file.readAll());
    QList<QSizeF> sizes;
    // Matches boxes that start at 0 0, such as "/MediaBox [0 0 595 842]", which gives 595 × 842. A
    // file that cannot be opened and one without such a box both end as an empty list.
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    for (auto match = mediaBox.globalMatch(data); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        sizes << QSizeF(found.captured(1).toDouble(), found.captured(2).toDouble());
    }
    return sizes;
}

// Print in the File menu of window, through the print dialog, into a PDF file of that name.
QList<QSizeF> printThroughTheMenu(MyDocument *document, QWidget *window, const QString &name)
{
    const QString pdf = TestEnvironment::current()->path() + QLatin1Char('/') + name + QStringLiteral(".pdf");
    // Format and file name must be set before the command runs, since the print then goes to this
    // file instead of a printer.
    document->printInfo()->setOutputFormat(QPrinter::PdfFormat);
    document->printInfo()->setOutputFileName(pdf);
    QMenu *file = menuOf(window, QStringLiteral("FileMenu"));
    if (!file)
        return {};
    // The menu is never really opened here, so the signal is sent by hand; the enabled state
    // checked next is brought up to date by it.
    emit file->aboutToShow();
    QAction *print = file->findChild<QAction *>(QLatin1String(MainMenu::printDocumentAction));
    if (!print || !print->isEnabled())
        return {};
    print->trigger();
    QPointer<QPrintDialog> dialog = waitForVisible<QPrintDialog>(QStringLiteral("PrintDialog"));
    if (!dialog)
        return {};
    // The wait after this ends once the file has bytes and the dialog is gone, or after five
    // seconds. Its result is dropped: a print that never came shows as an empty list to the
    // caller.
    dialog->accept();
    (void)QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0 && !dialog; }, 5000);
    return pdfPageSizes(pdf);
}

const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20));
const QPageLayout a5Landscape(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(20, 20, 20, 20));

bool sameSize(const QSizeF &a, const QSizeF &b)
{
    // Less than one point of difference counts as equal, which absorbs rounding in the file. A4
    // upright and A5 landscape still differ clearly: both are about 595 points wide, but 842 and
    // 420 high.
    return std::abs(a.width() - b.width()) < 1 && std::abs(a.height() - b.height()) < 1;
}
} // namespace

KW_REGISTER_FUNCTION_PANE(PrintedChartPane)

class TestDocumentCharts : public QObject
{
    Q_OBJECT
private slots:
    void aChartPanePrintsWithItsOwnPageFormat_data()
    {
        QTest::addColumn<bool>("paginated");
        QTest::addColumn<int>("pages");
        QTest::newRow("fitted on one page") << false << 1;
        QTest::newRow("across the pages with content") << true << 2;
    }

    void aChartPanePrintsWithItsOwnPageFormat()
    {
        QFETCH(bool, paginated);
        QFETCH(int, pages);
        OpenDatabase db(QStringLiteral("Charted"));
        QVERIFY(db.window);
        db.document->setPrintInfo(a4);
        db.window->pathPaneContainerController()
            ->functionPaneDescriptionContainer()
            ->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
                {FunctionPaneDescription(
                    QStringLiteral("PrintedChartPane"), db.document->managedObjectContext())},
                false);
        // The pane may be made only after the path has changed, so the test waits for it before
        // taking its pointer.
        QTRY_VERIFY(qobject_cast<PrintedChartPane *>(
            db.window->pathPaneContainerController()->currentPaneController()));
        auto *pane = qobject_cast<PrintedChartPane *>(
            db.window->pathPaneContainerController()->currentPaneController());
        if (paginated) {
            pane->chart.setPaginationEnabled(true);
            pane->chart.setPageSize(QSizeF(200, 300), 1, 3, 2);
            pane->chart.setOmitEmptyPagesWhenPrintingOrExporting(true);
        }
        // Without this the later check that the chart took the document's format would prove
        // nothing.
        QVERIFY(!pane->chart.lastUsedPrintInfo().isValid());

        const QSizeF a4Size = a4.fullRect(QPageLayout::Point).size();
        QList<QSizeF> printed = printThroughTheMenu(db.document, db.window, QStringLiteral("first"));
        QCOMPARE(int(printed.size()), pages);
        for (const QSizeF &size : printed)
            QVERIFY2(sameSize(size, a4Size),
                qPrintable(QStringLiteral("%1 × %2").arg(size.width()).arg(size.height())));
        // The chart took the document's page format and keeps it.
        QVERIFY(pane->chart.lastUsedPrintInfo().isEquivalentTo(a4));

        db.document->setPrintInfo(a5Landscape);
        printed = printThroughTheMenu(db.document, db.window, QStringLiteral("second"));
        QCOMPARE(int(printed.size()), pages);
        // The document now asks for A5 landscape, yet the chart still prints on the A4 it kept
        // from its first print. The count compared above also makes sure that there is a first
        // page to look at.
        QVERIFY(sameSize(printed.first(), a4Size));
        QVERIFY(db.document->printInfo()->pageLayout().isEquivalentTo(a5Landscape));
    }

    void editorWindowsOpenByClassNameAndCloseWithTheDocument()
    {
        OpenDatabase db(QStringLiteral("Edited"));
        QVERIFY(db.window);
        // The report editor is made by name.
        QVERIFY(ClassRegistry::isRegistered(
            QLatin1String(MyDocumentKeys::ReportEditorWindowControllerClassName)));
        // Saved before the name is registered anew, so that the built-in editor can be put back at
        // the end.
        const ClassRegistry::SavedRegistration builtIn = ClassRegistry::savedRegistration(
            QLatin1String(MyDocumentKeys::ReportEditorWindowControllerClassName));
        ClassRegistry::registerClass<TestReportEditor, WindowController, QList<ReportBaseElement *>,
            BaseReportGeneratorBaseStyle *, ReportPageBackgroundRenderer *, SavedReport *>(
            QLatin1String(MyDocumentKeys::ReportEditorWindowControllerClassName));

        // The chart editor is made by its class name with the document's database; it takes the chart.
        db.document->setPrintInfo(a5Landscape);
        QVERIFY(db.document->canOpenDiagramEditor());
        auto *chart = new DiagramObjectsContainer;
        fillChart(*chart);
        // Held in a QPointer, like the windows below, so that the test can see after closing that
        // the object was really destroyed.
        QPointer<DiagramEditWindowController> chartEditor = qobject_cast<DiagramEditWindowController *>(
            db.document->newDiagramEditWindowControllerForDiagramObjectsContainer(
                chart, QStringLiteral("Ancestors")));
        QVERIFY(chartEditor);
        QCOMPARE(chartEditor->container(), chart);
        // The chart was made without a database; the document hands it its own while opening the
        // editor.
        QCOMPARE(chartEditor->container()->managedObjectContext(), db.document->managedObjectContext());
        QCOMPARE(chartEditor->savedChart(), nullptr);
        QCOMPARE(chartEditor->proposedName(), QStringLiteral("Ancestors"));
        QPointer<QWidget> chartWindow = chartEditor->window();
        QVERIFY(chartWindow->isVisible());
        // As large as the main window, in the middle of the screen.
        QCOMPARE(chartWindow->size(), db.window->size());
        // Centres are whole pixels, so one pixel of rounding is allowed, counted over both
        // directions together.
        QVERIFY((chartWindow->geometry().center() - chartWindow->screen()->availableGeometry().center())
                    .manhattanLength()
            <= 1);
        // Its pages are those of the document's page setup.
        QVERIFY(chart->paginationEnabled());
        QVERIFY(chart->lastUsedPrintInfo().isEquivalentTo(a5Landscape));

        // Printing in the editor's window prints its chart.
        chartWindow->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), chartWindow.data());
        const QList<QSizeF> printed = printThroughTheMenu(db.document, chartWindow, QStringLiteral("editor"));
        // The expected count follows the chart's own setting: only the pages with content when
        // empty ones are left out, otherwise the whole grid.
        QCOMPARE(int(printed.size()),
            chart->omitEmptyPagesWhenPrintingOrExporting()
                ? int(chart->indexNumbersOfPagesWithContent().size())
                : chart->requiredPagesCount());
        QVERIFY(!printed.isEmpty());
        QVERIFY(sameSize(printed.first(), a5Landscape.fullRect(QPageLayout::Point).size()));

        QPointer<TestReportEditor> reportEditor = qobject_cast<TestReportEditor *>(
            db.document->reportEditorForReportElements({}, nullptr, nullptr, nullptr));
        QVERIFY(reportEditor);
        QPointer<QWidget> reportWindow = reportEditor->window();
        QVERIFY(reportWindow->isVisible());
        // The document lists its extra windows in the order in which they were opened.
        QCOMPARE(
            db.document->windowControllers(), QList<QObject *>({chartEditor.data(), reportEditor.data()}));

        db.document->close();
        QVERIFY(!chartEditor && !chartWindow);
        QVERIFY(!reportEditor && !reportWindow);
        ClassRegistry::restoreRegistration(builtIn);
    }
};

KW_TEST_MAIN(TestDocumentCharts)
#include "tst_documentcharts.moc"
