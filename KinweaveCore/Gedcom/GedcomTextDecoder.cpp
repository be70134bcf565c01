#include "KinweaveCore/Gedcom/GedcomTextDecoder.h"

#include <QHash>
#include <QStringDecoder>

namespace {

constexpr char16_t kInvalid = 0xFFFD;

// Upper halves (0x80–0xFF) of the single-byte code pages. The five bytes Windows-1252 leaves
// undefined keep their Latin-1 (C1 control) meaning, as Windows itself decodes them.
constexpr char16_t kWindows1252[128] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
    0x00A0,
    0x00A1,
    0x00A2,
    0x00A3,
    0x00A4,
    0x00A5,
    0x00A6,
    0x00A7,
    0x00A8,
    0x00A9,
    0x00AA,
    0x00AB,
    0x00AC,
    0x00AD,
    0x00AE,
    0x00AF,
    0x00B0,
    0x00B1,
    0x00B2,
    0x00B3,
    0x00B4,
    0x00B5,
    0x00B6,
    0x00B7,
    0x00B8,
    0x00B9,
    0x00BA,
    0x00BB,
    0x00BC,
    0x00BD,
    0x00BE,
    0x00BF,
    0x00C0,
    0x00C1,
    0x00C2,
    0x00C3,
    0x00C4,
    0x00C5,
    0x00C6,
    0x00C7,
    0x00C8,
    0x00C9,
    0x00CA,
    0x00CB,
    0x00CC,
    0x00CD,
    0x00CE,
    0x00CF,
    0x00D0,
    0x00D1,
    0x00D2,
    0x00D3,
    0x00D4,
    0x00D5,
    0x00D6,
    0x00D7,
    0x00D8,
    0x00D9,
    0x00DA,
    0x00DB,
    0x00DC,
    0x00DD,
    0x00DE,
    0x00DF,
    0x00E0,
    0x00E1,
    0x00E2,
    0x00E3,
    0x00E4,
    0x00E5,
    0x00E6,
    0x00E7,
    0x00E8,
    0x00E9,
    0x00EA,
    0x00EB,
    0x00EC,
    0x00ED,
    0x00EE,
    0x00EF,
    0x00F0,
    0x00F1,
    0x00F2,
    0x00F3,
    0x00F4,
    0x00F5,
    0x00F6,
    0x00F7,
    0x00F8,
    0x00F9,
    0x00FA,
    0x00FB,
    0x00FC,
    0x00FD,
    0x00FE,
    0x00FF,
};

constexpr char16_t kCp437[128] = {
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00A2,
    0x00A3,
    0x00A5,
    0x20A7,
    0x0192,
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x2310,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    0x03B1,
    0x00DF,
    0x0393,
    0x03C0,
    0x03A3,
    0x03C3,
    0x00B5,
    0x03C4,
    0x03A6,
    0x0398,
    0x03A9,
    0x03B4,
    0x221E,
    0x03C6,
    0x03B5,
    0x2229,
    0x2261,
    0x00B1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00F7,
    0x2248,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x207F,
    0x00B2,
    0x25A0,
    0x00A0,
};

constexpr char16_t kCp850[128] = {
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00F8,
    0x00A3,
    0x00D8,
    0x00D7,
    0x0192,
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x00AE,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x00C1,
    0x00C2,
    0x00C0,
    0x00A9,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x00A2,
    0x00A5,
    0x2510,
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x00E3,
    0x00C3,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x00A4,
    0x00F0,
    0x00D0,
    0x00CA,
    0x00CB,
    0x00C8,
    0x0131,
    0x00CD,
    0x00CE,
    0x00CF,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x00A6,
    0x00CC,
    0x2580,
    0x00D3,
    0x00DF,
    0x00D4,
    0x00D2,
    0x00F5,
    0x00D5,
    0x00B5,
    0x00FE,
    0x00DE,
    0x00DA,
    0x00DB,
    0x00D9,
    0x00FD,
    0x00DD,
    0x00AF,
    0x00B4,
    0x00AD,
    0x00B1,
    0x2017,
    0x00BE,
    0x00B6,
    0x00A7,
    0x00F7,
    0x00B8,
    0x00B0,
    0x00A8,
    0x00B7,
    0x00B9,
    0x00B3,
    0x00B2,
    0x25A0,
    0x00A0,
};

