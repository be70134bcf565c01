#pragma once

#include "KinweaveCore/Reports/ReportPageFormat.h"
#include "KinweaveCore/Support/Message.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class QPagedPaintDevice;
class ReportContainer;
class ReportPDFWriterDelegateProtocol;

// Writes reports as one PDF document: each report laid out on the page formats and drawn page by
// page through the same layout and drawing the screen and the printer use. Page numbers run on from
// one report to the next. Runs synchronously; the delegate hears of each report and of the pages
// made, and may cancel, after which the writer answers no data.
//
// In book mode the reports are the parts of one book: a part that cannot be made is left out (the
// book's error check told the user before), and when a report shows the pages of the book's parts
// (a table of contents) every report is laid out first, the contents made again with the pages
// found, and again while its own length moves them, before any page is drawn.
class ReportPDFWriter
{
public:
    static constexpr int standardMode = 0;
    static constexpr int bookMode = 1;

    ReportPDFWriter(QList<std::shared_ptr<ReportContainer>> containers, QList<ReportPageFormat> pageFormats);
    ~ReportPDFWriter();
    ReportPDFWriter(const ReportPDFWriter &) = delete;
    ReportPDFWriter &operator=(const ReportPDFWriter &) = delete;

    // The file name for a PDF of that title: a "/" (which no file name here can hold) becomes a
    // blank, and ".pdf" is added unless the name already ends in ".pdf", in any case. An empty title
    // gives the unnamed title.
    static QString pdfFileName(const QString &title);
    // The paper of a page format, for a PDF file or a printer: a standard paper turned sideways is
    // that paper in landscape orientation, any other size its own.
    static QPageLayout pageLayoutForFormat(const ReportPageFormat &format);

    void setReportPDFWriterDelegate(ReportPDFWriterDelegateProtocol *delegate) { m_delegate = delegate; }
    ReportPDFWriterDelegateProtocol *reportPDFWriterDelegate() const { return m_delegate; }
    // bookMode for books; standardMode otherwise.
    void setReportPDFWriterMode(int mode) { m_mode = mode; }
    int reportPDFWriterMode() const { return m_mode; }
    // The document information of the PDF.
    void setPdfInfo_Title(const QString &title) { m_title = title; }
    void setPdfInfo_Author(const QString &author) { m_author = author; }
    void setPdfInfo_Creator(const QString &creator) { m_creator = creator; }
    QString pdfInfo_Title() const { return m_title; }
    QString pdfInfo_Author() const { return m_author; }
    QString pdfInfo_Creator() const { return m_creator; }

    // The PDF; no data when a report cannot be made, no page results, or the writer was cancelled
    // (lastError says why).
    QByteArray generatePDFData();
    // The same PDF written to the device as its pages are drawn (a report of thousands of pages is
    // never held whole in memory). False, with lastError, as for generatePDFData.
    bool writePDF(QIODevice *device);
    // Into a file at path, whole or not at all: an old file there stays when anything fails.
    bool writePDFToFile(const QString &path);
    // The same pages drawn on another paged device (a printer): vector drawing, page for page what
    // the PDF holds. The device's page layout is set for each page and comes back after. False when
    // nothing was drawn (lastError says why) or the writer was cancelled.
    bool drawPagesOnDevice(QPagedPaintDevice *device);
    const Message &lastError() const { return m_error; }
    // The number of pages of the last PDF made.
    int pageCount() const { return m_pageCount; }

    void cancelPDFGeneration() { m_canceled = true; }
    bool pdfGenerationHasBeenCanceled() const { return m_canceled; }

private:
    struct LaidOutReport;
    class PageSink;

    bool writePages(PageSink &sink);
    // Lays the report out; in book mode a report that cannot be made gets no pages. False when the
    // writing must stop. The progress told while it is made runs from 0 to makingShare.
    bool layOut(int index, LaidOutReport &report, float makingShare);
    // The progress told while its pages are drawn runs from drawnFrom to 1.
    bool drawReport(int index, LaidOutReport &report, int firstPageNumber, PageSink &sink, float drawnFrom);
    // The page of every part of a book that the laid-out reports name.
    static QHash<QString, int> pagesOfBookParts(std::vector<LaidOutReport> &reports);
    bool stopIfCanceled();

    QList<std::shared_ptr<ReportContainer>> m_containers;
    QList<ReportPageFormat> m_pageFormats;
    ReportPDFWriterDelegateProtocol *m_delegate = nullptr;
    int m_mode = 0;
    QString m_title;
    QString m_author;
    QString m_creator;
    Message m_error;
    int m_pageCount = 0;
    bool m_canceled = false;
};
