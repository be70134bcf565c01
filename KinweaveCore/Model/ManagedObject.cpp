#include "KinweaveCore/Model/ManagedObject.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelLogging.h"
#include "KinweaveCore/Model/ObjectArena.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "platform/SoftCheck.h"

#include <algorithm>

namespace {
const std::vector<ManagedObject *> &emptyObjects()
{
    static const std::vector<ManagedObject *> empty;
    return empty;
}
constexpr int kIndexThreshold = 48;
} // namespace

// ToManySet ----------------------------------------------------------------------------------------

bool ToManySet::contains(ManagedObject *object) const
{
    return indexOf(object) >= 0;
}

int ToManySet::indexOf(ManagedObject *object) const
{
    // Large sets get a position index on first lookup; appends alone never need one.
    if (!m_positions && m_items.size() > size_t(kIndexThreshold))
        const_cast<ToManySet *>(this)->buildIndex();
    if (m_positions)
        return m_positions->value(object, -1);
    auto it = std::find(m_items.begin(), m_items.end(), object);
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void ToManySet::buildIndex()
{
    m_positions = std::make_unique<QHash<ManagedObject *, int>>();
    m_positions->reserve(qsizetype(m_items.size() * 2));
    for (size_t i = 0; i < m_items.size(); ++i)
        m_positions->insert(m_items[i], int(i));
}

void ToManySet::append(ManagedObject *object)
{
    m_items.push_back(object);
    if (m_positions)
        m_positions->insert(object, int(m_items.size() - 1));
}

void ToManySet::insert(int index, ManagedObject *object)
{
    index = std::clamp(index, 0, int(m_items.size()));
    m_items.insert(m_items.begin() + index, object);
    m_positions.reset();
}

bool ToManySet::remove(ManagedObject *object, bool keepOrder)
{
    const int i = indexOf(object);
    if (i < 0)
        return false;
    if (keepOrder) {
        m_items.erase(m_items.begin() + i);
        m_positions.reset();
        return true;
    }
    ManagedObject *last = m_items.back();
    m_items[size_t(i)] = last;
    m_items.pop_back();
    if (m_positions) {
        m_positions->remove(object);
        if (last != object)
            m_positions->insert(last, i);
    }
    return true;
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

ManagedObject::~ManagedObject()
{
    // The slot array itself belongs to the context's arena.
    if (m_relationships) {
        for (const RelationshipDescription &r : m_entity->relationships()) {
            if (r.toMany)
                delete static_cast<ToManySet *>(m_relationships[r.index]);
        }
    }
}

void ManagedObject::initialize(
    const EntityDescription *entity, ManagedObjectContext *context, ObjectArena &arena)
{
    m_entity = entity;
    m_context = context;
    const size_t count = entity->relationships().size();
    if (count)
        m_relationships = arena.allocateSlots(count);
}

ManagedObjectContext *ManagedObject::managedObjectContext() const
{
    return (m_flags & DeletionSaved) ? nullptr : m_context;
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
    if (uuid.isNull() || !m_context || !m_context->canChange(this) || uuid == m_uuid)
        return;
    const QUuid previous = m_uuid;
    m_uuid = uuid;
    m_context->uniqueIdentifierChanged(this, previous);
    m_context->objectDidChange(this, QStringLiteral("uniqueID"), false);
}

QString ManagedObject::objectIDString() const
{
    return m_context ? m_context->idForObject(this) : QString();
}

ManagedObject::AttributeStore::~AttributeStore()
{
    for (quint16 i = 0; i < m_size; ++i)
        m_data[i].~AttrSlot();
    if (m_heap)
        ::operator delete(m_data);
}

const QVariant *ManagedObject::AttributeStore::find(int index) const
{
    for (quint16 i = 0; i < m_size; ++i) {
        if (m_data[i].index == index)
            return &m_data[i].value;
    }
    return nullptr;
}

void ManagedObject::AttributeStore::set(int index, const QVariant &value)
{
    set(index, QVariant(value));
}

void ManagedObject::AttributeStore::set(int index, QVariant &&value)
{
    for (quint16 i = 0; i < m_size; ++i) {
        if (m_data[i].index != index)
            continue;
        if (value.isValid()) {
            m_data[i].value = std::move(value);
        } else {
            for (quint16 j = i; j + 1 < m_size; ++j)
                m_data[j] = std::move(m_data[j + 1]);
            m_data[--m_size].~AttrSlot();
        }
        return;
    }
    if (!value.isValid())
        return;
    if (m_size == m_capacity) {
        // Records get a handful of values at once; start with room for them.
        reserveMore(std::max(6, m_capacity * 2 + 4) - m_size);
    }
    new (m_data + m_size) AttrSlot {index, std::move(value)};
    ++m_size;
}

void ManagedObject::AttributeStore::reserveMore(int count)
{
    if (m_size + count <= m_capacity)
        return;
    const quint16 capacity = quint16(m_size + count);
    auto *data = static_cast<AttrSlot *>(::operator new(sizeof(AttrSlot) * capacity));
    for (quint16 i = 0; i < m_size; ++i) {
        new (data + i) AttrSlot(std::move(m_data[i]));
        m_data[i].~AttrSlot();
    }
    if (m_heap)
        ::operator delete(m_data);
    m_data = data;
    m_capacity = capacity;
    m_heap = true;
}

void ManagedObject::AttributeStore::adopt(AttrSlot *items, int count)
{
    Q_ASSERT(m_size == 0 && !m_heap);
    m_data = items;
    m_size = quint16(count);
    m_capacity = quint16(count);
}

const QVariant *ManagedObject::findSlot(int index) const
{
    return m_attrs.find(index);
}

void ManagedObject::setPrimitive(int index, const QVariant &value)
{
    m_attrs.set(index, value);
    if (m_context && !m_context->m_textColumns.isEmpty())
        m_context->m_textColumns.valueChanged(this, index, value);
}

bool ManagedObject::hasStoredValue(int attributeIndex) const
{
    KW_CHECK(isAttributeIndex(attributeIndex), return false);
    return findSlot(attributeIndex) != nullptr;
}

QVariant ManagedObject::attributeValue(int attributeIndex) const
{
    KW_CHECK(isAttributeIndex(attributeIndex), return QVariant());
    if (const QVariant *v = findSlot(attributeIndex))
        return *v;
    return m_entity->attributes()[size_t(attributeIndex)].defaultValue;
}

QVariant ManagedObject::attributeValue(const QString &key) const
{
    const int index = m_entity->attributeIndex(key);
    if (index < 0) {
        qCWarning(lcModel).noquote() << m_entity->name() << "has no attribute" << key;
        return QVariant();
    }
    return attributeValue(index);
}

void ManagedObject::setAttributeValue(const QString &key, const QVariant &value)
{
    const int index = m_entity->attributeIndex(key);
    if (index < 0) {
        qCWarning(lcModel).noquote() << m_entity->name() << "has no attribute" << key;
        return;
    }
    setAttributeValue(index, value);
}

void ManagedObject::setAttributeValue(int attributeIndex, const QVariant &value)
{
    KW_CHECK(isAttributeIndex(attributeIndex), return );
    const AttributeDescription &a = m_entity->attributes()[size_t(attributeIndex)];
    const QVariant coerced = coerceAttributeValue(value, a.type);
    const QVariant *slot = findSlot(attributeIndex);
    const QVariant old = slot ? *slot : QVariant();
    if (kvcValuesEqual(old, coerced))
        return;
    // Writing the default into an unset attribute changes nothing a reader can see.
    if (!slot && coerced.isValid() && a.defaultValue.isValid() && kvcValuesEqual(coerced, a.defaultValue)
        && !a.isCache)
        return;
    if (m_context && !m_context->canChange(this))
        return;
    setPrimitive(attributeIndex, coerced);
    if (!m_context)
        return;
    if (UndoManager *undo = m_context->undoManager(); undo && !m_context->isInBulkChanges()) {
        undo->registerUndo([this, attributeIndex, old]() { setAttributeValue(attributeIndex, old); });
    }
    m_context->objectDidChange(this, a.name);
}

ManagedObject *ManagedObject::toOne(int relationshipIndex) const
{
    KW_CHECK(isRelationshipIndex(relationshipIndex, false), return nullptr);
    return static_cast<ManagedObject *>(m_relationships[relationshipIndex]);
}

ManagedObject *ManagedObject::toOne(const QString &key) const
{
    const RelationshipDescription *r = m_entity->relationship(key);
    if (!r || r->toMany) {
        qCWarning(lcModel).noquote() << m_entity->name() << "has no to-one relationship" << key;
        return nullptr;
    }
    return toOne(r->index);
}

ToManySet *ManagedObject::manySet(int relationshipIndex, bool create)
{
    auto *set = static_cast<ToManySet *>(m_relationships[relationshipIndex]);
    if (!set && create) {
        set = new ToManySet;
        m_relationships[relationshipIndex] = set;
    }
    return set;
}

const std::vector<ManagedObject *> &ManagedObject::toMany(int relationshipIndex) const
{
    KW_CHECK(isRelationshipIndex(relationshipIndex, true), return emptyObjects());
    const auto *set = static_cast<const ToManySet *>(m_relationships[relationshipIndex]);
    return set ? set->items() : emptyObjects();
}

const std::vector<ManagedObject *> &ManagedObject::toMany(const QString &key) const
{
    const RelationshipDescription *r = m_entity->relationship(key);
    if (!r || !r->toMany) {
        qCWarning(lcModel).noquote() << m_entity->name() << "has no to-many relationship" << key;
        return emptyObjects();
    }
    return toMany(r->index);
}

int ManagedObject::countOf(const QString &toManyKey) const
{
    return int(toMany(toManyKey).size());
}

void ManagedObject::setToOnePrimitive(int relationshipIndex, ManagedObject *target)
{
    m_relationships[relationshipIndex] = target;
}

void ManagedObject::setToOne(const QString &key, ManagedObject *target)
{
    const RelationshipDescription *r = m_entity->relationship(key);
    if (!r || r->toMany) {
        qCWarning(lcModel).noquote() << m_entity->name() << "has no to-one relationship" << key;
        return;
    }
    setToOneTracked(*r, target);
}

void ManagedObject::setToOneAt(int relationshipIndex, ManagedObject *target)
{
    KW_CHECK(isRelationshipIndex(relationshipIndex, false), return );
    setToOneTracked(m_entity->relationships()[size_t(relationshipIndex)], target);
}

void ManagedObject::setToOneTracked(const RelationshipDescription &r, ManagedObject *target)
{
    ManagedObject *old = toOne(r.index);
    if (old == target)
        return;
    if (target) {
        if (r.destination && !target->entity()->isKindOfEntity(r.destination)) {
            qCWarning(lcModel).noquote()
                << "A" << target->entityName() << "cannot be the" << r.name << "of a" << entityName();
            return;
        }
        if (target->m_context != m_context) {
            qCWarning(lcModel).noquote() << "Objects of two contexts cannot be related:" << r.name;
            return;
        }
        if (target->isDeleted()) {
            qCWarning(lcModel).noquote() << "A deleted object cannot be related:" << r.name;
            return;
        }
    }
    if (m_context && !m_context->canChange(this))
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
                if (ToManySet *set = old->manySet(oldInverse->index, false)) {
                    oldOrdered = oldInverse->ordered;
                    oldPosition = set->indexOf(this);
                    set->remove(this, oldInverse->ordered);
                }
            } else {
                old->setToOnePrimitive(oldInverse->index, nullptr);
            }
        }
    }
    setToOnePrimitive(r.index, target);
    if (targetInverse) {
        if (targetInverse->toMany)
            target->manySet(targetInverse->index, true)->append(this);
        else
            target->setToOnePrimitive(targetInverse->index, this);
    }
    if (!m_context)
        return;
    if (UndoManager *undo = m_context->undoManager(); undo && !m_context->isInBulkChanges()) {
        const QString name = r.name;
        const QString inverseName = r.inverseName;
        undo->registerUndo([this, name, old, oldPosition, oldOrdered, inverseName]() {
            setToOne(name, old);
            // Put the object back where it was in an ordered relationship.
            if (old && oldOrdered && oldPosition >= 0) {
                if (const RelationshipDescription *inv = old->entity()->relationship(inverseName)) {
                    if (ToManySet *set = old->manySet(inv->index, false); set && set->remove(this, true))
                        set->insert(oldPosition, this);
                }
            }
        });
    }
    if (old)
        m_context->objectDidChange(old, r.inverseName);
    if (target && targetInverse)
        m_context->objectDidChange(target, r.inverseName);
    m_context->objectDidChange(this, r.name);
}

