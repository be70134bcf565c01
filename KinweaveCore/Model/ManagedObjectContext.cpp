#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/RelationshipTargets.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/BulkCachePass.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/ModelLogging.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Support/Parallel.h"
#include "platform/Deferred.h"
#include "platform/NotificationCenter.h"
#include "platform/SoftCheck.h"
#include "platform/UserDefaults.h"

#include <QMetaMethod>
#include <QRandomGenerator>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>

namespace {
const QString kChangeDate = QStringLiteral("changeDate");
const QString kCreationDate = QStringLiteral("creationDate");
const QString kIdentifierScheme = QStringLiteral("x-kinweave://");

// Objects changed in one pass mostly carry the same few changed keys (a number written on each of
// thousands of persons: the number, the names showing it, the change date). Equal key sets then
// share one storage, as Qt shares equal values, in place of a hash table of its own for every
// object: a small cache of the last steps "these keys and one more" hands out the shared result.
// The sets are only read once announced; a later insert copies, as any shared value does.
void insertChangedKey(QSet<QString> &keys, const QString &key)
{
    if (keys.contains(key))
        return;
    struct Step
    {
        QSet<QString> from;
        QString key;
        QSet<QString> to;
    };
    thread_local std::array<Step, 16> steps;
    Step &step = steps[(qHash(key) + size_t(keys.size()) * 7) % steps.size()];
    if (step.key == key && step.from == keys) {
        keys = step.to;
        return;
    }
    QSet<QString> more = keys;
    more.insert(key);
    step.from = keys;
    step.key = key;
    step.to = more;
    keys = std::move(more);
}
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

ManagedObjectContext::ManagedObjectContext(QObject *parent)
    : QObject(parent)
    , m_model(ManagedObjectModel::shared())
    , m_storeIdentifier(QUuid::createUuid())
{
    m_contextIndex = ManagedObject::takeContextIndex(this);
    m_objectsByEntity.resize(size_t(m_model.concreteEntities().size()));
    // A state of all zeros would stay zero.
    while (!(m_uuidGenerator.state[0] | m_uuidGenerator.state[1] | m_uuidGenerator.state[2]
        | m_uuidGenerator.state[3])) {
        for (quint64 &word : m_uuidGenerator.state)
            word = QRandomGenerator::system()->generate64();
    }
    m_arenas.push_back(std::make_unique<ObjectArena>());
    m_ownUndoManager = new UndoManager(this);
    setUndoManager(m_ownUndoManager);
    // Names and date parses shown from caches follow the name and date format settings.
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(PlatformKeys::UserDefaultsDidChangeNotification),
        [this](const Notification &notification) {
            static const QStringList keys = {
                QLatin1String(ModelKeys::coreDataPackageController_NameFormatUserDefaultsKey),
                QLatin1String(ModelKeys::coreDataPackageController_NameFormatForSortingUserDefaultsKey),
                QLatin1String(ModelKeys::
                        coreDataPackageController_NameFormatForSortingIncludesNamePrefixUserDefaultsKey),
                QLatin1String(DateKeys::coreDataPackageController_DateFormatUserDefaultsKey)};
            if (keys.contains(notification.userInfo.value(QStringLiteral("key")).toString()))
                Deferred::call(this, QStringLiteral("refreshAllCachedValues"), 0,
                    [this]() { refreshAllCachedValues(); });
        });
}

ManagedObjectContext::~ManagedObjectContext()
{
    emit willBeDestroyed();
    m_textColumns.suspend();
    // The context owns the objects in its lists and the deleted ones; their memory is the arenas',
    // so only their destructors run. The deleted ones outside the lists go first, while those
    // still listed can be told apart.
    for (ManagedObject *o : m_deletedObjects) {
        if (o->m_listIndex < 0)
            o->~ManagedObject();
    }
    m_deletedObjects.clear();
    m_deferredLinks.clear();
    // Closing a large tree waits on memory more than it works: each object's values lie apart from
    // it, and each text's storage apart again. What the objects a few places ahead will read is
    // asked for early, so that the waits overlap.
    constexpr size_t kObjectsAhead = 16;
    constexpr size_t kValuesAhead = 8;
    constexpr size_t kTextsAhead = 4;
    for (auto &list : m_objectsByEntity) {
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            if (i + kObjectsAhead < count) {
                __builtin_prefetch(list[i + kObjectsAhead]);
                __builtin_prefetch(&list[i + kObjectsAhead]->m_attrs);
            }
            if (i + kValuesAhead < count)
                __builtin_prefetch(list[i + kValuesAhead]->m_attrs.begin());
            if (i + kTextsAhead < count) {
                for (const AttributeSlot &slot : list[i + kTextsAhead]->m_attrs) {
                    // The storage's header, with its count, stands in front of the text.
                    if (slot.type() == AttributeType::String)
                        __builtin_prefetch(reinterpret_cast<const void *>(
                            quintptr(slot.textView().data()) - sizeof(QArrayData)));
                }
            }
            list[i]->~ManagedObject();
        }
        list.clear();
    }
    ManagedObject::releaseContextIndex(m_contextIndex);
}

const ManagedObjectModel &ManagedObjectContext::model() const
{
    return m_model;
}

namespace {
void noteEdit(bool &hasEdits, UndoManager *undo)
{
    hasEdits = true;
    // An edit no undo takes back: undoing no longer leads to the saved state.
    if (undo && !undo->isUndoRegistrationEnabled())
        undo->noteChangeOutsideUndo();
}
} // namespace

void ManagedObjectContext::setUndoManager(UndoManager *manager)
{
    if (manager == m_undoManager)
        return;
    if (m_undoManager)
        disconnect(m_undoManager, nullptr, this, nullptr);
    m_undoManager = manager;
    if (!manager)
        return;
    // Nothing unsaved yet (a database just opened): the state to come back to is this one.
    if (m_hasEdits)
        manager->noteChangeOutsideUndo();
    else
        manager->markSavedState();
    // Undoing back to the saved state leaves nothing to save; redoing away from it edits again.
    const auto followUndo = [this] {
        if (m_undoManager)
            m_hasEdits = !m_undoManager->isAtSavedState();
    };
    connect(manager, &UndoManager::didUndo, this, followUndo);
    connect(manager, &UndoManager::didRedo, this, followUndo);
}

