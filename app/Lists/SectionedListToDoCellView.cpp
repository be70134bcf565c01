/*
 * Fills and lays out the list cell for a to-do. Setup adds the priority image to the common object
 * cell; configuring then copies the to-do's values into the text fields and images and finishes
 * with the layout, so one cell can serve row after row.
 */
#include "app/Lists/SectionedListToDoCellView.h"

#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "platform/Localization.h"

SectionedListObjectAttributeInformations SectionedListToDoCellView::defaultObjectAttributeInformations()
{
    return SectionedListObjectAttributeInformation::defaultAttributeInformationsForEntityName(
        QStringLiteral("ToDo"));
}

void SectionedListToDoCellView::setupSectionedListBaseCellView()
{
    setUpObjectCell(true, false);
    addImageView(&priorityImageView);
}

void SectionedListToDoCellView::sectionedListViewConfigureCellViewWithObject(
    SectionedListView *, KeyValueCoding *object)
{
    auto *toDo = dynamic_cast<ToDo *>(object);
    // Any other kind of object returns before a field is touched or the layout runs.
    if (!toDo)
        return;
    const QString title = toDo->title();
    textField().text = textOrPlaceholder(title, "_Common_UnnamedTitle");
    additionalInfoTextField.text = toDo->dueDate();
    imageView().image = ListDisplayKeys::statusIcon(toDo->status());
    priorityImageView.image = ListDisplayKeys::priorityIcon(toDo->priority());
    layoutSectionedListBaseCellView();
}

void SectionedListToDoCellView::layoutSectionedListBaseCellView()
{
    layoutObjectCell({&priorityImageView}, true, &additionalInfoTextField);
    centrePicture(24);
}
