#pragma once

#include "KinweaveCore/Model/FetchRequest.h"
#include "KinweaveCore/Model/ObjectArena.h"
#include "KinweaveCore/Model/ObjectsChange.h"
#include "KinweaveCore/Model/TextColumnIndex.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <atomic>
#include <bit>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

class AttributeSlot;
class EntityDescription;
class ManagedObject;
class ManagedObjectModel;
class RelationshipDescription;
class UndoManager;
class CoreDataPackageController;
class ConclusionType;
class Family;
class Label;
class Person;
class Place;
class Source;
class SourceRelation;
class SourceRepository;
class ToDo;

// The objects of one database, all in memory: identity by unique identifier and by store key,
// insertion and deletion with the entity table's delete rules and inverse upkeep, fetches,
// undo, and one change notice per pass of the event loop.
class ManagedObjectContext : public QObject
{
    Q_OBJECT
public:
    explicit ManagedObjectContext(QObject *parent = nullptr);
    ~ManagedObjectContext() override;

    const ManagedObjectModel &model() const;

    // Names the store of this context in object identifiers.
    QUuid storeIdentifier() const { return m_storeIdentifier; }
    void setStoreIdentifier(const QUuid &identifier) { m_storeIdentifier = identifier; }

    // The package this context belongs to, if any.
    CoreDataPackageController *coreDataPackageController() const { return m_packageController; }
    void setCoreDataPackageController(CoreDataPackageController *controller)
    {
        m_packageController = controller;
    }
    // The folder of the package's media files; empty without a package. The package gives the
    // source, so the context never needs to know the package's kind.
    QString mediaFolderPath() const
    {
        return m_mediaFolderPathSource ? m_mediaFolderPathSource() : QString();
    }
    void setMediaFolderPathSource(std::function<QString()> source)
    {
        m_mediaFolderPathSource = std::move(source);
    }

    // Creating and removing. Inserting answers a new object of the (concrete) entity.
    ManagedObject *insertNewObject(const QString &entityName);
    template<class T>
    T *insertNew(const QString &entityName)
    {
        return dynamic_cast<T *>(insertNewObject(entityName));
    }
    template<class T>
    T *insertNew()
    {
        // T's own entity is made as T (its class registers for it), so no search of the class
        // hierarchy: objects are made by the hundred thousand.
        static_assert(std::is_same_v<typename T::KwEntityClass, T>, "T must state its entity");
        return static_cast<T *>(insertNewObject(T::entityNameOfClass()));
    }
    // A new object with its first stored values (attribute index and value), made as one change: it
    // is announced as inserted with them, and no value sends a notice of its own, as nothing can
    // observe an object before it exists. For objects made by the hundred thousand outside bulk
    // changes (the change log of a save after an import).
    ManagedObject *insertNewObjectWithValues(
        const QString &entityName, std::initializer_list<std::pair<int, QVariant>> values);
    template<class T>
    T *insertNewWithValues(std::initializer_list<std::pair<int, QVariant>> values)
    {
        return dynamic_cast<T *>(insertNewObjectWithValues(T::entityNameOfClass(), values));
    }
    // The same, linked to owner through its to-one relationship (index) as setting it would: only
    // the owner hears of the link where nothing else could (the new object is seen by no one yet).
    ManagedObject *insertNewObjectWithValues(const QString &entityName,
        std::initializer_list<std::pair<int, QVariant>> values, int toOneIndex, ManagedObject *owner);
    // About count objects made one after another outside bulk changes (the change log of a large
    // save): their room in the unsaved objects and the pending notice is made once. While nothing
    // listens to the notices, the run lists none of its objects in them, one by one, nor their
    // links to owners the run made: the notice says at the end that anything may have changed.
    void beginInsertionRun(size_t count);
    void endInsertionRun();
    template<class T>
    T *insertNewWithValues(
        std::initializer_list<std::pair<int, QVariant>> values, int toOneIndex, ManagedObject *owner)
    {
        return static_cast<T *>(insertNewObjectWithValues(T::entityNameOfClass(), values, toOneIndex, owner));
    }
    // The same with values made already, each of its attribute's type (taken from the slots): no
    // value is converted.
    ManagedObject *insertNewObjectWithSlots(const QString &entityName, std::span<AttributeSlot> values);
    ManagedObject *insertNewObjectWithSlots(
        const QString &entityName, std::span<AttributeSlot> values, int toOneIndex, ManagedObject *owner);
    template<class T>
    T *insertNewWithSlots(std::span<AttributeSlot> values)
    {
        return static_cast<T *>(insertNewObjectWithSlots(T::entityNameOfClass(), values));
    }
    template<class T>
    T *insertNewWithSlots(std::span<AttributeSlot> values, int toOneIndex, ManagedObject *owner)
    {
        return static_cast<T *>(insertNewObjectWithSlots(T::entityNameOfClass(), values, toOneIndex, owner));
    }
    void deleteObject(ManagedObject *object);

