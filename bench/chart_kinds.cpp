// Every chart of a person in a 100,000-person database (or N persons): a person with ten generations
// of ancestors and ten of descendants among everyone else. Prints how long each kind takes to build
// its chart of ten generations (generator and container, as the chart pane's rebuild runs them).
#include "KinweaveCore/Charts/AncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/DescendantDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"
#include "KinweaveCore/Charts/DoubleAncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/FanDiagramGenerator.h"
#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/GenogramDiagramGenerator.h"
#include "KinweaveCore/Charts/HourglassDiagramGenerator.h"
#include "KinweaveCore/Charts/RelationshipDiagramGenerator.h"
#include "KinweaveCore/Charts/TreeDiagramBranchLinkNumberBadge.h"
#include "KinweaveCore/Charts/TreeDiagramGenerator.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ChartBenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
// Collects the persons of one gender who are a child in no family, in the context's order. Main
// can give them parents in the pedigree without adding a second set. The result may be empty, and
// main takes from its end without checking, so the database must hold enough of them.
QList<Person *> personsWithoutParents(ManagedObjectContext *context, int gender)
{
    QList<Person *> found;
    for (Person *person : context->allPersonsInContext()) {
        if (person->gender() == gender && person->familiesWithPersonAsChild().isEmpty())
            found.append(person);
    }
    return found;
}

// Sorts its own copy, so the caller's list keeps the order of the runs. Eleven values give index
// 5, the true middle; an even count would give the upper of the two middle values. The list must
// not be empty.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
} // namespace

