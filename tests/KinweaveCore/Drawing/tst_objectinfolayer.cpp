/*
 * Checks where a panel of rows lands beside a point, and which titles it shows when its height is
 * limited. Both tests build the layer from generated rows: the first attaches it to a root layer
 * and reads back its frame, the second sets a height limit and reads the titles.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/ObjectInfoLayer.h"

#include "platform/Localization.h"

namespace {
// Titles count from 1, so rows(40) runs from Person 1 to Person 40 and a title tells its place in
// the list. The pictures are null.
QList<ObjectInfoLayer::Row> rows(int count)
{
    QList<ObjectInfoLayer::Row> list;
    for (int i = 0; i < count; ++i)
        list.append({QImage(), QStringLiteral("Person %1").arg(i + 1)});
    return list;
}
} // namespace

// The panel of names beside a hovered pin: where it goes in its rectangle, and what it lists.
class ObjectInfoLayerTest : public QObject
{
    Q_OBJECT

private slots:
    void thePanelStaysNearThePointAndInsideTheRectangle_data()
    {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<bool>("rightOfPoint");
        QTest::addColumn<bool>("belowPoint");
        QTest::newRow("room below right") << QPointF(50, 50) << true << true;
        QTest::newRow("at the right edge") << QPointF(590, 50) << false << true;
        QTest::newRow("at the bottom") << QPointF(50, 390) << true << false;
        QTest::newRow("bottom right corner") << QPointF(595, 395) << false << false;
    }
    void thePanelStaysNearThePointAndInsideTheRectangle()
    {
        QFETCH(QPointF, position);
        QFETCH(bool, rightOfPoint);
        QFETCH(bool, belowPoint);
        const QRectF rect(0, 0, 600, 400);
        DrawingLayer root;
        root.setFrame(rect);
        // Declared after root, so the layer is destroyed first, while its superlayer still exists.
        ObjectInfoLayer layer(rows(3));
        layer.presentInfoLayerInSuperlayer(&root, rect, position);
        const QRectF frame = layer.frame();
        QCOMPARE(layer.superlayer(), &root);
        QVERIFY(rect.contains(frame));
        QCOMPARE(frame.height(), 3 * ObjectInfoLayer::rowHeight + 2 * ObjectInfoLayer::border);
        QCOMPARE(frame.left() > position.x(), rightOfPoint);
        QCOMPARE(frame.top() > position.y(), belowPoint);
        // The comparisons above look only at the left and top edges. In the corner case both are
        // false, and this proves that the panel ends before the point instead of covering it.
        QVERIFY(!frame.contains(position));
    }

    void aLongListEndsWithTheCountOfTheRest()
    {
        ObjectInfoLayer layer(rows(40));
        // Room for five rows: four names and a last line for the other 40 - 4 = 36.
        layer.setMaximumHeight(int(5 * ObjectInfoLayer::rowHeight + 2 * ObjectInfoLayer::border));
        const QStringList shown = layer.shownTitles();
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.first(), QStringLiteral("Person 1"));
        QCOMPARE(shown.at(3), QStringLiteral("Person 4"));
        QCOMPARE(shown.last(), L("Localizable", "_ObjectInfoLayer_MoreObjects").arg(36));
        // A panel taller than a rectangle still starts inside it.
        const QRectF small(0, 0, 300, 60);
        QVERIFY(layer.frameInRect(small, QPointF(10, 10)).top() >= 0);
        ObjectInfoLayer few(rows(2));
        QCOMPARE(few.shownTitles(), (QStringList {QStringLiteral("Person 1"), QStringLiteral("Person 2")}));
    }
};

KW_TEST_MAIN(ObjectInfoLayerTest)
#include "tst_objectinfolayer.moc"
