/*
 * Measures a stack of elements once, when it is built, and afterwards cuts it into page parts from
 * the stored tops without measuring again. The constructor fixes where each child begins;
 * appendBreaks offers the places to cut, continuationHeight passes a cut to the child it falls in,
 * and placePart turns a range into pieces on a page. Adding or subtracting a child's top converts
 * between its coordinates and the stack's.
 */
#include "KinweaveCore/Reports/ReportElementLayout.h"

#include "KinweaveCore/Reports/ReportBaseElement.h"

#include <algorithm>

ReportElementLayout::ReportElementLayout(
    std::shared_ptr<ReportBaseElement> element, qreal width, qreal height)
    : m_element(std::move(element))
    , m_width(width)
    , m_height(height)
{
}

ReportElementLayout::~ReportElementLayout() = default;

qreal ReportElementLayout::placePart(
    qreal from, qreal to, const QPointF &origin, std::vector<ReportPagePiece> &pieces) const
{
    const qreal height = std::max<qreal>(0, to - from);
    pieces.push_back({this, QRectF(origin, QSizeF(m_width, height)), from, to});
    return height;
}

QList<QVariantMap> ReportElementLayout::attributesAtPoint(const ReportPagePiece &, const QPointF &) const
{
    return m_element ? m_element->attributes() : QList<QVariantMap>();
}

ReportStackLayout::ReportStackLayout(std::shared_ptr<ReportBaseElement> element,
    const QList<ReportBaseElement *> &children, qreal width, const QMarginsF &padding,
    const ReportLayoutContext &context)
    : ReportElementLayout(std::move(element), width, 0)
    , m_padding(padding)
{
    // Padding wider than the column would leave nothing or less, so children are laid out at a
    // width of at least 1.
    const qreal innerWidth = std::max<qreal>(1, width - padding.left() - padding.right());
    qreal y = padding.top();
    const ReportBaseElement *previous = nullptr;
    m_children.reserve(size_t(children.size()));
    m_tops.reserve(size_t(children.size()));
    for (ReportBaseElement *child : children) {
        if (!child)
            continue;
        // The two spacings add up and do not collapse: 14 after a table and 16 before a heading
        // leave 30.
        if (previous)
            y += previous->spacingAfter() + child->spacingBefore();
        std::unique_ptr<ReportElementLayout> layout = child->newLayout(innerWidth, context);
        if (!layout)
            continue;
        m_tops.push_back(y);
        y += layout->height();
        m_children.push_back(std::move(layout));
        previous = child;
    }
    m_contentBottom = y;
    m_height = y + padding.bottom();
}

void ReportStackLayout::appendBreaks(std::vector<ReportBreak> &breaks, qreal offset) const
{
    for (size_t i = 0; i < m_children.size(); ++i) {
        const ReportElementLayout *child = m_children[i].get();
        // No break is offered before the first child. A forced new page wins over keepWithNext of
        // the element before it.
        if (i > 0) {
            const ReportBaseElement *previous = m_children[i - 1]->element();
            int quality = ReportBreak::Good;
            if (child->element() && child->element()->startsNewPage())
                quality = ReportBreak::Forced;
            else if (previous && previous->keepWithNext())
                quality = ReportBreak::Poor;
            breaks.push_back({offset + m_tops[i], quality, 0});
        }
        child->appendBreaks(breaks, offset + m_tops[i]);
    }
}

qreal ReportStackLayout::continuationHeight(qreal from) const
{
    for (size_t i = 0; i < m_children.size(); ++i) {
        const qreal top = m_tops[i];
        // Strictly inside: a child that begins exactly at the cut starts whole and has nothing to
        // show again.
        if (from > top && from < top + m_children[i]->height())
            return m_children[i]->continuationHeight(from - top);
    }
    return 0;
}

qreal ReportStackLayout::placePart(
    qreal from, qreal to, const QPointF &origin, std::vector<ReportPagePiece> &pieces) const
{
    // Kept as an index, because the children's pieces may make the vector move its storage.
    const size_t ownPiece = pieces.size();
    if (m_element)
        pieces.push_back({this, QRectF(origin, QSizeF(m_width, 0)), from, to});
    qreal shift = 0;
    qreal bottom = to - from;
    for (size_t i = 0; i < m_children.size(); ++i) {
        const ReportElementLayout *child = m_children[i].get();
        const qreal top = m_tops[i];
        const qreal childBottom = top + child->height();
        if (childBottom <= from || top >= to)
            continue;
        const qreal partFrom = std::max<qreal>(0, from - top);
        const qreal partTo = std::min(to, childBottom) - top;
        if (partTo <= partFrom)
            continue;
        // With from 100, a child at 80 of height 50 gives its part 20 to 50 at the origin. If it
        // repeats a header of 15 it takes 45, so a next child at 140 lands at 55 instead of 40.
        const qreal y = origin.y() + shift + std::max<qreal>(0, top - from);
        const qreal placed =
            child->placePart(partFrom, partTo, QPointF(origin.x() + m_padding.left(), y), pieces);
        // A part that shows something again at its top (a table's header) moves what follows down.
        shift += placed - (partTo - partFrom);
        bottom = std::max(bottom, y + placed - origin.y());
    }
    const qreal height = std::max<qreal>(0, to - from) + shift;
    // The height is set only now, when the children's shifts are known.
    if (m_element)
        pieces[ownPiece].rect.setHeight(std::max(height, bottom));
    return height;
}
