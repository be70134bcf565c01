#pragma once

#include "platform/KeyValueCoding.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class ManagedObject;
class ManagedObjectModel;

enum class AttributeType { String, Integer32, Integer64, Boolean, Double, Date, Data };
enum class DeleteRule { Nullify, Cascade, Deny, NoAction };

struct AttributeDescription
{
    QString name;
    AttributeType type = AttributeType::String;
    QVariant defaultValue;
    // A cache the model keeps up to date from other keys (computed by the class, stored).
    bool isCache = false;
    int index = -1; // position among all attributes of the entity, inherited ones first
};

struct RelationshipDescription
{
    QString name;
    QString destinationName; // "ManagedObject" accepts an object of any entity
    const class EntityDescription *destination = nullptr;
    QString inverseName;
    bool toMany = false;
    bool ordered = false;
    DeleteRule deleteRule = DeleteRule::Nullify;
    int index = -1; // position among all relationships of the entity, inherited ones first
    // The inverse's position in every object of the destination entity (-1 when the destination
    // is not one entity), and whether it is to-many.
    int inverseIndex = -1;
    bool inverseToMany = false;
    // Bit i set: objects of the concrete entity with index i may be the destination.
    quint64 destinationMask = 0;
    // A to-one relationship's slot among the entity's to-one slots; a to-many relationship's
    // place among the entity's to-many relationships.
    int slot = -1;
    // Where a to-one relationship's slot lies in an object of the entity, from the object's start.
    int offset = -1;
};

// Makes an object of a model class in the memory given (sized and aligned for the class).
using ObjectConstructor = ManagedObject *(*)(void *memory);

// A key computed by the model class. Its dependencies are key paths from the object (a changed key
// on the object itself, or on an object reached through relationships) that change its value.
using DerivedGetter = QVariant (*)(const ManagedObject *object);
using DerivedSetter = void (*)(ManagedObject *object, const QVariant &value);
struct DerivedKeyDescription
{
    QString name;
    DerivedGetter getter = nullptr;
    DerivedSetter setter = nullptr;
    QStringList dependencies;
};

// One entity of the model: its attributes, relationships, derived keys and place in the hierarchy.
// As a key-value object it answers "name" (predicates use "self.entity.name").
class EntityDescription : public KeyValueCoding
{
public:
    const QString &name() const { return m_name; }
    const EntityDescription *superentity() const { return m_superentity; }
    bool isAbstract() const { return m_abstract; }
    const QList<const EntityDescription *> &subentities() const { return m_subentities; }
    // Every concrete entity at or below this one.
    const QList<const EntityDescription *> &concreteEntities() const { return m_concreteEntities; }
    bool isKindOfEntity(const EntityDescription *other) const;
    bool isKindOfEntity(const QString &entityName) const;
    // Index among the concrete entities of the model (-1 for abstract entities).
    int concreteIndex() const { return m_concreteIndex; }

    const std::vector<AttributeDescription> &attributes() const { return m_attributes; }
    const std::vector<RelationshipDescription> &relationships() const { return m_relationships; }
    const AttributeDescription *attribute(const QString &name) const;
    const RelationshipDescription *relationship(const QString &name) const;
    int attributeIndex(const QString &name) const { return m_attributeIndex.value(name, -1); }
    int relationshipIndex(const QString &name) const { return m_relationshipIndex.value(name, -1); }
    const DerivedKeyDescription *derivedKey(const QString &name) const;
    const QHash<QString, DerivedKeyDescription> &derivedKeys() const { return m_derived; }

    // What must be announced when `key` of an object of this entity changes: for each entry, the
    // relationship path back to the owners and the owner's key that depends on it.
    struct Dependent
    {
        QStringList pathToOwner; // relationship names from the changed object to the owner
        QString ownerKey;
        bool isCache = false;
    };
    const QList<Dependent> &dependentsOfKey(const QString &key) const;

    // Objects of the entity's class are made in memory the context provides: this much, aligned
    // like this (see ObjectArena). Abstract entities and entities without a class make none.
    bool canMakeObjects() const { return !m_abstract && m_constructor; }
    size_t objectSize() const { return m_objectSize; }
    size_t objectAlignment() const { return m_objectAlignment; }
    ManagedObject *constructObject(void *memory) const { return m_constructor(memory); }
    // The relationship slots of an object: one for each to-one relationship, and one for the table
    // of to-many sets when there are to-many relationships (at most 32). They follow the object's
    // own members: four bytes for each to-one slot, eight for the table (aligned to eight).
    size_t objectBytes() const { return m_objectBytes; }
    size_t manySetsOffset() const { return m_manySetsOffset; }
    int toOneCount() const { return m_toOneCount; }
    int toManyCount() const { return m_toManyCount; }
    int relationshipSlotCount() const { return m_toOneCount + (m_toManyCount > 0 ? 1 : 0); }

