/*
 * Turns date text into a GenealogicalDate through a cheap reader for the commonest shapes,
 * otherwise through a grammar. On the grammar path the text is cut into tokens, words are looked
 * up in a fixed table, phrase and qualifier are taken off, and each calendar date's token range is
 * read into a Point. Tokens carry offsets, not copies, so the text must stay alive during the
 * call. The constructor fixes the numeric orders and the current year, which parsing then just
 * reads. Ranges are checked here, but not whether a day exists: "30 FEB 1850" is valid yet has no
 * QDate.
 */
#include "KinweaveCore/Dates/GenealogicalDateParser.h"

#include <QDate>

#include <cstring>

using Calendar = GenealogicalDate::Calendar;
using Qualifier = GenealogicalDate::Qualifier;
using Point = GenealogicalDate::Point;

namespace {

// Size of the token array on the stack; a text that needs one more token is refused. A full range
// fits: BET, AND and a phrase, with weekday, calendar, day, month, year, dual year and epoch on
// both sides, make 17.
constexpr int kMaxTokens = 20;
constexpr qsizetype kMaxTextLength = 4096;

// The class of a word decides which step of the grammar may take it; a word of a class that does
// not fit its place makes the whole text no date.
enum class WordClass : quint8 {
    Unknown,
    Keyword, // value: Keyword
    CalendarName, // value: Calendar
    Epoch, // value: 1 before the common era, 0 after
    GregorianMonth, // value 1-12
    HebrewMonth, // value 1-13, Tishri = 1
    FrenchMonth, // value 1-13
    // Skipped in front of a date without comparing it with the day that follows.
    Weekday,
    Filler, // "of" in "12th of March"
    // Not in the table: given to a word because of its leading underscore.
    Extension, // "_ROMAN", "_MONTH"
};

// The numeric values index kQualifiers in parseByGrammar, so both lists must keep the same order.
enum Keyword : quint8 { About, Calculated, Estimated, Before, After, Between, And, From, To, Interpreted };

// One spelling of a word. What value means depends on cls, so read cls first.
struct WordEntry
{
    const char *word;
    WordClass cls;
    quint8 value;
};

// Sorted by word for binary search; words are upper case without dots.
constexpr WordEntry kWords[] = {
    {"AAV", WordClass::HebrewMonth, 12},
    {"AB", WordClass::HebrewMonth, 12},
    {"ABOUT", WordClass::Keyword, About},
    {"ABT", WordClass::Keyword, About},
    {"AD", WordClass::Epoch, 0},
    {"ADAR", WordClass::HebrewMonth, 6},
    {"ADR", WordClass::HebrewMonth, 6},
    {"ADS", WordClass::HebrewMonth, 7},
    {"AFT", WordClass::Keyword, After},
    {"AFTER", WordClass::Keyword, After},
    {"AND", WordClass::Keyword, And},
    {"APPROX", WordClass::Keyword, About},
    {"APPROXIMATELY", WordClass::Keyword, About},
    {"APR", WordClass::GregorianMonth, 4},
    {"APRIL", WordClass::GregorianMonth, 4},
    {"AUG", WordClass::GregorianMonth, 8},
    {"AUGUST", WordClass::GregorianMonth, 8},
    {"AV", WordClass::HebrewMonth, 12},
    {"BC", WordClass::Epoch, 1},
    {"BCE", WordClass::Epoch, 1},
    {"BEF", WordClass::Keyword, Before},
    {"BEFORE", WordClass::Keyword, Before},
    {"BET", WordClass::Keyword, Between},
    {"BETW", WordClass::Keyword, Between},
    {"BETWEEN", WordClass::Keyword, Between},
    {"BRUM", WordClass::FrenchMonth, 2},
    {"BRUMAIRE", WordClass::FrenchMonth, 2},
    {"C", WordClass::Keyword, About},
    {"CA", WordClass::Keyword, About},
    {"CAL", WordClass::Keyword, Calculated},
    {"CALC", WordClass::Keyword, Calculated},
    {"CALCULATED", WordClass::Keyword, Calculated},
    {"CE", WordClass::Epoch, 0},
    {"CHESHVAN", WordClass::HebrewMonth, 2},
    {"CIRCA", WordClass::Keyword, About},
    {"COMP", WordClass::FrenchMonth, 13},
    {"CSH", WordClass::HebrewMonth, 2},
    {"DEC", WordClass::GregorianMonth, 12},
    {"DECEMBER", WordClass::GregorianMonth, 12},
    {"ELL", WordClass::HebrewMonth, 13},
    {"ELUL", WordClass::HebrewMonth, 13},
    {"EST", WordClass::Keyword, Estimated},
    {"ESTIMATED", WordClass::Keyword, Estimated},
    {"FEB", WordClass::GregorianMonth, 2},
    {"FEBRUARY", WordClass::GregorianMonth, 2},
    {"FLOR", WordClass::FrenchMonth, 8},
    {"FLOREAL", WordClass::FrenchMonth, 8},
    {"FRENCH_R", WordClass::CalendarName, quint8(Calendar::FrenchRepublican)},
    {"FRI", WordClass::Weekday, 5},
    {"FRIDAY", WordClass::Weekday, 5},
    {"FRIM", WordClass::FrenchMonth, 3},
    {"FRIMAIRE", WordClass::FrenchMonth, 3},
    {"FROM", WordClass::Keyword, From},
    {"FRUC", WordClass::FrenchMonth, 12},
    {"FRUCTIDOR", WordClass::FrenchMonth, 12},
    {"GERM", WordClass::FrenchMonth, 7},
    {"GERMINAL", WordClass::FrenchMonth, 7},
    {"GREGORIAN", WordClass::CalendarName, quint8(Calendar::Gregorian)},
    {"HEBREW", WordClass::CalendarName, quint8(Calendar::Hebrew)},
    {"HESHVAN", WordClass::HebrewMonth, 2},
    {"INT", WordClass::Keyword, Interpreted},
    {"INTERPRETED", WordClass::Keyword, Interpreted},
    {"IYAR", WordClass::HebrewMonth, 9},
    {"IYR", WordClass::HebrewMonth, 9},
    {"IYYAR", WordClass::HebrewMonth, 9},
    {"JAN", WordClass::GregorianMonth, 1},
    {"JANUARY", WordClass::GregorianMonth, 1},
    {"JUL", WordClass::GregorianMonth, 7},
    {"JULIAN", WordClass::CalendarName, quint8(Calendar::Julian)},
    {"JULY", WordClass::GregorianMonth, 7},
    {"JUN", WordClass::GregorianMonth, 6},
    {"JUNE", WordClass::GregorianMonth, 6},
    {"KISLEV", WordClass::HebrewMonth, 3},
    {"KSL", WordClass::HebrewMonth, 3},
    {"MAR", WordClass::GregorianMonth, 3},
    {"MARCH", WordClass::GregorianMonth, 3},
    {"MARHESHVAN", WordClass::HebrewMonth, 2},
    {"MAY", WordClass::GregorianMonth, 5},
    {"MESS", WordClass::FrenchMonth, 10},
    {"MESSIDOR", WordClass::FrenchMonth, 10},
    {"MON", WordClass::Weekday, 1},
    {"MONDAY", WordClass::Weekday, 1},
    {"NISAN", WordClass::HebrewMonth, 8},
    {"NIVO", WordClass::FrenchMonth, 4},
    {"NIVOSE", WordClass::FrenchMonth, 4},
    {"NOV", WordClass::GregorianMonth, 11},
    {"NOVEMBER", WordClass::GregorianMonth, 11},
    {"NSN", WordClass::HebrewMonth, 8},
    {"OCT", WordClass::GregorianMonth, 10},
    {"OCTOBER", WordClass::GregorianMonth, 10},
    {"OF", WordClass::Filler, 0},
    {"PLUV", WordClass::FrenchMonth, 5},
    {"PLUVIOSE", WordClass::FrenchMonth, 5},
    {"PRAI", WordClass::FrenchMonth, 9},
    {"PRAIRIAL", WordClass::FrenchMonth, 9},
    {"ROMAN", WordClass::CalendarName, quint8(Calendar::Other)},
    {"SANSCULOTTIDES", WordClass::FrenchMonth, 13},
    {"SAT", WordClass::Weekday, 6},
    {"SATURDAY", WordClass::Weekday, 6},
    {"SEP", WordClass::GregorianMonth, 9},
    {"SEPT", WordClass::GregorianMonth, 9},
    {"SEPTEMBER", WordClass::GregorianMonth, 9},
    {"SHEVAT", WordClass::HebrewMonth, 5},
    {"SHV", WordClass::HebrewMonth, 5},
    {"SIVAN", WordClass::HebrewMonth, 10},
    {"SUN", WordClass::Weekday, 7},
    {"SUNDAY", WordClass::Weekday, 7},
    {"SVN", WordClass::HebrewMonth, 10},
    {"TAMMUZ", WordClass::HebrewMonth, 11},
    {"TAMUZ", WordClass::HebrewMonth, 11},
    {"TEVET", WordClass::HebrewMonth, 4},
    {"THER", WordClass::FrenchMonth, 11},
    {"THERMIDOR", WordClass::FrenchMonth, 11},
    {"THU", WordClass::Weekday, 4},
    {"THUR", WordClass::Weekday, 4},
    {"THURS", WordClass::Weekday, 4},
    {"THURSDAY", WordClass::Weekday, 4},
    {"TISHREI", WordClass::HebrewMonth, 1},
    {"TISHRI", WordClass::HebrewMonth, 1},
    {"TMZ", WordClass::HebrewMonth, 11},
    {"TO", WordClass::Keyword, To},
    {"TSH", WordClass::HebrewMonth, 1},
    {"TUE", WordClass::Weekday, 2},
    {"TUES", WordClass::Weekday, 2},
    {"TUESDAY", WordClass::Weekday, 2},
    {"TVT", WordClass::HebrewMonth, 4},
    {"UNKNOWN", WordClass::CalendarName, quint8(Calendar::Other)},
    {"VEND", WordClass::FrenchMonth, 1},
    {"VENDEMIAIRE", WordClass::FrenchMonth, 1},
    {"VENT", WordClass::FrenchMonth, 6},
    {"VENTOSE", WordClass::FrenchMonth, 6},
    {"WED", WordClass::Weekday, 3},
    {"WEDNESDAY", WordClass::Weekday, 3},
};

// Compares neighbours at their first differing character. A shorter word sorts before its
// extensions, as its closing zero is less than any letter ("AB" before "ABOUT").
constexpr bool wordsAreSorted()
{
    for (size_t i = 1; i < sizeof(kWords) / sizeof(kWords[0]); ++i) {
        const char *a = kWords[i - 1].word;
        const char *b = kWords[i].word;
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        // Equal words meet at their closing zeros and fail here too, so the table cannot hold a
        // duplicate.
        if (static_cast<unsigned char>(*a) >= static_cast<unsigned char>(*b))
            return false;
    }
    return true;
}
// The look-up depends on this order through WordIndex, which needs all words of one initial to
// stand together.
static_assert(wordsAreSorted(), "the word table must stay sorted for binary search");

constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));

