#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Dates/DateParser.h"
#include "platform/Deferred.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/NameFormatter.h"
#include "platform/NotificationCenter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Predicates/Predicate.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"
#include "KinweaveCore/Model/StringColumn.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "platform/Logging.h"
#include "platform/UserDefaults.h"

#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <system_error>
#include <thread>

#include <QTimer>

namespace {
const QString kChangeDate = QStringLiteral("changeDate");
const QString kCreationDate = QStringLiteral("creationDate");
const QString kIdentifierScheme = QStringLiteral("x-kinweave://");
} // namespace

bool ObjectsChange::containsEntity(const QString &entityName) const
{
    for (ManagedObject *o : inserted) {
        if (o->isKindOfEntity(entityName))
            return true;
    }
    for (ManagedObject *o : deleted) {
        if (o->isKindOfEntity(entityName))
            return true;
    }
    for (auto it = updated.cbegin(); it != updated.cend(); ++it) {
        if (it.key()->isKindOfEntity(entityName))
            return true;
    }
    return false;
}

namespace {
void collectOwners(ManagedObject *object, const QStringList &path, int step, QList<ManagedObject *> &owners)
{
    if (step == path.size()) {
        if (!owners.contains(object))
            owners.append(object);
        return;
    }
    const RelationshipDescription *r = object->entity()->relationship(path[step]);
    if (!r)
        return;
    if (r->toMany) {
        for (ManagedObject *o : object->toMany(r->index))
            collectOwners(o, path, step + 1, owners);
    } else if (ManagedObject *o = object->toOne(r->index)) {
        collectOwners(o, path, step + 1, owners);
    }
}
} // namespace

ManagedObjectContext::ManagedObjectContext(QObject *parent)
    : QObject(parent)
    , m_model(ManagedObjectModel::shared())
    , m_storeIdentifier(QUuid::createUuid())
{
    m_objectsByEntity.resize(size_t(m_model.concreteEntities().size()));
    std::seed_seq seed = {quint32(QRandomGenerator::system()->generate()), quint32(QRandomGenerator::system()->generate()),
                          quint32(QRandomGenerator::system()->generate()), quint32(QRandomGenerator::system()->generate())};
    m_uuidGenerator.seed(seed);
    m_arenas.push_back(std::make_unique<ObjectArena>());
    m_ownUndoManager = new UndoManager(this);
    m_undoManager = m_ownUndoManager;
    // Names and date parses shown from caches follow the name and date format settings.
    NotificationCenter::defaultCenter()->addObserver(
        this, QLatin1String(UserDefaultsDidChangeNotification), [this](const Notification &notification) {
            static const QStringList keys = {QLatin1String(coreDataPackageController_NameFormatUserDefaultsKey),
                                             QLatin1String(coreDataPackageController_NameFormatForSortingUserDefaultsKey),
                                             QLatin1String(coreDataPackageController_NameFormatForSortingIncludesNamePrefixUserDefaultsKey),
                                             QLatin1String(coreDataPackageController_DateFormatUserDefaultsKey)};
            if (keys.contains(notification.userInfo.value(QStringLiteral("key")).toString()))
                Deferred::call(this, QStringLiteral("refreshAllCachedValues"), 0, [this]() { refreshAllCachedValues(); });
        });
}

ManagedObjectContext::~ManagedObjectContext()
{
    m_columns.clear();
    for (ManagedObject *o : m_allObjects)
        delete o;
    m_allObjects.clear();
}

const ManagedObjectModel &ManagedObjectContext::model() const
{
    return m_model;
}

void ManagedObjectContext::setUndoManager(UndoManager *manager)
{
    m_undoManager = manager;
}

void ManagedObjectContext::registerObject(ManagedObject *object)
{
    auto &list = m_objectsByEntity[size_t(object->m_entity->concreteIndex())];
    object->m_listIndex = int(list.size());
    list.push_back(object);
    if (!m_columns.empty()) {
        for (const AttributeDescription &a : object->m_entity->attributes()) {
            auto it = m_columns.find((quint64(object->m_entity->concreteIndex()) << 32) | quint32(a.index));
            if (it != m_columns.end())
                it->second->append(object->attributeValue(a.index));
        }
    }
    if (object->m_pk >= qint64(m_byPrimaryKey.size()))
        m_byPrimaryKey.resize(size_t(std::max<qint64>(object->m_pk + 1, qint64(m_byPrimaryKey.size()) * 3 / 2)),
                              nullptr);
    m_byPrimaryKey[size_t(object->m_pk)] = object;
    if (m_byUuid)
        m_byUuid->insert(object->m_uuid, object);
}

void ManagedObjectContext::unregisterObject(ManagedObject *object)
{
    auto &list = m_objectsByEntity[size_t(object->m_entity->concreteIndex())];
    const int index = object->m_listIndex;
    if (index >= 0 && index < int(list.size()) && list[size_t(index)] == object) {
        if (!m_columns.empty()) {
            const quint64 entityBits = quint64(object->m_entity->concreteIndex()) << 32;
            for (auto &entry : m_columns) {
                if ((entry.first & 0xffffffff00000000ULL) == entityBits)
                    entry.second->swapRemove(size_t(index));
            }
        }
        ManagedObject *last = list.back();
        list[size_t(index)] = last;
        last->m_listIndex = index;
        list.pop_back();
    }
    object->m_listIndex = -1;
    if (object->m_pk < qint64(m_byPrimaryKey.size()))
        m_byPrimaryKey[size_t(object->m_pk)] = nullptr;
    if (m_byUuid)
        m_byUuid->remove(object->m_uuid);
}

