#pragma once

#include <QList>

class BaseFloatingWidget;
class ManagedObject;
class ManagedObjectContext;
class Place;

namespace MapKitWidgetKeys {
// The map popover, made by name once it is registered, as
// ClassRegistry::create<BaseFloatingWidget, QList<ManagedObject *>, ManagedObjectContext *,
// MapKitWidgetDelegate *>(ClassName, objects whose places it shows, context, delegate).
inline constexpr char ClassName[] = "MapKitWidget";
// Whether editors offer the map: the maps are available and the popover is registered.
bool isMapWidgetAvailable();
} // namespace MapKitWidgetKeys

// Told when the user picks one of the places the map popover shows.
class MapKitWidgetDelegate
{
public:
    virtual ~MapKitWidgetDelegate() = default;
    virtual void mapKitWidgetDidSelectPlace(BaseFloatingWidget *widget, Place *place) = 0;
};
