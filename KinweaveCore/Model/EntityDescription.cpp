/*
 * Builds the description of the data model once, in memory, and answers lookups on it. Model
 * classes queue constructors, derived keys and cache dependencies by entity name; the first call
 * of ManagedObjectModel::shared() then builds the model, where finish() and finishCaches() turn
 * names into pointers, indices, slots and masks. Later passes read what earlier ones filled in, so
 * their order matters. addDependency() reverses key paths, so that a changed key leads back to the
 * objects whose values depend on it. The finished model is handed out as const.
 */
#include "KinweaveCore/Model/EntityDescription.h"

#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ModelLogging.h"

namespace {

// The entity is named by string because its EntityDescription does not exist yet when a static
// initialiser registers the class; finish() looks the name up.
struct PendingClass
{
    QString entity;
    ObjectConstructor constructor;
    // Size of the class alone; the relationship slots are laid out behind it.
    size_t size;
    size_t alignment;
};
struct PendingDerived
{
    QString entity;
    DerivedKeyDescription key;
};
// Queued from two places: EntityBuilder::cache() and registerCacheDependencies().
struct PendingCacheDependencies
{
    QString entity;
    QString key;
    QStringList dependencies;
};

// Filled by static initialisers of the model classes, before the model is built.
QList<PendingClass> &pendingClasses()
{
    // A function-local static is constructed on first use, so registrations work in whatever order
    // the static initialisers of different source files run. A plain global list could still be
    // unconstructed at that point.
    static QList<PendingClass> list;
    return list;
}
QList<PendingDerived> &pendingDerived()
{
    static QList<PendingDerived> list;
    return list;
}
QList<PendingCacheDependencies> &pendingCaches()
{
    static QList<PendingCacheDependencies> list;
    return list;
}

const QList<EntityDescription::Dependent> &emptyDependents()
{
    // dependentsOfKey() returns a reference, so a miss needs a list that outlives the call.
    static const QList<EntityDescription::Dependent> empty;
    return empty;
}

} // namespace

// Walks from this entity up to its root, so an entity is a kind of itself. A null argument matches
// nothing and gives false.
bool EntityDescription::isKindOfEntity(const EntityDescription *other) const
{
    for (const EntityDescription *e = this; e; e = e->m_superentity) {
        if (e == other)
            return true;
    }
    return false;
}

bool EntityDescription::isKindOfEntity(const QString &entityName) const
{
    for (const EntityDescription *e = this; e; e = e->m_superentity) {
        if (e->m_name == entityName)
            return true;
    }
    return false;
}

// The name goes through the hash that finish() fills, so lookups before that find nothing. The
// result points into the entity's vector and would dangle if the vector grew later.
const AttributeDescription *EntityDescription::attribute(const QString &name) const
{
    const int i = attributeIndex(name);
    return i < 0 ? nullptr : &m_attributes[size_t(i)];
}

const RelationshipDescription *EntityDescription::relationship(const QString &name) const
{
    const int i = relationshipIndex(name);
    return i < 0 ? nullptr : &m_relationships[size_t(i)];
}

const DerivedKeyDescription *EntityDescription::derivedKey(const QString &name) const
{
    auto it = m_derived.constFind(name);
    return it == m_derived.cend() ? nullptr : &it.value();
}

const QList<EntityDescription::Dependent> &EntityDescription::dependentsOfKey(const QString &key) const
{
    auto it = m_dependents.constFind(key);
    return it == m_dependents.cend() ? emptyDependents() : it.value();
}

// Gives each to-one relationship its byte offset behind the object's own members and sets the
// total size. It reads the slot numbers and counts, so the relationships must be numbered first.
// With eight-byte pointers, size 20, a to-many table and three to-one slots, the gap is at 20, the
// table at 24, the slots at 20, 32 and 36, and the total is 40. With size 24 there is no gap: the
// table is at 24, the slots at 32, 36 and 40, and the total is 44.
void EntityDescription::layOutRelationshipSlots()
{
    // The table of to-many sets stands aligned to eight; a four-byte gap in front of it (a class
    // ending on four bytes) takes the first to-one slot.
    size_t end = m_objectSize;
    size_t gap = 0;
    if (m_toManyCount > 0) {
        // Adding four reaches a multiple of eight only when the class size is a multiple of four.
        if (end % 8) {
            gap = end;
            end += 4;
        }
        m_manySetsOffset = end;
        end += sizeof(void *);
    }
    // Ordered by slot number. To-one slots run from 0 to m_toOneCount - 1 without holes, so each
    // entry receives a pointer.
    std::vector<RelationshipDescription *> toOnes(static_cast<size_t>(m_toOneCount));
    for (RelationshipDescription &r : m_relationships) {
        if (!r.toMany)
            toOnes[size_t(r.slot)] = &r;
    }
    for (RelationshipDescription *r : toOnes) {
        // Zero stands for no gap. Clearing it after the first slot sends the following ones behind
        // the table.
        if (gap) {
            r->offset = int(gap);
            gap = 0;
        } else {
            r->offset = int(end);
            end += sizeof(quint32);
        }
    }
    m_objectBytes = end;
}

