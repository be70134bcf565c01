/*
 * Decodes the bytes of a GEDCOM file into UTF-16 text and answers the questions that help to
 * choose an encoding: what a character set name means, and whether the bytes are ASCII, valid
 * UTF-8 or plausible ANSEL. decode() picks one decoder by encoding; those that can meet
 * undecodable bytes write U+FFFD and add to a shared count instead of stopping. The hand-written
 * decoders allocate one UTF-16 unit per input byte, fill the string through a raw pointer and,
 * where characters can be shorter than their bytes, truncate it at the end. No state is kept
 * between calls.
 */
#include "KinweaveCore/Gedcom/GedcomTextDecoder.h"

#include "KinweaveCore/Gedcom/GedcomCodePages.h"

#include <QHash>
#include <QStringDecoder>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char16_t kInvalid = 0xFFFD;

// The table covers 0x80 to 0xFF, hence the offset: byte 0xE9 reads table[0x69]. Each byte gives
// exactly one unit, so the text needs no truncation. Nothing is counted as invalid here.
QString decodeSingleByte(const QByteArray &bytes, const char16_t (&table)[128])
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const uchar *in = reinterpret_cast<const uchar *>(bytes.constData());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        out[i] = in[i] < 0x80 ? char16_t(in[i]) : table[in[i] - 0x80];
    return text;
}

// Each byte from 0x80 up becomes one U+FFFD and one count, so positions in the text still equal
// positions in the bytes. The count is added to, not reset; the pointer must not be null.
QString decodeAscii(const QByteArray &bytes, qsizetype *invalid)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const uchar *in = reinterpret_cast<const uchar *>(bytes.constData());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
        if (in[i] < 0x80) {
            out[i] = in[i];
        } else {
            out[i] = kInvalid;
            ++*invalid;
        }
    }
    return text;
}

// ANSEL puts diacritics before their base letter, Unicode after it. An acute followed by 'e' is
// therefore reordered to 'e' plus U+0301 and composed to U+00E9, two bytes giving one character.
QString decodeAnsel(const QByteArray &bytes, qsizetype *invalid)
{
    // Every byte gives at most one character (composition only shortens), so the text fits in as
    // many characters as there are bytes.
    const qsizetype n = bytes.size();
    QString text(n, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    char16_t *const begin = out;
    const uchar *in = reinterpret_cast<const uchar *>(bytes.constData());
    QString cluster;
    for (qsizetype i = 0; i < n;) {
        const uchar byte = in[i];
        if (byte < 0x80) {
            *out++ = byte;
            ++i;
            continue;
        }
        if (!GedcomCodePages::isAnselCombining(byte)) {
            const char16_t c = GedcomCodePages::ansel[byte - 0x80];
            // A zero in the table marks an undefined byte, which is replaced and counted. The
            // dropped value marks a byte that is known but has no text: it is consumed without
            // output and without a count.
            if (c == 0) {
                *out++ = kInvalid;
                ++*invalid;
            } else if (c != GedcomCodePages::dropped) {
                *out++ = c;
            }
            ++i;
            continue;
        }
        // One or more diacritics: gather them, then write the base letter first and compose.
        const qsizetype marksStart = i;
        while (i < n && GedcomCodePages::isAnselCombining(in[i]))
            ++i;
        const qsizetype marksEnd = i;
        cluster.clear();
        bool hasBase = false;
        // A line break is never taken as the base letter: it stays unread for the next round, so
        // stray diacritics at the end of a line cannot swallow the break and join two lines. The
        // same holds at the end of the input.
        if (i < n && in[i] != '\r' && in[i] != '\n') {
            const uchar base = in[i];
            char16_t c = base < 0x80 ? char16_t(base) : GedcomCodePages::ansel[base - 0x80];
            if (c == 0) {
                c = kInvalid;
                ++*invalid;
            }
            if (c != GedcomCodePages::dropped) {
                cluster.append(QChar(c));
                hasBase = true;
            }
            ++i;
        }
        for (qsizetype m = marksStart; m < marksEnd; ++m)
            cluster.append(QChar(GedcomCodePages::ansel[in[m] - 0x80]));
        // Without a base, because the line ended or the byte was dropped, the marks are written as
        // they are.
        const QString composed = hasBase ? cluster.normalized(QString::NormalizationForm_C) : cluster;
        const qsizetype room = (begin + i) - out; // bytes consumed minus characters written
        // Keeps the write inside the allocated string whatever length normalization returns: with
        // 12 bytes consumed and 10 units written, at most 2 more are copied.
        const qsizetype length = qMin(composed.size(), room);
        std::copy_n(reinterpret_cast<const char16_t *>(composed.constData()), length, out);
        out += length;
    }
    text.truncate(out - begin);
    return text;
}

QString decodeWithQt(const QByteArray &bytes, QStringConverter::Encoding encoding, qsizetype *invalid)
{
    // Stateless makes a sequence cut off at the end of the bytes an error of this call, rather
    // than a remainder held back for a next one.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        // Qt says only that something was wrong: count the replacement characters it wrote beyond
        // those the file itself held.
        qsizetype replaced = text.count(QChar(kInvalid));
        // A U+FFFD stored in the file as EF BF BD is valid text and must not count. With one of
        // those and one stray FF byte the text holds two replacements, 2 - 1 = 1 invalid. The
        // lower bound of one keeps an error from being reported as zero.
        if (encoding == QStringConverter::Utf8)
            replaced -= bytes.count("\xEF\xBF\xBD");
        *invalid += qMax<qsizetype>(replaced, 1);
    }
    return text;
}

