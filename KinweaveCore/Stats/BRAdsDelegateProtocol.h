#pragma once

#include <QString>

class BRAds;
struct BRAdsAnnouncement;

// What the announcements component asks its owner. Every operation has the default answer.
class BRAdsDelegateProtocol
{
public:
    virtual ~BRAdsDelegateProtocol() = default;
    // Announcements may name the application, version range and languages they are meant for.
    virtual QString applicationIdentifierForAds(BRAds *) { return QString(); }
    virtual QString applicationVersionForAds(BRAds *) { return QString(); }
    // The user's language ("en", "de-CH"), or an empty string when unknown.
    virtual QString applicationLanguageIdentifierForAds(BRAds *) { return QString(); }
    // Shows one announcement to the user (the framework draws no windows). It counts as shown once
    // this returns.
    virtual void presentAnnouncementForAds(BRAds *, const BRAdsAnnouncement &) { }
};
