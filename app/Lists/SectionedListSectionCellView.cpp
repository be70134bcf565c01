/*
 * Fills and lays out a list row that shows a section's image and name as one centred group. Setup
 * fixes the borders and the name's font. Configuring copies the data from the section, sets
 * hasImage and hasName, then runs the layout, which relies on those two flags to decide what gets
 * a frame.
 */
#include "app/Lists/SectionedListSectionCellView.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Lists/SectionedListSection.h"

#include <cmath>

void SectionedListSectionCellView::setupSectionedListBaseCellView()
{
    setBorder(QSize(2, 2));
    setSpacing(QSize(4, 4));
    TextField &name = textField();
    name.font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(14);
    name.color = QColor::fromRgbF(0.2, 0.2, 0.2);
    name.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    name.elideMode = Qt::ElideMiddle;
    name.toolTipWhenTruncated = true;
}

void SectionedListSectionCellView::sectionedListViewConfigureCellViewWithObject(
    SectionedListView *, KeyValueCoding *object)
{
    auto *section = dynamic_cast<SectionedListSection *>(object);
    // An object that is not a section leaves the row's earlier content and flags as they were.
    if (!section)
        return;
    textField().text = section->sectionName();
    imageView().image = section->sectionImage();
    hasImage = imageView().hasImage();
    hasName = !textField().text.isEmpty();
    layoutSectionedListBaseCellView();
}

void SectionedListSectionCellView::layoutSectionedListBaseCellView()
{
    const int W = size().width(), H = size().height();
    const int bw = border().width(), bh = border().height(), sw = spacing().width();
    TextField &name = textField();
    const int fitted = name.fittedSize().width();
    int group = 0;
    // With W 200, borders 2, spacing 4 and a name 60 wide, group is 16 + 4 + 60 = 80, so the image
    // starts at 2 + 58 = 60 and the name at 80.
    if (hasImage && hasName)
        group = 16 + sw + std::min(fitted, W - 2 * bw - 2 * (16 + sw));
    else if (hasName)
        group = std::min(fitted, W - 2 * bw);
    else if (hasImage)
        group = 16;
    const int x = bw + int(std::floor((W - 2 * bw - group) / 2.0));
    imageView().frame = hasImage ? QRect(x, int(std::floor((H - 16) / 2.0)), 16, 16) : QRect();
    const int nameX = hasImage ? x + 16 + sw : x;
    name.frame =
        hasName ? QRect(nameX, bh, std::max(0, std::min(fitted, W - bw - nameX)), H - 2 * bh) : QRect();
    name.hidden = !hasName;
}
