/*
 * Lists a category's events through the to-many relationship "historyEvents"; no derived keys are
 * registered.
 */
#include "HistoryCategory.h"

#include "HistoryEvent.h"

KW_MANAGED_OBJECT_CLASS(HistoryCategory)

QList<HistoryEvent *> HistoryCategory::historyEvents() const
{
    return toManyAs<HistoryEvent>(QStringLiteral("historyEvents"));
}

void HistoryCategory::registerDerivedKeys()
{
}
