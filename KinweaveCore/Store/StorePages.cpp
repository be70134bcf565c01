#include "KinweaveCore/Store/StorePages.h"

#include "KinweaveCore/Store/TableRows.h"

#include <QByteArray>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Numbers of the file format, read as the load's reading of the pages reads them.
using TableRows::be16;
using TableRows::be32;
using TableRows::varint;

// The same for the keys and payload sizes that begin a cell: keys from 16384 on take three bytes.
inline int cellVarint(const uchar *p, const uchar *end, quint64 *value)
{
    if (p + 2 < end && p[0] >= 0x80 && p[1] >= 0x80 && p[2] < 0x80) {
        *value = (quint64(p[0] & 0x7f) << 14) | (quint64(p[1] & 0x7f) << 7) | p[2];
        return 3;
    }
    return varint(p, end, value);
}

// The bytes a value of a serial type takes in the record's body.
constexpr quint64 serialTypeSize(quint64 type)
{
    constexpr quint8 small[12] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    return type < 12 ? small[type] : (type - 12) / 2;
}

// Kinds of value, as a column's affinity tells them apart (blobs are none of them).
enum : quint8 { NullValue = 1, NumberValue = 2, TextValue = 4 };

// Size and kind of every serial type of one byte, the types of nearly every value; a byte that
// begins a longer type is of a kind of its own, which every column watches for.
enum : quint8 { LongType = 8 };
struct SmallTypes
{
    quint8 size[256];
    quint8 kind[256];
};
constexpr SmallTypes smallTypes = [] {
    SmallTypes types {};
    for (quint64 type = 0; type < 256; ++type) {
        types.size[type] = type < 128 ? quint8(serialTypeSize(type)) : 0;
        types.kind[type] = type >= 128              ? LongType
            : type == 0 || type == 10 || type == 11 ? NullValue
            : type < 10                             ? NumberValue
            : type >= 13 && (type & 1)              ? TextValue
                                                    : 0;
    }
    return types;
}();

// The trees of the schema, each with what its records are read for.
struct Tree
{
    QString name;
    quint32 root = 0;
    bool table = true;
    // Of a table, by field of its records (the rows' key is none: it stands for itself), what SQLite
    // reads of each value: whether it must be there, and its column's affinity.
    struct Column
    {
        quint8 watch = 0; // the kinds of value (below) SQLite's check looks closely at in the column
    };
    std::vector<Column> columns;
    std::vector<quint8> watches; // the columns' watch, with room to read them 16 at a time
    std::vector<QByteArray> names; // of the columns, with their affinities
    std::vector<char> affinities;
    qint64 lastNotNull = -1; // the last field that must hold a value
    int key = -1; // the column that stands for the rows' key, of a table whose key is its rowid
};

// The affinity SQLite gives a column of a declared type.
char affinityOf(QByteArray type)
{
    type = type.toUpper();
    if (type.contains("INT"))
        return 'I';
    if (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT"))
        return 'T';
    if (type.isEmpty() || type.contains("BLOB"))
        return 'B';
    if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB"))
        return 'R';
    return 'N';
}

// Whether a column of numeric affinity would have made a number of the text: SQLite never keeps
// such a text in one.
bool looksNumeric(const uint8_t *p, quint64 size)
{
    const auto space = [](uint8_t c) {
        return c == ' ' || (c >= '\t' && c <= '\r');
    };
    const uint8_t *end = p + size;
    while (p < end && space(*p))
        ++p;
    while (end > p && space(end[-1]))
        --end;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    int digits = 0;
    while (p < end && *p >= '0' && *p <= '9')
        ++p, ++digits;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p, ++digits;
    }
    if (!digits)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        int exponent = 0;
        while (p < end && *p >= '0' && *p <= '9')
            ++p, ++exponent;
        if (!exponent)
            return false;
    }
    return p == end;
}

// SQLite reads no deeper than this many levels of a tree: a deeper one is damage.
constexpr int maxDepth = 20;

