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
    setBorder(QSize(4, 4));
    setSpacing(QSize(6, 1));
    setUpSecondLineField(additionalInfoTextField, false);
    addTextField(&additionalInfoTextField);
    imageView().isTemplate = true;
    backgroundStyleChanged();
}

void SectionedListBaseObjectCellView::backgroundStyleChanged()
{
    additionalInfoTextField.color =
        isBackgroundStyleDark() ? QColor(Qt::white) : QColor::fromRgbF(0.4, 0.4, 0.4);
}

void SectionedListBaseObjectCellView::sectionedListViewConfigureCellViewWithObject(
    SectionedListView *, KeyValueCoding *object)
{
    auto *record = dynamic_cast<BaseObject *>(object);
    if (!record)
        return;
    const QString description = record->objectDescription();
    textField().text = description.isEmpty() ? L("CoreCommon", "_Common_UnnamedTitle") : description;
    additionalInfoTextField.text = record->objectDescriptionDate();
    imageView().image = ListDisplayKeys::objectIcon(record);
    layoutSectionedListBaseCellView();
}

void SectionedListBaseObjectCellView::layoutSectionedListBaseCellView()
{
    layoutObjectCell({}, false, &additionalInfoTextField);
    const int side = size().height() - 2 * border().height();
    imageView().frame =
        QRect(border().width() + (side - 24) / 2, border().height() + (side - 24) / 2, 24, 24);
}
