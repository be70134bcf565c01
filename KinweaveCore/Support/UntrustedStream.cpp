/*
 * Decodes Qt's stream format step by step where a count, a kind or an enumeration in the data
 * steers the reading, and leaves single values to Qt's own operators. readVariant reads a kind
 * number and a null flag and picks a reader by the kind; lists and maps of variants take their
 * count from readCount and come back to readVariant for their items, one level deeper. A failure
 * at any level ends the whole read, and the stream's status keeps the reason.
 */
#include "KinweaveCore/Support/UntrustedStream.h"

#include <QIODevice>
#include <QMetaType>

namespace {
// Bounds the recursion between readVariant and readVariantMap, and with it the stack. A map at
// depth 16 passes only when empty, as its values would be at 17.
constexpr int maximumDepth = 16;
constexpr qint64 maximumItems = 10000000;

// Keeps an earlier error such as ReadPastEnd, and answers false so that a reader can refuse and
// return in one statement.
bool corrupt(QDataStream &stream)
{
    if (stream.status() == QDataStream::Ok)
        stream.setStatus(QDataStream::ReadCorruptData);
    return false;
}

qint64 bytesLeft(const QDataStream &stream)
{
    // A sequential device has no size to subtract from, so only what has arrived counts. Without a
    // device the answer is 0, and readCount then refuses every count above 0 that has a minimum
    // item size.
    const QIODevice *device = stream.device();
    if (!device)
        return 0;
    return device->isSequential() ? device->bytesAvailable() : device->size() - device->pos();
}

// Kinds whose reading Qt bounds by the bytes it finds (fixed sizes, or texts read in steps).
bool isPlainKind(int type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QUrl:
    case QMetaType::QUuid:
    case QMetaType::QSize:
    case QMetaType::QSizeF:
    case QMetaType::QPoint:
    case QMetaType::QPointF:
    case QMetaType::QRect:
    case QMetaType::QRectF:
    case QMetaType::QLine:
    case QMetaType::QLineF:
    case QMetaType::QTransform:
        return true;
    default:
        return false;
    }
}
} // namespace

bool UntrustedStream::readCount(QDataStream &stream, qint64 limit, qint64 minimumItemBytes, qint64 *count)
{
    quint32 raw = 0;
    stream >> raw;
    if (stream.status() != QDataStream::Ok)
        return false;
    const qint64 n = raw;
    // Dividing the bytes left avoids the overflow a multiplied count could bring: with 80 bytes
    // left and items of 8, a count of 10 passes and 11 is refused.
    if (n > limit || (minimumItemBytes > 0 && n > bytesLeft(stream) / minimumItemBytes))
        return corrupt(stream);
    *count = n;
    return true;
}

bool UntrustedStream::readDoubles(QDataStream &stream, QList<double> &values, qint64 limit)
{
    values.clear();
    qint64 count = 0;
    if (!readCount(stream, limit, qint64(sizeof(double)), &count))
        return false;
    values.reserve(count);
    for (qint64 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        double value = 0;
        stream >> value;
        values.append(value);
    }
    return stream.status() == QDataStream::Ok;
}

bool UntrustedStream::readColor(QDataStream &stream, QColor &color)
{
    stream >> color;
    if (stream.status() != QDataStream::Ok)
        return false;
    // The colour model comes from the stream as a number, so it can lie outside the enumeration.
    switch (color.spec()) {
    case QColor::Invalid:
    case QColor::Rgb:
    case QColor::Hsv:
    case QColor::Cmyk:
    case QColor::Hsl:
    case QColor::ExtendedRgb:
        return true;
    }
    color = QColor();
    return corrupt(stream);
}

bool UntrustedStream::isDrawableFont(const QFont &font)
{
    // QFont answers -1 for the pixel size when the size was set in points.
    return font.pixelSize() > 0 ? font.pixelSize() <= maximumFontSize
                                : isWithin(font.pointSizeF(), 0, maximumFontSize);
}

bool UntrustedStream::readVariantMap(QDataStream &stream, QVariantMap &map, int depth)
{
    map.clear();
    qint64 count = 0;
    // A key (its length) and a value (its kind and null flag) take 9 bytes at least.
    if (depth > maximumDepth || !readCount(stream, maximumItems, 9, &count))
        return corrupt(stream);
    for (qint64 i = 0; i < count; ++i) {
        QString key;
        QVariant value;
        stream >> key;
        // A key that failed to load is caught here, since readVariant finds the stream's status
        // bad. Of repeated keys the last one wins.
        if (!readVariant(stream, value, depth + 1))
            return false;
        map.insert(key, value);
    }
    return stream.status() == QDataStream::Ok;
}

bool UntrustedStream::readVariant(QDataStream &stream, QVariant &value, int depth)
{
    value = QVariant();
    if (depth > maximumDepth)
        return corrupt(stream);
    quint32 type = 0;
    qint8 isNull = 0;
    stream >> type >> isNull;
    if (stream.status() != QDataStream::Ok)
        return false;
    switch (type) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::QVariantMap: {
        QVariantMap map;
        // The depth goes on unchanged, since readVariantMap adds the level for its values.
        if (!readVariantMap(stream, map, depth))
            return false;
        value = map;
        return true;
    }
    case QMetaType::QVariantHash: {
        // A hash lies in the stream as a map does, so the map's reader and checks serve both.
        QVariantMap map;
        if (!readVariantMap(stream, map, depth))
            return false;
        QVariantHash hash;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            hash.insert(it.key(), it.value());
        value = hash;
        return true;
    }
    case QMetaType::QVariantList: {
        qint64 count = 0;
        // An item takes at least 5 bytes, 4 for the kind and 1 for the null flag, so 100 bytes
        // left allow a reserve of at most 20.
        if (!readCount(stream, maximumItems, 5, &count))
            return false;
        QVariantList list;
        list.reserve(count);
        for (qint64 i = 0; i < count; ++i) {
            QVariant item;
            if (!readVariant(stream, item, depth + 1))
                return false;
            list.append(item);
        }
        value = list;
        return true;
    }
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList: {
        qint64 count = 0;
        // Each text or byte array starts with a length of 4 bytes.
        if (!readCount(stream, maximumItems, 4, &count))
            return false;
        QStringList strings;
        QByteArrayList bytes;
        for (qint64 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            if (type == QMetaType::QStringList) {
                QString item;
                stream >> item;
                strings.append(item);
            } else {
                QByteArray item;
                stream >> item;
                bytes.append(item);
            }
        }
        if (stream.status() != QDataStream::Ok)
            return false;
        value = type == QMetaType::QStringList ? QVariant(strings) : QVariant::fromValue(bytes);
        return true;
    }
    case QMetaType::QColor: {
        QColor color;
        if (!readColor(stream, color))
            return false;
        value = color;
        return true;
    }
    case QMetaType::QFont: {
        QFont font;
        stream >> font;
        if (stream.status() != QDataStream::Ok || !isDrawableFont(font))
            return corrupt(stream);
        value = font;
        return true;
    }
    default:
        break;
    }
    // The kind is checked before load runs, so a number in the stream cannot start the loading
    // code of some other registered type.
    if (!isPlainKind(int(type)))
        return corrupt(stream);
    const QMetaType kind {int(type)};
    QVariant loaded(kind);
    if (!kind.load(stream, loaded.data()) || stream.status() != QDataStream::Ok)
        return corrupt(stream);
    Q_UNUSED(isNull); // Qt loads the value of a null variant all the same
    value = loaded;
    return true;
}