    // Lookups. Abstract entities answer the objects of every concrete descendant.
    QList<ManagedObject *> objectsOfEntity(const QString &entityName) const;
    template<class T>
    QList<T *> objectsOfEntityAs(const QString &entityName) const
    {
        QList<T *> result;
        for (ManagedObject *o : objectsOfEntity(entityName))
            result.append(static_cast<T *>(o));
        return result;
    }
    int countForEntity(const QString &entityName) const;
    ManagedObject *anyObjectOfEntity(const QString &entityName) const;
    QList<ManagedObject *> executeFetchRequest(const FetchRequest &request, QString *error = nullptr) const;
    int countForFetchRequest(const FetchRequest &request) const;
    // The distinct stored values of a text attribute of the entity's objects (subentities included)
    // that begin with prefix, ignoring case and diacritics, in no particular order: what suggestion
    // lists offer. False, with nothing in values, for an unknown entity or a key that is not a text
    // attribute of every concrete entity.
    bool distinctStringValuesBeginningWith(
        const QString &entityName, const QString &key, const QString &prefix, QStringList *values) const;
    // The entity's objects (subentities included, deleted ones left out) whose text attribute
    // contains every word ignoring case and diacritics: each distinct value is folded once, not each
    // object's. False, with nothing in objects, for a key that is not text in every concrete entity.
    bool objectsWhoseTextContainsAllWords(const QString &entityName, const QString &key,
        const QStringList &words, QList<ManagedObject *> *objects) const;
    ManagedObject *objectForUniqueID(const QString &uniqueID, const QString &entityName) const;
    ManagedObject *objectForUniqueID(const QUuid &uuid, const QString &entityName = QString()) const;
    // Resolves an objectIDString (or idForObject string); none when gone or from another store.
    ManagedObject *objectForID(const QString &identifier) const;
    QString idForObject(const ManagedObject *object) const;
    // Identifiers are permanent from insertion on; kept for callers that ask.
    bool obtainPermanentIDsForObjects(const QList<ManagedObject *> &objects, QString *error = nullptr);
    ManagedObject *objectForPrimaryKey(qint64 pk) const;
    // Lets the table of keys go that an open linked the loaded objects through: a window seldom
    // asks by key again. The next lookup or new key makes it again from the objects.
    void releaseKeyTable();

    // Objects the store left to load when first asked for (entities by name; the loader makes them
    // through the store). Every lookup by entity, identifier or text asks first; the loader runs once.
    void setObjectsLoadedOnDemand(const QStringList &entityNames, std::function<void()> loader);
    bool hasObjectsToLoad() const { return bool(m_onDemandLoader); }

    // Changes.
    bool hasChanges() const { return !m_unsaved.empty(); }
    // Changes someone made, as opposed to caches brought up to date (a name format changed in the
    // settings): those are saved with the next save, yet leave the database unchanged to its user.
    bool hasEdits() const { return m_hasEdits; }
    // Sends the pending change notice now instead of at the end of the pass.
    void processPendingChanges();
    UndoManager *undoManager() const { return m_undoManager; }
    // None disables undo (imports); the context does not own a manager set here.
    void setUndoManager(UndoManager *manager);
    // While read-only, every change is refused (and logged).
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Whether records get their "changeDate" set on every change (off while importing).
    void setAutomaticChangeDates(bool on) { m_automaticChangeDates = on; }
    bool automaticChangeDates() const { return m_automaticChangeDates; }
    // Bulk changes (imports, generators): no observation, no dependent updates and no undo until
    // the end, where every cache of the touched objects is computed once.
    void beginBulkChanges();
    void endBulkChanges();
    // At least so many objects of each entity named are to be made by the bulk changes under way
    // (an import that counted its file's records): their lists take room for them once, and new
    // objects' memory comes in huge pages while these objects alone are sure to fill them.
    void expectInsertions(std::initializer_list<std::pair<QString, size_t>> entityCounts);
    bool isInBulkChanges() const { return m_bulkLevel > 0; }
    // The end of bulk changes computes caches on several threads when at least this many objects
    // have caches to update (the values are the same either way).
    static constexpr int defaultConcurrentCacheThreshold = 2000;
    int concurrentCacheThreshold() const { return m_concurrentCacheThreshold; }
    void setConcurrentCacheThreshold(int owners) { m_concurrentCacheThreshold = owners; }

