// The media gallery with 10,000 pictures (2,000 persons of five each): the time of a rebuild (the
// fetch, the sorting of the holders, the layout for the view's width and the layers of the visible
// part), and scrolling down the board in steps of 40 points, each step painted in software into a
// window-sized image. The first scroll asks for thumbnails as they come into view (they are made
// on the shared workers); the second runs over thumbnails that are there.
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/View/MediaGalleryView.h"

#include "KinweaveCore/Media/MediaGalleryLayer.h"
#include "KinweaveCore/Media/MediaThumbnails.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ChartViewBenchSupport.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>

namespace {
constexpr int personCount = 2000;
constexpr int picturesPerPerson = 5;

QByteArray photo(int index)
{
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 480, 320);
    gradient.setColorAt(0, QColor::fromHsv((index * 37) % 360, 160, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 37 + 120) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

QList<double> scroll(MediaGalleryView &view, QWidget &window, int steps)
{
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    QList<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < steps; ++i) {
        timer.start();
        view.setScrollYOffset(view.scrollYOffset() - 40);
        frame.fill(Qt::white);
        view.render(&frame);
        times << timer.nsecsElapsed() / 1e6;
        // Thumbnails that arrived are handed over between frames, as the event loop does.
        QCoreApplication::processEvents();
    }
    return times;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kwInitResources();
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));

    ManagedObjectContext context;
    QList<QByteArray> photos;
    for (int i = 0; i < 24; ++i)
        photos << photo(i);
    for (int p = 0; p < personCount; ++p) {
        Person *person = context.createNewPerson();
        person->setFirstName(QStringLiteral("Person %1").arg(p));
        person->setLastName(QStringLiteral("Family %1").arg(p % 97));
        for (int i = 0; i < picturesPerPerson; ++i) {
            MediaPicture *picture = context.insertNew<MediaPicture>();
            picture->setPictureData(photos.at((p * picturesPerPerson + i) % photos.size()));
            picture->setTitle(QStringLiteral("Picture %1").arg(i + 1));
            person->addMedia(picture);
        }
    }
    context.processPendingChanges();

    QWidget window;
    window.resize(1200, 800);
    MediaGalleryView view(QRect(0, 0, 1189, 800), &context, &window);
    MediaGalleryLayer *gallery = view.mediaGalleryLayer();

    QList<double> rebuilds;
    QElapsedTimer timer;
    for (int run = 0; run < 5; ++run) {
        timer.start();
        gallery->rebuild();
        view.frameChanged();
        view.setScrollYOffset(1e9);
        rebuilds << timer.nsecsElapsed() / 1e6;
    }
    std::sort(rebuilds.begin(), rebuilds.end());
    figure("views_media_gallery_count", gallery->mediaLayersCount(), "media");
    figureWithin("views_media_gallery_rebuild_median", rebuilds.at(rebuilds.size() / 2), 500, "ms");

    reportFrameTimes("views_media_gallery_scroll_cold", scroll(view, window, 300));
    MediaThumbnails::shared().waitForPendingThumbnails();
    QCoreApplication::processEvents();
    view.setScrollYOffset(1e9);
    const QList<double> warm = scroll(view, window, 300);
    reportFrameTimes("views_media_gallery_scroll_warm", warm);
    double sum = 0;
    for (double time : warm)
        sum += time;
    figureWithin("views_media_gallery_scroll_frame_mean", sum / warm.size(), 1000.0 / 60, "ms");
    return 0;
}
