#pragma once

#include <QIcon>
#include <QString>

struct FoundCoordinate;

// How a found coordinate is shown in the lookup popover and the batch sheet.
namespace CoordinateProposals {
// "CoordinatesWidgetFromDatabase" for this database's places, "CoordinatesWidgetFromKinweave" for
// the shipped list, "CoordinatesWidgetFromGeocoder" for the network geocoder.
QString sourceIconName(const FoundCoordinate &found);
QIcon icon(const QString &imageName);
// The population with the locale's grouping; empty below 1.
QString populationText(qint64 population);
// The service's names separated by bare commas, shown with ", ".
QString alternateNamesText(const QString &names);
// The credit the shipped list's licence asks for.
QString gazetteerCredit();
} // namespace CoordinateProposals
