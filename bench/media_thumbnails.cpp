// Makes the thumbnails of many large pictures kept as files of a database, as tiles ask for them,
// and waits until the last one is ready.
//   media_thumbnails [pictures (default 1000)] [megapixels (default 12)]
#include "KinweaveCore/Media/MediaThumbnails.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Message.h"
#include "KinweaveCore/Support/Parallel.h"

#include "bench/BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>
#include <ctime>
#include <unistd.h>

namespace {
// A photograph-like picture: smooth light with grain, which JPEG keeps at a realistic size.
QImage photograph(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed) + 1);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(24));
            line[x] = qRgb((x * 255 / width + grain + seed * 40) & 255, (y * 255 / height + grain) & 255,
                (128 + grain + seed * 17) & 255);
        }
    }
    return image;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int pictures = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const double megapixels = argc > 2 ? std::max(0.1, atof(argv[2])) : 12;
    const int height = int(std::lround(std::sqrt(megapixels * 1e6 * 3 / 4)));
    const int width = height * 4 / 3;

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Pictures.kwvpkg"));
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    Message error;
    if (!package->open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.logLine()));
        return 1;
    }
    const QString media = package->mediaFolderPath();
    // A few distinct pictures, each file of the database a link to one of them (decoding costs the
    // same; the disk is spared gigabytes).
    const int distinct = std::min(pictures, 8);
    QStringList originals;
    for (int i = 0; i < distinct; ++i) {
        const QString original = folder.filePath(QStringLiteral("original%1.jpg").arg(i));
        photograph(width, height, i).save(original, "JPEG", 90);
        originals.append(original);
    }
    figure("media_thumbnails_picture_file_size", QFileInfo(originals.first()).size() / 1048576.0, "MiB");
    ManagedObjectContext *context = package->managedObjectContext();
    Person *person = context->createNewPerson();
    QList<MediaPicture *> made;
    for (int i = 0; i < pictures; ++i) {
        const QString identifier = QStringLiteral("picture%1.jpg").arg(i);
        const QString target = QDir(media).filePath(identifier);
        const QString &original = originals.at(i % distinct);
        if (::link(QFile::encodeName(original).constData(), QFile::encodeName(target).constData()) != 0)
            QFile::copy(original, target);
        MediaPicture *picture = person->createNewMediaPicture();
        picture->setPictureFileIdentifier(identifier);
        made.append(picture);
    }
    context->processPendingChanges();

    QElapsedTimer timer;
    const std::clock_t cpuStart = std::clock();
    timer.start();
    for (MediaPicture *picture : std::as_const(made))
        (void)picture->thumbnail();
    const double asked = timer.nsecsElapsed() / 1e6;
    MediaThumbnails::shared().waitForPendingThumbnails();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // The processor time of all threads: what the figure would be on idle cores, times the workers.
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    int ready = 0;
    for (MediaPicture *picture : std::as_const(made))
        ready += picture->thumbnail().isNull() ? 0 : 1;

    figure("media_thumbnails_workers", Parallel::maximumWorkers(), "threads");
    figure("media_thumbnails_asking_all", asked, "ms");
    const QByteArray name = QByteArrayLiteral("media_thumbnails_") + QByteArray::number(pictures) + "_of_"
        + QByteArray::number(megapixels) + "_megapixels";
    const bool within = figureWithin(name.constData(), seconds, 10.0 * pictures / 1000.0, "s");
    figure("media_thumbnails_ready", ready, "thumbnails");
    figure("media_thumbnails_processor_time_per_picture", cpu * 1000 / pictures, "ms");
    figure("media_thumbnails_peak_memory", peakMegabytes(), "MiB");
    CoreDataPackageController::removePackageController(package);
    return within && ready == pictures ? 0 : 1;
}
