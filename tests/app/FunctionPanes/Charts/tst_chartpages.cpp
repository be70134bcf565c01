#include "tests/app/FunctionPanes/Charts/ChartEditorTestDatabase.h"

#include "app/FunctionPanes/Charts/AncestorDiagramPane.h"
#include "app/FunctionPanes/Charts/DiagramEditViewPageConfiguration.h"
#include "app/FunctionPanes/Charts/DiagramEditViewSidebar.h"
#include "app/FunctionPanes/Charts/DiagramEditWindowController.h"
#include "app/MainWindow/CustomSaveSheetController.h"
#include "app/MainWindow/ToolbarItemCustomViewValidationToolbarItem.h"

#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"

#include "platform/Localization.h"

#include <QCborMap>
#include <QCborValue>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>

namespace {
// Picks a page count in a menu with the keyboard, as a user steps through it.
void choosePageCount(QComboBox *menu, int count)
{
    menu->setFocus();
    const int steps = menu->findData(count) - menu->currentIndex();
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(menu, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
}

// A click on a check box's box.
void tick(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The text pdftotext finds on one page, optionally only within a region given in points.
QString textOfPage(const QString &pdf, int page, const QRect &region = QRect())
{
    QStringList arguments {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
        QString::number(page), QStringLiteral("-r"), QStringLiteral("72")};
    if (!region.isNull())
        arguments << QStringLiteral("-x") << QString::number(region.x()) << QStringLiteral("-y")
                  << QString::number(region.y()) << QStringLiteral("-W") << QString::number(region.width())
                  << QStringLiteral("-H") << QString::number(region.height());
    arguments << pdf << QStringLiteral("-");
    QProcess text;
    text.start(tool("pdftotext"), arguments);
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

int pageCountOf(const QString &pdf)
{
    QProcess info;
    info.start(tool("pdfinfo"), {pdf});
    info.waitForFinished(30000);
    const QString output = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(output);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Every page of a PDF as an image at 72 pixels per inch (a pixel a point).
QList<QImage> pagesOf(const QString &pdf)
{
    const QString stem = pdf + QStringLiteral("-page");
    QProcess::execute(
        tool("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), pdf, stem});
    QList<QImage> pages;
    for (int page = 1;; ++page) {
        QImage image;
        for (const QString &digits : {QString::number(page), QString::number(page).rightJustified(2, u'0')}) {
            if (image.isNull())
                image = QImage(stem + u'-' + digits + QStringLiteral(".png"));
        }
        if (image.isNull())
            break;
        pages << image.convertToFormat(QImage::Format_RGB32);
    }
    return pages;
}

// The rectangle of everything not white on an image.
QRect inkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(line[x]) < 235)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// How many pixels along a row (or a column) are not white.
int inkAlongRow(const QImage &image, int y)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += qGray(image.pixel(x, y)) < 235;
    return count;
}

int inkAlongColumn(const QImage &image, int x)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += qGray(image.pixel(x, y)) < 235;
    return count;
}

// A chart's archive without the page format it was printed with.
QCborMap withoutPrintInfo(const QByteArray &data)
{
    QCborMap map = QCborValue::fromCbor(data).toMap();
    map.remove(QLatin1String(DiagramObjectsContainerArchive::PrintInfoField));
    return map;
}

void saveShot(const QImage &image, const QString &name)
{
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
        image.save(QString::fromLocal8Bit(folder) + u'/' + name);
}

// Prints through the print dialog the document shows, into a PDF file.
bool printToPDF(OpenPedigree &db, const QString &pdf, const std::function<void()> &ask)
{
    QFile::remove(pdf);
    db.document->printInfo()->setOutputFormat(QPrinter::PdfFormat);
    db.document->printInfo()->setOutputFileName(pdf);
    ask();
    QPointer<QPrintDialog> dialog = waitForVisible<QPrintDialog>(QStringLiteral("PrintDialog"));
    if (!dialog)
        return false;
    dialog->accept();
    return QTest::qWaitFor([&] { return !dialog && QFileInfo(pdf).size() > 0; }, 10000);
}

void leaveWithoutKeeping(DiagramEditWindowController *editor)
{
    QPointer<DiagramEditWindowController> guarded = editor;
    editor->window()->close();
    if (waitUntil([guarded] { return !guarded || guarded->saveSheet(); }) && guarded && guarded->saveSheet())
        guarded->saveSheet()->discardButton()->click();
    waitUntil([guarded] { return !guarded; });
}
} // namespace

class TestChartPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (tool("pdftoppm").isEmpty() || tool("pdftotext").isEmpty() || tool("pdfinfo").isEmpty())
            QFAIL("poppler-utils are missing: run scripts/setup");
    }

    // Charts ▸ Ancestor Chart ▸ Edit; in the sidebar the user asks for fewer pages than the chart
    // needs, is warned, fits the chart onto them, and prints with numbers, cut marks and no empty
    // pages.
    void aChartIsCutIntoThePagesTheUserAsksFor()
    {
        OpenPedigree db(QStringLiteral("ChartPages"));
        QVERIFY(db.window);
        DiagramEditWindowController *editor = db.editAncestorChart();
        QVERIFY(editor);
        DiagramObjectsContainer *chart = editor->container();
        DiagramEditViewSidebar *sidebar = editor->sidebarView();
        DiagramEditViewPageConfiguration *pages = editor->pageConfiguration();
        QVERIFY(sidebar && pages);
        QVERIFY(sidebar->isVisible() && pages->isVisible());
        QCOMPARE(sidebar->frontContentView(), pages);
        QCOMPARE(sidebar->contentViews().last(), pages);
        // Beside the chart, which keeps most of the window.
        QVERIFY(sidebar->mapTo(editor->window(), QPoint()).x() >= editor->editView()->width());
        QVERIFY(pages->geometry() == sidebar->containerViewForContentViews()->rect());
        QCOMPARE(pages->pagesCountXPopupButton()->currentData().toInt(), chart->userEnteredPagesCountX());
        QCOMPARE(pages->pagesCountYPopupButton()->currentData().toInt(), chart->userEnteredPagesCountY());

        // Three pages across, and the chart fitted onto them.
        choosePageCount(pages->pagesCountXPopupButton(), 3);
        QCOMPARE(chart->userEnteredPagesCountX(), 3);
        QTest::mouseClick(pages->sizeToFitAndCenterOnPagesButton(), Qt::LeftButton);
        QCOMPARE(chart->pagesCountX(), 3);
        QVERIFY(pages->warningLabel()->isHidden());

        // Two by two is too few: the warning names what was asked for and what is needed.
        choosePageCount(pages->pagesCountXPopupButton(), 2);
        choosePageCount(pages->pagesCountYPopupButton(), 2);
        QCOMPARE(chart->userEnteredPagesCountX(), 2);
        QCOMPARE(chart->userEnteredPagesCountY(), 2);
        QCOMPARE(chart->pagesCountX(), 3);
        QVERIFY(pages->warningLabel()->isVisible() && pages->warningIconView()->isVisible());
        QVERIFY(!pages->warningIconView()->pixmap().isNull());
        QCOMPARE(pages->warningLabel()->text(),
            LF("DiagramEditor", "_DiagramEditViewPageConfiguration_MorePagesRequiredClickOnSizeToFitWarning",
                2, 2, 3, chart->pagesCountY()));
        QVERIFY(pages->warningLabel()->text().contains(u'3'));
        // The view shows all pages the chart needs.
        QCOMPARE(qsizetype(editor->editView()->pageLayers().size()), qsizetype(chart->requiredPagesCount()));
        saveShot(editor->window()->grab().toImage(), QStringLiteral("chartpages-warning.png"));

        // Size to fit on the pages: the chart is on two by two and the warning goes.
        QTest::mouseClick(pages->sizeToFitAndCenterOnPagesButton(), Qt::LeftButton);
        QCOMPARE(chart->pagesCountX(), 2);
        QCOMPARE(chart->pagesCountY(), 2);
        QVERIFY(pages->warningLabel()->isHidden() && pages->warningIconView()->isHidden());

        // A third column for notes, left empty; numbers, cut marks, an overlap, empty pages out.
        choosePageCount(pages->pagesCountXPopupButton(), 3);
        QVERIFY(pages->warningLabel()->isHidden());
        QCOMPARE(chart->indexNumbersOfPagesWithContent(), QList<int>({0, 1, 3, 4}));
        tick(pages->omitEmptyPagesCheckBox());
        tick(pages->printPageNumbersCheckBox());
        tick(pages->printCutMarksCheckBox());
        QVERIFY(chart->omitEmptyPagesWhenPrintingOrExporting() && chart->printPageNumber()
            && chart->printCutMarks());
        pages->printPageOverlapSlider()->setFocus();
        QTest::keyClick(pages->printPageOverlapSlider(), Qt::Key_PageUp);
        QTest::keyClick(pages->printPageOverlapSlider(), Qt::Key_PageUp);
        QCOMPARE(chart->pageOverlapPoints(), 18.0);
        // The layout settles once the hidden warning has given up its room.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        saveShot(editor->window()->grab().toImage(), QStringLiteral("chartpages-settings.png"));

        // File ▸ Print from the editor: the pages with content, numbered by their place in the grid.
        const QByteArray before = chart->data();
        editor->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor->window()));
        const QString pdf = TestEnvironment::current()->path() + QStringLiteral("/pages.pdf");
        QVERIFY(printToPDF(db, pdf, [editor] {
            QTest::mouseClick(editor->toolbarItem(QStringLiteral("Print"))->view(), Qt::LeftButton);
        }));
        QCOMPARE(chart->data(), before);
        QCOMPARE(pageCountOf(pdf), 4);
        const QSizeF page = chart->pageSize();
        // The number sits at the bottom in the middle, in small print.
        const QRect numberArea(int(page.width() / 2 - 20), int(page.height() - 10), 40, 10);
        const QPointF origin = chart->lastUsedPrintInfo().paintRect(QPageLayout::Point).topLeft();
        const QRect onPaper = numberArea.translated(origin.toPoint());
        const QList<int> numbers {1, 2, 4, 5};
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(textOfPage(pdf, i + 1, onPaper).trimmed(), QString::number(numbers[i]));
        const QList<QImage> printed = pagesOf(pdf);
        QCOMPARE(printed.size(), 4);
        for (int i = 0; i < printed.size(); ++i)
            saveShot(printed[i], QStringLiteral("chartpages-page%1.png").arg(numbers[i]));
        // The chart runs on across the edge between pages 1 and 2: ink near the right edge of one and
        // the left edge of the other.
        const QRect printable = chart->lastUsedPrintInfo().paintRect(QPageLayout::Point).toRect();
        auto inkNearEdge = [&](const QImage &image, bool right) {
            const int x = right ? printable.right() - 24 : printable.left() + 24;
            return inkAlongColumn(
                image.copy(QRect(0, printable.top() + 30, image.width(), printable.height() - 60)), x);
        };
        QVERIFY(inkNearEdge(printed[0], true) > 0);
        QVERIFY(inkNearEdge(printed[1], false) > 0);
        // Dashed cut marks at the inner edges of the overlap: broken lines, not solid ones.
        const int markY = printable.top() + int(std::lround(page.height() / page.width() * 18 / 2));
        const int markX = printable.left() + 9;
        for (const QImage &image : printed) {
            const QImage inside = image.copy(printable);
            const int alongRow = inkAlongRow(inside, markY - printable.top());
            const int alongColumn = inkAlongColumn(inside, markX - printable.left());
            QVERIFY2(alongRow > printable.width() / 2 && alongRow < printable.width() - 10,
                qPrintable(QString::number(alongRow)));
            QVERIFY2(alongColumn > printable.height() / 2 && alongColumn < printable.height() - 10,
                qPrintable(QString::number(alongColumn)));
        }
        leaveWithoutKeeping(editor);
    }

    // A chart pane has no page grid: it prints one page with the whole chart, as large as the page
    // allows and in its middle, and printing leaves the chart as it was.
    void aChartPanePrintsOneFittedCentredPage()
    {
        OpenPedigree db(QStringLiteral("ChartPagesPane"));
        QVERIFY(db.window);
        QVERIFY(db.openChartsFunction(QStringLiteral("AncestorDiagram")));
        QVERIFY(waitUntil([&db] {
            auto *p = db.pane<AncestorDiagramPane>();
            return p && p->objectsContainer() && !boxesOf(p->objectsContainer()).isEmpty();
        }));
        AncestorDiagramPane *pane = db.pane<AncestorDiagramPane>();
        DiagramObjectsContainer *chart = pane->objectsContainer();
        QVERIFY(!chart->paginationInformationIsValid());
        const QCborMap before = withoutPrintInfo(chart->data());
        const QString pdf = TestEnvironment::current()->path() + QStringLiteral("/fitted.pdf");
        QVERIFY(printToPDF(db, pdf, [pane] {
            QMenu *menu = pane->menuForButtonBarPopUpButton(pane->shareSheetPopupButton());
            menu->findChild<QAction *>(QStringLiteral("printGraphics"))->trigger();
        }));
        // The document gave the chart its page format to keep; nothing else changed.
        QVERIFY(chart->lastUsedPrintInfo().isValid());
        QCOMPARE(withoutPrintInfo(chart->data()), before);
        QCOMPARE(pageCountOf(pdf), 1);
        const QList<QImage> printed = pagesOf(pdf);
        QCOMPARE(printed.size(), 1);
        saveShot(printed.first(), QStringLiteral("chartpages-fitted.png"));
        const QRect printable = chart->lastUsedPrintInfo().paintRect(QPageLayout::Point).toRect();
        const QRect ink = inkBounds(printed.first());
        QVERIFY(printable.adjusted(-2, -2, 2, 2).contains(ink));
        // Centred both ways, and filling the page one way.
        QVERIFY2(std::abs(ink.center().x() - printable.center().x()) <= 3,
            qPrintable(QString::number(ink.center().x())));
        QVERIFY2(std::abs(ink.center().y() - printable.center().y()) <= 3,
            qPrintable(QString::number(ink.center().y())));
        QVERIFY(ink.width() >= printable.width() - 6 || ink.height() >= printable.height() - 6);
        QVERIFY(textOfPage(pdf, 1).contains(QStringLiteral("Emma Hartley")));
    }

    // The switch's segments: ⌊width / n⌋ wide, the last taking the rest, separators just after
    // each segment but the last.
    void theSwitchCutsItsWidthIntoSegments_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<double>>("lefts");
        QTest::addColumn<QList<double>>("widths");
        QTest::addColumn<QList<double>>("separators");
        QTest::newRow("one pane") << 250.0 << 1 << QList<double> {0} << QList<double> {250}
                                  << QList<double> {};
        QTest::newRow("two, even") << 260.0 << 2 << QList<double> {0, 130} << QList<double> {130, 130}
                                   << QList<double> {130.5};
        QTest::newRow("two, odd") << 261.0 << 2 << QList<double> {0, 130} << QList<double> {130, 131}
                                  << QList<double> {130.5};
        QTest::newRow("three") << 250.0 << 3 << QList<double> {0, 83, 166} << QList<double> {83, 83, 84}
                               << QList<double> {83.5, 166.5};
    }

    void theSwitchCutsItsWidthIntoSegments()
    {
        QFETCH(double, width);
        QFETCH(int, count);
        QFETCH(QList<double>, lefts);
        QFETCH(QList<double>, widths);
        QFETCH(QList<double>, separators);
        const QRectF bounds(0, 0, width, DiagramEditViewSidebarPaneSwitchControl::height);
        for (int i = 0; i < count; ++i) {
            const QRectF segment = DiagramEditViewSidebarPaneSwitchControl::segmentRect(i, count, bounds);
            QCOMPARE(segment.left(), lefts[i]);
            QCOMPARE(segment.width(), widths[i]);
            QCOMPARE(segment.height(), bounds.height());
            // A click in the segment's middle and on its first point picks it.
            QCOMPARE(DiagramEditViewSidebarPaneSwitchControl::segmentAt(segment.center(), count, bounds), i);
            QCOMPARE(DiagramEditViewSidebarPaneSwitchControl::segmentAt(segment.topLeft(), count, bounds), i);
        }
        for (int k = 0; k < count - 1; ++k)
            QCOMPARE(DiagramEditViewSidebarPaneSwitchControl::separatorX(k, count, bounds), separators[k]);
        QCOMPARE(DiagramEditViewSidebarPaneSwitchControl::segmentAt(QPointF(width - 0.5, 5), count, bounds),
            count - 1);
        QCOMPARE(DiagramEditViewSidebarPaneSwitchControl::segmentAt(QPointF(width, 5), count, bounds), -1);
        QCOMPARE(DiagramEditViewSidebarPaneSwitchControl::segmentAt(QPointF(5, -1), count, bounds), -1);
    }

    // Clicking the segments switches the panes; the pane in front again changes nothing.
    void theSwitchBringsItsPanesToTheFront()
    {
        DiagramEditViewSidebar sidebar;
        sidebar.resize(260, 400);
        auto *first = new DiagramEditViewSidebarBaseContentView;
        auto *second = new DiagramEditViewSidebarBaseContentView;
        sidebar.addContentView(first);
        sidebar.addContentView(second);
        QCOMPARE(sidebar.contentViews(), QList<DiagramEditViewSidebarBaseContentView *>({first, second}));
        QCOMPARE(first->displayName(), QStringLiteral("DiagramEditViewSidebarBaseContentView"));
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
        QVERIFY(!sidebar.frontContentView());
        QSignalSpy changes(&sidebar, &DiagramEditViewSidebar::frontContentViewChanged);
        DiagramEditViewSidebarPaneSwitchControl *strip = sidebar.paneSwitchControl();
        QCOMPARE(strip->geometry(), QRect(0, 0, 260, 32));
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(200, 16));
        QCOMPARE(sidebar.frontContentView(), second);
        QVERIFY(second->isVisible() && !first->isVisible());
        QCOMPARE(second->geometry(), QRect(0, 0, 260, 368));
        QCOMPARE(changes.count(), 1);
        // Again on the pane in front: nothing happens.
        second->move(0, 5);
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(150, 16));
        QCOMPARE(sidebar.frontContentView(), second);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(second->pos(), QPoint(0, 5));
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(10, 16));
        QCOMPARE(sidebar.frontContentView(), first);
        QVERIFY(first->isVisible() && !second->isVisible());
        QCOMPARE(changes.count(), 2);
        // The pane in front follows the sidebar's size.
        sidebar.resize(300, 500);
        QTRY_COMPARE(first->geometry(), QRect(0, 0, 300, 468));
        sidebar.setFrontContentView(nullptr);
        QVERIFY(!first->isVisible() && !second->isVisible());
    }

    // Both page-count menus offer exactly 1 to 50; the inspector comes forward once something is
    // selected, and an empty selection leaves the pane in front.
    void thePageSettingsOfferFiftyPagesEachWay()
    {
        OpenPedigree db(QStringLiteral("ChartPagesMenus"));
        QVERIFY(db.window);
        DiagramEditWindowController *editor = db.editAncestorChart();
        QVERIFY(editor);
        DiagramEditViewPageConfiguration *pages = editor->pageConfiguration();
        for (QComboBox *menu : {pages->pagesCountXPopupButton(), pages->pagesCountYPopupButton()}) {
            QCOMPARE(menu->count(), 50);
            for (int i = 0; i < menu->count(); ++i) {
                QCOMPARE(menu->itemText(i), QString::number(i + 1));
                QCOMPARE(menu->itemData(i).toInt(), i + 1);
            }
        }
        QCOMPARE(editor->sidebarView()->paneSwitchControl()->sidebar(), editor->sidebarView());
        QCOMPARE(pages->displayName(), L("DiagramEditor", "_DiagramEditViewPageConfiguration_Title"));
        DiagramEditView *view = editor->editView();
        view->setSelectedObjects({boxesOf(editor->container()).first()});
        if (editor->inspectorView())
            QCOMPARE(editor->sidebarView()->frontContentView(), editor->inspectorView());
        editor->sidebarView()->setFrontContentView(pages);
        view->setSelectedObjects({});
        QCOMPARE(editor->sidebarView()->frontContentView(), pages);
        leaveWithoutKeeping(editor);
    }
};

KW_TEST_MAIN(TestChartPages)
#include "tst_chartpages.moc"
