/*
 * Exercises a chart container through its public calls: boxes with plain frames go in, and the
 * tests read back the page grid, the drawing order, the bounds and what a recording delegate was
 * told. Chart coordinates have y growing upwards while pages are numbered from the top row down,
 * so many expected values depend on that flip. Page results need pagination switched on and a page
 * size set first, which the shared helper does in that order. Objects tell their container about
 * changes themselves, so no test asks for a recalculation.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"

#include "platform/SoftCheck.h"

namespace {
// Drawing is left empty because the tests look only at frames, z positions and lifetime.
class Box : public BaseDiagramObject
{
public:
    using BaseDiagramObject::BaseDiagramObject;
    void drawObjectWithMode(int, float, QPainter *) override { }
};

using Frames = QList<QRectF>;

// Writes down what the chart reports.
struct Recorder : DiagramObjectsContainerDelegateProtocol
{
    // One entry for each report, so the size counts the reports and each set shows which objects
    // were merged into one.
    QList<QSet<BaseDiagramObject *>> changes;
    // The pointers are only counted here, never followed, since the objects are on their way out.
    QList<BaseDiagramObject *> deleted;
    int pageChanges = 0;
    int printInfoChanges = 0;
    void objectsPropertiesDidChange(const QSet<BaseDiagramObject *> &objects) override { changes << objects; }
    void objectHasBeenDeleted(BaseDiagramObject *object) override { deleted << object; }
    void pagesDidChange() override { ++pageChanges; }
    void printInfoDidChange() override { ++printInfoChanges; }
};

// Pages of 100 × 200 points at 2 chart units a point: 200 × 400 on the chart.
void paginate(DiagramObjectsContainer &container, int pagesX, int pagesY)
{
    container.setPaginationEnabled(true);
    container.setPageSize(QSizeF(100, 200), 2, pagesX, pagesY);
}
} // namespace

class TestDiagramObjectsContainer : public QObject
{
    Q_OBJECT
private slots:
    void pageGridCoversTheObjects_data()
    {
        QTest::addColumn<Frames>("frames");
        QTest::addColumn<int>("askedX");
        QTest::addColumn<int>("askedY");
        QTest::addColumn<int>("countX");
        QTest::addColumn<int>("countY");
        QTest::addColumn<QRectF>("pages");
        QTest::addColumn<QList<int>>("withContent");

        QTest::newRow("one page") << Frames {{10, 10, 50, 50}} << 1 << 1 << 1 << 1 << QRectF(0, 0, 200, 400)
                                  << QList<int> {0};
        // The chart sits at the bottom-left; rows are read from the top.
        QTest::newRow("more pages asked for than needed")
            << Frames {{10, 10, 50, 50}} << 3 << 2 << 3 << 2 << QRectF(0, 0, 600, 800) << QList<int> {3};
        // 450 units on pages 200 wide need 2.25 columns, rounded up to 3, so the request for 2
        // gives way to the content.
        QTest::newRow("wider than the pages asked for")
            << Frames {{0, 0, 450, 10}} << 2 << 1 << 3 << 1 << QRectF(0, 0, 600, 400) << QList<int> {0, 1, 2};
        // Page borders stay on multiples of 200 and 400 counted from the origin. The frame runs
        // from -50 to 50 and from -10 to 10, so it crosses both axes and touches four pages
        // although one was asked for.
        QTest::newRow("left of and below the origin")
            << Frames {{-50, -10, 100, 20}} << 1 << 1 << 2 << 2 << QRectF(-200, -400, 400, 800)
            << QList<int> {0, 1, 2, 3};
        // Touching a border does not count as content on the next page: the frame ends exactly at
        // x 200 and y 400, so only the bottom-left page, index 2 of a 2 × 2 grid, has any.
        QTest::newRow("filling a page to its edges")
            << Frames {{0, 0, 200, 400}} << 2 << 2 << 2 << 2 << QRectF(0, 0, 400, 800) << QList<int> {2};
        // The second box ends at 600 and 800, exactly three columns and two rows. It lies top
        // right, index 2, and the first bottom left, index 3.
        QTest::newRow("two objects far apart leave the pages between empty") << Frames {{10, 10, 10, 10},
            {590, 790, 10, 10}} << 1 << 1 << 3 << 2 << QRectF(0, 0, 600, 800) << QList<int> {2, 3};
        // QRectF treats a rectangle without width as empty and as intersecting nothing, yet the
        // line must still count: x 250 lies in the second column, 200 to 400.
        QTest::newRow("a line of no width")
            << Frames {{250, 10, 0, 50}} << 1 << 1 << 2 << 1 << QRectF(0, 0, 400, 400) << QList<int> {1};
        // Without objects the grid is just what was asked for, and it is still valid.
        QTest::newRow("no objects") << Frames {} << 2 << 1 << 2 << 1 << QRectF(0, 0, 400, 400)
                                    << QList<int> {};
    }

    void pageGridCoversTheObjects()
    {
        QFETCH(Frames, frames);
        QFETCH(int, askedX);
        QFETCH(int, askedY);
        DiagramObjectsContainer container;
        for (const QRectF &frame : frames)
            container.addDiagramObject(new Box(frame));
        paginate(container, askedX, askedY);
        QVERIFY(container.paginationInformationIsValid());
        QTEST(container.pagesCountX(), "countX");
        QTEST(container.pagesCountY(), "countY");
        // This product holds for a valid grid; without one the required count is 0, as
        // gridFollowsTheObjects shows.
        QCOMPARE(container.requiredPagesCount(), container.pagesCountX() * container.pagesCountY());
        QTEST(container.boundsForAllPages(), "pages");
        QTEST(container.indexNumbersOfPagesWithContent(), "withContent");
    }

    void pagesAreReadRowByRowFromTheTop()
    {
        DiagramObjectsContainer container;
        paginate(container, 2, 2);
        // As printed: the second page is the top-right one, the third the bottom-left.
        QCOMPARE(container.rectOfPageAtIndex(1), QRectF(200, 0, 200, 400));
        // With two columns, index 2 is column 2 % 2 = 0 and row 2 / 2 = 1 from the top, hence y
        // 400.
        QCOMPARE(container.rectOfPageAtIndex(2), QRectF(0, 400, 200, 400));
        // On the chart, where y grows upwards.
        QCOMPARE(container.displayRectOfPageAtIndex(1), QRectF(200, 400, 200, 400));
        // Flipped within the total height of 800: 800 - 400 - 400 = 0 for this page, and 800 - 0 -
        // 400 = 400 for page 1.
        QCOMPARE(container.displayRectOfPageAtIndex(2), QRectF(0, 0, 200, 400));
        // Indexes run from 0 to 3, so 4 is one past the end. It must give a null rectangle and
        // exactly one soft check failure, measured as a difference from the count so far.
        const int failures = kwSoftCheckFailureCount();
        QVERIFY(container.rectOfPageAtIndex(4).isNull());
        QCOMPARE(kwSoftCheckFailureCount(), failures + 1);
    }

    void gridFollowsTheObjects()
    {
        DiagramObjectsContainer container;
        auto *box = new Box(QRectF(10, 10, 10, 10));
        container.addDiagramObject(box);
        // Having an object is not enough: until a page size is set there is no grid and the count
        // is 0.
        QVERIFY(!container.paginationInformationIsValid());
        QCOMPARE(container.requiredPagesCount(), 0);
        paginate(container, 1, 1);
        QCOMPARE(container.requiredPagesCount(), 1);

        // The box now lies in the third column, 400 to 600. The two empty columns before it stay
        // in the grid, which still starts at the origin.
        box->setFrame(QRectF(410, 10, 10, 10));
        QCOMPARE(container.pagesCountX(), 3);
        QCOMPARE(container.boundsForAllObjects(), QRectF(410, 10, 10, 10));
        QCOMPARE(container.indexNumbersOfPagesWithContent(), QList<int>({2}));

        // A huge object on tiny pages asks for a bounded grid.
        box->setFrame(QRectF(0, 0, 1e12, 10));
        // 1e12 / 200 would be 5e9 columns, more than a 32-bit int can hold, so the count has to be
        // limited.
        QCOMPARE(container.pagesCountX(), DiagramObjectsContainer::maximumPagesPerDirection);

        // A scale of 0 would give pages without any extent, so the grid becomes invalid instead.
        container.setPageSize(QSizeF(100, 200), 0, 1, 1);
        QVERIFY(!container.paginationInformationIsValid());
    }

    void objectsAreDrawnBackToFront()
    {
        DiagramObjectsContainer container;
        auto *front = new Box(QRectF(0, 0, 1, 1));
        auto *back = new Box(QRectF(0, 0, 1, 1));
        auto *middle = new Box(QRectF(0, 0, 1, 1));
        auto *alsoMiddle = new Box(QRectF(0, 0, 1, 1));
        front->setZPosition(2);
        middle->setZPosition(1);
        alsoMiddle->setZPosition(1);
        container.addDiagramObject(front);
        container.addDiagramObject(back);
        container.addDiagramObject(middle);
        container.addDiagramObject(alsoMiddle);
        // The box named back keeps its default z position, which sorts below 1. The two at
        // position 1 keep the order in which they were added.
        QCOMPARE(container.zOrderedObjects(), QList<BaseDiagramObject *>({back, middle, alsoMiddle, front}));
        // The order has already been read once, so this also proves that a later z change sorts
        // again, while objects() keeps the order of adding.
        back->setZPosition(3);
        QCOMPARE(container.zOrderedObjects(), QList<BaseDiagramObject *>({middle, alsoMiddle, front, back}));
        QCOMPARE(container.objects(), QList<BaseDiagramObject *>({front, back, middle, alsoMiddle}));
        // Deleted directly, not through the container, which must still drop its pointer to the
        // object.
        delete middle;
        QCOMPARE(container.zOrderedObjects(), QList<BaseDiagramObject *>({alsoMiddle, front, back}));
    }

    void changesInABracketAreReportedOnce()
    {
        DiagramObjectsContainer container;
        Recorder recorder;
        container.addDelegate(&recorder);
        auto *first = new Box(QRectF(0, 0, 10, 10));
        container.addDiagramObject(first);
        QCOMPARE(recorder.changes.size(), 1);

        container.beginChanges();
        auto *second = new Box(QRectF(20, 0, 10, 10));
        container.addDiagramObject(second);
        container.beginChanges();
        first->setFrame(QRectF(0, 5, 10, 10));
        // Ends only the inner bracket; nothing may be reported until the outer one closes.
        container.endChanges();
        second->objectPropertiesDidChange();
        QCOMPARE(recorder.changes.size(), 1);
        container.endChanges();
        QCOMPARE(recorder.changes.size(), 2);
        QCOMPARE(recorder.changes.last(), (QSet<BaseDiagramObject *> {first, second}));

        // Nothing changed, nothing told.
        container.beginChanges();
        container.endChanges();
        QCOMPARE(recorder.changes.size(), 2);

        container.setPaginationEnabled(true);
        container.setPageSize(QSizeF(100, 100), 1, 1, 1);
        container.setLastUsedPrintInfo(QPageLayout());
        // Two page reports in total after switching pagination on and setting the page size; the
        // print info is counted apart.
        QCOMPARE(recorder.pageChanges, 2);
        QCOMPARE(recorder.printInfoChanges, 1);

        container.removeDelegate(&recorder);
        first->setFrame(QRectF());
        QCOMPARE(recorder.changes.size(), 2);
    }

    void removedObjectsAreReportedAndGone()
    {
        DiagramObjectsContainer container;
        Recorder recorder;
        container.addDelegate(&recorder);
        // A QPointer turns null when its object is destroyed, which shows that removing an object
        // also deletes it.
        QPointer<Box> first = new Box(QRectF(0, 0, 10, 10));
        QPointer<Box> second = new Box(QRectF(100, 0, 10, 10));
        QPointer<Box> third = new Box(QRectF(200, 0, 10, 10));
        container.addDiagramObject(first);
        container.addDiagramObject(second);
        container.addDiagramObject(third);
        container.removeDiagramObject(second);
        QVERIFY(!second);
        QCOMPARE(recorder.deleted.size(), 1);
        QCOMPARE(container.objects(), QList<BaseDiagramObject *>({first, third}));
        // The gap left by the second box stays inside the bounds: from 0 to the third box's right
        // edge, 200 + 10.
        QCOMPARE(container.boundsForAllObjects(), QRectF(0, 0, 210, 10));

        container.removeAllDiagramObjects();
        QVERIFY(!first && !third);
        QCOMPARE(recorder.deleted.size(), 3);
        QVERIFY(container.objects().isEmpty());
        QVERIFY(container.boundsForAllObjects().isNull());
    }

    void theChartMovesAsAWhole_data()
    {
        QTest::addColumn<bool>("toBottomLeft");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QRectF>("firstFrame");
        // The two frames below span x 40 to 160 and y 75 to 125, with their centre at (100, 100).
        // Centring shifts by (-100, -100), so the first frame goes from (40, 75) to (-60, -25).
        QTest::newRow("centred") << false << QRectF(-60, -25, 120, 50) << QRectF(-60, -25, 20, 10);
        QTest::newRow("bottom-left at the origin") << true << QRectF(0, 0, 120, 50) << QRectF(0, 0, 20, 10);
    }

    void theChartMovesAsAWhole()
    {
        QFETCH(bool, toBottomLeft);
        DiagramObjectsContainer container;
        Recorder recorder;
        container.addDelegate(&recorder);
        container.addDiagramObject(new Box(QRectF(40, 75, 20, 10)));
        container.addDiagramObject(new Box(QRectF(140, 115, 20, 10)));
        // Drops the reports made by adding, so that only those of the move are counted.
        recorder.changes.clear();
        if (toBottomLeft)
            container.moveAllObjectsToBottomLeft();
        else
            container.centerAllObjects();
        QTEST(container.boundsForAllObjects(), "bounds");
        QTEST(container.objects().first()->frame(), "firstFrame");
        QCOMPARE(recorder.changes.size(), 1);
        QCOMPARE(recorder.changes.first().size(), 2);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is declared in a source
// file, not in a header.
KW_TEST_MAIN(TestDiagramObjectsContainer)
#include "tst_diagramobjectscontainer.moc"
