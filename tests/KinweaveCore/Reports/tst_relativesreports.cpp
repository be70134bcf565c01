/*
 * Tests the reports that walk from one person to relatives, ancestors or places: the kinship
 * analyzer, the numbered ancestor list and the map report, with the ancestor numbering beneath.
 * Most tests build the Family4 tree, choose a person by name, set options or depths and compare
 * both the data a generator returns and the texts of its report. The kinship part first checks the
 * rule that switches paths on or off without any database, then the persons found along them. The
 * ancestor tests build their own small trees for loops and for ancestors reached on two lines.
 */
#include "tests/support/TestSupport.h"

#include "tests/KinweaveCore/Reports/ReportTestHelpers.h"

#include "KinweaveCore/Kinship/AncestorNumbering.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/AhnentafelReportGenerator.h"
#include "KinweaveCore/Reports/KinshipAnalyzerReportGenerator.h"
#include "KinweaveCore/Reports/MapReportGenerator.h"

#include <functional>

namespace {
using Path = KinshipAnalyzerReportGenerator::Path;

// Four generations around Rose, with her husband's family:
//
//   Gran + Granny ─┬─ Frank + Mary ─┬─ Rose + Hugh ── Carl + Dora ── Gwen
//                  │                └─ Ben + Sue ──── Ned
//                  └─ Walt + Ada ──── Lou ─────────── Kit
//   Hugh's parents Fred + Ivy ─┬─ Hugh
//                              └─ Hanna ── Nina
struct Family4
{
    // Declared before the lookup table because all persons and families are made through it. The
    // table holds plain pointers, good only while this object lives.
    ManagedObjectContext context;
    // Keyed by first name, so first names must stay unique in the tree: a second person with the
    // same name would take over the entry.
    QHash<QString, Person *> persons;

    // An unknown name gives a null pointer, not a failure, so a misspelt name shows up only later,
    // where the pointer is used.
    Person *p(const char *name) const { return persons.value(QLatin1String(name)); }
    // Gender is 0 for the men and 1 for the women of the tree. Without a birth date no birth event
    // is made, so most persons here have no events at all.
    Person *add(const char *name, int gender, const char *born = nullptr)
    {
        Person *person = context.createNewPerson();
        person->setFirstName(QLatin1String(name));
        person->setLastName(QStringLiteral("Lane"));
        person->setGender(gender);
        if (born) {
            PersonEvent *birth = person->createNewPersonEvent();
            // Finds the type by its identifier, which works only after the standard types have
            // been added at the top of the constructor.
            birth->setConclusionType(context.findConclusionTypeForIdentifier(
                QLatin1String(ModelKeys::PersonEventBirthIdentifier)));
            birth->setDate(QLatin1String(born));
        }
        persons.insert(QLatin1String(name), person);
        return person;
    }
    // A null name leaves that side of the couple empty, as for Lou and Hanna. Everyone named must
    // have been added before, because the names are looked up at once.
    Family *family(const char *man, const char *woman, const QList<const char *> &children = {})
    {
        Family *f = context.createNewFamily();
        f->setMan(man ? p(man) : nullptr);
        f->setWoman(woman ? p(woman) : nullptr);
        for (const char *child : children)
            f->addChildToFamily(p(child));
        return f;
    }

    // Types first, then persons, then families: births need the types, and families look their
    // members up by name.
    Family4()
    {
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        for (const char *m : {"Gran", "Frank", "Walt", "Hugh", "Carl", "Ben", "Ned", "Fred"})
            add(m, 0);
        // The approximate date is there to be found again, as written, in the text of the kinship
        // report.
        add("Kit", 0, "ABT 1948");
        for (const char *f : {"Granny", "Mary", "Ada", "Dora", "Gwen", "Sue", "Lou", "Ivy", "Hanna", "Nina"})
            add(f, 1);
        // Her birth is her first event, and the map test relies on that when it assigns a place to
        // events().first().
        add("Rose", 1, "12 MAR 1921");
        family("Gran", "Granny", {"Frank", "Walt"});
        family("Frank", "Mary", {"Rose", "Ben"});
        family("Walt", "Ada", {"Lou"});
        // With no partner for Lou, Kit is reached through her alone, as a cousin of the second
        // depth.
        family(nullptr, "Lou", {"Kit"});
        family("Hugh", "Rose", {"Carl"});
        family("Carl", "Dora", {"Gwen"});
        family("Ben", "Sue", {"Ned"});
        family("Fred", "Ivy", {"Hugh", "Hanna"});
        family(nullptr, "Hanna", {"Nina"});
    }