    // Objects inserted, changed or deleted since the last save.
    const std::vector<ManagedObject *> &unsavedObjects() const { return m_unsaved; }
    // The store marks its objects saved after writing them.
    void markAllSaved();
    // Recomputes every stored cache (after a setting they follow changed).
    void refreshAllCachedValues();
    // While on, the first value each saved object had in an attribute changed since the last save
    // is kept, so a change log can tell old from new (off by default: it costs a copy per change).
    void setKeepsSavedValues(bool on);
    bool keepsSavedValues() const { return m_keepsSavedValues; }
    // The attribute's value at the last save, when it changed since; false when it did not.
    bool savedValueOfAttribute(const ManagedObject *object, int attributeIndex, QVariant *value) const;

    // Records: creating, removing, counting and finding the genealogical objects
    // (ManagedObjectContextRecords.cpp).
    Person *createNewPerson();
    Family *createNewFamily();
    Place *createNewPlace();
    Source *createNewSource();
    ToDo *createNewToDo();
    SourceRepository *createNewSourceRepository();
    SourceRelation *createNewSourceRelation();
    ConclusionType *addNewPersonEventConclusion();
    ConclusionType *addNewFamilyEventConclusion();
    ConclusionType *addNewPersonFactConclusion();
    // Deletes the person with its events, facts, names and relations; families stay with the role
    // emptied, or (removeEmptyFamilies) go when nobody is left in them.
    void removePerson(Person *person, bool removeEmptyFamilies = false);
    void removeFamily(Family *family);
    void removePlace(Place *place);
    void removeSource(Source *source);
    void removeToDo(ToDo *toDo);
    void removeSourceRelation(SourceRelation *relation);
    void removeSourceRepository(SourceRepository *repository);
    void removeConclusionType(ConclusionType *type);
    void removeAllLabels();
    void addStandardLabels();

    int personCountInContext() const;
    int familyCountInContext() const;
    int placeCountInContext() const;
    int sourceCountInContext() const;
    int toDoCountInContext() const;
    Person *anyPersonInContext() const;
    Family *anyFamilyInContext() const;
    Place *anyPlaceInContext() const;
    Source *anySourceInContext() const;
    ToDo *anyToDoInContext() const;
    QList<Person *> allPersonsInContext() const;
    QList<Family *> allFamiliesInContext() const;
    QList<ToDo *> allToDosInContext() const;
    QList<Label *> allLabelsInContext() const;
    QList<SourceRepository *> allSourceRepositoriesInContext() const;
    QList<Family *> allFamiliesWithManAndWoman(Person *man, Person *woman) const;
    Person *personForFamilySearchID(const QString &familySearchID) const;
    QList<Person *> allPersonsPinnedOnFamilySearch() const;
    Person *startPerson() const;
    void setStartPerson(Person *person);

