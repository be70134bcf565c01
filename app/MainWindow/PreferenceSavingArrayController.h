#pragma once

#include "KinweaveCore/Model/FetchRequest.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ManagedObject;
class ManagedObjectContext;
class QAbstractItemView;

// The objects of one entity of a database, fetched, sorted and with a selection, whose sort order is
// remembered in the settings under a key: restored when the key is set, written back when the
// controller goes away. The order is stored as plain records (key, ascending, comparison), never as
// an archive of objects, so a damaged or foreign value is simply not used.
//
// It can select a given object after its next fetch (a list that shows a newly made object), and
// then tells about the selection once, not once per step of the fetch.
class PreferenceSavingArrayController : public QObject
{
    Q_OBJECT
public:
    struct SortDescriptor
    {
        QString key;
        bool ascending = true;
        // "compare", "localizedCompare", "caseInsensitiveCompare" and the like.
        QString comparison = QStringLiteral("compare");
        bool operator==(const SortDescriptor &) const = default;
    };

    explicit PreferenceSavingArrayController(QObject *parent = nullptr);
    ~PreferenceSavingArrayController() override;

    // Keeps the key; a readable, non-empty stored list becomes the sort descriptors.
    void setKeyForSavingUserDefaults(const QString &key);
    QString keyForSavingUserDefaults() const { return m_key; }
    void saveToUserDefaults() const;

    const QList<SortDescriptor> &sortDescriptors() const { return m_sortDescriptors; }
    void setSortDescriptors(const QList<SortDescriptor> &descriptors) { m_sortDescriptors = descriptors; }

    // What a fetch without a request of its own fetches.
    void setManagedObjectContext(ManagedObjectContext *context) { m_context = context; }
    ManagedObjectContext *managedObjectContext() const { return m_context; }
    void setEntityName(const QString &entityName) { m_entityName = entityName; }
    void setFetchPredicate(const Predicate &predicate) { m_fetchPredicate = predicate; }

    const QList<ManagedObject *> &arrangedObjects() const { return m_arrangedObjects; }
    const QList<ManagedObject *> &selectedObjects() const { return m_selectedObjects; }
    // Keeps those of objects that are arranged; false when that changes nothing.
    bool setSelectedObjects(const QList<ManagedObject *> &objects);

    // Kept until the next fetch, which selects the object (when fetched) and scrolls the view to it.
    void setObjectToSelectFirst(ManagedObject *object) { m_objectToSelectFirst = object; }
    // The view's model has one row per arranged object, in their order.
    void scrollRowToVisibleInTableViewWhenSettingFirstSelection(QAbstractItemView *view)
    {
        m_tableViewToScrollWhenSettingFirstSelection = view;
    }

    // Fetches (request: the controller's entity and predicate when none) and sorts the objects; the
    // selection keeps the objects still fetched. Answers false with the error when the fetch failed.
    bool fetchWithRequest(
        const FetchRequest *request = nullptr, bool merge = false, QString *error = nullptr);
    // Arranges objects that are already fetched and in order (read from a cache) as a fetch arranges
    // what it found: the selection keeps what is still there, the object to select first is selected.
    void arrangeObjects(const QList<ManagedObject *> &objects);

signals:
    // Around every change of the selected objects (and once more after a fetch that selected first).
    void selectedObjectsWillChange();
    void selectedObjectsDidChange();

private:
    void willChangeSelectedObjects();
    void didChangeSelectedObjects();
    bool runFetch(const FetchRequest *request, bool merge, QString *error);
    void setArrangedObjects(const QList<ManagedObject *> &objects);
    // Runs arranging (a fetch or given objects) with the selection of the object to select first.
    bool arrange(const std::function<bool()> &arranging);

    QString m_key;
    QList<SortDescriptor> m_sortDescriptors;
    QPointer<ManagedObjectContext> m_context;
    QString m_entityName;
    Predicate m_fetchPredicate;
    QList<ManagedObject *> m_arrangedObjects;
    QList<ManagedObject *> m_selectedObjects;
    ManagedObject *m_objectToSelectFirst = nullptr;
    QPointer<QAbstractItemView> m_tableViewToScrollWhenSettingFirstSelection;
    // While set, the selection's change notices are swallowed.
    bool m_disableSelectedObjectChanges = false;
};
