#include "tests/support/SavedPackage.h"
#include "tests/support/StoreMetadata.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WriteLock.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/NoteContainer.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/SavedChart.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/Predicates/Predicate.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Store/SQLiteStore.h"
#include "KinweaveCore/Store/StorePages.h"
#include "KinweaveCore/Support/Message.h"
#include "KinweaveCore/Support/Parallel.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QSysInfo>
#include <QtEndian>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <sys/types.h>
#include <tuple>
#include <unistd.h>

namespace {
// The folder belongs to the test environment and is shared by all tests here, so each test needs a
// package name of its own.
QString packagePath(const QString &name)
{
    return TestEnvironment::current()->path() + QLatin1Char('/') + name + QStringLiteral(".kwvpkg");
}

// Every object of the context as one line: entity, identity, attributes and links by identity
// (to-many links sorted unless ordered), sorted, so two loads can be compared whole.
QStringList describeGraph(ManagedObjectContext *context)
{
    QStringList lines;
    for (const EntityDescription *entity : context->model().concreteEntities()) {
        // The change log tells the saves, not the graph saved.
        if (entity->name().startsWith(QLatin1String("ChangeLog")))
            continue;
        for (ManagedObject *object : context->objectsOfEntity(entity->name())) {
            // An object is described under its own entity only, so one that the list of another
            // entity gives as well does not appear twice.
            if (object->entity() != entity)
                continue;
            QString line;
            QDebug out(&line);
            out.nospace() << entity->name() << ' ' << object->uniqueID();
            for (const AttributeDescription &a : entity->attributes())
                out << ' ' << a.name << '=' << object->attributeValue(a.index);
            for (const RelationshipDescription &r : entity->relationships()) {
                QStringList targets;
                if (r.toMany) {
                    for (ManagedObject *target : object->toMany(r.index))
                        targets.append(target->uniqueID());
                    // Only an ordered relationship promises an order. The targets of others are
                    // sorted, so two loads that differ just in that order compare equal.
                    if (!r.ordered)
                        targets.sort();
                } else if (ManagedObject *target = object->toOne(r.index)) {
                    targets.append(target->uniqueID());
                }
                out << ' ' << r.name << "->" << targets.join(QLatin1Char(','));
            }
            lines.append(line);
        }
    }
    // Sorted as a whole, so the order in which objects were loaded, which may depend on threads,
    // has no effect on the comparison.
    lines.sort();
    return lines;
}

// A book of chapters named 0 to count - 1, each put first (an ordered relationship).
void addBookOfChapters(ManagedObjectContext *context, int count)
{
    Book *book = context->insertNew<Book>(QStringLiteral("Book"));
    for (int i = 0; i < count; ++i) {
        auto *chapter = context->insertNew<BookChapter>(QStringLiteral("BookChapter"));
        chapter->setName(QString::number(i));
        // Inserting at 0 turns the order around: with a count of 5 the book holds 4, 3, 2, 1, 0.
        // An order taken from creation or keys would give 0 to 4 and show up as a difference.
        book->insertIntoMany(QStringLiteral("orderedChildren"), chapter, 0);
    }
}

// The files of a package (or of the folder of a plain file) with a hash of each, to show that
// nothing was written.
QStringList snapshot(const QString &path)
{
    QStringList entries;
    // For a plain file the folder around it is listed, so a journal or lock put beside it would be
    // seen. The System flag brings in FIFOs and links that lead nowhere.
    QDirIterator it(QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath(),
        QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QString hash = QStringLiteral("not a file");
        // Only regular files are read. Opening a FIFO for reading would wait for a writer that
        // never comes in these tests.
        if (it.fileInfo().isFile()) {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            hash =
                QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
        }
        entries.append(file + QLatin1Char(':') + hash);
    }
    entries.sort();
    return entries;
}

// SQL run on a store the way another program would, without the program's safeguards.
bool runSql(const QString &store, const QString &sql)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(store.toUtf8().constData(), &db) == SQLITE_OK;
    char *message = nullptr;
    // The text may hold several statements parted by semicolons; they run in order and stop at the
    // first that fails.
    ok = ok && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (message)
        qWarning() << sql << message;
    sqlite3_free(message);
    // SQLite hands out a connection even for most failed opens, so it is closed on every path.
    sqlite3_close(db);
    return ok;
}

// The root page of a table, the child of the root in the middle of the table (none for a table of
// one page) and the page size, as the file's schema gives them.
struct TablePages
{
    // Pages count from 1, so a 0 in root or child means that there is none.
    qint64 root = 0;
    qint64 child = 0;
    qint64 pageSize = 0;
};
// Asks SQLite for the root page, then reads that page from the file itself to find a child,
// because the child's number is not in the schema. The connection is closed before the file is
// read directly. For an unknown table all three numbers stay 0.
TablePages pagesOfTable(const QString &store, const QString &table)
{
    TablePages pages;
    sqlite3 *db = nullptr;
    sqlite3_open(store.toUtf8().constData(), &db);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
        "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name=?", -1, &st,
        nullptr);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) {
        pages.root = sqlite3_column_int64(st, 0);
        pages.pageSize = sqlite3_column_int64(st, 1);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    QFile file(store);
    if (pages.root && file.open(QIODevice::ReadOnly)) {
        // Page n starts at (n - 1) times the page size: with pages of 4096 bytes, root page 3
        // starts at byte 8192.
        file.seek((pages.root - 1) * pages.pageSize);
        const QByteArray header = file.read(pages.pageSize);
        // A table that fits on one page has a leaf as its root, which starts with another byte;
        // child then stays 0.
        if (header.at(0) == 0x05) { // an interior page of a table
            // The number of cells is a big-endian 16-bit value in bytes 3 and 4. The casts to
            // uchar keep bytes above 0x7f from turning negative.
            const int cells = (uchar(header.at(3)) << 8) | uchar(header.at(4));
            // The cell offsets follow the 12 bytes of an interior page's header, two bytes each.
            // With 7 cells the middle one is number 3 and its offset is at 12 + 6 = 18.
            const int at = 12 + 2 * (cells / 2);
            const int cell = (uchar(header.at(at)) << 8) | uchar(header.at(at + 1));
            // The cell at that offset begins with the page number of its left child, four bytes
            // big-endian.
            pages.child = qFromBigEndian<quint32>(header.constData() + cell);
        }
    }
    return pages;
}

// Writes bytes into a file at offset, as a failing disk or a copy tool would.
bool writeBytes(const QString &path, qint64 offset, const QByteArray &bytes)
{
    // Opened for reading and writing, so the rest of an existing file stays; a missing file is
    // created, which the damage test uses to put a whole store back. A short write counts as a
    // failure.
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

// Overwrites one page of a table as a failing disk would: its root, or a child of the root from the
// middle of the table (read only when the rows are).
bool overwritePageOfTable(const QString &store, const QString &table, bool root)
{
    // False when the asked page does not exist, as for a child in a table of one page. A test that
    // wants an inner page has to save enough rows to split the table.
    const TablePages pages = pagesOfTable(store, table);
    const qint64 page = root ? pages.root : pages.child;
    return page > 0
        && writeBytes(store, (page - 1) * pages.pageSize, QByteArray(int(pages.pageSize), char(0x5a)));
}

// A negative size reads to the end. An unreadable file gives no bytes, so callers check that they
// find what they look for.
QByteArray bytesOf(const QString &path, qint64 offset = 0, qint64 size = -1)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return QByteArray();
    return size < 0 ? file.readAll() : file.read(size);
}

// Leaves the store as a process that died in the middle of a save leaves it: part of the new
// content in the file, the old in a journal nobody holds.
bool cutSaveShort(const QString &store)
{
    // Copies the store and its journal while the transaction is still open, lets SQLite roll back
    // and close, then puts the copies in place of the originals. False when any step failed.
    sqlite3 *db = nullptr;
    if (sqlite3_open(store.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // A tiny page cache makes the save write into the file before it ends.
    bool ok = sqlite3_exec(db,
                  "PRAGMA cache_size=2; BEGIN IMMEDIATE; UPDATE Z_Person SET lastName='Half';"
                  "DELETE FROM Z_Family; DELETE FROM Z_METADATA WHERE key<>'Z_StoreIdentifier';",
                  nullptr, nullptr, nullptr)
        == SQLITE_OK;
    QTemporaryDir aside;
    const QString journal = store + QStringLiteral("-journal");
    // Has to happen before the ROLLBACK, which restores the file and ends the journal. The copies
    // hold the state in the middle.
    ok = ok && QFile::copy(store, aside.filePath(QStringLiteral("db")))
        && QFile::copy(journal, aside.filePath(QStringLiteral("journal")));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // QFile::copy does not overwrite an existing file, so both names must be free first.
    QFile::remove(store);
    QFile::remove(journal);
    return ok && QFile::copy(aside.filePath(QStringLiteral("db")), store)
        && QFile::copy(aside.filePath(QStringLiteral("journal")), journal);
}

// The graph of a package as an open shows it; none when it cannot be opened.
QStringList graphOf(const QString &path)
{
    // Opens the package and closes it again on return. Tests check that the list is not empty
    // before they compare with it, or a failed open could equal another failed open.
    Package package(path);
    Message error;
    if (!package.controller->open(&error)) {
        qWarning().noquote() << error.logLine();
        return QStringList();
    }
    return describeGraph(package.context());
}

// SQLite's own fault injection: while set, writes of the store fail as on a full disk, once the
// bytes left (g_roomLeft, unlimited when negative) are used up; the write that reaches the end is
// cut short, as the file system cuts it.
std::atomic<bool> g_diskFull {false};
// Counts only while g_diskFull is set. A test sets it anew before each save, as the writes use it
// up.
std::atomic<qint64> g_roomLeft {0};
std::atomic<int> g_fullError {ENOSPC}; // what the system says: no room, over the quota, too large
// The calls that were in place before the fakes, which the fakes pass on to. One stays null where
// SQLite has no such call on this platform.
sqlite3_syscall_ptr g_realWrite = nullptr;
sqlite3_syscall_ptr g_realPwrite = nullptr;
sqlite3_syscall_ptr g_realPwrite64 = nullptr;

// How much of a write of size bytes fits; -1 with ENOSPC when nothing does.
ssize_t roomFor(size_t size)
{
    if (!g_diskFull)
        return ssize_t(size);
    const qint64 left = g_roomLeft;
    if (left < 0)
        return ssize_t(size);
    // Nothing fits any more: the write fails with the chosen system error and no byte reaches the
    // file.
    if (left == 0) {
        errno = g_fullError;
        return -1;
    }
    // With 100 bytes left, a write of 4096 gets 100 and leaves 0; the next write then fails. This
    // gives the cut-short write first and the error after it.
    const qint64 fits = std::min<qint64>(left, qint64(size));
    g_roomLeft = left - fits;
    return ssize_t(fits);
}

ssize_t fullWrite(int fd, const void *data, size_t size)
{
    const ssize_t fits = roomFor(size);
    if (fits < 0)
        return -1;
    // SQLite keeps its system calls under one general function type, so the pointer is cast back
    // to the real signature. Only the bytes that fit are passed on, and the caller sees the short
    // count.
    return reinterpret_cast<ssize_t (*)(int, const void *, size_t)>(g_realWrite)(fd, data, size_t(fits));
}
// Serves both pwrite and pwrite64. The parameter is the address of the variable and not its value,
// so the real call is read when a write happens, after fakeFullDisk has filled it in.
template<sqlite3_syscall_ptr *real>
ssize_t fullPwrite(int fd, const void *data, size_t size, off_t offset)
{
    const ssize_t fits = roomFor(size);
    if (fits < 0)
        return -1;
    return reinterpret_cast<ssize_t (*)(int, const void *, size_t, off_t)>(*real)(
        fd, data, size_t(fits), offset);
}

// Puts the fake writes in place until the guard goes.
auto fakeFullDisk()
{
    // The returned guard holds the fakes in place, so the caller has to keep it in a variable.
    // With g_diskFull off the fakes let every write through, which allows a test to switch the
    // full disk on for a single save.
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    // The real calls are fetched before any is replaced; fetched later they would be the fakes,
    // which would then call themselves.
    g_realWrite = vfs->xGetSystemCall(vfs, "write");
    g_realPwrite = vfs->xGetSystemCall(vfs, "pwrite");
    g_realPwrite64 = vfs->xGetSystemCall(vfs, "pwrite64");
    // A call that SQLite does not have here is left alone.
    const auto fake = [&](const char *name, sqlite3_syscall_ptr real, sqlite3_syscall_ptr replacement) {
        if (real)
            vfs->xSetSystemCall(vfs, name, replacement);
    };
    fake("write", g_realWrite, reinterpret_cast<sqlite3_syscall_ptr>(&fullWrite));
    fake("pwrite", g_realPwrite, reinterpret_cast<sqlite3_syscall_ptr>(&fullPwrite<&g_realPwrite>));
    fake("pwrite64", g_realPwrite64, reinterpret_cast<sqlite3_syscall_ptr>(&fullPwrite<&g_realPwrite64>));
    return qScopeGuard([vfs] {
        // Cleared first, so a test that ends early in a failed check does not leave later writes
        // failing.
        g_diskFull = false;
        vfs->xSetSystemCall(vfs, nullptr, nullptr); // every system call back to its default
    });
}

// The persons of a store as its file holds them, read past the program (a save cut short rolled
// back, as the next open does): count and last names.
QPair<int, QStringList> personsInFile(const QString &store)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT DISTINCT lastName FROM Z_Person ORDER BY 1", -1, &st, nullptr);
    QStringList names;
    while (sqlite3_step(st) == SQLITE_ROW)
        names.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "SELECT count(*) FROM Z_Person", -1, &st, nullptr);
    const int count = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return {count, names};
}

// Fills a new package's context as an import does: many new rows of every kind of value in empty
// tables, notes whose records run over one page and over several, objects deleted before the save
// (keys with gaps), tables left empty, and a table whose rows hold positions in an ordered
// relationship (written through SQLite beside the pages).
void fillAsAnImport(ManagedObjectContext *context, int persons)
{
    const QDateTime when(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    const QString severalPages = QString(20000, QLatin1Char('n')) + QStringLiteral("é");
    const QString onePageMore = QString(9000, QLatin1Char('o'));
    ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
    ConclusionType *birth = context->findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Birth"));
    context->beginBulkChanges();
    for (int i = 0; i < persons; ++i) {
        Person *p = context->createNewPerson();
        p->setFirstName(QStringLiteral("Zoë %1 😀").arg(i));
        if (i % 3)
            p->setLastName(QStringLiteral("Name %1").arg(i % 97));
        p->setGender(i % 3);
        p->setKekule(i % 5 == 0 ? (qint64(1) << 40) + i : i % 7 - 3);
        p->setIsBookmarked(i % 2);
        p->setCreationDate(when.addSecs(i));
        if (i % 11 == 0)
            p->setKnownBadFamilySearchMatchIDs(QByteArray("\0\1\2", 3));
        if (i % 4 == 0) {
            PersonEvent *e = p->createNewPersonEvent();
            e->setConclusionType(birth);
            e->setDate(QString::number(1800 + i % 200));
        }
        if (i % 9 == 0) {
            Place *place = context->createNewPlace();
            place->createCoordinate()->setLatitude(i % 2 ? -33.8675 + i : 0.0);
        }
        if (i % 500 == 1 || i % 500 == 2) {
            auto *note = context->insertNew<Note>(QStringLiteral("Note"));
            note->setText(i % 500 == 1 ? severalPages : onePageMore);
            note->setNoteContainer(p);
        }
        if (i % 50 == 7)
            context->deleteObject(p);
    }
    addBookOfChapters(context, 5);
    context->endBulkChanges();
}

// Every row of every table of a store, by table and key, each value with its storage class; the
// columns that tell when a row was written, or a random identifier, only by their class.
QStringList rowsOfStore(const QString &store)
{
    static const QSet<QString> told = {QStringLiteral("Z_UUID"), QStringLiteral("objectUniqueID"),
        QStringLiteral("creationDate"), QStringLiteral("changeDate"), QStringLiteral("changeDateForSorting")};
    QStringList rows;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QStringList tables;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
        "SELECT name FROM sqlite_master WHERE type='table' AND name<>'Z_METADATA' ORDER BY 1", -1, &st,
        nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    for (const QString &table : std::as_const(tables)) {
        sqlite3_prepare_v2(db,
            QStringLiteral("SELECT * FROM \"%1\" ORDER BY Z_PK").arg(table).toUtf8().constData(), -1, &st,
            nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QString row = table;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const int type = sqlite3_column_type(st, c);
                row += QLatin1Char('|') + QString::number(type) + QLatin1Char(':');
                const QString name = QString::fromUtf8(sqlite3_column_name(st, c));
                if (told.contains(name)
                    && !(name == QLatin1String("creationDate") && table == QLatin1String("Z_Person")))
                    continue;
                if (type == SQLITE_FLOAT)
                    row += QString::number(sqlite3_column_double(st, c), 'g', 17);
                else
                    row += QString::fromLatin1(QByteArray(
                        static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c))
                                                   .toHex());
            }
            rows.append(row);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

QString checkOf(const QString &store, const char *pragma = "PRAGMA integrity_check")
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, pragma, -1, &st, nullptr);
    QStringList answers;
    while (sqlite3_step(st) == SQLITE_ROW)
        answers.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return answers.join(QLatin1Char('\n'));
}

