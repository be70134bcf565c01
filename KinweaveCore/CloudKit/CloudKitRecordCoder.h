#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

class ManagedObject;
class ManagedObjectContext;

// How an object of a database travels as a document of the server: its entity, its stored
// attributes (caches are recomputed, never sent) and its relationships by unique identifier. A
// to-one relationship is written on its side; a to-many one only where its inverse cannot carry it
// (none, to-many, or an ordered list), so each link is written once and both sides agree.
//
// The content is canonical: the same object gives the same bytes, so a hash of it tells whether an
// object changed since it was last synchronised.
namespace CloudKitRecordCoder {

// The 36 characters QUuid::toString(WithoutBraces) writes, into out, without making a string: ids
// are written by the million.
void writeUuidText(const QUuid &uuid, char *out);

// The document content of an object, without "_id", "_rev" and "modifiedBy", as compact JSON: the
// bytes QJsonDocument writes for the same content, so a copy read back from the server hashes the
// same.
QByteArray encodeBytes(const ManagedObject *object);
// The same appended to out.
void encodeInto(QByteArray &out, const ManagedObject *object);
// The same content as an object.
QJsonObject encode(const ManagedObject *object);
// A 64-bit hash of a content, as an object or as encodeBytes gives it (the two agree).
quint64 contentHash(const QJsonObject &content);
quint64 contentHash(QByteArrayView content);

// One document of the server: a content to take, or a deletion.
struct IncomingRecord
{
    QUuid uuid;
    bool deleted = false;
    QJsonObject content;
};

// Takes documents into a context: objects made or changed first, then every relationship (so an
// object may name one that comes later in the list), then the deletions. Undo is not recorded and
// change dates are the documents'. Answers the objects made or changed (not those deleted).
QList<ManagedObject *> apply(ManagedObjectContext *context, const QList<IncomingRecord> &records);

// The attribute values of a content, by key, as the user reads them (for the conflict view).
QVariantMap displayValues(const QJsonObject &content);

} // namespace CloudKitRecordCoder
