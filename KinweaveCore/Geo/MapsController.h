#pragma once

#include "KinweaveCore/Drawing/DrawingLayer.h"

#include "platform/MapCanvas.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

class BaseObject;
class Event;
class ManagedObjectContext;
class MapsController;
class Place;

// The events of one place that a data source shows: one pin.
struct MapsAnnotation
{
    Place *place = nullptr;
    double latitude = 0;
    double longitude = 0;
    QString placeName;
    QList<Event *> events;
    int firstYear = 0;
    int lastYear = 0;
};

// The legend of a data source (what its pins mean, how many events at how many places, the places
// with the most events), or of one annotation (the events there). It draws itself at any width and
// tells how high it needs to be.
class BaseMapsControllerLegendLayer : public DrawingLayer
{
    Q_OBJECT
public:
    struct Line
    {
        QString text;
        QColor swatch; // invalid: no swatch
        bool bold = false;
    };
    explicit BaseMapsControllerLegendLayer(QList<Line> lines, QObject *parent = nullptr);

    static constexpr int lineHeight = 18;
    const QList<Line> &lines() const { return m_lines; }
    int requiredHeightForWidth(int width) const;
    bool hasAnyInformation() const { return !m_lines.isEmpty(); }
    // Whether the full legend is taller than the layer's bounds.
    bool canShowMoreInformationForCurrentBounds() const;

protected:
    void drawInContext(QPainter *context) override;

private:
    QList<Line> m_lines;
};

// One kind of event on the map (births, marriages, all events, the way from birth to death…), the
// years it covers and the span it shows. Changing the span makes the controller rebuild the map.
class BaseMapsControllerDataSource : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Events, Migration };

    BaseMapsControllerDataSource(MapsController *controller, QString identifier, QString name,
        QString explanation, QStringList typeIdentifiers, MapPin::Color color, Kind kind = Kind::Events);

    QString dataSourceIdentifier() const { return m_identifier; }
    QString displayName() const { return m_name; }
    QString displayExplanation() const { return m_explanation; }
    QImage displayPlatformImage() const;
    // Empty: every kind of event.
    const QStringList &typeIdentifiers() const { return m_typeIdentifiers; }
    MapPin::Color pinColor() const { return m_color; }
    Kind kind() const { return m_kind; }

    // 0 for all four while the data source has no dated event at a place.
    qint64 minYear() const { return m_minYear; }
    qint64 maxYear() const { return m_maxYear; }
    qint64 fromYear() const { return m_fromYear; }
    qint64 toYear() const { return m_toYear; }
    // Held within minYear…maxYear and from ≤ to; a change rebuilds the map.
    void setFromYear(qint64 year);
    void setToYear(qint64 year);
    void setYearRange(qint64 minYear, qint64 maxYear);
    void setFromAndToYear(qint64 from, qint64 to);

    BaseMapsControllerLegendLayer *legendLayer() const { return m_legendLayer; }
    void setLegendLayer(BaseMapsControllerLegendLayer *layer);
    // A new legend of the events at one annotation's place (the caller owns it); null for none.
    BaseMapsControllerLegendLayer *legendLayerForAnnotation(const MapsAnnotation *annotation) const;

signals:
    void legendLayerChanged();
    void fromAndToYearChanged();

private:
    MapsController *m_controller;
    QString m_identifier;
    QString m_name;
    QString m_explanation;
    QStringList m_typeIdentifiers;
    MapPin::Color m_color;
    Kind m_kind;
    qint64 m_minYear = 0, m_maxYear = 0, m_fromYear = 0, m_toYear = 0;
    QPointer<BaseMapsControllerLegendLayer> m_legendLayer;
};

// What the map pane answers for its controller. Every call comes on the main thread.
class MapsControllerDelegate
{
public:
    virtual ~MapsControllerDelegate() = default;
    virtual void mapsControllerDidChangeCurrentDataSource(MapsController *, BaseMapsControllerDataSource *) {
    }
    virtual void mapsControllerDidFinishInitialRebuild(MapsController *, BaseMapsControllerDataSource *) { }
    virtual void mapsControllerDidFinishRebuild(MapsController *, BaseMapsControllerDataSource *) { }
    virtual BaseMapsControllerDataSource *mapsControllerRequestsDataSourceToSelectFirst(MapsController *)
    {
        return nullptr;
    }
    virtual void mapsControllerDidStartSlideshow(MapsController *) { }
    virtual void mapsControllerDidStopSlideshow(MapsController *) { }
    virtual void mapsControllerDidMinAndMaxYear(MapsController *, BaseMapsControllerDataSource *) { }
    virtual void mapsControllerDidFromAndToYear(MapsController *, BaseMapsControllerDataSource *) { }
    virtual void mapsControllerDidSelectAnnotation(MapsController *, const MapsAnnotation *, int /*pinIndex*/)
    {
    }
    // An empty message takes the shown one away.
    virtual void mapsControllerDisplayMessage(MapsController *, const QString &) { }
    virtual void mapsControllerRequestsEditForObject(MapsController *, BaseObject *) { }
};

