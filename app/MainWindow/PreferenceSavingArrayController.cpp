/*
 * Holds a list of managed objects with a selection, and a sort order that is loaded and stored
 * under a settings key. Fetching and arranging given objects both go through arrange(), which ends
 * in setArrangedObjects() unless the fetch fails, so the selection is trimmed the same way on both
 * paths. Only a fetch sorts. The sort order has to be in place before the fetch that should use
 * it, since setting the key or the descriptors does not reorder a list already arranged.
 */
#include "app/MainWindow/PreferenceSavingArrayController.h"

#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/UserDefaults.h"

#include <QAbstractItemView>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

namespace {
constexpr char keyField[] = "key";
constexpr char ascendingField[] = "ascending";
constexpr char comparisonField[] = "comparison";

::SortDescriptor::Comparison comparisonNamed(const QString &name)
{
    // Names not listed here, including an empty one, fall through to the plain Compare, so a
    // stored name this code does not know still gives a usable order.
    if (name == QLatin1String("caseInsensitiveCompare"))
        return ::SortDescriptor::Comparison::CaseInsensitiveCompare;
    if (name == QLatin1String("localizedCompare"))
        return ::SortDescriptor::Comparison::LocalizedCompare;
    if (name == QLatin1String("localizedCaseInsensitiveCompare")
        || name == QLatin1String("localizedStandardCompare"))
        return ::SortDescriptor::Comparison::LocalizedCaseInsensitiveCompare;
    return ::SortDescriptor::Comparison::Compare;
}
} // namespace

PreferenceSavingArrayController::PreferenceSavingArrayController(QObject *parent)
    : QObject(parent)
{
}

PreferenceSavingArrayController::~PreferenceSavingArrayController()
{
    saveToUserDefaults();
}

void PreferenceSavingArrayController::setKeyForSavingUserDefaults(const QString &key)
{
    // The key is kept even when the stored value turns out unusable, so the next save replaces
    // that value. An empty key turns saving off and leaves the current order alone.
    m_key = key;
    if (key.isEmpty())
        return;
    const QVariant stored = UserDefaults::standardUserDefaults()->objectForKey(key);
    if (stored.typeId() != QMetaType::QVariantList)
        return;
    QList<SortDescriptor> descriptors;
    for (const QVariant &entry : stored.toList()) {
        const QVariantMap record = entry.toMap();
        const QString sortKey = record.value(QLatin1String(keyField)).toString();
        // One unreadable record makes the whole list unusable: the current order stays.
        if (sortKey.isEmpty())
            return;
        SortDescriptor descriptor;
        descriptor.key = sortKey;
        // A record with only a key is enough: it sorts ascending with the descriptor's default
        // comparison.
        descriptor.ascending = record.value(QLatin1String(ascendingField), true).toBool();
        const QString comparison = record.value(QLatin1String(comparisonField)).toString();
        if (!comparison.isEmpty())
            descriptor.comparison = comparison;
        descriptors.append(descriptor);
    }
    // A stored empty list does not clear the order already set.
    if (!descriptors.isEmpty())
        m_sortDescriptors = descriptors;
}

void PreferenceSavingArrayController::saveToUserDefaults() const
{
    if (m_key.isEmpty())
        return;
    QVariantList records;
    for (const SortDescriptor &descriptor : m_sortDescriptors) {
        records.append(QVariantMap {{QLatin1String(keyField), descriptor.key},
            {QLatin1String(ascendingField), descriptor.ascending},
            {QLatin1String(comparisonField), descriptor.comparison}});
    }
    UserDefaults::standardUserDefaults()->setObjectForKey(records, m_key);
}

void PreferenceSavingArrayController::willChangeSelectedObjects()
{
    if (!m_disableSelectedObjectChanges)
        emit selectedObjectsWillChange();
}

void PreferenceSavingArrayController::didChangeSelectedObjects()
{
    if (!m_disableSelectedObjectChanges)
        emit selectedObjectsDidChange();
}

bool PreferenceSavingArrayController::setSelectedObjects(const QList<ManagedObject *> &objects)
{
    // The result follows the order of the argument, not of the arranged list. With A, B, C
    // arranged, passing C, X, C, A selects C, A.
    QList<ManagedObject *> selected;
    if (objects == m_arrangedObjects) {
        // Everything (the arranged objects have no repeats): nothing to look up in a large list.
        selected = objects;
    } else if (objects.size() <= 8) {
        for (ManagedObject *object : objects) {
            if (!selected.contains(object) && m_arrangedObjects.contains(object))
                selected.append(object);
        }
    } else {
        // Same result as the short branch, but hashed lookups avoid scanning the arranged list
        // once per object.
        const QSet<ManagedObject *> arranged(m_arrangedObjects.begin(), m_arrangedObjects.end());
        QSet<ManagedObject *> seen;
        for (ManagedObject *object : objects) {
            if (arranged.contains(object) && !seen.contains(object)) {
                seen.insert(object);
                selected.append(object);
            }
        }
    }
    // The comparison includes order, so going from A, B to B, A counts as a change and is
    // announced.
    if (selected == m_selectedObjects)
        return false;
    willChangeSelectedObjects();
    m_selectedObjects = selected;
    didChangeSelectedObjects();
    return true;
}