void ManagedObjectContext::registerObject(ManagedObject *object)
{
    auto &list = m_objectsByEntity[size_t(object->entity()->concreteIndex())];
    object->m_listIndex = int(list.size());
    list.push_back(object);
    if (!m_textColumns.isEmpty())
        m_textColumns.objectAppended(object);
    setObjectForPrimaryKey(object->primaryKey(), object);
    if (m_byUuid)
        m_byUuid->insert(object->m_uuid, object);
}

void ManagedObjectContext::setBulkDateHint(const ManagedObject *object, int attributeIndex, const QDate &date)
{
    quint32 code = 1;
    if (date.isValid()) {
        const qint64 day = date.toJulianDay() - kFirstHintDay + 2;
        if (day < 2 || day > qint64(0xffffffff))
            return;
        code = quint32(day);
    }
    const size_t entity = size_t(object->entity()->concreteIndex());
    if (m_bulkDateHints.size() <= entity)
        m_bulkDateHints.resize(entity + 1);
    BulkDateHints &hints = m_bulkDateHints[entity];
    const size_t place = size_t(object->m_listIndex);
    if (hints.codes.empty()) {
        hints.attributeIndex = attributeIndex;
        hints.first = place;
    }
    if (hints.attributeIndex != attributeIndex || place < hints.first)
        return;
    if (place - hints.first >= hints.codes.size())
        hints.codes.resize(place - hints.first + 1);
    hints.codes[place - hints.first] = code;
}

bool ManagedObjectContext::bulkDateHint(const ManagedObject *object, int attributeIndex, QDate *date) const
{
    const size_t entity = size_t(object->entity()->concreteIndex());
    if (entity >= m_bulkDateHints.size())
        return false;
    const BulkDateHints &hints = m_bulkDateHints[entity];
    const size_t place = size_t(object->m_listIndex);
    if (hints.attributeIndex != attributeIndex || place < hints.first
        || place - hints.first >= hints.codes.size())
        return false;
    const quint32 code = hints.codes[place - hints.first];
    if (code == 0)
        return false;
    *date = code == 1 ? QDate() : QDate::fromJulianDay(qint64(code) - 2 + kFirstHintDay);
    return true;
}

void ManagedObjectContext::forgetBulkDateHint(const ManagedObject *object, int attributeIndex)
{
    const size_t entity = size_t(object->entity()->concreteIndex());
    if (entity >= m_bulkDateHints.size())
        return;
    BulkDateHints &hints = m_bulkDateHints[entity];
    const size_t place = size_t(object->m_listIndex);
    if (hints.attributeIndex == attributeIndex && place >= hints.first
        && place - hints.first < hints.codes.size())
        hints.codes[place - hints.first] = 0;
}

void ManagedObjectContext::unregisterObject(ManagedObject *object)
{
    m_bulkDateHints.clear();
    auto &list = m_objectsByEntity[size_t(object->entity()->concreteIndex())];
    const int index = object->m_listIndex;
    if (index >= 0 && index < int(list.size()) && list[size_t(index)] == object) {
        m_textColumns.objectSwapRemoved(object->entity(), size_t(index));
        ManagedObject *last = list.back();
        list.set(size_t(index), last);
        last->m_listIndex = index;
        list.pop_back();
    }
    object->m_listIndex = -1;
    if (objectForPrimaryKey(object->primaryKey()) == object)
        setObjectForPrimaryKey(object->primaryKey(), nullptr);
    if (m_byUuid)
        m_byUuid->remove(object->m_uuid);
}

qint64 ManagedObjectContext::denseKeyLimit(size_t objectCount)
{
    return qint64(objectCount) * 2 + 4096;
}

void ManagedObjectContext::releaseKeyTable()
{
    const std::lock_guard<std::mutex> lock(m_keyTableMutex);
    if (m_keyTableReleased.load(std::memory_order_relaxed))
        return;
    m_releasedKeyTableSize = m_byPrimaryKey.size();
    std::vector<ManagedObject *>().swap(m_byPrimaryKey);
    m_keyTableReleased.store(true, std::memory_order_release);
}

void ManagedObjectContext::restoreKeyTable() const
{
    const std::lock_guard<std::mutex> lock(m_keyTableMutex);
    if (!m_keyTableReleased.load(std::memory_order_relaxed))
        return;
    // Every listed object has its key in the table (keys beyond it stayed in the map); deleted
    // objects are not listed and had none.
    m_byPrimaryKey.assign(m_releasedKeyTableSize, nullptr);
    for (const auto &list : m_objectsByEntity) {
        for (ManagedObject *object : list) {
            const qint64 pk = object->primaryKey();
            if (pk > 0 && pk < qint64(m_byPrimaryKey.size()) && !m_byPrimaryKey[size_t(pk)])
                m_byPrimaryKey[size_t(pk)] = object;
        }
    }
    m_keyTableReleased.store(false, std::memory_order_release);
}

void ManagedObjectContext::setObjectForPrimaryKey(qint64 pk, ManagedObject *object)
{
    KW_CHECK(pk > 0, return );
    keepKeyTable();
    if (pk < qint64(m_byPrimaryKey.size())) {
        m_byPrimaryKey[size_t(pk)] = object;
        return;
    }
    if (!object) {
        m_sparseByPrimaryKey.erase(pk);
        return;
    }
    // The table of keys grows with the objects, never with the largest key: keys far beyond the
    // count (a store with gaps, or a key written by another program) go in the map.
    if (pk <= denseKeyLimit(m_objectCount)) {
        growDenseKeys(std::max<qint64>(pk + 1, qint64(m_byPrimaryKey.size()) * 3 / 2));
        m_byPrimaryKey[size_t(pk)] = object;
    } else {
        m_sparseByPrimaryKey[pk] = object;
    }
}

