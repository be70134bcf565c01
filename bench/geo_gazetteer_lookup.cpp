// The coordinate lookup's built-in list of places: reading it once, then lookups by name with and
// without country, state and county, as the lookup popover and the batch sheet ask them.
#include "KinweaveCore/Geo/Gazetteer.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QElapsedTimer>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    kwInitResources();
    QElapsedTimer timer;
    timer.start();
    const std::shared_ptr<const Gazetteer> gazetteer = Gazetteer::sharedWaitingForLoad();
    figure("gazetteer_read", timer.nsecsElapsed() / 1e6, "ms");
    figure("gazetteer_places", gazetteer->count(), "count");
    // The first country lookup builds the table of country names of every locale.
    timer.restart();
    (void)Gazetteer::countryCodeForName(QStringLiteral("Deutschland"));
    figure("gazetteer_country_names", timer.nsecsElapsed() / 1e6, "ms");

    const Gazetteer::Query queries[] = {
        {QStringLiteral("Berlin"), {}, {}, QStringLiteral("Germany")},
        {QStringLiteral("Springfield"), {}, QStringLiteral("Illinois"), QStringLiteral("United States")},
        {QStringLiteral("San José"), {}, {}, {}},
        {QStringLiteral("München"), {}, {}, QStringLiteral("Deutschland")},
        {QStringLiteral("Xqzzyville"), {}, {}, {}},
    };
    double slowest = 0;
    int found = 0;
    const int rounds = 200;
    timer.restart();
    for (int round = 0; round < rounds; ++round) {
        for (const Gazetteer::Query &query : queries) {
            QElapsedTimer one;
            one.start();
            found += int(gazetteer->find(query).entries.size());
            slowest = std::max(slowest, one.nsecsElapsed() / 1e6);
        }
    }
    figure("gazetteer_lookup_mean", timer.nsecsElapsed() / 1e6 / (rounds * 5), "ms");
    figureWithin("gazetteer_lookup_slowest", slowest, 50, "ms");
    figure("gazetteer_lookup_results", found / rounds, "count");
    return 0;
}