    ConclusionType *findConclusionTypeForIdentifier(const QString &identifier) const;
    QList<ConclusionType *> allConclusionTypesWithEntityName(const QString &entityName) const;
    QList<ConclusionType *> allConclusionTypesForGEDCOMTag(const QString &tag) const;
    QList<ConclusionType *> allPersonEventConclusionTypes() const;
    QList<ConclusionType *> allFamilyEventConclusionTypes() const;
    QList<ConclusionType *> allPersonFactConclusionTypes() const;
    QList<ConclusionType *> allEnabledPersonEventConclusionTypes() const;
    QList<ConclusionType *> allEnabledFamilyEventConclusionTypes() const;
    // The identifiers of the types of the kind flagged to show as placeholders (a ready row in every
    // person's or family's list), in their natural order.
    QStringList allPersonEventConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers() const;
    QStringList allFamilyEventConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers() const;
    QStringList allPersonFactConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers() const;

signals:
    // Once per pass of the event loop (or at processPendingChanges) when anything changed.
    void objectsDidChange(const ObjectsChange &change);
    // First thing when the context goes, while its objects still exist: views holding one let go.
    void willBeDestroyed();

private:
    friend class ManagedObject;
    friend struct ManagedObjectLoaderAccess;
    void registerObject(ManagedObject *object); // adds to the per-entity lists and the key map
    void unregisterObject(ManagedObject *object);
    // Loading (through ManagedObjectLoaderAccess): objects made elsewhere, registered here.
    // The objects come in runs of one entity each (runEnds: where each ends), no key above maxKey.
    // Answers how many objects had a key already taken (a damaged store).
    int registerLoadedObjects(
        const std::vector<ManagedObject *> &objects, const std::vector<size_t> &runEnds, qint64 maxKey);
    void reserveForLoading(size_t objectCount, qint64 maxPrimaryKey);
    void setObjectForPrimaryKey(qint64 pk, ManagedObject *object);
    void growDenseKeys(qint64 size);
    static qint64 denseKeyLimit(size_t objectCount);
    qint64 nextPrimaryKey() { return ++m_maxPrimaryKey; }
    // Random version-4 identifiers from a generator seeded once by the system: unique, and far
    // cheaper than asking the system for every object.
    QUuid newUuid();
    // xoshiro256**: a few instructions a number, where the Mersenne twister took about sixty, from
    // 256 bits of state that only the system's random source seeds.
    struct UuidGenerator
    {
        quint64 state[4] = {};
        quint64 next()
        {
            const quint64 result = std::rotl(state[1] * 5, 7) * 9;
            const quint64 shifted = state[1] << 17;
            state[2] ^= state[0];
            state[3] ^= state[1];
            state[1] ^= state[2];
            state[0] ^= state[3];
            state[2] ^= shifted;
            state[3] = std::rotl(state[3], 45);
            return result;
        }
    };
    UuidGenerator m_uuidGenerator;
    // Keeps the identifier index in step when an object takes another identifier.
    void uniqueIdentifierChanged(ManagedObject *object, const QUuid &previous);
    void noteMaxPrimaryKey(qint64 pk)
    {
        if (pk > m_maxPrimaryKey)
            m_maxPrimaryKey = pk;
    }

    // Called by objects when a key changed (the value is already set).
    void objectDidChange(ManagedObject *object, const QString &key, bool registerChangeDate = true);
    void noteChange(ManagedObject *object, const QString &key, bool registerChangeDate);
    void propagateDependents(ManagedObject *object, const QString &key, int depth);
    bool canChange(const ManagedObject *object) const;
    // An edit unless it only brought a cache or a derived value up to date.
    void markDirty(ManagedObject *object, bool edit = true);
    // A value of an object being made, as insertNewObjectWithValues sets it.
    void setInsertedValue(ManagedObject *object, int index, const QVariant &value);
    // The link of an object just made to its owner, as insertNewObjectWithValues makes it.
    void linkInserted(ManagedObject *object, int toOneIndex, ManagedObject *owner);
    void scheduleNotice();
    void noteSavedValue(const ManagedObject *object, int attributeIndex, const QVariant &value);
    void undeleteObject(ManagedObject *object);
    void deleteObjectInternal(ManagedObject *object, QSet<ManagedObject *> &visited);

