#include "KinweaveCore/Store/SQLiteStore.h"

#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ManagedObjectLoaderAccess.h"
#include "KinweaveCore/Model/TextSharing.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Store/StoreLogging.h"
#include "KinweaveCore/Store/StorePages.h"
#include "KinweaveCore/Store/TablePages.h"
#include "KinweaveCore/Store/TableRows.h"
#include "KinweaveCore/Support/Parallel.h"
#include "KinweaveCore/Support/UntrustedStream.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kStoreIdentifierKey = QStringLiteral("Z_StoreIdentifier");
// The entity tables the store was given, so a table dropped later is told from one of an entity the
// model gained since.
const QString kEntityTablesKey = QStringLiteral("Z_EntityTables");
// The columns of each table the store was given, so a column name damaged on disk is told from a
// key the model gained since (which gets its column) or one a newer version added.
const QString kEntityColumnsKey = QStringLiteral("Z_EntityColumns");
// By table: the rows and the sum of their hashes as the last save left them.
const QString kTableChecksumsKey = QStringLiteral("Z_TableChecksums");
constexpr char kMetadataTable[] = "Z_METADATA";
constexpr char kMetadataTableSql[] = "CREATE TABLE Z_METADATA (key TEXT PRIMARY KEY, value BLOB)";

bool isStoreOwnKey(const QString &key)
{
    return key == kStoreIdentifierKey || key == kEntityTablesKey || key == kEntityColumnsKey
        || key == kTableChecksumsKey;
}

// A store file as the file system has it: any write changes it, so the result of a check holds
// while it stays the same. A journal beside the file means a save is under way or was cut short.
struct FileState
{
    qint64 size = -1;
    qint64 modified = 0;
    qint64 changed = 0;
    quint64 inode = 0;
    bool isValid() const { return size >= 0; }
    bool operator==(const FileState &) const = default;
};

FileState fileStateOf(const QString &path)
{
    struct stat status;
    FileState state;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return state;
    struct stat journal;
    if (::lstat(QFile::encodeName(path + QStringLiteral("-journal")).constData(), &journal) == 0)
        return state;
    state.size = status.st_size;
    state.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    state.changed = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    state.inode = status.st_ino;
    return state;
}

// The change counter in the header of a store file in rollback mode, which every commit of any
// writer raises; -1 when the file has none to read.
qint64 headerChangeCounter(const QString &path)
{
    QFile file(path);
    uchar header[28];
    if (!file.open(QIODevice::ReadOnly) || file.read(reinterpret_cast<char *>(header), 28) != 28)
        return -1;
    if (header[18] != 1 || header[19] != 1)
        return -1;
    return qint64(qFromBigEndian<quint32>(header + 24));
}

// What the checks found, by store file: the databases list reads it, so that it shows what an open
// would find without reading every page again. The answers are also kept in the cache folder, so a
// later start of the program checks only the stores that changed since.
struct KnownResult
{
    FileState state;
    bool whole = false;
    Message damage;
    qint64 changeCounter = -1; // of the file when it was checked
    bool fromEarlierRun = false; // read from the cache: the header is compared before it is trusted
};

// Never destroyed: a check on another thread may still record its answer while the program ends.
QMutex &knownResultsMutex()
{
    static auto *mutex = new QMutex;
    return *mutex;
}

constexpr quint32 kCheckRecordsMagic = 0x4b575343; // "KWSC"
constexpr quint32 kCheckRecordsVersion = 1;

QString checkRecordsPath()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/Kinweave/Store Checks");
}

// The records an earlier run left; anything unreadable counts as none (a store is then checked).
void readCheckRecords(const QString &file, QHash<QString, KnownResult> *results)
{
    QFile input(file);
    if (file.isEmpty() || !input.open(QIODevice::ReadOnly))
        return;
    QDataStream in(&input);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0, count = 0;
    in >> magic >> version >> count;
    if (magic != kCheckRecordsMagic || version != kCheckRecordsVersion || count > 100000)
        return;
    QHash<QString, KnownResult> read;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString key, table, messageKey, detail;
        QStringList arguments;
        KnownResult result;
        in >> key >> result.state.size >> result.state.modified >> result.state.changed >> result.state.inode
            >> result.changeCounter >> result.whole >> table >> messageKey >> arguments >> detail;
        QVariantList values;
        for (const QString &argument : std::as_const(arguments))
            values.append(argument);
        if (!result.whole)
            result.damage = Message(table, messageKey, values, detail);
        result.fromEarlierRun = true;
        if (result.state.isValid() && (result.whole || !result.damage.isEmpty()))
            read.insert(key, result);
    }
    if (in.status() != QDataStream::Ok)
        return;
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        results->insert(it.key(), it.value());
}

// Written whole each time (a few records, one a store), by a rename so a reader never sees half;
// the records of stores no longer there are left out.
void writeCheckRecords(const QString &file, const QHash<QString, KnownResult> &results)
{
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).path()))
        return;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        QList<QString> keys;
        for (auto it = results.cbegin(); it != results.cend(); ++it) {
            if (QFileInfo::exists(it.key()))
                keys.append(it.key());
        }
        out << kCheckRecordsMagic << kCheckRecordsVersion << quint32(keys.size());
        for (const QString &key : std::as_const(keys)) {
            const KnownResult &result = results[key];
            QStringList arguments;
            for (const QVariant &argument : result.damage.arguments())
                arguments.append(argument.toString());
            out << key << result.state.size << result.state.modified << result.state.changed
                << result.state.inode << result.changeCounter << result.whole << result.damage.table()
                << result.damage.key() << arguments << result.damage.detail();
        }
    }
    const QString temporary = file + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    QFile output(temporary);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(bytes) != bytes.size()) {
        output.remove();
        return;
    }
    output.close();
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData()) != 0)
        QFile::remove(temporary);
}

QHash<QString, KnownResult> &knownResults()
{
    static auto *results = [] {
        auto *answers = new QHash<QString, KnownResult>;
        readCheckRecords(checkRecordsPath(), answers);
        return answers;
    }();
    return *results;
}

QString resultKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void rememberResult(
    const QString &path, const FileState &state, bool whole, const Message &damage = Message())
{
    if (!state.isValid())
        return;
    const qint64 counter = headerChangeCounter(path);
    QMutexLocker locker(&knownResultsMutex());
    const QString key = resultKey(path);
    const auto known = knownResults().constFind(key);
    if (known != knownResults().cend() && known->state == state && known->whole == whole
        && known->damage == damage && known->changeCounter == counter)
        return;
    knownResults().insert(key, KnownResult {state, whole, damage, counter});
    writeCheckRecords(checkRecordsPath(), knownResults());
}

bool fail(Message *error, const char *key, const QString &detail)
{
    return failWith(error, DatabaseMessages::make(key).withDetail(detail), lcStore());
}

template<class Argument>
bool fail(Message *error, const char *key, const Argument &argument, const QString &detail)
{
    return failWith(error, DatabaseMessages::make(key, argument).withDetail(detail), lcStore());
}

template<class First, class Second>
bool fail(Message *error, const char *key, const First &first, const Second &second, const QString &detail)
{
    return failWith(error, DatabaseMessages::make(key, first, second).withDetail(detail), lcStore());
}

QString tableName(const EntityDescription *entity)
{
    return QStringLiteral("Z_") + entity->name();
}

QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString orderColumn(const RelationshipDescription &toOne)
{
    return QStringLiteral("Z_ORDER_") + toOne.name;
}

// Whether a to-one relationship's inverse is ordered, so the position must be stored.
bool inverseIsOrdered(const RelationshipDescription &r)
{
    if (r.toMany || !r.destination)
        return false;
    for (const EntityDescription *e : r.destination->concreteEntities()) {
        if (const RelationshipDescription *inv = e->relationship(r.inverseName); inv && inv->ordered)
            return true;
    }
    if (const RelationshipDescription *inv = r.destination->relationship(r.inverseName); inv && inv->ordered)
        return true;
    return false;
}

const char *sqlType(AttributeType type)
{
    switch (type) {
    case AttributeType::String:
        return "TEXT";
    case AttributeType::Integer32:
    case AttributeType::Integer64:
    case AttributeType::Boolean:
    case AttributeType::Date:
        return "INTEGER";
    case AttributeType::Double:
        return "REAL";
    case AttributeType::Data:
        return "BLOB";
    }
    return "BLOB";
}

QByteArray encodeVariant(const QVariant &value)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_4);
    stream << value;
    return data;
}

QVariant decodeVariant(const void *bytes, int size)
{
    const QByteArray data(static_cast<const char *>(bytes), size);
    QDataStream stream(data);
    stream.setVersion(QDataStream::Qt_6_4);
    QVariant value;
    // A damaged value must not make the load ask for gigabytes: counts are checked before use.
    return UntrustedStream::readVariant(stream, value) ? value : QVariant();
}

// The check of the rows themselves. Every save records, in the same transaction, the number of
// rows of each table and the sum of a hash of each row; the load computes both again from what it
// reads and refuses the file when they differ. The pages' own check cannot see a row whose bytes
// changed within a page that is still well formed, nor rows of a table that reads as empty.
//
// A row's hash covers its key and every value that is not NULL, each by its column's name and
// SQLite's storage class, so it comes out the same from what a save binds and from what a load
// reads, in any column order, and a column added later (NULL in every row) changes nothing. The
// hash is this program's own, the same on every computer, so a file checks out wherever it goes.
constexpr quint64 kHashMultiplier = 0x9e3779b97f4a7c15ull;

quint64 finishHash(quint64 h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

// One value: its seed, its length and its bytes, eight at a time (read as little-endian numbers, so
// the same on every computer), mixed once at the end.
quint64 hashBytes(quint64 seed, const void *data, size_t size)
{
    const auto *p = static_cast<const uchar *>(data);
    quint64 h = seed ^ (quint64(size) * kHashMultiplier);
    const auto mix = [&h](quint64 word) {
        h = (h ^ word) * kHashMultiplier;
        h ^= h >> 31;
    };
    for (; size >= 8; p += 8, size -= 8)
        mix(qFromLittleEndian<quint64>(p));
    // The last bytes as the low bytes of a zeroed word, read without a copy: two words of four
    // that overlap, or a short text's first, middle and last byte.
    if (size >= 4) {
        const quint64 low = qFromLittleEndian<quint32>(p);
        const quint64 high = qFromLittleEndian<quint32>(p + size - 4);
        mix(low | (high << (8 * (size - 4))));
    } else if (size) {
        mix(quint64(p[0]) | (quint64(p[size / 2]) << (8 * (size / 2)))
            | (quint64(p[size - 1]) << (8 * (size - 1))));
    }
    return finishHash(h);
}

// The same for one value of eight bytes (a number), as most are: no loop, no tail.
inline quint64 hashWord(quint64 seed, quint64 word)
{
    quint64 h = seed ^ (quint64(sizeof word) * kHashMultiplier);
    // Its bytes in memory read as a little-endian number, as hashBytes reads them.
    h = (h ^ qFromLittleEndian(word)) * kHashMultiplier;
    h ^= h >> 31;
    return finishHash(h);
}

quint64 columnSeed(const QString &column)
{
    const QByteArray name = column.toUtf8();
    return hashBytes(0x4b7765617665ull, name.constData(), size_t(name.size()));
}

const quint64 kKeySeed = columnSeed(QStringLiteral("Z_PK"));
const quint64 kIdentifierSeed = columnSeed(QStringLiteral("Z_UUID"));

// The values of a row as SQLite hands them to a function of a statement.
struct StatementValues
{
    sqlite3_value **values;
    int type(int i) const { return sqlite3_value_type(values[i]); }
    qint64 integer(int i) const { return sqlite3_value_int64(values[i]); }
    double real(int i) const { return sqlite3_value_double(values[i]); }
    const char *text(int i) const { return reinterpret_cast<const char *>(sqlite3_value_text(values[i])); }
    const void *blob(int i) const { return sqlite3_value_blob(values[i]); }
    int bytes(int i) const { return sqlite3_value_bytes(values[i]); }
};

// The same read from the table's pages. Each value is asked only as the kind it is: a row with a
// value SQLite would convert for the load goes through SQLite instead.
struct CellValues
{
    const TableRows::Cell *cells;
    int type(int i) const { return cells[i].type; }
    qint64 integer(int i) const { return cells[i].integer; }
    double real(int i) const { return cells[i].real; }
    const char *text(int i) const { return cells[i].bytes; }
    const void *blob(int i) const { return cells[i].bytes; }
    int bytes(int i) const { return cells[i].size; }
};

class RowHash
{
public:
    void addInteger(quint64 seed, qint64 value) { m_sum += hashWord(seed ^ 1, quint64(value)); }
    void addReal(quint64 seed, double value)
    {
        if (std::isnan(value))
            return; // SQLite stores NULL for it
        if (value == 0)
            value = 0; // and one zero
        m_sum += hashWord(seed ^ 2, std::bit_cast<quint64>(value));
    }
    void addText(quint64 seed, const void *text, int size)
    {
        m_sum += hashBytes(seed ^ 3, text, size_t(size));
    }
    void addBlob(quint64 seed, const void *blob, int size)
    {
        m_sum += hashBytes(seed ^ 4, blob, size_t(size));
    }
    // A value as SQLite gives it back.
    void addStored(quint64 seed, sqlite3_stmt *stmt, int column)
    {
        addStored(seed, sqlite3_column_value(stmt, column));
    }
    // The same from the column's value, read once for the hash and the object: each column call
    // costs more than reading the value it answers from. The value is read on the thread of its
    // statement's connection only.
    void addStored(quint64 seed, sqlite3_value *value) { addStored(seed, value, sqlite3_value_type(value)); }
    // The same, its storage class read already.
    void addStored(quint64 seed, sqlite3_value *value, int type)
    {
        addStored(seed, StatementValues {&value}, 0, type);
    }
    // The i-th of a row's values, of the storage class given.
    template<class Values>
    void addStored(quint64 seed, const Values &values, int i, int type)
    {
        switch (type) {
        case SQLITE_INTEGER:
            addInteger(seed, values.integer(i));
            break;
        case SQLITE_FLOAT:
            addReal(seed, values.real(i));
            break;
        case SQLITE_TEXT: {
            const char *text = values.text(i);
            addText(seed, text, values.bytes(i));
            break;
        }
        case SQLITE_BLOB: {
            const void *blob = values.blob(i);
            addBlob(seed, blob, values.bytes(i));
            break;
        }
        default:
            break;
        }
    }
    // The row's hash: its values bound to its key, so that no value can move to another row unseen.
    quint64 finish(qint64 key) const { return finish(m_sum, key); }
    // The hash of a row whose values add up to sum.
    static quint64 finish(quint64 sum, qint64 key)
    {
        return finishHash(sum ^ finishHash(quint64(key) * kHashMultiplier));
    }
    quint64 sum() const { return m_sum; }

private:
    quint64 m_sum = 0;
};

class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        m_rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    bool ok() const { return m_rc == SQLITE_OK && m_stmt; }
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
    int m_rc = SQLITE_ERROR;
};

// A statement that writes one row at a time. Only the columns a row sets are bound; those the
// row before set and this one does not are bound NULL, which costs less than clearing every
// column of a wide table for each row.
class RowStatement
{
public:
    void prepare(sqlite3 *db, const QString &sql, int columns)
    {
        m_statement = std::make_unique<Statement>(db, sql);
        m_rowOfColumn.assign(size_t(columns) + 1, 0);
    }
    bool ok() const { return m_statement && m_statement->ok(); }
    sqlite3_stmt *get() const { return m_statement->get(); }
    // Starts the next row.
    sqlite3_stmt *begin()
    {
        sqlite3_reset(get());
        ++m_row;
        std::swap(m_bound, m_boundBefore);
        m_bound.clear();
        return get();
    }
    void mark(int column)
    {
        m_rowOfColumn[size_t(column)] = m_row;
        m_bound.push_back(column);
    }
    void bindInteger(int column, qint64 value)
    {
        mark(column);
        sqlite3_bind_int64(get(), column, value);
    }
    void finishBinding()
    {
        for (const int column : m_boundBefore) {
            if (m_rowOfColumn[size_t(column)] != m_row)
                sqlite3_bind_null(get(), column);
        }
    }

private:
    std::unique_ptr<Statement> m_statement;
    std::vector<quint32> m_rowOfColumn; // by column: the row that last bound it
    std::vector<int> m_bound;
    std::vector<int> m_boundBefore;
    quint32 m_row = 0;
};

QSet<QString> tableColumns(sqlite3 *db, const QString &table)
{
    QSet<QString> columns;
    Statement st(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
    if (!st.ok())
        return columns;
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        columns.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1))));
    return columns;
}

int userVersion(sqlite3 *db)
{
    Statement st(db, QStringLiteral("PRAGMA user_version"));
    if (!st.ok() || sqlite3_step(st.get()) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int(st.get(), 0);
}

// A link column of a table, and the column of the object's position after it where the target's
// relationship is ordered.
struct ToOneColumn
{
    const RelationshipDescription *relationship;
    int column;
    bool ordered; // followed by the object's position in the target's ordered relationship
    quint64 seed; // of the column in the row's hash
    quint64 orderSeed; // of the order column
};

// The columns of an entity's table as a save writes them, from Z_PK on: names, types, the seeds of
// their values in a row's hash, and the links among them.
struct EntityColumns
{
    QStringList names;
    QStringList types;
    std::vector<quint64> seeds; // of every column
    std::vector<quint64> attributeSeeds;
    std::vector<ToOneColumn> toOnes;
    bool hasOrder = false; // a position in an ordered relationship among them
};

EntityColumns columnsOf(const EntityDescription *entity)
{
    EntityColumns c;
    c.names = {QStringLiteral("Z_PK"), QStringLiteral("Z_UUID")};
    c.types = {QStringLiteral("INTEGER"), QStringLiteral("BLOB")};
    c.seeds = {kKeySeed, kIdentifierSeed};
    for (const AttributeDescription &a : entity->attributes()) {
        c.names.append(a.name);
        c.types.append(QLatin1String(sqlType(a.type)));
        c.attributeSeeds.push_back(columnSeed(a.name));
        c.seeds.push_back(c.attributeSeeds.back());
    }
    for (const RelationshipDescription &r : entity->relationships()) {
        if (r.toMany)
            continue;
        const bool ordered = inverseIsOrdered(r);
        c.names.append(r.name);
        c.types.append(QStringLiteral("INTEGER"));
        ToOneColumn column {&r, int(c.names.size()), ordered, columnSeed(r.name), 0};
        c.seeds.push_back(column.seed);
        if (ordered) {
            c.names.append(orderColumn(r));
            c.types.append(QStringLiteral("INTEGER"));
            column.orderSeed = columnSeed(orderColumn(r));
            c.seeds.push_back(column.orderSeed);
            c.hasOrder = true;
        }
        c.toOnes.push_back(column);
    }
    return c;
}

// The values of one row by column, for a statement that reads them rather than having them bound.
class RowCells
{
public:
    struct Cell
    {
        enum Kind : uchar { Null, Integer, Real, Text, Blob };
        union {
            qint64 integer = 0;
            double real;
            const void *bytes;
        };
        int size = 0;
        Kind kind = Null;
        quint32 row = 0; // the row that set it: a cell of an earlier row is NULL
    };
    void setColumnCount(int columns)
    {
        m_cells.assign(size_t(columns) + 1, Cell());
        m_row = 1;
    }
    int columnCount() const { return int(m_cells.size()) - 1; }
    // Starts the next row: the columns the last one set are NULL again, without going through them.
    void clear()
    {
        if (++m_row == 0) {
            for (Cell &cell : m_cells)
                cell.row = 0;
            m_row = 1;
        }
    }
    void integer(int column, qint64 value) { set(column, Cell::Integer).integer = value; }
    void real(int column, double value) { set(column, Cell::Real).real = value; }
    void text(int column, const char *text, int size) { setBytes(column, Cell::Text, text, size); }
    void blob(int column, const void *bytes, int size) { setBytes(column, Cell::Blob, bytes, size); }
    // The kind of the column's value in the row (Null when the row set none).
    Cell::Kind kindAt(int column) const
    {
        const Cell &cell = m_cells[size_t(column)];
        return cell.row == m_row ? cell.kind : Cell::Null;
    }
    const Cell &at(int column) const { return m_cells[size_t(column)]; }

private:
    Cell &set(int column, Cell::Kind kind)
    {
        Cell &cell = m_cells[size_t(column)];
        cell.kind = kind;
        cell.row = m_row;
        return cell;
    }
    void setBytes(int column, Cell::Kind kind, const void *bytes, int size)
    {
        Cell &cell = set(column, kind);
        cell.bytes = bytes;
        cell.size = size;
    }
    std::vector<Cell> m_cells; // by column from 1
    quint32 m_row = 1;
};

// Rows handed to SQLite by a virtual table of the writing connection, so that one INSERT ... SELECT
// writes a run of new rows of a table: a statement run once for many rows keeps its cursor on the
// table, where one run for each row opens it, finds its place from the root and closes it again.
// The table exists only on that connection, for the save, and cannot be named by a file's schema.
class RowFeed
{
public:
    class Source
    {
    public:
        // Puts the row's values into the cells (cleared); answers the sum of its hash.
        virtual quint64 fill(size_t index, RowCells &cells) = 0;
        virtual qint64 key(size_t index) const = 0;

    protected:
        ~Source() = default;
    };
    static constexpr const char *tableName = "kw_save_rows";

    // Makes the table known to the connection, with columns c1 to cN.
    bool install(sqlite3 *db, int columns)
    {
        m_cells.setColumnCount(columns);
        return sqlite3_create_module_v2(db, tableName, &module(), this, nullptr) == SQLITE_OK;
    }
    static void uninstall(sqlite3 *db) { sqlite3_create_module_v2(db, tableName, nullptr, nullptr, nullptr); }
    // The SELECT of the table's first columns.
    static QString select(int columns)
    {
        QStringList names;
        for (int c = 1; c <= columns; ++c)
            names.append(QStringLiteral("c%1").arg(c));
        return QStringLiteral("SELECT %1 FROM %2")
            .arg(names.join(QStringLiteral(", ")), QLatin1String(tableName));
    }
    int columnCount() const { return m_cells.columnCount(); }
    // The rows the next statement reads, its columns c1, c2, ... being these of the rows' columns.
    void feed(Source *source, size_t first, size_t end, const std::vector<int> *columns)
    {
        m_source = source;
        m_first = first;
        m_end = end;
        m_columns = columns;
    }
    // The rows read by the last statement, and the sum of their finished hashes.
    qint64 rowsRead() const { return m_read; }
    quint64 sumRead() const { return m_sum; }

private:
    struct Cursor
    {
        sqlite3_vtab_cursor base;
        size_t index;
    };
    void load(size_t index)
    {
        if (index >= m_end)
            return;
        m_cells.clear();
        m_sum += RowHash::finish(m_source->fill(index, m_cells), m_source->key(index));
        ++m_read;
    }
    struct Table
    {
        sqlite3_vtab base;
        RowFeed *feed;
    };
    static sqlite3_module &module()
    {
        static sqlite3_module m = [] {
            sqlite3_module m {};
            m.iVersion = 0;
            // No xCreate: the table is eponymous only, no CREATE VIRTUAL TABLE can make one.
            m.xConnect = [](sqlite3 *db, void *client, int, const char *const *, sqlite3_vtab **table,
                             char **) {
                auto *feed = static_cast<RowFeed *>(client);
                QStringList columns;
                for (int c = 1; c <= feed->columnCount(); ++c)
                    columns.append(QStringLiteral("c%1").arg(c));
                const QByteArray sql =
                    QStringLiteral("CREATE TABLE x(%1)").arg(columns.join(QStringLiteral(", "))).toUtf8();
                int rc = sqlite3_declare_vtab(db, sql.constData());
                if (rc == SQLITE_OK)
                    rc = sqlite3_vtab_config(db, SQLITE_VTAB_DIRECTONLY);
                if (rc != SQLITE_OK)
                    return rc;
                auto *t = static_cast<Table *>(sqlite3_malloc(sizeof(Table)));
                if (!t)
                    return SQLITE_NOMEM;
                std::memset(t, 0, sizeof(Table));
                t->feed = feed;
                *table = &t->base;
                return SQLITE_OK;
            };
            m.xBestIndex = [](sqlite3_vtab *, sqlite3_index_info *info) {
                info->estimatedCost = 1e6;
                return SQLITE_OK;
            };
            m.xDisconnect = [](sqlite3_vtab *table) {
                sqlite3_free(table);
                return SQLITE_OK;
            };
            m.xOpen = [](sqlite3_vtab *, sqlite3_vtab_cursor **cursor) {
                auto *c = static_cast<Cursor *>(sqlite3_malloc(sizeof(Cursor)));
                if (!c)
                    return SQLITE_NOMEM;
                std::memset(c, 0, sizeof(Cursor));
                *cursor = &c->base;
                return SQLITE_OK;
            };
            m.xClose = [](sqlite3_vtab_cursor *cursor) {
                sqlite3_free(cursor);
                return SQLITE_OK;
            };
            m.xFilter = [](sqlite3_vtab_cursor *cursor, int, const char *, int, sqlite3_value **) {
                auto *c = reinterpret_cast<Cursor *>(cursor);
                RowFeed *feed = reinterpret_cast<Table *>(cursor->pVtab)->feed;
                feed->m_read = 0;
                feed->m_sum = 0;
                c->index = feed->m_source ? feed->m_first : feed->m_end;
                feed->load(c->index);
                return SQLITE_OK;
            };
            m.xNext = [](sqlite3_vtab_cursor *cursor) {
                auto *c = reinterpret_cast<Cursor *>(cursor);
                reinterpret_cast<Table *>(cursor->pVtab)->feed->load(++c->index);
                return SQLITE_OK;
            };
            m.xEof = [](sqlite3_vtab_cursor *cursor) {
                return int(reinterpret_cast<Cursor *>(cursor)->index
                    >= reinterpret_cast<Table *>(cursor->pVtab)->feed->m_end);
            };
            m.xColumn = [](sqlite3_vtab_cursor *cursor, sqlite3_context *context, int column) {
                const RowFeed *feed = reinterpret_cast<Table *>(cursor->pVtab)->feed;
                if (!feed->m_columns || column < 0 || size_t(column) >= feed->m_columns->size()) {
                    sqlite3_result_null(context);
                    return SQLITE_OK;
                }
                const int at = (*feed->m_columns)[size_t(column)];
                const RowCells::Cell &cell = feed->m_cells.at(at);
                switch (feed->m_cells.kindAt(at)) {
                case RowCells::Cell::Null:
                    sqlite3_result_null(context);
                    break;
                case RowCells::Cell::Integer:
                    sqlite3_result_int64(context, cell.integer);
                    break;
                case RowCells::Cell::Real:
                    sqlite3_result_double(context, cell.real);
                    break;
                case RowCells::Cell::Text:
                    sqlite3_result_text(
                        context, static_cast<const char *>(cell.bytes), cell.size, SQLITE_STATIC);
                    break;
                case RowCells::Cell::Blob:
                    sqlite3_result_blob(context, cell.bytes, cell.size, SQLITE_STATIC);
                    break;
                }
                return SQLITE_OK;
            };
            m.xRowid = [](sqlite3_vtab_cursor *cursor, sqlite3_int64 *rowid) {
                *rowid = sqlite3_int64(reinterpret_cast<Cursor *>(cursor)->index);
                return SQLITE_OK;
            };
            return m;
        }();
        return m;
    }

    RowCells m_cells;
    Source *m_source = nullptr;
    const std::vector<int> *m_columns = nullptr;
    size_t m_first = 0;
    size_t m_end = 0;
    qint64 m_read = 0;
    quint64 m_sum = 0;
};

// Rows made ready to be written: each value as the column stores it, texts in UTF-8 in one buffer,
// and the sum of the row's hash as it will be read back. Made on any thread, as it only reads the
// objects; bound on the writer's. Positions in ordered relationships are found when binding: a
// large set builds its index of positions on first use.
} // namespace

