#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// A framework object that asked the user for the reason of a change before sending the change to
// the service. It hears the reason (none when the user chose to give none), or that the user gave up
// (cancelled, or the session ended): the change it holds back is then dropped, never kept waiting.
class FamilySearchUserReasonCallback
{
public:
    virtual ~FamilySearchUserReasonCallback() = default;
    virtual void userReasonHasBeenEntered(const std::optional<QString> &reason, const QVariant &userData) = 0;
    virtual void userReasonEntryWasCancelledWithUserData(const QVariant &) { }
};
