/*
 * Checks the builder that turns a person and the surrounding families into a scene of placed cards
 * and family joints. Small families are made in a ManagedObjectContext, the builder gets its
 * limits and modes, and the tests read the scene it returns: how many cards of each role, where
 * they lie, which are duplicates and where the tree stops. checkLayout holds the geometry rules
 * that several tests share. Cards and families refer to each other by index into the scene's
 * lists, with a negative index for none.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewTreeBuilder.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QRandomGenerator>

namespace {

Person *person(
    ManagedObjectContext &context, const QString &name, int gender, const QString &birth = QString())
{
    Person *p = context.createNewPerson();
    p->setFirstName(name);
    p->setGender(gender);
    if (!birth.isEmpty())
        p->setBirthDate(birth);
    return p;
}

// Either partner may be null, which makes a family with one known parent. The children keep the
// order of the list, which the test of sorting relies on.
Family *family(
    ManagedObjectContext &context, Person *man, Person *woman, const QList<Person *> &children = {})
{
    Family *f = context.createNewFamily();
    f->setMan(man);
    f->setWoman(woman);
    for (Person *child : children)
        f->addChildToFamily(child);
    return f;
}

// A full pedigree above a root: every ancestor couple up to `up` generations has one more child
// (a brother or sister of the line); below the root `down` generations of two children each, every
// descendant with a partner.
Person *generatedPedigree(ManagedObjectContext &context, int up, int down)
{
    Person *root = person(context, QStringLiteral("Root"), 0);
    QList<Person *> level {root};
    // Each step up doubles the line: five generations make 2 + 4 + 8 + 16 + 32 = 62 ancestors, and
    // one extra child for each of the 31 couples.
    for (int g = 1; g <= up; ++g) {
        QList<Person *> next;
        for (Person *child : std::as_const(level)) {
            Person *father = person(context, QStringLiteral("F%1").arg(g), 0);
            Person *mother = person(context, QStringLiteral("M%1").arg(g), 1);
            Person *sibling = person(context, QStringLiteral("S%1").arg(g), 2);
            family(context, father, mother, {child, sibling});
            // Only the parents are carried on. The extra child gets no family of its own, so it
            // adds exactly one person.
            next << father << mother;
        }
        level = next;
    }
    // The way down starts at the root again, since level now holds the topmost ancestors.
    level = {root};
    for (int g = 1; g <= down; ++g) {
        QList<Person *> next;
        for (Person *parent : std::as_const(level)) {
            // The partner gets the other gender, so that each couple can fill both places of its
            // family.
            Person *partner = person(context, QStringLiteral("P%1").arg(g), parent->gender() == 0 ? 1 : 0);
            Person *a = person(context, QStringLiteral("D%1a").arg(g), 0);
            Person *b = person(context, QStringLiteral("D%1b").arg(g), 1);
            // The first place of a family is the man's, so a daughter has to go into the second.
            if (parent->gender() == 0)
                family(context, parent, partner, {a, b});
            else
                family(context, partner, parent, {a, b});
            // Partners are not carried on. The children of the last step get neither partner nor
            // children, and the expected partner count allows for that.
            next << a << b;
        }
        level = next;
    }
    return root;
}

int countRole(const InteractiveTreeScene &scene, InteractiveTreeSceneCard::Role role)
{
    int count = 0;
    for (const InteractiveTreeSceneCard &card : scene.cards)
        count += card.role == role;
    return count;
}

// Cards of one row never overlap, and a joint lies between its partners.
void checkLayout(const InteractiveTreeScene &scene)
{
    // The same metrics that placed the cards are needed to ask for their widths, so they are taken
    // from the scene.
    const InteractiveTreeLayoutMetrics &m = scene.metrics;
    // The lists hold pointers into scene.cards, which is const here and so cannot move them.
    QHash<int, QList<const InteractiveTreeSceneCard *>> rows;
    for (const InteractiveTreeSceneCard &card : scene.cards)
        rows[card.generation].append(&card);
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        QList<const InteractiveTreeSceneCard *> row = it.value();
        // Once sorted by x, comparing each card with the one on its left is enough to rule out
        // overlaps in the whole row.
        std::sort(row.begin(), row.end(), [](auto *a, auto *b) { return a->position.x() < b->position.x(); });
        for (int i = 1; i < row.size(); ++i) {
            // A position is the middle of a card, so half a width goes off on each side. Cards 80
            // wide at 0 and 100 leave (100 - 40) - (0 + 40) = 20.
            const float gap = (row[i]->position.x() - row[i]->width(m) / 2)
                - (row[i - 1]->position.x() + row[i - 1]->width(m) / 2);
            // A failure here leaves only this helper; the calling test runs on but still counts as
            // failed.
            QVERIFY2(gap > 0.5f, qPrintable(QStringLiteral("cards overlap in row %1").arg(it.key())));
        }
    }
    for (const InteractiveTreeSceneFamily &joint : scene.families) {
        // With one partner missing there is no pair to lie between.
        if (joint.man < 0 || joint.woman < 0)
            continue;
        const float a = scene.cards[joint.man].position.x(), b = scene.cards[joint.woman].position.x();
        QVERIFY(joint.position.x() > std::min(a, b) && joint.position.x() < std::max(a, b));
        QCOMPARE(joint.position.z(), scene.cards[joint.man].position.z());
    }
}

} // namespace

class TestTreeBuilder : public QObject
{
    Q_OBJECT

private slots:
    void personsIncludedPerLevelSetting_data()
    {
        QTest::addColumn<int>("ancestors");
        QTest::addColumn<int>("descendants");
        QTest::addColumn<int>("siblingLevels");
        // Level n of the ancestors holds 2^n cards, so 4 levels make 2 + 4 + 8 + 16 = 30. The
        // descendants double in the same way.
        QTest::addColumn<int>("ancestorCards");
        QTest::addColumn<int>("descendantCards");
        // Level 1 means the root's own brothers and sisters, level 2 those of the parents and so
        // on. Three levels make 1 + 2 + 4 = 7, one for each couple above.
        QTest::addColumn<int>("siblingCards");
        // The pedigree has 5 generations up and 4 down; every couple one more child.
        QTest::newRow("defaults") << 4 << 4 << 3 << 30 << 30 << 7;
        QTest::newRow("root only") << 0 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("parents, children") << 1 << 1 << 1 << 2 << 2 << 1;
        QTest::newRow("no siblings") << 2 << 2 << 0 << 6 << 6 << 0;
        // Limits beyond the data must simply stop at its end: 62 ancestors over five generations,
        // 30 descendants over four, and 1 + 2 + 4 + 8 + 16 = 31 brothers and sisters.
        QTest::newRow("beyond the data") << 9 << 9 << 9 << 62 << 30 << 31;
    }
    // Builds the same pedigree for each row and changes only the limits. With 4 levels down the
    // partners come to 1 + 2 + 4 + 8 = 15, as the 16 people at the bottom have none. With 0 levels
    // the root's partner is still there, which makes 1.
    void personsIncludedPerLevelSetting()
    {
        QFETCH(int, ancestors);
        QFETCH(int, descendants);
        QFETCH(int, siblingLevels);
        ManagedObjectContext context;
        Person *root = generatedPedigree(context, 5, 4);
        InteractiveTreeViewTreeBuilder builder;
        builder.setMaximumAncestorsLevel(ancestors);
        builder.setMaximumDescendantsLevel(descendants);
        builder.setBrothersAndSistersMaximumLevel(siblingLevels);
        const InteractiveTreeScene scene =
            builder.buildScene(kvcVariant(root), InteractiveTreeLayoutMetrics());
        QCOMPARE(scene.cards[scene.rootCard].person, root);
        QTEST(countRole(scene, InteractiveTreeSceneCard::Ancestor), "ancestorCards");
        QTEST(countRole(scene, InteractiveTreeSceneCard::Descendant), "descendantCards");
        QTEST(countRole(scene, InteractiveTreeSceneCard::Sibling), "siblingCards");
        // Every person of the root's row and the descendants' rows brings the partner of its family
        // (the lowest generation of the data has none).
        QCOMPARE(
            countRole(scene, InteractiveTreeSceneCard::Partner), (1 << (std::min(descendants, 3) + 1)) - 1);
        for (const InteractiveTreeSceneCard &card : scene.cards) {
            // Generations count from the root at 0, upwards to the ancestors and below zero to the
            // descendants.
            QVERIFY(card.generation <= ancestors && card.generation >= -descendants);
            // The tree says where it stops although the data goes on.
            if (card.role == InteractiveTreeSceneCard::Ancestor && card.generation == ancestors)
                QCOMPARE(card.hasHiddenParents, ancestors < 5);
        }
        // The root always has parents in this data, so they are hidden only when no ancestor level
        // is allowed.
        QCOMPARE(scene.cards[scene.rootCard].hasHiddenParents, ancestors == 0);
        checkLayout(scene);
    }

    // Root's parents are cousins: the grandfather of the father's side and the grandmother of the
    // mother's side are brother and sister, so the great-grandparents show up twice.
    void pedigreeCollapse_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::addColumn<int>("cardsOfGreatGreatGrandfather");
        // The number is that of GG's father, who is reached only through GG. One card means that
        // the tree went up from the first meeting alone.
        QTest::newRow("not followed") << false << 1;
        QTest::newRow("followed") << true << 2;
    }
    void pedigreeCollapse()
    {
        QFETCH(bool, follow);
        ManagedObjectContext context;
        Person *gg = person(context, QStringLiteral("GG"), 0),
               *ggw = person(context, QStringLiteral("GGW"), 1);
        Person *g1 = person(context, QStringLiteral("G1"), 0),
               *g1w = person(context, QStringLiteral("G1W"), 1);
        Person *g2 = person(context, QStringLiteral("G2"), 0),
               *g2w = person(context, QStringLiteral("G2W"), 1);
        Person *ggFather = person(context, QStringLiteral("GGF"), 0);
        // GG needs a parent of his own, or following the duplicate would make no difference to the
        // tree.
        family(context, ggFather, nullptr, {gg});
        // This one family closes the circle: G1 becomes the father's father and G2W the mother's
        // mother, so both sides lead up to GG and GGW.
        family(context, gg, ggw, {g1, g2w});
        Person *father = person(context, QStringLiteral("Father"), 0);
        Person *mother = person(context, QStringLiteral("Mother"), 1);
        family(context, g1, g1w, {father});
        family(context, g2, g2w, {mother});
        Person *root = person(context, QStringLiteral("Root"), 0);
        family(context, father, mother, {root});

        InteractiveTreeViewTreeBuilder builder;
        // GG's father stands four generations above the root, so a limit of 5 never cuts the tree
        // and only the handling of duplicates decides.
        builder.setMaximumAncestorsLevel(5);
        // Otherwise G1 and G2W would also turn up as each other's brother and sister, beside their
        // cards as ancestors.
        builder.setBrothersAndSistersMaximumLevel(0);
        builder.setTraverseFurtherPersonsForDuplicatePersons(follow);
        const InteractiveTreeScene scene =
            builder.buildScene(kvcVariant(root), InteractiveTreeLayoutMetrics());
        // The couple is met twice either way; the second meeting is marked.
        const QVector<int> ggCards = scene.cardsByPerson.value(gg);
        QCOMPARE(ggCards.size(), 2);
        // The indexes come in the order in which the cards were met, so the first is the original.
        QVERIFY(!scene.cards[ggCards[0]].isDuplicate);
        QVERIFY(scene.cards[ggCards[1]].isDuplicate);
        // Their parents: above the first meeting only, unless duplicates are followed.
        QTEST(int(scene.cardsByPerson.value(ggFather).size()), "cardsOfGreatGreatGrandfather");
        // The second card has to say that more parents exist, but only while they are left out
        // above it.
        QCOMPARE(scene.cards[ggCards[1]].hasHiddenParents, !follow);
        checkLayout(scene);
    }

    // A loop in damaged data (a person entered as its own grandfather) ends.
    void loopsInTheDataEnd()
    {
        // Each of the two persons is the other's father, so both the way up and the way down go
        // round without end.
        ManagedObjectContext context;
        Person *root = person(context, QStringLiteral("Root"), 0);
        Person *father = person(context, QStringLiteral("Father"), 0);
        family(context, father, nullptr, {root});
        family(context, root, nullptr, {father});
        // Following duplicates is the harder case, because a repeated person then no longer ends a
        // branch by itself.
        for (bool follow : {false, true}) {
            InteractiveTreeViewTreeBuilder builder;
            builder.setMaximumAncestorsLevel(30);
            builder.setMaximumDescendantsLevel(30);
            builder.setTraverseFurtherPersonsForDuplicatePersons(follow);
            const InteractiveTreeScene scene =
                builder.buildScene(kvcVariant(root), InteractiveTreeLayoutMetrics());
            // Two persons with 30 levels each way would give far more cards if only the limits
            // stopped the builder.
            QVERIFY(scene.cards.size() <= 6);
        }
    }

    void childSorting_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("order");
        QTest::newRow("as entered") << 0 << "Carl Anna Bea Dora";
        QTest::newRow("by first name") << 1 << "Anna Bea Carl Dora";
        // The years are compared and not the texts: "ABT 1899" comes before "1902" and "5 MAR
        // 1910", although as text it would come last.
        QTest::newRow("by birth date, undated last") << 2 << "Bea Carl Anna Dora";
        // Turning the order round must not bring the undated child to the front; Dora stays last
        // here as well.
        QTest::newRow("youngest first") << 3 << "Anna Carl Bea Dora";
    }
    void childSorting()
    {
        QFETCH(int, mode);
        ManagedObjectContext context;
        // The standard types are set up before the first birth date is entered, since the children
        // are sorted by those dates.
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        Person *root = person(context, QStringLiteral("Root"), 0);
        Person *wife = person(context, QStringLiteral("Wife"), 1);
        // The order of entry matches neither the names nor the dates, so each mode gives an order
        // of its own.
        family(context, root, wife,
            {person(context, QStringLiteral("Carl"), 0, QStringLiteral("1902")),
                person(context, QStringLiteral("Anna"), 1, QStringLiteral("5 MAR 1910")),
                person(context, QStringLiteral("Bea"), 1, QStringLiteral("ABT 1899")),
                person(context, QStringLiteral("Dora"), 1)});
        context.processPendingChanges();
        InteractiveTreeViewTreeBuilder builder;
        builder.setChildSortingMode(mode);
        const InteractiveTreeScene scene =
            builder.buildScene(kvcVariant(root), InteractiveTreeLayoutMetrics());
        QList<const InteractiveTreeSceneCard *> children;
        for (const InteractiveTreeSceneCard &card : scene.cards) {
            if (card.role == InteractiveTreeSceneCard::Descendant)
                children.append(&card);
        }
        // The order that counts is the one seen on screen, from left to right, so the cards are
        // sorted by x rather than taken as they stand in the list.
        std::sort(children.begin(), children.end(),
            [](auto *a, auto *b) { return a->position.x() < b->position.x(); });
        QStringList names;
        for (auto *card : children)
            names.append(card->person->firstName());
        QTEST(names.join(QLatin1Char(' ')), "order");
        // The children hang below the middle of their parents' joint.
        const InteractiveTreeSceneFamily &joint = scene.families.first();
        // The middle is taken between the outermost children, not as the mean of all four.
        const float middle = (children.first()->position.x() + children.last()->position.x()) / 2;
        QVERIFY(qAbs(middle - joint.position.x()) < 0.5f);
        // A greater z is nearer to the viewer, which is where the descendants lie.
        QVERIFY(children.first()->position.z() > joint.position.z());
    }

    // Random trees in both packings: no overlaps; packing the ancestors' branches never widens the tree.
    void packingRandomTrees()
    {
        // The fixed seed gives the same 25 trees in every run, so a failure can be repeated. Any
        // added or removed call of bounded() changes all trees after it.
        QRandomGenerator random(4711);
        for (int round = 0; round < 25; ++round) {
            ManagedObjectContext context;
            Person *root = person(context, QStringLiteral("Root"), 0);
            QList<Person *> open {root};
            // At most 60 persons are worked on per tree; the tree may also end early when nobody
            // is left open.
            for (int i = 0; i < 60 && !open.isEmpty(); ++i) {
                // Taking a random person instead of the next one makes uneven trees, with long
                // branches beside short ones.
                Person *p = open.takeAt(random.bounded(int(open.size())));
                // Three times in four a parent is known, so families with one parent or none turn
                // up too.
                Person *father = random.bounded(4) ? person(context, QStringLiteral("F"), 0) : nullptr;
                Person *mother = random.bounded(4) ? person(context, QStringLiteral("M"), 1) : nullptr;
                QList<Person *> children {p};
                // Between none and three further children stand beside p, who stays first in the
                // list.
                for (int s = random.bounded(4); s > 0; --s)
                    children.append(person(context, QStringLiteral("S"), 2));
                // A child made further down already has a family, and nobody gets a second pair of
                // parents here.
                if (p->familiesWithPersonAsChild().isEmpty())
                    family(context, father, mother, children);
                if (father)
                    open.append(father);
                if (mother)
                    open.append(mother);
                // One person in three gets a partner and up to three children, so relatives branch
                // off at every height and not only below the root.
                if (random.bounded(3) == 0) {
                    Person *partner = person(context, QStringLiteral("P"), 1);
                    QList<Person *> kids;
                    for (int k = random.bounded(4); k > 0; --k)
                        kids.append(person(context, QStringLiteral("K"), k % 2));
                    // Gender 1 puts p in the woman's place and the partner in the man's; any other
                    // gender does the reverse.
                    family(context, p->gender() == 1 ? partner : p, p->gender() == 1 ? p : partner, kids);
                    open.append(kids);
                }
            }
            InteractiveTreeViewTreeBuilder builder;
            builder.setMaximumAncestorsLevel(6);
            builder.setMaximumDescendantsLevel(4);
            const InteractiveTreeScene boxed =
                builder.buildScene(kvcVariant(root), InteractiveTreeLayoutMetrics());
            checkLayout(boxed);
            // Only this setting differs between the two scenes, so they can be compared with each
            // other.
            builder.setAdjustAncestorsPositionsForBetterSpaceUsage(true);
            const InteractiveTreeScene packed =
                builder.buildScene(kvcVariant(root), InteractiveTreeLayoutMetrics());
            checkLayout(packed);
            // Packing may move cards but must neither lose nor add one; otherwise the widths below
            // would say nothing.
            QCOMPARE(packed.cards.size(), boxed.cards.size());
            // The half unit allows for rounding in the sums.
            QVERIFY(packed.bounds.width() <= boxed.bounds.width() + 0.5);
        }
    }

    // However wide the ancestors above them, the root's parents stand side by side, their joint
    // over the root and not over the middle of all their children.
    void theRootsParentsStandTogetherAboveIt()
    {
        ManagedObjectContext context;
        Person *root = generatedPedigree(context, 4, 0);
        // The generated family holds the root and one more child. With the three below there are
        // five, the root being the first, so the middle of the children lies well away from the
        // root.
        Family *parents = root->familiesWithPersonAsChild().first();
        for (const QString &name :
            {QStringLiteral("Younger1"), QStringLiteral("Younger2"), QStringLiteral("Younger3")})
            parents->addChildToFamily(person(context, name, 1));
        InteractiveTreeViewTreeBuilder builder;
        builder.setMaximumAncestorsLevel(4);
        // Both packings must keep this rule, so the same family is laid out twice.
        for (const bool packed : {false, true}) {
            builder.setAdjustAncestorsPositionsForBetterSpaceUsage(packed);
            const InteractiveTreeScene scene =
                builder.buildScene(kvcVariant(root), InteractiveTreeLayoutMetrics());
            checkLayout(scene);
            const InteractiveTreeSceneCard &rootCard = scene.cards[scene.rootCard];
            // The index is negative for a card without a shown family above it, so it is checked
            // before it is used below.
            QVERIFY(rootCard.parentFamily >= 0);
            const InteractiveTreeSceneFamily &joint = scene.families[rootCard.parentFamily];
            QVERIFY(joint.man >= 0 && joint.woman >= 0);
            const InteractiveTreeSceneCard &father = scene.cards[joint.man],
                                           &mother = scene.cards[joint.woman];
            // This is the free space between the inner edges of the two cards, the father on the
            // left.
            const float between = (mother.position.x() - mother.width(scene.metrics) / 2)
                - (father.position.x() + father.width(scene.metrics) / 2);
            // The spacing shrinks with the scale of the generation, so the limit is scaled in the
            // same way as the parents' cards.
            QVERIFY2(between <= scene.metrics.partnersSpacing * builder.scaleOfGeneration(1) + 0.5f,
                qPrintable(QString::number(between)));
            // Half a unit is all the joint may stray from the root's own x.
            QVERIFY(qAbs(joint.position.x() - rootCard.position.x()) < 0.5f);
        }
    }

    void minificationAndRows()
    {
        ManagedObjectContext context;
        // The builder keeps its own limits in this test, so the bands checked below also prove
        // that they reach 4 levels up and 3 down.
        Person *root = generatedPedigree(context, 4, 3);
        InteractiveTreeViewTreeBuilder builder;
        builder.setMinificationFactorOfBrothersAndSistersOfRootPerson(0.5);
        const InteractiveTreeScene scene =
            builder.buildScene(kvcVariant(root), InteractiveTreeLayoutMetrics());
        for (const InteractiveTreeSceneCard &card : scene.cards) {
            // The factor is for the root's own brothers and sisters only. Those of the ancestors
            // keep the scale of their generation, and so does the root itself.
            const float expected = builder.scaleOfGeneration(card.generation)
                * (card.role == InteractiveTreeSceneCard::Sibling && card.generation == 0 ? 0.5f : 1.0f);
            QCOMPARE(card.scale, expected);
        }
        // Levels 1 and 2 up and 1 down are full size; then each level shrinks.
        QCOMPARE(builder.scaleOfGeneration(2), 1.0f);
        QVERIFY(
            builder.scaleOfGeneration(3) < 1 && builder.scaleOfGeneration(4) < builder.scaleOfGeneration(3));
        QCOMPARE(builder.scaleOfGeneration(-1), 1.0f);
        // Shrinking starts one level sooner on the way down: at -2, against 3 on the way up.
        QVERIFY(builder.scaleOfGeneration(-2) < 1);
        // Rows run from the descendants (near) to the ancestors (far) without overlapping.
        QCOMPARE(scene.bands.first().generation, -3);
        QCOMPARE(scene.bands.last().generation, 4);
        // The bands run away from the viewer and z falls with them, so the near edge of a row may
        // at most touch the far edge of the row before it. The 0.01 allows for rounding.
        for (int i = 1; i < scene.bands.size(); ++i)
            QVERIFY(scene.bands[i].nearZ <= scene.bands[i - 1].farZ + 0.01f);
    }

    // The root is passed as a QVariant because it need not be a person. The same builder serves
    // all four calls, so nothing of an earlier tree may remain in a later one.
    void otherRoots()
    {
        ManagedObjectContext context;
        InteractiveTreeViewTreeBuilder builder;
        // A FamilySearch identifier stands alone; nothing, or a deleted person, gives an empty tree.
        const InteractiveTreeScene identifier =
            builder.buildScene(QStringLiteral("KWQ7-ABC"), InteractiveTreeLayoutMetrics());
        QCOMPARE(identifier.cards.size(), qsizetype(1));
        QCOMPARE(identifier.cards.first().familySearchID, QStringLiteral("KWQ7-ABC"));
        QVERIFY(builder.buildScene(QVariant(), InteractiveTreeLayoutMetrics()).isEmpty());
        Person *gone = person(context, QStringLiteral("Gone"), 0);
        // The pointer is still handed over after the removal, so the builder itself has to notice
        // that the person is gone.
        context.removePerson(gone);
        QVERIFY(builder.buildScene(kvcVariant(gone), InteractiveTreeLayoutMetrics()).isEmpty());
    }

    void colouringAndLivingHighlight()
    {
        ManagedObjectContext context;
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        Person *root = person(context, QStringLiteral("Root"), 0, QStringLiteral("1990"));
        // Neither of the two has a date of death. The wife would be far beyond any human age, so a
        // missing death alone must not count as living.
        Person *wife = person(context, QStringLiteral("Wife"), 1, QStringLiteral("1800"));
        family(context, root, wife);
        context.processPendingChanges();
        InteractiveTreeViewTreeBuilder builder;
        builder.setHighlightLivingPersons(true);
        // The scene is replaced further down, so it is not const, and the two references into its
        // cards hold only until then.
        InteractiveTreeScene scene = builder.buildScene(kvcVariant(root), InteractiveTreeLayoutMetrics());
        const InteractiveTreeSceneCard &rootCard = scene.cards[scene.rootCard];
        const InteractiveTreeSceneCard &wifeCard = scene.cards[scene.firstCardOfPerson(wife)];
        QVERIFY(rootCard.isHighlighted);
        QVERIFY(!wifeCard.isHighlighted);
        QVERIFY(rootCard.color != wifeCard.color);
        builder.setPersonColoringMode(InteractiveTreeViewTreeBuilder::ColorNone);
        // The assignment ends the use of rootCard and wifeCard, so the new cards are reached
        // through the scene again.
        scene = builder.buildScene(kvcVariant(root), InteractiveTreeLayoutMetrics());
        // The highlight is still switched on, yet without a colouring mode both cards must have
        // one and the same colour.
        QCOMPARE(scene.cards[0].color, scene.cards[1].color);
    }
};

KW_TEST_MAIN(TestTreeBuilder)
#include "tst_treebuilder.moc"