    // Whether the entity has stored caches, and the relationship paths along which changes of this
    // entity reach caches of other objects.
    bool hasCaches() const { return m_hasCaches; }
    // Records (the BaseObject entities) carry creation and change dates the model keeps.
    bool isRecord() const { return m_creationDateIndex >= 0; }
    int creationDateIndex() const { return m_creationDateIndex; }
    int changeDateIndex() const { return m_changeDateIndex; }
    const QList<QStringList> &cacheFeeds() const { return m_cacheFeeds; }
    // The relationship indices of each step of cacheFeeds() (valid for every object the step can
    // reach); -1 where the step's entity is not known in advance.
    const std::vector<std::vector<int>> &cacheFeedIndices() const { return m_cacheFeedIndices; }

    QVariant valueForKey(const QString &key) const override;

private:
    friend class ManagedObjectModel;
    friend class EntityBuilder;
    void layOutRelationshipSlots();
    QString m_name;
    QString m_superName;
    const EntityDescription *m_superentity = nullptr;
    bool m_abstract = false;
    int m_concreteIndex = -1;
    QList<const EntityDescription *> m_subentities;
    QList<const EntityDescription *> m_concreteEntities;
    std::vector<AttributeDescription> m_attributes;
    std::vector<RelationshipDescription> m_relationships;
    QHash<QString, int> m_attributeIndex;
    QHash<QString, int> m_relationshipIndex;
    QHash<QString, DerivedKeyDescription> m_derived;
    QHash<QString, QList<Dependent>> m_dependents;
    ObjectConstructor m_constructor = nullptr;
    size_t m_objectSize = 0;
    size_t m_objectAlignment = 0;
    int m_toOneCount = 0;
    int m_toManyCount = 0;
    bool m_hasCaches = false;
    int m_creationDateIndex = -1;
    int m_changeDateIndex = -1;
    QList<QStringList> m_cacheFeeds;
    std::vector<std::vector<int>> m_cacheFeedIndices;
    size_t m_objectBytes = 0;
    size_t m_manySetsOffset = 0;
};

// Builds one entity of the model table with a fluent interface.
class EntityBuilder
{
public:
    EntityBuilder &attr(const QString &name, AttributeType type, const QVariant &defaultValue = QVariant());
    EntityBuilder &cache(const QString &name, AttributeType type, const QStringList &dependencies);
    EntityBuilder &toOne(const QString &name, const QString &destination, const QString &inverse,
        DeleteRule rule = DeleteRule::Nullify);
    EntityBuilder &toMany(const QString &name, const QString &destination, const QString &inverse,
        DeleteRule rule = DeleteRule::Nullify, bool ordered = false);

private:
    friend class ManagedObjectModel;
    explicit EntityBuilder(EntityDescription *entity)
        : m_entity(entity)
    {
    }
    EntityDescription *m_entity;
    struct PendingCache
    {
        QString name;
        QStringList dependencies;
    };
};

// The one model: every entity of the program's databases.
class ManagedObjectModel
{
public:
    static const ManagedObjectModel &shared();

    const EntityDescription *entity(const QString &name) const { return m_entities.value(name); }
    const QList<const EntityDescription *> &allEntities() const { return m_ordered; }
    const QList<const EntityDescription *> &concreteEntities() const { return m_concrete; }

    // Model classes register how their objects are made and their derived keys before the model is
    // first used.
    static void registerClass(
        const QString &entityName, ObjectConstructor constructor, size_t size, size_t alignment);
    static void registerDerivedKey(const QString &entityName, const QString &key, DerivedGetter getter,
        const QStringList &dependencies = {}, DerivedSetter setter = nullptr);
    // Declares which keys a stored cache attribute is computed from (the class computes it).
    static void registerCacheDependencies(
        const QString &entityName, const QString &key, const QStringList &dependencies);

    ~ManagedObjectModel();
    ManagedObjectModel(const ManagedObjectModel &) = delete;
    ManagedObjectModel &operator=(const ManagedObjectModel &) = delete;

private:
    ManagedObjectModel();
    EntityBuilder entityBuilder(const QString &name, const QString &superName, bool abstract);
    void defineTable();
    void finish();
    void finishCaches();
    void addDependency(EntityDescription *owner, const QString &ownerKey, const QString &path, bool isCache);

    QHash<QString, EntityDescription *> m_entities;
    QList<const EntityDescription *> m_ordered;
    QList<const EntityDescription *> m_concrete;
};