void ManagedObjectContext::growDenseKeys(qint64 size)
{
    keepKeyTable();
    if (size <= qint64(m_byPrimaryKey.size()))
        return;
    m_byPrimaryKey.resize(size_t(size), nullptr);
    // Keys the table now reaches move over from the map, so every key is in one place.
    for (auto it = m_sparseByPrimaryKey.begin(); it != m_sparseByPrimaryKey.end();) {
        if (it->first < size) {
            m_byPrimaryKey[size_t(it->first)] = it->second;
            it = m_sparseByPrimaryKey.erase(it);
        } else {
            ++it;
        }
    }
}

void ManagedObjectContext::expectInsertions(std::initializer_list<std::pair<QString, size_t>> entityCounts)
{
    // The end of the bulk changes forgets what is still expected.
    if (m_bulkLevel == 0)
        return;
    for (const auto &[name, count] : entityCounts) {
        const EntityDescription *entity = m_model.entity(name);
        if (!entity || !entity->canMakeObjects() || entity->concreteIndex() < 0)
            continue;
        const auto index = size_t(entity->concreteIndex());
        ObjectList &list = m_objectsByEntity[index];
        list.reserve(list.size() + count);
        m_expectedInsertions.resize(m_objectsByEntity.size());
        m_expectedInsertions[index] += count;
        arena().expectBytes(count * entity->objectBytes());
    }
}

void ManagedObjectContext::madeExpected(const EntityDescription *entity)
{
    size_t &left = m_expectedInsertions[size_t(entity->concreteIndex())];
    if (left > 0) {
        --left;
        arena().forgetExpectedBytes(entity->objectBytes());
    }
}

void ManagedObjectContext::reserveForLoading(size_t objectCount, qint64 maxPrimaryKey)
{
    growDenseKeys(std::min(maxPrimaryKey, denseKeyLimit(m_objectCount + objectCount)) + 1);
}

int ManagedObjectContext::registerLoadedObjects(
    const std::vector<ManagedObject *> &objects, const std::vector<size_t> &runEnds, qint64 maxKey)
{
    keepKeyTable();
    m_objectCount += objects.size();
    // A context that is filled by loading (nothing indexed yet, every key within the table of keys)
    // takes the objects on several threads: the loader hands them over entity by entity, each
    // entity's run goes to its own list, and each key has a slot of its own.
    const bool fresh = m_textColumns.isEmpty() && !m_byUuid && m_sparseByPrimaryKey.empty()
        && maxKey < qint64(m_byPrimaryKey.size());
    if (!fresh) {
        int repeated = 0;
        for (ManagedObject *object : objects) {
            if (objectForPrimaryKey(object->primaryKey()))
                ++repeated;
            registerObject(object);
        }
        noteMaxPrimaryKey(maxKey);
        return repeated;
    }
    struct Run
    {
        size_t begin;
        size_t end;
    };
    std::vector<Run> runs;
    size_t begin = 0;
    for (const size_t end : runEnds) {
        if (end > begin)
            runs.push_back({begin, std::min(end, objects.size())});
        begin = end;
    }
    // The lists grow once, here, so the workers only write into their own places.
    std::vector<size_t> firstIndex(runs.size());
    for (size_t r = 0; r < runs.size(); ++r) {
        auto &list = m_objectsByEntity[size_t(objects[runs[r].begin]->entity()->concreteIndex())];
        firstIndex[r] = list.size();
        list.resize(list.size() + (runs[r].end - runs[r].begin));
    }
    std::atomic<int> repeated {0};
    Parallel::forEach(int(runs.size()), [&](int r) {
        const Run &run = runs[size_t(r)];
        auto &list = m_objectsByEntity[size_t(objects[run.begin]->entity()->concreteIndex())];
        int taken = 0;
        for (size_t i = run.begin; i < run.end; ++i) {
            ManagedObject *object = objects[i];
            const size_t position = firstIndex[size_t(r)] + (i - run.begin);
            object->m_listIndex = int(position);
            list.set(position, object);
            ManagedObject *expected = nullptr;
            const qint64 pk = object->primaryKey();
            if (pk <= 0 || pk >= qint64(m_byPrimaryKey.size())
                || !std::atomic_ref<ManagedObject *>(m_byPrimaryKey[size_t(pk)])
                        .compare_exchange_strong(expected, object))
                ++taken;
        }
        repeated += taken;
    });
    noteMaxPrimaryKey(maxKey);
    return repeated;
}

QUuid ManagedObjectContext::newUuid()
{
    const quint64 high = m_uuidGenerator.next();
    const quint64 low = qToBigEndian(m_uuidGenerator.next());
    // Version 4, RFC 4122 variant; the last eight bytes in one store rather than one by one.
    QUuid uuid;
    uuid.data1 = uint(high >> 32);
    uuid.data2 = ushort(high >> 16);
    uuid.data3 = ushort((high & 0x0fff) | 0x4000);
    std::memcpy(uuid.data4, &low, sizeof low);
    uuid.data4[0] = uchar((uuid.data4[0] & 0x3f) | 0x80);
    return uuid;
}

const EntityDescription *ManagedObjectContext::entityToInsert(const QString &entityName)
{
    for (const auto &[name, entity] : m_recentInsertEntities) {
        // The kept copy holds the storage, so the same storage and length are the same text.
        if (name.constData() == entityName.constData() && name.size() == entityName.size())
            return entity;
    }
    const EntityDescription *entity = m_model.entity(entityName);
    if (entity) {
        constexpr size_t kRemembered = 8;
        if (m_recentInsertEntities.size() == kRemembered)
            m_recentInsertEntities.pop_back();
        m_recentInsertEntities.emplace(m_recentInsertEntities.begin(), entityName, entity);
    }
    return entity;
}

