// Opens the pictures-folder sheet on an album of many pictures, as a user does: the album is listed
// in the grid, then the thumbnails of the pictures on screen are filled in, and only those.
//   sheets_pictures_folder [pictures (default 5000)]
#include "BenchSupport.h"

#include "app/FunctionPanes/Edit/AppleMediaLibrarySheet/AppleMediaLibrarySheet.h"

#include "KinweaveCore/Media/PhotoLibraryProvider.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QTemporaryDir>

namespace {
constexpr double listLimitMilliseconds = 500;

// Polls the condition and runs events for up to about 5 ms between checks, since results delivered
// through the event loop could not arrive otherwise. A condition that already holds returns true
// without running any events; after the time limit the result is false.
template<class Condition>
bool waitFor(Condition condition, int milliseconds = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
} // namespace

// Exit codes: 0 when the album was listed within the limit, 2 when it took longer, 1 when one of
// the waits ran out of time.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    QTemporaryDir top;
    // The parent folder, Pictures, is given to the provider below; the last part, Holidays, is the
    // name by which the group is selected later.
    const QString album = top.filePath(QStringLiteral("Pictures/Holidays"));
    QDir().mkpath(album);
    // A camera-sized picture, written under many names.
    QImage photo(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    QByteArray jpeg;
    {
        // The inner block closes the buffer before its bytes are used. The picture is encoded
        // once, so filling the album costs only file writes.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "JPEG", 85);
    }
    for (int i = 0; i < count; ++i) {
        // Numbers are padded to five digits, from IMG_00000.jpg to IMG_04999.jpg for 5000
        // pictures.
        QFile file(album + QStringLiteral("/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        file.write(jpeg);
    }
    PhotoLibraryProvider::setPicturesFolder(top.filePath(QStringLiteral("Pictures")));

    QWidget window;
    window.resize(1100, 760);
    window.show();
    auto *sheet = new AppleMediaLibrarySheet;
    sheet->openSheetWithSheetWindow(&window, nullptr);
    if (!waitFor([sheet] { return sheet->rootMediaGroupIsLoaded(); }))
        return 1;

    // Starts only once the root group is loaded, so opening the sheet is not part of the listing
    // time.
    QElapsedTimer timer;
    timer.start();
    const double processorBefore = processorMilliseconds();
    sheet->selectMediaGroup(QStringLiteral("Holidays"));
    QListView *grid = sheet->mediaObjectsView();
    // Waits for the row count as well as the loaded state, so a list that is only partly filled
    // does not end the measurement.
    if (!waitFor([sheet, grid, count] {
            return sheet->selectedMediaGroupIsLoaded() && grid->model()->rowCount() == count;
        }))
        return 1;
    // Listed means laid out and drawn.
    grid->viewport()->repaint();
    const double listed = double(timer.nsecsElapsed()) / 1e6;
    const bool ok = figureWithin("pictures_folder_album_list", listed, listLimitMilliseconds, "ms");
    figure("pictures_folder_album_list_processor", processorMilliseconds() - processorBefore, "ms");

    // The thumbnails on screen come in afterwards, off the main thread.
    const QRect visible = grid->viewport()->rect();
    // Counts the rows whose rectangle touches the viewport; this is the number of thumbnails to
    // wait for.
    int onScreen = 0;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (grid->visualRect(grid->model()->index(row, 0)).intersects(visible))
            ++onScreen;
    timer.restart();
    AppleMediaLibrarySheet_ImagesModel *images = sheet->imagesModel();
    // Compares with "at least", because several thumbnails can arrive between two checks and carry
    // the count past the number on screen.
    if (!waitFor([images, onScreen] { return images->thumbnailCount() >= onScreen; }))
        return 1;
    figure("pictures_folder_thumbnails_on_screen", double(timer.nsecsElapsed()) / 1e6, "ms");
    // Read against the album's size in the next figure, this shows whether thumbnails were made
    // for far more pictures than are visible.
    figure("pictures_folder_thumbnails_made", images->thumbnailCount(), "pictures");
    figure("pictures_folder_pictures_in_album", count, "pictures");
    sheet->close();
    QCoreApplication::processEvents();
    return ok ? 0 : 2;
}
