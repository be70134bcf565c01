/*
 * Re-points the records that hang on one family to another, then removes the emptied family, all
 * inside one undo group. The removal comes last, so that what has moved is no longer tied to the
 * record being removed.
 */
#include "KinweaveCore/Merge/FamilyMerge.h"

#include "KinweaveCore/Merge/RecordContentsMove.h"

#include "KinweaveCore/Model/Entities/AssociateRelation.h"
#include "KinweaveCore/Model/Entities/Books/BookFamilySection.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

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

    // A partner only fills an empty place: where both families name a man, the one of the family
    // that stays is kept, even if they differ.
    if (!into->man() && duplicate->man())
        into->setMan(duplicate->man());
    if (!into->woman() && duplicate->woman())
        into->setWoman(duplicate->woman());

    // Children: those of both keep their relation in the family that stays.
    const QList<Person *> children = into->allChildsInFamily();
    for (ChildRelation *relation : duplicate->childRelations()) {
        // With children A and B in both families and C only in the duplicate, C's relation alone
        // moves. A relation without a child stays behind too.
        if (relation->child() && !children.contains(relation->child()))
            relation->setFamily(into);
    }
    for (FamilyEvent *event : duplicate->events())
        event->setFamily(into);
    for (AssociateRelation *associate : duplicate->associateRelations())
        associate->setAssociatedContainer(into);
    for (BookFamilySection *section : duplicate->bookFamilySections())
        section->setFamily(into);
    RecordContentsMove::moveAll(duplicate, into);

    context->removeFamily(duplicate);
    // Processed while the group is still open, to fall into the same undo step.
    context->processPendingChanges();
    if (undo)
        undo->endUndoGrouping();
    return true;
}