// Where the words of each initial letter start in the table (a word look-up runs for every word of
// every date, so it compares with a few words of the same initial only).
struct WordIndex
{
    // 26 letters and an end mark, so that start[letter + 1] is valid for Z as well.
    int start[27] = {};
    constexpr WordIndex()
    {
        int letter = 0;
        for (int i = 0; i < kWordCount; ++i) {
            const int l = kWords[i].word[0] - 'A';
            // Fills skipped letters too: no word starts with L, so L gets the start of M and its
            // range is empty. The eighteen A words take indexes 0 to 17, so B starts at 18.
            while (letter <= l)
                start[letter++] = i;
        }
        // Letters after the last initial in the table, and the end mark, point past the last word.
        while (letter <= 26)
            start[letter++] = kWordCount;
    }
};
constexpr WordIndex kWordIndex;

// Finds a whole word; null when the table does not have it. The length must be at least 1, because
// the first character is read unchecked. A leading digit or underscore falls outside the 26
// letters and finds nothing.
const WordEntry *lookUpWord(const char *upper, int length)
{
    const int letter = upper[0] - 'A';
    if (letter < 0 || letter >= 26)
        return nullptr;
    for (int i = kWordIndex.start[letter]; i < kWordIndex.start[letter + 1]; ++i) {
        // The strncmp alone would accept a prefix, "AP" for "APR"; the test for the closing zero
        // at that length asks for the whole word.
        if (std::strncmp(kWords[i].word, upper, size_t(length)) == 0 && kWords[i].word[length] == 0)
            return &kWords[i];
    }
    return nullptr;
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// ASCII digits only, since the callers compute values by subtracting '0'. Digits of other scripts
// are no word characters either, so tokenize refuses them.
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Letters beyond ASCII pass here so that accented month names stay one word; foldLetter decides
// later whether they can be looked up.
bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return isAsciiLetter(u) || isDigit(u) || u == u'_' || (u >= 0x80 && c.isLetter());
}

