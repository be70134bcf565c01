#include "KinweaveCore/Reports/ReportPDFWriter.h"

#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPDFWriterDelegateProtocol.h"
#include "KinweaveCore/Reports/ReportsLogging.h"

#include "platform/Localization.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// One device unit is one point, the unit of the report layout.
constexpr int pointsPerInch = 72;

QPageLayout pageLayoutForFormat(const ReportPageFormat &format)
{
    // Exact sizes: a fuzzy match would move a custom paper to the nearest standard one.
    return QPageLayout(QPageSize(format.pageSize(), QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The document information as XMP, the only place the PDF writer takes an author from.
QByteArray xmpMetadata(const QString &title, const QString &author, const QString &creator)
{
    QString xmp = QStringLiteral(
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
        " xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>\n");
    if (!title.isEmpty())
        xmp += QStringLiteral(
            "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n")
                   .arg(xmlEscaped(title));
    if (!author.isEmpty())
        xmp += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
                   .arg(xmlEscaped(author));
    if (!creator.isEmpty())
        xmp += QStringLiteral("<xmp:CreatorTool>%1</xmp:CreatorTool>\n").arg(xmlEscaped(creator));
    xmp += QStringLiteral("</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>");
    return xmp.toUtf8();
}

} // namespace

ReportPDFWriter::ReportPDFWriter(
    QList<std::shared_ptr<ReportContainer>> containers, QList<ReportPageFormat> pageFormats)
    : m_containers(std::move(containers))
    , m_pageFormats(std::move(pageFormats))
{
}

ReportPDFWriter::~ReportPDFWriter() = default;

QString ReportPDFWriter::pdfFileName(const QString &title)
{
    QString name = title.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char(' '));
    if (name.trimmed().isEmpty())
        name = L("CoreCommon", "_Common_UnnamedTitle");
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name += QLatin1String(".pdf");
    return name;
}

QByteArray ReportPDFWriter::generatePDFData()
{
    m_error = Message();
    m_pageCount = 0;
    m_canceled = false;
    if (m_containers.isEmpty() || m_pageFormats.isEmpty()) {
        failWith(&m_error, Message::make(ReportGeneratorKeys::TextTable, "_ReportPDFWriter_Error_NoPages"),
            lcReports());
        return {};
    }

    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(pointsPerInch);
    writer.setTitle(m_title);
    writer.setCreator(m_creator);
    writer.setDocumentXmpMetadata(xmpMetadata(m_title, m_author, m_creator));
    writer.setPageLayout(pageLayoutForFormat(m_pageFormats.first()));

    QPainter painter;
    bool begun = false;
    int nextPageNumber = 1;
    const int total = int(m_containers.size());
    for (int index = 0; index < total; ++index) {
        ReportContainer *container = m_containers.at(index).get();
        if (!container)
            continue;
        if (m_delegate)
            m_delegate->reportPDFWriterDidStartCreatingPagesForReportContainer(this, container);
        Message error;
        ReportElementList elements = container->reportElements(&error);
        if (elements.isEmpty()) {
            m_error = error;
            qCWarning(lcReports).noquote() << "PDF not written:" << error.logLine();
            return {};
        }
        ReportController controller;
        controller.setStyle(container->style());
        controller.setPageBackgroundRenderer(container->pageBackgroundRenderer());
        controller.setStartPageNumber(nextPageNumber);
        controller.setReportElements(elements);
        QList<ReportPageFormat> formats = m_pageFormats;
        controller.layoutWithPageFormats(formats);
        const int pages = controller.pageCount();
        for (int page = 0; page < pages; ++page) {
            if (m_canceled) {
                qCInfo(lcReports) << "PDF writing cancelled";
                return {};
            }
            const ReportPageFormat format = controller.pageFormatOfPage(page);
            if (!begun) {
                writer.setPageLayout(pageLayoutForFormat(format));
                if (!painter.begin(&writer)) {
                    failWith(&m_error,
                        Message::make(ReportGeneratorKeys::TextTable, "_ReportPDFWriter_Error_NoPages")
                            .withDetail(QStringLiteral("the PDF painter did not start")),
                        lcReports());
                    return {};
                }
                begun = true;
            } else {
                writer.setPageLayout(pageLayoutForFormat(format));
                writer.newPage();
            }
            controller.drawPage(page, QRectF(), &painter);
            ++m_pageCount;
            if (m_delegate)
                m_delegate->reportPDFWriterDidReachLayoutCheckpoint(
                    this, float(page + 1) / pages, total, index);
        }
        nextPageNumber += pages;
        if (m_delegate)
            m_delegate->reportPDFWriterDidFinishedCreatingPagesForReportContainer(this, container);
        if (m_canceled) {
            qCInfo(lcReports) << "PDF writing cancelled";
            return {};
        }
    }
    if (!begun) {
        failWith(&m_error, Message::make(ReportGeneratorKeys::TextTable, "_ReportPDFWriter_Error_NoPages"),
            lcReports());
        return {};
    }
    if (!painter.end() || data.isEmpty()) {
        failWith(&m_error,
            Message::make(ReportGeneratorKeys::TextTable, "_ReportPDFWriter_Error_NoPages")
                .withDetail(QStringLiteral("the PDF could not be finished")),
            lcReports());
        return {};
    }
    return data;
}
