#include "KinweaveCore/Gedcom/GedcomReader.h"

#include "KinweaveCore/Gedcom/GedcomTags.h"

#include "KinweaveCore/Support/Parallel.h"

#include <QFile>
#include <QHash>
#include <QVarLengthArray>

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <type_traits>

namespace {

template<typename Ch>
inline bool isBlank(Ch c)
{
    // Asked of every character between the fields of every line: the characters of the fields
    // themselves are told by one comparison.
    if (c <= ' ')
        return c == ' ' || c == '\t' || c == '\v' || c == '\f';
    if constexpr (sizeof(Ch) > 1)
        return c == 0xFEFF;
    return false;
}

template<typename Ch>
inline bool isDigit(Ch c)
{
    return c >= '0' && c <= '9';
}

// Letters, digits and '_', looked up: every character of every tag is asked.
constexpr std::array<bool, 128> kTagCharacters = [] {
    std::array<bool, 128> table {};
    for (int c = 0; c < 128; ++c)
        table[size_t(c)] =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    return table;
}();

template<typename Ch>
inline bool isTagCharacter(Ch c)
{
    return size_t(c) < kTagCharacters.size() && kTagCharacters[size_t(c)];
}

// The fields of one line, as views into the text.
template<typename Ch>
struct LineFields
{
    int level = 0;
    const Ch *xref = nullptr;
    qsizetype xrefLength = 0;
    const Ch *tag = nullptr;
    qsizetype tagLength = 0;
    const Ch *value = nullptr;
    qsizetype valueLength = 0;
};

// Splits "level [@xref@] tag [value]". Blanks between the fields may be spaces or tabs, and more
// than one; the value starts after the first blank behind the tag, so its own leading blanks stay.
template<typename Ch>
bool splitLine(const Ch *p, const Ch *end, LineFields<Ch> &fields)
{
    int level = 0;
    if (end - p >= 3 && isDigit(p[0]) && p[1] == ' ' && !isBlank(p[2])) {
        // Nearly every line: a level of one digit and one blank behind it.
        level = int(p[0] - '0');
        p += 2;
    } else {
        while (p < end && isBlank(*p))
            ++p;
        if (p == end || !isDigit(*p))
            return false;
        int digits = 0;
        while (p < end && isDigit(*p)) {
            if (++digits > 6)
                return false;
            level = level * 10 + int(*p - '0');
            ++p;
        }
        if (p == end || !isBlank(*p))
            return false;
        while (p < end && isBlank(*p))
            ++p;
    }
    fields.level = level;
    fields.xref = nullptr;
    fields.xrefLength = 0;
    if (p < end && *p == '@') {
        const Ch *close = p + 1;
        while (close < end && *close != '@')
            ++close;
        if (close == end || close == p + 1)
            return false;
        fields.xref = p + 1;
        fields.xrefLength = close - p - 1;
        p = close + 1;
        if (p == end || !isBlank(*p))
            return false;
        while (p < end && isBlank(*p))
            ++p;
    }
    const Ch *tag = p;
    while (p < end && isTagCharacter(*p))
        ++p;
    if (p == tag || (p < end && !isBlank(*p)))
        return false;
    fields.tag = tag;
    fields.tagLength = p - tag;
    if (p < end) {
        ++p; // the one delimiter
        fields.value = p;
        fields.valueLength = end - p;
    } else {
        fields.value = end;
        fields.valueLength = 0;
    }
    return true;
}

// What the header says about the file, read from the raw bytes (8-bit files) or from the decoded
// text (UTF-16 and files with a byte-order mark).
struct HeaderFacts
{
    QString charset;
    QString version;
};

template<typename Ch>
QString toQString(const Ch *p, qsizetype length)
{
    if constexpr (sizeof(Ch) == 1)
        return QString::fromLatin1(reinterpret_cast<const char *>(p), length).trimmed();
    else
        return QString(reinterpret_cast<const QChar *>(p), length).trimmed();
}

template<typename Ch>
bool tagIs(const LineFields<Ch> &fields, const GedcomTag &tag)
{
    const QStringView name = tag.name();
    if (fields.tagLength != name.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        Ch c = fields.tag[i];
        if (c >= 'a' && c <= 'z')
            c = Ch(c - 'a' + 'A');
        if (char16_t(c) != name.at(i).unicode())
            return false;
    }
    return true;
}

template<typename Ch>
HeaderFacts scanHeader(const Ch *p, const Ch *end)
{
    HeaderFacts facts;
    bool inHeader = false;
    bool inGedc = false;
    int lines = 0;
    while (p < end && ++lines < 100000) {
        const Ch *lineStart = p;
        while (p < end && *p != '\n' && *p != '\r')
            ++p;
        const Ch *lineEnd = p;
        while (p < end && (*p == '\n' || *p == '\r'))
            ++p;
        LineFields<Ch> fields;
        if (!splitLine(lineStart, lineEnd, fields))
            continue;
        if (fields.level == 0) {
            if (inHeader || !tagIs(fields, GedcomTags::HEAD))
                break;
            inHeader = true;
            continue;
        }
        if (fields.level == 1) {
            inGedc = tagIs(fields, GedcomTags::GEDC);
            if (tagIs(fields, GedcomTags::CHAR) && facts.charset.isEmpty())
                facts.charset = toQString(fields.value, fields.valueLength);
        } else if (fields.level == 2 && inGedc && tagIs(fields, GedcomTags::VERS)
            && facts.version.isEmpty()) {
            facts.version = toQString(fields.value, fields.valueLength);
        }
    }
    return facts;
}

HeaderFacts scanHeaderBytes(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    return scanHeader(p, p + bytes.size());
}

HeaderFacts scanHeaderText(const QString &text)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.constData());
    return scanHeader(p, p + text.size());
}

// UTF-16 without a byte-order mark: GEDCOM text is mostly ASCII, so every other byte is zero.
GedcomEncoding utf16FromZeroPattern(const QByteArray &bytes)
{
    const qsizetype n = qMin<qsizetype>(bytes.size(), 512) & ~qsizetype(1);
    if (n < 2)
        return GedcomEncoding::None;
    int evenZeros = 0;
    int oddZeros = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes.at(i) == 0)
            (i % 2 ? oddZeros : evenZeros)++;
    }
    const qsizetype pairs = n / 2;
    if (oddZeros * 2 >= pairs && evenZeros * 8 < pairs)
        return GedcomEncoding::Utf16LittleEndian;
    if (evenZeros * 2 >= pairs && oddZeros * 8 < pairs)
        return GedcomEncoding::Utf16BigEndian;
    return GedcomEncoding::None;
}

// ANSEL writes diacritics before letters; text in it shows bytes 0xE0–0xFE followed by a letter.
bool looksLikeAnsel(const QByteArray &bytes)
{
    if (GedcomTextDecoder::countBytesUndefinedInAnsel(bytes) > 0)
        return false;
    qsizetype diacritics = 0;
    qsizetype beforeLetters = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        const uchar byte = uchar(bytes.at(i));
        if (byte >= 0xE0) {
            ++diacritics;
            const uchar next = uchar(bytes.at(i + 1));
            if ((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z') || next >= 0xE0)
                ++beforeLetters;
        }
    }
    return diacritics > 0 && beforeLetters * 10 >= diacritics * 9;
}

GedcomEncoding guessEightBitEncoding(const QByteArray &bytes)
{
    if (GedcomTextDecoder::isValidUtf8(bytes))
        return GedcomEncoding::Utf8;
    if (looksLikeAnsel(bytes))
        return GedcomEncoding::Ansel;
    return GedcomEncoding::Windows1252;
}

// The first line that is not blank must be a level-0 GEDCOM line; anything else (a picture, a
// word-processor file renamed .ged) is not asked about but refused.
bool startsLikeGedcom(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *end = p + bytes.size();
    while (p < end && (isBlank(*p) || *p == '\r' || *p == '\n'))
        ++p;
    const uchar *lineEnd = p;
    while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n')
        ++lineEnd;
    LineFields<uchar> fields;
    return splitLine(p, lineEnd, fields) && fields.level == 0;
}

GedcomIssue fileIssue(GedcomIssue::Kind kind, const char *key, const QStringList &arguments)
{
    GedcomIssue issue;
    issue.kind = kind;
    issue.line = 0;
    issue.lineCount = 0;
    issue.key = QString::fromLatin1(key);
    issue.arguments = arguments;
    return issue;
}

// A file without its trailer was cut off (a copy or download that stopped, a disk that filled):
// the issue says where it ends and in which record, the one that may have lost its last lines.
// Whether the file's last line stops inside the line (no line break after its last character).
bool endsInsideLine(const QByteArray &data)
{
    qsizetype end = data.size();
    while (end > 0
        && (data[end - 1] == 0 || data[end - 1] == 0x1A || data[end - 1] == ' ' || data[end - 1] == '\t'))
        --end;
    return end > 0 && data[end - 1] != '\n' && data[end - 1] != '\r';
}

GedcomIssue cutOffIssue(bool insideLine, int lineCount, const QString &lastTag, const QString &lastXref)
{
    const QString record = lastXref.isEmpty() ? lastTag : QStringLiteral("@%1@ %2").arg(lastXref, lastTag);
    GedcomIssue issue = fileIssue(GedcomIssue::Kind::CutOff,
        insideLine ? GedcomIssueKey::FileCutOffInsideLine : GedcomIssueKey::FileCutOff,
        {QString::number(lineCount), record});
    issue.line = lineCount;
    issue.tag = lastTag;
    issue.recordXref = lastXref;
    return issue;
}

GedcomIssue cutOffIssue(const QByteArray &data, const GedcomDocument &document)
{
    const bool any = !document.records.empty();
    return cutOffIssue(endsInsideLine(data), document.lineCount,
        any ? document.records.back().tagString() : QString(),
        any ? document.records.back().xref.toString() : QString());
}

// Where the line that p is in ends: at the first CR or LF, or at end. Searched a block at a time
// for both at once, as nearly every line of a large file is passed over this way: a line is a few
// dozen characters, where two searches of the library each cost a call. In decoded text, hasAt
// tells whether the line holds an '@': only lines with an identifier, a pointer or an escape do,
// and a value in a line without one needs no look of its own. Inlined where lines are walked: a
// call for every line cost as much as a block's search.
template<typename Ch>
Q_ALWAYS_INLINE const Ch *lineEndFrom(const Ch *p, const Ch *end, bool *hasAt = nullptr)
{
    if constexpr (sizeof(Ch) == 1) {
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        for (; end - p >= 16; p += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const int mask =
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr)));
            if (mask)
                return p + std::countr_zero(unsigned(mask));
        }
