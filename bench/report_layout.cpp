// A report of about 500 A4 pages (person blocks of headings, tables and paragraphs, as the list
// reports and books make them): how long laying it out takes, the first time and again, and how long
// one page takes to draw on screen (at twice the size, a high-density display) and into a PDF file.
// With --pdf FILE the whole report is also written to FILE, to look at.
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ReportBenchSupport.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

using namespace ReportBench;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    QString pdfPath;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--pdf") == 0)
            pdfPath = QString::fromLocal8Bit(argv[i + 1]);
    }

    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    auto style = std::make_shared<BaseReportGeneratorLightStyle>();
    auto renderer = std::make_shared<ReportPageBackgroundRenderer>();
    renderer->setShowPageNumber(true);
    renderer->setPageBorder(ReportPageBackgroundRenderer::ThinLineBorder);
    renderer->setTopOrnamentIdentifier(QStringLiteral("ornament.flourish"));

    // As many persons as make 500 pages.
    int persons = 1400;
    ReportController controller;
    controller.setPageBackgroundRenderer(renderer);
    for (int tries = 0; tries < 6; ++tries) {
        controller.setReportElements(makeReport(persons, style));
        QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(a4);
        controller.layoutWithPageFormats(formats);
        if (controller.pageCount() >= 500)
            break;
        persons = persons * 510 / std::max(1, controller.pageCount());
    }

    QElapsedTimer timer;
    QList<double> fresh;
    QList<double> again;
    for (int run = 0; run < 9; ++run) {
        ReportController report;
        report.setReportElements(makeReport(persons, style));
        QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(a4);
        timer.start();
        report.layoutWithPageFormats(formats);
        fresh << timer.nsecsElapsed() / 1e6;
        // Laid out again at the same width (zoom, pagination, a changed background).
        timer.start();
        report.layoutWithPageFormats(formats);
        again << timer.nsecsElapsed() / 1e6;
    }

    // Every page drawn on screen at twice its size.
    QImage image(QSize(595 * 2, 842 * 2), QImage::Format_ARGB32_Premultiplied);
    QList<double> draws;
    for (int page = 0; page < controller.pageCount(); ++page) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(2, 2);
        timer.start();
        controller.drawPage(page, QRectF(0, 0, 595, 842), &painter);
        draws << timer.nsecsElapsed() / 1e6;
    }

    // The whole report into a PDF file.
    QTemporaryDir folder;
    QPdfWriter writer(pdfPath.isEmpty() ? folder.filePath(QStringLiteral("report.pdf")) : pdfPath);
    writer.setPageLayout(a4);
    writer.setResolution(1200);
    timer.start();
    {
        QPainter painter(&writer);
        const qreal scale = writer.resolution() / 72.0;
        for (int page = 0; page < controller.pageCount(); ++page) {
            if (page > 0)
                writer.newPage();
            painter.save();
            painter.scale(scale, scale);
            controller.drawPage(page, QRectF(), &painter);
            painter.restore();
        }
    }
    const double pdf = timer.nsecsElapsed() / 1e6;

    figure("report_layout_pages", controller.pageCount(), "pages");
    figure("report_layout_persons", persons, "persons");
    figure("report_layout_first", fresh.first(), "ms");
    figure("report_layout_median", median(fresh), "ms");
    figure("report_layout_again_median", median(again), "ms");
    figure("report_draw_page_screen_median", median(draws), "ms");
    figure("report_draw_page_screen_worst", *std::max_element(draws.cbegin(), draws.cend()), "ms");
    figure("report_draw_page_pdf_mean", pdf / std::max(1, controller.pageCount()), "ms");
    return 0;
}
