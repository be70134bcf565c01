/*
 * Checks the panels laid over the globe: where they sit, when they are visible and how they answer
 * the mouse. Most tests paint the overlay layers in an ordinary widget and need no OpenGL; the
 * last one puts tile loading and the overlays on a drawn globe and looks at pixels. Mouse events
 * go to the view, and the effects are read from the layers. The tests share the user defaults,
 * which are set afresh before each one. On the globe the overlays can be made only after the view
 * is shown, when their root layer exists.
 */
#include "tests/app/Controls/ControlsTestFixtures.h"
#include "tests/app/FunctionPanes/View/Globe/GlobeTestView.h"
#include "tests/support/TestSupport.h"

#include "app/Controls/StringAdditions.h"
#include "app/FunctionPanes/View/Globe/OSMOverlayLayers.h"
#include "app/FunctionPanes/View/Globe/OSMTileLoadingController.h"

#include "KinweaveCore/Drawing/DrawingLayer.h"
#include "KinweaveCore/Drawing/TextLayer.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>

namespace {

// A plain view with an overlay layer tree painted over a dark picture.
class OverlayView : public QWidget
{
public:
    OverlayView()
    {
        resize(800, 600);
        // Set here as well as in resizeEvent, because Qt holds back the resize event of a hidden
        // widget until it is shown, and opacityFollowsTheTexts never shows its view.
        root.setFrame(QRectF(rect()));
        // update() only schedules a paint, so several layer changes in a row can end in a single
        // repaint.
        QObject::connect(&root, &DrawingLayer::needsRepaint, this, qOverload<>(&QWidget::update));
    }
    DrawingLayer root;

protected:
    void resizeEvent(QResizeEvent *) override { root.setFrame(QRectF(rect())); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(20, 30, 60));
        root.render(&painter, QRectF(rect()));
    }
};

