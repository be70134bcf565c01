/*
 * Drives the person report pane through a real document window and checks what ends up in its
 * view, generator and background renderer. Nearly every test opens the report through its own
 * OpenReport, then sets an option, uses a popup or clicks a person in the page. Two rebuild
 * counters on the pane show whether a change remade the report's elements, only its page
 * background, or neither. The printing tests write a PDF into a temporary folder and compare the
 * pages found in its bytes with the page count of the report controller.
 */
#include "tests/app/FunctionPanes/Reports/ReportPaneTestDatabase.h"

#include "app/Controls/ColorWell.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Reports/BaseReportFunctionPaneController.h"
#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/FunctionPanes/Reports/ReportViewContainerView.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/PageRangePrintingProtocol.h"
#include "app/MainWindow/PathPaneDeferedWindowController.h"

#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"
#include "KinweaveCore/Reports/PersonReportGenerator.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace ReportPaneTest;

namespace {

// Counts page objects by searching the raw bytes of the PDF. The character after "/Page" is part
// of each pattern because the page tree node is written "/Type /Pages": a plain search for "/Type
// /Page" would count that node too. So "/Type /Page\n/Parent" counts once and "/Type /Pages\n" not
// at all. The patterns expect exactly one space after "/Type".
int pdfPageCount(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n")) + int(pdf.count("/Type /Page\r")) + int(pdf.count("/Type /Page "))
        + int(pdf.count("/Type /Page/")) + int(pdf.count("/Type /Page>"));
}

} // namespace

// Qt Test runs each private slot as a test of its own. The fixture is a local variable in every
// slot, so a failed check, which returns from the slot at once, still destroys it.
class TestReportPane : public QObject
{
    Q_OBJECT

private slots:
    void opensFromTheReportsCategoryWithTheDefaults()
    {
        OpenReport db;
        QVERIFY(db.window);
        QVERIFY(db.openReport());
        PersonReportPane *pane = db.pane();
        ReportView *view = pane->reportView();
        BaseReportGenerator *generator = pane->reportGenerator();
        QCOMPARE(
            generator->style()->identifier(), QLatin1String(BaseReportGeneratorLightStyle::styleIdentifier));
        QCOMPARE(generator->style()->fontScaling(), 1.0);
        QCOMPARE(generator->localizationIdentifier(), LocalizationManager::defaultLocalizationIdentifier());
        QVERIFY(!generator->shouldReformatAllDatesToLocalized());
        QVERIFY(generator->includeCitations());
        // With separate pages off, the whole report lies on a single page, which is why the page
        // count is exactly 1 here.
        QVERIFY(!view->showSeperatePagesAccordingToPrintInfo());
        QCOMPARE(view->reportController()->pageCount(), 1);
        QCOMPARE(view->zoomFactor(), 1.0f);
        std::shared_ptr<ReportPageBackgroundRenderer> renderer =
            view->reportController()->pageBackgroundRenderer();
        QVERIFY(renderer);
        QCOMPARE(renderer->pageBorder(), 0);
        QVERIFY(
            renderer->topOrnamentIdentifier().isEmpty() && renderer->bottomOrnamentIdentifier().isEmpty());
        QVERIFY(renderer->watermarkImage().isNull());
        QVERIFY(!renderer->showPageNumber());
        // The popup's item data is a percentage while the view holds a factor, so 100 here belongs
        // with the 1.0 above.
        QCOMPARE(pane->zoomPopupButton()->currentData().toInt(), 100);
        // The report is Ann's: her name is on it and so are her father and her twelve events.
        Person *ann = personNamed(db.context(), QLatin1String(mainPersonName));
        // pointNaming gives a point in the view for an object's ID; a negative x is read as not
        // found.
        QVERIFY(pointNaming(view, ann->objectIDString()).x() >= 0);
        QVERIFY(
            pointNaming(view, personNamed(db.context(), QStringLiteral("John"))->objectIDString()).x() >= 0);
        for (PersonEvent *event : ann->events())
            QVERIFY2(
                pointNaming(view, event->objectIDString()).x() >= 0, qPrintable(event->typeIdentifier()));
        db.grab(QStringLiteral("PersonReport"));
    }

