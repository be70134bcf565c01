/*
 * Prints a view page by page on a paged device, in a fixed order: save the layout, drop the
 * margins, let the view prepare, draw, let the view finish, restore the layout. The last two steps
 * run even when nothing could be printed.
 */
#include "app/MainWindow/PageRangePrintingProtocol.h"

#include <QPagedPaintDevice>
#include <QPainter>

bool PageRangePrintingProtocol::printPages(PageRangePrintingProtocol *pages, QPagedPaintDevice *device)
{
    if (!pages || !device)
        return false;
    // The paper from its corner on: the view places each part inside the page's borders itself.
    const QPageLayout chosen = device->pageLayout();
    device->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    pages->beginDocument();
    int firstPage = 1;
    int pageCount = 0;
    bool printed = false;
    // Asked only after beginDocument, since the view's layout for the paper may decide its pages.
    if (pages->knowsPageRange(&firstPage, &pageCount) && pageCount > 0) {
        QPainter painter;
        if (painter.begin(device)) {
            const qreal scale = device->logicalDpiX() / 72.0;
            for (int page = firstPage; page < firstPage + pageCount; ++page) {
                // A new device already has its first page. Pages 2 to 4 therefore need two calls,
                // before 3 and 4.
                if (page != firstPage)
                    device->newPage();
                const QRectF part = pages->rectForPage(page);
                if (part.isEmpty())
                    continue;
                painter.save();
                painter.scale(scale, scale);
                // Works in points because the scale is already set: a part starting at y 700 with
                // location y 36 is moved by -664.
                painter.translate(pages->locationOfPrintRect(page) - part.topLeft());
                painter.setClipRect(part);
                pages->drawRectForPrinting(&painter, part);
                painter.restore();
            }
            printed = painter.end();
        }
    }
    pages->endDocument();
    device->setPageLayout(chosen);
    return printed;
}
