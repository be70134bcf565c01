#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class ManagedObject;

// What changed in a context during one pass of the event loop.
struct ObjectsChange
{
    QSet<ManagedObject *> inserted;
    QSet<ManagedObject *> deleted;
    QHash<ManagedObject *, QSet<QString>> updated; // object → the keys that changed
    // After bulk changes (an import) the sets stay empty and everything counts as changed.
    bool invalidatedAll = false;

    bool isEmpty() const
    {
        return !invalidatedAll && inserted.isEmpty() && deleted.isEmpty() && updated.isEmpty();
    }
    // True when an object of the entity (or a subentity) was inserted, deleted or updated.
    bool containsEntity(const QString &entityName) const;
    bool changedKey(ManagedObject *object, const QString &key) const
    {
        if (invalidatedAll)
            return true;
        auto it = updated.constFind(object);
        return it != updated.cend() && it->contains(key);
    }
};