    // Sorting makes the checks independent of the order in which the paths are walked. A path with
    // no group gives an empty list, the same as a group without relatives.
    QStringList namesOf(const QList<KinshipAnalyzerReportGenerator::RelativesGroup> &groups, Path path) const
    {
        QStringList names;
        for (const auto &group : groups) {
            if (group.path == path)
                for (const auto &relative : group.relatives)
                    names << relative.person->firstName();
        }
        names.sort();
        return names;
    }
};
} // namespace

// Each slot makes its own context and generator, so changed options, places or family links do not
// carry over between tests.
class TestRelativesReports : public QObject
{
    Q_OBJECT

private slots:
    // The green rule of every box, as a pure function of the sixteen options.
    void kinshipPathRule_data()
    {
        // "change" holds assignments of the form key=number, separated by spaces, and "on" lists
        // every box that must then be green; a box left out of it must be red.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<int>>("on");
        // Turns the paths into plain integers, the form in which the test compares them with its
        // loop counter.
        const auto all = [](std::initializer_list<Path> paths) {
            QList<int> list;
            for (Path path : paths)
                list << int(path);
            return list;
        };
        // The defaults: partners, parents, children, brothers and sisters; grandparents 2, grandchildren
        // 2, nephews 1, uncles 1, cousins 1 generation deep.
        const QList<int> defaults = all({Path::RootPerson, Path::Partner, Path::Parents, Path::Grandparents,
            Path::Children, Path::Grandchildren, Path::BrothersAndSisters, Path::NephewsAndNeices,
            Path::UnclesAndAunts, Path::SiblingsOfUnclesAndAunts});
        QTest::newRow("defaults") << "" << defaults;
        // The five are parents, grandparents, uncles, uncles in law and cousins. Brothers and
        // sisters stay green even though they share those parents.
        QTest::newRow("parents off: five boxes red, whatever their depths")
            << "showParents=0"
            << all({Path::RootPerson, Path::Partner, Path::Children, Path::Grandchildren,
                   Path::BrothersAndSisters, Path::NephewsAndNeices});
        // Same result as the row above: neither the switch nor a depth of 5 can bring uncles back
        // without parents.
        QTest::newRow("parents off with the in-law uncles switched on")
            << "showParents=0 showUnclesAndAuntsInLaw=1 unclesAndAuntsDepth=5"
            << all({Path::RootPerson, Path::Partner, Path::Children, Path::Grandchildren,
                   Path::BrothersAndSisters, Path::NephewsAndNeices});
        // Uncles and cousins stay green, so they hang on the parents and not on the grandparents'
        // box.
        QTest::newRow("depth 0 keeps its box red while its switch is on")
            << "grandparentsDepth=0 nephewsAndNeicesDepth=0"
            << all({Path::RootPerson, Path::Partner, Path::Parents, Path::Children, Path::Grandchildren,
                   Path::BrothersAndSisters, Path::UnclesAndAunts, Path::SiblingsOfUnclesAndAunts});
        // Cousins are the children of uncles and aunts, so their own depth of 1 is of no use once
        // the uncles are gone.
        QTest::newRow("uncles at depth 0 take their cousins")
            << "unclesAndAuntsDepth=0"
            << all({Path::RootPerson, Path::Partner, Path::Parents, Path::Grandparents, Path::Children,
                   Path::Grandchildren, Path::BrothersAndSisters, Path::NephewsAndNeices});
        // Switching the siblings off takes the nephews with them, while the siblings in law can
        // still be reached through the partner.
        QTest::newRow("siblings in law green with partners alone")
            << "showBrothersAndSisters=0 showBrothersAndSistersInLaw=1"
            << all({Path::RootPerson, Path::Partner, Path::Parents, Path::Grandparents, Path::Children,
                   Path::Grandchildren, Path::BrothersAndSistersInLaw, Path::UnclesAndAunts,
                   Path::SiblingsOfUnclesAndAunts});
        // Nephews in law are green although siblings in law are red, so they do not follow that
        // box. They appear here because their depth is 2, unlike in the default row.
        QTest::newRow("siblings in law red with neither siblings nor partners")
            << "showBrothersAndSisters=0 showPartners=0 showBrothersAndSistersInLaw=1 "
               "nephewsAndNeicesInLawDepth=2"
            << all({Path::RootPerson, Path::Parents, Path::Grandparents, Path::Children, Path::Grandchildren,
                   Path::NephewsAndNeicesInLaw, Path::UnclesAndAunts, Path::SiblingsOfUnclesAndAunts});
        // Parents and grandparents in law are both asked for and both stay red, as they are
        // reached through the partner.
        QTest::newRow("in-laws of the partner need the partner")
            << "showParentsInLaw=1 grandparentsInLawDepth=1 showPartners=0"
            << all({Path::RootPerson, Path::Parents, Path::Grandparents, Path::Children, Path::Grandchildren,
                   Path::BrothersAndSisters, Path::NephewsAndNeices, Path::UnclesAndAunts,
                   Path::SiblingsOfUnclesAndAunts});
        // The depth of 3 in law counts for nothing against a grandchildren depth of 0. Children in
        // law depend on the children alone and are green.
        QTest::newRow("grandchildren in law need grandchildren deep enough")
            << "showChildrenInLaw=1 grandchildrenInLawDepth=3 grandchildrenDepth=0"
            << all({Path::RootPerson, Path::Partner, Path::Parents, Path::Grandparents, Path::Children,
                   Path::ChildrenInLaw, Path::BrothersAndSisters, Path::NephewsAndNeices,
                   Path::UnclesAndAunts, Path::SiblingsOfUnclesAndAunts});
        // Four boxes go red together: children, children in law, grandchildren and grandchildren
        // in law.
        QTest::newRow("children off takes every box below")
            << "showChildren=0 showChildrenInLaw=1 grandchildrenInLawDepth=1"
            << all({Path::RootPerson, Path::Partner, Path::Parents, Path::Grandparents,
                   Path::BrothersAndSisters, Path::NephewsAndNeices, Path::UnclesAndAunts,
                   Path::SiblingsOfUnclesAndAunts});
    }
    void kinshipPathRule()
    {
        QFETCH(QString, change);
        QFETCH(QList<int>, on);
        QHash<QString, QVariant> values;
        // An empty string gives no parts, so the default row sets nothing. An assignment must
        // contain "=", since the second part is read without a check.
        for (const QString &assignment : change.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList parts = assignment.split(QLatin1Char('='));
            values.insert(parts.at(0), parts.at(1).toInt());
        }
        // Keys not named in the row come back as invalid values, and fromValues() has to replace
        // these with the defaults; otherwise every switch not mentioned would read as off.
        const auto options = KinshipAnalyzerReportGenerator::PathOptions::fromValues(
            [&values](const QString &key) { return values.value(key); });
        // Goes through all boxes, so a box that is green by mistake fails just as one that is
        // missing. The number in the message is the value of the path.
        for (int path = 0; path < KinshipAnalyzerReportGenerator::pathCount; ++path)
            QVERIFY2(KinshipAnalyzerReportGenerator::isPathEnabled(Path(path), options) == on.contains(path),
                qPrintable(QStringLiteral("box %1").arg(path)));
    }

