#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

class ManagedObject;
class ManagedObjectContext;

// One whole-database rewrite of the maintenance tools: values given to keys of many objects, done
// all or nothing. Every write is checked to have taken; the first one refused puts back every value
// written before it, so the database is as it was, and the rewrite answers why. A rewrite that went
// through is one step of the undo history, named after the tool.
class MaintenanceRewrite
{
public:
    explicit MaintenanceRewrite(ManagedObjectContext *context);

    // Queues a write; nothing changes before commit(). Writing a value equal to the current one is
    // left out.
    void setValue(ManagedObject *object, const QString &key, const QVariant &value);
    int count() const { return int(m_writes.size()); }

    // Writes everything; false (with the reason) when a write was refused, and then nothing changed.
    bool commit(const QString &undoActionName, Message *error = nullptr);

    // Tests: the write with this index (from 0) of every following commit is refused as a read-only
    // database would refuse it; -1 refuses nothing.
    static void setRefusedWriteForTesting(int index);

private:
    struct Write
    {
        ManagedObject *object;
        QString key;
        QVariant oldValue;
        QVariant newValue;
    };
    static void apply(const QList<Write> &writes, bool newValues);

    QPointer<ManagedObjectContext> m_context;
    QList<Write> m_writes;
};
