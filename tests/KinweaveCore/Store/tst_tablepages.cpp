/*
 * Builds a table's b-tree pages straight into an SQLite file and checks that SQLite reads them
 * back exactly as it reads the same rows put in with INSERT. Each row is encoded into a record,
 * handed to leaf writers that take page numbers from a shared sink, and joined under the table's
 * root by an interior writer; page 1 is updated last. Two files with the same schema are compared,
 * one written as pages, the other by SQLite. The files must be closed in SQLite before their raw
 * bytes are touched, and the rows must come in rising key order.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Store/TablePages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A row as the test gives it: key, then one Value per column after the key.
struct Row
{
    // The rowid. Keys must rise strictly from row to row, because the leaves are filled in the
    // order given and a table's b-tree is ordered by key.
    qint64 key;
    std::vector<TablePages::Value> values;
};

// A row's record made from its values one column after another, over the pages' own helpers.
class Record
{
public:
    // valueAt(column) answers the Value of each of the columns, in the table's order; each is
    // stored() as SQLite's binding stores it.
    template<class ValueAt>
    void encode(int columns, ValueAt valueAt)
    {
        // The three vectors live as long as the Record, so encoding row after row reuses their
        // storage; resize sets the exact length, so a short record after a long one has no old
        // tail in size(). The bytes behind data() hold only until the next encode.
        m_values.resize(size_t(columns));
        m_types.resize(size_t(columns));
        int typesLength = 0;
        size_t bodyLength = 0;
        for (int c = 0; c < columns; ++c) {
            // The serial type and body length must come from the stored form, not from the value
            // given: SQLite binds a NaN as NULL, for example. This first pass only measures, so
            // that the buffer can be sized once before anything is written.
            const TablePages::Value value = TablePages::stored(valueAt(c));
            int body = 0;
            const quint64 type = TablePages::serialType(value, &body);
            m_values[size_t(c)] = value;
            m_types[size_t(c)] = type;
            typesLength += TablePages::varintLength(type);
            bodyLength += size_t(body);
        }
        // The header's length counts its own varint as well as the types. Five types of one byte
        // each give typesLength 5 and a header of 6.
        const int header = TablePages::headerLength(typesLength);
        m_bytes.resize(size_t(header) + bodyLength);
        uchar *at = m_bytes.data();
        at += TablePages::putVarint(at, quint64(header));
        for (const quint64 type : m_types)
            at += TablePages::putVarint(at, type);
        // Bodies follow the whole header in column order, each starting where the last one ended,
        // so the types must already be written when this begins.
        for (size_t c = 0; c < m_values.size(); ++c)
            at = TablePages::putBody(at, m_values[c], m_types[c]);
    }
    const uchar *data() const { return m_bytes.data(); }
    size_t size() const { return m_bytes.size(); }

private:
    std::vector<TablePages::Value> m_values;
    std::vector<quint64> m_types;
    std::vector<uchar> m_bytes;
};

// Pages written into a file of the test's own, numbered on from the file's last page.
class FileSink final : public TablePages::Sink
{
public:
    // Numbering starts after the pages the file already has: with 2 pages the first number handed
    // out is 3.
    FileSink(int fd, int pageSize, quint32 pages)
        : m_fd(fd)
        , m_pageSize(pageSize)
        , m_next(pages + 1)
    {
    }
    bool allocate(quint32 count, quint32 *numbers) override
    {
        // The lock covers m_next alone, so writers sharing the sink never get the same number. The
        // numbers one call gets rise but may skip one.
        const std::lock_guard lock(m_mutex);
        for (quint32 i = 0; i < count; ++i) {
            // SQLite never stores content in the page that holds the byte at 1 GiB, which it uses
            // for file locks, so that number is passed over.
            if (m_next == TablePages::lockBytePage(m_pageSize))
                ++m_next;
            numbers[i] = m_next++;
        }
        return true;
    }
    bool write(const quint32 *numbers, const uchar *pages, quint32 count) override
    {
        for (quint32 i = 0; i < count; ++i) {
            // Page numbers start at 1, so page 3 of 8192 bytes lies at offset 16384. The cast to
            // off_t comes before the multiplication, which would otherwise be done in 32 bits.
            const off_t at = off_t(numbers[i] - 1) * m_pageSize;
            // pwrite takes its own offset and leaves the descriptor's position alone. A short
            // write counts as a failure.
            if (::pwrite(m_fd, pages + size_t(i) * size_t(m_pageSize), size_t(m_pageSize), at) != m_pageSize)
                return false;
        }
        return true;
    }
    // The last number handed out, or the file's first count if none was. It reads m_next without
    // the lock, so call it once the writers are done.
    quint32 pageCount() const { return m_next - 1; }

private:
    int m_fd;
    int m_pageSize;
    quint32 m_next;
    std::mutex m_mutex;
};

// Z_PK is an INTEGER PRIMARY KEY and so an alias of the rowid: the key stands in the cell, and the
// record holds NULL in its place. As the only table, t has its root on page 2, right after the
// schema's page.
const char kSchema[] = "CREATE TABLE t (Z_PK INTEGER PRIMARY KEY, i INTEGER, r REAL, s TEXT, b BLOB)";

// The caller owns the handle and closes it.
sqlite3 *openDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    return db;
}

QStringList rowsOf(sqlite3 *db)
{
    QStringList rows;
    sqlite3_stmt *stmt = nullptr;
    // typeof stands beside quote so that a value of the right content but the wrong storage class
    // still differs. The order by key makes two lists comparable row by row.
    sqlite3_prepare_v2(db,
        "SELECT Z_PK, typeof(i), quote(i), typeof(r), quote(r), typeof(s), quote(s), typeof(b), quote(b) "
        "FROM t ORDER BY Z_PK",
        -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList cells;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            cells.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))));
        rows.append(cells.join(QLatin1Char('|')));
    }
    sqlite3_finalize(stmt);
    return rows;
}

// Joins the first column of every answer row, so a failed integrity_check shows all its messages
// in the comparison, not just the first.
QString pragma(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    QStringList answers;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        answers.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
    sqlite3_finalize(stmt);
    return answers.join(QLatin1Char('\n'));
}

// The same rows through SQLite's insert.
void insertRows(sqlite3 *db, const std::vector<Row> &rows)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?, ?, ?)", -1, &stmt, nullptr);
    for (const Row &row : rows) {
        // A statement that has been stepped refuses new bindings until it is reset.
        sqlite3_reset(stmt);
        sqlite3_bind_int64(stmt, 1, row.key);
        for (int c = 0; c < 4; ++c) {
            // Parameter 1 is the key and parameters count from 1, so value 0 goes to parameter 2.
            const TablePages::Value &v = row.values[size_t(c)];
            switch (v.kind) {
            case TablePages::Value::Null:
                sqlite3_bind_null(stmt, c + 2);
                break;
            case TablePages::Value::Integer:
                sqlite3_bind_int64(stmt, c + 2, v.integer);
                break;
            case TablePages::Value::Real:
                sqlite3_bind_double(stmt, c + 2, v.real);
                break;
            case TablePages::Value::Text:
                // SQLITE_STATIC means that SQLite makes no copy: the bytes must stay in place
                // until the parameter is bound again or the statement is finalized.
                sqlite3_bind_text(stmt, c + 2, static_cast<const char *>(v.bytes), v.size, SQLITE_STATIC);
                break;
            case TablePages::Value::Blob:
                sqlite3_bind_blob(stmt, c + 2, v.bytes, v.size, SQLITE_STATIC);
                break;
            }
        }
        QCOMPARE(sqlite3_step(stmt), SQLITE_DONE);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Writes the rows into the empty table of the file as the save does: pages 1 to N stay, the table's
// root page takes the top of its tree, the rest goes beyond; slices of the rows as separate runs.
bool writePages(const QString &path, int pageSize, const std::vector<Row> &rows, int slices)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // The raw descriptor is used with pread and pwrite from here on, past QFile's own buffering;
    // file must stay open until the end.
    const int fd = file.handle();
    std::vector<uchar> first(static_cast<size_t>(pageSize));
    if (::pread(fd, first.data(), first.size(), 0) != pageSize)
        return false;
    // Bytes 28 to 31 of the database header hold the file's size in pages, big-endian.
    const quint32 pages = qFromBigEndian<quint32>(first.data() + 28);
    const quint32 root = 2; // the only table's
    FileSink sink(fd, pageSize, pages);
    std::vector<TablePages::Child> leaves;
    Record record;
    for (int k = 0; k < slices; ++k) {
        // Each run ends where the next begins, so no row is lost or doubled: 2000 rows in 3 runs
        // split at 666 and 1333.
        const size_t begin = rows.size() * size_t(k) / size_t(slices);
        const size_t end = rows.size() * size_t(k + 1) / size_t(slices);
        // Only a single run is given the root's number. With several runs none of them holds the
        // whole table, so none may claim the root page.
        TablePages::LeafWriter writer(pageSize, sink, slices == 1 ? root : 0);
        for (size_t i = begin; i < end; ++i) {
            const Row &row = rows[i];
            // Column 0 is the key's NULL, which shifts the row's values by one: column 1 takes
            // values[0].
            record.encode(
                5, [&](int c) { return c == 0 ? TablePages::Value::null() : row.values[size_t(c - 1)]; });
            if (!writer.add(row.key, record.data(), record.size()))
                return false;
        }
        if (!writer.finish())
            return false;
        // Appending run by run keeps the leaves in key order for writeInterior.
        leaves.insert(leaves.end(), writer.leaves().begin(), writer.leaves().end());
    }
    if (!TablePages::writeInterior(pageSize, sink, leaves, root))
        return false;
    if (::pread(fd, first.data(), first.size(), 0) != pageSize)
        return false;
    // writeInterior may allocate pages too, so the count is final only now.
    TablePages::finishHeader(first.data(), sink.pageCount());
    return ::pwrite(fd, first.data(), first.size(), 0) == pageSize && ::fsync(fd) == 0;
}

// How many levels of pages the table's tree has.
int depthOf(const QString &path, int pageSize)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    quint32 page = 2;
    for (int depth = 1;; ++depth) {
        file.seek(qint64(page - 1) * pageSize);
        const QByteArray bytes = file.read(pageSize);
        // 0x05 marks an interior table page, whose right-most child is named at offset 8. All
        // leaves of a b-tree lie equally deep, so following one path is enough; a root that is
        // itself a leaf gives 1.
        if (uchar(bytes[0]) != 0x05)
            return depth;
        page = qFromBigEndian<quint32>(bytes.constData() + 8);
    }
}

// The leaves (of the pages after the first) whose room between the cells' offsets and their
// contents is not all zeros: a page buffer used again must not carry an earlier page's bytes.
int leavesWithLeftovers(const QString &path, int pageSize)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray all = file.readAll();
    int found = 0;
    // Starts at the second page, as the first has the 100-byte database header before its b-tree
    // header.
    for (qsizetype at = pageSize; at + pageSize <= all.size(); at += pageSize) {
        const auto *page = reinterpret_cast<const uchar *>(all.constData() + at);
        // An overflow page begins with the next page's number in four bytes; in files this small
        // its top byte is 0, so it isn't taken for a leaf.
        if (page[0] != 0x0d)
            continue;
        const int cells = qFromBigEndian<quint16>(page + 3);
        const int content = qFromBigEndian<quint16>(page + 5);
        // A content start of 65536 doesn't fit in two bytes and is stored as 0.
        const int contentStart = content == 0 ? 65536 : content;
        // The leaf header takes 8 bytes and each cell offset 2, so with 3 cells the free room
        // begins at byte 14.
        if (std::any_of(page + 8 + 2 * cells, page + contentStart, [](uchar b) { return b != 0; }))
            ++found;
    }
    return found;
}

} // namespace

class TablePagesTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows written as pages read back as SQLite's own insert writes them, value by value and
    // kind by kind, and the file passes SQLite's check: for every kind and size of value, records
    // that overflow into one page and into several, keys with gaps, a tree of one leaf at the root
    // and one of several levels, written in one run and in several.
    void pagesReadBackAsSQLiteWritesThem_data()
    {
        // Qt Test runs this function first, then the test once per row; QFETCH finds the columns
        // by these names.
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("slices");
        QTest::addColumn<int>("depth");
        QTest::newRow("every kind of value") << 8192 << 2000 << 1 << 2;
        QTest::newRow("every kind, in runs") << 8192 << 2000 << 3 << 2;
        QTest::newRow("one leaf at the root") << 8192 << 3 << 1 << 1;
        QTest::newRow("no row") << 8192 << 0 << 1 << 1;
        // A leaf of 512 bytes takes some 30 of these small rows, so 30000 make about a thousand
        // leaves, more than one interior page can point to.
        QTest::newRow("two levels of interior pages") << 512 << 30000 << 4 << 3;
    }
    void pagesReadBackAsSQLiteWritesThem()
    {
        QFETCH(int, pageSize);
        QFETCH(int, rowCount);
        QFETCH(int, slices);
        QFETCH(int, depth);
        QTemporaryDir dir;
        const QString mine = dir.filePath(QStringLiteral("mine.sqlite"));
        const QString theirs = dir.filePath(QStringLiteral("theirs.sqlite"));
        for (const QString &path : {mine, theirs}) {
            sqlite3 *db = openDatabase(path);
            // The page size must be set before the first table is created, as it is fixed once the
            // database has content.
            sqlite3_exec(db, QStringLiteral("PRAGMA page_size=%1").arg(pageSize).toUtf8().constData(),
                nullptr, nullptr, nullptr);
            QCOMPARE(sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        const QByteArray longText(20000, 'n'); // beyond a page of 8192: two overflow pages and more
        // This text has 8158 bytes, one more than the 8157 (page size less 35) that a leaf cell of
        // this page size keeps without overflow.
        const QByteArray justOver(8192 - 34, 't'); // just beyond what a cell holds
        QByteArray blob;
        // The bytes repeat every 256, while an overflow page carries 8188, which isn't a multiple
        // of it; pages chained in the wrong order would therefore change the blob.
        for (int i = 0; i < 100000; ++i)
            blob.append(char(i * 7));
        const QByteArray accents = QStringLiteral("Zoë Ångström").toUtf8();
        const std::vector<TablePages::Value> kinds = {TablePages::Value::ofInteger(0),
            TablePages::Value::ofInteger(1), TablePages::Value::ofInteger(-1),
            TablePages::Value::ofInteger(127), TablePages::Value::ofInteger(128),
            TablePages::Value::ofInteger(-32769), TablePages::Value::ofInteger(8388608),
            TablePages::Value::ofInteger(-2147483649ll), TablePages::Value::ofInteger(140737488355328ll),
            TablePages::Value::ofInteger(std::numeric_limits<qint64>::min()), TablePages::Value::ofReal(0.5),
            TablePages::Value::ofReal(-0.0), TablePages::Value::ofReal(3.0),
            TablePages::Value::ofReal(std::nan("")), TablePages::Value::ofReal(1e300)};
        std::vector<Row> rows;
        qint64 key = 0;
        for (int i = 0; i < rowCount; ++i) {
            // Keys run 1001 to 1007, then 2008, and so on. The jump of 2^40 at the middle row
            // lengthens the key's varint to 6 bytes.
            key += 1 + (i % 7 == 0 ? 1000 : 0) + (i == rowCount / 2 ? (qint64(1) << 40) : 0);
            Row row {key, {}};
            if (pageSize == 512) {
                row.values = {TablePages::Value::ofInteger(i), TablePages::Value::null(),
                    TablePages::Value::null(), TablePages::Value::null()};
            } else {
                const TablePages::Value text = i == 5 ? TablePages::Value::ofBytes(TablePages::Value::Text,
                                                   longText.constData(), int(longText.size()))
                    : i == 6                          ? TablePages::Value::ofBytes(
                                                   TablePages::Value::Text, justOver.constData(), int(justOver.size()))
                    : i % 3 == 0 ? TablePages::Value::ofBytes(TablePages::Value::Text, "", 0)
                                 : TablePages::Value::ofBytes(
                                     TablePages::Value::Text, accents.constData(), int(accents.size()));
                // The last choice takes the first 3 bytes of the accented text, which cut its
                // two-byte third letter in half; that is fine in a blob.
                const TablePages::Value bytes = i == 7
                    ? TablePages::Value::ofBytes(TablePages::Value::Blob, blob.constData(), int(blob.size()))
                    : i % 4 == 0 ? TablePages::Value::ofBytes(TablePages::Value::Blob, "", 0)
                    : i % 4 == 1
                    ? TablePages::Value::null()
                    : TablePages::Value::ofBytes(TablePages::Value::Blob, accents.constData(), 3);
                const TablePages::Value &k = kinds[size_t(i) % kinds.size()];
                // An integer kind goes to column i and a real one to r. Otherwise r is a quarter
                // of the index, a whole number every fourth row: 8 gives 2.0, 9 gives 2.25.
                row.values = {k.kind == TablePages::Value::Integer ? k : TablePages::Value::null(),
                    k.kind == TablePages::Value::Real ? k : TablePages::Value::ofReal(double(i) / 4), text,
                    bytes};
            }
            rows.push_back(row);
        }
        QVERIFY(writePages(mine, pageSize, rows, slices));
        // Must run before SQLite changes the file, since its own deletes may leave old bytes in a
        // leaf's free room.
        QCOMPARE(leavesWithLeftovers(mine, pageSize), 0);
        sqlite3 *db = openDatabase(theirs);
        insertRows(db, rows);
        const QStringList expected = rowsOf(db);
        sqlite3_close(db);
        db = openDatabase(mine);
        QCOMPARE(pragma(db, "PRAGMA integrity_check"), QStringLiteral("ok"));
        const QStringList written = rowsOf(db);
        QCOMPARE(written.size(), rowCount);
        QCOMPARE(written, expected);
        // SQLite goes on writing the file as its own.
        QCOMPARE(sqlite3_exec(db, "INSERT INTO t (s) VALUES ('after'); DELETE FROM t WHERE Z_PK % 5 = 0",
                     nullptr, nullptr, nullptr),
            SQLITE_OK);
        QCOMPARE(pragma(db, "PRAGMA integrity_check"), QStringLiteral("ok"));
        sqlite3_close(db);
        // Measured after SQLite's insert and delete, so the expected depths are those of the
        // changed tree. In the case of no row, the inserted row gets key 1, stays, and the root
        // remains the only leaf.
        QCOMPARE(depthOf(mine, pageSize), depth);
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a source file, not
// a header.
QTEST_GUILESS_MAIN(TablePagesTest)
#include "tst_tablepages.moc"
