#pragma once

#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

// The pages of a table's B-tree as SQLite's file format lays them down: rows in key order, each a
// record (its values' serial types, then the values), filled into leaf pages with the overflow pages
// of records too large for a page, and the interior pages built on top of the leaves. The first save
// of a large tree writes its empty tables so: SQLite's own insert runs its bytecode and searches the
// tree from its root for every row, though the keys come in order.
namespace TablePages {

// A 64-bit number in SQLite's variable-length form: seven bits a byte, high bits first, the ninth
// byte (for numbers beyond 56 bits) all eight.
inline int varintLength(quint64 value)
{
    if (value > 0x00ffffffffffffffull)
        return 9;
    int length = 1;
    while (value > 0x7f) {
        value >>= 7;
        ++length;
    }
    return length;
}

inline int putVarint(uchar *at, quint64 value)
{
    // Most serial types and sizes take one byte.
    if (value <= 0x7f) {
        at[0] = uchar(value);
        return 1;
    }
    if (value > 0x00ffffffffffffffull) {
        at[8] = uchar(value);
        value >>= 8;
        for (int i = 7; i >= 0; --i) {
            at[i] = uchar((value & 0x7f) | 0x80);
            value >>= 7;
        }
        return 9;
    }
    const int length = varintLength(value);
    at[length - 1] = uchar(value & 0x7f);
    for (int i = length - 2; i >= 0; --i) {
        value >>= 7;
        at[i] = uchar((value & 0x7f) | 0x80);
    }
    return length;
}

// One value of a row as the column stores it.
struct Value
{
    enum Kind : uchar { Null, Integer, Real, Text, Blob };
    Kind kind = Null;
    union {
        qint64 integer = 0;
        double real;
        const void *bytes;
    };
    int size = 0; // of a text (UTF-8) or blob

