/*
 * Checks the bytes of a GEDCOM file and returns a list of problems with line numbers, going on
 * after most of them instead of stopping at the first. validate reads the version in the header
 * and chooses the 5.5.1 or the 7 path. Both paths use parseLines, which turns the text into lines
 * linked to their superstructure by index. The 5.5.1 path then checks the frame of the file, its
 * identifiers and its pointers. The 7 path also gives each line a type from the tables read in the
 * constructor, and checks payloads and cardinalities by that type.
 */
#include "KinweaveCore/Gedcom/GedcomValidator.h"

#include "KinweaveCore/Gedcom/GedcomTextDecoder.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>

namespace {

constexpr char kTermsBase[] = "https://gedcom.io/terms/v7/";
constexpr char kRecordPrefix[] = "record-";

// sizeof counts the terminating null, hence the minus one. A type from elsewhere comes back whole,
// which is why some payload kinds are later recognised by their ending.
QString shortType(const QString &uri)
{
    return uri.startsWith(QLatin1String(kTermsBase)) ? uri.mid(int(sizeof(kTermsBase)) - 1) : uri;
}

// The tag an enumeration value is written as: "enum-ADOP-HUSB" → "HUSB", "INDI-RELI" → "RELI".
QString enumerationTag(const QString &uri)
{
    QString name = shortType(uri);
    if (name.startsWith(QLatin1String("enum-")))
        name = name.mid(5);
    // Without a dash the rest is already the tag: "enum-HUSB" loses its prefix and gives "HUSB".
    const qsizetype dash = name.lastIndexOf(u'-');
    return dash >= 0 ? name.mid(dash + 1) : name;
}

// The first character must be a capital letter, later ones may also be digits or underscores:
// "ADR1" passes, "1ADR" does not.
bool isStdTag(QStringView tag)
{
    if (tag.isEmpty() || tag.at(0) < u'A' || tag.at(0) > u'Z')
        return false;
    for (QChar c : tag) {
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    }
    return true;
}

// An underscore alone is no tag; at least one more character must follow.
bool isExtTag(QStringView tag)
{
    if (tag.size() < 2 || tag.at(0) != u'_')
        return false;
    for (QChar c : tag.mid(1)) {
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    }
    return true;
}

// Takes only the digits 0 to 9, without a sign, and refuses an empty text. It says nothing about
// the size of the number.
bool isInteger(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Tab, line feed and carriage return are not in the set. parseLines joins surrogate pairs before
// asking, so from that caller only an unpaired half falls in the range D800 to DFFF.
bool isBanned(char32_t c)
{
    return (c <= 0x08) || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F) || c == 0x7F
        || (c >= 0x80 && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF;
}

// Julian dates share the Gregorian names, and a calendar not named here gets them too. isDateWords
// therefore does not ask for the months of an extension calendar.
const QStringList &monthsOfCalendar(const QString &calendar)
{
    static const QStringList gregorian = {QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"),
        QStringLiteral("APR"), QStringLiteral("MAY"), QStringLiteral("JUN"), QStringLiteral("JUL"),
        QStringLiteral("AUG"), QStringLiteral("SEP"), QStringLiteral("OCT"), QStringLiteral("NOV"),
        QStringLiteral("DEC")};
    static const QStringList french = {QStringLiteral("VEND"), QStringLiteral("BRUM"), QStringLiteral("FRIM"),
        QStringLiteral("NIVO"), QStringLiteral("PLUV"), QStringLiteral("VENT"), QStringLiteral("GERM"),
        QStringLiteral("FLOR"), QStringLiteral("PRAI"), QStringLiteral("MESS"), QStringLiteral("THER"),
        QStringLiteral("FRUC"), QStringLiteral("COMP")};
    static const QStringList hebrew = {QStringLiteral("TSH"), QStringLiteral("CSH"), QStringLiteral("KSL"),
        QStringLiteral("TVT"), QStringLiteral("SHV"), QStringLiteral("ADR"), QStringLiteral("ADS"),
        QStringLiteral("NSN"), QStringLiteral("IYR"), QStringLiteral("SVN"), QStringLiteral("TMZ"),
        QStringLiteral("AAV"), QStringLiteral("ELL")};
    if (calendar == QLatin1String("FRENCH_R"))
        return french;
    if (calendar == QLatin1String("HEBREW"))
        return hebrew;
    return gregorian;
}

// date = [calendar D] [[day D] month D] year [D epoch], the words already split.
bool isDateWords(QList<QStringView> words)
{
    // The list is taken by value because the calendar and the epoch are removed from it on the
    // way. "JULIAN 5 MAR 44 BCE" loses JULIAN, then BCE, and leaves the three words 5, MAR and 44
    // to check.
    if (words.isEmpty())
        return false;
    QString calendar = QStringLiteral("GREGORIAN");
    static const QStringList calendars = {QStringLiteral("GREGORIAN"), QStringLiteral("JULIAN"),
        QStringLiteral("FRENCH_R"), QStringLiteral("HEBREW")};
    if (calendars.contains(words.first().toString()) || isExtTag(words.first())) {
        calendar = words.takeFirst().toString();
        if (words.isEmpty())
            return false;
    }
    const bool extensionCalendar = isExtTag(calendar);
    // An epoch is looked for only when another word remains to be the year.
    if (words.size() >= 2) {
        const QStringView last = words.last();
        // BCE counts only in the Gregorian and Julian calendars, an extension epoch in all of
        // them. "HEBREW 5 BCE" keeps BCE as its last word and fails the test for a year below.
        const bool epoch = extensionCalendar ? isExtTag(last)
                                             : (last == QLatin1String("BCE") || isExtTag(last))
                && (calendar == QLatin1String("GREGORIAN") || calendar == QLatin1String("JULIAN")
                    || isExtTag(last));
        if (epoch && !isInteger(last))
            words.removeLast();
    }
    if (words.isEmpty() || words.size() > 3 || !isInteger(words.last()))
        return false;
    // The word before the year must be a month, so "5 1900" fails: a day cannot stand without one.
    if (words.size() >= 2) {
        const QStringView month = words.at(words.size() - 2);
        const bool known = extensionCalendar
            ? (isStdTag(month) || isExtTag(month))
            : (monthsOfCalendar(calendar).contains(month.toString()) || isExtTag(month));
        if (!known)
            return false;
    }
    if (words.size() == 3) {
        if (!isInteger(words.first()))
            return false;
        // The limit of 36 is the same for all calendars and months; the length of the month is not
        // looked at. A number too large for int converts to 0 and is refused as well.
        const int day = words.first().toInt();
        if (day < 1 || day > 36)
            return false;
    }
    return true;
}

// Two blanks in a row give an empty word, which the date checks then refuse, so words must be
// parted by exactly one blank. The views point into the text passed in, which has to outlive the
// list.
QList<QStringView> splitWords(QStringView text)
{
    QList<QStringView> words;
    for (QStringView word : text.split(u' '))
        words.append(word);
    return words;
}

// Splits "A KEYWORD B" at the keyword: both sides must be dates.
bool isTwoDates(const QList<QStringView> &words, qsizetype from, QLatin1String keyword)
{
    // The bounds leave at least one word on each side, and the first keyword found decides. In
    // "BET 1900 AND 1910" the search starts at word 2, finds AND there, and checks word 1 and word
    // 3 as dates.
    for (qsizetype i = from + 1; i < words.size() - 1; ++i) {
        if (words.at(i) == keyword)
            return isDateWords(words.mid(from, i - from)) && isDateWords(words.mid(i + 1));
    }
    return false;
}

} // namespace

// --- Payload checks ------------------------------------------------------------------------------

bool GedcomValidator::isDatePeriod(const QString &text)
{
    if (text.isEmpty())
        return true;
    const QList<QStringView> words = splitWords(text);
    if (words.first() == QLatin1String("TO"))
        return isDateWords(words.mid(1));
    if (words.first() != QLatin1String("FROM"))
        return false;
    // Once TO appears, both ends are required: "FROM 1900 TO" fails, while "FROM 1900" alone is a
    // period.
    if (words.contains(QLatin1String("TO")))
        return isTwoDates(words, 1, QLatin1String("TO"));
    return isDateWords(words.mid(1));
}

bool GedcomValidator::isDateValue(const QString &text)
{
    // Periods are tried first. A malformed one goes on to the last check, where FROM or TO is
    // neither a calendar, a month nor a number, and fails there.
    if (text.isEmpty() || isDatePeriod(text))
        return true;
    const QList<QStringView> words = splitWords(text);
    const QStringView first = words.first();
    if (first == QLatin1String("BET"))
        return isTwoDates(words, 1, QLatin1String("AND"));
    if (first == QLatin1String("AFT") || first == QLatin1String("BEF") || first == QLatin1String("ABT")
        || first == QLatin1String("CAL") || first == QLatin1String("EST"))
        return isDateWords(words.mid(1));
    return isDateWords(words);
}

// Wants all of day, Gregorian month and year, with no calendar or epoch: "1 JAN 1900" passes, "JAN
// 1900" does not. isDateWords is called for the range of the day.
bool GedcomValidator::isDateExact(const QString &text)
{
    const QList<QStringView> words = splitWords(text);
    return words.size() == 3 && isInteger(words.at(0)) && isInteger(words.at(2))
        && monthsOfCalendar(QStringLiteral("GREGORIAN")).contains(words.at(1).toString())
        && isDateWords(words);
}

bool GedcomValidator::isAge(const QString &text)
{
    // There is one alternative for each unit an age can begin with, so that at least one unit is
    // present and the units keep their order: "> 8y 3m" passes, "3m 8y" fails.
    static const QRegularExpression age(
        QStringLiteral("^(?:[<>] )?(?:\\d+y(?: \\d+m)?(?: \\d+w)?(?: \\d+d)?|\\d+m(?: \\d+w)?(?: "
                       "\\d+d)?|\\d+w(?: \\d+d)?|\\d+d)$"));
    return text.isEmpty() || age.match(text).hasMatch();
}

bool GedcomValidator::isTime(const QString &text)
{
    // The hour may have one digit, and a fraction needs seconds before it: "7:05" and
    // "07:05:30.5Z" pass, "24:00" does not.
    static const QRegularExpression time(
        QStringLiteral("^(?:[0-9]|[01][0-9]|2[0-3]):[0-5][0-9](?::[0-5][0-9](?:\\.[0-9]+)?)?Z?$"));
    return time.match(text).hasMatch();
}

// --- Tables ----------------------------------------------------------------------------------------

GedcomValidator::GedcomValidator(const QString &tablesFolder)
{
    // A failed load is not reported here; validateGedcom7 asks tablesLoaded and reports it.
    loadTables(tablesFolder.isEmpty() ? QStringLiteral(":/data/gedcom7") : tablesFolder);
}

bool GedcomValidator::loadTables(const QString &folder)
{
    // Each table is "a<TAB>b[<TAB>c]" lines under one heading line.
    const auto read = [&folder](const char *name) {
        QList<QStringList> rows;
        QFile file(folder + u'/' + QLatin1String(name));
        // A file that cannot be opened counts as a table without rows.
        if (!file.open(QIODevice::ReadOnly))
            return rows;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Only the test for a blank line trims. Trimming the row itself would remove tabs at
            // its ends and shift or lose columns.
            if (!lines.at(i).trimmed().isEmpty())
                rows.append(QString::fromUtf8(lines.at(i)).remove(u'\r').split(u'\t'));
        }
        return rows;
    };
    // Maps a superstructure type and a tag to the type of the substructure, the lookup by which
    // validateGedcom7 works its way down the lines.
    for (const QStringList &row : read("substructures.tsv")) {
        if (row.size() >= 3)
            m_substructures[row.at(0)].insert(row.at(1), row.at(2));
    }
    for (const QStringList &row : read("cardinalities.tsv")) {
        if (row.size() >= 3)
            m_cardinalities[row.at(0)].insert(row.at(1), row.at(2));
    }
    // A row with one column records a type that has no payload, and such a line must later be
    // empty.
    for (const QStringList &row : read("payloads.tsv")) {
        if (row.size() >= 2)
            m_payloads.insert(row.at(0), row.at(1));
        else if (row.size() == 1)
            m_payloads.insert(row.at(0), QString());
    }
    // The standard's file names are crossed: "enumerations" maps structures to sets, and
    // "enumerationsets" lists each set's values.
    for (const QStringList &row : read("enumerations.tsv")) {
        if (row.size() >= 2)
            m_enumerationSetOf.insert(row.at(0), row.at(1));
    }
    // Values are stored as the tags they are written with, so a payload can be compared with them
    // directly.
    for (const QStringList &row : read("enumerationsets.tsv")) {
        if (row.size() >= 2)
            m_enumerationValues[row.at(0)].insert(enumerationTag(row.at(1)));
    }
    return tablesLoaded();
}

