// The interactive tree of a person in a generated database of N connected persons (default
// 100,000): the time to build the tree (which relatives, where) for persons of the middle
// generations with the standard levels and with six levels each way, and the time to name the
// kinship of every card to the root. Usage: interactivetree_build [persons]. Lines starting with
// "#" explain.
#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewTreeBuilder.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/TreeGenerator.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

struct Timing
{
    double median = 0;
    double maximum = 0;
    double cards = 0;
};

template<class Work>
Timing measure(const QVector<Person *> &roots, Work work)
{
    std::vector<double> times;
    double cards = 0;
    for (Person *root : roots) {
        QElapsedTimer timer;
        timer.start();
        cards += work(root);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back(), cards / double(roots.size())};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    const int personCount = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;

    ManagedObjectContext context;
    const BenchFamilies::Generated generated = BenchFamilies::generate(&context, personCount, 300);
    std::printf("# %d persons in %lld generations\n", context.personCountInContext(),
        static_cast<long long>(generated.generations.size()));
    // Persons with ancestors and descendants around them.
    const QVector<Person *> &middle = generated.generations[generated.generations.size() / 2];
    QVector<Person *> roots;
    for (int i = 0; i < 60 && i < middle.size(); ++i)
        roots.append(middle[(i * 7919) % middle.size()]);

    InteractiveTreeViewTreeBuilder builder;
    const InteractiveTreeLayoutMetrics metrics;
    const Timing standard = measure(roots,
        [&](Person *root) { return double(builder.buildScene(kvcVariant(root), metrics).cards.size()); });
    std::printf("# standard levels (4 up, 4 down, brothers and sisters of 3 rows): %.0f cards on average\n",
        standard.cards);
    figure("tree_build_standard_median", standard.median, "ms");
    figure("tree_build_standard_max", standard.maximum, "ms");

    InteractiveTreeViewTreeBuilder wide;
    wide.setMaximumAncestorsLevel(6);
    wide.setMaximumDescendantsLevel(6);
    wide.setAdjustAncestorsPositionsForBetterSpaceUsage(true);
    const Timing six = measure(
        roots, [&](Person *root) { return double(wide.buildScene(kvcVariant(root), metrics).cards.size()); });
    std::printf("# six levels each way, packed: %.0f cards on average\n", six.cards);
    figure("tree_build_six_levels_median", six.median, "ms");
    figure("tree_build_six_levels_max", six.maximum, "ms");

    // What a user waits for: a new root set, the tree built, its infos and actions made, and every
    // card's kinship named for the cards' third line.
    InteractiveTreeEngine engine(&context, nullptr);
    const Timing plain = measure(roots, [&](Person *root) {
        engine.setRootObject(kvcVariant(root));
        return double(engine.scene().cards.size());
    });
    figure("tree_reroot_median", plain.median, "ms");
    figure("tree_reroot_max", plain.maximum, "ms");
    engine.setRootObject(QVariant());
    const Timing reroot = measure(roots, [&](Person *root) {
        engine.setRootObject(kvcVariant(root));
        for (const InteractiveTreeSceneCard &card : engine.scene().cards)
            engine.kinshipNameOfPerson(card.person);
        return double(engine.scene().cards.size());
    });
    figure("tree_reroot_with_kinships_median", reroot.median, "ms");
    figure("tree_reroot_with_kinships_max", reroot.maximum, "ms");
    figure("tree_build_peak_memory", peakMegabytes(), "MB");
    return 0;
}