void ManagedObjectContext::reserveForLoading(size_t objectCount, qint64 maxPrimaryKey)
{
    m_allObjects.reserve(m_allObjects.size() + objectCount);
    if (maxPrimaryKey >= qint64(m_byPrimaryKey.size()))
        m_byPrimaryKey.resize(size_t(maxPrimaryKey + 1), nullptr);
}

ManagedObject *ManagedObjectContext::makeLoadedObject(const EntityDescription *entity, ManagedObjectContext *context,
                                                      ObjectArena &arena, qint64 pk, const QUuid &uuid)
{
    ManagedObject *object = entity->createObject();
    if (!object)
        return nullptr;
    object->initialize(entity, context, arena);
    object->m_pk = pk;
    object->m_uuid = uuid;
    object->m_flags = ManagedObject::InStore;
    return object;
}

void ManagedObjectContext::registerLoadedObjects(const std::vector<ManagedObject *> &objects)
{
    m_allObjects.insert(m_allObjects.end(), objects.begin(), objects.end());
    for (ManagedObject *object : objects) {
        registerObject(object);
        noteMaxPrimaryKey(object->m_pk);
    }
}

QUuid ManagedObjectContext::newUuid()
{
    const quint64 high = m_uuidGenerator();
    const quint64 low = m_uuidGenerator();
    // Version 4, RFC 4122 variant.
    return QUuid(uint(high >> 32), ushort(high >> 16), ushort((high & 0x0fff) | 0x4000),
                 uchar(((low >> 56) & 0x3f) | 0x80), uchar(low >> 48), uchar(low >> 40), uchar(low >> 32),
                 uchar(low >> 24), uchar(low >> 16), uchar(low >> 8), uchar(low));
}

ManagedObject *ManagedObjectContext::insertNewObject(const QString &entityName)
{
    const EntityDescription *entity = m_model.entity(entityName);
    if (!entity || entity->isAbstract()) {
        qCWarning(lcModel).noquote() << "Cannot insert an object of entity" << entityName;
        return nullptr;
    }
    if (m_readOnly) {
        qCWarning(lcModel).noquote() << "The database is read-only; no" << entityName << "was created";
        return nullptr;
    }
    ManagedObject *object = entity->createObject();
    if (!object) {
        qCWarning(lcModel).noquote() << "No class is registered for entity" << entityName;
        return nullptr;
    }
    object->initialize(entity, this, arena());
    object->m_pk = nextPrimaryKey();
    object->m_uuid = newUuid();
    object->m_flags = ManagedObject::Inserted | ManagedObject::Dirty;
    m_allObjects.push_back(object);
    registerObject(object);
    object->m_flags |= ManagedObject::Unsaved;
    m_unsaved.push_back(object);
    if (m_bulkLevel > 0)
        touchInBulk(object);
    else
        m_pending.inserted.insert(object);
    scheduleNotice();
    if (entity->isRecord()) {
        const QVariant now = QDateTime::currentDateTimeUtc();
        object->setPrimitive(entity->creationDateIndex(), now);
        object->setPrimitive(entity->changeDateIndex(), now);
    }
    object->awakeFromInsert();
    if (m_undoManager && m_bulkLevel == 0)
        m_undoManager->registerUndo([this, object]() { deleteObject(object); });
    return object;
}

void ManagedObjectContext::deleteObject(ManagedObject *object)
{
    if (!object || object->m_context != this || object->isDeleted())
        return;
    if (m_readOnly) {
        qCWarning(lcModel).noquote() << "The database is read-only; the" << object->entityName() << "was not deleted";
        return;
    }
    QSet<ManagedObject *> visited;
    deleteObjectInternal(object, visited);
}

void ManagedObjectContext::deleteObjectInternal(ManagedObject *object, QSet<ManagedObject *> &visited)
{
    if (object->isDeleted() || visited.contains(object))
        return;
    visited.insert(object);
    for (const RelationshipDescription &r : object->m_entity->relationships()) {
        if (r.toMany) {
            const std::vector<ManagedObject *> items = object->toMany(r.index);
            for (ManagedObject *item : items) {
                if (r.deleteRule == DeleteRule::Cascade) {
                    deleteObjectInternal(item, visited);
                } else if (const RelationshipDescription *inverse = item->entity()->relationship(r.inverseName)) {
                    if (item->toOne(inverse->index) == object)
                        item->setToOneTracked(*inverse, nullptr);
                }
            }
        } else if (ManagedObject *target = object->toOne(r.index)) {
            if (r.deleteRule == DeleteRule::Cascade)
                deleteObjectInternal(target, visited);
            if (object->toOne(r.index))
                object->setToOneTracked(r, nullptr);
        }
    }
    object->m_flags |= ManagedObject::Deleted;
    unregisterObject(object);
    markDirty(object);
    if (!m_pending.inserted.remove(object))
        m_pending.deleted.insert(object);
    m_pending.updated.remove(object);
    scheduleNotice();
    object->didChangeValueForKey(QStringLiteral("isDeleted"));
    if (m_undoManager && m_bulkLevel == 0)
        m_undoManager->registerUndo([this, object]() { undeleteObject(object); });
}

