/*
 * Reads and writes an event's category through one to-one relationship; the unchecked cast relies
 * on its destination being HistoryCategory.
 */
#include "HistoryEvent.h"

#include "HistoryCategory.h"

KW_MANAGED_OBJECT_CLASS(HistoryEvent)

HistoryCategory *HistoryEvent::historyCategory() const
{
    return static_cast<HistoryCategory *>(toOne(QStringLiteral("historyCategory")));
}

void HistoryEvent::setHistoryCategory(HistoryCategory *value)
{
    setToOne(QStringLiteral("historyCategory"), value);
}

void HistoryEvent::registerDerivedKeys()
{
}
