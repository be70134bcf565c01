#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QStringView>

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
        m_out.append('{');
        m_needComma = false;
    }
    void endObject()
    {
        m_out.append('}');
        m_needComma = true;
    }
    void beginArray()
    {
        separate();
        m_out.append('[');
        m_needComma = false;
    }
    void endArray()
    {
        m_out.append(']');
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
        m_out.append(yes ? "true" : "false");
        m_needComma = true;
    }
    void value(qint64 number);
    void value(int number) { value(qint64(number)); }
    void value(double number);
    void null()
    {
        separate();
        m_out.append("null");
        m_needComma = true;
    }
    // A value already written as JSON (another writer's, or a token kept as the server gave it).
    void rawValue(QByteArrayView json)
    {
        separate();
        m_out.append(json);
        m_needComma = true;
    }

    // The pieces, for a caller that writes its own frame.
    static void appendString(QByteArray &out, QStringView text);
    static void appendNumber(QByteArray &out, double number);

private:
    void separate()
    {
        if (m_needComma)
            m_out.append(',');
    }

    QByteArray &m_out;
    bool m_needComma = false;
};
