/*
 * Lays out the pictures of a list of objects as one table per object, under a heading with the
 * object's description. The objects come from setBaseObjects, setPerson or setFamily, each of
 * which replaces the whole list. Cell size follows from the column count, and the pictures are
 * fetched at a pixel size that matches it in print. Objects without pictures are passed over, and
 * a gallery that ends up with no picture at all is reported as an error.
 */
#include "KinweaveCore/Books/MediaGalleryReportGenerator.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportImageElement.h"
#include "KinweaveCore/Reports/ReportTableCellElement.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <algorithm>
#include <cmath>

KW_REGISTER_REPORT_GENERATOR(MediaGalleryReportGenerator)

namespace {
// The width of a page's content in points, and the resolution pictures are drawn at for print.
constexpr qreal contentWidth = 451;
// A point is 1/72 inch, so 300 dots per inch come to about 4.17 pixels per point.
constexpr qreal printDotsPerPoint = 300.0 / 72.0;
constexpr qreal cellSpacing = 10;
} // namespace

MediaGalleryReportGenerator::MediaGalleryReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseReportGenerator(context, parent)
{
}

MediaGalleryReportGenerator::~MediaGalleryReportGenerator() = default;

QString MediaGalleryReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void MediaGalleryReportGenerator::setBaseObjects(const QList<BaseObject *> &objects)
{
    m_objects = objects;
}

void MediaGalleryReportGenerator::setPerson(Person *person)
{
    m_objects = person ? QList<BaseObject *> {person} : QList<BaseObject *>();
}

void MediaGalleryReportGenerator::setFamily(Family *family)
{
    m_objects = family ? QList<BaseObject *> {family} : QList<BaseObject *>();
}

void MediaGalleryReportGenerator::setColumnCount(int count)
{
    // The count is a divisor in the cell width and the length of a table row, so it is kept within
    // the bounds here and not checked again there.
    m_columnCount = std::clamp(count, minimumColumnCount, maximumColumnCount);
}

// An object that is null, deleted or not a media container gives an empty list, which lets the
// caller pass its objects unchecked. Media other than pictures are left out.
QList<MediaPicture *> MediaGalleryReportGenerator::picturesOfObject(const BaseObject *object)
{
    QList<MediaPicture *> pictures;
    const auto *container = dynamic_cast<const MediaContainer *>(object);
    if (!container || !container->isAlive())
        return pictures;
    for (BaseMedia *media : container->allMedia()) {
        if (auto *picture = dynamic_cast<MediaPicture *>(media); picture && picture->isAlive())
            pictures << picture;
    }
    return pictures;
}

bool MediaGalleryReportGenerator::canGenerate(Message *error) const
{
    if (!BaseReportGenerator::canGenerate(error))
        return false;
    // One living object is enough to go on; the others are skipped while building. Whether there
    // are pictures to show is only found out then.
    const bool anyObject = std::any_of(m_objects.cbegin(), m_objects.cend(),
        [](const BaseObject *object) { return object && object->isAlive(); });
    if (!anyObject)
        return failWith(error, Message::make("CoreBooks", "_BookReport_Error_NoObjects"));
    return true;
}

ReportElementList MediaGalleryReportGenerator::buildReportElements(Message *error)
{
    ReportElementsBuilder builder(style(), localizationManager());
    // The gaps lie between the columns, one fewer than there are columns. Two columns would give
    // (451 - 10) / 2 = 220.5 points, and 220.5 * 300 / 72 = 918.75, rounded up to 919 pixels.
    const qreal cellWidth = (contentWidth - cellSpacing * (m_columnCount - 1)) / m_columnCount;
    const int pixelEdge = int(std::ceil(cellWidth * printDotsPerPoint));
    bool anyPicture = false;
    for (const BaseObject *object : std::as_const(m_objects)) {
        const QList<MediaPicture *> pictures = picturesOfObject(object);
        if (pictures.isEmpty())
            continue;
        builder.addHeading(object->objectDescription());
        auto table = std::make_shared<ReportTableElement>();
        table->setColumnWidths(QList<qreal>(m_columnCount, 1.0));
        table->setHorizontalCellSpacing(cellSpacing);
        table->setVerticalCellSpacing(cellSpacing);
        ReportTableElement::Row row;
        for (MediaPicture *picture : pictures) {
            const QImage image = picture->thumbnailWithSize(QSize(pixelEdge, pixelEdge));
            auto cell = std::make_shared<ReportTableCellElement>();
            // A picture whose thumbnail can't be made still takes up its cell, which stays empty.
            if (!image.isNull()) {
                // The size in points fits the picture into a square of the cell's width and keeps
                // its proportions. Small images are enlarged as well: in a cell of 220.5 points,
                // 400 by 200 pixels become 220.5 by 110.25 points.
                auto element = std::make_shared<ReportImageElement>(
                    image, QSizeF(image.size()).scaled(QSizeF(cellWidth, cellWidth), Qt::KeepAspectRatio));
                if (m_showCaptions)
                    element->setTitle(builder.text(picture->titleOrUnnamedString(), ReportTextRole::Caption));
                cell->addElement(element);
                anyPicture = true;
            }
            row << cell;
            if (row.size() == m_columnCount) {
                table->addRow(row);
                row.clear();
            }
        }
        // The last row is filled with empty cells so that every row has as many cells as there are
        // columns. With three columns and four pictures, the second row gets two of them.
        if (!row.isEmpty()) {
            while (row.size() < m_columnCount)
                row << std::make_shared<ReportTableCellElement>();
            table->addRow(row);
        }
        table->setSpacingAfter(cellSpacing * 2);
        builder.addElement(table);
    }
    // The flag counts pictures that were really drawn, so objects whose thumbnails all failed end
    // here too, and the headings and tables built so far are discarded.
    if (!anyPicture) {
        failWith(error, Message::make("CoreBooks", "_BookReport_Error_NoPictures"));
        return {};
    }
    return builder.takeElements();
}