// --- Lines -----------------------------------------------------------------------------------------

QList<GedcomValidator::Line> GedcomValidator::parseLines(
    const QString &text, bool gedcom7, QList<Problem> &problems) const
{
    // Holds only the lines that could be read. A line whose level, identifier form or tag is
    // broken is reported and left out, so the parent indexes refer to kept lines alone.
    QList<Line> lines;
    QList<int> stack; // index of the last line at each level
    int number = 0;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        const QStringView raw = QStringView(text).mid(start, end - start);
        start = end;
        // CR, LF and the pair CR LF each count as one break, which keeps the line numbers in step
        // with the file.
        if (start < size && text.at(start) == u'\r')
            ++start;
        if (start < size && text.at(start) == u'\n')
            ++start;
        ++number;
        const auto problem = [&](const QString &what) {
            problems.append({number, what});
        };
        // In 5.5.1 an empty line at the very end of the text is let pass; in 7 it is a problem
        // there too.
        if (raw.isEmpty()) {
            if (gedcom7 || start < size)
                problem(QStringLiteral("empty line"));
            continue;
        }
        // Only 5.5.1 limits the length. The count is in UTF-16 units and leaves out the line
        // break.
        if (!gedcom7 && raw.size() > 255)
            problem(QStringLiteral("line longer than 255 characters"));
        for (qsizetype i = 0; i < raw.size(); ++i) {
            char32_t c = raw.at(i).unicode();
            // A valid pair is joined into one code point, or its halves would be reported as
            // forbidden surrogates.
            if (raw.at(i).isHighSurrogate() && i + 1 < raw.size() && raw.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(raw.at(i), raw.at(i + 1));
                ++i;
            }
            // For 5.5.1 only control characters below 0x20 are reported, for 7 the whole set. One
            // report for each line is enough, and the line is still parsed.
            if (c != u'\t' && isBanned(c) && (gedcom7 || c < 0x20)) {
                problem(QStringLiteral("forbidden character U+%1").arg(quint32(c), 4, 16, QLatin1Char('0')));
                break;
            }
        }
        Line line;
        line.number = number;
        qsizetype at = 0;
        while (at < raw.size() && raw.at(at).isDigit())
            ++at;
        const QStringView level = raw.left(at);
        // The level is "0" or a number without leading zeros, followed by a blank. "01 NAME" and
        // an indented line are both refused.
        if (level.isEmpty() || (level.size() > 1 && level.at(0) == u'0') || at >= raw.size()
            || raw.at(at) != u' ') {
            problem(QStringLiteral("no level at the start of the line"));
            continue;
        }
        line.level = level.toInt();
        ++at;
        if (at < raw.size() && raw.at(at) == u'@') {
            // In "0 @I1@ INDI" the search starts behind the "@" at index 2 and finds the closing
            // one at 5; the tag then starts at 7, past the blank.
            const qsizetype close = raw.indexOf(u'@', at + 1);
            if (close < 0 || close + 1 >= raw.size() || raw.at(close + 1) != u' ') {
                problem(QStringLiteral("malformed cross-reference identifier"));
                continue;
            }
            line.xref = raw.mid(at + 1, close - at - 1).toString();
            // Version 7 allows only capitals, digits and underscores, and keeps VOID for the
            // pointer to nothing. For 5.5.1 only an empty identifier is reported here. Either way
            // the line is kept.
            bool tagChars = !line.xref.isEmpty();
            for (QChar c : std::as_const(line.xref))
                tagChars = tagChars && ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_');
            if (line.xref.isEmpty() || (gedcom7 && (!tagChars || line.xref == QLatin1String("VOID"))))
                problem(QStringLiteral("invalid cross-reference identifier @%1@").arg(line.xref));
            if (line.level != 0)
                problem(QStringLiteral("cross-reference identifier on a line of level %1").arg(line.level));
            at = close + 2;
        }
        qsizetype tagEnd = raw.indexOf(u' ', at);
        if (tagEnd < 0)
            tagEnd = raw.size();
        line.tag = raw.mid(at, tagEnd - at).toString();
        if (!isStdTag(line.tag) && !isExtTag(line.tag)) {
            problem(QStringLiteral("invalid tag \"%1\"").arg(line.tag));
            continue;
        }
        if (tagEnd < raw.size()) {
            // Only one blank parts tag and payload; further blanks belong to the payload.
            line.value = raw.mid(tagEnd + 1).toString();
            if (line.value.isEmpty() && gedcom7)
                problem(QStringLiteral("a space after the tag but no payload"));
        }
        // A pointer, "@@" escapes and, in 5.5.1, "@#D…@" calendar escapes.
        if (line.value.startsWith(u'@') && !line.value.startsWith(QLatin1String("@@"))) {
            static const QRegularExpression pointer(QStringLiteral("^@[^@ ]+@$"));
            static const QRegularExpression escape(QStringLiteral("^@#[^@]*@ "));
            if (pointer.match(line.value).hasMatch()) {
                line.isPointer = true;
                // The "@" signs are removed from both ends, so the value can be compared with the
                // xref of a line as it stands.
                line.value = line.value.mid(1, line.value.size() - 2);
            } else if (gedcom7 || !escape.match(line.value).hasMatch()) {
                problem(QStringLiteral("a payload starting with a single \"@\""));
            }
        }
        if (!gedcom7 && !line.isPointer) {
            // Every "@" of a 5.5.1 text is doubled, but for a calendar escape.
            QString rest = line.value;
            static const QRegularExpression escapes(QStringLiteral("@#[A-Z ]+@"));
            // Calendar escapes and doubled signs are taken out of a copy, and an "@" still left is
            // a single one: "a@@b" leaves "ab", while "a@b" is reported.
            rest.remove(escapes);
            rest.remove(QStringLiteral("@@"));
            if (rest.contains(u'@'))
                problem(QStringLiteral("a single \"@\" in a text"));
        } else if (gedcom7 && line.value.startsWith(QLatin1String("@@"))) {
            // In version 7 only a leading "@" is doubled, so "@@home" becomes "@home" and later
            // signs stay as they are.
            line.value = line.value.mid(1);
        }
        // The level goes down any number of steps but up by one at most.
        const int depth = int(stack.size());
        // The depth is the level of the last kept line plus one, and so the deepest level allowed
        // now: after a line of level 1 it is 2. The first kept line must have level 0.
        if (line.level > depth || (lines.isEmpty() && line.level != 0)) {
            problem(QStringLiteral("level %1 after level %2").arg(line.level).arg(depth - 1));
            continue;
        }
        // After 0 INDI, 1 BIRT and 2 DATE the stack holds three indexes. A following line of level
        // 1 cuts it to one, finds INDI as its parent, and takes the place of BIRT.
        stack.resize(line.level);
        line.parent = line.level > 0 ? stack.at(line.level - 1) : -1;
        stack.append(int(lines.size()));
        lines.append(line);
    }
    return lines;
}

