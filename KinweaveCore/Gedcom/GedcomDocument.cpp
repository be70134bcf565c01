#include "KinweaveCore/Gedcom/GedcomDocument.h"

#include "KinweaveCore/Gedcom/GedcomTags.h"

const GedcomNode *GedcomDocument::header() const
{
    for (const GedcomNode &record : records) {
        if (record.tagKey == GedcomTags::HEAD)
            return &record;
    }
    return nullptr;
}
