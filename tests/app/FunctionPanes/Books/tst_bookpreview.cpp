/*
 * Drives the preview pane of the book editor and checks what it shows: messages, reports, charts,
 * scroll position and overlay buttons. Each test builds its own OpenPreview, which fills a
 * database with a fixed book, opens the editor and returns the preview controller. The tests
 * change the shown item or ask for a rebuild, then wait with settled() before reading the report
 * view, because the report is made by deferred work. The generation count tells a newly made
 * report from a mere relayout. The chart test also writes the page as a PDF and measures it with
 * the poppler tools.
 */
#include "tests/app/FunctionPanes/Books/BookEditorOpening.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/Reports/ReportViewPoints.h"
#include "tests/support/PedigreeTestData.h"

#include "app/Controls/ProgressSpinner.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineModel.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewContentView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewViewSubViewController.h"
#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/FunctionPanes/Reports/ReportViewContainerView.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/DiagramReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include "platform/Deferred.h"
#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>

using ReportPaneTest::pointNaming;

namespace {
namespace K = BookEditorKeys;

// The pedigree in a book of two chapters: "Family" holds two long person report sections, a chart
// of the ancestors of the pedigree's first person and a statistics chart; "Notes" holds nothing.
void fillPreviewBook(ManagedObjectContext *context)
{
    // The order of this list matters: index 0 becomes the start person and the root of the chart,
    // and the sections below take their persons by index. Indices 0 to 14 are read, so at least
    // fifteen persons are needed.
    const QList<Person *> persons = fillFourGenerationPedigree(context);
    context->setStartPerson(persons.first());
    auto *book = context->insertNew<Book>();
    book->setTitle(QStringLiteral("Preview"));
    BookController controller(book, context);
    BookChapter *family = controller.addContentChapterAtIndex(0);
    family->setName(QStringLiteral("Family"));
    controller.addContentChapterAtIndex(1)->setName(QStringLiteral("Notes"));
    // Half-open ranges: {0, 8} covers indices 0 to 7 and {8, 15} covers 8 to 14. Nobody is covered
    // twice, so a person found in one report and not in the other tells the two apart.
    const struct
    {
        const char *name;
        int from;
        int to;
    } sections[] = {{"Portraits", 0, 8}, {"Ancestors", 8, 15}};
    // Runs on through the charts: Portraits gets 0, Ancestors 1, Pedigree 2 and Statistics 3.
    // Portraits has to stay first, since a test expects the chapter to show it.
    int index = 0;
    for (const auto &part : sections) {
        BookBaseReportGeneratorSection *section = controller.addPersonBasedReportGeneratorSectionInChapter(
            family, QStringLiteral("PersonReportGenerator"), index++);
        section->setName(QString::fromLatin1(part.name));
        // The scroll tests rely on long reports: they need more than one page and a scroll range
        // above 1500.
        section->setAlwaysWantsNewPageForItems(true);
        QList<BaseObject *> covered;
        for (int i = part.from; i < part.to; ++i)
            covered << persons.at(i);
        controller.updateObjectBasedReportGeneratorSection(section, covered);
    }
    BookDiagramReportGeneratorSection *chart = controller.addDiagramReportGeneratorSectionInChapter(
        family, QStringLiteral("AncestorDiagramGenerator"), index++);
    chart->setName(QStringLiteral("Pedigree"));
    chart->setDiagramBaseObjectWithBaseObject(
        persons.first(), BookDiagramReportGeneratorSection::PersonBaseObjectType);
    controller
        .addDiagramReportGeneratorSectionInChapter(
            family, QStringLiteral("StatisticsDiagramGenerator"), index++)
        ->setName(QStringLiteral("Statistics"));
}

struct OpenPreview : EditorPaneTestDatabase
{
    OpenPreview()
        : EditorPaneTestDatabase(QStringLiteral("BookPreview"), fillPreviewBook)
    {
        // Set before any editor is opened. settled() waits for deferred work and not for
        // animations, so a running animation could upset the checks of visibility and position.
        UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    }
    // The editor opened as the books library opens it.
    BookPreviewViewSubViewController *open()
    {
        BookEditorPane *editor =
            openBookEditor(*this, context()->objectsOfEntityAs<Book>(QStringLiteral("Book")).first(), true);
        // Either failure gives null instead of a failed check, because QVERIFY returns without a
        // value and cannot be used here. Callers therefore test the pointer first.
        if (!editor)
            return nullptr;
        BookPreviewViewSubViewController *preview = editor->bookPreviewViewSubViewController();
        return settled(preview) ? preview : nullptr;
    }
    // Searches depth first from the book's children and compares an item before what lies below
    // it. The first match in order wins, so names in the book must be unique; an unknown name
    // gives null. "Notes" is reached only after all of "Family" has been searched.
    BookBaseItem *item(const QString &name) const
    {
        // A std::function, because the lambda has to call itself by name. It captures itself by
        // reference, which holds as it is used only within this call.
        std::function<BookBaseItem *(const QList<BookBaseItem *> &)> find =
            [&](const QList<BookBaseItem *> &items) -> BookBaseItem * {
            for (BookBaseItem *candidate : items) {
                if (candidate->name() == name)
                    return candidate;
                if (BookBaseItem *inside = find(candidate->orderedChildren()))
                    return inside;
            }
            return nullptr;
        };
        return find(context()->objectsOfEntityAs<Book>(QStringLiteral("Book")).first()->orderedChildren());
    }
    // Clicks the item's row in the outline, as the user does.
    void clickRow(BookBaseItem *item) const
    {
        // The item is revealed first, as a row inside a collapsed parent has no visible rectangle
        // to click. scrollTo() then brings the row into view, and visualRect() is read last
        // because scrolling moves it. That rectangle is in viewport coordinates, so the click goes
        // to the viewport and not to the view.
        BookContentsListSubViewController *list = pane<BookEditorPane>()->bookContentsListSubViewController();
        list->revealItem(item, false);
        const QModelIndex index = list->outlineModel()->indexForItem(item);
        list->bookContentsListOutlineView()->scrollTo(index);
        QTest::mouseClick(list->bookContentsListOutlineView()->viewport(), Qt::LeftButton, {},
            list->bookContentsListOutlineView()->visualRect(index).center());
    }
    // The index points into firstNames, not into the pedigree's list, so only 0 to 2 are valid.
    // The person is found by first name alone, and null means that nobody has it.
    Person *person(int index) const
    {
        for (Person *candidate : context()->allPersonsInContext()) {
            if (candidate->firstName() == QLatin1String(firstNames[index]))
                return candidate;
        }
        return nullptr;
    }
    // Nothing waits any more: no request, no indicator, no relayout.
    static bool settled(BookPreviewViewSubViewController *preview)
    {
        // All three conditions are needed, since one stage can end while another still waits: the
        // report may be made while the report view has yet to lay it out. The result has to be
        // checked, as waiting can fail.
        return waitUntil([preview] {
            return Deferred::pendingCount(preview) == 0 && !preview->progressIndicator()
                && Deferred::pendingCount(preview->reportView()) == 0;
        });
    }
    static constexpr const char *firstNames[] = {"Emma", "Walter", "Clara"};
};

QScrollBar *verticalBar(BookPreviewViewSubViewController *preview)
{
    return preview->reportViewContainerView()->scrollView()->verticalScrollBar();
}

// The chart's page of the preview as a PDF page of the same size, drawn by the preview's own report
// controller, then as poppler draws it at 72 dots per inch (a dot to a point).
QImage previewPageAsPdf(ReportView *view, const QString &path)
{
    // The page size is in points. ExactMatch below keeps Qt from replacing it with a similar
    // standard size, and the zero margins make the painter's origin the corner of the page.
    ReportController *controller = view->reportController();
    const QSizeF size = controller->pageFormatOfPage(0).pageSize();
    {
        // The inner block ends the painter and then the writer, in reverse order of declaration.
        // Only then is the file complete and ready to be rasterised.
        QPdfWriter writer(path);
        writer.setPageLayout(QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        // The painter counts in the writer's dots while the controller draws in points. At 1200
        // dots per inch, for example, the factor is 1200 / 72, about 16.7.
        painter.scale(writer.resolution() / 72.0, writer.resolution() / 72.0);
        controller->drawPage(0, QRectF(QPointF(0, 0), size), &painter);
    }
    return rasterisedPdfPage(path, 1, 72);
}

// The smallest rectangle around all pixels darker than grey 200, so faint edges from smoothing are
// left out. Dark pixels at (10, 20) and (30, 25) give left 10, top 20, width 21 and height 6. A
// blank page gives a null rectangle.
QRect inkBounds(const QImage &page)
{
    QRect bounds;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 200)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}
} // namespace

