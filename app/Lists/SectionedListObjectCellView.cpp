/*
 * Gives cells with a second text line their common setup, colour and picture position; subclasses
 * call these helpers from their own setup, configure and layout methods.
 */
#include "app/Lists/SectionedListObjectCellView.h"

#include "platform/Localization.h"

void SectionedListObjectCellView::setUpObjectCell(bool monospacedSecondLine, bool withLabel)
{
    setBorder(QSize(4, 4));
    setSpacing(QSize(6, 1));
    setUpSecondLineField(additionalInfoTextField, monospacedSecondLine);
    addTextField(&additionalInfoTextField);
    if (withLabel)
        addImageView(&labelImageView);
    backgroundStyleChanged();
}

void SectionedListObjectCellView::backgroundStyleChanged()
{
    additionalInfoTextField.color =
        isBackgroundStyleDark() ? QColor(Qt::white) : QColor::fromRgbF(0.4, 0.4, 0.4);
}

void SectionedListObjectCellView::centrePicture(int side)
{
    // The square is what the borders leave of the height: 40 - 2 * 4 = 32, so a picture of side 24
    // starts at 4 + (32 - 24) / 2 = 8 on both axes.
    const int square = size().height() - 2 * border().height();
    imageView().frame =
        QRect(border().width() + (square - side) / 2, border().height() + (square - side) / 2, side, side);
}

QString SectionedListObjectCellView::textOrPlaceholder(const QString &text, const char *placeholderKey)
{
    return text.isEmpty() ? L("CoreCommon", placeholderKey) : text;
}