    // The changes run one after another on the same pane and are not undone, so each row is
    // applied on top of the earlier ones.
    void eachOptionMakesAgainWhatItNeeds()
    {
        OpenReport db;
        QVERIFY(db.openReport());
        PersonReportPane *pane = db.pane();
        ReportView *view = pane->reportView();
        struct Change
        {
            // Kept as a plain C string because it serves both as the option key and as the failure
            // message, which then names the row that failed.
            const char *key;
            QVariant value;
            // How many times the change may remake the report's elements; the next field says the
            // same for the page background.
            int elements;
            int backgrounds;
        };
        // Opacity and page numbers remake elements and background, the three purely decorative or
        // paging options only the background, and zoom neither. Turning page numbers on must
        // therefore raise both counters by 1, and a new zoom must leave both as they were.
        const QList<Change> changes = {
            {ReportPaneKeys::WatermarkOpacityKey, 0.4f, 1, 1},
            {ReportPaneKeys::PageNumberEnabledKey, true, 1, 1},
            {ReportPaneKeys::BorderColorKey, QStringLiteral("0.1 0.2 0.3 0.5"), 0, 1},
            {ReportPaneKeys::TopOrnamentIdentifierKey, QStringLiteral("ornament.flourish"), 0, 1},
            {ReportPaneKeys::PaginationUseSeparatePagesKey, true, 0, 1},
            {ReportPaneKeys::ZoomKey, 200, 0, 0},
        };
        for (const Change &change : changes) {
            // Read afresh for each row, so rebuilds from opening the pane or from earlier rows do
            // not count.
            const int elements = pane->elementRebuildCount();
            const int backgrounds = pane->backgroundRebuildCount();
            pane->setValueForKey(change.value, QLatin1String(change.key));
            // The comparison is exact, so a second, needless rebuild fails just as a missing one
            // does. Nothing waits between the set and this check: the counters must have moved by
            // the time setValueForKey returns.
            QVERIFY2(pane->elementRebuildCount() == elements + change.elements, change.key);
            QVERIFY2(pane->backgroundRebuildCount() == backgrounds + change.backgrounds, change.key);
        }
        // The separate pages came through the background alone, the zoom not at all.
        QVERIFY(view->showSeperatePagesAccordingToPrintInfo());
        // The option now holds 200, yet the factor is still 1.0: storing the value does not zoom
        // the view by itself. Activating the popup does both, as the next test shows.
        QCOMPARE(view->zoomFactor(), 1.0f);
        // Polled, because the new page format may arrive after the setter has returned.
        QTRY_VERIFY(view->reportController()->pageFormatOfPage(0).pageSize().height() < 2000);
        QCOMPARE(view->reportController()->pageBackgroundRenderer()->topOrnamentIdentifier(),
            QStringLiteral("ornament.flourish"));
        // This was the first row of the table; the background has been remade four times since,
        // and the opacity has to survive each time.
        QCOMPARE(view->reportController()->pageBackgroundRenderer()->watermarkOpacity(), 0.4f);

        // The citations box of the style popover is bound to its option.
        auto *citations =
            pane->styleContentView()->findChild<QCheckBox *>(QStringLiteral("includeCitationsButton"));
        QVERIFY(citations && citations->isChecked());
        const int before = pane->elementRebuildCount();
        // The box was checked, so this one click turns citations off; the option, the generator
        // and the element counter must all follow.
        citations->click();
        QVERIFY(!pane->valueForKey(QLatin1String(ReportPaneKeys::IncludeCitationsKey)).toBool());
        QVERIFY(!pane->reportGenerator()->includeCitations());
        QCOMPARE(pane->elementRebuildCount(), before + 1);
    }

    void theZoomPopupZoomsWithoutMakingTheReportAgain()
    {
        OpenReport db;
        QVERIFY(db.openReport());
        PersonReportPane *pane = db.pane();
        ReportView *view = pane->reportView();
        const int elements = pane->elementRebuildCount();
        // The width before zooming, as the measure for the check further down.
        const int width = view->width();
        QComboBox *zoom = pane->zoomPopupButton();
        QVERIFY(zoom && zoom->isVisible());
        zoom->setCurrentIndex(zoom->findData(200));
        // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex, so
        // the test sends the signal itself.
        emit zoom->activated(zoom->currentIndex());
        QCOMPARE(view->zoomFactor(), 2.0f);
        QCOMPARE(pane->valueForKey(QLatin1String(ReportPaneKeys::ZoomKey)).toInt(), 200);
        // Doubling the zoom need not double the width exactly, so half as much again is enough:
        // from 600 the view must grow past 900.
        QTRY_VERIFY(view->width() > width * 3 / 2);
        QCOMPARE(pane->elementRebuildCount(), elements);
    }

