#include "WidgetUsageStatistics.h"

namespace {
WidgetUsageStatistics::Counter &counter()
{
    static WidgetUsageStatistics::Counter instance;
    return instance;
}
} // namespace

void WidgetUsageStatistics::setCounter(Counter newCounter)
{
    counter() = std::move(newCounter);
}

bool WidgetUsageStatistics::hasCounter()
{
    return bool(counter());
}

void WidgetUsageStatistics::incrementCounterForStatsKey(const QString &statsKey)
{
    if (counter() && !statsKey.isEmpty())
        counter()(statsKey);
}
