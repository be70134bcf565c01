#pragma once

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include <QString>

// Runs one change of the local database as one undo step named name; the context's pending changes
// are processed inside the step so that undoing it takes them back too. A null context runs the
// change alone.
template<class F>
void asOneUndoStep(ManagedObjectContext *context, const QString &name, F change)
{
    UndoManager *undo = context ? context->undoManager() : nullptr;
    if (undo)
        undo->beginUndoGrouping();
    change();
    if (context)
        context->processPendingChanges();
    if (undo) {
        undo->setActionName(name);
        undo->endUndoGrouping();
    }
}
