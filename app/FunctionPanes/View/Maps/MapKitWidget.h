#pragma once

#include "app/Controls/BaseFloatingWidget.h"
#include "app/FunctionPanes/View/Maps/MapKitView.h"
#include "app/FunctionPanes/View/Maps/MapKitWidgetDelegate.h"

namespace MapKitWidgetKeys {
// The map type of the popover (0 standard, 1 satellite, 2 hybrid; absent is standard).
inline constexpr char MapTypeKey[] = "MapKitWidgetMapType";
} // namespace MapKitWidgetKeys

// The map popover of the editors and the interactive tree: the places of the objects it was made
// with on a map; a place pin's callout button tells the opener the place, and the popover stays open.
class MapKitWidget : public BaseFloatingWidget, public MapKitViewDelegate
{
    Q_OBJECT
public:
    MapKitWidget(
        const QList<ManagedObject *> &objects, ManagedObjectContext *context, MapKitWidgetDelegate *delegate);
    ~MapKitWidget() override;

    MapKitView *mapView() const { return m_mapView; }
    MapKitWidgetDelegate *mapKitWidgetDelegate() const;

    void showWithRect(const QRectF &rect, QWidget *ofView, int andPreferredEdge) override;
    void nibDidLoad() override;
    void widgetDidOpen() override;
    void widgetWillClose() override;

    void mapKitViewDidSelectPlace(MapKitView *view, Place *place) override;

private:
    QPointer<MapKitView> m_mapView;
    MapKitWidgetDelegate *m_delegate = nullptr;
    // The opener when it is an object, so that a delegate that went away is not called.
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
};
