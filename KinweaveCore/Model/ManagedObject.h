#pragma once

#include "KinweaveCore/Model/AttributeSlot.h"
#include "KinweaveCore/Model/EntityAccess.h"
#include "KinweaveCore/Model/ObjectArena.h"
#include "KinweaveCore/Model/ObjectReferences.h"
#include "platform/KeyValueCoding.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QUuid>
#include <QVarLengthArray>

#include <vector>

class ManagedObjectContext;
class ManagedObject;

// The objects of one to-many relationship in one block of memory: a small header, then the
// objects. Unordered relationships keep insertion order; large ones keep a position index (behind
// the objects' room) so removal stays cheap. Growing may move the block, so the calls that add
// take the holder's pointer to it (null while the relationship is empty).
class ToManySet
{
public:
    ToManySet(const ToManySet &) = delete;
    ToManySet &operator=(const ToManySet &) = delete;

    ObjectRange items() const { return ObjectRange(data(), data() + m_size); }
    int size() const { return int(m_size); }
    bool contains(ManagedObject *object) const { return indexOf(object) >= 0; }
    int indexOf(ManagedObject *object) const;
    bool remove(ManagedObject *object, bool keepOrder);

    static void append(ToManySet *&set, ManagedObject *object);
    static void insert(ToManySet *&set, int index, ManagedObject *object);
    // Room for count more objects without moving.
    static void reserveMore(ToManySet *&set, int count);
    static void destroy(ToManySet *set);

private:
    using Reference = ObjectRange::Reference;
    using Positions = QHash<ManagedObject *, int>;
    ToManySet() = default;
    ~ToManySet() = default;
    Reference *data() { return reinterpret_cast<Reference *>(this + 1); }
    const Reference *data() const { return reinterpret_cast<const Reference *>(this + 1); }
    static size_t bytesFor(quint32 capacity);
    // Only a set with room for more than the index's threshold has a place for its index.
    Positions *positions() const;
    void setPositions(Positions *positions);
    static ToManySet *grown(ToManySet *set, quint32 capacity);
    Positions *buildIndex();
    quint32 m_size = 0;
    quint32 m_capacity = 0;
};

// The root of every entity's class: identity, the owning context, stored values and relationships
// kept by the entity table, key-value coding over stored and derived keys, change tracking and undo.
class ManagedObject : public KeyValueCoding
{
public:
    ManagedObject();
    ~ManagedObject() override;

    const EntityDescription *entity() const { return s_entities[m_entityIndex]; }
    const QString &entityName() const { return entity()->name(); }
    bool isKindOfEntity(const QString &entityName) const { return entity()->isKindOfEntity(entityName); }

    // The owning context; none once the object's deletion has been saved.
    ManagedObjectContext *managedObjectContext() const;
    bool isDeleted() const;
    bool isInserted() const;
    // Not deleted and still in a context.
    bool isAlive() const { return !isDeleted() && m_contextIndex; }

    QString uniqueID() const;
    const QUuid &uniqueUuid() const { return m_uuid; }
    // What setting "uniqueID" does, without the text: ignored when null, unchanged or refused.
    void setUniqueUuid(const QUuid &uuid);
    // Names the object in its store: stable from insertion on, refused by any other store.
    QString objectIDString() const;
    qint64 primaryKey() const { return m_pk; }

    // Key-value coding: stored attributes, relationships, derived keys, then the undefined-key fall-back.
    QVariant valueForKey(const QString &key) const override;
    void setValueForKey(const QVariant &value, const QString &key) override;

