#include "app/Lists/SectionedListSourceCellView.h"

#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "platform/Localization.h"

SectionedListObjectAttributeInformations SectionedListSourceCellView::defaultObjectAttributeInformations()
{
    return SectionedListObjectAttributeInformation::defaultAttributeInformationsForEntityName(
        QStringLiteral("Source"));
}

void SectionedListSourceCellView::setupSectionedListBaseCellView()
{
    setBorder(QSize(4, 4));
    setSpacing(QSize(6, 1));
    setUpSecondLineField(additionalInfoTextField, false);
    addTextField(&additionalInfoTextField);
    addImageView(&labelImageView);
    backgroundStyleChanged();
}

void SectionedListSourceCellView::backgroundStyleChanged()
{
    additionalInfoTextField.color =
        isBackgroundStyleDark() ? QColor(Qt::white) : QColor::fromRgbF(0.4, 0.4, 0.4);
}

void SectionedListSourceCellView::sectionedListViewConfigureCellViewWithObject(
    SectionedListView *, KeyValueCoding *object)
{
    auto *source = dynamic_cast<Source *>(object);
    if (!source)
        return;
    const QString title = source->title();
    textField().text = title.isEmpty() ? L("CoreCommon", "_Common_UnnamedSource") : title;
    const QString date = source->date().trimmed(), author = source->author().trimmed();
    additionalInfoTextField.text = !date.isEmpty() && !author.isEmpty() ? date + QLatin1Char(' ') + author
                                                                        : (date.isEmpty() ? author : date);
    const QImage thumbnail = ListDisplayKeys::bestThumbnailImageWithSize(source, QSize(44, 44));
    imageView().image = thumbnail.isNull() ? ListDisplayKeys::objectIcon(source) : thumbnail;
    imageView().isTemplate = thumbnail.isNull();
    labelImageView.image = ListDisplayKeys::labelImage(source);
    layoutSectionedListBaseCellView();
}

void SectionedListSourceCellView::layoutSectionedListBaseCellView()
{
    layoutObjectCell({&labelImageView}, true, &additionalInfoTextField);
    const int side = size().height() - 2 * border().height();
    imageView().frame =
        QRect(border().width() + (side - 24) / 2, border().height() + (side - 24) / 2, 24, 24);
}
