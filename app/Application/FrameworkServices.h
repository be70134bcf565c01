#pragma once

#include <QString>

#include <memory>

class BRAdsDelegateProtocol;
class BrelinStats;
class BrelinStatsDelegateProtocol;
class CloudKitCoordinator;
class DatabasesManager;

// The framework services that the application delegate sets up at launch and ends at termination,
// reached through one object so that start-up and shut-down can be followed step by step (tests
// put a recorder in its place). The standard implementation is the framework itself.
class FrameworkServices
{
public:
    FrameworkServices() = default;
    FrameworkServices(const FrameworkServices &) = delete;
    FrameworkServices &operator=(const FrameworkServices &) = delete;
    virtual ~FrameworkServices();

    // Settings of the framework.
    virtual void setStandardColorsOverwritingExistingColors(bool overwrite);
    virtual void setResearchAssistantStandardPreferences(bool overwrite);
    virtual void setStandardDateFormatsIfNecessary();
    virtual void validateStandardDateFormatsIfNecessary();
    virtual QString standardSystemDateFormat();

    virtual void initDateParser();

    virtual DatabasesManager *databasesManager();
    virtual void startupDatabasesManager();
    virtual void cleanupKinweaveTempFolder();

    virtual void initializeHistoryDatabase();
    virtual void closeHistoryDatabase();

    virtual CloudKitCoordinator *cloudKitCoordinator();

    virtual void checkAndShowAdsWithDelegate(BRAdsDelegateProtocol *delegate);
    virtual void removeAdsDelegate(BRAdsDelegateProtocol *delegate);

    virtual std::unique_ptr<BrelinStats> makeStats(
        BrelinStatsDelegateProtocol *delegate, bool useAutomaticUserQuests);
};
