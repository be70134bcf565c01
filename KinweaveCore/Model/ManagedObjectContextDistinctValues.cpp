/*
 * Answers two text queries on one string attribute of an entity and its concrete sub-entities: the
 * distinct values that begin with a prefix, and the objects whose text contains all the given
 * words. Both resolve the entity, load it on demand and ask m_textColumns first; when that answers
 * false they walk m_objectsByEntity and compare folded text. A false result means an unknown
 * entity or a key that is not a string attribute throughout, whereas true with an empty list means
 * nothing matched.
 */
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/StringFolding.h"

#include <QSet>

bool ManagedObjectContext::distinctStringValuesBeginningWith(
    const QString &entityName, const QString &key, const QString &prefix, QStringList *values) const
{
    values->clear();
    const EntityDescription *entity = m_model.entity(entityName);
    if (!entity)
        return false;
    loadOnDemand(entity);
    // One concrete entity that lacks the key, or holds it as another type, rejects the whole query
    // before any value is read.
    for (const EntityDescription *e : entity->concreteEntities()) {
        const AttributeDescription *a = e->attribute(key);
        if (!a || a->type != AttributeType::String)
            return false;
    }
    if (m_textColumns.distinctValues(entity, key, prefix, *values))
        return true;
    // Columns are not built during bulk changes: visit the objects.
    const StringFolding::Options options(
        StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive);
    const QString folded = StringFolding::fold(prefix, options);
    // Holds the unfolded text: for the prefix "an", "Anna" and "ANNA" are both kept, while a
    // second "Anna" is dropped.
    QSet<QString> seen;
    for (const EntityDescription *e : entity->concreteEntities()) {
        const int index = e->attributeIndex(key);
        for (ManagedObject *o : m_objectsByEntity[size_t(e->concreteIndex())]) {
            const QVariant value = o->attributeValue(index);
            if (!value.isValid() || value.isNull())
                continue;
            const QString text = value.toString();
            if (StringFolding::startsWithFolded(text, folded, options) && !seen.contains(text)) {
                seen.insert(text);
                values->append(text);
            }
        }
    }
    return true;
}

bool ManagedObjectContext::objectsWhoseTextContainsAllWords(const QString &entityName, const QString &key,
    const QStringList &words, QList<ManagedObject *> *objects) const
{
    objects->clear();
    const EntityDescription *entity = m_model.entity(entityName);
    if (!entity)
        return false;
    loadOnDemand(entity);
    if (m_textColumns.containingAllWords(entity, key, words, *objects))
        return true;
    // Discards anything the column lookup added before it answered false.
    objects->clear();
    for (const EntityDescription *e : entity->concreteEntities()) {
        const AttributeDescription *a = e->attribute(key);
        if (!a || a->type != AttributeType::String)
            return false;
    }
    // Columns are not built during bulk changes: visit the objects.
    const StringFolding::Options options(
        StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive);
    QStringList folded;
    for (const QString &word : words)
        folded.append(StringFolding::fold(word, options));
    for (const EntityDescription *e : entity->concreteEntities()) {
        const int index = e->attributeIndex(key);
        for (ManagedObject *object : m_objectsByEntity[size_t(e->concreteIndex())]) {
            const QString text = object->attributeValue(index).toString();
            // Objects without text never match, even when words is empty; with text present, an
            // empty word list matches.
            bool all = !text.isEmpty();
            for (const QString &word : std::as_const(folded))
                all = all && StringFolding::containsFolded(text, word, options);
            if (all)
                objects->append(object);
        }
    }
    return true;
}