#endif
        while (p < end && *p != '\n' && *p != '\r')
            ++p;
        return p;
    } else {
#if defined(__SSE2__)
        // Eight characters at a time, as with bytes.
        const __m128i lf = _mm_set1_epi16('\n');
        const __m128i cr = _mm_set1_epi16('\r');
        const __m128i at = _mm_set1_epi16('@');
        unsigned ats = 0;
        for (; end - p >= 8; p += 8) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const auto mask = unsigned(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chunk, lf), _mm_cmpeq_epi16(chunk, cr))));
            const auto atMask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, at)));
            if (mask) {
                const int stop = std::countr_zero(mask);
                if (hasAt)
                    *hasAt = ats != 0 || (atMask & ((1u << stop) - 1)) != 0;
                return p + stop / 2;
            }
            ats |= atMask;
        }
#else
        unsigned ats = 0;
#endif
        while (p < end && *p != '\n' && *p != '\r')
            ats |= *p++ == '@';
        if (hasAt)
            *hasAt = ats != 0;
        return p;
    }
}

// Whether the text holds an '@', asked of nearly every value (most hold none): eight characters at
// a time, in place.
inline bool containsAt(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
#if defined(__SSE2__)
    const __m128i at = _mm_set1_epi16('@');
    for (; end - p >= 8; p += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, at)))
            return true;
    }
#endif
    for (; p < end; ++p) {
        if (*p == u'@')
            return true;
    }
    return false;
}

// Whether a line, as the builder splits it, starts a record: a valid level-0 line that is not a
// stray continuation. Everything the builder carries from line to line (open lines, a pending
// issue, the text a broken line may join) ends at such a line. In bytes of an 8-bit set or UTF-8
// such a line is one in the decoded text as well: its fields are ASCII. The line's fields go to
// fieldsOut where it is given.
template<typename Ch>
bool startsRecord(const Ch *p, const Ch *end, LineFields<Ch> *fieldsOut = nullptr)
{
    while (p < end && (isBlank(*p) || *p == 0x1A))
        ++p;
    // Every digit of level 0 is a zero: any other first character tells at once.
    if (p == end || *p != '0')
        return false;
    LineFields<Ch> ownFields;
    LineFields<Ch> &fields = fieldsOut ? *fieldsOut : ownFields;
    if (!splitLine(p, end, fields) || fields.level != 0)
        return false;
    return !tagIs(fields, GedcomTags::CONC) && !tagIs(fields, GedcomTags::CONT);
}

struct LineCounts
{
    int lineEnds = 0; // as the builder counts them: CR LF is one, a lone CR or LF one each
    qsizetype zeroLines = 0; // lines starting with "0": no fewer than the records, as a rule
};

#if defined(__SSE2__)
// Counts the lines of the whole blocks of 64 bytes from q on (p, the byte before q, is counted)
// and returns where the blocks end. A mask of each kind of byte for every 64, counted by their
// bits; the bits shifted by one tell what the byte before is (the last of the block before
// carried over). Made for processors with a bit-count instruction as well (nearly all have
// one), where the library's count is a call for each mask.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("popcnt", "default")))
#endif
const uchar *
countLineBlocks(const uchar *p, const uchar *q, const uchar *end, LineCounts &counts)
{
    constexpr qsizetype kBlock = 64;
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_set1_epi8('0');
    quint64 crBefore = *p == '\r';
    quint64 lineEndBefore = *p == '\r' || *p == '\n';
    for (; end - q >= kBlock; q += kBlock) {
        quint64 crs = 0;
        quint64 lfs = 0;
        quint64 zeros = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q + 16 * k));
            crs |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, cr)))) << (16 * k);
            lfs |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lf)))) << (16 * k);
            zeros |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, zero)))) << (16 * k);
        }
        const quint64 lineEnds = crs | lfs;
        counts.lineEnds += std::popcount(crs) + std::popcount(lfs & ~((crs << 1) | crBefore));
        counts.zeroLines += std::popcount(zeros & ((lineEnds << 1) | lineEndBefore));
        crBefore = crs >> 63;
        lineEndBefore = lineEnds >> 63;
    }
    return q;
}
#endif

// Counts the lines of a stretch that starts at a line start. Blocks of fixed length let the
// compiler vectorise the loop.
template<typename Ch>
LineCounts countLines(const Ch *p, const Ch *end)
{
    LineCounts counts;
    if (p == end)
        return counts;
    counts.lineEnds = *p == '\r' || *p == '\n';
    counts.zeroLines = *p == '0';
    const auto count = [&counts](const Ch *q, qsizetype n) {
        int lineEnds = 0;
        int zeroLines = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const bool afterLineEnd = (q[i - 1] == '\n') | (q[i - 1] == '\r');
            lineEnds += (q[i] == '\r') | ((q[i] == '\n') & (q[i - 1] != '\r'));
            zeroLines += (q[i] == '0') & afterLineEnd;
        }
        counts.lineEnds += lineEnds;
        counts.zeroLines += zeroLines;
    };
    constexpr qsizetype kBlock = 64;
    const Ch *q = p + 1;
#if defined(__SSE2__)
    if constexpr (sizeof(Ch) == 1)
        q = countLineBlocks(p, q, end, counts);
#endif
    for (; end - q >= kBlock; q += kBlock)
        count(q, kBlock);
    count(q, end - q);
    return counts;
}

// Where the builder's text comes from: the text decoded as a whole, or bytes decoded part by part.
// Parts of bytes are decoded alone, which gives the text decoding all bytes gives only where line
// ends are bytes of their own and every byte below 0x80 stands for itself: UTF-8 (an invalid
// sequence never swallows an ASCII byte) and the 8-bit sets, never UTF-16.
struct TreeSource
{
    bool fromBytes = false;
    QString text;
    QByteArray bytes;
    GedcomEncoding encoding = GedcomEncoding::None; // of the bytes
    // Bytes read again from the file when asked, in place of bytes held (a stream of a file): the
    // file's descriptor, where the bytes begin in it and how many there are.
    int fileDescriptor = -1;
    qint64 fileOffset = 0;
    qsizetype fileBytes = 0;

    qsizetype size() const
    {
        return fromBytes ? (fileDescriptor >= 0 ? fileBytes : bytes.size()) : text.size();
    }
    // The bytes [begin, end): held, or read from the file (what cannot be read is missing).
    QByteArray bytesAt(qsizetype begin, qsizetype end) const
    {
        if (fileDescriptor < 0)
            return QByteArray::fromRawData(bytes.constData() + begin, end - begin);
        QByteArray read(end - begin, Qt::Uninitialized);
        qsizetype done = 0;
        while (done < read.size()) {
            const ssize_t count = ::pread(fileDescriptor, read.data() + done, size_t(read.size() - done),
                off_t(fileOffset + begin + done));
            if (count > 0)
                done += count;
            else if (count == 0 || errno != EINTR)
                break;
        }
        read.truncate(done);
        return read;
    }
};