// The content of the map pane: the database's events at places with coordinates, offered as data
// sources of one kind each, on a map (MapCanvas) as pins grouped by place and, for the way from
// birth to death, lines. It keeps the year span of the current data source, its legend, and the
// slideshow that steps the span through the years.
//
// The events are read once at start into a flat index; choosing a data source or a span filters
// that index, so switching stays quick on the largest trees.
class MapsController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool slideshowRunning READ slideshowRunning NOTIFY slideshowRunningChanged)
    Q_PROPERTY(bool slideshowPossible READ slideshowPossible NOTIFY slideshowPossibleChanged)
public:
    static constexpr const char *textTable = "CoreMaps";

    explicit MapsController(ManagedObjectContext *context, QObject *parent = nullptr);
    ~MapsController() override;

    void setDelegate(MapsControllerDelegate *delegate) { m_delegate = delegate; }
    MapsControllerDelegate *delegate() const { return m_delegate; }
    // Reads the events and shows the first data source (the delegate's choice, else births).
    void start();

    MapCanvas *mapView() const { return m_map; }

    const QList<BaseMapsControllerDataSource *> &availableDataSources() const { return m_dataSources; }
    BaseMapsControllerDataSource *currentDataSource() const { return m_currentDataSource; }
    void setCurrentDataSource(BaseMapsControllerDataSource *dataSource);
    BaseMapsControllerDataSource *dataSourceForIdentifier(const QString &identifier) const;
    // The pins' annotations, in the order of the map's pins.
    const std::vector<MapsAnnotation> &annotations() const { return m_annotations; }
    const MapsAnnotation *annotationForPin(int index) const;

    bool slideshowRunning() const { return m_slideshowTimer.isActive(); }
    bool slideshowPossible() const;
    void startSlideshow();
    void stopSlideshow();
    // One step now (the timer's tick).
    void advanceSlideshow();
    void showAllYears();
    void sizeToFit();

    // The settings.
    void setSlideshowYearStep(int step) { m_yearStep = std::max(1, step); }
    void setSlideshowStepDelay(double seconds);
    void setShowUserPosition(bool show);
    bool showUserPosition() const { return m_showUserPosition; }
    void setDisplayConnectionLinesIfPresent(bool display);
    void setAlwaysSizeToFitForNewDatasource(bool always) { m_alwaysSizeToFit = always; }
    void setDisplayMinimalOrMaximalValuesIfPresent(bool display);
    void setSlideshowJumpOverYearsWithoutEvents(bool jump) { m_jumpOverEmptyYears = jump; }
    void setSlideshowOnlyIncreaseToYear(bool only) { m_onlyIncreaseToYear = only; }
    void setSlideshowSizeToFitWithEachStep(bool fit) { m_sizeToFitWithEachStep = fit; }
    void setSlideshowAlwaysStartsAtCurrentFromYear(bool always) { m_startAtCurrentFromYear = always; }
    int slideshowYearStep() const { return m_yearStep; }
    double slideshowStepDelay() const { return m_stepDelay; }

    // How many events with a place and coordinates the index holds.
    int indexedEventCount() const { return int(m_events.size()); }

    // Called by a data source whose span changed.
    void dataSourceDidChangeFromAndToYear(BaseMapsControllerDataSource *dataSource);
    // The map asks for tiles that failed: told to the delegate once.
    void tilesFailedToLoad();

signals:
    void slideshowRunningChanged(bool running);
    void slideshowPossibleChanged(bool possible);
    void currentDataSourceChanged();

private:
    struct IndexedEvent
    {
        Event *event;
        int place; // index into m_places
        int year; // 0: undated
        int type; // index into m_typeNames
        int person; // index of the person for the way from birth to death; -1 for none
    };
    struct IndexedPlace
    {
        Place *place;
        double latitude, longitude;
    };

    void buildIndex();
    void createDataSources();
    void updateYearRange(BaseMapsControllerDataSource *dataSource);
    bool eventMatches(const IndexedEvent &event, const BaseMapsControllerDataSource *dataSource) const;
    void rebuild(bool fit);
    void updateLegend(int eventCount);
    void updateSlideshowPossible();
    bool yearHasEvents(qint64 from, qint64 to) const;

    ManagedObjectContext *m_context;
    MapsControllerDelegate *m_delegate = nullptr;
    MapCanvas *m_map;
    QList<BaseMapsControllerDataSource *> m_dataSources;
    QPointer<BaseMapsControllerDataSource> m_currentDataSource;
    std::vector<IndexedEvent> m_events;
    std::vector<IndexedPlace> m_places;
    QStringList m_typeNames;
    std::vector<std::pair<int, int>> m_lifeWays; // birth place, death place per person (-1: none)
    std::vector<int> m_lifeWayYears;
    std::vector<MapsAnnotation> m_annotations;
    bool m_started = false;
    bool m_firstRebuildDone = false;
    bool m_reportedTileFailure = false;
    bool m_slideshowPossible = false;

    QTimer m_slideshowTimer;
    int m_yearStep = 9;
    double m_stepDelay = 4.0;
    bool m_showUserPosition = true;
    bool m_displayConnectionLines = true;
    bool m_alwaysSizeToFit = false;
    bool m_displayMinimalOrMaximal = false;
    bool m_jumpOverEmptyYears = true;
    bool m_onlyIncreaseToYear = true;
    bool m_sizeToFitWithEachStep = true;
    bool m_startAtCurrentFromYear = false;
};
