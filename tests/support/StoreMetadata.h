#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QVariant>

#include <sqlite3.h>

// A value of a store's metadata table as the store writes it (a QVariant in QDataStream's Qt 6.4
// encoding), read and written behind the store's back to make packages as older versions left them.
inline QVariant storeMetadataValue(sqlite3 *db, const char *key)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM Z_METADATA WHERE key=?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
    QVariant value;
    if (sqlite3_step(st) == SQLITE_ROW) {
        QDataStream in(
            QByteArray(static_cast<const char *>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0)));
        in.setVersion(QDataStream::Qt_6_4);
        in >> value;
    }
    sqlite3_finalize(st);
    return value;
}

inline bool setStoreMetadataValue(sqlite3 *db, const char *key, const QVariant &value)
{
    QByteArray blob;
    {
        QDataStream out(&blob, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << value;
    }
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE Z_METADATA SET value=? WHERE key=?", -1, &st, nullptr);
    sqlite3_bind_blob(st, 1, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, key, -1, SQLITE_TRANSIENT);
    const bool done = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return done;
}
