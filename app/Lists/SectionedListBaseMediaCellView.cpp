/*
 * Draws media rows by copying title, kind icon and label icon from the record into the cell's
 * fields, then laying them out with the title centred in the height.
 */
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
    setUpObjectCell(false, true);
}

void SectionedListBaseMediaCellView::sectionedListViewConfigureCellViewWithObject(
    SectionedListView *, KeyValueCoding *object)
{
    auto *media = dynamic_cast<BaseMedia *>(object);
    // An object of another type leaves the previous row's content in place.
    if (!media)
        return;
    const QString title = media->title();
    textField().text = textOrPlaceholder(title, "_Common_UnnamedTitle");
    // The empty second line makes layoutObjectCell centre the title.
    additionalInfoTextField.text.clear();
    imageView().image = ListDisplayKeys::mediaIcon(media);
    labelImageView.image = ListDisplayKeys::labelImage(media);
    layoutSectionedListBaseCellView();
}

void SectionedListBaseMediaCellView::layoutSectionedListBaseCellView()
{
    layoutObjectCell({&labelImageView}, true, &additionalInfoTextField);
    centrePicture(24);
}