// UTF-8 as files hold it: runs of ASCII widened sixteen bytes at a time, the sequences between them
// decoded in place. Qt's decoder gives the same text for valid UTF-8; bytes that are no valid
// UTF-8, a noncharacter or a byte-order mark at the start (which Qt's decoder drops) are left to
// it, so that its replacements and the count of invalid bytes stay as they were.
QString decodeUtf8(const QByteArray &bytes, qsizetype *invalid)
{
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *const end = in + bytes.size();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWithQt(bytes, QStringConverter::Utf8, invalid);
    // A character takes no more UTF-16 units than UTF-8 bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = begin;
    // Tests the bound before reading, so a sequence cut off by the end of the data fails the check
    // instead of being read past it. Callers chain the tests with &&, nearest byte first.
    const auto continuation = [end](const uchar *p) {
        return p < end && (*p & 0xC0) == 0x80;
    };
    while (in < end) {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; end - in >= 16; in += 16, out += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
            // The mask collects the top bit of all sixteen bytes; any bit set means a byte outside
            // ASCII, and the chunk is left to the code below. That takes one character, then the
            // outer loop tries sixteen bytes again.
            if (_mm_movemask_epi8(chunk))
                break;
            // Interleaving with zero bytes turns each byte into a little-endian 16-bit unit, the
            // low eight first, then the high eight. The sixteen units fit since no more units than
            // bytes have been written so far.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(chunk, zero));
        }
        // The block loop can stop exactly at the end, where reading the lead byte would go out of
        // bounds.
        if (in == end)
            break;
#endif
        const uchar lead = *in;
        if (lead < 0x80) {
            *out++ = lead;
            ++in;
            continue;
        }
        char32_t c = 0;
        // Leads C0 and C1 are excluded because they could only encode ASCII in an overlong form.
        // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        if (lead >= 0xC2 && lead <= 0xDF && continuation(in + 1)) {
            *out++ = char16_t(((lead & 0x1F) << 6) | (in[1] & 0x3F));
            in += 2;
            continue;
        }
        if (lead >= 0xE0 && lead <= 0xEF && continuation(in + 1) && continuation(in + 2)) {
            c = ((lead & 0x0F) << 12) | ((in[1] & 0x3F) << 6) | (in[2] & 0x3F);
            const bool nonCharacter = (c >= 0xFDD0 && c <= 0xFDEF) || c >= 0xFFFE;
            // Refuses overlong forms below 0x800, surrogates and noncharacters, which then reach
            // the fallback. E2 82 AC passes as 0x20AC, and so does a genuine U+FFFD, which lies
            // just below the noncharacters.
            if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF) && !nonCharacter) {
                *out++ = char16_t(c);
                in += 3;
                continue;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4 && continuation(in + 1) && continuation(in + 2)
            && continuation(in + 3)) {
            c = ((lead & 0x07) << 18) | ((in[1] & 0x3F) << 12) | ((in[2] & 0x3F) << 6) | (in[3] & 0x3F);
            // Both bounds are needed: lead F0 can form values below 0x10000 and F4 values above
            // 0x10FFFF. The mask catches the last two code points of every plane. F0 9F 98 80 is
            // U+1F600 and becomes the pair D83D DE00, four bytes giving two units.
            if (c >= 0x10000 && c <= 0x10FFFF && (c & 0xFFFE) != 0xFFFE) {
                *out++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
                *out++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
                in += 4;
                continue;
            }
        }
        // Starts over with the whole input and discards what was decoded so far, so that text and
        // invalid count come from one decoder and no part is counted twice.
        return decodeWithQt(bytes, QStringConverter::Utf8, invalid);
    }
    text.truncate(out - begin);
    return text;
}

} // namespace