class SQLiteStore::PreparedRows
{
public:
    // Every object of the chunk gets a row, so that the writer need not read the objects again
    // (each a cache miss by then); a deleted object's row holds no values.
    void add(const ManagedObject *object, const std::vector<quint64> &attributeSeeds,
        const std::vector<ToOneColumn> &toOnes)
    {
        Row row;
        row.object = object;
        row.entity = object->entity();
        row.key = object->m_pk;
        row.inStore = object->m_flags & ManagedObject::InStore;
        row.deleted = object->isDeleted();
        row.firstValue = quint32(m_values.size());
        if (row.deleted) {
            m_rows.push_back(row);
            return;
        }
        RowHash hash;
        hash.addInteger(kKeySeed, row.key);
        putIdentifier(row.uuid, object->m_uuid);
        hash.addBlob(kIdentifierSeed, row.uuid, 16);
        constexpr int firstAttributeColumn = 3;
        // Room for the most values the row can have, written in place and cut to what it took.
        Value *values = m_values.extend(size_t(object->m_attrs.size()) + 2 * toOnes.size());
        size_t valueCount = 0;
        quint64 columns = quint64(0b110);
        const auto append = [&](const Value &value) {
            values[valueCount++] = value;
            columns |= value.column < 64 ? quint64(1) << value.column : 0;
        };
        for (const AttributeSlot &slot : object->m_attrs) {
            Value value;
            value.column = firstAttributeColumn + slot.index();
            const quint64 seed = attributeSeeds[size_t(slot.index())];
            switch (slot.type()) {
            case AttributeType::String: {
                const QStringView text = slot.textView();
                const size_t offset = m_texts.size();
                char *start = m_texts.extend(size_t(m_encoder.requiredSpace(text.size())));
                const char *end = encode(start, text);
                value.size = int(end - start);
                m_texts.shrinkTo(offset + size_t(value.size));
                hash.addText(seed, start, value.size);
                value.kind = Value::Text;
                value.integer = qint64(offset);
                break;
            }
            case AttributeType::Integer32:
            case AttributeType::Integer64:
            case AttributeType::Boolean:
            case AttributeType::Date:
                value.kind = Value::Integer;
                value.integer = slot.integer();
                hash.addInteger(seed, value.integer);
                break;
            case AttributeType::Double:
                value.kind = Value::Real;
                value.real = slot.real();
                hash.addReal(seed, value.real);
                break;
            case AttributeType::Data: {
                // The slot keeps the bytes until the row is written; no bytes are an empty blob.
                const QByteArrayView data = slot.dataView();
                value.kind = Value::Blob;
                value.bytes = data.data() ? data.data() : "";
                value.size = int(data.size());
                hash.addBlob(seed, value.bytes, value.size);
                break;
            }
            }
            append(value);
        }
        for (const ToOneColumn &c : toOnes) {
            const auto *target = static_cast<const ManagedObject *>(object->toOneSlot(c.relationship->index));
            if (!target)
                continue;
            Value value;
            value.column = c.column;
            value.kind = Value::Integer;
            value.integer = target->m_pk;
            hash.addInteger(c.seed, target->m_pk);
            append(value);
            if (c.ordered) {
                // The position is found when writing: a large set builds its index of positions
                // on first use, on one thread.
                Value order;
                order.column = c.column + 1;
                order.kind = Value::Position;
                order.bytes = reinterpret_cast<const char *>(target);
                order.size = &c - toOnes.data();
                append(order);
            }
        }
        m_values.shrinkTo(row.firstValue + valueCount);
        row.valueCount = quint32(valueCount);
        row.sum = hash.sum();
        row.columns = columns;
        m_rows.push_back(row);
    }

    // Empties it for the next chunk. What it grew to stays, so that chunks like the last allocate
    // nothing; room far beyond what the last chunk took (rows of a wider table) goes, so that the
    // buffers do not all keep the size of the largest chunk through the save.
    void clear()
    {
        emptyKeepingRoom(m_rows);
        m_values.empty();
        m_texts.empty();
    }
    size_t size() const { return m_rows.size(); }
    const EntityDescription *entity(size_t index) const { return m_rows[index].entity; }
    qint64 key(size_t index) const { return m_rows[index].key; }
    bool isInStore(size_t index) const { return m_rows[index].inStore; }
    bool isDeleted(size_t index) const { return m_rows[index].deleted; }
    quint64 columnsOf(size_t index) const { return m_rows[index].columns; }

    // Hands the row's values to the sink by column (integer, real, text, blob; unset columns are
    // not named); answers the sum of its hash.
    template<class Sink>
    quint64 write(size_t index, Sink &sink, const std::vector<ToOneColumn> &toOnes) const
    {
        const Row &row = m_rows[index];
        sink.integer(1, row.key);
        sink.blob(2, row.uuid, 16);
        quint64 sum = row.sum;
        for (quint32 i = row.firstValue; i < row.firstValue + row.valueCount; ++i) {
            const Value &value = m_values[i];
            switch (value.kind) {
            case Value::Integer:
                sink.integer(value.column, value.integer);
                break;
            case Value::Real:
                sink.real(value.column, value.real);
                break;
            case Value::Text:
                sink.text(value.column, m_texts.data() + value.integer, value.size);
                break;
            case Value::Blob:
                sink.blob(value.column, value.bytes, value.size);
                break;
            case Value::Position: {
                const ToOneColumn &c = toOnes[size_t(value.size)];
                auto *target = reinterpret_cast<ManagedObject *>(const_cast<char *>(value.bytes));
                int inverse = c.relationship->inverseIndex;
                if (inverse < 0) {
                    const RelationshipDescription *r =
                        target->entity()->relationship(c.relationship->inverseName);
                    inverse = r ? r->index : -1;
                }
                if (inverse < 0)
                    break;
                const int position = target->indexInMany(inverse, const_cast<ManagedObject *>(row.object));
                if (position >= 0) {
                    sink.integer(value.column, position);
                    RowHash hash;
                    hash.addInteger(c.orderSeed, position);
                    sum += hash.sum();
                }
                break;
            }
            }
        }
        return sum;
    }

    // Binds the row to the statement; answers the sum of its hash.
    quint64 bind(size_t index, RowStatement &statement, const std::vector<ToOneColumn> &toOnes) const
    {
        struct Binder
        {
            RowStatement &statement;
            sqlite3_stmt *stmt;
            void integer(int column, qint64 value) { statement.bindInteger(column, value); }
            void real(int column, double value)
            {
                statement.mark(column);
                sqlite3_bind_double(stmt, column, value);
            }
            void text(int column, const char *text, int size)
            {
                statement.mark(column);
                sqlite3_bind_text(stmt, column, text, size, SQLITE_STATIC);
            }
            void blob(int column, const void *bytes, int size)
            {
                statement.mark(column);
                sqlite3_bind_blob(stmt, column, bytes, size, SQLITE_STATIC);
            }
        };
        Binder binder {statement, statement.begin()};
        const quint64 sum = write(index, binder, toOnes);
        // Columns of unset attributes and links are NULL.
        statement.finishBinding();
        return sum;
    }

    // The row of an object as the record of a table's pages, its values put from the object straight
    // into the leaf, with the serial types and sizes found in one pass: recordColumnOf gives, for
    // each column of the save (from 1), the record's column of columns, or -1. Adds the row's
    // finished hash, the same as bind()'s, to the checksum; false when a page could not be written.
    // The table has no position of an ordered relationship, found only on the writer's thread.
    bool addRecord(const ManagedObject *object, const std::vector<int> &recordColumnOf, int columns,
        const std::vector<quint64> &attributeSeeds, const std::vector<ToOneColumn> &toOnes,
        TablePages::LeafWriter &leaf, TableChecksum &checksum)
    {
        if (object->m_flags & ManagedObject::Deleted)
            return true;
        // The cells stay from row to row, each made NULL again as its record is written; a row that
        // stopped before that leaves them all to be made anew.
        if (m_cells.size() != size_t(columns) || m_cellsSet)
            m_cells.assign(size_t(columns), RecordCell());
        m_cellsSet = true;
        m_texts.shrinkTo(0);
        const qint64 key = object->m_pk;
        RowHash hash;
        hash.addInteger(kKeySeed, key);
        putIdentifier(m_identifier, object->m_uuid);
        hash.addBlob(kIdentifierSeed, m_identifier, 16);
        // Every column of the save is in the table's columns (columnsOf), so within recordColumnOf.
        const auto cellOf = [&](int column) {
            Q_ASSERT(size_t(column) < recordColumnOf.size());
            const int at = recordColumnOf[size_t(column)];
            return at >= 0 ? &m_cells[size_t(at)] : nullptr;
        };
        // The header's length with every serial type in a byte, as a NULL's is, and the bodies'
        // lengths: each value set adds its own as it is set, so that no pass over all the columns
        // is needed to find them.
        int typesLength = columns;
        size_t bodyLength = 0;
        const auto set = [&](RecordCell *cell, const TablePages::Value &value) {
            int body = 0;
            cell->value = value;
            cell->type = TablePages::serialType(value, &body);
            typesLength += TablePages::varintLength(cell->type) - 1;
            bodyLength += size_t(body);
        };
        if (RecordCell *cell = cellOf(2))
            set(cell, TablePages::Value::ofBytes(TablePages::Value::Blob, m_identifier, 16));
        constexpr int firstAttributeColumn = 3;
        for (const AttributeSlot &slot : object->m_attrs) {
            const quint64 seed = attributeSeeds[size_t(slot.index())];
            RecordCell *cell = cellOf(firstAttributeColumn + slot.index());
            TablePages::Value value;
            switch (slot.type()) {
            case AttributeType::String: {
                const QStringView text = slot.textView();
                const auto *utf16 = reinterpret_cast<const char16_t *>(text.utf16());
                if (cell && isAscii(utf16, text.size())) {
                    // Narrowed into the record, and its hash taken there.
                    value = TablePages::Value::ofBytes(TablePages::Value::Text, nullptr, int(text.size()));
                    cell->ascii = utf16;
                    cell->narrowed = true;
                    cell->seed = seed;
                    break;
                }
                const size_t offset = m_texts.size();
                char *start = m_texts.extend(size_t(m_encoder.requiredSpace(text.size())));
                const int size = int(encode(start, text) - start);
                m_texts.shrinkTo(offset + size_t(size));
                hash.addText(seed, start, size);
                value = TablePages::Value::ofBytes(TablePages::Value::Text, nullptr, size);
                value.integer = qint64(offset);
                if (cell)
                    cell->inTexts = true;
                break;
            }
            case AttributeType::Integer32:
            case AttributeType::Integer64:
            case AttributeType::Boolean:
            case AttributeType::Date:
                value = TablePages::Value::ofInteger(slot.integer());
                hash.addInteger(seed, value.integer);
                break;
            case AttributeType::Double:
                value = TablePages::Value::ofReal(slot.real());
                hash.addReal(seed, value.real);
                value = TablePages::stored(value);
                break;
            case AttributeType::Data: {
                // No bytes are an empty blob.
                const QByteArrayView data = slot.dataView();
                value = TablePages::Value::ofBytes(
                    TablePages::Value::Blob, data.data() ? data.data() : "", int(data.size()));
                hash.addBlob(seed, value.bytes, value.size);
                break;
            }
            }
            if (cell)
                set(cell, value);
        }
        for (const ToOneColumn &c : toOnes) {
            const auto *target = static_cast<const ManagedObject *>(object->toOneSlot(c.relationship->index));
            if (!target)
                continue;
            const qint64 targetKey = target->m_pk;
            hash.addInteger(c.seed, targetKey);
            if (RecordCell *cell = cellOf(c.column))
                set(cell, TablePages::Value::ofInteger(targetKey));
        }
        const int header = TablePages::headerLength(typesLength);
        const size_t size = size_t(header) + bodyLength;
        // A record beyond a cell goes to its overflow pages from a buffer of its own.
        const bool whole = size <= leaf.mostInCell();
        if (!whole)
            m_large.resize(size);
        uchar *at = whole ? leaf.room(key, size) : m_large.data();
        if (!at)
            return false;
        // The header's serial types and the bodies in one pass.
        uchar *types = at + TablePages::putVarint(at, quint64(header));
        uchar *body = at + header;
        for (RecordCell &cell : m_cells) {
            types += TablePages::putVarint(types, cell.type);
            if (cell.narrowed) {
                narrowAscii(body, cell.ascii, cell.value.size);
                hash.addText(cell.seed, body, cell.value.size);
                body += cell.value.size;
            } else {
                // A text's bytes are found only now: the texts' buffer may have grown meanwhile.
                if (cell.inTexts)
                    cell.value.bytes = m_texts.data() + cell.value.integer;
                body = TablePages::putBody(body, cell.value, cell.type);
            }
            cell.value.kind = TablePages::Value::Null;
            cell.type = 0;
            cell.narrowed = false;
            cell.inTexts = false;
        }
        Q_ASSERT(body == at + size);
        m_cellsSet = false;
        if (!whole && !leaf.add(key, m_large.data(), size))
            return false;
        checksum.sum += RowHash::finish(hash.sum(), key);
        ++checksum.rows;
        return true;
    }

private:
    struct Value
    {
        enum Kind : uchar { Integer, Real, Text, Blob, Position };
        union {
            qint64 integer = 0; // for a text, where it starts in the texts
            double real;
        };
        const char *bytes = nullptr; // for a position, the target
        int size = 0; // for a position, the link's column among the to-one columns
        int column = 0;
        Kind kind = Integer;
    };
    struct Row
    {
        const ManagedObject *object = nullptr;
        const EntityDescription *entity = nullptr;
        qint64 key = 0;
        quint32 firstValue = 0;
        quint32 valueCount = 0;
        quint64 sum = 0;
        quint64 columns = 0; // bit c for each column c it sets, below 64
        uchar uuid[16];
        bool inStore = false;
        bool deleted = false;
    };
    // Items appended without being set first, as a vector's resize would: each text is given room
    // for its longest encoding and each row for its most values, and then cut to what it took.
    template<class T, size_t least>
    class Room
    {
    public:
        size_t size() const { return m_size; }
        const T *data() const { return m_data.get(); }
        const T &operator[](size_t index) const { return m_data[index]; }
        T *extend(size_t count)
        {
            if (m_size + count > m_capacity) {
                const size_t capacity = std::max(m_capacity * 2, std::max(m_size + count, least));
                std::unique_ptr<T[]> larger(new T[capacity]);
                if (m_size)
                    std::memcpy(static_cast<void *>(larger.get()), m_data.get(), m_size * sizeof(T));
                m_data = std::move(larger);
                m_capacity = capacity;
            }
            T *start = m_data.get() + m_size;
            m_size += count;
            return start;
        }
        void shrinkTo(size_t size) { m_size = size; }
        void empty()
        {
            if (m_capacity > 2 * m_size + least) {
                m_capacity = std::max(m_size, least);
                m_data.reset(new T[m_capacity]);
            }
            m_size = 0;
        }

    private:
        std::unique_ptr<T[]> m_data;
        size_t m_size = 0;
        size_t m_capacity = 0;
    };
    template<class T>
    static void emptyKeepingRoom(std::vector<T> &items)
    {
        if (items.capacity() > 2 * items.size() + 1024) {
            std::vector<T> smaller;
            smaller.reserve(items.size());
            items.swap(smaller);
        } else {
            items.clear();
        }
    }
    // A text in UTF-8 at start; answers its end. Most texts are short and all ASCII, which is
    // copied here at once: the encoder's own setup costs more than such a text.
    char *encode(char *start, QStringView text)
    {
        const auto *utf16 = reinterpret_cast<const char16_t *>(text.utf16());
        if (isAscii(utf16, text.size())) {
            narrowAscii(reinterpret_cast<uchar *>(start), utf16, text.size());
            return start + text.size();
        }
        return m_encoder.appendToBuffer(start, text);
    }
    static void putIdentifier(uchar *into, const QUuid &uuid)
    {
        const uchar bytes[16] = {uchar(uuid.data1 >> 24), uchar(uuid.data1 >> 16), uchar(uuid.data1 >> 8),
            uchar(uuid.data1), uchar(uuid.data2 >> 8), uchar(uuid.data2), uchar(uuid.data3 >> 8),
            uchar(uuid.data3), uuid.data4[0], uuid.data4[1], uuid.data4[2], uuid.data4[3], uuid.data4[4],
            uuid.data4[5], uuid.data4[6], uuid.data4[7]};
        std::memcpy(into, bytes, 16);
    }
    static bool isAscii(const char16_t *utf16, qsizetype size)
    {
        qsizetype i = 0;
        char16_t any = 0;
#if defined(__SSE2__)
        __m128i all = _mm_setzero_si128();
        for (; i + 8 <= size; i += 8)
            all = _mm_or_si128(all, _mm_loadu_si128(reinterpret_cast<const __m128i *>(utf16 + i)));
        if (_mm_movemask_epi8(
                _mm_cmpeq_epi16(_mm_and_si128(all, _mm_set1_epi16(qint16(0xff80))), _mm_setzero_si128()))
            != 0xffff)
            return false;
#endif
        for (; i < size; ++i)
            any |= utf16[i];
        return any < 0x80;
    }
    // An all-ASCII text's characters as bytes.
    static void narrowAscii(uchar *into, const char16_t *utf16, qsizetype size)
    {
        qsizetype i = 0;
#if defined(__SSE2__)
        for (; i + 8 <= size; i += 8) {
            const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(utf16 + i));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(into + i), _mm_packus_epi16(chars, chars));
        }
#endif
        for (; i < size; ++i)
            into[i] = uchar(utf16[i]);
    }
    // A column of a record being made; an ASCII text is narrowed only when written.
    struct RecordCell
    {
        TablePages::Value value;
        quint64 type = 0;
        const char16_t *ascii = nullptr; // none for an empty text
        quint64 seed = 0; // of an ASCII text
        bool narrowed = false; // an ASCII text, whose hash is taken in the record
        bool inTexts = false; // a text whose bytes start in the texts at value.integer
    };
    std::vector<RecordCell> m_cells;
    bool m_cellsSet = false; // cells of a row not written
    uchar m_identifier[16];
    std::vector<uchar> m_large;
    std::vector<Row> m_rows;
    static_assert(std::is_trivially_copyable_v<Value>);
    Room<Value, 1024> m_values;
    Room<char, 65536> m_texts;
    QStringEncoder m_encoder {QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

namespace {

// Whether a column's texts are worth sharing: one whose texts hardly ever repeat (identifiers, the
// titles of places and sources) only takes the tables' locks and crowds out the texts that do.
struct ColumnSharing
{
    int seen = 0;
    int added = 0;
    bool off = false;
    void note(bool isNew)
    {
        added += isNew;
        // Only a column of almost nothing but new texts: one that repeats texts even a little
        // (dates, say) is shared, as a text of its own for every object costs more than the lock.
        if (++seen == 1024)
            off = added >= seen - seen / 64;
    }
};

// The value of a column as the slot of an attribute; false for NULL and for an empty text,
// which is no value.
template<class Texts>
bool appendTextSlot(const char *text, int size, int attributeIndex, Texts &texts,
    std::vector<AttributeSlot> &slots_, ColumnSharing *sharing)
{
    if (size <= 0)
        return false;
    if (sharing && sharing->off) {
        slots_.emplace_back(attributeIndex, QString::fromUtf8(text, size));
        return true;
    }
    bool added = false;
    slots_.push_back(texts.slotOfUtf8(attributeIndex, text, size, &added));
    if (sharing)
        sharing->note(added);
    return true;
}

// The slot of an attribute whose type is a whole number, from the column's integer; false for
// the other types, whose value is read from the column as it is.
inline bool appendNumberSlot(
    qint64 number, int attributeIndex, AttributeType type, std::vector<AttributeSlot> &slots_)
{
    switch (type) {
    case AttributeType::Integer32:
        slots_.emplace_back(attributeIndex, type, qint64(int(number)));
        return true;
    case AttributeType::Integer64:
    case AttributeType::Boolean:
    case AttributeType::Date:
        slots_.emplace_back(attributeIndex, type, number);
        return true;
    default:
        return false;
    }
}

// The i-th of a row's values (of the storage class given) as the slot of an attribute.
template<class Texts, class Values>
bool appendColumnSlot(const Values &values, int i, int storageClass, int attributeIndex, AttributeType type,
    Texts &texts, std::vector<AttributeSlot> &slots_, ColumnSharing *sharing = nullptr)
{
    if (storageClass == SQLITE_NULL)
        return false;
    switch (type) {
    case AttributeType::String: {
        const char *text = values.text(i);
        return appendTextSlot(text, values.bytes(i), attributeIndex, texts, slots_, sharing);
    }
    case AttributeType::Integer32:
    case AttributeType::Integer64:
    case AttributeType::Boolean:
    case AttributeType::Date:
        return appendNumberSlot(values.integer(i), attributeIndex, type, slots_);
    case AttributeType::Double:
        slots_.emplace_back(attributeIndex, values.real(i));
        return true;
    case AttributeType::Data: {
        const int size = values.bytes(i);
        const QVariant bytes(QByteArray(static_cast<const char *>(values.blob(i)), size));
        slots_.emplace_back(attributeIndex, bytes, type);
        return true;
    }
    }
    return false;
}

// Settings of every connection. The file is outside input: nothing stored in it may run (triggers,
// views, functions named in the schema) or let a statement change the file's structure.
void harden(sqlite3 *db)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, static_cast<int *>(nullptr));
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, static_cast<int *>(nullptr));
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, static_cast<int *>(nullptr));
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, static_cast<int *>(nullptr));
}

