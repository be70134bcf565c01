/*
 * Holds what the drawn list cells have in common: measuring and eliding texts, a shared layout,
 * painting and tool tips. A subclass fills the fields and computes their frames; paint and
 * toolTipAt then just read those records, through the lists of registered fields and images. One
 * cell serves many rows in turn, so each layout has to reset what the previous row left, such as
 * hidden flags and frames.
 */
#include "app/Lists/SectionedListBaseCellView.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

// The height is the font's line height and doesn't depend on the text, so an empty field still has
// one.
QSize SectionedListBaseCellView::TextField::fittedSize() const
{
    const QFontMetrics metrics(font);
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

// A text exactly as wide as its frame counts as fitting: 100 in 100 is whole, 101 is truncated.
bool SectionedListBaseCellView::TextField::isTruncated() const
{
    return !text.isEmpty() && fittedSize().width() > frame.width();
}

QString SectionedListBaseCellView::TextField::displayedText() const
{
    // A layout in a very narrow cell can give a negative width, which is treated as 0.
    return QFontMetrics(font).elidedText(text, elideMode, std::max(0, frame.width()));
}

// The lists keep pointers to the cell's own members, which is why the class can't be copied. The
// order of adding is the order of painting and of the tool tip search.
SectionedListBaseCellView::SectionedListBaseCellView()
{
    setUpNameField(m_textField);
    addTextField(&m_textField);
    addImageView(&m_imageView);
}

SectionedListBaseCellView::~SectionedListBaseCellView() = default;

void SectionedListBaseCellView::sectionedListViewConfigureCellViewWithObject(
    SectionedListView *, KeyValueCoding *)
{
}

void SectionedListBaseCellView::setFrameSize(const QSize &size)
{
    // Stored before the layout, which reads the size from the cell.
    m_size = size;
    layoutSectionedListBaseCellView();
}

void SectionedListBaseCellView::setBackgroundStyleDark(bool dark)
{
    // Set before the hook, since overrides ask isBackgroundStyleDark() for their colours.
    m_dark = dark;
    backgroundStyleChanged();
}

void SectionedListBaseCellView::setUpNameField(TextField &field)
{
    field.font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(12);
    field.elideMode = Qt::ElideMiddle;
    field.toolTipWhenTruncated = true;
}

void SectionedListBaseCellView::setUpSecondLineField(TextField &field, bool monospaced)
{
    field.font = monospaced ? BRDrawing_FontsHelper::defaultMonospacedPlattformFontOfSize(10)
                            : BRDrawing_FontsHelper::defaultPlattformFontOfSize(10);
    field.elideMode = Qt::ElideMiddle;
    field.alignment = Qt::AlignLeft | Qt::AlignTop;
}

// With a height of 40 and a text height of 15 the field starts at y + 12, from 12.5 rounded down.
// A field taller than the space sticks out on both sides.
void SectionedListBaseCellView::centreVertically(TextField &field, int x, int width, int y, int height)
{
    const int h = field.fittedSize().height();
    field.frame = QRect(x, y + int(std::floor((height - h) / 2.0)), width, h);
}

// In a 300 x 40 cell with the default border 2 and spacing 4, the picture square is 36 wide and
// the text starts at 2 + 36 + 4 = 42. The picture's own frame is left to the caller.
int SectionedListBaseCellView::layoutObjectCell(
    const QList<ImageView *> &rightIcons, bool placeIconsAlways, TextField *secondLine)
{
    const int W = m_size.width(), H = m_size.height();
    const int bw = m_border.width(), bh = m_border.height(), sw = m_spacing.width(), sh = m_spacing.height();
    const int side = H - 2 * bh;
    int cursor = W - bw;
    int textRight = W - bw;
    for (ImageView *icon : rightIcons) {
        // Here each icon gets the same square at the right border, image or not; the text gives
        // way just for one that has an image.
        if (placeIconsAlways) {
            icon->frame = QRect(W - bw - 16, int(std::floor((H - 16) / 2.0)), 16, 16);
            if (icon->hasImage())
                textRight = W - bw - 16 - sw;
            continue;
        }
        if (!icon->hasImage()) {
            icon->frame = QRect();
            continue;
        }
        // Icons with images are packed from the right without gaps for the missing ones. At width
        // 300 two of them land at x 282 and 262, and the text ends at 258.
        icon->frame = QRect(cursor - 16, int(std::floor((H - 16) / 2.0)), 16, 16);
        cursor -= 16 + sw;
        textRight = cursor;
    }
    const int textX = bw + side + sw;
    m_separatorLeftInset = textX;
    const int width = std::max(0, textRight - textX);
    if (secondLine && !secondLine->text.isEmpty()) {
        // The name fills the upper half, the second line the lower one.
        m_textField.alignment = Qt::AlignLeft | Qt::AlignBottom;
        m_textField.frame = QRect(textX, bh, width, H / 2 - bh);
        // At height 40 the name takes y 2 to 20 and the second line y 22 to 36.
        const int secondHeight = H / 2 - bh - sh;
        secondLine->frame = QRect(textX, H - (bh + 2) - secondHeight, width, secondHeight);
        secondLine->hidden = false;
    } else {
        m_textField.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        centreVertically(m_textField, textX, width, 0, H);
        if (secondLine) {
            // Clears what an earlier row with a second line left in the field, so it is neither
            // painted nor asked for a tool tip.
            secondLine->frame = QRect();
            secondLine->hidden = true;
        }
    }
    return textX;
}

// Pictures are painted before texts, so a text lies on top where they overlap.
void SectionedListBaseCellView::paint(QPainter *painter) const
{
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor defaultColor = m_dark ? QColor(Qt::white) : QColor(Qt::black);
    for (const ImageView *view : m_images) {
        if (!view->hasImage() || view->frame.isEmpty())
            continue;
        if (view->isTemplate) {
            const QImage tinted = BRDrawing_ImagesHelper::createColorFilledImage(
                view->image, m_dark ? QColor(Qt::white) : QColor(80, 80, 80));
            painter->drawImage(QRectF(view->frame), tinted);
        } else {
            painter->drawImage(QRectF(view->frame), view->image);
        }
    }
    for (const TextField *field : m_texts) {
        if (field->hidden || field->text.isEmpty() || field->frame.isEmpty())
            continue;
        painter->setFont(field->font);
        // The dark style overrides a field's own colour with white.
        painter->setPen(m_dark || !field->color.isValid() ? defaultColor : field->color);
        painter->drawText(field->frame, int(field->alignment) | Qt::TextSingleLine, field->displayedText());
    }
    if (m_drawSeparator) {
        // 0.05 * 255 + 0.5 is 13.25, so the line is black with an alpha of 13. It runs through the
        // middle of the bottom pixel row, at 39.5 for height 40.
        painter->setPen(QPen(QColor(0, 0, 0, int(0.05 * 255 + 0.5)), 1));
        const qreal y = m_size.height() - 0.5;
        painter->drawLine(
            QPointF(m_separatorLeftInset, y), QPointF(m_size.width() - m_separatorRightInset, y));
    }
    painter->restore();
}

// The first visible field under the point decides, even when its tool tip is empty; fields after
// it aren't asked.
QString SectionedListBaseCellView::toolTipAt(const QPoint &point) const
{
    for (const TextField *field : m_texts) {
        if (!field->hidden && field->frame.contains(point))
            return field->toolTip();
    }
    return QString();
}