    // Stored attributes (an unset attribute answers its default). The index entry points check the
    // index against the entity: a bad one is logged and answers nothing (see KW_CHECK).
    QVariant attributeValue(const QString &key) const;
    QVariant attributeValue(int attributeIndex) const;
    bool hasStoredValue(int attributeIndex) const;
    void setAttributeValue(const QString &key, const QVariant &value);
    void setAttributeValue(int attributeIndex, const QVariant &value);
    // The same for a text, without a QVariant where bulk changes make the object.
    void setAttributeValue(int attributeIndex, const QString &text);
    void setAttributeValue(int attributeIndex, const QByteArray &data)
    {
        setAttributeValue(attributeIndex, QVariant(data));
    }
    // The same for a whole number, without a QVariant where bulk changes make the object.
    void setIntegerAttributeValue(int attributeIndex, qint64 value);
    QString stringValue(const QString &key) const { return attributeValue(key).toString(); }
    qint64 integerValue(const QString &key) const { return attributeValue(key).toLongLong(); }
    bool boolValue(const QString &key) const { return attributeValue(key).toBool(); }
    double doubleValue(const QString &key) const { return attributeValue(key).toDouble(); }
    QDateTime dateValue(const QString &key) const { return attributeValue(key).toDateTime(); }
    QByteArray dataValue(const QString &key) const { return attributeValue(key).toByteArray(); }

    // Relationships; setting one side keeps the inverse up to date.
    ManagedObject *toOne(const QString &key) const;
    ManagedObject *toOne(int relationshipIndex) const;
    template<class T>
    T *toOneAs(const QString &key) const
    {
        return dynamic_cast<T *>(toOne(key));
    }
    ObjectRange toMany(const QString &key) const;
    ObjectRange toMany(int relationshipIndex) const;
    template<class T>
    QList<T *> toManyAs(const QString &key) const
    {
        QList<T *> result;
        for (ManagedObject *o : toMany(key)) {
            if (T *t = dynamic_cast<T *>(o))
                result.append(t);
        }
        return result;
    }
    template<class T>
    QList<T *> toManyAs(int relationshipIndex) const
    {
        QList<T *> result;
        const ObjectRange items = toMany(relationshipIndex);
        result.reserve(qsizetype(items.size()));
        for (ManagedObject *o : items) {
            if (T *t = dynamic_cast<T *>(o))
                result.append(t);
        }
        return result;
    }
    int countOf(const QString &toManyKey) const;
    // The objects reached from this one along relationship names (to-one and to-many), each once.
    void collectObjectsAlongPath(const QStringList &relationshipNames, QList<ManagedObject *> &objects) const;
    void setToOneAt(int relationshipIndex, ManagedObject *target);
    void setToOne(const QString &key, ManagedObject *target);
    void addToMany(const QString &key, ManagedObject *object);
    void insertIntoMany(const QString &key, ManagedObject *object, int index); // ordered relationships
    void removeFromMany(const QString &key, ManagedObject *object);
    void setToMany(const QString &key, const QList<ManagedObject *> &objects);

    // Recomputes a stored cache attribute from the keys it is made of.
    virtual QVariant computeCachedValue(const QString &key) const;
    void updateCachedValue(const QString &key);
    // Every cache of the object (see computeAllCachedValues).
    void updateAllCachedValues();

    struct CachedValue
    {
        int attributeIndex;
        QVariant value;
    };
    using CachedValues = QVarLengthArray<CachedValue, 12>;
    // Appends the value of every cache attribute of the entity; classes with several caches from
    // one walk override it to compute them together. Bulk changes call it for many objects at once
    // on several threads, so it must only read: the object, the objects it reaches, the model, and
    // services that are safe for concurrent reads once the calling thread has prepared them (the
    // date parser, the name formats; see BulkCachePass). It must not read the caches of other
    // objects, which may be recomputed at the same time.
    virtual void computeAllCachedValues(CachedValues &values) const;

protected:
    void setCachedValue(int attributeIndex, const QVariant &value);

    // While bulk changes make the object, its maker may tell the date it read a text attribute
    // (no cache) as, DateParser::dateFromString of the text: the caches computed at the end of the
    // changes take it rather than read the text again. It goes when the attribute changes.
    void setBulkDateHint(int attributeIndex, const QDate &date);
    // The date told of the attribute, while it holds; false when none.
    bool bulkDateHint(int attributeIndex, QDate *date) const;

