// Dragging a region over a 12-megapixel picture in the picture's pane: the time from each pointer
// move to the repainted screen, as frames per second.
//   editsheet_picture_regions [moves (default 240)]
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureMediaSheetPane_PictureSubView_ImageView.h"

#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaRelationAssignmentPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Message.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

// Stores a generated 4000 by 3000 JPEG as the picture of one person in a temporary package, shows
// it in a scroll area and drags the person's region with synthetic mouse events. Each move is
// timed together with the event processing after it, and the sorted times give the median and the
// 90th percentile. The exit code is 1 when the package can't be opened or the median frame misses
// its limit.
int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(10, atoi(argv[1])) : 240;

    QTemporaryDir folder;
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(
        folder.filePath(QStringLiteral("Regions.kwvpkg")));
    Message error;
    if (!package->open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.logLine()));
        return 1;
    }
    QImage photograph(4000, 3000, QImage::Format_RGB32);
    // The fixed seed gives the same noise, and so the same picture, on each run.
    QRandomGenerator random(3);
    for (int y = 0; y < photograph.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photograph.scanLine(y));
        for (int x = 0; x < photograph.width(); ++x)
            line[x] = qRgb(x * 255 / 4000, y * 255 / 3000, int(random.bounded(255)));
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photograph.save(&buffer, "JPEG", 85);

    ManagedObjectContext *context = package->managedObjectContext();
    Person *person = context->createNewPerson();
    person->setFirstName(QStringLiteral("Ann"));
    MediaPicture *picture = person->createNewMediaPicture(jpeg);
    // value(0) is null for an empty list and the next line dereferences it, so
    // createNewMediaPicture must already have made a relation.
    MediaRelation *relation = picture->mediaContainerRelations().value(0);
    relation->setHasMediaRelationAssignment(true);
    context->processPendingChanges();

    QScrollArea scroll;
    scroll.resize(1000, 750);
    auto *view = new EditPictureMediaSheetPane_PictureSubView_ImageView(picture, &scroll);
    view->scaleToFit();
    scroll.show();
    QApplication::processEvents();

    const QRectF region = view->rectForMediaRelationAssignment(relation->mediaRelationAssignment());
    QPointF at = region.center();
    const auto send = [view](QEvent::Type type, const QPointF &point, Qt::MouseButton button,
                          Qt::MouseButtons buttons) {
        QMouseEvent event(type, point, view->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    std::vector<double> frames;
    // Sixty moves go right by 3 each (180 in all) and sixty go left, while y turns every thirty
    // (45 down, 45 up), so the pointer is back at its start after 120 moves.
    for (int move = 0; move < moves; ++move) {
        // Back and forth across the picture.
        at += QPointF((move / 60) % 2 == 0 ? 3 : -3, (move / 30) % 2 == 0 ? 1.5 : -1.5);
        QElapsedTimer clock;
        clock.start();
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        // The repaint of what the move marked.
        QApplication::processEvents();
        frames.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    // With 240 moves this is index 216; the minimum of 10 moves gives index 9, still the last
    // valid one.
    const double slow = frames[frames.size() * 9 / 10];
    figure("editsheet_picture_regions_frame_p90", slow, "ms");
    // 60 frames a second leave 16.7 ms a frame.
    const bool within =
        figureWithin("editsheet_picture_regions_frame_median_within_60_fps", median, 1000.0 / 60, "ms");
    figure("editsheet_picture_regions_frames_per_second", 1000.0 / median, "fps");
    // The view was built on the picture, so it goes before the package. Deleting it also takes it
    // out of the scroll area's children, which prevents a second delete.
    delete view;
    CoreDataPackageController::removePackageController(package);
    return within ? 0 : 1;
}
