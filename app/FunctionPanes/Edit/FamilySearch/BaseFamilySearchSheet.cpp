/*
 * Closes the sheet when the FamilySearch logout notification arrives, observing it from
 * construction to destruction.
 */
#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"

#include "platform/NotificationCenter.h"

BaseFamilySearchSheet::BaseFamilySearchSheet(QObject *parent)
    : BaseSheet(parent)
{
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(FamilySearchKeys::FamilySearchDidLogOutNotificationName),
        [this](const Notification &) { familySearchDidLogout(); });
}

BaseFamilySearchSheet::~BaseFamilySearchSheet()
{
    // The observer's lambda holds this, so it must be gone before the sheet is.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void BaseFamilySearchSheet::familySearchDidLogout()
{
    close(this);
}
