#include "app/Lists/SectionedListPlaceCellView.h"

#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "platform/Localization.h"

SectionedListObjectAttributeInformations SectionedListPlaceCellView::defaultObjectAttributeInformations()
{
    return SectionedListObjectAttributeInformation::defaultAttributeInformationsForEntityName(
        QStringLiteral("Place"));
}

void SectionedListPlaceCellView::setupSectionedListBaseCellView()
{
    setBorder(QSize(4, 4));
    setSpacing(QSize(6, 1));
    setUpSecondLineField(additionalInfoTextField, false);
    addTextField(&additionalInfoTextField);
    addImageView(&labelImageView);
    addImageView(&hasMediaImageView);
    imageView().isTemplate = true;
    backgroundStyleChanged();
}

void SectionedListPlaceCellView::backgroundStyleChanged()
{
    additionalInfoTextField.color =
        isBackgroundStyleDark() ? QColor(Qt::white) : QColor::fromRgbF(0.4, 0.4, 0.4);
}

void SectionedListPlaceCellView::sectionedListViewConfigureCellViewWithObject(
    SectionedListView *, KeyValueCoding *object)
{
    auto *place = dynamic_cast<Place *>(object);
    if (!place)
        return;
    const QString name = place->place();
    textField().text = name.isEmpty() ? L("CoreCommon", "_Common_UnnamedPlace") : name;
    additionalInfoTextField.text = place->locationStringWithoutPlaceName();
    imageView().image = ListDisplayKeys::hasCoordinateIcon(place);
    hasMediaImageView.image = ListDisplayKeys::hasMediaIcon(place);
    labelImageView.image = ListDisplayKeys::labelImage(place);
    layoutSectionedListBaseCellView();
}

void SectionedListPlaceCellView::layoutSectionedListBaseCellView()
{
    layoutObjectCell({&hasMediaImageView, &labelImageView}, false, &additionalInfoTextField);
    const int side = size().height() - 2 * border().height();
    imageView().frame =
        QRect(border().width() + (side - 24) / 2, border().height() + (side - 24) / 2, 24, 24);
}
