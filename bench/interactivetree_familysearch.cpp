// The interactive tree's FamilySearch side, once the service's persons are read: a local family of
// 26 persons (a root and 25 children, each linked to the service) whose service persons name 100
// relatives the database lacks (four children each), built signed in so that those join the tree as
// FamilySearch cards; and the tree around a service identifier with 100 children. Lines starting
// with "#" explain.

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewTreeBuilder.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "bench/BenchSupport.h"
#include "platform/UserDefaults.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Signed in without a service: the builder reads nothing, all it needs it was given.
class SignedIn : public FamilySearchCoordinator
{
public:
    using FamilySearchCoordinator::FamilySearchCoordinator;
    bool isLoggedIn() const override { return true; }
};

// Makes a service person with one preferred name. The id is what ties it to a local person's
// FamilySearch ID and to the child entries, so the same string must be used in all of them. Gender
// alternates with i: 0 for even, 1 for odd.
PersonFamilySearchEntry entry(const QString &id, int i)
{
    PersonFamilySearchEntry person;
    person.familySearchID = id;
    person.gender = i % 2;
    FamilySearchName name;
    name.preferred = true;
    name.given = QStringLiteral("Given %1").arg(i);
    name.surname = QStringLiteral("Service");
    person.names.append(name);
    return person;
}

// Takes the list by value, so sorting leaves the caller's order alone. It needs at least one
// value; for the 15 rounds used here it returns index 7, the true middle.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

// Two measurements share one builder: first the local family extended by service persons, then a
// tree rooted at a bare identifier. The service entries are handed over before each timed loop, so
// the figures cover buildScene and not the adding of entries.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    // Settings go to a temporary folder, so the run neither reads nor changes the user's own. The
    // folder is removed when main returns.
    UserDefaults::setStorageFolder(settings.path());

    ManagedObjectContext context;
    Person *root = context.createNewPerson();
    root->setFirstName(QStringLiteral("Root"));
    root->setFamilySearchID(QStringLiteral("KWRT-000"));
    Family *family = context.createNewFamily();
    family->setMan(root);
    // Starts with the root's own service entry, whose id equals the one set on the local root.
    QList<PersonFamilySearchEntry> persons {entry(QStringLiteral("KWRT-000"), 0)};
    QList<FamilySearchChildAndParentsEntry> children;
    for (int c = 0; c < 25; ++c) {
        Person *child = context.createNewPerson();
        child->setFirstName(QStringLiteral("Child %1").arg(c));
        const QString id = QStringLiteral("KWCH-%1").arg(c, 3, 10, QLatin1Char('0'));
        child->setFamilySearchID(id);
        family->addChildToFamily(child);
        persons.append(entry(id, c));
        // The second field holds the parent's id and the fourth the child's; the others stay
        // empty, so each relation names a single parent.
        children.append({QString(), QStringLiteral("KWRT-000"), QString(), id});
        for (int g = 0; g < 4; ++g) {
            // These ids, such as KWGC-3-2, get no local person, which is what makes them the
            // missing relatives. After the loops there are 1 + 25 + 100 = 126 service persons and
            // 125 child relations.
            const QString grandchild = QStringLiteral("KWGC-%1-%2").arg(c).arg(g);
            persons.append(entry(grandchild, g));
            children.append({QString(), id, QString(), grandchild});
        }
    }
    context.processPendingChanges();
    SignedIn coordinator(&context);
    InteractiveTreeViewTreeBuilder builder;
    builder.setManagedObjectContext(&context);
    builder.setFamilySearchCoordinator(&coordinator);
    builder.addFamilySearchPersons(persons, {}, children);
    const InteractiveTreeLayoutMetrics metrics;

    QList<double> extend, around;
    int serviceCards = 0, aroundCards = 0;
    for (int round = 0; round < 15; ++round) {
        QElapsedTimer timer;
        timer.start();
        const InteractiveTreeScene scene = builder.buildScene(kvcVariant(root), metrics);
        // Read before the cards are counted, so the count below stays out of the time.
        extend.append(timer.nsecsElapsed() / 1e6);
        // A card without a local person counts as a service card. Each round overwrites the
        // number, so the last one is printed.
        serviceCards = int(std::count_if(scene.cards.cbegin(), scene.cards.cend(),
            [](const InteractiveTreeSceneCard &card) { return !card.person; }));
    }
    // A service person with 100 children.
    QList<PersonFamilySearchEntry> parent {entry(QStringLiteral("KWPP-000"), 0)};
    QList<FamilySearchChildAndParentsEntry> hundred;
    for (int c = 0; c < 100; ++c) {
        const QString id = QStringLiteral("KWPC-%1").arg(c, 3, 10, QLatin1Char('0'));
        parent.append(entry(id, c));
        hundred.append({QString(), QStringLiteral("KWPP-000"), QString(), id});
    }
    // Goes into the same builder only after the rounds above are done, so the extra persons can't
    // affect their times.
    builder.addFamilySearchPersons(parent, {}, hundred);
    for (int round = 0; round < 15; ++round) {
        QElapsedTimer timer;
        timer.start();
        // The root is passed as an identifier string rather than a person. The temporary scene is
        // destroyed at the end of this statement, so its destruction is part of the time, unlike
        // in the rounds above.
        aroundCards = int(builder.buildScene(QStringLiteral("KWPP-000"), metrics).cards.size());
        around.append(timer.nsecsElapsed() / 1e6);
    }
    std::printf("# %d service cards added to the local tree; %d cards around the identifier\n", serviceCards,
        aroundCards);
    figure("tree_familysearch_identifier_100_children_median", median(around), "ms");
    // Only this figure decides the exit code; the identifier tree's median is reported without a
    // limit.
    return figureWithin("tree_familysearch_extend_100_median", median(extend), 50, "ms") ? 0 : 1;
}
