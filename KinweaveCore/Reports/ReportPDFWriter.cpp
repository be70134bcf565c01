/*
 * Turns a list of report containers into pages on a paged device, either a PDF it creates or one
 * the caller passes in. The public entry points reset the error, page count and cancel flag, then
 * hand a PageSink to writePages(), which lays reports out with layOut() and draws them with
 * drawReport(). Reports normally pass through one at a time; when a book has a container that
 * shows page numbers of its parts, all are laid out first and those containers are made again
 * until their length settles. Cancelling sets a flag that is polled between steps, so work stops
 * at the next check and not at once.
 */
#include "KinweaveCore/Reports/ReportPDFWriter.h"

#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/PDFExportSettings.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportElementLayout.h"
#include "KinweaveCore/Reports/ReportPDFWriterDelegateProtocol.h"
#include "KinweaveCore/Reports/ReportsLogging.h"

#include "platform/FileNames.h"
#include "platform/Localization.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QScopeGuard>

namespace {

// One device unit is one point, the unit of the report layout.
constexpr int pointsPerInch = 72;

} // namespace

ReportPDFWriter::ReportPDFWriter(
    QList<std::shared_ptr<ReportContainer>> containers, QList<ReportPageFormat> pageFormats)
    : m_containers(std::move(containers))
    , m_pageFormats(std::move(pageFormats))
{
}

ReportPDFWriter::~ReportPDFWriter() = default;

QPageLayout ReportPDFWriter::pageLayoutForFormat(const ReportPageFormat &format)
{
    // Exact sizes: a fuzzy match would move a custom paper to the nearest standard one. A page
    // wider than high that is a standard paper turned is asked for as that paper in landscape, so
    // a printer feeds its own paper instead of a custom size.
    const QSizeF size = format.pageSize();
    // A format of 842 x 595 points is turned to 595 x 842, which matches A4, and comes back as A4
    // in landscape. If the turned size matches no standard paper, the wide size goes on unchanged
    // as a portrait layout below.
    if (size.width() > size.height()) {
        const QPageSize upright(
            QSizeF(size.height(), size.width()), QPageSize::Point, QString(), QPageSize::ExactMatch);
        if (upright.isValid() && upright.id() != QPageSize::Custom)
            return QPageLayout(upright, QPageLayout::Landscape, QMarginsF(), QPageLayout::Point);
    }
    return QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
}

QString ReportPDFWriter::pdfFileName(const QString &title)
{
    return FileNames::fromTitle(title, QStringLiteral("pdf"), L("CoreCommon", "_Common_UnnamedTitle"));
}

// Where the pages go: the painter starts on the first page, each page takes its own format.
class ReportPDFWriter::PageSink
{
public:
    // The device and the error are borrowed and must outlive the sink. The device's layout is
    // remembered here because beginPage() replaces it.
    PageSink(QPagedPaintDevice *device, Message *error)
        : m_device(device)
        , m_error(error)
        , m_originalLayout(device->pageLayout())
    {
    }
    // Runs on failed and cancelled paths too, where the painter may still be active; it is ended
    // before the device gets its old layout back.
    ~PageSink()
    {
        if (m_painter.isActive())
            m_painter.end();
        m_device->setPageLayout(m_originalLayout);
    }

    // A painter for a new page of the format, in points from the paper's top left corner.
    QPainter *beginPage(const ReportPageFormat &format)
    {
        // The layout has to be set before the page is opened, by begin() or newPage(), to apply to
        // that page. begin() itself opens the first page, so calling newPage() there as well would
        // leave a blank one in front.
        m_device->setPageLayout(pageLayoutForFormat(format));
        if (!m_painter.isActive()) {
            if (!m_painter.begin(m_device)) {
                failWith(m_error,
                    Message::make(ReportGeneratorKeys::TextTable, "_ReportPDFWriter_Error_NoPages")
                        .withDetail(QStringLiteral("the painter did not start")),
                    lcReports());
                return nullptr;
            }
        } else {
            m_device->newPage();
        }
        // Without the reset the scale would multiply from page to page. At 72 dpi the scale is 1;
        // a printer at 600 dpi gets 600 / 72, about 8.33 device units to a point.
        m_painter.resetTransform();
        const qreal scale = m_device->logicalDpiX() / qreal(pointsPerInch);
        m_painter.scale(scale, scale);
        ++m_pages;
        return &m_painter;
    }
    int pageCount() const { return m_pages; }
    // False when no page was ever begun or when the painter reports a failure at its end.
    bool finish()
    {
        if (!m_painter.isActive())
            return false;
        return m_painter.end();
    }

private:
    QPagedPaintDevice *m_device;
    Message *m_error;
    QPageLayout m_originalLayout;
    QPainter m_painter;
    int m_pages = 0;
};

