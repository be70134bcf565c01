/*
 * Checks that a chart made of every object kind survives drawing, archiving and editing unchanged.
 * Most slots build the same fixture chart, put it through one operation, and compare frames,
 * counts, bytes or rendered pixels with values taken beforehand. The archive slots also decode the
 * CBOR bytes, alter one part and encode them again, to reach input the chart itself would not
 * write. The editing slots attach an undo manager to the finished chart and open and close the
 * undo groups by hand.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Charts/DiagramBitmapRenderer.h"
#include "KinweaveCore/Charts/DiagramBoxObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"
#include "KinweaveCore/Charts/DiagramPDFRenderer.h"
#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/DiagramShapeLineDockingConnectionObject.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Charts/DiagramTextObject.h"
#include "KinweaveCore/Charts/SavedChartArchiveAndThumbnail.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Support/Parallel.h"

#include <QCborMap>
#include <QCborValue>
#include <QPageSize>

#include <algorithm>
#include <cstring>

namespace {
// A chart of every kind of object: two person boxes joined by a docking line, a free line with an
// arrow and curve hints, a text and a box, on two pages across.
struct EveryKindChart
{
    DiagramObjectsContainer chart;
    // The pointers stay with the fixture so tests can edit an object directly after it has gone
    // into the chart; nothing here deletes them.
    DiagramPersonBoxObject *child = new DiagramPersonBoxObject;
    DiagramPersonBoxObject *parent = new DiagramPersonBoxObject;
    DiagramShapeLineDockingConnectionObject *docking = new DiagramShapeLineDockingConnectionObject;
    DiagramShapeLineObject *line = new DiagramShapeLineObject;
    DiagramTextObject *text = new DiagramTextObject;
    DiagramBoxObject *box = new DiagramBoxObject;

    EveryKindChart()
    {
        child->setFrame(QRectF(0, 100, 200, 60));
        child->setName(QStringLiteral("Ada Lindqvist"));
        child->setEventInfoDictionaries({{QStringLiteral("Birth"), QStringLiteral("1901, Ulm"), true}});
        child->setGender(1);
        parent->setFrame(QRectF(300, 200, 200, 60));
        parent->setName(QStringLiteral("Karl Lindqvist"));
        parent->setGender(0);
        // The order of adding matters: the archive test finds the parent at index 1 and the
        // docking line at index 2.
        chart.addDiagramObject(child);
        chart.addDiagramObject(parent);
        // Each docked point is the middle of a box edge: (200, 130) lies on the right edge of the
        // child, (300, 230) on the left edge of the parent.
        docking->addFromPoint(DiagramShapeLineDockingConnectionObject::pointDockedToObject(
            QStringLiteral("child"), QPointF(200, 130), child, false));
        docking->addToPoint(DiagramShapeLineDockingConnectionObject::pointDockedToObject(
            QStringLiteral("father"), QPointF(300, 230), parent, false));
        chart.addDiagramObject(docking);
        DiagramShapeLineObjectPoint from = DiagramShapeLineObjectPoint::pointWithIdentifier(
            QStringLiteral("from"), QPointF(10, 10), {}, false);
        from.setBezierPathTrajectoryHint(QPointF(1, 0));
        DiagramShapeLineObjectPoint to = DiagramShapeLineObjectPoint::pointWithIdentifier(
            QStringLiteral("to"), QPointF(250, 60), {}, true);
        to.setBezierPathTrajectoryHint(QPointF(-1, 0));
        line->addFromPoint(from);
        line->addToPoint(to);
        line->setStyle(DiagramShapeLineObject::CurvedStyle);
        line->setColor(QColor(200, 30, 30));
        chart.addDiagramObject(line);
        text->setText(QStringLiteral("Lindqvist family"));
        text->setFrame(QRectF(20, 300, 240, 40));
        chart.addDiagramObject(text);
        box->setFrame(QRectF(280, 20, 120, 60));
        box->setBackgroundColor(QColor(128, 191, 255));
        // Half-transparent, so the pixel comparisons also cover blending and the alpha of stored
        // colours.
        box->setBorderColor(QColor(0, 0, 0, 128));
        box->setBorderWidth(1);
        // A negative depth, so that the zPosition comparison after reading covers a value below
        // zero.
        box->setZPosition(-5);
        chart.addDiagramObject(box);
        chart.setPaginationEnabled(true);
        // The last two arguments are the pages across and down. The object frames reach x 500 and
        // y 340, within two pages of 300 by 400 side by side.
        chart.setPageSize(QSizeF(300, 400), 1, 2, 1);
        chart.setLastUsedPrintInfo(
            QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(20, 20, 20, 20)));
    }
};

// Draws through a new renderer on each call, so edits made since the last image show up. Both
// sides of a comparison get the same pixel format, because QImage equality also depends on the
// format.
QImage imageOf(DiagramObjectsContainer *chart)
{
    return DiagramBitmapRenderer(chart).generateImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. Every slot builds its own chart, so none depends on what another did to one.
class TestDiagramEditing : public QObject
{
    Q_OBJECT

private slots:
    void anImageDrawnInBandsEqualsOneDrawnWhole()
    {
        // At print resolution the image is drawn in bands of rows on several threads; the seams
        // must not show, whatever crosses them (boxes, lines, text).
        EveryKindChart original;
        DiagramBitmapRenderer renderer(&original.chart);
        renderer.setScalingFactorForImage(300.0f / 72);
        // One worker gives the reference image. The limit is not tied to the renderer, so it is
        // set back to 0 before the second drawing; left at 1, both images would be made the same
        // way and the comparison would prove nothing.
        Parallel::setWorkerLimit(1);
        const QImage whole = renderer.generateImage();
        Parallel::setWorkerLimit(0);
        const QImage banded = renderer.generateImage();
        // Guards the test itself, since a short image might have no seams to check. The objects
        // span at least y 10 to 340, and 330 units times 300/72 is 1375 rows, well above 512.
        QVERIFY(whole.height() > 2 * 256);
        // Must come before the row loop, which reads the banded image using the height and row
        // length of the whole one.
        QCOMPARE(banded.size(), whole.size());
        QCOMPARE(banded.dotsPerMeterX(), whole.dotsPerMeterX());
        // Counts the differing rows instead of stopping at the first, so a failure tells a single
        // bad seam from an image that is wrong throughout.
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y)
            differing +=
                std::memcmp(whole.constScanLine(y), banded.constScanLine(y), size_t(whole.bytesPerLine()))
                != 0;
        QCOMPARE(differing, 0);
    }

    void theArchiveKeepsEveryKindAndThePages()
    {
        EveryKindChart original;
        const QByteArray data = original.chart.data();
        // The caller owns the chart that is read, and gets null when reading fails, hence the
        // check before anything is dereferenced.
        std::unique_ptr<DiagramObjectsContainer> read(DiagramObjectsContainer::containerFromData(data));
        QVERIFY(read);
        QCOMPARE(read->objects().size(), original.chart.objects().size());
        for (qsizetype i = 0; i < read->objects().size(); ++i) {
            // QCOMPARE compares C strings by content, so this checks the actual class of each
            // object, in the same order as in the original.
            QCOMPARE(read->objects().at(i)->metaObject()->className(),
                original.chart.objects().at(i)->metaObject()->className());
            QCOMPARE(read->objects().at(i)->frame(), original.chart.objects().at(i)->frame());
            QCOMPARE(read->objects().at(i)->zPosition(), original.chart.objects().at(i)->zPosition());
        }
        QVERIFY(read->paginationEnabled());
        QCOMPARE(read->pageSize(), original.chart.pageSize());
        QCOMPARE(read->pagesCountX(), 2);
        QCOMPARE(read->requiredPagesCount(), original.chart.requiredPagesCount());
        QVERIFY(read->lastUsedPrintInfo().isEquivalentTo(original.chart.lastUsedPrintInfo()));
        // Drawn alike, pixel for pixel.
        const QImage before = imageOf(&original.chart);
        // Two null images compare equal, so without this check a renderer that drew nothing would
        // pass.
        QVERIFY(!before.isNull());
        QCOMPARE(imageOf(read.get()), before);
        // Written again, the same bytes: nothing is lost or added on the way.
        QCOMPARE(read->data(), data);

        // The docking line still follows its box after the round trip.
        BaseDiagramObject *readParent = read->objects().at(1);
        auto *readDocking = qobject_cast<DiagramShapeLineDockingConnectionObject *>(read->objects().at(2));
        QVERIFY(readDocking);
        // The parent's centre goes from y 230 to 330. A line that follows it now reaches about y
        // 330, while one that lost its docking would still end near 230. The check below allows
        // one unit of slack and accepts either edge of the line's frame.
        readParent->moveBy(QPointF(0, 100));
        QCOMPARE(readDocking->dockedObjectIdentifiers().size(), 2);
        QVERIFY(readDocking->frame().top() >= readParent->frame().center().y() - 1
            || readDocking->frame().bottom() >= readParent->frame().center().y() - 1);
    }

    void aChartNeverPagedIsReadBack()
    {
        // As a chart pane keeps its chart: no pages, no page size.
        DiagramObjectsContainer chart;
        // The shared fixture will not do here, because it turns pagination on and sets a page
        // size.
        auto *box = new DiagramBoxObject;
        box->setFrame(QRectF(0, 0, 80, 40));
        chart.addDiagramObject(box);
        std::unique_ptr<DiagramObjectsContainer> read(
            DiagramObjectsContainer::containerFromData(chart.data()));
        QVERIFY(read);
        QVERIFY(!read->paginationEnabled());
        QCOMPARE(read->objects().size(), 1);
    }

    // The pages asked for stay within what the page settings offer (1 to 50 each way), whether set
    // or read from an archive written elsewhere.
    void enteredPageCountsStayWithinTheMenus_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("kept");
        // The rows sit on and just beyond both limits: 0 and -4 rise to 1, 51 and a million drop
        // to 50, while 1 and 50 are kept as they are.
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("negative") << -4 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("fifty") << 50 << 50;
        QTest::newRow("fifty-one") << 51 << 50;
        QTest::newRow("a million") << 1'000'000 << 50;
    }

    // Tries both ways a count can get in. The setter already limits its arguments, so the second
    // half writes the raw count straight into the archive to show that reading applies the limits
    // too.
    void enteredPageCountsStayWithinTheMenus()
    {
        QFETCH(int, asked);
        QFETCH(int, kept);
        EveryKindChart original;
        original.chart.setPageSize(QSizeF(300, 400), 1, asked, asked);
        QCOMPARE(original.chart.userEnteredPagesCountX(), kept);
        QCOMPARE(original.chart.userEnteredPagesCountY(), kept);

        QCborMap top = QCborValue::fromCbor(original.chart.data()).toMap();
        QCborMap paging = top.value(QLatin1String(DiagramObjectsContainerArchive::PagingField)).toMap();
        paging.insert(QStringLiteral("pagesX"), asked);
        // One more than pagesX, to catch the two fields being swapped. Only the row "one" tells
        // them apart, with 1 across and 2 down; in the other rows both counts end at the same
        // limit.
        paging.insert(QStringLiteral("pagesY"), asked + 1);
        // The paging map taken out above is a copy, so the changes count only once it is put back
        // into the top map.
        top.insert(QLatin1String(DiagramObjectsContainerArchive::PagingField), paging);
        std::unique_ptr<DiagramObjectsContainer> read(
            DiagramObjectsContainer::containerFromData(top.toCborValue().toCbor()));
        QVERIFY(read);
        QCOMPARE(read->userEnteredPagesCountX(), kept);
        QCOMPARE(read->userEnteredPagesCountY(), std::clamp(asked + 1, 1, 50));
        // The grid still holds the chart, however few pages were asked for.
        QVERIFY(read->boundsForAllPages().contains(read->boundsForAllObjects()));
    }

    void damagedOrForeignDataGivesNoChart_data()
    {
        QTest::addColumn<QByteArray>("data");
        EveryKindChart original;
        // Each altered row decodes these bytes afresh, so it carries a single defect and a refusal
        // can be put down to that defect alone.
        const QByteArray good = original.chart.data();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << good.left(good.size() / 2);
        QTest::newRow("not an archive") << QByteArray("bplist00 an archive of another kind");
        QCborMap newer = QCborValue::fromCbor(good).toMap();
        newer.insert(QStringLiteral("version"), 99);
        QTest::newRow("newer version") << newer.toCborValue().toCbor();
        QCborMap foreign = QCborValue::fromCbor(good).toMap();
        foreign.insert(QStringLiteral("format"), QStringLiteral("SomethingElse"));
        QTest::newRow("other format") << foreign.toCborValue().toCbor();
        QCborMap badObject = QCborValue::fromCbor(good).toMap();
        QCborArray objects = badObject.value(QStringLiteral("objects")).toArray();
        // The record and the array are copies as well, so a change has to be stored back level by
        // level: record into array, array into map.
        QCborMap record = objects.at(0).toMap();
        record.insert(QStringLiteral("frame"), QStringLiteral("wide"));
        objects[0] = record;
        badObject.insert(QStringLiteral("objects"), objects);
        QTest::newRow("field of the wrong form") << badObject.toCborValue().toCbor();
        QCborMap unknownKind = QCborValue::fromCbor(good).toMap();
        objects = unknownKind.value(QStringLiteral("objects")).toArray();
        record = objects.at(0).toMap();
        // The record stays well formed apart from its kind, so the whole chart must be refused,
        // not just this object skipped.
        record.insert(QStringLiteral("kind"), QStringLiteral("hologram"));
        objects[0] = record;
        unknownKind.insert(QStringLiteral("objects"), objects);
        QTest::newRow("unknown kind") << unknownKind.toCborValue().toCbor();
    }

    void damagedOrForeignDataGivesNoChart()
    {
        QFETCH(QByteArray, data);
        // Has to be set up before the call that warns. Qt Test fails the test if the expected
        // message never comes, so every row, even the empty one, must both warn and give null.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("chart could not be read")));
        QVERIFY(!DiagramObjectsContainer::containerFromData(data));
    }

    void aDragIsOneUndoStepAndLinesFollowTheirBoxes()
    {
        EveryKindChart chart;
        auto *undo = new UndoManager;
        // No event loop runs between the steps of a test, so grouping by event is turned off and
        // the groups are marked explicitly.
        undo->setGroupsByEvent(false);
        // Attached only after the fixture is complete, so building the chart adds nothing to the
        // undo count checked below.
        chart.chart.setUndoManager(undo);
        const QRectF start = chart.parent->frame();
        const QRectF lineStart = chart.docking->frame();
        chart.parent->editBeginDraggingAtPoint(QPointF(400, 230));
        undo->beginUndoGrouping();
        // Each step passes the same starting point and the whole distance so far, ending at (50,
        // 30). Adding up the distances of all ten steps would instead move the box by (275, 165).
        for (int step = 1; step <= 10; ++step)
            chart.parent->editObjectDraggedFromPoint(
                QPointF(400, 230), QPointF(400 + step * 5, 230 + step * 3));
        chart.parent->editEndDragging();
        undo->endUndoGrouping();
        QCOMPARE(chart.parent->frame(), start.translated(50, 30));
        QVERIFY(chart.docking->frame() != lineStart);
        QCOMPARE(undo->undoCount(), 1);

        undo->undo();
        QCOMPARE(chart.parent->frame(), start);
        // The line was never dragged itself; its frame must return because the box it is docked to
        // does.
        QCOMPARE(chart.docking->frame(), lineStart);
        undo->redo();
        QCOMPARE(chart.parent->frame(), start.translated(50, 30));
    }

    void handlesResizeAndUndoRestoresRemovedObjects()
    {
        EveryKindChart chart;
        auto *undo = new UndoManager;
        undo->setGroupsByEvent(false);
        chart.chart.setUndoManager(undo);
        const QRectF start = chart.box->frame();
        // The top-right handle (4) pulled out by (30, 20).
        const QPointF corner = chart.box->editPositionOfHandleAtIndex(4);
        // For the box at (280, 20) sized 120 by 60 this is (400, 80), the corner with the largest
        // x and y. Dragging it leaves the origin in place and only changes the size, to 150 by 80.
        QCOMPARE(corner, start.topLeft() + QPointF(start.width(), start.height()));
        undo->beginUndoGrouping();
        chart.box->editBeginDragginHandleAtIndex(4, corner);
        chart.box->editHandleDraggedWithIndex(4, corner, corner + QPointF(30, 20));
        chart.box->editEndDraggingHandle();
        undo->endUndoGrouping();
        QCOMPARE(chart.box->frame(), QRectF(start.x(), start.y(), start.width() + 30, start.height() + 20));
        // Never smaller than the least size, whichever way the handle goes.
        undo->beginUndoGrouping();
        chart.box->editBeginDragginHandleAtIndex(4, corner);
        // A pull of 1000 is far more than the 150 by 80 the box has by now, so without the limit
        // both width and height would turn negative.
        chart.box->editHandleDraggedWithIndex(4, corner, corner - QPointF(1000, 1000));
        chart.box->editEndDraggingHandle();
        undo->endUndoGrouping();
        QVERIFY(chart.box->frame().width() >= BaseDiagramObject::minimumEditSize);
        QVERIFY(chart.box->frame().height() >= BaseDiagramObject::minimumEditSize);
        // One undo for each of the two groups, the shrinking first and then the enlarging.
        undo->undo();
        undo->undo();
        QCOMPARE(chart.box->frame(), start);

        // Deleting a box takes its docking line along; undo brings both back, the line on the box.
        const qsizetype count = chart.chart.objects().size();
        const QImage before = imageOf(&chart.chart);
        undo->beginUndoGrouping();
        chart.chart.removeDiagramObject(chart.parent);
        undo->endUndoGrouping();
        // Two fewer: the parent and the line docked to it. The child at the other end of the line
        // stays.
        QCOMPARE(chart.chart.objects().size(), count - 2);
        undo->undo();
        QCOMPARE(chart.chart.objects().size(), count);
        // The count alone would miss a line restored in the wrong place or objects stacked in
        // another order; the pixels show both.
        QCOMPARE(imageOf(&chart.chart), before);
    }

    void thumbnailsFitInTheirSquare_data()
    {
        QTest::addColumn<QSizeF>("chartSize");
        QTest::addColumn<QSize>("thumbnail");
        // The longer side becomes 128 and the other keeps the proportion: 4000 by 1000 gives 128
        // by 32, and 300 by 600 gives 64 by 128.
        QTest::newRow("wide") << QSizeF(4000, 1000) << QSize(128, 32);
        QTest::newRow("tall") << QSizeF(300, 600) << QSize(64, 128);
    }

    void thumbnailsFitInTheirSquare()
    {
        QFETCH(QSizeF, chartSize);
        QFETCH(QSize, thumbnail);
        DiagramObjectsContainer chart;
        auto *box = new DiagramBoxObject;
        box->setFrame(QRectF(QPointF(0, 0), chartSize));
        box->setBackgroundColor(Qt::red);
        chart.addDiagramObject(box);
        const QImage image = SavedChartArchiveAndThumbnail::thumbnailImageOfContainer(&chart);
        // Two pixels of tolerance for the expected size, but none for the limit of 128 checked
        // last.
        QVERIFY(qAbs(image.width() - thumbnail.width()) <= 2);
        QVERIFY(qAbs(image.height() - thumbnail.height()) <= 2);
        QVERIFY(image.width() <= 128 && image.height() <= 128);
    }

    void aPDFOfTheChartIsMade()
    {
        EveryKindChart chart;
        const QByteArray pdf = DiagramPDFRenderer(&chart.chart).generatePDFData();
        // Checks only the signature that opens a PDF file, not the pages drawn in it.
        QVERIFY(pdf.startsWith("%PDF"));
    }
};

// The .moc include after this is needed because the Q_OBJECT class is defined in a source file,
// not a header; it supplies the meta-object through which Qt Test finds the slots.
KW_TEST_MAIN(TestDiagramEditing)
#include "tst_diagramediting.moc"
