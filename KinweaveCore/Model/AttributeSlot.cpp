/*
 * Packs one attribute value into a small slot: an index, a type, a length and one word that is
 * read as a number, a double or a pointer, depending on the type. Short texts and bytes share Qt's
 * reference-counted storage, while longer ones live in a QString or QByteArray of the slot's own,
 * marked by kLong in m_type. Since the word means nothing without the type, copying, moving and
 * releasing have to keep both in step.
 */
#include "KinweaveCore/Model/AttributeSlot.h"

#include <limits>

namespace {

// Storage of our own holds exactly the value (a text built by appending may carry room to grow)
// and starts where the storage's data starts, so the slot needs no pointer of its own into it.
template<typename Char>
bool isCompactStorage(QArrayDataPointer<Char> &d, qsizetype alignment)
{
    // Literals and raw data have no storage header to count references in, so they fail here and
    // the caller makes a copy.
    if (!d.d_ptr() || d.data() != QTypedArrayData<Char>::dataStart(d.d_ptr(), alignment))
        return false;
    const qsizetype spare = d.constAllocatedCapacity() - d.size;
    // Allows a quarter of the size plus 8 as spare room: 33 elements for a text of 100.
    return spare <= d.size / 4 + 8;
}

} // namespace

AttributeSlot::AttributeSlot(int index, const QVariant &value, AttributeType type)
    : m_number(0)
    , m_index(quint8(index))
    , m_type(quint8(type))
{
    // The index is kept in 8 bits, so 256 would silently become 0.
    Q_ASSERT(index >= 0 && index < 256);
    switch (type) {
    case AttributeType::String:
        takeText(value.toString());
        break;
    case AttributeType::Data:
        takeData(value.toByteArray());
        break;
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        m_number = value.toLongLong();
        break;
    case AttributeType::Boolean:
        m_number = value.toBool() ? 1 : 0;
        break;
    case AttributeType::Date:
        // Only the instant is kept, in milliseconds; value() gives it back in UTC, whatever zone
        // it came in.
        m_number = value.toDateTime().toMSecsSinceEpoch();
        break;
    case AttributeType::Double:
        m_real = value.toDouble();
        break;
    }
}

AttributeSlot::AttributeSlot(int index, QString &&text)
    : m_number(0)
    , m_index(quint8(index))
    , m_type(quint8(AttributeType::String))
{
    Q_ASSERT(index >= 0 && index < 256);
    takeText(std::move(text));
}

// A boolean is normalised to 0 or 1, so 5 is stored as 1 and holds() can compare it. Texts, bytes
// and doubles have constructors of their own, as they do not use m_number.
AttributeSlot::AttributeSlot(int index, AttributeType type, qint64 number)
    : m_number(type == AttributeType::Boolean ? (number != 0) : number)
    , m_index(quint8(index))
    , m_type(quint8(type))
{
    Q_ASSERT(index >= 0 && index < 256);
    Q_ASSERT(type != AttributeType::String && type != AttributeType::Data && type != AttributeType::Double);
}

AttributeSlot::AttributeSlot(int index, double number)
    : m_real(number)
    , m_index(quint8(index))
    , m_type(quint8(AttributeType::Double))
{
    Q_ASSERT(index >= 0 && index < 256);
}

AttributeSlot::AttributeSlot(const AttributeSlot &other)
    : m_number(other.m_number)
    , m_index(other.m_index)
    , m_type(other.m_type)
    , m_length(other.m_length)
{
    // The word copied above is still the other slot's pointer. A long value needs an object of its
    // own, or both slots would delete the same one.
    if (m_type & kLong)
        copyLong(other);
    else
        share();
}

AttributeSlot::AttributeSlot(AttributeSlot &&other) noexcept
    : m_number(other.m_number)
    , m_index(other.m_index)
    , m_type(other.m_type)
    , m_length(other.m_length)
{
    // The source becomes the number 0, so releasing it later cannot free what this slot has taken
    // over.
    other.m_type = quint8(AttributeType::Integer64);
    other.m_number = 0;
}

AttributeSlot &AttributeSlot::operator=(const AttributeSlot &other)
{
    if (this != &other) {
        // The copy is complete before the move assignment releases the old value.
        AttributeSlot copy(other);
        *this = std::move(copy);
    }
    return *this;
}

AttributeSlot &AttributeSlot::operator=(AttributeSlot &&other) noexcept
{
    if (this != &other) {
        // The old value has to go before its type and pointer are overwritten, as both are needed
        // to free it.
        release();
        m_index = other.m_index;
        m_type = other.m_type;
        m_length = other.m_length;
        m_number = other.m_number;
        other.m_type = quint8(AttributeType::Integer64);
        other.m_number = 0;
    }
    return *this;
}

void AttributeSlot::copyLong(const AttributeSlot &other)
{
    if (AttributeType(m_type & kTypeBits) == AttributeType::String)
        m_longText = new QString(*other.m_longText);
    else
        m_longData = new QByteArray(*other.m_longData);
}

