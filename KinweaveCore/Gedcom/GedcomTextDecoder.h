#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Character encodings a GEDCOM file can be read in. The values are the string-encoding numbers the
// rest of the program uses for encodings (export, the custom-encoding question): 0 means none (or a
// cancelled question), 40 is ANSEL, the character set of GEDCOM 5.
enum class GedcomEncoding : quint64 {
    None = 0,
    Ascii = 1,
    Utf8 = 4,
    Latin1 = 5,
    Utf16 = 10, // byte order from a byte-order mark or the zero-byte pattern
    Windows1252 = 12,
    MacRoman = 30,
    Ansel = 40,
    Cp437 = 0x80000400,
    Cp850 = 0x80000410,
    Utf16BigEndian = 0x90000100,
    Utf16LittleEndian = 0x94000100,
};

// Turns the bytes of a GEDCOM file into text. Qt decodes only the Unicode forms and Latin-1; the
// single-byte code pages and ANSEL are our own tables.
class GedcomTextDecoder
{
public:
    // Decodes all of bytes (a byte-order mark must already be removed). Bytes that have no meaning
    // in the encoding become U+FFFD and are counted in *invalidBytes. ANSEL diacritics, which come
    // before their base letter, are moved behind it and composed (NFC).
    static QString decode(
        const QByteArray &bytes, GedcomEncoding encoding, qsizetype *invalidBytes = nullptr);

    static bool isSupported(GedcomEncoding encoding);
    // The encodings a user may choose for a file, ANSEL left out (it is offered last, apart).
    static QList<GedcomEncoding> availableStringEncodings();
    // The encoding a header's CHAR value names ("ANSEL", "UTF-8", "IBM WINDOWS" …), or None.
    static GedcomEncoding encodingForCharsetName(const QString &name);
    // A short English name ("ANSEL", "Windows-1252") for messages and logs.
    static QString nameOfEncoding(GedcomEncoding encoding);

    // Byte-level checks used to guess an encoding.
    static bool isPureAscii(const QByteArray &bytes);
    static bool isValidUtf8(const QByteArray &bytes);
    // Bytes that ANSEL leaves undefined (a file holding them is not ANSEL).
    static qsizetype countBytesUndefinedInAnsel(const QByteArray &bytes);
};
