/*
 * Offers the map popover only if the map report generator finds maps available and a class is
 * registered under the popover's name with exactly these constructor arguments.
 */
#include "app/FunctionPanes/View/Maps/MapKitWidgetDelegate.h"

#include "app/Controls/BaseFloatingWidget.h"

#include "KinweaveCore/Reports/MapReportGenerator.h"

#include "platform/ClassRegistry.h"

bool MapKitWidgetKeys::isMapWidgetAvailable()
{
    return MapReportGenerator::appleMapKitIsAvailable()
        && ClassRegistry::canCreate<BaseFloatingWidget, QList<ManagedObject *>, ManagedObjectContext *,
            MapKitWidgetDelegate *>(QString::fromLatin1(ClassName));
}