void ManagedObjectContext::undeleteObject(ManagedObject *object)
{
    if (!object->isDeleted())
        return;
    object->m_flags &= ~(ManagedObject::Deleted | ManagedObject::DeletionSaved);
    registerObject(object);
    markDirty(object);
    if (!m_pending.deleted.remove(object))
        m_pending.inserted.insert(object);
    else
        m_pending.updated[object].insert(QStringLiteral("isDeleted"));
    scheduleNotice();
    object->didChangeValueForKey(QStringLiteral("isDeleted"));
    if (m_undoManager && m_bulkLevel == 0)
        m_undoManager->registerUndo([this, object]() { deleteObject(object); });
}

QList<ManagedObject *> ManagedObjectContext::objectsOfEntity(const QString &entityName) const
{
    QList<ManagedObject *> result;
    const EntityDescription *entity = m_model.entity(entityName);
    if (!entity)
        return result;
    qsizetype total = 0;
    for (const EntityDescription *e : entity->concreteEntities())
        total += qsizetype(m_objectsByEntity[size_t(e->concreteIndex())].size());
    result.reserve(total);
    for (const EntityDescription *e : entity->concreteEntities()) {
        const auto &list = m_objectsByEntity[size_t(e->concreteIndex())];
        result.append(QList<ManagedObject *>(list.begin(), list.end()));
    }
    return result;
}

int ManagedObjectContext::countForEntity(const QString &entityName) const
{
    const EntityDescription *entity = m_model.entity(entityName);
    if (!entity)
        return 0;
    size_t total = 0;
    for (const EntityDescription *e : entity->concreteEntities())
        total += m_objectsByEntity[size_t(e->concreteIndex())].size();
    return int(total);
}

ManagedObject *ManagedObjectContext::anyObjectOfEntity(const QString &entityName) const
{
    const EntityDescription *entity = m_model.entity(entityName);
    if (!entity)
        return nullptr;
    for (const EntityDescription *e : entity->concreteEntities()) {
        const auto &list = m_objectsByEntity[size_t(e->concreteIndex())];
        if (!list.empty())
            return list.front();
    }
    return nullptr;
}

QList<ManagedObject *> ManagedObjectContext::executeFetchRequest(const FetchRequest &request, QString *error) const
{
    const EntityDescription *entity = m_model.entity(request.entityName);
    if (!entity) {
        if (error)
            *error = QStringLiteral("Unknown entity %1").arg(request.entityName);
        return {};
    }
    QList<ManagedObject *> result;
    // A text column narrows the candidates when the predicate allows; otherwise every object is tried.
    if (!narrowWithColumns(request, result)) {
        const auto consider = [&](const EntityDescription *e) {
            for (ManagedObject *o : m_objectsByEntity[size_t(e->concreteIndex())]) {
                if (request.predicate.isNull() || request.predicate.evaluateWithObject(o))
                    result.append(o);
            }
        };
        if (request.includesSubentities) {
            for (const EntityDescription *e : entity->concreteEntities())
                consider(e);
        } else if (!entity->isAbstract()) {
            consider(entity);
        }
    }
    if (!request.sortDescriptors.isEmpty() && !sortWithColumns(result, request.sortDescriptors))
        SortDescriptor::sortObjects(result, request.sortDescriptors);
    if (request.fetchLimit > 0 && result.size() > request.fetchLimit)
        result.resize(request.fetchLimit);
    return result;
}

StringColumn *ManagedObjectContext::stringColumn(const EntityDescription *entity, int attributeIndex)
{
    const quint64 key = (quint64(entity->concreteIndex()) << 32) | quint32(attributeIndex);
    auto it = m_columns.find(key);
    if (it != m_columns.end())
        return it->second.get();
    if (m_bulkLevel > 0)
        return nullptr;
    const auto &list = m_objectsByEntity[size_t(entity->concreteIndex())];
    std::vector<QVariant> values;
    values.reserve(list.size());
    for (ManagedObject *o : list)
        values.push_back(o->attributeValue(attributeIndex));
    auto column = std::make_unique<StringColumn>();
    column->build(values);
    return m_columns.emplace(key, std::move(column)).first->second.get();
}

void ManagedObjectContext::primitiveValueDidChange(ManagedObject *object, int attributeIndex, const QVariant &value)
{
    if (object->m_listIndex < 0)
        return;
    auto it = m_columns.find((quint64(object->m_entity->concreteIndex()) << 32) | quint32(attributeIndex));
    if (it != m_columns.end())
        it->second->set(size_t(object->m_listIndex), value);
}

namespace {
// A comparison a text column can answer: the predicate itself or one part of a top-level AND.
bool indexableComparison(const Predicate &predicate, Predicate::SimpleComparison *out)
{
    const auto usable = [](const Predicate::SimpleComparison &c) {
        return c.modifier == Predicate::Modifier::Direct
               && (c.op == Predicate::Operator::BeginsWith || c.op == Predicate::Operator::EqualTo)
               && c.value.typeId() == QMetaType::QString && !c.value.toString().isEmpty();
    };
    if (predicate.simpleComparison(out))
        return usable(*out);
    if (predicate.type() != Predicate::Type::And)
        return false;
    for (const Predicate &part : predicate.subpredicates()) {
        if (part.simpleComparison(out) && usable(*out))
            return true;
    }
    return false;
}
} // namespace

