/*
 * Lays out, draws and stores a picture with an optional title under it. The element holds the
 * content, and its setters mark it as needing layout; newLayout() then builds a layout object that
 * takes its own copy of the image and works out the geometry once, in its constructor. Drawing and
 * hit testing both read that geometry and place the title by the same formula, so a change to one
 * must be made in the other. writeContent() and readContent() are a pair that must keep the same
 * field order.
 */
#include "KinweaveCore/Reports/ReportImageElement.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Reports/ReportElementLayout.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "KinweaveCore/Reports/ReportTextLines.h"
#include "KinweaveCore/Support/UntrustedStream.h"

#include <QDataStream>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace {
// The room between a picture and its title, and the least width of a title under a small picture.
constexpr qreal titleGap = 4;
constexpr qreal minimumTitleWidth = 200;

class ReportImageElementLayout : public ReportElementLayout
{
public:
    ReportImageElementLayout(
        std::shared_ptr<ReportImageElement> image, qreal width, const ReportLayoutContext &context)
        : ReportElementLayout(image, width, 0)
        , m_image(image->image())
    {
        QSizeF size = image->elementSize();
        // isEmpty() is true when either side is zero or less, so an element size with just one
        // side set also falls back to the image's own size.
        if (size.isEmpty())
            size = BRDrawing_ImagesHelper::sizeOfPlattformImage(m_image);
        if (size.isEmpty())
            size = QSizeF(0, 0);
        if (image->horizontalElementWidth() == ReportImageElement::FullWidth && size.width() > 0)
            size = QSizeF(width, size.height() * width / size.width());
        else if (size.width() > width)
            size = QSizeF(width, size.height() * width / size.width());
        // Taken before the picture is shrunk to the page's height, so the title keeps the wider
        // room. A picture 50 wide gets a title width of 200 in a column of 500, but 150 in a
        // column of 150.
        qreal titleWidth = std::min(width, std::max(size.width(), minimumTitleWidth));
        if (!image->title().isEmpty())
            m_title = ReportTextLines::layout(image->title(), titleWidth);
        const qreal titleHeight = m_title ? m_title->height() + titleGap : 0;
        // Never taller than a page: the whole picture and its title go on one.
        const qreal room = context.maximumUnbreakableHeight - titleHeight;
        // In a column of 500, a 1000 x 800 picture has already become 500 x 400. With 300 of
        // height allowed and 24 taken by the title, room is 276 and the picture ends at 345 x 276.
        if (size.height() > room && room > 0 && size.height() > 0)
            size = QSizeF(size.width() * room / size.height(), room);
        qreal x = 0;
        const Qt::Alignment alignment = image->alignment();
        if (alignment & Qt::AlignRight)
            x = width - size.width();
        else if (alignment & Qt::AlignHCenter)
            x = (width - size.width()) / 2;
        m_imageRect = QRectF(QPointF(x, 0), size);
        // With a picture 50 wide at the right of a column of 500, x is 450 and centring a title
        // 200 wide gives 375; the clamp pulls it back to 300, so it ends at the column's edge.
        // titleWidth is at most width, which keeps the clamp's upper bound from going below zero.
        m_titleX = (alignment & Qt::AlignLeft)
            ? x
            : std::clamp(x + (size.width() - titleWidth) / 2, 0.0, width - titleWidth);
        m_height = size.height() + titleHeight;
    }

    void drawPiece(QPainter *painter, const ReportPagePiece &piece) const override
    {
        // Moves layout coordinates onto the page: what lies at height piece.from lands on the
        // piece's top edge.
        const QRectF target = m_imageRect.translated(piece.rect.topLeft() - QPointF(0, piece.from));
        if (!m_image.isNull() && !target.isEmpty()) {
            const QPaintEngine *engine = painter->paintEngine();
            const bool vector =
                engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::Picture);
            // A PDF or a recorded picture may be shown enlarged later, so it gets the image in
            // full resolution.
            if (vector) {
                painter->drawImage(target, m_image);
            } else {
                // On screen the picture is scaled once for the size it is shown at.
                const qreal scale = std::hypot(painter->transform().m11(), painter->transform().m12())
                    * (painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
                // A 100 x 50 target at zoom 2 and device pixel ratio 2 needs 400 x 200 pixels. At
                // least 1 x 1 is asked for, because scaling to an empty size gives a null image.
                const QSize pixels = (target.size() * scale).toSize().expandedTo(QSize(1, 1));
                if (m_scaled.size() != pixels)
                    m_scaled = m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                painter->drawImage(target, m_scaled);
            }
        }
        if (m_title)
            m_title->draw(painter,
                QPointF(piece.rect.left() + m_titleX,
                    piece.rect.top() - piece.from + m_imageRect.bottom() + titleGap),
                0, m_title->height() + 1);
    }

