#include "KinweaveCore/Reports/ReportTextElement.h"

#include "KinweaveCore/Reports/ReportElementLayout.h"
#include "KinweaveCore/Reports/ReportTextLines.h"

#include <QDataStream>
#include <QPainter>

#include <cmath>

namespace {
class ReportTextElementLayout : public ReportElementLayout
{
public:
    ReportTextElementLayout(
        std::shared_ptr<ReportBaseElement> element, std::shared_ptr<const ReportTextLines> lines)
        : ReportElementLayout(std::move(element), lines->width(), lines->height())
        , m_lines(std::move(lines))
    {
    }

    void appendBreaks(std::vector<ReportBreak> &breaks, qreal offset) const override
    {
        const std::vector<ReportTextLines::Line> &lines = m_lines->lines();
        const size_t count = lines.size();
        for (size_t i = 1; i < count; ++i) {
            // One line alone at the foot or the head of a page is taken only when nothing else fits.
            const bool lonely = i == 1 || i == count - 1;
            breaks.push_back({offset + lines[i].top, lonely ? ReportBreak::Poor : ReportBreak::Good, 0});
        }
    }

    void drawPiece(QPainter *painter, const ReportPagePiece &piece) const override
    {
        m_lines->draw(painter, piece.rect.topLeft(), piece.from, piece.to);
    }

    QList<QVariantMap> attributesAtPoint(const ReportPagePiece &piece, const QPointF &point) const override
    {
        QList<QVariantMap> attributes;
        const int run = m_lines->runAtPoint(point - piece.rect.topLeft() + QPointF(0, piece.from));
        if (run >= 0)
            attributes = m_lines->runs().at(run).attributes;
        attributes << ReportElementLayout::attributesAtPoint(piece, point);
        return attributes;
    }

private:
    std::shared_ptr<const ReportTextLines> m_lines;
};
} // namespace

ReportTextElement::ReportTextElement(const ReportRichText &text)
    : m_text(text)
{
}

void ReportTextElement::setText(const ReportRichText &text)
{
    m_text = text;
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
    if (!m_lines || std::abs(m_lines->width() - width) > 0.001)
        m_lines = ReportTextLines::layout(m_text, width);
    return m_lines;
}

std::unique_ptr<ReportElementLayout> ReportTextElement::newLayout(qreal width, const ReportLayoutContext &)
{
    return std::make_unique<ReportTextElementLayout>(shared_from_this(), linesForWidth(width));
}

std::shared_ptr<ReportBaseElement> ReportTextElement::copyElement(bool setOriginalElement) const
{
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