// Replaces the caller's count rather than adding to it; the pointer may be null. The single-byte
// code pages and Latin-1 leave it at 0, so a zero there does not show that the encoding was the
// right one.
QString GedcomTextDecoder::decode(const QByteArray &bytes, GedcomEncoding encoding, qsizetype *invalidBytes)
{
    qsizetype invalid = 0;
    QString text;
    switch (encoding) {
    case GedcomEncoding::Ascii:
        text = decodeAscii(bytes, &invalid);
        break;
    case GedcomEncoding::Utf8:
        text = decodeUtf8(bytes, &invalid);
        break;
    case GedcomEncoding::Latin1:
        text = QString::fromLatin1(bytes);
        break;
    case GedcomEncoding::Utf16:
    // UTF-16 without a stated byte order is read as little-endian.
    case GedcomEncoding::Utf16LittleEndian:
        text = decodeWithQt(bytes, QStringConverter::Utf16LE, &invalid);
        break;
    case GedcomEncoding::Utf16BigEndian:
        text = decodeWithQt(bytes, QStringConverter::Utf16BE, &invalid);
        break;
    case GedcomEncoding::Windows1252:
        text = decodeSingleByte(bytes, GedcomCodePages::windows1252);
        break;
    case GedcomEncoding::MacRoman:
        text = decodeSingleByte(bytes, GedcomCodePages::macRoman);
        break;
    case GedcomEncoding::Cp437:
        text = decodeSingleByte(bytes, GedcomCodePages::cp437);
        break;
    case GedcomEncoding::Cp850:
        text = decodeSingleByte(bytes, GedcomCodePages::cp850);
        break;
    case GedcomEncoding::Ansel:
        text = decodeAnsel(bytes, &invalid);
        break;
    case GedcomEncoding::None:
        // No encoding means no text: the result is empty and the whole input counts as invalid.
        invalid = bytes.size();
        break;
    }
    if (invalidBytes)
        *invalidBytes = invalid;
    return text;
}

bool GedcomTextDecoder::isSupported(GedcomEncoding encoding)
{
    switch (encoding) {
    case GedcomEncoding::Ascii:
    case GedcomEncoding::Utf8:
    case GedcomEncoding::Latin1:
    case GedcomEncoding::Utf16:
    case GedcomEncoding::Utf16LittleEndian:
    case GedcomEncoding::Utf16BigEndian:
    case GedcomEncoding::Windows1252:
    case GedcomEncoding::MacRoman:
    case GedcomEncoding::Cp437:
    case GedcomEncoding::Cp850:
    case GedcomEncoding::Ansel:
        return true;
    case GedcomEncoding::None:
        break;
    }
    return false;
}

GedcomEncoding GedcomTextDecoder::encodingForCharsetName(const QString &name)
{
    // Compare without case, blanks and punctuation: files write "UTF-8", "utf8", "IBM WINDOWS",
    // "ISO-8859-1", "IBM-PC" …
    QString key;
    key.reserve(name.size());
    for (QChar c : name) {
        if (c.isLetterOrNumber())
            key.append(c.toUpper());
    }
    // Keys must be capital letters and digits without punctuation, since the lookup key is reduced
    // to that: "ISO-8859-1" is found as ISO88591. An empty or unlisted name gives None.
    static const QHash<QString, GedcomEncoding> names = {
        {QStringLiteral("UTF8"), GedcomEncoding::Utf8},
        {QStringLiteral("UNICODE"), GedcomEncoding::Utf16},
        {QStringLiteral("UTF16"), GedcomEncoding::Utf16},
        {QStringLiteral("ASCII"), GedcomEncoding::Ascii},
        {QStringLiteral("USASCII"), GedcomEncoding::Ascii},
        {QStringLiteral("ANSEL"), GedcomEncoding::Ansel},
        {QStringLiteral("ANSI"), GedcomEncoding::Windows1252},
        {QStringLiteral("IBMWINDOWS"), GedcomEncoding::Windows1252},
        {QStringLiteral("WINDOWS"), GedcomEncoding::Windows1252},
        {QStringLiteral("WINDOWS1252"), GedcomEncoding::Windows1252},
        {QStringLiteral("CP1252"), GedcomEncoding::Windows1252},
        {QStringLiteral("ISO88591"), GedcomEncoding::Latin1},
        {QStringLiteral("ISOLATIN1"), GedcomEncoding::Latin1},
        {QStringLiteral("LATIN1"), GedcomEncoding::Latin1},
        {QStringLiteral("IBMPC"), GedcomEncoding::Cp437},
        {QStringLiteral("IBMDOS"), GedcomEncoding::Cp437},
        {QStringLiteral("MSDOS"), GedcomEncoding::Cp437},
        {QStringLiteral("DOS"), GedcomEncoding::Cp437},
        {QStringLiteral("CP437"), GedcomEncoding::Cp437},
        {QStringLiteral("IBM437"), GedcomEncoding::Cp437},
        {QStringLiteral("CP850"), GedcomEncoding::Cp850},
        {QStringLiteral("IBM850"), GedcomEncoding::Cp850},
        {QStringLiteral("IBMDOS850"), GedcomEncoding::Cp850},
        {QStringLiteral("MSDOS850"), GedcomEncoding::Cp850},
        {QStringLiteral("MACINTOSH"), GedcomEncoding::MacRoman},
        {QStringLiteral("MAC"), GedcomEncoding::MacRoman},
        {QStringLiteral("MACROMAN"), GedcomEncoding::MacRoman},
        {QStringLiteral("MACOSROMAN"), GedcomEncoding::MacRoman},
        {QStringLiteral("APPLEROMAN"), GedcomEncoding::MacRoman},
    };
    return names.value(key, GedcomEncoding::None);
}

