#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

struct sqlite3;
struct sqlite3_file;

namespace StorePages {

// The connection's main file as SQLite holds it open, or null when it has none. Reading the store
// through it keeps SQLite's locks: opening and closing another descriptor of the file would drop them.
sqlite3_file *mainFile(sqlite3 *db);

// The answer of check() for a file it does not read (written ahead of a log, auto-vacuumed, or with
// tables of other kinds than the store's): SQLite's own check must look at it.
constexpr int NotChecked = -1;

// What SQLite's quick check finds, found from the file's format: every tree the schema names and the
// free list, each page of the kind its place asks for, within the file and used once; cells, free
// blocks and fragments fitting their page without overlap; keys in order within their parent's
// bounds; overflow chains as long as their payload asks; no page left unused; and each row's record
// header adding up to its payload, with the columns that must hold a value holding one. SQLite's
// check decodes every value of every row besides, which the rows' own reader does anyway.
//
// Reads the connection's main file through SQLite's own handle, inside a read transaction of the
// connection (begun here when none is open), so the file cannot change meanwhile. Answers SQLITE_OK
// when whole; SQLITE_CORRUPT with what was found in problems; NotChecked; or another code when the
// check could not run (its reason in problems).
int check(sqlite3 *db, QString *problems);

// A file check() reads itself, as the load reads its tables' pages: the pages' geometry and each
// table's root and columns (in the order of their records' fields).
struct Layout
{
    quint32 pageSize = 0;
    quint32 usable = 0; // bytes of a page, without those reserved at its end
    quint32 pageCount = 0;
    struct Table
    {
        QString name;
        quint32 root = 0;
        std::vector<QByteArray> columns;
        std::vector<char> affinities; // 'I', 'T', 'B', 'R' or 'N', as SQLite gives them
        int key = -1; // the column that stands for the rows' key (its field holds NULL)
    };
    std::vector<Table> tables;
};

// The layout, inside the connection's read transaction; false for a file check() answers
// NotChecked for (and one of an older schema format), or when the layout could not be read.
bool layout(sqlite3 *db, Layout *layout);

} // namespace StorePages
