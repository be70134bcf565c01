/*
 * Reads JSON by pulling one value at a time straight from the bytes between m_data and m_end,
 * building no tree. A caller looks with peek, opens a container with beginArray or beginObject,
 * and steps through it with nextElement or nextKey, reading, opening or skipping each value before
 * the next step. m_afterValue carries the comma rule between those calls, and m_depth counts the
 * open containers. A syntax error ends the reading for good, so a caller can run its loops to
 * their end and ask atEnd once whether the whole text was sound.
 */
#include "KinweaveCore/Support/JsonReader.h"

#include <QChar>

#include <charconv>
#include <cstring>

namespace {
// Deeper nesting than this is taken for an attack, not an answer.
constexpr int maximumDepth = 512;

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Expects a code point that is no surrogate half. The first byte tells the length and each later
// byte carries six bits: 0x20AC falls in the three-byte range and gives E2 82 AC.
void appendUtf8(QByteArray &out, char32_t code)
{
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xc0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3f)));
    } else if (code < 0x10000) {
        out.append(char(0xe0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3f)));
        out.append(char(0x80 | (code & 0x3f)));
    } else {
        out.append(char(0xf0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3f)));
        out.append(char(0x80 | ((code >> 6) & 0x3f)));
        out.append(char(0x80 | (code & 0x3f)));
    }
}
} // namespace

void JsonReader::fail()
{
    m_failed = true;
    // Moving to the end makes later loops and looks find no more input, so callers need not test
    // for failure after each read.
    m_data = m_end;
}

void JsonReader::skipWhiteSpace()
{
    while (m_data != m_end && (*m_data == ' ' || *m_data == '\n' || *m_data == '\r' || *m_data == '\t'))
        ++m_data;
}

// Passes white space but leaves the value itself, so it can be asked repeatedly. The first byte
// alone decides: a word starting with "t" is Bool here and is checked only when it is read or
// skipped.
JsonReader::Type JsonReader::peek()
{
    skipWhiteSpace();
    if (m_failed || m_data == m_end)
        return Type::Invalid;
    switch (*m_data) {
    case '{':
        return Type::Object;
    case '[':
        return Type::Array;
    case '"':
        return Type::String;
    case 't':
    case 'f':
        return Type::Bool;
    case 'n':
        return Type::Null;
    default:
        return (*m_data == '-' || (*m_data >= '0' && *m_data <= '9')) ? Type::Number : Type::Invalid;
    }
}

// Another type answers false with the value still unread, so the caller can read it differently or
// skip it.
bool JsonReader::beginArray()
{
    if (peek() != Type::Array)
        return false;
    if (++m_depth > maximumDepth) {
        fail();
        return false;
    }
    ++m_data;
    // The first element has no comma before it.
    m_afterValue = false;
    return true;
}

bool JsonReader::beginObject()
{
    if (peek() != Type::Object)
        return false;
    if (++m_depth > maximumDepth) {
        fail();
        return false;
    }
    ++m_data;
    m_afterValue = false;
    return true;
}

// Shared step of arrays and objects: takes the closing bracket, or the comma due after a value,
// and stops at the next member. Running out of input inside a container is a failure, not a close.
JsonReader::Step JsonReader::stepToMember(char close)
{
    skipWhiteSpace();
    if (m_failed || m_data == m_end) {
        fail();
        return Step::Failed;
    }
    if (*m_data == close) {
        ++m_data;
        --m_depth;
        // The closed container is itself a value of the one around it, where a comma must follow.
        m_afterValue = true;
        return Step::Closed;
    }
    if (m_afterValue) {
        if (*m_data != ',') {
            fail();
            return Step::Failed;
        }
        ++m_data;
        skipWhiteSpace();
        // A comma right before the end is no JSON.
        if (m_data == m_end || *m_data == close) {
            fail();
            return Step::Failed;
        }
    }
    return Step::Member;
}

bool JsonReader::nextElement()
{
    if (stepToMember(']') != Step::Member)
        return false;
    // Reading or skipping the element sets this again; without that, the next step would ask for
    // no comma and stop at the same element.
    m_afterValue = false;
    return true;
}

// Leaves the decoded key in m_key and stops after the colon, ready for the value.
bool JsonReader::nextKey()
{
    m_key.clear();
    if (stepToMember('}') != Step::Member)
        return false;
    if (m_data == m_end || *m_data != '"' || !readStringBytes(m_key)) {
        fail();
        return false;
    }
    skipWhiteSpace();
    if (m_data == m_end || *m_data != ':') {
        fail();
        return false;
    }
    ++m_data;
    m_afterValue = false;
    return true;
}