// Adds the body sizes of count one-byte serial types to *offset; false where one is of a kind its
// column watches for, or begins a longer type. Sixteen bytes must be readable at types and watches
// from each multiple of 16 below count.
inline bool scanTypes(const uint8_t *types, quint64 count, const quint8 *watches, quint64 *offset)
{
#if defined(__SSE2__)
    // Sixteen at a time: the headers of a tree's rows are mostly 10 to 30 bytes.
    alignas(16) static constexpr uint8_t lanes[32] = {
        0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    const auto load = [](const void *p) {
        return _mm_loadu_si128(static_cast<const __m128i *>(p));
    };
    const auto bytes = [](int v) {
        return _mm_set1_epi8(char(v));
    };
    const __m128i zero = _mm_setzero_si128();
    __m128i sums = zero;
    __m128i found = zero;
    for (quint64 at = 0; at < count; at += 16) {
        const quint64 left = count - at;
        const __m128i valid = left >= 16 ? bytes(0xff) : load(lanes + 16 - left);
        const __m128i t = _mm_and_si128(load(types + at), valid);
        if (_mm_movemask_epi8(t))
            return false;
        // 1 to 4: as many bytes; 5: 6; 6 and 7: 8; from 12 on, (type - 12) / 2; the others none.
        const __m128i positive = _mm_cmpgt_epi8(t, zero);
        __m128i size = _mm_and_si128(_mm_cmpgt_epi8(t, bytes(11)),
            _mm_and_si128(_mm_srli_epi16(_mm_sub_epi8(t, bytes(12)), 1), bytes(0x7f)));
        size = _mm_or_si128(size, _mm_and_si128(_mm_and_si128(positive, _mm_cmplt_epi8(t, bytes(5))), t));
        size = _mm_or_si128(size, _mm_and_si128(_mm_cmpeq_epi8(t, bytes(5)), bytes(6)));
        size = _mm_or_si128(size,
            _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(t, bytes(6)), _mm_cmpeq_epi8(t, bytes(7))), bytes(8)));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(size, zero));
        // NULL: 0, 10 and 11; numbers: 1 to 9; texts: odd from 13 on.
        const __m128i null = _mm_or_si128(_mm_cmpeq_epi8(t, zero),
            _mm_and_si128(_mm_cmpgt_epi8(t, bytes(9)), _mm_cmplt_epi8(t, bytes(12))));
        const __m128i number = _mm_and_si128(positive, _mm_cmplt_epi8(t, bytes(10)));
        const __m128i text =
            _mm_and_si128(_mm_cmpgt_epi8(t, bytes(12)), _mm_cmpeq_epi8(_mm_and_si128(t, bytes(1)), bytes(1)));
        const __m128i kinds = _mm_or_si128(_mm_and_si128(null, bytes(NullValue)),
            _mm_or_si128(_mm_and_si128(number, bytes(NumberValue)), _mm_and_si128(text, bytes(TextValue))));
        found = _mm_or_si128(found, _mm_and_si128(_mm_and_si128(kinds, valid), load(watches + at)));
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(found, zero)) != 0xffff)
        return false;
    *offset += quint64(_mm_cvtsi128_si64(sums)) + quint64(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    return true;
#else
    quint8 found = 0;
    for (quint64 at = 0; at < count; ++at) {
        const quint8 type = types[at];
        *offset += smallTypes.size[type];
        found |= smallTypes.kind[type] & (watches[at] | LongType);
    }
    return !found;
#endif
}

class Checker
{
public:
    Checker(sqlite3_file *file, quint32 pageSize, quint32 usable, quint32 pageCount)
        : m_file(file)
        , m_pageSize(pageSize)
        , m_usable(usable)
        , m_pageCount(pageCount)
        , m_used(size_t(pageCount) + 1, false)
        , m_levels(maxDepth)
    {
        // The page of the file's lock bytes belongs to no tree.
        const quint64 lockPage = quint64(0x40000000) / pageSize + 1;
        if (lockPage <= pageCount)
            m_used[lockPage] = true;
        m_tableMaxLocal = usable - 35;
        m_indexMaxLocal = (usable - 12) * 64 / 255 - 23;
        m_minLocal = (usable - 12) * 32 / 255 - 23;
    }

    bool freeList(quint32 trunk, quint32 expected);
    bool tree(const Tree &tree);
    bool allPagesUsed();

