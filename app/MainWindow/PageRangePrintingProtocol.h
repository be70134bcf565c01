#pragma once

#include <QPointF>
#include <QRectF>

// A view the document prints page by page, as the view lays itself out, in place of one picture of
// the view fitted to the paper. Pages count from 1; the view's coordinates are points.
class QPagedPaintDevice;
class QPainter;

class PageRangePrintingProtocol
{
public:
    // Prints the pages on the device (a printer, a PDF file), each page's part at its size
    // and where it lies on the paper; the device's page layout is the view's for the print and comes
    // back after. Answers whether pages were made.
    static bool printPages(PageRangePrintingProtocol *pages, QPagedPaintDevice *device);

    virtual ~PageRangePrintingProtocol() = default;

    // Answers whether the view knows its pages, and then the first page and their count.
    virtual bool knowsPageRange(int *firstPage, int *pageCount) = 0;
    // The part of the view that goes on that page; the zero rectangle for a page that is none.
    virtual QRectF rectForPage(int page) = 0;
    // Where on the paper, in points from its top left corner, that part goes.
    virtual QPointF locationOfPrintRect(int) { return QPointF(); }
    // Draws the part of the view (view coordinates) into the painter of the paper, as it draws on
    // screen but without what only the screen shows; text and lines stay text and lines.
    virtual void drawRectForPrinting(QPainter *painter, const QRectF &rect) = 0;
    // Around the printing: the view lays itself out for the paper and back.
    virtual void beginDocument() { }
    virtual void endDocument() { }
};
