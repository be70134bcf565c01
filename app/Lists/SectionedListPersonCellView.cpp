/*
 * Fills a list row from a Person and places its pictures. Configuring sets texts and images, notes
 * whether a real thumbnail was found and ends with a layout pass. That pass reads the note to
 * choose between a picture filling its square and a small icon.
 */
#include "app/Lists/SectionedListPersonCellView.h"

#include "app/Lists/SectionedListView.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "platform/Localization.h"

SectionedListObjectAttributeInformations SectionedListPersonCellView::defaultObjectAttributeInformations()
{
    return SectionedListObjectAttributeInformation::defaultAttributeInformationsForEntityName(
        QStringLiteral("Person"));
}

void SectionedListPersonCellView::setupSectionedListBaseCellView()
{
    setUpObjectCell(true, true);
    addImageView(&familySearchImageView);
}

void SectionedListPersonCellView::sectionedListViewConfigureCellViewWithObject(
    SectionedListView *listView, KeyValueCoding *object)
{
    // Null or an object of another type leaves the cell with the content it had before.
    auto *person = dynamic_cast<Person *>(object);
    if (!person)
        return;
    const QString name = ListDisplayKeys::fullNameWithAllConfiguredAdditionalNames(person);
    textField().text = textOrPlaceholder(name, "_Common_UnnamedPerson");
    additionalInfoTextField.text = person->cached_birthDate();
    const QImage thumbnail = ListDisplayKeys::bestThumbnailImageWithSize(person, QSize(64, 64));
    // Has to be set before the layout call below, which sizes the picture by it.
    hasThumbnailImage = !thumbnail.isNull();
    imageView().image = hasThumbnailImage ? thumbnail : ListDisplayKeys::genderIconOfPerson(person);
    familySearchImageView.image = listView && listView->showFamilySearchInformation()
        ? ListDisplayKeys::isConnectedToFamilySearchIcon(person)
        : QImage();
    labelImageView.image = ListDisplayKeys::labelImage(person);
    layoutSectionedListBaseCellView();
}

void SectionedListPersonCellView::layoutSectionedListBaseCellView()
{
    layoutObjectCell({&familySearchImageView, &labelImageView}, false, &additionalInfoTextField);
    const int side = size().height() - 2 * border().height();
    const QRect square(border().width(), border().height(), side, side);
    // A thumbnail fills the square. The gender icon stays 16 by 16 in its middle: with height 40
    // and border 4 the side is 32, so the icon starts at 4 + 8 = 12.
    imageView().frame = hasThumbnailImage
        ? square
        : QRect(square.x() + (side - 16) / 2, square.y() + (side - 16) / 2, 16, 16);
}