bool PreferenceSavingArrayController::runFetch(const FetchRequest *request, bool merge, QString *error)
{
    ManagedObjectContext *context = m_context;
    if (!context) {
        if (error)
            *error = QStringLiteral("no managed object context");
        return false;
    }
    FetchRequest own(m_entityName);
    own.predicate = m_fetchPredicate;
    QString fetchError;
    QList<ManagedObject *> fetched = context->executeFetchRequest(request ? *request : own, &fetchError);
    // Leaving here keeps the arranged objects and the selection as they were.
    if (!fetchError.isEmpty()) {
        if (error)
            *error = fetchError;
        return false;
    }
    if (merge) {
        // Merging keeps what is arranged and adds what is new.
        const QSet<ManagedObject *> found(fetched.begin(), fetched.end());
        // With A, B arranged and B, C fetched, the list becomes B, C, A before sorting; A is left
        // out if it is no longer alive.
        for (ManagedObject *object : std::as_const(m_arrangedObjects)) {
            if (object->isAlive() && !found.contains(object))
                fetched.append(object);
        }
    }
    // Inside this class the plain name SortDescriptor means the nested record with its comparison
    // as text; the model's sorting needs the global type.
    QList<::SortDescriptor> order;
    for (const SortDescriptor &descriptor : std::as_const(m_sortDescriptors))
        order.append(
            ::SortDescriptor(descriptor.key, descriptor.ascending, comparisonNamed(descriptor.comparison)));
    ::SortDescriptor::sortObjects(fetched, order);
    setArrangedObjects(fetched);
    return true;
}

void PreferenceSavingArrayController::setArrangedObjects(const QList<ManagedObject *> &objects)
{
    // The list is replaced before the selection is announced, so a slot on
    // selectedObjectsWillChange sees the new list with the old selection.
    m_arrangedObjects = objects;
    // The selection keeps the objects that are still there.
    QList<ManagedObject *> kept;
    if (!m_selectedObjects.isEmpty()) {
        const QSet<ManagedObject *> arranged(m_arrangedObjects.begin(), m_arrangedObjects.end());
        for (ManagedObject *object : std::as_const(m_selectedObjects)) {
            if (arranged.contains(object))
                kept.append(object);
        }
    }
    if (kept != m_selectedObjects) {
        willChangeSelectedObjects();
        m_selectedObjects = kept;
        didChangeSelectedObjects();
    }
}

bool PreferenceSavingArrayController::fetchWithRequest(
    const FetchRequest *request, bool merge, QString *error)
{
    // Capturing by reference is fine because arrange() runs the function before it returns.
    return arrange([&] { return runFetch(request, merge, error); });
}

void PreferenceSavingArrayController::arrangeObjects(const QList<ManagedObject *> &objects)
{
    arrange([&] {
        setArrangedObjects(objects);
        return true;
    });
}

bool PreferenceSavingArrayController::arrange(const std::function<bool()> &arranging)
{
    bool fetched = false;
    if (ManagedObject *object = m_objectToSelectFirst) {
        m_disableSelectedObjectChanges = true;
        fetched = arranging();
        // Must be reset before setSelectedObjects() below, whose notices would otherwise be
        // swallowed too.
        m_disableSelectedObjectChanges = false;
        // Selecting here replaces the whole selection with this one object. If it is already
        // selected, the other selected objects stay selected as well.
        if (!m_selectedObjects.contains(object) && m_arrangedObjects.contains(object)) {
            setSelectedObjects({object});
        } else {
            // Observers learn once about the changes swallowed during the fetch.
            emit selectedObjectsWillChange();
            emit selectedObjectsDidChange();
        }
        if (QAbstractItemView *view = m_tableViewToScrollWhenSettingFirstSelection) {
            // The row is the position in the arranged list, and -1 when the object is not in it,
            // which skips scrolling.
            const qsizetype row = m_arrangedObjects.indexOf(object);
            if (row >= 0 && view->model())
                view->scrollTo(view->model()->index(int(row), 0));
        }
        // The request is used up by one run, whether or not the object was found. A view set
        // without an object waits for a run that has one.
        m_objectToSelectFirst = nullptr;
        m_tableViewToScrollWhenSettingFirstSelection = nullptr;
    } else {
        fetched = arranging();
    }
    // An empty list is announced even when the selection did not change. If A was selected and no
    // object was to be selected first, emptying the list sends two pairs: one from
    // setArrangedObjects() and one here.
    if (m_arrangedObjects.isEmpty()) {
        emit selectedObjectsWillChange();
        emit selectedObjectsDidChange();
    }
    return fetched;
}