namespace {

// Tries the surest sign first: a byte-order mark, then the zero-byte pattern, then valid UTF-8.
// Latin-1 comes last because it accepts every byte.
QString decodeFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    // A GEDCOM file starts with the digit 0, so a zero byte beside it shows UTF-16 without a mark.
    // This must come before the UTF-8 test, since zero bytes are valid UTF-8 and such a file could
    // pass it.
    if (bytes.size() > 1 && bytes.at(0) == '0' && bytes.at(1) == '\0')
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
    if (bytes.size() > 1 && bytes.at(0) == '\0' && bytes.at(1) == '0')
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes);
    if (GedcomTextDecoder::isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace

QList<GedcomValidator::Problem> GedcomValidator::validate(const QByteArray &bytes) const
{
    static const QRegularExpression version(QStringLiteral("\n1 GEDC\\s*\r?\n2 VERS 7\\."));
    // The cut at 4096 bytes may split a character and make decodeFile fall back to Latin-1. The
    // lines looked for are plain ASCII and read the same either way.
    QString head = decodeFile(bytes.left(4096));
    // CR LF first becomes two line feeds and then one, so that the pattern sees a single kind of
    // line break. A header in which VERS 7 does not directly follow GEDC goes to the 5.5.1 checks.
    head.replace(u'\r', u'\n');
    head.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    return version.match(head).hasMatch() ? validateGedcom7(bytes) : validateGedcom551(bytes);
}

QList<GedcomValidator::Problem> GedcomValidator::validateGedcom551(const QByteArray &bytes) const
{
    QList<Problem> problems;
    const QList<Line> lines = parseLines(decodeFile(bytes), false, problems);
    if (lines.isEmpty() || lines.first().tag != QLatin1String("HEAD") || lines.first().level != 0)
        problems.append({1, QStringLiteral("the file does not start with 0 HEAD")});
    if (lines.isEmpty() || lines.last().tag != QLatin1String("TRLR") || lines.last().level != 0)
        problems.append(
            {lines.isEmpty() ? 1 : lines.last().number, QStringLiteral("the file does not end with 0 TRLR")});
    // All identifiers are gathered before the pointers are looked at, because a pointer may name a
    // record further down.
    QSet<QString> defined;
    for (const Line &line : lines) {
        if (line.xref.isEmpty())
            continue;
        if (defined.contains(line.xref))
            problems.append({line.number, QStringLiteral("@%1@ defined twice").arg(line.xref)});
        defined.insert(line.xref);
    }
    for (const Line &line : lines) {
        if (line.isPointer && !defined.contains(line.value))
            problems.append(
                {line.number, QStringLiteral("pointer to @%1@, which no record has").arg(line.value)});
        if (line.tag == QLatin1String("CONC") || line.tag == QLatin1String("CONT")) {
            // Only a line of level 0 has no parent, so this reports a CONC or CONT that stands as
            // a record.
            if (line.parent < 0)
                problems.append({line.number, QStringLiteral("%1 without a line to go on").arg(line.tag)});
        }
    }
    return problems;
}

QList<GedcomValidator::Problem> GedcomValidator::validateGedcom7(const QByteArray &rawBytes) const
{
    QList<Problem> problems;
    QByteArray bytes = rawBytes;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Checking goes on after this, with replacement characters in the text where the bytes were
    // wrong.
    if (!GedcomTextDecoder::isValidUtf8(bytes))
        problems.append({1, QStringLiteral("the file is not UTF-8")});
    QList<Line> lines = parseLines(QString::fromUtf8(bytes), true, problems);
    // Without the tables every tag would look unknown, so the work ends here and returns what the
    // lines alone have shown.
    if (!tablesLoaded()) {
        problems.append({0, QStringLiteral("the tables of the standard could not be read")});
        return problems;
    }
    if (lines.isEmpty() || lines.first().tag != QLatin1String("HEAD") || !lines.first().xref.isEmpty())
        problems.append({1, QStringLiteral("the file does not start with 0 HEAD")});
    if (lines.isEmpty() || lines.last().tag != QLatin1String("TRLR") || lines.last().level != 0)
        problems.append(
            {lines.isEmpty() ? 1 : lines.last().number, QStringLiteral("the file does not end with 0 TRLR")});

    // CONT lines belong to the payload above them.
    QList<bool> isCont(lines.size(), false);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).tag != QLatin1String("CONT"))
            continue;
        isCont[i] = true;
        // The text is added to the value of the superstructure, so the payload checks below see
        // the whole of it. A pointer has no text to continue, and a CONT under one is reported.
        const int parent = lines.at(i).parent;
        if (parent < 0 || lines.at(parent).isPointer) {
            problems.append({lines.at(i).number, QStringLiteral("CONT without a text to go on")});
            continue;
        }
        lines[parent].value += u'\n' + lines.at(i).value;
    }

    // The extension tags HEAD.SCHMA documents.
    QSet<QString> documented;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines.at(i);
        // The payload of such a line is the tag, a blank and its URI; the part before the first
        // blank is kept.
        if (line.tag == QLatin1String("TAG") && line.level == 2 && line.parent >= 0
            && lines.at(line.parent).tag == QLatin1String("SCHMA"))
            documented.insert(line.value.section(u' ', 0, 0));
    }

    // The type of each structure, found from its superstructure's type and its tag; "" where it is
    // not known (inside extensions).
    QList<QString> types(lines.size());
    QHash<QString, QString> recordTypeOfXref;
    // Records get their types in a pass of their own, so that pointers to records further down can
    // be checked. A record of unknown type is entered under its tag: it then exists for a pointer,
    // even though the type will not match.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines.at(i);
        if (line.level == 0) {
            const QString type = m_substructures.value(QString()).value(line.tag);
            types[i] = type;
            if (!line.xref.isEmpty()) {
                if (recordTypeOfXref.contains(line.xref))
                    problems.append({line.number, QStringLiteral("@%1@ defined twice").arg(line.xref)});
                recordTypeOfXref.insert(line.xref, type.isEmpty() ? line.tag : type);
            }
        }
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines.at(i);
        const auto problem = [&](const QString &what) {
            problems.append({line.number, what});
        };
        // The last value marks this as a warning, which errorsOnly leaves out. CONT lines are
        // skipped only after this test.
        if (isExtTag(line.tag) && !documented.contains(line.tag))
            problems.append({line.number,
                QStringLiteral("extension tag %1 not named in HEAD.SCHMA").arg(line.tag), true});
        if (isCont.at(i))
            continue;
        QString type;
        if (line.level == 0) {
            type = types.at(i);
            if (type.isEmpty() && !isExtTag(line.tag))
                problem(QStringLiteral("unknown record %1").arg(line.tag));
            // Types whose short name starts with "record-" must have an identifier, and other
            // known records must have none. Extension records may do either.
            const bool needsXref =
                !type.isEmpty() && shortType(type).startsWith(QLatin1String(kRecordPrefix));
            if (needsXref && line.xref.isEmpty())
                problem(QStringLiteral("record %1 without a cross-reference identifier").arg(line.tag));
            if (!needsXref && !line.xref.isEmpty() && !isExtTag(line.tag))
                problem(QStringLiteral("%1 with a cross-reference identifier").arg(line.tag));
        } else {
            // A parent always stands before its substructures, so its type is settled by now. An
            // empty type passes down: everything below an extension or a tag that is not allowed
            // stays untyped, and one wrong line does not bring a report for each line under it.
            const QString parentType = types.at(line.parent);
            if (parentType.isEmpty())
                continue; // inside an extension structure: nothing is known
            if (isExtTag(line.tag))
                continue;
            type = m_substructures.value(parentType).value(line.tag);
            if (type.isEmpty()) {
                problem(QStringLiteral("%1 is not allowed in %2").arg(line.tag, shortType(parentType)));
                continue;
            }
            types[i] = type;
        }
        if (type.isEmpty())
            continue;

        // The payload by its type.
        const QString payload = m_payloads.value(type);
        const QString &value = line.value;
        const QString name = shortType(type);
        if (payload.startsWith(u'@')) {
            if (!line.isPointer) {
                problem(QStringLiteral("%1 needs a pointer").arg(name));
            } else if (value != QLatin1String("VOID")) {
                // The table writes the wanted record type as "@<type>@", so two characters are cut
                // from each end.
                const QString wanted = payload.mid(2, payload.size() - 4);
                const QString target = recordTypeOfXref.value(value);
                if (target.isEmpty())
                    problem(QStringLiteral("pointer to @%1@, which no record has").arg(value));
                else if (target != wanted)
                    problem(QStringLiteral("pointer to @%1@, a %2, where %3 is wanted")
                                .arg(value, shortType(target), shortType(wanted)));
            }
            continue;
        }
        if (line.isPointer) {
            problem(QStringLiteral("%1 takes no pointer").arg(name));
            continue;
        }
        // Stays true for a payload type that none of the branches names, so such a payload is
        // accepted with any text.
        bool ok = true;
        const QString kind = shortType(payload);
        if (payload.isEmpty()) {
            ok = value.isEmpty();
        } else if (payload == QLatin1String("Y|<NULL>")) {
            ok = value.isEmpty() || value == QLatin1String("Y");
        } else if (kind == QLatin1String("type-Enum") || kind == QLatin1String("type-List#Enum")) {
            // Two lookups lead from the structure to its set and from the set to its values. A
            // list is split at commas and its items trimmed, extension tags are accepted as
            // values, and only the first wrong item is reported.
            const QSet<QString> allowed = m_enumerationValues.value(m_enumerationSetOf.value(type));
            const QStringList items =
                kind == QLatin1String("type-Enum") ? QStringList {value} : value.split(u',');
            for (const QString &raw : items) {
                const QString item = raw.trimmed();
                if (!allowed.contains(item) && !isExtTag(item)) {
                    problem(QStringLiteral("\"%1\" is not a value of %2").arg(item, name));
                    break;
                }
            }
            continue;
        } else if (kind == QLatin1String("type-Date")) {
            ok = isDateValue(value);
        } else if (kind == QLatin1String("type-Date#exact")) {
            ok = isDateExact(value);
        } else if (kind == QLatin1String("type-Date#period")) {
            ok = isDatePeriod(value);
        } else if (kind == QLatin1String("type-Age")) {
            ok = isAge(value);
        } else if (kind == QLatin1String("type-Time")) {
            ok = isTime(value);
        } else if (kind == QLatin1String("type-Name")) {
            // A name has either no slash or two around the surname: "Ann /Lee/" passes, "Ann /Lee"
            // does not.
            ok = !value.contains(u'\t') && value.count(u'/') != 1 && value.count(u'/') <= 2
                && !value.isEmpty();
        } else if (kind == QLatin1String("type-Latitude")) {
            // The hemisphere letter comes first, then degrees: "N51.5" passes, "51.5N" does not.
            static const QRegularExpression latitude(
                QStringLiteral("^[NS](?:90|[0-8]?[0-9])(?:\\.[0-9]+)?$"));
            ok = latitude.match(value).hasMatch();
        } else if (kind == QLatin1String("type-Longitude")) {
            static const QRegularExpression longitude(
                QStringLiteral("^[EW](?:180|1[0-7][0-9]|0?[0-9]?[0-9])(?:\\.[0-9]+)?$"));
            ok = longitude.match(value).hasMatch();
        } else if (kind == QLatin1String("type-TagDef")) {
            // Wants an extension tag, a blank and at least one character after it. The form of the
            // URI is not checked.
            const qsizetype space = value.indexOf(u' ');
            ok = space > 0 && isExtTag(QStringView(value).left(space)) && space + 1 < value.size();
        } else if (kind == QLatin1String("type-FilePath")) {
            ok = !value.isEmpty();
        } else if (payload.endsWith(QLatin1String("#nonNegativeInteger"))) {
            ok = isInteger(value);
        } else if (payload.endsWith(QLatin1String("#Language"))) {
            // Tests the shape of the language tag only, such as "en-GB", not whether the language
            // exists.
            static const QRegularExpression language(
                QStringLiteral("^(?:[A-Za-z]{2,8}(?:-[A-Za-z0-9]{1,8})*|[xX](?:-[A-Za-z0-9]{1,8})+)$"));
            ok = language.match(value).hasMatch();
        } else if (payload.endsWith(QLatin1String("#mediaType"))) {
            static const QRegularExpression mediaType(QStringLiteral(
                "^[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*/[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*(?:\\s*;.*)?$"));
            ok = mediaType.match(value).hasMatch();
        }
        if (!ok)
            problem(QStringLiteral("\"%1\" is no payload of %2 (%3)").arg(value.left(80), name, kind));
    }

    // Cardinalities: how often each substructure may and must stand.
    QHash<int, QHash<QString, int>> counts; // line index → substructure type → count
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Untyped lines are left out, so extension substructures never count towards a limit.
        if (lines.at(i).parent >= 0 && !types.at(i).isEmpty() && !isCont.at(i))
            counts[lines.at(i).parent][types.at(i)] += 1;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &type = types.at(i);
        if (type.isEmpty() || isCont.at(i))
            continue;
        const QHash<QString, QString> rules = m_cardinalities.value(type);
        // A structure without substructures gets an empty table here, so each count is 0 and
        // missing required ones are still found.
        const QHash<QString, int> have = counts.value(int(i));
        for (auto rule = rules.cbegin(); rule != rules.cend(); ++rule) {
            const int count = have.value(rule.key());
            // The rules read "{least:most}": "{1:1}" is both required and single, "{0:1}" only
            // single, "{1:M}" only required. QHash has no fixed order, so several problems of one
            // structure may come in varying order.
            const bool required = rule.value().startsWith(QLatin1String("{1"));
            const bool single = rule.value().endsWith(QLatin1String(":1}"));
            if (required && count == 0)
                problems.append({lines.at(i).number,
                    QStringLiteral("%1 lacks %2").arg(shortType(type), shortType(rule.key()))});
            if (single && count > 1)
                problems.append({lines.at(i).number,
                    QStringLiteral("%1 holds %2 %3 times")
                        .arg(shortType(type), shortType(rule.key()))
                        .arg(count)});
        }
    }
    return problems;
}

// Keeps the order of the problems and returns a new list.
QList<GedcomValidator::Problem> GedcomValidator::errorsOnly(const QList<Problem> &problems)
{
    QList<Problem> errors;
    std::copy_if(problems.cbegin(), problems.cend(), std::back_inserter(errors),
        [](const Problem &problem) { return !problem.warning; });
    return errors;
}