void ManagedObject::addToMany(const QString &key, ManagedObject *object)
{
    const RelationshipDescription *r = m_entity->relationship(key);
    if (!r || !r->toMany || !object) {
        qCWarning(lcModel).noquote() << m_entity->name() << "has no to-many relationship" << key;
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
    const RelationshipDescription *r = m_entity->relationship(key);
    if (!r || !r->toMany || !object)
        return;
    addToMany(key, object);
    ToManySet *set = manySet(r->index, false);
    if (!set || !r->ordered)
        return;
    const int current = set->indexOf(object);
    if (current < 0 || current == index)
        return;
    set->remove(object, true);
    set->insert(index, object);
    if (m_context) {
        if (UndoManager *undo = m_context->undoManager(); undo && !m_context->isInBulkChanges()) {
            const int relIndex = r->index;
            undo->registerUndo([this, object, current, relIndex, key]() {
                if (ToManySet *s = manySet(relIndex, false); s && s->remove(object, true)) {
                    s->insert(current, object);
                    m_context->objectDidChange(this, key);
                }
            });
        }
        m_context->objectDidChange(this, key);
    }
}

void ManagedObject::removeFromMany(const QString &key, ManagedObject *object)
{
    const RelationshipDescription *r = m_entity->relationship(key);
    if (!r || !r->toMany || !object)
        return;
    const RelationshipDescription *inverse = object->entity()->relationship(r->inverseName);
    if (!inverse || object->toOne(inverse->index) != this)
        return;
    object->setToOneTracked(*inverse, nullptr);
}

void ManagedObject::setToMany(const QString &key, const QList<ManagedObject *> &objects)
{
    const RelationshipDescription *r = m_entity->relationship(key);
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
    const int index = m_entity->attributeIndex(key);
    if (index >= 0)
        setCachedValue(index, computeCachedValue(key));
}

void ManagedObject::setCachedValue(int index, const QVariant &computed)
{
    KW_CHECK(isAttributeIndex(index), return );
    const QVariant value = coerceAttributeValue(computed, m_entity->attributes()[size_t(index)].type);
    const QVariant *slot = findSlot(index);
    if (!kvcValuesEqual(slot ? *slot : QVariant(), value))
        storeCachedValue(index, value);
}

void ManagedObject::computeAllCachedValues(CachedValues &values) const
{
    for (const AttributeDescription &a : m_entity->attributes()) {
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
        v.value = coerceAttributeValue(v.value, m_entity->attributes()[size_t(v.attributeIndex)].type);
        const QVariant *slot = findSlot(v.attributeIndex);
        if (kvcValuesEqual(slot ? *slot : QVariant(), v.value))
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
    if (m_context)
        m_context->objectDidChange(this, m_entity->attributes()[size_t(index)].name, false);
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
    for (int i = 0; i < count; ++i)
        m_attrs.set(values[i].attributeIndex, std::move(values[i].value));
}

void ManagedObject::announceCachedValues(const CachedValue *values, int count)
{
    if (!m_context)
        return;
    for (int i = 0; i < count; ++i) {
        const int index = values[i].attributeIndex;
        if (!m_context->m_textColumns.isEmpty()) {
            const QVariant *slot = findSlot(index);
            m_context->m_textColumns.valueChanged(this, index, slot ? *slot : QVariant());
        }
        m_context->objectDidChange(this, m_entity->attributes()[size_t(index)].name, false);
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
    if (!m_entity->hasCaches())
        return;
    CachedValues values;
    computeAllCachedValues(values);
    keepChangedCachedValues(values);
    storeCachedValues(values.data(), int(values.size()));
}

void ManagedObject::announceDerivedChange(const QString &key)
{
    if (m_context)
        m_context->objectDidChange(this, key, false);
    else
        didChangeValueForKey(key);
}

QVariant ManagedObject::valueForKey(const QString &key) const
{
    if (const int a = m_entity->attributeIndex(key); a >= 0)
        return attributeValue(a);
    if (const RelationshipDescription *r = m_entity->relationship(key)) {
        if (!r->toMany)
            return kvcVariant(toOne(r->index));
        QVariantList list;
        const auto &items = toMany(r->index);
        list.reserve(qsizetype(items.size()));
        for (ManagedObject *o : items)
            list.append(kvcVariant(o));
        return list;
    }
    if (const DerivedKeyDescription *d = m_entity->derivedKey(key))
        return d->getter(this);
    if (key == QLatin1String("uniqueID"))
        return uniqueID();
    if (key == QLatin1String("objectIDString"))
        return objectIDString();
    if (key == QLatin1String("self"))
        return kvcVariant(this);
    if (key == QLatin1String("entity"))
        return kvcVariant(m_entity);
    if (key == QLatin1String("entityName"))
        return m_entity->name();
    if (key == QLatin1String("isDeleted"))
        return isDeleted();
    if (key == QLatin1String("isInserted"))
        return isInserted();
    return valueForUndefinedKey(key);
}

void ManagedObject::setValueForKey(const QVariant &value, const QString &key)
{
    if (const int a = m_entity->attributeIndex(key); a >= 0) {
        setAttributeValue(a, value);
        return;
    }
    if (const RelationshipDescription *r = m_entity->relationship(key)) {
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
    if (const DerivedKeyDescription *d = m_entity->derivedKey(key); d && d->setter) {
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