// The upper-case ASCII form of a letter for word look-up, with accents dropped (Floréal,
// Nivôse); 0 for anything else.
char foldLetter(QChar c)
{
    char16_t u = c.unicode();
    if (u >= 0x80) {
        // The decomposition of an accented letter starts with its base letter: "é" gives "e" and
        // an accent, and the "e" is folded to "E". A letter without one, such as "ß", gives 0 and
        // makes the word unknown.
        const QString d = c.decomposition();
        if (d.isEmpty())
            return 0;
        u = d.at(0).unicode();
    }
    if (u >= u'a' && u <= u'z')
        return char(u - u'a' + 'A');
    if ((u >= u'A' && u <= u'Z') || u == u'_' || isDigit(u))
        return char(u);
    return 0;
}

// Maps the name inside a calendar escape to a Calendar, as an int so that -1 can stand for an
// empty name. A name not known here is no error: it becomes Other, and otherName, untouched in the
// remaining cases, receives it in upper case.
int calendarFromEscape(QStringView name, QString *otherName)
{
    if (name.compare(u"GREGORIAN", Qt::CaseInsensitive) == 0)
        return int(Calendar::Gregorian);
    if (name.compare(u"JULIAN", Qt::CaseInsensitive) == 0)
        return int(Calendar::Julian);
    if (name.compare(u"HEBREW", Qt::CaseInsensitive) == 0)
        return int(Calendar::Hebrew);
    if (name.compare(u"FRENCH R", Qt::CaseInsensitive) == 0
        || name.compare(u"FRENCH_R", Qt::CaseInsensitive) == 0)
        return int(Calendar::FrenchRepublican);
    if (name.isEmpty())
        return -1;
    *otherName = name.toString().toUpper();
    return int(Calendar::Other);
}

// Ten to the given power, 1 for no digits; the modulus that cuts the last digits off a year.
qint64 powerOfTen(int digits)
{
    qint64 p = 1;
    while (digits-- > 0)
        p *= 10;
    return p;
}

} // namespace

// Plain structs without initialisers: the parser fills each one it uses, and clearing whole
// arrays of them up front cost more than the parsing itself.
struct GenealogicalDateParser::Token
{
    enum Kind : quint8 { Number, Word, Escape, Phrase };
    Kind kind;
    // Unknown until parseByGrammar classifies the words.
    WordClass cls;
    char16_t separator; // '.', '/', '-', ',', ' ' before the token, 0 when adjacent or first
    // Digits as typed, leading zeros included: "05" has value 5 and two digits. The count, not the
    // value, tells a year from a day or month.
    quint8 digits;
    bool ordinal;
    // The number itself, or for a word the value of its table entry.
    qint32 value;
    // Offset into the parsed text. For an escape it is the start of the calendar name and for a
    // phrase the character after the parenthesis, not the token's first character.
    qint32 start;
    qint32 length;
};

// A number or month word of one calendar date, left over once weekday, calendar, epoch and filler
// are gone. parseAtom chooses the reading by how many of these there are and where the month
// stands.
struct GenealogicalDateParser::Element
{
    bool isMonth;
    WordClass monthClass;
    bool ordinal;
    quint8 digits;
    char16_t separator;
    // The number, or the month's number in its calendar; 0 for an extension month, whose name is
    // taken from the text.
    qint32 value;
    qint32 start;
    qint32 length;
};

