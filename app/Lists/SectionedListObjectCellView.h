#pragma once

#include "app/Lists/SectionedListBaseCellView.h"

#include "KinweaveCore/Lists/SectionedListObjectAttributeInformation.h"

// The base of the cells of object rows: 40 high, a second line of smaller grey text, a label icon at
// the right for the kinds that show one, and the picture in the middle of its square.
class SectionedListObjectCellView : public SectionedListBaseCellView
{
public:
    static constexpr int kCellHeight = 40;
    static int cellHeight() { return kCellHeight; }
    int height() const override { return kCellHeight; }

    TextField additionalInfoTextField;
    ImageView labelImageView;

protected:
    // Border, spacing and the second line (monospaced or not); the label icon when withLabel.
    void setUpObjectCell(bool monospacedSecondLine, bool withLabel);
    void backgroundStyleChanged() override;
    // The picture, side by side points, in the middle of the picture square.
    void centrePicture(int side);
    // The text, or the placeholder text of the framework's common table when it is empty.
    static QString textOrPlaceholder(const QString &text, const char *placeholderKey);
};