// An unknown key gives an invalid QVariant, not an error.
QVariant EntityDescription::valueForKey(const QString &key) const
{
    if (key == QLatin1String("name"))
        return m_name;
    if (key == QLatin1String("superentity"))
        return kvcVariant(m_superentity);
    if (key == QLatin1String("isAbstract"))
        return m_abstract;
    return QVariant();
}

// The order of the builder calls decides the order of the attributes and so their index, which
// stays -1 until finish() numbers them.
EntityBuilder &EntityBuilder::attr(const QString &name, AttributeType type, const QVariant &defaultValue)
{
    AttributeDescription a;
    a.name = name;
    a.type = type;
    a.defaultValue = defaultValue;
    m_entity->m_attributes.push_back(a);
    return *this;
}

// Marks the attribute at once but queues its dependencies, because their paths may cross entities
// that are not defined yet.
EntityBuilder &EntityBuilder::cache(const QString &name, AttributeType type, const QStringList &dependencies)
{
    AttributeDescription a;
    a.name = name;
    a.type = type;
    a.isCache = true;
    m_entity->m_attributes.push_back(a);
    pendingCaches().append({m_entity->m_name, name, dependencies});
    return *this;
}

// Destination and inverse stay names here, so two entities can refer to each other whichever is
// defined first.
EntityBuilder &EntityBuilder::toOne(
    const QString &name, const QString &destination, const QString &inverse, DeleteRule rule)
{
    RelationshipDescription r;
    r.name = name;
    r.destinationName = destination;
    r.inverseName = inverse;
    r.toMany = false;
    r.deleteRule = rule;
    m_entity->m_relationships.push_back(r);
    return *this;
}

EntityBuilder &EntityBuilder::toMany(
    const QString &name, const QString &destination, const QString &inverse, DeleteRule rule, bool ordered)
{
    RelationshipDescription r;
    r.name = name;
    r.destinationName = destination;
    r.inverseName = inverse;
    r.toMany = true;
    r.ordered = ordered;
    r.deleteRule = rule;
    m_entity->m_relationships.push_back(r);
    return *this;
}

// finish() applies the queue in order, so a second registration for an entity replaces the first.
// It reads the queue once; a class registered after the model is built has no effect.
void ManagedObjectModel::registerClass(
    const QString &entityName, ObjectConstructor constructor, size_t size, size_t alignment)
{
    pendingClasses().append({entityName, constructor, size, alignment});
}

void ManagedObjectModel::registerDerivedKey(const QString &entityName, const QString &key,
    DerivedGetter getter, const QStringList &dependencies, DerivedSetter setter)
{
    DerivedKeyDescription d;
    d.name = key;
    d.getter = getter;
    d.setter = setter;
    d.dependencies = dependencies;
    pendingDerived().append({entityName, d});
}

void ManagedObjectModel::registerCacheDependencies(
    const QString &entityName, const QString &key, const QStringList &dependencies)
{
    pendingCaches().append({entityName, key, dependencies});
}

const ManagedObjectModel &ManagedObjectModel::shared()
{
    static const ManagedObjectModel model;
    return model;
}

ManagedObjectModel::ManagedObjectModel()
{
    // The table comes first because finish() works on the entities and on the pending cache list.
    // finishCaches() needs the dependents and relationship indices that finish() leaves behind.
    defineTable();
    finish();
    finishCaches();
}

// The model lives until the program ends; freeing it then keeps the leak checker's report to
// real leaks.
ManagedObjectModel::~ManagedObjectModel()
{
    // m_ordered, m_concrete and the pointers between entities refer to these same objects, so only
    // this map frees them.
    qDeleteAll(m_entities);
}