bool decodesLinesAlone(GedcomEncoding encoding)
{
    switch (encoding) {
    case GedcomEncoding::Ascii:
    case GedcomEncoding::Utf8:
    case GedcomEncoding::Latin1:
    case GedcomEncoding::Windows1252:
    case GedcomEncoding::MacRoman:
    case GedcomEncoding::Cp437:
    case GedcomEncoding::Cp850:
        return true;
    default:
        return false;
    }
}

// A stretch of the source read by one builder, with what it read. A part after the first starts
// at a record's first line, so reading the parts one after another gives what reading the whole
// text gives.
struct TreePart
{
    qsizetype begin = 0; // in bytes or characters of the source
    qsizetype end = 0;
    int firstLine = 1;
    qsizetype recordEstimate = 0;
    std::vector<GedcomNode> records;
    std::shared_ptr<GedcomLineStore> store; // what the records' lines point into
    GedcomIssueList issues;
    int lastLine = 0; // the number of the part's last line
    bool refused = false; // an invalid line came before any valid one: the text is no GEDCOM
    bool seenValidLine = false;
    bool seenTrailer = false;
    qsizetype invalidBytes = 0; // bytes without meaning in the part's encoding
    std::exception_ptr failure; // thrown on a worker thread, thrown again on the caller's
};

} // namespace

struct GedcomLineStore
{
    QString text; // the decoded text the lines were read from
    // Texts made while reading; a deque, so that the texts already made stay where they are.
    std::deque<QString> texts;
    // The lines below records, in blocks: a part's lines are made and freed a block at a time.
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    GedcomNode *free = nullptr; // where the next line goes
    GedcomNode *blockEnd = nullptr;
    size_t nextBlock = 256; // lines

    // A block with room for at least count lines; the lines go there from now on (GedcomNode is
    // trivially copyable: a record's lines may be moved to it).
    GedcomNode *newBlock(size_t count)
    {
        static_assert(
            std::is_trivially_copyable_v<GedcomNode> && std::is_trivially_destructible_v<GedcomNode>);
        const size_t size = std::max(count, nextBlock);
        nextBlock = std::min<size_t>(nextBlock * 2, 16384);
        blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size * sizeof(GedcomNode)));
        free = reinterpret_cast<GedcomNode *>(blocks.back().get());
        blockEnd = free + size;
        return free;
    }
    QStringView keep(QString text) { return texts.emplace_back(std::move(text)); }
};

namespace {

// Builds the record tree from decoded text, one line at a time. The lines' texts are views of the
// text (which the store holds) or of texts the store keeps.
class TreeBuilder
{
public:
    TreeBuilder(TreePart &part, GedcomLineStore &store, bool gedcom7)
        : m_part(part)
        , m_store(store)
        , m_gedcom7(gedcom7)
    {
    }

    void build(const char16_t *p, const char16_t *end)
    {
        int lineNumber = m_part.firstLine - 1;
        while (p < end) {
            const char16_t *lineStart = p;
            p = lineEndFrom(p, end, &m_lineHasAt);
            const char16_t *lineEnd = p;
            if (p < end) {
                if (*p == '\r' && p + 1 < end && p[1] == '\n')
                    p += 2;
                else
                    ++p;
            }
            ++lineNumber;
            if (!handleLine(lineStart, lineEnd, lineNumber)) {
                m_part.refused = true;
                return;
            }
        }
        closeTo(0);
        flushPendingIssue();
        if (m_linesAfterTrailer > 0) {
            GedcomIssue issue;
            issue.line = m_firstLineAfterTrailer;
            issue.lineCount = m_linesAfterTrailer;
            issue.key = QString::fromLatin1(GedcomIssueKey::DataAfterTrailer);
            issue.arguments = {QString::number(m_linesAfterTrailer)};
            m_part.issues.append(issue);
        }
        m_part.lastLine = lineNumber;
        m_part.seenValidLine = m_seenValidLine;
        m_part.seenTrailer = m_seenTrailer;
    }

private:
    struct InternedTag
    {
        const QString *tag;
        quint64 key;
    };

    bool handleLine(const char16_t *start, const char16_t *end, int lineNumber)
    {
        const char16_t *p = start;
        while (p < end && (isBlank(*p) || *p == 0x1A))
            ++p;
        if (p == end)
            return true; // blank line (or the old end-of-file mark)
        if (m_seenTrailer) {
            if (m_linesAfterTrailer++ == 0)
                m_firstLineAfterTrailer = lineNumber;
            return true;
        }
        LineFields<char16_t> fields;
        InternedTag interned;
        if (!splitWithKnownTag(p, end, fields, interned)) {
            if (!splitLine(p, end, fields)) {
                if (!m_seenValidLine)
                    return false;
                handleInvalidLine(QStringView(p, end), lineNumber);
                return true;
            }
            interned = internTag(fields.tag, fields.tagLength);
            rememberTag(fields, interned);
        }
        m_seenValidLine = true;
        addLine(fields, interned, lineNumber);
        return true;
    }

    // Nearly every line is "d TAG value" with a tag that a line a little before had: such a line
    // is split as splitLine splits it by comparing it with the last tag met that starts alike,
    // where splitting it and looking its tag up walked its tag twice. Any other line is not split
    // here (false).
    bool splitWithKnownTag(
        const char16_t *p, const char16_t *end, LineFields<char16_t> &fields, InternedTag &interned) const
    {
        if (end - p < 6 || !isDigit(p[0]) || p[1] != ' ')
            return false;
        const char16_t *tag = p + 2;
        const size_t slot = knownTagSlot(tag);
        const auto isLines = [tag, end](const KnownTag &known) {
            return known.tag && end - tag >= known.length
                && gedcomSameText(QStringView(tag, known.length), QStringView(known.spelling, known.length));
        };
        const KnownTag &known = isLines(m_knownTags[slot]) ? m_knownTags[slot] : m_knownTags[slot + 1];
        if (&known != &m_knownTags[slot] && !isLines(known))
            return false;
        const char16_t *after = tag + known.length;
        if (after < end && *after != ' ')
            return false; // a longer tag, or another blank: as splitLine reads it
        fields.level = int(p[0] - '0');
        fields.xref = nullptr;
        fields.xrefLength = 0;
        fields.tag = tag;
        fields.tagLength = known.length;
        fields.value = after < end ? after + 1 : end;
        fields.valueLength = end - fields.value;
        interned = {known.tag, known.key};
        return true;
    }
    // The first of the two slots for a line's first four characters from its tag on (the line has
    // them): two, so that tags that start alike and alternate (FAMS, FAMC) keep theirs.
    static size_t knownTagSlot(const char16_t *tag)
    {
        quint64 word;
        std::memcpy(&word, tag, sizeof word);
        return size_t((word * 0x9e3779b97f4a7c15ull) >> 57) * 2;
    }
    void rememberTag(const LineFields<char16_t> &fields, const InternedTag &interned)
    {
        // The lines splitWithKnownTag may take: a level of one digit and a blank, no identifier.
        const char16_t *line = fields.tag - 2;
        if (fields.xrefLength > 0 || fields.tag + 4 > fields.value + fields.valueLength || !isDigit(line[0])
            || line[1] != ' ')
            return;
        // The tag met before in the pair moves to its second slot.
        KnownTag *const pair = &m_knownTags[knownTagSlot(fields.tag)];
        if (pair[0].tag != interned.tag)
            pair[1] = pair[0];
        pair[0] = {fields.tag, fields.tagLength, interned.tag, interned.key};
    }

    void handleInvalidLine(QStringView text, int lineNumber)
    {
        bool binary = false;
        for (QChar c : text) {
            if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0xFFFD) {
                binary = true;
                break;
            }
        }
        // A long text broken by a raw line break: keep it as the next line of that text.
        GedcomNode *last = m_lastLineOpen ? top() : nullptr;
        if (!binary && last && GedcomTags::holdsLongText(last->tagKey)) {
            flushPendingIssue();
            QString &value = ownValue();
            value += QLatin1Char('\n');
            value += text;
            last->value = value;
            ++last->continuationLines;
            GedcomIssue issue = lineIssue(GedcomIssue::Kind::Repaired, GedcomIssueKey::LineJoinedToPrevious,
                lineNumber, last->tag, text);
            m_part.issues.append(issue);
            return;
        }
        if (m_pendingInvalid) {
            ++m_pendingIssue.lineCount;
            m_pendingIssue.arguments = {QString::number(m_pendingIssue.lineCount)};
            if (!binary)
                m_pendingIssue.lines += QLatin1Char('\n') + text.toString();
            return;
        }
        flushPendingIssue();
        m_pendingIssue = lineIssue(GedcomIssue::Kind::NotTaken, GedcomIssueKey::InvalidLine, lineNumber,
            QStringView(), binary ? QStringView() : text);
        m_pendingIssue.arguments = {QStringLiteral("1")};
        if (!binary)
            m_pendingIssue.lines = text.toString();
        m_pendingInvalid = true;
        m_lastLineOpen = false;
    }

