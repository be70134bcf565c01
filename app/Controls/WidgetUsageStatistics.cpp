/*
 * Sends usage counts through one replaceable function held in a function-local static, which the
 * setter, the query and the counting calls share. It is created on first use, so it does not
 * depend on the order of static initialization.
 */
#include "app/Controls/WidgetUsageStatistics.h"

#include "KinweaveCore/Stats/BrelinStats.h"

namespace {
// The program's statistics object counts unless a test installs a counter of its own.
WidgetUsageStatistics::Counter &counter()
{
    static WidgetUsageStatistics::Counter instance = [](const QString &key) {
        BrelinStats::sharedStats()->incrementCounterForStatsKey(key);
    };
    return instance;
}
} // namespace

void WidgetUsageStatistics::setCounter(Counter newCounter)
{
    // An empty function is allowed: hasCounter then answers false and counting does nothing.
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

void WidgetUsageStatistics::countUseOf(const QObject *shown)
{
    // metaObject is virtual, so the name is that of the object's actual class, not QObject.
    if (shown)
        incrementCounterForStatsKey(QString::fromLatin1(shown->metaObject()->className()));
}
