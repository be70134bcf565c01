/*
 * Turns keys, texts and numbers into JSON bytes appended to the caller's array. Each key or value
 * first lets separate() write the comma owed by what came before, then writes itself, then sets
 * m_needComma: false after a key, so that its value follows the colon directly, true after a
 * value. The static append functions leave that flag alone, which is why they also serve a caller
 * that places its own commas.
 */
#include "KinweaveCore/Support/JsonWriter.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
// The value must be 0 to 15; digits above 9 come out in lower case.
char hexDigit(unsigned value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

void appendUnicodeEscape(QByteArray &out, char16_t unit)
{
    const char escape[6] = {'\\', 'u', hexDigit((unit >> 12) & 0xf), hexDigit((unit >> 8) & 0xf),
        hexDigit((unit >> 4) & 0xf), hexDigit(unit & 0xf)};
    JsonWriter::put(out, escape, 6);
}
// Its decimal digits, as QByteArray::number writes them, without making an array.
void appendInteger(QByteArray &out, qint64 number)
{
    // The longest result, -9223372036854775808, takes 20 characters. Digits come out lowest first,
    // so the text is filled from its end backwards.
    char text[24];
    char *cursor = text + sizeof text;
    // In the unsigned type, so the most negative number has a magnitude too.
    quint64 magnitude = number < 0 ? 0 - quint64(number) : quint64(number);
    // The test comes after the first digit so that zero still writes "0".
    do {
        *--cursor = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (number < 0)
        *--cursor = '-';
    JsonWriter::put(out, cursor, text + sizeof text - cursor);
}
} // namespace

void JsonWriter::key(QLatin1StringView name)
{
    separate();
    put(m_out, '"');
    // Copied without escaping, so the name must hold no quote, backslash, control character or
    // non-ASCII letter.
    put(m_out, name.data(), name.size());
    put(m_out, "\":", 2);
    m_needComma = false;
}

void JsonWriter::key(QStringView name)
{
    separate();
    appendString(m_out, name);
    put(m_out, ':');
    m_needComma = false;
}

void JsonWriter::value(QLatin1StringView text)
{
    separate();
    // Ids and revisions are plain ASCII: they go as they are, without a text made of them.
    const bool plain = std::all_of(text.begin(), text.end(),
        [](char c) { return uchar(c) >= 0x20 && uchar(c) < 0x80 && c != '"' && c != '\\'; });
    if (plain) {
        put(m_out, '"');
        put(m_out, text.data(), text.size());
        put(m_out, '"');
    } else {
        // A Latin-1 byte above 0x7f is not UTF-8 by itself: 0xe9 has to become 0xc3 0xa9, which
        // appendString does from UTF-16.
        appendString(m_out, QString(text));
    }
    m_needComma = true;
}

void JsonWriter::value(qint64 number)
{
    separate();
    appendInteger(m_out, number);
    m_needComma = true;
}

void JsonWriter::value(double number)
{
    separate();
    appendNumber(m_out, number);
    m_needComma = true;
}

void JsonWriter::appendNumber(QByteArray &out, double number)
{
    if (!std::isfinite(number)) {
        out.append("null"); // JSON has no infinities
        return;
    }
    // A whole number that a double holds exactly is written as one.
    constexpr double exact = 9007199254740992.0; // 2^53
    // The range is tested before the cast, since converting a double outside qint64's range is
    // undefined. 3.0 is written as 3 and negative zero as 0, while 0.5 goes on to the shortest
    // form.
    if (number >= -exact && number <= exact && number == std::trunc(number)) {
        appendInteger(out, qint64(number));
        return;
    }
    out.append(QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
}

void JsonWriter::appendString(QByteArray &out, QStringView text)
{
    const char16_t *cursor = text.utf16();
    const char16_t *const end = cursor + text.size();
    put(out, '"');
    while (cursor != end) {
        // Runs of plain characters go in one append.
        char buffer[64];
        int length = 0;
        // A run longer than the buffer is simply continued by the next pass of the outer loop.
        while (cursor != end && length < int(sizeof buffer) && *cursor >= 0x20 && *cursor < 0x80
            && *cursor != u'"' && *cursor != u'\\')
            buffer[length++] = char(*cursor++);
        if (length) {
            put(out, buffer, length);
            continue;
        }
        // An empty run with text left means this unit needs treatment of its own. Below 0x80 that
        // is only a quote, a backslash or a control character.
        const char16_t unit = *cursor++;
        if (unit < 0x80) {
            switch (unit) {
            case u'"':
                out.append("\\\"", 2);
                break;
            case u'\\':
                put(out, "\\\\", 2);
                break;
            case u'\b':
                put(out, "\\b", 2);
                break;
            case u'\f':
                put(out, "\\f", 2);
                break;
            case u'\n':
                put(out, "\\n", 2);
                break;
            case u'\r':
                put(out, "\\r", 2);
                break;
            case u'\t':
                put(out, "\\t", 2);
                break;
            default:
                appendUnicodeEscape(out, unit);
            }
        } else if (unit < 0x800) {
            const char bytes[2] = {char(0xc0 | (unit >> 6)), char(0x80 | (unit & 0x3f))};
            put(out, bytes, 2);
        } else if (QChar::isHighSurrogate(unit) && cursor != end && QChar::isLowSurrogate(*cursor)) {
            // The pair is tested before the lone half, and the second unit is consumed here too.
            // The units 0xd83d 0xde00 give U+1F600, written as f0 9f 98 80.
            const char32_t code = QChar::surrogateToUcs4(unit, *cursor++);
            const char bytes[4] = {char(0xf0 | (code >> 18)), char(0x80 | ((code >> 12) & 0x3f)),
                char(0x80 | ((code >> 6) & 0x3f)), char(0x80 | (code & 0x3f))};
            put(out, bytes, 4);
        } else if (QChar::isSurrogate(unit)) {
            // A lone half of a pair has no UTF-8: it is kept as an escape.
            appendUnicodeEscape(out, unit);
        } else {
            // U+20AC, for example, becomes e2 82 ac.
            const char bytes[3] = {
                char(0xe0 | (unit >> 12)), char(0x80 | ((unit >> 6) & 0x3f)), char(0x80 | (unit & 0x3f))};
            put(out, bytes, 3);
        }
    }
    put(out, '"');
}
