#include "KinweaveCore/Merge/PersonDuplicateSearch.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

PersonDuplicateSearch::PersonDuplicateSearch(ManagedObjectContext *context)
    : m_context(context)
{
}