    void aClickOnTheFatherOpensHisEditor()
    {
        OpenReport db;
        QVERIFY(db.openReport());
        ReportView *view = db.pane()->reportView();
        Person *father = personNamed(db.context(), QStringLiteral("John"));
        // Scrolled down to the father first: Back comes back to this place.
        auto *area = qobject_cast<QAbstractScrollArea *>(view->parentWidget()->parentWidget());
        // The cast gives null if the view's grandparent is not the scroll area, for instance after
        // another widget is put between them.
        QVERIFY(area);
        // The point is in the view's own coordinates, so scrolling does not change it and the
        // click below can use it as it is.
        QPoint onFather = pointNaming(view, father->objectIDString());
        QVERIFY(onFather.x() >= 0);
        // Without a scroll range the clamp below would get an upper bound of 0 under its lower
        // bound of 1, which std::clamp does not allow.
        QVERIFY(OpenReport::waitUntil([area] { return area->verticalScrollBar()->maximum() > 0; }));
        // Puts the father about 100 pixels below the top edge. With a maximum of 900, y 640 gives
        // 540, y 60 gives 1 and y 1200 gives 900. The lower bound is 1, not 0, so the place to
        // come back to always differs from an unscrolled view.
        const int scrolled = std::clamp(onFather.y() - 100, 1, area->verticalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(scrolled);
        const QRect seen = view->visibleRect();
        QCOMPARE(seen.top(), scrolled);
        QVERIFY(seen.contains(onFather));
        // The visible rectangle must already be in the pane's description before the click leads
        // away from the report.
        QCOMPARE(db.pane()
                     ->functionPaneDescription()
                     .localFunctionPaneAttribute(QLatin1String(ReportPaneKeys::LastVisibleReportViewRectKey))
                     .toRect(),
            seen);

        QList<QVariantMap> requests;
        NotificationCenter::defaultCenter()->addObserver(this,
            QLatin1String(MainWindowKeys::ShowEditForObjectNotificationName),
            [&requests](const Notification &notification) { requests << notification.object.toMap(); });
        QTest::mouseClick(view, Qt::LeftButton, {}, onFather);
        // Removed before the first check: a failing QCOMPARE leaves the function, and the observer
        // would keep a reference to a list that is gone.
        NotificationCenter::defaultCenter()->removeObserver(this);
        // One click must ask for the editor exactly once; this also guarantees that first() below
        // has an entry.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(kvcObjectAs<Person>(
                     requests.first().value(QLatin1String(MainWindowKeys::ShowEditForObjectObjectKey))),
            father);
        // The editor must exist before the next line dereferences it; its person may be set later
        // still, hence the second wait.
        QVERIFY(OpenReport::waitUntil([&db] { return db.editor(); }));
        QTRY_COMPARE(db.editor()->currentObject(), father);