    void kinshipRelativesAlongThePaths()
    {
        Family4 f;
        KinshipAnalyzerReportGenerator generator(&f.context);
        generator.setPerson(f.p("Rose"));
        // No options are set yet, so this checks the default paths and depths.
        auto groups = generator.relativeGroups();
        QCOMPARE(f.namesOf(groups, Path::Partner), QStringList({"Hugh"}));
        QCOMPARE(f.namesOf(groups, Path::Parents), QStringList({"Frank", "Mary"}));
        QCOMPARE(f.namesOf(groups, Path::Grandparents), QStringList({"Gran", "Granny"}));
        QCOMPARE(f.namesOf(groups, Path::Children), QStringList({"Carl"}));
        QCOMPARE(f.namesOf(groups, Path::Grandchildren), QStringList({"Gwen"}));
        QCOMPARE(f.namesOf(groups, Path::BrothersAndSisters), QStringList({"Ben"}));
        QCOMPARE(f.namesOf(groups, Path::NephewsAndNeices), QStringList({"Ned"}));
        // Ada is left out here: she is Walt's wife and belongs to the in-law path, which is off by
        // default.
        QCOMPARE(f.namesOf(groups, Path::UnclesAndAunts), QStringList({"Walt"}));
        // Lou's child Kit is one generation further, beyond the default cousin depth of 1.
        QCOMPARE(f.namesOf(groups, Path::SiblingsOfUnclesAndAunts), QStringList({"Lou"}));
        QVERIFY(f.namesOf(groups, Path::ParentsInLaw).isEmpty());

        // Every in-law path on, cousins two generations deep.
        KinshipAnalyzerReportGenerator::PathOptions options;
        // These options start from their defaults, so the direct paths stay on and the in-law
        // paths are added to them.
        options.showParentsInLaw = options.showChildrenInLaw = options.showBrothersAndSistersInLaw = true;
        options.showUnclesAndAuntsInLaw = true;
        options.grandparentsInLawDepth = options.grandchildrenInLawDepth =
            options.nephewsAndNeicesInLawDepth = 1;
        options.siblingsOfUnclesAndAuntsDepth = 2;
        generator.setPathOptions(options);
        // The earlier groups do not change with the options, so they have to be fetched again.
        groups = generator.relativeGroups();
        QCOMPARE(f.namesOf(groups, Path::ParentsInLaw), QStringList({"Fred", "Ivy"}));
        QCOMPARE(f.namesOf(groups, Path::ChildrenInLaw), QStringList({"Dora"}));
        // Two ways lead into this group: Hanna is the husband's sister, Sue the brother's wife.
        QCOMPARE(f.namesOf(groups, Path::BrothersAndSistersInLaw), QStringList({"Hanna", "Sue"}));
        QCOMPARE(f.namesOf(groups, Path::NephewsAndNeicesInLaw), QStringList({"Nina"}));
        QCOMPARE(f.namesOf(groups, Path::UnclesAndAuntsInLaw), QStringList({"Ada"}));
        QCOMPARE(f.namesOf(groups, Path::SiblingsOfUnclesAndAunts), QStringList({"Kit", "Lou"}));
        // Each person once, with its depth along its path.
        QSet<Person *> seen;
        // Runs over all groups together, so a person reached on two paths would be caught even if
        // each group were free of doubles. Kit is at depth 2 because Lou, the cousin between, is
        // at depth 1.
        for (const auto &group : groups)
            for (const auto &relative : group.relatives) {
                QVERIFY(!seen.contains(relative.person));
                seen.insert(relative.person);
                if (relative.person == f.p("Kit"))
                    QCOMPARE(relative.depth, 2);
            }
        // The root person must not turn up as her own relative, for instance as a child of her
        // parents.
        QVERIFY(!seen.contains(f.p("Rose")));

        // The report names each relative with the one kinship naming, and gives the dates.
        const QStringList texts = reportTexts(generator.generateReportElementsWithError(nullptr));
        // The list is searched for whole texts, so each naming must stand alone as one element.
        // Granny is the grandmother, Fred the father-in-law and Lou the first cousin.
        QVERIFY(texts.contains(QStringLiteral("Grandmother")));
        QVERIFY(texts.contains(QStringLiteral("Father-in-law")));
        QVERIFY(texts.contains(QStringLiteral("First cousin")));
        QVERIFY(texts.contains(QStringLiteral("Rose Lane")));
        QVERIFY(texts.contains(QStringLiteral("ABT 1948")));
    }

