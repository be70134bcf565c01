/*
 * Exercises a search that pairs up persons who look like one person entered twice, the scorer that
 * ranks the candidates, and the merge that folds one person into another. Tests build small trees
 * with make(), call processPendingChanges() once the records are linked, and only then construct a
 * search or scorer on the context. Search results are flattened to short texts so that a table row
 * can state the expected pairs. The merge test is one long sequence: set up two linked persons,
 * merge, check the survivor, undo, and check that both are back.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Merge/PersonDuplicateSearch.h"
#include "KinweaveCore/Merge/PersonMatchScorer.h"
#include "KinweaveCore/Merge/PersonMerge.h"
#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include <QTest>

namespace {
// One table row's worth of a person. The pointers refer to string literals, so copying the struct
// through the test table is harmless. A missing text is written as "" and not as a null pointer,
// because make() dereferences birth.
struct PersonData
{
    const char *first;
    const char *last;
    // 0 is used for husbands and fathers and 1 for wives in the families below. 2 means the gender
    // is not known, which is why the merge test expects a 2 to give way to a 0.
    int gender;
    const char *birth;
};

// An empty birth leaves the date unset instead of setting an empty text. The context creates the
// person, and the returned pointer lets a test link or change it further.
Person *make(ManagedObjectContext &context, const PersonData &data)
{
    Person *person = context.createNewPerson();
    person->setFirstName(QString::fromUtf8(data.first));
    person->setLastName(QString::fromUtf8(data.last));
    person->setGender(data.gender);
    if (*data.birth)
        person->setBirthDate(QString::fromUtf8(data.birth));
    return person;
}

// The pairs of a search as "first/second" texts of the two persons' first names.
QStringList pairsOf(const PersonDuplicateSearchResults &results)
{
    // The order of the results is kept, so a comparison with the expected list also checks which
    // person comes first. A person without candidates shows up as "John/-", which keeps an empty
    // match distinct from no result at all.
    QStringList pairs;
    for (const PersonDuplicateSearchResult &result : results) {
        if (result.candidates.isEmpty())
            pairs << result.matchedPerson->firstName() + QStringLiteral("/-");
        for (const PersonDuplicateSearchCandidate &candidate : result.candidates)
            pairs << result.matchedPerson->firstName() + QLatin1Char('/')
                    + candidate.matchedPerson->firstName();
    }
    return pairs;
}
// Notes the progress reports in the order they arrive, so that a test can compare the whole
// sequence and not just the last call.
struct RecordingDelegate : PersonDuplicateSearchDelegateProtocol
{
    QList<QPair<int, int>> calls;
    void personDuplicateSearchCheckedNumberOfPersons(PersonDuplicateSearch *, int checked, int total) override
    {
        calls.append({checked, total});
    }
};
} // namespace

// Needed for PersonData to travel through addColumn and QFETCH. The macro specialises a Qt
// template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(PersonData)

// The search for persons entered twice, and the merge of two of them.
class TestPersonDuplicateSearch : public QObject
{
    Q_OBJECT

private slots:
    void pairs_data()
    {
        QTest::addColumn<PersonData>("a");
        QTest::addColumn<PersonData>("b");
        QTest::addColumn<bool>("fatherOfB");
        QTest::addColumn<bool>("includeEmptyMatches");
        QTest::addColumn<QStringList>("pairs");
        // First names carry a marker so that the pairs can be told apart; the scorer reads only the
        // first given name.
        QTest::newRow("two John Smith born 1850")
            << PersonData {"John A", "Smith", 0, "1850"} << PersonData {"John B", "Smith", 0, "12 MAR 1850"}
            << false << false << QStringList {QStringLiteral("John A/John B")};
        // Only the births differ here: 1850 and 1880 are 30 years apart, enough to outweigh equal
        // names and gender.
        QTest::newRow("births decades apart")
            << PersonData {"John A", "Smith", 0, "1850"} << PersonData {"John B", "Smith", 0, "1880"} << false
            << false << QStringList {};
        // Neither has a birth date, so nothing but the family link set up in pairs() can keep
        // these two namesakes apart.
        QTest::newRow("father and son of one name")
            << PersonData {"John A", "Smith", 0, ""} << PersonData {"John B", "Smith", 0, ""} << true << false
            << QStringList {};
        // Equal birth years alone do not make a pair. Both persons come back as empty matches, and
        // as their first names are empty, each text is just "/-".
        QTest::newRow("two persons without names")
            << PersonData {"", "", 0, "1850"} << PersonData {"", "", 0, "1850"} << false << true
            << QStringList {QStringLiteral("/-"), QStringLiteral("/-")};
        QTest::newRow("no candidates, empty matches off")
            << PersonData {"John", "Smith", 0, "1850"} << PersonData {"Peter", "Miller", 0, "1850"} << false
            << false << QStringList {};
        QTest::newRow("no candidates, empty matches on")
            << PersonData {"John", "Smith", 0, "1850"} << PersonData {"Peter", "Miller", 0, "1850"} << false
            << true << QStringList {QStringLiteral("John/-"), QStringLiteral("Peter/-")};
    }
    void pairs()
    {
        QFETCH(PersonData, a);
        QFETCH(PersonData, b);
        QFETCH(bool, fatherOfB);
        QFETCH(bool, includeEmptyMatches);
        QFETCH(QStringList, pairs);
        ManagedObjectContext context;
        Person *first = make(context, a);
        Person *second = make(context, b);
        // The link has to exist before the search runs, since it is what tells a father from a
        // second record of his son.
        if (fatherOfB) {
            Family *family = context.createNewFamily();
            family->setMan(first);
            family->addChildToFamily(second);
        }
        context.processPendingChanges();
        PersonDuplicateSearch search(&context);
        search.setIncludeEmptyMatches(includeEmptyMatches);
        // A pair is listed once, under the person met first.
        QCOMPARE(pairsOf(search.generateResults()), pairs);
    }

    // An equal unique identifier outweighs everything else: the record with another name and no
    // birth date must come before a namesake who agrees on name, gender and full birth date.
    void theSameRecordIdentifierRanksFirst()
    {
        ManagedObjectContext context;
        Person *namesake = make(context, {"John", "Smith", 0, "12 MAR 1850"});
        // The same record under another name, as a file that was edited elsewhere brings it.
        Person *same = make(context, {"Jack", "Smithson", 0, ""});
        // The incoming person lives in a context of its own, so two records can carry one
        // identifier without sharing a tree.
        ManagedObjectContext other;
        Person *incoming = make(other, {"John", "Smith", 0, "12 MAR 1850"});
        incoming->setUniqueUuid(same->uniqueUuid());
        context.processPendingChanges();
        other.processPendingChanges();
        const PersonMatchScorer scorer(&context);
        const QList<PersonMatchCandidate> candidates = scorer.candidatesFor(incoming);
        // QCOMPARE leaves the test function on a mismatch, so this size check also guards the two
        // index accesses below.
        QCOMPARE(candidates.size(), qsizetype(2));
        QCOMPARE(candidates[0].person, same);
        QCOMPARE(candidates[1].person, namesake);
        QCOMPARE(scorer.score(incoming, same), 1.0);
    }

    // Restricts the search on both sides. The two earlier persons are as alike as either is to the
    // imported one, but being excluded as candidates they must not be offered to each other, which
    // leaves only the imported person for both.
    void personsToMatchAndToExclude()
    {
        ManagedObjectContext context;
        Person *earlier = make(context, {"John", "Smith", 0, "1850"});
        Person *earlierTwin = make(context, {"John", "Smith", 0, "1850"});
        Person *imported = make(context, {"John", "Smith", 0, "1850"});
        context.processPendingChanges();
        PersonDuplicateSearch search(&context);
        search.setIncludeEmptyMatches(false);
        search.setPersonsToMatch({earlier, earlierTwin});
        search.setPersonsToExcludeFromMatches({earlier, earlierTwin});
        const PersonDuplicateSearchResults results = search.generateResults();
        QCOMPARE(results.size(), qsizetype(2));
        for (const PersonDuplicateSearchResult &result : results) {
            QCOMPARE(result.candidates.size(), qsizetype(1));
            QCOMPARE(result.candidates.first().matchedPerson, imported);
        }
        // Each of the two persons to match is compared with the block of three.
        QCOMPARE(search.numberOfPairsToCompare(), qint64(6));
        // The estimate for so small a search must stay below the point where a user would need a
        // warning.
        QVERIFY(!search.takesLongerThanFewSeconds());
    }

    // Progress comes in steps of 256 persons plus a closing report: 600 persons give 256, 512 and
    // then 600 for the remaining 88. The last report has to reach the total even though it is no
    // multiple of the step.
    void theDelegateHearsHowFarTheSearchHasCome()
    {
        ManagedObjectContext context;
        // All share one name, while the births lie 50 years apart. The date is set on the returned
        // person because the helper takes a plain character pointer.
        for (int i = 0; i < 600; ++i)
            make(context, {"Kim", "Berg", 2, ""})->setBirthDate(QString::number(1000 + 50 * i));
        context.processPendingChanges();
        PersonDuplicateSearch search(&context);
        RecordingDelegate delegate;
        search.setDelegate(&delegate);
        search.generateResults();
        QCOMPARE(delegate.calls, (QList<QPair<int, int>> {{256, 600}, {512, 600}, {600, 600}}));
    }

    void mergeKeepsEverythingOfBothAndUndoBringsBothBack()
    {
        ManagedObjectContext context;
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        // The two persons are made to complement each other: the first has the birth date, the
        // second the gender, middle name and death date. Only the first name is in conflict, John
        // against Johann.
        Person *kept = make(context, {"John", "Smith", 2, "1850"});
        Person *gone = make(context, {"Johann", "Smith", 0, ""});
        gone->setNameMiddle(QStringLiteral("Peter"));
        gone->setDeathDate(QStringLiteral("1910"));
        PersonFact *fact = gone->createNewPersonFact();
        fact->setValue(QStringLiteral("Smith"));
        gone->addAdditionName()->setFirstName(QStringLiteral("Hans"));
        Note *note = gone->createNote();
        auto *source = context.insertNew<Source>();
        SourceRelation *citation = source->addObjectToSource(gone);
        auto *picture = context.insertNew<MediaPicture>();
        gone->addMedia(picture);
        Label *label = context.insertNew<Label>();
        gone->addLabel(label);
        // Both married Mary: two records of one family become one; Ann stays a second family.
        Person *mary = make(context, {"Mary", "Brown", 1, ""});
        Person *ann = make(context, {"Ann", "Green", 1, ""});
        Person *kid = make(context, {"Kid", "Smith", 2, ""});
        Person *father = make(context, {"Old", "Smith", 0, ""});
        Family *withMary = context.createNewFamily();
        withMary->setMan(kept);
        withMary->setWoman(mary);
        // The child hangs on this second record of the marriage only, so joining the two records
        // must carry it over to the one that remains.
        Family *againWithMary = context.createNewFamily();
        againWithMary->setMan(gone);
        againWithMary->setWoman(mary);
        againWithMary->addChildToFamily(kid);
        Family *withAnn = context.createNewFamily();
        withAnn->setMan(gone);
        withAnn->setWoman(ann);
        Family *parents = context.createNewFamily();
        parents->setMan(father);
        parents->addChildToFamily(gone);
        context.processPendingChanges();
        // Pending events run before the undo steps are counted, so that work queued by the set-up
        // is not mistaken for part of the merge.
        QCoreApplication::processEvents();
        const int undoSteps = context.undoManager()->undoCount();

        PersonMerge merge(kept, gone);
        // Only person 2 knows the gender and the middle name: those stay.
        QCOMPARE(merge.choice(PersonMerge::Part::Gender), PersonMerge::Side::Person2);
        QCOMPARE(merge.choice(PersonMerge::Part::NameMiddle), PersonMerge::Side::Person2);
        QCOMPARE(merge.choice(PersonMerge::Part::FirstName), PersonMerge::Side::Person1);
        // Two entries name the merged pair, once from either side, and one concerns other people.
        // They are handed over before merge(), which is what brings them up to date: three entries
        // shrink to one.
        PersonDuplicateSearchResults results {
            {kept, {{gone, 0.9}}}, {gone, {{kept, 0.9}}}, {mary, {{ann, 0.7}}}};
        merge.setPersonDuplicateSearchResultsToUpdate(results);
        QVERIFY(merge.merge());
        context.processPendingChanges();
        QCoreApplication::processEvents();

        // The pointer stays usable after the merge; only isAlive() turns false. Undo relies on
        // this, as the same object comes back to life below.
        QVERIFY(!gone->isAlive());
        QCOMPARE(kept->gender(), 0);
        QCOMPARE(kept->firstName(), QStringLiteral("John"));
        QCOMPARE(kept->nameMiddle(), QStringLiteral("Peter"));
        QCOMPARE(kept->birthDate(), QStringLiteral("1850"));
        QCOMPARE(kept->deathDate(), QStringLiteral("1910"));
        // The lists hold pointers, so this and the checks below demand the very records person 2
        // had, moved to the survivor and not copied.
        QCOMPARE(kept->facts(), QList<PersonFact *> {fact});
        QStringList additional;
        for (const AdditionalName *name : kept->additionalNames())
            additional << name->firstName();
        // Sorted because the order of the additional names is not part of what is tested.
        additional.sort();
        // The first name not kept, and the additional name person 2 had.
        QCOMPARE(additional, (QStringList {QStringLiteral("Hans"), QStringLiteral("Johann")}));
        QCOMPARE(kept->notes(), QList<Note *> {note});
        QCOMPARE(kept->sourceRelations(), QList<SourceRelation *> {citation});
        QCOMPARE(kept->allMedia(), QList<BaseMedia *> {picture});
        QCOMPARE(kept->assignedLabels(), QList<Label *> {label});
        QCOMPARE(context.allFamiliesWithManAndWoman(kept, mary).size(), qsizetype(1));
        // Three marriages went in, two with Mary and one with Ann; two remain.
        QCOMPARE(kept->familiesWithPersonAsParent().size(), qsizetype(2));
        QCOMPARE(kept->allChildren(), QList<Person *> {kid});
        QCOMPARE(kept->allParents(), QList<Person *> {father});
        // The merged pair is gone from the results; the others stay.
        QCOMPARE(merge.personDuplicateSearchResultsToUpdate().size(), qsizetype(1));
        QCOMPARE(merge.personDuplicateSearchResultsToUpdate().first().matchedPerson, mary);

        // The whole merge counts as a single undo step, so one undo() has to restore persons,
        // names, families and attached records together.
        QCOMPARE(context.undoManager()->undoCount(), undoSteps + 1);
        context.undoManager()->undo();
        context.processPendingChanges();
        QVERIFY(gone->isAlive());
        QCOMPARE(kept->gender(), 2);
        // A null QString compares equal to an empty one, so either passes as "no middle name".
        QCOMPARE(kept->nameMiddle(), QString());
        QCOMPARE(gone->deathDate(), QStringLiteral("1910"));
        QCOMPARE(gone->facts(), QList<PersonFact *> {fact});
        QCOMPARE(gone->notes(), QList<Note *> {note});
        QCOMPARE(gone->allChildren(), QList<Person *> {kid});
        QCOMPARE(gone->allParents(), QList<Person *> {father});
        QVERIFY(kept->additionalNames().isEmpty());
        QCOMPARE(context.allFamiliesWithManAndWoman(gone, mary), QList<Family *> {againWithMary});
        QCOMPARE(kept->allChildren(), QList<Person *> {});
    }

    // Three refusals: a person with itself, persons of two contexts, and a null second person. In
    // each case merge() returns false. The null reaches the constructor first, so that has to
    // accept it too.
    void aMergeOfOnePersonOrOfPersonsOfTwoTreesChangesNothing()
    {
        ManagedObjectContext context;
        ManagedObjectContext other;
        Person *john = make(context, {"John", "Smith", 0, ""});
        Person *stranger = make(other, {"John", "Smith", 0, ""});
        QVERIFY(!PersonMerge(john, john).merge());
        QVERIFY(!PersonMerge(john, stranger).merge());
        QVERIFY(!PersonMerge(john, nullptr).merge());
        QVERIFY(john->isAlive() && stranger->isAlive());
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included at
// the end, after the class.
KW_TEST_MAIN(TestPersonDuplicateSearch)
#include "tst_personduplicatesearch.moc"
