/*
 * Turns a map of plain option values into a tagged byte array and back. dataFromOptions first sets
 * aside the values writeValue can encode, then writes a header, the count and the entries;
 * optionsFromData checks the header and hands the entries one by one to readValue, which must
 * mirror writeValue tag for tag. Both sides set the same QDataStream version, because that decides
 * how strings and dates are laid out. BookItemOptionsSaving passes single values between an
 * options controller and a book item.
 */
#include "KinweaveCore/Books/BookItemOptions.h"

#include "KinweaveCore/Books/BooksLogging.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QIODevice>

namespace BookItemOptions {
namespace {
// These numbers are part of the stored data, so an existing one must keep its meaning. A new kind
// needs a new number and a case in both writeValue and readValue.
enum Tag : quint8 {
    BoolTag = 1,
    IntegerTag = 2,
    DoubleTag = 3,
    StringTag = 4,
    BytesTag = 5,
    ColorTag = 6,
    DateTag = 7,
    ListTag = 8,
    MapTag = 9,
    StringListTag = 10
};
// An entry's own value is at depth 0, so a number inside eight nested lists is at depth 8 and
// passes, while one inside nine is refused. The limit also bounds the recursion when damaged data
// is read.
constexpr int MaximumDepth = 8;
// A count larger than this is damage, not data: no option holds a million entries.
constexpr qint32 MaximumCount = 1 << 20;

// Writes the tag, then the value, and calls itself for the items of lists and maps. It can return
// false after bytes have gone out, for instance when the third item of a list is not storable, so
// a stream that got false is not usable.
bool writeValue(QDataStream &out, const QVariant &value, int depth)
{
    if (depth > MaximumDepth)
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        out << quint8(BoolTag) << value.toBool();
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        // The integer kinds share one tag, so their exact type is lost: a short 5 comes back from
        // readValue as int 5.
        out << quint8(IntegerTag) << qint64(value.toLongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        out << quint8(DoubleTag) << value.toDouble();
        return true;
    case QMetaType::QString:
        out << quint8(StringTag) << value.toString();
        return true;
    case QMetaType::QByteArray:
        out << quint8(BytesTag) << value.toByteArray();
        return true;
    case QMetaType::QColor:
        // The validity flag is needed because an invalid colour also has an rgba value and would
        // otherwise come back as a real colour.
        out << quint8(ColorTag) << quint32(value.value<QColor>().rgba()) << value.value<QColor>().isValid();
        return true;
    case QMetaType::QDateTime:
        out << quint8(DateTag) << value.toDateTime();
        return true;
    case QMetaType::QStringList:
        out << quint8(StringListTag) << value.toStringList();
        return true;
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        out << quint8(ListTag) << qint32(list.size());
        for (const QVariant &item : list) {
            if (!writeValue(out, item, depth + 1))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        out << quint8(MapTag) << qint32(map.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            out << it.key();
            if (!writeValue(out, it.value(), depth + 1))
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

bool readValue(QDataStream &in, QVariant *value, int depth)
{
    if (depth > MaximumDepth)
        return false;
    // At the end of the data the tag stays 0, which no kind uses, so truncated data ends in the
    // default case.
    quint8 tag = 0;
    in >> tag;
    switch (tag) {
    case BoolTag: {
        bool b = false;
        in >> b;
        *value = b;
        break;
    }
    case IntegerTag: {
        // A stored 7 becomes an int, while 3000000000 is beyond int and stays a qint64.
        qint64 n = 0;
        in >> n;
        // Small numbers come back as int, as the options controllers and settings give them.
        *value = (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            ? QVariant(int(n))
            : QVariant(n);
        break;
    }
    case DoubleTag: {
        double d = 0;
        in >> d;
        *value = d;
        break;
    }
    case StringTag: {
        QString s;
        in >> s;
        *value = s;
        break;
    }
    case BytesTag: {
        QByteArray b;
        in >> b;
        *value = b;
        break;
    }
    case ColorTag: {
        quint32 rgba = 0;
        bool valid = false;
        in >> rgba >> valid;
        *value = valid ? QColor::fromRgba(rgba) : QColor();
        break;
    }
    case DateTag: {
        QDateTime d;
        in >> d;
        *value = d;
        break;
    }
    case StringListTag: {
        QStringList l;
        in >> l;
        *value = l;
        break;
    }
    case ListTag: {
        qint32 count = 0;
        in >> count;
        // The count is checked before the loop, so a damaged one cannot start a huge read.
        if (count < 0 || count > MaximumCount)
            return false;
        QVariantList list;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            QVariant item;
            if (!readValue(in, &item, depth + 1))
                return false;
            list.append(item);
        }
        *value = list;
        break;
    }
    case MapTag: {
        qint32 count = 0;
        in >> count;
        if (count < 0 || count > MaximumCount)
            return false;
        QVariantMap map;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            QString key;
            in >> key;
            QVariant item;
            if (!readValue(in, &item, depth + 1))
                return false;
            map.insert(key, item);
        }
        *value = map;
        break;
    }
    default:
        return false;
    }
    return in.status() == QDataStream::Ok;
}
} // namespace

bool isStorableValue(const QVariant &value)
{
    // The trial encoding goes into a scratch buffer that is thrown away, so the answer follows
    // writeValue exactly, nested items included.
    QByteArray scratch;
    QDataStream out(&scratch, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    return writeValue(out, value, 0);
}

QByteArray dataFromOptions(const QVariantMap &options)
{
    if (options.isEmpty())
        return QByteArray();
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    // Raw bytes carry no length prefix, and the 4 leaves out the terminating null of Magic.
    out.writeRawData(Magic, 4);
    out << FormatVersion;
    QList<QPair<QString, QVariant>> kept;
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (isStorableValue(it.value()))
            kept.append({it.key(), it.value()});
        else
            qCWarning(lcBooks) << "Option not kept, its value is of no storable kind:" << it.key()
                               << it.value().typeName();
    }
    // The count stands before the entries, so the unstorable ones had to be dropped first: three
    // options with one refused give a count of 2. If none is storable, the result is still a 12
    // byte header with count 0, not empty data.
    out << qint32(kept.size());
    for (const auto &entry : std::as_const(kept)) {
        out << entry.first;
        writeValue(out, entry.second, 0);
    }
    return data;
}

std::optional<QVariantMap> optionsFromData(const QByteArray &data)
{
    if (data.isEmpty())
        return QVariantMap();
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_4);
    char magic[4] = {};
    quint32 version = 0;
    qint32 count = 0;
    if (in.readRawData(magic, 4) != 4 || memcmp(magic, Magic, 4) != 0) {
        qCWarning(lcBooks) << "Book item options not read: not our options data";
        return std::nullopt;
    }
    in >> version >> count;
    // The stream status is tested too, since data that ends inside the header would leave zeros in
    // these fields.
    if (in.status() != QDataStream::Ok || version == 0 || version > FormatVersion || count < 0
        || count > MaximumCount) {
        qCWarning(lcBooks) << "Book item options not read: version" << version << "count" << count;
        return std::nullopt;
    }
    QVariantMap options;
    for (qint32 i = 0; i < count; ++i) {
        QString key;
        in >> key;
        QVariant value;
        // One unreadable entry discards the whole map, so a caller gets either the complete
        // options or nullopt, not a part of them.
        if (in.status() != QDataStream::Ok || !readValue(in, &value, 0)) {
            qCWarning(lcBooks) << "Book item options not read: damaged at entry" << i;
            return std::nullopt;
        }
        options.insert(key, value);
    }
    return options;
}
} // namespace BookItemOptions

// The item is held as a plain pointer and must outlive this object; null is allowed and makes
// loads return an invalid value and saves do nothing.
BookItemOptionsSaving::BookItemOptionsSaving(BookBaseItem *item)
    : m_item(item)
{
}

QVariant BookItemOptionsSaving::loadValueForKey(const QString &key)
{
    return m_item ? m_item->generatorOptionValue(key) : QVariant();
}

void BookItemOptionsSaving::saveValue(const QVariant &value, const QString &key)
{
    if (m_item)
        m_item->setGeneratorOptionValue(value, key);
}
