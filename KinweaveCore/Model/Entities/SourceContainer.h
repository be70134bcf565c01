/*
 * Base for records that can cite sources through SourceRelation objects.
 */
#pragma once

#include "KinweaveCore/Model/Entities/MediaContainer.h"

class SourceRelation;

// Records that cite sources.
class SourceContainer : public MediaContainer
{
public:
    KW_ENTITY(SourceContainer)
    QList<SourceRelation *> sourceRelations() const;
    // Asks for the count alone, without building the typed list.
    bool hasSources() const override { return countOf(QStringLiteral("sourceRelations")) > 0; }

    static void registerDerivedKeys();
};
