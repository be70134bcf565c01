#include "app/Lists/SectionedListBaseMediaCellView.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "platform/Localization.h"

SectionedListObjectAttributeInformations SectionedListBaseMediaCellView::defaultObjectAttributeInformations()
{
    return SectionedListObjectAttributeInformation::defaultAttributeInformationsForEntityName(
        QStringLiteral("BaseMedia"));
}

void SectionedListBaseMediaCellView::setupSectionedListBaseCellView()
{
    setBorder(QSize(4, 4));
    setSpacing(QSize(6, 1));
    setUpSecondLineField(additionalInfoTextField, false);
    addTextField(&additionalInfoTextField);
    addImageView(&labelImageView);
    backgroundStyleChanged();
}

void SectionedListBaseMediaCellView::backgroundStyleChanged()
{
    additionalInfoTextField.color =
        isBackgroundStyleDark() ? QColor(Qt::white) : QColor::fromRgbF(0.4, 0.4, 0.4);
}

void SectionedListBaseMediaCellView::sectionedListViewConfigureCellViewWithObject(
    SectionedListView *, KeyValueCoding *object)
{
    auto *media = dynamic_cast<BaseMedia *>(object);
    if (!media)
        return;
    const QString title = media->title();
    textField().text = title.isEmpty() ? L("CoreCommon", "_Common_UnnamedTitle") : title;
    additionalInfoTextField.text.clear();
    imageView().image = ListDisplayKeys::mediaIcon(media);
    labelImageView.image = ListDisplayKeys::labelImage(media);
    layoutSectionedListBaseCellView();
}

void SectionedListBaseMediaCellView::layoutSectionedListBaseCellView()
{
    layoutObjectCell({&labelImageView}, true, &additionalInfoTextField);
    const int side = size().height() - 2 * border().height();
    imageView().frame =
        QRect(border().width() + (side - 24) / 2, border().height() + (side - 24) / 2, 24, 24);
}
