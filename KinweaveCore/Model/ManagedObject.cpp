#include "KinweaveCore/Model/ManagedObject.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelLogging.h"
#include "KinweaveCore/Model/ObjectArena.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "platform/SoftCheck.h"

#include <algorithm>

#include <bit>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {
constexpr int kIndexThreshold = 48;

// Bits set in a mask, without the library call the compiler makes for processors of any age.
inline int bitCount(quint32 v)
{
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    return int((((v + (v >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}
} // namespace

// ToManySet ----------------------------------------------------------------------------------------

int ToManySet::indexOf(ManagedObject *object) const
{
    // Large sets get a position index on first lookup; appends alone never need one.
    if (!m_positions && m_size > quint32(kIndexThreshold))
        const_cast<ToManySet *>(this)->buildIndex();
    if (m_positions)
        return m_positions->value(object, -1);
    ManagedObject *const *items = data();
    for (quint32 i = 0; i < m_size; ++i) {
        if (items[i] == object)
            return int(i);
    }
    return -1;
}

void ToManySet::buildIndex()
{
    m_positions = new QHash<ManagedObject *, int>();
    m_positions->reserve(qsizetype(m_size * 2));
    ManagedObject **items = data();
    for (quint32 i = 0; i < m_size; ++i)
        m_positions->insert(items[i], int(i));
}

ToManySet *ToManySet::grown(ToManySet *set, quint32 capacity)
{
    const size_t bytes = sizeof(ToManySet) + sizeof(ManagedObject *) * capacity;
    // The header is plain data, so the block may move as a whole.
    void *memory = std::realloc(set, bytes);
    if (!memory)
        throw std::bad_alloc();
    auto *grownSet = static_cast<ToManySet *>(memory);
    if (!set)
        new (grownSet) ToManySet;
    grownSet->m_capacity = capacity;
    return grownSet;
}

void ToManySet::reserveMore(ToManySet *&set, int count)
{
    const quint32 needed = (set ? set->m_size : 0) + quint32(std::max(count, 0));
    if (set && needed <= set->m_capacity)
        return;
    set = grown(set, needed);
}

void ToManySet::append(ToManySet *&set, ManagedObject *object)
{
    if (!set || set->m_size == set->m_capacity) {
        // Most sets hold one to four objects: they grow by one at first, then by half.
        const quint32 capacity = set ? set->m_capacity : 0;
        set = grown(set, capacity < 4 ? capacity + 1 : capacity + capacity / 2);
    }
    set->data()[set->m_size] = object;
    if (set->m_positions)
        set->m_positions->insert(object, int(set->m_size));
    ++set->m_size;
}

void ToManySet::insert(ToManySet *&set, int index, ManagedObject *object)
{
    append(set, object);
    ManagedObject **items = set->data();
    index = std::clamp(index, 0, int(set->m_size) - 1);
    std::move_backward(items + index, items + set->m_size - 1, items + set->m_size);
    items[index] = object;
    delete set->m_positions;
    set->m_positions = nullptr;
}

bool ToManySet::remove(ManagedObject *object, bool keepOrder)
{
    const int i = indexOf(object);
    if (i < 0)
        return false;
    ManagedObject **items = data();
    if (keepOrder) {
        std::move(items + i + 1, items + m_size, items + i);
        --m_size;
        delete m_positions;
        m_positions = nullptr;
        return true;
    }
    ManagedObject *last = items[m_size - 1];
    items[i] = last;
    --m_size;
    if (m_positions) {
        m_positions->remove(object);
        if (last != object)
            m_positions->insert(last, i);
    }
    return true;
}

void ToManySet::destroy(ToManySet *set)
{
    if (!set)
        return;
    delete set->m_positions;
    set->~ToManySet();
    std::free(set);
}

// The to-many relationships of one object that hold objects: a bit for each relationship (by its
// slot), and an entry for each bit set, in slot order: the one object itself while it is the only
// one (most relationships hold one), else its set. Most objects use a few of the many
// relationships their entity names, and this keeps the others from costing anything.
struct ManagedObject::ManySets
{
    quint32 mask;
    quint32 singles; // bits whose entry is the object itself
    void *entries[1];

    static size_t bytesFor(int count) { return offsetof(ManySets, entries) + sizeof(void *) * size_t(count); }
    int position(quint32 bit) const { return bitCount(mask & (bit - 1)); }
    int count() const { return bitCount(mask); }
};

namespace {
quint32 slotBit(const EntityDescription *entity, int relationshipIndex)
{
    return quint32(1) << entity->relationships()[size_t(relationshipIndex)].slot;
}
} // namespace

void **ManagedObject::manyEntry(int relationshipIndex, bool *single) const
{
    ManySets *table = manySets();
    const quint32 bit = slotBit(entity(), relationshipIndex);
    if (!table || !(table->mask & bit))
        return nullptr;
    *single = table->singles & bit;
    return &table->entries[table->position(bit)];
}

void **ManagedObject::addManyEntry(int relationshipIndex)
{
    ManySets *&table = manySets();
    const quint32 bit = slotBit(entity(), relationshipIndex);
    if (table && (table->mask & bit))
        return &table->entries[table->position(bit)];
    const int count = table ? table->count() : 0;
    // Sized to the entries exactly: an object gains a relationship in use only a few times.
    void *memory = std::realloc(table, ManySets::bytesFor(count + 1));
    if (!memory)
        throw std::bad_alloc();
    auto *grown = static_cast<ManySets *>(memory);
    if (!table) {
        grown->mask = 0;
        grown->singles = 0;
    }
    table = grown;
    const int position = table->position(bit);
    std::move_backward(table->entries + position, table->entries + count, table->entries + count + 1);
    table->entries[position] = nullptr;
    table->mask |= bit;
    return &table->entries[position];
}

ObjectRange ManagedObject::manyItems(int relationshipIndex) const
{
    bool single = false;
    void **entry = manyEntry(relationshipIndex, &single);
    if (!entry || !*entry)
        return ObjectRange();
    if (single) {
        auto *const *object = reinterpret_cast<ManagedObject *const *>(entry);
        return ObjectRange(object, object + 1);
    }
    return static_cast<const ToManySet *>(*entry)->items();
}

int ManagedObject::indexInMany(int relationshipIndex, ManagedObject *object) const
{
    bool single = false;
    void **entry = manyEntry(relationshipIndex, &single);
    if (!entry || !*entry)
        return -1;
    if (single)
        return *entry == object ? 0 : -1;
    return static_cast<const ToManySet *>(*entry)->indexOf(object);
}

void ManagedObject::appendToMany(int relationshipIndex, ManagedObject *object)
{
    void **entry = addManyEntry(relationshipIndex);
    ManySets *table = manySets();
    const quint32 bit = slotBit(entity(), relationshipIndex);
    if (!*entry) {
        *entry = object;
        table->singles |= bit;
        return;
    }
    if (table->singles & bit) {
        // A second object: the entry becomes a set of both.
        ToManySet *set = nullptr;
        ToManySet::reserveMore(set, 2);
        ToManySet::append(set, static_cast<ManagedObject *>(*entry));
        ToManySet::append(set, object);
        *entry = set;
        table->singles &= ~bit;
        return;
    }
    ToManySet::append(reinterpret_cast<ToManySet *&>(*entry), object);
}

void ManagedObject::insertIntoManyAt(int relationshipIndex, int index, ManagedObject *object)
{
    appendToMany(relationshipIndex, object);
    bool single = false;
    void **entry = manyEntry(relationshipIndex, &single);
    if (single)
        return;
    auto *&set = reinterpret_cast<ToManySet *&>(*entry);
    set->remove(object, true);
    ToManySet::insert(set, index, object);
}

bool ManagedObject::removeFromManySet(int relationshipIndex, ManagedObject *object, bool keepOrder)
{
    bool single = false;
    void **entry = manyEntry(relationshipIndex, &single);
    if (!entry || !*entry)
        return false;
    if (!single)
        return static_cast<ToManySet *>(*entry)->remove(object, keepOrder);
    if (*entry != object)
        return false;
    // The entry goes; the table keeps its memory for the next.
    ManySets *table = manySets();
    const quint32 bit = slotBit(entity(), relationshipIndex);
    const int position = table->position(bit);
    const int count = table->count();
    std::move(table->entries + position + 1, table->entries + count, table->entries + position);
    table->mask &= ~bit;
    table->singles &= ~bit;
    return true;
}

void ManagedObject::countForMany(int relationshipIndex)
{
    // The entry holds the count, tagged so it is told from an object or a set, until sized.
    void **entry = addManyEntry(relationshipIndex);
    *entry = reinterpret_cast<void *>((reinterpret_cast<quintptr>(*entry) + 2) | 1);
}

void ManagedObject::sizeCountedMany(int relationshipIndex)
{
    bool single = false;
    void **entry = manyEntry(relationshipIndex, &single);
    if (!entry)
        return;
    const quintptr tagged = reinterpret_cast<quintptr>(*entry);
    if (!(tagged & 1))
        return;
    *entry = nullptr;
    if (const int count = int(tagged >> 1); count > 1)
        ToManySet::reserveMore(reinterpret_cast<ToManySet *&>(*entry), count);
}

void ManagedObject::destroyManySets()
{
    ManySets *table = manySets();
    if (!table)
        return;
    // Entries stand in the order of their bits, lowest first.
    const int count = table->count();
    quint32 bits = table->mask;
    for (int i = 0; i < count; ++i) {
        const quint32 bit = bits & (~bits + 1);
        bits &= ~bit;
        if (!(table->singles & bit))
            ToManySet::destroy(static_cast<ToManySet *>(table->entries[i]));
    }
    std::free(table);
    manySets() = nullptr;
}

// Values -----------------------------------------------------------------------------------------

QVariant coerceAttributeValue(const QVariant &value, AttributeType type)
{
    if (!value.isValid() || value.isNull() || kvcIsObject(value))
        return QVariant();
    switch (type) {
    case AttributeType::String: {
        const QString s = value.toString();
        // An emptied text is stored as none, so NULL tests and emptiness agree.
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case AttributeType::Integer32:
    case AttributeType::Integer64: {
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant();
        bool ok = false;
        qlonglong n = value.toLongLong(&ok);
        if (!ok) {
            const double d = value.toDouble(&ok);
            if (!ok)
                return QVariant();
            n = qlonglong(d);
        }
        if (type == AttributeType::Integer32)
            return QVariant(int(n));
        return QVariant(n);
    }
    case AttributeType::Boolean:
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed().toLower();
            return QVariant(s == QLatin1String("true") || s == QLatin1String("yes") || s.toLongLong() != 0);
        }
        return QVariant(value.toBool());
    case AttributeType::Double: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case AttributeType::Date:
        if (value.typeId() == QMetaType::QDate) {
            const QDate d = value.toDate();
            return d.isValid() ? QVariant(d.startOfDay(Qt::UTC)) : QVariant();
        }
        if (value.canConvert<QDateTime>()) {
            const QDateTime dt = value.toDateTime();
            return dt.isValid() ? QVariant(dt.toUTC()) : QVariant();
        }
        return QVariant();
    case AttributeType::Data:
        if (value.typeId() == QMetaType::QByteArray)
            return value.toByteArray().isNull() ? QVariant() : value;
        return QVariant(value.toByteArray());
    }
    return QVariant();
}

// ManagedObject ----------------------------------------------------------------------------------

ManagedObject::ManagedObject() = default;

namespace {
std::mutex s_contextsMutex;
quint32 s_nextContextIndex = 1;
} // namespace

quint32 ManagedObject::takeContextIndex(ManagedObjectContext *context)
{
    // Place 0 names no context; the places are taken in turn, so a place left is not taken again
    // right away.
    const std::lock_guard<std::mutex> lock(s_contextsMutex);
    constexpr quint32 places = quint32(1) << kContextBits;
    for (quint32 tried = 1; tried < places; ++tried) {
        const quint32 index = s_nextContextIndex;
        s_nextContextIndex = index + 1 < places ? index + 1 : 1;
        if (!s_contexts[index]) {
            s_contexts[index] = context;
            return index;
        }
    }
    qFatal("More managed object contexts alive than objects can name");
}

void ManagedObject::releaseContextIndex(quint32 index)
{
    const std::lock_guard<std::mutex> lock(s_contextsMutex);
    s_contexts[index] = nullptr;
}

ManagedObject::~ManagedObject()
{
    // The slots themselves belong to the context's arena; only an object made there has an entity.
    if (m_entityIndex != kNoEntity && entity()->toManyCount() > 0)
        destroyManySets();
}

ManagedObject *ManagedObject::make(const EntityDescription *entity, ObjectArena &arena)
{
    if (!entity->canMakeObjects())
        return nullptr;
    // The relationship slots right behind the object: no pointer to them in every object.
    static_assert(alignof(ManagedObject) >= alignof(void *));
    const size_t slotCount = size_t(entity->relationshipSlotCount());
    char *memory = static_cast<char *>(arena.allocateBytes(entity->objectSize() + slotCount * sizeof(void *),
        std::max(entity->objectAlignment(), alignof(void *))));
    std::fill_n(reinterpret_cast<void **>(memory + entity->objectSize()), slotCount, nullptr);
    return entity->constructObject(memory);
}

void ManagedObject::initialize(const EntityDescription *entity, ManagedObjectContext *context)
{
    const QList<const EntityDescription *> &entities = ManagedObjectModel::shared().concreteEntities();
    Q_ASSERT(entity->concreteIndex() >= 0 && entity->concreteIndex() < kNoEntity
        && entities.value(entity->concreteIndex()) == entity);
    // Written once: objects are made on several threads at once, and a write of even the same
    // value takes the line from every core that reads it with each object's entity().
    if (s_entities != entities.constData())
        s_entities = entities.constData();
    m_entityIndex = quint32(entity->concreteIndex());
    m_contextIndex = context->m_contextIndex;
}

ManagedObjectContext *ManagedObject::managedObjectContext() const
{
    return (m_flags & DeletionSaved) ? nullptr : context();
}

bool ManagedObject::isDeleted() const
{
    return m_flags & Deleted;
}

bool ManagedObject::isInserted() const
{
    return (m_flags & Inserted) && !(m_flags & InStore);
}

QString ManagedObject::uniqueID() const
{
    return m_uuid.toString(QUuid::WithoutBraces);
}

void ManagedObject::setUniqueUuid(const QUuid &uuid)
{
    if (uuid.isNull() || !context() || !context()->canChange(this) || uuid == m_uuid)
        return;
    const QUuid previous = m_uuid;
    m_uuid = uuid;
    context()->uniqueIdentifierChanged(this, previous);
    context()->objectDidChange(this, QStringLiteral("uniqueID"), false);
}

QString ManagedObject::objectIDString() const
{
    return context() ? context()->idForObject(this) : QString();
}

ManagedObject::AttributeStore::~AttributeStore()
{
    for (quint16 i = 0; i < m_size; ++i)
        m_data[i].~AttributeSlot();
    if (m_heap)
        ::operator delete(m_data);
}

const AttributeSlot *ManagedObject::AttributeStore::find(int index) const
{
    for (quint16 i = 0; i < m_size; ++i) {
        if (m_data[i].index() == index)
            return &m_data[i];
    }
    return nullptr;
}

void ManagedObject::AttributeStore::remove(int index)
{
    for (quint16 i = 0; i < m_size; ++i) {
        if (m_data[i].index() != index)
            continue;
        for (quint16 j = i; j + 1 < m_size; ++j)
            m_data[j] = std::move(m_data[j + 1]);
        m_data[--m_size].~AttributeSlot();
        return;
    }
}

void ManagedObject::AttributeStore::set(int index, const QVariant &value, AttributeType type)
{
    if (!value.isValid())
        remove(index);
    else
        set(AttributeSlot(index, value, type));
}

void ManagedObject::AttributeStore::set(AttributeSlot &&slot)
{
    for (quint16 i = 0; i < m_size; ++i) {
        if (m_data[i].index() == slot.index()) {
            m_data[i] = std::move(slot);
            return;
        }
    }
    if (m_size == m_capacity) {
        // Records get a handful of values at once; room grows by half.
        reserveMore(std::max(4, m_size / 2 + 2));
    }
    new (m_data + m_size) AttributeSlot(std::move(slot));
    ++m_size;
}

void ManagedObject::AttributeStore::reserveMore(int count)
{
    if (m_size + count <= m_capacity)
        return;
    const quint16 capacity = quint16(m_size + count);
    auto *data = static_cast<AttributeSlot *>(::operator new(sizeof(AttributeSlot) * capacity));
    for (quint16 i = 0; i < m_size; ++i) {
        new (data + i) AttributeSlot(std::move(m_data[i]));
        m_data[i].~AttributeSlot();
    }
    if (m_heap)
        ::operator delete(m_data);
    m_data = data;
    m_capacity = capacity;
    m_heap = true;
}

void ManagedObject::AttributeStore::adopt(AttributeSlot *items, int count)
{
    Q_ASSERT(m_size == 0 && !m_heap);
    m_data = items;
    m_size = quint16(count);
    m_capacity = quint16(count);
}

void ManagedObject::setPrimitive(int index, const QVariant &value)
{
    m_attrs.set(index, value, entity()->attributes()[size_t(index)].type);
    if (context() && !context()->m_textColumns.isEmpty())
        context()->m_textColumns.valueChanged(this, index, value);
}

bool ManagedObject::hasStoredValue(int attributeIndex) const
{
    KW_CHECK(isAttributeIndex(attributeIndex), return false);
    return findSlot(attributeIndex) != nullptr;
}

QVariant ManagedObject::attributeValue(int attributeIndex) const
{
    KW_CHECK(isAttributeIndex(attributeIndex), return QVariant());
    if (const AttributeSlot *slot = findSlot(attributeIndex))
        return slot->value();
    return entity()->attributes()[size_t(attributeIndex)].defaultValue;
}

QVariant ManagedObject::attributeValue(const QString &key) const
{
    const int index = entity()->attributeIndex(key);
    if (index < 0) {
        qCWarning(lcModel).noquote() << entity()->name() << "has no attribute" << key;
        return QVariant();
    }
    return attributeValue(index);
}

void ManagedObject::setAttributeValue(const QString &key, const QVariant &value)
{
    const int index = entity()->attributeIndex(key);
    if (index < 0) {
        qCWarning(lcModel).noquote() << entity()->name() << "has no attribute" << key;
        return;
    }
    setAttributeValue(index, value);
}

void ManagedObject::setAttributeValue(int attributeIndex, const QVariant &value)
{
    KW_CHECK(isAttributeIndex(attributeIndex), return );
    const AttributeDescription &a = entity()->attributes()[size_t(attributeIndex)];
    const QVariant coerced = coerceAttributeValue(value, a.type);
    const AttributeSlot *slot = findSlot(attributeIndex);
    if (slot ? slot->holds(coerced) : !coerced.isValid())
        return;
    const QVariant old = slot ? slot->value() : QVariant();
    // Writing the default into an unset attribute changes nothing a reader can see.
    if (!slot && coerced.isValid() && a.defaultValue.isValid() && kvcValuesEqual(coerced, a.defaultValue)
        && !a.isCache)
        return;
    // An object the bulk changes under way made has nothing to record or announce yet: it is
    // new, unsaved and queued for its caches already.
    if (isMadeInBulk()) {
        setPrimitive(attributeIndex, coerced);
        return;
    }
    if (context() && !context()->canChange(this))
        return;
    if (context() && context()->m_keepsSavedValues && (m_flags & InStore) && !a.isCache)
        context()->noteSavedValue(this, attributeIndex, old);
    setPrimitive(attributeIndex, coerced);
    if (!context())
        return;
    if (UndoManager *undo = context()->undoManager(); undo && context()->recordsUndoFor(this)) {
        undo->registerUndo([this, attributeIndex, old]() { setAttributeValue(attributeIndex, old); });
    }
    context()->objectDidChange(this, a.name);
}

void ManagedObject::setAttributeValue(int attributeIndex, const QString &text)
{
    if (isMadeInBulk() && isAttributeIndex(attributeIndex)) {
        const AttributeDescription &a = entity()->attributes()[size_t(attributeIndex)];
        if (a.type == AttributeType::String && !a.defaultValue.isValid()) {
            // An emptied text is stored as none, as coerceAttributeValue has it.
            if (text.isEmpty()) {
                m_attrs.remove(attributeIndex);
            } else {
                m_attrs.set(AttributeSlot(attributeIndex, QString(text)));
            }
            return;
        }
    }
    setAttributeValue(attributeIndex, QVariant(text));
}

void ManagedObject::setIntegerAttributeValue(int attributeIndex, qint64 value)
{
    if (isMadeInBulk() && isAttributeIndex(attributeIndex) && context()
        && context()->m_textColumns.isEmpty()) {
        const AttributeDescription &a = entity()->attributes()[size_t(attributeIndex)];
        if ((a.type == AttributeType::Integer32 || a.type == AttributeType::Integer64) && !a.isCache) {
            // As the variant would be coerced: a 32-bit attribute keeps the low bits.
            const qint64 number = a.type == AttributeType::Integer32 ? qint64(int(value)) : value;
            if (const AttributeSlot *slot = findSlot(attributeIndex)) {
                if (slot->integer() == number)
                    return;
            } else if (a.defaultValue.isValid()
                && kvcValuesEqual(
                    a.type == AttributeType::Integer32 ? QVariant(int(number)) : QVariant(number),
                    a.defaultValue)) {
                return; // the default into an unset attribute changes nothing a reader can see
            }
            m_attrs.set(AttributeSlot(attributeIndex, a.type, number));
            return;
        }
    }
    setAttributeValue(attributeIndex, QVariant(value));
}

ManagedObject *ManagedObject::toOne(int relationshipIndex) const
{
    KW_CHECK(isRelationshipIndex(relationshipIndex, false), return nullptr);
    return static_cast<ManagedObject *>(toOneSlot(relationshipIndex));
}

ManagedObject *ManagedObject::toOne(const QString &key) const
{
    const RelationshipDescription *r = entity()->relationship(key);
    if (!r || r->toMany) {
        qCWarning(lcModel).noquote() << entity()->name() << "has no to-one relationship" << key;
        return nullptr;
    }
    return toOne(r->index);
}

ObjectRange ManagedObject::toMany(int relationshipIndex) const
{
    KW_CHECK(isRelationshipIndex(relationshipIndex, true), return ObjectRange());
    return manyItems(relationshipIndex);
}

ObjectRange ManagedObject::toMany(const QString &key) const
{
    const RelationshipDescription *r = entity()->relationship(key);
    if (!r || !r->toMany) {
        qCWarning(lcModel).noquote() << entity()->name() << "has no to-many relationship" << key;
        return ObjectRange();
    }
    return toMany(r->index);
}

int ManagedObject::countOf(const QString &toManyKey) const
{
    return int(toMany(toManyKey).size());
}

void ManagedObject::setToOne(const QString &key, ManagedObject *target)
{
    const RelationshipDescription *r = entity()->relationship(key);
    if (!r || r->toMany) {
        qCWarning(lcModel).noquote() << entity()->name() << "has no to-one relationship" << key;
        return;
    }
    setToOneTracked(*r, target);
}

void ManagedObject::setToOneAt(int relationshipIndex, ManagedObject *target)
{
    KW_CHECK(isRelationshipIndex(relationshipIndex, false), return );
    setToOneTracked(entity()->relationships()[size_t(relationshipIndex)], target);
}

void ManagedObject::setToOneTracked(const RelationshipDescription &r, ManagedObject *target)
{
    ManagedObject *old = toOne(r.index);
    if (old == target)
        return;
    if (target) {
        if (!(r.destinationMask & (quint64(1) << target->entity()->concreteIndex()))) {
            qCWarning(lcModel).noquote()
                << "A" << target->entityName() << "cannot be the" << r.name << "of a" << entityName();
            return;
        }
        if (target->m_contextIndex != m_contextIndex) {
            qCWarning(lcModel).noquote() << "Objects of two contexts cannot be related:" << r.name;
            return;
        }
        if (target->isDeleted()) {
            qCWarning(lcModel).noquote() << "A deleted object cannot be related:" << r.name;
            return;
        }
    }
    if (context() && !context()->canChange(this))
        return;

    const RelationshipDescription *targetInverse = nullptr;
    if (target) {
        targetInverse = r.inverseIndex >= 0 ? &target->entity()->relationships()[size_t(r.inverseIndex)]
                                            : target->entity()->relationship(r.inverseName);
    }
    // A one-to-one link taken from another object is first removed there.
    if (targetInverse && !targetInverse->toMany) {
        if (ManagedObject *previous = target->toOne(targetInverse->index); previous && previous != this) {
            if (const RelationshipDescription *pr = previous->entity()->relationship(r.name))
                previous->setToOneTracked(*pr, nullptr);
        }
    }
    int oldPosition = -1;
    bool oldOrdered = false;
    if (old) {
        const RelationshipDescription *oldInverse = r.inverseIndex >= 0
            ? &old->entity()->relationships()[size_t(r.inverseIndex)]
            : old->entity()->relationship(r.inverseName);
        if (oldInverse) {
            if (oldInverse->toMany) {
                oldPosition = old->indexInMany(oldInverse->index, this);
                if (oldPosition >= 0) {
                    oldOrdered = oldInverse->ordered;
                    old->removeFromManySet(oldInverse->index, this, oldInverse->ordered);
                }
            } else {
                old->setToOnePrimitive(oldInverse->index, nullptr);
            }
        }
    }
    setToOnePrimitive(r.index, target);
    if (targetInverse) {
        if (targetInverse->toMany)
            target->appendToMany(targetInverse->index, this);
        else
            target->setToOnePrimitive(targetInverse->index, this);
    }
    if (!context())
        return;
    if (UndoManager *undo = context()->undoManager(); undo && context()->recordsUndoFor(this)) {
        const QString name = r.name;
        const QString inverseName = r.inverseName;
        undo->registerUndo([this, name, old, oldPosition, oldOrdered, inverseName]() {
            setToOne(name, old);
            // Put the object back where it was in an ordered relationship.
            if (old && oldOrdered && oldPosition >= 0) {
                if (const RelationshipDescription *inv = old->entity()->relationship(inverseName)) {
                    if (old->removeFromManySet(inv->index, this, true))
                        old->insertIntoManyAt(inv->index, oldPosition, this);
                }
            }
        });
    }
    if (old)
        context()->objectDidChange(old, r.inverseName);
    if (target && targetInverse)
        context()->objectDidChange(target, r.inverseName);
    context()->objectDidChange(this, r.name);
}

void ManagedObject::addToMany(const QString &key, ManagedObject *object)
{
    const RelationshipDescription *r = entity()->relationship(key);
    if (!r || !r->toMany || !object) {
        qCWarning(lcModel).noquote() << entity()->name() << "has no to-many relationship" << key;
        return;
    }
    const RelationshipDescription *inverse = object->entity()->relationship(r->inverseName);
    if (!inverse || inverse->toMany) {
        qCWarning(lcModel).noquote() << "No to-one inverse for" << key << "on" << object->entityName();
        return;
    }
    if (object->toOne(inverse->index) == this)
        return;
    object->setToOneTracked(*inverse, this);
}

void ManagedObject::insertIntoMany(const QString &key, ManagedObject *object, int index)
{
    const RelationshipDescription *r = entity()->relationship(key);
    if (!r || !r->toMany || !object)
        return;
    addToMany(key, object);
    if (!r->ordered)
        return;
    const int current = indexInMany(r->index, object);
    if (current < 0 || current == index)
        return;
    removeFromManySet(r->index, object, true);
    insertIntoManyAt(r->index, index, object);
    if (context()) {
        if (UndoManager *undo = context()->undoManager(); undo && context()->recordsUndoFor(this)) {
            const int relIndex = r->index;
            undo->registerUndo([this, object, current, relIndex, key]() {
                if (removeFromManySet(relIndex, object, true)) {
                    insertIntoManyAt(relIndex, current, object);
                    context()->objectDidChange(this, key);
                }
            });
        }
        context()->objectDidChange(this, key);
    }
}

void ManagedObject::removeFromMany(const QString &key, ManagedObject *object)
{
    const RelationshipDescription *r = entity()->relationship(key);
    if (!r || !r->toMany || !object)
        return;
    const RelationshipDescription *inverse = object->entity()->relationship(r->inverseName);
    if (!inverse || object->toOne(inverse->index) != this)
        return;
    object->setToOneTracked(*inverse, nullptr);
}

void ManagedObject::setToMany(const QString &key, const QList<ManagedObject *> &objects)
{
    const RelationshipDescription *r = entity()->relationship(key);
    if (!r || !r->toMany)
        return;
    const std::vector<ManagedObject *> current = toMany(r->index);
    for (ManagedObject *o : current) {
        if (!objects.contains(o))
            removeFromMany(key, o);
    }
    for (int i = 0; i < objects.size(); ++i) {
        if (r->ordered)
            insertIntoMany(key, objects[i], i);
        else
            addToMany(key, objects[i]);
    }
}

QVariant ManagedObject::computeCachedValue(const QString &key) const
{
    Q_UNUSED(key);
    return QVariant();
}

void ManagedObject::updateCachedValue(const QString &key)
{
    const int index = entity()->attributeIndex(key);
    if (index >= 0)
        setCachedValue(index, computeCachedValue(key));
}

void ManagedObject::setCachedValue(int index, const QVariant &computed)
{
    KW_CHECK(isAttributeIndex(index), return );
    const QVariant value = coerceAttributeValue(computed, entity()->attributes()[size_t(index)].type);
    const AttributeSlot *slot = findSlot(index);
    if (slot ? !slot->holds(value) : value.isValid())
        storeCachedValue(index, value);
}

void ManagedObject::computeAllCachedValues(CachedValues &values) const
{
    for (const AttributeDescription &a : entity()->attributes()) {
        if (a.isCache)
            values.append({a.index, computeCachedValue(a.name)});
    }
}

void ManagedObject::keepChangedCachedValues(CachedValues &values) const
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        CachedValue &v = values[i];
        KW_CHECK(isAttributeIndex(v.attributeIndex), continue);
        v.value = coerceAttributeValue(v.value, entity()->attributes()[size_t(v.attributeIndex)].type);
        const AttributeSlot *slot = findSlot(v.attributeIndex);
        if (slot ? slot->holds(v.value) : !v.value.isValid())
            continue;
        if (kept != i)
            values[kept] = std::move(v);
        ++kept;
    }
    values.resize(kept);
}

void ManagedObject::storeCachedValue(int index, const QVariant &value)
{
    setPrimitive(index, value);
    if (context())
        context()->objectDidChange(this, entity()->attributes()[size_t(index)].name, false);
}

void ManagedObject::storeCachedValues(CachedValue *values, int count)
{
    writeCachedValues(values, count);
    announceCachedValues(values, count);
}

void ManagedObject::writeCachedValues(CachedValue *values, int count)
{
    // New values are mostly additions (a new object's caches): make room for them at once.
    int added = 0;
    for (int i = 0; i < count; ++i)
        added += values[i].value.isValid() && !findSlot(values[i].attributeIndex) ? 1 : 0;
    m_attrs.reserveMore(added);
    for (int i = 0; i < count; ++i) {
        const int index = values[i].attributeIndex;
        m_attrs.set(index, values[i].value, entity()->attributes()[size_t(index)].type);
    }
}

void ManagedObject::announceCachedValues(const CachedValue *values, int count)
{
    if (!context())
        return;
    // An object the bulk changes under way made is dirty, unsaved and touched already, and no text
    // column follows it: telling the context would change nothing.
    if (isMadeInBulk() && context()->isInBulkChanges() && context()->m_textColumns.isEmpty())
        return;
    for (int i = 0; i < count; ++i) {
        const int index = values[i].attributeIndex;
        if (!context()->m_textColumns.isEmpty())
            context()->m_textColumns.valueChanged(this, index, storedValue(index));
        context()->objectDidChange(this, entity()->attributes()[size_t(index)].name, false);
    }
}

ManagedObject *ManagedObject::createChildObject(const QString &entityName, int ownerRelationshipIndex)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return nullptr;
    ManagedObject *child = context->insertNewObject(entityName);
    if (child)
        child->setToOneAt(ownerRelationshipIndex, this);
    return child;
}

void ManagedObject::removeChildObject(ManagedObject *child, int ownerRelationshipIndex)
{
    if (child && child->toOne(ownerRelationshipIndex) == this && managedObjectContext())
        managedObjectContext()->deleteObject(child);
}

void ManagedObject::updateAllCachedValues()
{
    if (!entity()->hasCaches())
        return;
    CachedValues values;
    computeAllCachedValues(values);
    keepChangedCachedValues(values);
    storeCachedValues(values.data(), int(values.size()));
}

void ManagedObject::announceDerivedChange(const QString &key)
{
    if (context())
        context()->objectDidChange(this, key, false);
    else
        didChangeValueForKey(key);
}

QVariant ManagedObject::valueForKey(const QString &key) const
{
    if (const int a = entity()->attributeIndex(key); a >= 0)
        return attributeValue(a);
    if (const RelationshipDescription *r = entity()->relationship(key)) {
        if (!r->toMany)
            return kvcVariant(toOne(r->index));
        QVariantList list;
        const auto &items = toMany(r->index);
        list.reserve(qsizetype(items.size()));
        for (ManagedObject *o : items)
            list.append(kvcVariant(o));
        return list;
    }
    if (const DerivedKeyDescription *d = entity()->derivedKey(key))
        return d->getter(this);
    if (key == QLatin1String("uniqueID"))
        return uniqueID();
    if (key == QLatin1String("objectIDString"))
        return objectIDString();
    if (key == QLatin1String("self"))
        return kvcVariant(this);
    if (key == QLatin1String("entity"))
        return kvcVariant(entity());
    if (key == QLatin1String("entityName"))
        return entity()->name();
    if (key == QLatin1String("isDeleted"))
        return isDeleted();
    if (key == QLatin1String("isInserted"))
        return isInserted();
    return valueForUndefinedKey(key);
}

void ManagedObject::setValueForKey(const QVariant &value, const QString &key)
{
    if (const int a = entity()->attributeIndex(key); a >= 0) {
        setAttributeValue(a, value);
        return;
    }
    if (const RelationshipDescription *r = entity()->relationship(key)) {
        if (!r->toMany) {
            setToOneTracked(*r, dynamic_cast<ManagedObject *>(kvcObject(value)));
        } else {
            QList<ManagedObject *> objects;
            for (const QVariant &v : value.toList()) {
                if (auto *o = dynamic_cast<ManagedObject *>(kvcObject(v)))
                    objects.append(o);
            }
            setToMany(key, objects);
        }
        return;
    }
    if (const DerivedKeyDescription *d = entity()->derivedKey(key); d && d->setter) {
        d->setter(this, value);
        return;
    }
    if (key == QLatin1String("uniqueID")) {
        setUniqueUuid(QUuid::fromString(value.toString()));
        return;
    }
    setValueForUndefinedKey(value, key);
}

namespace {
void collectAlongPath(
    ManagedObject *object, const QStringList &path, int step, QList<ManagedObject *> &objects)
{
    if (step == path.size()) {
        if (!objects.contains(object))
            objects.append(object);
        return;
    }
    const RelationshipDescription *r = object->entity()->relationship(path[step]);
    if (!r)
        return;
    if (r->toMany) {
        for (ManagedObject *o : object->toMany(r->index))
            collectAlongPath(o, path, step + 1, objects);
    } else if (ManagedObject *o = object->toOne(r->index)) {
        collectAlongPath(o, path, step + 1, objects);
    }
}
} // namespace

void ManagedObject::collectObjectsAlongPath(
    const QStringList &relationshipNames, QList<ManagedObject *> &objects) const
{
    collectAlongPath(const_cast<ManagedObject *>(this), relationshipNames, 0, objects);
}

static_assert(sizeof(ManagedObject) <= 56, "a managed object takes at most fifty-six bytes");