    // The depths below are set high on purpose: with the parents off they must have no effect.
    void kinshipWithParentsOffNamesNoParent()
    {
        Family4 f;
        KinshipAnalyzerReportGenerator generator(&f.context);
        generator.setPerson(f.p("Rose"));
        KinshipAnalyzerReportGenerator::PathOptions options;
        options.showParents = false;
        options.grandparentsDepth = 5;
        options.unclesAndAuntsDepth = 3;
        options.showUnclesAndAuntsInLaw = true;
        generator.setPathOptions(options);
        // Joined into one text so that a name is found anywhere, also inside a longer cell.
        const QString text =
            reportTexts(generator.generateReportElementsWithError(nullptr)).join(QLatin1Char('\n'));
        // The space after "Gran" keeps the search from matching words such as "Granddaughter",
        // which may rightly stand in the report for Gwen; the name itself is followed by the
        // surname.
        for (const char *name : {"Frank", "Mary", "Gran ", "Granny", "Walt", "Ada", "Lou", "Kit"})
            QVERIFY2(!text.contains(QLatin1String(name)), name);
        // Brothers and sisters are still found through the parents.
        QVERIFY(text.contains(QStringLiteral("Ben Lane")));
    }

    // The setters clamp and do not refuse: 30 becomes 12, 99 becomes 48 and -3 becomes 0, so the
    // limits differ between the depths.
    void kinshipDepthsStayInRange()
    {
        ManagedObjectContext context;
        KinshipAnalyzerReportGenerator generator(&context);
        generator.setNephewsAndNeicesInLawDepth(30);
        generator.setGrandparentsDepth(99);
        generator.setUnclesAndAuntsDepth(-3);
        QCOMPARE(generator.nephewsAndNeicesInLawDepth(), 12);
        QCOMPARE(generator.grandparentsDepth(), 48);
        QCOMPARE(generator.unclesAndAuntsDepth(), 0);
        Message error;
        // No person has been set, so the result is empty and the reason must be in the message.
        QVERIFY(generator.generateReportElementsWithError(&error).isEmpty());
        QVERIFY(!error.isEmpty());
    }