EntityBuilder ManagedObjectModel::entityBuilder(const QString &name, const QString &superName, bool abstract)
{
    auto *entity = new EntityDescription;
    entity->m_name = name;
    entity->m_superName = superName;
    entity->m_abstract = abstract;
    Q_ASSERT(!m_entities.contains(name));
    m_entities.insert(name, entity);
    // The table order is kept beside the hash, whose iteration order is not defined, because
    // finish() needs parents ahead of their children.
    m_ordered.append(entity);
    return EntityBuilder(entity);
}

void ManagedObjectModel::finish()
{
    // The hierarchy: parents are defined before their children in the table.
    for (const EntityDescription *constEntity : std::as_const(m_ordered)) {
        // The list holds const pointers because it is also handed out by allEntities(). The
        // objects were created non-const, so the cast is allowed.
        auto *entity = const_cast<EntityDescription *>(constEntity);
        if (entity->m_superName.isEmpty())
            continue;
        EntityDescription *super = m_entities.value(entity->m_superName);
        Q_ASSERT_X(super, "ManagedObjectModel", qPrintable(entity->m_superName));
        entity->m_superentity = super;
        super->m_subentities.append(entity);
        // The parent was merged earlier, so this copy already holds what it inherited itself. With
        // three inherited attributes and two own ones, the own ones end up at index 3 and 4.
        std::vector<AttributeDescription> attributes = super->m_attributes;
        attributes.insert(attributes.end(), entity->m_attributes.begin(), entity->m_attributes.end());
        entity->m_attributes = std::move(attributes);
        std::vector<RelationshipDescription> relationships = super->m_relationships;
        relationships.insert(
            relationships.end(), entity->m_relationships.begin(), entity->m_relationships.end());
        entity->m_relationships = std::move(relationships);
    }
    for (const EntityDescription *constEntity : std::as_const(m_ordered)) {
        auto *entity = const_cast<EntityDescription *>(constEntity);
        // If an entity repeats an inherited name, both entries stay in the vector and the name
        // leads to the later one, its own.
        for (size_t i = 0; i < entity->m_attributes.size(); ++i) {
            entity->m_attributes[i].index = int(i);
            entity->m_attributeIndex.insert(entity->m_attributes[i].name, int(i));
        }
        // To-one and to-many slots are counted separately: the sequence to-one, to-many, to-one
        // gets indices 0, 1, 2 and slots 0, 0, 1.
        for (size_t i = 0; i < entity->m_relationships.size(); ++i) {
            RelationshipDescription &r = entity->m_relationships[i];
            r.index = int(i);
            // Inherited relationships come first, so a slot is the same in every subentity.
            r.slot = r.toMany ? entity->m_toManyCount++ : entity->m_toOneCount++;
            // Null for "ManagedObject", which accepts any entity; the later passes test for this
            // null.
            r.destination = m_entities.value(r.destinationName);
            Q_ASSERT_X(r.destination || r.destinationName == QLatin1String("ManagedObject"),
                "ManagedObjectModel", qPrintable(entity->m_name + QLatin1Char('.') + r.name));
            entity->m_relationshipIndex.insert(r.name, int(i));
        }
        // The index is also the bit position in the 64-bit destinationMask, hence the limit:
        // shifting by 64 or more is undefined.
        if (!entity->m_abstract) {
            entity->m_concreteIndex = int(m_concrete.size());
            m_concrete.append(entity);
            Q_ASSERT_X(m_concrete.size() <= 64, "ManagedObjectModel", "destination masks hold 64 entities");
        }
        Q_ASSERT_X(entity->m_toManyCount <= 32, "ManagedObjectModel", "to-many tables hold 32 sets");
    }
    // Needs the complete concrete list and the relationship indices of all entities, so it cannot
    // be merged into the pass above: a destination may stand further down the table.
    for (const EntityDescription *constEntity : std::as_const(m_ordered)) {
        auto *entity = const_cast<EntityDescription *>(constEntity);
        for (RelationshipDescription &r : entity->m_relationships) {
            // If the concrete entities at or below the destination have indices 2 and 5, the mask
            // is 4 + 32 = 36. A null destination sets the bit of each concrete entity.
            for (const EntityDescription *c : std::as_const(m_concrete)) {
                if (!r.destination || c->isKindOfEntity(r.destination))
                    r.destinationMask |= quint64(1) << c->m_concreteIndex;
            }
            if (!r.destination)
                continue;
            if (const RelationshipDescription *inverse = r.destination->relationship(r.inverseName)) {
                r.inverseIndex = inverse->index;
                r.inverseToMany = inverse->toMany;
            }
        }
        for (const EntityDescription *e : std::as_const(m_concrete)) {
            if (e->isKindOfEntity(entity))
                entity->m_concreteEntities.append(e);
        }
#ifndef QT_NO_DEBUG
        // Every relationship has an inverse and no relationship is many-to-many: the store keeps
        // relationships as foreign keys on the to-one side.
        for (const RelationshipDescription &r : entity->m_relationships) {
            if (!r.destination)
                continue;
            const RelationshipDescription *inverse = r.destination->relationship(r.inverseName);
            Q_ASSERT_X(inverse, "ManagedObjectModel", qPrintable(entity->m_name + QLatin1Char('.') + r.name));
            Q_ASSERT_X(!(inverse->toMany && r.toMany), "ManagedObjectModel", qPrintable(r.name));
        }
#endif
    }

    // An entity without a registered class keeps a null constructor, and its relationships keep
    // offset -1.
    for (const PendingClass &c : std::as_const(pendingClasses())) {
        EntityDescription *entity = m_entities.value(c.entity);
        if (entity) {
            entity->m_constructor = c.constructor;
            entity->m_objectSize = c.size;
            entity->m_objectAlignment = c.alignment;
            entity->layOutRelationshipSlots();
        } else
            qCWarning(lcModel) << "Model class for unknown entity" << c.entity;
    }
    // Derived keys are inherited: an entity sees its own and those of its superentities, its own first.
    for (const PendingDerived &d : std::as_const(pendingDerived())) {
        EntityDescription *entity = m_entities.value(d.entity);
        if (!entity) {
            qCWarning(lcModel) << "Derived key for unknown entity" << d.entity << d.key.name;
            continue;
        }
        entity->m_derived.insert(d.key.name, d.key);
    }
    for (const EntityDescription *constEntity : std::as_const(m_ordered)) {
        auto *entity = const_cast<EntityDescription *>(constEntity);
        // Goes from the nearest superentity upwards and keeps what is already there, so a closer
        // definition of a key hides one further up.
        for (const EntityDescription *super = entity->m_superentity; super; super = super->m_superentity) {
            for (auto it = super->m_derived.cbegin(); it != super->m_derived.cend(); ++it) {
                if (!entity->m_derived.contains(it.key()))
                    entity->m_derived.insert(it.key(), it.value());
            }
        }
    }
    // Dependencies: registered on the entity that declares the derived key; applied to it and to its
    // subentities (which may override the key with the same dependencies).
    for (const EntityDescription *constEntity : std::as_const(m_ordered)) {
        auto *entity = const_cast<EntityDescription *>(constEntity);
        // m_derived must already include the inherited keys here, so that a subentity is entered
        // as an owner too.
        for (const DerivedKeyDescription &d : std::as_const(entity->m_derived)) {
            for (const QString &path : d.dependencies)
                addDependency(entity, d.name, path, false);
        }
    }
    for (const PendingCacheDependencies &c : std::as_const(pendingCaches())) {
        EntityDescription *declaring = m_entities.value(c.entity);
        if (!declaring)
            continue;
        // Cache dependencies are not part of m_derived, so their inheritance is handled here, by
        // visiting the declaring entity and those below it.
        for (const EntityDescription *e : std::as_const(m_ordered)) {
            if (!e->isKindOfEntity(declaring))
                continue;
            for (const QString &path : c.dependencies)
                addDependency(const_cast<EntityDescription *>(e), c.key, path, true);
        }
    }
    // A dependent registered on an entity also applies to objects of its subentities.
    for (const EntityDescription *constEntity : std::as_const(m_ordered)) {
        auto *entity = const_cast<EntityDescription *>(constEntity);
        // dependentsOfKey() looks only in the entity's own table, so entries made on a superentity
        // have to be copied down.
        for (const EntityDescription *super = entity->m_superentity; super; super = super->m_superentity) {
            for (auto it = super->m_dependents.cbegin(); it != super->m_dependents.cend(); ++it) {
                QList<EntityDescription::Dependent> &mine = entity->m_dependents[it.key()];
                for (const EntityDescription::Dependent &dep : it.value()) {
                    bool present = false;
                    // A derived key inherited by a subentity has already left the same entry in
                    // both tables; without this check it would be listed twice.
                    for (const EntityDescription::Dependent &m : std::as_const(mine))
                        present = present || (m.ownerKey == dep.ownerKey && m.pathToOwner == dep.pathToOwner);
                    if (!present)
                        mine.append(dep);
                }
            }
        }
    }
}