ManagedObject *ManagedObjectContext::insertNewObject(const QString &entityName)
{
    const EntityDescription *entity = entityToInsert(entityName);
    if (!entity || entity->isAbstract()) {
        qCWarning(lcModel).noquote() << "Cannot insert an object of entity" << entityName;
        return nullptr;
    }
    if (m_readOnly) {
        qCWarning(lcModel).noquote() << "The database is read-only; no" << entityName << "was created";
        return nullptr;
    }
    ManagedObject *object = ManagedObject::make(entity, arena());
    if (!object) {
        qCWarning(lcModel).noquote() << "No class is registered for entity" << entityName;
        return nullptr;
    }
    if (!m_expectedInsertions.empty())
        madeExpected(entity);
    object->initialize(entity, this);
    object->m_pk = nextPrimaryKey();
    object->m_uuid = newUuid();
    object->m_flags = ManagedObject::Inserted | ManagedObject::Dirty;
    ++m_objectCount;
    registerObject(object);
    object->m_flags |= ManagedObject::Unsaved;
    m_unsaved.push_back(object);
    noteEdit(m_hasEdits, m_undoManager);
    if (m_bulkLevel > 0) {
        // Found again at the end among the unsaved objects, made in order since the bulk began.
        object->m_flags |= ManagedObject::BulkInserted | ManagedObject::BulkTouched;
        // Its values follow it in the arena (ManagedObject::setMadeInBulk), but for objects with
        // caches: objects of one entity made in bulk get values of much the same keys, so those
        // get room for as many as the last one got, and their values are stored at once.
        const auto &list = m_objectsByEntity[size_t(entity->concreteIndex())];
        if (entity->hasCaches() && list.size() > 1)
            object->m_attrs.reserveMore(list[list.size() - 2]->m_attrs.size());
    } else if (m_quietInsertions) {
        m_quietlyInserted = true;
    } else {
        m_pending.inserted.insert(object);
    }
    scheduleNotice();
    if (entity->isRecord()) {
        // Objects that bulk changes make are made at the moment the changes began.
        if (m_bulkLevel > 0) {
            object->setFirstMadeInBulk(
                AttributeSlot(entity->creationDateIndex(), AttributeType::Date, m_bulkStart),
                AttributeSlot(entity->changeDateIndex(), AttributeType::Date, m_bulkStart));
        } else {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            object->m_attrs.reserveMore(2);
            object->m_attrs.set(AttributeSlot(entity->creationDateIndex(), AttributeType::Date, now));
            object->m_attrs.set(AttributeSlot(entity->changeDateIndex(), AttributeType::Date, now));
        }
    }
    object->awakeFromInsert();
    if (recordsUndoFor(object))
        m_undoManager->registerUndo([this, object]() { deleteObject(object); });
    return object;
}

ManagedObject *ManagedObjectContext::insertNewObjectWithValues(
    const QString &entityName, std::initializer_list<std::pair<int, QVariant>> values)
{
    ManagedObject *object = insertNewObject(entityName);
    if (!object)
        return nullptr;
    object->m_attrs.reserveMore(int(values.size()));
    for (const auto &[index, value] : values) {
        KW_CHECK(object->isAttributeIndex(index), continue);
        setInsertedValue(object, index, value);
    }
    return object;
}

void ManagedObjectContext::setInsertedValue(ManagedObject *object, int index, const QVariant &value)
{
    const AttributeDescription &a = object->entity()->attributes()[size_t(index)];
    // Texts and times as they come need no conversion; an empty text or an invalid time is no
    // value, as coercing has it.
    if (!a.defaultValue.isValid() && m_textColumns.isEmpty()) {
        if (a.type == AttributeType::String && value.typeId() == QMetaType::QString) {
            QString text = value.toString();
            if (!text.isEmpty())
                object->m_attrs.set(AttributeSlot(index, std::move(text)));
            return;
        }
        if (a.type == AttributeType::Date && value.typeId() == QMetaType::QDateTime) {
            const QDateTime time = value.toDateTime();
            if (time.isValid())
                object->m_attrs.set(AttributeSlot(index, AttributeType::Date, time.toMSecsSinceEpoch()));
            return;
        }
    }
    const QVariant coerced = coerceAttributeValue(value, a.type);
    // As setAttributeValue has it: no value, or the default, leaves the attribute unset.
    if (!coerced.isValid()
        || (a.defaultValue.isValid() && !a.isCache && kvcValuesEqual(coerced, a.defaultValue)))
        return;
    object->setPrimitive(index, coerced);
}

ManagedObject *ManagedObjectContext::insertNewObjectWithSlots(
    const QString &entityName, std::span<AttributeSlot> values)
{
    ManagedObject *object = insertNewObject(entityName);
    if (!object)
        return nullptr;
    const std::vector<AttributeDescription> &attributes = object->entity()->attributes();
    object->m_attrs.reserveMore(int(values.size()));
    for (AttributeSlot &slot : values) {
        const int index = slot.index();
        KW_CHECK(object->isAttributeIndex(index), continue);
        const AttributeDescription &a = attributes[size_t(index)];
        if (a.defaultValue.isValid() || !m_textColumns.isEmpty() || a.type != slot.type()) {
            setInsertedValue(object, index, slot.value());
            continue;
        }
        if (a.type == AttributeType::String && slot.textView().isEmpty())
            continue;
        object->m_attrs.set(std::move(slot));
    }
    return object;
}

ManagedObject *ManagedObjectContext::insertNewObjectWithValues(const QString &entityName,
    std::initializer_list<std::pair<int, QVariant>> values, int toOneIndex, ManagedObject *owner)
{
    ManagedObject *object = insertNewObjectWithValues(entityName, values);
    if (object && owner)
        linkInserted(object, toOneIndex, owner);
    return object;
}

ManagedObject *ManagedObjectContext::insertNewObjectWithSlots(
    const QString &entityName, std::span<AttributeSlot> values, int toOneIndex, ManagedObject *owner)
{
    ManagedObject *object = insertNewObjectWithSlots(entityName, values);
    if (object && owner)
        linkInserted(object, toOneIndex, owner);
    return object;
}

