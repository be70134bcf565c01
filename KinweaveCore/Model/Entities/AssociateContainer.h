#pragma once

#include "KinweaveCore/Model/Entities/SourceContainer.h"

class AssociateRelation;
class Person;

// Persons and families: holders of typed relations to other persons.
class AssociateContainer : public SourceContainer
{
public:
    KW_ENTITY(AssociateContainer)
    QList<AssociateRelation *> associateRelations() const;
    AssociateRelation *createNewAssociateRelationToPerson(Person *person, int type);
    void removeAssociateRelation(AssociateRelation *relation);
    // The relation types offered for new relations of this holder, in menu order.
    QList<int> availableAssociateRelationTypes() const;

    static void registerDerivedKeys();
};
