/*
 * Hands the stored databases folder to the databases manager at startup of the setting's use, and
 * leaves the manager untouched when no path is stored.
 */
#include "app/Application/PreferencePaneDatabase.h"

#include "app/Application/ApplicationUserDefaultsKeys.h"

#include "KinweaveCore/Packages/DatabasesManager.h"

#include "platform/Logging.h"
#include "platform/UserDefaults.h"

#include <QDebug>
#include <QFileInfo>

void PreferencePaneDatabase::restoreCustomDatabasePath()
{
    const QVariant stored = UserDefaults::standardUserDefaults()->objectForKey(
        QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey));
    if (!stored.isValid())
        return;
    // The folder is kept as its path (as text or as its UTF-8 bytes).
    const QString path = stored.typeId() == QMetaType::QByteArray ? QString::fromUtf8(stored.toByteArray())
                                                                  : stored.toString();
    if (path.isEmpty())
        return;
    const QFileInfo folder(path);
    // The folder test comes first, so the manager is not asked about a path that is missing or
    // names a plain file. A refusal by either is only logged; the stored setting is not written
    // here.
    if (!folder.isDir()
        || !DatabasesManager::sharedDatabasesManager()->setCustomLocalDatabaseURL(path, false))
        qCWarning(lcApplication).noquote()
            << "The chosen databases folder cannot be used; the standard folder is used instead:" << path;
}