    QStringList problems;
    int ioError = SQLITE_OK;

private:
    bool fail(const QString &text)
    {
        problems.append(text);
        return false;
    }
    bool read(quint32 page, quint32 offset, void *into, int size)
    {
        const int rc = m_file->pMethods->xRead(
            m_file, into, size, sqlite3_int64(page - 1) * m_pageSize + sqlite3_int64(offset));
        // A page the file ends in reads as SQLite reads it: the rest zero, as the file layer fills it.
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) {
            ioError = rc;
            return fail(QStringLiteral("page %1 could not be read (%2)").arg(page).arg(sqlite3_errstr(rc)));
        }
        return true;
    }
    // Takes a page for one place: it lies in the file and has no other.
    bool take(quint32 page, quint32 from)
    {
        if (page < 1 || page > m_pageCount)
            return fail(QStringLiteral("invalid page number %1 on page %2").arg(page).arg(from));
        if (m_used[page])
            return fail(QStringLiteral("2nd reference to page %1 (on page %2)").arg(page).arg(from));
        m_used[page] = true;
        return true;
    }
    // The bytes of a payload of `size` kept on the page, the rest in overflow pages.
    quint64 localSize(quint64 size, quint32 maxLocal) const
    {
        if (size <= maxLocal)
            return size;
        const quint64 k = m_minLocal + (size - m_minLocal) % (m_usable - 4);
        return k <= maxLocal ? k : m_minLocal;
    }
    bool overflowChain(quint32 first, quint64 payload, quint64 local, quint32 from);
    bool overflowBytes(quint32 first, quint64 needed, std::vector<uint8_t> *bytes);
    bool record(const Tree &tree, const uint8_t *start, quint64 local, quint64 payload, quint32 overflow,
        quint32 page);
    bool recordSlowly(const Tree &tree, const uint8_t *start, quint64 local, quint64 payload,
        quint32 overflow, quint32 page);
    int subtree(const Tree &tree, quint32 page, int level);

    sqlite3_file *m_file;
    const quint32 m_pageSize;
    const quint32 m_usable;
    const quint32 m_pageCount;
    quint32 m_tableMaxLocal = 0;
    quint32 m_indexMaxLocal = 0;
    quint32 m_minLocal = 0;
    std::vector<bool> m_used;
    // Each level's page, its cells' children and keys (of a table), kept while its subtrees are read.
    struct Level
    {
        std::vector<uint8_t> page;
        std::vector<std::pair<quint32, qint64>> children;
    };
    std::vector<Level> m_levels;
    // The bytes of a page in use, [from, to): by cells, and by free blocks.
    std::vector<std::pair<quint32, quint32>> m_spans;
    std::vector<std::pair<quint32, quint32>> m_blocks;
    std::vector<uint8_t> m_payload; // a record's first bytes where they run into overflow pages
    // The last key of the table met so far, in the order of the keys.
    qint64 m_lastKey = 0;
    bool m_hasLastKey = false;
};

bool Checker::freeList(quint32 trunk, quint32 expected)
{
    quint64 count = 0;
    std::vector<uint8_t> leaves;
    for (quint32 from = 1; trunk != 0;) {
        if (!take(trunk, from))
            return false;
        ++count;
        uint8_t head[8];
        if (!read(trunk, 0, head, sizeof head))
            return false;
        const quint32 n = be32(head + 4);
        if (n > m_usable / 4 - 2)
            return fail(QStringLiteral("freelist leaf count too big on page %1").arg(trunk));
        leaves.resize(size_t(n) * 4);
        if (n && !read(trunk, 8, leaves.data(), int(leaves.size())))
            return false;
        for (quint32 i = 0; i < n; ++i) {
            if (!take(be32(leaves.data() + 4 * i), trunk))
                return false;
        }
        count += n;
        if (count > expected)
            break;
        from = trunk;
        trunk = be32(head);
    }
    if (count != expected)
        return fail(QStringLiteral("freelist size is %1 but should be %2").arg(count).arg(expected));
    return true;
}

bool Checker::overflowChain(quint32 first, quint64 payload, quint64 local, quint32 from)
{
    const quint64 expected = (payload - local + m_usable - 5) / (m_usable - 4);
    quint64 count = 0;
    for (quint32 page = first; page != 0;) {
        if (!take(page, from))
            return false;
        if (++count > expected)
            break;
        uint8_t next[4];
        if (!read(page, 0, next, sizeof next))
            return false;
        from = page;
        page = be32(next);
    }
    if (count != expected)
        return fail(QStringLiteral("overflow list length is %1 but should be %2 (from page %3)")
                        .arg(count)
                        .arg(expected)
                        .arg(first));
    return true;
}