bool ManagedObjectContext::narrowWithColumns(const FetchRequest &request, QList<ManagedObject *> &result) const
{
    Predicate::SimpleComparison comparison;
    if (request.predicate.isNull() || !indexableComparison(request.predicate, &comparison))
        return false;
    const EntityDescription *entity = m_model.entity(request.entityName);
    QList<const EntityDescription *> entities;
    if (request.includesSubentities)
        entities = entity->concreteEntities();
    else if (!entity->isAbstract())
        entities = {entity};
    for (const EntityDescription *e : std::as_const(entities)) {
        const AttributeDescription *a = e->attribute(comparison.key);
        if (!a || a->type != AttributeType::String)
            return false;
    }
    auto *self = const_cast<ManagedObjectContext *>(this);
    // The folded column gives every object that can match; the predicate decides.
    const QString folded = StringColumn::foldedText(comparison.value.toString());
    for (const EntityDescription *e : std::as_const(entities)) {
        StringColumn *column = self->stringColumn(e, e->attributeIndex(comparison.key));
        if (!column)
            return false;
        const auto range = comparison.op == Predicate::Operator::BeginsWith ? column->foldedPrefixRange(folded)
                                                                             : column->foldedEqualRange(folded);
        if (range.first == range.second)
            continue;
        const auto &list = m_objectsByEntity[size_t(e->concreteIndex())];
        for (size_t position = 0; position < list.size(); ++position) {
            const uint32_t rank = column->foldedRank(position);
            if (rank >= range.first && rank < range.second && request.predicate.evaluateWithObject(list[position]))
                result.append(list[position]);
        }
    }
    return true;
}

bool ManagedObjectContext::sortWithColumns(QList<ManagedObject *> &objects, const QList<SortDescriptor> &descriptors) const
{
    if (objects.size() < 64 || descriptors.size() > 4)
        return false;
    const EntityDescription *entity = objects.first()->m_entity;
    std::vector<StringColumn *> columns;
    auto *self = const_cast<ManagedObjectContext *>(this);
    for (const SortDescriptor &d : descriptors) {
        const AttributeDescription *a = entity->attribute(d.key());
        if (!a || a->type != AttributeType::String
            || (d.comparison() != SortDescriptor::Comparison::LocalizedCompare
                && d.comparison() != SortDescriptor::Comparison::LocalizedCaseInsensitiveCompare))
            return false;
        StringColumn *column = self->stringColumn(entity, a->index);
        if (!column)
            return false;
        columns.push_back(column);
    }
    for (ManagedObject *o : objects) {
        if (o->m_entity != entity || o->m_listIndex < 0)
            return false;
    }
    struct Row
    {
        uint32_t ranks[4];
        int input;
    };
    std::vector<Row> rows(size_t(objects.size()));
    for (qsizetype i = 0; i < objects.size(); ++i) {
        Row &row = rows[size_t(i)];
        row.input = int(i);
        for (size_t c = 0; c < columns.size(); ++c) {
            const uint32_t rank = columns[c]->collationRank(size_t(objects[i]->m_listIndex));
            row.ranks[c] = descriptors[int(c)].ascending() ? rank : ~rank;
        }
    }
    const size_t count = columns.size();
    std::stable_sort(rows.begin(), rows.end(), [count](const Row &a, const Row &b) {
        for (size_t c = 0; c < count; ++c) {
            if (a.ranks[c] != b.ranks[c])
                return a.ranks[c] < b.ranks[c];
        }
        return false;
    });
    QList<ManagedObject *> sorted;
    sorted.reserve(objects.size());
    for (const Row &row : rows)
        sorted.append(objects[row.input]);
    objects = std::move(sorted);
    return true;
}

int ManagedObjectContext::countForFetchRequest(const FetchRequest &request) const
{
    if (request.predicate.isNull())
        return countForEntity(request.entityName);
    FetchRequest plain = request;
    plain.sortDescriptors.clear();
    return int(executeFetchRequest(plain).size());
}

ManagedObject *ManagedObjectContext::objectForUniqueID(const QString &uniqueID, const QString &entityName) const
{
    const QUuid uuid = QUuid::fromString(uniqueID);
    if (uuid.isNull())
        return nullptr;
    if (!m_byUuid) {
        m_byUuid = std::make_unique<QHash<QUuid, ManagedObject *>>();
        m_byUuid->reserve(qsizetype(m_allObjects.size()));
        for (const auto &list : m_objectsByEntity) {
            for (ManagedObject *o : list)
                m_byUuid->insert(o->m_uuid, o);
        }
    }
    ManagedObject *object = m_byUuid->value(uuid);
    if (!object || object->isDeleted())
        return nullptr;
    if (!entityName.isEmpty() && !object->isKindOfEntity(entityName))
        return nullptr;
    return object;
}

QString ManagedObjectContext::idForObject(const ManagedObject *object) const
{
    if (!object || object->m_context != this)
        return QString();
    return kIdentifierScheme + m_storeIdentifier.toString(QUuid::WithoutBraces) + QLatin1Char('/')
           + object->entityName() + QStringLiteral("/p") + QString::number(object->m_pk);
}

ManagedObject *ManagedObjectContext::objectForID(const QString &identifier) const
{
    if (!identifier.startsWith(kIdentifierScheme))
        return nullptr;
    const QStringList parts = identifier.mid(kIdentifierScheme.size()).split(QLatin1Char('/'));
    if (parts.size() != 3 || QUuid::fromString(parts[0]) != m_storeIdentifier || !parts[2].startsWith(QLatin1Char('p')))
        return nullptr;
    bool ok = false;
    const qint64 pk = parts[2].mid(1).toLongLong(&ok);
    if (!ok)
        return nullptr;
    ManagedObject *object = objectForPrimaryKey(pk);
    if (!object || object->entityName() != parts[1])
        return nullptr;
    return object;
}

