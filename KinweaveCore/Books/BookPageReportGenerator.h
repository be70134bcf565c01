#pragma once

#include "KinweaveCore/Reports/BaseReportGenerator.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

class Book;

// The base of the pages of a book that are not reports about the database (title page,
// introduction, comment, media page): they know the book they stand in, which the book item gives
// them each time it hands out its generator, and they have no textual style of their own.
class BookPageReportGenerator : public BaseReportGenerator
{
    Q_OBJECT
public:
    static bool supportsTextualStyle() { return true; }
    static bool supportsGraphicalStyle() { return false; }

    explicit BookPageReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);
    ~BookPageReportGenerator() override;

    // The book the page belongs to; none while the page stands in no book (or it was deleted).
    Book *book() const;
    void setBook(Book *book);

private:
    Book *m_book = nullptr;
};

// Pictures of book pages are kept once, in the page's options, at the size a printed page needs
// (300 dpi over a whole page), never at the size a camera made them: a larger picture is scaled
// down, its proportions kept, before it is stored.
namespace BookPagePicture {
// The longest side a stored picture has, in pixels.
inline constexpr int maximumPrintEdge = 2400;

// The PNG data of the picture at print resolution; empty for a null image.
QByteArray pngDataAtPrintResolution(const QImage &image);
// The same from the data of a picture of any readable format: data that already is a PNG small
// enough comes back as it is; data that is no picture gives empty data.
QByteArray pngDataAtPrintResolution(const QByteArray &imageData);
// The size of the picture the data hold, read from its header only; invalid for no picture.
QSize pictureSizeOfData(const QByteArray &imageData);
// A size of those proportions that fits into bounds (at most as large as bounds, never empty for a
// valid size).
QSizeF fittedSize(const QSizeF &size, const QSizeF &bounds);

// One picture setting of a page: its data at print resolution, read once when first drawn.
class Stored
{
public:
    const QByteArray &data() const { return m_data; }
    // Data set here is kept at print resolution; the same data again changes nothing.
    void setData(const QByteArray &data);
    // Null without a picture.
    QImage image() const;

private:
    QByteArray m_data;
    mutable QImage m_image;
    mutable bool m_read = false;
};
} // namespace BookPagePicture