void ManagedObjectModel::finishCaches()
{
    for (const EntityDescription *constEntity : std::as_const(m_ordered)) {
        auto *entity = const_cast<EntityDescription *>(constEntity);
        // The attributes include inherited ones, so a cache declared on a superentity counts as
        // well.
        for (const AttributeDescription &a : entity->m_attributes)
            entity->m_hasCaches = entity->m_hasCaches || a.isCache;
        // For other entities both indices stay -1, which isRecord() reads as not being a record.
        if (entity->isKindOfEntity(QStringLiteral("BaseObject"))) {
            entity->m_creationDateIndex = entity->attributeIndex(QStringLiteral("creationDate"));
            entity->m_changeDateIndex = entity->attributeIndex(QStringLiteral("changeDate"));
        }
        for (const QList<EntityDescription::Dependent> &list : std::as_const(entity->m_dependents)) {
            for (const EntityDescription::Dependent &d : list) {
                // An empty path means the cache belongs to the changed object itself, so it feeds
                // no other object. Caches reached along the same path share one entry.
                if (d.isCache && !d.pathToOwner.isEmpty() && !entity->m_cacheFeeds.contains(d.pathToOwner))
                    entity->m_cacheFeeds.append(d.pathToOwner);
            }
        }
        // Adds one index list per feed in the same order, so entry i of both lists belongs
        // together. After a step that cannot be resolved the rest are -1 too: a three-step path
        // whose second relationship has no single destination entity could give 4, 1, -1.
        for (const QStringList &path : std::as_const(entity->m_cacheFeeds)) {
            std::vector<int> indices;
            const EntityDescription *step = entity;
            for (const QString &name : path) {
                // Objects a step reaches are of the relationship's destination or one of its
                // subentities, which keep inherited relationships at their index.
                const int index = step ? step->relationshipIndex(name) : -1;
                indices.push_back(index);
                step = index >= 0 ? step->m_relationships[size_t(index)].destination : nullptr;
            }
            entity->m_cacheFeedIndices.push_back(std::move(indices));
        }
    }
}

