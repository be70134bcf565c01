/*
 * Checks the six list reports: events, distinctive persons, plausibility, anniversaries, places
 * and person analysis. Apart from the run on an empty database, the tests build the same small
 * family in Tree, set options on a generator, and compare its data (events, lists, findings or
 * groups) or the text of its report. Dates, places and the private mark in Tree are chosen to fit
 * together, so a change to one person there shifts expected values in many tests. The last two
 * tests go on to PDF, reading back the text and looking for drawn pixels.
 */
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/Scopes/ScopeFilters.h"
#include "KinweaveCore/Plausibility/PlausibilityAnalyzer.h"
#include "KinweaveCore/Reports/AnniversaryReportGenerator.h"
#include "KinweaveCore/Reports/BaseListReportGenerator.h"
#include "KinweaveCore/Reports/DistinctivePersonReportGenerator.h"
#include "KinweaveCore/Reports/EventsReportGenerator.h"
#include "KinweaveCore/Reports/PersonAnalysisReportGenerator.h"
#include "KinweaveCore/Reports/PlacesReportGenerator.h"
#include "KinweaveCore/Reports/PlausibilityReportGenerator.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"

#include "tests/support/PersonMaking.h"
#include "tests/support/ReportText.h"
#include "tests/support/TestSupport.h"

#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QStandardPaths>

namespace {
using PA = PersonAnalysisReportGenerator;

// Names under which ReportGeneratorClass finds the reports. The tests that loop over them also
// cast the generators to BaseListReportGenerator without a check, so a name added here must belong
// to a subclass of it.
const QStringList listGenerators {QStringLiteral("EventsReportGenerator"),
    QStringLiteral("DistinctivePersonReportGenerator"), QStringLiteral("PlausibilityReportGenerator"),
    QStringLiteral("AnniversaryReportGenerator"), QStringLiteral("PlacesReportGenerator"),
    QStringLiteral("PersonAnalysisReportGenerator")};

// Karl and Anna Lind, married in York in 1872, with Eva and Otto; Greta, marked private; and Ida,
// born after her mother's death.
struct Tree
{
    // Filled by the constructor below. The pointers that follow refer to objects of this context
    // and are good only as long as the tree lives.
    ManagedObjectContext context;
    Person *karl = nullptr;
    Person *anna = nullptr;
    Person *eva = nullptr;
    Person *otto = nullptr;
    Person *greta = nullptr;
    Person *ida = nullptr;
    Family *family = nullptr;

    Tree()
    {
        // Comes first because type() looks the standard types up in this context, and the
        // occupation and the marriage below need them.
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        // Empty texts leave an event or its place out. Five births, two deaths and the marriage
        // make the eight events that the event tests count on: Eva and Otto have no death, and
        // Otto's birth has no place.
        karl = person("Karl", "Lind", Gender::Male, "5 MAY 1845", "York", "1 FEB 1900", "Leeds");
        anna = person("Anna Maria", "Lind", Gender::Female, "12 MAR 1850", "Leeds", "3 JAN 1930", "York");
        eva = person("Eva", "Lind", Gender::Female, "20 MAR 1875", "Leeds", "", "");
        otto = person("Otto", "Lind", Gender::Male, "ABT 1880", "", "", "");
        greta = person("Greta", "Secret", Gender::Female, "1 JAN 1860", "Leeds", "", "");
        // Greta is in no family here, so she shows up through her own birth alone until a test
        // gives her a mother.
        greta->setIsPrivate(true);
        PersonFact *occupation = anna->createNewPersonFact();
        occupation->setConclusionType(type("_PersonFact_Occupation"));
        occupation->setValue(QStringLiteral("Weaver"));
        family = context.createNewFamily();
        family->setMan(karl);
        family->setWoman(anna);
        family->addChildToFamily(eva);
        family->addChildToFamily(otto);
        FamilyEvent *marriage = family->createNewFamilyEvent();
        marriage->setConclusionType(type(ModelKeys::FamilyEventMarriageIdentifier));
        marriage->setDate(QStringLiteral("10 JUN 1872"));
        // Takes over the place of Karl's birth instead of making a second York, so the places
        // report finds two places in all, Leeds and York.
        marriage->setAssignedPlace(
            karl->firstEventWithIdentifier(QString::fromLatin1(ModelKeys::PersonEventBirthIdentifier))
                ->assignedPlace());
        context.processPendingChanges();
    }
    ConclusionType *type(const char *identifier) { return conclusionTypeNamed(context, identifier); }
    Person *person(const char *first, const char *last, Gender gender, const char *born, const char *bornIn,
        const char *died, const char *diedIn)
    {
        return makePerson(context, first, last, gender, born, bornIn, died, diedIn);
    }
    // A saved scope of the women.
    Scope *women()
    {
        // The scope is stored as a filter and not as a list of persons: whoever is female when a
        // report runs belongs to it. A test below relies on this by changing the genders after the
        // scope was saved.
        auto *scope = context.insertNew<Scope>();
        scope->setScopeEntity(QStringLiteral("Person"));
        scope->setScopeName(QStringLiteral("Women"));
        ScopeFilterPointer filter =
            scope->filterOfClass(QString::fromLatin1(ScopeFilterClass::Gender), QStringLiteral("gender"));
        filter->selectionDictionary().insert(
            QString::fromLatin1(ScopeFilterKey::Gender), QStringLiteral("female"));
        scope->scopeFilters().append(filter);
        scope->saveChanges();
        context.processPendingChanges();
        return scope;
    }
};

// The rows of the report's tables (cells joined by tabs), the header rows among them.
QStringList tableLines(const ReportElementList &elements)
{
    // Keeps the lines that hold a tab, which headings and plain texts lack. Each row ends with a
    // tab after its last cell, and chopped(1) takes that one off: "Lind\t4\t80.0 %\t" becomes
    // "Lind\t4\t80.0 %".
    QStringList lines;
    for (const QString &line : reportElementsText(elements).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1Char('\t')))
            lines << line.chopped(1);
    }
    return lines;
}