void ManagedObjectContext::linkInserted(ManagedObject *object, int toOneIndex, ManagedObject *owner)
{
    KW_CHECK(object->isRelationshipIndex(toOneIndex, false), return );
    const RelationshipDescription &r = object->entity()->relationships()[size_t(toOneIndex)];
    const RelationshipDescription *inverse = RelationshipTargets::inverseIn(owner, r);
    // What depends on either side of the link, found by name once for a run of links of one kind
    // (the log links its changes by the hundred thousand): the model's entities never change.
    struct Dependents
    {
        const EntityDescription *entity = nullptr;
        const EntityDescription *ownerEntity = nullptr;
        int relationship = -1;
        bool quiet = true; // none of the new object's side but plain derived keys of its own
        bool ownerHasNone = true;
    };
    thread_local Dependents known;
    if (known.entity != object->entity() || known.ownerEntity != owner->entity()
        || known.relationship != r.index) {
        known = {object->entity(), owner->entity(), r.index, true,
            owner->entity()->dependentsOfKey(r.inverseName).isEmpty()};
        for (const EntityDescription::Dependent &dep : object->entity()->dependentsOfKey(r.name))
            known.quiet = known.quiet && !dep.isCache && dep.pathToOwner.isEmpty();
    }
    // The new object's side of the link is heard by its caches, by other objects' derived keys and
    // by undo; with any of them, or a link setting refuses, the setter has it.
    const bool quiet = known.quiet && inverse && inverse->toMany
        && RelationshipTargets::refusal(r, owner, owner->m_contextIndex == object->m_contextIndex)
            == RelationshipTargets::Refusal::None
        && (!recordsUndoFor(object) || !m_undoManager->isUndoRegistrationEnabled());
    if (!quiet) {
        object->setToOneTracked(r, owner);
        return;
    }
    object->setToOnePrimitive(r.index, owner);
    owner->appendToMany(inverse->index, object);
    // An owner the quiet run made has nothing to tell of (no one can know of it yet) but what its
    // derived keys follow.
    if (m_quietInsertions && owner->primaryKey() >= m_quietRunFirstKey && known.ownerHasNone)
        markDirty(owner);
    else
        objectDidChange(owner, r.inverseName);
    // As the setter's notice of the new object's side: a record's change date.
    if (m_bulkLevel == 0 && m_automaticChangeDates && object->entity()->changeDateIndex() >= 0)
        object->setPrimitive(object->entity()->changeDateIndex(), QDateTime::currentDateTimeUtc());
}

void ManagedObjectContext::beginInsertionRun(size_t count)
{
    m_unsaved.reserve(m_unsaved.size() + count);
    if (m_bulkLevel > 0)
        return;
    // Checked once: the run makes its objects in one go on this thread, so no one starts
    // listening halfway.
    m_quietInsertions = !isSignalConnected(QMetaMethod::fromSignal(&ManagedObjectContext::objectsDidChange));
    m_quietRunFirstKey = m_maxPrimaryKey + 1;
    if (!m_quietInsertions)
        m_pending.inserted.reserve(m_pending.inserted.size() + qsizetype(count));
}

void ManagedObjectContext::endInsertionRun()
{
    // Whoever listens before the notice goes hears that anything may have changed.
    if (std::exchange(m_quietlyInserted, false)) {
        m_pending.invalidatedAll = true;
        scheduleNotice();
    }
    m_quietInsertions = false;
}

