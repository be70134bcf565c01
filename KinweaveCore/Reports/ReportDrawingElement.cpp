/*
 * Fits a drawing into the width and page height it is offered, turned by quarter turns, and paints
 * it. The element holds the settings and fittedSize computes the size from them; newLayout makes a
 * layout that takes over the drawing, the turns and that size. A layout therefore keeps painting
 * what it was made from, and each setter asks for a new one.
 */
#include "KinweaveCore/Reports/ReportDrawingElement.h"

#include "KinweaveCore/Reports/ReportDrawing.h"
#include "KinweaveCore/Reports/ReportElementLayout.h"

#include <QDataStream>
#include <QPainter>

#include <algorithm>

namespace {

class ReportDrawingElementLayout : public ReportElementLayout
{
public:
    ReportDrawingElementLayout(
        std::shared_ptr<ReportDrawingElement> element, qreal width, const ReportLayoutContext &context)
        : ReportElementLayout(element, width, 0)
        , m_drawing(element->drawing())
        , m_quarterTurns(element->quarterTurns())
    {
        const QSizeF size = element->fittedSize(width, context.maximumUnbreakableHeight);
        // Centred across the width: a drawing 300 wide in 500 starts at 100.
        m_rect = QRectF(QPointF((width - size.width()) / 2, 0), size);
        m_height = size.height();
    }

    void drawPiece(QPainter *painter, const ReportPagePiece &piece) const override
    {
        if (!m_drawing || m_rect.isEmpty())
            return;
        // piece.from is how far down the layout the piece starts, so the drawing's top moves up by
        // that much.
        const QRectF target = m_rect.translated(piece.rect.topLeft() - QPointF(0, piece.from));
        // The drawing is drawn upright into a box of its own proportions, then turned into place.
        const bool sideways = m_quarterTurns % 2 == 1;
        // A sideways place of 200 by 300 is drawn as 300 by 200 around its centre, and the
        // rotation makes it fill the place.
        const QSizeF upright = sideways ? m_rect.size().transposed() : m_rect.size();
        painter->save();
        painter->setClipRect(target, Qt::IntersectClip);
        painter->translate(target.center());
        painter->rotate(90.0 * m_quarterTurns);
        m_drawing->drawInRect(painter, QRectF(QPointF(-upright.width() / 2, -upright.height() / 2), upright));
        painter->restore();
    }

private:
    std::shared_ptr<const ReportDrawing> m_drawing;
    int m_quarterTurns;
    QRectF m_rect;
};

} // namespace

ReportDrawingElement::ReportDrawingElement(std::shared_ptr<const ReportDrawing> drawing)
    : m_drawing(std::move(drawing))
{
}

void ReportDrawingElement::setDrawing(std::shared_ptr<const ReportDrawing> drawing)
{
    m_drawing = std::move(drawing);
    setNeedsLayout();
}

void ReportDrawingElement::setQuarterTurns(int turns)
{
    // C++ remainders keep the sign, hence the added 4: -1 becomes 3, and 5 becomes 1.
    m_quarterTurns = ((turns % 4) + 4) % 4;
    setNeedsLayout();
}

void ReportDrawingElement::setReservedPageHeight(qreal height)
{
    m_reservedPageHeight = std::max<qreal>(0, height);
    setNeedsLayout();
}

void ReportDrawingElement::setScalesUp(bool scalesUp)
{
    m_scalesUp = scalesUp;
    setNeedsLayout();
}

// Example: a drawing of 800 by 400 with one quarter turn counts as 400 by 800. With width 500,
// page height 700 and 100 reserved, the scale is the smaller of 1.25 and 0.75, giving 300 by 600.
QSizeF ReportDrawingElement::fittedSize(qreal width, qreal pageContentHeight) const
{
    if (!m_drawing)
        return QSizeF(0, 0);
    QSizeF natural = m_drawing->naturalSize();
    if (natural.width() <= 0 || natural.height() <= 0 || width <= 0)
        return QSizeF(0, 0);
    // Turned before scaling, so both sides are compared with the room as they lie on the page.
    if (m_quarterTurns % 2 == 1)
        natural.transpose();
    qreal room = pageContentHeight - m_reservedPageHeight;
    // A page too short for the reserve still shows the drawing, as large as the page allows.
    if (room <= 0)
        room = pageContentHeight;
    qreal scale = std::min(width / natural.width(), room / natural.height());
    if (!m_scalesUp)
        scale = std::min<qreal>(scale, 1);
    return natural * std::max<qreal>(scale, 0);
}

std::unique_ptr<ReportElementLayout> ReportDrawingElement::newLayout(
    qreal width, const ReportLayoutContext &context)
{
    // shared_from_this needs the element to be owned by a shared_ptr already.
    return std::make_unique<ReportDrawingElementLayout>(
        std::static_pointer_cast<ReportDrawingElement>(shared_from_this()), width, context);
}

std::shared_ptr<ReportBaseElement> ReportDrawingElement::copyElement(bool setOriginalElement) const
{
    std::shared_ptr<ReportDrawingElement> copy(new ReportDrawingElement(*this));
    linkCopy(copy.get(), setOriginalElement);
    return copy;
}

void ReportDrawingElement::writeContent(QDataStream &stream) const
{
    // No drawing is written as an empty name and empty data, which read back as none.
    stream << (m_drawing ? m_drawing->drawingKindName() : QString())
           << (m_drawing ? m_drawing->drawingData() : QByteArray()) << qint32(m_quarterTurns)
           << double(m_reservedPageHeight) << m_scalesUp;
}

bool ReportDrawingElement::readContent(QDataStream &stream, int)
{
    QString kindName;
    QByteArray data;
    qint32 turns = 0;
    double reserved = 0;
    stream >> kindName >> data >> turns >> reserved >> m_scalesUp;
    if (stream.status() != QDataStream::Ok)
        return false;
    // A drawing of a kind this program does not know stays an empty place in the report.
    m_drawing = kindName.isEmpty() ? nullptr : ReportDrawing::drawingFromData(kindName, data);
    // Reading bypasses the setters, so their limits are applied here again: turns from 0 to 3, no
    // negative reserve.
    m_quarterTurns = ((turns % 4) + 4) % 4;
    m_reservedPageHeight = std::max(0.0, reserved);
    return true;
}
