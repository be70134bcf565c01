#include "KinweaveCore/Model/Entities/SourceRelation.h"

#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceContainer.h"

#include "platform/Localization.h"

KW_MANAGED_OBJECT_CLASS(SourceRelation)

Source *SourceRelation::source() const
{
    return static_cast<Source *>(toOne(KW_RELATIONSHIP_INDEX("source")));
}

void SourceRelation::setSource(Source *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("source"), value);
}

SourceContainer *SourceRelation::sourceContainer() const
{
    return static_cast<SourceContainer *>(toOne(KW_RELATIONSHIP_INDEX("sourceContainer")));
}

void SourceRelation::setSourceContainer(SourceContainer *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("sourceContainer"), value);
}

void SourceRelation::registerDerivedKeys() { }
