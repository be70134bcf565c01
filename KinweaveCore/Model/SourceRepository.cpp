/*
 * Fetches the repository's sources by key as a typed pointer list.
 */
#include "SourceRepository.h"

#include "Source.h"

KW_MANAGED_OBJECT_CLASS(SourceRepository)

QList<Source *> SourceRepository::sources() const
{
    return toManyAs<Source>(QStringLiteral("sources"));
}

void SourceRepository::registerDerivedKeys()
{
}
