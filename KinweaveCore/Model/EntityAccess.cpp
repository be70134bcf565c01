/*
 * Resolves entity and key names to model indices, and keeps a list of the names that accessors
 * use. The require functions serve the accessors and stop the program on a miss. noteNamedKey()
 * fills the list while libraries load; unresolvedKeys() and namedKeys() read it later under the
 * same mutex.
 */
#include "KinweaveCore/Model/EntityAccess.h"

#include <QSet>

#include <mutex>
#include <tuple>

namespace EntityAccess {

namespace {
struct NamedKeys
{
    std::mutex mutex;
    // Entity, key, relationship: the texts are the accessors' own literals, which live as long as
    // the library that names them.
    QList<std::tuple<const char *, const char *, bool>> keys;
};

// A function-local static is built on first use, so it exists for whichever static initialiser
// notes a key first.
NamedKeys &noted()
{
    static NamedKeys keys;
    return keys;
}

QString describe(const char *entityName, const char *key, bool relationship)
{
    return QString::fromLatin1(entityName) + QLatin1Char('.') + QString::fromLatin1(key)
        + (relationship ? QLatin1String(" (relationship)") : QLatin1String(" (attribute)"));
}

// Never returns null, because qFatal() ends the program; callers dereference the result directly.
// what and key only serve the message.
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

bool noteNamedKey(const char *entityName, const char *key, bool relationship)
{
    NamedKeys &named = noted();
    const std::lock_guard<std::mutex> lock(named.mutex);
    named.keys.append({entityName, key, relationship});
    return true;
}

// Looks names up without qFatal(), so one call reports all misses. A missing entity counts as
// index -1, like a missing key. The first use of shared() builds the model, so call this after the
// model classes have registered.
QStringList unresolvedKeys()
{
    NamedKeys &named = noted();
    const std::lock_guard<std::mutex> lock(named.mutex);
    QSet<QString> missing;
    for (const auto &[entityName, key, relationship] : named.keys) {
        const EntityDescription *entity =
            ManagedObjectModel::shared().entity(QString::fromLatin1(entityName));
        const QString name = QString::fromLatin1(key);
        const int index =
            !entity ? -1 : (relationship ? entity->relationshipIndex(name) : entity->attributeIndex(name));
        if (index < 0)
            missing.insert(describe(entityName, key, relationship));
    }
    QStringList sorted(missing.cbegin(), missing.cend());
    // QSet has no dependable order; sorting keeps the answer the same between runs.
    sorted.sort();
    return sorted;
}

QStringList namedKeys()
{
    NamedKeys &named = noted();
    const std::lock_guard<std::mutex> lock(named.mutex);
    QSet<QString> distinct;
    for (const auto &[entityName, key, relationship] : named.keys)
        distinct.insert(describe(entityName, key, relationship));
    QStringList sorted(distinct.cbegin(), distinct.cend());
    sorted.sort();
    return sorted;
}

} // namespace EntityAccess
