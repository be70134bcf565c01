/*
 * Lists the sources linked to a repository; no derived keys are registered.
 */
#include "KinweaveCore/Model/Entities/SourceRepository.h"

#include "KinweaveCore/Model/Entities/Source.h"

KW_MANAGED_OBJECT_CLASS(SourceRepository)

QList<Source *> SourceRepository::sources() const
{
    return toManyAs<Source>(KW_RELATIONSHIP_INDEX("sources"));
}

void SourceRepository::registerDerivedKeys() { }
