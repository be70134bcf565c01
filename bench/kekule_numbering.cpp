// Ancestor numbering in a 100,000-person database (or N persons): a root with 20 generations of
// known ancestors, the generations widening up to 8,192 persons each, so that lines meet again as in
// old pedigrees. Prints how long numbering from the root takes (fresh, and the renumbering
// of a database with another person's numbers included) and how long clearing alone takes.
#include "app/FunctionPanes/Edit/KekuleNumbers/KekuleNumberGenerator.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    const int personCount = argc > 1 ? std::max(20000, atoi(argv[1])) : 100000;

    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    int pedigree = 0;
    Person *root = BenchTree::addPedigree(&context, &pedigree);
    context.processPendingChanges();

    KekuleNumberGenerator generator(&context);
    QList<double> numberings;
    QElapsedTimer timer;
    // Each run numbers a database without numbers, then one numbered from another person, whose
    // numbers all change.
    QList<double> renumberings;
    Person *father =
        root->familiesWithPersonAsChild().value(0) ? root->familiesWithPersonAsChild().first()->man() : root;
    for (int run = 0; run < 7; ++run) {
        generator.resetKekuleNumbers();
        context.processPendingChanges();
        timer.start();
        generator.generateKekuleNumberForPerson(root);
        numberings << timer.nsecsElapsed() / 1e6;
        context.processPendingChanges();
        generator.generateKekuleNumberForPerson(father);
        context.processPendingChanges();
        timer.start();
        generator.generateKekuleNumberForPerson(root);
        renumberings << timer.nsecsElapsed() / 1e6;
        context.processPendingChanges();
    }
    int numbered = 0;
    for (Person *person : context.allPersonsInContext())
        numbered += person->hasKekule();
    timer.start();
    generator.resetKekuleNumbers();
    const double clearing = timer.nsecsElapsed() / 1e6;
    std::sort(numberings.begin(), numberings.end());
    std::sort(renumberings.begin(), renumberings.end());

    // For comparison: the model's own cost of writing that many numbers, without any walking.
    QList<Person *> pedigreePersons;
    for (Person *person : context.allPersonsInContext())
        if (pedigreePersons.size() < numbered)
            pedigreePersons.append(person);
    timer.start();
    for (Person *person : std::as_const(pedigreePersons))
        person->setKekule(7);
    const double writes = timer.nsecsElapsed() / 1e6;
    context.processPendingChanges();
    timer.start();
    {
        QHash<Person *, qint64> walk;
        QList<Person *> stack {root};
        walk.insert(root, 1);
        while (!stack.isEmpty()) {
            Person *person = stack.takeLast();
            for (Family *family : person->familiesWithPersonAsChild())
                for (Person *parent : {family->man(), family->woman()})
                    if (parent && !walk.contains(parent)) {
                        walk.insert(parent, 1);
                        stack.append(parent);
                    }
        }
    }
    const double walking = timer.nsecsElapsed() / 1e6;

    figure("kekule_persons", context.personCountInContext(), "persons");
    figure("kekule_model_writes_of_as_many_numbers", writes, "ms");
    figure("kekule_walk_of_the_pedigree_alone", walking, "ms");
    figure("kekule_pedigree_persons", pedigree, "persons");
    figure("kekule_numbered_persons", numbered, "persons");
    const bool numberingOk =
        figureWithin("kekule_number_20_generations_median", numberings.at(numberings.size() / 2), 100, "ms");
    figure("kekule_number_20_generations_worst", numberings.last(), "ms");
    figure("kekule_renumber_from_another_person_median", renumberings.at(renumberings.size() / 2), "ms");
    const bool clearingOk = figureWithin("kekule_clear_all", clearing, 100, "ms");
    return numberingOk && clearingOk ? 0 : 1;
}