void ManagedObjectContext::deleteObject(ManagedObject *object)
{
    if (!object || object->context() != this || object->isDeleted())
        return;
    if (m_readOnly) {
        qCWarning(lcModel).noquote() << "The database is read-only; the" << object->entityName()
                                     << "was not deleted";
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
    for (const RelationshipDescription &r : object->entity()->relationships()) {
        if (r.toMany) {
            const std::vector<ManagedObject *> items = object->toMany(r.index);
            for (ManagedObject *item : items) {
                if (r.deleteRule == DeleteRule::Cascade) {
                    deleteObjectInternal(item, visited);
                } else if (const RelationshipDescription *inverse =
                               item->entity()->relationship(r.inverseName)) {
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
    // Out of the lists, a deleted object is still the context's (undo may bring it back).
    if (!(object->m_flags & ManagedObject::InDeletedList)) {
        object->m_flags |= ManagedObject::InDeletedList;
        m_deletedObjects.push_back(object);
    }
    markDirty(object);
    if (!m_pending.inserted.remove(object))
        m_pending.deleted.insert(object);
    m_pending.updated.remove(object);
    scheduleNotice();
    object->didChangeValueForKey(QStringLiteral("isDeleted"));
    if (recordsUndoFor(object))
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
        insertChangedKey(m_pending.updated[object], QStringLiteral("isDeleted"));
    scheduleNotice();
    object->didChangeValueForKey(QStringLiteral("isDeleted"));
    if (recordsUndoFor(object))
        m_undoManager->registerUndo([this, object]() { deleteObject(object); });
}

void ManagedObjectContext::setObjectsLoadedOnDemand(
    const QStringList &entityNames, std::function<void()> loader)
{
    m_loadedOnDemand.assign(m_objectsByEntity.size(), false);
    for (const QString &name : entityNames) {
        if (const EntityDescription *entity = m_model.entity(name)) {
            for (const EntityDescription *e : entity->concreteEntities())
                m_loadedOnDemand[size_t(e->concreteIndex())] = true;
        }
    }
    m_onDemandLoader = std::move(loader);
}

void ManagedObjectContext::loadOnDemand(const EntityDescription *entity) const
{
    if (!m_onDemandLoader)
        return;
    bool wanted = !entity;
    if (entity) {
        for (const EntityDescription *e : entity->concreteEntities())
            wanted = wanted || m_loadedOnDemand[size_t(e->concreteIndex())];
    }
    if (!wanted)
        return;
    // Objects join the context on its own thread only; a worker asking answers what is loaded.
    if (QThread::currentThread() != thread()) {
        qCWarning(lcModel) << "objects left to load were asked for on another thread";
        return;
    }
    // Taken first: what the loader asks of this context must not load again.
    const std::function<void()> loader = std::exchange(m_onDemandLoader, nullptr);
    loader();
}

QList<ManagedObject *> ManagedObjectContext::objectsOfEntity(const QString &entityName) const
{
    QList<ManagedObject *> result;
    const EntityDescription *entity = m_model.entity(entityName);
    if (!entity)
        return result;
    loadOnDemand(entity);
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
    loadOnDemand(entity);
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
    loadOnDemand(entity);
    for (const EntityDescription *e : entity->concreteEntities()) {
        const auto &list = m_objectsByEntity[size_t(e->concreteIndex())];
        if (!list.empty())
            return list.front();
    }
    return nullptr;
}

QList<ManagedObject *> ManagedObjectContext::executeFetchRequest(
    const FetchRequest &request, QString *error) const
{
    const EntityDescription *entity = m_model.entity(request.entityName);
    if (!entity) {
        if (error)
            *error = QStringLiteral("Unknown entity %1").arg(request.entityName);
        return {};
    }
    loadOnDemand(entity);
    QList<ManagedObject *> result;
    // A text column narrows the candidates when the predicate allows; otherwise every object is tried.
    if (!m_textColumns.narrow(request, entity, result)) {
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
    if (!request.sortDescriptors.isEmpty() && !m_textColumns.sort(result, request.sortDescriptors))
        SortDescriptor::sortObjects(result, request.sortDescriptors);
    if (request.fetchLimit > 0 && result.size() > request.fetchLimit)
        result.resize(request.fetchLimit);
    return result;
}

int ManagedObjectContext::countForFetchRequest(const FetchRequest &request) const
{
    if (request.predicate.isNull())
        return countForEntity(request.entityName);
    FetchRequest plain = request;
    plain.sortDescriptors.clear();
    return int(executeFetchRequest(plain).size());
}

ManagedObject *ManagedObjectContext::objectForUniqueID(
    const QString &uniqueID, const QString &entityName) const
{
    return objectForUniqueID(QUuid::fromString(uniqueID), entityName);
}

ManagedObject *ManagedObjectContext::objectForUniqueID(const QUuid &uuid, const QString &entityName) const
{
    if (uuid.isNull())
        return nullptr;
    if (!m_byUuid) {
        m_byUuid = std::make_unique<QHash<QUuid, ManagedObject *>>();
        m_byUuid->reserve(qsizetype(m_objectCount));
        for (const auto &list : m_objectsByEntity) {
            for (ManagedObject *o : list)
                m_byUuid->insert(o->m_uuid, o);
        }
    }
    ManagedObject *object = m_byUuid->value(uuid);
    if (!object && m_onDemandLoader) {
        loadOnDemand(entityName.isEmpty() ? nullptr : m_model.entity(entityName));
        object = m_byUuid->value(uuid);
    }
    if (!object || object->isDeleted())
        return nullptr;
    if (!entityName.isEmpty() && !object->isKindOfEntity(entityName))
        return nullptr;
    return object;
}

void ManagedObjectContext::uniqueIdentifierChanged(ManagedObject *object, const QUuid &previous)
{
    // Updated in place: an import sets thousands of identifiers and looks each one up first, so
    // rebuilding the index after each would make it quadratic.
    if (!m_byUuid)
        return;
    const auto it = m_byUuid->constFind(previous);
    if (it != m_byUuid->cend() && it.value() == object)
        m_byUuid->erase(it);
    m_byUuid->insert(object->m_uuid, object);
}

QString ManagedObjectContext::idForObject(const ManagedObject *object) const
{
    if (!object || object->context() != this)
        return QString();
    return kIdentifierScheme + m_storeIdentifier.toString(QUuid::WithoutBraces) + QLatin1Char('/')
        + object->entityName() + QStringLiteral("/p") + QString::number(object->primaryKey());
}

ManagedObject *ManagedObjectContext::objectForID(const QString &identifier) const
{
    if (!identifier.startsWith(kIdentifierScheme))
        return nullptr;
    const QStringList parts = identifier.mid(kIdentifierScheme.size()).split(QLatin1Char('/'));
    if (parts.size() != 3 || QUuid::fromString(parts[0]) != m_storeIdentifier
        || !parts[2].startsWith(QLatin1Char('p')))
        return nullptr;
    bool ok = false;
    const qint64 pk = parts[2].mid(1).toLongLong(&ok);
    if (!ok)
        return nullptr;
    ManagedObject *object = objectForPrimaryKey(pk);
    if (!object && m_onDemandLoader) {
        loadOnDemand(m_model.entity(parts[1]));
        object = objectForPrimaryKey(pk);
    }
    if (!object || object->entityName() != parts[1])
        return nullptr;
    return object;
}

ManagedObject *ManagedObjectContext::objectForPrimaryKey(qint64 pk) const
{
    if (pk <= 0)
        return nullptr;
    keepKeyTable();
    if (pk < qint64(m_byPrimaryKey.size()))
        return m_byPrimaryKey[size_t(pk)];
    if (m_sparseByPrimaryKey.empty())
        return nullptr;
    const auto it = m_sparseByPrimaryKey.find(pk);
    return it == m_sparseByPrimaryKey.end() ? nullptr : it->second;
}

bool ManagedObjectContext::obtainPermanentIDsForObjects(const QList<ManagedObject *> &, QString *)
{
    return true;
}

bool ManagedObjectContext::canChange(const ManagedObject *object) const
{
    if (m_readOnly) {
        qCWarning(lcModel).noquote() << "The database is read-only; a change of" << object->entityName()
                                     << "was refused";
        return false;
    }
    if (object->isDeleted()) {
        qCWarning(lcModel).noquote() << "A deleted" << object->entityName() << "cannot be changed";
        return false;
    }
    return true;
}

void ManagedObjectContext::markDirty(ManagedObject *object, bool edit)
{
    if (edit)
        noteEdit(m_hasEdits, m_undoManager);
    object->m_flags |= ManagedObject::Dirty;
    if (!(object->m_flags & ManagedObject::Unsaved)) {
        object->m_flags |= ManagedObject::Unsaved;
        m_unsaved.push_back(object);
    }
}

bool ManagedObjectContext::recordsUndoFor(const ManagedObject *object) const
{
    return m_undoManager && !(object->m_flags & ManagedObject::BulkInserted);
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
            center->post(QLatin1String(ModelKeys::BaseObjectChangeDateDidChangeNotificationName),
                static_cast<const KeyValueCoding *>(it.key()));
        if (it.value().contains(kCreationDate))
            center->post(QLatin1String(ModelKeys::BaseObjectCreationDateDidChangeNotificationName),
                static_cast<const KeyValueCoding *>(it.key()));
    }
    emit objectsDidChange(change);
}

void ManagedObjectContext::objectDidChange(ManagedObject *object, const QString &key, bool registerChangeDate)
{
    // An object the bulk changes under way made and listed already has nothing more to note: most
    // changes of an import are to such objects, the links between them above all.
    constexpr quint32 listed = ManagedObject::Dirty | ManagedObject::Unsaved | ManagedObject::BulkTouched;
    if (m_bulkLevel > 0 && (object->m_flags & listed) == listed
        && (!registerChangeDate
            || (m_hasEdits && (!m_undoManager || m_undoManager->isUndoRegistrationEnabled()))))
        return;
    // The rest apart, so that the answer above, asked by the million, takes no frame of its own.
    noteChange(object, key, registerChangeDate);
}

[[gnu::noinline]] void ManagedObjectContext::noteChange(
    ManagedObject *object, const QString &key, bool registerChangeDate)
{
    // What keeps no change date is bookkeeping: caches, derived values, identifiers.
    markDirty(object, registerChangeDate);
    if (m_bulkLevel > 0) {
        touchInBulk(object);
        return;
    }
    const bool inserted = m_pending.inserted.contains(object);
    if (!inserted)
        insertChangedKey(m_pending.updated[object], key);
    scheduleNotice();
    object->didChangeValueForKey(key);
    propagateDependents(object, key, 0);
    if (registerChangeDate && m_automaticChangeDates && key != kChangeDate && key != kCreationDate) {
        const int index = object->entity()->changeDateIndex();
        if (index >= 0) {
            object->setPrimitive(index, QDateTime::currentDateTimeUtc());
            if (!inserted)
                insertChangedKey(m_pending.updated[object], kChangeDate);
            object->didChangeValueForKey(kChangeDate);
        }
    }
}

void ManagedObjectContext::propagateDependents(ManagedObject *object, const QString &key, int depth)
{
    if (depth > 6)
        return;
    const auto &dependents = object->entity()->dependentsOfKey(key);
    const auto announce = [&](ManagedObject *owner, const EntityDescription::Dependent &dep) {
        if (owner->isDeleted())
            return;
        if (dep.isCache) {
            owner->updateCachedValue(dep.ownerKey);
            return;
        }
        if (!m_pending.inserted.contains(owner))
            insertChangedKey(m_pending.updated[owner], dep.ownerKey);
        owner->didChangeValueForKey(dep.ownerKey);
        propagateDependents(owner, dep.ownerKey, depth + 1);
    };
    for (const EntityDescription::Dependent &dep : dependents) {
        // Most derived keys belong to the changed object itself: no path to walk, nothing to gather.
        if (dep.pathToOwner.isEmpty()) {
            announce(object, dep);
            continue;
        }
        QList<ManagedObject *> owners;
        object->collectObjectsAlongPath(dep.pathToOwner, owners);
        for (ManagedObject *owner : std::as_const(owners))
            announce(owner, dep);
    }
}

void ManagedObjectContext::beginBulkChanges()
{
    if (m_bulkLevel++ == 0) {
        m_bulkStart = QDateTime::currentMSecsSinceEpoch();
        m_bulkFirstUnsaved = m_unsaved.size();
        // Keeping the identifier index in step with every object a bulk change makes costs more
        // than building it once when it is next asked for.
        m_byUuid.reset();
        // Everything the bulk changes do is one step of undo.
        if (m_undoManager && m_undoManager->isUndoRegistrationEnabled()) {
            m_bulkUndo = m_undoManager;
            m_bulkUndo->beginUndoGrouping();
        }
    }
    m_textColumns.suspend(); // rebuilt when next asked for
}

void ManagedObjectContext::deferLink(ManagedObject *target, int inverseIndex, ManagedObject *object)
{
    target->m_flags |= ManagedObject::LinksDeferred;
    m_deferredLinks.push_back({ObjectArena::reference(target), ObjectArena::reference(object), inverseIndex});
    // A batch at a time keeps the list small (3 MiB), and still fills the sets in runs.
    if (m_deferredLinks.size() >= size_t(1) << 18)
        addDeferredLinks();
}

void ManagedObjectContext::addDeferredLinks()
{
    if (m_deferredLinks.empty())
        return;
    std::vector<DeferredLink> links = std::exchange(m_deferredLinks, {});
    // In the order of the targets' places in memory, in runs of targets that lie close together,
    // and in the order made within each run: each set gets its objects in the order made, and
    // the sets of nearby targets are filled one after another instead of all over the memory.
    constexpr int kRunBits = 16;
    quint32 lowest = links.front().target;
    quint32 highest = lowest;
    for (const DeferredLink &link : links) {
        lowest = std::min(lowest, link.target);
        highest = std::max(highest, link.target);
    }
    const int shift = std::max(0, int(std::bit_width(highest - lowest)) - kRunBits);
    std::vector<quint32> starts((size_t(1) << kRunBits) + 1);
    for (const DeferredLink &link : links)
        ++starts[((link.target - lowest) >> shift) + 1];
    for (size_t i = 1; i < starts.size(); ++i)
        starts[i] += starts[i - 1];
    std::vector<quint32> order(links.size());
    for (quint32 i = 0; i < quint32(links.size()); ++i)
        order[starts[(links[i].target - lowest) >> shift]++] = i;
    // The targets' sets lie apart from the targets: each target is asked for some links ahead,
    // then its table of sets, so that the waits overlap.
    constexpr size_t kTargetsAhead = 16;
    constexpr size_t kSetsAhead = 8;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k + kTargetsAhead < order.size()) {
            const auto *ahead =
                static_cast<const char *>(ObjectArena::memoryAt(links[order[k + kTargetsAhead]].target));
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64); // the relationship slots behind the members
        }
        if (k + kSetsAhead < order.size()) {
            const auto *ahead = static_cast<const ManagedObject *>(
                ObjectArena::memoryAt(links[order[k + kSetsAhead]].target));
            __builtin_prefetch(ahead->manySets());
        }
        const DeferredLink &link = links[order[k]];
        auto *target = static_cast<ManagedObject *>(ObjectArena::memoryAt(link.target));
        // Cleared before adding: adding reads the set.
        target->m_flags &= ~ManagedObject::LinksDeferred;
        target->appendToMany(
            link.inverseIndex, static_cast<ManagedObject *>(ObjectArena::memoryAt(link.object)));
        objectDidChange(target, target->entity()->relationships()[size_t(link.inverseIndex)].name);
    }
}

void ManagedObjectContext::endBulkChanges()
{
    if (m_bulkLevel == 1) {
        addDeferredLinks();
        m_expectedInsertions = {};
        arena().forgetExpectedBytes();
    }
    if (m_bulkLevel == 0 || --m_bulkLevel > 0)
        return;
    // What else the bulk changes touched, then what they made, in the order made: one list, in
    // room taken once (a large import makes millions).
    std::vector<ManagedObject *> touched = std::move(m_bulkTouched);
    m_bulkTouched.clear();
    const size_t firstUnsaved = std::min(m_bulkFirstUnsaved, m_unsaved.size());
    touched.reserve(touched.size() + m_bulkMade.size() + (m_unsaved.size() - firstUnsaved));
    const size_t firstMade = touched.size();
    touched.insert(touched.end(), m_bulkMade.begin(), m_bulkMade.end());
    m_bulkMade = {};
    for (size_t i = firstUnsaved; i < m_unsaved.size(); ++i) {
        if (m_unsaved[i]->m_flags & ManagedObject::BulkInserted)
            touched.push_back(m_unsaved[i]);
    }
    ++m_bulkLevel; // cache writes below stay quiet
    BulkCachePass(m_concurrentCacheThreshold).run(touched);
    --m_bulkLevel;
    m_bulkDateHints = {};
    m_textColumns.resume();
    constexpr quint32 bulkFlags = ManagedObject::BulkTouched | ManagedObject::BulkInserted;
    for (ManagedObject *object : touched)
        object->m_flags &= ~bulkFlags;
    for (ManagedObject *object : m_bulkTouched)
        object->m_flags &= ~bulkFlags;
    m_bulkTouched.clear();
    m_pending.invalidatedAll = true;
    scheduleNotice();
    // The objects made are taken back in one go; what was changed of the others registered its
    // own undo, in the same step.
    std::vector<ManagedObject *> made;
    if (m_bulkUndo) {
        std::copy_if(touched.begin() + ptrdiff_t(firstMade), touched.end(), std::back_inserter(made),
            [](ManagedObject *o) { return !o->isDeleted(); });
    }
    touched = {};
    if (UndoManager *undo = m_bulkUndo) {
        m_bulkUndo = nullptr;
        if (!made.empty()) {
            undo->registerUndo([this, made = std::move(made)]() {
                for (auto it = made.rbegin(); it != made.rend(); ++it)
                    deleteObject(*it);
            });
        }
        undo->endUndoGrouping();
    }
}

void ManagedObjectContext::setKeepsSavedValues(bool on)
{
    m_keepsSavedValues = on;
    if (!on)
        m_savedValues.clear();
}

void ManagedObjectContext::noteSavedValue(
    const ManagedObject *object, int attributeIndex, const QVariant &value)
{
    auto &values = m_savedValues[object];
    for (const auto &kept : values) {
        if (kept.first == attributeIndex)
            return; // the first change since the save holds the saved value
    }
    values.emplace_back(attributeIndex, value);
}

bool ManagedObjectContext::savedValueOfAttribute(
    const ManagedObject *object, int attributeIndex, QVariant *value) const
{
    auto it = m_savedValues.find(object);
    if (it == m_savedValues.end())
        return false;
    for (const auto &kept : it->second) {
        if (kept.first == attributeIndex) {
            if (value)
                *value = kept.second;
            return true;
        }
    }
    return false;
}

void ManagedObjectContext::markAllSaved()
{
    m_savedValues.clear();
    // Objects bulk changes under way made leave the unsaved objects: they are listed on their own.
    if (m_bulkLevel > 0) {
        for (size_t i = std::min(m_bulkFirstUnsaved, m_unsaved.size()); i < m_unsaved.size(); ++i) {
            if (m_unsaved[i]->m_flags & ManagedObject::BulkInserted)
                m_bulkMade.push_back(m_unsaved[i]);
        }
        m_bulkFirstUnsaved = 0;
    }
    // Every object of a large save is read once more: each is asked for a few objects ahead, and a
    // large save's objects are marked in slices on several workers (each object is in one).
    const size_t count = m_unsaved.size();
    const int slices = Parallel::workerCount((long long)count, 65536);
    Parallel::forEach(slices, [&](int k) {
        const size_t end = count * size_t(k + 1) / size_t(slices);
        for (size_t i = count * size_t(k) / size_t(slices); i < end; ++i) {
            if (i + 16 < end)
                __builtin_prefetch(m_unsaved[i + 16], 1);
            ManagedObject *object = m_unsaved[i];
            object->m_flags &= ~ManagedObject::Unsaved;
            if (object->m_flags & ManagedObject::Deleted) {
                object->m_flags |= ManagedObject::DeletionSaved;
                object->m_flags &= ~ManagedObject::InStore;
            } else {
                object->m_flags |= ManagedObject::InStore;
            }
            object->m_flags &= ~(ManagedObject::Dirty | ManagedObject::Inserted);
        }
    });
    m_unsaved.clear();
    m_hasEdits = false;
    if (m_undoManager)
        m_undoManager->markSavedState();
}

void ManagedObjectContext::refreshAllCachedValues()
{
    for (const auto &list : m_objectsByEntity) {
        for (ManagedObject *object : list)
            object->updateAllCachedValues();
    }
}