    // Ancestors by number: father 2n, mother 2n + 1, the father's line first; a person met again
    // (cousins marrying) keeps its first number, and a loop in damaged data ends.
    void ancestorNumbers()
    {
        ManagedObjectContext context;
        auto person = [&context](int gender) {
            Person *p = context.createNewPerson();
            p->setGender(gender);
            return p;
        };
        // Here a and b are the father's parents, and d is the mother's mother.
        Person *root = person(1), *father = person(0), *mother = person(1), *a = person(0), *b = person(1),
               *d = person(1);
        Person *c = person(0); // the mother's father, a brother of the father
        auto family = [&context](Person *man, Person *woman, QList<Person *> children) {
            Family *f = context.createNewFamily();
            f->setMan(man);
            f->setWoman(woman);
            for (Person *child : children)
                f->addChildToFamily(child);
        };
        family(father, mother, {root});
        // This makes father and c brothers, so root's parents are first cousins... of one
        // generation apart: a and b are grandparents through the father and great-grandparents
        // through the mother.
        family(a, b, {father, c});
        family(c, d, {mother});
        // Only the link matters here; without a check for persons already numbered, the walk from
        // root to father to a would come back to root and never end.
        family(root, nullptr, {a}); // a loop: the root as a's father
        const AncestorNumbering::Numbers numbers = AncestorNumbering::numbersForPerson(root);
        QCOMPARE(numbers.value(root), 1);
        QCOMPARE(numbers.value(father), 2);
        QCOMPARE(numbers.value(mother), 3);
        // As the mother's father he is 2 * 3 = 6. His own parents would be 12 and 13, but they
        // already have 4 and 5.
        QCOMPARE(numbers.value(a), 4);
        QCOMPARE(numbers.value(b), 5);
        QCOMPARE(numbers.value(c), 6);
        QCOMPARE(numbers.value(d), 7);
        // Seven persons and seven entries: neither the loop, which would make root number 8, nor
        // the second way to a and b adds one.
        QCOMPARE(numbers.size(), 7);
        // Generation g runs from 2^(g-1) to 2^g - 1, so 7 closes the third and 8 opens the fourth.
        QCOMPARE(AncestorNumbering::generationOfNumber(1), 1);
        QCOMPARE(AncestorNumbering::generationOfNumber(7), 3);
        QCOMPARE(AncestorNumbering::generationOfNumber(8), 4);
        // A number in generation 62 is at most 2^62 - 1, so the mother's 2n + 1 is at most 2^63 -
        // 1, the largest value a qint64 holds. One generation more could overflow.
        QCOMPARE(AncestorNumbering::generationOfNumber(AncestorNumbering::largestNumberWithParents), 62);
    }