    const ManagedObjectModel &m_model;
    // Its place among the contexts alive, by which its objects name it.
    quint32 m_contextIndex = 0;
    // Objects are made by the names of their classes, the same few texts over and over: the
    // entities last made are found by the names' storage before the model is asked.
    const EntityDescription *entityToInsert(const QString &entityName);
    std::vector<std::pair<QString, const EntityDescription *>> m_recentInsertEntities;
    QUuid m_storeIdentifier;
    CoreDataPackageController *m_packageController = nullptr; // owns this context
    std::function<QString()> m_mediaFolderPathSource;
    std::vector<ObjectList> m_objectsByEntity; // by concrete entity index
    mutable std::vector<ManagedObject *> m_byPrimaryKey; // dense; deleted objects leave gaps
    // While the table is let go (releaseKeyTable): the size it had. Loading threads look keys up
    // at once, so the first to find it gone makes it again under the lock.
    mutable std::atomic<bool> m_keyTableReleased {false};
    mutable size_t m_releasedKeyTableSize = 0;
    mutable std::mutex m_keyTableMutex;
    void restoreKeyTable() const;
    void keepKeyTable() const
    {
        if (m_keyTableReleased.load(std::memory_order_acquire))
            restoreKeyTable();
    }
    std::unordered_map<qint64, ManagedObject *> m_sparseByPrimaryKey; // keys far beyond the count
    // The context owns the objects of its lists and these: every object deleted at some time (an
    // undeleted one is back in its list as well).
    std::vector<ManagedObject *> m_deletedObjects;
    size_t m_objectCount = 0; // every object ever made or loaded here
    mutable std::unique_ptr<QHash<QUuid, ManagedObject *>> m_byUuid; // built on first lookup
    std::vector<ManagedObject *> m_unsaved;
    bool m_hasEdits = false;
    qint64 m_maxPrimaryKey = 0;
    ObjectsChange m_pending;
    bool m_noticeScheduled = false;
    // In an insertion run that nothing hears of (beginInsertionRun), and whether it made anything.
    bool m_quietInsertions = false;
    bool m_quietlyInserted = false;
    qint64 m_quietRunFirstKey = 0; // the objects the run made have this key or a later one
    UndoManager *m_undoManager = nullptr;
    UndoManager *m_ownUndoManager = nullptr;
    bool m_readOnly = false;
    bool m_keepsSavedValues = false;
    std::unordered_map<const ManagedObject *, std::vector<std::pair<int, QVariant>>> m_savedValues;
    bool m_automaticChangeDates = true;
    int m_bulkLevel = 0;
    int m_concurrentCacheThreshold = defaultConcurrentCacheThreshold;
    std::vector<ManagedObject *> m_bulkTouched;
    void touchInBulk(ManagedObject *object);
    // The undo manager that records the bulk changes under way; when they began (in milliseconds
    // since 1970); where the objects they make begin among the unsaved objects, and those made
    // before a save emptied that list.
    QPointer<UndoManager> m_bulkUndo;
    qint64 m_bulkStart = 0;
    size_t m_bulkFirstUnsaved = 0;
    std::vector<ManagedObject *> m_bulkMade;
    // Links that bulk changes made from a new object to a new target whose inverse is a set: the
    // targets' sets get them when the changes end or a target's set is used, in runs of targets
    // that lie close together in memory, rather than one at a time all over it. Each set gets its
    // objects in the order made.
    struct DeferredLink
    {
        quint32 target; // references (ObjectArena::reference)
        quint32 object;
        int inverseIndex; // the relationship of the target's set
    };
    std::vector<DeferredLink> m_deferredLinks;
    // By concrete entity: how many of the objects expectInsertions announced are still to come.
    std::vector<size_t> m_expectedInsertions;
    void madeExpected(const EntityDescription *entity);
    // Dates the makers of new objects read a text attribute of theirs as, while bulk changes are
    // under way (ManagedObject::setBulkDateHint), by concrete entity: one attribute each, by the
    // objects' places in the entity's list from the first told on. 0 stands for none, 1 for no
    // date, else the Julian day less kFirstHintDay, plus 2. Dropped when an object leaves a list
    // (its place goes to another) and when the changes end.
    struct BulkDateHints
    {
        int attributeIndex = -1;
        size_t first = 0;
        std::vector<quint32> codes;
    };
    static constexpr qint64 kFirstHintDay = -4000000;
    std::vector<BulkDateHints> m_bulkDateHints;
    void setBulkDateHint(const ManagedObject *object, int attributeIndex, const QDate &date);
    bool bulkDateHint(const ManagedObject *object, int attributeIndex, QDate *date) const;
    void forgetBulkDateHint(const ManagedObject *object, int attributeIndex);
    void deferLink(ManagedObject *target, int inverseIndex, ManagedObject *object);
    void addDeferredLinks();
    // Changes register their undo, except those of objects bulk changes made: those are taken
    // back all at once.
    bool recordsUndoFor(const ManagedObject *object) const;
    // Columns of text attributes used by fetches and sorts, built on first use and then kept in
    // step with every change; dropped by bulk changes. Fetches are const but build columns.
    mutable TextColumnIndex m_textColumns {m_objectsByEntity};

    // Memory that lives as long as the context; loaders bring arenas of their own.
    ObjectArena &arena() { return *m_arenas.front(); }
    void adoptArena(std::unique_ptr<ObjectArena> arena) { m_arenas.push_back(std::move(arena)); }
    std::vector<std::unique_ptr<ObjectArena>> m_arenas;
    // Loads what the store left for later when entity (or, when null, any entity) is among it.
    void loadOnDemand(const EntityDescription *entity) const;
    std::vector<bool> m_loadedOnDemand; // by concrete entity index
    mutable std::function<void()> m_onDemandLoader;
};
