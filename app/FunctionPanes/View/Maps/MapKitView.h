#pragma once

#include "platform/Widgets/MapView.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class MapCanvas;
class MapKitView;
class MapsTileSource;
class ManagedObject;
class ManagedObjectContext;
class Place;

// One pin of a MapKitView: a place with the events at it, or a picture's recorded position (then
// without place). The flags tell which kinds of event are at the place and choose the colour.
struct MapKitViewPointAnnotation
{
    QString title;
    QString subtitle;
    double latitude = 0;
    double longitude = 0;
    Place *place = nullptr;
    QString placeObjectID; // finds the place again when the user asks for it
    bool hasPersonEvents = false;
    bool hasFamilyEvents = false;
};

// Told when the user asks for more about a place pin (the button in its callout).
class MapKitViewDelegate
{
public:
    virtual ~MapKitViewDelegate() = default;
    virtual void mapKitViewDidSelectPlace(MapKitView *, Place *) { }
};

// A map with one pin per place where the given objects have something: the places of the events of
// persons and families, the places of events, places themselves and the recorded position of
// pictures. A place pin is titled with the place and lists the dates and kinds of its events; with
// nothing to show the map is dimmed and frozen under a centred text. Nothing observes the model:
// the pins are made when the objects are set and when the view is put into another.
class MapKitView : public QWidget
{
    Q_OBJECT
public:
    // The view keeps the pins of the closest map at least this high (metres from top to bottom).
    static constexpr double minimumAltitude = 200000;
    static constexpr qreal emptyMapOpacity = 0.1;

    MapKitView(const QRect &frame, ManagedObjectContext *context, QWidget *parent = nullptr);
    ~MapKitView() override;

    // Rebuilds unless it is the same list again (a copy sharing the data of the last one): an equal
    // list built anew rebuilds.
    void setObjectsForPlaces(const QList<ManagedObject *> &objects);
    const QList<ManagedObject *> &objectsForPlaces() const { return m_objectsForPlaces; }

    // 0 standard, 1 satellite, 2 hybrid.
    void setMapType(int type);
    int mapType() const;
    // Kept for the callers that choose them; the program's map draws neither buildings nor points
    // of interest.
    void setShowsBuildings(bool shows) { m_showsBuildings = shows; }
    bool showsBuildings() const { return m_showsBuildings; }
    void setShowsPointsOfInterest(bool shows) { m_showsPointsOfInterest = shows; }
    bool showsPointsOfInterest() const { return m_showsPointsOfInterest; }

    void setDelegate(MapKitViewDelegate *delegate) { m_delegate = delegate; }
    MapKitViewDelegate *delegate() const { return m_delegate; }

    const QList<MapKitViewPointAnnotation> &annotations() const { return m_annotations; }
    MapView *mapView() const { return m_mapView; }
    MapCanvas *canvas() const { return m_canvas; }
    QLabel *noDataHelpLabel() const { return m_noDataHelpLabel; }
    MapsTileSource *tileSource() const { return m_tileSource; }

    void rebuildAnnotations();
    // The callout button of the selected pin: a place pin reports its place to the delegate.
    void calloutButtonClicked();
    void teardown();

    // The subtitle of a place's events: "date - kind" for each, joined by ", " (an event without
    // date gives only its kind).
    static QString subtitleForEvents(const QList<ManagedObject *> &events);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    QPointer<MapView> m_mapView;
    QPointer<QLabel> m_noDataHelpLabel;
    MapCanvas *m_canvas = nullptr;
    MapsTileSource *m_tileSource = nullptr;
    QPointer<ManagedObjectContext> m_context;
    QList<ManagedObject *> m_objectsForPlaces;
    QList<MapKitViewPointAnnotation> m_annotations;
    MapKitViewDelegate *m_delegate = nullptr;
    bool m_showsBuildings = false;
    bool m_showsPointsOfInterest = false;
};