    GedcomIssue lineIssue(
        GedcomIssue::Kind kind, const char *key, int lineNumber, QStringView tag, QStringView value)
    {
        GedcomIssue issue;
        issue.kind = kind;
        issue.line = lineNumber;
        issue.tag = tag.toString();
        if (m_depth == 0) {
            issue.path = issue.tag;
        } else {
            issue.path = m_open.front().node->tag.toString();
            issue.path += QLatin1Char('.');
            issue.path += tag;
        }
        issue.recordXref = m_depth == 0 ? QString() : m_open.front().node->xref.toString();
        issue.value = GedcomIssue::shortenedValue(value);
        issue.key = QString::fromLatin1(key);
        return issue;
    }

    void flushPendingIssue()
    {
        if (m_pendingInvalid || m_pendingOrphan)
            m_part.issues.append(m_pendingIssue);
        m_pendingInvalid = false;
        m_pendingOrphan = false;
    }

    InternedTag internTag(const char16_t *tag, qsizetype length)
    {
        const QStringView view(tag, length);
        // A tree repeats a few tags throughout: the last one met with the same first letter is
        // nearly always the one.
        Recent &recent = m_recentTags[size_t(tag[0] + 3 * tag[length - 1] + length) % m_recentTags.size()];
        if (recent.tag && gedcomSameText(QStringView(recent.spelling, recent.length), view))
            return {recent.tag, recent.key};
        auto it = m_tags.constFind(view);
        if (it == m_tags.constEnd()) {
            QString upper = view.toString().toUpper();
            const quint64 key = gedcomTagKey(upper);
            // A tag the program knows shows its static name: copies of it, one in every event
            // the import makes, then count no references across the threads that make and free them.
            const QStringView known = GedcomTags::knownName(key);
            if (known == upper)
                upper = QString::fromRawData(reinterpret_cast<const QChar *>(known.utf16()), known.size());
            const QString &text = m_store.texts.emplace_back(std::move(upper));
            it = m_tags.insert(view, InternedTag {&text, key});
        }
        recent = {tag, length, it->tag, it->key};
        return it.value();
    }

    // The value as the line means it: a view of the line's text, or of a text the store keeps
    // where escapes were resolved.
    QStringView makeValue(QStringView raw)
    {
        if (m_gedcom7) {
            // GEDCOM 7 escapes only a leading "@" (as "@@").
            if (raw.startsWith(u"@@"))
                return raw.mid(1);
            return raw;
        }
        if (!containsAt(raw))
            return raw;
        return m_store.keep(unescapeGedcom5(raw));
    }

    // "@@" stands for "@"; "@#DJULIAN@ " is a calendar escape (written as in GEDCOM 7: "JULIAN ");
    // any other "@#…@" escape, with the blank that ends it, is dropped.
    static QString unescapeGedcom5(QStringView raw)
    {
        QString out;
        out.reserve(raw.size());
        const qsizetype n = raw.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = raw.at(i);
            if (c == u'@' && i + 1 < n) {
                if (raw.at(i + 1) == u'@') {
                    out.append(u'@');
                    i += 2;
                    continue;
                }
                if (raw.at(i + 1) == u'#') {
                    const qsizetype close = raw.indexOf(u'@', i + 2);
                    if (close > i + 2) {
                        const QStringView inner = raw.mid(i + 2, close - i - 2);
                        qsizetype next = close + 1;
                        if (next < n && raw.at(next) == u' ')
                            ++next;
                        if (inner.startsWith(u'D') && inner.size() > 1) {
                            QString calendar = inner.mid(1).trimmed().toString();
                            calendar.replace(u' ', u'_');
                            out.append(calendar);
                            if (next < n)
                                out.append(u' ');
                        }
                        i = next;
                        continue;
                    }
                }
            }
            out.append(c);
            ++i;
        }
        return out;
    }

    static bool isPointerValue(QStringView value)
    {
        if (value.size() < 3 || value.front() != u'@' || value.back() != u'@')
            return false;
        if (value.at(1) == u'@' || value.at(1) == u'#')
            return false;
        return !containsAt(value.mid(1, value.size() - 2));
    }

    void addLine(const LineFields<char16_t> &fields, const InternedTag &interned, int lineNumber)
    {
        const QString &tag = *interned.tag;
        const quint64 key = interned.key;
        const QStringView rawValue(fields.value, fields.valueLength);
        int level = fields.level;

        if (level == 0) {
            flushPendingIssue();
            closeTo(0);
            m_lastLineOpen = false;
            if (key == GedcomTags::CONC || key == GedcomTags::CONT) {
                GedcomIssue issue = lineIssue(GedcomIssue::Kind::NotTaken,
                    GedcomIssueKey::ContinuationWithoutParent, lineNumber, tag, rawValue);
                issue.arguments = {QStringLiteral("1")};
                issue.lines = QStringLiteral("0 ") + tag;
                if (!rawValue.isEmpty())
                    issue.lines += QLatin1Char(' ') + rawValue.toString();
                m_part.issues.append(issue);
                return;
            }
            openRecord(lineNumber, fields, interned, rawValue);
            m_lastLineOpen = true;
            if (key == GedcomTags::TRLR)
                m_seenTrailer = true;
            return;
        }

        if (m_depth == 0) {
            // Lines whose record could not be read: one issue for the run of them.
            if (m_pendingOrphan) {
                ++m_pendingIssue.lineCount;
                m_pendingIssue.arguments = {QString::number(m_pendingIssue.lineCount)};
                return;
            }
            flushPendingIssue();
            m_pendingIssue = lineIssue(GedcomIssue::Kind::NotTaken, GedcomIssueKey::ContinuationWithoutParent,
                lineNumber, tag, rawValue);
            m_pendingIssue.arguments = {QStringLiteral("1")};
            m_pendingOrphan = true;
            return;
        }
        flushPendingIssue();

        if (level > m_depth) {
            GedcomIssue issue =
                lineIssue(GedcomIssue::Kind::Repaired, GedcomIssueKey::LevelJump, lineNumber, tag, rawValue);
            issue.arguments = {QString::number(level), QString::number(top()->level)};
            m_part.issues.append(issue);
            level = m_depth;
        }
        closeTo(level);
        GedcomNode *parent = top();

        if (key == GedcomTags::CONT || key == GedcomTags::CONC) {
            if (key == GedcomTags::CONC && m_gedcom7) {
                m_part.issues.append(lineIssue(
                    GedcomIssue::Kind::Repaired, GedcomIssueKey::ConcInGedcom7, lineNumber, tag, rawValue));
            }
            QString &value = ownValue();
            if (key == GedcomTags::CONT)
                value += QLatin1Char('\n');
            const QStringView more = makeValue(rawValue);
            // As strings joined: a null text takes the other's, even an empty one.
            if (value.isNull())
                value = more.toString();
            else
                value += more;
            parent->value = value;
            ++parent->continuationLines;
            m_lastLineOpen = true;
            return;
        }

        openLine(level, lineNumber, fields, interned, rawValue);
        m_lastLineOpen = true;
    }

    // The value of the top line as a text of its own, to join further lines to (kept by the
    // store; the line's view is set again after each change).
    QString &ownValue()
    {
        QString *&owned = m_open[size_t(m_depth - 1)].ownedValue;
        if (!owned)
            owned = &m_store.texts.emplace_back(top()->value.toString());
        return *owned;
    }

    // The open lines by depth, the record first. The record goes to the part's records, the lines
    // below it into the store's block behind each other in file order, each written once where it
    // stays; a line's list of lines below ends where the next line goes once it closes.
    GedcomNode *top() { return m_depth > 0 ? m_open[size_t(m_depth - 1)].node : nullptr; }

    void push(GedcomNode *node)
    {
        if (m_open.size() == size_t(m_depth)) [[unlikely]]
            m_open.emplace_back();
        m_open[size_t(m_depth++)] = {node, nullptr};
    }

    void openRecord(
        int lineNumber, const LineFields<char16_t> &fields, const InternedTag &tag, QStringView rawValue)
    {
        GedcomNode *record = &m_part.records.emplace_back();
        fillNode(record, 0, lineNumber, fields, tag, rawValue);
        m_recordLines = m_store.free;
        push(record);
    }

    void openLine(int level, int lineNumber, const LineFields<char16_t> &fields, const InternedTag &tag,
        QStringView rawValue)
    {
        if (m_store.free == m_store.blockEnd)
            moveRecordLines();
        GedcomNode *line = m_store.free++;
        fillNode(line, level, lineNumber, fields, tag, rawValue);
        push(line);
    }

    // The block is full: the open record's lines so far move to a new one, where they go on.
    void moveRecordLines()
    {
        GedcomNode *const from = m_recordLines;
        const size_t count = size_t(m_store.free - from);
        GedcomNode *const to = m_store.newBlock(2 * count + 1);
        m_recordLines = to;
        if (count == 0)
            return;
        std::memcpy(static_cast<void *>(to), from, count * sizeof(GedcomNode));
        m_store.free = to + count;
        const std::ptrdiff_t shift = to - from;
        for (GedcomNode *line = to; line != to + count; ++line)
            line->children =
                GedcomNodeList(line->children.firstBelow() + shift, line->children.endBelow() + shift);
        for (int depth = 1; depth < m_depth; ++depth)
            m_open[size_t(depth)].node += shift;
    }

    void closeTo(int depth)
    {
        while (m_depth > depth) {
            GedcomNode &node = *m_open[size_t(--m_depth)].node;
            node.children = GedcomNodeList(m_depth == 0 ? m_recordLines : &node + 1, m_store.free);
        }
    }

    // Writes the line at `at` (memory of the block, or a record), as a line without lines below.
    // Inlined: every line is written here, and the call passed six arguments.
    Q_ALWAYS_INLINE void fillNode(GedcomNode *at, int level, int lineNumber,
        const LineFields<char16_t> &fields, const InternedTag &tag, QStringView rawValue)
    {
        QStringView value;
        QStringView pointer;
        bool isVoidPointer = false;
        if (!m_lineHasAt) {
            value = rawValue; // neither a pointer nor escaped
        } else if (const QStringView trimmed = gedcomTrimmed(rawValue); isPointerValue(trimmed)) {
            const QStringView target = trimmed.mid(1, trimmed.size() - 2);
            if (m_gedcom7 && target == GedcomTags::voidPointer)
                isVoidPointer = true;
            else
                pointer = target;
        } else {
            value = makeValue(rawValue);
        }
        const QStringView xref =
            fields.xrefLength > 0 ? QStringView(fields.xref, fields.xrefLength) : QStringView();
        ::new (static_cast<void *>(at)) GedcomNode {level, lineNumber, tag.key, xref, *tag.tag, tag.tag,
            value, pointer, isVoidPointer, 0, GedcomNodeList(at + 1, at + 1)};
    }

    TreePart &m_part;
    GedcomLineStore &m_store;
    const bool m_gedcom7;
    struct OpenLine
    {
        GedcomNode *node = nullptr;
        QString *ownedValue = nullptr; // the line's joined value, once lines were joined to it
    };
    std::vector<OpenLine> m_open; // by depth
    GedcomNode *m_recordLines = nullptr; // where the open record's lines below start
    bool m_lineHasAt = true; // the line read holds an '@'
    int m_depth = 0;
    bool m_lastLineOpen = false; // the top line is the last line read (a broken text line may join it)
    QHash<QStringView, InternedTag> m_tags;
    struct Recent
    {
        const char16_t *spelling = nullptr;
        qsizetype length = 0;
        const QString *tag = nullptr;
        quint64 key = 0;
    };
    std::array<Recent, 64> m_recentTags {};
    struct KnownTag
    {
        const char16_t *spelling = nullptr;
        qsizetype length = 0;
        const QString *tag = nullptr;
        quint64 key = 0;
    };
    static constexpr size_t kKnownTags = 256; // 128 pairs
    std::array<KnownTag, kKnownTags> m_knownTags {};
    bool m_seenValidLine = false;
    bool m_seenTrailer = false;
    int m_linesAfterTrailer = 0;
    int m_firstLineAfterTrailer = 0;
    GedcomIssue m_pendingIssue;
    bool m_pendingInvalid = false;
    bool m_pendingOrphan = false;
};

