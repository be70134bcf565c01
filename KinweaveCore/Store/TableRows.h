#pragma once

#include <QtGlobal>

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

// The rows of a table read from the pages of its B-tree as SQLite's file format lays them down, for
// the open's load: the values SQLite's statement would hand over, without its bytecode. The pages
// may be damaged (the check of the file runs beside the load), so every offset is bounded by its
// page and keys must rise; whatever does not read as the format says is left to SQLite.
namespace TableRows {

// A value as SQLite hands it to a function: its storage class (as sqlite3_value_type answers) and
// content.
struct Cell
{
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    const char *bytes = nullptr; // a text's (never null) or a blob's (null when empty, as SQLite's)
    int size = 0;
};

// What a walk reads of a table: its root page, and for each value it hands over the field of the
// record it comes from (-1: the row's key), whether the column's affinity is REAL (SQLite keeps
// whole reals as integers and gives them back as reals) and the storage classes it is taken as, a
// bit each (1 << SQLITE_INTEGER …; none given: all). A row with a value of another class is left
// to SQLite.
struct Table
{
    quint32 root = 0;
    std::vector<int> fields;
    std::vector<char> real;
    std::vector<quint8> kinds;
};

enum class Walk {
    Done, // every row of the range handed over
    Stopped, // the pages do not read as the format lays them down, or could not be read
    Refused, // the callback asked to stop
};

inline quint32 be16(const uchar *p)
{
    return (quint32(p[0]) << 8) | p[1];
}

inline quint32 be32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// A varint read no further than end: its length, 0 when it runs past end. Most are a byte or two.
inline int varint(const uchar *p, const uchar *end, quint64 *value)
{
    if (p < end && p[0] < 0x80) {
        *value = p[0];
        return 1;
    }
    if (p + 1 < end && p[1] < 0x80) {
        *value = (quint64(p[0] & 0x7f) << 7) | p[1];
        return 2;
    }
    quint64 v = 0;
    for (int i = 0; i < 8; ++i) {
        if (p + i >= end)
            return 0;
        v = (v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) {
            *value = v;
            return i + 1;
        }
    }
    if (p + 8 >= end)
        return 0;
    *value = (v << 8) | p[8];
    return 9;
}

class Reader
{
public:
    // The pages come through the file's own handle, read under a read lock its connection holds.
    Reader(sqlite3_file *file, quint32 pageSize, quint32 usable, quint32 pageCount)
        : m_file(file)
        , m_pageSize(pageSize)
        , m_usable(usable)
        , m_pageCount(pageCount)
        , m_maxLocal(usable - 35)
        , m_minLocal((usable - 12) * 32 / 255 - 23)
        , m_levels(maxDepth)
        , m_overflowPage(pageSize)
    {
    }