    static Value null() { return {}; }
    static Value ofInteger(qint64 v)
    {
        Value value;
        value.kind = Integer;
        value.integer = v;
        return value;
    }
    static Value ofReal(double v)
    {
        Value value;
        value.kind = Real;
        value.real = v;
        return value;
    }
    static Value ofBytes(Kind kind, const void *bytes, int size)
    {
        Value value;
        value.kind = kind;
        value.bytes = bytes;
        value.size = size;
        return value;
    }
};

// The serial type of a value and the bytes of its body: whole numbers in the fewest bytes that hold
// them (0 and 1 in none), reals in eight, texts and blobs by their length.
inline quint64 serialType(const Value &value, int *bodySize)
{
    switch (value.kind) {
    case Value::Null:
        break;
    case Value::Integer: {
        const qint64 v = value.integer;
        if (v == 0 || v == 1) {
            *bodySize = 0;
            return quint64(8 + v);
        }
        if (v >= -128 && v <= 127) {
            *bodySize = 1;
            return 1;
        }
        if (v >= -32768 && v <= 32767) {
            *bodySize = 2;
            return 2;
        }
        if (v >= -8388608 && v <= 8388607) {
            *bodySize = 3;
            return 3;
        }
        if (v >= -2147483648ll && v <= 2147483647ll) {
            *bodySize = 4;
            return 4;
        }
        if (v >= -140737488355328ll && v <= 140737488355327ll) {
            *bodySize = 6;
            return 5;
        }
        *bodySize = 8;
        return 6;
    }
    case Value::Real:
        *bodySize = 8;
        return 7;
    case Value::Text:
        *bodySize = value.size;
        return quint64(value.size) * 2 + 13;
    case Value::Blob:
        *bodySize = value.size;
        return quint64(value.size) * 2 + 12;
    }
    *bodySize = 0;
    return 0;
}

// A real that is not a number is stored as NULL and a negative zero as zero, as SQLite's own
// binding does.
inline Value stored(Value value)
{
    if (value.kind == Value::Real) {
        if (value.real != value.real)
            return Value::null();
        if (value.real == 0)
            value.real = 0;
    }
    return value;
}

// The length of a record's header whose serial types take typesLength bytes: it counts its own
// varint.
inline int headerLength(int typesLength)
{
    int length = typesLength + 1;
    while (varintLength(quint64(length)) + typesLength != length)
        length = varintLength(quint64(length)) + typesLength;
    return length;
}

// Writes the body of a value of serial type type at at; answers its end.
inline uchar *putBody(uchar *at, const Value &value, quint64 type)
{
    switch (value.kind) {
    case Value::Null:
        break;
    case Value::Integer: {
        // Big-endian in as many bytes as the type says, each width one store or two.
        const quint64 v = quint64(value.integer);
        switch (type) {
        case 1:
            at[0] = uchar(v);
            return at + 1;
        case 2:
            qToBigEndian(quint16(v), at);
            return at + 2;
        case 3:
            qToBigEndian(quint16(v >> 8), at);
            at[2] = uchar(v);
            return at + 3;
        case 4:
            qToBigEndian(quint32(v), at);
            return at + 4;
        case 5:
            qToBigEndian(quint16(v >> 32), at);
            qToBigEndian(quint32(v), at + 2);
            return at + 6;
        case 6:
            qToBigEndian(v, at);
            return at + 8;
        default:
            break;
        }
        break;
    }
    case Value::Real: {
        quint64 bits;
        std::memcpy(&bits, &value.real, 8);
        qToBigEndian(bits, at);
        return at + 8;
    }
    case Value::Text:
    case Value::Blob:
        if (value.size)
            std::memcpy(at, value.bytes, size_t(value.size));
        return at + value.size;
    }
    return at;
}

// Where the pages go: new page numbers handed out (in any order, never the same twice), and pages
// written by number. Called from several threads at once.
class Sink
{
public:
    // Fills numbers with count new page numbers.
    virtual bool allocate(quint32 count, quint32 *numbers) = 0;
    // Writes count pages, the i-th at numbers[i].
    virtual bool write(const quint32 *numbers, const uchar *pages, quint32 count) = 0;

protected:
    ~Sink() = default;
};

// A child of an interior page: its page and the largest key beneath it.
struct Child
{
    quint32 page;
    qint64 maxKey;
};

inline void putPageHeader(uchar *page, uchar flag, int cells, int contentStart)
{
    page[0] = flag;
    page[1] = page[2] = 0; // no free block
    qToBigEndian(quint16(cells), page + 3);
    qToBigEndian(quint16(contentStart == 65536 ? 0 : contentStart), page + 5);
    page[7] = 0; // no fragments
}

// The leaves of one run of a table's rows, keys rising. Leaves are written a few at a time; the
// overflow pages of a record as soon as it is made. When the run is the whole table (rootPage set),
// a table whose rows fill a single leaf gets it at the root page, which the schema names.
class LeafWriter
{
public:
    LeafWriter(int pageSize, Sink &sink, quint32 rootPage)
        : m_pageSize(pageSize)
        , m_sink(sink)
        , m_rootPage(rootPage)
        , m_maxLocal(pageSize - 35)
        , m_minLocal((pageSize - 12) * 32 / 255 - 23)
    {
        m_batch.reset(new uchar[size_t(pageSize) * kBatch]);
        startLeaf();
    }

    // Adds the row; false when a page could not be written (or the key does not rise).
    bool add(qint64 key, const uchar *record, size_t size)
    {
        if (size <= size_t(m_maxLocal)) {
            uchar *at = room(key, size);
            if (at)
                std::memcpy(at, record, size);
            return at != nullptr;
        }
        const quint64 payload = size;
        const quint64 k = quint64(m_minLocal) + (payload - quint64(m_minLocal)) % quint64(m_pageSize - 4);
        const size_t local = k <= quint64(m_maxLocal) ? size_t(k) : size_t(m_minLocal);
        const int cellSize = varintLength(payload) + varintLength(quint64(key)) + int(local) + 4;
        quint32 firstOverflow = 0;
        if (!makeRoom(key, cellSize) || !writeOverflow(record + local, size - local, &firstOverflow))
            return false;
        uchar *cell = putCell(key, payload, cellSize);
        std::memcpy(cell, record, local);
        qToBigEndian(firstOverflow, cell + local);
        return true;
    }
    // The largest record a cell holds whole.
    size_t mostInCell() const { return size_t(m_maxLocal); }
    // Adds the row of a record of size bytes, at most mostInCell(): answers where its bytes go, for
    // the caller to write them there, or nullptr when a page could not be written (or the key does
    // not rise).
    uchar *room(qint64 key, size_t size)
    {
        const int cellSize = varintLength(size) + varintLength(quint64(key)) + int(size);
        return makeRoom(key, cellSize) ? putCell(key, size, cellSize) : nullptr;
    }

