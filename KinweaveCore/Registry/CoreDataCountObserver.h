#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class ManagedObjectContext;
class PaneCategoryFunction;
struct ObjectsChange;

// Keeps the count of each registered function equal to the number of objects of an entity (with its
// subentities) in a database.
//
// Counting starts with initialQueryCounts; from then on the counts follow the context's change
// notice, which comes once per pass of the event loop, and each entity touched by insertions or
// deletions is counted once per notice. Functions that go away are forgotten.
class CoreDataCountObserver : public QObject
{
    Q_OBJECT
public:
    explicit CoreDataCountObserver(ManagedObjectContext *context, QObject *parent = nullptr);
    ~CoreDataCountObserver() override;

    ManagedObjectContext *managedObjectContext() const { return m_context; }

    void addItemToNotifyForChanges(PaneCategoryFunction *item, const QString &entityName);
    // Counts every registered entity now and starts following the database.
    void initialQueryCounts();

private:
    void objectsDidChange(const ObjectsChange &change);
    void updateCountsForEntity(const QString &entityName);

    struct Item
    {
        QPointer<PaneCategoryFunction> function;
        QString entityName;
    };
    QPointer<ManagedObjectContext> m_context;
    QList<Item> m_items;
    bool m_counting = false;
};
