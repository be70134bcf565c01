#include "KinweaveCore/Model/EntityAccess.h"

namespace EntityAccess {

namespace {
const EntityDescription *requireEntity(const char *entityName, const char *what, const char *key)
{
    const EntityDescription *entity = ManagedObjectModel::shared().entity(QString::fromLatin1(entityName));
    if (!entity)
        qFatal("Model: there is no entity \"%s\" (asked for its %s \"%s\")", entityName, what, key);
    return entity;
}
} // namespace

int requireAttributeIndex(const char *entityName, const char *key)
{
    const int index = requireEntity(entityName, "attribute", key)->attributeIndex(QString::fromLatin1(key));
    if (index < 0)
        qFatal("Model: entity \"%s\" has no attribute \"%s\"", entityName, key);
    return index;
}

int requireRelationshipIndex(const char *entityName, const char *key)
{
    const int index =
        requireEntity(entityName, "relationship", key)->relationshipIndex(QString::fromLatin1(key));
    if (index < 0)
        qFatal("Model: entity \"%s\" has no relationship \"%s\"", entityName, key);
    return index;
}

} // namespace EntityAccess
