/*
 * Moves notes, citations, media links, labels and to-dos by pointing each relation at the record
 * that stays. Links that would double one already there are left on the old record, so the caller
 * decides what becomes of them by removing it.
 */
#include "KinweaveCore/Merge/RecordContentsMove.h"

#include "KinweaveCore/Model/Entities/LabelRelation.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/SourceContainer.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/ToDoRelation.h"

#include <algorithm>

void RecordContentsMove::moveNotes(NoteContainer *from, NoteContainer *into)
{
    for (Note *note : from->notes())
        note->setNoteContainer(into);
}

void RecordContentsMove::moveCitations(SourceContainer *from, SourceContainer *into)
{
    for (SourceRelation *citation : from->sourceRelations())
        citation->setSourceContainer(into);
}

void RecordContentsMove::moveMedia(MediaContainer *from, MediaContainer *into)
{
    const QList<BaseMedia *> media = into->allMedia();
    // First free order number: 5 after links numbered 0, 1 and 4, and 0 when there are none.
    int order = 0;
    for (MediaRelation *relation : into->mediaRelations())
        order = std::max(order, relation->order() + 1);
    for (MediaRelation *relation : from->orderedMediaRelations()) {
        // A skipped link uses up no number, so the moved ones follow each other without gaps.
        if (!relation->baseMedia() || media.contains(relation->baseMedia()))
            continue;
        relation->setMediaContainer(into);
        relation->setOrder(order++);
    }
}

void RecordContentsMove::moveLabelsAndToDos(BaseObject *from, BaseObject *into)
{
    const QList<Label *> labels = into->assignedLabels();
    for (LabelRelation *relation : from->labelRelations()) {
        if (relation->label() && !labels.contains(relation->label()))
            relation->setBaseObject(into);
    }
    const QList<ToDo *> toDos = into->allAssignedToDos();
    for (ToDoRelation *relation : from->toDoRelations()) {
        if (relation->toDo() && !toDos.contains(relation->toDo()))
            relation->setBaseObject(into);
    }
}

void RecordContentsMove::moveAll(SourceContainer *from, SourceContainer *into)
{
    // One pair of pointers serves all four calls, as a SourceContainer converts to each of the
    // parameter types.
    moveNotes(from, into);
    moveCitations(from, into);
    moveMedia(from, into);
    moveLabelsAndToDos(from, into);
}