// A report ready to draw. Without a controller there is nothing to draw, as for a null container
// or a book part left out, and pages stays 0 so the numbering does not advance.
struct ReportPDFWriter::LaidOutReport
{
    std::unique_ptr<ReportController> controller;
    int pages = 0;
};

QByteArray ReportPDFWriter::generatePDFData()
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Bytes may already be in the buffer when writing fails, so an empty array is returned in
    // place of a partial PDF.
    if (!writePDF(&buffer))
        return {};
    return data;
}

bool ReportPDFWriter::writePDFToFile(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        failWith(&m_error,
            Message::make(ReportGeneratorKeys::TextTable, "_ReportPDFWriter_Error_NoPages")
                .withDetail(path + QStringLiteral(": ") + file.errorString()),
            lcReports());
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target in commit(), so leaving before
    // that keeps an existing file as it was. writePDF() has already set the error, unless it was
    // cancelled.
    if (!writePDF(&file))
        return false; // the save file is discarded
    if (!file.commit()) {
        failWith(&m_error,
            Message::make(ReportGeneratorKeys::TextTable, "_ReportPDFWriter_Error_NoPages")
                .withDetail(path + QStringLiteral(": ") + file.errorString()),
            lcReports());
        m_pageCount = 0;
        return false;
    }
    return true;
}

bool ReportPDFWriter::writePDF(QIODevice *device)
{
    m_error = Message();
    m_pageCount = 0;
    // A cancel requested before this call is forgotten; it counts only while the writing runs.
    m_canceled = false;
    if (m_containers.isEmpty() || m_pageFormats.isEmpty()) {
        failWith(&m_error, Message::make(ReportGeneratorKeys::TextTable, "_ReportPDFWriter_Error_NoPages"),
            lcReports());
        return false;
    }

    const qint64 start = device->pos();
    QPdfWriter writer(device);
    // With one device unit to a point, the scale in beginPage() is 1 for PDFs.
    writer.setResolution(pointsPerInch);
    PDFExportSettings::applyTo(writer, m_title, m_author, m_creator);
    writer.setPageLayout(pageLayoutForFormat(m_pageFormats.first()));
    bool finished = false;
    {
        // The sink lives in its own block so that its painter has ended and the layout is restored
        // before the result is checked, and while the writer still exists.
        PageSink sink(&writer, &m_error);
        if (!writePages(sink))
            return false;
        finished = sink.finish();
    }
    // A position that has not moved since the start means nothing reached the device, even if the
    // painter reported success.
    if (!finished || device->pos() == start) {
        failWith(&m_error,
            Message::make(ReportGeneratorKeys::TextTable, "_ReportPDFWriter_Error_NoPages")
                .withDetail(QStringLiteral("the PDF could not be finished")),
            lcReports());
        m_pageCount = 0;
        return false;
    }
    return true;
}

bool ReportPDFWriter::drawPagesOnDevice(QPagedPaintDevice *device)
{
    m_error = Message();
    m_pageCount = 0;
    m_canceled = false;
    if (!device || m_containers.isEmpty() || m_pageFormats.isEmpty()) {
        failWith(&m_error, Message::make(ReportGeneratorKeys::TextTable, "_ReportPDFWriter_Error_NoPages"),
            lcReports());
        return false;
    }
    // The sink's destructor restores the device's page layout on each return below.
    PageSink sink(device, &m_error);
    if (!writePages(sink))
        return false;
    if (!sink.finish()) {
        failWith(&m_error,
            Message::make(ReportGeneratorKeys::TextTable, "_ReportPDFWriter_Error_NoPages")
                .withDetail(QStringLiteral("the pages could not be finished")),
            lcReports());
        m_pageCount = 0;
        return false;
    }
    return true;
}

// Cancelling leaves m_error empty, so callers tell it from a failure by
// pdfGenerationHasBeenCanceled(). The page count goes back to 0 even if pages were already drawn.
bool ReportPDFWriter::stopIfCanceled()
{
    if (!m_canceled)
        return false;
    qCInfo(lcReports) << "PDF writing cancelled";
    m_pageCount = 0;
    return true;
}

