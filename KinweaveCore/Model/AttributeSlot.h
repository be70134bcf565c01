#pragma once

#include "KinweaveCore/Model/EntityDescription.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

// One stored attribute value in twelve bytes, typed by its attribute: numbers, truth values and
// dates (milliseconds since 1970, UTC) in place; texts and bytes as Qt's own shared storage, so
// reading one answers the stored value without a copy and equal texts can share one storage. A
// text or bytes too long for the slot's length (rare: long notes, pictures) is held as a string
// or byte array of its own.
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
    AttributeSlot(AttributeSlot &&other) noexcept;
    AttributeSlot &operator=(const AttributeSlot &other);
    AttributeSlot &operator=(AttributeSlot &&other) noexcept;
    ~AttributeSlot() { release(); }

    int index() const { return m_index; }
    AttributeType type() const { return AttributeType(m_type & kTypeBits); }
    QVariant value() const;
    // Whether the slot holds this value (coerced to the attribute's type).
    bool holds(const QVariant &value) const;

    QString text() const; // a text attribute's value
    QStringView textView() const
    {
        if (m_type & kLong)
            return *m_longText;
        return {reinterpret_cast<const QChar *>(textData()), qsizetype(m_length)};
    }
    QByteArrayView dataView() const; // a data attribute's bytes
    qint64 integer() const { return m_number; } // integers, truth values, milliseconds of dates
    double real() const { return m_real; }

private:
    static constexpr quint8 kTypeBits = 0x0f;
    static constexpr quint8 kLong = 0x80; // held as a string or byte array of its own
    static constexpr qsizetype kLongestInPlace = 0xffff;
    static constexpr qsizetype kTextAlignment = alignof(QTypedArrayData<char16_t>::AlignmentDummy);
    static constexpr qsizetype kDataAlignment = alignof(QTypedArrayData<char>::AlignmentDummy);
    const char16_t *textData() const
    {
        return QTypedArrayData<char16_t>::dataStart(m_storage, kTextAlignment);
    }
    void takeText(QString &&text);
    void takeData(const QByteArray &data);
    void share() const
    {
        if (holdsStorage())
            m_storage->ref();
    }
    void release();
    bool holdsStorage() const
    {
        return (AttributeType(m_type) == AttributeType::String
                   || AttributeType(m_type) == AttributeType::Data)
            && m_storage;
    }
    void copyLong(const AttributeSlot &other);

    union {
        qint64 m_number;
        double m_real;
        QArrayData *m_storage; // a text's or bytes' storage, one reference of it ours
        QString *m_longText; // ours, with kLong
        QByteArray *m_longData; // ours, with kLong
    };
    quint8 m_index = 0; // an entity has far fewer attributes
    quint8 m_type = 0; // the type, and kLong
    quint16 m_length = 0; // of a text (in UTF-16 units) or of bytes held in place
};
#pragma pack(pop)

static_assert(sizeof(AttributeSlot) == 12, "a stored value takes twelve bytes");