    // Hands over the rows of keys from..to in the order of their keys: row(key, cells) with the
    // table's values as SQLite's statement gives them, or with null cells for a row whose record
    // SQLite may read otherwise (a header that does not add up, a value SQLite would not give back
    // as it stands): SQLite is to read that one. row answers false to stop. When Stopped, the rows
    // before *resume were handed over, the others not.
    template<class Row>
    Walk walk(const Table &table, qint64 from, qint64 to, Row &&row, qint64 *resume)
    {
        *resume = from;
        prepare(table);
        bool hasLast = false;
        qint64 last = 0;
        int depth = 0;
        quint32 page = table.root;
        bool first = true;
        for (;;) {
            // Down to the leaf of the first key of the range (further on: the left-most leaf).
            for (;;) {
                if (depth >= maxDepth || !readPage(page, m_levels[size_t(depth)]))
                    return Walk::Stopped;
                Level &level = m_levels[size_t(depth)];
                if (level.cells == 0 && depth > 0)
                    return Walk::Stopped;
                if (level.leaf)
                    break;
                quint32 index = 0;
                if (first) {
                    // The first cell whose key (the largest of its subtree) reaches from.
                    quint32 low = 0;
                    quint32 high = level.cells;
                    while (low < high) {
                        const quint32 mid = (low + high) / 2;
                        qint64 key = 0;
                        if (!dividerKey(level, mid, &key))
                            return Walk::Stopped;
                        if (key < from)
                            low = mid + 1;
                        else
                            high = mid;
                    }
                    index = low;
                }
                level.index = index;
                if (!childOf(level, index, &page))
                    return Walk::Stopped;
                ++depth;
            }
            Level &leaf = m_levels[size_t(depth)];
            for (quint32 i = 0; i < leaf.cells; ++i) {
                const uchar *data = leaf.page.data();
                const uchar *end = data + m_usable;
                const quint32 pc = be16(data + 8 + 2 * i);
                if (pc < 8 + 2 * leaf.cells || pc >= m_usable)
                    return Walk::Stopped;
                const uchar *p = data + pc;
                quint64 payload = 0;
                quint64 rawKey = 0;
                int n = varint(p, end, &payload);
                if (!n)
                    return Walk::Stopped;
                p += n;
                n = varint(p, end, &rawKey);
                if (!n)
                    return Walk::Stopped;
                p += n;
                const auto key = qint64(rawKey);
                // Keys rise through the tree (a loop of pages ends here); only the first leaf may
                // begin before the range.
                if (key < from) {
                    if (hasLast || !first)
                        return Walk::Stopped;
                    continue;
                }
                if (key > to)
                    return Walk::Done;
                if (hasLast && key <= last)
                    return Walk::Stopped;
                // SQLite keeps no payload of 2 GiB or more.
                if (payload > 0x7fffffff)
                    return Walk::Stopped;
                const quint64 local = localSize(payload);
                if (quint64(p - data) + local + (local < payload ? 4 : 0) > m_usable)
                    return Walk::Stopped;
                const uchar *record = p;
                if (local < payload) {
                    if (!wholePayload(p, local, payload))
                        return Walk::Stopped;
                    record = m_payload.data();
                }
                const bool read = decode(key, record, payload);
                if (!row(key, read ? static_cast<const Cell *>(m_cells.data()) : nullptr))
                    return Walk::Refused;
                hasLast = true;
                last = key;
                *resume = key + 1;
            }
            // Up to the next subtree, unless the one left held the range's last key.
            for (;;) {
                if (depth == 0)
                    return Walk::Done;
                Level &parent = m_levels[size_t(--depth)];
                if (parent.index < parent.cells) {
                    qint64 divider = 0;
                    if (!dividerKey(parent, parent.index, &divider))
                        return Walk::Stopped;
                    if (divider >= to)
                        return Walk::Done;
                    ++parent.index;
                    if (!childOf(parent, parent.index, &page))
                        return Walk::Stopped;
                    ++depth;
                    break;
                }
            }
            first = false;
        }
    }

private:
    // SQLite reads no deeper than this many levels of a tree: a deeper one is damage.
    static constexpr int maxDepth = 20;
    static constexpr quint64 maxHeader = 9 + 32767 * 9;

    struct Level
    {
        std::vector<uchar> page;
        quint32 cells = 0;
        quint32 index = 0; // of the child being read
        bool leaf = false;
    };