namespace {

// Splits a text into numbers, words, calendar escapes and a final phrase. False for characters or
// punctuation no date has.
template<typename Token>
bool tokenize(QStringView text, Token *tokens, int *count)
{
    const qsizetype n = text.size();
    int used = 0;
    // Separators are held back until the next token, which records them. Punctuation wins over a
    // space, so "12 . 3" counts as separated by a dot.
    char16_t pendingPunct = 0;
    bool pendingSpace = false;
    qsizetype i = 0;
    // Appends a token that starts at the current position, so it must be called before i moves on.
    // It resets every field because the array is not initialised, and answers null when the array
    // is full, which the callers turn into a refusal.
    auto newToken = [&](typename Token::Kind kind) -> Token * {
        if (used == kMaxTokens)
            return nullptr;
        Token *t = &tokens[used++];
        t->kind = kind;
        t->cls = WordClass::Unknown;
        t->digits = 0;
        t->ordinal = false;
        t->value = 0;
        t->start = qint32(i);
        t->length = 0;
        t->separator = pendingPunct ? pendingPunct : pendingSpace ? u' ' : 0;
        pendingPunct = 0;
        pendingSpace = false;
        return t;
    };
    while (i < n) {
        const QChar qc = text[i];
        const char16_t c = qc.unicode();
        if (c == u' ' || c == u'\t' || qc.isSpace()) {
            pendingSpace = true;
            ++i;
            continue;
        }
        if (c == u'.' || c == u',' || c == u'/' || c == u'-') {
            // Two marks in a row, even with spaces between, or a mark before the first token:
            // "1850--51" and "-1850" are no dates.
            if (pendingPunct || used == 0)
                return false;
            pendingPunct = c;
            ++i;
            continue;
        }
        if (isDigit(c)) {
            Token *t = newToken(Token::Number);
            if (!t)
                return false;
            qint64 value = 0;
            while (i < n && isDigit(text[i].unicode())) {
                // Nine digits at most keep the value below 2^31, so the cast to qint32 loses
                // nothing.
                if (t->digits == 9)
                    return false;
                value = value * 10 + (text[i].unicode() - u'0');
                ++t->digits;
                ++i;
            }
            t->value = qint32(value);
            t->length = qint32(i - t->start);
            // An ordinal suffix must be two letters that end the word, so in "12MAR" nothing is
            // taken and MAR becomes the next token. The suffix is not checked against the number:
            // "2st" passes.
            if (i + 1 < n && isAsciiLetter(text[i].unicode()) && isAsciiLetter(text[i + 1].unicode())
                && (i + 2 >= n || !isWordChar(text[i + 2]))) {
                const char a = char(text[i].toLower().unicode());
                const char b = char(text[i + 1].toLower().unicode());
                if ((a == 's' && b == 't') || (a == 'n' && b == 'd') || (a == 'r' && b == 'd')
                    || (a == 't' && b == 'h')) {
                    t->ordinal = true;
                    i += 2;
                }
            }
            continue;
        }
        if (c == u'@') {
            // Calendar escape of GEDCOM 5.5.1: @#DJULIAN@, @#DFRENCH R@
            const qsizetype close = text.indexOf(u'@', i + 1);
            // At least four characters from the opening to the closing @ mean a name of one letter
            // or more, and make the two look-ahead reads valid.
            if (close < 0 || close - i < 4 || text[i + 1] != u'#'
                || (text[i + 2] != u'D' && text[i + 2] != u'd'))
                return false;
            Token *t = newToken(Token::Escape);
            if (!t)
                return false;
            // The name is sliced up to the closing @ rather than split at spaces, which keeps
            // "FRENCH R" in one piece.
            t->start = qint32(i + 3);
            t->length = qint32(close - t->start);
            i = close + 1;
            continue;
        }
        if (c == u'(') {
            // A phrase runs to the last closing parenthesis, which must end the text.
            qsizetype close = n - 1;
            // Trailing spaces are stepped over; parentheses inside the phrase are kept as part of
            // it.
            while (close > i && text[close].isSpace())
                --close;
            if (close <= i || text[close] != u')')
                return false;
            Token *t = newToken(Token::Phrase);
            if (!t)
                return false;
            t->start = qint32(i + 1);
            t->length = qint32(close - i - 1);
            // Ends the loop, so a phrase can only be the last token; parseByGrammar relies on
            // that.
            i = n;
            continue;
        }
        if (isWordChar(qc)) {
            Token *t = newToken(Token::Word);
            if (!t)
                return false;
            // Digits belong to extension tags only (_X1), so "MAR1850" is a month and a year.
            const bool extension = c == u'_';
            while (i < n) {
                // For an ordinary word a digit ends it; after a leading underscore digits go on
                // with the tag.
                if (isWordChar(text[i]) && (extension || !isDigit(text[i].unicode()))) {
                    ++i;
                } else if (text[i] == u'.' && i > t->start) {
                    // Abbreviation dots belong to the word: "B.C.", "abt.", "Sept."
                    ++i;
                    // A dot followed by a letter goes on with the word, so "B.C." is one token.
                    // Otherwise the dot ends it and is used up: in "12.MAR.1850" the year has no
                    // separator before it.
                    if (i >= n || !isWordChar(text[i]) || isDigit(text[i].unicode()))
                        break;
                } else {
                    break;
                }
            }
            t->length = qint32(i - t->start);
            continue;
        }
        // Any other character, such as a question mark, makes the text no date.
        return false;
    }
    // A trailing full stop or comma is harmless ("12 March 1850."); a trailing dash or slash is not.
    if (pendingPunct == u'-' || pendingPunct == u'/')
        return false;
    *count = used;
    return true;
}

// Three ASCII letters in upper case packed into one number, 0 when one of them is no ASCII letter.
constexpr quint32 packedWord(const char16_t *s)
{
    quint32 key = 0;
    for (int k = 0; k < 3; ++k) {
        // The closing shift back by 0x20 gives upper case, so "jan" and "JAN" both pack to
        // 0x4A414E. Three letters cannot pack to 0, which leaves 0 free to mean no word.
        const char16_t c = s[k] | 0x20; // lower case for ASCII letters, no letter for anything else
        if (c < u'a' || c > u'z')
            return 0;
        key = key << 8 | quint32(c - 0x20);
    }
    return key;
}

// The same packing for upper-case literals, usable as case labels; both overloads must give equal
// keys for equal words.
constexpr quint32 packedWord(const char (&word)[4])
{
    return quint32(word[0]) << 16 | quint32(word[1]) << 8 | quint32(word[2]);
}

// The forms nearly every date of a file takes, "12 MAR 1850", "MAR 1850" and "1850", alone or
// after ABT, CAL, EST, BEF or AFT, in any letter case and with any number of spaces. Read here
// without the grammar (a file's dates are mostly these, and the grammar costs several times
// more); false for anything else, which the grammar reads. What is read here is what the grammar
// gives for the text: its qualifier and its one calendar date.
bool readCommonForm(QStringView text, Qualifier *qualifierRead, Point *pointRead)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    const auto skipSpaces = [&] {
        while (p < end && *p == u' ')
            ++p;
    };
    // A word of three letters and the spaces after it; 0 when there is none.
    const auto word = [&]() -> quint32 {
        // The view need not end in a zero, so the length is tested before p[3] is read. Asking for
        // a space after three letters leaves "MARCH 1850" and a lone "MAR" to the grammar.
        if (end - p < 4 || p[3] != u' ')
            return 0;
        const quint32 key = packedWord(p);
        if (key) {
            p += 3;
            skipSpaces();
        }
        return key;
    };
    // A number of one to five digits, its digit count in *digits; -1 when there is none.
    const auto number = [&](int *digits) -> int {
        int value = 0;
        int count = 0;
        while (p < end && *p >= u'0' && *p <= u'9') {
            // A sixth digit fails the read, which keeps years within the 99999 that parseAtom
            // allows.
            if (++count > 5)
                return -1;
            value = value * 10 + (*p++ - u'0');
        }
        *digits = count;
        return count ? value : -1;
    };
    static constexpr quint32 kMonths[12] = {packedWord("JAN"), packedWord("FEB"), packedWord("MAR"),
        packedWord("APR"), packedWord("MAY"), packedWord("JUN"), packedWord("JUL"), packedWord("AUG"),
        packedWord("SEP"), packedWord("OCT"), packedWord("NOV"), packedWord("DEC")};
    const auto monthOf = [](quint32 key) {
        for (int m = 0; m < 12; ++m) {
            if (kMonths[m] == key)
                return m + 1;
        }
        return 0;
    };

