/*
 * Draws a row for a record of whatever kind, with its description, its icon and, when it has one,
 * its date below; the date's presence decides between the one-line and two-line layout.
 */
#include "app/Lists/SectionedListBaseObjectCellView.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "platform/Localization.h"

SectionedListObjectAttributeInformations SectionedListBaseObjectCellView::defaultObjectAttributeInformations()
{
    return SectionedListObjectAttributeInformation::defaultAttributeInformationsForEntityName(
        QStringLiteral("BaseObject"));
}

void SectionedListBaseObjectCellView::setupSectionedListBaseCellView()
{
    setUpObjectCell(false, false);
    // As a template, the icon is tinted by paint: white in the dark style, dark grey otherwise.
    imageView().isTemplate = true;
}

void SectionedListBaseObjectCellView::sectionedListViewConfigureCellViewWithObject(
    SectionedListView *, KeyValueCoding *object)
{
    auto *record = dynamic_cast<BaseObject *>(object);
    if (!record)
        return;
    const QString description = record->objectDescription();
    textField().text = textOrPlaceholder(description, "_Common_UnnamedTitle");
    additionalInfoTextField.text = record->objectDescriptionDate();
    imageView().image = ListDisplayKeys::objectIcon(record);
    layoutSectionedListBaseCellView();
}

void SectionedListBaseObjectCellView::layoutSectionedListBaseCellView()
{
    // Without right icons the text reaches to the border.
    layoutObjectCell({}, false, &additionalInfoTextField);
    centrePicture(24);
}
