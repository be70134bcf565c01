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

    static void registerDerivedKeys();
};
