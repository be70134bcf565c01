/*
 * Queues writes together with the values they replace, then carries them out in commit(). Each
 * write is read back at once; the first one that did not take stops the loop, and the ones before
 * it are restored. Once a commit has started writing, the queue is emptied whether it succeeds or
 * fails.
 */
#include "KinweaveCore/Maintenance/MaintenanceRewrite.h"

#include "KinweaveCore/Maintenance/MaintenanceLogging.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

namespace {
int refusedWriteForTesting = -1;

// Used both to drop needless writes and to check that a write took. A number 0 is not empty, so
// replacing no value with 0 counts as a change.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // An empty text and no text are one value to the user.
    const bool aEmpty =
        !a.isValid() || a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool bEmpty =
        !b.isValid() || b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty;
    return a == b;
}
} // namespace

MaintenanceRewrite::MaintenanceRewrite(ManagedObjectContext *context)
    : m_context(context)
{
}

void MaintenanceRewrite::setRefusedWriteForTesting(int index)
{
    refusedWriteForTesting = index;
}

void MaintenanceRewrite::setValue(ManagedObject *object, const QString &key, const QVariant &value)
{
    if (!object)
        return;
    // The old value is read when the write is queued, not at commit. The object should not change
    // in between, or a rollback would restore an outdated value.
    const QVariant old = object->valueForKey(key);
    if (sameValue(old, value))
        return;
    m_writes.append({object, key, old, value});
}

void MaintenanceRewrite::apply(const QList<Write> &writes, bool newValues)
{
    for (const Write &write : writes) {
        if (write.object->isAlive())
            write.object->setValueForKey(newValues ? write.newValue : write.oldValue, write.key);
    }
}

bool MaintenanceRewrite::commit(const QString &undoActionName, Message *error)
{
    if (!m_context)
        return failWith(error, Message::make("DatabaseMaintenance", "_DatabaseMaintenance_RewriteFailed"),
            lcMaintenance());
    if (m_writes.isEmpty())
        return true;
    UndoManager *undo = m_context->undoManager();
    // The writes go in unrecorded, so that a refused one can be taken back without a trace in the
    // undo history; the step recorded afterwards undoes them all at once.
    if (undo)
        undo->disableUndoRegistration();
    // Counts the writes that took and is also the index of the current one: if write 2 is refused,
    // done is 2 and writes 0 and 1 are put back.
    int done = 0;
    QString refused;
    for (const Write &write : std::as_const(m_writes)) {
        bool taken = false;
        if (done != refusedWriteForTesting && write.object->isAlive()) {
            write.object->setValueForKey(write.newValue, write.key);
            // Reading the value back shows whether it took. A setter that stores an empty text as
            // null still passes, because sameValue() treats them alike.
            taken = sameValue(write.object->valueForKey(write.key), write.newValue);
        }
        if (!taken) {
            refused = write.object->entityName() + QLatin1Char('.') + write.key;
            break;
        }
        ++done;
    }
    if (!refused.isEmpty())
        apply(m_writes.mid(0, done), false);
    // Runs after the rollback, so that the restoring is not recorded either, and before both
    // returns, so that registration is not left off.
    if (undo)
        undo->enableUndoRegistration();
    if (!refused.isEmpty()) {
        m_writes.clear();
        return failWith(error,
            Message::make("DatabaseMaintenance", "_DatabaseMaintenance_RewriteFailed")
                .withDetail(QStringLiteral("the change of %1 was refused").arg(refused)),
            lcMaintenance());
    }
    if (undo && undo->isUndoRegistrationEnabled()) {
        // The undo step needs its own copy: m_writes is cleared below, and this object may be gone
        // when the user undoes.
        const QList<Write> writes = m_writes;
        undo->beginUndoGrouping();
        // Undoing puts the old values back through the setters, which record the redo themselves.
        undo->registerUndo([writes] { apply(writes, false); });
        undo->setActionName(undoActionName);
        undo->endUndoGrouping();
    }
    m_writes.clear();
    return true;
}
