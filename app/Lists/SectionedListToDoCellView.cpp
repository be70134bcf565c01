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
    setBorder(QSize(4, 4));
    setSpacing(QSize(6, 1));
    setUpSecondLineField(additionalInfoTextField, true);
    addTextField(&additionalInfoTextField);
    addImageView(&priorityImageView);
    backgroundStyleChanged();
}

void SectionedListToDoCellView::backgroundStyleChanged()
{
    additionalInfoTextField.color =
        isBackgroundStyleDark() ? QColor(Qt::white) : QColor::fromRgbF(0.4, 0.4, 0.4);
}

void SectionedListToDoCellView::sectionedListViewConfigureCellViewWithObject(
    SectionedListView *, KeyValueCoding *object)
{
    auto *toDo = dynamic_cast<ToDo *>(object);
    if (!toDo)
        return;
    const QString title = toDo->title();
    textField().text = title.isEmpty() ? L("CoreCommon", "_Common_UnnamedTitle") : title;
    additionalInfoTextField.text = toDo->dueDate();
    imageView().image = ListDisplayKeys::statusIcon(toDo->status());
    priorityImageView.image = ListDisplayKeys::priorityIcon(toDo->priority());
    layoutSectionedListBaseCellView();
}

void SectionedListToDoCellView::layoutSectionedListBaseCellView()
{
    layoutObjectCell({&priorityImageView}, true, &additionalInfoTextField);
    const int side = size().height() - 2 * border().height();
    imageView().frame =
        QRect(border().width() + (side - 24) / 2, border().height() + (side - 24) / 2, 24, 24);
}
