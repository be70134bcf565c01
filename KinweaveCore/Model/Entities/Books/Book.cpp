/*
 * Keeps a book's chapters in order, converts its background colours between stored text and
 * QColor, draws a picture of its first page and copies the whole tree of items. Chapters, preface
 * and appendix all come from the single orderedChildren relationship. For the picture, a container
 * supplies report elements and style, and a controller lays them out and draws page 0. Copying
 * fills in the book's attributes first, then has each item copy itself, and finally attaches the
 * copies.
 */
#include "KinweaveCore/Model/Entities/Books/Book.h"

#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Books/BookStoredColor.h"
#include "KinweaveCore/Books/BooksLogging.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookFamilyBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include <QDateTime>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

KW_MANAGED_OBJECT_CLASS(Book)

QList<BookBaseItem *> Book::orderedChildren() const
{
    return toManyAs<BookBaseItem>(KW_RELATIONSHIP_INDEX("orderedChildren"));
}

// Reads the same relationship as orderedChildren: the top-level items of a book are its chapters.
QList<BookChapter *> Book::bookChapters() const
{
    return toManyAs<BookChapter>(KW_RELATIONSHIP_INDEX("orderedChildren"));
}

// The first match in order wins; null when the book has none.
BookChapter *Book::prefaceChapter() const
{
    for (BookChapter *chapter : bookChapters()) {
        if (chapter->isPrefaceChapter())
            return chapter;
    }
    return nullptr;
}

BookChapter *Book::appendixChapter() const
{
    for (BookChapter *chapter : bookChapters()) {
        if (chapter->isAppendixChapter())
            return chapter;
    }
    return nullptr;
}

// With preface, A, B and appendix at 0 to 3, the permitted indexes are 1 to 3: 1 inserts right
// after the preface, 3 right before the appendix. One unsuitable item refuses the whole group.
bool Book::isValidDropTargetForItems(const QList<BookBaseItem *> &items, int childIndex) const
{
    const QList<BookBaseItem *> children = orderedChildren();
    // -1: onto the book itself, at its end.
    if (childIndex == -1)
        childIndex = int(children.size());
    if (items.isEmpty() || childIndex < 0 || childIndex > int(children.size()))
        return false;
    for (const BookBaseItem *item : items) {
        // Only content chapters already in this book pass, so this covers reordering, not taking
        // chapters from another book. A null item fails the cast and is refused too.
        const auto *chapter = dynamic_cast<const BookChapter *>(item);
        if (!chapter || chapter->chapterKind() != BookChapter::ContentChapter
            || chapter->parentBook() != this)
            return false;
    }
    // Never before the preface nor after the appendix.
    if (const BookChapter *preface = prefaceChapter(); preface && childIndex <= children.indexOf(preface))
        return false;
    if (const BookChapter *appendix = appendixChapter(); appendix && childIndex > children.indexOf(appendix))
        return false;
    return true;
}

// The text attribute is what is stored; BookStoredColor converts both ways, here and for the four
// other colours.
QColor Book::pageBackgroundChapterTitlePlatformColor() const
{
    return BookStoredColor::fromStored(pageBackgroundChapterTitleColor());
}

void Book::setPageBackgroundChapterTitlePlatformColor(const QColor &color)
{
    setPageBackgroundChapterTitleColor(BookStoredColor::toStored(color));
}

QColor Book::pageBackgroundChapterNumberPlatformColor() const
{
    return BookStoredColor::fromStored(pageBackgroundChapterNumberColor());
}

void Book::setPageBackgroundChapterNumberPlatformColor(const QColor &color)
{
    setPageBackgroundChapterNumberColor(BookStoredColor::toStored(color));
}

QColor Book::pageBackgroundSectionTitlePlatformColor() const
{
    return BookStoredColor::fromStored(pageBackgroundSectionTitleColor());
}

void Book::setPageBackgroundSectionTitlePlatformColor(const QColor &color)
{
    setPageBackgroundSectionTitleColor(BookStoredColor::toStored(color));
}

QColor Book::pageBackgroundSectionNumberPlatformColor() const
{
    return BookStoredColor::fromStored(pageBackgroundSectionNumberColor());
}

void Book::setPageBackgroundSectionNumberPlatformColor(const QColor &color)
{
    setPageBackgroundSectionNumberColor(BookStoredColor::toStored(color));
}