// SQLite counts every allocation under a global lock unless told not to before its first use; the
// store never asks for the counts, and a large save allocates for each row.
void configureLibraryOnce()
{
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); // refused harmlessly when already in use
        return true;
    }();
    Q_UNUSED(configured);
}

sqlite3 *openConnection(const QString &file, int flags, QString *message)
{
    configureLibraryOnce();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        *message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        return nullptr;
    }
    harden(db);
    return db;
}

// The first bytes of a file, read through SQLite's own file layer: closing a handle of this
// program's own would drop every lock SQLite's connections of this process hold on the file (a save
// under way on another thread), where SQLite keeps its handle until those locks are gone.
QByteArray fileStart(const QString &path, int size, QString *problem)
{
    configureLibraryOnce();
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    const QByteArray native = QFile::encodeName(path);
    sqlite3_filename name = sqlite3_create_filename(native.constData(), "", "", 0, nullptr);
    std::vector<char> storage(size_t(vfs->szOsFile));
    auto *file = reinterpret_cast<sqlite3_file *>(storage.data());
    int flags = 0;
    QByteArray bytes(size, '\0');
    int rc =
        name ? vfs->xOpen(vfs, name, file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags) : SQLITE_NOMEM;
    if (rc == SQLITE_OK) {
        rc = file->pMethods->xRead(file, bytes.data(), size, 0);
        file->pMethods->xClose(file);
    } else if (file->pMethods) {
        file->pMethods->xClose(file);
    }
    sqlite3_free_filename(name);
    // A file shorter than the header reads as far as it goes, the rest zero: no header either way.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        *problem = QString::fromUtf8(sqlite3_errstr(rc));
    return bytes;
}

// The first read, of the schema: where a journal left by a save cut short shows.
int firstRead(sqlite3 *db)
{
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    return sqlite3_extended_errcode(db);
}

// SQLite's check of every page of the file: each table's tree, the free pages and the space on each
// page (the full check adds only the agreement of indexes with their tables, and the store has none
// but the metadata key). SQLITE_OK when whole; SQLITE_CORRUPT with what it found in problems; any
// other code when the check could not run.
int quickCheck(sqlite3 *db, QString *problems)
{
    Statement st(db, QStringLiteral("PRAGMA quick_check(5)"));
    if (!st.ok()) {
        *problems = QString::fromUtf8(sqlite3_errmsg(db));
        const int code = sqlite3_extended_errcode(db);
        return code == SQLITE_OK ? SQLITE_ERROR : code;
    }
    QStringList found;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        found.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0))));
    if (rc != SQLITE_DONE) {
        found.append(QString::fromUtf8(sqlite3_errmsg(db)));
        *problems = found.join(QStringLiteral("; "));
        const int code = sqlite3_extended_errcode(db);
        return (code & 0xff) == SQLITE_NOTADB ? SQLITE_CORRUPT : code;
    }
    if (found == QStringList {QStringLiteral("ok")})
        return SQLITE_OK;
    *problems = found.join(QStringLiteral("; "));
    return SQLITE_CORRUPT;
}

// The check of every page: read here from the file's format, where SQLite's own check would decode
// every row again besides (what the load does anyway); SQLite's for files of other kinds.
int checkPages(sqlite3 *db, QString *problems)
{
    const int code = StorePages::check(db, problems);
    return code == StorePages::NotChecked ? quickCheck(db, problems) : code;
}

// The file's change counter, which every commit of any writer raises by one: checksums recorded for
// another value than the file has were left by this program before someone else (an earlier
// version, say) changed the file, and say nothing of it. Read through SQLite's own handle of the
// file: opening and closing another would drop the locks SQLite holds on it.
qint64 fileChangeCounter(sqlite3 *db)
{
    sqlite3_file *file = StorePages::mainFile(db);
    if (!file)
        return -1;
    uchar header[28];
    if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK)
        return -1;
    // In the write-ahead log's mode writers need not raise it.
    if (header[18] != 1 || header[19] != 1)
        return -1;
    return qint64(qFromBigEndian<quint32>(header + 24));
}

// Kept in the file's header (outside every table) while the metadata holds checksums of the rows:
// checksums gone from a store that had them (a page of the metadata lost or overwritten) are damage,
// not a store to be saved over unchecked.
constexpr int kChecksumsRecordedMark = 0x4b575243;

int applicationId(sqlite3 *db)
{
    Statement st(db, QStringLiteral("PRAGMA application_id"));
    if (!st.ok() || sqlite3_step(st.get()) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int(st.get(), 0);
}

// The text SQLite keeps of a table this program made: its CREATE statement, with every column added
// since appended in the same form. Built from the columns the file has, in their order.
QString definitionOfOurTable(const QString &table, const QList<QPair<QString, QString>> &columns)
{
    QStringList parts = {QStringLiteral("Z_PK INTEGER PRIMARY KEY"), QStringLiteral("Z_UUID BLOB NOT NULL")};
    for (qsizetype i = 2; i < columns.size(); ++i)
        parts.append(quoted(columns.at(i).first) + QLatin1Char(' ') + columns.at(i).second);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table), parts.join(QStringLiteral(", ")));
}

// Disk full, or a file that may grow no further (a quota, a file-size limit): a save that failed so
// wants room, not another try.
bool isOutOfRoom(int code, int systemError)
{
    if ((code & 0xff) == SQLITE_FULL)
        return true;
    return (code & 0xff) == SQLITE_IOERR
        && (systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG);
}

// The descriptor by which SQLite writes the file (the process's one open for reading and writing),
// or -1. Only used, never closed: closing any descriptor of the file drops SQLite's locks on it.
int writingDescriptorOf(const QString &path)
{
    struct stat wanted
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &wanted) != 0 || !S_ISREG(wanted.st_mode))
        return -1;
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int found = -1;
    while (const dirent *entry = ::readdir(dir)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end || fd == ::dirfd(dir))
            continue;
        struct stat st
        {
        };
        if (::fstat(int(fd), &st) == 0 && st.st_dev == wanted.st_dev && st.st_ino == wanted.st_ino
            && (::fcntl(int(fd), F_GETFL) & O_ACCMODE) == O_RDWR) {
            found = int(fd);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Hands the pages a large save has written so far on to the disk while the save goes on, so that
// the commit's sync waits for the last of them instead of the whole file (the system starts
// writing a file's pages on its own only minutes later). It changes when pages reach the disk,
// never what SQLite writes or in what order, so a save stays as safe as the commit's sync makes it.
class EarlyWriteback
{
public:
    explicit EarlyWriteback(int fd)
        : m_fd(fd)
    {
        if (m_fd >= 0) {
            try {
                m_thread = std::thread([this] { run(); });
            } catch (const std::system_error &) {
                // No thread: the commit's sync does it all, as without this.
            }
        }
    }
    ~EarlyWriteback() { stop(); }
    EarlyWriteback(const EarlyWriteback &) = delete;
    EarlyWriteback &operator=(const EarlyWriteback &) = delete;
    // More pages have been written.
    void nudge()
    {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_pending = true;
        }
        m_wake.notify_one();
    }
    // Before the commit: after it the descriptor is SQLite's to close.
    void stop()
    {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_pending || m_stopping; });
            if (m_stopping)
                return;
            m_pending = false;
            lock.unlock();
            // Starts writing what is not on its way yet, without waiting for it.
            ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            lock.lock();
        }
    }

    int m_fd;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_pending = false;
    bool m_stopping = false;
};

bool s_writesFirstSaveAsPages = true;
bool s_loadReadsPages = true;

// The new file a save lays its pages down in, beside the store, and its journal: what a save cut
// short left of them is removed by the next save or open that may write the store.
QString pagesFilePath(const QString &path)
{
    return path + QStringLiteral("-new");
}

void removePagesFile(const QString &path)
{
    for (const QString &file : {pagesFilePath(path), pagesFilePath(path) + QStringLiteral("-journal")})
        ::unlink(QFile::encodeName(file).constData());
}

bool syncFolderOf(const QString &path)
{
    const int fd = ::open(
        QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Files of a few pages (the schema and small tables) are copied into the new file; anything larger
// is saved through SQLite.
constexpr quint32 kMostPagesCopied = 4096;
// Objects of one table laid down as one run of leaves.
constexpr size_t kObjectsPerRun = 32768;

// The new file a save lays its pages down in, a file of this program's own until SQLite opens it:
// page numbers are handed out on from its last page (never the lock page at 1 GiB), pages written
// by number from any thread, the first failure's system error kept. It writes through the same
// system call as SQLite's file layer, so that whatever stands in for that one (a test's full disk)
// stands in for both.
class PageFile final : public TablePages::Sink
{
public:
    PageFile(int fd, int pageSize, quint32 pages, EarlyWriteback *writeback)
        : m_fd(fd)
        , m_pageSize(pageSize)
        , m_next(pages + 1)
        , m_writeback(writeback)
    {
        sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
        if (vfs && vfs->iVersion >= 3 && vfs->xGetSystemCall) {
            if (sqlite3_syscall_ptr call = vfs->xGetSystemCall(vfs, "pwrite64"))
                m_pwrite = reinterpret_cast<Pwrite>(call);
            else if (sqlite3_syscall_ptr plain = vfs->xGetSystemCall(vfs, "pwrite"))
                m_pwrite = reinterpret_cast<Pwrite>(plain);
        }
    }
    bool allocate(quint32 count, quint32 *numbers) override
    {
        const std::lock_guard lock(m_mutex);
        for (quint32 i = 0; i < count; ++i) {
            if (m_next == TablePages::lockBytePage(m_pageSize))
                ++m_next;
            // SQLite's own limit of pages for a file.
            if (m_next > 1073741823u) {
                m_error.store(EFBIG);
                return false;
            }
            numbers[i] = m_next++;
        }
        return true;
    }
    bool write(const quint32 *numbers, const uchar *pages, quint32 count) override
    {
        // Pages of consecutive numbers in one call.
        for (quint32 i = 0; i < count;) {
            quint32 run = 1;
            while (i + run < count && numbers[i + run] == numbers[i] + run)
                ++run;
            if (!writeAt(off_t(numbers[i] - 1) * m_pageSize, pages + size_t(i) * size_t(m_pageSize),
                    size_t(run) * size_t(m_pageSize)))
                return false;
            i += run;
        }
        return true;
    }
    bool writeAt(off_t offset, const uchar *bytes, size_t size)
    {
        if (m_error.load(std::memory_order_relaxed))
            return false;
        while (size) {
            const ssize_t written = m_pwrite(m_fd, bytes, size, offset);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                int expected = 0;
                m_error.compare_exchange_strong(expected, written < 0 ? errno : ENOSPC);
                return false;
            }
            bytes += written;
            offset += written;
            size -= size_t(written);
            // The system is asked to write what it has every few megabytes.
            if (m_writeback
                && m_unflushed.fetch_add(quint64(written), std::memory_order_relaxed) + quint64(written)
                    >= kWritebackEvery) {
                m_unflushed.store(0, std::memory_order_relaxed);
                m_writeback->nudge();
            }
        }
        return true;
    }
    quint32 pageCount() const
    {
        const std::lock_guard lock(m_mutex);
        return m_next - 1;
    }
    int error() const { return m_error.load(); }
    void fail(int error)
    {
        int expected = 0;
        m_error.compare_exchange_strong(expected, error);
    }

private:
    static constexpr quint64 kWritebackEvery = 8 << 20;
    using Pwrite = ssize_t (*)(int, const void *, size_t, off_t);
    Pwrite m_pwrite = &::pwrite;
    int m_fd;
    int m_pageSize;
    mutable std::mutex m_mutex;
    quint32 m_next;
    EarlyWriteback *m_writeback;
    std::atomic<quint64> m_unflushed {0};
    std::atomic<int> m_error {0};
};

// The unsaved objects of each table (by its concrete index) in the order given, sorted out on
// several workers, with what tells whether a table's rows can be laid down as pages: how many have
// a row in the store already and whether their keys rise. Objects of tables not written as pages go
// to others, those of tables written later to later, each in the order given.
struct TableObjects
{
    std::vector<ManagedObject *> objects;
    size_t inStore = 0;
    bool keysRise = true;
    qint64 firstKey = 0;
    qint64 lastKey = 0;
    void take(const TableObjects &slice)
    {
        if (slice.objects.empty())
            return;
        if (!objects.empty() && slice.firstKey <= lastKey)
            keysRise = false;
        if (objects.empty())
            firstKey = slice.firstKey;
        lastKey = slice.lastKey;
        keysRise = keysRise && slice.keysRise;
        inStore += slice.inStore;
        objects.insert(objects.end(), slice.objects.begin(), slice.objects.end());
    }
};
enum class TablePlace : uchar { Pages, Others, Later };
template<class InStore>
std::vector<TableObjects> objectsByTable(const std::vector<ManagedObject *> &all,
    const std::vector<TablePlace> &places, std::vector<ManagedObject *> *others,
    std::vector<ManagedObject *> *later, InStore isInStore)
{
    const size_t count = all.size();
    const int slices = Parallel::workerCount((long long)count, 8192);
    struct Slice
    {
        std::vector<TableObjects> tables;
        std::vector<ManagedObject *> others;
        std::vector<ManagedObject *> later;
    };
    std::vector<Slice> bySlice(static_cast<size_t>(slices));
    Parallel::forEach(slices, [&](int k) {
        Slice &slice = bySlice[size_t(k)];
        slice.tables.resize(places.size());
        const size_t begin = count * size_t(k) / size_t(slices);
        const size_t end = count * size_t(k + 1) / size_t(slices);
        for (size_t i = begin; i < end; ++i) {
            if (i + 16 < end)
                __builtin_prefetch(all[i + 16]);
            ManagedObject *object = all[i];
            const size_t table = size_t(object->entity()->concreteIndex());
            const TablePlace place = table < places.size() ? places[table] : TablePlace::Others;
            if (place != TablePlace::Pages) {
                (place == TablePlace::Later ? slice.later : slice.others).push_back(object);
                continue;
            }
            TableObjects &objects = slice.tables[table];
            const qint64 key = object->primaryKey();
            if (objects.objects.empty())
                objects.firstKey = key;
            else if (key <= objects.lastKey)
                objects.keysRise = false;
            objects.lastKey = key;
            objects.inStore += isInStore(object) ? 1 : 0;
            objects.objects.push_back(object);
        }
    });
    std::vector<TableObjects> tables(places.size());
    Parallel::forEach(int(places.size()), [&](int table) {
        size_t total = 0;
        for (const Slice &slice : bySlice)
            total += slice.tables[size_t(table)].objects.size();
        tables[size_t(table)].objects.reserve(total);
        for (const Slice &slice : bySlice)
            tables[size_t(table)].take(slice.tables[size_t(table)]);
    });
    for (const Slice &slice : bySlice) {
        others->insert(others->end(), slice.others.begin(), slice.others.end());
        later->insert(later->end(), slice.later.begin(), slice.later.end());
    }
    return tables;
}

} // namespace

SQLiteStore::SQLiteStore() = default;

SQLiteStore::~SQLiteStore()
{
    close();
}

QString SQLiteStore::lastError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no database");
}

bool SQLiteStore::exec(const char *sql, QString *sqliteMessage, int *code)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        if (sqliteMessage)
            *sqliteMessage = QString::fromUtf8(message ? message : "SQLite error");
        if (code)
            *code = sqlite3_extended_errcode(m_db) != SQLITE_OK ? sqlite3_extended_errcode(m_db) : rc;
        sqlite3_free(message);
        return false;
    }
    return true;
}

void SQLiteStore::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_privateCopy.reset();
    m_filePath = m_path;
    m_tables.clear();
    m_recordedTables.clear();
    m_recordedColumns.clear();
    m_tableColumns.clear();
    m_recordedChecksums.clear();
    m_hasRecordedChecksums = false;
    m_recordedChangeCounter = -1;
    m_changedElsewhere = false;
    m_pendingChecksums.reset();
    m_checksums.clear();
    m_checksumsKnown = false;
    m_isNew = false;
    m_checkedWhole = false;
    m_leftTables.clear();
}

bool SQLiteStore::isValidStoreFile(const QString &path, Message *error)
{
    return !readMetadata(path, error).isEmpty();
}

QVariantMap SQLiteStore::readMetadata(const QString &path, Message *error)
{
    // Opening a database asks for its metadata several times in a row, and the databases list on
    // every look at the folder: the answer is kept while the file stays as it was.
    struct Answer
    {
        FileState state;
        QVariantMap metadata;
        Message error;
    };
    static auto *answers = new QHash<QString, Answer>;
    const QString key = resultKey(path);
    const FileState before = fileStateOf(path);
    {
        QMutexLocker locker(&knownResultsMutex());
        const auto it = answers->constFind(key);
        if (before.isValid() && it != answers->cend() && it->state == before) {
            if (error && it->metadata.isEmpty())
                *error = it->error;
            return it->metadata;
        }
    }
    SQLiteStore store;
    Message failure;
    QVariantMap metadata;
    if (store.open(path, true, false, &failure, ContentCheck::TrustContent)) {
        metadata = store.metadata();
        metadata.insert(kStoreIdentifierKey, store.storeIdentifier().toString(QUuid::WithoutBraces));
    }
    store.close();
    if (before.isValid() && fileStateOf(path) == before) {
        QMutexLocker locker(&knownResultsMutex());
        answers->insert(key, Answer {before, metadata, failure});
    }
    if (error && metadata.isEmpty())
        *error = failure;
    return metadata;
}

bool SQLiteStore::checkStoreFile(const QString &path, Message *error)
{
    SQLiteStore store;
    return store.open(path, true, false, error, ContentCheck::Whole);
}

SQLiteStore::CheckResult SQLiteStore::knownCheckResult(const QString &path, Message *damage)
{
    const FileState state = fileStateOf(path);
    QMutexLocker locker(&knownResultsMutex());
    const auto it = knownResults().find(resultKey(path));
    if (!state.isValid() || it == knownResults().end() || !(it->state == state))
        return CheckResult::Unknown;
    if (it->fromEarlierRun) {
        // The file looks as it did then; its header must say so too.
        if (it->changeCounter != headerChangeCounter(path)) {
            knownResults().erase(it);
            return CheckResult::Unknown;
        }
        it->fromEarlierRun = false;
    }
    if (it->whole)
        return CheckResult::Whole;
    if (damage)
        *damage = it->damage;
    return CheckResult::Damaged;
}

bool SQLiteStore::open(const QString &path, bool readOnly, bool create, Message *error, ContentCheck check)
{
    bool ok = openFile(path, readOnly, create, error);
    if (ok && !m_isNew) {
        if (check == ContentCheck::Whole) {
            // A check alone reads every page once: a cache of megabytes would only stay with the
            // process, where the check of a database in the list runs beside an open.
            if (readOnly)
                exec("PRAGMA cache_size=-512", nullptr);
            const FileState state = fileStateOf(m_filePath);
            QString problems;
            const int code = checkPages(m_db, &problems);
            ok = takeCheckResult(code, problems, error) && verifyRowChecksums(error);
            if (ok && m_filePath == m_path)
                rememberResult(m_path, state == fileStateOf(m_path) ? state : FileState(), true);
        } else {
            m_checkedWhole = true;
        }
    }
    ok = ok && finishOpening(error);
    if (!ok)
        close();
    return ok;
}

bool SQLiteStore::openAndLoad(
    const QString &path, bool readOnly, bool create, ManagedObjectContext *context, Message *error)
{
    bool ok = openFile(path, readOnly, create, error);
    if (ok && m_isNew) {
        ok = finishOpening(error) && loadInto(context, error);
    } else if (ok) {
        // One read transaction over the load and the check: every worker reads the same state of
        // the file, which no writer can change in the middle.
        QString message;
        ok = exec("BEGIN", &message) && firstRead(m_db) == SQLITE_OK;
        if (!ok) {
            close();
            return fail(error, DatabaseMessages::CannotOpen, m_path + QStringLiteral(": ") + message);
        }
        // The rows are compared all the same: a counter changed by damage must not let damaged
        // rows through; rows another program changed are the user's to take or not.
        m_changedElsewhere = m_hasRecordedChecksums && m_recordedChangeCounter != fileChangeCounter(m_db);
        if (m_changedElsewhere)
            qCInfo(lcStore).noquote() << "Changed by another program since its last save here:" << m_path;
        // The pages are checked on a connection of their own while the objects are made: the
        // check costs no time of its own unless it takes longer than the load.
        const FileState state = fileStateOf(m_filePath);
        const QString file = m_filePath;
        int code = SQLITE_ERROR;
        QString problems;
        Parallel::BackgroundTask check([&] {
            QString message;
            if (sqlite3 *db = openConnection(file, SQLITE_OPEN_READONLY, &message)) {
                // It reads every page once, beside the load (SQLite's check, where it runs, through
                // the connection's cache): no cache of megabytes.
                sqlite3_exec(db, "PRAGMA cache_size=-512", nullptr, nullptr, nullptr);
                code = checkPages(db, &problems);
                sqlite3_close_v2(db);
            } else {
                code = SQLITE_CANTOPEN;
                problems = message;
            }
        });
        Message loadError;
        m_loadReadsPages = true;
        const bool loaded = loadPart(
            context, &loadError, m_leavesChangeLogRows ? LoadPart::AllButLeft : LoadPart::Everything);
        m_loadReadsPages = false;
        check.wait();
        exec("COMMIT", nullptr);
        // Damage found by the check is what the user learns, also when the load failed on it.
        ok = takeCheckResult(code, problems, error);
        if (ok && !loaded) {
            if (error)
                *error = loadError;
            ok = false;
        }
        if (ok && m_filePath == m_path)
            rememberResult(m_path, state == fileStateOf(m_path) ? state : FileState(), true);
        ok = ok && finishOpening(error);
    }
    if (!ok)
        close();
    else
        exec("PRAGMA shrink_memory", nullptr); // what the open read stays in the file
    return ok;
}

