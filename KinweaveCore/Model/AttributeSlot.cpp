/*
 * Packs one attribute value into the single 64-bit m_word: a header with the attribute's index and
 * type, and above it the value itself, a pointer to shared Qt storage, or a pointer to a heap box
 * when neither fits. Constructors write the header first, then one setter or take function fills
 * the rest, and the readers use the type to interpret those bits. Copies share storage but
 * duplicate boxes, and release gives up whichever the slot holds.
 */
#include "KinweaveCore/Model/AttributeSlot.h"

#include <bit>

AttributeSlot::AttributeSlot(int index, const QVariant &value, AttributeType type)
{
    // The header goes in first because the setters keep the header bits and replace only what lies
    // above them.
    setHeader(index, type);
    switch (type) {
    case AttributeType::String:
        takeText(value.toString());
        break;
    case AttributeType::Data:
        takeData(value.toByteArray());
        break;
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        setNumber(value.toLongLong());
        break;
    case AttributeType::Boolean:
        setNumber(value.toBool() ? 1 : 0);
        break;
    case AttributeType::Date:
        setNumber(value.toDateTime().toMSecsSinceEpoch());
        break;
    case AttributeType::Double:
        setReal(value.toDouble());
        break;
    }
}

AttributeSlot::AttributeSlot(int index, QString &&text)
{
    setHeader(index, AttributeType::String);
    takeText(std::move(text));
}

AttributeSlot::AttributeSlot(int index, AttributeType type, qint64 number)
{
    Q_ASSERT(type != AttributeType::String && type != AttributeType::Data && type != AttributeType::Double);
    setHeader(index, type);
    // A Boolean is reduced to 0 or 1, so 5 is kept as 1, as the QVariant constructor does.
    setNumber(type == AttributeType::Boolean ? (number != 0) : number);
}

AttributeSlot::AttributeSlot(int index, double number)
{
    setHeader(index, AttributeType::Double);
    setReal(number);
}

AttributeSlot::AttributeSlot(const AttributeSlot &other)
    : m_word(other.m_word)
{
    // The copied word still points at the other slot's box. A box has one owner, so a long value
    // gets a new one.
    if (isLong())
        copyLong(other);
    else
        share();
}

AttributeSlot &AttributeSlot::operator=(const AttributeSlot &other)
{
    // Without this test, moving a slot onto itself would release the value it is about to take.
    if (this != &other) {
        AttributeSlot copy(other);
        *this = std::move(copy);
    }
    return *this;
}

AttributeSlot &AttributeSlot::operator=(AttributeSlot &&other) noexcept
{
    if (this != &other) {
        release();
        m_word = other.m_word;
        // Ownership has passed with the word, so the other slot is emptied and keeps only its
        // index.
        other.m_word = emptyWord(other.index());
    }
    return *this;
}

void AttributeSlot::setBox(void *box)
{
    const quint64 address = quint64(quintptr(box));
    // The address shares the word with the header, so one with bits outside the mask would lose
    // them when shifted; the program ends instead.
    if (address & ~kAddressMask)
        qFatal("An address beyond 48 bits cannot be kept");
    m_word = (m_word & kHeaderMask) | kLong | (address << kValueShift);
}

void AttributeSlot::setNumber(qint64 number)
{
    // Half of the range is negative: if kValueBits were 8, -128 to 127 would fit and 128 would go
    // into a box.
    constexpr qint64 limit = qint64(1) << (kValueBits - 1);
    if (number >= -limit && number < limit)
        m_word = (m_word & kHeaderMask) | (quint64(number) << kValueShift);
    else
        setBox(new qint64(number));
}

void AttributeSlot::setReal(double number)
{
    const quint64 bits = std::bit_cast<quint64>(number);
    // A double stays in place only if its low kValueShift bits, where the header lies, are all
    // zero. 0.5 has an empty mantissa and fits; 1/3 has its lowest bit set and is boxed, so no
    // precision is lost.
    if (!(bits & ~(~quint64(0) << kValueShift)))
        m_word = (m_word & kHeaderMask) | bits;
    else
        setBox(new double(number));
}

double AttributeSlot::real() const
{
    if (isLong())
        return *static_cast<const double *>(box());
    return std::bit_cast<double>(m_word & (~quint64(0) << kValueShift));
}

// Overwrites m_word without freeing anything, since the old pointer belongs to the other slot.
void AttributeSlot::copyLong(const AttributeSlot &other)
{
    switch (type()) {
    case AttributeType::String:
        setBox(new QString(*static_cast<const QString *>(other.box())));
        break;
    case AttributeType::Data:
        setBox(new QByteArray(*static_cast<const QByteArray *>(other.box())));
        break;
    case AttributeType::Double:
        setBox(new double(*static_cast<const double *>(other.box())));
        break;
    default:
        setBox(new qint64(*static_cast<const qint64 *>(other.box())));
        break;
    }
}