        // After going back, the pane and its view are fetched from db again instead of through the
        // earlier pointer.
        db.navigation()->goBackInHistory();
        QVERIFY(
            OpenReport::waitUntil([&db] { return db.pane() && OpenReport::shown(db.pane()->reportView()); }));
        QTRY_COMPARE(db.pane()->reportView()->visibleRect().top(), scrolled);
    }

    // The counterpart of the test before: here the click must not post the edit notification but
    // swap the pane inside the separate window.
    void inAWindowOfItsOwnAClickChangesThatWindowsPath()
    {
        OpenReport db;
        QVERIFY(db.openReport());
        const FunctionPaneDescription description(QStringLiteral("PersonReportPane"), db.context());
        QPointer<PathPaneDeferedWindowController> deferred =
            db.document->newPathPaneDeferedWindowForFunctionPaneDescription(description);
        QVERIFY(deferred);
        PathPaneContainerController *path = deferred->pathPaneContainerController();
        // Looks up the current pane on each call, since it changes during the test; the result is
        // null while another kind of pane is shown.
        auto report = [path] {
            return qobject_cast<PersonReportPane *>(path->currentPaneController());
        };
        QVERIFY(OpenReport::waitUntil(
            [&report] { return report() && OpenReport::shown(report()->reportView()); }));
        Person *father = personNamed(db.context(), QStringLiteral("John"));
        bool notified = false;
        NotificationCenter::defaultCenter()->addObserver(this,
            QLatin1String(MainWindowKeys::ShowEditForObjectNotificationName),
            [&notified](const Notification &) { notified = true; });
        QTest::mouseClick(report()->reportView(), Qt::LeftButton, {},
            pointNaming(report()->reportView(), father->objectIDString()));
        NotificationCenter::defaultCenter()->removeObserver(this);
        QVERIFY(!notified);
        QVERIFY(OpenReport::waitUntil(
            [path] { return qobject_cast<EditPersonSheetPane *>(path->currentPaneController()); }));
        QTRY_COMPARE(
            qobject_cast<EditPersonSheetPane *>(path->currentPaneController())->currentObject(), father);
        // The main window keeps its report.
        QVERIFY(db.pane());
        db.document->close();
    }

    void printingIntoAPdfFilePrintsTheReportsPages()
    {
        OpenReport db;
        QVERIFY(db.openReport());
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("report.pdf"));
        QPrinter *printer = db.document->printInfo();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        printer->setPageSize(QPageSize(QPageSize::A4));
        // Taken after the test's own A4 setting, so a difference at the end can only come from the
        // printing.
        const QPageLayout before = printer->pageLayout();
        db.pane()->setValueForKey(true, QLatin1String(ReportPaneKeys::PageNumberEnabledKey));
        db.document->printDocumentWithSettings(false);
        // Opened without any wait, so the file has to be complete when the print call returns.
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray data = pdf.readAll();
        // The pages as laid out on A4, in words and lines, not one picture of the pane.
        auto *counted = qobject_cast<ReportView *>(db.pane()->objectForPrinting());
        QVERIFY(counted);
        // The page count is read between beginDocument and endDocument, while the view is set up
        // for printing, so that it can be compared with the printed file.
        counted->beginDocument();
        const int pages = counted->reportController()->pageCount();
        counted->endDocument();
        // The caller owns the view made for printing. The count was saved in a variable first, and
        // no check that could return early stands between beginDocument and this line.
        delete counted;
        QVERIFY(pages >= 1);
        QCOMPARE(pdfPageCount(data), pages);
        // Holds only because the report has no watermark here, as a watermark picture would be an
        // image as well. The embedded font checked next shows that the text was written as text.
        QVERIFY(!data.contains("/Subtype /Image"));
        QVERIFY(data.contains("/FontFile"));
        // The page setup the user chose stays.
        QVERIFY(printer->pageLayout().isEquivalentTo(before));
        if (qEnvironmentVariableIsSet("KW_SCREENSHOT_DIR"))
            QFile::copy(file,
                QDir(qEnvironmentVariable("KW_SCREENSHOT_DIR"))
                    .filePath(QStringLiteral("PrintedReport.pdf")));
    }

    // Works without the pane: the generator, the view and the renderer are put together by hand,
    // and the fixture only supplies the data.
    void aLongReportGoesOnA4PagesThroughAPdfWriter()
    {
        OpenReport db;
        QVERIFY(db.window);
        Person *many = personNamed(db.context(), QStringLiteral("Many"));
        PersonReportGenerator generator(db.context());
        generator.setPerson(many);
        Message error;
        const ReportElementList elements = generator.generateReportElementsWithError(&error);
        QVERIFY(error.isEmpty());
        ReportView view(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        // Set before the elements are handed over. Nothing in this test turns the event loop
        // itself, so delayed work could still be pending when printing starts.
        view.setUseDelayedUpdate(false);
        auto renderer = std::make_shared<ReportPageBackgroundRenderer>();
        renderer->setShowPageNumber(true);
        renderer->setPageBorder(ReportPageBackgroundRenderer::ThinLineBorder);
        QImage mark(64, 64, QImage::Format_ARGB32);
        // A new QImage has uninitialised pixels, so it must be filled before use.
        mark.fill(QColor(40, 90, 160));
        renderer->setWatermarkImage(mark);
        renderer->setWatermarkOpacity(0.2);
        view.reportController()->setPageBackgroundRenderer(renderer);
        view.setReportElementsToDisplay(elements, generator.style());
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("long.pdf"));
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        QVERIFY(PageRangePrintingProtocol::printPages(&view, &writer));
        const int pages = view.reportController()->pageCount();
        // Fewer than four pages would not put the page breaks to much of a test; the message shows
        // the number actually reached.
        QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The writer is still alive at this point, so printPages itself must have finished the
        // file.
        QCOMPARE(pdfPageCount(pdf.readAll()), pages);
        if (qEnvironmentVariableIsSet("KW_SCREENSHOT_DIR"))
            QFile::copy(file,
                QDir(qEnvironmentVariable("KW_SCREENSHOT_DIR")).filePath(QStringLiteral("LongReport.pdf")));
    }

    void thePageBackgroundPopover()
    {
        OpenReport db;
        // A stored ornament that no longer exists: None is shown, the renderer still gets it.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            QStringLiteral("Gone"), QStringLiteral("PersonReportPane_pageBackgroundTopOrnamentIdentifier"));
        QVERIFY(db.openReport());
        PersonReportPane *pane = db.pane();
        QCOMPARE(pane->reportView()->reportController()->pageBackgroundRenderer()->topOrnamentIdentifier(),
            QStringLiteral("Gone"));
        QVERIFY(pane->pageBackgroundButton() && pane->pageBackgroundButton()->isVisible());
        QTest::mouseClick(pane->pageBackgroundButton(), Qt::LeftButton);
        QTRY_VERIFY(pane->openPopover() && pane->pageBackgroundContentView()->isVisible());
        auto *top = pane->pageBackgroundContentView()->findChild<QComboBox *>(
            QStringLiteral("pageBackgroundTopOrnamentPopupButton"));
        QVERIFY(top);
        QCOMPARE(top->currentIndex(), 0);
        QCOMPARE(top->currentText(), L("CoreCommon", "_Common_None"));
        // More entries than None must exist, otherwise index 0 would prove nothing about the
        // unknown ornament.
        QVERIFY(top->count() > 1);
        auto *topOpacity = pane->pageBackgroundContentView()->findChild<QSlider *>(
            QStringLiteral("pageBackgroundTopOrnamentOpacitySlider"));
        // The slider follows the popup: with None shown there is no ornament whose opacity could
        // be set, even though an identifier is stored.
        QVERIFY(topOpacity && !topOpacity->isEnabled());
        // No border: no colour to choose; no watermark: nothing to tune.
        auto *well = pane->pageBackgroundContentView()->findChild<ColorWell *>();
        QVERIFY(well && !well->isEnabled());
        auto *opacity = pane->pageBackgroundContentView()->findChild<QSlider *>(
            QStringLiteral("pageBackgroundWatermarkOpacitySlider"));
        QVERIFY(opacity && !opacity->isEnabled());

        // A file that is no picture changes nothing; a picture becomes the watermark.
        QTemporaryDir folder;
        // The name ends in .png on purpose: the refusal must come from the content, not from the
        // extension.
        const QString junk = folder.filePath(QStringLiteral("notes.png"));
        QFile text(junk);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        // Closing writes the buffered text to disk before the pane reads the file.
        text.close();
        QVERIFY(!pane->takeWatermarkFromFile(junk));
        QVERIFY(!opacity->isEnabled());
        const QString picture = folder.filePath(QStringLiteral("mark.png"));
        QImage mark(40, 40, QImage::Format_ARGB32);
        mark.fill(QColor(120, 40, 40));
        QVERIFY(mark.save(picture));
        const int elements = pane->elementRebuildCount();
        QVERIFY(pane->takeWatermarkFromFile(picture));
        QVERIFY(opacity->isEnabled());
        // A new watermark picture leaves the elements alone, unlike a change of its opacity, which
        // remakes them in the options test.
        QCOMPARE(pane->elementRebuildCount(), elements);
        QVERIFY(!pane->reportView()->reportController()->pageBackgroundRenderer()->watermarkImage().isNull());
        auto *border = pane->pageBackgroundContentView()->findChild<QComboBox *>(
            QStringLiteral("pageBackgroundBorderPopupButton"));
        border->setCurrentIndex(border->findData(int(ReportPageBackgroundRenderer::DoubleLineBorder)));
        // Sent by hand for the same reason as with the zoom popup.
        emit border->activated(border->currentIndex());
        QVERIFY(well->isEnabled());
        QCOMPARE(pane->reportView()->reportController()->pageBackgroundRenderer()->pageBorder(),
            int(ReportPageBackgroundRenderer::DoubleLineBorder));
        if (qEnvironmentVariableIsSet("KW_SCREENSHOT_DIR")) {
            // Keeps the event loop running for 400 ms so that pending painting is done before the
            // pictures are taken.
            QTest::qWait(400);
            const QString folderName = qEnvironmentVariable("KW_SCREENSHOT_DIR");
            db.window->grab().save(QDir(folderName).filePath(QStringLiteral("ReportPane.png")));
            if (QWidget *popover = pane->pageBackgroundContentView()->window())
                popover->grab().save(QDir(folderName).filePath(QStringLiteral("PageBackgroundPopover.png")));
        }
    }
};

// Supplies the program's main function for this class. The moc file is included after it because
// the class is declared in a .cpp file and the generated code needs its full definition.
KW_TEST_MAIN(TestReportPane)
#include "tst_reportpane.moc"