ManagedObject *ManagedObjectContext::objectForPrimaryKey(qint64 pk) const
{
    if (pk <= 0 || pk >= qint64(m_byPrimaryKey.size()))
        return nullptr;
    return m_byPrimaryKey[size_t(pk)];
}

bool ManagedObjectContext::obtainPermanentIDsForObjects(const QList<ManagedObject *> &, QString *)
{
    return true;
}

bool ManagedObjectContext::canChange(const ManagedObject *object) const
{
    if (m_readOnly) {
        qCWarning(lcModel).noquote() << "The database is read-only; a change of" << object->entityName() << "was refused";
        return false;
    }
    if (object->isDeleted()) {
        qCWarning(lcModel).noquote() << "A deleted" << object->entityName() << "cannot be changed";
        return false;
    }
    return true;
}

void ManagedObjectContext::markDirty(ManagedObject *object)
{
    object->m_flags |= ManagedObject::Dirty;
    if (!(object->m_flags & ManagedObject::Unsaved)) {
        object->m_flags |= ManagedObject::Unsaved;
        m_unsaved.push_back(object);
    }
}

void ManagedObjectContext::touchInBulk(ManagedObject *object)
{
    if (!(object->m_flags & ManagedObject::BulkTouched)) {
        object->m_flags |= ManagedObject::BulkTouched;
        m_bulkTouched.push_back(object);
    }
}

void ManagedObjectContext::scheduleNotice()
{
    if (m_noticeScheduled)
        return;
    m_noticeScheduled = true;
    QMetaObject::invokeMethod(this, &ManagedObjectContext::processPendingChanges, Qt::QueuedConnection);
}

void ManagedObjectContext::processPendingChanges()
{
    m_noticeScheduled = false;
    if (m_pending.isEmpty())
        return;
    ObjectsChange change = std::move(m_pending);
    m_pending = ObjectsChange();
    // Editors follow a record's dates through these notices.
    NotificationCenter *center = NotificationCenter::defaultCenter();
    for (auto it = change.updated.cbegin(); it != change.updated.cend(); ++it) {
        if (it.value().contains(kChangeDate))
            center->post(QLatin1String(BaseObjectChangeDateDidChangeNotificationName), static_cast<const KeyValueCoding *>(it.key()));
        if (it.value().contains(kCreationDate))
            center->post(QLatin1String(BaseObjectCreationDateDidChangeNotificationName), static_cast<const KeyValueCoding *>(it.key()));
    }
    emit objectsDidChange(change);
}

void ManagedObjectContext::objectDidChange(ManagedObject *object, const QString &key, bool registerChangeDate)
{
    markDirty(object);
    if (m_bulkLevel > 0) {
        touchInBulk(object);
        return;
    }
    if (!m_pending.inserted.contains(object))
        m_pending.updated[object].insert(key);
    scheduleNotice();
    object->didChangeValueForKey(key);
    propagateDependents(object, key, 0);
    if (registerChangeDate && m_automaticChangeDates && key != kChangeDate && key != kCreationDate) {
        const int index = object->m_entity->changeDateIndex();
        if (index >= 0) {
            object->setPrimitive(index, QDateTime::currentDateTimeUtc());
            if (!m_pending.inserted.contains(object))
                m_pending.updated[object].insert(kChangeDate);
            object->didChangeValueForKey(kChangeDate);
        }
    }
}


void ManagedObjectContext::propagateDependents(ManagedObject *object, const QString &key, int depth)
{
    if (depth > 6)
        return;
    const auto &dependents = object->m_entity->dependentsOfKey(key);
    for (const EntityDescription::Dependent &dep : dependents) {
        QList<ManagedObject *> owners;
        collectOwners(object, dep.pathToOwner, 0, owners);
        for (ManagedObject *owner : std::as_const(owners)) {
            if (owner->isDeleted())
                continue;
            if (dep.isCache) {
                owner->updateCachedValue(dep.ownerKey);
                continue;
            }
            if (!m_pending.inserted.contains(owner))
                m_pending.updated[owner].insert(dep.ownerKey);
            owner->didChangeValueForKey(dep.ownerKey);
            propagateDependents(owner, dep.ownerKey, depth + 1);
        }
    }
}

void ManagedObjectContext::beginBulkChanges()
{
    ++m_bulkLevel;
    m_columns.clear(); // rebuilt when next asked for
}