bool SQLiteStore::writeRowChecksums(const QHash<QString, TableChecksum> &checksums)
{
    m_pendingChecksums.reset();
    if (!m_checksumsKnown && !m_hasRecordedChecksums)
        return true;
    const QByteArray key = kTableChecksumsKey.toUtf8();
    if (!m_checksumsKnown) {
        // Checksums this store cannot keep up to date must not stay to be compared later.
        Statement remove(m_db, QStringLiteral("DELETE FROM Z_METADATA WHERE key=?"));
        sqlite3_bind_text(remove.get(), 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        if (!remove.ok() || sqlite3_step(remove.get()) != SQLITE_DONE
            || !exec("PRAGMA application_id=0", nullptr))
            return false;
        m_pendingChecksums = PendingChecksums {QVariantMap(), -1, false};
        return true;
    }
    // Tables of entities the model does not have (a newer version's) keep what they had.
    QVariantMap tables = m_recordedChecksums;
    for (const EntityDescription *entity : ManagedObjectModel::shared().concreteEntities())
        tables.remove(tableName(entity));
    for (auto it = checksums.cbegin(); it != checksums.cend(); ++it) {
        if (it->rows)
            tables.insert(it.key(), QVariantList {qlonglong(it->rows), qulonglong(it->sum)});
    }
    // The commit of this transaction raises the counter by one.
    const qint64 counter = fileChangeCounter(m_db) + 1;
    const QByteArray value = encodeVariant(
        QVariantMap {{QStringLiteral("changeCounter"), counter}, {QStringLiteral("tables"), tables}});
    Statement write(m_db, QStringLiteral("INSERT OR REPLACE INTO Z_METADATA (key, value) VALUES (?, ?)"));
    sqlite3_bind_text(write.get(), 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(write.get(), 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    if (!write.ok() || sqlite3_step(write.get()) != SQLITE_DONE)
        return false;
    if (applicationId(m_db) != kChecksumsRecordedMark
        && !exec(QStringLiteral("PRAGMA application_id=%1").arg(kChecksumsRecordedMark).toUtf8().constData(),
            nullptr))
        return false;
    m_pendingChecksums = PendingChecksums {tables, counter, true};
    return true;
}

void SQLiteStore::takeWrittenRowChecksums()
{
    if (!m_pendingChecksums)
        return;
    m_recordedChecksums = m_pendingChecksums->tables;
    m_recordedChangeCounter = m_pendingChecksums->changeCounter;
    m_hasRecordedChecksums = m_pendingChecksums->recorded;
    m_pendingChecksums.reset();
}

namespace {
bool tablePages(const StorePages::Layout::Table &layout, const QStringList &names, TableRows::Table *pages);
} // namespace

bool SQLiteStore::verifyRowChecksums(Message *error)
{
    // What a load computes and checks, without making the objects: the databases list's check
    // says what an open would.
    QString message;
    if (!exec("BEGIN", &message) || firstRead(m_db) != SQLITE_OK)
        return fail(error, DatabaseMessages::CannotOpen, m_path + QStringLiteral(": ") + message);
    const auto end = qScopeGuard([this] { exec("COMMIT", nullptr); });
    m_changedElsewhere = m_hasRecordedChecksums && m_recordedChangeCounter != fileChangeCounter(m_db);
    std::vector<qint64> keys;
    // Sized once by the rows the last save counted, where it did: no copy of every key as it grows.
    qint64 recordedRows = 0;
    for (const QVariant &recorded : std::as_const(m_recordedChecksums)) {
        if (const QVariantList counts = recorded.toList(); counts.size() == 2)
            recordedRows += std::clamp<qint64>(counts.at(0).toLongLong(), 0, largestKey);
    }
    // What a file claims is believed no further than its size allows (a row takes a few bytes).
    keys.reserve(size_t(std::min<qint64>(recordedRows, QFileInfo(m_filePath).size() / 4)));
    // The rows are read from the tables' pages as the load reads them, where the pages' check
    // just read the file (and within the same read transaction); the rows the pages leave to
    // SQLite, and tables of other layouts, through its statements.
    StorePages::Layout layout;
    std::unique_ptr<TableRows::Reader> reader;
    sqlite3_file *file = nullptr;
    if (s_loadReadsPages && !m_salvaging && StorePages::layout(m_db, &layout)
        && (file = StorePages::mainFile(m_db)))
        reader = std::make_unique<TableRows::Reader>(file, layout.pageSize, layout.usable, layout.pageCount);
    QStringList differing;
    for (const EntityDescription *entity : ManagedObjectModel::shared().concreteEntities()) {
        const QString table = tableName(entity);
        if (!m_tables.contains(table))
            continue;
        const QSet<QString> present = tableColumns(m_db, table);
        QStringList names = {QStringLiteral("Z_PK"), QStringLiteral("Z_UUID")};
        QStringList fields = names;
        std::vector<quint64> seeds = {kKeySeed, kIdentifierSeed};
        const auto take = [&](const QString &name) {
            if (present.contains(name)) {
                names.append(quoted(name));
                fields.append(name);
                seeds.push_back(columnSeed(name));
            }
        };
        if (m_hasRecordedChecksums) {
            for (const AttributeDescription &a : entity->attributes())
                take(a.name);
            for (const RelationshipDescription &r : entity->relationships()) {
                if (r.toMany)
                    continue;
                take(r.name);
                if (inverseIsOrdered(r))
                    take(orderColumn(r));
            }
        }
        TableChecksum found;
        // Keys outside what the store hands out are written by something else: the first such,
        // in the order of the keys.
        std::optional<qint64> badKey;
        const auto add = [&](qint64 key, const auto &values) {
            if (key < 1 || key > largestKey) {
                badKey = key;
                return false;
            }
            keys.push_back(key);
            if (!m_hasRecordedChecksums)
                return true;
            RowHash hash;
            for (size_t c = 0; c < seeds.size(); ++c)
                hash.addStored(seeds[c], values, int(c), values.type(int(c)));
            found.sum += hash.finish(key);
            ++found.rows;
            return true;
        };
        TableRows::Table pages;
        const auto inLayout = std::find_if(layout.tables.cbegin(), layout.tables.cend(),
            [&](const StorePages::Layout::Table &t) { return t.name == table; });
        const bool walks =
            reader && inLayout != layout.tables.cend() && tablePages(*inLayout, fields, &pages);
        // The statement's rows, all of them or (beside the pages) those of keys from..to: false when
        // they could not be read whole, or with a key out of bounds.
        const QString select =
            QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), quoted(table));
        Statement st(m_db, walks ? select + QStringLiteral(" WHERE Z_PK BETWEEN ?1 AND ?2") : select);
        std::vector<sqlite3_value *> row(size_t(names.size()));
        const auto bySql = [&](qint64 from, qint64 to) {
            if (!st.ok())
                return false;
            sqlite3_reset(st.get());
            if (walks) {
                sqlite3_bind_int64(st.get(), 1, from);
                sqlite3_bind_int64(st.get(), 2, to);
            }
            int rc = SQLITE_ERROR;
            while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
                for (size_t c = 0; c < row.size(); ++c)
                    row[c] = sqlite3_column_value(st.get(), int(c));
                if (!add(sqlite3_column_int64(st.get(), 0), StatementValues {row.data()}))
                    return false;
            }
            return rc == SQLITE_DONE;
        };
        bool whole = true;
        if (walks) {
            qint64 resume = std::numeric_limits<qint64>::min();
            const TableRows::Walk walk = reader->walk(
                pages, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                [&](qint64 key, const TableRows::Cell *cells) {
                    return cells ? add(key, CellValues {cells}) : bySql(key, key);
                },
                &resume);
            if (walk == TableRows::Walk::Refused)
                whole = false;
            else if (walk == TableRows::Walk::Stopped)
                whole = bySql(resume, std::numeric_limits<qint64>::max());
        } else {
            whole = bySql(0, 0);
        }
        if (badKey)
            return failDamaged(
                error, QStringLiteral("%1: table %2 has the key %3").arg(m_path, table).arg(*badKey));
        if (!whole)
            return failDamaged(
                error, m_path + QStringLiteral(": table ") + table + QStringLiteral(": ") + lastError());
        if (!m_hasRecordedChecksums)
            continue;
        const QVariantList recorded = m_recordedChecksums.value(table).toList();
        const TableChecksum saved = recorded.size() == 2
            ? TableChecksum {recorded.at(0).toLongLong(), recorded.at(1).toULongLong()}
            : TableChecksum();
        if (!(found == saved))
            differing.append(table);
    }
    // Every key names one object, whatever its table.
    std::sort(keys.begin(), keys.end());
    const auto repeated = std::adjacent_find(keys.begin(), keys.end());
    if (repeated != keys.end())
        return failDamaged(
            error, QStringLiteral("%1: the key %2 is in two tables").arg(m_path).arg(*repeated));
    return differing.isEmpty() || rowsMayDiffer(error, differing);
}

bool SQLiteStore::rowsMayDiffer(Message *error, const QStringList &tables)
{
    const QString detail =
        m_path + QStringLiteral(": rows differ from the last save in ") + tables.join(QStringLiteral(", "));
    if (!m_changedElsewhere || m_salvaging)
        return goOnDespiteDamage(error, detail);
    if (m_takesChangesElsewhere) {
        qCInfo(lcStore).noquote() << "Taken as the file's, by the user's choice:" << detail;
        return true;
    }
    // Another program changed the file: neither damage nor to be taken without the user's word.
    QStringList names;
    for (const QString &table : tables)
        names.append(table.section(QLatin1Char(' '), 0, 0));
    const Message changed = DatabaseMessages::make(DatabaseMessages::ChangedElsewhere,
        QFileInfo(QFileInfo(m_path).absolutePath()).completeBaseName(), names.join(QStringLiteral(", ")))
                                .withDetail(detail);
    if (m_filePath == m_path)
        rememberResult(m_path, fileStateOf(m_path), false, changed);
    return failWith(error, changed, lcStore());
}

void SQLiteStore::takeRowChecksumsOf(const SQLiteStore &other)
{
    m_checksums = other.m_checksums;
    m_checksumsKnown = other.m_checksumsKnown;
    // A copy holds the rows the other left, under the same keys.
    m_leftTables = other.m_leftTables;
    m_loadedLeftKeys = other.m_loadedLeftKeys;
}

bool SQLiteStore::takeCheckResult(int code, const QString &problems, Message *error)
{
    if (code == SQLITE_OK) {
        m_checkedWhole = true;
        return true;
    }
    const QString detail = m_path + QStringLiteral(": ") + problems;
    if (m_salvaging) {
        qCWarning(lcStore).noquote() << "Read as far as it can be:" << detail;
        return true;
    }
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB) {
        const Message damage = DatabaseMessages::make(DatabaseMessages::Damaged)
                                   .withDetail(detail + QStringLiteral(" (check of the pages)"));
        if (m_filePath == m_path)
            rememberResult(m_path, fileStateOf(m_path), false, damage);
        return failWith(error, damage, lcStore());
    }
    // A check that could not run is no answer: nothing is written to a file not found whole.
    return fail(error, DatabaseMessages::CannotOpen, detail);
}

bool SQLiteStore::openFile(const QString &path, bool readOnly, bool create, Message *error)
{
    close();
    m_path = path;
    m_filePath = path;
    m_readOnly = readOnly;
    const QFileInfo info(path);
    const bool exists = info.exists() || info.isSymLink();
    if (!exists && (!create || readOnly))
        return fail(error, DatabaseMessages::FileMissing, path, QString());
    if (exists && !checkFile(error))
        return false;
    const int flags =
        readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
    QString message;
    m_db = openConnection(path, flags, &message);
    if (!m_db)
        return fail(error, DatabaseMessages::CannotOpen, path + QStringLiteral(": ") + message);
    m_isNew = !exists;
    bool ok = true;
    if (m_isNew) {
        // New files get larger pages than the default: a tree is hundreds of thousands of small
        // rows, and larger pages split less often while they are written.
        exec("PRAGMA page_size=8192", nullptr);
        m_checkedWhole = true;
        m_checksumsKnown = true;
    } else {
        // Everything of an existing file is checked before anything is written to it: only a
        // whole store of this program opens, and anything else stays as it is.
        ok = readFirst(error) && checkSchema(error);
    }
    // Large saves touch many pages; a bigger page cache keeps them from being read back.
    if (ok)
        exec("PRAGMA cache_size=-32768", nullptr);
    if (!ok)
        close();
    return ok;
}

void SQLiteStore::settleWritingConnection()
{
    // Rollback journal with full sync: a save interrupted at any point leaves the last saved state.
    exec("PRAGMA journal_mode=DELETE", nullptr);
    exec("PRAGMA synchronous=FULL", nullptr);
}

bool SQLiteStore::finishOpening(Message *error)
{
    if (m_readOnly)
        return true;
    settleWritingConnection();
    return prepareSchema(m_isNew, error) && (!m_isNew || readMetadataTable(error));
}

bool SQLiteStore::checkFile(Message *error) const
{
    const QString fileName = QFileInfo(m_path).fileName();
    // A FIFO or a device would block the first read for ever, or answer anything: only regular
    // files are opened, the journal a crash may have left included.
    for (const QString &file : {m_path, m_path + QStringLiteral("-journal")}) {
        const QFileInfo info(file);
        if ((info.exists() || info.isSymLink()) && !info.isFile())
            return fail(error, DatabaseMessages::NotADatabase, fileName,
                file + QStringLiteral(": not a regular file"));
    }
    // Refuse anything that is not an SQLite file before SQLite reads it as one.
    QString problem;
    const QByteArray header = fileStart(m_path, 16, &problem);
    if (!problem.isEmpty())
        return fail(error, DatabaseMessages::FileUnreadable, m_path, problem);
    if (header != QByteArray("SQLite format 3\0", 16))
        return fail(
            error, DatabaseMessages::NotADatabase, fileName, m_path + QStringLiteral(": no SQLite header"));
    return true;
}

bool SQLiteStore::readFirst(Message *error)
{
    int code = firstRead(m_db);
    if (code == SQLITE_READONLY_ROLLBACK) {
        if (!recoverInterruptedSave(error))
            return false;
        code = firstRead(m_db);
    }
    if (code == SQLITE_OK)
        return true;
    const QString detail = m_path + QStringLiteral(": ") + lastError();
    if ((code & 0xff) == SQLITE_CORRUPT)
        return failDamaged(error, detail);
    if ((code & 0xff) == SQLITE_NOTADB)
        return fail(error, DatabaseMessages::NotADatabase, QFileInfo(m_path).fileName(), detail);
    return fail(error, DatabaseMessages::CannotOpen, detail);
}

bool SQLiteStore::recoverInterruptedSave(Message *error)
{
    // A save cut short by a crash left its journal, and only a connection that may write rolls it
    // back. Where the package may be written that is done in place: the file gets back its last
    // saved state, as the next writer would give it anyway. Elsewhere a private copy is rolled back
    // and read, and the package stays as it is.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    QString message;
    const QByteArray native = QFile::encodeName(m_path);
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath());
    if (::access(native.constData(), W_OK) == 0 && ::access(folder.constData(), W_OK) == 0) {
        if (sqlite3 *writer = openConnection(m_path, SQLITE_OPEN_READWRITE, &message)) {
            if (firstRead(writer) == SQLITE_OK)
                qCInfo(lcStore).noquote() << "Rolled back a save that was cut short:" << m_path;
            sqlite3_close_v2(writer);
        }
        m_db = openConnection(m_path, SQLITE_OPEN_READONLY, &message);
        if (!m_db)
            return fail(error, DatabaseMessages::CannotOpen, m_path + QStringLiteral(": ") + message);
        if (firstRead(m_db) != SQLITE_READONLY_ROLLBACK)
            return true;
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_privateCopy = std::make_unique<QTemporaryDir>();
    const QString copy = m_privateCopy->filePath(QFileInfo(m_path).fileName());
    const QString journal = QStringLiteral("-journal");
    const auto copyFile = [](const QString &from, const QString &to) {
        return QFile::copy(from, to)
            && QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    if (!m_privateCopy->isValid() || !copyFile(m_path, copy) || !copyFile(m_path + journal, copy + journal)) {
        m_privateCopy.reset();
        return fail(error, DatabaseMessages::CannotOpen,
            m_path + QStringLiteral(": no private copy for a save that was cut short"));
    }
    if (sqlite3 *writer = openConnection(copy, SQLITE_OPEN_READWRITE, &message)) {
        firstRead(writer);
        sqlite3_close_v2(writer);
    }
    m_filePath = copy;
    m_db = openConnection(copy, SQLITE_OPEN_READONLY, &message);
    if (!m_db)
        return fail(error, DatabaseMessages::CannotOpen, m_path + QStringLiteral(": ") + message);
    qCInfo(lcStore).noquote() << "Reading a private copy of a save that was cut short:" << m_path;
    return true;
}

bool SQLiteStore::failDamaged(Message *error, const QString &detail)
{
    // The check tells a damaged file from a passing failure in the log; the user learns either way
    // that the file cannot be read whole.
    QStringList check;
    if (m_db) {
        Statement st(m_db, QStringLiteral("PRAGMA quick_check(3)"));
        int rc = SQLITE_ERROR;
        while (st.ok() && (rc = sqlite3_step(st.get())) == SQLITE_ROW)
            check.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0))));
        if (rc != SQLITE_DONE)
            check.append(lastError());
    }
    const Message damage = DatabaseMessages::make(DatabaseMessages::Damaged)
                               .withDetail(detail + QStringLiteral(" (quick check: ")
                                   + check.join(QStringLiteral("; ")) + QLatin1Char(')'));
    // The databases list shows what the open found.
    if (m_filePath == m_path)
        rememberResult(m_path, fileStateOf(m_path), false, damage);
    return failWith(error, damage, lcStore());
}

bool SQLiteStore::checkSchema(Message *error)
{
    const QString fileName = QFileInfo(m_path).fileName();
    const int version = userVersion(m_db);
    if (version < 0)
        return failDamaged(error, m_path + QStringLiteral(": ") + lastError());
    if (version > formatVersion) {
        return fail(error, DatabaseMessages::NewerVersion,
            QStringLiteral("%1: format %2, this version reads up to %3")
                .arg(m_path)
                .arg(version)
                .arg(formatVersion));
    }
    if (version != formatVersion)
        return fail(
            error, DatabaseMessages::NotADatabase, fileName, m_path + QStringLiteral(": no format version"));

    QSet<QString> modelTables;
    for (const EntityDescription *entity : ManagedObjectModel::shared().concreteEntities())
        modelTables.insert(tableName(entity));
    struct SchemaObject
    {
        QString type, name, table, sql;
    };
    std::vector<SchemaObject> objects;
    Statement st(m_db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
    int rc = SQLITE_ERROR;
    while (st.ok() && (rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto text = [&](int column) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), column)));
        };
        objects.push_back({text(0), text(1), text(2), text(3)});
    }
    if (rc != SQLITE_DONE)
        return failDamaged(error, m_path + QStringLiteral(": ") + lastError());
    const bool hasMetadata = std::any_of(objects.begin(), objects.end(), [](const SchemaObject &o) {
        return o.type == QLatin1String("table") && o.name == QLatin1String(kMetadataTable);
    });
    if (!hasMetadata) {
        const QString what = QLatin1String(kMetadataTable);
        return fail(error, DatabaseMessages::Incomplete, fileName, what,
            m_path + QStringLiteral(": missing ") + what);
    }
    if (!readMetadataTable(error))
        return false;

    // Ours: the metadata, the table of every entity of the model and of every entity the store was
    // given, SQLite's own statistics and the key of the metadata table.
    QSet<QString> ours = modelTables;
    for (const QString &table : std::as_const(m_recordedTables))
        ours.insert(table);
    m_tables.clear();
    QStringList foreign;
    for (const SchemaObject &o : objects) {
        if (o.type == QLatin1String("table") && ours.contains(o.name))
            m_tables.insert(o.name);
        else if (o.type == QLatin1String("table")
            && (o.name == QLatin1String(kMetadataTable) || o.name.startsWith(QLatin1String("sqlite_"))))
            continue;
        else if (o.type == QLatin1String("index") && o.name.startsWith(QLatin1String("sqlite_autoindex_"))
            && o.table == QLatin1String(kMetadataTable))
            continue;
        else
            foreign.append(o.type + QLatin1Char(' ') + o.name);
    }
    // Triggers or views would run whatever they hold in a save; tables of another program are not
    // ours to keep.
    if (!foreign.isEmpty()) {
        foreign.sort();
        return fail(error, DatabaseMessages::ForeignContent, fileName, foreign.join(QStringLiteral(", ")),
            m_path + QStringLiteral(": ") + foreign.join(QStringLiteral(", ")));
    }
    // A store that does not say which tables it was given (an early one) needs every entity's.
    const QStringList required =
        m_recordedTables.isEmpty() ? QStringList(modelTables.values()) : m_recordedTables;
    QStringList missing;
    for (const QString &table : required) {
        if (!m_tables.contains(table))
            missing.append(table);
    }
    if (!missing.isEmpty()) {
        missing.sort();
        return fail(error, DatabaseMessages::Incomplete, fileName, missing.join(QStringLiteral(", ")),
            m_path + QStringLiteral(": missing ") + missing.join(QStringLiteral(", ")));
    }
    // Each table of ours is read once: its columns in order, and whether its key is its row
    // identifier (keys are found by range), before its definition is compared with ours.
    QStringList changed;
    for (const SchemaObject &o : objects) {
        if (o.type != QLatin1String("table"))
            continue;
        if (o.name == QLatin1String(kMetadataTable) && o.sql != QLatin1String(kMetadataTableSql))
            changed.append(o.name);
        if (!m_tables.contains(o.name))
            continue;
        QList<QPair<QString, QString>> columns;
        bool keyed = false;
        Statement info(m_db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(o.name)));
        while (info.ok() && sqlite3_step(info.get()) == SQLITE_ROW) {
            const auto text = [&](int column) {
                return QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(info.get(), column)));
            };
            columns.append({text(1), text(2)});
            if (columns.last().first == QLatin1String("Z_PK"))
                keyed = columns.last().second == QLatin1String("INTEGER")
                    && sqlite3_column_int(info.get(), 5) == 1;
        }
        // A table without row identifiers has no such key, whatever its columns say.
        keyed =
            keyed && Statement(m_db, QStringLiteral("SELECT rowid FROM %1 LIMIT 0").arg(quoted(o.name))).ok();
        if (!keyed) {
            const QString what = o.name + QStringLiteral(".Z_PK");
            return fail(error, DatabaseMessages::Incomplete, fileName, what,
                m_path + QStringLiteral(": missing ") + what);
        }
        // A table defined otherwise than this program defines its tables (a constraint, a default,
        // a column that may not be empty) would make saves fail or change what they write.
        if (columns.size() < 2 || columns.at(0).first != QLatin1String("Z_PK")
            || columns.at(1).first != QLatin1String("Z_UUID")
            || o.sql != definitionOfOurTable(o.name, columns))
            changed.append(o.name);
        else
            m_tableColumns.insert(o.name, columns);
    }
    if (!changed.isEmpty()) {
        changed.sort();
        const QString what = changed.join(QStringLiteral(", "));
        return fail(error, DatabaseMessages::ForeignContent, fileName, what,
            m_path + QStringLiteral(": tables defined by another program: ") + what);
    }
    return checkTableColumns(error);
}

bool SQLiteStore::checkTableColumns(Message *error)
{
    // Every column must be one of the entity's keys or one the store says it was given: a name
    // damaged on disk would otherwise pass for a key the model gained since, get a new empty
    // column, and every value of the old one would be lost. A recorded column that is gone is as
    // damaged; a column of a type the model does not write is, too.
    QHash<QString, const EntityDescription *> entities;
    for (const EntityDescription *entity : ManagedObjectModel::shared().concreteEntities())
        entities.insert(tableName(entity), entity);
    QStringList problems;
    for (auto it = m_tableColumns.cbegin(); it != m_tableColumns.cend(); ++it) {
        const QString &table = it.key();
        QHash<QString, QString> modelColumns;
        if (const EntityDescription *entity = entities.value(table)) {
            for (const AttributeDescription &a : entity->attributes())
                modelColumns.insert(a.name, QString::fromLatin1(sqlType(a.type)));
            for (const RelationshipDescription &r : entity->relationships()) {
                if (r.toMany)
                    continue;
                modelColumns.insert(r.name, QStringLiteral("INTEGER"));
                if (inverseIsOrdered(r))
                    modelColumns.insert(orderColumn(r), QStringLiteral("INTEGER"));
            }
        }
        const bool recorded = m_recordedColumns.contains(table);
        const QStringList given = m_recordedColumns.value(table).toStringList();
        QSet<QString> present;
        for (qsizetype i = 2; i < it->size(); ++i) {
            const auto &[name, type] = it->at(i);
            present.insert(name);
            const auto model = modelColumns.constFind(name);
            if (model != modelColumns.cend() && *model != type)
                problems.append(QStringLiteral("%1.%2 of type %3").arg(table, name, type));
            else if (model == modelColumns.cend() && !given.contains(name)
                && (recorded || entities.contains(table)))
                problems.append(QStringLiteral("%1.%2 unknown").arg(table, name));
        }
        for (const QString &name : given) {
            if (!present.contains(name))
                problems.append(QStringLiteral("%1.%2 missing").arg(table, name));
        }
    }
    if (!problems.isEmpty()) {
        problems.sort();
        return goOnDespiteDamage(
            error, m_path + QStringLiteral(": columns ") + problems.join(QStringLiteral(", ")));
    }
    return true;
}