    // Objects that belong to this one through their to-one key ownerKey (a person's events, facts
    // and names, a family's events, a container's notes): a new one joins this object's context
    // linked to it; removing deletes the child when it is this object's.
    template<class Child, EntityAccess::Key ownerKey>
    Child *createChild()
    {
        // Child's entity is made as Child (relationshipIndex checks that Child states it).
        return static_cast<Child *>(createChildObject(
            Child::entityNameOfClass(), EntityAccess::relationshipIndex<Child, ownerKey>()));
    }
    template<class Child, EntityAccess::Key ownerKey>
    void removeChild(Child *child)
    {
        removeChildObject(child, EntityAccess::relationshipIndex<Child, ownerKey>());
    }

public:
    // Called once when a new object joins its context (not when it is loaded from the store).
    virtual void awakeFromInsert() { }

    static void registerDerivedKeys() { }

protected:
    // Announces a change of a derived key whose dependencies the table does not describe.
    void announceDerivedChange(const QString &key);

private:
    friend class ManagedObjectContext;
    friend class TextColumnIndex;
    friend class BulkCachePass;
    friend struct ManagedObjectLoaderAccess;
    // The store writes the stored values and keys directly, and links loaded objects by their keys.
    friend class SQLiteStore;
    enum Flag : quint16 {
        Inserted = 1, // new since the last save
        Deleted = 2, // deleted (possibly not yet saved)
        InStore = 4, // has a row in the store
        Dirty = 8, // differs from the store
        DeletionSaved = 16, // deleted and the deletion was saved
        Unsaved = 32, // listed among the context's unsaved objects
        BulkTouched = 64, // listed among the objects touched by bulk changes
        CacheQueued = 128, // queued for a cache update at the end of bulk changes
        InDeletedList = 256, // listed among the context's deleted objects
        BulkInserted = 512, // made by the bulk changes under way
        // Until bulk changes end, before their cache pass takes the bit: links to the object wait
        // to be added to its sets (see ManagedObjectContext::deferLink).
        LinksDeferred = CacheQueued
    };

    // The attributes that have a value, in a compact array; loaded objects keep theirs in the
    // context's arena until an attribute is added, then move to the heap, where the array's room
    // stands in front of it. One word: the array's address (user addresses take 47 bits), its
    // length and where it lies, and bits the object keeps here so they take no word of their own.
#pragma pack(push, 4)
    class AttributeStore
    {
    public:
        AttributeStore() = default;
        AttributeStore(const AttributeStore &) = delete;
        AttributeStore &operator=(const AttributeStore &) = delete;
        ~AttributeStore();
        const AttributeSlot *begin() const { return data(); }
        const AttributeSlot *end() const { return data() + size(); }
        int size() const { return int((m_word >> kSizeShift) & kSizeMask); }
        const AttributeSlot *find(int index) const;
        // An invalid value removes the attribute; a valid one must be coerced to its type.
        void set(int index, const QVariant &value, AttributeType type);
        void set(AttributeSlot &&slot);
        // The same for an object made last in arena (bulk changes make their objects one after
        // another and give each its values at once): the values follow the object there and grow
        // in place while nothing else was placed behind them, else they move to the heap.
        void setGrowingIn(ObjectArena &arena, AttributeSlot &&slot);
        // The same for the first two values of a store that holds none, taken from arena at once.
        void setFirstIn(ObjectArena &arena, AttributeSlot &&first, AttributeSlot &&second);
        void remove(int index);
        // Room for count more attributes without growing.
        void reserveMore(int count);
        // Adds a value of an attribute that has none, where reserveMore made room.
        void append(AttributeSlot &&slot)
        {
            Q_ASSERT(size() < capacity() && !find(slot.index()));
            new (data() + size()) AttributeSlot(std::move(slot));
            setSize(size() + 1);
        }
        // Takes slots constructed in memory the store does not own.
        void adopt(AttributeSlot *items, int count);
        bool isOnHeap() const { return m_word & kOnHeap; }
        // Six bits of the object's own (see ManagedObject::manyEntry).
        quint32 spare() const { return quint32(m_word >> kSpareShift); }
        void setSpare(quint32 bits)
        {
            m_word = (m_word & ~(quint64(0x3f) << kSpareShift)) | (quint64(bits & 0x3f) << kSpareShift);
        }

