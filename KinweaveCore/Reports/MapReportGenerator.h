#pragma once

#include "KinweaveCore/Reports/PersonRecordReportGenerator.h"

#include <QList>
#include <QSize>

class Event;
class Place;

namespace MapReportKeys {
inline constexpr char IncludePlacesWithoutCoordinatesOption[] = "includePlacesWithoutCoordinates";
} // namespace MapReportKeys

// The places of the report's subjects (a person's own events and those of the person's families, a
// family's events, or a place itself) with their coordinates: one table per subject, the places in
// the order the subject's life reached them, each with its latitude, longitude and the events that
// happened there. Above each table a map shows the places with coordinates (the offline world map).
class MapReportGenerator : public PersonRecordReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(bool includePlacesWithoutCoordinates READ includePlacesWithoutCoordinates WRITE
            setIncludePlacesWithoutCoordinates)
public:
    static constexpr char reportNameKey[] = "_Output_MapReport_Name";
    static constexpr char reportMaskIconName[] = "MapReportMaskIcon";
    // The map of a subject's places above its table, in points.
    static constexpr QSize mapSize {640, 320};

    // Yes: the program shows maps with its own map view. A session without it (a build that leaves
    // it out, or a test of the registry without maps) switches the answer off.
    static bool appleMapKitIsAvailable();
    static void setAppleMapKitAvailable(bool available);

    explicit MapReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    void setBaseObjects(const QList<BaseObject *> &objects) override { m_baseObjects = objects; }
    QList<BaseObject *> baseObjects() const { return m_baseObjects; }
    bool canGenerate(Message *error) const override;

    bool includePlacesWithoutCoordinates() const { return m_includeWithoutCoordinates; }
    void setIncludePlacesWithoutCoordinates(bool include) { m_includeWithoutCoordinates = include; }

    // One place of a subject and the subject's events there, earliest first.
    struct PlaceEvents
    {
        Place *place = nullptr;
        QList<Event *> events;
    };
    // The places of one subject in the order its dated events reached them (undated ones last).
    QList<PlaceEvents> placesOfSubject(BaseObject *subject) const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    QList<BaseObject *> liveBaseObjects() const;

    QList<BaseObject *> m_baseObjects;
    bool m_includeWithoutCoordinates = true;
};
