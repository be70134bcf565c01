#pragma once

#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QList>
#include <QVariant>

// Reading archives another program or person may have made (saved reports, a book's stored pages,
// the store's metadata): every count is checked against a limit the program itself keeps and
// against the bytes left in the stream before anything is allocated, and every enumeration and
// size against the values it can take. What fails marks the stream corrupt (ReadCorruptData) and
// answers false; the caller refuses the archive.
namespace UntrustedStream {
// The largest font size, in points or pixels, anything is drawn at.
inline constexpr qreal maximumFontSize = 10000;

// Reads a count written as quint32 (the form of Qt's lists and maps); false when it is above limit
// or the bytes left cannot hold that many items of at least minimumItemBytes each.
bool readCount(QDataStream &stream, qint64 limit, qint64 minimumItemBytes, qint64 *count);
// A QList<double> as Qt writes it, of at most limit values.
bool readDoubles(QDataStream &stream, QList<double> &values, qint64 limit);
// A QColor as Qt writes it, of a colour model that exists.
bool readColor(QDataStream &stream, QColor &color);
// Whether a font's size can be drawn at (finite, at most maximumFontSize).
bool isDrawableFont(const QFont &font);
// A QVariant as Qt writes it, of the plain kinds the program stores (numbers, texts, dates, colours,
// fonts, geometry, and lists and maps of those, nested at most a few levels).
bool readVariant(QDataStream &stream, QVariant &value, int depth = 0);
bool readVariantMap(QDataStream &stream, QVariantMap &map, int depth = 0);
// A finite value within [low, high].
inline bool isWithin(double value, double low, double high)
{
    return value >= low && value <= high; // false for NaN
}
} // namespace UntrustedStream
