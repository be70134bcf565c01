/*
 * Folds text for case- and diacritic-insensitive matching and builds keys for language-neutral
 * sorting. ASCII is handled inline, other characters of the Basic Multilingual Plane come from
 * tables filled on first use, and surrogate pairs are folded on the spot. The matching functions
 * fold only the text, so their search argument must already be folded with the same options.
 * collationKey folds a text and maps it to weights, and compareKeys orders the resulting keys unit
 * by unit.
 */
#include "KinweaveCore/Model/StringFolding.h"

#include <array>
#include <atomic>
#include <memory>

namespace {

constexpr int modeCount = 4; // indexed by the option bits

// The folded form of one UTF-16 unit. A count of 0 means it folds to nothing, as a combining
// accent does when diacritics are ignored.
struct FoldEntry
{
    quint8 count = 0;
    char16_t units[StringFolding::maxFoldedLength] = {};
};

struct FoldBlock
{
    FoldEntry entries[256];
};

// Letters whose stroke or bar is part of the letter, not a combining mark, but which people type
// without it all the same.
char16_t strippedLetter(char16_t c)
{
    // Canonical decomposition leaves these letters whole, so removing marks alone would not reach
    // them. Case is kept, because diacritics may be ignored without ignoring case.
    switch (c) {
    case u'\u00D8':
        return u'O';
    case u'\u00F8':
        return u'o';
    case u'\u0141':
        return u'L';
    case u'\u0142':
        return u'l';
    case u'\u0110':
        return u'D';
    case u'\u0111':
        return u'd';
    case u'\u0126':
        return u'H';
    case u'\u0127':
        return u'h';
    case u'\u0166':
        return u'T';
    case u'\u0167':
        return u't';
    default:
        return c;
    }
}

// Expects decomposed input: in a precomposed "é" there is no separate mark to drop.
QString dropMarks(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (QChar ch : s) {
        if (ch.category() != QChar::Mark_NonSpacing)
            out.append(QChar(strippedLetter(ch.unicode())));
    }
    return out;
}

// With both options "Ü" becomes U plus a diaeresis, then "U", then "u". With case folding alone
// nothing is decomposed, so "Ü" becomes "ü" and keeps its mark.
QString foldSlow(const QString &s, StringFolding::Options options)
{
    QString r = s;
    if (options & StringFolding::DiacriticInsensitive)
        r = dropMarks(r.normalized(QString::NormalizationForm_D));
    if (options & StringFolding::CaseInsensitive) {
        r = r.toCaseFolded();
        // Both sharp s letters end up as "ss", so "Straße" matches "strasse".
        r.replace(QChar(0x00DF), QLatin1String("ss"));
        r.replace(QChar(0x1E9E), QLatin1String("ss"));
        // Case folding can bring in characters that decompose, so marks are removed a second time.
        if (options & StringFolding::DiacriticInsensitive)
            r = dropMarks(r.normalized(QString::NormalizationForm_D));
    }
    return r;
}

FoldEntry computeEntry(char16_t c, StringFolding::Options options)
{
    FoldEntry e;
    // Half of a surrogate pair means nothing alone and maps to itself; foldCharacter handles whole
    // pairs before it consults the table.
    QString folded = QChar::isSurrogate(c) ? QString(QChar(c)) : foldSlow(QString(QChar(c)), options);
    if (folded.size() > StringFolding::maxFoldedLength)
        folded = QString(QChar(c)); // never seen in practice; stays consistent on both sides
    e.count = quint8(folded.size());
    for (qsizetype i = 0; i < folded.size(); ++i)
        e.units[i] = folded.at(i).unicode();
    return e;
}

// Starts out all null. A published block is never changed or freed, so readers may keep using its
// pointer without a lock.
std::atomic<const FoldBlock *> g_blocks[modeCount][256];

// Returns the table for the 256 characters sharing a high byte, building it on first use: U+0141
// is entry 0x41 of block 1. Threads may build the same block at once; one publishes its copy and
// the others drop theirs.
const FoldBlock *block(int mode, int index)
{
    // Acquire pairs with the release in the exchange below, so a thread that sees the pointer also
    // sees the filled entries.
    const FoldBlock *b = g_blocks[mode][index].load(std::memory_order_acquire);
    if (b)
        return b;
    auto fresh = std::make_unique<FoldBlock>();
    for (int i = 0; i < 256; ++i)
        fresh->entries[i] = computeEntry(char16_t(index * 256 + i), StringFolding::Options(mode));
    const FoldBlock *expected = nullptr;
    if (g_blocks[mode][index].compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel))
        return fresh.release(); // lives as long as the process
    return expected; // another thread built it first
}

