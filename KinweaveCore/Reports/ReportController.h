#pragma once

#include "KinweaveCore/Reports/ReportBaseElement.h"
#include "KinweaveCore/Reports/ReportElementLayout.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QVariantMap>

#include <memory>
#include <vector>

class BaseReportGeneratorBaseStyle;
class QPainter;
class ReportControllerDelegateProtocol;
class ReportPageBackgroundRenderer;
class ReportStackLayout;

// Lays a report's elements out on pages and draws, hit-tests and archives them: one layout and one
// drawing for the screen, PDF files and the printer.
//
// The controller owns the elements at the top of its report. Laying out takes the page formats in
// order (the last one serves every further page); pages break where the elements allow it (between
// elements and lines, between table rows, never after a heading), and a table that goes on to a page
// shows its header rows again. A format of unbounded height gives one page as tall as the content.
//
// Coordinates are points with the origin at the page's top left corner.
class ReportController
{
public:
    static constexpr char archiveMagic[] = "KWRP";
    static constexpr quint32 archiveVersion = 1;

    ReportController();
    ~ReportController();
    ReportController(const ReportController &) = delete;
    ReportController &operator=(const ReportController &) = delete;

    std::shared_ptr<BaseReportGeneratorBaseStyle> style() const { return m_style; }
    void setStyle(std::shared_ptr<BaseReportGeneratorBaseStyle> style) { m_style = std::move(style); }
    // The elements become the report's (an element already in a report or a container is left out).
    void setReportElements(const ReportElementList &elements);
    QList<ReportBaseElement *> reportElements() const;
    const ReportElementList &reportElementList() const { return m_elements; }
    void removeReportElement(ReportBaseElement *element);

    std::shared_ptr<ReportPageBackgroundRenderer> pageBackgroundRenderer() const { return m_renderer; }
    void setPageBackgroundRenderer(std::shared_ptr<ReportPageBackgroundRenderer> renderer);
    // The number of the first page.
    int startPageNumber() const { return m_startPageNumber; }
    void setStartPageNumber(int number) { m_startPageNumber = number; }
    ReportControllerDelegateProtocol *reportControllerDelegate() const { return m_delegate; }
    void setReportControllerDelegate(ReportControllerDelegateProtocol *delegate) { m_delegate = delegate; }

    void layoutWithPageFormats(QList<ReportPageFormat> &formats);
    int pageCount() const;
    // The page's format; a page of unbounded height answers the height its content takes.
    ReportPageFormat pageFormatOfPage(int page) const;
    // Draws the part of the page inside dirtyRect (page coordinates): background, elements, page
    // number.
    void drawPage(int page, const QRectF &dirtyRect, QPainter *painter);
    // The innermost element at a point of the page, and what a click there answers: the
    // attributes of the innermost element under the point that has any (a text run's first).
    ReportBaseElement *elementAtPosition(const QPointF &position, int page, QList<QVariantMap> *attributes);
    // The pieces of the page, parents before the elements inside them. Only the pages asked for last
    // keep their pieces (see placedPagesKept): the answer holds until another page is asked for.
    const std::vector<ReportPagePiece> &piecesOfPage(int page);
    // How many pages keep their pieces at once: the pages on screen, or the one a PDF file writes.
    static constexpr int placedPagesKept = 8;

    // The report as data (elements, style, page background, first page number), and back; none and
    // one log line for data that is damaged, not a report or written by a newer version.
    //
    // The data is our own format, read field by field, never a general object archive, so what a
    // saved report holds can only ever make report elements:
    //   "KWRP", quint32 version (archiveVersion; a larger one is refused, never guessed at),
    //   bool hasStyle [QString style identifier, double font scaling],
    //   bool hasRenderer [the page background's fields, ReportPageBackgroundRenderer's operator<<],
    //   qint32 first page number, qint32 element count, then each element as
    //   ReportBaseElement::writeElement writes it (kind, common fields, the kind's own content,
    //   nested elements to a bounded depth),
    // all in QDataStream's Qt 6.4 encoding (big-endian). Readers check the stream after every part.
    QByteArray dataFromReportController() const;
    static std::unique_ptr<ReportController> reportControllerFromData(const QByteArray &data);

    // An element of the report changed: it is laid out again with the last page formats.
    void setNeedsLayout() { m_needsLayout = true; }
    void elementDidChange(ReportBaseElement *element);

private:
    struct Page
    {
        ReportPageFormat format;
        qreal from = 0;
        qreal to = 0;
        bool placed = false;
        std::vector<ReportPagePiece> pieces;
    };

    void layoutIfNeeded();
    void paginate(const std::vector<ReportBreak> &breaks, qreal height);
    void adoptElements(bool adopt);

    std::shared_ptr<BaseReportGeneratorBaseStyle> m_style;
    ReportElementList m_elements;
    std::shared_ptr<ReportPageBackgroundRenderer> m_renderer;
    int m_startPageNumber = 1;
    ReportControllerDelegateProtocol *m_delegate = nullptr;
    QList<ReportPageFormat> m_formats;
    std::unique_ptr<ReportStackLayout> m_root;
    std::vector<Page> m_pages;
    // The pages that hold their pieces, the one asked for last at the end.
    std::vector<int> m_placedPages;
    bool m_needsLayout = false;
    bool m_laidOut = false;
};
