/*
 * Resolves both ends of a source relation by string key through the inherited to-one accessors,
 * with no pointer held here.
 */
#include "SourceRelation.h"

#include "Source.h"
#include "SourceContainer.h"

KW_MANAGED_OBJECT_CLASS(SourceRelation)

Source *SourceRelation::source() const
{
    // static_cast does no run-time check; a null result stays null, so callers must test it.
    return static_cast<Source *>(toOne(QStringLiteral("source")));
}

void SourceRelation::setSource(Source *value)
{
    setToOne(QStringLiteral("source"), value);
}

SourceContainer *SourceRelation::sourceContainer() const
{
    return static_cast<SourceContainer *>(toOne(QStringLiteral("sourceContainer")));
}

void SourceRelation::setSourceContainer(SourceContainer *value)
{
    setToOne(QStringLiteral("sourceContainer"), value);
}

void SourceRelation::registerDerivedKeys()
{
}
