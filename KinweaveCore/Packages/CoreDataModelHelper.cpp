/*
 * Answers requests for the current data model with the shared instance, by const reference.
 */
#include "KinweaveCore/Packages/CoreDataModelHelper.h"

#include "KinweaveCore/Model/EntityDescription.h"

const ManagedObjectModel &CoreDataModelHelper::mainCurrentDatabaseModel()
{
    return ManagedObjectModel::shared();
}