    Qualifier qualifier = Qualifier::None;
    Point point;
    skipSpaces();
    // A digit cannot start a word, so the usual "12 MAR 1850" skips the attempt. A key that is no
    // qualifier stays set and is tried as a month below.
    quint32 key = p != end && *p > u'9' ? word() : 0;
    switch (key) {
    case packedWord("ABT"):
        qualifier = Qualifier::About;
        break;
    case packedWord("CAL"):
        qualifier = Qualifier::Calculated;
        break;
    case packedWord("EST"):
        qualifier = Qualifier::Estimated;
        break;
    case packedWord("BEF"):
        qualifier = Qualifier::Before;
        break;
    case packedWord("AFT"):
        qualifier = Qualifier::After;
        break;
    default:
        break;
    }
    if (qualifier != Qualifier::None)
        key = p != end && *p > u'9' ? word() : 0;
    if (key) {
        point.month = quint8(monthOf(key));
        // Catches words this reader does not know, such as INT or BET, as well as a second
        // qualifier; the grammar then starts afresh from the text.
        if (!point.month)
            return false;
    } else {
        int digits = 0;
        const int value = number(&digits);
        // Reached for empty text too, where the value is -1 and the last check refuses it. A short
        // number alone is taken literally: "50" is the year 50, not 1950.
        if (p == end) {
            point.year = value; // the year alone
        } else {
            // A day, then its month.
            if (*p != u' ' || digits > 2 || value < 1 || value > 31)
                return false;
            skipSpaces();
            point.day = quint8(value);
            point.month = quint8(monthOf(p != end && *p > u'9' ? word() : 0));
            if (!point.month)
                return false;
        }
    }
    if (!point.year) {
        int digits = 0;
        point.year = number(&digits);
        skipSpaces();
        // Anything after the year goes to the grammar: "MAR 12 1850" first reads 12 as the year,
        // then stops at 1850.
        if (p != end)
            return false;
    }
    // Refuses the -1 of a failed number and the year 0. The results are written after this point,
    // so on false the caller's values are unchanged.
    if (point.year < 1)
        return false;
    *qualifierRead = qualifier;
    *pointRead = point;
    return true;
}
} // namespace

// Collects the orders in which three bare numbers may be read, the user's formats first and in
// their sequence. A format without a numeric order adds none. A currentYear of 0 or less means
// today's year, taken once here.
GenealogicalDateParser::GenealogicalDateParser(const QList<DateFormat> &formats, int currentYear)
    : m_currentYear(currentYear > 0 ? currentYear : QDate::currentDate().year())
{
    for (const DateFormat &format : formats) {
        NumericOrder order;
        if (format.numericOrder(order.order, &order.separator))
            m_orders.append(order);
    }
    // Fall-backs after the user's formats: day first, then month first.
    m_orders.append(NumericOrder {{'D', 'M', 'Y'}, QLatin1Char('.')});
    // With these two alone, "3.12.1850" is 3 December and "3/12/1850" is 12 March, since the
    // separator picks the order.
    m_orders.append(NumericOrder {{'M', 'D', 'Y'}, QLatin1Char('/')});
}

// Puts a year of 0 to 99 into the hundred years that end ten years after the current one. With
// 2024 as current year, 34 gives 2034 and 35 gives 1935.
int GenealogicalDateParser::expandTwoDigitYear(int twoDigits) const
{
    const int century = m_currentYear - m_currentYear % 100;
    int year = century + twoDigits;
    if (year > m_currentYear + 10)
        year -= 100;
    return year;
}