// ANSEL is not in the list either, although decode() and isSupported() accept it.
QList<GedcomEncoding> GedcomTextDecoder::availableStringEncodings()
{
    // The question is only asked of files that are no UTF-16, so its forms are not offered.
    return {GedcomEncoding::Utf8, GedcomEncoding::Windows1252, GedcomEncoding::Latin1,
        GedcomEncoding::MacRoman, GedcomEncoding::Cp437, GedcomEncoding::Cp850, GedcomEncoding::Ascii};
}

QString GedcomTextDecoder::nameOfEncoding(GedcomEncoding encoding)
{
    switch (encoding) {
    case GedcomEncoding::None:
        return QStringLiteral("none");
    case GedcomEncoding::Ascii:
        return QStringLiteral("ASCII");
    case GedcomEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case GedcomEncoding::Latin1:
        return QStringLiteral("ISO-8859-1");
    case GedcomEncoding::Utf16:
        return QStringLiteral("UTF-16");
    case GedcomEncoding::Utf16LittleEndian:
        return QStringLiteral("UTF-16LE");
    case GedcomEncoding::Utf16BigEndian:
        return QStringLiteral("UTF-16BE");
    case GedcomEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case GedcomEncoding::MacRoman:
        return QStringLiteral("Mac OS Roman");
    case GedcomEncoding::Ansel:
        return QStringLiteral("ANSEL");
    case GedcomEncoding::Cp437:
        return QStringLiteral("IBM PC (CP437)");
    case GedcomEncoding::Cp850:
        return QStringLiteral("IBM PC (CP850)");
    }
    // Reached just for a value that is none of the enumerators, which is then shown by its number.
    return QStringLiteral("encoding %1").arg(quint64(encoding));
}

bool GedcomTextDecoder::isPureAscii(const QByteArray &bytes)
{
    for (char c : bytes) {
        // The cast matters where char is signed: there a byte such as 0xE9 is negative and would
        // pass as less than 0x80. Empty input counts as ASCII.
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

bool GedcomTextDecoder::isValidUtf8(const QByteArray &bytes)
{
    // Plain ASCII runs are skipped here; only the rest goes through the decoder.
    qsizetype first = 0;
    const qsizetype n = bytes.size();
    while (first < n && uchar(bytes.at(first)) < 0x80)
        ++first;
    if (first == n)
        return true;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Qt's decoder converts when its result is turned into a string, so the text must be made,
    // though it is not used, before hasError() can tell anything. Starting at the first byte
    // outside ASCII cannot split a sequence.
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(first));
    return !decoder.hasError();
}

// Applies the same test as decodeAnsel, so it gives the invalid count that decoder would report,
// without building any text. Combining bytes are left out here as they are there.
qsizetype GedcomTextDecoder::countBytesUndefinedInAnsel(const QByteArray &bytes)
{
    qsizetype count = 0;
    for (char c : bytes) {
        const uchar byte = uchar(c);
        if (byte >= 0x80 && !GedcomCodePages::isAnselCombining(byte)
            && GedcomCodePages::ansel[byte - 0x80] == 0)
            ++count;
    }
    return count;
}
