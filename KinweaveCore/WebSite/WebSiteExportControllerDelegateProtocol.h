#pragma once

#include <QString>

// What a web-site export reports while it writes (on the thread that started it).
class WebSiteExportControllerDelegateProtocol
{
public:
    virtual ~WebSiteExportControllerDelegateProtocol() = default;
    // Percent done; a negative level while the amount of work is not known yet.
    virtual void exportDidReachLevel(float level) = 0;
    virtual void exportDidReachProgressInformativeText(const QString &text) = 0;
    virtual void exportDidReachProgressTextUnderIndicator(const QString &text) = 0;
};
