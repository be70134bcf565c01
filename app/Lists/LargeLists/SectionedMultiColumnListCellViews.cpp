/*
 * Turns a row's object into what a cell shows: text, a picture, or a section's picture with its
 * name. Setup fixes border, spacing and text style; configuring then reads the value and lays the
 * cell out from its current size, so the size has to be set before. As one cell serves many rows,
 * configuring has to replace what the last row left behind.
 */
#include "app/Lists/LargeLists/SectionedMultiColumnListCellViews.h"

#include "platform/ClassRegistry.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Lists/SectionedListSection.h"
#include "platform/KeyValueCoding.h"

#include <QPainter>

#include <cmath>

namespace {

// A null object or an empty path gives an invalid value, which the cells show as nothing. A dot
// selects the lookup through several objects: "a.b" goes by key path, "a" by plain key.
QVariant valueAt(KeyValueCoding *object, const QString &keyPath)
{
    if (!object || keyPath.isEmpty())
        return QVariant();
    return keyPath.contains(QLatin1Char('.')) ? object->valueForKeyPath(keyPath)
                                              : object->valueForKey(keyPath);
}

void setUpSmallField(SectionedListBaseCellView::TextField &field, int pointSize)
{
    field.font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(pointSize);
    field.elideMode = Qt::ElideMiddle;
    field.toolTipWhenTruncated = true;
}

} // namespace

void SectionedMultiColumnListBaseCellView::sectionedMultiColumnListViewConfigureWithObject(
    SectionedMultiColumnListView *, KeyValueCoding *, const QString &)
{
    layoutSectionedMultiColumnListBaseCellView();
}

// Text ---------------------------------------------------------------------------------------------

void SectionedMultiColumnListTextCellView::setupSectionedMultiColumnListBaseCellView()
{
    setBorder(QSize(4, 4));
    setSpacing(QSize(4, 4));
    setUpSmallField(textField(), 12);
    textField().alignment = Qt::AlignLeft | Qt::AlignVCenter;
}

void SectionedMultiColumnListTextCellView::sectionedMultiColumnListViewConfigureWithObject(
    SectionedMultiColumnListView *, KeyValueCoding *object, const QString &keyPath)
{
    const QVariant value = valueAt(object, keyPath);
    // Emptied first, because an attributed string left from the previous row would hide the text
    // field and be painted over this row's plain value.
    m_attributed = AttributedDisplayString();
    if (value.canView<AttributedDisplayString>()
        && value.userType() == qMetaTypeId<AttributedDisplayString>()) {
        m_attributed = value.value<AttributedDisplayString>();
        m_attributed.setElideMode(Qt::ElideMiddle);
        // The plain text is kept as well, since the tool tip is measured and taken from the field.
        textField().text = m_attributed.string();
    } else if (kvcIsNil(value)) {
        textField().text.clear();
    } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        // Six significant digits without trailing zeros: 2.0 reads "2", 1234.5678 reads "1234.57",
        // and 1234567 turns into "1.23457e+06".
        textField().text = QString::number(value.toDouble(), 'g', 6);
    } else {
        textField().text = value.toString();
    }
    layoutSectionedMultiColumnListBaseCellView();
}

void SectionedMultiColumnListTextCellView::layoutSectionedMultiColumnListBaseCellView()
{
    const QSize b = border();
    // With a border of 4, a cell of 100 by 24 gets a field of 92 by 16 at (4, 4). A cell smaller
    // than its borders gets an empty field instead of a negative size.
    textField().frame = QRect(b.width(), b.height(), std::max(0, size().width() - 2 * b.width()),
        std::max(0, size().height() - 2 * b.height()));
    // Attributed strings draw themselves; the field then only carries the text for tool tips.
    textField().hidden = hasAttributedString();
}

// Runs after the ordinary painting of the cell and does nothing for plain text. It uses the frame
// and font of the hidden field, so layout has to come first.
void SectionedMultiColumnListTextCellView::paintAttributed(QPainter *painter) const
{
    if (!hasAttributedString())
        return;
    const QColor color = isBackgroundStyleDark() ? QColor(Qt::white) : QColor(Qt::black);
    const TextField *field = textFields().first();
    m_attributed.drawInRect(painter, QRectF(field->frame), field->font, color);
}

