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

namespace {
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

const char *const firstNames[] = {"Johann", "Maria", "Anna", "Wilhelm", "Elisabeth", "Friedrich", "Katharina",
    "Heinrich", "Margaretha", "Georg", "Sophie", "Karl", "Louise", "August", "Emma"};
const char *const lastNames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner",
    "Becker", "Hoffmann", "Schäfer", "Koch", "Richter", "Klein", "Wolf", "Neumann"};
const char *const places[] = {"Heidelberg, Baden, Germany", "Mannheim, Baden, Germany",
    "Speyer, Pfalz, Germany", "Worms, Hessen, Germany", "Karlsruhe, Baden, Germany",
    "Bruchsal, Baden, Germany"};
const char *const events[] = {
    "Birth", "Christening", "Confirmation", "Marriage", "Residence", "Death", "Burial"};
const char *const words[] = {"the", "family", "moved", "to", "a", "farm", "near", "river", "where", "he",
    "worked", "as", "carpenter", "and", "later", "innkeeper", "records", "of", "parish", "mention",
    "children", "baptised", "church", "letters", "kept", "by", "descendants", "describe", "winter",
    "harvest"};

// About a third of a page per person.
ReportElementList makeReport(int persons, const std::shared_ptr<BaseReportGeneratorBaseStyle> &style)
{
    QRandomGenerator random(7);
    ReportElementsBuilder builder(
        style, LocalizationManager::localizationManagerForIdentifier(QStringLiteral("en")));
    using R = ReportTextRole;
    auto pick = [&random](const auto &array) {
        return QString::fromUtf8(array[random.bounded(int(std::size(array)))]);
    };
    builder.addTitle(builder.text(QStringLiteral("Descendants of Johann Müller"), R::Title),
        QStringLiteral("A benchmark report"));
    for (int p = 0; p < persons; ++p) {
        const QString name = pick(firstNames) + QLatin1Char(' ') + pick(lastNames);
        builder.addHeading(QString::number(p + 1) + QStringLiteral(". ") + name, R::Subheading);
        builder.addDetailsTable({qMakePair(QStringLiteral("Name"), builder.text(name, R::TableBody)),
            qMakePair(QStringLiteral("Gender"),
                builder.text(p % 2 ? QStringLiteral("female") : QStringLiteral("male"), R::TableBody))});
        std::shared_ptr<ReportTableElement> table = builder.addTable(
            {QStringLiteral("Event"), QStringLiteral("Date"), QStringLiteral("Place")}, {2, 2, 4});
        for (int e = 0; e < 5; ++e)
            builder.addTableRow(table.get(),
                {builder.text(pick(events), R::TableBody),
                    builder.text(QStringLiteral("%1 MAR %2")
                                     .arg(1 + random.bounded(28))
                                     .arg(1800 + random.bounded(150)),
                        R::TableBody),
                    builder.text(pick(places), R::TableBody)});
        QString note;
        const int length = 30 + random.bounded(50);
        for (int w = 0; w < length; ++w)
            note += (w ? QStringLiteral(" ") : QString()) + pick(words);
        builder.addParagraph(builder.text(note + QLatin1Char('.'), R::Body));
    }
    return builder.takeElements();
}
} // namespace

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