    private:
        static constexpr quint64 kAddressMask = (quint64(1) << 48) - 1;
        static constexpr int kSizeShift = 48;
        static constexpr quint64 kSizeMask = 0x1ff; // an entity has at most 256 attributes
        static constexpr quint64 kOnHeap = quint64(1) << 57;
        static constexpr int kSpareShift = 58;
        AttributeSlot *data() const
        {
            return reinterpret_cast<AttributeSlot *>(quintptr(m_word & kAddressMask));
        }
        int capacity() const;
        void setData(AttributeSlot *data, int size, bool onHeap);
        void setSize(int size)
        {
            m_word = (m_word & ~(kSizeMask << kSizeShift)) | (quint64(size) << kSizeShift);
        }
        quint64 m_word = 0;
    };
#pragma pack(pop)
    const AttributeSlot *findSlot(int index) const
    {
        return m_attrs.find(index);
    }
    // Made by the bulk changes under way and not saved since.
    bool isMadeInBulk() const
    {
        return (m_flags & (BulkInserted | Unsaved | Deleted)) == (BulkInserted | Unsaved);
    }
    // The stored value (invalid when unset).
    QVariant storedValue(int index) const
    {
        const AttributeSlot *slot = findSlot(index);
        return slot ? slot->value() : QVariant();
    }
    // value must be coerced to the attribute's type (or invalid, which removes it).
    void setPrimitive(int index, const QVariant &value);
    // A value of an object the bulk changes under way made, on their thread (see setGrowingIn).
    void setMadeInBulk(AttributeSlot &&slot);
    // The first two values of such an object, which has none yet (nor a date hint).
    void setFirstMadeInBulk(AttributeSlot &&first, AttributeSlot &&second);
    // Coerces computed cache values to their attributes' types and drops those equal to what is
    // stored. Only reads.
    void keepChangedCachedValues(CachedValues &values) const;
    // Stores values that keepChangedCachedValues kept and announces them (storeCachedValues moves
    // the values out).
    void storeCachedValue(int attributeIndex, const QVariant &value);
    void storeCachedValues(CachedValue *values, int count);
    // The two steps of storeCachedValues apart: the first writes only the object's own storage.
    void writeCachedValues(CachedValue *values, int count);
    void announceCachedValues(const CachedValue *values, int count);
    // Relationship slots, behind the object's members where the entity places them
    // (EntityDescription::objectBytes): the to-one targets, and (when the entity has to-many
    // relationships) the table of its sets that hold objects, or the one entry itself while a single
    // relationship holds objects (see the source). A to-one slot names its target in four bytes
    // (every object lies in an arena, see ObjectArena::reference). Loading keeps the target's
    // stored key there until every object exists; a key four bytes cannot hold is kept in a table
    // on the side.
    class ToOneSlot
    {
    public:
        ToOneSlot(const ToOneSlot &) = delete;
        ToOneSlot &operator=(const ToOneSlot &) = delete;
        operator ManagedObject *() const
        {
            return static_cast<ManagedObject *>(ObjectArena::memoryAt(m_word));
        }
        ToOneSlot &operator=(ManagedObject *target)
        {
            if (m_word == kKeyAside) [[unlikely]]
                forgetKey();
            m_word = ObjectArena::reference(target);
            return *this;
        }
        qint64 loadedKey() const { return m_word == kKeyAside ? keyAside() : qint64(m_word); }
        void setLoadedKey(qint64 key);

