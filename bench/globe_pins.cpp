// The globe's pins: the per-frame clustering pass over 10,000 pins at 2,000 places (zoomed out and
// zoomed in), and the person list of a 100,000-person tree built and filtered a keystroke at a time.

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"

#include "app/FunctionPanes/View/Globe/OSMPinController.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_PersonSelection.h"

#include "KinweaveCore/Model/FetchRequest.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
constexpr float pi = 3.14159265f;

// Gives the pin controller a fixed camera without a window or OpenGL. Only zoom changes between
// measurements.
struct Globe : OSMPinHost
{
    float earthRadius() const override { return 2; }
    float scale() const override { return zoom; }
    float hiDPiScale() const override { return 1; }
    float xRot() const override { return -10; }
    float yRot() const override { return -50; }
    // False at zoom 1 and true at zoom 8, the two values main() uses, so the passes cover both
    // answers.
    bool intersects() const override { return zoom > 1; }
    // Zoomed in over central Europe.
    float phiMin() const override { return 0.0f; }
    float phiMax() const override { return 0.35f; }
    float thetaMin() const override { return 0.8f; }
    float thetaMax() const override { return 1.0f; }
    // Leaves each option at the default the caller passes in.
    int pinOption(const char *, int fallback) const override { return fallback; }
    void setPinInfoText(const QString &) override { }
    float zoom = 1;
};

// Takes its own copy to sort, so the caller's times keep their order. There has to be at least one
// time. With an even count it takes the upper of the two middle values: index 25 of 50.
double medianMs(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int persons = argc > 1 ? std::atoi(argv[1]) : 100000;

    // Declared before the controller, which is given its address, so that it is also destroyed
    // after it.
    Globe globe;
    OSMPinController controller(&globe);
    // The fixed seed gives the same places and pins in every run, which keeps the figures
    // comparable.
    QRandomGenerator random(106);
    std::vector<OSMPolarPoint> places;
    // The angles run from -0.1 to 0.5 and from 0.7 to 1.1, wider than the bounds Globe reports (0
    // to 0.35 and 0.8 to 1.0), so there are places inside and outside them. The 2 matches
    // earthRadius().
    for (int i = 0; i < 2000; ++i)
        places.push_back({2, float(random.bounded(0.6) - 0.1), float(0.7 + random.bounded(0.4))});
    // 10,000 pins over 2,000 places make five at a place on average, so many share exactly the
    // same point.
    for (int i = 0; i < 10000; ++i)
        controller.addPin(new OSMPin(places[size_t(random.bounded(2000))], &controller, 2));
    for (const float zoom : {1.0f, 8.0f}) {
        globe.zoom = zoom;
        // Called after each change of zoom and before the passes, which take their query radius
        // from pinRadius().
        controller.updatePinSize();
        std::vector<double> times;
        qsizetype drawn = 0;
        for (int run = 0; run < 50; ++run) {
            QElapsedTimer timer;
            timer.start();
            drawn = controller.getPinsForQueryRadius(2 * controller.pinRadius()).size();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        figure(zoom > 1 ? "globe_pins_cluster_pass_zoomed_in_10000" : "globe_pins_cluster_pass_whole_10000",
            medianMs(times), "ms");
        figure(zoom > 1 ? "globe_pins_drawn_zoomed_in" : "globe_pins_drawn_whole", double(drawn), "pins");
    }

    ManagedObjectContext context;
    BenchTree::generate(&context, persons);
    // Finishes the work left from generating the tree, so that it does not fall into the first
    // timing below.
    context.processPendingChanges();
    {
        FetchRequest request(QStringLiteral("Person"));
        request.sortDescriptors = {SortDescriptor(
            QStringLiteral("cached_fullNameForSorting"), true, SortDescriptor::Comparison::LocalizedCompare)};
        QElapsedTimer timer;
        timer.start();
        // Times the sorted fetch by itself, and the search after it likewise, to show what share
        // these steps could have in a full build. Their results are not used.
        const QList<ManagedObject *> all = context.executeFetchRequest(request);
        figure("globe_person_list_fetch_sorted", double(timer.nsecsElapsed()) / 1e6, "ms");
        timer.restart();
        VirtualGlobePane_PersonSelection::searchPersons(&context, QStringLiteral("Müller"));
        figure("globe_person_list_search_only", double(timer.nsecsElapsed()) / 1e6, "ms");
    }
    std::vector<double> builds;
    VirtualGlobePane_PersonSelection::Lists lists;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        // No kept listing is passed in, so these three builds cannot share one, unlike the
        // keystrokes further down.
        lists = VirtualGlobePane_PersonSelection::buildLists(&context, QString(), false, 1500, 2027);
        builds.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    figure("globe_person_list_build", medianMs(builds), "ms");
    figure("globe_person_list_rows", double(lists.personDicts.size()), "persons");
    // "Anna Müller" typed a letter at a time, then a place, narrowing the listing the pane keeps
    // from its first build.
    lists = {};
    // Empty until the first build below fills it. Every keystroke then passes the same pointer on.
    VirtualGlobePane_PersonSelection::ListingPtr kept;
    // The pane opens with everyone's pins.
    controller.setPersonDicts(std::make_shared<const QList<PersonEventsDictPtr>>(
        VirtualGlobePane_PersonSelection::buildLists(&context, QString(), false, 1500, 2027, &kept)
            .allPersonDicts));
    const QString typed = QStringLiteral("Anna Müller Town 1");
    std::vector<double> keystrokes;
    for (int length = 1; length <= typed.size(); ++length) {
        QElapsedTimer timer;
        timer.start();
        // Searches for "A", "An", "Ann" and so on, 18 texts in all, each one the last with a
        // character added.
        lists = VirtualGlobePane_PersonSelection::buildLists(
            &context, typed.left(length), false, 1500, 2027, &kept);
        // Read before the extra work for the first letter, so renewing the pins does not count as
        // part of that keystroke.
        keystrokes.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (length == 1) {
            figure("globe_person_list_first_letter", keystrokes.back(), "ms");
            figure("globe_person_list_first_letter_rows", double(lists.personDicts.size()), "persons");
            // What the globe then does with the all-persons row of that list: its pins made anew.
            timer.restart();
            // Replaces the pins set when the pane opened; the count printed below is that of the
            // new ones.
            controller.setPersonDicts(
                std::make_shared<const QList<PersonEventsDictPtr>>(lists.allPersonDicts));
            figure("globe_person_list_first_letter_pins", double(timer.nsecsElapsed()) / 1e6, "ms");
            figure("globe_person_list_first_letter_pin_count", double(controller.pins().size()), "pins");
        }
    }
    figure("globe_person_list_keystroke_median", medianMs(keystrokes), "ms");
    // The worst includes the first letter, which has no earlier letter to narrow the list.
    figure(
        "globe_person_list_keystroke_worst", *std::max_element(keystrokes.begin(), keystrokes.end()), "ms");
    // lists now holds the result for the whole text, as the last round left it.
    figure("globe_person_list_found", double(lists.personDicts.size()), "persons");
    return 0;
}
