#include "KinweaveCore/Model/Entities/HistoryEvent.h"

#include "KinweaveCore/Model/Entities/HistoryCategory.h"

KW_MANAGED_OBJECT_CLASS(HistoryEvent)

HistoryCategory *HistoryEvent::historyCategory() const
{
    return static_cast<HistoryCategory *>(toOne(KW_RELATIONSHIP_INDEX("historyCategory")));
}

void HistoryEvent::setHistoryCategory(HistoryCategory *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("historyCategory"), value);
}

void HistoryEvent::registerDerivedKeys() { }