// Text read as Latin-1 (one character per byte) turned into what its ANSEL bytes mean.
QString decodeAnsel(const QString &latin1, qsizetype &invalidBytes)
{
    const auto *p = reinterpret_cast<const char16_t *>(latin1.constData());
    if (std::none_of(p, p + latin1.size(), [](char16_t c) { return c >= 0x80; }))
        return latin1;
    qsizetype invalid = 0;
    QString text = GedcomTextDecoder::decode(latin1.toLatin1(), GedcomEncoding::Ansel, &invalid);
    invalidBytes += invalid;
    return text;
}

// The same for a line's text: the view stays where nothing changes, else it shows a text the
// store keeps.
void decodeAnsel(QStringView &latin1, GedcomLineStore &store, qsizetype &invalidBytes)
{
    if (std::none_of(latin1.begin(), latin1.end(), [](QChar c) { return c.unicode() >= 0x80; }))
        return;
    qsizetype invalid = 0;
    latin1 = store.keep(GedcomTextDecoder::decode(latin1.toLatin1(), GedcomEncoding::Ansel, &invalid));
    invalidBytes += invalid;
}

void decodeAnselValues(GedcomNode &node, GedcomLineStore &store, qsizetype &invalidBytes)
{
    decodeAnsel(node.value, store, invalidBytes);
    decodeAnsel(node.xref, store, invalidBytes);
    decodeAnsel(node.pointer, store, invalidBytes);
}

// Reads one part, decoding it first when the source is bytes; what it throws is kept for the
// calling thread.
void buildPart(TreePart &part, const TreeSource &source, bool gedcom7, bool anselValues)
{
    try {
        part.store = std::make_shared<GedcomLineStore>();
        GedcomLineStore &store = *part.store;
        const char16_t *begin = nullptr;
        const char16_t *end = nullptr;
        if (source.fromBytes) {
            const QByteArray bytes = source.bytesAt(part.begin, part.end);
            qsizetype invalid = 0;
            store.text = GedcomTextDecoder::decode(bytes, source.encoding, &invalid);
            part.invalidBytes += invalid;
            begin = reinterpret_cast<const char16_t *>(store.text.constData());
            end = begin + store.text.size();
        } else {
            store.text = source.text;
            begin = reinterpret_cast<const char16_t *>(source.text.constData()) + part.begin;
            end = reinterpret_cast<const char16_t *>(source.text.constData()) + part.end;
        }
        // About one line below a record for every 24 characters.
        store.nextBlock = std::clamp<size_t>(size_t(end - begin) / 24, 256, 16384);
        part.records.reserve(size_t(part.recordEstimate));
        TreeBuilder(part, store, gedcom7).build(begin, end);
        if (anselValues && !part.refused) {
            // A record's lines below lie behind each other.
            for (GedcomNode &record : part.records) {
                decodeAnselValues(record, store, part.invalidBytes);
                for (GedcomNode *line = record.children.firstBelow(); line != record.children.endBelow();
                     ++line)
                    decodeAnselValues(*line, store, part.invalidBytes);
            }
            for (GedcomIssue &issue : part.issues) {
                issue.value = decodeAnsel(issue.value, part.invalidBytes);
                issue.lines = decodeAnsel(issue.lines, part.invalidBytes);
            }
        }
    } catch (...) {
        part.failure = std::current_exception();
    }
}
// Cuts the source into parts of at least partLength units; each part after the first starts at
// the first record line behind its minimum length. Counts each part's first line number and, into
// recordEstimate, about how many records there are.
template<typename Ch>
std::vector<TreePart> splitIntoParts(
    const Ch *begin, const Ch *end, qsizetype partLength, qsizetype &recordEstimate)
{
    std::vector<TreePart> parts;
    const Ch *partStart = begin;
    while (end - partStart > partLength) {
        const Ch *p = partStart + partLength;
        const Ch *recordStart = nullptr;
        while (p < end) {
            p = lineEndFrom(p, end);
            if (p == end)
                break;
            p += *p == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
            const Ch *lineEnd = lineEndFrom(p, end);
            if (startsRecord(p, lineEnd)) {
                recordStart = p;
                break;
            }
            p = lineEnd;
        }
        if (!recordStart)
            break;
        parts.emplace_back();
        parts.back().begin = partStart - begin;
        parts.back().end = recordStart - begin;
        partStart = recordStart;
    }
    parts.emplace_back();
    parts.back().begin = partStart - begin;
    parts.back().end = end - begin;

    std::vector<LineCounts> counts(parts.size());
    Parallel::forEach(int(parts.size()), [&](int i) {
        const TreePart &part = parts[size_t(i)];
        counts[size_t(i)] = countLines(begin + part.begin, begin + part.end);
    });
    recordEstimate = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            parts[i].firstLine = parts[i - 1].firstLine + counts[i - 1].lineEnds;
        parts[i].recordEstimate = counts[i].zeroLines;
        recordEstimate += counts[i].zeroLines;
    }
    return parts;
}