bool ReportPDFWriter::layOut(int index, LaidOutReport &report, float makingShare)
{
    ReportContainer *container = m_containers.at(index).get();
    // The same slot is filled again when a contents is remade, so the earlier controller and page
    // count are dropped first.
    report = LaidOutReport();
    if (!container)
        return true;
    // A long report keeps the delegate informed (and may be cancelled) while it is made.
    container->setMakingProgressHandler([this, index, makingShare](float done) {
        if (m_delegate)
            m_delegate->reportPDFWriterDidReachLayoutCheckpoint(
                this, done * makingShare, int(m_containers.size()), index);
        // Returning false tells the container that making was cancelled.
        return !m_canceled;
    });
    Message error;
    ReportElementList elements = container->reportElements(&error);
    // The handler captures this writer and must not stay behind in a container that may outlive
    // it.
    container->setMakingProgressHandler({});
    // Checked before the empty list below, since otherwise a cancelled making that yields no
    // elements would pass for a failed report or a left-out book part.
    if (stopIfCanceled())
        return false;
    if (elements.isEmpty()) {
        if (m_mode == bookMode) {
            // The user chose to go on despite the book's errors: the part is left out.
            qCInfo(lcReports).noquote() << "book part left out of the PDF:" << error.logLine();
            return true;
        }
        m_error = error;
        qCWarning(lcReports).noquote() << "PDF not written:" << error.logLine();
        return false;
    }
    report.controller = std::make_unique<ReportController>();
    ReportController &controller = *report.controller;
    controller.setStyle(container->style());
    controller.setPageBackgroundRenderer(container->pageBackgroundRenderer());
    controller.setReportElements(elements);
    // The controller gets a list of its own, so m_pageFormats stays as it is for the next report.
    QList<ReportPageFormat> formats = m_pageFormats;
    controller.layoutWithPageFormats(formats);
    report.pages = controller.pageCount();
    return true;
}

bool ReportPDFWriter::drawReport(
    int index, LaidOutReport &report, int firstPageNumber, PageSink &sink, float drawnFrom)
{
    if (!report.controller)
        return true;
    ReportController &controller = *report.controller;
    // Page numbers are set only now, when the lengths of all reports before this one are final.
    controller.setStartPageNumber(firstPageNumber);
    const int total = int(m_containers.size());
    for (int page = 0; page < report.pages; ++page) {
        if (stopIfCanceled())
            return false;
        QPainter *painter = sink.beginPage(controller.pageFormatOfPage(page));
        if (!painter)
            return false;
        controller.drawPage(page, QRectF(), painter);
        ++m_pageCount;
        // With drawnFrom 0.5 and four pages, the progress after the first page is 0.5 + 0.5 * 1 /
        // 4 = 0.625, and after the last it is 1.
        if (m_delegate)
            m_delegate->reportPDFWriterDidReachLayoutCheckpoint(
                this, drawnFrom + (1 - drawnFrom) * float(page + 1) / report.pages, total, index);
    }
    // The delegate may cancel during the last page's checkpoint, which the test at the top of the
    // loop no longer sees.
    return !stopIfCanceled();
}

// Counts pages as drawReport() numbers them: after reports of 2 and 5 pages, the second page of
// the third report is 8 + 1 = 9. Reports without a controller add nothing.
QHash<QString, int> ReportPDFWriter::pagesOfBookParts(std::vector<LaidOutReport> &reports)
{
    QHash<QString, int> pages;
    const QString key = QString::fromLatin1(ReportElementKeys::BookPartAttribute);
    int firstPage = 1;
    for (LaidOutReport &report : reports) {
        for (int page = 0; report.controller && page < report.pages; ++page) {
            for (const ReportPagePiece &piece : report.controller->piecesOfPage(page)) {
                const ReportBaseElement *element = piece.layout ? piece.layout->element() : nullptr;
                if (!element)
                    continue;
                for (const QVariantMap &attribute : element->attributes()) {
                    const QString part = attribute.value(key).toString();
                    // An element broken over several pages appears once in each of them; the first
                    // page found is kept, being where the part begins.
                    if (!part.isEmpty() && !pages.contains(part))
                        pages.insert(part, firstPage + page);
                }
            }
        }
        firstPage += report.pages;
    }
    return pages;
}