void ManagedObjectContext::endBulkChanges()
{
    if (m_bulkLevel == 0 || --m_bulkLevel > 0)
        return;
    std::vector<ManagedObject *> touched = std::move(m_bulkTouched);
    m_bulkTouched.clear();
    // Every cache that a touched object feeds is computed once: collect the owners first,
    // marking them so each is taken once.
    std::vector<ManagedObject *> owners;
    const auto take = [&owners](ManagedObject *o) {
        if (o->m_entity->hasCaches() && !(o->m_flags & ManagedObject::CacheQueued)) {
            o->m_flags |= ManagedObject::CacheQueued;
            owners.push_back(o);
        }
    };
    std::vector<ManagedObject *> step, next;
    for (ManagedObject *object : touched) {
        if (object->isDeleted())
            continue;
        take(object);
        const EntityDescription *entity = object->m_entity;
        for (qsizetype f = 0; f < entity->cacheFeeds().size(); ++f) {
            const QStringList &pathToOwner = entity->cacheFeeds()[f];
            const std::vector<int> &indices = entity->cacheFeedIndices()[size_t(f)];
            step.assign(1, object);
            for (qsizetype s = 0; s < pathToOwner.size(); ++s) {
                next.clear();
                for (ManagedObject *o : step) {
                    const int index = indices[size_t(s)] >= 0
                        ? indices[size_t(s)]
                        : o->m_entity->relationshipIndex(pathToOwner[s]);
                    if (index < 0)
                        continue;
                    const RelationshipDescription &r = o->m_entity->relationships()[size_t(index)];
                    if (r.toMany) {
                        const auto &items = o->toMany(index);
                        next.insert(next.end(), items.begin(), items.end());
                    } else if (ManagedObject *t = o->toOne(index)) {
                        next.push_back(t);
                    }
                }
                step.swap(next);
            }
            for (ManagedObject *o : step)
                take(o);
        }
    }
    for (ManagedObject *o : owners)
        o->m_flags &= ~ManagedObject::CacheQueued;
    ++m_bulkLevel; // cache writes below stay quiet
    updateCachesOfOwners(owners);
    --m_bulkLevel;
    for (ManagedObject *object : touched)
        object->m_flags &= ~ManagedObject::BulkTouched;
    for (ManagedObject *object : m_bulkTouched)
        object->m_flags &= ~ManagedObject::BulkTouched;
    m_bulkTouched.clear();
    m_pending.invalidatedAll = true;
    scheduleNotice();
}

void ManagedObjectContext::updateCachesOfOwners(const std::vector<ManagedObject *> &owners)
{
    const int threadCount = std::clamp(QThread::idealThreadCount(), 1, 8);
    if (owners.size() < size_t(std::max(m_concurrentCacheThreshold, 1)) || threadCount < 2) {
        for (ManagedObject *owner : owners) {
            if (!owner->isDeleted())
                owner->updateAllCachedValues();
        }
        return;
    }
    // Many owners: threads compute their values in chunks, then write the changed ones into the
    // owners, then this thread announces them in the owners' order as the loop above would.
    // Computing only reads (see ManagedObject::computeAllCachedValues); writing touches each
    // owner's own values only, which nothing reads meanwhile. The date parser and the name formats
    // read the settings, so they are prepared here first.
    DateParser::initDateParserIfNecessary();
    NameFormatter::loadSettingsIfNecessary();
    // Per chunk: the changed values, and for each owner with changes how many of them are its.
    struct Changes
    {
        std::vector<ManagedObject::CachedValue> values;
        std::vector<std::pair<ManagedObject *, int>> owners;
    };
    constexpr size_t kChunk = 512;
    const size_t chunkCount = (owners.size() + kChunk - 1) / kChunk;
    std::vector<Changes> changes(chunkCount);
    std::atomic<size_t> nextToCompute {0};
    std::atomic<size_t> nextToWrite {0};
    std::barrier computed(threadCount);
    const auto work = [&]() {
        ManagedObject::CachedValues values;
        for (size_t c = nextToCompute++; c < chunkCount; c = nextToCompute++) {
            Changes &out = changes[c];
            const size_t end = std::min(owners.size(), (c + 1) * kChunk);
            for (size_t i = c * kChunk; i < end; ++i) {
                ManagedObject *owner = owners[i];
                if (owner->isDeleted() || !owner->m_entity->hasCaches())
                    continue;
                values.clear();
                owner->computeAllCachedValues(values);
                owner->keepChangedCachedValues(values);
                if (values.isEmpty())
                    continue;
                out.owners.emplace_back(owner, int(values.size()));
                for (ManagedObject::CachedValue &v : values)
                    out.values.push_back(std::move(v));
            }
        }
        computed.arrive_and_wait();
        for (size_t c = nextToWrite++; c < chunkCount; c = nextToWrite++) {
            ManagedObject::CachedValue *next = changes[c].values.data();
            for (const auto &[owner, count] : changes[c].owners) {
                owner->writeCachedValues(next, count);
                next += count;
            }
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(threadCount - 1));
    for (int i = 1; i < threadCount; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error &) {
            computed.arrive_and_drop(); // the others go on without it
        }
    }
    work();
    for (std::thread &t : threads)
        t.join();
    for (Changes &chunk : changes) {
        const ManagedObject::CachedValue *next = chunk.values.data();
        for (const auto &[owner, count] : chunk.owners) {
            owner->announceCachedValues(next, count);
            next += count;
        }
        chunk = Changes();
    }
}

void ManagedObjectContext::markAllSaved()
{
    for (ManagedObject *object : m_unsaved) {
        object->m_flags &= ~ManagedObject::Unsaved;
        if (object->m_flags & ManagedObject::Deleted) {
            object->m_flags |= ManagedObject::DeletionSaved;
            object->m_flags &= ~ManagedObject::InStore;
        } else {
            object->m_flags |= ManagedObject::InStore;
        }
        object->m_flags &= ~(ManagedObject::Dirty | ManagedObject::Inserted);
    }
    m_unsaved.clear();
}

void ManagedObjectContext::refreshAllCachedValues()
{
    for (const auto &list : m_objectsByEntity) {
        for (ManagedObject *object : list)
            object->updateAllCachedValues();
    }
}

// Records ----------------------------------------------------------------------------------------

Person *ManagedObjectContext::createNewPerson()
{
    return insertNew<Person>(QStringLiteral("Person"));
}

Family *ManagedObjectContext::createNewFamily()
{
    return insertNew<Family>(QStringLiteral("Family"));
}

Place *ManagedObjectContext::createNewPlace()
{
    return insertNew<Place>(QStringLiteral("Place"));
}