// The first bytes of a payload past its page, from its overflow pages (already found whole).
bool Checker::overflowBytes(quint32 first, quint64 needed, std::vector<uint8_t> *bytes)
{
    std::vector<uint8_t> page(m_pageSize);
    for (quint32 at = first; at != 0 && needed > 0;) {
        if (!read(at, 0, page.data(), int(m_pageSize)))
            return false;
        const quint64 take = std::min<quint64>(needed, m_usable - 4);
        bytes->insert(bytes->end(), page.begin() + 4, page.begin() + 4 + qsizetype(take));
        needed -= take;
        at = be32(page.data());
    }
    return true;
}

bool Checker::record(
    const Tree &tree, const uint8_t *start, quint64 local, quint64 payload, quint32 overflow, quint32 page)
{
    // The common record in one pass over its header, a byte a type; anything else, or anything
    // found, is looked at closely.
    const quint64 headerSize = local ? start[0] : 0x80;
    if (headerSize >= 0x80 || headerSize == 0 || headerSize > local || headerSize > payload)
        return recordSlowly(tree, start, local, payload, overflow, page);
    const quint64 end = std::min<quint64>(headerSize, tree.columns.size() + 1);
    quint64 offset = headerSize;
    if (!scanTypes(start + 1, end - 1, tree.watches.data(), &offset) || qint64(end) <= tree.lastNotNull + 1
        || (end == headerSize ? offset != payload : offset > payload))
        return recordSlowly(tree, start, local, payload, overflow, page);
    return true;
}

bool Checker::recordSlowly(
    const Tree &tree, const uint8_t *start, quint64 local, quint64 payload, quint32 overflow, quint32 page)
{
    // The payload's first bytes, from its overflow pages too where it runs into them (rare: a
    // header that long, or a text read whole).
    const uint8_t *bytes = start;
    quint64 available = local;
    const auto reach = [&](quint64 size) {
        if (size <= available)
            return true;
        m_payload.assign(start, start + local);
        if (!overflowBytes(overflow, std::min(size, payload) - local, &m_payload))
            return false;
        bytes = m_payload.data();
        available = m_payload.size();
        return size <= available;
    };
    const auto malformed = [&] {
        return fail(QStringLiteral("malformed record in %1 on page %2").arg(tree.name).arg(page));
    };
    quint64 headerSize = 0;
    const int n = varint(bytes, bytes + available, &headerSize);
    if (!n || headerSize < quint64(n) || headerSize > payload)
        return malformed();
    if (!reach(headerSize))
        return ioError == SQLITE_OK && malformed();
    quint64 offset = headerSize;
    quint64 at = quint64(n);
    size_t field = 0;
    const Tree::Column *columns = tree.columns.data();
    const size_t count = tree.columns.size();
    for (; at < headerSize && field < count; ++field) {
        // Nearly every type is a byte of its own.
        quint64 type = bytes[at];
        if (type < 0x80) {
            ++at;
        } else {
            const int k = varint(bytes + at, bytes + available, &type);
            if (!k)
                return malformed();
            at += quint64(k);
        }
        const quint64 size = type < 128 ? smallTypes.size[type] : serialTypeSize(type);
        const quint8 kind = type < 128 ? smallTypes.kind[type] : (type & 1 ? TextValue : 0);
        if (kind & columns[field].watch & ~LongType) {
            if (kind == NullValue)
                return fail(QStringLiteral("NULL value in %1 on page %2").arg(tree.name).arg(page));
            // What the column's affinity would have turned into another kind of value.
            if (kind == NumberValue)
                return fail(QStringLiteral("NUMERIC value in %1 on page %2").arg(tree.name).arg(page));
            if (offset + size <= payload) {
                if (!reach(offset + size))
                    return ioError == SQLITE_OK && malformed();
                if (looksNumeric(bytes + offset, size))
                    return fail(QStringLiteral("TEXT value in %1 on page %2").arg(tree.name).arg(page));
            }
        }
        offset += size;
    }
    // Fields missing at the end read as NULL.
    for (size_t i = field; i < count; ++i) {
        if (columns[i].watch & NullValue)
            return fail(QStringLiteral("NULL value in %1 on page %2").arg(tree.name).arg(page));
    }
    // A header read to its end describes the whole payload; one read only partly, no more than it.
    if (at > headerSize || (at == headerSize && offset != payload) || offset > payload)
        return malformed();
    return true;
}