inline char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// Produces the folded code units of a text one at a time.
class FoldCursor
{
public:
    FoldCursor(QStringView text, StringFolding::Options options)
        : m_text(text)
        , m_options(options)
        , m_case(options & StringFolding::CaseInsensitive)
    {
    }

    // Returns false once the text is used up. It loops because a character may fold to several
    // units, handed out one per call, or to none, in which case the next character is tried.
    bool next(char16_t &out)
    {
        for (;;) {
            if (m_pendingIndex < m_pendingCount) {
                out = m_pending[m_pendingIndex++];
                return true;
            }
            if (m_index >= m_text.size())
                return false;
            const char16_t c = m_text[m_index].unicode();
            if (c < 0x80) {
                ++m_index;
                out = m_case ? asciiLower(c) : c;
                return true;
            }
            // Reset before foldCharacter refills the buffer; a count of 0 then sends the loop
            // straight on to the next character.
            m_pendingIndex = 0;
            m_index += StringFolding::foldCharacter(m_text, m_index, m_options, m_pending, &m_pendingCount);
        }
    }

private:
    QStringView m_text;
    StringFolding::Options m_options;
    bool m_case;
    qsizetype m_index = 0;
    char16_t m_pending[StringFolding::maxFoldedLength] = {};
    int m_pendingCount = 0;
    int m_pendingIndex = 0;
};

// Primary collation weights of ASCII: controls are ignored; white space, then punctuation and
// symbols in the usual collation order, then digits, then letters without case.
constexpr char16_t spaceWeight = 0x07;
constexpr char16_t otherPunctuationWeight = 0x28; // followed by the code unit
// Lower than every weight, so a key that ends its first level here sorts before one whose first
// level goes on.
constexpr char16_t levelSeparator = 0x01;

constexpr std::array<char16_t, 128> makeAsciiWeights()
{
    std::array<char16_t, 128> w {};
    w['\t'] = 0x02;
    w['\n'] = 0x03;
    w['\v'] = 0x04;
    w['\f'] = 0x05;
    w['\r'] = 0x06;
    w[' '] = spaceWeight;
    const char punctuation[] = "_-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$";
    // The 32 characters take weights 0x08 to 0x27, just under otherPunctuationWeight at 0x28;
    // digits from 0x30 and letters from 0x41 follow.
    for (int i = 0; punctuation[i]; ++i)
        w[static_cast<unsigned char>(punctuation[i])] = char16_t(0x08 + i);
    for (int d = 0; d < 10; ++d)
        w['0' + d] = char16_t(0x30 + d);
    for (int l = 0; l < 26; ++l) {
        w['a' + l] = char16_t(0x41 + l);
        w['A' + l] = char16_t(0x41 + l);
    }
    // Entries left at 0 are the ignored control characters.
    return w;
}
constexpr std::array<char16_t, 128> asciiWeights = makeAsciiWeights();

// Appends the weight of one already case-folded unit. keepMarks is set for the second level, where
// combining marks have to count.
void appendWeight(char16_t u, bool keepMarks, QString &key)
{
    if (u < 0x80) {
        if (const char16_t w = asciiWeights[u])
            key.append(QChar(w));
        return;
    }
    if (QChar::isSurrogate(u)) {
        key.append(QChar(u));
        return;
    }
    switch (QChar::category(u)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        if (keepMarks)
            key.append(QChar(u));
        return;
    case QChar::Other_Control:
    case QChar::Other_Format:
        return;
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        key.append(QChar(spaceWeight));
        return;
    case QChar::Number_DecimalDigit:
        // Digits of other scripts get the weight of their value, so an Arabic-Indic 3 sorts as
        // "3".
        key.append(QChar(char16_t(0x30 + QChar::digitValue(u))));
        return;
    case QChar::Punctuation_Dash:
        key.append(QChar(asciiWeights['-']));
        return;
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
        // Typographic quotes share the weight of their ASCII form, which gives "O’Brien" and
        // "O'Brien" the same key.
        if (u == 0x2018 || u == 0x2019 || u == 0x201A || u == 0x201B || u == 0x2039 || u == 0x203A)
            key.append(QChar(asciiWeights['\'']));
        else
            key.append(QChar(asciiWeights['"']));
        return;
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        // The shared first weight places these after ASCII punctuation and before digits; the
        // second unit orders them among themselves.
        key.append(QChar(otherPunctuationWeight));
        key.append(QChar(u));
        return;
    default:
        // Mostly letters outside ASCII, whose own code is above every ASCII weight, so they follow
        // z.
        key.append(QChar(u));
        return;
    }
}

} // namespace