// Builds the tree of the source into records, in parts of about partLength units on several
// threads (in one pass when partLength is 0). Returns the parts, in text order, with their issues.
std::vector<TreePart> buildTree(const TreeSource &source, bool gedcom7, bool anselValues,
    qsizetype partLength, std::vector<GedcomNode> &records, std::vector<GedcomLineStorePtr> &stores)
{
    std::vector<TreePart> parts;
    qsizetype recordEstimate = 0;
    if (partLength > 0 && source.fromBytes) {
        const auto *bytes = reinterpret_cast<const uchar *>(source.bytes.constData());
        parts = splitIntoParts(bytes, bytes + source.bytes.size(), partLength, recordEstimate);
    } else if (partLength > 0) {
        const auto *text = reinterpret_cast<const char16_t *>(source.text.constData());
        parts = splitIntoParts(text, text + source.text.size(), partLength, recordEstimate);
    }
    if (parts.size() > 1) {
        // The records of the parts done are gathered in text order while the other parts are
        // still being built: by whichever worker finds the gathering free when it finishes a part.
        // What a worker leaves (it found the gathering taken) the calling thread gathers at the end.
        records.reserve(size_t(recordEstimate));
        std::vector<std::atomic<bool>> done(parts.size());
        std::mutex gathering;
        std::atomic<size_t> gathered = 0; // changed under gathering only
        const auto gather = [&] {
            size_t next = gathered;
            while (next < parts.size() && done[next]) {
                records.insert(records.end(), parts[next].records.begin(), parts[next].records.end());
                parts[next].records = {};
                gathered = ++next;
            }
        };
        Parallel::forEach(int(parts.size()), [&](int i) {
            buildPart(parts[size_t(i)], source, gedcom7, anselValues);
            done[size_t(i)] = true;
            for (size_t next = gathered; next < parts.size() && done[next]; next = gathered) {
                const std::unique_lock<std::mutex> lock(gathering, std::try_to_lock);
                if (!lock.owns_lock())
                    return;
                gather();
            }
        });
        gather();
        // Lines starting with "0" that are no records made the estimate too high.
        if (records.capacity() > records.size() + records.size() / 4)
            records.shrink_to_fit();
        for (TreePart &part : parts) {
            if (part.failure)
                std::rethrow_exception(part.failure);
        }
        // Behind a trailer every line is data after the trailer, counted across parts: such a
        // (rare) text is read again in one pass.
        if (std::none_of(
                parts.begin(), parts.end() - 1, [](const TreePart &part) { return part.seenTrailer; })) {
            for (TreePart &part : parts)
                stores.push_back(std::move(part.store));
            return parts;
        }
        parts.clear();
        records = {};
    }
    parts.resize(1);
    parts.front().end = source.size();
    buildPart(parts.front(), source, gedcom7, anselValues);
    if (parts.front().failure)
        std::rethrow_exception(parts.front().failure);
    records = std::move(parts.front().records);
    stores.push_back(std::move(parts.front().store));
    return parts;
}

// Reads a large regular file in a few slices at once: faulting in the pages of the fresh buffer
// is much of the time a plain read takes, and several cores share that. Reads it the plain way
// where that cannot be done, or when the file changes size meanwhile.
QByteArray readWholeFile(QFile &file)
{
    constexpr qint64 kSlicedReadLength = 8 << 20;
    constexpr int kSlices = 4;
    const int descriptor = file.handle();
    const qint64 size = file.size();
    if (descriptor < 0 || file.isSequential() || size < kSlicedReadLength)
        return file.readAll();
    QByteArray bytes(size, Qt::Uninitialized);
    char *out = bytes.data();
    std::atomic<bool> complete = true;
    Parallel::forEach(kSlices, [&](int slice) {
        qint64 at = size * slice / kSlices;
        const qint64 end = size * (slice + 1) / kSlices;
        while (at < end) {
            const ssize_t count = ::pread(descriptor, out + at, size_t(end - at), off_t(at));
            if (count > 0) {
                at += count;
            } else if (count == 0 || errno != EINTR) {
                complete = false;
                return;
            }
        }
    });
    char beyond = 0;
    if (complete && ::pread(descriptor, &beyond, 1, off_t(size)) == 0)
        return bytes;
    bytes = QByteArray();
    return file.readAll(); // pread leaves the file position alone
}

// Units (bytes or characters) per part of the tree build, 0 for one pass.
qsizetype treePartLength(GedcomReader::TreeBuildMode mode, qsizetype length)
{
    // Below a quarter of a megabyte or so starting threads costs more than it saves.
    constexpr qsizetype kParallelLength = 1 << 18;
    constexpr qsizetype kMinimumPartLength = 1 << 16;
    // Small enough that the test files fall into many parts.
    constexpr qsizetype kForcedPartLength = 1000;
    switch (mode) {
    case GedcomReader::TreeBuildMode::Sequential:
        return 0;
    case GedcomReader::TreeBuildMode::Parallel:
        return kForcedPartLength;
    case GedcomReader::TreeBuildMode::Automatic:
        break;
    }
    const qsizetype threads = Parallel::maximumWorkers();
    if (length < kParallelLength || threads < 2)
        return 0;
    // A few parts per thread, so that threads that finish early take over the rest.
    return std::max(length / (threads * 4), kMinimumPartLength);
}

GedcomDocument failed(GedcomDocument document, const char *key, const QStringList &arguments = {})
{
    document.status = GedcomDocument::Status::Failed;
    document.errorKey = QString::fromLatin1(key);
    document.errorArguments = arguments;
    document.records.clear();
    document.lineStores.clear();
    return document;
}

} // namespace

GedcomDocument GedcomReader::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        GedcomDocument document;
        return failed(std::move(document), GedcomIssueKey::ErrorCannotOpen, {path, file.errorString()});
    }
    return readData(readWholeFile(file));
}

namespace {

// What reading starts with: the character set found (or asked for), the header's facts, and the
// source of the text the lines are read from.
struct PreparedSource
{
    TreeSource source;
    qsizetype invalidBytes = 0; // of text decoded as a whole
    bool anselLater = false; // ANSEL bytes read as Latin-1, decoded once the lines are joined
};

bool fail(GedcomDocument &document, const char *key, const QStringList &arguments = {})
{
    document = failed(std::move(document), key, arguments);
    return false;
}

// False when the file cannot be read (a failed or cancelled document).
bool prepareSource(const QByteArray &data, const GedcomReader::EncodingQuestion &askForEncoding,
    GedcomEncoding previouslyUsedEncoding, GedcomEncoding &customEncodingChosen, GedcomDocument &document,
    PreparedSource &prepared)
{
    customEncodingChosen = GedcomEncoding::None;
    document.byteCount = data.size();
    TreeSource &source = prepared.source;
    qsizetype &invalidBytes = prepared.invalidBytes;
    bool &anselLater = prepared.anselLater;

    QByteArray bytes = data;
    // The bytes behind a byte-order mark, without a copy (bytes does not outlive data).
    const auto behindMark = [&data](qsizetype length) {
        return QByteArray::fromRawData(data.constData() + length, data.size() - length);
    };
    GedcomEncoding encoding = GedcomEncoding::None;
    bool unicodeFromBytes = true;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = GedcomEncoding::Utf8;
        bytes = behindMark(3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = GedcomEncoding::Utf16LittleEndian;
        bytes = behindMark(2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = GedcomEncoding::Utf16BigEndian;
        bytes = behindMark(2);
    } else {
        encoding = utf16FromZeroPattern(bytes);
        unicodeFromBytes = encoding != GedcomEncoding::None;
    }
    document.hadByteOrderMark = bytes.size() != data.size();

    bool onlyBlanks = true;
    for (char c : std::as_const(bytes)) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != 0) {
            onlyBlanks = false;
            break;
        }
    }
    if (onlyBlanks)
        return fail(document, GedcomIssueKey::ErrorEmptyFile);