// Answers the level of the subtree's leaves, -1 when a problem was found.
int Checker::subtree(const Tree &tree, quint32 page, int level)
{
    const auto problem = [&](const QString &what) {
        fail(QStringLiteral("page %1 of %2: %3").arg(page).arg(tree.name, what));
        return -1;
    };
    if (level >= maxDepth)
        return problem(QStringLiteral("deeper than %1 pages").arg(maxDepth));
    Level &at = m_levels[size_t(level)];
    // Room past the page for the reading of a record's types 16 at a time.
    at.page.resize(m_pageSize + 16);
    if (!read(page, 0, at.page.data(), int(m_pageSize)))
        return -1;
    const uint8_t *data = at.page.data();
    const quint32 hdr = page == 1 ? 100 : 0;
    bool leaf = false;
    bool table = false;
    switch (data[hdr]) {
    case 2:
        break;
    case 5:
        table = true;
        break;
    case 10:
        leaf = true;
        break;
    case 13:
        leaf = table = true;
        break;
    default:
        return problem(QStringLiteral("not a page of a tree (kind %1)").arg(data[hdr]));
    }
    if (table != tree.table)
        return problem(table ? QStringLiteral("a page of a table in an index")
                             : QStringLiteral("a page of an index in a table"));
    const quint32 cells = be16(data + hdr + 3);
    if (cells == 0 && level > 0)
        return problem(QStringLiteral("no cells"));
    quint32 top = be16(data + hdr + 5);
    if (top == 0)
        top = 65536;
    const quint32 pointers = hdr + (leaf ? 8 : 12);
    if (pointers + 2 * quint64(cells) > top || top > m_usable)
        return problem(QStringLiteral("cell content from %1 with %2 cells").arg(top).arg(cells));

    // The bytes in use: every cell and free block, none twice.
    m_spans.clear();
    m_blocks.clear();
    for (quint32 block = be16(data + hdr + 1), last = 0; block != 0;) {
        if (block <= last || block < top || block > m_usable - 4)
            return problem(QStringLiteral("a free block at %1").arg(block));
        const quint32 size = be16(data + block + 2);
        if (size < 4 || block + size > m_usable)
            return problem(QStringLiteral("a free block of %1 bytes at %2").arg(size).arg(block));
        m_blocks.push_back({block, block + size});
        last = block + size - 1;
        block = be16(data + block);
    }
    const uint8_t *end = data + m_usable;
    const quint32 maxLocal = table ? m_tableMaxLocal : m_indexMaxLocal;
    at.children.clear();
    for (quint32 i = 0; i < cells; ++i) {
        const quint32 pc = be16(data + pointers + 2 * i);
        if (pc < top || pc > m_usable - 4)
            return problem(QStringLiteral("cell %1 at %2, out of range").arg(i).arg(pc));
        const uint8_t *cell = data + pc;
        const uint8_t *p = cell;
        quint32 child = 0;
        if (!leaf) {
            child = be32(p);
            p += 4;
        }
        quint64 payload = 0;
        quint64 key = 0;
        bool hasPayload = true;
        int n = 0;
        if (table && !leaf) {
            hasPayload = false;
            n = cellVarint(p, end, &key);
            p += n;
        } else {
            n = cellVarint(p, end, &payload);
            p += n;
            if (n && table) {
                n = cellVarint(p, end, &key);
                p += n;
            }
        }
        if (!n)
            return problem(QStringLiteral("cell %1 at %2 runs off the page").arg(i).arg(pc));
        // SQLite keeps no payload of 2 GiB or more.
        if (payload > 0x7fffffff)
            return problem(QStringLiteral("cell %1 at %2 of %3 bytes").arg(i).arg(pc).arg(payload));
        quint64 local = 0;
        quint32 overflow = 0;
        quint64 size = quint64(p - cell);
        if (hasPayload) {
            local = localSize(payload, maxLocal);
            size += local + (local < payload ? 4 : 0);
        }
        size = std::max<quint64>(size, 4);
        if (pc + size > m_usable)
            return problem(QStringLiteral("cell %1 at %2 extends off the page").arg(i).arg(pc));
        m_spans.push_back({pc, quint32(pc + size)});
        if (local < payload) {
            overflow = be32(p + local);
            if (!overflowChain(overflow, payload, local, page))
                return -1;
        }
        if (table && leaf) {
            // Keys ascend through the tree, from leaf to leaf (a divider is checked after its
            // subtree).
            const auto k = qint64(key);
            if (m_hasLastKey && k <= m_lastKey)
                return problem(QStringLiteral("key %1 out of order").arg(k));
            m_lastKey = k;
            m_hasLastKey = true;
            if (!record(tree, p, local, payload, overflow, page))
                return -1;
        }
        if (!leaf)
            at.children.push_back({child, qint64(key)});
    }
    // Cells are written from the page's end down, so their offsets mostly descend; the free
    // blocks ascend.
    if (!std::is_sorted(m_spans.begin(), m_spans.end())) {
        if (std::is_sorted(m_spans.rbegin(), m_spans.rend()))
            std::reverse(m_spans.begin(), m_spans.end());
        else
            std::sort(m_spans.begin(), m_spans.end());
    }
    if (!m_blocks.empty()) {
        const auto cells = std::ptrdiff_t(m_spans.size());
        m_spans.insert(m_spans.end(), m_blocks.begin(), m_blocks.end());
        std::inplace_merge(m_spans.begin(), m_spans.begin() + cells, m_spans.end());
    }
    quint32 fragments = 0;
    quint32 from = top;
    for (const auto &[first, last] : m_spans) {
        if (first < from)
            return problem(QStringLiteral("multiple uses for byte %1").arg(first));
        fragments += first - from;
        from = last;
    }
    fragments += m_usable - from;
    if (fragments != data[hdr + 7])
        return problem(
            QStringLiteral("fragmentation of %1 bytes reported as %2").arg(fragments).arg(data[hdr + 7]));
    if (leaf)
        return level;

    // The subtrees in the order of their keys, each followed by its divider; the right-most last.
    at.children.push_back({be32(data + hdr + 8), 0});
    int depth = -1;
    for (size_t i = 0; i < at.children.size(); ++i) {
        const auto [child, key] = m_levels[size_t(level)].children[i];
        const bool right = i + 1 == m_levels[size_t(level)].children.size();
        if (!take(child, page))
            return -1;
        const int below = subtree(tree, child, level + 1);
        if (below < 0)
            return -1;
        if (depth >= 0 && below != depth)
            return problem(QStringLiteral("child page depth differs at page %1").arg(child));
        depth = below;
        // A divider may equal the last key below it, never a key after it.
        if (table && !right) {
            if (m_hasLastKey && key < m_lastKey)
                return problem(QStringLiteral("key %1 out of order").arg(key));
            m_lastKey = key;
            m_hasLastKey = true;
        }
    }
    return depth;
}

