/*
 * Counts uses under text keys in a dictionary kept in the user's settings. The counters live there
 * and not in the object, so the registered object and the fallback work on the same numbers.
 */
#include "KinweaveCore/Stats/BrelinStats.h"

#include "KinweaveCore/Stats/BrelinStatsDelegateProtocol.h"

#include "platform/UserDefaults.h"

namespace {
BrelinStats *g_shared = nullptr;
} // namespace

BrelinStats::BrelinStats() = default;

// The newest object made this way takes over as the shared one.
BrelinStats::BrelinStats(BrelinStatsDelegateProtocol *delegate, bool useAutomaticUserQuests)
    : m_delegate(delegate)
    , m_useAutomaticUserQuests(useAutomaticUserQuests)
    , m_registeredAsShared(true)
{
    g_shared = this;
}

BrelinStats::~BrelinStats()
{
    // An older object that was replaced must not unregister its successor: with A made before B,
    // destroying A leaves B shared.
    if (m_registeredAsShared && g_shared == this)
        g_shared = nullptr;
}

BrelinStats *BrelinStats::sharedStats()
{
    if (g_shared)
        return g_shared;
    static BrelinStats fallback;
    return &fallback;
}

bool BrelinStats::collectingStatsAllowed() const
{
    auto *defaults = UserDefaults::standardUserDefaults();
    const QString key = QLatin1String(collectingAllowedKey);
    return !defaults->hasKey(key) || defaults->boolForKey(key);
}

void BrelinStats::setCollectingStatsAllowed(bool allowed)
{
    auto *defaults = UserDefaults::standardUserDefaults();
    defaults->setBoolForKey(allowed, QLatin1String(collectingAllowedKey));
    if (!allowed)
        defaults->removeObjectForKey(QLatin1String(countersKey));
}

void BrelinStats::incrementCounterForStatsKey(const QString &key)
{
    if (key.isEmpty() || !collectingStatsAllowed())
        return;
    auto *defaults = UserDefaults::standardUserDefaults();
    QVariantMap counters = defaults->dictionaryForKey(QLatin1String(countersKey));
    // A key not counted yet reads as 0 and is stored as 1. The whole dictionary is read and
    // written back.
    counters.insert(key, counters.value(key).toLongLong() + 1);
    defaults->setObjectForKey(counters, QLatin1String(countersKey));
}

qint64 BrelinStats::counterForStatsKey(const QString &key) const
{
    return allCounters().value(key).toLongLong();
}

QVariantMap BrelinStats::allCounters() const
{
    return UserDefaults::standardUserDefaults()->dictionaryForKey(QLatin1String(countersKey));
}

void BrelinStats::appWillTerminate()
{
    // The delegate comes first, so that what it records is included in the synchronize below.
    if (m_delegate)
        m_delegate->updateStatisticValuesBeforeFinishedForStats(this);
    UserDefaults::standardUserDefaults()->synchronize();
}
