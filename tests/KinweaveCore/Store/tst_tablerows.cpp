#include "tests/support/TestSupport.h"

#include "KinweaveCore/Store/StorePages.h"
#include "KinweaveCore/Store/TableRows.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <memory>
#include <random>

namespace {

// A value as a line of text: its storage class, then its content (a real by its bits, an empty
// blob apart from an empty text by its pointer).
QString describe(int type, qint64 integer, double real, const void *bytes, int size)
{
    switch (type) {
    case SQLITE_INTEGER:
        return QStringLiteral("i%1").arg(integer);
    case SQLITE_FLOAT:
        return QStringLiteral("r%1").arg(std::bit_cast<quint64>(real), 0, 16);
    case SQLITE_TEXT:
        return QStringLiteral("t")
            + QString::fromLatin1(QByteArray(static_cast<const char *>(bytes), size).toHex());
    case SQLITE_BLOB:
        return (bytes ? QStringLiteral("b") : QStringLiteral("b0"))
            + QString::fromLatin1(QByteArray(static_cast<const char *>(bytes), size).toHex());
    default:
        return QStringLiteral("n");
    }
}

// What SQLite hands a function of a statement for each row, as the load's statement has it.
void capture(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    auto *rows = static_cast<QStringList *>(sqlite3_user_data(context));
    QStringList row;
    for (int i = 0; i < argc; ++i) {
        sqlite3_value *v = argv[i];
        const int type = sqlite3_value_type(v);
        const void *bytes = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(v))
            : type == SQLITE_BLOB               ? sqlite3_value_blob(v)
                                                : nullptr;
        const qint64 integer = type == SQLITE_INTEGER ? sqlite3_value_int64(v) : 0;
        const double real = type == SQLITE_FLOAT ? sqlite3_value_double(v) : 0;
        row.append(describe(type, integer, real, bytes, bytes ? sqlite3_value_bytes(v) : 0));
    }
    rows->append(row.join(QLatin1Char('|')));
}

void finishCapture(sqlite3_context *context)
{
    sqlite3_result_null(context);
}

