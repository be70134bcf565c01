/*
 * Implements a source and its links to a repository and to the records that cite it. A citation is
 * an object of its own, a SourceRelation, which addObjectToSource creates and connects at both
 * ends. isEmpty looks at texts and links together.
 */
#include "KinweaveCore/Model/Entities/Source.h"

#include "KinweaveCore/Model/Entities/SourceContainer.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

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

SourceRelation *Source::addObjectToSource(SourceContainer *container)
{
    ManagedObjectContext *context = managedObjectContext();
    // Both ends must be alive and in the same context, because the new relation is created in that
    // context and points to both. Nothing is created when a check fails.
    if (!context || !isAlive() || !container || !container->isAlive()
        || container->managedObjectContext() != context)
        return nullptr;
    SourceRelation *relation = context->createNewSourceRelation();
    if (!relation)
        return nullptr;
    relation->setSource(this);
    relation->setSourceContainer(container);
    return relation;
}

bool Source::isEmpty() const
{
    // Texts of blanks alone count as empty. The links are looked at only once no text has been
    // found.
    for (const QString &text : {title(), author(), publication(), abbreviation(), date(), place(), agency(),
             referenceNumber(), referenceType(), this->text()}) {
        if (!text.trimmed().isEmpty())
            return false;
    }
    return !sourceRepository() && sourceRelations().isEmpty() && !hasMedia() && !hasNote();
}

QString Source::objectDescription() const
{
    const QString name = title();
    return name.isEmpty() ? L("CoreCommon", "_Common_UnnamedSource") : name;
}

void Source::registerDerivedKeys() { }
