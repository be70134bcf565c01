/*
 * Gives a place four raw parts per data row and checks the two texts it builds from them, one with
 * the place name and one without. The same place is then assigned to a person's birth event, and
 * the person must report that place's text. Each row builds its own context, so no row depends on
 * another.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"

#include <QTest>

// How a place's parts make the texts lists, reports and the person's birth place show.
class TestPlaceTexts : public QObject
{
    Q_OBJECT
private slots:
    void partsPresentAreTrimmedAndJoined_data()
    {
        QTest::addColumn<QStringList>("parts"); // place, county, state, country
        QTest::addColumn<QString>("complete");
        QTest::addColumn<QString>("withoutPlaceName");
        QTest::newRow("all") << QStringList {"Lund", "Skåne", "Skåne län", "Sweden"}
                             << "Lund, Skåne, Skåne län, Sweden"
                             << "Skåne, Skåne län, Sweden";
        // The blank state " " counts as absent, so no stray separator appears: "  Lund " and
        // "Sweden  " give "Lund, Sweden".
        QTest::newRow("gaps and blanks") << QStringList {"  Lund ", "", " ", "Sweden  "} << "Lund, Sweden"
                                         << "Sweden";
        QTest::newRow("one part") << QStringList {"", "", "", "Sweden"} << "Sweden"
                                  << "Sweden";
        QTest::newRow("place only, blanks") << QStringList {" Lund", "", "", ""} << "Lund"
                                            << "";
        QTest::newRow("none") << QStringList {"", " ", "", ""} << ""
                              << "";
    }
    void partsPresentAreTrimmedAndJoined()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, complete);
        QFETCH(QString, withoutPlaceName);
        ManagedObjectContext context;
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        Place *place = context.createNewPlace();
        // Parts are read by position, so each row must supply four entries, with "" for a missing
        // one.
        place->setPlace(parts[0]);
        place->setCounty(parts[1]);
        place->setState(parts[2]);
        place->setCountry(parts[3]);
        QCOMPARE(place->completeLocationString(), complete);
        QCOMPARE(place->locationStringWithoutPlaceName(), withoutPlaceName);
        // QString's == treats null and empty as equal, so the comparisons above can't tell them
        // apart; this one requires a null text when no part remains.
        QCOMPARE(place->completeLocationString().isNull(), complete.isEmpty());
        // A person's birth place is the earliest dated birth's place.
        Person *person = context.createNewPerson();
        person->setBirthDate(QStringLiteral("1900"));
        // The result is dereferenced unchecked, so a birth event must exist by now.
        person->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier))
            ->setAssignedPlace(place);
        QCOMPARE(person->birthPlace(), place->locationString());
    }
};

KW_TEST_MAIN(TestPlaceTexts)
#include "tst_placetexts.moc"
