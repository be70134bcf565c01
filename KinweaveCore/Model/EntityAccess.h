#pragma once

#include "KinweaveCore/Model/EntityDescription.h"

#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>

// How model classes name their entity and reach their keys by index.
//
// Each class states its entity once, at the top of its public section:
//
//   class Person : public AssociateContainer
//   {
//   public:
//       KW_ENTITY(Person)
//       QString firstName() const { return attributeValue(KW_ATTRIBUTE_INDEX("firstName")).toString(); }
//
// and registers itself in its source file with KW_MANAGED_OBJECT_CLASS(Person). Accessors of the
// class's own keys name the key only; a key of another entity names that entity's class:
//
//   toOne(KW_RELATIONSHIP_INDEX_OF(Event, "conclusionType"))
//
// The index is looked up once per entity and key. A key or entity the model table lacks is a
// programming error: the first call stops the program with a message naming both. So that it shows
// before a user gets there, every entity and key an accessor names is noted when its library loads,
// and unresolvedKeys() looks them all up at once.

namespace EntityAccess {

// A key as a template argument, so that each entity and key has one looked-up index.
template<std::size_t N>
struct Key
{
    constexpr Key(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

// The index of the key in the entity; stops the program when either is missing.
int requireAttributeIndex(const char *entityName, const char *key);
int requireRelationshipIndex(const char *entityName, const char *key);

// Notes an entity and key an accessor names (answers true, for the static member that calls it).
bool noteNamedKey(const char *entityName, const char *key, bool relationship);
// Every noted entity and key that the model lacks, as "Entity.key (attribute)" or
// "Entity.key (relationship)", sorted; empty when all resolve.
QStringList unresolvedKeys();
// Every noted entity and key, described the same way, sorted.
QStringList namedKeys();

template<class Entity, Key key, bool relationship>
struct NamedKey
{
    static const bool noted;
};
template<class Entity, Key key, bool relationship>
const bool NamedKey<Entity, key, relationship>::noted = noteNamedKey(
    Entity::entityNameLiteral, key.text, relationship);

template<class Entity>
constexpr void checkStatesItsEntity()
{
    static_assert(std::is_same_v<typename Entity::KwEntityClass, Entity>,
        "the class must state its entity with KW_ENTITY(ClassName)");
}

template<class Entity, Key key>
int attributeIndex()
{
    checkStatesItsEntity<Entity>();
    static_cast<void>(NamedKey<Entity, key, false>::noted);
    static const int index = requireAttributeIndex(Entity::entityNameLiteral, key.text);
    return index;
}

template<class Entity, Key key>
int relationshipIndex()
{
    checkStatesItsEntity<Entity>();
    static_cast<void>(NamedKey<Entity, key, true>::noted);
    static const int index = requireRelationshipIndex(Entity::entityNameLiteral, key.text);
    return index;
}

} // namespace EntityAccess

// The entity of a model class: its class name, which is also the entity's name in the table.
#define KW_ENTITY(ClassName)                                                                                 \
    using KwEntityClass = ClassName;                                                                         \
    static constexpr char entityNameLiteral[] = #ClassName;                                                  \
    static QString entityNameOfClass()                                                                       \
    {                                                                                                        \
        return QStringLiteral(#ClassName);                                                                   \
    }

// A key of the class's own entity (in its member functions), and a key of another entity.
#define KW_ATTRIBUTE_INDEX(key) (::EntityAccess::attributeIndex<KwEntityClass, key>())
#define KW_RELATIONSHIP_INDEX(key) (::EntityAccess::relationshipIndex<KwEntityClass, key>())
#define KW_ATTRIBUTE_INDEX_OF(ClassName, key) (::EntityAccess::attributeIndex<ClassName, key>())
#define KW_RELATIONSHIP_INDEX_OF(ClassName, key) (::EntityAccess::relationshipIndex<ClassName, key>())

// A class registers itself for its entity at load time:
//   KW_MANAGED_OBJECT_CLASS(Person)   (in Person.cpp)
#define KW_MANAGED_OBJECT_CLASS(ClassName)                                                                   \
    namespace {                                                                                              \
    const bool kwRegistered##ClassName = [] {                                                                \
        ::EntityAccess::checkStatesItsEntity<ClassName>();                                                   \
        ManagedObjectModel::registerClass(                                                                   \
            ClassName::entityNameOfClass(),                                                                  \
            [](void *memory) -> ManagedObject * { return new (memory) ClassName; }, sizeof(ClassName),       \
            alignof(ClassName));                                                                             \
        ClassName::registerDerivedKeys();                                                                    \
        return true;                                                                                         \
    }();                                                                                                     \
    }

// An abstract entity's class registers only its derived keys.
#define KW_MANAGED_OBJECT_ABSTRACT_CLASS(ClassName)                                                          \
    namespace {                                                                                              \
    const bool kwRegistered##ClassName = [] {                                                                \
        ::EntityAccess::checkStatesItsEntity<ClassName>();                                                   \
        ClassName::registerDerivedKeys();                                                                    \
        return true;                                                                                         \
    }();                                                                                                     \
    }
