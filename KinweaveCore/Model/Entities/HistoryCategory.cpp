#include "KinweaveCore/Model/Entities/HistoryCategory.h"

#include "KinweaveCore/Model/Entities/HistoryEvent.h"

KW_MANAGED_OBJECT_CLASS(HistoryCategory)

QList<HistoryEvent *> HistoryCategory::historyEvents() const
{
    return toManyAs<HistoryEvent>(KW_RELATIONSHIP_INDEX("historyEvents"));
}

void HistoryCategory::registerDerivedKeys() { }
