#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Where the controls count their use: the framework's statistics object, unless a test installs a
// counter of its own with setCounter.
class WidgetUsageStatistics
{
public:
    WidgetUsageStatistics() = delete;

    using Counter = std::function<void(const QString &statsKey)>;

    static void setCounter(Counter counter);
    static bool hasCounter();
    // Counts one use under statsKey (as a rule the class name of what was shown).
    static void incrementCounterForStatsKey(const QString &statsKey);
    // Counts one use under the class name of what was shown.
    static void countUseOf(const QObject *shown);
};
