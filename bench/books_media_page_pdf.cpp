// A book's media page holding a camera's 12-megapixel photograph (4000 × 3000), written into the
// book's PDF: the page's report made from the item and the PDF written on A4 pages, as the book's PDF
// does for each of its pages. The picture is stored once, at print resolution, when it is chosen:
// that figure is given too. Five runs; the median. With --pdf FILE the PDF is also written to FILE.
#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookMediaPageReportGenerator.h"
#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

namespace {
// Something like a photograph: light from one side, shapes, and the grain a sensor gives.
QImage photograph(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(120, 160, 210));
    sky.setColorAt(1, QColor(230, 200, 150));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(12);
    for (int i = 0; i < 300; ++i) {
        painter.setBrush(
            QColor::fromHsv(random.bounded(360), 80 + random.bounded(120), 90 + random.bounded(150)));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(random.bounded(width), random.bounded(height)), 20 + random.bounded(300),
            20 + random.bounded(200));
    }
    painter.end();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(9)) - 4;
            const QRgb pixel = line[x];
            line[x] = qRgb(std::clamp(qRed(pixel) + grain, 0, 255), std::clamp(qGreen(pixel) + grain, 0, 255),
                std::clamp(qBlue(pixel) + grain, 0, 255));
        }
    }
    return image;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    QString pdfPath;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--pdf") == 0)
            pdfPath = QString::fromLocal8Bit(argv[i + 1]);
    }

    const QByteArray cameraJPEG =
        BRDrawing_ImagesHelper::jpegDataFromPlatformImage(photograph(4000, 3000), 92);

    ManagedObjectContext context;
    auto *book = context.insertNew<Book>(QStringLiteral("Book"));
    book->setTitle(QStringLiteral("Bench"));
    BookController controller(book, &context);
    BookChapter *chapter = controller.addContentChapterAtIndex(0);
    BookGenericReportGeneratorSection *section = controller.addGenericReportGeneratorSectionInChapter(
        chapter, QStringLiteral("BookMediaPageReportGenerator"), 0);
    auto *page = qobject_cast<BookMediaPageReportGenerator *>(section->reportGenerator());

    // Choosing the picture: kept at print resolution in the item's options.
    QElapsedTimer timer;
    timer.start();
    page->setImagePNGData(cameraJPEG);
    page->setMediaDescription(QStringLiteral("The mill at Kirkstall, 1902"));
    section->reportGeneratorOptionsChanged();
    figure("books_media_page_store_picture", timer.nsecsElapsed() / 1e6, "ms");
    figure("books_media_page_stored_megabytes", section->generatorOptionsData().size() / 1048576.0, "MiB");

    const QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36)));
    QList<double> runs;
    QByteArray pdf;
    for (int run = 0; run < 5; ++run) {
        // As the book does: the item's generator and container made afresh from the stored item.
        BookGenericReportGeneratorSection *copy = controller.addGenericReportGeneratorSectionInChapter(
            chapter, QStringLiteral("BookMediaPageReportGenerator"), 1);
        copy->setGeneratorOptionsData(section->generatorOptionsData());
        timer.restart();
        std::shared_ptr<ReportContainer> container = BookReportContainer::bookReportContainerForBookItem(
            copy, book, BookReportContainer::previewAndEditingMode);
        ReportPDFWriter writer({container}, formats);
        writer.setReportPDFWriterMode(1);
        pdf = writer.generatePDFData();
        runs << timer.nsecsElapsed() / 1e6;
        if (!pdf.startsWith("%PDF") || writer.pageCount() != 1) {
            std::fprintf(stderr, "no PDF: %s\n", qPrintable(writer.lastError().logLine()));
            return 1;
        }
        controller.deleteItems({copy});
    }
    const bool within = figureWithin("books_media_page_pdf", median(runs), 300, "ms");
    figure("books_media_page_pdf_megabytes", pdf.size() / 1048576.0, "MiB");
    if (!pdfPath.isEmpty()) {
        QFile file(pdfPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(pdf);
    }
    return within ? 0 : 1;
}