bool run(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (message)
        qWarning() << sql << message;
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// A file opened as the load opens it: a read transaction held, its layout and its pages' reader.
struct OpenFile
{
    explicit OpenFile(const QString &path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_create_function(db, "capture", -1, SQLITE_UTF8, &captured, nullptr, capture, finishCapture);
        sqlite3_file *file = nullptr;
        ok = run(db, "BEGIN; SELECT count(*) FROM sqlite_master")
            && sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK
            && StorePages::layout(db, &layout);
        if (ok)
            reader =
                std::make_unique<TableRows::Reader>(file, layout.pageSize, layout.usable, layout.pageCount);
    }
    ~OpenFile() { sqlite3_close_v2(db); }

    // Every column of the table, the key first.
    TableRows::Table table(const QString &name, QStringList *columns) const
    {
        TableRows::Table table;
        for (const StorePages::Layout::Table &t : layout.tables) {
            if (t.name != name)
                continue;
            table.root = t.root;
            for (size_t i = 0; i < t.columns.size(); ++i) {
                table.fields.push_back(int(i) == t.key ? -1 : int(i));
                table.real.push_back(t.affinities[i] == 'R');
                columns->append(QString::fromUtf8(t.columns[i]));
            }
        }
        return table;
    }
    // The rows of keys from..to as SQLite's statement hands them over.
    QStringList bySQLite(const QString &name, qint64 from, qint64 to)
    {
        QStringList columns;
        table(name, &columns);
        const QByteArray sql = QStringLiteral("SELECT capture(%1) FROM %2 WHERE Z_PK BETWEEN ?1 AND ?2")
                                   .arg(columns.join(QStringLiteral(", ")), name)
                                   .toUtf8();
        captured.clear();
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        sqlite3_bind_int64(stmt, 1, from);
        sqlite3_bind_int64(stmt, 2, to);
        lastCode = sqlite3_step(stmt);
        if (lastCode == SQLITE_ROW)
            lastCode = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        return captured;
    }
    // The same from the pages; a row left to SQLite as "sqlite <key>".
    QStringList fromPages(const QString &name, qint64 from, qint64 to, TableRows::Walk *walk = nullptr,
        qint64 *resume = nullptr)
    {
        QStringList columns;
        const TableRows::Table t = table(name, &columns);
        QStringList rows;
        qint64 next = 0;
        const TableRows::Walk result = reader->walk(
            t, from, to,
            [&](qint64 key, const TableRows::Cell *cells) {
                if (!cells) {
                    rows.append(QStringLiteral("sqlite %1").arg(key));
                    return true;
                }
                QStringList row;
                for (size_t i = 0; i < t.fields.size(); ++i) {
                    const TableRows::Cell &c = cells[i];
                    row.append(describe(c.type, c.integer, c.real, c.bytes, c.size));
                }
                rows.append(row.join(QLatin1Char('|')));
                return true;
            },
            &next);
        if (walk)
            *walk = result;
        if (resume)
            *resume = next;
        return rows;
    }

    sqlite3 *db = nullptr;
    bool ok = false;
    StorePages::Layout layout;
    std::unique_ptr<TableRows::Reader> reader;
    QStringList captured;
    int lastCode = SQLITE_OK;
};

// Values of every serial type and of every affinity's conversions, several spilling over pages of
// 512 bytes.
const char *const kValues[] = {"NULL", "0", "1", "-1", "127", "-128", "128", "32767", "-32769", "8388607",
    "-8388609", "2147483647", "-2147483649", "140737488355327", "-140737488355329", "9223372036854775807",
    "-9223372036854775808", "1.5", "-2.25", "3.0", "0.0", "-0.0", "1e308", "4.9e-324", "''", "'abc'", "'é'",
    "CAST(x'ff41' AS TEXT)", "'12x'", "'17'", "' 4.5 '", "x''", "x'00ff'", "zeroblob(300)",
    "printf('%.*c', 600, 'x')", "printf('%.*c', 3000, 'y')", "randomblob(1200)", "-5", "9", "2.0"};
constexpr int kValueCount = int(sizeof kValues / sizeof kValues[0]);

// Keys 3, 6, 9 … (gaps between them), values of every kind in every column, then columns added
// to the table after part of its rows: their records end early.
void writeTables(const QString &path, int rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    QVERIFY(run(db,
        "PRAGMA page_size=512; CREATE TABLE t (Z_PK INTEGER PRIMARY KEY, Z_UUID BLOB, i INTEGER, r REAL,"
        " s TEXT, b BLOB, n NUMERIC, a); CREATE TABLE empty (Z_PK INTEGER PRIMARY KEY, v TEXT);"
        " CREATE TABLE small (Z_PK INTEGER PRIMARY KEY, v REAL, w TEXT); INSERT INTO small VALUES"
        " (5, 2, 'two'), (6, 2.5, NULL), (70, NULL, 'x'); BEGIN"));
    std::mt19937 random(7);
    const auto value = [&] {
        return QByteArray(kValues[random() % kValueCount]);
    };
    for (int k = 1; k <= rows; ++k) {
        if (k == rows / 2)
            QVERIFY(run(db, "ALTER TABLE t ADD COLUMN late TEXT; ALTER TABLE t ADD COLUMN lateReal REAL"));
        QByteArray sql = "INSERT INTO t VALUES (" + QByteArray::number(3 * k) + ", randomblob(16)";
        for (int c = 0; c < (k < rows / 2 ? 6 : 8); ++c)
            sql += ", " + value();
        QVERIFY2(run(db, sql + ")"), sql.constData());
    }
    QVERIFY(run(db, "COMMIT"));
    sqlite3_close(db);
}

qint64 fileOffsetOf(const QByteArray &file, const QByteArray &bytes)
{
    const qsizetype at = file.indexOf(bytes);
    return at >= 0 && file.indexOf(bytes, at + 1) < 0 ? at : -1;
}

bool writeBytes(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

} // namespace

class TestTableRows : public QObject
{
    Q_OBJECT

private slots:
    void rowsReadAsSQLiteHandsThemOver()
    {
        // Every serial type (integers of each width, the constants 0 and 1, reals, texts, blobs,
        // NULL), records over several pages, a REAL column's whole values stored as integers,
        // records shorter than the table: each value of each row of every range, its storage class
        // too, as SQLite's statement gives it. Ranges begin and end inside pages, between keys, on
        // keys, beyond the table.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rows.sqlite"));
        writeTables(path, 1500);
        OpenFile file(path);
        QVERIFY(file.ok);
        QVERIFY(file.layout.pageSize == 512);
        std::vector<std::pair<qint64, qint64>> ranges = {{1, 4500}, {0, 100000}, {3, 3}, {4, 5}, {4, 9},
            {2250, 2251}, {4500, 4500}, {4501, 9000}, {-5, 2}, {300, 299}};
        std::mt19937 random(11);
        for (int i = 0; i < 40; ++i) {
            const qint64 from = qint64(random() % 4600);
            ranges.push_back({from, from + qint64(random() % 400)});
        }
        for (const auto &[from, to] : ranges) {
            const QStringList expected = file.bySQLite(QStringLiteral("t"), from, to);
            QCOMPARE(file.lastCode, SQLITE_DONE);
            TableRows::Walk walk = TableRows::Walk::Stopped;
            QCOMPARE(file.fromPages(QStringLiteral("t"), from, to, &walk), expected);
            QCOMPARE(walk, TableRows::Walk::Done);
        }
        // A table of no rows, and one whose root is its only leaf.
        for (const QString &table : {QStringLiteral("empty"), QStringLiteral("small")}) {
            for (const auto &[from, to] : {std::pair<qint64, qint64>(1, 100), {6, 6}, {7, 69}, {71, 80}}) {
                const QStringList expected = file.bySQLite(table, from, to);
                QCOMPARE(file.fromPages(table, from, to), expected);
            }
        }
        QCOMPARE(file.fromPages(QStringLiteral("small"), 1, 100).size(), 3);
    }

    void whatThePagesDoNotSayPlainlyIsLeftToSQLite()
    {
        // A record whose header claims more than its payload, a real stored as "not a number": the
        // row is SQLite's to read (which refuses the first). A leaf of another kind stops the walk
        // after the rows before it; a tree whose child is its own root ends too.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("odd.sqlite"));
        writeTables(path, 600);
        {
            sqlite3 *db = nullptr;
            sqlite3_open(QFile::encodeName(path).constData(), &db);
            QVERIFY(run(db,
                "CREATE TABLE h (Z_PK INTEGER PRIMARY KEY, s TEXT, r REAL);"
                " INSERT INTO h VALUES (1, 'before', 1.25), (2, 'HEADERLIE', 2.5), (3, 'nan', 1234.5678),"
                " (4, 'after', 4.5)"));
            sqlite3_close(db);
        }
        QByteArray bytes;
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        // Header: its size, NULL for the key, a text of 9 bytes, a real.
        const qint64 lie = fileOffsetOf(bytes, QByteArray::fromHex("04001f07") + "HEADERLIE");
        QVERIFY(lie > 0);
        QVERIFY(writeBytes(path, lie + 2, QByteArray::fromHex("21")));
        double real = 1234.5678;
        const QByteArray realBits = QByteArray::fromHex(QByteArray::number(std::bit_cast<quint64>(real), 16));
        const qint64 nan = fileOffsetOf(bytes, realBits);
        QVERIFY(nan > 0);
        QVERIFY(writeBytes(path, nan, QByteArray::fromHex("7ff8000000000001")));
        {
            OpenFile file(path);
            QVERIFY(file.ok);
            const QStringList rows = file.fromPages(QStringLiteral("h"), 1, 4);
            QCOMPARE(rows.size(), 4);
            QCOMPARE(rows.at(1), QStringLiteral("sqlite 2"));
            QCOMPARE(rows.at(2), QStringLiteral("sqlite 3"));
            QCOMPARE(rows.at(0), file.bySQLite(QStringLiteral("h"), 1, 1).value(0));
            QCOMPARE(rows.at(3), file.bySQLite(QStringLiteral("h"), 4, 4).value(0));
            file.bySQLite(QStringLiteral("h"), 2, 2);
            QCOMPARE(file.lastCode & 0xff, SQLITE_CORRUPT);
        }

        // The pages of t: its root (interior), and a leaf from its middle with the key before it.
        quint32 root = 0;
        {
            OpenFile file(path);
            QStringList columns;
            root = file.table(QStringLiteral("t"), &columns).root;
        }
        const auto pageAt = [&](quint32 page) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            f.seek(qint64(page - 1) * 512);
            return f.read(512);
        };
        const auto be16 = [](const QByteArray &p, quint32 at) {
            return TableRows::be16(reinterpret_cast<const uchar *>(p.constData()) + at);
        };
        const auto be32 = [](const QByteArray &p, quint32 at) {
            return TableRows::be32(reinterpret_cast<const uchar *>(p.constData()) + at);
        };
        const QByteArray rootPage = pageAt(root);
        QCOMPARE(int(rootPage.at(0)), 0x05);
        // The child of the root's middle cell, then its left-most leaf.
        quint32 page = be32(rootPage, be16(rootPage, 12 + 2 * (be16(rootPage, 3) / 2)));
        QByteArray leaf = pageAt(page);
        while (leaf.at(0) == 0x05) {
            page = be32(leaf, be16(leaf, 12));
            leaf = pageAt(page);
        }
        QCOMPARE(int(leaf.at(0)), 0x0d);
        quint64 payload = 0;
        quint64 firstKey = 0;
        const auto *cell = reinterpret_cast<const uchar *>(leaf.constData()) + be16(leaf, 8);
        const int n = TableRows::varint(cell, cell + 9, &payload);
        TableRows::varint(cell + n, cell + n + 9, &firstKey);
        QVERIFY(firstKey > 3);
        const qint64 leafAt = qint64(page - 1) * 512;
        QVERIFY(writeBytes(path, leafAt, QByteArray(1, '\x0a'))); // a leaf of an index
        {
            OpenFile file(path);
            TableRows::Walk walk = TableRows::Walk::Done;
            qint64 resume = 0;
            const QStringList rows = file.fromPages(QStringLiteral("t"), 1, 100000, &walk, &resume);
            QCOMPARE(walk, TableRows::Walk::Stopped);
            QCOMPARE(resume, qint64(firstKey) - 2); // every key before the leaf's, keys being 3 apart
            QCOMPARE(rows, file.bySQLite(QStringLiteral("t"), 1, resume - 1));
        }
        QVERIFY(writeBytes(path, leafAt, QByteArray(1, '\x0d')));
        // The right-most child of the root made the root itself: from either end of the table.
        QVERIFY(writeBytes(path, qint64(root - 1) * 512 + 8,
            QByteArray::fromHex(QByteArray::number(root, 16).rightJustified(8, '0'))));
        {
            OpenFile file(path);
            for (const qint64 from : {qint64(1), qint64(1799)}) {
                TableRows::Walk walk = TableRows::Walk::Done;
                file.fromPages(QStringLiteral("t"), from, 100000, &walk);
                QCOMPARE(walk, TableRows::Walk::Stopped);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTableRows)
#include "tst_tablerows.moc"