    void ahnentafelByGenerations()
    {
        Family4 f;
        AhnentafelReportGenerator generator(&f.context);
        generator.setPerson(f.p("Carl"));
        generator.setNumberOfGenerations(2);
        // Pairs of number and person in rising order; the comparison is exact, so the order
        // counts.
        QList<QPair<qint64, Person *>> expected {{1, f.p("Carl")}, {2, f.p("Hugh")}, {3, f.p("Rose")}};
        QCOMPARE(generator.numberedAncestors(), expected);
        generator.setNumberOfGenerations(4);
        // Frank is 6, so his parents are 12 and 13. The numbers 8 to 11, 14 and 15 have no person
        // and are skipped without moving the others.
        expected << qMakePair(qint64(4), f.p("Fred")) << qMakePair(qint64(5), f.p("Ivy"))
                 << qMakePair(qint64(6), f.p("Frank")) << qMakePair(qint64(7), f.p("Mary"))
                 << qMakePair(qint64(12), f.p("Gran")) << qMakePair(qint64(13), f.p("Granny"));
        QCOMPARE(generator.numberedAncestors(), expected);
        const QStringList texts = reportTexts(generator.generateReportElementsWithError(nullptr));
        // Generation 4 has the eight numbers 8 to 15, of which 12 and 13 are filled, hence 2 of 8.
        for (const char *line :
            {"Generation 4", "2 of 8 ancestors known", "13", "Granny Lane", "12 MAR 1921"})
            QVERIFY2(texts.contains(QLatin1String(line)), line);
        QVERIFY(!texts.contains(QStringLiteral("Generation 5")));
        // At least one generation is kept, the person alone.
        generator.setNumberOfGenerations(0);
        QCOMPARE(generator.numberOfGenerations(), 1);
    }

    // An ancestor on two lines at different depths (the father's grandfather is also the mother's
    // father) is listed at both numbers, the deeper pointing to the first, and counted once. Checked
    // against a walk of every line of the tree.
    void ahnentafelListsAnAncestorOnTwoLinesAtEachNumber()
    {
        ManagedObjectContext context;
        auto person = [&context](const char *name, int gender) {
            Person *p = context.createNewPerson();
            p->setFirstName(QString::fromLatin1(name));
            p->setLastName(QStringLiteral("Moor"));
            p->setGender(gender);
            return p;
        };
        // Common is the father of both Grandfather and the mother, so he is reached as 6 through
        // the mother and as 8 through the father's line.
        Person *root = person("Root", 1), *father = person("Father", 0), *mother = person("Mother", 1),
               *grandfather = person("Grandfather", 0), *common = person("Common", 0),
               *commonWife = person("Wife", 1);
        auto family = [&context](Person *man, Person *woman, QList<Person *> children) {
            Family *f = context.createNewFamily();
            f->setMan(man);
            f->setWoman(woman);
            for (Person *child : children)
                f->addChildToFamily(child);
        };
        family(father, mother, {root});
        family(grandfather, nullptr, {father});
        family(common, commonWife, {grandfather, mother});

        // The limit moves past the point where the second line reaches Common: with 3 generations
        // he is met once, with 4 twice. The fifth adds nobody, as he has no parents here.
        for (int generations = 1; generations <= 5; ++generations) {
            // Every line: each number within the generations with the person found there.
            QMultiMap<Person *, qint64> numbersOnAllLines;
            // A std::function, because the lambda has to call itself by name.
            std::function<void(Person *, qint64)> walk = [&](Person *p, qint64 number) {
                numbersOnAllLines.insert(p, number);
                // Tested after the insert, so persons in the last generation are recorded but
                // their parents are not.
                if (AncestorNumbering::generationOfNumber(number) >= generations)
                    return;
                for (Family *f : p->familiesWithPersonAsChild()) {
                    if (f->man())
                        walk(f->man(), number * 2);
                    if (f->woman())
                        walk(f->woman(), number * 2 + 1);
                }
            };
            walk(root, 1);

            AhnentafelReportGenerator generator(&context);
            generator.setPerson(root);
            generator.setNumberOfGenerations(generations);
            QMap<Person *, qint64> listedFirst;
            for (const AhnentafelReportGenerator::Row &row : generator.rows()) {
                // Person and number must belong together on some real line, which rules out
                // invented rows.
                QVERIFY(numbersOnAllLines.contains(row.person, row.number));
                // A first number of 0 marks the row where a person is listed in full, and there
                // may be one such row per person.
                if (row.firstNumber == 0) {
                    QVERIFY(!listedFirst.contains(row.person));
                    listedFirst.insert(row.person, row.number);
                } else {
                    // Also checks the order: if the full row had not come yet, the lookup would
                    // give 0 and not match.
                    QCOMPARE(row.firstNumber, listedFirst.value(row.person));
                }
            }
            // Everyone within reach is listed, first at her smallest number.
            QCOMPARE(listedFirst.size(), numbersOnAllLines.uniqueKeys().size());
            for (auto it = listedFirst.cbegin(); it != listedFirst.cend(); ++it) {
                // Smaller numbers never lie in a deeper generation, so the smallest one is on the
                // shortest line.
                const QList<qint64> all = numbersOnAllLines.values(it.key());
                QCOMPARE(it.value(), *std::min_element(all.begin(), all.end()));
            }
        }

        AhnentafelReportGenerator generator(&context);
        generator.setPerson(root);
        generator.setNumberOfGenerations(4);
        // The fields are number, person and first number. Spelling out all rows also proves that
        // the repeats at 8 and 9 are really listed, which the loop above does not.
        const QList<AhnentafelReportGenerator::Row> expected {{1, root, 0}, {2, father, 0}, {3, mother, 0},
            {4, grandfather, 0}, {6, common, 0}, {7, commonWife, 0}, {8, common, 6}, {9, commonWife, 7}};
        QCOMPARE(generator.rows(), expected);
        const QStringList texts = reportTexts(generator.generateReportElementsWithError(nullptr));
        // Generation 3 has persons at 4, 6 and 7 but none at 5, so 3 of 4. Generation 4 holds only
        // the two repeats, which are not counted again, so 0 of 8. The arrow is not Latin-1, hence
        // fromUtf8().
        for (const char *line : {"3 of 4 ancestors known", "0 of 8 ancestors known", "Common Moor → see 6"})
            QVERIFY2(texts.contains(QString::fromUtf8(line)),
                qPrintable(texts.filter(QStringLiteral("Common")).join(u'|')));
    }

