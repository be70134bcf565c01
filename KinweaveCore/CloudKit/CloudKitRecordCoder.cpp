#include "KinweaveCore/CloudKit/CloudKitRecordCoder.h"

#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>

namespace {
const QString kEntity = QStringLiteral("entity");
const QString kAttributes = QStringLiteral("a");
const QString kRelationships = QStringLiteral("r");

bool isInverseToMany(const RelationshipDescription &r)
{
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
    static QMutex mutex;
    static QHash<const EntityDescription *, std::vector<int>> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.find(entity);
    if (it != cache.end())
        return *it;
    std::vector<int> written;
    for (const RelationshipDescription &r : entity->relationships()) {
        if (!r.toMany || r.inverseName.isEmpty() || r.ordered || isInverseToMany(r))
            written.push_back(r.index);
    }
    return *cache.insert(entity, std::move(written));
}

QJsonValue encodeValue(const QVariant &value, AttributeType type)
{
    if (value.isNull())
        return QJsonValue();
    switch (type) {
    case AttributeType::String:
        return value.toString();
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        return double(value.toLongLong());
    case AttributeType::Boolean:
        return value.toBool();
    case AttributeType::Double:
        return value.toDouble();
    case AttributeType::Date:
        return value.toDateTime().toUTC().toString(Qt::ISODateWithMs);
    case AttributeType::Data:
        return QString::fromLatin1(value.toByteArray().toBase64());
    }
    return QJsonValue();
}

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
        return qint64(value.toDouble());
    case AttributeType::Boolean:
        return value.toBool();
    case AttributeType::Double:
        return value.toDouble();
    case AttributeType::Date:
        return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    case AttributeType::Data:
        return QByteArray::fromBase64(value.toString().toLatin1());
    }
    return QVariant();
}
} // namespace

namespace CloudKitRecordCoder {

QJsonObject encode(const ManagedObject *object)
{
    const EntityDescription *entity = object->entity();
    QJsonObject attributes;
    for (const AttributeDescription &a : entity->attributes()) {
        if (a.isCache || !object->hasStoredValue(a.index))
            continue;
        const QJsonValue value = encodeValue(object->attributeValue(a.index), a.type);
        if (!value.isNull())
            attributes.insert(a.name, value);
    }
    QJsonObject relationships;
    for (int index : writtenRelationships(entity)) {
        const RelationshipDescription &r = entity->relationships()[size_t(index)];
        if (!r.toMany) {
            if (const ManagedObject *target = object->toOne(index))
                relationships.insert(r.name, target->uniqueUuid().toString(QUuid::WithoutBraces));
            continue;
        }
        const ObjectRange targets = object->toMany(index);
        if (targets.empty())
            continue;
        QJsonArray list;
        for (const ManagedObject *target : targets)
            list.append(target->uniqueUuid().toString(QUuid::WithoutBraces));
        relationships.insert(r.name, list);
    }
    QJsonObject content {{kEntity, entity->name()}};
    if (!attributes.isEmpty())
        content.insert(kAttributes, attributes);
    if (!relationships.isEmpty())
        content.insert(kRelationships, relationships);
    return content;
}

quint64 contentHash(const QJsonObject &content)
{
    const QByteArray bytes = QJsonDocument(content).toJson(QJsonDocument::Compact);
    return quint64(qHashBits(bytes.constData(), size_t(bytes.size()), 0x6b77u));
}

QList<ManagedObject *> apply(ManagedObjectContext *context, const QList<IncomingRecord> &records)
{
    QList<ManagedObject *> touched;
    if (!context || records.isEmpty())
        return touched;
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
    relationshipContents.reserve(records.size());
    for (const IncomingRecord &record : records) {
        ManagedObject *object = context->objectForUniqueID(record.uuid);
        if (record.deleted) {
            if (object && object->isAlive())
                deletions.append(object);
            continue;
        }
        const QString entityName = record.content.value(kEntity).toString();
        const EntityDescription *entity = context->model().entity(entityName);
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
            object->setUniqueUuid(record.uuid);
        }
        const QJsonObject attributes = record.content.value(kAttributes).toObject();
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
        for (int index : writtenRelationships(entity)) {
            const RelationshipDescription &r = entity->relationships()[size_t(index)];
            const QJsonValue value = item.relationships->value(r.name);
            if (!r.toMany) {
                ManagedObject *target =
                    value.isString() ? context->objectForUniqueID(QUuid(value.toString())) : nullptr;
                if (target && !target->isAlive())
                    target = nullptr;
                if (item.object->toOne(index) != target)
                    item.object->setToOneAt(index, target);
                continue;
            }
            QList<ManagedObject *> targets;
            for (const QJsonValue &id : value.toArray()) {
                ManagedObject *target = context->objectForUniqueID(QUuid(id.toString()));
                if (target && target->isAlive())
                    targets.append(target);
            }
            item.object->setToMany(r.name, targets);
        }
    }
    for (ManagedObject *object : std::as_const(deletions)) {
        if (object->isAlive())
            context->deleteObject(object);
    }
    context->processPendingChanges();
    context->setAutomaticChangeDates(changeDates);
    context->setUndoManager(undo);
    // What the user could undo may no longer be what the database holds.
    if (undo)
        undo->removeAllActions();
    return touched;
}

QVariantMap displayValues(const QJsonObject &content)
{
    QVariantMap values;
    const QJsonObject attributes = content.value(kAttributes).toObject();
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
        values.insert(it.key(), it.value().toVariant());
    return values;
}

} // namespace CloudKitRecordCoder
