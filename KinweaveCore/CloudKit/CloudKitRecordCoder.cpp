/*
 * Writes a managed object as a compact JSON document and takes such documents back into a context.
 * Encoding runs through encodeInto, which sends text straight to a JsonWriter using key lists that
 * are sorted once per entity and kept in mutex-guarded static caches. Reading runs through apply,
 * which first makes objects and sets attributes, then links them, then deletes. Both directions
 * ask writtenRelationships which links a document carries, so a relationship left out when writing
 * is also left alone when reading. The hashes rest on the written bytes, so key order and number
 * and date formats must stay as they are.
 */
#include "KinweaveCore/CloudKit/CloudKitRecordCoder.h"

#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "KinweaveCore/Support/JsonWriter.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>

#include <algorithm>

namespace {
// The top-level keys as apply and displayValues look them up. encodeInto spells the same three out
// as literals, so a change here must be made there too.
const QString kEntity = QStringLiteral("entity");
const QString kAttributes = QStringLiteral("a");
const QString kRelationships = QStringLiteral("r");

bool isInverseToMany(const RelationshipDescription &r)
{
    // An inverse already resolved to an index has its answer stored; otherwise it is looked up by
    // name in the destination entity.
    if (r.inverseIndex >= 0)
        return r.inverseToMany;
    const EntityDescription *destination = r.destination;
    const RelationshipDescription *inverse = destination ? destination->relationship(r.inverseName) : nullptr;
    // A link whose inverse cannot be found is written on both sides: taking a set twice is harmless.
    return !inverse || inverse->toMany;
}

// The relationships an entity writes, found once per entity.
const std::vector<int> &writtenRelationships(const EntityDescription *entity)
{
    // The cache is shared by all threads, so both the lookup and the insertion happen under the
    // lock.
    static QMutex mutex;
    static QHash<const EntityDescription *, std::vector<int>> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.find(entity);
    if (it != cache.end())
        return *it;
    std::vector<int> written;
    // To-one links are always written. An ordered list is written even when its to-one inverse
    // also carries the link, because the inverse cannot tell the position in the list.
    for (const RelationshipDescription &r : entity->relationships()) {
        if (!r.toMany || r.inverseName.isEmpty() || r.ordered || isInverseToMany(r))
            written.push_back(r.index);
    }
    return *cache.insert(entity, std::move(written));
}

// What an entity writes, in the order of its keys (as QJsonObject holds them, so the bytes written
// are those the server's copy gives back when read and written again), found once per entity.
struct WrittenKeys
{
    // The index is the place in the entity's attributes or relationships; the name is kept as
    // UTF-8 so that no conversion is needed per object.
    struct Key
    {
        int index;
        QByteArray name;
    };
    std::vector<Key> attributes;
    std::vector<Key> relationships;
    QString entityName;
};

// Holds its own lock while writtenRelationships takes the other one. That function never calls
// back here, so the two locks are always taken in the same order.
const WrittenKeys &writtenKeys(const EntityDescription *entity)
{
    static QMutex mutex;
    static QHash<const EntityDescription *, WrittenKeys> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.find(entity);
    if (it != cache.end())
        return *it;
    WrittenKeys keys;
    keys.entityName = entity->name();
    for (const AttributeDescription &a : entity->attributes()) {
        if (!a.isCache)
            keys.attributes.push_back({a.index, a.name.toUtf8()});
    }
    for (int index : writtenRelationships(entity))
        keys.relationships.push_back({index, entity->relationships()[size_t(index)].name.toUtf8()});
    // Compares as QString rather than by bytes: UTF-16 order and UTF-8 order differ for characters
    // beyond the basic plane, and QJsonObject sorts by the former.
    const auto byName = [](const WrittenKeys::Key &a, const WrittenKeys::Key &b) {
        return QString::fromUtf8(a.name) < QString::fromUtf8(b.name);
    };
    std::sort(keys.attributes.begin(), keys.attributes.end(), byName);
    std::sort(keys.relationships.begin(), keys.relationships.end(), byName);
    return *cache.insert(entity, std::move(keys));
}

// The key, quoted, then ':'; the program's own names need no escapes.
void writeKey(JsonWriter &writer, const QByteArray &name)
{
    // The UTF-8 bytes are handed over as Latin-1. The two agree only for ASCII, so names in the
    // model must keep to it.
    writer.key(QLatin1StringView(name));
}

// As QDateTime::toString(Qt::ISODateWithMs) writes it in UTC ("2001-02-03T04:05:06.789Z"), without
// its formatting machinery for the years that format has four digits for.
void writeDate(JsonWriter &writer, const QDateTime &date)
{
    // Qt formats an invalid date as an empty string, so the key is written with "" as its value.
    if (!date.isValid()) {
        writer.value(QStringView(date.toUTC().toString(Qt::ISODateWithMs)));
        return;
    }
    const qint64 milliseconds = date.toMSecsSinceEpoch();
    constexpr qint64 perDay = qint64(24) * 3600 * 1000;
    qint64 days = milliseconds / perDay;
    qint64 rest = milliseconds % perDay;
    // Division truncates towards zero, so times before 1970 need the day rounded down. For -1 ms,
    // days is 0 and rest is -1; they become -1 and 86399999, which is 1969-12-31T23:59:59.999.
    if (rest < 0) {
        rest += perDay;
        --days;
    }
    // The civil date of a day count (proleptic Gregorian), by eras of 400 years.
    days += 719468;
    // Years are counted from 1 March, which puts the leap day at the end. For 2001-02-03 the
    // shifted count is 730824: era 5, dayOfEra 339, yearOfEra 0, dayOfYear 339, monthIndex 11,
    // hence day 3 and month 2. Subtracting 146096 makes negative counts round down to the era
    // before.
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close a year that began in March, so they belong to the next calendar
    // year: 0 + 5 * 400 + 1 = 2001 in the example.
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // The year field below has exactly four places; other years are left to Qt's own formatting.
    if (year < 1 || year > 9999) {
        writer.value(QStringView(date.toUTC().toString(Qt::ISODateWithMs)));
        return;
    }
    // 24 characters of date and the two quotes, with no terminating zero.
    char text[26];
    // Fills the field from its right end, with leading zeros: 7 in three places gives "007".
    const auto digits = [&text](int at, qint64 value, int count) {
        for (int i = count - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    text[0] = '"';
    digits(1, year, 4);
    text[5] = '-';
    digits(6, month, 2);
    text[8] = '-';
    digits(9, day, 2);
    text[11] = 'T';
    // The rest of the day is split by division: 14706789 ms gives 4 hours, 5 minutes, 6 seconds
    // and 789 ms.
    digits(12, rest / 3600000, 2);
    text[14] = ':';
    digits(15, rest / 60000 % 60, 2);
    text[17] = ':';
    digits(18, rest / 1000 % 60, 2);
    text[20] = '.';
    digits(21, rest % 1000, 3);
    text[24] = 'Z';
    text[25] = '"';
    writer.rawValue(QByteArrayView(text, sizeof text));
}

// A value as QJsonValue would write it; false when there is nothing to write.
bool writeValue(JsonWriter &writer, const QByteArray &name, const QVariant &value, AttributeType type)
{
    // A null writes neither key nor value, so the object being written stays well formed.
    if (value.isNull())
        return false;
    switch (type) {
    case AttributeType::String:
        writeKey(writer, name);
        writer.value(QStringView(value.toString()));
        return true;
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        // Numbers travel as JSON numbers, which readers take for doubles.
        writeKey(writer, name);
        writer.value(double(value.toLongLong()));
        return true;
    case AttributeType::Boolean:
        writeKey(writer, name);
        writer.value(value.toBool());
        return true;
    case AttributeType::Double:
        writeKey(writer, name);
        writer.value(value.toDouble());
        return true;
    case AttributeType::Date:
        writeKey(writer, name);
        writeDate(writer, value.toDateTime());
        return true;
    case AttributeType::Data:
        writeKey(writer, name);
        writer.value(QLatin1StringView(value.toByteArray().toBase64()));
        return true;
    }
    return false;
}

// Quoted, as the documents name their targets.
void writeUuid(JsonWriter &writer, const QUuid &uuid)
{
    // 36 characters of identifier between two quotes; writeUuidText adds no terminator.
    char text[38];
    text[0] = '"';
    CloudKitRecordCoder::writeUuidText(uuid, text + 1);
    text[37] = '"';
    writer.rawValue(QByteArrayView(text, sizeof text));
}
// The reverse of writeValue. A JSON null gives an empty variant, while a value of the wrong JSON
// type gives Qt's fallback, such as 0 for a text where a number is expected.
QVariant decodeValue(const QJsonValue &value, AttributeType type)
{
    if (value.isNull() || value.isUndefined())
        return QVariant();
    switch (type) {
    case AttributeType::String:
        return value.toString();
    case AttributeType::Integer32:
        return int(value.toDouble());
    case AttributeType::Integer64:
        // Whole numbers pass through a double both ways, which is exact up to 9007199254740992 on
        // either side of zero.
        return qint64(value.toDouble());
    case AttributeType::Boolean:
        return value.toBool();
    case AttributeType::Double:
        return value.toDouble();
    case AttributeType::Date:
        // The written text ends in "Z", so the date read back is in UTC.
        return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    case AttributeType::Data:
        return QByteArray::fromBase64(value.toString().toLatin1());
    }
    return QVariant();
}
} // namespace

namespace CloudKitRecordCoder {

// The caller must provide room for 36 characters: 16 bytes at two digits each, and four hyphens.
void writeUuidText(const QUuid &uuid, char *out)
{
    // Writes two lower-case hexadecimal digits, high half first, and moves out along, so the calls
    // below must stay in this order.
    const auto byte = [&out](uchar value) {
        *out++ = "0123456789abcdef"[value >> 4];
        *out++ = "0123456789abcdef"[value & 0xf];
    };
    // Shifting takes the highest byte first whatever the machine's byte order: 0x0a1b2c3d gives
    // "0a1b2c3d".
    for (int shift = 24; shift >= 0; shift -= 8)
        byte(uchar(uuid.data1 >> shift));
    *out++ = '-';
    byte(uchar(uuid.data2 >> 8));
    byte(uchar(uuid.data2));
    *out++ = '-';
    byte(uchar(uuid.data3 >> 8));
    byte(uchar(uuid.data3));
    *out++ = '-';
    byte(uuid.data4[0]);
    byte(uuid.data4[1]);
    *out++ = '-';
    for (int i = 2; i < 8; ++i)
        byte(uuid.data4[i]);
}

QByteArray encodeBytes(const ManagedObject *object)
{
    // Written into room kept between calls, then copied at its size: a sync may hold many.
    thread_local QByteArray scratch;
    // Resizing to zero keeps the allocated room for the next object.
    scratch.resize(0);
    encodeInto(scratch, object);
    // Returning scratch itself would share its buffer with the caller, and the next call would
    // have to allocate a new one.
    return QByteArray(scratch.constData(), scratch.size());
}

// Empty parts are left out altogether: an object with no stored values and no links gives a
// document with "entity" alone.
void encodeInto(QByteArray &out, const ManagedObject *object)
{
    const EntityDescription *entity = object->entity();
    const WrittenKeys &keys = writtenKeys(entity);
    JsonWriter writer(out);
    writer.beginObject();
    // "a", "entity", "r": the order QJsonObject keeps them in.
    bool anyAttribute = false;
    for (const WrittenKeys::Key &key : keys.attributes) {
        // A value that is not stored gets no key; apply takes a missing key as a return to the
        // default.
        if (!object->hasStoredValue(key.index))
            continue;
        const QVariant value = object->attributeValue(key.index);
        if (value.isNull())
            continue;
        // The "a" object is opened by the first value found, so an empty one is never written.
        if (!anyAttribute) {
            writer.key(QLatin1StringView("a"));
            writer.beginObject();
            anyAttribute = true;
        }
        writeValue(writer, key.name, value, entity->attributes()[size_t(key.index)].type);
    }
    if (anyAttribute)
        writer.endObject();
    writer.key(QLatin1StringView("entity"));
    writer.value(QStringView(keys.entityName));
    bool anyRelationship = false;
    for (const WrittenKeys::Key &key : keys.relationships) {
        const RelationshipDescription &r = entity->relationships()[size_t(key.index)];
        // Opens "r" before the first link only, then writes the link's key. It must be called just
        // once per relationship, and only when a value follows.
        const auto open = [&] {
            if (!anyRelationship) {
                writer.key(QLatin1StringView("r"));
                writer.beginObject();
                anyRelationship = true;
            }
            writeKey(writer, key.name);
        };
        if (!r.toMany) {
            // A missing target writes no key. apply reads the missing key as no target, which is
            // how a cleared link travels.
            if (const ManagedObject *target = object->toOne(key.index)) {
                open();
                writeUuid(writer, target->uniqueUuid());
            }
            continue;
        }
        const ObjectRange targets = object->toMany(key.index);
        if (targets.empty())
            continue;
        open();
        writer.beginArray();
        // The array keeps the order toMany gives, so the hash depends on that order as well.
        for (const ManagedObject *target : targets)
            writeUuid(writer, target->uniqueUuid());
        writer.endArray();
    }
    if (anyRelationship)
        writer.endObject();
    writer.endObject();
}

QJsonObject encode(const ManagedObject *object)
{
    // Parses the written bytes instead of building the object separately, so the two forms cannot
    // drift apart.
    return QJsonDocument::fromJson(encodeBytes(object)).object();
}

quint64 contentHash(const QJsonObject &content)
{
    // QJsonObject keeps its keys sorted, so its compact form matches what encodeInto writes.
    return contentHash(QJsonDocument(content).toJson(QJsonDocument::Compact));
}

quint64 contentHash(QByteArrayView bytes)
{
    // The seed is a constant; Qt's default hash seed varies from one run to the next and would
    // make equal contents differ.
    return quint64(qHashBits(bytes.constData(), size_t(bytes.size()), 0x6b77u));
}

QList<ManagedObject *> apply(ManagedObjectContext *context, const QList<IncomingRecord> &records)
{
    QList<ManagedObject *> touched;
    if (!context || records.isEmpty())
        return touched;
    // Undo and automatic change dates are off from here until the end. Nothing between may return
    // early, or the context would be left without them.
    UndoManager *undo = context->undoManager();
    context->setUndoManager(nullptr);
    const bool changeDates = context->automaticChangeDates();
    context->setAutomaticChangeDates(false);

    struct Pending
    {
        ManagedObject *object;
        const QJsonObject *relationships;
    };
    QList<Pending> pending;
    QList<ManagedObject *> deletions;
    QList<QJsonObject> relationshipContents;
    // Pending keeps pointers into this list. Each record appends at most one entry, so with this
    // room reserved the list never moves its elements.
    relationshipContents.reserve(records.size());
    for (const IncomingRecord &record : records) {
        ManagedObject *object = context->objectForUniqueID(record.uuid);
        // Deletions are only collected here; one for an object the context does not hold is
        // ignored.
        if (record.deleted) {
            if (object && object->isAlive())
                deletions.append(object);
            continue;
        }
        const QString entityName = record.content.value(kEntity).toString();
        const EntityDescription *entity = context->model().entity(entityName);
        // A record of an unknown entity, or of one that cannot have objects, is skipped, and an
        // object already held under its identifier stays as it is.
        if (!entity || !entity->canMakeObjects())
            continue;
        if (object && object->entity() != entity) {
            // Another kind of object under the same identifier: the server's wins.
            context->deleteObject(object);
            object = nullptr;
        }
        if (!object || !object->isAlive()) {
            object = context->insertNewObject(entityName);
            if (!object)
                continue;
            // Set in this first pass so that the second one can find the new object by its
            // identifier.
            object->setUniqueUuid(record.uuid);
        }
        const QJsonObject attributes = record.content.value(kAttributes).toObject();
        // Goes by the model's attributes, not by the document's keys, so keys the model does not
        // know are ignored.
        for (const AttributeDescription &a : entity->attributes()) {
            if (a.isCache)
                continue;
            const auto it = attributes.constFind(a.name);
            if (it != attributes.constEnd())
                object->setAttributeValue(a.index, decodeValue(*it, a.type));
            else if (object->hasStoredValue(a.index))
                object->setAttributeValue(a.index, a.defaultValue);
        }
        relationshipContents.append(record.content.value(kRelationships).toObject());
        pending.append({object, &relationshipContents.last()});
        touched.append(object);
    }
    for (const Pending &item : std::as_const(pending)) {
        const EntityDescription *entity = item.object->entity();
        // Relationships outside this list are not cleared: their links arrive with the documents
        // of the other side.
        for (int index : writtenRelationships(entity)) {
            const RelationshipDescription &r = entity->relationships()[size_t(index)];
            const QJsonValue value = item.relationships->value(r.name);
            if (!r.toMany) {
                // An identifier that no living object has counts as no target, so the link is
                // cleared.
                ManagedObject *target =
                    value.isString() ? context->objectForUniqueID(QUuid(value.toString())) : nullptr;
                if (target && !target->isAlive())
                    target = nullptr;
                if (item.object->toOne(index) != target)
                    item.object->setToOneAt(index, target);
                continue;
            }
            QList<ManagedObject *> targets;
            // Identifiers that cannot be resolved are dropped; the others keep the document's
            // order. A missing key gives an empty list.
            for (const QJsonValue &id : value.toArray()) {
                ManagedObject *target = context->objectForUniqueID(QUuid(id.toString()));
                if (target && target->isAlive())
                    targets.append(target);
            }
            item.object->setToMany(r.name, targets);
        }
    }
    for (ManagedObject *object : std::as_const(deletions)) {
        // Checked again because an earlier round may have deleted the object already, as when the
        // same deletion comes twice in the list.
        if (object->isAlive())
            context->deleteObject(object);
    }
    // Has to run before the next two lines, while undo and automatic change dates are still off.
    context->processPendingChanges();
    context->setAutomaticChangeDates(changeDates);
    context->setUndoManager(undo);
    // What the user could undo may no longer be what the database holds.
    if (undo)
        undo->removeAllActions();
    return touched;
}

// The model's types are not consulted: a date stays ISO text and binary data stays base64 text.
QVariantMap displayValues(const QJsonObject &content)
{
    QVariantMap values;
    const QJsonObject attributes = content.value(kAttributes).toObject();
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
        values.insert(it.key(), it.value().toVariant());
    return values;
}

} // namespace CloudKitRecordCoder
