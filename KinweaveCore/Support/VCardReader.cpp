/*
 * Turns the bytes of a vCard file into a list of names and birthdays, or refuses the file with a
 * message. readFile checks the file and its size and hands the bytes to read, which brings UTF-16
 * to UTF-8, lets unfold join the physical lines into logical ones and walks these with a depth
 * counter for nested cards. A property line of an outermost card goes through parseProperty, which
 * undoes the transfer encoding and the character set; backslash escapes stay in until the value
 * has been split. The caller's list is written only after the whole file has passed.
 */
#include "KinweaveCore/Support/VCardReader.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {
constexpr char table[] = "CoreContacts";

struct Line
{
    QByteArray text;
    // The physical line, counted from 1, on which the logical line starts, so that a message
    // points at a place the user can find.
    int number = 0;
};

bool isQuotedPrintable(const QByteArray &line)
{
    // Only the part before the first colon counts: "NOTE;ENCODING=QUOTED-PRINTABLE:a=" is such a
    // line, "NOTE:QUOTED-PRINTABLE=" is not.
    const int colon = line.indexOf(':');
    return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

// Logical lines: a line that begins with a space or a tab continues the one before it, and a
// quoted-printable value ending in "=" continues on the next line.
QList<Line> unfold(const QByteArray &data)
{
    QList<Line> lines;
    const QList<QByteArray> raw = data.split('\n');
    bool softBreak = false;
    for (int i = 0; i < raw.size(); ++i) {
        QByteArray text = raw.at(i);
        if (text.endsWith('\r'))
            text.chop(1);
        // The soft break is tested before the fold: its continuation is appended whole, as a blank
        // at the start belongs to the value, while a fold loses one leading blank.
        if (softBreak && !lines.isEmpty()) {
            lines.last().text.append(text);
        } else if ((text.startsWith(' ') || text.startsWith('\t')) && !lines.isEmpty()) {
            lines.last().text.append(text.mid(1));
        } else {
            lines.append({text, i + 1});
        }
        // Tested on the joined text after each physical line, so a value can run over many lines.
        // A base64 value is not marked quoted-printable and keeps its "=" padding.
        softBreak = lines.last().text.endsWith('=') && isQuotedPrintable(lines.last().text);
        if (softBreak)
            lines.last().text.chop(1);
    }
    return lines;
}

// Splits at separator outside double quotes.
QList<QByteArray> splitOutsideQuotes(const QByteArray &text, char separator)
{
    QList<QByteArray> parts;
    QByteArray part;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            parts.append(part);
            part.clear();
        } else {
            part.append(c);
        }
    }
    // The last part is added even when empty, so there is at least one entry and parseProperty may
    // call first().
    parts.append(part);
    return parts;
}

// Turns "=C3=A9" into the two bytes C3 A9, which decodeText can then read as one UTF-8 character.
// An "=" without two hex digits after it is kept as it stands.
QByteArray decodeQuotedPrintable(const QByteArray &value)
{
    QByteArray bytes;
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (c == '=' && i + 2 < value.size()) {
            bool ok = false;
            const int byte = value.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                bytes.append(char(byte));
                i += 2;
                continue;
            }
        }
        bytes.append(c);
    }
    return bytes;
}

// Tries the named character set, then UTF-8, and takes Latin-1 when neither fits. An unknown name
// is passed over like one whose decoding fails. Latin-1 has a character for each byte, so the last
// step cannot fail.
QString decodeText(const QByteArray &bytes, const QByteArray &charset)
{
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            const QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Older cards without a character set are mostly in the Western 8-bit set.
    QStringDecoder latin(QStringDecoder::Latin1);
    return latin.decode(bytes);
}

// Splits at separator where it is not escaped; the escapes stay for unescape.
QStringList splitUnescaped(const QString &value, QChar separator)
{
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // The backslash and the character after it are taken as a pair: "a\;b" stays whole, but in
        // "a\\;b" the second backslash is used up and the semicolon splits.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            part.append(c);
            part.append(value.at(++i));
        } else if (c == separator) {
            parts.append(part);
            part.clear();
        } else {
            part.append(c);
        }
    }
    parts.append(part);
    return parts;
}

// Must run after the splitting, since it removes the backslashes that tell a literal comma or
// semicolon from a separator. A lone backslash at the end stays.
QString unescape(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            text.append(
                next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : next);
        } else {
            text.append(c);
        }
    }
    return text;
}