    // Writes what is left; then leaves() are all of the run's.
    bool finish()
    {
        if (m_cells) {
            closeLeaf();
            m_batchKeys.back() = m_lastKey;
            ++m_leafCount;
        } else {
            // The leaf started last holds nothing.
            m_batchSize -= size_t(m_pageSize);
            m_batchKeys.pop_back();
        }
        m_cells = 0;
        return flush();
    }
    const std::vector<Child> &leaves() const { return m_leaves; }
    qint64 rows() const { return m_rows; }
    qint64 firstKey() const { return m_firstKey; }
    qint64 lastKey() const { return m_lastKey; }

private:
    static constexpr size_t kBatch = 16; // leaves written together

    uchar *leaf() { return m_batch.get() + m_batchSize - size_t(m_pageSize); }
    void startLeaf()
    {
        Q_ASSERT(m_batchSize < size_t(m_pageSize) * kBatch);
        m_batchSize += size_t(m_pageSize);
        m_cells = 0;
        m_contentStart = m_pageSize;
        m_batchKeys.push_back(0);
    }
    // The leaf's header, and zeros in its unused room between the cells' offsets and their contents:
    // every other byte of it is written by then, so the page is not cleared before it is filled.
    void closeLeaf()
    {
        const int offsetsEnd = 8 + 2 * m_cells;
        std::memset(leaf() + offsetsEnd, 0, size_t(m_contentStart - offsetsEnd));
        putPageHeader(leaf(), 0x0d, m_cells, m_contentStart);
    }
    bool finishLeaf()
    {
        closeLeaf();
        m_batchKeys.back() = m_lastKey;
        ++m_leafCount;
        return m_batchKeys.size() < kBatch || flush();
    }
    // Writes the batch's leaves, all finished.
    bool flush()
    {
        const size_t count = m_batchKeys.size();
        if (count == 0)
            return true;
        m_numbers.resize(count);
        if (m_rootPage && m_leafCount == 1)
            m_numbers[0] = m_rootPage;
        else if (!m_sink.allocate(quint32(count), m_numbers.data()))
            return false;
        if (!m_sink.write(m_numbers.data(), m_batch.get(), quint32(count)))
            return false;
        for (size_t i = 0; i < count; ++i)
            m_leaves.push_back({m_numbers[i], m_batchKeys[i]});
        m_batchSize = 0;
        m_batchKeys.clear();
        return true;
    }
    // Room for a cell of cellSize bytes in the leaf, a new one started when it is full.
    bool makeRoom(qint64 key, int cellSize)
    {
        if (m_rows && key <= m_lastKey)
            return false;
        if (!m_rows)
            m_firstKey = key;
        if (m_contentStart - cellSize < 8 + 2 * (m_cells + 1)) {
            if (!finishLeaf())
                return false;
            startLeaf();
        }
        return true;
    }
    // The cell of the row, made room for: its sizes and key written, answers where its record goes.
    uchar *putCell(qint64 key, quint64 payload, int cellSize)
    {
        m_contentStart -= cellSize;
        uchar *cell = leaf() + m_contentStart;
        cell += putVarint(cell, payload);
        cell += putVarint(cell, quint64(key));
        qToBigEndian(quint16(m_contentStart), leaf() + 8 + 2 * m_cells);
        ++m_cells;
        ++m_rows;
        m_lastKey = key;
        return cell;
    }
    // The part of a record beyond its cell: pages of a next page's number and as much as fits.
    bool writeOverflow(const uchar *bytes, size_t size, quint32 *first)
    {
        const size_t perPage = size_t(m_pageSize - 4);
        const quint32 count = quint32((size + perPage - 1) / perPage);
        m_overflowNumbers.resize(count);
        if (!m_sink.allocate(count, m_overflowNumbers.data()))
            return false;
        // A few pages at a time, so that a large record takes no more room than a batch of leaves.
        constexpr quint32 pagesAtOnce = 16;
        m_overflow.resize(size_t(m_pageSize) * std::min(count, pagesAtOnce));
        for (quint32 start = 0; start < count; start += pagesAtOnce) {
            const quint32 pages = std::min(pagesAtOnce, count - start);
            for (quint32 i = 0; i < pages; ++i) {
                uchar *page = m_overflow.data() + size_t(i) * size_t(m_pageSize);
                const quint32 index = start + i;
                qToBigEndian(index + 1 < count ? m_overflowNumbers[index + 1] : quint32(0), page);
                const size_t offset = size_t(index) * perPage;
                const size_t length = std::min(perPage, size - offset);
                std::memcpy(page + 4, bytes + offset, length);
                std::memset(page + 4 + length, 0, perPage - length);
            }
            if (!m_sink.write(m_overflowNumbers.data() + start, m_overflow.data(), pages))
                return false;
        }
        *first = m_overflowNumbers[0];
        return true;
    }

