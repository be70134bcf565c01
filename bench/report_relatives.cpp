// The reports about one person's relatives in a 100,000-person database (or N persons): the
// ahnentafel of a person with 20 generations of known ancestors, ten of them shown, and the kinship
// report of a person in the middle of a tree of connected families, with the default paths and with
// every path switched on. Prints the median of several generations of each report's elements.
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/AhnentafelReportGenerator.h"
#include "KinweaveCore/Reports/KinshipAnalyzerReportGenerator.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "bench/ReportBenchSupport.h"
#include "bench/TreeGenerator.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <functional>

namespace {
// Times seven calls of run one by one and returns their median in milliseconds, so that a slow
// first call hardly moves the figure. The size that run returns is stored in *elements on each
// pass, and the last one stays there for the caller.
double medianOfRuns(const std::function<qsizetype()> &run, qsizetype *elements)
{
    QList<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < 7; ++i) {
        // start() also restarts a running timer, so each entry in times covers one call and not
        // the sum of those before it.
        timer.start();
        *elements = run();
        times << timer.nsecsElapsed() / 1e6;
    }
    return ReportBench::median(times);
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    // The settings go to a temporary folder that is removed when main ends, and this is done
    // before any generator could read a setting.
    UserDefaults::setStorageFolder(settings.path());
    // An argument below 20000 is raised to it: 5000 gives 20000, and so does a word, since atoi
    // then returns 0. Without an argument it is 100000.
    const int personCount = argc > 1 ? std::max(20000, atoi(argv[1])) : 100000;
    bool ok = true;

    {
        // Each report has its own block and context, so the first tree is destroyed before the
        // second one is generated.
        ManagedObjectContext context;
        BenchTree::generate(&context, personCount);
        int pedigree = 0;
        Person *root = BenchTree::addPedigree(&context, &pedigree);
        context.processPendingChanges();
        AhnentafelReportGenerator generator(&context);
        generator.setPerson(root);
        generator.setNumberOfGenerations(10);
        qsizetype elements = 0;
        const double ms = medianOfRuns(
            [&] { return generator.generateReportElementsWithError(nullptr).size(); }, &elements);
        figure("ahnentafel_persons", context.personCountInContext(), "persons");
        figure("ahnentafel_ancestors_listed", generator.numberedAncestors().size(), "persons");
        // With &= an earlier miss stays in ok, while the check on the right still runs, so a
        // report over its limit doesn't stop the later ones.
        ok &= figureWithin("ahnentafel_10_generations_median", ms, 100, "ms");
    }

    {
        ManagedObjectContext context;
        const BenchFamilies::Generated tree = BenchFamilies::generate(&context, personCount);
        context.processPendingChanges();
        // A person of a middle generation has ancestors, descendants, cousins and in-laws.
        const QVector<Person *> &middle = tree.generations.at(tree.generations.size() / 2);
        Person *root = nullptr;
        for (Person *person : middle) {
            if (!person->allPartners().isEmpty() && !person->allChildren().isEmpty()) {
                root = person;
                break;
            }
        }
        // If nobody in the generation has both a partner and children, its first person is used,
        // so the generation must not be empty.
        if (!root)
            root = middle.first();
        KinshipAnalyzerReportGenerator generator(&context);
        generator.setPerson(root);
        // Adds up the sizes of the groups, so a person listed in two groups would count twice. The
        // generator is captured by reference, so each call answers for the path options set at
        // that moment; the calls stand outside the timed runs.
        const auto relatives = [&generator] {
            qsizetype count = 0;
            for (const auto &group : generator.relativeGroups())
                count += group.relatives.size();
            return count;
        };
        qsizetype elements = 0;
        double ms = medianOfRuns(
            [&] { return generator.generateReportElementsWithError(nullptr).size(); }, &elements);
        figure("kinship_persons", context.personCountInContext(), "persons");
        figure("kinship_default_paths_relatives", relatives(), "persons");
        ok &= figureWithin("kinship_default_paths_median", ms, 500, "ms");

        // Starts from the default options; a field not assigned below keeps its default.
        KinshipAnalyzerReportGenerator::PathOptions every;
        every.showParentsInLaw = every.showChildrenInLaw = every.showBrothersAndSistersInLaw = true;
        every.showUnclesAndAuntsInLaw = true;
        every.grandparentsDepth = every.grandparentsInLawDepth = every.grandchildrenDepth = 4;
        every.grandchildrenInLawDepth = every.nephewsAndNeicesInLawDepth = every.nephewsAndNeicesDepth = 4;
        every.unclesAndAuntsDepth = every.siblingsOfUnclesAndAuntsDepth = 4;
        generator.setPathOptions(every);
        ms = medianOfRuns(
            [&] { return generator.generateReportElementsWithError(nullptr).size(); }, &elements);
        figure("kinship_every_path_4_deep_relatives", relatives(), "persons");
        ok &= figureWithin("kinship_every_path_4_deep_median", ms, 500, "ms");

        // The deepest the options go: most of the tree is somebody's relative then.
        every.grandparentsDepth = every.grandparentsInLawDepth = every.grandchildrenDepth = 48;
        every.grandchildrenInLawDepth = every.nephewsAndNeicesDepth = 48;
        every.unclesAndAuntsDepth = every.siblingsOfUnclesAndAuntsDepth = 48;
        // This depth is set apart from the others: 12 where they have 48.
        every.nephewsAndNeicesInLawDepth = 12;
        generator.setPathOptions(every);
        ms = medianOfRuns(
            [&] { return generator.generateReportElementsWithError(nullptr).size(); }, &elements);
        figure("kinship_every_path_deepest_relatives", relatives(), "persons");
        // Printed without a limit, so this run can't change the exit code.
        figure("kinship_every_path_deepest_median", ms, "ms");
    }
    // The exit code is 1 if the ahnentafel took over 100 ms, or the kinship report took over 500
    // ms with the default paths or with those 4 deep.
    return ok ? 0 : 1;
}
