/*
 * Fills a list row from a source: its title, a line with date and author, a picture and a label
 * icon. Setup and layout are handed to the shared object cell code with the options this row
 * needs.
 */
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
    setUpObjectCell(false, true);
}

void SectionedListSourceCellView::sectionedListViewConfigureCellViewWithObject(
    SectionedListView *, KeyValueCoding *object)
{
    auto *source = dynamic_cast<Source *>(object);
    if (!source)
        return;
    const QString title = source->title();
    textField().text = textOrPlaceholder(title, "_Common_UnnamedSource");
    const QString date = source->date().trimmed(), author = source->author().trimmed();
    // "1880" and "Meyer" become "1880 Meyer". With just one of them there is no stray space, and
    // with neither the line is empty.
    additionalInfoTextField.text = !date.isEmpty() && !author.isEmpty() ? date + QLatin1Char(' ') + author
                                                                        : (date.isEmpty() ? author : date);
    const QImage thumbnail = ListDisplayKeys::bestThumbnailImageWithSize(source, QSize(44, 44));
    imageView().image = thumbnail.isNull() ? ListDisplayKeys::objectIcon(source) : thumbnail;
    // Only the icon that stands in for a missing thumbnail is marked as a template; a real
    // thumbnail is not.
    imageView().isTemplate = thumbnail.isNull();
    labelImageView.image = ListDisplayKeys::labelImage(source);
    layoutSectionedListBaseCellView();
}

void SectionedListSourceCellView::layoutSectionedListBaseCellView()
{
    // The picture is centred after the general layout has run, so that its result is not
    // overwritten.
    layoutObjectCell({&labelImageView}, true, &additionalInfoTextField);
    centrePicture(24);
}
