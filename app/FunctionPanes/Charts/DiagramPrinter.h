#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>

#include <optional>

class DiagramObjectsContainer;
class QPainter;
class QPrinter;

// Prints a chart from its container, never from the view on screen. With the container's page grid
// the chart goes across the grid page by page, optionally without its empty pages, with page
// numbers, an overlap between neighbouring pages and dashed cut marks; without one the whole chart
// is fitted and centred on one page of the container's last print settings.
//
// The printer is a view that exists only for printing: its coordinates are printed points, y growing
// downwards, and the print system asks it page by page as below; print() plays the print system on a
// printer. It lives for one print and never changes the container.
class DiagramPrinter
{
public:
    explicit DiagramPrinter(DiagramObjectsContainer *container);

    DiagramObjectsContainer *objectsContainer() const { return m_objectsContainer; }
    QRectF frame() const { return m_frame; }
    QRectF bounds() const { return QRectF(QPointF(), m_frame.size()); }
    bool isFlipped() const { return true; }

    // The print system's calls. Pages are numbered from 1.
    bool knowsPageRange(int *firstPage, int *pageCount) const;
    QRectF rectForPage(int pageNumber) const;
    void beginDocument();
    void endDocument();
    void beginPageInRect(const QRectF &rect, const QPointF &placement);
    void endPage();
    // Draws the page of rect; context has the printer's coordinates transformed to the view's.
    void drawRect(const QRectF &rect, QPainter *context);

    int currentPageNumber() const { return m_currentPageNumber; }
    QRectF currentPageRect() const { return m_currentPageRect; }

    // One page at its place: context draws in printed points with the page's top-left corner at
    // its origin.
    void printPage(int pageNumber, QPainter *context);
    // Every page of the range on a sheet of printer, at the top-left of its printable area. Answers
    // false when the printer could not be started.
    bool print(QPrinter *printer);

private:
    bool isPaginated() const;
    bool omitsEmptyPages() const;

    QPointer<DiagramObjectsContainer> m_objectsContainer;
    // When empty pages are left out: the grid indexes of the pages with content, taken at creation.
    std::optional<QList<int>> m_pageIndexesToPrint;
    int m_currentPageNumber = 0;
    QRectF m_currentPageRect;
    QRectF m_frame;
};