bool Checker::tree(const Tree &tree)
{
    m_hasLastKey = false;
    return take(tree.root, 0) && subtree(tree, tree.root, 0) >= 0;
}

bool Checker::allPagesUsed()
{
    for (quint32 page = 1; page <= m_pageCount; ++page) {
        if (!m_used[page])
            return fail(QStringLiteral("page %1 is never used").arg(page));
    }
    return true;
}

// A statement's words in capitals, names in quotes left out.
QByteArray unquotedWords(const QByteArray &sql)
{
    QByteArray words;
    char quote = 0;
    for (const char c : sql) {
        if (quote) {
            quote = c == quote ? 0 : quote;
            continue;
        }
        if (c == '"' || c == '\'' || c == '`' || c == '[') {
            quote = c == '[' ? ']' : c;
            continue;
        }
        words.append(c);
    }
    return words.toUpper();
}

// Whether a table's statement asks SQLite's check for more than this one reads: constraints of
// values, defaults, computed columns, another layout.
bool asksForMore(const QByteArray &sql)
{
    const QByteArray words = unquotedWords(sql);
    for (const char *word : {"CHECK", "DEFAULT", "GENERATED", " AS ", "WITHOUT", "STRICT"}) {
        if (words.contains(word))
            return true;
    }
    return false;
}