    int m_pageSize;
    Sink &m_sink;
    quint32 m_rootPage;
    int m_maxLocal;
    int m_minLocal;
    std::unique_ptr<uchar[]> m_batch; // finished leaves, then the one being filled
    size_t m_batchSize = 0;
    std::vector<qint64> m_batchKeys; // the largest key of each
    std::vector<quint32> m_numbers;
    std::vector<uchar> m_overflow;
    std::vector<quint32> m_overflowNumbers;
    std::vector<Child> m_leaves;
    int m_cells = 0;
    int m_contentStart = 0;
    qint64 m_rows = 0;
    qint64 m_leafCount = 0;
    qint64 m_firstKey = 0;
    qint64 m_lastKey = 0;
};

// The interior pages above the leaves (in key order), level by level, the top one at the root page.
// A table of one leaf needs none: it must be at the root already.
inline bool writeInterior(int pageSize, Sink &sink, std::vector<Child> level, quint32 rootPage)
{
    if (level.size() < 2)
        return level.empty() || level.front().page == rootPage;
    std::vector<uchar> page(static_cast<size_t>(pageSize));
    std::vector<size_t> groups; // children of each page of the level above
    std::vector<quint32> numbers;
    for (;;) {
        // As many children as fit on each page: all but the last as cells of their page number and
        // largest key, the last as the page's right-most pointer.
        groups.clear();
        size_t used = 12;
        size_t inGroup = 0;
        for (size_t i = 0; i < level.size(); ++i) {
            if (inGroup) {
                const size_t cell = 4 + size_t(varintLength(quint64(level[i - 1].maxKey))) + 2;
                if (used + cell > size_t(pageSize)) {
                    groups.push_back(inGroup);
                    used = 12;
                    inGroup = 0;
                } else {
                    used += cell;
                }
            }
            ++inGroup;
        }
        groups.push_back(inGroup);
        // No page but the root has a single child: the last takes one of the one before.
        if (groups.size() > 1 && groups.back() == 1) {
            --groups[groups.size() - 2];
            ++groups.back();
        }
        const bool top = groups.size() == 1;
        numbers.resize(groups.size());
        if (top)
            numbers[0] = rootPage;
        else if (!sink.allocate(quint32(groups.size()), numbers.data()))
            return false;
        std::vector<Child> above;
        size_t first = 0;
        for (size_t g = 0; g < groups.size(); ++g) {
            std::fill(page.begin(), page.end(), uchar(0));
            const size_t count = groups[g];
            int contentStart = pageSize;
            for (size_t i = 0; i + 1 < count; ++i) {
                const Child &child = level[first + i];
                uchar cell[13];
                qToBigEndian(child.page, cell);
                const int length = 4 + putVarint(cell + 4, quint64(child.maxKey));
                contentStart -= length;
                std::memcpy(page.data() + contentStart, cell, size_t(length));
                qToBigEndian(quint16(contentStart), page.data() + 12 + 2 * i);
            }
            putPageHeader(page.data(), 0x05, int(count - 1), contentStart);
            const Child &last = level[first + count - 1];
            qToBigEndian(last.page, page.data() + 8);
            if (!sink.write(&numbers[g], page.data(), 1))
                return false;
            above.push_back({numbers[g], last.maxKey});
            first += count;
        }
        if (top)
            return true;
        level = std::move(above);
    }
}

// The page holding the byte at 1 GiB, which SQLite uses for its locks and never for data.
inline quint32 lockBytePage(int pageSize)
{
    return quint32(1073741824 / pageSize + 1);
}

// The first page's header for a file of pageCount pages: the count is valid for the change counter,
// which moves on by one, as every change of the file moves it.
inline void finishHeader(uchar *firstPage, quint32 pageCount)
{
    const quint32 counter = qFromBigEndian<quint32>(firstPage + 24) + 1;
    qToBigEndian(counter, firstPage + 24);
    qToBigEndian(pageCount, firstPage + 28);
    qToBigEndian(counter, firstPage + 92);
}

} // namespace TablePages