GenealogicalDate GenealogicalDateParser::parse(QStringView text) const
{
    // Longer texts are notes, not dates (and token offsets stay small).
    if (text.size() > kMaxTextLength)
        return GenealogicalDate();
    Qualifier qualifier = Qualifier::None;
    Point point;
    if (!readCommonForm(text, &qualifier, &point))
        return parseByGrammar(text);
    GenealogicalDate date;
    date.setQualifier(qualifier);
    date.setFirst(point);
    date.setValid(true);
    return date;
}

// Gives the same day as toQDate() on the result of parse. The qualifier is read but has no effect,
// so "BEF 1850" gives 1 January 1850; with onlyFullDates a text such as "MAR 1850" gives an
// invalid date.
QDate GenealogicalDateParser::firstDay(QStringView text, bool onlyFullDates) const
{
    Qualifier qualifier = Qualifier::None;
    Point point;
    // An overlong text skips the quick reader and is refused by parseByGrammar.
    if (text.size() <= kMaxTextLength && readCommonForm(text, &qualifier, &point)) {
        // What toQDate() gives for a date of one calendar date, without making the whole value.
        if ((onlyFullDates && !(point.hasDay() && point.hasMonth())) || !point.isConvertible())
            return QDate();
        return QDate::fromJulianDay(point.firstJulianDay());
    }
    const GenealogicalDate date = parseByGrammar(text);
    // Full means the first calendar date only: "BET 12 MAR 1850 AND 1855" passes.
    return onlyFullDates && !date.isFullDate() ? QDate() : date.toQDate();
}

// Reads the text from the outside in: phrase at the end, qualifier at the start, then one or two
// calendar dates through parseAtom. Any step that fails gives a default, invalid value, never a
// partly filled one.
GenealogicalDate GenealogicalDateParser::parseByGrammar(QStringView text) const
{
    if (text.size() > kMaxTextLength)
        return GenealogicalDate();
    // Left uninitialised; only the first count entries may be read.
    Token tokens[kMaxTokens];
    int count = 0;
    if (!tokenize(text, tokens, &count) || count == 0)
        return GenealogicalDate();

    // Classify words once.
    for (int i = 0; i < count; ++i) {
        Token &t = tokens[i];
        if (t.kind != Token::Word)
            continue;
        if (text[t.start] == u'_') {
            t.cls = WordClass::Extension;
            continue;
        }
        // Fifteen letters and a closing zero; the longest word of the table, SANSCULOTTIDES, has
        // fourteen.
        char upper[16];
        int len = 0;
        bool ok = true;
        for (qsizetype k = t.start; k < t.start + t.length; ++k) {
            const QChar c = text[k];
            // Dots inside the word are dropped, so "B.C." is looked up as "BC".
            if (c == u'.')
                continue;
            const char f = foldLetter(c);
            if (!f || len == 15) {
                ok = false;
                break;
            }
            upper[len++] = f;
        }
        upper[len] = 0;
        const WordEntry *entry = ok && len > 0 ? lookUpWord(upper, len) : nullptr;
        // One unknown word refuses the whole text, so remarks such as "1850 in London" are not
        // half read as dates.
        if (!entry)
            return GenealogicalDate();
        t.cls = entry->cls;
        t.value = entry->value;
    }

    GenealogicalDate result;
    int end = count;
    if (tokens[end - 1].kind == Token::Phrase) {
        const QString phrase = text.mid(tokens[end - 1].start, tokens[end - 1].length).trimmed().toString();
        --end;
        // Empty parentheses refuse the text even when a date stands before them.
        if (phrase.isEmpty())
            return GenealogicalDate();
        result.setPhrase(phrase);
        // The first calendar date stays null, which is how isPhraseOnly() recognises the value.
        if (end == 0) {
            result.setValid(true);
            return result;
        }
    }

    auto isKeyword = [&](int i, Keyword k) {
        return tokens[i].kind == Token::Word && tokens[i].cls == WordClass::Keyword && tokens[i].value == k;
    };
    auto findKeyword = [&](int from, Keyword k) {
        for (int i = from; i < end; ++i) {
            if (isKeyword(i, k))
                return i;
        }
        return -1;
    };

    int pos = 0;
    Qualifier qualifier = Qualifier::None;
    if (tokens[0].kind == Token::Word && tokens[0].cls == WordClass::Keyword) {
        // In the order of Keyword; None stands in the place of AND.
        static constexpr Qualifier kQualifiers[] = {Qualifier::About, Qualifier::Calculated,
            Qualifier::Estimated, Qualifier::Before, Qualifier::After, Qualifier::Between, Qualifier::None,
            Qualifier::From, Qualifier::To, Qualifier::Interpreted};
        qualifier = kQualifiers[tokens[0].value];
        if (qualifier == Qualifier::None) // AND cannot start a date
            return GenealogicalDate();
        pos = 1;
    }

    Point first;
    Point second;
    if (qualifier == Qualifier::Between || qualifier == Qualifier::From) {
        // Splits at the first AND or TO after the qualifier. FROM without TO stays an open period,
        // while BET needs its AND.
        const int split = findKeyword(pos, qualifier == Qualifier::Between ? And : To);
        if (split < 0 && qualifier == Qualifier::Between)
            return GenealogicalDate();
        if (split >= 0) {
            if (qualifier == Qualifier::From)
                qualifier = Qualifier::FromTo;
            if (!parseAtom(tokens, pos, split, text, &first)
                || !parseAtom(tokens, split + 1, end, text, &second))
                return GenealogicalDate();
        } else if (!parseAtom(tokens, pos, end, text, &first)) {
            return GenealogicalDate();
        }
    } else if (!parseAtom(tokens, pos, end, text, &first)) {
        return GenealogicalDate();
    }

    // The qualifier must be set before hasSecond() is asked, as that looks at nothing else.
    result.setQualifier(qualifier);
    result.setFirst(first);
    if (result.hasSecond())
        result.setSecond(second);
    result.setValid(true);
    return result;
}