// Appends the decoded string to out and stops after the closing quote. It answers false on a bad
// escape, a raw control character or a missing quote, and leaves calling fail to its caller.
bool JsonReader::readStringBytes(QByteArray &out)
{
    // At the opening quote.
    ++m_data;
    const char *start = m_data;
    // The run before the first escape is copied in one piece; a string without escapes needs
    // nothing more than its closing quote from the loop below.
    while (m_data != m_end && *m_data != '"' && *m_data != '\\' && uchar(*m_data) >= 0x20)
        ++m_data;
    out.append(start, m_data - start);
    while (m_data != m_end) {
        const char c = *m_data++;
        if (c == '"')
            return true;
        if (uchar(c) < 0x20)
            return false;
        if (c != '\\') {
            out.append(c);
            continue;
        }
        if (m_data == m_end)
            return false;
        switch (*m_data++) {
        case '"':
            out.append('"');
            break;
        case '\\':
            out.append('\\');
            break;
        case '/':
            out.append('/');
            break;
        case 'b':
            out.append('\b');
            break;
        case 'f':
            out.append('\f');
            break;
        case 'n':
            out.append('\n');
            break;
        case 'r':
            out.append('\r');
            break;
        case 't':
            out.append('\t');
            break;
        case 'u': {
            auto unit = [this]() -> int {
                if (m_end - m_data < 4)
                    return -1;
                int value = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexValue(*m_data++);
                    if (digit < 0)
                        return -1;
                    value = value * 16 + digit;
                }
                return value;
            };
            const int first = unit();
            if (first < 0)
                return false;
            char32_t code = char32_t(first);
            if (QChar::isHighSurrogate(code) && m_end - m_data >= 6 && m_data[0] == '\\'
                && m_data[1] == 'u') {
                const char *back = m_data;
                m_data += 2;
                const int second = unit();
                if (second >= 0 && QChar::isLowSurrogate(char32_t(second)))
                    code = QChar::surrogateToUcs4(char16_t(first), char16_t(second));
                else
                    m_data = back;
            }
            // A lone half of a pair stands for nothing: it reads as the replacement character.
            appendUtf8(out, QChar::isSurrogate(code) ? char32_t(QChar::ReplacementCharacter) : code);
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

bool JsonReader::skipString()
{
    ++m_data;
    while (m_data != m_end) {
        const char c = *m_data++;
        if (c == '"')
            return true;
        if (uchar(c) < 0x20)
            return false;
        if (c == '\\') {
            if (m_data == m_end)
                return false;
            // Stepping over the escaped character keeps an escaped quote from ending the string.
            ++m_data;
        }
    }
    return false;
}

bool JsonReader::skipScalar()
{
    const char *start = m_data;
    // Takes the whole run of letters, digits and signs, so that "truex" is refused as one word
    // instead of passing as "true" with a rest.
    while (m_data != m_end
        && ((*m_data >= '0' && *m_data <= '9') || (*m_data >= 'a' && *m_data <= 'z') || *m_data == '-'
            || *m_data == '+' || *m_data == '.' || *m_data == 'E'))
        ++m_data;
    const QByteArrayView word(start, m_data - start);
    if (word == "true" || word == "false" || word == "null")
        return true;
    double ignored = 0;
    const auto [end, error] = std::from_chars(start, m_data, ignored);
    // The number must fill the word: for "12ab" the conversion stops after 12, short of m_data,
    // and the word is refused.
    return !word.isEmpty() && error == std::errc() && end == m_data;
}

QString JsonReader::readString()
{
    QByteArray bytes;
    return readUtf8(bytes) ? QString::fromUtf8(bytes) : QString();
}

// A value of another type is skipped and answers false without failing the reader, so the members
// after it can still be read.
bool JsonReader::readUtf8(QByteArray &out)
{
    // Resizing instead of clearing lets a buffer used for many strings keep its memory.
    out.resize(0);
    if (peek() != Type::String) {
        skip();
        return false;
    }
    if (!readStringBytes(out)) {
        fail();
        return false;
    }
    m_afterValue = true;
    return true;
}

bool JsonReader::readBool()
{
    // The bytes of a string include its quotes, so the string "true" reads as false, as does a
    // value of another type.
    const QByteArrayView bytes = skip();
    return bytes == "true";
}

double JsonReader::readNumber()
{
    if (peek() != Type::Number) {
        skip();
        return 0;
    }
    const char *start = m_data;
    double value = 0;
    const auto [end, error] = std::from_chars(start, m_end, value);
    // A number too large for a double does not stop the reading: 1e999 leaves value at 0 and is
    // passed over.
    if (error != std::errc() && error != std::errc::result_out_of_range) {
        fail();
        return 0;
    }
    m_data = end;
    m_afterValue = true;
    return value;
}

// Answers the value's raw bytes, without white space around them, as a view into the input and not
// a copy. An empty view means failure.
QByteArrayView JsonReader::skip()
{
    const Type type = peek();
    const char *start = m_data;
    switch (type) {
    case Type::Invalid:
        fail();
        return {};
    case Type::String:
        if (!skipString()) {
            fail();
            return {};
        }
        break;
    case Type::Null:
    case Type::Bool:
    case Type::Number:
        if (!skipScalar()) {
            fail();
            return {};
        }
        break;
    case Type::Array:
    case Type::Object: {
        // Brackets are matched and strings stepped over; the rest is scanned for what JSON allows.
        char closers[maximumDepth];
        int depth = 0;
        while (m_data != m_end) {
            const char c = *m_data;
            if (c == '"') {
                if (!skipString()) {
                    fail();
                    return {};
                }
                continue;
            }
            ++m_data;
            if (c == '[' || c == '{') {
                // Counts the containers already open as well, giving the same limit as beginArray
                // and keeping depth inside closers: with 510 open, two more levels fit.
                if (depth + m_depth >= maximumDepth) {
                    fail();
                    return {};
                }
                closers[depth++] = c == '[' ? ']' : '}';
            } else if (c == ']' || c == '}') {
                // depth is at least 1 here, as the scan starts on an opening bracket and stops
                // when its partner is found.
                if (closers[--depth] != c) {
                    fail();
                    return {};
                }
                if (depth == 0)
                    break;
            } else if (!std::strchr(" \t\r\n,:-+.0123456789abcdefghijklmnopqrstuvwxyzE", c) || c == '\0') {
                fail();
                return {};
            }
        }
        // The input ended before the outermost bracket was closed.
        if (depth != 0) {
            fail();
            return {};
        }
        break;
    }
    }
    m_afterValue = true;
    return QByteArrayView(start, m_data - start);
}

// True once the text is used up but for white space and each opened container was closed. m_failed
// must be asked too, because fail also moves to the end.
bool JsonReader::atEnd()
{
    skipWhiteSpace();
    return !m_failed && m_data == m_end && m_depth == 0;
}
