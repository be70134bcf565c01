#pragma once

#include "KinweaveCore/Model/ObjectReferences.h"
#include "KinweaveCore/Model/StringColumn.h"

#include <QList>

#include <memory>
#include <unordered_map>
#include <vector>

class EntityDescription;
class ManagedObject;
class SortDescriptor;
struct FetchRequest;

// The text columns of one context (see StringColumn), one per entity and text attribute that a
// fetch or sort asked for: built on first use from the entity's object list and then kept in step
// with it, so that prefix and equality fetches and name sorts need not visit every object.
class TextColumnIndex
{
public:
    // The context's objects by concrete entity index; each column runs parallel to one list.
    using ObjectLists = std::vector<ObjectList>;
    explicit TextColumnIndex(const ObjectLists &objectsByEntity)
        : m_objectsByEntity(objectsByEntity)
    {
    }

    bool isEmpty() const { return m_columns.empty(); }
    // Bulk changes drop every column and build none until they end (they would only be rebuilt).
    void suspend();
    void resume() { m_suspended = false; }

    // Following the object lists: an object appended to its entity's list, the object at a
    // position swap-removed from it, a stored value changed.
    void objectAppended(const ManagedObject *object);
    void objectSwapRemoved(const EntityDescription *entity, size_t position);
    void valueChanged(const ManagedObject *object, int attributeIndex, const QVariant &value);

    // The request's matches (in list order, before sorting) when its predicate is a comparison a
    // column answers; false when not, and the caller scans.
    bool narrow(const FetchRequest &request, const EntityDescription *entity, QList<ManagedObject *> &result);
    // The distinct values of a text attribute among the objects of entity (and its subentities)
    // that begin with prefix ignoring case and diacritics, in no particular order; false when the
    // attribute is not text in every concrete entity, or while columns are suspended.
    bool distinctValues(
        const EntityDescription *entity, const QString &key, const QString &prefix, QStringList &result);
    // The objects of entity (and its subentities) whose text attribute contains every word, ignoring
    // case and diacritics, in list order; false when the attribute is not text in every concrete
    // entity, or while columns are suspended.
    bool containingAllWords(const EntityDescription *entity, const QString &key, const QStringList &words,
        QList<ManagedObject *> &result);
    // Sorts objects of one entity by text attributes; false when the columns cannot.
    bool sort(QList<ManagedObject *> &objects, const QList<SortDescriptor> &descriptors);

private:
    static quint64 keyOf(const EntityDescription *entity, int attributeIndex);
    StringColumn *column(const EntityDescription *entity, int attributeIndex);

    const ObjectLists &m_objectsByEntity;
    std::unordered_map<quint64, std::unique_ptr<StringColumn>> m_columns;
    bool m_suspended = false;
};