Source *ManagedObjectContext::createNewSource()
{
    return insertNew<Source>(QStringLiteral("Source"));
}

ToDo *ManagedObjectContext::createNewToDo()
{
    return insertNew<ToDo>(QStringLiteral("ToDo"));
}

SourceRepository *ManagedObjectContext::createNewSourceRepository()
{
    return insertNew<SourceRepository>(QStringLiteral("SourceRepository"));
}

SourceRelation *ManagedObjectContext::createNewSourceRelation()
{
    auto *relation = insertNew<SourceRelation>(QStringLiteral("SourceRelation"));
    if (!relation)
        return nullptr;
    // New citations start with the certainty the user chose as default.
    auto *defaults = UserDefaults::standardUserDefaults();
    relation->setQualitySource(int(defaults->integerForKey(QLatin1String(DefaultSourceRelationQualityKey))));
    relation->setQualityInformation(int(defaults->integerForKey(QLatin1String(DefaultSourceRelationInformationKey))));
    relation->setQualityEvidence(int(defaults->integerForKey(QLatin1String(DefaultSourceRelationEvidenceKey))));
    return relation;
}

namespace {
ConclusionType *newUserType(ManagedObjectContext *context, const QString &entity, const QString &prefix)
{
    auto *type = context->insertNew<ConclusionType>(entity);
    if (!type)
        return nullptr;
    type->setIsUserCreated(true);
    type->setIdentifier(prefix + QUuid::createUuid().toString(QUuid::Id128));
    type->setNaturalSortingOrder(600);
    return type;
}
} // namespace

ConclusionType *ManagedObjectContext::addNewPersonEventConclusion()
{
    return newUserType(this, QStringLiteral("ConclusionPersonEventType"), QStringLiteral("_PersonEvent_User_"));
}

ConclusionType *ManagedObjectContext::addNewFamilyEventConclusion()
{
    return newUserType(this, QStringLiteral("ConclusionFamilyEventType"), QStringLiteral("_FamilyEvent_User_"));
}

ConclusionType *ManagedObjectContext::addNewPersonFactConclusion()
{
    return newUserType(this, QStringLiteral("ConclusionPersonFactType"), QStringLiteral("_PersonFact_User_"));
}

void ManagedObjectContext::removePerson(Person *person, bool removeEmptyFamilies)
{
    if (!person || person->isDeleted())
        return;
    const QList<Family *> families = person->familiesWithPerson();
    deleteObject(person);
    if (!removeEmptyFamilies)
        return;
    for (Family *family : families) {
        if (!family->isDeleted() && !family->man() && !family->woman() && family->childRelations().isEmpty())
            deleteObject(family);
    }
}

void ManagedObjectContext::removeFamily(Family *family)
{
    deleteObject(family);
}

void ManagedObjectContext::removePlace(Place *place)
{
    deleteObject(place);
}

void ManagedObjectContext::removeSource(Source *source)
{
    deleteObject(source);
}

void ManagedObjectContext::removeToDo(ToDo *toDo)
{
    deleteObject(toDo);
}

void ManagedObjectContext::removeSourceRelation(SourceRelation *relation)
{
    deleteObject(relation);
}

void ManagedObjectContext::removeSourceRepository(SourceRepository *repository)
{
    deleteObject(repository);
}

void ManagedObjectContext::removeConclusionType(ConclusionType *type)
{
    if (type && type->isUserCreated())
        deleteObject(type);
}

void ManagedObjectContext::removeAllLabels()
{
    for (ManagedObject *label : objectsOfEntity(QStringLiteral("Label")))
        deleteObject(label);
}

void ManagedObjectContext::addStandardLabels()
{
    // A small set of coloured labels a new database starts with.
    static const struct
    {
        const char *title;
        const char *color;
    } standard[] = {{"Red", "#E5484D"},    {"Orange", "#F76B15"}, {"Yellow", "#FFC53D"}, {"Green", "#46A758"},
                    {"Blue", "#0090FF"},   {"Purple", "#8E4EC6"}, {"Gray", "#8B8D98"}};
    for (const auto &s : standard) {
        auto *label = insertNew<Label>(QStringLiteral("Label"));
        if (!label)
            return;
        label->setTitle(QString::fromUtf8(s.title));
        label->setColorString(QString::fromUtf8(s.color));
    }
}

int ManagedObjectContext::personCountInContext() const
{
    return countForEntity(QStringLiteral("Person"));
}

int ManagedObjectContext::familyCountInContext() const
{
    return countForEntity(QStringLiteral("Family"));
}

int ManagedObjectContext::placeCountInContext() const
{
    return countForEntity(QStringLiteral("Place"));
}

int ManagedObjectContext::sourceCountInContext() const
{
    return countForEntity(QStringLiteral("Source"));
}

int ManagedObjectContext::toDoCountInContext() const
{
    return countForEntity(QStringLiteral("ToDo"));
}

Person *ManagedObjectContext::anyPersonInContext() const
{
    return static_cast<Person *>(anyObjectOfEntity(QStringLiteral("Person")));
}

Family *ManagedObjectContext::anyFamilyInContext() const
{
    return static_cast<Family *>(anyObjectOfEntity(QStringLiteral("Family")));
}

Place *ManagedObjectContext::anyPlaceInContext() const
{
    return static_cast<Place *>(anyObjectOfEntity(QStringLiteral("Place")));
}

Source *ManagedObjectContext::anySourceInContext() const
{
    return static_cast<Source *>(anyObjectOfEntity(QStringLiteral("Source")));
}