// All kinds share one root, who gets ancestors and descendants before the first generator is made.
// Each kind then has its own generator and container, used for all its runs, and the tree kinds go
// on to an archive test of the chart just built.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    // The pedigree uses up 512 men and 511 women without parents, and one more man must be left
    // for the unrelated pair, so the database can't be small.
    const int personCount = argc > 1 ? std::max(10000, atoi(argv[1])) : 100000;
    const int generations = 10;

    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    context.processPendingChanges();
    QList<Person *> men = personsWithoutParents(&context, 0);
    QList<Person *> women = personsWithoutParents(&context, 1);
    // Ten generations of ancestors in ancestor numbering…
    const int count = (1 << generations) - 1;
    // Slot 0 stays empty so that the index is the ancestor number: the father of n is at 2n and
    // the mother at 2n + 1. Ten generations need numbers 1 to 1023, hence 1024 slots.
    QList<Person *> pedigree(count + 1, nullptr);
    // Even numbers are fathers, and the root, number 1, is a man as well. Taking from the end
    // removes the person from the list, so nobody fills two places.
    for (int n = 1; n <= count; ++n)
        pedigree[n] = (n % 2 == 0 || n == 1) ? men.takeLast() : women.takeLast();
    Person *root = joinIntoPedigree(&context, pedigree);
    // …and ten generations of descendants, two children a couple, persons of their own.
    auto newPerson = [&context](int gender) {
        Person *person = context.createNewPerson();
        person->setFirstName(QStringLiteral("Descendant"));
        person->setLastName(QStringLiteral("Line"));
        // The numbers are those used for the lists above: 0 for men, 1 for women.
        person->setGender(gender);
        person->setBirthDate(QStringLiteral("1990"));
        return person;
    };
    // Holds the parents of the current generation. The root is the first generation, so the nine
    // passes below add the other nine.
    QList<Person *> level {root};
    for (int g = 1; g < generations; ++g) {
        QList<Person *> next;
        for (Person *parent : std::as_const(level)) {
            Family *family = context.createNewFamily();
            // The partner gets the other gender, so that each family has one man and one woman
            // whichever of them carries the line.
            Person *partner = newPerson(parent->gender() == 0 ? 1 : 0);
            family->setMan(parent->gender() == 0 ? parent : partner);
            family->setWoman(parent->gender() == 0 ? partner : parent);
            // The counter is also the child's gender, so each couple has a son and then a
            // daughter.
            for (int c = 0; c < 2 && g < generations; ++c) {
                Person *child = newPerson(c);
                family->addChildToFamily(child);
                next << child;
            }
        }
        // Only the first 64 lines go on, or the descendants would outnumber the database.
        level = next.mid(0, 64);
    }
    // Done before the first timer starts, so its cost is in no build time.
    context.processPendingChanges();

    // One chart to measure. The factory returns a new generator that the caller owns, with the
    // settings special to its kind already made, because the loop below knows only the base class.
    struct Kind
    {
        // Becomes part of the figures' names, and a name beginning with "tree" also brings the
        // archive test.
        const char *name;
        std::function<TreeDiagramGenerator *()> make;
    };
    // The factories capture by reference and run only in the loop below, while the context, the
    // pedigree and the list of men still exist.
    const QList<Kind> kinds = {
        {"tree",
            [&] {
                auto *g = new TreeDiagramGenerator(&context);
                g->setAncestorGenerations(5);
                g->setDescendantGenerations(4);
                return g;
            }},
        {"tree_ten_up_ten_down",
            [&] {
                auto *g = new TreeDiagramGenerator(&context);
                g->setAncestorGenerations(generations);
                g->setDescendantGenerations(generations);
                return g;
            }},
        {"hourglass",
            [&] {
                auto *g = new HourglassDiagramGenerator(&context);
                // The same 5 and 4 as in the "tree" entry, so the two figures can be compared.
                g->setParentGenerations(5);
                g->setChildGenerations(4);
                return g;
            }},
        {"ancestor",
            [&] {
                auto *g = new AncestorDiagramGenerator(&context);
                g->setGenerations(generations);
                return g;
            }},
        {"double_ancestor",
            [&] {
                auto *g = new DoubleAncestorDiagramGenerator(&context);
                g->setGenerations(generations);
                return g;
            }},
        {"descendant",
            [&] {
                auto *g = new DescendantDiagramGenerator(&context);
                g->setGenerations(generations);
                return g;
            }},
        {"fan",
            [&] {
                auto *g = new FanDiagramGenerator(&context);
                g->setGenerations(generations);
                return g;
            }},
        {"fractal_htree",
            [&] {
                auto *g = new FractalAncestorDiagramGenerator(&context);
                g->setAlignMode(FractalAncestorDiagramGenerator::HorizontalHTreeAlignMode);
                g->setGenerations(generations);
                return g;
            }},
        {"fractal_circular",
            [&] {
                auto *g = new FractalAncestorDiagramGenerator(&context);
                g->setAlignMode(FractalAncestorDiagramGenerator::CircularAlignMode);
                g->setGenerations(generations);
                return g;
            }},
        {"genogram",
            [&] {
                return new GenogramDiagramGenerator(&context);
            }},
        {"relationship",
            [&] {
                auto *g = new RelationshipDiagramGenerator(&context);
                // 1 << 9 is 512, the first ancestor of the tenth generation. He is reached from
                // the root through fathers alone: 1, 2, 4 and on to 512.
                g->setTargetPerson(pedigree[1 << (generations - 1)]);
                return g;
            }},
        // Two persons of the big family joined by nothing: the whole family is searched.
        {"relationship_unrelated",
            [&] {
                auto *g = new RelationshipDiagramGenerator(&context);
                // The pedigree took its men from the end of the list, so the first one is still
                // outside it.
                g->setTargetPerson(men.first());
                return g;
            }},
    };
    for (const Kind &kind : kinds) {
        // Declared before the container, so the container and its objects are destroyed while the
        // generator still exists.
        std::unique_ptr<TreeDiagramGenerator> generator(kind.make());
        generator->setPerson(root);
        DiagramObjectsContainer container;
        QList<double> builds;
        QElapsedTimer timer;
        for (int run = 0; run < 11; ++run) {
            timer.start();
            // The same container is rebuilt in each run. The title comes after the changes are
            // closed but still counts in the build time.
            container.beginChanges();
            generator->buildDiagramInObjectsContainer(&container);
            container.centerAllObjects();
            container.endChanges();
            generator->addTitleToDiagramObjectsContainer(&container);
            builds << timer.nsecsElapsed() / 1e6;
        }
        const QByteArray name = QByteArray("chart_kinds_") + kind.name;
        // The joined name is a temporary that lives until the call returns, so its pointer must
        // not be kept longer.
        figure((name + "_objects").constData(), double(container.objects().size()), "objects");
        figure((name + "_build_median").constData(), median(builds), "ms");
        // The builds are still in running order here, since median() sorted a copy, so the worst
        // has to be searched for.
        figure((name + "_build_worst").constData(), *std::max_element(builds.cbegin(), builds.cend()), "ms");
        // Matches both "tree" and "tree_ten_up_ten_down".
        if (QByteArray(kind.name).startsWith("tree")) {
            // A saved tree chart read back, its badges linked again by their numbers.
            const QByteArray data = DiagramObjectsContainerArchive::dataOfContainer(&container);
            QList<double> reads;
            QList<double> relinks;
            int badges = 0;
            for (int run = 0; run < 11; ++run) {
                timer.start();
                // Owned by this pass of the loop and freed at its end, after both times have been
                // taken.
                std::unique_ptr<DiagramObjectsContainer> read(
                    DiagramObjectsContainerArchive::containerFromData(data, &context));
                reads << timer.nsecsElapsed() / 1e6;
                timer.start();
                TreeDiagramBranchLinkNumberBadge::relinkBadges(read.get());
                relinks << timer.nsecsElapsed() / 1e6;
                // Set back in each run, so the figure counts the badges of one container and not
                // of all eleven.
                badges = 0;
                for (BaseDiagramObject *object : read->objects())
                    badges += qobject_cast<TreeDiagramBranchLinkNumberBadge *>(object) != nullptr;
            }
            figure((name + "_badges").constData(), badges, "badges");
            figure((name + "_archive_read_median").constData(), median(reads), "ms");
            figure((name + "_badge_relink_median").constData(), median(relinks), "ms");
        }
    }
    figure("chart_kinds_persons", personCount, "persons");
    return 0;
}