    if (unicodeFromBytes) {
        source.text = GedcomTextDecoder::decode(bytes, encoding, &invalidBytes);
        const HeaderFacts facts = scanHeaderText(source.text);
        document.declaredCharset = facts.charset;
        document.gedcomVersion = facts.version;
    } else {
        if (!startsLikeGedcom(bytes))
            return fail(document, GedcomIssueKey::ErrorNotGedcom);
        const HeaderFacts facts = scanHeaderBytes(bytes);
        document.declaredCharset = facts.charset;
        document.gedcomVersion = facts.version;
        const bool gedcom7 = facts.version.startsWith(u'7');
        const bool ascii = GedcomTextDecoder::isPureAscii(bytes);
        const GedcomEncoding declared = GedcomTextDecoder::encodingForCharsetName(facts.charset);
        GedcomEncoding proposal = GedcomEncoding::None;
        bool ask = false;

        if (gedcom7) {
            encoding = GedcomEncoding::Utf8;
        } else if (ascii) {
            // Every candidate reads pure ASCII alike: no need to ask.
            encoding = declared == GedcomEncoding::None ? GedcomEncoding::Ascii : declared;
            if (encoding == GedcomEncoding::Utf16)
                encoding = GedcomEncoding::Utf8;
            if (declared == GedcomEncoding::None && !facts.charset.isEmpty()) {
                document.issues.append(fileIssue(GedcomIssue::Kind::Notice, GedcomIssueKey::UnknownCharset,
                    {facts.charset, GedcomTextDecoder::nameOfEncoding(encoding)}));
            }
        } else if (declared == GedcomEncoding::None) {
            ask = true;
            proposal = guessEightBitEncoding(bytes);
            document.issues.append(fileIssue(GedcomIssue::Kind::Notice,
                facts.charset.isEmpty() ? GedcomIssueKey::NoCharset : GedcomIssueKey::UnknownCharset,
                {facts.charset}));
        } else if (QByteArrayView(bytes).isValidUtf8()) {
            // Non-ASCII text that is valid UTF-8 is UTF-8, whatever the header says.
            encoding = GedcomEncoding::Utf8;
            if (declared != GedcomEncoding::Utf8 && declared != GedcomEncoding::Utf16) {
                document.issues.append(fileIssue(GedcomIssue::Kind::Notice, GedcomIssueKey::CharsetMismatch,
                    {facts.charset, GedcomTextDecoder::nameOfEncoding(encoding)}));
            }
        } else if (declared == GedcomEncoding::Utf8 || declared == GedcomEncoding::Utf16) {
            // Named as Unicode but it is not: the named set is no use.
            ask = true;
            proposal = guessEightBitEncoding(bytes);
            document.issues.append(fileIssue(GedcomIssue::Kind::Notice, GedcomIssueKey::CharsetMismatch,
                {facts.charset, GedcomTextDecoder::nameOfEncoding(proposal)}));
        } else if (declared == GedcomEncoding::Ascii) {
            encoding = GedcomEncoding::Windows1252;
            document.issues.append(fileIssue(GedcomIssue::Kind::Notice, GedcomIssueKey::CharsetMismatch,
                {facts.charset, GedcomTextDecoder::nameOfEncoding(encoding)}));
        } else if (declared == GedcomEncoding::Ansel
            && GedcomTextDecoder::countBytesUndefinedInAnsel(bytes) > 0) {
            ask = true;
            proposal = GedcomEncoding::Windows1252;
            document.issues.append(fileIssue(GedcomIssue::Kind::Notice, GedcomIssueKey::CharsetMismatch,
                {facts.charset, GedcomTextDecoder::nameOfEncoding(proposal)}));
        } else {
            encoding = declared;
        }

        if (ask) {
            if (askForEncoding) {
                const GedcomEncoding answer = askForEncoding(proposal, previouslyUsedEncoding);
                if (answer == GedcomEncoding::None) {
                    document.status = GedcomDocument::Status::Cancelled;
                    document.errorKey = QString::fromLatin1(GedcomIssueKey::ErrorCancelled);
                    return false;
                }
                if (!GedcomTextDecoder::isSupported(answer)) {
                    return fail(document, GedcomIssueKey::ErrorUnsupportedEncoding,
                        {QString::number(quint64(answer))});
                }
                customEncodingChosen = answer;
                encoding = answer;
                document.issues.append(fileIssue(GedcomIssue::Kind::Notice,
                    GedcomIssueKey::CharsetChosenByUser, {GedcomTextDecoder::nameOfEncoding(answer)}));
            } else {
                encoding = proposal;
            }
            // Without zero bytes the file is no UTF-16, whatever was chosen.
            if (encoding == GedcomEncoding::Utf16 || encoding == GedcomEncoding::Utf16LittleEndian
                || encoding == GedcomEncoding::Utf16BigEndian)
                encoding = GedcomEncoding::Utf8;
        }
        // Pure ASCII reads alike in every 8-bit set; Latin-1 is the fastest way to read it.
        // ANSEL is decoded line by line once CONC lines are joined: a diacritic at the end of
        // one part belongs to the first letter of the next.
        anselLater = !ascii && encoding == GedcomEncoding::Ansel;
        const GedcomEncoding textEncoding = ascii || anselLater ? GedcomEncoding::Latin1 : encoding;
        // Where lines decode alone, the parts of the tree build decode their own bytes: the whole
        // text never exists at once.
        if (decodesLinesAlone(textEncoding)) {
            source.fromBytes = true;
            source.bytes = bytes;
            source.encoding = textEncoding;
        } else {
            source.text = GedcomTextDecoder::decode(bytes, textEncoding, &invalidBytes);
        }
    }
    document.encoding = encoding;
    document.majorVersion = document.gedcomVersion.startsWith(u'7') ? 7 : 5;
    return true;
}

} // namespace

GedcomDocument GedcomReader::readData(const QByteArray &data)
{
    GedcomDocument document;
    PreparedSource prepared;
    if (!prepareSource(
            data, m_askForEncoding, m_previouslyUsedEncoding, m_customEncodingChosen, document, prepared))
        return document;
    TreeSource &source = prepared.source;
    qsizetype invalidBytes = prepared.invalidBytes;
    const bool anselLater = prepared.anselLater;
    const GedcomEncoding encoding = document.encoding;

    std::vector<TreePart> parts = buildTree(source, document.isGedcom7(), anselLater,
        treePartLength(m_treeBuildMode, source.size()), document.records, document.lineStores);
    source = {}; // the stores hold the text the lines point into
    if (parts.front().refused)
        return failed(std::move(document), GedcomIssueKey::ErrorNotGedcom);
    document.lineCount = parts.back().lastLine;
    if (std::none_of(parts.begin(), parts.end(), [](const TreePart &part) { return part.seenValidLine; }))
        return failed(std::move(document), GedcomIssueKey::ErrorNotGedcom);
    if (anselLater) {
        for (GedcomIssue &issue : document.issues) {
            issue.value = decodeAnsel(issue.value, invalidBytes);
            issue.lines = decodeAnsel(issue.lines, invalidBytes);
        }
    }
    for (TreePart &part : parts) {
        document.issues.append(std::move(part.issues));
        invalidBytes += part.invalidBytes;
    }
    if (invalidBytes > 0) {
        document.issues.append(fileIssue(GedcomIssue::Kind::Notice, GedcomIssueKey::InvalidBytes,
            {QString::number(invalidBytes), GedcomTextDecoder::nameOfEncoding(encoding)}));
    }

    if (document.records.empty() || document.records.front().tagKey != GedcomTags::HEAD)
        document.issues.prepend(fileIssue(GedcomIssue::Kind::Notice, GedcomIssueKey::MissingHeader, {}));
    if (!parts.back().seenTrailer)
        document.issues.prepend(cutOffIssue(data, document));
    document.status = GedcomDocument::Status::Ok;
    return document;
}

// GedcomRecordStream ------------------------------------------------------------------------------