// Folds the character at index, which must be inside the text, and returns how many source units
// it used: 2 for a folded surrogate pair, otherwise 1. The out array needs room for
// maxFoldedLength units, and outCount may come back as 0.
int StringFolding::foldCharacter(
    QStringView text, qsizetype index, Options options, char16_t *out, int *outCount)
{
    const char16_t c = text[index].unicode();
    if (c < 0x80) {
        out[0] = (options & CaseInsensitive) ? asciiLower(c) : c;
        *outCount = 1;
        return 1;
    }
    if (options == NoFolding) {
        out[0] = c;
        *outCount = 1;
        return 1;
    }
    if (QChar::isHighSurrogate(c) && index + 1 < text.size()
        && QChar::isLowSurrogate(text[index + 1].unicode())) {
        // Outside the Basic Multilingual Plane: rare enough to fold without a table.
        const QString pair = text.mid(index, 2).toString();
        QString folded = foldSlow(pair, options);
        if (folded.size() > maxFoldedLength)
            folded = pair;
        *outCount = int(folded.size());
        for (qsizetype i = 0; i < folded.size(); ++i)
            out[i] = folded.at(i).unicode();
        return 2;
    }
    const FoldEntry &e = block(int(options), c >> 8)->entries[c & 0xFF];
    for (int i = 0; i < e.count; ++i)
        out[i] = e.units[i];
    *outCount = e.count;
    return 1;
}

// Replaces the content of out. The first loop copies the leading ASCII run; from the first other
// character on, foldCharacter decides how far to advance.
void StringFolding::foldInto(QStringView text, Options options, Buffer &out)
{
    out.clear();
    const bool lower = options & CaseInsensitive;
    const qsizetype n = text.size();
    const QChar *data = text.data();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c >= 0x80)
            break;
        out.append(lower ? asciiLower(c) : c);
    }
    if (i == n)
        return;
    char16_t units[maxFoldedLength];
    int count = 0;
    while (i < n) {
        i += foldCharacter(text, i, options, units, &count);
        out.append(units, count);
    }
}

QString StringFolding::fold(QStringView text, Options options)
{
    if (options == NoFolding)
        return text.toString();
    Buffer buffer;
    foldInto(text, options, buffer);
    return QString(reinterpret_cast<const QChar *>(buffer.constData()), buffer.size());
}

// The prefix may end inside an expansion: when case is ignored, "ß" starts with "s". An empty
// prefix matches every text.
bool StringFolding::startsWithFolded(QStringView text, QStringView foldedPrefix, Options options)
{
    const qsizetype need = foldedPrefix.size();
    const QChar *p = foldedPrefix.data();
    const QChar *t = text.data();
    const qsizetype n = text.size();
    const bool lower = options & CaseInsensitive;
    // ASCII fast path: compare unit by unit until the prefix is matched or a non-ASCII unit shows up.
    qsizetype i = 0;
    for (; i < need; ++i) {
        if (i >= n)
            return false;
        const char16_t c = t[i].unicode();
        if (c >= 0x80)
            break;
        if ((lower ? asciiLower(c) : c) != p[i].unicode())
            return false;
    }
    if (i == need)
        return true;
    // ASCII folds one unit for one, so i is the right place in both strings. For "Müller" and
    // "mul" the loop stops at i = 1 and the cursor supplies "u" and "l".
    FoldCursor cursor(text.mid(i), options);
    char16_t u;
    for (qsizetype j = i; j < need; ++j) {
        if (!cursor.next(u) || u != p[j].unicode())
            return false;
    }
    return true;
}

