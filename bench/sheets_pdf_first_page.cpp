// Opens a long PDF document as the document pane does and waits until its first page is on screen;
// then draws the first page for a tile through the helper program, as the tiles' workers do.
// Figures in milliseconds, with the limit of the first.
//   sheets_pdf_first_page [pages (default 300)]
#include "KinweaveCore/Media/MediaPDFPages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {
constexpr double limitMilliseconds = 300;

void writeDocument(const QString &path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(11);
    painter.setFont(font);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.fillRect(QRect(0, 0, writer.width(), 300), QColor(180, 40, 40));
        for (int line = 0; line < 60; ++line)
            painter.drawText(150, 450 + line * 55,
                QStringLiteral("Page %1, line %2: baptised in the parish of St. Mary, witnesses as below.")
                    .arg(page + 1)
                    .arg(line + 1));
        painter.drawEllipse(QRect(writer.width() / 2 - 300, writer.height() - 800, 600, 600));
    }
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Register.pdf"));
    writeDocument(path, pages);

    // The pane: the document is read, given to a view fitted to the width, and shown; the first page
    // counts as shown once its red band is drawn in the view.
    QElapsedTimer timer;
    timer.start();
    // The document outlives its view, as in the pane.
    QPdfDocument documentObject;
    QPdfDocument *document = &documentObject;
    QPdfView view;
    view.resize(600, 800);
    document->load(path);
    view.setPageMode(QPdfView::PageMode::MultiPage);
    view.setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view.setDocument(document);
    view.show();
    bool shown = false;
    while (!shown && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const QImage picture = view.viewport()->grab().toImage();
        const QColor band = picture.pixelColor(picture.width() / 2, 20);
        shown = band.red() > 150 && band.green() < 90;
    }
    const double paneMilliseconds = double(timer.nsecsElapsed()) / 1e6;
    if (!shown || document->pageCount() != pages) {
        std::fprintf(stderr, "The first page was never shown (%d pages read).\n", document->pageCount());
        return 1;
    }

    timer.restart();
    const QImage tile = MediaPDFPages::renderFirstPage(path, QSize(256, 256));
    const double tileMilliseconds = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    const QImage large = MediaPDFPages::renderFirstPage(path, QSize(1024, 1024));
    const double largeMilliseconds = double(timer.nsecsElapsed()) / 1e6;

    std::printf(
        "pdf_pane_first_page_%d_pages %.1f ms (limit %.0f)\n", pages, paneMilliseconds, limitMilliseconds);
    std::printf("pdf_tile_first_page_helper %.1f ms\n", tileMilliseconds);
    std::printf("pdf_picture_first_page_helper %.1f ms\n", largeMilliseconds);
    return tile.isNull() || large.isNull() || paneMilliseconds > limitMilliseconds ? 2 : 0;
}
