/*
 * Fills a list row from a Place: name, remaining location and three icons. Configuring ends with a
 * layout pass, since the row's content has changed by then. The picture here is an icon of one
 * fixed size, so the layout needs no case for thumbnails.
 */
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
    setUpObjectCell(false, true);
    addImageView(&hasMediaImageView);
    imageView().isTemplate = true;
}

void SectionedListPlaceCellView::sectionedListViewConfigureCellViewWithObject(
    SectionedListView *, KeyValueCoding *object)
{
    auto *place = dynamic_cast<Place *>(object);
    // Null or another kind of object changes nothing in the cell.
    if (!place)
        return;
    const QString name = place->place();
    textField().text = textOrPlaceholder(name, "_Common_UnnamedPlace");
    additionalInfoTextField.text = place->locationStringWithoutPlaceName();
    imageView().image = ListDisplayKeys::hasCoordinateIcon(place);
    hasMediaImageView.image = ListDisplayKeys::hasMediaIcon(place);
    labelImageView.image = ListDisplayKeys::labelImage(place);
    layoutSectionedListBaseCellView();
}

void SectionedListPlaceCellView::layoutSectionedListBaseCellView()
{
    layoutObjectCell({&hasMediaImageView, &labelImageView}, false, &additionalInfoTextField);
    // Comes last so that this frame is the one that stays; 24 in a square of 32 leaves 4 free on
    // each side.
    centrePicture(24);
}
