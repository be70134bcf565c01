#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class ManagedObject;

// The rows of a list block that always shows one row per preset type (a married name, a birth),
// whether or not the edited record has an object of that type yet.
//
// A row object is either a model object of the list or a type marker (an integer or a text), which
// the list keys by value, so the row and its cells (and a cell's keyboard focus) stay while the
// type's object is made, changed and removed under it. Each preset type's row adopts at most one
// object of its type, which then has no row of its own; the first value written into an empty
// placeholder row makes the object, and a write that leaves it empty removes it again (the row
// stays).
//
// The block owns one of these, gives it its hooks and calls rowsForObjects on every refresh.
class EditSheetPlaceholderRows
{
public:
    struct Hooks
    {
        // The type of an object of the list, compared with the preset types by value.
        std::function<QVariant(ManagedObject *object)> typeOfObject;
        // A new object of the type for the edited record; none when the record is gone.
        std::function<ManagedObject *(const QVariant &type)> createObject;
        std::function<void(ManagedObject *object)> removeObject;
        std::function<bool(ManagedObject *object)> isEmpty;
        // Whether the first refresh holds the type's row empty when it finds no object, so objects of
        // the type added later get rows of their own until the user types into the row. Every type
        // when not set.
        std::function<bool(const QVariant &type)> holdsEmptyRowOnFirstRefresh;
        // Whether a held empty row still adopts an object of its type that appears later.
        bool emptyRowsAdoptNewObjects = false;
    };

    explicit EditSheetPlaceholderRows(Hooks hooks);

    // Replaces the preset types (in their order) and forgets every adoption; the next refresh is a
    // first refresh again.
    void setPlaceholderTypes(const QVariantList &types);
    const QVariantList &placeholderTypes() const { return m_types; }
    bool isPlaceholderType(const QVariant &type) const;

    // The row objects: the objects without a placeholder row of their own (in their order), then the
    // preset types.
    QVariantList rowsForObjects(const QList<ManagedObject *> &objects);

    // The object the type's row shows, or none.
    ManagedObject *objectForPlaceholderType(const QVariant &type) const;
    // A row's object: the row's own, or for a placeholder row the one it shows.
    ManagedObject *objectOfRow(const QVariant &row) const;
    bool isPlaceholderRow(const QVariant &row) const { return isPlaceholderType(row); }

    // The value at key of the object the type's row shows; none without one.
    QVariant valueForPlaceholderType(const QVariant &type, const QString &key) const;
    // Writes into the type's row: an empty row gets its object from the first value that is not
    // empty; an object left empty is removed (unless empty objects are held). Answers the object
    // written to, none when nothing was written.
    ManagedObject *setValueForPlaceholderType(
        const QVariant &value, const QVariant &type, const QString &key);
    // The same with a writer of its own (a relationship, the labels); valueIsEmpty tells whether the
    // value written is nothing, which makes no object.
    ManagedObject *writeForPlaceholderType(
        const QVariant &type, bool valueIsEmpty, const std::function<void(ManagedObject *)> &write);
    // Makes the type's object now, when its row has none (a popover that edits it opens).
    ManagedObject *forceCreateObjectForType(const QVariant &type);
    // Removes the empty objects the rows show, also while empty objects are held.
    void removeAllEmptyPlaceholderObjects();
    // While held (a popover editing a row's object is open), emptied objects stay.
    void holdEmptyObjects() { ++m_holdCount; }
    void releaseEmptyObjects()
    {
        if (m_holdCount > 0)
            --m_holdCount;
    }
    bool holdsEmptyObjects() const { return m_holdCount > 0; }
    bool isFirstRefresh() const { return m_isFirstRefresh; }

    static bool isEmptyValue(const QVariant &value);

private:
    struct Entry
    {
        QVariant type;
        ManagedObject *object = nullptr; // none: the row is held empty
    };
    static QString keyOf(const QVariant &type);
    void removeObjectOfType(const QString &key);

    Hooks m_hooks;
    QVariantList m_types;
    QHash<QString, Entry> m_entries;
    bool m_isFirstRefresh = true;
    int m_holdCount = 0;
};
