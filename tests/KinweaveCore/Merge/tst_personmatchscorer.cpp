/*
 * Checks how the scorer judges whether two persons are the same one. A table of pairs tests both
 * the candidate list and the direct score against the question threshold, a second test checks the
 * ranking of matches of differing quality, and a third pins down the sound keys. Persons are
 * created first and pending changes processed before the scorer is constructed on the context.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Merge/PersonMatchScorer.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QTest>

namespace {
// As births and deaths both matter to the scorer, a row carries the two dates. An empty text means
// the date is unknown; null is not allowed, since make() reads the first character.
struct PersonData
{
    const char *first;
    const char *last;
    int gender;
    const char *birth;
    const char *death;
};

// Dates given as "" are left unset, so a row can test what the scorer does when evidence is
// missing and not merely different.
Person *make(ManagedObjectContext &context, const PersonData &data)
{
    Person *person = context.createNewPerson();
    person->setFirstName(QString::fromUtf8(data.first));
    person->setLastName(QString::fromUtf8(data.last));
    person->setGender(data.gender);
    if (*data.birth)
        person->setBirthDate(QString::fromUtf8(data.birth));
    if (*data.death)
        person->setDeathDate(QString::fromUtf8(data.death));
    return person;
}
} // namespace

Q_DECLARE_METATYPE(PersonData)

// How sure the scorer is that two persons are one, and which persons it offers as candidates.
class TestPersonMatchScorer : public QObject
{
    Q_OBJECT

private slots:
    void candidates_data()
    {
        QTest::addColumn<PersonData>("existing");
        QTest::addColumn<PersonData>("incoming");
        // The existing person is the incoming one's father in the same tree.
        QTest::addColumn<bool>("fatherOfIncoming");
        QTest::addColumn<bool>("matches");
        // A bare year does not contradict a full date within that year.
        QTest::newRow("same name and birth year")
            << PersonData {"John", "Smith", 0, "12 MAR 1850", ""}
            << PersonData {"John", "Smith", 0, "1850", ""} << false << true;
        QTest::newRow("surnames that sound alike, vague date")
            << PersonData {"John", "Smith", 0, "12 MAR 1850", ""}
            << PersonData {"John", "Smyth", 0, "ABT 1851", ""} << false << true;
        // Name, gender and birth agree, yet deaths in 1901 and 1930 rule the match out.
        QTest::newRow("contradicting death dates")
            << PersonData {"John", "Smith", 0, "1850", "1901"}
            << PersonData {"John", "Smith", 0, "1850", "1930"} << false << false;
        QTest::newRow("other gender") << PersonData {"Kim", "Berg", 0, "1900", ""}
                                      << PersonData {"Kim", "Berg", 1, "1900", ""} << false << false;
        // Without dates the two records are identical, so the parent link is the only thing that
        // can prevent a match.
        QTest::newRow("father and son of one name")
            << PersonData {"John", "Smith", 0, "", ""} << PersonData {"John", "Smith", 0, "", ""} << true
            << false;
        QTest::newRow("no candidate") << PersonData {"John", "Smith", 0, "1850", ""}
                                      << PersonData {"Peter", "Miller", 0, "1850", ""} << false << false;
        // The dates to compare sit in different fields: one Anna died in 1800, the other was born
        // in 1820, so they cannot be one person.
        QTest::newRow("born after the other died")
            << PersonData {"Anna", "Berg", 1, "", "1800"} << PersonData {"Anna", "Berg", 1, "1820", ""}
            << false << false;
    }
    void candidates()
    {
        QFETCH(PersonData, existing);
        QFETCH(PersonData, incoming);
        QFETCH(bool, fatherOfIncoming);
        QFETCH(bool, matches);
        ManagedObjectContext context;
        Person *known = make(context, existing);
        // The wanted person is in the very context that is searched, so a match also shows that it
        // is not offered as its own best candidate.
        Person *wanted = make(context, incoming);
        if (fatherOfIncoming) {
            Family *family = context.createNewFamily();
            family->setMan(known);
            family->addChildToFamily(wanted);
        }
        context.processPendingChanges();
        const PersonMatchScorer scorer(&context);
        const QList<PersonMatchCandidate> candidates = scorer.candidatesFor(wanted);
        QCOMPARE(!candidates.isEmpty(), matches);
        if (matches) {
            QCOMPARE(candidates.first().person, known);
            QVERIFY(candidates.first().score >= PersonMatchScorer::questionThreshold);
            QVERIFY(candidates.first().score <= 1.0);
        } else {
            // An empty list alone could mean that the pair was never compared. Scoring it directly
            // shows that the score itself stays below the threshold.
            QCOMPARE(scorer.score(wanted, known) >= PersonMatchScorer::questionThreshold, false);
        }
    }

    // Ranks three namesakes by their birth dates: the same day comes before the same year without
    // a day, and that before a year two off.
    void betterEvidenceScoresHigher()
    {
        ManagedObjectContext context;
        Person *exact = make(context, {"John", "Smith", 0, "12 MAR 1850", ""});
        Person *sameYear = make(context, {"John", "Smith", 0, "1850", ""});
        Person *near = make(context, {"John", "Smith", 0, "1852", ""});
        ManagedObjectContext other;
        Person *wanted = make(other, {"John", "Smith", 0, "12 MAR 1850", ""});
        context.processPendingChanges();
        const PersonMatchScorer scorer(&context);
        // The low limit of 0.01 keeps weaker matches in the list, so that the order of all three
        // can be checked.
        const QList<PersonMatchCandidate> candidates = scorer.candidatesFor(wanted, 0.01);
        QCOMPARE(candidates.size(), qsizetype(3));
        QCOMPARE(candidates[0].person, exact);
        QCOMPARE(candidates[1].person, sameYear);
        QCOMPARE(candidates[2].person, near);
    }

    // A key is the lower-case first letter and three digits. In Robert the vowels drop out and b,
    // r, t give 1, 6, 3; p shares its digit with b, so Rupert gets the same key.
    void soundKeys()
    {
        QCOMPARE(PersonMatchScorer::soundKey(QStringLiteral("Robert")), QStringLiteral("r163"));
        QCOMPARE(PersonMatchScorer::soundKey(QStringLiteral("Rupert")), QStringLiteral("r163"));
        // The s and c share the digit 2 and count once because only an h stands between them. Then
        // r gives 6 and f gives 1, and the t no longer fits.
        QCOMPARE(PersonMatchScorer::soundKey(QStringLiteral("Ashcraft")), QStringLiteral("a261"));
        QCOMPARE(PersonMatchScorer::soundKey(QStringLiteral("Müller")),
            PersonMatchScorer::soundKey(QStringLiteral("Muller")));
        // No text gives no key, not a padded one.
        QCOMPARE(PersonMatchScorer::soundKey(QString()), QString());
    }
};

KW_TEST_MAIN(TestPersonMatchScorer)
#include "tst_personmatchscorer.moc"