// Image --------------------------------------------------------------------------------------------

void SectionedMultiColumnListImageCellView::setupSectionedMultiColumnListBaseCellView()
{
    setBorder(QSize(4, 4));
    setSpacing(QSize(4, 4));
    textField().hidden = true;
}

void SectionedMultiColumnListImageCellView::sectionedMultiColumnListViewConfigureWithObject(
    SectionedMultiColumnListView *, KeyValueCoding *object, const QString &keyPath)
{
    // Without a value this is a null image, which also clears the previous row's picture.
    imageView().image = valueAt(object, keyPath).value<QImage>();
    layoutSectionedMultiColumnListBaseCellView();
}

void SectionedMultiColumnListImageCellView::layoutSectionedMultiColumnListBaseCellView()
{
    const QSize b = border();
    // The height alone sets the side: a row of 24 with a border of 4 gives a square of 16, however
    // narrow the column is.
    const int side = std::max(0, size().height() - 2 * b.height());
    imageView().frame = QRect(b.width(), b.height(), side, side);
}

// Section ------------------------------------------------------------------------------------------

void SectionedMultiColumnListSectionCellView::setupSectionedMultiColumnListBaseCellView()
{
    setBorder(QSize(2, 2));
    setSpacing(QSize(4, 4));
    TextField &name = textField();
    setUpSmallField(name, 10);
    name.color = QColor::fromRgbF(0.2, 0.2, 0.2);
    name.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
}

void SectionedMultiColumnListSectionCellView::sectionedMultiColumnListViewConfigureWithObject(
    SectionedMultiColumnListView *, KeyValueCoding *object, const QString &)
{
    auto *section = dynamic_cast<SectionedListSection *>(object);
    if (!section)
        return;
    imageView().image = section->sectionImage();
    textField().text = section->sectionName();
    // Both flags have to be set before the layout below, which reads them to decide what needs
    // room.
    hasImage = imageView().hasImage();
    hasName = !textField().text.isEmpty();
    layoutSectionedMultiColumnListBaseCellView();
}

// Centres picture and name as one block. With a width of 200, a height of 16 and a name measured
// at 49, the picture side is 12, the name takes 50 and the block is 12 + 4 + 50 = 66 wide. It
// starts at 2 + (196 - 66) / 2 = 67, so the name starts at 83. A name that doesn't fit is cut to
// the room left beside the picture.
void SectionedMultiColumnListSectionCellView::layoutSectionedMultiColumnListBaseCellView()
{
    const int W = size().width(), H = size().height();
    const int bw = border().width(), bh = border().height(), sw = spacing().width();
    const int s = std::max(0, H - 2 * bh);
    TextField &name = textField();
    // A pixel more than the measured width: rounded advances would otherwise shorten the name.
    const int natural = hasName ? name.fittedSize().width() + 1 : 0;
    const int room = W - 2 * bw - (hasImage ? s + sw : 0);
    const int c =
        (hasImage ? s : 0) + (hasImage && hasName ? sw : 0) + (hasName ? std::min(natural, room) : 0);
    int x = bw + int(std::floor((W - 2 * bw - c) / 2.0));
    imageView().frame = hasImage ? QRect(x, bh, s, s) : QRect();
    if (hasImage)
        x += s + sw;
    name.frame = hasName ? QRect(x, bh, std::max(0, std::min(natural, W - x - bw)), H - 2 * bh) : QRect();
    name.hidden = !hasName;
}

// The list view makes its column cells from the class names in the column model, so a new kind of
// cell has to be registered under this base too.
KW_REGISTER_CLASS(SectionedMultiColumnListTextCellView, SectionedMultiColumnListBaseCellView)
KW_REGISTER_CLASS(SectionedMultiColumnListImageCellView, SectionedMultiColumnListBaseCellView)
KW_REGISTER_CLASS(SectionedMultiColumnListSectionCellView, SectionedMultiColumnListBaseCellView)