quint64 inodeOf(const QString &path)
{
    struct stat status
    {
    };
    return ::stat(path.toUtf8().constData(), &status) == 0 ? quint64(status.st_ino) : 0;
}

// Makes a new package; with a page size other than the one new stores get, its store is rebuilt so
// before anything is saved into it.
bool makeEmptyPackage(const QString &path, int pageSize)
{
    {
        Package package(path);
        if (!package.controller->open())
            return false;
    }
    return pageSize == 8192
        || runSql(path + QStringLiteral("/Database.sqlite"),
            QStringLiteral("PRAGMA page_size=%1; VACUUM").arg(pageSize));
}
} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void everyAttributeTypeSurvivesAReopen()
    {
        const QString path = packagePath(QStringLiteral("RoundTrip"));
        const QDateTime when = QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58, 123), Qt::UTC);
        QString personId, uuid, farId;
        {
            Package package(path);
            QVERIFY(package.controller->open());
            ManagedObjectContext *context = package.context();
            ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
            Person *p = context->createNewPerson();
            p->setFirstName(QStringLiteral("Zoë 😀")); // string with non-Latin text
            p->setGender(1); // integer 32
            p->setKekule(8589934592LL); // integer 64
            p->setIsBookmarked(true); // boolean
            p->setCreationDate(when); // date
            p->setKnownBadFamilySearchMatchIDs(QByteArray("\0\1\2", 3)); // data
            // Numbers beyond what a slot holds in place.
            Person *far = context->createNewPerson();
            far->setKekule((qint64(1) << 62) + 1);
            far->setCreationDate(QDateTime(QDate(-4000, 1, 1), QTime(0, 0), Qt::UTC));
            farId = far->objectIDString();
            Place *place = context->createNewPlace();
            place->createCoordinate()->setLatitude(-33.8675); // double
            PersonEvent *e = p->createNewPersonEvent();
            e->setAssignedPlace(place);
            e->setConclusionType(
                context->findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Birth")));
            e->setDate(QStringLiteral("ABT 1850"));
            Family *f = context->createNewFamily();
            f->setWoman(p);
            // An ordered relationship keeps its order.
            Book *book = context->insertNew<Book>(QStringLiteral("Book"));
            for (const char *name : {"c", "a", "b"}) {
                auto *chapter = context->insertNew<BookChapter>(QStringLiteral("BookChapter"));
                chapter->setName(QString::fromLatin1(name));
                book->insertIntoMany(QStringLiteral("orderedChildren"), chapter, 0);
            }
            package.controller->setMetadataValue(QStringLiteral("db-1"),
                QLatin1String(PackageKeys::coreDataPackageController_MetadataDatabaseIDKey));
            QSignalSpy saved(package.controller, &CoreDataPackageController::didSave);
            Message error;
            QVERIFY2(package.controller->save(&error), qPrintable(error.logLine()));
            QCOMPARE(saved.count(), 1);
            QVERIFY(!context->hasChanges());
            personId = p->objectIDString();
            uuid = p->uniqueID();
        }
        const QVariantMap metadata = CoreDataPackageController::metadataForPackageAtURL(path);
        QCOMPARE(
            metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataPersonCount)).toInt(),
            2);
        QCOMPARE(metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataDatabaseIDKey))
                     .toString(),
            QStringLiteral("db-1"));

        Package package(path);
        Message error;
        QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
        ManagedObjectContext *context = package.context();
        auto *p = static_cast<Person *>(context->objectForID(personId));
        QVERIFY(p);
        QCOMPARE(p->uniqueID(), uuid);
        QCOMPARE(p->firstName(), QStringLiteral("Zoë 😀"));
        QCOMPARE(p->gender(), 1);
        QCOMPARE(p->kekule(), 8589934592LL);
        QVERIFY(p->isBookmarked());
        QVERIFY(!p->isPrivate());
        QCOMPARE(p->creationDate(), when);
        QCOMPARE(p->knownBadFamilySearchMatchIDs(), QByteArray("\0\1\2", 3));
        auto *far = static_cast<Person *>(context->objectForID(farId));
        QVERIFY(far);
        QCOMPARE(far->kekule(), (qint64(1) << 62) + 1);
        QCOMPARE(far->creationDate(), QDateTime(QDate(-4000, 1, 1), QTime(0, 0), Qt::UTC));
        // Written in one run after a row with more values: it holds none of them.
        QVERIFY(far->firstName().isEmpty());
        QVERIFY(!far->isBookmarked());
        QVERIFY(far->knownBadFamilySearchMatchIDs().isEmpty());
        QCOMPARE(p->events().size(), 1);
        QCOMPARE(p->birthDate(), QStringLiteral("ABT 1850"));
        QCOMPARE(p->cached_birthDate(), QStringLiteral("ABT 1850"));
        QCOMPARE(p->events().first()->assignedPlace()->coordinate()->latitude(), -33.8675);
        QCOMPARE(p->familiesAsWoman().size(), 1);
        QCOMPARE(context->personCountInContext(), 2);
        auto *book = static_cast<Book *>(context->anyObjectOfEntity(QStringLiteral("Book")));
        QStringList names;
        for (ManagedObject *o : book->toMany(QStringLiteral("orderedChildren")))
            names.append(static_cast<BookChapter *>(o)->name());
        QCOMPARE(names, QStringList({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
        QCOMPARE(package.controller->metadataValueForKey(
                     QLatin1String(PackageKeys::coreDataPackageController_MetadataDatabaseIDKey)),
            QVariant(QStringLiteral("db-1")));
    }

    // Per-database settings are keyed by the identifier: each package needs one of its own, and the
    // same one at every open.
    void everyPackageKeepsAnIdentifierOfItsOwn()
    {
        const QString key = QLatin1String(PackageKeys::coreDataPackageController_MetadataDatabaseIDKey);
        // Opens and closes the package for each question, so the identifier told is the one a
        // fresh open sees.
        const auto identifierAtOpen = [&](const QString &path) {
            Package package(path);
            // A text and not an empty string, so that a failed open is not taken for a package
            // without an identifier.
            if (!package.controller->open())
                return QStringLiteral("(not opened)");
            return package.controller->metadataValueForKey(key).toString();
        };
        const QString first = packagePath(QStringLiteral("IdentifierA"));
        const QString second = packagePath(QStringLiteral("IdentifierB"));
        const QString a = identifierAtOpen(first);
        const QString b = identifierAtOpen(second);
        QVERIFY(!a.isEmpty());
        QVERIFY(!b.isEmpty());
        QVERIFY(a != b);
        QCOMPARE(identifierAtOpen(first), a);
        QCOMPARE(CoreDataPackageController::metadataForPackageAtURL(first).value(key).toString(), a);

        // A package written without one (an older version) gets one at its first writable open.
        {
            Package package(second);
            QVERIFY(package.controller->open());
            package.controller->setMetadataValue(QVariant(), key);
            QVERIFY(package.controller->save());
        }
        // Makes sure that the save did store the package without an identifier; the rest of the
        // test starts from that.
        QVERIFY(CoreDataPackageController::metadataForPackageAtURL(second).value(key).toString().isEmpty());
        QVERIFY(lockAgainstWriting(second, true));
        // Unlocks even when a check below ends the test early, so the folder can still be cleaned
        // up.
        const auto unlock = qScopeGuard([&] { lockAgainstWriting(second, false); });
        // Skipped where the user's rights go past file permissions, since the open would then be a
        // writable one.
        if (!QFileInfo(second).isWritable()) {
            // Read-only, nothing may be written: the package stays without one.
            QCOMPARE(identifierAtOpen(second), QString());
        }
        lockAgainstWriting(second, false);
        const QString c = identifierAtOpen(second);
        QVERIFY(!c.isEmpty());
        QVERIFY(c != a);
        // The new identifier was stored by the open that made it, without a save from here, so the
        // next open gives the same.
        QCOMPARE(identifierAtOpen(second), c);
    }

    void savesWriteChangesAndDeletions()
    {
        const QString path = packagePath(QStringLiteral("Changes"));
        QString keptId, deletedId;
        {
            Package package(path);
            QVERIFY(package.controller->open());
            Person *kept = package.context()->createNewPerson();
            Person *deleted = package.context()->createNewPerson();
            // Puts both persons into the file first, so the second save has one row to update and
            // one to remove.
            QVERIFY(package.controller->save());
            kept->setLastName(QStringLiteral("Changed"));
            package.context()->deleteObject(deleted);
            keptId = kept->objectIDString();
            deletedId = deleted->objectIDString();
            QVERIFY(package.controller->save());
        }
        Package package(path);
        QVERIFY(package.controller->open());
        QCOMPARE(package.context()->personCountInContext(), 1);
        QCOMPARE(static_cast<Person *>(package.context()->objectForID(keptId))->lastName(),
            QStringLiteral("Changed"));
        // The identifier of the deleted person leads to nothing, and the count above shows that
        // the other person is the only one left.
        QVERIFY(!package.context()->objectForID(deletedId));
    }

    // Another program wrote a row under the key a new person then gets: the save replaces that row
    // with the person's, alone or in the middle of a run of new rows, and the checksums then fit
    // the file, so that the next open and the databases list's check take it as whole.
    void aRowWrittenElsewhereUnderANewObjectsKeyIsReplaced_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("strayAt");
        QTest::newRow("one new person") << 1 << 0;
        QTest::newRow("in the middle of a run of new persons") << 5 << 2;
    }
    void aRowWrittenElsewhereUnderANewObjectsKeyIsReplaced()
    {
        QFETCH(int, added);
        QFETCH(int, strayAt);
        const QString path = packagePath(QStringLiteral("Stray row %1").arg(added));
        const QString store = path + QStringLiteral("/Database.sqlite");
        QVERIFY(makeSavedPackage(path, 6, QStringLiteral("Saved")));
        {
            Package package(path);
            Message error;
            QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
            std::vector<Person *> made;
            for (int i = 0; i < added; ++i) {
                made.push_back(package.context()->createNewPerson());
                made.back()->setFirstName(QStringLiteral("New %1").arg(i));
            }
            QVERIFY(runSql(store,
                QStringLiteral("INSERT INTO Z_Person (Z_PK, Z_UUID, firstName) VALUES (%1, x'00', 'Stray')")
                    .arg(made[size_t(strayAt)]->primaryKey())));
            QVERIFY2(package.controller->save(&error), qPrintable(error.logLine()));
        }
        Message listed;
        QVERIFY2(SQLiteStore::checkStoreFile(store, &listed), qPrintable(listed.logLine()));
        Package package(path);
        Message error;
        QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
        QStringList names;
        for (Person *p : package.context()->allPersonsInContext())
            names.append(p->firstName());
        names.sort();
        QStringList expected;
        for (int i = 0; i < 6; ++i)
            expected.append(QStringLiteral("Person %1").arg(i));
        for (int i = 0; i < added; ++i)
            expected.append(QStringLiteral("New %1").arg(i));
        expected.sort();
        QCOMPARE(names, expected);
    }

    void badPackagesAreRefusedAndLeftUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sql"); // run on a package this program made
        QTest::addColumn<QString>("key");
        const auto row = [](const char *name, const char *kind, const char *sql, const char *key) {
            QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromLatin1(sql)
                                << QString::fromLatin1(key);
        };
        using namespace DatabaseMessages;
        row("a plain file", "file", "", NotAPackage);
        row("a folder with other files", "folder", "", NotAPackage);
        row("a store that is not SQLite", "garbage", "", NotADatabase);
        row("an SQLite file of another program", "foreign", "", NotADatabase);
        row("another program's file with a metadata table", "foreign",
            "CREATE TABLE Z_METADATA (key TEXT PRIMARY KEY, value BLOB)", NotADatabase);
        row("a store of a newer version", "newer", "", NewerVersion);
        row("a FIFO named like the store", "fifo", "", NotADatabase);
        row("a FIFO named like the journal", "fifo journal", "", NotADatabase);
        row("a link to nowhere named like the store", "dangling link", "", LeadsOutOfPackage);
        row("a key of 2^62", "rows",
            "UPDATE Z_Person SET Z_PK=4611686018427387904 WHERE Z_PK=(SELECT max(Z_PK) FROM Z_Person)",
            Damaged);
        row("a negative key", "rows",
            "UPDATE Z_Person SET Z_PK=-5 WHERE Z_PK=(SELECT max(Z_PK) FROM Z_Person)", Damaged);
        row("one key in two tables", "rows",
            "INSERT INTO Z_Family (Z_PK, Z_UUID) SELECT Z_PK, Z_UUID FROM Z_Person LIMIT 1", Damaged);
        row("a key of 2^63-1", "rows",
            "UPDATE Z_Person SET Z_PK=9223372036854775807 WHERE Z_PK=(SELECT max(Z_PK) FROM Z_Person)",
            Damaged);
        row("a key of 2^48+1", "rows",
            "UPDATE Z_Person SET Z_PK=281474976710657 WHERE Z_PK=(SELECT max(Z_PK) FROM Z_Person)", Damaged);
        row("a key of 0", "rows", "UPDATE Z_Person SET Z_PK=0 WHERE Z_PK=(SELECT max(Z_PK) FROM Z_Person)",
            Damaged);
        // The checksums of the rows lost with a page of the metadata: the store cannot be trusted.
        row("the checksums of the rows gone", "ours", "DELETE FROM Z_METADATA WHERE key='Z_TableChecksums'",
            Damaged);
        row("no metadata table", "ours", "DROP TABLE Z_METADATA", Incomplete);
        row("no store identifier", "ours", "DELETE FROM Z_METADATA WHERE key='Z_StoreIdentifier'",
            Incomplete);
        row("an entity table dropped", "ours", "DROP TABLE Z_Family", Incomplete);
        row("a key that is no row identifier", "ours",
            "DROP TABLE Z_Note; CREATE TABLE Z_Note (Z_PK TEXT, Z_UUID BLOB)", Incomplete);
        row("a planted trigger", "ours",
            "CREATE TRIGGER t AFTER UPDATE ON Z_Person BEGIN DELETE FROM Z_Family; END", ForeignContent);
        row("a planted view", "ours", "CREATE VIEW v AS SELECT * FROM Z_Person", ForeignContent);
        row("a planted index", "ours", "CREATE INDEX i ON Z_Person (lastName)", ForeignContent);
        row("a table of another program", "ours", "CREATE TABLE other (a)", ForeignContent);
        row("the format version taken away", "ours", "PRAGMA user_version=0", NotADatabase);
        row("the table of persons unreadable", "root page", "Z_Person", Damaged);
        row("a page inside the table of persons", "inner page", "Z_Person", Damaged);
        // Read at the open for its checksums alone.
        row("a page inside the change log", "inner page", "Z_ChangeLogSubEntry", Damaged);
        // Not one byte may be written before the schema is found to be this program's own: a name
        // damaged on disk would look like a key the model gained since and get an empty column.
        row("a flipped bit in a column name", "schema bit", "\"firstName\"", Damaged);
        row("a column name of the metadata record changed", "ours",
            "ALTER TABLE Z_Person RENAME COLUMN firstName TO firstNamf", Damaged);
        // Saves would fail on each of these, after the open.
        row("a CHECK constraint", "ours",
            "PRAGMA writable_schema=ON;"
            "UPDATE sqlite_master SET sql=replace(sql, '\"lastName\" TEXT',"
            " '\"lastName\" TEXT CHECK (length(\"lastName\") < 3)') WHERE name='Z_Person';",
            ForeignContent);
        row("an extra column that may not be empty", "ours",
            "ALTER TABLE Z_Person ADD COLUMN extra TEXT NOT NULL DEFAULT ''", ForeignContent);
        row("a column of another type", "ours",
            "PRAGMA writable_schema=ON;"
            "UPDATE sqlite_master SET sql=replace(sql, '\"lastName\" TEXT', '\"lastName\" BLOB')"
            " WHERE name='Z_Person';",
            Damaged);
    }
    void badPackagesAreRefusedAndLeftUntouched()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sql);
        QFETCH(QString, key);
        const QString path = packagePath(
            QStringLiteral("Bad-") + QString::number(qHash(QString::fromLatin1(QTest::currentDataTag()))));
        const QString store = path + QStringLiteral("/Database.sqlite");
        if (kind == QLatin1String("file")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("hello");
        } else if (kind == QLatin1String("ours") || kind == QLatin1String("rows")
            || kind.endsWith(QLatin1String("page")) || kind == QLatin1String("fifo journal")
            || kind == QLatin1String("schema bit")) {
            QVERIFY(makeSavedPackage(path, 3000, QStringLiteral("Saved")));
            if (kind == QLatin1String("ours") || kind == QLatin1String("rows")) {
                QVERIFY(runSql(store, sql));
            } else if (kind == QLatin1String("schema bit")) {
                // In the text SQLite keeps of the table of persons, as a failing disk flips it.
                const QByteArray file = bytesOf(store);
                const qsizetype table = file.indexOf("CREATE TABLE \"Z_Person\"");
                const qsizetype column = file.indexOf(sql.toUtf8(), table);
                QVERIFY(table >= 0 && column > table);
                const qsizetype last = column + sql.size() - 2;
                QVERIFY(writeBytes(store, last, QByteArray(1, char(file.at(last) ^ 0x01))));
            } else if (kind == QLatin1String("fifo journal")) {
                QCOMPARE(
                    ::mkfifo(QFile::encodeName(store + QStringLiteral("-journal")).constData(), 0600), 0);
            } else {
                QVERIFY(overwritePageOfTable(store, sql, kind == QLatin1String("root page")));
            }
        } else {
            QDir().mkpath(path);
            if (kind == QLatin1String("folder")) {
                QFile f(path + QStringLiteral("/notes.txt"));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("mine");
            } else if (kind == QLatin1String("garbage")) {
                QFile f(store);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(QByteArray(4096, 'x'));
            } else if (kind == QLatin1String("dangling link")) {
                QVERIFY(QFile::link(path + QStringLiteral("/nowhere"), store));
            } else if (kind == QLatin1String("fifo")) {
                QCOMPARE(::mkfifo(QFile::encodeName(store).constData(), 0600), 0);
            } else {
                QVERIFY(runSql(store, QStringLiteral("CREATE TABLE other (a)")));
                if (!sql.isEmpty())
                    QVERIFY(runSql(store, sql));
                if (kind == QLatin1String("newer"))
                    QVERIFY(runSql(
                        store, QStringLiteral("PRAGMA user_version=%1").arg(SQLiteStore::formatVersion + 1)));
            }
        }
        const QStringList before = snapshot(path);
        const QStringList beside = QDir(TestEnvironment::current()->path())
                                       .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        Message error;
        // Damage inside the tables shows when they are read; the rest is seen by the check of the
        // metadata the databases list makes, too.
        const bool inTables = kind == QLatin1String("rows") || kind.endsWith(QLatin1String("page"));
        if (!inTables) {
            QVERIFY(!CoreDataPackageController::isValidCoreDataPackageAtURL(path, &error));
            QCOMPARE(error.key(), key);
            QVERIFY(CoreDataPackageController::metadataForPackageAtURL(path).isEmpty());
        }
        // The databases list's own check of the tables says what the open says.
        if (inTables) {
            Message listed;
            QVERIFY(!SQLiteStore::checkStoreFile(store, &listed));
            QCOMPARE(listed.key(), key);
        }
        Package package(path);
        error = Message();
        QVERIFY(!package.controller->open(&error));
        QCOMPARE(error.key(), key);
        // The databases list learns what the open found.
        if (key == QLatin1String(DatabaseMessages::Damaged))
            QCOMPARE(SQLiteStore::knownCheckResult(store), SQLiteStore::CheckResult::Damaged);
        QCOMPARE(QDir(TestEnvironment::current()->path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            beside);
        QVERIFY2(
            !error.text().isEmpty() && !error.text().startsWith(QLatin1Char('_')), qPrintable(error.text()));
        if (key == QLatin1String(DatabaseMessages::NewerVersion))
            QVERIFY(error.text().contains(QStringLiteral("newer")));
        if (sql.startsWith(QLatin1String("DROP TABLE Z_Family")))
            QVERIFY2(error.text().contains(QStringLiteral("Z_Family")), qPrintable(error.text()));
        if (sql.contains(QLatin1String("TRIGGER")))
            QVERIFY2(error.text().contains(QStringLiteral("trigger t")), qPrintable(error.text()));
        QCOMPARE(snapshot(path), before);
    }

    void oddButReadablePackagesOpenWithTheirSavedState_data()
    {
        QTest::addColumn<QString>("sql");
        // A key far beyond the count, with the links to it.
        QTest::newRow("a key of 2,000,000,000")
            << "CREATE TEMP TABLE k AS SELECT max(Z_PK) AS pk FROM Z_Person;"
               "UPDATE Z_Family SET woman=2000000000 WHERE woman=(SELECT pk FROM k);"
               "UPDATE Z_Person SET Z_PK=2000000000 WHERE Z_PK=(SELECT pk FROM k);";
        // An identifier takes 16 bytes. Rows with a shorter one still open and get one made up,
        // which the test follows below.
        QTest::newRow("an identifier of two bytes")
            << "UPDATE Z_Person SET Z_UUID=x'0102' WHERE Z_PK=(SELECT min(Z_PK) FROM Z_Person)";
        QTest::newRow("an empty identifier")
            << "UPDATE Z_Person SET Z_UUID=x'' WHERE Z_PK=(SELECT max(Z_PK) FROM Z_Person)";
        // Metadata values that claim 4 billion items in a few bytes: never allocated for.
        QTest::newRow("a metadata list of 4 billion values")
            << "INSERT OR REPLACE INTO Z_METADATA VALUES ('damaged list', x'0000000900ffffffff');"
               "INSERT OR REPLACE INTO Z_METADATA VALUES ('damaged map', x'0000000800fffffff0');"
               "INSERT OR REPLACE INTO Z_METADATA VALUES ('damaged texts', x'0000000b00ffffffff')";
    }
    void oddButReadablePackagesOpenWithTheirSavedState()
    {
        QFETCH(QString, sql);
        const QString path = packagePath(QStringLiteral("Odd-") + QString::number(qHash(sql)));
        QVERIFY(makeSavedPackage(path, 300, QStringLiteral("Saved")));
        // Describes the graph as it was opened and, when asked to change, saves new last names and
        // one more person after that. The list returned is therefore the state before the change.
        // An empty list tells that the open or the save failed.
        const auto graph = [&](bool change) {
            Package package(path);
            Message error;
            // The first open after the change: the user takes what the other program wrote.
            if (change)
                package.controller->setChangesMadeElsewhere(
                    CoreDataPackageController::ChangesElsewhere::Take);
            if (!package.controller->open(&error)) {
                qWarning().noquote() << error.logLine();
                return QStringList();
            }
            QStringList lines = describeGraph(package.context());
            if (change) {
                // Every person saved again, and one more: keys go on from the largest.
                for (Person *p : package.context()->allPersonsInContext())
                    p->setLastName(QStringLiteral("Saved again"));
                package.context()->createNewPerson()->setLastName(QStringLiteral("New"));
                if (!package.controller->save())
                    return QStringList();
            }
            return lines;
        };
        const QStringList saved = graph(false);
        QVERIFY(runSql(path + QStringLiteral("/Database.sqlite"), sql));
        const QStringList first = graph(true);
        // The same number of objects: nothing was dropped because of the odd rows.
        QCOMPARE(first.size(), saved.size());
        // Where the statement touched identifiers, the made-up ones differ from the saved ones, so
        // only the number of objects can be compared.
        if (!sql.contains(QLatin1String("Z_UUID")))
            QCOMPARE(first, saved);
        // The same identifiers on every open, and the ones made up are stored by the save.
        const auto identities = [](const QStringList &lines) {
            // Each line starts with the entity and the identity, so the identity is the second
            // field between spaces.
            QSet<QString> ids;
            for (const QString &line : lines)
                ids.insert(line.section(QLatin1Char(' '), 1, 1));
            return ids;
        };
        const QStringList again = graph(false);
        // One more line for the person added during the open that changed things.
        QCOMPARE(again.size(), saved.size() + 1);
        // Each identity seen in the first open has to be there again. A made-up one that was not
        // stored, or was made differently the second time, would be missing.
        QSet<QString> missing = identities(first) - identities(again);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringList(missing.values()).join(QLatin1Char(' '))));
        sqlite3 *db = nullptr;
        sqlite3_open((path + QStringLiteral("/Database.sqlite")).toUtf8().constData(), &db);
        sqlite3_stmt *st = nullptr;
        // Asks the file itself, past the program: after the save no stored identifier may have
        // another length than 16 bytes.
        sqlite3_prepare_v2(db, "SELECT count(*) FROM Z_Person WHERE length(Z_UUID)<>16", -1, &st, nullptr);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(st, 0), 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    // Values another program stored as another kind than the column's (or beyond its range)
    // open as SQLite converts them, whichever kind each cell holds.
    void valuesOfAnotherKindOpenAsSQLiteConvertsThem_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a 32-bit number beyond its range") << "UPDATE Z_Person SET gender=1099511627779"
                                                          << "gender=3";
        // A number-like text or a whole real would be turned back into an integer by the column.
        QTest::newRow("a 32-bit number as text") << "UPDATE Z_Person SET gender='5 apples'"
                                                 << "gender=5";
        QTest::newRow("a 64-bit number as a real") << "UPDATE Z_Person SET kekule=12.75"
                                                   << "kekule=12";
        QTest::newRow("a flag of 7") << "UPDATE Z_Person SET isBookmarked=7"
                                     << "bookmarked=1";
        QTest::newRow("a flag of 0") << "UPDATE Z_Person SET isBookmarked=0"
                                     << "bookmarked=0";
        QTest::newRow("a text as bytes") << "UPDATE Z_Person SET firstName=x'416e6e61'"
                                         << "first=Anna";
        QTest::newRow("a key as text") << "UPDATE Z_Family SET woman=woman || 'x'"
                                       << "woman=1";
        QTest::newRow("a key as a real") << "UPDATE Z_Family SET woman=woman + 0.25"
                                         << "woman=1";
    }
    void valuesOfAnotherKindOpenAsSQLiteConvertsThem()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        const QString path = packagePath(QStringLiteral("Kinds-") + QString::number(qHash(sql)));
        {
            Package package(path);
            QVERIFY(package.controller->open());
            Person *p = package.context()->createNewPerson();
            p->setFirstName(QStringLiteral("Ann"));
            p->setGender(1);
            p->setKekule(2);
            p->setIsBookmarked(true);
            package.context()->createNewFamily()->setWoman(p);
            QVERIFY(package.controller->save());
        }
        QVERIFY(runSql(path + QStringLiteral("/Database.sqlite"), sql));
        Package package(path);
        package.controller->setChangesMadeElsewhere(CoreDataPackageController::ChangesElsewhere::Take);
        Message error;
        QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
        Person *p = package.context()->anyPersonInContext();
        QVERIFY(p);
        const auto *f = static_cast<Family *>(package.context()->anyObjectOfEntity(QStringLiteral("Family")));
        QVERIFY(f);
        const QString found = QStringLiteral("gender=%1 kekule=%2 bookmarked=%3 first=%4 woman=%5")
                                  .arg(p->valueForKey(QStringLiteral("gender")).toLongLong())
                                  .arg(p->kekule())
                                  .arg(int(p->isBookmarked()))
                                  .arg(p->firstName())
                                  .arg(int(f->woman() == p));
        QVERIFY2(found.split(QLatin1Char(' ')).contains(expected), qPrintable(found));
    }

    void aStoreWrittenBeforeAnEntityWasAddedOpens()
    {
        // As a store written before the model had notes: no note table, and none in its list of
        // tables. It opens (read-only without the table), and a writable open adds the table.
        const QString path = packagePath(QStringLiteral("Older"));
        const QString store = path + QStringLiteral("/Database.sqlite");
        QVERIFY(makeSavedPackage(path, 50, QStringLiteral("Saved")));
        const QStringList saved = graphOf(path);
        QVERIFY(!saved.isEmpty());
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(store.toUtf8().constData(), &db), SQLITE_OK);
        // The list of tables in the metadata has to lose the name together with the table. With
        // the name still listed, the missing table would count as damage, as in the row that drops
        // Z_Family.
        QStringList older = storeMetadataValue(db, "Z_EntityTables").toStringList();
        QVERIFY(older.removeAll(QStringLiteral("Z_Note")) == 1);
        QVERIFY(setStoreMetadataValue(db, "Z_EntityTables", older));
        QCOMPARE(sqlite3_exec(db, "DROP TABLE Z_Note", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        {
            const auto unlock = qScopeGuard([&] { lockAgainstWriting(path, false); });
            QVERIFY(lockAgainstWriting(path, true));
            Package package(path);
            Message error;
            QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
            // Read-only, the table cannot be added, so its absence has to read as a database
            // without notes.
            QCOMPARE(describeGraph(package.context()), saved);
        }
        Package package(path);
        // This open may write. Saving a note and finding it after another open shows that the
        // table was added.
        QVERIFY(package.controller->open());
        QCOMPARE(describeGraph(package.context()), saved);
        package.context()->createNewPerson()->createNote()->setText(QStringLiteral("A note"));
        QVERIFY(package.controller->save());
        package.controller->close();
        QVERIFY(package.controller->open());
        QCOMPARE(package.context()->countForEntity(QStringLiteral("Note")), 1);
    }

    void keysFarApartStayFoundAsTheDatabaseGrows()
    {
        // One key far beyond the count: it and the keys after it start in the map of sparse keys,
        // and move to the table of keys once enough objects are made.
        const QString path = packagePath(QStringLiteral("Sparse"));
        QVERIFY(makeSavedPackage(path, 300, QStringLiteral("Saved")));
        QVERIFY(runSql(path + QStringLiteral("/Database.sqlite"),
            QStringLiteral("UPDATE Z_Person SET Z_PK=20000 WHERE Z_PK=(SELECT max(Z_PK) FROM Z_Person)")));
        // Looks up each person by its own identifier and expects the same object back, whichever
        // of the two structures holds its key.
        const auto allFound = [](ManagedObjectContext *context) {
            for (Person *p : context->allPersonsInContext()) {
                if (context->objectForID(p->objectIDString()) != p)
                    return false;
            }
            return true;
        };
        {
            Package package(path);
            package.controller->setChangesMadeElsewhere(CoreDataPackageController::ChangesElsewhere::Take);
            // The changed key counts as another program's change, so without the answer given
            // above this open would be refused.
            QVERIFY(package.controller->open());
            ManagedObjectContext *context = package.context();
            QVERIFY(context->objectForPrimaryKey(20000));
            context->beginBulkChanges();
            // Checked twice: after 11 new objects, while keys are still far apart, and after all
            // 12000, when there are enough objects for the table of keys.
            for (int i = 0; i < 12000; ++i) {
                context->createNewPerson();
                if (i == 10 || i == 11999)
                    QVERIFY(allFound(context));
            }
            context->endBulkChanges();
            QVERIFY(package.controller->save());
        }
        Package package(path);
        QVERIFY(package.controller->open());
        // The 300 saved persons and the 12000 made here.
        QCOMPARE(package.context()->personCountInContext(), 12300);
        QVERIFY(allFound(package.context()));
    }

    void aSaveCutShortShowsTheLastSavedStateEverywhere()
    {
        const QString path = packagePath(QStringLiteral("CutShort"));
        const QString store = path + QStringLiteral("/Database.sqlite");
        QVERIFY(makeSavedPackage(path, 4000, QStringLiteral("Saved")));
        const QStringList saved = graphOf(path);
        QVERIFY(!saved.isEmpty());
        QVERIFY(cutSaveShort(store));
        // Without the journal the test would show nothing, as there would be no unfinished save to
        // roll back.
        QVERIFY(QFileInfo::exists(store + QStringLiteral("-journal")));
        const QString copyPath = packagePath(QStringLiteral("CutShortLocked"));
        QVERIFY(QDir().mkpath(copyPath));
        // Copied while the original is still in its unfinished state; the first reader that may
        // write will roll that one back.
        for (const QString &name :
            {QStringLiteral("/Database.sqlite"), QStringLiteral("/Database.sqlite-journal")})
            QVERIFY(QFile::copy(path + name, copyPath + name));
        // The counts as the databases list gets them, without opening the package through its
        // controller.
        const auto counts = [](const QString &package) {
            DatabasesManagerDatabaseInfo info(package, false);
            return QPair<int, int>(info.personCount(), info.familyCount());
        };
        // Sets readOnly only after a successful open. The callers start it with the opposite of
        // what they expect, so a value left alone would fail their check.
        const auto open = [](const QString &package, bool *readOnly) {
            Package opened(package);
            Message error;
            if (!opened.controller->open(&error)) {
                qWarning().noquote() << error.logLine();
                return QStringList();
            }
            *readOnly = opened.controller->isInReadOnlyMode();
            return describeGraph(opened.context());
        };

        // Where nothing may be written, a private copy is rolled back and read.
        {
            const auto unlock = qScopeGuard([&] { lockAgainstWriting(copyPath, false); });
            QVERIFY(lockAgainstWriting(copyPath, true));
            // Asks the system instead of the permission bits, since some users may write in spite
            // of them.
            if (::access(QFile::encodeName(copyPath).constData(), W_OK) == 0)
                QSKIP("The folder cannot be made read-only with these rights");
            const QStringList before = snapshot(copyPath);
            QCOMPARE(counts(copyPath), qMakePair(4000, 2000));
            bool readOnly = false;
            QCOMPARE(open(copyPath, &readOnly), saved);
            QVERIFY(readOnly);
            // The journal is still there as well: reading through a copy must not finish the
            // rollback in a folder that is locked.
            QCOMPARE(snapshot(copyPath), before);
        }
        // Where the package may be written, the databases list rolls it back in place, and so
        // would a writable open.
        QCOMPARE(counts(path), qMakePair(4000, 2000));
        // The journal is gone after the list's look at the counts, so the rollback happened in the
        // package itself.
        QVERIFY(!QFileInfo::exists(store + QStringLiteral("-journal")));
        bool readOnly = true;
        QCOMPARE(open(path, &readOnly), saved);
        QVERIFY(!readOnly);
    }

    void aHugeNameIsStoredOnce()
    {
        const QString path = packagePath(QStringLiteral("HugeName"));
        // Ten million and more ASCII letters, one byte each in the file, so the name takes 10 MB
        // there.
        const QString name = QString(10 * 1024 * 1024, QLatin1Char('x'));
        {
            Package package(path);
            QVERIFY(package.controller->open());
            package.context()->createNewPerson()->setFirstName(name);
            QVERIFY(package.controller->save());
        }
        const qint64 size = QFileInfo(path + QStringLiteral("/Database.sqlite")).size();
        // A second copy of the name anywhere in the store, for example in a cached full name,
        // would take it to 20 MB and past this limit.
        QVERIFY2(size < 12 * 1024 * 1024, qPrintable(QString::number(size)));
        Package package(path);
        QVERIFY(package.controller->open());
        Person *person = package.context()->anyPersonInContext();
        QCOMPARE(person->firstName(), name);
        // The full name is still there after the reopen although the file has room for only one
        // copy.
        QVERIFY(person->cached_fullName().startsWith(QStringLiteral("xxxx")));
    }

    // A value is held in place up to 65,535 units and on its own above: both sides of the edge
    // read back, compare, undo and survive a reopen alike.
    void textsAndBytesOnEitherSideOfTheInPlaceLengthSurviveAReopen_data()
    {
        QTest::addColumn<int>("longestInPlace");
        QTest::newRow("a slot's length") << 255;
        QTest::newRow("far beyond") << 65535;
    }

    void textsAndBytesOnEitherSideOfTheInPlaceLengthSurviveAReopen()
    {
        QFETCH(int, longestInPlace);
        const QString path = packagePath(QStringLiteral("Lengths%1").arg(longestInPlace));
        const QString inPlace = QString(longestInPlace - 1, QLatin1Char('a')) + QStringLiteral("é");
        const QString own = QString(longestInPlace, QLatin1Char('b')) + QStringLiteral("ü");
        QByteArray bytes(longestInPlace + 1, '\1');
        bytes[0] = '\0';
        {
            Package package(path);
            QVERIFY(package.controller->open());
            ManagedObjectContext *context = package.context();
            Person *p = context->createNewPerson();
            p->setFirstName(inPlace);
            p->setLastName(own);
            p->setKnownBadFamilySearchMatchIDs(bytes);
            QVERIFY(package.controller->save());
            // An edit of the long value and its undo: the value comes back from the undo's copy.
            context->undoManager()->removeAllActions();
            p->setLastName(QStringLiteral("Short"));
            context->processPendingChanges();
            context->undoManager()->undo();
            QCOMPARE(p->lastName(), own);
            FetchRequest request(QStringLiteral("Person"));
            request.predicate = Predicate::predicateWithFormat(QStringLiteral("lastName == %@"), {own});
            QCOMPARE(context->executeFetchRequest(request).size(), 1);
        }
        Package package(path);
        QVERIFY(package.controller->open());
        Person *p = package.context()->anyPersonInContext();
        QCOMPARE(p->firstName(), inPlace);
        QCOMPARE(p->lastName(), own);
        QCOMPARE(p->knownBadFamilySearchMatchIDs(), bytes);
        FetchRequest request(QStringLiteral("Person"));
        request.predicate =
            Predicate::predicateWithFormat(QStringLiteral("firstName BEGINSWITH %@"), {inPlace});
        QCOMPARE(package.context()->executeFetchRequest(request).size(), 1);
    }

    // A save copies runs of ASCII text eight characters at a time and hands the rest to the
    // encoder: the file holds each text's UTF-8 whatever it starts, ends or breaks off with, and
    // a reopen reads it back.
    void textsAreStoredAsTheirUtf8_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("shorter than a run") << QStringLiteral("Ada");
        QTest::newRow("one run") << QStringLiteral("Abcdefgh");
        QTest::newRow("a run and one") << QStringLiteral("Abcdefghi");
        QTest::newRow("accent first") << QStringLiteral("Émile Zola and more");
        QTest::newRow("accent closing a run") << QStringLiteral("Abcdefgé");
        QTest::newRow("accent after runs") << QStringLiteral("Abcdefghijklmnopé");
        QTest::newRow("ASCII after an accent") << QStringLiteral("Abcdé fghijklmnopqrstu");
        QTest::newRow("beyond the basic plane") << QStringLiteral("Abc\U0001F600defghijklm");
        QTest::newRow("all beyond ASCII") << QStringLiteral("日本語のテキストです");
        QTest::newRow("a lone surrogate")
            << (QStringLiteral("Abcdefghij") + QChar(0xd800) + QStringLiteral("k"));
    }

    void textsAreStoredAsTheirUtf8()
    {
        QFETCH(QString, text);
        const QString path = packagePath(QStringLiteral("Utf8"));
        QDir(path).removeRecursively();
        {
            Package package(path);
            QVERIFY(package.controller->open());
            // Several persons, so that their rows go to the file as a run.
            for (int i = 0; i < 3; ++i)
                package.context()->createNewPerson()->setFirstName(text);
            QVERIFY(package.controller->save());
        }
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2((path + QStringLiteral("/Database.sqlite")).toUtf8().constData(), &db,
                     SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT firstName FROM Z_Person", -1, &st, nullptr);
        QList<QByteArray> stored;
        while (sqlite3_step(st) == SQLITE_ROW) {
            stored.append(QByteArray(
                reinterpret_cast<const char *>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0)));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        // As the encoder writes it whole (a lone surrogate as the replacement character).
        QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
        const QByteArray utf8 = encoder.encode(text);
        QCOMPARE(stored, QList<QByteArray>(3, utf8));
        Package package(path);
        QVERIFY(package.controller->open());
        for (Person *person : package.context()->allPersonsInContext())
            QCOMPARE(person->firstName(), QString::fromUtf8(utf8));
    }

    void aReadOnlyLocationOpensReadOnly()
    {
        const QString path = packagePath(QStringLiteral("Locked"));
        {
            Package package(path);
            QVERIFY(package.controller->open());
            package.context()->createNewPerson()->setFirstName(QStringLiteral("Locked"));
            QVERIFY(package.controller->save());
        }
        // The file is locked before its folder. Both need it: a writable folder would still allow
        // a journal or a lock file beside a read-only store.
        QFile::setPermissions(
            path + QStringLiteral("/Database.sqlite"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Gives the rights back however the test ends, the folder first, so that the environment
        // can remove the package.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(
                path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QFile::setPermissions(
                path + QStringLiteral("/Database.sqlite"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });
        if (QFileInfo(path).isWritable())
            QSKIP("Running with rights that ignore file permissions");
        Package package(path);
        QVERIFY(package.controller->open());
        QVERIFY(package.controller->isInReadOnlyMode());
        QCOMPARE(package.context()->allPersonsInContext().first()->firstName(), QStringLiteral("Locked"));
        Message error;
        QVERIFY(!package.controller->save(&error));
        // The save is refused with its own message before it tries to write, and not with an error
        // from the system.
        QCOMPARE(error.key(), QLatin1String(DatabaseMessages::ReadOnly));
        QVERIFY(error.text().contains(QStringLiteral("read-only")));
    }

    void aFullDiskKeepsTheLastSavedStateAndSaysSo()
    {
        const QString path = packagePath(QStringLiteral("Full"));
        Package package(path);
        QVERIFY(package.controller->open());
        package.context()->createNewPerson()->setLastName(QStringLiteral("Saved"));
        QVERIFY(package.controller->save());

        package.context()->beginBulkChanges();
        // Enough rows that the save has to write many pages, while the file holds only the one
        // person saved before.
        for (int i = 0; i < 2000; ++i)
            package.context()->createNewPerson()->setLastName(QStringLiteral("Unsaved"));
        package.context()->endBulkChanges();
        // Put in place after the open and the first save; only the save below runs with the full
        // disk.
        const auto restore = fakeFullDisk();
        // The room is set before the switch, so no write can see the switch on with an old amount
        // left.
        g_roomLeft = 0;
        g_diskFull = true;
        Message error;
        QVERIFY(!package.controller->save(&error));
        g_diskFull = false;
        QCOMPARE(error.key(), QLatin1String(DatabaseMessages::DiskFull));
        QVERIFY2(error.text().contains(QStringLiteral("disk is full")), qPrintable(error.text()));
        QVERIFY(package.context()->hasChanges()); // nothing of the edit is lost

        // Once there is room again the same changes are saved.
        QVERIFY2(package.controller->save(&error), qPrintable(error.logLine()));
        package.controller->close();
        QVERIFY(package.controller->open());
        // The one person saved first and the 2000 whose first save failed.
        QCOMPARE(package.context()->personCountInContext(), 2001);
    }

    void aDiskThatFillsDuringALargeSaveKeepsTheLastSavedState()
    {
        // A save of many new rows hands its pages on to the disk while it writes, with a small
        // page cache: running out of room after a few megabytes of them fails it cleanly, and the
        // same save goes through once there is room.
        const QString path = packagePath(QStringLiteral("Filling large"));
        const QString store = path + QStringLiteral("/Database.sqlite");
        QVERIFY(makeSavedPackage(path, 1, QStringLiteral("Saved")));
        Package package(path);
        QVERIFY(package.controller->open());
        ManagedObjectContext *context = package.context();
        context->beginBulkChanges();
        for (int i = 0; i < 20000; ++i)
            context->createNewPerson()->setLastName(QStringLiteral("New %1").arg(i % 100));
        context->endBulkChanges();
        {
            const auto restore = fakeFullDisk();
            g_roomLeft = 2 << 20;
            g_diskFull = true;
            Message error;
            QVERIFY(!package.controller->save(&error));
            g_diskFull = false;
            QCOMPARE(error.key(), QLatin1String(DatabaseMessages::DiskFull));
            QVERIFY(context->hasChanges());
            QCOMPARE(personsInFile(store), qMakePair(1, QStringList {QStringLiteral("Saved")}));
        }
        Message error;
        QVERIFY2(package.controller->save(&error), qPrintable(error.logLine()));
        package.controller->close();
        QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
        QCOMPARE(package.context()->personCountInContext(), 20001);
        QCOMPARE(personsInFile(store).second.size(), 101);
    }

    // Each of these errors means to the user that there is no more room, so all three must lead to
    // the same message.
    void aDiskThatFillsDuringTheSaveKeepsTheLastSavedStateAndSaysSo_data()
    {
        QTest::addColumn<int>("systemError");
        QTest::newRow("a full disk") << int(ENOSPC);
        QTest::newRow("a full quota") << int(EDQUOT);
        QTest::newRow("a limit of the file size") << int(EFBIG);
    }
    void aDiskThatFillsDuringTheSaveKeepsTheLastSavedStateAndSaysSo()
    {
        // Room for part of the save, from none to more than it needs: wherever the save runs out
        // (the journal, the rows, the metadata, the commit), it says the disk is full and the file
        // keeps its last saved state.
        QFETCH(int, systemError);
        g_fullError = systemError;
        // The error is shared by all tests here, so it goes back to its usual value for whichever
        // runs next.
        const auto reset = qScopeGuard([] { g_fullError = ENOSPC; });
        const QString path = packagePath(QStringLiteral("Filling-%1").arg(systemError));
        const QString store = path + QStringLiteral("/Database.sqlite");
        QVERIFY(makeSavedPackage(path, 300, QStringLiteral("Saved")));
        Package package(path);
        QVERIFY(package.controller->open());
        ManagedObjectContext *context = package.context();
        context->beginBulkChanges();
        for (Person *p : context->allPersonsInContext())
            p->setLastName(QStringLiteral("Changed"));
        for (int i = 0; i < 300; ++i)
            context->createNewPerson()->setLastName(QStringLiteral("Changed"));
        context->endBulkChanges();
        package.controller->setMetadataValue(QStringLiteral("x"), QStringLiteral("somethingNew"));
        const auto restore = fakeFullDisk();
        // What the file has to hold after every failed try: 300 persons, all still with the last
        // name "Saved".
        const QPair<int, QStringList> saved(300, {QStringLiteral("Saved")});
        QSet<QString> details;
        bool savedAtLast = false;
        // The room grows by 2 KB up to 96 KB, where a few bytes decide which step of the save
        // fails, and by 64 KB after that. The loop ends with the first save that succeeds; one
        // that still fails near 4 MB of room fails the test below.
        for (qint64 room = 0; room < 4 << 20 && !savedAtLast; room += room < 96 << 10 ? 2048 : 65536) {
            // Set anew for each try, as the try before has used it up.
            g_roomLeft = room;
            g_diskFull = true;
            Message error;
            savedAtLast = package.controller->save(&error);
            // Switched off before the file is looked at: personsInFile may have to roll back a
            // journal, and its writes go through the same fakes.
            g_diskFull = false;
            if (savedAtLast)
                break;
            QVERIFY2(error.key() == QLatin1String(DatabaseMessages::DiskFull),
                qPrintable(QStringLiteral("%1 bytes: %2").arg(room).arg(error.logLine())));
            // Keeps the part after the last colon, so the different places where the save ran out
            // are listed once each at the end.
            details.insert(error.detail().section(QStringLiteral(": "), -1));
            // The edits are still waiting in memory, which lets the next round save the same
            // changes with more room.
            QVERIFY(context->hasChanges());
            QCOMPARE(personsInFile(store), saved);
        }
        QVERIFY(savedAtLast);
        qInfo() << "failures seen:" << QStringList(details.values());
        // The save that had room enough wrote it all: 300 changed and 300 new persons.
        QCOMPARE(personsInFile(store), qMakePair(600, QStringList {QStringLiteral("Changed")}));
    }

    // One below the largest leaves exactly one key for the new person. At the largest there is
    // none left, so the save has to fail.
    void aKeyBeyondTheLargestIsNeverWritten_data()
    {
        QTest::addColumn<qint64>("largestKey");
        QTest::addColumn<bool>("saves");
        QTest::newRow("one below the largest") << SQLiteStore::largestKey - 1 << true;
        QTest::newRow("the largest") << SQLiteStore::largestKey << false;
    }
    void aKeyBeyondTheLargestIsNeverWritten()
    {
        // A store whose keys reach the largest one opens; a new object would need the next key,
        // which the store must not write, because its next open would refuse the whole file.
        QFETCH(qint64, largestKey);
        QFETCH(bool, saves);
        const QString path = packagePath(QStringLiteral("Keys-") + QString::number(largestKey));
        const QString store = path + QStringLiteral("/Database.sqlite");
        QVERIFY(makeSavedPackage(path, 30, QStringLiteral("Saved")));
        QVERIFY(runSql(store,
            QStringLiteral("UPDATE Z_Person SET Z_PK=%1 WHERE Z_PK=(SELECT max(Z_PK) FROM Z_Person)")
                .arg(largestKey)));
        {
            // The user takes the other program's change, which is the database's own from then on.
            Package package(path);
            package.controller->setChangesMadeElsewhere(CoreDataPackageController::ChangesElsewhere::Take);
            Message error;
            QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
        }
        // Taken after the open that accepted the change, because that open may write to the file.
        const QStringList before = snapshot(path);
        {
            Package package(path);
            Message error;
            QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
            package.context()->createNewPerson()->setLastName(QStringLiteral("New"));
            QCOMPARE(package.controller->save(&error), saves);
            if (!saves) {
                QCOMPARE(error.key(), QLatin1String(DatabaseMessages::NoMoreKeys));
                // The new person is kept in memory although it cannot be saved.
                QVERIFY(package.context()->hasChanges());
            }
        }
        if (!saves)
            QCOMPARE(snapshot(path), before);
        Package package(path);
        Message error;
        QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
        // The store still opens in both cases, with the new person in it only where a key was
        // left.
        QCOMPARE(package.context()->personCountInContext(), saves ? 31 : 30);
    }

    void damagedPagesAreFoundBeforeAnythingIsShownOrWritten()
    {
        // Flipped bits in the page that holds every event, bytes zeroed in a page of persons and
        // bits flipped within rows: each damage is either refused with the damaged-database
        // message, the file left as it was, or it harms nothing the tree holds. Never does a tree
        // open with anything missing or changed. (Changes another program makes through SQLite are
        // no damage: the stores above read them as they are.)
        const QString path = packagePath(QStringLiteral("Pages"));
        const QString store = path + QStringLiteral("/Database.sqlite");
        // 300 persons and 100 events: the persons fill several pages below a root, and the events
        // fit on a single page.
        QVERIFY(makeSavedPackage(path, 300, QStringLiteral("Saved"), 100));
        const QStringList saved = graphOf(path);
        // Persons and families alone make 450 lines, so more than that shows that the events are
        // in the graph that later opens are compared with.
        QVERIFY(saved.size() > 450);
        // The undamaged bytes, from which the store is put back before each damage.
        const QByteArray pristine = bytesOf(store);
        const TablePages events = pagesOfTable(store, QStringLiteral("Z_PersonEvent"));
        const TablePages persons = pagesOfTable(store, QStringLiteral("Z_Person"));
        QVERIFY(events.root > 0);
        QVERIFY(persons.child > 0);
        struct Damage
        {
            QString name;
            qint64 offset;
            QByteArray bytes;
        };
        QList<Damage> damages;
        // Every bit of the page headers: of the one page of events, and of the root of persons.
        for (const auto &[table, page, headerSize] : {std::tuple(QStringLiteral("events"), events.root, 8),
                 std::tuple(QStringLiteral("persons"), persons.root, 12)}) {
            const qint64 start = (page - 1) * events.pageSize;
            for (int byte = 0; byte < headerSize; ++byte) {
                for (int bit = 0; bit < 8; ++bit) {
                    const char flipped = char(pristine.at(start + byte) ^ (1 << bit));
                    damages.append(
                        {QStringLiteral("bit %1 of byte %2 of the %3 root").arg(bit).arg(byte).arg(table),
                            start + byte, QByteArray(1, flipped)});
                }
            }
        }
        // The start of a page below the persons root, one that holds rows.
        const qint64 leaf = (persons.child - 1) * persons.pageSize;
        // Spread over the page: its header, the bytes after it, near the front, the middle and the
        // very end.
        for (const qint64 at :
            {qint64(0), qint64(8), qint64(100), persons.pageSize / 2, persons.pageSize - 49})
            damages.append({QStringLiteral("49 zero bytes at %1 of a persons page").arg(at), leaf + at,
                QByteArray(49, '\0')});
        // Within a row, where the pages stay well formed: a letter of a name, a digit of a date.
        for (const QByteArray &text : {QByteArray("Person 150"), QByteArray("1850")}) {
            const qsizetype at = pristine.indexOf(text);
            QVERIFY(at > 0);
            // The last digit is 0 in both texts, and this bit turns it into 2: "Person 152" and
            // "1852". Both are plausible values, so only a checksum of the row can tell.
            damages.append({QStringLiteral("a bit of \"%1\"").arg(QLatin1String(text)), at + text.size() - 1,
                QByteArray(1, char(text.back() ^ 0x02))});
        }

        int refused = 0;
        for (const Damage &damage : std::as_const(damages)) {
            // Removed and written anew, so each damage is met alone and the result known for an
            // earlier file does not stand in the way.
            QFile::remove(store);
            QVERIFY(writeBytes(store, 0, pristine));
            QVERIFY(writeBytes(store, damage.offset, damage.bytes));
            const QStringList before = snapshot(path);
            const QStringList folder =
                QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            // The databases list's check gives the open's answer.
            Message listed;
            const bool listedWhole = SQLiteStore::checkStoreFile(store, &listed);
            Package package(path);
            Message error;
            const bool opened = package.controller->open(&error);
            // The list's check and the open may differ neither way: a refusal by one alone would
            // mislead the user.
            QVERIFY2(
                listedWhole == opened, qPrintable(damage.name + QStringLiteral(": ") + listed.logLine()));
            if (opened) {
                // An open that goes through must show the very graph saved, which is what makes a
                // damage harmless.
                QVERIFY2(describeGraph(package.context()) == saved, qPrintable(damage.name));
                continue;
            }
            ++refused;
            QVERIFY2(error.key() == QLatin1String(DatabaseMessages::Damaged),
                qPrintable(damage.name + QStringLiteral(": ") + error.logLine()));
            QVERIFY2(snapshot(path) == before, qPrintable(damage.name));
            QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), folder);
        }
        qInfo() << refused << "of" << damages.size() << "damages refused, the rest harmless";
        // Keeps the test from passing with damages that mostly do nothing: of the 167 made here,
        // at least 84 have to be refused.
        QVERIFY(refused > damages.size() / 2);
    }

    void theOpensCheckOfThePagesFindsWhatSQLitesCheckFinds()
    {
        // The open checks the pages itself where SQLite's quick check would decode every row again.
        // Damage of every part of the pages, by a table of cases and at random (with a fixed seed):
        // whatever SQLite's check finds refuses the open as damaged and is found by the check of
        // the pages alone; what the check of the pages finds SQLite's checks find too (its full
        // check where the quick one leaves an index unread).
        const QString path = packagePath(QStringLiteral("Page check"));
        const QString store = path + QStringLiteral("/Database.sqlite");
        QVERIFY(makeSavedPackage(path, 400, QStringLiteral("Saved"), 100));
        {
            // A name longer than a page (a chain of overflow pages), free pages (those of a longer
            // name, saved and then shortened) and free blocks within pages (of persons deleted).
            Package package(path);
            QVERIFY(package.controller->open());
            const QList<Person *> persons = package.context()->allPersonsInContext();
            persons.at(3)->setFirstName(QString(30000, QLatin1Char('x')));
            persons.at(4)->setFirstName(QString(90000, QLatin1Char('y')));
            QVERIFY(package.controller->save());
            persons.at(4)->setFirstName(QStringLiteral("Short"));
            for (int i = 150; i < 250; i += 9)
                package.context()->deleteObject(persons.at(i));
            QVERIFY(package.controller->save());
        }
        const QByteArray pristine = bytesOf(store);
        const auto be16 = [](const QByteArray &b, qint64 at) {
            return int((uchar(b.at(at)) << 8) | uchar(b.at(at + 1)));
        };
        const auto be32 = [](const QByteArray &b, qint64 at) {
            return qint64(qFromBigEndian<quint32>(b.constData() + at));
        };
        const qint64 pageSize = be16(pristine, 16);
        const qint64 pageCount = pristine.size() / pageSize;
        // Pages by tree and kind, as SQLite's own page list gives them.
        struct Page
        {
            QString tree;
            QString kind;
            qint64 number;
        };
        QList<Page> pages;
        {
            sqlite3 *db = nullptr;
            sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, "SELECT name, pagetype, pageno FROM dbstat", -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                pages.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))),
                    sqlite3_column_int64(st, 2)});
            }
            sqlite3_finalize(st);
            sqlite3_close(db);
        }
        const auto pageOf = [&](const QString &tree, const QString &kind) {
            for (const Page &p : std::as_const(pages)) {
                if (p.tree == tree && p.kind == kind)
                    return p.number;
            }
            return qint64(0);
        };
        const qint64 inner = pageOf(QStringLiteral("Z_Person"), QStringLiteral("internal"));
        const qint64 leaf = pageOf(QStringLiteral("Z_Person"), QStringLiteral("leaf"));
        const qint64 families = pageOf(QStringLiteral("Z_Family"), QStringLiteral("leaf"));
        const qint64 index = pageOf(QStringLiteral("sqlite_autoindex_Z_METADATA_1"), QStringLiteral("leaf"));
        const qint64 trunk = be32(pristine, 32);
        QVERIFY(inner && leaf && families && index);
        QVERIFY2(trunk > 0 && be32(pristine, 36) > 1, "free pages");
        const auto at = [&](qint64 page, qint64 offset) {
            return (page - 1) * pageSize + offset;
        };
        QVERIFY2(std::any_of(pages.cbegin(), pages.cend(),
                     [&](const Page &p) {
                         return p.kind == QLatin1String("leaf") && p.number > 1
                             && be16(pristine, at(p.number, 1));
                     }),
            "free blocks");
        // The long name's cell: its part on the page ends in the number of its first overflow page.
        const qsizetype run = pristine.indexOf(QByteArray(64, 'x'));
        QVERIFY(run > 0);
        const qint64 longRowPage = run / pageSize + 1;
        qsizetype overflowPointer = run;
        while (pristine.at(overflowPointer) == 'x')
            ++overflowPointer;
        const qint64 firstOverflow = be32(pristine, overflowPointer);
        QVERIFY(std::any_of(pages.cbegin(), pages.cend(),
            [&](const Page &p) { return p.number == firstOverflow && p.kind == QLatin1String("overflow"); }));
        // A cell of persons: its payload's size, key and record header follow one another.
        const qint64 cell = at(leaf, be16(pristine, at(leaf, 8)));
        const auto varintEnd = [&](qint64 from) {
            while (uchar(pristine.at(from)) & 0x80)
                ++from;
            return from + 1;
        };
        const qint64 key = varintEnd(cell);
        const qint64 recordHeader = varintEnd(key);
        const qint64 innerCell = at(inner, be16(pristine, at(inner, 12)));

        // Bytes written over the file's at an offset, or the file cut short to its first size bytes.
        struct Damage
        {
            QString name;
            qint64 offset;
            QByteArray bytes;
            qint64 size = -1;
        };
        QList<Damage> damages;
        const auto change = [&](const QString &name, qint64 offset, const QByteArray &bytes) {
            damages.append({name, offset, bytes});
        };
        const auto flip = [&](const QString &name, qint64 offset, int bit) {
            change(name + QStringLiteral(", bit %1").arg(bit), offset,
                QByteArray(1, char(pristine.at(offset) ^ (1 << bit))));
        };
        const auto pageNumber = [](qint64 page) {
            QByteArray bytes(4, '\0');
            qToBigEndian(quint32(page), bytes.data());
            return bytes;
        };
        for (int byte = 0; byte < 12; ++byte) {
            for (const int bit : {0, 2, 5, 7}) {
                flip(QStringLiteral("byte %1 of an inner page's header").arg(byte), at(inner, byte), bit);
                if (byte < 8)
                    flip(QStringLiteral("byte %1 of a leaf's header").arg(byte), at(leaf, byte), bit);
            }
        }
        for (const int pointer : {0, 1, be16(pristine, at(leaf, 3)) - 1}) {
            for (const int bit : {0, 3, 9})
                flip(QStringLiteral("cell pointer %1").arg(pointer), at(leaf, 8 + 2 * pointer + (bit < 8)),
                    bit % 8);
        }
        for (const int bit : {0, 1, 6}) {
            flip(QStringLiteral("a key of a leaf"), varintEnd(key) - 1, bit);
            flip(QStringLiteral("a key of an inner page"), varintEnd(innerCell + 4) - 1, bit);
            flip(QStringLiteral("a record's header size"), recordHeader, bit);
            flip(QStringLiteral("a record's type of its identifier"), recordHeader + 2, bit);
            flip(QStringLiteral("a record's type of its first date"), recordHeader + 3, bit);
            flip(QStringLiteral("the type of a metadata key"), at(index, be16(pristine, at(index, 8))) + 2,
                bit);
        }
        // A person's record has more than sixteen fields, whose types the check reads sixteen at a
        // time: a text beyond the first sixteen turned into a number of as many bytes (the record
        // still adds up) is found all the same.
        for (qint64 field = 17; field < 31; ++field) {
            const auto type = uchar(pristine.at(recordHeader + 1 + field));
            constexpr char numberOfSize[9] = {0, 1, 2, 3, 4, 0, 5, 0, 6};
            if (type < 13 || !(type & 1) || (type - 13) / 2 > 8 || !numberOfSize[(type - 13) / 2])
                continue;
            change(QStringLiteral("a text of field %1 made a number").arg(field), recordHeader + 1 + field,
                QByteArray(1, numberOfSize[(type - 13) / 2]));
            break;
        }
        change(
            QStringLiteral("a child page of persons in a tree of families"), innerCell, pageNumber(families));
        change(QStringLiteral("a child page beyond the file"), innerCell, pageNumber(pageCount + 1));
        change(QStringLiteral("a child page 0"), innerCell, pageNumber(0));
        change(QStringLiteral("a child page that is its parent"), innerCell, pageNumber(inner));
        change(QStringLiteral("the right-most child twice"), at(inner, 8), pristine.mid(innerCell, 4));
        change(QStringLiteral("an overflow page of 0"), overflowPointer, pageNumber(0));
        change(
            QStringLiteral("an overflow page beyond the file"), overflowPointer, pageNumber(pageCount + 3));
        change(QStringLiteral("an overflow page in a tree"), overflowPointer, pageNumber(families));
        change(QStringLiteral("an overflow chain cut short"), at(firstOverflow, 0), pageNumber(0));
        change(
            QStringLiteral("an overflow chain in a circle"), at(firstOverflow, 0), pageNumber(firstOverflow));
        change(QStringLiteral("the long row's page unreadable"), at(longRowPage, 0), QByteArray(16, '\x5a'));
        change(QStringLiteral("no free list"), 32, pageNumber(0));
        change(QStringLiteral("one free page more"), 36, pageNumber(be32(pristine, 36) + 1));
        change(QStringLiteral("one free page less"), 36, pageNumber(be32(pristine, 36) - 1));
        change(QStringLiteral("a free page more on its trunk"), at(trunk, 4),
            pageNumber(be32(pristine, at(trunk, 4)) + 1));
        change(QStringLiteral("a free page in a tree"), at(trunk, 8), pageNumber(leaf));
        change(QStringLiteral("a free list going on into a tree"), at(trunk, 0), pageNumber(leaf));
        change(QStringLiteral("a page count of one more"), 28, pageNumber(pageCount + 1));
        change(QStringLiteral("a page count of one less"), 28, pageNumber(pageCount - 1));
        damages.append({QStringLiteral("the last page cut off"), 0, {}, pristine.size() - pageSize});
        damages.append({QStringLiteral("half the last page cut off"), 0, {}, pristine.size() - pageSize / 2});
        // At random over the pages of the tables (damage of the schema and the metadata is found by
        // the check of the schema, which reads them before).
        std::mt19937 random(20261230);
        QList<qint64> tablePages;
        for (const Page &p : std::as_const(pages)) {
            if (p.tree != QLatin1String("sqlite_schema") && p.tree != QLatin1String("Z_METADATA"))
                tablePages.append(p.number);
        }
        for (int i = 0; i < 250; ++i) {
            const qint64 page = tablePages.at(qsizetype(random() % tablePages.size()));
            const qint64 offset = random() % 4 ? random() % 96 : random() % pageSize;
            switch (random() % 4) {
            case 0:
            case 1:
                flip(QStringLiteral("page %1 at %2").arg(page).arg(offset), at(page, offset),
                    int(random() % 8));
                break;
            case 2:
                change(QStringLiteral("page %1 at %2 zeroed").arg(page).arg(offset), at(page, offset),
                    QByteArray(int(std::min<qint64>(4, pageSize - offset)), '\0'));
                break;
            default: {
                const qint64 other = tablePages.at(qsizetype(random() % tablePages.size()));
                change(QStringLiteral("page %1 copied over page %2").arg(other).arg(page), at(page, 0),
                    pristine.mid(at(other, 0), pageSize));
            }
            }
        }

        // SQLite's check: whether it found anything, a file it cannot read at all included.
        const auto sqliteFinds = [](const QString &file, const char *pragma) {
            sqlite3 *db = nullptr;
            sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_stmt *st = nullptr;
            bool found = sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) != SQLITE_OK;
            int rc = SQLITE_ERROR;
            while (!found && (rc = sqlite3_step(st)) == SQLITE_ROW)
                found = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "ok") != 0;
            found = found || rc != SQLITE_DONE;
            sqlite3_finalize(st);
            sqlite3_close(db);
            return found;
        };
        // The check of the pages alone: -1 where the schema cannot be read (the open refuses
        // the file before), else whether it found anything.
        const auto pagesCheckFinds = [](const QString &file, QString *problems) {
            sqlite3 *db = nullptr;
            sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
            int found = -1;
            if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr)
                == SQLITE_OK)
                found = StorePages::check(db, problems) != SQLITE_OK;
            sqlite3_close(db);
            return found;
        };
        QString problems;
        QCOMPARE(pagesCheckFinds(store, &problems), 0);
        QVERIFY(!sqliteFinds(store, "PRAGMA quick_check"));
        int found = 0;
        for (const Damage &damage : std::as_const(damages)) {
            QFile::remove(store);
            QVERIFY(writeBytes(store, 0, damage.size < 0 ? pristine : pristine.left(damage.size)));
            QVERIFY(writeBytes(store, damage.offset, damage.bytes));
            const bool sqliteFound = sqliteFinds(store, "PRAGMA quick_check");
            problems.clear();
            const int pagesFound = pagesCheckFinds(store, &problems);
            const QByteArray name = damage.name.toUtf8() + ": " + problems.toUtf8();
            if (pagesFound == 1)
                QVERIFY2(sqliteFound || sqliteFinds(store, "PRAGMA integrity_check"), name.constData());
            if (!sqliteFound)
                continue;
            ++found;
            QVERIFY2(pagesFound != 0, name.constData());
            ManagedObjectContext context;
            SQLiteStore opened;
            Message error;
            QVERIFY2(!opened.openAndLoad(store, true, false, &context, &error), name.constData());
            QVERIFY2(error.key() == QLatin1String(DatabaseMessages::Damaged),
                qPrintable(damage.name + QStringLiteral(": ") + error.logLine()));
            Message listed;
            QVERIFY2(!SQLiteStore::checkStoreFile(store, &listed), name.constData());
            QCOMPARE(listed.key(), error.key());
        }
        qInfo() << found << "of" << damages.size() << "damages found by SQLite's check";
        QVERIFY(found > damages.size() / 2);

        // A file of a layout the check of the pages does not read (maps of pages kept for
        // auto-vacuum) is left to SQLite's check: it opens whole, and damage still refuses it.
        QFile::remove(store);
        QVERIFY(writeBytes(store, 0, pristine));
        QVERIFY(runSql(store, QStringLiteral("PRAGMA auto_vacuum=FULL; VACUUM")));
        {
            sqlite3 *db = nullptr;
            sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
            QCOMPARE(StorePages::check(db, &problems), StorePages::NotChecked);
            sqlite3_close(db);
        }
        {
            ManagedObjectContext context;
            SQLiteStore opened;
            Message error;
            QVERIFY2(opened.openAndLoad(store, true, false, &context, &error), qPrintable(error.logLine()));
        }
        // A free page the file does not have: nothing the load reads.
        QCOMPARE(be32(bytesOf(store), 36), 0);
        QVERIFY(writeBytes(store, 36, pageNumber(1)));
        QVERIFY(sqliteFinds(store, "PRAGMA quick_check"));
        ManagedObjectContext context;
        SQLiteStore opened;
        Message error;
        QVERIFY(!opened.openAndLoad(store, true, false, &context, &error));
        QCOMPARE(error.key(), QLatin1String(DatabaseMessages::Damaged));
    }

    void theRowChecksumsStayTrueThroughEverySave()
    {
        // Changed, deleted and new objects, a move to another place and a read-only open between
        // saves: no open takes the tree for damaged, and damage is still found after them all.
        const QString first = packagePath(QStringLiteral("Checksums"));
        const QString moved = packagePath(QStringLiteral("Checksums moved"));
        QVERIFY(makeSavedPackage(first, 200, QStringLiteral("Saved"), 50));
        QString path = first;
        // Each round opens, changes, saves, closes and opens again, so the checksums written by
        // one save are the start of the next.
        for (int round = 0; round < 4; ++round) {
            Package package(path);
            Message error;
            QVERIFY2(package.controller->open(&error), qPrintable(QString::number(round) + error.logLine()));
            ManagedObjectContext *context = package.context();
            const QList<Person *> persons = context->allPersonsInContext();
            context->beginBulkChanges();
            for (int i = 0; i < 10; ++i)
                persons.at(i * 7 + round)->setLastName(QStringLiteral("Round %1").arg(round));
            // These places, 150 to 161 over the rounds, stay clear of the renamed ones, which end
            // at 66. Each round removes three persons and adds five, so the list stays long
            // enough.
            for (int i = 0; i < 3; ++i)
                context->deleteObject(persons.at(150 + round * 3 + i));
            for (int i = 0; i < 5; ++i)
                context->createNewPerson()->createNewPersonEvent()->setDate(QStringLiteral("1900"));
            context->endBulkChanges();
            package.controller->setMetadataValue(round, QStringLiteral("round"));
            // The third round moves the package, and the round after it goes on at the new place.
            if (round == 2) {
                QVERIFY2(
                    package.controller->moveToURLAndSave(moved, true, &error), qPrintable(error.logLine()));
                path = moved;
            } else {
                QVERIFY2(package.controller->save(&error), qPrintable(error.logLine()));
            }
            package.controller->close();
            QVERIFY2(package.controller->open(&error), qPrintable(QString::number(round) + error.logLine()));
        }
        const QString store = path + QStringLiteral("/Database.sqlite");
        QVERIFY(SQLiteStore::checkStoreFile(store));
        {
            const auto unlock = qScopeGuard([&] { lockAgainstWriting(path, false); });
            QVERIFY(lockAgainstWriting(path, true));
            // The read-only open has to pass the checksums without writing anything to help
            // itself.
            QVERIFY(!graphOf(path).isEmpty());
        }
        const QByteArray bytes = bytesOf(store);
        const qsizetype at = bytes.indexOf("Round 3");
        QVERIFY(at > 0);
        // Another text of the same length, so the pages stay well formed and the change counter
        // stays as it was. It is then the row's checksum that has to find it.
        QVERIFY(writeBytes(store, at, QByteArrayLiteral("Round 4")));
        Package package(path);
        Message error;
        QVERIFY(!package.controller->open(&error));
        QCOMPARE(error.key(), QLatin1String(DatabaseMessages::Damaged));
    }

    // Rows another program changed since the last save here are compared all the same: the user
    // learns of them and looks at them read-only or takes them, and nothing is taken silently, not
    // even when damage has hit the file's change counter too.
    // The change log is read at the open for its checksums alone and loaded later: a row changed,
    // taken away or added there is found before the database opens, as in the other tables.
    void aChangedRowOfTheChangeLogIsFoundAtTheOpen_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("table");
        QTest::newRow("a description changed") << "UPDATE Z_ChangeLogSubEntry SET changeDescription='Other'"
                                                  " WHERE Z_PK=(SELECT max(Z_PK) FROM Z_ChangeLogSubEntry)"
                                               << "Z_ChangeLogSubEntry";
        QTest::newRow("a date changed")
            << "UPDATE Z_ChangeLogEntry SET changeDateForSorting=changeDateForSorting+1"
               " WHERE Z_PK=(SELECT min(Z_PK) FROM Z_ChangeLogEntry)"
            << "Z_ChangeLogEntry";
        QTest::newRow("an entry taken away")
            << "DELETE FROM Z_ChangeLogEntry WHERE Z_PK=(SELECT max(Z_PK) FROM Z_ChangeLogEntry)"
            << "Z_ChangeLogEntry";
        QTest::newRow("a row added") << "INSERT INTO Z_ChangeLogSubEntry (Z_PK, Z_UUID, changeDescription)"
                                        " VALUES (90000, x'00112233445566778899aabbccddeeff', 'Planted')"
                                     << "Z_ChangeLogSubEntry";
    }
    void aChangedRowOfTheChangeLogIsFoundAtTheOpen()
    {
        QFETCH(QString, sql);
        QFETCH(QString, table);
        const QString path = packagePath(QStringLiteral("Log-") + QString::number(qHash(sql)));
        const QString store = path + QStringLiteral("/Database.sqlite");
        // More entries than one piece of a table holds.
        QVERIFY(makeSavedPackage(path, 45000, QStringLiteral("Saved")));
        {
            Package package(path);
            QVERIFY(package.controller->open());
            QVERIFY(package.context()->countForEntity(QStringLiteral("ChangeLogEntry")) > 40000);
        }
        QVERIFY(runSql(store, sql));
        Package package(path);
        Message error;
        QVERIFY(!package.controller->open(&error));
        QCOMPARE(error.key(), QLatin1String(DatabaseMessages::ChangedElsewhere));
        QVERIFY2(error.logLine().contains(table), qPrintable(error.logLine()));
    }

    // Rows another program changed since the last save here are compared all the same: the user
    // learns of them and looks at them read-only or takes them, and nothing is taken silently, not
    // even when damage has hit the file's change counter too.
    void changesByAnotherProgramAreTheUsersToTake_data()
    {
        // The first column tells how the rows are changed and the second what the user answers,
        // passed as an int and cast back in the test.
        QTest::addColumn<bool>("throughSQLite"); // else a flipped bit in a row and in the change counter
        QTest::addColumn<int>("choice");
        using C = CoreDataPackageController::ChangesElsewhere;
        QTest::newRow("changed through SQLite, looked at") << true << int(C::OpenReadOnly);
        QTest::newRow("changed through SQLite, taken") << true << int(C::Take);
        QTest::newRow("bits flipped in a row and the counter, looked at") << false << int(C::OpenReadOnly);
    }
    void changesByAnotherProgramAreTheUsersToTake()
    {
        QFETCH(bool, throughSQLite);
        QFETCH(int, choice);
        using C = CoreDataPackageController::ChangesElsewhere;
        const QString path =
            packagePath(QStringLiteral("Elsewhere-%1-%2").arg(int(throughSQLite)).arg(choice));
        const QString store = path + QStringLiteral("/Database.sqlite");
        QVERIFY(makeSavedPackage(path, 30, QStringLiteral("Saved")));
        if (throughSQLite) {
            QVERIFY(runSql(
                store, QStringLiteral("UPDATE Z_Person SET lastName='Other' WHERE firstName='Person 7'")));
        } else {
            const QByteArray bytes = bytesOf(store);
            // The digit stands at offset 7 of the text, and the 8 written over it makes a second
            // "Person 8".
            const qsizetype at = bytes.indexOf("Person 7");
            QVERIFY(at > 0);
            QVERIFY(writeBytes(store, at + 7, QByteArrayLiteral("8")));
            // Byte 27 is the last of the four that hold SQLite's change counter in the file's
            // header. With it changed, the file looks as if another program had written it.
            QVERIFY(writeBytes(store, 27, QByteArray(1, char(bytes.at(27) ^ 0x01))));
        }
        const QStringList before = snapshot(path);
        Message listed;
        QVERIFY(!SQLiteStore::checkStoreFile(store, &listed));
        QCOMPARE(listed.key(), QLatin1String(DatabaseMessages::ChangedElsewhere));
        {
            Package package(path);
            Message error;
            // Without an answer the open is refused and names the table concerned, and the file
            // stays as it is.
            QVERIFY(!package.controller->open(&error));
            QCOMPARE(error.key(), QLatin1String(DatabaseMessages::ChangedElsewhere));
            QVERIFY2(error.text().contains(QStringLiteral("Z_Person")), qPrintable(error.text()));
            QCOMPARE(snapshot(path), before);

            package.controller->setChangesMadeElsewhere(C(choice));
            QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
            // Taking the changes gives a writable package; looking at them gives a read-only one.
            QCOMPARE(package.controller->isInReadOnlyMode(), C(choice) == C::OpenReadOnly);
            const QString changed = throughSQLite ? QStringLiteral("Other") : QStringLiteral("Saved");
            int found = 0;
            // Through SQLite only "Person 7" got the last name "Other", so one is found. After the
            // flipped digit there are two persons named "Person 8", the changed one and the real
            // one, both still with "Saved".
            for (Person *p : package.context()->allPersonsInContext())
                found += p->firstName() == QLatin1String(throughSQLite ? "Person 7" : "Person 8")
                    && p->lastName() == changed;
            QCOMPARE(found, throughSQLite ? 1 : 2);
            package.controller->close();
        }
        // The answer holds for that one open; taken changes are the file's from then on.
        Package package(path);
        Message error;
        // Only changes that were taken let a plain open through. After a mere look the same
        // question comes again.
        QCOMPARE(package.controller->open(&error), C(choice) == C::Take);
        if (C(choice) != C::Take)
            QCOMPARE(snapshot(path), before);
    }

    void oneWriterAtATimeAcrossProcesses()
    {
#if defined(__SANITIZE_THREAD__)
        QSKIP("QProcess and ThreadSanitizer's clone interception do not go together");
#endif
        const QString path = packagePath(QStringLiteral("Shared writer"));
        const QString lockPath = path + QStringLiteral("/Database.lock");
        QVERIFY(makeSavedPackage(path, 50, QStringLiteral("Saved")));
        // Starts this program again as a child that opens the package and holds it. It reports on
        // its standard output how the open went, and true means that it is the writer.
        const auto startHolder = [&](QProcess &holder) {
            holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-hold"), path});
            return holder.waitForStarted() && holder.waitForReadyRead(30000)
                && holder.readAll().startsWith("open writable");
        };

        // A second writer, in another process, gets the package read-only and learns who has it.
        QProcess holder;
        QVERIFY(startHolder(holder));
        {
            Package package(path);
            Message error;
            QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
            QVERIFY(package.controller->isInReadOnlyMode());
            QVERIFY(package.context()->isReadOnly());
            // The reason has to let the user find the other program: the computer, the process and
            // the package are all named.
            const Message reason = package.controller->readOnlyReason();
            QCOMPARE(reason.key(), QLatin1String(DatabaseMessages::InUse));
            QVERIFY2(reason.text().contains(QSysInfo::machineHostName())
                    && reason.text().contains(QString::number(holder.processId()))
                    && reason.text().contains(QStringLiteral("Shared writer")),
                qPrintable(reason.text()));
            QCOMPARE(package.context()->personCountInContext(), 50);
            // Nothing lifts it while the other holds the package.
            package.controller->setReadOnlyMode(false);
            // Asking for a writable package is not enough while the lock belongs to somebody else.
            QVERIFY(package.controller->isInReadOnlyMode());
            QVERIFY(!package.controller->save(&error));
            QCOMPARE(error.key(), QLatin1String(DatabaseMessages::ReadOnly));
        }
        // Once the first has closed it, the second writes.
        holder.write("close\n");
        QVERIFY(holder.waitForFinished(30000));
        // Zero tells that the child got the line and closed in order, not that its input ended.
        QCOMPARE(holder.exitCode(), 0);
        // Closing the package in order removes its lock file.
        QVERIFY(!QFileInfo::exists(lockPath));
        {
            Package package(path);
            QVERIFY(package.controller->open());
            QVERIFY(!package.controller->isInReadOnlyMode());
            QVERIFY(package.controller->readOnlyReason().isEmpty());
            package.context()->createNewPerson()->setLastName(QStringLiteral("Second"));
            QVERIFY(package.controller->save());
        }
        // A lock left by a process that was killed is taken over once the process is found gone.
        QProcess killed;
        QVERIFY(startHolder(killed));
        // Killed without a chance to clean up, so its lock file stays behind, as the check below
        // makes sure.
        killed.kill();
        QVERIFY(killed.waitForFinished(30000));
        QVERIFY(QFileInfo::exists(lockPath));
        {
            Package package(path);
            QVERIFY(package.controller->open());
            QVERIFY(!package.controller->isInReadOnlyMode());
            // The 50 from the start and the one saved above.
            QCOMPARE(package.context()->personCountInContext(), 51);
        }
        // The lock of another computer is kept: whether its process still runs cannot be seen from
        // here, and two writers would lose one's work.
        {
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::WriteOnly));
            // Written by hand in the shape of a lock from another host: the first line is the
            // process number and the last the host, and both have to appear in the message.
            lock.write("4242\nkinweave\nfar-away-host\n");
        }
        const QByteArray foreignLock = bytesOf(lockPath);
        {
            Package package(path);
            QVERIFY(package.controller->open());
            QVERIFY(package.controller->isInReadOnlyMode());
            const Message reason = package.controller->readOnlyReason();
            QCOMPARE(reason.key(), QLatin1String(DatabaseMessages::InUseOnOtherComputer));
            QVERIFY2(reason.text().contains(QStringLiteral("far-away-host"))
                    && reason.text().contains(QStringLiteral("4242"))
                    && reason.text().contains(QStringLiteral("Database.lock")),
                qPrintable(reason.text()));
        }
        // A read-only open leaves the other computer's lock as it was, to the byte.
        QCOMPARE(bytesOf(lockPath), foreignLock);
    }

    void aLaterStartKnowsWhatTheChecksFoundWhileTheFileStaysAsItWas()
    {
#if defined(__SANITIZE_THREAD__)
        QSKIP("QProcess and ThreadSanitizer's clone interception do not go together");
#endif
        // What another start of the program (a process of its own, the same cache folder) knows
        // of a store without reading its pages.
        const auto knownElsewhere = [](const QString &store) {
            QProcess later;
            later.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-known"), store});
            if (!later.waitForFinished(30000))
                return QString();
            return QString::fromUtf8(later.readAllStandardOutput()).trimmed();
        };
        const QString whole = packagePath(QStringLiteral("Checked whole"));
        const QString damaged = packagePath(QStringLiteral("Checked damaged"));
        const QString wholeStore = whole + QStringLiteral("/Database.sqlite");
        const QString damagedStore = damaged + QStringLiteral("/Database.sqlite");
        QVERIFY(makeSavedPackage(whole, 40, QStringLiteral("Whole")));
        QVERIFY(makeSavedPackage(damaged, 40, QStringLiteral("Damaged")));
        QVERIFY(overwritePageOfTable(damagedStore, QStringLiteral("Z_Person"), true));
        // Checking a store also records the result, and that record is what the children below
        // answer from.
        QVERIFY(SQLiteStore::checkStoreFile(wholeStore));
        Message damage;
        QVERIFY(!SQLiteStore::checkStoreFile(damagedStore, &damage));
        QCOMPARE(knownElsewhere(wholeStore), QStringLiteral("whole"));
        QCOMPARE(knownElsewhere(damagedStore), QStringLiteral("damaged ") + damage.key());

        // Any change of the file, even one that leaves its size, is checked again; so is a
        // store saved over by another program in the same second.
        {
            QFile file(damagedStore);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The same 64 bytes are written back, so content and size are unchanged; only the fact
            // that the file was written tells the difference.
            const QByteArray first = file.read(64);
            file.seek(0);
            file.write(first);
        }
        QCOMPARE(knownElsewhere(damagedStore), QStringLiteral("unknown"));
        {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(wholeStore).constData(), &db), SQLITE_OK);
            // "Other" has as many letters as the "Whole" it replaces.
            QCOMPARE(sqlite3_exec(db,
                         "UPDATE Z_Person SET lastName='Other' WHERE Z_PK=(SELECT min(Z_PK) FROM Z_Person)",
                         nullptr, nullptr, nullptr),
                SQLITE_OK);
            // Makes sure that a row was really changed, or the next answer would test nothing.
            QCOMPARE(sqlite3_changes(db), 1);
            sqlite3_close(db);
        }
        QCOMPARE(knownElsewhere(wholeStore), QStringLiteral("unknown"));
        // A save here is a check: the next start knows it again. The other program's change is
        // taken, as the user would choose.
        {
            Package package(whole);
            package.controller->setChangesMadeElsewhere(CoreDataPackageController::ChangesElsewhere::Take);
            QVERIFY(package.controller->open());
            package.context()->createNewPerson()->setLastName(QStringLiteral("Added"));
            QVERIFY(package.controller->save());
        }
        QCOMPARE(knownElsewhere(wholeStore), QStringLiteral("whole"));

        // Records the cache folder cannot vouch for are no answer.
        const QString records = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QStringLiteral("/Kinweave/Store Checks");
        QVERIFY(QFileInfo::exists(records));
        // Three bytes cut from the end, as after a write that did not finish. The record file is
        // then not believed, and the store counts as unknown although its last check was fine.
        QVERIFY(QFile::resize(records, QFileInfo(records).size() - 3));
        QCOMPARE(knownElsewhere(wholeStore), QStringLiteral("unknown"));
    }

    void loadingOnOneThreadGivesTheSameGraph()
    {
        // More keys than one piece of a table holds, so the big tables are split, too.
        const QString path = packagePath(QStringLiteral("Threads"));
        {
            Package package(path);
            QVERIFY(package.controller->open());
            ManagedObjectContext *context = package.context();
            ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
            ConclusionType *birth =
                context->findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Birth"));
            context->beginBulkChanges();
            QList<Place *> places;
            for (int i = 0; i < 40; ++i) {
                places.append(context->createNewPlace());
                // Names and links give the comparison something to find if the threads mixed up
                // rows.
                places.last()->setPlace(QStringLiteral("Town %1").arg(i));
            }
            Person *previous = nullptr;
            for (int i = 0; i < 18000; ++i) {
                Person *p = context->createNewPerson();
                p->setFirstName(QStringLiteral("Person %1").arg(i));
                p->setGender(i % 3);
                PersonEvent *e = p->createNewPersonEvent();
                e->setConclusionType(birth);
                e->setDate(QStringLiteral("%1").arg(1700 + i % 300));
                e->setAssignedPlace(places.at(i % places.size()));
                // Each odd person is joined with the one before: 0 and 1, 2 and 3 and so on, which
                // makes 9000 families.
                if (i % 2 == 1) {
                    Family *f = context->createNewFamily();
                    f->setMan(previous);
                    f->setWoman(p);
                }
                previous = p;
            }
            addBookOfChapters(context, 5);
            context->endBulkChanges();
            QVERIFY(package.controller->save());
        }
        // A limit of 1 loads on one thread. The limit 0 is the usual setting, which the guard also
        // brings back after each load.
        const auto load = [&](int workerLimit) {
            Parallel::setWorkerLimit(workerLimit);
            const auto reset = qScopeGuard([] { Parallel::setWorkerLimit(0); });
            Package package(path);
            Message error;
            if (!package.controller->open(&error)) {
                qWarning().noquote() << error.logLine();
                return QStringList();
            }
            return describeGraph(package.context());
        };
        const QStringList serial = load(1);
        // 18000 persons, 18000 events and 9000 families make 45000; the places and the book take
        // it above that.
        QVERIFY(serial.size() > 45000);
        QCOMPARE(load(0), serial);
    }

    void theLoadFromThePagesMakesWhatSQLitesStatementsMake_data()
    {
        QTest::addColumn<QString>("source"); // what the package is made of
        QTest::addColumn<QString>("sql"); // then run on its store by another program
        QTest::addColumn<bool>("leftToSQLite"); // whether the pages leave rows to SQLite
        QTest::newRow("a generated tree") << "generated"
                                          << "" << false;
        // An older store: a column the model gained since, added by the first open after the rows.
        QTest::newRow("records without the last column")
            << "generated"
            << "ALTER TABLE Z_Person DROP COLUMN kekule;"
               "ALTER TABLE \"Z_Person\" ADD COLUMN \"kekule\" INTEGER;"
               "UPDATE Z_Person SET kekule=Z_PK WHERE Z_PK % 2 = 0;"
               "ALTER TABLE Z_Coordinate DROP COLUMN latitude;"
               "ALTER TABLE \"Z_Coordinate\" ADD COLUMN \"latitude\" REAL;"
               "UPDATE Z_Coordinate SET latitude=Z_PK WHERE Z_PK % 2 = 0"
            << false;
        QTest::newRow("values SQLite converts")
            << "generated"
            << "UPDATE Z_Person SET gender='5 apples' WHERE Z_PK % 3 = 0;"
               "UPDATE Z_Person SET kekule=12.75 WHERE Z_PK % 5 = 0;"
               "UPDATE Z_Person SET firstName=x'416e6e61' WHERE Z_PK % 7 = 0;"
               "UPDATE Z_Person SET Z_UUID=x'0102' WHERE Z_PK % 11 = 0;"
               "UPDATE Z_PersonEvent SET person=person || 'x' WHERE Z_PK % 2 = 0;"
               "UPDATE Z_Coordinate SET latitude='north' WHERE Z_PK % 2 = 0"
            << true;
        QTest::newRow("an import of a GEDCOM file") << "gedcom/sample.ged"
                                                    << "" << false;
        QTest::newRow("an import of a large GEDCOM file") << "shared:gedcom/royal92.ged"
                                                          << "" << false;
    }
    // A package named name of the source (generated, or a GEDCOM file's import) whose database
    // then ran sql, its changes taken by an open; empty when it could not be made.
    QString packageOfRowsChangedBySql(const QString &name, const QString &source, const QString &sql)
    {
        const QString path = packagePath(name + QString::number(qHash(source + sql)));
        {
            Package package(path);
            if (!package.controller->open())
                return QString();
            ManagedObjectContext *context = package.context();
            if (source == QLatin1String("generated")) {
                fillAsAnImport(context, 3000);
            } else {
                const QString file = source.startsWith(QLatin1String("shared:"))
                    ? sharedTestDataPath(source.mid(7))
                    : testDataPath(source);
                if (file.isEmpty())
                    return QString();
                GedcomImporter importer(context);
                Message error;
                if (!importer.importFileAtPath(file, &error)) {
                    qWarning().noquote() << error.logLine();
                    return QString();
                }
            }
            if (!package.controller->save())
                return QString();
        }
        if (!sql.isEmpty()) {
            if (!runSql(path + QStringLiteral("/Database.sqlite"), sql))
                return QString();
            Package package(path);
            package.controller->setChangesMadeElsewhere(CoreDataPackageController::ChangesElsewhere::Take);
            if (!package.controller->open())
                return QString();
        }
        return path;
    }
    void theLoadFromThePagesMakesWhatSQLitesStatementsMake()
    {
        // Every object's attributes and links as the load through SQLite makes them, also where
        // rows hold values of other kinds than their columns', and the load reads the pages for
        // every table.
        QFETCH(QString, source);
        QFETCH(QString, sql);
        QFETCH(bool, leftToSQLite);
        if (source.startsWith(QLatin1String("shared:")) && sharedTestDataPath(source.mid(7)).isEmpty())
            QSKIP("External test data is absent");
        const QString path = packageOfRowsChangedBySql(QStringLiteral("From pages "), source, sql);
        QVERIFY(!path.isEmpty());
        const auto load = [&](bool fromPages) {
            SQLiteStore::setLoadReadsPages(fromPages);
            const auto reset = qScopeGuard([] { SQLiteStore::setLoadReadsPages(true); });
            Package package(path);
            package.controller->setChangesMadeElsewhere(CoreDataPackageController::ChangesElsewhere::Take);
            Message error;
            if (!package.controller->open(&error)) {
                qWarning().noquote() << error.logLine();
                return QStringList();
            }
            return describeGraph(package.context());
        };
        const QStringList bySQLite = load(false);
        QVERIFY(bySQLite.size() > 40);
        QLoggingCategory::setFilterRules(QStringLiteral("kinweave.store.pages.debug=true"));
        const auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        QTest::ignoreMessage(QtDebugMsg,
            QRegularExpression(leftToSQLite
                    ? QStringLiteral("Read (\\d+) of \\1 tables from their pages, [1-9]")
                    : QStringLiteral("Read (\\d+) of \\1 tables from their pages, 0 times")));
        QCOMPARE(load(true), bySQLite);
    }
    void theWholeCheckFromThePagesSumsWhatSQLitesStatementsSum_data()
    {
        theLoadFromThePagesMakesWhatSQLitesStatementsMake_data();
    }
    void theWholeCheckFromThePagesSumsWhatSQLitesStatementsSum()
    {
        // The databases list's check of the rows sums them as SQLite's statements do, also where
        // rows hold values of other kinds than their columns', or lack the columns added since.
        QFETCH(QString, source);
        QFETCH(QString, sql);
        if (source.startsWith(QLatin1String("shared:")) && sharedTestDataPath(source.mid(7)).isEmpty())
            QSKIP("External test data is absent");
        const QString path = packageOfRowsChangedBySql(QStringLiteral("Checked from pages "), source, sql);
        QVERIFY(!path.isEmpty());
        const QString store = path + QStringLiteral("/Database.sqlite");
        const auto check = [&](bool fromPages) {
            SQLiteStore::setLoadReadsPages(fromPages);
            const auto reset = qScopeGuard([] { SQLiteStore::setLoadReadsPages(true); });
            Message found;
            return SQLiteStore::checkStoreFile(store, &found) ? QStringLiteral("whole") : found.logLine();
        };
        // The open took the rows as they are: their sums are the file's.
        QCOMPARE(check(false), QStringLiteral("whole"));
        QCOMPARE(check(true), QStringLiteral("whole"));
    }

    void aLargeSaveOfChangesKeepsEveryRowTrue()
    {
        // Rows enough for the save to prepare them on several threads ahead of the writing, then
        // changes, deletions, new objects and a new order spread over all of them: the reopened
        // tree is the one saved, and its rows pass their checksums.
        const QString path = packagePath(QStringLiteral("Large save"));
        {
            Package package(path);
            QVERIFY(package.controller->open());
            ManagedObjectContext *context = package.context();
            context->beginBulkChanges();
            // The names repeat after 700 and carry a letter that is not ASCII. The other values
            // differ from row to row, so rows exchanged between threads would be noticed.
            for (int i = 0; i < 12000; ++i) {
                Person *p = context->createNewPerson();
                p->setFirstName(QStringLiteral("Näme %1").arg(i % 700));
                p->setKekule(i);
                p->createNewPersonEvent()->setDate(QStringLiteral("%1").arg(1700 + i % 300));
            }
            addBookOfChapters(context, 5);
            context->endBulkChanges();
            QVERIFY(package.controller->save());
        }
        QStringList saved;
        {
            Package package(path);
            Message error;
            QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
            ManagedObjectContext *context = package.context();
            const QList<Person *> persons = context->allPersonsInContext();
            context->beginBulkChanges();
            // The three steps of 5, 9 and 4 overlap in some persons, so a row can have several
            // changes in one save while its neighbours have none.
            for (int i = 0; i < persons.size(); ++i) {
                if (i % 5 == 0)
                    persons.at(i)->setLastName(QStringLiteral("Changed %1").arg(i));
                if (i % 9 == 0)
                    context->deleteObject(persons.at(i)->events().first());
                if (i % 4 == 0)
                    persons.at(i)->setKekule(0);
            }
            for (int i = 0; i < 3000; ++i)
                context->createNewPerson()->setFirstName(QStringLiteral("New"));
            auto *book = static_cast<Book *>(context->anyObjectOfEntity(QStringLiteral("Book")));
            // The chapters run 4, 3, 2, 1, 0, so this is chapter 0, and moving it to the front
            // gives 0, 4, 3, 2, 1.
            ManagedObject *last = book->toMany(QStringLiteral("orderedChildren")).back();
            book->removeFromMany(QStringLiteral("orderedChildren"), last);
            book->insertIntoMany(QStringLiteral("orderedChildren"), last, 0);
            context->endBulkChanges();
            QVERIFY2(package.controller->save(&error), qPrintable(error.logLine()));
            // Described after the save, from the context that made the changes, so it is what the
            // file should give back.
            saved = describeGraph(context);
        }
        // 15000 persons and 10666 events are left: 1334 of the 12000 events went, one for every
        // ninth person.
        QVERIFY(saved.size() > 25000);
        Package package(path);
        Message error;
        QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
        QCOMPARE(describeGraph(package.context()), saved);
        QCOMPARE(package.context()->personCountInContext(), 15000);
    }

    void readOnlyStateIsAnnounced()
    {
        Package package(packagePath(QStringLiteral("Announce")));
        QVERIFY(package.controller->open());
        QSignalSpy spy(package.controller, &CoreDataPackageController::didChangeReadOnlyState);
        package.controller->setReadOnlyMode(true);
        QCOMPARE(spy.count(), 1);
        QVERIFY(package.context()->isReadOnly());
        // Announces the warning that the refused insert logs; the test fails if that warning does
        // not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("read-only"));
        // In a read-only context no object is made, so callers get a null pointer and have to be
        // ready for it.
        QVERIFY(!package.context()->createNewPerson());
        Message error;
        QVERIFY(!package.controller->save(&error));
        QCOMPARE(error.text(), L(DatabaseMessages::Table, DatabaseMessages::ReadOnly));
        QVERIFY(error.text().contains(QStringLiteral("read-only")));
    }

    void oneControllerPerPackage()
    {
        const QString path = packagePath(QStringLiteral("Shared"));
        CoreDataPackageController *a = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        // A slash at the end names the same package and has to lead to the same controller.
        CoreDataPackageController *b =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path + QStringLiteral("/"));
        QCOMPARE(a, b);
        QCOMPARE(CoreDataPackageController::getPackageControllerForURL(path), a);
        // Each get has to be matched by one removal. The controller was asked for twice, so it
        // lives on after this one and goes with the next.
        CoreDataPackageController::removePackageController(a);
        QCOMPARE(CoreDataPackageController::getPackageControllerForURL(path), a);
        CoreDataPackageController::removePackageController(b);
        QVERIFY(!CoreDataPackageController::getPackageControllerForURL(path));
        // An untitled document gets a temporary package that goes away when it closes.
        CoreDataPackageController *temporary =
            CoreDataPackageController::getOrCreatePackageControllerForURL(QString());
        QVERIFY(temporary->isTemporaryURL());
        QVERIFY(temporary->open());
        // Read while the controller exists; the path is needed after its release to see that the
        // package is gone.
        const QString temporaryPath = temporary->url();
        QVERIFY(QFileInfo::exists(temporaryPath));
        CoreDataPackageController::removePackageController(temporary);
        QVERIFY(!QFileInfo::exists(temporaryPath));
    }

    // The first save of an imported tree lays the rows of its empty tables down as pages in a new
    // file: SQLite finds the file whole, every row holds what SQLite's own insert writes (value and
    // storage class), the open checks every page and row and takes it, and the saves after it go
    // on through SQLite. Small pages make trees of several levels and overflow most rows.
    void aFirstSaveWrittenAsPagesHoldsWhatSQLiteWrites_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("persons");
        QTest::newRow("pages of a new store") << 8192 << 20000;
        QTest::newRow("small pages, deep trees") << 512 << 12000;
    }
    void aFirstSaveWrittenAsPagesHoldsWhatSQLiteWrites()
    {
        QFETCH(int, pageSize);
        QFETCH(int, persons);
        const QString asPages = packagePath(QStringLiteral("As pages %1").arg(pageSize));
        const QString throughSQLite = packagePath(QStringLiteral("Through SQLite %1").arg(pageSize));
        const auto storeOf = [](const QString &path) {
            return path + QStringLiteral("/Database.sqlite");
        };
        const auto restore = qScopeGuard([] { SQLiteStore::setWritesFirstSaveAsPages(true); });
        for (const QString &path : {asPages, throughSQLite}) {
            QVERIFY(makeEmptyPackage(path, pageSize));
            Package package(path);
            Message error;
            QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
            fillAsAnImport(package.context(), persons);
            SQLiteStore::setWritesFirstSaveAsPages(path == asPages);
            const quint64 before = inodeOf(storeOf(path));
            QVERIFY2(package.controller->save(&error), qPrintable(error.logLine()));
            // The new file replaced the old one.
            QCOMPARE(inodeOf(storeOf(path)) != before, path == asPages);
            QVERIFY(!QFileInfo::exists(storeOf(path) + QStringLiteral("-new")));
            // The store goes on on the new file.
            Person *after = package.context()->createNewPerson();
            after->setLastName(QStringLiteral("After"));
            after->setCreationDate(QDateTime(QDate(2002, 1, 1), QTime(0, 0), Qt::UTC));
            QVERIFY2(package.controller->save(&error), qPrintable(error.logLine()));
        }
        QCOMPARE(checkOf(storeOf(asPages)), QStringLiteral("ok"));
        QCOMPARE(checkOf(storeOf(asPages), "PRAGMA page_size"), QString::number(pageSize));
        QVERIFY(pagesOfTable(storeOf(asPages), QStringLiteral("Z_Person")).child > 0);
        const QStringList expected = rowsOfStore(storeOf(throughSQLite));
        const QStringList written = rowsOfStore(storeOf(asPages));
        QCOMPARE(written.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(written.at(i), expected.at(i));

        // Checked whole at the open, pages and rows; an edit saved through SQLite on it, and opened.
        SQLiteStore store;
        Message error;
        QVERIFY2(store.open(storeOf(asPages), true, false, &error, SQLiteStore::ContentCheck::Whole),
            qPrintable(error.logLine()));
        store.close();
        {
            Package package(asPages);
            QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
            QCOMPARE(package.context()->personCountInContext(), persons - persons / 50 + 1);
            const QList<Person *> all = package.context()->allPersonsInContext();
            all.first()->setLastName(QStringLiteral("Edited"));
            package.context()->deleteObject(all.last());
            QVERIFY2(package.controller->save(&error), qPrintable(error.logLine()));
        }
        Package package(asPages);
        QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
        QCOMPARE(package.context()->personCountInContext(), persons - persons / 50);
        QCOMPARE(checkOf(storeOf(asPages)), QStringLiteral("ok"));
    }

    void aDiskThatFillsDuringAFirstSaveWrittenAsPagesKeepsTheLastSavedState()
    {
        // Wherever the room runs out (copying the store's pages, the rows, the interior pages, the
        // rest through SQLite), the save says the disk is full, the store stays as it was, the new
        // file goes, and the same save goes through once there is room.
        const QString path = packagePath(QStringLiteral("Filling first"));
        const QString store = path + QStringLiteral("/Database.sqlite");
        QVERIFY(makeEmptyPackage(path, 8192));
        Package package(path);
        QVERIFY(package.controller->open());
        ManagedObjectContext *context = package.context();
        fillAsAnImport(context, 20000);
        const QByteArray saved = bytesOf(store);
        {
            const auto restore = fakeFullDisk();
            for (const qint64 room : {qint64(0), qint64(100000), qint64(1 << 20), qint64(3 << 20)}) {
                g_roomLeft = room;
                g_diskFull = true;
                Message error;
                QVERIFY(!package.controller->save(&error));
                g_diskFull = false;
                QCOMPARE(error.key(), QLatin1String(DatabaseMessages::DiskFull));
                QVERIFY(context->hasChanges());
                QVERIFY(bytesOf(store) == saved);
                QVERIFY(!QFileInfo::exists(store + QStringLiteral("-new")));
            }
        }
        Message error;
        QVERIFY2(package.controller->save(&error), qPrintable(error.logLine()));
        package.controller->close();
        QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
        QCOMPARE(package.context()->personCountInContext(), 20000 - 400);
    }

    void aKilledFirstSaveWrittenAsPagesLeavesTheLastSavedState()
    {
#if defined(__SANITIZE_THREAD__)
        QSKIP("QProcess and ThreadSanitizer's clone interception do not go together");
#endif
        // Killed while it writes the new file, once that is written, after the rename, or not at all:
        // the package holds none of the new persons or all of them, and no new file stays behind
        // once it is opened again.
        enum KillPoint { NewFileMade, NewFileGrown, NewFileGone, Never };
        const int persons = 20000;
        int sawOld = 0, sawNew = 0;
        for (int attempt = NewFileMade; attempt <= Never; ++attempt) {
            const QString path = packagePath(QStringLiteral("Killed first %1").arg(attempt));
            const QString newFile = path + QStringLiteral("/Database.sqlite-new");
            QVERIFY(makeEmptyPackage(path, 8192));
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child-first-save"), path, QString::number(persons)});
            QVERIFY(child.waitForStarted());
            QVERIFY(child.waitForReadyRead(60000));
            QVERIFY(child.readAll().contains("saving"));
            const auto until = [&child](const std::function<bool()> &reached) {
                QTest::qWaitFor([&] { return reached() || child.state() == QProcess::NotRunning; }, 30000);
            };
            if (attempt < Never)
                until([&] { return QFileInfo::exists(newFile); });
            if (attempt == NewFileGrown)
                until([&] { return QFileInfo(newFile).size() > 2 << 20; });
            if (attempt == NewFileGone)
                until([&] { return !QFileInfo::exists(newFile); });
            if (attempt != Never)
                child.kill();
            if (child.state() != QProcess::NotRunning)
                QVERIFY(child.waitForFinished(60000));
            Package package(path);
            Message error;
            QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
            const int count = package.context()->personCountInContext();
            QVERIFY2(count == 0 || count == persons - persons / 50, qPrintable(QString::number(count)));
            (count ? sawNew : sawOld)++;
            QVERIFY(!QFileInfo::exists(newFile));
            QCOMPARE(checkOf(path + QStringLiteral("/Database.sqlite")), QStringLiteral("ok"));
        }
        qInfo() << "killed first saves left the old state" << sawOld << "times and the new state" << sawNew
                << "times";
        QVERIFY(sawNew >= 1);
    }

    void aKilledSaveLeavesTheLastSavedState()
    {
#if defined(__SANITIZE_THREAD__)
        // QProcess starts children with clone(CLONE_VM | CLONE_VFORK); the ThreadSanitizer runtime of
        // this compiler then marks the parent itself as a forked child, stops checking its main thread
        // and ends the process at the next thread it starts. Nothing here is about threads.
        QSKIP("QProcess and ThreadSanitizer's clone interception do not go together");
#endif
        const QString path = packagePath(QStringLiteral("Killed"));
        // Rows enough that the save takes a while and can be caught at its different stages.
        const int count = 30000;
        {
            Package package(path);
            QVERIFY(package.controller->open());
            package.context()->beginBulkChanges();
            for (int i = 0; i < count; ++i)
                package.context()->createNewPerson()->setLastName(QStringLiteral("Old"));
            package.context()->endBulkChanges();
            QVERIFY(package.controller->save());
        }
        // Kill the child at different moments of its save, told by what the save has written so far;
        // each time the package must hold either every old name or every new one.
        enum KillPoint { AtOnce, JournalBegun, JournalGrown, JournalGone, Never };
        const QString journal = path + QLatin1Char('/')
            + QLatin1String(CoreDataPackageController::storeFileName) + QStringLiteral("-journal");
        int sawOld = 0, sawNew = 0;
        // Each attempt uses a new name of its own, so a result cannot come from an earlier round.
        for (int attempt = AtOnce; attempt <= Never; ++attempt) {
            const QString newName = QStringLiteral("New%1").arg(attempt);
            QProcess child;
            child.start(
                QCoreApplication::applicationFilePath(), {QStringLiteral("--child-save"), path, newName});
            QVERIFY(child.waitForStarted());
            QVERIFY(child.waitForReadyRead(30000));
            // The child reports that it is about to save; waiting for it keeps the kill from
            // falling into the start of the program or the open.
            QVERIFY(child.readAll().contains("saving"));
            // Until the save has got that far, or has ended by itself.
            const auto until = [&child](const std::function<bool()> &reached) {
                // Also ends when the child is done, as a quick save may pass a stage between two
                // looks. The test then still checks that the names are all old or all new.
                QTest::qWaitFor([&] { return reached() || child.state() == QProcess::NotRunning; }, 30000);
            };
            // The later stages wait for the journal to appear first. Without that, "gone" would
            // already be true before the save had begun.
            if (attempt >= JournalBegun && attempt < Never)
                until([&journal] { return QFileInfo::exists(journal); });
            if (attempt == JournalGrown)
                until([&journal] { return QFileInfo(journal).size() > 256 * 1024; });
            if (attempt == JournalGone)
                until([&journal] { return !QFileInfo::exists(journal); });
            if (attempt != Never)
                child.kill();
            if (child.state() != QProcess::NotRunning)
                QVERIFY(child.waitForFinished(60000));

            Package package(path);
            Message error;
            QVERIFY2(package.controller->open(&error), qPrintable(error.logLine()));
            QSet<QString> names;
            for (Person *p : package.context()->allPersonsInContext())
                names.insert(p->lastName());
            QCOMPARE(package.context()->personCountInContext(), count);
            // A single last name among all persons: a mixture would mean that part of a save got
            // through.
            QCOMPARE(names.size(), 1);
            if (names.contains(newName))
                ++sawNew;
            else
                ++sawOld;
            // Make the next attempt's old state this one.
            package.context()->beginBulkChanges();
            // The next child needs a full set of old names to change, whichever state this round
            // ended in.
            for (Person *p : package.context()->allPersonsInContext())
                p->setLastName(QStringLiteral("Old"));
            package.context()->endBulkChanges();
            QVERIFY(package.controller->save());
        }
        qInfo() << "killed saves left the old state" << sawOld << "times and the new state" << sawNew
                << "times";
        QVERIFY(sawNew >= 1); // the save that was not killed
    }
};

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--child-first-save") == 0) {
        // The first save of a tree made in a new package, as after an import.
        QCoreApplication app(argc, argv);
        Package package(QString::fromLocal8Bit(argv[2]));
        if (!package.controller->open())
            return 2;
        fillAsAnImport(package.context(), QString::fromLocal8Bit(argv[3]).toInt());
        std::fputs("saving\n", stdout);
        std::fflush(stdout);
        return package.controller->save() ? 0 : 1;
    }
    if (argc == 4 && qstrcmp(argv[1], "--child-save") == 0) {
        QCoreApplication app(argc, argv);
        return renameEveryoneAndSave(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), 0);
    }
    if (argc == 3 && qstrcmp(argv[1], "--child-known") == 0) {
        // What this process knows of a store's check without checking it.
        QCoreApplication app(argc, argv);
        Message damage;
        switch (SQLiteStore::knownCheckResult(QString::fromLocal8Bit(argv[2]), &damage)) {
        case SQLiteStore::CheckResult::Unknown:
            std::puts("unknown");
            break;
        case SQLiteStore::CheckResult::Whole:
            std::puts("whole");
            break;
        case SQLiteStore::CheckResult::Damaged:
            std::printf("damaged %s\n", qPrintable(damage.key()));
            break;
        }
        return 0;
    }
    if (argc == 3 && qstrcmp(argv[1], "--child-hold") == 0) {
        // Holds the package open until a line comes on standard input.
        QCoreApplication app(argc, argv);
        CoreDataPackageController *controller =
            CoreDataPackageController::getOrCreatePackageControllerForURL(QString::fromLocal8Bit(argv[2]));
        if (!controller->open())
            return 2;
        std::fputs(controller->isInReadOnlyMode() ? "open read-only\n" : "open writable\n", stdout);
        std::fflush(stdout);
        char line[64];
        const bool told = std::fgets(line, sizeof line, stdin) != nullptr;
        CoreDataPackageController::removePackageController(controller);
        return told ? 0 : 3;
    }
    TestEnvironment environment;
    QApplication app(argc, argv);
    kwTestApplicationStarted();
    TestPackage tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_package.moc"