// The pointer moved over the view with no button down, as the window system reports it.
void hover(QWidget *view, const QPoint &point)
{
    // Qt delivers moves without a button only to widgets that track the mouse. Sending the event
    // directly depends neither on that nor on where the real pointer is.
    QMouseEvent move(QEvent::MouseMove, QPointF(point), view->mapToGlobal(QPointF(point)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
}

// Receives the links that would otherwise open in a browser. QDesktopServices finds the slot by
// its name, given as a string, so renaming open breaks the connection without a compile error.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// The globe of the test view with the program's tile loading and the overlays over it.
class TiledGlobeView : public GlobeTestView, public OSMTileLoadingView
{
public:
    TiledGlobeView()
        : GlobeTestView([](int, int, int) { return QColor(Qt::magenta); })
        , controller(std::make_unique<OSMTileLoadingController>(this))
    {
    }
    // Dropping the controller drops its tiles and their textures, so the context is made current
    // first. This has to happen here, because calls from the base destructor no longer reach the
    // overrides of this class. overlays still exists at this point and goes before the base does.
    ~TiledGlobeView() override
    {
        makeCurrent();
        controller.reset();
        doneCurrent();
    }
    // makeCurrent reports no result, so the context is checked afterwards, and a view without a
    // valid one answers false.
    bool makeTileContextCurrent() override
    {
        makeCurrent();
        return context() && context()->isValid();
    }
    // A fixed number needs no question to OpenGL, so it can be given without a current context.
    int maximumTextureSize() const override { return 4096; }
    // Null until the test has created the overlays, which happens some time after the controller
    // is made.
    OSMConnectionProblemLayer *connectionProblemLayer() const override
    {
        return overlays ? overlays->connectionProblemLayer() : nullptr;
    }
    OSMTileLoader *tileLoadingController() const override { return controller.get(); }

    std::unique_ptr<OSMTileLoadingController> controller;
    std::unique_ptr<OSMOverlayLayers> overlays;

protected:
    bool useCALayerOverlay() const override { return true; }
    // The cached tiles go before the base releases its own resources. controller is null once the
    // destructor has reset it, hence the check.
    void releaseOpenGLResources() override
    {
        if (controller)
            controller->clearTileCache();
        GlobeTestView::releaseOpenGLResources();
    }
};

} // namespace

class TestGlobeOverlays : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function. Without animations a new frame or opacity
    // holds at once, so it can be compared straight after the change. This also undoes the setting
    // that opacityFollowsTheTexts leaves behind.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    }

    void panelFrames()
    {
        OverlayView view;
        OSMOverlayLayers overlays(&view, &view.root);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        OSMInfoLayer *info = overlays.infoLayer();

        info->setInfoText(L("VirtualGlobePane", "_VirtualGlobePane_NoPersonsPresent"));
        const QRectF shortFrame = info->frame();
        QCOMPARE(shortFrame.width(), 300.0);
        QCOMPARE(shortFrame.center().x(), 400.0);
        QVERIFY(qAbs(shortFrame.center().y() - 300) <= 1);
        // The text is 300 − 2 × 10 = 280 wide. Its height is measured with the layer's own font,
        // since it depends on the translation and the fonts at hand. Three margins of 10 and 100
        // for the sign complete the panel's height.
        const qreal textHeight = std::round(StringAdditions::heightOfStringWhenDrawingWithWidth(
            info->infoText(), 280, info->infoTextLayer()->font()));
        QCOMPARE(shortFrame.height(), 3 * 10 + 100 + textHeight);
        // The sign above the text.
        QVERIFY(info->iconLayer()->frame().bottom() < info->infoTextLayer()->frame().top());
        // A longer text makes it taller, never wider.
        info->setInfoText(info->infoText().repeated(4));
        QCOMPARE(info->frame().width(), 300.0);
        QVERIFY(info->frame().height() > shortFrame.height());
        // The text's frame is relative to the panel, so its lower edge is compared with the
        // panel's height less one margin.
        QCOMPARE(info->infoTextLayer()->frame().bottom(), info->frame().height() - 10);
        QVERIFY(qAbs(info->frame().center().y() - 300) <= 1);

        // The icon at the upper left corner, the attribution at the lower left one, 10 from the edges.
        OSMConnectionProblemLayer *problem = overlays.connectionProblemLayer();
        QCOMPARE(problem->frame().topLeft(), QPointF(10, 10));
        QCOMPARE(problem->frame().height(), 64.0);
        const QRectF attribution = overlays.copyrightLayer()->frame();
        QCOMPARE(attribution.left(), 10.0);
        QCOMPARE(attribution.bottom(), 590.0);
        QCOMPARE(overlays.copyrightLayer()->hitLayer()->frame().size(), attribution.size());
        // Following the view's size.
        view.resize(1000, 700);
        // A shown window can get its new size later, through the event loop, so this check is
        // retried. Once the attribution sits at 700 − 10, the info panel is compared without
        // waiting.
        QTRY_COMPARE(overlays.copyrightLayer()->frame().bottom(), 690.0);
        QCOMPARE(info->frame().center().x(), 500.0);
    }

    // No text, no panel; the connection-problem icon waits for the first failure.
    void opacityFollowsTheTexts()
    {
        OverlayView view;
        OSMOverlayLayers overlays(&view, &view.root);
        QCOMPARE(overlays.connectionProblemLayer()->opacity(), 0.0);
        QCOMPARE(overlays.infoLayer()->opacity(), 0.0);
        QCOMPARE(overlays.copyrightLayer()->opacity(), 1.0);
        overlays.infoLayer()->setInfoText(QStringLiteral("Nobody here"));
        QCOMPARE(overlays.infoLayer()->opacity(), 1.0);
        overlays.infoLayer()->setInfoText(QString());
        QCOMPARE(overlays.infoLayer()->opacity(), 0.0);
        overlays.copyrightLayer()->setCopyRightText(QString());
        QCOMPARE(overlays.copyrightLayer()->opacity(), 0.0);
        overlays.connectionProblemLayer()->setDisconnected(true);
        QCOMPARE(overlays.connectionProblemLayer()->opacity(), 1.0);

        // With animations on, the opacity moves there.
        UserDefaults::standardUserDefaults()->setBoolForKey(true, QStringLiteral("AnimateGUIElements"));
        overlays.infoLayer()->setInfoText(QStringLiteral("Nobody here"));
        // Asked before the event loop runs again, so the animation cannot have finished yet.
        // QTRY_COMPARE then keeps the loop running until the opacity arrives at 1.
        QVERIFY(overlays.infoLayer()->isAnimating(DrawingLayer::AnimatedProperty::Opacity));
        QTRY_COMPARE(overlays.infoLayer()->opacity(), 1.0);
    }

    void hoverWidensTheConnectionProblem()
    {
        OverlayView view;
        OSMOverlayLayers overlays(&view, &view.root);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        OSMConnectionProblemLayer *problem = overlays.connectionProblemLayer();
        // Invisible, it does not follow the mouse.
        hover(&view, QPoint(40, 40));
        QVERIFY(!problem->showInfoText());

        problem->setDisconnected(true);
        // The icon covers 10 to 74 in both directions. (300, 300) is off it, so it stays a bare
        // square with a text of no width, while (40, 40) is on it.
        hover(&view, QPoint(300, 300));
        QCOMPARE(problem->frame(), QRectF(10, 10, 64, 64));
        QCOMPARE(problem->infoTextLayer()->frame().width(), 0.0);
        hover(&view, QPoint(40, 40));
        QVERIFY(problem->showInfoText());
        const qreal textWidth = problem->infoTextLayer()->frame().width();
        QVERIFY(textWidth > 100);
        // Within the panel the text starts at 64 + 10 = 74 and has another 10 after it, hence 64 +
        // textWidth + 20. The corner and the height stay, so the panel grows only to the right.
        QCOMPARE(problem->frame(), QRectF(10, 10, 64 + textWidth + 20, 64));
        QCOMPARE(problem->infoTextLayer()->frame().left(), 74.0);
        keepScreenshot(view.grab().toImage(), QStringLiteral("globe-overlays-hover.png"));
        // Level with the icon but to the right of the widened panel, so the move leaves it and
        // closes it again.
        hover(&view, QPoint(600, 40));
        QCOMPARE(problem->frame(), QRectF(10, 10, 64, 64));
    }

    void theAttributionOpensItsPageOnRelease()
    {
        OverlayView view;
        OSMOverlayLayers overlays(&view, &view.root);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        UrlRecorder recorder;
        // While this handler is set, https links go to the recorder and no browser opens. A page
        // with another scheme would not be recorded.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        // Fits only the present text. Switching to server tiles replaces the text, so the later
        // click works out its point anew.
        const QPoint on = overlays.copyrightLayer()->frame().center().toPoint();

        QTest::mousePress(&view, Qt::LeftButton, {}, on);
        // Two points of movement stay on the text, so the press still counts as a click, but
        // nothing may open before the release.
        QTest::mouseMove(&view, on + QPoint(2, 0));
        QVERIFY(recorder.opened.isEmpty());
        QTest::mouseRelease(&view, Qt::LeftButton, {}, on + QPoint(2, 0));
        QCOMPARE(recorder.opened, QList<QUrl> {OSMCopyrightLayer::offlineMapPage()});

        // Dragged off the text, the release is no click.
        QTest::mousePress(&view, Qt::LeftButton, {}, on);
        QTest::mouseMove(&view, QPoint(400, 300));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(400, 300));
        QCOMPARE(recorder.opened.size(), 1);
        // A click elsewhere is not the attribution's.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(400, 300));
        QCOMPARE(recorder.opened.size(), 1);

        // Tiles from a server credit their map.
        overlays.copyrightLayer()->setTilesFromServer(true);
        QCOMPARE(overlays.copyrightLayer()->copyRightText(), QStringLiteral("© OpenStreetMap"));
        QTest::mouseClick(&view, Qt::LeftButton, {}, overlays.copyrightLayer()->frame().center().toPoint());
        QCOMPARE(recorder.opened.last(), OSMCopyrightLayer::serverTilesPage());
        // The handler points to recorder, a local object, so it is taken out before that object
        // goes.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    // The program's tiles and the offline map on the globe, with every overlay over it.
    void overlaysOverADrawnGlobe()
    {
        if (!GLEngineView::openGLIsAvailable())
            QSKIP("No OpenGL on this display");
        TiledGlobeView view;
        view.resize(800, 600);
        // Zoom 4, columns 7 to 8 and rows 6 to 9, eight tiles in all. The key 7;6;4 looked up
        // below is the first of them, as column, row and zoom.
        view.setTarget(4, 7, 8, 6, 9);
        view.setCamera(5.2, false, 5);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(view.overlayRootLayer());
        view.overlays = std::make_unique<OSMOverlayLayers>(&view, view.overlayRootLayer());
        // The attribution has to credit the map the tiles come from, so it follows the
        // controller's change between server and offline tiles.
        QObject::connect(view.controller.get(), &OSMTileLoadingController::tileServerChanged,
            view.overlays->copyrightLayer(), &OSMCopyrightLayer::setTilesFromServer);
        view.overlays->infoLayer()->setInfoText(L("VirtualGlobePane", "_VirtualGlobePane_NoPersonsPresent"));
        view.overlays->connectionProblemLayer()->setDisconnected(true);
        // Hovering widens the icon's panel, so its text is in the picture as well.
        hover(&view, QPoint(40, 40));

        QElapsedTimer timer;
        timer.start();
        QImage frame;
        // Waits until more than ten tiles are cached and nothing is being fetched or decoded. The
        // two counts alone would not do, because they are also zero before loading starts. After
        // 20 s the loop gives up without failing; the checks on the cache below decide.
        while (timer.elapsed() < 20000) {
            view.update();
            QTest::qWait(50);
            if (view.controller->tileCacheSize() > 10 && view.controller->pendingConnectionCount() == 0
                && view.controller->runningDecodeCount() == 0)
                break;
        }
        // Twenty more frames give the loaded tiles time to reach the picture before it is grabbed.
        for (int i = 0; i < 20; ++i) {
            view.update();
            QTest::qWait(30);
        }
        frame = view.grabFramebuffer();
        keepScreenshot(frame, QStringLiteral("globe-overlays.png"));
        QVERIFY(view.controller->tileCacheSize() > 10);
        QVERIFY(view.controller->tileCacheObjectForKey(QStringLiteral("7;6;4")));
        // A cache entry alone is not enough: a tile without a texture could not be drawn.
        QVERIFY(view.controller->tileCacheObjectForKey(QStringLiteral("7;6;4"))->textureID != 0);
        // The middle of the globe shows map, not the magenta of the test's own tiles nor the background.
        const QColor middle = frame.pixelColor(frame.width() / 2, frame.height() / 2 + 200);
        // The sample lies 200 pixels below the centre, because the info panel covers the centre
        // itself.
        QVERIFY2(middle != QColor(Qt::magenta), qPrintable(middle.name()));
        // The overlays are painted over the picture: the attribution's text and the icon's panel.
        const QRect attribution = view.overlays->copyrightLayer()->frame().toRect();
        // Layer frames are used directly as pixel positions, which holds where one point is one
        // pixel. A single light pixel along the attribution's middle row is enough, since the
        // exact glyph shapes depend on the font.
        int light = 0;
        for (int x = attribution.left(); x < attribution.right(); ++x)
            light += frame.pixelColor(x, attribution.center().y()).lightness() > 100;
        QVERIFY(light > 0);
        const QPoint icon = view.overlays->connectionProblemLayer()->frame().center().toPoint();
        // The reference pixel is in the same column at y = 300, well below the icon's panel, which
        // ends at 74.
        QVERIFY(frame.pixelColor(icon) != frame.pixelColor(icon.x(), 300));
    }
};

KW_TEST_MAIN(TestGlobeOverlays)
#include "tst_globeoverlays.moc"