    // Attributes of the title run under the point come before those of the base class; a negative
    // run index means no run was hit.
    QList<QVariantMap> attributesAtPoint(const ReportPagePiece &piece, const QPointF &point) const override
    {
        QList<QVariantMap> attributes;
        if (m_title) {
            const QPointF inTitle = point
                - QPointF(piece.rect.left() + m_titleX,
                    piece.rect.top() - piece.from + m_imageRect.bottom() + titleGap);
            const int run = m_title->runAtPoint(inTitle);
            if (run >= 0)
                attributes = m_title->runs().at(run).attributes;
        }
        attributes << ReportElementLayout::attributesAtPoint(piece, point);
        return attributes;
    }

private:
    QImage m_image;
    // A cache filled by the const drawPiece(), hence mutable. Its pixel size is enough as a key,
    // since m_image is set in the constructor alone and setImage() asks for a new layout.
    mutable QImage m_scaled;
    QRectF m_imageRect;
    std::shared_ptr<const ReportTextLines> m_title;
    qreal m_titleX = 0;
};
} // namespace

ReportImageElement::ReportImageElement(const QImage &image, const QSizeF &size)
    : m_image(image)
    , m_elementSize(size)
{
}

void ReportImageElement::setImage(const QImage &image)
{
    m_image = image;
    setNeedsLayout();
}

void ReportImageElement::setTitle(const ReportRichText &title)
{
    m_title = title;
    setNeedsLayout();
}

void ReportImageElement::setHorizontalElementWidth(int width)
{
    m_horizontalElementWidth = width;
    setNeedsLayout();
}

void ReportImageElement::setElementSize(const QSizeF &size)
{
    m_elementSize = size;
    setNeedsLayout();
}

void ReportImageElement::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    setNeedsLayout();
}

std::unique_ptr<ReportElementLayout> ReportImageElement::newLayout(
    qreal width, const ReportLayoutContext &context)
{
    // shared_from_this() requires the element to be owned by a shared_ptr already.
    return std::make_unique<ReportImageElementLayout>(
        std::static_pointer_cast<ReportImageElement>(shared_from_this()), width, context);
}

std::shared_ptr<ReportBaseElement> ReportImageElement::copyElement(bool setOriginalElement) const
{
    // The copy constructor is protected, so make_shared could not call it.
    std::shared_ptr<ReportImageElement> copy(new ReportImageElement(*this));
    linkCopy(copy.get(), setOriginalElement);
    return copy;
}

void ReportImageElement::writeContent(QDataStream &stream) const
{
    // The qint32 casts fix the stored size of these fields whatever the size of the types in
    // memory.
    stream << BRDrawing_ImagesHelper::pngDataFromPlatformImage(m_image) << m_title
           << qint32(m_horizontalElementWidth) << m_elementSize << qint32(m_alignment);
}

bool ReportImageElement::readContent(QDataStream &stream, int)
{
    QByteArray png;
    qint32 width = 0;
    qint32 alignment = 0;
    stream >> png >> m_title >> width >> m_elementSize >> alignment;
    m_image = BRDrawing_ImagesHelper::createImageRefFromData(png);
    m_horizontalElementWidth = width;
    m_alignment = Qt::Alignment(alignment);
    // A size no page holds would be laid out and drawn with undefined results.
    const double largest = ReportTableElement::maximumSpacing;
    // One status check covers all the reads above, as QDataStream keeps its first error. The
    // members are already overwritten here, so after false the element holds whatever was read.
    return stream.status() == QDataStream::Ok && width >= 0 && width <= largest
        && UntrustedStream::isWithin(m_elementSize.width(), 0, largest)
        && UntrustedStream::isWithin(m_elementSize.height(), 0, largest);
}