    bool read(quint32 page, uchar *into)
    {
        if (page < 2 || page > m_pageCount)
            return false;
        const int rc =
            m_file->pMethods->xRead(m_file, into, int(m_pageSize), sqlite3_int64(page - 1) * m_pageSize);
        // A page the file ends in reads as SQLite reads it: the rest zero.
        return rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ;
    }
    // A page of the table's tree, its header within bounds.
    bool readPage(quint32 page, Level &level)
    {
        level.page.resize(m_pageSize);
        if (!read(page, level.page.data()))
            return false;
        const uchar *data = level.page.data();
        if (data[0] != 0x05 && data[0] != 0x0d)
            return false;
        level.leaf = data[0] == 0x0d;
        level.cells = be16(data + 3);
        return (level.leaf ? 8 : 12) + 2 * quint64(level.cells) <= m_usable;
    }
    // The key of an interior page's cell: the largest of the subtree left of it.
    bool dividerKey(const Level &level, quint32 index, qint64 *key) const
    {
        const uchar *data = level.page.data();
        const quint32 pc = be16(data + 12 + 2 * index);
        quint64 value = 0;
        if (pc < 12 + 2 * level.cells || pc + 4 >= m_usable
            || !varint(data + pc + 4, data + m_usable, &value))
            return false;
        *key = qint64(value);
        return true;
    }
    // The child left of a cell; past the last cell, the right-most child.
    bool childOf(const Level &level, quint32 index, quint32 *child) const
    {
        const uchar *data = level.page.data();
        if (index == level.cells) {
            *child = be32(data + 8);
            return true;
        }
        const quint32 pc = be16(data + 12 + 2 * index);
        if (pc < 12 + 2 * level.cells || pc + 4 > m_usable)
            return false;
        *child = be32(data + pc);
        return true;
    }
    // The bytes of a payload of `size` kept in its cell, the rest in overflow pages.
    quint64 localSize(quint64 size) const
    {
        if (size <= m_maxLocal)
            return size;
        const quint64 k = m_minLocal + (size - m_minLocal) % (m_usable - 4);
        return k <= m_maxLocal ? k : m_minLocal;
    }
    // A payload that runs into overflow pages, gathered whole: its cell's part, then each page's.
    bool wholePayload(const uchar *local, quint64 localSize, quint64 payload)
    {
        // No chain longer than the file (a damaged one may loop).
        if ((payload - localSize + m_usable - 5) / (m_usable - 4) > m_pageCount)
            return false;
        m_payload.resize(size_t(payload));
        std::memcpy(m_payload.data(), local, size_t(localSize));
        quint64 at = localSize;
        quint32 page = be32(local + localSize);
        while (at < payload) {
            if (!read(page, m_overflowPage.data()))
                return false;
            const quint64 take = std::min<quint64>(payload - at, m_usable - 4);
            std::memcpy(m_payload.data() + at, m_overflowPage.data() + 4, size_t(take));
            at += take;
            page = be32(m_overflowPage.data());
        }
        return true;
    }
    // Which value each field of a record is handed over as.
    void prepare(const Table &table)
    {
        const size_t values = table.fields.size();
        m_cells.resize(values);
        m_keys.clear();
        m_valueOf.clear();
        for (size_t i = 0; i < values; ++i) {
            const int field = table.fields[i];
            if (field < 0) {
                m_keys.push_back(int(i));
                continue;
            }
            if (size_t(field) >= m_valueOf.size())
                m_valueOf.resize(size_t(field) + 1, -1);
            m_valueOf[size_t(field)] = int(i);
        }
        m_wanted = m_valueOf.size();
        // Bit 0 stands for a value SQLite would not give back as it stands: never taken.
        m_kinds.assign(values, quint8(0xfe));
        for (size_t i = 0; i < table.kinds.size() && i < values; ++i)
            m_kinds[i] = table.kinds[i] & 0xfe;
        m_real = table.real;
    }
    // The record's values into m_cells, as SQLite reads them; false for a record SQLite may read
    // otherwise, or with a value of a class not taken.
    bool decode(qint64 key, const uchar *record, quint64 payload)
    {
        quint64 headerSize = 0;
        const int n = varint(record, record + payload, &headerSize);
        if (!n || headerSize < quint64(n) || headerSize > payload)
            return false;
        // One pass over the header, which must describe the payload exactly.
        const uchar *header = record + n;
        const uchar *headerEnd = record + headerSize;
        // A field for each byte of the header at most, none past the table's taken. SQLite's most
        // columns (32767, each type at most 9 bytes) make no longer header: one is left to SQLite.
        if (headerSize > m_valueOf.size()) {
            if (headerSize > maxHeader)
                return false;
            m_valueOf.resize(size_t(headerSize), -1);
        }
        const int *valueOf = m_valueOf.data();
        const size_t wanted = m_wanted;
        Cell *cells = m_cells.data();
        const quint8 *kinds = m_kinds.data();
        const char *real = m_real.data();
        quint64 offset = headerSize;
        size_t field = 0;
        for (; header < headerEnd; ++field) {
            quint64 type = *header;
            quint64 size = 0;
            if (type < 0x80) {
                ++header;
                size = kSmallSizes.size[type];
            } else {
                const int k = varint(header, headerEnd, &type);
                if (!k)
                    return false;
                header += k;
                size = (type - 12) / 2;
                if (size > payload)
                    return false;
            }
            // Each size is bounded (57 bytes, or the payload), so the offset cannot wrap: a field
            // not taken is bounded by the check of the sum after the loop alone.
            if (valueOf[field] >= 0) {
                if (offset + size > payload)
                    return false;
                const auto i = size_t(valueOf[field]);
                if (!((kinds[i] >> value(type, record + offset, real[i], &cells[i])) & 1))
                    return false;
            }
            offset += size;
        }
        if (offset != payload)
            return false;
        // A column added since the row was written holds its default: NULL, as no column read
        // this way has another.
        for (; field < wanted; ++field) {
            if (valueOf[field] >= 0)
                cells[size_t(valueOf[field])].type = SQLITE_NULL;
        }
        for (const int i : m_keys) {
            cells[size_t(i)].type = SQLITE_INTEGER;
            cells[size_t(i)].integer = key;
        }
        return true;
    }
    // A value of a serial type as SQLite gives it back: its storage class, 0 for one SQLite would
    // not give back as it stands.
    static int value(quint64 type, const uchar *bytes, bool real, Cell *cell)
    {
        switch (type) {
        case 0:
            return cell->type = SQLITE_NULL;
        // Big-endian, the first byte signed.
        case 1:
            cell->integer = qint8(bytes[0]);
            break;
        case 2:
            cell->integer = qint16(be16(bytes));
            break;
        case 3:
            cell->integer = qint64(quint64(qint8(bytes[0])) << 16) | (be16(bytes + 1));
            break;
        case 4:
            cell->integer = qint32(be32(bytes));
            break;
        case 5:
            cell->integer = qint64(quint64(qint16(be16(bytes))) << 32) | be32(bytes + 2);
            break;
        case 6:
            cell->integer = qint64((quint64(be32(bytes)) << 32) | be32(bytes + 4));
            break;
        case 7: {
            const double r = std::bit_cast<double>((quint64(be32(bytes)) << 32) | be32(bytes + 4));
            if (r != r)
                return 0; // not a number: no value SQLite stores
            cell->real = r;
            return cell->type = SQLITE_FLOAT;
        }
        case 8:
        case 9:
            cell->integer = qint64(type - 8);
            break;
        case 10:
        case 11:
            return 0; // kept for SQLite's own use
        default:
            cell->size = int((type - 12) / 2);
            if (type & 1) {
                cell->bytes = cell->size ? reinterpret_cast<const char *>(bytes) : "";
                return cell->type = SQLITE_TEXT;
            }
            cell->bytes = cell->size ? reinterpret_cast<const char *>(bytes) : nullptr;
            return cell->type = SQLITE_BLOB;
        }
        if (real) {
            cell->real = double(cell->integer);
            return cell->type = SQLITE_FLOAT;
        }
        return cell->type = SQLITE_INTEGER;
    }

    static constexpr quint8 kSizes[12] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    // The body's bytes of each serial type of one byte, the types of nearly every value.
    struct SmallSizes
    {
        quint8 size[128];
    };
    static constexpr SmallSizes kSmallSizes = [] {
        SmallSizes sizes {};
        for (int type = 0; type < 128; ++type)
            sizes.size[type] = quint8(type < 12 ? kSizes[type] : (type - 12) / 2);
        return sizes;
    }();

    sqlite3_file *m_file;
    const quint32 m_pageSize;
    const quint32 m_usable;
    const quint32 m_pageCount;
    const quint32 m_maxLocal;
    const quint32 m_minLocal;
    std::vector<Level> m_levels;
    std::vector<uchar> m_overflowPage;
    std::vector<uchar> m_payload;
    std::vector<Cell> m_cells;
    // Of the table walked: the value each field is handed over as (-1: none), the values that are
    // the key, and each value's classes taken and affinity.
    std::vector<int> m_valueOf;
    size_t m_wanted = 0; // the fields up to the last one taken
    std::vector<int> m_keys;
    std::vector<quint8> m_kinds;
    std::vector<char> m_real;
};

} // namespace TableRows