bool ReportPDFWriter::writePages(PageSink &sink)
{
    const int total = int(m_containers.size());
    bool resolvesPages = false;
    // Outside book mode the containers are not asked, and the reports take the one-at-a-time path.
    if (m_mode == bookMode) {
        for (const std::shared_ptr<ReportContainer> &container : std::as_const(m_containers))
            resolvesPages = resolvesPages || (container && container->showsPagesOfBookParts());
    }

    if (!resolvesPages) {
        // Each report drawn as soon as it is laid out: one report in memory at a time.
        int nextPageNumber = 1;
        for (int index = 0; index < total; ++index) {
            ReportContainer *container = m_containers.at(index).get();
            if (m_delegate && container)
                m_delegate->reportPDFWriterDidStartCreatingPagesForReportContainer(this, container);
            if (stopIfCanceled())
                return false;
            LaidOutReport report;
            // Making takes the first half of a report's progress, drawing the second.
            if (!layOut(index, report, 0.5f) || !drawReport(index, report, nextPageNumber, sink, 0.5f))
                return false;
            nextPageNumber += report.pages;
            if (m_delegate && container)
                m_delegate->reportPDFWriterDidFinishedCreatingPagesForReportContainer(this, container);
            // The delegate may have cancelled in the call just made.
            if (stopIfCanceled())
                return false;
        }
    } else {
        // Every report laid out before the first page is drawn, so that the contents know the pages.
        // Those pages hold for this pass only.
        const auto forgetPages = qScopeGuard([this] {
            // Runs on each way out of this branch, early returns included, so no container keeps
            // page numbers from this run for a later one.
            for (const std::shared_ptr<ReportContainer> &container : std::as_const(m_containers)) {
                if (container && container->showsPagesOfBookParts())
                    container->setPagesOfBookParts({});
            }
        });
        std::vector<LaidOutReport> reports(total);
        for (int index = 0; index < total; ++index) {
            ReportContainer *container = m_containers.at(index).get();
            if (m_delegate && container)
                m_delegate->reportPDFWriterDidStartCreatingPagesForReportContainer(this, container);
            if (stopIfCanceled() || !layOut(index, reports[index], 1))
                return false;
            if (m_delegate) {
                // Making took the progress up to 1 in this branch; it is set back to 0 because
                // drawing counts from 0 to 1 again.
                m_delegate->reportPDFWriterDidReachLayoutCheckpoint(this, 0, total, index);
                if (container)
                    m_delegate->reportPDFWriterDidFinishedCreatingPagesForReportContainer(this, container);
            }
            if (stopIfCanceled())
                return false;
        }
        // A contents that grows or shrinks by a page moves every page after it: made again with the
        // moved pages until its length stays.
        constexpr int mostPasses = 5;
        for (int pass = 0; pass < mostPasses; ++pass) {
            // Found once per pass, so all contents remade in it receive the same numbers. If a
            // contents of 1 page puts a chapter on page 2 and then grows to 2 pages, the next pass
            // gives page 3; its length now stays and the loop ends.
            const QHash<QString, int> pages = pagesOfBookParts(reports);
            bool moved = false;
            for (int index = 0; index < total; ++index) {
                ReportContainer *container = m_containers.at(index).get();
                if (!container || !container->showsPagesOfBookParts())
                    continue;
                container->setPagesOfBookParts(pages);
                const int before = reports[index].pages;
                // A share of 0 keeps the progress at 0 while the contents is made again. Reports
                // that show no part pages keep their first layout.
                if (!layOut(index, reports[index], 0))
                    return false;
                moved = moved || reports[index].pages != before;
            }
            if (stopIfCanceled())
                return false;
            if (!moved)
                break;
            if (pass == mostPasses - 1)
                qCWarning(lcReports) << "the contents' pages did not settle; the last ones are printed";
        }
        int nextPageNumber = 1;
        for (int index = 0; index < total; ++index) {
            if (!drawReport(index, reports[index], nextPageNumber, sink, 0))
                return false;
            // The page count must be read before the slot is cleared, which frees the report's
            // layout as soon as it is drawn.
            nextPageNumber += reports[index].pages;
            reports[index] = LaidOutReport();
        }
    }
    // Reached when all containers were null, left out of the book or laid out without pages, cases
    // the steps above do not count as failures.
    if (sink.pageCount() == 0) {
        failWith(&m_error, Message::make(ReportGeneratorKeys::TextTable, "_ReportPDFWriter_Error_NoPages"),
            lcReports());
        return false;
    }
    return true;
}