// A component of a structured value that may list several values at commas ("John,Paul"), as one
// name; an escaped comma is part of a value.
QString joinedValues(const QString &component)
{
    QStringList values;
    for (const QString &value : splitUnescaped(component, QLatin1Char(',')))
        values.append(unescape(value).simplified());
    // Drops the gaps of a value such as "John,,Paul", which would leave two blanks in the name.
    values.removeAll(QString());
    return values.join(QLatin1Char(' '));
}

void readBirthday(const QString &value, VCardContact &contact)
{
    // 1985-04-12, 19850412, either with a time after it; 1985 or 1985-04 give the year; --0412 has
    // no year and gives nothing.
    static const QRegularExpression full(QStringLiteral(R"(^(\d{4})-?(\d{2})-?(\d{2})(?:T.*)?$)"));
    static const QRegularExpression yearOnly(QStringLiteral(R"(^(\d{4})(?:-\d{2})?$)"));
    const QString text = value.trimmed();
    if (const QRegularExpressionMatch m = full.match(text); m.hasMatch()) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // A valid date fills both fields. One that fits the pattern but not the calendar, such as
        // 2001-02-30, leaves the contact as it was, without even the year.
        if (date.isValid()) {
            contact.birthday = date;
            contact.birthYear = date.year();
        }
        return;
    }
    if (const QRegularExpressionMatch m = yearOnly.match(text); m.hasMatch())
        contact.birthYear = m.captured(1).toInt();
}

struct Property
{
    QByteArray name;
    QString value;
};

// Cuts "item1.N;CHARSET=UTF-8:Berg;Anna" into the name N and the value "Berg;Anna". Returns false
// when no colon stands outside quotes or no name comes before it, and read then refuses the file.
// property is written only on success.
bool parseProperty(const QByteArray &line, Property &property)
{
    // The colon that ends the name and parameters lies outside quoted parameter values.
    int colon = -1;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i) == '"')
            quoted = !quoted;
        else if (line.at(i) == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon <= 0)
        return false;
    const QList<QByteArray> head = splitOutsideQuotes(line.left(colon), ';');
    QByteArray name = head.first().trimmed().toUpper();
    if (const int dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1); // a group's prefix
    if (name.isEmpty())
        return false;
    QByteArray encoding, charset;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QByteArray parameter = head.at(i).trimmed();
        const int equals = parameter.indexOf('=');
        // A bare parameter, as in "N;QUOTED-PRINTABLE:", gets an empty key and is tried as an
        // encoding below.
        const QByteArray key = (equals < 0 ? QByteArray() : parameter.left(equals)).trimmed().toUpper();
        QByteArray value = (equals < 0 ? parameter : parameter.mid(equals + 1)).trimmed();
        if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        if (key == "CHARSET")
            charset = value;
        else if (key == "ENCODING" || key.isEmpty()) {
            const QByteArray upper = value.toUpper();
            if (upper == "QUOTED-PRINTABLE" || upper == "B" || upper == "BASE64")
                encoding = upper;
        }
    }
    // The transfer encoding is undone first, since the character set applies to the bytes that
    // come out of it.
    QByteArray bytes = line.mid(colon + 1);
    if (encoding == "QUOTED-PRINTABLE")
        bytes = decodeQuotedPrintable(bytes);
    else if (encoding == "B" || encoding == "BASE64")
        bytes = QByteArray::fromBase64(bytes);
    property.name = name;
    property.value = decodeText(bytes, charset);
    return true;
}

Message failure(const char *key, const QString &name, int line = 0)
{
    return line ? Message::make(table, key, name, line) : Message::make(table, key, name);
}
} // namespace

bool VCardReader::readFile(const QString &path, QList<VCardContact> *contacts, Message *error)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !QFileInfo(path).isFile()) {
        if (error)
            *error = failure("_VCard_Error_CannotOpen", name).withDetail(file.errorString());
        return false;
    }
    // Tested before readAll, so that an oversized file is not loaded into memory.
    if (file.size() > maximumFileSize) {
        if (error)
            *error = failure("_VCard_Error_NotAContactsFile", name);
        return false;
    }
    return read(file.readAll(), name, contacts, error);
}

