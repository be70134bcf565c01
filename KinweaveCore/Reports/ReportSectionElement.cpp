/*
 * Paints a shared background, with round corners if wanted, behind a group of stacked elements.
 * The element is the lasting part, which is copied, written and read; newLayout turns it into a
 * layout for one width. That layout takes over colour and radius when it is made and paints them
 * for each page piece, while ReportStackLayout stacks the children inside the padding.
 */
#include "KinweaveCore/Reports/ReportSectionElement.h"

#include "KinweaveCore/Reports/ReportElementLayout.h"

#include "KinweaveCore/Support/UntrustedStream.h"

#include <QDataStream>
#include <QPainter>
#include <QPainterPath>

namespace {
class ReportSectionElementLayout : public ReportStackLayout
{
public:
    ReportSectionElementLayout(
        std::shared_ptr<ReportSectionElement> section, qreal width, const ReportLayoutContext &context)
        : ReportStackLayout(section, section->childElements(), width, section->padding(), context)
        , m_color(section->backgroundColor())
        , m_radius(section->cornerRadius())
    {
    }

    // Each piece is painted as a full rectangle, whatever part of the section it shows, so with a
    // radius every part of a broken section has all four corners rounded.
    void drawPiece(QPainter *painter, const ReportPagePiece &piece) const override
    {
        if (!m_color.isValid() || m_color.alpha() == 0)
            return;
        // Pen, brush and render hint are changed below; whoever paints next with this painter must
        // get them back.
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_color);
        painter->setRenderHint(QPainter::Antialiasing);
        if (m_radius > 0)
            painter->drawRoundedRect(piece.rect, m_radius, m_radius);
        else
            painter->drawRect(piece.rect);
        painter->restore();
    }

private:
    QColor m_color;
    qreal m_radius;
};
} // namespace

ReportSectionElement::ReportSectionElement(const ReportSectionElement &other, bool setOriginalElement)
    : ReportContainerElement(other, setOriginalElement)
    , m_cornerRadius(other.m_cornerRadius)
{
}

std::unique_ptr<ReportElementLayout> ReportSectionElement::newLayout(
    qreal width, const ReportLayoutContext &context)
{
    // The section must already be owned by a shared_ptr, or shared_from_this throws.
    return std::make_unique<ReportSectionElementLayout>(
        std::static_pointer_cast<ReportSectionElement>(shared_from_this()), width, context);
}

std::shared_ptr<ReportBaseElement> ReportSectionElement::copyElement(bool setOriginalElement) const
{
    std::shared_ptr<ReportSectionElement> copy(new ReportSectionElement(*this, setOriginalElement));
    linkCopy(copy.get(), setOriginalElement);
    return copy;
}

void ReportSectionElement::writeContent(QDataStream &stream) const
{
    ReportContainerElement::writeContent(stream);
    // The radius follows the container's own content; readContent takes them in the same order.
    stream << double(m_cornerRadius);
}

bool ReportSectionElement::readContent(QDataStream &stream, int depth)
{
    if (!ReportContainerElement::readContent(stream, depth))
        return false;
    double radius = 0;
    stream >> radius;
    m_cornerRadius = radius;
    return stream.status() == QDataStream::Ok && UntrustedStream::isWithin(radius, 0, 1e6);
}
