// Committing the place of an event in a database of many places: typed names that match an existing
// place (found in one pass), and new names that make a place. Usage: event_place_commit [places].
// Each figure is the median of several runs.
#include "bench/BenchSupport.h"

#include "KinweaveCore/Controllers/EditEventPlaceController.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {
// Measures nine commits of an existing place name and nine of a new one against the same context
// and event. median sorts its own copy of the times and takes the middle, index 4 of 9; it needs
// at least one value. After each commit the event's place is set back to null, so the next one
// starts from an event without a place.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    ManagedObjectContext context;
    context.beginBulkChanges();
    for (int i = 0; i < count; ++i) {
        Place *place = context.createNewPlace();
        place->setPlace(QStringLiteral("Town %1").arg(i));
        place->setCounty(QStringLiteral("County %1").arg(i % 200));
        place->setState(QStringLiteral("State %1").arg(i % 40));
        place->setCountry(QStringLiteral("Land"));
    }
    Person *person = context.createNewPerson();
    Event *event = person->createNewPersonEvent();
    context.endBulkChanges();

    std::vector<double> matchTimes;
    std::vector<double> newTimes;
    for (int run = 0; run < 9; ++run) {
        // The factor spreads the runs over the places: with 20,000 places run 1 takes 7919 and run
        // 3 takes 23757 % 20000 = 3757. The county and state below use the same i, and so belong
        // to that place.
        const int i = (run * 7919) % count;
        EditEventPlaceController controller(nullptr, event, &context, nullptr);
        // Town, county and country differ from the stored names in upper and lower case only.
        controller.setCurrentPlaceNameComponentsWithPlaceName(QStringLiteral("TOWN %1").arg(i),
            QStringLiteral("county %1").arg(i % 200), QStringLiteral("State %1").arg(i % 40),
            QStringLiteral("land"));
        QElapsedTimer timer;
        timer.start();
        controller.commitCurrentPlaceNamesToDatabaseWithCompletionHandler({});
        matchTimes.push_back(double(timer.nsecsElapsed()) / 1e6);

        event->setAssignedPlace(nullptr);
        EditEventPlaceController fresh(nullptr, event, &context, nullptr);
        // The run number makes each name new, so no run meets the place that an earlier one made.
        fresh.setCurrentPlaceNameComponentsWithPlaceName(
            QStringLiteral("Nowhere %1").arg(run), QString(), QString(), QString());
        timer.restart();
        fresh.commitCurrentPlaceNamesToDatabaseWithCompletionHandler({});
        newTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        event->setAssignedPlace(nullptr);
    }
    figure("event_place_commit_match_existing", median(matchTimes), "ms");
    figure("event_place_commit_new_place", median(newTimes), "ms");
    return 0;
}
