#include "KinweaveCore/Gedcom/GedcomDocument.h"

const GedcomNode *GedcomDocument::header() const
{
    for (const GedcomNode &record : records) {
        if (record.tag == u"HEAD")
            return &record;
    }
    return nullptr;
}