bool SQLiteStore::goOnDespiteDamage(Message *error, const QString &detail)
{
    if (!m_salvaging)
        return failDamaged(error, detail);
    qCWarning(lcStore).noquote() << "Read as far as it can be:" << detail;
    return true;
}

bool SQLiteStore::prepareSchema(bool isNew, Message *error)
{
    QString message;
    if (!exec("BEGIN IMMEDIATE", &message))
        return fail(error, DatabaseMessages::CannotChange, m_path + QStringLiteral(": ") + message);
    if (m_filePath == m_path)
        removePagesFile(m_path); // left by a save cut short
    bool ok = !isNew || exec("CREATE TABLE Z_METADATA (key TEXT PRIMARY KEY, value BLOB)", &message);
    for (const EntityDescription *entity : ManagedObjectModel::shared().concreteEntities()) {
        if (!ok)
            break;
        const QString table = tableName(entity);
        QStringList columns = {
            QStringLiteral("Z_PK INTEGER PRIMARY KEY"), QStringLiteral("Z_UUID BLOB NOT NULL")};
        QList<QPair<QString, QString>> wanted;
        for (const AttributeDescription &a : entity->attributes())
            wanted.append({a.name, QString::fromLatin1(sqlType(a.type))});
        for (const RelationshipDescription &r : entity->relationships()) {
            if (r.toMany)
                continue;
            wanted.append({r.name, QStringLiteral("INTEGER")});
            if (inverseIsOrdered(r))
                wanted.append({orderColumn(r), QStringLiteral("INTEGER")});
        }
        if (!m_tables.contains(table)) {
            // A new file, or an entity the model gained since the file was written.
            for (const auto &w : wanted)
                columns.append(quoted(w.first) + QLatin1Char(' ') + w.second);
            const QString sql =
                QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table), columns.join(QStringLiteral(", ")));
            ok = exec(sql.toUtf8().constData(), &message);
            if (ok)
                m_tables.insert(table);
        } else {
            // Keys added to the model since the file was written become new columns.
            const QSet<QString> present = tableColumns(m_db, table);
            for (const auto &w : wanted) {
                if (present.contains(w.first))
                    continue;
                const QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                        .arg(quoted(table), quoted(w.first), w.second);
                ok = ok && exec(sql.toUtf8().constData(), &message);
            }
        }
    }
    QStringList tables = m_tables.values();
    tables.sort();
    const auto record = [&](const QString &recordKey, const QVariant &recordValue) {
        Statement insert(
            m_db, QStringLiteral("INSERT OR REPLACE INTO Z_METADATA (key, value) VALUES (?, ?)"));
        const QByteArray key = recordKey.toUtf8();
        const QByteArray value = encodeVariant(recordValue);
        sqlite3_bind_text(insert.get(), 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert.get(), 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        ok = insert.ok() && sqlite3_step(insert.get()) == SQLITE_DONE;
        if (!ok)
            message = lastError();
    };
    if (ok && tables != m_recordedTables)
        record(kEntityTablesKey, tables);
    QVariantMap columns;
    for (const QString &table : std::as_const(tables)) {
        QStringList names = tableColumns(m_db, table).values();
        names.removeOne(QStringLiteral("Z_PK"));
        names.removeOne(QStringLiteral("Z_UUID"));
        names.sort();
        columns.insert(table, names);
    }
    if (ok && columns != m_recordedColumns)
        record(kEntityColumnsKey, columns);
    // A change here is a commit, too: the checksums go with it, so that they stay the file's.
    const bool changesFile = isNew || tables != m_recordedTables || columns != m_recordedColumns;
    if (ok && changesFile && !writeRowChecksums(m_checksums)) {
        ok = false;
        message = lastError();
    }
    if (ok && isNew)
        ok = exec(QStringLiteral("PRAGMA user_version=%1").arg(formatVersion).toUtf8().constData(), &message);
    if (ok && isNew) {
        // A new file gets its store identifier at once; an existing one without it is refused.
        Statement check(m_db, QStringLiteral("SELECT value FROM Z_METADATA WHERE key=?"));
        const QByteArray key = kStoreIdentifierKey.toUtf8();
        sqlite3_bind_text(check.get(), 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(check.get()) != SQLITE_ROW) {
            Statement insert(m_db, QStringLiteral("INSERT INTO Z_METADATA (key, value) VALUES (?, ?)"));
            const QByteArray value = encodeVariant(QUuid::createUuid().toString(QUuid::WithoutBraces));
            sqlite3_bind_text(insert.get(), 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert.get(), 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            ok = insert.ok() && sqlite3_step(insert.get()) == SQLITE_DONE;
            if (!ok)
                message = lastError();
        }
    }
    if (ok && !exec("COMMIT", &message))
        ok = false;
    if (!ok) {
        exec("ROLLBACK", nullptr);
        return fail(error, DatabaseMessages::CannotPrepare, m_path + QStringLiteral(": ") + message);
    }
    m_recordedTables = tables;
    m_recordedColumns = columns;
    takeWrittenRowChecksums();
    return true;
}

bool SQLiteStore::readMetadataTable(Message *error)
{
    m_metadata.clear();
    m_storeIdentifier = QUuid();
    m_recordedTables.clear();
    m_recordedColumns.clear();
    m_recordedChecksums.clear();
    m_hasRecordedChecksums = false;
    m_recordedChangeCounter = -1;
    Statement st(m_db, QStringLiteral("SELECT key, value FROM Z_METADATA"));
    if (!st.ok())
        return failDamaged(error, m_path + QStringLiteral(": ") + lastError());
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const QString key =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
        const QVariant value =
            decodeVariant(sqlite3_column_blob(st.get(), 1), sqlite3_column_bytes(st.get(), 1));
        if (key == kStoreIdentifierKey)
            m_storeIdentifier = QUuid::fromString(value.toString());
        else if (key == kEntityTablesKey)
            m_recordedTables = value.toStringList();
        else if (key == kEntityColumnsKey)
            m_recordedColumns = value.toMap();
        else if (key == kTableChecksumsKey) {
            const QVariantMap record = value.toMap();
            m_recordedChecksums = record.value(QStringLiteral("tables")).toMap();
            m_recordedChangeCounter = record.value(QStringLiteral("changeCounter"), -1).toLongLong();
            m_hasRecordedChecksums = true;
        } else
            m_metadata.insert(key, value);
    }
    if (rc != SQLITE_DONE)
        return failDamaged(error, m_path + QStringLiteral(": ") + lastError());
    if (m_storeIdentifier.isNull())
        return fail(error, DatabaseMessages::Incomplete, QFileInfo(m_path).fileName(), kStoreIdentifierKey,
            m_path + QStringLiteral(": no store identifier"));
    if (!m_hasRecordedChecksums && applicationId(m_db) == kChecksumsRecordedMark)
        return goOnDespiteDamage(error, m_path + QStringLiteral(": the checksums of the rows are gone"));
    return true;
}

namespace {

// One piece of the load: the rows of one table within a range of keys, read on a worker thread
// with a connection of its own. Objects are made here; the context registers them afterwards.
struct LoadColumn
{
    bool isAttribute;
    int index; // attribute or relationship index
    AttributeType type;
    bool isOrder;
    quint64 seed; // of the row hash, from the column's name
};

struct LoadTask
{
    const EntityDescription *entity = nullptr;
    QByteArray sql;
    const std::vector<LoadColumn> *columns = nullptr;
    qint64 fromKey = 0;
    qint64 toKey = 0;
    std::vector<ManagedObject *> objects;
    struct Order
    {
        ManagedObject *child;
        int relationship;
        qint64 order;
    };
    std::vector<Order> orders;
    const QUuid *storeIdentifier = nullptr;
    int repairedIdentifiers = 0;
    int failure = SQLITE_OK; // SQLite's code when the piece could not be read whole
    qint64 rows = 0; // the rows read, and the sum of their hashes
    quint64 sum = 0;
    qint64 lastKey = 0; // of the last row read
    bool sumOnly = false; // the rows are hashed, no object made
    const std::vector<qint64> *skippedKeys = nullptr; // in order: rows loaded before, no object made
    const TableRows::Table *pages = nullptr; // where the load reads the table's pages itself
    int throughSQLite = 0; // the times the pages left rows to SQLite
};

// The hashes of a table's rows summed inside SQLite by one statement, for rows read for their
// checksum alone: the same sum as the row-by-row reading, without handing each row back.
constexpr const char *kRowSumFunction = "kw_rowsum";
constexpr const char *kRowSumPointer = "kw_rowsum_task";

// What a piece has read so far, kept apart from the pieces beside it while it is read: pieces
// that other workers read at the same time lie next to it in memory, and a line written by two
// cores at every row keeps moving between them.
struct RowsRead
{
    qint64 rows = 0; // the rows read, and the sum of their hashes
    quint64 sum = 0;
    qint64 lastKey = 0; // of the last row read
    void add(qint64 key, const RowHash &hash)
    {
        ++rows;
        sum += hash.finish(key);
        lastKey = key;
    }
    void addTo(LoadTask &task) const
    {
        task.rows += rows;
        task.sum += sum;
        if (rows)
            task.lastKey = lastKey;
    }
};

struct RowSum
{
    const std::vector<LoadColumn> *columns;
    RowsRead read;
    // values: the key, the identifier, then the task's columns.
    template<class Values>
    void add(const Values &values)
    {
        const qint64 pk = values.integer(0);
        RowHash hash;
        hash.addStored(kKeySeed, values, 0, values.type(0));
        hash.addStored(kIdentifierSeed, values, 1, values.type(1));
        for (size_t c = 0; c < columns->size(); ++c)
            hash.addStored((*columns)[c].seed, values, int(c) + 2, values.type(int(c) + 2));
        read.add(pk, hash);
    }
};

void addRowSum(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    auto *sum = static_cast<RowSum *>(sqlite3_value_pointer(argv[0], kRowSumPointer));
    if (!sum || argc != int(sum->columns->size()) + 3) {
        sqlite3_result_error(context, "kw_rowsum: not a load task's statement", -1);
        return;
    }
    sum->add(StatementValues {argv + 1});
}

void finishRowSum(sqlite3_context *context)
{
    sqlite3_result_null(context);
}

// A task's statement over its range of keys, ?1 to ?2; null, with the task's failure noted, when
// it cannot be prepared.
sqlite3_stmt *prepareTask(sqlite3 *db, LoadTask &task)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, task.sql.constData(), int(task.sql.size()), &stmt, nullptr) != SQLITE_OK) {
        task.failure = sqlite3_extended_errcode(db);
        return nullptr;
    }
    sqlite3_bind_int64(stmt, 1, task.fromKey);
    sqlite3_bind_int64(stmt, 2, task.toKey);
    return stmt;
}

// Runs a task's statement, whose function takes each row and answers once at the end; false, the
// task's failure noted, when the rows could not be read whole.
bool stepTask(sqlite3 *db, sqlite3_stmt *stmt, LoadTask &task)
{
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        task.failure = sqlite3_extended_errcode(db);
    return rc == SQLITE_DONE;
}

// The task's statement is the function over the columns, bound to the task as ?3.
void sumRows(sqlite3 *db, LoadTask &task)
{
    sqlite3_stmt *stmt = prepareTask(db, task);
    if (!stmt)
        return;
    RowSum sum {task.columns, {}};
    sqlite3_bind_pointer(stmt, 3, &sum, kRowSumPointer, nullptr);
    stepTask(db, stmt, task);
    sqlite3_finalize(stmt);
    sum.read.addTo(task);
}

// The rows a load makes objects of, handed over one at a time by a function in the task's statement
// (as the sum above): each row's values come in one call, where stepping the statement hands back
// every row and asks for each of its columns in a call of its own.
constexpr const char *kLoadRowFunction = "kw_loadrow";
constexpr const char *kLoadRowPointer = "kw_loadrow_task";

class RowLoad
{
public:
    // values: the key, the identifier, then the task's columns.
    virtual void row(sqlite3_value **values) = 0;
    LoadTask &task;

protected:
    explicit RowLoad(LoadTask &task_)
        : task(task_)
    {
    }
    ~RowLoad() = default;
};

void addLoadedRow(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    auto *load = static_cast<RowLoad *>(sqlite3_value_pointer(argv[0], kLoadRowPointer));
    if (!load || argc != int(load->task.columns->size()) + 3) {
        sqlite3_result_error(context, "kw_loadrow: not a load task's statement", -1);
        return;
    }
    load->row(argv + 1);
}

template<class Texts>
class RowLoadInto final : public RowLoad
{
public:
    RowLoadInto(LoadTask &task_, ManagedObjectContext *context, ObjectArena &arena, Texts &texts)
        : RowLoad(task_)
        , m_context(context)
        , m_arena(arena)
        , m_texts(texts)
        , m_sharing(task_.columns->size())
    {
    }
    void row(sqlite3_value **values) override { rowOf(StatementValues {values}); }
    // values: the key, the identifier, then the task's columns.
    template<class Values>
    void rowOf(const Values &values)
    {
        const std::vector<LoadColumn> &columns = *task.columns;
        const qint64 pk = values.integer(0);
        RowHash hash;
        hash.addStored(kKeySeed, values, 0, values.type(0));
        hash.addStored(kIdentifierSeed, values, 1, values.type(1));
        // A row loaded before is read for the checksum alone.
        ManagedObject *object = nullptr;
        if (!task.skippedKeys || !std::binary_search(task.skippedKeys->begin(), task.skippedKeys->end(), pk))
            object = makeObject(pk, values);
        // Each value is read once, for the hash and the object.
        m_scratch.clear();
        for (size_t c = 0; c < columns.size(); ++c) {
            const LoadColumn &col = columns[c];
            const int i = int(c) + 2;
            const int type = values.type(i);
            // Nearly half the cells: nothing to hash, no slot, no key.
            if (type == SQLITE_NULL)
                continue;
            // An integer (a key, a number, a flag, a date) is read once for the hash and the object.
            qint64 number = 0;
            if (type == SQLITE_INTEGER) {
                number = values.integer(i);
                hash.addInteger(col.seed, number);
            } else if (type == SQLITE_TEXT) {
                const char *text = values.text(i);
                const int size = values.bytes(i);
                hash.addText(col.seed, text, size);
                if (object && col.isAttribute && col.type == AttributeType::String) {
                    appendTextSlot(text, size, col.index, m_texts, m_scratch, &m_sharing[c]);
                    continue;
                }
            } else {
                hash.addStored(col.seed, values, i, type);
            }
            if (!object)
                continue;
            if (col.isAttribute) {
                if (type != SQLITE_INTEGER || !appendNumberSlot(number, col.index, col.type, m_scratch))
                    appendColumnSlot(values, i, type, col.index, col.type, m_texts, m_scratch, &m_sharing[c]);
                continue;
            }
            // A key stored as another kind of value is taken as SQLite converts it.
            if (type != SQLITE_INTEGER)
                number = values.integer(i);
            if (col.isOrder)
                m_orders.push_back({object, col.index, number});
            else // the key stays in the slot until every object exists
                ManagedObjectLoaderAccess::setReferenceKey(object, col.index, number);
        }
        // The keys come in order; a piece whose do not is put in order when it is done.
        m_inOrder = m_inOrder && (!m_read.rows || pk > m_read.lastKey);
        m_read.add(pk, hash);
        if (!object)
            return;
        if (!m_scratch.empty()) {
            auto *items = static_cast<AttributeSlot *>(
                m_arena.allocateBytes(sizeof(AttributeSlot) * m_scratch.size(), alignof(AttributeSlot)));
            for (size_t i = 0; i < m_scratch.size(); ++i)
                new (items + i) AttributeSlot(std::move(m_scratch[i]));
            ManagedObjectLoaderAccess::adoptAttributes(object, items, int(m_scratch.size()));
        }
        m_objects.push_back(object);
    }
    // Hands what was read to the task (which has read nothing before).
    void finish()
    {
        if (!m_inOrder) {
            std::stable_sort(
                m_objects.begin(), m_objects.end(), [](const ManagedObject *a, const ManagedObject *b) {
                    return a->primaryKey() < b->primaryKey();
                });
        }
        m_read.addTo(task);
        task.repairedIdentifiers += m_repairedIdentifiers;
        task.objects = std::move(m_objects);
        task.orders = std::move(m_orders);
    }

private:
    template<class Values>
    ManagedObject *makeObject(qint64 pk, const Values &values)
    {
        QUuid uuid;
        if (values.bytes(1) == 16)
            uuid = QUuid::fromRfc4122(QByteArrayView(static_cast<const char *>(values.blob(1)), 16));
        if (uuid.isNull()) {
            // Made from the store and the key, so the object keeps its identifier from one open to
            // the next, and the next save of the object stores it.
            uuid = QUuid::createUuidV5(
                *task.storeIdentifier, task.entity->name() + QLatin1Char('/') + QString::number(pk));
            ++m_repairedIdentifiers;
        }
        return ManagedObjectLoaderAccess::makeLoadedObject(task.entity, m_context, m_arena, pk, uuid);
    }

    ManagedObjectContext *m_context;
    ObjectArena &m_arena;
    Texts &m_texts;
    std::vector<AttributeSlot> m_scratch;
    std::vector<ColumnSharing> m_sharing;
    bool m_inOrder = true;
    RowsRead m_read;
    int m_repairedIdentifiers = 0;
    std::vector<ManagedObject *> m_objects;
    std::vector<LoadTask::Order> m_orders;
};

// What a walk of a table's pages reads for a task's values, named as the task's statement names
// them (the key, the identifier, the columns); false where the key is no rowid, or a value has
// no field of its own.
bool tablePages(const StorePages::Layout::Table &layout, const QStringList &names, TableRows::Table *pages)
{
    if (layout.key < 0 || layout.columns[size_t(layout.key)] != "Z_PK")
        return false;
    pages->root = layout.root;
    for (const QString &name : names) {
        const QByteArray utf8 = name.toUtf8();
        if (utf8 == "Z_PK") {
            pages->fields.push_back(-1);
            pages->real.push_back(false);
            continue;
        }
        const auto it = std::find(layout.columns.cbegin(), layout.columns.cend(), utf8);
        const auto field = int(it - layout.columns.cbegin());
        if (it == layout.columns.cend() || field == layout.key)
            return false;
        pages->fields.push_back(field);
        pages->real.push_back(layout.affinities[size_t(field)] == 'R');
    }
    return true;
}

// The storage classes of the values a row load takes from the pages as they stand, a bit each:
// the key's, the identifier's, then each column's. SQLite converts the others.
std::vector<quint8> takenKinds(const std::vector<LoadColumn> &columns)
{
    const auto bit = [](int type) {
        return quint8(1 << type);
    };
    std::vector<quint8> kinds = {bit(SQLITE_INTEGER), quint8(bit(SQLITE_NULL) | bit(SQLITE_BLOB))};
    for (const LoadColumn &column : columns) {
        int type = SQLITE_INTEGER;
        if (column.isAttribute) {
            switch (column.type) {
            case AttributeType::String:
                type = SQLITE_TEXT;
                break;
            case AttributeType::Double:
                type = SQLITE_FLOAT;
                break;
            case AttributeType::Data:
                type = SQLITE_BLOB;
                break;
            default:
                break;
            }
        }
        kinds.push_back(quint8(bit(SQLITE_NULL) | bit(type)));
    }
    return kinds;
}

// A reader of the file's pages for a worker's connection, which holds a read transaction of its
// own from here to the end of the load (the open's keeps every writer out meanwhile); none where
// it cannot.
std::unique_ptr<TableRows::Reader> pageReader(sqlite3 *db, const StorePages::Layout &layout)
{
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return nullptr;
    sqlite3_file *file = firstRead(db) == SQLITE_OK ? StorePages::mainFile(db) : nullptr;
    if (!file) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return nullptr;
    }
    return std::make_unique<TableRows::Reader>(file, layout.pageSize, layout.usable, layout.pageCount);
}

// Both functions, on a connection that runs load tasks.
void addLoadFunctions(sqlite3 *db)
{
    sqlite3_create_function(
        db, kRowSumFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr, addRowSum, finishRowSum);
    sqlite3_create_function(db, kLoadRowFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr,
        addLoadedRow, finishRowSum);
}

// Reads the task's rows from the table's pages, handing each to take. A row the pages leave to
// SQLite (with a value the load would have SQLite convert, say), and the rest of the range where the
// pages do not read as the format lays them down, go through the task's statement (its function
// bound to handle), as without the pages.
template<class Take>
void readPages(
    sqlite3 *db, TableRows::Reader &pages, LoadTask &task, void *handle, const char *handleType, Take &&take)
{
    sqlite3_stmt *stmt = nullptr;
    const auto bySql = [&](qint64 from, qint64 to) {
        ++task.throughSQLite;
        if (!stmt) {
            stmt = prepareTask(db, task);
            if (!stmt)
                return false;
            sqlite3_bind_pointer(stmt, 3, handle, handleType, nullptr);
        }
        sqlite3_bind_int64(stmt, 1, from);
        sqlite3_bind_int64(stmt, 2, to);
        const bool whole = stepTask(db, stmt, task);
        sqlite3_reset(stmt);
        return whole;
    };
    qint64 resume = task.fromKey;
    const TableRows::Walk walk = pages.walk(
        *task.pages, task.fromKey, task.toKey,
        [&](qint64 key, const TableRows::Cell *cells) {
            if (!cells)
                return bySql(key, key);
            take(CellValues {cells});
            return true;
        },
        &resume);
    if (walk == TableRows::Walk::Stopped && resume <= task.toKey)
        bySql(resume, task.toKey);
    sqlite3_finalize(stmt);
}

template<class Texts>
void runLoadTask(sqlite3 *db, TableRows::Reader *pages, ManagedObjectContext *context, ObjectArena &arena,
    Texts &texts, LoadTask &task)
{
    if (pages && task.pages) {
        if (task.sumOnly) {
            RowSum sum {task.columns, {}};
            readPages(
                db, *pages, task, &sum, kRowSumPointer, [&](const CellValues &values) { sum.add(values); });
            sum.read.addTo(task);
            return;
        }
        RowLoadInto<Texts> load(task, context, arena, texts);
        readPages(db, *pages, task, static_cast<RowLoad *>(&load), kLoadRowPointer,
            [&](const CellValues &values) { load.rowOf(values); });
        load.finish();
        return;
    }
    if (task.sumOnly) {
        sumRows(db, task);
        return;
    }
    sqlite3_stmt *stmt = prepareTask(db, task);
    if (!stmt)
        return;
    RowLoadInto<Texts> load(task, context, arena, texts);
    sqlite3_bind_pointer(stmt, 3, static_cast<RowLoad *>(&load), kLoadRowPointer, nullptr);
    stepTask(db, stmt, task);
    sqlite3_finalize(stmt);
    load.finish();
}

} // namespace

bool SQLiteStore::loadInto(ManagedObjectContext *context, Message *error)
{
    return loadPart(context, error, LoadPart::Everything);
}

QStringList SQLiteStore::leftEntityNames() const
{
    QStringList names;
    for (const LeftTable &left : m_leftTables)
        names.append(left.entity->name());
    return names;
}

bool SQLiteStore::loadLeftRows(ManagedObjectContext *context, Message *error)
{
    if (m_leftTables.empty())
        return true;
    if (!m_db)
        return fail(error, DatabaseMessages::NotOpen, m_path);
    const bool ok = loadPart(context, error, LoadPart::OnlyLeft);
    m_leftTables.clear();
    m_loadedLeftKeys.clear();
    return ok;
}

