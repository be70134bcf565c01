#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/MediaDropping.h"

#include "app/FunctionPanes/View/TiledImagesViewer.h"

#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const QSize tile(128, 128);
constexpr qint64 gap = 16;

// Notes stand for the shown objects: the viewer only needs objects with an order key.
struct Delegate : TiledImagesViewerDelegateProtocol
{
    explicit Delegate(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto *note = context.insertNew<Note>(QStringLiteral("Note"));
            note->setValueForKey(QString::number(i), QStringLiteral("text"));
            objects.append(note);
        }
    }
    qint64 numberOfImages() override { return objects.size(); }
    ManagedObject *representedObjectForImageAtIndex(qint64 index) override { return objects.value(index); }
    QString keyOfRepresentedObjectForSorting() override { return QString(); }
    bool canReorderItemWithRepresentedObject(ManagedObject *) override { return reorderable; }
    void reorderItemWithRepresentedObject(ManagedObject *object, qint64 index) override
    {
        objects.removeOne(object);
        objects.insert(std::min<qint64>(index, objects.size()), object);
    }
    QImage imageForRepresentedObject(ManagedObject *) override
    {
        ++picturesFetched;
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }
    QString titleForRepresentedObject(ManagedObject *object) override
    {
        return object->valueForKey(QStringLiteral("text")).toString();
    }
    QImage smallImageNextToTitleForRepresentedObject(ManagedObject *) override { return QImage(); }
    QMenu *optionsMenuForRepresentedObject(ManagedObject *) override { return new QMenu; }
    void itemViewHasBeenClicked(TiledImagesViewerItemView *, ManagedObject *object) override
    {
        clicked = object;
    }
    bool canAddNewImageFromFile(const QString &path) override { return path.endsWith(QLatin1String(".png")); }
    bool addNewImageFromFile(const QString &path, qint64 index) override
    {
        added.append({path, index});
        return !path.contains(QLatin1String("broken"));
    }
    bool addNewImageFromData(const QByteArray &data, qint64 index) override
    {
        added.append({QString::fromLatin1(data.left(4)), index});
        return true;
    }

    ManagedObjectContext context;
    QList<ManagedObject *> objects;
    bool reorderable = true;
    int picturesFetched = 0;
    ManagedObject *clicked = nullptr;
    QList<QPair<QString, qint64>> added;
};

} // namespace

class TestTiledImagesViewer : public QObject
{
    Q_OBJECT

private slots:
    void requiredHeight_data()
    {
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("height");
        QTest::newRow("two a row at 400") << qint64(400) << qint64(5) << qint64(448);
        QTest::newRow("empty") << qint64(400) << qint64(0) << qint64(16);
        QTest::newRow("narrower than a tile") << qint64(60) << qint64(3) << qint64(448);
        QTest::newRow("one tile and its gaps") << qint64(160) << qint64(2) << qint64(304);
        QTest::newRow("three a row at 448") << qint64(448) << qint64(7) << qint64(448);
    }
    void requiredHeight()
    {
        QFETCH(qint64, width);
        QFETCH(qint64, count);
        QFETCH(qint64, height);
        QCOMPARE(TiledImagesViewer::requiredHeightForWidth(width, count, tile, gap), height);
    }

