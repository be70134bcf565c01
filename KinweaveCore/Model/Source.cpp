/*
 * Reaches Source's relationships by string key through inherited accessors, with no member holding
 * them here.
 */
#include "Source.h"

#include "SourceRelation.h"
#include "SourceRepository.h"

KW_MANAGED_OBJECT_CLASS(Source)

SourceRepository *Source::sourceRepository() const
{
    // The cast is unchecked, so the object under this key must be a SourceRepository or null.
    return static_cast<SourceRepository *>(toOne(QStringLiteral("sourceRepository")));
}

void Source::setSourceRepository(SourceRepository *value)
{
    setToOne(QStringLiteral("sourceRepository"), value);
}

QList<SourceRelation *> Source::sourceRelations() const
{
    return toManyAs<SourceRelation>(QStringLiteral("sourceRelations"));
}

void Source::registerDerivedKeys()
{
}
