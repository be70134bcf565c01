#include "KinweaveCore/Support/JsonWriter.h"

#include <QLocale>

#include <cmath>

namespace {
char hexDigit(unsigned value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

void appendUnicodeEscape(QByteArray &out, char16_t unit)
{
    const char escape[6] = {'\\', 'u', hexDigit((unit >> 12) & 0xf), hexDigit((unit >> 8) & 0xf),
        hexDigit((unit >> 4) & 0xf), hexDigit(unit & 0xf)};
    out.append(escape, 6);
}
} // namespace

void JsonWriter::key(QLatin1StringView name)
{
    separate();
    m_out.append('"');
    m_out.append(name.data(), name.size());
    m_out.append("\":", 2);
    m_needComma = false;
}

void JsonWriter::key(QStringView name)
{
    separate();
    appendString(m_out, name);
    m_out.append(':');
    m_needComma = false;
}

void JsonWriter::value(QLatin1StringView text)
{
    separate();
    appendString(m_out, QString(text));
    m_needComma = true;
}

void JsonWriter::value(qint64 number)
{
    separate();
    m_out.append(QByteArray::number(number));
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
    if (number >= -exact && number <= exact && number == std::trunc(number)) {
        out.append(QByteArray::number(qint64(number)));
        return;
    }
    out.append(QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
}

void JsonWriter::appendString(QByteArray &out, QStringView text)
{
    const char16_t *cursor = text.utf16();
    const char16_t *const end = cursor + text.size();
    out.reserve(out.size() + text.size() + 2);
    out.append('"');
    while (cursor != end) {
        // Runs of plain characters go in one append.
        char buffer[64];
        int length = 0;
        while (cursor != end && length < int(sizeof buffer) && *cursor >= 0x20 && *cursor < 0x80
            && *cursor != u'"' && *cursor != u'\\')
            buffer[length++] = char(*cursor++);
        if (length) {
            out.append(buffer, length);
            continue;
        }
        const char16_t unit = *cursor++;
        if (unit < 0x80) {
            switch (unit) {
            case u'"':
                out.append("\\\"", 2);
                break;
            case u'\\':
                out.append("\\\\", 2);
                break;
            case u'\b':
                out.append("\\b", 2);
                break;
            case u'\f':
                out.append("\\f", 2);
                break;
            case u'\n':
                out.append("\\n", 2);
                break;
            case u'\r':
                out.append("\\r", 2);
                break;
            case u'\t':
                out.append("\\t", 2);
                break;
            default:
                appendUnicodeEscape(out, unit);
            }
        } else if (unit < 0x800) {
            const char bytes[2] = {char(0xc0 | (unit >> 6)), char(0x80 | (unit & 0x3f))};
            out.append(bytes, 2);
        } else if (QChar::isHighSurrogate(unit) && cursor != end && QChar::isLowSurrogate(*cursor)) {
            const char32_t code = QChar::surrogateToUcs4(unit, *cursor++);
            const char bytes[4] = {char(0xf0 | (code >> 18)), char(0x80 | ((code >> 12) & 0x3f)),
                char(0x80 | ((code >> 6) & 0x3f)), char(0x80 | (code & 0x3f))};
            out.append(bytes, 4);
        } else if (QChar::isSurrogate(unit)) {
            // A lone half of a pair has no UTF-8: it is kept as an escape.
            appendUnicodeEscape(out, unit);
        } else {
            const char bytes[3] = {
                char(0xe0 | (unit >> 12)), char(0x80 | ((unit >> 6) & 0x3f)), char(0x80 | (unit & 0x3f))};
            out.append(bytes, 3);
        }
    }
    out.append('"');
}