// Enters the owner's key on each entity along the path, with the way back. For key K of A with
// path r.s.x, where r leads to B with inverse p, and s leads to C with inverse q: A gets K under r
// with an empty path, B gets K under s with path p, and C gets K under x with path q, p.
void ManagedObjectModel::addDependency(
    EntityDescription *owner, const QString &ownerKey, const QString &path, bool isCache)
{
    const QStringList parts = path.split(QLatin1Char('.'));
    QStringList pathToOwner;
    const EntityDescription *current = owner;
    for (int i = 0; i < parts.size(); ++i) {
        const QString &key = parts[i];
        auto *target = const_cast<EntityDescription *>(current);
        QList<EntityDescription::Dependent> &list = target->m_dependents[key];
        bool present = false;
        for (const EntityDescription::Dependent &d : std::as_const(list))
            present = present || (d.ownerKey == ownerKey && d.pathToOwner == pathToOwner);
        // Paths with a common start, such as r.x and r.y, reach r with the same owner key and way
        // back, and are entered once.
        if (!present)
            list.append({pathToOwner, ownerKey, isCache});
        // The last part may be an attribute, so it is not looked up as a relationship.
        if (i == parts.size() - 1)
            break;
        const RelationshipDescription *r = current->relationship(key);
        // The path can continue only through a relationship with a known destination entity.
        // Entries already made, including the one for this part, stay.
        if (!r || !r->destination) {
            qCWarning(lcModel) << "Dependency path" << path << "of" << owner->name() << ownerKey
                               << "is not a relationship path";
            return;
        }
        // The way back undoes the last step first, so each inverse goes to the front.
        pathToOwner.prepend(r->inverseName);
        current = r->destination;
    }
}