    // The slot under a point is the tile drawn there, whatever the width; past the last tile it is the
    // number of tiles, so a drop there appends.
    void indexUnderThePointIsTheTileDrawnThere_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::newRow("300, one column") << 300 << 4;
        QTest::newRow("432, two columns") << 432 << 5;
        QTest::newRow("400") << 400 << 5;
        QTest::newRow("600, three columns") << 600 << 7;
    }
    void indexUnderThePointIsTheTileDrawnThere()
    {
        QFETCH(int, width);
        QFETCH(int, count);
        Delegate delegate(count);
        TiledImagesViewer viewer(QRect(0, 0, width, 800));
        viewer.setTiledImagesViewerDelegate(&delegate);
        viewer.reloadData();
        QCOMPARE(viewer.itemViews().size(), count);
        for (int i = 0; i < count; ++i) {
            const QRect frame = viewer.itemViews().at(i)->geometry();
            for (const QPoint &point : {frame.center(), frame.topLeft() + QPoint(2, 2), frame.bottomRight()})
                QCOMPARE(viewer.indexForPoint(QPointF(point)), qint64(i));
        }
        const QRect last = viewer.itemViews().last()->geometry();
        QCOMPARE(viewer.indexForPoint(QPointF(last.center() + QPoint(0, 300))), qint64(count));
        QCOMPARE(viewer.indexForPoint(QPointF(width + 50, 5000)), qint64(count));
    }

    void layoutAtFourHundred()
    {
        Delegate delegate(5);
        TiledImagesViewer viewer(QRect(0, 0, 400, 600));
        viewer.setTiledImagesViewerDelegate(&delegate);
        viewer.reloadData();
        QList<QPoint> origins;
        for (TiledImagesViewerItemView *itemView : viewer.itemViews())
            origins.append(itemView->geometry().topLeft());
        QCOMPARE(origins, (QList<QPoint> {{16, 16}, {160, 16}, {16, 160}, {160, 160}, {16, 304}}));
        QCOMPARE(viewer.itemViews().first()->size(), tile);
        // A narrower viewer reflows to one column.
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.resize(150, 600);
        QCOMPARE(viewer.itemViews().at(1)->geometry().topLeft(), QPoint(16, 160));
        // A list without objects leaves no tiles.
        delegate.objects.clear();
        viewer.reloadData();
        QVERIFY(viewer.itemViews().isEmpty());
        QCOMPARE(viewer.requiredHeightForWidth(400), qint64(16));
    }

    // A reload fetches no picture at once; they come one a tick, and a reload keeps the pictures of
    // tiles whose objects stay.
    void picturesFillInOneATick()
    {
        Delegate delegate(4);
        TiledImagesViewer viewer(QRect(0, 0, 400, 600));
        viewer.setTiledImagesViewerDelegate(&delegate);
        viewer.reloadData();
        QCOMPARE(delegate.picturesFetched, 0);
        QVERIFY(viewer.isLoadingImages());
        QTRY_COMPARE(delegate.picturesFetched, 1);
        QCOMPARE(viewer.numberOfItemViewsToCheckForImages(), 3);
        QTRY_VERIFY(!viewer.isLoadingImages());
        QCOMPARE(delegate.picturesFetched, 4);
        for (TiledImagesViewerItemView *itemView : viewer.itemViews())
            QVERIFY(!itemView->image().isNull());
        QCOMPARE(viewer.itemViews().at(2)->title(), QStringLiteral("2"));
        delegate.objects.removeAt(1);
        viewer.reloadData();
        QTRY_VERIFY(!viewer.isLoadingImages());
        QCOMPARE(delegate.picturesFetched, 4);
    }

    // Dragging a tile moves its object to the slot under the pointer and the others make room; a
    // tile that may not move still answers clicks.
    void draggingReordersAndClicksOpen()
    {
        Delegate delegate(3);
        TiledImagesViewer viewer(QRect(0, 0, 400, 600));
        viewer.setTiledImagesViewerDelegate(&delegate);
        viewer.reloadData();
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        ManagedObject *third = delegate.objects.at(2);
        TiledImagesViewerItemView *tileView = viewer.findItemViewForRepresentedObject(third);
        QTest::mousePress(tileView, Qt::LeftButton, {}, QPoint(64, 64));
        QMouseEvent move(QEvent::MouseMove, QPointF(tileView->mapFromParent(QPoint(40, 40))),
            tileView->mapToGlobal(tileView->mapFromParent(QPoint(40, 40))), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(tileView, &move);
        QCOMPARE(delegate.objects.first(), third);
        QVERIFY(tileView->isCurrentlyDragging());
        // The others moved one slot on while the tile follows the pointer.
        QCOMPARE(viewer.findItemViewForRepresentedObject(delegate.objects.at(1))->geometry().topLeft(),
            QPoint(160, 16));
        QTest::mouseRelease(tileView, Qt::LeftButton, {}, tileView->mapFromParent(QPoint(40, 40)));
        QCOMPARE(tileView->geometry().topLeft(), QPoint(16, 16));
        QCOMPARE(delegate.clicked, nullptr);

        delegate.reorderable = false;
        TiledImagesViewerItemView *other = viewer.findItemViewForRepresentedObject(delegate.objects.at(1));
        QTest::mousePress(other, Qt::LeftButton, {}, QPoint(64, 64));
        QTest::mouseMove(other, QPoint(10, 100));
        QTest::mouseRelease(other, Qt::LeftButton, {}, QPoint(64, 64));
        QCOMPARE(delegate.objects.at(1), other->representedObject());
        QCOMPARE(delegate.clicked, other->representedObject());
    }

    // One file the delegate refuses refuses the drag; a drop answers success only when something was
    // added; dropped files keep their order; picture data is handed on.
    void drops()
    {
        Delegate delegate(2);
        TiledImagesViewer viewer(QRect(0, 0, 400, 600));
        viewer.setTiledImagesViewerDelegate(&delegate);
        viewer.reloadData();
        std::unique_ptr<QMimeData> mixed(
            filesDrag({QStringLiteral("/a/one.png"), QStringLiteral("/a/two.txt")}));
        QVERIFY(!viewer.canAcceptDrop(mixed.get()));
        QVERIFY(!viewer.performDrop(mixed.get(), 0));
        QVERIFY(delegate.added.isEmpty());

        std::unique_ptr<QMimeData> broken(filesDrag({QStringLiteral("/a/broken.png")}));
        QVERIFY(viewer.canAcceptDrop(broken.get()));
        QVERIFY(!viewer.performDrop(broken.get(), 1));

        delegate.added.clear();
        std::unique_ptr<QMimeData> two(
            filesDrag({QStringLiteral("/a/one.png"), QStringLiteral("/a/two.png")}));
        QVERIFY(viewer.performDrop(two.get(), 1));
        QCOMPARE(delegate.added,
            (QList<QPair<QString, qint64>> {
                {QStringLiteral("/a/one.png"), 1}, {QStringLiteral("/a/two.png"), 2}}));

        delegate.added.clear();
        QMimeData picture;
        picture.setData(QStringLiteral("image/png"), QByteArray("\x89PNG...", 7));
        QVERIFY(viewer.canAcceptDrop(&picture));
        QVERIFY(viewer.performDrop(&picture, 2));
        QCOMPARE(delegate.added.size(), 1);
        QCOMPARE(delegate.added.first().second, qint64(2));

        QMimeData text;
        text.setText(QStringLiteral("not a picture"));
        QVERIFY(!viewer.canAcceptDrop(&text));
    }
};

KW_TEST_MAIN(TestTiledImagesViewer)
#include "tst_tiledimagesviewer.moc"
