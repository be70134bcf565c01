#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QStringView>

#include <cstring>

// Compact JSON appended straight to bytes, for documents written by the thousand where building a
// QJsonObject first costs more than the writing. The bytes are those QJsonDocument::toJson(Compact)
// gives for the same values (escapes, numbers, UTF-8), so a hash of either agrees; keys are written
// in the order given, and a caller that wants QJsonObject's order gives them sorted.
//
// Commas are the writer's: a caller only opens, names and writes. A double is written as QJsonValue
// holds one: a whole number up to 2^53 without a fraction, anything else in its shortest form that
// reads back the same.
class JsonWriter
{
public:
    explicit JsonWriter(QByteArray &out)
        : m_out(out)
    {
    }

    void beginObject()
    {
        separate();
        put(m_out, '{');
        m_needComma = false;
    }
    void endObject()
    {
        put(m_out, '}');
        m_needComma = true;
    }
    void beginArray()
    {
        separate();
        put(m_out, '[');
        m_needComma = false;
    }
    void endArray()
    {
        put(m_out, ']');
        m_needComma = true;
    }
    // A key (plain ASCII, as the program's own keys are) or any text.
    void key(QLatin1StringView name);
    void key(QStringView name);

    void value(QStringView text)
    {
        separate();
        appendString(m_out, text);
        m_needComma = true;
    }
    void value(QLatin1StringView text);
    void value(const char *) = delete; // say which: QLatin1StringView or a QString
    void value(bool yes)
    {
        separate();
        yes ? put(m_out, "true", 4) : put(m_out, "false", 5);
        m_needComma = true;
    }
    void value(qint64 number);
    void value(int number) { value(qint64(number)); }
    void value(double number);
    void null()
    {
        separate();
        put(m_out, "null", 4);
        m_needComma = true;
    }
    // A value already written as JSON (another writer's, or a token kept as the server gave it).
    void rawValue(QByteArrayView json)
    {
        separate();
        put(m_out, json.data(), json.size());
        m_needComma = true;
    }

    // The pieces, for a caller that writes its own frame.
    static void appendString(QByteArray &out, QStringView text);
    static void appendNumber(QByteArray &out, double number);
    // Bytes appended; where the array has room (the usual case once it has grown) without a call:
    // a bulk document is written by a few dozen appends, a million documents a sync.
    static void put(QByteArray &out, const char *data, qsizetype size)
    {
        QByteArray::DataPointer &d = out.data_ptr();
        if (!d.needsDetach() && d.freeSpaceAtEnd() > size) {
            char *const end = d.data() + d.size;
            std::memcpy(end, data, size_t(size));
            d.size += size;
            end[size] = '\0';
        } else {
            out.append(data, size);
        }
    }
    static void put(QByteArray &out, char c) { put(out, &c, 1); }

private:
    void separate()
    {
        if (m_needComma)
            put(m_out, ',');
    }

    QByteArray &m_out;
    bool m_needComma = false;
};