void AttributeSlot::release()
{
    if (m_type & kLong) {
        // The type bits tell which class to delete; deleting through the wrong pointer type would
        // be undefined.
        if (AttributeType(m_type & kTypeBits) == AttributeType::String)
            delete m_longText;
        else
            delete m_longData;
        m_type = quint8(m_type & kTypeBits);
        m_number = 0;
        return;
    }
    if (!holdsStorage())
        return;
    // deref() returns false when the last reference is gone; until then other slots or strings
    // still use the storage.
    if (!m_storage->deref()) {
        if (AttributeType(m_type) == AttributeType::String)
            QTypedArrayData<char16_t>::deallocate(m_storage);
        else
            QTypedArrayData<char>::deallocate(m_storage);
    }
    m_storage = nullptr;
}

void AttributeSlot::takeText(QString &&text)
{
    if (text.isEmpty()) {
        m_storage = nullptr;
        m_length = 0;
        return;
    }
    // Longer texts get an object that knows its own length. This limit is also what lets the size
    // fit the 16 bits of m_length below.
    if (text.size() > kLongestInPlace) {
        m_type |= kLong;
        m_longText = new QString(std::move(text));
        m_length = 0;
        return;
    }
    // Copied when the storage is static, starts elsewhere or wastes room, because the slot later
    // finds the characters from the storage pointer alone.
    if (!isCompactStorage(text.data_ptr(), kTextAlignment))
        text = QString(text.constData(), text.size());
    QStringPrivate &d = text.data_ptr();
    m_storage = d.d_ptr();
    m_length = quint16(d.size);
    m_storage->ref(); // the slot's reference; the text's own goes with it
}

void AttributeSlot::takeData(const QByteArray &data)
{
    if (data.isEmpty()) {
        m_storage = nullptr; // empty bytes, which are a value (unlike an empty text)
        m_length = 0;
        return;
    }
    if (data.size() > kLongestInPlace) {
        m_type |= kLong;
        m_longData = new QByteArray(data);
        m_length = 0;
        return;
    }
    QByteArray copy = data;
    if (!isCompactStorage(copy.data_ptr(), kDataAlignment))
        copy = QByteArray(copy.constData(), copy.size());
    QByteArrayData &d = copy.data_ptr();
    m_storage = d.d_ptr();
    m_length = quint16(d.size);
    // Keeps the storage alive once the local copy gives up its reference at the end.
    m_storage->ref();
}

QString AttributeSlot::text() const
{
    if (m_type == (quint8(AttributeType::String) | kLong))
        return *m_longText;
    // Checked before the pointer is used, so a number is never taken for one; a slot of another
    // type gives a null text.
    if (AttributeType(m_type) != AttributeType::String || !m_storage)
        return QString();
    // The string built below takes over one reference. Without this one, destroying it would use
    // up the slot's own.
    m_storage->ref();
    return QString(QStringPrivate(static_cast<QTypedArrayData<char16_t> *>(m_storage),
        const_cast<char16_t *>(textData()), qsizetype(m_length)));
}

QByteArrayView AttributeSlot::dataView() const
{
    if (m_type == (quint8(AttributeType::Data) | kLong))
        return *m_longData;
    // Points at an empty literal, so the view has length 0 but is not null.
    if (AttributeType(m_type) != AttributeType::Data || !m_storage)
        return QByteArrayView("", 0);
    return QByteArrayView(QTypedArrayData<char>::dataStart(m_storage, kDataAlignment), qsizetype(m_length));
}

QVariant AttributeSlot::value() const
{
    switch (type()) {
    case AttributeType::String:
        return QVariant(text());
    case AttributeType::Data:
        if (m_type & kLong)
            return QVariant(*m_longData);
        // Empty bytes come back as an empty but non-null array, which keeps them apart from no
        // value.
        if (!m_storage)
            return QVariant(QByteArray(""));
        m_storage->ref();
        return QVariant(QByteArray(QByteArrayData(static_cast<QTypedArrayData<char> *>(m_storage),
            QTypedArrayData<char>::dataStart(m_storage, kDataAlignment), qsizetype(m_length))));
    case AttributeType::Integer32:
        return QVariant(int(m_number));
    case AttributeType::Integer64:
        return QVariant(qlonglong(m_number));
    case AttributeType::Boolean:
        return QVariant(m_number != 0);
    case AttributeType::Date:
        return QVariant(QDateTime::fromMSecsSinceEpoch(m_number, Qt::UTC));
    case AttributeType::Double:
        return QVariant(m_real);
    }
    return QVariant();
}

bool AttributeSlot::holds(const QVariant &value) const
{
    // A slot stands for a value that is set, so an invalid or null variant never matches, not even
    // a slot holding 0.
    if (!value.isValid() || value.isNull())
        return false;
    switch (type()) {
    case AttributeType::String:
        // Compares in place when the variant already holds a QString and converts only otherwise.
        if (value.typeId() == QMetaType::QString)
            return textView() == *static_cast<const QString *>(value.constData());
        return textView() == value.toString();
    case AttributeType::Data: {
        return dataView() == value.toByteArray();
    }
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        return m_number == value.toLongLong();
    case AttributeType::Boolean:
        return (m_number != 0) == value.toBool();
    case AttributeType::Date: {
        const QDateTime date = value.toDateTime();
        // An invalid date matches nothing, whatever number it would convert to.
        return date.isValid() && date.toMSecsSinceEpoch() == m_number;
    }
    case AttributeType::Double:
        return m_real == value.toDouble();
    }
    return false;
}
