#pragma once

#include <QString>
#include <QVariantMap>

class BrelinStatsDelegateProtocol;

// Usage statistics: how often each pane, sheet and popover was used, counted under a key (as a rule
// the class name). The counts stay on this computer, in the user's settings; nothing is ever sent.
//
// The application makes the statistics object at the end of its launch; sharedStats answers that
// one, and before it exists (or after it is gone) a plain object without delegate, so counting
// works from anywhere at any time.
//
// User quests (questions to the user, such as a request for feedback) run only when the object
// was made with automatic user quests and its delegate allows them; no quests are defined yet, so
// none is ever asked.
class BrelinStats
{
public:
    // The setting that allows collecting; absent means allowed.
    static constexpr char collectingAllowedKey[] = "BrelinStatsCollectingAllowed";
    // The setting holding the counters: a dictionary from key to count.
    static constexpr char countersKey[] = "BrelinStatsCounters";

    BrelinStats(BrelinStatsDelegateProtocol *delegate, bool useAutomaticUserQuests);
    BrelinStats(const BrelinStats &) = delete;
    BrelinStats &operator=(const BrelinStats &) = delete;
    virtual ~BrelinStats();

    static BrelinStats *sharedStats();

    // Counts one use under key; nothing when collecting is not allowed or the key is empty.
    void incrementCounterForStatsKey(const QString &key);
    qint64 counterForStatsKey(const QString &key) const;
    QVariantMap allCounters() const;

    bool collectingStatsAllowed() const;
    // Turning collecting off also forgets what was counted.
    void setCollectingStatsAllowed(bool allowed);

    // The application ends: the delegate records its last values and the counters are written.
    virtual void appWillTerminate();

    BrelinStatsDelegateProtocol *delegate() const { return m_delegate; }
    // The owner clears the delegate before it goes away.
    void setDelegate(BrelinStatsDelegateProtocol *delegate) { m_delegate = delegate; }
    bool usesAutomaticUserQuests() const { return m_useAutomaticUserQuests; }

private:
    BrelinStats(); // the fallback object of sharedStats
    BrelinStatsDelegateProtocol *m_delegate = nullptr;
    bool m_useAutomaticUserQuests = false;
    bool m_registeredAsShared = false;
};