// Makes a short text for comparing events: the last part of the type identifier and the first
// names, so _PersonEvent_Birth of Anna gives "Birth Anna Maria" and the marriage "Marriage
// Karl&Anna Maria". Whatever is not a PersonEvent is taken for a FamilyEvent, and its family must
// have both a man and a woman, as both are read without a check.
QString eventLine(const Event *event)
{
    const auto *personEvent = dynamic_cast<const PersonEvent *>(event);
    const QString who = personEvent ? personEvent->person()->firstName()
                                    : static_cast<const FamilyEvent *>(event)->family()->man()->firstName()
            + QStringLiteral("&") + static_cast<const FamilyEvent *>(event)->family()->woman()->firstName();
    return event->typeIdentifier().section(QLatin1Char('_'), -1) + QLatin1Char(' ') + who;
}

// Returns the text of a single page by giving pdftotext the same first and last page; "-" sends
// the result to standard output. With -layout the cells of a row stay on one line, padded with
// spaces. If the program is missing or fails to start the text is empty, so callers look for it
// first.
QString pdfPageText(const QString &pdf, int page)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
        {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
            QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

class TestListReports : public QObject
{
    Q_OBJECT

private slots:
    void eachReportOnAnEmptyDatabaseSaysThereIsNothingToList()
    {
        for (const QString &name : listGenerators) {
            const std::unique_ptr<ReportGeneratorClass> generatorClass =
                ReportGeneratorClass::generatorClassNamed(name);
            QVERIFY2(generatorClass, qPrintable(name));
            ManagedObjectContext context;
            // Declared after the context it reads from, and so destroyed before it.
            std::unique_ptr<BaseReportGenerator> generator(generatorClass->createGenerator(&context));
            // No subject: these reports are about the whole database.
            generator->setPerson(nullptr);
            Message error;
            // Neither a missing person nor an empty database counts as an error: the report can be
            // made, the message stays empty, and the text is the report's name with a note that
            // nothing is listed.
            QVERIFY2(generator->canGenerate(&error), qPrintable(name));
            const ReportElementList elements = generator->generateReportElementsWithError(&error);
            QVERIFY2(error.isEmpty(), qPrintable(name));
            const QString text = reportElementsText(elements);
            QVERIFY2(text.startsWith(generator->reportName()), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("There is nothing to list")), qPrintable(text));
        }
    }

    void anEmptyScopeIsNamedAndAGoneScopeListsEverything()
    {
        Tree tree;
        // Anna, Eva and Greta are all the women in the tree. Making them men after the scope was
        // saved leaves the scope in place but without members.
        Scope *women = tree.women();
        for (Person *person : {tree.anna, tree.eva, tree.greta})
            person->setGender(int(Gender::Male));
        tree.context.processPendingChanges();
        EventsReportGenerator generator(&tree.context);
        // The generator is given the scope's ID and not a pointer, so the scope can be deleted
        // below while it is still selected.
        generator.setSelectedScopeUniqueID(women->uniqueID());
        QString text = reportElementsText(generator.generateReportElementsWithError(nullptr));
        QVERIFY2(text.contains(QStringLiteral("the scope “Women” holds no entries")), qPrintable(text));

        tree.context.deleteObject(women);
        tree.context.processPendingChanges();
        // All eight events are back, Greta's birth among them, since nothing in this test hides
        // private persons.
        QCOMPARE(generator.listedEvents().size(), 8);
    }

    void eventsAreListedInDateOrderOfTheEnabledTypesAndScope_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<bool>("women");
        QTest::addColumn<bool>("hidePrivate");
        QTest::addColumn<QStringList>("expected");
        // In order of date: 1845, 1850, 1860, 1872, 1875, about 1880, 1900 and 1930.
        const QStringList all {"Birth Karl", "Birth Anna Maria", "Birth Greta", "Marriage Karl&Anna Maria",
            "Birth Eva", "Birth Otto", "Death Karl", "Death Anna Maria"};
        QTest::newRow("all types") << QStringList() << false << false << all;
        QStringList withoutGreta = all;
        withoutGreta.removeAll(QStringLiteral("Birth Greta"));
        QTest::newRow("private hidden") << QStringList() << false << true << withoutGreta;
        QTest::newRow("births and marriages")
            << QStringList {"_PersonEvent_Birth", "_FamilyEvent_Marriage"} << false << false
            << QStringList {"Birth Karl", "Birth Anna Maria", "Birth Greta", "Marriage Karl&Anna Maria",
                   "Birth Eva", "Birth Otto"};
        // The marriage stays although Karl is outside the scope: one partner in it is enough.
        QTest::newRow("scope of women") << QStringList() << true << false
                                        << QStringList {"Birth Anna Maria", "Birth Greta",
                                               "Marriage Karl&Anna Maria", "Birth Eva", "Death Anna Maria"};
    }

    void eventsAreListedInDateOrderOfTheEnabledTypesAndScope()
    {
        QFETCH(QStringList, types);
        QFETCH(bool, women);
        QFETCH(bool, hidePrivate);
        QFETCH(QStringList, expected);
        Tree tree;
        EventsReportGenerator generator(&tree.context);
        // An empty list in the data row means that the generator keeps its own default of all
        // types. It is not passed on, as that would be a different setting.
        if (!types.isEmpty())
            generator.setEnabledEventIdentifiers(types);
        if (women)
            generator.setSelectedScopeUniqueID(tree.women()->uniqueID());
        generator.setHidePrivateInfo(hidePrivate);
        QStringList listed;
        for (const Event *event : generator.listedEvents())
            listed << eventLine(event);
        // Otto's "about 1880" sorts in its year.
        QCOMPARE(listed, expected);

        // The table as the reader sees it: the header, then one row per event in the same order.
        const QStringList lines = tableLines(generator.generateReportElementsWithError(nullptr));
        QCOMPARE(lines.size(), expected.size() + 1);
        QCOMPARE(lines.first(), QStringLiteral("Date\tEvent\tWho\tPlace"));
        // The added 1 steps over the header row. Every data row has to contain this marriage and
        // Anna's birth: for a missing entry indexOf() gives -1, and the comparison would then read
        // the header.
        QCOMPARE(lines.at(expected.indexOf(QStringLiteral("Marriage Karl&Anna Maria")) + 1),
            QStringLiteral("10 JUN 1872\tMarriage\tKarl Lind & Anna Maria Lind\tYork"));
        QCOMPARE(lines.at(expected.indexOf(QStringLiteral("Birth Anna Maria")) + 1),
            QStringLiteral("12 MAR 1850\tBirth\tAnna Maria Lind\tLeeds"));
    }

    void noReportNamesAHiddenPrivatePerson()
    {
        Tree tree;
        // Greta becomes a (too early) child of Anna, and private Hugo marries Eva.
        tree.family->addChildToFamily(tree.greta);
        // A marriage between a private person and one who is not: it has to stay in the list for
        // Eva's sake, with only Hugo's name replaced.
        Person *hugo = tree.person("Hugo", "Secret", Gender::Male, "1 JAN 1870", "York", "", "");
        hugo->setIsPrivate(true);
        Family *marriage = tree.context.createNewFamily();
        marriage->setMan(hugo);
        marriage->setWoman(tree.eva);
        FamilyEvent *wedding = marriage->createNewFamilyEvent();
        wedding->setConclusionType(tree.type(ModelKeys::FamilyEventMarriageIdentifier));
        wedding->setDate(QStringLiteral("1 MAY 1895"));
        tree.context.processPendingChanges();
        for (const QString &name : listGenerators) {
            std::unique_ptr<BaseReportGenerator> generator(
                ReportGeneratorClass::generatorClassNamed(name)->createGenerator(&tree.context));
            // The same object seen through its list base class, where the private setting is made;
            // the unique_ptr keeps the ownership.
            auto *list = static_cast<BaseListReportGenerator *>(generator.get());
            list->setHidePrivateInfo(false);
            // The control run with private persons shown. Without it, the checks for missing names
            // would also pass on a report that never lists these people.
            const QString shown = reportElementsText(generator->generateReportElementsWithError(nullptr));
            list->setHidePrivateInfo(true);
            const QString hidden = reportElementsText(generator->generateReportElementsWithError(nullptr));
            QVERIFY2(!hidden.contains(QStringLiteral("Secret")) && !hidden.contains(QStringLiteral("Greta"))
                    && !hidden.contains(QStringLiteral("Hugo")),
                qPrintable(name + QLatin1Char('\n') + hidden));
            if (name == QLatin1String("EventsReportGenerator")) {
                QVERIFY(shown.contains(QStringLiteral("Hugo Secret & Eva Lind")));
                QVERIFY(hidden.contains(QStringLiteral("1 MAY 1895\tMarriage\t(private) & Eva Lind")));
            }
            // Greta was born in 1860 and her mother in 1850, so a mother of about ten gives this
            // report a finding that names her.
            if (name == QLatin1String("PlausibilityReportGenerator"))
                QVERIFY2(shown.contains(QStringLiteral("Greta")), qPrintable(shown));
        }
    }

    void distinctivePersonsStandOutByTheirFigures()
    {
        Tree tree;
        DistinctivePersonReportGenerator generator(&tree.context);
        // Cuts each list after two entries: of the five births, the earliest are Karl (1845) and
        // Anna (1850), and the latest are Otto (about 1880) and Eva (1875).
        generator.setNumberOfEntriesPerCategory(2);
        QHash<int, QStringList> names;
        QHash<int, QString> firstFigure;
        for (const DistinctivePersonReportGenerator::List &list : generator.lists()) {
            for (const DistinctivePersonReportGenerator::Entry &entry : list.entries)
                names[list.category] << entry.name;
            // Reading the first entry requires that lists() returns no category without entries.
            firstFigure[list.category] = list.entries.first().figure;
        }
        using D = DistinctivePersonReportGenerator;
        QCOMPARE(names.value(D::LongestLives), (QStringList {"Anna Maria Lind", "Karl Lind"}));
        // Completed years count: from 12 MAR 1850 to 3 JAN 1930 Anna falls short of her eightieth
        // birthday by some weeks. Karl reached 54, and as only these two have a death date, the
        // shortest lives are the same two names the other way round.
        QCOMPARE(firstFigure.value(D::LongestLives), QStringLiteral("79 years"));
        QCOMPARE(names.value(D::ShortestLives), (QStringList {"Karl Lind", "Anna Maria Lind"}));
        QCOMPARE(names.value(D::EarliestBorn), (QStringList {"Karl Lind", "Anna Maria Lind"}));
        QCOMPARE(names.value(D::LatestBorn), (QStringList {"Otto Lind", "Eva Lind"}));
        // Both have two children. In this tie Anna comes first, although Karl was created before
        // her.
        QCOMPARE(names.value(D::MostChildren), (QStringList {"Anna Maria Lind", "Karl Lind"}));
        QCOMPARE(firstFigure.value(D::MostChildren), QStringLiteral("2 children"));
        // The marriage ended with Karl's death.
        QCOMPARE(names.value(D::LongestMarriages), QStringList {"Karl Lind & Anna Maria Lind"});
        // From 10 JUN 1872 to Karl's death on 1 FEB 1900 are 27 completed years; counting to
        // Anna's death would give 57.
        QCOMPARE(firstFigure.value(D::LongestMarriages), QStringLiteral("27 years"));
        QCOMPARE(names.value(D::YoungestParents), (QStringList {"Anna Maria Lind", "Karl Lind"}));
        // Anna was born on 12 MAR 1850 and Eva on 20 MAR 1875, so she had just turned 25. Karl was
        // 29 at the same birth.
        QCOMPARE(firstFigure.value(D::YoungestParents), QStringLiteral("25 years at the birth of Eva Lind"));

        // Among the women only, the men are gone from every list.
        generator.setSelectedScopeUniqueID(tree.women()->uniqueID());
        const QString text = reportElementsText(generator.generateReportElementsWithError(nullptr));
        QVERIFY(text.contains(QStringLiteral("Scope: Women")));
        QVERIFY(text.contains(QStringLiteral("Anna Maria Lind")));
        // The tabs on both sides look for Karl as a whole cell. A couple's cell such as "Karl Lind
        // & Anna Maria Lind" does not match.
        QVERIFY(!text.contains(QStringLiteral("\tKarl Lind\t")));
    }

    void plausibilityFindingsAreGroupedByCheckAndHonourExclusions()
    {
        Tree tree;
        // Ida is born in 1935, five years after Anna's death, and the line for Karl below puts his
        // death in 1830, before his birth in 1845. Each of the two checks looked for below thus
        // has one finding.
        Person *ida = tree.person("Ida", "Lind", Gender::Female, "1 MAY 1935", "", "", "");
        tree.family->addChildToFamily(ida);
        tree.karl->setDeathDate(QStringLiteral("1 FEB 1830"));
        tree.context.processPendingChanges();
        PlausibilityReportGenerator generator(&tree.context);
        // Holds the generator by reference, so each call asks again and sees the settings and
        // exclusions made in between. An entry reads like
        // "DeathBeforeBirthPlausibilityAnalyzer:1", the check and its number of findings.
        const auto checksFound = [&generator] {
            QStringList checks;
            for (const auto &[check, results] : generator.findingsByCheck())
                checks << check + QLatin1Char(':') + QString::number(results.size());
            return checks;
        };
        const QStringList found = checksFound();
        // Looks for the entry instead of comparing the whole list, since the altered dates may set
        // off other checks as well.
        QVERIFY2(found.contains(QStringLiteral("DeathBeforeBirthPlausibilityAnalyzer:1")),
            qPrintable(found.join(' ')));
        QVERIFY2(found.contains(QStringLiteral("ChildBornAfterMotherDeathPlausibilityAnalyzer:1")),
            qPrintable(found.join(' ')));
        // The report's groups stand in the order the checks run.
        QStringList order;
        // Sorts the found entries by the analyzers' own sequence and expects no difference. The
        // colon makes the whole class name count, so a name that merely begins another one does
        // not match.
        for (const BaseSubPlausibilityAnalyzer *analyzer : PlausibilityAnalyzer::allAnalyzerClasses())
            for (const QString &entry : found)
                if (entry.startsWith(analyzer->className() + QLatin1Char(':')))
                    order << entry;
        QCOMPARE(found, order);
        const QString text = reportElementsText(generator.generateReportElementsWithError(nullptr));
        QVERIFY2(text.contains(QStringLiteral("Ida Lind")), qPrintable(text));

        // Ida excludes the check; then only the death check is chosen; then none.
        ida->addPlausibilityAnalyzerClassNameToExclude(
            QStringLiteral("ChildBornAfterMotherDeathPlausibilityAnalyzer"));
        // The exclusion belongs to Ida and not to the generator. Hers was the only finding of this
        // check, so the whole group disappears.
        QVERIFY(!checksFound().join(' ').contains(QStringLiteral("ChildBornAfterMotherDeath")));
        generator.setEnabledAnalyzerClassNames({QStringLiteral("DeathBeforeBirthPlausibilityAnalyzer")});
        QCOMPARE(checksFound(), QStringList {"DeathBeforeBirthPlausibilityAnalyzer:1"});
        // An empty list switches every check off. That differs from never calling the setter: the
        // first call of checksFound() ran that way and had findings. The report then says that no
        // checks are chosen, and not that nothing was found.
        generator.setEnabledAnalyzerClassNames({});
        QVERIFY(checksFound().isEmpty());
        QVERIFY(reportElementsText(generator.generateReportElementsWithError(nullptr))
                    .contains(QStringLiteral("No checks are chosen")));
    }

    void anniversariesGoByCalendarDayWithTheirYears()
    {
        Tree tree;
        AnniversaryReportGenerator generator(&tree.context);
        // A fixed date keeps the figures independent of the day on which the test runs.
        generator.setReferenceDate(QDate(2025, 6, 1));
        generator.setHidePrivateInfo(true);
        const QStringList lines = tableLines(generator.generateReportElementsWithError(nullptr));
        // Otto's vague birth has no anniversary; a table per month, each with its header.
        QCOMPARE(lines,
            (QStringList {"Day\tEvent\tWho\tDate\tYears ago",
                "3\tDeath\tAnna Maria Lind\t3 JAN 1930\t95 years", "Day\tEvent\tWho\tDate\tYears ago",
                "1\tDeath\tKarl Lind\t1 FEB 1900\t125 years", "Day\tEvent\tWho\tDate\tYears ago",
                "12\tBirth\tAnna Maria Lind\t12 MAR 1850\t175 years",
                "20\tBirth\tEva Lind\t20 MAR 1875\t150 years", "Day\tEvent\tWho\tDate\tYears ago",
                "5\tBirth\tKarl Lind\t5 MAY 1845\t180 years", "Day\tEvent\tWho\tDate\tYears ago",
                "10\tMarriage\tKarl Lind & Anna Maria Lind\t10 JUN 1872\t153 years"}));
        const QString text = reportElementsText(generator.generateReportElementsWithError(nullptr));
        // The rows give only the day, so the month has to stand as a heading of its own above each
        // table.
        QVERIFY(text.contains(QStringLiteral("\nMarch\n")));
    }

    void placesAreSortedByNameWithTheirEvents()
    {
        Tree tree;
        PlacesReportGenerator generator(&tree.context);
        generator.setEnabledEventIdentifiers({QString::fromLatin1(ModelKeys::PersonEventBirthIdentifier),
            QString::fromLatin1(ModelKeys::FamilyEventMarriageIdentifier),
            QString::fromLatin1(ModelKeys::PersonEventDeathIdentifier)});
        generator.setHidePrivateInfo(true);
        const ReportElementList elements = generator.generateReportElementsWithError(nullptr);
        const QString text = reportElementsText(elements);
        // The line breaks on both sides find the place as a heading and not as part of another
        // line.
        const qsizetype leeds = text.indexOf(QStringLiteral("\nLeeds\n"));
        const qsizetype york = text.indexOf(QStringLiteral("\nYork\n"));
        QVERIFY2(leeds > 0 && york > leeds, qPrintable(text));
        // York is counted once for Karl's birth, the marriage and Anna's death.
        QVERIFY(text.contains(QStringLiteral("2 places")));
        // Cuts out the text between the two headings, which is the Leeds section. The rows come
        // straight from the text and not from tableLines(), so they still end with a tab. There is
        // no place column, as the heading already names the place.
        QCOMPARE(text.mid(leeds, york - leeds).split(QLatin1Char('\n')).filter(QStringLiteral("\t")),
            (QStringList {"Date\tEvent\tWho\t", "12 MAR 1850\tBirth\tAnna Maria Lind\t",
                "20 MAR 1875\tBirth\tEva Lind\t", "1 FEB 1900\tDeath\tKarl Lind\t"}));
        QVERIFY(
            text.mid(york).contains(QStringLiteral("10 JUN 1872\tMarriage\tKarl Lind & Anna Maria Lind\t")));
        QVERIFY(!text.contains(QStringLiteral("Greta")));
    }

    void personAnalysisModesHaveTheirSeparatorsAndCapabilities()
    {
        const QList<std::optional<int>> modes = PA::allDataModes();
        QList<int> separators;
        // Asks whether the optional is empty, so a mode with the value 0 is not mistaken for a
        // separator.
        for (qsizetype i = 0; i < modes.size(); ++i)
            if (!modes.at(i))
                separators << int(i);
        QCOMPARE(separators, (QList<int> {1, 5, 11}));
        QCOMPARE(modes.first(), std::optional<int>(PA::Overview));
        QCOMPARE(PA::titleOfDataMode(PA::LastNames, nullptr), QStringLiteral("Surnames"));
        QVERIFY(!PA::canOnlyShowCountOfObjectsForDataMode(PA::Overview));
        QVERIFY(!PA::canHidePrivateInfoForDataMode(PA::Overview));
        for (const std::optional<int> &mode : modes) {
            // The test for an empty optional has to come first, because reading the value of a
            // separator is undefined. The overview is left out, as it has neither capability.
            if (mode && *mode != PA::Overview) {
                QVERIFY(PA::canOnlyShowCountOfObjectsForDataMode(*mode));
                QVERIFY(PA::canHidePrivateInfoForDataMode(*mode));
                QVERIFY(!PA::titleOfDataMode(*mode, nullptr).startsWith(QLatin1Char('_')));
            }
        }
    }

    void personAnalysisCountsEachModesGroups_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("hidePrivate");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("surnames") << int(PA::LastNames) << false << QStringList {"Lind 4", "Secret 1"};
        QTest::newRow("surnames, private hidden") << int(PA::LastNames) << true << QStringList {"Lind 4"};
        // Of several first names the first one counts: Anna Maria is listed under Anna.
        QTest::newRow("first names") << int(PA::FirstNames) << true
                                     << QStringList {"Anna 1", "Eva 1", "Karl 1", "Otto 1"};
        // Male stands first despite the smaller number, so these groups are not sorted by size.
        // Karl and Otto face Anna, Eva and Greta.
        QTest::newRow("genders") << int(PA::Genders) << false << QStringList {"male 2", "female 3"};
        // Otto's birth, given as about 1880, still falls into a decade.
        QTest::newRow("birth decades")
            << int(PA::BirthDecades) << true
            << QStringList {"1840–1849 1", "1850–1859 1", "1870–1879 1", "1880–1889 1"};
        // Karl died at 54 and Anna at 79. Eva and Otto have no death and go to Unknown, which
        // stands last.
        QTest::newRow("ages at death")
            << int(PA::AgesAtDeath) << true << QStringList {"50–59 years 1", "70–79 years 1", "Unknown 2"};
        QTest::newRow("children") << int(PA::NumberOfChildren) << true
                                  << QStringList {"No children 2", "2 children 2"};
        QTest::newRow("occupations") << int(PA::Occupations) << true << QStringList {"Weaver 1", "Unknown 3"};
        // Leeds has Anna, Eva and Greta, who is not hidden in this row; York has Karl, and Otto
        // has no place of birth.
        QTest::newRow("birth places")
            << int(PA::BirthPlaces) << false << QStringList {"Leeds 3", "York 1", "Unknown 1"};
    }

    void personAnalysisCountsEachModesGroups()
    {
        QFETCH(int, mode);
        QFETCH(bool, hidePrivate);
        QFETCH(QStringList, groups);
        Tree tree;
        PA generator(&tree.context);
        generator.setDataMode(mode);
        generator.setHidePrivateInfo(hidePrivate);
        QStringList found;
        for (const PA::Group &group : generator.groups())
            found << group.value + QLatin1Char(' ') + QString::number(group.persons.size());
        QCOMPARE(found, groups);
    }

    void personAnalysisShowsNamesOrCountsAlone()
    {
        Tree tree;
        PA generator(&tree.context);
        generator.setDataMode(PA::LastNames);
        QStringList lines = tableLines(generator.generateReportElementsWithError(nullptr));
        // value() gives an empty text for a row that does not exist, so a table that is too short
        // fails the comparison instead of stopping the program.
        QCOMPARE(lines.value(0), QStringLiteral("Surnames\tCount\tShare\tPersons"));
        // Four of five persons make 80.0 %: Greta is not hidden here and counts in the total. The
        // names are in alphabetical order and not in that of creation.
        QCOMPARE(lines.value(1),
            QStringLiteral("Lind\t4\t80.0 %\tAnna Maria Lind, Eva Lind, Karl Lind, Otto Lind"));
        generator.setOnlyShowCounts(true);
        lines = tableLines(generator.generateReportElementsWithError(nullptr));
        // The column with the persons is gone, and the figures stay the same.
        QCOMPARE(lines.value(1), QStringLiteral("Lind\t4\t80.0 %"));

        // The overview counts everyone, private or not.
        generator.setDataMode(PA::Overview);
        generator.setHidePrivateInfo(true);
        const QString text = reportElementsText(generator.generateReportElementsWithError(nullptr));
        QVERIFY2(text.contains(QStringLiteral("Persons\t5\t")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Marked as private\t1\t")));
    }

    void aLongListRepeatsItsHeaderOnEveryPage()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("the poppler tools are missing");
        Tree tree;
        // Gives each person a year of their own from 1700 to 1819 and a day from 1 to 28, which
        // exists in April: i = 28 is 1 APR 1728. The text behind qPrintable() is a temporary that
        // lasts until the call has returned, so it must not be kept in a variable.
        for (int i = 0; i < 120; ++i)
            tree.person("Jakob", "Berg", Gender::Male,
                qPrintable(QStringLiteral("%1 APR %2").arg(1 + i % 28).arg(1700 + i)), "Bergen", "", "");
        tree.context.processPendingChanges();
        EventsReportGenerator generator(&tree.context);
        // The writer takes a list of containers; one report without further settings is enough
        // here. A4 without margins fixes the space that the 120 rows are spread over.
        ReportPDFWriter writer({std::make_shared<ReportContainer>(&generator, nullptr, nullptr)},
            ReportPageFormat::defaultPageFormatsWithPrintInfo(
                QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))));
        const QByteArray pdf = writer.generatePDFData();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("events.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        // Closing writes out what is still buffered, which has to happen before other programs
        // read the file by its path.
        file.close();
        const int pages = pdfFilePageCount(path);
        // On a single page the test would say nothing about repeated headers.
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
        int rows = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString text = pdfPageText(path, page);
            // The spaces between the columns vary with the widths, so the pattern accepts one or
            // more of them.
            QVERIFY2(QRegularExpression(QStringLiteral("Date +Event +Who +Place")).match(text).hasMatch(),
                qPrintable(QStringLiteral("page %1: %2").arg(page).arg(text)));
            rows += int(text.count(QStringLiteral("Jakob Berg")));
        }
        // Every row once: none lost or doubled at a page break.
        QCOMPARE(rows, 120);
        // Saves a picture only if the variable is set. The second page is the first one on which
        // the header is a repeated one.
        if (!qEnvironmentVariableIsEmpty("KW_SCREENSHOT_DIR"))
            rasterisedPdfPage(path, 2, 60)
                .save(qEnvironmentVariable("KW_SCREENSHOT_DIR") + QStringLiteral("/EventsReportPage2.png"));
    }

    void eachReportIsWrittenAsPdf()
    {
        Tree tree;
        // Something for the plausibility report to find.
        tree.family->addChildToFamily(tree.person("Ida", "Lind", Gender::Female, "1 MAY 1935", "", "", ""));
        tree.context.processPendingChanges();
        for (const QString &name : listGenerators) {
            std::unique_ptr<BaseReportGenerator> generator(
                ReportGeneratorClass::generatorClassNamed(name)->createGenerator(&tree.context));
            bool written = false;
            // The generator's name also labels its output, so the six reports of this loop can be
            // told apart.
            const QImage page = firstPageOfReportAsPDF(generator.get(), name, &written);
            QVERIFY2(written, qPrintable(name));
            // Without an image there is nothing to look at, but the loop goes on, so that writing
            // is still checked for the other reports.
            if (page.isNull())
                continue;
            // Something is drawn: the page is not blank white.
            bool ink = false;
            // Looks at every second pixel in both directions and stops at the first one darker
            // than the middle of the grey scale from 0 to 255. Pale lines or shaded rows alone
            // therefore do not count as ink.
            for (int y = 0; y < page.height() && !ink; y += 2)
                for (int x = 0; x < page.width() && !ink; x += 2)
                    ink = qGray(page.pixel(x, y)) < 128;
            QVERIFY2(ink, qPrintable(name));
        }
    }
};

KW_TEST_MAIN(TestListReports)
#include "tst_listreports.moc"
