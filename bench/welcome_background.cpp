// The processor the welcome window's banner takes while it is shown: its blobs drifting in the
// active window, standing still with "AnimateGUIElements" off, and in a window that is not the
// active one. Usage: welcome_background [seconds per case, default 3]. Lines starting with "#"
// explain.
#include "app/Application/WelcomeWindow/WelcomeWindowTitleContainerView.h"
#include "app/Controls/BlobsBackgroundView.h"
#include "app/Controls/GUIAnimations.h"

#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <ctime>

namespace {

double processSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// The share of one core the process used while the event loop ran for the given time.
double corePercentWhileRunning(double seconds)
{
    const double before = processSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return 100.0 * (processSeconds() - before) / (wall.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QString animateKey = QString::fromLatin1(GUIAnimations::animateGUIElementsKey);
    const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 3.0;

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *banner = new WelcomeWindowTitleContainerView;
    layout->addWidget(banner);
    layout->addStretch();
    window.resize(800, 600);
    window.show();
    window.activateWindow();
    QWidget other;
    other.resize(200, 100);
    // The title art comes in during the first seconds: measured once it stands.
    corePercentWhileRunning(2.0);
    BlobsBackgroundView *blobs = banner->blobsBackgroundView();

    std::printf("# banner %dx%d, %d blobs, a step every %d ms\n", blobs->width(), blobs->height(),
        blobs->blobsCount(), BlobsBackgroundView::frameInterval);
    defaults->setBoolForKey(true, animateKey);
    int frames = blobs->framesDrawn();
    figureWithin("drifting_core_percent", corePercentWhileRunning(seconds), 1.0, "%");
    figure("drifting_frames_per_second", (blobs->framesDrawn() - frames) / seconds, "frames");

    // To look at the banner as it drifts.
    const QString shots = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        banner->grab().save(shots + QStringLiteral("/welcome-banner.png"));

    defaults->setBoolForKey(false, animateKey);
    frames = blobs->framesDrawn();
    figureWithin("animations_off_core_percent", corePercentWhileRunning(seconds), 0.5, "%");
    figure("animations_off_frames", blobs->framesDrawn() - frames, "frames");

    defaults->setBoolForKey(true, animateKey);
    other.show();
    other.activateWindow();
    corePercentWhileRunning(0.5);
    frames = blobs->framesDrawn();
    figureWithin("inactive_core_percent", corePercentWhileRunning(seconds), 0.5, "%");
    figure("inactive_frames", blobs->framesDrawn() - frames, "frames");
    std::printf("# the banner's window is %s, its blobs %s\n",
        window.isActiveWindow() ? "active" : "inactive", blobs->isAnimating() ? "moving" : "still");
    return 0;
}