constexpr char16_t kMacRoman[128] = {
    0x00C4,
    0x00C5,
    0x00C7,
    0x00C9,
    0x00D1,
    0x00D6,
    0x00DC,
    0x00E1,
    0x00E0,
    0x00E2,
    0x00E4,
    0x00E3,
    0x00E5,
    0x00E7,
    0x00E9,
    0x00E8,
    0x00EA,
    0x00EB,
    0x00ED,
    0x00EC,
    0x00EE,
    0x00EF,
    0x00F1,
    0x00F3,
    0x00F2,
    0x00F4,
    0x00F6,
    0x00F5,
    0x00FA,
    0x00F9,
    0x00FB,
    0x00FC,
    0x2020,
    0x00B0,
    0x00A2,
    0x00A3,
    0x00A7,
    0x2022,
    0x00B6,
    0x00DF,
    0x00AE,
    0x00A9,
    0x2122,
    0x00B4,
    0x00A8,
    0x2260,
    0x00C6,
    0x00D8,
    0x221E,
    0x00B1,
    0x2264,
    0x2265,
    0x00A5,
    0x00B5,
    0x2202,
    0x2211,
    0x220F,
    0x03C0,
    0x222B,
    0x00AA,
    0x00BA,
    0x03A9,
    0x00E6,
    0x00F8,
    0x00BF,
    0x00A1,
    0x00AC,
    0x221A,
    0x0192,
    0x2248,
    0x2206,
    0x00AB,
    0x00BB,
    0x2026,
    0x00A0,
    0x00C0,
    0x00C3,
    0x00D5,
    0x0152,
    0x0153,
    0x2013,
    0x2014,
    0x201C,
    0x201D,
    0x2018,
    0x2019,
    0x00F7,
    0x25CA,
    0x00FF,
    0x0178,
    0x2044,
    0x20AC,
    0x2039,
    0x203A,
    0xFB01,
    0xFB02,
    0x2021,
    0x00B7,
    0x201A,
    0x201E,
    0x2030,
    0x00C2,
    0x00CA,
    0x00C1,
    0x00CB,
    0x00C8,
    0x00CD,
    0x00CE,
    0x00CF,
    0x00CC,
    0x00D3,
    0x00D4,
    0xF8FF,
    0x00D2,
    0x00DA,
    0x00DB,
    0x00D9,
    0x0131,
    0x02C6,
    0x02DC,
    0x00AF,
    0x02D8,
    0x02D9,
    0x02DA,
    0x00B8,
    0x02DD,
    0x02DB,
    0x02C7,
};

// ANSEL (ANSI Z39.47, with the MARC-8 and GEDCOM additions), bytes 0x80–0xFF. 0 marks an undefined
// byte; 0xFFFF marks a byte that is dropped (the MARC non-sorting markers). 0xE0–0xFE are
// combining diacritics, written before the letter they belong to.
constexpr char16_t kDrop = 0xFFFF;
constexpr char16_t kAnsel[128] = {
    // 0x80
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    kDrop,
    kDrop,
    0,
    0,
    0,
    0x200D,
    0x200C,
    0,
    // 0x90
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0xA0
    0x00A0,
    0x0141,
    0x00D8,
    0x0110,
    0x00DE,
    0x00C6,
    0x0152,
    0x02B9,
    0x00B7,
    0x266D,
    0x00AE,
    0x00B1,
    0x01A0,
    0x01AF,
    0x02BC,
    0,
    // 0xB0
    0x02BB,
    0x0142,
    0x00F8,
    0x0111,
    0x00FE,
    0x00E6,
    0x0153,
    0x02BA,
    0x0131,
    0x00A3,
    0x00F0,
    0,
    0x01A1,
    0x01B0,
    0x25A1,
    0x25A0,
    // 0xC0
    0x00B0,
    0x2113,
    0x2117,
    0x00A9,
    0x266F,
    0x00BF,
    0x00A1,
    0x00DF,
    0x20AC,
    0,
    0,
    0,
    0,
    0x0065,
    0x006F,
    0x00DF,
    // 0xD0
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0xE0
    0x0309,
    0x0300,
    0x0301,
    0x0302,
    0x0303,
    0x0304,
    0x0306,
    0x0307,
    0x0308,
    0x030C,
    0x030A,
    0xFE20,
    0xFE21,
    0x0315,
    0x030B,
    0x0310,
    // 0xF0
    0x0327,
    0x0328,
    0x0323,
    0x0324,
    0x0325,
    0x0333,
    0x0332,
    0x0326,
    0x031C,
    0x032E,
    0xFE22,
    0xFE23,
    0,
    0,
    0x0313,
    0,
};