void AttributeSlot::release()
{
    if (isLong()) {
        switch (type()) {
        case AttributeType::String:
            delete static_cast<QString *>(box());
            break;
        case AttributeType::Data:
            delete static_cast<QByteArray *>(box());
            break;
        case AttributeType::Double:
            delete static_cast<double *>(box());
            break;
        // Whole numbers, Booleans and dates are all boxed as qint64, matching setNumber.
        default:
            delete static_cast<qint64 *>(box());
            break;
        }
        m_word &= kHeaderMask;
        return;
    }
    if (!holdsStorage())
        return;
    QArrayData *storage = this->storage();
    // deref returns false once the last reference is gone; only then is the block freed, with the
    // element type it was allocated for.
    if (!storage->deref()) {
        if (type() == AttributeType::String)
            QTypedArrayData<char16_t>::deallocate(storage);
        else
            QTypedArrayData<char>::deallocate(storage);
    }
    // Index and type survive, so the slot is now an empty one of the same attribute.
    m_word &= kHeaderMask;
}

void AttributeSlot::takeText(QString &&text)
{
    // Null and empty texts are stored alike; text() returns a null QString for both.
    if (text.isEmpty()) {
        m_word &= kHeaderMask;
        return;
    }
    if (text.size() <= kLongestInPlace) {
        // text() later recomputes where the characters start from the storage pointer alone, so
        // text lying elsewhere is first copied into a block of its own.
        if (!isCompactStorage(text.data_ptr(), kTextAlignment))
            text = QString(text.constData(), text.size());
        QStringPrivate &d = text.data_ptr();
        if (fitsInPlace(d.d_ptr())) {
            setStorage(d.d_ptr(), d.size);
            // The text's reference becomes the slot's: the text is left empty without giving it
            // back, rather than the count rising here and falling when the text goes.
            new (&d) QStringPrivate();
            return;
        }
    }
    setBox(new QString(std::move(text)));
}

void AttributeSlot::takeData(const QByteArray &data)
{
    if (data.isEmpty()) {
        m_word &= kHeaderMask; // empty bytes, which are a value (unlike an empty text)
        return;
    }
    if (data.size() <= kLongestInPlace) {
        QByteArray copy = data;
        if (!isCompactStorage(copy.data_ptr(), kDataAlignment))
            copy = QByteArray(copy.constData(), copy.size());
        QByteArrayData &d = copy.data_ptr();
        if (fitsInPlace(d.d_ptr())) {
            setStorage(d.d_ptr(), d.size);
            // The local copy drops its reference on return, so the slot needs its own. With one
            // outside holder the count goes 1, 2 (copy), 3 (slot), then back to 2.
            d.d_ptr()->ref();
            return;
        }
    }
    setBox(new QByteArray(data));
}

QString AttributeSlot::text() const
{
    if (type() != AttributeType::String)
        return QString();
    if (isLong())
        return *static_cast<const QString *>(box());
    QArrayData *storage = this->storage();
    if (!storage)
        return QString();
    // The QString built below adopts a reference without adding one, so it is counted here;
    // otherwise its destruction would take away the slot's.
    storage->ref();
    return QString(QStringPrivate(static_cast<QTypedArrayData<char16_t> *>(storage),
        QTypedArrayData<char16_t>::dataStart(storage, kTextAlignment), qsizetype(length())));
}

// The view borrows the slot's bytes and is valid only while the slot keeps this value.
QByteArrayView AttributeSlot::dataView() const
{
    if (type() != AttributeType::Data)
        return QByteArrayView("", 0);
    if (isLong())
        return *static_cast<const QByteArray *>(box());
    QArrayData *storage = this->storage();
    if (!storage)
        return QByteArrayView("", 0);
    return QByteArrayView(QTypedArrayData<char>::dataStart(storage, kDataAlignment), qsizetype(length()));
}

QVariant AttributeSlot::value() const
{
    switch (type()) {
    case AttributeType::String:
        return QVariant(text());
    case AttributeType::Data: {
        if (isLong())
            return QVariant(*static_cast<const QByteArray *>(box()));
        QArrayData *storage = this->storage();
        if (!storage)
            return QVariant(QByteArray(""));
        storage->ref();
        return QVariant(QByteArray(QByteArrayData(static_cast<QTypedArrayData<char> *>(storage),
            QTypedArrayData<char>::dataStart(storage, kDataAlignment), qsizetype(length()))));
    }
    case AttributeType::Integer32:
        return QVariant(int(integer()));
    case AttributeType::Integer64:
        return QVariant(qlonglong(integer()));
    case AttributeType::Boolean:
        return QVariant(integer() != 0);
    case AttributeType::Date:
        // Only the instant is stored: noon at UTC+2 comes back as 10:00 UTC.
        return QVariant(QDateTime::fromMSecsSinceEpoch(integer(), Qt::UTC));
    case AttributeType::Double:
        return QVariant(real());
    }
    return QVariant();
}

bool AttributeSlot::holds(const QVariant &value) const
{
    // An invalid or null variant matches nothing, not even an empty slot.
    if (!value.isValid() || value.isNull())
        return false;
    switch (type()) {
    case AttributeType::String:
        if (value.typeId() == QMetaType::QString)
            return textView() == *static_cast<const QString *>(value.constData());
        return textView() == value.toString();
    case AttributeType::Data: {
        return dataView() == value.toByteArray();
    }
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        return integer() == value.toLongLong();
    case AttributeType::Boolean:
        return (integer() != 0) == value.toBool();
    case AttributeType::Date: {
        const QDateTime date = value.toDateTime();
        // Compares instants, so equal moments in different time zones match.
        return date.isValid() && date.toMSecsSinceEpoch() == integer();
    }
    case AttributeType::Double:
        return real() == value.toDouble();
    }
    return false;
}
