/*
 * Pushes entity counts from the database into the functions that display them. Before counting
 * starts, registration only records a function with its entity name; the first full count switches
 * counting on, and from then on each change notice is reduced to the entities it touched. Every
 * count runs through updateCountsForEntity, which makes one query and gives the result to each
 * function registered for that entity.
 */
#include "KinweaveCore/Registry/CoreDataCountObserver.h"

#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include <QSet>

CoreDataCountObserver::CoreDataCountObserver(ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    if (context)
        connect(
            context, &ManagedObjectContext::objectsDidChange, this, &CoreDataCountObserver::objectsDidChange);
}

CoreDataCountObserver::~CoreDataCountObserver() = default;

void CoreDataCountObserver::addItemToNotifyForChanges(PaneCategoryFunction *item, const QString &entityName)
{
    if (!item || entityName.isEmpty())
        return;
    m_items.append({item, entityName});
    // A function registered after counting began gets its number at once instead of waiting for
    // the next change.
    if (m_counting)
        updateCountsForEntity(entityName);
}

void CoreDataCountObserver::initialQueryCounts()
{
    m_counting = true;
    QSet<QString> counted;
    for (const Item &item : std::as_const(m_items)) {
        if (!counted.contains(item.entityName)) {
            counted.insert(item.entityName);
            updateCountsForEntity(item.entityName);
        }
    }
}

void CoreDataCountObserver::objectsDidChange(const ObjectsChange &change)
{
    if (!m_counting)
        return;
    // A QPointer turns null when its function is destroyed. Dropping such items first keeps an
    // entity that no function shows any more from being counted.
    m_items.removeIf([](const Item &item) { return !item.function; });
    QSet<QString> entities;
    for (const Item &item : std::as_const(m_items))
        entities.insert(item.entityName);
    // Updates change no count; only insertions and deletions are looked at.
    for (const QString &entity : std::as_const(entities)) {
        // A notice that invalidates everything touches each entity, and both loops below then end
        // before their first step.
        bool touched = change.invalidatedAll;
        for (auto it = change.inserted.cbegin(); !touched && it != change.inserted.cend(); ++it)
            touched = (*it)->isKindOfEntity(entity);
        for (auto it = change.deleted.cbegin(); !touched && it != change.deleted.cend(); ++it)
            touched = (*it)->isKindOfEntity(entity);
        if (touched)
            updateCountsForEntity(entity);
    }
}

void CoreDataCountObserver::updateCountsForEntity(const QString &entityName)
{
    // Without a context the count is -1, which a function shows as no text rather than as zero.
    const int count = m_context ? m_context->countForEntity(entityName) : -1;
    for (const Item &item : std::as_const(m_items)) {
        if (item.function && item.entityName == entityName)
            item.function->setCountToDisplay(count);
    }
}