bool StringFolding::equalsFolded(QStringView text, QStringView folded, Options options)
{
    FoldCursor cursor(text, options);
    char16_t u;
    for (qsizetype j = 0; j < folded.size(); ++j) {
        if (!cursor.next(u) || u != folded[j].unicode())
            return false;
    }
    // Anything left over must fold to nothing, such as a trailing accent when diacritics are
    // ignored.
    return !cursor.next(u);
}

namespace {

bool isAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool StringFolding::containsFolded(QStringView text, QStringView folded, Options options)
{
    const qsizetype m = folded.size();
    // Also protects the read of p[0] below.
    if (m == 0)
        return true;
    if (isAscii(text)) {
        // ASCII folds to ASCII one unit for one: search in place.
        const qsizetype n = text.size();
        const bool lower = options & CaseInsensitive;
        const QChar *t = text.data();
        const QChar *p = folded.data();
        const char16_t first = p[0].unicode();
        for (qsizetype i = 0; i + m <= n; ++i) {
            const char16_t c = t[i].unicode();
            if ((lower ? asciiLower(c) : c) != first)
                continue;
            qsizetype j = 1;
            while (j < m) {
                const char16_t d = t[i + j].unicode();
                if ((lower ? asciiLower(d) : d) != p[j].unicode())
                    break;
                ++j;
            }
            if (j == m)
                return true;
        }
        return false;
    }
    // A match may begin or end inside an expansion, so the whole text is folded before searching.
    Buffer buffer;
    foldInto(text, options, buffer);
    return view(buffer).contains(folded);
}

bool StringFolding::endsWithFolded(QStringView text, QStringView folded, Options options)
{
    const qsizetype m = folded.size();
    const qsizetype n = text.size();
    // Only the tail has to be ASCII: "Müller" is tested against "ler" without folding. A search
    // text longer than the source is not rejected, since "ß" can end with "ss".
    if (m <= n && isAscii(text.right(m))) {
        // ASCII folds one unit for one, so the folded text ends with the fold of these m units.
        const bool lower = options & CaseInsensitive;
        for (qsizetype j = 0; j < m; ++j) {
            const char16_t c = text[n - m + j].unicode();
            if ((lower ? asciiLower(c) : c) != folded[j].unicode())
                return false;
        }
        return true;
    }
    Buffer buffer;
    foldInto(text, options, buffer);
    return view(buffer).endsWith(folded);
}

// Folds both texts step by step and stops at the first difference, without building either folded
// string. If one runs out first, it sorts first.
int StringFolding::compare(QStringView a, QStringView b, Options options)
{
    FoldCursor ca(a, options), cb(b, options);
    for (;;) {
        char16_t ua = 0, ub = 0;
        const bool ha = ca.next(ua);
        const bool hb = cb.next(ub);
        if (!ha || !hb)
            return ha ? 1 : (hb ? -1 : 0);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
}

// "Muller" gives the weights 4D 55 4C 4C 45 52. "Müller" gives the same six, then the separator
// and a second level that keeps the ü, so it sorts right after "Muller" and still before
// "Mumford", whose third weight is 4D.
QString StringFolding::collationKey(QStringView text)
{
    QString key;
    key.reserve(text.size());
    const QChar *data = text.data();
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c >= 0x80)
            break;
        if (const char16_t w = asciiWeights[c])
            key.append(QChar(w));
    }
    if (i == n)
        return key; // plain ASCII has no diacritics to break ties with

    // The weights gathered so far are dropped because both levels are built from the folded text
    // as a whole.
    key.clear();
    Buffer primary, secondary;
    foldInto(text, Options(CaseInsensitive | DiacriticInsensitive), primary);
    for (char16_t u : primary)
        appendWeight(u, false, key);
    foldInto(text, CaseInsensitive, secondary);
    // The second level is added only where ignoring diacritics changed something; otherwise the
    // key stays equal to that of the matching ASCII text.
    if (view(primary) != view(secondary)) {
        key.append(QChar(levelSeparator));
        for (char16_t u : secondary)
            appendWeight(u, true, key);
    }
    return key;
}

// Plain unsigned comparison of units, with the shorter key first on a tie. That puts a text
// without diacritics before its accented variants.
int StringFolding::compareKeys(QStringView a, QStringView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] != pb[i])
            return pa[i] < pb[i] ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