inline bool isAnselCombining(uchar byte)
{
    return byte >= 0xE0 && byte != 0xFC && byte != 0xFD && byte != 0xFF;
}

QString decodeSingleByte(const QByteArray &bytes, const char16_t (&table)[128])
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const uchar *in = reinterpret_cast<const uchar *>(bytes.constData());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        out[i] = in[i] < 0x80 ? char16_t(in[i]) : table[in[i] - 0x80];
    return text;
}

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
        if (!isAnselCombining(byte)) {
            const char16_t c = kAnsel[byte - 0x80];
            if (c == 0) {
                *out++ = kInvalid;
                ++*invalid;
            } else if (c != kDrop) {
                *out++ = c;
            }
            ++i;
            continue;
        }
        // One or more diacritics: gather them, then write the base letter first and compose.
        const qsizetype marksStart = i;
        while (i < n && isAnselCombining(in[i]))
            ++i;
        const qsizetype marksEnd = i;
        cluster.clear();
        bool hasBase = false;
        if (i < n && in[i] != '\r' && in[i] != '\n') {
            const uchar base = in[i];
            char16_t c = base < 0x80 ? char16_t(base) : kAnsel[base - 0x80];
            if (c == 0) {
                c = kInvalid;
                ++*invalid;
            }
            if (c != kDrop) {
                cluster.append(QChar(c));
                hasBase = true;
            }
            ++i;
        }
        for (qsizetype m = marksStart; m < marksEnd; ++m)
            cluster.append(QChar(kAnsel[in[m] - 0x80]));
        const QString composed = hasBase ? cluster.normalized(QString::NormalizationForm_C) : cluster;
        const qsizetype room = (begin + i) - out; // bytes consumed minus characters written
        const qsizetype length = qMin(composed.size(), room);
        std::copy_n(reinterpret_cast<const char16_t *>(composed.constData()), length, out);
        out += length;
    }
    text.truncate(out - begin);
    return text;
}

QString decodeWithQt(const QByteArray &bytes, QStringConverter::Encoding encoding, qsizetype *invalid)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        // Qt says only that something was wrong: count the replacement characters it wrote beyond
        // those the file itself held.
        qsizetype replaced = text.count(QChar(kInvalid));
        if (encoding == QStringConverter::Utf8)
            replaced -= bytes.count("\xEF\xBF\xBD");
        *invalid += qMax<qsizetype>(replaced, 1);
    }
    return text;
}

} // namespace

QString GedcomTextDecoder::decode(const QByteArray &bytes, GedcomEncoding encoding, qsizetype *invalidBytes)
{
    qsizetype invalid = 0;
    QString text;
    switch (encoding) {
    case GedcomEncoding::Ascii:
        text = decodeAscii(bytes, &invalid);
        break;
    case GedcomEncoding::Utf8:
        text = decodeWithQt(bytes, QStringConverter::Utf8, &invalid);
        break;
    case GedcomEncoding::Latin1:
        text = QString::fromLatin1(bytes);
        break;
    case GedcomEncoding::Utf16:
    case GedcomEncoding::Utf16LittleEndian:
        text = decodeWithQt(bytes, QStringConverter::Utf16LE, &invalid);
        break;
    case GedcomEncoding::Utf16BigEndian:
        text = decodeWithQt(bytes, QStringConverter::Utf16BE, &invalid);
        break;
    case GedcomEncoding::Windows1252:
        text = decodeSingleByte(bytes, kWindows1252);
        break;
    case GedcomEncoding::MacRoman:
        text = decodeSingleByte(bytes, kMacRoman);
        break;
    case GedcomEncoding::Cp437:
        text = decodeSingleByte(bytes, kCp437);
        break;
    case GedcomEncoding::Cp850:
        text = decodeSingleByte(bytes, kCp850);
        break;
    case GedcomEncoding::Ansel:
        text = decodeAnsel(bytes, &invalid);
        break;
    case GedcomEncoding::None:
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
    return QStringLiteral("encoding %1").arg(quint64(encoding));
}

bool GedcomTextDecoder::isPureAscii(const QByteArray &bytes)
{
    for (char c : bytes) {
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
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(first));
    return !decoder.hasError();
}

qsizetype GedcomTextDecoder::countBytesUndefinedInAnsel(const QByteArray &bytes)
{
    qsizetype count = 0;
    for (char c : bytes) {
        const uchar byte = uchar(c);
        if (byte >= 0x80 && !isAnselCombining(byte) && kAnsel[byte - 0x80] == 0)
            ++count;
    }
    return count;
}