bool SQLiteStore::loadLeftRowsMatching(ManagedObjectContext *context, const QString &entityName,
    const QString &key, const QStringList &values, QList<ManagedObject *> *found, Message *error)
{
    if (!m_db)
        return fail(error, DatabaseMessages::NotOpen, m_path);
    const EntityDescription *entity = ManagedObjectModel::shared().entity(entityName);
    const auto left = std::find_if(
        m_leftTables.begin(), m_leftTables.end(), [&](const LeftTable &t) { return t.entity == entity; });
    if (!entity || left == m_leftTables.end() || !entity->attribute(key))
        return false;
    const QString table = tableName(entity);
    if (!tableColumns(m_db, table).contains(key))
        return false;
    // The rows the open left, a few hundred values a statement: SQLite limits the bound values.
    std::vector<qint64> keys;
    constexpr qsizetype batchSize = 256;
    for (qsizetype from = 0; from < values.size(); from += batchSize) {
        const QStringList batch = values.mid(from, batchSize);
        const QStringList marks(batch.size(), QStringLiteral("?"));
        Statement st(m_db,
            QStringLiteral("SELECT Z_PK FROM %1 WHERE Z_PK BETWEEN ? AND ? AND %2 IN (%3)")
                .arg(quoted(table), quoted(key), marks.join(QStringLiteral(", "))));
        if (!st.ok())
            return fail(error, DatabaseMessages::CannotOpen, m_path + QStringLiteral(": ") + lastError());
        sqlite3_bind_int64(st.get(), 1, left->minKey);
        sqlite3_bind_int64(st.get(), 2, left->maxKey);
        for (qsizetype i = 0; i < batch.size(); ++i) {
            const QByteArray utf8 = batch.at(i).toUtf8();
            sqlite3_bind_text(st.get(), int(i) + 3, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
            keys.push_back(sqlite3_column_int64(st.get(), 0));
        if (rc != SQLITE_DONE)
            return fail(error, DatabaseMessages::CannotOpen, m_path + QStringLiteral(": ") + lastError());
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::vector<qint64> toLoad;
    for (const qint64 k : keys) {
        if (!context->objectForPrimaryKey(k))
            toLoad.push_back(k);
    }
    bool ok = true;
    if (!toLoad.empty()) {
        ok = loadPart(context, error, LoadPart::Keys, {entity, &toLoad});
        std::vector<qint64> loaded;
        std::merge(m_loadedLeftKeys.begin(), m_loadedLeftKeys.end(), toLoad.begin(), toLoad.end(),
            std::back_inserter(loaded));
        m_loadedLeftKeys = std::move(loaded);
    }
    if (found) {
        for (const qint64 k : keys) {
            if (ManagedObject *object = context->objectForPrimaryKey(k); object && object->entity() == entity)
                found->append(object);
        }
    }
    return ok;
}

bool SQLiteStore::loadPart(
    ManagedObjectContext *context, Message *error, LoadPart part, const KeyedRows &keyed)
{
    if (!m_db)
        return fail(error, DatabaseMessages::NotOpen, m_path);
    context->setStoreIdentifier(m_storeIdentifier);
    const auto isChangeLog = [](const EntityDescription *entity) {
        return entity->name() == QLatin1String("ChangeLogEntry")
            || entity->name() == QLatin1String("ChangeLogSubEntry");
    };
    const bool leaves = part == LoadPart::AllButLeft && !m_salvaging;
    const bool whole = part == LoadPart::Everything || part == LoadPart::AllButLeft;
    if (whole) {
        m_leftTables.clear();
        m_loadedLeftKeys.clear();
    }

    // Plan: the columns of every table, and the key range split so big tables load in parallel.
    // What loading costs follows the rows, never the size of the keys.
    qint64 maxKey = 0;
    struct TablePlan
    {
        const EntityDescription *entity;
        QByteArray sql;
        std::vector<LoadColumn> columns;
        qint64 minKey = 0;
        qint64 maxKey = 0;
        bool sumOnly = false; // read for the checksums alone, loaded later
        bool readsPages = false;
        TableRows::Table pages;
    };
    std::vector<std::unique_ptr<TablePlan>> plans;
    for (const EntityDescription *entity : ManagedObjectModel::shared().concreteEntities()) {
        const QString table = tableName(entity);
        if (!m_tables.contains(table))
            continue; // an entity the model gained since, in a store opened read-only
        const auto left = std::find_if(
            m_leftTables.begin(), m_leftTables.end(), [&](const LeftTable &t) { return t.entity == entity; });
        if (part == LoadPart::Keys) {
            if (entity != keyed.entity || left == m_leftTables.end() || !keyed.keys || keyed.keys->empty())
                continue;
            auto plan = std::make_unique<TablePlan>();
            plan->entity = entity;
            plan->minKey = keyed.keys->front();
            plan->maxKey = keyed.keys->back();
            maxKey = std::max(maxKey, plan->maxKey);
            plans.push_back(std::move(plan));
            continue;
        }
        if (part == LoadPart::OnlyLeft) {
            if (left == m_leftTables.end())
                continue;
            // The keys it held at the open: rows above them are objects a save since wrote.
            auto plan = std::make_unique<TablePlan>();
            plan->entity = entity;
            plan->minKey = left->minKey;
            plan->maxKey = left->maxKey;
            maxKey = std::max(maxKey, left->maxKey);
            plans.push_back(std::move(plan));
            continue;
        }
        // Each end by a statement of its own: SQLite answers a lone min() or max() from the ends of
        // the table, and both in one statement by reading every row.
        qint64 ends[2] = {0, 0};
        bool empty = false;
        for (int end = 0; end < 2; ++end) {
            Statement st(m_db,
                QStringLiteral("SELECT %1(Z_PK) FROM %2")
                    .arg(QLatin1String(end ? "max" : "min"), quoted(table)));
            if (!st.ok() || sqlite3_step(st.get()) != SQLITE_ROW) {
                if (!goOnDespiteDamage(error,
                        m_path + QStringLiteral(": table ") + table + QStringLiteral(": ") + lastError()))
                    return false;
                // A copy read for what it holds reads the table by ranges of keys up to the
                // largest any table has: what lies in the undamaged pages is found.
                ends[0] = 1;
                ends[1] = -1;
                break;
            }
            empty = sqlite3_column_type(st.get(), 0) == SQLITE_NULL;
            ends[end] = sqlite3_column_int64(st.get(), 0);
        }
        if (empty)
            continue;
        const qint64 low = ends[0];
        const qint64 high = ends[1];
        // Keys outside what the store hands out are written by something else.
        if (low < 1 || high > SQLiteStore::largestKey) {
            if (!goOnDespiteDamage(error,
                    QStringLiteral("%1: table %2 has keys from %3 to %4")
                        .arg(m_path, table)
                        .arg(low)
                        .arg(high)))
                return false;
            continue;
        }
        if (high > 0)
            maxKey = std::max(maxKey, high);
        auto plan = std::make_unique<TablePlan>();
        plan->entity = entity;
        plan->minKey = low;
        plan->maxKey = high;
        plan->sumOnly = leaves && isChangeLog(entity);
        if (plan->sumOnly)
            m_leftTables.push_back({entity, low, high});
        plans.push_back(std::move(plan));
    }
    // The open's load reads the pages of the tables itself where the check beside it reads the
    // file, inside the read transaction that keeps the file as it is.
    StorePages::Layout layout;
    const bool readsPages =
        m_loadReadsPages && s_loadReadsPages && whole && !m_salvaging && StorePages::layout(m_db, &layout);
    for (const auto &plan : plans) {
        const EntityDescription *entity = plan->entity;
        const QString table = tableName(entity);
        const QSet<QString> present = tableColumns(m_db, table);
        QStringList names = {QStringLiteral("Z_PK"), QStringLiteral("Z_UUID")};
        for (const AttributeDescription &a : entity->attributes()) {
            if (present.contains(a.name)) {
                names.append(a.name);
                plan->columns.push_back({true, a.index, a.type, false, columnSeed(a.name)});
            }
        }
        for (const RelationshipDescription &r : entity->relationships()) {
            if (r.toMany || !present.contains(r.name))
                continue;
            names.append(r.name);
            plan->columns.push_back({false, r.index, AttributeType::Integer64, false, columnSeed(r.name)});
            if (inverseIsOrdered(r) && present.contains(orderColumn(r))) {
                names.append(orderColumn(r));
                plan->columns.push_back(
                    {false, r.index, AttributeType::Integer64, true, columnSeed(orderColumn(r))});
            }
        }
        QStringList select = {names.at(0), names.at(1)};
        for (qsizetype i = 2; i < names.size(); ++i)
            select.append(quoted(names.at(i)));
        if (readsPages) {
            const auto it = std::find_if(layout.tables.cbegin(), layout.tables.cend(),
                [&](const StorePages::Layout::Table &t) { return t.name == table; });
            plan->readsPages = it != layout.tables.cend() && tablePages(*it, names, &plan->pages);
            // A sum takes every value as it stands.
            if (!plan->sumOnly)
                plan->pages.kinds = takenKinds(plan->columns);
        }
        // A scan of the keys' range, which reads the rows in the order of their keys.
        plan->sql = QStringLiteral("SELECT %1(?3, %2) FROM %3 WHERE Z_PK BETWEEN ?1 AND ?2")
                        .arg(QLatin1String(plan->sumOnly ? kRowSumFunction : kLoadRowFunction),
                            select.join(QStringLiteral(", ")), quoted(table))
                        .toUtf8();
    }

    // Pieces of about a chunk of keys each, at most a few per table: keys far apart make fewer,
    // larger pieces instead of many empty ones. A damaged copy is read in small pieces, so that a
    // piece that cannot be read costs few rows.
    const qint64 chunk = 40000;
    const qint64 maxPiecesPerTable = 64;
    std::vector<LoadTask> tasks;
    QString workerMessage;
    if (m_salvaging || part == LoadPart::Keys)
        addLoadFunctions(m_db);
    if (m_salvaging) {
        // A copy of a damaged store: each table is read on this thread piece after piece from key
        // to key, stepping over what cannot be read (ever further) to the next key that can be.
        auto arena = std::make_unique<ObjectArena>();
        TextSharing texts;
        for (const auto &plan : plans) {
            Statement next(m_db,
                QStringLiteral("SELECT Z_PK FROM %1 WHERE Z_PK >= ? ORDER BY Z_PK LIMIT 1")
                    .arg(quoted(tableName(plan->entity))));
            const auto seek = [&](qint64 from, qint64 *key) {
                sqlite3_reset(next.get());
                sqlite3_bind_int64(next.get(), 1, from);
                const int rc = next.ok() ? sqlite3_step(next.get()) : SQLITE_ERROR;
                if (rc == SQLITE_ROW)
                    *key = sqlite3_column_int64(next.get(), 0);
                return rc == SQLITE_ROW ? 1 : rc == SQLITE_DONE ? 0 : -1;
            };
            for (qint64 from = 1; from <= largestKey;) {
                qint64 key = 0;
                int found = seek(from, &key);
                for (qint64 gap = 1; found < 0 && from + gap <= largestKey; gap *= 2)
                    found = seek(from + gap, &key);
                if (found <= 0)
                    break;
                LoadTask task;
                task.entity = plan->entity;
                task.sql = plan->sql;
                task.columns = &plan->columns;
                task.fromKey = key;
                task.toKey = std::min(largestKey, key + 4095);
                task.storeIdentifier = &m_storeIdentifier;
                runLoadTask(m_db, nullptr, context, *arena, texts, task);
                from = task.failure == SQLITE_OK ? task.toKey + 1 : std::max(task.lastKey, key) + 1;
                maxKey = std::max(maxKey, task.lastKey);
                tasks.push_back(std::move(task));
            }
        }
        ManagedObjectLoaderAccess::adoptArena(context, std::move(arena));
    } else if (part == LoadPart::Keys) {
        // A few rows by their keys, on this thread.
        auto arena = std::make_unique<ObjectArena>();
        TextSharing texts;
        for (const auto &plan : plans) {
            for (const qint64 k : *keyed.keys) {
                LoadTask task;
                task.entity = plan->entity;
                task.sql = plan->sql;
                task.columns = &plan->columns;
                task.fromKey = k;
                task.toKey = k;
                task.storeIdentifier = &m_storeIdentifier;
                runLoadTask(m_db, nullptr, context, *arena, texts, task);
                tasks.push_back(std::move(task));
            }
        }
        ManagedObjectLoaderAccess::adoptArena(context, std::move(arena));
    }
    for (const auto &plan : plans) {
        if (m_salvaging || part == LoadPart::Keys)
            break;
        const qint64 span = plan->maxKey - plan->minKey + 1;
        const qint64 pieces = std::clamp<qint64>((span + chunk - 1) / chunk, 1, maxPiecesPerTable);
        const qint64 step = (span + pieces - 1) / pieces;
        for (qint64 from = plan->minKey; from <= plan->maxKey; from += step) {
            LoadTask task;
            task.entity = plan->entity;
            task.sql = plan->sql;
            task.columns = &plan->columns;
            task.fromKey = from;
            task.toKey = std::min(plan->maxKey, from + step - 1);
            task.storeIdentifier = &m_storeIdentifier;
            task.sumOnly = plan->sumOnly;
            if (part == LoadPart::OnlyLeft && !m_loadedLeftKeys.empty())
                task.skippedKeys = &m_loadedLeftKeys;
            if (plan->readsPages)
                task.pages = &plan->pages;
            tasks.push_back(std::move(task));
        }
    }
    // Each worker reads through a read-only connection of its own, opened at its first task, and
    // makes its objects in an arena of its own; each task notes its own failure.
    const bool onThisThread = m_salvaging || part == LoadPart::Keys;
    const int workers = onThisThread ? 0 : Parallel::workerCount(qint64(tasks.size()));
    struct WorkerConnection
    {
        sqlite3 *db = nullptr;
        bool tried = false;
        QString message;
        std::unique_ptr<TableRows::Reader> pages;
    };
    std::vector<WorkerConnection> connections(static_cast<size_t>(workers));
    // Equal texts share their storage whichever worker read them.
    ConcurrentTextSharing texts;
    std::vector<std::unique_ptr<ObjectArena>> arenas;
    std::vector<std::unique_ptr<ConcurrentTextSharing::Recent>> recentTexts;
    for (int i = 0; i < workers; ++i) {
        arenas.push_back(std::make_unique<ObjectArena>());
        recentTexts.push_back(std::make_unique<ConcurrentTextSharing::Recent>(texts));
    }
    Parallel::forEachPiece(onThisThread ? 0 : int(tasks.size()), workers, [&](int piece, int worker) {
        WorkerConnection &connection = connections[size_t(worker)];
        if (!connection.tried) {
            connection.tried = true;
            connection.db = openConnection(m_filePath, SQLITE_OPEN_READONLY, &connection.message);
            // Each page is read once: a small cache keeps the inner pages of the trees, where the
            // default would hold megabytes a worker until the load ends.
            if (connection.db) {
                sqlite3_exec(connection.db, "PRAGMA cache_size=-512", nullptr, nullptr, nullptr);
                addLoadFunctions(connection.db);
                if (readsPages)
                    connection.pages = pageReader(connection.db, layout);
            }
        }
        LoadTask &task = tasks[size_t(piece)];
        if (!connection.db) {
            task.failure = SQLITE_CANTOPEN;
            return;
        }
        runLoadTask(connection.db, connection.pages.get(), context, *arenas[size_t(worker)],
            *recentTexts[size_t(worker)], task);
    });
    for (WorkerConnection &connection : connections) {
        if (!connection.message.isEmpty())
            workerMessage = connection.message;
        if (connection.pages)
            sqlite3_exec(connection.db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(connection.db);
    }
    recentTexts.clear();
    texts.clear();
    for (auto &arena : arenas)
        ManagedObjectLoaderAccess::adoptArena(context, std::move(arena));

    const LoadTask *failedTask = nullptr;
    size_t objectCount = 0;
    int repairedIdentifiers = 0;
    int throughSQLite = 0;
    for (const LoadTask &task : tasks) {
        if (task.failure != SQLITE_OK && !failedTask)
            failedTask = &task;
        objectCount += task.objects.size();
        repairedIdentifiers += task.repairedIdentifiers;
        throughSQLite += task.throughSQLite;
    }
    if (readsPages) {
        const auto fromPages =
            std::count_if(plans.cbegin(), plans.cend(), [](const auto &p) { return p->readsPages; });
        qCDebug(lcStorePages).noquote()
            << QStringLiteral("Read %1 of %2 tables from their pages, %3 times through SQLite")
                   .arg(fromPages)
                   .arg(plans.size())
                   .arg(throughSQLite);
    }
    std::vector<ManagedObject *> loaded;
    loaded.reserve(objectCount);
    struct PendingOrder
    {
        ManagedObject *child;
        int relationship;
        qint64 order;
    };
    std::vector<PendingOrder> orders;
    std::vector<size_t> runEnds;
    runEnds.reserve(tasks.size());
    for (LoadTask &task : tasks) {
        loaded.insert(loaded.end(), task.objects.begin(), task.objects.end());
        runEnds.push_back(loaded.size());
        for (const LoadTask::Order &o : task.orders)
            orders.push_back({o.child, o.relationship, o.order});
        // Each piece's lists go as soon as they are taken, so they are never held twice.
        std::vector<ManagedObject *>().swap(task.objects);
        std::vector<LoadTask::Order>().swap(task.orders);
    }
    // Objects made so far belong to the context even when the load failed, so they are freed.
    ManagedObjectLoaderAccess::reserveForLoading(context, objectCount, maxKey);
    const int repeatedKeys =
        ManagedObjectLoaderAccess::registerLoadedObjects(context, loaded, runEnds, maxKey);
    if (failedTask) {
        // A table that cannot be read whole is never taken for an empty one.
        const QString detail = m_path + QStringLiteral(": table ") + tableName(failedTask->entity)
            + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errstr(failedTask->failure)) + QLatin1Char(' ')
            + workerMessage;
        const int code = failedTask->failure & 0xff;
        if (code == SQLITE_CANTOPEN || code == SQLITE_BUSY || code == SQLITE_NOMEM)
            return fail(error, DatabaseMessages::CannotOpen, detail);
        if (!goOnDespiteDamage(error, detail))
            return false;
    }
    if (repeatedKeys
        && !goOnDespiteDamage(
            error, QStringLiteral("%1: %2 objects share a key with another").arg(m_path).arg(repeatedKeys)))
        return false;
    // The rows loaded later were compared when the store opened; a save may have changed the
    // file's sums since.
    if (whole) {
        // The rows as the last save left them: as many in every table, with the same content.
        QHash<QString, TableChecksum> checksums;
        for (const LoadTask &task : tasks) {
            if (!task.rows)
                continue;
            TableChecksum &checksum = checksums[tableName(task.entity)];
            checksum.rows += task.rows;
            checksum.sum += task.sum;
        }
        if (m_hasRecordedChecksums) {
            QStringList differing;
            for (const EntityDescription *entity : ManagedObjectModel::shared().concreteEntities()) {
                const QString table = tableName(entity);
                if (!m_tables.contains(table))
                    continue;
                const QVariantList recorded = m_recordedChecksums.value(table).toList();
                const TableChecksum saved = recorded.size() == 2
                    ? TableChecksum {recorded.at(0).toLongLong(), recorded.at(1).toULongLong()}
                    : TableChecksum();
                const TableChecksum found = checksums.value(table);
                if (!(found == saved)) {
                    differing.append(
                        QStringLiteral("%1 (%2 rows where %3 were saved%4)")
                            .arg(table)
                            .arg(found.rows)
                            .arg(saved.rows)
                            .arg(found.rows == saved.rows ? QStringLiteral(", changed") : QString()));
                }
            }
            if (!differing.isEmpty() && !rowsMayDiffer(error, differing))
                return false;
        }
        m_checksums = checksums;
        m_checksumsKnown = !m_salvaging;
    }
    if (repairedIdentifiers)
        qCWarning(lcStore) << repairedIdentifiers
                           << "objects without a valid identifier got one from their key in" << m_path;

    // Turn keys into objects first (both sides of a one-to-one link hold a key), then fill the
    // to-many sides. Both run on several threads. A key is turned into an object by its own object
    // alone, which also sorts its links by the worker that fills the target's set; each worker then
    // takes its links piece after piece, so every set gets its objects in the order of one thread.
    struct Inverse
    {
        int index = -1;
        bool toMany = false;
    };
    const auto inverseOf = [](const RelationshipDescription &r, const ManagedObject *target) {
        if (r.inverseIndex >= 0)
            return Inverse {r.inverseIndex, r.inverseToMany};
        const RelationshipDescription *inverse = target->entity()->relationship(r.inverseName);
        return inverse ? Inverse {inverse->index, inverse->toMany} : Inverse {};
    };
    // The target is in the object's slot by then; eight bytes a link (the object's address in the
    // low six bytes, where every address a process is given lies, the two indexes above it), and
    // the lists are sized by a count first, keep them small.
    static constexpr quint64 kAddress = (quint64(1) << 48) - 1;
    class Link
    {
    public:
        Link(ManagedObject *object, int relationship, int inverseIndex)
            : m_bits(quint64(quintptr(object)) | quint64(relationship) << 48 | quint64(inverseIndex) << 56)
        {
        }
        ManagedObject *object() const
        {
            return reinterpret_cast<ManagedObject *>(quintptr(m_bits & kAddress));
        }
        int relationship() const { return int((m_bits >> 48) & 0xff); }
        int inverseIndex() const { return int(m_bits >> 56); }
        static bool fits(const ManagedObject *object, int relationship, int inverseIndex)
        {
            return !(quint64(quintptr(object)) & ~kAddress) && relationship >= 0 && relationship < 256
                && inverseIndex >= 0 && inverseIndex < 256;
        }

    private:
        quint64 m_bits;
    };
    // The entity of each key loaded now, a byte a key: a link's target is checked by it without
    // reading the target, which lies anywhere in memory and misses the cache at nearly every link.
    // Keys spread far apart, loaded before or shared by two rows are checked by the target itself.
    constexpr quint8 kUnknownEntity = 0xff;
    std::vector<quint8> entityOfKey;
    if (!repeatedKeys && maxKey < qint64(loaded.size()) * 4 + 4096
        && ManagedObjectModel::shared().concreteEntities().size() < kUnknownEntity) {
        entityOfKey.assign(size_t(maxKey) + 1, kUnknownEntity);
        Parallel::forEach(int(runEnds.size()), [&](int run) {
            const size_t begin = run ? runEnds[size_t(run) - 1] : 0;
            const auto index = quint8(tasks[size_t(run)].entity->concreteIndex());
            for (size_t i = begin; i < runEnds[size_t(run)]; ++i) {
                const qint64 pk = loaded[i]->primaryKey();
                if (pk > 0 && pk < qint64(entityOfKey.size()))
                    entityOfKey[size_t(pk)] = index;
            }
        });
    }
    const auto entityIndexOf = [&](qint64 pk, const ManagedObject *target) {
        const quint8 known = pk < qint64(entityOfKey.size()) ? entityOfKey[size_t(pk)] : kUnknownEntity;
        return known != kUnknownEntity ? int(known) : target->entity()->concreteIndex();
    };
    const int linkPieces = int(std::min<size_t>(64, loaded.size() / 4096 + 1));
    const int fillWorkers = Parallel::workerCount(qint64(loaded.size()), 20000);
    // By the mebibyte of memory the target lies in: neighbours share cache lines (one's sets beside
    // the next one's start), and a line two fillers wrote by turns would travel between their cores
    // at every link.
    const auto fillerOf = [&](const ManagedObject *target) {
        return size_t((quintptr(target) >> 20) % quintptr(fillWorkers));
    };
    std::vector<std::vector<std::vector<Link>>> links(
        static_cast<size_t>(linkPieces), std::vector<std::vector<Link>>(static_cast<size_t>(fillWorkers)));
    std::vector<std::vector<ManagedObject *>> oneToOne(static_cast<size_t>(linkPieces));
    // Links that do not fit in eight bytes, joined after the others.
    struct WideLink
    {
        ManagedObject *object;
        int relationship;
        int inverseIndex;
    };
    std::vector<std::vector<WideLink>> wide(static_cast<size_t>(linkPieces));
    std::atomic<int> dangling {0};
    // Sets that have objects already (of rows loaded before, or made since) are added to one by
    // one; the others are sized once by their count.
    const auto fillsBefore = [&](const ManagedObject *target) {
        return part == LoadPart::Keys
            || (!m_loadedLeftKeys.empty()
                && std::binary_search(
                    m_loadedLeftKeys.begin(), m_loadedLeftKeys.end(), target->primaryKey()));
    };
    Parallel::forEach(linkPieces, [&](int piece) {
        const size_t begin = loaded.size() * size_t(piece) / size_t(linkPieces);
        const size_t end = loaded.size() * size_t(piece + 1) / size_t(linkPieces);
        std::vector<std::vector<Link>> &byFiller = links[size_t(piece)];
        std::vector<size_t> counts(byFiller.size());
        int missing = 0;
        for (size_t i = begin; i < end; ++i) {
            ManagedObject *object = loaded[i];
            bool hasOneToOne = false;
            for (const RelationshipDescription &r : object->entity()->relationships()) {
                if (r.toMany || !object->toOneSlot(r.index))
                    continue;
                const qint64 pk = ManagedObjectLoaderAccess::referenceKey(object, r.index);
                ManagedObject *target = context->objectForPrimaryKey(pk);
                if (!target || !(r.destinationMask & (quint64(1) << entityIndexOf(pk, target)))) {
                    object->toOneSlot(r.index) = nullptr;
                    ++missing;
                    continue;
                }
                object->toOneSlot(r.index) = target;
                const Inverse inverse = inverseOf(r, target);
                if (inverse.index >= 0 && inverse.toMany)
                    ++counts[fillerOf(target)];
                else if (inverse.index >= 0)
                    hasOneToOne = true;
            }
            if (hasOneToOne)
                oneToOne[size_t(piece)].push_back(object);
        }
        for (size_t f = 0; f < byFiller.size(); ++f)
            byFiller[f].reserve(counts[f]);
        for (size_t i = begin; i < end; ++i) {
            ManagedObject *object = loaded[i];
            for (const RelationshipDescription &r : object->entity()->relationships()) {
                if (r.toMany || !object->toOneSlot(r.index))
                    continue;
                auto *target = static_cast<ManagedObject *>(object->toOneSlot(r.index));
                const Inverse inverse = inverseOf(r, target);
                if (inverse.index < 0 || !inverse.toMany)
                    continue;
                if (Link::fits(object, r.index, inverse.index) && !fillsBefore(target))
                    byFiller[fillerOf(target)].emplace_back(object, r.index, inverse.index);
                else
                    wide[size_t(piece)].push_back({object, r.index, inverse.index});
            }
        }
        dangling += missing;
    });
    // The links hold what the filling needs: the list of every object goes before the sets grow.
    std::vector<ManagedObject *>().swap(loaded);
    std::vector<quint8>().swap(entityOfKey);
    Parallel::forEachPiece(fillWorkers, fillWorkers, [&](int filler, int) {
        // Each set is made once at its final size: the first walk counts its objects, the second
        // fills it.
        for (const std::vector<std::vector<Link>> &byFiller : links) {
            for (const Link &link : byFiller[size_t(filler)]) {
                auto *target = static_cast<ManagedObject *>(link.object()->toOneSlot(link.relationship()));
                target->countForMany(link.inverseIndex());
            }
        }
        for (std::vector<std::vector<Link>> &byFiller : links) {
            for (const Link &link : byFiller[size_t(filler)]) {
                auto *target = static_cast<ManagedObject *>(link.object()->toOneSlot(link.relationship()));
                target->sizeCountedMany(link.inverseIndex());
                target->appendToMany(link.inverseIndex(), link.object());
            }
            std::vector<Link>().swap(byFiller[size_t(filler)]); // each list goes once it is used
        }
    });
    links.clear();
    for (const std::vector<WideLink> &pieceLinks : wide) {
        for (const WideLink &link : pieceLinks) {
            auto *target = static_cast<ManagedObject *>(link.object->toOneSlot(link.relationship));
            target->appendToMany(link.inverseIndex, link.object);
        }
    }
    // A one-to-one link stored on one side only is made whole (on this thread: both sides change).
    for (const std::vector<ManagedObject *> &objects : oneToOne) {
        for (ManagedObject *object : objects) {
            for (const RelationshipDescription &r : object->entity()->relationships()) {
                if (r.toMany || !object->toOneSlot(r.index))
                    continue;
                auto *target = static_cast<ManagedObject *>(object->toOneSlot(r.index));
                const Inverse inverse = inverseOf(r, target);
                if (inverse.index >= 0 && !inverse.toMany && target->toOneSlot(inverse.index) != object)
                    target->toOneSlot(inverse.index) = object;
            }
        }
    }
    if (dangling)
        qCWarning(lcStore) << "Ignored" << dangling.load() << "references to missing objects in" << m_path;

    if (!orders.empty()) {
        QHash<ManagedObject *, qint64> position;
        QSet<QPair<ManagedObject *, int>> parents;
        for (const PendingOrder &o : orders) {
            position.insert(o.child, o.order);
            const RelationshipDescription &r = o.child->entity()->relationships()[size_t(o.relationship)];
            if (ManagedObject *parent = o.child->toOne(o.relationship)) {
                if (const RelationshipDescription *inv = parent->entity()->relationship(r.inverseName))
                    parents.insert({parent, inv->index});
            }
        }
        for (const auto &p : std::as_const(parents)) {
            std::vector<ManagedObject *> items = p.first->manyItems(p.second);
            std::stable_sort(items.begin(), items.end(),
                [&](ManagedObject *a, ManagedObject *b) { return position.value(a) < position.value(b); });
            for (ManagedObject *item : items)
                p.first->removeFromManySet(p.second, item, true);
            for (ManagedObject *item : items)
                p.first->appendToMany(p.second, item);
        }
    }
    return true;
}

void SQLiteStore::setWritesFirstSaveAsPages(bool writes)
{
    s_writesFirstSaveAsPages = writes;
}

void SQLiteStore::setLoadReadsPages(bool reads)
{
    s_loadReadsPages = reads;
}

// The first save of an imported tree into a store of just its schema (and a few rows): the rows of
// its empty tables are laid down as pages, in key order, in a new file beside the store that starts
// with the store's own pages (each table's root page keeps its number, so the schema stays as it is);
// the rest of the save goes through SQLite into that file, which then replaces the store by a rename.
// Until the rename the store is untouched, after it the new file is whole: a save cut short at any
// point leaves one or the other. Answers NotTaken, having done nothing, when the file or the objects
// are not of that kind.
SQLiteStore::PagesSave SQLiteStore::saveAsPages(ManagedObjectContext *context, const QVariantMap &metadata,
    Message *error, const std::function<void()> &alongside, const std::vector<bool> &madeAlongside)
{
    if (m_readOnly || !m_checksumsKnown || m_filePath != m_path || m_privateCopy)
        return PagesSave::NotTaken;
    // Replaced by a rename, the store must be a file of one name: a link would become a file, a
    // second name would keep the old.
    struct stat status
    {
    };
    const QByteArray native = QFile::encodeName(m_path);
    if (::lstat(native.constData(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1)
        return PagesSave::NotTaken;
    if (!exec("BEGIN IMMEDIATE", nullptr))
        return PagesSave::NotTaken;
    // The store's connection stays in its transaction until the new file has replaced the file: no
    // other writer can change it meanwhile.
    bool inTransaction = true;
    const auto rollback = qScopeGuard([&] {
        if (inTransaction)
            exec("ROLLBACK", nullptr);
    });
    sqlite3_file *file = firstRead(m_db) == SQLITE_OK ? StorePages::mainFile(m_db) : nullptr;
    if (!file)
        return PagesSave::NotTaken;
    const auto readStore = [&](void *into, int size, qint64 offset) {
        return file->pMethods->xRead(file, into, size, offset) == SQLITE_OK;
    };
    uchar header[100];
    if (!readStore(header, sizeof header, 0))
        return PagesSave::NotTaken;
    const auto number = [&](int offset) {
        return qFromBigEndian<quint32>(header + offset);
    };
    int pageSize = qFromBigEndian<quint16>(header + 16);
    if (pageSize == 1)
        pageSize = 65536;
    sqlite3_int64 fileSize = -1;
    file->pMethods->xFileSize(file, &fileSize);
    const quint32 pages = number(28);
    // Rollback journal, no bytes kept back on the pages, no free page, the fourth schema format,
    // UTF-8, no pointer map pages, and a page count the header vouches for.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) || header[18] != 1 || header[19] != 1 || header[20] != 0
        || number(32) != 0 || number(36) != 0 || number(44) != 4 || number(52) != 0 || number(56) != 1
        || number(24) != number(92) || pages == 0 || pages > kMostPagesCopied
        || fileSize != qint64(pages) * pageSize)
        return PagesSave::NotTaken;

    // The tables that can take their rows as pages: no row in the store, a root page that is an empty
    // leaf, columns as the save writes them, no position in an ordered relationship (found by the
    // target's index of positions, which is not for several threads at once).
    const auto &entities = ManagedObjectModel::shared().concreteEntities();
    struct PagesTable
    {
        const EntityDescription *entity = nullptr;
        QString name;
        quint32 root = 0;
        EntityColumns columns;
        std::vector<int> entityColumnAt; // by column of the file: the save's column from 1, or 0
        TableObjects objects;
        std::vector<TablePages::Child> leaves;
        TableChecksum checksum;
        bool written = false;
    };
    std::vector<PagesTable> tables(size_t(entities.size()));
    std::vector<TablePlace> places(tables.size(), TablePlace::Others);
    {
        QHash<QString, quint32> roots;
        Statement st(m_db, QStringLiteral("SELECT name, rootpage FROM sqlite_master WHERE type='table'"));
        while (st.ok() && sqlite3_step(st.get()) == SQLITE_ROW)
            roots.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0))),
                quint32(sqlite3_column_int64(st.get(), 1)));
        std::vector<uchar> page(static_cast<size_t>(pageSize));
        for (const EntityDescription *entity : entities) {
            const size_t index = size_t(entity->concreteIndex());
            if (index >= tables.size())
                return PagesSave::NotTaken;
            PagesTable &t = tables[index];
            t.entity = entity;
            t.name = tableName(entity);
            places[index] = madeAlongside[index] ? TablePlace::Later : TablePlace::Others;
            t.root = roots.value(t.name);
            if (t.root < 2 || t.root > pages || m_checksums.value(t.name).rows != 0)
                continue;
            if (!readStore(page.data(), pageSize, qint64(t.root - 1) * pageSize) || page[0] != 0x0d
                || page[3] != 0 || page[4] != 0)
                continue;
            t.columns = columnsOf(entity);
            if (t.columns.hasOrder || t.columns.names.size() >= 64)
                continue;
            bool fits = true;
            Statement info(m_db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(t.name)));
            while (info.ok() && sqlite3_step(info.get()) == SQLITE_ROW) {
                const auto text = [&](int column) {
                    return QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(info.get(), column)));
                };
                const qsizetype at = t.columns.names.indexOf(text(1));
                // The key is the row's own number, its column in the record NULL.
                const bool key = at == 0;
                if (key && sqlite3_column_int(info.get(), 5) != 1)
                    fits = false;
                if (at >= 0 && t.columns.types.at(at) != text(2))
                    fits = false;
                t.entityColumnAt.push_back(at > 0 ? int(at) + 1 : 0);
            }
            if (!fits || !info.ok()) {
                t.entityColumnAt.clear();
                continue;
            }
            if (!madeAlongside[index])
                places[index] = TablePlace::Pages;
        }
    }
    const auto isInStore = [](const ManagedObject *object) {
        return (object->m_flags & ManagedObject::InStore) != 0;
    };
    // Of the objects sorted out, the tables whose rows are laid down; the others' objects are left.
    std::vector<ManagedObject *> remaining;
    const auto takeTables = [&](std::vector<TableObjects> &&sorted) {
        size_t rows = 0;
        for (size_t index = 0; index < sorted.size(); ++index) {
            TableObjects &objects = sorted[index];
            if (objects.objects.empty())
                continue;
            if (objects.inStore || !objects.keysRise || objects.lastKey > largestKey) {
                remaining.insert(remaining.end(), objects.objects.begin(), objects.objects.end());
                continue;
            }
            rows += objects.objects.size();
            tables[index].objects = std::move(objects);
            tables[index].written = true;
        }
        return rows;
    };
    std::vector<ManagedObject *> later;
    const size_t unsavedBefore = context->unsavedObjects().size();
    if (takeTables(objectsByTable(context->unsavedObjects(), places, &remaining, &later, isInStore)) < 16384)
        return PagesSave::NotTaken;

    // The new file: the store's pages as they are, then the new ones.
    const QString pagesPath = pagesFilePath(m_path);
    removePagesFile(m_path);
    const int fd = ::open(QFile::encodeName(pagesPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
        status.st_mode & 0777);
    if (fd < 0)
        return PagesSave::NotTaken;
    bool fdOpen = true;
    bool keepFile = false;
    const auto cleanUp = qScopeGuard([&] {
        if (fdOpen)
            ::close(fd);
        if (!keepFile)
            removePagesFile(m_path);
    });
    ::fchmod(fd, status.st_mode & 07777);
    std::optional<EarlyWriteback> writeback;
    writeback.emplace(fd);
    PageFile sink(fd, pageSize, pages, &*writeback);
    {
        constexpr quint32 pagesAtOnce = 64;
        std::vector<uchar> copy(size_t(pageSize) * pagesAtOnce);
        for (quint32 first = 0; first < pages && !sink.error(); first += pagesAtOnce) {
            const quint32 count = std::min(pagesAtOnce, pages - first);
            const qint64 offset = qint64(first) * pageSize;
            if (!readStore(copy.data(), int(count) * pageSize, offset))
                sink.fail(EIO);
            else
                sink.writeAt(off_t(offset), copy.data(), size_t(count) * size_t(pageSize));
        }
    }

    // The runs of rows, each a slice of a table, on several workers; a table of one run may have its
    // rows fill a single leaf, which is then its root page.
    struct Run
    {
        PagesTable *table;
        size_t begin, end;
        bool alone;
        std::vector<TablePages::Child> leaves;
        TableChecksum checksum;
    };
    const auto runsOf = [&](bool ofMadeAlongside) {
        std::vector<Run> runs;
        for (PagesTable &t : tables) {
            if (!t.written || madeAlongside[size_t(t.entity->concreteIndex())] != ofMadeAlongside)
                continue;
            const size_t count = t.objects.objects.size();
            const size_t slices = (count + kObjectsPerRun - 1) / kObjectsPerRun;
            for (size_t k = 0; k < slices; ++k)
                runs.push_back({&t, count * k / slices, count * (k + 1) / slices, slices == 1, {}, {}});
        }
        return runs;
    };
    const auto writeRuns = [&](std::vector<Run> &runs) {
        Parallel::forEach(int(runs.size()), [&](int r) {
            Run &run = runs[size_t(r)];
            const PagesTable &t = *run.table;
            const std::vector<ManagedObject *> &objects = t.objects.objects;
            PreparedRows rows;
            TablePages::LeafWriter writer(pageSize, sink, run.alone ? t.root : 0);
            const int columns = int(t.entityColumnAt.size());
            std::vector<int> recordColumnOf(size_t(t.columns.names.size()) + 1, -1);
            for (int column = 0; column < columns; ++column) {
                const int at = t.entityColumnAt[size_t(column)];
                if (at > 0 && size_t(at) < recordColumnOf.size())
                    recordColumnOf[size_t(at)] = column;
            }
            for (size_t i = run.begin; i < run.end && !sink.error(); ++i) {
                if (i + 8 < run.end)
                    __builtin_prefetch(objects[i + 8]);
                if (i + 4 < run.end)
                    __builtin_prefetch(objects[i + 4]->m_attrs.begin());
                if (!rows.addRecord(objects[i], recordColumnOf, columns, t.columns.attributeSeeds,
                        t.columns.toOnes, writer, run.checksum)) {
                    sink.fail(EIO);
                    return;
                }
            }
            if (!sink.error() && writer.finish())
                run.leaves = writer.leaves();
            else
                sink.fail(EIO);
        });
    };
    std::vector<Run> runs = runsOf(false);
    std::vector<Run> laterRuns;
    if (alongside) {
        // The work alongside makes the objects of its own tables, and reads the others only.
        {
            Parallel::BackgroundTask writing([&] { writeRuns(runs); });
            alongside();
            writing.wait();
        }
        std::vector<ManagedObject *> made = std::move(later);
        const std::vector<ManagedObject *> &all = context->unsavedObjects();
        made.insert(made.end(), all.begin() + std::ptrdiff_t(std::min(unsavedBefore, all.size())), all.end());
        std::vector<TablePlace> placesLater(places.size(), TablePlace::Others);
        for (size_t index = 0; index < tables.size(); ++index) {
            if (places[index] == TablePlace::Later && !tables[index].entityColumnAt.empty())
                placesLater[index] = TablePlace::Pages;
        }
        std::vector<ManagedObject *> none;
        takeTables(objectsByTable(made, placesLater, &remaining, &none, isInStore));
        laterRuns = runsOf(true);
        writeRuns(laterRuns);
    } else {
        writeRuns(runs);
        remaining.insert(remaining.end(), later.begin(), later.end());
    }
    runs.insert(
        runs.end(), std::make_move_iterator(laterRuns.begin()), std::make_move_iterator(laterRuns.end()));

    // Each table's interior pages over its leaves; a table left with a single leaf that is not its
    // root (the other runs' objects all deleted) gets a copy of it there, the page it leaves free.
    QHash<QString, TableChecksum> checksums;
    std::vector<quint32> freed;
    for (Run &run : runs) {
        PagesTable &t = *run.table;
        t.leaves.insert(t.leaves.end(), run.leaves.begin(), run.leaves.end());
        t.checksum.rows += run.checksum.rows;
        t.checksum.sum += run.checksum.sum;
    }
    for (PagesTable &t : tables) {
        if (!t.written || sink.error())
            continue;
        if (t.leaves.size() == 1 && t.leaves.front().page != t.root) {
            std::vector<uchar> page(static_cast<size_t>(pageSize));
            const off_t from = off_t(t.leaves.front().page - 1) * pageSize;
            if (::pread(fd, page.data(), page.size(), from) != pageSize
                || !sink.writeAt(off_t(t.root - 1) * pageSize, page.data(), page.size())) {
                sink.fail(EIO);
                break;
            }
            freed.push_back(t.leaves.front().page);
            t.leaves.front().page = t.root;
        }
        if (!TablePages::writeInterior(pageSize, sink, t.leaves, t.root)) {
            sink.fail(EIO);
            break;
        }
        checksums.insert(t.name, t.checksum);
        std::vector<TablePages::Child>().swap(t.leaves);
        std::vector<ManagedObject *>().swap(t.objects.objects);
    }
    // The header: the pages freed as trunks of the free list (of no leaves), the page count, and
    // the change counter moved on.
    if (!sink.error()) {
        for (size_t i = 0; i < freed.size(); ++i) {
            std::vector<uchar> trunk(size_t(pageSize), 0);
            qToBigEndian(i + 1 < freed.size() ? freed[i + 1] : quint32(0), trunk.data());
            if (!sink.writeAt(off_t(freed[i] - 1) * pageSize, trunk.data(), trunk.size()))
                break;
        }
        std::vector<uchar> first(static_cast<size_t>(pageSize));
        if (::pread(fd, first.data(), first.size(), 0) != pageSize)
            sink.fail(EIO);
        qToBigEndian(freed.empty() ? quint32(0) : freed.front(), first.data() + 32);
        qToBigEndian(quint32(freed.size()), first.data() + 36);
        TablePages::finishHeader(first.data(), sink.pageCount());
        if (!sink.error())
            sink.writeAt(0, first.data(), first.size());
    }
    // The pages go on to the disk while SQLite writes the rest; the file is synced once at the end.
    writeback.reset();
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
    fdOpen = false;
    const auto failWithSystemError = [&](int systemError) {
        const bool full = systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG;
        fail(error, full ? DatabaseMessages::DiskFull : DatabaseMessages::CannotSave,
            m_path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(systemError)));
        return PagesSave::Failed;
    };
    if (sink.error())
        return failWithSystemError(sink.error());

    // The rest through SQLite, into the new file.
    QString message;
    sqlite3 *pagesDb = openConnection(pagesPath, SQLITE_OPEN_READWRITE, &message);
    if (!pagesDb) {
        fail(error, DatabaseMessages::CannotSave, m_path + QStringLiteral(": ") + message);
        return PagesSave::Failed;
    }
    sqlite3 *storeDb = std::exchange(m_db, pagesDb);
    m_filePath = pagesPath;
    // No journal and no sync of its own: a file that fails on the way is removed, never used.
    exec("PRAGMA journal_mode=OFF", nullptr);
    exec("PRAGMA synchronous=OFF", nullptr);
    RowsWritten rowsWritten {std::move(remaining), &checksums};
    m_rowsWritten = &rowsWritten;
    const bool saved = save(context, metadata, error, {}, {});
    m_rowsWritten = nullptr;
    sqlite3_close_v2(pagesDb);
    m_db = storeDb;
    m_filePath = m_path;
    if (!saved)
        return PagesSave::Failed;
    // Whole on the disk before it becomes the store (SQLite has closed it: a descriptor of this
    // program's own drops no lock of its).
    {
        const int synced = ::open(QFile::encodeName(pagesPath).constData(), O_RDONLY | O_CLOEXEC);
        const int syncError = synced < 0 ? errno : ::fdatasync(synced) != 0 ? errno : 0;
        if (synced >= 0)
            ::close(synced);
        if (syncError)
            return failWithSystemError(syncError);
    }
    // The new file, whole and on the disk, replaces the store.
    if (::rename(QFile::encodeName(pagesPath).constData(), native.constData()) != 0)
        return failWithSystemError(errno);
    keepFile = true;
    syncFolderOf(m_path);
    inTransaction = false;
    sqlite3_close_v2(m_db);
    m_db = openConnection(m_path, SQLITE_OPEN_READWRITE, &message);
    if (m_db) {
        exec("PRAGMA cache_size=-32768", nullptr);
        settleWritingConnection();
    } else {
        qCWarning(lcStore).noquote() << "The saved store cannot be opened again:" << m_path << message;
    }
    finishSave(context, metadata, checksums);
    return PagesSave::Saved;
}

