/*
 * Tests the way from a place name to its coordinates: the parts of a stored coordinate, the
 * built-in list of places, and the lookup that joins the database's own places with further
 * results. The coordinate and lookup tests each work on a fresh context of their own, while the
 * list test parses a small list made in memory. The lookup answers through a callback, so its test
 * has to let the event loop run before it can look at the result.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Geo/FindCoordinatesWrapper.h"
#include "KinweaveCore/Geo/Gazetteer.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

namespace {

// A list of places in the shipped file's layout.
QByteArray gazetteerOf(const QString &text)
{
    // fromData takes the packed form, so the text goes through qCompress, which also stores the
    // unpacked length in front of the data.
    return qCompress(text.toUtf8());
}

// Without a position the place gets no coordinate object at all. That differs from a place with an
// empty coordinate, which a caller makes by calling createCoordinate on the result. The context
// creates the place, and callers just borrow the pointer.
Place *placeWith(ManagedObjectContext &context, const QString &name, const QString &country,
    std::optional<std::pair<double, double>> position)
{
    auto *place = context.insertNew<Place>();
    place->setPlace(name);
    place->setCountry(country);
    if (position) {
        Coordinate *coordinate = place->createCoordinate();
        coordinate->setLatitude(position->first);
        coordinate->setLongitude(position->second);
    }
    return place;
}

} // namespace

class TestFindCoordinates : public QObject
{
    Q_OBJECT

private slots:
    // The parts of a coordinate as the entry binds them: whole degrees, minutes and seconds and
    // the hemisphere; setting one keeps the others and holds the value within its axis.
    void degreeKeys()
    {
        ManagedObjectContext context;
        Coordinate *coordinate =
            placeWith(context, QStringLiteral("A"), {}, {{-52.52, 13.405}})->coordinate();
        // 52.52 is 52 degrees with 0.52 * 60 = 31.2 minutes left, and 0.2 * 60 gives 12 seconds.
        // The degrees come without a sign, as the hemisphere has a key of its own. For the
        // longitude, 0.405 * 60 = 24.3 gives 24 minutes.
        QCOMPARE(coordinate->valueForKey(QStringLiteral("latitudeDegrees")).toString(), QStringLiteral("52"));
        QCOMPARE(coordinate->valueForKey(QStringLiteral("latitudeMinutes")).toString(), QStringLiteral("31"));
        QCOMPARE(coordinate->valueForKey(QStringLiteral("latitudeSeconds")).toString(), QStringLiteral("12"));
        QCOMPARE(coordinate->valueForKey(QStringLiteral("latitudeIsSouth")).toBool(), true);
        QCOMPARE(coordinate->valueForKey(QStringLiteral("longitudeIsWest")).toBool(), false);
        QCOMPARE(
            coordinate->valueForKey(QStringLiteral("longitudeMinutes")).toString(), QStringLiteral("24"));
        // Changes the sign alone; degrees, minutes and seconds stay as they were.
        coordinate->setValueForKey(false, QStringLiteral("latitudeIsSouth"));
        QCOMPARE(coordinate->latitude(), 52.52);
        // The 31 minutes and 12 seconds are kept, so this asks for 95.52, which is held at the
        // pole. The longitude has its own limit of 180.
        coordinate->setValueForKey(QStringLiteral("95"), QStringLiteral("latitudeDegrees"));
        QCOMPARE(coordinate->latitude(), 90.0);
        coordinate->setValueForKey(QStringLiteral("200"), QStringLiteral("longitudeDegrees"));
        QCOMPARE(coordinate->longitude(), 180.0);
        QVERIFY(!coordinate->isEmpty());
        coordinate->setLatitude(0);
        QVERIFY(!coordinate->isEmpty()); // the equator is a place
        // Both axes at 0 count as no position, and the parts then read as empty strings and not as
        // "0".
        coordinate->setLongitude(0);
        QVERIFY(coordinate->isEmpty());
        QCOMPARE(coordinate->valueForKey(QStringLiteral("latitudeDegrees")).toString(), QString());
    }

    // The built-in list: names found without case and accents, narrowed to the country (in any
    // language) and state asked for where that leaves any; a broken file is refused.
    void gazetteerFindsAndNarrows()
    {
        const auto gazetteer =
            Gazetteer::fromData(gazetteerOf(QStringLiteral("KWGAZ1\n3\nBavaria\nUpper Bavaria\nOhio\n"
                                                           "München\t48.137\t11.575\tDE\t1\t2\n"
                                                           "Munchen\t40.1\t-82.9\tUS\t3\t0\n"
                                                           "Berlin\t52.52\t13.405\tDE\t0\t0\n")));
        // The text holds a mark, the number of names, the names themselves and then one place per
        // line. The last two fields of a place are positions in that list of names counted from 1:
        // "1 2" makes München's county the second name, Upper Bavaria. 0 refers to no name, as for
        // Berlin.
        QVERIFY(gazetteer);
        QCOMPARE(gazetteer->count(), 3);
        // The query's fields start with the name; the third is the state and the fourth the
        // country. With the name alone both spellings match, and didMatchCountry stays false
        // because no country was asked for.
        Gazetteer::Answer found = gazetteer->find({QStringLiteral("MUNCHEN"), {}, {}, {}});
        QCOMPARE(found.entries.size(), 2);
        QVERIFY(!found.didMatchCountry);
        found = gazetteer->find({QStringLiteral("München"), {}, {}, QStringLiteral("Deutschland")});
        QCOMPARE(found.entries.size(), 1);
        QVERIFY(found.didMatchCountry);
        QCOMPARE(found.entries.first().county, QStringLiteral("Upper Bavaria"));
        // The state is compared without case as well: "ohio" picks the place whose field 3 points
        // to the third name.
        found = gazetteer->find({QStringLiteral("Munchen"), {}, QStringLiteral("ohio"), {}});
        QCOMPARE(found.entries.size(), 1);
        QCOMPARE(found.entries.first().countryCode, QStringLiteral("US"));
        // A country with no place of that name: the others stay.
        found = gazetteer->find({QStringLiteral("Berlin"), {}, {}, QStringLiteral("France")});
        QCOMPARE(found.entries.size(), 1);
        QVERIFY(!found.didMatchCountry);
        // A country alone is no query: an empty name finds nothing, although Berlin and München
        // would fit.
        QVERIFY(gazetteer->find({{}, {}, {}, QStringLiteral("Germany")}).entries.isEmpty());

        QString error;
        QVERIFY(!Gazetteer::fromData(gazetteerOf(QStringLiteral("something else\n")), &error));
        QVERIFY(!error.isEmpty());
        // The header promises 5 names and just one follows, so the list ends too early.
        QVERIFY(!Gazetteer::fromData(gazetteerOf(QStringLiteral("KWGAZ1\n5\nOnly one\n")), &error));
    }

    // The database's places of that name with a position come first; an empty coordinate does not
    // count. A cancelled lookup never answers.
    void wrapperAnswersLaterOrNever()
    {
        ManagedObjectContext context;
        placeWith(context, QStringLiteral("Aachen"), QStringLiteral("Germany"), {{50.8, 6.1}});
        placeWith(context, QStringLiteral("aachen"), QStringLiteral("Belgium"), {{0.0, 6.0}});
        placeWith(context, QStringLiteral("Aachen"), QStringLiteral("Germany"), std::nullopt)
            ->createCoordinate();
        // The three places put a match, a match in another country on the equator and a place with
        // an empty coordinate into the database.
        FindCoordinatesWrapper wrapper(&context);
        std::optional<FoundCoordinates> answer;
        wrapper.findCoordinates(QStringLiteral("Aachen"), QStringLiteral("Germany"), {}, {},
            [&answer](const FoundCoordinates &found) { answer = found; });
        QVERIFY(!answer); // later, not at once
        // Keeps the event loop running until the callback has set the answer, for ten seconds at
        // most.
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 10000);
        // Guards the index access below. Two results come from the database, so at least one must
        // come from elsewhere.
        QVERIFY(answer->results.size() >= 3);
        QVERIFY(answer->results.at(0).isFromLocalDatabase);
        QCOMPARE(answer->results.at(0).country, QStringLiteral("Germany"));
        // The Belgian place stays although Germany was asked for, and its latitude of 0 does not
        // make it empty.
        QVERIFY(answer->results.at(1).isFromLocalDatabase);
        QCOMPARE(answer->results.at(1).latitude, 0.0);
        // With the empty coordinate counted, a third database place would stand here.
        QVERIFY(!answer->results.at(2).isFromLocalDatabase);
        QVERIFY(answer->didMatchCountryName);
        QVERIFY(answer->serviceFailure.isEmpty());

        // The old answer has to go, or the check after the cancelled lookup could not tell it from
        // a new one.
        answer.reset();
        wrapper.findCoordinates(QStringLiteral("Berlin"), {}, {}, {},
            [&answer](const FoundCoordinates &found) { answer = found; });
        // Cancelled before the event loop runs again. The wait that follows gives a late callback
        // time to show up.
        wrapper.cancelFindCoordinates();
        QTest::qWait(200);
        QVERIFY(!answer);
        QVERIFY(!wrapper.isSearching());
    }
};

KW_TEST_MAIN(TestFindCoordinates)
#include "tst_findcoordinates.moc"
