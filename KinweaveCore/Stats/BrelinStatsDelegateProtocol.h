#pragma once

class BrelinStats;
class QObject;

// What the statistics object asks its owner. Every operation has the default answer.
class BrelinStatsDelegateProtocol
{
public:
    virtual ~BrelinStatsDelegateProtocol() = default;
    // Whether the user may be asked a question now (not during the first launches, say).
    virtual bool isUserQuestAllowedNow() { return false; }
    // The window a question to the user is attached to, or none.
    virtual QObject *windowForUserQuestAlert() { return nullptr; }
    // Last chance to record values before the statistics of this run are finished.
    virtual void updateStatisticValuesBeforeFinishedForStats(BrelinStats *) { }
};