namespace {

// A line that starts a record, as the builder would read it.
struct RecordStart
{
    qsizetype offset = 0; // where its line starts, in units of the source
    GedcomRecordStream::Record record;
};

// Where the records of a stretch of the source start, and how many lines the stretch holds; the
// lines are split and counted as the builder splits and counts them.
template<typename Ch>
int findRecordStarts(const Ch *begin, const Ch *p, const Ch *end, int firstLine, const TreeSource &source,
    std::vector<RecordStart> &starts)
{
    QHash<quint64, QString> tags;
    int lineNumber = firstLine - 1;
    while (p < end) {
        const Ch *lineStart = p;
        p = lineEndFrom(p, end);
        const Ch *lineEnd = p;
        if (p < end)
            p += *p == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
        ++lineNumber;
        // Most lines tell by their first character that they start no record.
        if (lineStart == lineEnd || (*lineStart != '0' && !isBlank(*lineStart) && *lineStart != 0x1A))
            continue;
        LineFields<Ch> fields;
        if (!startsRecord(lineStart, lineEnd, &fields))
            continue;
        RecordStart start;
        start.offset = lineStart - begin;
        start.record.line = lineNumber;
        // The tag in upper case (a tag is ASCII, see splitLine), made a text only for the first
        // record of its kind: the others share that one.
        QVarLengthArray<char16_t, 16> upper(fields.tagLength);
        for (qsizetype i = 0; i < fields.tagLength; ++i) {
            const Ch c = fields.tag[i];
            upper[i] = char16_t(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
        const QStringView tag(upper.constData(), upper.size());
        start.record.tagKey = gedcomTagKey(tag);
        const auto known = tags.constFind(start.record.tagKey);
        if (known != tags.cend() && gedcomSameText(*known, tag)) {
            start.record.tag = *known;
        } else {
            start.record.tag = tag.toString();
            tags.insert(start.record.tagKey, start.record.tag);
        }
        if (fields.xrefLength > 0) {
            if constexpr (sizeof(Ch) == 1) {
                const auto *xref = reinterpret_cast<const char *>(fields.xref);
                // Identifiers are nearly always ASCII, which reads alike in every set.
                if (std::all_of(fields.xref, fields.xref + fields.xrefLength, [](Ch c) { return c < 0x80; }))
                    start.record.xref = QString::fromLatin1(xref, fields.xrefLength);
                else
                    start.record.xref = GedcomTextDecoder::decode(
                        QByteArray::fromRawData(xref, fields.xrefLength), source.encoding);
            } else {
                start.record.xref = QString(reinterpret_cast<const QChar *>(fields.xref), fields.xrefLength);
            }
        }
        starts.push_back(std::move(start));
    }
    return lineNumber;
}

} // namespace

struct GedcomRecordStream::Private
{
    QByteArray data; // what the source may point into
    std::unique_ptr<QFile> file; // read again for the lines of records, where the text is the file's bytes
    GedcomDocument document;
    PreparedSource prepared;
    bool gedcom7 = false;
    struct Span
    {
        qsizetype begin = 0;
        qsizetype end = 0;
        int firstLine = 1;
    };
    std::vector<Record> records;
    // Span 0 holds the lines before the first record, span i + 1 record i (the trailer's reaches
    // the end). What a build of records raises is kept by the span of its first record.
    std::vector<Span> spans;
    std::vector<GedcomIssueList> issues;
    std::vector<qsizetype> invalidBytes;
    int lastLine = 0;
    bool seenTrailer = false;
    bool endsInsideLine = false; // the file's last line has no line break after it

    void findRecords();
    TreePart buildSpans(size_t first, size_t last);
};

void GedcomRecordStream::Private::findRecords()
{
    const TreeSource &source = prepared.source;
    const qsizetype size = source.size();
    std::vector<TreePart> parts;
    qsizetype estimate = 0;
    const qsizetype partLength = treePartLength(GedcomReader::TreeBuildMode::Automatic, size);
    const auto *bytes = reinterpret_cast<const uchar *>(source.bytes.constData());
    const auto *text = reinterpret_cast<const char16_t *>(source.text.constData());
    if (partLength > 0 && source.fromBytes)
        parts = splitIntoParts(bytes, bytes + size, partLength, estimate);
    else if (partLength > 0)
        parts = splitIntoParts(text, text + size, partLength, estimate);
    if (parts.empty()) {
        parts.emplace_back();
        parts.back().end = size;
    }
    std::vector<std::vector<RecordStart>> starts(parts.size());
    std::vector<int> lastLines(parts.size());
    Parallel::forEach(int(parts.size()), [&](int i) {
        const TreePart &part = parts[size_t(i)];
        starts[size_t(i)].reserve(size_t(part.recordEstimate));
        lastLines[size_t(i)] = source.fromBytes ? findRecordStarts(bytes, bytes + part.begin,
                                   bytes + part.end, part.firstLine, source, starts[size_t(i)])
                                                : findRecordStarts(text, text + part.begin, text + part.end,
                                                    part.firstLine, source, starts[size_t(i)]);
    });
    lastLine = lastLines.back();
    // Sized once: a large file has a record for every person and family.
    size_t total = 0;
    for (const std::vector<RecordStart> &partStarts : starts)
        total += partStarts.size();
    records.reserve(total);
    std::vector<qsizetype> offsets;
    offsets.reserve(total);
    for (std::vector<RecordStart> &partStarts : starts) {
        for (RecordStart &start : partStarts) {
            if (seenTrailer)
                break; // what follows the trailer is no record
            seenTrailer = start.record.tagKey == GedcomTags::TRLR;
            if (prepared.anselLater) {
                qsizetype unused = 0;
                start.record.xref = decodeAnsel(start.record.xref, unused);
            }
            offsets.push_back(start.offset);
            records.push_back(std::move(start.record));
        }
        partStarts = {};
    }
    spans.resize(records.size() + 1);
    spans[0] = {0, offsets.empty() ? size : offsets.front(), 1};
    for (size_t i = 0; i < records.size(); ++i)
        spans[i + 1] = {offsets[i], i + 1 < records.size() ? offsets[i + 1] : size, records[i].line};
    issues.resize(spans.size());
    invalidBytes.assign(spans.size(), 0);
}

TreePart GedcomRecordStream::Private::buildSpans(size_t first, size_t last)
{
    TreePart part;
    part.begin = spans[first].begin;
    part.end = spans[last - 1].end;
    part.firstLine = spans[first].firstLine;
    part.recordEstimate = qsizetype(last - first);
    buildPart(part, prepared.source, gedcom7, prepared.anselLater);
    if (part.failure)
        std::rethrow_exception(part.failure);
    issues[first] = std::move(part.issues);
    invalidBytes[first] = part.invalidBytes;
    return part;
}

GedcomRecordStream::GedcomRecordStream()
    : d(std::make_unique<Private>())
{
}

GedcomRecordStream::~GedcomRecordStream() = default;

const GedcomDocument &GedcomRecordStream::document() const
{
    return d->document;
}

const std::vector<GedcomRecordStream::Record> &GedcomRecordStream::records() const
{
    return d->records;
}

void GedcomRecordStream::build(size_t first, size_t last, GedcomLines &lines)
{
    if (first >= last || last > d->records.size())
        return;
    TreePart part = d->buildSpans(first + 1, last + 1);
    if (lines.records.empty())
        lines.records = std::move(part.records);
    else
        lines.records.insert(lines.records.end(), part.records.begin(), part.records.end());
    lines.stores.push_back(std::move(part.store));
}

GedcomDocument GedcomRecordStream::finish()
{
    GedcomDocument document = d->document;
    if (!document.isOk())
        return document;
    qsizetype invalidBytes = d->prepared.invalidBytes;
    for (size_t i = 0; i < d->issues.size(); ++i) {
        document.issues.append(std::move(d->issues[i]));
        invalidBytes += d->invalidBytes[i];
    }
    d->issues.assign(d->issues.size(), GedcomIssueList());
    if (invalidBytes > 0) {
        document.issues.append(fileIssue(GedcomIssue::Kind::Notice, GedcomIssueKey::InvalidBytes,
            {QString::number(invalidBytes), GedcomTextDecoder::nameOfEncoding(document.encoding)}));
    }
    if (d->records.empty() || d->records.front().tagKey != GedcomTags::HEAD)
        document.issues.prepend(fileIssue(GedcomIssue::Kind::Notice, GedcomIssueKey::MissingHeader, {}));
    if (!d->seenTrailer) {
        const bool any = !d->records.empty();
        document.issues.prepend(cutOffIssue(d->endsInsideLine, document.lineCount,
            any ? d->records.back().tag : QString(), any ? d->records.back().xref : QString()));
    }
    return document;
}

std::unique_ptr<GedcomRecordStream> GedcomReader::openFile(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        std::unique_ptr<GedcomRecordStream> stream(new GedcomRecordStream);
        stream->d->document =
            failed(GedcomDocument(), GedcomIssueKey::ErrorCannotOpen, {path, file->errorString()});
        return stream;
    }
    const QByteArray data = readWholeFile(*file);
    std::unique_ptr<GedcomRecordStream> stream = openData(data);
    // Where the lines are the file's bytes, records read them from the file again: the file need
    // not be held in memory while it is read.
    GedcomRecordStream::Private &d = *stream->d;
    TreeSource &source = d.prepared.source;
    // Files without a descriptor of their own (the program's resources) stay in memory.
    if (source.fromBytes && !file->isSequential() && file->handle() >= 0 && file->size() == data.size()
        && stream->document().isOk()) {
        source.fileOffset = source.bytes.constData() - data.constData();
        source.fileBytes = source.bytes.size();
        source.fileDescriptor = file->handle();
        d.file = std::move(file);
        source.bytes = QByteArray();
        d.data = QByteArray();
    }
    return stream;
}

std::unique_ptr<GedcomRecordStream> GedcomReader::openData(const QByteArray &data)
{
    std::unique_ptr<GedcomRecordStream> stream(new GedcomRecordStream);
    GedcomRecordStream::Private &d = *stream->d;
    d.data = data;
    GedcomDocument &document = d.document;
    if (!prepareSource(
            d.data, m_askForEncoding, m_previouslyUsedEncoding, m_customEncodingChosen, document, d.prepared))
        return stream;
    d.gedcom7 = document.isGedcom7();
    d.endsInsideLine = endsInsideLine(data);
    d.findRecords();
    // The lines before the first record tell whether the text is GEDCOM at all.
    const TreePart head = d.buildSpans(0, 1);
    if (head.refused || (d.records.empty() && !head.seenValidLine)) {
        document = failed(std::move(document), GedcomIssueKey::ErrorNotGedcom);
        d.records.clear();
        return stream;
    }
    document.lineCount = d.lastLine;
    if (d.prepared.anselLater) {
        for (GedcomIssue &issue : document.issues) {
            issue.value = decodeAnsel(issue.value, d.prepared.invalidBytes);
            issue.lines = decodeAnsel(issue.lines, d.prepared.invalidBytes);
        }
    }
    document.status = GedcomDocument::Status::Ok;
    return stream;
}
