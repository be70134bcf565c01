/*
 * Lays out, draws, copies and stores a report's text, leaving the measuring and wrapping to
 * ReportTextLines. The element wraps its text for a width and holds the result only weakly; the
 * layout made from it copies the height and the line tops, and offers the breaks from those alone.
 * When a part is placed, its page piece takes a strong hold on the lines, and drawing and hit
 * testing then read them from the piece. Once no piece holds them, the next request wraps the text
 * again.
 */
#include "KinweaveCore/Reports/ReportTextElement.h"

#include "KinweaveCore/Reports/ReportElementLayout.h"
#include "KinweaveCore/Reports/ReportTextLines.h"

#include <QDataStream>
#include <QPainter>

#include <cmath>

// For tops 0, 10, 20, 30 and offset 100 this adds 110 as Poor, 120 as Good and 130 as Poor: the
// first break would leave one line before it, the last one line after it. Two lines give a single
// Poor break; one line or none gives nothing.
void appendBreaksBetweenLines(std::vector<ReportBreak> &breaks, qreal offset, const std::vector<qreal> &tops)
{
    const size_t count = tops.size();
    for (size_t i = 1; i < count; ++i) {
        const bool lonely = i == 1 || i == count - 1;
        breaks.push_back({offset + tops[i], lonely ? ReportBreak::Poor : ReportBreak::Good, 0});
    }
}

namespace {
// A text laid out keeps its height and where its lines begin; the lines themselves are held by the
// pieces of the pages that show them (and by the element while any are), so a long report holds the
// lines of a few pages only.
class ReportTextElementLayout : public ReportElementLayout
{
public:
    ReportTextElementLayout(
        std::shared_ptr<ReportTextElement> element, const std::shared_ptr<const ReportTextLines> &lines)
        : ReportElementLayout(std::move(element), lines->width(), lines->height())
    {
        const std::vector<ReportTextLines::Line> &all = lines->lines();
        // A single line has no break inside it, so its top is not kept.
        if (all.size() > 1) {
            m_lineTops.reserve(all.size());
            for (const ReportTextLines::Line &line : all)
                m_lineTops.push_back(line.top);
        }
    }

    void appendBreaks(std::vector<ReportBreak> &breaks, qreal offset) const override
    {
        appendBreaksBetweenLines(breaks, offset, m_lineTops);
    }

    qreal placePart(
        qreal from, qreal to, const QPointF &origin, std::vector<ReportPagePiece> &pieces) const override
    {
        const qreal height = ReportElementLayout::placePart(from, to, origin, pieces);
        // Relies on the base class having just appended this part's piece. Holding the lines there
        // keeps the element's weak pointer alive, so the pieces of one text share one wrapping.
        pieces.back().keep = lines();
        return height;
    }

    void drawPiece(QPainter *painter, const ReportPagePiece &piece) const override
    {
        linesOf(piece)->draw(painter, piece.rect.topLeft(), piece.from, piece.to);
    }

    QList<QVariantMap> attributesAtPoint(const ReportPagePiece &piece, const QPointF &point) const override
    {
        QList<QVariantMap> attributes;
        const std::shared_ptr<const ReportTextLines> lines = linesOf(piece);
        // The point is moved into the text's own coordinates: for a piece at y 50 showing the text
        // from 200, a point at y 60 falls at 210.
        const int run = lines->runAtPoint(point - piece.rect.topLeft() + QPointF(0, piece.from));
        if (run >= 0)
            attributes = lines->runs().at(run).attributes;
        // The run's attributes stay ahead of those the base class adds.
        attributes << ReportElementLayout::attributesAtPoint(piece, point);
        return attributes;
    }

private:
    std::shared_ptr<const ReportTextLines> lines() const
    {
        return static_cast<ReportTextElement &>(*m_element).linesForWidth(m_width);
    }
    // The cast holds because placePart stores nothing but ReportTextLines in keep; a piece without
    // them has the text wrapped again.
    std::shared_ptr<const ReportTextLines> linesOf(const ReportPagePiece &piece) const
    {
        if (piece.keep)
            return std::static_pointer_cast<const ReportTextLines>(piece.keep);
        return lines();
    }

    std::vector<qreal> m_lineTops;
};
} // namespace

ReportTextElement::ReportTextElement(const ReportRichText &text)
    : m_text(text)
{
}

void ReportTextElement::setText(const ReportRichText &text)
{
    m_text = text;
    // linesForWidth compares widths only, so lines of the old text still held by a piece would
    // otherwise be handed out for the new one.
    m_lines.reset();
    setNeedsLayout();
}

void ReportTextElement::setTextAndFixAttributes(const ReportRichText &text)
{
    ReportRichText fixed = text;
    fixed.fixAttributes();
    setText(fixed);
}

std::shared_ptr<const ReportTextLines> ReportTextElement::linesForWidth(qreal width)
{
    std::shared_ptr<const ReportTextLines> lines = m_lines.lock();
    if (!lines || std::abs(lines->width() - width) > 0.001) {
        lines = ReportTextLines::layout(m_text, width);
        m_lines = lines;
    }
    return lines;
}

std::unique_ptr<ReportElementLayout> ReportTextElement::newLayout(qreal width, const ReportLayoutContext &)
{
    return std::make_unique<ReportTextElementLayout>(
        std::static_pointer_cast<ReportTextElement>(shared_from_this()), linesForWidth(width));
}

std::shared_ptr<ReportBaseElement> ReportTextElement::copyElement(bool setOriginalElement) const
{
    // The copy constructor is protected, out of reach of std::make_shared, hence the plain new.
    std::shared_ptr<ReportTextElement> copy(new ReportTextElement(*this));
    linkCopy(copy.get(), setOriginalElement);
    return copy;
}

void ReportTextElement::writeContent(QDataStream &stream) const
{
    stream << m_text;
}

bool ReportTextElement::readContent(QDataStream &stream, int)
{
    stream >> m_text;
    return stream.status() == QDataStream::Ok;
}