QColor Book::pageBackgroundPageNumberPlatformColor() const
{
    return BookStoredColor::fromStored(pageBackgroundPageNumberColor());
}

void Book::setPageBackgroundPageNumberPlatformColor(const QColor &color)
{
    setPageBackgroundPageNumberColor(BookStoredColor::toStored(color));
}

namespace {
// The first item whose report makes the book's first page: of a section with a report per person or
// family only the first one, so a section over thousands is not made whole for one page.
BookBaseItem *firstItemWithContent(const Book *book)
{
    // Chapters without sections are passed over; the first section met ends the search, whatever
    // its report turns out to hold.
    for (BookBaseItem *chapter : book->orderedChildren()) {
        for (BookBaseItem *section : chapter->orderedChildren()) {
            const bool perEntry = dynamic_cast<BookPersonBasedReportGeneratorSection *>(section)
                || dynamic_cast<BookFamilyBasedReportGeneratorSection *>(section);
            // An edited section, or one with no entries, is returned as a whole.
            if (perEntry && !section->isEdited() && !section->orderedChildren().isEmpty())
                return section->orderedChildren().first();
            return section;
        }
    }
    return nullptr;
}
} // namespace

QImage Book::thumbnailFittingInSize(const QSize &size) const
{
    if (size.isEmpty())
        return QImage();
    // A page of the usual paper; its shape decides the picture's.
    const QSizeF paper = QPageSize(QPageSize::A4).size(QPageSize::Point);
    ReportPageFormat format(paper);
    // The smaller ratio lets both sides fit. A4 is 595 by 842 points, so a size of 200 by 200
    // gives a scale of about 0.2375 and a picture of 141 by 200 pixels.
    const qreal scale = qMin(size.width() / paper.width(), size.height() / paper.height());
    const QSize pixels(qMax(1, qRound(paper.width() * scale)), qMax(1, qRound(paper.height() * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // From here on, each way out without a laid-out page returns the white image; the null image
    // is kept for an empty size.
    BookBaseItem *first = firstItemWithContent(this);
    if (!first)
        return image;
    std::unique_ptr<BookReportContainer> container = BookReportContainer::bookReportContainerForBookItem(
        first, const_cast<Book *>(this), BookReportContainer::wholeBookMode);
    Message error;
    ReportElementList elements = container ? container->reportElements(&error) : ReportElementList();
    if (elements.isEmpty())
        return image;
    ReportController controller;
    controller.setStyle(container->style());
    controller.setReportElements(elements);
    controller.setPageBackgroundRenderer(container->pageBackgroundRenderer());
    QList<ReportPageFormat> formats = {format};
    controller.layoutWithPageFormats(formats);
    if (controller.pageCount() < 1)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The page is laid out and drawn in points; this maps it onto the pixels of the image.
    painter.scale(scale, scale);
    controller.drawPage(0, QRectF(QPointF(0, 0), paper), &painter);
    return image;
}

Book *Book::createCopyInTargetContext(
    ManagedObjectContext *target, const QHash<ManagedObject *, ManagedObject *> &mappingDictionary) const
{
    if (!target || target->isReadOnly()) {
        qCWarning(lcBooks) << "A book cannot be copied into a read-only database";
        return nullptr;
    }
    auto *copy = target->insertNew<Book>();
    // Driven by the entity's description, so an attribute added to the model is copied without a
    // change here.
    for (const AttributeDescription &attribute : entity()->attributes())
        copy->setAttributeValue(attribute.index, attributeValue(attribute.index));
    // Must follow the loop, which has just copied the original's date.
    copy->setDate(QDateTime::currentDateTimeUtc());
    // Worked out once for the book and handed to each item, since building it walks the entire
    // mapping.
    const QHash<QString, QString> ids = BookBaseItem::mappedObjectIDs(mappingDictionary);
    QList<ManagedObject *> children;
    // Items that could not be copied are left out; the rest keep their order.
    for (const BookBaseItem *item : orderedChildren()) {
        if (BookBaseItem *itemCopy = item->createCopyInTargetContext(target, mappingDictionary, ids))
            children.append(itemCopy);
    }
    copy->setToMany(QStringLiteral("orderedChildren"), children);
    return copy;
}

void Book::registerDerivedKeys() { }
