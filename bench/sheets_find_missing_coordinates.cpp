// The sheet that finds missing coordinates over a database of places without coordinate: making it
// (fetching, sorting and listing the places, and starting the first lookup). Usage:
// sheets_find_missing_coordinates [places].
#include "app/FunctionPanes/View/Maps/FindMissingCoordinatesForPlacesSheet.h"

#include "KinweaveCore/Geo/FindCoordinatesWrapper.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

// Fills a context with two equally large sets of places, the first without coordinates and the
// second with them, then times a local lookup by name and the making of the sheet over the same
// context. All insertions lie between the begin and end of the bulk changes and are processed
// before the first timer starts, so none of that work enters a figure. The sheet is constructed
// but not shown here.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    const int placeCount = argc > 1 ? std::max(10, atoi(argv[1])) : 10000;
    ManagedObjectContext context;
    // The fixed seed gives the same sequence of place names in each run, which keeps figures
    // comparable.
    QRandomGenerator random(7);
    // The fifth entry is a null string, so places 4, 9, 14 and so on have no country.
    const QStringList countries {QStringLiteral("Germany"), QStringLiteral("France"), QStringLiteral("Italy"),
        QStringLiteral("Sweden"), QString()};
    context.beginBulkChanges();
    for (int i = 0; i < placeCount; ++i) {
        auto *place = context.insertNew<Place>();
        place->setPlace(QStringLiteral("Place %1").arg(random.bounded(1000000)));
        place->setCounty(QStringLiteral("County %1").arg(i % 97));
        place->setCountry(countries.at(i % countries.size()));
    }
    // As many places again with a coordinate: the database's answers of a lookup.
    for (int i = 0; i < placeCount; ++i) {
        auto *place = context.insertNew<Place>();
        // Every tenth place is a Zürich, with only five names (0, 10, 20, 30, 40). Town numbers
        // repeat after 500: with 10,000 places "Town 7" is made for 7, 507, 1007 and so on, 20
        // times.
        place->setPlace(
            i % 10 == 0 ? QStringLiteral("Zürich %1").arg(i % 50) : QStringLiteral("Town %1").arg(i % 500));
        place->setCountry(countries.at(i % countries.size()));
        Coordinate *coordinate = place->createCoordinate();
        coordinate->setLatitude(40 + (i % 100) * 0.1);
        coordinate->setLongitude(5 + (i % 70) * 0.1);
    }
    context.endBulkChanges();
    context.processPendingChanges();
    figure("places_without_coordinate", placeCount, "count");
    {
        QElapsedTimer timer;
        timer.start();
        const int found =
            int(FindCoordinatesWrapper::localResults(&context, QStringLiteral("Town 7"), QString()).size());
        figureWithin("find_coordinates_local_lookup", timer.nsecsElapsed() / 1e6, 50, "ms");
        figure("find_coordinates_local_results", found, "count");
    }

    QElapsedTimer timer;
    timer.start();
    auto *sheet = new FindMissingCoordinatesForPlacesSheet(&context);
    figureWithin("find_missing_coordinates_sheet_open", timer.nsecsElapsed() / 1e6, 200, "ms");
    figure("find_missing_coordinates_rows", double(sheet->rows().size()), "count");
    delete sheet;
    return 0;
}
