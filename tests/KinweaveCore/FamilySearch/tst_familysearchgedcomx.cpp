/*
 * Checks the GEDCOM X reader and writer, and the mapping between service entries and database
 * objects, with the fixture persons.json as input. One test takes the JSON to a document, writes
 * it and reads it again. Another turns the document into persons of a ManagedObjectContext and
 * those back into entries and a document. A data-driven test converts single dates in both
 * directions. Expected local dates come from DateParser itself, so the parser has to be
 * initialised before the tests run.
 */
#include "tests/support/FakeFamilySearchServer.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchLocalPersons.h"
#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"

namespace {

// Passes the expected date through DateParser's default format, so the expectations follow that
// format instead of fixing one spelling.
QString localDate(const char *gedcom)
{
    return DateParser::reformatDateStringToDefaultFormat(QLatin1String(gedcom));
}

const FamilySearchFact *fact(const PersonFamilySearchEntry &entry, const char *type)
{
    return entry.factOfType(QLatin1String(type));
}

} // namespace

// The service's persons in and out: GEDCOM X JSON both ways, and the persons of the database.
class TestFamilySearchGedcomX : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, which makes the parser ready for
    // localDate() and for the conversions under test.
    void initTestCase() { DateParser::initDateParser(); }

    // A person with two names, four events with dates and places, a couple and a child: read from
    // the service's answer, written back, read again, the same.
    void documentReadsAndWritesTheSame()
    {
        FamilySearchGedcomXDocument document;
        QString error;
        QVERIFY2(FamilySearchGedcomX::read(
                     FakeFamilySearchServer::fixture(QStringLiteral("persons.json")), &document, &error),
            qPrintable(error));
        const PersonFamilySearchEntry *george = document.personWithID(QStringLiteral("KWCB-HZV"));
        QVERIFY(george);
        // The gender field is compared as an int, and QCOMPARE wants both sides of one type, so
        // the enumerator is cast.
        QCOMPARE(george->gender, int(PersonFamilySearchEntry::Male));
        QCOMPARE(george->names.size(), 2);
        // The preferred name comes first however the service ordered them.
        QCOMPARE(george->displayFullName(), QStringLiteral("George Henry Miller"));
        QCOMPARE(george->names.at(1).surname, QStringLiteral("Müller"));
        QCOMPARE(george->displayBirthDate(), QStringLiteral("22 February 1832"));
        QCOMPARE(george->displayBirthPlace(), QStringLiteral("Westbury, Wiltshire, England"));
        // One more than the four events that localPersonsBothWays() looks up for the same person.
        QCOMPARE(george->facts.size(), 5);
        // References by address and by fragment lead to the same ids.
        QCOMPARE(document.couples.size(), 1);
        QCOMPARE(document.couples.first().person1, QStringLiteral("KWCB-HZV"));
        QCOMPARE(document.couples.first().person2, QStringLiteral("KWCB-HZW"));
        QCOMPARE(document.couples.first().facts.first().date.formal, QStringLiteral("+1858-06-12"));
        QCOMPARE(document.childAndParents.size(), 1);
        QCOMPARE(document.childAndParents.first().child, QStringLiteral("KWZP-8K5"));

        // The comparison is between two documents and not between two pieces of JSON, so key order
        // and spacing in the written text do not matter.
        FamilySearchGedcomXDocument again;
        QVERIFY(FamilySearchGedcomX::read(FamilySearchGedcomX::write(document), &again));
        QCOMPARE(again.persons, document.persons);
        QCOMPARE(again.couples.first().person2, QStringLiteral("KWCB-HZW"));
        QCOMPARE(again.childAndParents.first().parent2, QStringLiteral("KWCB-HZW"));

        // Well-formed JSON is not enough: an array at the top level is refused, and the refusal
        // has to leave a message. The error argument is optional, as the call above shows.
        QVERIFY(!FamilySearchGedcomX::read("[1, 2]", &again, &error));
        QVERIFY(!error.isEmpty());
    }

    // Service persons become local persons (names, events with dates in the user's notation and
    // places by text, a family with its child), and the local persons map back to the same facts.
    void localPersonsBothWays()
    {
        FamilySearchGedcomXDocument document;
        QVERIFY(FamilySearchGedcomX::read(
            FakeFamilySearchServer::fixture(QStringLiteral("persons.json")), &document));
        // The persons, families and places below are made in this context, so it has to stay in
        // scope for as long as their pointers are used.
        ManagedObjectContext context;
        FamilySearchLocalPersons local(&context);
        const QHash<QString, Person *> persons = local.createLocalPersons(document);
        Person *george = persons.value(QStringLiteral("KWCB-HZV"));
        Person *martha = persons.value(QStringLiteral("KWCB-HZW"));
        Person *thomas = persons.value(QStringLiteral("KWZP-8K5"));
        // QHash::value() gives a null pointer for an unknown id, so all three are checked before
        // one is dereferenced.
        QVERIFY(george && martha && thomas);
        QCOMPARE(george->familySearchID(), QStringLiteral("KWCB-HZV"));
        QCOMPARE(george->firstName(), QStringLiteral("George Henry"));
        QCOMPARE(george->lastName(), QStringLiteral("Miller"));
        // The local model has its own gender number; the service's Male arrives here as 0.
        QCOMPARE(george->gender(), 0);
        // The preferred name fills the person's own name fields, so only the second of the two
        // names becomes an additional name.
        QCOMPARE(george->additionalNames().size(), 1);
        QCOMPARE(george->additionalNames().first()->lastName(), QStringLiteral("Müller"));
        // A name sent as text alone is split at its last word.
        QCOMPARE(martha->firstName(), QStringLiteral("Martha"));
        QCOMPARE(martha->lastName(), QStringLiteral("Dale"));

        struct Expected
        {
            const char *identifier;
            QString date;
            const char *place;
        };
        // Four shapes of date are covered: a full day, a month without a day, an approximate year
        // and a range. The dates are QString because localDate() computes them.
        const Expected expected[] = {
            {ModelKeys::PersonEventBirthIdentifier, localDate("22 FEB 1832"), "Westbury, Wiltshire, England"},
            {ModelKeys::PersonEventChristeningIdentifier, localDate("MAR 1832"),
                "Westbury, Wiltshire, England"},
            {ModelKeys::PersonEventDeathIdentifier, localDate("ABT 1899"), "Bath, Somerset, England"},
            {ModelKeys::PersonEventBurialIdentifier, localDate("BET 1899 AND 1900"),
                "Bath, Somerset, England"},
        };
        for (const Expected &e : expected) {
            const PersonEvent *event = george->firstEventWithIdentifier(QLatin1String(e.identifier));
            // All rows fail at this same statement, so the identifier serves as the message that
            // tells which event is missing.
            QVERIFY2(event, e.identifier);
            QCOMPARE(event->date(), e.date);
            QVERIFY(event->assignedPlace());
            QCOMPARE(event->assignedPlace()->completeLocationString(), QLatin1String(e.place));
        }
        // One place per text.
        QCOMPARE(george->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier))
                     ->assignedPlace(),
            george->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventChristeningIdentifier))
                ->assignedPlace());
        // The couple and the child-and-parents record describe the same parents, so they have to
        // end in one family and not in two.
        QCOMPARE(george->familiesWithPersonAsParent().size(), 1);
        Family *family = george->familiesWithPersonAsParent().first();
        QCOMPARE(family->man(), george);
        QCOMPARE(family->woman(), martha);
        QCOMPARE(family->allChildsInFamily(), QList<Person *>({thomas}));

        const PersonFamilySearchEntry back = FamilySearchLocalPersons::entryForLocalPerson(george);
        QCOMPARE(back.familySearchID, QStringLiteral("KWCB-HZV"));
        QCOMPARE(back.names.size(), 2);
        QCOMPARE(back.names.first().given, QStringLiteral("George Henry"));
        QCOMPARE(back.names.first().surname, QStringLiteral("Miller"));
        QCOMPARE(back.names.at(1).surname, QStringLiteral("Müller"));
        QCOMPARE(fact(back, FamilySearchTypes::Birth)->date.formal, QStringLiteral("+1832-02-22"));
        // The formal date keeps the precision of the local one: MAR 1832 gives +1832-03 without a
        // day, ABT 1899 gets the prefix A, and BET 1899 AND 1900 becomes two dates joined by a
        // slash.
        QCOMPARE(fact(back, FamilySearchTypes::Christening)->date.formal, QStringLiteral("+1832-03"));
        QCOMPARE(fact(back, FamilySearchTypes::Death)->date.formal, QStringLiteral("A+1899"));
        QCOMPARE(fact(back, FamilySearchTypes::Burial)->date.formal, QStringLiteral("+1899/+1900"));
        QCOMPARE(fact(back, FamilySearchTypes::Death)->place, QStringLiteral("Bath, Somerset, England"));

        // George and Martha both lead to the same family, yet it has to be written as a single
        // couple and a single child record.
        const FamilySearchGedcomXDocument out =
            FamilySearchLocalPersons::documentForLocalPersons({george, martha, thomas});
        QCOMPARE(out.couples.size(), 1);
        QCOMPARE(out.couples.first().person1, QStringLiteral("KWCB-HZV"));
        QCOMPARE(out.childAndParents.size(), 1);
        QCOMPARE(out.childAndParents.first().child, QStringLiteral("KWZP-8K5"));
    }

    // Qt Test pairs this with the test of the same name by the _data suffix and runs that test
    // once for each row.
    void datesBetweenTheTwoNotations_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("formal");
        QTest::newRow("day") << "12 MAR 1850"
                             << "+1850-03-12";
        QTest::newRow("year") << "1850"
                              << "+1850";
        // An open range has a slash with one side empty: BEF 1850 has no start and gives /+1850,
        // while AFT MAR 1850 has no end and gives +1850-03/.
        QTest::newRow("before") << "BEF 1850"
                                << "/+1850";
        QTest::newRow("after") << "AFT MAR 1850"
                               << "+1850-03/";
        // A phrase has no formal form, so only the original text is kept.
        QTest::newRow("phrase") << "(in the spring)"
                                << "";
    }

    void datesBetweenTheTwoNotations()
    {
        QFETCH(QString, local);
        QFETCH(QString, formal);
        const FamilySearchDate date = FamilySearchLocalPersons::familySearchDate(local);
        QCOMPARE(date.original, local);
        QCOMPARE(date.formal, formal);
        // The original text is passed empty here, so the local text has to come from the formal
        // date alone: +1850-03/ must read the same as AFT MAR 1850 in the default format. A phrase
        // is left out because it has no formal date to start from.
        if (!formal.isEmpty())
            QCOMPARE(FamilySearchLocalPersons::localDateText({QString(), formal}),
                DateParser::reformatDateStringToDefaultFormat(local));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in a .cpp and not in a
// header.
KW_TEST_MAIN(TestFamilySearchGedcomX)
#include "tst_familysearchgedcomx.moc"
