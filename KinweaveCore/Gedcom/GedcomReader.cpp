#include "GedcomReader.h"

#include <QFile>
#include <QHash>

#include <algorithm>

namespace {

constexpr int kShortValueLength = 80;

QString shortened(QStringView text)
{
    if (text.size() <= kShortValueLength)
        return text.toString();
    return text.left(kShortValueLength - 1).toString() + QChar(0x2026);
}

template<typename Ch>
inline bool isBlank(Ch c)
{
    if constexpr (sizeof(Ch) > 1) {
        if (c == 0xFEFF)
            return true;
    }
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

template<typename Ch>
inline bool isDigit(Ch c)
{
    return c >= '0' && c <= '9';
}

template<typename Ch>
inline bool isTagCharacter(Ch c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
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
    while (p < end && isBlank(*p))
        ++p;
    if (p == end || !isDigit(*p))
        return false;
    int level = 0;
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
bool tagIs(const LineFields<Ch> &fields, const char *tag)
{
    const qsizetype length = qsizetype(qstrlen(tag));
    if (fields.tagLength != length)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        Ch c = fields.tag[i];
        if (c >= 'a' && c <= 'z')
            c = Ch(c - 'a' + 'A');
        if (c != Ch(tag[i]))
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
            if (inHeader || !tagIs(fields, "HEAD"))
                break;
            inHeader = true;
            continue;
        }
        if (fields.level == 1) {
            inGedc = tagIs(fields, "GEDC");
            if (tagIs(fields, "CHAR") && facts.charset.isEmpty())
                facts.charset = toQString(fields.value, fields.valueLength);
        } else if (fields.level == 2 && inGedc && tagIs(fields, "VERS") && facts.version.isEmpty()) {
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

// Builds the record tree from decoded text, one line at a time.
class TreeBuilder
{
public:
    TreeBuilder(GedcomDocument &document)
        : m_document(document)
        , m_gedcom7(document.isGedcom7())
    {
    }

    // Returns false when the text is not GEDCOM at all (its first line is none).
    bool build(const QString &text)
    {
        const auto *data = reinterpret_cast<const char16_t *>(text.constData());
        const char16_t *p = data;
        const char16_t *end = data + text.size();
        int lineNumber = 0;
        while (p < end) {
            const char16_t *lineStart = p;
            while (p < end && *p != '\n' && *p != '\r')
                ++p;
            const char16_t *lineEnd = p;
            if (p < end) {
                if (*p == '\r' && p + 1 < end && p[1] == '\n')
                    p += 2;
                else
                    ++p;
            }
            ++lineNumber;
            if (!handleLine(lineStart, lineEnd, lineNumber))
                return false;
        }
        closeTo(0);
        flushPendingIssue();
        if (m_linesAfterTrailer > 0) {
            GedcomIssue issue;
            issue.line = m_firstLineAfterTrailer;
            issue.lineCount = m_linesAfterTrailer;
            issue.key = QString::fromLatin1(GedcomIssueKey::DataAfterTrailer);
            issue.arguments = {QString::number(m_linesAfterTrailer)};
            m_document.issues.append(issue);
        }
        m_document.lineCount = lineNumber;
        return m_seenValidLine;
    }

    bool seenTrailer() const { return m_seenTrailer; }

private:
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
        if (!splitLine(p, end, fields)) {
            if (!m_seenValidLine)
                return false;
            handleInvalidLine(QStringView(p, end), lineNumber);
            return true;
        }
        m_seenValidLine = true;
        addLine(fields, lineNumber);
        return true;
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
        if (!binary && last && isTextTag(last->tag)) {
            flushPendingIssue();
            last->value += QLatin1Char('\n') + text.toString();
            ++last->continuationLines;
            GedcomIssue issue = lineIssue(GedcomIssue::Kind::Repaired, GedcomIssueKey::LineJoinedToPrevious,
                lineNumber, last->tag, text);
            m_document.issues.append(issue);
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
            QString(), binary ? QStringView() : text);
        m_pendingIssue.arguments = {QStringLiteral("1")};
        if (!binary)
            m_pendingIssue.lines = text.toString();
        m_pendingInvalid = true;
        m_lastLineOpen = false;
    }

    static bool isTextTag(const QString &tag)
    {
        return tag == u"NOTE" || tag == u"TEXT" || tag == u"SNOTE" || tag == u"PUBL" || tag == u"AUTH"
            || tag == u"TITL" || tag == u"COMM" || tag == u"_TEXT";
    }

    GedcomIssue lineIssue(
        GedcomIssue::Kind kind, const char *key, int lineNumber, const QString &tag, QStringView value)
    {
        GedcomIssue issue;
        issue.kind = kind;
        issue.line = lineNumber;
        issue.tag = tag;
        issue.path = m_depth == 0 ? tag : m_frames.front().node.tag + QLatin1Char('.') + tag;
        issue.recordXref = m_depth == 0 ? QString() : m_frames.front().node.xref;
        issue.value = shortened(value);
        issue.key = QString::fromLatin1(key);
        return issue;
    }

    void flushPendingIssue()
    {
        if (m_pendingInvalid || m_pendingOrphan)
            m_document.issues.append(m_pendingIssue);
        m_pendingInvalid = false;
        m_pendingOrphan = false;
    }

    struct InternedTag
    {
        QString tag;
        quint64 key;
    };

    InternedTag internTag(const char16_t *tag, qsizetype length)
    {
        const QStringView view(tag, length);
        auto it = m_tags.constFind(view);
        if (it != m_tags.constEnd())
            return it.value();
        const QString upper = view.toString().toUpper();
        const InternedTag interned {upper, gedcomTagKey(upper)};
        m_tags.insert(view, interned);
        return interned;
    }

    QString makeValue(QStringView raw) const
    {
        if (m_gedcom7) {
            // GEDCOM 7 escapes only a leading "@" (as "@@").
            if (raw.startsWith(u"@@"))
                return raw.mid(1).toString();
            return raw.toString();
        }
        if (!raw.contains(u'@'))
            return raw.toString();
        return unescapeGedcom5(raw);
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
        return !value.mid(1, value.size() - 2).contains(u'@');
    }

    void addLine(const LineFields<char16_t> &fields, int lineNumber)
    {
        const InternedTag interned = internTag(fields.tag, fields.tagLength);
        const QString &tag = interned.tag;
        const quint64 key = interned.key;
        const QStringView rawValue(fields.value, fields.valueLength);
        int level = fields.level;

        if (level == 0) {
            flushPendingIssue();
            closeTo(0);
            m_lastLineOpen = false;
            if (key == u"CONC"_tag || key == u"CONT"_tag) {
                GedcomIssue issue = lineIssue(GedcomIssue::Kind::NotTaken,
                    GedcomIssueKey::ContinuationWithoutParent, lineNumber, tag, rawValue);
                issue.arguments = {QStringLiteral("1")};
                issue.lines = QStringLiteral("0 ") + tag;
                if (!rawValue.isEmpty())
                    issue.lines += QLatin1Char(' ') + rawValue.toString();
                m_document.issues.append(issue);
                return;
            }
            GedcomNode &record = open();
            fillNode(record, 0, lineNumber, fields, interned, rawValue);
            m_lastLineOpen = true;
            if (key == u"TRLR"_tag)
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
            m_document.issues.append(issue);
            level = m_depth;
        }
        closeTo(level);
        GedcomNode *parent = top();

        if (key == u"CONT"_tag || key == u"CONC"_tag) {
            if (key == u"CONC"_tag && m_gedcom7) {
                m_document.issues.append(lineIssue(
                    GedcomIssue::Kind::Repaired, GedcomIssueKey::ConcInGedcom7, lineNumber, tag, rawValue));
            }
            if (key == u"CONT"_tag)
                parent->value += QLatin1Char('\n');
            parent->value += makeValue(rawValue);
            ++parent->continuationLines;
            m_lastLineOpen = true;
            return;
        }

        GedcomNode &node = open();
        fillNode(node, level, lineNumber, fields, interned, rawValue);
        m_lastLineOpen = true;
    }

    // The open lines are kept on a stack of frames; a line's children gather in its frame and
    // move into the line's own vector, sized once, when the line closes.
    struct Frame
    {
        GedcomNode node;
        std::vector<GedcomNode> children;
    };

    GedcomNode *top() { return m_depth > 0 ? &m_frames[size_t(m_depth - 1)].node : nullptr; }

    GedcomNode &open()
    {
        if (m_frames.size() <= size_t(m_depth))
            m_frames.emplace_back();
        return m_frames[size_t(m_depth++)].node;
    }

    void closeTo(int depth)
    {
        while (m_depth > depth) {
            Frame &frame = m_frames[size_t(m_depth - 1)];
            if (!frame.children.empty()) {
                frame.node.children.reserve(frame.children.size());
                std::move(
                    frame.children.begin(), frame.children.end(), std::back_inserter(frame.node.children));
                frame.children.clear();
            }
            --m_depth;
            if (m_depth == 0)
                m_document.records.push_back(std::move(frame.node));
            else
                m_frames[size_t(m_depth - 1)].children.push_back(std::move(frame.node));
            frame.node = GedcomNode();
        }
    }

    void fillNode(GedcomNode &node, int level, int lineNumber, const LineFields<char16_t> &fields,
        const InternedTag &tag, QStringView rawValue)
    {
        node.level = level;
        node.line = lineNumber;
        node.tag = tag.tag;
        node.tagKey = tag.key;
        if (fields.xrefLength > 0)
            node.xref = QString(reinterpret_cast<const QChar *>(fields.xref), fields.xrefLength);
        const QStringView trimmed = rawValue.trimmed();
        if (isPointerValue(trimmed)) {
            const QStringView target = trimmed.mid(1, trimmed.size() - 2);
            if (m_gedcom7 && target == u"VOID")
                node.isVoidPointer = true;
            else
                node.pointer = target.toString();
        } else {
            node.value = makeValue(rawValue);
        }
    }

    GedcomDocument &m_document;
    const bool m_gedcom7;
    std::vector<Frame> m_frames; // the record and its open sub-lines, by level
    int m_depth = 0;
    bool m_lastLineOpen = false; // the top frame holds the last line read (a broken text line may join it)
    QHash<QStringView, InternedTag> m_tags;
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

void decodeAnselValues(GedcomNode &node, qsizetype &invalidBytes)
{
    node.value = decodeAnsel(node.value, invalidBytes);
    node.xref = decodeAnsel(node.xref, invalidBytes);
    node.pointer = decodeAnsel(node.pointer, invalidBytes);
    for (GedcomNode &child : node.children)
        decodeAnselValues(child, invalidBytes);
}

GedcomDocument failed(GedcomDocument document, const char *key, const QStringList &arguments = {})
{
    document.status = GedcomDocument::Status::Failed;
    document.errorKey = QString::fromLatin1(key);
    document.errorArguments = arguments;
    document.records.clear();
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
    return readData(file.readAll());
}

GedcomDocument GedcomReader::readData(const QByteArray &data)
{
    m_customEncodingChosen = GedcomEncoding::None;
    GedcomDocument document;
    document.byteCount = data.size();

    QByteArray bytes = data;
    GedcomEncoding encoding = GedcomEncoding::None;
    bool unicodeFromBytes = true;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = GedcomEncoding::Utf8;
        bytes.remove(0, 3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = GedcomEncoding::Utf16LittleEndian;
        bytes.remove(0, 2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = GedcomEncoding::Utf16BigEndian;
        bytes.remove(0, 2);
    } else {
        encoding = utf16FromZeroPattern(bytes);
        unicodeFromBytes = encoding != GedcomEncoding::None;
    }
    document.hadByteOrderMark = bytes.size() != data.size();

    bool onlyBlanks = true;
    for (char c : bytes) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != 0) {
            onlyBlanks = false;
            break;
        }
    }
    if (onlyBlanks)
        return failed(std::move(document), GedcomIssueKey::ErrorEmptyFile);

    QString text;
    qsizetype invalidBytes = 0;
    bool anselLater = false;
    if (unicodeFromBytes) {
        text = GedcomTextDecoder::decode(bytes, encoding, &invalidBytes);
        const HeaderFacts facts = scanHeaderText(text);
        document.declaredCharset = facts.charset;
        document.gedcomVersion = facts.version;
    } else {
        if (!startsLikeGedcom(bytes))
            return failed(std::move(document), GedcomIssueKey::ErrorNotGedcom);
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
        } else if (GedcomTextDecoder::isValidUtf8(bytes)) {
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
            if (m_askForEncoding) {
                const GedcomEncoding answer = m_askForEncoding(proposal, m_previouslyUsedEncoding);
                if (answer == GedcomEncoding::None) {
                    document.status = GedcomDocument::Status::Cancelled;
                    document.errorKey = QString::fromLatin1(GedcomIssueKey::ErrorCancelled);
                    return document;
                }
                if (!GedcomTextDecoder::isSupported(answer)) {
                    return failed(std::move(document), GedcomIssueKey::ErrorUnsupportedEncoding,
                        {QString::number(quint64(answer))});
                }
                m_customEncodingChosen = answer;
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
        text = ascii || anselLater ? QString::fromLatin1(bytes)
                                   : GedcomTextDecoder::decode(bytes, encoding, &invalidBytes);
    }
    document.encoding = encoding;
    document.majorVersion = document.gedcomVersion.startsWith(u'7') ? 7 : 5;

    TreeBuilder builder(document);
    if (!builder.build(text))
        return failed(std::move(document), GedcomIssueKey::ErrorNotGedcom);
    if (anselLater) {
        for (GedcomNode &record : document.records)
            decodeAnselValues(record, invalidBytes);
        for (GedcomIssue &issue : document.issues) {
            issue.value = decodeAnsel(issue.value, invalidBytes);
            issue.lines = decodeAnsel(issue.lines, invalidBytes);
        }
    }
    if (invalidBytes > 0) {
        document.issues.append(fileIssue(GedcomIssue::Kind::Notice, GedcomIssueKey::InvalidBytes,
            {QString::number(invalidBytes), GedcomTextDecoder::nameOfEncoding(encoding)}));
    }

    if (document.records.empty() || document.records.front().tag != u"HEAD")
        document.issues.prepend(fileIssue(GedcomIssue::Kind::Notice, GedcomIssueKey::MissingHeader, {}));
    if (!builder.seenTrailer())
        document.issues.append(fileIssue(GedcomIssue::Kind::Notice, GedcomIssueKey::MissingTrailer, {}));
    document.status = GedcomDocument::Status::Ok;
    return document;
}