    void mapReportListsPlacesWithCoordinates()
    {
        Family4 f;
        Person *rose = f.p("Rose");
        Place *york = f.context.createNewPlace();
        york->setPlace(QStringLiteral("York"));
        york->setCountry(QStringLiteral("England"));
        Coordinate *coordinate = york->createCoordinate();
        coordinate->setLatitude(53.958);
        coordinate->setLongitude(-1.0803);
        Place *nowhere = f.context.createNewPlace();
        nowhere->setPlace(QStringLiteral("Thornby"));
        // Moves the birth from the tree to York; the residence below goes to the place without
        // coordinates, so the report meets both kinds.
        rose->events().first()->setAssignedPlace(york);
        PersonEvent *residence = rose->createNewPersonEvent();
        // The type is among the standard ones that Family4 added to this context.
        residence->setConclusionType(
            f.context.findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Residence")));
        residence->setAssignedPlace(nowhere);

        MapReportGenerator generator(&f.context);
        // No person chosen: nothing to make, and the reason why.
        Message error;
        QVERIFY(generator.generateReportElementsWithError(&error).isEmpty());
        QVERIFY(!error.isEmpty());

        generator.setBaseObjects({rose});
        QStringList texts = reportTexts(generator.generateReportElementsWithError(nullptr));
        const QString all = texts.join(QLatin1Char('\n'));
        QVERIFY2(all.contains(QStringLiteral("York")), qPrintable(all));
        // Coordinates are printed with five decimals, so 53.958 is filled up with zeros, and a
        // western longitude keeps its minus sign.
        QVERIFY(all.contains(QStringLiteral("53.95800")));
        QVERIFY(all.contains(QStringLiteral("-1.08030")));
        QVERIFY(all.contains(QStringLiteral("Thornby")));
        QVERIFY(all.contains(QStringLiteral("no coordinates")));
        QVERIFY(all.contains(QStringLiteral("2 places, 1 of them with coordinates")));
        // Above the table, the map of the place with coordinates; a life without any has none.
        const auto hasMap = [&generator] {
            for (const auto &element : generator.generateReportElementsWithError(nullptr))
                if (element->kind() == ReportBaseElement::Kind::Image)
                    return true;
            return false;
        };
        QVERIFY(hasMap());
        // Now both events are at Thornby and no place has coordinates, so the image must
        // disappear.
        rose->events().first()->setAssignedPlace(nowhere);
        QVERIFY(!hasMap());
        // York is put back because the checks below expect it among Rose's places.
        rose->events().first()->setAssignedPlace(york);

        generator.setIncludePlacesWithoutCoordinates(false);
        // Of the two places only York has coordinates, so Thornby is filtered out of the list
        // itself and not just left off the map.
        QCOMPARE(generator.placesOfSubject(rose).size(), 1);
        QCOMPARE(generator.placesOfSubject(rose).first().place, york);
    }
};

KW_TEST_MAIN(TestRelativesReports)
#include "tst_relativesreports.moc"
