#pragma once

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

class QDataStream;
class QPageLayout;

// The format of one report page, in points: the paper's size, the edges of it a printer cannot
// print on (the border widths), and the margins around the page's content, which are at least
// the border widths. A page as tall as the greatest finite float never breaks (one continuous page).
class ReportPageFormat
{
public:
    static constexpr qreal unboundedPageHeight = 3.4028234663852886e38;
    // The least room around the content of a printed page: the page number, the ornaments and the
    // border live there.
    static constexpr qreal minimumSideMargin = 50;
    static constexpr qreal minimumTopMargin = 54;
    static constexpr qreal minimumBottomMargin = 58;
    // The room around the content of a continuous page.
    static constexpr qreal continuousPageMargin = 30;

    ReportPageFormat() = default;
    // A page of that size without borders, with the margins of a continuous page.
    explicit ReportPageFormat(const QSizeF &pageSize);

    // The formats of a page setup: the paper in its orientation, the printer's unprintable edges as
    // borders, and the setup's margins (no less than the minimum ones). One format serves every
    // page.
    static QList<ReportPageFormat> defaultPageFormatsWithPrintInfo(const QPageLayout &layout);

    QSizeF pageSize() const { return m_pageSize; }
    void setPageSize(const QSizeF &size) { m_pageSize = size; }
    // Top, right, bottom and left are QMarginsF's own fields.
    QMarginsF borderWidths() const { return m_borderWidths; }
    void setBorderWidths(const QMarginsF &borders) { m_borderWidths = borders; }
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &margins) { m_margins = margins; }

    bool isUnbounded() const { return m_pageSize.height() >= 1e37; }
    // Where the report's content goes, in page coordinates.
    QRectF contentRect() const;
    // Inside the borders: the part of the page that reaches paper.
    QRectF printableRect() const;

    bool operator==(const ReportPageFormat &other) const = default;

    friend QDataStream &operator<<(QDataStream &stream, const ReportPageFormat &format);
    friend QDataStream &operator>>(QDataStream &stream, ReportPageFormat &format);

private:
    QSizeF m_pageSize;
    QMarginsF m_borderWidths;
    QMarginsF m_margins {
        continuousPageMargin, continuousPageMargin, continuousPageMargin, continuousPageMargin};
};
