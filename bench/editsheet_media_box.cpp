// Opening the media box of a place with 500 media: the main-thread time from asking the edit sheet
// for the place to the laid-out and painted box with all its tiles, whose pictures then fill in one a
// tick; and the time one such tick takes.
// Usage: editsheet_media_box [openings] [media]. Lines starting with "#" explain.
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaContentView.h"
#include "app/FunctionPanes/View/TiledImagesViewer.h"

#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/UserDefaults.h"

#include "bench/EditSheetBenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <vector>

namespace {
// A host showing only the media box.
class MediaBoxHost : public EditSheetViewDelegate
{
public:
    QStringList contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *) override
    {
        return {QStringLiteral("SharedEditSheetContentSubView_MediaContentView")};
    }
    BaseEditSheetBorderBarView *topBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    BaseEditSheetBorderBarView *bottomBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    bool isEditSheetViewInReadOnlyMode(EditSheetView *) override { return false; }
};
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    UserDefaults::setStorageFolder(home.path());
    UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    const int openings = argc > 1 ? std::max(5, atoi(argv[1])) : 20;
    const int mediaCount = argc > 2 ? std::max(10, atoi(argv[2])) : 500;

    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString file = home.filePath(QStringLiteral("Picture.jpg"));
    picture.save(file, "JPEG");

    ManagedObjectContext context;
    Place *full = context.createNewPlace();
    full->setPlace(QStringLiteral("Full"));
    Place *other = context.createNewPlace();
    other->setPlace(QStringLiteral("Other"));
    for (int i = 0; i < mediaCount; ++i)
        full->createNewMediaWithPath(file);
    context.processPendingChanges();

    MediaBoxHost host;
    QWidget window;
    window.resize(900, 900);
    auto *sheet = new EditSheetView(&window);
    sheet->resize(900, 900);
    sheet->setEditSheetViewDelegate(&host);
    window.show();
    timeOfRebuildPass(sheet, other);

    std::vector<double> open;
    std::vector<double> tick;
    for (int i = 0; i < openings; ++i) {
        open.push_back(timeOfRebuildPass(sheet, full));
        QElapsedTimer paint;
        paint.start();
        window.repaint();
        open.back() += double(paint.nsecsElapsed()) / 1e6;
        auto *box = sheet->findChild<SharedEditSheetContentSubView_MediaContentView *>();
        TiledImagesViewer *viewer = box ? box->tiledImageViewer() : nullptr;
        if (!viewer || viewer->itemViews().size() != mediaCount) {
            std::printf("# the box did not show %d tiles\n", mediaCount);
            return 1;
        }
        // One tick of the loader: one picture fetched and drawn.
        QElapsedTimer clock;
        clock.start();
        viewer->loadNextImage();
        tick.push_back(double(clock.nsecsElapsed()) / 1e6);
        timeOfRebuildPass(sheet, other);
    }
    std::printf("# %d openings of the media box of a place with %d pictures (limit 100 ms); pictures then "
                "fill in one every 0.1 s\n",
        openings, mediaCount);
    report("editsheet_media_box_open", open);
    report("editsheet_media_box_load_tick", tick);
    sheet->teardown();
    return 0;
}
