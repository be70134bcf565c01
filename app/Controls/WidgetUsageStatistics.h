#pragma once

#include <QString>

#include <functional>

// Where the controls count their use. The statistics object of the framework is wired in at start-up
// with setCounter (its incrementCounterForStatsKey); until then, and in tests that set nothing, a use
// is counted nowhere. Tests may install a counter of their own.
class WidgetUsageStatistics
{
public:
    WidgetUsageStatistics() = delete;

    using Counter = std::function<void(const QString &statsKey)>;

    static void setCounter(Counter counter);
    static bool hasCounter();
    // Counts one use under statsKey (as a rule the class name of what was shown).
    static void incrementCounterForStatsKey(const QString &statsKey);
};