// The trees the schema names. False with an empty problem when a table asks for more than this
// check reads.
bool schemaTrees(sqlite3 *db, std::vector<Tree> *trees, QString *problem)
{
    sqlite3_stmt *st = nullptr;
    const auto failed = [&] {
        *problem = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        return false;
    };
    // The schema's own table: type, name, table, root page and statement.
    trees->push_back({QStringLiteral("sqlite_master"), 1, true, std::vector<Tree::Column>(5)});
    if (sqlite3_prepare_v2(db, "SELECT type, name, rootpage, sql FROM sqlite_master", -1, &st, nullptr)
        != SQLITE_OK)
        return failed();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const QByteArray type(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        const qint64 root = sqlite3_column_int64(st, 2);
        if (root <= 0 || (type != "table" && type != "index"))
            continue;
        if (root > 0xffffffffLL || asksForMore(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)))) {
            sqlite3_finalize(st);
            if (root > 0xffffffffLL)
                *problem = QStringLiteral("root page %1").arg(root);
            return false;
        }
        trees->push_back({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))),
            quint32(root), type == "table", {}});
        // A key declared descending is no rowid.
        if (unquotedWords(reinterpret_cast<const char *>(sqlite3_column_text(st, 3))).contains("DESC"))
            trees->back().key = -2;
    }
    if (rc != SQLITE_DONE)
        return failed();
    sqlite3_finalize(st);
    st = nullptr;
    if (sqlite3_prepare_v2(
            db, "SELECT \"notnull\", pk, type, name FROM pragma_table_info(?1)", -1, &st, nullptr)
        != SQLITE_OK)
        return failed();
    for (Tree &tree : *trees) {
        if (!tree.table || tree.root == 1)
            continue;
        const QByteArray name = tree.name.toUtf8();
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        int keyColumns = 0;
        int integerKey = -1;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const QByteArray type(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
            if (sqlite3_column_int(st, 1) > 0) {
                ++keyColumns;
                if (type.toUpper() == "INTEGER")
                    integerKey = int(tree.columns.size());
            }
            const char affinity = affinityOf(type);
            tree.columns.push_back({quint8(LongType | (sqlite3_column_int(st, 0) ? NullValue : 0)
                | (affinity == 'T'        ? NumberValue
                        : affinity == 'B' ? 0
                                          : TextValue))});
            tree.names.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
            tree.affinities.push_back(affinity);
        }
        if (rc != SQLITE_DONE)
            return failed();
        // The rows' key alone is kept as NULL in the record, whatever it says; another primary key
        // has an index of its own, which SQLite's check holds against the table.
        if (keyColumns == 1 && integerKey >= 0) {
            tree.columns[size_t(integerKey)] = {LongType};
            if (tree.key == -1)
                tree.key = integerKey;
        } else if (keyColumns > 0) {
            const QString index = QStringLiteral("sqlite_autoindex_") + tree.name + QLatin1Char('_');
            if (std::none_of(
                    trees->cbegin(), trees->cend(), [&](const Tree &t) { return t.name.startsWith(index); }))
                return sqlite3_finalize(st), false;
        }
        for (size_t i = 0; i < tree.columns.size(); ++i) {
            if (tree.columns[i].watch & NullValue)
                tree.lastNotNull = qint64(i);
        }
    }
    sqlite3_finalize(st);
    for (Tree &tree : *trees) {
        tree.watches.assign((tree.columns.size() + 15) / 16 * 16, 0);
        for (size_t i = 0; i < tree.columns.size(); ++i)
            tree.watches[i] = tree.columns[i].watch;
    }
    return true;
}

// The file as its header and schema describe it, read through the connection's own handle.
struct Geometry
{
    sqlite3_file *file = nullptr;
    quint32 pageSize = 0;
    quint32 usable = 0;
    quint32 pageCount = 0;
    quint32 freeTrunk = 0; // the free list's first page, and its pages in all
    quint32 freePages = 0;
    quint32 schemaFormat = 0;
};

