/*
 * Tests the picture viewer in two layers. The model is checked without a window: how it limits the
 * front index, gathers wheel steps, lays out the row and orders the pictures to load. The widget
 * tests then show a viewer fed by Pictures, which records each request, and drive it with buttons,
 * clicks and wheel turns. A new front index moves the row, updates label and buttons and decides
 * which pictures are loaded next, so most checks come back to that index. Animations are off at
 * the start of each test.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/View/ImagesViewer.h"

#include "KinweaveCore/Drawing/ButtonLayer.h"
#include "KinweaveCore/Drawing/ImageLayer.h"
#include "KinweaveCore/Drawing/TextLayer.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace {
using Result = ImagesViewerModel::ScrollResult;

// Pictures of one colour each, recording what the viewer asks.
class Pictures : public ImagesViewerProtocol
{
public:
    // Requests are kept in the order they come, repeats included, so a test can check both the
    // loading order and that no picture is asked for twice.
    QList<qint32> imagesAsked;
    int dropTypesAsked = 0;

    QImage imageForIndex(qint32 index) override
    {
        imagesAsked << index;
        QImage image(40, 30, QImage::Format_RGB32);
        // The remainder keeps the hue within a circle: picture 20 gives 800, which becomes 80. The
        // colours repeat after nine pictures.
        image.fill(QColor::fromHsv((index * 40) % 360, 200, 200));
        return image;
    }
    QString labelForImageAtIndex(qint32 index) override
    {
        // A negative index is what the viewer asks with when it has no pictures; the others count
        // from 1 for the reader.
        return index < 0 ? QStringLiteral("No pictures") : QStringLiteral("Picture %1").arg(index + 1);
    }
    ImageLayer *noImagesPresentSplashLayer() override
    {
        // A new layer is made on each call and no pointer to it is kept here.
        auto *layer = new ImageLayer;
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::gray);
        layer->setImage(image);
        return layer;
    }
    void imageAtIndexDoubleClicked(qint32 index) override { doubleClicked << index; }
    QList<qint32> doubleClicked;
    QStringList fileTypesForDragDropOnImagesViewer(QWidget *) override
    {
        // The empty list means no file type can be dropped. The count shows whether the viewer
        // asks again each time its pictures change.
        ++dropTypesAsked;
        return {};
    }
    bool areFilesNamesValidForDrop(const QStringList &, QWidget *) override { return false; }
    void filesNamesDropped(const QStringList &, QWidget *) override { }
};

// A point of the view where picture index is the one hit, on the row's middle line; none when the
// picture shows nowhere.
QPoint pointShowing(ImagesViewer &viewer, qint32 index)
{
    ImagesViewerPictureLayer *picture = viewer.pictureLayers().at(index);
    // The height comes from the part of the layer the image really fills, converted to the view's
    // coordinates.
    const int y = int(picture->convertPoint(picture->usedRectForImage().center(), nullptr).y());
    // Pictures overlap, so the viewer's own hit test decides instead of the layer's frame. The
    // scan runs from the left and returns the first point that hits the picture itself and not a
    // neighbour in front of it.
    for (int x = 0; x < viewer.width(); ++x)
        if (viewer.responderAtPoint(QPointF(x, y)) == picture)
            return QPoint(x, y);
    return QPoint(-1, -1);
}

// Types and points run in parallel, one point for each event, so points must be at least as long
// as types.
void send(
    QWidget *target, const QList<QEvent::Type> &types, const QList<QPoint> &points, Qt::MouseButton button)
{
    for (qsizetype i = 0; i < types.size(); ++i) {
        const QPointF at(points.at(i));
        // On a release the set of buttons still held is empty, as Qt reports it, while the event's
        // own button remains the one let go.
        QMouseEvent event(types.at(i), at, target->mapToGlobal(at), button,
            types.at(i) == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

// Writes to the shared defaults, so the value outlasts the test that sets it.
void setAnimations(bool on)
{
    UserDefaults::standardUserDefaults()->setBoolForKey(
        on, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
}
} // namespace

class TestImagesViewer : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, which undoes the switch-on in
    // theRowAnimatesOnlyWhenTheInterfaceDoes.
    void init() { setAnimations(false); }

    void theFrontIndexStaysAmongThePictures_data()
    {
        QTest::addColumn<qint32>("count");
        QTest::addColumn<qint32>("requested");
        QTest::addColumn<qint32>("front");
        // The rows follow one rule: a negative request becomes 0, any other the smaller of the
        // request and count − 1. For no pictures and 0 that is −1, meaning none in front.
        QTest::newRow("no pictures, 0") << 0 << 0 << -1;
        QTest::newRow("no pictures, 3") << 0 << 3 << -1;
        // The negative case wins even without pictures, so the result is 0 here and not −1.
        QTest::newRow("no pictures, negative") << 0 << -2 << 0;
        QTest::newRow("inside") << 5 << 3 << 3;
        QTest::newRow("past the end: the last") << 5 << 9 << 4;
        QTest::newRow("just past the end") << 5 << 5 << 4;
        QTest::newRow("negative: the first") << 5 << -1 << 0;
    }
    void theFrontIndexStaysAmongThePictures()
    {
        QFETCH(qint32, count);
        QFETCH(qint32, requested);
        ImagesViewerModel model;
        model.setNumberOfPictures(count);
        model.setFrontPictureIndex(requested);
        QTEST(model.frontPictureIndex(), "front");
    }

    void theWheelGathersHorizontalStepsAndPassesVerticalOnes_data()
    {
        // The two lists run in parallel: fronts holds the index expected after each delta, not
        // just at the end.
        QTest::addColumn<QList<float>>("deltas");
        QTest::addColumn<QList<qint32>>("fronts");
        QTest::addColumn<int>("lastResult");
        // From picture 3 of 5.
        QTest::newRow("three of 1: back one on the third")
            << QList<float> {1, 1, 1} << QList<qint32> {3, 3, 2} << int(Result::Moved);
        // Three units make one step and a positive delta goes back, so 6 units take the front from
        // 3 to 1 in a single call.
        QTest::newRow("one of 6: back two at once")
            << QList<float> {6} << QList<qint32> {1} << int(Result::Moved);
        QTest::newRow("three of -1: forward one")
            << QList<float> {-1, -1, -1} << QList<qint32> {3, 3, 4} << int(Result::Moved);
        // A horizontal delta of 0 changes nothing, and its result differs from Gathered so that
        // the caller can hand the event on.
        QTest::newRow("vertical only: passed on")
            << QList<float> {0} << QList<qint32> {3} << int(Result::PassedOn);
        // Two units are held back and reported as Gathered: the wheel was used, though the front
        // hasn't moved.
        QTest::newRow("two of 1: not yet")
            << QList<float> {1, 1} << QList<qint32> {3, 3} << int(Result::Gathered);
        // 30 units are ten steps back from picture 3; the index stops at 0.
        QTest::newRow("far past the start: the first")
            << QList<float> {30} << QList<qint32> {0} << int(Result::Moved);
    }
    void theWheelGathersHorizontalStepsAndPassesVerticalOnes()
    {
        QFETCH(QList<float>, deltas);
        QFETCH(QList<qint32>, fronts);
        ImagesViewerModel model;
        model.setNumberOfPictures(5);
        model.setFrontPictureIndex(3);
        Result last = Result::PassedOn;
        for (qsizetype i = 0; i < deltas.size(); ++i) {
            last = model.scrollWheel(deltas.at(i));
            QCOMPARE(model.frontPictureIndex(), fronts.at(i));
        }
        QTEST(int(last), "lastResult");
    }

    void fivePicturesStandInARow_data()
    {
        QTest::addColumn<qint32>("index");
        QTest::addColumn<qreal>("x");
        QTest::addColumn<double>("z");
        QTest::addColumn<qreal>("turn");
        QTest::addColumn<qreal>("shift");
        QTest::addColumn<qreal>("paler");
        // Height 200, picture 2 in front: S = 160, the side pictures a fifth of S apart.
        QTest::newRow("first") << 0 << 16.0 << -28.0 << 1.2 << -40.0 << 0.2;
        // The neighbours of the front stand 96 from it, three fifths of S: 144 − 96 = 48. From
        // there on the step is a fifth of S, 32, which puts the first at 16 and the last at 240 +
        // 32 = 272.
        QTest::newRow("before the front") << 1 << 48.0 << -29.0 << 1.2 << -40.0 << 0.1;
        // The front picture is neither turned, shifted nor paled. Its 144 lies 56 left of the
        // middle of the 400 wide holder, which is the shift expected at the end of the test.
        QTest::newRow("front") << 2 << 144.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("after the front") << 3 << 240.0 << -29.0 << -1.2 << 40.0 << 0.1;
        // The right side mirrors the left: turn and shift change sign, and the shift of 40 is a
        // quarter of S. Each step away from the front adds 0.1 to the paling.
        QTest::newRow("last") << 4 << 272.0 << -28.0 << -1.2 << 40.0 << 0.2;
    }
    void fivePicturesStandInARow()
    {
        QFETCH(qint32, index);
        const QList<ImagesViewerModel::PictureGeometry> row =
            ImagesViewerModel::layout(5, 2, QSizeF(400, 200));
        QCOMPARE(row.size(), qsizetype(5));
        const ImagesViewerModel::PictureGeometry &picture = row.at(index);
        QCOMPARE(picture.size, QSizeF(160, 320));
        QTEST(picture.position.x(), "x");
        // The centre line 24 above the middle of the lower half (200 − round(100 − 160 / 2.1)).
        QCOMPARE(picture.position.y(), 176.0);
        QTEST(picture.zPosition, "z");
        QTEST(picture.transform.rotationY, "turn");
        QTEST(picture.transform.translation.x(), "shift");
        QFETCH(qreal, paler);
        // The 1 is added to both sides because qFuzzyCompare doesn't work when a value is 0, as it
        // is for the front picture.
        QVERIFY(qFuzzyCompare(1 + picture.whitePointAdjustment, 1 + paler));
        QCOMPARE(picture.transform.scale, index == 2 ? QPointF(1, 1) : QPointF(0.8, 0.8));
        // The row moves the front picture to the middle.
        QCOMPARE(ImagesViewerModel::rowShift(row, 2, 400), 56.0);
    }

    void farPicturesAreAsPaleAsHalfWhite()
    {
        const auto row = ImagesViewerModel::layout(12, 0, QSizeF(400, 200));
        // Five steps at 0.1 just reach 0.5; eleven would give 1.1 but stay at the same limit.
        QCOMPARE(row.at(5).whitePointAdjustment, 0.5);
        QCOMPARE(row.at(11).whitePointAdjustment, 0.5);
        // Near pictures load first: the front one, then outwards; the row is about a fifth of S a
        // step, so a 400 wide holder sees 12 pictures after the front one.
        const QList<qint32> visible = ImagesViewerModel::visiblePictures(row, 0, 400);
        QCOMPARE(visible.first(), 0);
        QCOMPARE(visible.at(1), 1);
        // The same row in a narrower holder shows fewer pictures, so the width really limits what
        // is loaded.
        QVERIFY(ImagesViewerModel::visiblePictures(row, 0, 100).size() < visible.size());
    }

    void withoutPicturesTheViewerSaysSoAndOffersNoStep()
    {
        Pictures pictures;
        ImagesViewer viewer;
        viewer.resize(300, 200);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.setDataSource(&pictures);
        viewer.setNumberOfPictures(0);
        QCOMPARE(viewer.frontPictureIndex(), -1);
        QCOMPARE(viewer.labelLayer()->string(), QStringLiteral("No pictures"));
        QVERIFY(!viewer.backButton()->isEnabled());
        QVERIFY(!viewer.forwardButton()->isEnabled());
        QVERIFY(viewer.noImagesPresentLayer());
        // The splash keeps 40 free on every side of the 300 by 200 viewer: 300 − 80 = 220 and 200
        // − 80 = 120.
        QCOMPARE(viewer.noImagesPresentLayer()->frame(), QRectF(40, 40, 220, 120));
        viewer.setFrontPictureIndex(2);
        QCOMPARE(viewer.frontPictureIndex(), -1);
        // The widget follows the model's rule for negative requests, so the front is 0 from here
        // on, and the label below starts at "Picture 1".
        viewer.setFrontPictureIndex(-3);
        QCOMPARE(viewer.frontPictureIndex(), 0);

        // Pictures take the splash away; a data source without drop types is asked only once.
        viewer.setNumberOfPictures(3);
        QVERIFY(!viewer.noImagesPresentLayer());
        QCOMPARE(viewer.labelLayer()->string(), QStringLiteral("Picture 1"));
        QVERIFY(!viewer.backButton()->isEnabled());
        QVERIFY(viewer.forwardButton()->isEnabled());
        viewer.setFrontPictureIndex(2);
        viewer.setNumberOfPictures(2);
        // Fewer pictures pull the front index along: 2 would lie past the end of two pictures, so
        // it becomes 1.
        QCOMPARE(viewer.frontPictureIndex(), 1);
        // Three changes of the number of pictures have gone by, yet the data source was asked
        // once.
        QCOMPARE(pictures.dropTypesAsked, 1);
        QVERIFY(!viewer.acceptDrops());
    }

    void picturesLoadOneATimeNearestFirst()
    {
        Pictures pictures;
        ImagesViewer viewer;
        viewer.resize(300, 200);
        viewer.setDataSource(&pictures);
        viewer.setNumberOfPictures(40);
        viewer.setFrontPictureIndex(20);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // The queue already starts with the front picture, although 20 others come before it in
        // the row.
        QCOMPARE(viewer.picturesToQueryImages().first(), viewer.pictureLayers().at(20));
        // One a tick: nothing is asked before the first one.
        QVERIFY(pictures.imagesAsked.isEmpty());
        QTRY_VERIFY(!viewer.isLoadingImages());
        const qsizetype loaded = pictures.imagesAsked.size();
        // The lower bound shows that neighbours load too, the upper one that pictures out of sight
        // don't.
        QVERIFY(loaded > 4 && loaded < 40);
        QCOMPARE(pictures.imagesAsked.first(), 20);
        QCOMPARE(pictures.imagesAsked.at(1), 21);
        // indexOf gives −1 for a picture that was never asked for, so this also checks that 19 was
        // loaded at all, and not before 21.
        const qsizetype firstBefore = pictures.imagesAsked.indexOf(19);
        QVERIFY(firstBefore > 1);
        // Between the front picture and 19 only pictures after the front may have been asked for.
        for (qsizetype i = 1; i < firstBefore; ++i)
            QVERIFY(pictures.imagesAsked.at(i) > 20);
        // Each picture is asked once; stepping on asks only for those that come into sight.
        viewer.setFrontPictureIndex(21);
        QTRY_VERIFY(!viewer.isLoadingImages());
        // A sorted copy puts repeats side by side, so std::unique returns the end only if there
        // are none. The recorded order itself stays untouched.
        QList<qint32> once = pictures.imagesAsked;
        std::sort(once.begin(), once.end());
        QCOMPARE(std::unique(once.begin(), once.end()), once.end());
    }

    void theRowAnimatesOnlyWhenTheInterfaceDoes()
    {
        Pictures pictures;
        ImagesViewer viewer;
        viewer.resize(300, 200);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.setDataSource(&pictures);
        viewer.setNumberOfPictures(3);
        ImagesViewerPictureLayer *second = viewer.pictureLayers().at(1);
        // A default transform has no turn, no shift and full scale, just what the front picture
        // must carry.
        const LayerTransform front;

        // Animations off: the click lands at once.
        viewer.forwardButton()->performClick();
        QCOMPARE(viewer.frontPictureIndex(), 1);
        QCOMPARE(second->transform(), front);
        QCOMPARE(second->whitePointAdjustment(), 0.0);
        QVERIFY(!second->hasAnimations());

        // On: back again, the picture turns away over the animation's time and ends turned.
        setAnimations(true);
        viewer.backButton()->performClick();
        QVERIFY(second->isAnimating(DrawingLayer::AnimatedProperty::Transform));
        // The turn goes from 0 to −1.2, so right after the click it must not have arrived yet; a
        // jump to the end would fail here.
        QVERIFY(second->transform().rotationY > -1.2);
        QTRY_VERIFY(!second->hasAnimations());
        QCOMPARE(second->transform().rotationY, -1.2);
        // The row moves through an animation of its container, separate from that of the picture,
        // so it needs its own wait before the shift is read.
        QTRY_VERIFY(!viewer.picturesContainerLayer()->hasAnimations());
        // With picture 0 in front the shift is half the width, 300 / 2 = 150, less that picture's
        // position.
        QCOMPARE(viewer.picturesContainerLayer()->sublayerTransform().dx(),
            150 - viewer.pictureLayers().at(0)->position().x());
    }

    void aClickBringsASidePictureToTheFront()
    {
        Pictures pictures;
        ImagesViewer viewer;
        viewer.resize(400, 200);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.setDataSource(&pictures);
        viewer.setNumberOfPictures(5);
        viewer.setFrontPictureIndex(1);
        QTRY_VERIFY(!viewer.isLoadingImages());
        viewer.grab();
        using T = QEvent::Type;

        // A right click on a side picture leaves the row; a left click brings the picture forward.
        QPoint third = pointShowing(viewer, 3);
        // A picture hidden by its neighbours would give −1, and the clicks below would then prove
        // nothing.
        QVERIFY(third.x() >= 0);
        send(&viewer, {T::MouseButtonPress, T::MouseButtonRelease}, {third, third}, Qt::RightButton);
        QCOMPARE(viewer.frontPictureIndex(), 1);
        QTest::mouseClick(&viewer, Qt::LeftButton, {}, third);
        QCOMPARE(viewer.frontPictureIndex(), 3);
        QVERIFY(pictures.doubleClicked.isEmpty());

        // A double click that ends in a drag asks nothing; a still one asks for the front picture.
        viewer.grab();
        // The row has moved since the last search, so the point is looked up anew.
        const QPoint front = pointShowing(viewer, 3);
        const QPoint moved = front + QPoint(6, 0);
        // Qt sends a double click as press, release, double click, release; here a move of 6 comes
        // before the last release and turns it into a drag. Picture 3 is already in front, so the
        // single click at the start doesn't move the row.
        send(&viewer,
            {T::MouseButtonPress, T::MouseButtonRelease, T::MouseButtonDblClick, T::MouseMove,
                T::MouseButtonRelease},
            {front, front, front, moved, moved}, Qt::LeftButton);
        QVERIFY(pictures.doubleClicked.isEmpty());
        // The same sequence without the move reports the front picture, and only once although
        // there are two presses.
        send(&viewer,
            {T::MouseButtonPress, T::MouseButtonRelease, T::MouseButtonDblClick, T::MouseButtonRelease},
            {front, front, front, front}, Qt::LeftButton);
        QCOMPARE(pictures.doubleClicked, QList<qint32> {3});

        // The wheel: a vertical turn goes on to the enclosing view, three notches left step back.
        const auto wheel = [&viewer](const QPoint &angle) {
            // Whether the event is still accepted afterwards tells if the viewer used the turn,
            // because Qt passes an ignored wheel event on to the parent widget.
            QWheelEvent event(QPointF(200, 100), viewer.mapToGlobal(QPointF(200, 100)), QPoint(), angle,
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&viewer, &event);
            return event.isAccepted();
        };
        QVERIFY(!wheel(QPoint(0, 120)));
        // Qt counts 120 for a notch, so 360 is three notches, the three units the model needs for
        // one step from 3 to 2.
        QVERIFY(wheel(QPoint(360, 0)));
        QCOMPARE(viewer.frontPictureIndex(), 2);
    }

    void theViewerIsMadeByItsName()
    {
        QWidget holder;
        // The viewer is created through its interface from a name alone. The cast below shows
        // which class stood behind the name.
        ImagesViewerOperations *made =
            ClassRegistry::create<ImagesViewerOperations, QWidget *>(QStringLiteral("ImagesViewer"), &holder);
        QVERIFY(made);
        QVERIFY(qobject_cast<ImagesViewer *>(made->viewerWidget()));
        // As a child of holder the viewer is deleted together with it, so the test doesn't delete
        // it itself.
        QCOMPARE(made->viewerWidget()->parentWidget(), &holder);
    }
};

KW_TEST_MAIN(TestImagesViewer)
#include "tst_imagesviewer.moc"
