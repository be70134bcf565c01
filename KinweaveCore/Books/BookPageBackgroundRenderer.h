#pragma once

#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"

#include <QColor>

// The page background of a book's pages: the report background (border, ornaments, watermark) under
// a ground in the chapter's colour drawn by the book's renderer style, and the page number where the
// book puts it, in the book's page number colour.
class BookPageBackgroundRenderer : public ReportPageBackgroundRenderer
{
public:
    enum RendererStyle : int {
        PlainStyle = 0, // no coloured ground
        BandStyle = 1, // a band across the top of the page
        PageStyle = 2, // the whole page in a light shade of the colour
        MarginStyle = 3, // a strip along the outer edge
        TabStyle = 4, // a tab at the outer edge that holds the page number
    };
    enum PageNumberPosition : int { PageNumberAtBottom = 0, PageNumberAtTop = 1, NoPageNumber = 2 };
    // The share of the page's height the band takes, and of its width the margin strip takes.
    static constexpr qreal bandHeightShare = 0.12;
    static constexpr qreal marginWidthShare = 0.06;

    int rendererStyle() const { return m_rendererStyle; }
    void setRendererStyle(int style) { m_rendererStyle = style; }
    QColor chapterColor() const { return m_chapterColor; }
    void setChapterColor(const QColor &color) { m_chapterColor = color; }
    // How many pages from the report's first get the coloured ground; -1 every page.
    int colorizedPageCount() const { return m_colorizedPageCount; }
    void setColorizedPageCount(int count) { m_colorizedPageCount = count; }
    int pageNumberPosition() const { return m_pageNumberPosition; }
    void setPageNumberPosition(int position) { m_pageNumberPosition = position; }
    QColor pageNumberColor() const { return m_pageNumberColor; }
    void setPageNumberColor(const QColor &color) { m_pageNumberColor = color; }

    // Whether the page of that index within the report (from 0) gets the coloured ground.
    bool isColorizedPage(int pageIndex) const;
    // Where the ground is drawn on a page of that size, index within the report and number in the
    // document (the outer edge follows the number); empty for none.
    QRectF groundRect(const QSizeF &pageSize, int pageIndex, int pageNumber) const;

    void drawPageBackground(QPainter *painter, const ReportPageFormat &format, int pageNumber) const override;
    void drawPageForeground(QPainter *painter, const ReportPageFormat &format, int pageNumber) const override;

private:
    int m_rendererStyle = PlainStyle;
    QColor m_chapterColor;
    int m_colorizedPageCount = -1;
    int m_pageNumberPosition = PageNumberAtBottom;
    QColor m_pageNumberColor;
};