ToDo *ManagedObjectContext::anyToDoInContext() const
{
    return static_cast<ToDo *>(anyObjectOfEntity(QStringLiteral("ToDo")));
}

QList<Person *> ManagedObjectContext::allPersonsInContext() const
{
    return objectsOfEntityAs<Person>(QStringLiteral("Person"));
}

QList<Family *> ManagedObjectContext::allFamiliesInContext() const
{
    return objectsOfEntityAs<Family>(QStringLiteral("Family"));
}

QList<ToDo *> ManagedObjectContext::allToDosInContext() const
{
    return objectsOfEntityAs<ToDo>(QStringLiteral("ToDo"));
}

QList<Label *> ManagedObjectContext::allLabelsInContext() const
{
    QList<Label *> labels = objectsOfEntityAs<Label>(QStringLiteral("Label"));
    std::sort(labels.begin(), labels.end(),
              [](Label *a, Label *b) { return QString::localeAwareCompare(a->title(), b->title()) < 0; });
    return labels;
}

QList<SourceRepository *> ManagedObjectContext::allSourceRepositoriesInContext() const
{
    QList<SourceRepository *> repositories = objectsOfEntityAs<SourceRepository>(QStringLiteral("SourceRepository"));
    std::sort(repositories.begin(), repositories.end(), [](SourceRepository *a, SourceRepository *b) {
        return QString::localeAwareCompare(a->name(), b->name()) < 0;
    });
    return repositories;
}

QList<Family *> ManagedObjectContext::allFamiliesWithManAndWoman(Person *man, Person *woman) const
{
    QList<Family *> result;
    const QList<Family *> candidates = man ? man->familiesAsMan() : (woman ? woman->familiesAsWoman() : allFamiliesInContext());
    for (Family *f : candidates) {
        if (f->man() == man && f->woman() == woman)
            result.append(f);
    }
    return result;
}

Person *ManagedObjectContext::personForFamilySearchID(const QString &familySearchID) const
{
    if (familySearchID.isEmpty())
        return nullptr;
    for (ManagedObject *o : m_objectsByEntity[size_t(m_model.entity(QStringLiteral("Person"))->concreteIndex())]) {
        auto *p = static_cast<Person *>(o);
        if (p->familySearchID() == familySearchID)
            return p;
    }
    return nullptr;
}

QList<Person *> ManagedObjectContext::allPersonsPinnedOnFamilySearch() const
{
    QList<Person *> result;
    for (Person *p : allPersonsInContext()) {
        if (!p->familySearchID().isEmpty())
            result.append(p);
    }
    return result;
}

Person *ManagedObjectContext::startPerson() const
{
    for (ManagedObject *o : m_objectsByEntity[size_t(m_model.entity(QStringLiteral("Person"))->concreteIndex())]) {
        auto *p = static_cast<Person *>(o);
        if (p->isStartPerson())
            return p;
    }
    return nullptr;
}

void ManagedObjectContext::setStartPerson(Person *person)
{
    const QString key = QStringLiteral("isStartPerson");
    for (Person *p : allPersonsInContext()) {
        if (p != person && p->isStartPerson())
            p->setAttributeValue(key, false);
    }
    if (person)
        person->setAttributeValue(key, true);
}

ConclusionType *ManagedObjectContext::findConclusionTypeForIdentifier(const QString &identifier) const
{
    for (ManagedObject *o : objectsOfEntity(QStringLiteral("ConclusionType"))) {
        auto *type = static_cast<ConclusionType *>(o);
        if (type->identifier() == identifier)
            return type;
    }
    return nullptr;
}

QList<ConclusionType *> ManagedObjectContext::allConclusionTypesWithEntityName(const QString &entityName) const
{
    return objectsOfEntityAs<ConclusionType>(entityName);
}

QList<ConclusionType *> ManagedObjectContext::allConclusionTypesForGEDCOMTag(const QString &tag) const
{
    QList<ConclusionType *> result;
    for (ConclusionType *type : objectsOfEntityAs<ConclusionType>(QStringLiteral("ConclusionType"))) {
        if (type->gedcomTag().compare(tag, Qt::CaseInsensitive) == 0)
            result.append(type);
    }
    return result;
}

QList<ConclusionType *> ManagedObjectContext::allPersonEventConclusionTypes() const
{
    return allConclusionTypesWithEntityName(QStringLiteral("ConclusionPersonEventType"));
}

QList<ConclusionType *> ManagedObjectContext::allFamilyEventConclusionTypes() const
{
    return allConclusionTypesWithEntityName(QStringLiteral("ConclusionFamilyEventType"));
}

QList<ConclusionType *> ManagedObjectContext::allPersonFactConclusionTypes() const
{
    return allConclusionTypesWithEntityName(QStringLiteral("ConclusionPersonFactType"));
}

namespace {
QList<ConclusionType *> enabledOnly(const QList<ConclusionType *> &types)
{
    QList<ConclusionType *> result;
    for (ConclusionType *t : types) {
        if (t->isEnabled())
            result.append(t);
    }
    return result;
}
} // namespace

QList<ConclusionType *> ManagedObjectContext::allEnabledPersonEventConclusionTypes() const
{
    return enabledOnly(allPersonEventConclusionTypes());
}

QList<ConclusionType *> ManagedObjectContext::allEnabledFamilyEventConclusionTypes() const
{
    return enabledOnly(allFamilyEventConclusionTypes());
}