class TestBookPreview : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row.
    void init() { Localization::reset(); }

    void nothingSelectedAndNothingToShowHaveTheirMessages()
    {
        OpenPreview db;
        BookPreviewViewSubViewController *preview = db.open();
        QVERIFY(preview);
        QVERIFY(preview->contentView()->isVisible());
        // Null is a valid item and means that nothing is selected.
        preview->setBookItem(nullptr);
        QVERIFY(OpenPreview::settled(preview));
        ReportView *view = preview->reportView();
        QCOMPARE(view->errorToDisplay().key(), QLatin1String(BookPreviewKeys::NothingSelectedKey));
        // The key stands for the message in the checks, whatever the language. A text equal to its
        // key would mean that no wording was found for it.
        QVERIFY(view->errorToDisplay().text() != view->errorToDisplay().key());
        QVERIFY(view->reportElementsToDisplay().isEmpty());

        // A chapter with no report below it, chosen in the outline.
        db.clickRow(db.item(QStringLiteral("Notes")));
        // Checked before waiting: the click reaches the preview at once, and only the report comes
        // later.
        QCOMPARE(preview->bookItem(), db.item(QStringLiteral("Notes")));
        QVERIFY(OpenPreview::settled(preview));
        QCOMPARE(view->errorToDisplay().key(), QLatin1String(BookPreviewKeys::NothingToDisplayKey));
        QVERIFY(view->reportElementsToDisplay().isEmpty());
        db.grab(QStringLiteral("BookPreviewNothingToDisplay"));

        // A chapter with reports shows its first one.
        db.clickRow(db.item(QStringLiteral("Family")));
        QVERIFY(OpenPreview::settled(preview));
        QVERIFY(view->errorToDisplay().isEmpty());
        // The visible item differs from the clicked one here: the chapter was chosen, but its
        // section at index 0 is shown.
        QCOMPARE(preview->currentlyVisibleBookItem(), db.item(QStringLiteral("Portraits")));
        QVERIFY(view->reportController()->pageCount() > 1);
    }

    void theSameItemRebuildsNothingAndRequestsCoalesce()
    {
        OpenPreview db;
        BookPreviewViewSubViewController *preview = db.open();
        QVERIFY(preview);
        BookBaseItem *portraits = db.item(QStringLiteral("Portraits"));
        preview->setBookItem(portraits);
        // The indicator shows at once, before the report is made.
        QVERIFY(preview->progressIndicator() && preview->progressIndicator()->isVisible());
        // These two checks must stand before any wait, as a wait would let the report finish and
        // the indicator go. The container is hidden meanwhile, so no earlier report is seen.
        QVERIFY(!preview->reportViewContainerView()->isVisible());
        QVERIFY(OpenPreview::settled(preview));
        QVERIFY(preview->reportViewContainerView()->isVisible());
        const int made = preview->generationCount();

        preview->setBookItem(portraits);
        // Read without waiting, to prove that no request was queued at all. After a wait, a
        // request that had already run would look the same.
        QCOMPARE(Deferred::pendingCount(preview), 0);
        QVERIFY(!preview->progressIndicator());

        // Three changes of the book in a row make the report once.
        for (int i = 0; i < 3; ++i)
            preview->startRebuild();
        QVERIFY(OpenPreview::settled(preview));
        // Exactly one more. No increase would mean that the unchanged item was skipped, as
        // setBookItem does; an increase of three would mean that the requests were not joined.
        QCOMPARE(preview->generationCount(), made + 1);
    }

    void anotherItemShowsTheTopARebuildKeepsTheScroll()
    {
        OpenPreview db;
        BookPreviewViewSubViewController *preview = db.open();
        QVERIFY(preview);
        preview->setBookItem(db.item(QStringLiteral("Portraits")));
        QVERIFY(OpenPreview::settled(preview));
        QScrollBar *bar = verticalBar(preview);
        // A scroll bar clamps its value to its maximum, so 1200 can only be set and kept if the
        // report is long enough.
        QVERIFY(bar->maximum() > 1500);
        bar->setValue(1200);

        preview->startRebuild();
        // Read after the request but before the event loop runs, so the deferred report is not yet
        // counted.
        const int made = preview->generationCount();
        QVERIFY(OpenPreview::settled(preview));
        QCOMPARE(preview->generationCount(), made + 1);
        QCOMPARE(bar->value(), 1200);

        preview->setBookItem(db.item(QStringLiteral("Ancestors")));
        QVERIFY(OpenPreview::settled(preview));
        // Shows that 1200 would still have been possible in this report, so the 0 below comes from
        // going to the top and not from clamping.
        QVERIFY(bar->maximum() > 1200);
        QCOMPARE(bar->value(), 0);
        // A negative x means that the report names this person nowhere. It shows that the
        // Portraits report has really been replaced.
        QVERIFY(ReportPaneTest::pointNaming(preview->reportView(), db.person(0)->objectIDString()).x() < 0);
    }

    void aPageSetupChangeRepagesWithoutARebuild()
    {
        OpenPreview db;
        BookPreviewViewSubViewController *preview = db.open();
        QVERIFY(preview);
        preview->setBookItem(db.item(QStringLiteral("Portraits")));
        QVERIFY(OpenPreview::settled(preview));
        ReportView *view = preview->reportView();
        // The page must start upright, or turning it to landscape would change nothing and the
        // wait below would pass at once.
        QVERIFY(view->reportController()->pageFormatOfPage(0).pageSize().height()
            > view->reportController()->pageFormatOfPage(0).pageSize().width());
        const int made = preview->generationCount();
        const int pages = view->reportController()->pageCount();

        // A local copy: turning it has no effect on the document until setPrintInfo() hands it
        // back.
        QPageLayout landscape = db.document->printPageLayout();
        landscape.setOrientation(QPageLayout::Landscape);
        db.document->setPrintInfo(landscape);
        // Waits for the new format first, since settled() could already be true before the change
        // reaches the preview.
        QTRY_VERIFY(view->reportController()->pageFormatOfPage(0).pageSize().width()
            > view->reportController()->pageFormatOfPage(0).pageSize().height());
        QVERIFY(OpenPreview::settled(preview));
        // The same count with more pages: the existing report was divided anew over lower pages
        // and not made again.
        QCOMPARE(preview->generationCount(), made);
        QVERIFY(view->reportController()->pageCount() > pages);
    }

    void aClickOnAPersonOpensTheEditor()
    {
        OpenPreview db;
        BookPreviewViewSubViewController *preview = db.open();
        QVERIFY(preview);
        preview->setBookItem(db.item(QStringLiteral("Portraits")));
        QVERIFY(OpenPreview::settled(preview));
        Person *walter = db.person(1);
        ReportView *view = preview->reportView();
        const QPoint onWalter = pointNaming(view, walter->objectIDString());
        QVERIFY(onWalter.x() >= 0);
        // Leaves the name about 100 pixels below the upper edge: a y of 700 scrolls to 600, and a
        // y of 60 stays at 0. The point is in the coordinates of the report view, which scrolls as
        // a whole, so it remains valid for the click.
        verticalBar(preview)->setValue(std::max(0, onWalter.y() - 100));
        QTest::mouseClick(view, Qt::LeftButton, {}, onWalter);
        // Waits for the pane before asking for its object, since the comparison below would
        // otherwise dereference a null pane.
        QVERIFY(OpenPreview::waitUntil([&db] { return db.pane<EditPersonSheetPane>() != nullptr; }));
        QTRY_COMPARE(db.pane<EditPersonSheetPane>()->currentObject(), walter);
    }

    void theOverlayButtonsFollowTheItem_data()
    {
        // "edited" prepares the section. "options" and "style" tell whether the content view has
        // an item for that button, and "configurable" is the number of items it can configure.
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("options");
        QTest::addColumn<bool>("style");
        QTest::addColumn<int>("configurable");
        QTest::newRow("report section") << QStringLiteral("Portraits") << false << true << false << 1;
        QTest::newRow("chart of boxes") << QStringLiteral("Pedigree") << false << true << true << 1;
        QTest::newRow("chart without boxes") << QStringLiteral("Statistics") << false << true << false << 1;
        QTest::newRow("chapter shows its first section")
            << QStringLiteral("Family") << false << false << false << 2;
        // The same section as in the first row, but with text of its own: options turn from true
        // to false and the configurable items go from 1 to 0.
        QTest::newRow("edited by hand") << QStringLiteral("Portraits") << true << false << false << 0;
    }

    void theOverlayButtonsFollowTheItem()
    {
        QFETCH(QString, item);
        QFETCH(bool, edited);
        QFETCH(bool, options);
        QFETCH(bool, style);
        QFETCH(int, configurable);
        OpenPreview db;
        BookPreviewViewSubViewController *preview = db.open();
        QVERIFY(preview);
        BookBaseItem *shown = db.item(item);
        // Edited before the item is handed to the preview, through the editor's own book
        // controller, so that the offers are checked against the edited state.
        if (edited) {
            ReportTextRun run;
            db.pane<BookEditorPane>()->bookController()->saveEditedSection(
                shown, {std::make_shared<ReportTextElement>(ReportRichText(QStringLiteral("By hand"), run))});
        }
        preview->setBookItem(shown);
        QVERIFY(OpenPreview::settled(preview));
        BookPreviewContentView *content = preview->previewContentView();
        QCOMPARE(content->bookItemWithOptions() != nullptr, options);
        QCOMPARE(content->bookItemWithStyleOptions() != nullptr, style);
        QCOMPARE(content->bookItemsWithConfiguration().size(), configurable);

        // The mouse outside: dimmed where an item offers the button, hidden elsewhere; inside: shown.
        for (bool inside : {false, true}) {
            // Called directly in place of a real mouse movement, so the test does not depend on
            // where the pointer is.
            content->setShowOverlayButtons(inside);
            const struct
            {
                QToolButton *button;
                bool offered;
            } buttons[] = {{content->optionsButton(), options}, {content->styleOptionsButton(), style},
                {content->configureButton(), configurable > 0}};
            for (const auto &entry : buttons) {
                QVERIFY(entry.button);
                // An offered button has alpha 1.0 inside and dimmedAlpha outside, and one that is
                // not offered has 0.0 in both cases. A dimmed button is visible but disabled, as
                // the next check shows.
                QCOMPARE(BookPreviewContentView::alphaOfButton(entry.button),
                    entry.offered ? (inside ? 1.0 : BookPreviewContentView::dimmedAlpha) : 0.0);
                QCOMPARE(entry.button->isEnabled(), entry.offered && inside);
            }
        }
        // The column in the top right corner.
        QCOMPARE(content->configureButton()->geometry(), QRect(content->width() - 52, 10, 32, 32));
        // Each button is 32 wide and starts 52 from the right edge, which leaves a gap of 20. The
        // same places are expected in every data row, so a button that is not offered does not
        // make the others move up.
        QCOMPARE(content->styleOptionsButton()->geometry(), QRect(content->width() - 52, 94, 32, 32));
    }

    void theChartPageIsSharpFittedAndTurned()
    {
        OpenPreview db;
        BookPreviewViewSubViewController *preview = db.open();
        QVERIFY(preview);
        BookBaseItem *chart = db.item(QStringLiteral("Pedigree"));
        preview->setBookItem(chart);
        QVERIFY(OpenPreview::settled(preview));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QFAIL("poppler-utils are missing: run scripts/setup");
        db.grab(QStringLiteral("BookPreviewChart"));
        QTemporaryDir dir;
        // One entry for each orientation, in loop order: 0 is Up and 1 is Right. The comparisons
        // after the loop depend on this.
        QList<QRect> inks;
        for (int orientation : {int(DiagramReportGenerator::Up), int(DiagramReportGenerator::Right)}) {
            // As the item's menu turns the chart.
            auto *generator = qobject_cast<DiagramReportGenerator *>(chart->ownReportGenerator());
            QVERIFY(generator);
            // The item is told of the change before the rebuild is requested. startRebuild() is
            // needed because the item stays the same, and setBookItem() makes nothing new for the
            // item already shown.
            generator->setOrientation(orientation);
            chart->reportGeneratorOptionsChanged();
            preview->startRebuild();
            QVERIFY(OpenPreview::settled(preview));
            // Only page 0 is drawn to the PDF, so a single page guarantees that the whole chart is
            // measured.
            QCOMPARE(preview->reportView()->reportController()->pageCount(), 1);
            const QString path = dir.filePath(QStringLiteral("chart-%1.pdf").arg(orientation));
            const QImage page = previewPageAsPdf(preview->reportView(), path);
            QVERIFY(!page.isNull());
            if (!qEnvironmentVariableIsEmpty("KW_SCREENSHOT_DIR"))
                page.save(qEnvironmentVariable("KW_SCREENSHOT_DIR")
                    + QStringLiteral("/BookPreviewChartPage-%1.png").arg(orientation));
            // Vectors: no picture on the page, the names as text.
            QProcess images;
            // pdfimages prints two header lines and then one line per picture, so exactly two
            // lines mean that there is none.
            images.start(
                QStandardPaths::findExecutable(QStringLiteral("pdfimages")), {QStringLiteral("-list"), path});
            QVERIFY(images.waitForFinished(30000));
            QCOMPARE(QString::fromUtf8(images.readAllStandardOutput())
                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                         .size(),
                2);
            QProcess text;
            // The dash sends the text to standard output. Names drawn as outlines or pixels would
            // not appear in it.
            text.start(
                QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {path, QStringLiteral("-")});
            QVERIFY(text.waitForFinished(30000));
            const QString words = QString::fromUtf8(text.readAllStandardOutput());
            QVERIFY(words.contains(QLatin1String("Pedigree")) && words.contains(QLatin1String("Lydia")));
            // In points, and the image has one dot per point, so both can be compared directly.
            // The copy below ends just under the content: with a bottom of 780.4 it keeps 782 rows
            // and cuts off the page number.
            const QRectF content =
                preview->reportView()->reportController()->pageFormatOfPage(0).contentRect();
            // The page number stands below the content; the headings and the chart fill the content's width.
            const QRect ink = inkBounds(page.copy(0, 0, page.width(), int(content.bottom()) + 2));
            // The two dots on each side allow for rounding and smoothed edges. A page without ink
            // fails as well, because contains() is false for a null rectangle.
            QVERIFY(content.toAlignedRect().adjusted(-2, -2, 2, 2).contains(ink));
            // The ink of the whole page reaches lower than the content, so the page number really
            // was drawn.
            QVERIFY(inkBounds(page).bottom() > content.bottom());
            inks << ink;
        }
        // Upright, the wide chart takes the page's width; turned right it stands up and takes its
        // height (less the headings' room).
        const QRectF content = preview->reportView()->reportController()->pageFormatOfPage(0).contentRect();
        // For a content of 500 by 750, the upright chart must be wider than 485 and lower than
        // 450, and the turned one higher than 675 and narrower than 450. Headings count as ink
        // too, which is why the limits are not tighter.
        QVERIFY(inks.at(0).width() > content.width() * 0.97);
        QVERIFY(inks.at(0).height() < content.height() * 0.6);
        QVERIFY(inks.at(1).height() > content.height() * 0.9);
        QVERIFY(inks.at(1).width() < content.width() * 0.9);
    }
};

// The test class is declared in a source file, so the moc output has to be included below. Without
// it the class would have no meta-object, through which Qt Test finds the slots to run.
KW_TEST_MAIN(TestBookPreview)
#include "tst_bookpreview.moc"
