#pragma once

#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QVariantMap>

#include <memory>
#include <vector>

class QPainter;
class ReportBaseElement;
class ReportElementLayout;

// What an element's layout may rely on besides its width.
struct ReportLayoutContext
{
    // The tallest piece that cannot be broken may be: the content height of a page (images are
    // scaled down to it).
    qreal maximumUnbreakableHeight = 1e9;
};

// A place where a report may go on to the next page, in the coordinates of the element that
// reports it.
struct ReportBreak
{
    enum Quality : int {
        // Against a rule (a heading left alone, one line of a paragraph left behind): taken only when
        // no good place fits.
        Poor = 1,
        Good = 2,
        // The page ends here whatever room is left.
        Forced = 3,
    };
    qreal y;
    int quality;
    // What a page that begins here shows again at its top first (a table's header rows).
    qreal repeatedHeight;
};

// One element's part on one page: where it lies on the page and which part of the element it is
// (from and to in the element's own coordinates).
struct ReportPagePiece
{
    const ReportElementLayout *layout;
    QRectF rect;
    qreal from;
    qreal to;
    // What the piece needs while the page is shown and no layout keeps: a table's rows laid out for
    // this page alone, a text's lines.
    std::shared_ptr<const void> keep = {};
};

// An element laid out at one width: its height, where it may be broken between pages, and how a
// part of it is placed, drawn and hit.
class ReportElementLayout
{
public:
    ReportElementLayout(std::shared_ptr<ReportBaseElement> element, qreal width, qreal height);
    virtual ~ReportElementLayout();
    ReportElementLayout(const ReportElementLayout &) = delete;
    ReportElementLayout &operator=(const ReportElementLayout &) = delete;

    ReportBaseElement *element() const { return m_element.get(); }
    qreal width() const { return m_width; }
    qreal height() const { return m_height; }
    // Cells take their row's height.
    virtual void setHeight(qreal height) { m_height = height; }
    // Where the element's content ends (a cell's content may end above the cell's foot).
    virtual qreal contentBottom() const { return m_height; }

    // Appends the places, above 0 and below the height, where the element may be broken, moved
    // by offset, in ascending order.
    virtual void appendBreaks(std::vector<ReportBreak> &, qreal) const { }
    // The room a part beginning at from shows again first.
    virtual qreal continuationHeight(qreal) const { return 0; }
    // Appends the pieces of the part [from, to), its top at origin: this element's own piece first,
    // then those of the elements inside. Answers the part's height on the page.
    virtual qreal placePart(
        qreal from, qreal to, const QPointF &origin, std::vector<ReportPagePiece> &pieces) const;
    // Draws the element's own look of a piece (not that of the elements inside).
    virtual void drawPiece(QPainter *, const ReportPagePiece &) const { }
    // What a click at a point of the page inside the piece answers: the element's attributes, and
    // those of the text run there.
    virtual QList<QVariantMap> attributesAtPoint(const ReportPagePiece &piece, const QPointF &point) const;

protected:
    std::shared_ptr<ReportBaseElement> m_element;
    qreal m_width;
    qreal m_height;
};

// Elements stacked from the top down inside padding: the top of a report, a section's and a cell's
// content. Breaks fall between elements (never after one kept with the next) and inside them.
class ReportStackLayout : public ReportElementLayout
{
public:
    ReportStackLayout(std::shared_ptr<ReportBaseElement> element, const QList<ReportBaseElement *> &children,
        qreal width, const QMarginsF &padding, const ReportLayoutContext &context);

    qreal contentBottom() const override { return m_contentBottom; }
    void appendBreaks(std::vector<ReportBreak> &breaks, qreal offset) const override;
    qreal continuationHeight(qreal from) const override;
    qreal placePart(
        qreal from, qreal to, const QPointF &origin, std::vector<ReportPagePiece> &pieces) const override;

    const std::vector<std::unique_ptr<ReportElementLayout>> &children() const { return m_children; }
    const std::vector<qreal> &childTops() const { return m_tops; }

private:
    QMarginsF m_padding;
    std::vector<std::unique_ptr<ReportElementLayout>> m_children;
    std::vector<qreal> m_tops;
    qreal m_contentBottom = 0;
};