bool SQLiteStore::save(ManagedObjectContext *context, const QVariantMap &metadata, Message *error)
{
    return save(context, metadata, error, {}, {});
}

bool SQLiteStore::save(ManagedObjectContext *context, const QVariantMap &metadata, Message *error,
    const std::function<void()> &alongside, const QStringList &entitiesMadeAlongside)
{
    if (!m_db || m_readOnly)
        return fail(error, DatabaseMessages::ReadOnly, m_path);
    // A key the store could not take would make the next open refuse the whole file.
    // The rows the file has already are counted on the way.
    size_t storedRows = 0;
    // A large save's objects are looked at in slices on several workers; the first one beyond is
    // the one named, as a single pass would.
    constexpr long long objectsPerSlice = 8192;
    const auto keyBeyond = [&](const std::vector<ManagedObject *> &objects, size_t first = 0) {
        const size_t count = objects.size() - std::min(first, objects.size());
        const int slices = Parallel::workerCount((long long)count, objectsPerSlice);
        std::vector<size_t> stored(size_t(slices), 0);
        std::vector<size_t> beyond(size_t(slices), objects.size());
        Parallel::forEach(slices, [&](int k) {
            const size_t begin = first + count * size_t(k) / size_t(slices);
            const size_t end = first + count * size_t(k + 1) / size_t(slices);
            size_t storedHere = 0;
            for (size_t i = begin; i < end; ++i) {
                if (i + 16 < end)
                    __builtin_prefetch(objects[i + 16]);
                const ManagedObject *object = objects[i];
                storedHere += (object->m_flags & ManagedObject::InStore) ? 1 : 0;
                if (!object->isDeleted() && object->m_pk > largestKey) {
                    beyond[size_t(k)] = i;
                    break;
                }
            }
            stored[size_t(k)] = storedHere;
        });
        for (const size_t n : stored)
            storedRows += n;
        const size_t at = *std::min_element(beyond.begin(), beyond.end());
        if (at < objects.size()) {
            const ManagedObject *object = objects[at];
            return fail(error, DatabaseMessages::NoMoreKeys,
                QStringLiteral("%1: key %2 of %3 is beyond %4")
                    .arg(m_path)
                    .arg(object->m_pk)
                    .arg(object->entity()->name())
                    .arg(largestKey));
        }
        return true;
    };
    // A save into a new file of pages written already writes the rest.
    const std::vector<ManagedObject *> &toWrite =
        m_rowsWritten ? m_rowsWritten->remaining : context->unsavedObjects();
    if (!keyBeyond(toWrite))
        return false;
    // The entities whose objects the work alongside makes or changes: theirs are written after it.
    std::vector<bool> madeAlongside(size_t(ManagedObjectModel::shared().concreteEntities().size()), false);
    for (const QString &name : entitiesMadeAlongside) {
        for (const EntityDescription *entity : ManagedObjectModel::shared().concreteEntities()) {
            if (entity->isKindOfEntity(name))
                madeAlongside[size_t(entity->concreteIndex())] = true;
        }
    }
    // A large first save into empty tables lays their rows down as pages itself.
    constexpr size_t manyRows = 16384;
    if (!m_rowsWritten && s_writesFirstSaveAsPages && toWrite.size() >= manyRows && storedRows < 1024) {
        switch (saveAsPages(context, metadata, error, alongside, madeAlongside)) {
        case PagesSave::Saved:
            return true;
        case PagesSave::Failed:
            return false;
        case PagesSave::NotTaken:
            break;
        }
    }
    QString message;
    int beginCode = SQLITE_OK;
    if (!exec("BEGIN IMMEDIATE", &message, &beginCode))
        return fail(error,
            isOutOfRoom(beginCode, sqlite3_system_errno(m_db)) ? DatabaseMessages::DiskFull
                                                               : DatabaseMessages::CannotSave,
            m_path + QStringLiteral(": ") + message);
    // Only the writer makes the new file of a save that lays down pages: one found now was left
    // by a save cut short.
    if (!m_rowsWritten)
        removePagesFile(m_path);
    // A save of many rows writes far more than the page cache holds: what it has handed the system
    // goes on to the disk meanwhile. When nearly all of them are new, their pages are written once
    // and never read again, and a small cache leaves less for the commit to write; a save that
    // changes many stored rows keeps the large one, each page it spills having to wait for the
    // journal's sync.
    std::optional<EarlyWriteback> writeback;
    const bool smallCache = toWrite.size() >= manyRows && storedRows < 1024;
    if (toWrite.size() >= manyRows)
        writeback.emplace(writingDescriptorOf(m_filePath));
    if (smallCache)
        exec("PRAGMA cache_size=-4096", nullptr);
    const auto restoreCache = qScopeGuard([&] {
        if (smallCache)
            exec("PRAGMA cache_size=-32768", nullptr);
    });
    struct EntityStatements
    {
        RowStatement insert; // a row the file does not have yet
        // Runs of them from the feed, by the columns the run sets (below 64; NULL is what a column
        // left out gets, the schema having no defaults), with those columns in order.
        struct Fed
        {
            std::unique_ptr<Statement> statement;
            std::vector<int> columns;
        };
        std::unordered_map<quint64, Fed> fed;
        QStringList names; // of the columns, from 1
        bool canFeed = false;
        RowStatement upsert;
        std::unique_ptr<Statement> remove;
        TableChecksum *checksum = nullptr;
        std::vector<ToOneColumn> toOnes;
        std::unique_ptr<Statement> previous; // the row as it is, for the table's checksum
        std::vector<quint64> previousSeeds;
        std::vector<quint64> attributeSeeds;
    };
    // Runs of new rows are read from the feed; it goes once the statements reading it are gone.
    RowFeed feed;
    int widestTable = 0;
    for (const EntityDescription *entity : ManagedObjectModel::shared().concreteEntities()) {
        int columns = 2 + int(entity->attributes().size());
        for (const RelationshipDescription &r : entity->relationships())
            columns += r.toMany ? 0 : inverseIsOrdered(r) ? 2 : 1;
        widestTable = std::max(widestTable, columns);
    }
    const bool fed = feed.install(m_db, widestTable);
    const auto uninstallFeed = qScopeGuard([&] {
        if (fed)
            RowFeed::uninstall(m_db);
    });
    // The checksums of every table up front, so that the statements keep pointers into them.
    QHash<QString, TableChecksum> checksums = m_checksums;
    if (m_checksumsKnown) {
        for (const EntityDescription *entity : ManagedObjectModel::shared().concreteEntities())
            checksums[tableName(entity)];
    }
    if (m_rowsWritten) {
        for (auto it = m_rowsWritten->checksums->cbegin(); it != m_rowsWritten->checksums->cend(); ++it)
            checksums[it.key()] = it.value();
    }
    std::unordered_map<const EntityDescription *, EntityStatements> statements;
    const auto statementsFor = [&](const EntityDescription *entity) -> EntityStatements & {
        auto it = statements.find(entity);
        if (it != statements.end())
            return it->second;
        EntityStatements s;
        EntityColumns columns = columnsOf(entity);
        QStringList names = {columns.names.at(0), columns.names.at(1)};
        for (qsizetype i = 2; i < columns.names.size(); ++i)
            names.append(quoted(columns.names.at(i)));
        s.previousSeeds = std::move(columns.seeds);
        s.attributeSeeds = std::move(columns.attributeSeeds);
        s.toOnes = std::move(columns.toOnes);
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks.append(QStringLiteral("?"));
        const QString table = quoted(tableName(entity));
        // A plain insert needs no statement journal of its own, which a replace does.
        s.insert.prepare(m_db,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            int(names.size()));
        s.canFeed = fed && names.size() < 64 && names.size() <= feed.columnCount();
        s.names = names;
        s.upsert.prepare(m_db,
            QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            int(names.size()));
        if (m_checksumsKnown)
            s.checksum = &checksums[tableName(entity)];
        s.remove =
            std::make_unique<Statement>(m_db, QStringLiteral("DELETE FROM %1 WHERE Z_PK=?").arg(table));
        if (m_checksumsKnown)
            s.previous = std::make_unique<Statement>(m_db,
                QStringLiteral("SELECT %1 FROM %2 WHERE Z_PK=?")
                    .arg(names.join(QStringLiteral(", ")), table));
        return statements.emplace(entity, std::move(s)).first->second;
    };
    // What a row the save replaces or removes added to its table's checksum; the row stays counted
    // when there is none.
    const auto forgetRow = [&](EntityStatements &s, TableChecksum &checksum, qint64 key) {
        sqlite3_stmt *stmt = s.previous->get();
        sqlite3_reset(stmt);
        sqlite3_bind_int64(stmt, 1, key);
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            RowHash hash;
            for (size_t c = 0; c < s.previousSeeds.size(); ++c)
                hash.addStored(s.previousSeeds[c], stmt, int(c));
            checksum.sum -= hash.finish(key);
            --checksum.rows;
        }
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    };

    bool ok = true;
    // The failure's code is kept at once: preparing or finishing any statement, and the rollback,
    // replace it.
    int failedCode = SQLITE_OK;
    int systemError = 0;
    const auto noteFailure = [&] {
        message = lastError();
        failedCode = sqlite3_extended_errcode(m_db);
        systemError = sqlite3_system_errno(m_db);
    };
    // Rows are written table by table (each in the order the objects were made): one statement
    // and one table's pages at a time are much cheaper than switching for every row.
    std::vector<ManagedObject *> unsaved;
    // The objects of the entities made alongside that were unsaved already when the rest was
    // arranged, and how many unsaved objects there were then: the work alongside only adds objects
    // of its own entities after them, so the second arranging reads those alone.
    std::vector<ManagedObject *> ofMadeAlongsideBefore;
    size_t arrangedUnsaved = 0;
    const auto arrange = [&](bool ofMadeAlongside, std::vector<ManagedObject *> &into) {
        std::vector<std::vector<ManagedObject *>> byTable;
        const std::vector<ManagedObject *> &all = toWrite;
        const auto add = [&](ManagedObject *object) {
            const size_t table = size_t(object->entity()->concreteIndex());
            if (madeAlongside[table] != ofMadeAlongside) {
                if (!ofMadeAlongside)
                    ofMadeAlongsideBefore.push_back(object);
                return;
            }
            if (table >= byTable.size())
                byTable.resize(table + 1);
            byTable[table].push_back(object);
        };
        if (!ofMadeAlongside) {
            // In slices on several workers, each in order, joined table by table and slice by
            // slice: the order one pass would give.
            const size_t count = all.size();
            const int slices = Parallel::workerCount((long long)count, objectsPerSlice);
            std::vector<std::vector<std::vector<ManagedObject *>>> bySlice(static_cast<size_t>(slices));
            std::vector<std::vector<ManagedObject *>> beforeBySlice(static_cast<size_t>(slices));
            Parallel::forEach(slices, [&](int k) {
                const size_t begin = count * size_t(k) / size_t(slices);
                const size_t end = count * size_t(k + 1) / size_t(slices);
                std::vector<std::vector<ManagedObject *>> &tables = bySlice[size_t(k)];
                for (size_t i = begin; i < end; ++i) {
                    if (i + 16 < end)
                        __builtin_prefetch(all[i + 16]);
                    ManagedObject *object = all[i];
                    const size_t table = size_t(object->entity()->concreteIndex());
                    if (madeAlongside[table]) {
                        beforeBySlice[size_t(k)].push_back(object);
                        continue;
                    }
                    if (table >= tables.size())
                        tables.resize(table + 1);
                    tables[table].push_back(object);
                }
            });
            size_t tableCount = 0;
            for (const auto &tables : bySlice)
                tableCount = std::max(tableCount, tables.size());
            const auto sliceOf = [&](size_t table, int k) -> const std::vector<ManagedObject *> * {
                const auto &tables = bySlice[size_t(k)];
                return table < tables.size() ? &tables[table] : nullptr;
            };
            // Where each slice's objects of each table go.
            std::vector<size_t> offsets(tableCount * size_t(slices));
            size_t total = 0;
            for (size_t table = 0; table < tableCount; ++table) {
                for (int k = 0; k < slices; ++k) {
                    offsets[table * size_t(slices) + size_t(k)] = total;
                    if (const auto *objects = sliceOf(table, k)) {
                        total += objects->size();
                        if (!objects->empty()) {
                            if (table >= byTable.size())
                                byTable.resize(table + 1);
                            if (byTable[table].empty())
                                byTable[table].push_back(objects->front()); // for its statements
                        }
                    }
                }
            }
            into.resize(total);
            Parallel::forEach(slices, [&](int k) {
                for (size_t table = 0; table < tableCount; ++table) {
                    if (const auto *objects = sliceOf(table, k))
                        std::copy(objects->begin(), objects->end(),
                            into.begin() + std::ptrdiff_t(offsets[table * size_t(slices) + size_t(k)]));
                }
            });
            ofMadeAlongsideBefore.clear();
            for (const auto &before : beforeBySlice)
                ofMadeAlongsideBefore.insert(ofMadeAlongsideBefore.end(), before.begin(), before.end());
            arrangedUnsaved = count;
        } else {
            for (ManagedObject *object : std::exchange(ofMadeAlongsideBefore, {}))
                add(object);
            for (size_t i = arrangedUnsaved; i < all.size(); ++i)
                add(all[i]);
            into.clear();
            for (const std::vector<ManagedObject *> &table : byTable)
                into.insert(into.end(), table.begin(), table.end());
        }
        // Every statement is made here, before any row is prepared on another thread (those of the
        // entities made alongside were made before the writing began, and are only found here).
        for (const std::vector<ManagedObject *> &table : byTable) {
            if (!table.empty())
                statementsFor(table.front()->entity());
        }
    };
    // The rows are prepared (values gathered, texts encoded, hashes summed) on several threads,
    // a few chunks ahead of the writing, which is SQLite's on this thread alone.
    // The objects stand table by table, so the statements are looked up once for each run.
    const auto statementsOf = [&](const EntityDescription *of, const EntityDescription *&entity,
                                  EntityStatements *&found) -> EntityStatements & {
        if (of != entity) {
            entity = of;
            found = &statements.find(entity)->second;
        }
        return *found;
    };
    const auto prepare = [&](PreparedRows &rows, const std::vector<ManagedObject *> &objects, size_t begin,
                             size_t end) {
        const EntityDescription *entity = nullptr;
        EntityStatements *found = nullptr;
        for (size_t i = begin; i < end; ++i) {
            // The objects lie all over the memory: each is asked for a few rows ahead, and its
            // values a few rows after that, so that the reading waits for neither.
            if (i + 8 < end)
                __builtin_prefetch(objects[i + 8]);
            if (i + 4 < end)
                __builtin_prefetch(objects[i + 4]->m_attrs.begin());
            ManagedObject *object = objects[i];
            const EntityStatements &s = statementsOf(object->entity(), entity, found);
            rows.add(object, s.attributeSeeds, s.toOnes);
        }
    };
    constexpr size_t rowsPerChunk = 2048;
    // The rows of a chunk as the feed hands them out.
    class ChunkSource final : public RowFeed::Source
    {
    public:
        ChunkSource(const PreparedRows &rows, const std::vector<ToOneColumn> &toOnes)
            : m_rows(rows)
            , m_toOnes(toOnes)
        {
        }
        quint64 fill(size_t index, RowCells &cells) override { return m_rows.write(index, cells, m_toOnes); }
        qint64 key(size_t index) const override { return m_rows.key(index); }

    private:
        const PreparedRows &m_rows;
        const std::vector<ToOneColumn> &m_toOnes;
    };
    const auto writeChunk = [&](const PreparedRows &rows) {
        const EntityDescription *entity = nullptr;
        EntityStatements *found = nullptr;
        size_t rowByRowUntil = 0; // a run the feed could not write, written row by row
        const auto isNew = [&](size_t row) {
            return !rows.isInStore(row) && !rows.isDeleted(row);
        };
        for (size_t row = 0; row < rows.size(); ++row) {
            EntityStatements &s = statementsOf(rows.entity(row), entity, found);
            if (!s.insert.ok() || !s.upsert.ok() || !s.remove->ok() || (s.previous && !s.previous->ok())) {
                noteFailure();
                return false;
            }
            TableChecksum *checksum = s.checksum;
            if (row >= rowByRowUntil && s.canFeed && isNew(row)) {
                size_t end = row + 1;
                quint64 columns = rows.columnsOf(row);
                while (end < rows.size() && rows.entity(end) == entity && isNew(end))
                    columns |= rows.columnsOf(end++);
                EntityStatements::Fed *statement = nullptr;
                if (end - row > 1) {
                    auto it = s.fed.find(columns);
                    if (it == s.fed.end()) {
                        EntityStatements::Fed made;
                        QStringList names;
                        for (int c = 1; c < 64; ++c) {
                            if (columns & (quint64(1) << c)) {
                                made.columns.push_back(c);
                                names.append(s.names.at(c - 1));
                            }
                        }
                        made.statement = std::make_unique<Statement>(m_db,
                            QStringLiteral("INSERT INTO %1 (%2) %3")
                                .arg(quoted(tableName(entity)), names.join(QStringLiteral(", ")),
                                    RowFeed::select(int(names.size()))));
                        it = s.fed.emplace(columns, std::move(made)).first;
                    }
                    statement = &it->second;
                }
                if (statement && !statement->statement->ok()) {
                    noteFailure();
                    return false;
                }
                if (statement) {
                    ChunkSource source(rows, s.toOnes);
                    feed.feed(&source, row, end, &statement->columns);
                    sqlite3_stmt *stmt = statement->statement->get();
                    const int rc = sqlite3_step(stmt);
                    sqlite3_reset(stmt);
                    feed.feed(nullptr, 0, 0, nullptr);
                    if (rc == SQLITE_DONE) {
                        if (checksum) {
                            checksum->sum += feed.sumRead();
                            checksum->rows += feed.rowsRead();
                        }
                        row = end - 1;
                        continue;
                    }
                    // A row the file has already (the statement left nothing): the run is written
                    // row by row, which replaces it.
                    if ((rc & 0xff) != SQLITE_CONSTRAINT) {
                        noteFailure();
                        return false;
                    }
                    rowByRowUntil = end;
                }
            }
            const qint64 key = rows.key(row);
            const bool inStore = rows.isInStore(row);
            if (checksum && inStore && !forgetRow(s, *checksum, key)) {
                noteFailure();
                return false;
            }
            if (rows.isDeleted(row)) {
                if (!inStore)
                    continue;
                sqlite3_stmt *stmt = s.remove->get();
                sqlite3_reset(stmt);
                sqlite3_bind_int64(stmt, 1, key);
                if (sqlite3_step(stmt) != SQLITE_DONE) {
                    noteFailure();
                    return false;
                }
                continue;
            }
            RowStatement *statement = inStore ? &s.upsert : &s.insert;
            quint64 sum = rows.bind(row, *statement, s.toOnes);
            int rc = sqlite3_step(statement->get());
            if (rc == SQLITE_CONSTRAINT_PRIMARYKEY && !inStore) {
                // A row the object was not known to have: replaced as any stored row is. Every row
                // a load saw has a key the context knows, so a new object's key meets only a row
                // written since by someone else, which the checksums never counted: only the row
                // written here is counted.
                sqlite3_reset(statement->get());
                statement = &s.upsert;
                sum = rows.bind(row, *statement, s.toOnes);
                rc = sqlite3_step(statement->get());
            }
            if (rc != SQLITE_DONE) {
                noteFailure();
                return false;
            }
            if (checksum) {
                checksum->sum += RowHash::finish(sum, key);
                ++checksum->rows;
            }
        }
        return true;
    };
    const auto chunkCountOf = [&](const std::vector<ManagedObject *> &objects) {
        return (objects.size() + rowsPerChunk - 1) / rowsPerChunk;
    };
    const auto waveOf = [&](size_t chunkCount) {
        return chunkCount > 1 ? size_t(std::max(1, Parallel::maximumWorkers())) : 1;
    };
    const auto prepareWave = [&](const std::vector<ManagedObject *> &objects, size_t firstChunk,
                                 std::vector<PreparedRows> &chunks) {
        const size_t chunkCount = chunkCountOf(objects);
        const size_t count = std::min(waveOf(chunkCount), chunkCount - firstChunk);
        chunks.resize(count);
        Parallel::forEach(int(count), [&](int k) {
            chunks[size_t(k)].clear();
            const size_t begin = (firstChunk + size_t(k)) * rowsPerChunk;
            prepare(chunks[size_t(k)], objects, begin, std::min(objects.size(), begin + rowsPerChunk));
        });
    };
    // Writes the rows of the objects; the first wave of them may have been prepared already.
    const auto writeArranged = [&](const std::vector<ManagedObject *> &objects,
                                   std::vector<PreparedRows> *preparedFirst) {
        bool written = true;
        const size_t chunkCount = chunkCountOf(objects);
        const size_t wave = waveOf(chunkCount);
        // Two waves' buffers, one written while the other is prepared, each used again and again:
        // buffers made anew for every wave grew and were freed over and over.
        std::vector<PreparedRows> current;
        std::vector<PreparedRows> ahead(chunkCount > wave ? wave : 0);
        if (chunkCount == 0)
            return true;
        if (preparedFirst && !preparedFirst->empty())
            current.swap(*preparedFirst);
        else
            prepareWave(objects, 0, current);
        for (size_t next = wave;; next += wave) {
            std::optional<Parallel::BackgroundTask> preparing;
            if (next < chunkCount)
                preparing.emplace([&]() { prepareWave(objects, next, ahead); });
            for (size_t k = 0; written && k < current.size(); ++k)
                written = writeChunk(current[k]);
            if (writeback)
                writeback->nudge();
            if (preparing)
                preparing->wait();
            if (!written || next >= chunkCount)
                break;
            std::swap(current, ahead);
        }
        return written;
    };
    if (alongside) {
        // The rows of everything else are written on another thread meanwhile: the work alongside
        // reads those objects only, and changes none of them.
        arrange(false, unsaved);
        // The statements of the entities made alongside are made now: the connection is the
        // writer's from here on.
        for (const EntityDescription *entity : ManagedObjectModel::shared().concreteEntities()) {
            if (madeAlongside[size_t(entity->concreteIndex())])
                statementsFor(entity);
        }
        std::vector<ManagedObject *> madeUnsaved;
        std::vector<PreparedRows> madeFirst;
        bool keysFit = true;
        {
            Parallel::BackgroundTask writing([&]() { ok = writeArranged(unsaved, nullptr); });
            alongside();
            // While the writer is still on the other tables, the objects made alongside are
            // arranged and the first of their rows prepared, so that it goes on with them at once.
            // Only they are new: the keys of the others were looked at above.
            keysFit = keyBeyond(context->unsavedObjects(), arrangedUnsaved);
            if (keysFit) {
                arrange(true, madeUnsaved);
                if (!madeUnsaved.empty())
                    prepareWave(madeUnsaved, 0, madeFirst);
            }
            writing.wait();
        }
        if (!keysFit) {
            statements.clear();
            exec("ROLLBACK", nullptr);
            return false;
        }
        ok = ok && writeArranged(madeUnsaved, &madeFirst);
    } else {
        arrange(false, unsaved);
        ok = writeArranged(unsaved, nullptr);
        if (ok && !entitiesMadeAlongside.isEmpty()) {
            arrange(true, unsaved);
            ok = writeArranged(unsaved, nullptr);
        }
    }
    statements.clear();
    // Tables without rows are not counted, as a load leaves them.
    checksums.removeIf([](const auto &entry) { return entry.value() == TableChecksum(); });
    // The checksums go with the rows, in the same transaction; where this store does not know
    // them, none are left to be compared with what the file then holds.
    if (ok && !writeRowChecksums(checksums)) {
        ok = false;
        noteFailure();
    }
    if (ok && metadata != m_metadata) {
        // Everything but the store's own keys goes, so that keys the metadata no longer has go too.
        Statement clear(m_db, QStringLiteral("DELETE FROM Z_METADATA WHERE key NOT IN (?, ?, ?, ?)"));
        int parameter = 1;
        for (const QString &own :
            {kStoreIdentifierKey, kEntityTablesKey, kEntityColumnsKey, kTableChecksumsKey}) {
            const QByteArray key = own.toUtf8();
            sqlite3_bind_text(clear.get(), parameter++, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        }
        ok = clear.ok() && sqlite3_step(clear.get()) == SQLITE_DONE;
        if (!ok)
            noteFailure();
    }
    if (ok && metadata != m_metadata) {
        Statement insert(
            m_db, QStringLiteral("INSERT OR REPLACE INTO Z_METADATA (key, value) VALUES (?, ?)"));
        ok = insert.ok();
        for (auto it = metadata.cbegin(); ok && it != metadata.cend(); ++it) {
            if (isStoreOwnKey(it.key()))
                continue;
            sqlite3_reset(insert.get());
            const QByteArray key = it.key().toUtf8();
            const QByteArray value = encodeVariant(it.value());
            sqlite3_bind_text(insert.get(), 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert.get(), 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(insert.get()) == SQLITE_DONE;
        }
        if (!ok)
            noteFailure();
    }
    statements.clear();
    writeback.reset();
    if (ok && !exec("COMMIT", &message, &failedCode)) {
        ok = false;
        systemError = sqlite3_system_errno(m_db);
    }
    if (!ok) {
        exec("ROLLBACK", nullptr);
        return fail(error,
            isOutOfRoom(failedCode, systemError) ? DatabaseMessages::DiskFull : DatabaseMessages::CannotSave,
            m_path + QStringLiteral(": ") + message);
    }
    if (m_rowsWritten) {
        *m_rowsWritten->checksums = checksums;
        return true;
    }
    finishSave(context, metadata, checksums);
    return true;
}

void SQLiteStore::finishSave(ManagedObjectContext *context, const QVariantMap &metadata,
    const QHash<QString, TableChecksum> &checksums)
{
    m_metadata = metadata;
    m_checksums = checksums;
    takeWrittenRowChecksums();
    context->markAllSaved();
    // The pages the save wrote go back to the system: the next save reads the few it touches.
    exec("PRAGMA shrink_memory", nullptr);
    // What this process wrote into a whole file is whole: the databases list need not read it again.
    if (m_checkedWhole && m_filePath == m_path)
        rememberResult(m_path, fileStateOf(m_path), true);
}