    private:
        // Never a reference: the arenas' range ends before it.
        static constexpr quint32 kKeyAside = 0xffffffff;
        qint64 keyAside() const;
        void forgetKey();
        quint32 m_word;
    };
    ToOneSlot &toOneSlot(int relationshipIndex) const
    {
        return *reinterpret_cast<ToOneSlot *>(reinterpret_cast<char *>(const_cast<ManagedObject *>(this))
            + entity()->relationships()[size_t(relationshipIndex)].offset);
    }
    void setToOnePrimitive(int relationshipIndex, ManagedObject *target)
    {
        toOneSlot(relationshipIndex) = target;
    }
    // To-many relationships by relationship index (see ManySets in the source).
    struct ManySets;
    ManySets *&manySets() const
    {
        return *reinterpret_cast<ManySets **>(
            reinterpret_cast<char *>(const_cast<ManagedObject *>(this)) + entity()->manySetsOffset());
    }
    void **manyEntry(int relationshipIndex, bool *single) const; // null when the relationship is empty
    // single: whether an entry that holds something already is the one object.
    void **addManyEntry(int relationshipIndex, bool *single = nullptr);
    void setManySingle(int relationshipIndex, bool single); // whether the entry is the one object
    ObjectRange manyItems(int relationshipIndex) const;
    int indexInMany(int relationshipIndex, ManagedObject *object) const; // -1 when absent
    void appendToMany(int relationshipIndex, ManagedObject *object);
    // Links that bulk changes left for later are added before a set of their target is used.
    void settleDeferredLinks() const;
    void insertIntoManyAt(int relationshipIndex, int index, ManagedObject *object);
    bool removeFromManySet(int relationshipIndex, ManagedObject *object, bool keepOrder);
    // Loading counts the objects of each set first, then sizes each once before adding them.
    void countForMany(int relationshipIndex);
    void sizeCountedMany(int relationshipIndex);
    void destroyManySets();
    // mayDefer: a link of new objects in bulk changes may reach the target's set later (an owner's
    // set, which is at hand, gets its new child at once).
    void setToOneTracked(const RelationshipDescription &r, ManagedObject *target, bool mayDefer = true);
    ManagedObject *createChildObject(const QString &entityName, int ownerRelationshipIndex);
    void removeChildObject(ManagedObject *child, int ownerRelationshipIndex);
    bool isAttributeIndex(int index) const
    {
        return index >= 0 && size_t(index) < entity()->attributes().size();
    }
    bool isRelationshipIndex(int index, bool toMany) const
    {
        return index >= 0 && size_t(index) < entity()->relationships().size()
            && entity()->relationships()[size_t(index)].toMany == toMany;
    }
    // An object made by make(): its relationship slots are there.
    void initialize(const EntityDescription *entity, ManagedObjectContext *context);
    // Made in an arena: the memory is the arena's, only the destructor runs.
    static ManagedObject *make(const EntityDescription *entity, ObjectArena &arena);

    // In this order the members leave no gap (the word of flags, entity and context fills the end
    // of the base's part): a database holds hundreds of thousands of objects. The entity is its
    // place among the model's concrete entities and the context its place among the contexts
    // alive (s_contexts): one word where pointers took twelve bytes.
    static constexpr quint32 kNoEntity = 0xff;
    static constexpr quint32 kContextBits = 14;
    static inline const EntityDescription *const *s_entities = nullptr;
    static inline ManagedObjectContext *s_contexts[size_t(1) << kContextBits] = {};
    ManagedObjectContext *context() const
    {
        return s_contexts[m_contextIndex];
    }
    // A context takes a free place when made (none left is fatal) and leaves it when it goes.
    static quint32 takeContextIndex(ManagedObjectContext *context);
    static void releaseContextIndex(quint32 index);
    quint32 m_flags : 10 = 0;
    quint32 m_entityIndex : 8 = kNoEntity;
    quint32 m_contextIndex : kContextBits = 0;
    QUuid m_uuid;
    // A key in four bytes: keys are handed out from one upwards, so only a store made elsewhere
    // could hold one too large, and that one is kept in a table on the side.
    class StoredKey
    {
    public:
        StoredKey() = default;
        StoredKey(const StoredKey &) = delete;
        StoredKey &operator=(const StoredKey &) = delete;
        ~StoredKey()
        {
            if (m_low == kAside)
                forget();
        }
        operator qint64() const { return m_low == kAside ? aside() : qint64(m_low); }
        StoredKey &operator=(qint64 key)
        {
            if (m_low == kAside)
                forget();
            if (key >= 0 && key < qint64(kAside))
                m_low = quint32(key);
            else
                putAside(key);
            return *this;
        }

    private:
        static constexpr quint32 kAside = 0xffffffff;
        qint64 aside() const;
        void putAside(qint64 key);
        void forget();
        quint32 m_low = 0;
    };
    StoredKey m_pk;
    int m_listIndex = -1;
    AttributeStore m_attrs;
    void forgetBulkHint(int attributeIndex);
};

QVariant coerceAttributeValue(const QVariant &value, AttributeType type);