// SQLITE_OK; StorePages::NotChecked for a file of another layout than the check reads; another
// code, with problems, when the layout could not be read or is damaged.
int readLayout(sqlite3 *db, std::vector<Tree> *trees, Geometry *geometry, QString *problems)
{
    // The schema is read first: it takes the read lock the check holds throughout.
    QString problem;
    if (!schemaTrees(db, trees, &problem)) {
        if (problem.isEmpty())
            return StorePages::NotChecked;
        *problems = problem;
        const int code = sqlite3_extended_errcode(db);
        return code == SQLITE_OK ? SQLITE_ERROR : code;
    }
    sqlite3_file *file = StorePages::mainFile(db);
    if (!file)
        return StorePages::NotChecked;
    uint8_t header[100];
    sqlite3_int64 fileSize = 0;
    int rc = file->pMethods->xRead(file, header, sizeof header, 0);
    if (rc == SQLITE_OK)
        rc = file->pMethods->xFileSize(file, &fileSize);
    if (rc != SQLITE_OK) {
        *problems = QString::fromUtf8(sqlite3_errstr(rc));
        return rc;
    }
    // A file written ahead of a log has pages elsewhere; auto-vacuum keeps maps of pages.
    // Texts are read as UTF-8.
    if (header[18] != 1 || header[19] != 1 || be32(header + 52) != 0 || be32(header + 56) != 1)
        return StorePages::NotChecked;
    const quint32 pageSize = be16(header + 16) == 1 ? 65536 : be16(header + 16);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) || header[20] > pageSize - 480) {
        *problems = QStringLiteral("page size %1 with %2 bytes reserved").arg(pageSize).arg(header[20]);
        return SQLITE_CORRUPT;
    }
    // The header's page count holds where the last writer kept it (its change counter stands
    // beside it); else the file's size gives it.
    const quint64 filePages = (quint64(fileSize) + pageSize - 1) / pageSize;
    quint64 pageCount = be32(header + 28);
    if (pageCount == 0 || be32(header + 24) != be32(header + 92))
        pageCount = filePages;
    if (pageCount > filePages || pageCount > 0xfffffffeULL) {
        *problems = QStringLiteral("%1 pages where the file holds %2").arg(pageCount).arg(filePages);
        return SQLITE_CORRUPT;
    }
    *geometry = {file, pageSize, pageSize - header[20], quint32(pageCount), be32(header + 32),
        be32(header + 36), be32(header + 44)};
    return SQLITE_OK;
}

} // namespace

namespace StorePages {

sqlite3_file *mainFile(sqlite3 *db)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return nullptr;
    return file;
}

int check(sqlite3 *db, QString *problems)
{
    const bool began = sqlite3_get_autocommit(db);
    if (began && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *problems = QString::fromUtf8(sqlite3_errmsg(db));
        return sqlite3_extended_errcode(db);
    }
    struct End
    {
        sqlite3 *db;
        bool began;
        ~End()
        {
            if (began)
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    } end {db, began};
    std::vector<Tree> trees;
    Geometry geometry;
    if (const int rc = readLayout(db, &trees, &geometry, problems); rc != SQLITE_OK)
        return rc;
    Checker checker(geometry.file, geometry.pageSize, geometry.usable, geometry.pageCount);
    bool ok = checker.freeList(geometry.freeTrunk, geometry.freePages);
    for (size_t i = 0; ok && i < trees.size(); ++i)
        ok = checker.tree(trees[i]);
    ok = ok && checker.allPagesUsed();
    if (ok)
        return SQLITE_OK;
    *problems = checker.problems.join(QStringLiteral("; "));
    return checker.ioError != SQLITE_OK ? checker.ioError : SQLITE_CORRUPT;
}

bool layout(sqlite3 *db, Layout *layout)
{
    std::vector<Tree> trees;
    Geometry geometry;
    QString problems;
    // Serial types 8 and 9 (no bytes for 0 and 1) came with the fourth schema format.
    if (readLayout(db, &trees, &geometry, &problems) != SQLITE_OK || geometry.schemaFormat != 4)
        return false;
    *layout = {geometry.pageSize, geometry.usable, geometry.pageCount, {}};
    for (const Tree &tree : trees) {
        if (!tree.table || tree.root == 1)
            continue;
        layout->tables.push_back({tree.name, tree.root, tree.names, tree.affinities, std::max(tree.key, -1)});
    }
    return true;
}

} // namespace StorePages
