/*
 * Forwards each launch, settings and shut-down step to the framework class that does the work. The
 * object holds no state and checks no order, so the sequence of calls is up to the caller. As the
 * methods are virtual, a subclass can replace single steps and leave the others as they are.
 */
#include "app/Application/FrameworkServices.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/History/HistoryDatabase.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Research/ResearchAssistant.h"
#include "KinweaveCore/Stats/BRAds.h"
#include "KinweaveCore/Stats/BrelinStats.h"

FrameworkServices::~FrameworkServices() = default;

void FrameworkServices::setStandardColorsOverwritingExistingColors(bool overwrite)
{
    CommonColorsHelper::setStandardColorsOverwritingExistingColors(overwrite);
}

void FrameworkServices::setResearchAssistantStandardPreferences(bool overwrite)
{
    ResearchAssistant::setStandardPreferences(overwrite);
}

void FrameworkServices::setStandardDateFormatsIfNecessary()
{
    DateParser::setStandardDateFormatsIfNecessary();
}

void FrameworkServices::validateStandardDateFormatsIfNecessary()
{
    DateParser::validateStandardDateFormatsIfNecessary();
}

QString FrameworkServices::standardSystemDateFormat()
{
    return DateParser::standardSystemDateFormat();
}

void FrameworkServices::initDateParser()
{
    DateParser::initDateParser();
}

DatabasesManager *FrameworkServices::databasesManager()
{
    return DatabasesManager::sharedDatabasesManager();
}

void FrameworkServices::startupDatabasesManager()
{
    // Goes through the virtual databasesManager(), so a subclass that supplies another manager has
    // that one started without overriding this method too.
    databasesManager()->startup();
}

void FrameworkServices::cleanupKinweaveTempFolder()
{
    DatabasesManager::cleanupKinweaveTempFolder();
}

void FrameworkServices::initializeHistoryDatabase()
{
    HistoryDatabase::initializeHistoryDatabase();
}

void FrameworkServices::closeHistoryDatabase()
{
    HistoryDatabase::closeHistoryDatabase();
}

CloudKitCoordinator *FrameworkServices::cloudKitCoordinator()
{
    return CloudKitCoordinator::sharedCloudKitCoordinator();
}

void FrameworkServices::checkAndShowAdsWithDelegate(BRAdsDelegateProtocol *delegate)
{
    BRAds::sharedAds()->checkAndShowAdsWithDelegate(delegate);
}

void FrameworkServices::removeAdsDelegate(BRAdsDelegateProtocol *delegate)
{
    // Uses the same sharedAds() access as the check above, so a delegate is removed where it was
    // handed in.
    BRAds::sharedAds()->removeDelegate(delegate);
}

std::unique_ptr<BrelinStats> FrameworkServices::makeStats(
    BrelinStatsDelegateProtocol *delegate, bool useAutomaticUserQuests)
{
    // Each call makes a new object that the caller owns. The header only declares BrelinStats, so
    // code that destroys the result needs its full definition.
    return std::make_unique<BrelinStats>(delegate, useAutomaticUserQuests);
}
