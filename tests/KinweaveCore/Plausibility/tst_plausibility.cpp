/*
 * Builds small families from lists of date strings, runs a PlausibilityAnalyzer over chosen
 * records and compares the findings by check name, text or affected records. The helpers form a
 * chain: person makes one record, family3 joins three into a family, analyse runs the checks and
 * checksOf reduces the findings to sorted names. Two tests at the end leave the analyzer aside and
 * ask a person for its relatives and for its projected death date. What outlives a single test is
 * the maxPersonAge setting, cleared before each run, and the worker limit, set back to 0 by the
 * test that changes it.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Plausibility/PlausibilityAnalyzer.h"

#include "KinweaveCore/Support/Parallel.h"
#include "platform/UserDefaults.h"

namespace {

// The last name is fixed, which is why expected texts read "Nils Holm" or "Per Holm". An empty
// date leaves the setter uncalled, so the record has no such date at all rather than a blank one.
Person *person(ManagedObjectContext &context, const char *first, int gender, const QString &birth,
    const QString &death = QString())
{
    Person *p = context.createNewPerson();
    p->setFirstName(QLatin1String(first));
    p->setLastName(QStringLiteral("Holm"));
    p->setGender(gender);
    if (!birth.isEmpty())
        p->setBirthDate(birth);
    if (!death.isEmpty())
        p->setDeathDate(death);
    return p;
}

// Father Per and mother Maja with their child Nils.
struct Family3
{
    Person *father = nullptr;
    Person *mother = nullptr;
    Person *child = nullptr;
    Family *family = nullptr;
};

// Dates are taken by position: 0 and 1 father, 2 and 3 mother, 4 and 5 child, 6 marriage, 7
// residence. QStringList::value gives an empty string past the end, so a short list leaves the
// later dates unset; an empty entry in the middle only holds the place for those after it.
Family3 family3(ManagedObjectContext &context, const QStringList &dates)
{
    Family3 f;
    f.father = person(context, "Per", 0, dates.value(0), dates.value(1));
    f.mother = person(context, "Maja", 1, dates.value(2), dates.value(3));
    f.child = person(context, "Nils", 0, dates.value(4), dates.value(5));
    f.family = context.createNewFamily();
    f.family->setMan(f.father);
    f.family->setWoman(f.mother);
    f.family->addChildToFamily(f.child);
    // The event exists only when a date is given. Its type is looked up in the context, so a test
    // that passes a marriage or a residence adds the standard conclusion types before it calls
    // family3.
    if (!dates.value(6).isEmpty()) {
        FamilyEvent *marriage = f.family->createNewFamilyEvent();
        marriage->setConclusionType(
            context.findConclusionTypeForIdentifier(QLatin1String(ModelKeys::FamilyEventMarriageIdentifier)));
        marriage->setDate(dates.value(6));
    }
    if (!dates.value(7).isEmpty()) {
        PersonEvent *residence = f.child->createNewPersonEvent();
        residence->setConclusionType(
            context.findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Residence")));
        residence->setDate(dates.value(7));
    }
    context.processPendingChanges();
    return f;
}

// A new analyzer for each call, so a second analysis in the same test starts afresh; what one run
// can pass on to the next is what was stored on the records or in the settings.
QList<PlausibilityResult> analyse(ManagedObjectContext &context, const QList<ManagedObject *> &objects)
{
    PlausibilityAnalyzer analyzer(&context);
    analyzer.setObjectsToAnalyze(objects);
    return analyzer.analyze();
}

// Sorting makes the comparison independent of the order of findings. Duplicates are kept, so a
// finding reported twice makes a test fail.
QStringList checksOf(const QList<PlausibilityResult> &results)
{
    QStringList names;
    for (const PlausibilityResult &result : results)
        names.append(result.responsibleSubPlausibilityAnalyzerClassName());
    names.sort();
    return names;
}

} // namespace

class TestPlausibility : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test and every data row, so the 120 set by
    // theHighestAgeFollowsTheSetting can't reach the tests that count on the default.
    void init() { UserDefaults::standardUserDefaults()->removeObjectForKey(QStringLiteral("maxPersonAge")); }

    // Dates: father birth, death; mother birth, death; child birth, death; marriage; a residence of
    // the child. Only certain contradictions count: a year stands for the whole year, "ABT" for five
    // years either side.
    void eachCheckFindsItsCase_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("checks");
        const QStringList none;
        QTest::newRow("plausible") << QStringList {"1800", "1860", "1805", "1870", "1830", "1900", "1825",
            "1850"} << none;
        QTest::newRow("death before birth") << QStringList {"1800", "1860", "1805", "1870", "1830", "1820"}
                                            << QStringList {"DeathBeforeBirthPlausibilityAnalyzer"};
        // The earliest day of 1851 is 1 JAN, which is after 3 MAR 1850, so no reading of the dates
        // saves this case.
        QTest::newRow("child after the mother's death") << QStringList {"1800", "1860", "1805", "3 MAR 1850",
            "1851"} << QStringList {"ChildBornAfterMotherDeathPlausibilityAnalyzer"};
        // The child may be born in January 1850 and the mother die in December.
        QTest::newRow("same year is not certain")
            << QStringList {"1800", "1860", "1805", "1850", "1850"} << none;
        // Five years either side of 1853 reach back to 1848, when the mother still lived.
        QTest::newRow("about is vague") << QStringList {"1800", "1860", "1805", "1850", "ABT 1853"} << none;
        QTest::newRow("before a year is open")
            << QStringList {"1800", "1860", "1805", "1850", "BEF 1860"} << none;
        // From 1 JAN 1820 to 31 DEC 1830 is just short of eleven years, so she is under the limit
        // of twelve however the years are read.
        QTest::newRow("mother of eleven") << QStringList {"1800", "1860", "1820", "1870", "1830"}
                                          << QStringList {"ParentTooYoungPlausibilityAnalyzer"};
        QTest::newRow("child older than its father") << QStringList {"1840", "1900", "1805", "1870", "1830"}
                                                     << QStringList {"ParentTooYoungPlausibilityAnalyzer"};
        // Even from 31 DEC 1760 to 1 JAN 1830 she is 69.
        QTest::newRow("mother past sixty") << QStringList {"1800", "1860", "1760", "1840", "1830"}
                                           << QStringList {"MotherTooOldPlausibilityAnalyzer"};
        QTest::newRow("father dead for years") << QStringList {"1790", "1820", "1805", "1870",
            "1830"} << QStringList {"ChildBornAfterFatherDeathPlausibilityAnalyzer"};
        // Seven months lie between death and birth, so the father may have died during the
        // pregnancy. The check for the mother leaves no such room.
        QTest::newRow("born months after the father died")
            << QStringList {"1790", "1 JAN 1830", "1805", "1870", "1 AUG 1830"} << none;
        // At least 119 years, against a default limit of 100.
        QTest::newRow("above the highest age") << QStringList {"1800", "1860", "1805", "1870", "1830", "1950"}
                                               << QStringList {"MaximumAgePlausibilityAnalyzer"};
        // Born in 1816 and married in 1825, the mother is nine at most. The empty entry stands for
        // the child's death, so that 1825 lands on the marriage.
        QTest::newRow("married at nine") << QStringList {"1790", "1860", "1816", "1870", "1835", "", "1825"}
                                         << QStringList {"PartnerTooYoungPlausibilityAnalyzer"};
        // Two empty entries, for the child's death and the marriage, move 1820 to position 7, the
        // residence.
        QTest::newRow("residence before birth") << QStringList {"1800", "1860", "1805", "1870", "1830", "",
            "", "1820"} << QStringList {"EventBeforeBirthPlausibilityAnalyzer"};
    }

    void eachCheckFindsItsCase()
    {
        QFETCH(QStringList, dates);
        QFETCH(QStringList, checks);
        ManagedObjectContext context;
        // Must come before family3, which looks up the marriage and residence types in this
        // context.
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        const Family3 f = family3(context, dates);
        // The person editor hands the person and its families; each finding comes once.
        QCOMPARE(checksOf(analyse(context, {f.child, f.family})), checks);
        // More records in another order must change nothing: the parents reach the same
        // contradictions from their side, and these may not be counted again.
        QCOMPARE(checksOf(analyse(context, {f.family, f.child, f.mother, f.father})), checks);
    }

    // The text says what is wrong, with the dates as the user typed them but one space apart.
    void parentTooYoungSaysWhatIsWrong_data()
    {
        QTest::addColumn<QString>("fatherBirth");
        QTest::addColumn<QString>("childBirth");
        QTest::addColumn<QString>("description");
        QTest::newRow("born after the child")
            << "1980"
            << "1931"
            << "The parent Per Holm was born (1980) after the child Nils Holm (born 1931).";
        // ABT 1924 ends in 1929, when a father born in 1920 is still under ten, so the finding is
        // certain. It may also begin in 1919, so that he was born after the child is not certain,
        // and the text speaks of the twelve years instead.
        QTest::newRow("younger than twelve") << "1920"
                                             << "ABT    1924"
                                             << "Nils Holm was born (ABT 1924) before the parent Per Holm "
                                                "(born 1920) was 12 years old.";
    }

    void parentTooYoungSaysWhatIsWrong()
    {
        QFETCH(QString, fatherBirth);
        QFETCH(QString, childBirth);
        QFETCH(QString, description);
        ManagedObjectContext context;
        // The mother's 1900 makes her old enough in both rows, and without a marriage or residence
        // no conclusion types are needed.
        const Family3 f = family3(context, {fatherBirth, "", "1900", "", childBirth});
        const QList<PlausibilityResult> results = analyse(context, {f.father});
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().localizedDescription(), description);
    }

    // The warning names child and mother; ignoring it stores the check on both, and the next
    // analysis of either (or of the family) leaves it out while other checks still speak.
    void ignoringTheMotherDeathWarning()
    {
        ManagedObjectContext context;
        // Two contradictions at once: the child of 1851 comes after the mother's death in 1850 and
        // long after the father's in 1820. Analysing the mother alone reports only hers; the
        // father's is kept for the last step.
        const Family3 f = family3(context, {"1790", "1820", "1805", "3 MAR 1850", "1851"});
        const QList<PlausibilityResult> results = analyse(context, {f.mother});
        QCOMPARE(
            checksOf(results), QStringList {QStringLiteral("ChildBornAfterMotherDeathPlausibilityAnalyzer")});
        const PlausibilityResult warning = results.first();
        QVERIFY(warning.localizedDescription().contains(QLatin1String("Nils Holm")));
        QVERIFY(warning.localizedDescription().contains(QLatin1String("Maja Holm")));
        QCOMPARE(warning.affectedObjects(), (QList<ManagedObject *> {f.child, f.mother}));

        // The cast is unchecked; it holds because both affected records are persons, as the
        // comparison above has just shown.
        for (ManagedObject *object : warning.affectedObjects())
            static_cast<BaseObject *>(object)->addPlausibilityAnalyzerClassNameToExclude(
                warning.responsibleSubPlausibilityAnalyzerClassName());
        for (Person *p : {f.child, f.mother})
            QCOMPARE(p->excludedPlausibilityAnalyzerClassNames(),
                QStringList {QStringLiteral("ChildBornAfterMotherDeathPlausibilityAnalyzer")});
        QVERIFY(analyse(context, {f.mother}).isEmpty());
        // The family itself excludes nothing, yet the mother's check stays silent through it,
        // while the father's still reports.
        QCOMPARE(checksOf(analyse(context, {f.child, f.family})),
            QStringList {QStringLiteral("ChildBornAfterFatherDeathPlausibilityAnalyzer")});
    }

    // A finding about a person and a family: excluding the check on either silences it.
    void ignoringAPersonAndFamilyWarning_data()
    {
        QTest::addColumn<bool>("onThePerson");
        QTest::newRow("on the person") << true;
        QTest::newRow("on the family") << false;
    }

    void ignoringAPersonAndFamilyWarning()
    {
        QFETCH(bool, onThePerson);
        ManagedObjectContext context;
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        // The dates of "married at nine": the mother is born in 1816 and married in 1825.
        const Family3 f = family3(context, {"1790", "1860", "1816", "1870", "1835", "", "1825"});
        const QList<PlausibilityResult> results = analyse(context, {f.mother, f.family});
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().affectedObjects(), (QList<ManagedObject *> {f.mother, f.family}));
        // Person and Family pointers have no common type for the conditional operator, so one side
        // is cast and the other converts by itself.
        BaseObject *record = onThePerson ? static_cast<BaseObject *>(f.mother) : f.family;
        record->addPlausibilityAnalyzerClassNameToExclude(
            results.first().responsibleSubPlausibilityAnalyzerClassName());
        QVERIFY(analyse(context, {f.mother, f.family}).isEmpty());
        // Starting from the family alone matters for the row "on the person": the exclusion stored
        // on the mother must count there too.
        QVERIFY(analyse(context, {f.family}).isEmpty());
    }

    void theHighestAgeFollowsTheSetting()
    {
        ManagedObjectContext context;
        // From 1800 to 1910 is at least 109 years, above the default of 100 and below the 120 set
        // later.
        Person *old = person(context, "Ida", 1, QStringLiteral("1800"), QStringLiteral("1910"));
        QCOMPARE(analyse(context, {old}).size(), 1);
        QVERIFY(analyse(context, {old}).first().localizedDescription().contains(QLatin1String("100")));
        UserDefaults::standardUserDefaults()->setIntegerForKey(120, QStringLiteral("maxPersonAge"));
        QVERIFY(analyse(context, {old}).isEmpty());
        // The rows of eachCheckFindsItsCase expect eight different check names; a new check
        // changes this number and needs a row there.
        QCOMPARE(PlausibilityAnalyzer::allAnalyzerClasses().size(), 8);
        for (const BaseSubPlausibilityAnalyzer *check : PlausibilityAnalyzer::allAnalyzerClasses())
            QVERIFY(!check->displayName().startsWith(QLatin1Char('_')));
    }

    // A whole database is checked on several threads: the findings are those of one thread, in the
    // same order, each once although the child, the mother and the family all find it, and a check
    // a record excludes stays silent there. The relatives' dates are read beyond the analysed objects.
    void aLargeAnalysisEqualsTheSameOnOneThread()
    {
        ManagedObjectContext context;
        QList<ManagedObject *> objects;
        QList<Family3> families;
        for (int i = 0; i < 400; ++i) {
            // The same shift of i % 150 goes into each date of a family, so the distances between
            // its dates are equal in every family. For i = 160, year(60) is 1770 and year(61) is
            // 1771.
            const auto year = [i](int offset) {
                return QString::number(1700 + offset + i % 150);
            };
            // Every family: the child born after the mother died; every third: a father born a
            // year before the child.
            families << family3(
                context, {i % 3 ? year(0) : year(60), QString(), year(10), year(60), year(61)});
            // Most fathers are not handed over, so a father who is too young has to be found
            // through the child or the family. Where he is handed over as well, the finding must
            // still come once.
            objects << families.last().mother << families.last().child << families.last().family;
            if (i % 5 == 0)
                objects << families.last().father;
        }
        // 7 is not divisible by 3, so this family has no father who is too young and ends up with
        // no finding at all. The exclusion is on the mother only, although the child and the
        // family are analysed too.
        families[7].mother->addPlausibilityAnalyzerClassNameToExclude(
            QStringLiteral("ChildBornAfterMotherDeathPlausibilityAnalyzer"));
        Parallel::setWorkerLimit(1);
        const QList<PlausibilityResult> serial = analyse(context, objects);
        Parallel::setWorkerLimit(0);
        const QList<PlausibilityResult> parallel = analyse(context, objects);
        Parallel::setWorkerLimit(0);
        // Sizes go first because a failure then prints both counts, which the comparison of whole
        // lists below can't do. That one also covers the order.
        QCOMPARE(parallel.size(), serial.size());
        QVERIFY(parallel == serial);
        const QStringList checks = checksOf(serial);
        // All 400 families but the seventh by index.
        QCOMPARE(checks.count(QStringLiteral("ChildBornAfterMotherDeathPlausibilityAnalyzer")), 399);
        // The multiples of 3 from 0 to 399 are 134.
        QCOMPARE(checks.count(QStringLiteral("ParentTooYoungPlausibilityAnalyzer")), 134);
        // The sum shows that no third check reported anything.
        QCOMPARE(checks.size(), 399 + 134);
        QCOMPARE(serial.first().affectedObjects(),
            (QList<ManagedObject *> {families.first().child, families.first().mother}));
        for (const PlausibilityResult &result : serial)
            QVERIFY(!result.affectedObjects().contains(families[7].mother)
                || result.responsibleSubPlausibilityAnalyzerClassName()
                    != QLatin1String("ChildBornAfterMotherDeathPlausibilityAnalyzer"));
    }

    // The child of the first family becomes the man of a second one, so he has parents, a sister,
    // a wife and a son. No dates are needed.
    void relativesByGeneration()
    {
        ManagedObjectContext context;
        const Family3 f = family3(context, {});
        Person *sister = person(context, "Eva", 1, QString());
        f.family->addChildToFamily(sister);
        Person *wife = person(context, "Alva", 1, QString());
        Person *son = person(context, "Olle", 0, QString());
        Family *own = context.createNewFamily();
        own->setMan(f.child);
        own->setWoman(wife);
        own->addChildToFamily(son);
        const QMap<int, QList<Person *>> generations =
            f.child->allDirectlyRelatedPersonsOrderedByGeneration();
        // Keys are steps from the person asked: -1 parents, 0 partner and siblings, 1 children.
        // The person himself is not listed.
        QCOMPARE(generations.keys(), (QList<int> {-1, 0, 1}));
        QCOMPARE(generations.value(-1), (QList<Person *> {f.father, f.mother}));
        // The partner comes before the sister, though the sister was created first.
        QCOMPARE(generations.value(0), (QList<Person *> {wife, sister}));
        QCOMPARE(generations.value(1), (QList<Person *> {son}));
        QVERIFY(son->allDirectlyRelatedPersonsOrderedByGeneration().value(-1).contains(f.child));
        // Without relatives the map has no keys at all, not a key 0 with an empty list.
        QVERIFY(
            person(context, "Solo", 0, QString())->allDirectlyRelatedPersonsOrderedByGeneration().isEmpty());
    }

    void projectedDeathDate_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("death");
        QTest::addColumn<bool>("onlyKnown");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("death") << "1800"
                               << "5 MAY 1860" << false << QDate(1860, 5, 5);
        QTest::newRow("death, only known") << "1800"
                                           << "5 MAY 1860" << true << QDate(1860, 5, 5);
        // With no death date, the projection is the birthday a hundred years on: 2 FEB 1990 gives
        // 2 FEB 2090.
        QTest::newRow("projected") << "2 FEB 1990"
                                   << "" << false << QDate(2090, 2, 2);
        // Asked for known dates only, the person gives a null QDate instead of a projection.
        QTest::newRow("nothing known") << "2 FEB 1990"
                                       << "" << true << QDate();
        QTest::newRow("no dates") << ""
                                  << "" << false << QDate();
    }

    void projectedDeathDate()
    {
        QFETCH(QString, birth);
        QFETCH(QString, death);
        QFETCH(bool, onlyKnown);
        QFETCH(QDate, expected);
        ManagedObjectContext context;
        Person *p = person(context, "Kim", 2, birth, death);
        QCOMPARE(p->projectedDeathDateAsDate(onlyKnown), expected);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file,
// not in a header.
KW_TEST_MAIN(TestPlausibility)
#include "tst_plausibility.moc"
