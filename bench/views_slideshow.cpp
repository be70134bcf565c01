// Frames per second of a slideshow at 1920 × 1080 drawn in software: the transition (the new
// picture flying in and turning while the last fades out) and a picture at rest. Frames are drawn as
// fast as they come while the animation runs in real time, so the figure says how many frames the
// drawing allows. Usage: views_slideshow [transitions, default 3]. Lines starting with "#" explain.
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/View/SlideshowController.h"
#include "app/FunctionPanes/View/SlideshowView.h"

#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/Parallel.h"

#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// A photograph-sized picture (12 megapixels) with some detail, as JPEG.
QByteArray photograph(int seed)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 4000, 3000);
    sky.setColorAt(0, QColor::fromHsv((seed * 70) % 360, 120, 220));
    sky.setColorAt(1, QColor::fromHsv((seed * 70 + 120) % 360, 160, 90));
    painter.fillRect(image.rect(), sky);
    for (int i = 0; i < 200; ++i)
        painter.fillRect(QRect((i * 397 + seed * 53) % 3900, (i * 211) % 2900, 100, 100),
            QColor::fromHsv((i * 13) % 360, 200, 200));
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return data;
}

void waitFor(const std::function<bool()> &condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    UserDefaults::standardUserDefaults()->setBoolForKey(
        true, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    const int transitions = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    ManagedObjectContext context;
    Person *person = context.createNewPerson();
    QList<BaseObject *> pictures;
    for (int i = 0; i < transitions + 1; ++i)
        pictures.append(person->createNewMediaPicture(photograph(i)));

    const QSize screen(1920, 1080);
    SlideshowView view(QRect(QPoint(), screen));
    view.setSortingOrder(-1);
    view.setSecondsToNextObject(600);
    view.setObjects(pictures);
    waitFor([&view] { return view.currentLayer() && view.currentLayer()->hasPicture(); });
    QImage frame(screen, QImage::Format_ARGB32_Premultiplied);
    auto draw = [&view, &frame] {
        QPainter painter(&frame);
        view.layer()->render(&painter, QRectF(QPointF(), QSizeF(frame.size())));
    };

    // At rest: the same frame again (what an idle show costs when something asks to repaint).
    draw();
    QElapsedTimer clock;
    clock.start();
    int restFrames = 0;
    while (clock.elapsed() < 1000) {
        draw();
        ++restFrames;
    }
    figure("slideshow_rest_fps", restFrames * 1000.0 / clock.elapsed(), "frames/s");

    double transitionMs = 0;
    int transitionFrames = 0;
    double slowestFrameMs = 0;
    double stepMs = 0;
    for (int t = 0; t < transitions; ++t) {
        // The next picture is decoded while this one shows: wait for it, as the show's interval does.
        Parallel::waitForSubmittedWork();
        QCoreApplication::processEvents();
        SlideshowPictureLayer *before = view.currentLayer();
        QElapsedTimer step;
        step.start();
        view.showNextObject();
        stepMs = std::max(stepMs, step.nsecsElapsed() / 1e6);
        waitFor([&view, before] { return view.currentLayer() != before; });
        QElapsedTimer transition;
        transition.start();
        while (view.isAnimating()) {
            QCoreApplication::processEvents();
            QElapsedTimer one;
            one.start();
            draw();
            slowestFrameMs = std::max(slowestFrameMs, one.nsecsElapsed() / 1e6);
            ++transitionFrames;
        }
        transitionMs += transition.nsecsElapsed() / 1e6;
    }
    std::printf("# %d transitions of 2 s each (fly-in 1.5 s, fade-out 2 s) at %dx%d\n", transitions,
        screen.width(), screen.height());
    const double fps = transitionFrames * 1000.0 / transitionMs;
    std::printf(
        "slideshow_transition_fps %.3f frames/s (target 60 frames/s: %s)\n", fps, fps >= 60 ? "ok" : "UNDER");
    figure("slideshow_transition_slowest_frame", slowestFrameMs, "ms");
    // The main thread's share of a step to a decoded picture: its mount drawn, the panels updated.
    figure("slideshow_step_main_thread_slowest", stepMs, "ms");
    return 0;
}
