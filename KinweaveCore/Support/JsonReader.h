#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Reads JSON in place, value by value, for long answers of which a caller wants a few fields per
// element: nothing is built for what is skipped, and a skipped value can be taken as its bytes.
//
// The input is another program's: every read stays inside it, nesting is bounded, and once
// something is not JSON every later read answers empty and failed() tells so.
//
//     JsonReader reader(bytes);
//     if (reader.beginArray())
//         while (reader.nextElement())
//             if (reader.beginObject())
//                 while (reader.nextKey())
//                     reader.key() == "id" ? id = reader.readString() : reader.skip();
class JsonReader
{
public:
    enum class Type { Invalid, Null, Bool, Number, String, Array, Object };

    explicit JsonReader(QByteArrayView json)
        : m_data(json.data())
        , m_end(json.data() + json.size())
    {
    }

    // What the next value is (without reading it).
    Type peek();

    // Opens an array or object when the next value is one; false (nothing read) when it is not.
    bool beginArray();
    bool beginObject();
    // Inside an array: true when one more element follows (read or skip it next), false at the end.
    bool nextElement();
    // Inside an object: true when one more key follows (see key(); read or skip its value next),
    // false at the end.
    bool nextKey();
    // The key nextKey read, unescaped, in UTF-8.
    QByteArrayView key() const { return m_key; }

    // The next value as the type asked; any other value is skipped and answers empty.
    QString readString();
    // The same as UTF-8 into out (its room kept for the next one): no text made for what is only
    // compared or parsed. False when the value is no string.
    bool readUtf8(QByteArray &out);
    bool readBool();
    double readNumber();
    // Skips the next value, whatever it is, and answers its bytes as they were.
    QByteArrayView skip();

    bool failed() const { return m_failed; }
    // Whether everything was read and nothing but white space follows.
    bool atEnd();

private:
    enum class Step { Member, Closed, Failed };
    // Past the comma before the next member of the array or object open now (close is its end):
    // Closed when it ends there, Failed on anything that is not JSON.
    Step stepToMember(char close);
    void skipWhiteSpace();
    void fail();
    // A string at the cursor, unescaped into out (UTF-8).
    bool readStringBytes(QByteArray &out);
    bool skipString();
    bool skipScalar();

    const char *m_data;
    const char *m_end;
    QByteArray m_key;
    bool m_failed = false;
    // Whether the next element of the array or object open now needs a comma first.
    bool m_afterValue = false;
    int m_depth = 0;
};
