/*
 * Keeps track of which object stands behind each preset row, in a hash from the type's key to an
 * entry. A type without an entry may adopt an object at the next refresh, while an entry without
 * an object is a row held empty. rowsForObjects settles the adoptions and builds the row list;
 * writes pass through writeForPlaceholderType, which makes or removes objects as needed. The model
 * itself is changed only through the hooks and the writer passed in.
 */
#include "app/EditSheets/SharedContent/EditSheetPlaceholderRows.h"

#include "app/EditSheets/BaseEditSheetListContentSubView.h"

#include "KinweaveCore/Model/ManagedObject.h"

#include "platform/KeyValueCoding.h"

#include <QSet>

EditSheetPlaceholderRows::EditSheetPlaceholderRows(Hooks hooks)
    : m_hooks(std::move(hooks))
{
}

QString EditSheetPlaceholderRows::keyOf(const QVariant &type)
{
    // As the list keys its rows, so a type is the same here as there.
    return BaseEditSheetListContentSubView::keyForRepresentedObject(type);
}

// Only missing values, empty texts and empty maps count as empty; a number 0 or a false is a value
// and makes an object.
bool EditSheetPlaceholderRows::isEmptyValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().isEmpty();
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap().isEmpty();
    return false;
}

void EditSheetPlaceholderRows::setPlaceholderTypes(const QVariantList &types)
{
    m_types.clear();
    QSet<QString> seen;
    for (const QVariant &type : types) {
        // A repeated type is kept once, at its first place: 1, 2, 1 becomes 1, 2.
        if (!seen.contains(keyOf(type))) {
            seen.insert(keyOf(type));
            m_types.append(type);
        }
    }
    m_entries.clear();
    m_isFirstRefresh = true;
}

bool EditSheetPlaceholderRows::isPlaceholderType(const QVariant &type) const
{
    // Model objects arrive as pointers and preset types as plain values, so a pointer is ruled out
    // before keys are compared.
    if (!type.isValid() || (type.metaType().flags() & QMetaType::IsPointer))
        return false;
    const QString key = keyOf(type);
    for (const QVariant &preset : m_types) {
        if (keyOf(preset) == key)
            return true;
    }
    return false;
}

QVariantList EditSheetPlaceholderRows::rowsForObjects(const QList<ManagedObject *> &objects)
{
    // Adoptions of objects that have gone are dropped, so the row may adopt another.
    const QSet<ManagedObject *> present(objects.cbegin(), objects.cend());
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Membership is tested before isAlive, so an object no longer in the list is not touched
        // through its old pointer. Erasing the entry, rather than emptying it, is what lets the
        // row adopt again.
        if (it->object && (!present.contains(it->object) || !it->object->isAlive()))
            it = m_entries.erase(it);
        else
            ++it;
    }
    QSet<ManagedObject *> adopted;
    for (const Entry &entry : std::as_const(m_entries))
        if (entry.object)
            adopted.insert(entry.object);
    // With preset types 1 and 2 and objects A and B both of type 1, the first refresh gives A to
    // row 1 and, by default, holds row 2 empty. The rows are then B, 1, 2.
    for (const QVariant &type : std::as_const(m_types)) {
        const QString key = keyOf(type);
        const auto found = m_entries.constFind(key);
        const bool mayAdopt =
            found == m_entries.cend() || (!found->object && m_hooks.emptyRowsAdoptNewObjects);
        if (mayAdopt) {
            for (ManagedObject *object : objects) {
                if (!adopted.contains(object) && keyOf(m_hooks.typeOfObject(object)) == key) {
                    m_entries.insert(key, {type, object});
                    adopted.insert(object);
                    break;
                }
            }
        }
        // An empty entry made here bars later adoption unless emptyRowsAdoptNewObjects is set. A
        // type the hook declines gets no entry and can adopt at a later refresh.
        if (m_isFirstRefresh && !m_entries.contains(key)
            && (!m_hooks.holdsEmptyRowOnFirstRefresh || m_hooks.holdsEmptyRowOnFirstRefresh(type)))
            m_entries.insert(key, {type, nullptr});
    }
    m_isFirstRefresh = false;
    QVariantList rows;
    rows.reserve(objects.size() + m_types.size());
    for (ManagedObject *object : objects)
        if (!adopted.contains(object))
            rows.append(kvcVariant(object));
    rows.append(m_types);
    return rows;
}