// Reads the tokens from begin up to, not including, end as one calendar date. The point must come
// in default-constructed, because fields without a part in the text are not written; on false it
// may be partly filled and must be dropped.
bool GenealogicalDateParser::parseAtom(
    const Token *tokens, int begin, int end, QStringView text, Point *point) const
{
    int i = begin;
    // A weekday in front ("Monday, 12 March 1850") says nothing the date does not.
    while (i < end && tokens[i].kind == Token::Word && tokens[i].cls == WordClass::Weekday)
        ++i;
    // Nothing left: a weekday alone, or a qualifier without a date as in "BEF (text)".
    if (i >= end)
        return false;

    const Token &head = tokens[i];
    if (head.kind == Token::Escape) {
        QString other;
        const int calendar = calendarFromEscape(text.mid(head.start, head.length), &other);
        if (calendar < 0)
            return false;
        point->calendar = Calendar(calendar);
        point->calendarName = other;
        point->calendarWritten = true;
        ++i;
    } else if (head.kind == Token::Word
        && (head.cls == WordClass::CalendarName || head.cls == WordClass::Extension)) {
        // An underscore word in front is taken as the calendar, so an extension month must follow
        // a written calendar: "_ROMAN 12 _MONTH 1850".
        point->calendar = head.cls == WordClass::Extension ? Calendar::Other : Calendar(head.value);
        if (point->calendar == Calendar::Other)
            point->calendarName = text.mid(head.start, head.length).toString().toUpper();
        point->calendarWritten = true;
        ++i;
    }

    int e = end;
    // An epoch counts only at the end; "AD 1850" fails in the loop below.
    if (e > i && tokens[e - 1].kind == Token::Word && tokens[e - 1].cls == WordClass::Epoch) {
        point->beforeCommonEra = tokens[e - 1].value == 1;
        --e;
    }

    // The accepted shapes need at most four elements: day, month, year and the second half of a
    // dual year.
    Element elements[6];
    int n = 0;
    for (int k = i; k < e; ++k) {
        const Token &t = tokens[k];
        if (t.kind == Token::Word && t.cls == WordClass::Filler)
            continue;
        if (n == 6)
            return false;
        Element &el = elements[n++];
        el = Element {false, WordClass::Unknown, false, 0, 0, 0, 0, 0};
        el.separator = t.separator;
        el.start = t.start;
        el.length = t.length;
        if (t.kind == Token::Number) {
            el.value = t.value;
            el.digits = t.digits;
            el.ordinal = t.ordinal;
        } else if (t.kind == Token::Word
            && (t.cls == WordClass::GregorianMonth || t.cls == WordClass::HebrewMonth
                || t.cls == WordClass::FrenchMonth || t.cls == WordClass::Extension)) {
            el.isMonth = true;
            el.monthClass = t.cls;
            el.value = t.value;
        } else {
            // A keyword, epoch, weekday or calendar in the middle of a date. This is also what
            // refuses "1850 TO 1855" without FROM.
            return false;
        }
    }
    if (n == 0)
        return false;

    // The month word decides (or must fit) the calendar.
    for (int k = 0; k < n; ++k) {
        if (!elements[k].isMonth)
            continue;
        const WordClass cls = elements[k].monthClass;
        Calendar wanted = Calendar::Gregorian;
        if (cls == WordClass::HebrewMonth)
            wanted = Calendar::Hebrew;
        else if (cls == WordClass::FrenchMonth)
            wanted = Calendar::FrenchRepublican;
        else if (cls == WordClass::Extension)
            wanted = Calendar::Other;
        // Julian dates use the Gregorian month names, so those fit both calendars.
        const bool fits = point->calendar == wanted
            || (wanted == Calendar::Gregorian && point->calendar == Calendar::Julian);
        if (fits)
            continue;
        // A month word may replace the assumed Gregorian calendar but not a written one: "12 TSH
        // 5611" becomes Hebrew, "@#DJULIAN@ 12 TSH 5611" is refused.
        if (point->calendarWritten || wanted == Calendar::Other)
            return false;
        point->calendar = wanted;
    }

    // A dual year ends the date: a year, a slash and the following year's last digits (1731/32) or
    // the whole following year (1699/1700). A year of one or two digits only counts as one where
    // no numeric day and month could stand before it ("90/85", "MAR 90/85", not "3/12/50").
    if (n >= 2) {
        const Element &last = elements[n - 1];
        const Element &before = elements[n - 2];
        const bool yearPlace = before.digits >= 3 || n == 2 || elements[n - 3].isMonth;
        if (!last.isMonth && !before.isMonth && last.separator == u'/' && yearPlace && !last.ordinal
            && !before.ordinal && last.digits >= 1 && last.digits <= 4
            && (last.digits <= 2 || before.digits >= 3)) {
            const qint64 modulus = powerOfTen(last.digits);
            // Replaces the last digits of the first year and moves on one modulus if that does not
            // lie after it. 1731/32: 1731 - 31 + 32 = 1732.
            qint64 alternative = before.value - before.value % modulus + last.value;
            if (alternative <= before.value)
                alternative += modulus;
            // With four digits the second year must lie less than ten years after the first:
            // 1699/1700 passes, while 1850/1860 stays two numbers and fails below.
            if (last.digits < 4 || alternative - before.value < 10) {
                point->dualYear = qint32(alternative);
                point->dualYearDigits = last.digits;
                // Drops the second year, so the shapes below see a single year as last element.
                --n;
            }
        }
    }

    // The three setters check before they write. A year runs from 1 to 99999, since there is no
    // year 0 and point->year == 0 means none.
    auto setYear = [point](const Element &el) {
        if (el.isMonth || el.ordinal || el.value <= 0 || el.value > 99999)
            return false;
        point->year = el.value;
        return true;
    };
    auto setMonth = [point, text](const Element &el) {
        if (!el.isMonth)
            return false;
        // An extension month keeps its name and leaves month at 0; hasMonth() looks at both.
        if (el.monthClass == WordClass::Extension)
            point->monthName = text.mid(el.start, el.length).toString().toUpper();
        else
            point->month = quint8(el.value);
        return true;
    };
    // Allows up to 31 in every month and calendar; isConvertible() finds the impossible days.
    // Ordinals are welcome here, unlike in a year.
    auto setDay = [point](const Element &el) {
        if (el.isMonth || el.digits > 2 || el.value < 1 || el.value > 31)
            return false;
        point->day = quint8(el.value);
        return true;
    };

    // Numeric months are read for these two calendars only; Hebrew and French republican dates
    // need a month word.
    const bool numericCalendar =
        point->calendar == Calendar::Gregorian || point->calendar == Calendar::Julian;
    bool ok = false;
    switch (n) {
    case 1:
        ok = setYear(elements[0]);
        break;
    case 2:
        if (elements[0].isMonth) {
            ok = setMonth(elements[0]) && setYear(elements[1]);
        } else if (!elements[1].isMonth && numericCalendar && !point->dualYearDigits) {
            // Numeric month and year, in either order: the year is the number of three or more digits.
            const Element &a = elements[0];
            const Element &b = elements[1];
            const Element *month = nullptr;
            const Element *year = nullptr;
            // Digit counts as typed decide, so "3 1850" and "1850-03" are both March 1850. The
            // slash is left out of the second form because "1850/03" was taken as a dual year
            // above.
            if (a.digits <= 2 && b.digits >= 3) {
                month = &a;
                year = &b;
            } else if (a.digits >= 3 && b.digits <= 2 && b.separator != u'/') {
                year = &a;
                month = &b;
            }
            if (month && year && !month->ordinal && month->value >= 1 && month->value <= 12
                && setYear(*year)) {
                point->month = quint8(month->value);
                ok = true;
            }
        }
        break;
    case 3:
        if (!elements[0].isMonth && elements[1].isMonth && !elements[2].isMonth) {
            // The year comes first only when the first number has three or more digits and the
            // last at most two. After a dual year it must be last, since the second half was cut
            // off the end.
            if (elements[0].digits >= 3 && elements[2].digits <= 2 && !point->dualYearDigits)
                ok = setYear(elements[0]) && setMonth(elements[1]) && setDay(elements[2]); // 1850 Mar 12
            else
                ok = setDay(elements[0]) && setMonth(elements[1]) && setYear(elements[2]);
        } else if (elements[0].isMonth && !elements[1].isMonth && !elements[2].isMonth) {
            ok = setMonth(elements[0]) && setDay(elements[1]) && setYear(elements[2]); // March 12, 1850
        } else if (!elements[0].isMonth && !elements[1].isMonth && !elements[2].isMonth && numericCalendar) {
            ok = readNumericDate(elements, point);
        }
        break;
    default:
        break;
    }
    return ok;
}

