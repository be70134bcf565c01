#pragma once

#include "KinweaveCore/Model/EntityDescription.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

// One stored attribute value in sixteen bytes, typed by its attribute: numbers, truth values and
// dates (milliseconds since 1970, UTC) in place; texts and bytes as Qt's own shared storage, so
// reading one answers the stored value without a copy and equal texts can share one storage.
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
    AttributeType type() const { return AttributeType(m_type); }
    QVariant value() const;
    // Whether the slot holds this value (coerced to the attribute's type).
    bool holds(const QVariant &value) const;

    QString text() const; // a text attribute's value
    QStringView textView() const
    {
        return {reinterpret_cast<const QChar *>(textData()), qsizetype(m_length)};
    }
    QByteArrayView dataView() const; // a data attribute's bytes
    qint64 integer() const { return m_number; } // integers, truth values, milliseconds of dates
    double real() const { return m_real; }

private:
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

    quint16 m_index = 0;
    quint8 m_type = 0;
    quint8 m_reserved = 0;
    quint32 m_length = 0; // of a text (in UTF-16 units) or of bytes
    union {
        qint64 m_number;
        double m_real;
        QArrayData *m_storage; // a text's or bytes' storage, one reference of it ours
    };
};

static_assert(sizeof(AttributeSlot) == 16, "a stored value takes sixteen bytes");
