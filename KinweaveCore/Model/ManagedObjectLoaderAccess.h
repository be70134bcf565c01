#pragma once

#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <memory>
#include <vector>

// What the store's loader may do that no other code may: make objects as they are stored, possibly
// on several threads (each with an arena of its own), give them their stored values and keep the
// stored key of each to-one relationship in its slot until every object exists; then, on the
// calling thread, hand the objects and the arenas to the context. The model declares it, so the
// model decides what loading reaches.
struct ManagedObjectLoaderAccess
{

    // Any thread.
    static ManagedObject *makeLoadedObject(const EntityDescription *entity, ManagedObjectContext *context,
        ObjectArena &arena, qint64 pk, const QUuid &uuid)
    {
        ManagedObject *object = ManagedObject::make(entity, arena);
        if (!object)
            return nullptr;
        object->initialize(entity, context);
        object->m_pk = pk;
        object->m_uuid = uuid;
        object->m_flags = ManagedObject::InStore;
        return object;
    }
    static void setReferenceKey(ManagedObject *object, int relationship, qint64 key)
    {
        object->toOneSlot(relationship).setLoadedKey(key);
    }
    // The key setReferenceKey kept, until the slot is given its object.
    static qint64 referenceKey(const ManagedObject *object, int relationship)
    {
        return object->toOneSlot(relationship).loadedKey();
    }
    // Takes slots constructed in the arena the object was made with.
    static void adoptAttributes(ManagedObject *object, AttributeSlot *items, int count)
    {
        object->m_attrs.adopt(items, count);
    }

    // The calling thread.
    static void reserveForLoading(ManagedObjectContext *context, size_t objectCount, qint64 maxPrimaryKey)
    {
        context->reserveForLoading(objectCount, maxPrimaryKey);
    }
    static void adoptArena(ManagedObjectContext *context, std::unique_ptr<ObjectArena> arena)
    {
        context->adoptArena(std::move(arena));
    }
    // The context owns the objects from here on, also when the load fails after.
    // The objects come in runs of one entity each (runEnds: where each ends), no key above maxKey.
    // Answers how many objects had a key already taken.
    static int registerLoadedObjects(ManagedObjectContext *context,
        const std::vector<ManagedObject *> &objects, const std::vector<size_t> &runEnds, qint64 maxKey)
    {
        return context->registerLoadedObjects(objects, runEnds, maxKey);
    }
};