ManagedObject *EditSheetPlaceholderRows::objectForPlaceholderType(const QVariant &type) const
{
    const auto found = m_entries.constFind(keyOf(type));
    return found != m_entries.cend() && found->object && found->object->isAlive() ? found->object : nullptr;
}

ManagedObject *EditSheetPlaceholderRows::objectOfRow(const QVariant &row) const
{
    if (isPlaceholderRow(row))
        return objectForPlaceholderType(row);
    auto *object = kvcObjectAs<ManagedObject>(row);
    return object && object->isAlive() ? object : nullptr;
}

QVariant EditSheetPlaceholderRows::valueForPlaceholderType(const QVariant &type, const QString &key) const
{
    ManagedObject *object = objectForPlaceholderType(type);
    return object ? object->valueForKey(key) : QVariant();
}

ManagedObject *EditSheetPlaceholderRows::forceCreateObjectForType(const QVariant &type)
{
    if (ManagedObject *object = objectForPlaceholderType(type))
        return object;
    // Nothing is recorded when the hook makes no object, so the row keeps its present state.
    ManagedObject *object = m_hooks.createObject ? m_hooks.createObject(type) : nullptr;
    if (object)
        m_entries.insert(keyOf(type), {type, object});
    return object;
}

void EditSheetPlaceholderRows::removeObjectOfType(const QString &key)
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return;
    // Object and type are copied because the entry may be erased below. The entry is settled
    // before the hook runs, so a refresh set off by the removal already finds the row without its
    // object.
    ManagedObject *object = found->object;
    const QVariant type = found->type;
    // A preset row stays, held empty; an entry of a type no longer preset goes.
    if (isPlaceholderType(type))
        found->object = nullptr;
    else
        m_entries.erase(found);
    if (object && object->isAlive() && m_hooks.removeObject)
        m_hooks.removeObject(object);
}

ManagedObject *EditSheetPlaceholderRows::setValueForPlaceholderType(
    const QVariant &value, const QVariant &type, const QString &key)
{
    return writeForPlaceholderType(type, isEmptyValue(value),
        [&value, &key](ManagedObject *object) { object->setValueForKey(value, key); });
}

ManagedObject *EditSheetPlaceholderRows::writeForPlaceholderType(
    const QVariant &type, bool valueIsEmpty, const std::function<void(ManagedObject *)> &write)
{
    ManagedObject *object = objectForPlaceholderType(type);
    // Nothing is made for nothing: an empty row written empty stays as it is.
    if (!object && !valueIsEmpty)
        object = forceCreateObjectForType(type);
    if (!object || !object->isAlive())
        return nullptr;
    write(object);
    // Emptiness is judged after the write, on the whole object, so clearing one value removes it
    // only if nothing else is left. The object is answered even when it has just been removed
    // here, so the answer does not promise that it still exists.
    if (!holdsEmptyObjects() && m_hooks.isEmpty && m_hooks.isEmpty(object))
        removeObjectOfType(keyOf(type));
    return object;
}

void EditSheetPlaceholderRows::removeAllEmptyPlaceholderObjects()
{
    // The keys are gathered first because removeObjectOfType can erase entries, which would upset
    // the iteration.
    QStringList empty;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it->object && it->object->isAlive() && m_hooks.isEmpty && m_hooks.isEmpty(it->object))
            empty.append(it.key());
    }
    for (const QString &key : empty)
        removeObjectOfType(key);
}
