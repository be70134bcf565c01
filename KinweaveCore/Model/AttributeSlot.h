#pragma once

#include "KinweaveCore/Model/EntityDescription.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

// One stored attribute value in eight bytes, typed by its attribute: the attribute's index, its
// type, and 52 bits of value. Whole numbers, truth values and dates (milliseconds since 1970, UTC)
// that fit those bits, and doubles whose last twelve bits are zero, are held in place; texts and
// bytes as Qt's own shared storage with their length, so reading one answers the stored value
// without a copy and equal texts can share one storage. A value that does not fit (a large number,
// most doubles, a text or bytes longer than the slot's length, storage off the usual alignment) is
// held in a box of its own.
#pragma pack(push, 4)
class AttributeSlot
{
public:
    // A value already coerced to the attribute's type (coerceAttributeValue) and valid.
    AttributeSlot(int index, const QVariant &value, AttributeType type);
    AttributeSlot(int index, QString &&text);
    AttributeSlot(int index, AttributeType type, qint64 number); // integers, truth values, dates
    AttributeSlot(int index, double number);
    AttributeSlot(const AttributeSlot &other);
    AttributeSlot(AttributeSlot &&other) noexcept
        : m_word(other.m_word)
    {
        other.m_word = emptyWord(other.index());
    }
    AttributeSlot &operator=(const AttributeSlot &other);
    AttributeSlot &operator=(AttributeSlot &&other) noexcept;
    ~AttributeSlot()
    {
        // A slot with no value or box beside its header (one moved from, say) has nothing to give back.
        if (m_word & ~quint64(kLong - 1))
            release();
    }

    // For a loader that hands one text to many slots and adds their references to it in one step
    // (a count that many threads raise for every slot keeps moving between their caches): whether
    // a slot of the text holds the text's own storage, and such a slot, which takes no reference
    // of its own. The loader adds the references before any of its slots goes.
    // Both inline: the load asks them for nearly every text it reads.
    static bool holdsStorageOf(const QString &text)
    {
        auto &d = const_cast<QString &>(text).data_ptr();
        return !text.isEmpty() && text.size() <= kLongestInPlace && isCompactStorage(d, kTextAlignment)
            && fitsInPlace(d.d_ptr());
    }
    static AttributeSlot withUncountedStorage(int index, const QString &text)
    {
        Q_ASSERT(holdsStorageOf(text));
        AttributeSlot slot;
        slot.setHeader(index, AttributeType::String);
        slot.setStorage(const_cast<QString &>(text).data_ptr().d_ptr(), text.size());
        return slot;
    }

    int index() const { return int(m_word & 0xff); }
    AttributeType type() const { return AttributeType((m_word >> kTypeShift) & kTypeMask); }
    QVariant value() const;
    // Whether the slot holds this value (coerced to the attribute's type).
    bool holds(const QVariant &value) const;

    QString text() const; // a text attribute's value
    QStringView textView() const
    {
        if (isLong())
            return *static_cast<const QString *>(box());
        const QArrayData *storage = this->storage();
        if (!storage)
            return {};
        return {reinterpret_cast<const QChar *>(
                    QTypedArrayData<char16_t>::dataStart(const_cast<QArrayData *>(storage), kTextAlignment)),
            qsizetype(length())};
    }
    QByteArrayView dataView() const; // a data attribute's bytes
    // integers, truth values, milliseconds of dates
    qint64 integer() const
    {
        return isLong() ? *static_cast<const qint64 *>(box()) : qint64(m_word) >> kValueShift;
    }
    double real() const;

private:
    static constexpr int kTypeShift = 8;
    static constexpr quint64 kTypeMask = 0x7;
    static constexpr quint64 kLong = quint64(1) << 11; // held in a box of its own
    static constexpr quint64 kHeaderMask = 0x7ff; // the index and the type
    static constexpr int kValueShift = 12;
    static constexpr int kValueBits = 52;
    // Texts and bytes in place: the length in the value's first bits, then the storage's address
    // without its last four bits (user addresses take 47 bits, storage is aligned to 16).
    static constexpr int kLengthBits = 8;
    static constexpr qsizetype kLongestInPlace = (1 << kLengthBits) - 1;
    static constexpr quint64 kAddressMask = (quint64(1) << 48) - 1;
    static constexpr qsizetype kTextAlignment = alignof(QTypedArrayData<char16_t>::AlignmentDummy);
    static constexpr qsizetype kDataAlignment = alignof(QTypedArrayData<char>::AlignmentDummy);
    AttributeSlot() = default;
    // Storage of our own holds exactly the value (a text built by appending may carry room to grow)
    // and starts where the storage's data starts, so the slot needs no pointer of its own into it.
    template<typename Char>
    static bool isCompactStorage(QArrayDataPointer<Char> &d, qsizetype alignment)
    {
        if (!d.d_ptr() || d.data() != QTypedArrayData<Char>::dataStart(d.d_ptr(), alignment))
            return false;
        const qsizetype spare = d.constAllocatedCapacity() - d.size;
        return spare <= d.size / 4 + 8;
    }
    // Storage the slot can name by its address without the last four bits.
    static bool fitsInPlace(const void *storage)
    {
        const quintptr address = quintptr(storage);
        return !(address & 0xf) && !(quint64(address) >> 48);
    }
    static quint64 emptyWord(int index)
    {
        return quint64(index) | (quint64(AttributeType::Integer64) << kTypeShift);
    }
    bool isLong() const { return m_word & kLong; }
    void *box() const { return reinterpret_cast<void *>(quintptr((m_word >> kValueShift) & kAddressMask)); }
    QArrayData *storage() const
    {
        return reinterpret_cast<QArrayData *>(quintptr((m_word >> (kValueShift + kLengthBits)) << 4));
    }
    int length() const { return int((m_word >> kValueShift) & kLongestInPlace); }
    void setHeader(int index, AttributeType type)
    {
        Q_ASSERT(index >= 0 && index < 256);
        m_word = quint64(index) | (quint64(type) << kTypeShift);
    }
    void setBox(void *box);
    void setStorage(QArrayData *storage, qsizetype length)
    {
        const quint64 address = quint64(quintptr(storage));
        Q_ASSERT(!(address & 0xf) && !(address & ~kAddressMask) && length <= kLongestInPlace);
        m_word = (m_word & kHeaderMask) | (quint64(length) << kValueShift)
            | ((address >> 4) << (kValueShift + kLengthBits));
    }
    void setNumber(qint64 number);
    void setReal(double number);
    void takeText(QString &&text);
    void takeData(const QByteArray &data);
    void share() const
    {
        if (holdsStorage())
            storage()->ref();
    }
    void release();
    bool holdsStorage() const
    {
        return !isLong() && (type() == AttributeType::String || type() == AttributeType::Data) && storage();
    }
    void copyLong(const AttributeSlot &other);

    quint64 m_word = 0;
};
#pragma pack(pop)

static_assert(sizeof(AttributeSlot) == 8, "a stored value takes eight bytes");
