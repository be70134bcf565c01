#include "KinweaveCore/Merge/FamilyMerge.h"

#include "KinweaveCore/Model/Entities/AssociateRelation.h"
#include "KinweaveCore/Model/Entities/Books/BookFamilySection.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/LabelRelation.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/ToDoRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include <algorithm>

bool FamilyMerge::mergeFamilyIntoFamily(Family *duplicate, Family *into)
{
    if (!duplicate || !into || duplicate == into || !duplicate->isAlive() || !into->isAlive())
        return false;
    ManagedObjectContext *context = into->managedObjectContext();
    if (!context || duplicate->managedObjectContext() != context)
        return false;
    UndoManager *undo = context->undoManager();
    if (undo)
        undo->beginUndoGrouping();

    if (!into->man() && duplicate->man())
        into->setMan(duplicate->man());
    if (!into->woman() && duplicate->woman())
        into->setWoman(duplicate->woman());

    // Children: those of both keep their relation in the family that stays.
    const QList<Person *> children = into->allChildsInFamily();
    for (ChildRelation *relation : duplicate->childRelations()) {
        if (relation->child() && !children.contains(relation->child()))
            relation->setFamily(into);
    }
    for (FamilyEvent *event : duplicate->events())
        event->setFamily(into);
    for (Note *note : duplicate->notes())
        note->setNoteContainer(into);
    for (SourceRelation *citation : duplicate->sourceRelations())
        citation->setSourceContainer(into);
    for (AssociateRelation *associate : duplicate->associateRelations())
        associate->setAssociatedContainer(into);
    for (BookFamilySection *section : duplicate->bookFamilySections())
        section->setFamily(into);

    // Media links go behind those of the family that stays, in their order.
    const QList<BaseMedia *> media = into->allMedia();
    int order = 0;
    for (MediaRelation *relation : into->mediaRelations())
        order = std::max(order, relation->order() + 1);
    for (MediaRelation *relation : duplicate->orderedMediaRelations()) {
        if (!relation->baseMedia() || media.contains(relation->baseMedia()))
            continue;
        relation->setMediaContainer(into);
        relation->setOrder(order++);
    }

    const QList<Label *> labels = into->assignedLabels();
    for (LabelRelation *relation : duplicate->labelRelations()) {
        if (relation->label() && !labels.contains(relation->label()))
            relation->setBaseObject(into);
    }
    const QList<ToDo *> toDos = into->allAssignedToDos();
    for (ToDoRelation *relation : duplicate->toDoRelations()) {
        if (relation->toDo() && !toDos.contains(relation->toDo()))
            relation->setBaseObject(into);
    }

    context->removeFamily(duplicate);
    context->processPendingChanges();
    if (undo)
        undo->endUndoGrouping();
    return true;
}
