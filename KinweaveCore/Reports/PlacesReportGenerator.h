#pragma once

#include "KinweaveCore/Reports/BaseListReportGenerator.h"

class Place;

// The places of the database (or of a scope of places) by name, each with its events of the enabled
// types in date order: the date, the event and who it concerns. Places without such events are left
// out.
class PlacesReportGenerator : public BaseListReportGenerator
{
    Q_OBJECT
public:
    static constexpr char reportNameKey[] = "_Output_PlacesReport_Name";
    static constexpr char reportMaskIconName[] = "PlacesReportMaskIcon";
    // The text table of the report's title as the report pane shows it.
    static constexpr char titleTable[] = "CorePlacesReport";
    static constexpr char titleKey[] = "_PlacesReportGeneratorTitle";

    explicit PlacesReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;

    // The places listed with their events, in the report's order.
    QList<QPair<Place *, QList<Event *>>> placesWithEvents() const;

protected:
    ReportElementList buildReportElements(Message *error) override;
};
