#include "KinweaveCore/Model/Entities/Source.h"

#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"

KW_MANAGED_OBJECT_CLASS(Source)

SourceRepository *Source::sourceRepository() const
{
    return static_cast<SourceRepository *>(toOne(KW_RELATIONSHIP_INDEX("sourceRepository")));
}

void Source::setSourceRepository(SourceRepository *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("sourceRepository"), value);
}

QList<SourceRelation *> Source::sourceRelations() const
{
    return toManyAs<SourceRelation>(KW_RELATIONSHIP_INDEX("sourceRelations"));
}

void Source::registerDerivedKeys() { }
