/*
 * Drives the OpenGL view layer through a small globe view and checks timing, drawn pixels,
 * textures, window changes and text. Tests that draw put the view in a shown window, skip when no
 * context can be made, then feed it steps by a hand-set clock and `timerFired`, or by calling
 * `renderFrame` between `makeCurrent` and `doneCurrent`. Results are read from grabbed pictures
 * and from counters the test view keeps. Whatever touches OpenGL names needs the context current,
 * and several tests check what happens when it is not. The size-fitting and tick tests need no
 * context at all.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/View/Globe/GlobeTestView.h"

#include "app/FunctionPanes/View/Globe/GLEngineString.h"
#include "app/FunctionPanes/View/Globe/GLEngineTexture.h"
#include "app/FunctionPanes/View/Globe/GLEngineView.h"

#include "KinweaveCore/Drawing/DrawingLayer.h"
#include "KinweaveCore/Support/NonRetainingTimer.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {
const QColor tileColor(200, 100, 50);
const QColor clearColor(26, 51, 77); // the test view's clear colour (0.1, 0.2, 0.3)

// Writes the picture only when KW_SCREENSHOT_DIR is set, so an ordinary run leaves no files. The
// folder must exist already, as QImage::save creates none, and the suffix of the name picks the
// format.
void keepScreenshot(const QImage &picture, const QString &name)
{
    const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        picture.save(folder + QLatin1Char('/') + name);
}

// Compares channel by channel and leaves alpha out; a difference equal to the tolerance still
// passes, so 96 against 99 is close by default.
bool close(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor &color)
{
    return QStringLiteral("%1 %2 %3").arg(color.red()).arg(color.green()).arg(color.blue());
}

// The test view in a shown window with a layout, as a pane holds it.
struct Shown
{
    // Must stay the first member: the layout is built on its address, and the widgets added to
    // that layout become its children, so its destructor deletes them. The raw pointers below own
    // nothing.
    QWidget window;
    QVBoxLayout *layout = new QVBoxLayout(&window);
    // Takes index 0 of the layout so that the view sits at index 1. The full screen test compares
    // this index, and a view put back at the front would show.
    QWidget *before = new QWidget;
    GlobeTestView *view;

    explicit Shown(SolidColorTileLoader::ColorForTile color = [](int, int, int) { return tileColor; })
        : view(new GlobeTestView(std::move(color)))
    {
        layout->addWidget(before);
        layout->addWidget(view, 1);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Before the view has been painted there may be no context yet. The comma expression then
    // forces a frame with a grab and asks again, so a false answer means that even drawing could
    // not make one.
    bool hasContext()
    {
        return view->hasUsableContext() || (view->grabFramebuffer(), view->hasUsableContext());
    }
};

// A macro and not a function, because QSKIP returns from the function it stands in, which has to
// be the test itself. The do-while makes it one statement that takes a semicolon.
#define REQUIRE_CONTEXT(shown)                                                                               \
    do {                                                                                                     \
        if (!(shown).hasContext())                                                                           \
            QSKIP("No OpenGL on this display");                                                              \
    } while (0)

// A view whose overlay shows one red square.
class OverlayView : public GLEngineView
{
protected:
    bool useCALayerOverlay() const override { return true; }
    void draw() override
    {
        // The picture beneath is plain blue, so a pixel tells at once whether the red overlay
        // square covers it.
        gl()->glClearColor(0, 0, 1, 1);
        gl()->glClear(0x4000);
    }
};
} // namespace

class TestGLEngine : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs tick times with the step expected from each tick. A first tick passes 0
    // however late it comes.
    void ticksPassTheTimeSinceTheLastOne_data()
    {
        QTest::addColumn<QList<double>>("times"); // seconds after the start
        QTest::addColumn<QList<float>>("steps");
        QTest::newRow("the first tick") << QList {0.0} << QList {0.0f};
        QTest::newRow("the first tick, late") << QList {5.0} << QList {0.0f};
        QTest::newRow("a short step in the first second") << QList {0.0, 0.1} << QList {0.0f, 0.1f};
        // 0.7 − 0.2 = 0.5 s is dropped to 0 because it falls in the first second, where the 0.1 s
        // of the row above is passed on.
        QTest::newRow("a long step in the first second") << QList {0.2, 0.7} << QList {0.0f, 0.0f};
        // The second tick comes only 0.5 s after the first, yet the step is passed whole: the
        // first second counts from the start of timing, not from the first tick.
        QTest::newRow("a long step after two seconds") << QList {2.0, 2.5} << QList {0.0f, 0.5f};
    }
    void ticksPassTheTimeSinceTheLastOne()
    {
        QFETCH(QList<double>, times);
        QFETCH(QList<float>, steps);
        QWidget window;
        auto *view = new GlobeTestView([](int, int, int) { return tileColor; }, &window);
        // With the view's own timer stopped, only the `timerFired` calls below add steps, and the
        // count can be compared exactly.
        view->stopRendering();
        double clock = 100;
        // Captured by reference, so assigning `clock` moves the view's time without waiting.
        view->setClock([&clock] { return clock; });
        for (double time : times) {
            clock = 100 + time;
            view->timerFired();
        }
        // A step of 0 is recorded too: there is one entry for each tick, not just for those that
        // move something.
        QCOMPARE(view->steps().size(), size_t(steps.size()));
        // The steps are differences of times near 100 and then floats, so 100.1 − 100 is not
        // exactly 0.1 and needs a tolerance.
        for (int i = 0; i < steps.size(); ++i)
            QVERIFY2(std::abs(view->steps()[i] - steps[i]) < 1e-6, qPrintable(QString::number(i)));

        // resetTiming starts again: the next tick is a first one, and the first second begins anew.
        view->resetTiming();
        // Ticks at 0.5 and 0.9 s after the reset: the second step of 0.4 s is still in the new
        // first second and becomes 0. Without the reset the last row, at 2.5 s, would have given
        // 0.4 here.
        clock += 0.5;
        view->timerFired();
        clock += 0.4;
        view->timerFired();
        QCOMPARE(view->steps().back(), 0.0f);
    }

    void frameRatesFollowTheApplicationAndTheSubclass()
    {
        QWidget window;
        auto *view = new GlobeTestView([](int, int, int) { return tileColor; }, &window);
        NonRetainingTimer *timer = view->frameTimer();
        QVERIFY(timer->isRunning());
        QCOMPARE(timer->frameRate(), 50);
        // Resigning lowers the rate to 8 but keeps the foreground rate, which activation puts
        // back.
        view->applicationWillResign();
        QCOMPARE(timer->frameRate(), 8);
        // The same foreground rate leaves the timer alone; another one takes effect at once.
        view->setForegroundFramesPerSecond(50);
        QCOMPARE(timer->frameRate(), 8);
        // A changed foreground rate reaches the timer even while the application is resigned,
        // replacing the 8.
        view->setForegroundFramesPerSecond(20);
        QCOMPARE(timer->frameRate(), 20);
        view->applicationWillResign();
        view->applicationWillActivate();
        // Back to the 20 set last, not to the initial 50.
        QCOMPARE(timer->frameRate(), 20);
    }

    void theRootTileIsDrawnShadedOnTheSphere()
    {
        Shown shown;
        REQUIRE_CONTEXT(shown);
        QVERIFY(GLEngineView::openGLIsAvailable());
        GlobeTestView *view = shown.view;
        view->stopRendering();
        double clock = 0;
        view->setClock([&clock] { return clock; });
        // The sun from the east: the middle of the view lies on the terminator.
        view->setSun({1, 0, 0});
        // Starting past the first second matters: the 0.3 s step that follows would otherwise be
        // dropped as too long and the fade would not advance.
        clock = 2;
        view->timerFired();
        view->grabFramebuffer(); // the first frame asks for the tile and starts its fade
        // The tick only stores its step; the grab after it draws the frame that uses it. These 0.3
        // s are enough to bring the tile to full opacity, which the shaded colour below relies on.
        clock = 2.3;
        view->timerFired();
        const QImage picture = view->grabFramebuffer();
        keepScreenshot(picture, QStringLiteral("globe-root-tile.png"));
        QCOMPARE(view->root()->alpha(), 1.0f);
        QVERIFY(view->root()->textureLoaded());

        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        // Shading at the terminator takes red and green to 0.48 and blue to 0.6: (200, 100, 50)
        // becomes (96, 48, 30), checked to within 3 a channel.
        const QColor shaded(
            qRound(tileColor.red() * 0.48), qRound(tileColor.green() * 0.48), qRound(tileColor.blue() * 0.6));
        QVERIFY2(close(middle, shaded), qPrintable(describe(middle)));
        // The corners must show background: seen from distance 8, a sphere of radius 2 reaches
        // asin(2/8), about 14.5°, from the axis, and the picture reaches 20° up and down.
        for (const QPoint &corner : {QPoint(2, 2), QPoint(picture.width() - 3, picture.height() - 3)})
            QVERIFY2(close(picture.pixelColor(corner), clearColor),
                qPrintable(describe(picture.pixelColor(corner))));
        // The whole sphere at a grid of level 6: 64 × 64 cells and a cap on each cell at both poles.
        QCOMPARE(view->lastQuads(), 64 * 64 + 2 * 64);

        // The matrices of that frame project the globe's centre to the middle of the picture and
        // the north pole above it (window rows count from the bottom).
        view->makeCurrent();
        // Reads the matrices out of the current context, hence the bracket of `makeCurrent` and
        // `doneCurrent`. The projections below work on the saved copies and need no context.
        view->saveModelProjectionAndViewPortMatricesForProjection();
        view->doneCurrent();
        QCOMPARE(view->savedViewPort(), QRect(QPoint(0, 0), picture.size()));
        const QVector3D centre = view->screenCoordinatesForVertex(QVector3D(0, 0, 0));
        QVERIFY2(std::abs(centre.x() - picture.width() / 2.0) < 1
                && std::abs(centre.y() - picture.height() / 2.0) < 1,
            qPrintable(QStringLiteral("%1 %2").arg(centre.x()).arg(centre.y())));
        // Depth runs from 0 at the near plane, 0.3, to 1 at the far plane, 20; the centre at
        // distance 8 comes to about 0.98.
        QVERIFY(centre.z() > 0 && centre.z() < 1);
        const QVector3D pole = view->screenCoordinatesForVertex(QVector3D(0, 2, 0));
        QVERIFY(pole.y() > centre.y() + 20);
        QVERIFY(std::abs(pole.x() - centre.x()) < 1);
    }

    void onlyTheVisibleCellsOfTheTargetLevelAreDrawn()
    {
        // Colour follows the column alone: odd columns red, even ones green, so the seam between
        // columns 1 and 2 can be seen.
        Shown shown([](int x, int, int) { return x % 2 ? QColor(Qt::red) : QColor(Qt::green); });
        REQUIRE_CONTEXT(shown);
        GlobeTestView *view = shown.view;
        view->stopRendering();
        view->setCamera(3.2, true, 4);
        view->setTarget(2, 1, 2, 1, 2);
        // Several frames, as the tiles have to be asked for and fade in first; until they are
        // opaque their ancestors are still needed beneath them and would add to the count.
        for (int i = 0; i < 4; ++i) {
            view->makeCurrent();
            view->renderFrame(0.1);
            view->doneCurrent();
        }
        // Four tiles of four by four cells; their ancestors are covered and not drawn.
        QCOMPARE(view->lastQuads(), 4 * 16);
        QVERIFY(!view->root()->needsDrawing());

        // Columns 1 … 2 of level 2 meet at longitude 0, the middle of the view: red west, green east.
        const QImage picture = view->grabFramebuffer();
        keepScreenshot(picture, QStringLiteral("globe-level-2.png"));
        const int y = picture.height() / 2;
        const QColor west = picture.pixelColor(picture.width() / 2 - 20, y);
        const QColor east = picture.pixelColor(picture.width() / 2 + 20, y);
        // The bounds are loose because shading alters the brightness; only which channel dominates
        // matters.
        QVERIFY2(west.red() > 100 && west.green() < 30, qPrintable(describe(west)));
        QVERIFY2(east.green() > 100 && east.red() < 30, qPrintable(describe(east)));
    }

    // The tiles keep their meshes between frames: a change of what a mesh depends on, or a new
    // context, must give the picture a view drawing those settings from the start gives.
    void keptMeshesFollowTheirSettingsAndTheContext()
    {
        // Gives each of the 16 tiles of level 2 its own hue, from 0 at (0, 0) to 285 at (3, 3), so
        // a tile drawn with another's mesh or texture changes the picture.
        const auto color = [](int x, int y, int) {
            return QColor::fromHsv((x * 70 + y * 25) % 360, 200, 230);
        };
        Shown changed(color);
        REQUIRE_CONTEXT(changed);
        Shown direct(color);
        REQUIRE_CONTEXT(direct);
        // Applies the settings and draws three frames of 0.1 s, so the tiles are loaded and faded
        // in before anything is compared.
        const auto frames = [](GlobeTestView *view, int gridZoomLevel, const OSMVector3 &sun, int first,
                                int last) {
            view->stopRendering();
            view->setCamera(3.2, true, gridZoomLevel);
            view->setSun(sun);
            view->setTarget(2, first, last, first, last);
            for (int i = 0; i < 3; ++i) {
                view->makeCurrent();
                view->renderFrame(0.1);
                view->doneCurrent();
            }
        };
        // Coarser cells, another sun and more tiles first; then the direct view's cells under
        // another sun, and last only the sun moves (as it follows a turning view): the kept
        // meshes are shaded anew.
        frames(changed.view, 3, {1, 0, 0}, 0, 3);
        frames(changed.view, 5, {0, 0, 1}, 1, 2);
        frames(changed.view, 5, {0.3f, 0.4f, 0.866f}, 1, 2);
        frames(direct.view, 5, {0.3f, 0.4f, 0.866f}, 1, 2);
        // Grid level 5 on level 2 tiles makes 8 × 8 = 64 cells each. Cells kept from the first
        // settings, 2 × 2 a tile, would give another count.
        QCOMPARE(changed.view->lastQuads(), 4 * 64);
        const QImage expected = direct.view->grabFramebuffer();
        // Compared pixel for pixel, without tolerance: a mesh left with old cells or old shading
        // fails here.
        QCOMPARE(changed.view->grabFramebuffer(), expected);

        // Full screen and back: two windows, two new contexts; the tiles draw in each.
        changed.view->openAsFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(changed.view->fullScreenWindow()));
        const QImage fullScreen = changed.view->grabFramebuffer();
        // Only asks that something other than background is in the middle, which shows that the
        // tiles draw in the full screen context.
        const QColor middle = fullScreen.pixelColor(fullScreen.width() / 2, fullScreen.height() / 2);
        QVERIFY2(!close(middle, clearColor, 10), qPrintable(describe(middle)));
        changed.view->switchBackToWindowed();
        // The new context rounds a few edge pixels by one step apart.
        const QImage back = changed.view->grabFramebuffer();
        // Checked before the loop, which reads `expected` at the coordinates of `back`.
        QCOMPARE(back.size(), expected.size());
        int largest = 0;
        for (int y = 0; y < back.height(); ++y) {
            for (int x = 0; x < back.width(); ++x) {
                const QRgb a = back.pixel(x, y), b = expected.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b))});
            }
        }
        QVERIFY2(largest <= 1, qPrintable(QString::number(largest)));
    }

    void texturesAreFittedAndTheCallersImageKeepsItsSize()
    {
        Shown shown;
        REQUIRE_CONTEXT(shown);
        shown.view->makeCurrent();
        QImage image(300, 200, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // A 2-D texture is made square on the longer side, 300 × 200 to 300 × 300, while the
        // rectangle target further down keeps the shape.
        auto square = GLEngineTexture::fromImage(image, GLEngineTexture::texture2DTarget);
        QVERIFY(square);
        QCOMPARE(square->size(), QSize(300, 300));
        QCOMPARE(square->textureMode(), GLEngineTexture::texture2DTarget);
        QCOMPARE(image.size(), QSize(300, 200));
        auto rectangle = GLEngineTexture::fromImage(image, GLEngineTexture::rectangleTarget);
        QCOMPARE(rectangle->size(), QSize(300, 200));

        QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
        // Kept aside so that OpenGL can still be asked about the name once the texture object has
        // given it up.
        const unsigned name = square->glTextureID();
        QVERIFY(gl->glIsTexture(name));
        square->deleteTexture();
        QVERIFY(square->hasBeenDeleted());
        QVERIFY(!gl->glIsTexture(name));
        square->deleteTexture(); // once only: the name may belong to another texture by now

        // Without its context current a texture keeps its name.
        shown.view->doneCurrent();
        // Does nothing but must not mark the texture as deleted, or the second call, with the
        // context current, would skip it and leave the name allocated.
        rectangle->deleteTexture();
        QVERIFY(!rectangle->hasBeenDeleted());
        shown.view->makeCurrent();
        rectangle->deleteTexture();
        QVERIFY(rectangle->hasBeenDeleted());

        // Has to be announced before the call; the test also fails if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "Could not load custom Texture");
        QVERIFY(!GLEngineTexture::fromImage(QImage(), GLEngineTexture::texture2DTarget));
        shown.view->doneCurrent();
    }

    // Each row is fitted to a largest side of 256. `rectangles` tells whether rectangle textures
    // are available, and `logged` is true just for the rows that are scaled down.
    void fittingScalesDownBeyondTheLargestSize_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<unsigned>("mode");
        QTest::addColumn<bool>("rectangles");
        QTest::addColumn<QSize>("fitted");
        QTest::addColumn<unsigned>("fittedMode");
        QTest::addColumn<bool>("logged");
        const unsigned rect = GLEngineTexture::rectangleTarget, flat = GLEngineTexture::texture2DTarget;
        QTest::newRow("fits") << QSizeF(200, 100) << rect << true << QSize(200, 100) << rect << false;
        QTest::newRow("2-D is made square")
            << QSizeF(200, 100) << flat << true << QSize(200, 200) << flat << false;
        // Halved to bring the width to 256, so the proportions stay: 512 × 256 becomes 256 × 128.
        QTest::newRow("too wide") << QSizeF(512, 256) << rect << true << QSize(256, 128) << rect << true;
        // Squared to 400 × 400 first and then scaled, so the result is 256 × 256 and not 256 × 64.
        QTest::newRow("square and too large")
            << QSizeF(400, 100) << flat << true << QSize(256, 256) << flat << true;
        // Falls back to the 2-D mode and therefore to its square, 100 × 100. That is no scaling
        // down, so nothing is logged.
        QTest::newRow("no rectangle textures")
            << QSizeF(100, 50) << rect << false << QSize(100, 100) << flat << false;
    }
    void fittingScalesDownBeyondTheLargestSize()
    {
        QFETCH(QSizeF, image);
        QFETCH(unsigned, mode);
        QFETCH(bool, rectangles);
        QFETCH(QSize, fitted);
        QFETCH(unsigned, fittedMode);
        QFETCH(bool, logged);
        if (logged)
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("^Over Max Texture Size: 256 ")));
        // The limit is passed in, so the outcome depends neither on a context nor on the graphics
        // hardware.
        const GLEngineTexture::Fit fit = GLEngineTexture::fitImageSize(image, mode, 256, rectangles);
        QCOMPARE(fit.size, fitted);
        QCOMPARE(fit.textureMode, fittedMode);
        QCOMPARE(fit.scaledDown, logged);
    }

    void theTextureCacheKeepsOneTextureAName()
    {
        Shown shown;
        REQUIRE_CONTEXT(shown);
        GLEngineView *view = shown.view;
        auto first =
            view->textureForFileName(QStringLiteral("AlertIcon.svg"), GLEngineTexture::rectangleTarget);
        QVERIFY(first);
        // The name alone is the key: asking with another target gives back the first texture in
        // its first mode.
        QCOMPARE(view->textureForFileName(QStringLiteral("AlertIcon.svg"), GLEngineTexture::texture2DTarget),
            first);
        QCOMPARE(view->findTextureForFileName(QStringLiteral("AlertIcon.svg")), first);
        QCOMPARE(first->textureMode(), GLEngineTexture::rectangleTarget);
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        auto made = view->createTextureForImage(image, GLEngineTexture::texture2DTarget);
        // Textures made from an image have no name to be found by, so each call makes a new one.
        // The one made inside this check is held by the cache alone and brings the count to 3.
        QVERIFY(made && made != view->createTextureForImage(image, GLEngineTexture::texture2DTarget));
        QCOMPARE(view->textures().size(), size_t(3));

        // An image that cannot become a texture is logged and not cached.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("NoSuchPicture")));
        QTest::ignoreMessage(QtWarningMsg, "Could not load Texture NoSuchPicture");
        QVERIFY(!view->textureForFileName(QStringLiteral("NoSuchPicture")));
        QCOMPARE(view->textures().size(), size_t(3));

        // Drops the cache's hold only. The texture lives on while `made` refers to it.
        view->removeTexture(made);
        QCOMPARE(view->textures().size(), size_t(2));
        QVERIFY(!made->hasBeenDeleted()); // still held here
    }

    void leavingTheWindowDeletesTheTexturesAndComingBackStartsTheTimer()
    {
        Shown shown;
        REQUIRE_CONTEXT(shown);
        GlobeTestView *view = shown.view;
        auto texture = view->textureForFileName(QStringLiteral("AlertIcon.svg"));
        QVERIFY(texture && view->frameTimer()->isRunning());

        // Taking the view out of the layout leaves its parent as it was; clearing the parent is
        // what takes it out of the window.
        shown.layout->removeWidget(view);
        view->setParent(nullptr);
        QVERIFY(view->textures().empty());
        // Deleted although `texture` still refers to it: leaving the window ends the OpenGL
        // texture, whoever holds the object.
        QVERIFY(texture->hasBeenDeleted());
        QVERIFY(!view->frameTimer()->isRunning());
        // Out of any window the view does not tick.
        const size_t ticks = view->steps().size();
        view->timerFired();
        QCOMPARE(view->steps().size(), ticks);

        // Adding it to the layout gives it the window as parent again, which restarts the timer.
        shown.layout->addWidget(view);
        QVERIFY(view->frameTimer()->isRunning());
        // The timer ticks from the event loop, so this has to wait and process events instead of
        // checking once.
        QTRY_VERIFY(view->steps().size() > ticks);
    }

    void fullScreenAndBackKeepsTheViewAndRemakesItsTextures()
    {
        Shown shown;
        REQUIRE_CONTEXT(shown);
        GlobeTestView *view = shown.view;
        // Turns null if the view is deleted, which would show that it went down with the full
        // screen window instead of moving back.
        QPointer<GlobeTestView> guard(view);
        const int place = shown.layout->indexOf(view);
        QVERIFY(view->textureForFileName(QStringLiteral("AlertIcon.svg")));

        // Escape while windowed does nothing.
        QTest::keyClick(view, Qt::Key_Escape);
        QCOMPARE(view->parentWidget(), &shown.window);
        QVERIFY(!view->isInFullScreenWindow());

        view->openAsFullScreen();
        QVERIFY(view->isInFullScreenWindow());
        QPointer<GLEngineFullScreenWindow> window = view->fullScreenWindow();
        QCOMPARE(view->window(), window.data());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(view->pressEscToReturnString());
        view->openAsFullScreen(); // a second time does nothing
        QCOMPARE(view->fullScreenWindow(), window.data());
        QVERIFY(view->frameTimer()->isRunning());

        const QImage picture = view->grabFramebuffer();
        keepScreenshot(picture, QStringLiteral("globe-full-screen.png"));
        // The grab is in device pixels, the window's size in logical ones, hence the ratio.
        QCOMPARE(picture.size(), window->size() * window->devicePixelRatio());
        QVERIFY(view->hasUsableContext());
        // Asked for again by name, as the move to another window brings another context and the
        // texture has to be usable there.
        auto texture = view->findTextureForFileName(QStringLiteral("AlertIcon.svg"));
        QVERIFY(texture && !texture->hasBeenDeleted());
        QVERIFY(view->pressEscToReturnString()->texName() != 0);
        // The message stands in white at the top left.
        const QRect message(QPoint(10, 10), view->pressEscToReturnString()->texSize());
        // Counts near-white pixels in the message's box. The globe's colour has a lightness of at
        // most 125 and the background about 51, so only the letters can pass 240.
        int white = 0;
        for (int y = message.top(); y <= message.bottom(); ++y) {
            for (int x = message.left(); x <= message.right(); ++x)
                white += picture.pixelColor(x, y).lightness() > 240;
        }
        QVERIFY2(white > 20, qPrintable(QString::number(white)));

        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!view->isInFullScreenWindow());
        QVERIFY(guard);
        QCOMPARE(view->parentWidget(), &shown.window);
        QCOMPARE(shown.layout->indexOf(view), place);
        QVERIFY(!view->pressEscToReturnString());
        // The window goes away after control returns to the event loop, so its pointer is polled
        // until it is null.
        QTRY_VERIFY(!window);
        view->switchBackToWindowed(); // windowed already: nothing
        QCOMPARE(view->parentWidget(), &shown.window);

        view->grabFramebuffer();
        texture = view->findTextureForFileName(QStringLiteral("AlertIcon.svg"));
        QVERIFY(texture && !texture->hasBeenDeleted());
        view->makeCurrent();
        // A name that is merely stored proves little; this asks the windowed context whether it
        // really knows it.
        QVERIFY(QOpenGLContext::currentContext()->functions()->glIsTexture(texture->glTextureID()));
        view->doneCurrent();
    }

    void theOverlayIsPaintedOverThePicture()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *view = new OverlayView;
        layout->addWidget(view);
        window.resize(200, 150);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Forces a first frame, so the context question and the overlay's frame below are asked of
        // a view that has been drawn.
        view->grabFramebuffer();
        if (!view->hasUsableContext())
            QSKIP("No OpenGL on this display");
        QVERIFY(view->overlayRootLayer());
        QCOMPARE(view->overlayRootLayer()->frame(), QRectF(view->rect()));
        auto *square = new DrawingLayer(view->overlayRootLayer());
        square->setFrame(QRectF(10, 10, 20, 20));
        square->setBackgroundColor(Qt::red);
        view->overlayRootLayer()->addSublayer(square);
        const QImage picture = view->grabFramebuffer();
        // (20, 20) is the middle of the square, which spans 10 to 30; (60, 60) lies outside it and
        // shows the blue beneath.
        QCOMPARE(picture.pixelColor(20, 20), QColor(Qt::red));
        QCOMPARE(picture.pixelColor(60, 60), QColor(Qt::blue));
    }

    void textTexturesFollowTheirText()
    {
        Shown shown;
        REQUIRE_CONTEXT(shown);
        QFont font;
        font.setPixelSize(20);
        GLEngineString text(QStringLiteral("Press"), font);
        const QSizeF first = text.frameSize();
        QVERIFY(first.width() > 8 && first.height() > 4);
        text.setString(QStringLiteral("Press Esc to leave"));
        QVERIFY(text.frameSize().width() > first.width());
        // A static frame holds whatever the text becomes; going back to the dynamic one measures
        // the text again.
        text.useStaticFrame(QSizeF(50, 30));
        text.setString(QStringLiteral("Another text"));
        QCOMPARE(text.frameSize(), QSizeF(50, 30));
        text.useDynamicFrame();
        QVERIFY(text.frameSize() != QSizeF(50, 30));

        // Without box and frame the background is clear; a box fills it.
        const QImage clear = text.renderedImage();
        QCOMPARE(clear.pixelColor(0, 0).alpha(), 0);
        GLEngineString boxed(QStringLiteral("Esc"), font, Qt::white, Qt::red, QColor(0, 0, 0, 0));
        QCOMPARE(boxed.renderedImage().pixelColor(1, 1), QColor(Qt::red));

        // Made at the first draw, in the current context; a delete without a context keeps it.
        shown.view->makeCurrent();
        // Measuring and rendering to an image above made no texture: the name stays 0 until the
        // first draw.
        QCOMPARE(text.texName(), 0u);
        text.drawAtPoint(QPointF(0, 0));
        const unsigned name = text.texName();
        QVERIFY(name != 0);
        QCOMPARE(text.texSize(), text.frameSize().toSize());
        shown.view->doneCurrent();
        text.deleteTexture();
        // Keeping the name lets a later call with the context current still free the texture.
        QCOMPARE(text.texName(), name);
        // A change without a context is made good at the next draw.
        text.setString(QStringLiteral("Changed text, longer than before"));
        shown.view->makeCurrent();
        text.drawAtPoint(QPointF(0, 0));
        QCOMPARE(text.texSize(), text.frameSize().toSize());
        // With the context current the delete takes effect, and the name returns to 0 as before
        // the first draw.
        text.deleteTexture();
        QCOMPARE(text.texName(), 0u);
        shown.view->doneCurrent();
    }
};

// The class has Q_OBJECT inside a .cpp, so its moc output is included after it; without that its
// meta-object would not link.
KW_TEST_MAIN(TestGLEngine)
#include "tst_glengine.moc"