bool VCardReader::read(
    const QByteArray &data, const QString &name, QList<VCardContact> *contacts, Message *error)
{
    QList<VCardContact> found;
    const auto fail = [&](Message message) {
        if (error)
            *error = std::move(message);
        return false;
    };
    QByteArray text = data;
    // Some programs write the file in UTF-16, with its byte order mark.
    if (const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(data);
        encoding && (*encoding == QStringConverter::Utf16LE || *encoding == QStringConverter::Utf16BE)) {
        // Has to come before the test for zero bytes, since plain letters in UTF-16 hold one each.
        // unfold also needs single-byte line ends.
        QStringDecoder decoder(*encoding);
        text = QString(decoder.decode(data)).toUtf8();
    }
    if (text.trimmed().isEmpty())
        return fail(failure("_VCard_Error_NoContacts", name));
    if (text.contains('\0'))
        return fail(failure("_VCard_Error_NotAContactsFile", name));
    // With the mark left in, the first line would not equal BEGIN:VCARD and the file would be
    // refused.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const QList<Line> lines = unfold(text);
    bool anyCard = false;
    // Cards open at the current line: 0 outside, 1 in a contact, more in a nested card, whose
    // properties are skipped.
    int depth = 0;
    VCardContact contact;
    QString formattedName;
    bool hasStructuredName = false;
    int openedAt = 0;
    for (const Line &line : lines) {
        const QByteArray trimmed = line.text.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QByteArray upper = trimmed.toUpper();
        if (upper == "BEGIN:VCARD") {
            // A card inside a card (a 2.1 agent) is not a contact of its own.
            if (depth++ == 0) {
                contact = VCardContact();
                formattedName.clear();
                hasStructuredName = false;
                openedAt = line.number;
                anyCard = true;
            }
            continue;
        }
        if (upper == "END:VCARD") {
            // An END with no card open means another kind of file when no card came before it, and
            // a damaged one otherwise.
            if (depth == 0)
                return fail(failure(anyCard ? "_VCard_Error_Damaged" : "_VCard_Error_NotAContactsFile", name,
                    anyCard ? line.number : 0));
            if (--depth == 0) {
                if (!hasStructuredName && !formattedName.isEmpty()) {
                    // Without N the formatted name gives the names: the last word is the surname.
                    const QStringList words = formattedName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    // formattedName is simplified and not empty, so there is at least one word.
                    // "Anna Maria Berg" gives the surname Berg and the first name "Anna Maria"; a
                    // single word becomes the surname.
                    contact.lastName = words.last();
                    contact.firstName = QStringList(words.cbegin(), words.cend() - 1).join(QLatin1Char(' '));
                }
                found.append(contact);
            }
            continue;
        }
        if (depth == 0) {
            if (!anyCard)
                return fail(failure("_VCard_Error_NotAContactsFile", name));
            return fail(failure("_VCard_Error_Damaged", name, line.number));
        }
        if (depth > 1)
            continue;
        Property property;
        if (!parseProperty(line.text, property))
            return fail(failure("_VCard_Error_Damaged", name, line.number));
        if (property.name == "N") {
            // Split first, unescaped in joinedValues. "Berg;Anna;Maria" gives Berg and "Anna
            // Maria"; value() returns an empty string for components the line does not have.
            const QStringList parts = splitUnescaped(property.value, QLatin1Char(';'));
            contact.lastName = joinedValues(parts.value(0));
            contact.firstName = QStringList {joinedValues(parts.value(1)), joinedValues(parts.value(2))}
                                    .join(QLatin1Char(' '))
                                    .simplified();
            // An N without names, such as "N:;;;;", does not count, so that FN is still used at
            // the end of the card.
            hasStructuredName = !contact.lastName.isEmpty() || !contact.firstName.isEmpty();
        } else if (property.name == "FN") {
            formattedName = unescape(property.value).simplified();
        } else if (property.name == "BDAY") {
            readBirthday(property.value, contact);
        }
    }
    if (depth > 0)
        return fail(failure("_VCard_Error_Damaged", name, openedAt));
    // Reached without a card when only blank text follows the byte order mark; other text outside
    // a card has already failed in the loop.
    if (!anyCard)
        return fail(failure("_VCard_Error_NotAContactsFile", name));
    // Replaces what the list held. On a failure the list stays untouched.
    if (contacts)
        *contacts = found;
    return true;
}