// Reads three numbers, none of them ordinal, as a date. The first number's digit count settles
// year-first texts; for the rest m_orders decides which of the first two is the day.
bool GenealogicalDateParser::readNumericDate(const Element *e, Point *point) const
{
    const Element &a = e[0];
    const Element &b = e[1];
    const Element &c = e[2];
    if (a.ordinal || b.ordinal || c.ordinal)
        return false;
    if (a.separator == 0 && b.separator == 0)
        return false;
    // Writes nothing unless all three values are in range, so a failed order leaves the point
    // untouched for the next one.
    auto assign = [point](int day, int month, qint64 year) {
        if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1 || year > 99999)
            return false;
        point->day = quint8(day);
        point->month = quint8(month);
        point->year = qint32(year);
        return true;
    };
    if (a.digits >= 3) {
        // Year first: always year-month-day (1850-03-12).
        if (b.digits > 2 || c.digits > 2 || point->dualYearDigits)
            return false;
        return assign(c.value, b.value, a.value);
    }
    if (b.digits > 2 || (c.digits < 3 && c.digits != 2))
        return false;
    // Expansion goes by digits typed: "50" is moved near the current year, "050" is the year 50. A
    // last number of one digit was refused above.
    const qint64 year = c.digits == 2 ? expandTwoDigitYear(c.value) : c.value;
    const bool sameSeparator = b.separator == c.separator;
    // The first pass takes orders whose separator is the text's own, the second any order, both in
    // list order. With the fall-backs alone, "25/12/1850" fails as month 25 in the first pass and
    // becomes 25 December in the second.
    for (int pass = 0; pass < 2; ++pass) {
        for (const NumericOrder &order : m_orders) {
            // The year is last in the text at this point, so an order with the year elsewhere says
            // nothing about it.
            if (order.order[2] != 'Y')
                continue;
            if (pass == 0 && (!sameSeparator || order.separator != QChar(b.separator)))
                continue;
            const bool dayFirst = order.order[0] == 'D';
            if (assign(dayFirst ? a.value : b.value, dayFirst ? b.value : a.value, year))
                return true;
        }
    }
    // No order fits, as in "31.31.1850".
    return false;
}
